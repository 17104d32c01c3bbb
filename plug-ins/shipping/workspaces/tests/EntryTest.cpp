/*
 * Checks the module's class registrations, the create and delete actions of its entry point, the
 * reference counts of the objects it hands out, and the positions of virtual members in the
 * interfaces. kTable is the shared yardstick: registrations must match it row by row, and the same
 * rows then drive creation and deletion. An object obtained from the create action is given back
 * through the delete action, since releasing it does not destroy it. The slot tests turn member
 * pointers into numbers with SlotOf and compare them with literals. The last test covers the key
 * names and their lookup by index.
 */
#include <cstring>
#include <set>

#include "HostFiling.h"
#include "IIdentifierService.h"
#include "Keys.h"
#include "ModuleLink.h"
#include "WorkspacesFixture.h"

namespace {
// The order matters: row i is compared with registration i, and the row after it serves as the
// wrong class in the deletion test. The loops below run to a literal 15, so a row added here needs
// those literals changed as well.
const YDIID* const kTable[] = {
    &IID_IWorkspaceTool,          &IID_IWorkspaceToolSet,          &IID_IWorkspacePalette,
    &IID_IWorkspaceSizeablePalette, &IID_IWorkspaceToolPalette,    &IID_IWorkspaceMenuItem,
    &IID_IWorkspaceMenu,          &IID_IWorkspaceMenuBar,          &IID_IWorkspaceFile,
    &IID_IWorkspaceAttributesPalette, &IID_IWorkspaceObjectInfoPalette, &IID_IWorkspaceNavigationPalette,
    &IID_IWorkspaceVisualizationPalette, &IID_IWorkspaceResourceManagerPalette, &IID_IWorkspaceMenuChunk,
};

// The vtable slot of a virtual member on this ABI: destructors take two
// entries, so slot n of the interface (n >= 1) is entry n + 1.
template <class F>
size_t SlotOf(F f) {
  // For a virtual member, the first word of the member pointer is one plus the byte offset of its
  // vtable entry. With 8-byte pointers, slot 3 is entry 4 at offset 32, so raw is 33 and (33 - 1)
  // / 8 - 1 gives 3 again. A non-virtual member would put a code address here and yield a
  // meaningless number.
  uintptr_t raw;
  static_assert(sizeof(F) >= sizeof(raw));
  // The language has no cast from a member pointer to an integer, so the bytes are copied. Only
  // the first word is taken; the rest of the member pointer holds the adjustment of this, which
  // does not affect the slot.
  std::memcpy(&raw, &f, sizeof raw);
  return (raw - 1) / sizeof(void*) - 1;
}
}  // namespace

TEST_F(WorkspacesTest, RegistersFifteenProvidersInTableOrder) {
  // A fatal check, because the loop indexes registrations up to 14 and would read past the end of
  // a shorter list.
  ASSERT_EQ(module->registrations.size(), 15u);
  for (size_t i = 0; i < 15; ++i) {
    // The identifiers are compared by value, not by address, so the module may keep its own copies
    // of them.
    EXPECT_EQ(module->registrations[i].classID, *kTable[i]) << i;
    EXPECT_TRUE(module->registrations[i].provider);
  }
}

