#version 120
// Surface crossings for the section caps; the user clip planes apply.
attribute vec4 a_Vertex;
uniform mat4 u_Proj;
uniform mat3 u_Model;
uniform mat3 u_View;
uniform vec3 u_TotalTrans;
void main()
{
    vec3 e = u_View * u_Model * a_Vertex.xyz + u_TotalTrans;
    gl_ClipVertex = vec4(e, 1.0);
    gl_Position = u_Proj * vec4(e, 1.0);
}
