// The batch import with its dialogs: the choices, their checks and what is
// remembered of them, the question before documents are replaced, the log
// of the run and the result's counts.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "RevitTestFixture.h"
#include "TXResourceString.h"
#include "revitimport/RevitBatchDialogs.h"
#include "ydhost/Choosers.h"
#include "ydhost/Clock.h"

namespace {

using namespace RevitImport;
using namespace revittest;
namespace fs = std::filesystem;

class RevitBatchDialogTest : public RevitImportTest {
 protected:
  void SetUp() override {
    RevitImportTest::SetUp();
    root = fs::temp_directory_path() / ("revit-batch-" + std::to_string(::getpid()));
    fs::remove_all(root);
    destination = root / "out";
    fs::create_directories(destination);
  }
  void TearDown() override {
    RevitImportTest::TearDown();
    fs::remove_all(root);
  }
  void Folder(const fs::path& p) { ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {p}}); }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::u16string DialogText(const ydhost::UIDialog& d, int id) {
    for (const auto& c : d.controls)
      if (c->id == id) return c->text;
    return u"?";
  }
  size_t Requests(const std::string& name) {
    size_t n = 0;
    for (const auto& r : host.Log().Records()) n += r.channel == "request" && r.name == name;
    return n;
  }
  // The meshes inside an object, at any depth.
  size_t Meshes(ydhost::ObjectId id) {
    size_t n = 0;
    for (ydhost::ObjectId m : Doc().ListOf(id, ydhost::ListKind::Members))
      if (const ydhost::Object* o = Doc().Find(m)) n += o->type == ydhost::kMeshNode ? 1 : Meshes(m);
    return n;
  }
  fs::path root, destination;
};

// First use: a folder of families, each into a new document; the OK checks
// come first (no source folder, then no destination folder), then the run:
// two families imported, the text file counted as not RFA, the log with a
// line per family and the summary, the result's counts.
TEST_F(RevitBatchDialogTest, FolderIntoNewDocumentsWithLog) {
  Folder(Data("families"));
  Folder(destination);
  Script("ok; click 10; ok; click 16; ok");
  Script("click 16; click 17");  // the log shown by the host, then close
  EXPECT_TRUE(CRevitImporter().BatchImport());
  EXPECT_EQ(Requests("20925 " + (destination / "RevitBatchImportLog.txt").string()), 1u);
  // The two checks' alerts, in order.
  auto alerts = Alerts();
  ASSERT_GE(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], std::u16string(TXModuleStringResource("BatchRevitImportDlg", "kNoSrcFolderSelectedErrorStr", 0).GetData()));
  EXPECT_EQ(alerts[1], std::u16string(TXModuleStringResource("BatchRevitImportDlg", "kNoDestFolderSelectedErrorStr", 0).GetData()));
  EXPECT_TRUE(fs::exists(destination / "chair.ydx"));
  EXPECT_TRUE(fs::exists(destination / "lamp.ydx"));
  const std::string log = Read(destination / "RevitBatchImportLog.txt");
  EXPECT_EQ(log.rfind("----------------------------------------------------------------------- \nBatch import of families\n", 0), 0u);
  EXPECT_NE(log.find("chair.rfa" + std::string(41, ' ') + "(  "), std::string::npos);
  EXPECT_NE(log.find("s) imported\n"), std::string::npos);
  EXPECT_EQ(log.find("notes.txt"), std::string::npos);  // not a family: no line
  EXPECT_NE(log.find("Files examined:" + std::string(35, ' ') + "3\n\n"), std::string::npos);
  EXPECT_NE(log.find("  Not imported:" + std::string(35, ' ') + "1\n\n"), std::string::npos);
  EXPECT_NE(log.find("    Not RFA files:" + std::string(32, ' ') + "1\n\n"), std::string::npos);
  // The result dialog's counts.
  const auto& dialogs = ydhost::UIModel::Of(host).Dialogs();
  ASSERT_FALSE(dialogs.empty());
  const ydhost::UIDialog& result = *dialogs.back();
  EXPECT_EQ(DialogText(result, 7), u"3");
  EXPECT_EQ(DialogText(result, 8), u"2");
  EXPECT_EQ(DialogText(result, 9), u"1");
  EXPECT_EQ(DialogText(result, 10), u"1");
  EXPECT_EQ(DialogText(result, 11), u"0");
  // The request pair around the run.
  EXPECT_EQ(Requests("21290 on"), 1u);
  EXPECT_EQ(Requests("21290 off"), 1u);
  // Each family's progress is shown under its own name.
  std::vector<std::u16string> titles;
  for (const auto& d : ydhost::Progress(host).dialogs)
    if (!d->title.empty()) titles.push_back(d->title);
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"Importing chair.rfa", u"Importing lamp.rfa"}));
}

