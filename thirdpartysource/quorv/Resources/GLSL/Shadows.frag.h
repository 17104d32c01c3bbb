#ifndef SHADOWS_FRAG_H
#define SHADOWS_FRAG_H
// Light counts the lighting loops run over, and the shadow lookup per light.
#define kNumPointLights 0
#define kNumSpotLights 0
#define kNumDirLights 0
#define kPointLight 1
#define kDirectionalLight 2
#define kSpotLight 3
#define kAutotuneAttachment 1
void ShadowContributionDir(int light, float diffuse, vec3 position, out float lit, inout float litMin);
void ShadowContributionSpot(int light, float diffuse, vec3 position, out float lit, inout float litMin);
void ShadowContributionPoint(int light, float diffuse, vec3 position, out float lit, inout float litMin);
void WriteToAutotune(vec3 eyePosition, float litMin);
#endif
