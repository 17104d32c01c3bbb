#include "poc/SysCompShapePane.h"

#include <initializer_list>
#include <new>
#include <utility>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/DataSysComp.h"
#include "poc/PointShapePane.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;

namespace {

const SPointPaneKind kSysCompPane{"ExtSysComps", "IrrigationSysComps", 535, 288, SaveSysCompConfiguration};

class CExtSysCompsObj_ShapePane final : public CRecordPointShapePane<CDataSysComp> {
 public:
  explicit CExtSysCompsObj_ShapePane(IYDUnknown* extension) : CRecordPointShapePane(extension, kSysCompPane) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    auto valveLabel = [](const char* key) { return TXString(TXModuleStringResource("ExtValve", key, 2)); };
    CRows rows(*this, codeRef, props);
    rows.Button("SaveButton", "ButtonSaveSysComp", 0);
    for (const char* n : {"Component Name", "Note", "Component Type"}) rows.Param(n, 0);
    rows.DisplayAndWarning();
    rows.Divider("DividerDesignInfo", valveLabel("DividerDesignInfo"));
    rows.Result("Input Pressure", "Input Pressure", "param_InputPressure", kUnitPressure);
    rows.Warning("Pressure Warning", 5, 6);
    rows.Result("Output Pressure", "Output Pressure", "param_OutputPressure", kUnitPressure);
    rows.Result("Flow", "Flow", "param_Flow", kUnitFlow);
    rows.Warning("Flow Warning", 7, 8);
    rows.Result("Pressure Loss Stat", "Pressure Loss", "param_PressureLoss", kUnitPressure);
    rows.Value("Pressure Loss Edit", "Pressure Loss", "param_PressureLoss", kUnitPressure, kWidgetEdit);
    rows.Divider("DividerCalcInfo", valveLabel("DividerCalcInfo"));
    rows.Result("Calc Input Pressure", "Calc Input Pressure", "param_InputPressure", kUnitPressure);
    rows.Warning("Calc Pressure Warning", 10, 11);
    rows.Result("Calc Output Pressure", "Calc Output Pressure", "param_OutputPressure", kUnitPressure);
    rows.Result("Calc Flow", "Calc Flow", "param_Flow", kUnitFlow);
    rows.Warning("Calc Flow Warning", 12, 13);
    rows.Result("Calc Pressure Loss", "Calc Pressure Loss", "param_PressureLoss", kUnitPressure);
    rows.Divider("DividerData");
    rows.Button("ButtonGetFromCatalog", "ButtonGetFromCatalog", 1);
    rows.Data("Manufacturer", "Manufacturer", "param_Manufacturer");
    rows.Data("Series", "Series", "param_Series");
    rows.Data("Model", "Model", "param_Model");
    rows.Value("Size", "Size", "param_Size", kUnitSize, kWidgetEdit, kCatalogueGroup);
    rows.Data("Box Shape", "Box Shape", "param_Shape");
    for (const auto& [name, label] : {std::pair{"Box Top Radius", "param_TopRadius"}, {"Box Top Width", "param_TopWidth"},
                                      {"Box Top Height", "param_TopHeight"}, {"Box Depth", "param_Depth"}})
      rows.Value(name, name, label, kUnitSize, kWidgetEdit, kCatalogueGroup);
    for (const auto& [name, label] : {std::pair{"Min Input Pressure", "param_MinInputPres"},
                                      {"Max Input Pressure", "param_MaxInputPres"},
                                      {"Regulated Pressure", "param_RegulatedPres"}})
      rows.Value(name, name, label, kUnitPressure, kWidgetEdit, kCatalogueGroup);
    rows.Value("Min Flow", "Min Flow", "param_MinFlow", kUnitFlow, kWidgetEdit, kCatalogueGroup);
    rows.Value("Max Flow", "Max Flow", "param_MaxFlow", kUnitFlow, kWidgetEdit, kCatalogueGroup);
    for (const auto& [name, label] : {std::pair{"Min Frequency", "param_MinFreq"}, {"Max Frequency", "param_MaxFreq"},
                                      {"Inlet Type", "param_InletType"}, {"Outlet Type", "param_OutletType"},
                                      {"Non-potable", "param_NonPotable"}})
      rows.Data(name, name, label);
    AddCommentRows(rows);
    rows.Button("ButtonEnableEditData", "ButtonEnableEditData", 1);
    rows.Button("ButtonSaveInCatalog", "ButtonSaveInCatalog", 1);
    rows.Divider("DividerGraphics");
    rows.SymbolPopup(1);
    rows.Param("Symbol Scale", 1);
    rows.AttachTag(1);
    for (const char* n : {"Show Input Pressure", "Show Flow"}) rows.Param(n, 1);
  }

  void Activate(KDObjectHandle object, const uint8_t* data) override {
    CRecordPointShapePane::Activate(object, data);
    if (object) fContent->SetFilter(&Filter, this);
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    YDFC::YDObjects::YDParametricObj params(fObject);
    const TXString type = params.GetParamString("Component Type");
    const bool backflow = type.EqualNoCase(TXString("Backflow Preventer"));
    const bool sensor = type.EqualNoCase(TXString("Flow Sensor"));
    const bool regulator = type.EqualNoCase(TXString("Pressure Regulator"));
    const bool box = type.EqualNoCase(TXString("Valve Box"));
    const bool grouped = backflow || sensor || regulator || box;
    const bool defaults = ShowsDefaults();
    const bool table = !params.GetParamString("Performance").IsEmpty();
    const bool connected = IsConnected();
    auto show = [&](std::initializer_list<const char*> names, bool visible) {
      for (const char* n : names) Show(widgets, n, visible && !defaults);
    };
    show({"Component Type", "Info Display", "Attach Tag", "DividerData", "ButtonGetFromCatalog", "Manufacturer", "Series", "Model",
          "Size", "DividerDesignInfo", "DividerCalcInfo"},
         true);
    show({"Box Shape", "Box Top Radius", "Box Top Width", "Box Top Height", "Box Depth", "Non-potable"}, box);
    show({"Min Input Pressure", "Max Input Pressure"}, backflow || regulator);
    show({"Regulated Pressure"}, regulator);
    show({"Min Flow", "Max Flow"}, sensor || regulator);
    show({"Min Frequency", "Max Frequency"}, sensor);
    show({"Inlet Type", "Outlet Type"}, backflow);
    show({"Comment 0"}, grouped);
    show({"Comment 1", "Comment 2", "Comment 3", "Comment 4"}, !grouped);
    show({"ButtonEnableEditData", "Pressure Loss Stat"}, table);
    show({"ButtonSaveInCatalog", "Pressure Loss Edit"}, !table);
    show({"Input Pressure", "Output Pressure", "Flow", "Calc Input Pressure", "Calc Output Pressure", "Calc Flow",
          "Calc Pressure Loss"},
         connected);
    FinishRows(widgets, table);
  }

 protected:
  // The host content is told of a component's own symbol before it shows
  // it as the pop-up's choice.
  int32_t SymbolItemOption() const override { return 256; }

 private:
  static bool Filter(KDObjectHandle resource, void* pane) {
    return FilterSysCompResources(static_cast<CExtSysCompsObj_ShapePane*>(pane)->fObject, resource);
  }
};

}  // namespace

bool FilterSysCompResources(KDObjectHandle component, KDObjectHandle resource) {
  return component && CDataSysComp(component).AcceptsResource(resource);
}

Yardlow::Extension::IEventSink* CreateSysCompShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtSysCompsObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
