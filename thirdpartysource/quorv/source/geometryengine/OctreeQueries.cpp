// Queries over a scene's octrees: the objects stacked above an instance
// whose plan rectangles overlap it (the stacking order of planar and screen
// geometry is decided from them).

#include "common/Systems.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"

#include <functional>
#include <vector>

namespace Quorv {

namespace {

// x and y of `center` through the transform (identity when null).
void PlanCenter(const double* t, const double center[3], double out[2])
{
    // Same column layout as in the culling code: elements 12 and 13 hold the x and y translation.
    // The z of the centre still counts, as a tilted transform can move it into the plan.
    for (int a = 0; a < 2; ++a)
        out[a] = t ? t[a] * center[0] + t[4 + a] * center[1] + t[8 + a] * center[2] + t[12 + a] : center[a];
}

}  // namespace

// Builds the object's plan rectangle and walks each octree of the instance's scene, skipping nodes
// whose bounds miss it. The instance itself isn't left out here; wanted has to refuse it if the
// caller doesn't want it visited.
void ForEachPlanOverlap(Systems* systems, GraphicObject& object, InstanceMetaData& instance,
                        const std::function<bool(const InstanceMetaData&)>& wanted,
                        const std::function<void(Mesh&, InstanceMetaData&)>& visit)
{
    GeometryEngine* geometry = systems != nullptr ? systems->GeometryEngineIfAny() : nullptr;
    if (geometry == nullptr)
        return;
    double c[2];
    PlanCenter(instance.Transform(), object.fCenter, c);
    const double lo[2] = {c[0] - object.fHalfSize[0], c[1] - object.fHalfSize[1]};
    const double hi[2] = {c[0] + object.fHalfSize[0], c[1] + object.fHalfSize[1]};
    auto overlapsNode = [&](const OctNode* node) {
        // Strict comparisons: a shared edge is no overlap. A rectangle from 0 to 10 misses one
        // from 10 to 20, and the object test below treats edges alike.
        return lo[0] < node->fMax[0] && node->fMin[0] < hi[0] && lo[1] < node->fMax[1] && node->fMin[1] < hi[1];
    };
    auto query = [&](OctNode* root) {
        if (!overlapsNode(root))
            return;
        std::vector<OctNode*> stack{root};
        while (!stack.empty()) {
            OctNode* node = stack.back();
            stack.pop_back();
            for (const auto* list : {&node->fObjects, &node->fBigObjects})
                for (const auto& [mesh, other] : *list) {
                    // Asked before the rectangles are compared, which spares that work for refused
                    // objects.
                    if (!wanted(*other))
                        continue;
                    double m[2];
                    PlanCenter(other->Transform(), mesh->fCenter, m);
                    if (hi[0] <= m[0] - mesh->fHalfSize[0] || lo[0] >= m[0] + mesh->fHalfSize[0] ||
                        hi[1] <= m[1] - mesh->fHalfSize[1] || lo[1] >= m[1] + mesh->fHalfSize[1])
                        continue;
                    visit(*mesh, *other);
                }
            for (OctNode* child : node->fChildren)
                if (child != nullptr && overlapsNode(child))
                    stack.push_back(child);
        }
    };
    geometry->ForEachOctree(instance.fSceneKey, [&](Octree* octree) {
        for (Octree::RootEntry& entry : octree->fRoots)
            query(entry.root);
    });
}

void CollectOverlappingObjects(Systems* systems, GraphicObject& object, InstanceMetaData& instance, int32_t threshold,
                               std::set<StackingOverlap>& out)
{
    ForEachPlanOverlap(
        systems, object, instance,
        [&](const InstanceMetaData& other) {
            // Orders must lie above the threshold: with 5, order 5 is refused and 6 accepted.
            // Since visit inserts between calls, each candidate is checked against the set as it
            // has grown so far.
            return other.fStackingOrder > threshold && out.count(StackingOverlap{other.fStackingOrder}) == 0;
        },
        [&](Mesh& mesh, InstanceMetaData& other) {
            out.insert(StackingOverlap{other.fStackingOrder, mesh.fGraphicObject, &other});
        });
}

}  // namespace Quorv
