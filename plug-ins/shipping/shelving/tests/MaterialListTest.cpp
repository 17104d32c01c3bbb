// The material list: cell texts, colours and styles from the search text,
// selecting a row making its group current (after the pending typed name),
// the column settings kept by name with the sort state clamped, and the list
// on a host list browser in a dialog run through the scripted user.
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "CodeLayoutDialog.h"
#include "MaterialDetails.h"
#include "MaterialList.h"
#include "SearchAndReplace.h"
#include "ShelvingFixture.h"
#include "ydfc/ui/YDListBrowserCtrl.h"
#include "ydhost/Document.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

std::string S(const TXString& t) { return t.GetStdString(); }

// Only three slots get a name; "Oil" in finishing 1 is the same for every material built here and
// turns up in column 4 of the list. An empty board name is allowed and stands for a group that has
// no board yet.
Material Named(const char* board, const char* covering1) {
  Material m(19.0);
  m.Details().boardName = TXString(board);
  m.Details().covering1Name = TXString(covering1);
  m.Details().finishing1 = TXString("Oil");
  return m;
}

// A list that records what the presenter does to it, by group and column.
// Rows are the groups 1 to 3 in that order, so a row-based operation lands
// on the row's group.
class RecordingList : public IMaterialListView {
 public:
  std::vector<std::string> calls;
  // Position is the row index and the value is the group, so row 0 is group 1 at the start. AddRow
  // appends here too, and a test may replace the vector to start with fewer rows.
  std::vector<int32_t> rows{1, 2, 3};
  std::map<std::pair<int32_t, size_t>, ListCellColour> colours;
  std::map<std::pair<int32_t, size_t>, int32_t> styles;
  std::map<std::pair<int32_t, size_t>, std::string> texts;

  // These readers index the maps with operator[], so asking for a cell that was not written yields
  // style 0 or an empty text and adds that entry.
  int32_t Style(int32_t group, size_t column) { return styles[{group, column}]; }
  ListCellColour Colour(int32_t group, size_t column) { return colours[{group, column}]; }
  std::string TextAt(int32_t group, size_t column) { return texts[{group, column}]; }

  int16_t AddColumn(const TXString& header, int16_t width) override {
    calls.push_back("column " + S(header) + " " + std::to_string(width));
    return 0;
  }
  // Keeps the group and the number of texts, but not the texts themselves. Whatever TextAt returns
  // was therefore written through SetCellText.
  void AddRow(const TXStringArray& t, int32_t data) override {
    calls.push_back("row " + std::to_string(data) + " of " + std::to_string(t.GetSize()));
    rows.push_back(data);
  }
  void AddRowText(const TXString&, int32_t) override {}
  void EnableList(bool) override {}
  void DeleteAllRows() override {}
  void SetOption934(bool) override {}
  bool SetOption1093(bool) override { return false; }
  // Logs the group instead of the row index, so expectations read the same whatever the row order.
  // An index outside the rows makes at() throw.
  void SetRowSelection(size_t row, bool select) override {
    calls.push_back("select " + std::to_string(rows.at(row)) + (select ? " on" : " off"));
  }
  void SaveColumnSettings(IDialogPreferences&, const TXString& prefix) override { calls.push_back("save " + S(prefix)); }
  void LoadColumnSettings(IDialogPreferences&, const TXString& prefix) override { calls.push_back("load " + S(prefix)); }
  // The operations by data leave a line in calls, while the row-based ones further down fill only
  // the maps. An exact comparison of calls thus also shows that the presenter wrote its cells by
  // row.
  void SetCellColorByData(int32_t, size_t, const ListCellColour&) override { calls.push_back("colour by data"); }
  void SetCellStyleByData(int32_t, size_t, int32_t) override { calls.push_back("style by data"); }
  void SetOption420(bool) override {}
  void ClearSelection() override { calls.push_back("clear"); }
  void SetTexts1421(const TXString&, const TXString&) override {}
  void SetCellImage(int32_t, size_t, size_t) override {}
  // Returns the number of rows whether or not the data was found; success is told by found alone.
  // When nothing matches, row keeps the value the caller put there.
  size_t FindRowByData(int32_t data, bool& found, size_t& row) override {
    found = false;
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r] == data) {
        found = true;
        row = r;
        break;
      }
    return rows.size();
  }
  // Goes through SetRowSelection, so selecting by group and selecting by row leave the same log
  // line. A group without a row leaves none.
  void SelectRowByData(int32_t data, bool select) override {
    bool found = false;
    size_t row = 0;
    FindRowByData(data, found, row);
    if (found) SetRowSelection(row, select);
  }
  void SetCellTextByData(int32_t, size_t, const TXString&) override { calls.push_back("text by data"); }
  void DeleteRowByData(int32_t) override {}
  // State 0 means unsorted, and the column is then left as the caller set it.
  void GetSortColumn(size_t&, int32_t& state) override { state = 0; }
  void SetSortState(size_t, int32_t) override {}
  // The row is turned into its group at the moment of writing. With rows {2, 1, 3}, a write to row
  // 0 is kept under group 2 and stays there if rows are added later.
  void SetCellColor(size_t row, size_t column, const ListCellColour& c) override { colours[{rows.at(row), column}] = c; }
  void SetCellStyle(size_t row, size_t column, int32_t style) override { styles[{rows.at(row), column}] = style; }
  void SetCellText(size_t row, size_t column, const TXString& text) override { texts[{rows.at(row), column}] = S(text); }
};