// Each row goes through the whole life of an object: create, count up and down, a refused delete,
// then the real delete. The refused delete has to come first, while the object is still there to
// be examined.
TEST_F(WorkspacesTest, CreatesEachRowAndDestroysOnlyItsOwnClass) {
  for (size_t i = 0; i < 15; ++i) {
    IYDUnknown* object = nullptr;
    ASSERT_EQ(host->Entry(module, kYDActionCreate, *kTable[i], object), 0) << i;
    ASSERT_NE(object, nullptr);
    // A new object holds no reference: the count starts at 0.
    EXPECT_EQ(object->AddRef(), 1u);
    // Reaching zero does not end the object; the lines below go on using it.
    EXPECT_EQ(object->Release(), 0u);
    // The next row's class is another one: nothing is destroyed.
    IYDUnknown* same = object;
    // The modulo wraps the last row round to the first: for i = 14 the class passed is row 15 % 15
    // = 0. The pointer goes in through a second variable, so a callee that cleared or replaced it
    // would be caught by the comparison with object.
    EXPECT_EQ(host->Entry(module, kYDActionDelete, *kTable[(i + 1) % 15], same), kYDEntryFailed) << i;
    EXPECT_EQ(same, object);
    EXPECT_EQ(object->AddRef(), 1u);  // still alive
    // Brings the count back to 0, so that the delete below meets the object in the state in which
    // it was created.
    object->Release();
    EXPECT_EQ(host->Entry(module, kYDActionDelete, *kTable[i], object), 0) << i;
  }
  // With a null object the outcome depends on the class. Creating a class that is not in the table
  // fails, yet deleting that class answers 0, while deleting a table class without an object
  // fails.
  IYDUnknown* none = nullptr;
  EXPECT_EQ(host->Entry(module, kYDActionCreate, IID_IIdentifierService, none), kYDEntryFailed);
  EXPECT_EQ(host->Entry(module, kYDActionDelete, IID_IIdentifierService, none), 0);
  EXPECT_EQ(host->Entry(module, kYDActionDelete, IID_IWorkspaceMenu, none), kYDEntryFailed);
  EXPECT_EQ(host->Entry(module, kYDActionShutDown, YDIID{}, none), 0);
}

