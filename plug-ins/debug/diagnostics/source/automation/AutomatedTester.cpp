/*
 * Runs the commands of a text file against the host and then deletes the file. A poll checks the
 * file's attributes, marks the shared context as running and lets ExecuteCommandFile read through
 * StdFileLines and call HostCommands, which turns each command into calls on host services. A
 * command whose service is lacking is skipped; only OpenFile can report a failure that stops the
 * file. HostCommands also keeps the current path and the log file in the context for other
 * modules.
 */
#include "automation/AutomatedTester.h"

#include <sys/stat.h>
#include <unistd.h>

#include "HostQuery.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "IScriptEngines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "automation/AutomatedTesterContext.h"
#include "automation/CommandFile.h"

namespace Automation {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IStdFile;

namespace {

constexpr int32_t kApplicationFolder = 1;
constexpr int32_t kAssumedEncoding = 2;
constexpr int32_t kWaitAfterPoll = 5000;

// Null stands for a missing service as well as for a path the host refuses, so callers need one
// test for both. OpenFile does not use this because it must tell the two apart.
YCOMPtr<IFileIdentifier> FileAt(const TXString& path) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->Set(path) != 0) file.Reset();
  return file;
}

// Borrows the reader, which must stay open until ExecuteCommandFile returns. Any nonzero status
// from a read counts as the end of the file.
class StdFileLines : public ILineSource {
 public:
  explicit StdFileLines(IStdFile* file) : fFile(file) {}
  bool ReadLine(TXString& out) override { return fFile->ReadStringLine(out) == 0; }

 private:
  IStdFile* fFile;
};

// The commands as host calls.
class HostCommands : public ICommandSink {
 public:
  explicit HostCommands(CAutomatedTesterContextImpl* context) : fContext(context) {}

  bool OpenFile(const TXString& path) override {
    // Set before the open, so a module that asks during it, or after a failed one, gets this path.
    if (fContext) fContext->SetCurrentFilePath(path);
    // Without the host's services the step is left out and the file goes on;
    // a path the host cannot take is an open that failed.
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (!gSDK || !file) return true;
    if (file->Set(path) != 0) return false;
    return gSDK->OpenDocumentPath(file.Get(), false);
  }
  void SaveFile(const TXString& path) override {
    YCOMPtr<IFileIdentifier> file = FileAt(path);
    if (gSDK && file) gSDK->SaveDocumentAs(file.Get());
  }
  void CloseFile() override {
    if (fContext) fContext->SetCurrentFilePath(TXString());
    if (gSDK) gSDK->CloseDocument();
  }
  void ExportSavedViews(const TXString& prefix) override {
    if (!gSDK) return;
    const int32_t count = gSDK->GetSavedViewCount();
    // View numbers run from 1 to count inclusive. Unnamed views are skipped because the name both
    // restores the view and names its file.
    for (int32_t i = 1; i <= count; ++i) {
      TXString name;
      gSDK->GetSavedViewName(i, name);
      if (name.IsEmpty()) continue;
      gSDK->RestoreSavedView(name);
      // The prefix is joined as it stands: "out/" and the view "Front" give "out/Front.png", while
      // "out" would give "outFront.png".
      TXString path = prefix;
      path += name;
      path += ".png";
      YCOMPtr<IFileIdentifier> file = FileAt(path);
      Yardlow::SImageExportOptions options;
      options.resolution = 0;
      options.wholeView = 1;
      options.option2 = 0;
      options.option3 = 0;
      if (file) gSDK->ExportImageFile(file.Get(), options);
    }
  }
  void ExportDocument(const TXString& path) override {
    YCOMPtr<IFileIdentifier> file = FileAt(path);
    if (gSDK && file) gSDK->ExportDocument(file.Get(), 0);
  }
  void RunYardscript(const TXString& text) override {
    YCOMPtr<Yardlow::IYardscriptEngine> engine =
        QueryHostInterface<Yardlow::IYardscriptEngine>(IID_IYardscriptEngine);
    if (engine) engine->RunScriptText(text);
  }
  void RunPython(const TXString& text) override {
    YCOMPtr<Yardlow::Scripting::IPythonEngine> engine =
        QueryHostInterface<Yardlow::Scripting::IPythonEngine>(IID_IPythonEngine);
    if (engine) engine->RunScriptText(text, 0);
  }
  void RunScriptFile(const TXString& path) override {
    YCOMPtr<IFileIdentifier> file = FileAt(path);
    YCOMPtr<IStdFile> reader = QueryHostInterface<IStdFile>(IID_IStdFile);
    if (!file || !reader || reader->OpenRead(file.Get(), true) != 0) return;
    // Stays in force if ReadBOM leaves the argument alone; as it differs from the UTF-16LE code 4,
    // it selects ReadStringLine.
    int32_t encoding = kAssumedEncoding;
    reader->ReadBOM(encoding);
    const bool unicode = encoding == Yardlow::Filing::kStdFileEncodingUTF16LE;  // 4
    TXString text;
    TXString line;
    while ((unicode ? reader->ReadUnicodeStringLine(line) : reader->ReadStringLine(line)) == 0) {
      text += line;
      text += "\n";
    }
    TXString extension;
    file->GetFileExtension(extension);
    // Any extension other than "py" sends the text to the Yardscript engine.
    if (extension == "py")
      RunPython(text);
    else
      RunYardscript(text);
    reader->Close();
  }
  void SetLogFile(const TXString& path) override {
    if (fContext) fContext->SetLogFile(path);
  }

