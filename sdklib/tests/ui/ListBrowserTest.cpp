// The list browser: row data, saved widths, selection walks, images, the
// column and cell accessors, its events through the scripted user, and the
// colour classes.
#include "CJDDataContainers.h"
#include "UITest.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;
using YDFC::Tools::CRGBColor;

class ListBrowserTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(dialog.CreateLayout(TXString("Lists"), TXString("OK"), TXString("Cancel"), true, false, false));
    list = dialog.GetListBrowserCtrlByID(10);
    list->CreateControl(&dialog, 30, 8);
    list->AddColumn(TXString("Name"), 100);
  }
  void Rows(std::initializer_list<int32_t> data) {
    for (int32_t v : data) list->AddRow(TXString::FromInt64(v), v);
  }
  // Runs the layout made in SetUp as it stands.
  int32_t Run() {
    return gSDK->RunLayoutDialog(dialog.GetDialogID(), &YDDialog::HostEventCallback, &dialog, TXString("Lists"), true);
  }
  CodeDialog dialog;
  YDListBrowserCtrl* list = nullptr;
};

TEST_F(ListBrowserTest, RowDataFollowsTheRows) {
  EXPECT_EQ(list->AddRow(TXString("first"), 10), 0);
  EXPECT_EQ(list->GetRowData(0), 10);
  list->DeleteAllRows();
  Rows({10, 20, 30});
  EXPECT_EQ(list->InsertRow(1, TXString("new"), 15), 1);
  EXPECT_EQ(list->RowData(), (std::vector<int32_t>{10, 15, 20, 30}));
  list->DeleteRow(0);
  EXPECT_EQ(list->RowData(), (std::vector<int32_t>{15, 20, 30}));
  list->SetRowData(2, 15);
  EXPECT_EQ(list->FindRowByData(15), 0);  // the lower of two rows
  EXPECT_EQ(list->FindRowByData(99), -1);
  EXPECT_EQ(list->GetRowData(40), 0);

  list->Set1460(true);  // the host keeps rows on its own: no bookkeeping
  list->AddRow(TXString("x"), 77);
  EXPECT_EQ(list->RowData().size(), 3u);
  list->SetRowData(3, 77);  // still written
  EXPECT_EQ(list->GetRowData(3), 77);
  list->Set1460(false);

  YDListBrowserCell cell = list->EnsureRow(6, 0);
  EXPECT_EQ(list->GetNumRows(), 7);
  EXPECT_EQ(list->RowData().size(), 7u);
  EXPECT_TRUE(cell.SetItemText(TXString("ensured")));
  EXPECT_EQ(Utf8(cell.GetItemText()), "ensured");
  list->DeleteAllRows();
  EXPECT_TRUE(list->RowData().empty());
  EXPECT_EQ(list->GetNumRows(), 0);
  violations.clear();  // the host does not know routine 1460's slot
}

// The grouped display is the host's hierarchical one: the dashed levels of
// the name column gather the rows under container rows, which are the group
// rows, open and close from their opener, and go when the display is off.
TEST_F(ListBrowserTest, GroupingGathersTheDashedLevelsUnderGroupRows) {
  for (const char* name : {"Basemaps-Streets", "World", "Basemaps-Old-Topo", "Tools-Buffer", "a--b"})
    list->AddRow(TXString(name));
  const auto shown = [&] {
    std::vector<std::string> rows;
    for (int16_t r = 0; r < list->GetNumRows(); ++r)
      rows.push_back((list->IsGroupRow(r) ? "# " : "") + list->EnsureRow(r, 0).GetItemText().GetStdString());
    return rows;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"Basemaps-Streets", "World", "Basemaps-Old-Topo", "Tools-Buffer",
                                               "a--b"}));  // off: no group rows
  EXPECT_TRUE(list->EnableGrouping(true));
  EXPECT_EQ(shown(), (std::vector<std::string>{"# Basemaps", "Basemaps-Streets", "# Basemaps-Old",
                                               "Basemaps-Old-Topo", "World", "# Tools", "Tools-Buffer", "a--b"}));
  EXPECT_FALSE(list->IsGroupExpanded(0));
  list->ExpandGroup(0, 0);
  EXPECT_TRUE(list->IsGroupExpanded(0));
  EXPECT_FALSE(list->IsGroupExpanded(2));
  list->CollapseGroup(0, 0);
  EXPECT_FALSE(list->IsGroupExpanded(0));
  EXPECT_FALSE(list->IsGroupRow(-1));
  EXPECT_FALSE(list->IsGroupRow(8));
  EXPECT_TRUE(list->EnableGrouping(false));
  EXPECT_EQ(shown(), (std::vector<std::string>{"Basemaps-Streets", "Basemaps-Old-Topo", "World", "Tools-Buffer",
                                               "a--b"}));
  ExpectNoViolations();
}

