// The design zone's object-info pane: identifier, name, POC name and note;
// its design information (outlets assigned, flows against the POC's safe
// flow, with the warning and the marked difference and utilisation); the
// refresh button; and the graphics switches, among them the coverage
// analysis, which regenerates the zone at once.
#include <cmath>
#include <new>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "designzone/DlgOutletTypeFilter.h"
#include "designzone/ExtZoneDesignObj.h"
#include "poc/PointShapePane.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/WidgetsProviderInterfaces.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;

namespace {

const SPointPaneKind kZonePane{"ExtZoneDesign", kZoneDesignName, 536, 0};

// Compares relative to the larger value: 100 and 100.000000000001 differ by 1e-12, below the limit
// of 1e-11, and count as equal. When either value is about zero a relative limit would shrink to
// nothing, so the fixed limit of 1e-13 applies.
bool Differ(double a, double b) {
  if (std::fabs(a) <= 1e-13 || std::fabs(b) <= 1e-13) return std::fabs(a - b) > 1e-13;
  return std::fabs(a - b) > std::max(std::fabs(a), std::fabs(b)) * 1e-13;
}

class CExtZoneDesignObj_ShapePane final : public CPointObjShapePane {
 public:
  explicit CExtZoneDesignObj_ShapePane(IYDUnknown* extension) : CPointObjShapePane(extension, kZonePane) {}

  // The first text of each row is the name by which UpdateWidgets and the event handlers find it
  // again, so a renamed row must be renamed there too.
  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CRows rows(*this, codeRef, props);
    rows.Divider("DelimiterGeneral");
    for (const char* n : {"Zone ID", "Zone Name"}) rows.Param(n, 1);
    // A raw popup without a parameter name: OnWidgetEvent supplies its text and stores the choice
    // in "POC Name".
    rows.Add("POC Name", new CShapePaneWidgetRaw(kWidgetPopup, Label("param_POCName")), 1);
    rows.Param("Note", 1);
    rows.DisplayInDrawing(0);
    rows.Divider("DelimiterInfo");
    rows.Add("Outlets Assigned",
             new CShapePaneWidgetParam(kWidgetStatic, TXString("Outlets Assigned"), Label("param_OutletsAssigned")), 1);
    rows.Add("Total Flow", new CShapePaneWidgetUnit(kUnitFlow, "Total Flow", Label("param_TotalFlow"), kWidgetStatic), 1);
    rows.Add("POC Max Flow", new CShapePaneWidgetUnit(kUnitFlow, "POC Max Flow", Label("param_POCMaxFlow"), kWidgetStatic), 1);
    rows.Add("POC Max Flow Warning", new CShapePaneWidgetRaw(kWidgetMessage, Label("POCMaxFlowWarning")), 1);
    rows.MarkLastAsWarning();
    rows.Add("POC Flow Diff", new CShapePaneWidgetUnit(kUnitFlow, "POC Flow Diff", Label("param_POCFlowDiff"), kWidgetStatic), 1);
    rows.Add("POC Flow Utilization", new CShapePaneWidgetUnit(kUnitPercent, "POC Flow Utilization", Label("param_POCUtil"), kWidgetStatic), 1);
    rows.Button("Reassign Button", "OIPReassignOutletsButton", 1);
    rows.Button("Refresh Button", "OIPRefreshDesignInfoButton", 1);
    rows.Divider("DelimiterGraphics");
    rows.AttachTag(1);
    for (const char* n : {"Show Coverage Analysis", "Show Zone ID", "Show Flow"}) rows.Param(n, 1);
  }

