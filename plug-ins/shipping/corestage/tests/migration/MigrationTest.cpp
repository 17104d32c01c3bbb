// The migration manager driven in this process over a small user-data tree
// in a temporary folder: the file routines, the report, the source folders
// from the registry, a full run through the controller, a cancel, the
// first-run question, the participants' service and the escapes that must
// not leave their folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "HostQuery.h"
#include "HostServices.h"
#include "IIdentifierService.h"
#include "IMigrationManagerSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Win32Com.h"
#include "Win32Registry.h"
#include "migrationmanager/MigrationController.h"
#include "migrationmanager/MigrationData.h"
#include "migrationmanager/MigrationManagerSupport.h"
#include "migrationmanager/MigrationManagerTests.h"
#include "migrationmanager/MigrationUtilities.h"
#include "migrationmanager/PluginRoot.h"
#include "migrationmanager/WorkspaceMenuMerger.h"
#include "migrationmanager/WorkspaceMergePhases.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydfc/tools/CProgressDlg.h"
#include "workspaces/IWorkspaceMenu.h"
#include "workspaces/IWorkspaceMenuBar.h"
#include "workspaces/IWorkspaceMenuChunk.h"
#include "workspaces/IWorkspaceMenuItem.h"
#include "workspaces/IWorkspaceTool.h"
#include "workspaces/IWorkspaceToolPalette.h"
#include "workspaces/IWorkspaceToolSet.h"
#include "ydhost/Files.h"
#include "ydhost/Faults.h"
#include "ydhost/Host.h"
#include "ydhost/Progress.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace fs = std::filesystem;
using namespace MigrationManager;
using namespace MigrationManager::Utility;

namespace {

// Menu commands this test module registers for the plug-in scan.
class ChunkSink : public YCOMImpl<Yardlow::Extension::IMenuChunk2Provider> {
 public:
  size_t GetItemCount() override { return 2; }
  const TXString& GetItemName(size_t index) override { return names[index % 2]; }
  const TXString& GetItemContextualHelp(size_t) override { return empty; }
  int32_t GetChunkValue() override { return 0; }
  const TXString& GetItemHelpText(size_t) override { return empty; }
  bool GetItemsChanged() override { return false; }
  void ClearItemsChanged() override {}
  TXString names[2] = {TXString("First"), TXString("Second")};
  TXString empty;
};
ChunkSink gChunkSink;

class ScanMenu : public YCOMImpl<Yardlow::Extension::IExtensionMenu> {
 public:
  ScanMenu(const char* name, const char* title, const char* category, int16_t created, int16_t retired, bool chunk)
      : name(name), title(title), category(category), created(created), retired(retired), chunk(chunk) {}
  const TXString& GetUniversalName() override { return name; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IEventSink* GetEventSink(const YDIID& iid) override {
    if (!chunk || iid != IID_IMenuChunkProvider) return nullptr;
    gChunkSink.AddRef();
    return &gChunkSink;
  }
  const TXString& GetTitle() override { return title; }
  const TXString& GetCategory() override { return category; }
  const TXString& GetHelpText() override { return empty; }
  const TXString& GetContextualHelp(int32_t) override { return empty; }
  void GetNeedsFlags(int16_t* needs, int16_t* needsNot) override { *needs = *needsNot = 0; }
  // kNow stands for the running host's major version.
  static constexpr int16_t kNow = -100;
  static int16_t Version(int16_t v) { return v == kNow ? int16_t(Utility::HostMajorVersion()) : v; }
  void GetVersionInfo(int16_t* c, int16_t* m, int16_t* r) override {
    *c = Version(created);
    *m = 0;
    *r = Version(retired);
  }
  TXString name, title, category, empty;
  int16_t created, retired;
  bool chunk;
};
// Versions relative to the running host's, filled before the module starts.
struct ScanMenuRow {
  YDIID id;
  ScanMenu menu;
};
bool gRegisterScanMenus = false;
std::vector<std::unique_ptr<ScanMenuRow>>& ScanMenus() {
  constexpr int16_t now = ScanMenu::kNow;
  static std::vector<std::unique_ptr<ScanMenuRow>> rows = [] {
    std::vector<std::unique_ptr<ScanMenuRow>> r;
    auto add = [&r](const char* id, const char* name, const char* title, const char* category, int16_t created,
                    int16_t retired, bool chunk) {
      r.push_back(std::unique_ptr<ScanMenuRow>(
          new ScanMenuRow{YDIID::FromString(id), ScanMenu(name, title, category, created, retired, chunk)}));
    };
    add("{6A1E0001-0000-4000-8000-000000000001}", "NewCmd", "New Command", "Walls", now, 0, false);
    add("{6A1E0001-0000-4000-8000-000000000002}", "-209", "Coded Command", "Walls", now, 0, false);
    add("{6A1E0001-0000-4000-8000-000000000003}", "OldCmd", "Old Command", "Walls", 3, now, true);
    add("{6A1E0001-0000-4000-8000-000000000004}", "ChunkCmd", "Chunk Command", "Walls", 3, 0, true);
    add("{6A1E0001-0000-4000-8000-000000000005}", "Probe", "Probe", "TESTING", now, 0, true);
    add("{6A1E0001-0000-4000-8000-000000000006}", "Plain", "Plain", "Walls", 3, 0, false);
    // A negative retired version does not retire a command.
    add("{6A1E0001-0000-4000-8000-000000000007}", "Negative", "Negative", "Walls", 3, -2, false);
    add("{6A1E0001-0000-4000-8000-000000000008}", "Shut", "Shut", "Testing", now, 0, false);
    return r;
  }();
  return rows;
}

// Tools this test module registers for the plug-in scan.
class ScanTool : public YCOMImpl<Yardlow::Extension::IExtensionTool> {
 public:
  ScanTool(const char* name, const char* title, const char* category, int32_t type, int16_t created, int16_t retired)
      : name(name), title(title), category(category), type(type), created(created), retired(retired) {}
  const TXString& GetUniversalName() override { return name; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IEventSink* GetEventSink(const YDIID&) override { return nullptr; }
  int32_t GetToolType() override { return type; }
  const TXString& GetTitle() override { return title; }
  const TXString& GetCategory() override { return category; }
  const TXString& GetHelpText() override { return empty; }
  const TXString& GetMessage() override { return empty; }
  const TXString& GetOverrideHelpID() override { return empty; }
  const TXString& GetParametricName() override { return empty; }
  bool GetPickAndUpdate() override { return false; }
  bool GetNeedsScreenPlane() override { return false; }
  bool GetNeeds3DProjection() override { return false; }
  bool GetUse2DCursor() override { return false; }
  bool GetConstrainCursor() override { return false; }
  bool GetNeedsPerspective() override { return false; }
  bool GetShowScreenHints() override { return false; }
  bool GetNeedsPlanarContext() override { return false; }
  void GetIconSpec(TXString& out) override { out.Clear(); }
  void GetDefaultCursorImageSpec(TXString& out) override { out.Clear(); }
  int16_t GetWaitMoveDistance() override { return 0; }
  int16_t GetConstraintFlags() override { return 0; }
  int32_t GetBarDisplay() override { return 0; }
  int16_t GetMinCompatibleVersion() override { return 0; }
  void GetVersionInfo(int16_t& c, int16_t& m, int16_t& r) override {
    c = ScanMenu::Version(created);
    m = 0;
    r = ScanMenu::Version(retired);
  }
  TXString name, title, category, empty;
  int32_t type;
  int16_t created, retired;
};
struct ScanToolRow {
  YDIID id;
  ScanTool tool;
};
std::vector<std::unique_ptr<ScanToolRow>>& ScanTools() {
  constexpr int16_t now = ScanMenu::kNow;
  static std::vector<std::unique_ptr<ScanToolRow>> rows = [] {
    std::vector<std::unique_ptr<ScanToolRow>> r;
    auto add = [&r](const char* id, const char* name, const char* title, const char* category, int32_t type,
                    int16_t created, int16_t retired) {
      r.push_back(std::unique_ptr<ScanToolRow>(
          new ScanToolRow{YDIID::FromString(id), ScanTool(name, title, category, type, created, retired)}));
    };
    add("{6A1E0002-0000-4000-8000-000000000001}", "NewTool", "New Tool", "Walls", 0, now, 0);
    add("{6A1E0002-0000-4000-8000-000000000002}", "ObjectTool", "Object Tool", "Walls", 3, now, 0);
    add("{6A1E0002-0000-4000-8000-000000000003}", "-311", "Coded Tool", "Walls", 0, now, 0);
    add("{6A1E0002-0000-4000-8000-000000000004}", "OldTool", "Old Tool", "Walls", 0, 3, now);
    add("{6A1E0002-0000-4000-8000-000000000005}", "Untitled", "", "Walls", 0, now, 0);
    add("{6A1E0002-0000-4000-8000-000000000006}", "Probe", "Probe", "testing", 0, now, 0);
    add("{6A1E0002-0000-4000-8000-000000000007}", "Steady", "Steady", "Walls", 0, 3, 0);
    // A tool is retired by any non-zero version at most the host's.
    add("{6A1E0002-0000-4000-8000-000000000008}", "Negative", "Negative Tool", "Walls", 0, 3, -2);
    return r;
  }();
  return rows;
}

int ModuleMain(int action, void* info, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  ModuleInit(block);
  if (action == kYDActionRegister && gRegisterScanMenus) {
    for (auto& row : ScanMenus()) RegisterExtension(row->id, IID_ExtensionKindMenu, info, false);
    for (auto& row : ScanTools()) RegisterExtension(row->id, IID_ExtensionKindTool, info, false);
  }
  if (action == kYDActionCreate) {
    for (auto& row : ScanMenus())
      if (row->id == iid) {
        inOut = &row->menu;
        return 0;
      }
    for (auto& row : ScanTools())
      if (row->id == iid) {
        inOut = &row->tool;
        return 0;
      }
    return kYDEntryFailed;
  }
  if (action == kYDActionDelete) inOut = nullptr;  // the rows live as long as the program
  return 0;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* const kCurrentUser = "HKEY_CURRENT_USER";

// A participant of another module, reached through the host by identifier.
const YDIID kParticipantID = YDIID::FromString("{3C1A6F70-2B4E-4C1D-9E55-6A7B8C9D0E1F}");
class Participant : public YCOMImpl<Yardlow::MigrationManager::IMigrationParticipant> {
 public:
  int32_t MigrateParticipantData(Yardlow::Filing::IFolderIdentifier* source,
                                 Yardlow::Filing::IFolderIdentifier* target) override {
    ++calls;
    TXString from, to;
    if (source) source->GetFullPath(from);
    if (target) target->GetFullPath(to);
    sourcePath = from.GetStdString();
    targetPath = to.GetStdString();
    return answer;
  }
  int calls = 0;
  int32_t answer = 0;
  std::string sourcePath, targetPath;
};

class MigrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(false);
    module = host.Attach("migrationtest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    // The workspace files are opened and saved through the workspaces library.
    std::string error;
    ASSERT_NE(host.Load(std::string(YD_PLUGIN_DIR) + "/workspaces.so", &error), nullptr) << error;
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    std::random_device random;
    root = fs::temp_directory_path() / ("migration-test-" + std::to_string(random()));
    fs::create_directories(root);
    ydhost::SetRoots(host, root / "application", root / "user");
    user = ydhost::Roots(host).user;
    source = root / "old" / "user";
    ydwin32::RegClear();
    ydwin32::RegCreateKey(kCurrentUser, "Software\\Orvalle\\Yardlow 26\\General");
    support.AddRef();
    participant.AddRef();
    host.AddService(IID_IMigrationManagerSupport, &support);
    host.AddService(kParticipantID, &participant);
  }
  void TearDown() override {
    scope.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
    ydwin32::RegClear();
  }
  void Write(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  // An earlier user folder with an entry of every kind, listed in the
  // registry for version 25 (2020).
  void MakeSource() {
    Write(source / "Settings" / "Yardlow Preferences.xml",
          "<Prefs><useAcceleratedNavigation>1</useAcceleratedNavigation><Units>mm</Units>"
          "<UseQuorvforNavGraphics>0</UseQuorvforNavGraphics></Prefs>");
    Write(source / "Settings" / "DWF" / "Export" / "Default.xml", "<ExportSettings/>");
    Write(source / "Settings" / "DWF" / "Export" / "Sheets.xml",
          "<ExportSettings><Text><PreserveSIADimsTextAppearance>0</PreserveSIADimsTextAppearance></Text>"
          "</ExportSettings>");
    Write(source / "Plants" / "Notes.txt", "\xEF\xBB\xBFtrees");
    Write(source / "Workspaces" / "Studio.ydw", "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes/><MiscellaniousKeys/></Workspace>");
    Write(source / "Libraries" / "Defaults" / "Templates" / "Plan.sta", "template");
    Write(source / "Libraries" / "Favorites" / "Site.ydx", "favourite");
    Write(source / "Libraries" / "Objects" / "Bench.ydx", "bench");
    Write(source / "Libraries" / "Objects" / "_Backup" / "Old.ydx", "passed over");
    Write(source / "Libraries" / "Objects" / "Notes.xml", "<not admitted/>");
    Write(source / "Libraries" / "Defaults" / "Reports" / "Rooms.xml", "<admitted/>");
    Write(source / "Settings" / "Bellmark" / "Stairs" / "Risers", "caf\x8E");
    ydwin32::RegSetValue(kCurrentUser, "Software\\Orvalle\\Yardlow 25\\General", "User Folder",
                         source.string() + "/");
  }
  // The KX core library names one folder below the settings folder (host
  // folder 1), Mac Roman texts with its subfolders.
  void NameDistributorFolder(const std::string& subfolder) {
    host.SDK().On<YDFC::SDKOps::CallPluginLibrary>([subfolder](const TXString& name, void* block, int32_t) {
      YDFC::ExtensionSupport::YDPluginLibraryArgTable table(block);
      if (name.Equal(TXString("KX_GetNumberOfBellmarkFoldersToConvert"))) {
        table.GetArgument(1).SetLong(1);
        return true;
      }
      table.GetArgument(2).SetLong(1);
      table.GetArgument(3).SetString(TXString(subfolder));
      table.GetArgument(4).SetLong(0);
      table.GetArgument(5).SetBool(true);
      return true;
    });
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  fs::path root, user, source;
  Yardlow::MigrationManager::CMigrationManagerSupport support;
  Participant participant;
};

// ---- the file routines ----

TEST(MigrationUtilities, PathsAndNames) {
  struct Case {
    const char* in;
    const char* name;
  } cases[] = {{"", ""},           {"C", "C"},         {"C\\", "C"},         {"C/", "C"},
               {"C:\\", "C:"},     {"C:/", "C:"},      {"C:\\Test", "Test"}, {"C:/Test", "Test"},
               {"C:\\Test\\", "Test"}, {"C:/Test/", "Test"}, {"a/b\\c.txt", "c.txt"}};
  for (const Case& c : cases) EXPECT_EQ(GetFullNameFromPath(TXString(c.in)).GetStdString(), c.name) << c.in;
  EXPECT_FALSE(FileOrFolderExistsAtPath(TXString("")));
  EXPECT_FALSE(FileOrFolderExistsAtPath(TXString("C")));
  // The stream path: both separators become the system's, a character
  // beyond 16 bits stays one character.
  const std::wstring sep(1, wchar_t(fs::path::preferred_separator));
  EXPECT_EQ(ToStdWidePath(TXString("a/b\\c.txt")), L"a" + sep + L"b" + sep + L"c.txt");
  EXPECT_EQ(ToStdWidePath(TXString(u"\U0001F333.txt")), std::wstring(L"\U0001F333.txt"));
}

TEST(MigrationUtilities, DecodesEscapedNames) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"__00_", ""}, {"_x41", "A"}, {"a_x20b", "a b"}, {"end_x4", "end_x4"}, {"_x41_x42", "AB"},
               {"plain", "plain"}, {"x_", "x_"}};
  for (const Case& c : cases) EXPECT_EQ(DecodeEscapedName(TXString(c.in), 3).GetStdString(), c.out) << c.in;
  // Mode 0: the byte is Mac Roman text.
  EXPECT_EQ(DecodeEscapedName(TXString("caf_x8e"), 0).GetStdString(), "caf\xC3\xA9");
}

TEST(MigrationUtilities, ReEncodesBytes) {
  struct Case {
    std::string in;
    int32_t from, to;
    bool mark;
    std::string out;
  } cases[] = {
      {"\xEF\xBB\xBF\xC3\xA9", 1, 3, false, "\xC3\xA9"},    // a mark wins over the stated source
      {"abc", 3, 3, true, "\xEF\xBB\xBF" "abc"},            // UTF-8 to UTF-8 gains the mark
      {"\xE9", 1, 3, false, "\xC3\xA9"},                    // ANSI
      {"\x8E", 0, 3, false, "\xC3\xA9"},                    // Mac Roman
      {"\xEF\xBB", 0, 3, false, "\xC3\x94\xC2\xAA"},        // two bytes: no mark
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertEncodingBytes(c.in, c.from, c.to, c.mark), c.out) << c.in;
}

TEST(MigrationUtilities, ContainedPaths) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
    const char* relative;
  } cases[] = {
      {"/u/old/Settings/a.xml", "/u/old/", true, "Settings/a.xml"},
      {"/U/OLD/Settings/a.xml", "/u/old/", true, "Settings/a.xml"},
      {"/u/older/a.xml", "/u/old", false, ""},           // a prefix that is no folder
      {"/u/old/../etc/passwd", "/u/old/", false, ""},    // climbs out
      {"/elsewhere/a.xml", "/u/old/", false, ""},
      {"\\u\\old\\b.txt", "/u/old/", true, "b.txt"},     // either separator
      {"/u/old", "/u/old", true, ""},
  };
  for (const Case& c : cases) {
    TXString relative;
    EXPECT_EQ(CutFolderPrefix(TXString(c.path), TXString(c.folder), relative), c.inside) << c.path;
    if (c.inside) EXPECT_EQ(relative.GetStdString(), c.relative) << c.path;
  }
  EXPECT_FALSE(IsContainedRelativePath(TXString("a/../../b")));
  EXPECT_FALSE(IsContainedRelativePath(TXString("C:\\x")));
  EXPECT_FALSE(IsContainedRelativePath(TXString("/abs")));
  EXPECT_TRUE(IsContainedRelativePath(TXString("a/..b/c")));
}

