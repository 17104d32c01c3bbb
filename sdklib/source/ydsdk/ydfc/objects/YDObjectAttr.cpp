// Graphic attributes of an object, or the document's defaults when the
// accessor holds no object: each operation picks the object operation of the
// wide interface or its default counterpart.
#include "ydfc/objects/YDObjectAttr.h"

#include "ObjectsHost.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/tools/StringConv.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
// Converts marker sizes between the millimetres of the MM methods and the host calls, which get
// the value divided by 25.4: 12.7 mm is passed as 0.5.
constexpr double kMillimetresPerInch = 25.4;

// A null handle selects the document's defaults, the convention of the helpers here. With no host
// interface the record comes back just as its constructor left it.
ColorRecord ReadColors(KDObjectHandle h) {
  ColorRecord colors;
  if (!gSDK) return colors;
  if (h)
    gSDK->GetObjectColors(h, colors);
  else
    gSDK->GetDefaultColors(colors);
  return colors;
}
void WriteColors(KDObjectHandle h, const ColorRecord& colors) {
  if (!gSDK) return;
  if (h)
    gSDK->SetObjectColors(h, colors);
  else
    gSDK->SetDefaultColors(colors);
}
// Maps the entry numbers used throughout this file: 0 fill fore, 1 fill back, 2 pen fore, 3 pen
// back. The entry must lie in that range. The result refers into the caller's record, so assigning
// to it changes that record, which must outlive the reference.
uint16_t& Entry(ColorRecord& colors, int entry) {
  uint16_t* entries[4] = {&colors.fillFore, &colors.fillBack, &colors.penFore, &colors.penBack};
  return *entries[entry];
}
CRGBColor ColorOf(KDObjectHandle h, int entry) {
  ColorRecord colors = ReadColors(h);
  // The record holds unsigned 16-bit indexes; the cast passes the same bits as a signed index.
  // Values up to 32767 keep their number and higher ones turn negative.
  return CRGBColor(int16_t(Entry(colors, entry)));
}
// Reads all four, replaces one, writes all four.
void SetColorIndex(KDObjectHandle h, int entry, uint16_t index) {
  // The host writes the whole record at once, so the three entries not being changed must hold
  // their current values first. Starting from a fresh record would overwrite them.
  ColorRecord colors = ReadColors(h);
  Entry(colors, entry) = index;
  WriteColors(h, colors);
}
void SetColor(KDObjectHandle h, int entry, const CRGBColor& color) {
  // The record stores colour indexes, not RGB, so the colour is turned into an index before it is
  // stored.
  SetColorIndex(h, entry, uint16_t(color.GetColorIndex(true)));
}

int32_t FillOf(KDObjectHandle h) { return h ? YD_SDK(0, GetFillPattern(h)) : YD_SDK(0, GetDefaultFillPattern()); }
void SetFill(KDObjectHandle h, int32_t pattern) {
  if (h)
    YD_SDK_DO(SetFillPattern(h, pattern));
  else
    YD_SDK_DO(SetDefaultFillPattern(pattern));
}
int32_t StyleOf(KDObjectHandle h) { return h ? YD_SDK(0, GetLineStyle(h)) : YD_SDK(0, GetDefaultLineStyle()); }
void SetStyle(KDObjectHandle h, int32_t style) {
  if (h)
    YD_SDK_DO(SetLineStyle(h, style));
  else
    YD_SDK_DO(SetDefaultLineStyle(style));
}
}  // namespace

CRGBColor YDObjectAttr::GetFillForeColor() const { return ColorOf(fHandle, 0); }
CRGBColor YDObjectAttr::GetFillBackColor() const { return ColorOf(fHandle, 1); }
CRGBColor YDObjectAttr::GetPenForeColor() const { return ColorOf(fHandle, 2); }
CRGBColor YDObjectAttr::GetPenBackColor() const { return ColorOf(fHandle, 3); }
void YDObjectAttr::SetFillForeColor(const CRGBColor& color) { SetColor(fHandle, 0, color); }
void YDObjectAttr::SetFillBackColor(const CRGBColor& color) { SetColor(fHandle, 1, color); }
void YDObjectAttr::SetPenForeColor(const CRGBColor& color) { SetColor(fHandle, 2, color); }
void YDObjectAttr::SetPenBackColor(const CRGBColor& color) { SetColor(fHandle, 3, color); }

