#ifndef CLIPPING_FRAG_H
#define CLIPPING_FRAG_H
// Colours the band of an opened mesh next to each clip plane.
void SectionOpenedMesh(vec3 eyePosition, vec3 eyeNormal, inout vec4 color);
#endif
