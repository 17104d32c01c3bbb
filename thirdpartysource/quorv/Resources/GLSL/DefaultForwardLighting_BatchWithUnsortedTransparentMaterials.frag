#version 120
// A transparent batch drawn without sorting; two fixed lights.
#define Transparency 1
#define DefaultLighting 1
#define GeneratingShadowMaps 0
#define kMinLightBlockingAlpha 0.3
#include "Lighting.frag"
#include "ColorCalc.frag"
uniform sampler2D u_Tex0;
uniform sampler2D u_Tex1;
uniform sampler2D u_Tex2;
uniform sampler2D u_Tex3;
uniform int u_ModulateTex0;
uniform int u_ModulateTex1;
uniform int u_ModulateTex2;
uniform int u_ModulateTex3;
varying vec4 v_UV;

// v_UV.p selects the texture unit; a unit outside 0 .. 3 selects nothing.
void BatchTexture(out vec4 T, out float modulate)
{
    float unit = floor(v_UV.p + 0.5);
    T = vec4(0.0);
    modulate = 0.0;
    if (unit == 0.0) {
        T = texture2D(u_Tex0, v_UV.st);
        modulate = float(u_ModulateTex0);
    } else if (unit == 1.0) {
        T = texture2D(u_Tex1, v_UV.st);
        modulate = float(u_ModulateTex1);
    } else if (unit == 2.0) {
        T = texture2D(u_Tex2, v_UV.st);
        modulate = float(u_ModulateTex2);
    } else if (unit == 3.0) {
        T = texture2D(u_Tex3, v_UV.st);
        modulate = float(u_ModulateTex3);
    }
}

// v_UV.q is the repeat code k: u repeats for odd k, v unless k is a multiple of 3.
void BatchRepeat(out float repeatU, out float repeatV)
{
    float k = floor(v_UV.q + 0.5);
    repeatU = mod(k, 2.0) == 1.0 ? 1.0 : 0.0;
    repeatV = mod(k, 3.0) != 0.0 ? 1.0 : 0.0;
}
uniform sampler2D u_AlphaTex0;  // alpha in .r
uniform sampler2D u_AlphaTex1;
uniform sampler2D u_AlphaTex2;
uniform sampler2D u_AlphaTex3;

float BatchAlpha()
{
    float unit = floor(v_UV.p + 0.5);
    if (unit == 0.0)
        return texture2D(u_AlphaTex0, v_UV.st).r;
    if (unit == 1.0)
        return texture2D(u_AlphaTex1, v_UV.st).r;
    if (unit == 2.0)
        return texture2D(u_AlphaTex2, v_UV.st).r;
    if (unit == 3.0)
        return texture2D(u_AlphaTex3, v_UV.st).r;
    return 0.0;
}
void main()
{
    vec4 T;
    float modulate;
    BatchTexture(T, modulate);
    T.a = BatchAlpha();
    float repeatU;
    float repeatV;
    BatchRepeat(repeatU, repeatV);
    vec4 C;
    ComputeFragColor(T, v_Color, repeatU, repeatV, modulate, v_UV.st, C);
#if GeneratingShadowMaps
    if (C.a < kMinLightBlockingAlpha)
        discard;
#endif
    if (C.a < 0.01)
        discard;
    CommonLighting(C.rgb);
    setAlpha(C.a);
}
