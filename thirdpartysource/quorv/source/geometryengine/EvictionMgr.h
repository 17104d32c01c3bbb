#pragma once
// Frees the video and main memory held by levels of detail the cameras no
// longer show. While the "quorvEviction" option is on, a thread of its own
// runs at most one pass every two seconds, only while the engine is idle, for
// at most ten milliseconds: it drops every level of a (mesh, instance) pair
// that camera 0 does not show and that joined its batch more than three
// seconds ago, and, for an object outside camera 0's view, the shown level
// too. The debug console also evicts everything on request.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace Quorv {

class GraphicObject;
class IRenderEngine;
class InstanceMetaData;
class Mesh;
class ISystems;
struct Camera;

// What a pass needs of the engine that owns the objects: the graphics
// engine answers it, so the manager stays below the engine core.
class EvictionHost {
public:
    using Pass = std::function<void(std::map<uint64_t, GraphicObject>&, std::vector<Camera>&)>;
    // Runs `pass` over the objects and the cameras, with the engine lock
    // held, when the lock can be had at once and neither the tessellation
    // pool nor the frame-rate manager has work; answers whether it ran.
    virtual bool RunWhenIdle(const Pass& pass) = 0;

protected:
    ~EvictionHost() = default;
};

class IEvictionMgr {
public:
    virtual ~IEvictionMgr() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Drops the stale levels of one pair; true when none was dropped.
    virtual bool EvictInstance(Mesh& mesh, InstanceMetaData& instance, bool notVisible) = 0;
};

class EvictionMgr : public IEvictionMgr {
public:
    explicit EvictionMgr(ISystems* systems);
    // Stops and joins a thread still running.
    ~EvictionMgr() override;
    EvictionMgr(const EvictionMgr&) = delete;
    EvictionMgr& operator=(const EvictionMgr&) = delete;

    // Starts the thread on the shader path while "quorvEviction" is on; once.
    void Start() override;
    void Stop() override;
    bool EvictInstance(Mesh& mesh, InstanceMetaData& instance, bool notVisible) override;

    // The engine the thread's passes run in; none until the engine sets it.
    void SetHost(EvictionHost* host) { fHost = host; }
    // One cycle of the thread once a pass is due: a pass over the engine's
    // objects when its host is idle. Answers whether the pass ran.
    bool RunCycle();
    // One pass: from a random object, object after object (round the map)
    // until the pass budget is spent.
    void EvictionPass(std::map<uint64_t, GraphicObject>& objects, std::vector<Camera>& cameras);
    bool IsThreadRunning() const { return fThread.joinable(); }

    // The first object of a pass for a random number 0 to 32767 and a map of
    // `count` objects (0 for an empty map).
    static uint64_t FirstObjectIndex(int32_t random, uint64_t count);

    ISystems* fSystems;
    std::atomic<EvictionHost*> fHost{nullptr};
    std::atomic<bool> fRunning{true};
    int64_t fLastPass;             // steady-clock nanoseconds
    int64_t fLastVisibilityCheck;  // steady-clock nanoseconds
    std::thread fThread;
    int64_t fLevelAge = 3;            // seconds
    int64_t fVisibilityInterval = 10; // seconds
    int64_t fPassInterval = 2;        // seconds
    int64_t fPassBudget = 10;         // milliseconds

private:
    void Run();

    std::mutex fWakeLock;
    std::condition_variable fWake;
    std::minstd_rand fRandom;
};

// EvictInstance for every solid mesh of every instance of the object that
// the evict-all command does not leave alone (display flag 0x4).
void EvictObjectInstances(IEvictionMgr& manager, GraphicObject& object, bool notVisible);

// The evict-all command's walk: EvictInstance for every mesh of the object
// (all four lists) with every instance of it that belongs to one of `scenes`
// and has no display flag 0x4.
void EvictSceneInstances(IEvictionMgr& manager, GraphicObject& object, const std::set<uint64_t>& scenes,
                         bool notVisible);

// Takes level `level` of the pair out of its batch and frees its blocks, gives
// the mesh an empty record for that level and empties its texture-coordinate
// lists. Answers false (a level was dropped).
bool EvictLevel(IRenderEngine* renderEngine, Mesh& mesh, InstanceMetaData& instance, uint64_t level);

}  // namespace Quorv
