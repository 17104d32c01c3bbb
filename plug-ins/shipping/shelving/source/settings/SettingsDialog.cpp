#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"

#include "FurniturePluginObject.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kHelpLinks = 11028;
constexpr int16_t kHelpTexts = 11040;
// Two rules disagree on the cupboard's and the wardrobe's tables: the
// wiring of the dialog components hands the cupboard's presenter 11059 and
// 11044 and the wardrobe's 11060 and 11045, the second of each pair being
// the save dialog's table, while the custom-defaults presenter's own record
// of its save dialog table gives 11059 for the cupboard and 11060 for the
// wardrobe. The presenter's record is the rule that defines what the table
// is and what the save dialog reads, so it holds for the second; the first
// is the wiring's.
constexpr uint16_t kCupboardFirstTable = 11059;
constexpr uint16_t kCupboardSaveDialogTable = 11059;
constexpr uint16_t kWardrobeFirstTable = 11060;
constexpr uint16_t kWardrobeSaveDialogTable = 11060;
constexpr TControlID kLinkButton = 12605;
// The material pane's place among the panes of every furniture kind (the
// shelf's pane list offers the first three).
constexpr uint64_t kMaterialPane = 5;
constexpr uint64_t kGeneralPane = 0;
constexpr uint64_t kBackDetailsPane = 3;
constexpr uint64_t kPlinthScribeDetailsPane = 4;

void OpenLink(const TXString& url) {
  if (gSDK) gSDK->OpenURL(url);
}

// The left column's three texts and the address its link opens.
TXString AboutText(int16_t index) { return AboutVavediDavadavStringResLoader().LoadString(index); }
}  // namespace

// ---- presenter ----

void FurnitureSettingsDialogPresenter::OpenHelpLink() { OpenLink(LoadListText(kHelpLinks, 2)); }

// ---- swap controller ----

void FurnitureSettingsSwapControllerPresenter::FillPaneNames(TXStringArray& names) {
  for (int16_t i : {42, 25, 26}) names.Append(PaneName(i));
}

void FurnitureSettingsSwapControllerPresenter::UpdateView() {
  if (fView) {
    fView->SetLinkTextClickable(true);
    fView->SetLogoClickable(true);
    TXStringArray names;
    FillPaneNames(names);
    fView->SetPaneNames(names);
    fView->SelectPaneEntry(int32_t(fCurrent));
  }
  if (fSwapView) fSwapView->SelectPane(int32_t(fCurrent));
  NotifyPane(fCurrent);
}

void FurnitureSettingsSwapControllerPresenter::NotifyPane(uint64_t index) {
  if (fBackDetails) {
    fBackDetails->SetActive(index == kBackDetailsPane);
    if (index == kBackDetailsPane) fBackDetails->OnModelChanged(PresenterUpdateNotice());
  }
  if (fPlinthScribeDetails && index == kPlinthScribeDetailsPane)
    fPlinthScribeDetails->OnModelChanged(PresenterUpdateNotice());
  if (fViewDependent && index == kGeneralPane) fViewDependent->OnModelChanged(PresenterUpdateNotice());
  if (index == 1 && fPreview) fPreview->OnModelChanged(PresenterUpdateNotice(3));
}

void FurnitureSettingsSwapControllerPresenter::OnPaneSelected(uint64_t index) {
  TXStringArray names;
  FillPaneNames(names);
  if (index >= names.GetSize()) {
    index = fCurrent;
    if (fView) fView->SelectPaneEntry(int32_t(fCurrent));
  }
  // Leaving the material pane, also for itself again, writes its changed
  // groups into the model before anything else.
  if (fCurrent == kMaterialPane && fMaterialPane) {
    fMaterialPane->RefreshAndApplyMaterials();
    fMaterialPane->NotifyChildrenModelChanged(PresenterUpdateNotice(3));
  }
  // The material pane's own presenters hear that it is shown.
  if (index == kMaterialPane && fMaterialPane)
    NotifyAllModelChanged(fMaterialPane->Dependants(), PresenterUpdateNotice(1));
  if (index != 1) NotifyChildrenModelChanged(PresenterUpdateNotice(1));
  if (fSwapView) fSwapView->SelectPane(int32_t(index));
  NotifyPane(index);
  fCurrent = index;
}

void FurnitureSettingsSwapControllerPresenter::OpenAboutLink() { OpenLink(AboutText(4)); }

FurnitureSettingsSwapControllerView::FurnitureSettingsSwapControllerView(
    ViewBasedDialog& dialog, FurnitureSettingsSwapControllerPresenter* presenter)
    : fOwner(dialog), fList(37), fGroup(36), fText1(131), fText2(132), fLink(133), fLogo(134), fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool FurnitureSettingsSwapControllerView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  if (!fGroup.CreateControl(dialog, TXString(), false) || !fList.CreateControl(dialog, 25, 47, false) ||
      !fText1.CreateControl(dialog, AboutText(1), -1) ||
      !fText2.CreateControl(dialog, AboutText(2), -1) ||
      !fLink.CreateControl(dialog, AboutText(3), -1))
    return false;
  if (gSDK) {
    SetLinkTextStyle(4);
    gSDK->SetStaticTextColor(dialog->GetDialogID(), fLink.GetControlID(), 0, 0, 255);
  }
  return fLogo.CreateFromImage(dialog, TXString("shelving/Images/rjcube.png"));
}

void FurnitureSettingsSwapControllerView::ArrangeControls() {
  if (!fDialog) return;
  fGroup.AddFirstGroupControl(fList);
  fDialog->AddBelowControl(fList, fLogo, 0, 2);
  fDialog->AddRightControl(fLogo, fText1, 0, 0);
  fDialog->AddBelowControl(fText1, fText2, 0, -2);
  fDialog->AddBelowControl(fLogo, fLink, 0, 1);
  const int16_t group = int16_t(fOwner.NextAlignmentGroup());
  for (YDControl* c : std::initializer_list<YDControl*>{&fList, &fText1, &fText2, &fLink}) c->AlignRightEdge(group, 0);
}

void FurnitureSettingsSwapControllerView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fGroup.SetEdgeBinding(l, r, t, b);
  fList.SetEdgeBinding(l, r, t, b);
  for (YDControl* c : std::initializer_list<YDControl*>{&fLogo, &fText1, &fText2, &fLink})
    c->SetEdgeBinding(true, false, false, true);
}

void FurnitureSettingsSwapControllerView::SetHelpTexts() { fList.SetHelpText(LoadListText(kHelpTexts, 4)); }

void FurnitureSettingsSwapControllerView::SetPaneNames(const TXStringArray& names) {
  for (size_t i = 0; i < names.GetSize(); ++i) fList.AddItem(names.GetAt(i), -1);
}

void FurnitureSettingsSwapControllerView::SetLinkTextClickable(bool clickable) {
  if (gSDK && fDialog) gSDK->SetControlClickable(fDialog->GetDialogID(), fLink.GetControlID(), clickable);
}
void FurnitureSettingsSwapControllerView::SetLogoClickable(bool clickable) {
  if (gSDK && fDialog) gSDK->SetControlClickable(fDialog->GetDialogID(), fLogo.GetControlID(), clickable);
}

void FurnitureSettingsSwapControllerView::SetLinkTextStyle(int16_t style) {
  if (gSDK && fDialog) gSDK->SetStaticTextStyle(fDialog->GetDialogID(), fLink.GetControlID(), style);
}

// A typed value is committed before the pane changes or a link opens.
void FurnitureSettingsSwapControllerView::OnPaneListSelection(TControlID control) {
  fOwner.FireFocusLostAction(control);
  if (fPresenter) fPresenter->OnPaneSelected(uint64_t(int64_t(fList.GetSelectedIndex())));
}

void FurnitureSettingsSwapControllerView::OnLinkTextClicked(TControlID control) {
  fOwner.FireFocusLostAction(control);
  if (fPresenter) fPresenter->OpenAboutLink();
}

void FurnitureSettingsSwapControllerView::OnLogoClicked(TControlID control) {
  fOwner.FireFocusLostAction(control);
  if (fPresenter) fPresenter->OpenAboutLink();
}

bool FurnitureSettingsSwapControllerView::RouteEvent(TControlID id, int32_t) {
  if (id == fList.GetControlID())
    OnPaneListSelection(id);
  else if (id == fLink.GetControlID())
    OnLinkTextClicked(id);
  else if (id == fLogo.GetControlID())
    OnLogoClicked(id);
  else
    return false;
  return true;
}

bool FurnitureSettingsSwapView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fSwap.CreateControl(dialog);
}

void FurnitureSettingsSwapView::AddPane(YDControl* group) {
  if (fDialog && group) JD_Routine967(gHostCallBack, fDialog->GetDialogID(), fSwap.GetControlID(), group->GetControlID());
}

// ---- general pane ----

bool FurnitureSettingsGeneralSwapPaneView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // A framed pane, as the construction pane beside it.
  if (!fPane.CreateControl(dialog, 1) || !fLeftGroup.CreateControl(dialog, TXString(), false) ||
      !fRightGroup.CreateControl(dialog, TXString(), false))
    return false;
  if (fCustomDefaults && !fCustomDefaults->CreateControls(dialog)) return false;
  if (fDimensions && !fDimensions->CreateControls(dialog)) return false;
  if (fDesign && !fDesign->CreateControls(dialog)) return false;
  if (fViewDependent && !fViewDependent->CreateControls(dialog)) return false;
  return !fPreview || fPreview->CreateControls(dialog);
}

void FurnitureSettingsGeneralSwapPaneView::ArrangeControls() {
  if (fCustomDefaults) fCustomDefaults->ArrangeControls();
  if (fPreview) fPreview->ArrangeControls();
  if (fDimensions) fDimensions->ArrangeControls();
  if (fDesign) fDesign->ArrangeControls();
  fPane.AddFirstGroupControl(fLeftGroup);
  if (fCustomDefaults) fCustomDefaults->AddToGroupAsFirst(fLeftGroup);
  if (fDimensions) {
    if (fCustomDefaults)
      fCustomDefaults->AddViewBelow(*fDimensions, 0, 0);
    else
      fDimensions->AddToGroupAsFirst(fLeftGroup);
  }
  PlaceCorpusDesignView();
  if (fPreview) fPreview->AddToGroupAsFirst(fRightGroup);
  if (fDialog) fDialog->AddRightControl(fLeftGroup, fRightGroup, 4, 0);
}

