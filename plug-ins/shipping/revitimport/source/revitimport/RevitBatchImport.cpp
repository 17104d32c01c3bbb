// The batch import: every file of the list (or of the source folder) that is
// an existing ".rfa" file is imported, into the active document or into a
// new document saved in the destination folder under the family file's own
// name and closed. The dialog form asks for the choices, asks before a
// target document would be replaced, imports every family with the batch
// settings into the one file import of the run (so that a name one family
// made is the run's own for the next), writes a log of the run and shows its
// counts, and its user may stop it in a file's progress; the silent form
// imports each file as a single file. The whole run is one undo event,
// taken back when any file failed or was stopped.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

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

ProcessorClock gBatchClock = &std::clock;

namespace {

// The five batch choices, in their order.
enum EBatchChoice { kChosenFiles, kAllFilesInFolder, kIncludeSubfolders, kIntoCurrentFile, kNewFileInFolder };

// Paths from the host may keep the backslash form.
fs::path Disk(const TXString& text) {
  std::string s = text.GetStdString();
  std::replace(s.begin(), s.end(), '\\', '/');
  return fs::path(s);
}

YCOMPtr<IFileIdentifier> FileAt(const TXString& path) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->Set(path) != 0) return {};
  return file;
}

YCOMPtr<IFolderIdentifier> FolderAt(const TXString& path) {
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (folder && folder->Set(path) != 0) return {};
  return folder;
}

TXString ResultText(const char* key) { return TXModuleStringResource("RevitBatchImportResultDialog", key, 0); }

