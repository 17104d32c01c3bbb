#include "datamark/ui/DlgDatamarkSettings.h"

#include "ydfc/ui/YDAttributeControls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "CJDDataContainers.h"
#include "HostRoutines.h"
#include "IScriptEngines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/Sequences.h"
#include "datamark/utilities/TagStyles.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/ui/YDControl.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"
#include "ydfc/ui/YDStyleButtons.h"

namespace Datamark::UI {

using YDFC::Tools::CGenericParamProvider;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDSymbolDefObj;

namespace {

constexpr const char* kStrings = "DlgDatamarkSettings";
constexpr TControlID kStylePopup = 7, kStyleName = 11, kRemoveStyle = 8, kUseLeader = 15, kLeaderType = 18, kShoulder = 21,
                     kRadiusLabel = 23, kRadius = 24, kUseMarker = 26, kClass = 30, kHorizontal = 33,
                     kMoveBehaviour = 36, kAllowMultiple = 39, kOffsetMode = 43, kXOffset = 46, kYOffset = 49,
                     kLeaderLength = 52, kLeaderAngle = 55, kAlignToWalls = 58, kWallAlignment = 62,
                     kAlwaysETD = 64, kScaling = 67, kScaleText = 69, kXScaleLabel = 71, kXScale = 72,
                     kYScale = 75, kEditLayout = 79, kEditLayoutInPreferences = 81, kDefaults = 83;
constexpr TControlID kStyleSwap = 4, kTabs = 12, kMarker = 27, kLayoutSwap = 77;
constexpr TControlID kMarkerButton = 25;

// The style buttons: button, style group, parameter, value control, label
// (and a third linked control), and whether a tag's own settings show it.
struct StyleButtonRow {
  TControlID button;
  int32_t group;
  const char* parameter;
  TControlID linked1, linked2, linked3;
  bool inObjectMode;
};
constexpr StyleButtonRow kStyleButtons[] = {
    {14, 0, "Use Leader", 15, 0, 0, true},
    {16, 1, "Leader Type", 18, 17, 0, true},
    {19, 1, "Shoulder Length", 21, 20, 0, true},
    {22, 1, "Leader Radius", 24, 23, 0, true},
    {25, 1, "Use Marker", 26, 0, 0, true},
    {28, 1, "Leader/Shoulder Class", 30, 29, 0, true},
    {31, 1, "Horizontal Position", 33, 32, 0, true},
    {34, 1, "Move Behaviour", 36, 35, 37, true},
    {38, 1, "Allow Mult Att Points", 39, 0, 0, true},
    {41, 2, "Offset Mode", 43, 42, 0, false},
    {44, 2, "X Offset", 46, 45, 0, false},
    {47, 2, "Y Offset", 49, 48, 0, false},
    {50, 2, "Leader Length", 52, 51, 0, false},
    {53, 2, "Leader Angle", 55, 54, 0, false},
    {57, 3, "Align to Walls", 58, 0, 0, true},
    {60, 3, "Wall Alignment", 62, 61, 0, false},
    {63, 4, "Always Display ETD Dialog", 64, 0, 0, false},
    {65, 5, "Scaling", 67, 66, 0, true},
    {68, 5, "Scale Text", 69, 0, 0, true},
    {70, 5, "X Scale", 72, 71, 0, true},
    {73, 5, "Y Scale", 75, 74, 0, true},
    {76, 5, "__Edit Tag Layout", 79, 81, 0, true},
};
constexpr const char* kMarkerParameters[] = {"__Marker Style", "__Marker Angle", "__Marker Size",
                                             "__Marker Width", "__Marker Thickness Basis", "__Marker Thickness"};
constexpr int32_t kPlainNumber = 1, kAngle = 2, kDimension = 3;
// The host variables of the layout-edit cycle: the user's view kept, and
// the layout edit entered from the dialog.
constexpr int16_t kKeepViewVariable = 94, kLayoutViewVariable = 6786;
constexpr int16_t kTagObjectKind = 599, kStyleImportMode = 3;
constexpr uint32_t kLayoutFromDialogTag = 0x6C646474, kKeepViewTag = 0x75766474;  // 'lddt', 'uvdt'

TXString Text(const char* key) { return TXString(TXModuleStringResource(kStrings, key, 1)); }
TXString ObjectText(const char* key) { return TXString(TXModuleStringResource(Data::kObjectStrings, key, 1)); }

void SetLayoutVariable(const char* name, bool value) {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IScriptEngineService, &out) != 0 || !out) return;
  auto* engine = static_cast<Yardlow::IScriptEngineService*>(out);
  engine->SetVariableValue(TXString(name), YDVariant(value));
  engine->Release();
}

