#version 120
// Batches without materials, lit by every engine light.
#define DefaultLighting 0
#include "Lighting.vert"
void main()
{
    CommonLighting();
}
