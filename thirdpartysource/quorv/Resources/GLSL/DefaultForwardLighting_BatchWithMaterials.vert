#version 120
// Batches with materials, lit by the two fixed default lights: s, t, texture unit, repeat code.
#define DefaultLighting 1
#include "Lighting.vert"
attribute vec4 a_UV;
varying vec4 v_UV;
void main()
{
    CommonLighting();
    v_UV = a_UV;
}
