#include "threadle/data/CommandLibrary.h"

#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YCOMPtr.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/ModuleStrings.h"

namespace Threadle {

using namespace Yardlow::Filing;

// The host's application folder of kind 14, the modules' user data root;
// the identifier is cleared once its path is read.
TXString GetUserDataFolder() {
  YCOMPtr<IApplicationFolders> folders = QueryHost<IApplicationFolders>(IID_IApplicationFolders);
  YCOMPtr<IFolderIdentifier> folder = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
  TXString root;
  if (!folders || !folder || folders->GetFolder(14, folder.Get()) != 0) return TXString();
  if (folder->GetFullPath(root) != 0) root.Clear();
  folder->Clear();
  return root;
}

TXString GetCommandLibraryPath() {
  const TXString root = GetUserDataFolder();
  if (root.IsEmpty()) return TXString();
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
  bool made = false;
  IFolderIdentifier* folder = nullptr;
  if (!path.IsEmpty() && file->Set(path) == 0) {
    // Nothing else makes the module's folder below the user's data, and a
    // fresh user tree lacks it. A document cannot be saved into a folder
    // that is not there: without the folder the library could never be
    // made, and converting a network into a menu command would end, every
    // time, without storing it and without a word.
    if (file->GetFolder(&folder) == 0 && folder) {
      bool exists = false;
      if (folder->ExistsOnDisk(exists) == 0 && !exists) folder->CreateOnDisk();
      folder->Release();
    }
    // A new empty document saved under the library's name; closing it makes
    // the user's document the active one again. Saving and closing wait for
    // the new document: without it they would act on the user's document,
    // writing it out as the library and closing it.
    if (gSDK && gSDK->OpenDocumentPath(nullptr, false)) {
      gSDK->SaveDocumentAs(file);
      gSDK->CloseDocument();
    }
    bool exists = false;
    made = file->ExistsOnDisk(exists) == 0 && exists;
  }
  file->Release();
  return made;
}

}  // namespace Threadle
