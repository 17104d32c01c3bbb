/*
 * Draws what point objects have in common: symbol geometry copied from the profile group, then
 * flow and pressure labels beside the footprint, then the control points. The object's stored
 * parameters are the shared state, since drawing a label without an overridden place writes its
 * coordinates there and the control points read them back. Labels must therefore be drawn before
 * their control points are added, and FinishPointObject keeps that order once the symbol is in
 * place. The remaining functions give an object its profile symbol, set type properties and a host
 * variable, and answer state messages with a reset.
 */
#include "poc/PointObjects.h"

#include <cfloat>
#include <cmath>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "data/AutoClass.h"
#include "network/ObjectKinds.h"
#include "network/ObjectSinks.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDSymbolObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDObject;

namespace {
// The type of a placed symbol instance, not of the symbol definition it refers to, which has type
// 16.
constexpr int16_t kSymbolType = 15;
}

TXString RebuildSymbolGeometry(KDObjectHandle object) {
  Tools::CStoredParamProvider record(object);
  return RebuildSymbolGeometry(object, record);
}

TXString RebuildSymbolGeometry(KDObjectHandle object, Tools::CStoredParamProvider& record) {
  const double scale = record.GetReal("Symbol Scale");
  // The tolerance is relative to the scale, but never below 1e-13, so rounding noise around 1 does
  // not cause a needless scaling. A scale of 2 differs by 1 against a limit of 2e-13 and is
  // applied.
  const bool scaled = std::fabs(scale - 1) > 1e-13 * std::fmax(std::fabs(scale), 1.0);
  TXString name;
  bool drawn = false;
  KDObjectHandle profile = gSDK->GetCustomObjectProfileGroup(object);
  for (KDObjectHandle m = profile ? gSDK->GetFirstMemberObject(profile) : nullptr; m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == 0) continue;
    // Only the copy is scaled and moved into the object. The profile group keeps its original
    // size, so with a scale of 2 each regeneration starts again from the unscaled member and gives
    // 2, not 4.
    KDObjectHandle copy = gSDK->DuplicateObject(m);
    if (!copy) continue;
    const bool symbol = gSDK->GetObjectType(copy) == kSymbolType;
    if (scaled) ScaleSymbolCopy(copy, scale);
    // With several symbols in the group the last one copied gives the answer; a group of plain
    // geometry leaves the name empty.
    if (symbol) gSDK->GetObjectName(JD_GetDefinition(gHostCallBack, copy), name);
    JD_ResetObject(gHostCallBack, copy);
    YDObject(copy).AddToContainer(object);
    // Set only after a member was really copied, so a missing group, an empty one and one whose
    // duplicates all fail end at the locus below.
    drawn = true;
  }
  if (!drawn) {
    // The insertion point, where pipes join the object.
    if (KDObjectHandle locus = JD_CreateLocus(gHostCallBack, WorldPt{})) YDObject(locus).AddToContainer(object);
  }
  return name;
}

void SetRegenerationProperty(KDObjectHandle object) {
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = 1;
  gSDK->SetObjectProperty(object, 800, &on);
}

void ScaleSymbolCopy(KDObjectHandle copy, double scale) {
  if (gSDK->GetObjectType(copy) == kSymbolType) {
    TaggedValueRecord kind, factor;
    kind.type = kTaggedShort;
    const int16_t two = 2;
    // The record holds its value as raw bytes, so the number's width must match the type tag: two
    // bytes for the short, a whole double for the real.
    std::memcpy(kind.value, &two, sizeof two);
    factor.type = kTaggedReal;
    std::memcpy(factor.value, &scale, sizeof scale);
    gSDK->SetObjectProperty(copy, 101, &kind);
    gSDK->SetObjectProperty(copy, 102, &factor);
  } else {
    WorldPt origin;
    gSDK->ScaleObject(copy, origin, scale, scale);
  }
}

KDObjectHandle SetProfileSymbol(KDObjectHandle object, const TXString& symbolName, bool resetFirst) {
  const KDObjectHandle definition = gSDK->GetNamedObject(symbolName);
  const KDObjectHandle instance =
      definition ? YDFC::YDObjects::YDSymbolObj(definition, YDFC::Math::YDTransformMatrix()).GetHandle() : nullptr;
  // An unknown name ends here, before the object is touched, so its present profile group stays.
  if (!instance) return nullptr;
  if (resetFirst) gSDK->ResetObject(instance);
  gSDK->SetCustomObjectProfileGroup(object, instance);
  return instance;
}