  // The document's points of connection are collected afresh for every
  // object shown, duplicates and empty names included.
  void Activate(KDObjectHandle object, const uint8_t* activation) override {
    CPointObjShapePane::Activate(object, activation);
    // The names are gathered here, but the popup can be filled only when UpdateWidgets is handed
    // the widgets, so the flag carries the request over.
    fRefillPOCs = true;
    fPOCNames.clear();
    // CollectPOC passes over objects that are not points of connection, so the walk may visit
    // other kinds as well.
    gSDK->ForEachObjectFn(6, [&](KDObjectHandle h) { CollectPOC(h, gHostCallBack, &fPOCNames); });
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    // FillPOCPopup clears the flag only once it has found the popup; until then each update tries
    // again.
    if (fRefillPOCs) FillPOCPopup(widgets);
    const bool defaults = ShowsDefaults();
    // These rows describe or act on a placed zone, so they are hidden while the tool's default
    // settings are shown.
    for (const char* n : {"Info Display", "Reassign Button", "DelimiterInfo", "Outlets Assigned", "Total Flow", "POC Max Flow", "POC Flow Diff",
                          "POC Flow Utilization", "Refresh Button", "DelimiterGraphics", "Show Coverage Analysis",
                          "Attach Tag"})
      Show(widgets, n, !defaults);
    // The zone's values, or the tool's default settings' when those are shown.
    YDFC::Tools::CGenericParamProvider z(fObject, TXString("IrrigationDesignZone"));
    const double total = z.GetParamReal(TXString("Total Flow"));
    const double maximum = z.GetParamReal(TXString("POC Max Flow"));
    const double diff = z.GetParamReal(TXString("POC Flow Diff"));
    const int32_t use = z.GetParamLong(TXString("POC Flow Utilization"));
    // Marked only when negative by more than rounding: -0.5 is marked, -1e-14 is not.
    if (auto* row = fWidgets.GetWidgetRow(widgets, TXString("POC Flow Diff"))) row->flag4 = diff < 0 && std::fabs(diff) > 1e-13;
    // A utilisation of exactly 100 is not marked; 101 is.
    if (auto* row = fWidgets.GetWidgetRow(widgets, TXString("POC Flow Utilization"))) row->flag4 = use > 100;
    // Differ keeps rounding from raising the warning when the flow just meets the limit. With a
    // maximum of 10, a total of 10.5 shows it, while 10 or 10.0000000000001 does not.
    Show(widgets, "POC Max Flow Warning", !defaults && total > maximum && Differ(maximum, total));
    FinishRows(widgets, false);
  }

