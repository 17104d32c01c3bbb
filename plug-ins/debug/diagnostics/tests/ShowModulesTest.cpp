// The show-modules command: its lists filled from what the host
// registered, the export from the selected pane, and the tools' icon
// images (byte-identical to the resources, checked with Pillow).
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

#include "DiagnosticsTest.h"
#include "HostServices.h"
#include "showmodules/ExtensionPropertiesDlg.h"
#include "showmodules/ShowModules.h"
#include "ydhost/Choosers.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;

// Runs the show-modules command through the host with a scripted dialog. SetUp loads the plug-in
// under test and then the fixture module, whose extensions give known rows to look for. A test
// queues chooser answers and question answers first, then calls RunCommand, and afterwards reads
// what the dialog held from lists and layouts.
class ShowModulesTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    LoadPlugin();
    std::string error;
    // The fixture is loaded after the plug-in, so its entries stand behind the library's own in
    // every list. The row numbers in the tests below depend on this order: the library's eleven
    // menu commands fill rows 0 to 10 and the fixture's command is row 11.
    ASSERT_NE(host.Load(std::string(YD_PLUGIN_DIR) + "/ydextfixture.so", &error), nullptr) << error;
  }
  // Queues a script for the command's dialog and then runs the menu entry. The script starts with
  // a step that records the dialog's contents, so lists shows the state before the given steps
  // select or click anything. The script has to be queued before RunMenu, because the dialog opens
  // and plays it during that call.
  void RunCommand(const std::string& steps) {
    ydhost::UIDialogScript script;
    script.match = "MenuShowModules";
    ydhost::UIStep look;
    look.verb = "call";
    look.call = [this](ydhost::UIDialog& d) {
      // The layouts add up over the runs of one test, while the names in lists are replaced by
      // each run.
      layouts.push_back(d.source);
      // These are the control ids of the four lists: 4 holds the menu commands, 15 the parametric
      // objects, 16 the tools and 17 the script function libraries. All four are read at once,
      // whichever pane is selected.
      for (int32_t id : {4, 15, 16, 17}) {
        std::vector<std::string> names;
        const ydhost::UIListBrowser* list = ydhost::UIModel::Of(host).List(d.id, id);
        for (const auto& row : list->rows) names.push_back(ydhost::ToUtf8(row.cells[0].text));
        lists[id] = names;
      }
    };
    script.steps.push_back(look);
    std::string error;
    std::vector<ydhost::UIStep> more;
    // A fatal assertion in a helper returns from the helper alone. On a malformed step string the
    // command is not run, and the calling test goes on to its own checks with the lists as they
    // were.
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, more, &error)) << error;
    for (auto& s : more) script.steps.push_back(std::move(s));
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
    auto* menu = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"ShowModulesMenu");
    ASSERT_NE(menu, nullptr);
    ydhost::Extensions::Of(host).RunMenu(*menu);
  }
  // Queues the answer of a user who picks one path and confirms. Call it before the command that
  // opens the chooser.
  void Choose(const fs::path& path) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen.push_back(path);
    ydhost::QueueChooserAnswer(host, answer);
  }
  std::map<int32_t, std::vector<std::string>> lists;
  // Where each shown dialog took its layout from.
  std::vector<std::string> layouts;
};

// The library's menu commands show their help texts: the show-modules
// command the help-text file's entry 14000, the function reference string 15
// of its own list 11000.
TEST_F(ShowModulesTest, TheLibrarysMenusCarryTheirHelpTexts) {
  const struct {
    std::u16string name;
    std::string help;
  } cases[] = {
      {u"ShowModulesMenu",
       "Show Modules\n\nList the menu commands, objects, tools and script functions the loaded modules register."},
      {u"YSFuntionReferenceMenu", "Edits the reference of the script functions."},
  };
  for (const auto& c : cases) {
    auto* entry = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, c.name);
    ASSERT_NE(entry, nullptr);
    // The entry holds its extension through a more general interface. The cast checks that the
    // object really offers the menu operations before its help text is asked for.
    auto* menu = dynamic_cast<Yardlow::Extension::IExtensionMenu*>(entry->extension);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetHelpText().GetStdString(), c.help) << c.help;
  }
}

