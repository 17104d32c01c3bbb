// The headless UI model: layout resources, dialog runs with the scripted
// user, list browsers and alerts, without a plug-in in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "HostChoosers.h"
#include "UITestSupport.h"
#include "ydhost/Choosers.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIOps.h"

namespace fs = std::filesystem;
using namespace ydhost;

namespace {

const std::string kResources = std::string(YD_TEST_DATA_DIR) + "/Resources";

using uitest::Call;

struct Handler;

class UIModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>(kResources);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  }
  UIModel& ui() { return UIModel::Of(*host); }
  UIDialog& Settings() {
    int32_t id = ui().CreateFromResource("uitest\\DialogLayout\\128 *");
    EXPECT_NE(id, 0);
    return *ui().Find(id);
  }
  // The settings dialog's list 13 with three named rows, run through the
  // steps; the list is handed back.
  Handler RunDropScript(const char* steps, UIListBrowser*& list);
  std::unique_ptr<Host> host;
  std::vector<std::string> violations;
};

// What a plug-in's dialog handler saw, and how it answers.
struct Handler {
  UIModel* ui = nullptr;
  std::vector<std::pair<int32_t, int32_t>> events;  // item code, event value (0 without data)
  int32_t count = 0;
  bool show = false;
  int16_t units = -1;
  bool metric = false, imperial = false;
  int32_t closeOnControl = 0;
  bool neverClose = false;
  std::vector<UIListEvent> listEvents;
  std::vector<std::vector<std::string>> orders;
  struct Drag {
    std::vector<int32_t> rows;
    int32_t source = -1, drop = -1;
  };
  std::vector<Drag> drags;  // the drag records list 13 was given

  static void Callback(int32_t dialog, int32_t* item, void* data, void* env) {
    auto* h = static_cast<Handler*>(env);
    int32_t value = data ? *static_cast<int32_t*>(data) : 0;
    if (*item == kUIEventListBrowser) value = static_cast<UIListEventRecord*>(data)->kind;
    h->events.push_back({*item, value});
    UIModel& ui = *h->ui;
    if (h->neverClose && (*item == kUIItemOK || *item == kUIItemCancel)) {
      *item = 0;
      return;
    }
    if (*item == kUIItemOK) {
      // Reject an entry that is not a number: the dialog stays open.
      if (!uiops::GetEditInteger(ui, dialog, 6, h->count)) {
        *item = 0;
        return;
      }
      uiops::GetBooleanItem(ui, dialog, 8, h->show);
      h->units = uiops::SelectedChoice(ui, dialog, 9);
      uiops::GetBooleanItem(ui, dialog, 11, h->metric);
      uiops::GetBooleanItem(ui, dialog, 12, h->imperial);
    }
    if (*item == 13 && !ui.List(dialog, 13)->event.valid && data) {
      const auto* record = static_cast<const UIListDragRecord*>(data);
      h->drags.push_back({{record->rows, record->rows + record->rowCount}, record->sourceRow, record->dropRow});
    } else if (*item == 13) {
      UIListBrowser* list = ui.List(dialog, 13);
      h->listEvents.push_back(list->event);
      std::vector<std::string> order;
      for (const auto& row : list->rows) order.push_back(ToUtf8(row.cells[1].text));
      h->orders.push_back(order);
    }
    if (h->closeOnControl && *item == h->closeOnControl) *item = kUIItemCancel;
  }
};

Handler UIModelTest::RunDropScript(const char* steps, UIListBrowser*& list) {
  UIDialog& d = Settings();
  list = d.Find(13)->list.get();
  list->InsertColumn(0, u"Name", 100);
  list->InsertColumn(1, u"Size", 60);
  for (int i = 0; i < 3; ++i) {
    list->InsertRow(i, std::u16string(1, char16_t(u'p' + i)));
    list->Cell(i, 1)->text = u"1";
  }
  UIDialogScript script;
  EXPECT_TRUE(UIModel::ParseSteps(steps, script.steps));
  ui().QueueScript(script);
  Handler h;
  h.ui = &ui();
  ui().Run(d.id, &Handler::Callback, &h, u"", true);
  return h;
}

