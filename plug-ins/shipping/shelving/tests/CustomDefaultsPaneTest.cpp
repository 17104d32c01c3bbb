// The custom defaults pane's presenter: the categories it offers, the
// opening design parked while others are shown and restored on the way
// back, a chosen design loaded into the working model, the parked symbol
// gone on closing, saves into the document and the library.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClassModel.h"
#include "DialogRun.h"
#include "CustomDefaultsPane.h"
#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "SaveCustomDefaultsDialog.h"
#include "SectionEditing.h"
#include "SettingsDialog.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Files.h"
#include "ydhost/UI.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace fs = std::filesystem;

namespace {

struct View : ICustomDefaultsView {
  std::vector<std::string> categories;
  int32_t category = -1;
  int32_t item = -1;
  int32_t listId = -2;
  bool itemsEnabled = true;
  void SelectCategory(int32_t index) override { category = index; }
  int32_t SetCategories(const TXStringArray& texts) override {
    categories.clear();
    for (const TXString& t : texts) categories.push_back(t.GetStdString());
    return int32_t(categories.size());
  }
  void EnableCategories(bool) override {}
  bool SelectItem(int32_t index) override {
    item = index;
    return true;
  }
  void SetItemList(int32_t id) override { listId = id; }
  void EnableItems(bool enable) override { itemsEnabled = enable; }
  void EnableSaveButton(bool) override {}
  void ShowSaveButton(bool) override {}
  void EnableLabel(bool) override {}
  void SetLabelText(const TXString&) override {}
};

// Saves answer from a request the test fills, no dialog.
class Presenter : public ShelfCustomDefaultsPresenter {
 public:
  using ShelfCustomDefaultsPresenter::ShelfCustomDefaultsPresenter;
  CustomDefaultRequest answer;
  bool ok = true;
  // What the keep-flags question answers.
  KeepFlags keepAnswer = NoKeepFlags();

 protected:
  bool Confirm(KeepFlags& keep) override {
    keep = keepAnswer;
    return true;
  }
  bool RunSaveDialog(CustomDefaultRequest& request) override {
    request = answer;
    return ok;
  }
};

// The symbol maker of the shelf, without the plug-in that places a shelf
// instance here: the definition holds a parametric shelf written from the
// model, as the plug-in's own maker leaves it.
class TestSymbols : public ISymbolDefinition {
 public:
  explicit TestSymbols(FurnitureModel& model) : fModel(model) {}
  void CreatePreviewSymbol(const TXString& name) override { Make(fModel, name); }
  void DeletePreviewSymbol(const TXString& name) override {
    if (KDObjectHandle h = gSDK->GetNamedObject(name)) gSDK->DeleteObject(h, false);
  }
  TXString NewPreviewSymbolName() override { return TXString(("Parked " + std::to_string(++fCount)).c_str()); }
  TXString ObjectKindName() override { return TXString("RJ KX Shelf"); }
  std::unique_ptr<IFurniturePluginBase> MakePluginObject(KDObjectHandle) override { return nullptr; }
  static void Make(FurnitureModel& model, const TXString& name) {
    KDObjectHandle definition = gSDK->CreateSymbolDefinition(name);
    KDObjectHandle shelf = YDParametricObj(TXString("RJ KX Shelf"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, shelf, definition);
    ShelfPluginObject<ShelfUniversalName> wrapper(shelf);
    model.SaveToObject(wrapper);
  }

 private:
  FurnitureModel& fModel;
  int fCount = 0;
};

std::string Joined(const std::vector<std::string>& texts) {
  std::string s;
  for (const std::string& t : texts) s += (s.empty() ? "" : "|") + t;
  return s;
}

class CustomDefaultsPaneTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString("RJ KX Shelf"), 0),
                                              YDFC::YDObjects::kRecordKindOrdinary);
    format.AddFieldReal(TXString("Width"), 600);
    format.AddFieldReal(TXString("Height"), 1800);
    format.AddFieldReal(TXString("Depth"), 400);
    model = std::make_unique<FurnitureModel>(900, 1500, 350);
    symbols = std::make_unique<TestSymbols>(*model);
    presenter = std::make_unique<Presenter>(document, custom, browse, *model, classes, updater, *symbols,
                                            std::make_unique<ShelfCustomDefaultsPaths>(), nullptr, 11039, 11037,
                                            nullptr, nullptr, true);
    presenter->SetView(&view);
  }
  void TearDown() override {
    presenter.reset();
    std::error_code ec;
    fs::remove_all(ydhost::StandardFolder(host(), 14, true, u"SHELF/CUSTOM DEFAULTS"), ec);
    fs::remove_all(ydhost::StandardFolder(host(), 14, false, u"PLUG-IN COMPONENTS"), ec);
    ShelvingTest::TearDown();
  }
  // A design of the document: a symbol holding a shelf of that width.
  void NewDesign(const char* name, double width) {
    FurnitureModel design(width, 1200, 300);
    TestSymbols::Make(design, TXString(name));
  }
  bool Exists(const TXString& name) { return gSDK->GetNamedObject(name) != nullptr; }
  const std::vector<ydhost::UIAlert>& Alerts() { return ydhost::UIModel::Of(host()).Alerts(); }

  YDShelfPluginObjectUpdater updater;
  YDCustomDefaultsResourceList document, custom, browse;
  FurnitureClassModel classes;
  std::unique_ptr<FurnitureModel> model;
  std::unique_ptr<TestSymbols> symbols;
  std::unique_ptr<Presenter> presenter;
  View view;
};

