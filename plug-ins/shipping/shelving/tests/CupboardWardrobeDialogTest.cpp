// The cupboard's and the wardrobe's settings dialogs, which the module
// builds but does not register: their settings columns, the section view
// without box rows, the kind view that takes no calls, and the cupboard's
// preview that picks no side or partition; and the shelf's general pane,
// whose corpus design view shows nothing.
#include <algorithm>
#include <memory>
#include <string>

#include "BackModel.h"
#include "DialogRun.h"
#include "CustomDefaultsPane.h"
#include "CodeLayoutDialog.h"
#include "FurnitureModel.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "ShelvingFixture.h"
#include "StringResLoader.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class CupboardWardrobeDialogTest : public ShelvingTest {
 protected:
  static bool Has(const ydhost::UIDialog& d, TControlID id) { return id != 0 && d.Find(int32_t(id)) != nullptr; }
  static bool HasText(const ydhost::UIDialog& d, const std::string& text) {
    for (const auto& c : d.controls)
      if (TXString(c->text).GetStdString() == text) return true;
    return false;
  }
};

// The cupboard's and the wardrobe's starters differ from the shelf's only in
// their data: the record format of their defaults, the plug-in object over a
// placed piece and the components.
TEST_F(CupboardWardrobeDialogTest, EachKindsStarterMakesItsOwnDefaultsObjectAndComponents) {
  ShelfSettingsDialogStarter shelf;
  CupboardSettingsDialogStarter cupboard;
  WardrobeSettingsDialogStarter wardrobe;
  EXPECT_NE(dynamic_cast<ShelfSettingsDialogComponents*>(shelf.CreateComponents().get()), nullptr);
  EXPECT_NE(dynamic_cast<CupboardSettingsDialogComponents*>(cupboard.CreateComponents().get()), nullptr);
  EXPECT_NE(dynamic_cast<WardrobeSettingsDialogComponents*>(wardrobe.CreateComponents().get()), nullptr);
  EXPECT_NE(dynamic_cast<CupboardSettingsDialogComponents*>(CreateCupboardComponents().get()), nullptr);
  EXPECT_NE(dynamic_cast<WardrobeSettingsDialogComponents*>(CreateWardrobeComponents().get()), nullptr);
  const KDObjectHandle placed = ydhost::Document::HandleOf(doc().NewObject(86, 0).id);
  EXPECT_NE(dynamic_cast<ShelfPluginObject<CupboardUniversalName>*>(cupboard.CreatePluginObject(placed).get()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfPluginObject<WardrobeUniversalName>*>(wardrobe.CreatePluginObject(placed).get()), nullptr);
  struct Case {
    FurnitureSettingsDialogStarter* starter;
    const char* format;
  };
  for (const Case& c : {Case{&shelf, "RJ KX Shelf"}, Case{&cupboard, "RJ KX Cupboard"}, Case{&wardrobe, "RJ KX Wardrobe"}}) {
    std::unique_ptr<IFurniturePluginBase> node = c.starter->CreateDefaultsNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsParametricFormat());
    TXString name;
    if (node->GetObjectHandle()) gSDK->GetObjectName(node->GetObjectHandle(), name);
    EXPECT_EQ(name.GetStdString(), c.format);
  }
}

// The plinth and scribe presenters of the details pane have its preview as
// their child, so that their changes reach it.
TEST_F(CupboardWardrobeDialogTest, TheDetailPanesPlinthAndScribeTellTheirPreview) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  const std::vector<DialogPresenter*>& details = components.DetailsPanePresenter().Children();
  ASSERT_EQ(details.size(), 3u);
  for (size_t i : {size_t(0), size_t(1)}) EXPECT_EQ(details[i]->Children(), std::vector<DialogPresenter*>{details[2]});
}

TEST_F(CupboardWardrobeDialogTest, TheCupboardsColumnHasNoBoxRowsPartOrScribe) {
  FurnitureModel model(900, 1800, 400);
  model.SetColumnCount(2);
  Built<CupboardSettingsDialogComponents> components(model);
  EXPECT_EQ(components.FurnitureKind(), 4);
  const FurnitureSettingsSectionView& section = components.SectionView();
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->errors.empty());
  EXPECT_TRUE(Has(*d, section.ColumnCountID()));
  EXPECT_TRUE(Has(*d, section.ColumnWidthID()));
  EXPECT_FALSE(Has(*d, section.BoxCountID()));
  EXPECT_FALSE(Has(*d, section.BoxHeightModeID()));
  EXPECT_EQ(section.BoxHeightID(), 0);
  // The front view follows the section view directly.
  const ydhost::UIControl* front = d->Find(int32_t(components.FrontView().GetMainControl()->GetControlID()));
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->reference, int32_t(const_cast<FurnitureSettingsSectionView&>(section).GetMainControl()->GetControlID()));
  // The part view's controls are made but not placed in the column.
  const ydhost::UIControl* part = d->Find(int32_t(components.PartView().GetMainControl()->GetControlID()));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->placement, ydhost::UIPlacement::None);
  EXPECT_FALSE(HasText(*d, StringResLoader::GetLoader(11005)->LoadString(72).GetStdString()));
}

// The cupboard's part presenter leaves its pane empty; the wardrobe's fills
// the construction choices.
TEST_F(CupboardWardrobeDialogTest, OnlyTheCupboardsPartPresenterLeavesItsPaneEmpty) {
  struct Recording : IFurnitureSettingsPartView {
    int calls = 0;
    void SelectChoice(int32_t) override { ++calls; }
    void SetChoices(const TXStringArray&) override { ++calls; }
    void EnableChoices(bool) override { ++calls; }
    void AddChoice(const TXString&) override { ++calls; }
  };
  FurnitureModel model(900, 1800, 400);
  model.SetColumnCount(2);
  Built<CupboardSettingsDialogComponents> cupboard(model);
  Built<WardrobeSettingsDialogComponents> wardrobe(model);
  for (auto* components : {static_cast<FurnitureSettingsDialogComponents*>(&cupboard),
                           static_cast<FurnitureSettingsDialogComponents*>(&wardrobe)}) {
    Recording view;
    FurnitureSettingsPartPresenter& presenter = components->PartPresenter();
    presenter.SetView(&view);
    presenter.UpdateView();
    presenter.OnModelChanged(PresenterUpdateNotice());
    presenter.FillChoices();
    presenter.RefreshOnUpdate();
    const bool isCupboard = components == &cupboard;
    EXPECT_EQ(view.calls == 0, isCupboard) << (isCupboard ? "cupboard" : "wardrobe");
    // A refresh asked for by name still shows the pane's state.
    view.calls = 0;
    presenter.Refresh();
    EXPECT_GT(view.calls, 0) << (isCupboard ? "cupboard" : "wardrobe");
  }
}

