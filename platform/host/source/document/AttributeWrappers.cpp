// The wide-interface operations on the attributes of objects and of the
// document's defaults, and on classes. Attributes the document's attribute
// record has no field for (the 8-bit attribute, the extra flag,
// fill mapping points) are kept in the object's tagged data; their defaults
// with the host.
#include <algorithm>
#include <cmath>

#include "document/Routines.h"
#include "text/HostText.h"
#include "document/WrapperHelpers.h"

namespace ydhost {
// Text.cpp: a text object's characters take its pen colour.
void ColourTextWithPen(Object* o, int16_t pen);
namespace {
using namespace routines;
using namespace wrappers;
using namespace YDFC::SDKOps;

// The values under this tag are keyed by the AttrKey numbers. Class values sit under kClassTag
// instead, so key 1 there and key 1 here never meet.
constexpr OSType kAttrTag = MakeOSType("ydAT");
// These numbers are the keys the values are stored under. Counting runs on from 1, so kExtraFlag
// is 3, kOpacity is 8 and kOpacityFlags is 9. An entry inserted in the middle would shift the
// later ones, and values already stored would be read as something else. Add new keys at the end.
enum AttrKey : int32_t {
  kPenPattern = 1,  // no longer written: the pen pattern is the line weight
  kByteAttr,
  kExtraFlag,
  kFillPointA,
  kFillPointB,
  kFillPointC,
  kAttrEx,
  kOpacity,
  kOpacityFlags
};

// Stored as one value under kAttrEx. QueryObjectAttrEx answers a and the two flags, while b and c
// are only kept.
struct AttrEx {
  int16_t a = 0, b = 0, c = 0;
  bool flag1 = false, flag2 = false;
};
// Both values are percentages, and 100 is the answer for an object that was never given an
// opacity.
struct Opacity {
  int16_t fill = 100, pen = 100;
};
struct OpacityFlags {
  bool first = false, second = false;
};
// Holds what has no field in the document's own defaults, so it belongs to the host and not to the
// document.
struct Defaults {
  uint8_t byteAttr = 100;  // the default opacity in percent
};
// The reference leads to the one shared instance of the current host, so a write through it is
// what the next read sees. It needs a current host, since the pointer is dereferenced at once.
Defaults& DefaultsOf() { return PartStateOf<Defaults>(*Host::Current(), "wrappers.defaults"); }

// Answers a copy with the class's values filled in where the object follows its class. Writing to
// the result changes nothing in the document; use Own for that.
Attributes Shown(const Object& o) { return Doc().EffectiveAttributes(o); }
// Goes through Change so that the document learns of the edit. The reference is to the object's
// own record, which can differ from what Shown answers while a by-class switch is on.
Attributes& Own(Object* o) { return Change(o).attrs; }
const Attributes& DocDefaults() { return Doc().State().defaults; }
Attributes& ChangeDefaults() { return Doc().ChangeState().defaults; }

// The wide interface's setters store the object's own values and leave its
// by-class switches: while a switch is on, the class's value shows.
void SetColorsOn(Attributes& a, const ColorRecord& colors) { a.colors = colors; }

// Markers: start and end visibility, the style of the start marker, its
// size in inches; the short size form is thousandths of an inch.
void ReadMarkers(const Attributes& a, bool& start, bool& end, int32_t& style, double& inches) {
  // The interface has one style and one size for both ends, so an end marker that was given a
  // different style through the numbered routines is not visible here. Writing back what was read
  // makes the end marker like the start marker.
  start = a.beginMarker.visible;
  end = a.endMarker.visible;
  style = a.beginMarker.style.style;
  inches = a.beginMarker.style.size;
}
void WriteMarkers(Attributes& a, bool start, bool end, int32_t style, double inches) {
  a.beginMarker.visible = start;
  a.endMarker.visible = end;
  // Both ends take the same style and size even when only one of them is visible. The other parts
  // of the marker style, and the by-class switch, stay as they are.
  a.beginMarker.style.style = a.endMarker.style.style = int16_t(style);
  a.beginMarker.style.size = a.endMarker.style.size = inches;
}

// The type stored is the one deduced from value, and the reader has to name the same type for the
// same key. That is why the opacity is always written as a whole Opacity and never as a single
// number. A handle that names no object writes nothing.
template <class T>
void SetTagged(KDObjectHandle h, int32_t key, const T& value) {
  if (Object* o = Obj(h)) WriteTagged(Doc(), o->id, kAttrTag, key, value);
}
// The fallback covers both a handle without an object and an object without a stored value.
// Callers that must tell the two apart test Obj(h) themselves first.
template <class T>
T Tagged(KDObjectHandle h, int32_t key, T fallback) {
  Object* o = Obj(h);
  return o ? TaggedOr(*o, kAttrTag, key, fallback) : fallback;
}

// Each handler is a lambda without captures that looks up the document when it is called, so the
// handlers hold no state of their own. Getters of drawn attributes go through Shown, setters
// through Own, and the rest through the tagged data.
void InstallAttributes(SDKHandlers& sdk) {
  sdk.On<GetObjectColors>([](KDObjectHandle h, ColorRecord& out) {
    if (Object* o = Obj(h)) out = Shown(*o).colors;
  });
  sdk.On<SetObjectColors>([](KDObjectHandle h, const ColorRecord& c) {
    if (Object* o = Obj(h)) {
      // This has to be worked out before the store below, which would make the two colours equal.
      // It compares with the shown colour, so the class's pen colour counts while the object
      // follows its class.
      const bool penChanged = Shown(*o).colors.penFore != c.penFore;
      SetColorsOn(Own(o), c);
      // Runs only on a real change, so setting the same pen colour again does not recolour the
      // characters of a text.
      if (penChanged) ColourTextWithPen(o, int16_t(c.penFore));
    }
  });
  sdk.On<GetDefaultColors>([](ColorRecord& out) { out = DocDefaults().colors; });
  sdk.On<SetDefaultColors>([](const ColorRecord& c) { SetColorsOn(ChangeDefaults(), c); });
  sdk.On<GetFillPattern>([](KDObjectHandle h) -> int32_t {
    Object* o = Obj(h);
    // A handle without an object answers 0, which a caller cannot tell from a real pattern 0.
    return o ? Shown(*o).fillPattern : 0;
  });
  sdk.On<SetFillPattern>([](KDObjectHandle h, int32_t p) {
    if (Object* o = Obj(h)) Own(o).fillPattern = p;
  });
  sdk.On<GetDefaultFillPattern>([]() -> int32_t { return DocDefaults().fillPattern; });
  sdk.On<SetDefaultFillPattern>([](int32_t p) { ChangeDefaults().fillPattern = p; });
  sdk.On<GetLineStyle>([](KDObjectHandle h) -> int32_t {
    Object* o = Obj(h);
    return o ? Shown(*o).lineType : 0;
  });
  sdk.On<SetLineStyle>([](KDObjectHandle h, int32_t style) {
    // The interface passes 32 bits but the record keeps 16, so only values in the int16_t range
    // come back unchanged.
    if (Object* o = Obj(h)) Own(o).lineType = int16_t(style);
  });
  sdk.On<GetDefaultLineStyle>([]() -> int32_t { return DocDefaults().lineType; });
  sdk.On<SetDefaultLineStyle>([](int32_t style) { ChangeDefaults().lineType = int16_t(style); });
  // The pen pattern of the wide interface is the line weight (thousandths
  // of an inch) that the attribute record keeps.
  sdk.On<GetPenPattern>([](KDObjectHandle h) -> int16_t {
    Object* o = Obj(h);
    // A value of 10 is a line of 0.010 inch. It is the same field that the line weight routines
    // read and write, so a change made through either shows in both.
    return o ? Shown(*o).lineWeight : 0;
  });
  sdk.On<SetPenPattern>([](KDObjectHandle h, int16_t p) {
    if (Object* o = Obj(h)) Own(o).lineWeight = p;
  });
  sdk.On<GetDefaultPenPattern>([]() -> int16_t { return DocDefaults().lineWeight; });
  sdk.On<SetDefaultPenPattern>([](int16_t p) { ChangeDefaults().lineWeight = p; });
  // The 8-bit attribute is the object's opacity in percent: it reads the
  // fill opacity (fully opaque until one is set, so that copying the
  // attributes of an object never given one leaves the target opaque) and
  // sets the fill and the pen opacity alike.
  sdk.On<GetObjectByteAttr>([](KDObjectHandle h) -> uint8_t {
    // Without an object the host's default is answered, which starts at 100 and is changed by
    // SetDefaultByteAttr.
    if (!Obj(h)) return DefaultsOf().byteAttr;
    const int16_t fill = Tagged<Opacity>(h, kOpacity, Opacity{}).fill;
    // The opacity is stored in 16 bits and can be set to anything by SetObjectOpacity, so it is
    // limited before the cast: 300 answers 255 and -5 answers 0, where a bare cast would wrap.
    return uint8_t(std::clamp<int16_t>(fill, 0, 255));
  });
  sdk.On<SetObjectByteAttr>([](KDObjectHandle h, uint8_t v) {
    if (!Obj(h)) return;
    // Replaces the whole pair. After a call with 40, GetObjectOpacity answers 40 for both, even if
    // fill and pen differed before.
    SetTagged(h, kOpacity, Opacity{int16_t(v), int16_t(v)});
  });
  sdk.On<GetDefaultByteAttr>([]() { return DefaultsOf().byteAttr; });
  sdk.On<SetDefaultByteAttr>([](uint8_t v) { DefaultsOf().byteAttr = v; });

  // The size pointer must lead to an int16_t and may be null when the size is not wanted. Without
  // an object none of the outputs is touched.
  sdk.On<GetObjectMarkers>([](KDObjectHandle h, bool& start, bool& end, int32_t& style, void* size) {
    Object* o = Obj(h);
    if (!o) return;
    double inches = 0;
    ReadMarkers(Shown(*o), start, end, style, inches);
    // Rounds to the nearest thousandth: 0.125 inch answers 125, and 0.0625 inch answers 63.
    // Writing 63 back stores 0.063, so the short form can lose a little; the Ex operations carry
    // the inches unrounded.
    if (size) *static_cast<int16_t*>(size) = int16_t(std::lround(inches * 1000));
  });
  sdk.On<GetDefaultMarkers>([](bool& start, bool& end, int32_t& style, void* size) {
    double inches = 0;
    ReadMarkers(DocDefaults(), start, end, style, inches);
    if (size) *static_cast<int16_t*>(size) = int16_t(std::lround(inches * 1000));
  });
  sdk.On<GetObjectMarkersEx>([](KDObjectHandle h, bool& start, bool& end, int32_t& style, double& inches) {
    if (Object* o = Obj(h)) ReadMarkers(Shown(*o), start, end, style, inches);
  });
  sdk.On<GetDefaultMarkersEx>([](bool& start, bool& end, int32_t& style, double& inches) {
    ReadMarkers(DocDefaults(), start, end, style, inches);
  });
  sdk.On<SetObjectMarkers>([](KDObjectHandle h, bool start, bool end, int32_t style, int16_t size) {
    // Dividing by 1000.0 keeps the fraction, so 125 becomes 0.125 inch; an integer division would
    // give 0.
    if (Object* o = Obj(h)) WriteMarkers(Own(o), start, end, style, size / 1000.0);
  });
  sdk.On<SetDefaultMarkers>([](bool start, bool end, int32_t style, int16_t size) {
    WriteMarkers(ChangeDefaults(), start, end, style, size / 1000.0);
  });
  sdk.On<SetObjectMarkersEx>([](KDObjectHandle h, bool start, bool end, int32_t style, double inches) {
    if (Object* o = Obj(h)) WriteMarkers(Own(o), start, end, style, inches);
  });
  sdk.On<SetDefaultMarkersEx>([](bool start, bool end, int32_t style, double inches) {
    WriteMarkers(ChangeDefaults(), start, end, style, inches);
  });

  // Following the class.
#define YD_BY_CLASS_OPS(Name, Bit)                                                                    \
  sdk.On<Is##Name##ByClass>([](KDObjectHandle h) {                                                    \
    Object* o = Obj(h);                                                                               \
    return o && (o->attrs.byClass & (Bit));                                                           \
  });                                                                                                 \
  sdk.On<Set##Name##ByClass>([](KDObjectHandle h) {                                                   \
    if (Object* o = Obj(h)) Own(o).byClass |= (Bit);                                                  \
  });                                                                                                 \
  sdk.On<IsDefault##Name##ByClass>([]() { return (DocDefaults().byClass & (Bit)) != 0; });           \
  sdk.On<SetDefault##Name##ByClass>([]() { ChangeDefaults().byClass |= (Bit); });
  // Each use installs four handlers: ask and switch on, for an object and for the defaults. The
  // questions read the stored switch and not the shown attributes. The setters only switch on;
  // switching off is left to the numbered routines that set a value. PenPattern uses the line
  // weight's bit because the two are one attribute.
  YD_BY_CLASS_OPS(FillColor, kFillColorsByClass)
  YD_BY_CLASS_OPS(PenColor, kPenColorsByClass)
  YD_BY_CLASS_OPS(FillPattern, kFillPatternByClass)
  YD_BY_CLASS_OPS(PenPattern, kLineWeightByClass)
  YD_BY_CLASS_OPS(LineStyle, kLineTypeByClass)
  YD_BY_CLASS_OPS(Markers, kArrowHeadsByClass)
