// Culling and queueing of an octree for one camera. The culling pass walks
// the roots, classifies each node's content box against the frustum and
// collects the nodes that may be visible, nearest first for solid geometry;
// the queueing pass hands those nodes' objects and batches to the render
// engine and issues the occlusion queries that are due. A query's result is
// read at the start of the same camera's next culling pass: a node that drew
// fewer than 25 samples counts as occluded and its subtree is skipped until a
// later query finds it visible again.

#include "common/DumpIndent.h"
#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BoxClassification.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/OcclusionQuery.h"
#include "geometryengine/Octree.h"
#include "gl/RenderingCapabilities.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

namespace Quorv {

namespace {

// Samples an occlusion query must pass for its node to count as visible.
constexpr uint32_t kVisibleSamples = 25;

// Gives null both for missing systems and for systems without a render engine, so each caller
// tests the result before queueing anything.
IRenderEngine* EngineOf(Systems* systems)
{
    return systems != nullptr ? systems->RenderEngineIfAny() : nullptr;
}

// The node's address serves as its id in the debug filter and capture sets, so an id holds only as
// long as the node lives.
uint64_t Identity(const OctNode* node)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node));
}

// Exclusion is tested first and wins over inclusion. With the inclusion filter on, a node must be
// listed to pass, so an empty inclusion set filters out every node.
bool Filtered(const OctNode* node)
{
    const DebugSettings& settings = DebugSettings::Get();
    const uint64_t id = Identity(node);
    if (settings.octnodeExclusionFilterEnabled && settings.octnodeExclusionFilter.count(id) != 0)
        return true;
    return settings.octnodeInclusionFilterEnabled && settings.octnodeInclusionFilter.count(id) == 0;
}

// Reads the record of the camera that SetCulling selected last. A node with no record selected
// counts as visible.
bool Occluded(const OctNode* node)
{
    return node->fCulling != nullptr && node->fCulling->fOccluded != 0;
}

}  // namespace

std::string OctNodeCulling::Dump() const
{
    std::ostringstream text;
    text << Indent() << "DUMP OctNodeCulling " << static_cast<const void*>(this) << "\n";
    text << Indent() << "fQueryID = " << fQueryID << "\n";
    text << Indent() << "fPixelsDrawn = " << fPixelsDrawn << "\n";
    // CullNode stores the class through an unsigned cast; casting back to signed prints a negative
    // class as itself and not as a huge number.
    text << Indent() << "fVisibility = " << static_cast<int32_t>(fVisibility) << "\n";
    text << Indent() << "fVisCount = " << static_cast<unsigned>(fVisCount) << "\n";
    text << Indent() << "fOccluded = " << (fOccluded ? 1 : 0) << "\n";
    return text.str();
}

std::string OctreeCulling::Dump() const
{
    std::ostringstream text;
    text << Indent() << "DUMP OctreeCulling " << static_cast<const void*>(this) << "\n";
    text << Indent() << "fOcclusionCullingEnabled = " << (fOcclusionCullingEnabled ? 1 : 0) << "\n";
    text << Indent() << "fRenderQueue.size() = " << fRenderQueue.size() << "\n";
    return text.str();
}

// ------------------------------------------------------------ OctNode