// Every upper-half byte of a preference file in the Mac and ANSI code pages,
// re-encoded by the migration, against iconv byte for byte.
TEST(MigrationUtilities, ReEncodingMatchesIconv) {
  fs::path dir = fs::temp_directory_path() / ("migration-iconv-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  struct Page {
    int32_t encoding;
    const char* iconvName;
    std::vector<int> allowedDifferences;  // where the system's table holds
  } pages[] = {{0, "MACINTOSH", {0xC6, 0xF0}}, {1, "CP1252", {}}};
  for (const Page& page : pages) {
    std::vector<int> bytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
      // Bytes CP1252 leaves undefined have no text to compare.
      if (page.encoding == 1 && (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)) continue;
      bytes.push_back(b);
    }
    std::vector<int> differing;
    for (int b : bytes) {
      const std::string one(1, char(b));
      fs::path in = dir / "in.txt";
      std::ofstream(in, std::ios::binary) << one;
      std::string command = "iconv -f " + std::string(page.iconvName) + " -t UTF-8 '" + in.string() + "'";
      FILE* pipe = popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      std::string expected;
      char buffer[16];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) expected.append(buffer, n);
      ASSERT_EQ(pclose(pipe), 0) << b;
      ASSERT_EQ(ConvertTextFileEncoding(TXString(in.string()), page.encoding, 3, false), 0);
      if (ReadFile(in) != expected) differing.push_back(b);
    }
    EXPECT_EQ(differing, page.allowedDifferences) << page.iconvName;
  }
  // Where glibc's Mac table differs, the system's is Apple's own: the
  // increment sign and the Apple logo of the private use area.
  EXPECT_EQ(ConvertEncodingBytes("\xC6\xF0", 0, 3, false), "\xE2\x88\x86\xEF\xA3\xBF");
  fs::remove_all(dir);
}

TEST_F(MigrationTest, FileRoutinesOnDisk) {
  // The element goes; a closing tag before the opening one changes nothing.
  fs::path xml = root / "p.xml";
  Write(xml, "<a><b>1</b><c>2</c></a>");
  RemoveXMLElement(TXString(xml.string()), TXString("b"));
  EXPECT_EQ(ReadFile(xml), "<a><c>2</c></a>");
  Write(xml, "</b><b>");
  RemoveXMLElement(TXString(xml.string()), TXString("b"));
  EXPECT_EQ(ReadFile(xml), "</b><b>");
  // A failed re-encoding keeps the file: a folder in place of the temporary
  // file makes the write fail.
  fs::path text = root / "t.txt";
  Write(text, "\xE9");
  fs::create_directories(root / "t.txt.mmtmp" / "x");
  EXPECT_EQ(ConvertTextFileEncoding(TXString(text.string()), 1, 3, true), 1);
  EXPECT_EQ(ReadFile(text), "\xE9");
  EXPECT_EQ(ConvertTextFileEncoding(TXString((root / "missing.txt").string()), 1, 3, true), 1);
  // Equal files, and the lines a text is found in.
  Write(root / "x1", std::string(5000, 'x'));
  Write(root / "x2", std::string(5000, 'x'));
  Write(root / "x3", std::string(4999, 'x') + "y");
  EXPECT_TRUE(FilesAreEqual(TXString((root / "x1").string()), TXString((root / "x2").string())));
  EXPECT_FALSE(FilesAreEqual(TXString((root / "x1").string()), TXString((root / "x3").string())));
  EXPECT_TRUE(IsStringInFile(TXString((root / "x3").string()), TXString("xy")));
  EXPECT_FALSE(IsStringInFile(TXString((root / "x3").string()), TXString("yx")));
  // Existence is a first-file search: the last component may be a pattern.
  fs::create_directories(root / "found" / "Sub");
  Write(root / "found" / "a.xml", "<a/>");
  const struct {
    const char* tail;
    bool found;
  } searches[] = {{"found\\a.xml", true}, {"found\\*.xml", true},  {"found\\?.XML", true},
                  {"found\\*.txt", false}, {"found\\S*\\", true}, {"found\\b.xml", false},
                  {"missing\\*", false}};
  for (const auto& c : searches)
    EXPECT_EQ(FileOrFolderExistsAtPath(TXString(root.string() + "\\" + c.tail)), c.found) << c.tail;
  // The listing by pattern.
  Write(root / "list" / "a.XML", "");
  Write(root / "list" / "noext", "");
  Write(root / "list" / ".DS_Store", "");
  Write(root / "list" / "sub" / "b.xml", "");
  EXPECT_EQ(ListMatchingFiles(TXString((root / "list").string()), TXString("*.xml"), false).GetSize(), 1u);
  EXPECT_EQ(ListMatchingFiles(TXString((root / "list").string()), TXString("*.xml"), true).GetSize(), 2u);
  EXPECT_EQ(ListMatchingFiles(TXString((root / "list").string()), TXString("*"), true).GetSize(), 3u);
  // A value by its XML path from the root: an indexed element, an attribute;
  // empty where nothing is or the file is missing.
  fs::path values = root / "values.xml";
  Write(values, "<Root><Grid unit=\"deg\"><Line>a</Line><Line>b</Line></Grid></Root>");
  const std::pair<const char*, const char*> read[] = {
      {"Root/Grid/Line[1]", "b"}, {"Root/Grid/$unit", "deg"}, {"Root/Grid/Line", "a"}, {"Root/Grid/Line[2]", ""},
      {"Other/Grid", ""}};
  for (const auto& [at, value] : read)
    EXPECT_EQ(ReadXMLValue(TXString(values.string()), TXString(at)).GetStdString(), value) << at;
  EXPECT_EQ(ReadXMLValue(TXString((root / "none.xml").string()), TXString("Root/Grid/Line")).GetStdString(), "");
}

TEST_F(MigrationTest, FreeVariantNames) {
  Write(root / "v" / "Plan.TXT", "new");
  Write(root / "v" / "Plan - Migrated.txt", "old");
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
  JD_YDQueryInterface(IID_IFileIdentifier, file.AsOut());
  ASSERT_TRUE(file);
  file->Set(TXString((root / "v" / "Plan.TXT").string()));
  file->AddRef();
  EXPECT_EQ(MakeFreeVariantName(file.Get(), false), 0);
  TXString name;
  file->GetFileName(name);
  EXPECT_EQ(name.GetStdString(), "Plan - Migrated - 1.txt");
  // "Original" moves the existing file aside and keeps the name.
  file->Set(TXString((root / "v" / "Plan.TXT").string()));
  file->AddRef();
  EXPECT_EQ(MakeFreeVariantName(file.Get(), true), 0);
  file->GetFileName(name);
  EXPECT_EQ(name.GetStdString(), "Plan.TXT");
  EXPECT_FALSE(fs::exists(root / "v" / "Plan.TXT"));
  EXPECT_EQ(ReadFile(root / "v" / "Plan - Original.txt"), "new");
  // An extension that cannot be read ends it with that code, the name kept.
  Write(root / "v" / "Plan.TXT", "newer");
  file->Set(TXString((root / "v" / "Plan.TXT").string()));
  file->AddRef();
  ydhost::FailFileExtensionReads(host, "Plan.TXT", 1);
  EXPECT_EQ(MakeFreeVariantName(file.Get(), false), Yardlow::Filing::kFilingIOError);
  file->GetFileName(name);
  EXPECT_EQ(name.GetStdString(), "Plan.TXT");
}

// ---- the report ----

TEST_F(MigrationTest, ReportLines) {
  CMigrationData data;
  data.ClearReports();
  data.AppendReportSection(TXString("Section"));
  data.ReportItemResult(0, TXString("a.sta"));
  data.ReportItemResult(-3, TXString("b.sta"));
  data.ReportItemResult(7, TXString("c.sta"));
  data.ReportCounts(0, 2);
  data.ReportCounts(1, 0);
  data.AppendReportLine(TXString("Detail only"));
  EXPECT_EQ(data.GetSummaryReport().GetStdString(),
            "Section\n\tMigrated: a.sta\n\tMigration failed: b.sta\n\tMigration failed: c.sta\n"
            "\tNumber of failures: 2\n\tNumber of migrated files: 1\n");
  std::stringstream detailed(data.GetDetailedReport().GetStdString());
  const char* lines[] = {"Section", "Migrated: a.sta", "Migration failed: b.sta", "Migration failed: c.sta",
                         "Number of failures: 2", "Number of migrated files: 1", "Detail only"};
  std::string line;
  for (const char* expected : lines) {
    ASSERT_TRUE(std::getline(detailed, line));
    // "[yyyy-mm-dd hh:mm:ss] " before every line.
    ASSERT_GE(line.size(), 22u);
    EXPECT_EQ(line[0], '[');
    for (size_t at : {5u, 8u}) EXPECT_EQ(line[at], '-') << line;
    EXPECT_EQ(line[11], ' ') << line;
    for (size_t at : {14u, 17u}) EXPECT_EQ(line[at], ':') << line;
    for (size_t at : {1u, 2u, 3u, 4u, 6u, 7u, 9u, 10u, 12u, 13u, 15u, 16u, 18u, 19u})
      EXPECT_TRUE(line[at] >= '0' && line[at] <= '9') << line;
    EXPECT_EQ(line.substr(20, 2), "] ");
    EXPECT_EQ(line.substr(22), expected);
  }
  EXPECT_FALSE(std::getline(detailed, line));
  data.ClearReports();
  EXPECT_TRUE(data.GetSummaryReport().IsEmpty() && data.GetDetailedReport().IsEmpty());
}

// ---- source folders ----

TEST_F(MigrationTest, SourceFoldersFromTheRegistry) {
  MakeSource();
  // A listed folder without user data adds nothing; a workgroup folder with
  // one template does.
  ydwin32::RegSetValue(kCurrentUser, "Software\\Orvalle\\Yardlow 24\\General", "User Folder",
                       (root / "empty").string() + "/");
  fs::create_directories(root / "empty");
  Write(root / "group" / "Libraries" / "Defaults" / "Templates" / "One.sta", "t");
  ydwin32::RegSetValue(kCurrentUser, "Software\\Orvalle\\Yardlow 24\\General", "Workgroup Folder 0",
                       (root / "group").string() + "/");
  // Version 16 is the last one read (26 - 10), 15 is not.
  Write(root / "v16" / "Workspaces" / "A.ydw", "<Workspace/>");
  Write(root / "v15" / "Workspaces" / "A.ydw", "<Workspace/>");
  ydwin32::RegSetValue(kCurrentUser, "Software\\Orvalle\\Yardlow 16\\General", "User Folder", (root / "v16").string() + "/");
  ydwin32::RegSetValue(kCurrentUser, "Software\\Orvalle\\Yardlow 15\\General", "User Folder", (root / "v15").string() + "/");
  CMigrationData data;
  EXPECT_EQ(data.hostMajorVersion, 26);
  EXPECT_EQ(data.versionYear, 2021);
  ASSERT_EQ(data.sourceFolders.size(), 3u);
  EXPECT_EQ(data.sourceFolders[0].name.GetStdString(), "Yardlow 2020");
  EXPECT_EQ(data.sourceFolders[0].versionYear, 2020);
  EXPECT_EQ(data.sourceFolders[1].name.GetStdString(), "Yardlow 2019 - Workgroup");
  EXPECT_EQ(data.sourceFolders[2].name.GetStdString(), "Yardlow 2011");
  EXPECT_EQ(data.sourceIndex, 0);
  EXPECT_EQ(data.destinationFolder.GetStdString(), user.string() + "/");
  // A folder already listed (other letter case) is chosen, not added.
  std::string upper = source.string() + "/";
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  data.sourceIndex = 2;
  data.AddSourceFolder(TXString(upper));
  EXPECT_EQ(data.sourceFolders.size(), 3u);
  EXPECT_EQ(data.sourceIndex, 0);
}

TEST_F(MigrationTest, ScanListsEveryKind) {
  MakeSource();
  CMigrationData data;
  ASSERT_EQ(data.sourceIndex, 0);
  support.RegisterParticipant(kParticipantID, TXString("Planting Plans"));
  data.ScanSourceFolder();
  EXPECT_EQ(data.sourceVersionYear, 2020);
  std::vector<std::string> preferences;
  for (const MigrationItem& item : data.preferences.items)
    preferences.push_back(std::to_string(item.kind) + ":" + item.name.GetStdString());
  EXPECT_EQ(preferences, (std::vector<std::string>{"0:Yardlow Preferences.xml", "4:Notes.txt", "5:Sheets.xml"}));
  ASSERT_EQ(data.workspaceItems.size(), 1u);
  EXPECT_EQ(data.workspaceItems[0].kind, kItemWorkspace);
  ASSERT_EQ(data.templateItems.size(), 1u);
  ASSERT_EQ(data.favoriteItems.size(), 1u);
  std::vector<std::string> libraries;
  for (const MigrationItem& item : data.libraryItems) libraries.push_back(item.name.GetStdString());
  std::sort(libraries.begin(), libraries.end());
  EXPECT_EQ(libraries, (std::vector<std::string>{"Bench.ydx", "Rooms.xml"}));
  ASSERT_EQ(data.pluginDataItems.size(), 1u);
  EXPECT_EQ(data.pluginDataItems[0].name.GetStdString(), "Planting Plans");
  // A rescan lists the participant once.
  data.ScanSourceFolder();
  EXPECT_EQ(data.pluginDataItems.size(), 1u);
}

TEST_F(MigrationTest, LibraryFilesAdmittedByTheirFolders) {
  MakeSource();
  // XML below the defaults folder only inside its admitted folders; only the
  // direct parent is compared with the passed-over name; no hidden files.
  Write(source / "Libraries" / "Defaults" / "Loose.xml", "<not admitted/>");
  Write(source / "Libraries" / "Defaults" / "DWG_DXF" / "Map.xml", "<admitted/>");
  Write(source / "Libraries" / "Objects" / "_Backup" / "Deeper" / "Kept.ydx", "kept");
  Write(source / "Libraries" / "Objects" / ".Hidden.ydx", "hidden");
  Write(source / "Libraries" / "Objects" / "Plan.txt", "other kind");
  CMigrationData data;
  ASSERT_EQ(data.sourceIndex, 0);
  data.ScanSourceFolder();
  std::vector<std::string> libraries;
  for (const MigrationItem& item : data.libraryItems) {
    EXPECT_EQ(item.kind, kItemLibrary);
    EXPECT_TRUE(item.selected);
    EXPECT_EQ(fs::path(item.path.GetStdString()).filename().string(), item.name.GetStdString());
    libraries.push_back(item.name.GetStdString());
  }
  std::sort(libraries.begin(), libraries.end());
  EXPECT_EQ(libraries, (std::vector<std::string>{"Bench.ydx", "Kept.ydx", "Map.xml", "Rooms.xml"}));
}

// ---- a full run ----

