#pragma once
// Section caps: whether caps are drawn, and the closed batches of the frame,
// opaque ones in one list and transparent ones in the list on top of a stack
// that follows the transparent queue levels.

#include <deque>
#include <vector>

namespace Quorv {

class Batch;
class Systems;

class SectionCapMgr {
public:
    explicit SectionCapMgr(Systems* systems) : fSystems(systems) {}

    bool fEnabled = false;
    std::vector<Batch*> fOpaqueBatchesClosed;
    std::deque<std::vector<Batch*>> fTransparentBatchesClosed = std::deque<std::vector<Batch*>>(1);
    Systems* fSystems;
};

}  // namespace Quorv