// The second constructor argument is true for fill patterns and false for line styles; CopyTo
// builds its patterns with the same pairing.
YDPattern YDObjectAttr::GetFillPattern() const { return YDPattern(FillOf(fHandle), true); }
void YDObjectAttr::SetFillPattern(const YDPattern& pattern) { SetFill(fHandle, pattern.GetValue()); }
// Pattern value 0 means no fill, the value SetFillNone writes. Unbound, this answers for the
// document's default fill.
bool YDObjectAttr::IsFillNone() const { return FillOf(fHandle) == 0; }
YDPattern YDObjectAttr::GetLineStyle() const { return YDPattern(StyleOf(fHandle), false); }
void YDObjectAttr::SetLineStylePattern(const YDPattern& pattern) { SetStyle(fHandle, pattern.GetValue()); }
void YDObjectAttr::SetLineStyle(const int32_t& style) { SetStyle(fHandle, style); }
// Whether there is a pen is read from the line style, not from the pen pattern, which
// GetPenPattern handles separately.
bool YDObjectAttr::IsPenNone() const { return StyleOf(fHandle) == 0; }

// Sets the object's value, then every member of a group the same way,
// nested groups included; unbound, only the default.
void YDObjectAttr::ApplyPattern(void (*set)(YDObjectAttr&)) {
  set(*this);
  // A null handle has already written the defaults and has no members to visit; an object that is
  // not a group is finished too.
  if (!fHandle || TypeOf(fHandle) != kTypeGroup) return;
  YDGroupObj group(fHandle);
  // The null test must come before a member is wrapped: attributes built on a null handle would
  // write the document's defaults instead of an object.
  for (YDObjectIterator it = group.GetMemberIterator(); it.GetHandle(); it.Next()) {
    YDObjectAttr member(it.GetHandle());
    member.ApplyPattern(set);
  }
}
void YDObjectAttr::SetLineStyleDeep() {
  ApplyPattern([](YDObjectAttr& a) { SetStyle(a.fHandle, 0); });
}
void YDObjectAttr::SetFillNone() {
  // The lambda captures nothing, so it converts to the plain function pointer ApplyPattern takes;
  // that is why the value is written inside it and not passed in. The group's own fill is set
  // along with those of its members.
  ApplyPattern([](YDObjectAttr& a) { SetFill(a.fHandle, 0); });
}
void YDObjectAttr::SetFillSolid() {
  ApplyPattern([](YDObjectAttr& a) { SetFill(a.fHandle, 1); });
}
void YDObjectAttr::SetPenNone() {
  ApplyPattern([](YDObjectAttr& a) { SetStyle(a.fHandle, 0); });
}
void YDObjectAttr::SetPenSolid() {
  // Solid is 2 for the line style but 1 for the fill pattern, so the two constants cannot be
  // swapped.
  ApplyPattern([](YDObjectAttr& a) { SetStyle(a.fHandle, 2); });
}

int16_t YDObjectAttr::GetPenPattern() const {
  return fHandle ? YD_SDK(int16_t(0), GetPenPattern(fHandle)) : YD_SDK(int16_t(0), GetDefaultPenPattern());
}
void YDObjectAttr::SetPenPattern(int16_t pattern) {
  if (fHandle)
    YD_SDK_DO(SetPenPattern(fHandle, pattern));
  else
    YD_SDK_DO(SetDefaultPenPattern(pattern));
}
void YDObjectAttr::GetAttribute193(int16_t& code, int16_t& first, int16_t& second, bool& flagA, bool& flagB) const {
  // The outputs are cleared first, so an unbound accessor reports zeros and false. This attribute
  // has no default counterpart here.
  code = first = second = 0;
  flagA = flagB = false;
  if (fHandle) JD_GetArrowHeads(gHostCallBack, fHandle, &code, &first, &second, &flagA, &flagB);
}
void YDObjectAttr::SetAttribute643(int16_t code, int16_t first, int16_t second, bool flagA, bool flagB) {
  // Without an object nothing happens; the document's defaults are not touched.
  if (fHandle) JD_SetArrowHeads(gHostCallBack, fHandle, code, first, second, flagA, flagB);
}
uint8_t YDObjectAttr::GetByteAttr() const {
  return fHandle ? YD_SDK(uint8_t(0), GetObjectByteAttr(fHandle)) : YD_SDK(uint8_t(0), GetDefaultByteAttr());
}
void YDObjectAttr::SetByteAttr(uint8_t value) {
  if (fHandle)
    YD_SDK_DO(SetObjectByteAttr(fHandle, value));
  else
    YD_SDK_DO(SetDefaultByteAttr(value));
}
void YDObjectAttr::SetFillOrigin(const Math::YDPoint2D& point) {
  // Fill mapping belongs to an object, so there is no default branch. The same holds for the
  // second mapping point and for the fill points further down.
  if (fHandle) YD_SDK_DO(SetFillMappingPoint1(fHandle, *point.AsHostPoint()));
}
void YDObjectAttr::SetFillAxisEnd(const Math::YDPoint2D& point) {
  if (fHandle) YD_SDK_DO(SetFillMappingPoint2(fHandle, *point.AsHostPoint()));
}

