/*
 * Fills a pull-down with material set names, loads a chosen set into the dialog's material model
 * and saves the model's materials as a new set. The view hands its two controls' events to the
 * presenter. A list index leads through ChooseSetAt to an imported symbol whose materials go into
 * the model; the save button leads through AskSetName to a template furniture stored as a symbol.
 * Both paths then take over the set name, clear the modified flag and rebuild the list. PositionOf
 * has to match the entries GetListEntries puts in front of the set names, so the two must be
 * changed together.
 */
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
#include "PartIDRegistry.h"
#include "PickedElements.h"
#include "PlinthScribe.h"
#include "ResourceLists.h"
#include "StringResLoader.h"
#include "SymbolAccess.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kTexts = 11062;
constexpr int16_t kHelpTexts = 11063;
// Entry shown while the set is mixed. AppendModifiedEntry compares against it too, so a display
// name with this text is not listed as a modified set.
const TXString kMixed("---");
TXString Text(int16_t index) { return StringResLoader::GetLoader(uint16_t(kTexts))->LoadString(index); }
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
}  // namespace

MaterialSetsPresenter::MaterialSetsPresenter(MaterialManagerModel& edited,
                                             std::unique_ptr<IMaterialSetsResources> given)
    : model(&edited), resources(std::move(given)) {
  if (!resources) resources = std::make_unique<YDMaterialSetsResources>();
}

void MaterialSetsPresenter::UpdateView() {
  RefreshSetList(GetDisplayName());
  EnableSaveButton(model->IsMaterialSetModified());
}

TXString MaterialSetsPresenter::FormatName(const TXString& format, const TXString& text) {
  CFormatString formatted(format);
  formatted << text;
  return formatted.Format();
}

void MaterialSetsPresenter::EnableSaveButton(bool enable) {
  if (view) view->EnableSaveButton(enable);
}

// A modified set that is not mixed gets its name placed into format text 36; otherwise the plain
// name comes back. The result is both a list entry and the text SelectEntry searches for, so list
// and selection agree only if both take it from here.
TXString MaterialSetsPresenter::GetDisplayName() const {
  const TXString name = model->GetMaterialSetName();
  if (!name.IsEmpty() && model->IsMaterialSetModified() && !model->IsMaterialSetMixed())
    return FormatName(Text(36), name);
  return name;
}

void MaterialSetsPresenter::AppendMixedEntry(TXStringArray& entries) const {
  if (model->IsMaterialSetMixed()) entries.Append(kMixed);
}

void MaterialSetsPresenter::AppendNoneEntry(TXStringArray& entries) const { entries.Append(Text(34)); }

void MaterialSetsPresenter::AppendModifiedEntry(TXStringArray& entries) const {
  if (!model->IsMaterialSetModified()) return;
  const TXString shown = GetDisplayName();
  if (!shown.IsEmpty() && shown != kMixed) entries.Append(shown);
}

void MaterialSetsPresenter::AppendSetNames(TXStringArray& entries) const {
  const TXStringArray sets = resources->GetSetNames();
  for (size_t i = 0; i < sets.GetSize(); ++i) entries.Append(sets[i]);
}

// The order matters: the entries in front of the set names shift the list index, and PositionOf
// subtracts them again.
TXStringArray MaterialSetsPresenter::GetListEntries() const {
  TXStringArray entries;
  AppendMixedEntry(entries);
  AppendNoneEntry(entries);
  AppendModifiedEntry(entries);
  AppendSetNames(entries);
  return entries;
}

// With two entries of the same name the first one is selected.
void MaterialSetsPresenter::SelectEntry(const TXStringArray& entries, const TXString& name) {
  if (!view) return;
  for (size_t i = 0; i < entries.GetSize(); ++i)
    if (entries[i].Compare(name) == 0) {
      view->SelectSet(int32_t(i));
      return;
    }
}

void MaterialSetsPresenter::RefreshSetList(const TXString& select) {
  const TXStringArray entries = GetListEntries();
  if (!view) return;
  view->FillSetList(entries);
  SelectEntry(entries, select);
}

