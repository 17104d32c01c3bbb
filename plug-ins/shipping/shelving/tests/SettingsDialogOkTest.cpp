// The settings dialog's OK with a validator registered on one of its pane
// fields: the sections are committed first, then the first field whose text
// the validator rejects keeps the dialog open with its text selected; a
// second OK after a good text closes it.
#include <cstdlib>
#include <string>
#include <vector>

#include "CodeLayoutDialog.h"
#include "DialogRun.h"
#include "FurnitureModel.h"
#include "MaterialManagerPane.h"
#include "MorvaneLogoPane.h"
#include "SettingsDialog.h"
#include "StringResLoader.h"
#include "ShelvingFixture.h"
#include "ydhost/Companions.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

constexpr int32_t kWidthField = 317;

// Accepts a dimension text of at least 50 (the outer sizes' minimum).
class AtLeastFifty : public YDFC::YDUI::IDDXValidator {
 public:
  explicit AtLeastFifty(std::vector<std::string>& seen) : fSeen(seen) {}
  TXString GetTitle() override { return TXString("Width"); }
  TXString GetMessage() override { return TXString("At least 50"); }
  bool Validate(const TXString& text) override {
    fSeen.push_back(text.GetStdString());
    return std::atof(text.GetStdString().c_str()) >= 50.0;
  }

 private:
  std::vector<std::string>& fSeen;
};

class SettingsDialogOkTest : public ShelvingTest {};

TEST_F(SettingsDialogOkTest, TheFirstRejectedFieldKeepsTheDialogOpen) {
  struct Case {
    const char* first;
    bool keptOpen;
  };
  for (const Case& c : {Case{"49.999", true}, Case{"50", false}, Case{"600", false}}) {
    SCOPED_TRACE(c.first);
    FurnitureModel model(600, 1800, 400);
    Built<ShelfSettingsDialogComponents> components(model);
    std::vector<std::string> seen;
    // The validators check the fields bound to a value.
    double width = 0;
    components.Dialog().AddDDX_EditReal(kWidthField, &width, 3);
    ASSERT_TRUE(components.Dialog().AddValidator(kWidthField, new AtLeastFifty(seen)));
    ScriptDialog(std::string("set 317 ") + c.first + "; ok; set 317 75; ok");
    EXPECT_EQ(components.Run(), 1);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    ASSERT_NE(d, nullptr);
    // The field's bound value is what is checked (on its events and at OK):
    // a refused OK leaves the dialog open for the second text.
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(std::atof(seen.front().c_str()), std::atof(c.first), 1e-9);
    EXPECT_NEAR(std::atof(seen.back().c_str()), c.keptOpen ? 75.0 : std::atof(c.first), 1e-9);
    // Refused: the field's text was selected once.
    EXPECT_EQ(d->Find(kWidthField)->values[610], c.keptOpen ? 1 : 0);
  }
}

// The dialog's layout: its title and buttons from the dialog's texts, a help
// button, and resizable both ways (the panes follow the dialog's edges).
TEST_F(SettingsDialogOkTest, TheLayoutHasHelpAndResizesBothWays) {
  FurnitureModel model(600, 1800, 400);
  Built<ShelfSettingsDialogComponents> components(model);
  ScriptDialog("cancel");
  EXPECT_EQ(components.Run(), 2);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(TXString(d->title).GetStdString(), StringResLoader::GetLoader(11005)->LoadString(1).GetStdString());
  EXPECT_EQ(TXString(d->okText).GetStdString(), StringResLoader::GetLoader(11005)->LoadString(2).GetStdString());
  EXPECT_EQ(TXString(d->cancelText).GetStdString(), StringResLoader::GetLoader(11005)->LoadString(3).GetStdString());
  EXPECT_TRUE(d->flag);
  EXPECT_TRUE(d->resizeWidth);
  EXPECT_TRUE(d->resizeHeight);
  // The attributes pane grows with the dialog on every edge; its group list
  // (45) and the box around the list's title keep their width.
  const ydhost::UIControl* list = d->Find(45);
  ASSERT_NE(list, nullptr);
  const ydhost::UIControl* title = d->Find(list->reference);
  ASSERT_NE(title, nullptr);
  const ydhost::UIControl* box = d->Find(title->reference);
  ASSERT_NE(box, nullptr);
  const ydhost::UIControl* pane = d->Find(box->reference);
  ASSERT_NE(pane, nullptr);
  // The pane's title (text 26) with its rule to the right.
  const std::string paneTitle = StringResLoader::GetLoader(11005)->LoadString(26).GetStdString();
  const ydhost::UIControl* heading = nullptr;
  for (const auto& c : d->controls)
    if (c->kind == ydhost::UIControlKind::StaticText && TXString(c->text).GetStdString() == paneTitle)
      heading = c.get();
  ASSERT_NE(heading, nullptr);
  bool ruled = false;
  for (const auto& c : d->controls)
    ruled = ruled || (c->kind == ydhost::UIControlKind::Separator && c->reference == heading->id &&
                      c->placement == ydhost::UIPlacement::Right);
  EXPECT_TRUE(ruled);
  const bool all[4] = {true, true, true, true}, narrow[4] = {true, false, true, true};
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(pane->bindings[e], all[e]) << "edge " << e;
    EXPECT_EQ(box->bindings[e], narrow[e]) << "edge " << e;
    EXPECT_EQ(list->bindings[e], narrow[e]) << "edge " << e;
  }
}

