// The settings dialog's front pane driven by the scripted user over the
// columns picked in the preview: the kind, handle and position it writes
// into the section model, the rule that a column's front and its boxes'
// fronts never exist together, and the controls it switches on and off.
#include <string>

#include "FurnitureModel.h"
#include "PickedElements.h"
#include "SectionModel.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "ShelvingFixture.h"
#include "ydhost/Companions.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class FrontPaneTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    // A handle symbol of the document in the folder the handle list shows.
    KDObjectHandle folder = gSDK->CreateSymbolFolder(TXString("Handles"));
    gSDK->AddObjectToContainer(gSDK->CreateSymbolDefinition(TXString("Knob")), folder);
    // The run's handle list over the document's handles.
    fResources = std::make_unique<FurnitureDialogResources>();
    fResources->handles.ReleaseList();
    fResources->handles.BuildFromDocument();
  }
  void TearDown() override {
    fResources.reset();
    ShelvingTest::TearDown();
  }
  std::unique_ptr<FurnitureDialogResources> fResources;
  static std::string Id(TControlID id) { return std::to_string(id); }
  // The user picks the column in the preview once the dialog is open (the
  // preview's initialisation clears every pick), then takes the steps.
  void ScriptWithPick(ShelfSettingsDialogComponents& components, int32_t column, const std::string& steps) {
    ydhost::UIDialogScript script;
    script.steps.push_back(ydhost::UIStep{"pick", {}, [&components, column](ydhost::UIDialog&) {
                                            components.Selection().SelectColumn(column);
                                            components.FrontPresenter().RefreshControls();
                                          }});
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    ydhost::UIModel::Of(host()).QueueScript(std::move(script));
  }
};

TEST_F(FrontPaneTest, APickedColumnTakesTheKindHandleAndPosition) {
  FurnitureModel model(600, 1800, 400);
  ShelfSettingsDialogComponents components;
  components.SetResources(fResources.get());
  components.Build(model, false);
  ShelfSettingsFrontView& front = components.FrontView();
  // Double door, the first handle, handle on top.
  ScriptWithPick(components, 0,
                 "set " + Id(front.KindID()) + " 3; set " + Id(front.HandleID()) + " 1; set " + Id(front.PositionID()) +
                     " 0; ok");
  EXPECT_EQ(components.Run(), 1);
  SectionModel* section = model.GetSectionModel();
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(GetFrontKind(section, 0), 3);
  EXPECT_EQ(GetHandleName(section, 0).GetStdString(), "Knob");
  EXPECT_EQ(GetHandlePosition(section, 0), 1);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  EXPECT_EQ(d->Find(front.KindID())->choices.size(), 9u);
  EXPECT_TRUE(d->Find(front.HandleID())->enabled);
  EXPECT_TRUE(d->Find(front.PositionID())->enabled);
  // The doors' group joined the attributes pane's list.
  bool doors = false;
  for (const ConstructionGroup& g : model.GetPartGroups()) doors = doors || g.Value() == 6;
  EXPECT_TRUE(doors);
  EXPECT_EQ(d->Find(45)->list->rows.size(), model.GetPartGroups().size());
}

// Nothing picked: the kind pull-down and the handle controls are off; a
// column without a front leaves the handle off; the position maps both ways.
TEST_F(FrontPaneTest, ControlsFollowWhatIsPicked) {
  FurnitureModel model(600, 1800, 400);
  {
    ShelfSettingsDialogComponents components(model);
    ScriptDialog("cancel");
    components.Run();
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    EXPECT_FALSE(d->Find(components.FrontView().KindID())->enabled);
    EXPECT_FALSE(d->Find(components.FrontView().HandleID())->enabled);
    EXPECT_FALSE(d->Find(components.FrontView().PositionID())->enabled);
    EXPECT_EQ(d->Find(components.FrontView().PositionID())->choices.size(), 3u);
  }
  {
    ShelfSettingsDialogComponents components(model);
    ScriptWithPick(components, 0, "cancel");
    components.Run();
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    EXPECT_TRUE(d->Find(components.FrontView().KindID())->enabled);
    EXPECT_EQ(d->Find(components.FrontView().KindID())->SelectedChoice(), 0);
    EXPECT_FALSE(d->Find(components.FrontView().HandleID())->enabled);
  }
  const int pairs[][2] = {{0, 1}, {1, 0}, {2, 2}};
  for (const auto& p : pairs) {
    EXPECT_EQ(FurnitureSettingsFrontPresenter::PositionOfIndex(p[0]), p[1]);
    EXPECT_EQ(FurnitureSettingsFrontPresenter::IndexOfPosition(p[1]), p[0]);
  }
  EXPECT_EQ(FurnitureSettingsFrontPresenter::IndexOfPosition(7), 1);
}

