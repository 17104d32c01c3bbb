#version 120
// A single opaque object with an optional colour texture; two fixed lights.
#define Transparency 0
#define DefaultLighting 1
#include "Lighting.frag"
#include "ColorCalc.frag"
uniform sampler2D u_ColorTexture;
uniform float u_ColorTextureActive;
uniform int u_ModulateColor;
uniform int u_RepeatU;
uniform int u_RepeatV;
varying vec2 v_TexCoord;
void main()
{
    vec4 T = texture2D(u_ColorTexture, v_TexCoord);
    vec4 M;
    ComputeFragColor(T, v_Color, float(u_RepeatU), float(u_RepeatV), float(u_ModulateColor), v_TexCoord, M);
    vec4 C = u_ColorTextureActive >= 0.5 ? M : v_Color;
    CommonLighting(C.rgb);
    setAlpha(1.0);
}
