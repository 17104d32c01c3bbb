/*
 * Finds the material slots a search text hits, rewrites their names and drives the row of controls
 * for it. The view hands edits and clicks to the presenter, which keeps both texts in the model,
 * asks MaterialUsageFinder where the search text occurs and enables the controls to suit. A
 * replacement walks the textured slots of every group, lets MaterialSearcherAndReplacer work on
 * each through a MaterialAccess and stores the materials back in the model. The finder uses the
 * same Matches rule for its slots, and the presenter also runs without a view.
 */
#include "SearchAndReplace.h"

#include "HostServices.h"

namespace Shelving {
namespace {
const TXString kMixed("-");
bool IsMixedName(const TXString& name) { return name.EqualNoCase(kMixed); }
}  // namespace

// Ordinary text matches anywhere in the name, and an empty search text matches nothing. For "-"
// the whole name has to be "-", so it hits a mixed slot but not "Oak-Natural".
bool MaterialSearcherAndReplacer::Matches() const {
  const TXString name = fAccess->GetMaterialName();
  if (IsMixedName(fSearchText)) return IsMixedName(name);
  return !fSearchText.IsEmpty() && name.Find(fSearchText, 0, fIgnoreCase) >= 0;
}

// A slot without a name has nothing that a texture could follow; one whose
// name the catalogue does not know keeps what it has (the look-up leaves the
// texture empty, which then matches only a slot without texture).
bool MaterialSearcherAndReplacer::TextureFollowsName() const {
  const TXString name = fAccess->GetMaterialName();
  // A mixed name counts as followed without a look-up, so that putting a real name in place of "-"
  // also brings in the catalogue values of that name.
  if (IsMixedName(name)) return true;
  if (name.IsEmpty()) return false;
  if (!fAccess->IsInCatalogue(name)) return false;
  double thickness = 0.0;
  TXString texture;
  fAccess->LookUpInCatalogue(name, thickness, texture);
  return fAccess->GetTextureName().Equal(texture);
}

// A mixed slot searched for with "-" takes the whole replace text. Any other search text is
// exchanged inside the name, so "Oak" to "Ash" turns "Oak Natural" into "Ash Natural". Searching
// for "-" in "Oak-Natural" takes neither branch, and the hyphen stays.
void MaterialSearcherAndReplacer::ReplaceName() {
  TXString name = fAccess->GetMaterialName();
  if (IsMixedName(name) && IsMixedName(fSearchText))
    name = fReplaceText;
  else if (!IsMixedName(fSearchText) && !fSearchText.IsEmpty())
    name.Replace(fSearchText, fReplaceText, fIgnoreCase);
  fAccess->SetMaterialName(name);
}

// A new name the catalogue does not know keeps the slot's thickness and
// texture: a zero thickness is never taken for an unknown material.
void MaterialSearcherAndReplacer::ApplyCatalogueTexture() {
  const TXString name = fAccess->GetMaterialName();
  if (!fAccess->IsInCatalogue(name)) return;
  double thickness = 0.0;
  TXString texture;
  fAccess->LookUpInCatalogue(name, thickness, texture);
  fAccess->SetThickness(thickness);
  fAccess->SetTextureName(texture);
  // The kind changes only when the catalogue gives a texture; with an empty one the slot keeps the
  // kind it had.
  if (!texture.IsEmpty()) fAccess->SetTextureKind(int32_t(TextureKind::Named));
}

void MaterialSearcherAndReplacer::Replace() {
  // This has to be asked before the name changes, because it compares the slot's texture with the
  // catalogue texture of the old name.
  const bool follows = TextureFollowsName();
  ReplaceName();
  if (follows) ApplyCatalogueTexture();
}

// Folds all hits in all groups into one value. The numbers passed to combine are those of
// MaterialUsageKind, and the cast at the end relies on that.
MaterialUsageKind MaterialUsageFinder::FindUsageKind() const {
  int32_t kind = 0;
  auto combine = [&kind](int32_t k) {
    if (kind == 1) return;
    // The first hit sets the kind, an equal one keeps it and a different one makes it 1 (Mixed),
    // which then sticks: board 2 followed by edge 5 gives 1, and a later 2 changes nothing.
    kind = kind == 0 || kind == k ? k : 1;
  };
  auto matches = [this](MaterialAccess& access) {
    return MaterialSearcherAndReplacer(access, fName, TXString()).Matches();
  };
  // The method is const, so the accessors are attached to the materials of a local copy.
  ConstructionGroupMaterials copy = fMaterials;
  for (auto& [group, material] : copy) {
    BoardMaterialAccess board;
    board.Attach(material);
    if (matches(board)) combine(2);
    Covering1MaterialAccess c1;
    Covering2MaterialAccess c2;
    c1.Attach(material);
    c2.Attach(material);
    // Both coverings count as one kind, as do the three finishings below, so a name used in
    // covering 1 and covering 2 is still a single kind.
    if (matches(c1) || matches(c2)) combine(3);
    Finishing1MaterialAccess f1;
    Finishing2MaterialAccess f2;
    Finishing3MaterialAccess f3;
    f1.Attach(material);
    f2.Attach(material);
    f3.Attach(material);
    if (matches(f1) || matches(f2) || matches(f3)) combine(4);
    EdgeMaterialAccess edge;
    edge.Attach(material);
    if (matches(edge)) combine(5);
  }
  return MaterialUsageKind(kind);
}

// Each call copies the materials and searches all groups again, so a caller that needs several
// answers should keep the result, as UpdateControls does.
MaterialUsageKind MaterialSearchAndReplacePresenter::UsageKind() const {
  return MaterialUsageFinder(fModel->GetMaterials(), fModel->GetSearchText()).FindUsageKind();
}

bool MaterialSearchAndReplacePresenter::HasMatches() const { return UsageKind() != MaterialUsageKind::None; }
bool MaterialSearchAndReplacePresenter::IsSingleKind() const {
  int32_t k = int32_t(UsageKind());
  return k >= 2 && k <= 5;
}

void MaterialSearchAndReplacePresenter::UpdateControls() {
  const int32_t kind = int32_t(UsageKind());
  const bool matches = kind != 0;
  const bool single = kind >= 2 && kind <= 5;
  // A "-" search that hits several kinds of slot cannot be replaced, since one name would land in
  // boards and edges alike. Ordinary text may hit several kinds: "Oak" in a board and an edge
  // enables replacing but not the picker, which needs a single kind to know what to offer.
  const bool enable = matches && !(IsMixedName(fModel->GetSearchText()) && !single);
  if (!fView) return;
  fView->EnableReplaceLabel(enable);
  fView->EnableReplaceField(enable);
  fView->EnableReplaceButton(enable);
  fView->EnablePickerButton(single);
}

void MaterialSearchAndReplacePresenter::OnSearchTextChanged(const TXString& text) {
  // The model must hold the new text first, because UpdateControls reads it from there.
  fModel->SetSearchText(text);
  UpdateControls();
  NotifyModelChanged(PresenterUpdateNotice(kSearchTextChanged, this));
  // The search-changed notice: the list drops its selection.
  NotifyTertiary();
}

// The accessor writes through to the material passed in, so the caller's object is changed; the
// model does not see it until SetMaterial is called. The replacer keeps only a pointer to the
// accessor and must not outlive it.
void MaterialSearchAndReplacePresenter::ReplaceInMaterial(Material& material) const {
  for (MaterialSlot slot : kTexturedSlots) {
    std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
    access->Attach(material);
    MaterialSearcherAndReplacer(*access, fModel->GetSearchText(), fModel->GetReplaceText()).Replace();
  }
}

void MaterialSearchAndReplacePresenter::ReplaceInAllMaterials() {
  // The loop runs over a copy, so that storing a material in the model cannot disturb the
  // iteration.
  ConstructionGroupMaterials copy = fModel->GetMaterials();
  for (auto& [group, material] : copy) {
    ReplaceInMaterial(material);
    fModel->SetMaterial(group, material);
  }
}

void MaterialSearchAndReplacePresenter::ReplaceAll() {
  ReplaceInAllMaterials();
  NotifyModelChanged(PresenterUpdateNotice(kMaterialsChanged, this));
  // The replaced names may no longer contain the search text: after "Oak" has become "Ash"
  // everywhere, a search for "Oak" has no hits and the replace controls go off.
  UpdateControls();
}

// The usage kind of the search text selects the picker dialog. The name stays empty when the host
// offers no picker or the usage is none or mixed. Thickness and texture are dropped here, because
// ApplyCatalogueTexture looks them up again by name.
void MaterialSearchAndReplacePresenter::PickReplacementInto(TXString& name) const {
  name.Clear();
  YCOMPtr<Yardlow::Furniture::IMaterialPicker> picker =
      QueryHostInterface<Yardlow::Furniture::IMaterialPicker>(IID_IMaterialPicker);
  if (!picker) return;
  double thickness = 0.0;
  TXString texture;
  switch (UsageKind()) {
    case MaterialUsageKind::Board: picker->PickBoard(name, thickness, texture); break;
    case MaterialUsageKind::Covering: picker->PickCovering(name, thickness, texture); break;
    case MaterialUsageKind::Finishing: picker->PickFinishing(name, thickness, texture); break;
    case MaterialUsageKind::Edge: picker->PickEdge(name, thickness, texture); break;
    default: break;
  }
}

void MaterialSearchAndReplacePresenter::PickReplacement() {
  TXString name;
  PickReplacementInto(name);
  fModel->SetReplaceText(name);
  if (fView) fView->SetReplaceText(name);
}

}  // namespace Shelving

