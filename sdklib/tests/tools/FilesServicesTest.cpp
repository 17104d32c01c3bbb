// The host's file services as plug-in code reaches them: identifiers, the
// standard folders of the sandbox, raw and standard files, XML documents.
#include "InterfaceSlots.h"
#include "ToolsFixture.h"

using namespace Yardlow::Filing;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the fixture; the name groups the tests that need a running host, while the slot
// test below does without one.
class FileServices : public ToolsHostTest {};

// The file identifier and the standard folders keep the host's slots,
// those the callers name and the ones between them in their order.
TEST(FileServiceSlots, EveryOperationInItsSlot) {
  // A caller built against an interface reaches a virtual method by its position in the table. A
  // method added, removed or moved shifts the ones behind it, and such a caller would then run a
  // different operation. The numbers here start at 3 and run to 20 without a gap. The cast picks
  // one overload of SetInFolder, as the bare name does not say which one is meant.
  ExpectSlotOrder<IFileIdentifier>({{SlotOf(static_cast<YDError (IFileIdentifier::*)(IFolderIdentifier*, const TXString&)>(
                                        &IFileIdentifier::SetInFolder)),
                                    3},
                                    {SlotOf(&IFileIdentifier::SetInStandardFolder), 4},
                                    {SlotOf(&IFileIdentifier::SetFullPath), 5},
                                    {SlotOf(&IFileIdentifier::Clear), 6},
                                    {SlotOf(&IFileIdentifier::IsValid), 7},
                                    {SlotOf(&IFileIdentifier::ExistsOnDisk), 8},
                                    {SlotOf(&IFileIdentifier::GetFileFullPath), 9},
                                    {SlotOf(&IFileIdentifier::GetFileName), 10},
                                    {SlotOf(&IFileIdentifier::GetFileExtension), 11},
                                    {SlotOf(&IFileIdentifier::SetFileName), 12},
                                    {SlotOf(&IFileIdentifier::SetFileExtension), 13},
                                    {SlotOf(&IFileIdentifier::GetFileNameWithoutExtension), 14},
                                    {SlotOf(&IFileIdentifier::GetFolder), 15},
                                    {SlotOf(&IFileIdentifier::GetAttributes), 16},
                                    {SlotOf(&IFileIdentifier::SetAttributes), 17},
                                    {SlotOf(&IFileIdentifier::DeleteOnDisk), 18},
                                    {SlotOf(&IFileIdentifier::RenameOnDisk), 19},
                                    {SlotOf(&IFileIdentifier::DuplicateOnDisk), 20}});
  // Some slots are not listed here, such as 5 to 8 and 21 to 30. The listed numbers still hold
  // them in place: if one operation fell out of the last gap, FindFileInStandardFolders would move
  // from 31 to 30.
  ExpectSlotOrder<IApplicationFolders>({{SlotOf(&IApplicationFolders::GetFolderName), 3},
                                        {SlotOf(&IApplicationFolders::EnumerateFolder), 4},
                                        {SlotOf(&IApplicationFolders::GetStandardFolderFile), 9},
                                        {SlotOf(&IApplicationFolders::GetStandardFolderInUserRoot), 12},
                                        {SlotOf(&IApplicationFolders::GetStandardFolderInApplicationRoot), 13},
                                        {SlotOf(&IApplicationFolders::GetApplicationFolder), 14},
                                        {SlotOf(&IApplicationFolders::GetUserFolder), 15},
                                        {SlotOf(&IApplicationFolders::NotifyNewFileInLocation), 16},
                                        {SlotOf(&IApplicationFolders::GetWorkgroupFolderCount), 17},
                                        {SlotOf(&IApplicationFolders::GetWorkgroupFolder), 18},
                                        {SlotOf(&IApplicationFolders::FindFileInHostFolders), 20},
                                        {SlotOf(&IApplicationFolders::FindFileInStandardFolders), 31}});
  // The folder identifier has one more way to be set than the file's (the
  // standard folder itself), so its later slots lie one further on.
  ExpectSlotOrder<IFolderIdentifier>({{SlotOf(&IFolderIdentifier::SetFromParent), 3},
                                      {SlotOf(&IFolderIdentifier::SetBySpecifier), 4},
                                      {SlotOf(&IFolderIdentifier::SetStandardFolder), 5},
                                      {SlotOf(static_cast<YDError (IFolderIdentifier::*)(const TXString&)>(&IFolderIdentifier::Set)), 6},
                                      {SlotOf(&IFolderIdentifier::Clear), 7},
                                      {SlotOf(&IFolderIdentifier::IsValid), 8},
                                      {SlotOf(&IFolderIdentifier::ExistsOnDisk), 9},
                                      {SlotOf(&IFolderIdentifier::GetFullPath), 10},
                                      {SlotOf(&IFolderIdentifier::GetName), 11},
                                      {SlotOf(&IFolderIdentifier::GetParentFolder), 12},
                                      {SlotOf(&IFolderIdentifier::EnumerateContents), 13},
                                      {SlotOf(&IFolderIdentifier::GetAttributes), 14},
                                      {SlotOf(&IFolderIdentifier::CreateOnDisk), 17},
                                      {SlotOf(&IFolderIdentifier::DeleteOnDisk), 18},
                                      {SlotOf(&IFolderIdentifier::Refresh), 19},
                                      {SlotOf(&IFolderIdentifier::DuplicateOnDisk), 20}});
  // The standard file: the opens and the close first, the whole text at 16,
  // the text writer at 26 and the line operations after it.
  ExpectSlotOrder<IStdFile>({{SlotOf(&IStdFile::OpenRead), 3},
                             {SlotOf(&IStdFile::OpenWrite), 4},
                             {SlotOf(&IStdFile::OpenNewWrite), 5},
                             {SlotOf(&IStdFile::Close), 6},
                             {SlotOf(&IStdFile::GetEOF), 7},
                             {SlotOf(&IStdFile::ReadText), 16},
                             {SlotOf(&IStdFile::WriteString), 26},
                             {SlotOf(&IStdFile::ReadBOM), 27},
                             {SlotOf(&IStdFile::WriteUTF8Marker), 28},
                             {SlotOf(&IStdFile::ReadStringLine), 29},
                             {SlotOf(&IStdFile::WriteStringLine), 30},
                             {SlotOf(&IStdFile::WriteNewLine), 31}});
}

