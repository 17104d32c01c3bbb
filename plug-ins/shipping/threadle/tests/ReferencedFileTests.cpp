// Node scripts from other files: "FILE" records refreshed from a node kept
// in a library document, and scripts kept in step with a Python file
// ("REFFILE", "READONLYREFFILE"): the questions asked, what is written, and
// the flags that tell the caller whether to keep the edited script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostFiling.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "YCOMPtr.h"
#include "threadle/controller/CommandRecords.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/controller/ReferencedFiles.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/PyExecuteScript.h"

using namespace Threadle;
namespace fs = std::filesystem;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

std::string Script(KDObjectHandle node) {
  TXString text;
  GetNodeScript(node, text);
  return S(text);
}

// The full path of a file below a standard folder of the host's user tree.
std::string StandardPath(int32_t folder, const char* relative) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHost<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  TXString path;
  if (!file || file->SetInStandardFolder(folder, true, TXString(relative)) != 0 || file->GetFileFullPath(path) != 0)
    return "";
  return S(path);
}

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

class ReferencedFileTest : public ThreadleHostTest {
 protected:
  void SetUp() override {
    ThreadleHostTest::SetUp();
    Session("place ThreadleNode 0 0 as n");
    node = Labelled("n");
    YDFC::YDObjects::YDParametricObj(node).SetParamTextValue(TXString("NodeType"), TXString("Offset"));
  }
  struct Check {
    bool answer, readOnly, differs;
    std::string script;
  };
  Check Run(const std::string& script, bool interactive = true) {
    TXString text(script.c_str());
    Check c{};
    c.answer = CheckReferencedFile(node, interactive, text, c.readOnly, c.differs);
    c.script = S(text);
    return c;
  }
  size_t Alerts() {
    sessionOutput.clear();
    Session("alerts");
    size_t n = 0;
    for (size_t at = 0; (at = sessionOutput.find("alert ", at)) != std::string::npos; ++at) ++n;
    return n;
  }
  KDObjectHandle node = nullptr;
};

// Also a script copied from a node: its record names no file.
TEST_F(ReferencedFileTest, AScriptWithoutARecordIsKept) {
  for (const char* script : {"\tdef RunNode(self):\n\t\tpass\n", "#COMMAND;DOCUMENT;Lib B;\n\tpass\n",
                             "#COMMAND;FILE;2;Commands/lib.ydd;Lib B;0;\n\tpass\n"}) {
    Session("alert-answer 1");
    const Check c = Run(script);
    EXPECT_TRUE(c.answer) << script;
    EXPECT_FALSE(c.readOnly) << script;
    EXPECT_TRUE(c.differs) << script;
    EXPECT_EQ(c.script, script);
  }
  EXPECT_EQ(Alerts(), 0u);
}

TEST_F(ReferencedFileTest, AMissingWritableFileIsWrittenWhenTheUserSaysYes) {
  const std::string path = StandardPath(2, "Refs/New/Offset.py");
  ASSERT_FALSE(path.empty());
  fs::remove_all(fs::path(path).parent_path());
  const std::string script = "#COMMAND;REFFILE;" + path + ";\n\tpass\n";
  Session("alert-answer 0");
  Check no = Run(script);
  EXPECT_FALSE(no.answer);
  EXPECT_FALSE(fs::exists(path));
  Session("alert-answer 1");
  Check yes = Run(script);
  EXPECT_TRUE(yes.answer);
  EXPECT_TRUE(yes.differs);
  EXPECT_FALSE(yes.readOnly);
  ASSERT_TRUE(fs::exists(path));  // its folder made first
  // Written with the file's line ends, in the caller's text too.
  EXPECT_EQ(ReadFile(path), "#COMMAND;REFFILE;" + path + ";\r\n\tpass\r\n");
  EXPECT_EQ(yes.script, ReadFile(path));
  // The file now holds the script: read back through the record.
  TXString text;
  EXPECT_TRUE(ReadReferencedFile(TXString(script.c_str()), text));
  EXPECT_EQ(S(text), ReadFile(path));
}

// Without the host's text-file service the check fails and asks nothing,
// for a missing file as for an existing one.
TEST_F(ReferencedFileTest, NoFileServiceFailsTheCheckSilently) {
  const std::string existing = StandardPath(2, "Refs/Offset.py");
  WriteFile(existing, "old\r\n");
  const std::string missing = StandardPath(2, "Refs/Nowhere/Offset.py");
  host->RemoveFactory(IID_IStdFile);
  Session("alert-answer 1");
  const size_t before = Alerts();
  for (const std::string& path : {existing, missing}) {
    EXPECT_FALSE(Run("#COMMAND;REFFILE;" + path + ";\n\tnew\n").answer) << path;
    EXPECT_FALSE(Run("#COMMAND;READONLYREFFILE;" + path + ";\n\tnew\n").answer) << path;
  }
  EXPECT_EQ(Alerts(), before);
  EXPECT_EQ(ReadFile(existing), "old\r\n");
}

