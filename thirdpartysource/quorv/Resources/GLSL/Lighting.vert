// Vertex library of the scene shaders (include only). Positions are
// transformed with the view and model rotations and the model-view
// translation computed on the CPU in double precision. Colours and cage
// coordinates arrive packed two to a float.
#ifndef LIGHTING_VERT
#define LIGHTING_VERT
#define ATI_MAC 0

attribute vec4 a_Vertex;
attribute vec4 a_Color;
uniform mat4 u_Proj;
uniform mat3 u_Model;
uniform mat3 u_View;
uniform vec3 u_TotalTrans;
varying vec4 v_Color;

#ifdef DefaultLighting
#include "CageAdornment.vert.h"
attribute vec3 a_Normal;
attribute vec3 a_VertexID;
uniform mat4 u_EyeToShadowReference;
varying vec3 v_Position;
varying vec3 v_Normal;
varying vec3 v_ViewDir;
varying vec3 v_ShadowReferencePosition;
varying vec3 v_VertexID;
#endif

// Two numbers of -1 .. 1 in one float: the first quantised to 101 steps in
// the integer part, the second in the fraction.
float PackNormalizedFloats(vec2 v)
{
    return floor((v.x + 1.0) * 0.5 * 100.0) + (v.y + 1.0) * 0.4;
}

vec2 UnpackNormalizedFloats(float f)
{
    float frac = fract(f);
    return vec2(((f - frac) / 100.0 - 0.5) * 2.0, (frac - 0.4) * 2.5);
}

void CommonLighting()
{
    mat3 mv = u_View * u_Model;
    vec3 e = mv * a_Vertex.xyz + u_TotalTrans;
    gl_Position = u_Proj * vec4(e, 1.0);
    gl_ClipVertex = vec4(e, 1.0);
    v_Color = vec4(UnpackNormalizedFloats(a_Color.r), UnpackNormalizedFloats(a_Color.g));
#ifdef DefaultLighting
    v_Normal = mv * a_Normal;
    v_ViewDir = -e;
    v_Position = e;
    v_ShadowReferencePosition = (u_EyeToShadowReference * vec4(e, 1.0)).xyz;
    v_VertexID = a_VertexID;
    vec4 cage = vec4(UnpackNormalizedFloats(a_Color.b), UnpackNormalizedFloats(a_Color.a));
    PrepareForCageAdornment(a_Vertex.xyz, cage.xyz);
#endif
}
#endif