// Stands in for the details pane and writes into the list's own call log, so one sequence shows
// the order between the two. It owns neither the log nor the model; both must outlive it.
class RecordingDetails : public IMaterialListDetails {
 public:
  explicit RecordingDetails(std::vector<std::string>& calls, MaterialManagerModel& model)
      : fCalls(&calls), fModel(&model) {}
  // Notes the group that is current during the call. That number tells whether the pending name
  // was applied before or after the presenter switched groups.
  void RunPendingFocusLostAction() override {
    fCalls->push_back("pending for " + std::to_string(fModel->GetCurrentGroup().Value()));
  }
  void RefreshAndFocus() override { fCalls->push_back("focus " + std::to_string(fModel->GetCurrentGroup().Value())); }
  void RefreshDetails() override { fCalls->push_back("refresh"); }

 private:
  std::vector<std::string>* fCalls;
  MaterialManagerModel* fModel;
};

// Column settings are integers, so only those are stored; reals and texts are accepted and
// dropped.
class MemoryPreferences : public IDialogPreferences {
 public:
  std::map<std::string, int32_t> ints;
  // A name that was not stored leaves out untouched, so the caller's starting value acts as the
  // default. The column settings test relies on this when it removes a width.
  void GetInt(const TXString& name, int32_t& out) override {
    auto it = ints.find(S(name));
    if (it != ints.end()) out = it->second;
  }
  void SetInt(const TXString& name, int32_t value) override { ints[S(name)] = value; }
  void GetReal(const TXString&, double&) override {}
  void SetReal(const TXString&, double) override {}
  void GetText(const TXString&, TXString&) override {}
  void SetText(const TXString&, const TXString&) override {}
};

class MaterialListTest : public ShelvingTest {
 protected:
  // The order of these members matters: the presenter is built from the model and is later given
  // the list's address, so both are declared before it and destroyed after it.
  MaterialManagerModel model;
  RecordingList list;
  MaterialListPresenter presenter{model};

  void SetUp() override {
    ShelvingTest::SetUp();
    ConstructionGroupMaterials materials;
    // Groups 1 to 3 match the rows RecordingList starts with. Group 2 has no board name, which
    // gives the tests their red cell and their empty text.
    materials[ConstructionGroup(1)] = Named("Oak 19", "Veneer");
    materials[ConstructionGroup(2)] = Named("", "Laminate");
    materials[ConstructionGroup(3)] = Named("Birch 16", "Veneer oak");
    model.SetMaterials(materials);
    presenter.SetView(&list);
  }
};

