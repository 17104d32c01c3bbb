// The scribe and plinth panes after an accepted change: the attributes
// pane's construction-group list gets the model's groups anew, as the
// other panes that add or remove parts do.
#include <filesystem>
#include <fstream>
#include <vector>

#include "AttributesConstructionGroups.h"
#include "FurnitureModel.h"
#include "PlinthPane.h"
#include "ResourceLists.h"
#include "ScribePane.h"
#include "SettingsPanes.h"
#include "ShelvingFixture.h"
#include "ydhost/Files.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class PlinthScribePanesTest : public ShelvingTest {
 protected:
  static std::vector<int32_t> GroupIds(const FurnitureModel& model) {
    std::vector<int32_t> ids;
    for (const ConstructionGroup& g : model.GetPartGroups()) ids.push_back(g.Value());
    return ids;
  }
  static std::vector<int32_t> Listed(const ConstructionGroupSelection& selection) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < selection.GetCount(); ++i) ids.push_back(selection.GetId(i));
    return ids;
  }
  ConstructionGroupAttributes attributes;
  ConstructionGroupSelection selection{&attributes};
  AttributesConstructionGroupPresenter groups{selection, nullptr};
};

TEST_F(PlinthScribePanesTest, AnAcceptedScribeChangeRefreshesTheGroupList) {
  FurnitureModel model(900, 1800, 400);
  ASSERT_NE(model.GetScribeModel(), nullptr);
  model.GetScribeModel()->SetEnabled(false);
  FurnitureSettingsScribePresenter presenter(model, &groups, nullptr);
  presenter.OnScribeToggled(true);
  ASSERT_TRUE(model.GetScribeModel()->IsEnabled());
  EXPECT_FALSE(Listed(selection).empty());
  EXPECT_EQ(Listed(selection), GroupIds(model));
  // A typed height that does not fit changes nothing and refreshes nothing.
  selection.SetIds({});
  presenter.OnHeightTyped(1790);
  EXPECT_TRUE(Listed(selection).empty());
  presenter.OnHeightTyped(200);
  EXPECT_EQ(Listed(selection), GroupIds(model));
  // The recess refreshes only the children.
  selection.SetIds({});
  presenter.OnRecessTyped(20);
  EXPECT_TRUE(Listed(selection).empty());
}

TEST_F(PlinthScribePanesTest, AnAcceptedPlinthChangeRefreshesTheGroupList) {
  FurnitureModel model(900, 1800, 400);
  ASSERT_NE(model.GetPlinthModel(), nullptr);
  model.GetPlinthModel()->SetEnabled(false);
  YDSymbolsResourceList legs = YDSymbolsResourceList::Legs();
  FurnitureSettingsPlinthPresenter presenter(model, legs, &groups);
  presenter.OnPlinthToggled(true);
  ASSERT_TRUE(model.GetPlinthModel()->IsEnabled());
  EXPECT_FALSE(Listed(selection).empty());
  EXPECT_EQ(Listed(selection), GroupIds(model));
}

// The leg pop-up shows the leg list once however often the pane is shown
// again: every notice from another pane runs the presenter's update.
struct PaneDialog : ViewBasedDialog {
  bool CreateDialogLayout() override { return false; }
  void OnDDXInitialize() override {}
};

TEST_F(PlinthScribePanesTest, TheLegPopupShowsTheLegListOnceAfterEveryUpdate) {
  const std::filesystem::path folder = ydhost::StandardFolder(host(), 14, false, u"SHELF/LEGS");
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "legs.txt");
    for (const char* n : {"Leg A", "Leg B", "Leg C"}) out << "16\t" << n << "\n";
  }
  YDSymbolsResourceList legs = YDSymbolsResourceList::Legs();
  legs.BuildFull();
  ASSERT_EQ(legs.EntryCount(), 4);  // "-" (the document has no leg), then the library's three
  FurnitureModel model(900, 1800, 400);
  PaneDialog dialog;
  ASSERT_TRUE(dialog.CreateLayout(TXString("Plinth"), TXString("OK"), TXString("Cancel"), false, false, false));
  FurnitureSettingsPlinthPresenter presenter(model, legs, &groups);
  FurnitureSettingsPlinthView view(dialog, &presenter);
  ASSERT_TRUE(view.CreateControls(&dialog));
  ydhost::UIControl* popup = ydhost::UIModel::Of(host()).Find(dialog.GetDialogID())->Find(view.LegID());
  ASSERT_NE(popup, nullptr);
  presenter.UpdateView();
  EXPECT_EQ(popup->imageItems, (std::vector<int32_t>{1, 2, 3, 4}));
  presenter.OnModelChanged(PresenterUpdateNotice());
  presenter.OnModelChanged(PresenterUpdateNotice());
  EXPECT_EQ(popup->imageItems, (std::vector<int32_t>{1, 2, 3, 4}));
  legs.ReleaseList();
  std::error_code ec;
  std::filesystem::remove(folder / "legs.txt", ec);
}

// A column or box count that is taken refreshes the list too; a refused
// count leaves the model's groups as they were listed.
TEST_F(PlinthScribePanesTest, AChangedColumnOrBoxCountRefreshesTheGroupList) {
  FurnitureModel model(900, 1800, 400);
  SectionSelectionModel picked;
  FurnitureSettingsSectionPresenter presenter(model, &groups, nullptr);
  presenter.SetSelection(&picked);
  presenter.OnColumnCountChanged(2);
  ASSERT_EQ(model.GetColumnCount(), 2);
  EXPECT_FALSE(Listed(selection).empty());
  EXPECT_EQ(Listed(selection), GroupIds(model));
  selection.SetIds({});
  picked.SetSelectedColumns({0});
  presenter.OnBoxCountChanged(3);
  ASSERT_EQ(model.GetBoxCount(0), 3);
  EXPECT_EQ(Listed(selection), GroupIds(model));
}

}  // namespace
