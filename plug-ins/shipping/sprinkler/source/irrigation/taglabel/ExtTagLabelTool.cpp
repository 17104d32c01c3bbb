// The tag label tool: the first click picks the object under the cursor and
// fixes where the leader ends on it, the second places the label. The design
// is the symbol definition named in the tool's pop-up; the label takes the
// design's field assignments for the picked object's kind.
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "HostResourceContent.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IInteractiveDraw.h"
#include "data/DocumentTagLabelFormat.h"
#include "poc/PointObjects.h"
#include "tools/ConfigValues.h"
#include "tools/TagSymbols.h"
#include "ydfc/tools/ResourceList.h"
#include "taglabel/ExtTagLabelObj.h"
#include "tools/ToolFeedback.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using Data::CDataParamAssociation;
using namespace Data::TagLabelNames;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

namespace {

const ToolDefinitionByName kToolDefinition{
    0,
    Data::kTagLabelName,
    {1, 0, 0, 0, 0, 0, 0, 0},  // pick and update; 2D cursor, constraint, screen hints, planar context on (0)
    "ExtTagLabel",
    "Tool_message",
    0,
    0,
    1,
    900,
    "ExtTagLabel",
    "Tool_title",
    "ExtTagLabel",
    "Tool_category",
    "ExtTagLabel",
    "Tool_helptext",
    22,
    0,
    0,
    " ",
    "sprinkler/Images/ExtTagLabelTool.png",
    "",
};

constexpr int16_t kSymbolDefinitionType = 16;
// The mode bar: the designs' pop-up, then the preferences button.
constexpr size_t kDesignGroup = 0;
constexpr size_t kPreferencesGroup = 1;
// The content folder of tag and label symbols.
constexpr int32_t kTagSymbolFolder = 199;
constexpr int16_t kUndoMode = 21;

int16_t DesignPopupGroup() { return int16_t(HostGroupNumber(kDesignGroup)); }

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtTagLabel", key, 1)); }

}  // namespace

CExtTagLabelTool::CExtTagLabelTool(CallBackBlock* block)
    : YDExtensionTool(block, kToolDefinition), fName("Tag Label Tool") {}

Yardlow::Extension::IToolEventSink* CExtTagLabelTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtTagLabelTool_EventSink(owner);
}

CExtTagLabelTool_EventSink::CExtTagLabelTool_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner) {}

bool CExtTagLabelTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  YDTool_EventSink::OnSetup(restore, provider);
  if (provider) {
    provider->AddResourcePopup(Text("ToolMode_Content"), nullptr, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
  }
  std::vector<Yardlow::SModeBarButtonHelp> help;
  for (const auto& [stem, kind] : {std::pair{"ToolMode_Tag", 5}, {"ToolMode_Preferences", 2}}) {
    Yardlow::SModeBarButtonHelp entry;
    entry.name = Text((std::string(stem) + "_Name").c_str());
    entry.help = Text((std::string(stem) + "_Help").c_str());
    entry.kind = kind;
    help.push_back(entry);
  }
  gSDK->SetModeBarHelpTexts(help.data(), int32_t(help.size()));
  TXString defaultChoice;
  Tools::GetConfigurationContentPath().GetValue(defaultChoice, "ResourcePopop Def Choice:Tag/Label");
  // CResourceContent::Setup is what the module's account of its services calls this; the resource content's own
  // account names it Init, and that name holds.
  fContent.Init(int32_t(kDesignGroup), kTagSymbolFolder, Text("ToolSelectResource"), defaultChoice, 0, true);
  return true;
}

KDObjectHandle CExtTagLabelTool_EventSink::ImportChosenDesign() {
  bool wasInDocument = true;
  // ImportSelected is what the module's account of its services calls this; the resource content's own account
  // names it GetSelectedResource, and that name holds.
  KDObjectHandle d = fContent.IsValid() ? fContent.GetSelectedResource(nullptr, &wasInDocument, TXString()) : nullptr;
  if (!d) return nullptr;
  if (!wasInDocument) Tools::MoveToTagSymbolFolder(d);
  TXString name;
  gSDK->GetObjectName(d, name);
  gSDK->SetModeBarText(DesignPopupGroup(), name);
  return d;
}