TEST_F(ShowModulesTest, ListsEveryKindInRegistrationOrder) {
  RunCommand("ok");
  // The dialog's layout is the module's dialog resource 14001.
  ASSERT_EQ(layouts.size(), 1u);
  // Calling rfind with position 0 compares just the start of the text, so the result 0 means that
  // it begins with this prefix. The blank after 14001 belongs to the prefix and keeps a longer
  // number such as 140010 from matching.
  EXPECT_EQ(layouts[0].rfind("diagnostics/DialogLayout/14001 ", 0), 0u) << layouts[0];
  EXPECT_EQ(lists[4].size(), 12u);  // eleven of this library and the fixture's
  // The rows follow the order of registration, not the alphabet: YSFuntionReferenceMenu stands
  // before DBMenu. A change in the order in which the module registers its commands shows up here.
  EXPECT_EQ(lists[4].front(), "YSFuntionReferenceMenu");
  EXPECT_EQ(lists[4][1], "DBMenu");
  EXPECT_EQ(lists[4][2], "DebugListViewEx");
  EXPECT_EQ(lists[4][3], "ResourcesCatalogBuilder");
  EXPECT_EQ(lists[4][6], "SDKFuntionReferenceMenu");
  EXPECT_EQ(lists[4][7], "ShowModulesMenu");
  EXPECT_EQ(lists[15].size(), 3u);  // the two Dialog Builder objects and the fixture's
  EXPECT_EQ(lists[16].size(), 18u);  // the Dialog Builder's sixteen and the fixture's two
  EXPECT_EQ(lists[17].size(), 3u);   // the Dialog Builder's two libraries and the fixture's
}

TEST_F(ShowModulesTest, ExportsTheSelectedPaneAndAsksOnTheToolsPane) {
  Choose(folder / "libraries.txt");
  // The first step brings up pane 3, the script function libraries, and the click on 12605 exports
  // that pane into the file chosen above.
  RunCommand("select 18 3; click 12605; ok");
  const std::string libraries = Read(folder / "libraries.txt");
  // The header line ends in a tab before its CR and LF, since a tab follows each column title, the
  // last one included.
  EXPECT_EQ(libraries.rfind("type\tuuid\tuniversal name\tpath\tfunction count\tfunctions list\t\r\n", 0), 0u);
  EXPECT_NE(libraries.find("5A1D0002-7E57-4F1C-9A01-0000000000A5"), std::string::npos);
  // On the tools pane the user cancels the question: nothing is written.
  ydhost::UIModel::Of(host).QueueAnswer(0);  // the host's cancel
  RunCommand("select 18 2; click 12605; ok");
  // The one recorded run belongs to the first export. A second would mean that the chooser was
  // opened although the question had been cancelled.
  EXPECT_EQ(ydhost::ChooserRuns(host).size(), 1u);
}

// The properties of one extension, opened by a double-click on its row:
// the rows the dialog shows, as name and value.
class PropertiesTest : public ShowModulesTest {
 protected:
  // Opens the properties of the zero-based row in the given list and returns what that dialog
  // shows. Two scripts wait at the same time, one for the command's dialog and one for the
  // properties dialog that opens on top of it. Their match texts tell them apart: the properties
  // script is queued first although its dialog opens second.
  std::vector<std::pair<std::string, std::string>> Properties(int pane, int list, int row, const char* runName) {
    std::vector<std::pair<std::string, std::string>> rows;
    ydhost::UIDialogScript script;
    script.match = runName;
    ydhost::UIStep look;
    look.verb = "call";
    // The step writes into the local rows by reference. This holds because RunCommand plays both
    // dialogs to their end before Properties returns.
    look.call = [this, &rows](ydhost::UIDialog& d) {
      layouts.push_back(d.source);
      // The properties dialog numbers its own list 4 as well, like the menu list of the command's
      // dialog. The dialog id passed along decides which of the two is read.
      const ydhost::UIListBrowser* shown = ydhost::UIModel::Of(host).List(d.id, 4);
      for (const auto& r : shown->rows)
        rows.emplace_back(ydhost::ToUtf8(r.cells[0].text), r.cells.size() > 1 ? ydhost::ToUtf8(r.cells[1].text) : "");
    };
    script.steps.push_back(look);
    std::string error;
    // A fatal assertion cannot be used here, since it needs a function that returns void. The
    // check is therefore an EXPECT, and the run goes on after a failure.
    EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
    RunCommand("select 18 " + std::to_string(pane) + "; lbdouble " + std::to_string(list) + " " +
               std::to_string(row) + " 0; ok");
    return rows;
  }
  // Returns the value of the first row with this name. Names repeat where an extension has several
  // parameters or functions, so the answer then comes from the first block that has such a row. An
  // absent row gives a marker with its name, which makes the failure message readable.
  static std::string Value(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& name) {
    for (const auto& r : rows)
      if (r.first == name) return r.second;
    return "<missing " + name + ">";
  }
};