TEST_F(CupboardWardrobeDialogTest, TheWardrobeKeepsItsPartAndScribeButNoBoxRows) {
  FurnitureModel model(900, 1800, 400);
  Built<WardrobeSettingsDialogComponents> components(model);
  EXPECT_EQ(components.FurnitureKind(), 3);
  const FurnitureSettingsSectionView& section = components.SectionView();
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->errors.empty());
  EXPECT_TRUE(Has(*d, section.ColumnCountID()));
  EXPECT_FALSE(Has(*d, section.BoxCountID()));
  EXPECT_TRUE(Has(*d, components.PartView().GetMainControl()->GetControlID()));
  // The kind view's box (25) is made, though not in the column.
  EXPECT_TRUE(Has(*d, 25));
}

// Each kind sizes the attributes pane's construction-group list (control 45)
// itself and opens the custom defaults on its own current design, kept in
// its own folder.
TEST_F(CupboardWardrobeDialogTest, EachKindSizesItsGroupListAndNamesItsOwnCurrentDesign) {
  struct Row {
    const char* kind;
    int16_t height;
    const char* first;
    const char* saved;
    uint16_t saveDialog;
    int16_t specialClassEntry;
  };
  for (const Row& row :
       {Row{"shelf", 50, "Current Shelf", "The design was saved into the library file.", 11037, 2},
        Row{"cupboard", 36, "Current Cupboard", "The cupboard design was saved into the library file.", 11059, 3},
        Row{"wardrobe", 44, "Current Wardrobe", "The wardrobe design was saved into the library file.", 11060, 2}}) {
    SCOPED_TRACE(row.kind);
    FurnitureModel model(900, 1800, 400);
    std::unique_ptr<FurnitureSettingsDialogComponents> components;
    const std::string kind = row.kind;
    if (kind == "shelf") components = std::make_unique<Built<ShelfSettingsDialogComponents>>(model);
    if (kind == "cupboard") components = std::make_unique<Built<CupboardSettingsDialogComponents>>(model);
    if (kind == "wardrobe") components = std::make_unique<Built<WardrobeSettingsDialogComponents>>(model);
    const CustomDefaultsPaths& paths = components->CustomDefaults().Paths();
    EXPECT_EQ(dynamic_cast<const ShelfCustomDefaultsPaths*>(&paths) != nullptr, kind == "shelf");
    EXPECT_EQ(dynamic_cast<const CupboardCustomDefaultsPaths*>(&paths) != nullptr, kind == "cupboard");
    EXPECT_EQ(dynamic_cast<const WardrobeCustomDefaultsPaths*>(&paths) != nullptr, kind == "wardrobe");
    EXPECT_EQ(components->CustomDefaults().GetSaveDialogTable(), row.saveDialog);
    EXPECT_EQ(components->AttributesPresenter().SpecialClassEntry(), row.specialClassEntry);
    TXStringArray categories;
    components->CustomDefaults().FillCategories(categories);
    ASSERT_FALSE(categories.IsEmpty());
    EXPECT_EQ(categories[0].GetStdString(), row.first);
    // Each kind tells of a save into the library with its own notice.
    const std::vector<ydhost::UIAlert>& alerts = ydhost::UIModel::Of(host()).Alerts();
    const size_t before = alerts.size();
    components->CustomDefaults().ShowSavedNotice(TXString("C:\\lib.ydx"));
    ASSERT_EQ(alerts.size(), before + 1);
    EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[0]), row.saved);
    ScriptDialog("cancel");
    EXPECT_EQ(components->Run(), 2);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->errors.empty());
    const ydhost::UIControl* list = d->Find(45);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->widthChars, 20);
    EXPECT_EQ(list->heightLines, row.height);
  }
}

// What a scribe change does (the picked boxes cleared, the boxes refitted)
// reaches the section pane, the front pane and the preview, in that order.
TEST_F(CupboardWardrobeDialogTest, TheScribeTellsTheSectionsTheFrontsAndThePreview) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  const std::vector<DialogPresenter*>& children = components.ScribePresenter().Children();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_NE(dynamic_cast<FurnitureSettingsSectionPresenter*>(children[0]), nullptr);
  EXPECT_EQ(children[1], &components.FrontPresenter());
  EXPECT_EQ(children[2], &components.PreviewPresenter());
}

// The sections tell the fronts, the parts, then the general dimensions;
// the general dimensions tell the kind's pane, the sections and the general
// preview, which also hears of the corpus design.
TEST_F(CupboardWardrobeDialogTest, TheSectionsAndTheGeneralDimensionsTellTheirPanesInOrder) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  EXPECT_EQ(components.SectionPresenter().Children(),
            (std::vector<DialogPresenter*>{&components.FrontPresenter(), &components.PartPresenter(),
                                           &components.DimensionPresenter()}));
  const std::vector<DialogPresenter*>& dimensions = components.DimensionPresenter().Children();
  ASSERT_EQ(dimensions.size(), 3u);
  EXPECT_EQ(dimensions[0], &components.KindPresenter());
  EXPECT_NE(dynamic_cast<FurnitureSettingsSectionPresenter*>(dimensions[1]), nullptr);
  EXPECT_NE(dynamic_cast<SymbolPreviewPresenter*>(dimensions[2]), nullptr);
  // The kind's pane tells nobody; the fronts do not tell the general preview.
  EXPECT_TRUE(components.KindPresenter().Children().empty());
  for (DialogPresenter* child : components.FrontPresenter().Children())
    EXPECT_EQ(dynamic_cast<SymbolPreviewPresenter*>(child), nullptr);
}