void CExtTagLabelTool_EventSink::OnModeChanged(size_t group, size_t low, size_t high) {
  if (group == kPreferencesGroup) {
    gSDK->BeginUndoEvent(kUndoMode);
    JD_DefineCustomObject(gHostCallBack, TXString(Data::kTagLabelName), 1);
    gSDK->EndUndoEvent();
  } else if (group == kDesignGroup) {
    // A library's choice whose name the drawing already holds is brought in
    // now, so that the pop-up names what new labels will draw.
    TXString text;
    if (IToolModeBarProvider* bar = GetModeBarProvider()) bar->GetGroupText(text, kDesignGroup);
    // IsSelectedInDocument is what the module's account of its services calls this; the resource content's own
    // account names it IsSelectionInDocument, and that name holds.
    if (!fContent.IsSelectionInDocument() && !text.IsEmpty() && gSDK->GetNamedObject(text)) {
      gSDK->BeginUndoEvent(kUndoMode);
      if (!ImportChosenDesign()) gSDK->SetModeBarText(DesignPopupGroup(), text);
      gSDK->EndUndoEvent();
    }
  }
  YDTool_EventSink::OnModeChanged(group, low, high);
}

void CExtTagLabelTool_EventSink::OnSetDown(bool, IToolModeBarInitProvider*) { gSDK->ClearHighlights(); }

void CExtTagLabelTool_EventSink::OnGetCursor(TXString& cursorSpec) {
  cursorSpec = TXString(fPicked ? "Yardlow/Cursors/SmallCrosshair.png" : "Yardlow/Cursors/BullsEye.png");
}

int32_t CExtTagLabelTool_EventSink::OnGetStatus(IToolStatusProvider*) {
  if (GetToolPointCount() == 0) return 5;
  if (fPicked) return fLeaderEndSet ? 8 : 6;
  return 9;
}

void CExtTagLabelTool_EventSink::OnEvent100() {
  if (fPicked && GetToolPointCount() == 1) {
    fFirst = GetToolPoint2D(0, false);
    fFirst3D = GetToolPoint3D(0, false);
  }
}

void CExtTagLabelTool_EventSink::OnPointRemoved(bool flag) {
  if (!flag) return;
  gSDK->ClearHighlights();
  fPicked = nullptr;
  fLeaderEndSet = false;
}

void CExtTagLabelTool_EventSink::OnEvent101() {
  const bool drawing = gSDK->GetInteractiveDrawFlag();
  gSDK->SetInteractiveDrawFlag(false);
  // Each move draws its preview afresh: a leader line left from before the
  // click was undone does not stay.
  Yardlow::Extension::IInteractiveDraw* draw = nullptr;
  gSDK->GetInteractiveDraw(draw);
  if (draw) draw->ResetPreview();
  YDPoint2D current;
  if (GetToolPointCount() > 0 && fPicked && GetCurrentToolPoint2D(current)) {
    // The leader line is the preview's first temporary line.
    constexpr int16_t kLineKind = 2;
    if (KDObjectHandle line = draw ? draw->GetPreviewPolygon(kLineKind, 1) : nullptr)
      YDFC::YDObjects::YDLine2DObj(line).SetLine(YDFC::Math::YDLine2D(fFirst, current));
    fLeaderEndSet = true;
    fLabelPoint = current;
  } else {
    fLeaderEndSet = false;
    KDObjectHandle under[2] = {nullptr, nullptr};
    const int32_t n = gSDK->PickObjectsAtCursor(under, 2);
    KDObjectHandle kept = n > 0 ? PreferContainerObject(under[0], n > 1 ? under[1] : nullptr) : nullptr;
    gSDK->ClearHighlights();
    fPicked = kept;
    if (kept) gSDK->HighlightObject(kept);
    if (!kept && GetToolPointCount() > 0) ClearToolPoints();
  }
  gSDK->SetInteractiveDrawFlag(drawing);
  if (draw) draw->Release();
}