// Only an event with the negated control id (the host's double-click on a
// row) opens the properties; a click or a plain event of the list does not.
TEST_F(PropertiesTest, OnlyTheNegatedListIdOpensTheProperties) {
  struct Case {
    const char* steps;
    bool opens;
  };
  // The list's id is 4, so -4 is the event that opens the properties, and it needs a selected row
  // as well: the third case sends it without one and nothing opens. The last two cases reach the
  // same result by the bare event and by the host's own double-click.
  const Case cases[] = {{"lbselect 4 11; lbclick 4 11 0; ok", false},
                        {"lbselect 4 11; event 4; ok", false},
                        {"event -4; ok", false},  // no row selected
                        {"lbselect 4 11; event -4; ok", true},
                        {"lbdouble 4 11 0; ok", true}};
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // The properties dialog's script waits until a case opens it.
    if (ydhost::UIModel::Of(host).PendingScripts() == 0) {
      // One script serves several cases. It is queued for the first case and still waits after the
      // three that open nothing. The fourth case uses it up, so the fifth queues a new one.
      ydhost::UIDialogScript script;
      script.match = "ShowModuleMenuListBrowser";
      ydhost::UIStep look;
      look.verb = "call";
      look.call = [&opened](ydhost::UIDialog&) { ++opened; };
      script.steps.push_back(look);
      std::string error;
      EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
      ydhost::UIModel::Of(host).QueueScript(std::move(script));
    }
    // The counter runs on over all cases, so each case is judged by the difference it makes.
    const int before = opened;
    RunCommand(c.steps);
    EXPECT_EQ(opened - before, c.opens ? 1 : 0);
  }
  // The last case opens the dialog and takes the script with it. A script left over here would
  // mean that the dialog did not open.
  EXPECT_EQ(ydhost::UIModel::Of(host).PendingScripts(), 0u);
}

TEST_F(PropertiesTest, AMenuCommandShowsItsNineRowsAndItsChunk) {
  auto rows = Properties(0, 4, 11, "ShowModuleMenuListBrowser");
  using Row = std::pair<std::string, std::string>;
  // The whole list is compared, so the order of the rows counts too. Nine rows describe the
  // command itself, then a heading with an empty value starts the chunk, and each of its items
  // adds a title, a help id and a help text, empty ones included.
  const std::vector<Row> expected = {
      {"Title", "Add a locus"}, {"Category", "Fixture"}, {"HelpText", "Adds a locus to the drawing"},
      {"OverrideHelpID", "fixture_add_locus"}, {"Flags: Needs", "0"}, {"Flags: Needs Not", "0"},
      {"Version: Created", "15"}, {"Version: Modified", "0"}, {"Version: Retired", "0"},
      {"--- IMenuChunk2Provider --------------------", ""}, {"Type", "eMenuChunkType_Regular"},
      {"Item[0].title", "At 100"}, {"Item[0].helpID", "fixture_item_first"}, {"Item[0].help", "A locus at x 100"},
      {"Item[1].title", "-"}, {"Item[1].helpID", ""}, {"Item[1].help", ""},
      {"Item[2].title", "At 200"}, {"Item[2].helpID", ""}, {"Item[2].help", "A locus at x 200"}};
  EXPECT_EQ(rows, expected);
  // The properties dialog's layout is the module's dialog resource 14003.
  ASSERT_FALSE(layouts.empty());
  // The command's dialog records its layout first and the properties dialog second, so the last
  // entry is the one meant here.
  EXPECT_EQ(layouts.back().rfind("diagnostics/DialogLayout/14003 ", 0), 0u) << layouts.back();
}

