// The node library's maintenance tools over content documents in the
// library folder: the exporter writing each node's script into a source file
// and making the script a reference to it, the updater taking the scripts
// back from the sources, writing its log and the localized-strings file, and
// the content-update system test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostFiling.h"
#include "ISDK.h"
#include "ISystemTest.h"
#include "ThreadleTestHost.h"
#include "YCOMPtr.h"
#include "threadle/ContentUpdateTest.h"
#include "threadle/controller/ContentTools.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/ScriptEngines.h"

using namespace Threadle;
namespace fs = std::filesystem;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

constexpr const char* kAddScript =
    "\tclass Params:\n"
    "\t\tthis = Threadle.Node(\"Adder\", \"Add \\\"two\\\"\", \"The sum\\nof \\\"two\\\" numbers.\", linksObjects=False)\n"
    "\t\ta = Threadle.InPort(\"A\", \"first\\tnumber\", default=0.0)\n"
    "\t\tb = Threadle.InPort(\"B\", \"second number\", default=0.0)\n"
    "\t\tsum = Threadle.OutPort(\"Sum\")\n"
    "\tdef RunNode(self):\n"
    "\t\tself.Params.sum.value = self.Params.a.value + self.Params.b.value\n";

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

class ContentToolTest : public ThreadleHostTest {
 protected:
  void SetUp() override {
    ThreadleHostTest::SetUp();
    library = ydhost::StandardFolder(*host, 191, false, u"");
    fs::create_directories(library);
  }
  Yardlow::Filing::IFileIdentifier* File(const fs::path& path) { return ydhost::NewFileIdentifier(path); }

  // A content document: one symbol definition per script, each holding a
  // node with that script (inside a group when asked), saved at the path;
  // the test's own document is active again afterwards.
  void MakeContent(const fs::path& path, const std::vector<std::string>& scripts, bool grouped = false) {
    fs::create_directories(path.parent_path());
    ydhost::Document* before = &host->Doc();
    ASSERT_TRUE(gSDK->OpenDocumentPath(nullptr, false));
    int n = 0;
    for (const std::string& script : scripts) {
      KDObjectHandle node = PlaceNodeWithScript("content" + std::to_string(n), 100.0 * n, 0, script);
      ASSERT_TRUE(node);
      KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Node " + std::to_string(++n)));
      ASSERT_TRUE(definition);
      if (grouped) {
        KDObjectHandle group = gSDK->CreateGroup();
        ASSERT_TRUE(group);
        gSDK->AddObjectToContainer(node, group);
        node = group;
      }
      gSDK->AddObjectToContainer(node, definition);
    }
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
    file.Attach(File(path));
    ASSERT_TRUE(gSDK->SaveDocumentAs(file.Get()));
    gSDK->CloseDocument();
    ASSERT_EQ(&host->Doc(), before);
  }
  // The scripts of the nodes of a saved content document, in order.
  std::vector<std::string> ScriptsIn(const fs::path& path) {
    std::vector<std::string> out;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
    file.Attach(File(path));
    if (!gSDK->OpenDocumentPath(file.Get(), false)) return {"(not opened)"};
    for (KDObjectHandle h = gSDK->GetSymbolLibraryRoot(); h; h = gSDK->GetNextObject(h)) {
      if (gSDK->GetObjectType(h) != 16) continue;
      TXString script;
      if (GetNodeScript(gSDK->GetFirstMemberObject(h), script)) out.push_back(S(script));
    }
    gSDK->CloseDocument();
    return out;
  }
  fs::path LogPath() {
    return ydhost::StandardFolder(*host, 14, true, u"") / "Threadle" / "ThreadleContentUpdateLog.txt";
  }
  std::string Header(const std::string& below) {
    return "\t#COMMAND;READONLYREFFILE;[YDLibDef]/" + below + ";\r\n";
  }
  fs::path library;
};

