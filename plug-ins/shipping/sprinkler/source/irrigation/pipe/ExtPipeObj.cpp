#include "pipe/ExtPipeObj.h"

#include <new>

#include "HostQuery.h"
#include "IExtendedProps.h"
#include "pipe/PipeCursorHandles.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/AutoClass.h"
#include "data/DataPipe.h"
#include "data/IrrigationUnits.h"
#include "data/ParamDefs.h"
#include "network/ConnectedNetwork.h"
#include "network/CursorHandles.h"
#include "poc/PointObjects.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

const YDFC::ExtensionSupport::ParametricDefinitionByName kDefinition{"ExtPipe", "LocalizedName", 30, true,
                                                                     true,      false,           false, false,
                                                                     false};

// Labels sit half a text height beside the pipe's middle.
constexpr double kLabelGap = 0.5;

// Labels are formatted by the units service alone: without it none is
// drawn.
void DrawLabels(KDObjectHandle h, const Data::CObjConnected& pipe, Data::CIrrigationUnitsImpl* units) {
  if (!units) return;
  // EnsureDesignCalculatedClasses is what the module's account of its services calls this; the class support's own
  // account names it InitClassPairVisibility, and that name holds.
  Data::CAutomatricClass().InitClassPairVisibility(units->GetDisplayDesignedInfo(), Data::kClassReportInfoDesign,
                                                   Data::kClassReportInfoCalculated);
  YDParametricObj params(h);
  const YDPolygon2D& path = pipe.GetPath();
  if (path.GetVertexCount() < 2) return;
  const bool size = params.GetParamBool("Show Nominal Diameter");
  const bool flow = params.GetParamBool("Show Flow");
  if (!size && !flow) return;
  auto format = [units](int32_t unitKind, double value) {
    TXString text;
    units->FormatValue(unitKind, value, text, true);
    return text;
  };
  // The labels stand at the middle of the path, beside the segment that
  // holds it; without that point none is drawn. The middle is found on the
  // flat path itself, not by the SDK's look-up, which put the labels of an
  // opened closed pipe on the wrong side of it.
  YDPoint2D middle;
  ptrdiff_t k = -1;
  if (!Tools::PointAtDistanceOnFlatPath(path, path.GetLength() / 2, middle, k)) return;
  const YDPoint2D direction = path.GetVertexAt(size_t(k) + 1) - path.GetVertexAt(size_t(k));
  // The labels read along the flow: turned by the flow's direction (upside
  // down where the flow runs leftward), the size on the right of it and the
  // flow on the left.
  const YDPoint2D along = params.GetParamBool("__IsFlowDirectionReversed") ? YDPoint2D(-direction.x, -direction.y)
                                                                          : direction;
  const double angle = along.GetAngleDeg();
  const YDPoint2D side = along.Perpendicular().GetNormalized();
  auto place = [&](const TXString& text, double factor, const char* overridden, const char* xName, const char* yName,
                   int32_t classKind) {
    KDObjectHandle label = DrawLabelText(text, YDPoint2D(0, 0), classKind);
    if (!label) return;
    const double height = YDObject(label).GetObjectBounds().GetHeight();
    YDObject(label).RotateObject(YDPoint2D(0, 0), angle);
    YDPoint2D at(params.GetParamReal(xName), params.GetParamReal(yName));
    if (!params.GetParamBool(overridden)) {
      at = YDPoint2D(middle.x + side.x * factor * height, middle.y + side.y * factor * height);
      params.SetParamReal(xName, at.x);
      params.SetParamReal(yName, at.y);
    }
    YDObject(label).MoveObject(at);
    gSDK->SetFillPattern(label, 0);
  };
  // The size label once, in no report class; the flow twice, its calculated
  // and its designed value at one place in the two report classes, of which
  // the document shows one.
  if (size)
    place(format(4, params.GetParamReal("Pipe Size")), kLabelGap, "__AreDiameterCoordsOverrided",
          "__ControlPtDiameterX", "__ControlPtDiameterY", kNoLabelClass);
  if (flow)
    for (bool design : {false, true})
      place(format(6, params.GetParamReal(design ? "Flow" : "Calc Flow")), -kLabelGap,
            "__AreFlowCoordsOverrided", "__ControlPtFlowX", "__ControlPtFlowY",
            design ? Data::kClassReportInfoDesign : Data::kClassReportInfoCalculated);
}