// The file of a name by a code: for a location of single files, the file
// there whether it exists yet or not; for a standard folder, the copy that
// holds it. The search of every copy of a standard folder finds a workspace
// that only the application's copy holds.
TEST_F(FileServices, FilesByLocationAndByStandardFolder) {
  InModule([&] {
    auto folders = Query<IApplicationFolders>(IID_IApplicationFolders);
    ASSERT_TRUE(folders);
    const fs::path user = ydhost::Roots(*host).user;
    // The three files lie in different places on purpose: Shipped.ydw and only.txt exist just
    // below the application's root, Mine.ydw just below the user's. From the path in an answer the
    // test can tell which copy was taken.
    WriteFileBytes(AppRoot() / "Workspaces" / "Shipped.ydw", "<Shipped/>");
    WriteFileBytes(AppRoot() / "Data" / "only.txt", "d");
    WriteFileBytes(user / "Workspaces" / "Mine.ydw", "<Mine/>");
    const struct {
      // Selects the call: "search" means FindFileInStandardFolders, the other text
      // GetStandardFolderFile.
      const char* how;
      int32_t code;
      const char* name;
      YDError answer;
      fs::path path;  // empty: none
      // Kept apart from the answer, because a location of single files answers kFilingOK for a
      // file that is not there yet.
      bool exists;
      bool inUser;  // the search's answer: the copy is the user's
    } rows[] = {{"slot 9", kLocationUserWorkspaces, "Shipped.ydw", kFilingOK, user / "Workspaces" / "Shipped.ydw", false, false},
                {"search", 4, "Shipped.ydw", kFilingOK, AppRoot() / "Workspaces" / "Shipped.ydw", true, false},
                {"search", 4, "Mine.ydw", kFilingOK, user / "Workspaces" / "Mine.ydw", true, true},
                {"search", 4, "none.ydw", kFilingNotFound, fs::path(), false, false},
                {"slot 9", 3, "only.txt", kFilingOK, AppRoot() / "Data" / "only.txt", true, false},
                {"slot 9", 3, "none.txt", kFilingNotFound, fs::path(), false, false}};
    // Shipped.ydw shows the difference between the two calls. By the location code it is the path
    // below the user's root, where no such file exists; by the search it is the application's
    // file, which does. A standard folder code such as 3 refuses a name that it does not find, as
    // none.txt shows.
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.how) + " " + row.name);
      IFileIdentifier* file = nullptr;
      const TXString name(row.name);
      // Starts as the opposite of the expected answer, so a call that leaves it alone fails the
      // check. This holds for none.ydw too: a search without a result must still set it to false.
      bool inUser = !row.inUser;
      const bool search = std::string(row.how) == "search";
      const YDError answer = search ? folders->FindFileInStandardFolders(row.code, name, &file, &inUser)
                                    : folders->GetStandardFolderFile(row.code, name, &file);
      EXPECT_EQ(answer, row.answer);
      if (search) EXPECT_EQ(inUser, row.inUser);
      // An identifier comes back exactly when a path is expected; after kFilingNotFound the
      // pointer must still be null, and the rest of the row is skipped.
      ASSERT_EQ(file != nullptr, !row.path.empty());
      if (!file) continue;
      TXString path;
      file->GetFileFullPath(path);
      EXPECT_EQ(fs::path(path.GetStdString()), row.path);
      bool exists = !row.exists;
      file->ExistsOnDisk(exists);
      EXPECT_EQ(exists, row.exists);
      // The pointer is a plain one and the returned identifier belongs to the caller, so it has to
      // be released here by hand.
      file->Release();
    }
  });
}