void FurnitureSettingsGeneralSwapPaneView::PlaceCorpusDesignView() {
  if (fDimensions && fDesign) fDimensions->AddViewBelow(*fDesign, 0, 0);
}

void FurnitureSettingsGeneralSwapPaneView::AlignRightEdges(uint16_t group, int16_t mode) {
  if (fPreview) fPreview->AlignRightEdges(group, mode);
  fPane.AlignRightEdge(int16_t(group), mode);
}

void FurnitureSettingsGeneralSwapPaneView::AlignBottomEdges(uint16_t group, int16_t mode) {
  if (fDimensions) fDimensions->AlignBottomEdges(group, mode);
  if (fPreview) fPreview->AlignBottomEdges(group, mode);
  fLeftGroup.AlignBottomEdge(int16_t(group), mode);
  fPane.AlignBottomEdge(int16_t(group), mode);
}

void FurnitureSettingsGeneralSwapPaneView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fPane.SetEdgeBinding(l, r, t, b);
  fRightGroup.SetEdgeBinding(l, r, t, b);
  if (fPreview) fPreview->SetEdgeBindings(l, r, t, b);
  fLeftGroup.SetEdgeBinding(l, false, t, b);
}

void FurnitureSettingsGeneralSwapPaneView::AlignLeftColumn() {
  if (!fDialog) return;
  auto* dialog = dynamic_cast<ViewBasedDialog*>(fDialog);
  if (!dialog) return;
  const uint16_t right = dialog->NextAlignmentGroup();
  if (fCustomDefaults) fCustomDefaults->AlignRightEdges(right, 0);
  if (fDimensions) fDimensions->AlignRightEdges(right, 0);
  if (fDesign) fDesign->AlignRightEdges(right, 0);
  if (fViewDependent) fViewDependent->AlignRightEdges(right, 0);
  // The preview lines its own controls up in a group of its own.
  if (fPreview) fPreview->AlignOwnControls();
  const uint16_t columns = dialog->NextAlignmentGroup();
  if (fDimensions) fDimensions->AlignExtraEdges(columns, 1);
  if (fDesign) fDesign->AlignExtraEdges(columns, 1);
  if (fCustomDefaults) fCustomDefaults->AlignExtraEdges(columns, 1);
  if (fViewDependent) fViewDependent->AlignExtraEdges(columns, 1);
}

void FurnitureSettingsGeneralSwapPaneView::SetHelpTexts() {
  if (fCustomDefaults) fCustomDefaults->SetHelpTexts();
  if (fPreview) fPreview->SetHelpTexts();
  if (fDimensions) fDimensions->SetHelpTexts();
  if (fDesign) fDesign->SetHelpTexts();
  if (fViewDependent) fViewDependent->SetHelpTexts();
}

// ---- dialog ----

FurnitureSettingsDialog::FurnitureSettingsDialog(FurnitureSettingsDialogPresenter* presenter, const TXString& name)
    : fPresenter(presenter) {
  SetNextControlID(135);
  // The lower-case category the module's other dialogs (front gap, unique
  // name) keep their places under as well.
  SetSavedSettingsTag(TXString("brantwick"), name);
}

FurnitureSettingsDialog::~FurnitureSettingsDialog() = default;

void FurnitureSettingsDialog::ArrangeSectionView() {
  if (!fSectionView) return;
  fSectionView->ArrangeControls();
  fSectionView->AddToGroupAsFirst(fSettingsBox);
}
void FurnitureSettingsDialog::ArrangePartView() { ArrangeBelow(fPartView, fSectionView, -1); }
void FurnitureSettingsDialog::ArrangeFrontView() { ArrangeBelow(fFrontView, fPartView, 0); }

void FurnitureSettingsDialog::ArrangeBelow(DialogView* view, DialogView* above, int16_t spacing) {
  if (!view) return;
  view->ArrangeControls();
  if (above) above->AddViewBelow(*view, 0, spacing);
}

bool FurnitureSettingsDialog::CreateScribeControls(YDDialog* dialog) {
  return !fScribeView || fScribeView->CreateControls(dialog);
}
bool FurnitureSettingsDialog::CreatePlinthControls(YDDialog* dialog) {
  return !fPlinthView || fPlinthView->CreateControls(dialog);
}
void FurnitureSettingsDialog::AlignScribeRightEdges(uint16_t group, int16_t mode) {
  if (fScribeView) fScribeView->AlignRightEdges(group, mode);
}
void FurnitureSettingsDialog::AlignScribeColumnEdges(uint16_t group, int16_t mode) {
  if (fScribeView) fScribeView->AlignExtraEdges(group, mode);
}
void FurnitureSettingsDialog::AlignPlinthRightEdges(uint16_t group, int16_t mode) {
  if (fPlinthView) fPlinthView->AlignRightEdges(group, mode);
}
void FurnitureSettingsDialog::AlignPlinthColumnEdges(uint16_t group, int16_t mode) {
  if (fPlinthView) fPlinthView->AlignExtraEdges(group, mode);
}
void FurnitureSettingsDialog::SetScribeHelpTexts() {
  if (fScribeView) fScribeView->SetHelpTexts();
}
void FurnitureSettingsDialog::SetPlinthHelpTexts() {
  if (fPlinthView) fPlinthView->SetHelpTexts();
}
void FurnitureSettingsDialog::ArrangeScribeView() { ArrangeBelow(fScribeView, fFrontView, 0); }
void FurnitureSettingsDialog::ArrangePlinthView() { ArrangeBelow(fPlinthView, fScribeView, 0); }
bool FurnitureSettingsDialog::CreateLinkButton(YDDialog* dialog) {
  return fLinkButton.CreateControl(dialog, DialogText(41));
}

bool FurnitureSettingsDialog::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  if (!CreateLayout(DialogText(1), DialogText(2), DialogText(3), true, true, true))
    return false;
  for (DialogView* v : std::initializer_list<DialogView*>{fSwapControllerView, fSwapView, fGeneralSwapPaneView})
    if (v && !v->CreateControls(dialog)) return false;
  if (!fConstructionPane.CreateControl(dialog, 1) || !fSettingsBox.CreateControl(dialog, TXString(), false) ||
      !fPreviewBox.CreateControl(dialog, TXString(), false))
    return false;
  // The kind's own view, the section, front and part views and the
  // preview; a kind whose column goes without the part view still makes its
  // controls, they are only not placed.
  if (fShelfBackView && !fShelfBackView->CreateControls(dialog)) return false;
  for (DialogView* v : std::initializer_list<DialogView*>{fSectionView, fFrontView, fPartView, fPreviewView})
    if (v && !v->CreateControls(dialog)) return false;
  if (!CreateScribeControls(dialog) || !CreatePlinthControls(dialog)) return false;
  for (DialogView* v : std::initializer_list<DialogView*>{fBackDetailsView, fPlinthScribeDetailsView,
                                                          fViewDependentDimensionsSwapPaneView,
                                                          fMaterialManagerSwapPaneView, fAttributesView})
    if (v && !v->CreateControls(dialog)) return false;
  return true;
}

void FurnitureSettingsDialog::ArrangeControls() {
  if (fSwapControllerView) {
    fSwapControllerView->AddToDialogAsFirst(*this);
    fSwapControllerView->ArrangeControls();
  }
  if (fSwapView) {
    if (fSwapControllerView) fSwapControllerView->AddViewToRight(*fSwapView, -1, -4);
    fSwapView->ArrangeControls();
  }
  if (fGeneralSwapPaneView) {
    fGeneralSwapPaneView->ArrangeControls();
    if (fSwapView) fGeneralSwapPaneView->AddPaneTo(*fSwapView);
  }
  fConstructionPane.AddFirstGroupControl(fSettingsBox);
  AddRightControl(fSettingsBox, fPreviewBox, 4, 0);
  // The settings column, top to bottom: section, part, front, scribe,
  // plinth, then the kind's own pane (the shelf back).
  ArrangeSectionView();
  ArrangePartView();
  ArrangeFrontView();
  ArrangeScribeView();
  ArrangePlinthView();
  PlaceKindViewBelowPlinth();
  if (fPreviewView) {
    fPreviewView->ArrangeControls();
    fPreviewView->AddToGroupAsFirst(fPreviewBox);
  }
  if (fSwapView) fSwapView->AddPane(&fConstructionPane);
  for (DialogView* v : std::initializer_list<DialogView*>{fAttributesView, fMaterialManagerSwapPaneView,
                                                          fBackDetailsView, fPlinthScribeDetailsView,
                                                          fViewDependentDimensionsSwapPaneView})
    if (v) v->ArrangeControls();
  if (!fSwapView) return;
  // Panes 2 to 5. Panes 3 and 4 (back details, plinth and scribe details)
  // hold nothing for the shelf; they keep the material pane at its place, 5.
  if (fAttributesView) fSwapView->AddPane(fAttributesView->GetPaneControl());
  if (fBackDetailsView) fSwapView->AddPane(fBackDetailsView->GetPaneControl());
  if (fPlinthScribeDetailsView) fSwapView->AddPane(fPlinthScribeDetailsView->GetPaneControl());
  if (fMaterialManagerSwapPaneView) fSwapView->AddPane(fMaterialManagerSwapPaneView->GetPaneControl());
}

// The shelf back pane goes last in the column, below the plinth pane.
void ShelfSettingsDialog::PlaceKindViewBelowPlinth() { ArrangeBelow(KindView(), PlinthView(), 0); }

// The cupboard's column skips the part and the scribe view.
void CupboardSettingsDialog::ArrangeFrontView() { ArrangeBelow(FrontView(), SectionView(), 0); }
void CupboardSettingsDialog::ArrangePlinthView() { ArrangeBelow(PlinthView(), FrontView(), 0); }

