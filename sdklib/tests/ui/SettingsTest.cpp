// Saved settings of dialogs: the key, position and size, selections of list
// boxes and tab controls, column widths, and values of the plug-in's own,
// each restored on the next run.
#include "UITest.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"
#include "ydhost/Resources.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;

// The helpers read and write the host's settings store directly, converting UTF-8 to the store's
// UTF-16. A test can therefore check what a dialog wrote, or plant what it will read, without
// going through the dialog code under test.
class SettingsTest : public UITest {
 protected:
  // A missing setting reads as "(none)", which keeps it distinct from one stored as an empty
  // string.
  std::string Setting(const std::string& key, const std::string& name) {
    std::u16string value;
    if (!ydhost::GetSavedSetting(ydhost::FromUtf8(key), ydhost::FromUtf8(name), value)) return "(none)";
    return Utf8(value);
  }
  void Store(const std::string& key, const std::string& name, const std::string& value) {
    ydhost::SetSavedSetting(ydhost::FromUtf8(key), ydhost::FromUtf8(name), ydhost::FromUtf8(value));
  }
};

// The key is category, slash, name, and the dialog title stands in when the name is empty. Within
// a part only ASCII letters and digits survive, and digits ahead of the first letter are dropped.
TEST_F(SettingsTest, TheKeyKeepsLettersSlashesAndLaterDigits) {
  struct Case {
    const char* category;
    const char* name;
    const char* title;
    const char* key;
  };
  // In the second row "3D Tools" loses its leading 3 and the space, giving "DTools", while the 2
  // in "Edit (rev 2)" follows letters and stays. In the third row the accented letters, the hyphen
  // and the underscore all go, leaving "ncodeTag/xy".
  const Case cases[] = {
      {"My Dialog", "Settings 2", "Any", "MyDialog/Settings2"},
      {"3D Tools", "", "Edit (rev 2)", "DTools/Editrev2"},
      {"Ünïcode-Tag", "x_y", "T", "ncodeTag/xy"},
  };
  for (const Case& c : cases) {
    CodeDialog d(c.title);
    d.SetSavedSettingsTag(TXString(c.category), TXString(c.name));
    Script({Step("cancel")});
    d.RunDialogLayout(TXString("Fixture"));
    EXPECT_EQ(Utf8(d.GetSavedSettingsKey()), c.key);
  }
  // Without a tag a read hands back the caller's default. The second read still passes "7", so an
  // "8" here would show that the write had been kept somewhere.
  CodeDialog untagged;
  EXPECT_EQ(Utf8(untagged.GetSavedSettingValue(TXString("n"), TXString("7"))), "7");
  untagged.SetSavedSettingValue(TXString("n"), TXString("8"));  // no key yet: dropped
  EXPECT_EQ(Utf8(untagged.GetSavedSettingValue(TXString("n"), TXString("7"))), "7");
  ExpectNoViolations();
}

// Two dialogs with the same tag and title share one key. The first is destroyed at the end of its
// block, so what the second shows can come only from the store.
TEST_F(SettingsTest, PositionAndSizeComeBackOnTheNextRun) {
  {
    CodeDialog first("Geometry");
    first.SetSavedSettingsTag(TXString("Geo"));
    Script({Call([&](ydhost::UIDialog&) {
              first.SetDialogPosition(120, 80);
              first.SetDialogSize(300, 200);
            }),
            Step("ok")});
    first.RunDialogLayout(TXString("Fixture"));
  }
  // The size is stored as width and height, not as right and bottom edges.
  EXPECT_EQ(Setting("Geo/Geometry", "x"), "120");
  EXPECT_EQ(Setting("Geo/Geometry", "y"), "80");
  EXPECT_EQ(Setting("Geo/Geometry", "width"), "300");
  EXPECT_EQ(Setting("Geo/Geometry", "height"), "200");

  CodeDialog second("Geometry");
  second.SetSavedSettingsTag(TXString("Geo"));
  ShortRect atSetUp;
  // The rectangle is taken while the dialog is up and before any step changes it, so it shows what
  // set-up applied: 120 + 300 = 420 on the right and 80 + 200 = 280 at the bottom.
  Script({Call([&](ydhost::UIDialog&) { atSetUp = second.GetDialogRect(); }), Step("cancel")});
  second.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(atSetUp.left, 120);
  EXPECT_EQ(atSetUp.top, 80);
  EXPECT_EQ(atSetUp.right, 420);
  EXPECT_EQ(atSetUp.bottom, 280);
  // The saved rectangle can still be read from the dialog object after the run has ended.
  EXPECT_EQ(second.GetSavedRect().right, 420);
  ExpectNoViolations();
}

