// The object-info pane of the node objects. An ordinary node shows Edit,
// Description, (Edit Wrapper Description,) Run, its name and type, then a
// group of one widget per control of its definition; a wrapper shows its
// name, the recalculation check box, Update Chart and, with exactly one
// chart, Chart Settings, then its lifted controls. Widget values go to and
// from the definition's stored control list.
#include <new>

#include "threadle/ExtObjThreadleShapePane.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectProviders.h"
#include "TXResourceString.h"
#include "threadle/ExtObjThreadle.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/TextStyles.h"
#include "threadle/ui/DlgChartConfiguration.h"
#include "threadle/ui/DlgDescription.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace Threadle {

using Data::SOIPControl;
using YDFC::ExtensionSupport::CWidgetsEditProvider;

// The leading run of digits and spaces is read as one number, with spaces skipped, so "1 2 Size"
// counts as 12. The multimap sorts by that number and keeps equal numbers in their arrival order:
// "10 Depth", "2 Width", "Name" become Width, Depth, Name. Comparing the labels as text would put
// 10 before 2.
void OrderControls(std::vector<SOIPControl>& controls) {
  std::multimap<uint64_t, SOIPControl> numbered;
  std::vector<SOIPControl> others;
  for (SOIPControl& c : controls) {
    size_t run = 0;
    uint64_t number = 0;
    bool hasDigits = false;
    while (run < c.text.GetLength() && ((c.text[run] >= u'0' && c.text[run] <= u'9') || c.text[run] == u' ')) {
      if (c.text[run] != u' ') {
        hasDigits = true;
        // A number past 64 bits stays the largest one: a plain integer read
        // would wrap it (undefined for a signed one), and its label could
        // then sort before labels with smaller numbers.
        const uint64_t digit = uint64_t(c.text[run] - u'0');
        // The limit is tested before multiplying, because number * 10 + digit could already have
        // wrapped. Once the largest value is reached, the test holds for each further digit, so it
        // stays there.
        number = number > (UINT64_MAX - digit) / 10 ? UINT64_MAX : number * 10 + digit;
      }
      ++run;
    }
    // Leading spaces are cut even when no digit follows. A label made up only of digits and spaces
    // is left whole, so the widget does not lose its text.
    if (run > 0 && run < c.text.GetLength()) c.text = c.text.Mid(run, c.text.GetLength() - run);
    if (hasDigits)
      numbered.emplace(number, std::move(c));
    else
      others.push_back(std::move(c));
  }
  controls.clear();
  for (auto& [number, c] : numbered) controls.push_back(std::move(c));
  for (SOIPControl& c : others) controls.push_back(std::move(c));
}

// Build fills choices by the resulting kind, 8 or 9, so a control type mapped to one of these must
// have choices that FillChoices can supply. Unknown types fall back to 4, the kind that type 8
// uses as well.
uint32_t WidgetKindOfControl(int32_t type) {
  switch (type) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 7;
    case 5: return 20;
    case 6: return 21;
    case 7: return 22;
    case 8: return 4;
    case 9: return 13;
    case 10: return 14;
    case 11: return 8;
    case 12: return 18;
    case 13: return 19;
    case 14: return 100;
    case 15: return 8;
    case 16: return 12;
    case 17: return 104;
    case 18: return 9;
    case 19: return 8;
    default: return 4;
  }
}

namespace {

// Near zero the absolute difference decides; for larger values the tolerance grows with them.
// 1000000 and 1000000.00000001 differ by about 1e-8, which is within 1e-13 * 1e6 = 1e-7, so they
// count as equal.
bool RealsEqual(double a, double b) {
  const double difference = std::fabs(a - b);
  if (difference <= 1e-13) return true;
  const double larger = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a) > 1e-13 && std::fabs(b) > 1e-13 && difference <= 1e-13 * larger;
}

}  // namespace

// Returning the bound itself drops any rounding residue. The lower bound is tested first and so
// wins when the two are swapped: 5 with bounds 10 and 0 gives 10.
double ClampSliderValue(double value, double minValue, double maxValue) {
  if (RealsEqual(value, minValue) || value < minValue) return minValue;
  if (RealsEqual(value, maxValue) || value > maxValue) return maxValue;
  return value;
}

// Empty text is not "only digits", so RenameNode puts no default letter in front of an empty name.
bool IsOnlyDigits(const TXString& text) {
  if (text.IsEmpty()) return false;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return true;
}

