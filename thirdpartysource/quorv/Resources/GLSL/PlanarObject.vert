#version 120
// Planar objects: every vertex carries its fill frame, fill parameters and
// flag word, so that many planar objects share one batch.
#include "Lighting.vert"
attribute vec4 a_UV;        // fill position (xy), fill-frame translation y, z
attribute vec4 a_Normal;    // fill-frame rotation quaternion; I axis and radii in the fragment stage
attribute vec4 a_VertexID;  // fill-frame z scale, flag word, texture unit, translation x
varying vec2 coords;
varying float v_StackingDepth;
varying vec4 v_Normal;
varying vec4 v_VertexID;
varying mat4 v_FillToClipMat;

mat4 QuaternionRotation(vec4 q)
{
    float x = q.x;
    float y = q.y;
    float z = q.z;
    float w = q.w;
    return mat4(1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y + w * z), 2.0 * (x * z - w * y), 0.0,
                2.0 * (x * y - w * z), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z + w * x), 0.0,
                2.0 * (x * z + w * y), 2.0 * (y * z - w * x), 1.0 - 2.0 * (x * x + y * y), 0.0,
                0.0, 0.0, 0.0, 1.0);
}

void main()
{
    CommonLighting();
    coords = a_UV.xy;
    v_StackingDepth = a_Vertex.w;
    v_Normal = a_Normal;
    v_VertexID = a_VertexID;
    mat3 mv = u_View * u_Model;
    mat4 modelView = mat4(vec4(mv[0], 0.0), vec4(mv[1], 0.0), vec4(mv[2], 0.0), vec4(u_TotalTrans, 1.0));
    mat4 T = mat4(1.0);
    T[3] = vec4(a_VertexID.w, a_UV.z, a_UV.w, 1.0);
    mat4 S = mat4(1.0);
    S[0][0] = a_Color.z;
    S[1][1] = a_Color.w;
    S[2][2] = a_VertexID.x;
    v_FillToClipMat = u_Proj * modelView * T * QuaternionRotation(a_Normal) * S;
}