// Position and size are applied together or not at all: a usable x of 50 and y of 60 are ignored
// when the size is missing or its width is 0.
TEST_F(SettingsTest, IncompleteOrEmptyGeometryIsNotApplied) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> stored;
  };
  const Case cases[] = {
      {{{"x", "50"}, {"y", "60"}}},                                      // only the position
      {{{"x", "50"}, {"y", "60"}, {"width", "0"}, {"height", "100"}}},  // no width
  };
  int run = 0;
  for (const Case& c : cases) {
    // A title per case gives a key per case. A run stores its geometry when the dialog closes,
    // even on cancel, so a shared key would hand the second case the complete set left by the
    // first.
    std::string title = "Partial" + std::to_string(run++);
    for (auto [name, value] : c.stored) Store("Part/" + title, name, value);
    CodeDialog d(title);
    d.SetSavedSettingsTag(TXString("Part"));
    ShortRect atSetUp;
    Script({Call([&](ydhost::UIDialog&) { atSetUp = d.GetDialogRect(); }), Step("cancel")});
    d.RunDialogLayout(TXString("Fixture"));
    EXPECT_EQ(atSetUp.left, 100);  // where the host puts a new dialog
    EXPECT_EQ(atSetUp.top, 100);
  }
  ExpectNoViolations();
}

// A dialog with a list box 10 whose selection shows a pane of swap control
// 11, and a tab control 12 with two panes.
class PanedDialog : public CodeDialog {
 public:
  // The mapper applies to the list selection alone; left empty, the plain row index is stored.
  explicit PanedDialog(TSavedValueMapper mapper = {}) : CodeDialog("Panes") {
    SetSavedSettingsTag(TXString("Paned"));
    build = [](CodeDialog& self) {
      self.GetListBoxCtrlByID(10)->CreateControl(&self, 10, 4);
      self.GetSwapCtrlByID(11)->CreateControl(&self);
      self.GetTabCtrlByID(12)->CreateControl(&self);
      // Panes are added in the order of the list's rows, so row 2 ("c") goes with pane index 2,
      // which is the control with ID 22. Selections are compared by index, not by control ID.
      for (TControlID pane : {20, 21, 22}) {
        self.GetSwapPaneCtrlByID(pane)->CreateControl(&self, 0);
        self.GetSwapCtrlByID(11)->AddSwapPane(*self.GetSwapPaneCtrlByID(pane));
      }
      for (TControlID pane : {30, 31}) {
        self.GetTabPaneCtrlByID(pane)->CreateControl(&self, TXString("Page"), 1);
        self.GetTabCtrlByID(12)->AddTabPane(*self.GetTabPaneCtrlByID(pane));
      }
    };
    content = [](CodeDialog& self) {
      for (const char* t : {"a", "b", "c"}) self.GetListBoxCtrlByID(10)->AddItem(TXString(t));
    };
    // The selections are registered here, before the dialog runs, because set-up restores them.
    // The true links the list to the swap control, so a click on a row also switches the pane.
    AddSavedListSelection(10, 11, TXString("list"), true, std::move(mapper));
    // One tab control is registered under three setting names, and a single tab change must reach
    // all three.
    AddSavedTabSelection(12, TXString("tab"));
    AddSavedPaneControl(12, TXString("pane"));
    AddSavedControlValue(12, TXString("value"));
  }
};

