#version 120
// De-emphasized geometry: grey, lit by two fixed model-space lights.
#define Transparency 1
#include "Lighting.frag"
varying vec3 v_L1;
varying vec3 v_L2;
void main()
{
    vec3 N;
    vec3 V;
    ComputeVectors(N, V);
    vec3 rgb = u_AmbientLight * 0.8 + 0.8 * ViewNormalDotClamp(dot(N, v_L1)) + 0.8 * ViewNormalDotClamp(dot(N, v_L2));
    gl_FragData[kColorAttachment] = vec4(rgb, 0.2);
}