#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {
namespace {
constexpr int16_t kLabels = 11062;
constexpr int16_t kHelpTexts = 11063;
}  // namespace

// Members are initialised in the order the class declares them, so moving a control's field in the
// header changes the ID it draws from the dialog.
MaterialSearchAndReplaceView::MaterialSearchAndReplaceView(ViewBasedDialog& dialog,
                                                           MaterialSearchAndReplacePresenter* presenter)
    : fOwner(dialog),
      fFrame(dialog),
      fSearchLabel(TControlID(dialog.NextControlID())),
      fSearch(TControlID(dialog.NextControlID())),
      fReplaceLabel(TControlID(dialog.NextControlID())),
      fReplace(TControlID(dialog.NextControlID())),
      fPicker(TControlID(dialog.NextControlID())),
      fReplaceButton(TControlID(dialog.NextControlID())),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool MaterialSearchAndReplaceView::CreateControls(YDFC::YDUI::YDDialog* dialog) {
  fDialog = dialog;
  // The chain stops at the first control that cannot be created, and the ones after it are then
  // not created.
  return fFrame.CreateControl(dialog, LoadListText(kLabels, 24), true) &&
         fSearchLabel.CreateControl(dialog, LoadListText(kLabels, 25), -1) &&
         fSearch.CreateControl(dialog, TXString(), 18, 1) &&
         fReplaceLabel.CreateControl(dialog, LoadListText(kLabels, 26), -1) &&
         fReplace.CreateControl(dialog, TXString(), 18, 1) &&
         fPicker.CreateControl(dialog, TXString("Yardlow/Images/ModeViewBar/Zoom.png"), 1) &&
         fReplaceButton.CreateControl(dialog, LoadListText(kLabels, 27));
}