TEST_F(ListBrowserTest, SavedWidthsWithinRangeReplaceTheGivenWidth) {
  dialog.SetSavedSettingsTag(TXString("LB"));
  Script({Call([&](ydhost::UIDialog& d) {
            struct Case {
              const char* stored;
              int16_t width;
            };
            int16_t column = 1;
            for (Case c : {Case{"10", 60}, Case{"1000", 60}, Case{"11", 11}, Case{"999", 999}, Case{"x", 60}}) {
              std::string name = "w" + std::to_string(column);
              dialog.SetSavedSettingValue(TXString(name.c_str()), TXString(c.stored));
              list->AddColumn(TXString("C"), TXString(name.c_str()), 60);
              EXPECT_EQ(d.Find(10)->list->columns[size_t(column)].width, c.width) << c.stored;
              ++column;
            }
          }),
          Step("cancel")});
  Run();
  ExpectNoViolations();
}

TEST_F(ListBrowserTest, SelectionWalks) {
  Rows({1, 2, 3, 4, 5});
  list->SetRowsSelected({1, 3}, true);
  EXPECT_EQ(list->GetFirstSelectedRow(), 1);
  EXPECT_EQ(list->GetLastSelectedRow(), 3);
  // The first and the last row count, and no selection answers -1.
  const struct {
    std::vector<int16_t> selected;
    int16_t first, last;
  } ends[] = {{{4}, 4, 4}, {{0}, 0, 0}, {{0, 4}, 0, 4}, {{}, -1, -1}};
  for (const auto& c : ends) {
    list->DeselectAllRows();
    if (!c.selected.empty()) list->SetRowsSelected(c.selected, true);
    EXPECT_EQ(list->GetFirstSelectedRow(), c.first) << c.selected.size();
    EXPECT_EQ(list->GetLastSelectedRow(), c.last) << c.selected.size();
    EXPECT_EQ(list->GetNumSelectedRows(), int32_t(c.selected.size()));
  }
  list->DeselectAllRows();
  list->SetRowsSelected({1, 3}, true);
  std::vector<size_t> rows;
  EXPECT_TRUE(list->GetSelectedRows(rows));
  EXPECT_EQ(rows, (std::vector<size_t>{1, 3}));
  size_t cursor = size_t(-1);
  EXPECT_TRUE(list->GetNextSelectedRow(cursor));
  EXPECT_EQ(cursor, 1u);  // from -1 the walk starts at row 0
  EXPECT_TRUE(list->GetNextSelectedRow(cursor));
  EXPECT_EQ(cursor, 3u);
  EXPECT_FALSE(list->GetNextSelectedRow(cursor));
  cursor = 3;
  EXPECT_TRUE(list->GetPrevSelectedRow(cursor));
  EXPECT_EQ(cursor, 3u);  // a selected row: no step back
  cursor = 2;
  EXPECT_TRUE(list->GetPrevSelectedRow(cursor));
  EXPECT_EQ(cursor, 1u);
  cursor = size_t(-1);
  EXPECT_FALSE(list->GetPrevSelectedRow(cursor));
  // The forward search counts the row it stands on.
  cursor = 1;
  EXPECT_TRUE(list->FindNextSelectedRow(cursor));
  EXPECT_EQ(cursor, 1u);
  cursor = 2;
  EXPECT_TRUE(list->FindNextSelectedRow(cursor));
  EXPECT_EQ(cursor, 3u);
  cursor = 4;
  EXPECT_FALSE(list->FindNextSelectedRow(cursor));
  list->DeselectAllRows();
  EXPECT_EQ(list->GetFirstSelectedRow(), -1);
  EXPECT_FALSE(list->GetSelectedRows(rows));
  ExpectNoViolations();
  // A list the host does not hold has no selected rows.
  YDListBrowserCtrl unplaced(11);
  EXPECT_EQ(unplaced.GetNumSelectedRows(), 0);
}

