#include "tools/ResourceContent.h"

#include <utility>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/ObjConnected.h"
#include "tools/ConfigValues.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace Irrigation::Tools {

namespace {

constexpr uint8_t kSymbolDefinitions = 16;
// The content variants of the host for pipe presets and drip tubing, and the
// resource folders they always come from.
constexpr int32_t kPipeVariant = 0;
constexpr int32_t kPipeFolder = 281;
constexpr int32_t kDripVariant = 5;
constexpr int32_t kDripFolder = 280;

// The universal name of the irrigation object kind whose definitions a list
// offers; null for a kind without objects of its own.
const char* UniversalNameOfKind(int16_t kind) {
  switch (kind) {
    case 530: return "IrrigationController";
    case 531: return "IrrigationPOC";
    case 533: return "IrrigationOutlet";
    case 535: return "IrrigationSysComps";
    case 540: return "IrrigationValve";
    default: return nullptr;
  }
}

// The mode-bar group the host numbers for a pop-up index; 0 (no group) for
// a pop-up bound to no mode bar.
int16_t ModeBarGroupOf(int32_t popupIndex) {
  return popupIndex >= 0 ? int16_t(YDFC::ExtensionSupport::HostGroupNumber(popupIndex)) : int16_t(0);
}

// A resource brought in from outside goes into the named symbol folder, made
// when the document lacks it; without a name, or when the folder cannot be
// made, it stays where the import put it.
void MoveIntoSymbolFolder(KDObjectHandle resource, const TXString& folderName) {
  KDObjectHandle folder = folderName.IsEmpty() ? nullptr : gSDK->GetNamedObject(folderName);
  if (!folder) {
    if (folderName.IsEmpty()) return;
    folder = gSDK->CreateSymbolFolder(folderName);
    if (!folder) return;
    gSDK->RecordNewObjectForUndo(folder);
  }
  gSDK->RecordObjectBeforeMove(resource);
  gSDK->AddObjectToContainer(resource, folder);
  gSDK->RecordObjectAfterMove(resource);
}

}  // namespace

CResourceContent::CResourceContent()
    : fContent(QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent)) {}

CResourceContent::~CResourceContent() {
  // The host may keep the content (bound to a mode bar) after this goes.
  if (fContent && fCallback) fContent->SetCallback(nullptr, nullptr);
}

bool CResourceContent::Init(int32_t popupIndex, int32_t resourceType, const TXString& prompt,
                            const TXString& defaultChoice, int16_t objectKind, bool noFallback) {
  fPopupIndex = popupIndex;
  fResourceType = resourceType;
  fPrompt = prompt;
  fDefaultChoice = defaultChoice;
  fObjectKind = objectKind;
  fNoFallback = noFallback;
  if (!fContent) fContent = QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent);
  if (!fContent) return false;
  int32_t folder = resourceType;
  switch (objectKind) {
    case 0:
      fContent->SetUpContent(kSymbolDefinitions, 0);
      break;
    case Data::kKindPipe:
      fContent->SetUpContent(kSymbolDefinitions, kPipeVariant);
      folder = kPipeFolder;
      break;
    case Data::kKindDrip:
      fContent->SetUpContent(kSymbolDefinitions, kDripVariant);
      folder = kDripFolder;
      break;
    default:
      if (const char* name = UniversalNameOfKind(objectKind))
        fContent->SetUpForPluginObject(TXString(name));
      else
        fContent->SetUpForObjectKind(objectKind);
      break;
  }
  if (folder > 0) fContent->AddLibraryFolder(folder);
  const int16_t group = ModeBarGroupOf(popupIndex);
  if (popupIndex >= 0 && gSDK) gSDK->SetModeBarResourceContent(group, fContent.Get());
  // A remembered choice that the document no longer holds under its name is
  // no choice.
  TXString text;
  gSDK->GetModeBarText(text, group);
  if (!fContent->HasValidSelection() ||
      (fContent->IsSelectionInDocument() && !text.IsEmpty() && !gSDK->GetNamedObject(text)))
    gSDK->SetModeBarText(group, TXString());
  if (!GetSelectedName().IsEmpty()) return true;
  TXString choice;
  if (!FindDefault(choice)) {
    fContent->SetPromptText(prompt);
  } else if (popupIndex < 0) {
    fContent->SelectItem(choice);
    fContent->SetSelectionState(choice, false, true, false);
  } else {
    gSDK->SetModeBarText(group, choice);
  }
  return true;
}