namespace {

// Where one value's pair of labels stands: the object, its open record and
// footprint, the side of the footprint, the turn of the text and the
// parameters that hold an overridden place.
struct SLabelContext {
  // The record and the footprint are only borrowed by reference, so a context must not outlive the
  // call that builds it.
  KDObjectHandle object;
  Tools::CStoredParamProvider& record;
  const YDPolygon2D& footprint;
  bool above;
  double textTurn;
  const char* overrideFlag;
  const char* xName;
  const char* yName;

  // One label text block, in the report class of its kind of value.
  void PlaceInfoLabel(const TXString& content, bool isDesign) const;
};

void SLabelContext::PlaceInfoLabel(const TXString& content, bool isDesign) const {
  const SLabelContext& label = *this;
  KDObjectHandle text = DrawLabelText(content, YDPoint2D(0, 0),
                                      isDesign ? Data::kClassReportInfoDesign : Data::kClassReportInfoCalculated);
  if (!text) return;
  // The text just drawn measures itself.
  struct STextBounds : IBoundsProvider {
    KDObjectHandle text;
    explicit STextBounds(KDObjectHandle t) : text(t) {}
    void GetBounds(YDFC::Math::YDRectangle2D& out) const override { out = YDObject(text).GetObjectBounds(); }
  };
  YDPoint2D at(label.record.GetReal(label.xName), label.record.GetReal(label.yName));
  if (!label.record.GetBool(label.overrideFlag)) {
    // The place depends on the size of the text, so the text has to be drawn at the origin before
    // this can be worked out. Storing the result lets the label's control point find it; a place
    // that was overridden skips this and is used as stored.
    at = CConnectedPointObjectParametric_EventSink::GetPointBesideBounds(STextBounds(text), label.object,
                                                                         label.footprint, label.above, true);
    label.record.SetReal(label.xName, at.x);
    label.record.SetReal(label.yName, at.y);
  }
  // The text was drawn at (0, 0), so a place of (30, -12) is also the distance to move it. The
  // turn comes afterwards, because it goes about the place reached.
  YDObject(text).MoveObject(at);
  // Turned back by the object's rotation, the text reads across the
  // drawing.
  if (std::fabs(label.textTurn) > 1e-13) YDObject(text).RotateObject(at, label.textTurn);
}

void PlaceLabelPair(KDObjectHandle object, Tools::CStoredParamProvider& record, const YDPolygon2D& footprint,
                    bool above, double textTurn, const char* overrideFlag, const char* xName, const char* yName,
                    const TXString& design, const TXString& calculated) {
  const SLabelContext label{object, record, footprint, above, textTurn, overrideFlag, xName, yName};
  label.PlaceInfoLabel(design, true);
  // Without an override both labels work out a place and store it under the same names, so the one
  // placed second is the one the record keeps.
  label.PlaceInfoLabel(calculated, false);
}

// The designed and calculated label of a value stand at one place: the
// report classes, made here when the document has none, show one of them as
// the display setting says.
void EnsureReportClasses() {
  // EnsureDesignCalculatedClasses is what the module's account of its services calls this; the automatic classes'
  // own account names it InitClassPairVisibility, and that name holds.
  Data::CAutomatricClass().InitClassPairVisibility(ShowsDesignValues(), Data::kClassReportInfoDesign,
                                                   Data::kClassReportInfoCalculated);
}

int16_t PlaceInfoLabels(KDObjectHandle object, Tools::CStoredParamProvider& record, const YDPolygon2D& footprint,
                        const SInfoLabels& labels, double textTurn) {
  int16_t shown = 0;
  if (record.GetBool(labels.showFlow)) {
    PlaceLabelPair(object, record, footprint, labels.flowAbove, textTurn, "__AreFlowCoordsOverrided",
                   "__ControlPtFlowX", "__ControlPtFlowY", FormatIrrigationValue(6, record.GetReal(labels.designFlow)),
                   FormatIrrigationValue(6, record.GetReal(labels.calcFlow)));
    // Counts values, not texts: a shown value draws two texts but takes one control point.
    ++shown;
  }
  if (record.GetBool(labels.showPressure)) {
    // The negated side keeps the two values apart: with flowAbove false the flow goes below the
    // footprint and the pressure above.
    PlaceLabelPair(object, record, footprint, !labels.flowAbove, textTurn, "__ArePressureCoordsOverrided",
                   "__ControlPtPressureX", "__ControlPtPressureY",
                   FormatIrrigationValue(7, record.GetReal(labels.designPressure)),
                   FormatIrrigationValue(7, record.GetReal(labels.calcPressure)));
    ++shown;
  }
  return shown;
}

}  // namespace

