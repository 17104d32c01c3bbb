#version 120
// Points, optionally greyed; with clipping they fade to the section colour
// within a few pixels of a clip plane.
#define Clipping 0  // please redefine this
#define PIXEL_FADE_DISTANCE 5.0
uniform vec3 u_AmbientLight;
uniform float u_DeEmphasized;
varying vec3 v_Position;
varying vec4 v_Color;
#if Clipping
uniform vec4 u_ClipPlanes[6];
uniform mat4 u_EyeToViewport;
uniform mat4 u_EyeToViewportInv;
uniform vec3 u_SectionColor;

vec3 FadeAtPlane(vec4 plane, float scale, vec3 rgb)
{
    float f = clamp(abs(dot(vec4(v_Position, 1.0), plane)) / scale, 0.0, 1.0);
    return mix(u_SectionColor, rgb, f);
}
#endif
void main()
{
    vec4 color = mix(v_Color + vec4(u_AmbientLight, 1.0), vec4(0.5, 0.5, 0.5, 0.3), u_DeEmphasized);
#if Clipping
    vec4 q = u_EyeToViewport * vec4(v_Position, 1.0);
    q /= q.w;
    q.x += PIXEL_FADE_DISTANCE;
    vec4 b = u_EyeToViewportInv * q;
    b /= b.w;
    float scale = distance(v_Position, b.xyz);
    color.rgb = FadeAtPlane(u_ClipPlanes[0], scale, color.rgb);
    color.rgb = FadeAtPlane(u_ClipPlanes[1], scale, color.rgb);
    color.rgb = FadeAtPlane(u_ClipPlanes[2], scale, color.rgb);
    color.rgb = FadeAtPlane(u_ClipPlanes[3], scale, color.rgb);
    color.rgb = FadeAtPlane(u_ClipPlanes[4], scale, color.rgb);
    color.rgb = FadeAtPlane(u_ClipPlanes[5], scale, color.rgb);
#endif
    gl_FragData[0] = color;
}
