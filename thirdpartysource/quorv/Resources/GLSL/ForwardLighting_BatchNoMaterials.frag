#version 120
// An opaque batch in its vertex colours; every engine light with shadows.
#define Transparency 0
#define DefaultLighting 0
#include "Lighting.frag"
void main()
{
    CommonLighting(v_Color.rgb);
    setAlpha(1.0);
}
