/*
 * Builds the object-info rows of a point of connection and decides on each update which of them
 * are visible. Rows are created once under text names in InitWidgets, and UpdateWidgets and
 * OnWidgetChange find them again by those same names, so a name must be changed in all places
 * together. Activate loads the pipe-size choices from the current object, and a new pipe type
 * reloads them. Shared behaviour stays in CPointObjShapePane, which these overrides call at fixed
 * points: first in Activate, last in OnWidgetChange.
 */
#include "poc/POCShapePane.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/CatalogDefs.h"
#include "data/DataPOC.h"
#include "data/ObjConnected.h"
#include "data/ShapePaneWidgets.h"
#include "poc/PointShapePane.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;
using Yardlow::Extension::IProviderShapePane;
using Yardlow::Extension::ShapePaneWidgetChange;
using Yardlow::Extension::ShapePaneWidgetEvent;
using YDFC::ExtensionSupport::CWidgetsEditProvider;
using YDFC::ExtensionSupport::IWidgetProvider;

namespace {

const SPointPaneKind kPOCPane{"ExtPOC", "IrrigationPOC", 531, 287, SavePOCConfiguration};

class CExtPOCObj_ShapePane final : public CPointObjShapePane {
 public:
  explicit CExtPOCObj_ShapePane(IYDUnknown* extension) : CPointObjShapePane(extension, kPOCPane) {}

  // The calls below set the order of the rows. The first argument is the name used for later
  // lookup, while the label is separate, so two rows can carry the same label or show the same
  // quantity. The spelling "Elevtion Pressure Change" is such a lookup name and appears again in
  // UpdateWidgets; correcting it in one place only would leave that row out of the visibility
  // rules.
  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CRows rows(*this, codeRef, props);
    rows.Button("SaveButton", "ButtonSavePOC", 0);
    for (const char* n : {"POC Name", "Note", "Type"}) rows.Param(n, 0);
    rows.DisplayAndWarning();
    rows.Divider("DividerDesignInfo");
    rows.Result("Required Pressure", "Required Pressure", "param_RequiredPressure", kUnitPressure);
    rows.Result("Pressure Diff", "Pressure Diff", "param_PressureDiff", kUnitPressure);
    rows.Result("Flow", "Flow", "param_Flow", kUnitFlow);
    rows.Result("Flow Diff", "Flow Diff", "param_FlowDiff", kUnitFlow);
    rows.Divider("DividerCalculatedInfo");
    rows.Result("Calc Output Pressure", "Calc Output Pressure", "param_OutputPressure", kUnitPressure);
    rows.Result("Calc Flow", "Calc Flow", "param_Flow", kUnitFlow);
    rows.Result("Calc Flow Diff", "Calc Flow Diff", "param_FlowDiff", kUnitFlow);
    rows.Divider("DividerData");
    // Output pressure and maximum safe flow each get two rows: an editable one here with the
    // suffix Custom, and a static one further down with the suffix Output. UpdateWidgets shows the
    // first for other types and the second for a service line, so the two are never visible
    // together.
    rows.Value("Output Pressure Custom", "Output Pressure", "param_OutputPressure", kUnitPressure, kWidgetEdit);
    rows.Value("Source Pressure", "Source Pressure", "param_SourcePressure", kUnitPressure, kWidgetEdit);
    rows.Value("Max Safe Flow Custom", "Max Safe Flow", "param_MaxSafeFlow", kUnitFlow, kWidgetEdit);
    rows.Add("Pipe Type",
             new CShapePaneWidgetUnit(GetCatalog(kCatalogPipe), "Pipe Type", Label("param_ServiceLineType"),
                                      kWidgetPopup, 0),
             1);
    // Kept in a member because its choices depend on the object's pipe type and are replaced later
    // by FillPipeSizes.
    fPipeSize = new CShapePaneWidgetUnit(kUnitSize, "Pipe Size", Label("param_ServiceLineSize"), kWidgetPopup);
    rows.Add("Pipe Size", fPipeSize, 1);
    rows.Param("Service Line Length", 1);
    rows.Value("Service Line Max Velocity", "Service Line Max Velocity", "param_ServiceLineMaxVel", kUnitVelocity,
               kWidgetEdit);
    rows.Param("Source Elevation Change", 1);
    rows.Param("Is Water Meter", 1);
    rows.Add("Water Meter Size",
             new CShapePaneWidgetUnit(GetCatalog(kCatalogWaterMeter), "Water Meter Size", Label("param_WaterMeterSize"),
                                      kWidgetPopup, kUnitSize),
             2);
    rows.Param("Comment", 1);
    rows.Divider("DividerOutput");
    rows.Value("Line Pressure Loss", "Line Pressure Loss", "param_LinePressureLoss", kUnitPressure, kWidgetStatic);
    auto* elevation = new CShapePaneWidgetUnit(kUnitPressure, "Elevation Pressure Change",
                                               Label("param_ElevPressureChange"), kWidgetStatic);
    elevation->SetShowPlusSign();
    rows.Add("Elevtion Pressure Change", elevation, 1);
    rows.Value("Meter Pressure Loss", "Meter Pressure Loss", "param_MeterPressureLoss", kUnitPressure, kWidgetStatic);
    rows.Value("Additional Pressure Loss", "Additional Pressure Loss", "param_AddPressureLoss", kUnitPressure,
               kWidgetEdit);
    rows.Value("Output Pressure Output", "Output Pressure", "param_OutputPressure", kUnitPressure, kWidgetStatic);
    rows.Value("Service Line Max Flow", "Service Line Max Flow", "param_LineMaxFlow", kUnitFlow, kWidgetStatic);
    rows.Value("Water Meter Max Flow", "Water Meter Max Flow", "param_MeterMaxFlow", kUnitFlow, kWidgetStatic);
    rows.Value("Max Safe Flow Output", "Max Safe Flow", "param_MaxSafeFlow", kUnitFlow, kWidgetStatic);
    rows.Value("Service Line Velocity", "Service Line Velocity", "param_ServiceLineVelocity", kUnitVelocity,
               kWidgetStatic);
    rows.Divider("DividerGraphics");
    rows.SymbolPopup(1);
    rows.Param("Symbol Scale", 1);
    rows.AttachTag(1);
    for (const char* n : {"Show Pressure", "Show Flow"}) rows.Param(n, 1);
  }

