// Text style and layout, dimension properties and chain dimensions: what a
// pick-up reads from texts, dimensions and plug-in objects with a text size,
// and what a put-down writes onto the same kinds.
#include <cstring>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"

namespace Attrpicker {

namespace {

// Moves text and dimension properties between host objects and the picked record. A dimension
// pick-up keeps each property the host answers with the expected type and marks the rest absent; a
// put-down writes the parts whose option is on and which suit the target. kDimensionTable ties the
// two sides, as its positions are also the slots of PickedRecord::dimension. For chain dimensions
// both directions run the general transfer on each member dimension, which leads back into this
// code.
constexpr int16_t kText = 10, kDimension = 63, kParametric = 86;

// Object property type codes.
enum : int32_t { kByte = 0, kShort = 1, kDouble = 3, kLong = 7, kBoolean = 11, kTextCode = 19 };

struct DimensionProperty {
  int16_t number;
  int32_t type;
};
// By group: standard, text position, witness lines, leader and trailer
// texts, other. Apply addresses them by index.
constexpr DimensionProperty kDimensionTable[kDimensionPropertyCount] = {
    {0, kBoolean},                                                                    // 0 standard
    {2, kDouble},   {41, kShort},                                                     // 1-2 text position
    {7, kByte},     {8, kByte},       {1235, kShort}, {1236, kDouble}, {1237, kDouble}, {1238, kDouble},
    {1239, kDouble},                                                                  // 3-9 witness lines
    {9, kTextCode}, {10, kTextCode},  {24, kTextCode}, {25, kTextCode},               // 10-13 leader, trailer
    {5, kByte},     {1240, kByte},    {6, kByte},      {3, kByte},      {22, kByte},  {23, kByte},
    {38, kByte},    {1233, kTextCode}, {36, kTextCode}, {37, kTextCode}, {20, kLong}, {21, kLong},
    {11, kBoolean}, {34, kDouble},    {35, kDouble},                                  // 14-29 other
};

int IndexOf(int16_t number) {
  for (size_t i = 0; i < kDimensionPropertyCount; ++i)
    if (kDimensionTable[i].number == number) return int(i);
  return -1;
}

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

// A property of the expected type; false when the host answers none or
// another type.
bool ReadProperty(KDObjectHandle h, const DimensionProperty& d, PropertyValue& out) {
  TaggedValueRecord r;
  // No type code is -1, so a record the host leaves untouched fails the type test.
  r.type = -1;
  if (!gSDK->GetObjectProperty(h, d.number, &r) || r.type != d.type) return false;
  out.type = d.type;
  switch (d.type) {
    case kByte:
    case kBoolean:
      out.number = r.value[0];
      break;
    case kShort: {
      int16_t v;
      std::memcpy(&v, r.value, sizeof v);
      out.number = v;
      break;
    }
    case kLong: {
      int32_t v;
      std::memcpy(&v, r.value, sizeof v);
      out.number = v;
      break;
    }
    case kDouble:
      std::memcpy(&out.number, r.value, sizeof out.number);
      break;
    case kTextCode:
      return r.GetText(out.text);
    default:
      return false;
  }
  return true;
}

// The reverse of ReadProperty: the table's type, not the one stored in v, decides how many bytes
// are filled. A kShort of 3 was kept as the number 3.0 and leaves as a two-byte 3.
void WriteProperty(KDObjectHandle h, const DimensionProperty& d, const PropertyValue& v) {
  TaggedValueRecord r;
  r.type = d.type;
  switch (d.type) {
    case kByte:
    case kBoolean:
      r.value[0] = uint8_t(v.number);
      break;
    case kShort: {
      const int16_t n = int16_t(v.number);
      std::memcpy(r.value, &n, sizeof n);
      break;
    }
    case kLong: {
      const int32_t n = int32_t(v.number);
      std::memcpy(r.value, &n, sizeof n);
      break;
    }
    case kDouble:
      std::memcpy(r.value, &v.number, sizeof v.number);
      break;
    case kTextCode:
      r.SetText(v.text);
      break;
    default:
      return;
  }
  gSDK->SetObjectProperty(h, d.number, &r);
}

// Property 26 read as a small number; 0 when unreadable.
int16_t DimensionKind(KDObjectHandle h) {
  TaggedValueRecord r;
  r.type = -1;
  if (!gSDK->GetObjectProperty(h, 26, &r)) return 0;
  if (r.type == kBoolean || r.type == kByte) return r.value[0];
  if (r.type == kShort) {
    int16_t v;
    std::memcpy(&v, r.value, sizeof v);
    return v;
  }
  return 0;
}

// A chain dimension is a plug-in object whose attached record (type 48) has a definition named
// exactly HRX_ChainDim, letter case included; a missing link at any step answers false.
bool IsChainDimension(KDObjectHandle h) {
  if (!h || gSDK->GetObjectType(h) != kParametric) return false;
  KDObjectHandle record = gSDK->FindAuxObjectOfType(h, 48);
  KDObjectHandle format = record ? gSDK->GetObjectDefinition(record) : nullptr;
  if (!format) return false;
  TXString name;
  gSDK->GetObjectName(format, name);
  return name.GetStdString() == "HRX_ChainDim";
}

template <class F>
void ForEachMemberDimension(KDObjectHandle chain, F f) {
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(chain);
  // The next member is fetched after f has run, so f must leave m in place in the group. Members
  // of nested groups are not visited.
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) == kDimension) f(m);
}