void MarkTag(KDObjectHandle tag, uint32_t code) {
  const char one = '1';
  gSDK->PrepareTaggedData(tag, code, 1, 1, 1);
  gSDK->SetTaggedDataValue(tag, code, 1, 1, 0, &one);
}

bool IsNonPositive(double v) { return v < 0 || std::fabs(v) < 1e-13; }

}  // namespace

CDlgDatamarkSettings::CDlgDatamarkSettings(CGenericParamProvider& provider) {
  KDObjectHandle target = provider.GetObjectHandle();
  if (!YDParametricObj::IsParametricObject(target)) {
    fMode = eToolPreferences;
    SetLayoutVariable("IsNotSymbol", true);
    SetLayoutVariable("IsNotObject", true);
    int32_t index = 0;
    if (gSDK->GetPluginDefaultStyle(TXString(Data::kDatamarkName), index) && index > 0) {
      fStyleIndex = index;
      gSDK->GetNameByIndex(index, fDefaultStyleName);
      KDObjectHandle style = YDObject::GetDefinitionHandle(fDefaultStyleName);
      if (YDSymbolDefObj(style).IsPluginStyle()) fStyleSupport.LoadFromStyle(style);
    }
  } else if (Utilities::IsInDatamarkStyle(target)) {
    fMode = eStyleSettings;
    fTarget = target;
    SetLayoutVariable("IsNotSymbol", false);
    SetLayoutVariable("IsNotObject", true);
    fStyleSupport.LoadFromStyle(gSDK->GetParentObject(target));
  } else {
    fMode = eObjectSettings;
    fTarget = target;
    SetLayoutVariable("IsNotSymbol", true);
    SetLayoutVariable("IsNotObject", false);
    YDParametricObj object(target);
    // The parametric wrapper declares a plug-in object's style getter as
    // GetPluginStyle; this dialog asks for it as GetStyleHandle. The wrapper
    // declares it, so its name holds.
    KDObjectHandle style = object.GetPluginStyle();
    if (style && YDSymbolDefObj(style).IsPluginStyle()) {
      if (fStyleSupport.LoadFromStyle(style)) fStyleIndex = fStyleSupport.QueryStyleValue();
    } else if (!style) {
      fStyleSupport.LoadFromObject(target);
    }
  }
  // The style pop-up's content is asked for in every mode and handed to the
  // pop-up when the content is set up; only outside a style is it prepared
  // for the tags' styles and told the chosen one.
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IResourceManagerContent, &out) == 0 && out)
    fStyleContent.Attach(static_cast<Yardlow::IResourceManagerContent*>(out));
  if (fMode != eStyleSettings) {
    if (fStyleContent) {
      fStyleContent->SetUpForObjectKind(kTagObjectKind);
      fStyleContent->SetPromptText(TXIndexedResourceString(700, 326, 1).GetText());
      // The preferences select the default style by the name the host gives
      // its index.
      fStyleContent->SelectItem(fStyleIndex <= 0                ? TXString()
                                : fMode == eToolPreferences ? fDefaultStyleName
                                                            : fStyleSupport.GetStyleName());
    }
  }
  SetStyleSupport(&fStyleSupport, fMode == eStyleSettings);
  BuildChoices();
  static const char* const kNames[] = {"CDlgDatamarkSettings_ToolPreferences", "CDlgDatamarkSettings_ObjectSettings",
                                       "CDlgDatamarkSettings_StyleSettings"};
  SetSavedSettingsTag(TXString("Datamark"), TXString(kNames[fMode]));
  // The pane the user last looked at is shown again.
  AddSavedPaneControl(kTabs, TXString("selectedTab"));
  LoadSettings(provider, true);
}

