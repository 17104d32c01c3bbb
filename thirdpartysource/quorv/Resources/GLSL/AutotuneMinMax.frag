#version 120
// One step of the in-place 2x2 minimum/maximum reduction of the autotune
// records. Written with branches: step and mix forms gave wrong results on
// some drivers.
#define MIN_MAX_ATTACHMENT 0
#define kNotShadowed 9999999.0
uniform sampler2D u_MinMaxTex;
varying vec2 v_TexCoord0;
varying vec2 v_TexCoord1;
varying vec2 v_TexCoord2;
varying vec2 v_TexCoord3;

vec4 Fetch(vec2 uv)
{
    vec4 s = texture2D(u_MinMaxTex, uv);
    if (s.y == 0.0)
        s.y = kNotShadowed;
    return s;
}

// On equal values the second of a pair wins.
vec2 MinOf(vec4 a, vec4 b)
{
    if (a.y < b.y)
        return a.xy;
    return b.xy;
}

vec2 MaxOf(vec4 a, vec4 b)
{
    if (a.w > b.w)
        return a.zw;
    return b.zw;
}

void main()
{
    vec4 s0 = Fetch(v_TexCoord0);
    vec4 s1 = Fetch(v_TexCoord1);
    vec4 s2 = Fetch(v_TexCoord2);
    vec4 s3 = Fetch(v_TexCoord3);
    vec2 min01 = MinOf(s0, s1);
    vec2 min23 = MinOf(s2, s3);
    vec2 minAll;
    if (min01.y < min23.y)
        minAll = min01;
    else
        minAll = min23;
    vec2 max01 = MaxOf(s0, s1);
    vec2 max23 = MaxOf(s2, s3);
    vec2 maxAll;
    if (max01.y > max23.y)
        maxAll = max01;
    else
        maxAll = max23;
    gl_FragData[MIN_MAX_ATTACHMENT] = vec4(minAll, maxAll);
}