TEST_F(MigrationTest, FullRunMigratesEveryKind) {
  MakeSource();
  Write(user / "Libraries" / "Defaults" / "Templates" / "Plan.sta", "mine");
  Write(user / "Workspaces" / "Studio.ydw", "<Workspace>mine</Workspace>");
  // A favourite that is a shortcut to a document elsewhere.
  Write(root / "elsewhere" / "Park.ydx", "park");
  Write(source / "Libraries" / "Favorites" / "Park.lnk", (root / "elsewhere" / "Park.ydx").string() + "\n");
  support.RegisterParticipant(kParticipantID, TXString("Planting Plans"));
  // The KX core library names one folder below the settings folder.
  NameDistributorFolder("Bellmark");
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.RunMigration();
  const std::string summary = controller.data.GetSummaryReport().GetStdString();
  const std::string detailed = controller.data.GetDetailedReport().GetStdString();
  // Preferences: the two elements gone, the host took the file.
  EXPECT_EQ(ReadFile(user / "Settings" / "Yardlow Preferences.xml"), "<Prefs><Units>mm</Units></Prefs>");
  EXPECT_FALSE(fs::exists(user / "Settings" / "DWF" / "Export" / "Default.xml"));
  const std::string sheets = ReadFile(user / "Settings" / "DWF" / "Export" / "Sheets.xml");
  EXPECT_NE(sheets.find("<DimensionsGroup>"), std::string::npos) << sheets;
  EXPECT_EQ(sheets.find("<Text><PreserveSIADimsTextAppearance>"), std::string::npos) << sheets;
  // A 2020 plant text file arrives unchanged.
  EXPECT_EQ(ReadFile(user / "Plants" / "Notes.txt"), "\xEF\xBB\xBFtrees");
  // The distributor's folder: text re-encoded from Mac Roman with a mark.
  EXPECT_EQ(ReadFile(user / "Settings" / "Bellmark" / "Stairs" / "Risers"), "\xEF\xBB\xBF" "caf\xC3\xA9");
  // Templates: the existing file moved aside, the migrated one in place.
  EXPECT_EQ(ReadFile(user / "Libraries" / "Defaults" / "Templates" / "Plan.sta"), "template");
  EXPECT_EQ(ReadFile(user / "Libraries" / "Defaults" / "Templates" / "Plan - Original.sta"), "mine");
  // Favourites: the document and the shortcut's converted target without ".lnk".
  EXPECT_EQ(ReadFile(user / "Libraries" / "Favorites" / "Site.ydx"), "favourite");
  EXPECT_EQ(ReadFile(user / "Libraries" / "Favorites" / "Park"), "park");
  // Libraries: the admitted files only.
  EXPECT_TRUE(fs::exists(user / "Libraries" / "Objects" / "Bench.ydx"));
  EXPECT_TRUE(fs::exists(user / "Libraries" / "Defaults" / "Reports" / "Rooms.xml"));
  EXPECT_FALSE(fs::exists(user / "Libraries" / "Objects" / "Notes.xml"));
  EXPECT_FALSE(fs::exists(user / "Libraries" / "Objects" / "_Backup"));
  // Workspaces: the existing one stays, the migrated one takes a variant.
  EXPECT_EQ(ReadFile(user / "Workspaces" / "Studio.ydw"), "<Workspace>mine</Workspace>");
  const std::string migrated = ReadFile(user / "Workspaces" / "Studio - Migrated.ydw");
  EXPECT_NE(migrated.find("EnableMultipleviewpanes"), std::string::npos) << migrated;
  EXPECT_FALSE(fs::exists(user / "Workspaces" / "Studio.ydw.MM.Tmp"));
  // The participant ran with both folders.
  EXPECT_EQ(participant.calls, 1);
  EXPECT_EQ(participant.sourcePath, source.string() + "/");
  EXPECT_EQ(participant.targetPath, user.string() + "/");
  // The report.
  for (const char* line : {"Migration process started.\n", "Migration of preference files started.\n",
                           "\tMigrated: Settings/Yardlow Preferences.xml\n", "\tNumber of migrated files: 3\n",
                           "Migration of workspaces started.\n", "\tMigrated: Studio.ydw\n",
                           "\tMigrated: Plan.sta\n", "\tMigrated: Park.lnk\n",
                           "\tMigrated: Planting Plans\n", "Migration process has finished.\n"})
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
  for (const char* line : {"\tMigrate Preference - Yes\n", "\tMigrate Third-party Plugin Data - Yes\n\n",
                           "Migration of template files has finished.\n\n", "\t\tStudio.ydw\n"})
    EXPECT_NE(detailed.find(line), std::string::npos) << line;
  EXPECT_EQ(controller.totalSteps, 1 + 2 + 1 + 2 + 2 + 1);
  // Nothing was written outside the destination (and the source is as it was).
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) {
      const std::string p = entry.path().string();
      const bool inDestination = p.compare(0, user.string().size(), user.string()) == 0;
      const bool inSource = p.compare(0, source.string().size(), source.string()) == 0;
      const bool fixture = p.find("/elsewhere/") != std::string::npos;
      EXPECT_TRUE(inDestination || inSource || fixture) << p;
    }
}

TEST_F(MigrationTest, FirstFailureFailsTheRestOfTheStep) {
  MakeSource();
  Write(source / "Libraries" / "Defaults" / "Templates" / "Q.sta", "q");
  Write(source / "Libraries" / "Defaults" / "Templates" / "R.sta", "r");
  int conversions = 0;
  host.SDK().On<YDFC::SDKOps::ConvertDocumentFile>(
      [&conversions](Yardlow::Filing::IFileIdentifier*, Yardlow::Filing::IFileIdentifier*) {
        return ++conversions != 2;
      });
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  for (auto* list : {&controller.data.preferences.items, &controller.data.workspaceItems,
                     &controller.data.favoriteItems, &controller.data.libraryItems})
    for (MigrationItem& item : *list) item.selected = false;
  controller.RunMigration();
  const std::string summary = controller.data.GetSummaryReport().GetStdString();
  EXPECT_EQ(conversions, 2);  // the third template is not tried
  EXPECT_NE(summary.find("\tNumber of migrated files: 1\n\tNumber of failures: 2\n"), std::string::npos) << summary;
}

TEST_F(MigrationTest, UnreadableTargetExtensionEndsTheEntry) {
  MakeSource();
  CMigrationData data;
  data.ScanSourceFolder();
  // The first failing read is the free-name search's, the second the entry's.
  ydhost::FailFileExtensionReads(host, "Notes.txt", 2);
  EXPECT_EQ(data.MigrateEntry(TXString((source / "Plants" / "Notes.txt").string()), true),
            Yardlow::Filing::kFilingIOError);
  ydhost::FailFileExtensionReads(host, "Notes.txt", 0);
  EXPECT_FALSE(fs::exists(user / "Plants"));
}

// The library path table: the first pair whose "from" occurs in the target
// moves it, and a later pair that also occurs is not applied.
TEST_F(MigrationTest, TheFirstLibraryPairThatOccursMovesTheTarget) {
  MakeSource();
  CMigrationData data;
  data.ScanSourceFolder();
  data.libraryPathTable = {{TXString("\\Plants\\"), TXString("\\Flora\\")},
                           {TXString("\\Notes"), TXString("\\Other")}};
  EXPECT_EQ(data.MigrateEntry(TXString((source / "Plants" / "Notes.txt").string()), true), 0);
  EXPECT_TRUE(fs::exists(user / "Flora" / "Notes.txt"));
  EXPECT_FALSE(fs::exists(user / "Flora" / "Other.txt"));
  EXPECT_FALSE(fs::exists(user / "Plants"));
}

// When the shortcut's name without ".lnk" cannot be set, the entry keeps that
// failure, and the shortcut's target is still converted into the destination.
TEST_F(MigrationTest, AShortenedShortcutNameThatCannotBeSetStillConverts) {
  MakeSource();
  Write(root / "elsewhere" / "Park.ydx", "park");
  Write(source / "Libraries" / "Favorites" / "Park.lnk", (root / "elsewhere" / "Park.ydx").string() + "\n");
  int conversions = 0;
  host.SDK().On<YDFC::SDKOps::ConvertDocumentFile>(
      [&conversions](Yardlow::Filing::IFileIdentifier*, Yardlow::Filing::IFileIdentifier*) {
        ++conversions;
        return true;
      });
  CMigrationData data;
  data.ScanSourceFolder();
  ydhost::FailFileIdentifierSets(host, "Park", 1);
  EXPECT_EQ(data.MigrateEntry(TXString((source / "Libraries" / "Favorites" / "Park.lnk").string()), false),
            Yardlow::Filing::kFilingIOError);
  ydhost::FailFileIdentifierSets(host, "Park", 0);
  EXPECT_EQ(conversions, 1);
}

TEST_F(MigrationTest, CancelStopsAfterTheEntryInHand) {
  MakeSource();
  // The user cancels while the templates are converted.
  host.SDK().On<YDFC::SDKOps::ConvertDocumentFile>(
      [this](Yardlow::Filing::IFileIdentifier*, Yardlow::Filing::IFileIdentifier*) {
        ydhost::Progress(host).cancelled = true;
        return true;
      });
  support.RegisterParticipant(kParticipantID, TXString("Planting Plans"));
  bool variableBefore = false;
  gSDK->GetHostVariable(41, &variableBefore);
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.RunMigration();
  const std::string summary = controller.data.GetSummaryReport().GetStdString();
  EXPECT_TRUE(controller.cancelled);
  EXPECT_EQ(participant.calls, 0);
  EXPECT_FALSE(fs::exists(user / "Libraries" / "Favorites" / "Site.ydx"));
  EXPECT_EQ(summary.find("Migration of favorite files started."), std::string::npos);
  const std::string last = "Migration process has been canceled.\n";
  ASSERT_GE(summary.size(), last.size());
  EXPECT_EQ(summary.substr(summary.size() - last.size()), last);
  // The host's state is restored after a cancel too.
  bool variableAfter = !variableBefore;
  gSDK->GetHostVariable(41, &variableAfter);
  EXPECT_EQ(variableAfter, variableBefore);
}

// ---- the wizard ----

// The wizard's selection tree over two library files in one folder: item 1
// the root, 2 the libraries, 3 their folder, 4 and 5 the files. The user
// clears the first file's check mark; what follows on the tree decides the
// other file's flag.
TEST_F(MigrationTest, WizardTreeEventsSelectOnlyOnACheckChange) {
  Write(source / "Libraries" / "Objects" / "Bench.ydx", "bench");
  Write(source / "Libraries" / "Objects" / "Seat.ydx", "seat");
  ydwin32::RegSetValue(kCurrentUser, "Software\\Orvalle\\Yardlow 25\\General", "User Folder",
                       source.string() + "/");
  struct Case {
    const char* name;
    int32_t categoryState;  // what the host shows on the libraries item before the event
    const char* event;
    int selected;  // library files still selected afterwards
  };
  const Case cases[] = {
      {"a click on the mixed category", 2, "event 20 2", 1},
      {"a click that leaves its mark as it was", 1, "event 20 2 0", 1},
      {"the category checked", 1, "event 20 2 1", 2},
      {"the category cleared", 0, "event 20 2 1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMigrationController controller;
    ydhost::UIModel& ui = ydhost::UIModel::Of(host);
    auto setState = [this](int32_t item, int32_t state) {
      return ydhost::UIStep{"call", {}, [this, item, state](ydhost::UIDialog& d) {
                              ydhost::UITree& tree = ydhost::UIExtra::Of(host).Tree(d.id, 20);
                              ASSERT_EQ(tree.items.count(item), 1u);
                              tree.items[item].checkState = state;
                            }};
    };
    std::vector<ydhost::UIStep> steps, more;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 38; click 38", steps));
    steps.push_back(ydhost::UIStep{"call", {}, [this](ydhost::UIDialog& d) {
                                     ydhost::UITree& tree = ydhost::UIExtra::Of(host).Tree(d.id, 20);
                                     ASSERT_EQ(tree.items.size(), 5u);
                                     EXPECT_EQ(tree.items[3].parent, 2);
                                     EXPECT_EQ(tree.items[4].parent, 3);
                                     EXPECT_EQ(tree.items[5].parent, 3);
                                   }});
    steps.push_back(setState(4, 0));
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("event 20 4 1", more));
    steps.insert(steps.end(), more.begin(), more.end());
    steps.push_back(setState(2, c.categoryState));
    more.clear();
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(std::string(c.event) + "; cancel", more));
    steps.insert(steps.end(), more.begin(), more.end());
    ui.QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
    EXPECT_EQ(controller.RunWizard(), 2);
    ASSERT_EQ(controller.data.libraryItems.size(), 2u);
    int selected = 0;
    for (const MigrationItem& item : controller.data.libraryItems) selected += item.selected ? 1 : 0;
    EXPECT_EQ(selected, c.selected);
  }
}

// The migrated copy's merges could not be saved: the workspace failed and no
// copy goes to the destination. The copy could not be read again for its
// resource numbers: it goes as it was saved.
TEST_F(MigrationTest, AFailedSaveFailsTheWorkspaceAndAFailedRereadKeepsTheCopy) {
  MakeSource();
  Write(source / "Workspaces" / "Studio.ydw",
        "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes/><Menus/>"
        "<MenuItems><A><ResourceManagerID>5</ResourceManagerID></A></MenuItems></Workspace>");
  struct Case {
    const char* what;
    bool writes;
    int32_t skip;
    bool migrated;
    const char* id;
  } cases[] = {
      {"the save fails", true, 1, false, ""},   // the clean-up's write passes, the save's fails
      {"the reread fails", false, 2, true, "5"},  // the clean-up's and the open's reads pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(user / "Workspaces");
    CMigrationController controller;
    controller.data.ScanSourceFolder();
    ydhost::FailXmlFileOperations(host, c.writes, "Studio.ydw.MM.Tmp", c.skip, 1);
    EXPECT_EQ(controller.MigrateWorkspace(0) == 0, c.migrated);
    ydhost::FailXmlFileOperations(host, c.writes, "Studio.ydw.MM.Tmp", 0, 0);
    const fs::path out = user / "Workspaces" / "Studio.ydw";
    EXPECT_EQ(fs::exists(out), c.migrated);
    EXPECT_FALSE(fs::exists(user / "Workspaces" / "Studio.ydw.MM.Tmp"));
    if (c.migrated) {
      const std::string text = ReadFile(out);
      EXPECT_NE(text.find(std::string("<ResourceManagerID>") + c.id + "<"), std::string::npos) << text;
      EXPECT_NE(text.find("EnableMultipleviewpanes"), std::string::npos) << text;
    }
  }
}

// ---- workspace clean-ups ----

TEST_F(MigrationTest, WorkspaceDisplayNamesAndChunkResourceIds) {
  MakeSource();
  // Items with "ResourceManagerID" 5, 7, 0, a chunk, then 400 more: the
  // plain ones are numbered from 200, 601 is passed over for 801.
  std::string items = "<MenuItems>"
                      "<A><ResourceManagerID>5</ResourceManagerID></A>"
                      "<B><ResourceManagerID>7</ResourceManagerID></B>"
                      "<C><ResourceManagerID>0</ResourceManagerID></C>"
                      "<D><ChunkType>RegularMenuChunk</ChunkType><ResourceManagerID>9</ResourceManagerID></D>";
  for (int i = 0; i < 400; ++i) items += "<E" + std::to_string(i) + "><ResourceManagerID>1</ResourceManagerID></E" + std::to_string(i) + ">";
  items += "</MenuItems>";
  const std::string workspace = "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes/><Menus><M1><DisplayName>Caf_x8e_x20Tools</DisplayName>"
                                "<MenuItems><ChunkItem>A_x20</ChunkItem><ChunkItem>B_x41</ChunkItem></MenuItems></M1>"
                                "</Menus>" + items + "</Workspace>";
  Write(source / "Workspaces" / "Studio.ydw", workspace);
  struct Case {
    int32_t year;
    const char* displayName;
  } cases[] = {{2017, "<DisplayName>Caf\xC3\xA9 Tools</DisplayName>"},  // mode 0: Mac Roman
               {2018, "<DisplayName>Caf? Tools</DisplayName>"}};  // mode 3: the lone byte is no UTF-8
  for (const Case& c : cases) {
    fs::remove_all(user / "Workspaces");
    CMigrationController controller;
    controller.data.ScanSourceFolder();
    controller.data.sourceVersionYear = c.year;
    ASSERT_EQ(controller.MigrateWorkspace(0), 0);
    const std::string out = ReadFile(user / "Workspaces" / "Studio.ydw");
    EXPECT_NE(out.find(c.displayName), std::string::npos) << c.year << "\n" << out.substr(0, 300);
    EXPECT_NE(out.find("<ChunkItem>A </ChunkItem>"), std::string::npos) << c.year;
    EXPECT_NE(out.find("<ChunkItem>BA</ChunkItem>"), std::string::npos) << c.year;
    auto idOf = [&out](const std::string& element) {
      size_t at = out.find("<" + element + ">");
      size_t from = out.find("<ResourceManagerID>", at) + 19;
      return out.substr(from, out.find('<', from) - from);
    };
    EXPECT_EQ(idOf("A"), "200");
    EXPECT_EQ(idOf("B"), "201");
    EXPECT_EQ(idOf("C"), "0");
    EXPECT_EQ(idOf("D"), "9");
    EXPECT_EQ(idOf("E398"), "600");
    EXPECT_EQ(idOf("E399"), "801");
  }
}

