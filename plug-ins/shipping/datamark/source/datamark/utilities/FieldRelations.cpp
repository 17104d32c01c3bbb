#include "datamark/utilities/FieldRelations.h"

namespace Datamark::Utilities {

bool AcceptsRelationTarget(KDObjectHandle, KDObjectHandle, const Formula::TokenList&) { return false; }

}  // namespace Datamark::Utilities
