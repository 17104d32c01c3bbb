#version 120
// De-emphasized (greyed) geometry.
#define DefaultLighting 1
#include "Lighting.vert"
varying vec3 v_L1;
varying vec3 v_L2;
void main()
{
    CommonLighting();
    mat3 mv = u_View * u_Model;
    // Two fixed lights in model space, turned with the model.
    v_L1 = mv * vec3(0.0, 1.0, 0.0);
    v_L2 = mv * vec3(-0.577, 0.577, 0.577);
}
