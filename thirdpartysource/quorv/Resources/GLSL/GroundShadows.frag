#version 120
// Only the shadowed parts of the ground plane are drawn, as opaque grey.
#define Transparency 1
#define DefaultLighting 0
#include "Lighting.frag"
void main()
{
    float litMin = CommonLighting(vec3(0.0));
    if (litMin > 0.5)
        discard;
    gl_FragData[kColorAttachment] = vec4(0.2, 0.2, 0.2, 1.0);
}
