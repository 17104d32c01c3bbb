// The import of layouts drawn with the earlier generation of the editor:
// parametric objects whose record names begin with "DB5 " become the layer's
// layout data (the dialog window) and "DialogBuilderControl" objects.
#pragma once

#include "TXString.h"

namespace DialogBuilder::Library {

// On the active layer; converted legacy objects are deleted with undo.
void ImportLegacyLayout();

// The new control kind of a legacy record name ("DB5 Static Text" ...); empty
// for the window and for names that are not converted.
TXString LegacyKind(const TXString& recordName);

}  // namespace DialogBuilder::Library
