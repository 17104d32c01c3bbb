// The rows of the material details pane on a recording view: what they show
// with and without a current group, a typed name looked up when the field is
// left, a picked material, the texture pull-down's choices and the
// notifications of the pane's presenter.
#include <map>
#include <memory>
#include <string>

#include "MaterialComponentPresenters.h"
#include "MaterialDetailsComponents.h"
#include "CodeLayoutDialog.h"
#include "MaterialDetails.h"
#include "MaterialPaneViews.h"
#include "ydhost/UI.h"
#include "ShelvingFixture.h"
#include "ydhost/Companions.h"

using namespace Shelving;
namespace companions = ydhost::companions;

namespace {

std::string S(const TXString& t) { return t.GetStdString(); }

struct Row {
  bool label = true, name = true, pick = true, texture = true;
  std::string text = "unset";
  int32_t selected = -2;
  size_t items = 0;
};

struct RecordingDetailsView : IMaterialDetailsView {
  SHELVING_DETAILS_ROWS_BY_NUMBER
  void RowEnableLabel(int32_t r, bool e) { rows[r].label = e; }
  void RowSetNameText(int32_t r, const TXString& t) { rows[r].text = S(t); }
  void RowEnableName(int32_t r, bool e) { rows[r].name = e; }
  void RowEnablePickButton(int32_t r, bool e) { rows[r].pick = e; }
  void RowSelectTexture(int32_t r, int32_t i) { rows[r].selected = i; }
  int32_t RowSetTextureItems(int32_t r, const TXStringArray& items) {
    rows[r].items = items.GetSize();
    return int32_t(items.GetSize());
  }
  void RowSetLabelText(int32_t, const TXString&) {}
  void RowShowName(int32_t, bool) {}
  void RowEnableTexture(int32_t r, bool e) { rows[r].texture = e; }
  void RowFocusName(int32_t) {}
  void SetFocusLostAction(FocusLostAction* action) override { pending.reset(action); }
  void LeaveField() {
    if (pending) pending->Run(0);
    pending.reset();
  }
  std::map<int32_t, Row> rows;
  std::unique_ptr<FocusLostAction> pending;
};

struct CountingOwner : MaterialDetailsPresenter {
  explicit CountingOwner(MaterialManagerModel& m) : MaterialDetailsPresenter(m) {}
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice& n) override { refreshes.push_back(n.GetReason()); }
  void NotifyModelChanged(const PresenterUpdateNotice& n) override { notices.push_back(n.GetReason()); }
  std::vector<int32_t> refreshes, notices;
};

class MaterialDetailsTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    Material side(19.0);
    side.Details().boardName = TXString("Oak 19");
    side.Details().note = TXString("Visible");
    side.Textures().Slot(0).mode = 1;   // the board: no texture of its own
    side.Textures().Slot(1).mode = -1;  // covering 1 merged from differing objects
    ConstructionGroupMaterials m;
    m[ConstructionGroup::SideStile] = side;
    model.SetMaterials(m);
    rows = std::make_unique<MaterialDetailsComponentPresenters>(model);
    rows->SetView(&view);
    rows->SetOwner(&owner);
  }
  // The rows' accesses hold the host's catalogue: they go before the host.
  void TearDown() override {
    rows.reset();
    ShelvingTest::TearDown();
  }
  void Catalogue(const std::string& kind, const std::string& name, const std::string& entry) {
    companions::Enable(host(), "MaterialCatalogue");
    companions::SetAnswer(host(), "MaterialCatalogue." + kind + "." + name, entry);
  }
  MaterialManagerModel model;
  RecordingDetailsView view;
  CountingOwner owner{model};
  std::unique_ptr<MaterialDetailsComponentPresenters> rows;
};

