// The OBJ import service and menu command.
#include "objimport/ObjImportService.h"

#include <new>
#include <string>

#include "HostChoosers.h"
#include "HostDrawing.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IEditPermission.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "objimport/ObjImportDialog.h"
#include "objimport/importer/ObjImporter.h"

namespace ObjImport {

using namespace Yardlow::Filing;
using ImportProcess::CImporter;

namespace {

TXString Text(const char* key) { return TXModuleStringResource("CObjImport", key, 0); }
// The table name differs from the one in Text only in its capitals.
TXString ChooserText(const char* key) { return TXModuleStringResource("COBJImport", key, 0); }

void Alert(const TXString& text, const TXString& advice) {
  if (gSDK) gSDK->ShowAlert(text, advice, false, TXString(), TXString(), TXString());
}
// Takes string keys rather than finished texts. A literal matches this overload exactly, so a
// plain key is looked up and not shown as it stands.
void Alert(const char* text, const char* advice) { Alert(Text(text), Text(advice)); }

// Nothing to import.
void AlertNothingToImport() { Alert(Text("importOBJ_AlertNoFace"), Text("importOBJ_AlertNoFace_message")); }

// Whether the active layer may be changed; without the service it may.
bool PermissionGiven() {
  YCOMPtr<IEditPermission> permission = QueryHostInterface<IEditPermission>(IID_IEditPermission);
  if (!permission) return true;
  return permission->CanModifyLayer(gSDK ? gSDK->GetActiveLayer() : nullptr, true, true);
}

// A null file, a failed query and a missing file all give false; a result of 0 means that the call
// succeeded.
bool ExistsOnDisk(IFileIdentifier* file) {
  bool exists = false;
  return file && file->ExistsOnDisk(exists) == 0 && exists;
}

// The image the user chooses for every face; null when none.
KDObjectHandle ChooseImage(YCOMPtr<IFileChooserDialog>& chooser, TXString& fileName) {
  // The extension lists of the formats are joined by semicolons: "png" and "jpg;jpeg" become
  // "png;jpg;jpeg". A format that cannot be queried is skipped, and without the service the filter
  // stays empty.
  TXString extensions;
  if (YCOMPtr<IImageFileFormats> formats = QueryHostInterface<IImageFileFormats>(IID_IHostImage)) {
    int32_t count = 0;
    if (formats->GetFormatCount(true, count) == 0)
      for (int32_t i = 0; i < count; ++i) {
        int32_t format = 0;
        TXString list;
        if (formats->GetFormat(true, i, format) != 0 || formats->GetFormatExtensions(format, list) != 0) continue;
        if (!extensions.IsEmpty()) extensions += TXString(";");
        extensions += list;
      }
  }
  // A chooser used for the file before drops that file's filter first.
  if (chooser)
    chooser->ClearFilters();
  else
    chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return nullptr;
  chooser->SetTitle(ChooserText("importChooseTextureDialog_title"));
  chooser->AddFilter(extensions, ChooserText("importChooseTextureDialog_filterDescription"));
  chooser->EndFilters();
  if (chooser->RunOpenDialog() != 0) return nullptr;
  // The chooser hands over a reference that is released here once the image and the name are read.
  // The name may be filled while the image is null, so callers must test the image.
  IFileIdentifier* file = nullptr;
  KDObjectHandle image = nullptr;
  if (chooser->GetSelectedFileName(0, &file) == 0 && file) {
    image = gSDK ? gSDK->ImportImageFile(file) : nullptr;
    file->GetFileName(fileName);
  }
  if (file) file->Release();
  return image;
}

}  // namespace

// Imports without the options dialog, on the caller's flags alone. Returns 0 once meshes were
// created, and 1 when the file is missing or the read result is not one of those handled.
int32_t CObjImportImpl::Import(IFileIdentifier* file, const SImportOBJFlags& flags) {
  TXString path;
  if (!ExistsOnDisk(file) || file->GetFileFullPath(path) != 0) return 1;
  Data::COptions options;
  options.SetImportMaterials(flags.importMaterials != 0);
  options.SetTextures(flags.textures != 0);
  options.SetColorTextures(flags.colorTextures != 0);
  CImporter importer(options);
  switch (importer.ReadObjFile(path)) {
    case ImportProcess::kObjRead:
    // A missing texture does not stop the import; it takes the same path as a complete read.
    case ImportProcess::kObjTextureMissing:
      importer.CreateMaterials();
      importer.CreateMeshes();
      return 0;
    case ImportProcess::kObjLibraryMissing:
      Alert("importOBJ_AlertTexture_not_found", "importOBJ_AlertTexture_not_found_message");
      [[fallthrough]];
    case ImportProcess::kObjNoMaterials: {
      // The file is already read at this point, so new options are enough to build the meshes
      // without materials.
      Data::COptions plain;
      plain.SetImportMaterials(false);
      plain.SetTextures(false);
      importer.SetOptions(plain);
      importer.CreateMeshes();
      return 0;
    }
    default:  // nothing to import, or materials to ask for
      return 1;
  }
}

// Reads the file first, because its content decides which options are offered. The attended flag
// changes only the result for an import that did not happen: 1 when attended, 0 otherwise. A
// chooser passed as reuse serves again for picking an image.
int32_t CObjImportImpl::ImportPath(const TXString& path, IFileChooserDialog* reuse, bool attended) {
  CImporter importer(fOptions);
  ImportProcess::EObjReadResult result = importer.ReadObjFile(path);
  const int32_t failed = attended ? 1 : 0;
  switch (result) {
    case ImportProcess::kObjNothingToImport:
      AlertNothingToImport();
      return failed;
    case ImportProcess::kObjRead:
    case ImportProcess::kObjTextureMissing: {
      // The smoothing mode is set anew for each file: 3 makes the dialog offer the file's normals,
      // 2 starts it at custom smoothing.
      fOptions.SetSmoothingMode(importer.HasUsableNormals() ? 3 : 2);
      UI::CDlgOBJImportOptions dialog(TXString(), fOptions);
      if (dialog.RunDialogLayout(TXString("DlgOBJImportOptions")) != 1) return failed;
      // Kept in the member, so the next import with materials starts from these choices.
      // Cancelling returns before this point.
      dialog.ApplyTo(fOptions);
      // The importer was built with the earlier options and needs the accepted ones before it
      // creates anything.
      importer.SetOptions(fOptions);
      if (fOptions.GetImportMaterials()) importer.CreateMaterials();
      importer.CreateMeshes();
      return 0;
    }
    case ImportProcess::kObjNoMaterials:
    case ImportProcess::kObjLibraryMissing:
    case ImportProcess::kObjAskForTexture: {
      // A separate set of options, so that the switched-off materials of this file do not carry
      // over into fOptions and later imports.
      Data::COptions local;
      local.SetImportMaterials(false);
      local.SetTextures(false);
      local.SetNoMaterials(true);
      local.SetSmoothingMode(importer.HasUsableNormals() ? 3 : 2);
      if (result == ImportProcess::kObjLibraryMissing)
        Alert("importOBJ_AlertTexture_not_found", "importOBJ_AlertTexture_not_found_message");
      if (result == ImportProcess::kObjAskForTexture) {
        const int16_t answer =
            gSDK ? gSDK->ShowAlertQuestion(Text("importOBJ_AlertQuestionNoMaterial"),
                                           Text("importOBJ_AlertQuestionNoMaterial_advice"), 0,
                                           Text("importChooseTextureDialog_Yes"), Text("importChooseTextureDialog_No"),
                                           TXString(), TXString(), TXString(), TXString(), TXString())
                 : 0;
        // Only 1 counts as yes; without the host the answer is 0 and the import goes on without an
        // image.
        if (answer == 1) {
          YCOMPtr<IFileChooserDialog> chooser(reuse);  // the same chooser again, when there is one
          TXString name;
          if (KDObjectHandle image = ChooseImage(chooser, name)) {
            importer.ApplyImageToAllFaces(name, image);
            local.SetImportMaterials(true);
            local.SetTextures(true);
            // Has to be cleared along with the two settings above, as the dialog would otherwise
            // disable the material choices and ApplyTo would turn them off again.
            local.SetNoMaterials(false);
          }
        }
      }
      UI::CDlgOBJImportOptions dialog(TXString(), local);
      if (dialog.RunDialogLayout(TXString("DlgOBJImportOptions")) == 1) {
        dialog.ApplyTo(local);
        importer.SetOptions(local);
        importer.CreateMeshes();
      }
      return 0;
    }
    default:
      return failed;
  }
}

int32_t CObjImportImpl::ImportWithDialog(IFileIdentifier* file) {
  if (!PermissionGiven()) return 1;
  TXString path;
  // The path is read only from a file that exists; a null file is caught by the same test.
  if (!ExistsOnDisk(file) || file->GetFileFullPath(path) != 0) return 1;
  return ImportPath(path, nullptr, true);
}

// Returns 1 only when permission is refused. Cancelling the chooser, or a file that gives nothing
// to import, still returns 0.
int32_t CObjImportImpl::ChooseAndImport() {
  if (!PermissionGiven()) return 1;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return 0;
  chooser->SetTitle(ChooserText("importChooseFileDialog_title"));
  chooser->AddFilter(TXString("obj"), ChooserText("importChooseFileDialog_obj_filterDescription"));
  chooser->EndFilters();
  if (chooser->RunOpenDialog() != 0) return 0;
  IFileIdentifier* file = nullptr;
  if (chooser->GetSelectedFileName(0, &file) != 0 || !file) return 0;
  TXString path;
  // The path is copied out before the file reference is released, since the import needs nothing
  // else from it.
  bool havePath = file->GetFileFullPath(path) == 0;
  file->Release();
  // The chooser is lent for the length of the call, so that an image can be picked with the same
  // one. With attended false the result would be 0 in every case, so it is not read.
  if (havePath) ImportPath(path, chooser.Get(), false);
  return 0;
}

// ---- the menu command ----

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kMenu{
    1, 0, "CObjImport", "menu_title", "CObjImport", "menu_category", "CObjImport", "menu_helptext", 21, 0, 0, nullptr};
}

CExtMenuObjImport::CExtMenuObjImport(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

const TXString& CExtMenuObjImport::GetUniversalName() {
  // Stored in a member because the method returns a reference; a local string would be gone by the
  // time the caller reads it.
  fUniversalName = TXString("OBJ2YD");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuObjImport::CreateMenuEventSink(IYDUnknown* owner) {
  // With nothrow, running out of memory gives a null pointer instead of an exception.
  return new (std::nothrow) CExtMenuObjImport_EventSink(owner);
}

void CExtMenuObjImport_EventSink::OnExecute() {
  YCOMPtr<IImportExportOBJ> service = QueryHostInterface<IImportExportOBJ>(IID_IImportExportOBJ);
  if (!service || !gSDK) return;
  // The begin and end calls must stay paired, so the checks that can return come first and the
  // import's result is ignored. Whatever the import creates falls into one named undo step.
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(TXModuleStringResource("COBJImport", "importOBJ_UndoName", 0));
  service->ChooseAndImport();
  gSDK->EndUndoEvent();
  gSDK->NotifyAfterUndoEvent(true);
}

}  // namespace ObjImport