TEST_F(SettingsTest, SelectionsAreStoredOnEventsAndRestoredAtSetUp) {
  {
    PanedDialog first;
    int32_t paneAfterClick = -1;
    // The pane is read between the two set steps, which proves that it follows the click itself
    // and not the closing of the dialog.
    Script({Step("set 10 2"), Call([&](ydhost::UIDialog& d) { paneAfterClick = d.Find(11)->selectedPane; }),
            Step("set 12 1"), Step("ok")});
    first.RunDialogLayout(TXString("Fixture"));
    EXPECT_EQ(paneAfterClick, 2);  // the linked swap control follows the list
  }
  EXPECT_EQ(Setting("Paned/Panes", "list"), "2");
  EXPECT_EQ(Setting("Paned/Panes", "tab"), "1");
  EXPECT_EQ(Setting("Paned/Panes", "pane"), "1") << "the same pane under its other name";
  EXPECT_EQ(Setting("Paned/Panes", "value"), "1") << "and as a saved control value";

  PanedDialog second;
  // -9 is no valid index, so the checks fail if the scripted call never runs.
  int16_t selected = -9;
  int32_t pane = -9, tab = -9;
  Script({Call([&](ydhost::UIDialog& d) {
            selected = d.Find(10)->SelectedChoice();
            pane = d.Find(11)->selectedPane;
            tab = d.Find(12)->selectedPane;
          }),
          Step("cancel")});
  second.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(pane, 2);
  EXPECT_EQ(tab, 1);
  ExpectNoViolations();
}

TEST_F(SettingsTest, AMapperTranslatesBetweenIndexAndStoredValue) {
  // Going to the store multiplies by 10 and coming back divides: row 1 is stored as 10, and a
  // stored 20 selects row 2.
  auto mapper = [](bool toStored, int64_t v) { return toStored ? v * 10 : v / 10; };
  {
    PanedDialog first(mapper);
    // A mapper is found by the pair of list and swap control IDs; a pair that was never registered
    // yields an empty function.
    EXPECT_TRUE(bool(first.GetSavedSelectionMapper(10, 11)));
    EXPECT_FALSE(bool(first.GetSavedSelectionMapper(10, 99)));
    Script({Step("set 10 1"), Step("ok")});
    first.RunDialogLayout(TXString("Fixture"));
  }
  EXPECT_EQ(Setting("Paned/Panes", "list"), "10");
  // Replacing the 10 left by the first run makes row 2 the expected result, which the earlier
  // selection of row 1 could not produce.
  Store("Paned/Panes", "list", "20");
  PanedDialog second(mapper);
  int16_t selected = -9;
  int32_t pane = -9;
  Script({Call([&](ydhost::UIDialog& d) {
            selected = d.Find(10)->SelectedChoice();
            pane = d.Find(11)->selectedPane;
          }),
          Step("cancel")});
  second.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(pane, 0);  // the swap control is shown the stored value, 20: the host has no pane 20
  ExpectNoViolations();
}

TEST_F(SettingsTest, ColumnWidthsAreStoredAtCancelAndUsedNextTime) {
  auto build = [](CodeDialog& self) {
    YDListBrowserCtrl* list = self.GetListBrowserCtrlByID(10);
    list->CreateControl(&self, 20, 5);
  };
  {
    CodeDialog first("Columns");
    first.SetSavedSettingsTag(TXString("Cols"));
    first.build = build;
    first.content = [](CodeDialog& self) {
      self.GetListBrowserCtrlByID(10)->AddColumn(TXString("Name"), TXString("nameWidth"), 80);
    };
    // The width is changed in the host's own column, as a user's drag would do, so the dialog has
    // to read it back from the host when it closes.
    Script({Call([&](ydhost::UIDialog& d) { d.Find(10)->list->columns[0].width = 140; }), Step("cancel")});
    first.RunDialogLayout(TXString("Fixture"));
  }
  EXPECT_EQ(Setting("Cols/Columns", "nameWidth"), "140");
  EXPECT_EQ(Setting("Cols/Columns", "x"), "100");  // the set-down stored the geometry as well

  CodeDialog second("Columns");
  second.SetSavedSettingsTag(TXString("Cols"));
  second.build = build;
  second.content = [](CodeDialog& self) {
    // The default is 80 again, so a width of 140 can only have come from the setting named here.
    self.GetListBrowserCtrlByID(10)->AddColumn(TXString("Name"), TXString("nameWidth"), 80);
  };
  int16_t width = 0;
  Script({Call([&](ydhost::UIDialog& d) { width = d.Find(10)->list->columns[0].width; }), Step("cancel")});
  second.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(width, 140);
  ExpectNoViolations();
}

