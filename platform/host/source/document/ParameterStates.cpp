// A parametric object's parameters switched on and off one object at a
// time (the object keeps the fields it switched off in its tagged data), and
// the calls by which a module announces a change of an object and asks for
// the drawing to be redrawn: the headless host draws nothing, so both only
// check the object they are given.
#include "ISDK.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ydhost/ParameterStates.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace wrappers;

constexpr OSType kParameterStateTag = MakeOSType("ydPE");

// The fields of the object's parameter record: its format's.
const FormatData* ParametersOf(const Document& doc, const Object* o) {
  if (!o || o->type != kParametricNode) return nullptr;
  const Object* format = doc.Find(o->definition);
  return format && format->type == kFormatNode && format->format ? format->format.get() : nullptr;
}

bool SetParameterState(KDObjectHandle h, int16_t field, bool enabled) {
  Document& doc = Doc();
  const Object* o = Obj(h);
  const FormatData* fields = ParametersOf(doc, o);
  if (!fields || field < 1 || size_t(field) > fields->fields.size()) return false;
  WriteTagged(doc, o->id, kParameterStateTag, field, uint8_t(enabled ? 1 : 0));
  return true;
}

void MarkObjectForUpdate(KDObjectHandle h, bool) {
  if (h && !Obj(h) && Host::Current()) Host::Current()->Violation("MarkObjectForUpdate: no such object");
}

void InstallParameterStates(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::SetParameterState>(&SetParameterState);
  sdk.On<YDFC::SDKOps::MarkObjectForUpdate>(&MarkObjectForUpdate);
  sdk.On<YDFC::SDKOps::RedrawAll>([]() {});
}

HostPart partParameterStates("parameter states and object updates", &InstallParameterStates);

}  // namespace

bool ParameterEnabled(const Document& doc, ObjectId object, int16_t field) {
  const Object* o = doc.Find(object);
  const FormatData* fields = ParametersOf(doc, o);
  if (!fields) return true;
  if (fields->disabledParams.count(field)) return false;
  return TaggedOr<uint8_t>(*o, kParameterStateTag, field, 1) != 0;
}

bool ParameterEnabled(const Document& doc, ObjectId object, const std::u16string& name) {
  const FormatData* fields = ParametersOf(doc, doc.Find(object));
  if (!fields) return true;
  for (size_t i = 0; i < fields->fields.size(); ++i)
    if (fields->fields[i].name == name) return ParameterEnabled(doc, object, int16_t(i + 1));
  return true;
}

}  // namespace ydhost
