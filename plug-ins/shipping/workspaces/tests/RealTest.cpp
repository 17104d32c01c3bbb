// Written workspaces checked by other readers: xmllint, Python's
// ElementTree, and canonical XML of a file opened and saved unchanged.
#include <cstdlib>

#include "IIdentifierService.h"
#include "WorkspacesFixture.h"

namespace {
// Gives what std::system reports: 0 when the command ran and succeeded, another value when it
// failed or could not be started.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
// Single quotes keep a path with spaces one argument for the shell.
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
}  // namespace

// Builds a document with a menu, a chunk, a tool, a tool set, a palette and a key, so that the
// outside readers meet these kinds of element linked to each other in one file.
TEST_F(WorkspacesTest, WrittenWorkspaceIsWellFormedAndReadable) {
  Ref<IWorkspaceFile> file;
  NewFile(file);
  ASSERT_EQ(file->CreateNew(TXString("Real.ydw")), 0u);
  const std::string ns = "net.yardlow.workspaceitem.";
  Ref<IWorkspaceMenu> menu;
  Ref<IWorkspaceMenuItem> item;
  Ref<IWorkspaceMenuChunk> chunk;
  Ref<IWorkspaceTool> tool;
  Ref<IWorkspaceToolSet> set;
  Ref<IWorkspaceToolPalette> palette;
  Ref<IWorkspaceMenuBar> bar;
  ASSERT_EQ(file->CreateMenu(TXString(ns + "menu.Drafting"), &menu), 0u);
  menu->SetDisplayName(TXString("Drafting"));
  ASSERT_EQ(file->CreateMenuItem(TXString(ns + "menuitem.Line"), &item), 0u);
  ASSERT_EQ(file->CreateMenuChunk(TXString(ns + "menuchunk.Recent"), 1, &chunk), 0u);
  chunk->AddChunkItem(TXString("Recent"), true, 'E', 1);
  ASSERT_EQ(menu->AddItem(item.p, 0), 0u);
  ASSERT_EQ(menu->AddItem(chunk.p, 1), 0u);
  ASSERT_EQ(file->GetMenuBar(&bar), 0u);
  ASSERT_EQ(bar->AddMenu(menu.p), 0u);
  ASSERT_EQ(file->CreateTool(TXString(ns + "tool.Line"), &tool), 0u);
  ASSERT_EQ(file->CreateToolSet(TXString(ns + "toolset.Basic"), &set), 0u);
  ASSERT_EQ(set->AddTool(tool.p), 0u);
  ASSERT_EQ(file->CreateToolPalette(TXString(ns + "palette.Tools"), &palette), 0u);
  ASSERT_EQ(palette->AddToolSet(set.p), 0u);
  ASSERT_EQ(file->SetMiscellaneousKey(9, 0x07), 0u);
  // The empty name saves under the one given to CreateNew, which is the path checked next. The
  // file must be on disk before the readers start.
  ASSERT_EQ(file->Save(TXString()), 0u);
  std::filesystem::path written = UserFolder() / "Real.ydw";
  EXPECT_EQ(Shell("xmllint --noout " + Quote(written)), 0);
  EXPECT_EQ(Shell("/usr/bin/python3 " + Quote(std::filesystem::path(YD_TEST_DATA_DIR) / "check_workspace.py") + " " +
                Quote(written)),
            0);
}

TEST_F(WorkspacesTest, OpenedAndSavedUnchangedIsCanonicallyEqual) {
  // copy_file does not create missing parent folders, so the user folder must exist first.
  std::filesystem::create_directories(UserFolder());
  std::filesystem::path original = std::filesystem::path(YD_TEST_DATA_DIR) / "Fixture.ydw";
  // Works on a copy, because Save writes to the opened file and the test data must stay as it is.
  std::filesystem::copy_file(original, UserFolder() / "Fixture.ydw");
  {
    Ref<IWorkspaceFile> file;
    NewFile(file);
    ASSERT_EQ(file->Open(TXString("Fixture.ydw"), 1), 0u);
    ASSERT_EQ(file->Save(TXString()), 0u);
    ASSERT_EQ(file->Close(), 0u);
  }
  std::filesystem::path a = root / "a.c14n", b = root / "b.c14n";
  ASSERT_EQ(Shell("xmllint --c14n " + Quote(original) + " > " + Quote(a)), 0);
  ASSERT_EQ(Shell("xmllint --c14n " + Quote(UserFolder() / "Fixture.ydw") + " > " + Quote(b)), 0);
  EXPECT_EQ(Shell("cmp " + Quote(a) + " " + Quote(b)), 0);
}
