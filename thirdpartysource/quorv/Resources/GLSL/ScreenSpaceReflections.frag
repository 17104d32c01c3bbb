#version 120
// Reflections on pure black surfaces, traced through the depth buffer with
// the screen-space digital differential analyser march (after the efficient
// GPU screen-space ray tracing method, JCGT 2014).
#define kThickness 60.0
#define kStride 1.0
#define kJitter 0.0
#define kMaxSteps 1000.0
#define kMaxDistance 50000.0
uniform sampler2D u_SrcColor;
uniform vec2 u_ScreenRes;
uniform sampler2D u_DepthTex;
uniform sampler2D u_VertexIDs;
uniform mat4 u_Proj;
uniform vec2 u_NearFar;
uniform float u_TanHalfFOV;
uniform vec4 u_Viewport;  // declared, not read

float LinearDepth(float d)
{
    float n = u_NearFar.x;
    float f = u_NearFar.y;
    return -n * f / ((n - f) * d + f);
}

vec3 EyePosition(vec2 uv)
{
    float z = LinearDepth(texture2D(u_DepthTex, clamp(uv, 0.0, 1.0)).r);
    vec2 q = -vec2(u_TanHalfFOV * u_ScreenRes.x / u_ScreenRes.y, u_TanHalfFOV) * (2.0 * clamp(uv, 0.0, 1.0) - 1.0);
    return vec3(q * z, z);
}

void Swap(inout float a, inout float b)
{
    float t = a;
    a = b;
    b = t;
}

// Marches from O along D; true with the hit pixel when the ray meets the scene.
bool TraceScreenSpaceRay(vec3 O, vec3 D, out vec2 hitPixel)
{
    float nearZ = -u_NearFar.x;
    hitPixel = vec2(-1.0);
    float rayLength = (O.z + D.z * kMaxDistance) > nearZ ? (nearZ - O.z) / D.z : kMaxDistance;
    vec3 E = O + D * rayLength;
    vec4 H0 = u_Proj * vec4(O, 1.0);
    vec4 H1 = u_Proj * vec4(E, 1.0);
    H0.xy *= u_ScreenRes;
    H1.xy *= u_ScreenRes;
    float k0 = 1.0 / H0.w;
    float k1 = 1.0 / H1.w;
    vec3 Q0 = O * k0;
    vec3 Q1 = E * k1;
    vec2 P0 = H0.xy * k0;
    vec2 P1 = H1.xy * k1;
    // From clip space (-res .. res) to pixels: the march steps, mirrors and
    // reads depth in pixels from 0 to res; without this step half the
    // screen's rays would start outside it and never find their hit.
    P0 = 0.5 * P0 + 0.5 * u_ScreenRes;
    P1 = 0.5 * P1 + 0.5 * u_ScreenRes;
    vec2 delta = P1 - P0;
    if (dot(delta, delta) < 0.0001) {
        P1 += vec2(0.01);
        delta = P1 - P0;
    }
    bool permute = false;
    if (abs(delta.x) < abs(delta.y)) {
        permute = true;
        delta = delta.yx;
        P0 = P0.yx;
        P1 = P1.yx;
    }
    float stepDir = sign(delta.x);
    float invdx = stepDir / delta.x;
    vec3 dQ = (Q1 - Q0) * invdx;
    float dk = (k1 - k0) * invdx;
    vec2 dP = vec2(stepDir, delta.y * invdx);
    dP *= kStride;
    dQ *= kStride;
    dk *= kStride;
    P0 += dP * kJitter;
    Q0 += dQ * kJitter;
    k0 += dk * kJitter;
    vec2 P = P0;
    vec3 Q = Q0;
    float k = k0;
    float end = P1.x * stepDir;
    float prevZMax = O.z;
    float rayZMin = O.z;
    float rayZMax = O.z;
    float sceneZ = rayZMax + 10000.0;
    float steps = 0.0;
    for (int i = 0; i < 1000; ++i) {
        if (P.x * stepDir > end || steps >= kMaxSteps)
            break;
        if (rayZMax >= sceneZ - kThickness && rayZMin <= sceneZ)
            break;
        if (sceneZ == 0.0)
            break;
        rayZMin = prevZMax;
        rayZMax = (Q.z + dQ.z * 0.5) / (k + dk * 0.5);
        prevZMax = rayZMax;
        if (rayZMin > rayZMax)
            Swap(rayZMin, rayZMax);
        hitPixel = permute ? P.yx : P;
        hitPixel.y = u_ScreenRes.y - hitPixel.y;
        sceneZ = LinearDepth(texture2D(u_DepthTex, (floor(hitPixel) + 0.5) / u_ScreenRes).r);
        P += dP;
        Q.z += dQ.z;
        k += dk;
        steps += 1.0;
    }
    bool hit = rayZMax >= sceneZ - kThickness && rayZMin <= sceneZ;
    return hit && sceneZ >= -u_NearFar.y + 10.0;
}

void main()
{
    vec2 uv = gl_FragCoord.xy / u_ScreenRes;
    vec4 color = texture2D(u_SrcColor, uv);
    if (color != vec4(0.0, 0.0, 0.0, 1.0)) {
        gl_FragData[0] = color;
        return;
    }
    vec3 O = EyePosition(uv);
    vec3 n = texture2D(u_VertexIDs, uv).yzw;
    vec3 D = normalize(reflect(O, n));
    O += 7.5 * D;
    vec2 hitPixel;
    bool hit = TraceScreenSpaceRay(O, D, hitPixel);
    vec4 background = D.y >= 0.0 ? mix(vec4(0.9, 0.9, 1.0, 1.0), vec4(0.2, 0.4, 0.9, 1.0), D.y)
                                 : mix(vec4(0.9, 0.95, 0.85, 1.0), vec4(0.4, 0.6, 0.3, 1.0), -D.y);
    float border = min(min(hitPixel.x, u_ScreenRes.x - hitPixel.x), min(hitPixel.y, u_ScreenRes.y - hitPixel.y));
    float m = hit ? smoothstep(0.0, 50.0, border) : 0.0;
    gl_FragData[0] = 0.5 * (m * texture2D(u_SrcColor, hitPixel / u_ScreenRes) + (1.0 - m) * background);
}
