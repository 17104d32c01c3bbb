// Restructuring of the octrees: a leaf that passes the octree's vertex
// threshold splits into loose children, and a subtree that falls below two
// thirds of it collapses back into its top node. Either way every pair keeps
// one place in one node, the positions stored in its render record match the
// lists, and the detail levels the cameras showed are restored in the batches
// of the node that now holds it.

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "gl/RenderingCapabilities.h"

namespace Quorv {

namespace {

IRenderEngine* EngineOf(Systems* systems)
{
    return systems != nullptr ? systems->RenderEngineIfAny() : nullptr;
}

// Null when systems, geometry engine or manager is missing; callers take that as no jobs to wait
// for or cancel.
FramerateMgr* FramerateOf(Systems* systems)
{
    GeometryEngine* geometry = systems != nullptr ? systems->GeometryEngineIfAny() : nullptr;
    return geometry != nullptr ? geometry->GetFramerateMgr() : nullptr;
}

// The frame-rate jobs read the object lists: nothing restructures them while
// one runs.
void CheckNoJobRunning(Systems* systems, const char* name, int line)
{
    FramerateMgr* manager = FramerateOf(systems);
    VERIFYMSG(name, line, manager == nullptr || !manager->IsBusy(), "fail");
}

// Takes the pair out of all batches. Split and MergeNodes do this while the old batches still
// exist and before the pair is inserted elsewhere.
void DropLevels(Systems* systems, const MeshInstancePair& pair)
{
    if (IRenderEngine* engine = EngineOf(systems))
        engine->RemoveMeshFromAllBatches(*pair.first, *pair.second, false);
}

}  // namespace

// Puts a moved pair's detail levels into the batches of holder and then has each camera show the
// level it showed before. The caller copies the camera data before dropping the levels and passes
// it as saved.
void OctNode::ReattachObject(const MeshInstancePair& pair, const CompactKeyTable<RenderData::CameraIndexedData>& saved,
                             OctNode* holder)
{
    RenderData& rd = *pair.second->RenderData(*pair.first);
    std::lock_guard<std::recursive_mutex> lock(rd.fLevelLock);
    IRenderEngine* engine = EngineOf(fSystems);
    const bool point = fOctree != nullptr && fOctree->fIsPointOctree != 0;
    // A node with children keeps its own pairs in the big batches, a leaf in the normal ones. The
    // caller must therefore have set fHasChildren to its new value already.
    std::list<Batch*>& batches = holder->fHasChildren ? holder->fBigBatches : holder->fBatches;
    for (auto it = rd.fLevels.begin(); it != rd.fLevels.end(); ++it)
        if (engine != nullptr)
            engine->AddMesh(*pair.first, *pair.second, it.Key(), point, batches);
    bool restored = false;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        LODIndexedData* level = LevelOf(rd, it.Key());
        if (level == nullptr || !level->Ready())
            continue;
        restored = true;
        if (rd.fBatch != nullptr) {
            // The low four bits hold the level, and 15 stands for none: 0x32 gives level 2, while
            // 0x1F is passed on as the null key.
            const uint64_t value = it->fDetailLevel & 0xF;
            rd.fBatch->SetDetailLevelForCamera(*pair.first, *pair.second, it.Key(), value == 15 ? kNullKey : value);
        }
    }
    // If no camera entry could be restored but some level is ready, level 0 is set under the null
    // key, so the pair doesn't stay without a shown level.
    if (!restored && rd.HighestReadyLevel() != -1 && rd.fBatch != nullptr)
        rd.fBatch->SetDetailLevelForCamera(*pair.first, *pair.second, kNullKey, 0);
}