TEST_F(WorkspacesTest, ReferenceCountsNeverDestroyAndUnreferencedObjectsAnswerFour) {
  IYDUnknown* object = nullptr;
  ASSERT_EQ(host->Entry(module, kYDActionCreate, IID_IWorkspaceMenu, object), 0);
  auto* menu = static_cast<IWorkspaceMenu*>(object);
  // 77 is a marker. It must survive the first GetLastError, which shows that an unreferenced
  // object answers 4 without writing its output.
  int32_t status = 77;
  EXPECT_EQ(menu->GetLastError(status), 4u);
  EXPECT_EQ(status, 77);
  TXString name;
  EXPECT_EQ(menu->GetName(name), 4u);
  EXPECT_EQ(menu->AddRef(), 1u);
  EXPECT_EQ(menu->AddRef(), 2u);
  EXPECT_EQ(menu->Release(), 1u);
  // One reference is left after two AddRef calls and one Release, so the call is now carried out
  // and overwrites the marker with 0.
  EXPECT_EQ(menu->GetLastError(status), 0u);
  EXPECT_EQ(status, 0);
  // Unbound: a node-using operation answers 1 with status 1.
  EXPECT_EQ(menu->SetResourceManagerID(3), 1u);
  menu->GetLastError(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(menu->Release(), 0u);
  // A Release at count 0 stays at 0 instead of wrapping to a huge unsigned value. The object still
  // exists and answers 4 again, until the delete action removes it.
  EXPECT_EQ(menu->Release(), 0u);
  EXPECT_EQ(menu->GetName(name), 4u);
  EXPECT_EQ(host->Entry(module, kYDActionDelete, IID_IWorkspaceMenu, object), 0);
}

// Callers built against these interfaces reach members by position, so a virtual inserted, removed
// or moved ahead of a listed member shifts its number and fails here. Members near the end of an
// interface guard the most, as their number depends on all the virtuals before them.
TEST_F(WorkspacesTest, InterfacesKeepTheirSlots) {
  EXPECT_EQ(SlotOf(&IWorkspaceFile::CreateNew), 3u);
  EXPECT_EQ(SlotOf(&IWorkspaceFile::GetMenuBar), 10u);
  EXPECT_EQ(SlotOf(&IWorkspaceFile::GetAttributesPalette), 33u);
  EXPECT_EQ(SlotOf(&IWorkspaceFile::GetLastError), 44u);
  EXPECT_EQ(SlotOf(&IWorkspaceFile::GetFloatingWindowsDockingNode), 52u);
  EXPECT_EQ(SlotOf(&IWorkspaceMenuBar::GetLastError), 6u);
  EXPECT_EQ(SlotOf(&IWorkspaceMenu::GetLastError), 12u);
  EXPECT_EQ(SlotOf(&IWorkspaceMenuChunk::GetLastError), 15u);
  EXPECT_EQ(SlotOf(&IWorkspaceMenuItem::GetLastError), 13u);
  EXPECT_EQ(SlotOf(&IWorkspaceTool::GetLastError), 11u);
  EXPECT_EQ(SlotOf(&IWorkspaceToolSet::GetLastError), 14u);
  EXPECT_EQ(SlotOf(&IWorkspacePalette::GetLastError), 12u);
  EXPECT_EQ(SlotOf(&IWorkspaceSizeablePalette::GetSize), 14u);
  EXPECT_EQ(SlotOf(&IWorkspaceAttributesPalette::GetZoomState), 16u);
  EXPECT_EQ(SlotOf(&IWorkspaceObjectInfoPalette::GetActivePanel), 18u);
  EXPECT_EQ(SlotOf(&IWorkspaceNavigationPalette::GetActivePanel), 16u);
  EXPECT_EQ(SlotOf(&IWorkspaceResourceManagerPalette::GetPreviewViewHeight), 26u);
  EXPECT_EQ(SlotOf(&IWorkspaceToolPalette::GetTearOffToolPaletteStatus), 33u);
}

// The host services the library reaches its documents and identifiers
// through keep the slots of their boundary.
TEST(WorkspaceHostServices, KeepTheirSlots) {
  using Yardlow::Filing::IApplicationFolders;
  using Yardlow::Filing::IFileIdentifier;
  using Yardlow::Filing::IXMLFile;
  using Yardlow::Filing::IXMLFileNode;
  using Yardlow::Workspaces::IIdentifierService;
  // slot is computed from the member pointer when the table is built and expected is the literal
  // it must equal; name only labels a failure.
  struct Row {
    const char* name;
    size_t slot, expected;
  };
  // SetInFolder is cast to its full signature because the bare name is overloaded, and template
  // deduction in SlotOf needs one definite member.
  const Row slots[] = {
      {"IFileIdentifier::SetInFolder", SlotOf(static_cast<Yardlow::Filing::YDError (IFileIdentifier::*)(Yardlow::Filing::IFolderIdentifier*, const TXString&)>(&IFileIdentifier::SetInFolder)), 3},
      {"IFileIdentifier::SetInStandardFolder", SlotOf(&IFileIdentifier::SetInStandardFolder), 4},
      {"IFileIdentifier::Clear", SlotOf(&IFileIdentifier::Clear), 6},
      {"IFileIdentifier::ExistsOnDisk", SlotOf(&IFileIdentifier::ExistsOnDisk), 8},
      {"IFileIdentifier::GetFileName", SlotOf(&IFileIdentifier::GetFileName), 10},
      {"IFileIdentifier::GetAttributes", SlotOf(&IFileIdentifier::GetAttributes), 16},
      {"IApplicationFolders file in location", SlotOf(&IApplicationFolders::GetStandardFolderFile), 9},
      {"IApplicationFolders::GetStandardFolderInUserRoot", SlotOf(&IApplicationFolders::GetStandardFolderInUserRoot),
       12},
      {"IApplicationFolders::NotifyNewFileInLocation", SlotOf(&IApplicationFolders::NotifyNewFileInLocation), 16},
      {"IXMLFile::CreateNew", SlotOf(&IXMLFile::CreateNew), 3},
      {"IXMLFile::ReadFile", SlotOf(&IXMLFile::ReadFile), 4},
      {"IXMLFile::WriteFile", SlotOf(&IXMLFile::WriteFile), 6},
      {"IXMLFile::GetRootNode", SlotOf(&IXMLFile::GetRootNode), 8},
      {"IXMLFileNode::GetNodeName", SlotOf(&IXMLFileNode::GetNodeName), 4},
      {"IXMLFileNode::GetNodeValue", SlotOf(&IXMLFileNode::GetNodeValue), 6},
      {"IXMLFileNode::SetNodeValue", SlotOf(&IXMLFileNode::SetNodeValue), 7},
      {"IXMLFileNode::DeleteNode", SlotOf(&IXMLFileNode::DeleteNode), 8},
      {"IXMLFileNode::GetNodeAttributeValue", SlotOf(&IXMLFileNode::GetNodeAttributeValue), 9},
      {"IXMLFileNode::SetNodeAttributeValue", SlotOf(&IXMLFileNode::SetNodeAttributeValue), 10},
      {"IXMLFileNode::DeleteNodeAttribute", SlotOf(&IXMLFileNode::DeleteNodeAttribute), 11},
      {"IXMLFileNode::GetNodeBinaryValue", SlotOf(&IXMLFileNode::GetNodeBinaryValue), 12},
      {"IXMLFileNode::SetNodeBinaryValue", SlotOf(&IXMLFileNode::SetNodeBinaryValue), 14},
      {"IXMLFileNode::CreateChildNode", SlotOf(&IXMLFileNode::CreateChildNode), 17},
      {"IXMLFileNode::GetParentNode", SlotOf(&IXMLFileNode::GetParentNode), 21},
      {"IXMLFileNode::GetFirstChildNode", SlotOf(&IXMLFileNode::GetFirstChildNode), 22},
      {"IXMLFileNode::GetFirstChildNodeForRemoval", SlotOf(&IXMLFileNode::GetFirstChildNodeForRemoval), 23},
      {"IXMLFileNode::GetNextSiblingNode", SlotOf(&IXMLFileNode::GetNextSiblingNode), 24},
      {"IXMLFileNode::GetNextChildNodeForRemoval", SlotOf(&IXMLFileNode::GetNextChildNodeForRemoval), 25},
      {"IXMLFileNode::FindChildNode", SlotOf(&IXMLFileNode::FindChildNode), 26},
      {"IXMLFileNode::GetLastError", SlotOf(&IXMLFileNode::GetLastError), 27},
      {"IXMLFileNode::InsertChildNode", SlotOf(&IXMLFileNode::InsertChildNode), 29},
      {"IIdentifierService::GetItemIdentifier", SlotOf(&IIdentifierService::GetItemIdentifier), 4},
      {"IIdentifierService::ToStoredName", SlotOf(&IIdentifierService::ToStoredName), 6},
      {"IIdentifierService::FromStoredName", SlotOf(&IIdentifierService::FromStoredName), 7},
  };
  for (const Row& r : slots) EXPECT_EQ(r.slot, r.expected) << r.name;
}

TEST(WorkspaceKeys, VocabularyAndIndexTables) {
  size_t count = 0;
  const TXString* const* keys = WSKeys::AllKeys(count);
  EXPECT_EQ(count, 94u);
  // The set drops repeated texts, so a size equal to count proves that no two keys share a name.
  // Two equal names would leave 93.
  std::set<std::string> texts;
  for (size_t i = 0; i < count; ++i) texts.insert(keys[i]->GetStdString());
  EXPECT_EQ(texts.size(), 94u);
  struct Row {
    bool misc;
    int32_t index;
    const char* name;
  };
  // The flag chooses the lookup function: true for miscellaneous, false for constraint names. Each
  // table is probed at its first and last named index, one above that, and at -1, so the lookups
  // must cope with an index outside the table.
  const Row rows[] = {{false, 0, "SnapToGrid"}, {false, 7, "ConstrainTangent"}, {false, 8, ""},
                      {false, -1, ""},          {true, 0, "GroupMode1"},        {true, 16, "EnableMultipleviewpanes"},
                      {true, 17, ""},           {true, -1, ""}};
  for (const Row& r : rows)
    EXPECT_EQ((r.misc ? WSKeys::MiscellaneousKeyName(r.index) : WSKeys::ConstraintKeyName(r.index)).GetStdString(),
              r.name)
        << r.index;
}
