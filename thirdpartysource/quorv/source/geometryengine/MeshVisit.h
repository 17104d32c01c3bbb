#pragma once
// The frame-rate job's per-pair step: the detail level a camera needs of a
// mesh, and the request for it. A level not built yet goes to the
// tessellation pool; a built one is placed into its node's batches (in RAM;
// the caller publishes the backings of its update set), and the camera is
// switched to it once the backing has published it (the level is ready).

#include "common/Systems.h"
#include "geometryengine/VertexStreamJob.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

namespace Quorv {

struct Camera;
class BatchBacking;
class IRenderEngine;
class InstanceMetaData;
class Mesh;
class OctNode;
struct OctNodeCulling;
class TessellationMgr;

// The visit's own rules have it hold a shared reference on the mesh's
// graphic object for its duration; the object map's rules keep every graphic
// object by value in the map, so no shared reference to one can exist. The
// map's rules, which say how objects are owned, hold: the visit takes none,
// and an object leaves the map only once the frame jobs that visit its
// meshes are cancelled or done.
struct MeshVisit {
    Mesh* fMesh = nullptr;
    InstanceMetaData* fInstance = nullptr;
    // -1: the finest level the mesh already has; otherwise chosen for the camera.
    int64_t fRequestedLevel = 0;
    const Camera* fCamera = nullptr;
    const OctNodeCulling* fCulling = nullptr;
    uint64_t fCameraID = 0;
    IRenderEngine* fEngine = nullptr;
    OctNode* fNode = nullptr;
    TessellationMgr* fTessellation = nullptr;
    // The object provider of the request, handed on to the tessellation job
    // it posts.
    void* fProvider = nullptr;
    // The caller's update set: the backings of the render data the request
    // creates (and, when the caller asks for the stream update, of a level
    // that arrived), which the caller then publishes.
    std::set<BatchBacking*>* fTouched = nullptr;
    // Set when the caller asks for it (it holds the engine's lock): a level
    // that arrived for the camera also gets its vertex-attribute stream
    // update, on this pool (made on first use).
    std::shared_ptr<VertexStreamGroup>* fStreamPool = nullptr;
    // The frame-rate manager's job lock: the level request runs holding it
    // (none: the caller needs no such lock).
    std::mutex* fVisitLock = nullptr;
    // The render engine's texture-resolution choice (its systems object's
    // hook; none, or an empty one: the engine chooses no resolutions).
    const TextureLevelChooser* fChooseTextureLevel = nullptr;
    // The texture resolution is chosen only when the first is clear or the
    // second set.
    bool fFirstFlag = false;
    bool fSecondFlag = false;
    // Stamp the level's record with the time of this use.
    bool fStampLevel = false;
};

// Answers whether the pair changed (a level placed or switched).
bool VisitMesh(const MeshVisit& visit);
// `position` is the level's place in the mesh's level list.
bool RequestMeshLOD(const MeshVisit& visit, uint64_t position);

}  // namespace Quorv
