/*
 * Keeps the attributes view, its fill and pen swap panes and the symbol preview in step with one
 * attributes model. UpdateView pushes the model's state out to them, while the On...Chosen
 * handlers write a user's choice back into the model and then notify. Without a model the handlers
 * do nothing and the controls are disabled.
 */
#include "ShelfAttributesPane.h"

#include "ClassModel.h"
#include "SymbolPreviewPane.h"

namespace Shelving {

void ShelfAttributesPresenter::SetAttributesModel(AttributesModel* model) {
  fModel = model;
  // The sub-presenters get the model first, because UpdateView initialises them.
  for (IAttributeSubViewPresenter* p : fSubPresenters) p->SetModel(model);
  UpdateView();
}

void ShelfAttributesPresenter::PreviewEvent() {
  if (fPreview) fPreview->UpdateView();
}

void ShelfAttributesPresenter::UpdateView() {
  // A kind whose entry the class choices hold no text for offers no
  // blank line in the chooser.
  const TXString special = ClassListText(fSpecialClassEntry);
  if (fView && !special.IsEmpty()) fView->AddClassEntry(special);
  for (IAttributeSubViewPresenter* p : fSubPresenters) p->Initialise();
  if (fView) fView->FillChoices();
  if (fView && fModel) {
    const AttributesClassModel classes = fModel->GetClassModel();
    // Mode 3 shows the special entry's text in place of a class name.
    fView->SetClassText(classes.GetMode() == 3 ? ClassListText(fSpecialClassEntry) : classes.GetClassName());
    // Kinds count from 1 and the choosers and panes from 0, so kind 1 selects entry 0; the
    // handlers add the 1 back.
    const int32_t fill = int32_t(fModel->GetFillKind()) - 1;
    const int32_t pen = int32_t(fModel->GetPenKind()) - 1;
    fView->SelectFillStyle(fill);
    if (fFillSwap) fFillSwap->SelectPane(fill);
    fView->SelectPenStyle(pen);
    if (fPenSwap) fPenSwap->SelectPane(pen);
    fView->SelectTextureMode(fModel->GetTextureMode());
    fView->SetTextureList(fTextures->GetListId());
    int32_t index = 0;
    // A model without a texture takes the first list item, so showing the pane can change the
    // model. Index 0 then matches that item, and the validity check below covers an empty list.
    if (fModel->GetTextureName().IsEmpty()) {
      TXString first = fTextures->GetItemName(0);
      fModel->SetTexture(fModel->GetTextureMode(), first);
      if (!first.IsEmpty()) fTextures->ImportByName(first);
    } else {
      index = fTextures->FindIndex(fModel->GetTextureName());
    }
    if (fTextures->IsValidIndex(index)) fView->SelectTexture(index);
  }
  UpdatePreview();
  RefreshEnabled();
}

void ShelfAttributesPresenter::UpdatePreview() {
  if (fPreview) fPreview->Refresh();
}

void ShelfAttributesPresenter::RefreshEnabled() {
  const bool editable = Editable();
  if (fView) {
    fView->EnableChoosers(editable);
    // Editable is false for a null model, so the short circuit also guards the dereference.
    fView->EnableTexture(editable && fModel->GetTextureMode() == 1);
  }
  for (IAttributeSubViewPresenter* p : fSubPresenters) p->SetEnabled(editable);
}

void ShelfAttributesPresenter::OnClassChosen(const TXString& name, int32_t index) {
  if (!fModel) return;
  // Starts from a fresh class model, so nothing of the earlier choice carries over.
  AttributesClassModel classes;
  if (index != 1) classes.SetClassName(name);
  fModel->SetClassModel(classes);
  NotifyModelChanged(PresenterUpdateNotice(0));
}

void ShelfAttributesPresenter::OnFillStyleChosen(int32_t index) {
  if (!fModel) return;
  fModel->SetFillKind(FillKind(index + 1));
  if (fFillSwap) fFillSwap->SelectPane(index);
  NotifyModelChanged(PresenterUpdateNotice(0));
}

void ShelfAttributesPresenter::OnPenStyleChosen(int32_t index) {
  if (!fModel) return;
  fModel->SetPenKind(PenKind(index + 1));
  if (fPenSwap) fPenSwap->SelectPane(index);
  NotifyModelChanged(PresenterUpdateNotice(0));
}

void ShelfAttributesPresenter::OnTextureModeChosen(int32_t index) {
  if (!fModel) return;
  // Only the mode changes; the texture name is passed back in, so it survives a switch to a mode
  // that disables the chooser.
  fModel->SetTexture(index, fModel->GetTextureName());
  if (fView) fView->EnableTexture(index == 1);
  NotifyModelChanged(PresenterUpdateNotice(0));
}

void ShelfAttributesPresenter::OnTextureChosen(int32_t index) {
  if (!fModel) return;
  // The model stores what Import returns for the entry, not the list index.
  fModel->SetTexture(fModel->GetTextureMode(), fTextures->Import(index));
  NotifyModelChanged(PresenterUpdateNotice(0));
}

}  // namespace Shelving
