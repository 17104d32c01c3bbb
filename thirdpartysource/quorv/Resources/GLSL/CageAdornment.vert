#include "CageAdornment.vert.h"
#if kCageAdornments
varying vec3 v_CageModelPosition;
varying vec3 v_CageDelimiter;
#endif

void PrepareForCageAdornment(vec3 modelPosition, vec3 cage)
{
#if kCageAdornments
    v_CageModelPosition = modelPosition;
    v_CageDelimiter = cage;
#endif
}
