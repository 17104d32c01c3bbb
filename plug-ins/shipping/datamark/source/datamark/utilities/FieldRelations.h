// Relations between a field and a record field it writes back to ("->"
// after a reference).
#pragma once

#include "HostTypes.h"
#include "datamark/formula/formulalexer.h"

namespace Datamark::Utilities {

// Whether a target path written after "->" may take the field's value back
// for this tag. No target is accepted yet: relations are not written back,
// so an arrow stays literal text and its target a reference of its own.
bool AcceptsRelationTarget(KDObjectHandle tag, KDObjectHandle taggedObject, const Formula::TokenList& target);

}  // namespace Datamark::Utilities
