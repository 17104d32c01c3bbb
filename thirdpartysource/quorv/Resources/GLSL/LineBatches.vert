#version 120
// Batched lines; a_Vertex.w carries the stacking order of 2D linework.
#include "Lighting.vert"
varying float v_StackingOrderID;
void main()
{
    CommonLighting();
    v_StackingOrderID = a_Vertex.w;
}
