// Image-comparison test runs and the automatic generation of a test.
#include "imagetests/ImageTestRuns.h"

#include <cstdlib>

#include "HostDocuments.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "imagetests/ImageTestSettings.h"
#include "ydfc/ui/TextUtils.h"

namespace Yardlow::Debug {

using Filing::IFileIdentifier;
using Filing::IFolderIdentifier;
using Filing::IStdFile;
using Scripting::IPythonEngine;

const char kImageTestSettingsCategory[] = "diagnostics";
const char kVersionControlPortSetting[] = "VersionControlPort";

namespace {

constexpr int kDocumentNotOpened = 51;
constexpr int kNoService = -1;
const char kCompareScript[] = "Yardlow/Scripts/ImageCompareTests.py";
const char kAutogenerateScript[] = "Yardlow/Scripts/AutogenerateImageTests.py";
const char kPerforceScript[] = "Yardlow/Scripts/PerforceAccess.py";

template <typename T>
YCOMPtr<T> Service(const YDIID& id) {
  return QueryHostInterface<T>(id);
}

YCOMPtr<IFolderIdentifier> Adopt(IFolderIdentifier* raw) {
  YCOMPtr<IFolderIdentifier> folder;
  folder.Attach(raw);
  return folder;
}

YCOMPtr<IFileIdentifier> FileIn(IFolderIdentifier* folder, const TXString& name) {
  YCOMPtr<IFileIdentifier> file = Service<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || !folder || file->SetInFolder(folder, name) != 0) return {};
  return file;
}

bool Exists(IFileIdentifier* file) {
  bool exists = false;
  return file && file->ExistsOnDisk(exists) == 0 && exists;
}

TXString ClientName() {
  const char* name = std::getenv("COMPUTERNAME");
  return TXString(name ? name : "");
}

TXString ServerAddress() {
  TXString port;
  if (gSDK) gSDK->GetSavedSetting(TXString(kImageTestSettingsCategory), TXString(kVersionControlPortSetting), port);
  return port;
}

// One script of the host's resources with its text variables, run checked.
struct ScriptRun {
  YCOMPtr<IPythonEngine> engine = Service<IPythonEngine>(IID_IPythonEngine);
  int Load(const char* path) {
    if (!engine) return kNoService;
    TXResourceString text(path);
    return engine->SetScript(text.GetText(), 0, 0);
  }
  void Set(const char* name, const TXString& value) { engine->SetStringVariable(TXString(name), value); }
  int Run() { return engine->Run(); }
};

}  // namespace

void WipeText(TXString& text) {
  const size_t n = text.GetLength();
  text = TXString(std::string(n, ' ').c_str());
  text.Clear();
}

int ImageFolderOf(IFileIdentifier* document, IFolderIdentifier** out) {
  *out = nullptr;
  IFolderIdentifier* parent = nullptr;
  TXString stem;
  int err = document->GetFolder(&parent);
  if (err != 0) return err;
  YCOMPtr<IFolderIdentifier> folder = Adopt(parent);
  if ((err = document->GetFileNameWithoutExtension(stem)) != 0) return err;
  YCOMPtr<IFolderIdentifier> images = Service<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!images) return kNoService;
  if ((err = images->SetFromParent(folder.Get(), stem)) != 0) return err;
  *out = images.Detach();
  return 0;
}

int GenerateViewImages(IFileIdentifier* document, const ImageFileFilter& skip) {
  if (!gSDK || !document || !gSDK->OpenDocumentPath(document, false)) return kDocumentNotOpened;
  IFolderIdentifier* raw = nullptr;
  int result = ImageFolderOf(document, &raw);
  YCOMPtr<IFolderIdentifier> images = Adopt(raw);
  if (result == 0) {
    bool exists = false;
    result = images->ExistsOnDisk(exists);
    if (result == 0 && !exists) images->CreateOnDisk();
  }
  if (result == 0) {
    const int32_t count = gSDK->GetSavedViewCount();
    for (int32_t i = 1; i <= count; ++i) {
      TXString name;
      gSDK->GetSavedViewName(i, name);
      TXString fileName = name;
      fileName += "_base.png";
      YCOMPtr<IFileIdentifier> image = FileIn(images.Get(), fileName);
      if (!image || (skip && skip(image.Get()))) continue;
      gSDK->RestoreSavedView(name);
      // The restored view is drawn before it is exported.
      gSDK->RedrawView(0, true);
      Yardlow::SImageExportOptions options;
      options.resolution = 0;
      options.wholeView = 1;
      options.option2 = 0;
      options.option3 = 0;
      gSDK->ExportImageFile(image.Get(), options);
      WriteDefaultImageTestSettings(image.Get());
    }
  }
  gSDK->CloseDocument();
  return result;
}

int GenerateBaseImages(IFileIdentifier* document) {
  return GenerateViewImages(document, [](IFileIdentifier* image) { return Exists(image); });
}

void RunReferenceImageComparison(IFolderIdentifier* folder, IFileIdentifier* referenceImage,
                                 const TXString& settingsName) {
  if (!folder || !referenceImage) return;
  TXString dirPath, testFilePath;
  folder->GetFullPath(dirPath);
  referenceImage->GetFileFullPath(testFilePath);
  ScriptRun script;
  if (script.Load(kCompareScript) != 0) return;
  script.Set("testFilePath", testFilePath);
  script.Set("dirPath", dirPath);
  script.Set("settingsfile", settingsName);
  if (script.Run() != 0) return;
  TXString resultsName = settingsName;
  resultsName += "_results.csv";
  YCOMPtr<IFileIdentifier> results = FileIn(folder, resultsName);
  YCOMPtr<IStdFile> reader = Service<IStdFile>(IID_IStdFile);
  TXStringArray lines;
  if (!Exists(results.Get()) || !reader || reader->ReadAllLines(results.Get(), lines) != 0) return;
  const bool passed = EvaluateImageTestResults(lines).fAllPassed;
  TXString text("Image comparison ");
  text += passed ? " passed" : " failed";
  text += "!  Would you like to see the results?  These reflect the actual values generated from the comparison.";
  if (gSDK->ShowAlertQuestion(text, TXString(), 0, TXString(), TXString(), TXString(), TXString(), TXString(),
                              TXString(), TXString()) == 1) {
    results->OpenInDefaultApplication();
    TXString imageName = settingsName;
    imageName += "_result.png";
    if (YCOMPtr<IFileIdentifier> image = FileIn(folder, imageName)) image->OpenInDefaultApplication();
  }
}

