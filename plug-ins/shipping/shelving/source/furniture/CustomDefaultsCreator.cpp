/*
 * Saves a named symbol into a library file as a custom default. CustomDefaultsFilePath ensures the
 * folders and builds the path; CreateCustomDefault then copies a blank file there if none exists
 * and exports the symbol into it. fSucceeded keeps the result and fFilePath the path.
 */
#include "CustomDefaultsCreator.h"

#include "CustomPartProcessor.h"
#include "HostAdapters.h"
#include "HostFiling.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;

namespace {
constexpr int32_t kLibraryFolderSpec = 14;

// Saving under a name the file holds again is saving that design anew.
int32_t ReplaceExisting(int32_t, void*) { return 1; }

// The filing calls answer 0 for success; a folder already on disk needs no create call.
bool EnsureFolder(IFolderIdentifier& folder) {
  bool exists = false;
  if (folder.ExistsOnDisk(exists) != 0) return false;
  return exists || folder.CreateOnDisk() == 0;
}
}  // namespace

TXString CustomDefaultsCreator::CustomDefaultsFilePath() const {
  YCOMPtr<IFolderIdentifier> root = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!root || root->SetBySpecifier(kLibraryFolderSpec, true, CustomDefaultsPaths::RootFolderName()) != 0 ||
      !EnsureFolder(*root))
    return TXString();
  TXString rootPath;
  if (root->GetFullPath(rootPath) != 0) return TXString();
  YCOMPtr<IFolderIdentifier> kind = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  // This folder lies below the root one, so the root has to be ensured first.
  if (!kind || kind->Set(rootPath + fPaths->FolderPath()) != 0 || !EnsureFolder(*kind)) return TXString();
  return rootPath + fPaths->FolderPath() + TXString("\\") + fPaths->FileName();
}

int32_t CustomDefaultsCreator::CreateCustomDefault(const TXString& symbolName) {
  fSucceeded = 0;
  const TXString path = CustomDefaultsFilePath();
  YCOMPtr<IFileIdentifier> target = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (path.IsEmpty() || !target || target->Set(path) != 0) return fSucceeded;
  YCOMPtr<IFileIdentifier> blank = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  bool blankExists = false;
  if (blank && blank->SetInStandardFolder(kLibraryFolderSpec, false, CustomDefaultsPaths::BlankDefaultPath()) == 0 &&
      blank->ExistsOnDisk(blankExists) == 0 && blankExists) {
    // Never over a file that is already there.
    bool targetExists = false;
    target->ExistsOnDisk(targetExists);
    if (!targetExists && blank->DuplicateOnDisk(target.Get(), false) == 0) {
      const bool flags[5] = {true, true, true, true, true};
      gSDK->LibraryFileCopied(flags);
    }
  }
  target->GetFileFullPath(fFilePath);
  bool exists = false;
  target->ExistsOnDisk(exists);
  // The file's presence decides, not the copy's result: an earlier file will do without a blank.
  // The 1 stands only until the export's own result replaces it.
  fSucceeded = exists ? 1 : 0;
  if (!exists) return fSucceeded;
  ViewMatrixSaver view;
  SetIsometricView();
  int32_t index = 0;
  if (gSDK->GetIndexByName(symbolName, index)) gSDK->PrepareResourceExport(index);
  {
    // The block ends the scope right after the export, before the view is restored and the host is
    // told of the written file.
    CustomPartServiceScope scope;
    fSucceeded = gSDK->ExportResourceToFile(gSDK->GetNamedObject(symbolName), target.Get(), &ReplaceExisting, nullptr);
  }
  view.Restore();
  gSDK->LibraryFileWritten(target.Get());
  return fSucceeded;
}

}  // namespace Shelving