// The control whose text is the label, in the last dialog.
int32_t ControlLabelled(ydhost::Host& host, const std::u16string& text) {
  for (const auto& c : ydhost::UIModel::Of(host).Last()->controls)
    if (c->text == text) return c->id;
  return -1;
}

// The material pane's search and replace over the dialog's copy of the
// materials; set-down writes the changed groups into the model, and only
// after OK does the caller keep them.
TEST_F(SettingsDialogOkTest, TheMaterialPaneWritesItsGroupsIntoTheModelAtSetDown) {
  FurnitureModel model(600, 1800, 400);
  Material side(19.0);
  side.Details().boardName = TXString("Oak 19");
  model.SetPartMaterial(ConstructionGroup::SideStile, side);
  Material back(8.0);
  back.Details().boardName = TXString("Hardboard");
  model.SetPartMaterial(ConstructionGroup::Back, back);
  ASSERT_EQ(model.GetPartMaterial(ConstructionGroup::SideStile).Details().boardName.GetStdString(), "Oak 19");

  // A first run finds the pane's controls by their labels.
  {
    Built<ShelfSettingsDialogComponents> components(model);
    ScriptDialog("cancel");
    components.Run();
  }
  const int32_t searchLabel = ControlLabelled(host(), u"Search:");
  ASSERT_GT(searchLabel, 134);
  const int32_t search = searchLabel + 1, replace = searchLabel + 3, replaceButton = searchLabel + 5;
  const int32_t picker = searchLabel + 4;
  {
    Built<ShelfSettingsDialogComponents> components(model);
    ScriptDialog("set " + std::to_string(search) + " Oak; set " + std::to_string(replace) +
                 " Beech; click " + std::to_string(replaceButton) + "; ok");
    EXPECT_EQ(components.Run(), 1);
    ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
    // After the replace nothing reads "Oak" any more: the controls are off.
    EXPECT_FALSE(d->Find(replaceButton)->enabled);
    EXPECT_FALSE(d->Find(picker)->enabled);
    EXPECT_TRUE(components.Materials().GetChangedMaterials().Contains(ConstructionGroup::SideStile));
  }
  EXPECT_EQ(model.GetPartMaterial(ConstructionGroup::SideStile).Details().boardName.GetStdString(), "Beech 19");
  EXPECT_EQ(model.GetPartMaterial(ConstructionGroup::Back).Details().boardName.GetStdString(), "Hardboard");
  EXPECT_DOUBLE_EQ(model.GetPartMaterial(ConstructionGroup::SideStile).Details().boardThickness, 19.0);
}

// The material pane follows the dialog on every side; its sets view is asked
// to follow left, right and top, which it leaves alone.
TEST_F(SettingsDialogOkTest, TheMaterialSetsAreAskedToFollowThePaneAndBindNothing) {
  MaterialManagerModel materials;
  MaterialSetsPresenter setsPresenter(materials);
  std::unique_ptr<CabinetMaterialManagerSwapPaneView> pane;
  std::unique_ptr<MaterialSetsView> sets;
  CodeLayoutDialog dialog;
  dialog.build = [&](CodeLayoutDialog& d) {
    pane = std::make_unique<CabinetMaterialManagerSwapPaneView>(d, nullptr);
    sets = std::make_unique<MaterialSetsView>(d, &setsPresenter);
    pane->SetSetsView(sets.get());
    ASSERT_TRUE(pane->CreateControls(&d));
    pane->ArrangeControls();
    d.AddFirstLayoutControl(*pane->GetMainControl());
    pane->SetEdgeBindings(true, true, true, true);
  };
  ScriptDialog("cancel");
  dialog.RunDialogLayout(TXString());
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  const ydhost::UIControl* swap = d->Find(int32_t(pane->GetMainControl()->GetControlID()));
  const ydhost::UIControl* frame = d->Find(int32_t(sets->GetMainControl()->GetControlID()));
  ASSERT_TRUE(swap && frame);
  for (bool bound : swap->bindings) EXPECT_TRUE(bound);
  // The sets view is asked for left, right and top, and binds nothing of
  // its own: its frame keeps its place and size.
  for (bool bound : frame->bindings) EXPECT_FALSE(bound);
}