int16_t DrawInfoLabels(KDObjectHandle object, Tools::CStoredParamProvider& record, const YDPolygon2D& footprint,
                       const SInfoLabels& labels, double textTurn) {
  // A point object's report classes exist once it is drawn, shown labels or
  // not.
  EnsureReportClasses();
  return PlaceInfoLabels(object, record, footprint, labels, textTurn);
}

int16_t DrawInfoLabels(KDObjectHandle object, const YDPolygon2D& footprint, const SInfoLabels& labels,
                       double textTurn) {
  Tools::CStoredParamProvider record(object);
  // An outlet makes them only for a label it shows.
  if (record.GetBool(labels.showFlow) || record.GetBool(labels.showPressure)) EnsureReportClasses();
  return PlaceInfoLabels(object, record, footprint, labels, textTurn);
}

void AddInfoLabelControlPoints(KDObjectHandle object, Tools::CStoredParamProvider& record, const SInfoLabels& labels,
                               int32_t firstIndex) {
  int32_t index = firstIndex;
  if (record.GetBool(labels.showFlow)) {
    WorldPt3 p;
    p.x = record.GetReal("__ControlPtFlowX");
    p.y = record.GetReal("__ControlPtFlowY");
    // The index advances only for a shown flow label, so the numbers stay without gaps. From a
    // first index of 2, flow and pressure take 2 and 3, while pressure alone takes 2.
    gSDK->SetControlPoint(object, index++, p, true, false, EControlPoint::FlowPt);
  }
  if (record.GetBool(labels.showPressure)) {
    WorldPt3 p;
    p.x = record.GetReal("__ControlPtPressureX");
    p.y = record.GetReal("__ControlPtPressureY");
    gSDK->SetControlPoint(object, index, p, true, false, EControlPoint::PressurePt);
  }
}

void AddInfoLabelControlPoints(KDObjectHandle object, const SInfoLabels& labels, int32_t firstIndex) {
  Tools::CStoredParamProvider record(object);
  AddInfoLabelControlPoints(object, record, labels, firstIndex);
}

void FinishPointObject(KDObjectHandle h, Tools::CStoredParamProvider& record, const SInfoLabels& labels,
                       int16_t reserved) {
  const Data::CObjConnected object(h);
  // Taken after the symbol is drawn and before the labels, which are placed against it.
  const YDPolygon2D footprint = CConnectedPointObjectParametric_EventSink::GetBoundsPolygon(h);
  const int16_t shown = DrawInfoLabels(h, record, footprint, labels);
  // The sum counts the control points that belong to the kind and the labels. With one reserved
  // and both labels shown it is 3: index 0 is the kind's own, and the labels take 1 and 2.
  CConnectedPointObjectParametric_EventSink::AddConnectionControlPoints(object, int16_t(shown + reserved));
  AddInfoLabelControlPoints(h, record, labels, reserved);
}

void SetPointTypeProperties(int32_t type, int32_t markProperty) {
  void* out = nullptr;
  // When the host does not offer the service, the type is left as it is and the caller is not
  // told.
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0 || !out) return;
  auto* props = static_cast<IExtendedProps*>(out);
  props->SetObjectPropertyChar(type, 1, 1);
  props->SetObjectPropertyChar(type, 24, 3);
  props->SetObjectPropertyBool(type, 18, true);
  // Zero stands for no further property, so property 0 cannot be asked for here.
  if (markProperty) props->SetObjectPropertyBool(type, markProperty, true);
  // The query handed over a reference, which has to be given back once the properties are set.
  props->Release();
}

void SetSymbolHostVariable() {
  // A 16-bit value: the host reads two bytes.
  const int16_t on = 1;
  gSDK->SetHostVariable(590, &on);
}

void SetSymbolPointTypeProperties(int32_t type, int32_t markProperty) {
  SetPointTypeProperties(type, markProperty);
  SetSymbolHostVariable();
}

void ResetOnStateRequest(const Yardlow::Extension::ObjectState* state, KDObjectHandle object) {
  // The tests run from left to right, so the data byte is read only for a message of kind 6 that
  // carries data. A first byte of 0, or another kind, leaves the object alone.
  if (state && state->fState == 6 && state->fData && *static_cast<const uint8_t*>(state->fData) == 1)
    gSDK->ResetObject(object);
}

}  // namespace Irrigation::Extensions
