// Shared declarations of the workspace interfaces: the result type and the
// forward declarations every interface header needs.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace Yardlow::Workspaces {

// 0 success, 4 the object holds no reference, 1 or another code on failure.
using WSResult = uint32_t;

class IWorkspaceFile;
class IWorkspaceMenuBar;
class IWorkspaceMenu;
class IWorkspaceMenuChunk;
class IWorkspaceMenuItem;
class IWorkspaceTool;
class IWorkspaceToolSet;
class IWorkspacePalette;
class IWorkspaceSizeablePalette;
class IWorkspaceAttributesPalette;
class IWorkspaceObjectInfoPalette;
class IWorkspaceNavigationPalette;
class IWorkspaceVisualizationPalette;
class IWorkspaceResourceManagerPalette;
class IWorkspaceToolPalette;

using Yardlow::Filing::IXMLFileNode;

}  // namespace Yardlow::Workspaces