// ---- workspace clean-ups ----

// Reads a migrated workspace back through the host's XML reader.
struct WorkspaceXml {
  explicit WorkspaceXml(const fs::path& file) {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> id =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    xml = QueryHostInterface<Yardlow::Filing::IXMLFile>(IID_IXMLFile);
    read = id && xml && id->Set(TXString(file.string())) == 0 && xml->ReadFile(id.Get()) == 0;
  }
  // The element at a path of element names below the root.
  YCOMPtr<Yardlow::Filing::IXMLFileNode> At(const std::string& path) {
    YCOMPtr<Yardlow::Filing::IXMLFileNode> node;
    if (!read || xml->GetRootNode(&node) != 0) return nullptr;
    std::stringstream steps(path);
    for (std::string step; node && std::getline(steps, step, '/');) {
      YCOMPtr<Yardlow::Filing::IXMLFileNode> child;
      if (node->GetChildNode(TXString(step), &child) != 0) return nullptr;
      node = child;
    }
    return node;
  }
  bool Has(const std::string& path) { return bool(At(path)); }
  // The element's text, or with a last step "$name" its attribute.
  std::string Value(const std::string& path) {
    TXString value;
    const size_t dollar = path.find("/$");
    YCOMPtr<Yardlow::Filing::IXMLFileNode> node = At(path.substr(0, dollar));
    if (!node) return "<missing>";
    if (dollar == std::string::npos)
      node->GetNodeValue(value);
    else
      node->GetNodeAttributeValue(TXString(path.substr(dollar + 2)), value);
    return value.GetStdString();
  }
  YCOMPtr<Yardlow::Filing::IXMLFile> xml;
  bool read = false;
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

PluginItem Retired(const char* key, const char* title) {
  PluginItem item;
  item.name = item.key = TXString(key);
  item.title = TXString(title);
  return item;
}

constexpr const char* kItem = "net.yardlow.workspaceitem.menuitem.";

// A retired command that was the only item of a submenu takes the submenu
// with it; a parent menu left empty by that goes too, up to the menu bar.
TEST_F(MigrationTest, LegacyMenuItemsAndTheMenusTheyEmpty) {
  struct Case {
    bool keepSibling;  // the top menu holds another item
    bool removeLegacy;
  } cases[] = {{true, true}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.keepSibling) + std::to_string(c.removeLegacy));
    const std::string item = kItem;
    const std::string workspace =
        "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes/><MenuBar><M_Top/></MenuBar><Menus>"
        "<M_Top><DisplayName>Top</DisplayName><MenuItems>" +
        (c.keepSibling ? "<" + item + "Keep/>" : std::string()) + "<" + item + "Sub/></MenuItems></M_Top>"
        "<M_Sub><DisplayName>Sub Menu</DisplayName><MenuItems><" + item + "OLDCMD/></MenuItems></M_Sub>"
        "</Menus><MenuItems><" + item + "Keep/><" + item + "OldCmd/>"
        "<" + item + "Sub><Submenu>m_sub</Submenu></" + item + "Sub></MenuItems></Workspace>";
    fs::remove_all(source);
    fs::remove_all(user / "Workspaces");
    MakeSource();
    Write(source / "Workspaces" / "Studio.ydw", workspace);
    CMigrationController controller;
    controller.data.ScanSourceFolder();
    controller.data.removeLegacyItems = c.removeLegacy;
    controller.plugins.retiredMenuCommands = {Retired("oldcmd", "Old Command"), Retired("Gone", "Gone")};
    ASSERT_EQ(controller.MigrateWorkspace(0), 0);
    WorkspaceXml out(user / "Workspaces" / "Studio.ydw");
    ASSERT_TRUE(out.read);
    const std::string report = controller.data.GetDetailedReport().GetStdString();
    const bool removed = c.removeLegacy;
    EXPECT_EQ(out.Has("MenuItems/" + item + "OldCmd"), !removed);
    EXPECT_EQ(out.Has("Menus/M_Sub"), !removed);
    EXPECT_EQ(out.Has("MenuItems/" + item + "Sub"), !removed);
    EXPECT_EQ(out.Has("Menus/M_Top/MenuItems/" + item + "Sub"), !removed);
    EXPECT_TRUE(out.Has("MenuItems/" + item + "Keep"));
    EXPECT_EQ(Count(report, "Legacy menu item 'Old Command': Removed."), removed ? 1u : 0u);
    EXPECT_EQ(Count(report, "Empty menu 'Sub Menu': Removed."), removed ? 1u : 0u);
    // The top menu goes only when the removal emptied it.
    const bool topGone = removed && !c.keepSibling;
    EXPECT_EQ(out.Has("Menus/M_Top"), !topGone);
    EXPECT_EQ(out.Has("MenuBar/M_Top"), !topGone);
    EXPECT_EQ(Count(report, "Empty menu 'Top': Removed."), topGone ? 1u : 0u);
    EXPECT_EQ(Count(report, "Gone"), 0u);
  }
}

TEST_F(MigrationTest, LegacyToolsLeaveTheirToolSets) {
  const std::string tool = "net.yardlow.workspaceitem.tool.";
  MakeSource();
  Write(source / "Workspaces" / "Studio.ydw",
        "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes/><ToolSets><Set1><Tools><" + tool + "OldTool/><" + tool + "Wall/></Tools></Set1>"
        "<" + tool + "OldTool><Tools><" + tool + "Wall/></Tools></" + tool + "OldTool></ToolSets>"
        "<Tools><" + tool + "OldTool><UniversalName>OldTool</UniversalName></" + tool + "OldTool>"
        "<" + tool + "Wall/></Tools></Workspace>");
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.plugins.retiredTools = {Retired("OldTool", "Old Tool")};
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  WorkspaceXml out(user / "Workspaces" / "Studio.ydw");
  ASSERT_TRUE(out.read);
  EXPECT_FALSE(out.Has("ToolSets/Set1/Tools/" + tool + "OldTool"));
  EXPECT_TRUE(out.Has("ToolSets/Set1/Tools/" + tool + "Wall"));
  EXPECT_FALSE(out.Has("ToolSets/" + tool + "OldTool"));
  EXPECT_FALSE(out.Has("Tools/" + tool + "OldTool"));
  EXPECT_TRUE(out.Has("Tools/" + tool + "Wall"));
  // One line for the tool list; the tool sets' entries go silently.
  EXPECT_EQ(Count(controller.data.GetDetailedReport().GetStdString(), "Legacy tool 'Old Tool': Removed."), 1u);
}

// Items whose identifiers changed get the new identifier and universal
// name and keep their attributes and contents; the Resource Browser gives
// way to the Resource Manager of the default workspaces.
TEST_F(MigrationTest, RenamedItemsAndTheResourceManagerPalette) {
  const std::string palette = "net.yardlow.workspaceitem.palette.";
  MakeSource();
  Write(source / "Workspaces" / "Studio.ydw",
        "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes><" + palette + "Resource_Browser><Visible>1</Visible></" + palette +
        "Resource_Browser></Palettes><MenuItems>"
        "<net.yardlow.workspaceitem.menuitem.OLD_NAME Shortcut=\"K\"><UniversalName>OldName</UniversalName>"
        "<DisplayName>Old</DisplayName></net.yardlow.workspaceitem.menuitem.OLD_NAME>"
        "<net.yardlow.workspaceitem.menuitem.Other><UniversalName>Other</UniversalName>"
        "</net.yardlow.workspaceitem.menuitem.Other></MenuItems></Workspace>");
  Write(root / "application" / "Workspaces" / "Default.ydw",
        "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes><" + palette + "Resource_Manager><Visible>1</Visible><Docked>0</Docked>"
        "</" + palette + "Resource_Manager></Palettes></Workspace>");
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.ReadDefaultWorkspaces();
  ASSERT_TRUE(controller.hasResourceManager);
  ASSERT_EQ(controller.resourceManagerEntries.size(), 2u);
  EXPECT_EQ(controller.resourceManagerEntries[1].first.GetStdString(), "Docked");
  controller.specialCaseIds = {{TXString("net.yardlow.workspaceitem.menuitem.Old_Name"),
                                TXString("net.yardlow.workspaceitem.menuitem.New_Name")}};
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  WorkspaceXml out(user / "Workspaces" / "Studio.ydw");
  ASSERT_TRUE(out.read);
  const std::string renamed = "MenuItems/net.yardlow.workspaceitem.menuitem.New_Name";
  EXPECT_FALSE(out.Has("MenuItems/net.yardlow.workspaceitem.menuitem.OLD_NAME"));
  EXPECT_EQ(out.Value(renamed + "/UniversalName"), "New_Name");
  EXPECT_EQ(out.Value(renamed + "/$Shortcut"), "K");
  EXPECT_EQ(out.Value(renamed + "/DisplayName"), "Old");
  EXPECT_EQ(out.Value("MenuItems/net.yardlow.workspaceitem.menuitem.Other/UniversalName"), "Other");
  // A name no element can have is refused and the element keeps its own.
  YCOMPtr<Yardlow::Filing::IXMLFileNode> other = out.At("MenuItems/net.yardlow.workspaceitem.menuitem.Other");
  ASSERT_TRUE(other);
  EXPECT_NE(other->SetNodeName(TXString("1 bad")), 0);
  TXString otherName;
  other->GetNodeName(otherName);
  EXPECT_EQ(otherName.GetStdString(), "net.yardlow.workspaceitem.menuitem.Other");
  EXPECT_FALSE(out.Has("Palettes/" + palette + "Resource_Browser"));
  EXPECT_EQ(out.Value("Palettes/" + palette + "Resource_Manager/Visible"), "1");
  EXPECT_EQ(out.Value("Palettes/" + palette + "Resource_Manager/Docked"), "0");
  // Nothing is written into the application's tree.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "application" / "Workspaces"), fs::directory_iterator()), 1);
}