bool Same(const ListCellColour& a, const ListCellColour& b) { return a == b; }

TEST_F(MaterialListTest, OnlyMatchingCellsAreBlackAndBoldTheOthersGreyWhileSomethingMatches) {
  model.SetSearchText(TXString("Laminate"));
  presenter.RefreshRows();
  // Group 2's covering 1 is the one match.
  EXPECT_TRUE(Same(list.Colour(2, 2), kListBlack));
  EXPECT_EQ(list.Style(2, 2), 1);
  // Starts at column 1 because column 0 shows the group itself and follows a colour rule of its
  // own, checked separately below.
  for (int32_t group : {1, 2, 3})
    for (size_t column = 1; column < kMaterialListColumns; ++column) {
      if (group == 2 && column == 2) continue;
      EXPECT_TRUE(Same(list.Colour(group, column), kListGrey)) << group << "/" << column;
      EXPECT_EQ(list.Style(group, column), 0) << group << "/" << column;
    }
  // Column 0: red for the group without board name, black otherwise, never bold.
  EXPECT_TRUE(Same(list.Colour(1, 0), kListBlack));
  EXPECT_TRUE(Same(list.Colour(2, 0), kListRed));
  EXPECT_TRUE(Same(list.Colour(3, 0), kListBlack));
  for (int32_t group : {1, 2, 3}) EXPECT_EQ(list.Style(group, 0), 0);
  // Texts of columns 1 to 7 in slot order.
  EXPECT_EQ(list.TextAt(1, 1), "Oak 19");
  EXPECT_EQ(list.TextAt(1, 2), "Veneer");
  EXPECT_EQ(list.TextAt(1, 4), "Oil");
  EXPECT_EQ(list.TextAt(2, 1), "");
}

TEST_F(MaterialListTest, WithoutAnyMatchEveryMaterialCellIsPlainBlack) {
  // The two ways to have no match: nothing searched for, and a text that none of the three
  // materials contains.
  for (const char* search : {"", "Walnut"}) {
    model.SetSearchText(TXString(search));
    // Empties the record so that marks from the previous round cannot satisfy this one.
    list.colours.clear();
    list.styles.clear();
    presenter.RefreshRows();
    for (int32_t group : {1, 2, 3})
      for (size_t column = 1; column < kMaterialListColumns; ++column) {
        EXPECT_TRUE(Same(list.Colour(group, column), kListBlack)) << search << " " << group << "/" << column;
        EXPECT_EQ(list.Style(group, column), 0);
      }
  }
  // A text found in two cells marks both.
  model.SetSearchText(TXString("Veneer"));
  presenter.RefreshRows();
  // "Veneer" is the whole covering 1 of group 1 but only the beginning of "Veneer oak" in group 3,
  // so part of a cell's text is enough for a match. Group 2's "Laminate" stays plain.
  EXPECT_EQ(list.Style(1, 2), 1);
  EXPECT_EQ(list.Style(3, 2), 1);
  EXPECT_EQ(list.Style(2, 2), 0);
  EXPECT_TRUE(presenter.AnyCellMatches(model.GetMaterials()));
  // The search text is still "Veneer" here, but a set without materials has no cell that could
  // match.
  EXPECT_FALSE(presenter.AnyCellMatches(ConstructionGroupMaterials()));
}