// Turns a leaf into a parent by reinserting its pairs one by one into children. An unset fSplit in
// the result tells the caller that nothing changed. Otherwise fVertices is the difference the
// caller has to account for.
OctSplitResult OctNode::Split()
{
    static const char* const kName = "Quorv::OctNode::Split";
    CheckNoJobRunning(fSystems, kName, 735);
    OctSplitResult result;
    if (!DebugSettings::Get().octnodeSplitEnabled)
        return result;
    if (!VERIFYMSG(kName, 742, !fHasChildren, "Attempting to split node with no children"))
        return result;
    // Jobs still waiting are cancelled before the object lists they would read are taken apart.
    if (FramerateMgr* manager = FramerateOf(fSystems))
        manager->CancelAll(false);
    // Set before the pairs move: one that fits no child comes back to this node, and
    // ReattachObject must then choose fBigBatches, since fBatches is deleted below.
    fHasChildren = 1;
    result.fSplit = 1;
    const uint32_t before = fVerticesInserted;
    fVerticesInserted = 0;
    fChildVertices = 0;
    // The content box shrinks to a point at the node's centre, so no extent from the leaf state
    // remains.
    std::copy(fCenter, fCenter + 3, fContentCenter);
    std::fill(fContentHalfSize, fContentHalfSize + 3, 0.0);
    if (ShaderPathInUse()) {
        fHighPriorityStreamToVRAM.clear();
        // The list is rebuilt as pairs that fit no child come back here.
        const std::vector<MeshInstancePair> leaves = std::move(fObjects);
        fObjects.clear();
        fUnbatchableObjects.clear();
        fVisUnbatchableObjects.clear();
        fAlphaObjects.clear();
        for (const MeshInstancePair& pair : leaves) {
            RenderData& rd = *pair.second->RenderData(*pair.first);
            // Copied by value, because the camera data is needed after DropLevels has worked on
            // the same pair.
            const CompactKeyTable<RenderData::CameraIndexedData> saved = rd.fCameraData;
            DropLevels(fSystems, pair);
            rd.fOctNode = nullptr;
            // These positions refer to lists that were just emptied; left in place, they would
            // point at other pairs once the lists refill.
            rd.fObjectIndex = kNullKey;
            rd.fListIndex = kNoIndex32;
            rd.fVisibleIndex = kNoIndex32;
            rd.fHighPriorityIndex = kNullKey;
            VERIFYMSG(kName, 777, pair.second->Transform() != nullptr, "Attempting to access null transform");
            double center[3], half[3];
            WorldBox(*pair.first, *pair.second, center, half);
            InsertToChild(*pair.first, *pair.second, center, half);
            if (auto* holder = static_cast<OctNode*>(rd.fOctNode))
                ReattachObject(pair, saved, holder);
        }
        // Deleted only after the loop, because DropLevels still had to take each pair out of them.
        for (Batch* batch : fBatches)
            delete batch;
        fBatches.clear();
    }
    fUnbatchableObjects.clear();
    fVisUnbatchableObjects.clear();
    fAlphaObjects.clear();
    fObjects.clear();
    fContentDirty = 1;
    // Signed on purpose: 1000 vertices before and 900 in the children afterwards give -100.
    result.fVertices = static_cast<int32_t>(fChildVertices) - static_cast<int32_t>(before);
    return result;
}

// Empties all nodes below this one into pairs and unlinks them, deepest first. They aren't deleted
// yet, as their batches still hold the pairs. This node's own lists are left to the caller.
void OctNode::CollectSubtree(std::set<MeshInstancePair>& pairs, std::vector<OctNode*>& dying)
{
    for (OctNode*& child : fChildren) {
        if (child == nullptr)
            continue;
        child->CollectSubtree(pairs, dying);
        pairs.insert(child->fObjects.begin(), child->fObjects.end());
        pairs.insert(child->fBigObjects.begin(), child->fBigObjects.end());
        child->fObjects.clear();
        child->fBigObjects.clear();
        child->fParent = nullptr;
        dying.push_back(child);
        child = nullptr;
    }
}

