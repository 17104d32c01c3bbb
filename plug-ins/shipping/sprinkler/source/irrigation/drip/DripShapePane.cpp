// The drip outlet's object-info pane: identity and layout, the trench
// depth, design and calculated values with their warnings, the drip tubing
// data with the catalogue buttons, the graphics options, and the total and
// average tubing length of the selected drip outlets.
#include <cmath>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/DataOutletDrip.h"
#include "drip/ExtOutletDripObj.h"
#include "poc/PointShapePane.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;

namespace {

const SPointPaneKind kDripPane{"ExtOutletDrip", kOutletDripName, 539, 280};

// Running sum over the selected drip outlets, passed to AddSelected as its untyped env pointer.
// count is in tubing lines rather than outlets: a Branching outlet adds its estimated number of
// lines, any other outlet adds one.
struct SSelectionLengths {
  double total = 0;
  int32_t count = 0;
};

// Called once for each object of the walk in OnWidgetEvent; objects of other kinds are passed
// over, so a mixed selection does no harm. For Branching, "Length" is the side of a square of the
// area's size, and the outlet counts as whole lines of that length, "Row Spacing" apart. An area
// of 100 gives a side of 10; with a spacing of 3 that is trunc(3.33) = 3 lines, adding 30 to the
// total and 3 to the count.
void AddSelected(KDObjectHandle h, CallBackBlock*, void* env) {
  if (GetIrrigationKind(h) != kKindDrip) return;
  auto* lengths = static_cast<SSelectionLengths*>(env);
  YDFC::YDObjects::YDParametricObj p(h);
  const double length = p.GetParamReal("Length");
  if (p.GetParamString("Config") == TXString("Branching")) {
    const double spacing = p.GetParamReal("Row Spacing");
    // Length over a zero spacing is no line count at all, and a count past
    // the 32-bit range cannot be held: either would turn the totals into
    // infinities or garbage, so such an outlet adds nothing.
    const double n = spacing != 0 ? std::trunc(length / spacing) : 0;
    // Written as a negated comparison so that NaN, which fails every comparison, also returns
    // here. It must stay ahead of the cast to int32_t below, which is undefined for a value out of
    // range.
    if (!(std::fabs(n) <= 2147483647.0)) return;
    lengths->total += length * n;
    lengths->count += int32_t(n);
  } else {
    lengths->total += length;
    lengths->count += 1;
  }
}

// InitWidgets creates the whole set of rows whatever the outlet's type; UpdateWidgets then shows
// or hides them from the current record, and OnWidgetEvent replaces the text of the three length
// rows with totals over the selection.
class CExtOutletDripObj_ShapePane final : public CPointObjShapePane {
 public:
  explicit CExtOutletDripObj_ShapePane(IYDUnknown* extension) : CPointObjShapePane(extension, kDripPane) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    // The row names given here are the keys by which UpdateWidgets shows rows and OnWidgetEvent
    // recognises them, so a renamed row must be renamed there too.
    CRows rows(*this, codeRef, props);
    rows.Button("SaveButton", "SaveButton", 0);
    for (const char* n : {"Name", "Note", "Type", "Config"}) rows.Param(n, 0);
    // This row and the two static ones below are all bound to the parameter "Length" and differ in
    // name and label; the name decides whether OnWidgetEvent answers with the total or the
    // average.
    rows.Add("param_Length", new CShapePaneWidgetParam(kWidgetStatic, TXString("Length"), Label("param_Length")), 0);
    rows.Param("Row Spacing", 0);
    rows.Add("param_EstimatedLength",
             new CShapePaneWidgetParam(kWidgetStatic, TXString("Length"), Label("param_EstimatedLength")), 0);
    rows.Add("param_EstAvgLineLength",
             new CShapePaneWidgetParam(kWidgetStatic, TXString("Length"), Label("param_EstAvgLineLength")), 0);
    rows.Param("Override Length", 0);
    rows.Add("Estimated Length", new CShapePaneWidgetParam(TXString("Estimated Length"), Label("param_Length")), 1);
    rows.Param("Use Default Trench Depth", 0);
    // Two rows on one parameter, an editable and a static one; UpdateWidgets shows exactly one of
    // them, by "Use Default Trench Depth".
    rows.Add("Trench Depth Edit", new CShapePaneWidgetParam(TXString("Trench Depth")), 0);
    rows.Add("Trench Depth Stat",
             new CShapePaneWidgetParam(kWidgetStatic, TXString("Trench Depth"),
                                       TXString(TXModuleStringResource("ExtPipe", "param_TrenchDepth", 2))),
             0);
    rows.DisplayAndWarning();
    rows.Divider("DividerDesignInfo");
    // The E and S rows are the editable and the static form of the same value. UpdateWidgets never
    // shows both forms together.
    rows.Value("Input Pressure E", "Input Pressure", "param_InputPressure", kUnitPressure, kWidgetEdit);
    rows.Value("Input Pressure S", "Input Pressure", "param_InputPressure", kUnitPressure, kWidgetStatic);
    rows.Warning("Pressure Warning", 5, 6);
    rows.Value("Flow E", "Flow", "param_Flow", kUnitFlow, kWidgetEdit);
    rows.Result("Flow S", "Flow", "param_Flow", kUnitFlow);
    rows.Warning("Flow Warning", 7, 8);
    rows.Divider("DividerCalcInfo");
    rows.Result("Calc Input Pressure", "Calc Input Pressure", "param_InputPressure", kUnitPressure);
    rows.Warning("Calc Pressure Warning", 10, 11);
    rows.Result("Calc Flow", "Calc Flow", "param_Flow", kUnitFlow);
    rows.Add("Calc Flow Warning", new CShapePaneWidgetWarning(12, 13, 14), 1);
    rows.Divider("DividerData");
    rows.Button("ButtonGetFromCatalog", "ButtonGetFromCatalog", 1);
    // Only the first element names std::pair: the list takes its element type from it, and the
    // bare braces that follow convert to that type. With the first one bare too, the loop would
    // not compile.
    for (const auto& [name, label] : {std::pair{"Manufacturer", "param_Manufacturer"}, {"Series", "param_Series"},
                                      {"Model", "param_Model"}})
      rows.Data(name, name, label);
    rows.Value("Emitter Flow Rate", "Emitter Flow Rate", "param_EmitterFlowRate", kUnitFlow, kWidgetEdit,
               kCatalogueGroup);
    rows.Data("Emitter Spacing", "Emitter Spacing", "param_EmitterSpacing");
    for (const auto& [name, label] : {std::pair{"Recom Pressure", "param_RecomPressure"},
                                      {"Min Pressure", "param_MinPressure"}, {"Max Pressure", "param_MaxPressure"}})
      rows.Value(name, name, label, kUnitPressure, kWidgetEdit, kCatalogueGroup);
    for (const auto& [name, label] :
         {std::pair{"Inside Diameter", "param_InsideDiameter"}, {"Outside Diameter", "param_OutsideDiameter"},
          {"Wall Thickness", "param_WallThickness"}, {"Inlet Size", "param_InletSize"},
          {"Inlet Type", "param_InletType"}, {"Sub Surface", "param_SubSurface"},
          {"Pressure Comp", "param_PressureComp"}, {"Non-potable", "param_NonPotable"},
          {"Filtration", "param_Filtration"}})
      rows.Data(name, name, label);
    rows.Button("ButtonEnableEditData", "ButtonEnableEditData", 1);
    rows.Button("ButtonSaveInCatalog", "ButtonSaveInCatalog", 1);
    rows.Divider("DividerGraphics");
    rows.Param("Show Drip Lines", 1);
    rows.AttachTag(1);
    for (const char* n : {"Show Pressure", "Show Flow"}) rows.Param(n, 1);
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    UpdateRows(widgets);
    CDataOutletDrip record(fObject);
    const bool d = ShowsDefaults();
    // The layout flags s, b and c all need a, so a "Config" value still stored in an outlet of
    // another type switches no row on. At most one of the three is true.
    const bool a = record.GetText("Type").EqualNoCase(TXString("Drip Area"));
    const TXString config = record.GetText("Config");
    const bool s = a && config == TXString("Snaking"), b = a && config == TXString("Branching"),
               c = a && config == TXString("Custom");
    const bool o = record.GetBool("Override Length"), u = record.GetBool("Use Default Trench Depth");
    const bool p = !record.GetText("Performance").IsEmpty();
    // The calculated rows need a drip outlet joined to the network on at least one side.
    const bool n = !d && GetIrrigationKind(fObject) == kKindDrip &&
                   (!CObjConnected(fObject).GetConnections(true).empty() ||
                    !CObjConnected(fObject).GetConnections(false).empty());
    Show(widgets, "Info Display", !d);
    Show(widgets, "Type", !d);
    Show(widgets, "Attach Tag", !d);
    for (const char* k : {"Config", "Row Spacing", "Show Drip Lines"}) Show(widgets, k, a);
    // At most one of the three length rows is shown: the plain one for outlets that are not drip
    // areas, the estimate for Snaking, the average for Branching. A Custom area shows none.
    Show(widgets, "param_Length", !a && !d);
    Show(widgets, "param_EstimatedLength", s && !d);
    Show(widgets, "param_EstAvgLineLength", b && !d);
    Show(widgets, "Override Length", s);
    Show(widgets, "Estimated Length", s && o);
    Show(widgets, "Trench Depth Edit", !u);
    Show(widgets, "Trench Depth Stat", u);
    for (const char* k : {"DividerData", "ButtonGetFromCatalog", "Manufacturer", "Series", "Model", "Emitter Flow Rate",
                          "Emitter Spacing", "Recom Pressure", "Min Pressure", "Max Pressure", "Inside Diameter",
                          "Outside Diameter", "Wall Thickness", "Inlet Size", "Inlet Type", "Sub Surface",
                          "Pressure Comp", "Non-potable", "Filtration", "DividerDesignInfo", "DividerCalcInfo"})
      Show(widgets, k, !d);
    Show(widgets, "ButtonEnableEditData", p && !d);
    Show(widgets, "ButtonSaveInCatalog", !p && !d);
    // Custom makes both pressure and flow editable, whatever "Performance" holds. Otherwise flow
    // is static, and pressure is editable only while "Performance" is empty.
    Show(widgets, "Input Pressure E", (!p || c) && !d);
    Show(widgets, "Input Pressure S", p && !c && !d);
    Show(widgets, "Flow E", c && !d);
    Show(widgets, "Flow S", !c && !d);
    Show(widgets, "Calc Input Pressure", n);
    Show(widgets, "Calc Flow", n);
    if (d) {
      Show(widgets, "Calc Pressure Warning", false);
      Show(widgets, "Calc Flow Warning", false);
    }
    FinishRows(widgets, p);
  }