void CDlgDatamarkSettings::BuildChoices() {
  fChoices = {
      {"Leader Type", {"Line", "Arc", "Bezier"}, {"Line", "Arc", "Bezier"}, &fLeaderType, kLeaderType},
      {"Horizontal Position", {"Left", "Right", "Auto"}, {"Left", "Right", "Auto"}, &fHorizontalPosition,
       kHorizontal},
      {"Move Behaviour", {"Entire Tag", "Leader End"}, {"EntireTag", "LeaderEnd"}, &fMoveBehaviour, kMoveBehaviour},
      {"Offset Mode", {"Global", "Local"}, {"Global", "Local"}, &fOffsetMode, kOffsetMode},
      {"Wall Alignment",
       {"Unconstrained", "Center Line", "Left Edge", "Right Edge"},
       {"Unconstrained", "CenterLine", "LeftEdge", "RightEdge"},
       &fWallAlignment,
       kWallAlignment},
      {"Scaling", {"None", "Symmetric", "Asymmetric"}, {"None", "Symmetric", "Asymmetric"}, &fScaling, kScaling},
  };
  // One map for all tables: a text names its index within its own table.
  for (const Choice& c : fChoices)
    for (size_t i = 0; i < c.values.size(); ++i) fChoiceMap[std::u16string(TXString(c.values[i]).GetData())] = i;
}

size_t CDlgDatamarkSettings::ChoiceIndex(const TXString& value) {
  // A text of no table selects the first choice (and is remembered so).
  return fChoiceMap.try_emplace(std::u16string(value.GetData()), 0).first->second;
}

void CDlgDatamarkSettings::LoadSettings(CGenericParamProvider& p, bool all) {
  fStyleName = fStyleSupport.GetStyleName();
  auto wanted = [&](const char* name) {
    if (all) return true;
    int16_t setting = 0;
    return fStyleSupport.GetParamSetting(TXString(name), setting) && setting == 1;
  };
  auto boolean = [&](const char* name, bool& v) {
    if (wanted(name)) v = p.GetParamBool(TXString(name));
  };
  auto real = [&](const char* name, double& v) {
    if (wanted(name)) v = p.GetParamReal(TXString(name));
  };
  auto choice = [&](const char* name) {
    if (!wanted(name)) return;
    for (const Choice& c : fChoices)
      if (std::string_view(c.parameter) == name) *c.index = ChoiceIndex(p.GetParamTextValue(TXString(name)));
  };
  boolean("Use Leader", fUseLeader);
  choice("Leader Type");
  real("Shoulder Length", fShoulderLength);
  real("Leader Radius", fLeaderRadius);
  boolean("Use Marker", fUseMarker);
  if (wanted("Use Marker")) {
    fMarker.style = int16_t(p.GetParamLong(TXString("__Marker Style")));
    fMarker.angle = uint8_t(p.GetParamLong(TXString("__Marker Angle")));
    fMarker.size = p.GetParamReal(TXString("__Marker Size"));
    fMarker.width = p.GetParamReal(TXString("__Marker Width"));
    fMarker.thicknessBasis = uint8_t(p.GetParamLong(TXString("__Marker Thickness Basis")));
    fMarker.thickness = p.GetParamReal(TXString("__Marker Thickness"));
  }
  if (wanted("Leader/Shoulder Class")) {
    fClassName = p.GetParamTextValue(TXString("Leader/Shoulder Class"));
    fClassPosition = fClassName.IsEmpty() ? 1 : -1;
  }
  choice("Horizontal Position");
  choice("Move Behaviour");
  boolean("Allow Mult Att Points", fAllowMultiple);
  choice("Offset Mode");
  real("X Offset", fXOffset);
  real("Y Offset", fYOffset);
  real("Leader Length", fLeaderLength);
  real("Leader Angle", fLeaderAngle);
  boolean("Align to Walls", fAlignToWalls);
  choice("Wall Alignment");
  boolean("Always Display ETD Dialog", fAlwaysDisplayETD);
  choice("Scaling");
  boolean("Scale Text", fScaleText);
  real("X Scale", fXScale);
  real("Y Scale", fYScale);
}

