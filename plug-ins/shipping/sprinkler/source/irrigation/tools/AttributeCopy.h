// The graphic attributes of an irrigation object passed on to a polygon it
// draws (a zone's boundary, a drip outline): the attribute copy and, when the
// object maps its fill on its own, the mapping kind (object property 697)
// and the three mapping points (origin, U, V).
#pragma once

#include "YDTypes.h"

namespace Irrigation::Tools {

void CopyAttributesAndFillMapping(KDObjectHandle from, KDObjectHandle to);
// An object maps its fill on its own once its mapping origin (fill point A)
// is set.
bool HasFillMapping(KDObjectHandle object);
// Only the fill mapping, for an object that copies its attributes itself.
void CopyFillMapping(KDObjectHandle from, KDObjectHandle to);

}  // namespace Irrigation::Tools
