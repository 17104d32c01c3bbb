#version 120
// An opaque batch in its vertex colours; two fixed lights.
#define Transparency 0
#define DefaultLighting 1
#include "Lighting.frag"
void main()
{
    CommonLighting(v_Color.rgb);
    setAlpha(1.0);
}
