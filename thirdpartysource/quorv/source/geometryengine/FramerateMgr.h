#pragma once
// Moves geometry into video memory a little at a time, so a frame is drawn
// with what is already there while the rest arrives over the next frames.
// One worker group per scene; a newer job for a scene supersedes the one
// still queued or running for it (cooperatively: the old job sees its first
// flag and stops between steps).

#include "common/ThreadGroup.h"
#include "geometryengine/Camera.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Quorv {

class BatchBacking;
class IRenderEngine;
class InstanceMetaData;
class Mesh;
class OctNode;
class Systems;

// One frame-rate job, built by the geometry engine after culling, after a
// change set and while idle. The flags are hints written by one thread and
// read by another, not synchronisation.
struct FramerateJob {
    std::atomic<uint8_t> fFirst{0};      // superseded or cancelled
    uint8_t fStaticFrame = 0;            // copied into the redraw requests
    std::vector<OctNode*> fOctNodes;
    // Camera key to culling identifier: the view cameras, then the screen
    // cameras (an instance drawn in screen space takes the second).
    std::map<uint64_t, uint64_t> fCameraCullingIDs;
    std::map<uint64_t, uint64_t> fScreenCameraCullingIDs;
    // Copies of those cameras by culling identifier: the box test of the
    // mesh visits needs their planes, and the worker must not read the
    // engine's camera lists while the next frame replaces them.
    std::map<uint64_t, Camera> fCullingCameras;
    double fShadingValue = 0;            // the frame's shading value, 1.0 for a change set's loads
    std::atomic<uint8_t> fEnabled{1};    // whether the client is told
    uint64_t fScene = 0;
    std::atomic<uint8_t> fIdleJob{0};    // work remains
    uint64_t fSequence = 0;
    // Pairs loaded on the GL thread within the time slice.
    std::vector<std::pair<Mesh*, InstanceMetaData*>> fInstances;
    double fFactor = 0.1;                // time slice, seconds
};
using FramerateJobPtr = std::shared_ptr<FramerateJob>;

// The frame-rate manager's operations, in slot order; all run on the
// caller's thread.
class IFramerateMgr {
public:
    virtual ~IFramerateMgr() = default;
    // While disabled, submitted jobs are dropped.
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    // Takes the job over.
    virtual void Submit(FramerateJobPtr job) = 0;
    // Cancels every scene's current job; `notify` keeps it enabled, so a
    // still-queued cancelled job sends its one redraw request.
    virtual void CancelAll(bool notify) = 0;
    virtual void CancelAllAndWait(bool notify) = 0;
    virtual void WaitForAll() = 0;
    // A queued or running job in any scene's group.
    virtual bool IsBusy() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

class FramerateMgr : public IFramerateMgr {
public:
    using Group = ThreadGroup<FramerateJobPtr>;

    // workerThreads: 1 for the background manager, 0 for the interactive one
    // (its jobs run on the submitting thread).
    FramerateMgr(Systems* systems, uint8_t workerThreads, bool interactive);
    ~FramerateMgr() override;
    FramerateMgr(const FramerateMgr&) = delete;
    FramerateMgr& operator=(const FramerateMgr&) = delete;

    void Disable() override { fEnabled = false; }
    void Enable() override { fEnabled = true; }
    void Submit(FramerateJobPtr job) override;
    void CancelAll(bool notify) override;
    void CancelAllAndWait(bool notify) override;
    void WaitForAll() override;
    bool IsBusy() override;
    void Pause() override;
    void Resume() override;

    // The job function of every scene's group.
    void ManageFramerate(FramerateJobPtr& job);
    // Visits the node's two work lists (its leaf and its large objects)
    // from their cursors, each pair for its instance's camera; answers
    // whether both lists were gone through to their ends (the job was not
    // stopped).
    bool ProcessWorkLists(FramerateJob& job, OctNode& node, IRenderEngine* engine, std::set<BatchBacking*>& touched);

    struct SceneEntry {
        std::unique_ptr<Group> fGroup;
        FramerateJobPtr fCurrent;
    };

    // Held while a job places pairs, by the high-priority stream and by each
    // level request of the visits: the jobs of one manager, whatever their
    // scene, never place pairs at the same time.
    std::mutex fJobLock;
    std::map<uint64_t, SceneEntry> fScenes;
    uint8_t fWorkerThreads;
    bool fInteractive;
    std::atomic<bool> fEnabled{true};
    Systems* fSystems;

private:
    static void Cancel(SceneEntry& entry, bool notify);
    void Redraw(const FramerateJob& job, uint64_t target, uint8_t moreWork, uint8_t final);
};

}  // namespace Quorv
