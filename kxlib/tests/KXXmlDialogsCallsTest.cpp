// XML settings and message answers, file dialogs through the host's
// choosers, the file calls (the exchange of two files above all) and the
// diagnostic names.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "HostServices.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxfilecalls.h"
#include "kx/kxfiledialogs.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxxmlsettings.h"
#include "ydhost/Choosers.h"
#include "ydhost/Files.h"

namespace kxtest {
namespace {

using namespace Yardlow::Filing;

class KXXmlTest : public KXTest {};

// Paths are kept in one form however they are given, with one slash in front and none at the end.
// set_text adds the missing slash and append drops those around its argument, so the three parts
// below make three levels.
TEST_F(KXXmlTest, PathsOfNodes) {
  kx_xml_path p;
  p.set_text("SavedSettingsDialog");
  p.append("AlwaysDoSelectedAction");
  p.append("/kxalwaysdoselectedactiondlg5/");
  EXPECT_EQ(Utf8(p.text()), "/SavedSettingsDialog/AlwaysDoSelectedAction/kxalwaysdoselectedactiondlg5");
  EXPECT_EQ(p.level_count(), 3);
  TXString level;
  // Levels count from 0, so in a path of three levels index 1 is the second name and index 3 is
  // already past the end, which is error 87.
  p.get_level(1, level);
  EXPECT_EQ(Utf8(level), "AlwaysDoSelectedAction");
  EXPECT_TRUE(p.get_level(3, level).is_error(TXString(kKXFileErrors), 87));
  p.set_text("/A");
  p.remove_last();
  EXPECT_TRUE(p.text().IsEmpty());
  EXPECT_TRUE(p.remove_last().is_error(TXString(kKXFileErrors), 85));
}

// With no saved answer the message is shown, while kx_get_dont_show_again reports the same missing
// entry as error 28. A caller that only asks whether to show a message therefore meets no error on
// the first run.
TEST_F(KXXmlTest, MessageAnswersInTheSavedSettings) {
  bool flag = false;
  EXPECT_TRUE(kx_show_message_again(gHostCallBack, -1));
  EXPECT_TRUE(kx_show_message_again(gHostCallBack, 4));
  EXPECT_TRUE(kx_get_dont_show_again(gHostCallBack, 4, flag).is_error(TXString(kKXMiscErrors), 28));
  // The saved value is not judged as zero or non-zero: 3 suppresses the message, while 2 and -1
  // leave it shown. As -1 is odd like 3, the lowest bit alone does not decide either.
  for (const auto& [value, set] : std::vector<std::pair<const char*, bool>>{{"3", true}, {"2", false}, {"-1", false}}) {
    gSDK->SetSavedSetting(TXString("kxdontshowagaindlg"), TXString("kxdontshowagaindlg4"), TXString(value));
    EXPECT_EQ(kx_show_message_again(gHostCallBack, 4), !set) << value;
  }
  // The order matters. The first call replaces the -1 left by the loop, and the call with false
  // after it does not take the answer back, so the message stays suppressed.
  kx_set_dont_show_again(gHostCallBack, 4, true);
  kx_set_dont_show_again(gHostCallBack, 4, false);
  EXPECT_FALSE(kx_show_message_again(gHostCallBack, 4));

  int32_t answer = -1;
  bool found = false;
  kx_get_always_do_action(gHostCallBack, 5, answer, found);
  EXPECT_FALSE(found);
  kx_set_always_do_action(gHostCallBack, 5, 2, true);
  kx_get_always_do_action(gHostCallBack, 5, answer, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(answer, 2);
}

// The routine edits the XML file itself, so the test writes and reads that file directly. It goes
// through three states in order: no file, a file with two answers, and a file that does not parse.
TEST_F(KXXmlTest, ForgettingAnAnswerEditsTheSavedSettingsFile) {
  const fs::path file = Standard(15, true) / "SavedSettingsDialog.xml";
  fs::create_directories(file.parent_path());  // the host's settings folder is always there
  // A missing file is made with its root element.
  kxerror first = infos_aktion_immer_dialog_aus_settings_datei_loeschen(gHostCallBack, 5);
  ASSERT_TRUE(first.is_ok()) << Describe(first);
  EXPECT_NE(Read(file).find("SavedSettingsDialog"), std::string::npos);
  Write(file,
        "<?xml version=\"1.0\"?><SavedSettingsDialog><AlwaysDoSelectedAction><kxalwaysdoselectedactiondlg5>1"
        "</kxalwaysdoselectedactiondlg5><kxalwaysdoselectedactiondlg6>2</kxalwaysdoselectedactiondlg6>"
        "</AlwaysDoSelectedAction></SavedSettingsDialog>");
  // Only the element of message 5 may go. Its neighbour for message 6 differs in one digit, so
  // removing the whole group or matching by a shorter name would show here.
  ASSERT_TRUE(infos_aktion_immer_dialog_aus_settings_datei_loeschen(gHostCallBack, 5).is_ok());
  std::string after = Read(file);
  EXPECT_EQ(after.find("kxalwaysdoselectedactiondlg5"), std::string::npos);
  EXPECT_NE(after.find("kxalwaysdoselectedactiondlg6"), std::string::npos);

  // A damaged file is reported and kept, not replaced by an empty one.
  Write(file, "<SavedSettingsDialog><unclosed>");
  // The text is compared whole, because the error alone would not show whether the file had been
  // truncated or saved anew before the call failed.
  EXPECT_TRUE(infos_aktion_immer_dialog_aus_settings_datei_loeschen(gHostCallBack, 5).failed());
  EXPECT_EQ(Read(file), "<SavedSettingsDialog><unclosed>");
}

TEST_F(KXXmlTest, NumbersAtPathsAndMissingElements) {
  YCOMPtr<IXMLFile> document;
  ASSERT_EQ(JD_YDQueryInterface(IID_IXMLFile, document.AsOut()), 0);
  document->CreateNew(TXString("Root"));
  kx_xml_path p;
  p.set(document.Get());
  p.append("A");
  p.append("B");
  int32_t value = 7;
  const std::string missing = Describe(get_xml_long(gHostCallBack, document.Get(), &p, value));
  // rfind with start 0 matches only at the beginning, so this tests a prefix: error list, number,
  // routine and failing host call are fixed, and the text after the last bar is left open. The
  // failed read must also leave value at 7.
  EXPECT_EQ(missing.rfind(std::string(kKXFileErrors) + "|62|get_xml_child_node|GetChildNode|", 0), 0u) << missing;
  EXPECT_EQ(value, 7);
  // Writing makes the elements that are missing on the way, so the path that just failed can be
  // read back afterwards.
  ASSERT_TRUE(set_xml_long(gHostCallBack, document.Get(), &p, -12).is_ok());
  ASSERT_TRUE(get_xml_long(gHostCallBack, document.Get(), &p, value).is_ok());
  EXPECT_EQ(value, -12);
  kx_xml_path root;
  // A path of one level stands for the root element and its name is not compared, so "anything"
  // finds the element called Root.
  root.set_text("anything");
  kx_xml_node node;
  ASSERT_TRUE(get_xml_sub_node(gHostCallBack, document.Get(), &root, node, false).is_ok());
  TXString name;
  node->GetNodeName(name);
  EXPECT_EQ(Utf8(name), "Root");
}

// The count of a counted object as it stands (the stand-in's AddRef and
// Release answer the count).
int32_t CountOf(IYDUnknown* object) {
  // The pair leaves the count as it was. The answer is taken from Release, since the one from
  // AddRef would be one too high.
  object->AddRef();
  return int32_t(object->Release());
}

// A document or element handed to a routine in place of the host's own,
// forwarding every operation to it and noting its own count at each one: a
// routine that holds a reference of its own is seen at more than the
// caller's one.
struct Seen {
  // Starts at 1 for the test's own reference, so a routine that holds one of its own shows at
  // least 2.
  std::atomic<int32_t> count{1};
  std::vector<int32_t> counts;
  void Note() { counts.push_back(count.load()); }
};

// Stands for the whole body of a forwarding method, return included, which is why its uses carry
// no semicolon. Note comes first so that the entry shows the count on arrival, before the host's
// object does its work. The class using it must have a member fInner.
#define KX_SEEN(call) \
  Note();             \
  return fInner->call;

// Lives on the test's stack, so Release only counts and deletes nothing, even at 0. The inner
// element is borrowed without a reference and has to outlive the wrapper. Elements returned
// through out are the host's own and are not wrapped, so only calls on the given element itself
// are noted.
class SeenNode final : public IXMLFileNode, public Seen {
 public:
  explicit SeenNode(IXMLFileNode* inner) : fInner(inner) {}
  uint32_t AddRef() override { return uint32_t(++count); }
  uint32_t Release() override { return uint32_t(--count); }
  YDError Unused3() override { KX_SEEN(Unused3()) }
  YDError Unused13() override { KX_SEEN(Unused13()) }
  YDError Unused15() override { KX_SEEN(Unused15()) }
  YDError Unused19() override { KX_SEEN(Unused19()) }
  YDError Unused20() override { KX_SEEN(Unused20()) }
  YDError Unused28() override { KX_SEEN(Unused28()) }
  YDError GetNodeName(TXString& out) override { KX_SEEN(GetNodeName(out)) }
  YDError SetNodeName(const TXString& name) override { KX_SEEN(SetNodeName(name)) }
  YDError GetNodeValue(TXString& out) override { KX_SEEN(GetNodeValue(out)) }
  YDError SetNodeValue(const TXString& value) override { KX_SEEN(SetNodeValue(value)) }
  YDError DeleteNode() override { KX_SEEN(DeleteNode()) }
  YDError AddChildNode(const TXString& name, IXMLFileNode** out) override { KX_SEEN(AddChildNode(name, out)) }
  YDError CreateChildNode(const TXString& name, IXMLFileNode** out) override { KX_SEEN(CreateChildNode(name, out)) }
  YDError GetChildNode(const TXString& name, IXMLFileNode** out) override { KX_SEEN(GetChildNode(name, out)) }
  YDError GetFirstChildNode(IXMLFileNode** out) override { KX_SEEN(GetFirstChildNode(out)) }
  YDError GetNextSiblingNode(IXMLFileNode** out) override { KX_SEEN(GetNextSiblingNode(out)) }
  YDError GetNodeAttributeValue(const TXString& name, TXString& out) override {
    KX_SEEN(GetNodeAttributeValue(name, out))
  }
  YDError SetNodeAttributeValue(const TXString& name, const TXString& value) override {
    KX_SEEN(SetNodeAttributeValue(name, value))
  }
  YDError GetParentNode(IXMLFileNode** out) override { KX_SEEN(GetParentNode(out)) }
  YDError DeleteNodeAttribute(const TXString& name) override { KX_SEEN(DeleteNodeAttribute(name)) }
  YDError GetNodeBinaryValue(void* buffer, size_t& n) override { KX_SEEN(GetNodeBinaryValue(buffer, n)) }
  YDError SetNodeBinaryValue(const void* data, size_t n) override { KX_SEEN(SetNodeBinaryValue(data, n)) }
  YDError GetFirstChildNodeForRemoval(IXMLFileNode** out) override { KX_SEEN(GetFirstChildNodeForRemoval(out)) }
  YDError GetNextChildNodeForRemoval(IXMLFileNode** inOut) override { KX_SEEN(GetNextChildNodeForRemoval(inOut)) }
  YDError FindChildNode(const TXString& name, IXMLFileNode** out) override { KX_SEEN(FindChildNode(name, out)) }
  YDError GetLastError(int32_t& code) override { KX_SEEN(GetLastError(code)) }
  YDError InsertChildNode(const TXString& name, int16_t at, IXMLFileNode** out) override {
    KX_SEEN(InsertChildNode(name, at, out))
  }

 private:
  IXMLFileNode* fInner;
};

// Works for a document as SeenNode does for an element, and also notes the count of each file
// passed to ReadFile and WriteFile. The root it hands out is the host's own element, so work
// further down the tree leaves no entry here.
class SeenDocument final : public IXMLFile, public Seen {
 public:
  explicit SeenDocument(IXMLFile* inner) : fInner(inner) {}
  uint32_t AddRef() override { return uint32_t(++count); }
  uint32_t Release() override { return uint32_t(--count); }
  YDError CreateNew(const TXString& rootName) override { KX_SEEN(CreateNew(rootName)) }
  YDError ReadFile(IFileIdentifier* file) override {
    fileCounts.push_back(CountOf(file));
    KX_SEEN(ReadFile(file))
  }
  YDError ReadBuffer(IXMLFileIOBuffer* buffer, int32_t flag) override { KX_SEEN(ReadBuffer(buffer, flag)) }
  YDError WriteFile(IFileIdentifier* file, int32_t flag) override {
    fileCounts.push_back(CountOf(file));
    KX_SEEN(WriteFile(file, flag))
  }
  YDError WriteBuffer(IXMLFileIOBuffer* buffer, int32_t flag) override { KX_SEEN(WriteBuffer(buffer, flag)) }
  YDError GetRootNode(IXMLFileNode** out) override { KX_SEEN(GetRootNode(out)) }

  std::vector<int32_t> fileCounts;

 private:
  IXMLFile* fInner;
};
#undef KX_SEEN

// Each XML routine holds the document, element and file it is given by a
// reference of its own while it works on them, and gives it back.
TEST_F(KXXmlTest, RoutinesHoldWhatTheyAreGivenByAReferenceOfTheirOwn) {
  YCOMPtr<IXMLFile> host;
  ASSERT_EQ(JD_YDQueryInterface(IID_IXMLFile, host.AsOut()), 0);
  ASSERT_EQ(host->CreateNew(TXString("Root")), 0);
  kx_xml_node hostRoot;
  ASSERT_EQ(host->GetRootNode(&hostRoot), 0);
  kx_xml_node hostChild;
  ASSERT_EQ(hostRoot->CreateChildNode(TXString("A"), &hostChild), 0);
  hostChild->SetNodeValue(TXString("5"));
  SeenDocument document(host.Get());
  SeenNode node(hostChild.Get());
  SeenNode root(hostRoot.Get());
  kx_xml_path path;
  path.set_text("Root/A");

  struct Row {
    const char* routine;
    Seen* given;
    std::function<kxerror()> call;
  };
  CallBackBlock* cb = gHostCallBack;
  int32_t number = 0;
  TXString text;
  kx_xml_node out;
  // The rows run in order on one element and see the text that earlier ones wrote. The texts stay
  // numerals for that reason: get_xml_long_of_node reads the 7 that set_xml_cs stored.
  const Row rows[] = {
      {"kx_xml_path::set", &document, [&] { kx_xml_path p; return p.set(&document); }},
      {"get_xml_sub_node", &document, [&] { return get_xml_sub_node(cb, &document, &path, out, false); }},
      {"get_xml_long", &document, [&] { return get_xml_long(cb, &document, &path, number); }},
      {"set_xml_long", &document, [&] { return set_xml_long(cb, &document, &path, 6); }},
      {"get_xml_child_node", &root, [&] { return get_xml_child_node(cb, &root, TXString("A"), out, false); }},
      {"get_xml_cs", &node, [&] { return get_xml_cs(cb, &node, text); }},
      {"set_xml_cs", &node, [&] { return set_xml_cs(cb, &node, TXString("7")); }},
      {"get_xml_long_of_node", &node, [&] { return get_xml_long_of_node(cb, &node, number); }},
      {"set_xml_long_of_node", &node, [&] { return set_xml_long_of_node(cb, &node, 8); }},
      {"get_xml_cs_of_node", &node, [&] { return get_xml_cs_of_node(cb, &node, text); }},
      {"set_xml_cs_of_node", &node, [&] { return set_xml_cs_of_node(cb, &node, TXString("9")); }},
      {"delete_xml_node", &document, [&] {
         // No row makes an element B, so this one also expects that deleting what is not there
         // counts as success.
         kx_xml_path b;
         b.set_text("Root/B");
         return delete_xml_node(cb, &document, &b);
       }},
  };
  for (const Row& row : rows) {
    // Older entries would hide a routine that made no call at all, and out would still hold a
    // reference to an earlier row's element.
    row.given->counts.clear();
    out.Reset();
    kxerror error = row.call();
    EXPECT_TRUE(error.is_ok()) << row.routine << ": " << Describe(error);
    // An empty list would let the loop below pass without having checked anything.
    ASSERT_FALSE(row.given->counts.empty()) << row.routine << " did not use what it was given";
    for (int32_t seen : row.given->counts) EXPECT_GE(seen, 2) << row.routine << " borrowed the caller's reference";
    EXPECT_EQ(row.given->count.load(), 1) << row.routine << " gave back every reference it took";
  }

  // The file and the document of a read that creates the file.
  const fs::path file = Standard(15, true) / "Counted.xml";
  fs::create_directories(file.parent_path());
  YCOMPtr<IFileIdentifier> id;
  ASSERT_EQ(JD_YDQueryInterface(IID_IFileIdentifier, id.AsOut()), 0);
  id->Set(TXString(file.string()));
  // The identifier is the host's own counted object, so its count is measured here rather than
  // taken to be 1.
  const int32_t before = CountOf(id.Get());
  document.counts.clear();
  kxerror error = read_xml_file(id.Get(), &document, true, TXString("Counted"));
  ASSERT_TRUE(error.is_ok()) << Describe(error);
  // The first read finds no file, the write creates it, and the second read loads what was
  // written. No row above reads or writes a file, so fileCounts needed no clearing.
  ASSERT_EQ(document.fileCounts.size(), 3u) << "read, write, read again";
  for (int32_t seen : document.fileCounts) EXPECT_GT(seen, before) << "the file is held by the routine";
  for (int32_t seen : document.counts) EXPECT_GE(seen, 2) << "the document is held by the routine";
  EXPECT_EQ(CountOf(id.Get()), before);
  EXPECT_EQ(document.count.load(), 1);
}

class KXDialogsTest : public KXTest {
 protected:
  // Has to be called before the dialog under test, which runs the chooser and returns within one
  // call. The list stays empty for a cancelled dialog.
  void Answer(bool confirmed, std::vector<fs::path> chosen = {}) {
    ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{confirmed, std::move(chosen)});
  }
  const ydhost::ChooserRun& LastRun() { return ydhost::ChooserRuns(host).back(); }
};

TEST_F(KXDialogsTest, FiltersBeforeAnAllFilesPairNeverReachTheChooser) {
  // A new request shows all files and passes no filters. After clear_filters and fifteen additions
  // the same request passes those fifteen and no longer shows all files.
  kx_file_dialog_request request("Title", "Prompt", "name.txt");
  KXStandardFileReply reply;
  Answer(false);
  // Cancelling is no error: the call succeeds and the reply is left empty with its flags off. The
  // switch given as false reaches the chooser as true, and the other way round in the second run
  // below.
  EXPECT_TRUE(reply.get_from_load_file_dialog(gHostCallBack, request, false).is_ok());
  EXPECT_TRUE(LastRun().showsAllFiles);
  EXPECT_TRUE(LastRun().filters.empty());
  EXPECT_TRUE(LastRun().secondSwitch);
  EXPECT_FALSE(reply.good() || reply.replacing() || reply.is_folder());
  EXPECT_TRUE(reply.text().IsEmpty());

  request.clear_filters();
  request.add_filter("txt", "*.txt");
  // The txt filter and these 14 fill the 15 places, so the next one is refused. Indexes run from 0
  // to 14, and get_type(15) leaves its argument untouched.
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(request.add_filter("x", "*.x"));
  EXPECT_FALSE(request.add_filter("y", "*.y"));
  TXString type("unchanged");
  request.get_type(15, type);
  EXPECT_EQ(Utf8(type), "unchanged");
  Answer(false);
  reply.get_from_load_file_dialog(gHostCallBack, request, true);
  EXPECT_EQ(LastRun().filters.size(), 15u);
  EXPECT_FALSE(LastRun().showsAllFiles);
  EXPECT_FALSE(LastRun().secondSwitch);
}

TEST_F(KXDialogsTest, ChosenFilesAndFolders) {
  const fs::path a = Standard(15, true) / "a.txt", b = Standard(15, true) / "b.txt";
  // Only a is created. That sets replacing in the first reply and later gives the save dialog a
  // file to delete, while b stays a mere path.
  Write(a, "a");
  KXStandardFileReply reply;
  Answer(true, {a, b});
  ASSERT_TRUE(kx_load_file_dialog(gHostCallBack, "open", "a.txt", &reply));
  // Two files were chosen, and the reply keeps the first.
  EXPECT_EQ(Utf8(reply.text()), Utf8(KX(a)));
  EXPECT_TRUE(reply.good() && reply.replacing() && !reply.is_folder());
  EXPECT_EQ(ydhost::ToUtf8(LastRun().title), "Yardlow");

  Answer(true, {Standard(15, true)});
  ASSERT_TRUE(kx_load_folder_dialog(gHostCallBack, "folder", "", &reply));
  EXPECT_TRUE(reply.good() && reply.is_folder() && !reply.replacing());

  Answer(false);
  EXPECT_FALSE(kx_load_file_dialog(gHostCallBack, "open", "", &reply));
  EXPECT_TRUE(Alerts().empty());

  // The save dialog deletes the file that the user chose to replace.
  Answer(true, {a});
  EXPECT_TRUE(kx_save_file_dialog(gHostCallBack, "save", "a.txt", &reply));
  EXPECT_FALSE(fs::exists(a));
  Answer(true, {b});  // does not exist: the failed deletion is no error
  EXPECT_TRUE(kx_save_file_dialog(gHostCallBack, "save", "b.txt", &reply));
}

class KXFileCallsTest : public KXTest {
 protected:
  fs::path dir = Standard(15, true) / "x";
  KXStandardFileReply Reply(const fs::path& p) {
    KXStandardFileReply r;
    r.set_text(KX(p));
    return r;
  }
};

// File identifiers of the host whose renames fail from a given call on.
class FailingRenames final : public IFileIdentifier {
 public:
  // Takes over the reference to real, which the destructor releases. The counter belongs to the
  // test and is shared by the wrappers given it, so the renames of one exchange are numbered
  // across the several identifiers it uses.
  FailingRenames(IFileIdentifier* real, int* counter, int failAt) : f(real), fCounter(counter), fFailAt(failAt) {}
  ~FailingRenames() override { f->Release(); }
  uint32_t AddRef() override { return ++fCount; }
  uint32_t Release() override {
    // The new count is copied first, because no member may be read after delete this.
    uint32_t n = --fCount;
    if (n == 0) delete this;
    return n;
  }
  YDError Clear() override { return f->Clear(); }
  YDError IsValid(bool& v) override { return f->IsValid(v); }
  YDError SetFullPath(const TXString& p) override { return f->SetFullPath(p); }
  YDError SetInFolder(IFolderIdentifier* d, const TXString& n) override { return f->SetInFolder(d, n); }
  YDError SetInStandardFolder(int32_t s, bool u, const TXString& r) override { return f->SetInStandardFolder(s, u, r); }
  YDError ExistsOnDisk(bool& e) override { return f->ExistsOnDisk(e); }
  YDError GetFileFullPath(TXString& o) override { return f->GetFileFullPath(o); }
  YDError GetFileName(TXString& o) override { return f->GetFileName(o); }
  YDError GetFileNameWithoutExtension(TXString& o) override { return f->GetFileNameWithoutExtension(o); }
  YDError GetFileExtension(TXString& o) override { return f->GetFileExtension(o); }
  YDError SetFileName(const TXString& n) override { return f->SetFileName(n); }
  YDError SetFileExtension(const TXString& e) override { return f->SetFileExtension(e); }
  YDError GetFolder(IFolderIdentifier** o) override { return f->GetFolder(o); }
  YDError GetAttributes(SFileAttributes& a) override { return f->GetAttributes(a); }
  YDError SetAttributes(const SFileAttributes& a) override { return f->SetAttributes(a); }
  YDError DeleteOnDisk() override { return f->DeleteOnDisk(); }
  YDError RenameOnDisk(const TXString& n) override {
    // Calls are numbered from 1, and from fFailAt on they fail without touching the disk. With
    // fFailAt 2 the first rename goes through, and the second and those after it return
    // kFilingIOError.
    return ++*fCounter >= fFailAt ? kFilingIOError : f->RenameOnDisk(n);
  }
  YDError DuplicateOnDisk(IFileIdentifier* d, bool o) override {
    // The target may be a wrapper as well. The inner identifier is then given the host's object
    // behind it, and a target of another type is passed on unchanged.
    auto* other = dynamic_cast<FailingRenames*>(d);
    return f->DuplicateOnDisk(other ? other->f : d, o);
  }
  YDError OpenInDefaultApplication() override { return f->OpenInDefaultApplication(); }

