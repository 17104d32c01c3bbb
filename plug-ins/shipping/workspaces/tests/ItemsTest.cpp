/*
 * Drives the menus, chunks, tools, tool sets and palettes of a workspace file through their
 * interfaces and checks two answers: the returned code and the status the object keeps for
 * GetLastError. Items are created by name through the file, and raw pointers to them are then
 * handed to menus, bars, sets and palettes, which keep references to the definitions. The icon
 * test also edits a saved file and reads it back, and the layout test copies between two open
 * files. Local references go away when a test body ends, before TearDown unloads the module.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "WorkspacesFixture.h"

namespace {
// A fresh workspace open on the fixture's file object.
class ItemsTest : public WorkspacesTest {
 protected:
  void SetUp() override {
    WorkspacesTest::SetUp();
    NewFile(file);
    ASSERT_EQ(file->CreateNew(TXString("Items.ydw")), 0u);
  }
  void TearDown() override {
    // Released before the base unloads the module; as a member, the reference would otherwise
    // outlive TearDown and call into a library that is gone.
    file.Reset();
    WorkspacesTest::TearDown();
  }
  Ref<IWorkspaceFile> file;
};
}  // namespace

TEST_F(ItemsTest, MenusItemsAndChunks) {
  Ref<IWorkspaceMenu> menu;
  Ref<IWorkspaceMenuItem> item, again;
  Ref<IWorkspaceMenuChunk> chunk;
  ASSERT_EQ(file->CreateMenu(TXString("m.File"), &menu), 0u);
  ASSERT_EQ(file->CreateMenuItem(TXString("i.Open"), &item), 0u);
  // Creating a name that exists succeeds and gives a second object for it, so the 7 set through
  // one is read through the other.
  ASSERT_EQ(file->CreateMenuItem(TXString("i.Open"), &again), 0u);
  EXPECT_NE(item.p, again.p);
  EXPECT_EQ(item->SetResourceManagerID(7), 0u);
  int16_t id = 0;
  EXPECT_EQ(again->GetResourceManagerID(id), 0u);  // one element behind both
  EXPECT_EQ(id, 7);
  // Type 4 hands the chunk out but answers its failure; status stays 1.
  EXPECT_EQ(file->CreateMenuChunk(TXString("c.Recent"), 4, &chunk), 15u);
  EXPECT_TRUE(chunk);
  EXPECT_EQ(StatusOf(file.p), 1);
  ASSERT_EQ(file->CreateMenuChunk(TXString("c.Recent"), 3, &chunk), 0u);
  int32_t type = 0;
  EXPECT_EQ(chunk->GetChunkType(type), 0u);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(menu->AddItem(item.p, 0), 0u);
  // Insertion at 0 moves the earlier item to index 1. The chunk is passed with zeros just as the
  // item was, yet GetItem reports 3 for it, so the kind it returns does not come from these
  // arguments.
  EXPECT_EQ(menu->InsertItem(chunk.p, 0, 0), 0u);
  EXPECT_EQ(menu->AddItem(nullptr, 0), 1u);
  EXPECT_EQ(Status(menu.p), 2);
  int16_t count = 0;
  EXPECT_EQ(menu->GetItemCount(count), 0u);
  EXPECT_EQ(count, 2);
  // Entry 0 is the inserted chunk (kind 3), entry 1 the item (kind 0).
  Ref<IYDUnknown> entry;
  int32_t kind = -1;
  EXPECT_EQ(menu->GetItem(0, &entry, kind), 0u);
  EXPECT_EQ(kind, 3);
  EXPECT_NE(dynamic_cast<IWorkspaceMenuChunk*>(entry.p), nullptr);
  EXPECT_EQ(menu->GetItem(1, &entry, kind), 0u);
  EXPECT_EQ(kind, 0);
  EXPECT_NE(dynamic_cast<IWorkspaceMenuItem*>(entry.p), nullptr);
  // The index equal to the count is already past the end: the call fails and empties entry, which
  // still held the item from index 1.
  EXPECT_EQ(menu->GetItem(2, &entry, kind), 1u);
  EXPECT_EQ(Status(menu.p), 10);
  EXPECT_FALSE(entry);
  // A negative index answers 0 with status 10, so a caller must look at the status, not just the
  // result.
  EXPECT_EQ(menu->GetItem(-1, &entry, kind), 0u);
  EXPECT_EQ(Status(menu.p), 10);
  // Menu bar: added twice, two references to one definition.
  Ref<IWorkspaceMenuBar> bar;
  ASSERT_EQ(file->GetMenuBar(&bar), 0u);
  int16_t menus = -1;
  EXPECT_EQ(bar->GetMenuCount(menus), 0u);
  EXPECT_EQ(menus, 0);
  Ref<IWorkspaceMenu> got;
  EXPECT_EQ(bar->GetMenu(0, &got), 1u);
  EXPECT_EQ(Status(bar.p), 10);
  EXPECT_EQ(bar->AddMenu(menu.p), 0u);
  EXPECT_EQ(bar->AddMenu(menu.p), 0u);
  EXPECT_EQ(bar->GetMenuCount(menus), 0u);
  EXPECT_EQ(menus, 2);
  ASSERT_EQ(bar->GetMenu(1, &got), 0u);
  TXString name;
  EXPECT_EQ(got->GetName(name), 0u);
  EXPECT_EQ(name.GetStdString(), "m.File");
  // Display names decode their escapes.
  EXPECT_EQ(menu->SetDisplayName(TXString("A_x20B_x2dC_xZZ_x39_x4")), 0u);
  // Each _x with two hex digits becomes one character: _x20 a space, _x2d a hyphen, _x39 the digit
  // 9. _xZZ has no hex digits and the final _x4 just one, so both stay as text. The name was set
  // through menu and is read through got, which shows the shared definition.
  EXPECT_EQ(got->GetDisplayName(name), 0u);
  EXPECT_EQ(name.GetStdString(), "A B-C_xZZ9_x4");
  // Hex digits count in either case: 4A and 4a both give J, and 2C gives the comma.
  EXPECT_EQ(menu->SetDisplayName(TXString("_x4A_x4a_x2C")), 0u);
  EXPECT_EQ(got->GetDisplayName(name), 0u);
  EXPECT_EQ(name.GetStdString(), "JJ,");
}

TEST_F(ItemsTest, MenuItemShortcutAndSubmenuReplaceEachOther) {
  Ref<IWorkspaceMenu> sub;
  Ref<IWorkspaceMenuItem> item;
  ASSERT_EQ(file->CreateMenu(TXString("m.Sub"), &sub), 0u);
  ASSERT_EQ(file->CreateMenuItem(TXString("i.A"), &item), 0u);
  char key = 'x';
  int32_t mods = -1;
  EXPECT_EQ(item->GetShortcut(key, mods), 105u);
  EXPECT_EQ(Status(item.p), 10);
  // Answers 0 although the key is refused, so only reading back tells whether a shortcut was
  // stored.
  EXPECT_EQ(item->SetShortcut(0x07, 3), 0u);  // not accepted, nothing written
  EXPECT_EQ(item->GetShortcut(key, mods), 105u);
  EXPECT_EQ(item->SetShortcut('A', 5), 0u);
  EXPECT_EQ(item->GetShortcut(key, mods), 0u);
  EXPECT_EQ(key, 'A');
  EXPECT_EQ(mods, 5);
  // The space is the first key taken; 0x1F is not one.
  EXPECT_EQ(item->SetShortcut(0x1F, 1), 0u);
  EXPECT_EQ(item->GetShortcut(key, mods), 0u);
  EXPECT_EQ(key, 'A');
  EXPECT_EQ(item->SetShortcut(' ', 5), 0u);
  EXPECT_EQ(item->GetShortcut(key, mods), 0u);
  EXPECT_EQ(key, ' ');
  // 0x7F is not printable; a byte with its high bit set is a key, 0x80 the first.
  EXPECT_EQ(item->SetShortcut(char(0x7F), 2), 0u);
  EXPECT_EQ(item->GetShortcut(key, mods), 0u);
  EXPECT_EQ(key, ' ');
  EXPECT_EQ(item->SetShortcut(char(0x80), 6), 0u);
  EXPECT_EQ(item->GetShortcut(key, mods), 0u);
  // Where char is signed, 0x80 is held as -128 and would not compare equal to 0x80u, hence the
  // cast.
  EXPECT_EQ(static_cast<unsigned char>(key), 0x80u);
  EXPECT_EQ(mods, 6);
  // Setting a submenu drops the shortcut: GetShortcut goes back to 105, the answer of an item that
  // never had one.
  EXPECT_EQ(item->SetSubmenu(sub.p), 0u);
  EXPECT_EQ(item->GetShortcut(key, mods), 105u);
  Ref<IWorkspaceMenu> back;
  EXPECT_EQ(item->GetSubmenu(&back), 0u);
  TXString name;
  back->GetName(name);
  EXPECT_EQ(name.GetStdString(), "m.Sub");
  EXPECT_EQ(item->SetSubmenu(nullptr), 1u);
  EXPECT_EQ(Status(item.p), 2);
  // Universal names go through the host's stored form and back.
  EXPECT_EQ(item->SetUniversalName(TXString("Open File")), 0u);
  EXPECT_EQ(item->GetUniversalName(name), 0u);
  EXPECT_EQ(name.GetStdString(), "Open File");
}

TEST_F(ItemsTest, ChunkItems) {
  Ref<IWorkspaceMenuChunk> chunk;
  ASSERT_EQ(file->CreateMenuChunk(TXString("c.X"), 1, &chunk), 0u);
  // The text is given with its escape and read back decoded, as "One " with a trailing space.
  EXPECT_EQ(chunk->AddChunkItem(TXString("One_x20"), true, 'K', 2), 0u);
  // Key 0 means no shortcut even with the flag set to true: the item reads back with has false.
  EXPECT_EQ(chunk->AddChunkItem(TXString("Two"), true, 0, 9), 0u);
  int16_t count = 0;
  EXPECT_EQ(chunk->GetChunkItemCount(count), 0u);
  EXPECT_EQ(count, 2);
  TXString text;
  bool has = false;
  char key = 0;
  int32_t mods = 0;
  EXPECT_EQ(chunk->GetChunkItem(0, text, has, key, mods), 0u);
  EXPECT_EQ(text.GetStdString(), "One ");
  EXPECT_TRUE(has);
  EXPECT_EQ(key, 'K');
  EXPECT_EQ(mods, 2);
  EXPECT_EQ(chunk->GetChunkItem(1, text, has, key, mods), 0u);
  EXPECT_FALSE(has);
  // Succeeds on an item without a shortcut, so callers need not test for one first.
  EXPECT_EQ(chunk->RemoveChunkItemShortcut(1), 0u);
  EXPECT_EQ(chunk->GetChunkItem(2, text, has, key, mods), 1u);
  EXPECT_EQ(Status(chunk.p), 10);
  EXPECT_EQ(chunk->RemoveAllChunkItems(), 0u);
  EXPECT_EQ(chunk->GetChunkItemCount(count), 0u);
  EXPECT_EQ(count, 0);
}

TEST_F(ItemsTest, ToolsAndToolSets) {
  Ref<IWorkspaceTool> line, arc;
  Ref<IWorkspaceToolSet> set;
  ASSERT_EQ(file->CreateTool(TXString("t.Line"), &line), 0u);
  ASSERT_EQ(file->CreateTool(TXString("t.Arc"), &arc), 0u);
  ASSERT_EQ(file->CreateToolSet(TXString("s.Basic"), &set), 0u);
  EXPECT_EQ(line->SetShortcut('A', 1), 0u);
  char key = 0;
  int32_t mods = 0;
  EXPECT_EQ(line->GetShortcut(key, mods), 0u);
  EXPECT_EQ(key, 'A');
  Ref<IWorkspaceTool> none;
  bool sub = true;
  EXPECT_EQ(set->GetTool(0, &none, sub), 1u);
  EXPECT_EQ(Status(set.p), 10);
  EXPECT_EQ(set->AddTool(line.p), 0u);
  EXPECT_EQ(set->AddTool(arc.p), 0u);
  EXPECT_EQ(set->AddTool(nullptr), 1u);
  EXPECT_EQ(Status(set.p), 2);
  // arc is now both a tool of the set and a sub-tool of line. The two lists are counted apart: the
  // set still has 2 tools, and line has 1 sub-tool.
  EXPECT_EQ(set->AddSubTool(line.p, arc.p), 0u);
  int16_t count = 0;
  EXPECT_EQ(set->GetToolCount(count), 0u);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(set->GetSubToolCount(line.p, count), 0u);
  EXPECT_EQ(count, 1);
  Ref<IWorkspaceTool> got;
  EXPECT_EQ(set->GetTool(0, &got, sub), 0u);
  EXPECT_TRUE(sub);
  TXString name;
  got->GetName(name);
  EXPECT_EQ(name.GetStdString(), "t.Line");
  EXPECT_EQ(set->GetSubTool(line.p, 0, &got), 0u);
  got->GetName(name);
  EXPECT_EQ(name.GetStdString(), "t.Arc");
  // Icons: the bytes come back as stored, in blocks of the stored size.
  const unsigned char icon[] = {0, 1, 2, 250, 255};
  EXPECT_EQ(set->SetIcon(icon, sizeof icon, nullptr, 0), 0u);
  void* data = nullptr;
  // Both retina outputs start with values that differ from the expected ones, a non-null pointer
  // and 7, to prove that the getter itself writes null and 0 when no retina icon was given.
  void* retina = reinterpret_cast<void*>(1);
  size_t size = 0, retinaSize = 7;
  EXPECT_EQ(set->GetIcon(data, size, retina, retinaSize), 0u);
  ASSERT_EQ(size, sizeof icon);
  EXPECT_EQ(std::memcmp(data, icon, size), 0);
  EXPECT_EQ(retina, nullptr);
  EXPECT_EQ(retinaSize, 0u);
  // The block is the host's: it goes back through the host's routine.
  reinterpret_cast<void (*)(void*)>(host->Routines().Find(504))(data);
}

// The stored icon size comes from the file: one far beyond the bytes the
// icon element holds gives a block of those bytes, not of the size.
TEST_F(ItemsTest, AnIconSizeBeyondItsBytesIsCut) {
  Ref<IWorkspaceToolSet> set;
  ASSERT_EQ(file->CreateToolSet(TXString("s.Icons"), &set), 0u);
  const unsigned char icon[] = {7, 8, 9, 10, 11};
  ASSERT_EQ(set->SetIcon(icon, sizeof icon, icon, 3), 0u);
  set.Reset();
  ASSERT_EQ(file->Save(TXString("Icons.ydw")), 0u);
  // Dropped so that the edited text is read by a new file object and not answered from the
  // document in memory.
  file.Reset();
  std::string text;
  {
    std::ifstream in(UserFolder() / "Icons.ydw");
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The closing > keeps ToolSetIconSize from matching inside ToolSetIconSizeRetina. The first hit
  // is the opening tag, so the number lies between it and the next <: a stored 5 becomes
  // 2147483647, the largest signed 32-bit value.
  for (const char* key : {"ToolSetIconSize>", "ToolSetIconSizeRetina>"}) {
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    const size_t begin = at + std::strlen(key), end = text.find('<', begin);
    text.replace(begin, end - begin, "2147483647");
  }
  WriteUserFile("Icons.ydw", text);
  NewFile(file);
  ASSERT_EQ(file->Open(TXString("Icons.ydw"), 0), 0u);
  ASSERT_EQ(file->GetToolSet(TXString("s.Icons"), &set), 0u);
  void *data = nullptr, *retina = nullptr;
  size_t size = 0, retinaSize = 0;
  EXPECT_EQ(set->GetIcon(data, size, retina, retinaSize), 0u);
  // Must stop the test on a mismatch, since memcmp with a larger size would read past the five
  // bytes of icon.
  ASSERT_EQ(size, sizeof icon);
  EXPECT_EQ(std::memcmp(data, icon, size), 0);
  ASSERT_EQ(retinaSize, 3u);
  EXPECT_EQ(std::memcmp(retina, icon, retinaSize), 0);
  auto release = reinterpret_cast<void (*)(void*)>(host->Routines().Find(504));
  release(data);
  release(retina);
}

TEST_F(ItemsTest, PalettesAndToolPalettes) {
  Ref<IWorkspaceToolPalette> palette;
  ASSERT_EQ(file->CreateToolPalette(TXString("p.Tools"), &palette), 0u);
  int16_t v = 0;
  // A new palette answers built-in values before anything is set: style 2 and position 100, 99.
  EXPECT_EQ(palette->GetToolSetViewStyle(v), 0u);
  EXPECT_EQ(v, 2);
  int16_t x = 0, y = 0;
  EXPECT_EQ(palette->GetPosition(x, y), 0u);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 99);
  EXPECT_EQ(palette->SetPosition(-5, 300), 0u);
  EXPECT_EQ(palette->GetPosition(x, y), 0u);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 300);
  int16_t count = 0;
  EXPECT_EQ(file->GetToolPaletteCount(count), 0u);
  EXPECT_EQ(count, 1);
  Ref<IWorkspaceToolPalette> at;
  EXPECT_EQ(file->GetToolPaletteAt(0, &at), 0u);
  EXPECT_EQ(file->GetToolPaletteAt(1, &at), 1u);
  EXPECT_EQ(StatusOf(file.p), 10);
  // Here -1 fails like the index past the end, unlike GetToolSet and the menu's GetItem, which
  // answer 0 for it.
  EXPECT_EQ(file->GetToolPaletteAt(-1, &at), 1u);
  // Tool-set references.
  Ref<IWorkspaceToolSet> set, got;
  ASSERT_EQ(file->CreateToolSet(TXString("s.A"), &set), 0u);
  EXPECT_EQ(palette->GetToolSetCount(count), 0u);
  EXPECT_EQ(count, 0);
  // The count of an empty palette is a success with 0, yet it leaves status 10 behind.
  EXPECT_EQ(Status(palette.p), 10);
  EXPECT_EQ(palette->AddToolSet(set.p), 0u);
  EXPECT_EQ(palette->AddToolSet(set.p), 0u);
  EXPECT_EQ(palette->GetToolSetCount(count), 0u);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(palette->GetToolSet(1, &got), 0u);
  EXPECT_EQ(palette->GetToolSet(2, &got), 1u);
  EXPECT_EQ(Status(palette.p), 10);
  // Result 0 does not mean that a set was found; the null pointer tells.
  EXPECT_EQ(palette->GetToolSet(-1, &got), 0u);
  EXPECT_FALSE(got);
  // A missing key: the strict getter fails with status 10.
  Ref<IWorkspaceResourceManagerPalette> rm;
  ASSERT_EQ(file->GetResourceManagerPalette(&rm), 0u);
  uint8_t mode = 9;
  EXPECT_EQ(rm->GetResourceViewMode(mode), 105u);
  EXPECT_EQ(Status(rm.p), 10);
  EXPECT_EQ(rm->SetResourceViewMode(200), 0u);
  EXPECT_EQ(rm->GetResourceViewMode(mode), 0u);
  EXPECT_EQ(mode, 200);
  // Delete empties the caller's pointer; a second call answers 15.
  EXPECT_EQ(file->DeleteToolPalette(&palette.p), 0u);
  EXPECT_FALSE(palette);
  EXPECT_EQ(file->DeleteToolPalette(&palette.p), 15u);
  EXPECT_EQ(file->GetToolPaletteCount(count), 0u);
  EXPECT_EQ(count, 0);
}

TEST_F(ItemsTest, CopyPaletteLayoutBringsPositionsAndRectangle) {
  Ref<IWorkspaceFile> other;
  NewFile(other);
  ASSERT_EQ(other->CreateNew(TXString("Other.ydw")), 0u);
  Ref<IWorkspaceAttributesPalette> a;
  ASSERT_EQ(other->GetAttributesPalette(&a), 0u);
  a->SetPosition(11, 22);
  a->SetSize(33, 44);
  a->SetZoomState(false);
  // A torn-off tool palette of the source whose tool set this file has is
  // created here, with the source's settings and its first tool set.
  Ref<IWorkspaceToolSet> sourceSet, ownSet;
  Ref<IWorkspaceToolPalette> sourcePalette;
  ASSERT_EQ(other->CreateToolSet(TXString("Shared"), &sourceSet), 0u);
  ASSERT_EQ(other->CreateToolPalette(TXString("Shared"), &sourcePalette), 0u);
  sourcePalette->AddToolSet(sourceSet.p);
  sourcePalette->SetTearOffToolPaletteStatus(true);
  sourcePalette->SetToolViewStyle(7);
  ASSERT_EQ(file->CreateToolSet(TXString("Shared"), &ownSet), 0u);
  other->SetApplicationOrMonitorRect(1, 2, 3, 4);
  // The visualization palette brings its window state and active panel.
  Ref<IWorkspaceVisualizationPalette> vis;
  ASSERT_EQ(other->GetVisualizationPalette(&vis), 0u);
  vis->SetWindowShadeState(true);
  vis->SetActivePanel(2);
  // The object-info palette brings its separator and active panel, the
  // resource manager its view mode, content view and widths.
  Ref<IWorkspaceObjectInfoPalette> info;
  ASSERT_EQ(other->GetObjectInfoPalette(&info), 0u);
  info->SetSeparatorOneOffset(61);
  info->SetActivePanel(3);
  Ref<IWorkspaceResourceManagerPalette> rm;
  ASSERT_EQ(other->GetResourceManagerPalette(&rm), 0u);
  rm->SetResourceViewMode(5);
  rm->SetContentViewVisible(true);
  rm->SetContentViewWidth(321);
  EXPECT_EQ(file->CopyPaletteLayout(other.p), 0u);
  Ref<IWorkspaceObjectInfoPalette> infoCopy;
  ASSERT_EQ(file->GetObjectInfoPalette(&infoCopy), 0u);
  int16_t separator = 0, infoPanel = 0;
  EXPECT_EQ(infoCopy->GetSeparatorOneOffset(separator), 0u);
  EXPECT_EQ(separator, 61);
  EXPECT_EQ(infoCopy->GetActivePanel(infoPanel), 0u);
  EXPECT_EQ(infoPanel, 3);
  Ref<IWorkspaceResourceManagerPalette> rmCopy;
  ASSERT_EQ(file->GetResourceManagerPalette(&rmCopy), 0u);
  uint8_t viewMode = 0;
  bool contentVisible = false;
  uint16_t contentWidth = 0;
  EXPECT_EQ(rmCopy->GetResourceViewMode(viewMode), 0u);
  EXPECT_EQ(viewMode, 5);
  EXPECT_EQ(rmCopy->GetContentViewVisible(contentVisible), 0u);
  EXPECT_TRUE(contentVisible);
  EXPECT_EQ(rmCopy->GetContentViewWidth(contentWidth), 0u);
  // 321 needs more than one byte (0x141), so a width cut to 8 bits would read back as 65.
  EXPECT_EQ(contentWidth, 321);
  Ref<IWorkspaceVisualizationPalette> visCopy;
  ASSERT_EQ(file->GetVisualizationPalette(&visCopy), 0u);
  bool shade = false;
  int16_t panel = -1;
  visCopy->GetWindowShadeState(shade);
  visCopy->GetActivePanel(panel);
  EXPECT_TRUE(shade);
  EXPECT_EQ(panel, 2);
  Ref<IWorkspaceAttributesPalette> b;
  ASSERT_EQ(file->GetAttributesPalette(&b), 0u);
  int16_t x = 0, y = 0;
  // Preset to the opposite of the expected false, so a getter that writes nothing is caught.
  bool zoom = true;
  b->GetPosition(x, y);
  b->GetZoomState(zoom);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 22);
  EXPECT_FALSE(zoom);
  int16_t w = 0, h = 0;
  b->GetSize(w, h);
  EXPECT_EQ(w, 33);
  EXPECT_EQ(h, 44);
  Ref<IWorkspaceToolPalette> copied;
  // This test never creates a palette named Shared in file, so finding it shows that the copy made
  // it.
  ASSERT_EQ(file->GetToolPalette(TXString("Shared"), &copied), 0u);
  int16_t style = 0, sets = 0;
  copied->GetToolViewStyle(style);
  EXPECT_EQ(style, 7);
  EXPECT_EQ(copied->GetToolSetCount(sets), 0u);
  EXPECT_EQ(sets, 1);
  int16_t r[4] = {};
  file->GetApplicationOrMonitorRect(r[0], r[1], r[2], r[3]);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[3], 4);
}
