#version 120
// One textured quad per face of the sky cube.
attribute vec3 a_Vertex;
attribute vec2 a_UV;
uniform mat4 u_Proj;
uniform mat4 u_View;
varying vec2 v_UV;
void main()
{
    gl_Position = u_Proj * u_View * vec4(a_Vertex, 1.0);
    v_UV = a_UV;
}