TEST_F(ContentToolTest, TextsOfTheLocalizedFileAndOfFileNames) {
  EXPECT_EQ(S(Tools::EscapeDescription(TXString("a\r\nb\t\"c\" \\d"))), "a\\r\\nb\\t\\\"c\\\" \\d");
  EXPECT_EQ(S(Tools::NormalizeFolderPath(TXString("C:\\Lib\\"))), "C:\\\\Lib");
  EXPECT_EQ(S(Tools::NormalizeFolderPath(TXString("/lib/content/"))), "/lib/content/");
  EXPECT_EQ(S(Tools::NormalizeFolderPath(TXString("C:\\Lib\\\\"))), "C:\\\\Lib\\\\");
  const struct {
    const char* name;
    const char* safe;
  } names[] = {{"Add", "Add"},          {"../../evil", "_.._evil"}, {"..", "Node"},        {"", "Node"},
               {"a/b\\c:d", "a_b_c_d"}, {".hidden", "hidden"},        {"x\ny", "x_y"},       {"Sum 2", "Sum 2"}};
  for (const auto& row : names) EXPECT_EQ(S(Tools::FileSafeName(TXString(row.name))), row.safe) << row.name;
}

TEST_F(ContentToolTest, TheExporterWritesEachScriptIntoItsSourceAndReferencesIt) {
  MakeContent(library / "Basics.ydx", {kAddScript});
  MakeContent(library / "More" / "Deep.ydx", {kAddScript});
  const size_t before = host->DocumentCount();
  {
    Tools::CScriptExporter exporter;
    exporter.ExportFolder(TXString(library.string() + "/"));
    // A sub-folder is not walked: its document is exported on its own.
    exporter.ExportFolder(TXString((library / "More").string()));
  }
  EXPECT_EQ(host->DocumentCount(), before);
  const std::string direct = Header("Basics\\Adder.py") + kAddScript;
  EXPECT_EQ(ReadFile((library / "Basics" / "Adder.py").string()), direct);
  EXPECT_EQ(ScriptsIn(library / "Basics.ydx"), std::vector<std::string>{direct});
  const std::string nested = Header("More\\Deep\\Adder.py") + kAddScript;
  EXPECT_EQ(ReadFile((library / "More" / "Deep" / "Adder.py").string()), nested);
  EXPECT_EQ(ScriptsIn(library / "More" / "Deep.ydx"), std::vector<std::string>{nested});

  // A second export replaces the header instead of adding one.
  Tools::CScriptExporter().ExportFolder(TXString(library.string()));
  EXPECT_EQ(ScriptsIn(library / "Basics.ydx"), std::vector<std::string>{direct});
}

// The node type names the source file: a name that would climb out of the
// document's folder stays in it.
TEST_F(ContentToolTest, TheExporterKeepsSourcesInsideTheDocumentsFolder) {
  std::string script = kAddScript;
  script.replace(script.find("\"Adder\""), 7, "\"../../Escaped\"");
  MakeContent(library / "Basics.ydx", {script});
  Data::CPyExecuteScript run;
  run.Execute(TXString("ys.Thrdl_ExportNodeScriptInFile(" + std::string("'") + library.string() + "')\n"));
  ASSERT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  EXPECT_TRUE(fs::exists(library / "Basics" / "_.._Escaped.py"));
  EXPECT_FALSE(fs::exists(library.parent_path() / "Escaped.py"));
  EXPECT_FALSE(fs::exists(library / "Escaped.py"));
}

// The log's folder is made when a fresh user folder lacks it, and a line
// keeps every character of a path, accented ones included; a fresh line
// starts the file anew.
TEST_F(ContentToolTest, TheLogKeepsEveryLineInAFreshUserFolder) {
  fs::remove_all(LogPath().parent_path());
  Tools::CContentFilesUpdater updater;
  updater.Log(TXString("old"), true);
  updater.Log(TXString("Title"), true);
  updater.Log(TXString("/lib/Z\xc3\xbcrich/Adder.py"), false);
  EXPECT_EQ(ReadFile(LogPath().string()), "Title\n/lib/Z\xc3\xbcrich/Adder.py\n");
}

