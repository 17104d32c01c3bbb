#include "outlet/ExtOutletObj.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/AutoClass.h"
#include "data/DataOutlet.h"
#include "data/IrrigationUnits.h"
#include "data/ParamDefs.h"
#include "network/ObjectKinds.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDParametricObj;

namespace {

const YDFC::ExtensionSupport::ParametricDefinitionByName kOutletDefinition{
    "ExtOutlet", "LocalizedName", 0, true, true, false, false, false, false};

const SInfoLabels kOutletLabels{"Show Flow", "Show Pressure", "Flow", "Calc Flow", "Input Pressure",
                                "Calc Input Pressure"};

// A plain outlet without a symbol: a small circle around its insertion point.
constexpr double kOutletSymbolRadius = 25.4;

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
void DrawCoverage(Data::CDataOutlet& data, bool design) {
  const int32_t classKind = design ? Data::kClassOutletCoverageDesign : Data::kClassOutletCoverageCalc;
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
  for (const WorldPt end : {WorldPt{r, 0}, WorldPt{r * std::cos(rad), r * std::sin(rad)}}) {
    KDObjectHandle side = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, end);
    if (side) classes.ApplyKindClass(side, classKind);
  }
}

int32_t OutletClass(int32_t type) {
  return type == Data::CDataOutlet::kRotor     ? Data::kClassOutletRotor
         : type == Data::CDataOutlet::kEmitter ? Data::kClassOutletDripNozzle
                                               : Data::kClassOutletSpray;
}

}  // namespace

CExtOutletObj::CExtOutletObj(CallBackBlock* block)
    : CExtConnectedObj(block, kOutletDefinition, Data::gOutletParamDefs, Data::gOutletChoiceDefs, kOutletName,
                       kPointAlongKinds, kNoKinds) {}

CExtOutletObj_EventSink::CExtOutletObj_EventSink(IYDUnknown* owner)
    : CConnectedPointObjectParametric_EventSink(owner, kPointAlongKinds, kNoKinds) {}

int32_t CExtOutletObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedPointObjectParametric_EventSink::OnInitProperties(codeRef);
  const int32_t type = codeRef ? codeRef : CodeRefOfCurrent();
  SetSymbolPointTypeProperties(type);
  JD_SetObjectTypeProperty(gHostCallBack, type, 7, true);
  return 0;
}

int32_t CExtOutletObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  ResetOnStateRequest(state, GetCurrentObject());
  return 0;
}

int32_t CExtOutletObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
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
    Data::CUnitsServiceRef units;
    if (units) design = units->GetDisplayDesignedInfo();
  }
  // The symbol drawn names the outlet's symbol.
  data.SetText("Symbol Name", RebuildSymbolGeometry(h, kOutletSymbolRadius));
  const bool coverage = data.GetBool("Show Coverage") || data.GetBool("Show Coverage 3D");
  if (coverage) {
    classes.InitClassPairVisibility(design, Data::kClassOutletCoverageDesign, Data::kClassOutletCoverageCalc);
    DrawCoverage(data, false);
    DrawCoverage(data, true);
  }
  std::vector<Data::CDataOutlet::SControlPoint> points;
  if (design) points = data.GetCoverageControlPoints();
  if (data.GetBool("Show Flow") || data.GetBool("Show Pressure"))
    classes.InitClassPairVisibility(design, Data::kClassReportInfoDesign, Data::kClassReportInfoCalculated);
  FinishPointObject(h, kOutletLabels, int16_t(points.size()));
  for (const auto& p : points) gSDK->SetControlPoint(h, p.slot, WorldPt3{p.x, p.y, 0}, true, false, p.id);
  data.ResetCalculated(Tools::IsCalculationPending());
  Tools::RequestCalculation(false);
  return 0;
}

}  // namespace Irrigation::Extensions