bool CResourceContent::InitForType(int32_t resourceType) {
  return Init(-1, resourceType, TXString(), TXString(), 0, false);
}

void CResourceContent::CallBack(Yardlow::IResourceManagerContent*, void* context) {
  auto* self = static_cast<CResourceContent*>(context);
  if (self->fCallback) self->fCallback();
}

void CResourceContent::SetCallback(std::function<void()> callback) {
  fCallback = std::move(callback);
  if (fContent) fContent->SetCallback(fCallback ? &CallBack : nullptr, fCallback ? this : nullptr);
}

bool CResourceContent::FindDefault(TXString& choice) {
  const int32_t count = fContent->GetItemCount();
  TXString wanted = fDefaultChoice;
  if (wanted.IsEmpty()) GetConfigurationContentPath().GetValue(wanted, "ResourcePopop Def Choice");
  TXString name;
  if (!wanted.IsEmpty())
    for (int32_t i = 0; i < count; ++i) {
      fContent->GetItemName(name, i);
      if (name == wanted) {
        choice = name;
        return true;
      }
    }
  // Else the first entry of the libraries (one the document does not hold
  // yet) that is no separator.
  for (int32_t i = 0; i < count; ++i) {
    fContent->GetItemName(name, i);
    if (name.IsEmpty() || name == TXString("-") || gSDK->GetNamedObject(name)) continue;
    choice = name;
    return true;
  }
  return false;
}

bool CResourceContent::ChooseDefault() {
  TXString choice;
  return FindDefault(choice) && fContent->SelectItem(choice);
}

TXString CResourceContent::GetSelectedName() const {
  TXString out;
  if (fContent) fContent->GetSelectedName(out);
  return out;
}

bool CResourceContent::SelectByName(const TXString& name, bool& flag) {
  if (!fContent) return false;
  if (flag) return fContent->SelectItem(name);
  fContent->SelectItemByName(name, flag);
  return flag;
}

void CResourceContent::SetItemOption(const TXString& name, int32_t option) {
  if (fContent) fContent->SetItemOption(name, option);
}

KDObjectHandle CResourceContent::GetSelectedResource(KDObjectHandle* inside, bool* wasInDocument,
                                                     const TXString& symbolFolder, int16_t mode) {
  if (inside) *inside = nullptr;
  if (wasInDocument) *wasInDocument = false;
  if (!fContent) return nullptr;
  if (!fContent->HasValidSelection() && (fNoFallback || !ChooseDefault())) return nullptr;
  bool present = fContent->IsSelectionInDocument();
  KDObjectHandle resource = fContent->GetSelectedResource(mode);
  // What the content holds must be a symbol definition, else the default
  // takes its place (unless the list never falls back).
  if (!fNoFallback && (!resource || gSDK->GetObjectType(resource) != kSymbolDefinitions)) {
    resource = nullptr;
    if (ChooseDefault()) {
      present = fContent->IsSelectionInDocument();
      resource = fContent->GetSelectedResource(mode);
      if (resource && gSDK->GetObjectType(resource) != kSymbolDefinitions) resource = nullptr;
    }
  }
  if (!resource) return nullptr;
  if (wasInDocument) *wasInDocument = present;
  KDObjectHandle member = nullptr;
  if (fObjectKind != 0) {
    member = gSDK->GetFirstMemberObject(resource);
    while (member && Data::GetIrrigationKind(member) != fObjectKind) member = gSDK->GetNextObject(member);
    // A resource without an object of the kind is no choice of this list.
    if (!member) return nullptr;
  }
  if (!present) MoveIntoSymbolFolder(resource, symbolFolder);
  if (inside) *inside = member;
  return resource;
}

KDObjectHandle CResourceContent::GetSelectedResource(const TXString& symbolFolder) {
  return GetSelectedResource(nullptr, nullptr, symbolFolder);
}

void CResourceContent::SetFilter(Yardlow::IResourceManagerContent::Filter filter, void* context) {
  if (fContent) fContent->SetFilter(filter, context);
}

bool CResourceContent::IsSelectionInDocument() const { return fContent && fContent->IsSelectionInDocument(); }

}  // namespace Irrigation::Tools
