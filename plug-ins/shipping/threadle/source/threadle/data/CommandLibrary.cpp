#include "threadle/data/CommandLibrary.h"

#include "HostServices.h"
#include "YCOMPtr.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/ModuleStrings.h"

namespace Threadle {

using namespace Yardlow::Filing;

TXString GetCommandLibraryPath() {
  YCOMPtr<IApplicationFolders> folders = QueryHost<IApplicationFolders>(IID_IApplicationFolders);
  YCOMPtr<IFolderIdentifier> folder = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
  TXString root;
  if (!folders || !folder || folders->GetStandardFolderInApplicationRoot(14, folder.Get()) != 0 ||
      folder->GetFullPath(root) != 0 || root.IsEmpty())
    return TXString();
  return root + ThreadleString("Threadle Folder") + TXString("\\") +
         ThreadleString("Threadle Command Library File Name");
}

bool CommandLibraryFileExists(IFileIdentifier* file) {
  if (!file) return false;
  const TXString path = GetCommandLibraryPath();
  bool exists = false;
  const bool found = !path.IsEmpty() && file->Set(path) == 0 && file->ExistsOnDisk(exists) == 0 && exists;
  file->Release();
  return found;
}

bool CreateCommandLibraryFile(IFileIdentifier* file) {
  if (!file) return false;
  const TXString path = GetCommandLibraryPath();
  bool ready = false;
  IFolderIdentifier* folder = nullptr;
  if (!path.IsEmpty() && file->Set(path) == 0 && file->GetFolder(&folder) == 0 && folder) {
    bool exists = false;
    if (folder->ExistsOnDisk(exists) == 0 && !exists) folder->CreateOnDisk();
    ready = folder->ExistsOnDisk(exists) == 0 && exists;
    folder->Release();
  }
  file->Release();
  return ready;
}

}  // namespace Threadle
