#include "tools/ResourceContent.h"

#include <utility>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/ObjConnected.h"
#include "tools/ConfigValues.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "ydfc/tools/ResourceList.h"

namespace Irrigation::Tools {

namespace {

constexpr uint8_t kSymbolDefinitions = 16;
// The content variants of the host for pipe presets and drip tubing, and the
// resource types they always come from.
constexpr int32_t kPipeVariant = 0;
constexpr int32_t kPipeResourceType = 281;
constexpr int32_t kDripVariant = 5;
constexpr int32_t kDripResourceType = 280;

bool IsSeparatorOrEmpty(const TXString& text) { return text.IsEmpty() || text == TXString("-"); }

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

CResourceContent::~CResourceContent() = default;

bool CResourceContent::Init(int16_t popupIndex, int32_t resourceType, const TXString& prompt,
                            const TXString& defaultChoice, int16_t objectKind, bool noFallback) {
  fPopupIndex = popupIndex;
  fResourceType = resourceType;
  fPrompt = prompt;
  fDefaultChoice = defaultChoice;
  fObjectKind = objectKind;
  fNoFallback = noFallback;
  if (!fContent) fContent = QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent);
  if (!fContent) return false;
  switch (objectKind) {
    case 0:
      fContent->SetUpContent(kSymbolDefinitions, 0);
      fContent->SetResourceType(resourceType);
      break;
    case Data::kKindPipe:
      fContent->SetUpContent(kSymbolDefinitions, kPipeVariant);
      fContent->SetResourceType(kPipeResourceType);
      break;
    case Data::kKindDrip:
      fContent->SetUpContent(kSymbolDefinitions, kDripVariant);
      fContent->SetResourceType(kDripResourceType);
      break;
    default:
      fContent->SetUpForObjectKind(objectKind);
      break;
  }
  const int16_t group = ModeBarGroupOf(popupIndex);
  if (popupIndex >= 0 && gSDK) gSDK->SetModeBarResourceContent(group, fContent.Get());
  // A remembered choice that the document no longer holds under its name is
  // no choice.
  TXString text;
  gSDK->GetModeBarPopupText(text, group);
  if (!fContent->HasValidSelection() ||
      (fContent->IsSelectionInDocument() && !text.IsEmpty() && !gSDK->GetNamedObject(text)))
    gSDK->SetModeBarPopupText(group, TXString());
  TXString chosen;
  GetSelectedName(chosen);
  if (!chosen.IsEmpty()) return true;
  TXString choice;
  if (!FindDefault(choice)) {
    fContent->SetPromptText(prompt);
  } else if (popupIndex < 0) {
    fContent->SelectItem(choice);
    fContent->SetSelectionState(choice, false, true, false);
  } else {
    gSDK->SetModeBarPopupText(group, choice);
  }
  return true;
}

bool CResourceContent::InitForType(int32_t resourceType) {
  return Init(-1, resourceType, TXString(), TXString(), 0, false);
}

void CResourceContent::SetCallback(std::function<void()> callback) {
  if (fContent) fContent->SetCallback(std::move(callback));
}

TXString CResourceContent::WantedDefault() const {
  TXString wanted = fDefaultChoice;
  if (wanted.IsEmpty()) GetConfigurationContentPath().GetValue(wanted, "ResourcePopop Def Choice");
  return wanted;
}

int64_t CResourceContent::BuildDefaults(YDFC::Tools::YDResourceList& list) const {
  return list.Build(kSymbolDefinitions, fResourceType, TXString(), true);
}

bool CResourceContent::FindDefault(TXString& choice) const {
  YDFC::Tools::YDResourceList list;
  const int64_t count = BuildDefaults(list);
  if (count <= 0) return false;
  const int64_t found = list.FindIndexByName(WantedDefault(), -1);
  if (found >= 0) {
    list.GetResourceText2(found, choice);
    return true;
  }
  // Else the first entry not in the document yet that is no separator, by
  // the name it is listed under.
  for (int64_t i = 0; i < count; ++i) {
    if (list.GetResource(i)) continue;
    TXString name;
    list.GetResourceText2(i, name);
    if (IsSeparatorOrEmpty(name)) continue;
    choice = name;
    return true;
  }
  return false;
}

KDObjectHandle CResourceContent::FetchDefault() const {
  YDFC::Tools::YDResourceList list;
  const int64_t count = BuildDefaults(list);
  if (count <= 0) return nullptr;
  const int64_t found = list.FindIndexByName(WantedDefault(), -1);
  if (found >= 0) return list.CallForResource(found);
  for (int64_t i = 0; i < count; ++i) {
    if (list.GetResource(i)) continue;
    TXString name;
    list.GetResourceText(i, name);
    if (!IsSeparatorOrEmpty(name)) return list.CallForResource(i);
  }
  return nullptr;
}

void CResourceContent::GetSelectedName(TXString& out) const {
  out.Clear();
  if (fContent) fContent->GetSelectedName(out);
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
                                                     const TXString& symbolFolder) {
  if (inside) *inside = nullptr;
  if (wasInDocument) *wasInDocument = fContent && fContent->IsSelectionInDocument();
  if (!fContent) return nullptr;
  KDObjectHandle resource = fContent->GetSelectedResource(true);
  // What the content holds must be a symbol definition, else the list's
  // default takes its place (unless the list never falls back).
  if ((!resource || gSDK->GetObjectType(resource) != kSymbolDefinitions) && !fNoFallback)
    resource = FetchDefault();
  if (!resource) return nullptr;
  KDObjectHandle member = nullptr;
  if (fObjectKind != 0) {
    member = gSDK->GetFirstMemberObject(resource);
    while (member && !YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(member, fObjectKind))
      member = gSDK->GetNextObject(member);
    // A resource without an object of the kind is no choice of this list.
    if (!member) return nullptr;
    if (inside) *inside = member;
  }
  if (!fContent->IsSelectionInDocument()) MoveIntoSymbolFolder(resource, symbolFolder);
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