void CDlgDatamarkSettings::SaveSettings(CGenericParamProvider& p) {
  if (fMode == eToolPreferences) {
    gSDK->SetPluginDefaultStyle(TXString(Data::kDatamarkName), fStyleIndex);
  } else if (fMode == eObjectSettings) {
    gSDK->SetObjectStyleIndex(fTarget, fStyleIndex);
  } else if (fMode == eStyleSettings) {
    fStyleSupport.SetStyleName(fStyleName);
    fStyleSupport.SaveToStyle();
  }
  auto boolean = [&](const char* name, bool v) { p.SetParamBool(TXString(name), v); };
  auto real = [&](const char* name, double v) { p.SetParamReal(TXString(name), v); };
  boolean("Use Leader", fUseLeader);
  real("Shoulder Length", fShoulderLength);
  real("Leader Radius", fLeaderRadius);
  boolean("Use Marker", fUseMarker);
  p.SetParamLong(TXString("__Marker Style"), fMarker.style);
  p.SetParamLong(TXString("__Marker Angle"), fMarker.angle);
  real("__Marker Size", fMarker.size);
  real("__Marker Width", fMarker.width);
  p.SetParamLong(TXString("__Marker Thickness Basis"), fMarker.thicknessBasis);
  real("__Marker Thickness", fMarker.thickness);
  // Position 1 is the chooser's extra entry, the tag's own class.
  p.SetParamTextValue(TXString("Leader/Shoulder Class"), fClassPosition == 1 ? TXString() : fClassName);
  boolean("Allow Mult Att Points", fAllowMultiple);
  real("X Offset", fXOffset);
  real("Y Offset", fYOffset);
  real("Leader Length", fLeaderLength);
  real("Leader Angle", fLeaderAngle);
  boolean("Align to Walls", fAlignToWalls);
  boolean("Always Display ETD Dialog", fAlwaysDisplayETD);
  boolean("Scale Text", fScaleText);
  real("X Scale", fXScale);
  real("Y Scale", fYScale);
  for (const Choice& c : fChoices) {
    const size_t i = *c.index < c.values.size() ? *c.index : 0;
    p.SetParamTextValue(TXString(c.parameter), TXString(c.values[i]));
  }
}

bool CDlgDatamarkSettings::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Datamark/DialogLayout/DlgDatamarkSettings.ys");
}

void CDlgDatamarkSettings::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (fMode == eToolPreferences) {
    SetDialogTitle(Text("kDatamarkPreferences"));
    if (fStyleIndex > 0) LoadFieldDefaults(fStyleSupport.GetStyleObject());
  } else if (fMode == eStyleSettings) {
    SetDialogTitle(Text("kDatamarkStyle"));
    LoadFieldDefaults(fTarget);
  }
  // The style name shows for a style (swap pane 1), the style pop-up and
  // its remove button elsewhere; the edit-layout pane of the preferences is
  // their own.
  if (auto* swap = GetSwapCtrlByID(kStyleSwap)) swap->SelectSwapPane(fMode == eStyleSettings ? 1 : 0);
  if (auto* popup = GetPullDownMenuCtrlByID(kStylePopup); popup && fStyleContent)
    popup->SetResourceContent(fStyleContent.Get());
  if (auto* swap = GetSwapCtrlByID(kLayoutSwap)) swap->SelectSwapPane(fMode == eToolPreferences ? 1 : 0);
  RegisterStyleButtons();
  for (const Choice& c : fChoices) {
    if (fMode == eObjectSettings && (c.control == kOffsetMode || c.control == kWallAlignment)) continue;
    auto* menu = GetPullDownMenuCtrlByID(c.control);
    if (!menu) continue;
    menu->DeleteAllItems();
    for (const char* key : c.keys) menu->AddItem(ObjectText(key));
  }
  if (fMode != eStyleSettings) SetStyleButtonStates(true);
  RefreshFieldDefaults();
}

void CDlgDatamarkSettings::RegisterStyleButtons() {
  for (const StyleButtonRow& b : kStyleButtons) {
    if (fMode == eObjectSettings && !b.inObjectMode) continue;
    AddStyleButton(b.button, b.group, TXString(b.parameter), b.linked1, b.linked2, b.linked3);
  }
  for (const char* parameter : kMarkerParameters) AddStyleButtonParameter(kMarkerButton, TXString(parameter));
}

// The registered buttons take the style support's settings (or all "by
// instance"), and their linked controls follow.
void CDlgDatamarkSettings::SetStyleButtonStates(bool fromSupport) {
  for (const StyleButtonRow& b : kStyleButtons) {
    if (fMode == eObjectSettings && !b.inObjectMode) continue;
    auto* button = GetStyleButtonCtrlByID(b.button);
    if (!button) continue;
    int16_t setting = 0;
    if (fromSupport && !fStyleSupport.GetParamSetting(TXString(b.parameter), setting)) continue;
    button->SetStyleState(fromSupport ? setting : int16_t(0));
    button->UpdateLinkedControls();
  }
}

