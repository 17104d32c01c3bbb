#version 120
// Every fill kind of planar objects in one program: solid, four gradients,
// image, 8x8 bit pattern, hatch and two kinds of distance-field text. The
// stacking order of 2D objects is written as fragment depth.
#define PLAN 1
#define DISABLE_DEPTH_WRITING 0
#define DO_HATCH_MOBILE 0
#define TWOPI 6.28318531
#define RAMP_HALF_TEXEL (1.0 / 256.0)
#define kMaxHatchLayers 16

uniform sampler2D u_Tex0;
uniform sampler2D u_Tex1;
uniform sampler2D u_Tex2;
uniform sampler2D u_Tex3;
uniform float u_PlanarFillDimmer;
uniform bool u_InBlackbackground;
uniform int u_DrawBlackAndWhiteOnly;  // 0 off, -1 pin to white, else pin to black
uniform vec4 u_ViewportSize;
uniform vec2 u_DepthTexSize;
uniform vec2 u_BackgroundFactor;
uniform float u_StackingOrderDepthBase;
uniform bool u_GreekText;
uniform int u_ReverseOverride;  // 0 the flag, 1 off, 2 on
uniform int u_FlipOverride;
uniform bool u_TexUnitOverride;
uniform bool u_DeEmphasized;
uniform ivec4 u_Pattern;  // 8x8 bits, 16 per component
uniform vec4 u_BackgroundColor;
#if !PLAN
uniform sampler2D u_DepthTex;
#endif

varying vec4 v_Color;
varying vec2 coords;
varying float v_StackingDepth;
varying vec4 v_Normal;    // I axis (xy), I radius, J radius
varying vec4 v_VertexID;  // z scale, flag word, texture unit, translation x
varying mat4 v_FillToClipMat;

float gUnit;

bool Bit(float f, float n)
{
    return mod(floor(f / exp2(n)), 2.0) == 1.0;
}

vec2 Perp(vec2 a)
{
    return vec2(-a.y, a.x);
}

// The four units summed with weight 1 for the selected one: selecting by
// branches made draw calls crash on some GPUs.
vec4 Fetch(vec2 uv)
{
    float w0 = 1.0 - min(abs(gUnit - 0.0), 1.0);
    float w1 = 1.0 - min(abs(gUnit - 1.0), 1.0);
    float w2 = 1.0 - min(abs(gUnit - 2.0), 1.0);
    float w3 = 1.0 - min(abs(gUnit - 3.0), 1.0);
    return texture2D(u_Tex0, uv) * w0 + texture2D(u_Tex1, uv) * w1 + texture2D(u_Tex2, uv) * w2 +
           texture2D(u_Tex3, uv) * w3;
}

bool Override(int override, bool flag)
{
    if (override == 1)
        return false;
    if (override == 2)
        return true;
    return flag;
}

vec3 BlackBackground(vec3 c)
{
    if (u_InBlackbackground) {
        if (all(lessThan(c, vec3(0.004))))
            return vec3(1.0);
        if (all(greaterThan(c, vec3(0.995))))
            return vec3(0.0);
    }
    return c;
}

vec3 PinToWhite(vec3 c)
{
    return all(lessThan(c, vec3(0.004))) ? c : vec3(1.0);
}

vec3 PinToBlack(vec3 c)
{
    return all(greaterThan(c, vec3(0.995))) ? c : vec3(0.0);
}

vec3 Pin(vec3 c)
{
    if (u_DrawBlackAndWhiteOnly == 0)
        return c;
    return u_DrawBlackAndWhiteOnly == -1 ? PinToWhite(c) : PinToBlack(c);
}

vec3 GreyScale(vec3 c)
{
    if (u_DrawBlackAndWhiteOnly == 0)
        return c;
    return vec3(dot(c, vec3(0.21, 0.72, 0.07)));
}

vec4 Gradient(float type, bool repeat, bool reverse)
{
    vec2 I = v_Normal.xy;
    float r = v_Normal.z;
    float d;
    if (type == 1.0) {
        d = dot(coords, I);
    } else if (type == 2.0) {
        d = length(coords);
    } else if (type == 3.0) {
        d = max(abs(dot(coords, I)), abs(dot(coords, Perp(I))));
    } else {
        vec2 n = normalize(coords);
        d = mod(atan(dot(n, Perp(I)), dot(n, I)) + TWOPI, TWOPI);
        r = TWOPI;
    }
    float g = d / r;
    if (!repeat)
        g = clamp(g, 0.0, 1.0);
    if (reverse)
        g = 1.0 - g;
    g = mix(RAMP_HALF_TEXEL, 1.0 - RAMP_HALF_TEXEL, g);
    vec4 color = Fetch(vec2(g, 0.0));
    color.a *= v_Color.a;
    return color;
}

