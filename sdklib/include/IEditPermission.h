// Whether the user may change a part of the document: asked before an
// attended import changes the active layer. The host may tell the user why
// not. The same service is known as IHostOperationPermission,
// IHostImportScope, IDocumentEditRights and IEditPermissionService.
#pragma once

#include "HostServices.h"
#include "IYDUnknown.h"
#include "YDMacros.h"
#include "YDTypes.h"

class YD_EXPORT_TYPE IEditPermission : public IYDUnknown {
 public:
  virtual bool CanModifyLayer(KDObjectHandle layer, bool tellUser, bool includeContents) = 0;
  // Whether a numbered operation may run now (47: an import into a new
  // layer); the host may tell the user why not.
  virtual bool MayRunOperation(int32_t operation, bool tellUser) = 0;
  // Whether the document's settings (its georeferencing among them) may
  // change.
  virtual bool MayChangeDocumentSettings() = 0;
  // Whether the document is restricted as a whole (shared read-only, for
  // one): commands that would change it refuse to start.
  virtual bool IsRestricted() = 0;
  // The scope of an import command: whether an import of a kind (94: a
  // building model) may start now (the host may tell the user why not),
  // and its start and end around the import, so that the host takes the
  // import's changes as one.
  virtual bool MayStart(int32_t kind, bool tellUser) = 0;
  virtual void Begin() = 0;
  virtual void End() = 0;
  // Whether the object may be edited now (the visual-scripting nodes ask
  // before their Edit command); the host may tell the user why not.
  virtual bool MayEditObject(KDObjectHandle object, bool tellUser, bool includeContents) = 0;
};
using IHostOperationPermission = IEditPermission;
using IHostImportScope = IEditPermission;
using IDocumentEditRights = IEditPermission;
using IEditPermissionService = IEditPermission;
inline constexpr YDIID IID_IEditPermissionService = IID_IEditPermission;
inline constexpr YDIID IID_IHostOperationPermission = IID_IEditPermission;