// A front for the whole column clears the fronts of its boxes.
TEST_F(FrontPaneTest, AColumnFrontClearsItsBoxFronts) {
  FurnitureModel model(600, 1800, 400);
  SectionModel* section = model.GetSectionModel();
  ASSERT_NE(section, nullptr);
  model.SetBoxCount(0, 2);
  SetFrontKind(section, BoxAddress(0, 1), 4);
  ASSERT_EQ(GetFrontKind(section, BoxAddress(0, 1)), 4);
  ShelfSettingsDialogComponents components(model);
  ScriptWithPick(components, 0, "set " + Id(components.FrontView().KindID()) + " 1; ok");
  EXPECT_EQ(components.Run(), 1);
  EXPECT_EQ(GetFrontKind(section, 0), 1);
  EXPECT_EQ(GetFrontKind(section, BoxAddress(0, 1)), 0);
}


// What the presenter tells a view of the pane's handle values.
struct HandleValuesView : IFurnitureSettingsFrontView {
  void SelectFrontKind(int32_t) override {}
  int32_t SetFrontKinds(const TXStringArray& t) override { return int32_t(t.GetSize()); }
  void EnableFrontKind(bool) override {}
  void EnableHandleLabel(bool) override {}
  void SelectHandle(int32_t) override {}
  void SetHandleList(int32_t) override {}
  void EnableHandle(bool) override {}
  void EnablePositionLabel(bool) override {}
  void SelectPosition(int32_t) override {}
  int32_t SetPositions(const TXStringArray& t) override { return int32_t(t.GetSize()); }
  void EnablePosition(bool) override {}
  void AddPosition(const TXString&) override {}
  void SetXInsetField(double v) override { xInset = v; }
  void EnableXInset(bool e) override { xInsetEnabled = e; }
  double xInset = -1;
  bool xInsetEnabled = false;
};

// Choosing a handle for a door without one switches the handle values on
// and shows the door's inset; a front kind too large for its box (five
// drawers in 100) is dropped at once, a fitting one stays.
TEST_F(FrontPaneTest, AChosenHandleShowsItsValuesAndAnUnfittingKindGoes) {
  FurnitureModel model(600, 1800, 400);
  SectionModel* section = model.GetSectionModel();
  ASSERT_NE(section, nullptr);
  SectionSelectionModel pick;
  HandleValuesView view;
  FurnitureSettingsFrontPresenter front(model, fResources->handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  SetFrontKind(section, 0, 1);
  pick.SelectColumn(0);
  front.RefreshControls();
  EXPECT_FALSE(view.xInsetEnabled);
  front.ChooseHandle(fResources->handles.FindIndex(TXString("Knob")));
  EXPECT_EQ(GetHandleName(section, 0).GetStdString(), "Knob");
  EXPECT_TRUE(view.xInsetEnabled);
  EXPECT_NEAR(view.xInset, 50, 1e-9);

  model.SetBoxCount(0, 2);
  model.SetBoxHeight(BoxAddress(0, 0), 100);
  model.SetBoxHeight(BoxAddress(0, 1), model.GetCorpusHeight() - 100);
  pick.SelectBox(BoxAddress(0, 0));
  for (const auto& [kind, kept] : {std::pair{8, 0}, std::pair{4, 4}}) {
    front.SetFrontKind(kind);
    EXPECT_EQ(GetFrontKind(section, BoxAddress(0, 0)), kept) << kind;
  }
}
}  // namespace

