// Script plug-in files of the plug-ins folder: the host's reader, their rows
// in the module lists (read back by Python's csv reader) and their tool icons.
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "DiagnosticsTest.h"
#include "showmodules/ModuleLists.h"
#include "showmodules/ShowModules.h"
#include "ydhost/Choosers.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/ScriptPlugins.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;

TEST(ScriptPluginReader, AcceptsItsFormAndRefusesWhatFallsOutside) {
  const std::string head = "YSPLUGIN 1\n";
  struct Case {
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {head + "universal name=A\n", true},
      {"YSPLUGIN 2\nuniversal name=A\n", false},
      {"universal name=A\n", false},
      {head + "colour=red\n", false},                          // unknown key
      {head + "category=A\ncategory=B\n", false},              // repeated key
      {head + "pick and update=255\n", true},
      {head + "pick and update=256\n", false},
      {head + "needs flags=65535 0\n", true},
      {head + "needs flags=65536 0\n", false},
      {head + "needs flags=1\n", false},
      {head + "wait move distance=-32768\n", true},
      {head + "wait move distance=32768\n", false},
      {head + "constraint flags=-2147483648\n", true},
      {head + "constraint flags=2147483648\n", false},
      {head + "reset on move=yes\n", false},
      {head + "wall insert=true false true\n", false},
      {head + "message=" + std::string(255, 'm') + "\n", true},
      {head + "message=" + std::string(256, 'm') + "\n", false},
      {head + "icon=Tool.png\n", true},
      {head + "icon=../Tool.png\n", false},
      {head + "icon=sub/Tool.png\n", false},
      {head + "icon@2x=..\n", false},
      {head + "no equals sign\n", false},
      // The script text after the marker is not read.
      {head + "universal name=A\nBEGIN SCRIPT\ncolour=red\n", true},
  };
  for (const Case& c : cases) {
    ydhost::ScriptPlugin plugin;
    std::string error;
    EXPECT_EQ(ydhost::ParseScriptPlugin(c.text, plugin, &error), c.accepted) << c.text;
    EXPECT_EQ(error.empty(), c.accepted) << c.text;
  }
  ydhost::ScriptPlugin plugin;
  ASSERT_TRUE(ydhost::ParseScriptPlugin(head + "message=Click twice\nwall insert=true false false true\n"
                                               "constraint flags=65537\nneeds flags=65535 2\n",
                                        plugin));
  EXPECT_EQ(plugin.tool.message[0], 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plugin.tool.message + 1), 11), "Click twice");
  EXPECT_EQ(plugin.wallInsert, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_EQ(plugin.tool.constraintFlags, 65537);
  EXPECT_EQ(plugin.needs, 65535);
  EXPECT_EQ(plugin.needsNot, 2);
}

class ScriptPluginsTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    plugins = ydhost::StandardFolder(host, kPluginsFolder, false, u"");
    fs::create_directories(plugins);
    Put("Menu.ysm",
        "universal name=Script Menu\nlocalized name=Menu Title\ncategory=Tools\nhelp text=Runs it\n"
        "contextual help=Menu-Help 1\nneeds flags=65535 3\n");
    Put("Fence.yso",
        "universal name=Fence\nlocalized name=Garden Fence\ncategory=Site\nobject kind=20\nreset on move=true\n"
        "reset on rotate=false\nwall insert=false true true false\n");
    Put("Odd.yso", "universal name=Odd\nobject kind=50\n");
    Put("Walls.yst",
        "universal name=Walls\nlocalized name=Wall Tool\ncategory=Fixture\nmessage=Click twice\n"
        "pick and update=0\nneeds screen plane=1\nneeds 3D projection=0\nuse 2D cursor=1\nconstrain cursor=0\n"
        "need perspective=2\nshow screen hints=0\nwait move distance=-3\nconstraint flags=65537\n"
        "bar display=7\nmin compatible version=2500\nicon=Walls.png\nicon@2x=Walls@2x.png\n");
    // Unreadable plug-ins and other files add nothing.
    std::ofstream(plugins / "Broken.yst") << "YSPLUGIN 1\ncolour=red\n";
    std::ofstream(plugins / "Notes.txt") << "YSPLUGIN 1\nuniversal name=Notes\n";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(plugins, ec);
    DiagnosticsTest::TearDown();
  }
  void Put(const std::string& name, const std::string& keys) {
    std::ofstream(plugins / name) << "YSPLUGIN 1\n" << keys << "BEGIN SCRIPT\nPROCEDURE P; BEGIN END;\n";
  }
  // The rows of the file whose first cell is "Script", keyed by their third
  // cell, as Python's csv reader splits them (the empty text after the last
  // TAB included).
  std::map<std::string, std::vector<std::string>> ScriptRows(const fs::path& file) {
    std::string command =
        "/usr/bin/python3 -c \"import csv,sys\nfor r in csv.reader(open(sys.argv[1],newline=''),delimiter='\\t'):\n"
        "  if r[0]=='Script': print('\\x1f'.join(r))\" '" +
        file.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    std::map<std::string, std::vector<std::string>> rows;
    char line[4096];
    while (pipe && fgets(line, sizeof line, pipe.get())) {
      std::string l(line);
      if (!l.empty() && l.back() == '\n') l.pop_back();
      std::vector<std::string> cells;
      size_t start = 0;
      for (size_t at; (at = l.find('\x1f', start)) != std::string::npos; start = at + 1)
        cells.push_back(l.substr(start, at - start));
      cells.push_back(l.substr(start));
      if (cells.size() > 2) rows[cells[2]] = cells;
    }
    return rows;
  }
  // The tool-icon export into folder/out, as its folder chooser is answered.
  void ExportIcons() {
    ydhost::ModuleScope scope(host, module);
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen.push_back(folder / "out");
    ydhost::QueueChooserAnswer(host, answer);
    ShowModules::ExportToolImages();
  }
  static constexpr int32_t kPluginsFolder = 2;
  fs::path plugins;
};

