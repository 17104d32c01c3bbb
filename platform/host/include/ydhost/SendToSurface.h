// The send-to-surface command over a stand-in site surface: a height
// function that a session or a test sets (none at first, when every query
// fails).
#pragma once

#include <functional>
#include <string>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// z for (x, y); false where the surface is not.
using SiteSurface = std::function<bool(double x, double y, double& z)>;
YDHOST_API void SetSiteSurface(Host& host, SiteSurface surface);
// The object onto the surface, the target standing for the surface object
// (0 for none): 1 when the object's provider moved it, 0 when the host moved
// it (its insertion point to the surface height there), -1 when nothing
// moved (the error says why).
YDHOST_API int32_t SendToSurface(Host& host, ObjectId object, ObjectId target, std::string* error = nullptr);

}  // namespace ydhost
