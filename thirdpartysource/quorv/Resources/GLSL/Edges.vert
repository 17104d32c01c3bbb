#version 120
// Full-screen quad passing its texture coordinates through.
attribute vec2 a_Vertex;
attribute vec2 a_UV;
varying vec2 v_UV;
void main()
{
    gl_Position = vec4(a_Vertex, 0.0, 1.0);
    v_UV = a_UV;
}