  IFileIdentifier* f;

 private:
  int* fCounter;
  int fFailAt;
  uint32_t fCount = 1;
};

TEST_F(KXFileCallsTest, ExchangingTwoFilesOfOneFolderLeavesNoTemporaryFile) {
  Write(dir / "a", "A");
  Write(dir / "b", "B");
  // Occupies a temporary name, so the exchange has to find another. Afterwards the folder must
  // hold three entries again: a, b and this one.
  Write(dir / "tmpydkx_0", "taken");
  KXStandardFileReply a = Reply(dir / "a"), b = Reply(dir / "b");
  ASSERT_TRUE(kx_exchange_files(gHostCallBack, &a, &b).is_ok());
  EXPECT_EQ(Read(dir / "a"), "B");
  EXPECT_EQ(Read(dir / "b"), "A");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  EXPECT_EQ(Describe(kx_exchange_files(gHostCallBack, &a, nullptr)),
            std::string(kKXFileErrors) + "|55|kx_exchange_files|sfr1, sfr2|NULL");
}

TEST_F(KXFileCallsTest, ExchangingFilesOfFoldersThatDifferInCaseCopies) {
  // Where the file system tells case apart, one and ONE are two folders, so each file keeps its
  // place and only the contents are exchanged. The file already called tmpydkx_0 must keep its
  // text.
  Write(dir / "one" / "a", "A");
  Write(dir / "ONE" / "b", "B");
  Write(dir / "one" / "tmpydkx_0", "taken");
  KXStandardFileReply a = Reply(dir / "one" / "a"), b = Reply(dir / "ONE" / "b");
  ASSERT_TRUE(kx_exchange_files(gHostCallBack, &a, &b).is_ok());
  EXPECT_EQ(Read(dir / "one" / "a"), "B");
  EXPECT_EQ(Read(dir / "ONE" / "b"), "A");
  EXPECT_EQ(Read(dir / "one" / "tmpydkx_0"), "taken");
  EXPECT_FALSE(fs::exists(dir / "one" / "tmpydkx_1"));
}

TEST_F(KXFileCallsTest, ARenameSwapWhoseLaterStepFailsPutsTheNamesBack) {
  // Swapping two names takes three renames: one file goes aside, the other takes its name, and the
  // first takes the name set free. The two values stop the exchange after one and after two
  // finished renames.
  for (int failAt : {2, 3}) {
    SCOPED_TRACE(failAt);
    fs::remove_all(dir);
    Write(dir / "a", "A");
    Write(dir / "b", "B");
    int renames = 0;
    // The factory holds renames by reference, so the plain one has to be put back before this pass
    // ends and the variable goes.
    host.AddFactory(IID_IFileIdentifier, [&renames, failAt] {
      return static_cast<IYDUnknown*>(new FailingRenames(ydhost::NewFileIdentifier(), &renames, failAt));
    });
    KXStandardFileReply a = Reply(dir / "a"), b = Reply(dir / "b");
    kxerror e = kx_exchange_files(gHostCallBack, &a, &b);
    EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 62)) << Describe(e);
    host.AddFactory(IID_IFileIdentifier, [] { return static_cast<IYDUnknown*>(ydhost::NewFileIdentifier()); });
  }
}

