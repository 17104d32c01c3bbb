#version 120
// Single objects lit by the two fixed default lights, with texture coordinates.
#define DefaultLighting 1
#include "Lighting.vert"
attribute vec2 a_UV;
varying vec2 v_TexCoord;
void main()
{
    CommonLighting();
    v_TexCoord = a_UV;
}
