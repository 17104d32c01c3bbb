#include "BackPage.h"

#include "BackModel.h"
#include "CorpusModel.h"
#include "FurnitureSubModels.h"

namespace Shelving {

namespace {

// A null view takes the control IDs its real view would, so the IDs of the
// panes made after it do not depend on the furniture kind.
void DrawControlIDs(ViewBasedDialog& dialog, int count) {
  for (int i = 0; i < count; ++i) dialog.NextControlID();
}

TXString Path(const char* text) { return TXString(text ? text : ""); }

}  // namespace

BackKindImages BackImagesOfKind(int32_t kind) {
  switch (kind) {
    case kBackDado:
      return {"DUVeveded/Images/back-dado-details.png", "DUVeveded/Images/back-dado-bottom.png",
              "DUVeveded/Images/back-flush-top-no-recess.png", "DUVeveded/Images/back-dado-left.png",
              "DUVeveded/Images/back-dado-right.png"};
    case kBackRabbet:
      return {"DUVeveded/Images/back-rabbet-details.png", "DUVeveded/Images/back-rabbet-bottom.png",
              "DUVeveded/Images/back-rabbet-top.png", "DUVeveded/Images/back-rabbet-left.png",
              "DUVeveded/Images/back-rabbet-right.png"};
    case kBackStandalone:
      return {"DUVeveded/Images/back-standalone-details.png", "DUVeveded/Images/back-standalone-bottom.png",
              "DUVeveded/Images/back-standalone-top.png", "DUVeveded/Images/back-standalone-left.png",
              "DUVeveded/Images/back-standalone-right.png"};
    default:
      return {nullptr, nullptr, nullptr, nullptr, nullptr};
  }
}

// ---- back kind ----

bool BackKindPresenter::KindsEnabled() const {
  const BackModel* back = fModel.GetBackModel();
  if (!back || !back->HasBack()) return false;
  const ViewDependentDimensionsModel* dims = fModel.GetViewDependentDimensionsModel();
  return !(dims && dims->IsSideCutActive());
}

void BackKindPresenter::EnableKinds() {
  if (!fView) return;
  const bool enabled = KindsEnabled();
  fView->EnableDado(enabled);
  fView->EnableRabbet(enabled);
  fView->EnableStandalone(enabled);
}

void BackKindPresenter::Initialise() {
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  fView->SetHasBack(back->HasBack());
  switch (back->GetKind()) {
    case kBackDado: fView->SetDadoSelected(true); break;
    case kBackRabbet: fView->SetRabbetSelected(true); break;
    case kBackStandalone: fView->SetStandaloneSelected(true); break;
    default: break;
  }
  EnableKinds();
}

void BackKindPresenter::RefreshConstructionGroups() {
  if (!fGroups) return;
  std::vector<int32_t> ids;
  for (const ConstructionGroup& g : fModel.GetPartGroups()) ids.push_back(g.Value());
  fGroups->SetConstructionGroups(ids);
}

void BackKindPresenter::OnHasBackChanged(bool on) {
  if (BackModel* back = fModel.GetBackModel()) back->SetHasBack(on);
  RefreshConstructionGroups();
  NotifyChildrenModelChanged(PresenterUpdateNotice());
  EnableKinds();
}

void BackKindPresenter::SelectKind(bool on, int32_t kind) {
  if (!on) return;
  if (BackModel* back = fModel.GetBackModel()) back->SetKind(kind);
  RefreshConstructionGroups();
  NotifyChildrenModelChanged(PresenterUpdateNotice());
}

ShelfBackKindView::ShelfBackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter) {
  DrawControlIDs(dialog, 6);  // check header box (three), three radios
  if (presenter) presenter->SetView(this);
}

// ---- back details ----

void BackDetailsPresenter::Initialise() {
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  const int32_t kind = back->GetKind();
  fView->SetThickness(back->GetThickness());
  fView->SetSetback(back->GetSetback());
  fView->SetGrooveWidth(back->GetGrooveWidth());
  fView->SetImage(Path(BackImagesOfKind(kind).details));
  fView->EnableSetback(back->HasBack());
  // Without a back nothing of it can be edited, a dado's groove included.
  fView->EnableGrooveWidth(back->HasBack() && kind == kBackDado);
  fView->EnableThickness(false);
  if (IsActive()) fView->ShowGrooveWidth(kind != kBackStandalone);
}

void BackDetailsPresenter::OnSetbackChanged(double value) {
  BackModel* back = fModel.GetBackModel();
  if (!back) return;
  back->SetSetback(value);
  if (fView) fView->SetGrooveWidth(back->GetGrooveWidth());
}

void BackDetailsPresenter::OnGrooveWidthChanged(double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetGrooveWidth(value);
}