int RunAutogenerateImageTestsScript(const TXString& clientRoot, const TXString& documentPath, const TXString& email) {
  ScriptRun script;
  int result = script.Load(kAutogenerateScript);
  if (result != 0) return result;
  script.Set("clientRoot", clientRoot);
  script.Set("testFilePath", documentPath);
  script.Set("email", email);
  result = script.Run();
  YDVariant error;
  if (script.engine->GetVariable(TXString("autoGenError"), error) == 0 && !error.GetAsString().IsEmpty())
    gSDK->ShowErrorAlert(error.GetAsString(), TXString());
  return result;
}

int PerforceOpenImageTestHeader(const TXString& user, const TXString& password) {
  ScriptRun script;
  int result = script.Load(kPerforceScript);
  if (result != 0) return result;
  script.Set("set", TXString("True"));
  script.Set("port", ServerAddress());
  script.Set("user", user);
  // Handed to the script as a variable of its run only (never into its
  // text), which gives it to the version-control login on standard input.
  script.Set("password", password);
  script.Set("client", TXString("True"));
  script.Set("clientSpec", TXString("testAutoImageGen"));
  script.Set("clientName", ClientName());
  script.Set("open", TXString("True"));
  script.Set("openFiles",
             TXString("//depot/Engineering/Yardlow/Mainline/AppSource/Source/Include/UnitTests/AutoGeneratedImageTests.h"));
  return script.Run();
}

int PerforceSubmitImageTest(IFileIdentifier* copy) {
  TXString fileName, fullPath;
  int result = copy->GetFileName(fileName);
  if (result == 0) result = copy->GetFileFullPath(fullPath);
  if (result != 0) return result;
  const TXString stem = fullPath.GetLength() > 4 ? fullPath.Left(fullPath.GetLength() - 4) : TXString();
  TXString addFiles = fullPath;
  addFiles += ";";
  addFiles += stem;
  addFiles += "\\...";
  ScriptRun script;
  if ((result = script.Load(kPerforceScript)) != 0) return result;
  TXString description("\"Generated image comparison test for ");
  description += fileName;
  description += "\"";
  script.Set("add", TXString("True"));
  script.Set("addFiles", addFiles);
  script.Set("submit", TXString("True"));
  script.Set("description", description);
  script.Set("delete", TXString("True"));
  script.Set("clientName", ClientName());
  return script.Run();
}

int AutoGenerateImageTest(const TXString& user, const TXString& password, IFileIdentifier* document,
                          const TXString& email) {
  YCOMPtr<Filing::IApplicationFolders> folders = Service<Filing::IApplicationFolders>(IID_IApplicationFolders);
  YCOMPtr<IFolderIdentifier> base = Service<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folders || !base || !document) return kNoService;
  int result = folders->GetBaseFolder(base.Get(), true);
  TXString basePath;
  if (result == 0) result = base->GetFullPath(basePath);
  if (result != 0) return result;
  TXString fileName;
  if ((result = document->GetFileName(fileName)) != 0) return result;
  // The base folder's path ends with its separator: the client root follows
  // it directly, and the depot's folder of image tests lies below the root.
  TXString clientRoot = basePath;
  clientRoot += "autoGenPerforce";
  TXString targetPath = clientRoot;
  for (const char* part : {"depot", "Engineering", "Documents", "Tests", "YD25", "AutomatedSystemTests",
                           "ImageComparisonTests"}) {
    targetPath += "\\";
    targetPath += part;
  }
  targetPath += "\\";
  YCOMPtr<IFolderIdentifier> target = Service<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!target) return kNoService;
  if ((result = target->Set(targetPath)) != 0) return result;
  if ((result = target->CreateOnDisk()) != 0) return result;
  TXString copyPath = targetPath;
  copyPath += fileName;
  YCOMPtr<IFileIdentifier> copy = Service<IFileIdentifier>(IID_IFileIdentifier);
  if (!copy) return kNoService;
  if ((result = copy->SetFullPath(copyPath)) != 0) return result;
  if ((result = document->DuplicateOnDisk(copy.Get(), true)) != 0) return result;
  if ((result = GenerateBaseImages(copy.Get())) != 0) return result;
  if ((result = PerforceOpenImageTestHeader(user, password)) != 0) return result;
  if ((result = RunAutogenerateImageTestsScript(clientRoot, copyPath, email)) != 0) return result;
  return PerforceSubmitImageTest(copy.Get());
}

CPerforceCredentials::CPerforceCredentials() {
  SetSavedSettingsTag(TXString("diagnostics"), TXString("PerforceCredentials"));
}

CPerforceCredentials::~CPerforceCredentials() { WipeText(fPassword); }

bool CPerforceCredentials::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/PerforceCredentials.ys");
}

void CPerforceCredentials::OnDDXInitialize() {
  AddDDX_EditText(5, &fUser);
  AddDDX_EditPassword(7, &fPassword);
  AddDDX_EditText(9, &fEMail);
}

}  // namespace Yardlow::Debug
