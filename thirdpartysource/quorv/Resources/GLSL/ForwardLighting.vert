#version 120
// Single objects lit by every engine light, with texture coordinates.
#define DefaultLighting 0
#include "Lighting.vert"
attribute vec2 a_UV;
varying vec2 v_TexCoord;
void main()
{
    CommonLighting();
    v_TexCoord = a_UV;
}