namespace {

using namespace Yardlow::Extension;
using YDFC::YDObjects::YDParametricObj;

// The fixed widgets have the identifiers below kFirstControl, and control i of the ordered list
// has kFirstControl + i. The event methods subtract kFirstControl to get the index back, so a new
// fixed widget needs a value below 100.
enum WidgetID : uint32_t {
  kEdit = 1,
  kDescription = 2,
  kRun = 3,
  kName = 4,
  kType = 5,
  kWrapperName = 6,
  kEditWrapperDescription = 7,
  kResetOnMove = 8,
  kUpdateChart = 9,
  kChartSettings = 10,
  kParametersGroup = 99,
  kFirstControl = 100,
};

// The values from kReal to kRealVolume must stay contiguous: Fill and Read test them as one range,
// and UnitKind subtracts kReal from them.
enum ControlType : int32_t {
  kInt = 1, kBool = 2, kReal = 3, kRealVolume = 7, kText = 8, kTextStaticParam = 10, kPopup = 11,
  kPopupClasses = 12, kPopupLayers = 13, kSeparator = 14, kPopupTextures = 15, kButton = 16, kSlider = 17,
  kRadioButton = 18, kPopupTextStyleRefs = 19,
};

constexpr int16_t kTextureType = 97;
constexpr int32_t kTextureFolder = 100;

// The host's kind of a real value: 0 a plain number, 1 a length, 2 an
// angle, 3 an area, 4 a volume.
int32_t UnitKind(int32_t type) { return type - kReal; }

// These pop-ups take their entries from the host's resources through fCachedChoices; the other
// kinds bring their own popupChoices.
bool IsResourcePopup(int32_t type) { return type == kPopupTextures || type == kPopupTextStyleRefs; }

// A choice's key is its position in decimal. FillChoices adds entries under these keys and Fill
// selects by them, so both must build the key here.
TXString KeyText(size_t index) {
  TXString key;
  key << uint64_t(index);
  return key;
}

TXString RealText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return TXString(buffer);
}

bool ParseInteger(const TXString& text, int64_t& out) {
  const std::string s = text.GetStdString();
  // Needed because strtoll stops at the terminator of an empty string, which the test below would
  // take for a complete number 0.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a value left from an
  // earlier call would look like a failure here.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  // Trailing characters make the text invalid, so "12a" is refused. On failure out keeps the
  // caller's value, which Read relies on for its default of 0.
  if (errno != 0 || !end || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseReal(const TXString& text, double& out) { return text.ToDouble(out) && std::isfinite(out); }

// Every wrapper node of the drawing (the traversal of the host's option 5).
std::vector<KDObjectHandle> WrapperNodes() {
  std::vector<KDObjectHandle> found;
  // The handles are gathered first, so callers change and reset the wrappers only after the
  // traversal has ended.
  gSDK->ForEachObjectFn(5, [&found](KDObjectHandle h) {
    if (IsWrapperNode(h)) found.push_back(h);
  });
  return found;
}

// The index a popup shows: the stored one within the choices, a negative one
// counting as the last.
size_t ShownChoice(int64_t index, size_t choices) {
  // choices must be at least 1, since choices - 1 would wrap at 0; Fill checks this first. With 4
  // choices, both -1 and 9 show entry 3. The negative case is tested before the cast, which would
  // turn it into a huge number.
  if (index < 0 || uint64_t(index) >= choices) return choices - 1;
  return size_t(index);
}

// The first chart node of a wrapper's network, its configuration edited in
// the chart dialog; true when the user confirmed it.
bool EditChartSettings(KDObjectHandle wrapper) {
  KDObjectHandle group = YDParametricObj(wrapper).GetProfileGroup();
  KDObjectHandle chart = nullptr;
  // Without a profile group the loop does not run and the result is false. It ends at the first
  // chart node found, and members of type 90 are passed over before they are asked whether they
  // are nodes.
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m && !chart; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == 90 || !IsNodeObject(m)) continue;
    if (Controller::CNodeParam(m).IsChartNode()) chart = m;
  }
  if (!chart) return false;
  Controller::CNodeParam node(chart);
  Controller::NodeChartData record;
  node.ReadChartData(record, true);
  node.ReadChartData(record, false);
  UI::CDlgChartConfiguration dialog(record.chartType);
  dialog.LoadFromChartData(record);
  // Any result other than 1 leaves the chart node's stored record untouched, and the false return
  // keeps OnWidgetChange from resetting the wrapper.
  if (dialog.RunDialogLayout(TXString("conceptual help id")) != 1) return false;
  dialog.SaveToChartData(record);
  node.SetParamFormattedValue(TXString("NodeChartData"), node.WriteChartData(record, true));
  return true;
}

