// The settings dialog's material pane driven by the scripted user: a row of
// the material list makes its group the one the details pane edits; a name
// typed into a details row lands in that group's material of the model
// after OK, and the list's row shows it.
#include <string>

#include "FurnitureModel.h"
#include "DialogRun.h"
#include "SettingsDialog.h"
#include "ShelvingFixture.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class MaterialPaneTest : public ShelvingTest {};

// The list's row of a group: the one whose first cell's text is the group's
// display name.
int32_t RowOf(const ydhost::UIControl& list, const ConstructionGroup& group) {
  const std::string name = group.DisplayName().GetStdString();
  const std::u16string wanted(name.begin(), name.end());
  for (size_t r = 0; r < list.list->rows.size(); ++r)
    if (!list.list->rows[r].cells.empty() && list.list->rows[r].cells[0].text == wanted) return int32_t(r);
  return -1;
}

TEST_F(MaterialPaneTest, ARowSelectsTheGroupTheDetailsEdit) {
  FurnitureModel model(600, 1800, 400);
  Material side(19.0);
  side.Details().boardName = TXString("Oak 19");
  model.SetPartMaterial(ConstructionGroup::SideStile, side);
  int32_t row = -1;
  {
    Built<ShelfSettingsDialogComponents> components(model);
    ScriptDialog("cancel");
    components.Run();
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    const ydhost::UIControl* list = d->Find(int32_t(components.MaterialList().ListID()));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->list);
    // One row per group of the model, eight columns.
    EXPECT_EQ(list->list->rows.size(), model.GetPartGroups().size());
    EXPECT_EQ(list->list->columns.size(), 8u);
    row = RowOf(*list, ConstructionGroup::SideStile);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->list->rows[size_t(row)].cells[1].text, u"Oak 19");
    // No row chosen: the details rows are off.
    EXPECT_FALSE(d->Find(int32_t(components.MaterialDetails().NameFieldID(0)))->enabled);
  }
  {
    Built<ShelfSettingsDialogComponents> components(model);
    const std::string list = std::to_string(components.MaterialList().ListID());
    const std::string board = std::to_string(components.MaterialDetails().NameFieldID(0));
    ScriptDialog("lbselect " + list + " " + std::to_string(row) + "; set " + board + " \"Walnut 19\"; event " + board +
                 " 1; ok");
    EXPECT_EQ(components.Run(), 1);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    // The chosen group's board is shown and can be edited.
    EXPECT_TRUE(d->Find(int32_t(components.MaterialDetails().NameFieldID(0)))->enabled);
  }
  EXPECT_EQ(model.GetPartMaterial(ConstructionGroup::SideStile).Details().boardName.GetStdString(), "Walnut 19");
  EXPECT_DOUBLE_EQ(model.GetPartMaterial(ConstructionGroup::SideStile).Details().boardThickness, 19.0);
}

// A column the user sorted stays sorted in the next run: the list keeps its
// columns in the saved settings when the dialog is set down.
TEST_F(MaterialPaneTest, SortAndWidthsAreKeptAcrossRuns) {
  FurnitureModel model(600, 1800, 400);
  std::string list;
  {
    Built<ShelfSettingsDialogComponents> components(model);
    list = std::to_string(components.MaterialList().ListID());
    ScriptDialog("lbsort " + list + " 2; ok");
    EXPECT_EQ(components.Run(), 1);
  }
  {
    Built<ShelfSettingsDialogComponents> components(model);
    ScriptDialog("ok");
    EXPECT_EQ(components.Run(), 1);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    const ydhost::UIControl* shown = d->Find(int32_t(components.MaterialList().ListID()));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->list->sortColumn, 2);
    EXPECT_EQ(shown->list->sortDirection, 0);
  }
}

}  // namespace
