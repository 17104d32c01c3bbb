// The hydrozone's object-info pane: its method and water use chosen from
// the module's lists (the method pop-up also opens the list's editor), the
// water use's value kept in step with the list, the areas, and the button
// of the site-area settings.
#include <cstdlib>
#include <new>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/ObjConnected.h"
#include "hydrozone/ExtZoneHydroObj.h"
#include "hydrozone/HydrozoneLists.h"
#include "poc/PointShapePane.h"
#include "tools/StoredParamProvider.h"
#include "ui/DlgHydrozoneMethodList.h"
#include "ui/DlgHydrozoneSiteAreaSettings.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/WidgetsProviderInterfaces.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;
using Yardlow::Extension::ShapePaneWidgetChange;
using Yardlow::Extension::ShapePaneWidgetEvent;
using YDFC::ExtensionSupport::IWidgetDataPopup;

namespace {

constexpr const char* kStrings = "ExtZoneHydro";

TXString Label(const char* key) { return TXModuleStringResource(kStrings, key, 2); }

bool IsSpecialMethod(const TXString& value) {
  return value.EqualNoCase(TXString("##EditList")) || value.EqualNoCase(TXString("##Div"));
}

IWidgetDataPopup* Popup(const CShapePaneWidgetContainer& container, IWidgetProvider* widgets, const char* name) {
  auto* row = container.GetWidgetRow(widgets, TXString(name));
  return row ? dynamic_cast<IWidgetDataPopup*>(row->data) : nullptr;
}

// The hydrozones selected next to the shown one: from it forwards, then
// from the selected object before it backwards, each run ending at the
// first selected object that is no hydrozone.
std::vector<KDObjectHandle> NeighbouringHydrozones(KDObjectHandle shown) {
  std::vector<KDObjectHandle> out;
  auto selected = [](KDObjectHandle h) { return JD_IsObjectSelected(gHostCallBack, h); };
  for (KDObjectHandle h = shown; h; h = gSDK->GetNextObject(h)) {
    if (!selected(h)) continue;
    if (GetIrrigationKind(h) != kKindHydroZone) break;
    out.push_back(h);
  }
  for (KDObjectHandle h = shown ? gSDK->GetPrevObject(shown) : nullptr; h; h = gSDK->GetPrevObject(h)) {
    if (!selected(h)) continue;
    if (GetIrrigationKind(h) != kKindHydroZone) break;
    out.push_back(h);
  }
  return out;
}

// The pane holds the extension (through its base), the object shown, the
// refill flag of the method pop-up and its rows; its rows show no values in
// the user's units, so it holds no units service.
class CExtZoneHydroObj_ShapePane final : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CExtZoneHydroObj_ShapePane(IYDUnknown* extension)
      : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    {
      CShapePaneRows rows(fWidgets, kStrings, nullptr, codeRef, props);
      rows.Divider("DelimiterGeneral");
      rows.Param("Hydrozone Name", 1);
      rows.Add("Irrigation Method",
               new CShapePaneWidgetParam(kWidgetPopup, TXString("Irrigation Method"), Label("param_Method")), 1);
      rows.Add("Water Use", new CShapePaneWidgetParam(kWidgetPopup, TXString("Water Use"), Label("param_WaterUse")),
               1);
      for (const char* n : {"Water Use Value", "Class By Water Use", "Plant Type", "Note"}) rows.Param(n, 1);
      rows.AttachTag(1);
      rows.Divider("DelimiterInfo");
      rows.Add("Area", new CShapePaneWidgetParam(kWidgetStatic, TXString("Area"), Label("param_HydrozoneArea")), 1);
      rows.Add("Site Area", new CShapePaneWidgetParam(kWidgetStatic, TXString("Site Area"), Label("param_SiteArea")),
               1);
      rows.Add("Percent of Site Area",
               new CShapePaneWidgetParam(kWidgetStatic, TXString("Percent of Site Area"), Label("param_PercentOfSA")),
               1);
      rows.Button("Btn S.A. Settings", "ButtonSASettings", 1);
    }
    fRefillMethods = true;
    IWidgetProvider* widgets = nullptr;
    if (props && props->GetWidgetProvider(codeRef, 0, &widgets) == 0 && widgets) {
      if (IWidgetDataPopup* uses = Popup(fWidgets, widgets, "Water Use")) {
        uses->ClearChoices();
        for (const HydrozoneWaterUse& w : GetHydrozoneWaterUses()) uses->AddChoice(w.name, w.name);
      }
    }
  }

  void Activate(KDObjectHandle object, const uint8_t*) override { fObject = object; }

  void Deactivate() override {
    SaveHydrozoneWaterUses();
    fObject = nullptr;
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    fWidgets.UpdateWidgets(fObject, widgets);
    if (fRefillMethods) {
      if (IWidgetDataPopup* methods = Popup(fWidgets, widgets, "Irrigation Method")) {
        fRefillMethods = false;
        methods->ClearChoices();
        for (const TXString& m : GetHydrozoneMethods()) methods->AddChoice(m, m);
        methods->AddChoice(TXString("##Div"), Label("param_Method_Div"));
        methods->AddChoice(TXString("##EditList"), Label("param_Method_EditList"));
      }
    }
    ShowPaneRow(fWidgets, widgets, "Attach Tag", !ShowsTypeDefaults(fObject));
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    if (fObject && change.value) {
      if (Is(change, "Btn S.A. Settings")) {
        OpenSiteAreaSettings();
      } else if (Is(change, "Water Use")) {
        TXString chosen;
        change.value->GetText(chosen);
        // The pop-up's entries are the water uses in list order, so the
        // entry's index is the water use's, even where two share a name; an
        // index outside the list gives the value 0.
        YDFC::YDObjects::YDParametricObj z(fObject);
        z.SetParamString(TXString("Water Use"), chosen);
        z.SetParamReal(TXString("Water Use Value"), GetWaterUse(change.valueIndex).value);
        regenerate = true;
      } else if (Is(change, "Water Use Value")) {
        OnWaterUseValue(change);
        regenerate = true;
      }
    }
    bool flag = true;
    fWidgets.DispatchWidgetChange(fObject, change, flag);
    return true;
  }

  bool OnWidgetEvent(const ShapePaneWidgetEvent& event) override {
    if (!fWidgets.IsWidget(int32_t(event.widgetID), TXString("Irrigation Method")) || !event.value)
      return ContainerEvent(event);
    KDObjectHandle object = event.object ? event.object : fObject;
    if (event.query) {
      const std::vector<TXString>& methods = GetHydrozoneMethods();
      const TXString current = object ? YDFC::Tools::CGenericParamProvider(object, TXString(Extensions::kZoneHydroName)).GetParamString(
                                            TXString("Irrigation Method"))
                                      : TXString();
      bool held = false;
      for (const TXString& m : methods) held = held || m.EqualNoCase(current);
      if (!methods.empty() && !held) {
        event.value->SetText(methods.front());
        return true;
      }
      return ContainerEvent(event);
    }
    TXString chosen;
    event.value->GetText(chosen);
    if (!IsSpecialMethod(chosen)) {
      // The chosen method is stored; the host's own row does so where it
      // writes the parameter itself.
      if (object) YDFC::Tools::CGenericParamProvider(object, TXString(Extensions::kZoneHydroName)).SetParamString(TXString("Irrigation Method"), chosen);
      return ContainerEvent(event);
    }
    // The divider and the edit entry are never stored; the list's editor
    // opens once the user finished the choice, not while tracking over it.
    if (event.confirmed) EditMethodList(object);
    return true;
  }

 private:
  bool Is(const ShapePaneWidgetChange& change, const char* name) const {
    return fWidgets.IsWidget(int32_t(change.widgetID), TXString(name));
  }
  // The container's handling, for the object the event names or else the
  // one shown.
  bool ContainerEvent(const ShapePaneWidgetEvent& event) {
    ShapePaneWidgetEvent copy = event;
    if (!copy.object) copy.object = fObject;
    return fWidgets.DispatchWidgetEvent(false, copy);
  }

  void OpenSiteAreaSettings() {
    // A stored-values provider with no store taken: every read and write
    // goes straight to the zone's parameters.
    Tools::CStoredParamProvider params(fObject, TXString(Extensions::kZoneHydroName));
    UI::CDlgHydrozoneSiteAreaSettings dialog(params);
    if (dialog.RunDialogLayout(TXString("HydrozoneSiteAreaSettings")) != 1) return;
    dialog.ApplyTo(params);
    gSDK->ResetObject(fObject);
  }

  // The list value of the water use the object names follows the value
  // typed, and so does the tool's value field while its mode bar is up.
  void OnWaterUseValue(const ShapePaneWidgetChange& change) {
    const double value = change.value->GetReal(0);
    YDFC::YDObjects::YDParametricObj z(fObject);
    z.SetParamReal(TXString("Water Use Value"), value);
    const int64_t index = FindWaterUse(z.GetParamString(TXString("Water Use")));
    if (index < 0) return;
    SetWaterUseValue(index, value);
    if (HydrozoneModeBarFlag()) {
      TXString shown;
      JD_FormatNumber(gHostCallBack, 0, 2, 0, value, shown);
      gSDK->SetModeBarText(2, shown);
      gSDK->RefreshModeBar();
    }
  }

  void EditMethodList(KDObjectHandle object) {
    if (!object) return;
    YDFC::Tools::CGenericParamProvider params(object, TXString(Extensions::kZoneHydroName));
    TXString method = params.GetParamString(TXString("Irrigation Method"));
    {
      UI::CDlgHydrozoneMethodList dialog(GetHydrozoneMethods(), method);
      if (dialog.RunDialogLayout(TXString("EditIrrigationMethodList")) == 1) {
        dialog.GetResult(GetHydrozoneMethods(), method);
        fRefillMethods = true;
        SaveHydrozoneMethods();
      }
    }
    // Cancelled or not, the selected hydrozones beside this one take the
    // method.
    for (KDObjectHandle h : NeighbouringHydrozones(object))
      YDFC::Tools::CGenericParamProvider(h, TXString(Extensions::kZoneHydroName)).SetParamString(TXString("Irrigation Method"), method);
  }

  KDObjectHandle fObject = nullptr;
  bool fRefillMethods = false;
  CShapePaneWidgetContainer fWidgets;
};

}  // namespace

Yardlow::Extension::IEventSink* CreateZoneHydroShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtZoneHydroObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