// InitWidgets, Activate and ResetWidgets lead to Build, which brings the host's widgets in line
// with fNode and its controls. OnWidgetEvent then fills widgets and stores edited values, while
// OnWidgetChange carries out presses and the changes that have side effects. The methods share the
// shown node, its flags and the record of what was added, so Activate must have set fNode before a
// change can have an effect.
class CExtObjThreadleNode_ShapePane final : public YCOMImpl<IProviderShapePane> {
 public:
  explicit CExtObjThreadleNode_ShapePane(IYDUnknown* extension) : YCOMImpl<IProviderShapePane>(extension) {}

  void InitWidgets(int32_t objectKind, IExtendedProps* props) override {
    if (props) props->SetObjectTypePropertyChar(objectKind, 81, 2);
    // The two fixed style entries are fetched once here; FillChoices puts them at the head of each
    // text-style list it reads.
    fStyleChoice1 = TextStyleChoice1();
    fStyleChoice2 = TextStyleChoice2();
    fObjectKind = objectKind;
    fWidgetsChanged = true;
    Build();
  }

  void Activate(KDObjectHandle node, const uint8_t* flags) override {
    fNode = node;
    // Without flags all six count as false. They are set before Build, which reads them.
    for (size_t i = 0; i < 6; ++i) fFlags[i] = flags ? flags[i] != 0 : false;
    Build();
  }

  void Deactivate() override {
    fNode = nullptr;
    RemoveAllWidgets();
    // SIZE_MAX and 0 are the starting values for a running minimum and maximum, so the next Build
    // counts afresh and does not visit widget places used by the previous node.
    fSmallestCount = SIZE_MAX;
    fLargestCount = 0;
    fShown.clear();
    fWidgetsChanged = true;
  }

  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override {
    if (!widgets || !fNode) return;
    Data::CNodeDataAccessorContext scope;
    Data::CNodeDefinition definition(fNode);
    using Widget = CWidgetsEditProvider::CWidget;
    // With no help text there is nothing to describe, so the button is hidden.
    Widget(widgets->GetWidget(kDescription)).SetVisible(!definition.GetNodeHelp().IsEmpty());
    Controller::CNodeParam node(fNode);
    // The chart button, a chart node's first control or a wrapper's Chart Settings, follows
    // fFlags[5] in both directions, so it is enabled again once the flag is gone.
    if (node.IsChartNode()) {
      Widget(widgets->GetWidget(kFirstControl)).SetEnabled(!fFlags[5]);
    } else if (node.GetParamBool(TXString("ParametricWrapper")) && node.GetParamLong(TXString("NumCharts")) == 1) {
      Widget(widgets->GetWidget(kChartSettings)).SetEnabled(!fFlags[5]);
    }
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    // Cleared first, so only the cases that set it ask for regeneration.
    regenerate = false;
    if (!fNode) return true;
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParamExecution node(fNode);
    switch (change.widgetID) {
      case kEdit:
        node.EditNode();
        break;
      case kDescription: {
        UI::CDlgDescription dialog(fNode);
        dialog.Run();
        break;
      }
      case kRun:
        // While a wrapped network is being edited the run is refused with a message, and rebuild
        // is left as the caller passed it.
        if (Controller::IsEditingWrappedNetwork()) {
          gSDK->ShowAlert(ThreadleString("NoRunInWrapperGrpMssg"), TXString(), false, TXString(), TXString(),
                          TXString());
          break;
        }
        rebuild = true;
        Controller::CNodeParamExecution::RunNetwork(fNode, true, false);
        break;
      case kName:
        regenerate = true;
        RenameNode(node, change.value);
        break;
      case kEditWrapperDescription:
        Controller::CNodeParamExecution(fNode).EditWrapperDescription();
        break;
      case kResetOnMove: {
        const bool value = change.value && change.value->GetBool();
        node.SetParamBool(TXString("DoRecalc"), value);
        // The shown node has taken the value already; without fFlags[2] it is copied to every
        // wrapper of the drawing as well. Update Chart below makes the same choice between one
        // node and all.
        if (!fFlags[2])
          for (KDObjectHandle h : WrapperNodes()) YDParametricObj(h).SetParamBool(TXString("DoRecalc"), value);
        break;
      }
      case kChartSettings:
        // The conditions are asked again here, so a press does nothing if the node no longer has
        // exactly one chart. The wrapper is reset only after a confirmed dialog, because only then
        // was the chart record written.
        if (IsWrapperNode(fNode) && node.GetParamLong(TXString("NumCharts")) == 1 && EditChartSettings(fNode))
          node.ResetObject();
        break;
      case kUpdateChart:
        if (fFlags[2]) {
          node.ResetObject();
        } else {
          for (KDObjectHandle h : WrapperNodes()) YDFC::YDObjects::YDObject::ResetObject(h);
        }
        break;
      // Identifiers without a case of their own end up here too; RunControlButton turns away those
      // below kFirstControl.
      default:
        RunControlButton(node, change.widgetID, regenerate);
        break;
    }
    return true;
  }