TEST(MigrationPluginScan, CategoryFilter) {
  struct Case {
    const char* category;
    bool rejected;
  } cases[] = {{"", true},         {"*Hidden", true}, {" Lead", true},  {"testing", true},
               {"TESTING", true},  {"DON'T PUT IN WORKSPACE", true}, {"Don't Put in Workspace", true},
               {"Walls", false},   {"Testing Walls", false},         {"x*", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsRejectedCategory(TXString(c.category)), c.rejected) << "'" << c.category << "'";
}

// Script plug-in files: new in this version, retired by it, or neither;
// the header record comes from the host at its fixed offsets.
TEST_F(MigrationTest, PluginScanOfScriptFiles) {
  struct Header {
    int32_t type;
    const char* title;
    const char* category;
    int16_t created, retired;
  };
  const int16_t now = PluginRoot().hostVersion;
  ASSERT_GT(now, 1);
  const std::map<std::string, Header> headers = {
      {"Fresh.ysm", {0, "Fresh Command", "Walls", now, 0}},
      {"Gate.YSO", {2, "Gate Object", "Site", now, 0}},
      {"Stale.yst", {1, "Stale Tool", "Site", 3, now}},
      {"Older.ysm", {0, "Older Command", "Site", 3, int16_t(now - 1)}},
      {"Later.ysm", {0, "Later Command", "Site", 3, int16_t(now + 1)}},
      {"Probe.ysm", {0, "Probe", "testing", now, 0}},
      {"Hidden.yst", {1, "Hidden", "*Walls", now, 0}},
      {"Readme.txt", {0, "Readme", "Walls", now, 0}},
      {"Broken.ysm", {0, "Broken", "Walls", now, 0}},  // the host fails to read it
  };
  for (const auto& [name, header] : headers) Write(root / "application" / "Plug-ins" / name, "script");
  int asked = 0;
  host.SDK().On<YDFC::SDKOps::GetPluginFileInfo>([&](Yardlow::Filing::IFileIdentifier* file, void* record) {
    ++asked;
    TXString fileName;
    file->GetFileName(fileName);
    const Header& h = headers.at(fileName.GetStdString());
    auto* bytes = static_cast<uint8_t*>(record);
    std::memcpy(bytes, &h.type, 4);
    std::strncpy(reinterpret_cast<char*>(bytes + 68), h.title, 63);
    std::strncpy(reinterpret_cast<char*>(bytes + 132), h.category, 63);
    std::memcpy(bytes + 32224, &h.created, 2);
    std::memcpy(bytes + 32228, &h.retired, 2);
    // Every file gets a data handle, the unreadable one too.
    JDHandle data = JD_NewHandle(gHostCallBack, 16);
    std::memcpy(bytes + 200, &data, sizeof data);
    return fileName.GetStdString() != "Broken.ysm";
  });
  // Every handle given back passes through here.
  static YDFC::Routines::Info::DisposeHandle::Fn dispose = nullptr;
  static int disposed = 0;
  dispose = host.Routines().Get<YDFC::Routines::Info::DisposeHandle>();
  disposed = 0;
  host.Routines().Set<YDFC::Routines::Info::DisposeHandle>(+[](JDHandle h) {
    ++disposed;
    dispose(h);
  });
  PluginRoot scan;
  scan.Scan();
  host.Routines().Set<YDFC::Routines::Info::DisposeHandle>(dispose);
  EXPECT_EQ(disposed, 8);
  auto names = [](const std::vector<PluginItem>& list) {
    std::vector<std::string> out;
    for (const PluginItem& item : list) out.push_back(item.name.GetStdString() + ":" + item.title.GetStdString() + ":" +
                                                      std::to_string(item.typeCode));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(asked, 8);  // every script file, never the text file
  EXPECT_EQ(names(scan.newMenuCommands), (std::vector<std::string>{"Fresh:Fresh Command:1"}));
  EXPECT_EQ(names(scan.newTools), (std::vector<std::string>{"Gate:Gate Object:3"}));
  EXPECT_EQ(names(scan.retiredTools), (std::vector<std::string>{"Stale:Stale Tool:2"}));
  EXPECT_EQ(names(scan.retiredMenuCommands), (std::vector<std::string>{"Older:Older Command:1"}));
  EXPECT_TRUE(scan.menuChunkCommands.empty());
  ASSERT_EQ(scan.retiredTools.size(), 1u);
  EXPECT_EQ(scan.retiredTools[0].key.GetStdString(), "Stale");
  // A second scan appends.
  scan.Scan();
  EXPECT_EQ(scan.newMenuCommands.size(), 2u);
}

// ---- keyboard shortcuts ----

TEST_F(MigrationTest, ShortcutReportTexts) {
  struct Case {
    int32_t kind;
    const char *menu, *tool;
  } cases[] = {{0, "", ""},
               {1, "Ctrl", "No key modifier"},
               {2, "Ctrl + Alt", "Alt"},
               {3, "Ctrl + Shift", "Shift"},
               {4, "Ctrl + Alt + Shift", "Alt + Shift"},
               {5, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(MenuModifierText(c.kind).GetStdString(), c.menu) << c.kind;
    EXPECT_EQ(ToolModifierText(c.kind).GetStdString(), c.tool) << c.kind;
  }
  EXPECT_EQ(SpecialKeyName(0).GetStdString(), "Special Key 1");
  EXPECT_EQ(SpecialKeyName(16).GetStdString(), "Special Key 17");
  EXPECT_EQ(SpecialKeyName(17).GetStdString(), "");
  EXPECT_EQ(SpecialKeyName(-1).GetStdString(), "");
  EXPECT_EQ(ConstraintKeyName(7).GetStdString(), "Constraint Key 8");
  EXPECT_EQ(ConstraintKeyName(8).GetStdString(), "");
}

// The first record of an identifier stays, a taken combination is refused,
// no key is always admitted; a menu item's or a tool's record never
// collides with a special key's.
TEST_F(MigrationTest, ShortcutAdmissionRule) {
  ShortcutTable table;
  UsedShortcutSet used;
  auto key = [](int i) { return SpecialKeyIdentifier(i); };
  AddKeyShortcut(key(3), 'A', table, used);
  AddKeyShortcut(TXString("specialkey.3"), 'B', table, used);  // same identifier, any case
  EXPECT_EQ(table.at(key(3)).key, 'A');
  AddKeyShortcut(key(4), 'A', table, used);  // "A" is taken
  EXPECT_EQ(table.count(key(4)), 0u);
  AddKeyShortcut(key(5), 255, table, used);
  AddKeyShortcut(key(6), 255, table, used);
  EXPECT_EQ(table.count(key(5)) + table.count(key(6)), 2u);
  ShortcutRecord tool = table.at(key(3));
  tool.modifiers = 1;
  EXPECT_EQ(used.count(tool), 0u);
  ShortcutRecord menu = table.at(key(3));
  menu.isMenuCommand = true;
  menu.isSingleKey = false;
  EXPECT_EQ(used.count(menu), 0u);
  ShortcutRecord sameText = table.at(key(3));
  sameText.key = 'x';  // only the text counts
  EXPECT_EQ(used.count(sameText), 1u);
}

// Special keys of the default workspaces replace the migrated workspace's
// when customized shortcuts are not kept; the view panes key becomes "."
// where the workspace had none.
TEST_F(MigrationTest, SpecialKeysAndTheViewPanesKey) {
  auto misc = [](const std::string& body) {
    return "<Workspace><ModeBarKeys/><ConstraintsKeys/><Palettes/><MiscellaniousKeys>" + body + "</MiscellaniousKeys>";
  };
  Write(root / "application" / "Workspaces" / "Default.ydw",
        misc("<GroupMode1>0x41</GroupMode1><GroupMode2>0x42</GroupMode2><GroupMode3>0x41</GroupMode3>") +
            "</Workspace>");
  struct Case {
    bool keep;
    const char* panes;        // the workspace's view panes element, or none
    const char* group1;       // GroupMode1 afterwards
    const char* group3;       // GroupMode3: its default "A" is taken, so it is not in the table
    const char* panesAfter;
    size_t reportLines;  // special keys 1 and 17 (the view panes key the workspace lacked) change
  } cases[] = {{false, nullptr, "0x41", "0x43", "0x2e", 2},
               {true, nullptr, "0x5a", "0x43", "0x2e", 0},
               {true, "<EnableMultipleviewpanes>0x47</EnableMultipleviewpanes>", "0x5a", "0x43", "0x47", 0}};
  // The report shows the first character of the key's display text.
  const std::string keyA = KeyTextOf(0x41).Left(1).GetStdString();
  ASSERT_FALSE(keyA.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keep ? "keep " : "") + (c.panes ? c.panes : ""));
    fs::remove_all(source);
    fs::remove_all(user / "Workspaces");
    MakeSource();
    Write(source / "Workspaces" / "Studio.ydw",
          misc(std::string("<GroupMode1>0x5a</GroupMode1><GroupMode2>0x42</GroupMode2><GroupMode3>0x43</GroupMode3>") +
               (c.panes ? c.panes : "")) + "</Workspace>");
    CMigrationController controller;
    controller.data.ScanSourceFolder();
    controller.data.keepCustomShortcuts = c.keep;
    controller.ReadDefaultWorkspaces();
    ASSERT_EQ(controller.shortcutTable.count(SpecialKeyIdentifier(0)), 1u);
    EXPECT_EQ(controller.shortcutTable.count(SpecialKeyIdentifier(2)), 0u);
    // The default workspace's copy is gone.
    EXPECT_FALSE(fs::exists(user / "Workspaces" / "Default.ydw.MM.tmp"));
    ASSERT_EQ(controller.MigrateWorkspace(0), 0);
    WorkspaceXml out(user / "Workspaces" / "Studio.ydw");
    ASSERT_TRUE(out.read);
    EXPECT_EQ(out.Value("MiscellaniousKeys/GroupMode1"), c.group1);
    EXPECT_EQ(out.Value("MiscellaniousKeys/GroupMode2"), "0x42");
    EXPECT_EQ(out.Value("MiscellaniousKeys/GroupMode3"), c.group3);
    EXPECT_EQ(out.Value("MiscellaniousKeys/EnableMultipleviewpanes"), c.panesAfter);
    const std::string report = controller.data.GetDetailedReport().GetStdString();
    EXPECT_EQ(Count(report, "Special Key 'Special Key 1': New shortcut ( " + keyA + " )"), c.reportLines ? 1u : 0u)
        << report;
    EXPECT_EQ(Count(report, "New shortcut"), c.reportLines) << report;
    EXPECT_FALSE(fs::exists(user / "Workspaces" / "Studio.ydw.MM.Tmp"));
  }
}

// The registered menu commands: new ones, retired ones (without their chunk
// items), those with a regular chunk whatever their versions, and none of a
// rejected category.
class MigrationScanTest : public MigrationTest {
 protected:
  void SetUp() override {
    gRegisterScanMenus = true;
    MigrationTest::SetUp();
  }
  void TearDown() override {
    MigrationTest::TearDown();
    gRegisterScanMenus = false;
  }
};

TEST_F(MigrationScanTest, RegisteredMenuCommands) {
  PluginRoot scan;
  scan.ScanMenuCommands();
  auto describe = [](const std::vector<PluginItem>& list) {
    std::vector<std::string> out;
    for (const PluginItem& item : list) {
      std::string line = item.name.GetStdString() + "|" + item.key.GetStdString() + "|" +
                         std::to_string(item.typeCode) + "|" + std::to_string(item.chunkKind);
      for (const TXString& chunk : item.chunkItems) line += "|" + chunk.GetStdString();
      out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(describe(scan.newMenuCommands),
            (std::vector<std::string>{"Coded Command|-209|-209|0", "NewCmd|NewCmd|1|0"}));
  EXPECT_EQ(describe(scan.retiredMenuCommands), (std::vector<std::string>{"OldCmd|OldCmd|1|1"}));
  EXPECT_EQ(describe(scan.menuChunkCommands),
            (std::vector<std::string>{"ChunkCmd|ChunkCmd|1|1|First|Second", "OldCmd|OldCmd|1|1|First|Second"}));
  EXPECT_TRUE(scan.newTools.empty() && scan.retiredTools.empty());
}

// The host's exclusion list keeps a command out before its category is
// looked at: an excluded command is passed on to slot 9 whatever its
// category, one only rejected by its category is not.
TEST_F(MigrationScanTest, ExcludedMenuCommandsStillReachSlot9) {
  auto slot9 = [&] {
    const size_t before = host.Log().Count("Slot9");
    PluginRoot scan;
    scan.ScanMenuCommands();
    return std::make_pair(host.Log().Count("Slot9") - before, scan.newMenuCommands.size());
  };
  const auto [plain, plainNew] = slot9();
  host.PartState("workspace exclusions") = std::make_shared<std::vector<YDIID>>(
      std::vector<YDIID>{YDIID::FromString("{6A1E0001-0000-4000-8000-000000000008}"),
                         YDIID::FromString("{6A1E0001-0000-4000-8000-000000000001}")});
  const auto [excluded, excludedNew] = slot9();
  host.PartState("workspace exclusions").reset();
  EXPECT_EQ(excluded, plain + 1);        // "Shut" is now passed on
  EXPECT_EQ(excludedNew, plainNew - 1);  // "NewCmd" is no longer listed
}

// The registered tools: new and retired by version, object tools numbered
// 4, coded names by their number, untitled tools and rejected categories
// left out.
TEST_F(MigrationScanTest, RegisteredTools) {
  PluginRoot scan;
  scan.ScanTools();
  auto describe = [](const std::vector<PluginItem>& list) {
    std::vector<std::string> out;
    for (const PluginItem& item : list)
      out.push_back(item.name.GetStdString() + "|" + item.key.GetStdString() + "|" + std::to_string(item.typeCode) +
                    "|" + item.title.GetStdString());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(describe(scan.newTools), (std::vector<std::string>{"NewTool|NewTool|1|New Tool", "ObjectTool|ObjectTool|4|Object Tool",
                                                               "|-311|-311|Coded Tool"}));
  EXPECT_EQ(describe(scan.retiredTools),
            (std::vector<std::string>{"Negative|Negative|1|Negative Tool", "OldTool|OldTool|1|Old Tool"}));
  EXPECT_TRUE(scan.newMenuCommands.empty());
}

// A workspace written through the workspaces library: one tool palette
// with one tool set of tools, each with its shortcut or none.
void WriteToolWorkspace(const std::string& name, const std::vector<std::pair<std::string, int>>& tools) {
  using namespace Yardlow::Workspaces;
  YCOMPtr<IWorkspaceFile> file = QueryHostInterface<IWorkspaceFile>(IID_IWorkspaceFile);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->CreateNew(TXString(name)), 0u);
  MiscellaneousKeys misc{};
  ConstraintKeys constraints{};
  ASSERT_EQ(file->SetKeys(misc, constraints), 0u);
  YCOMPtr<IWorkspaceToolPalette> palette;
  YCOMPtr<IWorkspaceToolSet> set;
  ASSERT_EQ(file->CreateToolPalette(TXString("net.yardlow.workspaceitem.palette.Basic"), &palette), 0u);
  ASSERT_EQ(palette->SetDisplayName(TXString("Basic")), 0u);
  ASSERT_EQ(file->CreateToolSet(TXString("net.yardlow.workspaceitem.toolset.Draw"), &set), 0u);
  ASSERT_EQ(set->SetDisplayName(TXString("Draw")), 0u);
  ASSERT_EQ(palette->AddToolSet(set.Get()), 0u);
  for (const auto& [id, key] : tools) {
    YCOMPtr<IWorkspaceTool> tool;
    ASSERT_EQ(file->CreateTool(TXString("net.yardlow.workspaceitem.tool." + id), &tool), 0u);
    ASSERT_EQ(tool->SetUniversalName(TXString(id)), 0u);
    ASSERT_EQ(tool->SetResourceManagerID(0), 0u);
    if (key) ASSERT_EQ(tool->SetShortcut(char(key), 1), 0u);
    ASSERT_EQ(set->AddTool(tool.Get()), 0u);
  }
  ASSERT_EQ(file->Save(TXString()), 0u);
  ASSERT_EQ(file->Close(), 0u);
}

// Without customized shortcuts the tools get the default workspaces' keys:
// a tool they do not know loses its key, one that has the default keeps it
// without a line.
TEST_F(MigrationTest, ToolShortcutsBackToTheDefaults) {
  MakeSource();
  // Key codes of the workspace's keyboard (0x25 L, 0x01 S, 0x28 K, 0x0D W,
  // 0x0B B, 0x2E M), each with a display text.
  for (int code : {0x25, 0x01, 0x28, 0x0D, 0x0B, 0x2E}) ASSERT_FALSE(KeyTextOf(uint8_t(code)).IsEmpty()) << code;
  WriteToolWorkspace("Default.ydw", {{"Line", 0x25}, {"Arc", 0x01}, {"Wall", 0x25}, {"Box", 0}});
  fs::create_directories(root / "application" / "Workspaces");
  fs::rename(user / "Workspaces" / "Default.ydw", root / "application" / "Workspaces" / "Default.ydw");
  WriteToolWorkspace("Studio.ydw", {{"Line", 0x28}, {"Arc", 0x01}, {"Wall", 0x0D}, {"Box", 0x0B}, {"Mine", 0x2E}});
  fs::rename(user / "Workspaces" / "Studio.ydw", source / "Workspaces" / "Studio.ydw");
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.data.keepCustomShortcuts = false;
  controller.ReadDefaultWorkspaces();
  // The reading went through and the copy of the default workspace is gone.
  EXPECT_FALSE(fs::exists(user / "Workspaces" / "Default.ydw.MM.tmp"));
  // "L" went to the first tool that has it.
  const std::string tool = "net.yardlow.workspaceitem.tool.";
  ASSERT_EQ(controller.shortcutTable.count(TXString(tool + "Line")), 1u);
  EXPECT_EQ(controller.shortcutTable.count(TXString(tool + "Wall")), 0u);
  EXPECT_EQ(controller.shortcutTable.count(TXString(tool + "Box")), 0u);
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  YCOMPtr<Yardlow::Workspaces::IWorkspaceFile> file =
      QueryHostInterface<Yardlow::Workspaces::IWorkspaceFile>(IID_IWorkspaceFile);
  ASSERT_EQ(file->Open(TXString("Studio.ydw"), 0), 0u);
  auto keyOf = [&](const std::string& id) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceTool> t;
    char key = 0;
    int32_t modifiers = 0;
    if (file->GetTool(TXString(tool + id), &t) != 0) return std::string("<no tool>");
    if (t->GetShortcut(key, modifiers) != 0) return std::string("none");
    return std::to_string(int(uint8_t(key))) + "/" + std::to_string(modifiers);
  };
  EXPECT_EQ(keyOf("Line"), "37/1");
  EXPECT_EQ(keyOf("Arc"), "1/1");
  EXPECT_EQ(keyOf("Wall"), "none");  // the defaults give it no free key
  EXPECT_EQ(keyOf("Box"), "none");
  EXPECT_EQ(keyOf("Mine"), "none");
  file->Close();
  const std::string report = controller.data.GetDetailedReport().GetStdString();
  EXPECT_EQ(Count(report, "Shortcut deleted"), 3u) << report;
  EXPECT_EQ(Count(report, "Tool 'Arc'"), 0u) << report;
  EXPECT_EQ(Count(report, "Tool 'Line': New shortcut ( " + KeyTextOf(0x25).Left(1).GetStdString() + ", No key modifier )"), 1u)
      << report;
}

// The view panes key the workspace lacked stays unset when a tool already
// has "." (key code 0x2E) without modifier keys.
TEST_F(MigrationTest, ViewPanesKeyLeftFreeForATool) {
  MakeSource();
  for (int dot : {0, 1}) {
    SCOPED_TRACE(dot);
    fs::remove_all(user / "Workspaces");
    WriteToolWorkspace("Studio.ydw", {{"Line", dot ? 0x2E : 0x25}});
    fs::rename(user / "Workspaces" / "Studio.ydw", source / "Workspaces" / "Studio.ydw");
    CMigrationController controller;
    controller.data.ScanSourceFolder();
    ASSERT_EQ(controller.MigrateWorkspace(0), 0);
    WorkspaceXml out(user / "Workspaces" / "Studio.ydw");
    ASSERT_TRUE(out.read);
    EXPECT_EQ(out.Value("MiscellaniousKeys/EnableMultipleviewpanes"), dot ? "0xff" : "0x2e");
  }
}

// ---- escapes ----

TEST_F(MigrationTest, PathsOutsideTheirFoldersAreSkippedAndReported) {
  MakeSource();
  CMigrationData data;
  data.ScanSourceFolder();
  // An entry path that is not below the source has no place in the destination.
  Write(root / "outside" / "X.sta", "x");
  EXPECT_NE(data.MigrateEntry(TXString((root / "outside" / "X.sta").string()), true), 0);
  EXPECT_NE(data.GetDetailedReport().GetStdString().find("Skipped (outside its user folder): "), std::string::npos);
  // Relative paths that climb out are refused.
  EXPECT_NE(data.MigrateRelativeFile(TXString("../../outside/X.sta")), 0);
  EXPECT_FALSE(fs::exists(root / "outside" / "X - Original.sta"));
  // A distributor folder that climbs out of the user folder is skipped.
  NameDistributorFolder("../../../outside");
  Write(root / "outside" / "data.txt", "x");
  data.ClearReports();
  EXPECT_EQ(data.preferences.ConvertBellmarkFolders(), 0);
  EXPECT_NE(data.GetDetailedReport().GetStdString().find("Skipped (outside its user folder): "), std::string::npos);
  EXPECT_EQ(ReadFile(root / "outside" / "data.txt"), "x");
  int outside = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "outside")) outside += entry.is_regular_file();
  EXPECT_EQ(outside, 2);
  // A workspace entry whose name is a path is not migrated.
  CMigrationController controller;
  controller.data.workspaceItems.push_back(
      {TXString("../Evil.ydw"), TXString((source / "Workspaces" / "Studio.ydw").string()), true, 7});
  EXPECT_NE(controller.MigrateWorkspace(controller.data.workspaceItems.size() - 1), 0);
  EXPECT_NE(controller.MigrateWorkspace(controller.data.workspaceItems.size()), 0);  // no such entry
  EXPECT_FALSE(fs::exists(user / "Evil.ydw"));
}

// ---- the first-run question ----

TEST_F(MigrationTest, FirstRunQuestionOncePerVersion) {
  const std::string key = "Software\\Orvalle\\Yardlow 26\\General";
  {
    // No earlier user folder: the flag is set and nothing is asked.
    CMigrationData data;
    EXPECT_FALSE(data.AskFirstRunMigration());
    std::string value;
    EXPECT_TRUE(ydwin32::RegGetValue(kCurrentUser, key, "MigrationManager: YDLaunchedBefore", &value));
    EXPECT_EQ(value, "dword:1");
    EXPECT_TRUE(ydhost::UIModel::Of(host).Alerts().empty());
  }
  ydwin32::RegDeleteValue(kCurrentUser, key, "MigrationManager: YDLaunchedBefore");
  MakeSource();
  ydhost::UIModel::Of(host).QueueAnswer(0);  // "No"
  {
    CMigrationData data;
    EXPECT_FALSE(data.AskFirstRunMigration());
    ASSERT_EQ(ydhost::UIModel::Of(host).Alerts().size(), 1u);
    EXPECT_EQ(ydhost::UIModel::Of(host).Alerts()[0].flag, 1);  // the default button: Yes
  }
  {
    // Asked once per version, whatever the answer was.
    CMigrationData data;
    EXPECT_FALSE(data.AskFirstRunMigration());
    EXPECT_EQ(ydhost::UIModel::Of(host).Alerts().size(), 1u);
  }
  // A missing key: no question, no registry change.
  ydwin32::RegDeleteTree(kCurrentUser, "Software\\Orvalle\\Yardlow 26");
  {
    CMigrationData data;
    EXPECT_FALSE(data.AskFirstRunMigration());
    EXPECT_FALSE(ydwin32::RegKeyExists(kCurrentUser, key));
  }
  EXPECT_EQ(OpenRegistryKeys(), 0);
}

