// The transfer engine: what a pick-up reads from one object into the state
// and what a put-down writes onto a target, in a fixed order, for the
// graphic attributes (pen, fill, colours, opacity, markers) and the class.
#include <cstddef>
#include <cstring>

#include <algorithm>
#include <iterator>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"

namespace Attrpicker {

namespace {

// Host request 7011 answers three bytes: everything, fill and pen fixed.
struct FixedFlags {
  bool fill = false, pen = false, all = false;
};
FixedFlags GetFixedAttributeFlags(KDObjectHandle h) {
  uint8_t out[3] = {0, 0, 0};
  gSDK->HostRequest(7011, &h, out);
  return FixedFlags{out[0] || out[1] != 0, out[0] || out[2] != 0, out[0] != 0};
}

// The object that carries the pen and the colours: an image's inner object
// when it has one, otherwise the object itself.
KDObjectHandle PenObjectOf(KDObjectHandle h) {
  if (gSDK->GetObjectType(h) != 14 || !gSDK->HasInnerObject(h)) return h;
  KDObjectHandle inner = gSDK->GetInnerObject(h);
  return inner ? inner : h;
}

KDObjectHandle FirstMemberNotOfType90(KDObjectHandle container) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) != 90) return m;
  return container;
}

int32_t ClassIndexOf(const TXString& name) { return gSDK->GetClassIndexByName(name); }

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

// Request 4005: {object, class binding refused, mode 0 remember / 1 give}.
struct TextureBlock {
  KDObjectHandle object = nullptr;
  uint8_t noClassBinding = 0;
  uint8_t mode = 0;
};
static_assert(offsetof(TextureBlock, noClassBinding) == 8 && offsetof(TextureBlock, mode) == 9);

// Request 6035, 24 bytes: {source, target, query, answer, object effects,
// viewport effects}.
struct ImageEffectsBlock {
  KDObjectHandle source = nullptr;
  KDObjectHandle target = nullptr;
  uint8_t query = 0, answer = 0, objectEffects = 0, viewportEffects = 0;
  uint8_t reserved[4] = {};
};
static_assert(sizeof(ImageEffectsBlock) == 24 && offsetof(ImageEffectsBlock, query) == 16);

bool TakesTextures(KDObjectHandle h) {
  TaggedValueRecord r;
  return gSDK->GetObjectProperty(h, 500, &r) && r.value[0] != 0;
}

int16_t FillKind(KDObjectHandle h) { return Int16Property(h, 696, 0); }
bool PatternLike(int16_t kind) { return kind >= 4 && kind <= 7; }

// The mapping of a pattern-like source fill: the three points and the
// properties are read whatever the points' answer; another fill kind reads
// nothing, so the values of an earlier pick-up stay for the next put-down.
void PickUpFillMapping(KDObjectHandle source, PickedRecord& p) {
  if (!PatternLike(FillKind(source))) return;
  gSDK->GetFillMappingPoints(source, p.fillMapping[0], p.fillMapping[1], p.fillMapping[2]);
  for (size_t i = 0; i < std::size(PickedRecord::kFillProperties); ++i)
    if (gSDK->GetObjectProperty(source, PickedRecord::kFillProperties[i], &p.fillProperty[i]))
      p.fillPropertyRead[i] = 1;
}

void SetFillProperty(KDObjectHandle target, const PickedRecord& p, int16_t number) {
  for (size_t i = 0; i < std::size(PickedRecord::kFillProperties); ++i)
    if (PickedRecord::kFillProperties[i] == number && p.fillPropertyRead[i]) {
      TaggedValueRecord value = p.fillProperty[i];
      gSDK->SetObjectProperty(target, number, &value);
    }
}

// A point still holding the record's unset value (no pattern-like fill was
// ever picked up) is not a placement: written, it would move the target's
// pattern origin to 1e100, so such a point and a property never read leave
// the target's own.
void SetFillMappingPoint(KDObjectHandle target, int which, const WorldPt& pt) {
  if (pt.x == 1e100 || pt.y == 1e100) return;
  if (which == 0) gSDK->SetFillMappingPoint1(target, pt);
  if (which == 1) gSDK->SetFillMappingPoint2(target, pt);
  if (which == 2) gSDK->SetFillMappingPoint3(target, pt);
}

// The stored mapping onto a target whose fill is now pattern-like. The
// angle and offsets (72, 73, 74) go to the document defaults only.
void ApplyFillMapping(KDObjectHandle target, const PickedRecord& p) {
  if (!PatternLike(FillKind(target))) return;
  SetFillProperty(target, p, 79);
  for (int i = 0; i < 3; ++i) SetFillMappingPoint(target, i, p.fillMapping[i]);
  for (int16_t number : {70, 71, 697, 75, 76, 77, 78}) SetFillProperty(target, p, number);
}