  // The base runs first because fObject is tested only after it. The sizes have to be loaded here,
  // since UpdateWidgets does not refill them and another object may have another pipe type.
  void Activate(KDObjectHandle object, const uint8_t*) override {
    CPointObjShapePane::Activate(object, nullptr);
    if (fObject) {
      CDataPOC poc(fObject);
      FillPipeSizes(poc);
    }
  }

  // Visibility is worked out afresh from the record each time, so a row hidden for one state
  // returns in another. For example, a service line without a water meter shows "Source Pressure"
  // and "Pipe Size" but hides "Max Safe Flow Custom" and "Water Meter Size"; ticking "Is Water
  // Meter" brings in the four meter rows. When the pane shows defaults, all of these are hidden.
  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    const bool defaults = ShowsDefaults();
    CDataPOC record(fObject);
    const bool serviceLine = record.GetText("Type").EqualNoCase(TXString("Service Line"));
    const bool meter = record.GetBool("Is Water Meter");
    const bool connected = IsConnected();
    auto show = [&](const char* name, bool visible) { Show(widgets, name, visible); };
    for (const char* n : {"Type", "Info Display", "Attach Tag", "DividerData", "Comment"}) show(n, !defaults);
    for (const char* n : {"Max Safe Flow Custom", "Output Pressure Custom"}) show(n, !serviceLine && !defaults);
    for (const char* n : {"Source Pressure", "Pipe Type", "Pipe Size", "Service Line Length",
                          "Service Line Max Velocity", "Source Elevation Change", "Is Water Meter", "DividerOutput",
                          "Max Safe Flow Output", "Service Line Velocity", "Line Pressure Loss",
                          "Elevtion Pressure Change", "Additional Pressure Loss", "Output Pressure Output"})
      show(n, serviceLine && !defaults);
    for (const char* n : {"Water Meter Size", "Service Line Max Flow", "Water Meter Max Flow", "Meter Pressure Loss"})
      show(n, serviceLine && meter && !defaults);
    // The design and calculated results depend on the connection alone, not on the type or on
    // whether defaults are shown.
    for (const char* n : {"DividerDesignInfo", "Required Pressure", "Pressure Diff", "Flow", "Flow Diff",
                          "DividerCalculatedInfo", "Calc Output Pressure", "Calc Flow", "Calc Flow Diff"})
      show(n, connected);
    // A difference below 0 is marked.
    for (const char* n : {"Pressure Diff", "Flow Diff", "Calc Flow Diff"}) {
      const double v = defaults ? 0 : record.GetReal(n);
      // The flag is assigned both ways, so a mark disappears once the shortfall is gone. The
      // tolerance ignores rounding residue: -0.5 is marked, -1e-14 is not. Defaults count as 0 and
      // are never marked.
      if (auto* row = fWidgets.GetWidgetRow(widgets, TXString(n))) row->flag4 = v < 0 && std::fabs(v) > 1e-13;
    }
    FinishRows(widgets, false);
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    // A new pipe type offers its own sizes: the pop-up is filled with them,
    // a size the type does not offer is brought to its nearest end, and only
    // then is the pop-up marked to be built again, so that it shows the
    // clamped size.
    if (fWidgets.IsWidget(int32_t(change.widgetID), TXString("Pipe Type")) && fObject) {
      // One record: the clamp works on the size table the fill has loaded.
      CDataPOC poc(fObject);
      // Filled without marking, because the mark has to wait until the size has been clamped.
      FillPipeSizes(poc, false);
      poc.SnapPipeSize();
      if (fPipeSize) fPipeSize->MarkChoicesChanged();
    }
    // The base sees every change, the pipe type included, and the regenerate and rebuild answers
    // are left entirely to it.
    return CPointObjShapePane::OnWidgetChange(change, regenerate, rebuild);
  }

 protected:
  KDObjectHandle FindKindSymbol(KDObjectHandle object, const TXString& name) override {
    return CDataPOC(object).GetSymbolDefinition(name);
  }

 private:
  // Replaces the choices rather than adding to them, so sizes of the previous pipe type cannot
  // linger; if the record offers none, the list ends up empty. Does nothing until InitWidgets has
  // made the pop-up. With mark false the caller must call MarkChoicesChanged itself.
  void FillPipeSizes(CDataPOC& poc, bool mark = true) {
    if (!fPipeSize) return;
    std::vector<std::pair<double, TXString>> sizes;
    poc.GetSizeChoices(sizes);
    fPipeSize->GetPlainChoices().clear();
    for (auto& [v, text] : sizes) fPipeSize->GetPlainChoices().push_back({v, text});
    if (mark) fPipeSize->MarkChoicesChanged();
  }

  // Null until InitWidgets runs, hence the checks before each use; it must not be deleted here.
  CShapePaneWidgetUnit* fPipeSize = nullptr;  // owned by the container
};

}  // namespace

// Gives null when memory runs out, so the caller has to check the result.
Yardlow::Extension::IEventSink* CreatePOCShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtPOCObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