TEST_F(MaterialListTest, SelectingARowAppliesThePendingNameFirstThenMakesTheGroupCurrent) {
  RecordingDetails details(list.calls, model);
  presenter.SetDetailsPresenter(&details);
  model.SetCurrentGroup(ConstructionGroup(1));
  // The argument is the row's data, that is the group, and not a row index: the list has rows 0 to
  // 2 only.
  presenter.OnRowSelected(3);
  EXPECT_EQ(model.GetCurrentGroup().Value(), 3);
  // The pending action must run while group 1 is still current, or the name typed for group 1
  // would be applied to group 3. Then the old row is deselected, and the details are focused only
  // after the switch, which is why that entry says 3.
  std::vector<std::string> expected{"pending for 1", "select 1 off", "focus 3"};
  EXPECT_EQ(list.calls, expected);
  // A click that leaves no row selected selects no group.
  presenter.OnRowSelected(-1);
  EXPECT_EQ(model.GetCurrentGroup().Value(), -1);
  // A search typed in the search pane clears the selection and the current
  // group.
  model.SetCurrentGroup(ConstructionGroup(2));
  // Cleared after the group is set, so the expectation below covers only what the search causes.
  list.calls.clear();
  MaterialSearchAndReplacePresenter search(model);
  search.AddObserver(&presenter);
  search.OnSearchTextChanged(TXString("Oak"));
  // The search's model change refreshes the details first; the search
  // notice then only clears the list's selection (the details pane hears the
  // search pane itself).
  EXPECT_EQ(list.calls, (std::vector<std::string>{"refresh", "clear"}));
  EXPECT_EQ(model.GetCurrentGroup().Value(), -1);
}

TEST_F(MaterialListTest, TheCurrentGroupIsSelectedOnlyWhileTheModelHoldsIt) {
  model.SetCurrentGroup(ConstructionGroup(2));
  presenter.SelectCurrentGroupRow();
  EXPECT_EQ(list.calls, std::vector<std::string>{"select 2 on"});
  // The model holds groups 1 to 3, so 7 has no material. The presenter then resets the current
  // group to -1 and leaves the list alone, and the log stays at its single entry.
  model.SetCurrentGroup(ConstructionGroup(7));
  presenter.SelectCurrentGroupRow();
  EXPECT_EQ(model.GetCurrentGroup().Value(), -1);
  EXPECT_EQ(list.calls.size(), 1u);
}

// Runs body on a host list browser in a dialog the scripted user then closes.
void RunOnHostList(ydhost::Host& host, const std::function<void(ydhost::UIDialog&, YDFC::YDUI::YDListBrowserCtrl&)>& body) {
  CodeLayoutDialog dialog;
  std::unique_ptr<YDFC::YDUI::YDListBrowserCtrl> browser;
  // The browser is made while the dialog is being built, so it exists by the time the scripted
  // call step dereferences it. The unique_ptr lives outside the lambda and keeps the control alive
  // until the dialog has closed.
  dialog.build = [&](CodeLayoutDialog& d) {
    browser = std::make_unique<YDFC::YDUI::YDListBrowserCtrl>(TControlID(d.NextControlID()));
    EXPECT_TRUE(browser->CreateControl(&d, 88, 10));
    d.AddFirstLayoutControl(*browser);
  };
  ydhost::UIStep call;
  call.verb = "call";
  call.call = [&](ydhost::UIDialog& open) { body(open, *browser); };
  std::vector<ydhost::UIStep> steps{call};
  std::vector<ydhost::UIStep> ok;
  // A failed ASSERT returns from this helper only; the calling test carries on with its next
  // statement. Checks after the call must therefore cope with a body that did not run.
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", ok));
  steps.push_back(ok.at(0));
  // The script has to be queued before the dialog runs, because RunDialogLayout returns only after
  // the steps, the closing "ok" among them, have been played. An "ok" makes it return 1.
  ydhost::UIModel::Of(host).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  ASSERT_EQ(dialog.RunDialogLayout(TXString("list")), 1);
}

