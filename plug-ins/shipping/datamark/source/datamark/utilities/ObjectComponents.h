// The parts of an object a tag reads from: members that carry records.
#pragma once

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::Utilities {

// Whether a record field missing on the object is looked for on its members,
// one member per evaluation pass: groups are such containers.
bool IsComponentContainer(KDObjectHandle object);

}  // namespace Datamark::Utilities