TEST_F(UIModelTest, LayoutResourceBuildsEveryControlAndPlacesThem) {
  UIDialog& d = Settings();
  EXPECT_TRUE(d.errors.empty()) << d.errors.front();
  EXPECT_TRUE(uiops::CheckLayout(ui(), d.id));
  EXPECT_EQ(d.title, u"Settings");
  EXPECT_EQ(d.source, "uitest\\DialogLayout\\128 *");
  struct Expected {
    int32_t id;
    UIControlKind kind;
    const char16_t* text;
  };
  const Expected expected[] = {
      {1, UIControlKind::PushButton, u"OK"},         {2, UIControlKind::PushButton, u"Cancel"},
      {4, UIControlKind::StaticText, u"Name"},       {5, UIControlKind::EditText, u"untitled"},
      {6, UIControlKind::EditInteger, u"3"},         {7, UIControlKind::EditReal, u"2.5"},
      {8, UIControlKind::CheckBox, u"Show labels"},  {9, UIControlKind::PullDown, u""},
      {10, UIControlKind::GroupBox, u"System"},      {11, UIControlKind::RadioButton, u"Metric"},
      {12, UIControlKind::RadioButton, u"Imperial"}, {13, UIControlKind::ListBrowser, u""},
      {14, UIControlKind::ColorPopup, u""},          {14 + 0, UIControlKind::ColorPopup, u""},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.id);
    UIControl* c = d.Find(e.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(c->text, e.text);
  }
  EXPECT_EQ(d.Find(9)->choices, (std::vector<UIText>{u"mm", u"cm", u"m"}));
  EXPECT_EQ(d.Find(9)->SelectedChoice(), 1);
  EXPECT_TRUE(d.Find(11)->state);
  EXPECT_EQ(d.Find(5)->help, u"The name of the thing");
  EXPECT_EQ(d.Find(14)->text, u"");
  EXPECT_NE(d.Find(15), nullptr);  // kLast = kList + 1

  d.Layout();
  auto rect = [&](int32_t id) { return d.Find(id)->rect; };
  EXPECT_GT(rect(5).left, rect(4).right);  // right of
  EXPECT_EQ(rect(5).top, rect(4).top);
  EXPECT_GT(rect(6).top, rect(4).bottom);  // below
  EXPECT_EQ(rect(6).left, rect(4).left);
  // The radio buttons sit inside their group, the list below the group.
  for (int32_t radio : {11, 12}) {
    EXPECT_GT(rect(radio).left, rect(10).left);
    EXPECT_GT(rect(radio).top, rect(10).top);
    EXPECT_LE(rect(radio).right, rect(10).right);
    EXPECT_LE(rect(radio).bottom, rect(10).bottom);
  }
  EXPECT_GT(rect(12).top, rect(11).bottom);
  EXPECT_GT(rect(13).top, rect(10).bottom);
  EXPECT_EQ(d.ContainerOf(*d.Find(12)), 10);
  // OK and Cancel at the bottom right, inside the window.
  EXPECT_GT(rect(1).top, rect(14).bottom);
  EXPECT_LE(rect(1).right, d.Width());
  EXPECT_LT(rect(1).right, rect(2).left + 1 + rect(2).Width());
  EXPECT_TRUE(violations.empty()) << violations.front();
}

TEST_F(UIModelTest, LayoutErrorsFailTheCheck) {
  const std::string head = "dialog := CreateLayout('x', TRUE, 'OK', 'Cancel');\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {head + "CreateFrob(dialog, 4);", "unknown layout statement CreateFrob"},
      {head + "CreateCheckBox(dialog, 4, 'a'); CreateCheckBox(dialog, 4, 'b');", "created twice"},
      {head + "CreateCheckBox(dialog, 4, 'a'); SetBelowItem(dialog, 4, 5, 0, 0);", "placing 5 next to 4"},
      {head + "{ a comment that never ends", "comment without its end"},
      {head + "x := CreateCheckBox(dialog, 4, 'a');", "only the layout creation"},
      {"CreateCheckBox(dialog, 4, 'a');", "unknown name dialog"},
      {"PROCEDURE P; BEGIN CreateCheckBox(4, 4, 'a'); END;", "before the layout is created"},
      {head + "CreateCheckBox(dialog, 'four', 'a');", "argument 2 must be an integer"},
      {head + "CreateCheckBox(dialog, 4, 'a', 5);", "CreateCheckBox: too many arguments (4)"},
      {head + "CreateStaticText(dialog, 4, 'open text);", "text without its closing quote"},
      {head + "CreateCheckBox(dialog, 4, 'a'); CreateCheckBox(dialog, 5, 'b'); SetFirstLayoutItem(dialog, 4);"
              "SetBelowItem(dialog, 4, 5, 0, 0); SetBelowItem(dialog, 5, 4, 0, 0);",
       "circular"},
      {"{ nothing }", "creates no dialog"},
      {head + "CreateGroupBox(dialog, 4, 'g', TRUE); SetFirstGroupItem(dialog, 4, 4);", "not its own group"},
      {head + "CreateCheckBox(dialog, 4, 'a'); CreateCheckBox(dialog, 5, 'b'); SetFirstGroupItem(dialog, 4, 5);",
       "holds no controls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    UIDialog* d = ui().CreateFromText(c.text, "test");
    bool ok = uiops::CheckLayout(ui(), d->id);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(d->errors.empty());
    EXPECT_NE(d->errors.front().find(c.error), std::string::npos) << d->errors.front();
    // A dialog whose layout failed does not run.
    EXPECT_EQ(ui().Run(d->id, nullptr, nullptr, u"", true), 0);
  }
}