TEST_F(FileServices, FileIdentifierNamesAndDiskOperations) {
  InModule([&] {
    // Two dots in the name: the extension is what follows the last one, so "Plan.v2.txt" splits
    // into "Plan.v2" and "txt", without the dot.
    fs::path path = Sandbox() / "dir" / "Plan.v2.txt";
    WriteFileBytes(path, "abc");
    auto file = File(path);
    ASSERT_TRUE(file);
    TXString text;
    file->GetFileName(text);
    EXPECT_EQ(text, "Plan.v2.txt");
    file->GetFileNameWithoutExtension(text);
    EXPECT_EQ(text, "Plan.v2");
    file->GetFileExtension(text);
    EXPECT_EQ(text, "txt");
    bool exists = false;
    EXPECT_EQ(file->ExistsOnDisk(exists), kFilingOK);
    EXPECT_TRUE(exists);
    SFileAttributes attributes;
    ASSERT_EQ(file->GetAttributes(attributes), kFilingOK);
    EXPECT_EQ(attributes.size, 3);
    // SetAttributes takes the whole structure, so the attributes are read first and one field is
    // changed. Reading them again below shows that the change reached the disk and not just the
    // structure.
    attributes.readOnly = true;
    EXPECT_EQ(file->SetAttributes(attributes), kFilingOK);
    file->GetAttributes(attributes);
    EXPECT_TRUE(attributes.readOnly);
    attributes.readOnly = false;
    file->SetAttributes(attributes);

    // An identifier is a name, not an open file, so it can be made for a file that does not exist
    // yet and serve as the target of the copy.
    auto copy = File(Sandbox() / "dir" / "Copy.txt");
    EXPECT_EQ(file->DuplicateOnDisk(copy.Get(), false), kFilingOK);
    // The same call a second time: with false as its second argument it does not replace a file
    // that is already there.
    EXPECT_EQ(file->DuplicateOnDisk(copy.Get(), false), kFilingExists);
    EXPECT_EQ(copy->RenameOnDisk(TXString("Renamed.txt")), kFilingOK);
    EXPECT_TRUE(fs::exists(Sandbox() / "dir" / "Renamed.txt"));
    // A new name must be a plain name. One with a separator would move the file into another
    // folder and is refused.
    EXPECT_EQ(copy->RenameOnDisk(TXString("../escape.txt")), kFilingBadArgument);
    EXPECT_EQ(File(Sandbox() / "dir" / "Renamed.txt")->DeleteOnDisk(), kFilingOK);
    // A second identifier for the same path sees that the file is gone, and deleting a missing
    // file is reported rather than taken as done.
    EXPECT_EQ(File(Sandbox() / "dir" / "Renamed.txt")->DeleteOnDisk(), kFilingNotFound);

    // Backslashes are separators on the way in.
    auto windows = Query<IFileIdentifier>(IID_IFileIdentifier);
    windows->Set(TXString((Sandbox().string() + "\\dir\\Plan.v2.txt").c_str()));
    windows->ExistsOnDisk(exists);
    EXPECT_TRUE(exists);
    YCOMPtr<IFolderIdentifier> folder;
    // The folder is derived from the path set with backslashes, which shows that they were really
    // understood as separators and not kept as part of the file's name.
    ASSERT_EQ(windows->GetFolder(&folder), kFilingOK);
    folder->GetFullPath(text);
    EXPECT_EQ(text.GetStdString(), (Sandbox() / "dir").string() + "/") << "a folder's path ends with a separator";
    folder->GetName(text);
    // The name, unlike the full path, comes without the closing separator.
    EXPECT_EQ(text, "dir");

    auto unset = Query<IFileIdentifier>(IID_IFileIdentifier);
    // An identifier without a path answers with an error of its own instead of an empty text. An
    // empty path cannot be set either, so it is no way to clear one.
    EXPECT_EQ(unset->GetFileFullPath(text), kFilingNotSet);
    EXPECT_EQ(unset->Set(TXString("")), kFilingBadArgument);
  });
}

// A listener that records what the host reports.
struct Recorder : IFolderContentListener {
  // Entries in the order in which the host reports them, with "folder " or "file " in front, so
  // one list can be compared for content, kind and order together.
  std::vector<std::string> seen;
  int32_t OnFolder(IFolderIdentifier* folder, intptr_t, intptr_t) override {
    TXString name;
    folder->GetName(name);
    seen.push_back("folder " + name.GetStdString());
    // With 0 as the answer the walk goes on to the next entry; the lists compared below rely on
    // that.
    return 0;
  }
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override {
    TXString name;
    file->GetFileName(name);
    seen.push_back("file " + name.GetStdString());
    return 0;
  }
};

