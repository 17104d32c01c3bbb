// The file services under the names the layout exports call them by answer
// as the host's file, identifier, chooser, plug-in file and script services;
// the palette and screen routines under the layout editor's names answer as
// the routines of their numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "Fixture.h"
#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostServices.h"
#include "IScriptEngines.h"
#include "IYSPluginFile.h"
#include "ydhost/Choosers.h"
#include "ydhost/Document.h"

namespace {

namespace fs = std::filesystem;
using namespace Yardlow::Filing;

// The helpers hand out raw interface pointers and nothing here frees them, so a test calls Release
// on what it obtained.
class FileServiceNamesTest : public CatalogueTest {
 protected:
  // T must be the interface that iid names, because the cast from void* checks nothing. The
  // pointer starts as null, so a query that writes nothing yields null.
  template <class T>
  T* Get(const YDIID& iid) {
    void* out = nullptr;
    host.Query(iid, &out);
    return static_cast<T*>(out);
  }
  // A file of the user's copy of a standard folder, by the export's name.
  IFileIdentifier* FileByFolder(const char* name) {
    // A name that cannot be set ends in null just like a missing service, so callers need one null
    // check. This sets a path only and creates no file.
    IFileIdentifier* file = Get<IFileIdentifier>(IID_IFileIdentifier);
    if (file && file->SetByFolder(2, true, TXString(name)) != kFilingOK) {
      file->Release();
      return nullptr;
    }
    return file;
  }
  static fs::path PathOf(IFileIdentifier* file) {
    TXString full;
    file->GetFileFullPath(full);
    return fs::path(full.GetStdString());
  }
  static std::string Bytes(const fs::path& p) {
    // Binary mode keeps the line ends as written; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FileServiceNamesTest, TheFolderNameSetsTheFileInTheStandardFolder) {
  IFileIdentifier* byFolder = FileByFolder("named.txt");
  ASSERT_NE(byFolder, nullptr);
  IFileIdentifier* standard = Get<IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_EQ(standard->SetInStandardFolder(2, true, TXString("named.txt")), kFilingOK);
  EXPECT_EQ(PathOf(byFolder), PathOf(standard));
  EXPECT_EQ(PathOf(byFolder).filename(), "named.txt");
  standard->Release();
  byFolder->Release();
}

TEST_F(FileServiceNamesTest, TextModeMarkerAndMarkedLinesWriteTheStringFileForm) {
  IFileIdentifier* file = FileByFolder("strings.ydstrings");
  ASSERT_NE(file, nullptr);
  // The user's folder may not exist yet, and the writes below need it.
  fs::create_directories(PathOf(file).parent_path());
  // Mode 1 ends lines with CR LF and mode 0 with LF. Both passes write the same file, so the
  // second comparison also shows that OpenNewWrite replaces the old contents.
  for (int32_t mode : {1, 0}) {
    IStdFile* out = Get<IStdFile>(IID_IStdFile);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->SetTextMode(mode), kFilingOK);
    ASSERT_EQ(out->OpenNewWrite(file), kFilingOK);
    EXPECT_EQ(out->WriteUnicodeMarker(), kFilingOK);
    EXPECT_EQ(out->WriteUnicodeStringLine(TXString(u"\"k\" = \"Gr\u00FC\u00DFe\";")), kFilingOK);
    EXPECT_EQ(out->WriteStringLine(TXString("//")), kFilingOK);
    // Closed before the bytes are read back, so that the comparison sees the finished file.
    out->Close();
    out->Release();
    const std::string end = mode == 1 ? "\r\n" : "\n";
    // The marker is the three UTF-8 bytes EF BB BF; U+00FC becomes C3 BC and U+00DF becomes C3 9F.
    // The literal is split before the e because a hex escape would otherwise take it as another
    // digit.
    EXPECT_EQ(Bytes(PathOf(file)), "\xEF\xBB\xBF\"k\" = \"Gr\xC3\xBC\xC3\x9F" "e\";" + end + "//" + end) << mode;
  }
  IStdFile* bad = Get<IStdFile>(IID_IStdFile);
  EXPECT_EQ(bad->SetTextMode(7), kFilingBadArgument) << "only the two line-end kinds";
  bad->Release();