TEST_F(UIModelTest, ResourcePathsAreFoundIgnoringCaseAndStayInsideTheRoot) {
  const std::string file = kResources + "/UITest/DialogLayout/128 Settings.ys";
  struct Case {
    const char* path;
    bool found;
  };
  const Case cases[] = {
      {"UITest/DialogLayout/128 *", true},          {"uitest/dialoglayout/128 SETTINGS.YS", true},
      {"UITest\\DialogLayout\\128 *", true},        {"UITest/DialogLayout/12 *", false},
      {"UITest/DialogLayout/1280 *", false},        {"UITest/DialogLayout/../DialogLayout/128 *", false},
      {"/UITest/DialogLayout/128 *", false},        {"UITest/DialogLayout", false},
      {"UITest/Missing/128 *", false},              {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string found = ResolveResourcePath(kResources, c.path);
    if (c.found)
      EXPECT_EQ(fs::path(found), fs::path(file));
    else
      EXPECT_EQ(found, "");
  }

  // Symbolic links are followed only while they land inside the root.
  const fs::path tree = fs::temp_directory_path() / ("yd-resource-links-" + std::to_string(::getpid()));
  fs::remove_all(tree);
  fs::create_directories(tree / "root" / "Set");
  fs::create_directories(tree / "outside");
  std::ofstream(tree / "root" / "Set" / "inside.txt") << "in";
  std::ofstream(tree / "outside" / "secret.txt") << "out";
  fs::create_symlink("inside.txt", tree / "root" / "Set" / "alias.txt");
  fs::create_symlink(tree / "outside" / "secret.txt", tree / "root" / "Set" / "secret.txt");
  fs::create_directory_symlink(tree / "outside", tree / "root" / "Away");
  const std::string root = (tree / "root").string();
  EXPECT_EQ(ResolveResourcePath(root, "Set/alias.txt"), root + "/Set/alias.txt");
  EXPECT_EQ(ResolveResourcePath(root, "Set/secret.txt"), "");
  EXPECT_EQ(ResolveResourcePath(root, "Away/secret.txt"), "");
  fs::remove_all(tree);
}

// Resolutions are answered again from what was found before: every change of
// the folders read since (a file added, removed or renamed, a folder
// replaced, a link made) shows in the first answer of the next user action
// (here: the next folder epoch); within one action the kept answer stands.
TEST_F(UIModelTest, ResourcePathsFollowTheFoldersAsTheyChange) {
  const fs::path tree = fs::temp_directory_path() / ("yd-resource-changes-" + std::to_string(::getpid()));
  fs::remove_all(tree);
  fs::create_directories(tree / "Set");
  const std::string root = tree.string();
  EXPECT_EQ(ResolveResourcePath(root, "set/128 *"), "");
  std::ofstream(tree / "Set" / "128 First.txt") << "1";
  // Made outside the host in the same action: not looked for again yet.
  EXPECT_EQ(ResolveResourcePath(root, "set/128 *"), "");
  NoteFolderChange();
  EXPECT_EQ(fs::path(ResolveResourcePath(root, "set/128 *")), tree / "Set" / "128 First.txt");
  EXPECT_EQ(fs::path(ResolveResourcePath(root, "set/128 *")), tree / "Set" / "128 First.txt");
  // An earlier name in the same folder is now the first match.
  std::ofstream(tree / "Set" / "128 A.txt") << "2";
  NoteFolderChange();
  EXPECT_EQ(fs::path(ResolveResourcePath(root, "set/128 *")), tree / "Set" / "128 A.txt");
  fs::rename(tree / "Set" / "128 A.txt", tree / "Set" / "129 A.txt");
  NoteFolderChange();
  EXPECT_EQ(fs::path(ResolveResourcePath(root, "set/128 *")), tree / "Set" / "128 First.txt");
  fs::remove(tree / "Set" / "128 First.txt");
  NoteFolderChange();
  EXPECT_EQ(ResolveResourcePath(root, "set/128 *"), "");
  // The folder replaced by another of the same name.
  fs::remove_all(tree / "Set");
  fs::create_directories(tree / "SET");
  std::ofstream(tree / "SET" / "128 Other.txt") << "3";
  NoteFolderChange();
  EXPECT_EQ(fs::path(ResolveResourcePath(root, "set/128 *")), tree / "SET" / "128 Other.txt");
  // A file that becomes a link out of the root is refused from then on.
  fs::create_directories(tree.string() + "-outside");
  std::ofstream(tree.string() + "-outside/secret.txt") << "out";
  EXPECT_EQ(fs::path(ResolveResourcePath(root, "SET/128 Other.txt")), tree / "SET" / "128 Other.txt");
  fs::remove(tree / "SET" / "128 Other.txt");
  fs::create_symlink(tree.string() + "-outside/secret.txt", tree / "SET" / "128 Other.txt");
  NoteFolderChange();
  EXPECT_EQ(ResolveResourcePath(root, "SET/128 Other.txt"), "");
  fs::remove_all(tree);
  fs::remove_all(tree.string() + "-outside");
}

// What moves the folder epoch: a session line (the scripted user's next
// action) and every write of the host's own. A string file and a new file
// beside it, changed outside the host, are read again from the next line on;
// replaced through the host, at once.
TEST_F(UIModelTest, StringFilesAndPathsAreReadAgainAfterTheNextLineOrTheHostsOwnWrite) {
  const fs::path tree = fs::temp_directory_path() / ("yd-resource-epochs-" + std::to_string(::getpid()));
  fs::remove_all(tree);
  fs::create_directories(tree / "Strings");
  std::ofstream(tree / "Strings" / "Texts.ydstrings") << "\"Key\" = \"one\";\n";
  ResourceStore store(tree.string());
  auto text = [&](const char* path) {
    std::u16string t;
    return store.LoadString(path, "Key", t) ? ToUtf8(t) : std::string("(none)");
  };
  std::ostringstream out;
  Session session(*host, out, "", fs::temp_directory_path().string());
  EXPECT_EQ(text("Strings/Texts.ydstrings"), "one");
  EXPECT_EQ(text("Strings/More.ydstrings"), "(none)");
  // Changed and added from outside: the kept answers stand in this action.
  std::ofstream(tree / "Strings" / "Texts.ydstrings") << "\"Key\" = \"two, a longer text\";\n";
  std::ofstream(tree / "Strings" / "More.ydstrings") << "\"Key\" = \"more\";\n";
  EXPECT_EQ(text("Strings/Texts.ydstrings"), "one");
  EXPECT_EQ(text("Strings/More.ydstrings"), "(none)");
  // The next line is the next action, whatever it does.
  session.RunLine("# nothing");
  EXPECT_EQ(text("Strings/Texts.ydstrings"), "one");  // a comment is no line
  session.RunLine("no-such-command");
  EXPECT_EQ(text("Strings/Texts.ydstrings"), "two, a longer text");
  EXPECT_EQ(text("Strings/More.ydstrings"), "more");
  // The host's own write shows at once.
  ASSERT_TRUE(ReplaceFileContent(tree / "Strings" / "More.ydstrings", "\"Key\" = \"written by the host\";\n"));
  EXPECT_EQ(text("Strings/More.ydstrings"), "written by the host");
  fs::remove_all(tree);
}

TEST_F(UIModelTest, ScriptedUserChangesControlsAndAnHandlerKeepsTheDialogOpen) {
  UIDialog& d = Settings();
  UIDialogScript script;
  ASSERT_TRUE(UIModel::ParseSteps("set 6 abc; ok; set 6 42; click 8; select 9 m; click 12; ok", script.steps));
  ui().QueueScript(script);
  Handler h;
  h.ui = &ui();
  EXPECT_EQ(ui().Run(d.id, &Handler::Callback, &h, u"Settings", true), kUIItemOK);
  using E = std::pair<int32_t, int32_t>;
  EXPECT_EQ(h.events, (std::vector<E>{{kUIEventSetUp, 0},
                                      {6, 0},
                                      {kUIItemOK, 0},
                                      {6, 0},
                                      {8, 1},
                                      {9, 2},
                                      {12, 0},  // a radio button's click carries no data
                                      {kUIItemOK, 0},
                                      {kUIEventSetDown, 0}}));
  EXPECT_EQ(h.count, 42);
  EXPECT_TRUE(h.show);
  EXPECT_EQ(h.units, 2);
  EXPECT_TRUE(h.imperial);
  EXPECT_FALSE(h.metric);  // radio buttons of one group exclude each other
  EXPECT_EQ(d.state, UIDialogState::Closed);
  EXPECT_EQ(d.result, kUIItemOK);
  EXPECT_EQ(d.events[2].note, "kept open");
  EXPECT_EQ(d.Find(5)->text, u"untitled");
  EXPECT_TRUE(violations.empty()) << violations.front();
  // The closed dialog is gone for the routines.
  EXPECT_FALSE(Call<YDFC::Routines::Info::IsItemEnabled>(*host, d.id, 8));
  EXPECT_EQ(violations.size(), 1u);
}

TEST_F(UIModelTest, TheUserCannotReachDisabledOrHiddenControls) {
  UIDialog& d = Settings();
  uiops::EnableItem(ui(), d.id, 8, false);
  uiops::ShowItem(ui(), d.id, 12, false);
  UIDialogScript script;
  ASSERT_TRUE(UIModel::ParseSteps("click 8; click 12; set 4 text; set x 1; set 6 7; ok", script.steps));
  ui().QueueScript(script);
  Handler h;
  h.ui = &ui();
  EXPECT_EQ(ui().Run(d.id, &Handler::Callback, &h, u"", true), kUIItemOK);
  EXPECT_FALSE(h.show);
  EXPECT_FALSE(h.imperial);
  ASSERT_EQ(violations.size(), 4u);
  EXPECT_NE(violations[0].find("control 8 of dialog " + std::to_string(d.id) + " is disabled"), std::string::npos);
  EXPECT_NE(violations[1].find("is hidden"), std::string::npos);
  EXPECT_NE(violations[2].find("cannot be changed by the user"), std::string::npos);
  EXPECT_NE(violations[3].find("'x' in step set is not a number"), std::string::npos);
  EXPECT_EQ(h.count, 7);
}

TEST_F(UIModelTest, RunsEndByTheHandlerOrByTheHost) {
  struct Case {
    const char* name;
    const char* steps;
    bool queue;
    int32_t closeOn;
    bool neverClose;
    int32_t result;
    const char* violation;
  };
  const Case cases[] = {
      {"cancel", "cancel", true, 0, false, kUIItemCancel, nullptr},
      {"handler closes on a control", "click 8; set 6 1; ok", true, 8, false, kUIItemCancel, nullptr},
      {"no script", "", false, 0, false, kUIItemCancel, "run without a scripted user"},
      {"script runs out", "set 6 5", true, 0, false, kUIItemCancel, nullptr},
      {"handler never closes", "ok", true, 0, true, kUIItemCancel, "stayed open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    violations.clear();
    UIDialog& d = Settings();
    if (c.queue) {
      UIDialogScript script;
      ASSERT_TRUE(UIModel::ParseSteps(c.steps, script.steps));
      ui().QueueScript(script);
    }
    Handler h;
    h.ui = &ui();
    h.closeOnControl = c.closeOn;
    h.neverClose = c.neverClose;
    EXPECT_EQ(ui().Run(d.id, &Handler::Callback, &h, u"", true), c.result);
    EXPECT_EQ(h.events.back().first, kUIEventSetDown);
    if (c.closeOn) {
      EXPECT_EQ(h.events.size(), 3u);  // set-up, the control, set-down
    }
    if (c.violation) {
      ASSERT_EQ(violations.size(), 1u);
      EXPECT_NE(violations[0].find(c.violation), std::string::npos) << violations[0];
    } else {
      EXPECT_TRUE(violations.empty()) << violations.front();
    }
  }
}

TEST_F(UIModelTest, ScriptsGoToTheDialogTheyNameInQueueOrder) {
  UIDialog& first = Settings();
  UIDialog& second = Settings();
  UIDialogScript forOther{"Other", {}};
  UIModel::ParseSteps("ok", forOther.steps);
  UIDialogScript forSettings{"Settings", {}};
  UIModel::ParseSteps("cancel", forSettings.steps);
  UIDialogScript any{"", {}};
  UIModel::ParseSteps("set 6 9; ok", any.steps);
  ui().QueueScript(forOther);
  ui().QueueScript(forSettings);
  ui().QueueScript(any);
  Handler h;
  h.ui = &ui();
  EXPECT_EQ(ui().Run(first.id, &Handler::Callback, &h, u"Settings", true), kUIItemCancel);
  EXPECT_EQ(ui().Run(second.id, &Handler::Callback, &h, u"Unnamed", true), kUIItemOK);
  EXPECT_EQ(h.count, 9);
  EXPECT_EQ(ui().PendingScripts(), 1u);
}

TEST_F(UIModelTest, ListBrowserIsSortedByTheUserAndReportsItsEvents) {
  UIDialog& d = Settings();
  UIListBrowser& list = *d.Find(13)->list;
  EXPECT_EQ(list.InsertColumn(0, u"Name", 100), 0);
  EXPECT_EQ(list.InsertColumn(1, u"Size", 60), 1);
  EXPECT_EQ(list.InsertColumn(5, u"Bad", 60), -1);
  const char16_t* sizes[] = {u"10", u"b", u"9", u"A"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.InsertRow(i, std::u16string(1, char16_t(u'p' + i))), i);
    list.Cell(i, 1)->text = sizes[i];
  }
  EXPECT_EQ(list.InsertRow(9, u"x"), -1);
  EXPECT_EQ(list.Cell(0, 2), nullptr);
  UIDialogScript script;
  ASSERT_TRUE(UIModel::ParseSteps("lbsort 13 1; lbsort 13 1; lbclick 13 2 0; lbselect 13 1 3; set 6 1; ok",
                                  script.steps));
  ui().QueueScript(script);
  Handler h;
  h.ui = &ui();
  EXPECT_EQ(ui().Run(d.id, &Handler::Callback, &h, u"", true), kUIItemOK);
  using Order = std::vector<std::string>;
  ASSERT_EQ(h.orders.size(), 4u);
  EXPECT_EQ(h.orders[0], (Order{"9", "10", "A", "b"}));  // numbers by value, then texts ignoring case
  EXPECT_EQ(h.orders[1], (Order{"b", "A", "10", "9"}));  // a second click turns the order round
  ASSERT_EQ(h.listEvents.size(), 4u);
  EXPECT_EQ(h.listEvents[0].type, kUIListHeaderClick);
  EXPECT_EQ(h.listEvents[0].column, 1);
  EXPECT_EQ(h.listEvents[2].type, kUIListClick);
  EXPECT_EQ(h.listEvents[2].row, 2);
  EXPECT_EQ(h.listEvents[3].type, kUIListSelection);
  EXPECT_EQ(list.sortColumn, 1);
  EXPECT_EQ(list.sortDirection, 1);
  EXPECT_FALSE(list.rows[0].selected);
  EXPECT_TRUE(list.rows[1].selected);
  EXPECT_FALSE(list.rows[2].selected);
  EXPECT_TRUE(list.rows[3].selected);
  // Outside an event there is no list-browser event to report.
  EXPECT_FALSE(list.event.valid);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A drop keeps the selection (the dragged rows) and reports the row dropped
// onto; a row the list lacks is a violation and ends the script's steps.
TEST_F(UIModelTest, ListBrowserRowsAreDroppedOntoARow) {
  UIListBrowser* dropped = nullptr;
  const Handler h = RunDropScript("lbselect 13 2; lbdrop 13 0; lbdrop 13 7; ok", dropped);
  ASSERT_NE(dropped, nullptr);
  UIListBrowser& list = *dropped;
  // The drag's start from the first dragged row, its record, the drop.
  ASSERT_GE(h.listEvents.size(), 3u);
  EXPECT_EQ(h.listEvents[1].type, kUIListDragStart);
  EXPECT_EQ(h.listEvents[1].row, 2);
  EXPECT_EQ(h.listEvents[2].type, kUIListDrop);
  EXPECT_EQ(h.listEvents[2].row, 0);
  EXPECT_EQ(h.listEvents.size(), 3u);  // the drop onto row 7 is refused
  ASSERT_EQ(h.drags.size(), 1u);
  EXPECT_EQ(h.drags[0].rows, std::vector<int32_t>{2});
  EXPECT_EQ(h.drags[0].source, 2);
  EXPECT_EQ(h.drags[0].drop, 0);
  EXPECT_TRUE(list.rows[2].selected);
  EXPECT_FALSE(list.rows[0].selected);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("has no row 7"), std::string::npos);
}

// Rows given after the target are the drag record's rows, in their order
// and with their repeats, whatever is selected; a row the list lacks among
// them is a violation.
TEST_F(UIModelTest, ADropCanSendTheRowsItIsGiven) {
  UIListBrowser* dropped = nullptr;
  const Handler h = RunDropScript("lbselect 13 1; lbdrop 13 1 2 0 2; lbdrop 13 0 3; ok", dropped);
  ASSERT_NE(dropped, nullptr);
  UIListBrowser& list = *dropped;
  ASSERT_EQ(h.drags.size(), 1u);
  EXPECT_EQ(h.drags[0].rows, (std::vector<int32_t>{2, 0, 2}));
  EXPECT_EQ(h.drags[0].source, 2);
  EXPECT_EQ(h.drags[0].drop, 1);
  EXPECT_TRUE(list.rows[1].selected);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("has no row 3"), std::string::npos);
}

