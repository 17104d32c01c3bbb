// Wide-interface operations of the KX diagnostics and the units object:
// loci, lines, selection, character colours and colour-table RGB go to the
// document routines of the same meaning; the text and the UUID of an
// object; the beep, the object option and the host call of the
// host-variable presets, which the stand-in only checks (the call log
// records each of them).
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::SDKOps;
namespace R = YDFC::Routines::Info;

// The routine this host installed for a catalogue row.
template <class Info>
typename Info::Fn Routine() {
  return Host::Current()->Routines().Get<Info>();
}

// An object's UUID: fixed for its id, so it stays the same while the
// document lives.
std::u16string UuidOf(const Object& o) {
  char text[48];
  std::snprintf(text, sizeof(text), "{%08X-59A4-4D1B-8C6E-%012X}", unsigned(o.id), unsigned(o.type));
  return FromUtf8(text);
}

void InstallWideDiagnostics(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<CreateLocus>([](const WorldPt& location) {
    auto f = Routine<R::CreateLocus>();
    return f ? f(location) : nullptr;
  });
  sdk.On<CreateLocus_2>([](const WorldPt& location, int32_t) {
    auto f = Routine<R::CreateLocus>();
    return f ? f(location) : nullptr;
  });
  sdk.On<CreateLine>([](const WorldPt& start, const WorldPt& end) {
    auto f = Routine<R::CreateLine>();
    return f ? f(start, end) : nullptr;
  });
  sdk.On<SetObjectSelected>([](KDObjectHandle h, bool select) {
    if (auto f = Routine<R::SetObjectSelected>()) f(h, select);
  });
  sdk.On<SetTextCharColor>([](KDObjectHandle text, int32_t first, int32_t count, int16_t color) {
    if (auto f = Routine<R::SetTextColor>()) f(text, first, count, color);
  });
  sdk.On<GetColorRGB>([](int16_t index, RGBColor& out, bool) {
    if (auto f = Routine<R::ColorIndexToRGB>()) f(index, &out);
  });
  sdk.On<GetTextObjectString>([](KDObjectHandle h) {
    TXString out;
    if (Object* t = ObjOf(h, {kTextNode}); t && t->text) SetText(out, t->text->chars);
    return out;
  });
  sdk.On<GetObjectUuid>([](KDObjectHandle h, TXString& out) {
    if (Object* o = Obj(h)) SetText(out, UuidOf(*o));
  });
  sdk.On<GetObjectUUID>([](KDObjectHandle h, TXString& out) {
    if (Object* o = Obj(h)) SetText(out, UuidOf(*o));
  });
  // The id is the UUID's first group; the whole text must match, ignoring case.
  sdk.On<GetObjectByUUID>([](const TXString& uuid) -> KDObjectHandle {
    const std::u16string text = Text(uuid);
    if (text.size() < 10 || text[0] != u'{') return nullptr;
    const unsigned long id = std::strtoul(ToUtf8(text.substr(1, 8)).c_str(), nullptr, 16);
    const Object* o = id ? Doc().Find(ObjectId(id)) : nullptr;
    if (!o || o->links.list == ListKind::None) return nullptr;
    const std::u16string own = UuidOf(*o);
    if (own.size() != text.size()) return nullptr;
    for (size_t i = 0; i < own.size(); ++i)
      if (std::towupper(own[i]) != std::towupper(text[i])) return nullptr;
    return Document::HandleOf(o->id);
  });
  sdk.On<SetObjectOption>([](KDObjectHandle h, int32_t) { Obj(h); });
  sdk.On<Beep>([](int16_t) {});
  sdk.On<Slot873>([]() {});
}

HostPart partWideDiagnostics("wide: diagnostics", &InstallWideDiagnostics, 1);

}  // namespace
}  // namespace ydhost