TEST_F(MaterialListTest, ColumnSettingsAreKeptByNameAndAStoredSortStateOutsideTheRangeIsIgnored) {
  RunOnHostList(host(), [&](ydhost::UIDialog& open, YDFC::YDUI::YDListBrowserCtrl& browser) {
    MaterialListBrowserView view(open.id, browser);
    presenter.SetView(&view);
    presenter.AddColumns();
    // The width and the sort state are changed on the open list, so finding 120 and -1 in the
    // settings later proves that Finish saved the list's present state and not just what
    // AddColumns set up.
    browser.SetColumnWidth(3, 3, 120);
    view.SetSortState(2, -1);
    presenter.Finish();  // the dialog is set down: the settings are kept
    // The view is local to this body, so the presenter must be pointed back at the recording list
    // before the view goes out of scope.
    presenter.SetView(&list);
  });
  MemoryPreferences kept;
  {
    // Finish stored them with an empty prefix under the presenter's
    // category; read them back through the same accessor.
    std::unique_ptr<IDialogPreferences> stored = presenter.OpenColumnSettings();
    for (size_t column = 0; column < kMaterialListColumns; ++column)
      for (const char* suffix : {"", "SortState"}) {
        const std::string name = "Column" + std::to_string(column) + suffix;
        // No width or state expected here is -99, so an entry that GetInt left untouched would
        // stand out in the checks below.
        int32_t value = -99;
        stored->GetInt(TXString(name.c_str()), value);
        // Copied under the prefix "List", which LoadColumnSettings is given further down:
        // "Column3" becomes "ListColumn3", and "Column3SortState" becomes "ListColumn3SortState".
        kept.ints["List" + name] = value;
      }
  }
  EXPECT_EQ(kept.ints.at("ListColumn0"), 150);
  EXPECT_EQ(kept.ints.at("ListColumn3"), 120);
  EXPECT_EQ(kept.ints.at("ListColumn2SortState"), -1);
  EXPECT_EQ(kept.ints.at("ListColumn7SortState"), 0);

  kept.ints.erase("ListColumn5");  // a missing width keeps the current one
  // Valid states run from -1 to 1, so the 2 for column 4 and the -2 for column 6 must be passed
  // over. Column 2's saved -1 is set to 0, which leaves column 1 as the only one with a usable
  // sort, and that is the result expected below.
  kept.ints["ListColumn4SortState"] = 2;
  kept.ints["ListColumn6SortState"] = -2;
  kept.ints["ListColumn2SortState"] = 0;
  kept.ints["ListColumn1SortState"] = -1;
  ydhost::UIListBrowser seen;
  size_t sortColumn = 99;
  int32_t sortState = 99;
  RunOnHostList(host(), [&](ydhost::UIDialog& open, YDFC::YDUI::YDListBrowserCtrl& browser) {
    MaterialListBrowserView view(open.id, browser);
    presenter.SetView(&view);
    presenter.AddColumns();
    // Set before loading, so that 77 afterwards can only mean the load left column 5 as it was.
    browser.SetColumnWidth(5, 5, 77);
    view.LoadColumnSettings(kept, TXString("List"));
    view.GetSortColumn(sortColumn, sortState);
    // Copies the host's record of the list while the dialog is open; the checks on it run after
    // the dialog has closed.
    seen = *ydhost::UIModel::Of(host()).List(open.id, browser.GetControlID());
    presenter.SetView(&list);
  });
  ASSERT_EQ(seen.columns.size(), kMaterialListColumns);
  EXPECT_EQ(seen.columns[0].width, 150);
  EXPECT_EQ(seen.columns[3].width, 120);
  EXPECT_EQ(seen.columns[5].width, 77);
  EXPECT_EQ(sortColumn, 1u);
  EXPECT_EQ(sortState, -1);
  // Each call to OpenColumnSettings hands out an accessor the caller owns. This temporary lives to
  // the end of the full expression, and S has copied the category's text by then.
  EXPECT_EQ(S(static_cast<DialogPreferences&>(*presenter.OpenColumnSettings()).Category()),
            "Brantwick/MaterialListPresenter");
  presenter.SetSettingsKey(TXString("Brantwick"), TXString("MaterialManagerDialog"));
  EXPECT_EQ(S(static_cast<DialogPreferences&>(*presenter.OpenColumnSettings()).Category()),
            "Brantwick/MaterialManagerDialog");
}