TEST_F(CustomDefaultsPaneTest, TheOpeningDesignShowsNoItemsAndTheDocumentEntryNeedsAnotherDesign) {
  presenter->Initialise();
  EXPECT_EQ(Joined(view.categories), "Current Shelf|-|Yardlow Defaults");
  EXPECT_EQ(view.category, 0);
  EXPECT_EQ(view.listId, -1);
  EXPECT_FALSE(view.itemsEnabled);
  NewDesign("Tall", 1200);
  presenter->Initialise();
  EXPECT_EQ(Joined(view.categories), "Current Shelf|Current Document|-|Yardlow Defaults");
  EXPECT_FALSE(view.itemsEnabled);
}

TEST_F(CustomDefaultsPaneTest, BrowsingLoadsADesignAndComingBackRestoresTheOpeningOne) {
  NewDesign("Tall", 1200);
  NewDesign("Wide", 1500);
  classes.SetClassName(TXString("Opening"));
  presenter->Initialise();
  presenter->OnCategoryChosen(1);
  // The opening design waits in its own symbol; the first design is loaded.
  const TXString parked = presenter->ParkedName();
  ASSERT_FALSE(parked.IsEmpty());
  EXPECT_TRUE(Exists(parked));
  EXPECT_EQ(presenter->Selection().category, 1);
  EXPECT_EQ(presenter->Selection().name.GetStdString(), "Tall");
  EXPECT_NEAR(model->GetWidth(), 1200, 1e-9);
  EXPECT_TRUE(view.itemsEnabled);
  EXPECT_GE(view.listId, 0);
  // The parked design is not offered as a design of the document.
  EXPECT_EQ(browse.FindIndex(parked), 0);
  EXPECT_EQ(browse.EntryCount(), 2);

  const int32_t wide = browse.FindIndex(TXString("Wide"));
  ASSERT_GT(wide, 0);
  presenter->OnItemChosen(wide);
  EXPECT_EQ(presenter->Selection().name.GetStdString(), "Wide");
  EXPECT_NEAR(model->GetWidth(), 1500, 1e-9);
  // The design already chosen, in any case, changes nothing.
  model->SetWidth(1000);
  presenter->OnItemChosen(wide);
  EXPECT_NEAR(model->GetWidth(), 1000, 1e-9);
  EXPECT_EQ(view.item, wide);

  classes.SetClassName(TXString("Browsed"));
  // Coming back applies the entry the name finds there, which is none: the
  // dialog's selection is cleared and no design is chosen.
  SectionSelectionModel picked;
  picked.SelectBox(BoxAddress(0, 0));
  ASSERT_TRUE(picked.HasBoxSelection());
  presenter->SetSelectionState(&picked);
  presenter->OnCategoryChosen(0);
  EXPECT_FALSE(picked.HasBoxSelection());
  EXPECT_TRUE(presenter->Selection().name.IsEmpty());
  EXPECT_NEAR(model->GetWidth(), 900, 1e-9);
  EXPECT_NEAR(model->GetHeight(), 1500, 1e-9);
  EXPECT_EQ(classes.GetStoredName().GetStdString(), "Opening");
  EXPECT_TRUE(presenter->ParkedName().IsEmpty());
  EXPECT_FALSE(Exists(parked));
  EXPECT_FALSE(view.itemsEnabled);
  // The document's designs stay.
  EXPECT_TRUE(Exists(TXString("Tall")));
  EXPECT_TRUE(Exists(TXString("Wide")));
}