// A field of at least `width` bytes, the text first.
std::string Field(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

const char* const kRule = "----------------------------------------------------------------------- \n";

// The host's variable that is off while the files are imported.
constexpr int16_t kBatchHostVariable = 41;

// Tells the host that the resource named like the family changed, when
// there is one.
void NotifyFamilyResource(const TXString& familyName) {
  int32_t index = 0;
  if (gSDK && !familyName.IsEmpty() && gSDK->GetIndexByName(familyName, index)) gSDK->NotifyResourceChanged(index);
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

// The log's full path: "LogFileName" and ".txt" in the user's standard
// folder of code 0 for the current document, else in the destination
// folder; empty when the host cannot name that file.
TXString LogPath(bool intoCurrentFile, const TXString& destinationFolder) {
  YCOMPtr<IFolderIdentifier> folder;
  if (intoCurrentFile) {
    YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
    folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    if (!folders || !folder || folders->GetStandardFolderInUserRoot(0, folder.Get()) != 0) folder = nullptr;
  } else {
    folder = FolderAt(destinationFolder);
  }
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  TXString name = TXModuleStringResource("ProgressController", "LogFileName", 0);
  name += TXString(".txt");
  TXString path;
  if (!folder || !file || file->Set(folder.Get(), name) != 0 || file->GetFileFullPath(path) != 0) return TXString();
  return path;
}

// The active document saved in the destination folder under the family's
// own name (the source file's name without its extension, then ".ydx"),
// then closed whatever the save answered. False when it was not saved.
bool SaveFamilyDocument(const TXString& destinationFolder, const TXString& sourcePath) {
  if (!gSDK) return false;
  YCOMPtr<IFolderIdentifier> folder = FolderAt(destinationFolder);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  const std::string target = BatchTargetName(sourcePath.GetStdString());
  // A family whose document could not be saved did not arrive there.
  const bool saved = folder && file && !target.empty() && file->Set(folder.Get(), TXString(target.c_str())) == 0 &&
                     gSDK->SaveDocumentAs(file.Get());
  gSDK->CloseDocument();
  return saved;
}

}  // namespace

// One line per family file and the summary; a log that cannot be opened
// (no path, or a folder it cannot be written in) writes nothing and the
// batch goes on.
class CBatchLog {
 public:
  explicit CBatchLog(const TXString& path) {
    if (!path.IsEmpty()) fOut.open(Disk(path), std::ios::out | std::ios::trunc);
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
  void Summary(const CRevitFileImport& c) {
    fOut << "\n\n" << kRule << ResultText("summary").GetStdString() << "\n" << kRule << "\n";
    auto line = [&](size_t indent, const char* key, uint32_t count) {
      fOut << std::string(indent, ' ') << Field(ResultText(key).GetStdString(), 50 - indent) << count << "\n\n";
    };
    line(0, "kExamined", c.batchExamined);
    line(2, "kSuccessful", c.batchSuccessful);
    line(2, "kNotImported", c.batchNotRfa + c.batchFailed);
    line(4, "kNotRFA", c.batchNotRfa);
    line(4, "kUnknownReasons", c.batchFailed);
  }

 private:
  std::ofstream fOut;
};

std::string BatchTargetName(const std::string& sourcePath) {
  std::string text = sourcePath;
  std::replace(text.begin(), text.end(), '\\', '/');
  std::string stem = fs::path(text).stem().string();
  if (stem.empty() || stem == "." || stem == "..") return std::string();
  return stem + ".ydx";
}

int32_t CheckTargetFileExists(const char* path, const char*, const char*, intptr_t, void* environment) {
  const auto* state = static_cast<const CRevitFileImport*>(environment);
  if (!state || !path) return kFolderWalkContinue;
  const std::string target = BatchTargetName(path);
  if (target.empty()) return kFolderWalkContinue;
  std::error_code error;
  return fs::exists(Disk(state->batchDestinationFolder) / target, error) ? kFolderWalkStop : kFolderWalkContinue;
}

int32_t CollectFolderFile(const char* path, const char*, const char*, intptr_t, void* environment) {
  auto* state = static_cast<CRevitFileImport*>(environment);
  if (state && path) state->batchFiles.Append(TXString(path));
  return kFolderWalkContinue;
}

int32_t WalkFolderFiles(FolderWalkCallback callback, const TXString& folder, bool includeSubfolders,
                        void* environment) {
  if (!callback || !gSDK || folder.IsEmpty()) return kFolderWalkContinue;
  YCOMPtr<IFolderIdentifier> id = FolderAt(folder);
  if (!id) return kFolderWalkContinue;
  return gSDK->ForEachFileInFolder(callback, id.Get(), includeSubfolders, environment);
}

void CRevitImporter::TakeBatchChoices(const SBatchImportParams& params) {
  const uint8_t choices[5] = {params.chosenFiles, params.allFilesInFolder, params.includeSubfolders,
                              params.intoCurrentFile, params.newFileInFolder};
  for (size_t i = 0; i < 5; ++i) fState.batchChoices[i] = choices[i] != 0;
  // The import core places no family instance when the families go into
  // the document the run began in.
  fState.batchIntoCurrentFile = fState.batchChoices[kIntoCurrentFile];
  fState.batchFiles.Clear();
  for (size_t i = 0; i < params.files.GetSize(); ++i) fState.batchFiles.Append(params.files.GetAt(i));
  fState.batchSourceFolder = params.sourceFolder;
  fState.batchDestinationFolder = params.destinationFolder;
  fState.SetOptions(SRevitImportOptions());
  fState.ResetBatchCounters();
}

int32_t CRevitImporter::FindExistingTarget() {
  if (fState.batchChoices[kAllFilesInFolder])
    return WalkFolderFiles(&CheckTargetFileExists, fState.batchSourceFolder, fState.batchChoices[kIncludeSubfolders],
                           &fState);
  int32_t found = kFolderWalkContinue;
  for (size_t i = 0; i < fState.batchFiles.GetSize() && found != kFolderWalkStop; ++i) {
    const TXString path = fState.batchFiles.GetAt(i);
    TXString name, extension;
    if (YCOMPtr<IFileIdentifier> file = FileAt(path)) {
      file->GetFileName(name);
      file->GetFileExtension(extension);
    }
    found = CheckTargetFileExists(path.GetStdString().c_str(), name.GetStdString().c_str(),
                                  extension.GetStdString().c_str(), 0, &fState);
  }
  return found;
}

bool CRevitImporter::ImportBatchFiles(CBatchLog* log) {
  const bool newDocuments = !fState.batchChoices[kIntoCurrentFile] && !fState.batchDestinationFolder.IsEmpty();
  bool ok = true;
  bool savedVariable = false;
  if (gSDK) {
    gSDK->GetHostVariable(kBatchHostVariable, &savedVariable);
    const bool off = false;
    gSDK->SetHostVariable(kBatchHostVariable, &off);
  }
  for (size_t i = 0; i < fState.batchFiles.GetSize(); ++i) {
    const TXString path = fState.batchFiles.GetAt(i);
    ++fState.batchExamined;
    YCOMPtr<IFileIdentifier> source = FileAt(path);
    TXString extension;
    if (source) source->GetFileExtension(extension);
    fState.isFamilyFile = extension.EqualNoCase(TXString("rfa"));
    if (!fState.isFamilyFile) ++fState.batchNotRfa;
    bool exists = false;
    if (!fState.isFamilyFile || !source || source->ExistsOnDisk(exists) != 0 || !exists) continue;
    // Without a new document the family would go into the active one, which
    // would then be saved under the family's name and closed: the file
    // fails, and nothing is imported. So does a family whose document name
    // would leave the destination folder.
    const bool opened = !newDocuments || (!BatchTargetName(path.GetStdString()).empty() && gSDK &&
                                          gSDK->OpenDocumentPath(nullptr, false));
    TXString name, stem;
    source->GetFileName(name);
    bool imported = false;
    double seconds = 0;
    gProgressCancelled = false;
    // The dialog form's progress display of this file, closed when the file
    // is counted.
    std::optional<CProgressController> progress;
    if (opened) {
      if (log) {
        progress.emplace(CProgressController::kImport, name);
        progress->Start();
      }
      fState.optActiveView = false;
      fState.opt3DModel = true;
      fState.fileName = name;
      fState.fullPath = path;
      fState.isFamilyFile = true;
      fState.familyInstancePending = true;
      fFile.SetFileImport(&fState);
      // What names the elements of the model read before goes (the names the
      // run made stay its own from one family to the next): its element ids
      // would hide this model's elements of the same ids, and the finishing
      // passes would work again on its walls and slabs (in a document
      // already closed, for new files).
      fState.ClearModelLists();
      // No default fill pattern is saved before a file of the run nor
      // restored after it: the importer's summary (what the driver and the
      // views rely on of the importer) says the importer saves and restores
      // it, but the batch import's description, which defines the run's
      // steps for each file, has neither, and it decides.
      if (log) {
        const std::clock_t start = gBatchClock();
        source->GetFileNameWithoutExtension(stem);
        imported = fFile.ImportFile(OdString(path.GetStdWString()));
        if (imported) NotifyFamilyResource(stem);
        // Seconds of processor time: the clock's ticks per second are the
        // platform's (a fixed 1000 would log a millisecond import as a
        // second).
        seconds = double(gBatchClock() - start) / CLOCKS_PER_SEC;
      } else {
        source->GetFileNameWithoutExtension(stem);
        imported = ImportFileWithOptions(source.Get(), nullptr);
        if (imported) NotifyFamilyResource(stem);
      }
      if (newDocuments && !SaveFamilyDocument(fState.batchDestinationFolder, path)) imported = false;
    }
    if (log && gProgressCancelled) {
      // Nothing after the cancelled file is examined.
      ++fState.batchFailed;
      ok = false;
      log->Failure(name.GetStdString(), true);
      break;
    }
    if (imported) {
      ++fState.batchSuccessful;
      if (log) log->Success(name.GetStdString(), seconds);
    } else {
      ++fState.batchFailed;
      ok = false;
      if (log) log->Failure(name.GetStdString(), false);
    }
  }
  gProgressCancelled = false;
  if (gSDK) gSDK->SetHostVariable(kBatchHostVariable, &savedVariable);
  return ok;
}

void CRevitImporter::EndBatchRun() {
  fState.ClearImportLists();
  fState.batchFiles.Clear();
}

bool CRevitImporter::BatchImportSilent(const SBatchImportParams* choices, SBatchImportResult* result) {
  if (!choices) return false;
  fState.batchImport = true;
  BeginBatchUndo();
  TakeBatchChoices(*choices);
  if (fState.batchChoices[kAllFilesInFolder])
    WalkFolderFiles(&CollectFolderFile, fState.batchSourceFolder, fState.batchChoices[kIncludeSubfolders], &fState);
  const bool ok = ImportBatchFiles(nullptr) && fState.batchFailed == 0;
  if (result) {
    result->fNumExamined = fState.batchExamined;
    result->fNumImported = fState.batchSuccessful;
    result->fNumNotRFA = fState.batchNotRfa;
    result->fNumFailure = fState.batchFailed;
  }
  EndBatchUndo(ok);
  EndBatchRun();
  return ok;
}

bool CRevitImporter::BatchImport() {
  fState.batchImport = true;
  bool result = true;
  CBatchRevitImportDlg dialog;
  if (dialog.RunDialogLayout(TXString("RevitBatchImport")) != 1) {
    EndBatchRun();
    return result;
  }
  HostFlagRequest21290(true);
  BeginBatchUndo();
  SBatchImportParams params;
  params.chosenFiles = dialog.GetOneOrMoreFiles();
  params.allFilesInFolder = dialog.GetAllFilesInFolder();
  params.includeSubfolders = dialog.GetIncludeSubfolders();
  params.intoCurrentFile = dialog.GetCurrentFile();
  params.newFileInFolder = dialog.GetNewFileInFolder();
  params.files = dialog.GetSelectedFiles();
  params.sourceFolder = dialog.GetSourceFolderPath();
  params.destinationFolder = dialog.GetDestinationFolderPath();
  TakeBatchChoices(params);
  TXString logPath;
  // A target document that exists already is replaced only when the user
  // says so, asked once: the check sees every file of the source, whatever
  // its extension, and stops at the first target found.
  if (!fState.batchChoices[kIntoCurrentFile] && FindExistingTarget() == kFolderWalkStop)
    result = HostTextRequest20892(TXModuleStringResource("ProgressController", "ErrorFileExists", 0));
  if (result) {
    if (fState.batchChoices[kAllFilesInFolder])
      WalkFolderFiles(&CollectFolderFile, fState.batchSourceFolder, fState.batchChoices[kIncludeSubfolders], &fState);
    logPath = LogPath(fState.batchChoices[kIntoCurrentFile], fState.batchDestinationFolder);
    CBatchLog log(logPath);
    result = ImportBatchFiles(&log) && result;
    log.Summary(fState);
  }
  CRevitBatchImportResultDialog summary;
  summary.SetResults(fState.batchExamined, fState.batchSuccessful, fState.batchFailed, fState.batchNotRfa, logPath);
  summary.RunDialogLayout(TXString("RevitBatchImportResult"));
  result = result && fState.batchFailed == 0;
  EndBatchUndo(result);
  HostFlagRequest21290(false);
  EndBatchRun();
  return result;
}

}  // namespace RevitImport
