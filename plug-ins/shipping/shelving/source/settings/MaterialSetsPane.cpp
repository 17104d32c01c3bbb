#include "MaterialSetsPane.h"

#include "BackModel.h"
#include "CFormatString.h"
#include "ClassModel.h"
#include "CustomDefaultsCreator.h"
#include "DialogSupport.h"
#include "FurnitureModel.h"
#include "HostAdapters.h"
#include "ISDK.h"
#include "MaterialAccess.h"
#include "MaterialSaveDialog.h"
#include "ModuleLink.h"
#include "PickedElements.h"
#include "PlinthScribe.h"
#include "ResourceLists.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kTexts = 11062;
constexpr int16_t kHelpTexts = 11063;
const TXString kMixed("---");
TXString Text(int16_t index) { return StringResLoader::GetLoader(uint16_t(kTexts))->LoadString(index); }
TXString Format(int16_t index, const TXString& argument) {
  CFormatString format(Text(index));
  format << argument;
  return format.Format();
}
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
}  // namespace

MaterialSetsPresenter::MaterialSetsPresenter(MaterialManagerModel& model,
                                             std::unique_ptr<IMaterialSetsResources> resources)
    : fModel(&model), fResources(std::move(resources)) {
  if (!fResources) fResources = std::make_unique<YDMaterialSetsResources>();
}

void MaterialSetsPresenter::UpdateView() {
  RefreshSetList(GetDisplayName());
  if (fView) fView->EnableSaveButton(fModel->IsMaterialSetModified());
}

TXString MaterialSetsPresenter::GetDisplayName() const {
  const TXString name = fModel->GetMaterialSetName();
  if (!name.IsEmpty() && fModel->IsMaterialSetModified() && !fModel->IsMaterialSetMixed()) return Format(36, name);
  return name;
}

TXStringArray MaterialSetsPresenter::GetListEntries() const {
  TXStringArray entries;
  if (fModel->IsMaterialSetMixed()) entries.Append(kMixed);
  entries.Append(Text(34));
  if (fModel->IsMaterialSetModified()) {
    const TXString shown = GetDisplayName();
    if (!shown.IsEmpty() && shown != kMixed) entries.Append(shown);
  }
  const TXStringArray sets = fResources->GetSetNames();
  for (size_t i = 0; i < sets.GetSize(); ++i) entries.Append(sets[i]);
  return entries;
}

void MaterialSetsPresenter::RefreshSetList(const TXString& select) {
  const TXStringArray entries = GetListEntries();
  if (!fView) return;
  fView->FillSetList(entries);
  // The name exactly, letter case counting.
  for (size_t i = 0; i < entries.GetSize(); ++i)
    if (entries[i].Compare(select) == 0) {
      fView->SelectSet(int32_t(i));
      break;
    }
}

bool MaterialSetsPresenter::AnyMixedSlot() const {
  const ConstructionGroupMaterials materials = fModel->GetMaterials();
  for (const auto& entry : materials) {
    Material material = entry.second;
    for (MaterialSlot slot : {MaterialSlot::Board, MaterialSlot::Covering1, MaterialSlot::Covering2,
                              MaterialSlot::Finishing1, MaterialSlot::Finishing2, MaterialSlot::Finishing3,
                              MaterialSlot::Edge, MaterialSlot::Note}) {
      std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
      access->Attach(material);
      if (access->GetMaterialName() == TXString("-")) return true;
    }
  }
  return false;
}

void MaterialSetsPresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  if (fView) fView->EnableSaveButton(!AnyMixedSlot());
  if (notice.GetReason() != 1 && notice.GetReason() != 2) {
    fModel->SetMaterialSetModified(true);
    fModel->SetMaterialsEdited(true);
  }
  RefreshSetList(GetDisplayName());
}

void MaterialSetsPresenter::OnSetChosen(int32_t index) {
  // The entries in front of the first set folder's block.
  int32_t before = 2;
  if (fModel->IsMaterialSetMixed())
    before = 3;
  else if (fModel->IsMaterialSetModified() && !GetDisplayName().IsEmpty())
    before = 3;
  const TXString name = fResources->ImportSet(index - before);
  if (name.IsEmpty()) return;
  LoadSet(name);
  fModel->SetMaterialSetName(name);
  fModel->SetMaterialSetModified(false);
  if (fView) fView->EnableSaveButton(false);
  RefreshSetList(name);
  fModel->MarkMaterialSetApplied();
}

void MaterialSetsPresenter::LoadSet(const TXString& name) {
  ConstructionGroupMaterials set;
  // A set whose furniture cannot be read leaves the materials whole.
  if (ReadMaterialSet(name, set)) fModel->ApplyMaterialSet(set);
  if (KDObjectHandle definition = gSDK->GetNamedObject(name)) {
    gSDK->RecordObjectBeforeDelete(definition);
    gSDK->DeleteObject(definition, true);
  }
  NotifySecondary();
  NotifyModelChanged(PresenterUpdateNotice(3));
}

