#version 120
// Screen-space ambient obscurance (after the Alchemy algorithm, HPG 2011) in
// three modes: 0 occlusion, 1 blur, 2 output. The occlusion texture keeps the
// occlusion in r (negated for normals facing away, so the blur can rebuild
// the normal's z from its x and y), the linear depth in g, normal x and y in b, a.
#define kOrthoVersion 0
#define kTile 0
#if kTile
#define NUM_SAMPLES 32
#else
#define NUM_SAMPLES 11
#endif
#define NUM_SPIRAL_TURNS 3.0
#define BILATERAL_SAMPLES 18
#define u_sigma 2.0
#define TWOPI 6.2831853

uniform int u_IsAOOrFilter;
uniform sampler2D u_VertexIDs;
uniform sampler2D u_DepthTex;
uniform sampler2D u_AOTex;
uniform ivec2 u_ScreenRes;
uniform vec2 u_NearFar;
uniform float u_TanHalfFOV;
#if kTile && !kOrthoVersion
uniform mat4 u_InvProj;
#endif
#if kTile
uniform vec4 u_UVBound;  // the tile's corner in whole-image pixels (xy), plus a grid-th of its size (zw)
#endif
#if kOrthoVersion
uniform vec4 u_Viewport;  // eye x range (x..y), eye y range (z..w)
#endif
uniform vec2 u_AOInput;  // radius in eye units, strength

float LinearDepth(float d)
{
    float n = u_NearFar.x;
    float f = u_NearFar.y;
#if kOrthoVersion
    return -(d * (f - n) + n);
#else
    return -n * f / ((n - f) * d + f);
#endif
}

vec2 Resolution()
{
    return vec2(u_ScreenRes);
}

// Whole-image coordinates of tile coordinates, and back.
#if kTile
// The tile's size over its bound's span is the grid; the whole image is the
// grid's count of tiles of this size.
vec2 TileLow()
{
    vec2 span = u_UVBound.zw - u_UVBound.xy;
    vec2 grid = Resolution() / span;
    return u_UVBound.xy / (Resolution() * grid);
}

vec2 TileExtent()
{
    return (u_UVBound.zw - u_UVBound.xy) / Resolution();
}
#endif

vec2 ToImage(vec2 uv)
{
#if kTile
    return TileLow() + uv * TileExtent();
#else
    return uv;
#endif
}

vec2 ToTile(vec2 uv)
{
#if kTile
    return (uv - TileLow()) / TileExtent();
#else
    return uv;
#endif
}

// Eye position at whole-image coordinates uv, from the depth texture.
vec3 EyePosition(vec2 uv)
{
    vec2 tuv = clamp(ToTile(uv), 0.0, 1.0);
    float d = texture2D(u_DepthTex, tuv).r;
#if kOrthoVersion
    return vec3(mix(u_Viewport.x, u_Viewport.y, uv.x), mix(u_Viewport.z, u_Viewport.w, uv.y), LinearDepth(d));
#elif kTile
    vec4 p = u_InvProj * vec4(2.0 * uv - 1.0, d, 1.0);
    return p.xyz / p.w;
#else
    float z = LinearDepth(d);
    vec2 res = Resolution();
    vec2 q = -vec2(u_TanHalfFOV * res.x / res.y, u_TanHalfFOV) * (2.0 * clamp(uv, 0.0, 1.0) - 1.0);
    return vec3(q * z, z);
#endif
}

