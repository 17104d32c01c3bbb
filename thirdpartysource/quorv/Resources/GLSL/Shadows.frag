#version 120
// Shadow lookup of one light for one fragment, from the shadow atlases and the
// per-frustum shadow records; compiled again whenever the light counts or the
// shadow configuration change.
#include "Shadows.frag.h"
#define kNumShadowAtlases 0
#define kNumSubViewFrustums 1
#define kShadowDataInTexture 1
#define kWriteToAutotune 1
#define kAntialiasShadows 1
#define kAllSpotLightsCastShadows 0
#define kAllDirLightsCastShadows 1
#define kAllPointLightsCastShadows 0

uniform float u_AutotuneTexWidth;
uniform vec4 u_NearDist_FrustumDepth_NumViewFrustums_NumLights;

#if kNumShadowAtlases > 0
uniform sampler2D u_AtlasSamplers[kNumShadowAtlases];
uniform vec2 u_AtlasResolution[kNumShadowAtlases];

float SampleAtlas(sampler2D atlas, vec2 resolution, vec3 P, vec4 tile)
{
    vec2 uv = P.xy * (tile.ww / resolution) + tile.yz;
#if kAntialiasShadows
    vec2 h = 0.5 / resolution;
    float sum = 0.0;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j)
            sum += P.z <= texture2D(atlas, uv + vec2(float(i) * h.x, float(j) * h.y)).r ? 1.0 : 0.0;
    }
    return sum / 9.0;
#else
    return P.z <= texture2D(atlas, uv).r ? 1.0 : 0.0;
#endif
}

// Sampler arrays take constant indices only in GLSL 1.20, hence the chain.
float SampleShadowMap(int atlas, vec3 P, vec4 tile)
{
#if kNumShadowAtlases > 0
    if (atlas == 0)
        return SampleAtlas(u_AtlasSamplers[0], u_AtlasResolution[0], P, tile);
#endif
#if kNumShadowAtlases > 1
    if (atlas == 1)
        return SampleAtlas(u_AtlasSamplers[1], u_AtlasResolution[1], P, tile);
#endif
#if kNumShadowAtlases > 2
    if (atlas == 2)
        return SampleAtlas(u_AtlasSamplers[2], u_AtlasResolution[2], P, tile);
#endif
#if kNumShadowAtlases > 3
    if (atlas == 3)
        return SampleAtlas(u_AtlasSamplers[3], u_AtlasResolution[3], P, tile);
#endif
#if kNumShadowAtlases > 4
    if (atlas == 4)
        return SampleAtlas(u_AtlasSamplers[4], u_AtlasResolution[4], P, tile);
#endif
#if kNumShadowAtlases > 5
    if (atlas == 5)
        return SampleAtlas(u_AtlasSamplers[5], u_AtlasResolution[5], P, tile);
#endif
#if kNumShadowAtlases > 6
    if (atlas == 6)
        return SampleAtlas(u_AtlasSamplers[6], u_AtlasResolution[6], P, tile);
#endif
#if kNumShadowAtlases > 7
    if (atlas == 7)
        return SampleAtlas(u_AtlasSamplers[7], u_AtlasResolution[7], P, tile);
#endif
#if kNumShadowAtlases > 8
    if (atlas == 8)
        return SampleAtlas(u_AtlasSamplers[8], u_AtlasResolution[8], P, tile);
#endif
#if kNumShadowAtlases > 9
    if (atlas == 9)
        return SampleAtlas(u_AtlasSamplers[9], u_AtlasResolution[9], P, tile);
#endif
#if kNumShadowAtlases > 10
    if (atlas == 10)
        return SampleAtlas(u_AtlasSamplers[10], u_AtlasResolution[10], P, tile);
#endif
#if kNumShadowAtlases > 11
    if (atlas == 11)
        return SampleAtlas(u_AtlasSamplers[11], u_AtlasResolution[11], P, tile);
#endif
#if kNumShadowAtlases > 12
    if (atlas == 12)
        return SampleAtlas(u_AtlasSamplers[12], u_AtlasResolution[12], P, tile);
#endif
    return 1.0;
}
#endif

#if kNumShadowAtlases > 0 && kNumDirLights > 0
#if kShadowDataInTexture
uniform sampler2D u_DirShadowData;
vec4 DirTexel(int t)
{
    return texture2D(u_DirShadowData, vec2((float(t) + 0.5) / float((5 * kNumSubViewFrustums) * kNumDirLights), 0.5));
}
#else
uniform vec4 u_DirShadowData[(5 * kNumSubViewFrustums) * kNumDirLights];
vec4 DirTexel(int t)
{
    return u_DirShadowData[t];
}
#endif
#if kAllDirLightsCastShadows == 0
uniform int u_DirCastShadows[kNumDirLights];
#endif
#endif