  // With query set the widget is being filled; otherwise it hands over an edited value. False
  // means that the event was not handled here, as for missing data, the fixed identifiers without
  // a case, and an index past the controls.
  bool OnWidgetEvent(const ShapePaneWidgetEvent& event) override {
    if (!event.object || !event.value) return false;
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParam node(event.object);
    IShapePaneValue& value = *event.value;
    switch (event.widgetID) {
      case kWrapperName:
        // An edit of this text, or of the type below, is accepted but not stored.
        if (event.query) value.SetText(node.GetParamString(TXString("NodeName")));
        return true;
      case kType:
        if (event.query) value.SetText(Data::CNodeDefinition(event.object).GetNodeType());
        return true;
      case kResetOnMove:
        // The box's new state is taken in the change that follows (it may
        // spread to every wrapper); here it is only shown.
        if (event.query) value.SetBool(node.GetParamBool(TXString("DoRecalc")));
        return true;
      default:
        break;
    }
    // Must come before the subtraction below, which is unsigned and would wrap for a smaller
    // identifier.
    if (event.widgetID < kFirstControl) return false;
    Data::CNodeDefinition definition(event.object);
    std::vector<SOIPControl>& controls = definition.GetControls();
    // The list has to be in the order Build used, or the identifier would reach another control:
    // 103 means index 3 of the ordered list.
    OrderControls(controls);
    const size_t index = event.widgetID - kFirstControl;
    if (index >= controls.size()) return false;
    SOIPControl& control = controls[index];
    // A button and a separator carry no value: a press arrives as the change
    // that follows. A control of a kind the pane does not know has a plain
    // widget and no value to exchange either.
    if (control.type == kButton || control.type == kSeparator || !ExchangesValue(control.type)) return true;
    if (event.query) {
      Fill(control, value);
      return true;
    }
    if (!Read(control, value)) return true;
    // Read changes only the control in the list; this call stores the list.
    definition.SaveControls();
    return true;
  }

  // Asking does not clear the flag; only a Build that finds nothing to change does.
  bool HasWidgetsChanged() override { return fWidgetsChanged; }

  void ResetWidgets() override {
    // Makes the next resource pop-up read its entries from the host again instead of taking the
    // cached ones.
    fReloadChoices = true;
    // Cleared before Build, which then adds no fixed widgets and leaves fPreviousNode null. The
    // next Activate therefore counts as a change of node and builds in full, even for the same
    // node.
    fNode = nullptr;
    fWidgetsChanged = true;
    RemoveAllWidgets();
    Build();
  }

  void GetObjectLabel(TXString& out, KDObjectHandle node) override {
    out = ThreadleString("node_name");
    if (node && IsWrapperNode(node)) out = YDParametricObj(node).GetParamString(TXString("__ObjectLabel"));
  }

 private:
  // Lets Build tell whether a widget already present under an identifier still suits the control
  // now at that place.
  struct ShownWidget {
    uint32_t kind = 0;
    TXString label;
  };

  bool Missing(CWidgetsEditProvider& widgets, uint32_t id) const { return widgets.GetWidget(id).IsEmpty(); }
  static uint32_t WidgetCount(CWidgetsEditProvider& widgets) {
    auto* list = widgets.GetWidgetProvider();
    // A missing list counts as empty, so Build goes on to add the fixed widgets.
    return list ? list->GetWidgetCount() : 0;
  }

  void RemoveAllWidgets() {
    CWidgetsEditProvider widgets(fObjectKind, -1);
    widgets.RemoveAllWidgets();
    // The record is emptied together with the host's widgets, so it does not list widgets that are
    // gone.
    fAdded.clear();
  }

