#version 120
// Clipping itself uses the clip vertex the lighting library writes.
void PerformClipping(vec3 eyePosition)
{
}
