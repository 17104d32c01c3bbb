#include "datamark/tool/ExtToolDatamark.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IPickService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/data/AttachTagData.h"
#include "IIFCSupport.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/tool/OutlineHit.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/utilities/EligibleObjects.h"
#include "datamark/utilities/FeedbackDrawing.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/ParametersData.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagAlignment.h"
#include "datamark/utilities/ProfileGroupUpdater.h"
#include "datamark/utilities/TagStyles.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace Datamark {

using Data::CAssociatedObj;
using Data::CObjDatamark;
using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

// Pick and update; the 2D cursor, constrained, with screen hints, in a
// planar context (the inverted fields store 0 for true).
const ToolDefinitionByName kToolDefinition{
    0,
    Data::kDatamarkName,
    {1, 0, 0, 0, 0, 0, 0, 0},
    nullptr,
    nullptr,
    0,
    0,
    1,
    900,
    Data::kToolStrings,
    "Title",
    Data::kToolStrings,
    "Category",
    Data::kToolStrings,
    "Help",
    24,
    0,
    0,
    "Datamark",
    "Datamark/Images/ExtToolDatamark.png",
    nullptr,
};

TXString ToolText(const char* key) { return TXString(TXModuleStringResource(Data::kToolStrings, key, 1)); }

void Alert(const char* text, const char* advice) {
  if (gSDK) gSDK->ShowAlert(ToolText(text), advice ? ToolText(advice) : TXString(), true, TXString(), TXString(), TXString());
}

// The style the running tool uses for "Data Tag": the host keeps it as the
// plug-in object type's default style. GetPluginDefaultStyle and
// SetPluginDefaultStyle (the host's slots 1880 and 1881) are the operations
// also known as GetToolPluginStyle and SetToolPluginStyle: one host value,
// the tool's plug-in style and the type's default style alike.
int32_t DefaultStyleIndex() {
  int32_t styleIndex = 0;
  if (gSDK && gSDK->GetPluginDefaultStyle(TXString(Data::kDatamarkName), styleIndex) && styleIndex > 0)
    return styleIndex;
  return 0;
}

// The objects a new tag of the default style may be placed on.
std::vector<KDObjectHandle> EligibleObjects(const Data::CTagData& data, Yardlow::Extension::IPickService* pick) {
  std::vector<KDObjectHandle> out;
  bool rejected = false;
  // CollectTaggableObjects, with DropStyleAloneEntry, is the collection
  // its callers also know as CollectEligibleObjects; the two accounts name it
  // apart.
  PickRegionTest region(pick);
  CollectTaggableObjects(region.Test(), data, Utilities::ePlacingScope | Utilities::eCheckStyle, out, DefaultStyleIndex(),
                         rejected);
  DropStyleAloneEntry(out);
  return out;
}

// The kind of resources the style pop-up lists: data tag styles.
constexpr int16_t kStyleResourceKind = 599;
// The undo mode of the tool's own changes.
constexpr int16_t kToolUndoMode = 21;
// The import of a library style.
constexpr int16_t kStyleImportMode = 3;

}  // namespace

ToolModuleState& ToolModuleState::Get() {
  static ToolModuleState state;
  return state;
}

int32_t CToolDatamark_EventSink::ActiveStyleIndex() const { return DefaultStyleIndex(); }

KDObjectHandle CToolDatamark_EventSink::ActiveStyle() const {
  const int32_t index = DefaultStyleIndex();
  return index > 0 && gSDK ? gSDK->GetObjectByIndex(index) : nullptr;
}

CExtToolDatamark::CExtToolDatamark(CallBackBlock* block) : YDExtensionTool(block, kToolDefinition), fName("Data Tag Tool") {}

Yardlow::Extension::IToolEventSink* CExtToolDatamark::CreateEventSink(IYDUnknown* owner) {
  return new CToolDatamark_EventSink(owner);
}

CToolDatamark_EventSink::CToolDatamark_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner) {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IPickService, &out) == 0) fPick = static_cast<Yardlow::Extension::IPickService*>(out);
  out = nullptr;
  if (JD_YDQueryInterface(IID_IResourceManagerContent, &out) == 0 && out)
    fStyleContent.Attach(static_cast<Yardlow::IResourceManagerContent*>(out));
}

CToolDatamark_EventSink::~CToolDatamark_EventSink() {
  if (fPick) fPick->Release();
}

void CToolDatamark_EventSink::InvalidateCandidates(bool stale) {
  ToolModuleState::Get().candidatesStale = stale;
  ToolModuleState::Get().builtInViewport = false;
}
bool CToolDatamark_EventSink::IsToolActive() { return ToolModuleState::Get().active; }
void CToolDatamark_EventSink::InvalidateStyle() { ToolModuleState::Get().styleChanged = true; }

void CToolDatamark_EventSink::OnInitProperties(IToolPropertiesProvider* provider) {
  if (provider) SetResult(provider->SetProperty(6, true) ? 1 : 0);
}

void CToolDatamark_EventSink::ReadPreferences(YDFC::YDObjects::YDRecordFormatObj& source) {
  useLeader = source.GetFieldBool("Use Leader");
  shoulderLength = source.GetFieldReal("Shoulder Length");
  const TXString position = source.GetFieldString("Horizontal Position");
  if (position.EqualNoCase(TXString("Left")))
    horizontalPosition = 0;
  else if (position.EqualNoCase(TXString("Right")))
    horizontalPosition = 1;
  else if (position.EqualNoCase(TXString("Auto")))
    horizontalPosition = 2;
  alignToWalls = source.GetFieldBool("Align to Walls");
  wallAlignment = source.GetFieldString("Wall Alignment");
  alwaysEditData = source.GetFieldBool("Always Display ETD Dialog");
  scaling = source.GetFieldString("Scaling");
  xScale = scaling.EqualNoCase(TXString("None")) ? 1.0 : source.GetFieldReal("X Scale");
  yScale = scaling.EqualNoCase(TXString("Asymmetric")) ? source.GetFieldReal("Y Scale") : xScale;
}

