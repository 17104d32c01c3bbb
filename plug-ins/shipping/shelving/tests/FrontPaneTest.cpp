// The settings dialog's front pane driven by the scripted user over the
// columns picked in the preview: the kind, handle and position it writes
// into the section model, the rule that a column's front and its boxes'
// fronts never exist together, and the controls it switches on and off.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../source/cabinet/CabinetSettingsDialog.h"
#include "DialogRun.h"
#include "FurnitureModel.h"
#include "PickedElements.h"
#include "SectionModel.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "StringResLoader.h"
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
  Built<ShelfSettingsDialogComponents> components(model, fResources.get());
  FurnitureSettingsFrontView& front = components.FrontView();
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
    Built<ShelfSettingsDialogComponents> components(model);
    ScriptDialog("cancel");
    components.Run();
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    EXPECT_FALSE(d->Find(components.FrontView().KindID())->enabled);
    EXPECT_FALSE(d->Find(components.FrontView().HandleID())->enabled);
    EXPECT_FALSE(d->Find(components.FrontView().PositionID())->enabled);
    EXPECT_EQ(d->Find(components.FrontView().PositionID())->choices.size(), 3u);
  }
  {
    Built<ShelfSettingsDialogComponents> components(model);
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
  Built<ShelfSettingsDialogComponents> components(model);
  ScriptWithPick(components, 0, "set " + Id(components.FrontView().KindID()) + " 1; ok");
  EXPECT_EQ(components.Run(), 1);
  EXPECT_EQ(GetFrontKind(section, 0), 1);
  EXPECT_EQ(GetFrontKind(section, BoxAddress(0, 1)), 0);
}


// What the presenter tells a view: the last value, text and enable state
// per control, by the control's name.
struct RecordingFrontView : IFurnitureSettingsFrontView {
  std::map<std::string, double> values;
  std::map<std::string, std::string> texts;
  std::map<std::string, bool> enabled;
  std::vector<std::string> kinds, positions;
  int32_t selectedKind = -1, selectedHandle = -1, selectedPosition = -1;
  int32_t handleList = -1;

  void SelectFrontKind(int32_t i) override { selectedKind = i; }
  int32_t SetFrontKinds(const TXStringArray& t) override {
    kinds.clear();
    for (size_t i = 0; i < t.GetSize(); ++i) kinds.push_back(t[i].GetStdString());
    return int32_t(t.GetSize());
  }
  void EnableFrontKind(bool e) override { enabled["kind"] = e; }
  void EnableGapButton(bool e) override { enabled["gap"] = e; }
  void ShowGapButton(bool) override {}
  void SetOption1(bool on) override { values["option1"] = on; }
  void EnableOption1(bool e) override { enabled["option1"] = e; }
  void SetOption2(bool on) override { values["option2"] = on; }
  void EnableOption2(bool e) override { enabled["option2"] = e; }
  void SetDistanceField(double v) override { Value("distance", v); }
  void SetDistanceText(const TXString& t) override { Text("distance", t); }
  void FocusDistance() override {}
  void EnableDistance(bool e) override { enabled["distance"] = e; }
  void ShowDistance(bool) override {}
  TControlID DistanceControlId() const override { return 0; }
  void EnableHandleLabel(bool e) override { enabled["handleLabel"] = e; }
  void SetHandleLabelText(const TXString&) override {}
  void SelectHandle(int32_t i) override { selectedHandle = i; }
  void SetHandleList(int32_t id) override { handleList = id; }
  void EnableHandle(bool e) override { enabled["handle"] = e; }
  void EnablePositionLabel(bool e) override { enabled["positionLabel"] = e; }
  void SetPositionLabelText(const TXString&) override {}
  void SelectPosition(int32_t i) override { selectedPosition = i; }
  int32_t SetPositions(const TXStringArray& t) override {
    positions.clear();
    for (size_t i = 0; i < t.GetSize(); ++i) positions.push_back(t[i].GetStdString());
    return int32_t(t.GetSize());
  }
  void EnablePosition(bool e) override { enabled["position"] = e; }
  void EnableXInsetLabel(bool e) override { enabled["xLabel"] = e; }
  void SetXInsetLabelText(const TXString&) override {}
  void SetXInsetField(double v) override { Value("x", v); }
  void SetXInsetText(const TXString& t) override { Text("x", t); }
  void FocusXInset() override {}
  void EnableXInset(bool e) override { enabled["x"] = e; }
  void ShowXInset(bool) override {}
  TControlID XInsetControlId() const override { return 0; }
  void EnableYInsetLabel(bool e) override { enabled["yLabel"] = e; }
  void SetYInsetLabelText(const TXString&) override {}
  void SetYInsetField(double v) override { Value("y", v); }
  void SetYInsetText(const TXString& t) override { Text("y", t); }
  void FocusYInset() override {}
  void EnableYInset(bool e) override { enabled["y"] = e; }
  void ShowYInset(bool) override {}
  TControlID YInsetControlId() const override { return 0; }
  void EnableRotationLabel(bool e) override { enabled["rotationLabel"] = e; }
  void SetRotationLabelText(const TXString&) override {}
  void SetRotationField(double v) override { Value("rotation", v); }
  void SetRotationText(const TXString& t) override { Text("rotation", t); }
  void FocusRotation() override {}
  void EnableRotation(bool e) override { enabled["rotation"] = e; }
  void ShowFrontKinds(const TXStringArray& t) override { SetFrontKinds(t); }
  void ShowFrontKindsMixed(const TXStringArray& t) override {
    SetFrontKinds(t);
    kinds.push_back(" ");
  }
  void AddPosition(const TXString& t) override { positions.push_back(t.GetStdString()); }