// Each control is anchored to the one before it, so taking one out means joining its neighbours
// again.
void MaterialSearchAndReplaceView::ArrangeControls() {
  if (!fDialog) return;
  fFrame.AddFirstGroupControl(fSearchLabel);
  fDialog->AddRightControl(fSearchLabel, fSearch, 0, 0);
  fDialog->AddRightControl(fSearch, fReplaceLabel, 0, 0);
  fDialog->AddRightControl(fReplaceLabel, fReplace, 0, 0);
  fDialog->AddRightControl(fReplace, fPicker, -1, 0);
  fDialog->AddRightControl(fPicker, fReplaceButton, 2, 0);
}

void MaterialSearchAndReplaceView::SetHelpTexts() {
  fSearch.SetHelpText(LoadListText(kHelpTexts, 23));
  fReplace.SetHelpText(LoadListText(kHelpTexts, 24));
  fPicker.SetHelpText(LoadListText(kHelpTexts, 25));
  fReplaceButton.SetHelpText(LoadListText(kHelpTexts, 26));
}

// True means the event belongs to one of the two fields or two buttons, even when nothing is done
// with it; false leaves the ID to others.
bool MaterialSearchAndReplaceView::RouteEvent(TControlID id, int32_t eventData) {
  if (id == fSearch.GetControlID() || id == fReplace.GetControlID()) {
    // For the fields only event data 0 passes the text on; other values are consumed without
    // action.
    if (eventData != 0) return true;
    fOwner.FireFocusLostAction(id);
    if (!fPresenter) return true;
    if (id == fSearch.GetControlID())
      fPresenter->OnSearchTextChanged(fSearch.GetEditText());
    else
      fPresenter->OnReplaceTextChanged(fReplace.GetEditText());
    return true;
  }
  if (id != fPicker.GetControlID() && id != fReplaceButton.GetControlID()) return false;
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fPicker.GetControlID())
    fPresenter->PickReplacement();
  else
    fPresenter->ReplaceAll();
  return true;
}

// Does nothing until CreateControls has stored the dialog, whose ID the focus call needs.
void MaterialSearchAndReplaceView::Focus(YDFC::YDUI::YDEditTextCtrl& field) {
  if (!fDialog || !gSDK) return;
  gSDK->FocusEditField(fDialog->GetDialogID(), field.GetControlID());
  field.SelectText();
}

}  // namespace Shelving