  // A widget added enabled and shown.
  CWidgetsEditProvider::CWidget Add(CWidgetsEditProvider& widgets, uint32_t id, uint32_t kind, const TXString& label) {
    CWidgetsEditProvider::CWidget w = widgets.AddWidget(id, kind, label);
    w.SetEnabled(true).SetVisible(true);
    fAdded[id] = ShownWidget{kind, label};
    fWidgetsChanged = true;
    return w;
  }

  // First decides whether anything differs from the last build and leaves early if not. Otherwise
  // it adds the missing fixed widgets, then walks the control places, adding, hiding or leaving
  // each widget. Widgets are kept between nodes where possible, which is why each step asks what
  // is already there.
  void Build() {
    Data::CNodeDataAccessorContext scope;
    CWidgetsEditProvider widgets(fObjectKind, -1);
    Data::CNodeDefinition definition(fNode);
    std::vector<SOIPControl>& controls = definition.GetControls();
    OrderControls(controls);
    const size_t count = controls.size(), previous = fShown.size();
    const bool wrapper = fNode && IsWrapperNode(fNode);
    bool charts = false;
    if (fNode) {
      Controller::CNodeParam node(fNode);
      charts = wrapper ? node.GetParamLong(TXString("NumCharts")) == 1 : node.IsChartNode();
    }

    // The cheap tests come first: no node, another number of controls, or another node settles it
    // without comparing the controls one by one.
    bool rebuild = !fNode || count != previous || fNode != fPreviousNode;
    if (!rebuild)
      rebuild = wrapper ? Missing(widgets, kWrapperName) || Missing(widgets, kUpdateChart) ||
                              (charts && Missing(widgets, kChartSettings))
                        : Missing(widgets, kEdit);
    if (!rebuild) {
      // count equals fShown.size() whenever this loop runs, because a difference has already set
      // rebuild; that keeps fShown[i] in range.
      for (size_t i = 0; i < count && !rebuild; ++i)
        rebuild = !controls[i].text.EqualNoCase(fShown[i].text) || !controls[i].varName.EqualNoCase(fShown[i].varName) ||
                  controls[i].type != fShown[i].type;
    }
    if (!rebuild) {
      fWidgetsChanged = false;
      Finish();
      return;
    }

    // For another node with fFlags[2] set the pane starts empty. Without the flag the old widgets
    // stay, and those that do not fit are hidden further down.
    if (fNode != fPreviousNode && fFlags[2]) RemoveAllWidgets();
    if (!fNode || !fPreviousNode || fFlags[2]) fWidgetsChanged = true;

    if (wrapper) {
      if (Missing(widgets, kWrapperName)) {
        Add(widgets, kWrapperName, 14, ThreadleString("ShapePaneText_Wrapper"));
        Add(widgets, kResetOnMove, 2, ThreadleString("ShapePaneBool_ResetOnMove"));
      }
      if (Missing(widgets, kUpdateChart)) Add(widgets, kUpdateChart, 12, ThreadleString("ShapePaneButton_UpdateChart"));
      if (charts && Missing(widgets, kChartSettings))
        Add(widgets, kChartSettings, 12, ThreadleString("ShapePaneButton_ChartSettings"));
    } else if (fNode) {
      const bool wrapped = HasWrappedNetwork(fNode);
      // An ordinary node's fixed widgets are added as one set, and only to an empty pane, so they
      // are not added twice.
      if (WidgetCount(widgets) == 0) {
        Add(widgets, kEdit, 12, ThreadleString("ShapePaneButton_Edit"));
        Add(widgets, kDescription, 12, ThreadleString("ShapePaneButton_Desc"));
        if (wrapped) Add(widgets, kEditWrapperDescription, 12, ThreadleString("ShapePaneText_EditWrapperDesc"));
        Add(widgets, kRun, 12, ThreadleString("ShapePaneButton_Run"));
        // This widget is tied to a parameter name and so does not go through Add; its settings and
        // its entry in fAdded are made by hand and must match what Add would do.
        CWidgetsEditProvider::CWidget name =
            widgets.AddNamedWidget(kName, 4, TXString("NodeName"), ThreadleString("ShapePaneText_Name"));
        name.SetEnabled(true).SetVisible(true);
        fAdded[kName] = ShownWidget{4, ThreadleString("ShapePaneText_Name")};
        Add(widgets, kType, 14, ThreadleString("ShapePaneText_Type"));
      }
      // All three conditions must hold: flags 5 and 1 set and flag 2 clear. The buttons are only
      // disabled here, not hidden.
      if (fFlags[5] && fFlags[1] && !fFlags[2]) {
        for (uint32_t id : {kEdit, kDescription, kRun}) widgets.GetWidget(id).SetEnabled(false);
        if (wrapped) widgets.GetWidget(kEditWrapperDescription).SetEnabled(false);
      }
    }

    fSmallestCount = std::min(fSmallestCount, count);
    // The largest number of controls since the last Deactivate, so the loop below also reaches
    // places used by earlier nodes. After 5 controls, a node with 3 still visits 103 and 104 and
    // hides them.
    fLargestCount = std::max(fLargestCount, count);
    // Cleared only now, because the comparison above needed the previous controls.
    fShown.clear();

    int32_t indent = 0;
    // Only an ordinary node gets the group heading, and its controls are indented by one beneath
    // it; a wrapper's controls stay at level 0.
    if (count > 0 && !wrapper && fNode) {
      // Asked of the list's count, the header would never come: the fixed
      // widgets were just added before it. It heads the controls whenever
      // it is not there yet.
      if (Missing(widgets, kParametersGroup))
        Add(widgets, kParametersGroup, 100, ThreadleString("ShapePaneGroup_Parameters"));
      indent = 1;
    }

    for (size_t i = 0; i < fLargestCount; ++i) {
      const uint32_t id = uint32_t(kFirstControl + i);
      CWidgetsEditProvider::CWidget w = widgets.GetWidget(id);
      if (i >= count) {
        w.SetVisible(false);
        continue;
      }
      SOIPControl& control = controls[i];
      const uint32_t kind = WidgetKindOfControl(control.type);
      if (w.IsEmpty()) {
        CWidgetsEditProvider::CWidget added = Add(widgets, id, kind, control.text);
        added.SetIndent(indent);
        // Kinds 8 and 9 are what WidgetKindOfControl gives for pop-ups with listed entries and for
        // radio buttons.
        if (kind == 8 || kind == 9) FillChoices(definition, i, control, added);
        fShown.push_back(control);
        continue;
      }
      const auto shown = fAdded.find(id);
      const bool same = shown != fAdded.end() && shown->second.kind == kind && shown->second.label.EqualNoCase(control.text);
      // A widget of another control is hidden; one of this control is left
      // as it is, so one that a shrink hid stays hidden until Deactivate.
      if (!same) w.SetVisible(false);
    }
    Finish();
  }

