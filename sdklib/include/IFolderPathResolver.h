// The host's folder-path resolver: a folder identifier set from a path the
// user typed (relative parts, links) is made the folder the host means.
#pragma once

#include "HostFiling.h"
#include "HostServices.h"
#include "IYDUnknown.h"
#include "YDMacros.h"

class YD_EXPORT_TYPE IFolderPathResolver : public IYDUnknown {
 public:
  virtual Yardlow::Filing::YDError ResolveFolder(Yardlow::Filing::IFolderIdentifier* folder) = 0;
};
