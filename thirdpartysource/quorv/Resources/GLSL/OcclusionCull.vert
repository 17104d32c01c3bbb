#version 120
// Bounding geometry of the occlusion queries: only its samples are counted.
attribute vec4 a_Vertex;
uniform mat4 u_Proj;
uniform mat3 u_Model;
uniform mat3 u_View;
uniform vec3 u_TotalTrans;
void main()
{
    vec4 eye = vec4(u_View * u_Model * a_Vertex.xyz + u_TotalTrans, a_Vertex.w);
    gl_Position = u_Proj * eye;
}