// Collapses the subtree when it holds little enough, otherwise tries each child by itself. Returns
// the vertices this node holds afterwards, which Octree::MergeNodes expects to be 0 for a root it
// deletes.
uint32_t OctNode::MergeNodes()
{
    static const char* const kName = "Quorv::OctNode::MergeNodes";
    if (!DebugSettings::Get().octnodeMergeEnabled || !fHasChildren)
        return fVerticesInserted + fLargeVerticesInserted;
    const uint64_t threshold = fOctree != nullptr ? fOctree->fSplitThreshold : 300000;
    // The sum is formed with sign and then read as unsigned, so a negative total becomes a huge
    // number and doesn't trigger a merge.
    const uint32_t held = static_cast<uint32_t>(static_cast<int32_t>(fChildVertices) +
                                                static_cast<int32_t>(fLargeVerticesInserted));
    // With a threshold of 300000 the limit is 200000: 199999 vertices merge and 200000 don't. The
    // gap below the split threshold keeps a node near the limit from splitting and merging in
    // turn.
    if (!(static_cast<uint64_t>(held) < (2 * threshold) / 3)) {
        for (OctNode* child : fChildren)
            if (child != nullptr)
                child->MergeNodes();
        return fVerticesInserted + fLargeVerticesInserted;
    }
    try {
        std::set<MeshInstancePair> pairs;
        std::vector<OctNode*> dying;
        CollectSubtree(pairs, dying);
        // The set holds each pair once, even if it stood in more than one list, so it is
        // reinserted once.
        pairs.insert(fBigObjects.begin(), fBigObjects.end());
        fBigObjects.clear();
        fBigAlphaObjects.clear();
        fBigUnbatchableObjects.clear();
        fHighPriorityStreamToVRAM.clear();
        fVerticesInserted = 0;
        fLargeVerticesInserted = 0;
        fChildVertices = 0;
        // Cleared before the reinsertion, so that InsertMesh and ReattachObject treat this node as
        // a leaf.
        fHasChildren = 0;
        for (const MeshInstancePair& pair : pairs) {
            RenderData& rd = *pair.second->RenderData(*pair.first);
            const CompactKeyTable<RenderData::CameraIndexedData> saved = rd.fCameraData;
            DropLevels(fSystems, pair);
            rd.fOctNode = nullptr;
            // Clears the list flags 0x02 and 0x04 and keeps the rest, so 0x07 becomes 0x01.
            rd.fOctreeFlags &= static_cast<uint8_t>(~0x06);
            rd.fObjectIndex = kNullKey;
            rd.fListIndex = kNoIndex32;
            rd.fVisibleIndex = kNoIndex32;
            rd.fHighPriorityIndex = kNullKey;
            VERIFYMSG(kName, 1838, pair.second->Transform() != nullptr, "Attempting to access null transform");
            double center[3], half[3];
            WorldBox(*pair.first, *pair.second, center, half);
            OctInsertResult inserted;
            InsertMesh(*pair.first, *pair.second, center, half, inserted);
            if (auto* holder = static_cast<OctNode*>(rd.fOctNode))
                ReattachObject(pair, saved, holder);
        }
        // A leaf keeps nothing in the big lists, so the reinsertion must have left all three
        // empty.
        VERIFYMSG(kName, 1878, fBigAlphaObjects.empty(), "???");
        VERIFYMSG(kName, 1879, fBigUnbatchableObjects.empty(), "???");
        VERIFYMSG(kName, 1880, fBigObjects.empty(), "???");
        for (Batch* batch : fBigBatches)
            delete batch;
        fBigBatches.clear();
        // The old nodes go last: until the loop had moved every pair, their batches were still in
        // use.
        for (OctNode* node : dying)
            delete node;
        fContentDirty = 1;
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, __FILE__);
    }
    return fVerticesInserted + fLargeVerticesInserted;
}

// Brings the node's lists in line after an instance was hidden or shown. The pair first leaves all
// batches; a shown pair is then listed for streaming again. Returns 1 if the rule holds that a
// node with children has no unbatchable objects, otherwise 0.
uint8_t OctNode::UpdateVisibility(Mesh& mesh, InstanceMetaData& instance)
{
    static const char* const kName = "Quorv::OctNode::UpdateVisibility";
    CheckNoJobRunning(fSystems, kName, 1068);
    const MeshInstancePair pair{&mesh, &instance};
    DropLevels(fSystems, pair);
    RenderData& rd = *instance.RenderData(mesh);
    const bool hidden = instance.fKind == 3;
    // Only a leaf whose pair has flag 0x02 without 0x01 keeps it in the visible list; for others
    // that list is left alone.
    if (!(rd.fOctreeFlags & 0x01) && (rd.fOctreeFlags & 0x02) && !fHasChildren) {
        if (hidden) {
            if (rd.fVisibleIndex != kNoIndex32 && rd.fVisibleIndex < fVisUnbatchableObjects.size()) {
                const uint32_t position = rd.fVisibleIndex;
                setVisibleObjectIndex(fVisUnbatchableObjects[position], kNoIndex32);
                // Removal by moving the last entry into the gap, with its stored index corrected:
                // hiding A in [A, B, C] gives [C, B], and C gets index 0. The last entry itself is
                // simply popped.
                if (position + 1 != fVisUnbatchableObjects.size()) {
                    fVisUnbatchableObjects[position] = fVisUnbatchableObjects.back();
                    setVisibleObjectIndex(fVisUnbatchableObjects[position], position);
                }
                fVisUnbatchableObjects.pop_back();
            }
        } else if (rd.fVisibleIndex == kNoIndex32 && rd.fListIndex != kNoIndex32) {
            // When both lists are equally long, the full list grows first, so the visible one
            // can't become the longer: 3 and 3 become 4 and 4.
            if (fVisUnbatchableObjects.size() == fUnbatchableObjects.size()) {
                rd.fListIndex = static_cast<uint32_t>(fUnbatchableObjects.size());
                fUnbatchableObjects.push_back(pair);
            }
            rd.fVisibleIndex = static_cast<uint32_t>(fVisUnbatchableObjects.size());
            fVisUnbatchableObjects.push_back(pair);
        }
    }
    // The null key means "not listed", so a pair shown twice in a row is still entered once.
    if (!hidden && rd.fHighPriorityIndex == kNullKey) {
        rd.fHighPriorityIndex = fHighPriorityStreamToVRAM.size();
        fHighPriorityStreamToVRAM.push_back(pair);
    } else if (hidden && rd.fHighPriorityIndex != kNullKey) {
        // The stored index is trusted only if it is in range and leads back to this pair;
        // otherwise the swap would remove another pair's entry.
        const bool listed = rd.fHighPriorityIndex < fHighPriorityStreamToVRAM.size() &&
                            fHighPriorityStreamToVRAM[rd.fHighPriorityIndex] == pair;
        if (VERIFYMSG(kName, 1122, listed, "%s", "")) {
            const size_t position = rd.fHighPriorityIndex;
            if (position + 1 != fHighPriorityStreamToVRAM.size()) {
                fHighPriorityStreamToVRAM[position] = fHighPriorityStreamToVRAM.back();
                const MeshInstancePair& moved = fHighPriorityStreamToVRAM[position];
                moved.second->RenderData(*moved.first)->fHighPriorityIndex = position;
            }
            fHighPriorityStreamToVRAM.pop_back();
        }
        rd.fHighPriorityIndex = kNullKey;
    }
    fContentDirty = 1;
    VERIFYMSG(kName, 1135, fVisUnbatchableObjects.size() <= fUnbatchableObjects.size(),
              "fVisUnbatchableObjects should always be a subset of fUnbatchableObjects");
    return VERIFYMSG(kName, 1137, !fHasChildren || fUnbatchableObjects.empty(),
                     "fUnbatchableObjects should never be nonempty when octnode has children")
               ? 1
               : 0;
}