bool CToolDatamark_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  YDTool_EventSink::OnSetup(restore, provider);
  if (provider) {
    provider->AddResourcePopup(ToolText("ToolMode_Content"), nullptr, 0);
    TXStringArray content, place, direction;
    for (const char* image : {"Datamark/Images/ExtToolDatamark_ModeaLabel.png",
                              "Datamark/Images/ExtToolDatamark_ModeaSelectSingleObject.png",
                              "Datamark/Images/ExtToolDatamark_ModecSelectEligibleObjects.png"})
      content.Append(TXString(image));
    for (const char* image : {"Datamark/Images/ExtToolDatamark_SinglePointMode.png",
                              "Datamark/Images/ExtToolDatamark_TwoPointsMode.png"})
      place.Append(TXString(image));
    for (const char* image : {"Yardlow/ModeViewBar/Callout_Mode1.png", "Yardlow/ModeViewBar/Callout_Mode2.png"})
      direction.Append(TXString(image));
    provider->AddRadioGroup(int16_t(contentMode), content, 0);
    provider->AddRadioGroup(int16_t(placement), place, 0);
    provider->AddRadioGroup(int16_t(leaderDirection), direction, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), ToolText("ToolMode_Preferences_Help"), 0);
  }
  if (fStyleContent && gSDK) {
    fStyleContent->SetUpForObjectKind(kStyleResourceKind);
    fStyleContent->SetPromptText(ToolText("ToolSelectResource"));
    gSDK->SetModeBarResourceContent(HostGroupNumber(0), fStyleContent.Get());
  }
  // The preferences are the defaults of new tags: the definition record of
  // "Data Tag" when the document has it.
  KDObjectHandle format = YDObject::GetDefinitionHandle(TXString(Data::kDatamarkName));
  if (format) {
    YDFC::YDObjects::YDRecordFormatObj source(format, YDFC::YDObjects::kRecordKindOrdinary);
    ReadPreferences(source);
  } else {
    useLeader = true;
    shoulderLength = 15;
    horizontalPosition = 2;
    alignToWalls = false;
    wallAlignment = "Center Line";
    alwaysEditData = false;
    scaling = "None";
    xScale = yScale = 1.0;
  }
  ChooseStyleAtSetup(provider);
  ToolModuleState::Get().candidatesStale = true;
  ToolModuleState::Get().active = true;
  ToolModuleState::Get().builtInViewport = false;
  // The names and help of the mode bar's nine buttons, in the bar's order.
  static const struct {
    const char* name;
    const char* help;
    int32_t kind;
  } kHelp[] = {
      {"ToolMode_Datamark_Name", "ToolMode_Datamark_Help", 5},
      {"ToolMode_LabelMode_Name", "ToolMode_LabelMode_Help", 0},
      {"ToolMode_SingleObjectMode_Name", "ToolMode_SingleObjectMode_Help", 0},
      {"ToolMode_EligibleObjectsMode_Name", "ToolMode_EligibleObjectsMode_Help", 0},
      {"ToolMode_SinglePointMode_Name", "ToolMode_SinglePointMode_Help", 0},
      {"ToolMode_TwoPointsMode_Name", "ToolMode_TwoPointsMode_Help", 0},
      {"ToolMode_TowardsTargetObject_Name", "ToolMode_TowardsTargetObject_Help", 0},
      {"ToolMode_TowardsDatamark_Name", "ToolMode_TowardsDatamark_Help", 0},
      {"ToolMode_Preferences_Name", "ToolMode_Preferences_Help", 2},
  };
  Yardlow::SModeBarButtonHelp help[std::size(kHelp)];
  for (size_t i = 0; i < std::size(kHelp); ++i) {
    help[i].name = ToolText(kHelp[i].name);
    help[i].help = ToolText(kHelp[i].help);
    help[i].kind = kHelp[i].kind;
  }
  if (gSDK) gSDK->SetModeBarHelpTexts(help, int32_t(std::size(kHelp)));
  UpdateGroupStates();
  ShowModeMessage();
  return true;
}

void CToolDatamark_EventSink::ChooseStyleAtSetup(IToolModeBarInitProvider* provider) {
  // The style new tags take (the type's default style) shows in the style
  // pop-up; its fields say what a target needs. The pop-up keeps the name
  // it showed when the tool was last used.
  KDObjectHandle style = ActiveStyle();
  const TXString name = style ? YDObject(style).GetObjectName() : TXString();
  auto show = [&](const TXString& text) {
    fShownStyle = text;
    if (provider) provider->SetResourcePopupItem(0, text, 0);
    if (fStyleContent) fStyleContent->SelectItem(text);
  };
  bool loaded = false;
  // The mode bar is new at each set-up: it shows what group 0 showed.
  if (provider) provider->SetResourcePopupItem(0, fShownStyle, 0);
  if (!style) {
    // Below 1 the host keeps no style for new tags.
    const bool shown = !fShownStyle.IsEmpty();
    fTagData.Clear();
    RefreshEligibleObjects(false);
    if (shown)
      show(TXString());
    else if (gSDK)
      gSDK->SetPluginDefaultStyle(TXString(Data::kDatamarkName), 0);
    return;
  }
  if (fShownStyle.IsEmpty() || !fShownStyle.EqualNoCase(name)) {
    // A style other than the one shown: its needs are what the list shows.
    show(name);
    fTagData.Clear();
    Data::CollectFieldRequirements(style, Data::kRecordCheckMode, fTagData);
    RefreshEligibleObjects(false);
    loaded = true;
  } else if (!fStyleContent || fStyleContent->IsSelectionInDocument()) {
    show(name);
  }
  if (!loaded) {
    // The same style as before: the list is refreshed quietly, and only
    // while a viewport's annotations are edited.
    fTagData.Clear();
    Data::CollectFieldRequirements(style, Data::kRecordCheckMode, fTagData);
    if (Utilities::GetAnnotationViewport(nullptr)) RefreshEligibleObjects(true);
  }
}

