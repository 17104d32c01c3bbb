#include "outlet/ExtOutletObj.h"

#include "outlet/OutletCursorHandles.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "HostQuery.h"
#include "IIrrigationContentHost.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/AutoClass.h"
#include "data/DataOutlet.h"
#include "data/IrrigationUnits.h"
#include "data/ParamDefs.h"
#include "network/ObjectKinds.h"
#include "outlet/OutletCoverage3D.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDBitmapObj.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDParametricObj;

namespace {

const YDFC::ExtensionSupport::ParametricDefinitionByName kOutletDefinition{
    "ExtOutlet", "LocalizedName", 0, true, true, false, false, false, false};

const SInfoLabels kOutletLabels{"Show Flow",      "Show Pressure",       "Flow", "Calc Flow",
                                "Input Pressure", "Calc Input Pressure", true};

bool Positive(double v) { return v > 1e-13; }

// The strip's rectangle: its lower-left corner by pattern, W along x, L along y.
YDPolygon2D StripRectangle(int32_t pattern, double w, double l) {
  double x = 0, y = 0;
  switch (pattern) {
    case 2: x = -w; break;
    case 3: x = -w / 2; break;
    case 4: x = -w / 2, y = -l / 2; break;
    case 5: y = -l / 2; break;
    default: break;
  }
  YDPolygon2D r;
  r.AddVertex(x, y);
  r.AddVertex(x + w, y);
  r.AddVertex(x + w, y + l);
  r.AddVertex(x, y + l);
  r.SetClosed(true);
  return r;
}

// Draws one coverage (design or calculated) into the object being
// regenerated, in its coverage class.
void DrawCoverage(KDObjectHandle h, Data::CDataOutlet& data, bool design, bool in3D) {
  const int32_t classKind = design ? Data::kClassOutletCoverageDesign : Data::kClassOutletCoverageCalc;
  if (in3D) DrawCoverage3D(h, data, design, classKind);
  Data::CAutomatricClass classes;
  const int32_t pattern = data.GetArcPatternKind();
  if (pattern > 0) {
    double w = 0, l = 0;
    data.GetEffectiveRadii(design, w, l);
    if (!Positive(w) || !Positive(l)) return;
    YDFC::YDObjects::YDPolygon2DObj strip(StripRectangle(pattern, w, l));
    if (!strip.GetHandle()) return;
    strip.GetObjectAttr().SetFillNone();
    classes.ApplyKindClass(strip.GetHandle(), classKind);
    return;
  }
  const double r = data.GetEffectiveRadius(design), a = data.GetNormalizedArc();
  if (!Positive(r) || !Positive(a)) return;
  KDObjectHandle arc = JD_CreateArc(gHostCallBack, WorldRect{r, -r, -r, r}, 0, a);
  if (!arc) return;
  YDFC::YDObjects::YDObject(arc).GetObjectAttr().SetFillNone();
  classes.ApplyKindClass(arc, classKind);
  if (std::fabs(a - 360) <= 1e-13 * 360) return;
  const double rad = a * M_PI / 180;
  // The host's points keep y first: each is set by name.
  for (const double angle : {0.0, rad}) {
    WorldPt end;
    end.x = r * std::cos(angle);
    end.y = r * std::sin(angle);
    KDObjectHandle side = JD_CreateLine(gHostCallBack, WorldPt{}, end);
    if (side) classes.ApplyKindClass(side, classKind);
  }
}

double XAxisAngle(const YDFC::Math::YDTransformMatrix& m) {
  const auto u = m.GetUVector();
  return std::atan2(u.y, u.x) * 180 / M_PI;
}

// A mirrored (or singular) placement becomes a plain turn with the same
// offset: a left strip turned round is a right one and the other way round;
// an arc starts where its mirrored image ended.
void NormaliseMirroredPlacement(KDObjectHandle h, Data::CDataOutlet& data) {
  YDFC::YDObjects::YDObject object(h);
  YDFC::Math::YDTransformMatrix m;
  object.GetEntityMatrix(m);
  if (!m.IsSingularOrMirrored()) return;
  const double angle = XAxisAngle(m);
  YDFC::Math::YDTransformMatrix plain;
  plain.SetIdentity();
  const int32_t pattern = data.GetArcPatternKind();
  if (pattern > 0) {
    const bool sided = pattern == 1 || pattern == 2;
    plain.RotateWorldZ(sided ? angle - 180 : angle);
    const int32_t turned = pattern == 1 ? 2 : pattern == 2 ? 1 : pattern;
    // Written back with the stored sizes, not the reduced ones drawn: the
    // record keeps its sizes before the reduction. Writing the effective
    // (reduced) width and length back would be wrong: they would be reduced
    // again when drawn, so every mirroring would shrink the outlet's coverage
    // by the reduction once more. Only the pattern follows the turn.
    data.SetStripSize(turned, data.GetReal("Radius") * 1000, data.GetReal("Radius2") * 1000);
    const TXString name = data.GetText("Symbol Name");
    if (KDObjectHandle symbol = name.IsEmpty() ? nullptr : data.GetSymbolDefinition(name)) {
      if (gSDK->GetObjectType(symbol) == 16) {
        TXString symbolName;
        gSDK->GetObjectName(symbol, symbolName);
        SetProfileSymbol(h, symbolName);
      }
    }
  } else {
    plain.RotateWorldZ(angle - data.GetNormalizedArc());
  }
  plain.SetOffset(m.GetOffset());
  object.SetEntityMatrix(plain);
}

constexpr int16_t kSymbolType = 15;

// The plan symbol group: copies of the profile group's members (with "Non
// Poly Only" a symbol's own objects in its place, transformed as the
// instance places them), scaled, turned back by the outlet's rotation so
// that they keep their orientation in the drawing (emitters turn with the
// outlet), and for an arc set off along the arc's bisector; a locus alone
// when the profile group has no member. The group is made in the object and
// answered; name: the last symbol met ("" for none).
KDObjectHandle BuildOutletSymbolGroup(KDObjectHandle object, Data::CDataOutlet& data, TXString& name,
                                       IIrrigationContentHost* content) {
  const double scale = data.GetReal("Symbol Scale");
  const bool scaled = std::fabs(scale - 1) > 1e-13 * std::fmax(std::fabs(scale), 1.0);
  const bool explode = data.GetText("Symbol Rotation") == "Non Poly Only";
  const bool emitter = data.GetType() == Data::CDataOutlet::kEmitter;
  const bool arcPattern = data.GetArcPatternKind() == 0;
  const double half = data.GetNormalizedArc() / 2 * M_PI / 180;
  const double along = data.GetReal("Symbol Offset");
  const double sine = std::sin(half);
  const double reach = std::fabs(sine) <= 1e-13 ? along : along / sine;
  const YDFC::Math::YDPoint2D offset(std::cos(half) * reach, std::sin(half) * reach);
  YDFC::Math::YDTransformMatrix placed;
  YDFC::YDObjects::YDObject(object).GetEntityMatrix(placed);
  const double turn = XAxisAngle(placed);

  YDFC::YDObjects::YDGroupObj group;
  KDObjectHandle g = group.GetHandle();
  if (!g) return nullptr;
  std::vector<KDObjectHandle> copies;
  name = TXString();
  bool anyMember = false;
  KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, object);
  for (KDObjectHandle m = profile ? gSDK->GetFirstMemberObject(profile) : nullptr; m; m = gSDK->GetNextObject(m)) {
    anyMember = true;
    const int16_t type = gSDK->GetObjectType(m);
    if (type == 0) continue;
    if (type == kSymbolType) gSDK->GetObjectName(gSDK->GetObjectDefinition(m), name);
    if (explode && type == kSymbolType) {
      YDFC::Math::YDTransformMatrix instance;
      YDFC::YDObjects::YDObject(m).GetEntityMatrix(instance);
      KDObjectHandle definition = gSDK->GetObjectDefinition(m);
      for (KDObjectHandle d = definition ? gSDK->GetFirstMemberObject(definition) : nullptr; d;
           d = gSDK->GetNextObject(d)) {
        if (gSDK->GetObjectType(d) == 0) continue;
        KDObjectHandle copy = gSDK->DuplicateObject(d);
        if (!copy) continue;
        // Out of the list being walked at once: a copy lands beside its
        // original.
        group.AddObject(copy);
        // Where the instance draws it, scale and mirror included.
        YDFC::YDObjects::YDObject(copy).TransformObject(instance);
        copies.push_back(copy);
      }
      continue;
    }
    if (KDObjectHandle copy = gSDK->DuplicateObject(m)) {
      group.AddObject(copy);
      copies.push_back(copy);
    }
  }
  // The arc the content's symbol is drawn for: a symbol drawn for another
  // arc turns to face the middle of this one.
  int32_t symbolArc = 360;
  bool knowsArc = false;
  if (content) {
    TXString arcText;
    content->GetSymbolArc(name, arcText);
    if (!arcText.IsEmpty()) {
      knowsArc = true;
      symbolArc = int32_t(std::strtol(arcText.GetStdString().c_str(), nullptr, 10));
    }
  }
  const TXString rotation = data.GetText("Symbol Rotation");
  const bool towardCoverage = rotation == "Toward Coverage";
  for (KDObjectHandle copy : copies) {
    if (scaled) ScaleSymbolCopy(copy, scale);
    const int16_t type = gSDK->GetObjectType(copy);
    const bool turns = explode ? type != 3 && type != 5 && type != 21 : towardCoverage;
    if (knowsArc && symbolArc != 360 && turns)
      YDFC::YDObjects::YDObject(copy).RotateObject(YDFC::Math::YDPoint2D(0, 0),
                                                   (data.GetNormalizedArc() - symbolArc) / 2);
    // Otherwise it keeps its orientation in the drawing (an emitter turns
    // with the outlet).
    else if (!emitter && std::fabs(turn) > 1e-13)
      YDFC::YDObjects::YDObject(copy).RotateObject(YDFC::Math::YDPoint2D(0, 0), -turn);
    if (arcPattern) YDFC::YDObjects::YDObject(copy).MoveObject(offset);
    gSDK->ResetObject(copy);
  }
  // The insertion point, where pipes join the object.
  if (!anyMember)
    if (KDObjectHandle locus = JD_CreateLocus(gHostCallBack, WorldPt{})) group.AddObject(locus);
  return g;
}