void CDlgDatamarkSettings::OnDDXInitialize() {
  AddDDX_EditText(kStyleName, &fStyleName);
  AddDDX_CheckButton(kUseLeader, &fUseLeader);
  AddDDX_PulldownMenu(kLeaderType, &fLeaderType);
  AddDDX_EditReal(kShoulder, &fShoulderLength, kDimension);
  AddDDX_EditReal(kRadius, &fLeaderRadius, kDimension);
  AddDDX_CheckButton(kUseMarker, &fUseMarker);
  AddDDX_MarkerPopup(kMarker, &fMarker);
  // The host's class chooser with the tag's own class as its first entry,
  // bound to the class's 1-based position (1 the tag's own class).
  {
    TXStringArray items;
    items.Append(ObjectText("DatamarkClass"));
    AddDDX_ChooseClassPopupWithItems(kClass, &fClassName, &fClassPosition, items);
  }
  // The host lists the document's classes after that entry, before the
  // values go into the controls.
  if (auto* chooser = GetChooseClassPopupCtrlByID(kClass)) chooser->Refresh();
  AddDDX_PulldownMenu(kHorizontal, &fHorizontalPosition);
  AddDDX_PulldownMenu(kMoveBehaviour, &fMoveBehaviour);
  AddDDX_CheckButton(kAllowMultiple, &fAllowMultiple);
  if (fMode != eObjectSettings) {
    AddDDX_PulldownMenu(kOffsetMode, &fOffsetMode);
    AddDDX_EditReal(kXOffset, &fXOffset, kDimension);
    AddDDX_EditReal(kYOffset, &fYOffset, kDimension);
    AddDDX_EditReal(kLeaderLength, &fLeaderLength, kDimension);
    AddDDX_EditReal(kLeaderAngle, &fLeaderAngle, kAngle);
    AddDDX_PulldownMenu(kWallAlignment, &fWallAlignment);
    AddDDX_CheckButton(kAlwaysETD, &fAlwaysDisplayETD);
  }
  AddDDX_CheckButton(kAlignToWalls, &fAlignToWalls);
  AddDDX_PulldownMenu(kScaling, &fScaling);
  AddDDX_CheckButton(kScaleText, &fScaleText);
  AddDDX_EditReal(kXScale, &fXScale, kPlainNumber);
  AddDDX_EditReal(kYScale, &fYScale, kPlainNumber);
}

void CDlgDatamarkSettings::OnSetUpEvent() {
  // A class the document no longer has falls back to the tag's own class.
  if (fClassName.IsEmpty() || gSDK->GetClassIndexByName(fClassName) < 0) {
    fClassPosition = 1;
    fClassName = TXString();
  } else {
    fClassPosition = -1;
  }
  // The host lists the document's classes in the chooser when the bindings
  // are made: the binding then selects the class by its name, and the
  // position becomes the chooser's selected index + 1.
  YDDialog::OnSetUpEvent();
}

void CDlgDatamarkSettings::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  const bool L = fUseLeader;
  const bool M = fMode == eToolPreferences ? fStyleIndex > 0 : fMode == eStyleSettings;
  // Wall alignment needs a plan: the active plane for new tags, the tag's
  // own plane for one tag; a style holds for any plane.
  const bool O = fMode == eToolPreferences ? Utilities::IsActivePlaneHorizontal(false)
                 : fMode == eObjectSettings ? Utilities::IsObjectOnHorizontalPlane(fTarget, false)
                                            : true;
  EnableControl(kAlignToWalls, O);
  for (TControlID id : {17, 18, 20, 21, 26, 29, 30, 32, 33, 35, 36, 37, 39}) EnableControl(id, L);
  const bool arc = fLeaderType == 1;
  EnableControl(kRadiusLabel, L && arc);
  EnableControl(kRadius, L && arc);
  if (fMode != eObjectSettings) {
    for (TControlID id : {42, 43, 45, 46, 48, 49}) EnableControl(id, M);
    for (TControlID id : {51, 52, 54, 55}) EnableControl(id, M && L);
    for (TControlID id : {61, 62}) EnableControl(id, O && fAlignToWalls && !L);
    EnableControl(kAlwaysETD, M);
  }
  const bool scaled = fScaling != 0, symmetric = fScaling == 1;
  for (TControlID id : {69, 71, 72, 74, 75}) EnableControl(id, scaled);
  const int32_t T = GetTabCtrlByID(kTabs) ? GetTabCtrlByID(kTabs)->GetSelectedTabPane() : 0;
  for (TControlID id : {73, 74, 75}) ShowControl(id, T == 1 && !symmetric);
  if (auto* label = GetStaticTextCtrlByID(kXScaleLabel))
    label->SetText(Text(symmetric ? "kFactorLabelText" : "kXScaleLbl"));
  for (TControlID id : {66, 67, 79, 81}) EnableControl(id, true);
  UpdateStyleControls();
  EnableControl(kMarker, fUseMarker && gSDK->IsControlEnabled(GetDialogID(), kUseMarker));
}

