#version 120
// Fast approximate anti-aliasing in its compact form.
#define SPAN_MAX 8.0
#define REDUCE_MUL (1.0 / SPAN_MAX)
#define REDUCE_MIN (1.0 / 128.0)
uniform sampler2D u_SrcColor;
uniform vec2 u_ScreenRes;
varying vec2 v_ul;
varying vec2 v_ur;
varying vec2 v_cc;
varying vec2 v_ll;
varying vec2 v_lr;

float Luma(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main()
{
    vec2 p = gl_FragCoord.xy / u_ScreenRes;
    vec4 centre = texture2D(u_SrcColor, v_cc);
    float lumaM = Luma(centre.rgb);
    float lumaNW = Luma(texture2D(u_SrcColor, v_ul).rgb);
    float lumaNE = Luma(texture2D(u_SrcColor, v_ur).rgb);
    float lumaSW = Luma(texture2D(u_SrcColor, v_ll).rgb);
    float lumaSE = Luma(texture2D(u_SrcColor, v_lr).rgb);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * REDUCE_MUL, REDUCE_MIN);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-SPAN_MAX), vec2(SPAN_MAX)) / u_ScreenRes;
    vec3 a = 0.5 * (texture2D(u_SrcColor, p + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture2D(u_SrcColor, p + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture2D(u_SrcColor, p - 0.5 * dir).rgb + texture2D(u_SrcColor, p + 0.5 * dir).rgb);
    float lumaB = Luma(b);
    vec3 rgb = (lumaB < lumaMin || lumaB > lumaMax) ? a : b;
    gl_FragData[0] = vec4(rgb, centre.a);
}