int32_t OutletClass(int32_t type) {
  return type == Data::CDataOutlet::kRotor     ? Data::kClassOutletRotor
         : type == Data::CDataOutlet::kEmitter ? Data::kClassOutletDripNozzle
                                               : Data::kClassOutletSpray;
}

}  // namespace

bool ReplaceOutletSymbol(KDObjectHandle outlet, const TXString& symbolName, bool regenerate) {
  if (!YDParametricObj::IsParametricObject(outlet)) return false;
  KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, outlet);
  if (profile &&
      YDFC::YDObjects::YDObject(gSDK->GetFirstMemberObject(profile)).FindFirstObjectOfType(YDFC::YDObjects::kTypeBitmap))
    return true;
  auto definitionOf = [](KDObjectHandle h) { return h && gSDK->GetObjectType(h) == 16 ? h : nullptr; };
  KDObjectHandle definition = definitionOf(Data::CDataOutlet(outlet).GetSymbolDefinition(symbolName));
  if (!definition) definition = definitionOf(gSDK->GetNamedObject(symbolName));
  if (!definition) return true;
  TXString name;
  gSDK->GetObjectName(definition, name);
  KDObjectHandle instance = SetProfileSymbol(outlet, name);
  if (instance && regenerate) {
    gSDK->ResetObject(instance);
    gSDK->ResetObject(outlet);
  }
  return true;
}