// Property 1285 of the picked dash: 0 means the source had none.
bool HasDash(const PickedRecord& p) { return p.dashRead[0] && p.dash[0].value[0] != 0; }

}  // namespace

void PickUpFromObject(KDObjectHandle clicked, EyedropperState& state) {
  if (!clicked) return;
  PickedRecord& p = state.picked;
  KDObjectHandle source = clicked;
  int16_t type = gSDK->GetObjectType(source);
  WorldPt click{1e100, 1e100};
  if (gSDK->GetToolPoint(0, click)) p.clickPoint = click;
  // A symbol or a plug-in object's group gives its first real member.
  if (IsOneOf(type, 24, 34)) {
    source = FirstMemberNotOfType90(source);
    type = gSDK->GetObjectType(source);
  }
  const bool group = type == 11;
  // Dimensions, then a chain dimension through its members.
  if (type == 63)
    PickUpDimension(source, state);
  else
    p.dimensionPicked = 0;
  PickUpChainDimension(source, state);
  // Opacity.
  p.fillOpacity.present = p.penOpacity.present = 0;
  if (!group && On(state, kObjectOpacity) && TakesOpacity(source)) {
    int16_t fill = 100, pen = 100;
    gSDK->GetObjectOpacity(source, fill, pen);
    bool fillByClass = false, penByClass = false;
    gSDK->GetOpacityByClass(source, fillByClass, penByClass);
    p.fillOpacity.Set(fill);
    p.penOpacity.Set(pen);
    p.fillOpacityByClass = fillByClass, p.penOpacityByClass = penByClass;
  }
  // Drop shadow.
  if (On(state, kObjectDropShadow)) {
    p.shadowPicked = 1;
    p.shadowOn = gSDK->IsDropShadowOn(source);
    p.shadowRecordPresent = gSDK->GetDropShadowData(source, p.shadowRecord);
  }
  const KDObjectHandle pen = PenObjectOf(source);
  const FixedFlags fixed = GetFixedAttributeFlags(source);
  PickUpLabels(source, state);
  // Pen and fill: kept from before when not read here; the dash is
  // forgotten at every pick-up.
  std::fill(std::begin(p.dashRead), std::end(p.dashRead), uint8_t(0));
  if (!group && !fixed.pen) {
    p.penPicked = 1;
    // An inner object whose pen is hidden gives no line at all.
    if (pen != source && !gSDK->IsInnerPenShown(source)) {
      p.lineStyle = 0;
      p.lineWeight = 0;
    } else {
      p.lineStyle = gSDK->GetLineStyle(pen);
      p.lineWeight = gSDK->GetPenPattern(pen);
    }
    if (p.lineStyle < 0)
      for (size_t i = 0; i < std::size(PickedRecord::kDashProperties); ++i)
        p.dashRead[i] = gSDK->GetObjectProperty(pen, PickedRecord::kDashProperties[i], &p.dash[i]);
    p.lineStyleByClass = gSDK->IsLineStyleByClass(pen);
    p.lineWeightByClass = gSDK->IsPenPatternByClass(pen);
  } else {
    p.penPicked = 0;
  }
  if (!group && !fixed.fill) {
    p.fillPicked = 1;
    p.fillPattern = gSDK->GetFillPattern(source);
    p.fillByClass = gSDK->IsFillByClass(source);
    PickUpFillMapping(source, p);
  } else {
    p.fillPicked = 0;
  }
  // The host remembers the textures of the object as clicked.
  TextureBlock textures;
  textures.object = clicked;
  gSDK->HostRequest(4005, &textures, nullptr);
  // Colours.
  p.colorsPicked = 0;
  if (!group && TakesObjectColors(source)) {
    GetObjectColorsChecked(pen, p.colors);
    p.penColorsByClass = gSDK->IsPenColorByClass(pen);
    p.fillColorsByClass = gSDK->IsFillColorByClass(pen);
    p.colorsPicked = 1;
  }
  // Class.
  TXString className;
  JD_GetClassName(gHostCallBack, gSDK->GetObjectClass(source), className);
  p.className.Set(className);
  // Records of the object as clicked.
  PickUpRecords(clicked, state);
  // Walls, slabs and roofs.
  PickUpStructure(source, state);
  // A new copy of viewport settings replaces the one picked before; a
  // source that gives none leaves none picked, so that a later put-down
  // does not move an earlier source's.
  KDObjectHandle viewportCopy = nullptr;
  if (PickUpViewport(source, state, viewportCopy)) {
    if (p.viewportCopy) gSDK->DeleteObject(p.viewportCopy, false);
    p.viewportCopy = viewportCopy;
    p.viewportDocument = gSDK->GetDrawingHeader();
    p.viewportPicked = p.viewportCopy && p.viewportDocument;
  } else {
    p.viewportPicked = false;
  }
  // Markers.
  p.markersPicked = 0;
  if (TakesMarkers(source)) {
    bool start = false, end = false;
    gSDK->GetObjectMarkersEx(source, start, end, p.markerStyle, p.markerSize);
    p.startMarker = start, p.endMarker = end;
    if (On(state, kLineMarkers) || On(state, kLineMarkerSize)) {
      GetLineMarker(source, p.startRecord, start, true);
      GetLineMarker(source, p.endRecord, end, false);
      p.startVisible = start, p.endVisible = end;
    }
    p.markersPicked = 1;
  }
  p.markersByClass = gSDK->IsMarkerByClass(source);
  // Text style and layout; a text's colour is the pen colour.
  p.textStylePicked = p.textLayoutPicked = 0;
  PickUpText(source, state);
  // Image effects.
  ImageEffectsBlock effects;
  effects.source = source;
  effects.query = 1;
  gSDK->HostRequest(6035, &effects, nullptr);
  p.imageEffectsSource = effects.answer ? source : nullptr;
  p.hasImageEffects = effects.answer;
  if (On(state, kPickupSetsDefault)) {
    gSDK->BeginUndoEvent(21);
    gSDK->NameUndoEvent(TXIndexedResourceString(11115, 2, 1));
    PutDownToDefaults(&state);
    gSDK->EndUndoEvent();
  }
  // The source as clicked, with the document it lives in.
  p.source = uint64_t(reinterpret_cast<uintptr_t>(clicked));
  p.sourceDocument = gSDK->GetDrawingHeader();
}