vec2 ImageUV(bool automatic)
{
    if (automatic) {
        vec2 I = v_Normal.xy;
        return vec2(dot(coords, I), dot(coords, Perp(I))) / vec2(v_Normal.z, v_Normal.w);
    }
    return coords;
}

vec4 Image(bool repeat, bool reverse, bool flip, bool automatic)
{
    vec2 uv = ImageUV(automatic);
    if (reverse)
        uv.x = 1.0 - uv.x;
    if (flip)
        uv.y = 1.0 - uv.y;
    if (!repeat && (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))))
        return u_InBlackbackground ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0);
    return Fetch(uv);
}

vec4 Pattern(bool text)
{
    vec2 p = floor(gl_FragCoord.xy) - vec2(0.0, u_ViewportSize.w);
    float x = mod(p.x, 8.0);
    float y = mod(p.y, 8.0);
    float index = 63.0 - (8.0 * y + x);
    float value;
    float bit;
    if (index > 47.0) {
        value = float(u_Pattern.w);
        bit = index - 48.0;
    } else if (index > 31.0) {
        value = float(u_Pattern.z);
        bit = index - 32.0;
    } else if (index > 15.0) {
        value = float(u_Pattern.y);
        bit = index - 16.0;
    } else {
        value = float(u_Pattern.x);
        bit = index;
    }
    float power = 1.0;
    for (int i = 0; i < 16; ++i) {
        if (float(i) < bit)
            power *= 2.0;
    }
    bool set = mod(floor(value / power), 2.0) == 1.0;
    vec4 foreground = text ? vec4(1.0) : v_Color;
    // Unset pixels are pinned before the caller's corrections.
    return set ? foreground : vec4(Pin(u_BackgroundColor.rgb), u_BackgroundColor.a);
}

vec4 HatchTexel(float k, float texelStep)
{
    return Fetch(vec2((k + 0.5) * texelStep, 0.5));
}

// Fill position -> window pixels.
vec2 ToWindow(vec2 fill)
{
    vec4 clip = v_FillToClipMat * vec4(fill, 0.0, 1.0);
    vec2 ndc = clip.xy / clip.w;
    vec2 halfSize = 0.5 * u_ViewportSize.zw;
    return ndc * halfSize + halfSize + u_ViewportSize.xy;
}

vec4 Hatch(out bool visible)
{
    vec4 head = Fetch(vec2(0.0, 0.5));
    float layers = head.x;
    float texelStep = head.y;
    vec4 background = HatchTexel(1.0, texelStep);
    vec4 color = background;
    if (head.z > 0.0)
        color.a = -1.0;  // transparent background marker
    vec2 c = coords;
    vec2 window = gl_FragCoord.xy;
    float greek = 0.0;
    vec4 greekColor = background;
    for (int layer = 0; layer < kMaxHatchLayers; ++layer) {
        if (float(layer) >= layers)
            break;
        float base = 2.0 + 3.0 * float(layer);
        vec4 a = HatchTexel(base, texelStep);
        vec4 b = HatchTexel(base + 1.0, texelStep);
        vec4 dash = HatchTexel(base + 2.0, texelStep);
        vec2 p0 = a.xy;
        float dashFraction = a.z;
        float thickness = a.w;
        vec2 u = b.xy - p0;  // one repeat along the line
        vec2 v = b.zw - p0;  // to the next parallel line
        float det = u.x * v.y - u.y * v.x;
        mat2 Hinv = mat2(v.y, -u.y, -v.x, u.x) / det;
        float w = thickness >= 0.0 ? 1.0 : -thickness;
        vec2 e = p0 + u * dashFraction;
        vec2 d = abs(Hinv * (e - p0));
        vec2 p = Hinv * (c - p0);
        vec2 f = abs(fract(p));
        vec2 cell = floor(p);
        float row = floor(f.y + 0.5);
        float x1 = f.x < 0.5 * dashFraction + 0.5 ? 0.0 : 1.0;
        vec2 s0 = ToWindow(p0 + u * (cell.x + x1) + v * (cell.y + row));
        vec2 s1 = ToWindow(p0 + u * (cell.x + x1 + 1.0) + v * (cell.y + row));
        if (layer == 0) {
            float L = length(s1 - s0);
            greek = 1.0 - clamp((L - 2.0) / (5.0 - 2.0), 0.0, 1.0);
#if DO_HATCH_MOBILE
            float dither = step(1.0, mod(3.0 + window.x + 2.0 * mod(window.y, 2.0), 4.0));
            greekColor = mix(background, dash, dither);
#else
            float dither = floor(clamp(mod(3.0 + window.x + 2.0 * mod(window.y, 2.0), 4.0), 0.0, 1.0));
            greekColor = dither == 0.0 ? background : dash;
#endif
        }
        vec2 along = s1 - s0;
        float lineDistance = abs(dot(window - s0, normalize(Perp(along))));
        if (f.x <= d.x && lineDistance < 0.5 * w) {
            color = dash;
            break;
        }
        if (thickness > 0.0) {
            vec2 e2 = e + normalize(Perp(u)) * thickness / 2.0;
            vec2 d2 = abs(Hinv * (e2 - p0));
            if (f.x <= d2.x && (f.y <= d2.y || abs(1.0 - f.y) <= d2.y)) {
                color = dash;
                break;
            }
        }
    }
    visible = color.a >= 0.0 || greek > 0.0;
    color = mix(color, greekColor, greek);
    color.a = v_Color.a;
    return color;
}