  void Finish() {
    // Has to be worked out before fPreviousNode is overwritten, or it would always be false. Both
    // exits of Build come through here, and RunControlButton reads the result.
    fNodeChanged = fNode != fPreviousNode;
    fPreviousNode = fNode;
  }

  // A control's own choices are added directly. A resource pop-up takes the cached entries unless
  // it has no choices yet or a reload is due; then the list is read from the host and the cache
  // replaced.
  void FillChoices(Data::CNodeDefinition& definition, size_t index, SOIPControl& control,
                   CWidgetsEditProvider::CWidget& widget) {
    widget.ClearPopupChoices();
    if (!IsResourcePopup(control.type)) {
      for (size_t k = 0; k < control.popupChoices.size(); ++k) widget.AddPopupChoice(KeyText(k), control.popupChoices[k]);
      return;
    }
    if (!control.popupChoices.empty() && !fReloadChoices) {
      for (size_t k = 0; k < fCachedChoices.size(); ++k) widget.AddPopupChoice(KeyText(k), fCachedChoices[k]);
      return;
    }
    // Taken before the cache is cleared; the shift below needs the old length.
    const size_t cachedBefore = fCachedChoices.size();
    fCachedChoices.clear();
    std::vector<TXString> texts;
    if (control.type == kPopupTextStyleRefs) {
      TXStringArray names;
      GetTextStyleNames(names);
      texts.push_back(fStyleChoice1);
      texts.push_back(fStyleChoice2);
      // The first two names are skipped because the two fixed choices take their places.
      for (size_t k = 2; k < names.GetSize(); ++k) texts.push_back(names[k]);
    } else {
      int32_t listed = 0;
      const int32_t list = gSDK->BuildResourceList(kTextureType, kTextureFolder, TXString(), listed);
      // The host's list counts from 1, while the pop-up keys count from 0. A list handle of 0
      // skips the loop.
      for (int32_t k = 1; list && k <= listed; ++k) {
        TXString name;
        gSDK->GetResourceListName(list, k, name);
        texts.push_back(name);
      }
      // The list built above is released here, once its names have been copied into texts.
      if (list) gSDK->DeleteResourceList(list);
    }
    for (size_t k = 0; k < texts.size(); ++k) {
      widget.AddPopupChoice(KeyText(k), texts[k]);
      fCachedChoices.push_back(texts[k]);
    }
    if (fReloadChoices) {
      // The same resource stays chosen when resources were added or removed
      // before it. Counted in pop-up entries on both sides: counting only
      // the listed resources against a cache that holds the two fixed style
      // choices too would move every text-style choice two places up on
      // each reload, with nothing added or removed.
      const int64_t current = control.value.GetAsInt64();
      // With 5 entries before, 7 now and entry 3 chosen, the choice becomes 7 + 3 - 5 = 5. If the
      // list shrinks from 5 to 2 and entry 1 was chosen, the result of -2 is raised to 0.
      const int64_t shifted = std::max<int64_t>(0, int64_t(texts.size()) + current - int64_t(cachedBefore));
      definition.SetStoredControlValue(index, uint32_t(std::min<int64_t>(shifted, UINT32_MAX)));
    }
    fReloadChoices = false;
  }