void ApplyToObject(KDObjectHandle target, EyedropperState& state, bool chainMember) {
  if (!target) return;
  if (gSDK->IsObjectLocked(target)) {
    state.lockedHit = 1;
    return;
  }
  const PickedRecord& p = state.picked;
  const bool classMatch = On(state, kOtherClass) ||
                          (p.className.present && gSDK->GetObjectClass(target) == ClassIndexOf(p.className.value));
  const bool byClass = On(state, kUseClassAttributes) && classMatch;
  const bool keepsTextures = gSDK->ProtectsTexturesAndComponents(target);
  ApplyDimension(target, state, chainMember);
  // Opacity.
  if (p.fillOpacity.present && On(state, kObjectOpacity)) {
    gSDK->SetObjectOpacity(target, p.fillOpacity.value, p.penOpacity.value);
    if (byClass && (p.fillOpacityByClass || p.penOpacityByClass))
      gSDK->SetOpacityByClass(target, p.fillOpacityByClass, p.penOpacityByClass);
  }
  // Drop shadow: on or off, and the source's record or none.
  if (On(state, kObjectDropShadow)) {
    gSDK->SetDropShadowOn(target, p.shadowOn != 0);
    uint8_t own[40];
    if (p.shadowRecordPresent)
      gSDK->SetDropShadowData(target, p.shadowRecord);
    else if (gSDK->GetDropShadowData(target, own))
      gSDK->RemoveDropShadowData(target);
  }
  ApplyLabels(target, state);
  // The pen and the colours go to the pen object, which also says what of
  // them may change.
  // Only the fill and pen bytes govern a put-down; the everything-fixed byte
  // is for pick-up alone.
  const KDObjectHandle pen = PenObjectOf(target);
  uint8_t fixedBytes[3] = {0, 0, 0};
  gSDK->HostRequest(7011, const_cast<KDObjectHandle*>(&pen), fixedBytes);
  const bool fillAllowed = fixedBytes[1] == 0, penAllowed = fixedBytes[2] == 0;
  // Pen.
  if (penAllowed) {
    if (On(state, kPenStyle)) {
      gSDK->SetLineStyle(pen, p.lineStyle);
      if (byClass && p.lineStyleByClass) gSDK->SetLineStyleByClass(pen);
      // The dash goes along only when the target now draws a dash style.
      if (gSDK->GetLineStyle(pen) < 0 && HasDash(p))
        for (size_t i = 0; i < std::size(PickedRecord::kDashProperties); ++i)
          if (p.dashRead[i]) {
            TaggedValueRecord value = p.dash[i];
            gSDK->SetObjectProperty(pen, PickedRecord::kDashProperties[i], &value);
          }
    }
    // An inner object draws its pen only for a line weight.
    if (pen != target) gSDK->SetInnerPenShown(target, p.lineWeight != 0);
    if (On(state, kLineWeight)) {
      gSDK->SetPenPattern(pen, p.lineWeight);
      if (byClass && p.lineWeightByClass) gSDK->SetPenPatternByClass(pen);
    }
  }
  ApplyText(target, state);
  const std::vector<KDObjectHandle> ownIFC = KeepOwnIFCRecords(target);
  ApplyRecords(target, state);
  ApplyIFCData(target, ownIFC, state);
  ApplyStructure(target, state);
  ApplyViewport(target, state);
  ApplyChainDimension(target, state);
  // Fill pattern.
  if (On(state, kFillStyle) && fillAllowed) {
    gSDK->SetFillPattern(target, p.fillPattern);
    if (byClass && p.fillByClass) gSDK->SetFillPatternByClass(target);
    ApplyFillMapping(target, p);
  }
  // Textures, unless the target keeps its own.
  if (On(state, kFillTexture) && !keepsTextures && TakesTextures(target)) {
    TextureBlock give;
    give.object = target;
    give.noClassBinding = byClass ? 0 : 1;
    give.mode = 1;
    gSDK->HostRequest(4005, &give, nullptr);
  }
  // Colours: only the chosen ones replace the target's.
  if (p.colorsPicked && TakesObjectColors(target)) {
    ColorRecord c;
    gSDK->GetObjectColors(pen, c);
    const bool fillWasByClass = gSDK->IsFillColorByClass(pen);
    const bool penWasByClass = gSDK->IsPenColorByClass(pen);
    if (penAllowed && On(state, kPenForeColor)) c.penFore = p.colors.penFore;
    if (penAllowed && On(state, kPenBackColor)) c.penBack = p.colors.penBack;
    if (fillAllowed && On(state, kFillForeColor)) c.fillFore = p.colors.fillFore;
    if (fillAllowed && On(state, kFillBackColor)) c.fillBack = p.colors.fillBack;
    gSDK->SetObjectColors(pen, c);
    const bool fillNone = !On(state, kFillForeColor) && !On(state, kFillBackColor);
    const bool penNone = !On(state, kPenForeColor) && !On(state, kPenBackColor);
    const bool fillBoth = On(state, kFillForeColor) && On(state, kFillBackColor);
    const bool penBoth = On(state, kPenForeColor) && On(state, kPenBackColor);
    if (fillAllowed && ((fillNone && fillWasByClass) || (fillBoth && byClass && p.fillColorsByClass)))
      gSDK->SetFillColorByClass(pen);
    if (penAllowed && ((penNone && penWasByClass) || (penBoth && byClass && p.penColorsByClass)))
      gSDK->SetPenColorByClass(pen);
  }
  // Image effects of the source, whenever the source had them.
  if (p.hasImageEffects) {
    ImageEffectsBlock give;
    give.source = p.imageEffectsSource;
    give.target = target;
    give.objectEffects = On(state, kObjectImageEffects);
    give.viewportEffects = On(state, kViewportImageEffects);
    gSDK->HostRequest(6035, &give, nullptr);
  }
  // Class.
  if (On(state, kOtherClass) && p.className.present) {
    const int32_t index = gSDK->CreateClass(p.className.value);
    if (index >= 0) gSDK->SetObjectClass(target, index);
  }
  // Markers, each end by its own record: the whole record and its
  // visibility, the kind and visibility (the target keeps its angle, size
  // and width), or the size alone.
  if (p.markersPicked && TakesMarkers(target)) {
    const bool kinds = On(state, kLineMarkers), size = On(state, kLineMarkerSize);
    for (const bool first : {true, false}) {
      if (!kinds && !size) break;
      SMarkerStyle own;
      bool ownVisible = false;
      if (first)
        gSDK->GetStartMarker(target, own, ownVisible);
      else
        gSDK->GetEndMarker(target, own, ownVisible);
      SMarkerStyle m = first ? p.startRecord : p.endRecord;
      bool visible = (first ? p.startVisible : p.endVisible) != 0;
      if (kinds && !size) {
        m.angle = own.angle;
        m.size = own.size;
        m.width = own.width;
      } else if (!kinds) {
        const double picked = m.size;
        m = own;
        m.size = picked;
        visible = ownVisible;
      }
      if (first)
        gSDK->SetStartMarker(target, m, visible);
      else
        gSDK->SetEndMarker(target, m, visible);
    }
    if (kinds && size && byClass && p.markersByClass) gSDK->SetMarkerByClass(target);
  }
  // The host hears that the target's attributes were replaced.
  gSDK->HostRequest(1029, &target, nullptr);
  NotifyParametricTarget(target, state);
  if (pen != target) gSDK->ResetObject(pen);
  gSDK->ResetObject(target);
}

void ApplyToChosenObject(KDObjectHandle target, EyedropperState& state) {
  gSDK->RecordObjectBeforeChange(target);
  ApplyToObject(target, state, false);
}

}  // namespace Attrpicker
