/*
 * Builds the valve's object-info pane and decides which of its rows are visible. InitWidgets lays
 * out the full set of rows in display order, including alternatives that are not shown together.
 * UpdateWidgets then reads the valve's parameters, reduces them to a few flags and shows or hides
 * rows by name. The two methods are tied together by those row names, so a row renamed in one has
 * to be renamed in the other. The base class supplies the shared rows, the current object and the
 * connection state.
 */
#include "valve/ValveShapePane.h"

#include <new>
#include <utility>

#include "ISDK.h"
#include "ModuleLink.h"
#include "data/DataValve.h"
#include "poc/PointShapePane.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;

namespace {

const SPointPaneKind kValvePane{"ExtValve", "IrrigationValve", 540, 289, SaveValveConfiguration};

class CExtValveObj_ShapePane final : public CRecordPointShapePane<CDataValve> {
 public:
  explicit CExtValveObj_ShapePane(IYDUnknown* extension) : CRecordPointShapePane(extension, kValvePane) {}

  // Takes no account of the valve's state: a row that suits just some valves is still created
  // here, and UpdateWidgets hides it where it does not apply. The first string of a Value row is
  // the row's own name, the second the parameter it displays, which is why two rows can display
  // one parameter.
  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CRows rows(*this, codeRef, props);
    rows.Button("SaveButton", "ButtonSaveValve", 0);
    rows.Param("Valve Name", 0);
    rows.Param("Note", 0);
    rows.Param("Valve Type", 0);
    rows.Param("Zone ID", 0);
    rows.DisplayAndWarning();
    rows.Divider("DividerDesignInfo");
    rows.Value("Input Pressure", "Input Pressure", "param_InputPressure", kUnitPressure, kWidgetStatic);
    rows.Warning("Pressure Warning", 5, 6);
    // Rows ending in S and E are a static and an editable view of the same parameter. They need
    // different names so that UpdateWidgets can show one and hide the other.
    rows.Value("Output Pressure S", "Output Pressure", "param_OutputPressure", kUnitPressure, kWidgetStatic);
    rows.Value("Output Pressure E", "Output Pressure", "param_OutputPressure", kUnitPressure, kWidgetEdit);
    rows.Value("Pressure Loss Stat", "Pressure Loss", "param_PressureLoss", kUnitPressure, kWidgetStatic);
    rows.Value("Pressure Loss Edit", "Pressure Loss", "param_PressureLoss", kUnitPressure, kWidgetEdit);
    rows.Value("Flow S", "Flow", "param_Flow", kUnitFlow, kWidgetStatic);
    rows.Value("Flow E", "Flow", "param_Flow", kUnitFlow, kWidgetEdit);
    rows.Warning("Flow Warning", 7, 8);
    rows.Divider("DividerCalcInfo");
    rows.Value("Calc Input Pressure", "Calc Input Pressure", "param_InputPressure", kUnitPressure, kWidgetStatic);
    rows.Warning("Calc Pressure Warning", 10, 11);
    rows.Value("Calc Output Pressure S", "Calc Output Pressure", "param_OutputPressure", kUnitPressure, kWidgetStatic);
    rows.Value("Calc Output Pressure E", "Calc Output Pressure", "param_OutputPressure", kUnitPressure, kWidgetEdit);
    rows.Value("Calc Pressure Loss", "Calc Pressure Loss", "param_PressureLoss", kUnitPressure, kWidgetStatic);
    rows.Value("Calc Flow", "Calc Flow", "param_Flow", kUnitFlow, kWidgetStatic);
    rows.Warning("Calc Flow Warning", 12, 13);
    rows.Divider("DividerData");
    rows.Button("ButtonGetFromCatalog", "ButtonGetFromCatalog", 1);
    rows.Data("Manufacturer", "Manufacturer", "param_Manufacturer");
    rows.Data("Series", "Series", "param_Series");
    rows.Data("Model", "Model", "param_Model");
    rows.Value("Size", "Size", "param_Size", kUnitSize, kWidgetEdit, kCatalogueGroup);
    rows.Data("Inlet Type", "Inlet Type", "param_Inlet");
    rows.Data("Outlet Type", "Outlet Type", "param_Outlet");
    rows.Value("Min Pressure", "Min Pressure", "param_MinPressure", kUnitPressure, kWidgetEdit, kCatalogueGroup);
    rows.Value("Max Pressure", "Max Pressure", "param_MaxPressure", kUnitPressure, kWidgetEdit, kCatalogueGroup);
    rows.Value("Min Flow", "Min Flow", "param_MinFlow", kUnitFlow, kWidgetEdit, kCatalogueGroup);
    rows.Value("Max Flow", "Max Flow", "param_MaxFlow", kUnitFlow, kWidgetEdit, kCatalogueGroup);
    // The first element spells out std::pair so that the list's element type can be deduced; the
    // braced ones after it convert to that type. The name serves as both row name and parameter
    // name.
    for (const auto& [name, label] : {std::pair{"Configuration", "param_Config"}, {"Control", "param_Control"},
                                      {"Voltage", "param_Voltage"}, {"Current", "param_Current"},
                                      {"Decoder", "param_Decoder"}, {"Pressure Regulation", "param_PressureReg"}})
      rows.Data(name, name, label);
    rows.Value("Regulated Pressure", "Regulated Pressure", "param_RegulatedPressure", kUnitPressure, kWidgetEdit);
    rows.Data("Flow Control", "Flow Control", "param_FlowControl");
    rows.Data("Non-potable", "Non-potable", "param_NonPotable");
    AddCommentRows(rows);
    rows.Button("ButtonEnableEditData", "ButtonEnableEditData", 1);
    rows.Button("ButtonSaveInCatalog", "ButtonSaveInCatalog", 1);
    rows.Divider("DividerGraphics");
    rows.SymbolPopup(1);
    rows.Param("Symbol Scale", 1);
    rows.AttachTag(1);
    for (const char* n : {"Show Input Pressure", "Show Flow"}) rows.Param(n, 1);
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    // Without a widget provider or an object there is nothing to read or switch, so the rows stay
    // as they are.
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    YDFC::YDObjects::YDParametricObj params(fObject);
    const TXString type = params.GetParamString("Valve Type");
    // The comparison ignores case, so "master" counts as "Master". Any other type, an empty one
    // included, is treated as a plain valve: it gets Comment 1 to 4 in place of Comment 0 and the
    // catalogue limits.
    const bool catalogue = type.EqualNoCase(TXString("Master")) || type.EqualNoCase(TXString("Control")) ||
                           type.EqualNoCase(TXString("Zone Kit"));
    const bool defaults = ShowsDefaults();
    // Non-empty performance data means the pressure loss is shown as a static row instead of an
    // editable one, and the edit-data button replaces the save-in-catalogue button.
    const bool table = !params.GetParamString("Performance").IsEmpty();
    const bool regulated = params.GetParamBool("Pressure Regulation");
    const bool connected = IsConnected();
    // Both flags also require a current connection, so a parameter still set on an unconnected
    // valve does not turn its editable rows into static ones.
    const bool fromSource = connected && params.GetParamBool("__ConnectedToPOC");
    const bool toOutlets = connected && params.GetParamBool("__ConnectedToOutlet");
    // Unlike the rows below, this one does not depend on the defaults flag, so a catalogue type
    // shows its zone even while defaults are displayed.
    Show(widgets, "Zone ID", catalogue);
    for (const char* n : {"Valve Type", "Info Display", "ButtonGetFromCatalog", "Manufacturer", "Series", "Model",
                          "Size", "DividerDesignInfo", "DividerCalcInfo"})
      Show(widgets, n, !defaults);
    for (const char* n : {"Inlet Type", "Outlet Type", "Min Pressure", "Max Pressure", "Min Flow", "Max Flow",
                          "Configuration", "Control", "Voltage", "Current", "Decoder", "Pressure Regulation",
                          "Flow Control", "Non-potable", "Comment 0"})
      Show(widgets, n, catalogue && !defaults);
    // Needs three conditions: a Control valve with "Pressure Regulation" on shows the row, while a
    // plain valve with the same parameter on does not.
    Show(widgets, "Regulated Pressure", catalogue && regulated && !defaults);
    for (const char* n : {"Comment 1", "Comment 2", "Comment 3", "Comment 4"}) Show(widgets, n, !catalogue && !defaults);
    Show(widgets, "Attach Tag", !defaults);
    Show(widgets, "ButtonEnableEditData", table && !defaults);
    Show(widgets, "ButtonSaveInCatalog", !table && !defaults);
    // For a connected valve with "__ConnectedToOutlet" set, toOutlets is true, so "Flow S" shows
    // and "Flow E" hides. Without a connection it is the reverse. When defaults are shown both
    // conditions fail and neither row appears. The output pressure pairs and the pressure loss
    // pair follow the same pattern with their own flags.
    Show(widgets, "Output Pressure S", toOutlets && !defaults);
    Show(widgets, "Flow S", toOutlets && !defaults);
    Show(widgets, "Output Pressure E", !toOutlets && !defaults);
    Show(widgets, "Flow E", !toOutlets && !defaults);
    Show(widgets, "Pressure Loss Stat", table && !defaults);
    Show(widgets, "Pressure Loss Edit", !table && !defaults);
    for (const char* n : {"Input Pressure", "Calc Input Pressure", "Calc Flow", "Calc Pressure Loss"})
      Show(widgets, n, connected && !defaults);
    Show(widgets, "Calc Output Pressure S", fromSource && !defaults);
    Show(widgets, "Calc Output Pressure E", !fromSource && !defaults);
    FinishRows(widgets, table);
  }

};

}  // namespace

Yardlow::Extension::IEventSink* CreateValveShapePane(IYDUnknown* extension) {
  // A failed allocation gives null rather than an exception, and the caller hands that result on
  // as the provider.
  return new (std::nothrow) CExtValveObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