TEST_F(ContentToolTest, TheUpdaterTakesScriptsFromTheirSourcesAndWritesLogAndStrings) {
  MakeContent(library / "Basics.ydx", {kAddScript});
  Tools::CScriptExporter().ExportFolder(TXString(library.string()));
  // The source changed since; a second document names a source by a path
  // outside the library whose file name is that of a source.
  const std::string changed = Header("Basics\\Adder.py") + std::string(kAddScript) + "\t# changed\n";
  WriteText(library / "Basics" / "Adder.py", changed);
  MakeContent(library / "Second.ydx", {"\t#COMMAND;READONLYREFFILE;/nowhere/Adder.py;\r\n" + std::string(kAddScript)});
  // The test's own document stays active through the run.
  KDObjectHandle mine = PlaceNode("mine", 0, 0, "Number.py");
  ydhost::Document* active = &host->Doc();
  const fs::path strings = library.parent_path() / "Localized.ydstrings";
  Session("choose-file " + strings.string());
  Tools::CContentFilesUpdater updater;
  updater.UpdateContent(TXString(library.string()));
  EXPECT_EQ(&host->Doc(), active);
  EXPECT_TRUE(host->Doc().IsValid(mine));
  EXPECT_EQ(gSDK->GetObjectType(mine), 86);

  EXPECT_EQ(ScriptsIn(library / "Basics.ydx"), std::vector<std::string>{changed});
  EXPECT_EQ(ScriptsIn(library / "Second.ydx"), std::vector<std::string>{changed});
  // The log holds the second document's lines: its title and the path its
  // node named.
  const std::string log = ReadFile(LogPath().string());
  EXPECT_EQ(log.rfind("Threadle content update - ", 0), 0u) << log;
  EXPECT_NE(log.find("\n/nowhere/Adder.py\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Basics"), std::string::npos) << log;

  // Two nodes, each five lines: name, description, two inputs, one output.
  const std::string lines =
      "\"Adder.Name\" = \"Add \\\"two\\\"\";\n"
      "\"Adder.Description\" = \"The sum\\nof \\\"two\\\" numbers.\";\n"
      "\"Adder.PortIn.a.Description\" = \"first\\tnumber\";\n"
      "\"Adder.PortIn.b.Description\" = \"second number\";\n"
      "\"Adder.PortOut.sum.Description\" = \"\";\n";
  EXPECT_EQ(S(updater.GetLocalizedText()), lines + lines);
  std::string written = ReadFile(strings.string());
  if (written.rfind("\xEF\xBB\xBF", 0) == 0) written.erase(0, 3);
  EXPECT_EQ(written, lines + lines);
  std::vector<ydhost::StringEntry> entries;
  EXPECT_TRUE(ydhost::ParseStringFile(ReadFile(strings.string()), entries));
  ASSERT_EQ(entries.size(), 10u);
  // A quotation mark in a localized name is escaped like one in a
  // description: unescaped it would end the entry and the loader would read
  // nothing past it.
  EXPECT_EQ(ydhost::ToUtf8(entries[0].key), "Adder.Name");
  EXPECT_EQ(ydhost::ToUtf8(entries[0].text), "Add \"two\"");
  EXPECT_EQ(ydhost::ToUtf8(entries[1].text), "The sum\nof \"two\" numbers.");
  EXPECT_EQ(ydhost::ToUtf8(entries[2].text), "first\tnumber");
}

// Every object of the symbol-definition container is updated, a node inside
// a definition's group too; each definition is then refreshed by its
// internal index, and the log's date is the host's with format 2 and its
// flag set.
TEST_F(ContentToolTest, TheUpdaterReachesGroupedNodesAndRefreshesDefinitionsByIndex) {
  WriteText(library / "Sources" / "Adder.py", std::string(kAddScript) + "\t# changed\n");
  MakeContent(library / "Grouped.ydx", {"\t#COMMAND;READONLYREFFILE;/nowhere/Adder.py;\r\n" + std::string(kAddScript)},
              true);
  std::vector<std::pair<int16_t, bool>> asked;
  host->SDK().On<YDFC::SDKOps::GetDateTimeString>([&asked](TXString& out, int16_t format, bool flag) -> TXString& {
    asked.emplace_back(format, flag);
    out = TXString("WHEN");
    return out;
  });
  std::vector<int16_t> refreshed;
  host->SDK().On<YDFC::SDKOps::RefreshResource_2>(
      [&refreshed](int32_t index) { refreshed.push_back(gSDK->GetObjectType(gSDK->GetObjectByIndex(index))); });
  Session("choose-file " + (library.parent_path() / "Grouped.ydstrings").string());
  // The update re-reads every node's definition unseen, whatever the debug
  // level: no node's program goes to the script editor.
  ydhost::OfferScriptEditor(*host, true);
  SetThreadleSetting("DebugLevel", TXString("2"));
  Tools::CContentFilesUpdater updater;
  updater.UpdateContent(TXString(library.string()));
  SetThreadleSetting("DebugLevel", TXString("0"));
  EXPECT_TRUE(ydhost::ScriptEditorRequests(*host).empty());
  EXPECT_EQ(asked, (std::vector<std::pair<int16_t, bool>>{{2, true}}));
  EXPECT_EQ(refreshed, std::vector<int16_t>{16});
  const std::string log = ReadFile(LogPath().string());
  EXPECT_NE(log.find("WHEN\n/nowhere/Adder.py\n"), std::string::npos) << log;
}

