#version 120
// A separate depth-aware blur of the occlusion. Its screen size, depth
// texture and projection kind come under the registered names the occlusion
// pass uses (u_ScreenRes, u_DepthTex, u_ProjType), so the engine can feed them.
#define u_sigma 2.0
#define SAMPLE_COUNT 10
uniform sampler2D u_AOTex;
uniform sampler2D u_DepthTex;
uniform ivec2 u_ScreenRes;
uniform int u_ProjType;  // 0 orthographic
uniform vec2 u_NearFar;

float LinearDepth(float d)
{
    float n = u_NearFar.x;
    float f = u_NearFar.y;
    if (u_ProjType == 0)
        return -(d * (f - n) + n);
    return -n * f / ((n - f) * d + f);
}

void main()
{
    vec2 res = vec2(u_ScreenRes);
    vec2 uv = gl_FragCoord.xy / res;
    vec2 offsets[SAMPLE_COUNT];
    offsets[0] = vec2(-4.12048, -1.13017);
    offsets[1] = vec2(0.415665, 2.0296);
    offsets[2] = vec2(0.368697, -4.7091);
    offsets[3] = vec2(-3.36329, 2.0043);
    offsets[4] = vec2(-0.940467, -0.794895);
    offsets[5] = vec2(4.53386, -0.496134);
    offsets[6] = vec2(-1.30541, 4.67716);
    offsets[7] = vec2(3.86835, 2.93793);
    offsets[8] = vec2(-2.42554, -3.68458);
    offsets[9] = vec2(3.10567, -3.28079);
    vec4 centre = texture2D(u_AOTex, uv);
    float weights = 0.0;
    float result = 0.0;
    for (int i = 0; i < SAMPLE_COUNT; ++i) {
        vec2 s = offsets[i];
        float g = exp(-0.5 * dot(s, s) / (u_sigma * u_sigma));
        vec2 t = uv + s / res;
        float z = LinearDepth(texture2D(u_DepthTex, t).r);
        float w = g / (0.01 + abs(centre.y - z));
        weights += w;
        result += w * texture2D(u_AOTex, t).x;
    }
    gl_FragData[0] = vec4(0.0, 0.0, 0.0, weights > 0.0 ? result / weights : centre.x);
}
