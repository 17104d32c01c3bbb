#pragma once
// The sync engine's event journal: every scene event delivered to one named
// listener written as readable text ("sketajLog.txt") with side files for
// tessellations (OBJ), material images (PNG), IES data and proxy parameters,
// and the replay that reads such a journal back and delivers its events in
// order. The stream and the side-file counters are module-wide: one engine
// journals at a time.

#include "syncengine/SceneEvents.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Quorv {

// What a replay takes from a journal and its side files at most: elements of
// one list, bytes of one raw side file, pixels per side and bytes of one
// decoded image. Anything larger is not read.
inline constexpr size_t kMaxReplayCount = size_t(1) << 24;
inline constexpr uint64_t kMaxReplayFileBytes = uint64_t(64) << 20;
inline constexpr int kMaxReplayImageSide = 16384;
inline constexpr uint64_t kMaxReplayImageBytes = uint64_t(256) << 20;

// Writes one delivered event; a set-up opens the journal in `folder` (empty:
// the current directory), a set-down closes it.
void JournalEvent(const SceneEvent& event, const std::string& folder);

// Reads "sketajLog.txt" of `folder` and delivers every event it holds, each
// first through the journal step; false when the journal cannot be read.
// Side files are taken only by plain name from the same folder.
bool ReplayJournal(const std::string& folder, const std::function<void(const SceneEvent&)>& deliver);

}  // namespace Quorv