TEST_F(MaterialDetailsTest, WithoutACurrentGroupEveryRowIsEmptyAndOff) {
  rows->Update(PresenterUpdateNotice(3));
  for (int32_t r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(view.rows[r].text, "");
    EXPECT_FALSE(view.rows[r].label);
    EXPECT_FALSE(view.rows[r].name);
    if (r < 7) {
      EXPECT_FALSE(view.rows[r].pick);
      EXPECT_FALSE(view.rows[r].texture);
      EXPECT_EQ(view.rows[r].items, 4u);  // filled all the same
    }
  }
  // A current group: its names, the rows on; the pull-down only with a name.
  model.SetCurrentGroup(ConstructionGroup::SideStile);
  rows->Update(PresenterUpdateNotice(3));
  EXPECT_EQ(view.rows[0].text, "Oak 19");
  EXPECT_EQ(view.rows[7].text, "Visible");
  EXPECT_TRUE(view.rows[0].name && view.rows[0].pick && view.rows[0].texture);
  EXPECT_TRUE(view.rows[2].name);
  EXPECT_FALSE(view.rows[2].texture);  // covering 2 has no name
  EXPECT_EQ(view.rows[0].selected, 1);  // kind 1: the default entry (none is 0)
  // Covering 1 was mixed when the pane was built: its pull-down offers the
  // mixed entry, selected.
  EXPECT_EQ(view.rows[1].items, 5u);
  EXPECT_EQ(view.rows[1].selected, 0);
}

// A replaced model (a material set loaded) refreshes the rows at once.
TEST_F(MaterialDetailsTest, AReplacedModelRefreshesTheRows) {
  MaterialDetailsPresenter details(model);
  details.SetView(&view);
  model.SetCurrentGroup(ConstructionGroup::SideStile);
  view.rows.clear();
  details.OnSecondaryNotification();
  EXPECT_EQ(view.rows[0].text, "Oak 19");
  EXPECT_TRUE(view.rows[0].name);
}

// A typed name known to the catalogue takes its texture when the field is
// left, and the thickness: the catalogue's, else the slot's, else the row's
// default.
TEST_F(MaterialDetailsTest, ATypedNameIsLookedUpWhenTheFieldIsLeft) {
  Catalogue("board", "Beech 25", "25|BeechTex");
  Catalogue("board", "Birch", "0|BirchTex");
  Catalogue("covering", "Linen", "0|");
  model.SetCurrentGroup(ConstructionGroup::SideStile);
  struct Case {
    int32_t row;
    const char* typed;
    double thickness;
    const char* texture;
    int32_t kind;
  };
  const Case cases[] = {{0, "Beech 25", 25, "BeechTex", 2},
                        {0, "Birch", 25, "BirchTex", 2},  // zero from the catalogue: the slot's 25 stays
                        {1, "Linen", 0.5, "", 0},         // nothing anywhere: the row's default
                        {0, "Unknown", 25, "BirchTex", 2}};  // not in the catalogue: as typed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    owner.notices.clear();
    rows->GetPresenter(c.row)->OnNameEdited(TXString(c.typed));
    EXPECT_EQ(owner.notices, std::vector<int32_t>{3});  // once per change
    ASSERT_NE(view.pending, nullptr);
    view.LeaveField();
    Material m = model.GetMaterial(ConstructionGroup::SideStile);
    auto access = MakeMaterialAccess(c.row == 0 ? MaterialSlot::Board : MaterialSlot::Covering1);
    access->Attach(m);
    EXPECT_EQ(S(access->GetMaterialName()), c.typed);
    EXPECT_DOUBLE_EQ(access->GetThickness(), c.thickness);
    EXPECT_EQ(S(access->GetTextureName()), c.texture);
    EXPECT_EQ(access->GetTextureKind(), c.kind);
  }
  EXPECT_TRUE(model.GetChangedMaterials().Contains(ConstructionGroup::SideStile));
  // Without a group typed into, a fresh material starts at board 20.
  Material fresh = model.GetMaterial(ConstructionGroup::Door);
  EXPECT_DOUBLE_EQ(fresh.Details().boardThickness, 20.0);
}