  // The three length rows answer the totals of the selected drip outlets.
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override {
    const bool length = Is(event.widgetID, "param_Length"), estimated = Is(event.widgetID, "param_EstimatedLength"),
               average = Is(event.widgetID, "param_EstAvgLineLength");
    // Only a query with a value to fill is answered here; other events and other rows go to the
    // base, as do the length rows while the activation flag is set.
    if (!event.query || !event.value || fActivationFlag || !(length || estimated || average))
      return CPointObjShapePane::OnWidgetEvent(event);
    if (length) {
      // Starts from zero at each query, so repeated queries do not add up. Only the "param_Length"
      // query walks the selection; the other two rows reuse the sums it left in fLengths.
      SSelectionLengths walk;
      JD_ForEachObject(gHostCallBack, 5, &AddSelected, &walk);
      fLengths = walk;
    }
    // Keeps the division below from dividing by zero when nothing was counted, as with a single
    // Branching outlet whose spacing exceeds its length. Otherwise the average is per line: 3
    // lines of 10 and 4 of 8 give 62 / 7, about 8.86.
    if (average && fLengths.count < 1) fLengths.count = 1;
    const double value = average ? fLengths.total / fLengths.count : fLengths.total;
    TXString text;
    JD_NumberToDimensionText(gHostCallBack, value, text);
    event.value->SetText(text);
    return true;
  }

