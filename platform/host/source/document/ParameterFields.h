// A parameter of a plug-in or host object by its name: the field of the
// object's record of its own format, or null.
#pragma once

#include <string>

#include "ydhost/Document.h"

namespace ydhost {

class Host;

inline const FieldValue* ParameterField(const Document& doc, const Object& o, const char16_t* name) {
  const Object* format = doc.Find(o.definition);
  if (!format || !format->format) return nullptr;
  const auto& fields = format->format->fields;
  for (ObjectId id : doc.ListOf(o.id, ListKind::Aux)) {
    const Object* r = doc.Find(id);
    if (!r || r->type != kRecordNode || !r->record || r->definition != o.definition) continue;
    for (size_t i = 0; i < fields.size() && i < r->record->values.size(); ++i)
      if (fields[i].name == name) return &r->record->values[i];
  }
  return nullptr;
}

// A parametric object's parameter set from a text, as the user types it: a
// number field takes only a number, a check box only a state (false with
// the reason otherwise, or when there is no such parameter).
bool WriteParameter(Host& host, KDObjectHandle object, const std::u16string& name, const std::string& value,
                    std::string* error);

}  // namespace ydhost