void Set16(TaggedValueRecord& r, int16_t v) {
  r.type = kShort;
  std::memcpy(r.value, &v, sizeof v);
}

}  // namespace

bool HasTextAttributes(KDObjectHandle h) {
  if (!h) return false;
  const int16_t type = gSDK->GetObjectType(h);
  if (type == kText || type == kDimension) return true;
  if (type != kParametric) return false;
  // The record is preset so that an answer that leaves it alone tells.
  TaggedValueRecord r;
  r.type = kDouble;
  const double preset = -99;
  std::memcpy(r.value, &preset, sizeof preset);
  if (!gSDK->GetObjectProperty(h, 17, &r) || r.type != kDouble) return false;
  double size;
  std::memcpy(&size, r.value, sizeof size);
  // The size is compared with the preset as every number of the tool is.
  return DiffersBeyondTolerance(size, preset);
}

void PickUpDimension(KDObjectHandle source, EyedropperState& state) {
  PickedRecord& p = state.picked;
  p.dimensionPicked = 1;
  // Cleared for every single dimension; PickUpChainDimension sets it again once its members are
  // done.
  p.chainPicked = 0;
  p.dimensionKind = DimensionKind(source);
  for (size_t i = 0; i < kDimensionPropertyCount; ++i) {
    // Cleared before the read, so a property this source lacks does not keep an earlier source's
    // value.
    p.dimension[i].present = 0;
    PropertyValue v;
    if (ReadProperty(source, kDimensionTable[i], v)) p.dimension[i].Set(v);
  }
}

void PickUpChainDimension(KDObjectHandle source, EyedropperState& state) {
  if (!IsChainDimension(source)) return;
  PickedRecord& p = state.picked;
  bool first = true;
  Optional<PropertyValue> kept[kDimensionPropertyCount];
  ForEachMemberDimension(source, [&](KDObjectHandle m) {
    // A whole pick-up runs for each member and refills p.dimension, so the result so far waits in
    // kept and is merged with the new one. The first member has nothing to merge with.
    // PickUpFromObject reads its later sections from the chain itself after this returns.
    PickUpFromObject(m, state);
    if (!first)
      for (size_t i = 0; i < kDimensionPropertyCount; ++i) MergeOptional(kept[i], p.dimension[i]);
    for (size_t i = 0; i < kDimensionPropertyCount; ++i) kept[i] = p.dimension[i];
    first = false;
  });
  if (first) return;  // no member dimension
  // Set last, because each member's PickUpDimension has cleared it.
  p.chainPicked = 1;
}

