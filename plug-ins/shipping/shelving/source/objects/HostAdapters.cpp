/*
 * Wraps host calls for name lookup, temporary renaming and view changes. The renamer and the view
 * saver each remember the earlier state, and the caller has to call Restore to bring it back.
 */
#include "HostAdapters.h"

#include "HostFiling.h"
#include "HostRoutines.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "SymbolAccess.h"

namespace Shelving {

bool YDNameFinder::NameExists(const TXString& name) const { return gSDK && gSDK->GetNamedObject(name) != nullptr; }

TXString RJDocument::GetDocumentName() const {
  TXString name;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool untitled = false;
  if (file && gSDK && gSDK->GetActiveDocument(file.Get(), untitled)) file->GetFileName(name);
  // The name stays empty when the file interface, the SDK or the active document cannot be had.
  return name;
}

void TemporaryObjectRenamer::Rename(KDObjectHandle object, const TXString& name) {
  if (!object) return;
  fObject = object;
  // The name to restore is the caller's argument, not read from the object, so it must be the
  // object's current name.
  fPreviousName = name;
  fTemporaryName = TemporaryNameText();
  JD_SetObjectName(gHostCallBack, object, fTemporaryName);
}

void TemporaryObjectRenamer::RenameSymbolDefinition(const TXString& name) {
  if (!YDIsSymbolDefObj().IsSymbolDefinition(name)) return;
  Rename(gSDK->GetNamedObject(name), name);
}

void TemporaryObjectRenamer::RenameNamedObject(const TXString& name) {
  if (gSDK && !name.IsEmpty()) Rename(gSDK->GetNamedObject(name), name);
}

void TemporaryObjectRenamer::Restore() {
  if (!fObject) return;
  JD_SetObjectName(gHostCallBack, fObject, fPreviousName);
  fTemporaryName = TXString();
}

ViewMatrixSaver::ViewMatrixSaver() {
  if (!gSDK) return;
  // The container is kept with its matrix, so Restore addresses the same container even if another
  // has become current.
  fContainer = gSDK->GetCurrentContainer();
  gSDK->GetViewMatrix(fContainer, fMatrix);
}

void ViewMatrixSaver::Restore() const {
  if (gSDK) gSDK->SetViewMatrix(fContainer, fMatrix);
}

void SetIsometricView() {
  if (!gSDK) return;
  TransformMatrix m;
  const double rows[3][3] = {{0.7071067811865476, -0.4082482904638631, 0.5773502691896258},
                             {0.7071067811865476, 0.4082482904638631, -0.5773502691896258},
                             {0, 0.8164965809277261, 0.5773502691896258}};
  // The rows are perpendicular and of unit length (the first squares to 1/2 + 1/6 + 1/3), so the
  // view is rotated without scaling.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.mat[r][c] = rows[r][c];
  gSDK->SetViewMatrix(gSDK->GetCurrentContainer(), m);
}

}  // namespace Shelving