// The kinds whose plinth view closes the settings column: its bottom edge
// in a group with the settings box's, its edges bound like the box's (left,
// top and bottom; the column keeps its width).
#define PLINTH_CLOSES_COLUMN(Kind)                                              \
  void Kind::AlignPaneEdges() {                                                 \
    FurnitureSettingsDialog::AlignPaneEdges();                                  \
    const uint16_t foot = NextAlignmentGroup();                                 \
    AlignPlinthBottomEdges(foot, 0);                                            \
    SettingsBox().AlignBottomEdge(int16_t(foot), 0);                            \
  }                                                                             \
  void Kind::SetPaneEdgeBindings() {                                            \
    FurnitureSettingsDialog::SetPaneEdgeBindings();                             \
    SetPlinthEdgeBindings(true, false, true, true);                             \
  }                                                                             \
  void Kind::AlignPlinthBottomEdges(uint16_t group, int16_t mode) {             \
    if (PlinthView()) PlinthView()->AlignBottomEdges(group, mode);              \
  }                                                                             \
  void Kind::SetPlinthEdgeBindings(bool l, bool r, bool t, bool b) {            \
    if (PlinthView()) PlinthView()->SetEdgeBindings(l, r, t, b);                \
  }
PLINTH_CLOSES_COLUMN(CupboardSettingsDialog)
PLINTH_CLOSES_COLUMN(WardrobeSettingsDialog)
#undef PLINTH_CLOSES_COLUMN

void FurnitureSettingsDialog::AlignPaneEdges() {
  // 1: the panes that line up controls of their own.
  if (fGeneralSwapPaneView) fGeneralSwapPaneView->AlignLeftColumn();
  if (fAttributesView) fAttributesView->AlignOwnControls();
  for (DialogView* pane : std::initializer_list<DialogView*>{fBackDetailsView, fPlinthScribeDetailsView,
                                                             fViewDependentDimensionsSwapPaneView,
                                                             fMaterialManagerSwapPaneView})
    if (pane) pane->AlignOwnControls();
  // 2, 3: the settings column's right edges, then its value column.
  const std::initializer_list<DialogView*> upper{fShelfBackView, fSectionView, fFrontView, fPartView};
  const uint16_t right = NextAlignmentGroup();
  for (DialogView* v : upper)
    if (v) v->AlignRightEdges(right, 0);
  AlignScribeRightEdges(right, 0);
  AlignPlinthRightEdges(right, 0);
  const uint16_t column = NextAlignmentGroup();
  for (DialogView* v : upper)
    if (v) v->AlignExtraEdges(column, 1);
  AlignScribeColumnEdges(column, 1);
  AlignPlinthColumnEdges(column, 1);
  // 4: the bottom edges.
  const uint16_t bottom = NextAlignmentGroup();
  if (fSwapControllerView) fSwapControllerView->AlignBottomEdges(bottom, 0);
  if (fGeneralSwapPaneView) fGeneralSwapPaneView->AlignBottomEdges(bottom, 0);
  fConstructionPane.AlignBottomEdge(int16_t(bottom), 0);
  fSettingsBox.AlignBottomEdge(int16_t(bottom), 0);
  fPreviewBox.AlignBottomEdge(int16_t(bottom), 0);
  for (DialogView* pane : std::initializer_list<DialogView*>{fPreviewView, fAttributesView,
                                                             fMaterialManagerSwapPaneView, fBackDetailsView,
                                                             fPlinthScribeDetailsView,
                                                             fViewDependentDimensionsSwapPaneView})
    if (pane) pane->AlignBottomEdges(bottom, 0);
  // 5: the right edges of the panes right of the settings column.
  const uint16_t rightD = NextAlignmentGroup();
  if (fAttributesView) fAttributesView->AlignRightEdges(rightD, 0);
  if (fGeneralSwapPaneView) fGeneralSwapPaneView->AlignRightEdges(rightD, 0);
  fConstructionPane.AlignRightEdge(int16_t(rightD), 0);
  if (fPreviewView) fPreviewView->AlignRightEdges(rightD, 0);
  fPreviewBox.AlignRightEdge(int16_t(rightD), 0);
  for (DialogView* pane : std::initializer_list<DialogView*>{fBackDetailsView, fPlinthScribeDetailsView,
                                                             fViewDependentDimensionsSwapPaneView,
                                                             fMaterialManagerSwapPaneView})
    if (pane) pane->AlignRightEdges(rightD, 0);
}

void FurnitureSettingsDialog::SetPaneEdgeBindings() {
  if (fSwapView) fSwapView->SetEdgeBindings(true, true, true, true);
  if (fGeneralSwapPaneView) fGeneralSwapPaneView->SetEdgeBindings(true, true, true, true);
  fConstructionPane.SetEdgeBinding(true, true, true, true);
  fPreviewBox.SetEdgeBinding(true, true, true, true);
  if (fPreviewView) fPreviewView->SetEdgeBindings(true, true, true, true);
  if (fSwapControllerView) fSwapControllerView->SetEdgeBindings(true, false, true, true);
  fSettingsBox.SetEdgeBinding(true, false, true, true);
  if (fMaterialManagerSwapPaneView) fMaterialManagerSwapPaneView->SetEdgeBindings(true, true, true, true);
  if (fAttributesView) fAttributesView->SetEdgeBindings(true, true, true, true);
  for (DialogView* pane : {fBackDetailsView, fPlinthScribeDetailsView, fViewDependentDimensionsSwapPaneView})
    if (pane) pane->SetEdgeBindings(true, true, true, true);
}

void FurnitureSettingsDialog::SetHelpTexts() {
  SetDefaultButtonHelpText(LoadListText(kHelpTexts, 1));
  SetCancelButtonHelpText(LoadListText(kHelpTexts, 2));
  for (DialogView* v : std::initializer_list<DialogView*>{fSwapControllerView, fGeneralSwapPaneView, fShelfBackView, fSectionView,
                                                          fFrontView, fPartView, fPreviewView,
                                                          fMaterialManagerSwapPaneView, fAttributesView})
    if (v) v->SetHelpTexts();
  SetScribeHelpTexts();
  SetPlinthHelpTexts();
  for (DialogView* v : std::initializer_list<DialogView*>{fBackDetailsView, fPlinthScribeDetailsView,
                                                          fViewDependentDimensionsSwapPaneView})
    if (v) v->SetHelpTexts();
}

bool FurnitureSettingsDialog::CreateDialogLayout() {
  const bool ok = CreateControls(this);
  if (!ok) return false;
  ArrangeControls();
  AlignPaneEdges();
  SetPaneEdgeBindings();
  SetHelpTexts();
  return true;
}

void FurnitureSettingsDialog::OnSetDownEvent() {
  ViewBasedDialog::FireFocusLostAction(0);
  if (fPresenter) fPresenter->Finish();
  ViewBasedDialog::OnSetDownEvent();
}

void FurnitureSettingsDialog::OnInitializeContent() {
  ViewBasedDialog::OnInitializeContent();
  if (fPresenter) fPresenter->UpdateView();
  if (fSectionView) fSectionView->FocusFirstField();
}

void FurnitureSettingsDialog::OnDDXInitialize() {
  if (!fPreviewView) return;
  FurnitureSettingsPreviewCustomControl& surface = fPreviewView->GetDrawingSurface();
  YDControl* registered = FindControl(surface.GetControlID());
  if (registered && registered != &surface) return;
  surface.SetParentDialog(this);
  surface.OnControlAttached();
  if (!registered) RegisterControl(&surface, false);
}

void FurnitureSettingsDialog::OnDefaultButtonEvent() {
  if (fPresenter) fPresenter->CommitSections();
  ViewBasedDialog::OnDefaultButtonEvent();
}

void FurnitureSettingsDialog::OnLinkButtonEvent(TControlID controlID, YDDialogEventArgs&) {
  ViewBasedDialog::FireFocusLostAction(controlID);
  if (fPresenter) fPresenter->OpenHelpLink();
}

void FurnitureSettingsDialog::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  TEventDispatchMap<FurnitureSettingsDialog>* map = nullptr;
  if (MakeEventDispatchMap<FurnitureSettingsDialog>(fEventMap, map))
    AddDispatchEvent<FurnitureSettingsDialog>(*map, kLinkButton, &FurnitureSettingsDialog::OnLinkButtonEvent);
  if (auto it = map->find(controlID); it != map->end()) {
    if (it->second.eventHandler) (this->*(it->second.eventHandler))(controlID, eventArgs);
    return;
  }
  RouteControlEvent(controlID, eventArgs);
}

void FurnitureSettingsDialog::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  TEventDispatchMap<FurnitureSettingsDialog>* map = nullptr;
  if (MakeEventDispatchMap<FurnitureSettingsDialog>(fEventMap, map))
    AddDispatchEvent<FurnitureSettingsDialog>(*map, kLinkButton, &FurnitureSettingsDialog::OnLinkButtonEvent);
  if (auto it = map->find(controlID); it != map->end() && it->second.listBrowserHandler)
    (this->*(it->second.listBrowserHandler))(controlID, eventArgs);
}

