// Initialising a furniture tool from an existing object: the object's class
// and furniture data become the defaults stored in the record format of the
// object type, so the next object placed starts from them.
#pragma once

#include "TXString.h"
#include "YDTypes.h"

namespace Shelving {

void StoreToolDefaults(KDObjectHandle source, const TXString& typeName);

}  // namespace Shelving