// A kind that chooses only what every kind must gets the base's general
// pane, corpus design, back kind and preview; the shelf, the cupboard and
// the wardrobe get the shelf family's.
TEST_F(CupboardWardrobeDialogTest, TheBasesClassesAreTheFullOnesAndTheShelfFamilysItsOwn) {
  struct PlainKind : FurnitureSettingsDialogComponents {
    int32_t FurnitureKind() const override { return 2; }
    int16_t GetContextualHelpIndex() const override { return 2; }
    std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) override {
      return std::make_unique<ShelfSettingsDialog>(presenter);
    }
    std::unique_ptr<FurnitureSettingsShelfBackView> CreateKindView(
        ViewBasedDialog& dialog, FurnitureSettingsShelfBackPresenter* presenter) override {
      return std::make_unique<ShelfSettingsShelfBackView>(dialog, presenter);
    }
  };
  FurnitureModel model(900, 1800, 400);
  auto shelfFamily = [](FurnitureSettingsDialogComponents& c) {
    return std::vector<bool>{dynamic_cast<ShelfSettingsGeneralSwapPaneView*>(c.GeneralPanePresenter().GetView()) != nullptr,
                             dynamic_cast<ShelfCorpusDesignView*>(&c.DesignView()) != nullptr,
                             dynamic_cast<ShelfBackKindView*>(c.BackPageView().Child(0)) != nullptr,
                             dynamic_cast<ShelfWardrobeSettingsPreviewPresenter*>(&c.PreviewPresenter()) != nullptr};
  };
  Built<PlainKind> plain(model);
  Built<ShelfSettingsDialogComponents> shelf(model);
  Built<CupboardSettingsDialogComponents> cupboard(model);
  Built<WardrobeSettingsDialogComponents> wardrobe(model);
  EXPECT_EQ(shelfFamily(plain), (std::vector<bool>{false, false, false, false}));
  EXPECT_NE(dynamic_cast<BackKindView*>(plain.BackPageView().Child(0)), nullptr);
  EXPECT_EQ(shelfFamily(shelf), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(shelfFamily(cupboard), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(shelfFamily(wardrobe), (std::vector<bool>{true, true, true, true}));
}

// A kind that makes its own section presenter and scribe view has them
// wired into the dialog like the base's.
TEST_F(CupboardWardrobeDialogTest, AKindsOwnSectionPresenterAndScribeViewAreTheDialogs) {
  FurnitureModel model(900, 1800, 400);
  DialogRunRecords run(model);
  struct OwnScribeView : FurnitureSettingsScribeView {
    using FurnitureSettingsScribeView::FurnitureSettingsScribeView;
  };
  struct OwnSectionPresenter : FurnitureSettingsSectionPresenter {
    using FurnitureSettingsSectionPresenter::FurnitureSettingsSectionPresenter;
  };
  struct OwnComponents : ShelfSettingsDialogComponents {
    std::unique_ptr<FurnitureSettingsScribeView> CreateScribeView(
        ViewBasedDialog& dialog, FurnitureSettingsScribePresenter* presenter) override {
      return std::make_unique<OwnScribeView>(dialog, presenter);
    }
    std::unique_ptr<FurnitureSettingsSectionPresenter> CreateSectionPresenter(
        FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
        MaterialListPresenter* materialList) override {
      return std::make_unique<OwnSectionPresenter>(model, groups, materialList);
    }
  } components;
  run.BuildComponents(components, model, false);
  EXPECT_NE(dynamic_cast<OwnScribeView*>(&components.ScribeView()), nullptr);
  const std::vector<DialogPresenter*>& scribeChildren = components.ScribePresenter().Children();
  ASSERT_FALSE(scribeChildren.empty());
  EXPECT_NE(dynamic_cast<OwnSectionPresenter*>(scribeChildren[0]), nullptr);
}

// A committed dimension reaches the shelf back pane, which shows the
// model's back again; the general dimensions tell the kind's pane first,
// then the sections, and the general preview last.
TEST_F(CupboardWardrobeDialogTest, ACommittedDimensionRefreshesTheShelfBackPane) {
  struct BackView : IFurnitureSettingsShelfBackView {
    std::vector<bool> checked;
    void SetHasBackChecked(bool on) override { checked.push_back(on); }
    void ShowHasBack(bool) override {}
    void EnableHasBack(bool) override {}
  } view;
  // The dialog is not run, so the other panes' views write to controls
  // the host has not made.
  failOnViolation = false;
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  ASSERT_NE(model.GetBackModel(), nullptr);
  components.KindPresenter().SetView(&view);
  const bool hasBack = !model.GetBackModel()->HasBack();
  model.GetBackModel()->SetHasBack(hasBack);
  components.DimensionPresenter().OnDimensionCommitted();
  EXPECT_EQ(view.checked, std::vector<bool>{hasBack});
  const std::vector<DialogPresenter*>& children = components.DimensionPresenter().Children();
  ASSERT_GE(children.size(), 3u);
  EXPECT_EQ(children[0], &components.KindPresenter());
  EXPECT_NE(dynamic_cast<FurnitureSettingsSectionPresenter*>(children[1]), nullptr);
  EXPECT_NE(dynamic_cast<SymbolPreviewPresenter*>(children.back()), nullptr);
}

// The settings column, top to bottom: the shelf's section, part (one unit
// closer), front, scribe, plinth and shelf back; the wardrobe's the same
// without the shelf back.
TEST_F(CupboardWardrobeDialogTest, TheSettingsColumnReadsSectionPartFrontScribePlinthKind) {
  for (const bool wardrobe : {false, true}) {
    SCOPED_TRACE(wardrobe ? "wardrobe" : "shelf");
    FurnitureModel model(900, 1800, 400);
    auto components = BuiltOneOf<ShelfSettingsDialogComponents, WardrobeSettingsDialogComponents>(wardrobe, model);
    auto id = [](DialogView& v) { return int32_t(v.GetMainControl()->GetControlID()); };
    std::vector<int32_t> column = {id(components->SectionView()), id(components->PartView()),
                                   id(components->FrontView()), id(components->ScribeView()),
                                   id(components->PlinthView())};
    if (!wardrobe) column.push_back(id(components->KindView()));
    ScriptDialog("cancel");
    EXPECT_EQ(components->Run(), 2);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->errors.empty());
    for (size_t i = 1; i < column.size(); ++i) {
      const ydhost::UIControl* c = d->Find(column[i]);
      ASSERT_NE(c, nullptr) << i;
      EXPECT_EQ(c->placement, ydhost::UIPlacement::Below) << i;
      EXPECT_EQ(c->reference, column[i - 1]) << i;
      EXPECT_EQ(c->spacing, i == 1 ? -1 : 0) << i;
    }
    if (wardrobe) {
      // The wardrobe's kind view makes its box and check button too; they
      // only stay out of the settings column.
      EXPECT_TRUE(Has(*d, 25));
      EXPECT_TRUE(Has(*d, 30));
      const ydhost::UIControl* box = d->Find(25);
      ASSERT_NE(box, nullptr);
      EXPECT_NE(box->reference, column.back());
    }
  }
}