void FurnitureSettingsDialog::RouteControlEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  const int32_t eventData = eventArgs.GetEventData();
  const bool negativeItemCode = eventArgs.IsNegativeCode();
  // The four symbol previews: the general pane's, the attributes pane's, the
  // back page's and the plinth and scribe details'.
  auto* backPage = dynamic_cast<BackDetailsSwapPaneView*>(fBackDetailsView);
  auto* detailsPane = dynamic_cast<PlinthScribeDetailsSwapPaneView*>(fPlinthScribeDetailsView);
  for (DialogView* view : std::initializer_list<DialogView*>{
           fGeneralSwapPaneView ? fGeneralSwapPaneView->GetSymbolPreview() : nullptr,
           fAttributesView ? fAttributesView->GetSymbolPreviewView() : nullptr, backPage ? backPage->Child(4) : nullptr,
           detailsPane ? detailsPane->GetSymbolPreviewView() : nullptr})
    if (auto* preview = dynamic_cast<SymbolPreviewView*>(view); preview && preview->RouteEvent(controlID, eventData))
      return;
  if (fShelfBackView && fShelfBackView->RouteEvent(controlID, eventData)) return;
  // The general dimensions' details check box comes first, its other
  // controls after the attributes pane.
  if (fGeneralDimensionView && fGeneralDimensionView->RouteDetailsEvent(controlID, eventData)) return;
  if (fSwapControllerView && fSwapControllerView->RouteEvent(controlID, eventData)) return;
  // The group list reads the sign of the host's item code.
  if (fAttributesView && fAttributesView->RouteEvent(controlID, eventData, negativeItemCode)) return;
  if (fGeneralDimensionView && fGeneralDimensionView->RouteEvent(controlID, eventData)) return;
  if (fCustomDefaultsView && fCustomDefaultsView->RouteEvent(controlID, eventData)) return;
  if (fMaterialManagerSwapPaneView &&
      (fMaterialManagerSwapPaneView->RouteListEvent(controlID, negativeItemCode) ||
       fMaterialManagerSwapPaneView->RouteEvent(controlID, eventData)))
    return;
  if (auto* routed = dynamic_cast<IRoutedView*>(fBackDetailsView); routed && routed->RouteEvent(controlID, eventData))
    return;
  // The general pane's corpus design and view-dependent dimensions.
  if (fGeneralSwapPaneView) {
    if (CorpusDesignView* v = fGeneralSwapPaneView->GetCorpusDesignView(); v && v->RouteEvent(controlID, eventData))
      return;
    if (ViewDependentDimensionsView* v = fGeneralSwapPaneView->GetViewDependentDimensionsView();
        v && v->HandleEvent(controlID, eventData))
      return;
  }
  if (fScribeView && fScribeView->RouteEvent(controlID, eventData)) return;
  if (fPlinthView && fPlinthView->RouteEvent(controlID, eventData)) return;
  if (auto* routed = dynamic_cast<IRoutedView*>(fPlinthScribeDetailsView);
      routed && routed->RouteEvent(controlID, eventData))
    return;
  if (fSectionView && fSectionView->RouteEvent(controlID, eventData)) return;
  if (fPartView && fPartView->RouteEvent(controlID, eventData)) return;
  if (fFrontView) fFrontView->RouteEvent(controlID, eventData);
}

// ---- one run ----

// ---- the shelf family's choices ----

std::unique_ptr<ISymbolDefinition> FurnitureSettingsDialogComponents::CreateSymbolDefinition(FurnitureModel& model) {
  return std::make_unique<ShelfSymbolDefinition>(model);
}

std::unique_ptr<FurnitureSettingsSwapControllerPresenter>
FurnitureSettingsDialogComponents::CreateSwapControllerPresenter() {
  return std::make_unique<FurnitureSettingsSwapControllerPresenter>();
}

std::unique_ptr<FurnitureSettingsFrontPresenter> FurnitureSettingsDialogComponents::CreateFrontPresenter(
    FurnitureModel& model, IResourceList& handles, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList) {
  return std::make_unique<FurnitureSettingsFrontPresenter>(model, handles, groups, materialList);
}

std::unique_ptr<FurnitureSettingsScribePresenter> FurnitureSettingsDialogComponents::CreateScribePresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups, MaterialListPresenter* materialList) {
  return std::make_unique<FurnitureSettingsScribePresenter>(model, groups, materialList);
}

std::unique_ptr<FurnitureSettingsScribeView> FurnitureSettingsDialogComponents::CreateScribeView(
    ViewBasedDialog& dialog, FurnitureSettingsScribePresenter* presenter) {
  return std::make_unique<FurnitureSettingsScribeView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsSectionPresenter> FurnitureSettingsDialogComponents::CreateSectionPresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups, MaterialListPresenter* materialList) {
  return std::make_unique<FurnitureSettingsSectionPresenter>(model, groups, materialList);
}

std::unique_ptr<FurnitureSettingsPlinthPresenter> FurnitureSettingsDialogComponents::CreatePlinthPresenter(
    FurnitureModel& model, IResourceList& legs, AttributesConstructionGroupPresenter* groups,
    MaterialListPresenter* materialList) {
  return std::make_unique<FurnitureSettingsPlinthPresenter>(model, legs, groups, materialList);
}

std::unique_ptr<CustomDefaultsPresenter> FurnitureSettingsDialogComponents::CreateCustomDefaultsPresenter(
    DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
    ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
    bool defaults) {
  return std::make_unique<ShelfCustomDefaultsPresenter>(
      *lists.customDocument, *lists.customLibrary, *lists.customBrowse, model, classes, updater, symbols,
      std::make_unique<ShelfCustomDefaultsPaths>(), groups, UpdaterDialogTable(), SaveDialogTable(), dimensions,
      ListPresenter(), defaults);
}

std::unique_ptr<YDFurniturePluginObjectUpdater> FurnitureSettingsDialogComponents::CreatePluginObjectUpdater() {
  return std::make_unique<YDShelfPluginObjectUpdater>();
}

std::unique_ptr<ShelfAttributesPresenter> FurnitureSettingsDialogComponents::CreateAttributesPresenter(
    AttributesModel* model, IResourceList& textures) {
  return std::make_unique<ShelfAttributesPresenter>(model, textures, 2);
}

std::unique_ptr<FurnitureSettingsPartPresenter> FurnitureSettingsDialogComponents::CreatePartPresenter(
    FurnitureModel& model) {
  return std::make_unique<FurnitureSettingsPartPresenter>(model, GroupPresenter(), fListPresenter.get());
}

std::unique_ptr<GeneralDimensionView> FurnitureSettingsDialogComponents::CreateGeneralDimensionView(
    ViewBasedDialog& dialog, GeneralDimensionPresenter* presenter) {
  return std::make_unique<ShelfGeneralDimensionView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsFrontView> FurnitureSettingsDialogComponents::CreateFrontView(
    ViewBasedDialog& dialog, FurnitureSettingsFrontPresenter* presenter) {
  return std::make_unique<ShelfSettingsFrontView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsPartView> FurnitureSettingsDialogComponents::CreatePartView(
    FurnitureSettingsPartPresenter* presenter, ViewBasedDialog& dialog) {
  return std::make_unique<ShelfSettingsPartView>(presenter, dialog);
}

std::unique_ptr<SymbolPreviewView> FurnitureSettingsDialogComponents::CreateBackSymbolPreviewView(
    ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter, const TControlID ids[8]) {
  return std::make_unique<NoneSymbolPreviewView>(dialog, presenter, ids, kSymbolPreviewSize);
}

std::unique_ptr<BackDetailsSwapPaneView> FurnitureSettingsDialogComponents::CreateBackDetailsSwapPaneView(
    BackDetailsSwapPanePresenter* presenter) {
  return std::make_unique<ShelfBackDetailsSwapPaneView>(presenter);
}

std::unique_ptr<DialogView> FurnitureSettingsDialogComponents::CreateBackKindView(ViewBasedDialog& dialog,
                                                                                  BackKindPresenter* presenter) {
  return std::make_unique<BackKindView>(dialog, presenter);
}

std::unique_ptr<DialogView> FurnitureSettingsDialogComponents::CreateBackDetailsView(ViewBasedDialog& dialog,
                                                                                     BackDetailsPresenter* presenter) {
  return std::make_unique<ShelfBackDetailsView>(dialog, presenter);
}

std::unique_ptr<DialogView> FurnitureSettingsDialogComponents::CreateDadoRabbetTopBottomView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetTopBottomPresenter* presenter) {
  return std::make_unique<ShelfBackDetailsDadoRabbetTopBottomView>(dialog, presenter);
}

std::unique_ptr<DialogView> FurnitureSettingsDialogComponents::CreateDadoRabbetLeftRightView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetLeftRightPresenter* presenter) {
  return std::make_unique<ShelfBackDetailsDadoRabbetLeftRightView>(dialog, presenter);
}

std::unique_ptr<PlinthScribeDetailsSwapPaneView> FurnitureSettingsDialogComponents::CreatePlinthScribeDetailsSwapPaneView(
    PlinthScribeDetailsSwapPanePresenter* presenter) {
  return std::make_unique<ShelfPlinthScribeDetailsSwapPaneView>(presenter);
}