// The presenter's lifecycle: the rows the model holds are added once with
// their texts, then the column settings are loaded; setting down saves them.
TEST_F(MaterialListTest, InitialisingAddsTheMissingRowsAndLoadsTheColumns) {
  // Group 2 already has a row, so only 1 and 3 are added, after it. The rows then stand as {2, 1,
  // 3}, and the presenter has to find group 3 at index 2 to write its texts.
  list.rows = {2};
  presenter.UpdateView();
  // Each new row brings one text per column, eight in all. "load " ends in a blank because the
  // presenter passes an empty prefix, as it does when saving.
  std::vector<std::string> expected{"row 1 of 8", "row 3 of 8", "load "};
  EXPECT_EQ(list.calls, expected);
  EXPECT_EQ(list.TextAt(3, 1), "Birch 16");
  list.calls.clear();
  presenter.Finish();
  EXPECT_EQ(list.calls, std::vector<std::string>{"save "});
}

// The list's own operations on the host list browser.
TEST_F(MaterialListTest, TheListOperationsReachTheHostListBrowser) {
  ydhost::UIListBrowser seen;
  size_t count = 0, row = 99, sortColumn = 99;
  bool found = true, answer = true;
  int32_t sortState = 99;
  RunOnHostList(host(), [&](ydhost::UIDialog& open, YDFC::YDUI::YDListBrowserCtrl& browser) {
    MaterialListBrowserView view(open.id, browser);
    EXPECT_EQ(view.AddColumn(TXString("Group"), 150), 0);
    EXPECT_EQ(view.AddColumn(TXString("Board"), 100), 1);
    view.AddRowText(TXString("first"), 11);
    TXStringArray texts;
    texts.Append(TXString("second"));
    texts.Append(TXString("Oak"));
    view.AddRow(texts, 12);
    view.AddRow(TXStringArray(), 13);  // no texts: an empty row
    view.AddRowText(TXString("fourth"), 14);
    // No row carries 99, yet the call still returns the row count of 4, counting the row without
    // texts.
    count = view.FindRowByData(99, found, row);
    EXPECT_FALSE(found);
    view.FindRowByData(14, found, row);
    EXPECT_TRUE(found);
    EXPECT_EQ(row, 3u);
    // Removes the empty row, so the remaining data 11, 12 and 14 move up to rows 0, 1 and 2.
    view.DeleteRowByData(13);
    view.DeleteRowByData(99);  // no such row: nothing happens
    // The image comes first here, then row and column: image 2 goes to row 0, column 1. The text,
    // colour and style operations take the row first.
    view.SetCellImage(2, 0, 1);
    view.SetOption934(true);
    answer = view.SetOption1093(false);
    view.SetOption420(true);
    view.GetSortColumn(sortColumn, sortState);
    view.EnableList(false);
    seen = *ydhost::UIModel::Of(host()).List(open.id, browser.GetControlID());
    EXPECT_FALSE(browser.IsEnabled());
    view.DeleteAllRows();
    EXPECT_EQ(view.FindRowByData(11, found, row), 0u);
  });
  EXPECT_EQ(count, 4u);
  ASSERT_EQ(seen.rows.size(), 3u);
  EXPECT_EQ(ydhost::ToUtf8(seen.rows[0].cells.at(0).text), "first");
  EXPECT_EQ(ydhost::ToUtf8(seen.rows[1].cells.at(1).text), "Oak");
  EXPECT_EQ(ydhost::ToUtf8(seen.rows[2].cells.at(0).text), "fourth");
  // The data given with each row is read back from its first cell, and "fourth" kept its 14 when
  // the row above it was deleted.
  EXPECT_EQ(seen.rows[1].cells.at(0).values.at(1385), 12);
  EXPECT_EQ(seen.rows[2].cells.at(0).values.at(1385), 14);
  EXPECT_EQ(seen.rows[0].cells.at(1).image, 2);
  // Routines 934 and 1093 hear the negated flag.
  EXPECT_EQ(seen.flags.at(934), 0);
  EXPECT_EQ(seen.flags.at(1093), 1);
  EXPECT_TRUE(answer);
  // The list was never sorted, so the state is 0 and the column keeps the 99 it started with.
  EXPECT_EQ(sortState, 0);
  EXPECT_EQ(sortColumn, 99u);
}