  size_t ChoiceCount(const SOIPControl& control) const {
    // Must count the same list that FillChoices added, since Fill turns the stored index into a
    // key of that list.
    return IsResourcePopup(control.type) ? fCachedChoices.size() : control.popupChoices.size();
  }

  static bool ExchangesValue(int32_t type) { return type >= kInt && type <= kPopupTextStyleRefs; }

  void Fill(const SOIPControl& control, IShapePaneValue& value) {
    switch (control.type) {
      case kInt:
      case kBool:
        // The stored number has 64 bits and the widget takes 32, so it is limited instead of
        // wrapped: 3000000000 is shown as 2147483647.
        value.SetInteger(int32_t(std::clamp<int64_t>(control.value.GetAsInt64(), INT32_MIN, INT32_MAX)));
        break;
      case kPopup:
      case kPopupTextures:
      case kPopupTextStyleRefs:
      case kRadioButton: {
        const size_t choices = ChoiceCount(control);
        // Without choices there is no valid key, so the value is left unset; the test also meets
        // ShownChoice's precondition.
        if (choices > 0) value.SetText(KeyText(ShownChoice(control.value.GetAsInt64(), choices)));
        break;
      }
      case kSlider: {
        int32_t minimum = int32_t(control.minValue.GetAsReal());
        int32_t maximum = int32_t(control.maxValue.GetAsReal());
        // The span is cut to a whole number before the division. Bounds of 0.5 and 25.9 give a
        // range of 0 to 25 and a step of 25 / 10 = 2.
        int32_t step = int32_t(control.maxValue.GetAsReal() - control.minValue.GetAsReal()) / 10;
        value.SetSliderRange(minimum, maximum, step);
        // Text and position receive the stored real as it is; only the range and step are whole
        // numbers.
        value.SetSliderText(control.value.GetAsReal());
        value.SetSliderPosition(control.value.GetAsReal());
        break;
      }
      default:
        // Type 4 is passed on with unit kind 1, a length. The remaining types that reach this
        // point are exchanged as text.
        if (control.type >= kReal && control.type <= kRealVolume)
          value.SetReal(control.value.GetAsReal(), UnitKind(control.type));
        else
          value.SetText(control.value.GetAsString());
        break;
    }
  }