// The next run opens with the folders and choices of the last: the targets
// exist now, the user declines to replace them, nothing is imported and
// the result shows no counts and has no log to show.
TEST_F(RevitBatchDialogTest, RemembersFoldersAndAsksBeforeReplacing) {
  Folder(Data("families"));
  Folder(destination);
  Script("click 10; click 16; ok");
  Script("click 17");
  ASSERT_TRUE(CRevitImporter().BatchImport());
  const auto written = fs::last_write_time(destination / "chair.ydx");
  ydhost::UIModel::Of(host).QueueAnswer(0);  // do not replace
  Script("ok");                             // the remembered folders
  Script("click 16; click 17");             // no log: the button alerts, then close
  EXPECT_FALSE(CRevitImporter().BatchImport());
  EXPECT_EQ(fs::last_write_time(destination / "chair.ydx"), written);
  const auto& dialogs = ydhost::UIModel::Of(host).Dialogs();
  const ydhost::UIDialog& result = *dialogs.back();
  EXPECT_EQ(DialogText(result, 7), u"0");
  auto alerts = Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back(), std::u16string(TXModuleStringResource("RevitBatchImportResultDialog", "details_error", 0).GetData()));
}

// Cancel changes nothing and answers true; hand-picked files into the
// current document clear the subfolder choice.
TEST_F(RevitBatchDialogTest, CancelAndChosenFiles) {
  Script("cancel");
  EXPECT_TRUE(CRevitImporter().BatchImport());
  EXPECT_EQ(Requests("21290 on"), 0u);  // no run begun
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {Data("families/chair.rfa"), Data("families/lamp.rfa")}});
  Script("set 12 true; set 5 true; click 8; set 14 true; ok");
  Script("click 17");
  EXPECT_TRUE(CRevitImporter().BatchImport());
  EXPECT_TRUE(Named("chair finish"));
  EXPECT_TRUE(Named("lamp finish"));
  // Into the current document: each family's definition; the view makes
  // its instance at the origin (and leaves it where the host made it).
  const ydhost::Object* chair = Named("chair");
  ASSERT_TRUE(chair);
  EXPECT_EQ(chair->type, 16);
  std::vector<const ydhost::Object*> instances;
  for (size_t id = 1; id < Doc().SlotCount(); ++id)
    if (const ydhost::Object* o = Doc().Find(ydhost::ObjectId(id)); o && o->type == 15 && o->definition == chair->id)
      instances.push_back(o);
  ASSERT_EQ(instances.size(), 1u);
  EXPECT_EQ(instances[0]->location.x, 0);
  EXPECT_EQ(instances[0]->location.y, 0);
  EXPECT_EQ(instances[0]->rotation, 0);
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_FALSE(runs.empty());
  EXPECT_TRUE(runs.back().multipleSelection);
  // Each chosen file fills an identifier the dialog asked the host for.
  EXPECT_EQ(runs.back().taken, (std::vector<std::string>{"file 0 into identifier", "file 1 into identifier"}));
  // The one filter, then the three file-type codes, the first switch on.
  EXPECT_EQ(runs.back().setUp, (std::vector<std::string>{"title", "filter rfa", "file type TEXT", "file type BINA",
                                                         "file type RFA ", "first switch 1", "end filters",
                                                         "multiple selection 1"}));
  EXPECT_TRUE(runs.back().firstSwitch);
  // The selection's text: the count, the text after it, the folder.
  const ydhost::UIDialog& choices = **(ydhost::UIModel::Of(host).Dialogs().end() - 2);
  const std::u16string info = DialogText(choices, 7);
  EXPECT_EQ(info.rfind(u"2", 0), 0u);
  EXPECT_NE(info.find(std::u16string(TXString(Data("families").c_str()).GetData())), std::u16string::npos);
  // A confirmed choice of no file empties the list chosen before it: OK is
  // refused until files are chosen again.
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {Data("families/chair.rfa")}});
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {}});
  Script("set 5 true; click 8; click 8; set 14 true; ok; cancel");
  EXPECT_TRUE(CRevitImporter().BatchImport());
  const auto alerts = Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back(), std::u16string(TXModuleStringResource("BatchRevitImportDlg", "kNoSrcFileChosenErrorStr", 0).GetData()));
}