TEST_F(CustomDefaultsPaneTest, ChoosingTheCategoryShownChangesNothingAndClosingRemovesTheParkedSymbol) {
  NewDesign("Tall", 1200);
  presenter->Initialise();
  view.category = -1;
  presenter->OnCategoryChosen(0);
  EXPECT_EQ(view.category, 0);
  EXPECT_TRUE(presenter->ParkedName().IsEmpty());
  EXPECT_NEAR(model->GetWidth(), 900, 1e-9);
  presenter->OnCategoryChosen(1);
  const TXString parked = presenter->ParkedName();
  ASSERT_TRUE(Exists(parked));
  presenter->Finish();
  EXPECT_FALSE(Exists(parked));
  EXPECT_TRUE(presenter->ParkedName().IsEmpty());
}

TEST_F(CustomDefaultsPaneTest, TheDestructorRemovesAParkedSymbolLeftByADialogThatDidNotClose) {
  NewDesign("Tall", 1200);
  presenter->Initialise();
  presenter->OnCategoryChosen(1);
  const TXString parked = presenter->ParkedName();
  ASSERT_TRUE(Exists(parked));
  presenter.reset();
  EXPECT_FALSE(Exists(parked));
}

TEST_F(CustomDefaultsPaneTest, ASaveIntoTheDocumentReplacesTheSymbolOfThatName) {
  NewDesign("Tall", 1200);
  presenter->Initialise();
  presenter->answer.name = TXString("Tall");
  presenter->answer.saveTarget = 0;
  presenter->OnSave();
  // The symbol of that name now holds the current design (900 wide).
  presenter->OnCategoryChosen(1);
  EXPECT_EQ(presenter->Selection().name.GetStdString(), "Tall");
  EXPECT_NEAR(model->GetWidth(), 900, 1e-9);
  EXPECT_EQ(browse.EntryCount(), 1);
}

TEST_F(CustomDefaultsPaneTest, TheChosenCategoryStaysChosenByItsTextWhenASaveAddsAnEntryBeforeIt) {
  presenter->Initialise();
  ASSERT_EQ(Joined(view.categories), "Current Shelf|-|Yardlow Defaults");
  presenter->OnCategoryChosen(2);
  ASSERT_EQ(presenter->Selection().category, 2);
  // The first design of the document brings the document's entry.
  presenter->answer.name = TXString("First");
  presenter->answer.saveTarget = 0;
  presenter->OnSave();
  EXPECT_TRUE(Exists(TXString("First")));
  EXPECT_EQ(Joined(view.categories), "Current Shelf|Current Document|-|Yardlow Defaults");
  EXPECT_EQ(presenter->Selection().category, 3);
  EXPECT_EQ(view.category, 3);
}

