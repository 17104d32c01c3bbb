// The workspace key vocabulary: the names of the elements, attributes and
// values of the workspace document, one constant each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"

namespace WSKeys {
#define WS_KEY(name, text) extern const TXString k##name;
#include "Keys.def"
#undef WS_KEY

// Every key, in the order of the vocabulary.
const TXString* const* AllKeys(size_t& count);

// The name of constraint binding index (0 to 7) or miscellaneous binding
// index (0 to 16); the empty text for any other index.
TXString ConstraintKeyName(int32_t index);
TXString MiscellaneousKeyName(int32_t index);
}  // namespace WSKeys
