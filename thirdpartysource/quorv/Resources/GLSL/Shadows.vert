#version 120
// Kept in the resource set; no program compiles it.
attribute vec4 a_Vertex;
attribute vec3 a_Normal;
attribute vec2 a_UV;
uniform mat4 u_Proj;
uniform mat3 u_Model;
uniform mat3 u_View;
uniform vec3 u_TotalTrans;
uniform int u_ColorTextureActive;
uniform int u_AlphaTextureActive;
uniform int u_BumpTextureActive;
varying vec3 v_Normal;
varying vec3 v_Position;
varying vec2 v_UV;
void main()
{
    mat3 mv = u_View * u_Model;
    vec3 e = mv * a_Vertex.xyz + u_TotalTrans;
    gl_Position = u_Proj * vec4(e, 1.0);
    v_Normal = mv * a_Normal;
    v_Position = e;
    v_UV = a_UV;
}