// A file that does not open as a document is neither saved over nor closed:
// the document active before stays as it was.
TEST_F(ContentToolTest, ADocumentThatDoesNotOpenIsLeftAsItIs) {
  WriteText(library / "Broken.ydx", "not a document");
  KDObjectHandle mine = PlaceNode("mine", 0, 0, "Number.py");
  ydhost::Document* active = &host->Doc();
  Session("choose-file " + (library.parent_path() / "Broken.ydstrings").string());
  Tools::CContentFilesUpdater updater;
  updater.UpdateContent(TXString(library.string()));
  EXPECT_EQ(ReadFile((library / "Broken.ydx").string()), "not a document");
  EXPECT_EQ(&host->Doc(), active);
  EXPECT_TRUE(host->Doc().IsValid(mine));
  // The exporter too: no source folder, nothing saved over the file.
  Tools::CScriptExporter().ExportFolder(TXString(library.string()));
  EXPECT_EQ(ReadFile((library / "Broken.ydx").string()), "not a document");
  EXPECT_FALSE(fs::exists(library / "Broken"));
  EXPECT_EQ(&host->Doc(), active);
  EXPECT_TRUE(host->Doc().IsValid(mine));
}

// A port or control registered without a name still gets the whole key the
// node-definition readers look up, ".Description" included.
TEST_F(ContentToolTest, ANamelessPortKeepsTheDescriptionOfItsKey) {
  MakeContent(library / "Lone.ydx", {"\tclass Params:\n"
                                     "\t\tthis = Threadle.Node(\"Lone\", \"Lone\", \"\", linksObjects=False)\n"
                                     "\tThreadle.InPort(\"\", \"nameless in\")._register()\n"
                                     "\tThreadle.OutPort(\"\", \"nameless out\")._register()\n"
                                     "\tdef RunNode(self):\n"
                                     "\t\tpass\n"});
  Session("choose-file " + (library.parent_path() / "Lone.ydstrings").string());
  Tools::CContentFilesUpdater updater;
  updater.UpdateContent(TXString(library.string()));
  EXPECT_EQ(S(updater.GetLocalizedText()),
            "\"Lone.Name\" = \"Lone\";\n"
            "\"Lone.Description\" = \"\";\n"
            "\"Lone.PortIn..Description\" = \"nameless in\";\n"
            "\"Lone.PortOut..Description\" = \"nameless out\";\n");
}