// The details pane behind the list: a name typed for one group is applied to
// that group when another row is chosen, and the pane then shows the new
// group with its board field focused.
struct DetailsRows : IMaterialDetailsView {
  // The interface's operations name their row; the macro ties them to the Row functions below,
  // which take the row as a number and so carry no override.
  SHELVING_DETAILS_ROWS_BY_NUMBER
  std::map<int32_t, std::string> names;
  std::map<int32_t, bool> enabled;
  std::vector<int32_t> focused;
  // Takes ownership of the action the presenter hands over. Setting another one deletes the action
  // before it without running it.
  std::unique_ptr<FocusLostAction> pending;
  int runs = 0;
  void RowEnableLabel(int32_t, bool) {}
  void RowSetNameText(int32_t r, const TXString& t) { names[r] = S(t); }
  void RowEnableName(int32_t r, bool e) { enabled[r] = e; }
  void RowEnablePickButton(int32_t, bool) {}
  void RowSelectTexture(int32_t, int32_t) {}
  int32_t RowSetTextureItems(int32_t, const TXStringArray& items) { return int32_t(items.GetSize()); }
  void RowSetLabelText(int32_t, const TXString&) {}
  void RowShowName(int32_t, bool) {}
  void RowEnableTexture(int32_t, bool) {}
  void SetFocusLostAction(FocusLostAction* action) override { pending.reset(action); }
  // Runs the action at most once: it is dropped afterwards, and a call with nothing pending does
  // nothing. The counter goes up only when an action really ran.
  void RunPendingFocusLostAction() override {
    if (pending) pending->Run(0), ++runs;
    pending.reset();
  }
  void RowFocusName(int32_t row) { focused.push_back(row); }
};

TEST_F(MaterialListTest, ATypedNameLandsOnItsGroupWhenTheListMovesOn) {
  MaterialDetailsPresenter details(model);
  DetailsRows rows;
  details.SetView(&rows);
  // The two presenters are linked both ways. Without the second link the list could not ask the
  // details pane to apply its pending name before the group changes.
  details.SetListPresenter(&presenter);
  presenter.SetDetailsPresenter(&details);
  model.SetCurrentGroup(ConstructionGroup(1));
  details.Initialize();
  EXPECT_EQ(rows.names[0], "Oak 19");
  EXPECT_TRUE(rows.enabled[0]);

  // Row 0 is the board name. The edit leaves an action pending in the view, and choosing another
  // row runs it in place of the user leaving the field.
  details.OnNameChanged(0, TXString("Walnut 19"));
  presenter.OnRowSelected(2);
  EXPECT_EQ(rows.runs, 1);
  // Group 1 got the typed name although group 2 is current by now, and group 2's own board name is
  // still empty.
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup(1)).Details().boardName), "Walnut 19");
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup(2)).Details().boardName), "");
  EXPECT_EQ(rows.names[0], "");         // group 2 shown
  EXPECT_EQ(rows.names[1], "Laminate");
  EXPECT_EQ(rows.focused, std::vector<int32_t>{0});

  // No group: every name field disabled.
  presenter.OnRowSelected(-1);
  for (int32_t r = 0; r < MaterialDetailsPresenter::kRows; ++r) EXPECT_FALSE(rows.enabled[r]) << r;
}