#undef YD_BY_CLASS_OPS

  // Object-only attributes.
  sdk.On<GetObjectExtraFlag>([](KDObjectHandle h) { return Tagged<bool>(h, kExtraFlag, false); });
  // The setter takes no value, so the flag can only go from false to true through it.
  sdk.On<SetObjectExtraFlag>([](KDObjectHandle h) { SetTagged(h, kExtraFlag, true); });
  // The caller's own point is the fallback, so an object without a stored point leaves out as it
  // came in. Callers should fill it with a sensible value before asking.
  sdk.On<GetObjectFillPointA>([](KDObjectHandle h, WorldPt& out) { out = Tagged<WorldPt>(h, kFillPointA, out); });
  sdk.On<GetObjectFillPointB>([](KDObjectHandle h, WorldPt& out) { out = Tagged<WorldPt>(h, kFillPointB, out); });
  sdk.On<GetObjectFillPointC>([](KDObjectHandle h, WorldPt& out) { out = Tagged<WorldPt>(h, kFillPointC, out); });
  sdk.On<SetObjectFillPointA>([](KDObjectHandle h, const WorldPt& p) { SetTagged(h, kFillPointA, p); });
  sdk.On<SetObjectFillPointB>([](KDObjectHandle h, const WorldPt& p) { SetTagged(h, kFillPointB, p); });
  sdk.On<SetObjectFillPointC>([](KDObjectHandle h, const WorldPt& p) { SetTagged(h, kFillPointC, p); });
  sdk.On<GetObjectFillPoints>([](KDObjectHandle h, WorldPt& a, WorldPt& b, WorldPt& c) {
    // The three points are looked up one by one, so an object with only the first one placed
    // changes a and leaves b and c alone.
    a = Tagged<WorldPt>(h, kFillPointA, a);
    b = Tagged<WorldPt>(h, kFillPointB, b);
    c = Tagged<WorldPt>(h, kFillPointC, c);
  });
  // A fill has a mapping of its own once its origin was placed.
  sdk.On<HasFillMapping>([](KDObjectHandle h, int16_t) {
    // A marker value far outside any drawing stands for "not stored". It comes back from Tagged
    // exactly as passed in, which is why the plain comparison below is enough. Both coordinates
    // must match, and a missing object also answers false.
    const WorldPt none{1e100, 1e100};
    const WorldPt origin = Tagged<WorldPt>(h, kFillPointA, none);
    return !(origin.x == none.x && origin.y == none.y);
  });
  // Origin, U and V are the same stored values as the fill points A, B and C. A point set through
  // one set of operations is read by the other, and SetObjectFillPointA alone makes HasFillMapping
  // true.
  sdk.On<GetFillMappingOrigin>([](KDObjectHandle h, WorldPt& out) { out = Tagged<WorldPt>(h, kFillPointA, out); });
  sdk.On<GetFillMappingU>([](KDObjectHandle h, WorldPt& out) { out = Tagged<WorldPt>(h, kFillPointB, out); });
  sdk.On<GetFillMappingV>([](KDObjectHandle h, WorldPt& out) { out = Tagged<WorldPt>(h, kFillPointC, out); });
  sdk.On<SetFillMappingOrigin>([](KDObjectHandle h, const WorldPt& p) { SetTagged(h, kFillPointA, p); });
  sdk.On<SetFillMappingU>([](KDObjectHandle h, const WorldPt& p) { SetTagged(h, kFillPointB, p); });
  sdk.On<SetFillMappingV>([](KDObjectHandle h, const WorldPt& p) { SetTagged(h, kFillPointC, p); });
  sdk.On<IsValidObject>([](KDObjectHandle h) { return h != nullptr && Doc().IsValid(h); });
  sdk.On<QueryObjectAttrEx>([](KDObjectHandle h, int16_t& result, int32_t, void*, bool& f1, bool& f2) {
    // Without an object or a stored value the answers are 0 and false, so the outputs are always
    // written.
    AttrEx ex = Tagged<AttrEx>(h, kAttrEx, AttrEx{});
    result = ex.a, f1 = ex.flag1, f2 = ex.flag2;
  });
  sdk.On<SetObjectAttrEx>([](KDObjectHandle h, int16_t a, int16_t b, int16_t c, bool f1, bool f2) {
    SetTagged(h, kAttrEx, AttrEx{a, b, c, f1, f2});
  });
  sdk.On<GetObjectOpacity>([](KDObjectHandle h, int16_t& fill, int16_t& pen) {
    // A missing object leaves the outputs alone, while an object without a stored opacity answers
    // 100 and 100. Tagged alone would answer 100 in both cases.
    if (!Obj(h)) return;
    Opacity o = Tagged<Opacity>(h, kOpacity, Opacity{});
    fill = o.fill, pen = o.pen;
  });
  sdk.On<SetObjectOpacity>([](KDObjectHandle h, int16_t fill, int16_t pen) { SetTagged(h, kOpacity, Opacity{fill, pen}); });
  sdk.On<GetOpacityFlags>([](KDObjectHandle h, bool& first, bool& second) {
    if (!Obj(h)) return;
    OpacityFlags f = Tagged<OpacityFlags>(h, kOpacityFlags, OpacityFlags{});
    first = f.first, second = f.second;
  });
  sdk.On<SetOpacityFlags>([](KDObjectHandle h, bool first, bool second) {
    // Both flags are written together, so a caller that wants to change one has to read the other
    // first.
    SetTagged(h, kOpacityFlags, OpacityFlags{first, second});
  });
}