void CToolDatamark_EventSink::RefreshEligibleObjects(bool silent) {
  const TXString pio = fTagData.GetValidPIOName(), entity = fTagData.GetValidIFCEntity();
  const bool conflicts = fTagData.HasConflicts();
  KDObjectHandle viewport = Utilities::GetAnnotationViewport(nullptr);
  const bool needsNothing =
      pio.IsEmpty() && fTagData.recordFormats.empty() && entity.IsEmpty() && fTagData.objectCodes.empty();
  std::vector<KDObjectHandle> eligible;
  if (!needsNothing || viewport) {
    const int32_t styleIndex = DefaultStyleIndex();
    // Set when an object was refused for property sets its IFC entity
    // does not have: the entity is then what the style needs.
    bool setsRefused = false;
    // CollectTaggableObjects, with DropStyleAloneEntry, is the collection
    // its callers also know as CollectEligibleObjects; the two accounts name
    // it apart.
    PickRegionTest region(fPick);
    CollectTaggableObjects(region.Test(), fTagData, Utilities::eRefreshScope | Utilities::eCheckStyle, eligible, styleIndex,
                           setsRefused);
    DropStyleAloneEntry(eligible);
    if (eligible.empty() && !silent) {
      // What the style needs, each in angle brackets.
      TXString needs;
      auto add = [&needs](const TXString& text) { needs += TXString("<") + text + TXString(">"); };
      if (!pio.IsEmpty() && !setsRefused) {
        const Utilities::CatalogueEntry* type = Utilities::FindCatalogueType(pio);
        add(type && !type->localizedName.IsEmpty() ? type->localizedName : pio);
      } else if (!entity.IsEmpty() || setsRefused) {
        Utilities::IfcNameTable table;
        Utilities::LoadIfcNameTable(table);
        if (entity.EqualNoCase(TXString("AnyIFCEntity")) && !fTagData.ifcPropertySets.empty()) {
          for (const TXString& set : fTagData.ifcPropertySets)
            add(Utilities::GetIfcPropertySetDisplayName(table, entity, set));
        } else {
          // Its callers' list of data tag services names this GetIFCEntityDisplayText; the data
          // tag's own text names it GetIfcEntityDisplayName, and GetIfcPropertySetDisplayName for a
          // property set. The two texts differ and the data tag's defines it.
          add(Utilities::GetIfcEntityDisplayName(table, entity));
        }
      } else if (!fTagData.recordFormats.empty()) {
        for (const TXString& name : fTagData.recordFormats) add(name);
      } else {
        for (const TXString& code : fTagData.objectCodes) add(Formula::GetObjectFunctionName(code));
      }
      TXString advice = ToolText("ToolMode_NoEligibleObjectsAdvice");
      advice.Replace(TXString("^1"), needs);
      if (gSDK)
        gSDK->ShowAlert(ToolText("ToolMode_NoEligibleObjectsAlert"), advice, true, TXString(), TXString(), TXString());
    }
  }
  fOutsideCandidates.clear();
  for (KDObjectHandle h : eligible)
    if (Utilities::GetAnnotationViewport(h) != viewport) fOutsideCandidates.push_back(h);
  // The content mode is the mode bar's group 1, counted from 0 as the mode
  // changes report it (the host's second group).
  auto setMode = [this](int32_t mode) {
    contentMode = mode;
    if (GetModeBarProvider()) GetModeBarProvider()->SetGroupValue(1, uint8_t(mode + 1));
  };
  if (needsNothing && !conflicts && contentMode != 1) {
    setMode(0);
  } else if (contentMode == 0 && !CAssociatedObj(nullptr).IsValidIncludingTag(fTagData, ActiveStyle(), true, true)) {
    setMode(1);
  } else if (conflicts && !silent) {
    // ShowIncompatibleReferences is the alert its callers also know as
    // CTagData::ShowManyObjectTypesAlert; the two accounts name it apart.
    Utilities::ShowIncompatibleReferences(fTagData, ToolText("ToolMode_ManyObjectAssociationsAlert"));
  }
}

void CToolDatamark_EventSink::ShowStyle(KDObjectHandle style) {
  fTagData.Clear();
  TXString name;
  if (style) {
    Data::CollectFieldRequirements(style, Data::kRecordCheckMode, fTagData);
    name = YDObject(style).GetObjectName();
  }
  fShownStyle = name;
  if (GetModeBarProvider()) GetModeBarProvider()->SetResourcePopupItem(0, name, 0);
  // The pop-up's choice follows the style new tags take (none clears it).
  if (fStyleContent) fStyleContent->SelectItem(name);
}