TEST_F(FileServices, StandardFoldersLiveInTheSandbox) {
  InModule([&] {
    auto folders = Query<IApplicationFolders>(IID_IApplicationFolders);
    ASSERT_TRUE(folders);
    TXString name;
    folders->GetFolderName(217, name);
    EXPECT_EQ(name, "Catalogs");
    // The sign carries no meaning for the name: -217 and 217 both give "Catalogs".
    folders->GetFolderName(-217, name);
    EXPECT_EQ(name, "Catalogs") << "a negated specifier names the same folder";

    auto folder = Query<IFolderIdentifier>(IID_IFolderIdentifier);
    // A fresh identifier names no folder yet.
    EXPECT_NE(folder->Validate(), kFilingOK);
    // The specifier 5 leads to "Libraries" below the application's root. The sub-folder is added
    // to it, and its backslash becomes the separator of the path.
    ASSERT_EQ(folder->SetBySpecifier(5, false, TXString("Objects\\Doors")), kFilingOK);
    EXPECT_EQ(folder->Validate(), kFilingOK);
    TXString path;
    folder->GetFullPath(path);
    EXPECT_EQ(path.GetStdString(), (AppRoot() / "Libraries/Objects/Doors/").string());
    // The folder made here is the "Doors" that the recorder finds further down.
    EXPECT_EQ(folder->CreateOnDisk(), kFilingOK);
    // b.ydd is written before a.ydd so that a listing in the order of creation would show.
    // user.ydd goes into the user's copy of the same folder.
    WriteFileBytes(AppRoot() / "Libraries/Objects/b.ydd", "b");
    WriteFileBytes(AppRoot() / "Libraries/Objects/a.ydd", "a");
    WriteFileBytes(Sandbox() / "User/Libraries/Objects/user.ydd", "u");
    // One step up from Libraries is the application's root, so this ends in Settings beside it.
    folder->SetBySpecifier(5, false, TXString("../Settings"));
    folder->GetFullPath(path);
    EXPECT_EQ(path.GetStdString(), (AppRoot() / "Settings/").string()) << "a sub-folder climbs as a file's path does";
    // Three steps up from Libraries would leave the application's root after the first; the path
    // stops at the root instead.
    folder->SetBySpecifier(5, false, TXString("../../.."));
    folder->GetFullPath(path);
    EXPECT_EQ(path.GetStdString(), AppRoot().string() + "/") << "a sub-folder never leaves its tree";

    Recorder recorder;
    // One walk reports the entries of both copies as a single list: the folder, the application's
    // two files by name, and then the user's file.
    EXPECT_EQ(folders->EnumerateFolder(5, TXString("Objects"), true, &recorder), kFilingOK);
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"folder Doors", "file a.ydd", "file b.ydd", "file user.ydd"}));
    // The whole standard folder, as the plain walk of it without a sub-folder.
    Recorder whole, plain;
    EXPECT_EQ(folders->EnumerateStandardFolder(&whole, 5), kFilingOK);
    EXPECT_EQ(folders->EnumerateFolder(5, TXString(), false, &plain), kFilingOK);
    EXPECT_EQ(whole.seen, plain.seen);
    // Two empty lists would be equal as well, so the comparison above needs at least one entry to
    // mean anything.
    EXPECT_FALSE(whole.seen.empty());

    auto user = Query<IFolderIdentifier>(IID_IFolderIdentifier);
    // The caller supplies the identifier and the call fills it, unlike the calls that hand back a
    // new one through a pointer.
    ASSERT_EQ(folders->GetUserFolder(user.Get()), kFilingOK);
    user->GetFullPath(path);
    EXPECT_EQ(path.GetStdString(), (Sandbox() / "User/").string());
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32_t count = -1;
    folders->GetWorkgroupFolderCount(count);
    EXPECT_EQ(count, 0);
  });
}

