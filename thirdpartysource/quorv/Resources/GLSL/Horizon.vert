#version 120
attribute vec4 a_Vertex;
attribute vec4 a_Color;
uniform mat4 u_Proj;
uniform mat4 u_View;
varying vec4 v_Color;
void main()
{
    gl_Position = u_Proj * u_View * a_Vertex;
    v_Color = a_Color;
}
