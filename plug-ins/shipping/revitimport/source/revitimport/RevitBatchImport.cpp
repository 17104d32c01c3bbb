// The batch import without dialogs: every file of the list (or of the source
// folder) that is an existing ".rfa" file is imported with the default
// options, into the active document or into a new document that is saved in
// the destination folder under the family file's own name and closed.
#include <algorithm>
#include <filesystem>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "revitimport/RevitImport.h"

namespace RevitImport {

namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

bool IsFamilyFile(const fs::path& p) {
  std::string extension = p.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension == ".rfa";
}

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

}  // namespace

std::string BatchTargetName(const std::string& sourcePath) {
  std::string text = sourcePath;
  std::replace(text.begin(), text.end(), '\\', '/');
  std::string stem = fs::path(text).stem().string();
  if (stem.empty() || stem == "." || stem == "..") return std::string();
  return stem + ".ydx";
}

bool BatchImportSilent(const SBatchImportParams& params, SBatchImportResult* result) {
  SBatchImportResult counts;
  std::vector<std::string> files;
  for (size_t i = 0; i < params.files.GetSize(); ++i) files.push_back(Disk(params.files.GetAt(i)).string());
  if (params.allFilesInFolder) {
    std::error_code error;
    fs::path folder = Disk(params.sourceFolder);
    std::vector<std::string> found;
    if (params.includeSubfolders) {
      for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
           it.increment(error))
        if (it->is_regular_file(error)) found.push_back(it->path().string());
    } else {
      for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());  // a walk in a stable order
    files.insert(files.end(), found.begin(), found.end());
  }
  const bool newDocuments = !params.intoCurrentFile && !params.destinationFolder.IsEmpty();
  const fs::path destination = Disk(params.destinationFolder);
  bool ok = true;
  for (const std::string& path : files) {
    ++counts.fNumExamined;
    bool family = IsFamilyFile(path);
    if (!family) ++counts.fNumNotRFA;
    std::error_code error;
    if (!family || !fs::is_regular_file(path, error)) continue;
    std::string target = BatchTargetName(path);
    if (newDocuments && (target.empty() || !gSDK || !gSDK->OpenDocumentPath(nullptr, false))) {
      ++counts.fNumFailure;
      ok = false;
      continue;
    }
    CRevitImporter importer;
    importer.SetBatchImport(true);
    bool imported = importer.ImportFileWithOptions(TXString(path.c_str()), nullptr);
    if (newDocuments) {
      // Only into the destination folder, under the source file's own name.
      YCOMPtr<IFileIdentifier> file = FileAt((destination / target).string());
      if (!file || !gSDK->SaveDocumentAs(file.Get())) imported = false;
      gSDK->CloseDocument();
    }
    if (imported) {
      ++counts.fNumImported;
    } else {
      ++counts.fNumFailure;
      ok = false;
    }
  }
  if (result) *result = counts;
  return ok;
}

}  // namespace RevitImport