TEST_F(ListBrowserTest, ImagesAndStandardImages) {
  EXPECT_EQ(list->AddImage(TXString("Images/a.png")), 0);
  auto& texts = Extra().Texts(dialog.GetDialogID(), 10);
  EXPECT_EQ(Utf8(texts[200001]), "Images/a.png");  // the first image twice
  EXPECT_EQ(list->AddStandardImage(2, 6), 1);
  EXPECT_EQ(Utf8(texts[200002]), "Yardlow/Standard Images/Visible.png");
  EXPECT_EQ(Utf8(texts[200003]), "Yardlow/Standard Images/Checkmark.png");
  EXPECT_EQ(YDListBrowserCtrl::StandardImagePath(8).GetLength(), 0u);
  EXPECT_EQ(list->AddStandardImage(8), 2);
  EXPECT_EQ(Utf8(texts[200004]), "");
  ExpectNoViolations();
}

TEST_F(ListBrowserTest, ColumnAndCellAccessorsPassTheirValues) {
  Rows({1, 2});
  YDListBrowserColumn column = list->GetColumn(0);
  size_t calls = host.Log().Count("JD_Routine931");
  column.Set931(1);
  EXPECT_EQ(host.Log().Count("JD_Routine931"), calls);  // no call at all
  column.Set931(2);
  EXPECT_EQ(host.Log().Count("JD_Routine931"), calls + 1);
  EXPECT_EQ(column.Get932(), 2);

  std::vector<std::string> seen;
  On<YDFC::SDKOps::Slot578>([&](int32_t, int32_t, int16_t c, bool f) -> int32_t {
    seen.push_back(std::to_string(c) + ":" + std::to_string(f));
    return 0;
  });
  EXPECT_FALSE(column.SetSlot578(0));
  EXPECT_TRUE(column.SetSlot578(1));
  EXPECT_TRUE(column.SetSlot578(2));
  EXPECT_EQ(seen, (std::vector<std::string>{"0:1", "0:0"}));

  EXPECT_TRUE(column.Set1036(TXString("a"), TXString("b")));
  TXString a("x"), b("y");
  EXPECT_TRUE(column.Get1037(a, b));
  EXPECT_EQ(Utf8(b), "b");
  EXPECT_TRUE(column.SetHeaderToolTip(TXString("tip"), TXString("more")));
  EXPECT_TRUE(column.Get1037(a, b));
  EXPECT_EQ(Utf8(a), "tip");
  EXPECT_EQ(Utf8(b), "more");
  EXPECT_FALSE(list->GetColumn(5).Get1037(a, b));
  EXPECT_EQ(a.GetLength() + b.GetLength(), 0u);  // both emptied on failure
  EXPECT_EQ(list->GetColumn(0).GetWidth(), 100);
  EXPECT_GE(column.InsertDataItem(TXString("choice")), 0);
  violations.clear();

  YDListBrowserCell missing(dialog.GetDialogID(), 10, 0, 9);
  EXPECT_EQ(missing.GetItemImage(), -1);
  EXPECT_EQ(missing.Get1012(), 0);
  EXPECT_EQ(missing.Get1002(), -1);
  int32_t r = 0, g = 0, bl = 0;
  EXPECT_FALSE(missing.GetMultImageIndexes(r, g, bl));
  EXPECT_EQ(r + g + bl, -3);
  violations.clear();

  YDListBrowserCell cell = list->EnsureRow(1, 0);
  std::vector<int32_t> passed;
  On<YDFC::SDKOps::Slot1505>([&](int32_t, int32_t, int16_t, int16_t, int32_t x, int32_t y) -> int32_t {
    passed = {x, y};
    return 1;
  });
  cell.SetSlot1505(-7, 3);
  EXPECT_EQ(passed, (std::vector<int32_t>{7, 3}));
  cell.SetSlot1505(5, 3);
  EXPECT_EQ(passed, (std::vector<int32_t>{0, 3}));
  EXPECT_TRUE(cell.SetFillForeColor(CRGBColor(uint8_t(10), uint8_t(20), uint8_t(30))));
  CRGBColor fill;
  EXPECT_TRUE(cell.GetFillForeColor(fill));
  EXPECT_EQ(fill.GetGreen(), 20);
  EXPECT_TRUE(cell.SetFillForeColor());  // back to no colour
  // One colour for all four.
  EXPECT_TRUE(cell.SetColors(CRGBColor(uint8_t(40), uint8_t(50), uint8_t(60))));
  using Getter = bool (YDListBrowserCell::*)(CRGBColor&) const;
  for (Getter get : std::initializer_list<Getter>{&YDListBrowserCell::GetFillForeColor, &YDListBrowserCell::GetFillBackColor,
                                                  &YDListBrowserCell::GetPenForeColor, &YDListBrowserCell::GetPenBackColor}) {
    CRGBColor got;
    EXPECT_TRUE((cell.*get)(got));
    EXPECT_EQ(got.GetRed(), 40);
    EXPECT_EQ(got.GetGreen(), 50);
    EXPECT_EQ(got.GetBlue(), 60);
  }
  EXPECT_TRUE(cell.SetFillForeColor());
  r = g = bl = 5;
  EXPECT_FALSE(cell.GetFillForeColor(r, g, bl));
  EXPECT_EQ(r, -1);  // the presets stand
  EXPECT_TRUE(cell.SetItemInfo(TXString("t"), 4));
  TXString text;
  int64_t image = 0;
  EXPECT_TRUE(cell.GetItemInfo(text, image));
  EXPECT_EQ(image, 4);
  ExpectNoViolations();
}

