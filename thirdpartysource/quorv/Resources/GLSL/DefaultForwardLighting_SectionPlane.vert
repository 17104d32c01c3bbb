#version 120
// The lighting vertex shader without extra outputs.
#define DefaultLighting 0
#include "Lighting.vert"
void main()
{
    CommonLighting();
}
