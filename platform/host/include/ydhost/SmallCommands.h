// What tests set and read of the host around the purge, layer-view, guides
// and update-check commands.
#pragma once

#include <string>

#include "ydhost/Host.h"

namespace ydhost {

YDHOST_API void SetPurgeAllowed(Host& host, bool allowed);
// A guarded record format and the number of documents that share it.
YDHOST_API void SetGuardedFormat(Host& host, const std::u16string& name, int32_t documents);
YDHOST_API void SetCurrentSketchStyle(Host& host, int32_t index);
YDHOST_API void SetActiveWallStyle(Host& host, int32_t index);
YDHOST_API int DisplayRefreshes(Host& host);
// How often a plug-in closed a series of class visibility changes.
YDHOST_API int ClassVisibilityRefreshes(Host& host);
// An object's boolean state (set unless a plug-in cleared it).
YDHOST_API bool ObjectFlag(Host& host, KDObjectHandle h);
YDHOST_API void SetUpdateCheckEnabled(Host& host, bool enabled);
YDHOST_API int UpdateChecksDone(Host& host);
YDHOST_API void SetDocumentRestricted(Host& host, bool restricted);

}  // namespace ydhost
