#version 120
// An opaque batch with up to four textures; two fixed lights.
#define Transparency 0
#define DefaultLighting 1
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
void main()
{
    vec4 T;
    float modulate;
    BatchTexture(T, modulate);
    float repeatU;
    float repeatV;
    BatchRepeat(repeatU, repeatV);
    vec4 C;
    ComputeFragColor(T, vec4(v_Color.rgb, 1.0), repeatU, repeatV, modulate, v_UV.st, C);
    CommonLighting(C.rgb);
    setAlpha(1.0);
}
