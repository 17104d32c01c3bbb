// The controller's object-info pane: its name and note, its catalogue data
// with the catalogue buttons, and its symbol (replaced from the controller
// symbols, or saved as a symbol of the placed controller).
#include <new>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "controller/ExtControllerObj.h"
#include "data/DataController.h"
#include "poc/PointShapePane.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;

namespace {

const SPointPaneKind kControllerPane{"ExtController", kControllerName, 530, 285};

// Fits the shared point object pane to controllers. InitWidgets lays out the rows, UpdateWidgets
// decides from the object's state which of them show, and the protected overrides supply the
// controller catalogue, the marking of names and the symbol lookup.
class CExtControllerObj_ShapePane final : public CPointObjShapePane {
 public:
  explicit CExtControllerObj_ShapePane(IYDUnknown* extension) : CPointObjShapePane(extension, kControllerPane) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CRows rows(*this, codeRef, props);
    rows.Button("SaveButton", "ButtonSaveController", 0);
    for (const char* n : {"Controller Name", "Note"}) rows.Param(n, 0);
    rows.Add("Generic Error", new CShapePaneWidgetWarning(), 0);
    rows.Divider("DividerData");
    rows.Button("ButtonGetFromCatalog", "ButtonGetFromCatalog", 1);
    // The first entry spells out std::pair so that the bare braces after it are taken as the same
    // type. UpdateWidgets repeats these names to hide the rows, so a data row added here needs an
    // entry there too.
    for (const auto& [name, label] :
         {std::pair{"Manufacturer", "param_Manufacturer"}, {"Series", "param_Series"}, {"Model", "param_Model"},
          {"Power", "param_Power"}, {"Output Wiring", "param_OutputWiring"}, {"Max Stations", "param_MaxStations"},
          {"Max Programs", "param_MaxPrograms"}, {"Enclosure", "param_Enclosure"},
          {"Central Control Compatible", "param_CentralControlCompatible"},
          {"Remote Control Compatible", "param_RemoteControlCompatible"},
          {"Flow Meter Compatible", "param_FlowMeterCompatible"},
          {"Environmental Sensor Compatible", "param_EnvSensorCompatible"}, {"Modular", "param_Modular"},
          {"Comment", "param_Comment"}})
      rows.Data(name, name, label);
    rows.Button("ButtonEnableEditData", "ButtonEnableEditData", 1);
    rows.Button("ButtonSaveInCatalog", "ButtonSaveInCatalog", 1);
    rows.Divider("DividerGraphics");
    rows.SymbolPopup(1);
    rows.Param("Symbol Scale", 1);
    rows.AttachTag(1);
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    const bool defaults = ShowsDefaults();
    // A filled Performance text counts as the controller having table data; it decides which of
    // the two catalogue buttons shows.
    const bool table = !CDataController(fObject).GetText("Performance").IsEmpty();
    // Rows missing from this list, such as the name, the note and the symbol rows, are not
    // switched here when defaults are shown.
    for (const char* n : {"DividerData", "ButtonGetFromCatalog", "Manufacturer", "Series", "Model", "Power",
                          "Output Wiring", "Max Stations", "Max Programs", "Enclosure", "Central Control Compatible",
                          "Remote Control Compatible", "Flow Meter Compatible", "Environmental Sensor Compatible",
                          "Modular", "Comment"})
      Show(widgets, n, !defaults);
    Show(widgets, "Attach Tag", !defaults);
    // The two buttons exclude each other: with table data only the edit button shows, without it
    // only the save button, and with defaults neither.
    Show(widgets, "ButtonEnableEditData", table && !defaults);
    Show(widgets, "ButtonSaveInCatalog", !table && !defaults);
    FinishRows(widgets, table);
  }

 protected:
  ICatalog* KindCatalog() override { return GetCatalog(kCatalogController); }
  // A controller's maker and series stay what the catalogue named: only
  // the model is marked.
  std::vector<const char*> ModifiedNameFields() const override { return {"Model"}; }
  bool MarksEmptyNames() const override { return true; }
  // The controller symbols' folder first, then the document.
  KDObjectHandle FindKindSymbol(KDObjectHandle object, const TXString& name) override {
    const TXString folder(TXModuleStringResource("ContentInfo", "Controller Symbols Resource Folder Name", 1));
    // An import that yields nothing falls through to an object of that name in the document.
    if (KDObjectHandle found = CDataController(object).ImportSymbol(name, folder)) return found;
    KDObjectHandle named = gSDK->GetNamedObject(name);
    // The name may belong to some other kind of object, so anything but type 16 is turned down and
    // the result is null.
    return named && gSDK->GetObjectType(named) == 16 ? named : nullptr;
  }
};

}  // namespace

Yardlow::Extension::IEventSink* CreateControllerShapePane(IYDUnknown* extension) {
  // A failed allocation gives null instead of an exception, so the caller has to be ready for it.
  return new (std::nothrow) CExtControllerObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
