// Initialising a furniture tool from an existing object: the object's class
// and furniture data become the defaults stored in the record format of the
// object type, so the next object placed starts from them.
#pragma once

#include "TXString.h"
#include "YDTypes.h"

namespace Shelving {

// The furniture tool sink's account calls this PrepareFurnitureDefinition and
// has it only write the class model onto the definition; the host-object
// adapters' account, which specifies the step, also copies the model's data
// objects into the record format, and that account is the one followed.
void StoreToolDefaults(KDObjectHandle source, const TXString& typeName);

}  // namespace Shelving
