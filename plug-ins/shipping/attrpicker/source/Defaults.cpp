// The document defaults and the state: the first activation reads the
// defaults new objects take, and a pick-up under "pick-up sets defaults"
// writes what it picked back to them.
#include <cstring>
#include <iterator>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "StyleRequestBlock.h"
#include "TaggedValueRecord.h"

namespace Attrpicker {

namespace {

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

int32_t ClassIndexOf(const TXString& name) { return gSDK->GetClassIndexByName(name); }

// A picked fill property as the value a host variable takes: switches as
// 64-bit values, the rest at their own width. False when it was not read.
bool FillVariable(const PickedRecord& p, int16_t property, int16_t variable) {
  for (size_t i = 0; i < std::size(PickedRecord::kFillProperties); ++i) {
    if (PickedRecord::kFillProperties[i] != property || !p.fillPropertyRead[i]) continue;
    const TaggedValueRecord& v = p.fillProperty[i];
    if (v.type == kTaggedReal) {
      double d = 0;
      std::memcpy(&d, v.value, sizeof d);
      return gSDK->SetHostVariable(variable, &d);
    }
    if (v.type == kTaggedLong) {
      int32_t l = 0;
      std::memcpy(&l, v.value, sizeof l);
      return gSDK->SetHostVariable(variable, &l);
    }
    const int64_t on = v.value[0] != 0;
    return gSDK->SetHostVariable(variable, &on);
  }
  return false;
}

// The placement of a resource fill as the defaults of its kind: gradients
// (type 120) and images (type 119).
void PutDownDefaultResourceFill(int32_t index, const PickedRecord& p) {
  KDObjectHandle resource = gSDK->GetObjectByIndex(index);
  const int16_t type = resource ? gSDK->GetObjectType(resource) : 0;
  static constexpr int16_t kGradient[][2] = {{74, 512}, {75, 513}, {76, 516}, {78, 515}};
  static constexpr int16_t kImage[][2] = {{72, 521}, {73, 522}, {74, 523}, {75, 524}, {76, 526}, {77, 527}, {79, 517}};
  if (type == 120)
    for (const auto& pv : kGradient) FillVariable(p, pv[0], pv[1]);
  if (type == 119)
    for (const auto& pv : kImage) FillVariable(p, pv[0], pv[1]);
}

// The document's default wall, slab or roof object (attached to the
// drawing header) gives up its component data and list, then takes the
// picked ones.
void PutDownDefaultComponents(StructureKind kind, const StructurePick& pick) {
  constexpr int16_t kComponentData = 69;
  const int16_t type = kind == StructureKind::Wall ? 127 : kind == StructureKind::Slab ? 107 : 102;
  KDObjectHandle header = gSDK->GetDrawingHeader();
  KDObjectHandle object = header ? gSDK->FindAuxObjectOfType(header, type) : nullptr;
  if (!object) return;
  if (KDObjectHandle own = gSDK->FindAuxObjectOfType(object, kComponentData)) {
    gSDK->DeleteObject(own, false);
    ReplaceComponents(kind, object, {});
  }
  if (!pick.componentData) return;
  if (KDObjectHandle copy = gSDK->DuplicateObject(pick.componentData)) gSDK->AttachAuxObject(copy, object);
  ReplaceComponents(kind, object, pick.components);
}

}  // namespace

void PickUpFromDefaults(EyedropperState* state) {
  if (!state) return;
  EyedropperState& s = *state;
  PickedRecord& p = s.picked;
  if (On(s, kObjectOpacity)) gSDK->GetDefaultOpacity(p.fillOpacity.value, p.penOpacity.value);
  if (On(s, kPenStyle)) p.lineStyle = gSDK->GetDefaultLineStyle();
  if (On(s, kFillStyle)) p.fillPattern = gSDK->GetDefaultFillPattern();
  if (On(s, kLineWeight)) p.lineWeight = gSDK->GetDefaultPenPattern();
  ColorRecord c;
  gSDK->GetDefaultColors(c);
  if (On(s, kPenForeColor)) p.colors.penFore = c.penFore;
  if (On(s, kPenBackColor)) p.colors.penBack = c.penBack;
  if (On(s, kFillForeColor)) p.colors.fillFore = c.fillFore;
  if (On(s, kFillBackColor)) p.colors.fillBack = c.fillBack;
  if (On(s, kOtherClass)) {
    TXString name;
    JD_GetClassName(gHostCallBack, gSDK->GetActiveClass(), name);
    p.className.value = name;
  }
  if (On(s, kWallSlabRoofThickness)) gSDK->GetDefaultWallThickness(p.wallThickness);
  if (On(s, kLineMarkers) || On(s, kLineMarkerSize)) {
    bool start = false, end = false;
    gSDK->GetDefaultMarkersEx(start, end, p.markerStyle, p.markerSize);
    p.startMarker = start, p.endMarker = end;
    gSDK->GetDefaultStartMarker(p.startRecord, start);
    gSDK->GetDefaultEndMarker(p.endRecord, end);
    p.startVisible = start, p.endVisible = end;
  }
}

void PutDownToDefaults(EyedropperState* state) {
  if (!state) return;
  EyedropperState& s = *state;
  const PickedRecord& p = s.picked;
  const int32_t picked = p.className.present ? ClassIndexOf(p.className.value) : -1;
  const bool classMatch = On(s, kOtherClass) || (picked >= 0 && picked == gSDK->GetActiveClass());
  const bool byClass = On(s, kUseClassAttributes) && classMatch;
  if (On(s, kOtherClass) && picked >= 0) gSDK->SetActiveClass(picked);
  if (p.fillOpacity.present && On(s, kObjectOpacity)) {
    gSDK->SetDefaultOpacity(p.fillOpacity.value, p.penOpacity.value);
    if (byClass && (p.fillOpacityByClass || p.penOpacityByClass))
      gSDK->SetDefaultOpacityByClass(p.fillOpacityByClass, p.penOpacityByClass);
  }
  if (p.fillPicked && On(s, kFillStyle)) {
    const int32_t pattern = p.fillPattern;
    const int64_t fillByClass = p.fillByClass;
    gSDK->SetHostVariable(528, &pattern);
    gSDK->SetHostVariable(534, &fillByClass);
    if (pattern < 0) PutDownDefaultResourceFill(-pattern, p);
    if (byClass && p.fillByClass) gSDK->SetDefaultFillByClass();
  }
  if (p.penPicked) {
    if (On(s, kLineWeight)) {
      gSDK->SetDefaultPenPattern(p.lineWeight);
      if (byClass && p.lineWeightByClass) gSDK->SetDefaultPenPatternByClass();
    }
    if (On(s, kPenStyle)) {
      gSDK->SetDefaultLineStyle(p.lineStyle);
      if (byClass && p.lineStyleByClass) gSDK->SetDefaultLineStyleByClass();
    }
  }
  const bool styles = On(s, kWallSlabRoofStyle), components = On(s, kWallSlabRoofComponents);
  if (p.wall.picked) {
    if (On(s, kWallSlabRoofThickness) || components) gSDK->SetDefaultWallThickness(p.wallThickness);
    if (components) PutDownDefaultComponents(StructureKind::Wall, p.wall);
    if (styles) gSDK->SetDefaultWallStyle(p.wall.style);
  }
  if (p.slab.picked) {
    if (components) PutDownDefaultComponents(StructureKind::Slab, p.slab);
    if (styles) gSDK->SetDefaultSlabStyle(p.slab.style);
  }
  if (p.roof.picked) {
    if (components) PutDownDefaultComponents(StructureKind::Roof, p.roof);
    if (styles) gSDK->SetDefaultRoofStyle(p.roof.style);
  }
  if (p.colorsPicked) {
    ColorRecord c;
    gSDK->GetDefaultColors(c);
    if (On(s, kPenForeColor)) c.penFore = p.colors.penFore;
    if (On(s, kPenBackColor)) c.penBack = p.colors.penBack;
    if (On(s, kFillForeColor)) c.fillFore = p.colors.fillFore;
    if (On(s, kFillBackColor)) c.fillBack = p.colors.fillBack;
    gSDK->SetDefaultColors(c);
    if (byClass && p.fillColorsByClass) gSDK->SetDefaultFillColorByClass();
    if (byClass && p.penColorsByClass) gSDK->SetDefaultPenColorByClass();
  }
  // Markers, each end by its own record: the whole record and its
  // visibility, the kind with the picked visibility (only the size stays the
  // default's, unlike an object's apply), or the size alone.
  if (p.markersPicked && (On(s, kLineMarkers) || On(s, kLineMarkerSize))) {
    const bool kinds = On(s, kLineMarkers), size = On(s, kLineMarkerSize);
    for (const bool first : {true, false}) {
      SMarkerStyle own;
      bool ownVisible = false;
      if (first)
        gSDK->GetDefaultStartMarker(own, ownVisible);
      else
        gSDK->GetDefaultEndMarker(own, ownVisible);
      SMarkerStyle m = first ? p.startRecord : p.endRecord;
      bool visible = (first ? p.startVisible : p.endVisible) != 0;
      if (kinds && !size) {
        m.size = own.size;
      } else if (!kinds) {
        const double picked = m.size;
        m = own;
        m.size = picked;
        visible = ownVisible;
      }
      if (first)
        gSDK->SetDefaultStartMarker(m, visible);
      else
        gSDK->SetDefaultEndMarker(m, visible);
    }
    if (kinds && byClass && p.markersByClass) gSDK->SetDefaultMarkersByClass();
  }
  // The text defaults follow a text pick-up whatever the text categories.
  if (p.textStylePicked) {
    TXString font;
    if (gSDK->GetFontName(p.font, font, false)) gSDK->SetHostVariable(100, &font);
    gSDK->SetHostVariable(57, &p.textSize);
    gSDK->SetHostVariable(58, &p.textStyle);
  }
  if (p.textLayoutPicked) {
    gSDK->SetHostVariable(82, &p.hAlign);
    gSDK->SetHostVariable(83, &p.vAlign);
    gSDK->SetHostVariable(84, &p.spacingKind);
    if (p.spacingKind == 0) gSDK->SetHostVariable(85, &p.customSpacing);
  }
}

}  // namespace Attrpicker
