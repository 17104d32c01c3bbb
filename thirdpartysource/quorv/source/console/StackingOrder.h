#pragma once
// The optimised stacking order of planar geometry: every instance gets, as
// its level, the length of the longest chain of overlapping instances, each
// stacked above the one before, that ends at it. Instances that share a
// stacking order number share one level.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quorv {

class GraphicObject;
class InstanceMetaData;
class Systems;

class StackingOrderJob {
public:
    // Called for an instance whose level differs from its optimised stacking
    // order number.
    using Changed = std::function<void(GraphicObject& object, InstanceMetaData& instance, uint32_t level)>;

    StackingOrderJob(Systems* systems, Changed changed) : fSystems(systems), fChanged(std::move(changed)) {}

    // Runs the three phases over every instance of the graphics engine's
    // scenes, timing each.
    void Run();
    // Label and whole milliseconds of each phase, in the order they ran.
    const std::vector<std::pair<std::string, uint64_t>>& Timings() const { return fTimings; }

private:
    Systems* fSystems;
    Changed fChanged;
    std::vector<std::pair<std::string, uint64_t>> fTimings;
};

}  // namespace Quorv
