#version 120
// Orthographic views show a flat sky colour; the UVs are not read.
uniform vec3 u_UniformColor;
varying vec2 v_UV;
void main()
{
    gl_FragColor = vec4(u_UniformColor, 1.0);
}