TEST_F(FileServices, RawFileReadsAndWritesAtOffsets) {
  InModule([&] {
    auto file = File(Sandbox() / "raw.bin");
    auto raw = Query<IRawOSFile>(IID_IRawOSFile);
    // Opened for reading without the last flag, a missing file stays missing. The next line asks
    // for reading and writing with that flag, and the file is made.
    EXPECT_EQ(raw->Open(file.Get(), true, false, false, false), kFilingNotFound);
    ASSERT_EQ(raw->Open(file.Get(), true, true, false, true), kFilingOK);
    // Writes 3 bytes at offset 4 of an empty file. The end moves to 4 + 3 = 7, and offsets 0 to 3
    // become a gap that was not written by anyone.
    EXPECT_EQ(raw->Write(4, 3, "xyz"), kFilingOK);
    uint64_t size = 0;
    raw->GetFileSize(size);
    EXPECT_EQ(size, 7u);
    char buffer[16] = {};
    // Goes in as the room in the buffer and comes back as the bytes really read. From offset 3
    // there are 7 - 3 = 4 bytes left, so 16 becomes 4 and the answer is still kFilingOK.
    uint64_t count = 16;
    EXPECT_EQ(raw->Read(3, count, buffer), kFilingOK);
    EXPECT_EQ(count, 4u) << "a read stops at the end";
    // The first byte read is offset 3, the last of the gap, so the text starts one further.
    EXPECT_EQ(std::string(buffer + 1, 3), "xyz");
    EXPECT_EQ(raw->Close(), kFilingOK);
    // Closing twice is an error, not a silent success, and a closed file no longer answers for its
    // size. The same object can still be opened again, as the lines below do.
    EXPECT_EQ(raw->Close(), kFilingNotOpen);
    EXPECT_EQ(raw->GetFileSize(size), kFilingNotOpen);
    // Opened to read and write without the last flag, the file keeps its
    // bytes; opened to write only, it is written anew whatever that flag.
    ASSERT_EQ(raw->Open(file.Get(), true, true, false, false), kFilingOK);
    // One byte written over the first leaves the other six, so the size stays 7.
    EXPECT_EQ(raw->Write(0, 1, "a"), kFilingOK);
    raw->GetFileSize(size);
    EXPECT_EQ(size, 7u);
    raw->Close();
    ASSERT_EQ(raw->Open(file.Get(), false, true, false, false), kFilingOK);
    // The old 7 bytes were dropped when the file was opened, so these two are all it holds.
    EXPECT_EQ(raw->Write(0, 2, "ab"), kFilingOK);
    raw->GetFileSize(size);
    EXPECT_EQ(size, 2u);
    raw->Close();
  });
}

TEST_F(FileServices, StandardFileLineOutputChoosesTheLineEnd) {
  InModule([&] {
    fs::path path = Sandbox() / "ends.txt";
    auto file = File(path);
    auto out = Query<IStdFile>(IID_IStdFile);
    ASSERT_EQ(out->OpenNewWrite(file.Get()), kFilingOK);
    out->WriteStringLine(TXString("a"));  // before any setting: CR LF
    // 0 chooses a lone LF and 1 chooses CR LF. Other numbers are refused, as 2 is below.
    EXPECT_EQ(out->SetLineOutput(0), kFilingOK);
    out->WriteStringLine(TXString("b"));
    // An empty line in the chosen form: it adds a single LF here, directly after the one that ends
    // "b".
    out->WriteMarkedNewLine();
    EXPECT_EQ(out->SetLineOutput(2), kFilingBadArgument);
    EXPECT_EQ(out->SetLineOutput(1), kFilingOK);
    out->WriteMarkedStringLine(TXString(u"\u00E9"));
    out->WriteNewLine();
    // The text may still be held back in a buffer, so the file is closed before its bytes are
    // read.
    out->Close();
    // Piece by piece: "a" with CR LF by default, "b" with LF, the lone LF, the accented letter as
    // two UTF-8 bytes with CR LF, and the last CR LF. No byte order mark stands in front, as none
    // was written.
    EXPECT_EQ(ReadFileBytes(path), "a\r\nb\n\n\xC3\xA9\r\n\r\n");
  });
}

// A text the disk refuses, also one still buffered when the file is
// closed, fails the close: a caller must not take the file as written.
TEST_F(FileServices, StandardFileCloseFailsWhenTheDiskRefusedTheText) {
  InModule([&] {
    // On Linux this device can be opened like a file, but every write to it fails as if the disk
    // were full.
    auto full = File(fs::path("/dev/full"));
    ASSERT_TRUE(full);
    auto out = Query<IStdFile>(IID_IStdFile);
    ASSERT_EQ(out->OpenWrite(full.Get(), false, true), kFilingOK);
    // The answer is not checked here: a text this short can still sit in the buffer, so success at
    // this point would say nothing about the disk.
    out->WriteString(TXString("a short text the stream holds back"), 0);
    // Closing writes out what is held back, so the failure shows here at the latest. Code that
    // ignores the answer of Close can lose text without noticing.
    EXPECT_EQ(out->Close(), kFilingIOError);
    // The same file service writes a good file afterwards.
    fs::path path = Sandbox() / "after.txt";
    auto file = File(path);
    // The same object is used again, so the failed Close must have let go of the old file and its
    // error; otherwise this open or the Close after it would fail.
    ASSERT_EQ(out->OpenWrite(file.Get(), false, true), kFilingOK);
    EXPECT_EQ(out->WriteString(TXString("ok"), 0), kFilingOK);
    EXPECT_EQ(out->Close(), kFilingOK);
    EXPECT_EQ(ReadFileBytes(path), "ok");
  });
}

