// Change sets: what synchronisation marked on objects and instances is
// brought into the scenes' octrees. Deletions go first (with the background
// work that could read them stopped once per call), then placements by the
// instances' change flags; the pairs that moved are handed to the frame-rate
// manager in one job so their render data is rebuilt over the next frames.

#include "common/EngineExceptions.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/TessellationMgr.h"

#include <algorithm>
#include <new>

namespace Quorv {

namespace {

// The one class state in which meshes are inserted, moved or refreshed here; a class in any other
// state is passed over. Removal does not look at it.
constexpr int32_t kReady = 8;
constexpr const char* kProcess = "Quorv::GeometryEngine::ProcessChangeSet";

// The front solid decides for the whole object, and an object without solids counts as filled.
bool FirstSolidIsUnfilled(GraphicObject& object)
{
    return !object.fSolid.empty() && object.fSolid.front().fKind == 2;
}

// Stops, once per call, what reads the octrees and the objects in the
// background: the frame-rate jobs and the object's pending tessellation.
struct StopRecord {
    bool stopped = false;
    GeometryEngine* geometry = nullptr;
    bool alreadySynchronised = false;

    void Stop(GraphicObject* object)
    {
        if (stopped)
            return;
        // Set before the work, so every later call returns at the first test, whichever pass or
        // object it comes from.
        stopped = true;
        geometry->fFramerateMgr->CancelAllAndWait(true);
        // A caller that has already synchronised still has its frame-rate jobs cancelled; only the
        // tessellation part is left out.
        if (alreadySynchronised || geometry->fTessellationMgr == nullptr)
            return;
        TessellationMgr& tessellation = *geometry->fTessellationMgr;
        std::lock_guard<std::mutex> lock(tessellation.fLock);
        if (object != nullptr)
            tessellation.CancelObjectJobs(*object, true, true);
    }
};

// A grouped instance leaves its transform group: its first occurrence takes
// the group's last member, so the group's order changes.
void LeaveTransformGroup(GraphicObject& object, InstanceMetaData& instance)
{
    // The group holds raw pointers to instances, so this must run before the instance is erased
    // from fInstances. With members A, B, C, D, taking out B leaves A, D, C. A missing group is
    // created empty by the lookup and ends at the not-found test; a group that loses its last
    // member stays as an empty entry.
    if (!instance.fGrouped)
        return;
    std::vector<InstanceMetaData*>& group = object.fInstanceGroups[instance.fGroupKey];
    const auto found = std::find(group.begin(), group.end(), &instance);
    if (found == group.end())
        return;
    *found = group.back();
    group.pop_back();
}

// The octrees an instance of the object goes into, in insertion order: an
// occluder's in the large twins, an unfilled solid's in the unfilled octree,
// a screen instance's in the screen octree, points first when it has any.
std::vector<Octree*> PlacementOctrees(Scene& scene, GraphicObject& object, const InstanceMetaData& instance)
{
    const bool screen = instance.fOctreeSelector != 0;
    // An occluder gets exactly three octrees and no point octree, even when it has points.
    if (object.fIsOccluder)
        return {FirstSolidIsUnfilled(object) ? scene.fLargeUnfilledSolidOctree.get() : scene.fLargeSolidOctree.get(),
                scene.fLargeWireFrameOctree.get(),
                screen ? scene.fLargeScreenOctree.get() : scene.fLargePlanarOctree.get()};
    // For example, a screen instance whose object has points and a first solid of kind 2 gets the
    // point, unfilled solid, wire-frame and screen octrees, in that order.
    std::vector<Octree*> octrees;
    if (!object.fPoint.empty())
        octrees.push_back(scene.fPointOctree.get());
    octrees.push_back(FirstSolidIsUnfilled(object) ? scene.fUnfilledSolidOctree.get() : scene.fSolidOctree.get());
    octrees.push_back(scene.fWireFrameOctree.get());
    octrees.push_back(screen ? scene.fScreenOctree.get() : scene.fPlanarOctree.get());
    return octrees;
}

}  // namespace

Scene& GeometryEngine::SceneFor(uint64_t key)
{
    // The lookup adds a null entry for an unknown key and the scene fills it. If making the scene
    // throws, the null entry remains, which is why lookups elsewhere in this file test the pointer
    // as well as the iterator.
    std::shared_ptr<Scene>& scene = fScenes[key];
    if (!scene)
        scene = std::make_shared<Scene>(fSystems, fMainCullingID, fScreenCullingID, key);
    return *scene;
}

void GeometryEngine::RemoveInstanceFromOctrees(GraphicObject& object, InstanceMetaData& instance)
{
    // Uses find and not SceneFor, so that a removal never creates a scene.
    auto found = fScenes.find(instance.fSceneKey);
    if (found == fScenes.end() || !found->second)
        return;
    Scene& scene = *found->second;
    // Takes every octree of the object's size group instead of asking PlacementOctrees: the
    // selector or the first solid's kind may no longer be what it was when the instance went in,
    // and a choice by today's values would then miss the old place.
    const std::vector<Octree*> octrees =
        object.fIsOccluder ? std::vector<Octree*>{scene.fLargeSolidOctree.get(), scene.fLargeUnfilledSolidOctree.get(),
                                                  scene.fLargeWireFrameOctree.get(), scene.fLargeScreenOctree.get(),
                                                  scene.fLargePlanarOctree.get()}
                           : std::vector<Octree*>{scene.fSolidOctree.get(),   scene.fUnfilledSolidOctree.get(),
                                                  scene.fWireFrameOctree.get(), scene.fScreenOctree.get(),
                                                  scene.fPlanarOctree.get(),  scene.fPointOctree.get()};
    for (Octree* octree : octrees)
        if (octree != nullptr)
            RemoveInstanceFromOctree(*octree, object, instance);
}

bool GeometryEngine::InsertInstanceIntoOctree(Octree& octree, GraphicObject& object, InstanceMetaData& instance)
{
    // Marked before the tests below, so the octree is updated even when it refuses the instance.
    octree.fNeedsUpdate = 1;
    // The class is checked against kNoClass first because ClassState is asked only about a real
    // mesh class.
    const uint32_t meshClass = DisplayModeToMeshClass(octree.fDisplayMode);
    if (meshClass >= kNoClass || object.ClassState(meshClass) != kReady)
        return false;
    if (octree.fSelector != instance.fOctreeSelector || object.MeshesOfClass(meshClass).empty())
        return false;
    octree.InsertObject(object, instance);
    // One accepting octree is enough to clear both placement marks. An instance that still carries
    // 0x80 after InsertInstanceIntoOctrees was therefore refused by all of its octrees.
    object.fChangeFlags &= ~0x100u;
    instance.fFlags &= ~0x80;
    return true;
}

void GeometryEngine::InsertInstanceIntoOctrees(GraphicObject& object, InstanceMetaData& instance)
{
    // May create the scene. A refusal by one octree does not keep the instance out of the others.
    const std::vector<Octree*> octrees = PlacementOctrees(SceneFor(instance.fSceneKey), object, instance);
    for (Octree* octree : octrees)
        InsertInstanceIntoOctree(*octree, object, instance);
}

void GeometryEngine::UpdateInstanceInOctrees(GraphicObject& object, InstanceMetaData& instance)
{
    // Works from where the instance belongs now and compares that with the node each mesh actually
    // sits in.
    const std::vector<Octree*> octrees = PlacementOctrees(SceneFor(instance.fSceneKey), object, instance);
    for (Octree* octree : octrees) {
        const uint32_t meshClass = DisplayModeToMeshClass(octree->fDisplayMode);
        if (meshClass >= kNoClass || object.ClassState(meshClass) != kReady) {
            octree->fNeedsUpdate = 1;
            continue;
        }
        for (Mesh& mesh : object.MeshesOfClass(meshClass)) {
            // A mesh without render data or without a node has not been placed, so there is
            // nothing to update or move.
            if (!instance.HasRenderData(mesh))
                continue;
            auto* node = static_cast<OctNode*>(instance.RenderData(mesh)->fOctNode);
            if (node == nullptr)
                continue;
            // Already in the right octree, so only its visibility changes. In another octree with
            // the same selector, say the solid one after the first solid became unfilled, the mesh
            // is moved. With a different selector it stays where it is.
            if (node->fOctree == octree) {
                node->UpdateVisibility(mesh, instance);
            } else if (node->fOctree != nullptr && node->fOctree->fSelector == octree->fSelector) {
                node->RemoveMesh(mesh, instance);
                octree->InsertMesh(mesh, instance);
            }
        }
        octree->fNeedsUpdate = 1;
    }
}

void GeometryEngine::RefreshMeshBatches(Mesh& mesh, InstanceMetaData& instance)
{
    // The pair's blocks go with it: their contents carry the old
    // appearance, and the queued job loads the levels afresh.
    if (IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr)
        engine->RemoveMeshFromAllBatches(mesh, instance, true);
}

void GeometryEngine::RefreshInstanceBatches(GraphicObject& object, InstanceMetaData& instance)
{
    auto found = fScenes.find(instance.fSceneKey);
    if (found == fScenes.end() || !found->second || fSystems == nullptr || fSystems->RenderEngineIfAny() == nullptr)
        return;
    Scene& scene = *found->second;
    const bool screen = instance.fOctreeSelector != 0;
    // The octrees serve only to name the mesh classes to refresh. Solid and point meshes are not
    // among them.
    const std::vector<Octree*> octrees =
        object.fIsOccluder
            ? std::vector<Octree*>{scene.fLargeWireFrameOctree.get(),
                                   screen ? scene.fLargeScreenOctree.get() : scene.fLargePlanarOctree.get()}
            : std::vector<Octree*>{scene.fWireFrameOctree.get(),
                                   screen ? scene.fScreenOctree.get() : scene.fPlanarOctree.get()};
    for (Octree* octree : octrees) {
        const uint32_t meshClass = DisplayModeToMeshClass(octree->fDisplayMode);
        if (meshClass >= kNoClass || object.ClassState(meshClass) != kReady)
            continue;
        for (Mesh& mesh : object.MeshesOfClass(meshClass))
            if (instance.HasRenderData(mesh) && instance.RenderData(mesh)->fOctNode != nullptr)
                RefreshMeshBatches(mesh, instance);
    }
}

void GeometryEngine::ProcessChangeSet(const ObjectChangeSet& changes, bool alreadySynchronised)
{
    // Nothing is rolled back when memory runs out: the deletions and placements made up to then
    // stay.
    try {
        ApplyChangeSet(changes, alreadySynchronised);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, kGeometryEngineSource);
    }
}