TEST_F(PropertiesTest, AParametricObjectShowsItsParametersWithDefaultsAndChoices) {
  auto rows = Properties(1, 15, 2, "ShowModuleParamListBrowser");  // the fixture's, after this library's two
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(Value(rows, "ObjectType"), "kParametricSubType_Point");
  EXPECT_EQ(Value(rows, "OnMove"), "TRUE");
  EXPECT_EQ(Value(rows, "OnRotate"), "FALSE");
  EXPECT_EQ(Value(rows, "No Break;"), "FALSE");
  EXPECT_EQ(rows[7].first, "--- IParametricParamsProvider --------------------");
  // Parameter 0, Count: a long integer, 2 inches or 3 millimetres, no choices.
  const std::vector<std::pair<std::string, std::string>> count(rows.begin() + 8, rows.begin() + 14);
  // The block of one parameter without choices takes six rows, from row 8 to row 13. The next
  // parameter therefore begins at row 14, which the check after this one confirms.
  EXPECT_EQ(count, (std::vector<std::pair<std::string, std::string>>{{"Param[0] -----", ""},
                                                                      {"  UniversalName", "Count"},
                                                                      {"  Type", "kFieldLongInt"},
                                                                      {"  Name", "Number of bars"},
                                                                      {"  Def value (Imperial)", "2"},
                                                                      {"  Def value (Metric)", "3"}}));
  EXPECT_EQ(rows[14].first, "Param[1] -----");
  // The pop-up's two choices.
  EXPECT_EQ(Value(rows, "      choice[0].universal_name"), "Plain");
  // Count has no choices and so adds no choice rows. The first match for a choice name thus comes
  // from the pop-up, even though Value does not look at the parameter's number.
  EXPECT_EQ(Value(rows, "      choice[1].universal_name"), "Framed");
  EXPECT_EQ(Value(rows, "      choice[1].display_name"), "With a frame");
  size_t choices = 0;
  // The comparison adds 1 for each row that begins with the choice prefix. Two choices with a
  // universal name and a display name each make the four rows expected below.
  for (const auto& r : rows) choices += r.first.rfind("      choice[", 0) == 0;
  EXPECT_EQ(choices, 4u);
}

TEST_F(PropertiesTest, AToolShowsItsTypeFlagsAndDataBar) {
  auto rows = Properties(2, 16, 16, "ShowModuleToolListBrowser");  // the fixture's first, after this library's sixteen
  EXPECT_EQ(Value(rows, "Type"), "eExtensionToolType_Normal");
  EXPECT_EQ(Value(rows, "ParametricName"), "FixtureFrame");
  EXPECT_EQ(Value(rows, "PickAndUpdate"), "1");
  EXPECT_EQ(Value(rows, "NeedScreenPlane"), "0");
  EXPECT_EQ(Value(rows, "WaitMoveDistance"), "3");
  EXPECT_EQ(Value(rows, "BarDisplay"), "kToolBarDisplay_XY");
  EXPECT_EQ(Value(rows, "MinimumCompatibleVersion"), "2500");
  EXPECT_EQ(Value(rows, "IconSpec"), "ydextfixture/Images/FrameTool.png");
  // The total catches rows that were added or dropped among those not named above.
  EXPECT_EQ(rows.size(), 24u);
}

TEST_F(PropertiesTest, ALibraryShowsEveryFunctionWithItsParameterTypes) {
  auto rows = Properties(3, 17, 2, "ShowModuleYSFuncListBrowser");  // the fixture's, after this library's two
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"FunctionsCount", "3"}));
  EXPECT_EQ(rows[1].first, "funcIndex=0 -------------------------------------------");
  // Each function's block repeats these row names, so Value answers for function 0, whose block
  // comes first.
  EXPECT_EQ(Value(rows, "  FunctionName"), "Fixture_Add");
  EXPECT_EQ(Value(rows, "  FunctionVersion"), "2500");
  EXPECT_EQ(Value(rows, "  FunctionHasReturnValue"), "true");
  EXPECT_EQ(Value(rows, "      Param[0].name"), "inA");
  // An argument type is shown as its number in brackets followed by the name of its constant.
  EXPECT_EQ(Value(rows, "      Param[0].type"), "(5) kRealArgType");
  EXPECT_EQ(Value(rows, "      Param[3].type"), "(16) kBooleanArgType");
  // The last function has no parameters: its block ends after its flags.
  EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>{"  FunctionHasReturnValue", "false"}));
}