// Where the pipe asks for them, the document's defaults of its type: the
// sleeve diameter (drip tubing has none), the trench depth and the pipe type,
// a changed type bringing its catalogue row. Without the units service the
// pipe keeps its own values.
void ApplyPipeDefaults(Data::CDataPipe& data, Data::CIrrigationUnitsImpl* units) {
  const bool sleeve = data.GetBool("Use Default Sleeve Diameter");
  const bool trench = data.GetBool("Use Default Trench Depth");
  const bool pipeType = data.GetBool("Use Default Pipe Type");
  if (!sleeve && !trench && !pipeType) return;
  if (!units) return;
  const TXString type = data.GetText("Type");
  TXString defaultType;
  // GetDefaultPipeSettings is what the module's account of its services calls the read of the default pipe record;
  // the settings' own account names it GetDripTubingDef, GetMainLineDef and GetLateralLineDef, one per type, and
  // those names hold.
  if (type.EqualNoCase(TXString("Drip Tubing"))) {
    const Data::CDripTubingDef& def = units->GetDripTubingDef();
    if (trench) data.SetReal("Trench Depth", def.trenchDepth);
    defaultType = def.pipeType;
  } else {
    const Data::CPipeDef& def = type.EqualNoCase(TXString("Main")) ? units->GetMainLineDef() : units->GetLateralLineDef();
    if (sleeve) data.SetReal("Sleeve Diameter", def.sleeveDiameter);
    if (trench) data.SetReal("Trench Depth", def.trenchDepth);
    defaultType = def.pipeType;
  }
  // An empty default names no pipe type: the pipe keeps its own. Writing
  // the empty text whenever it differs would be wrong: in a document whose
  // defaults name no pipe type every regeneration would erase the type the
  // pipe was drawn or sized with, and with it its catalogue row (sizes and
  // diameters).
  if (pipeType && !defaultType.IsEmpty() && !defaultType.EqualNoCase(data.GetText("Pipe Type"))) {
    data.SetText("Pipe Type", defaultType);
    // MatchCatalogEntry is what the module's account of its services calls this; the pipe record's own account
    // names it SelectCatalogRecord, and that name holds.
    data.SelectCatalogRecord();
  }
}

}  // namespace

CExtPipeObj::CExtPipeObj(CallBackBlock* block)
    : CExtConnectedObj(block, kDefinition, Data::gPipeParamDefs, Data::gPipeChoiceDefs, kPipeName, kPipeAlongKinds,
                       kPipeEndKinds) {}

void CExtPipeObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane) {
    SetProducedProvider(CreatePipeShapePane(this));
    return;
  }
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles) {
    SetProducedProvider(new (std::nothrow) CProviderPipeCursorHandles(this));
    return;
  }
  CExtConnectedObj::CreateProvider();
}

CExtPipeObj_EventSink::CExtPipeObj_EventSink(IYDUnknown* owner)
    : CConnectedPolygonObjectParametric_EventSink(owner, kPipeAlongKinds, kPipeEndKinds),
      fUnits(Data::QueryUnitsService()) {}

CExtPipeObj_EventSink::~CExtPipeObj_EventSink() {
  if (fUnits) fUnits->Release();
}

int32_t CExtPipeObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedPolygonObjectParametric_EventSink::OnInitProperties(codeRef);
  const int32_t type = codeRef ? codeRef : CodeRefOfCurrent();
  if (YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps)) {
    props->SetObjectTypePropertyChar(type, 10, 2);
    props->SetObjectTypeProperty(type, 45, true);
  }
  return 0;
}