KDObjectHandle CToolDatamark_EventSink::SelectedStyle() {
  if (!fStyleContent || !gSDK || !fStyleContent->HasValidSelection()) return nullptr;
  TXString name;
  fStyleContent->GetSelectedName(name);
  if (fStyleContent->IsSelectionInDocument()) return gSDK->GetNamedObject(name);
  // From a library: brought in and filed in the styles' folder.
  KDObjectHandle style = fStyleContent->GetSelectedResource(kStyleImportMode);
  if (!style) return nullptr;
  gSDK->RecordNewObjectForUndo(style);
  // GetStyleFolder and MoveStyleToFolder are the steps their callers also
  // know as GetTagStyleFolder and MoveStyleIntoFolder; the accounts differ.
  Utilities::MoveStyleToFolder(style, Utilities::GetStyleFolder());
  fShownStyle = YDObject(style).GetObjectName();
  if (GetModeBarProvider()) GetModeBarProvider()->SetResourcePopupItem(0, fShownStyle, 0);
  return style;
}

void CToolDatamark_EventSink::ApplySelectedStyle(bool noUndoRecord) {
  // Only the style group 0 shows.
  if (fShownStyle.IsEmpty()) return;
  KDObjectHandle style = SelectedStyle();
  if (!style || !Utilities::IsDatamarkStyle(style)) return;
  const int32_t index = gSDK->GetObjectInternalIndex(style);
  if (index == DefaultStyleIndex()) return;
  if (!noUndoRecord)
    if (KDObjectHandle format = YDObject::GetDefinitionHandle(TXString(Data::kDatamarkName)))
      gSDK->RecordObjectBeforeChange(format);
  gSDK->SetPluginDefaultStyle(TXString(Data::kDatamarkName), index);
}

void CToolDatamark_EventSink::ChooseStyle() {
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kToolUndoMode);
  gSDK->NameUndoEvent(ToolText("Title"));
  KDObjectHandle style = SelectedStyle();
  if (style && YDFC::YDObjects::YDSymbolDefObj::IsSymbolDefObject(style)) {
    YDParametricObj::DefineParametric(TXString(Data::kDatamarkName), 0);
    KDObjectHandle format = YDObject::GetDefinitionHandle(TXString(Data::kDatamarkName));
    if (format) gSDK->RecordObjectBeforeChange(format);
    gSDK->SetPluginDefaultStyle(TXString(Data::kDatamarkName), gSDK->GetObjectInternalIndex(style));
    // The parameters the style fixes become the defaults of new tags.
    YDFC::Tools::YDStyleSupport support;
    if (format && support.LoadFromStyle(style)) {
      YDParametricObj source(support.GetStyleObject());
      YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
      for (int64_t i = 0; source.IsBound() && i < int64_t(source.GetParamCount()); ++i) {
        const TXString name = source.GetParamName(i);
        int16_t setting = 0;
        if (support.GetParamSetting(name, setting) && setting == 1 && defaults.GetFieldIndex(name) >= 0)
          defaults.SetFieldString(name, source.GetParamStringByIndex(i));
      }
      ReadPreferences(defaults);
    }
    ShowStyle(style);
    RefreshEligibleObjects(false);
  }
  gSDK->EndUndoEvent();
  gSDK->RefreshModeBar();
}

bool CToolDatamark_EventSink::RunPreferences() {
  YDParametricObj::DefineParametric(TXString(Data::kDatamarkName), 0);
  KDObjectHandle format = YDObject::GetDefinitionHandle(TXString(Data::kDatamarkName));
  if (!format) return false;
  gSDK->RecordObjectBeforeChange(format);
  ApplySelectedStyle(true);
  // The tool-preferences form of the settings dialog over the definition
  // record; only OK writes anything.
  if (!EditDatamarkSettings(format, TXString("DatamarkPreferences"))) return false;
  ShowStyle(ActiveStyle());
  RefreshEligibleObjects(false);
  YDFC::YDObjects::YDRecordFormatObj source(format, YDFC::YDObjects::kRecordKindOrdinary);
  ReadPreferences(source);
  return true;
}

void CToolDatamark_EventSink::OnEvent117() {
  YDTool_EventSink::OnEvent117();
  if (Utilities::GetAnnotationViewport(nullptr)) RefreshEligibleObjects(true);
}

void CToolDatamark_EventSink::OnSetDown(bool, IToolModeBarInitProvider*) {
  if (gSDK) gSDK->ClearHighlight();
  fOutlineCache.clear();
  Utilities::ClearFeedbackObjects();
  ToolModuleState::Get().active = false;
}

void CToolDatamark_EventSink::UpdateGroupStates() {
  // Groups 2 (placement) and 3 (leader direction), 1-based on the host.
  const bool placementOn = contentMode == 1 && !useLeader;
  const bool directionOn = contentMode != 2 && (useLeader || (contentMode == 1 && placement == 1));
  JD_EnableModeBarGroup(gHostCallBack, 3, placementOn);
  JD_EnableModeBarGroup(gHostCallBack, 4, directionOn);
}

// The tool message names the content mode.
void CToolDatamark_EventSink::ShowModeMessage() {
  static const char* const kModes[] = {"ToolMode_LabelMode", "ToolMode_SingleObjectMode", "ToolMode_EligibleObjectsMode"};
  if (contentMode >= 0 && contentMode <= 2 && gSDK) gSDK->SetToolHelpText(ToolText(kModes[contentMode]), TXString());
}

void CToolDatamark_EventSink::OnGetCursor(TXString& cursor) {
  const int32_t clicks = GetToolPointCount();
  const TXString cross("Yardlow/Cursors/SmallCrosshair.png"), eye("Yardlow/Cursors/BullsEye.png");
  if (contentMode == 0)
    cursor = cross;
  else if (contentMode == 2)
    cursor = eye;
  else if (leaderDirection == 1 || (!useLeader && placement == 0))
    cursor = clicks == 0 ? eye : cross;
  else
    cursor = clicks == 0 ? cross : eye;
}