// The column is filled step by step through the kind's operations, each
// placing its view below its own neighbour: a kind that leaves out the part
// step still has the front view below the part view, which stays unplaced.
TEST_F(CupboardWardrobeDialogTest, AKindsDialogPlacesTheColumnsViewsThroughItsOwnSteps) {
  struct NoPartStepDialog : ShelfSettingsDialog {
    using ShelfSettingsDialog::ShelfSettingsDialog;
    void ArrangePartView() override {}
  };
  struct NoPartStep : ShelfSettingsDialogComponents {
    std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) override {
      return std::make_unique<NoPartStepDialog>(presenter);
    }
  };
  FurnitureModel model(900, 1800, 400);
  Built<NoPartStep> components(model);
  auto id = [](DialogView& v) { return int32_t(v.GetMainControl()->GetControlID()); };
  ScriptDialog("cancel");
  components.Run();
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  const ydhost::UIControl* front = d->Find(id(components.FrontView()));
  const ydhost::UIControl* part = d->Find(id(components.PartView()));
  ASSERT_TRUE(front && part);
  EXPECT_EQ(part->placement, ydhost::UIPlacement::None);
  EXPECT_EQ(front->reference, id(components.PartView()));
  EXPECT_EQ(d->Find(id(components.ScribeView()))->reference, id(components.FrontView()));
  EXPECT_EQ(d->Find(id(components.PlinthView()))->reference, id(components.ScribeView()));
}

// The components delete the dialog after every presenter and view it was
// shown with.
TEST_F(CupboardWardrobeDialogTest, TheComponentsDeleteTheDialogAfterItsViews) {
  static std::vector<std::string> gone;
  gone.clear();
  struct ProbeDialog : ShelfSettingsDialog {
    using ShelfSettingsDialog::ShelfSettingsDialog;
    ~ProbeDialog() override { gone.push_back("dialog"); }
  };
  struct ProbeScribeView : FurnitureSettingsScribeView {
    using FurnitureSettingsScribeView::FurnitureSettingsScribeView;
    ~ProbeScribeView() override { gone.push_back("scribe"); }
  };
  struct Probing : ShelfSettingsDialogComponents {
    std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) override {
      return std::make_unique<ProbeDialog>(presenter);
    }
    std::unique_ptr<FurnitureSettingsScribeView> CreateScribeView(
        ViewBasedDialog& dialog, FurnitureSettingsScribePresenter* presenter) override {
      return std::make_unique<ProbeScribeView>(dialog, presenter);
    }
  };
  FurnitureModel model(900, 1800, 400);
  DialogRunRecords run(model);
  auto components = std::make_unique<Probing>();
  run.BuildComponents(*components, model, false);
  components.reset();
  EXPECT_EQ(gone, (std::vector<std::string>{"scribe", "dialog"}));
}

// The cupboard's and the wardrobe's plinth view closes the settings column:
// its bottom edge lines up with the settings box's, and it keeps its width
// and follows the height as the box does. The cupboard's part view, made
// but not placed, still lines up with the column in both groups.
TEST_F(CupboardWardrobeDialogTest, TheCupboardsAndWardrobesPlinthViewClosesTheColumn) {
  for (const bool wardrobe : {false, true}) {
    SCOPED_TRACE(wardrobe ? "wardrobe" : "cupboard");
    FurnitureModel model(900, 1800, 400);
    auto components = BuiltOneOf<CupboardSettingsDialogComponents, WardrobeSettingsDialogComponents>(wardrobe, model);
    auto id = [](DialogView& v) { return int32_t(v.GetMainControl()->GetControlID()); };
    const int32_t plinthID = id(components->PlinthView());
    const int32_t partID = id(components->PartView());
    const int32_t sectionID = id(components->SectionView());
    ScriptDialog("cancel");
    EXPECT_EQ(components->Run(), 2);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->errors.empty());
    const ydhost::UIControl* plinth = d->Find(plinthID);
    const ydhost::UIControl* box = d->Find(20);
    ASSERT_TRUE(plinth && box);
    EXPECT_TRUE(plinth->bindings[0]);
    EXPECT_FALSE(plinth->bindings[1]);
    EXPECT_TRUE(plinth->bindings[2]);
    EXPECT_TRUE(plinth->bindings[3]);
    bool sharesBoxBottom = false;
    for (const ydhost::UIAlignment& a : plinth->alignments)
      if (a.edge == 'B')
        for (const ydhost::UIAlignment& b : box->alignments)
          sharesBoxBottom = sharesBoxBottom || (b.edge == 'B' && b.group == a.group);
    EXPECT_TRUE(sharesBoxBottom);
    // The part view is in the section view's groups.
    const ydhost::UIControl* part = d->Find(partID);
    const ydhost::UIControl* section = d->Find(sectionID);
    ASSERT_TRUE(part && section);
    ASSERT_FALSE(section->alignments.empty());
    for (const ydhost::UIAlignment& a : section->alignments) {
      bool inGroup = false;
      for (const ydhost::UIAlignment& b : part->alignments) inGroup = inGroup || b.group == a.group;
      EXPECT_TRUE(inGroup) << a.group;
    }
  }
}