// A category that a save takes away leaves no category chosen, rather
// than an index that now names another entry or none.
TEST_F(CustomDefaultsPaneTest, AChosenCategoryThatASaveTakesAwayLeavesNoCategoryChosen) {
  const fs::path blank = ydhost::StandardFolder(host(), 14, false, u"PLUG-IN COMPONENTS");
  fs::create_directories(blank);
  std::ofstream(blank / "BLANK DEFAULT.YDX").close();
  presenter->Initialise();
  presenter->answer.name = TXString("Low Pine");
  presenter->answer.saveTarget = 1;
  presenter->OnSave();
  ASSERT_EQ(Joined(view.categories), "Current Shelf|-|Custom Defaults|Yardlow Defaults");
  presenter->OnCategoryChosen(2);
  ASSERT_EQ(presenter->Selection().category, 2);
  // The library goes away behind the dialog's back; the next save fails and
  // the list is built without it.
  fs::remove_all(ydhost::StandardFolder(host(), 14, true, u"SHELF/CUSTOM DEFAULTS"));
  fs::remove(blank / "BLANK DEFAULT.YDX");
  presenter->answer.name = TXString("Oak");
  presenter->OnSave();
  EXPECT_EQ(Joined(view.categories), "Current Shelf|-|Yardlow Defaults");
  EXPECT_EQ(presenter->Selection().category, -1);
  EXPECT_EQ(view.category, -1);
}

// A save dialog that does not end with OK saves nothing, into the document
// or into the library.
TEST_F(CustomDefaultsPaneTest, CancelledSavesDoNothing) {
  presenter->Initialise();
  const size_t alerts = Alerts().size();
  presenter->answer.name = TXString("Kept Out");
  presenter->ok = false;
  for (const int32_t target : {0, 1}) {
    presenter->answer.saveTarget = target;
    presenter->OnSave();
  }
  EXPECT_FALSE(Exists(TXString("Kept Out")));
  EXPECT_EQ(Alerts().size(), alerts);
  EXPECT_FALSE(fs::exists(ydhost::StandardFolder(host(), 14, true, u"SHELF/CUSTOM DEFAULTS/SHELF") /
                          "CUSTOM DEFAULTS.YDX"));
}

TEST_F(CustomDefaultsPaneTest, ALibrarySaveWithoutTheTemplateShowsTheFailureAndKeepsTheDocumentsObject) {
  // An object of the document already bears the name: it keeps it.
  KDObjectHandle other = gSDK->CreateSymbolFolder(TXString("Oak"));
  ASSERT_NE(other, nullptr);
  presenter->Initialise();
  const size_t alerts = Alerts().size();
  presenter->answer.name = TXString("Oak");
  presenter->answer.saveTarget = 1;
  presenter->OnSave();
  ASSERT_EQ(Alerts().size(), alerts + 1);
  EXPECT_EQ(Alerts().back().kind, "error");
  ASSERT_GE(Alerts().back().texts.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[0]), "The design could not be saved into the library.");
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[1]), "The library file could not be made from the blank template.");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Oak")), other);
  EXPECT_FALSE(fs::exists(ydhost::StandardFolder(host(), 14, true, u"SHELF/CUSTOM DEFAULTS/SHELF") /
                          "CUSTOM DEFAULTS.YDX"));
}

TEST_F(CustomDefaultsPaneTest, ALibrarySaveMakesTheFileFromTheTemplateAndTellsWhere) {
  const fs::path blank = ydhost::StandardFolder(host(), 14, false, u"PLUG-IN COMPONENTS");
  fs::create_directories(blank);
  std::ofstream(blank / "BLANK DEFAULT.YDX").close();
  presenter->Initialise();
  const size_t alerts = Alerts().size();
  presenter->answer.name = TXString("Low Pine");
  presenter->answer.saveTarget = 1;
  presenter->OnSave();
  const fs::path file =
      ydhost::StandardFolder(host(), 14, true, u"SHELF/CUSTOM DEFAULTS/SHELF") / "CUSTOM DEFAULTS.YDX";
  EXPECT_TRUE(fs::exists(file));
  ASSERT_EQ(Alerts().size(), alerts + 1);
  EXPECT_EQ(Alerts().back().kind, "inform");
  ASSERT_GE(Alerts().back().texts.size(), 4u);
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[0]), "The design was saved into the library file.");
  EXPECT_NE(ydhost::ToUtf8(Alerts().back().texts[1]).find("CUSTOM DEFAULTS.YDX"), std::string::npos);
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[3]), "CustomDefaultsPresenterSymbolSaved");
  // The design's symbol was only there for the export.
  EXPECT_FALSE(Exists(TXString("Low Pine")));
  EXPECT_EQ(view.category, 0);
}