int32_t CToolDatamark_EventSink::OnGetStatus(IToolStatusProvider*) {
  const int32_t clicks = GetToolPointCount();
  if (clicks <= 0 && contentMode >= 0 && contentMode <= 2) return 5;
  if (contentMode == 0) return useLeader && clicks == 1 ? 6 : 8;
  if (contentMode == 1) return fTarget && fTargetLocked ? 8 : 6;
  if (contentMode == 2) return fTarget && fTargetLocked ? 8 : 9;
  return 9;
}

bool CToolDatamark_EventSink::IsValidTarget(KDObjectHandle object) {
  // The active style's data (none here) with both checks off.
  return object && CAssociatedObj(object).IsValidIncludingTag(fTagData, ActiveStyle(), false, false);
}

void CToolDatamark_EventSink::Restart(bool alert) {
  if (alert && gSDK)
    gSDK->ShowAlert(ToolText("NoEligibleObjectSelected"), TXString(), true, TXString(), TXString(), TXString());
  ClearToolPoints();
  fTarget = nullptr;
  fTargetLocked = false;
}

void CToolDatamark_EventSink::OnEvent100() {
  const int32_t clicks = GetToolPointCount();
  if (clicks <= 0) return;
  const YDPoint3D last = Utilities::GetClickedPoint(int16_t(clicks - 1));
  // The click takes the target the cursor's movement found there.
  if (contentMode == 1) {
    const bool twoPoint = useLeader || placement == 1;
    const bool counting = twoPoint ? (leaderDirection == 1 ? clicks == 1 : clicks >= 2) : true;
    if (!counting) return;
    if (!fTarget) {
      Restart(true);
      return;
    }
    if (!IsValidTarget(fTarget)) return;  // ignored without alert
    if (twoPoint && leaderDirection == 1) {
      // Towards the tag the first click keeps the target at its point; the
      // next cursor movement locks it.
      fTargetPoint = Utilities::GetClickedPoint(0);
      fTargetLocked = false;
    } else if (twoPoint) {
      fTargetPoint = last;
      fTargetLocked = true;
    } else {
      fTargetPoint = Utilities::GetClickedPoint(0);
      fTargetLocked = true;
      // One point, no leader, along a wall in plan: a second click chooses
      // the wall's side.
      const int16_t type = Data::TypeOf(fTarget);
      if (alignToWalls && clicks == 1 && IsPlanView() && (type == Data::kWallType || type == Data::kRoundWallType))
        fTargetLocked = false;
    }
  } else if (contentMode == 2) {
    const int32_t styleIndex = ActiveStyleIndex();
    auto serves = [&](KDObjectHandle h) {
      return h && CAssociatedObj(h).IsValid(fTagData, true, false) && !Utilities::HasTagOfStyle(h, styleIndex);
    };
    KDObjectHandle picked = fTarget;
    if (!serves(picked)) {
      // The first outline of the eligible objects that holds the point.
      YDPoint3D at = last;
      GetCurrentToolPoint3D(at);
      picked = FindOutlineHit(at);
      if (!serves(picked)) picked = nullptr;
    }
    if (picked) {
      fTarget = picked;
      fTargetPoint = last;
      fTargetLocked = true;
    } else {
      Restart(true);
    }
    InvalidateCandidates(true);
  }
}

void CToolDatamark_EventSink::OnPointRemoved(bool flag) {
  if (contentMode == 0 || !flag) return;
  if (gSDK) gSDK->ClearHighlight();
  fOutlineCache.clear();
  fTarget = nullptr;
  fTargetLocked = false;
  InvalidateCandidates(true);
}

void CToolDatamark_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  const int32_t previous = contentMode;
  // The mode bar as it stands: content mode and leader direction.
  if (auto* bar = GetModeBarProvider()) {
    contentMode = bar->GetGroupValue(1);
    leaderDirection = bar->GetGroupValue(3);
  }
  if (gSDK) gSDK->ClearHighlight();
  fOutlineCache.clear();
  InvalidateCandidates(true);
  if (group == 0) {
    ChooseStyle();
  } else if (group == 1) {
    const int32_t mode = int32_t(low);
    const bool conflicts = fTagData.HasConflicts();
    if (mode == 0) {
      // A label needs no target only when the style's fields need nothing
      // beyond what the style carries onto its tags.
      if (!CAssociatedObj(nullptr).IsValidIncludingTag(fTagData, ActiveStyle(), true, true)) {
        Alert("ToolMode_ObjectAssociationAlert", "ToolMode_ObjectAssociationAdvice");
        if (conflicts) fManyTypes = true;
        contentMode = previous;
        if (GetModeBarProvider()) GetModeBarProvider()->SetGroupValue(1, uint8_t(previous + 1));
      } else {
        contentMode = 0;
      }
    } else if (mode == 1 || mode == 2) {
      bool accepted = true;
      if (fTagData.recordFormats.empty() && fTagData.objectCodes.empty()) {
        if (!conflicts && fTagData.GetValidPIOName().IsEmpty() && fTagData.GetValidIFCEntity().IsEmpty()) {
          if (mode == 2) {
            Alert("ToolMode_NoObjectAssociationAlert", "ToolMode_NoObjectAssociationAdvice");
            contentMode = previous;
            if (GetModeBarProvider()) GetModeBarProvider()->SetGroupValue(1, uint8_t(previous + 1));
            accepted = false;
          }
        } else if (!conflicts || fManyTypes) {
          fManyTypes = false;
        } else {
          // ShowIncompatibleReferences is the alert its callers also know as
          // CTagData::ShowManyObjectTypesAlert; the two accounts name it apart.
          Utilities::ShowIncompatibleReferences(fTagData, ToolText("ToolMode_ManyObjectAssociationsAlert"));
        }
      }
      if (accepted) contentMode = mode;
    }
  } else if (group == 2) {
    placement = int32_t(low);
  } else if (group == 3) {
    leaderDirection = int32_t(low);
  } else if (group == 4) {
    gSDK->EndPreviousUndoEvent();
    gSDK->BeginUndoEvent(kToolUndoMode);
    gSDK->NameUndoEvent(ToolText("Title"));
    if (RunPreferences()) {
      gSDK->EndUndoEvent();
    } else {
      // Nothing of a cancelled dialog stays.
      gSDK->UndoAndDiscardEvent();
    }
  }
  UpdateGroupStates();
  ShowModeMessage();
}