// The host makes the shelf dialog's controls pane by pane: the kind's own
// view, section, front, part and preview, then the scribe and plinth, then
// the back details, the plinth and scribe details, the material pane and
// last the attributes pane.
TEST_F(CupboardWardrobeDialogTest, TheShelfDialogsPanesMakeTheirControlsInTheirOrder) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  auto id = [](DialogView& v) { return int32_t(v.GetMainControl()->GetControlID()); };
  const std::vector<int32_t> order = {id(components.KindView()),   id(components.SectionView()),
                                      id(components.FrontView()),  id(components.PartView()),
                                      18,                          id(components.ScribeView()),
                                      id(components.PlinthView()), 13,
                                      14,                          135,
                                      45};
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  auto made = [&](int32_t control) {
    for (size_t i = 0; i < d->controls.size(); ++i)
      if (d->controls[i]->id == control) return ptrdiff_t(i);
    return ptrdiff_t(-1);
  };
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_GE(made(order[i]), 0) << order[i];
    if (i > 0) EXPECT_LT(made(order[i - 1]), made(order[i])) << order[i];
  }  // The preview's drawing surface was attached to the dialog as its parent.
  EXPECT_EQ(components.PreviewView().GetDrawingSurface().GetParentDialog(), &components.Dialog());
}

// The shelf's general pane keeps its corpus design presenter but shows no
// design control; the shelf's section view has both box rows.
TEST_F(CupboardWardrobeDialogTest, TheShelfsGeneralPaneHasNoCorpusDesignControls) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  const FurnitureSettingsSectionView& section = components.SectionView();
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->errors.empty());
  EXPECT_FALSE(HasText(*d, StringResLoader::GetLoader(11005)->LoadString(72).GetStdString()));
  EXPECT_FALSE(HasText(*d, StringResLoader::GetLoader(11005)->LoadString(71).GetStdString()));
  EXPECT_EQ(components.DesignView().TopChoiceID(), 0);
  EXPECT_TRUE(Has(*d, section.BoxCountID()));
  EXPECT_TRUE(Has(*d, section.BoxHeightID()));
  // With no column picked the box count is 0, which its field shows empty.
  EXPECT_EQ(TXString(d->Find(int32_t(section.BoxCountID()))->text).GetStdString(), "");
}

// The shelf's corpus design view answers every operation of its view
// without a call to the host: none of its controls is ever made.
TEST_F(CupboardWardrobeDialogTest, TheShelfsCorpusDesignViewTouchesNoControl) {
  FurnitureModel model(900, 1800, 400);
  CorpusDesignPresenter presenter(model);
  CodeLayoutDialog dialog;
  ShelfCorpusDesignView view(&presenter, dialog);
  EXPECT_TRUE(view.CreateControls(&dialog));
  host().Log().Clear();
  TXStringArray texts;
  texts.Append(TXString("One"));
  view.EnableTopLabel(false);
  view.SetTopLabelText(TXString("Upper"));
  view.SelectTopChoice(0);
  view.SetTopChoices(texts);
  view.EnableTopChoice(false);
  view.EnableBottomLabel(false);
  view.SetBottomLabelText(TXString("Lower"));
  view.SelectBottomChoice(0);
  view.SetBottomChoices(texts);
  view.EnableBottomChoice(false);
  view.AlignExtraEdges(9, 1);
  view.AlignRightEdges(9, 1);
  view.SetEdgeBindings(true, true, false, false);
  view.ArrangeControls();
  view.SetHelpTexts();
  EXPECT_EQ(host().Log().Size(), 0u);
  // Its presenter still runs over it.
  presenter.SetView(&view);
  presenter.UpdateView();
  EXPECT_TRUE(violations.empty());
  EXPECT_EQ(view.TopChoiceID(), 0);
  EXPECT_EQ(view.BottomChoiceID(), 0);
  EXPECT_FALSE(view.RouteEvent(1, 0));
}

// The shelf's general pane holds a view-dependent dimensions view that shows
// nothing and answers no control, while its presenter is initialised with
// the other panes (here seen through a view of its own handed to it).
TEST_F(CupboardWardrobeDialogTest, TheShelfsViewDependentDimensionsPresenterWorksWithoutControls) {
  struct Seen : IViewDependentDimensionsView {
    void EnableExplanation(bool) override {}
    void SetExplanationText(const TXString&) override {}
    void SetFrontModeState(bool) override { ++calls; }
    void EnableFrontMode(bool) override {}
    void SetSideModeState(bool) override { ++calls; }
    void EnableSideMode(bool) override {}
    void SetLength(CutLength, double) override {}
    void SetLengthText(CutLength, const TXString&) override {}
    void EnableLength(CutLength, bool) override {}
    void EnablePicture(bool) override {}
    void SetPictureImage(const TXString&) override {}
    void ApplyFrontModeHelpTexts() override {}
    void ApplySideModeHelpTexts() override {}
    int calls = 0;
  };
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  EXPECT_EQ(components.ViewDependentView().FrontModeId(), 0);
  EXPECT_EQ(components.ViewDependentView().LengthId(CutLength::RX), 0);
  Seen seen;
  components.ViewDependentPresenter().SetView(&seen);
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->errors.empty());
  EXPECT_GT(seen.calls, 0);
  EXPECT_FALSE(HasText(*d, StringResLoader::GetLoader(11100)->LoadString(1).GetStdString()));
}

// The view-dependent dimensions' own swap pane (control 15): made by the
// components over its presenter with the pane view inside it, created and
// bound by the dialog but no pane of the swap control; its presenter is the
// dialog presenter's dependant between the plinth and scribe details and the
// scribe, and is refreshed when the general pane is shown.
TEST_F(CupboardWardrobeDialogTest, TheShelfsViewDependentDimensionsSwapPaneIsBuiltAndWired) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  ViewDependentDimensionsSwapPaneView& pane = components.ViewDependentPaneView();
  EXPECT_NE(dynamic_cast<ShelfViewDependentDimensionsSwapPaneView*>(&pane), nullptr);
  EXPECT_EQ(components.ViewDependentPanePresenter().GetView(), &pane);
  EXPECT_EQ(pane.GetViewDependentDimensionsView(), &components.ViewDependentView());
  const std::vector<DialogPresenter*>& dependants = components.PanePresenters();
  ASSERT_GE(dependants.size(), 3u);
  EXPECT_EQ(dependants[dependants.size() - 3], &components.DetailsPanePresenter());
  EXPECT_EQ(dependants[dependants.size() - 2], &components.ViewDependentPanePresenter());
  EXPECT_EQ(dependants.back(), &components.ScribePresenter());
  struct Counter : DialogPresenter {
    void UpdateView() override {}
    void OnModelChanged(const PresenterUpdateNotice&) override { ++changes; }
    int changes = 0;
  } child;
  components.ViewDependentPanePresenter().AddChild(&child);
  // Opening on the general pane tells the swap pane presenter's child once,
  // the construction pane does not, the general pane again does.
  ScriptDialog("select 37 1; select 37 0; cancel");
  EXPECT_EQ(components.Run(), 2);
  EXPECT_EQ(child.changes, 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->errors.empty());
  const ydhost::UIControl* swapPane = d->Find(ViewDependentDimensionsSwapPaneView::kSwapPaneId);
  ASSERT_NE(swapPane, nullptr);
  for (bool bound : swapPane->bindings) EXPECT_TRUE(bound);
  const ydhost::UIControl* swap = d->Find(10);
  ASSERT_NE(swap, nullptr);
  EXPECT_EQ(swap->panes.size(), 6u);
  for (int32_t group : swap->panes) EXPECT_NE(group, ViewDependentDimensionsSwapPaneView::kSwapPaneId);
}

