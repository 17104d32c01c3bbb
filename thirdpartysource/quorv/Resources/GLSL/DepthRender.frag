#version 120
// Depth-only passes: the colour does not matter.
void main()
{
    gl_FragData[0] = vec4(1.0, 0.0, 0.0, 1.0);
}