double CDlgDatamarkSettings::StoredReal(const char* name) const {
  return fTarget ? YDParametricObj(fTarget).GetParamReal(TXString(name)) : 0;
}

bool CDlgDatamarkSettings::Refuse(TControlID control) {
  gSDK->Beep(1);
  gSDK->SetFocusOnControl(GetDialogID(), control);
  return false;
}

void CDlgDatamarkSettings::OnDefaultButtonEvent() {
  UpdateData(false);
  // A zero or negative factor is refused only where it is used; otherwise
  // the stored factor comes back.
  if (IsNonPositive(fXScale)) {
    if (fScaling != 0) {
      Refuse(kXScale);
      return;
    }
    fXScale = StoredReal("X Scale");
  } else if (IsNonPositive(fYScale)) {
    if (fScaling == 2) {
      Refuse(kYScale);
      return;
    }
    fYScale = StoredReal("Y Scale");
  }
  ApplyFieldDefaults();
  YDDialog::OnDefaultButtonEvent();
}

void CDlgDatamarkSettings::LoadFieldDefaults(KDObjectHandle tag) {
  // The tag's layout group: the data tag's callers read it with the plug-in
  // object wrapper's GetLayoutGroup, which that wrapper, where the class is
  // defined, names GetProfileGroup; both are the host's profile group of
  // the object, taken here straight from the wide interface.
  KDObjectHandle group = Data::IsDatamark(tag) ? gSDK->GetCustomObjectProfileGroup(tag) : nullptr;
  // The field defaults' own interface names the class CTagFieldDefaults,
  // made for the profile group and filled with AddTextItem and committed
  // with Commit; this dialog's use of it calls it TagFieldDefaults with
  // Reset, AddTextObject and Apply. The class's own names hold, as do the
  // list cell's SetSlot500 (which this dialog's use of the list calls
  // SetItemKind) and the parametric wrapper's GetParamStringByIndex
  // (GetParamText).
  fDefaults = Data::CTagFieldDefaults(group);
  if (group && gSDK->GetObjectType(group) == Data::kGroupType)
    for (KDObjectHandle text : Utilities::LayoutTexts(group)) fDefaults.AddTextItem(text);
  RefreshFieldDefaults();
}

void CDlgDatamarkSettings::RefreshFieldDefaults() {
  auto* list = GetListBrowserCtrlByID(kDefaults);
  if (!list) return;
  if (list->GetNumColumns() == 0) {
    list->AddColumn(Text("LBCol_Name"), TXString("DefListName"), 150);
    list->AddColumn(Text("LBCol_Value"), TXString("DefListValue"), 170);
  }
  list->DeleteAllRows();
  gSDK->Slot504(GetDialogID(), kDefaults, false);
  list->Set934(false);
  list->Set1093(true);
  TXString label, value;
  for (size_t i = 0; fDefaults.GetRow(i, label, value); ++i) {
    const int16_t row = list->AddRow(TXString());
    list->EnsureRow(row, 0).SetItemText(label);
    YDFC::YDUI::YDListBrowserCell cell = list->EnsureRow(row, 1);
    cell.SetItemText(value);
    // The value cell edits as its field does: text, a number or a menu.
    cell.SetSlot500(fDefaults.GetRowEditKind(i));
  }
}

