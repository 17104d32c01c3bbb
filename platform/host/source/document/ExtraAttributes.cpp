// The KX attribute model's extra attributes: the text-style resource of each
// character of a text (an index, or "by class"), kept beside the text and
// sized to its characters when asked; and the extra host attribute of
// objects and of the document defaults: a switch, a by-class switch and a
// 48-byte record that the host keeps without looking into it. The host also
// checks the names of new objects.
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "ISDK.h"
#include "TXString.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace YDFC::SDKOps;
using namespace routines;

struct CharacterStyle {
  int32_t index = 0;
  bool byClass = false;
};

struct ExtraAttribute {
  bool on = false;
  bool byClass = false;
  std::array<uint8_t, 48> record{};
};

struct State {
  std::map<ObjectId, std::vector<CharacterStyle>> textStyles;
  std::map<ObjectId, ExtraAttribute> extras;
  ExtraAttribute defaults;
  bool defaultsSet = false;
};

State& St() { return PartStateOf<State>(*Host::Current(), "kx.extraattributes"); }

// The styles of a text's characters, one per character (at least one).
std::vector<CharacterStyle>* StylesOf(KDObjectHandle h) {
  Object* o = ObjOf(h, {kTextNode});
  if (!o) return nullptr;
  auto& v = St().textStyles[o->id];
  const size_t n = std::max<size_t>(1, o->text ? o->text->chars.size() : 0);
  v.resize(n);
  return &v;
}

void SetRange(KDObjectHandle h, int32_t first, int32_t last, CharacterStyle style) {
  auto* v = StylesOf(h);
  if (!v) return;
  for (int32_t i = std::max(0, first); i <= last && size_t(i) < v->size(); ++i) (*v)[size_t(i)] = style;
}

// The defaults' record starts as the KX library's own defaults: byte 34 at
// 100 and the 16-bit word at 40 at 1.
ExtraAttribute& Defaults() {
  State& s = St();
  if (!s.defaultsSet) {
    s.defaults.record[34] = 100;
    s.defaults.record[40] = 1;
    s.defaultsSet = true;
  }
  return s.defaults;
}
ExtraAttribute* ExtraOf(KDObjectHandle h) {
  Object* o = Obj(h);
  if (!o) return nullptr;
  auto it = St().extras.find(o->id);
  if (it == St().extras.end()) it = St().extras.emplace(o->id, Defaults()).first;
  return &it->second;
}
// The data part of the record: everything but the two switches (42 to 45).
bool SameData(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 42) == 0; }

void InstallExtraAttributes(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<GetTextStyleResource>([](KDObjectHandle h, int16_t position) -> int32_t {
    auto* v = StylesOf(h);
    if (!v) return 0;
    const auto& c = (*v)[std::min(v->size() - 1, size_t(std::max<int16_t>(0, position)))];
    return c.byClass ? 0 : c.index;
  });
  sdk.On<GetTextStyleResourceByClass>([](KDObjectHandle h, int16_t position) -> bool {
    auto* v = StylesOf(h);
    return v && (*v)[std::min(v->size() - 1, size_t(std::max<int16_t>(0, position)))].byClass;
  });
  sdk.On<SetTextStyleResource>([](KDObjectHandle h, int32_t index) { SetRange(h, 0, INT32_MAX, {index, false}); });
  sdk.On<SetTextStyleResourceByClass>([](KDObjectHandle h) { SetRange(h, 0, INT32_MAX, {0, true}); });
  sdk.On<SetTextStyleResourceInRange>(
      [](KDObjectHandle h, int16_t first, int16_t last, int32_t index) { SetRange(h, first, last, {index, false}); });
  sdk.On<SetTextStyleResourceByClassInRange>(
      [](KDObjectHandle h, int16_t first, int16_t last) { SetRange(h, first, last, {0, true}); });

  sdk.On<GetObjectExtraAttributeOn>([](KDObjectHandle h) {
    ExtraAttribute* e = ExtraOf(h);
    return e && e->on;
  });
  sdk.On<SetObjectExtraAttributeOn>([](KDObjectHandle h, bool on) {
    if (ExtraAttribute* e = ExtraOf(h)) e->on = on;
  });
  sdk.On<GetObjectExtraAttribute>([](KDObjectHandle h, void* record) {
    ExtraAttribute* e = ExtraOf(h);
    if (e && record) std::memcpy(record, e->record.data(), 42);
  });
  sdk.On<SetObjectExtraAttribute>([](KDObjectHandle h, const void* record) {
    ExtraAttribute* e = ExtraOf(h);
    if (e && record) std::memcpy(e->record.data(), record, 42);
  });
  sdk.On<GetExtraAttributeByClass>([](KDObjectHandle h) {
    if (!h) return Defaults().byClass;
    ExtraAttribute* e = ExtraOf(h);
    return e && e->byClass;
  });
  sdk.On<SetObjectExtraAttributeByClass>([](KDObjectHandle h, bool byClass) {
    if (ExtraAttribute* e = ExtraOf(h)) e->byClass = byClass;
  });
  // The attribute is always enabled in this host.
  sdk.On<IsExtraAttributeEnabled>([]() { return true; });
  sdk.On<SetDefaultExtraAttributeByClass>([](bool byClass) { Defaults().byClass = byClass; });
  sdk.On<GetDefaultExtraAttribute>([](void* record) {
    if (!record) return false;
    std::memcpy(record, Defaults().record.data(), 42);
    return true;
  });
  sdk.On<SetDefaultExtraAttribute>([](const void* record) {
    if (record) std::memcpy(Defaults().record.data(), record, 42);
  });
  sdk.On<ExtraAttributesEqual>([](const void* a, const void* b) {
    return a && b && SameData(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b));
  });
  // Names of new objects: not empty, below 64 characters, without the
  // host's own separator characters, and not yet taken.
  sdk.On<CheckName>([](const TXString& name) -> bool {
    const std::u16string text = Text(name);
    if (text.empty() || text.size() >= 64) return false;
    for (char16_t c : text)
      if (c == u'"' || c == u'\t' || c == u'\r' || c == u'\n') return false;
    return Doc().FindNamed(text) == 0;
  });
}

HostPart partExtraAttributes("kx.extraattributes", &InstallExtraAttributes);

}  // namespace
}  // namespace ydhost