std::unique_ptr<FurnitureSettingsPlinthView> FurnitureSettingsDialogComponents::CreateDetailsPlinthView(
    ViewBasedDialog& dialog, FurnitureSettingsPlinthPresenter* presenter) {
  return std::make_unique<ShelfSettingsPlinthView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsScribeView> FurnitureSettingsDialogComponents::CreateDetailsScribeView(
    ViewBasedDialog& dialog, FurnitureSettingsScribePresenter* presenter) {
  return std::make_unique<ShelfSettingsScribeView>(dialog, presenter);
}

std::unique_ptr<SymbolPreviewView> FurnitureSettingsDialogComponents::CreateDetailsSymbolPreviewView(
    ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter, const TControlID ids[8]) {
  return std::make_unique<NoneSymbolPreviewView>(dialog, presenter, ids, kSymbolPreviewSize);
}

std::unique_ptr<ViewDependentDimensionsSwapPaneView>
FurnitureSettingsDialogComponents::CreateViewDependentDimensionsSwapPaneView(
    ViewDependentDimensionsSwapPanePresenter* presenter) {
  return std::make_unique<ShelfViewDependentDimensionsSwapPaneView>(presenter);
}

std::unique_ptr<FurnitureSettingsGeneralSwapPaneView> FurnitureSettingsDialogComponents::CreateGeneralSwapPaneView(
    FurnitureSettingsGeneralSwapPanePresenter* presenter) {
  return std::make_unique<FurnitureSettingsGeneralSwapPaneView>(presenter);
}

std::unique_ptr<CorpusDesignView> FurnitureSettingsDialogComponents::CreateCorpusDesignView(
    CorpusDesignPresenter* presenter, ViewBasedDialog& dialog) {
  return std::make_unique<CorpusDesignView>(presenter, dialog);
}

// The shelf family's view, not the full one, even for the cabinet: the one
// view is handed both to the general pane and to its own swap pane, and each
// creates its controls; the full view's controls made twice fail the
// dialog's layout, so the cabinet's dialog would never show. The shelf
// family's view makes no controls.
std::unique_ptr<ViewDependentDimensionsView> FurnitureSettingsDialogComponents::CreateViewDependentDimensionsView(
    ViewBasedDialog& dialog, ViewDependentDimensionsPresenter* presenter) {
  return std::make_unique<ShelfViewDependentDimensionsView>(dialog, presenter);
}

// The shelf family's classes for the general pane, the back kind, the
// corpus design and the view-dependent dimensions: the shelf's, the
// cupboard's and the wardrobe's.
#define SHELF_FAMILY_CREATORS(Kind)                                                                                  \
  std::unique_ptr<FurnitureSettingsGeneralSwapPaneView> Kind::CreateGeneralSwapPaneView(                             \
      FurnitureSettingsGeneralSwapPanePresenter* presenter) {                                                        \
    return std::make_unique<ShelfSettingsGeneralSwapPaneView>(presenter);                                            \
  }                                                                                                                  \
  std::unique_ptr<DialogView> Kind::CreateBackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter) {      \
    return std::make_unique<ShelfBackKindView>(dialog, presenter);                                                   \
  }                                                                                                                  \
  std::unique_ptr<CorpusDesignView> Kind::CreateCorpusDesignView(CorpusDesignPresenter* presenter,                   \
                                                                 ViewBasedDialog& dialog) {                          \
    return std::make_unique<ShelfCorpusDesignView>(presenter, dialog);                                               \
  }                                                                                                                  \
  std::unique_ptr<ViewDependentDimensionsView> Kind::CreateViewDependentDimensionsView(                              \
      ViewBasedDialog& dialog, ViewDependentDimensionsPresenter* presenter) {                                        \
    return std::make_unique<ShelfViewDependentDimensionsView>(dialog, presenter);                                    \
  }
SHELF_FAMILY_CREATORS(ShelfSettingsDialogComponents)
SHELF_FAMILY_CREATORS(CupboardSettingsDialogComponents)
SHELF_FAMILY_CREATORS(WardrobeSettingsDialogComponents)
#undef SHELF_FAMILY_CREATORS

ShelfSettingsDialogComponents::~ShelfSettingsDialogComponents() = default;

std::unique_ptr<FurnitureSettingsDialog> ShelfSettingsDialogComponents::CreateDialog(
    FurnitureSettingsDialogPresenter* presenter) {
  return std::make_unique<ShelfSettingsDialog>(presenter);
}

std::unique_ptr<FurnitureSettingsShelfBackView> ShelfSettingsDialogComponents::CreateKindView(
    ViewBasedDialog& dialog, FurnitureSettingsShelfBackPresenter* presenter) {
  return std::make_unique<ShelfSettingsShelfBackView>(dialog, presenter);
}

CupboardSettingsDialogComponents::CupboardSettingsDialogComponents() = default;
CupboardSettingsDialogComponents::~CupboardSettingsDialogComponents() = default;

WardrobeSettingsDialogComponents::WardrobeSettingsDialogComponents() = default;
WardrobeSettingsDialogComponents::~WardrobeSettingsDialogComponents() = default;

std::unique_ptr<FurnitureSettingsDialog> CupboardSettingsDialogComponents::CreateDialog(
    FurnitureSettingsDialogPresenter* presenter) {
  return std::make_unique<CupboardSettingsDialog>(presenter);
}

std::unique_ptr<FurnitureSettingsShelfBackView> CupboardSettingsDialogComponents::CreateKindView(
    ViewBasedDialog& dialog, FurnitureSettingsShelfBackPresenter* presenter) {
  return std::make_unique<CupboardWardrobeShelfBackView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsSectionView> CupboardSettingsDialogComponents::CreateSectionView(
    ViewBasedDialog& dialog, FurnitureSettingsSectionPresenter* presenter) {
  return std::make_unique<CupboardSettingsSectionView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsPreviewPresenter> CupboardSettingsDialogComponents::CreatePreviewPresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups) {
  return std::make_unique<CupboardSettingsPreviewPresenter>(model, groups);
}

std::unique_ptr<FurnitureSettingsPartPresenter> CupboardSettingsDialogComponents::CreatePartPresenter(
    FurnitureModel& model) {
  return std::make_unique<NullPartPresenter>(model, GroupPresenter(), ListPresenter());
}

std::unique_ptr<FurnitureSettingsScribePresenter> CupboardSettingsDialogComponents::CreateScribePresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups, MaterialListPresenter* materialList) {
  return std::make_unique<NullScribePresenter>(model, groups, materialList);
}

// The cupboard's class pull-down has its special entry third.
std::unique_ptr<ShelfAttributesPresenter> CupboardSettingsDialogComponents::CreateAttributesPresenter(
    AttributesModel* model, IResourceList& textures) {
  return std::make_unique<ShelfAttributesPresenter>(model, textures, 3);
}

// As the base's creator, with the cupboard's paths and tables.
std::unique_ptr<CustomDefaultsPresenter> CupboardSettingsDialogComponents::CreateCustomDefaultsPresenter(
    DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
    ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
    bool defaults) {
  return std::make_unique<CupboardCustomDefaultsPresenter>(
      *lists.customDocument, *lists.customLibrary, *lists.customBrowse, model, classes, updater, symbols,
      std::make_unique<CupboardCustomDefaultsPaths>(), groups, kCupboardFirstTable, kCupboardSaveDialogTable,
      dimensions, ListPresenter(), defaults);
}

// As the base's creator, with the wardrobe's paths and tables.
std::unique_ptr<CustomDefaultsPresenter> WardrobeSettingsDialogComponents::CreateCustomDefaultsPresenter(
    DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
    ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
    bool defaults) {
  return std::make_unique<WardrobeCustomDefaultsPresenter>(
      *lists.customDocument, *lists.customLibrary, *lists.customBrowse, model, classes, updater, symbols,
      std::make_unique<WardrobeCustomDefaultsPaths>(), groups, kWardrobeFirstTable, kWardrobeSaveDialogTable,
      dimensions, ListPresenter(), defaults);
}

std::unique_ptr<FurnitureSettingsDialog> WardrobeSettingsDialogComponents::CreateDialog(
    FurnitureSettingsDialogPresenter* presenter) {
  return std::make_unique<WardrobeSettingsDialog>(presenter);
}

