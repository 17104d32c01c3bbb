// The pipe's object-info pane: name, type and display, the designed and
// calculated hydraulics, the pipe data with the catalogue pop-ups of pipe
// type and size, and the graphics options. Elevations typed here reach the
// objects joined at that end; an edit keeps the pipe's crossings as they are.
#include <cmath>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/CatalogDefs.h"
#include "data/DataPipe.h"
#include "data/ObjConnected.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"
#include "pipe/ExtPipeObj.h"
#include "poc/PointShapePane.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;
using Yardlow::Extension::ShapePaneWidgetChange;

namespace {
const SPointPaneKind kPipePane{"ExtPipe", kPipeName, 534, 0};
}  // namespace

class CExtPipeObj_ShapePane final : public CPointObjShapePane {
 public:
  explicit CExtPipeObj_ShapePane(IYDUnknown* extension) : CPointObjShapePane(extension, kPipePane) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CRows rows(*this, codeRef, props);
    rows.Button("SaveButton", "SaveButton", 0);
    for (const char* n : {"Pipe Name", "Note", "Type"}) rows.Param(n, 0);
    rows.DisplayAndWarning();
    rows.Divider("DividerInfoDesign");
    rows.Add("param_Length", new CShapePaneWidgetParam(kWidgetStatic, TXString("Length"), Label("param_Length")), 1);
    for (const char* n : {"Starting Elevation", "Ending Elevation", "Sleeve Quantity", "Use Default Sleeve Diameter"})
      rows.Param(n, 1);
    rows.Add("Sleeve Diameter Edit", new CShapePaneWidgetParam(TXString("Sleeve Diameter")), 1);
    rows.Add("Sleeve Diameter Stat",
             new CShapePaneWidgetParam(kWidgetStatic, TXString("Sleeve Diameter"), Label("param_SleeveDiameter")), 1);
    rows.Param("Use Default Trench Depth", 1);
    rows.Add("Trench Depth Edit", new CShapePaneWidgetParam(TXString("Trench Depth")), 1);
    rows.Add("Trench Depth Stat",
             new CShapePaneWidgetParam(kWidgetStatic, TXString("Trench Depth"), Label("param_TrenchDepth")), 1);
    rows.Result("Input Pressure", "Input Pressure", "param_InputPressure", kUnitPressure);
    rows.Result("Output Pressure", "Output Pressure", "param_OutputPressure", kUnitPressure);
    rows.Result("Friction Pressure Loss Stat", "Friction Pressure Loss", "param_FrictionPressureLoss", kUnitPressure);
    rows.Value("Friction Pressure Loss Edit", "Friction Pressure Loss", "param_FrictionPressureLoss", kUnitPressure,
               kWidgetEdit);
    PlusSigned(rows, "Elev Pressure Change", "Elev Pressure Change");
    rows.Result("Flow", "Flow", "param_Flow", kUnitFlow);
    rows.Result("Velocity", "Velocity", "param_Velocity", kUnitVelocity);
    rows.Add("Velocity Warning", new CShapePaneWidgetWarning(4), 1);
    rows.Divider("DividerInfoCalculated");
    rows.Result("Calc Input Pressure Stat", "Calc Input Pressure", "param_InputPressure", kUnitPressure);
    rows.Value("Calc Input Pressure Edit", "Calc Input Pressure", "param_InputPressure", kUnitPressure, kWidgetEdit);
    rows.Result("Calc Output Pressure", "Calc Output Pressure", "param_OutputPressure", kUnitPressure);
    rows.Result("Calc Friction Pressure Loss", "Calc Friction Pressure Loss", "param_FrictionPressureLoss",
                kUnitPressure);
    PlusSigned(rows, "Calc Elev Pressure Change", "Calc Elev Pressure Change");
    rows.Result("Calc Flow Stat", "Calc Flow", "param_Flow", kUnitFlow);
    rows.Value("Calc Flow Edit", "Calc Flow", "param_Flow", kUnitFlow, kWidgetEdit);
    rows.Result("Calc Velocity", "Calc Velocity", "param_Velocity", kUnitVelocity);
    rows.Add("Calc Velocity Warning", new CShapePaneWidgetWarning(9), 1);
    rows.Divider("DividerData");
    rows.Param("Use Default Pipe Type", 1);
    for (const auto& [name, catalogue, type] :
         {std::tuple{"Pipe Type", kCatalogPipe, kWidgetPopup}, {"Pipe Type Stat", kCatalogPipe, kWidgetStatic},
          {"Pipe Type Drip", kCatalogPipeDrip, kWidgetPopup}, {"Pipe Type Drip Stat", kCatalogPipeDrip, kWidgetStatic}})
      rows.Add(name, new CShapePaneWidgetUnit(GetCatalog(catalogue), "Pipe Type", Label("param_Material"), type, 0), 1);
    rows.Param("Min Pipe Size at Flow", 1);
    fPipeSize = Size(rows, "Pipe Size", "Pipe Size", "param_Diameter", kWidgetPopup);
    fSizes[0] = fPipeSize;
    fSizes[1] = Size(rows, "Pipe Size Stat", "Pipe Size", "param_Diameter", kWidgetStatic);
    fSizes[2] = Size(rows, "Inside Diameter", "Inside Diameter", "param_InsideDiameter", kWidgetStatic);
    fSizes[3] = Size(rows, "Outside Diameter", "Outside Diameter", "param_OutsideDiameter", kWidgetStatic);
    for (const char* n : {"Comment", "Non-potable"}) rows.Param(n, 1);
    rows.Divider("DividerGraphics");
    rows.Param("Sleeve Offset", 1);
    rows.AttachTag(1);
    for (const char* n : {"Show Nominal Diameter", "Show Flow", "Show Flow Direction"}) rows.Param(n, 1);
  }

  void Activate(KDObjectHandle object, const uint8_t*) override {
    CPointObjShapePane::Activate(object, nullptr);
    FillPipeSizes();
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    const bool d = ShowsDefaults();
    Tools::CStoredParamProvider params(fObject);
    const bool t = params.GetParamString(TXString("Type")).EqualNoCase(TXString("Drip Tubing"));
    const bool p = !params.GetParamString(TXString("Pipe Performance")).IsEmpty();
    const bool sd = params.GetParamBool(TXString("Use Default Sleeve Diameter"));
    const bool td = params.GetParamBool(TXString("Use Default Trench Depth"));
    const bool pd = params.GetParamBool(TXString("Use Default Pipe Type"));
    const bool m = !t && params.GetParamBool(TXString("Min Pipe Size at Flow"));
    const bool u = params.GetParamBool(TXString("__InputUnConnectedPipe"));
    const TXString pipeType = params.GetParamString(TXString("Pipe Type"));
    // The tool defaults too only ever hold a size their pipe type offers.
    if (!pipeType.EqualNoCase(fPipeType)) TakePipeType(pipeType);
    for (CShapePaneWidgetUnit* size : fSizes)
      if (size) size->SetDecimalSizes(t);
    for (const char* n : {"SaveButton", "Type", "Info Display", "Attach Tag", "param_Length", "Flow", "Velocity",
                          "Input Pressure", "Output Pressure", "Elev Pressure Change", "DividerInfoCalculated",
                          "Calc Output Pressure", "Calc Velocity", "DividerData", "Inside Diameter",
                          "Outside Diameter", "Comment", "Non-potable"})
      Show(widgets, n, !d);
    Show(widgets, "Sleeve Diameter Edit", !sd);
    Show(widgets, "Sleeve Diameter Stat", sd);
    Show(widgets, "Trench Depth Edit", !td);
    Show(widgets, "Trench Depth Stat", td);
    if (d)
      for (const char* n : {"Velocity Warning", "Calc Velocity Warning"}) Show(widgets, n, false);
    for (const char* n : {"Friction Pressure Loss Stat", "Calc Friction Pressure Loss", "Calc Elev Pressure Change"})
      Show(widgets, n, !p && !d);
    Show(widgets, "Friction Pressure Loss Edit", p && !d);
    for (const char* n : {"Calc Input Pressure Stat", "Calc Flow Stat"}) Show(widgets, n, !u && !d);
    for (const char* n : {"Calc Input Pressure Edit", "Calc Flow Edit"}) Show(widgets, n, u && !d);
    Show(widgets, "Pipe Type", !t && !d && !pd);
    Show(widgets, "Pipe Type Stat", !t && !d && pd);
    Show(widgets, "Pipe Type Drip", t && !d && !pd);
    Show(widgets, "Pipe Type Drip Stat", t && !d && pd);
    Show(widgets, "Min Pipe Size at Flow", !t);
    Show(widgets, "Pipe Size", !m && !d);
    Show(widgets, "Pipe Size Stat", m && !d);
    FillUnitChoices(widgets);
  }

  // A typed elevation: the container (or the host) writes the pipe's own
  // value; the pane hands it to the neighbours at that end. The container's
  // answer is the pane's, whatever the pane does after it.
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override {
    const bool handled = CPointObjShapePane::OnWidgetEvent(event);
    if (event.query) return handled;
    if (fWidgets.IsWidget(int32_t(event.widgetID), TXString("Pipe Type")) ||
        fWidgets.IsWidget(int32_t(event.widgetID), TXString("Pipe Type Drip"))) {
      TXString chosen;
      if (event.value) event.value->GetText(chosen);
      TakePipeType(chosen.IsEmpty() ? Tools::CStoredParamProvider(fObject).GetParamString(TXString("Pipe Type"))
                                    : chosen);
      return handled;
    }
    const bool start = fWidgets.IsWidget(int32_t(event.widgetID), TXString("Starting Elevation"));
    if (start || fWidgets.IsWidget(int32_t(event.widgetID), TXString("Ending Elevation")))
      TakeElevation(start, event.value);
    return handled;
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    // A saved pipe is a preset; the pipe itself goes on as any edit does.
    if (Is(change, "SaveButton")) SavePipeAsSymbol(fObject);
    bool flag = true;
    fWidgets.DispatchWidgetChange(fObject, change, flag);
    if (!fObject || GetIrrigationKind(fObject) != kKindPipe) return true;
    // The regeneration that follows keeps the pipe's crossings.
    CObjPipe pipe(fObject);
    pipe.SetCrossingsFrozen(true);
    pipe.Save();
    return true;
  }

 protected:
  ICatalog* KindCatalog() override { return nullptr; }
  KDObjectHandle FindKindSymbol(KDObjectHandle, const TXString&) override { return nullptr; }

 private:
  void PlusSigned(CRows& rows, const char* name, const char* param) {
    auto* w = new CShapePaneWidgetUnit(kUnitPressure, param, Label("param_ElevPressureChange"), true, kWidgetStatic);
    w->SetShowPlusSign();
    rows.Add(name, w, 1);
  }
  void TakeElevation(bool start, Yardlow::Extension::IShapePaneValue* value) {
    if (!fObject || !value || GetIrrigationKind(fObject) != kKindPipe) return;
    TXString text;
    value->GetText(text);
    double z = 0;
    if (text.IsEmpty() || !JD_DimensionTextToNumber(gHostCallBack, text, &z) || !std::isfinite(z)) return;
    // The pipe's own end is written here too. Handing the value only to the
    // neighbours would be wrong: left to the change that follows, the pipe's
    // own value is lost wherever none follows or the row's write is not asked
    // for, and the neighbours would stand at the typed height and the pipe at
    // its old one, the joint broken.
    YDFC::YDObjects::YDParametricObj params(fObject);
    const char* name = start ? "Starting Elevation" : "Ending Elevation";
    if (params.GetParamReal(name) != z) params.SetParamReal(name, z);
    CConnectedObjUpdater(fObject).PropagateEndElevation(z, start);
  }
  CShapePaneWidgetUnit* Size(CRows& rows, const char* name, const char* param, const char* label, int32_t type) {
    auto* w = new CShapePaneWidgetUnit(kUnitSize, param, Label(label), type);
    rows.Add(name, w, 1);
    return w;
  }
  // A new pipe type: its sizes are offered and the size held is one of them.
  // The snap works on the sizes the same record has just read.
  void TakePipeType(const TXString& type) {
    fPipeType = type;
    if (!fObject) return;
    CDataPipe pipe(fObject);
    FillPipeSizes(pipe);
    pipe.SnapPipeSize();
  }
  void FillPipeSizes() {
    if (!fObject) return;
    CDataPipe pipe(fObject);
    FillPipeSizes(pipe);
  }
  // The sizes of the shown pipe's type, in the small-length unit.
  void FillPipeSizes(CDataPipe& pipe) {
    std::vector<std::pair<double, TXString>> sizes;
    pipe.GetSizeChoices(sizes);
    if (!fPipeSize) return;
    fPipeSize->GetPlainChoices().clear();
    for (auto& [v, text] : sizes) fPipeSize->GetPlainChoices().push_back({v, text});
    fPipeSize->MarkChoicesChanged();
  }

  CShapePaneWidgetUnit* fPipeSize = nullptr;  // owned by the container
  CShapePaneWidgetUnit* fSizes[4] = {};
  TXString fPipeType;
};

// A saved pipe keeps its place in the drawing: a pipe has no origin of its own.
void SavePipeAsSymbol(KDObjectHandle pipe) { SavePointConfiguration(pipe, "ExtPipe", kKindPipe, false); }

Yardlow::Extension::IEventSink* CreatePipeShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtPipeObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