// A row dragged in a reorderable list: the host moves it, selects it where
// it landed and reports where it came from; a list not made reorderable and
// a row the list lacks are violations.
TEST_F(UIModelTest, ListBrowserRowsAreDraggedToANewPlace) {
  auto filled = [](UIDialog& d) -> UIListBrowser& {
    UIListBrowser& list = *d.Find(13)->list;
    list.InsertColumn(0, u"Name", 100);
    list.InsertColumn(1, u"Size", 60);
    for (int i = 0; i < 4; ++i) list.InsertRow(i, std::u16string(1, char16_t(u'a' + i)));
    return list;
  };
  auto names = [](const UIListBrowser& list) {
    std::u16string out;
    for (auto& r : list.rows) out += r.cells[0].text;
    return out;
  };
  auto run = [&](UIDialog& d, const char* steps, Handler& h) {
    UIDialogScript script;
    ASSERT_TRUE(UIModel::ParseSteps(steps, script.steps));
    ui().QueueScript(script);
    h.ui = &ui();
    ui().Run(d.id, &Handler::Callback, &h, u"", true);
  };
  UIDialog& plain = Settings();
  UIListBrowser& fixed = filled(plain);
  Handler h0;
  run(plain, "lbdrag 13 0 2; ok", h0);
  EXPECT_EQ(names(fixed), u"abcd");
  EXPECT_TRUE(h0.listEvents.empty());
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("cannot be dragged"), std::string::npos);
  violations.clear();

  UIDialog& d = Settings();
  UIListBrowser& list = filled(d);
  list.flags[934] = 1;
  Handler h;
  run(d, "lbdrag 13 0 2; lbdrag 13 3 0; lbdrag 13 1 4; ok", h);
  ASSERT_EQ(h.listEvents.size(), 4u);  // the drag onto row 4 is refused
  EXPECT_EQ(h.listEvents[0].type, kUIListDragStart);
  EXPECT_EQ(h.listEvents[1].type, kUIListDrop);
  EXPECT_EQ(h.listEvents[1].row, 0);
  EXPECT_EQ(h.listEvents[3].row, 3);
  ASSERT_EQ(h.drags.size(), 2u);
  EXPECT_EQ(h.drags[1].rows, std::vector<int32_t>{3});
  EXPECT_EQ(h.drags[1].source, 3);
  EXPECT_EQ(h.drags[1].drop, 0);
  EXPECT_EQ(names(list), u"dbca");  // abcd, a onto 2: bcad, d onto 0: dbca
  EXPECT_TRUE(list.rows[0].selected);
  EXPECT_FALSE(list.rows[2].selected);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("has no row 4"), std::string::npos);
}

