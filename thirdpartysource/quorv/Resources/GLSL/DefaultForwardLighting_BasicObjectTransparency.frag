#version 120
// A single transparent object with colour and alpha textures; two fixed lights.
#define Transparency 1
#define DefaultLighting 1
#define GeneratingShadowMaps 0
#define kMinLightBlockingAlpha 0.3
#include "Lighting.frag"
#include "ColorCalc.frag"
uniform sampler2D u_ColorTexture;
uniform float u_ColorTextureActive;
uniform int u_ModulateColor;
uniform int u_RepeatU;
uniform int u_RepeatV;
varying vec2 v_TexCoord;
uniform sampler2D u_AlphaTexture;  // alpha in .r
uniform float u_AlphaTextureActive;
void main()
{
    float A = u_AlphaTextureActive >= 0.5 ? texture2D(u_AlphaTexture, v_TexCoord).r : v_Color.a;
#if GeneratingShadowMaps
    // Shadow maps need only what blocks light.
    if (A < kMinLightBlockingAlpha)
        discard;
    gl_FragData[kColorAttachment] = vec4(0.0, 0.0, 0.0, A);
#else
    vec4 T = vec4(texture2D(u_ColorTexture, v_TexCoord).rgb, A);
    vec4 M;
    ComputeFragColor(T, v_Color, float(u_RepeatU), float(u_RepeatV), float(u_ModulateColor), v_TexCoord, M);
    vec4 C = u_ColorTextureActive >= 0.5 ? M : v_Color;
    CommonLighting(C.rgb);
    setAlpha(C.a);
#endif
}
