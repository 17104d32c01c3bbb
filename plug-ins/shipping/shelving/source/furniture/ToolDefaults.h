// Initialising a furniture tool from an existing object: the object's class
// and furniture data become the defaults stored in the record format of the
// object type, so the next object placed starts from them.
#pragma once

#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::ExtensionSupport {
class IToolModeBarInitProvider;
}

namespace Shelving {

// The shelf tool's step: the object's class and its furniture data objects
// are copied into the record format of the type.
void StoreToolDefaults(KDObjectHandle source, const TXString& typeName);

// The furniture tools' step: a throw-away model reads the object of that
// kind (no part IDs registered) and the class read from the object is
// written onto the document's definition object of that name. Nothing
// without an object or without the definition.
void PrepareFurnitureDefinition(KDObjectHandle object, const TXString& universalName,
                                YDFC::ExtensionSupport::IToolModeBarInitProvider* provider);

}  // namespace Shelving