TEST_F(UIModelTest, QuestionsTakeTheirAnswersFromTheQueue) {
  ui().QueueAnswer(3);
  ui().QueueAnswer(1);
  UIAlert question{"question", {u"Replace?", u"It exists."}, 1};
  EXPECT_EQ(ui().Alert(question), 3);
  EXPECT_EQ(ui().Alert(UIAlert{"inform", {u"Done"}, 0}), 0);
  EXPECT_EQ(ui().Alert(question), 1);
  EXPECT_TRUE(violations.empty());
  EXPECT_EQ(ui().Alert(question), 0);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("\"Replace?\" asked with no answer queued"), std::string::npos);
  ASSERT_EQ(ui().Alerts().size(), 4u);
  EXPECT_EQ(ui().Alerts()[1].kind, "inform");
  EXPECT_FALSE(ui().Alerts()[3].answered);
}

TEST_F(UIModelTest, SessionScriptsADialogAndDumpsIt) {
  std::ostringstream out;
  {
    Session session(*host, out, YD_PLUGIN_DIR, fs::temp_directory_path().string());
    for (const char* line : {"dialog-load \"UITest/DialogLayout/128 *\"",
                             "dialog-script for Settings set 5 \"new name\"; click 8; select 9 0; ok",
                             "dialog-run last Settings", "dialog-dump last"})
      ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
    EXPECT_NE(session.RunLine("dialog-script frob 4"), 0);
    EXPECT_NE(session.RunLine("dialog-load UITest/DialogLayout/999"), 0);
  }
  std::string text = out.str();
  for (const char* expected :
       {"ended with 1", "\"Settings\" from UITest/DialogLayout/128 * by host: closed, result 1, runs 1",
        "control 5 edit-text \"new name\"", "control 8 check-box \"Show labels\" state 1",
        "control 9 pull-down choices \"mm\"* \"cm\" \"m\"", "help \"Shows the labels\"",
        "events: -12605 5 8(1) 9 1 -12607"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace

namespace {

// The scripted user types a word into a number field and confirms the
// dialog: the line that ran it fails (the dialog still ends as the module
// answered); a number, with a unit after it or not, passes, and so does a
// word the user replaces before OK.
TEST_F(UIModelTest, ANumberFieldTakesOnlyANumberFromTheScriptedUser) {
  std::ostringstream out, err;
  Session session(*host, out, YD_PLUGIN_DIR, fs::temp_directory_path().string());
  session.err = &err;
  struct Case {
    const char* step;
    bool passes;
    const char* text;  // what the field shows after the run
  } cases[] = {
      {"set 6 fifty", false, "fifty"},
      {"set 7 wide", false, "wide"},
      {"set 6 fifty; set 6 50", true, "50"},
      {"set 6 12", true, "12"},
      {"set 7 \"0.5 m\"", true, "0.5 m"},
      {"set 7 -1e3", true, "-1e3"},
  };
  for (const Case& c : cases) {
    err.str("");
    ASSERT_EQ(session.RunLine("dialog-load \"UITest/DialogLayout/128 *\""), 0) << out.str();
    ASSERT_EQ(session.RunLine(std::string("dialog-script for Settings ") + c.step + "; ok"), 0);
    EXPECT_EQ(session.RunLine("dialog-run last Settings") == 0, c.passes) << c.step << "\n" << err.str();
    EXPECT_EQ(err.str().find("was confirmed with '") != std::string::npos, !c.passes) << c.step << "\n" << err.str();
    const int32_t control = c.step[4] - '0';
    EXPECT_EQ(ToUtf8(ui().Last()->Find(control)->text), c.text) << c.step;
    EXPECT_EQ(ui().Last()->result, 1) << c.step;
  }
  EXPECT_TRUE(violations.empty());
}

}  // namespace

namespace {

// A file chooser answered with a file to open that is not there: the
// module gets the answer it was given, and the host records the script's
// mistake; a file to save needs no file.
TEST_F(UIModelTest, AFileToOpenThatIsNotThereIsTheScriptsMistake) {
  const fs::path there = fs::temp_directory_path() / ("ydhost-chooser-" + std::to_string(::getpid()));
  std::ofstream(there) << "x";
  const fs::path missing = there.string() + ".missing";
  struct Case {
    bool open;
    fs::path file;
    bool mistake;
  } cases[] = {{true, there, false}, {true, missing, true}, {false, missing, false}};
  for (const Case& c : cases) {
    violations.clear();
    QueueChooserAnswer(*host, ChooserAnswer{true, {c.file}});
    ModuleScope scope(*host, nullptr);
    void* out = nullptr;
    ASSERT_EQ(host->Query(IID_IFileChooserDialog, &out), 0);
    auto* chooser = static_cast<Yardlow::Filing::IFileChooserDialog*>(out);
    EXPECT_EQ(c.open ? chooser->RunOpenDialog() : chooser->RunSaveDialog(), 0);
    int32_t count = 0;
    chooser->GetSelectedFileCount(count);
    EXPECT_EQ(count, 1);
    chooser->Release();
    ASSERT_EQ(violations.size(), c.mistake ? 1u : 0u) << c.file;
    if (c.mistake)
      EXPECT_EQ(violations[0], "the file chooser was answered with " + missing.string() + ", which does not exist");
  }
  fs::remove(there);
}

}  // namespace
