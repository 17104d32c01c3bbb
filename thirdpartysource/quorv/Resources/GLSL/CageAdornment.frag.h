#ifndef CAGE_ADORNMENT_FRAG_H
#define CAGE_ADORNMENT_FRAG_H
// The editing overlay of cage meshes: rgb with its weight in alpha.
#define kCageAdornments 0
vec4 CageAdornment();
#endif