  // The export's delete removes the file; a second delete finds nothing.
  EXPECT_EQ(file->DeleteOnDisc(), kFilingOK);
  // Starts as the opposite of the expected answer, so a call that writes nothing fails the test.
  bool exists = true;
  file->ExistsOnDisk(exists);
  EXPECT_FALSE(exists);
  EXPECT_EQ(file->DeleteOnDisc(), kFilingNotFound);
  file->Release();
}

TEST_F(FileServiceNamesTest, AFileIsLockedWhenItMayNotBeWritten) {
  IFileIdentifier* file = FileByFolder("locked.txt");
  ASSERT_NE(file, nullptr);
  const fs::path p = PathOf(file);
  fs::create_directories(p.parent_path());
  bool locked = true;
  EXPECT_EQ(file->IsLocked(locked), kFilingOK);
  EXPECT_FALSE(locked) << "a file not written yet may be written";

  // The temporary stream closes at the end of the statement, so the file is complete and no longer
  // open for the next query.
  std::ofstream(p) << "x";
  locked = true;
  EXPECT_EQ(file->IsLocked(locked), kFilingOK);
  EXPECT_FALSE(locked);

  // Held by another open file's lock.
  const int holder = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // The zeroed start and length make the lock cover the whole file, and an open file description
  // lock requires the zero l_pid.
  struct flock hold {};
  hold.l_type = F_WRLCK;
  hold.l_whence = SEEK_SET;
  // This kind of lock belongs to the open file, not to the process. An ordinary F_SETLK lock would
  // not conflict with a check made from this same process.
  ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &hold), 0);
  EXPECT_EQ(file->IsLocked(locked), kFilingOK);
  EXPECT_TRUE(locked) << "another holder's lock";
  ::close(holder);
  EXPECT_EQ(file->IsLocked(locked), kFilingOK);
  EXPECT_FALSE(locked) << "the lock went with its holder";

  // Read-only.
  fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(file->IsLocked(locked), kFilingOK);
  EXPECT_TRUE(locked) << "a read-only file";
  fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
  fs::remove(p);

  // An identifier that was never given a path answers with its own code instead of a lock state.
  IFileIdentifier* unset = Get<IFileIdentifier>(IID_IFileIdentifier);
  EXPECT_EQ(unset->IsLocked(locked), kFilingNotSet);
  unset->Release();
  file->Release();
}

TEST_F(FileServiceNamesTest, AFilterListIsOneFilterOfItsExtensionsAndFinishEndsTheFilters) {
  // Queued before the dialog runs; its false stands for the user cancelling, which RunSaveDialog
  // reports as nonzero.
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{false, {}});
  IFileChooserDialog* chooser = Get<IFileChooserDialog>(IID_IFileChooserDialog);
  ASSERT_NE(chooser, nullptr);
  TXStringArray extensions;
  extensions.Append(TXString("ys"));
  extensions.Append(TXString("px"));
  EXPECT_EQ(chooser->AddFilterList(extensions, TXString("Yardscript Files")), kFilingOK);
  TXStringArray one;
  one.Append(TXString("py"));
  EXPECT_EQ(chooser->AddFilterList(one, TXString("Python Script Files")), kFilingOK);
  EXPECT_EQ(chooser->FinishFilters(), kFilingOK);
  EXPECT_EQ(chooser->SelectFilter(1), kFilingOK);
  EXPECT_NE(chooser->RunSaveDialog(), 0) << "the queued answer cancels";
  chooser->Release();
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].filters.size(), 2u);
  // Both extensions of the first list join into one pattern with a semicolon, and the description
  // is the pair's second half.
  EXPECT_EQ(runs[0].filters[0].first, u"ys;px");
  EXPECT_EQ(runs[0].filters[0].second, u"Yardscript Files");
  EXPECT_EQ(runs[0].filters[1].first, u"py");
  EXPECT_TRUE(runs[0].filtersEnded);
}

