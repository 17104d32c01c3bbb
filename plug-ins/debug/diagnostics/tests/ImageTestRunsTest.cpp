// Image-comparison runs end to end in the host: base images of a test
// document's saved views made once, the comparison script on a reference
// image and its verdict, the credentials dialog, and the automatic
// generation checked into the version-control stand-in.
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "imagetests/ImageTestDialogs.h"
#include "imagetests/ImageTestRuns.h"
#include "imagetests/ImageTestSettings.h"
#include "ydhost/Choosers.h"
#include "ydhost/Document.h"
#include "ydhost/Documents.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;
using namespace Yardlow::Debug;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;

class ImageTestRuns : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    Say("rect box 0 0 1000 500");
    document = folder / "test.ydx";
    ASSERT_TRUE(gSDK->SaveDocumentAs(File(document).Get()));
    Say("saved-view Front Top");
  }
  void Say(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, folder.string());
    ASSERT_EQ(session.RunLine(line), 0) << session.lastError;
  }
  YCOMPtr<IFileIdentifier> File(const fs::path& path) {
    YCOMPtr<IFileIdentifier> f = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    EXPECT_EQ(f->Set(TXString(path.string())), 0);
    return f;
  }
  YCOMPtr<IFolderIdentifier> Folder(const fs::path& path) {
    YCOMPtr<IFolderIdentifier> f = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    EXPECT_EQ(f->Set(TXString(path.string())), 0);
    return f;
  }
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // No alert at all reads as a text of its own, so that a run that failed
  // before its alert fails these checks instead of the whole program.
  std::string LastAlert() {
    const auto& alerts = UI().Alerts();
    if (alerts.empty() || alerts.back().texts.empty()) return "<no alert>";
    return ydhost::ToUtf8(alerts.back().texts[0]);
  }
  fs::path document;
};