  const SSelectionLengths& GetLengths() const { return fLengths; }

  // The second byte of the activation record's first value: while it is
  // set the length rows are the rows' own.
  void Activate(KDObjectHandle object, const uint8_t* record) override {
    CPointObjShapePane::Activate(object, record);
    // A null record clears the flag; any other must be at least two bytes long.
    fActivationFlag = record && record[1] != 0;
  }

 protected:
  // Tubing from the catalogue is designed at its recommended pressure.
  void OnCatalogEntryChosen(Tools::CStoredParamProvider& record) override {
    record.SetReal("Input Pressure", record.GetReal("Recom Pressure"));
  }
  ICatalog* KindCatalog() override { return GetCatalog(kCatalogOutletDripLines); }
  KDObjectHandle FindKindSymbol(KDObjectHandle, const TXString&) override { return nullptr; }

 private:
  bool Is(uint32_t widgetID, const char* name) const { return fWidgets.IsWidget(int32_t(widgetID), TXString(name)); }

  // Kept between events, because the sums are gathered on one row's query and read on another's.
  SSelectionLengths fLengths;
  bool fActivationFlag = false;
};

}  // namespace

// The class is local to this source, so the pane is created through here. The result is null when
// memory runs out, as the nothrow form of new does not throw.
Yardlow::Extension::IEventSink* CreateDripShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtOutletDripObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
