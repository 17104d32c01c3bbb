// Whether a parametric object's parameter can be edited in the object-info
// palette, as the host's other parts and the tests see it.
#pragma once

#include <string>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// False when the field (1-based) was switched off for this object or for its
// kind; true for every other field.
YDHOST_API bool ParameterEnabled(const Document& doc, ObjectId object, int16_t field);
// The same for the parameter of that name; true when the object has none.
YDHOST_API bool ParameterEnabled(const Document& doc, ObjectId object, const std::u16string& name);

}  // namespace ydhost