TEST_F(ImageTestRuns, BaseImagesAreMadeOnceWithTheirSettingsFiles) {
  const fs::path images = folder / "test";
  const size_t before = ydhost::Documents(host).journal.size();
  ASSERT_EQ(GenerateBaseImages(File(document).Get()), 0);
  // Each view restored, drawn whole at once, then exported.
  const std::vector<std::string> done(ydhost::Documents(host).journal.begin() + long(before),
                                      ydhost::Documents(host).journal.end());
  const std::vector<std::string> viewSteps(done.begin() + 1, done.end() - 1);  // between open and close
  EXPECT_EQ(viewSteps, (std::vector<std::string>{"restore Front", "redraw 0 now", "image " + (images / "Front_base.png").string(),
                                                 "restore Top", "redraw 0 now", "image " + (images / "Top_base.png").string()}));
  for (const char* name : {"Front_base.png", "Top_base.png", "Front_base.csv", "Top_base.csv"})
    EXPECT_TRUE(fs::exists(images / name)) << name;
  EXPECT_EQ(Read(images / "Front_base.png").substr(1, 3), "PNG");
  // Run twice: nothing new, edited settings stay; a deleted base image is
  // made again, its settings file (still there) is left alone.
  Write("test/Top_base.csv", "edited");
  fs::remove(images / "Front_base.png");
  const auto frontCsv = Read(images / "Front_base.csv");
  const auto topTime = fs::last_write_time(images / "Top_base.png");
  // The host keeps saved views beside the document, and closing it (as the
  // generation does) forgets them: they are named again.
  Say("saved-view Front Top");
  ASSERT_EQ(GenerateBaseImages(File(document).Get()), 0);
  EXPECT_TRUE(fs::exists(images / "Front_base.png"));
  EXPECT_EQ(fs::last_write_time(images / "Top_base.png"), topTime);
  EXPECT_EQ(Read(images / "Top_base.csv"), "edited");
  EXPECT_EQ(Read(images / "Front_base.csv"), frontCsv);
  // A document that does not open: 51, nothing made.
  EXPECT_EQ(GenerateBaseImages(File(folder / "missing.ydx").Get()), 51);
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(ImageTestRuns, ADocumentWithoutSavedViewsMakesOnlyItsImageFolder) {
  gSDK->CloseDocument();
  Say("rect small 0 0 10 10");
  const fs::path bare = folder / "bare.ydx";
  ASSERT_TRUE(gSDK->SaveDocumentAs(File(bare).Get()));
  ASSERT_EQ(GenerateBaseImages(File(bare).Get()), 0);
  EXPECT_TRUE(fs::is_directory(folder / "bare"));
  EXPECT_TRUE(fs::is_empty(folder / "bare"));
}

TEST_F(ImageTestRuns, TheComparisonScriptPassesTheBaseImageAndFailsAMissingTemplate) {
  ASSERT_EQ(GenerateBaseImages(File(document).Get()), 0);
  const fs::path images = folder / "test";
  // The default entry: the base image searched in itself and compared whole.
  UI().QueueAnswer(2);
  RunReferenceImageComparison(Folder(images).Get(), File(images / "Front_base.png").Get(), TXString("Front_base"));
  EXPECT_EQ(LastAlert(),
            "Image comparison  passed!  Would you like to see the results?  These reflect the actual values generated "
            "from the comparison.");
  const std::string results = Read(images / "Front_base_results.csv");
  EXPECT_NE(results.find("Front_base.png,1000,FALSE,1,TRUE,1000.000000,1.000000,"), std::string::npos) << results;
  EXPECT_NE(results.find(",Pass"), std::string::npos);
  EXPECT_TRUE(fs::exists(images / "Front_base_result.png"));

  // A template that is not there fails the run.
  ImageTestSettings missing;
  missing.fTemplateImage = TXString("nothing.png");
  missing.fSensitivity = 700;
  missing.fNumMatches = 1;
  missing.fBaseImage = TXString("Front_base.png");
  WriteImageTestSettingsFile(Folder(images).Get(), TXString("Front_base"), TXString(), {missing});
  UI().QueueAnswer(2);
  RunReferenceImageComparison(Folder(images).Get(), File(images / "Front_base.png").Get(), TXString("Front_base"));
  EXPECT_EQ(LastAlert().substr(0, 25), "Image comparison  failed!");
  // A reference image that cannot be read: the script fails, nothing is shown.
  const size_t alerts = UI().Alerts().size();
  Write("test/broken.png", "not an image");
  RunReferenceImageComparison(Folder(images).Get(), File(images / "broken.png").Get(), TXString("Front_base"));
  EXPECT_EQ(UI().Alerts().size(), alerts);
}

TEST_F(ImageTestRuns, ScriptVariablesAreKeptOutOfTheTextAndTheLog) {
  YCOMPtr<Yardlow::Scripting::IPythonEngine> engine =
      QueryHostInterface<Yardlow::Scripting::IPythonEngine>(IID_IPythonEngine);
  ASSERT_TRUE(engine);
  ASSERT_EQ(engine->SetScript(TXString("out = user + '/' + str(len(password))\n"), 0, 0), 0);
  // A value that would end a quoted literal and run code stays a value.
  engine->SetStringVariable(TXString("user"), TXString("a'); import os; os._exit(3) #"));
  engine->SetStringVariable(TXString("password"), TXString("s3cret-word"));
  EXPECT_EQ(engine->Run(), 0);
  YDVariant out;
  ASSERT_EQ(engine->GetVariable(TXString("out"), out), 0);
  EXPECT_EQ(out.GetAsString().GetStdString(), "a'); import os; os._exit(3) #/11");
  // The inputs are gone with the run, the secret never reached the log.
  EXPECT_NE(engine->GetVariable(TXString("password"), out), 0);
  std::ostringstream log;
  for (const auto& record : host.Log().Records()) log << record.name << "\n";
  EXPECT_EQ(log.str().find("s3cret-word"), std::string::npos);
  EXPECT_NE(log.str().find("variable password=***"), std::string::npos);
  // A raising program fails the checked run; a plain exit does not.
  engine->SetScript(TXString("raise ValueError('x')\n"), 0, 0);
  EXPECT_NE(engine->Run(), 0);
  engine->SetScript(TXString("import sys\nsys.exit(0)\n"), 0, 0);
  EXPECT_EQ(engine->Run(), 0);
  engine->SetScript(TXString("import sys\nsys.exit(2)\n"), 0, 0);
  EXPECT_NE(engine->Run(), 0);
}

// A variable comes back as a typed value whose text is its value's.
TEST_F(ImageTestRuns, ScriptVariablesComeBackTyped) {
  YCOMPtr<Yardlow::Scripting::IPythonEngine> engine =
      QueryHostInterface<Yardlow::Scripting::IPythonEngine>(IID_IPythonEngine);
  ASSERT_TRUE(engine);
  ASSERT_EQ(engine->SetScript(TXString("n = 42\nneg = -7\nyes = True\nr = 2.5\nt = 'text'\nbig = 2 ** 40\nnone = None\n"),
                              0, 0),
            0);
  ASSERT_EQ(engine->Run(), 0);
  struct Case {
    const char* name;
    int32_t type;
    const char* text;
  } cases[] = {{"n", YDVariant::kSigned, "42"},          {"neg", YDVariant::kSigned, "-7"},
               {"yes", YDVariant::kBool, "1"},           {"r", YDVariant::kReal, "2.500000"},
               {"t", YDVariant::kText, "text"},          {"big", YDVariant::kText, "1099511627776"},
               {"none", YDVariant::kText, "None"}};
  for (const Case& c : cases) {
    YDVariant value;
    ASSERT_EQ(engine->GetVariable(TXString(c.name), value), 0) << c.name;
    EXPECT_EQ(value.GetType(), c.type) << c.name;
    EXPECT_EQ(value.GetAsString().GetStdString(), c.text) << c.name;
  }
  // A missing variable leaves the value as it was.
  YDVariant kept(TXString("kept"));
  EXPECT_NE(engine->GetVariable(TXString("missing"), kept), 0);
  EXPECT_EQ(kept.GetAsString().GetStdString(), "kept");
}

// Python reads its environment once, when the host first starts it: the
// scripts' p4 is named before any test runs.
const int gP4 = setenv("YD_P4", ("/usr/bin/python3 " + std::string(YD_SOURCE_DIR) + "/tools/p4standin/p4standin.py").c_str(), 1);

// The version-control stand-in as the scripts' p4: a server folder with one
// user (the password's digest only), the client template and the header.
class ImageTestGeneration : public ImageTestRuns {
 protected:
  void SetUp() override {
    ImageTestRuns::SetUp();
    server = folder / "server";
    fs::create_directories(server / "depot/Engineering/Yardlow/Mainline/AppSource/Source/Include/UnitTests");
    std::ofstream(server / "depot/Engineering/Yardlow/Mainline/AppSource/Source/Include/UnitTests/AutoGeneratedImageTests.h")
        << "// generated image tests\n";
    // sha256("right-pw")
    std::ofstream(server / "users.json")
        << "{\"tester\": \"" << Digest("right-pw") << "\"}";
    YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
        QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
    YCOMPtr<IFolderIdentifier> base = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    ASSERT_EQ(folders->GetUserFolder(base.Get()), 0);
    TXString path;
    base->GetFullPath(path);
    basePath = path.GetStdString();
    clientRoot = fs::path(basePath) / "autoGenPerforce";
    std::ofstream(server / "clients.json") << "{\"testAutoImageGen\": {\"Root\": \"" << clientRoot.string() << "\"}}";
    setenv("P4STANDIN_ROOT", server.c_str(), 1);
    setenv("COMPUTERNAME", "testbox", 1);
    gSDK->SetSavedSetting(TXString(kImageTestSettingsCategory), TXString(kVersionControlPortSetting),
                          TXString("localhost:1666"));
  }
  void TearDown() override {
    unsetenv("P4STANDIN_ROOT");
    unsetenv("COMPUTERNAME");
    fs::remove_all(clientRoot);
    ImageTestRuns::TearDown();
  }
  static std::string Digest(const std::string& text) {
    std::string out;
    FILE* p = popen(("printf %s '" + text + "' | sha256sum").c_str(), "r");
    char buf[128] = {};
    if (p && fgets(buf, sizeof buf, p)) out = std::string(buf).substr(0, 64);
    if (p) pclose(p);
    return out;
  }
  // The variables the scripts were handed, as the host's log has them.
  bool Handed(const std::string& name, const std::string& value) {
    for (const auto& record : host.Log().Records())
      if (record.name == "IPythonEngine variable " + name + "=" + value) return true;
    return false;
  }
  fs::path server, clientRoot;
  std::string basePath;  // ends with its separator
};

TEST_F(ImageTestGeneration, TheTestIsCopiedImagedRegisteredAndSubmitted) {
  ASSERT_EQ(AutoGenerateImageTest(TXString("tester"), TXString("right-pw"), File(document).Get(), TXString("qa@example.com")), 0)
      << Read(server / "log.txt") << (UI().Alerts().empty() ? "" : LastAlert());
  const fs::path tests = clientRoot / "depot/Engineering/Documents/Tests/YD25/AutomatedSystemTests/ImageComparisonTests";
  EXPECT_TRUE(fs::exists(tests / "test.ydx"));
  // The client root follows the base folder's path directly; the copy is
  // the target folder's text followed by the file name.
  EXPECT_TRUE(Handed("clientRoot", basePath + "autoGenPerforce"));
  EXPECT_TRUE(Handed("testFilePath", basePath +
                                         "autoGenPerforce\\depot\\Engineering\\Documents\\Tests\\YD25\\"
                                         "AutomatedSystemTests\\ImageComparisonTests\\test.ydx"));
  EXPECT_TRUE(fs::exists(tests / "test/Front_base.png"));
  const std::string changes = Read(server / "changes.json");
  EXPECT_NE(changes.find("Generated image comparison test for test.ydx"), std::string::npos) << changes;
  EXPECT_NE(changes.find("//depot/Engineering/Documents/Tests/YD25/AutomatedSystemTests/ImageComparisonTests/test.ydx"),
            std::string::npos);
  EXPECT_NE(changes.find("ImageComparisonTests/test/Front_base.csv"), std::string::npos);
  EXPECT_NE(changes.find("UnitTests/AutoGeneratedImageTests.h"), std::string::npos);
  // The header in the depot now names the test and its contact.
  const std::string header =
      Read(server / "depot/Engineering/Yardlow/Mainline/AppSource/Source/Include/UnitTests/AutoGeneratedImageTests.h");
  EXPECT_NE(header.find("YD_GENERATED_IMAGE_TEST(\"//depot/Engineering/Documents/Tests/YD25/AutomatedSystemTests/"
                        "ImageComparisonTests/test.ydx\", \"qa@example.com\")"),
            std::string::npos)
      << header;
  // The client was made from the template and deleted after the submit;
  // the password is nowhere in the server's log, nor in the host's.
  const std::string log = Read(server / "log.txt");
  EXPECT_NE(log.find("client -t testAutoImageGen -o testbox"), std::string::npos) << log;
  EXPECT_NE(log.find("client -d testbox"), std::string::npos);
  EXPECT_NE(log.find("port localhost:1666"), std::string::npos);
  EXPECT_EQ(log.find("right-pw"), std::string::npos);
  for (const auto& record : host.Log().Records()) EXPECT_EQ(record.name.find("right-pw"), std::string::npos);
}

TEST_F(ImageTestGeneration, AWrongPasswordStopsBeforeAnythingIsOpened) {
  EXPECT_NE(AutoGenerateImageTest(TXString("tester"), TXString("wrong"), File(document).Get(), TXString("qa@example.com")), 0);
  EXPECT_FALSE(fs::exists(server / "changes.json"));
  EXPECT_EQ(Read(server / "log.txt").find("edit"), std::string::npos);
}

TEST_F(ImageTestGeneration, AFolderThatCannotBeMadeEndsTheRunWithItsCode) {
  // A file where the client root's folder belongs: the target folder cannot
  // be made, and nothing is copied or opened.
  std::ofstream(clientRoot) << "in the way";
  EXPECT_EQ(AutoGenerateImageTest(TXString("tester"), TXString("right-pw"), File(document).Get(), TXString("qa@example.com")),
            Yardlow::Filing::kFilingIOError);
  EXPECT_FALSE(fs::exists(server / "log.txt") && Read(server / "log.txt").find("edit") != std::string::npos);
}

TEST_F(ImageTestGeneration, AnErrorOfTheRegistrationScriptIsShownOnce) {
  // No list of tests in the client: the script reports it (its run itself
  // succeeded) and the error alert shows the text once.
  const size_t alerts = UI().Alerts().size();
  EXPECT_EQ(RunAutogenerateImageTestsScript(TXString((folder / "nowhere").string()), TXString("x.ydx"), TXString("a@b")), 0);
  ASSERT_EQ(UI().Alerts().size(), alerts + 1);
  EXPECT_EQ(LastAlert().substr(0, 50), "The list of generated image tests is not in the cl");
}

// The reference settings dialog run by a scripted user: steps in text, and
// calls that look at the open dialog.
class ImageTestDialogs : public ImageTestRuns {
 protected:
  void Script(const std::string& match, const std::string& steps, std::function<void(ydhost::UIDialog&)> look = {}) {
    ydhost::UIDialogScript script;
    script.match = match;
    std::string error;
    std::vector<ydhost::UIStep> parsed;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, parsed, &error)) << error;
    if (look) {
      ydhost::UIStep call;
      call.verb = "call";
      call.call = look;
      parsed.insert(parsed.end() - 1, call);
    }
    script.steps = std::move(parsed);
    UI().QueueScript(std::move(script));
  }
  void Choose(const fs::path& file) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen = {file};
    ydhost::QueueChooserAnswer(host, answer);
  }
  std::string original;
  void WriteReference() {
    ImageTestSettings a;
    a.fTemplateImage = TXString("a.png");
    a.fBaseImage = TXString("Front.png");
    ImageTestSettings b = a;
    b.fTemplateImage = TXString("B.png");
    WriteImageTestSettingsFile(Folder(folder).Get(), TXString("Front"), TXString("the note"), {a, b});
    fs::remove(folder / ImageTestSettingsBackupName(TXString("Front")).GetStdString());
    Write("Front.png", "x");
    original = Read(folder / "Front.csv");
  }
};

