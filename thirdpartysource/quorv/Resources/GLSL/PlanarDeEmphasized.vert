#version 120
// De-emphasized planar objects: the planar inputs without the fill frame.
#include "Lighting.vert"
attribute vec4 a_UV;
attribute vec4 a_Normal;
attribute vec4 a_VertexID;
varying vec2 coords;
varying vec4 v_Normal;
varying vec4 v_VertexID;
void main()
{
    CommonLighting();
    coords = a_UV.xy;
    v_Normal = a_Normal;
    v_VertexID = a_VertexID;
}
