#version 120
// Full-screen quad of the bilateral filter.
attribute vec2 a_Vertex;
void main()
{
    gl_Position = vec4(a_Vertex, 0.0, 1.0);
}
