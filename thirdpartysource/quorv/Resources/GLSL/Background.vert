#version 120
// Background quad: lies at z = 1 so everything drawn later covers it.
attribute vec2 a_Vertex;
attribute vec3 a_Color;
attribute vec2 a_UV;
uniform mat4 u_Proj;
uniform mat4 u_View;
varying vec3 v_Color;
varying vec2 v_UV;
void main()
{
    gl_Position = u_Proj * u_View * vec4(a_Vertex, 1.0, 1.0);
    v_Color = a_Color;
    v_UV = a_UV;
}
