// The settings dialog's attributes pane driven by the scripted user: the
// construction-group list, the class chooser with its extra entry, the fill
// and pen pull-downs with their sub-panes, the resource thumbnails and the
// fill settings dialogs their buttons open; what each control writes into
// the working model's attributes.
#include <string>
#include <vector>

#include "BackModel.h"
#include "DialogRun.h"
#include "FurnitureModel.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "ShelvingFixture.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class AttributesPaneTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    for (const char16_t* name : {u"Cross", u"Brick"}) doc().NewResource(66, name);
    for (const char16_t* name : {u"Sunset", u"Dawn"}) doc().NewResource(120, name);
    for (const char16_t* name : {u"Oak", u"Ash"}) doc().NewResource(97, name);
    // The pane's lists over the document's own resources.
    fResources = std::make_unique<FurnitureDialogResources>();
    for (RJResourceList* list : std::initializer_list<RJResourceList*>{
             &fResources->textures, &fResources->hatches, &fResources->gradients}) {
      list->ReleaseList();
      list->BuildFromDocument();
    }
  }
  void TearDown() override {
    fResources.reset();
    ShelvingTest::TearDown();
  }
  std::unique_ptr<ShelfSettingsDialogComponents> Open(FurnitureModel& model) {
    return std::make_unique<Built<ShelfSettingsDialogComponents>>(model, fResources.get());
  }
  std::unique_ptr<FurnitureDialogResources> fResources;
  // The row of the group in the dialog's list 45.
  static int32_t RowOf(ydhost::UIDialog& d, int32_t group) {
    const ydhost::UIControl* list = d.Find(45);
    if (!list || !list->list) return -1;
    const std::string name = ConstructionGroup(group).DisplayName().GetStdString();
    const std::u16string wanted(name.begin(), name.end());
    for (size_t r = 0; r < list->list->rows.size(); ++r)
      if (!list->list->rows[r].cells.empty() && list->list->rows[r].cells[0].text == wanted) return int32_t(r);
    return -1;
  }
  // The first group of the model, its row found by a first, cancelled run.
  int32_t FirstGroupRow(FurnitureModel& model, int32_t& group) {
    const std::vector<ConstructionGroup> groups = model.GetPartGroups();
    if (groups.empty()) return -1;
    group = groups.front().Value();
    auto components = Open(model);
    ScriptDialog("cancel");
    components->Run();
    return RowOf(*ydhost::UIModel::Of(host()).Last(), group);
  }
};

// The pane's controls in the dialog: the group list holds one row per group
// of the model, the pull-downs their entries, the fill and pen swap
// controls one pane per kind, the class chooser the extra entry once.
TEST_F(AttributesPaneTest, ThePaneShowsTheGroupsKindsAndTheExtraClassEntry) {
  FurnitureModel model(600, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  ScriptDialog("cancel");
  components.Run();
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->Find(45), nullptr);
  ASSERT_TRUE(d->Find(45)->list);
  EXPECT_EQ(d->Find(45)->list->rows.size(), model.GetPartGroups().size());
  EXPECT_GT(model.GetPartGroups().size(), 0u);
  ASSERT_NE(d->Find(49), nullptr);
  EXPECT_EQ(d->Find(49)->choices.size(), 8u);
  EXPECT_EQ(d->Find(83)->choices.size(), 4u);
  EXPECT_EQ(d->Find(93)->choices.size(), 3u);
  EXPECT_EQ(d->Find(70)->panes.size(), 7u);
  EXPECT_EQ(d->Find(78)->panes.size(), 3u);
  // The fill swap control lines up with the value column of the pull-downs.
  auto columnGroup = [](const ydhost::UIControl* c) {
    for (const ydhost::UIAlignment& a : c->alignments)
      if (a.mode == 1) return int32_t(a.group);
    return int32_t(-1);
  };
  EXPECT_NE(columnGroup(d->Find(49)), -1);
  EXPECT_EQ(columnGroup(d->Find(70)), columnGroup(d->Find(49)));
  // The fill none pane's right edge lines up with the other fill panes'.
  auto rightGroup = [](const ydhost::UIControl* c) {
    for (const ydhost::UIAlignment& a : c->alignments)
      if (a.edge == 'R' && a.mode == 0) return int32_t(a.group);
    return int32_t(-1);
  };
  ASSERT_NE(d->Find(71), nullptr);
  ASSERT_NE(d->Find(72), nullptr);
  EXPECT_NE(rightGroup(d->Find(71)), -1);
  EXPECT_EQ(rightGroup(d->Find(71)), rightGroup(d->Find(72)));
  // The swap area: general, construction, attributes, two empty panes and
  // the materials, so the attributes entry shows the attributes pane.
  ASSERT_NE(d->Find(10), nullptr);
  ASSERT_EQ(d->Find(10)->panes.size(), 6u);
  EXPECT_EQ(d->Find(10)->panes[2], 17);
  EXPECT_EQ(d->Find(10)->panes[5], 16);
  // The extra class entry is added on every refresh but shown once.
  const std::u16string special = u"<Class of the Part>";
  size_t found = 0;
  for (const auto& c : d->Find(47)->choices) found += c == special;
  EXPECT_EQ(found, 1u);
  // The pane's own preview offers its views and render modes.
  EXPECT_FALSE(d->Find(107)->choices.empty());
  EXPECT_FALSE(d->Find(109)->choices.empty());
  // No group is chosen: the default model, whose choosers are off.
  EXPECT_FALSE(d->Find(49)->enabled);
  EXPECT_FALSE(d->Find(47)->enabled);
}