TXString MaterialSetsPresenter::AskSetName() {
  TXString name;
  const TXString current = fModel->GetMaterialSetName();
  if (!current.IsEmpty() && current != Text(34)) name = Format(35, current);
  return RunMaterialSaveDialog(name) ? name : TXString();
}

void MaterialSetsPresenter::ConfigureTemplateModel(FurnitureModel& furniture) const {
  auto give = [&](int32_t group) { furniture.SetPartMaterial(group, fModel->GetMaterial(ConstructionGroup(group))); };
  if (PlinthModel* plinth = furniture.GetPlinthModel()) plinth->SetEnabled(true);
  give(ConstructionGroup::Plinth);
  if (ScribeModel* scribe = furniture.GetScribeModel()) scribe->SetEnabled(true);
  give(ConstructionGroup::Scribe);
  if (BackModel* back = furniture.GetBackModel()) back->SetKind(2);
  give(ConstructionGroup::Back);
  // Two columns, the first with a door and a drawer: shelves, doors,
  // drawers and a partition.
  furniture.SetColumnCount(2);
  furniture.SetBoxCount(0, 2);
  if (SectionModel* section = furniture.GetSectionModel()) {
    SetFrontKind(section, BoxAddress(0, 0), 1);
    SetFrontKind(section, BoxAddress(0, 1), 4);
  }
  for (int32_t group : {int32_t(ConstructionGroup::Shelf), int32_t(ConstructionGroup::Door),
                        int32_t(ConstructionGroup::Drawer), int32_t(ConstructionGroup::PartitionStile),
                        int32_t(ConstructionGroup::UnitShelf), int32_t(ConstructionGroup::SideStile)})
    give(group);
}

void MaterialSetsPresenter::SaveAsSymbol(FurnitureModel& furniture, const TXString& name) {
  TemporaryObjectRenamer renamer;
  renamer.RenameNamedObject(name);
  CabinetSymbolDefinition definition(furniture);
  definition.CreatePreviewSymbol(name);
  CustomMaterialSetsPaths paths;
  CustomDefaultsCreator(paths).CreateCustomDefault(name);
  definition.DeletePreviewSymbol(name);
  renamer.Restore();
}

void MaterialSetsPresenter::SaveSet() {
  const TXString name = AskSetName();
  if (name.IsEmpty()) return;
  FurnitureClassModel classes;
  FurnitureModel furniture(nullptr, &classes);
  ConfigureTemplateModel(furniture);
  SaveAsSymbol(furniture, name);
  RefreshSetList(name);
  fModel->MarkMaterialSetApplied();
  fModel->SetMaterialSetName(name);
  fModel->SetMaterialSetModified(false);
  if (fView) fView->EnableSaveButton(false);
  RefreshSetList(name);
}

// ---- view ----

MaterialSetsView::MaterialSetsView(ViewBasedDialog& dialog, MaterialSetsPresenter* presenter)
    : fOwner(dialog),
      fFrame(Next(dialog)),
      fCaption(Next(dialog)),
      fLabel(Next(dialog)),
      fList(Next(dialog)),
      fSave(Next(dialog)),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool MaterialSetsView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fFrame.CreateControl(dialog, TXString(), false) && fCaption.CreateControl(dialog, TXString(), -1) &&
         fLabel.CreateControl(dialog, Text(32), -1) && fList.CreateControl(dialog, 30, false, 0) &&
         fSave.CreateControl(dialog, Text(33));
}

void MaterialSetsView::Arrange(int16_t spacing) {
  if (!fDialog) return;
  fFrame.AddFirstGroupControl(fCaption);
  fDialog->AddBelowControl(fCaption, fLabel, 0, spacing);
  fDialog->AddRightControl(fLabel, fList, 0, 0);
  fDialog->AddRightControl(fList, fSave, 0, 0);
}

void MaterialSetsView::SetHelpTexts() {
  fList.SetHelpText(StringResLoader::GetLoader(uint16_t(kHelpTexts))->LoadString(28));
  fSave.SetHelpText(StringResLoader::GetLoader(uint16_t(kHelpTexts))->LoadString(29));
}

void MaterialSetsView::FillSetList(const TXStringArray& entries) {
  fList.DeleteAllItems();
  for (size_t i = 0; i < entries.GetSize(); ++i) fList.AddItem(entries[i]);
}

bool MaterialSetsView::RouteEvent(TControlID id, int32_t eventData) {
  if (id != fList.GetControlID() && id != fSave.GetControlID()) return false;
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fList.GetControlID())
    fPresenter->OnSetChosen(eventData);
  else
    fPresenter->SaveSet();
  return true;
}

}  // namespace Shelving