TEST_F(ListBrowserTest, EventsReachTheListHandlers) {
  std::vector<std::string> seen;
  dialog.onEvent = [&](CodeDialog&, TControlID id, YDDialogEventArgs& args) {
    if (id != 10) return;
    int64_t row = -1, column = -1;
    int32_t type = args.GetListBrowserEventInfo(row, column);
    seen.push_back("click " + std::to_string(type) + " " + std::to_string(row) + "," + std::to_string(column));
  };
  dialog.onListEvent = [&](CodeDialog&, TControlID id, YDListBrowserEventArgs& args) {
    if (args.GetEventKind() == kListBrowserValueChanged && args.GetRow() == 1) {
      // Left alone: the result is not touched, so nothing refuses the edit.
      seen.push_back("edit left alone 1");
    } else if (args.GetEventKind() == kListBrowserValueChanged) {
      CJDStringValueChange* change = args.GetStringValueChange();
      bool accept = Utf8(change->fFirst) != "refused";
      args.SetResult(accept ? 1 : 0);
      seen.push_back("edit " + Utf8(change->fFirst) + " " + std::to_string(args.GetRow()));
    } else if (args.GetEventKind() == kListBrowserChoicesRequest) {
      CJDMenuItemCollection* choices = args.GetMenuItemCollection();
      choices->AddItem(CJDMenuItemValue(TXString("Oak"), 1));
      choices->AddItem(CJDMenuItemValue(TXString("Ash"), 2));
      seen.push_back("choices");
    }
  };
  Rows({1, 2, 3});
  list->EnsureRow(2, 0).SetItemText(TXString("old"));
  // The layout was made before: the dialog runs it as it stands.
  Script({Step("lbclick 10 1 0"), Step("lbedit 10 2 0 accepted"), Step("lbedit 10 2 0 refused"),
          Step("lbedit 10 1 0 unrefused"), Step("lbchoices 10 0 0"), Step("ok")});
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"click -2 1,0", "edit accepted 2", "edit refused 2", "edit left alone 1",
                                            "choices"}));
  ydhost::UIControl* hostList = Control(dialog.GetDialogID(), 10);
  EXPECT_EQ(Utf8(hostList->list->rows[2].cells[0].text), "accepted");
  // The host shows an edit that no handler refused.
  EXPECT_EQ(Utf8(hostList->list->rows[1].cells[0].text), "unrefused");
  EXPECT_EQ(hostList->list->choices.size(), 2u);
  ExpectNoViolations();
}