void CExtPipeObj_EventSink::ApplyPipeClass(KDObjectHandle drawn, KDObjectHandle pipe) {
  const TXString type = YDParametricObj(pipe).GetParamString("Type");
  int32_t kind = Data::kClassPipeLateral;
  if (type.EqualNoCase(TXString("Drip Tubing")))
    kind = Data::kClassPipeDripTubing;
  else if (type.EqualNoCase(TXString("Main")))
    kind = Data::kClassPipeMain;
  // ApplyAutomaticClass is what the module's account of its services calls this; the automatic classes' own
  // account names it ApplyKindClass, and that name holds.
  Data::CAutomatricClass().ApplyKindClass(drawn, kind);
}

YDPolygon2D CExtPipeObj_EventSink::BuildPathPolygon(KDObjectHandle pipe) {
  YDPolygon2D polygon;
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, pipe);
  if (!path) return polygon;
  const int16_t type = gSDK->GetObjectType(path);
  if (type != 3 && type != 5 && type != 21) return polygon;
  YDPolygon2DObj(path).GetPolygon(polygon);
  if (polygon.IsClosed()) {
    polygon.OpenPath();
    YDPolygon2DObj opened(polygon);
    if (opened.GetHandle() && !gSDK->SetCustomObjectPath(pipe, opened.GetHandle()))
      opened.DeleteObject(false);
  }
  return polygon;
}

int32_t CExtPipeObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  if (!JD_GetCustomObjectPath(gHostCallBack, h)) return 0;
  Data::CObjPipe pipe(h);
  SetRegenerationProperty(h);
  Data::CDataPipe data(h);
  ApplyPipeDefaults(data, fUnits);
  const YDPolygon2D drawn = BuildPathPolygon(h);
  data.SetReal("Length", ComputePathLength3D(pipe));
  DrawPath3D(h, pipe);
  // Jumps and sleeves keep their size on paper: times the scale of the
  // pipe's layer (the active layer's when it has none).
  const double scale = CExtPipeObj_EventSink::GetDrawingScale(h);
  YDPolygon2DObj line(drawn);
  std::vector<KDObjectHandle> pieces;
  if (line.GetHandle()) {
    ApplyPipeClass(line.GetHandle(), h);
    line.GetObjectAttr().SetFillNone();
    // The path itself never shows an arrow head: the flow arrows do.
    SMarkerStyle marker;
    bool shown = false;
    if (gSDK->GetObjectMarker(line.GetHandle(), marker, shown)) gSDK->SetObjectEndMarker(line.GetHandle(), marker, false);
    pieces.push_back(line.GetHandle());
    DrawJumps(h, pieces, scale, pipe);
  }
  // Sleeves 25.4 long with gaps of 4.
  // LayoutSleeves is what the module's account of its services calls this; the pipe record's own account names it
  // LayOutSleeves, and that name holds.
  pipe.LayOutSleeves(25.4 * scale, 4 * scale);
  const std::vector<YDPoint2D> sleeveEnds = DrawSleeves(h, drawn, scale, pipe);
  if (!data.GetBool("__ResetAfterCalc")) {
    data.SetVersion();
    // UpdatePipeDiameters is what the module's account of its services calls this; the pipe record's own account
    // names it UpdateDiametersFromSize, and that name holds.
    data.UpdateDiametersFromSize();
    data.UpdateElevationChange();
  }
  DrawFlowArrows(h, pieces, pipe);
  DrawLabels(h, pipe, fUnits);
  PlaceControlPoints(h, pipe, sleeveEnds, scale);
  EnsureFittingFormat();
  CopyProfileLines(h);
  // StoreConnections is what the module's account of its services calls this; the connected-object record's own
  // account names it Save, and that name holds.
  pipe.Save();
  ApplyPipeClass(h, h);
  const bool pending = Tools::IsCalculationPending();
  // ClearDesignResults and ClearCalculatedResults are what the module's account of its services calls this; the pipe
  // record's own account names it ResetDesign and ResetCalculated, and that name holds.
  data.ResetDesign(pending);
  data.ResetCalculated(pending);
  // RequestRecalculation is what the module's account of its services calls this; the calculation driver's own
  // account names it RequestCalculation, and that name holds.
  Tools::RequestCalculation(false);
  return 0;
}

}  // namespace Irrigation::Extensions