  // The widget's value into the control.
  bool Read(SOIPControl& control, IShapePaneValue& value) {
    TXString text;
    switch (control.type) {
      case kInt:
        control.value = YDVariant(value.GetInteger());
        return true;
      case kBool:
        control.value = YDVariant(value.GetInteger() != 0);
        return true;
      case kRadioButton: {
        int64_t n = 0;
        value.GetText(text);
        // Text that does not parse leaves n at 0, so the first choice is stored.
        ParseInteger(text, n);
        control.value = YDVariant(int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
        return true;
      }
      case kPopup:
      case kPopupTextures:
      case kPopupTextStyleRefs:
        control.value = YDVariant(value.GetSelectedChoice());
        return true;
      case kSlider: {
        double v = 0;
        value.GetSliderText(text);
        ParseReal(text, v);
        // Limited by the control's real bounds, not by the whole-number range Fill gave the
        // slider, so 25.9 can still be stored when the slider's range ends at 25.
        control.value = YDVariant(ClampSliderValue(v, control.minValue.GetAsReal(), control.maxValue.GetAsReal()));
        return true;
      }
      default:
        if (control.type >= kReal && control.type <= kRealVolume) {
          // Uses the same unit kind as Fill, so a value is read in the kind it was shown in.
          control.value = YDVariant(value.GetReal(UnitKind(control.type)));
        } else {
          value.GetText(text);
          control.value = YDVariant(text);
        }
        return true;
    }
  }

  void RenameNode(Controller::CNodeParamExecution& node, IShapePaneValue* value) {
    TXString name;
    if (value) value->GetText(name);
    // A name such as "12" gets the default letter in front. The result also goes back into the
    // widget, so that the pane shows the name that is stored below.
    if (IsOnlyDigits(name)) {
      name = ThreadleString("DefaultLetter") + name;
      if (value) value->SetText(name);
      gSDK->ShowAlert(ThreadleString("OnlyNumbersAreNotAllowedMsg"), TXString(), false, TXString(), TXString(),
                      TXString());
    }
    node.SetParamTextValue(TXString("NodeName"), name);
    // A parametric wrapper is not reset here.
    if (!node.GetParamBool(TXString("ParametricWrapper"))) node.ResetObject();
  }

  void RunControlButton(Controller::CNodeParamExecution& node, uint32_t widgetID, bool& regenerate) {
    // Comes before the identifier is checked, so a wrapper asks for regeneration even when no
    // button is run.
    if (node.GetParamBool(TXString("ParametricWrapper"))) regenerate = true;
    if (widgetID < kFirstControl) return;
    const size_t index = widgetID - kFirstControl;
    Data::CNodeDefinition& definition = node.GetDefinition();
    std::vector<SOIPControl>* controls = &definition.GetControls();
    if (index < controls->size() && (*controls)[index].type == kButton) definition.Rebuild();
    // Sorted after Rebuild, since index refers to a place in the ordered list that Build used.
    OrderControls(*controls);
    // Tested again on the rebuilt and sorted list, where this place may be gone or hold another
    // control. A press is also ignored when the last Build had switched to another node.
    if (index >= controls->size() || (*controls)[index].type != kButton || fNodeChanged) return;
    // Must stay alive until RunNodeMethod returns. Values reported through the callback are
    // matched to controls by variable name, not by position, and the list is saved after each
    // report.
    Data::COIPControlModifyValueContext context([&definition](const Data::SOIPControlCallbackData& record) {
      std::vector<SOIPControl>& list = definition.GetControls();
      for (SOIPControl& c : list) {
        if (!c.varName.EqualNoCase(record.varName)) continue;
        c.value = record.value;
        break;
      }
      definition.SaveControls();
    });
    // A copy, because the callback can change the list's controls while the method is running.
    const SOIPControl button = (*controls)[index];
    // A button with no value has nothing to run, and regenerate keeps the state set above.
    if (button.value.GetAsString().IsEmpty()) return;
    node.RunNodeMethod(button, true);
    regenerate = true;
  }

  int32_t fObjectKind = 0;
  KDObjectHandle fNode = nullptr;
  // The node of the last Build, set by Finish; null after ResetWidgets.
  KDObjectHandle fPreviousNode = nullptr;
  // As passed to Activate. Flag 2 limits wrapper changes to the shown node, flag 5 disables the
  // chart buttons, and flags 5 and 1 without 2 disable an ordinary node's fixed buttons.
  bool fFlags[6] = {};
  bool fWidgetsChanged = false;
  bool fNodeChanged = false;
  bool fReloadChoices = false;
  size_t fSmallestCount = SIZE_MAX;
  size_t fLargestCount = 0;
  // The controls recorded by the last full build, which the next Build compares with the current
  // ones to see whether it can leave early.
  std::vector<SOIPControl> fShown;
  // The entries of the last resource list read, including the two fixed style choices for a
  // text-style list; its length is what a stored choice is shifted against on a reload.
  std::vector<TXString> fCachedChoices;
  TXString fStyleChoice1, fStyleChoice2;
  // What the pane added under each identifier, as the host shows it.
  std::map<uint32_t, ShownWidget> fAdded;
};

}  // namespace

// When memory runs out the result is null instead of an exception, so the caller has to test for
// it.
IEventSink* CreateShapePane(IYDUnknown* extension) { return new (std::nothrow) CExtObjThreadleNode_ShapePane(extension); }

}  // namespace Threadle