// The host variable is off while the files are imported and back after;
// a family imported tells the host that the resource of its name changed.
TEST_F(RevitBatchDialogTest, FamiliesImportedTellTheirResourcesWithTheVariableOff) {
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("lamp"));
  int32_t lampIndex = 0;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("lamp"), lampIndex));
  const bool on = true;
  gSDK->SetHostVariable(41, &on);
  std::vector<int32_t> notified;
  std::vector<bool> variableThen;
  host.SDK().On<YDFC::SDKOps::NotifyResourceChanged>([&](int32_t index) {
    notified.push_back(index);
    bool value = true;
    gSDK->GetHostVariable(41, &value);
    variableThen.push_back(value);
  });
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {Data("families/chair.rfa"), Data("families/lamp.rfa")}});
  Script("set 12 true; set 5 true; click 8; set 14 true; ok");
  Script("click 17");
  EXPECT_TRUE(CRevitImporter().BatchImport());
  // The chair's own definition, then the lamp's: the object named "lamp"
  // (its family's definition is "lamp-1").
  ASSERT_EQ(notified.size(), 2u);
  int32_t chairIndex = 0;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("chair"), chairIndex));
  EXPECT_EQ(notified[0], chairIndex);
  EXPECT_EQ(notified[1], lampIndex);
  EXPECT_FALSE(variableThen[0]);
  bool after = false;
  gSDK->GetHostVariable(41, &after);
  EXPECT_TRUE(after);
}

// The user stops the first family's import: its log line says so, the files
// after it are not examined, the run counts one failure and answers false;
// the document already written stays, none is written after it.
TEST_F(RevitBatchDialogTest, ACancelledImportEndsTheRun) {
  ydhost::ProgressState& progress = ydhost::Progress(host);
  ydhost::SetManualClock(host, true);
  // The cancel button is pressed while the file is read (past the dialog's
  // 20 ms between questions), and the user confirms the abort.
  ydhost::SDKHandlers::Handler<YDFC::SDKOps::GetLayerMatrix> before;
  if (const auto* previous = host.SDK().Get<YDFC::SDKOps::GetLayerMatrix>()) before = *previous;
  host.SDK().On<YDFC::SDKOps::GetLayerMatrix>([&](KDObjectHandle h, TransformMatrix& out) {
    progress.cancelled = true;
    ydhost::AdvanceClock(host, 21);
    if (before) before(h, out);
  });
  ydhost::UIModel::Of(host).QueueAnswer(1);
  Folder(Data("families"));
  Folder(destination);
  Script("click 10; click 16; ok");
  Script("click 17");
  EXPECT_FALSE(CRevitImporter().BatchImport());
  progress.cancelled = false;
  ydhost::SetManualClock(host, false);
  EXPECT_FALSE(gProgressCancelled);
  const std::string log = Read(destination / "RevitBatchImportLog.txt");
  const std::string failure = TXModuleStringResource("RevitBatchImportResultDialog", "failure", 0).GetStdString();
  const std::string cancelled = TXModuleStringResource("RevitBatchImportResultDialog", "importCanceled", 0).GetStdString();
  ASSERT_FALSE(cancelled.empty());
  EXPECT_NE(log.find("chair.rfa" + std::string(41, ' ') + failure + ": " + cancelled + "\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("lamp.rfa"), std::string::npos);
  EXPECT_NE(log.find("Files examined:" + std::string(35, ' ') + "1\n\n"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(destination / "chair.ydx"));
  EXPECT_FALSE(fs::exists(destination / "lamp.ydx"));
  const ydhost::UIDialog& result = *ydhost::UIModel::Of(host).Dialogs().back();
  EXPECT_EQ(DialogText(result, 7), u"1");
  EXPECT_EQ(DialogText(result, 8), u"0");
  EXPECT_EQ(DialogText(result, 11), u"1");
  EXPECT_EQ(Requests("21290 off"), 1u);
}

// Family files of one family element and one instance of a nested type,
// "Bolt"/"M8"; every file gives its elements the same ids.
std::string BoltedFamily(const std::string& name) {
  const char* cube =
      R"("shells": [{"points": [[0,0,0],[1,0,0],[1,1,0],[0,1,0],[0,0,1],[1,0,1],[1,1,1],[0,1,1]],
           "faces": [[4,5,6,7],[3,2,1,0],[0,1,5,4],[1,2,6,5],[2,3,7,6],[3,0,4,7]]}])";
  return std::string(R"({"format": "ydbim", "version": 2022, "kind": "family",
 "family": {"id": 50, "name": ")") + name + R"(", "types": [{"name": "Type A"}], "current": 0},
 "familyTypes": [{"id": 31, "family": "Bolt", "name": "M8", )" + cube + R"(}],
 "views": [{"id": 100, "name": "{3D}", "kind": "3d"}], "activeView": 100,
 "elements": [{"id": 200, "class": "Generic", "familyId": 50, )" + cube + R"(},
              {"id": 201, "class": "FamilyInstance", "type": 31, "origin": [2, 0, 0]}]})";
}

