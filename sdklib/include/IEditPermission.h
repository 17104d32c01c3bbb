// Whether the user may change a part of the document: asked before an
// attended import changes the active layer. The host may tell the user why
// not. The same service is known as IHostOperationPermission and
// IHostImportScope.
#pragma once

#include "HostServices.h"
#include "IYDUnknown.h"
#include "YDMacros.h"
#include "YDTypes.h"

class YD_EXPORT_TYPE IEditPermission : public IYDUnknown {
 public:
  virtual bool CanModifyLayer(KDObjectHandle layer, bool tellUser, bool includeContents) = 0;
};
using IHostOperationPermission = IEditPermission;
using IHostImportScope = IEditPermission;