TEST_F(FileServices, StandardFileReadsLinesInTheirEncoding) {
  InModule([&] {
    fs::path path = Sandbox() / "lines.txt";
    auto file = File(path);
    auto out = Query<IStdFile>(IID_IStdFile);
    ASSERT_EQ(out->OpenNewWrite(file.Get()), kFilingOK);
    out->WriteUTF8Marker();
    out->WriteStringLine(TXString(u"caf\u00E9"));
    // Written without a line end on purpose, so the text added after the file is opened again has
    // to supply it.
    out->WriteString(TXString("no end"), 0);
    out->Close();
    // With true as its second argument the open keeps the file and writes behind its end.
    ASSERT_EQ(out->OpenWrite(file.Get(), true, false), kFilingOK);
    out->WriteNewLine();
    out->WriteStringLine(TXString("last"));
    out->Close();
    // The mark stands once at the front; opening the file again adds no second one. The literal is
    // split after the mark because c, a and f are hexadecimal digits and would otherwise be read
    // as part of the last escape.
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF" "caf\xC3\xA9\r\nno end\r\nlast\r\n");

    auto in = Query<IStdFile>(IID_IStdFile);
    ASSERT_EQ(in->OpenRead(file.Get(), false), kFilingOK);
    // Preset to another encoding, so the value found below must come from the mark in the file.
    int32_t encoding = kStdFileEncodingSystem;
    // Also moves the read position past the mark: the first line read below starts with the letter
    // c.
    in->ReadBOM(encoding);
    EXPECT_EQ(encoding, kStdFileEncodingUTF8);
    std::vector<std::u16string> lines;
    bool atEnd = false;
    // The end is asked for before each reading. The last line end closes the line "last" and does
    // not open an empty fourth one, so three lines are found.
    for (TXString line; in->GetEOF(atEnd) == kFilingOK && !atEnd && in->ReadStringLine(line) == kFilingOK;)
      lines.push_back(line.GetStdWString());
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"caf\u00E9", u"no end", u"last"}));
    in->Close();

    // The whole text from the read position on, its line ends as they are.
    ASSERT_EQ(in->OpenRead(file.Get(), false), kFilingOK);
    encoding = kStdFileEncodingSystem;
    in->ReadBOM(encoding);
    TXString whole;
    ASSERT_EQ(in->ReadText(whole), kFilingOK);
    EXPECT_EQ(whole.GetStdWString(), u"caf\u00E9\r\nno end\r\nlast\r\n");
    // Reading at the end of the file succeeds with an empty text, so a caller has to test the
    // text, not the answer, to see that nothing was left.
    ASSERT_EQ(in->ReadText(whole), kFilingOK);
    EXPECT_TRUE(whole.IsEmpty()) << "nothing is left after the whole text";
    in->Close();
    // Closing ends all reading, and the answer differs from that for a file read to its end.
    EXPECT_EQ(in->ReadText(whole), kFilingNotOpen);

    // Without a mark the assumed encoding holds: here the system code page.
    WriteFileBytes(path, "caf\xE9\nx");
    ASSERT_EQ(in->OpenRead(file.Get(), false), kFilingOK);
    encoding = kStdFileEncodingSystem;
    // With no mark in the file the preset encoding stays.
    in->ReadBOM(encoding);
    TXString line;
    in->ReadStringLine(line);
    // A lone byte 0xE9 before a line end is no valid UTF-8, so the accented letter can come out
    // right only if the system code page was used.
    EXPECT_TRUE(line.Equal(TXString(u"caf\u00E9")));
    in->Close();

    // A UTF-16 mark reports encoding 4, the number callers test for.
    WriteFileBytes(path, std::string("\xFF\xFE" "a\0\xE9\0\n\0", 8));
    ASSERT_EQ(in->OpenRead(file.Get(), false), kFilingOK);
    // Preset to a number other than 4, so the check cannot pass by itself.
    encoding = 2;
    in->ReadBOM(encoding);
    EXPECT_EQ(encoding, 4);
    // After the mark come the byte pairs 61 00, E9 00 and 0A 00, least significant byte first: the
    // two letters and the line end, which is not part of the line returned.
    ASSERT_EQ(in->ReadUnicodeStringLine(line), kFilingOK);
    EXPECT_TRUE(line.Equal(TXString(u"a\u00E9")));
    in->Close();
  });
}