void OctNode::CullNode(Camera& camera, bool skipTest, bool occlusionOn, std::vector<OctNode*>& queue)
{
    // CullNode writes into the record of the selected camera, so SetCulling must have run over the
    // nodes first. Without a record the whole subtree stays out of the queue.
    if (!VERIFYMSG("Quorv::OctNode::CullNode", 1152, fCulling != nullptr,
                   "fCulling must be set - view frustum culling will fail"))
        return;
    OctNodeCulling& record = *fCulling;
    // With skipTest the node takes the class "inside" untested. This serves two cases: frustum
    // culling switched off in the settings, and a parent that lies wholly inside.
    int32_t boxClass = kBoxInside;
    if (!skipTest) {
        double center[3], half[3];
        std::copy(fContentCenter, fContentCenter + 3, center);
        std::copy(fContentHalfSize, fContentHalfSize + 3, half);
        boxClass = ClassifyBox(camera, nullptr, center, half, false);
    }
    // Stored before the early return below, so that the record also tells when the node was found
    // outside.
    record.fVisibility = static_cast<uint32_t>(boxClass);
    // The view and projection of this pass are kept in the record, as CalculateOctnodeData later
    // rebuilds a camera from them without the original one.
    MultiplyMatrices(camera.fProjectionMatrix, camera.fViewMatrix, record.fViewProjection);
    std::memcpy(record.fMatrixA, camera.fPostProjectionMatrix, sizeof record.fMatrixA);
    std::memcpy(record.fMatrixB, camera.fCombinedMatrix, sizeof record.fMatrixB);
    record.fPerspective = camera.fProjectionType == 1 ? 1 : 0;
    record.fViewportWidth = camera.fViewport[2];
    record.fViewportHeight = camera.fViewport[3];
    // Ends the descent as well: neither this node nor its children reach the queue.
    if (boxClass == kBoxOutside)
        return;
    const double* v = camera.fViewMatrix;
    const double* c = fContentCenter;
    // The matrix is stored by columns, with the translation in elements 12 to 14. With no rotation
    // and v[14] = -10, a centre at z = 3 gets view z = -7. ViewFrustumCull sorts by this third
    // component.
    for (int r = 0; r < 3; ++r)
        fViewPosition[r] = v[r] * c[0] + v[4 + r] * c[1] + v[8 + r] * c[2] + v[12 + r];
    // A failed growth of the queue is turned into the engine's own memory exception.
    try {
        queue.push_back(this);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(1181, __FILE__);
    }
    if (boxClass == kBoxReachesCamera) {
        // A box around the eye cannot be tested by drawing it.
        record.fOccluded = 0;
        // Restarts the count of visible passes, so the retest interval begins anew once the camera
        // has left the box.
        record.fVisCount = 0;
    }
    // An occluded node has been queued above although its children are skipped, because the
    // queueing pass must still meet it to issue the query that can make it visible again. With
    // occlusion off, an old fOccluded flag doesn't hold back the children. They skip their own
    // frustum test only when this box is wholly inside.
    if (fHasChildren && !(record.fOccluded && occlusionOn))
        for (OctNode* child : fChildren)
            if (child != nullptr)
                child->CullNode(camera, boxClass == kBoxInside, occlusionOn, queue);
}

// Returns 1 if something was queued. In request, element 0 names the one stacking bucket wanted,
// or is negative for all, and element 1 is raised to the highest bucket met. Both are handed
// through to the object and batch lists, so the maximum builds up over all nodes of the pass.
uint8_t OctNode::QueueNode(Camera& camera, bool clipped, int32_t request[2])
{
    if (!VERIFYMSG("Quorv::OctNode::QueueNode", 1330, fCulling != nullptr,
                   "fCulling must be set - some objects will not render"))
        return 0;
    if (fCulling->fVisibility == kBoxOutside)
        return 0;
    // Held until the return, so the lists are walked by one queueing call at a time for this node.
    std::lock_guard<std::mutex> lock(fQueueLock);
    if ((fDisplayMode & 0x1F) == 0)
        return 0;
    DebugSettings& settings = DebugSettings::Get();
    // The two capture sets are picked by the lowest bit of the index: index 6 fills set 0 and
    // index 7 fills set 1. Occluded and clipped nodes aren't recorded.
    if (settings.captureRequested && !fCulling->fOccluded && !clipped)
        settings.octnodeCaptures[settings.captureIndex.load() & 1].insert(Identity(this));
    uint8_t queued = 0;
    // For a clipped node the single objects are left out; its batches are still queued and carry
    // the clipped flag to the engine.
    if (!clipped) {
        queued |= QueueObjectList(camera, fVisUnbatchableObjects, request);
        queued |= QueueObjectList(camera, fBigUnbatchableObjects, request);
        // Single alpha objects belong to the pass with flag 0 only, so a second pass with a
        // non-zero flag doesn't draw them again.
        if (fOctree == nullptr || fOctree->fPassFlag == 0) {
            queued |= QueueObjectList(camera, fAlphaObjects, request);
            queued |= QueueObjectList(camera, fBigAlphaObjects, request);
        }
    }
    queued |= QueueBatches(camera, fBatches, clipped, request);
    queued |= QueueBatches(camera, fBigBatches, clipped, request);
    return queued;
}