// A rear-corner cut coming into force through the pane leaves the back a
// loose panel; a front cut leaves the back's kind alone.
TEST_F(CupboardWardrobeDialogTest, ARearCornerCutMakesTheBackStandalone) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  ViewDependentDimensionsSource* source = components.ViewDependentSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->fDimensions, model.GetViewDependentDimensionsModel());
  EXPECT_EQ(source->fBack, model.GetBackModel());
  model.GetBackModel()->SetKind(BackKind::Dado);
  ViewDependentDimensionsPresenter& presenter = components.ViewDependentPresenter();
  EXPECT_FALSE(presenter.ChangeLength(CutLength::RX, 60));
  EXPECT_FALSE(presenter.ChangeLength(CutLength::RY, 40));
  EXPECT_EQ(model.GetBackModel()->GetKind(), BackKind::Dado);
  presenter.SelectMode(1);
  EXPECT_EQ(model.GetBackModel()->GetKind(), BackKind::Standalone);
  // Another change code leaves it alone.
  model.GetBackModel()->SetKind(BackKind::Rabbet);
  source->OnSettingsChanged(1);
  EXPECT_EQ(model.GetBackModel()->GetKind(), BackKind::Rabbet);
  ViewDependentDimensionsSource noBack(model.GetViewDependentDimensionsModel(), nullptr);
  noBack.OnSettingsChanged(kSideCutChanged);
}

// A model without view-dependent dimensions opens the dialog with an empty
// view-dependent pane: no presenter reads the missing dimensions.
TEST_F(CupboardWardrobeDialogTest, AModelWithoutViewDependentDimensionsStillOpens) {
  FurnitureModel model(900, 1800, 400);
  model.GetSubModels()[kViewDependentDimensionsSlot].reset();
  ASSERT_EQ(model.GetViewDependentDimensionsModel(), nullptr);
  Built<ShelfSettingsDialogComponents> components(model);
  EXPECT_EQ(components.ViewDependentSource(), nullptr);
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
}

// The cupboard's and the wardrobe's kind view keeps the shelf back view's
// event handler: a click on its check button still writes the back, though
// the presenter's calls reach the button no more.
TEST_F(CupboardWardrobeDialogTest, TheCupboardsKindViewStillTakesItsCheckButtonsEvent) {
  FurnitureModel model(600, 720, 560);
  model.GetBackModel()->SetHasBack(true);
  FurnitureSettingsShelfBackPresenter presenter(model, nullptr);
  struct Routed : CodeLayoutDialog {
    void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) override {
      if (routed && routed->RouteEvent(id, args.GetEventData())) ++handled;
      CodeLayoutDialog::DispatchEvent(id, args);
    }
    FurnitureSettingsShelfBackView* routed = nullptr;
    int handled = 0;
  } dialog;
  CupboardWardrobeShelfBackView view(dialog, &presenter);
  dialog.routed = &view;
  dialog.build = [&](CodeLayoutDialog& d) {
    ASSERT_TRUE(view.CreateControls(&d));
    view.ArrangeControls();
    view.AddToDialogAsFirst(d);
  };
  ScriptDialog("set 30 0; ok");
  EXPECT_EQ(dialog.RunDialogLayout(TXString()), 1);
  EXPECT_EQ(dialog.handled, 1);
  EXPECT_FALSE(model.GetBackModel()->HasBack());
}

// The design view's labels and choices each answer their own call; the
// extra edge alignment lines up both choices, the top one first.
TEST_F(CupboardWardrobeDialogTest, TheCorpusDesignViewsControlsAnswerTheirOwnCalls) {
  FurnitureModel model(900, 1800, 400);
  CorpusDesignPresenter presenter(model);
  CodeLayoutDialog dialog;
  CorpusDesignView design(&presenter, dialog);
  dialog.build = [&](CodeLayoutDialog& d) {
    ASSERT_TRUE(design.CreateControls(&d));
    design.ArrangeControls();
    d.AddFirstLayoutControl(*design.GetMainControl());
    design.SetTopLabelText(TXString("Upper"));
    design.SetBottomLabelText(TXString("Lower"));
    design.EnableTopLabel(false);
    design.EnableBottomChoice(false);
    design.AlignExtraEdges(9, 1);
  };
  ScriptDialog("cancel");
  dialog.RunDialogLayout(TXString());
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  const int32_t topChoice = int32_t(design.TopChoiceID()), bottomChoice = int32_t(design.BottomChoiceID());
  // The labels come right before their choices.
  const ydhost::UIControl* topLabel = d->Find(topChoice - 1);
  const ydhost::UIControl* bottomLabel = d->Find(bottomChoice - 1);
  const ydhost::UIControl* top = d->Find(topChoice);
  const ydhost::UIControl* bottom = d->Find(bottomChoice);
  ASSERT_TRUE(topLabel && bottomLabel && top && bottom);
  EXPECT_EQ(ydhost::ToUtf8(topLabel->text), "Upper");
  EXPECT_EQ(ydhost::ToUtf8(bottomLabel->text), "Lower");
  EXPECT_FALSE(topLabel->enabled);
  EXPECT_TRUE(bottomLabel->enabled);
  EXPECT_TRUE(top->enabled);
  EXPECT_FALSE(bottom->enabled);
  for (const ydhost::UIControl* choice : {top, bottom}) {
    ASSERT_EQ(choice->alignments.size(), 1u) << choice->id;
    EXPECT_EQ(choice->alignments[0].group, 9);
    EXPECT_EQ(choice->alignments[0].mode, 1);
  }
}