// The whole file as lines in one call: no open, the marked encoding read,
// the array's earlier lines replaced, an open read of the same service left
// where it was.
TEST_F(FileServices, StandardFileReadsAndWritesAllLinesWithoutAnOpen) {
  InModule([&] {
    fs::path path = Sandbox() / "all.txt";
    WriteFileBytes(path, "\xEF\xBB\xBF" "caf\xC3\xA9\r\nno end\nlast\r\n");
    auto file = File(path);
    auto in = Query<IStdFile>(IID_IStdFile);
    // This reading stays open during the calls for whole files below. Its position after the first
    // line is the state that they must not disturb.
    ASSERT_EQ(in->OpenRead(file.Get(), false), kFilingOK);
    int32_t encoding = kStdFileEncodingUTF8;
    in->ReadBOM(encoding);
    TXString line;
    ASSERT_EQ(in->ReadStringLine(line), kFilingOK);
    TXStringArray all;
    // An entry from before; if it were kept, the list below would have four lines instead of
    // three.
    all.Append(TXString("stale"));
    ASSERT_EQ(in->ReadAllLines(file.Get(), all), kFilingOK);
    std::vector<std::u16string> lines;
    for (size_t i = 0; i < all.GetSize(); ++i) lines.push_back(all.GetAt(i).GetStdWString());
    // The file mixes CR LF and a lone LF, and both end a line. The mark is not part of the first
    // line, and the end after "last" adds no empty one.
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"caf\u00E9", u"no end", u"last"}));
    // The open reader goes on with its second line, although the whole file was read in between by
    // the same object.
    ASSERT_EQ(in->ReadStringLine(line), kFilingOK);
    EXPECT_EQ(line, "no end");
    in->Close();
    EXPECT_EQ(in->ReadAllLines(File(Sandbox() / "none.txt").Get(), all), kFilingNotFound);
    EXPECT_EQ(all.GetSize(), 3u) << "a failed read leaves the lines";
    // A null identifier is refused as a bad argument, which differs from a file that does not
    // exist.
    EXPECT_EQ(in->ReadAllLines(nullptr, all), kFilingBadArgument);

    // The whole file written in one call replaces what it held; the open
    // reader is left alone.
    ASSERT_EQ(in->OpenRead(file.Get(), false), kFilingOK);
    TXStringArray two;
    two.Append(TXString("one"));
    two.Append(TXString(u"caf\u00E9"));
    ASSERT_EQ(in->WriteAllLines(File(Sandbox() / "written.txt").Get(), 0, two), kFilingOK);
    // Each line gets its CR LF, the last one included. With 0 as the second argument the accented
    // letter is written in UTF-8 and no mark is put in front.
    EXPECT_EQ(ReadFileBytes(Sandbox() / "written.txt"), "one\r\ncaf\xC3\xA9\r\n");
    // Writes to the very file that the reader has open. An empty list is a valid content and
    // leaves a file of zero bytes.
    ASSERT_EQ(in->WriteAllLines(file.Get(), 0, TXStringArray()), kFilingOK);
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_EQ(in->ReadStringLine(line), kFilingOK) << "the open reader keeps its bytes";
    in->Close();
  });
}

