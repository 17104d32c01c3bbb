#include "MaterialManagerPane.h"

#include "FurnitureModel.h"

namespace Shelving {

void CabinetMaterialManagerSwapPanePresenter::Finish() {
  DialogPresenter::Finish();
  ApplyMaterials();
}

void CabinetMaterialManagerSwapPanePresenter::ApplyMaterials() { fManager->ApplyToFurnitureModel(*fModel); }

void CabinetMaterialManagerSwapPanePresenter::RefreshAndApplyMaterials() {
  fManager->ClearUnusedTextures();
  ApplyMaterials();
}

CabinetMaterialManagerSwapPaneView::CabinetMaterialManagerSwapPaneView(ViewBasedDialog& dialog,
                                                                       CabinetMaterialManagerSwapPanePresenter* presenter)
    : fPresenter(presenter), fGroup(TControlID(dialog.NextControlID())) {}

bool CabinetMaterialManagerSwapPaneView::CreateControls(YDFC::YDUI::YDDialog* dialog) {
  fDialog = dialog;
  if (!fPane.CreateControl(dialog, 1) || !fGroup.CreateControl(dialog, TXString(), false)) return false;
  return !fSearchAndReplace || fSearchAndReplace->CreateControls(dialog);
}

void CabinetMaterialManagerSwapPaneView::ArrangeControls() {
  fPane.AddFirstGroupControl(fGroup);
  if (!fSearchAndReplace) return;
  fSearchAndReplace->ArrangeControls();
  fSearchAndReplace->AddToGroupAsFirst(fGroup);
}

void CabinetMaterialManagerSwapPaneView::AlignRightEdges(uint16_t group, int16_t mode) {
  fPane.AlignRightEdge(int16_t(group), mode);
  if (fSearchAndReplace) fSearchAndReplace->AlignRightEdges(group, mode);
}

void CabinetMaterialManagerSwapPaneView::AlignBottomEdges(uint16_t group, int16_t mode) {
  fPane.AlignBottomEdge(int16_t(group), mode);
}

void CabinetMaterialManagerSwapPaneView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fPane.SetEdgeBinding(l, r, t, b);
  if (fSearchAndReplace) fSearchAndReplace->SetEdgeBindings(true, true, true, false);
}

void CabinetMaterialManagerSwapPaneView::SetHelpTexts() {
  if (fSearchAndReplace) fSearchAndReplace->SetHelpTexts();
}

bool CabinetMaterialManagerSwapPaneView::RouteEvent(TControlID id, int32_t eventData) {
  return fSearchAndReplace && fSearchAndReplace->RouteEvent(id, eventData);
}

}  // namespace Shelving