// A slot counts as mixed when its material name reads "-". The first such slot in a group's
// material ends the search.
bool MaterialSetsPresenter::AnyMixedSlot() const {
  const ConstructionGroupMaterials materials = model->GetMaterials();
  for (const auto& entry : materials) {
    // Attach gets a local copy, so looking through the slots leaves the map entry untouched.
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
  // This runs for notices of every reason, before the reason is looked at: one mixed slot is
  // enough to disable saving.
  EnableSaveButton(!AnyMixedSlot());
  // Reason 3, which LoadSet sends, is not exempt here. A presenter that receives it marks the set
  // modified, which is why ApplySet clears the flag after loading.
  if (notice.GetReason() != 1 && notice.GetReason() != 2) {
    model->SetMaterialSetModified(true);
    model->SetMaterialsEdited(true);
  }
  RefreshSetList(GetDisplayName());
}

// The entries in front of the first set folder's block: the no-set entry,
// the mixed or the modified entry, and the separator.
int32_t MaterialSetsPresenter::PositionOf(int32_t index) const {
  // With an unmodified set, index 3 gives position 1; with a named, modified set that is not mixed
  // one more entry stands in front and index 3 gives position 0. An index on one of the leading
  // entries gives a negative position.
  int32_t before = 2;
  if (model->IsMaterialSetMixed())
    before = 3;
  else if (model->IsMaterialSetModified() && !GetDisplayName().IsEmpty())
    before = 3;
  return index - before;
}

TXString MaterialSetsPresenter::ImportSetAt(int32_t index) { return resources->ImportSet(PositionOf(index)); }

void MaterialSetsPresenter::OnSetChosen(int32_t index) {
  ConstructionGroupMaterials materials;
  ChooseSetAt(index, materials);
}

void MaterialSetsPresenter::ChooseSetAt(int32_t index, ConstructionGroupMaterials& materials) {
  const TXString name = ImportSetAt(index);
  // An empty name means that no set was imported, so model, set name and list stay as they are.
  if (name.IsEmpty()) return;
  ApplySet(name, materials);
}

void MaterialSetsPresenter::ApplySet(const TXString& name, ConstructionGroupMaterials& materials) {
  LoadSet(name, materials);
  // Taking the name has to follow LoadSet, whose notice can mark the set modified again, and
  // precede the refresh, which would otherwise still list a modified entry.
  TakeSetName(name);
  RefreshSetList(name);
  model->MarkMaterialSetApplied();
}

void MaterialSetsPresenter::TakeSetName(const TXString& name) {
  model->SetMaterialSetName(name);
  model->SetMaterialSetModified(false);
  EnableSaveButton(false);
}

void MaterialSetsPresenter::LoadSet(const TXString& name, ConstructionGroupMaterials& materials) {
  LoadSetQuietly(name, materials);
  NotifySecondary();
  NotifyModelChanged(PresenterUpdateNotice(3));
}

// Changes the model without telling other presenters; LoadSet adds the notifications.
void MaterialSetsPresenter::LoadSetQuietly(const TXString& name, ConstructionGroupMaterials& materials) {
  YDSymbolDefObject definition;
  definition.Init(name);
  // The materials must be read before Delete, because the handle belongs to the definition that is
  // removed there.
  ApplySetObject(materials, definition.GetHandle());
  definition.Delete();
}

// A set whose first member cannot be read as furniture gives no materials.
// Handing the model that empty map would also empty its record of the
// groups the user changed, so those edits would never reach the furniture:
// the model is then left as it was.
void MaterialSetsPresenter::ApplySetObject(ConstructionGroupMaterials& materials, KDObjectHandle symbolDefinition) {
  // Without a definition or SDK the member handle is null, and ReadMaterialSet decides on the null
  // handle whether there is anything to apply.
  KDObjectHandle first = symbolDefinition && gSDK ? gSDK->GetFirstMemberObject(symbolDefinition) : nullptr;
  if (ReadMaterialSet(first, materials)) model->ApplyMaterialSet(materials);
}

TXString MaterialSetsPresenter::SuggestCopyName() const {
  const TXString current = model->GetMaterialSetName();
  // Text 34 is also the label of the no-set entry, so a model that carries this label as its set
  // name gets no copy name suggested.
  if (!current.IsEmpty() && current != Text(34)) return FormatName(Text(35), current);
  return TXString();
}

TXString MaterialSetsPresenter::AskSetName() {
  TXString name = SuggestCopyName();
  // The dialog starts with the suggestion and changes the same string. Cancelling gives an empty
  // string, which SaveSet takes as a sign to stop.
  return RunMaterialSaveDialog(name) ? name : TXString();
}

void MaterialSetsPresenter::ConfigurePlinth(FurnitureModel& furniture) const {
  // The plinth is switched on whatever the user's own furniture has, so that the template contains
  // a part to carry this material. Scribe and back are handled likewise.
  if (PlinthModel* plinth = furniture.GetPlinthModel()) plinth->SetEnabled(true);
  furniture.SetPartMaterial(ConstructionGroup::Plinth, model->GetMaterial(ConstructionGroup(ConstructionGroup::Plinth)));
}

void MaterialSetsPresenter::ConfigureScribe(FurnitureModel& furniture) const {
  if (ScribeModel* scribe = furniture.GetScribeModel()) scribe->SetEnabled(true);
  furniture.SetPartMaterial(ConstructionGroup::Scribe, model->GetMaterial(ConstructionGroup(ConstructionGroup::Scribe)));
}

void MaterialSetsPresenter::ConfigureBack(FurnitureModel& furniture) const {
  if (BackModel* back = furniture.GetBackModel()) back->SetKind(2);
  furniture.SetPartMaterial(ConstructionGroup::Back, model->GetMaterial(ConstructionGroup(ConstructionGroup::Back)));
}

// Two columns, the first with a door and a drawer: shelves, doors, drawers
// and a partition.
void MaterialSetsPresenter::ConfigureSections(FurnitureModel& furniture) const {
  furniture.SetColumnCount(2);
  // The first column needs its two boxes before the fronts are set, as the addresses below are (0,
  // 0) and (0, 1).
  furniture.SetBoxCount(0, 2);
  if (SectionModel* section = furniture.GetSectionModel()) {
    SetFrontKind(section, BoxAddress(0, 0), 1);
    SetFrontKind(section, BoxAddress(0, 1), 4);
  }
  for (int32_t group : {int32_t(ConstructionGroup::Shelf), int32_t(ConstructionGroup::Door),
                        int32_t(ConstructionGroup::Drawer), int32_t(ConstructionGroup::PartitionStile)})
    furniture.SetPartMaterial(group, model->GetMaterial(ConstructionGroup(group)));
}

void MaterialSetsPresenter::ConfigureCorpus(FurnitureModel& furniture) const {
  for (int32_t group : {int32_t(ConstructionGroup::UnitShelf), int32_t(ConstructionGroup::SideStile)})
    furniture.SetPartMaterial(group, model->GetMaterial(ConstructionGroup(group)));
}

void MaterialSetsPresenter::ConfigureTemplateModel(FurnitureModel& furniture) const {
  ConfigurePlinth(furniture);
  ConfigureScribe(furniture);
  ConfigureBack(furniture);
  ConfigureSections(furniture);
  ConfigureCorpus(furniture);
}

void MaterialSetsPresenter::SaveAsSymbol(FurnitureModel& furniture, const TXString& name) {
  TemporaryObjectRenamer renamer;
  // The order is binding: an object already using the name is renamed first, the symbol exists
  // under that name while the custom default is created from it, and it is deleted before Restore
  // gives the old name back.
  renamer.RenameNamedObject(name);
  CabinetSymbolDefinition definition(furniture);
  definition.CreatePreviewSymbol(name);
  CustomMaterialSetsPaths paths;
  CustomDefaultsCreator(paths).CreateCustomDefault(name);
  definition.DeletePreviewSymbol(name);
  renamer.Restore();
}

void MaterialSetsPresenter::SaveTemplateAs(const TXString& name) {
  // The template keeps no part names or identifiers of its own: its parts
  // are registered with a registry that records nothing.
  EmptyPartIDRegistry registry;
  // Registry and class model are declared before the furniture that points to them, so they are
  // destroyed after it.
  FurnitureClassModel classes;
  FurnitureModel furniture(&registry, &classes);
  ConfigureTemplateModel(furniture);
  SaveAsSymbol(furniture, name);
  RefreshSetList(name);
  model->MarkMaterialSetApplied();
}

void MaterialSetsPresenter::SaveSet() {
  const TXString name = AskSetName();
  if (name.IsEmpty()) return;
  SaveTemplateAs(name);
  // The model still counts as modified during the refresh in SaveTemplateAs. Once the flag is
  // cleared here, the second refresh drops the modified entry.
  TakeSetName(name);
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
      presenter(presenter) {
  // The presenter keeps a plain pointer to this view, so the view must outlive its use by the
  // presenter.
  if (presenter) presenter->SetView(this);
}

bool MaterialSetsView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // Creation stops at the first control that fails, and the result is then false.
  return fFrame.CreateControl(dialog, TXString(), false) && fCaption.CreateControl(dialog, TXString(), -1) &&
         fLabel.CreateControl(dialog, Text(32), -1) && fList.CreateControl(dialog, 30, false, 0) &&
         fSave.CreateControl(dialog, Text(33));
}

void MaterialSetsView::ArrangeControls(int16_t spacing) {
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
  // Old items go first, so that list positions equal the indexes SelectEntry passes to SelectSet.
  fList.DeleteAllItems();
  for (size_t i = 0; i < entries.GetSize(); ++i) fList.AddItem(entries[i]);
}

bool MaterialSetsView::RouteEvent(TControlID id, int32_t eventData) {
  if (id != fList.GetControlID() && id != fSave.GetControlID()) return false;
  // The focus-lost action runs before the set is loaded or saved, so what it changes is in place
  // by then.
  fOwner.FireFocusLostAction(id);
  // Without a presenter the event still counts as handled, since the control belongs to this view.
  if (!presenter) return true;
  if (id == fList.GetControlID())
    presenter->OnSetChosen(eventData);
  else
    presenter->SaveSet();
  return true;
}

}  // namespace Shelving