KDObjectHandle CreateOutletCoverageShape(KDObjectHandle outlet) {
  if (!outlet) return nullptr;
  Data::CDataOutlet data(outlet);
  const bool design = ShowsDesignValues();
  const int32_t pattern = data.GetArcPatternKind();
  if (pattern > 0) {
    double w = 0, l = 0;
    data.GetEffectiveRadii(design, w, l);
    if (!Positive(w) || !Positive(l)) return nullptr;
    return YDFC::YDObjects::YDPolygon2DObj(StripRectangle(pattern, w, l)).GetHandle();
  }
  const double r = data.GetEffectiveRadius(design), a = data.GetNormalizedArc();
  if (!Positive(r) || !Positive(a)) return nullptr;
  KDObjectHandle arc = JD_CreateArc(gHostCallBack, WorldRect{r, -r, -r, r}, 0, a);
  if (!arc) return nullptr;
  // Converted in place: the arc itself becomes the polyline.
  KDObjectHandle outline = gSDK->ConvertToPolyline(arc, false);
  if (outline != arc) gSDK->DeleteObject(arc, false);
  return outline;
}

CExtOutletObj::CExtOutletObj(CallBackBlock* block)
    : CExtConnectedObj(block, kOutletDefinition, Data::gOutletParamDefs, Data::gOutletChoiceDefs, kOutletName,
                       kPointAlongKinds, kNoKinds) {}

void CExtOutletObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles) {
    SetProducedProvider(new (std::nothrow) CProviderOutletCursorHandles(this, kPointAlongKinds, kNoKinds));
    return;
  }
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane) {
    SetProducedProvider(CreateOutletShapePane(this));
    return;
  }
  CExtConnectedObj::CreateProvider();
}

CExtOutletObj_EventSink::CExtOutletObj_EventSink(IYDUnknown* owner)
    : CConnectedPointObjectParametric_EventSink(owner, kPointAlongKinds, kNoKinds),
      fContent(QueryHostInterface<IIrrigationContentHost>(IID_IIrrigationContentHost)) {}

int32_t CExtOutletObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedPointObjectParametric_EventSink::OnInitProperties(codeRef);
  const int32_t type = codeRef ? codeRef : CodeRefOfCurrent();
  SetSymbolPointTypeProperties(type, kOutletTypeProperty);
  return 0;
}

int32_t CExtOutletObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  ResetOnStateRequest(state, GetCurrentObject());
  return 0;
}

int32_t CExtOutletObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  SetRegenerationProperty(h);
  Data::CDataOutlet data(h);
  // A regeneration the calculation asked for keeps what it wrote.
  if (!data.GetBool("__ResetAfterCalc")) {
    data.UpgradeParameters();
    data.UpdateDesignFromPressure();
  }
  Data::CAutomatricClass classes;
  classes.ApplyKindClass(h, OutletClass(data.GetType()));
  bool design = true;
  {
    if (fUnits) design = fUnits->GetDisplayDesignedInfo();
  }
  NormaliseMirroredPlacement(h, data);
  // The symbol drawn names the outlet's symbol.
  TXString symbolName;
  KDObjectHandle symbolGroup = BuildOutletSymbolGroup(h, data, symbolName, fContent.Get());
  data.SetText("Symbol Name", symbolName);
  // An emitter's footprint turns with it; any other's stands upright in the
  // drawing, as its labels read.
  const bool emitter = data.GetType() == Data::CDataOutlet::kEmitter;
  const Data::CObjConnected connected(h);
  YDPolygon2D footprint = GetBoundsPolygon(h, emitter);
  const bool coverage = data.GetBool("Show Coverage") || data.GetBool("Show Coverage 3D");
  if (coverage) {
    classes.InitClassPairVisibility(design, Data::kClassOutletCoverageDesign, Data::kClassOutletCoverageCalc);
    const bool in3D = data.GetBool("Show Coverage 3D");
    DrawCoverage(h, data, false, in3D);
    DrawCoverage(h, data, true, in3D);
  }
  // Drawn over the coverage.
  if (symbolGroup) {
    KDObjectHandle last = nullptr;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) last = m;
    if (last && last != symbolGroup) gSDK->InsertObjectAfter(symbolGroup, last);
  }
  // As many slots as points are placed. Two descriptions disagree: the
  // outlet's regeneration would reserve one slot per strip size above 0
  // (its coverage handle count), while the outlet record, which owns the
  // coverage control points, places both points of a strip (width and
  // length) whenever the strip shows any coverage. The record's rule holds:
  // the slots follow what it places, since with a slot short its second
  // point would land in the first label's slot.
  const int16_t coverageHandles = design ? int16_t(data.GetCoverageControlPoints().size()) : 0;
  // A symbol of its own places the labels beside itself; without one they
  // stand beside the coverage.
  if (!JD_GetCustomObjectProfileGroup(gHostCallBack, h)) footprint = GetBoundsPolygon(h, emitter);
  const double turn = emitter ? 0 : -XAxisAngle([&] {
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
    return m;
  }());
  const int16_t shown = DrawInfoLabels(h, footprint, kOutletLabels, turn);
  CConnectedPointObjectParametric_EventSink::AddConnectionControlPoints(connected, int16_t(shown + coverageHandles));
  if (design) data.AddCoverageControlPoints();
  AddInfoLabelControlPoints(h, kOutletLabels, coverageHandles);
  data.ResetCalculated(Tools::IsCalculationPending());
  Tools::RequestCalculation(false);
  return 0;
}

}  // namespace Irrigation::Extensions
