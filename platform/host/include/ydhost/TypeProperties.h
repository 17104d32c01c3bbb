// Numbered properties of plug-in object types (yes/no and small-number ones)
// that the plug-ins set while the host initialises the types. They belong to
// one host: another host of the same process starts with none.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// (object type, property) -> value; yes/no values are 0 or 1.
using TypeProperties = std::map<std::pair<int32_t, int32_t>, int32_t>;
YDHOST_API const TypeProperties& ObjectTypeProperties(Host& host);
// The value of one property; false when it was never set.
YDHOST_API bool ObjectTypeProperty(Host& host, int32_t type, int32_t property, int32_t& value);
// Sets one property (the extended-properties service sets them this way too).
YDHOST_API void SetObjectTypePropertyValue(Host& host, int32_t type, int32_t property, int32_t value);

// A code reference: the number by which the host knows one plug-in object
// type (a format's kind, by its name) in every open document, so that what
// is kept by it (the properties above, a kind's widget list) stays with the
// kind. Every document numbers its objects anew: a kind is numbered the
// first time it is asked for, by its format's index in that document unless
// another kind has that number already, then by the next number no kind has.
YDHOST_API int32_t CodeRefOfFormat(Host& host, const Object& format);
// The format of a code reference's kind in the active document; null for a
// number no kind has or a kind the document has no format of.
YDHOST_API const Object* FormatOfCodeRef(Host& host, int32_t codeRef);

}  // namespace ydhost