void ShadowContributionDir(int light, float diffuse, vec3 position, out float lit, inout float litMin)
{
#if kNumShadowAtlases == 0 || kNumDirLights == 0
    lit = 1.0;
    litMin = 1.0;
#else
    int base = light * (5 * kNumSubViewFrustums);
    int index = -1;
    vec3 P = vec3(0.0);
    // The lowest record that holds the point wins.
    for (int r = kNumSubViewFrustums - 1; r >= 0; --r) {
        int t = base + 5 * r;
        mat4 M = mat4(DirTexel(t), DirTexel(t + 1), DirTexel(t + 2), DirTexel(t + 3));
        vec4 q = M * vec4(position, 1.0);
        if (all(lessThan(abs(q.xyz), vec3(0.999, 0.999, 0.999)))) {
            index = 5 * r;
            P = q.xyz;
        }
    }
    vec4 tile = DirTexel(base + index + 4);
    P = 0.5 * P + 0.5;
#if kAllDirLightsCastShadows == 1
    float casts = 1.0;
#else
    float casts = u_DirCastShadows[light] > 0 ? 1.0 : 0.0;
#endif
    float shadowed = (index >= 0 ? 1.0 : 0.0) * casts;
    lit = mix(1.0, SampleShadowMap(int(tile.x + 0.5), P, tile), shadowed);
#if kWriteToAutotune
    if (diffuse > 0.0)
        litMin = min(litMin, lit);
#endif
#endif
}

#if kNumShadowAtlases > 0 && kNumSpotLights > 0
#if kShadowDataInTexture
uniform sampler2D u_SpotShadowData;
vec4 SpotTexel(int t)
{
    return texture2D(u_SpotShadowData, vec2((float(t) + 0.5) / float((5 * 1) * kNumSpotLights), 0.5));
}
#else
uniform vec4 u_SpotShadowData[(5 * 1) * kNumSpotLights];
vec4 SpotTexel(int t)
{
    return u_SpotShadowData[t];
}
#endif
#if kAllSpotLightsCastShadows == 0
uniform int u_SpotCastShadows[kNumSpotLights];
#endif
#endif

void ShadowContributionSpot(int light, float diffuse, vec3 position, out float lit, inout float litMin)
{
#if kNumShadowAtlases == 0 || kNumSpotLights == 0
    lit = 1.0;
    litMin = 1.0;
#else
    int base = light * (5 * 1);
    int index = -1;
    vec3 P = vec3(0.0);
    // The lowest record that holds the point wins.
    for (int r = 1 - 1; r >= 0; --r) {
        int t = base + 5 * r;
        mat4 M = mat4(SpotTexel(t), SpotTexel(t + 1), SpotTexel(t + 2), SpotTexel(t + 3));
        vec4 q = M * vec4(position, 1.0);
        q /= q.w;
        if (all(lessThan(abs(q.xyz), vec3(0.99999, 0.99999, 100.0)))) {
            index = 5 * r;
            P = q.xyz;
        }
    }
    vec4 tile = SpotTexel(base + index + 4);
    P = 0.5 * P + 0.5;
#if kAllSpotLightsCastShadows == 1
    float casts = 1.0;
#else
    float casts = u_SpotCastShadows[light] > 0 ? 1.0 : 0.0;
#endif
    float shadowed = (index >= 0 ? 1.0 : 0.0) * casts;
    lit = mix(1.0, SampleShadowMap(int(tile.x + 0.5), P, tile), shadowed);
#if kWriteToAutotune
    if (diffuse > 0.0)
        litMin = min(litMin, lit);
#endif
#endif
}

#if kNumShadowAtlases > 0 && kNumPointLights > 0
#if kShadowDataInTexture
uniform sampler2D u_PointShadowData;
vec4 PointTexel(int t)
{
    return texture2D(u_PointShadowData, vec2((float(t) + 0.5) / float((5 * 6) * kNumPointLights), 0.5));
}
#else
uniform vec4 u_PointShadowData[(5 * 6) * kNumPointLights];
vec4 PointTexel(int t)
{
    return u_PointShadowData[t];
}
#endif
#if kAllPointLightsCastShadows == 0
uniform int u_PointCastShadows[kNumPointLights];
#endif
#endif

void ShadowContributionPoint(int light, float diffuse, vec3 position, out float lit, inout float litMin)
{
#if kNumShadowAtlases == 0 || kNumPointLights == 0
    lit = 1.0;
    litMin = 1.0;
#else
    int base = light * (5 * 6);
    int index = -1;
    vec3 P = vec3(0.0);
    // The lowest record that holds the point wins.
    for (int r = 6 - 1; r >= 0; --r) {
        int t = base + 5 * r;
        mat4 M = mat4(PointTexel(t), PointTexel(t + 1), PointTexel(t + 2), PointTexel(t + 3));
        vec4 q = M * vec4(position, 1.0);
        q /= q.w;
        if (all(lessThan(abs(q.xyz), vec3(1.0, 1.0, 1.0)))) {
            index = 5 * r;
            P = q.xyz;
        }
    }
    vec4 tile = PointTexel(base + index + 4);
    P = 0.5 * P + 0.5;
#if kAllPointLightsCastShadows == 1
    float casts = 1.0;
#else
    float casts = u_PointCastShadows[light] > 0 ? 1.0 : 0.0;
#endif
    float shadowed = (index >= 0 ? 1.0 : 0.0) * casts;
    lit = mix(1.0, SampleShadowMap(int(tile.x + 0.5), P, tile), shadowed);
#if kWriteToAutotune
    if (diffuse > 0.0)
        litMin = min(litMin, lit);
#endif
#endif
}

// The autotune record: pixel index, and the window depth where a facing
// light is blocked; repeated so one texture keeps a running minimum and maximum.
void WriteToAutotune(vec3 eyePosition, float litMin)
{
#if kWriteToAutotune
    float index = floor(gl_FragCoord.y) * u_AutotuneTexWidth + floor(gl_FragCoord.x);
    float depth = litMin < 1.0 ? gl_FragCoord.z : 0.0;
    gl_FragData[kAutotuneAttachment] = vec4(index, depth, index, depth);
#endif
}
