// The cabinet's shelf-back view: the check box is made as for the shelf, but
// what the presenter asks of it (check, show, enable) leaves it as it was.
#include "../source/cabinet/CabinetSettingsViews.h"
#include "BackModel.h"
#include "CodeLayoutDialog.h"
#include "FurnitureModel.h"
#include "ShelvingFixture.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class CabinetSettingsViewsTest : public ShelvingTest {};

constexpr int32_t kHasBackCheck = 30;

TEST_F(CabinetSettingsViewsTest, TheCabinetsShelfBackViewIgnoresThePresenter) {
  struct Case {
    bool cabinet;
    bool checked, visible, enabled;  // the check box after the requests
  };
  for (const Case& c : {Case{false, true, false, false}, Case{true, false, true, true}}) {
    SCOPED_TRACE(c.cabinet ? "cabinet" : "shelf");
    FurnitureModel model(600, 720, 560);
    ASSERT_NE(model.GetBackModel(), nullptr);
    model.GetBackModel()->SetHasBack(true);
    FurnitureSettingsShelfBackPresenter presenter(model, nullptr);
    CodeLayoutDialog dialog;
    std::unique_ptr<FurnitureSettingsShelfBackView> view;
    if (c.cabinet)
      view = std::make_unique<CabinetSettingsShelfBackView>(dialog, &presenter);
    else
      view = std::make_unique<ShelfSettingsShelfBackView>(dialog, &presenter);
    dialog.build = [&](CodeLayoutDialog& d) {
      ASSERT_TRUE(view->CreateControls(&d));
      view->ArrangeControls();
      view->AddToDialogAsFirst(d);
      presenter.Initialise();
      view->ShowHasBack(false);
      view->EnableHasBack(false);
    };
    ScriptDialog("cancel");
    dialog.RunDialogLayout(TXString());
    const ydhost::UIControl* check = ydhost::UIModel::Of(host()).Last()->Find(kHasBackCheck);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->state, c.checked);
    EXPECT_EQ(check->visible, c.visible);
    EXPECT_EQ(check->enabled, c.enabled);
  }
}

}  // namespace
