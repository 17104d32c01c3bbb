#pragma once
// Loose octrees of (mesh, instance) pairs, one per kind of geometry, and the
// scene that holds the eleven of them. A node keeps its pairs in lists the
// culling and queueing walk: every leaf object (shader path), the objects
// drawn one by one, those with alpha, and the large objects that fit no
// child of an internal node. Roots grow as geometry arrives; an interactive
// object's pairs go into one extra root.

#include "common/Extendable.h"
#include "common/IOptionsProvider.h"
#include "common/KeyTable.h"
#include "geometryengine/IGeometryEngine.h"
#include "geometryengine/RenderData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorv {

class Batch;
struct Camera;
class GraphicObject;
class InstanceMetaData;
class Mesh;
struct OcclusionQuery;
class Octree;
class Systems;

using MeshInstancePair = std::pair<Mesh*, InstanceMetaData*>;

// A node's occlusion state for one camera.
struct OctNodeCulling {
    uint32_t fQueryID = 0;
    uint32_t fPixelsDrawn = 0;
    uint32_t fResultAvailable = 1;
    uint32_t fVisibility = 1;  // 0 outside, 1 inside, 2 partly inside, 3 reaching the camera
    uint8_t fVisCount = 0;
    uint8_t fOccluded = 0;
    uint8_t fPerspective = 0;
    double fViewProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double fMatrixA[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double fMatrixB[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double fViewportWidth = 0;
    double fViewportHeight = 0;
    uint8_t fOwnsQuery = 1;
    Systems* fSystems = nullptr;

    OctNodeCulling() = default;
    OctNodeCulling(const OctNodeCulling&) = default;
    OctNodeCulling& operator=(const OctNodeCulling&) = default;
    // A record that owns its query has the render engine delete it.
    ~OctNodeCulling();

    // The record as text, a line per value at the current dump depth.
    std::string Dump() const;
};

template <>
struct TypeKeyword<OctNodeCulling> {
    static constexpr const char* kText = "struct ";
};

class OctNode;

// An octree's culling state for one camera.
struct OctreeCulling {
    std::vector<OctNode*> fRenderQueue;
    std::vector<OctNode*> fInteractiveQueue;
    std::set<OctNode*> fPendingQueries;
    // The octree's prototype sets it from its display mode; a record made
    // without one culls by occlusion.
    uint8_t fOcclusionCullingEnabled = 1;

    // The record as text, a line per value at the current dump depth.
    std::string Dump() const;
};

template <>
struct TypeKeyword<OctreeCulling> {
    static constexpr const char* kText = "struct ";
};

// What one culling pass found: the visible nodes of the regular roots and of
// the interactive root; bit 0 of fRequest asks for the first, bit 1 for the
// second, and fFlags holds both bits once the pass ran.
struct CullResult {
    uint8_t fRequest = 3;
    uint8_t fFlags = 0;
    std::vector<OctNode*>* fRenderQueue = nullptr;
    std::vector<OctNode*>* fInteractiveQueue = nullptr;
};

// What one split did: whether the leaf split and how its vertex count changed.
struct OctSplitResult {
    uint8_t fSplit = 0;
    int32_t fVertices = 0;
};

// What one insertion did below a node.
struct OctInsertResult {
    uint8_t fInserted = 0;
    uint32_t fVertices = 0;
};

// The pair's world box: the mesh box transformed by the instance transform.
void WorldBox(const Mesh& mesh, const InstanceMetaData& instance, double center[3], double halfSize[3]);
// The vertex count a mesh's levels of detail add up to (the budgets' estimate).
uint64_t VertexEstimate(const Mesh& mesh);
// {translucent, alpha}; also stored in the mesh's alpha and sorting bytes.
std::pair<bool, bool> ClassifyTransparency(Mesh& mesh);
// Takes the instance's meshes of the octree's class out of their nodes of
// this octree; answers whether any was removed.
bool RemoveInstanceFromOctree(Octree& octree, GraphicObject& object, InstanceMetaData& instance);

class OctNode : public DebugObject, public Extendable<OctNode> {
public:
    OctNode(const double min[3], const double max[3], OctNode* parent, uint16_t displayMode, Octree* octree,
            Systems* systems);
    ~OctNode() override;
    OctNode(const OctNode&) = delete;
    OctNode& operator=(const OctNode&) = delete;

    // 0 handled, 1 the box is not inside this node, 2 the pair is already in a node.
    int32_t InsertMesh(Mesh& mesh, InstanceMetaData& instance, const double center[3], const double halfSize[3],
                       OctInsertResult& result);
    OctInsertResult InsertToChild(Mesh& mesh, InstanceMetaData& instance, const double center[3],
                                  const double halfSize[3]);
    void ExpandToObject(Mesh& mesh, InstanceMetaData& instance);
    void RecomputeBounds();
    bool UpdateContentBounds();
    // Sets the node box and its centre and half size.
    void SetBox(const double min[3], const double max[3]);

    // Takes one pair out of this node's lists (and its levels out of the
    // render engine); answers whether it was in the all-objects lists.
    uint8_t RemoveMesh(Mesh& mesh, InstanceMetaData& instance);

    OctNodeCulling& GetCulling(uint64_t key);
    OctNodeCulling* FindCulling(uint64_t key);
    // Visits the node's records, one per camera, in key order under the
    // culling lock until the visitor answers false.
    void ForEachCulling(const std::function<bool(uint64_t, OctNodeCulling&)>& visit);

    // Classifies the content box for the camera and, unless it is outside,
    // appends the node to `queue` and walks the children (not below a node
    // found occluded while occlusion culling is on).
    void CullNode(Camera& camera, bool skipTest, bool occlusionOn, std::vector<OctNode*>& queue);
    // Hands the node's lists and batches to the render engine; nonzero when
    // anything was queued. `request`: [0] the stacking bucket to draw (-1:
    // all), [1] raised to the highest bucket met.
    uint8_t QueueNode(Camera& camera, bool clipped, int32_t request[2]);
    uint8_t QueueObjectList(Camera& camera, std::vector<MeshInstancePair>& list, int32_t request[2]);
    uint8_t QueueBatches(Camera& camera, std::list<Batch*>& batches, bool clipped, int32_t request[2]);

    // Moves a leaf's objects into children (those fitting no child stay as
    // large objects); runs when the leaf passes the octree's threshold.
    OctSplitResult Split();
    // Collapses the subtree into this node where it holds fewer than two
    // thirds of the threshold; answers the vertices this node holds after.
    uint32_t MergeNodes();
    // Removes every pair, the leaf objects first.
    void RemoveAllObjects();
    // The pair's instance was hidden or shown: its place in the visible
    // unbatched list and the high-priority list follows.
    uint8_t UpdateVisibility(Mesh& mesh, InstanceMetaData& instance);
    // Gives a pair that moved into `holder` its batch places and restores the
    // levels the cameras showed (`saved`: its camera data before the move).
    void ReattachObject(const MeshInstancePair& pair, const CompactKeyTable<RenderData::CameraIndexedData>& saved,
                        OctNode* holder);
    // Rebuilds the occlusion box where the bounds changed (children first)
    // and asks every camera's query again.
    void UpdateOcclusionBox();

    uint8_t fHasChildren = 0;
    std::array<OctNode*, 8> fChildren{};  // octant bits: 4 for +x, 2 for +y, 1 for +z
    KeyTable<OctNodeCulling> fCullings{OctNodeCulling{}};
    std::recursive_mutex fCullingLock;
    OctNodeCulling* fCulling = nullptr;
    OcclusionQuery* fOcclusionQuery = nullptr;
    uint8_t fRetestInterval = 0;
    std::mutex fQueueLock;
    std::list<Batch*> fBatches;     // batches of the leaf objects; each knows its entry
    std::list<Batch*> fBigBatches;  // batches of the large objects
    std::vector<MeshInstancePair> fHighPriorityStreamToVRAM;
    // Where the frame-rate jobs go on in the two work lists, fObjects and
    // fBigObjects, and when a job last went through both to their ends.
    size_t fObjectsCursor = 0;
    size_t fBigObjectsCursor = 0;
    int64_t fWorkCompletedTime = 0;
    int64_t fCreationTime = 0;
    int64_t fLastSortTime = 0;    // of the high-priority queue, steady nanoseconds
    int64_t fLastStreamTime = 0;  // of the last high-priority pass
    uint8_t fFirstPointSet = 0;
    double fFirstPoint[3] = {0, 0, 0};
    std::vector<MeshInstancePair> fUnbatchableObjects;
    std::vector<MeshInstancePair> fVisUnbatchableObjects;
    std::vector<MeshInstancePair> fBigUnbatchableObjects;
    std::vector<MeshInstancePair> fAlphaObjects;
    std::vector<MeshInstancePair> fBigAlphaObjects;
    std::vector<MeshInstancePair> fObjects;
    std::vector<MeshInstancePair> fBigObjects;
    OctNode* fParent = nullptr;
    double fMax[3] = {0, 0, 0};
    double fMin[3] = {0, 0, 0};
    double fCenter[3] = {0, 0, 0};
    double fHalfSize[3] = {0, 0, 0};
    double fContentCenter[3] = {0, 0, 0};
    double fContentHalfSize[3] = {0, 0, 0};
    double fViewPosition[3] = {0, 0, 0};
    uint16_t fDisplayMode = 0;
    Octree* fOctree = nullptr;
    uint32_t fVerticesInserted = 0;
    uint32_t fLargeVerticesInserted = 0;
    uint32_t fChildVertices = 0;
    uint8_t fBoundsChanged = 1;
    uint8_t fContentDirty = 1;
    Systems* fSystems = nullptr;

private:
    void File(Mesh& mesh, InstanceMetaData& instance, bool large);
    OctInsertResult RemoveFromObjectList(Mesh& mesh, InstanceMetaData& instance);
    uint8_t RemoveObjectFromSpecialList(Mesh& mesh, InstanceMetaData& instance);
    void setVisibleObjectIndex(const MeshInstancePair& pair, uint32_t index);
    void Loosen(int octant);
    void CollectSubtree(std::set<MeshInstancePair>& pairs, std::vector<OctNode*>& dying);
};

class Octree {
public:
    Octree(Systems* systems, uint16_t displayMode, uint64_t sceneKey, uint8_t selector);
    ~Octree();
    Octree(const Octree&) = delete;
    Octree& operator=(const Octree&) = delete;

    bool InsertMesh(Mesh& mesh, InstanceMetaData& instance);
    // Inserts the object's meshes of the octree's class when they are built
    // and the instance's selector is the octree's.
    bool InsertObject(GraphicObject& object, InstanceMetaData& instance);
    OctNode* GrowRoot(OctNode* root, const double center[3], const double halfSize[3]);
    // The frame's update of the content bounds.
    void UpdateNodes();
    // Writes the union of the roots' and the interactive
    // root's content boxes (nodes with all-zero extents left out); an octree
    // with nothing in it answers the inverted extremes. Answers whether the
    // octree has roots.
    bool GetBounds(double minimum[3], double maximum[3]) const;
    // Every node: roots in order, then the interactive root, pushed on a stack.
    void ForEachNode(const std::function<void(OctNode*)>& visit);
    // Removes a dying node from every culling record.
    void ForgetNode(OctNode* node);
    // The culling record of a camera, made from the prototype when absent.
    OctreeCulling& Culling(uint64_t key) { return fCullings[key]; }

    // Selects the camera whose culling records the nodes use (kNullKey: none).
    bool SetCulling(uint64_t key);
    void RemoveCulling(uint64_t key) { fCullings.Erase(key); }
    // The visible nodes for the camera, nearest first in the solid octrees.
    OctreeCulling* ViewFrustumCull(Camera& camera, CullResult& result);
    // Reads the finished occlusion queries of the selected camera.
    void CheckVisibleQueue();
    // Hands the last culling pass's visible nodes to the render engine and
    // issues the occlusion queries that are due. flags bit 0: the regular
    // roots' nodes, bit 1: the interactive root's.
    uint8_t QueueGeometry(Camera& camera, uint8_t passFlag, int32_t request[2], uint8_t flags);
    // The merge pass, run when a removal asked for it.
    void MergeNodes();
    void RemoveAllObjects();

    struct RootEntry {
        OctNode* root = nullptr;
        uint32_t count = 0;
    };
    std::vector<RootEntry> fRoots;
    int32_t fSizeValue = 32;
    uint64_t fSplitThreshold = 300000;
    float fUnusedScale = 1000000.0f;
    float fLooseness = 0.2f;
    uint8_t fNeedsUpdate = 1;
    uint8_t fNeedsMerge = 0;
    uint8_t fValue = 1;
    uint16_t fDisplayMode = 0;
    uint8_t fSelector = 0;
    KeyTable<OctreeCulling> fCullings;
    uint64_t fCullingID = kNullKey;
    OctreeCulling* fCulling = nullptr;
    uint8_t fPassFlag = 0;
    uint8_t fIsPointOctree = 0;
    // Set while a frame draws section caps. The queueing does not read it:
    // a node wholly cut away by a clip plane is queued, as clipped, only by
    // an octree whose display mode asks for that (0x40).
    uint8_t fSectionCapMark = 0;
    OctNode* fInteractiveRoot = nullptr;
    Systems* fSystems = nullptr;
    uint64_t fSceneKey = 0;

private:
    std::unique_ptr<OctNode> NewRoot(const double center[3], const double halfSize[3]);
};

// One scene: its key, its eleven octrees with their parameters, its view
// options and its crops' clip planes, as given and as cut by the clip volume.
class Scene {
public:
    Scene(Systems* systems, uint64_t mainCullingKey, uint64_t screenCullingKey, uint64_t sceneKey);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The octrees in visiting order: solid, large solid, wireframe, large
    // wireframe, unfilled, large unfilled, planar, large planar, screen,
    // large screen, point.
    std::array<Octree*, 11> Octrees() const;

    uint64_t fKey = 0;
    std::unique_ptr<Octree> fSolidOctree;
    std::unique_ptr<Octree> fLargeSolidOctree;
    std::unique_ptr<Octree> fUnfilledSolidOctree;
    std::unique_ptr<Octree> fLargeUnfilledSolidOctree;
    std::unique_ptr<Octree> fWireFrameOctree;
    std::unique_ptr<Octree> fLargeWireFrameOctree;
    std::unique_ptr<Octree> fPlanarOctree;
    std::unique_ptr<Octree> fLargePlanarOctree;
    std::unique_ptr<Octree> fScreenOctree;
    std::unique_ptr<Octree> fLargeScreenOctree;
    std::unique_ptr<Octree> fPointOctree;
    SceneOptions fOptions;
    // Set: "evictAllGeometry" leaves the scene's geometry alone.
    uint8_t fSkip = 0;
    CropPlaneMap fCropClipPlanes;
    // Written only while the clip volume has planes.
    CropPlaneMap fClippedCropClipPlanes;
};

// One object of the stacking-order overlap query, ordered by stacking order.
struct StackingOverlap {
    int32_t fStackingOrder = 0;
    GraphicObject* fObject = nullptr;
    InstanceMetaData* fInstance = nullptr;
    bool operator<(const StackingOverlap& other) const { return fStackingOrder < other.fStackingOrder; }
};

// Visits, for every octree of the instance's scene, each (mesh, instance)
// pair that `wanted` accepts and whose plan box overlaps the object's plan
// box placed by the instance; a pair met in several octrees is visited once
// per octree.
void ForEachPlanOverlap(Systems* systems, GraphicObject& object, InstanceMetaData& instance,
                        const std::function<bool(const InstanceMetaData&)>& wanted,
                        const std::function<void(Mesh&, InstanceMetaData&)>& visit);

// The objects of the instance's scene stacked above `threshold` whose plan
// boxes overlap the object's (one per stacking order), through the scene's
// octree roots.
void CollectOverlappingObjects(Systems* systems, GraphicObject& object, InstanceMetaData& instance, int32_t threshold,
                               std::set<StackingOverlap>& out);

// A frame-rate job's view of one node: for each culling identifier of the
// camera map (in camera-key order) not yet in `cameras`, a copy of the
// node's culling record taken under the node's lock (the copy owns no
// query), and a camera rebuilt from the record's culling matrix. An
// identifier the node has no record for is reported and gets no camera (its
// record entry stays default).
void CalculateOctnodeData(OctNode& node, const std::map<uint64_t, uint64_t>& cameraCullingIDs,
                          std::map<uint64_t, OctNodeCulling>& records, std::map<uint64_t, Camera>& cameras);

// Whether `node` is a live node of any octree of the scenes (the console's
// check before it follows a node address it was given).
bool IsValidOctNode(const std::vector<Scene*>& scenes, const void* node);

}  // namespace Quorv