TEST_F(FileServiceNamesTest, ThePluginFileEditorOpensAndTheRunnerRunsUnderTheirNames) {
  IFileIdentifier* file = FileByFolder("tables.yso");
  ASSERT_NE(file, nullptr);
  const fs::path p = PathOf(file);
  fs::create_directories(p.parent_path());
  // The strings line carries the table's number and name, so GetTable below must give 13005 and
  // Layout for index 0.
  std::ofstream(p) << "YSPLUGIN 1\nuniversal name = T\nstrings = 13005 Layout\nstring = first\n"
                      "BEGIN SCRIPT\nPROCEDURE x; BEGIN END;\n";
  auto* editor = Get<Yardlow::IPluginFileEditor>(IID_IPluginFileEditor);
  ASSERT_NE(editor, nullptr);
  // Open reports success as zero, while GetTable reports it as true.
  ASSERT_EQ(editor->Open(file), 0);
  ASSERT_EQ(editor->GetTableCount(), 1);
  TXString name;
  int16_t id = 0;
  TXStringArray texts;
  ASSERT_TRUE(editor->GetTable(0, name, id, texts));
  EXPECT_EQ(id, 13005);
  EXPECT_EQ(name, TXString("Layout"));
  // The identifier is valid although no such file was written, so the failure comes from Open
  // itself.
  IFileIdentifier* missing = FileByFolder("none.yso");
  EXPECT_NE(editor->Open(missing), 0) << "no file, nothing opened";
  missing->Release();
  editor->Release();
  fs::remove(p);
  file->Release();

  auto* runner = Get<Yardlow::IYardscriptRunner>(IID_IYardscriptRunner);
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->RunScriptText(TXString("PROCEDURE P; BEGIN END; RUN(P);")), 0);
  runner->Release();
}

TEST_F(FileServiceNamesTest, PaletteAndScreenRoutinesAnswerUnderTheEditorsNames) {
  ASSERT_NE(JD_DefineCustomObject(cb, TXString("Railing"), 0), nullptr);
  KDObjectHandle o = JD_CreateCustomObject(cb, TXString("Railing"), P(0, 0), 0);
  ASSERT_NE(o, nullptr);
  // Looked up afresh at each call, through the object's definition: the parameter flags live in
  // the definition's format, not in the object.
  auto format = [&]() -> const ydhost::FormatData& { return *doc().Find(obj(o)->definition)->format; };
  JD_SetParameterVisible(cb, o, 3, false);
  EXPECT_EQ(format().hiddenParams.count(3), 1u) << "false hides";
  JD_SetParameterVisible(cb, o, 3, true);
  EXPECT_EQ(format().hiddenParams.count(3), 0u) << "true shows";
  // The palette's other visibility routine keeps its meaning over it.
  JD_Routine772(cb, o, 4, false);
  EXPECT_EQ(format().hiddenParams.count(4), 1u);
  JD_Routine772(cb, o, 4, true);
  EXPECT_EQ(format().hiddenParams.count(4), 0u);

  // This set works the other way round from hiddenParams: true enters the parameter and false
  // removes it.
  EXPECT_TRUE(JD_SetWidgetVisible(cb, o, 2, true));
  EXPECT_EQ(format().flaggedParams.count(2), 1u);
  EXPECT_TRUE(JD_SetWidgetVisible(cb, o, 2, false));
  EXPECT_EQ(format().flaggedParams.count(2), 0u);

  // Routine 175 reads the switch back; updates are on again when the test ends.
  JD_SetScreenUpdates(cb, false);
  EXPECT_FALSE(JD_Routine175(cb));
  JD_SetScreenUpdates(cb, true);
  EXPECT_TRUE(JD_Routine175(cb));
}

}  // namespace
