#version 120
// The pass's blending accumulates these into near (red) and far (green) counts.
uniform vec2 u_SolidCapCount;
void main()
{
    gl_FragData[0] = vec4(u_SolidCapCount.x, u_SolidCapCount.y, 0.0, 1.0);
}
