#version 120
// Batched lines with black-background inversion, black-and-white output,
// stacking-order depth and de-emphasis, each chosen by a define.
#define USE_BLACK_BACKGROUND 1
#define USE_STACKING_ORDER 0
#define DEEMPHASIZED 0
varying vec4 v_Color;
varying float v_StackingOrderID;
uniform float u_StackingOrderDepthBase;
#if USE_BLACK_BACKGROUND
uniform float u_InBlackbackground;  // > 0.5: the view background is black
uniform int u_DrawBlackAndWhiteOnly;
#endif
#if DEEMPHASIZED
uniform vec2 u_BackgroundFactor;
#endif
void main()
{
    vec4 color = v_Color;
#if USE_STACKING_ORDER
    gl_FragDepth = v_StackingOrderID - u_StackingOrderDepthBase;
#endif
#if USE_BLACK_BACKGROUND
    if (u_InBlackbackground > 0.5) {
        if (all(lessThan(color.rgb, vec3(0.004))))
            color.rgb = vec3(1.0);
        else if (all(greaterThan(color.rgb, vec3(0.995))))
            color.rgb = vec3(0.0);
    }
    if (u_DrawBlackAndWhiteOnly != 0) {
        if (u_DrawBlackAndWhiteOnly == -1) {
            if (!all(lessThan(color.rgb, vec3(0.004))))
                color.rgb = vec3(1.0);
        } else if (!all(greaterThan(color.rgb, vec3(0.995)))) {
            color.rgb = vec3(0.0);
        }
    }
#endif
#if DEEMPHASIZED
    color.rgb = mix(vec3(u_BackgroundFactor.x), vec3(u_BackgroundFactor.y), color.rgb);
#endif
    gl_FragData[0] = color;
}
