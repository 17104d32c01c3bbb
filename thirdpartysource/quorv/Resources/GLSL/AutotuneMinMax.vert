#version 120
// Full-screen quad with the four texel coordinates of a 2x2 reduction step.
attribute vec2 a_Vertex;
uniform vec2 u_TexOffset;
varying vec2 v_TexCoord0;
varying vec2 v_TexCoord1;
varying vec2 v_TexCoord2;
varying vec2 v_TexCoord3;
void main()
{
    gl_Position = vec4(a_Vertex, 0.0, 1.0);
    vec2 base = a_Vertex * 0.5 + 0.5;
    v_TexCoord0 = base * u_TexOffset;
    v_TexCoord1 = base * u_TexOffset + vec2(1.0, 0.0) * u_TexOffset;
    v_TexCoord2 = base * u_TexOffset + vec2(0.0, 1.0) * u_TexOffset;
    v_TexCoord3 = base * u_TexOffset + vec2(1.0, 1.0) * u_TexOffset;
}
