// Fragment library of the scene shaders (include only). With DefaultLighting
// 1 two fixed eye-space lights shade the fragment; with 0 every engine light,
// with its shadow lookup. Section colouring, cage adornments, the normal
// record and the shadow lookup are separately compiled objects reached
// through their prototypes.
#ifndef LIGHTING_FRAG
#define LIGHTING_FRAG
#ifndef Transparency
#define Transparency 0
#endif

#include "Shadows.frag.h"
#include "Clipping.frag.h"
#include "CageAdornment.frag.h"
#include "SSNormals.frag.h"

#define kColorAttachment 0

uniform int u_ProjType;
uniform float u_TwoSidedLighting;
#if Transparency
uniform float u_Translucent;
#endif
uniform vec3 u_AmbientLight;

varying vec4 v_Color;
varying vec3 v_Position;
varying vec3 v_Normal;
varying vec3 v_ViewDir;
varying vec3 v_ShadowReferencePosition;
varying vec3 v_VertexID;

#ifdef DefaultLighting
#if DefaultLighting == 0
#if kNumDirLights > 0
uniform vec4 u_DirLightColor[kNumDirLights];
uniform vec4 u_DirLightPositions[kNumDirLights];
#endif
#if kNumSpotLights > 0
uniform vec4 u_SpotLightColor[kNumSpotLights];
uniform float u_SpotLightAttenuation[kNumSpotLights];
uniform vec4 u_SpotLightPositions[kNumSpotLights];
uniform vec3 u_SpotDirection[kNumSpotLights];
uniform vec4 u_SpotData[kNumSpotLights];
#endif
#if kNumPointLights > 0
uniform vec4 u_PointLightColor[kNumPointLights];
uniform float u_PointLightAttenuation[kNumPointLights];
uniform vec4 u_PointLightPositions[kNumPointLights];
#endif
#endif
#endif

float ViewNormalDotClamp(float d)
{
#if Transparency
    return mix(max(0.0, d), abs(d), u_Translucent);
#else
    return max(0.0, d);
#endif
}

// Orthographic views look along +z in eye space. Answers 1 when the normal
// was turned towards the viewer.
float ComputeVectors(out vec3 N, out vec3 V)
{
    N = normalize(v_Normal);
    V = mix(vec3(0.0, 0.0, 1.0), normalize(v_ViewDir), float(u_ProjType));
    float flip = (1.0 - step(0.0, dot(N, V))) * u_TwoSidedLighting;
    N = mix(N, -N, flip);
    return flip;
}

void setAlpha(float alpha)
{
    gl_FragData[kColorAttachment].a = alpha;
}

#ifdef DefaultLighting
// Light direction: w >= 0.5 marks a position, below a direction.
vec3 LightVector(vec4 p)
{
    return normalize(p.w + 0.5 >= 1.0 ? p.xyz - v_Position : p.xyz);
}

// Writes the lit colour to draw buffer 0 and answers the smallest shadow
// factor of the lights facing the fragment (1 = fully lit).
float CommonLighting(vec3 C)
{
    float litMin = 1.0;
    vec3 N;
    vec3 V;
    float flip = ComputeVectors(N, V);
    OutputNormal(vec4(v_VertexID.x + flip * 1013.0, N));
    vec4 color = vec4(0.0, 0.0, 0.0, 1.0);
#if DefaultLighting == 1
    color.rgb += u_AmbientLight * C;
    color.rgb += vec3(0.4) * C * ViewNormalDotClamp(dot(N, vec3(0.0, 0.0, 1.0)));
    color.rgb += vec3(0.5) * C * ViewNormalDotClamp(dot(N, vec3(-0.57735, 0.57735, 0.57735)));
#else
    color.rgb += u_AmbientLight * C;
#if kNumDirLights > 0
    for (int i = 0; i < kNumDirLights; ++i) {
        vec3 L = LightVector(u_DirLightPositions[i]);
        float d = ViewNormalDotClamp(dot(N, L));
        float lit;
        ShadowContributionDir(i, d, v_ShadowReferencePosition, lit, litMin);
        color.rgb += C * d * u_DirLightColor[i].rgb * u_DirLightColor[i].a * lit;
    }
#endif
#if kNumSpotLights > 0
    for (int i = 0; i < kNumSpotLights; ++i) {
        vec4 p = u_SpotLightPositions[i];
        vec3 L = LightVector(p);
        float r = length(p.xyz - v_Position);
        float a = u_SpotLightColor[i].a * 1.0 / (1.0 + pow(0.001 * r, u_SpotLightAttenuation[i]));
        float d = ViewNormalDotClamp(dot(N, L));
        vec4 s = u_SpotData[i];
        float c = dot(-L, u_SpotDirection[i]);
        float inner = step(s.x, c);
        float outer = step(s.y, c);
        // 0.948683 is the square root of 0.9.
        float spot = inner * mix(1.0, 0.948683, (1.0 - c) * s.z) + (outer - inner) * (1.0 - (s.x - c) * s.w) * 0.948683;
        spot = spot * spot;
        float lit;
        ShadowContributionSpot(i, d, v_ShadowReferencePosition, lit, litMin);
        color.rgb += C * d * u_SpotLightColor[i].rgb * spot * lit * a;
    }
#endif
#if kNumPointLights > 0
    for (int i = 0; i < kNumPointLights; ++i) {
        vec4 p = u_PointLightPositions[i];
        vec3 L = LightVector(p);
        float r = length(p.xyz - v_Position);
        float a = u_PointLightColor[i].a * 1.0 / pow(1.0 + 0.001 * r, u_PointLightAttenuation[i]);
        float d = ViewNormalDotClamp(dot(N, L));
        float lit;
        ShadowContributionPoint(i, d, v_ShadowReferencePosition, lit, litMin);
        color.rgb += C * d * u_PointLightColor[i].rgb * lit * a;
    }
#endif
    WriteToAutotune(v_Position, litMin);
#endif
    SectionOpenedMesh(v_Position, N, color);
    vec4 adornment = CageAdornment();
    color.rgb = mix(color.rgb, adornment.rgb, adornment.a);
    gl_FragData[kColorAttachment] = color;
    return litMin;
}
#endif
#endif
