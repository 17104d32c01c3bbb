/*
 * Runs the rows of the material details pane, showing the current group's material and writing
 * edits back to the model. An edit copies the group's material out of the model, changes the copy
 * through the row's access object, stores it and notifies. A typed name is stored at once and
 * completed from the catalogue in a separate step, while a picked material is completed
 * immediately. A snapshot of the model, older than the edits, tells the texture pull-down whether
 * a slot was mixed.
 */
#include "MaterialDetailsComponents.h"

#include <cmath>

#include "Geometry.h"
#include "MaterialDetails.h"
#include "HostServices.h"
#include "MaterialComponentPresenters.h"
#include "SearchAndReplace.h"

namespace Shelving {

// Row numbers reach the operations that name their rows.
#define SHELVING_DISPATCH(prefix, suffix, note, ...)       \
  switch (row) {                                            \
    case 0: prefix##Board##suffix(__VA_ARGS__); break;      \
    case 1: prefix##Covering1##suffix(__VA_ARGS__); break;  \
    case 2: prefix##Covering2##suffix(__VA_ARGS__); break;  \
    case 3: prefix##Finishing1##suffix(__VA_ARGS__); break; \
    case 4: prefix##Finishing2##suffix(__VA_ARGS__); break; \
    case 5: prefix##Finishing3##suffix(__VA_ARGS__); break; \
    case 6: prefix##Edge##suffix(__VA_ARGS__); break;       \
    case 7: note; break;                                    \
    default: break;                                         \
  }
// The note has its own macro argument because some operations have no note form and pass a no-op
// there. EnableLabel(1, true) becomes EnableCovering1Label(true), and a row outside 0 to 7 does
// nothing.
void IMaterialDetailsView::EnableLabel(int32_t row, bool enable) {
  SHELVING_DISPATCH(Enable, Label, EnableNoteLabel(enable), enable)
}
void IMaterialDetailsView::SetLabelText(int32_t row, const TXString& text) {
  SHELVING_DISPATCH(Set, LabelText, SetNoteLabelText(text), text)
}
void IMaterialDetailsView::SetName(int32_t row, const TXString& text) {
  SHELVING_DISPATCH(Set, Name, SetNoteName(text), text)
}
void IMaterialDetailsView::SetNameText(int32_t row, const TXString& text) {
  SHELVING_DISPATCH(Set, NameText, SetNoteNameText(text), text)
}
// The empty last argument leaves the generated calls without arguments, so row 0 becomes
// FocusBoardName().
void IMaterialDetailsView::FocusName(int32_t row) { SHELVING_DISPATCH(Focus, Name, FocusNoteName(), ) }
void IMaterialDetailsView::EnableName(int32_t row, bool enable) {
  SHELVING_DISPATCH(Enable, Name, EnableNoteName(enable), enable)
}
void IMaterialDetailsView::ShowName(int32_t row, bool show) { SHELVING_DISPATCH(Show, Name, ShowNoteName(show), show) }
void IMaterialDetailsView::EnablePickButton(int32_t row, bool enable) {
  SHELVING_DISPATCH(Enable, PickButton, (void)0, enable)
}
void IMaterialDetailsView::SelectTexture(int32_t row, int32_t index) {
  SHELVING_DISPATCH(Select, Texture, (void)0, index)
}
void IMaterialDetailsView::EnableTexture(int32_t row, bool enable) {
  SHELVING_DISPATCH(Enable, Texture, (void)0, enable)
}
// Written out because the macro's calls would drop the returned value. The note and unknown rows
// answer 0.
int32_t IMaterialDetailsView::SetTextureItems(int32_t row, const TXStringArray& items) {
  switch (row) {
    case 0: return SetBoardTextureItems(items);
    case 1: return SetCovering1TextureItems(items);
    case 2: return SetCovering2TextureItems(items);
    case 3: return SetFinishing1TextureItems(items);
    case 4: return SetFinishing2TextureItems(items);
    case 5: return SetFinishing3TextureItems(items);
    case 6: return SetEdgeTextureItems(items);
    default: return 0;
  }
}
#undef SHELVING_DISPATCH

namespace {
bool IsZero(double v) { return RJCompare::IsZero(v, RJCompare::kZeroTolerance); }
}  // namespace

// The access is created on first use, then kept and bound anew on each call. Since it is the same
// object every time, a later call also redirects references obtained earlier, and the material
// passed in must outlive every use of the result.
MaterialAccess& MaterialDetailsComponentPresenter::GetAccessFor(Material& material) {
  if (!access) access.reset(CreateAccess());
  access->Attach(material);
  return *access;
}

void MaterialDetailsComponentPresenter::Update(const PresenterUpdateNotice&) {
  FillTexturePopup();
  // Without a current group the row shows this fresh material. It has to live until the end of the
  // method, as the access points into it.
  Material material(20.0);
  if (HasGroup()) material = model->GetMaterial(model->GetCurrentGroup());
  MaterialAccess& access = GetAccessFor(material);
  ShowMaterial(access);
  EnableControls(access, HasGroup());
}

void MaterialDetailsComponentPresenter::OnNameEdited(const TXString& text) {
  const ConstructionGroup group = model->GetCurrentGroup();
  Material material = model->GetMaterial(group);
  // Only the name changes while typing; thickness and texture stay until ApplyTypedName finds the
  // name in the catalogue.
  GetAccessFor(material).SetMaterialName(text);
  // The action is given the group that was edited, because the model's current group may be
  // another one when the field loses focus.
  if (view) view->SetFocusLostAction(new MaterialDetailsComponentPresenterFocusLostAction(this, group));
  model->SetMaterial(group, material);
  if (owner) owner->NotifyModelChanged(PresenterUpdateNotice(kMaterialsChanged, this));
  // The access is bound again because an Update of this row during the notification would leave it
  // on that call's local material, which is gone.
  EnableControls(GetAccessFor(material), HasGroup());
}

// A name the catalogue does not hold stays as typed, with its thickness and
// texture.
void MaterialDetailsComponentPresenter::ApplyTypedName(const ConstructionGroup& group) {
  Material material = model->GetMaterial(group);
  MaterialAccess& access = GetAccessFor(material);
  const TXString name = access.GetMaterialName();
  if (!access.IsInCatalogue(name)) return;
  // If the look-up leaves these as they are, ApplyMaterial keeps the present thickness, while a
  // row with a texture pull-down takes the empty texture name.
  double thickness = 0.0;
  TXString texture;
  access.LookUpInCatalogue(name, thickness, texture);
  ApplyMaterial(material, name, thickness, texture);
  StoreMaterial(material, group);
}

void MaterialDetailsComponentPresenter::OnPickButton() {
  const ConstructionGroup group = model->GetCurrentGroup();
  Material material = model->GetMaterial(group);
  TXString name, texture;
  double thickness = 0.0;
  YCOMPtr<Yardlow::Furniture::IMaterialPicker> picker =
      QueryHostInterface<Yardlow::Furniture::IMaterialPicker>(IID_IMaterialPicker);
  if (!picker) return;
  Yardlow::Furniture::IMaterialPicker* handed = picker.Get();
  handed->AddRef();
  // Nothing is stored unless the picker reports a choice. The picked name is not checked against
  // the catalogue, as its values come with it.
  if (PickMaterial(handed, name, thickness, texture)) {
    ApplyMaterial(material, name, thickness, texture);
    StoreMaterial(material, group);
  }
  picker.Release();
}

void MaterialDetailsComponentPresenter::ApplyMaterial(Material& material, const TXString& name, double thickness,
                                                      const TXString&) {
  MaterialAccess& access = GetAccessFor(material);
  access.SetMaterialName(name);
  double stored = thickness;
  // Zero means no thickness was given: the material's present one is kept, and if that is zero
  // too, the row's default is used. Given 0 with 18 present, 18 stays; given 22, 22 is stored
  // whatever was there.
  if (IsZero(stored)) stored = access.GetThickness();
  if (IsZero(stored)) stored = GetDefaultThickness();
  // Written even when unchanged, which for the edges also resets the second value of each entry to
  // 0. Finishings and the note ignore it.
  access.SetThickness(stored);
}

void MaterialDetailsComponentPresenter::StoreMaterial(Material& material, const ConstructionGroup& group) {
  model->SetMaterial(group, material);
  // The model must hold the new material by now, because this refreshes all rows of the pane from
  // it, this one included.
  if (owner) owner->OnModelChanged(PresenterUpdateNotice(kMaterialsChanged, this));
  Material shown = material;
  // The refresh ran this row's Update and left the access on a material that is gone, so it is
  // bound to a live copy before showing.
  ShowMaterial(GetAccessFor(shown));
  if (owner) owner->NotifyModelChanged(PresenterUpdateNotice(kMaterialsChanged, this));
}

MaterialDetailsWithTexturePopupComponentPresenter::MaterialDetailsWithTexturePopupComponentPresenter(
    MaterialManagerModel& model, const MaterialManagerModel& snapshot)
    : MaterialDetailsComponentPresenter(model), snapshot(&snapshot) {
  SetTexturePopup(std::make_unique<MaterialDetailsTexturePopupPresenter>());
}

void MaterialDetailsWithTexturePopupComponentPresenter::SetTexturePopup(
    std::unique_ptr<MaterialDetailsTexturePopupPresenter> popup) {
  // The pull-down must not be null, as it is used at once to give it this row as its way back.
  texturePopup = std::move(popup);
  texturePopup->SetComponentPresenter(this);
}

// The pull-down asks this while the row shows its material through the row's
// own access (Update, StoreMaterial). Binding that access to the snapshot's
// copy here would leave the caller reading a material that is gone once this
// returns, so the snapshot's copy is read through an access of the row's
// class of its own.
bool MaterialDetailsWithTexturePopupComponentPresenter::IsCurrentTextureMixed() {
  // The snapshot is asked instead of the model, so a slot that was mixed when it was taken still
  // counts as mixed after the user has chosen one texture.
  Material material = snapshot->GetMaterial(model->GetCurrentGroup());
  std::unique_ptr<MaterialAccess> access(CreateAccess());
  access->Attach(material);
  return IsTextureMixed(*access);
}

void MaterialDetailsWithTexturePopupComponentPresenter::FillTexturePopup() {
  SetTexturePopupItems(texturePopup->BuildItems());
}

void MaterialDetailsWithTexturePopupComponentPresenter::ApplyMaterial(Material& material, const TXString& name,
                                                                       double thickness, const TXString& texture) {
  MaterialDetailsComponentPresenter::ApplyMaterial(material, name, thickness, texture);
  MaterialAccess& access = GetAccessFor(material);
  access.SetTextureName(texture);
  // The kind is derived from the new name, so a kind left from the previous texture does not
  // survive the change.
  access.SetTextureKind(MaterialDetailsTexturePopup::GetKindForTextureName(texture));
}

// Changes only the texture's name and kind, not the material's name or thickness. Unlike
// StoreMaterial it does not refresh the pane's rows itself and only notifies.
void MaterialDetailsWithTexturePopupComponentPresenter::SetTexture(const TXString& name, int32_t kind) {
  const ConstructionGroup group = model->GetCurrentGroup();
  Material material = model->GetMaterial(group);
  MaterialAccess& access = GetAccessFor(material);
  access.SetTextureName(name);
  access.SetTextureKind(kind);
  model->SetMaterial(group, material);
  if (owner) owner->NotifyModelChanged(PresenterUpdateNotice(kMaterialsChanged, this));
}

void MaterialDetailsWithTexturePopupComponentPresenter::OnTextureChosen(int32_t index) {
  switch (texturePopup->GetItemAction(index)) {
    case TexturePopupAction::SelectNone:
      SetTexture(texturePopup->GetTextureNameAt(index), int32_t(TextureKind::None));
      break;
    case TexturePopupAction::SelectDefault:
      SetTexture(texturePopup->GetTextureNameAt(index), int32_t(TextureKind::Default));
      break;
    case TexturePopupAction::SelectTexture:
      SetTexture(texturePopup->GetTextureNameAt(index), int32_t(TextureKind::Named));
      break;
    // The choice's own marker name; a merge names a mixed slot "-" (see
    // TextureKind): the kind alone makes the slot read as mixed.
    case TexturePopupAction::KeepMixed: SetTexture(TXString("---"), int32_t(TextureKind::Mixed)); break;
    case TexturePopupAction::ChooseOther: {
      YCOMPtr<Yardlow::Furniture::ITextureChooser> chooser =
          QueryHostInterface<Yardlow::Furniture::ITextureChooser>(IID_ITextureChooser);
      if (!chooser) return;
      TXString name;
      chooser->ChooseTexture(name);
      // An empty name means nothing was chosen, and the material stays as it was.
      if (name.IsEmpty()) return;
      const ConstructionGroup group = model->GetCurrentGroup();
      Material material = model->GetMaterial(group);
      MaterialAccess& access = GetAccessFor(material);
      access.SetTextureName(name);
      access.SetTextureKind(int32_t(TextureKind::Named));
      // The entry picked was a command and not a texture, so this goes through StoreMaterial,
      // whose refresh fills the pull-down again and shows the new material.
      StoreMaterial(material, group);
      break;
    }
    case TexturePopupAction::Separator: break;
  }
}

// The order of the rows is their numbering, the same as in the view's row switches: 0 is the
// board, 6 the edges, 7 the note. The snapshot belongs to the base class, so it exists before the
// rows take a reference to it; the note has no texture and gets none.
MaterialDetailsComponentPresenters::MaterialDetailsComponentPresenters(MaterialManagerModel& model)
    : MaterialDetailsComponentPresentersBase(model) {
  presenters.push_back(std::make_unique<BoardMaterialComponentPresenter>(model, snapshot));
  presenters.push_back(std::make_unique<Covering1MaterialComponentPresenter>(model, snapshot));
  presenters.push_back(std::make_unique<Covering2MaterialComponentPresenter>(model, snapshot));
  presenters.push_back(std::make_unique<Finishing1MaterialComponentPresenter>(model, snapshot));
  presenters.push_back(std::make_unique<Finishing2MaterialComponentPresenter>(model, snapshot));
  presenters.push_back(std::make_unique<Finishing3MaterialComponentPresenter>(model, snapshot));
  presenters.push_back(std::make_unique<EdgeMaterialComponentPresenter>(model, snapshot));
  presenters.push_back(std::make_unique<NoteComponentPresenter>(model));
}

// The rows are destroyed from last to first, while the base class's snapshot they point to still
// exists.
MaterialDetailsComponentPresenters::~MaterialDetailsComponentPresenters() {
  while (!presenters.empty()) presenters.pop_back();
}

void MaterialDetailsComponentPresenters::SetOwner(MaterialDetailsPresenter* owner) {
  for (auto& p : presenters) p->SetOwner(owner);
}
void MaterialDetailsComponentPresenters::SetView(IMaterialDetailsView* view) {
  for (auto& p : presenters) p->SetView(view);
}

void MaterialDetailsComponentPresentersBase::Update(const PresenterUpdateNotice&) {
  // The copy is renewed only when the kind of selection differs. Renewing it on every update would
  // bring the edits in and lose which slots were mixed. It comes before the rows update because
  // their pull-downs read it.
  if (snapshot.GetSelectionKind() != model->GetSelectionKind()) snapshot = *model;
  UpdateAll();
}

void MaterialDetailsComponentPresenters::UpdateAll() {
  // The rows get a plain notice without a sender, so the row that caused the change is updated
  // like the others.
  for (auto& p : presenters) p->Update(PresenterUpdateNotice(kMaterialsChanged));
}

}  // namespace Shelving