void CDlgDatamarkSettings::OnDefaultValuesEvent(YDFC::YDUI::YDListBrowserEventArgs& args) {
  int64_t row = -1, column = -1;
  const int32_t kind = args.GetEventKind(row, column);
  if (row < 0) return;
  if (kind == YDFC::YDUI::kListBrowserValueChanged) {
    TXString text;
    if (fDefaults.GetRowEditKind(size_t(row)) == 18) {
      if (auto* item = args.GetMenuItemValue()) text = item->fText;
      else if (auto* change = args.GetStringValueChange()) text = change->fFirst;
    } else if (auto* change = args.GetStringValueChange()) {
      text = change->fFirst;
    }
    fDefaults.SetRowValue(size_t(row), text);
    RefreshFieldDefaults();
  } else if (kind == YDFC::YDUI::kListBrowserChoicesRequest) {
    std::vector<TXString> choices;
    int32_t current = -1;
    auto* items = args.GetMenuItemCollection();
    if (!items || !fDefaults.GetRowChoices(size_t(row), choices, current)) return;
    for (size_t i = 0; i < choices.size(); ++i) {
      CJDMenuItemValue item(choices[i], int64_t(i));
      if (int32_t(i) == current) item.SetChecked(true);
      items->AddItem(item);
    }
  }
}

void CDlgDatamarkSettings::OnStyleChosen() {
  if (!fStyleContent || !fStyleContent->HasValidSelection()) return;
  TXString name;
  fStyleContent->GetSelectedName(name);
  KDObjectHandle style = nullptr;
  if (fStyleContent->IsSelectionInDocument()) {
    style = gSDK->GetNamedObject(name);
  } else if ((style = fStyleContent->GetSelectedResource(kStyleImportMode))) {
    // From a library: brought in and filed in the styles' folder.
    Utilities::MoveStyleToFolder(style, Utilities::GetStyleFolder());
  }
  if (!style) return;
  const int32_t index = gSDK->GetObjectInternalIndex(style);
  fStyleIndex = index < 0 ? 0 : index;
  fStyleSupport.LoadFromStyle(style);
  KDObjectHandle styleTag = fStyleSupport.GetStyleObject();
  KDObjectHandle target = fMode == eToolPreferences ? YDObject::GetDefinitionHandle(TXString(Data::kDatamarkName))
                                                    : fTarget;
  if (!target) return;
  CGenericParamProvider provider(target);
  if (fMode == eToolPreferences) LoadFieldDefaults(styleTag);
  // The values the style fixes go into the target at once.
  YDParametricObj source(styleTag);
  for (int64_t i = 0; i < int64_t(source.GetParamCount()); ++i) {
    const TXString parameter = source.GetParamName(i);
    int16_t setting = 0;
    if (fStyleSupport.GetParamSetting(parameter, setting) && setting == 1)
      provider.SetParamString(parameter, source.GetParamStringByIndex(i));
  }
  SetStyleButtonStates(true);
  // A style brought in may bring the class its leader uses.
  if (auto* chooser = GetChooseClassPopupCtrlByID(kClass)) chooser->Refresh();
  LoadSettings(provider, false);
  UpdateData(true);
  if (fMode == eObjectSettings) Utilities::ApplyStyleProfileGroup(fTarget, style);
}

void CDlgDatamarkSettings::OnRemoveStyle() {
  SetStyleButtonStates(false);
  fStyleSupport.Reset();
  fStyleIndex = 0;
  fDefaults = Data::CTagFieldDefaults();
  RefreshFieldDefaults();
  if (fStyleContent) {
    fStyleContent->SelectItem(TXString());
    // The pop-up takes the list again and shows no style.
    if (auto* popup = GetPullDownMenuCtrlByID(kStylePopup)) {
      popup->SetResourceContent(fStyleContent.Get());
      popup->Set1954(TXString());
    }
  }
}

