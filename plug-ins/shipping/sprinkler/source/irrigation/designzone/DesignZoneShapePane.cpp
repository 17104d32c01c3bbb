// The design zone's object-info pane: identifier, name, POC name and note;
// its design information (outlets assigned, flows against the POC's safe
// flow, with the warning and the marked difference and utilisation); the
// refresh button; and the graphics switches, among them the coverage
// analysis, which regenerates the zone at once.
#include <cmath>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/ObjConnected.h"
#include "designzone/ExtZoneDesignObj.h"
#include "poc/PointShapePane.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;

namespace {

const SPointPaneKind kZonePane{"ExtZoneDesign", kZoneDesignName, 536, 0};

bool Differ(double a, double b) {
  if (std::fabs(a) <= 1e-13 || std::fabs(b) <= 1e-13) return std::fabs(a - b) > 1e-13;
  return std::fabs(a - b) > std::max(std::fabs(a), std::fabs(b)) * 1e-13;
}

class CExtZoneDesignObj_ShapePane final : public CPointObjShapePane {
 public:
  explicit CExtZoneDesignObj_ShapePane(IYDUnknown* extension) : CPointObjShapePane(extension, kZonePane) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CRows rows(*this, codeRef, props);
    rows.Divider("DelimiterGeneral");
    for (const char* n : {"Zone ID", "Zone Name", "POC Name", "Note"}) rows.Param(n, 1);
    rows.Divider("DelimiterInfo");
    rows.Param("Outlets Assigned", 1);
    rows.Result("Total Flow", "Total Flow", "param_TotalFlow", kUnitFlow);
    rows.Result("POC Max Flow", "POC Max Flow", "param_POCMaxFlow", kUnitFlow);
    rows.Add("POC Max Flow Warning", new CShapePaneWidgetRaw(kWidgetStatic, Label("POCMaxFlowWarning")), 1);
    rows.Result("POC Flow Diff", "POC Flow Diff", "param_POCFlowDiff", kUnitFlow);
    rows.Param("POC Flow Utilization", 1);
    rows.Button("Refresh Button", "OIPRefreshDesignInfoButton", 1);
    rows.Divider("DelimiterGraphics");
    rows.AttachTag(1);
    for (const char* n : {"Show Coverage Analysis", "Show Zone ID", "Show Flow"}) rows.Param(n, 1);
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    const bool defaults = ShowsDefaults();
    for (const char* n : {"DelimiterInfo", "Outlets Assigned", "Total Flow", "POC Max Flow", "POC Flow Diff",
                          "POC Flow Utilization", "Refresh Button", "DelimiterGraphics", "Show Coverage Analysis",
                          "Attach Tag"})
      Show(widgets, n, !defaults);
    YDFC::YDObjects::YDParametricObj z(fObject);
    const double total = defaults ? 0 : z.GetParamReal("Total Flow");
    const double maximum = defaults ? 0 : z.GetParamReal("POC Max Flow");
    const double diff = defaults ? 0 : z.GetParamReal("POC Flow Diff");
    const int32_t use = defaults ? 0 : z.GetParamLong("POC Flow Utilization");
    if (auto* row = fWidgets.GetWidgetRow(widgets, TXString("POC Flow Diff"))) row->flag4 = diff < 0 && std::fabs(diff) > 1e-13;
    if (auto* row = fWidgets.GetWidgetRow(widgets, TXString("POC Flow Utilization"))) row->flag4 = use > 100;
    Show(widgets, "POC Max Flow Warning", !defaults && total > maximum && Differ(maximum, total));
    FinishRows(widgets, false);
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    const bool coverage = Is(change, "Show Coverage Analysis");
    if (Is(change, "Refresh Button")) {
      // Every selected design zone takes its outlets again and regenerates.
      for (KDObjectHandle h = gSDK->GetFirstSelectedObject(); h; h = gSDK->GetNextObject(h)) {
        if (!JD_IsObjectSelected(gHostCallBack, h) || GetIrrigationKind(h) != kKindDesignZone) continue;
        YDFC::YDObjects::YDParametricObj z(h);
        AssignOutletsToZone(z.GetParamString("Zone ID"), z.GetParamString("Outlet Types"));
        gSDK->ResetObject(h);
      }
    }
    const bool answer = CPointObjShapePane::OnWidgetChange(change, regenerate, rebuild);
    // The host writes the switch and then regenerates the zone.
    if (coverage) regenerate = true;
    return answer;
  }

 protected:
  KDObjectHandle FindKindSymbol(KDObjectHandle, const TXString&) override { return nullptr; }
};

}  // namespace

Yardlow::Extension::IEventSink* CreateZoneDesignShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtZoneDesignObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