// The general pane lines the corpus design view up with its left column:
// right edges in the first new group, column edges (mode 1) in the second,
// as the other views of the column.
TEST_F(CupboardWardrobeDialogTest, TheGeneralPaneAlignsTheCorpusDesignWithItsLeftColumn) {
  FurnitureModel model(900, 1800, 400);
  CorpusDesignPresenter presenter(model);
  struct Recording : CorpusDesignView {
    using CorpusDesignView::CorpusDesignView;
    bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
    void ArrangeControls() override {}
    void AlignRightEdges(uint16_t group, int16_t mode) override { Note("right", group, mode); }
    void AlignExtraEdges(uint16_t group, int16_t mode) override { Note("columns", group, mode); }
    void Note(const char* what, uint16_t group, int16_t mode) {
      calls.push_back(std::string(what) + " " + std::to_string(group) + " " + std::to_string(mode));
    }
    std::vector<std::string> calls;
  };
  CodeLayoutDialog dialog;
  Recording design(&presenter, dialog);
  // Between the two groups the preview takes one of its own for its labels.
  SymbolPreviewPresenter previewPresenter(nullptr);
  const TControlID ids[8] = {95, 101, 102, 96, 97, 98, 99, 100};
  SymbolPreviewView preview(dialog, &previewPresenter, ids, {50, 50, 5});
  ShelfSettingsGeneralSwapPaneView pane(nullptr);
  pane.SetCorpusDesignView(&design);
  pane.SetSymbolPreviewView(&preview);
  dialog.build = [&](CodeLayoutDialog& d) {
    ASSERT_TRUE(pane.CreateControls(&d));
    pane.ArrangeControls();
    d.AddFirstLayoutControl(*pane.GetMainControl());
    pane.AlignLeftColumn();
  };
  ScriptDialog("cancel");
  dialog.RunDialogLayout(TXString());
  EXPECT_EQ(design.calls, (std::vector<std::string>{"right 0 0", "columns 2 1"}));
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  for (int32_t label : {96, 98}) {
    const ydhost::UIControl* c = d->Find(label);
    ASSERT_NE(c, nullptr) << label;
    ASSERT_EQ(c->alignments.size(), 1u) << label;
    EXPECT_EQ(c->alignments[0].edge, 'R');
    EXPECT_EQ(c->alignments[0].group, 1);
    EXPECT_EQ(c->alignments[0].mode, 1);
  }
}

// The general pane holds its left column in group 103 and the symbol preview
// in group 104, four units to its right; the left group keeps its width, and
// the dialog lines the pane's bottom and right edges up with its other panes.
TEST_F(CupboardWardrobeDialogTest, TheGeneralPaneHoldsItsColumnsInTwoGroups) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  const TControlID pane = components.DimensionView().GetMainControl()->GetControlID();
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->errors.empty());
  const ydhost::UIControl* left = d->Find(103);
  const ydhost::UIControl* right = d->Find(104);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->kind, ydhost::UIControlKind::GroupBox);
  EXPECT_FALSE(left->hasFrame);
  EXPECT_EQ(left->placement, ydhost::UIPlacement::FirstInGroup);
  EXPECT_EQ(right->placement, ydhost::UIPlacement::Right);
  EXPECT_EQ(right->reference, 103);
  EXPECT_EQ(right->indent, 4);
  EXPECT_EQ(right->spacing, 0);
  EXPECT_FALSE(left->bindings[1]);
  EXPECT_TRUE(left->bindings[0] && left->bindings[2] && left->bindings[3]);
  for (bool bound : right->bindings) EXPECT_TRUE(bound);
  // The custom defaults open the left column, the symbol preview the right.
  const ydhost::UIControl* top = d->Find(int32_t(components.CustomDefaultsPaneView().GetMainControl()->GetControlID()));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->placement, ydhost::UIPlacement::FirstInGroup);
  EXPECT_EQ(top->reference, 103);
  bool previewInRight = false;
  for (const auto& c : d->controls)
    previewInRight = previewInRight || (c->placement == ydhost::UIPlacement::FirstInGroup && c->reference == 104);
  EXPECT_TRUE(previewInRight);
  const ydhost::UIControl* dims = d->Find(int32_t(pane));
  ASSERT_NE(dims, nullptr);
  EXPECT_EQ(dims->placement, ydhost::UIPlacement::Below);
  // The pane's swap pane is in the dialog's bottom and right edge groups.
  const ydhost::UIControl* swap = d->Find(10);
  ASSERT_NE(swap, nullptr);
  ASSERT_FALSE(swap->panes.empty());
  const ydhost::UIControl* general = d->Find(swap->panes[0]);
  ASSERT_NE(general, nullptr);
  // The pane is framed; its two column groups are not.
  EXPECT_EQ(general->id, 11);
  EXPECT_TRUE(general->hasFrame);
  EXPECT_FALSE(right->hasFrame);
  bool bottom = false, rightEdge = false;
  for (const ydhost::UIAlignment& a : general->alignments) {
    bottom = bottom || a.edge == 'B';
    rightEdge = rightEdge || a.edge == 'R';
  }
  EXPECT_TRUE(bottom);
  EXPECT_TRUE(rightEdge);
}

// The material pane initialises, sets down and shows its own four
// presenters as dependants; only the three back detail panes are its
// children, told when the materials change.
TEST_F(CupboardWardrobeDialogTest, TheMaterialPaneKeepsItsFourPresentersAsDependantsAndTheBackPanesAsChildren) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  CabinetMaterialManagerSwapPanePresenter& pane = components.MaterialPanePresenter();
  const std::vector<DialogPresenter*>& dependants = pane.Dependants();
  ASSERT_EQ(dependants.size(), 4u);
  EXPECT_NE(dynamic_cast<MaterialListPresenter*>(dependants[0]), nullptr);
  EXPECT_NE(dynamic_cast<MaterialDetailsPresenter*>(dependants[1]), nullptr);
  EXPECT_NE(dynamic_cast<MaterialSearchAndReplacePresenter*>(dependants[2]), nullptr);
  EXPECT_NE(dynamic_cast<MaterialSetsPresenter*>(dependants[3]), nullptr);
  const std::vector<DialogPresenter*>& children = pane.Children();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_NE(dynamic_cast<BackDetailsPresenter*>(children[0]), nullptr);
  EXPECT_NE(dynamic_cast<BackDetailsDadoRabbetTopBottomPresenter*>(children[1]), nullptr);
  EXPECT_NE(dynamic_cast<BackDetailsDadoRabbetLeftRightPresenter*>(children[2]), nullptr);
}

