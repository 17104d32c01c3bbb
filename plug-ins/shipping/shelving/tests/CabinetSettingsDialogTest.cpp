// The cabinet's settings dialog, made by the furniture dialog's factory
// with the cabinet's choices, and run on a placed cabinet by the scripted
// user: its six panes, no scribe or plinth view in its main area, and OK
// writing a typed width back while Cancel leaves the cabinet as it was.
#include <functional>
#include <string>
#include <vector>

#include "../source/cabinet/CabinetSettingsDialog.h"
#include "DialogRun.h"
#include "CabinetPluginObject.h"
#include "FurnitureModel.h"
#include "PickedElements.h"
#include "SectionModel.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "DialogSupport.h"
#include "ydhost/DocDump.h"
#include "ydhost/UI.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int32_t kWidthField = 317;
constexpr int32_t kPaneList = 37;

class CabinetSettingsDialogTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    DefineCabinetRecord();
  }
  KDObjectHandle PlaceCabinet() {
    FurnitureModel model(600, 720, 560);
    return PlaceCabinetObject(model);
  }
  // The steps, after a look at the dialog as it opened.
  void Script(const std::string& text, std::function<void(ydhost::UIDialog&)> look) {
    ydhost::UIDialogScript script;
    ydhost::UIStep call;
    call.verb = "call";
    call.call = std::move(look);
    script.steps.push_back(call);
    std::vector<ydhost::UIStep> steps;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(text, steps, &error)) << error;
    script.steps.insert(script.steps.end(), steps.begin(), steps.end());
    ydhost::UIModel::Of(host()).QueueScript(std::move(script));
  }
  // Pane 4 (swap pane 14) holds the plinth and scribe details: only a
  // control outside it counts.
  static bool HasControlTexted(ydhost::UIDialog& d, const std::u16string& text) {
    for (const auto& c : d.controls) {
      if (c->text != text) continue;
      bool inDetailsPane = false;
      int32_t up = d.ContainerOf(*c);
      for (int depth = 0; up > 0 && depth < 50 && !inDetailsPane; ++depth) {
        inDetailsPane = up == 14;
        up = d.Find(up) ? d.ContainerOf(*d.Find(up)) : 0;
      }
      if (!inDetailsPane) return true;
    }
    return false;
  }
};

}  // namespace

