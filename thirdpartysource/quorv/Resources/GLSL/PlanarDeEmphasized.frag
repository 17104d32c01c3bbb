#version 120
// Faded planar objects: colours mapped into the background factor's range.
uniform vec2 u_BackgroundFactor;
uniform bool u_InBlackbackground;
uniform int u_DrawBlackAndWhiteOnly;
uniform sampler2D u_Tex0;
varying vec4 v_Color;
varying vec2 coords;
varying vec4 v_Normal;
varying vec4 v_VertexID;

vec2 Perp(vec2 a)
{
    return vec2(-a.y, a.x);
}

void main()
{
    // Text is told by a decimal digit of the flag word.
    bool isText = floor(mod(floor(v_VertexID.y), 10000.0) / 1000.0) > 0.0;
    vec4 color;
    if (isText) {
        vec2 I = v_Normal.xy;
        vec2 uv = vec2(dot(coords, I), dot(coords, Perp(I))) / vec2(v_Normal.z, v_Normal.w);
        if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))))
            color = vec4(0.0);
        else
            color = texture2D(u_Tex0, uv);
    } else {
        color = v_Color;
    }
    if (u_InBlackbackground && all(lessThan(color.rgb, vec3(0.004))))
        color.rgb = vec3(1.0);
    if (u_DrawBlackAndWhiteOnly == -1) {
        if (!all(lessThan(color.rgb, vec3(0.004))))
            color.rgb = vec3(1.0);
    } else if (!all(greaterThan(color.rgb, vec3(0.995)))) {
        color.rgb = vec3(0.0);
    }
    gl_FragData[0] = vec4(mix(vec3(u_BackgroundFactor.x), vec3(u_BackgroundFactor.y), color.rgb), color.a);
}
