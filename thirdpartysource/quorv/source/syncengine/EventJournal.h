#pragma once
// The sync engine's event journal: every scene event delivered to one named
// listener written as readable text ("sketajLog.txt") with side files for
// tessellations (OBJ), material images (PNG), IES data and proxy parameters,
// and the replay that reads such a journal back and delivers its events in
// order. The stream and the side-file counters are module-wide: one engine
// journals at a time.

#include "syncengine/SceneEvents.h"

#include <functional>
#include <string>

namespace Quorv {

// Writes one delivered event; a set-up opens the journal in `folder`, a
// set-down closes it.
void JournalEvent(const SceneEvent& event, const std::string& folder);

// Reads folder + "sketajLog.txt" and delivers every event it holds, each
// first through the journal step; false when the journal cannot be read.
bool ReplayJournal(const std::string& folder, const std::function<void(const SceneEvent&)>& deliver);

}  // namespace Quorv
