#version 120
#define Clipping 0  // please redefine this
// Clipping itself uses the clip vertex the lighting library writes.
void PerformClipping(vec3 eyePosition)
{
}
