// What the fuzz targets and benchmarks of plug-in objects share: session
// lines run as the host (a refused line is simply skipped), and a field of
// an object's parameter record to overwrite as a damaged document would.
#pragma once

#include <sstream>
#include <string>

#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

inline void RunSessionLines(ydhost::Host& host, const std::string& lines, const std::string& pluginDir) {
  std::ostringstream out;
  ydhost::Session session(host, out, pluginDir, ".");
  ydhost::ModuleScope asHost(host, nullptr);
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) session.RunLine(line);
}

// Field `index` (from 0) of the object's parameter record, made changeable;
// null when the record has no such field.
inline ydhost::FieldValue* ParameterField(ydhost::Host& host, ydhost::ObjectId object, size_t index) {
  for (ydhost::ObjectId id : host.Doc().ListOf(object, ydhost::ListKind::Aux)) {
    const ydhost::Object* r = host.Doc().Find(id);
    if (r && r->type == ydhost::kRecordNode && r->record && r->record->values.size() > index)
      return &ydhost::Own(host.Doc().Change(id).record).values[index];
  }
  return nullptr;
}