TEST_F(MaterialDetailsTest, PickedMaterialsComeFromTheHostsPicker) {
  model.SetCurrentGroup(ConstructionGroup::SideStile);
  rows->GetPresenter(6)->OnPickButton();  // no picker: nothing
  EXPECT_TRUE(model.GetChangedMaterials().empty());
  companions::Enable(host(), "MaterialPicker");
  companions::QueueAnswer(host(), "MaterialPicker.6", "ABS 2|2|AbsTex");
  companions::QueueAnswer(host(), "MaterialPicker.3", "cancel");
  rows->GetPresenter(6)->OnPickButton();
  Material m = model.GetMaterial(ConstructionGroup::SideStile);
  for (const EdgeMaterial& e : m.Details().edges) {
    EXPECT_EQ(S(e.name), "ABS 2");
    EXPECT_DOUBLE_EQ(e.thickness, 2.0);
  }
  EXPECT_EQ(S(m.Textures().Slot(3).name), "AbsTex");
  EXPECT_EQ(view.rows[6].text, "ABS 2");
  EXPECT_EQ(owner.refreshes, std::vector<int32_t>{3});
  // A cancelled pick changes nothing.
  rows->GetPresenter(0)->OnPickButton();
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::SideStile).Details().boardName), "Oak 19");
  // The note asks no picker and keeps its text.
  companions::ClearCalls(host());
  rows->GetPresenter(7)->OnPickButton();
  EXPECT_TRUE(companions::Calls(host()).empty());
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::SideStile).Details().note), "Visible");
}

TEST_F(MaterialDetailsTest, TheTexturePullDownsChoices) {
  model.SetCurrentGroup(ConstructionGroup::SideStile);
  auto* covering = static_cast<MaterialDetailsWithTexturePopupComponentPresenter*>(rows->GetPresenter(1));
  // Items: mixed 0, none 1, default 2, "-" 3, other 4 (no document textures).
  covering->OnTextureChosen(0);
  Material m = model.GetMaterial(ConstructionGroup::SideStile);
  EXPECT_EQ(S(m.Textures().Slot(1).name), "---");
  EXPECT_EQ(m.Textures().Slot(1).mode, -1);
  covering->OnTextureChosen(2);
  EXPECT_EQ(model.GetMaterial(ConstructionGroup::SideStile).Textures().Slot(1).mode, 1);
  // Still mixed in the snapshot: the mixed entry stays offered.
  EXPECT_TRUE(covering->IsCurrentTextureMixed());
  covering->OnTextureChosen(3);  // a separator: nothing
  EXPECT_EQ(model.GetMaterial(ConstructionGroup::SideStile).Textures().Slot(1).mode, 1);
  covering->OnTextureChosen(4);  // other, without the chooser: nothing
  EXPECT_EQ(model.GetMaterial(ConstructionGroup::SideStile).Textures().Slot(1).mode, 1);
  companions::Enable(host(), "TextureChooser");
  companions::QueueAnswer(host(), "TextureChooser.3", "Linen Weave");
  covering->OnTextureChosen(4);
  m = model.GetMaterial(ConstructionGroup::SideStile);
  EXPECT_EQ(S(m.Textures().Slot(1).name), "Linen Weave");
  EXPECT_EQ(m.Textures().Slot(1).mode, 2);
  covering->OnTextureChosen(4);  // the chooser gives nothing now: kept
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::SideStile).Textures().Slot(1).name), "Linen Weave");
  // The board's pull-down has no mixed entry: item 0 is none.
  auto* board = static_cast<MaterialDetailsWithTexturePopupComponentPresenter*>(rows->GetPresenter(0));
  board->OnTextureChosen(0);
  m = model.GetMaterial(ConstructionGroup::SideStile);
  EXPECT_EQ(m.Textures().Slot(0).mode, 0);
  EXPECT_EQ(S(m.Textures().Slot(0).name), "");
}

