#version 120
#include "Clipping.frag.h"
#define Clipping 0  // please redefine this

#if Clipping
uniform vec4 u_ClipPlanes[6];
uniform vec3 u_OpenedMeshSectionColor;    // usually black
uniform float u_OpenedMeshSectionCutWidth;  // pixels, usually 3
uniform float u_BlendFactor;
uniform mat4 u_EyeToViewport;
uniform mat4 u_EyeToViewportInv;

void SectionAtPlane(vec4 plane, vec3 p, vec3 n, float scale, inout vec4 color)
{
    // Surfaces running nearly parallel to the plane get a weaker band.
    float recess = pow(abs(dot(n, plane.xyz)), 5.0);
    float dist = abs(dot(vec4(p, 1.0), plane));
    float f = pow(clamp(dist / scale + recess, 0.0, 1.0), 10.0);
    color.rgb = mix(u_OpenedMeshSectionColor, color.rgb, u_BlendFactor * f);
    color.a = mix(1.0 - f, color.a, u_BlendFactor);
}
#endif

void SectionOpenedMesh(vec3 p, vec3 n, inout vec4 color)
{
#if Clipping
    // Eye-space length of the band's pixel width here (it varies in perspective).
    vec4 q = u_EyeToViewport * vec4(p, 1.0);
    q /= q.w;
    q.x += u_OpenedMeshSectionCutWidth;
    vec4 b = u_EyeToViewportInv * q;
    b /= b.w;
    float scale = distance(p, b.xyz);
    // Six calls with constant indices: some drivers failed to link the loop.
    SectionAtPlane(u_ClipPlanes[0], p, n, scale, color);
    SectionAtPlane(u_ClipPlanes[1], p, n, scale, color);
    SectionAtPlane(u_ClipPlanes[2], p, n, scale, color);
    SectionAtPlane(u_ClipPlanes[3], p, n, scale, color);
    SectionAtPlane(u_ClipPlanes[4], p, n, scale, color);
    SectionAtPlane(u_ClipPlanes[5], p, n, scale, color);
#endif
}
