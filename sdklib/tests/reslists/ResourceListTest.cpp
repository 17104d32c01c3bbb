/*
 * Tests the wrapper around a host resource list: who deletes the host's list when wrappers are
 * copied, assigned, rebuilt or released, how rows are found by name, and how a library resource is
 * imported into the document. The ownership tests compare the wrapper's state with the host's
 * counts of live and deleted lists. The last test works on the token registry directly, without
 * setting up a host.
 */
#include "HostRoutines.h"
#include "ReslistsFixture.h"
#include "ydfc/tools/ResourceList.h"

namespace ydhost {
size_t LiveResourceLists();
size_t DeletedResourceLists();
}  // namespace ydhost

using YDFC::Tools::YDResourceList;

namespace {

class ResourceListTest : public reslists::ResListHostTest {
 protected:
  void SetUp() override {
    ResListHostTest::SetUp();
    // The spaces around Door One are there for the trimmed search. The rows come out in this
    // order, so Door One is row 0, Window 1 and Door Two 2.
    for (const char* name : {"  Door One ", "Window", "Door Two"})
      host->Doc().NewResource(ydhost::kSymDefNode, ydhost::FromUtf8(name));
  }
};

TEST_F(ResourceListTest, CopiesShareOneHostListDeletedOnce) {
  auto first = std::make_unique<YDResourceList>();
  EXPECT_EQ(first->Build(16, true), 3);
  int32_t id = first->GetListID();
  ASSERT_NE(id, 0);
  YDResourceList copy(*first);
  EXPECT_EQ(copy.GetListID(), id);
  first.reset();
  EXPECT_EQ(ydhost::DeletedResourceLists(), 0u);
  EXPECT_EQ(copy.GetCount(), 3);
  copy.Release();
  EXPECT_EQ(ydhost::DeletedResourceLists(), 1u);
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(copy.GetListID(), 0);
  // A second Release finds nothing left to give back and must not delete the host list twice.
  copy.Release();
  EXPECT_EQ(ydhost::DeletedResourceLists(), 1u);
}

TEST_F(ResourceListTest, RebuildAssignAndAdopt) {
  YDResourceList list;
  list.Build(16, true);
  list.Build(16, true);
  EXPECT_EQ(ydhost::LiveResourceLists(), 1u) << "the first list went before the second was built";

  YDResourceList& self = list;
  // Assigning a list to itself must not give up the host list before taking it over again, or the
  // three rows would be lost.
  list = self;
  EXPECT_EQ(list.GetCount(), 3);
  YDResourceList empty;
  list = empty;
  EXPECT_EQ(list.GetListID(), 0);
  EXPECT_EQ(ydhost::LiveResourceLists(), 0u);

  int32_t count = 0;
  int32_t id = gSDK->BuildResourceList(16, 0, TXString(), count);
  {
    YDResourceList adopted(id);
    YDResourceList copy = adopted;
    EXPECT_EQ(copy.GetCount(), 3);
  }
  EXPECT_EQ(ydhost::LiveResourceLists(), 1u) << "an adopted list outlives its wrappers";
  // Wrapping a bare ID does not take ownership, so the list has to be deleted here by hand.
  gSDK->DeleteResourceList(id);
}

TEST_F(ResourceListTest, FindByNameAndEntries) {
  YDResourceList list;
  EXPECT_EQ(list.FindIndexByName(TXString("door one"), -7), -7);
  list.Build(16, true);
  EXPECT_EQ(list.FindIndexByName(TXString("door one"), -1), 0) << "trimmed, ignoring case";
  EXPECT_EQ(list.FindIndexByName(TXString("door two"), -1), 2);
  EXPECT_EQ(list.FindIndexByName(TXString("door"), -1), -1);
  TXString name;
  list.GetResourceText2(1, name);
  EXPECT_EQ(name, "Window");
  EXPECT_EQ(list.GetResource(1), gSDK->GetNamedObject(TXString("Window")));
  EXPECT_EQ(list.DeleteResource(0), 1);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.AddResource(gSDK->GetNamedObject(TXString("Window"))), 3);
}

TEST_F(ResourceListTest, FromContentFolderAndImport) {
  namespace fs = std::filesystem;
  fs::path dir = ydhost::StandardFolder(*host, 7, false, u"Doors");
  fs::create_directories(dir);
  fs::copy_file(fs::path(YD_TEST_DATA) / "Symbols/Doors/doors.ydres", dir / "doors.ydres");
  YDResourceList document;
  const int64_t inDocument = document.Build(16, 0, TXString(""), false);
  ASSERT_GT(inDocument, 0);
  // A library kind lists the document's resources, a "-", then the library's.
  YDResourceList list;
  // The three extra rows are the "-" and two library resources. With 3 symbols in the document,
  // row 3 is the "-" and rows 4 and 5 are the library's, so first below is 4.
  EXPECT_EQ(list.Build(16, -7, TXString("Doors"), false), inDocument + 3) << "negative specifiers name the same folder";
  TXString docName, dash;
  list.GetResourceText(0, docName);
  document.GetResourceText(0, dash);
  EXPECT_EQ(docName, dash);
  list.GetResourceText(inDocument, dash);
  EXPECT_EQ(dash, "-");
  EXPECT_EQ(list.GetResource(inDocument), nullptr);
  EXPECT_EQ(list.CallForResource(inDocument), nullptr) << "the \"-\" names no resource";
  EXPECT_EQ(gSDK->GetNamedObject(TXString("-")), nullptr);
  const int64_t first = inDocument + 1;
  TXString folder;
  list.GetResourceText3(first + 1, folder);
  EXPECT_EQ(folder, "Frames");
  EXPECT_EQ(list.GetResource(first), nullptr) << "not in the document yet";
  KDObjectHandle imported = list.CallForResource(first);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Door A")), imported);
  // A second import meets the name: a fixed answer of 0 keeps the existing.
  EXPECT_EQ(list.CallForResource(first, 0), imported);
  KDObjectHandle renamed = list.CallForResource(first, 1);
  ASSERT_NE(renamed, imported);
  TXString renamedName;
  gSDK->GetObjectName(renamed, renamedName);
  EXPECT_EQ(renamedName, "Door A-2");
}

TEST(ResourceListRegistry, TokensNeverZero) {
  auto& r = YDFC::Tools::GetResourceListRegistry();
  uint64_t saved = r.lastToken;
  // The token after the largest value would wrap round to 0, which stands for no list, so the
  // registry has to go on to 1. The registry is shared, so the old counter is put back at the end.
  r.lastToken = UINT64_MAX;
  int32_t id = 0;
  uint64_t token = YDFC::Tools::RegisterResourceList(5, false, id);
  EXPECT_EQ(token, 1u);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(YDFC::Tools::RetainResourceList(0, id), 0);
  YDFC::Tools::ReleaseResourceList(token);
  EXPECT_EQ(token, 0u);
  r.lastToken = saved;
}

}  // namespace
