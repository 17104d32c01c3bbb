/*
 * Routes the view's row events to the presenter of that row and hands the owner and the view on to
 * the rows.
 */
#include "MaterialDetails.h"

namespace Shelving {

MaterialDetailsPresenter::MaterialDetailsPresenter(MaterialManagerModel& model) : model(&model), components(model) {
  components.SetOwner(this);
}

void MaterialDetailsPresenter::SetView(IMaterialDetailsView* detailsView) {
  view = detailsView;
  components.SetView(detailsView);
}

void MaterialDetailsPresenter::OnNameChanged(int32_t row, const TXString& text) {
  // The note, row 7, has a name but neither pick button nor texture, hence the smaller limit
  // below. A row out of range is ignored.
  if (MaterialDetailsComponentPresenter* p = Row(row, kRows)) p->OnNameEdited(text);
}

void MaterialDetailsPresenter::OnPickButton(int32_t row) {
  if (MaterialDetailsComponentPresenter* p = Row(row, kRows - 1)) p->OnPickButton();
}

void MaterialDetailsPresenter::OnTextureChosen(int32_t row, int32_t index) {
  if (MaterialDetailsComponentPresenter* p = Row(row, kRows - 1)) p->OnTextureChosen(index);
}

}  // namespace Shelving