void GeometryEngine::ApplyChangeSet(const ObjectChangeSet& changes, bool alreadySynchronised)
{
    if (changes.empty())
        return;
    // Shared by both passes, so the background work is stopped at most once for the whole change
    // set.
    StopRecord stop{false, this, alreadySynchronised};

    // Deletions.
    for (GraphicObject* object : changes) {
        if (!VERIFYMSG(kProcess, __LINE__, object != nullptr, "NULL object found in change list, skipping."))
            continue;
        // 0x40 deletes all of the object's instances. The order matters: the octrees let go first,
        // then the transforms, then the groups with their raw pointers, and only then is the map
        // that owns the instances cleared.
        if (object->fChangeFlags & 0x40) {
            for (auto& [key, instance] : object->fInstances) {
                instance.fFlags |= 0x20;
                stop.Stop(object);
                RemoveInstanceFromOctrees(*object, instance);
                // The interned transform goes with the instance.
                if (fReleaseTransform)
                    fReleaseTransform(instance.fTransformPtr);
                instance.fTransformPtr = nullptr;
            }
            object->fInstanceGroups.clear();
            for (auto& [key, instance] : object->fInstances)
                instance.VERIFYEmptyRenderData();
            object->fInstances.clear();
            continue;
        }
        // The iterators are collected first and erased afterwards. Erasing from a std::map
        // invalidates only the erased element's iterator, so the others in the list remain usable.
        std::vector<std::map<InstanceKey, InstanceMetaData>::iterator> deleted;
        for (auto it = object->fInstances.begin(); it != object->fInstances.end(); ++it)
            if (it->second.fFlags & 0x20) {
                stop.Stop(object);
                RemoveInstanceFromOctrees(*object, it->second);
                deleted.push_back(it);
            }
        for (auto it : deleted) {
            LeaveTransformGroup(*object, it->second);
            if (fReleaseTransform)
                fReleaseTransform(it->second.fTransformPtr);
            it->second.fTransformPtr = nullptr;
            object->fInstances.erase(it);
        }
    }

    // Placements.
    std::vector<std::pair<GraphicObject*, InstanceMetaData*>> queued;
    // A set, because several meshes may share a node and its bounds need computing only once.
    std::set<OctNode*> rebound;
    for (GraphicObject* object : changes) {
        if (!VERIFYMSG(kProcess, __LINE__, object != nullptr, "NULL object found in change list, skipping."))
            continue;
        const bool interactive = object->fInteractive != 0;
        // 0x10 places the whole object anew: all instances come out before the first goes back in.
        if (object->fChangeFlags & 0x10) {
            object->fChangeFlags |= 0x40;
            for (auto& [key, instance] : object->fInstances) {
                instance.fFlags |= 0x20;
                stop.Stop(object);
                RemoveInstanceFromOctrees(*object, instance);
            }
            // 0x40 is on only during the removals above. Left on, it would make the deletion pass
            // of a later call drop all of the object's instances.
            object->fChangeFlags = (object->fChangeFlags & ~0x40u) | 0x100u;
            for (auto& [key, instance] : object->fInstances) {
                if (instance.fPresence & 4)
                    continue;
                // The insertion clears this again if an octree accepts. If none does, the loop
                // further down sees 0x80 and tries once more.
                instance.fFlags |= 0x80;
                if (!interactive)
                    stop.Stop(object);
                queued.emplace_back(object, &instance);
                InsertInstanceIntoOctrees(*object, instance);
            }
            object->fChangeFlags &= ~0x110u;
        }
        bool refreshed = false;
        if (object->fRebuilt) {
            object->fRebuilt = 0;
            refreshed = true;
            if (!stop.stopped) {
                stop.stopped = true;
                fFramerateMgr->CancelAllAndWait(true);
                // The lock is taken and released at once, which waits for whoever holds it. Unlike
                // Stop, this cancels none of the object's jobs.
                if (!alreadySynchronised && fTessellationMgr != nullptr)
                    std::lock_guard<std::mutex> pass(fTessellationMgr->fLock);
            }
        }
        for (auto& [key, instance] : object->fInstances) {
            if (instance.fPresence & 4)
                continue;
            // A copy, because the insertion below clears 0x80 in the instance while the later
            // tests still need the flags as they came in.
            const int32_t f = instance.fFlags;
            bool insert = false, remove = false, queue = false, bound = false;
            // The first match wins: 0x80, then a rebuilt object, then 0x02, then 0x01. With 0x01
            // alone, an ordinary object's instance is removed, inserted and queued, while an
            // interactive one keeps its nodes and is queued with bound set. A rebuilt object's
            // instance with no flags is only inserted.
            if (f & 0x80) {
                insert = queue = true;
            } else if (refreshed) {
                insert = true;
                remove = queue = (f & 0x01) && !interactive;
            } else if (f & 0x02) {
                insert = remove = queue = true;
            } else if (!(f & 0x01)) {
            } else if (!interactive) {
                insert = remove = queue = true;
            } else {
                queue = bound = true;
            }
            // 0x04 and 0x08 queue the instance on their own: a value of 0x08 alone moves nothing
            // but still has its render data rebuilt.
            queue = queue || (f & 0x04) || (f & 0x08);
            if (queue) {
                if (!interactive)
                    stop.Stop(object);
                queued.emplace_back(object, &instance);
            }
            // Removal comes before insertion, since the other order would take the new placement
            // out again.
            if (remove)
                RemoveInstanceFromOctrees(*object, instance);
            if (insert)
                InsertInstanceIntoOctrees(*object, instance);
            // The scene is looked for after the insertion, which may have made it.
            if ((f & 0x04) && fScenes.count(instance.fSceneKey) != 0)
                UpdateInstanceInOctrees(*object, instance);
            if ((f & 0x08) && fScenes.count(instance.fSceneKey) != 0)
                RefreshInstanceBatches(*object, instance);
            if (bound && interactive) {
                bool any = false;
                // A structured binding cannot be captured by older compilers: name it.
                auto& bound_instance = instance;
                object->ForEachReadyMesh([&](Mesh* mesh) {
                    if (bound_instance.HasRenderData(*mesh))
                        if (auto* node = static_cast<OctNode*>(bound_instance.RenderData(*mesh)->fOctNode)) {
                            rebound.insert(node);
                            any = true;
                        }
                    return true;
                });
                // No mesh has a node yet, so there are no bounds to recompute and the instance is
                // placed the ordinary way.
                if (!any)
                    InsertInstanceIntoOctrees(*object, instance);
            }
            // This also drops the 0x20 that the 0x10 branch set for its removals; the deletion
            // pass of the next call would otherwise erase the instance.
            instance.fFlags = 0;
        }
    }
    // Runs after all instances are handled, so a node shared by several moved instances is
    // computed from their final state.
    for (OctNode* node : rebound)
        node->RecomputeBounds();

    if (alreadySynchronised || queued.empty())
        return;
    auto job = std::make_shared<FramerateJob>();
    job->fStaticFrame = fShadingOptions.staticFrame;
    job->fShadingValue = 1.0;
    job->fScene = kNullKey;  // no scene
    job->fFactor = 0.1;
    job->fSequence = ~uint64_t(0);
    for (const auto& [object, instance] : queued)
        object->ForEachReadyMesh([&, instance = instance](Mesh* mesh) {
            // Tested here and not when queueing, because an instance is queued before it is
            // inserted. Two queued instances with three ready, placed meshes each give six pairs;
            // meshes no octree took are left out.
            if (instance->HasRenderData(*mesh) && instance->RenderData(*mesh)->fOctNode != nullptr)
                job->fInstances.emplace_back(mesh, instance);
            return true;
        });
    // The job was given pointers into fInstances. They outlive this function because map elements
    // keep their address, and the deletion pass calls Stop before it erases any instance.
    fFramerateMgr->Submit(job);
}

}  // namespace Quorv