bool GetTextStyle(KDObjectHandle h, const WorldPt& point, int16_t& font, double& size, uint8_t& style,
                  int16_t& colour) {
  if (!HasTextAttributes(h)) return false;
  if (IsTextObject(h)) {
    const int32_t at = gSDK->GetCharIndexAtPoint(h, point);
    gSDK->GetCharFont(h, at, font);
    double got = 0;
    gSDK->GetTextSize(h, at, got);
    size = got;
    gSDK->GetCharStyle(h, at, style);
    gSDK->GetCharColor(h, at, colour);
    return true;
  }
  TaggedValueRecord r;
  // Dimensions and plug-in objects are read through whole-object properties, not at the click
  // point. An unanswered property leaves the caller's value, colour is not touched, and the result
  // is still true.
  if (gSDK->GetObjectProperty(h, 28, &r) && r.type == kShort) std::memcpy(&font, r.value, sizeof font);
  if (gSDK->GetObjectProperty(h, 17, &r) && r.type == kDouble) std::memcpy(&size, r.value, sizeof(double));
  if (gSDK->GetObjectProperty(h, 19, &r)) style = r.value[0];
  return true;
}

bool GetTextLayout(KDObjectHandle h, int16_t& hAlign, int16_t& vAlign, int16_t& spacingKind, double& spacing,
                   float& tracking, std::vector<double>& tabs) {
  if (!IsTextObject(h)) return false;
  gSDK->GetTextHAlign(h, hAlign);
  gSDK->GetTextVAlign(h, vAlign);
  gSDK->GetTextSpacing(h, spacingKind, spacing);
  // -1 marks tracking as unread; ApplyText writes only values from 0.1 up, so it then leaves the
  // target's.
  if (!gSDK->GetTextTracking(h, -1, tracking)) tracking = -1;
  tabs.clear();
  int16_t count = 0;
  if (gSDK->GetTabStopCount(h, count))
    for (int16_t i = 0; i < count; ++i) {
      double at = 0;
      if (gSDK->GetTabStop(h, i, at)) tabs.push_back(at);
    }
  return true;
}

void PickUpText(KDObjectHandle source, EyedropperState& state) {
  PickedRecord& p = state.picked;
  if (!HasTextAttributes(source)) return;
  // A text's colour is its pen colour; the other kinds give none.
  int16_t colour = int16_t(p.colors.penFore);
  if (!GetTextStyle(source, p.clickPoint, p.font, p.textSize, p.textStyle, colour)) return;
  p.textStylePicked = 1;
  if (!IsTextObject(source)) return;
  // From here on a picked text colour travels as the pen fore colour. Other kinds have returned
  // already, so their pen colour stays.
  p.colors.penFore = uint16_t(colour);
  // The layout of the whole text.
  if (GetTextLayout(source, p.hAlign, p.vAlign, p.spacingKind, p.customSpacing, p.tracking, p.tabStops))
    p.textLayoutPicked = 1;
}

