// Several documents open at once: one of them active, what the host keeps
// for each going with it, closing returning to the one active before.
#include <cstring>
#include <filesystem>

#include "Fixture.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Documents.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"
#include "ydhost/TypeProperties.h"

namespace {

using namespace ydhost;
namespace fs = std::filesystem;

class OpenDocumentsTest : public CatalogueTest {
 protected:
  template <class Op, class... A>
  auto Call(A&&... args) {
    ModuleScope scope(host, nullptr);
    return (*host.SDK().Get<Op>())(std::forward<A>(args)...);
  }
  bool Open(const fs::path& path) {
    Yardlow::Filing::IFileIdentifier* file = path.empty() ? nullptr : NewFileIdentifier(path);
    const bool ok = Call<YDFC::SDKOps::OpenDocumentPath>(file, false);
    if (file) file->Release();
    return ok;
  }
  void Close() { Call<YDFC::SDKOps::CloseDocument>(); }
  fs::path ActiveFile() {
    Yardlow::Filing::IFileIdentifier* file = NewFileIdentifier();
    bool untitled = false;
    Call<YDFC::SDKOps::GetActiveDocument>(file, untitled);
    fs::path path = untitled ? fs::path() : PathOf(file);
    file->Release();
    return path;
  }
  ObjectId Locus() { return doc().NewObject(kLocusNode).id; }
  fs::path Folder() {
    fs::path folder = fs::temp_directory_path() / ("ydhost-open-documents-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
  }
};

TEST_F(OpenDocumentsTest, AnOpenedDocumentIsActiveBesideTheOthersAndClosingReturnsToThePreviousOne) {
  Document* first = &doc();
  Locus();
  ASSERT_TRUE(Open({}));
  EXPECT_EQ(host.DocumentCount(), 2u);
  Document* second = &doc();
  EXPECT_NE(second, first);
  // The new document is empty: the first one's locus stays with it.
  const size_t empty = second->Size();
  Locus();
  Locus();
  EXPECT_EQ(second->Size(), empty + 2);
  EXPECT_EQ(first->Size(), empty + 1);

  // A third, then the second and the first made active again: closing the
  // first returns to the second, the one active just before it, not to the
  // third, the last opened.
  ASSERT_TRUE(Open({}));
  Document* third = &doc();
  ASSERT_TRUE(host.ActivateDocument(second));
  ASSERT_TRUE(host.ActivateDocument(first));
  Close();
  EXPECT_EQ(host.DocumentCount(), 2u);
  EXPECT_EQ(&doc(), second);
  EXPECT_EQ(doc().Size(), empty + 2);
  Close();
  EXPECT_EQ(&doc(), third);
  // Closing the last leaves a new untitled document.
  Close();
  EXPECT_EQ(host.DocumentCount(), 1u);
  EXPECT_EQ(doc().Size(), empty);
  Document stranger;
  EXPECT_FALSE(host.ActivateDocument(&stranger));
  EXPECT_EQ(Documents(host).journal, (std::vector<std::string>{"open new", "open new", "close", "close", "close"}));
}

TEST_F(OpenDocumentsTest, FilesAndSavedViewsGoWithTheirDocument) {
  const fs::path folder = Folder();
  Locus();
  SavedViews(host).savedViews = {u"Front"};
  Yardlow::Filing::IFileIdentifier* file = NewFileIdentifier(folder / "first.ydx");
  ASSERT_TRUE(Call<YDFC::SDKOps::SaveDocumentAs>(file));
  file->Release();
  Document* first = &doc();

  // A second document saved elsewhere and reopened from its file.
  ASSERT_TRUE(Open({}));
  EXPECT_EQ(ActiveFile(), fs::path());
  EXPECT_EQ(Call<YDFC::SDKOps::GetSavedViewCount>(), 0);
  Locus();
  Locus();
  file = NewFileIdentifier(folder / "second.ydx");
  ASSERT_TRUE(Call<YDFC::SDKOps::SaveDocumentAs>(file));
  file->Release();
  EXPECT_EQ(ActiveFile(), folder / "second.ydx");
  Close();
  EXPECT_EQ(&doc(), first);
  EXPECT_EQ(ActiveFile(), folder / "first.ydx");
  EXPECT_EQ(Call<YDFC::SDKOps::GetSavedViewCount>(), 1);

  // Opening the file makes a third document; a file that cannot be read
  // leaves the active one as it was.
  const size_t firstSize = doc().Size();
  ASSERT_TRUE(Open(folder / "second.ydx"));
  EXPECT_EQ(host.DocumentCount(), 2u);
  EXPECT_EQ(doc().Size(), firstSize + 1);
  EXPECT_EQ(ActiveFile(), folder / "second.ydx");
  Document* reopened = &doc();
  EXPECT_FALSE(Open(folder / "missing.ydx"));
  EXPECT_EQ(&doc(), reopened);
  EXPECT_EQ(host.DocumentCount(), 2u);
  Close();
  EXPECT_EQ(ActiveFile(), folder / "first.ydx");

  // The library form keeps no views: a file opened again brings those its
  // open document has, or those it had when it was last saved.
  SavedViews(host).savedViews.push_back(u"Top");
  ASSERT_TRUE(Open(folder / "first.ydx"));
  EXPECT_EQ(SavedViews(host).savedViews, (std::vector<std::u16string>{u"Front", u"Top"}));
  SavedViews(host).savedViews = {u"Side"};
  Close();
  Close();
  ASSERT_TRUE(Open(folder / "first.ydx"));
  EXPECT_EQ(SavedViews(host).savedViews, std::vector<std::u16string>{u"Front"});
  ASSERT_TRUE(Open(folder / "second.ydx"));
  EXPECT_EQ(Call<YDFC::SDKOps::GetSavedViewCount>(), 0);
  // A copy of the file holds its views too.
  Yardlow::Filing::IFileIdentifier* from = NewFileIdentifier(folder / "first.ydx");
  Yardlow::Filing::IFileIdentifier* to = NewFileIdentifier(folder / "copy.ydx");
  EXPECT_EQ(from->DuplicateOnDisk(to, true), 0);
  from->Release();
  to->Release();
  ASSERT_TRUE(Open(folder / "copy.ydx"));
  EXPECT_EQ(SavedViews(host).savedViews, std::vector<std::u16string>{u"Front"});
  fs::remove_all(folder);
}

// The bytes of a record live in a host handle kept by the owner's node: a
// document opened beside it, or one put in its place, must not find them on
// its own nodes of the same number, and a closed document gives the handles
// back.
// Records attached to records (trees of nested records) go with the record
// or object they hang on, and their handles with them; inside an undo event
// they stay for the undo to bring back.
TEST_F(OpenDocumentsTest, NestedRecordsGiveTheirHandlesBackWithTheirOwner) {
  constexpr int32_t kTag = int32_t(uint32_t('T') << 24 | uint32_t('s') << 16 | uint32_t('t') << 8 | uint32_t('2'));
  auto attach = [&](KDObjectHandle owner, char mark) {
    KDObjectHandle record = Call<YDFC::SDKOps::CreateAttachedData>(owner, kTag, size_t(90));
    EXPECT_NE(record, nullptr);
    if (record) static_cast<char*>(*reinterpret_cast<void**>(record))[84] = mark;
    return record;
  };
  auto tree = [&](ObjectId owner) {
    // A new record goes to the head of its owner's attached list: b, made
    // after d, is found first.
    KDObjectHandle outer = attach(Document::HandleOf(owner), 'a');
    attach(outer, 'd');
    KDObjectHandle inner = attach(outer, 'b');
    attach(inner, 'c');
    return outer;
  };
  const size_t before = LiveMemoryHandles();
  const ObjectId owner = Locus();
  KDObjectHandle outer = tree(owner);
  EXPECT_EQ(LiveMemoryHandles(), before + 4);
  Call<YDFC::SDKOps::DeleteAttachedData>(outer, Document::HandleOf(owner));
  EXPECT_EQ(Call<YDFC::SDKOps::FindAttachedData>(Document::HandleOf(owner), kTag), nullptr);
  EXPECT_EQ(LiveMemoryHandles(), before);

  // The owner deleted without undo: its records' handles go too.
  tree(owner);
  EXPECT_EQ(LiveMemoryHandles(), before + 4);
  Call<YDFC::SDKOps::DeleteObject>(Document::HandleOf(owner), false);
  EXPECT_EQ(LiveMemoryHandles(), before);

  // Inside an undo event the nested records come back with their bytes.
  const ObjectId kept = Locus();
  outer = tree(kept);
  host.Doc().BeginUndoEvent(0);
  Call<YDFC::SDKOps::DeleteAttachedData>(outer, Document::HandleOf(kept));
  EXPECT_EQ(LiveMemoryHandles(), before + 4);
  host.Doc().UndoAndDiscardEvent();
  KDObjectHandle back = Call<YDFC::SDKOps::FindAttachedData>(Document::HandleOf(kept), kTag);
  ASSERT_NE(back, nullptr);
  KDObjectHandle nested = Call<YDFC::SDKOps::FindAttachedData>(back, kTag);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(static_cast<const char*>(*reinterpret_cast<void**>(nested))[84], 'b');
  KDObjectHandle deepest = Call<YDFC::SDKOps::FindAttachedData>(nested, kTag);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(static_cast<const char*>(*reinterpret_cast<void**>(deepest))[84], 'c');
}

TEST_F(OpenDocumentsTest, RecordHandlesBelongToTheirDocument) {
  constexpr int32_t kTag = int32_t(uint32_t('T') << 24 | uint32_t('s') << 16 | uint32_t('t') << 8 | uint32_t('1'));
  auto write = [&](ObjectId owner, const char* text) {
    KDObjectHandle record = Call<YDFC::SDKOps::CreateAttachedData>(Document::HandleOf(owner), kTag, size_t(100));
    EXPECT_NE(record, nullptr);
    if (record) std::memcpy(static_cast<char*>(*reinterpret_cast<void**>(record)) + 84, text, std::strlen(text) + 1);
    return record;
  };
  auto read = [&](ObjectId owner) -> std::string {
    KDObjectHandle record = Call<YDFC::SDKOps::FindAttachedData>(Document::HandleOf(owner), kTag);
    return record ? std::string(static_cast<const char*>(*reinterpret_cast<void**>(record)) + 84) : "(none)";
  };
  const size_t handlesBefore = LiveMemoryHandles();
  const ObjectId owner = Locus();
  write(owner, "first");
  EXPECT_EQ(read(owner), "first");

  // The same object number in a second document, with a record of its own.
  ASSERT_TRUE(Open({}));
  const ObjectId other = Locus();
  ASSERT_EQ(other, owner);
  EXPECT_EQ(read(other), "(none)");
  write(other, "second");
  EXPECT_EQ(read(other), "second");
  Close();
  EXPECT_EQ(read(owner), "first");
  EXPECT_EQ(LiveMemoryHandles(), handlesBefore + 1);

  // A document put in the active one's place starts without its records.
  host.ReplaceDocument(std::make_unique<Document>());
  EXPECT_EQ(LiveMemoryHandles(), handlesBefore);
  const ObjectId fresh = Locus();
  ASSERT_EQ(fresh, owner);
  KDObjectHandle record = Call<YDFC::SDKOps::CreateAttachedData>(Document::HandleOf(fresh), kTag, size_t(100));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(static_cast<const char*>(*reinterpret_cast<void**>(record))[84], 0);
}

// A plug-in object kind's code reference is the same in every open document,
// and another kind never has it, though each document numbers its formats
// anew: what a kind says by it stays with that kind. A window whose format
// has the index a door's format had in the first document is regenerated
// anew, not kept as the door kind's objects are.
TEST_F(OpenDocumentsTest, CodeReferencesBelongToTheKindInEveryDocument) {
  void* out = nullptr;
  ASSERT_EQ(host.Query(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  auto codeRef = [&](const char* kind) {
    EXPECT_TRUE(Call<YDFC::SDKOps::PreparePluginObject>(TXString(kind), false));
    int32_t ref = 0;
    EXPECT_EQ(props->GetCodeRefID(Document::HandleOf(doc().FindNamed(FromUtf8(kind))), ref), 0);
    return ref;
  };
  const int32_t door = codeRef("Door");
  const ObjectId doorFormat = doc().FindNamed(u"Door");
  // The door kind keeps its objects' content through regeneration.
  props->SetObjectTypeProperty(door, 20, true);

  ASSERT_TRUE(Open({}));
  const int32_t window = codeRef("Window");
  ASSERT_EQ(doc().FindNamed(u"Window"), doorFormat);
  EXPECT_NE(window, door);
  EXPECT_EQ(codeRef("Door"), door);
  int32_t value = 0;
  EXPECT_FALSE(ObjectTypeProperty(host, window, 20, value));

  KDObjectHandle object = Call<YDFC::SDKOps::CreateSymbolInstance>(TXString("Window"), WorldPt{}, 0.0, false);
  ASSERT_NE(object, nullptr);
  Call<YDFC::SDKOps::ResetObject>(object);
  const size_t drawing = doc().ListOf(Document::IdOf(object), ListKind::Members).size();
  EXPECT_GT(drawing, 0u);
  Call<YDFC::SDKOps::ResetObject>(object);
  EXPECT_EQ(doc().ListOf(Document::IdOf(object), ListKind::Members).size(), drawing);
  props->Release();
}

}  // namespace