TEST_F(ImageTestDialogs, DeleteAndRunSaveButCancelPutsTheFileBack) {
  WriteReference();
  Choose(folder / "Front.png");
  UI().QueueAnswer(1);  // yes, remove
  std::vector<std::string> items;
  bool enabledAfter = false;
  std::string savedByRun;
  Script("ImgTestSettingsDlg", "click 6; select 8 1; click 11; click 14; cancel", [&](ydhost::UIDialog& d) {
    savedByRun = Read(folder / "Front.csv");
    enabledAfter = d.Find(9)->enabled && d.Find(14)->enabled && d.Find(8)->enabled;
    for (const auto& item : d.Find(8)->choices) items.push_back(ydhost::ToUtf8(item));
  });
  CDlgImageTestRefSettings dialog;
  EXPECT_EQ(dialog.RunDialogLayout(TXString("ImgTestSettingsDlg")), 2);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(items, (std::vector<std::string>{"a.png"}));
  EXPECT_EQ(savedByRun.find("B.png"), std::string::npos);
  EXPECT_NE(savedByRun.find("a.png"), std::string::npos);
  // Run saved the shortened list (the backup held the file before); Cancel put the file back as it was and
  // dropped the backup.
  EXPECT_EQ(Read(folder / "Front.csv"), original);
  EXPECT_FALSE(fs::exists(folder / "Front_settings_old.csv"));
  // The reference is no image: the script failed and nothing was asked.
  EXPECT_FALSE(fs::exists(folder / "Front_results.csv"));
  EXPECT_EQ(UI().PendingAnswers(), 0u);
}

