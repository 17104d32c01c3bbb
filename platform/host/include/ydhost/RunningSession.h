// The session whose line is running (null between lines): the scripted
// user's "do" step inside a dialog runs a session command through it.
#pragma once

#include "ydhost/Host.h"

namespace ydhost {
class Session;
YDHOST_API Session* RunningSession();
}  // namespace ydhost