// ---- the participants' service ----

TEST_F(MigrationTest, ParticipantsService) {
  Yardlow::MigrationManager::CMigrationManagerSupport service;
  TXStringArray names;
  EXPECT_EQ(service.GetParticipantNames(names), 0);
  EXPECT_EQ(names.GetSize(), 0u);
  const YDIID other = YDIID::FromString("{00000000-0000-0000-0000-0000000000AA}");
  EXPECT_EQ(service.RegisterParticipant(kParticipantID, TXString("Plants")), 0);
  EXPECT_EQ(service.RegisterParticipant(other, TXString("Plants")), 0);  // ignored
  EXPECT_EQ(service.RegisterParticipant(other, TXString("plants")), 0);  // another name
  service.GetParticipantNames(names);
  EXPECT_EQ(names.GetSize(), 2u);
  // The first match ignoring case runs: the identifier registered first.
  participant.answer = 5;
  EXPECT_EQ(service.RunParticipant(TXString("PLANTS"), nullptr, nullptr), 5);
  EXPECT_EQ(participant.calls, 1);
  EXPECT_EQ(service.RunParticipant(TXString("Trees"), nullptr, nullptr), 1);
  EXPECT_EQ(participant.calls, 1);
  // A name whose interface no module answers fails the same way.
  const YDIID nobody = YDIID::FromString("{00000000-0000-0000-0000-0000000000BB}");
  EXPECT_EQ(service.RegisterParticipant(nobody, TXString("Hedges")), 0);
  EXPECT_EQ(service.RunParticipant(TXString("Hedges"), nullptr, nullptr), 1);
  EXPECT_EQ(participant.calls, 1);
}

// ---- the system test object ----

class Environment : public Yardlow::Debug::ISystemTestEnvironment {
 public:
  void ReportFailure(const TXString& message, const TXString&, int32_t) override {
    failures.push_back(message.GetStdString());
  }
  void ReportMessage(const TXString&, const TXString&, int32_t) override {}
  int32_t GetMode() override { return 0; }
  void GetParameterText(int32_t, TXString& out) override { out.Clear(); }
  void Wait(int32_t) override {}
  bool GetTestFilesFolder(Yardlow::Filing::IFolderIdentifier*&) override { return false; }
  std::vector<std::string> failures;
};

TEST_F(MigrationTest, SystemTestObject) {
  SystemTests::CMigrationManagerTests tests;
  TXString name;
  EXPECT_EQ(tests.GetTestName(0, name), 1);  // nothing listed before a rebuild
  uint64_t count = 0;
  tests.GetTestCount(count);
  // The runner reaches the same operations through the interface's slots.
  Yardlow::Debug::ISystemTest& slots = tests;
  slots.GetFunctionCount(count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(tests.GetTestName(0, name), 0);
  EXPECT_EQ(name.GetStdString(), "Test utilities");
  TXString author, address;
  EXPECT_EQ(tests.GetAuthor(author), 0);
  EXPECT_EQ(slots.GetEMail(address), 0);
  EXPECT_FALSE(author.IsEmpty());
  EXPECT_TRUE(author.Equal(address));
  Environment environment;
  EXPECT_EQ(tests.RunTest(1, &environment), 1);
  EXPECT_EQ(tests.environment, nullptr);
  // The whole group with the sandbox as the user's profile: the set-up, the
  // case and the tear-down, which deletes only its own output folder.
  const char* saved = std::getenv("USERPROFILE");
  std::string keep = saved ? saved : "";
  setenv("USERPROFILE", user.c_str(), 1);
  Write(user / "Tavik Unit Tests" / "Output" / "run.log", "x");
  Write(user / "Tavik Unit Tests" / "keep.txt", "x");
  EXPECT_EQ(tests.RunAllTests(&environment), 0);
  if (saved) setenv("USERPROFILE", keep.c_str(), 1); else unsetenv("USERPROFILE");
  EXPECT_TRUE(environment.failures.empty()) << environment.failures.front();
  EXPECT_EQ(tests.targetVersion, 2019);
  EXPECT_FALSE(fs::exists(user / "Tavik Unit Tests" / "Output"));
  EXPECT_TRUE(fs::exists(user / "Tavik Unit Tests" / "keep.txt"));
  EXPECT_EQ(tests.environment, nullptr);
}

// ---- workspace merges of new menu commands, chunks and tools ----

// Builds a workspace through the workspaces library: menus by display name,
// entries by short name ("-" a separator), tool palettes and tool sets by
// display name.
class WorkspaceBuilder {
 public:
  explicit WorkspaceBuilder(const std::string& name) {
    file = QueryHostInterface<Yardlow::Workspaces::IWorkspaceFile>(IID_IWorkspaceFile);
    ok = file && file->CreateNew(TXString(name)) == 0;
    Yardlow::Workspaces::MiscellaneousKeys misc{};
    Yardlow::Workspaces::ConstraintKeys constraints{};
    misc.fill(255);
    constraints.fill(255);
    ok = ok && file->SetKeys(misc, constraints) == 0 && file->GetMenuBar(&bar) == 0;
  }
  using Menu = YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu>;
  Menu MakeMenu(const std::string& display, bool onBar) {
    Menu menu;
    ok = ok && file->CreateMenu(TXString("net.yardlow.workspaceitem.menu." + display), &menu) == 0 &&
         menu->SetDisplayName(TXString(display)) == 0 && (!onBar || bar->AddMenu(menu.Get()) == 0);
    return menu;
  }
  Menu Context(bool document) {
    Menu menu;
    ok = ok && (document ? file->GetDocumentContextMenu(&menu) : file->GetObjectContextMenu(&menu)) == 0;
    return menu;
  }
  // A menu item "net.yardlow.workspaceitem.menuitem.<name>" with universal
  // name <name>, or the separator.
  void Item(Menu& menu, const std::string& name, int16_t typeCode = 0, char key = 0, uint32_t modifiers = 1) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuItem> item;
    const std::string id = name == "-" ? "_x2d" : name;
    ok = ok && file->CreateMenuItem(TXString(kItem + id), &item) == 0 &&
         item->SetUniversalName(TXString(name)) == 0 && item->SetResourceManagerID(typeCode) == 0 &&
         (!key || item->SetShortcut(key, modifiers) == 0) && menu->AddItem(item.Get(), 0) == 0;
  }
  void Submenu(Menu& menu, const std::string& name, Menu& sub) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuItem> item;
    ok = ok && file->CreateMenuItem(TXString(kItem + name), &item) == 0 &&
         item->SetUniversalName(TXString(name)) == 0 && item->SetSubmenu(sub.Get()) == 0 &&
         menu->AddItem(item.Get(), 0) == 0;
  }
  // A chunk "net.yardlow.workspaceitem.menuchunk.<name>"; items as name and
  // key (0: none).
  void Chunk(Menu& menu, const std::string& name, int32_t kind, const std::vector<std::pair<std::string, char>>& items) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuChunk> chunk;
    ok = ok && file->CreateMenuChunk(TXString("net.yardlow.workspaceitem.menuchunk." + name), kind, &chunk) == 0 &&
         chunk->SetUniversalName(TXString(name)) == 0 && chunk->SetResourceManagerID(0) == 0;
    for (const auto& item : items) {
      const std::string text = item.first;
      ok = ok && chunk->AddChunkItem(TXString(text), item.second != 0, item.second, 1) == 0;
    }
    ok = ok && menu->AddItem(chunk.Get(), kind) == 0;
  }
  using ToolSet = YCOMPtr<Yardlow::Workspaces::IWorkspaceToolSet>;
  ToolSet MakeToolSet(const std::string& paletteId, const std::string& paletteName, const std::string& setId,
                      const std::string& setName) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceToolPalette> palette;
    ToolSet set;
    ok = ok && file->CreateToolPalette(TXString("net.yardlow.workspaceitem.palette." + paletteId), &palette) == 0 &&
         palette->SetDisplayName(TXString(paletteName)) == 0 &&
         file->CreateToolSet(TXString("net.yardlow.workspaceitem.toolset." + setId), &set) == 0 &&
         set->SetDisplayName(TXString(setName)) == 0 && palette->AddToolSet(set.Get()) == 0;
    return set;
  }
  YCOMPtr<Yardlow::Workspaces::IWorkspaceTool> Tool(ToolSet& set, const std::string& name, int16_t typeCode = 0,
                                                   uint8_t key = 0,
                                                   Yardlow::Workspaces::IWorkspaceTool* parent = nullptr) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceTool> tool;
    ok = ok && file->CreateTool(TXString("net.yardlow.workspaceitem.tool." + name), &tool) == 0 &&
         tool->SetUniversalName(TXString(name)) == 0 && tool->SetResourceManagerID(typeCode) == 0 &&
         (!key || tool->SetShortcut(char(key), 1) == 0) &&
         (parent ? set->AddSubTool(parent, tool.Get()) : set->AddTool(tool.Get())) == 0;
    return tool;
  }
  // A menu item whose shortcut has key 0, as a stored file can hold it:
  // the workspace takes no such key, so Finish empties a stand-in key in
  // the file saved at `savedAt`.
  void KeylessItem(Menu& menu, const std::string& name) { Item(menu, name, 0, kKeylessStandIn); }
  void Finish() {
    ok = ok && file->Save(TXString()) == 0 && file->Close() == 0;
    if (!ok || savedAt.empty()) return;
    std::ifstream in(savedAt, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string standIn = "Key=\"\xC3\xBF\"";
    for (size_t at; (at = text.find(standIn)) != std::string::npos;) text.replace(at, standIn.size(), "Key=\"\"");
    std::ofstream(savedAt, std::ios::binary | std::ios::trunc) << text;
  }
  static constexpr char kKeylessStandIn = char(0xFF);
  std::filesystem::path savedAt;

  YCOMPtr<Yardlow::Workspaces::IWorkspaceFile> file;
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuBar> bar;
  bool ok = false;
};

PluginItem NewCommand(const std::string& name, const std::string& title, int16_t typeCode = 0, int32_t chunkKind = 0,
                      std::vector<std::string> chunkItems = {}) {
  PluginItem item;
  item.name = item.key = TXString(name);
  item.title = TXString(title);
  item.typeCode = typeCode;
  item.chunkKind = chunkKind;
  for (const std::string& text : chunkItems) item.chunkItems.push_back(TXString(text));
  return item;
}

// The entries of a menu of an open workspace: short names (the item prefix
// cut, "-" for a separator), a chunk as "#name", with ":key" for a shortcut.
std::vector<std::string> EntriesOf(Yardlow::Workspaces::IWorkspaceMenu* menu) {
  std::vector<std::string> out;
  int16_t count = 0;
  if (!menu || menu->GetItemCount(count) != 0) return {"<unreadable>"};
  for (int16_t i = 0; i < count; ++i) {
    MenuEntry entry;
    TXString id, universal;
    if (ReadMenuEntry(menu, i, entry) != 0 || entry.GetName(id) != 0) {
      out.push_back("<bad>");
      continue;
    }
    std::string text = id.GetStdString();
    for (const char* prefix : {"net.yardlow.workspaceitem.menuitem.", "net.yardlow.workspaceitem.menuchunk."})
      if (text.rfind(prefix, 0) == 0) text = (entry.chunk ? "#" : "") + text.substr(std::strlen(prefix));
    if (entry.item && entry.item->GetUniversalName(universal) == 0 && universal.EqualNoCase(TXString("-"))) text = "-";
    char key = 0;
    int32_t modifiers = 0;
    if (entry.item && entry.item->GetShortcut(key, modifiers) == 0) text += std::string(":") + key;
    out.push_back(text);
  }
  return out;
}

YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> BarMenu(Yardlow::Workspaces::IWorkspaceFile* file,
                                                      const std::string& display) {
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuBar> bar;
  int16_t count = 0;
  if (file->GetMenuBar(&bar) != 0 || bar->GetMenuCount(count) != 0) return nullptr;
  for (int16_t i = 0; i < count; ++i) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> menu;
    TXString name;
    if (bar->GetMenu(i, &menu) == 0 && menu->GetDisplayName(name) == 0 && name.GetStdString() == display) return menu;
  }
  return nullptr;
}

std::vector<std::string> BarNames(Yardlow::Workspaces::IWorkspaceFile* file) {
  std::vector<std::string> out;
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuBar> bar;
  int16_t count = 0;
  if (file->GetMenuBar(&bar) != 0 || bar->GetMenuCount(count) != 0) return {"<unreadable>"};
  for (int16_t i = 0; i < count; ++i) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> menu;
    TXString name;
    out.push_back(bar->GetMenu(i, &menu) == 0 && menu->GetDisplayName(name) == 0 ? name.GetStdString() : "<bad>");
  }
  return out;
}

class WorkspaceMergeTest : public MigrationTest {
 protected:
  // The default workspace goes to the application's workspaces folder, the
  // earlier one to the source folder.
  void Place(const std::string& name, bool isDefault) {
    if (isDefault) {
      fs::create_directories(root / "application" / "Workspaces");
      fs::rename(user / "Workspaces" / name, root / "application" / "Workspaces" / name);
    } else {
      fs::rename(user / "Workspaces" / name, source / "Workspaces" / name);
    }
  }
  YCOMPtr<Yardlow::Workspaces::IWorkspaceFile> OpenMigrated() {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceFile> file =
        QueryHostInterface<Yardlow::Workspaces::IWorkspaceFile>(IID_IWorkspaceFile);
    if (!file || file->Open(TXString("Studio.ydw"), 0) != 0) return nullptr;
    return file;
  }
};

