// Text layout beyond alignment (line spacing, tracking, tab stops) kept in a
// text's tagged data; the characters' font, style and colour through the
// text routines; dimensions (type 63), whose properties are their
// variables; the wall thickness and the wall, slab and roof styles that new
// objects take, kept on the drawing header.
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "ISDK.h"
#include "TXString.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "document/Values.h"
#include "document/WrapperHelpers.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace wrappers;

constexpr int16_t kDimensionNode = 63;
constexpr OSType kLayoutTag = MakeOSType("ydTL");
// Keys of the single values in a text's layout data. They must stay below kFirstTab, because
// WriteTabs erases everything from that key upwards.
constexpr int32_t kSpacingKind = 1, kSpacingValue = 2, kTracking = 3, kTabCount = 4;
constexpr int32_t kFirstTab = 100;  // tab stop i at kFirstTab + i
constexpr int16_t kMaxTabStops = 256;
constexpr OSType kDefaultsTag = MakeOSType("ydDF");
constexpr int32_t kWallThickness = 1, kWallStyle = 2, kSlabStyle = 3, kRoofStyle = 4;

Object* Text(KDObjectHandle h) { return ObjOf(h, {kTextNode}); }

int16_t TabCount(const Object& t) { return TaggedOr<int16_t>(t, kLayoutTag, kTabCount, 0); }

// Rebuilds the list from the stored count and one entry per stop; a position that is not stored
// reads as 0.
std::vector<double> Tabs(const Object& t) {
  std::vector<double> tabs;
  for (int16_t i = 0; i < TabCount(t); ++i) tabs.push_back(TaggedOr<double>(t, kLayoutTag, kFirstTab + i, 0.0));
  return tabs;
}

void WriteTabs(const Object& t, const std::vector<double>& tabs) {
  Object& o = Doc().Change(t.id);
  auto& items = o.tagged[kLayoutTag].items;
  // The old stops go first, so a shorter list leaves no stale entries behind, while spacing and
  // tracking under the low keys survive. Removing the first of 10, 20, 30 erases keys 100 to 102,
  // stores a count of 2, then writes 20 at 100 and 30 at 101.
  for (auto it = items.begin(); it != items.end();) it = it->first >= kFirstTab ? items.erase(it) : std::next(it);
  WriteTagged(Doc(), t.id, kLayoutTag, kTabCount, int16_t(tabs.size()));
  for (size_t i = 0; i < tabs.size(); ++i) WriteTagged(Doc(), t.id, kLayoutTag, kFirstTab + int32_t(i), tabs[i]);
}

// A character's run value through the text routines: false outside the text.
template <class R, class T>
bool RunValue(KDObjectHandle h, int32_t index, T& out) {
  const Object* t = Text(h);
  // The range is tested here because the routine returns nothing: for a bad index it would leave
  // out untouched, and the caller could not tell that from a value.
  if (!t || !t->text || index < 0 || size_t(index) >= t->text->runs.size()) return false;
  auto fn = Host::Current()->Routines().Get<R>();
  if (!fn) return false;
  fn(h, index, &out);
  return true;
}

const Object* Header() { return Doc().Find(Doc().Header()); }

template <class T>
bool WriteDefault(int32_t key, const T& v) {
  // Without a header object there is nowhere to keep defaults, so the setters built on this report
  // failure.
  if (!Header()) return false;
  WriteTagged(Doc(), Doc().Header(), kDefaultsTag, key, v);
  return true;
}

// The number is tested before the object. A text asked for any other number goes on to the handler
// installed before.
bool IsTextProperty(KDObjectHandle h, int16_t n) { return (n == 28 || n == 17 || n == 19) && Text(h); }

bool IsStyleOf(int32_t style, int16_t type) {
  // Zero stands for no style and is accepted for every type. A negative number is refused, and a
  // positive one must name an object that exists and has the wanted type at the time of the call.
  if (style == 0) return true;
  const Object* s = style > 0 ? Doc().Find(ObjectId(style)) : nullptr;
  return s && s->type == type;
}