// Walks one list of single objects and sends on those that belong to the camera's view, are not
// hidden, may be visible and lie in the wanted bucket. The order of these tests decides what
// request[1] reports: objects dropped by the first three don't raise it, while those of another
// bucket do.
uint8_t OctNode::QueueObjectList(Camera& camera, std::vector<MeshInstancePair>& list, int32_t request[2])
{
    if (!DebugSettings::Get().nonBatchDrawnPlanarObjectQueueEnabled)
        return 0;
    if (!VERIFYMSG("Quorv::OctNode::QueueObjectList", 1201, fCulling != nullptr,
                   "fCulling must be set - some objects will not render"))
        return 0;
    IRenderEngine* engine = EngineOf(fSystems);
    uint8_t queued = 0;
    for (const auto& [mesh, instance] : list) {
        if (instance->fShareTag != camera.fViewKey)
            continue;
        const int32_t bucket = static_cast<int32_t>(StackingValue(*mesh, *instance));
        // Kind 3 is the hidden state, as UpdateVisibility also treats it.
        if (instance->fKind == 3)
            continue;
        // A node wholly inside the frustum vouches for its objects; otherwise each object's own
        // world box is tested, which drops those outside a node that is only partly in view.
        if (fCulling->fVisibility != kBoxInside) {
            double center[3], half[3];
            WorldBox(*mesh, *instance, center, half);
            if (ClassifyBox(camera, nullptr, center, half, true) == kBoxOutside)
                continue;
        }
        // Raised before the bucket filter, so a caller drawing one bucket learns how far the
        // others go. With request {2, 0} and objects in buckets 1, 2 and 5, only bucket 2 is
        // queued and request[1] ends at 5.
        request[1] = std::max(request[1], bucket);
        if (request[0] >= 0 && request[0] != bucket)
            continue;
        // Off the shader path there are no batches to queue into: the object
        // is drawn at once, bracketed by its own light set-up.
        if (engine != nullptr) {
            if (ShaderPathInUse()) {
                engine->QueueGeometry(*mesh, *instance, fDisplayMode, &camera);
            } else if (mesh->fGraphicObject != nullptr) {
                // The light count is filled by the set-up and passed to both the draw and the
                // reset, so these three calls must stay together in this order.
                int32_t lights = 0;
                engine->SetupFixedFunctionLights(camera.fViewMatrix, &lights);
                engine->RenderFixedFunctionObject(*mesh->fGraphicObject, *instance, camera, fDisplayMode, lights, 0);
                engine->ResetFixedFunctionState(lights);
            }
        }
        // Reports that the object qualified, even when there was no engine to take it.
        queued = 1;
    }
    return queued;
}

// Follows the same bucket rules as QueueObjectList but does no frustum test per batch: once the
// node is queued, its batches are accepted as a whole.
uint8_t OctNode::QueueBatches(Camera& camera, std::list<Batch*>& batches, bool clipped, int32_t request[2])
{
    IRenderEngine* engine = EngineOf(fSystems);
    const bool passFlag = fOctree != nullptr && fOctree->fPassFlag != 0;
    uint8_t queued = 0;
    for (Batch* batch : batches) {
        // A batch without detail levels has nothing to draw, and one with another share tag
        // belongs to a different view.
        if (batch->fDetailLevelCount == 0 || batch->fShareTag != camera.fViewKey)
            continue;
        request[1] = std::max(request[1], batch->fStackingBucket);
        if (request[0] >= 0 && request[0] != batch->fStackingBucket)
            continue;
        // A batch that has alpha but isn't translucent waits for a pass with a non-zero flag.
        // Batches without alpha and translucent ones are accepted in both kinds of pass.
        if (!batch->fHasAlpha || batch->fTranslucent || passFlag) {
            if (engine != nullptr)
                engine->QueueBatch(batch, 0, clipped);
            queued = 1;
        }
    }
    return queued;
}