void CDlgDatamarkSettings::OnEditTagLayout() {
  ApplyStyleButtonStates();
  CloseDialog(true);
  if (fMode == eToolPreferences || !fTarget) return;
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(fTarget);
  if (group) Utilities::RemoveProfileGroupMarker(group);
  MarkTag(fTarget, kLayoutFromDialogTag);
  if (fMode == eStyleSettings) {
    bool keepView = false;
    if (gSDK->GetHostVariable(kKeepViewVariable, &keepView) && keepView) {
      keepView = false;
      gSDK->SetHostVariable(kKeepViewVariable, &keepView);
      MarkTag(fTarget, kKeepViewTag);
    }
    // Only a style's layout edit is one the host shows as entered from this
    // dialog.
    bool on = true;
    gSDK->SetHostVariable(kLayoutViewVariable, &on);
  }
  if (group) {
    gSDK->EnterGroup(group);
    gSDK->DeselectAllObjects();
    Utilities::FitViewToGroup(group);
  }
}

// The handlers of the dialog's controls, keyed by control ID and made on
// the first event: the style pop-up, the remove and edit-layout buttons,
// every parameter's style button, and the default-value list.
void CDlgDatamarkSettings::InitEventHandlers() {
  using Self = CDlgDatamarkSettings;
  YDFC::YDUI::TEventDispatchMap<Self>* map = nullptr;
  if (!YDFC::YDUI::MakeEventDispatchMap<Self>(fEventHandlers, map)) return;
  YDFC::YDUI::AddDispatchEvent<Self>(*map, kStylePopup, &Self::OnStylePopupEvent);
  YDFC::YDUI::AddDispatchEvent<Self>(*map, kRemoveStyle, &Self::OnRemoveStyleEvent);
  YDFC::YDUI::AddDispatchEvent<Self>(*map, kEditLayout, &Self::OnEditTagLayoutEvent);
  YDFC::YDUI::AddDispatchEvent<Self>(*map, kEditLayoutInPreferences, &Self::OnEditTagLayoutEvent);
  for (const StyleButtonRow& b : kStyleButtons) YDFC::YDUI::AddDispatchEvent<Self>(*map, b.button, &Self::OnStyleButton);
  YDFC::YDUI::AddDispatchListBrowserEvent<Self>(*map, kDefaults, &Self::OnDefaultValuesListEvent);
}

void CDlgDatamarkSettings::OnStylePopupEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) { OnStyleChosen(); }
void CDlgDatamarkSettings::OnRemoveStyleEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) { OnRemoveStyle(); }
void CDlgDatamarkSettings::OnEditTagLayoutEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) { OnEditTagLayout(); }
void CDlgDatamarkSettings::OnStyleButton(TControlID controlID, YDFC::YDUI::YDDialogEventArgs&) {
  OnStyleButtonEvent(controlID);
}
void CDlgDatamarkSettings::OnDefaultValuesListEvent(TControlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  OnDefaultValuesEvent(eventArgs);
}

bool CDlgDatamarkSettings::HasHandler(TControlID controlID, bool listBrowser) {
  InitEventHandlers();
  const auto& map = *static_cast<YDFC::YDUI::TEventDispatchMap<CDlgDatamarkSettings>*>(fEventHandlers.get());
  const auto it = map.find(controlID);
  return it != map.end() && (listBrowser ? it->second.listBrowserHandler != nullptr : it->second.eventHandler != nullptr);
}

void CDlgDatamarkSettings::DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  if (HasHandler(controlID, false))
    YDFC::YDUI::DispatchMappedEvent<CDlgDatamarkSettings>(this, fEventHandlers, controlID, eventArgs);
  else
    YDDialog::DispatchEvent(controlID, eventArgs);
}

void CDlgDatamarkSettings::DispatchListBrowserEvent(TControlID controlID,
                                                    YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  if (HasHandler(controlID, true))
    YDFC::YDUI::DispatchMappedListBrowserEvent<CDlgDatamarkSettings>(this, fEventHandlers, controlID, eventArgs);
  else
    YDDialog::DispatchListBrowserEvent(controlID, eventArgs);
}

bool RunSettingsDialog(KDObjectHandle target, const TXString& dialogName, const TXString* undoName) {
  if (!target) return false;
  // A tag is wrapped as itself; the tool's preferences edit the "Data Tag"
  // definition, wrapped by its record format's name.
  CGenericParamProvider provider(target, TXString(Data::kDatamarkName));
  CDlgDatamarkSettings dialog(provider);
  if (dialog.RunDialogLayout(dialogName) != 1) return false;
  if (undoName) JD_NameUndoEvent(gHostCallBack, *undoName);
  dialog.SaveSettings(provider);
  return true;
}

}  // namespace Datamark::UI
