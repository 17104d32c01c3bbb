#version 120
// A section-cap plane; every engine light with shadows.
#define Transparency 1
#define DefaultLighting 0
#include "Lighting.frag"
uniform vec4 u_SectionColor;
uniform sampler2D u_NearFarCountTex;  // near crossings in .r, far in .g
uniform float u_RenderingFarPlanes;
uniform vec2 u_CountTexSize;
uniform float u_OpaqueCap;
void main()
{
    vec4 counts = texture2D(u_NearFarCountTex, gl_FragCoord.xy / u_CountTexSize);
    float n = counts.r + u_RenderingFarPlanes * counts.g;
    // An even crossing count: the pixel is not inside a solid.
    if (mod(floor(n), 2.0) == 0.0)
        discard;
    CommonLighting(u_SectionColor.rgb);
    setAlpha(u_OpaqueCap);
}
