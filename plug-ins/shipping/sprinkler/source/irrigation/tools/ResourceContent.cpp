#include "tools/ResourceContent.h"

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/ObjConnected.h"
#include "tools/ConfigValues.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace Irrigation::Tools {

namespace {

constexpr int32_t kSymbolDefinitions = 16;

// The universal name of the irrigation object kind whose definitions a list
// offers; null for a kind without objects of its own.
const char* UniversalNameOfKind(int16_t kind) {
  switch (kind) {
    case 530: return "IrrigationController";
    case 531: return "IrrigationPOC";
    case 533: return "IrrigationOutlet";
    case 534: return "IrrigationPipe";
    case 535: return "IrrigationSysComps";
    case 539: return "IrrigationOutletDrip";
    case 540: return "IrrigationValve";
    default: return nullptr;
  }
}

}  // namespace

CResourceContent::CResourceContent() = default;
CResourceContent::~CResourceContent() = default;

bool CResourceContent::Setup(int32_t modeBarGroup, int32_t listType, const TXString& label,
                             const TXString& defaultChoice, int16_t objectKind, bool noFallback) {
  fContent = QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent);
  if (!fContent) return false;
  if (const char* name = UniversalNameOfKind(objectKind))
    fContent->SetUpForPluginObject(TXString(name));
  else
    fContent->SetResourceType(kSymbolDefinitions);
  if (listType > 0) fContent->AddLibraryFolder(listType);
  fDefaultChoice = defaultChoice;
  fObjectKind = objectKind;
  fNoFallback = noFallback;
  if (modeBarGroup >= 0 && gSDK)
    gSDK->SetModeBarResourceContent(YDFC::ExtensionSupport::HostGroupNumber(modeBarGroup), fContent.Get());
  if (!fContent->HasValidSelection() && !ChooseDefault()) fContent->SetPromptText(label);
  return true;
}

bool CResourceContent::ChooseDefault() {
  TXString wanted = fDefaultChoice;
  if (wanted.IsEmpty()) GetConfigurationContentPath().GetValue(wanted, "ResourcePopop Def Choice");
  if (!wanted.IsEmpty() && fContent->SelectItem(wanted)) return true;
  // Else the first entry of the libraries (one the document does not hold
  // yet) that is no separator.
  const int32_t count = fContent->GetItemCount();
  for (int32_t i = 0; i < count; ++i) {
    TXString name;
    fContent->GetItemName(name, i);
    if (name.IsEmpty() || name == TXString("-") || gSDK->GetNamedObject(name)) continue;
    if (fContent->SelectItem(name)) return true;
  }
  return false;
}

TXString CResourceContent::GetSelectedName() const {
  TXString out;
  if (fContent) fContent->GetSelectedName(out);
  return out;
}

bool CResourceContent::SelectByName(const TXString& name, uint8_t) {
  return fContent && fContent->SelectItem(name);
}

KDObjectHandle CResourceContent::GetSelectedResource(KDObjectHandle* inside, bool* wasInDocument, int16_t mode) {
  if (inside) *inside = nullptr;
  if (wasInDocument) *wasInDocument = false;
  if (!fContent) return nullptr;
  if (!fContent->HasValidSelection() && (fNoFallback || !ChooseDefault())) return nullptr;
  const bool present = fContent->IsSelectionInDocument();
  KDObjectHandle resource = fContent->GetSelectedResource(mode);
  if (!resource) return nullptr;
  if (wasInDocument) *wasInDocument = present;
  if (fObjectKind != 0) {
    KDObjectHandle m = gSDK->GetFirstMemberObject(resource);
    while (m && Data::GetIrrigationKind(m) != fObjectKind) m = gSDK->GetNextObject(m);
    // A resource without an object of the kind is no choice of this list.
    if (!m) return nullptr;
    if (inside) *inside = m;
  }
  return resource;
}

void CResourceContent::SetFilter(Yardlow::IResourceManagerContent::Filter filter, void* context) {
  if (fContent) fContent->SetFilter(filter, context);
}

bool CResourceContent::IsSelectedInDocument() const { return fContent && fContent->IsSelectionInDocument(); }

}  // namespace Irrigation::Tools