// A row dragged in a list the host reorders: the drag's start and record
// answer false, the record is kept for the list's control, the drop answers
// true once the host shows the new order; any other event ends a drag that
// had started.
TEST_F(ListBrowserTest, DragReorderFollowsStartRecordAndDrop) {
  std::vector<std::string> seen;
  dialog.onEvent = [&](CodeDialog&, TControlID id, YDDialogEventArgs& args) {
    if (id != 10) return;
    const bool dropped = list->HandleDragReorder(args);
    const YDListBrowserCtrl::SDragState& state = YDListBrowserCtrl::DragState(10);
    std::string rows;
    for (int32_t r : state.rows) rows += std::to_string(r);
    seen.push_back(std::string(dropped ? "drop" : "-") + (state.dragging ? " dragging" : "") + " rows " + rows +
                   " from " + std::to_string(state.sourceRow) + " to " + std::to_string(state.dropRow) + " first " +
                   Utf8(list->EnsureRow(0, 0).GetItemText()));
  };
  Rows({1, 2, 3});
  list->Set934(true);
  Script({Step("lbdrag 10 2 0"), Step("lbselect 10 1"), Step("ok")});
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "- dragging rows  from -1 to -1 first 1",  // the start
                      "- rows 2 from 2 to 0 first 1",            // the record, before the host moves the row
                      "drop rows 2 from 2 to 0 first 3",         // the drop: the list shows the new order
                      "- rows 2 from 2 to 0 first 3",            // a selection after it
                  }));
  ExpectNoViolations();
}

TEST(ColorClasses, ClassesOfColours) {
  struct Case {
    uint8_t r, g, b;
    int32_t colorClass;
  };
  const Case cases[] = {
      {255, 0, 0, 8},     {255, 128, 128, 15}, {40, 0, 0, 17},    {128, 128, 128, 18}, {100, 100, 100, 16},
      {30, 30, 30, 17},   {100, 100, 0, 13},   {255, 255, 0, 12}, {0, 255, 255, 10},   {255, 0, 43, 14},
      {0, 200, 0, 9},     {0, 0, 255, 10},     {255, 0, 255, 14}, {255, 255, 255, 18}, {0, 0, 0, 17},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetColorClass(c.r, c.g, c.b), c.colorClass) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  EXPECT_EQ(GetColorClass(uint16_t(255 * 257), uint16_t(0), uint16_t(0)), 8);  // the low bytes count
  YDColorClassThresholds strict{0.6f, 0.2f};
  EXPECT_EQ(GetColorClass(strict, 255, 128, 128), 18);  // saturation below the minimum: a light grey
  EXPECT_EQ(GetColorClass(strict, 100, 50, 50), 16);
  EXPECT_EQ(GetNearestHueAnchor(30), 0);
  EXPECT_EQ(GetNearestHueAnchor(31), 60);
  EXPECT_EQ(GetNearestHueAnchor(350), 300);
  EXPECT_EQ(GetNearestHueAnchor(390), 0);
  EXPECT_EQ(GetColorClassByHue(360, 0.5f), 16);
  EXPECT_EQ(AdjustColorClassByValue(7, 0.1f), 7);  // no table for the class
  EXPECT_EQ(GetHueAnchors().size(), 6u);
  EXPECT_EQ(GetColorOfClass(18), 0u);
  EXPECT_EQ(GetColorOfClass(7), 0u);
  EXPECT_EQ(GetColorOfClass(11), 0x00A0FFu);
  EXPECT_EQ(GetColorOfClass(16), 0x3F3F3Fu);
}

}  // namespace
}  // namespace uitest