TEST_F(ContentToolTest, AReadOnlyDocumentStopsTheRunWithoutAStringsFile) {
  MakeContent(library / "A.ydx", {kAddScript});
  MakeContent(library / "B.ydx", {kAddScript});
  fs::permissions(library / "B.ydx", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto stamp = fs::last_write_time(library / "B.ydx");
  const size_t alerts = host->Log().Count("ISDK::ShowAlert");
  Tools::CContentFilesUpdater updater;
  updater.UpdateContent(TXString(library.string()));
  EXPECT_EQ(host->Log().Count("ISDK::ShowAlert"), alerts + 1);
  // A was updated before B stopped the run; no chooser was shown.
  EXPECT_FALSE(updater.GetLocalizedText().IsEmpty());
  EXPECT_EQ(fs::last_write_time(library / "B.ydx"), stamp);
  EXPECT_EQ(host->Log().Count("IFileChooserDialog::RunSaveDialog"), 0u);
  fs::permissions(library / "B.ydx", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ContentToolTest, TheSystemTestRunsTheUpdateOnTheDefaultContent) {
  MakeContent(library / "Basics.ydx", {kAddScript});
  for (int i = 0; i < 3; ++i) Session("choose-file cancel");
  CThreadleContentUpdate test;
  TXString name;
  int32_t type = -1;
  EXPECT_EQ(test.GetName(name, type), 0);
  EXPECT_EQ(S(name), "Threadle Content Update");
  EXPECT_EQ(type, 1);
  uint64_t count = 0;
  EXPECT_EQ(test.GetFunctionCount(count), 0);
  EXPECT_EQ(count, 1u);
  TXString caseName("untouched");
  EXPECT_EQ(test.GetFunctionName(1, caseName), 1);
  EXPECT_EQ(S(caseName), "untouched");
  EXPECT_EQ(test.GetFunctionName(0, caseName), 0);
  EXPECT_EQ(S(caseName), "Generate content from source .py files");
  EXPECT_EQ(test.RunFunction(1, nullptr), 1);
  EXPECT_FALSE(fs::exists(LogPath()));
  EXPECT_EQ(test.RunAll(nullptr), 0);
  EXPECT_EQ(test.Environment(), nullptr);
  // Once: one document, one fresh title line.
  const std::string log = ReadFile(LogPath().string());
  EXPECT_EQ(log.rfind("Threadle content update - ", 0), 0u) << log;
  EXPECT_EQ(log.find("Threadle content update", 1), std::string::npos) << log;
  EXPECT_EQ(test.RunFunction(0, nullptr), 0);
  // The host's runner finds it among the registered system tests.
  sessionOutput.clear();
  Session("system-test \"Threadle Content Update\"");
  EXPECT_NE(sessionOutput.find("system test Threadle Content Update: 0"), std::string::npos) << sessionOutput;
  // The node's definition was re-read and its version set.
  std::vector<std::string> scripts = ScriptsIn(library / "Basics.ydx");
  EXPECT_EQ(scripts, std::vector<std::string>{kAddScript});
}

// The tools run from a network: the run's node cache holds the running
// document's nodes by handle, and a content document's node may have the
// same handle. The tools must read the content node, and leave the run's
// cache as it was.
TEST_F(ContentToolTest, ToolsRunFromANetworkDoNotTakeItsNodesForTheDocumentsOwn) {
  MakeContent(library / "Basics.ydx", {kAddScript, kAddScript, kAddScript});
  KDObjectHandle theirs = nullptr;
  {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
    file.Attach(File(library / "Basics.ydx"));
    ASSERT_TRUE(gSDK->OpenDocumentPath(file.Get(), false));
    // The last definition's node, numbered well above the running
    // document's first objects.
    for (KDObjectHandle h = gSDK->GetSymbolLibraryRoot(); h; h = gSDK->GetNextObject(h))
      if (gSDK->GetObjectType(h) == 16) theirs = gSDK->GetFirstMemberObject(h);
    gSDK->CloseDocument();
  }
  // A first node of the running document (what a document's first node
  // brings with it made), loci up to the content node's number, then a node
  // there.
  ASSERT_LT(ydhost::Document::IdOf(PlaceNode("first", 0, 0, "Number.py")), ydhost::Document::IdOf(theirs));
  while (host->Doc().SlotCount() < ydhost::Document::IdOf(theirs)) host->Doc().NewObject(ydhost::kLocusNode);
  KDObjectHandle mine = PlaceNode("mine", 100, 0, "Number.py");
  ASSERT_EQ(theirs, mine) << "the fixture needs the two documents' nodes to share a handle";
  Data::CNodeDataAccessorContext run;
  Data::SNodeData fallback(nullptr);
  ASSERT_EQ(S(Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, mine).GetNodeType()), "Number");
  Session("choose-file cancel");
  Tools::CContentFilesUpdater updater;
  updater.UpdateContent(TXString(library.string()));
  EXPECT_EQ(S(updater.GetLocalizedText()).rfind("\"Adder.Name\"", 0), 0u) << S(updater.GetLocalizedText());
  EXPECT_EQ(S(updater.GetLocalizedText()).find("Number"), std::string::npos);
  Tools::CScriptExporter().ExportFolder(TXString(library.string()));
  EXPECT_TRUE(fs::exists(library / "Basics" / "Adder.py"));
  EXPECT_EQ(S(Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, mine).GetNodeType()), "Number");
  TXString script;
  ASSERT_TRUE(GetNodeScript(mine, script));
  EXPECT_EQ(script.Find(TXString("#COMMAND")), -1);
}
