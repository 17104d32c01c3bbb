// The batch import: every file of the list (or of the source folder) that is
// an existing ".rfa" file is imported with the default options, into the
// active document or into a new document saved in the destination folder
// under the family file's own name and closed. The dialog form asks for the
// choices, asks before a target document would be replaced, writes a log
// of the run and shows its counts, and its user may stop it in a file's
// progress; the whole run is one undo event, taken back when any file
// failed or was stopped.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "revitimport/RevitBatchDialogs.h"
#include "revitimport/RevitHostRequests.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitProgress.h"

namespace RevitImport {

namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

// Paths from the host may keep the backslash form.
fs::path Disk(const TXString& text) {
  std::string s = text.GetStdString();
  std::replace(s.begin(), s.end(), '\\', '/');
  return fs::path(s);
}

YCOMPtr<IFileIdentifier> FileAt(const std::string& path) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->Set(TXString(path.c_str())) != 0) return {};
  return file;
}

// Hands each file the host's folder walk meets to a callback, with the
// file's path, name and extension; remembers the answer that stopped it.
class FolderFileListener final : public IFolderContentListener {
 public:
  FolderFileListener(FolderFileCallback callback, void* environment)
      : fCallback(callback), fEnvironment(environment) {}
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override {
    TXString path, name, extension;
    if (!file || file->GetFileFullPath(path) != 0) return 0;
    file->GetFileName(name);
    file->GetFileExtension(extension);
    const int32_t answer = fCallback(path.GetStdString().c_str(), name.GetStdString().c_str(),
                                     extension.GetStdString().c_str(), 0, fEnvironment);
    if (answer != kFolderWalkStop) return 0;
    fResult = answer;
    return 1;
  }
  int32_t Result() const { return fResult; }

 private:
  FolderFileCallback fCallback;
  void* fEnvironment;
  int32_t fResult = kFolderWalkContinue;
};

// The file list of the run: the chosen files, then (for the folder source)
// every file the walk of the source folder collects.
std::vector<std::string> SourceFiles(const SBatchImportParams& params) {
  SBatchFolderState state;
  for (size_t i = 0; i < params.files.GetSize(); ++i) state.files.push_back(Disk(params.files.GetAt(i)).string());
  if (params.allFilesInFolder)
    ForEachFileInFolder(&CollectFolderFile, params.sourceFolder, params.includeSubfolders != 0, &state);
  return state.files;
}

TXString ResultText(const char* key) { return TXModuleStringResource("RevitBatchImportResultDialog", key, 0); }

// A field of at least `width` bytes, the text first.
std::string Field(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

const char* const kRule = "----------------------------------------------------------------------- \n";

// One line per family file and the summary; a log that cannot be opened
// writes nothing and the batch goes on.
class BatchLog {
 public:
  explicit BatchLog(const std::string& path) : fOut(path, std::ios::out | std::ios::trunc) {
    fOut << kRule << ResultText("details").GetStdString() << "\n" << kRule << "\n"
         << Field(ResultText("file").GetStdString(), 50) << ResultText("result").GetStdString() << "\n";
  }
  void Success(const std::string& file, double seconds) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    fOut << Field(file, 50) << "(  " << time << "s) " << ResultText("success").GetStdString() << "\n";
  }
  void Failure(const std::string& file, bool cancelled) {
    std::string reason = ResultText("kUnknownReasons").GetStdString();
    if (!reason.empty()) reason.pop_back();
    fOut << Field(file, 50) << ResultText("failure").GetStdString() << ": "
         << (cancelled ? ResultText("importCanceled").GetStdString() : reason) << "\n";
  }
  void Summary(const SBatchImportResult& c) {
    fOut << "\n\n" << kRule << ResultText("summary").GetStdString() << "\n" << kRule << "\n";
    auto line = [&](size_t indent, const char* key, uint32_t count) {
      fOut << std::string(indent, ' ') << Field(ResultText(key).GetStdString(), 50 - indent) << count << "\n\n";
    };
    line(0, "kExamined", c.fNumExamined);
    line(2, "kSuccessful", c.fNumImported);
    line(2, "kNotImported", c.fNumNotRFA + c.fNumFailure);
    line(4, "kNotRFA", c.fNumNotRFA);
    line(4, "kUnknownReasons", c.fNumFailure);
  }

 private:
  std::ofstream fOut;
};

// The host's variable that is off while the files are imported.
constexpr int16_t kBatchHostVariable = 41;

// Tells the host that the resource named like the family changed, when
// there is one.
void NotifyFamilyResource(const std::string& familyName) {
  int32_t index = 0;
  if (gSDK && !familyName.empty() && gSDK->GetIndexByName(TXString(familyName.c_str()), index))
    gSDK->NotifyResourceChanged(index);
}