  // A field shows a value or a text: setting one clears the other.
  void Value(const std::string& field, double v) {
    values[field] = v;
    texts.erase(field);
  }
  void Text(const std::string& field, const TXString& t) {
    texts[field] = t.GetStdString();
    values.erase(field);
  }
};

// A preview that counts the updates it is sent.
struct CountingPreview : FurnitureSettingsPreviewPresenter {
  using FurnitureSettingsPreviewPresenter::FurnitureSettingsPreviewPresenter;
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override { ++updates; }
  int updates = 0;
};

// Choosing a handle for a door without one switches the handle values on
// and shows the door's inset; a front kind too large for its box (five
// drawers in 100) is dropped at once, a fitting one stays.
TEST_F(FrontPaneTest, AChosenHandleShowsItsValuesAndAnUnfittingKindGoes) {
  FurnitureModel model(600, 1800, 400);
  SectionModel* section = model.GetSectionModel();
  ASSERT_NE(section, nullptr);
  SectionSelectionModel pick;
  RecordingFrontView view;
  FurnitureSettingsFrontPresenter front(model, fResources->handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  SetFrontKind(section, 0, 1);
  pick.SelectColumn(0);
  front.RefreshControls();
  EXPECT_FALSE(view.enabled["x"]);
  EXPECT_FALSE(view.enabled["xLabel"]);
  front.ChooseHandle(fResources->handles.FindIndex(TXString("Knob")));
  EXPECT_EQ(GetHandleName(section, 0).GetStdString(), "Knob");
  // Label and field each switched on.
  for (const char* c : {"x", "xLabel", "y", "yLabel", "rotation", "rotationLabel"}) EXPECT_TRUE(view.enabled[c]) << c;
  EXPECT_NEAR(view.values["x"], 50, 1e-9);

  model.SetBoxCount(0, 2);
  model.SetBoxHeight(BoxAddress(0, 0), 100);
  model.SetBoxHeight(BoxAddress(0, 1), model.GetCorpusHeight() - 100);
  pick.SelectBox(BoxAddress(0, 0));
  for (const auto& [kind, kept] : {std::pair{8, 0}, std::pair{4, 4}}) {
    front.SetFrontKind(kind);
    EXPECT_EQ(GetFrontKind(section, BoxAddress(0, 0)), kept) << kind;
  }
}

// The pull-downs act on the value their event carries, not on what the
// control happens to show.
TEST_F(FrontPaneTest, KindAndPositionTakeTheirEventsValue) {
  FurnitureModel model(600, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  FurnitureSettingsFrontView& front = components.FrontView();
  ScriptWithPick(components, 0, "event " + Id(front.KindID()) + " 4; event " + Id(front.PositionID()) + " 2; ok");
  EXPECT_EQ(components.Run(), 1);
  SectionModel* section = model.GetSectionModel();
  EXPECT_EQ(GetFrontKind(section, 0), 4);
  EXPECT_EQ(GetHandlePosition(section, 0), 2);
}

// The three check classes: every picked front's value against the first
// picked column's (else the first picked box's), exactly; a NaN differs
// from everything, a front the model does not hold reads 0, and nothing
// picked differs in nothing. A differing value shows an empty field.
TEST_F(FrontPaneTest, HandleValueChecksCompareEveryPickedFrontWithTheFirst) {
  FurnitureModel model(900, 1800, 400);
  model.SetColumnCount(3);
  model.SetBoxCount(2, 2);
  SectionModel* section = model.GetSectionModel();
  ResolveElement(section, 0)->Handle().SetInsetPoint(YDPoint2D(30, 10));
  ResolveElement(section, 0)->Handle().SetRotation(5);
  ResolveElement(section, 1)->Handle().SetInsetPoint(YDPoint2D(30, 12));
  ResolveElement(section, 1)->Handle().SetRotation(5);
  ResolveElement(section, BoxAddress(2, 1))->Handle().SetInsetPoint(YDPoint2D(30 + 1e-12, 10));
  ResolveElement(section, BoxAddress(2, 1))->Handle().SetRotation(std::nan(""));
  struct Case {
    std::vector<int32_t> columns;
    std::vector<BoxAddress> boxes;
    bool x, y, rotation;
  } cases[] = {
      {{}, {}, false, false, false},
      {{0}, {}, false, false, false},
      {{0, 1}, {}, false, true, false},
      {{0}, {BoxAddress(2, 1)}, true, false, true},
      {{}, {BoxAddress(2, 1)}, false, false, true},
      {{0}, {BoxAddress(2, 5)}, true, true, true},
      {{}, {BoxAddress(2, 0), BoxAddress(2, 5)}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.columns) + " " + std::to_string(c.boxes.size()));
    SectionSelectionModel pick;
    for (const BoxAddress& b : c.boxes) pick.ToggleBox(b);
    pick.SetSelectedColumns(c.columns);
    EXPECT_EQ(IsHandleXInsetHeterogenousHelper().IsHeterogenous(model, &pick), c.x);
    EXPECT_EQ(IsHandleYInsetHeterogenousHelper().IsHeterogenous(model, &pick), c.y);
    EXPECT_EQ(IsHandleRotationHeterogenousHelper().IsHeterogenous(model, &pick), c.rotation);
  }
  EXPECT_FALSE(IsHandleXInsetHeterogenousHelper().IsHeterogenous(model, nullptr));

  SectionSelectionModel pick;
  pick.SetSelectedColumns({0, 1});
  RecordingFrontView view;
  FurnitureSettingsFrontPresenter front(model, fResources->handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  front.RefreshHandleValues();
  EXPECT_NEAR(view.values["x"], 30, 1e-9);
  EXPECT_EQ(view.texts.count("y"), 1u);
  EXPECT_EQ(view.texts["y"], "");
  EXPECT_NEAR(view.values["rotation"], 5, 1e-9);
}

// Picked fronts of different kinds: the kinds with one blank entry after
// them, the blank selected; choosing it changes no front.
TEST_F(FrontPaneTest, DifferentKindsShowABlankEntryThatChangesNothing) {
  FurnitureModel model(900, 1800, 400);
  model.SetColumnCount(2);
  SectionModel* section = model.GetSectionModel();
  SetFrontKind(section, 0, 1);
  SetFrontKind(section, 1, 4);
  SectionSelectionModel pick;
  pick.SetSelectedColumns({0, 1});
  RecordingFrontView view;
  FurnitureSettingsFrontPresenter front(model, fResources->handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  front.RefreshControls();
  ASSERT_EQ(view.kinds.size(), 10u);
  EXPECT_EQ(view.kinds.back(), " ");
  EXPECT_EQ(view.selectedKind, 9);
  front.SetFrontKind(9);
  EXPECT_EQ(GetFrontKind(section, 0), 1);
  EXPECT_EQ(GetFrontKind(section, 1), 4);
  // The same kind again: the nine kinds alone, the kind selected.
  SetFrontKind(section, 1, 1);
  front.RefreshControls();
  EXPECT_EQ(view.kinds.size(), 9u);
  EXPECT_EQ(view.selectedKind, 1);

  // The cabinet offers five kinds: its blank comes right after them, at 5,
  // and choosing it changes no front either (index 9 would select nothing,
  // and index 5 taken for a kind would rewrite every picked front).
  SetFrontKind(section, 1, 2);
  RecordingFrontView cabinetView;
  CabinetSettingsFrontPresenter cabinet(model, fResources->handles, nullptr);
  cabinet.SetView(&cabinetView);
  cabinet.SetSelection(&pick);
  cabinet.RefreshControls();
  ASSERT_EQ(cabinetView.kinds.size(), 6u);
  EXPECT_EQ(cabinetView.kinds.back(), " ");
  EXPECT_EQ(cabinetView.selectedKind, 5);
  cabinet.SetFrontKind(5);
  EXPECT_EQ(GetFrontKind(section, 0), 1);
  EXPECT_EQ(GetFrontKind(section, 1), 2);
}

// Picked fronts with different handles: the different-handles placeholder
// joins the handle list and is selected; choosing it writes nothing; once
// the fronts agree it leaves the list again.
TEST_F(FrontPaneTest, DifferentHandlesShowTheirPlaceholderWhileTheyDiffer) {
  gSDK->AddObjectToContainer(gSDK->CreateSymbolDefinition(TXString("Bar")), gSDK->GetNamedObject(TXString("Handles")));
  fResources->handles.ReleaseList();
  fResources->handles.BuildFromDocument();
  const TXString different = StringResLoader::GetLoader(11027)->LoadString(2);
  auto listed = [&] {
    TXStringArray names;
    fResources->handles.CollectNames(names);
    for (size_t i = 0; i < names.GetSize(); ++i)
      if (names[i].Equal(different)) return true;
    return false;
  };
  FurnitureModel model(900, 1800, 400);
  model.SetColumnCount(2);
  SectionModel* section = model.GetSectionModel();
  for (int32_t c : {0, 1}) SetFrontKind(section, c, 1);
  SetHandleName(section, 0, TXString("Knob"));
  SetHandleName(section, 1, TXString("Bar"));
  SectionSelectionModel pick;
  pick.SetSelectedColumns({0, 1});
  RecordingFrontView view;
  FurnitureSettingsFrontPresenter front(model, fResources->handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  front.RefreshControls();
  ASSERT_TRUE(listed());
  const int32_t placeholder = fResources->handles.FindIndex(different);
  EXPECT_EQ(view.selectedHandle, placeholder);
  EXPECT_EQ(view.handleList, fResources->handles.GetListId());
  front.ChooseHandle(placeholder);
  EXPECT_EQ(GetHandleName(section, 0).GetStdString(), "Knob");
  EXPECT_EQ(GetHandleName(section, 1).GetStdString(), "Bar");
  SetHandleName(section, 1, TXString("Knob"));
  front.RefreshControls();
  EXPECT_FALSE(listed());
  EXPECT_EQ(view.selectedHandle, fResources->handles.FindIndex(TXString("Knob")));
}

// A handle list whose first entry is named like the no-handle placeholder
// in other letters: the placeholders are known by their exact names only.
class CaseVariantHandles : public YDSymbolsResourceList {
 public:
  CaseVariantHandles() : YDSymbolsResourceList(Kind::Handles) {}
  TXString GetItemName(int32_t index) const override {
    return index == 0 ? TXString("<no handle>") : YDSymbolsResourceList::GetItemName(index);
  }
  TXString Import(int32_t index) override {
    imported.push_back(index);
    return GetItemName(index);
  }
  std::vector<int32_t> imported;
};

TEST_F(FrontPaneTest, PlaceholdersAreKnownByTheirExactNamesAndNoEntryImportsNothing) {
  FurnitureModel model(600, 1800, 400);
  SectionModel* section = model.GetSectionModel();
  SetFrontKind(section, 0, 1);
  SetHandleName(section, 0, TXString("Knob"));
  SectionSelectionModel pick;
  pick.SelectColumn(0);
  CaseVariantHandles handles;
  handles.BuildFromDocument();
  RecordingFrontView view;
  FurnitureSettingsFrontPresenter front(model, handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  // No entry before the first (a pop-up event of 0): nothing imported, the
  // handle kept.
  front.ChooseHandle(-1);
  EXPECT_TRUE(handles.imported.empty());
  EXPECT_EQ(GetHandleName(section, 0).GetStdString(), "Knob");
  front.ChooseHandle(0);
  EXPECT_EQ(handles.imported, (std::vector<int32_t>{0}));
  EXPECT_EQ(GetHandleName(section, 0).GetStdString(), "<no handle>");
  // The placeholder's own name empties the handle.
  class Exact : public CaseVariantHandles {
    TXString GetItemName(int32_t index) const override {
      return index == 0 ? HandleSettings::NoHandleName() : YDSymbolsResourceList::GetItemName(index);
    }
  } exact;
  exact.BuildFromDocument();
  FurnitureSettingsFrontPresenter second(model, exact, nullptr);
  second.SetView(&view);
  second.SetSelection(&pick);
  second.ChooseHandle(0);
  EXPECT_TRUE(exact.imported.empty());
  EXPECT_TRUE(GetHandleName(section, 0).IsEmpty());
}

// The front-gap button with nothing picked: the dialog starts from the
// default gap, no front changes, and the preview is told all the same.
class RecordedGapPresenter : public FurnitureSettingsFrontPresenter {
 public:
  using FurnitureSettingsFrontPresenter::FurnitureSettingsFrontPresenter;
  bool RunFrontGapDialog(FrontGap& gap, int32_t) override {
    given.push_back(gap);
    gap.SetTop(9);
    return true;
  }
  std::vector<FrontGap> given;
};

TEST_F(FrontPaneTest, TheGapButtonTellsThePreviewEvenWithNothingPicked) {
  FurnitureModel model(600, 1800, 400);
  SectionModel* section = model.GetSectionModel();
  SetFrontKind(section, 0, 1);
  const FrontGap before = ResolveElement(section, 0)->GetFrontGap();
  SectionSelectionModel pick;
  CountingPreview preview(model);
  RecordingFrontView view;
  RecordedGapPresenter front(model, fResources->handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  front.SetPreviewPresenter(&preview);
  front.OnFrontGapButton();
  ASSERT_EQ(front.given.size(), 1u);
  EXPECT_TRUE(front.given[0] == FrontGap());
  EXPECT_TRUE(ResolveElement(section, 0)->GetFrontGap() == before);
  EXPECT_EQ(preview.updates, 1);
  pick.SelectColumn(0);
  front.OnFrontGapButton();
  EXPECT_DOUBLE_EQ(ResolveElement(section, 0)->GetFrontGap().Top(), 9);
  EXPECT_EQ(preview.updates, 2);
}

// The dialog starts from the picked fronts' common gap: a box the model
// does not hold has no front and leaves the gap as the others give it.
TEST_F(FrontPaneTest, APickedBoxWithoutAFrontLeavesTheGapAsTheOthersGiveIt) {
  FurnitureModel model(600, 1800, 400);
  SectionModel* section = model.GetSectionModel();
  SectionBoxBase* box = ResolveElement(section, BoxAddress(0, 0));
  ASSERT_NE(box, nullptr);
  FrontGap gap = box->GetFrontGap();
  gap.SetTop(7);
  box->SetFrontGap(gap);
  SectionSelectionModel pick;
  pick.SelectBox(BoxAddress(0, 0));
  pick.ToggleBox(BoxAddress(0, 99));
  ASSERT_EQ(pick.GetSelectedBoxCount(), 2);
  RecordingFrontView view;
  RecordedGapPresenter front(model, fResources->handles, nullptr);
  front.SetView(&view);
  front.SetSelection(&pick);
  front.OnFrontGapButton();
  ASSERT_EQ(front.given.size(), 1u);
  EXPECT_TRUE(front.given[0] == gap);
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

  // A member of host type 90 is nothing of weight: the folder goes all the same.
  {
    FurnitureDialogResources resources;
    KDObjectHandle legs = named("Furniture Legs");
    ASSERT_NE(legs, nullptr);
    doc().NewObject(90, ydhost::Document::IdOf(legs));
    ASSERT_EQ(gSDK->GetObjectType(gSDK->GetFirstMemberObject(legs)), 90);
  }
  EXPECT_EQ(named("Furniture Legs"), nullptr);
}

// A symbol that bears the handle folder's name is no folder: the
// pseudo-handles are not put inside it.
TEST_F(PlaceholderSymbolsTest, AnObjectOfTheFoldersNameThatIsNoFolderTakesNoSymbols) {
  KDObjectHandle impostor = gSDK->CreateSymbolDefinition(TXString("Furniture Handles"));
  ASSERT_NE(impostor, nullptr);
  {
    FurnitureDialogResources resources;
    KDObjectHandle none = gSDK->GetNamedObject(TXString("<No Handle>"));
    ASSERT_NE(none, nullptr);
    EXPECT_NE(gSDK->GetParentObject(none), impostor);
  }
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Furniture Handles")), impostor);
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
  Built<ShelfSettingsDialogComponents> components(model);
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
  Built<ShelfSettingsDialogComponents> components(model);
  const std::vector<DialogPresenter*>& children = components.CustomDefaults().Children();
  ASSERT_EQ(children.size(), 10u);
  EXPECT_NE(dynamic_cast<SymbolPreviewPresenter*>(children[0]), nullptr);
  EXPECT_EQ(children[1], &components.GeneralPanePresenter());
  EXPECT_EQ(children[2], &components.ScribePresenter());
  EXPECT_EQ(children[3], &components.PlinthPresenter());
  EXPECT_NE(dynamic_cast<GeneralDimensionPresenter*>(children[4]), nullptr);
  EXPECT_NE(dynamic_cast<FurnitureSettingsShelfBackPresenter*>(children[5]), nullptr);
  EXPECT_NE(dynamic_cast<FurnitureSettingsSectionPresenter*>(children[6]), nullptr);
  EXPECT_EQ(children[7], &components.FrontPresenter());
  EXPECT_EQ(children[8], &components.PartPresenter());
  EXPECT_EQ(children[9], &components.ViewDependentPresenter());
}

// The general pane is among the custom defaults' children and they among
// its dependants: setting the dialog down still ends, and reaches the
// custom defaults.
TEST_F(PaneOrderTest, SettingTheDialogDownEndsThoughTheGeneralPaneAndTheCustomDefaultsHoldEachOther) {
  FurnitureModel model(600, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  const std::vector<DialogPresenter*>& dependants = components.GeneralPanePresenter().Dependants();
  ASSERT_NE(std::find(dependants.begin(), dependants.end(), &components.CustomDefaults()), dependants.end());
  const std::vector<DialogPresenter*>& children = components.CustomDefaults().Children();
  ASSERT_NE(std::find(children.begin(), children.end(), &components.GeneralPanePresenter()), children.end());
  // Without the stop the two would set each other down until the stack ran
  // out; twice, so the stop is let go after the first.
  components.GeneralPanePresenter().Finish();
  components.GeneralPanePresenter().Finish();
  components.CustomDefaults().Finish();
}

}  // namespace
