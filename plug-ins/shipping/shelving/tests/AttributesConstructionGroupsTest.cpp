// The attributes pane's construction-group list: its rows from the groups,
// a chosen row handing that group's model (made when missing) to the rest of
// the pane, no row chosen handing the default model, a negative item code
// choosing nothing, new groups keeping the group chosen before, and the list
// on a host list browser whose rows carry their group.
#include <string>
#include <map>
#include <vector>

#include "AttributesConstructionGroups.h"
#include "CodeLayoutDialog.h"
#include "ConstructionGroup.h"
#include "ShelfAttributesPane.h"
#include "SymbolPreviewPane.h"
#include "ShelvingFixture.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class GroupListPreferences : public IDialogPreferences {
 public:
  std::map<std::string, int32_t> ints;
  void GetInt(const TXString& name, int32_t& out) override {
    auto it = ints.find(name.GetStdString());
    if (it != ints.end()) out = it->second;
  }
  void SetInt(const TXString& name, int32_t value) override { ints[name.GetStdString()] = value; }
  void GetReal(const TXString&, double&) override {}
  void SetReal(const TXString&, double) override {}
  void GetText(const TXString&, TXString&) override {}
  void SetText(const TXString&, const TXString&) override {}
};

class RecordingGroupList : public IAttributesConstructionGroupView {
 public:
  std::vector<std::string> calls;
  YDFC::YDUI::YDListBrowserColumn AddColumn(const TXString& header, int32_t width) override {
    calls.push_back("column " + header.GetStdString() + " " + std::to_string(width));
    return YDFC::YDUI::YDListBrowserColumn(-1, 45, 0);
  }
  void AddRow(const TXString& text, int32_t data) override {
    calls.push_back("row " + text.GetStdString() + " " + std::to_string(data));
  }
  void AddRowWithTexts(const std::vector<TXString>& texts, int32_t data) override {
    calls.push_back("row of " + std::to_string(texts.size()) + " " + std::to_string(data));
  }
  void Enable(bool enable) override { calls.push_back(enable ? "enable" : "disable"); }
  void DeleteAllRows() override { calls.push_back("delete all"); }
  void SetListFlag934(bool flag) override { calls.push_back(std::string("934 ") + (flag ? "on" : "off")); }
  bool SetListFlag1093(bool flag) override {
    calls.push_back(std::string("1093 ") + (flag ? "on" : "off"));
    return true;
  }
  void SetRowSelection(size_t, bool) override {}
  void SaveColumnSettings(IDialogPreferences&, const TXString&) override {}
  void LoadColumnSettings(IDialogPreferences&, const TXString&) override {}
  void SetCellColorByData(int32_t, size_t, const ListCellColour&) override {}
  void SetCellStyleByData(int32_t, size_t, int32_t) override {}
  void SetCellTextByData(int32_t, size_t, const TXString&) override {}
  void SetCellColor(size_t, size_t, const ListCellColour&) override {}
  void SetCellStyle(size_t, size_t, int32_t) override {}
  void SetCellText(size_t, size_t, const TXString&) override {}
  void SetOption420(bool) override {}
  void ClearSelection() override {}
  void SetTexts1421(const TXString&, const TXString&) override {}
  void SetCellImage(int32_t, size_t, size_t) override {}
  size_t FindRowByData(int32_t, bool&, size_t&) override { return 0; }
  void SelectRowByData(int32_t, bool) override {}
  void DeleteRowByData(int32_t) override {}
  void GetSortColumn(size_t&, int32_t&) override {}
  void SetSortState(size_t, int32_t) override {}
};

struct TargetLists {
  YDTextureResourceList textures;
};

class RecordingTarget : private TargetLists, public ShelfAttributesPresenter {
 public:
  RecordingTarget() : ShelfAttributesPresenter(nullptr, textures) {}
  std::vector<AttributesModel*> models;
  int previews = 0;
  void SetAttributesModel(AttributesModel* model) override { models.push_back(model); }
  void PreviewEvent() override { ++previews; }
};