// The logo view sits right of the material group, is created with the other
// views and follows the pane's right and top edges only.
TEST_F(SettingsDialogOkTest, TheLogoViewSitsBesideTheMaterialsBoundRightAndTop) {
  MaterialManagerModel materials;
  MaterialSetsPresenter setsPresenter(materials);
  FurnitureModel model(600, 720, 560);
  MorvaneLogoPresenter logoPresenter(model);
  std::unique_ptr<CabinetMaterialManagerSwapPaneView> pane;
  std::unique_ptr<MaterialSetsView> sets;
  std::unique_ptr<MorvaneLogoView> logo;
  CodeLayoutDialog dialog;
  dialog.build = [&](CodeLayoutDialog& d) {
    pane = std::make_unique<CabinetMaterialManagerSwapPaneView>(d, nullptr);
    sets = std::make_unique<MaterialSetsView>(d, &setsPresenter);
    logo = std::make_unique<MorvaneLogoView>(d, &logoPresenter);
    pane->SetSetsView(sets.get());
    pane->SetLogoView(logo.get());
    ASSERT_TRUE(pane->CreateControls(&d));
    pane->ArrangeControls();
    d.AddFirstLayoutControl(*pane->GetMainControl());
    pane->SetEdgeBindings(true, true, true, true);
  };
  ScriptDialog("cancel");
  dialog.RunDialogLayout(TXString());
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  const ydhost::UIControl* box = d->Find(int32_t(logo->GetMainControl()->GetControlID()));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->bindings[0]);
  EXPECT_TRUE(box->bindings[1]);
  EXPECT_TRUE(box->bindings[2]);
  EXPECT_FALSE(box->bindings[3]);
}


// The settings dialog hands the material pane a logo view made by its logo
// presenter, which follows the material pane among the dialog's dependants:
// while the integration is active the dialog shows the object's job lines.
TEST_F(SettingsDialogOkTest, TheDialogsMaterialPaneShowsTheLogoLinesWhileTheIntegrationIsActive) {
  struct Status : IIntegrationStatus {
    uint32_t AddRef() override { return ++count; }
    uint32_t Release() override { return --count; }
    int32_t GetStatus() override { return 0; }
    uint32_t count = 1;
  } status;
  host().AddService(IID_IIntegrationStatus, &status);
  ASSERT_TRUE(ydhost::companions::Enable(host(), "JobData"));
  ydhost::companions::SetAnswer(host(), "JobData.5", "Position 4");
  ydhost::companions::SetAnswer(host(), "JobData.6", "ready");
  FurnitureModel model(600, 1800, 400);
  {
    Built<ShelfSettingsDialogComponents> components(model);
    EXPECT_NE(dynamic_cast<MorvaneLogoView*>(&components.LogoView()), nullptr);
    const std::vector<DialogPresenter*>& panes = components.PanePresenters();
    size_t material = panes.size();
    for (size_t i = 0; i < panes.size(); ++i)
      if (dynamic_cast<CabinetMaterialManagerSwapPanePresenter*>(panes[i])) material = i;
    ASSERT_LT(material + 1, panes.size());
    EXPECT_EQ(panes[material + 1], &components.LogoPresenter());
    ScriptDialog("cancel");
    components.Run();
    EXPECT_GT(ControlLabelled(host(), u"Position 4 - ready"), 0);
  }
  host().RemoveService(IID_IIntegrationStatus);
  // Without the integration the pane gets the empty placeholder.
  Built<ShelfSettingsDialogComponents> components(model);
  EXPECT_NE(dynamic_cast<EmptyMorvaneLogoView*>(&components.LogoView()), nullptr);
}

}  // namespace