TEST_F(ImageTestDialogs, OkKeepsTheEditAndDropsTheBackup) {
  WriteReference();
  Choose(folder / "Front.png");
  UI().QueueAnswer(1);
  Script("ImgTestSettingsDlg", "click 6; select 8 0; set 13 renamed; click 11; ok");
  CDlgImageTestRefSettings dialog;
  EXPECT_EQ(dialog.RunDialogLayout(TXString("ImgTestSettingsDlg")), 1);
  TXString note;
  std::vector<std::string> names;
  ReadImageTestSettingsFile(File(folder / "Front.csv").Get(), note,
                            [&](const ImageTestSettings& e) { names.push_back(e.fTemplateImage.GetStdString()); });
  EXPECT_EQ(note.GetStdString(), "renamed");
  EXPECT_EQ(names, (std::vector<std::string>{"B.png"}));
  EXPECT_FALSE(fs::exists(folder / "Front_settings_old.csv"));
}

TEST_F(ImageTestDialogs, EditWithoutSelectionAndAnInvalidEntryAreRefused) {
  WriteReference();
  Choose(folder / "Front.png");
  Choose(folder / "Front.png");  // the template of a new entry
  // The new entry's dialog: OK with no base image chosen.
  Script("DlgSubImageTestSettings", "ok");
  Script("ImgTestSettingsDlg", "click 6; click 9; click 10; ok");
  CDlgImageTestRefSettings dialog;
  const size_t alerts = UI().Alerts().size();
  dialog.RunDialogLayout(TXString("ImgTestSettingsDlg"));
  ASSERT_EQ(UI().Alerts().size(), alerts + 2);
  EXPECT_EQ(ydhost::ToUtf8(UI().Alerts()[alerts].texts[0]),
            "No image/setting is selected to perform Edit. Select an image/setting from the list and try again. ");
  EXPECT_NE(LastAlert().find("Base Image cannot be Empty\n"), std::string::npos);
  EXPECT_EQ(dialog.Entries().size(), 2u);
}