// The file loop of both forms; the log when one is kept (the dialog form,
// whose user may cancel: the cancelled file is a failure and ends the
// loop). False when any import failed or was cancelled.
bool ImportFamilies(const std::vector<std::string>& files, const SBatchImportParams& params, SBatchImportResult& counts,
                    BatchLog* log) {
  const bool newDocuments = !params.intoCurrentFile && !params.destinationFolder.IsEmpty();
  const fs::path destination = Disk(params.destinationFolder);
  bool ok = true;
  bool savedVariable = false;
  if (gSDK) {
    gSDK->GetHostVariable(kBatchHostVariable, &savedVariable);
    const bool off = false;
    gSDK->SetHostVariable(kBatchHostVariable, &off);
  }
  for (const std::string& path : files) {
    ++counts.fNumExamined;
    YCOMPtr<IFileIdentifier> source = FileAt(path);
    TXString extension;
    if (source) source->GetFileExtension(extension);
    const bool family = extension.EqualNoCase(TXString("rfa"));
    if (!family) ++counts.fNumNotRFA;
    bool exists = false;
    if (!family || !source || source->ExistsOnDisk(exists) != 0 || !exists) continue;
    const std::string name = fs::path(path).filename().string();
    const std::string target = BatchTargetName(path);
    bool imported = false;
    gProgressCancelled = false;
    std::clock_t start = std::clock();
    // Without a new document the family would go into the active one, which
    // would then be saved under the family's name and closed: the file fails.
    if (!newDocuments || (!target.empty() && gSDK && gSDK->OpenDocumentPath(nullptr, false))) {
      CRevitImporter importer;
      importer.SetBatchImport(true);
      importer.SetBatchIntoCurrentFile(params.intoCurrentFile);
      start = std::clock();
      // The dialog form imports with the batch settings; the silent form
      // imports each file as a single file would be.
      imported = log ? importer.ImportBatchFile(source.Get()) : importer.ImportFileWithOptions(source.Get(), nullptr);
      if (imported) NotifyFamilyResource(fs::path(path).stem().string());
      if (newDocuments) {
        // Only into the destination folder, under the source file's own name;
        // a family whose document could not be saved did not arrive there.
        YCOMPtr<IFileIdentifier> file = FileAt((destination / target).string());
        if (!file || !gSDK->SaveDocumentAs(file.Get())) imported = false;
        gSDK->CloseDocument();
      }
    }
    // Seconds of processor time: the clock's ticks per second are the
    // platform's (a fixed 1000 would log a millisecond import as a second).
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    if (log && gProgressCancelled) {
      // Nothing after the cancelled file is examined.
      ++counts.fNumFailure;
      ok = false;
      log->Failure(name, true);
      break;
    }
    if (imported) {
      ++counts.fNumImported;
      if (log) log->Success(name, seconds);
    } else {
      ++counts.fNumFailure;
      ok = false;
      if (log) log->Failure(name, false);
    }
  }
  gProgressCancelled = false;
  if (gSDK) gSDK->SetHostVariable(kBatchHostVariable, &savedVariable);
  return ok;
}

// The whole run is one undo event: kept when every file came in, taken back
// (with everything the run put into the active document) otherwise.
void BeginBatchUndo() {
  if (!gSDK) return;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(TXModuleStringResource("ExtObjRevitEntity", "ImportRevitFile", 0));
}
void EndBatchUndo(bool keep) {
  if (!gSDK) return;
  if (keep)
    gSDK->EndUndoEvent();
  else
    gSDK->UndoAndDiscardEvent();
}

}  // namespace

std::string BatchTargetName(const std::string& sourcePath) {
  std::string text = sourcePath;
  std::replace(text.begin(), text.end(), '\\', '/');
  std::string stem = fs::path(text).stem().string();
  if (stem.empty() || stem == "." || stem == "..") return std::string();
  return stem + ".ydx";
}

int32_t CheckTargetFileExists(const char* path, const char*, const char*, intptr_t, void* environment) {
  const auto* state = static_cast<const SBatchFolderState*>(environment);
  if (!state || !path) return kFolderWalkContinue;
  const std::string target = BatchTargetName(path);
  if (target.empty()) return kFolderWalkContinue;
  std::error_code error;
  return fs::exists(Disk(TXString(state->destinationFolder.c_str())) / target, error) ? kFolderWalkStop
                                                                                      : kFolderWalkContinue;
}

int32_t CollectFolderFile(const char* path, const char*, const char*, intptr_t, void* environment) {
  auto* state = static_cast<SBatchFolderState*>(environment);
  if (state && path) state->files.push_back(Disk(TXString(path)).string());
  return kFolderWalkContinue;
}

int32_t ForEachFileInFolder(FolderFileCallback callback, const TXString& folder, bool includeSubfolders,
                            void* environment) {
  if (!callback || folder.IsEmpty()) return kFolderWalkContinue;
  YCOMPtr<IFolderIdentifier> id = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!id || id->Set(folder) != 0) return kFolderWalkContinue;
  FolderFileListener listener(callback, environment);
  id->EnumerateContents(&listener, includeSubfolders);
  return listener.Result();
}

