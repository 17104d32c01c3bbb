#include "console/StackingOrder.h"

#include "common/Systems.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

namespace Quorv {

namespace {

// One stacking order number: its instances in the order they were met, the
// instances stacked above that overlap any of them, and its level.
struct OverlapEntry {
    std::vector<std::pair<GraphicObject*, InstanceMetaData*>> instances;
    std::set<InstanceMetaData*> overlaps;
    uint32_t level = 0;
};

uint32_t StackingNumber(const InstanceMetaData& instance)
{
    return static_cast<uint32_t>(instance.fDrawOrder);
}

template <typename Phase>
void Timed(std::vector<std::pair<std::string, uint64_t>>& timings, const char* label, Phase&& phase)
{
    const auto start = std::chrono::steady_clock::now();
    phase();
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    timings.emplace_back(label, static_cast<uint64_t>(elapsed.count()) / 1000000u);
}

}  // namespace

void StackingOrderJob::Run()
{
    fTimings.clear();
    GraphicsEngine* engine = fSystems != nullptr ? fSystems->GetGraphicsEngine() : nullptr;
    // The instances scene by scene, each scene's in object and instance order.
    std::map<uint64_t, std::vector<std::pair<GraphicObject*, InstanceMetaData*>>> scenes;
    if (engine != nullptr)
        for (auto& [id, object] : engine->fObjects) {
            (void)id;
            for (auto& [key, instance] : object.fInstances) {
                (void)key;
                scenes[instance.fSceneKey].emplace_back(&object, &instance);
            }
        }

    std::map<uint32_t, OverlapEntry> table;
    Timed(fTimings, "Overlap (ms)", [&] {
        for (auto& [sceneKey, instances] : scenes) {
            (void)sceneKey;
            for (auto& [object, instance] : instances) {
                const uint32_t number = StackingNumber(*instance);
                OverlapEntry& entry = table[number];
                entry.instances.emplace_back(object, instance);
                // Only what is stacked above: overlapping is mutual, and a
                // chain that could come back down would never end.
                ForEachPlanOverlap(
                    fSystems, *object, *instance,
                    [number](const InstanceMetaData& other) { return StackingNumber(other) > number; },
                    [&entry](Mesh&, InstanceMetaData& other) { entry.overlaps.insert(&other); });
            }
        }
    });

    Timed(fTimings, "Calculate Stacking Orders (ms)", [&] {
        // Every overlap leads to a higher number, so the table's order is an
        // order in which each entry is final before those above it are
        // reached: the longest chain ending at an entry is one more than the
        // longest ending at any entry below that overlaps it.
        for (auto& [number, entry] : table) {
            (void)number;
            entry.level = std::max<uint32_t>(entry.level, 1);
            for (InstanceMetaData* other : entry.overlaps) {
                auto found = table.find(StackingNumber(*other));
                if (found != table.end())
                    found->second.level = std::max(found->second.level, entry.level + 1);
            }
        }
    });

    Timed(fTimings, "Invalidate modified instances (ms)", [&] {
        if (!fChanged)
            return;
        // Every instance of a number takes the entry's level: one left at
        // its old level would be drawn out of place among its equals.
        for (auto& [number, entry] : table) {
            (void)number;
            for (auto& [object, instance] : entry.instances)
                if (static_cast<uint32_t>(instance->fStackingOrder) != entry.level)
                    fChanged(*object, *instance, entry.level);
        }
    });
}

}  // namespace Quorv