// The list on a host list browser: texts, colours, styles and the selection
// land in the host's cells; sorting by a column is read back as its state.
TEST_F(MaterialListTest, TheHostListBrowserShowsTheGroupsAndTheirMarks) {
  CodeLayoutDialog dialog;
  std::unique_ptr<YDFC::YDUI::YDListBrowserCtrl> browser;
  dialog.build = [&](CodeLayoutDialog& d) {
    browser = std::make_unique<YDFC::YDUI::YDListBrowserCtrl>(TControlID(d.NextControlID()));
    EXPECT_TRUE(browser->CreateControl(&d, 88, 10));
    d.AddFirstLayoutControl(*browser);
  };
  ydhost::UIListBrowser seen;
  int32_t sortState = 99;
  int32_t afterClear = 99;
  ydhost::UIStep call;
  call.verb = "call";
  call.call = [&](ydhost::UIDialog& open) {
    MaterialListBrowserView view(open.id, *browser);
    presenter.SetView(&view);
    presenter.AddColumns();
    // Each row carries its group as data, which is what lets the later steps find it again once
    // sorting has changed the row numbers.
    for (const auto& entry : model.GetMaterials())
      view.AddRow(presenter.GetRowTexts(entry.first, entry.second), entry.first.Value());
    model.SetSearchText(TXString("Laminate"));
    presenter.RefreshRows();
    view.SetSortState(1, -1);  // board names, the other way round
    size_t sortColumn = 99;
    view.GetSortColumn(sortColumn, sortState);
    EXPECT_EQ(sortColumn, 1u);
    // Rows are found by their group after the sort moved them.
    model.SetCurrentGroup(ConstructionGroup(3));
    presenter.SelectCurrentGroupRow();
    EXPECT_EQ(view.SelectedGroup(), 3);
    // Addressed by group: group 2 has the empty board name and sits last after the descending
    // sort, so the text is expected in row 2 below.
    view.SetCellTextByData(2, 7, TXString("PVC"));
    // Taken before the selection is cleared, so the copy still shows group 3 selected, while
    // afterClear records the state afterwards.
    seen = *ydhost::UIModel::Of(host()).List(open.id, browser->GetControlID());
    view.ClearSelection();
    afterClear = view.SelectedGroup();
    presenter.SetView(&list);
  };
  std::vector<ydhost::UIStep> steps{call};
  std::vector<ydhost::UIStep> ok;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", ok));
  steps.push_back(ok.at(0));
  ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  ASSERT_EQ(dialog.RunDialogLayout(TXString("list")), 1);

  ASSERT_EQ(seen.columns.size(), kMaterialListColumns);
  EXPECT_EQ(seen.columns[0].width, 150);
  EXPECT_EQ(seen.columns[1].width, 100);
  ASSERT_EQ(seen.rows.size(), 3u);
  // Sorted by board name descending: "Oak 19" (1), "Birch 16" (3), "" (2).
  std::vector<std::string> boards, names;
  // Two columns are collected to show that whole rows were moved: each covering must still stand
  // beside its own board name.
  for (const auto& row : seen.rows) {
    boards.push_back(ydhost::ToUtf8(row.cells.at(1).text));
    names.push_back(ydhost::ToUtf8(row.cells.at(2).text));
  }
  EXPECT_EQ(boards, (std::vector<std::string>{"Oak 19", "Birch 16", ""}));
  EXPECT_EQ(names, (std::vector<std::string>{"Veneer", "Veneer oak", "Laminate"}));
  EXPECT_EQ(sortState, -1);
  // The marks were set before the sort and must have travelled with the row: group 2's covering is
  // still bold and black in its new place.
  const auto& laminate = seen.rows[2].cells.at(2);
  EXPECT_EQ(laminate.values.at(574), 1);
  EXPECT_EQ(laminate.values.at(575), 0x000000);
  // Colours are packed with red in the high byte, then green and blue. Grey is 196 in all three,
  // 0xC4C4C4, and the red of a missing board name is 255 << 16, 0xFF0000.
  EXPECT_EQ(seen.rows[0].cells.at(2).values.at(575), (196 << 16) | (196 << 8) | 196);
  EXPECT_EQ(seen.rows[2].cells.at(0).values.at(575), 255 << 16);  // no board name
  EXPECT_TRUE(seen.rows[1].selected);
  EXPECT_FALSE(seen.rows[0].selected);
  EXPECT_EQ(afterClear, -1);
  EXPECT_EQ(ydhost::ToUtf8(seen.rows[2].cells.at(7).text), "PVC");
}

}  // namespace