void CRevitImporter::BeginBatchState(const SBatchImportParams& params) {
  fState.batchImport = true;
  const uint8_t choices[5] = {params.chosenFiles, params.allFilesInFolder, params.includeSubfolders,
                              params.intoCurrentFile, params.newFileInFolder};
  for (size_t i = 0; i < 5; ++i) fState.batchChoices[i] = choices[i] != 0;
  fState.batchFiles.clear();
  for (size_t i = 0; i < params.files.GetSize(); ++i) fState.batchFiles.push_back(params.files.GetAt(i));
  fState.batchSourceFolder = params.sourceFolder;
  fState.batchDestinationFolder = params.destinationFolder;
  fState.SetOptions(SRevitImportOptions());
  fState.ResetBatchCounters();
}

void CRevitImporter::EndBatchState(const SBatchImportResult& counts) {
  fState.batchExamined = counts.fNumExamined;
  fState.batchSuccessful = counts.fNumImported;
  fState.batchNotRfa = counts.fNumNotRFA;
  fState.batchFailed = counts.fNumFailure;
  fState.ClearImportLists();
  fState.batchFiles.clear();
}

bool CRevitImporter::BatchImportSilent(const SBatchImportParams* choices, SBatchImportResult* result) {
  if (!choices) return false;
  const SBatchImportParams& params = *choices;
  BeginBatchUndo();
  BeginBatchState(params);
  SBatchImportResult counts;
  const bool ok = ImportFamilies(SourceFiles(params), params, counts, nullptr) && counts.fNumFailure == 0;
  if (result) *result = counts;
  EndBatchState(counts);
  EndBatchUndo(ok);
  return ok;
}

bool CRevitImporter::BatchImport() {
  CBatchRevitImportDlg dialog;
  if (dialog.RunDialogLayout(TXString("RevitBatchImport")) != 1) return true;
  SBatchImportParams params;
  params.chosenFiles = dialog.GetOneOrMoreFiles();
  params.allFilesInFolder = dialog.GetAllFilesInFolder();
  params.includeSubfolders = dialog.GetIncludeSubfolders();
  params.intoCurrentFile = dialog.GetCurrentFile();
  params.newFileInFolder = dialog.GetNewFileInFolder();
  params.files = dialog.GetSelectedFiles();
  params.sourceFolder = dialog.GetSourceFolderPath();
  params.destinationFolder = dialog.GetDestinationFolderPath();
  HostFlagRequest21290(true);
  BeginBatchUndo();
  BeginBatchState(params);
  bool result = true;
  SBatchImportResult counts;
  TXString logPath;
  // A target document that exists already is replaced only when the user
  // says so, asked once: the check sees every file of the source, whatever
  // its extension, and stops at the first target found.
  bool go = true;
  if (!params.intoCurrentFile) {
    SBatchFolderState state;
    state.destinationFolder = Disk(params.destinationFolder).string();
    int32_t found = kFolderWalkContinue;
    if (params.allFilesInFolder) {
      found = ForEachFileInFolder(&CheckTargetFileExists, params.sourceFolder, params.includeSubfolders != 0, &state);
    } else {
      for (size_t i = 0; i < params.files.GetSize() && found != kFolderWalkStop; ++i) {
        const std::string path = Disk(params.files.GetAt(i)).string();
        TXString name, extension;
        if (YCOMPtr<IFileIdentifier> file = FileAt(path)) {
          file->GetFileName(name);
          file->GetFileExtension(extension);
        }
        found = CheckTargetFileExists(path.c_str(), name.GetStdString().c_str(), extension.GetStdString().c_str(), 0,
                                      &state);
      }
    }
    if (found == kFolderWalkStop)
      go = HostTextRequest20892(TXModuleStringResource("ProgressController", "ErrorFileExists", 0));
  }
  std::vector<std::string> files;
  if (go) files = SourceFiles(params);
  if (!go) {
    result = false;
  } else {
    // The log beside the documents, or in the user's folder for the current file.
    fs::path folder = Disk(params.destinationFolder);
    if (params.intoCurrentFile) {
      YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
      YCOMPtr<IFolderIdentifier> user = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
      TXString path;
      if (folders && user && folders->GetStandardFolderInUserRoot(0, user.Get()) == 0 && user->GetFullPath(path) == 0)
        folder = Disk(path);
    }
    const std::string name = TXModuleStringResource("ProgressController", "LogFileName", 0).GetStdString() + ".txt";
    const fs::path log = folder / fs::path(name).filename();
    logPath = TXString(log.string().c_str());
    BatchLog writer(log.string());
    result = ImportFamilies(files, params, counts, &writer) && result;
    writer.Summary(counts);
  }
  CRevitBatchImportResultDialog summary;
  summary.SetResults(counts.fNumExamined, counts.fNumImported, counts.fNumFailure, counts.fNumNotRFA, logPath);
  summary.RunDialogLayout(TXString("RevitBatchImportResult"));
  result = result && counts.fNumFailure == 0;
  EndBatchState(counts);
  EndBatchUndo(result);
  HostFlagRequest21290(false);
  return result;
}

}  // namespace RevitImport