TEST_F(FileServices, XMLNodesAndAttributes) {
  InModule([&] {
    auto xml = Query<IXMLFile>(IID_IXMLFile);
    // An XML name must not start with a digit, so the name is refused before a document exists.
    EXPECT_EQ(xml->CreateNew(TXString("1bad")), kFilingBadArgument);
    ASSERT_EQ(xml->CreateNew(TXString("Root")), kFilingOK);
    YCOMPtr<IXMLFileNode> root, a, b, found;
    xml->GetRootNode(&root);
    root->AddChildNode(TXString("A"), &a);
    // The value and the attribute below hold characters that XML reserves. Callers pass them as
    // plain text; the escapes are made when the file is written.
    a->SetNodeValue(TXString("x < y"));
    a->SetNodeAttributeValue(TXString("kind"), TXString("\"q\""));
    root->CreateChildNode(TXString("B"), &b);
    EXPECT_EQ(root->GetChildNode(TXString("B"), &found), kFilingOK);
    // Deleted through a second pointer to the element, found by its name, not through the one that
    // came from creating it. The search that follows shows that the document itself has changed.
    EXPECT_EQ(found->DeleteNode(), kFilingOK);
    EXPECT_EQ(root->GetChildNode(TXString("B"), &found), kFilingNotFound);
    // A document needs its root element, so this one cannot be deleted.
    EXPECT_EQ(root->DeleteNode(), kFilingBadArgument);
    fs::path path = Sandbox() / "doc.xml";
    ASSERT_EQ(xml->WriteFile(File(path).Get(), 0), kFilingOK);
    EXPECT_NE(ReadFileBytes(path).find("<A kind=\"&quot;q&quot;\">x &lt; y</A>"), std::string::npos)
        << ReadFileBytes(path);

    // A second object reads the file, so the values checked below have gone through the written
    // form and not through memory.
    auto again = Query<IXMLFile>(IID_IXMLFile);
    ASSERT_EQ(again->ReadFile(File(path).Get()), kFilingOK);
    YCOMPtr<IXMLFileNode> r, first, next;
    again->GetRootNode(&r);
    ASSERT_EQ(r->GetFirstChildNode(&first), kFilingOK);
    TXString text;
    first->GetNodeValue(text);
    // The escapes are turned back on reading: the file holds "&lt;", the caller gets "<".
    EXPECT_EQ(text, "x < y");
    first->GetNodeAttributeValue(TXString("kind"), text);
    EXPECT_EQ(text, "\"q\"");
    // B was deleted before the file was written, so A is the last element as well as the first.
    EXPECT_NE(first->GetNextSiblingNode(&next), kFilingOK) << "the last element has no sibling";
    EXPECT_FALSE(next);
    EXPECT_NE(first->GetFirstChildNode(&next), kFilingOK) << "a value element has no child element";

    // Values by path: missing elements are made, an index one past the last
    // adds one, a further index or a wrong root is refused.
    auto paths = Query<IXMLFile>(IID_IXMLFile);
    ASSERT_EQ(paths->CreateNew(TXString("Root")), kFilingOK);
    // Neither Grid nor Spacing exists yet; one call makes both.
    EXPECT_EQ(paths->SetSimpleValue(TXString("Root/Grid/Spacing"), TXString("0.5")), kFilingOK);
    EXPECT_EQ(paths->SetSimpleValue(TXString("Root/Grid/Spacing"), TXString("0.25")), kFilingOK);
    // Indexes count from 0. With no Line there yet, 0 is one past the last and adds the first; 1
    // then adds the second.
    EXPECT_EQ(paths->SetSimpleValue(TXString("Root/Grid/Line[0]"), TXString("a")), kFilingOK);
    EXPECT_EQ(paths->SetSimpleValue(TXString("Root/Grid/Line[1]"), TXString("b")), kFilingOK);
    // Two Lines exist, so 2 would be the next free index. 3 would leave a hole and is refused.
    EXPECT_EQ(paths->SetSimpleValue(TXString("Root/Grid/Line[3]"), TXString("d")), kXMLChildMissing);
    EXPECT_EQ(paths->SetSimpleValue(TXString("Root/Grid/$unit"), TXString("deg")), kFilingOK);
    // The first part of a path must name the existing root. Setting a value makes elements below
    // the root but no other root.
    EXPECT_EQ(paths->SetSimpleValue(TXString("Other/Grid"), TXString("x")), kXMLChildMissing);
    const std::pair<const char*, const char*> read[] = {
        {"Root/Grid/Spacing", "0.25"}, {"Root/Grid/Line[0]", "a"}, {"Root/Grid/Line[1]", "b"}, {"Root/Grid/$unit", "deg"}};
    for (const auto& [at, value] : read) {
      EXPECT_EQ(paths->GetSimpleValue(TXString(at), text), kFilingOK) << at;
      EXPECT_EQ(text, value) << at;
    }
    // Index 2 is the one that setting would add. Reading adds nothing and reports the missing
    // element.
    EXPECT_EQ(paths->GetSimpleValue(TXString("Root/Grid/Line[2]"), text), kXMLChildMissing);
    YCOMPtr<IXMLFileNode> pr, grid, spacing, spacing2;
    paths->GetRootNode(&pr);
    ASSERT_EQ(pr->GetChildNode(TXString("Grid"), &grid), kFilingOK);
    // Spacing was made first and is therefore the first child; its next sibling must be a Line. A
    // second Spacing from the second setting would stand out here.
    ASSERT_EQ(grid->GetFirstChildNode(&spacing), kFilingOK);
    EXPECT_EQ(spacing->GetNextSiblingNode(&spacing2), kFilingOK);
    spacing2->GetNodeName(text);
    EXPECT_EQ(text, "Line") << "one Spacing element, set twice";
    // Passed in, the element is replaced by its sibling in place; after the
    // last one the step fails and leaves it.
    IXMLFileNode* at = spacing.Get();
    // A plain pointer to an element that the smart pointer also holds, so it takes a reference of
    // its own. Whichever element it names at the end is released by hand below.
    at->AddRef();
    ASSERT_EQ(at->GetNextSiblingNode(&at), kFilingOK);
    at->GetNodeName(text);
    EXPECT_EQ(text, "Line");
    // The body is empty because the step itself moves the pointer. The failed step at the end
    // leaves it on the last element, so it is still good for the calls below.
    while (at->GetNextSiblingNode(&at) == kFilingOK) {
    }
    int32_t lastError = 0;
    at->GetLastError(lastError);
    EXPECT_EQ(lastError, kXMLLastErrorMissing);
    // The same step with an empty pointer to fill: at the end it must stay null rather than
    // receive the element itself.
    IXMLFileNode* none = nullptr;
    EXPECT_NE(at->GetNextSiblingNode(&none), kFilingOK);
    EXPECT_EQ(none, nullptr);
    at->Release();

    WriteFileBytes(path, "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r>&e;</r>");
    // The text is well-formed XML, and a reader that resolved the entity would put the named
    // file's content into the element. The document is refused as a whole, not read with the
    // entity left out.
    EXPECT_EQ(again->ReadFile(File(path).Get()), kFilingBadData) << "no DTD, no external entity";
  });
}

}  // namespace
