#pragma once
// The frame-rate manager's first streaming step: the pairs queued in each
// octnode's high-priority list are placed into the render engine's batches,
// largest meshes first, within the time budget and until asked to stop.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace Quorv {

class BatchBacking;
class IRenderEngine;
class OctNode;

struct StreamStatus {
    bool fChanged = false;  // something was placed
    bool fReport = false;   // progress messages are wanted
};

// `start`: steady nanoseconds the pass began; `backings` receives the
// backings of the pairs placed.
void HighPriorityStream(const std::vector<OctNode*>& nodes, IRenderEngine* engine, StreamStatus& status, int64_t start,
                        const std::function<void(const StreamStatus&)>& progress, std::mutex& streamLock,
                        const std::atomic<uint8_t>& stop, std::set<BatchBacking*>& backings);

}  // namespace Quorv