// The default workspace has the new commands in "Edit", in the submenu
// "Edit/Tools" and in the document context menu; the earlier workspace has
// a different "Edit", no "Tools" and its own shortcuts.
TEST_F(WorkspaceMergeTest, NewMenuCommandsAtTheirDefaultPlaces) {
  MakeSource();
  {
    WorkspaceBuilder d("Default.ydw");
    auto edit = d.MakeMenu("Edit", true);
    auto tools = d.MakeMenu("Tools", false);
    d.Item(edit, "Undo", 0, 'Z');
    d.Item(edit, "-");
    d.Item(edit, "NewCmd", 0, 'N');
    d.Item(edit, "Redo");
    d.Item(edit, "Fresh", 0, 'F');
    d.Item(edit, "-");
    d.Item(edit, "Known");
    d.Submenu(edit, "ToolsItem", tools);
    d.Item(tools, "Gone");
    auto context = d.Context(true);
    d.Item(context, "Paste");
    d.Item(context, "Anything", -209);
    d.Finish();
    ASSERT_TRUE(d.ok);
    Place("Default.ydw", true);
  }
  {
    WorkspaceBuilder w("Studio.ydw");
    auto edit = w.MakeMenu("edit", true);  // matched ignoring case
    w.Item(edit, "Undo");
    w.Item(edit, "Cut", 0, 'N');  // takes NewCmd's default key
    w.Item(edit, "Undo");
    w.Item(edit, "Known");
    w.Item(edit, "Redo");
    auto context = w.Context(true);
    w.Item(context, "Copy");
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  auto& commands = controller.plugins.newMenuCommands;
  commands = {NewCommand("NewCmd", "New Command"), NewCommand("newcmd", "Second Match"),
              NewCommand("Fresh", "Fresh Command"), NewCommand("Known", "Known Command"),
              NewCommand("Gone", "Gone Command"), NewCommand("Coded", "Coded Command", -209),
              NewCommand("Nowhere", "Nowhere Command"),
              NewCommand("ChunkA", "Chunk A", 0, 1, {"One", "Two"}), NewCommand("ChunkB", "Chunk B", 0, 1, {"Three"})};
  controller.ReadDefaultWorkspaces();
  // The locations: a name matching two entries goes to the first only; a
  // negative number matches whatever the universal name.
  ASSERT_EQ(commands[0].menuLocations.size(), 1u);
  EXPECT_TRUE(commands[1].menuLocations.empty());
  const MenuItemLocation& at = commands[0].menuLocations[0];
  EXPECT_EQ(at.itemId.GetStdString(), std::string(kItem) + "NewCmd");
  std::vector<std::string> path;
  for (const TXString& step : at.menuPath) path.push_back(step.GetStdString());
  EXPECT_EQ(path, (std::vector<std::string>{"MenuBar", "Edit"}));
  EXPECT_TRUE(at.separatorBefore);
  EXPECT_FALSE(at.separatorAfter);
  ASSERT_EQ(at.itemsBefore.size(), 1u);
  EXPECT_EQ(at.itemsBefore[0].GetStdString(), std::string(kItem) + "Undo");
  ASSERT_EQ(at.itemsAfter.size(), 4u);  // nearest first, separators left out
  EXPECT_EQ(at.itemsAfter[0].GetStdString(), std::string(kItem) + "Redo");
  EXPECT_EQ(at.itemsAfter[3].GetStdString(), std::string(kItem) + "ToolsItem");
  ASSERT_EQ(commands[2].menuLocations.size(), 1u);
  EXPECT_TRUE(commands[2].menuLocations[0].separatorAfter);
  ASSERT_EQ(commands[4].menuLocations.size(), 1u);
  path.clear();
  for (const TXString& step : commands[4].menuLocations[0].menuPath) path.push_back(step.GetStdString());
  EXPECT_EQ(path, (std::vector<std::string>{"MenuBar", "Edit", "Tools"}));
  ASSERT_EQ(commands[5].menuLocations.size(), 1u);
  EXPECT_EQ(commands[5].menuLocations[0].menuPath.at(0).GetStdString(), "DocumentContextMenu");
  EXPECT_EQ(commands[5].menuLocations[0].typeCode, -209);
  EXPECT_TRUE(commands[6].menuLocations.empty());
  // The default shortcuts of the menu items.
  EXPECT_EQ(controller.shortcutTable.count(TXString(std::string(kItem) + "NewCmd")), 1u);

  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  auto file = OpenMigrated();
  ASSERT_TRUE(file);
  // NewCmd after the later "Undo" with a separator in front and no key (Cut
  // has it); Fresh after "Redo", the last of its neighbours before it in
  // this menu, with a separator after it and its default key; Known stays.
  EXPECT_EQ(EntriesOf(BarMenu(file.Get(), "edit").Get()),
            (std::vector<std::string>{"Undo", "Cut:N", "Undo", "-", "NewCmd", "Known", "Redo", "Fresh:F", "-"}));
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> context;
  ASSERT_EQ(file->GetDocumentContextMenu(&context), 0u);
  EXPECT_EQ(EntriesOf(context.Get()), (std::vector<std::string>{"Copy", "Anything"}));  // neither neighbour: at the end
  // What has no place goes to "New": Gone (its submenu is missing), the
  // command found nowhere and both chunks in wrapper submenus numbered from 1.
  EXPECT_EQ(BarNames(file.Get()), (std::vector<std::string>{"edit", "New"}));
  auto newMenu = BarMenu(file.Get(), "New");
  EXPECT_EQ(EntriesOf(newMenu.Get()),
            (std::vector<std::string>{"newcmd", "Gone", "Nowhere", "New_x20Menu_x20Chunk_x20Item_x201",
                                      "New_x20Menu_x20Chunk_x20Item_x202"}));
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuItem> wrapper;
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> sub;
  TXString text;
  ASSERT_EQ(file->GetMenuItem(TXString(std::string(kItem) + "New_x20Menu_x20Chunk_x20Item_x202"), &wrapper), 0u);
  EXPECT_EQ(wrapper->GetUniversalName(text), 0u);
  EXPECT_EQ(text.GetStdString(), "New Menu Chunk Item 2");
  ASSERT_EQ(wrapper->GetSubmenu(&sub), 0u);
  // Each chunk takes its submenu's identifier as the item-name service
  // gave it.
  EXPECT_EQ(EntriesOf(sub.Get()),
            (std::vector<std::string>{"net.yardlow.workspaceitem.menu.New_x20Menu_x20Chunk_x20Menu_x202"}));
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuChunk> chunk;
  ASSERT_EQ(file->GetMenuChunk(TXString("net.yardlow.workspaceitem.menu.New_x20Menu_x20Chunk_x20Menu_x201"), &chunk),
            0u);
  int16_t items = 0;
  EXPECT_EQ(chunk->GetChunkItemCount(items), 0u);
  EXPECT_EQ(items, 2);
  file->Close();
  const std::string report = controller.data.GetDetailedReport().GetStdString();
  EXPECT_EQ(Count(report, "New menu item 'New Command': Added to 'edit'"), 1u) << report;
  EXPECT_EQ(Count(report, "New menu item 'Gone Command': Added to 'New'"), 1u) << report;
  EXPECT_EQ(Count(report, "New menu item 'Chunk B': Added to 'New'"), 1u) << report;
  EXPECT_EQ(Count(report, "Known Command"), 0u) << report;
  EXPECT_EQ(Count(report, "Menu item 'Fresh': New shortcut ( F, Ctrl )"), 1u) << report;
  EXPECT_EQ(Count(report, "Menu item 'NewCmd'"), 0u) << report;

  // A second workspace with a "NEW" menu reuses it, and its wrappers are
  // numbered from 1 again.
  {
    fs::remove(source / "Workspaces" / "Studio.ydw");
    fs::remove(user / "Workspaces" / "Studio.ydw");
    WorkspaceBuilder w("Studio.ydw");
    auto mine = w.MakeMenu("NEW", true);
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  file = OpenMigrated();
  ASSERT_TRUE(file);
  EXPECT_EQ(BarNames(file.Get()), (std::vector<std::string>{"NEW"}));
  auto reused = BarMenu(file.Get(), "NEW");
  // Every command but the coded one, which has its place in the document
  // context menu; with no "Cut" here the default keys are free (the table
  // is keyed ignoring case, so "newcmd" reads NewCmd's).
  EXPECT_EQ(EntriesOf(reused.Get()),
            (std::vector<std::string>{"NewCmd:N", "newcmd:N", "Fresh:F", "Known", "Gone", "Nowhere",
                                      "New_x20Menu_x20Chunk_x20Item_x201", "New_x20Menu_x20Chunk_x20Item_x202"}));
  file->Close();
}

// Regular chunks get the items the running version gives them, keeping the
// user's shortcuts by item name (the Resource Browser's going to the
// Resource Manager); dynamic chunks keep theirs.
TEST_F(WorkspaceMergeTest, RegularChunksRefreshedWithTheirShortcuts) {
  MakeSource();
  {
    WorkspaceBuilder w("Studio.ydw");
    auto view = w.MakeMenu("View", true);
    w.Chunk(view, "Palettes", 1, {{"Resource Browser", 'R'}, {"Old", 'O'}, {"Second", 0}, {"Second", 'S'}});
    w.Chunk(view, "Recent", 2, {{"A", 'A'}});
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.data.addNewCommandsAndTools = false;  // the chunks are refreshed all the same
  controller.plugins.menuChunkCommands = {NewCommand("palettes", "Palettes", 0, 1, {"First", "Resource Manager", "Second"}),
                                          NewCommand("Recent", "Recent", 0, 2, {"Z"})};
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  auto file = OpenMigrated();
  ASSERT_TRUE(file);
  auto itemsOf = [&](const std::string& name) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuChunk> chunk;
    std::vector<std::string> out;
    int16_t count = 0;
    if (file->GetMenuChunk(TXString("net.yardlow.workspaceitem.menuchunk." + name), &chunk) != 0 ||
        chunk->GetChunkItemCount(count) != 0)
      return out;
    for (int16_t i = 0; i < count; ++i) {
      TXString text;
      bool has = false;
      char key = 0;
      int32_t modifiers = 0;
      chunk->GetChunkItem(i, text, has, key, modifiers);
      out.push_back(text.GetStdString() + (has ? std::string(":") + key : ""));
    }
    return out;
  };
  // The later "Second" overwrote the earlier one's empty shortcut.
  EXPECT_EQ(itemsOf("Palettes"), (std::vector<std::string>{"First", "Resource Manager:R", "Second:S"}));
  EXPECT_EQ(itemsOf("Recent"), (std::vector<std::string>{"A:A"}));
  file->Close();
}

// A new regular chunk placed where the default workspace has it gets its
// items' default shortcuts by position, each only while the migrated
// workspace leaves its combination free.
// The host's item-name service, with the identifiers it is asked for by
// text starting "New Menu" written down: the kind, the text and the
// identifier handed in.
class RecordingItemNames final : public ydhost::HostCounted<Yardlow::Workspaces::IIdentifierService> {
 public:
  explicit RecordingItemNames(YCOMPtr<Yardlow::Workspaces::IIdentifierService> host) : fHost(std::move(host)) {}
  std::vector<std::string>* asked = nullptr;
  uint32_t TranslateItemName(TXString& name) override { return fHost->TranslateItemName(name); }
  uint32_t GetItemIdentifier(int32_t kind, const TXString& name, TXString& identifier) override {
    if (name.GetStdString().rfind("New Menu", 0) == 0)
      asked->push_back(std::to_string(kind) + " " + name.GetStdString() + " " + identifier.GetStdString());
    return fHost->GetItemIdentifier(kind, name, identifier);
  }
  uint32_t GetItemTitle(const TXString& identifier, TXString& title) override {
    return fHost->GetItemTitle(identifier, title);
  }
  uint32_t ToStoredName(TXString& name) override { return fHost->ToStoredName(name); }
  uint32_t FromStoredName(TXString& name) override { return fHost->FromStoredName(name); }
  uint32_t GetExcludedExtensionCount(int64_t& count) override { return fHost->GetExcludedExtensionCount(count); }
  uint32_t GetExcludedExtension(int64_t index, Yardlow::Workspaces::SExcludedExtension& entry) override {
    return fHost->GetExcludedExtension(index, entry);
  }
  uint32_t Register(const int64_t* value, const YDIID* id, int32_t a, int32_t b, int32_t c) override {
    return fHost->Register(value, id, a, b, c);
  }
  uint32_t RunCheck(int64_t* value) override { return fHost->RunCheck(value); }

 private:
  YCOMPtr<Yardlow::Workspaces::IIdentifierService> fHost;
};

// A chunk without a place: the wrapper item is named from the chunk's
// identifier, the submenu from the wrapper's, and the chunk keeps its own.
TEST_F(WorkspaceMergeTest, ChunkWrapperNamedFromTheChunkIdentifier) {
  MakeSource();
  for (const char* name : {"Default.ydw", "Studio.ydw"}) {
    WorkspaceBuilder b(name);
    auto view = b.MakeMenu("View", true);
    b.Item(view, "Zoom");
    b.Finish();
    ASSERT_TRUE(b.ok);
    Place(name, std::string(name) == "Default.ydw");
  }
  std::vector<std::string> asked;
  YCOMPtr<Yardlow::Workspaces::IIdentifierService> real =
      QueryHostInterface<Yardlow::Workspaces::IIdentifierService>(IID_IIdentifierService);
  ASSERT_TRUE(real);
  RecordingItemNames recording(real);
  recording.asked = &asked;
  host.AddService(IID_IIdentifierService, &recording);
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.plugins.newMenuCommands = {NewCommand("Palettes", "Palettes", 0, 1, {"First"})};
  controller.ReadDefaultWorkspaces();
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  const std::string wrapperId = "net.yardlow.workspaceitem.menuitem.New_x20Menu_x20Chunk_x20Item_x201";
  EXPECT_EQ(asked, (std::vector<std::string>{"0 New Menu Chunk Item 1 net.yardlow.workspaceitem.menuchunk.Palettes",
                                             "2 New Menu Chunk Menu 1 " + wrapperId}));
  auto file = OpenMigrated();
  ASSERT_TRUE(file);
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuItem> wrapper;
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> sub;
  ASSERT_EQ(file->GetMenuItem(TXString(wrapperId), &wrapper), 0u);
  ASSERT_EQ(wrapper->GetSubmenu(&sub), 0u);
  // The chunk is made under the submenu's identifier as the service left it.
  EXPECT_EQ(EntriesOf(sub.Get()),
            (std::vector<std::string>{"net.yardlow.workspaceitem.menu.New_x20Menu_x20Chunk_x20Menu_x201"}));
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuChunk> chunk;
  ASSERT_EQ(file->GetMenuChunk(TXString("net.yardlow.workspaceitem.menu.New_x20Menu_x20Chunk_x20Menu_x201"), &chunk),
            0u);
  TXString universal;
  EXPECT_EQ(chunk->GetUniversalName(universal), 0u);
  EXPECT_EQ(universal.GetStdString(), "Palettes");
  file->Close();
  host.AddService(IID_IIdentifierService, real.Get());
}

// A default shortcut with key 0 is given like any other the workspace
// leaves free.
TEST_F(WorkspaceMergeTest, KeylessDefaultShortcutIsGiven) {
  MakeSource();
  {
    WorkspaceBuilder d("Default.ydw");
    d.savedAt = user / "Workspaces" / "Default.ydw";
    auto edit = d.MakeMenu("Edit", true);
    d.Item(edit, "Undo");
    d.KeylessItem(edit, "Blank");
    d.Finish();
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(ReadFile(d.savedAt).find("\xC3\xBF"), std::string::npos);
    Place("Default.ydw", true);
  }
  {
    WorkspaceBuilder w("Studio.ydw");
    auto edit = w.MakeMenu("Edit", true);
    w.Item(edit, "Undo");
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.plugins.newMenuCommands = {NewCommand("Blank", "Blank Command")};
  controller.ReadDefaultWorkspaces();
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  const std::string report = controller.data.GetDetailedReport().GetStdString();
  EXPECT_EQ(Count(report, "Menu item 'Blank': New shortcut"), 1u) << report;
}

TEST_F(WorkspaceMergeTest, NewChunkItemsGetTheirFreeDefaultShortcuts) {
  MakeSource();
  {
    WorkspaceBuilder d("Default.ydw");
    auto view = d.MakeMenu("View", true);
    d.Item(view, "Zoom");
    d.Chunk(view, "Palettes", 1, {{"First", 'J'}, {"Second", 'K'}, {"Third", 0}});
    d.Finish();
    ASSERT_TRUE(d.ok);
    Place("Default.ydw", true);
  }
  {
    WorkspaceBuilder w("Studio.ydw");
    auto view = w.MakeMenu("View", true);
    w.Item(view, "Zoom", 0, 'J');  // takes the first item's key
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.plugins.newMenuCommands = {NewCommand("Palettes", "Palettes", 0, 1, {"First", "Second", "Third"})};
  controller.ReadDefaultWorkspaces();
  ASSERT_EQ(controller.plugins.newMenuCommands[0].menuLocations.size(), 1u);
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  auto file = OpenMigrated();
  ASSERT_TRUE(file);
  EXPECT_EQ(EntriesOf(BarMenu(file.Get(), "View").Get()), (std::vector<std::string>{"Zoom:J", "#Palettes"}));
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuChunk> chunk;
  ASSERT_EQ(file->GetMenuChunk(TXString("net.yardlow.workspaceitem.menuchunk.Palettes"), &chunk), 0u);
  std::vector<std::string> items;
  for (int16_t i = 0; i < 3; ++i) {
    TXString text;
    bool has = false;
    char key = 0;
    int32_t modifiers = 0;
    ASSERT_EQ(chunk->GetChunkItem(i, text, has, key, modifiers), 0u);
    items.push_back(text.GetStdString() + (has ? std::string(":") + key : ""));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"First", "Second:K", "Third"}));
  file->Close();
  const std::string report = controller.data.GetDetailedReport().GetStdString();
  EXPECT_EQ(Count(report, "Menu chunk item 'Second': New shortcut ( K, Ctrl )"), 1u) << report;
  EXPECT_EQ(Count(report, "Menu chunk item 'First'"), 0u) << report;
}

// Without customized shortcuts the menu items and chunk items get the
// default workspaces' shortcuts: unknown ones lose theirs, chunk items
// follow the default's positions.
TEST_F(WorkspaceMergeTest, MenuShortcutsBackToTheDefaults) {
  MakeSource();
  {
    WorkspaceBuilder d("Default.ydw");
    auto edit = d.MakeMenu("Edit", true);
    d.Item(edit, "Undo", 0, 'Z');
    d.Item(edit, "Redo", 0, 'Y');
    d.Item(edit, "Again", 0, 'Y');  // the key is taken: the first keeps it
    d.Chunk(edit, "Palettes", 1, {{"First", 0}, {"Second", 'K'}});
    d.Finish();
    ASSERT_TRUE(d.ok);
    Place("Default.ydw", true);
  }
  {
    WorkspaceBuilder w("Studio.ydw");
    auto edit = w.MakeMenu("Edit", true);
    w.Item(edit, "Undo", 0, 'U');
    w.Item(edit, "Redo", 0, 'Y');
    w.Item(edit, "Mine", 0, 'M');
    w.Item(edit, "Again");
    w.Chunk(edit, "Palettes", 1, {{"Second", 'K'}, {"First", 0}});
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.data.keepCustomShortcuts = false;
  controller.ReadDefaultWorkspaces();
  EXPECT_EQ(controller.shortcutTable.count(TXString(std::string(kItem) + "Again")), 0u);
  EXPECT_EQ(controller.shortcutTable.count(TXString("net.yardlow.workspaceitem.menuchunk.Palettes.1")), 1u);
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  auto file = OpenMigrated();
  ASSERT_TRUE(file);
  EXPECT_EQ(EntriesOf(BarMenu(file.Get(), "Edit").Get()),
            (std::vector<std::string>{"Undo:Z", "Redo:Y", "Mine", "Again", "#Palettes"}));
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuChunk> chunk;
  ASSERT_EQ(file->GetMenuChunk(TXString("net.yardlow.workspaceitem.menuchunk.Palettes"), &chunk), 0u);
  TXString text;
  bool has = true;
  char key = 0;
  int32_t modifiers = 0;
  ASSERT_EQ(chunk->GetChunkItem(0, text, has, key, modifiers), 0u);
  EXPECT_FALSE(has);  // position 0 has no default shortcut
  ASSERT_EQ(chunk->GetChunkItem(1, text, has, key, modifiers), 0u);
  EXPECT_TRUE(has);
  EXPECT_EQ(key, 'K');
  file->Close();
  const std::string report = controller.data.GetDetailedReport().GetStdString();
  EXPECT_EQ(Count(report, "Menu item 'Undo': New shortcut ( Z, Ctrl )"), 1u) << report;
  EXPECT_EQ(Count(report, "Menu item 'Mine': Shortcut deleted"), 1u) << report;
  EXPECT_EQ(Count(report, "Menu chunk item 'Second': Shortcut deleted"), 1u) << report;
  EXPECT_EQ(Count(report, "Menu chunk item 'First': New shortcut ( K, Ctrl )"), 1u) << report;
  EXPECT_EQ(Count(report, "'Redo'"), 0u) << report;
}

// New tools go where the default workspace has them, pop-up members into
// their parent's group; what has no place goes to "New Tools" of "Tool
// Sets", made once with the default tool icon.
TEST_F(WorkspaceMergeTest, NewToolsAtTheirDefaultPlaces) {
  MakeSource();
  {
    WorkspaceBuilder d("Default.ydw");
    auto set = d.MakeToolSet("Basic", "Basic", "Draw", "Draw");
    d.Tool(set, "Line");
    auto wall = d.Tool(set, "Wall");
    d.Tool(set, "Curtain", 0, 0x28, wall.Get());
    d.Tool(set, "Arch", 0, 0, wall.Get());
    d.Tool(set, "Stair", 3, 0x01);
    d.Tool(set, "Ramp", 0, 0x0D);
    auto fence = d.Tool(set, "Fence");
    d.Tool(set, "Gate", 0, 0, fence.Get());
    d.Finish();
    ASSERT_TRUE(d.ok);
    Place("Default.ydw", true);
  }
  {
    WorkspaceBuilder w("Studio.ydw");
    auto other = w.MakeToolSet("Extra", "basic", "Other", "Other");  // no "Draw": not this one
    auto set = w.MakeToolSet("Basic", "BASIC", "Draw", "draw");
    w.Tool(set, "Line", 0, 0x01);  // takes Stair's default key
    auto wall = w.Tool(set, "Wall");
    w.Tool(set, "Arch", 0, 0, wall.Get());
    w.Tool(set, "Ramp");
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  auto& tools = controller.plugins.newTools;
  PluginItem numbered = NewCommand("", "Numbered Tool", -12);
  tools = {NewCommand("Curtain", "Curtain Tool"), NewCommand("Arch", "Arch Tool"), NewCommand("Stair", "Stair Tool", 3),
           NewCommand("Stair", "Wrong Number"), NewCommand("Ramp", "Ramp Tool"), NewCommand("Orphan", "Orphan Tool"),
           numbered, NewCommand("Gate", "Gate Tool")};
  controller.ReadDefaultWorkspaces();
  ASSERT_EQ(tools[0].toolLocations.size(), 1u);
  const ToolLocation& curtain = tools[0].toolLocations[0];
  EXPECT_EQ(curtain.paletteName.GetStdString(), "Basic");
  EXPECT_EQ(curtain.toolSetName.GetStdString(), "Draw");
  EXPECT_EQ(curtain.anchorId.GetStdString(), "net.yardlow.workspaceitem.tool.Wall");
  EXPECT_TRUE(curtain.inPopup);
  EXPECT_EQ(curtain.popupToolId.GetStdString(), "net.yardlow.workspaceitem.tool.Curtain");
  ASSERT_EQ(tools[2].toolLocations.size(), 1u);
  EXPECT_FALSE(tools[2].toolLocations[0].inPopup);
  EXPECT_EQ(tools[2].toolLocations[0].typeCode, 3);
  EXPECT_TRUE(tools[3].toolLocations.empty());  // the name alone does not match
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);

  auto file = OpenMigrated();
  ASSERT_TRUE(file);
  // Tool sets as "palette/set: tools", members in brackets, keys after ":".
  auto describe = [&]() {
    std::vector<std::string> out;
    int16_t palettes = 0;
    file->GetToolPaletteCount(palettes);
    for (int16_t p = 0; p < palettes; ++p) {
      YCOMPtr<Yardlow::Workspaces::IWorkspaceToolPalette> palette;
      int16_t sets = 0;
      TXString paletteName;
      file->GetToolPaletteAt(p, &palette);
      palette->GetDisplayName(paletteName);
      palette->GetToolSetCount(sets);
      for (int16_t s = 0; s < sets; ++s) {
        YCOMPtr<Yardlow::Workspaces::IWorkspaceToolSet> set;
        TXString setName;
        int16_t count = 0;
        palette->GetToolSet(s, &set);
        set->GetDisplayName(setName);
        set->GetToolCount(count);
        std::string line = paletteName.GetStdString() + "/" + setName.GetStdString() + ":";
        auto one = [](Yardlow::Workspaces::IWorkspaceTool* tool) {
          TXString id;
          char key = 0;
          int32_t modifiers = 0;
          tool->GetName(id);
          std::string text = " " + id.GetStdString().substr(std::strlen("net.yardlow.workspaceitem.tool."));
          if (tool->GetShortcut(key, modifiers) == 0) text += ":" + std::to_string(int(uint8_t(key)));
          return text;
        };
        for (int16_t t = 0; t < count; ++t) {
          YCOMPtr<Yardlow::Workspaces::IWorkspaceTool> tool;
          bool popup = false;
          set->GetTool(t, &tool, popup);
          line += one(tool.Get());
          int16_t members = 0;
          if (popup && set->GetSubToolCount(tool.Get(), members) == 0) {
            line += " [";
            for (int16_t m = 0; m < members; ++m) {
              YCOMPtr<Yardlow::Workspaces::IWorkspaceTool> member;
              set->GetSubTool(tool.Get(), m, &member);
              line += one(member.Get());
            }
            line += " ]";
          }
        }
        out.push_back(line);
      }
    }
    return out;
  };
  // Curtain joins Wall's group with its free default key; Stair is appended
  // without its key (Line has it); Ramp and Arch were there already, and
  // Ramp, standing where the new tool's place is, gets its default key;
  // Gate's parent Fence is not in this workspace, so Gate goes to New Tools.
  EXPECT_EQ(describe(), (std::vector<std::string>{"basic/Other:", "BASIC/draw: Line:1 Wall [ Arch Curtain:40 ] Ramp:13 Stair",
                                                  "Tool Sets/New Tools: Stair Orphan -12 Gate"}));
  file->Close();
  const std::string saved = ReadFile(user / "Workspaces" / "Studio.ydw");
  EXPECT_EQ(Count(saved, "<ToolSetIconSize>" + std::to_string(fs::file_size(fs::path(YD_RESOURCE_DIR) / "Yardlow" / "Tools" / "DefaultToolIcon.png"))), 1u);
  const std::string report = controller.data.GetDetailedReport().GetStdString();
  EXPECT_EQ(Count(report, "New tool 'Curtain Tool': Added to 'draw'"), 1u) << report;
  EXPECT_EQ(Count(report, "New tool 'Stair Tool': Added to 'draw'"), 1u) << report;
  EXPECT_EQ(Count(report, "New tool 'Orphan Tool': Added to 'New Tools'"), 1u) << report;
  EXPECT_EQ(Count(report, "New tool 'Numbered Tool': Added to 'New Tools'"), 1u) << report;
  EXPECT_EQ(Count(report, "Ramp Tool"), 0u) << report;
  EXPECT_EQ(Count(report, "Tool 'Curtain': New shortcut"), 1u) << report;
  EXPECT_EQ(Count(report, "Tool 'Stair': New shortcut"), 0u) << report;
}

// Collecting the default places ends at the first read that fails: a tool
// without a universal name stops the walk, so the tools after it get no
// place.
TEST_F(WorkspaceMergeTest, CollectingToolPlacesEndsAtAFailingRead) {
  WorkspaceBuilder d("Default.ydw");
  auto set = d.MakeToolSet("Basic", "Basic", "Draw", "Draw");
  d.Tool(set, "Line");
  YCOMPtr<Yardlow::Workspaces::IWorkspaceTool> bare;
  d.ok = d.ok && d.file->CreateTool(TXString("net.yardlow.workspaceitem.tool.Bare"), &bare) == 0 &&
         set->AddTool(bare.Get()) == 0;
  d.Tool(set, "Stair", 3);
  ASSERT_TRUE(d.ok);
  CMigrationController controller;
  std::vector<PluginItem> tools = {NewCommand("Line", "Line Tool"), NewCommand("Stair", "Stair Tool", 3)};
  d.file->AddRef();
  EXPECT_NE(controller.toolMerger.CollectToolLocations(d.file.Get(), tools), 0u);
  EXPECT_EQ(tools[0].toolLocations.size(), 1u);
  EXPECT_TRUE(tools[1].toolLocations.empty());
  d.file->Close();
}

// Placing at a location ends when a tool set's name cannot be read: the
// tool set of the location's name after it is not looked at, and the tool
// stays unplaced.
TEST_F(WorkspaceMergeTest, PlacingEndsAtAToolSetWithoutName) {
  WorkspaceBuilder w("Studio.ydw");
  w.MakeToolSet("Basic", "Basic", "Draw", "Draw");
  YCOMPtr<Yardlow::Workspaces::IWorkspaceToolSet> unnamed;
  w.ok = w.ok && w.file->CreateToolSet(TXString("net.yardlow.workspaceitem.toolset.Unnamed"), &unnamed) == 0;
  ASSERT_TRUE(w.ok);
  CMigrationController controller;
  PluginItem stair = NewCommand("Stair", "Stair Tool", 3);
  ToolLocation at;
  at.paletteName = TXString("Basic");
  at.toolSetName = TXString("Draw");
  at.anchorId = TXString("net.yardlow.workspaceitem.tool.Stair");
  at.universalName = TXString("Stair");
  at.typeCode = 3;
  at.title = stair.title;
  // With the named set first the tool is placed there; with a set without
  // name before it the look ends.
  controller.toolMerger.PlaceToolAtLocation(w.file.Get(), stair, at);
  EXPECT_TRUE(stair.placed);
  PluginItem ramp = NewCommand("Ramp", "Ramp Tool");
  at.anchorId = TXString("net.yardlow.workspaceitem.tool.Ramp");
  at.universalName = TXString("Ramp");
  at.typeCode = 0;
  at.title = ramp.title;
  YCOMPtr<Yardlow::Workspaces::IWorkspaceToolPalette> front;
  YCOMPtr<Yardlow::Workspaces::IWorkspaceToolSet> draw;
  ASSERT_EQ(w.file->CreateToolPalette(TXString("net.yardlow.workspaceitem.palette.Front"), &front), 0u);
  ASSERT_EQ(front->SetDisplayName(TXString("Front")), 0u);
  ASSERT_EQ(front->AddToolSet(unnamed.Get()), 0u);
  ASSERT_EQ(w.file->CreateToolSet(TXString("net.yardlow.workspaceitem.toolset.FrontDraw"), &draw), 0u);
  ASSERT_EQ(draw->SetDisplayName(TXString("Draw")), 0u);
  ASSERT_EQ(front->AddToolSet(draw.Get()), 0u);
  at.paletteName = TXString("Front");
  controller.toolMerger.PlaceToolAtLocation(w.file.Get(), ramp, at);
  EXPECT_FALSE(ramp.placed);
  int16_t count = -1;
  ASSERT_EQ(draw->GetToolCount(count), 0u);
  EXPECT_EQ(count, 0);
  w.file->Close();
}

// Looking for the fallback palette ends at a palette whose name cannot be
// read, with that read's code: no "Tool Sets" palette is made and the tool
// is neither added nor reported.
TEST_F(WorkspaceMergeTest, MergingEndsAtAPaletteWithoutName) {
  WorkspaceBuilder w("Nameless.ydw");
  YCOMPtr<Yardlow::Workspaces::IWorkspaceToolPalette> nameless;
  w.ok = w.ok && w.file->CreateToolPalette(TXString("net.yardlow.workspaceitem.palette.Nameless"), &nameless) == 0;
  ASSERT_TRUE(w.ok);
  TXString unreadable;
  const uint32_t code = nameless->GetDisplayName(unreadable);
  ASSERT_NE(code, 0u);
  CMigrationController controller;
  std::vector<PluginItem> tools = {NewCommand("Orphan", "Orphan Tool")};
  w.file->AddRef();
  EXPECT_EQ(controller.toolMerger.MergeNewTools(w.file.Get(), tools), code);
  int16_t palettes = 0;
  ASSERT_EQ(w.file->GetToolPaletteCount(palettes), 0u);
  EXPECT_EQ(palettes, 1);
  EXPECT_EQ(Count(controller.data.GetDetailedReport().GetStdString(), "Orphan Tool"), 0u);
  w.file->Close();
}

// A palette named "Tool Sets" under another identifier and its tool set
// "New Tools" found by identifier are used; nothing is made twice.
TEST_F(WorkspaceMergeTest, ExistingToolSetsPaletteIsReused) {
  MakeSource();
  {
    WorkspaceBuilder w("Studio.ydw");
    auto set = w.MakeToolSet("Mine", "tool sets", "NewTools", "Renamed");
    w.Tool(set, "Line");
    w.Finish();
    ASSERT_TRUE(w.ok);
    Place("Studio.ydw", false);
  }
  CMigrationController controller;
  controller.data.ScanSourceFolder();
  controller.plugins.newTools = {NewCommand("Orphan", "Orphan Tool")};
  ASSERT_EQ(controller.MigrateWorkspace(0), 0);
  auto file = OpenMigrated();
  ASSERT_TRUE(file);
  int16_t palettes = 0;
  ASSERT_EQ(file->GetToolPaletteCount(palettes), 0u);
  EXPECT_EQ(palettes, 1);
  YCOMPtr<Yardlow::Workspaces::IWorkspaceToolSet> set;
  ASSERT_EQ(file->GetToolSet(TXString("net.yardlow.workspaceitem.toolset.NewTools"), &set), 0u);
  int16_t count = 0;
  set->GetToolCount(count);
  EXPECT_EQ(count, 2);
  TXString name;
  set->GetDisplayName(name);
  EXPECT_EQ(name.GetStdString(), "Renamed");
  file->Close();
}

// The "Cloud" menu is made when missing and put on the menu bar once.
TEST_F(WorkspaceMergeTest, CloudMenuOnTheBarOnce) {
  WorkspaceBuilder w("Cloudy.ydw");
  auto edit = w.MakeMenu("Edit", true);
  ASSERT_TRUE(w.ok);
  CMigrationController controller;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(controller.EnsureCloudMenu(w.file.Get()), 0u);
    EXPECT_EQ(BarNames(w.file.Get()), (std::vector<std::string>{"Edit", "Cloud"}));
  }
  w.file->Close();
}

// The menu items' shortcuts are admitted before the tools' and both before
// the special keys; within one kind the first item keeps a key.
TEST_F(WorkspaceMergeTest, CollectShortcutsInItsOrder) {
  WorkspaceBuilder w("Keys.ydw");
  auto edit = w.MakeMenu("Edit", true);
  w.Item(edit, "First", 0, 'Q');
  w.Item(edit, "Second", 0, 'Q');
  auto set = w.MakeToolSet("Basic", "Basic", "Draw", "Draw");
  w.Tool(set, "Line", 0, 0x0C);
  w.Tool(set, "Arc", 0, 0x0C);
  ASSERT_TRUE(w.ok);
  CMigrationController controller;
  ShortcutTable table;
  UsedShortcutSet used;
  w.file->AddRef();
  ASSERT_EQ(CollectShortcuts(controller.mergers, w.file.Get(), table, used), 0u);
  EXPECT_EQ(table.count(TXString(std::string(kItem) + "First")), 1u);
  EXPECT_EQ(table.count(TXString(std::string(kItem) + "Second")), 0u);
  // The same key letter on a tool is another combination.
  EXPECT_EQ(table.count(TXString("net.yardlow.workspaceitem.tool.Line")), 1u);
  EXPECT_EQ(table.count(TXString("net.yardlow.workspaceitem.tool.Arc")), 0u);
  EXPECT_EQ(table.count(SpecialKeyIdentifier(0)), 1u);
  w.file->Close();
}

}  // namespace