// The style is the return value and the rest comes back through the parameters. The size pointer
// is handed to the host unchanged, so it must point to whatever the host call expects.
int32_t YDObjectAttr::GetMarkers(bool& start, bool& end, void* size) const {
  int32_t style = 0;
  if (fHandle)
    YD_SDK_DO(GetObjectMarkers(fHandle, start, end, style, size));
  else
    YD_SDK_DO(GetDefaultMarkers(start, end, style, size));
  return style;
}
int32_t YDObjectAttr::GetMarkersMM(bool& start, bool& end, double& size) const {
  int32_t style = 0;
  double inches = 0;
  if (fHandle)
    YD_SDK_DO(GetObjectMarkersEx(fHandle, start, end, style, inches));
  else
    YD_SDK_DO(GetDefaultMarkersEx(start, end, style, inches));
  // Scales the host's size to millimetres: 0.125 becomes 3.175. If the host call does not run, the
  // size is 0.
  size = inches * kMillimetresPerInch;
  return style;
}
void YDObjectAttr::SetMarkers(int32_t style, bool start, bool end, int16_t size) {
  // The style comes first in this method but third in the host calls, after the two end flags.
  if (fHandle)
    YD_SDK_DO(SetObjectMarkers(fHandle, start, end, style, size));
  else
    YD_SDK_DO(SetDefaultMarkers(start, end, style, size));
}
void YDObjectAttr::SetMarkersMM(int32_t style, bool start, bool end, double sizeMM) {
  // The reverse of the conversion in GetMarkersMM: 6.35 mm is passed as 0.25.
  double inches = sizeMM / kMillimetresPerInch;
  if (fHandle)
    YD_SDK_DO(SetObjectMarkersEx(fHandle, start, end, style, inches));
  else
    YD_SDK_DO(SetDefaultMarkersEx(start, end, style, inches));
}

