#version 120
// Full-screen quad with the nine texture coordinates of a 3x3 neighbourhood.
attribute vec2 a_Vertex;
attribute vec2 a_UV;
uniform vec2 u_TexSize;  // one texel in texture coordinates
varying vec2 v_ul;
varying vec2 v_uc;
varying vec2 v_ur;
varying vec2 v_cl;
varying vec2 v_cc;
varying vec2 v_cr;
varying vec2 v_ll;
varying vec2 v_lc;
varying vec2 v_lr;
void main()
{
    gl_Position = vec4(a_Vertex, 0.0, 1.0);
    v_ul = a_UV + vec2(-1.0, 1.0) * u_TexSize;
    v_uc = a_UV + vec2(0.0, 1.0) * u_TexSize;
    v_ur = a_UV + vec2(1.0, 1.0) * u_TexSize;
    v_cl = a_UV + vec2(-1.0, 0.0) * u_TexSize;
    v_cc = a_UV;
    v_cr = a_UV + vec2(1.0, 0.0) * u_TexSize;
    v_ll = a_UV + vec2(-1.0, -1.0) * u_TexSize;
    v_lc = a_UV + vec2(0.0, -1.0) * u_TexSize;
    v_lr = a_UV + vec2(1.0, -1.0) * u_TexSize;
}