void BackDetailsDadoRabbetTopBottomPresenter::Initialise() {
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  const int32_t kind = back->GetKind();
  const bool has = back->HasBack();
  fView->SetBottomGap(back->GetGap(3));
  fView->SetBottomDepth(back->GetDepth(3));
  fView->SetTopGap(back->GetGap(2));
  fView->SetTopDepth(back->GetDepth(2));
  const BackKindImages images = BackImagesOfKind(kind);
  fView->SetBottomImage(Path(images.bottom));
  fView->SetTopImage(Path(images.top));
  fView->EnableBottomDepth(has);
  fView->EnableBottomGap(has);
  fView->EnableTopDepth(has && kind != kBackDado);
  fView->EnableTopGap(has && kind != kBackDado);
  if (!IsActive()) return;
  fView->ShowBottomGap(true);
  fView->ShowBottomDepth(kind != kBackStandalone);
  fView->ShowTopGap(kind != kBackDado);
  fView->ShowTopDepth(has && kind != kBackDado && kind != kBackStandalone);
}

void BackDetailsDadoRabbetTopBottomPresenter::OnGapChanged(int32_t side, double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetGap(side, value);
}

void BackDetailsDadoRabbetTopBottomPresenter::OnDepthChanged(int32_t side, double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetDepth(side, value);
}

void BackDetailsDadoRabbetLeftRightPresenter::Initialise() {
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  const int32_t kind = back->GetKind();
  const bool has = back->HasBack();
  fView->SetLeftGap(back->GetGap(0));
  fView->SetLeftDepth(back->GetDepth(0));
  fView->SetRightGap(back->GetGap(1));
  fView->SetRightDepth(back->GetDepth(1));
  const BackKindImages images = BackImagesOfKind(kind);
  fView->SetLeftImage(Path(images.left));
  fView->SetRightImage(Path(images.right));
  fView->EnableLeftDepth(has);
  fView->EnableLeftGap(has);
  fView->EnableRightDepth(has);
  fView->EnableRightGap(has);
  if (!IsActive()) return;
  fView->ShowLeftDepth(kind != kBackStandalone);
  fView->ShowRightDepth(kind != kBackStandalone);
  if (!has || kind == kBackStandalone) return;
  // A side without a board has nothing for the back to sit in.
  const CorpusModel* corpus = fModel.GetCorpusModel();
  if (!corpus) return;
  fView->EnableLeftDepth(corpus->GetBoardKind(kCorpusLeft) != kBoardNone);
  fView->EnableRightDepth(corpus->GetBoardKind(kCorpusRight) != kBoardNone);
}

void BackDetailsDadoRabbetLeftRightPresenter::OnGapChanged(int32_t side, double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetGap(side, value);
}

void BackDetailsDadoRabbetLeftRightPresenter::OnDepthChanged(int32_t side, double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetDepth(side, value);
}

ShelfBackDetailsView::ShelfBackDetailsView(ViewBasedDialog& dialog, BackDetailsPresenter* presenter) {
  DrawControlIDs(dialog, 10);  // header box (three), three group boxes, picture, three fields
  if (presenter) presenter->SetView(this);
}

ShelfBackDetailsDadoRabbetTopBottomView::ShelfBackDetailsDadoRabbetTopBottomView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetTopBottomPresenter* presenter) {
  DrawControlIDs(dialog, 12);  // header box (three), three group boxes, two pictures, four fields
  if (presenter) presenter->SetView(this);
}

ShelfBackDetailsDadoRabbetLeftRightView::ShelfBackDetailsDadoRabbetLeftRightView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetLeftRightPresenter* presenter) {
  DrawControlIDs(dialog, 10);  // header box (three), static text, two pictures, four fields
  if (presenter) presenter->SetView(this);
}

// ---- the page ----

ShelfBackDetailsSwapPaneView::ShelfBackDetailsSwapPaneView(BackDetailsSwapPanePresenter* presenter)
    : fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

void ShelfBackDetailsSwapPaneView::SetChildren(DialogView* kind, DialogView* details, DialogView* topBottom,
                                               DialogView* leftRight, DialogView* preview) {
  fChildren[0] = kind;
  fChildren[1] = details;
  fChildren[2] = topBottom;
  fChildren[3] = leftRight;
  fChildren[4] = preview;
}

bool ShelfBackDetailsSwapPaneView::CreateControls(YDFC::YDUI::YDDialog* dialog) {
  fDialog = dialog;
  if (!fGroup.CreateControl(dialog, TXString(), true) || !fPane.CreateControl(dialog, 0)) return false;
  for (DialogView* v : fChildren)
    if (v && !v->CreateControls(dialog)) return false;
  return true;
}

}  // namespace Shelving
