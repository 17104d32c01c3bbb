/*
 * Asks the host for a file's full path and hands it on as the scene-file library's own name type.
 * Both resolvers query host interfaces, place a file identifier in a folder, read its path into a
 * TXString and pass that text on as UTF-8. Neither returns an error code, so a step that fails
 * shows up as empty text in the result.
 */
#include "Paths.h"

#include "HostFiling.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "ModuleLink.h"

namespace Lumatrace {

namespace {

template <class T>
T* Query(const YDIID& id) {
  T* out = nullptr;
  if (JD_YDQueryInterface(id, reinterpret_cast<void**>(&out)) != 0) return nullptr;
  return out;
}

template <class T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

Tessera::String& ToTesseraString(Tessera::String& out, const TXString& text) {
  out.InitFromCString(text.GetCharPtr(), -1, Tessera::Utf8);
  return out;
}

Tessera::FilePath ToTesseraPath(const TXString& path) {
  Tessera::String text;
  return Tessera::FilePath(ToTesseraString(text, path));
}

void ResolveApplicationFilePath(const TXString& folderName, const TXString& fileName, Tessera::FilePath& out) {
  using namespace Yardlow::Filing;
  TXString path;
  IApplicationFolders* folders = Query<IApplicationFolders>(IID_IApplicationFolders);
  IFolderIdentifier* application = Query<IFolderIdentifier>(IID_IFolderIdentifier);
  IFolderIdentifier* folder = Query<IFolderIdentifier>(IID_IFolderIdentifier);
  IFileIdentifier* file = Query<IFileIdentifier>(IID_IFileIdentifier);
  // Each call fills the object that the next one takes, so the order is fixed; the first failure
  // ends the chain with path still empty.
  if (folders && application && folder && file && folders->GetApplicationFolder(application) == 0 &&
      folder->SetFromParent(application, folderName) == 0 && file->SetInFolder(folder, fileName) == 0) {
    // The host's file access check, when it offers one, may refuse the file.
    Yardlow::Scripting::IPathResolver* access = Query<Yardlow::Scripting::IPathResolver>(IID_IPathResolver);
    const bool refused = access && access->CheckFile(file) != 0;
    Drop(access);
    // A failed call might leave partial text behind, so the path is emptied explicitly.
    if (refused || file->GetFileFullPath(path) != 0) path = TXString();
  }
  // Reached on success and failure alike; Drop skips interfaces whose query gave null.
  Drop(file);
  Drop(folder);
  Drop(application);
  Drop(folders);
  Tessera::String text;
  out.SetText(ToTesseraString(text, path));
}

Tessera::FilePath& ResolveStandardFolderFilePath(Tessera::FilePath& out, const TXString& fileName) {
  using namespace Yardlow::Filing;
  constexpr int32_t kStandardFolder = 166;
  TXString path;
  IFileIdentifier* file = Query<IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->SetInStandardFolder(kStandardFolder, true, fileName) == 0 && file->GetFileFullPath(path) != 0)
    path = TXString();
  Drop(file);
  Tessera::String text;
  out.SetText(ToTesseraString(text, path));
  return out;
}

}  // namespace Lumatrace