namespace {

// The host's text-file service, whose writes the disk refuses after the
// open: the file opened for writing is made (and emptied) as the host's is.
class RefusingStdFile final : public Yardlow::Filing::IStdFile {
 public:
  uint32_t AddRef() override { return ++fCount; }
  uint32_t Release() override {
    const uint32_t left = --fCount;
    if (left == 0) delete this;
    return left;
  }
  Yardlow::Filing::YDError OpenRead(Yardlow::Filing::IFileIdentifier*, bool) override { return 2; }
  Yardlow::Filing::YDError OpenWrite(Yardlow::Filing::IFileIdentifier* file, bool, bool) override {
    TXString path;
    if (!file || file->GetFileFullPath(path) != 0) return 4;
    std::ofstream(S(path), std::ios::binary | std::ios::trunc);
    ++opened;
    return 0;
  }
  Yardlow::Filing::YDError OpenNewWrite(Yardlow::Filing::IFileIdentifier* file) override {
    return OpenWrite(file, false, false);
  }
  Yardlow::Filing::YDError Close() override { return 0; }
  Yardlow::Filing::YDError GetEOF(bool& atEnd) override {
    atEnd = true;
    return 0;
  }
  Yardlow::Filing::YDError WriteString(const TXString&, int32_t flag) override {
    flags.push_back(flag);
    return 3;
  }
  Yardlow::Filing::YDError ReadBOM(int32_t&) override { return 6; }
  Yardlow::Filing::YDError WriteUTF8Marker() override { return 3; }
  Yardlow::Filing::YDError ReadStringLine(TXString&) override { return 6; }
  Yardlow::Filing::YDError WriteStringLine(const TXString&) override { return 3; }
  Yardlow::Filing::YDError WriteNewLine() override { return 3; }
  static inline int opened = 0;
  static inline std::vector<int32_t> flags;

 private:
  uint32_t fCount = 1;
};

}  // namespace

// The script goes into its file through the host's text-file service, the
// text written as a whole (second argument 0) into the file itself; a write
// the service refuses is answered false, as is a read-only file, and no
// text-file service writes nothing at all.
TEST_F(ReferencedFileTest, AScriptIsWrittenThroughTheTextFileService) {
  const std::string path = StandardPath(2, "Refs/Whole.py");
  ASSERT_FALSE(path.empty());
  auto file = [&] {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> f = QueryHost<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    EXPECT_TRUE(f);
    EXPECT_EQ(f->Set(TXString(path.c_str())), 0);
    f->AddRef();
    return f.Get();
  };
  WriteFile(path, "old\r\n");
  EXPECT_TRUE(WriteTextFile(file(), TXString(u"new\r\n\u00E9")));
  EXPECT_EQ(ReadFile(path), "new\r\n\xC3\xA9");
  const std::string folder = fs::path(path).parent_path().string();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no file beside it

  fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(WriteTextFile(file(), TXString("over a read-only file")));
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFile(path), "new\r\n\xC3\xA9");

  RefusingStdFile::opened = 0;
  RefusingStdFile::flags.clear();
  host->AddFactory(IID_IStdFile, [] { return static_cast<IYDUnknown*>(new RefusingStdFile); });
  EXPECT_FALSE(WriteTextFile(file(), TXString("cut short")));
  EXPECT_EQ(RefusingStdFile::opened, 1);
  EXPECT_EQ(RefusingStdFile::flags, std::vector<int32_t>{0});

  host->RemoveFactory(IID_IStdFile);
  WriteFile(path, "kept\r\n");
  EXPECT_FALSE(WriteTextFile(file(), TXString("no service")));
  EXPECT_EQ(ReadFile(path), "kept\r\n");
}

TEST_F(ReferencedFileTest, AMissingReadOnlyFileKeepsTheScriptFromBeingAccepted) {
  const std::string path = StandardPath(2, "Refs/Missing.py");
  Session("alert-answer 1");
  Check ok = Run("#COMMAND;READONLYREFFILE;" + path + ";\r\n\tpass\n");
  EXPECT_TRUE(ok.answer);
  EXPECT_TRUE(ok.readOnly);
  EXPECT_TRUE(ok.differs);
  Session("alert-answer 0");
  EXPECT_FALSE(Run("#COMMAND;READONLYREFFILE;" + path + ";\n").answer);
}