KDObjectHandle CToolDatamark_EventSink::CreateTag(const YDPoint3D& at, double angle) {
  CObjDatamark tag(TXString(Data::kDatamarkName), YDPoint2D(at.x, at.y), angle);
  KDObjectHandle h = tag.GetHandle();
  if (!h) return nullptr;
  CopyStyleData(ActiveStyleIndex(), h);
  tag.SetParamReal("Shoulder Length", shoulderLength);
  return h;
}

namespace {

constexpr int16_t kViewAngleVariable = 93;
// Set while the undo event of a tag placed in a viewport's annotations ends
// without the edit-tag-data dialog confirmed.
constexpr int16_t kAnnotationPlacedVariable = 9875;
constexpr double kSamePoint = 1e-4;

double ViewAngle() {
  double v = 0;
  if (gSDK && !gSDK->GetHostVariable(kViewAngleVariable, &v)) v = 0;
  return std::isfinite(v) ? v : 0;
}

bool IsWallType(int16_t type) { return type == Data::kWallType || type == Data::kRoundWallType; }

YDPoint3D TurnedAboutOrigin(const YDPoint3D& p, double degrees) {
  const double r = degrees * 3.14159265358979323846 / 180, c = std::cos(r), s = std::sin(r);
  return YDPoint3D(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
}

// The container of the object when it is a plug-in object whose extension
// offers the data tag provider; null else.
KDObjectHandle ProviderContainer(KDObjectHandle object) {
  KDObjectHandle container = object && gSDK ? gSDK->GetParentObject(object) : nullptr;
  return container && Data::TypeOf(container) == Data::kParametricType && Utilities::HasDatamarkProvider(container)
             ? container
             : nullptr;
}

// The component the container's provider names the picked member, stored
// as 8 bytes in the tag's 'sutc' record; nothing when it does not answer.
void StoreComponent(KDObjectHandle tag, KDObjectHandle container, KDObjectHandle picked) {
  uint64_t id = 0;
  if (container && picked && Utilities::GetComponentIdOf(container, picked, id)) CObjDatamark(tag).SetComponentID(id);
}

}  // namespace

void CopyStyleData(int32_t styleIndex, KDObjectHandle tag) {
  if (styleIndex < 1 || !gSDK || !Data::IsDatamark(tag)) return;
  KDObjectHandle style = gSDK->GetObjectByIndex(styleIndex);
  if (!style) return;
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport);
  using YDFC::YDObjects::YDRecordObj;
  for (KDObjectHandle a = YDObject(style).GetFirstAuxObject(); a; a = YDObject(a).GetNextObject()) {
    if (YDObject(a).GetType() != Data::kRecordType) continue;
    YDRecordObj record(a, YDFC::YDObjects::kRecordKindOrdinary);
    const TXString name = record.GetFormatName();
    // IFC data are the IFC service's; they follow below.
    int32_t kind = 0;
    if (ifc && ifc->GetFormatKind(name, kind) == 0 && kind != 0) continue;
    if (YDRecordObj::FindRecordByFormatName(tag, name)) continue;
    KDObjectHandle format = YDObject::GetDefinitionHandle(name);
    YDRecordObj copy(format, tag, true, YDFC::YDObjects::kRecordKindOrdinary);
    if (!copy.GetHandle()) continue;
    for (int64_t i = 0; i < record.GetFieldCount(); ++i) copy.SetFieldStringByIndex(i, record.GetFieldStringByIndex(i));
  }
  if (!ifc) return;
  TXString entity, own;
  if (ifc->IFC_GetIFCEntity(style, entity) != 0 || entity.IsEmpty()) return;
  if (ifc->IFC_GetIFCEntity(tag, own) == 0 && !own.IsEmpty()) return;
  ifc->IFC_SetIFCEntity(tag, entity);
  int16_t count = 0;
  if (ifc->IFC_GetNumAttachedPsets(style, count) != 0) return;
  for (int16_t i = 1; i <= count; ++i) {
    TXString set;
    if (ifc->IFC_GetAttachedPsetName(style, i, set) == 0) ifc->IFC_AttachPset(tag, set);
  }
}

void UpdateTagFromStyle(KDObjectHandle tag) {
  if (!tag || !gSDK) return;
  const int32_t styleIndex = DefaultStyleIndex();
  if (KDObjectHandle style = styleIndex ? gSDK->GetObjectByIndex(styleIndex) : nullptr)
    Utilities::CProfileGroupUpdater(style, tag, true, false, true).Update();
}

