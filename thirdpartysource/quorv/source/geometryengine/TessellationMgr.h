#pragma once
// Builds the meshes of graphic objects on worker threads. The engine core
// hands it one job per piece of work, suspends and resumes the pool around
// scene changes, cancels the jobs of objects that go away and re-orders the
// queue when the view settles: large objects near the eye and the line of
// sight first, whole meshes and level 0 after the other levels.

#include "common/ThreadGroup.h"
#include "geometryengine/Camera.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

namespace Quorv {

class GraphicObject;
class Systems;

struct TessellateGeometryJob {
    // Read by the workers while a cancellation may clear it.
    std::atomic<GraphicObject*> fObject{nullptr};
    void* fCreatorData = nullptr;
    int64_t fMeshIndex = -1;  // -1: every mesh of the class
    int32_t fLevel = -1;      // -1: the whole mesh
    uint16_t fDisplayMode = 0;
    std::atomic<bool> fCancelled{false};
};
using TessellationJob = std::shared_ptr<TessellateGeometryJob>;

// What the manager asks of the graphics engine and the host's client services.
class TessellationHost {
public:
    virtual ~TessellationHost() = default;
    // A new tessellation thread starts (the client services' set-up, with false).
    virtual void SetupThread(bool release) { (void)release; }
    // The host's mesh data of an object, null when the host no longer has it.
    virtual void* AcquireMeshData(uint64_t hostID) = 0;
    virtual void ReleaseMeshData(void* meshData) { (void)meshData; }
    // Builds the object's meshes; false on failure.
    virtual bool BuildGraphicObject(GraphicObject& object, void* meshData, uint16_t displayMode, int64_t meshIndex,
                                    int32_t level, bool workerThread) = 0;
    virtual void ReportFailedInstance(uint64_t hostID, const void* sourcePtr) { (void)hostID, (void)sourcePtr; }
    // The engine's first camera, null when there is none.
    virtual const Camera* FirstCamera() { return nullptr; }

    // Objects whose whole-object tessellation finished, and their count.
    std::mutex fHandoffLock;
    std::set<GraphicObject*> fHandoffSet;
    int32_t fProgressAdvance = 0;
};

// The view a priority is computed against.
struct TessellationView {
    double direction[3] = {0, 0, -1};
    double eye[3] = {0, 0, 0};
    bool perspective = false;
    static TessellationView Of(const Camera& camera);
};

class TessellationMgr {
public:
    using Group = ThreadGroup<TessellationJob>;

    TessellationMgr(Systems* systems, TessellationHost* host);
    ~TessellationMgr();

    void ProcessJob(TessellationJob& job);
    static double JobPriority(const TessellationView& view, const TessellateGeometryJob& job);

    // Enters the job in its object's pending set and queues it.
    void AddJob(const TessellationJob& job);
    void Suspend();
    void Resume();
    // Marks the object's pending jobs cancelled and detaches them; with
    // `suspend` the pool is held while doing so.
    void CancelObjectJobs(GraphicObject& object, bool suspend, bool cancel);
    // Posts a new order once the view has settled (see the algorithm).
    void PrioritizeTessellation(double interval);
    // Queued plus executing jobs; false when a lock was busy.
    bool PeekJobCount(uint64_t& count) { return fGroup->TryPeekJobCount(count); }
    void WaitForAll() { fGroup->WaitForAll(); }
    // Without waiting for the pool: 0 idle (also without a pool), 1 jobs
    // queued or running, 2 the pool's locks are held elsewhere.
    int32_t JobState();

    Group& ThreadGroupOf() { return *fGroup; }

    std::mutex fLock;
    uint64_t fValue = 3;
    std::shared_ptr<Group> fGroup;
    Systems* fSystems;
    TessellationHost* fHost;
    Camera fCamera;
    double fLastOrderTime = 0;
    bool fOrderPosted = true;
    int32_t fLastCount = 0;

private:
    double Now() const;
};

}  // namespace Quorv