void InstallTextLayoutAndDefaults(Host& host) {
  SDKHandlers& sdk = host.SDK();
  using namespace YDFC::SDKOps;
  using YDFC::Routines::Info::GetTextColor;
  using YDFC::Routines::Info::GetTextFont;
  using YDFC::Routines::Info::GetTextStyle;
  sdk.On<GetCharIndexAtPoint>([](KDObjectHandle h, const WorldPt& p) -> int32_t {
    const Object* t = Text(h);
    auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::GetCharNumFromPoint>();
    // The routine answers 0 for an empty text, which is also the index of a real first character;
    // -1 keeps the two cases apart.
    if (!t || !t->text || t->text->chars.empty() || !fn) return -1;
    return fn(h, p);
  });
  sdk.On<GetCharFont>([](KDObjectHandle h, int32_t i, int16_t& f) { return RunValue<GetTextFont>(h, i, f); });
  sdk.On<GetCharStyle>([](KDObjectHandle h, int32_t i, uint8_t& s) { return RunValue<GetTextStyle>(h, i, s); });
  sdk.On<GetCharColor>([](KDObjectHandle h, int32_t i, int16_t& c) { return RunValue<GetTextColor>(h, i, c); });
  sdk.On<GetTextHAlign>([](KDObjectHandle h, int16_t& a) {
    const Object* t = Text(h);
    if (!t || !t->text) return false;
    a = t->text->justification;
    return true;
  });
  sdk.On<SetTextHAlign>([](KDObjectHandle h, int16_t a) {
    const Object* t = Text(h);
    if (!t) return false;
    // The setter asks only for a text object, whereas the getter also needs its text data to be
    // present.
    Own(Doc().Change(t->id).text).justification = a;
    return true;
  });
  sdk.On<GetTextVAlign>([](KDObjectHandle h, int16_t& a) {
    const Object* t = Text(h);
    if (!t || !t->text) return false;
    a = t->text->verticalAlignment;
    return true;
  });
  sdk.On<SetTextVAlign>([](KDObjectHandle h, int16_t a) {
    const Object* t = Text(h);
    if (!t) return false;
    Own(Doc().Change(t->id).text).verticalAlignment = a;
    return true;
  });
  // Spacing kind 2 (single) and no custom value until one is set.
  sdk.On<GetTextSpacing>([](KDObjectHandle h, int16_t& kind, double& custom) {
    const Object* t = Text(h);
    // Spacing is kept in the object's tagged data, so unlike alignment it can be read without any
    // character data.
    if (!t) return false;
    kind = TaggedOr<int16_t>(*t, kLayoutTag, kSpacingKind, 2);
    custom = TaggedOr<double>(*t, kLayoutTag, kSpacingValue, 0.0);
    return true;
  });
  sdk.On<SetTextSpacing>([](KDObjectHandle h, int16_t kind, double custom) {
    const Object* t = Text(h);
    // An infinite or NaN value is refused before either entry is written, so kind and value change
    // together. The value is stored for every kind, not just for a custom one.
    if (!t || !std::isfinite(custom)) return false;
    WriteTagged(Doc(), t->id, kLayoutTag, kSpacingKind, kind);
    WriteTagged(Doc(), t->id, kLayoutTag, kSpacingValue, custom);
    return true;
  });
  // One tracking for the text: a range sets it when it covers characters.
  sdk.On<GetTextTracking>([](KDObjectHandle h, int32_t index, float& tracking) {
    const Object* t = Text(h);
    // Index -1 is accepted beside the character indexes, and the answer is the same for each of
    // them because one tracking serves the whole text.
    if (!t || !t->text || index < -1 || (index >= 0 && size_t(index) >= t->text->chars.size())) return false;
    tracking = TaggedOr<float>(*t, kLayoutTag, kTracking, 0.0f);
    return true;
  });
  sdk.On<SetTextTracking>([](KDObjectHandle h, int32_t start, int32_t count, float tracking) {
    const Object* t = Text(h);
    if (!t || start < 0 || count <= 0 || !std::isfinite(tracking)) return false;
    // Start and count decide only whether the call is accepted. Setting characters 2 to 4 changes
    // the tracking read at character 0 as well.
    WriteTagged(Doc(), t->id, kLayoutTag, kTracking, tracking);
    return true;
  });
  sdk.On<GetTabStopCount>([](KDObjectHandle h, int16_t& count) {
    const Object* t = Text(h);
    if (!t) return false;
    count = TabCount(*t);
    return true;
  });
  sdk.On<GetTabStop>([](KDObjectHandle h, int16_t i, double& pos) {
    const Object* t = Text(h);
    if (!t || i < 0 || i >= TabCount(*t)) return false;
    pos = Tabs(*t)[size_t(i)];
    return true;
  });
  sdk.On<SetTabStop>([](KDObjectHandle h, int16_t i, double pos) {
    const Object* t = Text(h);
    // Only an existing stop can be moved; an index equal to the count is refused, and new stops
    // come from AddTabStop.
    if (!t || i < 0 || i >= TabCount(*t) || !std::isfinite(pos)) return false;
    std::vector<double> tabs = Tabs(*t);
    tabs[size_t(i)] = pos;
    WriteTabs(*t, tabs);
    return true;
  });
  sdk.On<AddTabStop>([](KDObjectHandle h, double pos) {
    const Object* t = Text(h);
    if (!t || TabCount(*t) >= kMaxTabStops || !std::isfinite(pos)) return false;
    std::vector<double> tabs = Tabs(*t);
    // Stops keep the order in which they were added and are not sorted by position, so indexes
    // already handed out stay valid.
    tabs.push_back(pos);
    WriteTabs(*t, tabs);
    return true;
  });
  sdk.On<RemoveTabStop>([](KDObjectHandle h, int16_t i) {
    const Object* t = Text(h);
    if (!t || i < 0 || i >= TabCount(*t)) return false;
    std::vector<double> tabs = Tabs(*t);
    // Later stops move down by one, so a caller removing several should go from the highest index
    // to the lowest.
    tabs.erase(tabs.begin() + i);
    WriteTabs(*t, tabs);
    return true;
  });
  sdk.On<GetDefaultWallThickness>([](double& thickness) {
    const Object* header = Header();
    if (!header) return false;
    // A drawing in which no thickness was set gives 0 and still succeeds; only a missing header
    // fails.
    thickness = TaggedOr<double>(*header, kDefaultsTag, kWallThickness, 0.0);
    return true;
  });
  sdk.On<SetDefaultWallThickness>([](double thickness) {
    // The test runs first, so a refused thickness leaves the stored default alone.
    return WallData::ValidThickness(thickness) && WriteDefault(kWallThickness, thickness);
  });
  // A wall style must be 0 or an object of type 127, and a roof style 0 or one of type 102. A slab
  // style needs only a number that is not negative.
  sdk.On<SetDefaultWallStyle>([](int32_t s) { return IsStyleOf(s, 127) && WriteDefault(kWallStyle, s); });
  sdk.On<SetDefaultSlabStyle>([](int32_t s) { return s >= 0 && WriteDefault(kSlabStyle, s); });
  sdk.On<SetDefaultRoofStyle>([](int32_t s) { return IsStyleOf(s, 102) && WriteDefault(kRoofStyle, s); });

  // A record format's size: its fields, each with its name; it changes when
  // a field is added, removed or renamed.
  using SizeFn = SDKHandlers::Handler<GetObjectMemorySize>;
  const SizeFn* size = sdk.Get<GetObjectMemorySize>();
  SizeFn previousSize = size ? *size : SizeFn();
  sdk.On<GetObjectMemorySize>([previousSize](const void* handle, size_t& bytes) {
    // The handle arrives as an untyped pointer that may not be an object at all, so it is checked
    // against the document before ObjOf looks at its type.
    const Object* f = Doc().IsValid(static_cast<KDObjectHandle>(const_cast<void*>(handle)))
                          ? ObjOf(static_cast<KDObjectHandle>(const_cast<void*>(handle)), {kFormatNode})
                          : nullptr;
    if (!f) {
      // Other handles are left to the earlier handler; if there is none, bytes keeps the caller's
      // value.
      if (previousSize) previousSize(handle, bytes);
      return;
    }
    // Fields named "Width" and "Id" give 16 + (24 + 10) + (24 + 4) = 78. A format without field
    // data gives 16.
    bytes = 16;
    if (f->format)
      for (const FieldDef& field : f->format->fields) bytes += 24 + 2 * field.name.size();
  });

  // A dimension's properties are its variables.
  using GetFn = SDKHandlers::Handler<GetObjectProperty>;
  using SetFn = SDKHandlers::Handler<SetObjectProperty>;
  const GetFn* get = sdk.Get<GetObjectProperty>();
  const SetFn* set = sdk.Get<SetObjectProperty>();
  // The earlier handlers are copied before the new ones are installed, and the lambdas hold those
  // copies to pass on objects they do not handle.
  GetFn previousGet = get ? *get : GetFn();
  SetFn previousSet = set ? *set : SetFn();
  // A text's font (28), size (17) and style (19) are its object variables.
  sdk.On<GetObjectProperty>([previousGet](KDObjectHandle h, int16_t n, void* value) {
    if (IsTextProperty(h, n)) {
      auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::GetObjectVariable>();
      return value && fn && fn(h, n, value, true);
    }
    const Object* o = ObjOf(h, {kDimensionNode});
    if (!o) return previousGet && previousGet(h, n, value);
    auto it = o->variables.find(n);
    // A dimension answers for every property number itself: a variable that was never set gives
    // false and is not looked for in the earlier handler.
    if (!value || it == o->variables.end()) return false;
    values::Load(*static_cast<TaggedValueRecord*>(value), it->second);
    return true;
  });
  sdk.On<SetObjectProperty>([previousSet](KDObjectHandle h, int16_t n, const void* value) {
    if (IsTextProperty(h, n)) {
      auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::SetObjectVariable>();
      return value && fn && fn(h, n, value, true);
    }
    const Object* o = ObjOf(h, {kDimensionNode});
    if (!o) return previousSet && previousSet(h, n, value);
    // The record is converted into a local value first, so one that cannot be stored leaves the
    // dimension unchanged. A number not yet present becomes a new variable.
    Value stored;
    if (!value || !values::Store(*static_cast<const TaggedValueRecord*>(value), stored)) return false;
    Change(o).variables[n] = std::move(stored);
    return true;
  });
}