// Where a tag of the eligible-objects mode starts from: the middle of a
// wall's line (of a round wall's arc) on the wall's alignment, else the
// centre of the object's 3D box (the origin when the box is empty) carried
// through the providing container; then seen through the object's view.
YDPoint3D CToolDatamark_EventSink::EligibleReference(KDObjectHandle e, KDObjectHandle container) const {
  YDPoint3D r;
  const int16_t type = Data::TypeOf(e);
  if (type == Data::kWallType || type == Data::kRoundWallType) {
    // The wall's middle, moved to the chosen edge only when tags align to
    // walls.
    const YDFC::YDObjects::YDWallObj wall(e);
    if (type == Data::kWallType) {
      r = YDPoint3D((wall.GetStartPoint() + wall.GetEndPoint()) * 0.5, 0);
      if (alignToWalls) r = OffsetStraightWallPoint(r, wall.GetLine(), e);
    } else {
      const YDFC::Math::YDArc2D arc = wall.GetArc(true);
      r = YDPoint3D(arc.GetMidPoint(), 0);
      if (alignToWalls) r = OffsetRoundWallPoint(r, arc, e);
    }
  } else {
    WorldCube cube;
    const double big = 1.7976931348623157e308;
    cube.minX = cube.minY = cube.minZ = big;
    cube.maxX = cube.maxY = cube.maxZ = -big;
    gSDK->GetObjectCube(e, cube);
    if (cube.minX <= cube.maxX && cube.minY <= cube.maxY && cube.minZ <= cube.maxZ)
      r = YDPoint3D((cube.minX + cube.maxX) / 2, (cube.minY + cube.maxY) / 2, (cube.minZ + cube.maxZ) / 2);
    if (container) r = Data::MatrixOf(container).TransformPoint(r);
  }
  return Utilities::GetTagViewTransforms(e, gSDK ? gSDK->GetCurrentContainer() : nullptr).TransformPoint(r);
}

bool CToolDatamark_EventSink::FinishTag(KDObjectHandle h) {
  UpdateTagFromStyle(h);
  bool confirmed = false;
  // EditDatamarkData is the dialog its callers also know as EditTagData;
  // the two accounts name it apart.
  if (alwaysEditData && ActiveStyleIndex() > 0) confirmed = EditDatamarkData(h);
  YDObject::ResetObject(h);
  return confirmed;
}