TEST_F(ImageTestGeneration, TheManagersButtonTenAsksInAPasswordFieldAndGenerates) {
  auto queue = [this](const std::string& match, const std::string& steps, std::function<void(ydhost::UIDialog&)> look) {
    ydhost::UIDialogScript script;
    script.match = match;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    if (look) {
      ydhost::UIStep call;
      call.verb = "call";
      call.call = look;
      script.steps.insert(script.steps.begin(), call);
    }
    UI().QueueScript(std::move(script));
  };
  bool passwordField = false;
  queue("SystemTestMenu", "click 10; cancel", {});
  queue("PerforceConnection", "set 5 tester; set 7 right-pw; set 9 qa@example.com; ok",
        [&](ydhost::UIDialog& d) { passwordField = d.Find(7)->values.count(2090) && d.Find(7)->values.at(2090) == 1; });
  ydhost::ChooserAnswer answer;
  answer.confirmed = true;
  answer.chosen = {document};
  ydhost::QueueChooserAnswer(host, answer);
  ydhost::Extensions::Entry* menu = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"SystemTestManager");
  ASSERT_NE(menu, nullptr);
  ydhost::Extensions::Of(host).RunMenu(*menu);
  EXPECT_TRUE(passwordField);
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(ydhost::ToUtf8(runs.back().title), "Choose Yardlow test file");
  EXPECT_EQ(ydhost::ToUtf8(runs.back().defaultName), "testFile.ydx");
  // The credentials reached the login, and the change was submitted.
  EXPECT_NE(Read(server / "log.txt").find("login (user tester"), std::string::npos);
  EXPECT_NE(Read(server / "changes.json").find("Generated image comparison test for test.ydx"), std::string::npos);
  // Nothing of the password was kept: no saved value of the dialog holds it.
  std::u16string value;
  for (const char16_t* name : {u"PerforceCredentials", u"password", u"Password"})
    if (ydhost::GetSavedSetting(u"diagnostics", name, value)) EXPECT_EQ(value.find(u"right-pw"), std::u16string::npos);
}

}  // namespace
}  // namespace diagnosticstest
