#version 120
// Batches without materials, lit by the two fixed default lights.
#define DefaultLighting 1
#include "Lighting.vert"
void main()
{
    CommonLighting();
}
