#version 120
attribute vec2 a_Vertex;
void main()
{
    gl_Position = vec4(a_Vertex, 0.0, 1.0);
}