std::unique_ptr<FurnitureSettingsShelfBackView> WardrobeSettingsDialogComponents::CreateKindView(
    ViewBasedDialog& dialog, FurnitureSettingsShelfBackPresenter* presenter) {
  return std::make_unique<CupboardWardrobeShelfBackView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsSectionView> WardrobeSettingsDialogComponents::CreateSectionView(
    ViewBasedDialog& dialog, FurnitureSettingsSectionPresenter* presenter) {
  return std::make_unique<WardrobeSettingsSectionView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsSectionView> ShelfSettingsDialogComponents::CreateSectionView(
    ViewBasedDialog& dialog, FurnitureSettingsSectionPresenter* presenter) {
  return std::make_unique<ShelfSettingsSectionView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsSectionView> FurnitureSettingsDialogComponents::CreateSectionView(
    ViewBasedDialog& dialog, FurnitureSettingsSectionPresenter* presenter) {
  return std::make_unique<FurnitureSettingsSectionView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsPreviewPresenter> FurnitureSettingsDialogComponents::CreatePreviewPresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups) {
  return std::make_unique<FurnitureSettingsPreviewPresenter>(model, groups);
}

std::unique_ptr<FurnitureSettingsPreviewPresenter> ShelfSettingsDialogComponents::CreatePreviewPresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups) {
  return std::make_unique<ShelfWardrobeSettingsPreviewPresenter>(model, groups);
}

std::unique_ptr<FurnitureSettingsPreviewPresenter> WardrobeSettingsDialogComponents::CreatePreviewPresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups) {
  return std::make_unique<ShelfWardrobeSettingsPreviewPresenter>(model, groups);
}

// ---- the assembly ----

void FurnitureSettingsDialogComponents::Build(FurnitureModel& model, MaterialManagerModel& materials,
                                              DialogResourceLists& lists, SectionSelectionModel& selection,
                                              SectionSelectionModel& hover, ConstructionGroupSelection& groups,
                                              ClassModel& classes, bool defaults) {
  // Every view draws its control IDs from the dialog while it is made, so
  // the order below is the order of the IDs: the attributes and material
  // panes, the back details, the plinth and scribe details, the
  // view-dependent dimensions, the preview, the column of panes beside it,
  // then the general pane's views. The links between the presenters are
  // made after the objects they join, in the steps below.
  fPresenter = std::make_unique<FurnitureSettingsDialogPresenter>(model);
  fDialog = CreateDialog(fPresenter.get());
  fUpdater = CreatePluginObjectUpdater();
  fSymbols = CreateSymbolDefinition(model);
  FurnitureSettingsDialog& d = *fDialog;
  BuildAttributesPanes(d, lists, groups);
  BuildMaterialPanes(model, materials, d);
  BuildBackPage(model, d);
  BuildPlinthScribeDetails(model, *lists.legs, d);
  BuildViewDependentDimensions(model, d);

  fPreviewPresenter = CreatePreviewPresenter(model, fGroupPresenter.get());
  fPreviewView = std::make_unique<FurnitureSettingsPreviewView>(d, fPreviewPresenter.get(), kPreviewSize);

  // The column beside the preview: scribe, plinth, sections, fronts, parts
  // and the kind's own pane.
  fScribePresenter = CreateScribePresenter(model, fGroupPresenter.get(), fListPresenter.get());
  fScribeView = CreateScribeView(d, fScribePresenter.get());
  fPlinthPresenter = CreatePlinthPresenter(model, *lists.legs, fGroupPresenter.get(), fListPresenter.get());
  fPlinthView = std::make_unique<FurnitureSettingsPlinthView>(d, fPlinthPresenter.get());
  fSectionPresenter = CreateSectionPresenter(model, fGroupPresenter.get(), fListPresenter.get());
  fSectionView = CreateSectionView(d, fSectionPresenter.get());
  fFrontPresenter = CreateFrontPresenter(model, *lists.handles, fGroupPresenter.get(), fListPresenter.get());
  fFrontView = CreateFrontView(d, fFrontPresenter.get());
  fPartPresenter = CreatePartPresenter(model);
  fPartView = CreatePartView(fPartPresenter.get(), d);
  fKindPresenter = std::make_unique<FurnitureSettingsShelfBackPresenter>(model, fGroupPresenter.get(), fListPresenter.get());
  fKindView = CreateKindView(d, fKindPresenter.get());

  fSwapPresenter = CreateSwapControllerPresenter();
  fSwapControllerView = std::make_unique<FurnitureSettingsSwapControllerView>(d, fSwapPresenter.get());
  fSwapView = std::make_unique<FurnitureSettingsSwapView>();
  fSwapPresenter->SetSwapView(fSwapView.get());
  fSwapPresenter->SetPreviewPresenter(fPreviewPresenter.get());

  // The picks: the plinth and scribe panes move the fittings of the picked
  // boxes; the preview keeps the shared and the hover pick; the sections,
  // fronts and parts edit what is picked.
  fDetailsPlinthPresenter->SetSelection(&selection.Boxes());
  fDetailsScribePresenter->SetSelection(&selection.Boxes());
  fPlinthPresenter->SetSelection(&selection.Boxes());
  if (fScribePresenter) fScribePresenter->SetSelection(&selection.Boxes());
  fPreviewPresenter->SetSelections(&selection, &hover);
  fSectionPresenter->SetSelection(&selection);
  fFrontPresenter->SetSelection(&selection);
  fPartPresenter->SetSelection(&selection);

  // Who hears of a change. The plinth's height changes what the sections
  // and the preview show; the preview follows the picks of the sections,
  // fronts and parts.
  fPlinthPresenter->AddChild(fSectionPresenter.get());
  fPlinthPresenter->AddChild(fPreviewPresenter.get());
  fSectionPresenter->SetPreviewPresenter(fPreviewPresenter.get());
  fSectionPresenter->SetKindPresenter(fKindPresenter.get());
  fSectionPresenter->SetFrontPresenter(fFrontPresenter.get());
  fFrontPresenter->SetPreviewPresenter(fPreviewPresenter.get());
  fPartPresenter->SetPreviewPresenter(fPreviewPresenter.get());
  // The scribe's height changes the sections and the preview too, and a
  // scribe change clears the picked boxes, so the front pane follows it.
  if (fScribePresenter) {
    fScribePresenter->SetSectionPresenter(fSectionPresenter.get());
    fScribePresenter->AddChild(fSectionPresenter.get());
    fScribePresenter->AddChild(fFrontPresenter.get());
    fScribePresenter->AddChild(fPreviewPresenter.get());
  }
  // The sections tell the fronts, then the parts.
  fSectionPresenter->AddChild(fFrontPresenter.get());
  fSectionPresenter->AddChild(fPartPresenter.get());

  // The general pane: the general dimensions tell the kind's pane and the
  // sections, the sections tell the general dimensions. The kind's pane
  // tells no pane: what its check changes shows in the general preview,
  // which a switch to pane 0 redraws.
  fGeneralPanePresenter = std::make_unique<FurnitureSettingsGeneralSwapPanePresenter>();
  fGeneralPane = CreateGeneralSwapPaneView(fGeneralPanePresenter.get());
  fDimensionPresenter = std::make_unique<GeneralDimensionPresenter>(model, &classes);
  fDimensionPresenter->SetSelection(&selection);
  fDimensionPresenter->AddChild(fKindPresenter.get());
  fDimensionPresenter->AddChild(fSectionPresenter.get());
  fSectionPresenter->AddChild(fDimensionPresenter.get());
  fDimensionView = CreateGeneralDimensionView(d, fDimensionPresenter.get());
  // The general pane's 3D preview: header 95, 101, 102, labels 96 and 98,
  // pull-downs 97 and 99, display 100.
  fSymbolPreviewPresenter = std::make_unique<SymbolPreviewPresenter>(fSymbols.get());
  fDimensionPresenter->AddChild(fSymbolPreviewPresenter.get());
  const TControlID previewIDs[8] = {95, 101, 102, 96, 97, 98, 99, 100};
  fSymbolPreviewView =
      std::make_unique<SymbolPreviewView>(d, fSymbolPreviewPresenter.get(), previewIDs, kSymbolPreviewSize);

  // The custom defaults above the general dimensions.
  fCustomDefaultsPresenter = CreateCustomDefaultsPresenter(lists, model, classes, *fUpdater, Symbols(),
                                                           fGroupPresenter.get(), fDimensionPresenter.get(), defaults);
  // Two rules differ on which lists get the paths: the wiring of the
  // dialog's panes names the first and the third custom-defaults list, while
  // the custom-defaults presenter's own account gives the paths to the
  // browse list and the custom-defaults list (the third and the second),
  // whose folder builds read them; the document list reads no folder. The
  // presenter's account defines the lists' use, so it holds.
  lists.customBrowse->SetPaths(&fCustomDefaultsPresenter->Paths());
  lists.customLibrary->SetPaths(&fCustomDefaultsPresenter->Paths());
  // What a loaded design changes, the other panes show: the scribe and
  // plinth first, whose heights the others' sizes follow. The preview hears
  // of it through the section presenter.
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{
           fSymbolPreviewPresenter.get(), fGeneralPanePresenter.get(), fScribePresenter.get(), fPlinthPresenter.get(),
           fDimensionPresenter.get(), fKindPresenter.get(), fSectionPresenter.get(), fFrontPresenter.get(),
           fPartPresenter.get(), fViewDependentPresenter.get()})
    if (p) fCustomDefaultsPresenter->AddChild(p);
  fCustomDefaultsPresenter->SetSelectionState(&selection);
  fCustomDefaultsView = std::make_unique<CustomDefaultsView>(fCustomDefaultsPresenter.get(), d);

  // The corpus design below the general dimensions.
  fDesignPresenter = std::make_unique<CorpusDesignPresenter>(model);
  fDesignView = CreateCorpusDesignView(fDesignPresenter.get(), d);
  // The main preview sits in another pane; it is drawn from the model
  // whenever its pane is shown, so it needs no link to the design.
  fDesignPresenter->AddChild(fSymbolPreviewPresenter.get());

  fGeneralPane->SetSymbolPreviewView(fSymbolPreviewView.get());
  fGeneralPane->SetCustomDefaultsView(fCustomDefaultsView.get());
  fGeneralPane->SetGeneralDimensionView(fDimensionView.get());
  fGeneralPane->SetCorpusDesignView(fDesignView.get());
  if (fViewDependentView) fGeneralPane->SetViewDependentDimensionsView(fViewDependentView.get());
  // Pane 0's presenters are initialised and closed through its presenter.
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{
           fSymbolPreviewPresenter.get(), fCustomDefaultsPresenter.get(), fDimensionPresenter.get(),
           fDesignPresenter.get(), fViewDependentPresenter.get()})
    fGeneralPanePresenter->AddDependant(p);

  // A pane switch tells the general preview and the attributes pane.
  fSwapPresenter->AddChild(fSymbolPreviewPresenter.get());
  if (fAttributesPresenter) fSwapPresenter->AddChild(fAttributesPresenter.get());
  fSwapPresenter->SetMaterialPanePresenter(fMaterialPanePresenter.get());

  // The panes the dialog initialises and closes, in this order.
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{
           fSwapPresenter.get(), fGeneralPanePresenter.get(), fKindPresenter.get(), fSectionPresenter.get(),
           fFrontPresenter.get(), fPartPresenter.get(), fPlinthPresenter.get(), fPreviewPresenter.get(),
           // Nothing else initialises the attributes pane's preview: without
           // this its view and mode pop-ups would stay empty and its choices
           // would not be kept at closing. It is initialised and closed right
           // after the attributes pane.
           fAttributesPresenter.get(), fAttributesPreviewPresenter.get(), fGroupPresenter.get(),
           fMaterialPanePresenter.get(), fLogoPresenter.get()})
    fPresenter->AddDependant(p);
  fSwapPresenter->SetBackDetailsPresenter(fBackPagePresenter.get());
  fPresenter->AddDependant(fBackPagePresenter.get());
  // A new back kind and a new material change what the three detail panes
  // show and enable.
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{fBackDetailsPresenter.get(), fTopBottomPresenter.get(),
                                                                    fLeftRightPresenter.get()})
    fBackKindPresenter->AddChild(p);
  if (fMaterialPanePresenter)
    for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{
             fBackDetailsPresenter.get(), fTopBottomPresenter.get(), fLeftRightPresenter.get()})
      fMaterialPanePresenter->AddChild(p);
  fSwapPresenter->SetPlinthScribeDetailsPresenter(fDetailsPanePresenter.get());
  fPresenter->AddDependant(fDetailsPanePresenter.get());
  fSwapPresenter->SetViewDependentDimensionsPresenter(fViewDependentPanePresenter.get());
  fPresenter->AddDependant(fViewDependentPanePresenter.get());

  d.SetKindView(fKindView.get());
  d.SetSectionView(fSectionView.get());
  d.SetFrontView(fFrontView.get());
  d.SetPartView(fPartView.get());
  d.SetPlinthView(fPlinthView.get());
  d.SetPreviewView(fPreviewView.get());
  d.SetAttributesView(fAttributesView.get());
  d.SetSwapControllerView(fSwapControllerView.get());
  d.SetSwapView(fSwapView.get());
  d.SetGeneralSwapPaneView(fGeneralPane.get());
  d.SetMaterialManagerView(fMaterialPaneView.get());
  d.SetCustomDefaultsView(fCustomDefaultsView.get());
  d.SetGeneralDimensionView(fDimensionView.get());
  d.SetBackDetailsView(fBackPageView.get());
  d.SetPlinthScribeDetailsView(fDetailsPaneView.get());
  d.SetViewDependentDimensionsView(fViewDependentPaneView.get());
  if (fScribePresenter) fPresenter->AddDependant(fScribePresenter.get());
  d.SetScribeView(fScribeView.get());

  // Last, the panes the preview refreshes after a pick.
  fPreviewPresenter->SetSectionPresenter(fSectionPresenter.get());
  fPreviewPresenter->SetFrontPresenter(fFrontPresenter.get());
  fPreviewPresenter->SetPartPresenter(fPartPresenter.get());
  fPreviewPresenter->SetShelfBackPresenter(fKindPresenter.get());
}