namespace {

class PlaceholderSymbolsTest : public ShelvingTest {};

// While the dialog's resources live the pseudo-handles and the handle and
// leg folders exist; afterwards what was made is gone, what the document
// had stays, and a folder that received a symbol meanwhile is kept.
TEST_F(PlaceholderSymbolsTest, MadeForTheRunAndRemovedAfterIt) {
  auto named = [](const char* name) { return gSDK->GetNamedObject(TXString(name)); };
  {
    FurnitureDialogResources resources;
    ASSERT_NE(named("<No Handle>"), nullptr);
    ASSERT_NE(named("<Different Handles>"), nullptr);
    KDObjectHandle handles = named("Furniture Handles");
    ASSERT_NE(handles, nullptr);
    EXPECT_NE(named("Furniture Legs"), nullptr);
    EXPECT_NE(named("BRANTWICK"), nullptr);
    EXPECT_EQ(gSDK->GetParentObject(named("<No Handle>")), handles);
  }
  for (const char* name : {"<No Handle>", "<Different Handles>", "Furniture Handles", "Furniture Legs",
                           "BRANTWICK"})
    EXPECT_EQ(named(name), nullptr) << name;

  // The document's own entry and a folder filled during the run stay.
  gSDK->CreateSymbolDefinition(TXString("<No Handle>"));
  {
    FurnitureDialogResources resources;
    EXPECT_EQ(resources.Placeholders().CreatedSymbols().size(), 1u);
    gSDK->AddObjectToContainer(gSDK->CreateSymbolDefinition(TXString("Brass Knob")), named("Furniture Handles"));
  }
  EXPECT_NE(named("<No Handle>"), nullptr);
  EXPECT_EQ(named("<Different Handles>"), nullptr);
  EXPECT_NE(named("Furniture Handles"), nullptr);
  EXPECT_NE(named("Brass Knob"), nullptr);
  EXPECT_EQ(named("Furniture Legs"), nullptr);
}

// The custom-part service's suspend flag is set exactly while the dialog's
// resources live; a missing service is skipped.
TEST_F(PlaceholderSymbolsTest, CustomPartServiceIsSuspendedWhileTheResourcesLive) {
  namespace companions = ydhost::companions;
  { FurnitureDialogResources resources; }
  EXPECT_TRUE(companions::Calls(host()).empty());

  ASSERT_TRUE(companions::Enable(host(), "CustomParts"));
  {
    FurnitureDialogResources resources;
    EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"CustomParts.12 true"}));
  }
  EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"CustomParts.12 true", "CustomParts.12 false"}));
}

}  // namespace

namespace {

class PaneOrderTest : public ShelvingTest {};

// Initialise and closing reach the panes in one order: the swap controller
// first, then the shelf back, sections, front, parts, plinth, preview, the
// attributes pane and its group list, the materials, the back page, the
// plinth and scribe details, the scribe last.
TEST_F(PaneOrderTest, TheDialogReachesThePanesInItsOrder) {
  FurnitureModel model(600, 1800, 400);
  ShelfSettingsDialogComponents components(model);
  const std::vector<DialogPresenter*>& panes = components.PanePresenters();
  auto at = [&](auto* probe) -> ptrdiff_t {
    using Wanted = std::remove_pointer_t<decltype(probe)>;
    for (size_t i = 0; i < panes.size(); ++i)
      if (dynamic_cast<Wanted*>(panes[i])) return ptrdiff_t(i);
    return -1;
  };
  const ptrdiff_t order[] = {
      at((FurnitureSettingsSwapControllerPresenter*)nullptr), at((FurnitureSettingsShelfBackPresenter*)nullptr),
      at((FurnitureSettingsSectionPresenter*)nullptr),        at((FurnitureSettingsFrontPresenter*)nullptr),
      at((FurnitureSettingsPartPresenter*)nullptr),           at((FurnitureSettingsPlinthPresenter*)nullptr),
      at((ShelfAttributesPresenter*)nullptr),                 at((AttributesConstructionGroupPresenter*)nullptr),
      at((CabinetMaterialManagerSwapPanePresenter*)nullptr),  at((BackDetailsSwapPanePresenter*)nullptr),
      at((PlinthScribeDetailsSwapPanePresenter*)nullptr),     at((FurnitureSettingsScribePresenter*)nullptr)};
  EXPECT_EQ(order[0], 0);
  for (size_t i = 1; i < std::size(order); ++i) {
    EXPECT_GE(order[i], 0) << i;
    EXPECT_LT(order[i - 1], order[i]) << i;
  }
  EXPECT_EQ(order[std::size(order) - 1], ptrdiff_t(panes.size()) - 1);
}

// A loaded custom default reaches the panes in this order: the general
// preview, the scribe and the plinth, the dimensions, the kind, the
// section, front and part, the view-dependent dimensions; the main preview
// through the section.
TEST_F(PaneOrderTest, ALoadedCustomDefaultReachesThePanesInItsOrder) {
  FurnitureModel model(600, 1800, 400);
  ShelfSettingsDialogComponents components(model);
  const std::vector<DialogPresenter*>& children = components.CustomDefaults().Children();
  ASSERT_EQ(children.size(), 9u);
  EXPECT_NE(dynamic_cast<SymbolPreviewPresenter*>(children[0]), nullptr);
  EXPECT_EQ(children[1], &components.ScribePresenter());
  EXPECT_EQ(children[2], &components.PlinthPresenter());
  EXPECT_NE(dynamic_cast<GeneralDimensionPresenter*>(children[3]), nullptr);
  EXPECT_NE(dynamic_cast<FurnitureSettingsShelfBackPresenter*>(children[4]), nullptr);
  EXPECT_NE(dynamic_cast<FurnitureSettingsSectionPresenter*>(children[5]), nullptr);
  EXPECT_EQ(children[6], &components.FrontPresenter());
  EXPECT_EQ(children[7], &components.PartPresenter());
  EXPECT_EQ(children[8], &components.ViewDependentPresenter());
}

}  // namespace
