// The active document's file as the host names it, and the host's bulk-read
// switch (request 6036) that modules turn on around a walk over every object.
#pragma once

#include <filesystem>
#include <string>

#include "ydhost/Host.h"

namespace ydhost {

struct DocumentFileState {
  std::u16string path;  // empty: "Untitled" in the user's folder
  bool untitled = true;
  bool bulkRead = false;
  int bulkReadSwitches = 0;  // every change of the switch
};

YDHOST_API DocumentFileState& DocumentFile(Host& host);

}  // namespace ydhost