namespace {

constexpr int16_t kSymbolFolderType = 92;
// Folders nest in a document only as deep as a user makes them; a deeper
// chain (a damaged file) is not searched further.
constexpr int kMaxFolderDepth = 64;

// The first symbol definition, from `first` on in list order and depth
// first through symbol folders, that holds a field map for the kind.
KDObjectHandle DocumentDesignFor(KDObjectHandle first, const Data::CDataParamAssociation::TObjectKey& key, int depth) {
  for (KDObjectHandle h = first; h; h = gSDK->GetNextObject(h)) {
    const int16_t type = gSDK->GetObjectType(h);
    if (type == kSymbolFolderType && depth < kMaxFolderDepth) {
      if (KDObjectHandle d = DocumentDesignFor(gSDK->GetFirstMemberObject(h), key, depth + 1)) return d;
    } else if (type == kSymbolDefinitionType && CDataParamAssociation::HasDefaultsFor(h, key)) {
      // DesignHasFieldMap is what the module's account of its services calls the test
      // above; the association record's own account names it
      // HasDefaultsFor, and that name holds.
      return h;
    }
  }
  return nullptr;
}

// The default design of the picked object's kind: a symbol definition of
// the drawing holding a field map for the kind, else the symbol of the
// kind's universal name (or of its translation) in the default-labels
// content file (the user's copy of folder 199, else the application's),
// brought into the
// drawing. Only an object with a parametric node has a kind.
KDObjectHandle DefaultDesignFor(KDObjectHandle picked) {
  if (!Data::CObjTagLabelAssoc(picked).GetProvider()) return nullptr;
  const CDataParamAssociation::TObjectKey key = CDataParamAssociation::KeyOf(picked);
  if (KDObjectHandle found = DocumentDesignFor(gSDK->GetResourceRoot(), key, 0)) return found;
  if (key.universalName.IsEmpty()) return nullptr;
  YDFC::Tools::YDResourceList resources;
  if (!Tools::ListUserOrApplicationTagSymbolFile(
          TXString(TXModuleStringResource("ExtTagLabel", "Object Default Labels Content File", 1)), resources))
    return nullptr;
  int64_t index = resources.FindIndexByName(key.universalName, -1);
  // A file made in another language names the symbol by its translation.
  TXString translated;
  if (index < 0 && gSDK->TranslateUniversalName(key.universalName, translated) && !translated.IsEmpty())
    index = resources.FindIndexByName(translated, -1);
  return Tools::ImportTagSymbol(resources, index);
}

}  // namespace

void CExtTagLabelTool_EventSink::OnComplete() {
  gSDK->ClearHighlights();
  // The leader preview drawn while the cursor moved is taken away here too:
  // left alone it stays in the drawing as a stray line whenever the tool
  // ends without a label (no design found, or the warning).
  Tools::ResetAndClearPreview();
  if (fPicked && fLeaderEndSet) {
    gSDK->EndPreviousUndoEvent();
    gSDK->BeginUndoEvent(kUndoMode);
    JD_DefineCustomObject(gHostCallBack, TXString(Data::kTagLabelName), 0);
    gSDK->DeselectAllObjects();
    const YDPoint3D anchor = Data::CObjTagLabelAssoc(fPicked).GetAnchorPoint();
    const double x = (fFirst - fLabelPoint).Length();
    WorldPt at;
    at.x = fLabelPoint.x;
    at.y = fLabelPoint.y;
    KDObjectHandle label = JD_CreateCustomObject(gHostCallBack, TXString(Data::kTagLabelName), at, 0);
    const CDataParamAssociation::TObjectKey key = CDataParamAssociation::KeyOf(fPicked);
    KDObjectHandle design = label ? ImportChosenDesign() : nullptr;
    if (label && !design) design = DefaultDesignFor(fPicked);
    if (!label || !design) {
      YDFC::YDUI::YDDialog::AlertInform(Text("NoSymbolToolCancelWarning"), TXString(), false);
      gSDK->UndoAndDiscardEvent();
    } else {
      YDFC::YDObjects::YDParametricObj params(label);
      params.SetParamReal(kLeaderLength, x);
      params.SetParamReal(kLeaderRadius, x * 2 / 3);
      params.SetParamReal(kAssociationOffX, fFirst3D.x - anchor.x);
      params.SetParamReal(kAssociationOffY, fFirst3D.y - anchor.y);
      params.SetParamReal(kAssociationOffZ, fFirst3D.z - anchor.z);
      // AssociateTagLabel is what the module's account of its services calls this; the association record's own
      // account names it AddTagLabelAssociation, and that name holds.
      Data::AddTagLabelAssociation(fPicked, label);
      TXString designName;
      gSDK->GetObjectName(design, designName);
      SetProfileSymbol(label, designName);
      CDataParamAssociation fields(label);
      // SelectFor and Store are what the module's account of its services calls this; the association record's own
      // account names it GetDefaults and Save, and that name holds.
      fields.GetFields() = CDataParamAssociation(design).GetDefaults(key);
      fields.Save();
      YDFC::YDObjects::YDObject(label).ResetObject();
      gSDK->EndUndoEvent();
    }
  }
  fPicked = nullptr;
  fLeaderEndSet = false;
}

}  // namespace Irrigation::Extensions