TEST_F(ReferencedFileTest, ExistingFilesAreComparedIgnoringCase) {
  const std::string path = StandardPath(2, "Refs/Offset.py");
  const std::string record = "\t#COMMAND;REFFILE;" + path + ";";
  // The file as this module writes it (the stored form, "\r\n"), differing
  // only in case.
  WriteFile(path, "\t#command;REFFILE;" + path + ";\r\n\tdef RunNode(self):\r\n\t\tPASS\r\n\t");
  const size_t before = Alerts();
  Check same = Run(record + "\n\tdef RunNode(self):\n\t\tpass\n\t");
  EXPECT_TRUE(same.answer);
  EXPECT_FALSE(same.differs);
  EXPECT_EQ(Alerts(), before);
  // The caller's line feeds became "\r\n", once.
  EXPECT_EQ(same.script, record + "\r\n\tdef RunNode(self):\r\n\t\tpass\r\n\t");
  TXString twice(same.script.c_str());
  bool readOnly = false, differs = true;
  CheckReferencedFile(node, true, twice, readOnly, differs);
  EXPECT_EQ(S(twice), same.script);
  EXPECT_FALSE(differs);
}

TEST_F(ReferencedFileTest, ATypeNamedWritableFileTakesAChangedScriptWithoutAsking) {
  const std::string path = StandardPath(2, "Refs/Offset.py");
  WriteFile(path, "#COMMAND;REFFILE;x;\r\nold\r\n");
  const size_t before = Alerts();
  Check c = Run("#COMMAND;REFFILE;" + path + ";\n\tnew\n");
  EXPECT_TRUE(c.answer);
  EXPECT_TRUE(c.differs);
  EXPECT_EQ(Alerts(), before);
  EXPECT_EQ(ReadFile(path), "#COMMAND;REFFILE;" + path + ";\r\n\tnew\r\n");
  // Without interaction the file is only read.
  WriteFile(path, "other\r\n");
  Check quiet = Run("#COMMAND;REFFILE;" + path + ";\n\tnew\n", false);
  EXPECT_TRUE(quiet.answer);
  EXPECT_TRUE(quiet.differs);
  EXPECT_EQ(ReadFile(path), "other\r\n");
}

TEST_F(ReferencedFileTest, AFileThatKeepsItselfReadOnlyIsNotOverwritten) {
  const std::string path = StandardPath(2, "Refs/Offset.py");
  WriteFile(path, "#COMMAND;READONLYREFFILE;lib;\r\nold\r\n");
  Session("alert-answer 1");
  Check c = Run("#COMMAND;REFFILE;" + path + ";\n\tnew\n");
  EXPECT_TRUE(c.answer);
  EXPECT_TRUE(c.readOnly);
  EXPECT_TRUE(c.differs);
  EXPECT_EQ(ReadFile(path), "#COMMAND;READONLYREFFILE;lib;\r\nold\r\n");
  // Not named after the node type: the user is asked, No writes nothing.
  const std::string other = StandardPath(2, "Refs/Other.py");
  WriteFile(other, "old\r\n");
  Session("alert-answer 0");
  EXPECT_FALSE(Run("#COMMAND;REFFILE;" + other + ";\n\tnew\n").answer);
  EXPECT_EQ(ReadFile(other), "old\r\n");
  // A read-only record over a file that calls itself writable updates it
  // without asking.
  WriteFile(other, "#COMMAND;REFFILE;x;\r\nold\r\n");
  const size_t before = Alerts();
  Check updated = Run("#COMMAND;READONLYREFFILE;" + other + ";\n\tnew\n");
  EXPECT_TRUE(updated.answer);
  EXPECT_FALSE(updated.readOnly);
  EXPECT_FALSE(updated.differs);
  EXPECT_EQ(ReadFile(other), "#COMMAND;READONLYREFFILE;" + other + ";\r\n\tnew\r\n");
  EXPECT_EQ(Alerts(), before);
}

// ---------------------------------------------------------------------------
// "FILE" records.

class FileRecordTest : public ThreadleHostTest {
 protected:
  const std::string kSource = "\tclass Params:\n\t\tthis = Threadle.Node('Kept', linksObjects=False)\n"
                              "\tdef RunNode(self):\n\t\tpass\n";
  // A library document holding a definition "Lib B" whose node has kSource.
  std::string ExportLibrary() {
    // The script waits in "EmitCode": a library file keeps parameters, not
    // attached records.
    Session("place ThreadleNode 0 0 as kept");
    KDObjectHandle kept = Labelled("kept");
    YDFC::YDObjects::YDParametricObj(kept).SetParamTextValue(TXString("EmitCode"), TXString(kSource.c_str()));
    KDObjectHandle definition = JD_CreateSymbolDefinition(gHostCallBack, TXString("Lib B"));
    JD_AddObjectToContainer(gHostCallBack, kept, definition);
    const std::string path = StandardPath(2, "Commands/lib.ydd");
    fs::create_directories(fs::path(path).parent_path());
    Session("library-export \"Lib B\" " + path);
    gSDK->DeleteObject(definition, false);
    return path;
  }
};