// Pane 0 has a presenter of its own, the dialog presenter's second
// dependant, which initialises and closes the pane's five presenters in the
// order symbol preview, custom defaults, general dimensions, corpus design,
// view-dependent dimensions; none of them is a dependant of the dialog's.
TEST_F(CupboardWardrobeDialogTest, TheGeneralPanesPresenterReachesItsFivePanes) {
  FurnitureModel model(900, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  FurnitureSettingsGeneralSwapPanePresenter& general = components.GeneralPanePresenter();
  const std::vector<DialogPresenter*>& dialog = components.PanePresenters();
  ASSERT_GT(dialog.size(), 2u);
  EXPECT_EQ(dialog[0], &components.SwapPresenter());
  EXPECT_EQ(dialog[1], &general);
  EXPECT_NE(dynamic_cast<ShelfSettingsGeneralSwapPaneView*>(general.GetView()), nullptr);
  const std::vector<DialogPresenter*>& five = general.Dependants();
  ASSERT_EQ(five.size(), 5u);
  EXPECT_NE(dynamic_cast<SymbolPreviewPresenter*>(five[0]), nullptr);
  EXPECT_EQ(five[1], &components.CustomDefaults());
  EXPECT_NE(dynamic_cast<GeneralDimensionPresenter*>(five[2]), nullptr);
  EXPECT_NE(dynamic_cast<CorpusDesignPresenter*>(five[3]), nullptr);
  EXPECT_EQ(five[4], &components.ViewDependentPresenter());
  for (DialogPresenter* p : five) EXPECT_EQ(std::count(dialog.begin(), dialog.end(), p), 0);
  // The swap controller's children: the general symbol preview, then the
  // attributes pane, which a pane switch tells.
  const std::vector<DialogPresenter*>& children = components.SwapPresenter().Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], five[0]);
  EXPECT_EQ(children[1], &components.AttributesPresenter());
}

// A side or a partition is never picked in the cupboard's preview, where the
// shelf's preview picks it.
TEST_F(CupboardWardrobeDialogTest, TheCupboardsPreviewPicksColumnsButNoSides) {
  FurnitureModel model(1000, 2000, 400);
  model.SetColumnCount(2);
  SectionSelectionModel cupboardPick, cupboardHover, shelfPick, shelfHover;
  CupboardSettingsPreviewPresenter cupboard(model);
  ShelfWardrobeSettingsPreviewPresenter shelf(model);
  cupboard.SetSelections(&cupboardPick, &cupboardHover);
  shelf.SetSelections(&shelfPick, &shelfHover);
  cupboard.ToggleVerticalElement(0, cupboardPick);
  shelf.ToggleVerticalElement(0, shelfPick);
  EXPECT_TRUE(cupboardPick.GetSelectedCorpusElements().empty());
  EXPECT_FALSE(shelfPick.GetSelectedCorpusElements().empty());
  cupboard.PickOnlyVerticalElement(1, cupboardPick);
  EXPECT_TRUE(cupboardPick.GetSelectedCorpusElements().empty());
}

}  // namespace

// The general dimensions' set-up adds the class model's extra entry (the
// defaults' "<Active Class>") to the class chooser before the refresh; a
// placed object's class model adds none.
class GeneralDimensionPresenterTest : public ShelvingTest {};

TEST_F(GeneralDimensionPresenterTest, TheClassModelsExtraEntryIsAddedOnceAtSetUp) {
  struct View : IGeneralDimensionView {
    std::vector<std::string> calls;
    void SelectClass(const TXString& name) override { calls.push_back("select " + name.GetStdString()); }
    void AddClassEntry(const TXString& text) override { calls.push_back("add " + text.GetStdString()); }
    void SelectClassEntry(int32_t) override {}
    void EnableClass(bool) override {}
    void SetHeight(double) override {}
    void SetHeightText(const TXString&) override {}
    void FocusHeight() override {}
    void EnableHeight(bool) override {}
    void ShowHeight(bool) override {}
    TControlID GetHeightControlId() override { return 0; }
    void SetWidth(double) override {}
    void SetWidthText(const TXString&) override {}
    void FocusWidth() override {}
    void EnableWidth(bool) override {}
    void ShowWidth(bool) override {}
    TControlID GetWidthControlId() override { return 0; }
    void SetDepth(double) override {}
    void SetDepthText(const TXString&) override {}
    void FocusDepth() override {}
    void EnableDepth(bool) override {}
    void ShowDepth(bool) override {}
    TControlID GetDepthControlId() override { return 0; }
    void SetDisplayModes(const TXStringArray&) override {}
    void SelectDisplayMode(int32_t) override {}
    void EnableDisplayMode(bool) override {}
    void SetDisplayFlag(bool) override {}
    void ShowDisplayFlag(bool) override {}
    void EnableDisplayFlag(bool) override {}
    ViewBasedDialog* HostDialog() override { return nullptr; }
  };
  TemplateClassModel defaults;
  defaults.SetClassName(TXString("Furniture"));
  FurnitureClassModel placed;
  placed.SetClassName(TXString("Furniture"));
  for (ClassModel* classes : std::initializer_list<ClassModel*>{&defaults, &placed}) {
    FurnitureModel model(nullptr, classes);
    GeneralDimensionPresenter presenter(model, classes);
    View view;
    presenter.SetView(&view);
    presenter.UpdateView();
    presenter.OnModelChanged(PresenterUpdateNotice(3));
    const std::vector<std::string> expected =
        classes == &defaults ? std::vector<std::string>{"add <Active Class>", "select Furniture", "select Furniture"}
                             : std::vector<std::string>{"select Furniture", "select Furniture"};
    EXPECT_EQ(view.calls, expected);
  }
}