// Into the current document the run imports every family into its one
// file import: the nested type the first family made is the run's own for
// the second, which uses that definition again, and the second family's
// elements come in although the first had elements of the same ids.
TEST_F(RevitBatchDialogTest, NamesOneFamilyMadeServeTheNext) {
  const fs::path source = root / "bolted";
  fs::create_directories(source);
  std::ofstream(source / "bench.rfa") << BoltedFamily("Bench");
  std::ofstream(source / "stool.rfa") << BoltedFamily("Stool");
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {source / "bench.rfa", source / "stool.rfa"}});
  Script("set 5 true; click 8; set 14 true; ok");
  Script("click 17");
  EXPECT_TRUE(CRevitImporter().BatchImport());
  std::vector<std::string> bolts;
  for (const ydhost::Object* d : All(ydhost::kSymDefNode)) {
    const std::string name = TXString(d->name.c_str()).GetStdString();
    if (name.rfind("Bolt", 0) == 0) bolts.push_back(name);
  }
  EXPECT_EQ(bolts, (std::vector<std::string>{"Bolt - M8"}));
  for (const char* family : {"bench", "stool"}) {
    const ydhost::Object* definition = Named(family);
    ASSERT_TRUE(definition) << family;
    EXPECT_GT(Meshes(definition->id), 0u) << family;
  }
}

// The log times each import in seconds of the processor clock, whatever the
// platform's ticks per second.
TEST_F(RevitBatchDialogTest, TheLogTimesEachImportInSeconds) {
  static std::clock_t ticks = 0;
  ticks = 0;
  const ProcessorClock kept = gBatchClock;
  // Each reading lets one and a quarter seconds pass.
  gBatchClock = [] { return ticks += std::clock_t(CLOCKS_PER_SEC + CLOCKS_PER_SEC / 4); };
  Folder(Data("families"));
  Folder(destination);
  Script("click 10; click 16; ok");
  Script("click 17");
  EXPECT_TRUE(CRevitImporter().BatchImport());
  gBatchClock = kept;
  const std::string log = Read(destination / "RevitBatchImportLog.txt");
  for (const char* family : {"chair.rfa", "lamp.rfa"})
    EXPECT_NE(log.find(family + std::string(50 - std::strlen(family), ' ') + "(  1.25s) imported\n"),
              std::string::npos)
        << log;
}