TEST_F(FileRecordTest, AChangedFileGivesTheNodesScriptAndLeavesNothingBehind) {
  ExportLibrary();
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Lib B")), nullptr);
  Session("place ThreadleNode 0 5000 as copy");
  KDObjectHandle copy = Labelled("copy");
  SetNodeScript(copy, TXString("#COMMAND;FILE;2;Commands/lib.ydd;Lib B;0.0.0-0.0.0;\nold\n"));
  RefreshCommandRecord(copy, true);
  const std::string script = Script(copy);
  const std::string head = "#COMMAND;FILE;2;Commands/lib.ydd;Lib B;";
  ASSERT_EQ(script.substr(0, head.size()), head) << script;
  const size_t end = script.find(";\n", head.size());
  ASSERT_NE(end, std::string::npos);
  const std::string stamp = script.substr(head.size(), end - head.size());
  EXPECT_NE(stamp, "0.0.0-0.0.0");
  // The stamp is the six numbers of the file's date of last change.
  {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
        QueryHost<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    ASSERT_TRUE(file);
    file->SetInStandardFolder(2, true, TXString("Commands/lib.ydd"));
    bool exists = false;
    if (file->ExistsOnDisk(exists) == 0 && !exists) file->SetInStandardFolder(2, false, TXString("Commands/lib.ydd"));
    uint32_t date[6] = {};
    ASSERT_EQ(file->GetFileDate(2, date), 0);
    std::string want;
    for (int i = 0; i < 6; ++i) want += std::to_string(date[i]) + (i == 2 ? "-" : i < 5 ? "." : "");
    EXPECT_EQ(stamp, want);
  }
  EXPECT_EQ(script.substr(end + 2), kSource);
  // The fetched resource is gone again.
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Lib B")), nullptr);
  // With the current stamp nothing is fetched and the script stays.
  SetNodeScript(copy, TXString((head + stamp + ";\nkept\n").c_str()));
  RefreshCommandRecord(copy, true);
  EXPECT_EQ(Script(copy), head + stamp + ";\nkept\n");
  // A resource the file does not hold, or a file that is nowhere.
  for (const char* record : {"#COMMAND;FILE;2;Commands/lib.ydd;Nothing;0;\nx\n", "#COMMAND;FILE;2;none.ydd;Lib B;0;\nx\n"}) {
    SetNodeScript(copy, TXString(record));
    RefreshCommandRecord(copy, true);
    EXPECT_EQ(Script(copy), record);
  }
}

TEST_F(FileRecordTest, TheDocumentsOwnResourceOfTheNameIsNotDeleted) {
  ExportLibrary();
  // The document has a definition of the same name: the import answers it.
  KDObjectHandle own = PlaceNodeWithScript("own", 0, 9000, "\t# own\n");
  KDObjectHandle definition = JD_CreateSymbolDefinition(gHostCallBack, TXString("Lib B"));
  JD_AddObjectToContainer(gHostCallBack, own, definition);
  Session("place ThreadleNode 0 5000 as copy");
  KDObjectHandle copy = Labelled("copy");
  SetNodeScript(copy, TXString("#COMMAND;FILE;2;Commands/lib.ydd;Lib B;0;\nold\n"));
  RefreshCommandRecord(copy, true);
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Lib B")), definition);
  EXPECT_EQ(gSDK->GetFirstMemberObject(definition), own);
}

// A referenced file is read whole only up to the size limit; one byte more
// and nothing is read (the files are sparse: no space is taken).
TEST_F(ReferencedFileTest, FilesOverTheSizeLimitAreNotRead) {
  const struct {
    uint64_t size;
    bool read;
  } rows[] = {{3, true}, {kMaxTextFile, true}, {kMaxTextFile + 1, false}};
  for (const auto& row : rows) {
    const std::string path = StandardPath(2, "Refs/Limit.py");
    ASSERT_FALSE(path.empty());
    WriteFile(path, "abc");
    fs::resize_file(path, row.size);
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
        QueryHost<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->SetInStandardFolder(2, true, TXString("Refs/Limit.py")), 0);
    std::string bytes = "left over";
    EXPECT_EQ(ReadFileWhole(file.Get(), bytes), row.read) << row.size;
    EXPECT_EQ(bytes.size(), row.read ? size_t(row.size) : 0u) << row.size;
    if (row.read) EXPECT_EQ(bytes.substr(0, 3), "abc") << row.size;
    // The same limit holds for a file read as a node's script text (a file
    // of letters, so that every byte is a character of the text).
    WriteFile(path, std::string(size_t(row.size), 'a'));
    TXString text("left over");
    file->AddRef();
    EXPECT_EQ(ReadTextFile(file.Get(), text), row.read) << row.size;
    EXPECT_EQ(size_t(text.GetLength()), row.read ? size_t(row.size) : 0u) << row.size;
    fs::remove(path);
  }
}