void CToolDatamark_EventSink::OnComplete() {
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kToolUndoMode);
  gSDK->NameUndoEvent(ToolText("Title"));
  if (gSDK) gSDK->DeselectAllObjects();
  YDParametricObj::DefineParametric(TXString(Data::kDatamarkName), 0);
  ApplySelectedStyle(false);
  const bool inViewport = Utilities::GetAnnotationViewport(nullptr) != nullptr;
  const int32_t clicks = GetToolPointCount();
  const bool twoPoint = useLeader || placement == 1;
  const int32_t tagIndex = leaderDirection == 1 && twoPoint && clicks > 1 ? 1 : 0;
  bool placed = false, confirmed = false;
  auto finish = [&](KDObjectHandle h) {
    placed = true;
    if (FinishTag(h)) confirmed = true;
  };
  if (gSDK) gSDK->ClearHighlight();
  if (contentMode == 2) {
    fOutlineCache.clear();
    if (fTarget && fTargetLocked) {
      // One tag per eligible object, at the offsets, leader length and angle
      // of the definition record (a plug-in object wrapper cannot read a
      // bare format).
      KDObjectHandle format = YDObject::GetDefinitionHandle(TXString(Data::kDatamarkName));
      YDFC::YDObjects::YDRecordFormatObj source(format, YDFC::YDObjects::kRecordKindOrdinary);
      const double v = ViewAngle();
      // GetActiveScale is the scale its callers also know as
      // GetAnnotationScale; the two accounts name it apart.
      const double scale = Utilities::GetActiveScale();
      const double xOffset = (format ? source.GetFieldReal("X Offset") : 0) * scale;
      const double yOffset = (format ? source.GetFieldReal("Y Offset") : 0) * scale;
      const double length = (format ? source.GetFieldReal("Leader Length") : 30) * scale;
      const double leaderAngle = (format ? source.GetFieldReal("Leader Angle") : 45) - v;
      // Local offsets turn with each object in a plan, and a viewport of
      // kind 0 that shows its model from the top counts as one here.
      const bool local = format && source.GetFieldString("Offset Mode").EqualNoCase(TXString("Local")) &&
                         Utilities::IsActivePlaneHorizontal(true);
      for (KDObjectHandle e : EligibleObjects(fTagData, fPick)) {
        KDObjectHandle container = ProviderContainer(e);
        if (container) gSDK->RecordObjectBeforeChange(container);
        KDObjectHandle tagged = container ? container : e;
        const YDPoint3D reference = EligibleReference(e, container);
        YDPoint3D location;
        CAssociatedObj(e).GetLocation(location, YDTransformMatrix(), false);
        // Turned clockwise by the view, and along the object's own angle
        // with local offsets.
        YDPoint3D offset = TurnedAboutOrigin(YDPoint3D(xOffset, yOffset, 0), -v);
        if (local)
          offset = TurnedAboutOrigin(
              offset, Utilities::GetTagAlignmentAngle(tagged, nullptr, true, useLeader,
                                                      YDPoint2D(reference.x, reference.y), true));
        // The offset lies in the active working plane.
        const int32_t plane = gSDK->GetActivePlanarRef();
        const YDPoint3D end = Utilities::ConvertPlanePoint(
            plane, Utilities::ConvertPlanePoint(plane, reference, false) + offset, true);
        YDPoint3D at = end;
        if (useLeader) {
          const double r = leaderAngle * 3.14159265358979323846 / 180;
          at += YDPoint3D(length * std::cos(r), length * std::sin(r), 0);
        }
        KDObjectHandle h = CreateTag(at, -v);
        if (!h) continue;
        CObjDatamark tag(h);
        const YDPoint3D refOffset = end - location;
        tag.SetParamReal("__RefOffsetX", refOffset.x);
        tag.SetParamReal("__RefOffsetY", refOffset.y);
        tag.SetParamReal("__RefOffsetZ", refOffset.z);
        // StoreWallPlace projects through ProjectOnWall, the step its
        // callers also know as GetWallRelativePosition; the accounts differ.
        tag.StoreWallPlace(e, end);
        gSDK->RecordObjectBeforeChange(tagged);
        Data::LinkTagToObject(tagged, h);
        StoreComponent(h, container, e);
        finish(h);
      }
    }
  } else if (contentMode == 1) {
    fOutlineCache.clear();
    bool sideTaken = false;
    if (fTarget && alignToWalls && clicks == 1 && IsPlanView() && IsWallType(Data::TypeOf(fTarget))) {
      fTargetLocked = true;
      sideTaken = true;
    }
    KDObjectHandle style = ActiveStyleIndex() > 0 ? ActiveStyle() : nullptr;
    if (fTarget && fTargetLocked) {
      gSDK->RecordObjectBeforeChange(fTarget);
      // The data the style's fields need, attached after the user's answers;
      // a cancelled question places no tag.
      if (Data::AttachTagDataToObject(CAssociatedObj(fTarget), fTagData, style)) {
        KDObjectHandle picked = fTarget;
        KDObjectHandle container = ProviderContainer(picked);
        if (container) gSDK->RecordObjectBeforeChange(container);
        KDObjectHandle tagged = container ? container : picked;
        const bool plan = IsPlanView();
        const bool wall = IsWallType(Data::TypeOf(picked));
        YDPoint3D tagPoint = Utilities::GetClickedPoint(int16_t(tagIndex));
        if (!useLeader && placement == 0 && plan && wall)
          tagPoint = Utilities::ConvertPlanePoint(gSDK->GetActivePlanarRef(), SnapToWallAlignment(fTargetPoint), true);
        // The reference location of the target. Where the container records
        // the picked object as the tag's component, the regeneration
        // measures the stored offset from that component: measured from the
        // container instead, the offset would move the tag by the distance
        // between the two on its first regeneration.
        uint64_t componentID = 0;
        const bool component = container && Utilities::GetComponentIdOf(container, picked, componentID);
        YDPoint3D reference;
        CAssociatedObj(component ? picked : tagged).GetLocation(reference, YDTransformMatrix(), false);
        const YDPoint3D offset = fTargetPoint - reference;
        double angle = alignToWalls ? Utilities::GetTagAlignmentAngle(tagged, nullptr, true, useLeader,
                                                                      YDPoint2D(tagPoint.x, tagPoint.y), true)
                                    : -ViewAngle();
        int32_t sideIndex = 0;
        if (twoPoint && clicks > 1)
          sideIndex = 1 - tagIndex;
        else if (alignToWalls && placement == 0 && !sideTaken && clicks > 1)
          sideIndex = 1;
        const YDPoint3D side = Utilities::GetClickedPoint(int16_t(sideIndex));
        bool compensate = false, flipped = false;
        if (!useLeader && alignToWalls && plan && wall) {
          const YDPoint2D d = GetShoulderDirection(tagPoint, side);
          const bool apart = std::abs(tagPoint.x - side.x) > kSamePoint || std::abs(tagPoint.y - side.y) > kSamePoint;
          if (apart && ((placement == 0 && d.y < 0) || (placement == 1 && d.y > 0))) {
            angle += 180;
            compensate = true;
          }
        }
        if (!useLeader && plan && wall) flipped = IsBubbleFlipped(side, tagPoint);
        KDObjectHandle h = CreateTag(tagPoint, angle);
        if (h) {
          CObjDatamark tag(h);
          if (!useLeader && plan && wall && flipped != compensate) {
            YDTransformMatrix m;
            tag.GetMatrix(m);
            Utilities::MirrorForWallSide(m, flipped, compensate);
            Data::SetMatrixOf(h, m);
          }
          tag.SetParamReal("__RefOffsetX", offset.x);
          tag.SetParamReal("__RefOffsetY", offset.y);
          tag.SetParamReal("__RefOffsetZ", offset.z);
          tag.SetParamBool("__IsCompensateAngleUsed", compensate);
          tag.SetParamBool("__IsBubbleFlipped", flipped);
          // ProjectOnWall, inside StoreWallPlace, is GetWallRelativePosition
          // of its callers' account.
          tag.StoreWallPlace(picked, fTargetPoint);
          Data::LinkTagToObject(tagged, h);
          StoreComponent(h, container, picked);
          finish(h);
        }
      }
    }
  } else if (!IsEditingStyleLayout()) {
    const YDPoint3D tagPoint =
        tagIndex == clicks ? GetToolPoint3D(tagIndex, true) : Utilities::GetClickedPoint(int16_t(tagIndex));
    const int32_t endIndex = clicks > 1 && twoPoint ? 1 - tagIndex : 0;
    const YDPoint3D end = Utilities::GetClickedPoint(int16_t(endIndex));
    KDObjectHandle h = CreateTag(tagPoint, -ViewAngle());
    if (h) {
      CObjDatamark tag(h);
      YDTransformMatrix m;
      tag.GetMatrix(m);
      const YDPoint3D local = m.InverseTransformPoint(end);
      tag.SetParamReal("__LeaderEndX", local.x);
      tag.SetParamReal("__LeaderEndY", local.y);
      finish(h);
    }
  }
  fTarget = nullptr;
  fTargetLocked = false;
  InvalidateCandidates(true);
  if (placed && inViewport && !confirmed && gSDK) {
    const bool on = true, off = false;
    gSDK->SetHostVariable(kAnnotationPlacedVariable, &on);
    gSDK->EndUndoEvent();
    gSDK->SetHostVariable(kAnnotationPlacedVariable, &off);
  } else {
    gSDK->EndUndoEvent();
  }
}

}  // namespace Datamark