std::string Row(int32_t id) { return "row " + ConstructionGroup(id).DisplayName().GetStdString() + " " + std::to_string(id); }

class AttributesConstructionGroupsTest : public ShelvingTest {
 protected:
  ConstructionGroupAttributes attributes;
  ConstructionGroupSelection selection{&attributes};
  RecordingGroupList list;
  RecordingTarget target;
  AttributesConstructionGroupPresenter presenter{selection, &target};
  void SetUp() override {
    ShelvingTest::SetUp();
    presenter.SetView(&list);
    selection.SetIds({1, 4});
  }
};

TEST_F(AttributesConstructionGroupsTest, InitialisingAddsTheColumnTheRowsAndTheListFlags) {
  presenter.Initialise();
  std::vector<std::string> expected{"column Construction group 116", "delete all", Row(1), Row(4), "934 on", "1093 off"};
  EXPECT_EQ(list.calls, expected);
}

TEST_F(AttributesConstructionGroupsTest, ChoosingARowHandsThatGroupsModelToThePane) {
  presenter.OnListEvent(4, false);
  EXPECT_EQ(selection.GetSelectedId(), 4);
  ASSERT_EQ(target.models.size(), 1u);
  EXPECT_EQ(target.models[0], attributes.Find(4));  // made on the way
  ASSERT_NE(target.models[0], nullptr);
  // A negative item code chooses nothing.
  presenter.OnListEvent(1, true);
  EXPECT_EQ(selection.GetSelectedId(), 4);
  EXPECT_EQ(target.models.size(), 1u);
  // A click beside the rows: the default model.
  presenter.OnListEvent(-1, false);
  EXPECT_EQ(selection.GetSelectedId(), -1);
  ASSERT_EQ(target.models.size(), 2u);
  EXPECT_NE(target.models[1], nullptr);
  EXPECT_NE(target.models[1], target.models[0]);
}

// Every list event, a chosen row or not, tells the presenter's children
// with notice 0.
TEST_F(AttributesConstructionGroupsTest, EveryListEventTellsTheChildren) {
  struct Child : DialogPresenter {
    std::vector<int32_t> reasons;
    void UpdateView() override {}
    void OnModelChanged(const PresenterUpdateNotice& n) override { reasons.push_back(n.GetReason()); }
  } child;
  presenter.AddChild(&child);
  presenter.OnListEvent(4, false);
  presenter.OnListEvent(1, true);
  EXPECT_EQ(child.reasons, (std::vector<int32_t>{0, 0}));
}

TEST_F(AttributesConstructionGroupsTest, NewGroupsRefillTheListAndKeepTheChosenGroup) {
  presenter.OnGroupSelected(4);
  list.calls.clear();
  presenter.SetConstructionGroups({2, 3});
  std::vector<std::string> expected{"delete all", Row(2), Row(3)};
  EXPECT_EQ(list.calls, expected);
  EXPECT_EQ(selection.GetSelectedId(), 4);
  // Reloaded attributes: the pane gets the chosen group's model of the new
  // map (the default one when it lacks the group) and its preview restarts.
  ConstructionGroupAttributes loaded;
  AttributesModel* four = loaded.GetOrCreate(4);
  presenter.RefreshAttributesModel(loaded);
  EXPECT_EQ(target.models.back(), four);
  EXPECT_EQ(target.previews, 1);
}