// SymbolProperties.cpp chains on the same two property operations. Its handlers take symbol
// definitions and these take texts and dimensions, so no object is claimed by both.
HostPart partTextLayoutAndDefaults("text layout and defaults", &InstallTextLayoutAndDefaults, 4);

// dimension <label> <x> <y> <x> <y>: a linear dimension between two points.
int CmdDimension(Session& s, const std::vector<std::string>& args) {
  double v[4];
  bool ok = args.size() == 5;
  // The label is argument 0, so number i is argument i + 1. The loop stops at the first one that
  // fails to parse, and no object is made until all four are read.
  for (int i = 0; ok && i < 4; ++i) ok = ParseNumber(args[size_t(i) + 1], v[i]);
  if (!ok) {
    s.Fail("usage: dimension <label> <x> <y> <x> <y>");
    return 1;
  }
  Object& d = s.host.Doc().NewObject(kDimensionNode);
  Vertex a, b;
  a.pt.x = v[0], a.pt.y = v[1], b.pt.x = v[2], b.pt.y = v[3];
  d.verts = {a, b};
  const ObjectId id = d.id;
  // The label is tied to the new object so that it can be found by name; using a label again
  // points it at the newest dimension.
  Extensions::Of(s.host).named[args[0]] = H(id);
  s.out << "dimension " << args[0] << " " << id << "\n";
  return 0;
}
SessionCommand dimensionCmd("dimension", "dimension <label> <x> <y> <x> <y>", &CmdDimension);

}  // namespace
}  // namespace ydhost
