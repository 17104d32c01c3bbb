#include "poc/POCShapePane.h"

#include <cmath>
#include <utility>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/CatalogDefs.h"
#include "data/DataPOC.h"
#include "data/ObjConnected.h"
#include "data/ShapePaneWidgets.h"
#include "ydfc/objects/YDParametricObj.h"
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

constexpr int32_t kPressure = 7, kFlow = 6, kVelocity = 8, kSize = 4;
constexpr int32_t kButton = 12, kDivider = 100;

TXString Label(const char* key) { return TXModuleStringResource("ExtPOC", key, 2); }
TXString IrrigationLabel(const char* key) { return TXModuleStringResource("Irrigation", key, 2); }

class CExtPOCObj_ShapePane final : public YCOMImpl<IProviderShapePane> {
 public:
  explicit CExtPOCObj_ShapePane(IYDUnknown* extension) : YCOMImpl<IProviderShapePane>(extension) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    if (props) props->SetObjectTypeProperty(codeRef, 81, 2);
    CWidgetsEditProvider provider(props, codeRef, -1);
    CWidgetsEditProvider::CWidget row;
    auto add = [&](const char* name, CAbstractShapePaneWidgetBase* w, int32_t level) {
      fWidgets.AddWidget(row, provider, level, TXString(name), w);
    };
    auto param = [&](const char* name, int32_t level) { add(name, new CShapePaneWidgetParam(TXString(name)), level); };
    auto divider = [&](const char* name) { add(name, new CShapePaneWidgetRaw(kDivider, Label(name)), 0); };
    auto result = [&](const char* name, const char* p, const char* label, int32_t kind) {
      add(name, new CShapePaneWidgetUnit(kind, p, Label(label), kWidgetStatic, true), 1);
    };
    auto value = [&](const char* name, const char* p, const char* label, int32_t kind, int32_t type) {
      auto* w = new CShapePaneWidgetUnit(kind, p, Label(label), type);
      add(name, w, 1);
      return w;
    };
    add("SaveButton", new CShapePaneWidgetRaw(kButton, Label("ButtonSavePOC")), 0);
    param("POC Name", 0);
    param("Note", 0);
    param("Type", 0);
    add("Info Display", new CShapePaneWidgetDisplayInDrawing(9, IrrigationLabel("OIP_DisplayInDrawing")), 0);
    add("Generic Error", new CShapePaneWidgetWarning(), 0);
    divider("DividerDesignInfo");
    result("Required Pressure", "Required Pressure", "param_RequiredPressure", kPressure);
    result("Pressure Diff", "Pressure Diff", "param_PressureDiff", kPressure);
    result("Flow", "Flow", "param_Flow", kFlow);
    result("Flow Diff", "Flow Diff", "param_FlowDiff", kFlow);
    divider("DividerCalculatedInfo");
    result("Calc Output Pressure", "Calc Output Pressure", "param_OutputPressure", kPressure);
    result("Calc Flow", "Calc Flow", "param_Flow", kFlow);
    result("Calc Flow Diff", "Calc Flow Diff", "param_FlowDiff", kFlow);
    divider("DividerData");
    value("Output Pressure Custom", "Output Pressure", "param_OutputPressure", kPressure, kWidgetEdit);
    value("Source Pressure", "Source Pressure", "param_SourcePressure", kPressure, kWidgetEdit);
    value("Max Safe Flow Custom", "Max Safe Flow", "param_MaxSafeFlow", kFlow, kWidgetEdit);
    add("Pipe Type",
        new CShapePaneWidgetUnit(GetCatalog(kCatalogPipe), "Pipe Type", Label("param_ServiceLineType"), kWidgetPopup, 0),
        1);
    fPipeSize = value("Pipe Size", "Pipe Size", "param_ServiceLineSize", kSize, kWidgetPopup);
    param("Service Line Length", 1);
    value("Service Line Max Velocity", "Service Line Max Velocity", "param_ServiceLineMaxVel", kVelocity, kWidgetEdit);
    param("Source Elevation Change", 1);
    param("Is Water Meter", 1);
    add("Water Meter Size",
        new CShapePaneWidgetUnit(GetCatalog(kCatalogWaterMeter), "Water Meter Size", Label("param_WaterMeterSize"),
                                 kWidgetPopup, kSize),
        2);
    param("Comment", 1);
    divider("DividerOutput");
    value("Line Pressure Loss", "Line Pressure Loss", "param_LinePressureLoss", kPressure, kWidgetStatic);
    value("Elevtion Pressure Change", "Elevation Pressure Change", "param_ElevPressureChange", kPressure,
          kWidgetStatic)
        ->SetShowPlusSign();
    value("Meter Pressure Loss", "Meter Pressure Loss", "param_MeterPressureLoss", kPressure, kWidgetStatic);
    value("Additional Pressure Loss", "Additional Pressure Loss", "param_AddPressureLoss", kPressure, kWidgetEdit);
    value("Output Pressure Output", "Output Pressure", "param_OutputPressure", kPressure, kWidgetStatic);
    value("Service Line Max Flow", "Service Line Max Flow", "param_LineMaxFlow", kFlow, kWidgetStatic);
    value("Water Meter Max Flow", "Water Meter Max Flow", "param_MeterMaxFlow", kFlow, kWidgetStatic);
    value("Max Safe Flow Output", "Max Safe Flow", "param_MaxSafeFlow", kFlow, kWidgetStatic);
    value("Service Line Velocity", "Service Line Velocity", "param_ServiceLineVelocity", kVelocity, kWidgetStatic);
    divider("DividerGraphics");
    fWidgets.AddResourcePopupWidget(row, provider, 1, TXString("PopupReplaceSymbol"),
                                    new CShapePaneWidgetRaw(kWidgetResourcePopup, Label("PopupReplaceSymbol")));
    param("Symbol Scale", 1);
    param("Show Pressure", 1);
    param("Show Flow", 1);
  }

  void Activate(KDObjectHandle object, const uint8_t*) override {
    fObject = object;
    FillPipeSizes();
  }
  void Deactivate() override { fObject = nullptr; }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    fWidgets.UpdateWidgets(fObject, widgets);
    fWidgets.ForEachWidget([&](CAbstractShapePaneWidgetBase* w) {
      if (auto* unit = dynamic_cast<CShapePaneWidgetUnit*>(w)) unit->FillChoices(widgets);
    });
    const bool defaults = YDFC::YDObjects::YDRecordFormatObj::IsRecordFormatObject(fObject);
    YDFC::YDObjects::YDParametricObj params(fObject);
    const bool serviceLine = params.GetParamString("Type").EqualNoCase(TXString("Service Line"));
    const bool meter = params.GetParamBool("Is Water Meter");
    const bool connected = !defaults && YDFC::YDObjects::YDParametricObj::IsParametricObject(fObject) &&
                           !CObjConnected(fObject).GetConnections(false).empty();
    auto show = [&](const char* name, bool visible) {
      if (auto* row = fWidgets.GetWidgetRow(widgets, TXString(name))) row->flag2 = visible;
    };
    for (const char* n : {"Type", "Info Display", "DividerData", "Comment"}) show(n, !defaults);
    for (const char* n : {"Max Safe Flow Custom", "Output Pressure Custom"}) show(n, !serviceLine && !defaults);
    for (const char* n : {"Source Pressure", "Pipe Type", "Pipe Size", "Service Line Length",
                          "Service Line Max Velocity", "Source Elevation Change", "Is Water Meter", "DividerOutput",
                          "Max Safe Flow Output", "Service Line Velocity", "Line Pressure Loss",
                          "Elevtion Pressure Change", "Additional Pressure Loss", "Output Pressure Output"})
      show(n, serviceLine && !defaults);
    for (const char* n : {"Water Meter Size", "Service Line Max Flow", "Water Meter Max Flow", "Meter Pressure Loss"})
      show(n, serviceLine && meter && !defaults);
    for (const char* n : {"DividerDesignInfo", "Required Pressure", "Pressure Diff", "Flow", "Flow Diff",
                          "DividerCalculatedInfo", "Calc Output Pressure", "Calc Flow", "Calc Flow Diff"})
      show(n, connected);
    // A difference below 0 is marked.
    for (const char* n : {"Pressure Diff", "Flow Diff", "Calc Flow Diff"}) {
      const double v = defaults ? 0 : params.GetParamReal(n);
      if (auto* row = fWidgets.GetWidgetRow(widgets, TXString(n))) row->flag4 = v < 0 && std::fabs(v) > 1e-13;
    }
    show("SaveButton", gSDK->GetObjectType(fObject) != 47);
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& first, bool& second) override {
    if (fWidgets.IsWidget(int32_t(change.widgetID), TXString("Pipe Type")) && fObject) {
      FillPipeSizes();
      CDataPOC poc(fObject);
      poc.SnapPipeSize();
    }
    bool flag = true;
    fWidgets.DispatchWidgetChange(fObject, change, flag);
    return true;
  }

  bool OnWidgetEvent(const ShapePaneWidgetEvent& event) override {
    ShapePaneWidgetEvent copy = event;
    if (!copy.object) copy.object = fObject;
    return fWidgets.DispatchWidgetEvent(false, copy);
  }

 private:
  void FillPipeSizes() {
    if (!fObject || !fPipeSize) return;
    CDataPOC poc(fObject);
    std::vector<std::pair<double, TXString>> sizes;
    poc.GetSizeChoices(sizes);
    fPipeSize->GetPlainChoices().clear();
    for (auto& [v, text] : sizes) fPipeSize->GetPlainChoices().push_back({v, text});
    fPipeSize->MarkChoicesChanged();
  }

  KDObjectHandle fObject = nullptr;
  CShapePaneWidgetContainer fWidgets;
  CShapePaneWidgetUnit* fPipeSize = nullptr;  // owned by the container
};

}  // namespace

Yardlow::Extension::IEventSink* CreatePOCShapePane(IYDUnknown* extension) {
  return new CExtPOCObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