void main()
{
    float f = v_VertexID.y + 0.5;
    float type = floor(mod(f, 16.0));
    bool repeat = Bit(f, 4.0);
    bool reverse = Override(u_ReverseOverride, Bit(f, 5.0));
    bool flip = Override(u_FlipOverride, Bit(f, 6.0));
    bool text = Bit(f, 7.0);
    float dimmer = mod(f, 512.0) / 256.0;
    bool automatic = Bit(f, 9.0);
    if (u_GreekText)
        type = 6.0;
    gUnit = u_TexUnitOverride ? 0.0 : floor(v_VertexID.z + 0.5);

    vec4 color;
    if (u_DeEmphasized && !u_GreekText) {
        color = text ? Image(repeat, reverse, flip, automatic) : vec4(v_Color.rgb, 1.0);
        if (u_InBlackbackground && all(lessThan(color.rgb, vec3(0.004))))
            color.rgb = vec3(1.0);
        color.rgb = u_DrawBlackAndWhiteOnly == -1 ? PinToWhite(color.rgb) : PinToBlack(color.rgb);
        color.rgb = mix(vec3(u_BackgroundFactor.x), vec3(u_BackgroundFactor.y), color.rgb);
    } else if (type >= 1.0 && type <= 4.0) {
        color = Gradient(type, repeat, reverse);
        color.rgb = GreyScale(color.rgb);
    } else if (type == 5.0) {
        color = Image(repeat, reverse, flip, automatic);
        color.a *= v_Color.a;
        if (text)
            color.rgb = BlackBackground(color.rgb);
        color.rgb = GreyScale(color.rgb);
    } else if (type == 6.0) {
        color = Pattern(text);
        color.rgb = Pin(BlackBackground(color.rgb));
    } else if (type == 7.0) {
        bool visible;
        color = Hatch(visible);
        if (!visible)
            discard;
        color.rgb = Pin(BlackBackground(color.rgb));
    } else if (type == 8.0) {
        if (Fetch(ImageUV(automatic)).r > 0.5)
            discard;
        color = v_Color;
    } else if (type == 9.0) {
        vec4 glyph = Fetch(ImageUV(automatic));
        if (glyph.a > 0.5)
            discard;
        color = vec4(glyph.rgb, v_Color.a);
    } else {
        color = v_Color;
        color.rgb = Pin(BlackBackground(color.rgb));
    }
    if (!(u_DeEmphasized && !u_GreekText))
        color.a *= min(dimmer + u_PlanarFillDimmer, 1.0);
#if !DISABLE_DEPTH_WRITING
    gl_FragDepth = v_StackingDepth - u_StackingOrderDepthBase;
#endif
#if !PLAN
    // Planar fragments behind the 3D scene are hidden; the offset favours them against z-fighting.
    if (gl_FragCoord.z - 1e-6 > texture2D(u_DepthTex, gl_FragCoord.xy / u_DepthTexSize).r)
        discard;
#endif
    gl_FragData[0] = color;
}