// A value written during the run can still be read from the same dialog afterwards. One overload
// reports through its result whether the setting exists; the other returns the caller's default
// when it does not.
TEST_F(SettingsTest, ValuesOfThePlugIn) {
  CodeDialog d("Own");
  d.SetSavedSettingsTag(TXString("Mine"));
  Script({Call([&](ydhost::UIDialog&) { d.SetSavedSettingValue(TXString("last"), TXString("Oak")); }),
          Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  TXString value;
  EXPECT_TRUE(d.GetSavedSettingValue(TXString("last"), value));
  EXPECT_EQ(Utf8(value), "Oak");
  EXPECT_FALSE(d.GetSavedSettingValue(TXString("missing"), value));
  EXPECT_EQ(Utf8(d.GetSavedSettingValue(TXString("missing"), TXString("7"))), "7");
  EXPECT_EQ(Setting("Mine/Own", "last"), "Oak");
  ExpectNoViolations();
}

TEST_F(SettingsTest, GeometryGoesThroughTheRoutinesAndValuesThroughTheWideInterface) {
  CodeDialog d("Own");
  d.SetSavedSettingsTag(TXString("Mine"));
  // The counts are taken before the run and compared as differences, so calls logged earlier do
  // not matter.
  const size_t writes = host.Log().Count("ISDK::SetSavedSetting");
  const size_t reads = host.Log().Count("ISDK::GetSavedSetting");
  const size_t routineWrites = host.Log().Count("JD_SetSavedSetting");
  const size_t routineReads = host.Log().Count("JD_GetSavedSetting");
  Script({Call([&](ydhost::UIDialog&) { d.SetSavedSettingValue(TXString("last"), TXString("Oak")); }),
          Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  TXString value;
  EXPECT_TRUE(d.GetSavedSettingValue(TXString("last"), value));
  // The plug-in's own value, one write and one read, on the wide interface.
  EXPECT_EQ(host.Log().Count("ISDK::SetSavedSetting"), writes + 1);
  EXPECT_EQ(host.Log().Count("ISDK::GetSavedSetting"), reads + 1);
  // The four geometry values at set-down, and the reads at set-up, through
  // the routines.
  EXPECT_EQ(host.Log().Count("JD_SetSavedSetting"), routineWrites + 4);
  // Only a lower bound is checked, so the number of geometry reads at set-up is left open.
  EXPECT_GE(host.Log().Count("JD_GetSavedSetting"), routineReads + 1);
  EXPECT_EQ(Setting("Mine/Own", "x"), "100");
  ExpectNoViolations();
}

// A list selection saved without a swap control still asks control 0 for the
// pane at set-up and, when linked, on its events; the host has no such
// control, notes the call and changes nothing.
TEST_F(SettingsTest, ASelectionWithoutSwapControlAsksControlZeroForThePane) {
  CodeDialog d("Unswapped");
  d.SetSavedSettingsTag(TXString("Loose"));
  d.build = [](CodeDialog& self) { self.GetListBoxCtrlByID(10)->CreateControl(&self, 10, 4); };
  d.content = [](CodeDialog& self) {
    for (const char* t : {"a", "b"}) self.GetListBoxCtrlByID(10)->AddItem(TXString(t));
  };
  d.AddSavedListSelection(10, 0, TXString("list"), true);
  const size_t panes = host.Log().Count("JD_SelectSwapPane");
  size_t atSetUp = 0;
  // Counting before the set step separates the two requests: one from set-up, then a second from
  // the selection event.
  Script({Call([&](ydhost::UIDialog&) { atSetUp = host.Log().Count("JD_SelectSwapPane"); }), Step("set 10 1"),
          Step("ok")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(atSetUp, panes + 1);
  EXPECT_EQ(host.Log().Count("JD_SelectSwapPane"), panes + 2);
  // The missing pane does not keep the selection from being stored.
  EXPECT_EQ(Setting("Loose/Unswapped", "list"), "1");
  // The size is asserted, not just expected, because the next lines index both entries.
  ASSERT_EQ(violations.size(), 2u);
  EXPECT_EQ(violations[0], "dialog " + std::to_string(d.GetDialogID()) + " has no control 0");
  EXPECT_EQ(violations[1], violations[0]);
  // Both notes were expected, so they are removed once checked.
  violations.clear();
}

}  // namespace
}  // namespace uitest