// Each role the cabinet fills differently from the shelf.
TEST_F(CabinetSettingsDialogTest, TheFactoryMakesTheCabinetsPieces) {
  FurnitureModel model(600, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  Built<ShelfSettingsDialogComponents> shelf(model);
  EXPECT_EQ(cabinet.FurnitureKind(), 1);
  EXPECT_EQ(shelf.FurnitureKind(), 2);
  EXPECT_EQ(cabinet.GetContextualHelpIndex(), 1);
  EXPECT_EQ(shelf.GetContextualHelpIndex(), 2);
  EXPECT_NE(dynamic_cast<CabinetSettingsShelfBackView*>(&cabinet.KindView()), nullptr);
  EXPECT_EQ(dynamic_cast<CabinetSettingsShelfBackView*>(&shelf.KindView()), nullptr);
  EXPECT_NE(dynamic_cast<CabinetSettingsSwapControllerPresenter*>(&cabinet.SwapPresenter()), nullptr);
  EXPECT_NE(dynamic_cast<CabinetSettingsFrontPresenter*>(&cabinet.FrontPresenter()), nullptr);
  EXPECT_EQ(dynamic_cast<CabinetSettingsFrontPresenter*>(&shelf.FrontPresenter()), nullptr);
  EXPECT_NE(dynamic_cast<NullScribePresenter*>(&cabinet.ScribePresenter()), nullptr);
  EXPECT_EQ(dynamic_cast<NullScribePresenter*>(&shelf.ScribePresenter()), nullptr);
  EXPECT_NE(dynamic_cast<CabinetPlinthPresenter*>(&cabinet.PlinthPresenter()), nullptr);
  EXPECT_EQ(dynamic_cast<CabinetPlinthPresenter*>(&shelf.PlinthPresenter()), nullptr);
  // Both kinds' plinth presenters are built with the components' material
  // list presenter.
  EXPECT_EQ(cabinet.PlinthPresenter().GetMaterialListPresenter(), &cabinet.MaterialListPresenterOf());
  EXPECT_EQ(shelf.PlinthPresenter().GetMaterialListPresenter(), &shelf.MaterialListPresenterOf());
  EXPECT_NE(dynamic_cast<CabinetCustomDefaultsPresenter*>(&cabinet.CustomDefaults()), nullptr);
  // The cabinet's designs are kept with the wardrobe's.
  EXPECT_EQ(cabinet.CustomDefaults().Paths().KindFolderName().GetStdString(), "WARDROBE");
  EXPECT_EQ(cabinet.CustomDefaults().Paths().FolderPath().GetStdString(), "CUSTOM DEFAULTS\\WARDROBE");
  EXPECT_EQ(cabinet.Symbols().ObjectKindName().GetStdString(), "RJ Slim Cabinet For Preview");
  EXPECT_EQ(shelf.Symbols().ObjectKindName().GetStdString(), "RJ KX Shelf");
  // The material list keeps its columns under the cabinet dialog's name.
  EXPECT_EQ(cabinet.MaterialListPresenterOf().SettingsCategory().GetStdString(), "brantwick");
  EXPECT_EQ(cabinet.MaterialListPresenterOf().SettingsName().GetStdString(), "CabinetSettingsDialog");
  EXPECT_EQ(shelf.MaterialListPresenterOf().SettingsName().GetStdString(), "MaterialListPresenter");
  // The cabinet's dialog creates no scribe, plinth or link button and
  // answers true for each.
  EXPECT_TRUE(cabinet.Dialog().CreateScribeControls(nullptr));
  EXPECT_TRUE(cabinet.Dialog().CreatePlinthControls(nullptr));
  EXPECT_TRUE(cabinet.Dialog().CreateLinkButton(nullptr));
  // The cabinet's view-dependent dimensions swap pane arranges the pane it
  // holds; the shelf family's lays nothing out.
  EXPECT_EQ(dynamic_cast<ShelfViewDependentDimensionsSwapPaneView*>(&cabinet.ViewDependentPaneView()), nullptr);
  EXPECT_EQ(cabinet.ViewDependentPanePresenter().GetView(), &cabinet.ViewDependentPaneView());
  EXPECT_NE(dynamic_cast<ShelfViewDependentDimensionsSwapPaneView*>(&shelf.ViewDependentPaneView()), nullptr);
}

// The cabinet's dialog constructs its scribe and plinth views but creates
// none of their controls; the shelf's shows both in its column.
TEST_F(CabinetSettingsDialogTest, TheCabinetsColumnHasNoScribeOrPlinth) {
  FurnitureModel model(600, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  Built<ShelfSettingsDialogComponents> shelf(model);
  std::vector<std::string> cabinetTexts, shelfTexts;
  // The cabinet's kind view is made but, the generic dialog placing no kind
  // view, left out of the column.
  const int32_t kindID = int32_t(cabinet.KindView().GetMainControl()->GetControlID());
  ydhost::UIPlacement kindPlacement = ydhost::UIPlacement::Below;
  Script("cancel", [&](ydhost::UIDialog& d) {
    for (const char16_t* t : {u"Scribe", u"Plinth"}) cabinetTexts.push_back(HasControlTexted(d, t) ? "shown" : "none");
    if (const ydhost::UIControl* c = d.Find(kindID)) kindPlacement = c->placement;
  });
  cabinet.Run();
  EXPECT_EQ(kindPlacement, ydhost::UIPlacement::None);
  // The layout's own steps never make the link button.
  bool linkBefore = true;
  Script("cancel", [&](ydhost::UIDialog& d) {
    for (const char16_t* t : {u"Scribe", u"Plinth"}) shelfTexts.push_back(HasControlTexted(d, t) ? "shown" : "none");
    linkBefore = d.Find(12605) != nullptr;
  });
  shelf.Run();
  EXPECT_EQ(cabinetTexts, (std::vector<std::string>{"none", "none"}));
  EXPECT_EQ(shelfTexts, (std::vector<std::string>{"shown", "shown"}));
  EXPECT_FALSE(linkBefore);
}

// The cabinet's general pane shows the corpus design's choices below the
// general dimensions; the shelf's makes its design view but places nothing.
TEST_F(CabinetSettingsDialogTest, TheCabinetsGeneralPanePlacesTheCorpusDesignBelowTheDimensions) {
  FurnitureModel model(600, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  Built<ShelfSettingsDialogComponents> shelf(model);
  EXPECT_EQ(dynamic_cast<ShelfCorpusDesignView*>(&cabinet.DesignView()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfCorpusDesignView*>(&shelf.DesignView()), nullptr);
  EXPECT_EQ(dynamic_cast<ShelfSettingsGeneralSwapPaneView*>(cabinet.GeneralPanePresenter().GetView()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfSettingsGeneralSwapPaneView*>(shelf.GeneralPanePresenter().GetView()), nullptr);
  const int32_t design = int32_t(cabinet.DesignView().GetMainControl()->GetControlID());
  const int32_t dimensions = int32_t(cabinet.DimensionView().GetMainControl()->GetControlID());
  const int32_t topChoice = int32_t(cabinet.DesignView().TopChoiceID());
  bool placed = false, choiceMade = false, choiceAligned = false;
  Script("cancel", [&](ydhost::UIDialog& d) {
    const ydhost::UIControl* c = d.Find(design);
    placed = c && c->placement == ydhost::UIPlacement::Below && c->reference == dimensions;
    const ydhost::UIControl* choice = topChoice != 0 ? d.Find(topChoice) : nullptr;
    choiceMade = choice != nullptr;
    // The design's choices line up with the column's other fields.
    if (choice)
      for (const auto& a : choice->alignments) choiceAligned = choiceAligned || a.mode == 1;
  });
  cabinet.Run();
  EXPECT_TRUE(placed);
  EXPECT_TRUE(choiceMade);
  EXPECT_TRUE(choiceAligned);
  EXPECT_EQ(shelf.DesignView().TopChoiceID(), 0);
}

TEST_F(CabinetSettingsDialogTest, TheScriptedUserMovesThroughSixPanesAndOkWritesTheWidth) {
  const KDObjectHandle cabinet = PlaceCabinet();
  CabinetPluginObject object(cabinet);
  std::vector<std::string> panes, fronts;
  Script("select 37 5; select 37 3; set 317 700; event 317 1; ok", [&](ydhost::UIDialog& d) {
    for (const auto& c : d.Find(kPaneList)->choices) panes.push_back(ydhost::ToUtf8(c));
    // The front kinds' pull-down: no front, the doors and one drawer.
    for (const auto& c : d.controls)
      if (!c->choices.empty() && ydhost::ToUtf8(c->choices[0]) == "No front")
        for (const auto& t : c->choices) fronts.push_back(ydhost::ToUtf8(t));
  });
  CabinetSettingsDialogStarter starter;
  EXPECT_TRUE(starter.RunForPluginBase(object));
  EXPECT_EQ(panes, (std::vector<std::string>{"General", "Construction", "Attributes", "Back", "Plinth and Scribe",
                                             "Materials"}));
  EXPECT_EQ(fronts, (std::vector<std::string>{"No front", "Door, hinged left", "Door, hinged right", "Double door",
                                              "One drawer"}));
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  // The sixth entry was chosen, then the fourth: the swap area shows the
  // fourth pane.
  EXPECT_EQ(d->Find(10)->selectedPane, 3);
  EXPECT_NEAR(CabinetPluginObject(cabinet).GetWidth(), 700, 1e-9);

  Script("set 317 900; event 317 1; cancel", [](ydhost::UIDialog&) {});
  EXPECT_FALSE(starter.RunForPluginBase(object));
  EXPECT_NEAR(CabinetPluginObject(cabinet).GetWidth(), 700, 1e-9);
}

// A corpus design chosen in the general pane is what the main preview draws
// when its pane is shown.
TEST_F(CabinetSettingsDialogTest, AChosenCorpusDesignIsDrawnWhenThePreviewPaneIsShown) {
  struct CountingPreview : FurnitureSettingsPreviewPresenter {
    using FurnitureSettingsPreviewPresenter::FurnitureSettingsPreviewPresenter;
    FurnitureModel* model = nullptr;
    std::vector<int32_t> designs;  // the corpus design at each notice
    void OnModelChanged(const PresenterUpdateNotice& notice) override {
      designs.push_back(model->GetCorpusModel()->GetDesign());
      FurnitureSettingsPreviewPresenter::OnModelChanged(notice);
    }
  };
  struct Counting : CabinetSettingsDialogComponents {
    CountingPreview* preview = nullptr;
    std::unique_ptr<FurnitureSettingsPreviewPresenter> CreatePreviewPresenter(
        FurnitureModel& model, AttributesConstructionGroupPresenter* groups) override {
      auto made = std::make_unique<CountingPreview>(model, groups);
      made->model = &model;
      preview = made.get();
      return made;
    }
  };
  FurnitureModel model(600, 720, 560);
  ASSERT_NE(model.GetCorpusModel(), nullptr);
  ASSERT_EQ(model.GetCorpusModel()->GetDesign(), CorpusDesign::ContinuousSides);
  Built<Counting> cabinet(model);
  const int32_t topChoice = int32_t(cabinet.DesignView().TopChoiceID());
  ASSERT_NE(topChoice, 0);
  ASSERT_NE(cabinet.preview, nullptr);
  size_t before = 0;
  // The top board is made to run through, then the preview's pane is shown.
  Script("select " + std::to_string(topChoice) + " 0; select " + std::to_string(kPaneList) + " 1; cancel",
         [&](ydhost::UIDialog&) { before = cabinet.preview->designs.size(); });
  cabinet.Run();
  ASSERT_GT(cabinet.preview->designs.size(), before);
  EXPECT_EQ(cabinet.preview->designs.back(), CorpusDesign::ContinuousTop);
}

// The run owns what the panes share and hands it to the components: the
// lists of its resources (not lists of the components' own), three
// custom-defaults lists, the picks, the construction groups and the
// material pane's materials, filled from the construction parts.
TEST_F(CabinetSettingsDialogTest, TheComponentsBorrowTheRunsListsPicksGroupsAndMaterials) {
  const KDObjectHandle cabinet = PlaceCabinet();
  CabinetPluginObject object(cabinet);
  struct Watched : CabinetSettingsDialogComponents {
    FurnitureDialogResources* resources = nullptr;
    bool ran = false;
    std::vector<const void*> lists;
    size_t groups = 0, materials = 0;
    bool pathsGiven = false;
    // The run's lists, as the custom defaults are made over them.
    std::unique_ptr<CustomDefaultsPresenter> CreateCustomDefaultsPresenter(
        DialogResourceLists& l, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
        ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groupPresenter,
        GeneralDimensionPresenter* dimensions, bool defaults) override {
      lists = {l.legs, l.handles, l.textures, l.hatches, l.tiles, l.gradients, l.images};
      pathsGiven = l.customDocument && l.customLibrary && l.customBrowse;
      return CabinetSettingsDialogComponents::CreateCustomDefaultsPresenter(l, model, classes, updater, symbols,
                                                                            groupPresenter, dimensions, defaults);
    }
    // Asked for while the run's dialog is run, with the run's records lent.
    int16_t GetContextualHelpIndex() const override {
      auto* self = const_cast<Watched*>(this);
      self->ran = true;
      self->groups = size_t(self->GroupSelection().GetCount());
      self->materials = self->Materials().GetMaterials().size();
      return CabinetSettingsDialogComponents::GetContextualHelpIndex();
    }
  } components;
  Script("ok", [](ydhost::UIDialog&) {});
  FurnitureDialogResources resources;
  components.resources = &resources;
  EXPECT_TRUE(RunFurnitureSettingsDialog(resources, object, RJTransformMatrix(), components, false));
  ASSERT_TRUE(components.ran);
  EXPECT_EQ(components.lists,
            (std::vector<const void*>{&resources.legs, &resources.handles, &resources.textures, &resources.hatches,
                                      &resources.tiles, &resources.gradients, &resources.images}));
  EXPECT_TRUE(components.pathsGiven);
  // The attributes pane offers the model's groups; the material pane holds
  // the groups the run's construction parts use (written back after OK).
  ConstructionParts parts;
  parts.LoadFromObject(cabinet);
  EXPECT_EQ(components.groups, FurnitureModel(object, nullptr, nullptr).GetPartGroups().size());
  EXPECT_EQ(components.materials, parts.GetGroups().size());
}

// The document's resources as the host dumps them.
std::string ResourcesOf(ydhost::Document& doc) {
  const std::string all = ydhost::DumpJson(doc, true);
  const size_t from = all.find("\"resources\"");
  return from == std::string::npos ? std::string() : all.substr(from);
}

// The preview defines the slim cabinet's format while the dialog is open;
// after OK and after Cancel the document's resources are as before.
TEST_F(CabinetSettingsDialogTest, OkAndCancelLeaveNoFormatOfThePreviewBehind) {
  const KDObjectHandle cabinet = PlaceCabinet();
  CabinetPluginObject object(cabinet);
  ASSERT_EQ(gSDK->GetNamedObject(TXString("RJ Slim Cabinet For Preview")), nullptr);
  for (const char* close : {"cancel", "ok"}) {
    SCOPED_TRACE(close);
    const std::string before = ResourcesOf(doc());
    bool previewFormat = false;
    Script(std::string("set 317 650; event 317 1; ") + close, [&](ydhost::UIDialog&) {
      previewFormat = gSDK->GetNamedObject(TXString("RJ Slim Cabinet For Preview")) != nullptr;
    });
    CabinetSettingsDialogStarter starter;
    EXPECT_EQ(starter.RunForPluginBase(object), std::string(close) == "ok");
    EXPECT_TRUE(previewFormat);
    EXPECT_EQ(gSDK->GetNamedObject(TXString("RJ Slim Cabinet For Preview")), nullptr);
    EXPECT_EQ(ResourcesOf(doc()), before);
  }
  EXPECT_NEAR(CabinetPluginObject(cabinet).GetWidth(), 650, 1e-9);
}

// A preview definition deleted takes the format it defined along; one kept
// in the document (a design saved as a symbol) keeps it; a format the
// document had before stays.
TEST_F(CabinetSettingsDialogTest, ThePreviewsFormatGoesOnlyWhenNothingItMadeStays) {
  const TXString kind("RJ Slim Cabinet For Preview");
  struct Case {
    const char* name;
    bool formatBefore, keepDefinition, formatAfter;
  };
  for (const Case& c : {Case{"deleted", false, false, false}, Case{"kept", false, true, true},
                        Case{"known before", true, false, true}}) {
    SCOPED_TRACE(c.name);
    if (c.formatBefore) gSDK->PrepareObjectKind(kind, false);
    FurnitureModel model(600, 720, 560);
    {
      CabinetSymbolDefinition definition(model);
      definition.CreatePreviewSymbol(TXString(c.name));
      ASSERT_NE(gSDK->GetNamedObject(TXString(c.name)), nullptr);
      ASSERT_NE(gSDK->GetNamedObject(kind), nullptr);
      if (!c.keepDefinition) definition.DeletePreviewSymbol(TXString(c.name));
    }
    EXPECT_EQ(gSDK->GetNamedObject(kind) != nullptr, c.formatAfter);
    EXPECT_EQ(gSDK->GetNamedObject(TXString(c.name)) != nullptr, c.keepDefinition);
    // The next case starts from a document without the kind.
    if (KDObjectHandle left = gSDK->GetNamedObject(TXString(c.name))) gSDK->DeleteObject(left, true);
    if (KDObjectHandle left = gSDK->GetNamedObject(kind)) gSDK->DeleteObject(left, true);
  }
}

// Two picked columns with different fronts: the cabinet's five kinds and a
// blank entry after them, chosen. Choosing the blank changes nothing, a kind
// goes to both columns.
TEST_F(CabinetSettingsDialogTest, MixedFrontsShowTheBlankAfterTheCabinetsKinds) {
  struct Case {
    const char* choice;  // the pull-down entry the user takes
    int32_t first, second;
  };
  for (const Case& c : {Case{"5", 1, 4}, Case{"3", 3, 3}}) {
    SCOPED_TRACE(c.choice);
    FurnitureModel model(900, 720, 560);
    model.SetColumnCount(2);
    SectionModel* section = model.GetSectionModel();
    ASSERT_NE(section, nullptr);
    SetFrontKind(section, 0, 1);
    SetFrontKind(section, 1, 4);
    Built<CabinetSettingsDialogComponents> components(model);
    const TControlID kind = components.FrontView().KindID();
    size_t offered = 0;
    int selected = -1;
    ydhost::UIDialogScript script;
    script.steps.push_back(ydhost::UIStep{"pick", {}, [&](ydhost::UIDialog& d) {
                                            components.Selection().SetSelectedColumns({0, 1});
                                            components.FrontPresenter().RefreshControls();
                                            offered = d.Find(kind)->choices.size();
                                            selected = d.Find(kind)->SelectedChoice();
                                          }});
    std::vector<ydhost::UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("set " + std::to_string(kind) + " " + c.choice + "; ok", steps));
    script.steps.insert(script.steps.end(), steps.begin(), steps.end());
    ydhost::UIModel::Of(host()).QueueScript(std::move(script));
    EXPECT_EQ(components.Run(), 1);
    EXPECT_EQ(offered, 6u);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(GetFrontKind(section, 0), c.first);
    EXPECT_EQ(GetFrontKind(section, 1), c.second);
  }
}

// The cabinet's list reaches the material pane (5): its own presenters
// (the pane's dependants) hear that it is shown (code 1); leaving it, also
// for itself again, first writes its materials and tells its children
// (code 3).
TEST_F(CabinetSettingsDialogTest, TheMaterialPaneIsToldWhenShownAndCommittedWhenLeft) {
  struct Recorder : DialogPresenter {
    std::vector<int32_t> codes;
    void UpdateView() override {}
    void OnModelChanged(const PresenterUpdateNotice& n) override { codes.push_back(n.GetReason()); }
  };
  FurnitureModel model(600, 720, 560);
  MaterialManagerModel manager;
  CabinetMaterialManagerSwapPanePresenter pane(model, manager);
  Recorder shown, told;
  pane.AddDependant(&shown);
  pane.AddChild(&told);
  CabinetSettingsSwapControllerPresenter swap;
  swap.SetMaterialPanePresenter(&pane);
  swap.OnPaneSelected(5);
  EXPECT_EQ(shown.codes, (std::vector<int32_t>{1}));
  EXPECT_TRUE(told.codes.empty());
  swap.OnPaneSelected(5);
  EXPECT_EQ(shown.codes, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(told.codes, (std::vector<int32_t>{3}));
  swap.OnPaneSelected(0);
  EXPECT_EQ(shown.codes, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(told.codes, (std::vector<int32_t>{3, 3}));
  swap.OnPaneSelected(2);
  EXPECT_EQ(shown.codes.size() + told.codes.size(), 4u);
}