void FurnitureSettingsDialogComponents::BuildAttributesPanes(FurnitureSettingsDialog& d, DialogResourceLists& lists,
                                                             ConstructionGroupSelection& groups) {
  // The presenters work on the chosen group's model.
  AttributesModel* current = groups.GetSelectedModel();
  fAttributesPresenter = CreateAttributesPresenter(current, *lists.textures);
  fAttributesView = std::make_unique<ShelfAttributesView>(d, fAttributesPresenter.get());
  fGroupPresenter = std::make_unique<AttributesConstructionGroupPresenter>(groups, fAttributesPresenter.get());
  const ConstructionGroupLayout layout = GetConstructionGroupLayout();
  fGroupView = std::make_unique<AttributesConstructionGroupView>(d, fGroupPresenter.get(), layout.width, layout.height,
                                                                 layout.reserved);
  fAttributesView->SetConstructionGroupView(fGroupView.get());
  fFillSwapView = std::make_unique<AttributesFillSwapView>();
  fAttributesView->SetFillSwapView(fFillSwapView.get());
  fAttributesPresenter->SetSwapViews(fFillSwapView.get(), nullptr);
  // The fill sub-panes in the order none, solid, pattern, hatch, tile,
  // gradient, image, each view over its presenter.
  fFillNonePresenter = std::make_unique<AttributesFillNonePresenter>();
  fFillNoneView = std::make_unique<AttributesFillNoneView>(d, fFillNonePresenter.get());
  fAttributesView->AddFillView(fFillNoneView.get());
  fFillSolidPresenter = std::make_unique<AttributesFillSolidPresenter>(current);
  fFillSolidView = std::make_unique<AttributesFillSolidView>(d, fFillSolidPresenter.get());
  fAttributesView->AddFillView(fFillSolidView.get());
  fFillPatternPresenter = std::make_unique<AttributesFillPatternPresenter>(current);
  fFillPatternView = std::make_unique<AttributesFillPatternView>(d, fFillPatternPresenter.get());
  fAttributesView->AddFillView(fFillPatternView.get());
  fFillHatchPresenter = std::make_unique<AttributesFillHatchPresenter>(current, *lists.hatches);
  fFillHatchView = std::make_unique<AttributesFillHatchView>(d, fFillHatchPresenter.get());
  fAttributesView->AddFillView(fFillHatchView.get());
  fFillTilePresenter = std::make_unique<AttributesFillTilePresenter>(current, *lists.tiles);
  fFillTileView = std::make_unique<AttributesFillTileView>(d, fFillTilePresenter.get());
  fAttributesView->AddFillView(fFillTileView.get());
  fFillGradientPresenter = std::make_unique<AttributesFillGradientPresenter>(current, *lists.gradients);
  fFillGradientView = std::make_unique<AttributesFillGradientView>(d, fFillGradientPresenter.get());
  fAttributesView->AddFillView(fFillGradientView.get());
  fFillImagePresenter = std::make_unique<AttributesFillImagePresenter>(current, *lists.images);
  fFillImageView = std::make_unique<AttributesFillImageView>(d, fFillImagePresenter.get());
  fAttributesView->AddFillView(fFillImageView.get());
  for (IAttributeSubViewPresenter* p : std::initializer_list<IAttributeSubViewPresenter*>{
           fFillImagePresenter.get(), fFillGradientPresenter.get(), fFillTilePresenter.get(),
           fFillHatchPresenter.get(), fFillPatternPresenter.get(), fFillSolidPresenter.get(),
           fFillNonePresenter.get()})
    fAttributesPresenter->AddSubPresenter(p);
  // Then the pen sub-panes none, solid, dash; the presenter takes them as
  // dash, solid, none.
  fPenSwapView = std::make_unique<AttributesPenSwapView>();
  fAttributesView->SetPenSwapView(fPenSwapView.get());
  fAttributesPresenter->SetSwapViews(fFillSwapView.get(), fPenSwapView.get());
  fPenNonePresenter = std::make_unique<AttributesPenNonePresenter>();
  fPenNoneView = std::make_unique<AttributesPenNoneView>(d, fPenNonePresenter.get());
  fAttributesView->AddPenView(fPenNoneView.get());
  fPenSolidPresenter = std::make_unique<AttributesPenSolidPresenter>(current);
  fPenSolidView = std::make_unique<AttributesPenSolidView>(d, fPenSolidPresenter.get());
  fAttributesView->AddPenView(fPenSolidView.get());
  fPenDashPresenter = std::make_unique<AttributesPenDashPresenter>(current);
  fPenDashView = std::make_unique<AttributesPenDashView>(d, fPenDashPresenter.get());
  fAttributesView->AddPenView(fPenDashView.get());
  for (IAttributeSubViewPresenter* p : std::initializer_list<IAttributeSubViewPresenter*>{
           fPenDashPresenter.get(), fPenSolidPresenter.get(), fPenNonePresenter.get()})
    fAttributesPresenter->AddSubPresenter(p);
  // The pane's own preview: header 105, 111, 112, labels 106 and 108,
  // pull-downs 107 and 109, display 110.
  const TControlID previewIDs[8] = {105, 111, 112, 106, 107, 108, 109, 110};
  fAttributesPreviewPresenter = std::make_unique<SymbolPreviewPresenter>(fSymbols.get());
  fAttributesPreviewView =
      std::make_unique<SymbolPreviewView>(d, fAttributesPreviewPresenter.get(), previewIDs, kSymbolPreviewSize);
  fAttributesView->SetSymbolPreviewView(fAttributesPreviewView.get());
  fAttributesPresenter->SetSymbolPreviewPresenter(fAttributesPreviewPresenter.get());
  fAttributesPresenter->AddChild(fAttributesPreviewPresenter.get());
  // Every change of a fill or a pen refreshes the preview.
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{
           fFillNonePresenter.get(), fFillSolidPresenter.get(), fFillPatternPresenter.get(),
           fFillHatchPresenter.get(), fFillTilePresenter.get(), fFillGradientPresenter.get(),
           fFillImagePresenter.get(), fPenNonePresenter.get(), fPenSolidPresenter.get(), fPenDashPresenter.get()})
    p->AddChild(fAttributesPreviewPresenter.get());
}

void FurnitureSettingsDialogComponents::BuildMaterialPanes(FurnitureModel& model, MaterialManagerModel& materials,
                                                           FurnitureSettingsDialog& d) {
  // The material pane works on its own copy of the groups' materials.
  fMaterialPanePresenter = std::make_unique<CabinetMaterialManagerSwapPanePresenter>(model, materials);
  fMaterialPaneView = std::make_unique<CabinetMaterialManagerSwapPaneView>(d, fMaterialPanePresenter.get());
  fSetsPresenter = std::make_unique<MaterialSetsPresenter>(materials);
  fSetsView = std::make_unique<MaterialSetsView>(d, fSetsPresenter.get());
  fMaterialPaneView->SetSetsView(fSetsView.get());
  // The logo inside the material pane (the full view only while the
  // integration is active).
  fLogoPresenter = std::make_unique<MorvaneLogoPresenter>(model);
  fLogoView.reset(fLogoPresenter->CreateView(d));
  fMaterialPaneView->SetLogoView(fLogoView.get());
  fSearchPresenter = std::make_unique<MaterialSearchAndReplacePresenter>(materials);
  fSearchView = std::make_unique<MaterialSearchAndReplaceView>(d, fSearchPresenter.get());
  fMaterialPaneView->SetSearchAndReplaceView(fSearchView.get());
  fDetailsPresenter = std::make_unique<MaterialDetailsPresenter>(materials);
  fDetailsView = std::make_unique<MaterialDetailsView>(d, fDetailsPresenter.get());
  fMaterialPaneView->SetDetailsView(fDetailsView.get());
  fListPresenter = std::make_unique<MaterialListPresenter>(materials);
  ConfigureMaterialList(*fListPresenter);
  fListView = std::make_unique<MaterialListView>(d, fListPresenter.get());
  fMaterialPaneView->SetListView(fListView.get());
  // The material details and list, linked both ways; the search hears of
  // typed materials, the list and details of replaced ones; the sets are
  // told of typed and replaced materials and tell the list, details and
  // search when a set comes in.
  // Two rules differ on the kind of these links: the wiring of the dialog's
  // panes makes them children, while the material presenters' own account
  // has them tell each other only through update events to their listeners
  // (and registers them as listeners in this very order). That account
  // defines how the presenters report a change, so it holds: as children
  // they would never hear of one.
  fListPresenter->SetDetailsPresenter(fDetailsPresenter.get());
  fDetailsPresenter->SetListPresenter(fListPresenter.get());
  fDetailsPresenter->AddObserver(fSearchPresenter.get());
  fSearchPresenter->AddObserver(fListPresenter.get());
  fSearchPresenter->AddObserver(fDetailsPresenter.get());
  fDetailsPresenter->AddObserver(fSetsPresenter.get());
  fSearchPresenter->AddObserver(fSetsPresenter.get());
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{fListPresenter.get(), fDetailsPresenter.get(),
                                                                    fSearchPresenter.get()})
    fSetsPresenter->AddObserver(p);
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{fListPresenter.get(), fDetailsPresenter.get(),
                                                                    fSearchPresenter.get(), fSetsPresenter.get()})
    fMaterialPanePresenter->AddDependant(p);
}

