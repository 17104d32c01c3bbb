#version 120
// Full-screen quad with the centre and the four diagonal texture coordinates.
attribute vec2 a_Vertex;
attribute vec2 a_UV;
uniform vec2 u_TexSize;
varying vec2 v_NW;
varying vec2 v_NE;
varying vec2 v_C;
varying vec2 v_SW;
varying vec2 v_SE;
void main()
{
    gl_Position = vec4(a_Vertex, 0.0, 1.0);
    v_NW = a_UV + vec2(-1.0, 1.0) * u_TexSize;
    v_NE = a_UV + vec2(1.0, 1.0) * u_TexSize;
    v_C = a_UV;
    v_SW = a_UV + vec2(-1.0, -1.0) * u_TexSize;
    v_SE = a_UV + vec2(1.0, -1.0) * u_TexSize;
}
