#version 120
// Single line objects: position and packed colour from the lighting library.
#include "Lighting.vert"
void main()
{
    CommonLighting();
}