void FurnitureSettingsDialogComponents::BuildViewDependentDimensions(FurnitureModel& model,
                                                                     FurnitureSettingsDialog& d) {
  fViewDependentPanePresenter = std::make_unique<ViewDependentDimensionsSwapPanePresenter>(model);
  fViewDependentPaneView = CreateViewDependentDimensionsSwapPaneView(fViewDependentPanePresenter.get());
  // A model may lack the view-dependent dimensions, and the presenter reads
  // them whenever it shows, so it would crash over a missing model. Without
  // them neither the source record, the presenter nor the view is made; the
  // swap pane stays, empty.
  ViewDependentDimensionsModel* dims = model.GetViewDependentDimensionsModel();
  if (!dims) return;
  fViewDependentSource = std::make_unique<ViewDependentDimensionsSource>(dims, model.GetBackModel());
  fViewDependentPresenter = std::make_unique<ViewDependentDimensionsPresenter>(*fViewDependentSource);
  fViewDependentView = CreateViewDependentDimensionsView(d, fViewDependentPresenter.get());
  fViewDependentPaneView->SetViewDependentDimensionsView(fViewDependentView.get());
}

void FurnitureSettingsDialogComponents::BuildBackPage(FurnitureModel& model, FurnitureSettingsDialog& d) {
  fBackPreviewPresenter = std::make_unique<SymbolPreviewPresenter>(fSymbols.get());
  const TControlID ids[8] = {113, 119, 120, 114, 115, 116, 117, 118};
  fBackPreviewView = CreateBackSymbolPreviewView(d, fBackPreviewPresenter.get(), ids);
  fBackPagePresenter = std::make_unique<BackDetailsSwapPanePresenter>(model);
  fBackPageView = CreateBackDetailsSwapPaneView(fBackPagePresenter.get());
  fBackKindPresenter = std::make_unique<BackKindPresenter>(model, fGroupPresenter.get(), fListPresenter.get());
  fBackKindView = CreateBackKindView(d, fBackKindPresenter.get());
  fBackDetailsPresenter = std::make_unique<BackDetailsPresenter>(model);
  fBackDetailsView = CreateBackDetailsView(d, fBackDetailsPresenter.get());
  fTopBottomPresenter = std::make_unique<BackDetailsDadoRabbetTopBottomPresenter>(model);
  fTopBottomView = CreateDadoRabbetTopBottomView(d, fTopBottomPresenter.get());
  fLeftRightPresenter = std::make_unique<BackDetailsDadoRabbetLeftRightPresenter>(model);
  fLeftRightView = CreateDadoRabbetLeftRightView(d, fLeftRightPresenter.get());
  fBackPageView->SetChildren(fBackKindView.get(), fBackDetailsView.get(), fTopBottomView.get(), fLeftRightView.get(),
                             fBackPreviewView.get());
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{
           fBackDetailsPresenter.get(), fTopBottomPresenter.get(), fLeftRightPresenter.get(), fBackKindPresenter.get()})
    p->AddChild(fBackPreviewPresenter.get());
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{fBackDetailsPresenter.get(), fTopBottomPresenter.get(),
                                                                    fLeftRightPresenter.get(), fBackKindPresenter.get(),
                                                                    fBackPreviewPresenter.get()})
    fBackPagePresenter->AddDependant(p);
}

void FurnitureSettingsDialogComponents::BuildPlinthScribeDetails(FurnitureModel& model, IResourceList& legs,
                                                                 FurnitureSettingsDialog& d) {
  fDetailsPreviewPresenter = std::make_unique<SymbolPreviewPresenter>(fSymbols.get());
  const TControlID ids[8] = {123, 129, 130, 124, 125, 126, 127, 128};
  fDetailsPreviewView = CreateDetailsSymbolPreviewView(d, fDetailsPreviewPresenter.get(), ids);
  fDetailsPanePresenter = std::make_unique<PlinthScribeDetailsSwapPanePresenter>(model);
  fDetailsPaneView = CreatePlinthScribeDetailsSwapPaneView(fDetailsPanePresenter.get());
  fDetailsPaneView->SetSymbolPreviewView(fDetailsPreviewView.get());
  fDetailsPlinthPresenter =
      std::make_unique<FurnitureSettingsPlinthPresenter>(model, legs, fGroupPresenter.get(), fListPresenter.get());
  fDetailsPlinthView = CreateDetailsPlinthView(d, fDetailsPlinthPresenter.get());
  fDetailsPaneView->SetPlinthDetailsView(fDetailsPlinthView.get());
  fDetailsScribePresenter =
      std::make_unique<FurnitureSettingsScribePresenter>(model, fGroupPresenter.get(), fListPresenter.get());
  fDetailsScribeView = CreateDetailsScribeView(d, fDetailsScribePresenter.get());
  fDetailsPaneView->SetScribeDetailsView(fDetailsScribeView.get());
  // A change in either pane reaches the preview with the pane's other
  // notices.
  fDetailsScribePresenter->AddChild(fDetailsPreviewPresenter.get());
  fDetailsPlinthPresenter->AddChild(fDetailsPreviewPresenter.get());
  // Two rules disagree here: the wiring of the dialog's panes makes the
  // three the details pane presenter's dependants, while the details pane
  // presenter's own account has it pass the view update, the events and
  // the activity on to its children and to nothing else. That account is
  // the presenter's own, so it holds: as dependants the three would never
  // hear from it.
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{
           fDetailsPlinthPresenter.get(), fDetailsScribePresenter.get(), fDetailsPreviewPresenter.get()})
    fDetailsPanePresenter->AddChild(p);
}

FurnitureSettingsDialogComponents::~FurnitureSettingsDialogComponents() {
  // Its parked design goes through the symbol definition.
  fCustomDefaultsView.reset();
  fCustomDefaultsPresenter.reset();
  // The rest in the order of their roles; the dialog goes last, after every
  // presenter and view it was shown with.
  fPreviewPresenter.reset();
  fPreviewView.reset();
  fScribePresenter.reset();
  fScribeView.reset();
  fPlinthPresenter.reset();
  fPlinthView.reset();
  fSectionPresenter.reset();
  fSectionView.reset();
  fFrontPresenter.reset();
  fFrontView.reset();
  fPartPresenter.reset();
  fPartView.reset();
  fKindPresenter.reset();
  fKindView.reset();
  fAttributesPresenter.reset();
  fAttributesView.reset();
  fPenSwapView.reset();
  fPenNonePresenter.reset();
  fPenNoneView.reset();
  fPenSolidPresenter.reset();
  fPenSolidView.reset();
  fPenDashPresenter.reset();
  fPenDashView.reset();
  fFillSwapView.reset();
  fFillNonePresenter.reset();
  fFillNoneView.reset();
  fFillSolidPresenter.reset();
  fFillSolidView.reset();
  fFillPatternPresenter.reset();
  fFillPatternView.reset();
  fFillHatchPresenter.reset();
  fFillHatchView.reset();
  fFillTilePresenter.reset();
  fFillTileView.reset();
  fFillGradientPresenter.reset();
  fFillGradientView.reset();
  fFillImagePresenter.reset();
  fFillImageView.reset();
  fGroupPresenter.reset();
  fGroupView.reset();
  fSwapPresenter.reset();
  fSwapControllerView.reset();
  fSwapView.reset();
  fPresenter.reset();
  fGeneralPanePresenter.reset();
  fGeneralPane.reset();
  fMaterialPanePresenter.reset();
  fMaterialPaneView.reset();
  fListPresenter.reset();
  fListView.reset();
  fDetailsPresenter.reset();
  fDetailsView.reset();
  fSearchPresenter.reset();
  fSearchView.reset();
  fDimensionPresenter.reset();
  fDimensionView.reset();
  fSymbolPreviewPresenter.reset();
  fSymbolPreviewView.reset();
  fAttributesPreviewPresenter.reset();
  fAttributesPreviewView.reset();
  fBackPreviewPresenter.reset();
  fBackPreviewView.reset();
  fDetailsPreviewPresenter.reset();
  fDetailsPreviewView.reset();
  fUpdater.reset();
  fSymbols.reset();
  fSetsPresenter.reset();
  fSetsView.reset();
  fBackPageView.reset();
  fBackPagePresenter.reset();
  fBackDetailsPresenter.reset();
  fBackDetailsView.reset();
  fTopBottomView.reset();
  fTopBottomPresenter.reset();
  fLeftRightView.reset();
  fLeftRightPresenter.reset();
  fBackKindPresenter.reset();
  fBackKindView.reset();
  fDetailsPaneView.reset();
  fDetailsPanePresenter.reset();
  fDetailsPlinthView.reset();
  fDetailsPlinthPresenter.reset();
  fDesignView.reset();
  fDesignPresenter.reset();
  fViewDependentPanePresenter.reset();
  fViewDependentPaneView.reset();
  fViewDependentView.reset();
  fViewDependentPresenter.reset();
  fViewDependentSource.reset();
  fDetailsScribePresenter.reset();
  fDetailsScribeView.reset();
  fLogoPresenter.reset();
  fLogoView.reset();
  fDialog.reset();
}

int32_t FurnitureSettingsDialogComponents::Run() {
  return fDialog->RunDialogLayout(ContextualHelpStringResLoader().LoadString(GetContextualHelpIndex()));
}

std::unique_ptr<FurnitureSettingsDialogComponents> CreateCupboardComponents() {
  return std::make_unique<CupboardSettingsDialogComponents>();
}

std::unique_ptr<FurnitureSettingsDialogComponents> CreateWardrobeComponents() {
  return std::make_unique<WardrobeSettingsDialogComponents>();
}

bool RunShelfSettingsDialog(KDObjectHandle shelf) {
  ShelfSettingsDialogStarter starter;
  return starter.RunOnObject(shelf);
}

}  // namespace Shelving