void OctNode::UpdateOcclusionBox()
{
    for (OctNode* child : fChildren)
        if (child != nullptr)
            child->UpdateOcclusionBox();
    // A box is rebuilt only when the bounds changed or none exists yet. The children were handled
    // first, so an unchanged parent doesn't stop their update.
    if ((!fBoundsChanged && fOcclusionQuery != nullptr) || !ShaderPathInUse())
        return;
    IRenderEngine* engine = EngineOf(fSystems);
    if (engine == nullptr)
        return;
    if (fOcclusionQuery != nullptr) {
        // The old box's pending queries go with it; its destructor has the
        // render engine release its GL objects.
        if (fOctree != nullptr)
            for (auto& entry : fOctree->fCullings)
                entry.value.fPendingQueries.erase(this);
        delete fOcclusionQuery;
        fOcclusionQuery = nullptr;
    }
    // Corners about the origin and a translation to the centre, as the
    // occlusion pass places the box by its transform; a node without extent
    // gets a unit box.
    double min[3], max[3];
    // Only a node with no extent on all three axes counts as flat. Half sizes 0, 0, 0 give a box
    // from -1 to 1, while 4, 0, 2 keeps its zero thickness.
    const bool flat = fContentHalfSize[0] == 0 && fContentHalfSize[1] == 0 && fContentHalfSize[2] == 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double half = flat ? 1.0 : fContentHalfSize[axis];
        min[axis] = -half;
        max[axis] = half;
    }
    auto box = std::make_unique<OcclusionQuery>(fSystems);
    box->SetBox(min, max);
    box->fTransform[12] = fContentCenter[0];
    box->fTransform[13] = fContentCenter[1];
    box->fTransform[14] = fContentCenter[2];
    engine->CreateOcclusionQuery(*box);
    // Ownership passes to the node only after the engine has created the query; if that call
    // throws, the unique_ptr still frees the box.
    fOcclusionQuery = box.release();
    {
        // The records of all cameras are set to "result available", as QueueGeometry expects
        // before it issues a query on the new box. The zero sample count isn't taken for an
        // occlusion result, because CheckVisibleQueue looks only at pending nodes and this node
        // was removed from those sets along with an old box.
        std::lock_guard<std::recursive_mutex> lock(fCullingLock);
        for (auto& entry : fCullings) {
            entry.value.fPixelsDrawn = 0;
            entry.value.fResultAvailable = 1;
        }
    }
    fBoundsChanged = 0;
}

// ------------------------------------------------------------- Octree

bool Octree::SetCulling(uint64_t key)
{
    // Makes one camera's record current in the octree and in every node; the other methods reach
    // it through fCulling. The null key deselects everywhere and returns false, so a camera
    // without a culling id isn't culled.
    fCullingID = key;
    fCulling = key == kNullKey ? nullptr : &fCullings[key];
    ForEachNode([key](OctNode* node) {
        std::lock_guard<std::recursive_mutex> lock(node->fCullingLock);
        node->fCulling = key == kNullKey ? nullptr : &node->GetCulling(key);
    });
    return key != kNullKey;
}