// Classes: a class index is the position of its definition (type 94) in
// the document's class list.
constexpr OSType kClassTag = MakeOSType("ydCL");
// Key of a value stored under kClassTag on the class definition; it is written and read as
// int32_t.
enum ClassKey : int32_t { kClassPenPattern = 1 };
// The text under this key is kept as raw UTF-16 bytes that GetClassText and SetClassText handle
// themselves, without WriteTagged.
constexpr int32_t kClassTextKey = 2;

void InstallClasses(SDKHandlers& sdk) {
  // A name that names no class puts the object into the class the user
  // works in.
  sdk.On<GetDefaultClassIndex>([]() -> int32_t { return Doc().State().activeClass; });
  // A class without a stored pattern answers 2, and an index without a class answers 0. The value
  // is kept apart from the class's line weight, so SetClassLineWeight does not move it.
  sdk.On<GetClassPenPattern>([](int32_t index) -> int32_t {
    Object* cls = Doc().ClassAt(index);
    return cls ? TaggedOr<int32_t>(*cls, kClassTag, kClassPenPattern, 2) : 0;
  });
  sdk.On<SetClassPenPattern>([](int32_t index, int32_t pattern) {
    if (Object* cls = Doc().ClassAt(index)) WriteTagged(Doc(), cls->id, kClassTag, kClassPenPattern, pattern);
  });
  sdk.On<GetClassText>([](TXString& out, KDObjectHandle definition) {
    // The class is named by the handle of its definition here, not by its index, and an object of
    // another type is ignored.
    Object* cls = ObjOf(definition, {kClassDefNode});
    if (!cls) return;
    auto t = cls->tagged.find(kClassTag);
    // Looks up with find and not with [], so that asking never adds an empty entry to the class.
    // At each miss out stays as it was.
    if (t == cls->tagged.end()) return;
    auto e = t->second.items.find(kClassTextKey);
    if (e == t->second.items.end()) return;
    const auto& stored = e->second.bytes;
    // Two bytes make one character unit, so 4 stored bytes answer a text of 2 units.
    SetText(out, std::u16string(reinterpret_cast<const char16_t*>(stored.data()), stored.size() / 2));
  });
  sdk.On<SetClassText>([](KDObjectHandle definition, const TXString& text) {
    Object* cls = ObjOf(definition, {kClassDefNode});
    if (!cls) return;
    std::u16string units = Text(text);
    // The [] lookups create the tag and the entry on the first write. An empty text leaves an
    // entry with no bytes, which reads back as an empty text, whereas a class never given one
    // leaves the caller's text alone.
    auto& bytes = Doc().Change(cls->id).tagged[kClassTag].items[kClassTextKey].bytes;
    bytes.assign(reinterpret_cast<const uint8_t*>(units.data()),
                 reinterpret_cast<const uint8_t*>(units.data()) + 2 * units.size());
  });
  // Requests the host answers nothing for.
  sdk.On<ClassQueryA>([](int32_t, int64_t, int64_t) -> int64_t { return 0; });
  sdk.On<ClassQueryB>([](int64_t, int64_t, int64_t) -> int64_t { return 0; });
  // Answers the number of class definitions visited.
  sdk.On<ForEachClass>([](uint8_t, void (*fn)(KDObjectHandle, void*), void* env, int64_t) -> int64_t {
    if (!fn) return 0;
    // Works on a copy of the list because the callback may add or delete classes, which would
    // upset a walk over the document's own list. Classes added during the walk are not visited.
    std::vector<ObjectId> classes = Doc().State().classes;
    int64_t n = 0;
    for (ObjectId id : classes)
      if (Doc().Find(id)) {
        // The definition was looked up just before the call, so one deleted by an earlier callback
        // is skipped and not counted.
        fn(H(id), env);
        ++n;
      }
    return n;
  });
}

// Boolean properties of an object: 10 tells whether it carries line-end
// markers.
bool GetObjectFlag(KDObjectHandle h, int32_t which, void* out) {
  Object* o = Obj(h);
  // False means the question was not answered and out is untouched. The property itself goes to
  // out, so an object without markers gives true with false in out.
  if (!o || !out || which != 10) return false;
  Attributes a = Shown(*o);
  *static_cast<bool*>(out) = a.beginMarker.visible || a.endMarker.visible;
  return true;
}

// GetObjectFlag answers a numbered routine, while the other two installers fill the table of the
// wide interface.
void InstallAttributeWrappers(Host& host) {
  YD_ROUTINE_SET(host, Routine898, GetObjectFlag);
  InstallAttributes(host.SDK());
  InstallClasses(host.SDK());
}

HostPart partAttributeWrappers("wrappers: attributes and classes", &InstallAttributeWrappers);

}  // namespace
}  // namespace ydhost