// Defines a query and a setter for one attribute. Name is pasted into the method names and the
// host calls, so FillColor yields IsFillColorByClass and SetFillColorByClass, backed by
// IsDefaultFillColorByClass and SetDefaultFillColorByClass when unbound. A new Name needs all four
// host calls. The setter can turn the by-class state on but has no way to turn it off.
#define YD_BY_CLASS(Name)                                                                             \
  bool YDObjectAttr::Is##Name##ByClass() const {                                                      \
    return fHandle ? YD_SDK(false, Is##Name##ByClass(fHandle)) : YD_SDK(false, IsDefault##Name##ByClass()); \
  }                                                                                                   \
  void YDObjectAttr::Set##Name##ByClass() {                                                           \
    if (fHandle)                                                                                      \
      YD_SDK_DO(Set##Name##ByClass(fHandle));                                                         \
    else                                                                                              \
      YD_SDK_DO(SetDefault##Name##ByClass());                                                         \
  }
YD_BY_CLASS(FillColor)
YD_BY_CLASS(PenColor)
YD_BY_CLASS(FillPattern)
YD_BY_CLASS(PenPattern)
YD_BY_CLASS(LineStyle)
YD_BY_CLASS(Markers)
#undef YD_BY_CLASS

bool YDObjectAttr::GetExtraFlag() const { return YD_SDK(false, GetObjectExtraFlag(fHandle)); }
void YDObjectAttr::SetExtraFlag() { YD_SDK_DO(SetObjectExtraFlag(fHandle)); }

namespace {
// Shared body of the three point getters, which differ just in the host method passed as a member
// pointer. The point starts as UnsetPt, so an unbound accessor returns that marker and not a real
// coordinate.
Math::YDPoint2D FillPoint(KDObjectHandle h, void (ISDK::*get)(KDObjectHandle, WorldPt&)) {
  WorldPt p = UnsetPt();
  if (h && gSDK) (gSDK->*get)(h, p);
  return Math::YDPoint2D(p);
}
}  // namespace
Math::YDPoint2D YDObjectAttr::GetFillPointA() const { return FillPoint(fHandle, &ISDK::GetObjectFillPointA); }
Math::YDPoint2D YDObjectAttr::GetFillPointB() const { return FillPoint(fHandle, &ISDK::GetObjectFillPointB); }
Math::YDPoint2D YDObjectAttr::GetFillPointC() const { return FillPoint(fHandle, &ISDK::GetObjectFillPointC); }
void YDObjectAttr::SetFillPointA(const Math::YDPoint2D& pt) {
  if (fHandle) YD_SDK_DO(SetObjectFillPointA(fHandle, HostPt(pt)));
}
void YDObjectAttr::SetFillPointB(const Math::YDPoint2D& pt) {
  if (fHandle) YD_SDK_DO(SetObjectFillPointB(fHandle, HostPt(pt)));
}
void YDObjectAttr::SetFillPointC(const Math::YDPoint2D& pt) {
  if (fHandle) YD_SDK_DO(SetObjectFillPointC(fHandle, HostPt(pt)));
}
void YDObjectAttr::GetFillPoints(Math::YDPoint2D& p1, Math::YDPoint2D& p2, Math::YDPoint2D& p3) const {
  WorldPt a = UnsetPt(), b = UnsetPt(), c = UnsetPt();
  // One host call fills all three points; unbound, all three outputs become the unset point.
  if (fHandle) YD_SDK_DO(GetObjectFillPoints(fHandle, a, b, c));
  p1 = Math::YDPoint2D(a);
  p2 = Math::YDPoint2D(b);
  p3 = Math::YDPoint2D(c);
}

int16_t YDObjectAttr::QueryAttrEx(int32_t value, void* pointer, bool& flag1, bool& flag2) const {
  int16_t result = 0;
  flag1 = false;
  flag2 = false;
  // The host writes its answer into result by reference. With no object the method returns 0 and
  // leaves both flags false.
  if (fHandle) YD_SDK_DO(QueryObjectAttrEx(fHandle, result, value, pointer, flag1, flag2));
  return result;
}
void YDObjectAttr::SetAttrEx(int16_t a, int16_t b, int16_t c, bool flag1, bool flag2) {
  if (fHandle) YD_SDK_DO(SetObjectAttrEx(fHandle, a, b, c, flag1, flag2));
}
bool YDObjectAttr::GetProperty698() const {
  TaggedValueRecord v;
  ReadProperty(fHandle, 698, v);
  return BoolOf(v);
}

// Colours, patterns and the byte attribute follow the null rule on both sides: an unbound source
// stamps the document's defaults on the target, and a null target receives the values as new
// defaults.
void YDObjectAttr::CopyTo(KDObjectHandle target) const {
  YDObjectAttr to(target);
  // Copies one entry at a time. Each pass reads the source again, takes the colour through
  // CRGBColor to an index, and rewrites the target's record with its other entries kept.
  auto copyColor = [&](int entry) {
    ColorRecord source = ReadColors(fHandle);
    CRGBColor color(int16_t(Entry(source, entry)));
    SetColorIndex(target, entry, uint16_t(color.GetColorIndex(true)));
  };
  copyColor(2);
  copyColor(3);
  to.SetLineStylePattern(YDPattern(StyleOf(fHandle), false));
  copyColor(0);
  copyColor(1);
  to.SetFillPattern(YDPattern(FillOf(fHandle), true));
  to.SetPenPattern(GetPenPattern());
  to.SetByteAttr(GetByteAttr());
  // By-class states come after the explicit values above. They are copied only when set on the
  // source; a state that is off there causes no call on the target.
  if (IsFillColorByClass()) to.SetFillColorByClass();
  if (IsLineStyleByClass()) to.SetLineStyleByClass();
  if (IsPenColorByClass()) to.SetPenColorByClass();
  if (IsFillPatternByClass()) to.SetFillPatternByClass();
  if (IsPenPatternByClass()) to.SetPenPatternByClass();
  if (YD_SDK(false, GetObjectExtraFlag(fHandle))) YD_SDK_DO(SetObjectExtraFlag(target));
}

}  // namespace YDFC::YDObjects