void ApplyText(KDObjectHandle target, EyedropperState& state) {
  const PickedRecord& p = state.picked;
  if (p.textStylePicked && HasTextAttributes(target)) {
    TaggedValueRecord r;
    if (On(state, kTextFont)) {
      Set16(r, p.font);
      gSDK->SetObjectProperty(target, 28, &r);
    }
    if (On(state, kTextSize)) {
      r.type = kDouble;
      std::memcpy(r.value, &p.textSize, sizeof(double));
      gSDK->SetObjectProperty(target, 17, &r);
    }
    if (On(state, kTextStyle)) {
      r.type = kBoolean;
      r.value[0] = 0;
      gSDK->SetObjectProperty(target, 19, &r);
      r.value[0] = p.textStyle;
      gSDK->SetObjectProperty(target, 19, &r);
    }
  }
  if (!p.textLayoutPicked || !IsTextObject(target)) return;
  if (On(state, kTextAlignment)) {
    gSDK->SetTextHAlign(target, p.hAlign);
    gSDK->SetTextVAlign(target, p.vAlign);
  }
  if (On(state, kTextSpacing)) gSDK->SetTextSpacing(target, p.spacingKind, p.customSpacing);
  int16_t count = 0;
  // Tabs are replaced only when both sides have some; a source without tabs leaves the target's as
  // they are.
  if (On(state, kTextTabs) && gSDK->GetTabStopCount(target, count) && count > 0 && !p.tabStops.empty()) {
    // Removed from the end, so the indices still to come do not shift. Stop 0 stays and is moved
    // instead: with picked stops at 10 and 20, a target with three stops loses stops 2 and 1, has
    // stop 0 set to 10 and gains one at 20.
    for (int16_t i = int16_t(count - 1); i >= 1; --i) gSDK->RemoveTabStop(target, i);
    gSDK->SetTabStop(target, 0, p.tabStops[0]);
    for (size_t i = 1; i < p.tabStops.size(); ++i) gSDK->AddTabStop(target, p.tabStops[i]);
  }
  if (On(state, kTextTracking) && p.tracking >= 0.1f)
    gSDK->SetTextTracking(target, 0, gSDK->GetTextLength(target), p.tracking);
}

void ApplyDimension(KDObjectHandle target, EyedropperState& state, bool chainMember) {
  const PickedRecord& p = state.picked;
  if (!p.dimensionPicked || gSDK->GetObjectType(target) != kDimension) return;
  const int16_t from = p.dimensionKind, to = DimensionKind(target);
  auto linear = [](int16_t k) { return k == 0 || k == 1; };
  // Linear dimensions and other kinds do not mix: 0 onto 1 goes on, 1 onto 5 writes nothing at
  // all.
  if (linear(from) != linear(to)) return;
  auto put = [&](int16_t number) {
    const int i = IndexOf(number);
    if (i >= 0 && p.dimension[i].present) WriteProperty(target, kDimensionTable[i], p.dimension[i].value);
  };
  // True when both are kind 5 or neither is: 6 onto 7 passes, 5 onto 6 does not. It guards the
  // properties written only between such pairs.
  const bool sameFive = (from == 5) == (to == 5);
  if (On(state, 36)) put(0);
  if (On(state, kDimensionTextPosition)) put(2), put(41);
  // Witness lines go from a chain to a chain member or from a plain to a plain dimension, not
  // across. The five numbers from 1235 also need linear kinds, or kind 6, on both sides.
  if (On(state, 37) && (p.chainPicked != 0) == chainMember) {
    put(7), put(8);
    if (linear(to) || (from == 6 && to == 6))
      for (int16_t n : {1235, 1236, 1237, 1238, 1239}) put(n);
  }
  if (On(state, 38)) {
    put(9), put(10);
    if (sameFive) put(24), put(25);
  }
  if (On(state, kDimensionOther)) {
    for (int16_t n : {5, 1240, 6, 3, 1233}) put(n);
    if (sameFive)
      for (int16_t n : {20, 21, 23, 22, 11, 34, 35, 38, 37, 36}) put(n);
  }
}

void ApplyChainDimension(KDObjectHandle target, EyedropperState& state) {
  if (!IsChainDimension(target)) return;
  // Each member takes a full put-down, with true telling ApplyDimension that it sits in a chain.
  // The members are dimensions, not plug-in objects, so the nested call finds no chain and the
  // recursion ends.
  ForEachMemberDimension(target, [&](KDObjectHandle m) { ApplyToObject(m, state, true); });
}

}  // namespace Attrpicker
