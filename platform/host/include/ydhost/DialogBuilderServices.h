// What the stand-in keeps of the services the Dialog Builder's script
// functions call: the workspace editor's calls, the debug menu switch and the
// menu refreshes (request 6006).
#pragma once

#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

// The workspace editor's calls in order, e.g. "name Dialog Builder",
// "menu DBMenu", "tool DBTestRun 1", "finish 1".
YDHOST_API const std::vector<std::string>& WorkspaceEdits(Host& host);
// Every value the debug menu switch was given, in order.
YDHOST_API const std::vector<int>& DebugMenuSwitches(Host& host);
// Whether the debug menu shows (on until switched off).
YDHOST_API bool DebugMenuShown(Host& host);
// How often the menus were redrawn on request 6006.
YDHOST_API int MenuRefreshes(Host& host);
// Without the workspace editor (modules that must do without it).
YDHOST_API void SetWorkspaceEditorOffered(Host& host, bool offered);

}  // namespace ydhost