TEST_F(KXFileCallsTest, WritingIntoAFolderChainThatDoesNotExistYet) {
  kx_file_id f;
  // The empty names between and after the others are skipped, so "a", "", "c", "" gives the folder
  // a/c.
  ASSERT_TRUE(kx_open_file_write_at(gHostCallBack, 0, -1, 7, "f.txt", "a", "", "c", "", &f).is_ok());
  kx_datei_schreiben(&f, "x");
  f.close();
  // The file begins with the UTF-8 byte order mark and the written line ends in CR LF, and both
  // belong to the comparison.
  EXPECT_EQ(Read(Standard(7, true) / "a" / "c" / "f.txt"), "\xEF\xBB\xBFx\r\n");
  // With an empty first name the call succeeds but makes no z, unlike the empty second name above.
  EXPECT_TRUE(kx_create_folder_chain(gHostCallBack, 0, -1, 7, "", "z", "", "").is_ok());
  EXPECT_FALSE(fs::exists(Standard(7, true) / "z"));
  // The user folders: the first one is made also without a name (the
  // standard folder itself), the others only by name.
  const fs::path users = Standard(14, true);
  fs::remove_all(users);
  EXPECT_TRUE(kx_create_user_folders(gHostCallBack, "", "", "", "", "", "").is_ok());
  EXPECT_TRUE(fs::is_directory(users));
  EXPECT_TRUE(kx_create_user_folders(gHostCallBack, "", "u", "", "v", "", "").is_ok());
  EXPECT_TRUE(fs::is_directory(users / "u" / "v"));
  EXPECT_EQ(Describe(kx_close_file(nullptr)), std::string(kKXFileErrors) + "|55|kx_close_file|fid|NULL");
}

TEST_F(KXFileCallsTest, StatusCodesBecomeFileErrors) {
  kxerror e;
  kx_set_pref_file_error(gHostCallBack, 7, 2, "f", e);
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|34|f|Parameter Sets");
  // The same e is passed again on purpose: status 0 clears the error it still holds instead of
  // leaving it there.
  kx_set_pref_file_error(gHostCallBack, 0, 2, "f", e);
  EXPECT_TRUE(e.is_ok());
  kxerror n;
  // Status 5 is kept as the number of the error, while -1 below becomes error 36.
  kx_set_file_error_for_name(5, "g", n);
  EXPECT_EQ(Describe(n), std::string(kKXFileErrors) + "|5|g");
  kxerror m;
  kx_set_file_error_for_name(-1, "g", m);
  EXPECT_TRUE(m.is_error(TXString(kKXFileErrors), 36));
}

}  // namespace
}  // namespace kxtest