// The real view in a dialog: the label's text, the name field shown and
// hidden, the pull-down filled with a count answered, and a texture chosen
// by the event's item, not by the pull-down's own selection.
TEST_F(MaterialDetailsTest, TheViewTakesTheChosenTextureFromTheEvent) {
  model.SetCurrentGroup(ConstructionGroup::SideStile);
  CodeLayoutDialog dialog;
  MaterialDetailsPresenter presenter(model);
  std::unique_ptr<MaterialDetailsView> details;
  dialog.build = [&](CodeLayoutDialog& d) {
    details = std::make_unique<MaterialDetailsView>(d, &presenter);
    ASSERT_TRUE(details->CreateControls(&d));
    d.AddFirstLayoutControl(*details->GetMainControl());
    details->ArrangeControls();
  };
  int32_t none = -1, three = -1;
  std::string label;
  bool hidden = true, shown = false;
  int32_t modeAfter = -9;
  size_t itemsAfter = 0;
  std::vector<std::string> fieldTexts;
  ydhost::UIStep call;
  call.verb = "call";
  call.call = [&](ydhost::UIDialog& open) {
    presenter.Initialize();
    none = details->SetTextureItems(2, TXStringArray());
    three = details->SetTextureItems(2, TXStringArray{TXString("a"), TXString("b"), TXString("c")});
    itemsAfter = open.Find(int32_t(details->TextureID(2)))->choices.size();
    details->SetLabelText(3, TXString("Finish"));
    label = TXString(open.Find(int32_t(details->LabelID(3)))->text).GetStdString();
    details->ShowName(1, false);
    hidden = open.Find(int32_t(details->NameFieldID(1)))->visible;
    details->ShowName(1, true);
    shown = open.Find(int32_t(details->NameFieldID(1)))->visible;
    // Covering 1 shows its mixed entry (item 0) selected; the event brings
    // item 2, the default texture.
    details->SelectTexture(1, 0);
    details->RouteEvent(details->TextureID(1), 2);
    modeAfter = model.GetMaterial(ConstructionGroup::SideStile).Textures().Slot(1).mode;
    // Each operation names its row: the edge row's and the note row's name
    // operations reach only their own fields.
    IMaterialDetailsView& rows = *details;
    rows.SetFinishing3NameText(TXString("Wax"));
    rows.SetEdgeName(TXString("Band"));
    rows.SetNoteNameText(TXString("Grain up"));
    rows.EnableEdgePickButton(false);
    for (int32_t r = 5; r <= 7; ++r) fieldTexts.push_back(TXString(open.Find(int32_t(details->NameFieldID(r)))->text).GetStdString());
  };
  std::vector<ydhost::UIStep> steps{call};
  std::vector<ydhost::UIStep> cancel;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", cancel));
  steps.push_back(cancel.at(0));
  ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  dialog.RunDialogLayout(TXString("details"));
  EXPECT_EQ(none, 0);
  EXPECT_EQ(three, 3);
  EXPECT_EQ(itemsAfter, 3u);
  EXPECT_EQ(label, "Finish");
  EXPECT_FALSE(hidden);
  EXPECT_TRUE(shown);
  EXPECT_EQ(modeAfter, 1);
  EXPECT_EQ(fieldTexts, (std::vector<std::string>{"Wax", "Band", "Grain up"}));
}

// The note field is fourteen lines high and follows the pane's bottom edge;
// the one-line variant's is one line and stays where it is.
TEST_F(MaterialDetailsTest, TheOneLineVariantHasAOneLineNote) {
  for (const bool oneLine : {false, true}) {
    SCOPED_TRACE(oneLine ? "one line" : "multi-line");
    CodeLayoutDialog dialog;
    MaterialDetailsPresenter presenter(model);
    std::unique_ptr<MaterialDetailsView> details;
    dialog.build = [&](CodeLayoutDialog& d) {
      if (oneLine)
        details = std::make_unique<MaterialDetailsViewWithOneLineNoteForMacOS>(d, &presenter);
      else
        details = std::make_unique<MaterialDetailsView>(d, &presenter);
      ASSERT_TRUE(details->CreateControls(&d));
      d.AddFirstLayoutControl(*details->GetMainControl());
      details->ArrangeControls();
      details->SetEdgeBindings(true, true, true, true);
    };
    int16_t lines = 0;
    bool bottomBound = oneLine;
    ydhost::UIStep call;
    call.verb = "call";
    call.call = [&](ydhost::UIDialog& open) {
      const ydhost::UIControl* note = open.Find(int32_t(details->NameFieldID(7)));
      ASSERT_NE(note, nullptr);
      lines = note->heightLines;
      bottomBound = note->bindings[3];
    };
    std::vector<ydhost::UIStep> steps{call};
    std::vector<ydhost::UIStep> cancel;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", cancel));
    steps.push_back(cancel.at(0));
    ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
    dialog.RunDialogLayout(TXString("details"));
    EXPECT_EQ(lines, oneLine ? 1 : 14);
    EXPECT_EQ(bottomBound, !oneLine);
  }
}

}  // namespace