void OctNode::RemoveAllObjects()
{
    while (!fObjects.empty()) {
        // Taken as a copy, since RemoveMesh changes the list that a reference would point into.
        const MeshInstancePair pair = fObjects.back();
        const size_t before = fObjects.size();
        RemoveMesh(*pair.first, *pair.second);
        // A pair whose index is broken is refused by the removal and stays
        // last: taking it again would loop for ever, so drop the entry.
        if (fObjects.size() == before)
            fObjects.pop_back();
    }
    while (!fBigObjects.empty()) {
        const MeshInstancePair pair = fBigObjects.back();
        const size_t before = fBigObjects.size();
        RemoveMesh(*pair.first, *pair.second);
        if (fBigObjects.size() == before)
            fBigObjects.pop_back();
    }
}

void Octree::MergeNodes()
{
    if (!fNeedsMerge)
        return;
    // The keys are gathered first, so that SetCulling, which looks up the same table, doesn't run
    // in the middle of walking it.
    std::vector<uint64_t> keys;
    for (auto& entry : fCullings)
        keys.push_back(entry.key);
    // A root may go only when it is a leaf and its normal, big, alpha and unbatchable lists are
    // all empty.
    auto removable = [](OctNode* root) {
        return !root->fHasChildren && root->fBigUnbatchableObjects.empty() && root->fBigAlphaObjects.empty() &&
               root->fAlphaObjects.empty() && root->fBigObjects.empty() && root->fUnbatchableObjects.empty() &&
               root->fObjects.empty();
    };
    for (uint64_t key : keys) {
        SetCulling(key);
        std::vector<RootEntry> kept;
        for (RootEntry& entry : fRoots) {
            const uint32_t left = entry.root->MergeNodes();
            // An empty root that still reports vertices is kept, as its count and its lists
            // disagree.
            if (removable(entry.root) && VERIFYMSG("Quorv::Octree::MergeNodes", 2598, left == 0, "unexpected"))
                delete entry.root;
            else
                kept.push_back(entry);
        }
        fRoots.swap(kept);
        if (fInteractiveRoot != nullptr) {
            const uint32_t left = fInteractiveRoot->MergeNodes();
            if (removable(fInteractiveRoot) &&
                VERIFYMSG("Quorv::Octree::MergeNodes", 2615, left == 0, "unexpected")) {
                delete fInteractiveRoot;
                fInteractiveRoot = nullptr;
            }
        }
        fCulling = nullptr;
    }
    fNeedsMerge = 0;
}

// Empties the nodes but leaves them in place; removing empty roots is the work of MergeNodes.
void Octree::RemoveAllObjects()
{
    ForEachNode([](OctNode* node) { node->RemoveAllObjects(); });
}

}  // namespace Quorv