// A new document that cannot be opened leaves the active one alone (the
// family is not imported into it, nor is it saved under the family's name
// and closed); a document that cannot be saved did not arrive. Either way
// the file is a failure of the log and the counts, and the run is taken
// back.
TEST_F(RevitBatchDialogTest, ADocumentNotOpenedOrNotSavedFailsItsFile) {
  struct Case {
    bool openFails, saveFails;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.openFails ? "open fails" : "save fails");
    fs::remove_all(destination);
    fs::create_directories(destination);
    const ydhost::Document* before = &Doc();
    const KDObjectHandle marker = gSDK->CreateGroup();
    JD_SetObjectName(gHostCallBack, marker, TXString(c.openFails ? "marker open" : "marker save"));
    std::vector<std::string> calls;
    auto* open = host.SDK().Get<YDFC::SDKOps::OpenDocumentPath>();
    auto* save = host.SDK().Get<YDFC::SDKOps::SaveDocumentAs>();
    ASSERT_TRUE(open && save);
    const auto realOpen = *open;
    const auto realSave = *save;
    host.SDK().On<YDFC::SDKOps::OpenDocumentPath>([&](Yardlow::Filing::IFileIdentifier* file, bool dialogs) {
      calls.push_back("open");
      return c.openFails ? false : realOpen(file, dialogs);
    });
    host.SDK().On<YDFC::SDKOps::SaveDocumentAs>([&](Yardlow::Filing::IFileIdentifier* file) {
      calls.push_back("save");
      return c.saveFails ? false : realSave(file);
    });
    ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {Data("families/chair.rfa")}});
    Script("set 5 true; click 8; click 16; ok");
    Folder(destination);
    Script("click 17");
    EXPECT_FALSE(CRevitImporter().BatchImport());
    host.SDK().On<YDFC::SDKOps::OpenDocumentPath>(realOpen);
    host.SDK().On<YDFC::SDKOps::SaveDocumentAs>(realSave);
    const std::vector<std::string> expected =
        c.openFails ? std::vector<std::string>{"open"} : std::vector<std::string>{"open", "save"};
    EXPECT_EQ(calls, expected);
    // The active document is the one the run began in, its objects there,
    // no family in it.
    EXPECT_EQ(&Doc(), before);
    EXPECT_TRUE(Named(c.openFails ? "marker open" : "marker save"));
    EXPECT_FALSE(Named("chair finish"));
    EXPECT_FALSE(fs::exists(destination / "chair.ydx"));
    const std::string log = Read(destination / "RevitBatchImportLog.txt");
    std::string reason = TXModuleStringResource("RevitBatchImportResultDialog", "kUnknownReasons", 0).GetStdString();
    reason.pop_back();
    const std::string failure = TXModuleStringResource("RevitBatchImportResultDialog", "failure", 0).GetStdString();
    EXPECT_NE(log.find("chair.rfa" + std::string(41, ' ') + failure + ": " + reason + "\n"), std::string::npos) << log;
    const ydhost::UIDialog& result = *ydhost::UIModel::Of(host).Dialogs().back();
    EXPECT_EQ(DialogText(result, 8), u"0");
    EXPECT_EQ(DialogText(result, 11), u"1");
  }
}

// What a folder walk met, in order, answered as the wrapped callback answers.
struct WalkRecord {
  Yardlow::Filing::FolderWalkCallback inner = nullptr;
  CRevitFileImport state;
  std::vector<std::string> names, extensions;
};

std::vector<std::string> Paths(const TXGenericArray<TXString>& files) {
  std::vector<std::string> out;
  for (size_t i = 0; i < files.GetSize(); ++i) out.push_back(files.GetAt(i).GetStdString());
  return out;
}

int32_t Recording(const char* path, const char* name, const char* extension, intptr_t value, void* environment) {
  auto* record = static_cast<WalkRecord*>(environment);
  record->names.push_back(name);
  record->extensions.push_back(extension);
  return record->inner(path, name, extension, value, &record->state);
}

size_t Questions(ydhost::Host& host) {
  size_t n = 0;
  for (const auto& a : ydhost::UIModel::Of(host).Alerts()) n += a.kind == "question";
  return n;
}