// Re-initialising the attributes pane's preview initialises its symbol
// preview: the render views and modes go into the pop-ups again.
TEST_F(AttributesConstructionGroupsTest, ThePanesPreviewIsInitialisedAnew) {
  class Preview : public ISymbolPreviewView {
   public:
    int views = 0, modes = 0;
    void SetRenderViews(const TXStringArray&) override { ++views; }
    void SelectRenderView(int32_t) override {}
    void SetRenderModes(const TXStringArray&) override { ++modes; }
    void SelectRenderMode(int32_t) override {}
    void ShowSymbol(const TXString&, int32_t, int32_t) override {}
  } view;
  SymbolPreviewPresenter preview(nullptr);
  preview.SetView(&view);
  YDTextureResourceList textures;
  ShelfAttributesPresenter pane(nullptr, textures);
  pane.SetSymbolPreviewPresenter(&preview);
  pane.PreviewEvent();
  EXPECT_EQ(view.views, 1);
  EXPECT_EQ(view.modes, 1);
}

TEST_F(AttributesConstructionGroupsTest, TheHostListRowsCarryTheirGroup) {
  CodeLayoutDialog dialog;
  std::unique_ptr<YDFC::YDUI::YDListBrowserCtrl> browser;
  dialog.build = [&](CodeLayoutDialog& d) {
    browser = std::make_unique<YDFC::YDUI::YDListBrowserCtrl>(TControlID(AttributesConstructionGroupListView::kListID));
    EXPECT_TRUE(browser->CreateControl(&d, 20, 50));
    d.AddFirstLayoutControl(*browser);
  };
  int32_t chosen = 99, none = 99, wide = 99;
  size_t rows = 0;
  std::string wideTexts;
  GroupListPreferences kept;
  size_t sortColumn = 99, foundRow = 99;
  int32_t sortState = 99;
  bool found = false;
  ydhost::UIStep call;
  call.verb = "call";
  call.call = [&](ydhost::UIDialog& open) {
    AttributesConstructionGroupListView view(open.id, *browser);
    presenter.SetView(&view);
    presenter.Initialise();
    none = view.SelectedGroup();
    browser->SetRowSelection(1, true);
    chosen = view.SelectedGroup();
    presenter.OnListEvent(chosen, false);
    rows = size_t(browser->GetNumRows());
    // A row with texts for further columns keeps its group on its first cell.
    browser->AddColumn(TXString("second"), 60);
    view.AddRowWithTexts({TXString("first"), TXString("more")}, 7);
    const int16_t last = int16_t(browser->GetNumRows() - 1);
    YDFC::YDUI::YDListBrowserCell(open.id, browser->GetControlID(), 0, last).Get1386(&wide);
    wideTexts = YDFC::YDUI::YDListBrowserCell(open.id, browser->GetControlID(), 0, last).GetItemText().GetStdString() +
                "|" +
                YDFC::YDUI::YDListBrowserCell(open.id, browser->GetControlID(), 1, last).GetItemText().GetStdString();
    // The column settings go under "<prefix>Column<i>" and
    // "<prefix>Column<i>SortState"; a stored state of 2 loads as unsorted.
    view.FindRowByData(7, found, foundRow);
    view.SaveColumnSettings(kept, TXString("Groups"));
    kept.ints["GroupsColumn0SortState"] = 2;
    view.LoadColumnSettings(kept, TXString("Groups"));
    view.GetSortColumn(sortColumn, sortState);
    presenter.SetView(&list);
  };
  std::vector<ydhost::UIStep> steps{call};
  std::vector<ydhost::UIStep> ok;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", ok));
  steps.push_back(ok.at(0));
  ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  ASSERT_EQ(dialog.RunDialogLayout(TXString("groups")), 1);
  EXPECT_EQ(rows, 2u);
  EXPECT_EQ(none, -1);
  EXPECT_EQ(chosen, 4);
  EXPECT_EQ(selection.GetSelectedId(), 4);
  EXPECT_EQ(wide, 7);
  EXPECT_EQ(wideTexts, "first|more");
  EXPECT_EQ(kept.ints.count("GroupsColumn0"), 1u);
  EXPECT_EQ(kept.ints.count("GroupsColumn1SortState"), 1u);
  EXPECT_EQ(sortState, 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(foundRow, 2u);
}

}  // namespace
