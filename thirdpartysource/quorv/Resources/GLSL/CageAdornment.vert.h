#ifndef CAGE_ADORNMENT_VERT_H
#define CAGE_ADORNMENT_VERT_H
// Hands the model position and the cage coordinates to the overlay.
#define kCageAdornments 0
void PrepareForCageAdornment(vec3 modelPosition, vec3 cage);
#endif