OctreeCulling* Octree::ViewFrustumCull(Camera& camera, CullResult& result)
{
    static const char* const kName = "Quorv::Octree::ViewFrustumCull";
    if (!SetCulling(camera.fCullingID))
        return nullptr;
    if (!VERIFYMSG(kName, 2216, fCulling != nullptr, "fCulling must be set - nothing will draw"))
        return nullptr;
    OctreeCulling& culling = *fCulling;
    // Bit 1 asks for the normal roots and bit 2 for the interactive root.
    const uint8_t request = result.fRequest;
    result.fRenderQueue = nullptr;
    result.fInteractiveQueue = nullptr;
    result.fFlags = 3;
    // The queues belong to the camera's record and are refilled here. The pointers handed out in
    // result are therefore good only until this camera's next culling pass.
    culling.fRenderQueue.clear();
    culling.fInteractiveQueue.clear();
    const DebugSettings& settings = DebugSettings::Get();
    const bool occlusion = settings.occlusionCullingEnabled && culling.fOcclusionCullingEnabled;
    // Must come before CullNode, which decides by fOccluded whether to descend; read later, the
    // query results would take effect one pass late.
    if (occlusion && ShaderPathInUse())
        CheckVisibleQueue();
    UpdateNodes();
    camera.fFrustumSuspended = false;
    const bool skip = !settings.viewFrustumCullingEnabled;
    if ((request & 2) && fInteractiveRoot != nullptr)
        fInteractiveRoot->CullNode(camera, skip, occlusion, culling.fInteractiveQueue);
    if (request & 1)
        for (RootEntry& entry : fRoots)
            entry.root->CullNode(camera, skip, occlusion, culling.fRenderQueue);
    // Larger view z comes first, and as the camera looks along negative z that is the nearer node:
    // -2 goes before -50. Drawing near nodes first lets the depth test reject more of what lies
    // behind. The stable sort keeps traversal order for equal depths.
    if (fDisplayMode & 0x1)
        std::stable_sort(culling.fRenderQueue.begin(), culling.fRenderQueue.end(),
                         [](const OctNode* a, const OctNode* b) { return a->fViewPosition[2] > b->fViewPosition[2]; });
    result.fRenderQueue = &culling.fRenderQueue;
    result.fInteractiveQueue = &culling.fInteractiveQueue;
    // Only the octree's pointer is cleared; the nodes keep theirs until the next SetCulling.
    fCulling = nullptr;
    return &culling;
}

// Expects SetCulling to have selected the camera, as both the pending set and the records are that
// camera's.
void Octree::CheckVisibleQueue()
{
    static const char* const kName = "Quorv::Octree::CheckVisibleQueue";
    if (!VERIFYMSG(kName, 2458, fCulling != nullptr, "fCulling must be set - occlusion culling will not work correctly"))
        return;
    IRenderEngine* engine = EngineOf(fSystems);
    std::set<OctNode*> kept;
    for (OctNode* node : fCulling->fPendingQueries) {
        if (!VERIFYMSG(kName, 2467, node != nullptr, "Null Node in queue") ||
            !VERIFYMSG(kName, 2467, node->fOcclusionQuery != nullptr, "NULL Occlusion Query!"))
            continue;
        OctNodeCulling& record = node->GetCulling(fCullingID);
        if (engine != nullptr)
            engine->GetQueryResult(record);
        if (record.fResultAvailable) {
            // With the limit of 25, a result of 24 samples marks the node occluded and 25 marks it
            // visible. The count of visible passes restarts with each result.
            record.fOccluded = record.fPixelsDrawn < kVisibleSamples ? 1 : 0;
            record.fVisCount = 0;
        } else {
            // A result that hasn't arrived is asked for again next time; meanwhile the node keeps
            // its former state and gets no second query.
            kept.insert(node);
        }
    }
    fCulling->fPendingQueries.swap(kept);
}