// A chosen group's fill, pen, class and texture as the user sets them, each
// written into that group's model only; another group keeps the defaults.
TEST_F(AttributesPaneTest, TheChosenGroupTakesWhatThePaneSets) {
  FurnitureModel model(600, 1800, 400);
  int32_t group = -1;
  const int32_t row = FirstGroupRow(model, group);
  ASSERT_GE(row, 0);
  {
    auto opened = Open(model);
    ShelfSettingsDialogComponents& components = *opened;
    // Row, then hatch fill with the second hatch, dash pen 3/10, the class
    // of the part, texture mode 1 with the second texture.
    ScriptDialog("lbselect 45 " + std::to_string(row) + "; set 49 3; set 59 2; set 83 2; set 91 3,10; " +
                 "set 47 \"<Class of the Part>\"; set 93 1; set 94 2; ok");
    EXPECT_EQ(components.Run(), 1);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    // Now a group's own model: the choosers are on, the fill swap shows the
    // hatch pane (kind 4), the pen swap the dash pane (kind 3).
    EXPECT_TRUE(d->Find(49)->enabled);
    EXPECT_EQ(d->Find(70)->selectedPane, 3);
    EXPECT_EQ(d->Find(78)->selectedPane, 2);
    EXPECT_TRUE(d->Find(94)->enabled);
    // Choosing the row refreshed the pane again: the extra class entry is
    // still there once.
    size_t special = 0;
    for (const auto& c : d->Find(47)->choices) special += c == u"<Class of the Part>";
    EXPECT_EQ(special, 1u);
  }
  const AttributesModel* m = model.GetPartAttributes().Find(group);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetFillKind(), FillKind::Hatch);
  EXPECT_EQ(m->GetHatchName().GetStdString(), "Brick");
  EXPECT_EQ(m->GetPenKind(), PenKind::Dash);
  EXPECT_EQ(m->GetDashLineStyle().dashNumber, 3);
  EXPECT_EQ(m->GetDashLineStyle().weight, 10);
  EXPECT_EQ(m->GetClassModel().GetMode(), 3);
  EXPECT_EQ(m->GetTextureMode(), 1);
  EXPECT_EQ(m->GetTextureName().GetStdString(), "Ash");
  for (const ConstructionGroup& g : model.GetPartGroups())
    if (g.Value() != group) EXPECT_EQ(model.GetPartAttributes().Find(g.Value()), nullptr) << g.Value();
}

// The hatch and gradient edit buttons open their settings dialogs on a copy:
// OK keeps it, Cancel leaves the group's settings as they were.
TEST_F(AttributesPaneTest, EditButtonsKeepTheSettingsOnlyAfterOK) {
  struct Case {
    const char* fill;    // the fill pull-down's entry
    const char* button;  // the sub-pane's edit button
    const char* inner;   // the settings dialog's steps
    double offsetX;
  };
  // Hatch: its own mapping with both axes; gradient: a first axis.
  const Case cases[] = {{"3", "60", "set 10 1; set 16 10; set 18 10; set 12 5; ok", 5},
                        {"3", "60", "set 10 1; set 16 10; set 18 10; set 12 5; cancel", 0},
                        {"5", "66", "set 17 10; set 13 7; ok", 7},
                        {"5", "66", "set 17 10; set 13 7; cancel", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.inner);
    FurnitureModel model(600, 1800, 400);
    int32_t group = -1;
    const int32_t row = FirstGroupRow(model, group);
    ASSERT_GE(row, 0);
    auto components = Open(model);
    ScriptDialog("lbselect 45 " + std::to_string(row) + "; set 49 " + c.fill + "; click " + c.button + "; ok");
    ScriptDialog(c.inner);
    EXPECT_EQ(components->Run(), 1);
    const AttributesModel* m = model.GetPartAttributes().Find(group);
    ASSERT_NE(m, nullptr);
    const double x = std::string(c.button) == "60" ? m->GetHatchSettings().GetOffsetX()
                                                   : m->GetGradientSettings().GetOffsetX();
    EXPECT_DOUBLE_EQ(x, c.offsetX);
  }
}

// The shelf back pane: its check button mirrors the back model; a change
// writes the flag and refills the attributes pane's group list from the
// model's groups.
TEST_F(AttributesPaneTest, TheBackCheckButtonWritesTheModelAndRefillsTheGroupList) {
  FurnitureModel model(600, 1800, 400);
  ASSERT_NE(model.GetBackModel(), nullptr);
  ASSERT_TRUE(model.GetBackModel()->HasBack());
  const size_t groupsWithBack = model.GetPartGroups().size();
  {
    Built<ShelfSettingsDialogComponents> components(model);
    ScriptDialog("click 30; ok");
    EXPECT_EQ(components.Run(), 1);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    EXPECT_FALSE(d->Find(30)->state);
    EXPECT_EQ(d->Find(45)->list->rows.size(), model.GetPartGroups().size());
  }
  EXPECT_FALSE(model.GetBackModel()->HasBack());
  {
    Built<ShelfSettingsDialogComponents> components(model);
    ScriptDialog("click 30; cancel");
    components.Run();
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    // The dialog opened showing the model's flag, then the user ticked it.
    EXPECT_TRUE(d->Find(30)->state);
    EXPECT_EQ(d->Find(45)->list->rows.size(), groupsWithBack);
  }
}

}  // namespace