// The target check walks the source until the first file whose document
// exists (whatever the file's extension) and answers 2 then; the walk of a
// folder goes into its subfolders (before its own files) only when asked,
// and a stop in a subfolder ends the whole walk.
TEST_F(RevitBatchDialogTest, FolderWalksStopAtTheFirstTargetAndEnterSubfoldersOnlyWhenChosen) {
  const fs::path source = root / "source";
  fs::create_directories(source / "sub");
  for (const char* f : {"a.rfa", "b.rfa", "c.txt", "sub/d.rfa"}) std::ofstream(source / f) << "x";
  struct Case {
    const char* existing;  // a document already in the destination, or null
    bool subfolders;
    int32_t result;
    std::vector<std::string> met;
  };
  const std::vector<Case> cases = {
      {nullptr, false, 0, {"a.rfa", "b.rfa", "c.txt"}},
      {nullptr, true, 0, {"d.rfa", "a.rfa", "b.rfa", "c.txt"}},
      {"b.ydx", false, 2, {"a.rfa", "b.rfa"}},
      {"c.ydx", false, 2, {"a.rfa", "b.rfa", "c.txt"}},
      {"d.ydx", false, 0, {"a.rfa", "b.rfa", "c.txt"}},
      {"d.ydx", true, 2, {"d.rfa"}},
      {"a.ydx", true, 2, {"d.rfa", "a.rfa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.existing ? c.existing : "none") + (c.subfolders ? " with subfolders" : ""));
    fs::remove_all(destination);
    fs::create_directories(destination);
    if (c.existing) std::ofstream(destination / c.existing) << "old";
    WalkRecord record;
    record.inner = &CheckTargetFileExists;
    record.state.batchDestinationFolder = TXString(destination.string().c_str());
    EXPECT_EQ(WalkFolderFiles(&Recording, TXString(source.string().c_str()), c.subfolders, &record), c.result);
    EXPECT_EQ(record.names, c.met);
  }
  // The callbacks get the extension without its dot.
  WalkRecord record;
  record.inner = &CollectFolderFile;
  record.state.batchFiles.Append(TXString("first"));
  EXPECT_EQ(WalkFolderFiles(&Recording, TXString(source.string().c_str()), false, &record), 0);
  EXPECT_EQ(record.extensions, (std::vector<std::string>{"rfa", "rfa", "txt"}));
  // The collection appends every file's full path after what the list held.
  EXPECT_EQ(Paths(record.state.batchFiles), (std::vector<std::string>{"first", (source / "a.rfa").string(),
                                                                       (source / "b.rfa").string(),
                                                                       (source / "c.txt").string()}));
  CRevitFileImport all;
  EXPECT_EQ(WalkFolderFiles(&CollectFolderFile, TXString(source.string().c_str()), true, &all), 0);
  EXPECT_EQ(Paths(all.batchFiles), (std::vector<std::string>{(source / "sub/d.rfa").string(), (source / "a.rfa").string(),
                                                              (source / "b.rfa").string(), (source / "c.txt").string()}));
  // A folder that is not there is walked as an empty one.
  WalkRecord none;
  none.inner = &CollectFolderFile;
  EXPECT_EQ(WalkFolderFiles(&Recording, TXString((root / "missing").string().c_str()), true, &none), 0);
  EXPECT_TRUE(none.names.empty());
  EXPECT_EQ(none.state.batchFiles.GetSize(), 0u);
}

// A document that exists only for a family of a subfolder: without the
// subfolders nobody is asked and it stays as it was.
TEST_F(RevitBatchDialogTest, ATargetInASubfolderIsNotAskedAboutWithoutSubfolders) {
  std::ofstream(destination / "stool.ydx") << "old";
  Folder(Data("families"));
  Folder(destination);
  Script("click 10; click 16; ok");
  Script("click 17");
  EXPECT_TRUE(CRevitImporter().BatchImport());
  EXPECT_EQ(Questions(host), 0u);
  EXPECT_TRUE(fs::exists(destination / "chair.ydx"));
  EXPECT_EQ(Read(destination / "stool.ydx"), "old");
}

// With the subfolders chosen the same document is asked about; declined,
// nothing is imported and no log is written.
TEST_F(RevitBatchDialogTest, ATargetInASubfolderIsAskedAboutWithSubfolders) {
  std::ofstream(destination / "stool.ydx") << "old";
  Folder(Data("families"));
  Folder(destination);
  ydhost::UIModel::Of(host).QueueAnswer(0);  // do not replace
  Script("click 10; set 12 true; click 16; ok");
  Script("click 17");
  EXPECT_FALSE(CRevitImporter().BatchImport());
  EXPECT_EQ(Questions(host), 1u);
  EXPECT_FALSE(fs::exists(destination / "chair.ydx"));
  EXPECT_FALSE(fs::exists(destination / "RevitBatchImportLog.txt"));
  EXPECT_EQ(Read(destination / "stool.ydx"), "old");
  const ydhost::UIDialog& result = *ydhost::UIModel::Of(host).Dialogs().back();
  EXPECT_EQ(DialogText(result, 7), u"0");
}

}  // namespace