// Runs after ViewFrustumCull for the same camera, since it walks the queues which that pass left
// in the record. It may run several times on one culling result, with a different pass flag or
// bucket.
uint8_t Octree::QueueGeometry(Camera& camera, uint8_t passFlag, int32_t request[2], uint8_t flags)
{
    static const char* const kName = "Quorv::Octree::QueueGeometry";
    SetCulling(camera.fCullingID);
    if (!VERIFYMSG(kName, 2316, fCulling != nullptr, "fCulling must be set - nothing will draw"))
        return 0;
    OctreeCulling& culling = *fCulling;
    fPassFlag = passFlag;
    camera.fFrustumSuspended = true;
    const DebugSettings& settings = DebugSettings::Get();
    const bool occ = settings.occlusionCullingEnabled && culling.fOcclusionCullingEnabled;
    IRenderEngine* engine = EngineOf(fSystems);
    uint8_t queued = 0;

    auto issueQuery = [&](OctNode* node) {
        // At most one query per node and camera is under way; a node still waiting for its result
        // is passed over.
        if (node->fOcclusionQuery == nullptr || culling.fPendingQueries.count(node) != 0)
            return;
        VERIFYMSG(kName, 2399, node->fCulling->fResultAvailable != 0, "unexpected");
        // The query id lives in this camera's record, so cameras can share the node's box without
        // mixing up their results.
        if (engine != nullptr)
            engine->QueueOcclusionObject(node->fOcclusionQuery,
                                         &node->fCulling->fQueryID);
        culling.fPendingQueries.insert(node);
    };
    auto step = [&](OctNode* node) {
        if (Filtered(node))
            return;
        OctNodeCulling& record = *node->fCulling;
        bool clipped = false;
        if (settings.clipPlaneCullingEnabled) {
            double center[3], half[3];
            std::copy(node->fContentCenter, node->fContentCenter + 3, center);
            std::copy(node->fContentHalfSize, node->fContentHalfSize + 3, half);
            if (ClassifyBox(camera, nullptr, center, half, false) == kBoxOutside) {
                // Bit 0x40 of the display mode keeps nodes that the clip planes cut away entirely;
                // they go on flagged as clipped.
                if (!(fDisplayMode & 0x40))
                    return;
                clipped = true;
            }
        }
        // Instead of its contents, an occluded node gets only a query on its box, so nothing of it
        // is drawn until a result clears the flag.
        if (occ && record.fOccluded) {
            // Only the topmost occluded node is tested again.
            if (node->fParent != nullptr && Occluded(node->fParent))
                return;
            issueQuery(node);
            return;
        }
        queued |= node->QueueNode(camera, clipped, request);
        // Counts queueing passes in which the node was visible, not frames. With a retest interval
        // of 10, the eleventh pass is the first that may issue a query.
        ++record.fVisCount;
        if (!occ || record.fVisibility == kBoxReachesCamera || record.fVisCount <= node->fRetestInterval)
            return;
        // A child not marked occluded shows that the node is needed, so no query is spent on it.
        // The count isn't reset here, so the children are looked at again on the next pass.
        for (OctNode* child : node->fChildren)
            if (child != nullptr && !Occluded(child))
                return;
        record.fVisCount = 0;
        issueQuery(node);
    };
    if (flags & 2)
        for (OctNode* node : culling.fInteractiveQueue)
            step(node);
    if (flags & 1)
        for (OctNode* node : culling.fRenderQueue)
            step(node);
    fCulling = nullptr;
    return queued;
}

// Rebuilds, for each culling id, a camera from the matrices that CullNode saved in the node. Ids
// already in cameras are passed over, so several calls with different nodes can fill the same map,
// and an id that this node has no record for is left to a later one.
void CalculateOctnodeData(OctNode& node, const std::map<uint64_t, uint64_t>& cameraCullingIDs,
                          std::map<uint64_t, OctNodeCulling>& records, std::map<uint64_t, Camera>& cameras)
{
    for (const auto& [key, id] : cameraCullingIDs) {
        (void)key;
        if (cameras.count(id) != 0)
            continue;
        OctNodeCulling& record = records[id];
        bool copied = false;
        {
            std::lock_guard<std::recursive_mutex> lock(node.fCullingLock);
            const OctNodeCulling* found = id != kNullKey ? node.FindCulling(id) : nullptr;
            if (found != nullptr) {
                record = *found;
                // The copy gives up the query id and its ownership, so the GL query stays with the
                // node's own record.
                record.fQueryID = 0;
                record.fOwnsQuery = 0;
                copied = true;
            }
        }
        if (!VERIFYMSG("Quorv::CalculateOctnodeData", __LINE__, copied, "octnode->CopyCulling(cullingID, cam) failed"))
            continue;
        Camera& camera = cameras[id];
        camera.fProjectionType = record.fPerspective != 0 ? 1 : 0;
        // The saved matrix is already projection times view. Used as the projection beside an
        // identity view it gives the same combined matrix, which must be updated before the
        // frustum planes are taken from it.
        std::copy(record.fViewProjection, record.fViewProjection + 16, camera.fProjectionMatrix);
        static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(kIdentity, kIdentity + 16, camera.fViewMatrix);
        camera.UpdateCombinedMatrix();
        UpdateFrustumPlanes(camera);
        camera.fCulled = false;
    }
}

}  // namespace Quorv