// The host answers a class's object whatever kind it is: a setter given a
// class of another kind keeps no reference, so the dialog shows no rows
// instead of calling the object through operations it does not have.
class PropertiesKindTest : public DiagnosticsTest {
 protected:
  // The module is attached instead of loaded through the plug-in's menus, because these tests
  // build the dialog object themselves. The scope makes the module the current one for the whole
  // test, as the host would do around a command.
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
  }
  void TearDown() override {
    // The scope refers to the host and the module, so it has to end before the base class takes
    // them down.
    scope.reset();
    DiagnosticsTest::TearDown();
  }
  // Runs the dialog on its own, after handing the class id to the setter under test, and returns
  // the names in the first column. The setter is passed as a member pointer so that one helper
  // serves all four kinds. An empty result means that the dialog opened without rows or was not
  // shown at all.
  std::vector<std::string> Shown(void (ShowModules::CExtensionPropertiesDlg::*set)(const YDIID&), const YDIID& id) {
    std::vector<std::string> names;
    ydhost::UIDialogScript script;
    script.match = "Properties";
    ydhost::UIStep look;
    look.verb = "call";
    look.call = [this, &names](ydhost::UIDialog& d) {
      for (const auto& r : ydhost::UIModel::Of(host).List(d.id, 4)->rows) names.push_back(ydhost::ToUtf8(r.cells[0].text));
    };
    script.steps.push_back(look);
    std::string error;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
    ShowModules::CExtensionPropertiesDlg dialog;
    (dialog.*set)(id);
    // The title given here is the text that the queued script matches. The setter has to come
    // before this call, since the dialog fills its list from the reference the setter kept.
    dialog.RunDialogLayout(TXString("Properties"));
    return names;
  }
  std::unique_ptr<ydhost::ModuleScope> scope;
};

TEST_F(PropertiesKindTest, AClassOfAnotherKindShowsNoRows) {
  using Dlg = ShowModules::CExtensionPropertiesDlg;
  auto* fixtureMenu = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"ShowModulesMenu");
  ASSERT_NE(fixtureMenu, nullptr);
  // This is the control case: with the setter of its own kind the class id gives rows. The empty
  // lists below therefore come from the wrong kind and not from an unknown id.
  const std::vector<std::string> asMenu = Shown(&Dlg::SetMenuExtension, fixtureMenu->classID);
  ASSERT_FALSE(asMenu.empty());
  EXPECT_EQ(asMenu.front(), "Title");
  for (auto set : {&Dlg::SetParametricExtension, &Dlg::SetToolExtension, &Dlg::SetYSFunctionsExtension})
    EXPECT_TRUE(Shown(set, fixtureMenu->classID).empty());
}

// Uses a host of its own over a private copy of the resources, because the tests add image files
// to the resource tree and must not touch the shared one. The exported files go to a folder beside
// that copy.
class ToolImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("diagnostics-icons-" + std::to_string(std::random_device()()));
    fs::create_directories(root / "res");
    fs::copy(YD_RESOURCE_DIR, root / "res", fs::copy_options::recursive);
    host = std::make_unique<ydhost::Host>((root / "res").string());
    // In strict mode the host's complaints are part of the result; Export checks at its end that
    // none were recorded.
    host->SetStrict(true);
    std::string error;
    ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/diagnostics.so", &error), nullptr) << error;
    ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/ydextfixture.so", &error), nullptr) << error;
    fs::create_directories(root / "out");
    fixtureImages = root / "res" / "ydextfixture" / "Images";
  }
  void TearDown() override {
    // The host goes first, since it works on the resource folder that the next line deletes.
    host.reset();
    fs::remove_all(root);
  }
  // Exports the images of all listed tools into the out folder. The chooser's answer, the dialog's
  // script and the answer to the question are queued before the menu runs, because all three are
  // used during that one call.
  void Export() {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen.push_back(root / "out");
    ydhost::QueueChooserAnswer(*host, answer);
    ydhost::Module* module = host->FindModule("diagnostics");
    ydhost::ModuleScope scope(*host, module);
    auto* entry = ydhost::Extensions::Of(*host).FindByName(IID_ExtensionKindMenu, u"ShowModulesMenu");
    ASSERT_NE(entry, nullptr);
    // The export runs from the command's dialog: tools pane, "Export Images".
    ydhost::UIDialogScript script;
    script.match = "MenuShowModules";
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("select 18 2; click 12605; ok", script.steps, &error)) << error;
    ydhost::UIModel::Of(*host).QueueScript(std::move(script));
    ydhost::UIModel::Of(*host).QueueAnswer(2);  // the third button, "Export Images"
    ydhost::Extensions::Of(*host).RunMenu(*entry);
    // The message after the check is built only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(host->Violations().empty()) << host->Violations().front();
  }
  // Reads a file in binary mode, so that line ends are not translated and the comparison is byte
  // by byte. A file that cannot be opened reads as an empty string.
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path root, fixtureImages;
  std::unique_ptr<ydhost::Host> host;
};

