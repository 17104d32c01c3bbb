// Host routines on attributes: of objects, of classes and the document's
// defaults for new objects, and the numbered preferences.
//
// An attribute set explicitly on an object stops following the class; the
// by-class setters switch it back. Getters answer what the object shows.
#include <cmath>
#include <cstring>

#include "document/Routines.h"

namespace ydhost {
// Text.cpp: a text object's characters take its pen colour.
void ColourTextWithPen(Object* o, int16_t pen);
namespace {
using namespace routines;

// Finds the data of a class by its index. Reading looks at the object as it stands and may answer
// null when the class has no data. Changing goes through Doc().Change first, so the document
// learns of the edit, and then always has data to point to. Null on that path therefore means only
// that the index names no class.
ClassData* ClassOf(int32_t index, bool change) {
  Object* cls = Doc().ClassAt(index);
  if (!cls) return nullptr;
  if (!change) return cls->classData.get();
  return &Own(Doc().Change(cls->id).classData);
}
// The result is const so that a getter cannot write past Doc().Change by mistake.
const ClassData* ReadClass(int32_t index) { return ClassOf(index, false); }

// Classes.
void GetClassColors(int32_t index, ColorRecord* colors) {
  // An index without a class leaves the caller's record untouched, and nothing reports it.
  if (auto* c = ReadClass(index)) Put(colors, c->attrs.colors);
}
void SetClassColors(int32_t index, ColorRecord colors) {
  // Only the class's record is written. Objects that follow the class for their colours pick the
  // new ones up when their effective attributes are next asked for.
  if (auto* c = ClassOf(index, true)) c->attrs.colors = colors;
}
int32_t GetClassFillPattern(int32_t index) {
  auto* c = ReadClass(index);
  // 0 stands for "no class" as well as for a real pattern 0.
  return c ? c->attrs.fillPattern : 0;
}
void SetClassFillPattern(int32_t index, int32_t pattern) {
  if (auto* c = ClassOf(index, true)) c->attrs.fillPattern = pattern;
}
int16_t GetClassLineWeight(int32_t index) {
  auto* c = ReadClass(index);
  return c ? c->attrs.lineWeight : 0;
}
void SetClassLineWeight(int32_t index, int16_t weight) {
  if (auto* c = ClassOf(index, true)) c->attrs.lineWeight = weight;
}
bool GetClassUseAttributes(int32_t index) {
  auto* c = ReadClass(index);
  // A missing class answers false, just like a class that does not use its attributes.
  return c && c->useAttributes;
}
void SetClassUseAttributes(int32_t index, bool use) {
  if (auto* c = ClassOf(index, true)) c->useAttributes = use;
}
// The class's three arrowhead values (style, size, third value); the two
// shown flags are the class's own and stay as they are.
void GetClassValues404(int32_t index, int16_t* v1, int16_t* v2, int16_t* v3) {
  // The two shown flags are not among the outputs. Without a class none of the three values is
  // written.
  if (auto* c = ReadClass(index)) {
    Put(v1, c->attrs.arrows.style);
    Put(v2, c->attrs.arrows.size);
    Put(v3, c->attrs.arrows.value3);
  }
}
void SetClassValues404(int32_t index, int16_t v1, int16_t v2, int16_t v3) {
  // The fields are set one at a time because assigning a whole ArrowHeads would reset the two
  // flags. The commas make it one statement, so all three depend on the if.
  if (auto* c = ClassOf(index, true)) c->attrs.arrows.style = v1, c->attrs.arrows.size = v2, c->attrs.arrows.value3 = v3;
}
// The visibility value and the shown flag are one setting seen two ways: a
// class hidden by value is not drawn, and one hidden by flag reads -1.
int16_t GetClassValue963(int32_t index) {
  auto* c = ReadClass(index);
  // 999 is the answer for an index without a class, which keeps it apart from -1 for a hidden one.
  if (!c) return 999;
  // The flag is asked before the value, so a hidden class answers -1 whatever value is stored.
  if (!c->visible) return -1;
  // Reached only for a visible class, where a stored -1 would contradict the flag and is answered
  // as 0. This happens when a class was hidden by value and later shown by its flag alone.
  return c->value963 == -1 ? int16_t(0) : c->value963;
}
void SetClassValue963(int32_t index, int16_t value) {
  // Keeps value and flag in step: 5 stores 5 and shows the class, and -1 stores -1 and hides it.
  // Hiding overwrites the earlier value, so it cannot be brought back from here.
  if (auto* c = ClassOf(index, true)) c->value963 = value, c->visible = value != -1;
}
int32_t GetClassValue402(int32_t index) {
  auto* c = ReadClass(index);
  return c ? c->value402 : 0;
}
void SetClassValue402(int32_t index, int32_t value) {
  if (auto* c = ClassOf(index, true)) c->value402 = value;
}
// Serves both routine 419 and the SetClassFlag operation, so both write the same field.
void SetClassFlag419(int32_t index, bool value) {
  if (auto* c = ClassOf(index, true)) c->flag419 = value;
}
// False means that there is no such class, and marker is then untouched. Only the style is
// answered, not whether the marker is visible.
bool GetClassBeginningMarker(int32_t index, SMarkerStyle* marker) {
  auto* c = ReadClass(index);
  if (!c) return false;
  Put(marker, c->attrs.beginMarker.style);
  return true;
}
bool GetClassEndMarker(int32_t index, SMarkerStyle* marker) {
  auto* c = ReadClass(index);
  if (!c) return false;
  Put(marker, c->attrs.endMarker.style);
  return true;
}
bool SetClassBeginningMarker(int32_t index, SMarkerStyle marker) {
  auto* c = ClassOf(index, true);
  if (!c) return false;
  // Replaces the style alone, so the marker stays visible or hidden as it was.
  c->attrs.beginMarker.style = marker;
  return true;
}
bool SetClassEndMarker(int32_t index, SMarkerStyle marker) {
  auto* c = ClassOf(index, true);
  if (!c) return false;
  c->attrs.endMarker.style = marker;
  return true;
}
int32_t GetActiveClass() { return Doc().State().activeClass; }
void SetActiveClass(int32_t index) {
  // An index without a class is ignored before ChangeState is called, so a bad request neither
  // moves the active class nor counts as a change.
  if (Doc().ClassAt(index)) Doc().ChangeState().activeClass = index;
}

// Document defaults.
const Attributes& Defaults() { return Doc().State().defaults; }
// Meant for writing only; reading through Defaults avoids telling the document of a change that
// did not happen.
Attributes& ChangeDefaults() { return Doc().ChangeState().defaults; }
void GetDefaultColors(ColorRecord* colors) { Put(colors, Defaults().colors); }
void SetDefaultColors(ColorRecord colors) {
  Attributes& d = ChangeDefaults();
  d.colors = colors;
  // One colour record carries fill and pen colours, so both switches go off together. The mask
  // clears just these bits and keeps the others; the cast is there because ~ works on int. The
  // wide interface's setter of the same name leaves the switches on.
  d.byClass &= uint8_t(~(kFillColorsByClass | kPenColorsByClass));
}
int32_t GetDefaultFillPattern() { return Defaults().fillPattern; }
void SetDefaultFillPattern(int32_t pattern) {
  Attributes& d = ChangeDefaults();
  d.fillPattern = pattern;
  // Without this the new pattern would be stored while the defaults still said to follow the
  // class.
  d.byClass &= uint8_t(~kFillPatternByClass);
}
int16_t GetDefaultLineWeight() { return Defaults().lineWeight; }
void SetDefaultLineWeight(int16_t weight) {
  Attributes& d = ChangeDefaults();
  d.lineWeight = weight;
  d.byClass &= uint8_t(~kLineWeightByClass);
}
// The bit is a template argument so that each instance is a plain function with the routine's own
// signature, ready for the table in InstallAttributes.
template <uint8_t Bit>
bool GetDefaultByClass() {
  return (Defaults().byClass & Bit) != 0;
}
// Only switches on. The default keeps its own value underneath, and setting a value for colours,
// fill pattern, line weight or markers switches the bit off again.
template <uint8_t Bit>
void SetDefaultByClass() {
  ChangeDefaults().byClass |= Bit;
}
// Shared by the begin and the end marker. The defaults always exist, so there is no failure to
// report.
bool GetDefaultMarker(const MarkerSetting& m, SMarkerStyle* marker, bool* visible) {
  Put(marker, m.style);
  Put(visible, m.visible);
  return true;
}
bool GetDefaultBeginningMarker(SMarkerStyle* m, bool* v) { return GetDefaultMarker(Defaults().beginMarker, m, v); }
bool GetDefaultEndMarker(SMarkerStyle* m, bool* v) { return GetDefaultMarker(Defaults().endMarker, m, v); }
bool SetDefaultBeginningMarker(SMarkerStyle marker, bool visible) {
  Attributes& d = ChangeDefaults();
  d.beginMarker = MarkerSetting{marker, visible};
  // Both ends and the arrowheads share this one bit. Setting the begin marker therefore also stops
  // the end marker from following the class, and its own stored setting counts from then on.
  d.byClass &= uint8_t(~kArrowHeadsByClass);
  return true;
}
bool SetDefaultEndMarker(SMarkerStyle marker, bool visible) {
  Attributes& d = ChangeDefaults();
  d.endMarker = MarkerSetting{marker, visible};
  d.byClass &= uint8_t(~kArrowHeadsByClass);
  return true;
}

// Objects.
bool GetColors(KDObjectHandle obj, ColorRecord* colors) {
  Object* o = Obj(obj);
  if (!o) return false;
  // Answers the colours as shown, so they may be the class's and differ from what the object
  // itself stores.
  Put(colors, Doc().EffectiveAttributes(*o).colors);
  return true;
}
void SetColors(KDObjectHandle obj, ColorRecord colors) {
  if (Object* o = Obj(obj)) {
    // Asked before the record is touched, since afterwards the old colour is gone. If the class
    // shows pen colour 3 and 3 is now set on the object, nothing changes to the eye and the
    // characters are left alone; setting 5 recolours them.
    const bool penChanged = Doc().EffectiveAttributes(*o).colors.penFore != colors.penFore;
    Attributes& a = Change(o).attrs;
    a.colors = colors;
    // The colours now belong to the object. With the switches left on, the class's colours would
    // go on covering the ones just stored.
    a.byClass &= uint8_t(~(kFillColorsByClass | kPenColorsByClass));
    // Comes last, when the object already holds its new pen colour.
    if (penChanged) ColourTextWithPen(o, int16_t(colors.penFore));
  }
}
int32_t GetFillPattern(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o ? Doc().EffectiveAttributes(*o).fillPattern : 0;
}
void SetFillPattern(KDObjectHandle obj, int32_t pattern) {
  if (Object* o = Obj(obj)) {
    Attributes& a = Change(o).attrs;
    a.fillPattern = pattern;
    // Clears the fill pattern's bit alone, so colours, line weight and markers may go on following
    // the class.
    a.byClass &= uint8_t(~kFillPatternByClass);
  }
}
int16_t GetLineWeight(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o ? Doc().EffectiveAttributes(*o).lineWeight : 0;
}
void SetLineWeight(KDObjectHandle obj, int16_t weight) {
  if (Object* o = Obj(obj)) {
    Attributes& a = Change(o).attrs;
    a.lineWeight = weight;
    a.byClass &= uint8_t(~kLineWeightByClass);
  }
}
// Reads the switch on the object itself. The effective attributes are made for their values and
// are not asked here. A missing object answers false.
template <uint8_t Bit>
bool GetByClass(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o && (o->attrs.byClass & Bit);
}
// The object's own value stays stored beneath the switch, so the class's value covers it but does
// not overwrite it.
template <uint8_t Bit>
void SetByClass(KDObjectHandle obj) {
  if (Object* o = Obj(obj)) Change(o).attrs.byClass |= Bit;
}
// Arrowheads of an object, or the document default for a null object.
void GetArrowHeads(KDObjectHandle obj, int16_t* style, int16_t* size, int16_t* value3, bool* flag1, bool* flag2) {
  Object* o = Obj(obj);
  // A null handle asks for the defaults, but a handle that is set and names no object must not
  // fall through to them, so it ends here with the outputs untouched.
  if (obj && !o) return;
  ArrowHeads a = o ? Doc().EffectiveAttributes(*o).arrows : Defaults().arrows;
  Put(style, a.style);
  Put(size, a.size);
  Put(value3, a.value3);
  Put(flag1, a.flag1);
  Put(flag2, a.flag2);
}
void SetArrowHeads(KDObjectHandle obj, int16_t style, int16_t size, int16_t value3, bool flag1, bool flag2) {
  Object* o = Obj(obj);
  if (obj && !o) return;
  // The same choice as in GetArrowHeads: a null handle edits the defaults for new objects. Each
  // branch goes through its own change call, so only the one that is edited is reported as
  // changed.
  Attributes& a = o ? Change(o).attrs : ChangeDefaults();
  a.arrows = ArrowHeads{style, size, value3, flag1, flag2};
  // The bit is shared with the begin and end markers, so setting arrowheads also stops those from
  // following the class.
  a.byClass &= uint8_t(~kArrowHeadsByClass);
}
bool GetObjMarker(KDObjectHandle obj, bool begin, SMarkerStyle* marker, bool* visible) {
  Object* o = Obj(obj);
  if (!o) return false;
  // The copy has to live as long as the reference m below, which points into it. Taking the
  // reference straight from the call's result would leave it dangling.
  Attributes a = Doc().EffectiveAttributes(*o);
  const MarkerSetting& m = begin ? a.beginMarker : a.endMarker;
  Put(marker, m.style);
  Put(visible, m.visible);
  return true;
}
bool GetObjBeginningMarker(KDObjectHandle o, SMarkerStyle* m, bool* v) { return GetObjMarker(o, true, m, v); }
bool GetObjEndMarker(KDObjectHandle o, SMarkerStyle* m, bool* v) { return GetObjMarker(o, false, m, v); }
// Sets style and visibility of one end together. The other end keeps its stored setting, but as
// the by-class bit covers both, it too shows its own from now on.
bool SetObjMarker(KDObjectHandle obj, bool begin, SMarkerStyle marker, bool visible) {
  Object* o = Obj(obj);
  if (!o) return false;
  Attributes& a = Change(o).attrs;
  (begin ? a.beginMarker : a.endMarker) = MarkerSetting{marker, visible};
  a.byClass &= uint8_t(~kArrowHeadsByClass);
  return true;
}
bool SetObjBeginningMarker(KDObjectHandle o, SMarkerStyle m, bool v) { return SetObjMarker(o, true, m, v); }
bool SetObjEndMarker(KDObjectHandle o, SMarkerStyle m, bool v) { return SetObjMarker(o, false, m, v); }

// Edge visibility: the edge that starts at a vertex, counted from 0 (the
// polygon wrapper passes its own positions unchanged).
void GetPolyVertexVisible(KDObjectHandle poly, int16_t index, bool* visible) {
  Object* o = ObjOf(poly, {kPolygonNode, kPolylineNode});
  // With 4 vertices the positions 0 to 3 are accepted. Anything else, or an object that is neither
  // polygon nor polyline, leaves visible as the caller set it.
  if (o && index >= 0 && size_t(index) < o->verts.size()) Put(visible, o->verts[size_t(index)].visible);
}
void SetPolyVertexVisible(KDObjectHandle poly, int16_t index, bool visible) {
  Object* o = ObjOf(poly, {kPolygonNode, kPolylineNode});
  // The position is checked on the unchanged object, and Change is called only for a valid one, so
  // a refused call leaves no trace in the document.
  if (o && index >= 0 && size_t(index) < o->verts.size()) Change(o).verts[size_t(index)].visible = visible;
}

// A line weight in mils as whole hundredths of a millimetre and as whole
// sixteenths of a point (72 points to the inch, 1000 mils to the inch).
int16_t LineWeightToHundredthsMM(int16_t mils) { return int16_t(std::lround(mils * 2.54)); }
// One mil is 0.072 point. For 10 mils this gives 11.52 and so 12 sixteenths, while the millimetre
// form above gives 25.4 and so 25 hundredths. Both round to the nearest whole, so converting back
// need not give the same weight.
int16_t LineWeightToSixteenthsPoint(int16_t mils) { return int16_t(std::lround(mils * 0.072 * 16)); }

// Preferences: each number has its own kind, written raw into the caller's
// area; an unknown number is refused.
bool GetPreference(int16_t number, void* value, bool) {
  const auto& prefs = Doc().State().preferences;
  auto it = prefs.find(number);
  // An unknown number and a null pointer are refused alike, and both are noted with the host under
  // the preference's number.
  if (it == prefs.end() || !value) {
    Host::Current()->Unimplemented("preference " + std::to_string(number));
    return false;
  }
  // The number of bytes is that of the stored value, so the caller's area must be at least as
  // large as the preference's kind. Nothing here can check that.
  std::memcpy(value, it->second.data(), it->second.size());
  return true;
}
bool SetPreference(int16_t number, const void* value, bool) {
  const auto& prefs = Doc().State().preferences;
  auto it = prefs.find(number);
  // Only a preference that already exists can be set, because the stored value is what tells its
  // size.
  if (it == prefs.end() || !value) {
    Host::Current()->Unimplemented("preference " + std::to_string(number));
    return false;
  }
  // Takes the size of the present value, so a preference never changes its length. The caller must
  // supply that many bytes: a 2-byte preference reads 2 bytes from value.
  std::vector<uint8_t> bytes(it->second.size());
  std::memcpy(bytes.data(), value, bytes.size());
  // The bytes are complete before the state is opened for change, and the iterator found above is
  // not used after it.
  Doc().ChangeState().preferences[number] = bytes;
  return true;
}

// Ties each routine to its function; the first name is the routine's, the second the function's.
// Where a routine has only a number, the function name shows what is read or written. A function
// left out here is not reachable as a numbered routine.
void InstallAttributes(Host& host) {
  YD_ROUTINE_SET(host, GetClassColors, GetClassColors);
  YD_ROUTINE_SET(host, SetClassColors, SetClassColors);
  YD_ROUTINE_SET(host, GetClassFillPattern, GetClassFillPattern);
  YD_ROUTINE_SET(host, SetClassFillPattern, SetClassFillPattern);
  YD_ROUTINE_SET(host, GetClassLineWeight, GetClassLineWeight);
  YD_ROUTINE_SET(host, SetClassLineWeight, SetClassLineWeight);
  YD_ROUTINE_SET(host, GetClassUseAttributes, GetClassUseAttributes);
  YD_ROUTINE_SET(host, SetClassUseAttributes, SetClassUseAttributes);
  YD_ROUTINE_SET(host, GetClassArrowHeads, GetClassValues404);
  // The counterpart of GetClassArrowHeads above: the same three values in the same order.
  YD_ROUTINE_SET(host, Routine414, SetClassValues404);
  YD_ROUTINE_SET(host, Routine963, GetClassValue963);
  YD_ROUTINE_SET(host, Routine964, SetClassValue963);
  YD_ROUTINE_SET(host, Routine402, GetClassValue402);
  YD_ROUTINE_SET(host, Routine412, SetClassValue402);
  YD_ROUTINE_SET(host, Routine419, SetClassFlag419);
  YD_ROUTINE_SET(host, GetClassBeginningMarker, GetClassBeginningMarker);
  YD_ROUTINE_SET(host, GetClassEndMarker, GetClassEndMarker);
  YD_ROUTINE_SET(host, SetClassBeginningMarker, SetClassBeginningMarker);
  YD_ROUTINE_SET(host, SetClassEndMarker, SetClassEndMarker);
  YD_ROUTINE_SET(host, GetActiveClass, GetActiveClass);
  YD_ROUTINE_SET(host, SetActiveClass, SetActiveClass);
  YD_ROUTINE_SET(host, GetDefaultColors, GetDefaultColors);
  YD_ROUTINE_SET(host, SetDefaultColors, SetDefaultColors);
  YD_ROUTINE_SET(host, GetDefaultFillPattern, GetDefaultFillPattern);
  YD_ROUTINE_SET(host, SetDefaultFillPattern, SetDefaultFillPattern);
  YD_ROUTINE_SET(host, GetDefaultLineWeight, GetDefaultLineWeight);
  YD_ROUTINE_SET(host, SetDefaultLineWeight, SetDefaultLineWeight);
  // The getters and setters by class differ only in the bit, so a wrong bit in this list compiles
  // without complaint and must be checked by eye.
  YD_ROUTINE_SET(host, GetDefaultFillColorByClass, GetDefaultByClass<kFillColorsByClass>);
  YD_ROUTINE_SET(host, GetDefaultPenColorByClass, GetDefaultByClass<kPenColorsByClass>);
  YD_ROUTINE_SET(host, GetDefaultFillPatternByClass, GetDefaultByClass<kFillPatternByClass>);
  YD_ROUTINE_SET(host, GetDefaultLineWeightByClass, GetDefaultByClass<kLineWeightByClass>);
  YD_ROUTINE_SET(host, GetDefaultLineTypeByClass, GetDefaultByClass<kLineTypeByClass>);
  YD_ROUTINE_SET(host, GetDefaultArrowHeadsByClass, GetDefaultByClass<kArrowHeadsByClass>);
  YD_ROUTINE_SET(host, SetDefaultFillColorByClass, SetDefaultByClass<kFillColorsByClass>);
  YD_ROUTINE_SET(host, SetDefaultPenColorByClass, SetDefaultByClass<kPenColorsByClass>);
  YD_ROUTINE_SET(host, SetDefaultFillPatternByClass, SetDefaultByClass<kFillPatternByClass>);
  YD_ROUTINE_SET(host, SetDefaultLineWeightByClass, SetDefaultByClass<kLineWeightByClass>);
  YD_ROUTINE_SET(host, SetDefaultLineTypeByClass, SetDefaultByClass<kLineTypeByClass>);
  YD_ROUTINE_SET(host, SetDefaultArrowHeadsByClass, SetDefaultByClass<kArrowHeadsByClass>);
  YD_ROUTINE_SET(host, GetDefaultBeginningMarker, GetDefaultBeginningMarker);
  YD_ROUTINE_SET(host, GetDefaultEndMarker, GetDefaultEndMarker);
  YD_ROUTINE_SET(host, SetDefaultBeginningMarker, SetDefaultBeginningMarker);
  YD_ROUTINE_SET(host, SetDefaultEndMarker, SetDefaultEndMarker);
  YD_ROUTINE_SET(host, GetColors, GetColors);
  YD_ROUTINE_SET(host, SetColors, SetColors);
  YD_ROUTINE_SET(host, GetFillPattern, GetFillPattern);
  YD_ROUTINE_SET(host, SetFillPattern, SetFillPattern);
  YD_ROUTINE_SET(host, GetLineWeight, GetLineWeight);
  YD_ROUTINE_SET(host, SetLineWeight, SetLineWeight);
  YD_ROUTINE_SET(host, GetFillColorByClass, GetByClass<kFillColorsByClass>);
  YD_ROUTINE_SET(host, GetPenColorByClass, GetByClass<kPenColorsByClass>);
  YD_ROUTINE_SET(host, GetFillPatternByClass, GetByClass<kFillPatternByClass>);
  YD_ROUTINE_SET(host, GetLineWeightByClass, GetByClass<kLineWeightByClass>);
  YD_ROUTINE_SET(host, GetLineTypeByClass, GetByClass<kLineTypeByClass>);
  YD_ROUTINE_SET(host, GetArrowHeadsByClass, GetByClass<kArrowHeadsByClass>);
  YD_ROUTINE_SET(host, SetFillColorByClass, SetByClass<kFillColorsByClass>);
  YD_ROUTINE_SET(host, SetPenColorByClass, SetByClass<kPenColorsByClass>);
  YD_ROUTINE_SET(host, SetFillPatternByClass, SetByClass<kFillPatternByClass>);
  YD_ROUTINE_SET(host, SetLineWeightByClass, SetByClass<kLineWeightByClass>);
  YD_ROUTINE_SET(host, SetLineTypeByClass, SetByClass<kLineTypeByClass>);
  YD_ROUTINE_SET(host, SetArrowHeadsByClass, SetByClass<kArrowHeadsByClass>);
  // The further attribute group an object takes from its class: its markers.
  YD_ROUTINE_SET(host, Routine1398, SetByClass<kArrowHeadsByClass>);
  YD_ROUTINE_SET(host, GetArrowHeads, GetArrowHeads);
  YD_ROUTINE_SET(host, SetArrowHeads, SetArrowHeads);
  YD_ROUTINE_SET(host, GetObjBeginningMarker, GetObjBeginningMarker);
  YD_ROUTINE_SET(host, GetObjEndMarker, GetObjEndMarker);
  YD_ROUTINE_SET(host, SetObjBeginningMarker, SetObjBeginningMarker);
  YD_ROUTINE_SET(host, SetObjEndMarker, SetObjEndMarker);
  YD_ROUTINE_SET(host, GetPolyVertexVisible, GetPolyVertexVisible);
  YD_ROUTINE_SET(host, SetPolyVertexVisible, SetPolyVertexVisible);
  YD_ROUTINE_SET(host, Routine556, LineWeightToHundredthsMM);
  // The class boolean of routine 419, read and written by class index.
  host.SDK().On<YDFC::SDKOps::GetClassFlag>([](int32_t index) {
    const auto* c = ReadClass(index);
    return c && c->flag419;
  });
  // Passes through the function of routine 419, so an index without a class is ignored here as
  // well.
  host.SDK().On<YDFC::SDKOps::SetClassFlag>([](int32_t index, bool flag) { SetClassFlag419(index, flag); });
  // The second argument is accepted and plays no part in the result.
  host.SDK().On<YDFC::SDKOps::LineWeightToHundredths>([](int16_t mils, bool) { return LineWeightToHundredthsMM(mils); });
  host.SDK().On<YDFC::SDKOps::LineWeightToSixteenths>([](int16_t mils, bool) { return LineWeightToSixteenthsPoint(mils); });
  YD_ROUTINE_SET(host, GetPreference, GetPreference);
  YD_ROUTINE_SET(host, SetPreference, SetPreference);
}

// Hands the installer to the host under a readable name. Being a namespace-scope object it is set
// up at static initialisation, so no other code has to name InstallAttributes.
HostPart partAttributes("document attributes", &InstallAttributes);

}  // namespace
}  // namespace ydhost