TEST_F(ScriptPluginsTest, ListsHoldTheScriptRowsOfTheirKind) {
  ydhost::ModuleScope scope(host, module);
  for (const char* name : {"menus.txt", "objects.txt", "tools.txt"}) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen.push_back(folder / name);
    ydhost::QueueChooserAnswer(host, answer);
  }
  // The export button on the menu, object and tool panes; the tools pane asks
  // first, and the list is chosen.
  ydhost::UIModel::Of(host).QueueAnswer(1);
  ydhost::UIDialogScript script;
  script.match = "MenuShowModules";
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps(
      "select 18 0; click 12605; select 18 1; click 12605; select 18 2; click 12605; ok", script.steps, &error))
      << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  auto* menu = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"ShowModulesMenu");
  ASSERT_NE(menu, nullptr);
  ydhost::Extensions::Of(host).RunMenu(*menu);
  const std::string b = " ";  // an empty cell is written as one blank

  auto menus = ScriptRows(folder / "menus.txt");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus["Script Menu"], (std::vector<std::string>{"Script", b, "Script Menu", "Menu Title", "Tools",
                                                           "Runs it", "MenuHelp1", "65535", "3", b, b, b, b, ""}));

  auto objects = ScriptRows(folder / "objects.txt");
  ASSERT_EQ(objects.size(), 2u);
  // No path cell: one cell fewer than the header's twelve.
  EXPECT_EQ(objects["Fence"], (std::vector<std::string>{"Script", b, "Fence", "Garden Fence", "Rectangular", "true",
                                                        "false", "false", "true", "true", "false", ""}));
  // A script object has no custom kind.
  EXPECT_EQ(objects["Odd"][4], "<unknown 50>");

  auto tools = ScriptRows(folder / "tools.txt");
  ASSERT_EQ(tools.size(), 3u);  // the tool file and the two objects' tools
  EXPECT_EQ(tools["Walls"],
            (std::vector<std::string>{"Script", b, "Walls", "Normal", "Wall Tool", "Fixture", b, "Click twice", "Walls",
                                      b, "true", "true", "false", "false", "true", "true", "true", b, b,
                                      "<build in>", "-3", "65537", "7", "2500", b, b, b, b, ""}));
  EXPECT_EQ(tools["Walls"].size(), 29u);  // the header's 28 cells and the text after the last TAB
  // An object's tool takes its kind's name and its own name as parametric.
  ASSERT_EQ(tools["Fence"].size(), 29u);
  EXPECT_EQ(tools["Fence"][3], "Rectangular");
  EXPECT_EQ(tools["Fence"][9], "Fence");
  ExpectNoViolations();
}

TEST_F(ScriptPluginsTest, ToolIconsAreThePluginsImagesOrAReason) {
  const fs::path icons = fs::path(YD_DIAGNOSTICS_TEST_DATA) / "images";
  fs::copy_file(icons / "Brick.png", plugins / "Walls.png");
  fs::copy_file(icons / "other" / "Brick.png", plugins / "Walls@2x.png");
  fs::create_directories(folder / "out");
  // A stale, longer image of the same name is replaced whole.
  std::ofstream(folder / "out" / "Fixture-Wall Tool.png") << std::string(4096, 'x');
  ExportIcons();
  EXPECT_EQ(Read(folder / "out" / "Fixture-Wall Tool.png"), Read(icons / "Brick.png"));
  EXPECT_EQ(Read(folder / "out" / "Fixture-Wall Tool@2x.png"), Read(icons / "other" / "Brick.png"));
  // Objects without an icon leave the reason; without a category the name
  // is "_" with the universal name and the title.
  EXPECT_EQ(Read(folder / "out" / "Site-Garden Fence.txt"), "Resource Error");
  EXPECT_EQ(Read(folder / "out" / "_Odd(Odd).txt"), "Resource Error");
  // Menu commands, unreadable files and other files leave nothing.
  // (This library's own Dialog Builder tools, "_DB…" and the test-run tool
  // of the category "Dialog Builder", leave theirs too.)
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder / "out")) {
    const std::string n = e.path().filename().string();
    if (n.rfind("_DB", 0) != 0 && n.rfind("Dialog Builder-", 0) != 0) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  std::string all;
  for (const auto& n : names) all += n + "|";
  EXPECT_EQ(names.size(), 4u) << all;
  ASSERT_FALSE(ydhost::UIModel::Of(host).Alerts().empty());
  EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(host).Alerts().back().texts[0]), "Done");
  ExpectNoViolations();
}

TEST_F(ScriptPluginsTest, AnIconWhoseImagesAreMissingLeavesResourceError) {
  fs::create_directories(folder / "out");
  ExportIcons();
  EXPECT_EQ(Read(folder / "out" / "Fixture-Wall Tool.txt"), "Resource Error");
  EXPECT_FALSE(fs::exists(folder / "out" / "Fixture-Wall Tool.png"));
  ExpectNoViolations();
}

}  // namespace
}  // namespace diagnosticstest
