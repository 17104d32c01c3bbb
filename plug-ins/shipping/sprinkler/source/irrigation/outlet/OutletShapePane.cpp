// The outlet's object-info pane: for the tool's defaults the array and
// offset settings of the outlet tool; for a placed outlet its identity, the
// designed and calculated values with their warnings, the nozzle and body
// data with their catalogue buttons, the symbol (replaced from the outlet
// symbols, or the outlet saved as a symbol) and the graphics options.
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/CatalogDefs.h"
#include "data/DataOutlet.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "data/ParamDefs.h"
#include "outlet/ExtOutletObj.h"
#include "poc/PointShapePane.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;
using Yardlow::Extension::ShapePaneWidgetChange;
using Yardlow::Extension::ShapePaneWidgetEvent;

namespace {

const SPointPaneKind kOutletPane{"ExtOutlet", kOutletName, 533, 286, SaveOutletAsSymbol};
constexpr uint64_t kNozzleGroup = 1, kBodyGroup = 2;
constexpr int32_t kPopupRow = 8, kIntegerRow = 1, kLengthRow = 7, kTextRow = 4, kNoteRow = 13, kPercentRange = 104;
constexpr int32_t kUnitPercent = 2, kUnitAngle = 3, kUnitRadius = 5;
// The position in this list is the array mode's number in the units service, so the order must not
// change. The names are the popup's choices and also the ends of their label keys.
const char* const kArrayModes[] = {"Overlap", "Fixed", "BestFitDist", "BestFitOverlap", "ByCount"};

// Builds every row once in InitWidgets and afterwards only shows, hides or locks them in
// UpdateWidgets, by outlet type, catalogue data and connections. The array and offset rows read
// and write the units service through OnWidgetEvent; the buttons act on the object's record
// through OnWidgetChange. Row names link these methods, so a renamed row has to be renamed in each
// of them.
class CExtOutletObj_ShapePane final : public CPointObjShapePane {
 public:
  explicit CExtOutletObj_ShapePane(IYDUnknown* extension) : CPointObjShapePane(extension, kOutletPane) {}

  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CRows rows(*this, codeRef, props);
    rows.Divider("DividerToolArraySettings");
    rows.Add("param_ArrayMode", new CShapePaneWidgetRaw(kPopupRow, Label("param_ArrayMode")), 1);
    for (const char* mode : kArrayModes) rows.Choice(mode, Label((std::string("param_ArrayMode_") + mode).c_str()));
    // Three rows with one label stand for the same value; UpdateWidgets shows the one that suits
    // the array mode.
    rows.Add("param_ArrayValue_Int", new CShapePaneWidgetRaw(kIntegerRow, Label("param_ArrayValue")), 1);
    rows.Add("param_ArrayValue_Dim", new CShapePaneWidgetRaw(kLengthRow, Label("param_ArrayValue")), 1);
    rows.Add("param_ArrayValue_Text", new CShapePaneWidgetRaw(kTextRow, Label("param_ArrayValue")), 1);
    rows.Divider("DividerOffset");
    rows.Add("param_OffsetAlongSpray", new CShapePaneWidgetRaw(kLengthRow, Label("param_OffsetAlongSpray")), 1);
    rows.Divider("DividerObjectDefs");
    rows.Button("SaveButton", "SaveButton", 0);
    for (const char* n : {"Name", "Note"}) rows.Param(n, 0);
    rows.Add("Type", new CShapePaneWidgetParam(kWidgetStatic, TXString("Type"), Label("param_Type")), 0);
    rows.DisplayAndWarning();
    rows.Divider("DividerInfoDesign");
    rows.Value("Input Pressure", "Input Pressure", "param_InputPressure", kUnitPressure, kWidgetEdit);
    rows.Warning("Pressure Warning", 5, 6);
    // This row and the next show the same parameter. On a placed outlet UpdateWidgets shows
    // exactly one of them, depending on whether the nozzle has performance data; the two radius
    // rows work the same way.
    rows.Value("Flow Stat", "Flow", "param_Flow", kUnitFlow, kWidgetEdit);
    Add(rows, "Flow Edit", kUnitFlow, "Flow", "param_Flow", kWidgetStatic, true);
    rows.Warning("Flow Warning", 7, 8);
    // The second parameter serves the strips, whose width and length are shown as a pair when
    // PairMode answers true.
    Add(rows, "Radius Stat", kUnitRadius, "Radius", "param_Radius", kWidgetEdit, false)->SetSecondParam("Radius2");
    Add(rows, "Radius Edit", kUnitRadius, "Radius", "param_Radius", kWidgetStatic, true)->SetSecondParam("Radius2");
    // Kept in a member so that UpdateWidgets can fit the slider to the nozzle's own maximum.
    fReduct[0] = Add(rows, "Radius Reduct", kUnitPercent, "Radius Reduct", "param_RadiusReduct", kPercentRange, true);
    rows.Divider("DividerInfoCalculated");
    Add(rows, "Calc Input Pressure", kUnitPressure, "Calc Input Pressure", "param_InputPressure", kWidgetStatic, true);
    rows.Warning("Calc Pressure Warning", 10, 11);
    Add(rows, "Calc Flow", kUnitFlow, "Calc Flow", "param_Flow", kWidgetStatic, true);
    rows.Warning("Calc Flow Warning", 12, 13);
    Add(rows, "Calc Radius", kUnitRadius, "Calc Radius", "param_Radius", kWidgetStatic, true)
        ->SetSecondParam("Calc Radius2");
    fReduct[1] =
        Add(rows, "Calc Radius Reduct", kUnitPercent, "Calc Radius Reduct", "param_RadiusReduct", kPercentRange, true);
    rows.Add("Calc Performace Data", new CShapePaneWidgetRaw(kNoteRow, Label("CalcPerformanceDataMissing")), 1);
    rows.Divider("DividerDataNozzle");
    rows.Button("Nozzle BtnGetFromCatalog", "ButtonGetFromCatalog", 1);
    // The group number lets UpdateWidgets lock or free all nozzle rows in one call; the body rows
    // have their own.
    for (const char* n : {"Nozzle Manufacturer", "Nozzle Series", "Nozzle Model"}) GroupParam(rows, n, kNozzleGroup);
    GroupUnit(rows, "Nozzle Arc", kUnitAngle, kNozzleGroup);
    GroupParam(rows, "Nozzle Arc Pattern", kNozzleGroup);
    for (const char* n : {"Nozzle Recom Pressure", "Nozzle Min Pressure", "Nozzle Max Pressure"})
      GroupUnit(rows, n, kUnitPressure, kNozzleGroup);
    GroupUnit(rows, "Nozzle Max R Reduct", kUnitPercent, kNozzleGroup);
    GroupUnit(rows, "Nozzle Trajectory", kUnitAngle, kNozzleGroup);
    GroupUnit(rows, "Nozzle Popup Height", kUnitSize, kNozzleGroup);
    GroupUnit(rows, "Nozzle Inlet Size", kUnitSize, kNozzleGroup);
    for (const char* n : {"Nozzle Inlet Type", "Nozzle Pressure Regulation", "Nozzle Non-potable"})
      GroupParam(rows, n, kNozzleGroup);
    rows.Button("Nozzle BtnEditData", "ButtonEnableEditData", 1);
    rows.Button("Nozzle BtnSaveInCatalog", "ButtonSaveInCatalog", 1);
    rows.Divider("DividerDataBody");
    rows.Button("Body BtnGetFromCatalog", "ButtonGetFromCatalog", 1);
    for (const char* n : {"Body Manufacturer", "Body Series", "Body Model"}) GroupParam(rows, n, kBodyGroup);
    for (const char* n : {"Body Recom Pressure", "Body Min Pressure", "Body Max Pressure"})
      GroupUnit(rows, n, kUnitPressure, kBodyGroup);
    GroupUnit(rows, "Body Popup Height", kUnitSize, kBodyGroup);
    GroupUnit(rows, "Body Inlet Size", kUnitSize, kBodyGroup);
    for (const char* n : {"Body Inlet Type", "Body Pressure Regulation"}) GroupParam(rows, n, kBodyGroup);
    rows.Button("Body BtnEditData", "ButtonEnableEditData", 1);
    rows.Button("Body BtnSaveInCatalog", "ButtonSaveInCatalog", 1);
    rows.Divider("DividerGraphics");
    rows.SymbolPopup(1);
    for (const char* n : {"Symbol Offset", "Symbol Scale", "Symbol Rotation"}) rows.Param(n, 1);
    rows.AttachTag(1);
    for (const char* n : {"Show Coverage", "Show Coverage 3D", "Show Pressure", "Show Flow"}) rows.Param(n, 1);
  }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    // The shared rows are updated first, so that the visibility set below has the last word.
    UpdateRows(widgets);
    const bool d = ShowsDefaults();
    Tools::CStoredParamProvider p(fObject);
    const TXString type = p.GetParamString(TXString("Type"));
    const bool s = type.EqualNoCase(TXString("Spray")), r = type.EqualNoCase(TXString("Rotor")), sr = s || r;
    // A non-empty performance text is the sign of catalogue data here. It chooses between the edit
    // and save buttons and between the paired value rows.
    const bool n = !p.GetParamString(TXString("Nozzle Performance")).IsEmpty();
    const bool b = !p.GetParamString(TXString("Body Performance")).IsEmpty();
    // Connections are looked up only for a placed outlet; without any, the calculated value rows
    // below stay hidden.
    const bool c = !d && !CObjConnected(fObject).GetConnections(true).empty();
    const int32_t m = p.GetParamLong(TXString("Nozzle Max R Reduct"));
    const CUnitsServiceRef& units = fUnits;
    // Without the units service the mode counts as 0, which brings up the text row.
    const int32_t mode = units ? units->GetArrayMode() : 0;
    auto show = [&](std::initializer_list<const char*> names, bool visible) {
      for (const char* name : names) Show(widgets, name, visible);
    };
    show({"DividerToolArraySettings", "param_ArrayMode", "DividerOffset", "param_OffsetAlongSpray", "DividerObjectDefs"},
         d);
    // The mode decides the kind of value: a count for 4, a length for 1 and 2, a percentage for 0
    // and 3. Any other mode shows no value row.
    Show(widgets, "param_ArrayValue_Int", d && mode == 4);
    Show(widgets, "param_ArrayValue_Dim", d && (mode == 1 || mode == 2));
    Show(widgets, "param_ArrayValue_Text", d && (mode == 0 || mode == 3));
    show({"Info Display", "Attach Tag", "DividerInfoDesign", "DividerInfoCalculated", "Input Pressure",
          "DividerDataNozzle", "Nozzle BtnGetFromCatalog", "Nozzle Manufacturer", "Nozzle Series", "Nozzle Model",
          "Nozzle Recom Pressure", "Nozzle Min Pressure", "Nozzle Max Pressure", "Nozzle Non-potable"},
         !d);
    // Hidden for the defaults but not shown for a placed outlet, where they keep the state they
    // had before this line.
    if (d) show({"Generic Error", "Calc Pressure Warning", "Calc Flow Warning"}, false);
    // Types are matched by name, ignoring case. An outlet that is neither spray nor rotor gets no
    // arc, reduction or trajectory rows.
    show({"Nozzle Arc", "Nozzle Max R Reduct", "Nozzle Trajectory"}, !d && sr);
    show({"Nozzle Arc Pattern"}, !d && s);
    show({"Nozzle Popup Height", "Nozzle Inlet Size", "Nozzle Inlet Type", "Nozzle Pressure Regulation"}, !d && r);
    show({"DividerDataBody", "Body BtnGetFromCatalog", "Body Manufacturer", "Body Series", "Body Model",
          "Body Recom Pressure", "Body Min Pressure", "Body Max Pressure", "Body Popup Height", "Body Inlet Size",
          "Body Inlet Type", "Body Pressure Regulation"},
         !d && s);
    // The edit and save buttons exclude each other: data from a catalogue can be unlocked, while
    // data without a performance text can be saved.
    show({"Body BtnEditData"}, !d && s && b);
    show({"Body BtnSaveInCatalog"}, !d && s && !b);
    show({"Nozzle BtnEditData"}, !d && n);
    show({"Nozzle BtnSaveInCatalog"}, !d && !n);
    show({"Flow Stat"}, !d && n);
    show({"Flow Edit"}, !d && !n);
    show({"Radius Stat"}, !d && n && sr);
    show({"Radius Edit"}, !d && !n && sr);
    // A nozzle that allows no reduction has no slider, neither here nor among the calculated
    // values.
    show({"Radius Reduct"}, !d && sr && m >= 1);
    show({"Calc Input Pressure"}, c);
    show({"Calc Flow"}, c && n);
    show({"Calc Radius"}, c && sr);
    show({"Calc Radius Reduct"}, c && sr && m >= 1);
    show({"Calc Performace Data"}, c && !n);
    // The second argument is an integer division: a maximum of 25 gives 25 and 2. With 0 the old
    // range stays, which nobody sees, as both rows are hidden below 1.
    if (m != 0)
      for (CShapePaneWidgetUnit* reduct : fReduct)
        if (reduct) reduct->SetSliderRange(m, m / 10);
    // Catalogue values are static while the performance text is there, and each group follows its
    // own text.
    fWidgets.SetGroupStatic(widgets, kNozzleGroup, n);
    fWidgets.SetGroupStatic(widgets, kBodyGroup, b);
    // Unlike most rows these do not depend on a placed outlet, so the tool's defaults offer them
    // too.
    show({"Show Coverage", "Show Coverage 3D"}, sr);
    // Only sprays have a body section as well, so only they need the heading that names the
    // nozzle.
    if (CAbstractShapePaneWidgetBase* divider = fWidgets.FindWidget(TXString("DividerDataNozzle")))
      widgets->SetWidgetText(uint32_t(divider->GetId()), Label(s ? "DividerDataNozzle" : "DividerData"));
    Show(widgets, "SaveButton", !d);
    FillUnitChoices(widgets);
  }

  // The tool's array settings live in the units service.
  bool OnWidgetEvent(const ShapePaneWidgetEvent& event) override {
    // A query fills the event's text from the service; any other event parses that text and stores
    // it. Events of other rows go to the base class.
    const int32_t id = int32_t(event.widgetID);
    const bool arrayMode = fWidgets.IsWidget(id, TXString("param_ArrayMode"));
    // The three value rows are treated as one: the current mode, not the row, chooses the
    // conversion in both directions.
    const bool value = fWidgets.IsWidget(id, TXString("param_ArrayValue_Int")) ||
                       fWidgets.IsWidget(id, TXString("param_ArrayValue_Dim")) ||
                       fWidgets.IsWidget(id, TXString("param_ArrayValue_Text"));
    const bool offset = fWidgets.IsWidget(id, TXString("param_OffsetAlongSpray"));
    if (!arrayMode && !value && !offset) return CPointObjShapePane::OnWidgetEvent(event);
    const CUnitsServiceRef& units = fUnits;
    // Answers true even though nothing was done, so the event does not travel on to the base
    // class.
    if (!units || !event.value) return true;
    const int32_t mode = units->GetArrayMode();
    if (event.query) {
      TXString text;
      if (arrayMode) {
        // A mode outside 0 to 4 is shown as the first choice; the stored mode is not changed by
        // showing it.
        text = kArrayModes[mode >= 0 && mode < 5 ? mode : 0];
      } else if (offset) {
        JD_NumberToDimensionText(gHostCallBack, units->GetOffsetAlongSprayDirection(), text);
      } else if (mode == 4) {
        // The value is stored as a double and cut to a whole number for display, so 4.7 would read
        // 4.
        text = TXString::FromInt64(int64_t(units->GetArrayModeValue(mode)));
      } else if (mode == 1 || mode == 2) {
        JD_NumberToDimensionText(gHostCallBack, units->GetArrayModeValue(mode), text);
      } else {
        // The unit has to match the one given to ParseValue below, or a text shown here would be
        // read back as another value.
        units->FormatValue(kUnitPercent, units->GetArrayModeValue(mode), text, true);
      }
      event.value->SetText(text);
      return true;
    }
    TXString text;
    event.value->GetText(text);
    if (arrayMode) {
      // The popup's text is looked up in the same list that filled it. A text that matches no
      // entry leaves the mode as it is.
      for (int32_t i = 0; i < 5; ++i)
        if (text.EqualNoCase(TXString(kArrayModes[i]))) units->SetArrayMode(i);
    } else {
      double v = 0;
      bool ok = false;
      // The offset is a length in every mode, so it is tested before the mode is looked at.
      if (offset || mode == 1 || mode == 2) {
        ok = JD_DimensionTextToNumber(gHostCallBack, text, &v);
      } else if (mode == 4) {
        // The count is stored as typed; the array itself treats a count
        // below two as one step over the whole path.
        v = text.atoi();
        ok = true;
      } else {
        v = units->ParseValue(kUnitPercent, text);
        ok = true;
      }
      // Only a length can fail to parse; then neither the value nor the document's settings are
      // touched.
      if (!ok) return true;
      if (offset)
        units->SetOffsetAlongSprayDirection(v);
      else
        units->SetArrayModeValue(mode, v);
    }
    // Reached by the mode, the value and the offset alike, so an accepted edit is written to the
    // document at once.
    units->SaveSettingsToDocument();
    return true;
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    // The symbol and save controls come first; the data buttons are tried only if those did not
    // take the change and there is an object to make a record from.
    if (!OnSymbolOrSave(change) && fObject) {
      // Nozzle before body; the first that recognizes its button ends the loop.
      for (bool nozzle : {true, false})
        if (OnDataButton(change, nozzle)) break;
    }
    bool flag = true;
    // Runs for every change, also after a button has been handled above.
    fWidgets.DispatchWidgetChange(fObject, change, flag);
    return true;
  }

 protected:
  KDObjectHandle FindKindSymbol(KDObjectHandle object, const TXString& name) override {
    return CDataOutlet(object).GetSymbolDefinition(name);
  }
  void ReplaceSymbolOf(KDObjectHandle object, const TXString& name) override {
    ReplaceOutletSymbol(object, name, true);
  }
  // A strip's radius rows are its width and length as one pair.
  bool PairMode(KDObjectHandle object) const override {
    // Pattern 0 is an arc, with a single radius; the strips are numbered from 1.
    return object && CDataOutlet(object).GetArcPatternKind() > 0;
  }

 private:
  // Answers the new widget after it has been added, so that callers can chain a second parameter
  // or keep the pointer.
  CShapePaneWidgetUnit* Add(CRows& rows, const char* name, int32_t kind, const char* param, const char* label,
                            int32_t type, bool calculating) {
    auto* w = new CShapePaneWidgetUnit(kind, param, Label(label), calculating, type);
    // A starting range only; UpdateWidgets replaces it once the nozzle's maximum is known.
    if (type == kPercentRange) w->SetSliderRange(100, 10);
    rows.Add(name, w, 1);
    return w;
  }
  // The nozzle and body rows are labelled as their parameters are.
  TXString ParamLabel(const char* name) const {
    // Searches the parameter definitions for the name and uses the label key found there. Without
    // an entry, or with an empty key, the parameter's own name becomes the label.
    const TXString wanted(name);
    for (size_t i = 0; i < gOutletParamDefsCount; ++i)
      if (gOutletParamDefs[i].universalName == wanted && gOutletParamDefs[i].key && *gOutletParamDefs[i].key)
        return Label(gOutletParamDefs[i].key);
    return wanted;
  }
  void GroupParam(CRows& rows, const char* name, uint64_t group) {
    rows.Add(name, new CShapePaneWidgetParam(TXString(name), ParamLabel(name)), 1, group);
  }
  void GroupUnit(CRows& rows, const char* name, int32_t kind, uint64_t group) {
    rows.Add(name, new CShapePaneWidgetUnit(kind, name, ParamLabel(name)), 1, group);
  }

  // The catalogue buttons of the nozzle and, for sprays, the body.
  bool OnDataButton(const ShapePaneWidgetChange& change, bool nozzle) {
    // The trailing space matters: the prefix is joined to button names and to field names, as in
    // "Nozzle BtnEditData" and "Nozzle Series".
    const char* prefix = nozzle ? "Nozzle " : "Body ";
    auto is = [&](const char* button) { return Is(change, (std::string(prefix) + button).c_str()); };
    const bool choose = is("BtnGetFromCatalog"), save = is("BtnSaveInCatalog"), unlock = is("BtnEditData");
    // False means the change is not one of this prefix's buttons and the caller may try the other.
    // From here on the answer is true, even when nothing gets done.
    if (!choose && !save && !unlock) return false;
    Tools::CStoredParamProvider record(fObject);
    const TXString type = record.GetParamString(TXString("Type"));
    // Only a spray has a body, so for other types the body buttons are taken without effect.
    if (!nozzle && !type.EqualNoCase(TXString("Spray"))) return true;
    // Any type other than rotor or emitter uses the catalogue of spray nozzles.
    ICatalog* catalog = nozzle ? GetCatalog(type.EqualNoCase(TXString("Rotor"))     ? kCatalogOutletRotors
                                            : type.EqualNoCase(TXString("Emitter")) ? kCatalogOutletEmitters
                                                                                    : kCatalogOutletSprayNozzles)
                               : GetCatalog(kCatalogOutletBodies);
    if (!catalog) return true;
    const bool placed = !ShowsDefaults();
    if (choose) {
      // Without a picked entry the method ends before the pressure or the symbol is touched.
      if (!catalog->PickIntoRecord(record)) return true;
      // A newly picked nozzle sets the design pressure to its recommended one, replacing what was
      // entered; a picked body leaves it alone.
      if (nozzle) record.SetParamReal(TXString("Input Pressure"), record.GetParamReal(TXString("Nozzle Recom Pressure")));
      if (placed) {
        // The entry's symbol (the one its name gives for the outlet's type
        // and arc) takes the place of the drawn one; then the entry is
        // applied in full.
        ReplaceOutletSymbol(fObject, TXString(), true);
        gSDK->ResetObject(fObject);
        catalog->SyncRecord(record);
      }
    } else if (save) {
      TXString key;
      // Only after a successful save, and only for a placed outlet, is the symbol replaced, by the
      // name the record holds at that point.
      if (catalog->SaveToCatalog(record, key) && placed) {
        ReplaceOutletSymbol(fObject, record.GetParamString(TXString("Symbol Name")), true);
      }
    } else {
      // The data become the outlet's own, and names that no longer claim to
      // be the catalogue's.
      catalog->UnlockCatalogData(record);
      const TXString suffix = IrrigationLabel("OIP_Model_Modified_Suffix");
      // With "X" as the series it becomes "X" plus the suffix; an empty field stays empty, so that
      // the suffix never stands alone.
      for (const char* field : {"Manufacturer", "Series", "Model"}) {
        const TXString name(std::string(prefix) + field);
        const TXString value = record.GetParamString(name);
        if (!value.IsEmpty()) record.SetParamString(name, value + suffix);
      }
      // The tool's defaults only have their record changed; a placed outlet is also reset and its
      // record synchronized.
      if (placed) {
        gSDK->ResetObject(fObject);
        catalog->SyncRecord(record);
      }
    }
    return true;
  }

  // The design slider at 0 and the calculated one at 1; both are null until InitWidgets has run,
  // hence the check in UpdateWidgets.
  CShapePaneWidgetUnit* fReduct[2] = {};
};

}  // namespace

// Answers null when memory runs out instead of throwing, so the caller has to allow for that.
Yardlow::Extension::IEventSink* CreateOutletShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtOutletObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