vec4 Occlusion(vec2 uv)
{
    vec2 image = ToImage(uv);
    vec4 record = texture2D(u_VertexIDs, uv);
    vec3 n = record.yzw;
    vec3 C = EyePosition(image);
    float radius = u_AOInput.x;
    float visibility = 1.0;
    if (record.x != 0.0) {
#if kOrthoVersion
        float disk = radius / (u_Viewport.y - u_Viewport.x);
        float bias = 0.0;
#else
        float disk = 0.5 / u_TanHalfFOV * radius / C.z;
        float bias = 0.001;
#endif
        float spin = fract(sin(mod(dot(gl_FragCoord.xy, vec2(12.9898, 78.233)), 3.14)) * 43758.5453) * TWOPI;
        float sum = 0.0;
        float count = 0.0;
        for (int i = 0; i < NUM_SAMPLES; ++i) {
            float a = (float(i) + 0.5) / float(NUM_SAMPLES);
            float angle = a * NUM_SPIRAL_TURNS * TWOPI + spin;
            vec2 s = image + vec2(cos(angle), sin(angle)) * a * disk;
            if (s.x < 0.0 || s.y < 0.0 || s.x >= 1.0 || s.y >= 1.0)
                continue;
            vec3 v = EyePosition(s) - C;
            float dn = dot(v, n);
            if (dn < 0.05 * radius)
                dn = 0.0;
            sum += max(0.0, dn + C.z * bias) / (dot(v, v) + 0.01);
            count += 1.0;
        }
        // Every sample off screen: nothing occludes.
        if (count > 0.0)
            visibility = max(0.0, 1.0 - 2.0 * u_AOInput.y * sum / count);
        visibility = visibility * visibility * visibility * visibility;
        visibility = 0.5 * visibility + 0.5;
    }
    float occlusion = 1.0 - visibility;
    return vec4(n.z >= 0.0 ? occlusion : -occlusion, C.z, n.x, n.y);
}

vec3 DecodeNormal(vec4 t)
{
    float z = sqrt(max(0.0, 1.0 - t.b * t.b - t.a * t.a));
    return vec3(t.b, t.a, t.r < 0.0 ? -z : z);
}

vec4 Blur(vec2 uv)
{
    vec2 kernel[BILATERAL_SAMPLES];
    kernel[0] = vec2(-0.717464, -0.551712);
    kernel[1] = vec2(-0.3925666, -0.9109293);
    kernel[2] = vec2(-0.6437587, -0.1092545);
    kernel[3] = vec2(-0.2152211, -0.4443597);
    kernel[4] = vec2(0.3557019, -0.5133379);
    kernel[5] = vec2(0.08443579, -0.1805867);
    kernel[6] = vec2(0.1583342, -0.8591337);
    kernel[7] = vec2(0.1509504, 0.2373314);
    kernel[8] = vec2(-0.8411611, 0.2474918);
    kernel[9] = vec2(-0.5672057, 0.6524203);
    kernel[10] = vec2(0.07155065, 0.8577791);
    kernel[11] = vec2(0.7180662, 0.304107);
    kernel[12] = vec2(0.5590702, -0.05804106);
    kernel[13] = vec2(0.4947674, 0.753773);
    kernel[14] = vec2(-0.1863001, 0.5235718);
    kernel[15] = vec2(-0.2546171, 0.06398818);
    kernel[16] = vec2(0.7375152, -0.4275172);
    kernel[17] = vec2(0.9661041, -0.04680404);
    vec4 centre = texture2D(u_AOTex, uv);
    vec3 n = DecodeNormal(centre);
    float z = centre.g;
    float radius = u_AOInput.x;
    float weights = 0.0;
    float result = 0.0;
    for (int i = 0; i < BILATERAL_SAMPLES; ++i) {
        vec2 s = kernel[i] * 5.0;
        float g = exp(-0.5 * dot(s, s) / (u_sigma * u_sigma));
        vec4 t = texture2D(u_AOTex, uv + s / Resolution());
        float depthTerm = 1.0 / (0.001 + min(1.0, abs(z - t.g) * 0.3 / radius));
        float normalTerm = 1.0 / (0.001 + 1.0 - max(0.0, dot(n, DecodeNormal(t))));
        float w = g * depthTerm * normalTerm;
        weights += w;
        result += w * abs(t.r);
    }
    result = weights > 0.0 ? result / weights : abs(centre.r);
    return vec4(n.z >= 0.0 ? result : -result, z, centre.b, centre.a);
}

void main()
{
    vec2 uv = gl_FragCoord.xy / Resolution();
    if (u_IsAOOrFilter == 0)
        gl_FragData[0] = Occlusion(uv);
    else if (u_IsAOOrFilter == 1)
        gl_FragData[0] = Blur(uv);
    else
        gl_FragData[0] = vec4(0.0, 0.0, 0.0, abs(texture2D(u_AOTex, uv).r));
}