 private:
  // Borrowed, and null when the poll gets no context of this class; commands then run without
  // recording a path or log file.
  CAutomatedTesterContextImpl* fContext;
};

}  // namespace

TXString RefusalOfCommandFile(const TXString& fullPath) {
  struct stat info {};
  const std::string path = fullPath.GetStdString(kTXEncodingUTF8);
  // lstat describes a link itself; stat would follow it, and the link test below could never
  // match.
  if (lstat(path.c_str(), &info) != 0) return TXString("it cannot be examined");
  if (S_ISLNK(info.st_mode)) return TXString("it is a symbolic link");
  if (!S_ISREG(info.st_mode)) return TXString("it is no plain file");
  if (info.st_uid != geteuid()) return TXString("it belongs to another user");
  // Mode 0644 passes this test, while 0664 has the group write bit 0020 and is refused.
  if (info.st_mode & (S_IWGRP | S_IWOTH)) return TXString("others may write it");
  return TXString();
}

CAutomatedTesterSystemTest::~CAutomatedTesterSystemTest() {
  if (fCommandFile) fCommandFile->Release();
}

void CAutomatedTesterSystemTest::BuildFunctions() {
  AddFunction(
      "Enable automated testing. This is a feature that listens for a command file 'AutomationCommFile.txt' in the "
      "application folder.",
      [this] {
        PollCommandFile();
        // The wait follows each poll, even one that found no command file.
        if (Environment()) Environment()->Wait(kWaitAfterPoll);
      });
}

void CAutomatedTesterSystemTest::PollCommandFile() {
  if (!fCommandFile) {
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (!file) return;
    file->SetInStandardFolder(kApplicationFolder, false, TXString("AutomationCommFile.txt"));
    fCommandFile = file.Detach();
  }
  bool exists = false;
  if (fCommandFile->ExistsOnDisk(exists) != 0 || !exists) return;

  // The command file lies in a folder other accounts may write into, and its
  // lines open, save and export documents and run scripts: running a file
  // someone else planted would run their commands as this user. It is read
  // only when it is a plain file of the host's own user that nobody else may
  // change; any other file is handled like one that cannot be opened: nothing
  // in it runs, and it is deleted (a link is removed, never what it points to).
  TXString fullPath;
  fCommandFile->GetFileFullPath(fullPath);
  const bool trusted = RefusalOfCommandFile(fullPath).IsEmpty();

  IYDUnknown* raw = nullptr;
  JD_YDQueryInterface(IID_IAutomatedTesterContext, reinterpret_cast<void**>(&raw));
  // The cast yields null for a null raw or for another class. context shares raw's single
  // reference, so raw is released only after the last use of context.
  auto* context = dynamic_cast<CAutomatedTesterContextImpl*>(raw);
  if (context) context->SetRunning(true);

  YCOMPtr<IStdFile> reader = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (trusted && reader && reader->OpenRead(fCommandFile, false) == 0) {
    StdFileLines lines(reader.Get());
    HostCommands commands(context);
    ExecuteCommandFile(lines, commands);
    reader->Close();
  }

  if (context) context->SetRunning(false);
  // With the file gone, the next poll returns at the ExistsOnDisk test instead of running the same
  // commands again.
  fCommandFile->DeleteOnDisk();
  if (raw) raw->Release();
}

}  // namespace Automation