// A design of the user's library is imported to load it: what the keep
// flags keep stays as the model had it.
TEST_F(CustomDefaultsPaneTest, ALibraryDesignLoadsExceptWhatTheKeepFlagsKeep) {
  const fs::path blank = ydhost::StandardFolder(host(), 14, false, u"PLUG-IN COMPONENTS");
  fs::create_directories(blank);
  std::ofstream(blank / "BLANK DEFAULT.YDX").close();
  presenter->Initialise();
  presenter->answer.name = TXString("Low Pine");  // the model as it is: 900 x 1500 x 350
  presenter->answer.saveTarget = 1;
  presenter->OnSave();
  int32_t library = -1;
  for (size_t i = 0; i < view.categories.size(); ++i)
    if (view.categories[i] == "Custom Defaults") library = int32_t(i);
  ASSERT_GT(library, 0) << Joined(view.categories);
  struct Case {
    bool keepSizes;
    double width;
  };
  for (const Case& c : {Case{false, 900}, Case{true, 1000}}) {
    SCOPED_TRACE(c.keepSizes);
    presenter->OnCategoryChosen(0);
    model->SetWidth(1000);
    presenter->keepAnswer = NoKeepFlags();
    presenter->keepAnswer[1] = c.keepSizes;
    presenter->OnCategoryChosen(library);
    ASSERT_EQ(presenter->Selection().name.GetStdString(), "Low Pine") << Joined(view.categories) << " " << browse.EntryCount() << " " << library;
    EXPECT_NEAR(model->GetWidth(), c.width, 1e-9);
    // The imported symbol went again.
    EXPECT_FALSE(Exists(TXString("Low Pine")));
  }
}

// In the shelf's dialog the pane sits in pane 0: its pull-down lists the
// categories, its pop-up starts disabled on the opening design, and its
// presenter initialises right after the pane list.
TEST_F(CustomDefaultsPaneTest, TheShelfDialogShowsThePaneWithItsCategories) {
  FurnitureModel edited(600, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(edited);
  CustomDefaultsView& pane = components.CustomDefaultsPaneView();
  // Right after the pane list comes pane 0's presenter, whose second
  // dependant it is (after the symbol preview).
  ASSERT_EQ(components.PanePresenters().size() > 1, true);
  EXPECT_EQ(components.PanePresenters()[1], &components.GeneralPanePresenter());
  ASSERT_GT(components.GeneralPanePresenter().Dependants().size(), 1u);
  EXPECT_EQ(components.GeneralPanePresenter().Dependants()[1], &components.CustomDefaults());
  // Made after the general dimensions and before the corpus design: its
  // header box (three IDs) and pull-down follow the dimensions' fourteen.
  EXPECT_EQ(int32_t(pane.CategoriesID()), 312 + 14 + 3);
  std::vector<std::string> choices;
  bool itemsEnabled = true, saveThere = false;
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    if (auto* c = d.Find(int32_t(pane.CategoriesID())))
      for (const auto& t : c->choices) choices.push_back(ydhost::ToUtf8(t));
    if (auto* items = d.Find(int32_t(pane.ItemsID()))) itemsEnabled = items->enabled;
    saveThere = d.Find(int32_t(pane.SaveID())) != nullptr;
  };
  std::vector<ydhost::UIStep> steps{look};
  std::vector<ydhost::UIStep> cancel;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", cancel));
  steps.push_back(cancel.at(0));
  ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  EXPECT_NE(components.Run(), 1);
  EXPECT_EQ(Joined(choices), "Current Shelf|-|Yardlow Defaults");
  EXPECT_FALSE(itemsEnabled);
  EXPECT_TRUE(saveThere);
}

}  // namespace