  // The zone's own buttons and the coverage switch are handled first; every change then goes on to
  // the base class, which gives the result.
  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    const bool coverage = Is(change, "Show Coverage Analysis");
    if (coverage && fObject) gSDK->ResetObject(fObject);
    if (Is(change, "Reassign Button") && fObject) Reassign();
    if (Is(change, "Refresh Button")) {
      // Every selected design zone takes its outlets again and regenerates.
      for (KDObjectHandle h = gSDK->GetFirstSelectedObject(); h; h = gSDK->GetNextObject(h)) {
        // GetNextObject is not confined to the selection, so each object on the way is tested for
        // being selected and for being a design zone.
        if (!JD_IsObjectSelected(gHostCallBack, h) || GetIrrigationKind(h) != kKindDesignZone) continue;
        YDFC::YDObjects::YDParametricObj z(h);
        // Uses each zone's own identifier and stored outlet types, without a dialog. The reset
        // comes after it so that the zone regenerates with its new outlets.
        AssignOutletsToZone(z.GetParamString("Zone ID"), z.GetParamString("Outlet Types"));
        gSDK->ResetObject(h);
      }
    }
    return CPointObjShapePane::OnWidgetChange(change, regenerate, rebuild);
  }

 // Serves only the "POC Name" popup, and only when the event carries a value; everything else goes
 // to the base class. A query asks for the text to show, any other event brings the user's choice.
 bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override {
    if (!fWidgets.IsWidget(int32_t(event.widgetID), TXString("POC Name")) || !event.value)
      return CPointObjShapePane::OnWidgetEvent(event);
    // The event's own object goes before the one shown in the pane; with neither there is nothing
    // to read or write.
    KDObjectHandle object = event.object ? event.object : fObject;
    if (!object) return true;
    YDFC::Tools::CGenericParamProvider params(object);
    if (event.query) {
      // A name no point of connection carries shows as the first one; the
      // parameter changes only when the user picks.
      TXString name = params.GetParamString(TXString("POC Name"));
      bool found = false;
      // Case is ignored, so a stored "poc-1" matches a point named "POC-1" and is shown in its
      // stored spelling.
      for (const TXString& n : fPOCNames) found = found || n.EqualNoCase(name);
      if (fPOCNames.empty()) name = TXString();
      else if (!found) name = fPOCNames.front();
      event.value->SetText(name);
      return true;
    }
    TXString chosen;
    event.value->GetText(chosen);
    params.SetParamString(TXString("POC Name"), chosen);
    return true;
  }

 protected:
  KDObjectHandle FindKindSymbol(KDObjectHandle, const TXString&) override { return nullptr; }

 private:
  // The env pointer must be a vector of TXString, as Activate passes it; the cast cannot check
  // this.
  static void CollectPOC(KDObjectHandle h, CallBackBlock*, void* env) {
    if (GetIrrigationKind(h) != kKindPOC) return;
    static_cast<std::vector<TXString>*>(env)->push_back(YDFC::YDObjects::YDParametricObj(h).GetParamString("POC Name"));
  }

  // Leaves the flag set when the row or its popup data is not there yet, so the filling is put off
  // and not lost.
  void FillPOCPopup(IWidgetProvider* widgets) {
    auto* row = fWidgets.GetWidgetRow(widgets, TXString("POC Name"));
    auto* popup = row ? dynamic_cast<YDFC::ExtensionSupport::IWidgetDataPopup*>(row->data) : nullptr;
    if (!popup) return;
    fRefillPOCs = false;
    popup->ClearChoices();
    // An unnamed point of connection is listed under a label while its value stays empty, so the
    // label does not pass for a name.
    for (const TXString& n : fPOCNames) popup->AddChoice(n, n.IsEmpty() ? Label("UnnamedPOCPopupOption") : n);
    if (fPOCNames.empty()) popup->AddChoice(TXString(), Label("NoPOCPopupOption"));
  }

  // The selected design zones of the first one's identifier take the
  // outlets of the types the user ticks; the rest of the selection stays.
  void Reassign() {
    // The first selected zone sets the identifier, and zones that match it without regard to case
    // join in. With "A", "B" and "a" selected, the first and third are taken.
    TXString id;
    bool first = true;
    std::vector<KDObjectHandle> taken;
    for (KDObjectHandle h = gSDK->GetFirstSelectedObject(); h; h = gSDK->GetNextObject(h)) {
      if (!JD_IsObjectSelected(gHostCallBack, h) || GetIrrigationKind(h) != kKindDesignZone) continue;
      const TXString zoneID = YDFC::YDObjects::YDParametricObj(h).GetParamString("Zone ID");
      if (first) id = zoneID;
      if (first || zoneID.EqualNoCase(id)) taken.push_back(h);
      first = false;
    }
    YDFC::YDObjects::YDParametricObj shown(fObject);
    UI::CDlgOutletTypeFilter dialog(id, shown.GetParamString("Outlet Types"));
    // Any result but 1 ends here, before the parameter is written or an outlet is assigned.
    if (dialog.RunDialogLayout(TXString("SelectOutletTypes")) != 1) return;
    const TXString types = dialog.GetOutletTypes();
    shown.SetParamString("Outlet Types", types);
    // The outlets are assigned before the resets, so that the zones regenerate from the new
    // assignment.
    AssignOutletsToZone(id, types);
    for (KDObjectHandle h : taken) gSDK->ResetObject(h);
  }

  // Set by Activate and cleared by FillPOCPopup once the list is in place.
  bool fRefillPOCs = false;
  // Holds the names in the order of the document walk; the first one is shown when the stored name
  // matches none.
  std::vector<TXString> fPOCNames;
};

}  // namespace

Yardlow::Extension::IEventSink* CreateZoneDesignShapePane(IYDUnknown* extension) {
  // The nothrow form gives null when memory runs out, so a caller must be ready for a null result.
  return new (std::nothrow) CExtZoneDesignObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