TEST_F(ToolImagesTest, ImagesAreTheResourcesBytesAndMissingOnesLeaveAReason) {
  // The frame tool's spec names ydextfixture/Images/FrameTool.png; the file
  // lies one "Images" deeper, where the inserted folder finds it. Its
  // double-resolution image lies beside it.
  fs::create_directories(fixtureImages / "Images");
  const fs::path icons = fs::path(YD_DIAGNOSTICS_TEST_DATA) / "images";
  fs::copy_file(icons / "Brick.png", fixtureImages / "Images" / "FrameTool.png");
  // The double-resolution image is made from a different source file than the plain one, so the
  // comparisons below can tell a mix-up of the two.
  fs::copy_file(icons / "other" / "Brick.png", fixtureImages / "Images" / "FrameTool@2x.png");
  // A stale, longer file of the same name is replaced whole.
  std::ofstream(root / "out" / "Fixture-Frame.png") << std::string(4096, 'x');
  Export();
  EXPECT_EQ(Bytes(root / "out" / "Fixture-Frame.png"), Bytes(icons / "Brick.png"));
  EXPECT_EQ(Bytes(root / "out" / "Fixture-Frame@2x.png"), Bytes(icons / "other" / "Brick.png"));
  // The script prints its one line after every image has passed. An image that fails raises an
  // exception first, the output stays empty, and the read below gets a null pointer.
  std::string command = "/usr/bin/python3 -c \"import sys\nfrom PIL import Image\nfor p in sys.argv[1:]: "
                        "Image.open(p).verify()\nprint('ok')\" '" + (root / "out" / "Fixture-Frame.png").string() +
                        "' '" + (root / "out" / "Fixture-Frame@2x.png").string() + "'";
  // The pointer closes the pipe with pclose on every way out of the test, including a failed
  // assertion.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe.get()), nullptr);
  EXPECT_STREQ(line, "ok\n");
  // The line tool names no icon.
  bool reason = false;
  // The reason file is found by its content and not by its name: one text file with exactly this
  // text is enough.
  for (const auto& e : fs::directory_iterator(root / "out"))
    if (e.path().extension() == ".txt") reason = reason || Bytes(e.path()) == "Missing icon spec";
  EXPECT_TRUE(reason);
}

// Nothing is copied into the Images folder here, so the frame tool names an icon that has no data.
// The export then writes a text file with the reason under the same base name and no image.
TEST_F(ToolImagesTest, ASpecWithoutDataLeavesResourceError) {
  Export();
  EXPECT_EQ(Bytes(root / "out" / "Fixture-Frame.txt"), "Resource Error");
  EXPECT_FALSE(fs::exists(root / "out" / "Fixture-Frame.png"));
}

class ToolImageNames : public DiagnosticsTest {};

TEST_F(ToolImageNames, BaseNamesAndTheImagesFolder) {
  AttachModule();
  ydhost::ModuleScope scope(host, module);
  struct Case {
    const char *category, *title, *universal, *base;
  };
  // A category and a title are joined by a hyphen. If either is empty after trimming, the name
  // becomes an underscore, the universal name and the title in brackets: a title of two blanks
  // gives _Name(). Slashes and backslashes are dropped, so A/B becomes AB and no name can point
  // into another folder.
  const Case cases[] = {{"Basic", "Line", "L", "Basic-Line"},
                        {"", "My Tool", "MyTool", "_MyTool(My Tool)"},
                        {" Basic ", "A/B", "X", "Basic-AB"},
                        {"Cat", "  ", "Name", "_Name()"},
                        {"C\\D", "T", "U", "CD-T"}};
  for (const Case& c : cases)
    EXPECT_EQ(ShowModules::ToolImageBaseName(TXString(c.category), TXString(c.title), TXString(c.universal))
                  .GetStdString(),
              c.base);
  // The folder goes in before the separator, which itself is kept: Tool\Icon.png becomes
  // Tool/Images\Icon.png. Without a separator it is added at the end.
  EXPECT_EQ(ShowModules::WithImagesFolder(TXString("Tool/Icon.png")).GetStdString(), "Tool/Images/Icon.png");
  EXPECT_EQ(ShowModules::WithImagesFolder(TXString("Tool\\Icon.png")).GetStdString(), "Tool/Images\\Icon.png");
  EXPECT_EQ(ShowModules::WithImagesFolder(TXString("Icon.png")).GetStdString(), "Icon.png/Images");
}

}  // namespace
}  // namespace diagnosticstest
