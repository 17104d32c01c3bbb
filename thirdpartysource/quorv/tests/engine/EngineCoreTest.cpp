// The engine core's parts on a real headless GL context: the frame-rate
// managers (superseding, cancelling, waiting, the job's redraw requests),
// the geometry engine (registration, octree order, identifier pool), the
// graphics engine's set-up and teardown, backgrounds and the render queue's
// engine value; the backings' update cancels frame-rate jobs in flight.
#include "../scene/SceneFixture.h"

#include "common/ClientServices.h"
#include "common/IBackgroundProvider.h"
#include "common/SceneProviders.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "enginecore/RenderQueue.h"
#include "geometryengine/TessellationMgr.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/LightingEngine.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"
#include "session/RemoteEngine.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Plays the host for the tests. Redraw requests can arrive from a worker thread while the test
// thread reads them, so the request list is reached under the mutex on both sides.
class RecordingClient : public ClientServices {
public:
    bool OffersBackgroundContext() override { return offers; }
    bool ActivateBackgroundContext(bool) override { return false; }
    void RequestRedraw(const RedrawRequest& request) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(request);
    }
    void NotifyNewWorker() override { ++newWorkers; }
    // Hands back a copy made under the lock, so the caller can count and index it after the lock
    // is gone, even if a worker appends another request meanwhile.
    std::vector<RedrawRequest> Requests()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    // The answer to OffersBackgroundContext. It has to be set before Initialize, because the tests
    // look at the engine's background context right after that call.
    bool offers = false;
    int newWorkers = 0;
    std::mutex mutex;
    std::vector<RedrawRequest> requests;
};

// Sets the scene and leaves the other fields at their defaults. With no instance list, the job
// goes through the group of its scene instead of loading pairs at once.
FramerateJobPtr Job(uint64_t scene)
{
    auto job = std::make_shared<FramerateJob>();
    job->fScene = scene;
    return job;
}

// Gives the frame-rate tests a registry with a recording client but no engine. A test that needs a
// geometry or render engine makes it itself.
class FramerateTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        systems.SetClientServices(&client);
    }
    void TearDown() override
    {
        // The entry has to be emptied before the registry is destroyed: a registry deletes client
        // services that are still registered, and this client is a member of the fixture, not a
        // heap object.
        systems.SetClientServices(nullptr);
        GLTest::TearDown();
    }
    // Jobs are taken on the shader path only: with it off, Submit drops them, as the "basic path"
    // case of DroppedJobsLeaveNoSceneEntry shows.
    AdvancedPath shaderPath{true};
    RecordingClient client;
    // Declared after client, so it is destroyed first and its pointer to the client cannot outlive
    // the client.
    Systems systems;
};

TEST_F(FramerateTest, AJobOnTheWorkerSendsOneFinalRequestForItsScene)
{
    FramerateMgr manager(&systems, 1, false);
    manager.Submit(Job(7));
    manager.WaitForAll();
    const auto requests = client.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fTarget, 7u);
    EXPECT_EQ(requests[0].fFinal[0], 1);
    EXPECT_EQ(requests[0].fFinal[1], 1);
    EXPECT_EQ(client.newWorkers, 1);  // once per new scene
    // A second job for scene 7 finds the scene's entry in place, so the worker notice is not
    // repeated and the count stays at 1.
    manager.Submit(Job(7));
    manager.WaitForAll();
    EXPECT_EQ(client.newWorkers, 1);
}

TEST_F(FramerateTest, ASupersededQueuedJobSendsNothingAndTheNewerOneRuns)
{
    FramerateMgr manager(&systems, 1, false);
    // The first job creates the entry and group of scene 3 and runs to its end, so its request is
    // requests[0]. The pause that follows then keeps the next two jobs in the queue.
    manager.Submit(Job(3));
    manager.WaitForAll();
    manager.Pause();
    FramerateJobPtr older = Job(3), newer = Job(3);
    // Both jobs are for scene 3, so this mark is what tells the newer job's request from one the
    // older job might have sent.
    newer->fStaticFrame = 1;
    manager.Submit(older);
    EXPECT_TRUE(manager.IsBusy());
    manager.Submit(newer);
    // Superseding marks the queued job as cancelled and also switches it off, so it ends without a
    // request. The total below is therefore 1 for the first job, 0 for the older and 1 for the
    // newer.
    EXPECT_EQ(older->fFirst, 1);
    EXPECT_EQ(older->fEnabled, 0);
    manager.Resume();
    manager.WaitForAll();
    const auto requests = client.Requests();
    ASSERT_EQ(requests.size(), 2u);  // the first job's and the newer one's
    EXPECT_EQ(requests[1].fStaticFrame, 1);
    EXPECT_EQ(requests[1].fFinal[0], 1);
    EXPECT_FALSE(manager.IsBusy());
}

TEST_F(FramerateTest, CancellingAQueuedJobNotifiesOnlyWhenAsked)
{
    for (bool notify : {true, false}) {
        RecordingClient local;
        systems.SetClientServices(&local);
        // Declared after the local client, so the manager is destroyed first and the client is
        // still there for whatever its worker does until then.
        FramerateMgr manager(&systems, 1, false);
        manager.Submit(Job(1));
        manager.WaitForAll();
        manager.Pause();
        FramerateJobPtr job = Job(1);
        manager.Submit(job);
        manager.CancelAll(notify);
        // The notice hangs on this flag. A job cancelled with notice stays enabled and still sends
        // a request when the group resumes, which makes 2 with the first job's. Without notice it
        // is switched off and the count stays at 1.
        EXPECT_EQ(job->fEnabled, notify ? 1 : 0);
        EXPECT_EQ(job->fIdleJob, 1);
        manager.Resume();
        manager.WaitForAll();
        const auto requests = local.Requests();
        ASSERT_EQ(requests.size(), notify ? 2u : 1u) << notify;
        if (notify) {
            // The short path: no more work, not final.
            EXPECT_EQ(requests[1].fMoreWork, 0);
            EXPECT_EQ(requests[1].fFinal[0], 0);
        }
    }
}

// Resuming and the two waits go through each group under its lock: while
// another thread holds it, none of them returns.
TEST_F(FramerateTest, ResumeAndTheWaitsTakeEachGroupsLock)
{
    FramerateMgr manager(&systems, 1, false);
    // One finished job is enough to create the entry for scene 6, whose group is then locked from
    // outside. The reference stays good because the manager keeps the entry after the job is done.
    manager.Submit(Job(6));
    manager.WaitForAll();
    FramerateMgr::Group& group = *manager.fScenes.at(6).fGroup;
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"Resume", [&] { manager.Resume(); }},
        {"WaitForAll", [&] { manager.WaitForAll(); }},
        {"CancelAllAndWait", [&] { manager.CancelAllAndWait(false); }},
    };
    for (const Case& c : cases) {
        // Resume needs something to undo, while the two waits run on an idle group that is not
        // paused. The pause comes before this thread takes the group's lock, since std::mutex must
        // not be locked twice by one thread.
        if (std::string(c.name) == "Resume")
            manager.Pause();
        // Atomic because the calling thread writes it while this thread reads it.
        std::atomic<bool> returned{false};
        std::unique_lock<std::mutex> held(group.fAPILock);
        std::thread caller([&] {
            c.call();
            returned = true;
        });
        // Gives a call that ignored the lock ample time to return and be noticed. A slow start of
        // the thread cannot make the check fail, since the flag then simply stays false.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(returned) << c.name << " waits for the group's lock";
        // The lock must be given up before the join; otherwise this thread would wait for a thread
        // that is itself waiting for the lock.
        held.unlock();
        caller.join();
        EXPECT_TRUE(returned) << c.name;
    }
    // The first case paused the group and resumed it, and the two waits after it must not have
    // left it suspended.
    EXPECT_FALSE(group.IsSuspended()) << "resumed";
}

TEST_F(FramerateTest, DroppedJobsLeaveNoSceneEntry)
{
    // Each row turns off exactly one of the three conditions and leaves the other two on, so a job
    // that is dropped can be put down to that one condition.
    struct Case {
        const char* name;
        bool shaderPath, settingOn, enabled;
    } cases[] = {
        {"basic path", false, true, true},
        {"switched off", true, false, true},
        {"disabled", true, true, false},
    };
    for (const Case& c : cases) {
        AdvancedPath path(c.shaderPath);
        DebugSettings::Get().framerateMgrEnabled = c.settingOn;
        FramerateMgr manager(&systems, 1, false);
        IFramerateMgr& api = manager;  // callers may hold the manager by its interface
        if (!c.enabled)
            api.Disable();
        api.Submit(Job(2));
        EXPECT_TRUE(manager.fScenes.empty()) << c.name;
        EXPECT_FALSE(api.IsBusy()) << c.name;
        // The settings object is shared by the whole process, so the switch is put back before the
        // next case and before the manager below that has to take its job.
        DebugSettings::Get().framerateMgrEnabled = true;
    }
    EXPECT_TRUE(client.Requests().empty());
    // Enabled again, a job is taken.
    FramerateMgr manager(&systems, 1, false);
    // The counterpart of the dropped jobs: Disable followed by Enable leaves a manager that takes
    // the job, creates the scene entry and sends one request.
    IFramerateMgr& api = manager;
    api.Disable();
    api.Enable();
    api.Submit(Job(2));
    api.WaitForAll();
    EXPECT_EQ(manager.fScenes.count(2), 1u);
    EXPECT_EQ(client.Requests().size(), 1u);
}

TEST_F(FramerateTest, UnthreadedJobsRunOnTheSubmittingThread)
{
    // Restored whatever the checks below do.
    struct Restore {
        // A failed ASSERT returns from the test body at once, and a destructor still runs then.
        // Plain assignments at the end would be skipped and the settings would leak into later
        // tests.
        ~Restore()
        {
            DebugSettings::Get().framerateThreaded = true;
            DebugSettings::Get().quorvEviction = false;
        }
    } restore;
    DebugSettings::Get().framerateThreaded = false;
    DebugSettings::Get().quorvEviction = true;
    std::thread::id ran;
    struct ThreadClient : RecordingClient {
        // No lock is needed around this write: with threading off, the request is made on the
        // submitting thread, inside Submit.
        std::thread::id* ran;
        void RequestRedraw(const RedrawRequest& request) override
        {
            *ran = std::this_thread::get_id();
            RecordingClient::RequestRedraw(request);
        }
    } local;
    local.ran = &ran;
    systems.SetClientServices(&local);
    // Off the GL thread the job ends with a request for its scene.
    std::thread other([] {});
    // The identifier has to be read before the join, because a joined thread reports the empty
    // identifier. It names a thread other than this one, so the submitting thread does not count
    // as the GL thread.
    systems.SetMainThreadID(other.get_id());
    other.join();
    FramerateMgr manager(&systems, 1, false);
    manager.Submit(Job(4));
    EXPECT_EQ(ran, std::this_thread::get_id());
    const auto requests = local.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fFinal[0], 1);  // the job ran through, not cancelled
    // One notice for the new scene and one more because eviction is on, which makes 2 although the
    // job itself ran without a worker.
    EXPECT_EQ(local.newWorkers, 2);  // one more while eviction is on
}

TEST_F(FramerateTest, ANewScenesGroupAsksForOneMoreWorkerWhileEvictionIsOn)
{
    // Restored whatever the checks below do.
    struct Restore {
        ~Restore() { DebugSettings::Get().quorvEviction = false; }
    } restore;
    // Unlike the client of the unthreaded test, this one is called from the scene's worker, so the
    // thread identifier is written under the mutex.
    struct ThreadClient : RecordingClient {
        std::thread::id ran;
        void RequestRedraw(const RedrawRequest& request) override
        {
            {
                // The inner block ends the lock before the base class is called.
                // RecordingClient::RequestRedraw takes the same mutex, which is not recursive, so
                // holding it across the call would block the worker for good.
                std::lock_guard<std::mutex> lock(mutex);
                ran = std::this_thread::get_id();
            }
            RecordingClient::RequestRedraw(request);
        }
    };
    for (const bool eviction : {false, true}) {
        DebugSettings::Get().quorvEviction = eviction;
        ThreadClient local;
        systems.SetClientServices(&local);
        FramerateMgr manager(&systems, 1, false);
        manager.Submit(Job(4));
        manager.WaitForAll();
        EXPECT_EQ(manager.fScenes.count(4), 1u) << eviction;
        // Without eviction the new scene accounts for 1 notice; with it a second one is added.
        // Client and manager are new in each pass, so the counts do not add up across passes.
        EXPECT_EQ(local.newWorkers, eviction ? 2 : 1);
        // The job ran through on the scene's worker, not on the submitting
        // thread, and ended with its final request for its scene.
        const auto requests = local.Requests();
        ASSERT_EQ(requests.size(), 1u) << eviction;
        EXPECT_EQ(requests[0].fTarget, 4u) << eviction;
        EXPECT_EQ(requests[0].fFinal[0], 1) << eviction;
        EXPECT_NE(local.ran, std::this_thread::get_id()) << eviction;
        // The local client goes at the end of the pass, so the fixture's client takes the entry
        // back first; otherwise the registry would keep a pointer to a destroyed object.
        systems.SetClientServices(&client);
    }
}

TEST_F(FramerateTest, AnInstanceListLoadsAtOnceAndSkipsPairsWithoutBuffers)
{
    TestRenderEngine engine;
    ClientEntry entry(engine.systems, &client);
    // Makes this thread the GL thread, so the manager can load the listed pairs right here. That
    // is why the checks follow Submit without a wait.
    engine.systems.SetMainThreadID(std::this_thread::get_id());
    SceneObject ready, missing;
    ready.object.AddMesh(0, MakeMesh({MakeLevel(3, 1)}));
    missing.object.AddMesh(0, MakeMesh({MakeLevel(3, 1)}));
    InstanceMetaData& placed = ready.AddInstance(Translation(0, 0, 0));
    InstanceMetaData& bare = missing.AddInstance(Translation(1, 0, 0));
    Mesh& readyMesh = ready.object.MeshesOfClass(0)[0];
    BatchBacking backing(&engine.systems, 0);
    // Just this pair is given a backing. The other pair has a mesh and an instance but nothing to
    // load from, which is what leads to the logged message.
    placed.RenderData(readyMesh)->fBacking = &backing;

    FramerateMgr manager(&engine.systems, 1, false);
    FramerateJobPtr job = Job(9);
    // The pair without buffers comes first, so the request for the second one shows that the list
    // is carried on with after a pair is skipped.
    job->fInstances = {{&missing.object.MeshesOfClass(0)[0], &bare}, {&readyMesh, &placed}};
    LogCapture log;
    manager.Submit(job);
    EXPECT_NE(log.Text().find("missing render data -- cannot load to VRAM"), std::string::npos);
    const auto requests = client.Requests();
    ASSERT_EQ(requests.size(), 1u);  // ran here, at once, for the loaded object only
    // For an instance list the target is the address of the loaded object, not the job's scene 9.
    // No scene entry is made either, as the check on fScenes shows.
    EXPECT_EQ(requests[0].fTarget, reinterpret_cast<uint64_t>(&ready.object));
    EXPECT_EQ(requests[0].fFinal[0], 1);
    EXPECT_EQ(requests[0].fFinal[1], 1);
    EXPECT_TRUE(manager.fScenes.empty());
    // The backing is declared after the scene objects and so is destroyed before them. Clearing
    // the pointer keeps the render data from naming a destroyed backing while its object is taken
    // down.
    placed.RenderData(readyMesh)->fBacking = nullptr;
}

TEST_F(FramerateTest, UpdateBackingsCancelsOnlyJobsInFlight)
{
    TestRenderEngine engine;
    ClientEntry entry(engine.systems, &client);
    GeometryEngine geometry(&engine.systems);
    RenderBackings backings(&engine.systems);
    std::map<uint64_t, GraphicObject> objects;
    // This manager belongs to the geometry engine registered in the same Systems that the backings
    // were given, and so UpdateBackings finds it without being handed it.
    FramerateMgr& manager = *geometry.GetFramerateMgr();

    FramerateJobPtr done = Job(5);
    manager.Submit(done);
    // The job has to be finished before the update, or it would count as in flight and be
    // cancelled. Its fFirst staying 0 shows that a finished job is not marked afterwards.
    manager.fScenes[5].fGroup->WaitForAll();
    backings.UpdateBackings(objects);  // nothing in flight: the finished job stays as it is
    EXPECT_EQ(done->fFirst, 0);

    manager.Pause();
    // Held in the queue by the pause, this job is certain to be in flight when the backings are
    // updated; on a running group it could have finished by then.
    FramerateJobPtr queued = Job(5);
    manager.Submit(queued);
    backings.UpdateBackings(objects);
    EXPECT_EQ(queued->fFirst, 1);
    EXPECT_EQ(queued->fEnabled, 1);  // cancelled with notice
    manager.Resume();
}

TEST_F(FramerateTest, GeometryEngineRegistersItselfAndVisitsOctreesInOrder)
{
    {
        // The engine lives in its own block so that the check after the block can see its
        // destructor take the entry out of the registry.
        GeometryEngine geometry(&systems);
        EXPECT_EQ(systems.GeometryEngineIfAny(), &geometry);
        EXPECT_EQ(geometry.GetFramerateMgr()->fWorkerThreads, 1);
        EXPECT_FALSE(geometry.GetFramerateMgr()->fInteractive);
        // No worker threads means that jobs of the interactive manager run on the thread that
        // submits them.
        EXPECT_EQ(geometry.GetInteractiveFramerateMgr()->fWorkerThreads, 0);
        EXPECT_TRUE(geometry.GetInteractiveFramerateMgr()->fInteractive);

        // Puts a scene straight into the table under identifier 11, so the octree walk can be
        // checked without synchronising objects.
        geometry.fScenes[11] = std::make_unique<Scene>(&systems, 1, 2, 11);
        std::vector<Octree*> seen;
        geometry.ForEachOctree(11, [&](Octree* octree) { seen.push_back(octree); });
        const Scene& scene = *geometry.fScenes[11];
        // The expected order is five kinds, each with its normal octree followed by its large one,
        // and then the point octree, which has no large partner: 5 * 2 + 1 = 11 visits.
        const std::vector<Octree*> expected = {
            scene.fSolidOctree.get(),   scene.fLargeSolidOctree.get(),  scene.fWireFrameOctree.get(),
            scene.fLargeWireFrameOctree.get(), scene.fUnfilledSolidOctree.get(),
            scene.fLargeUnfilledSolidOctree.get(), scene.fPlanarOctree.get(), scene.fLargePlanarOctree.get(),
            scene.fScreenOctree.get(),  scene.fLargeScreenOctree.get(), scene.fPointOctree.get()};
        EXPECT_EQ(seen, expected);
        seen.clear();
        // An unknown scene is passed over in silence: the callback is not run.
        geometry.ForEachOctree(12, [&](Octree* octree) { seen.push_back(octree); });
        EXPECT_TRUE(seen.empty());

        // Most recently released first, else the next number.
        EXPECT_EQ(geometry.NewID(), 0u);
        EXPECT_EQ(geometry.NewID(), 1u);
        EXPECT_EQ(geometry.NewID(), 2u);
        // Released numbers are handed out like a stack. After 0, 1 and 2 are taken, releasing 0
        // and then 2 leaves 2 on top, so the next calls give 2, then 0, and then the fresh number
        // 3.
        geometry.ReleaseID(0);
        geometry.ReleaseID(2);
        EXPECT_EQ(geometry.NewID(), 2u);
        EXPECT_EQ(geometry.NewID(), 0u);
        EXPECT_EQ(geometry.NewID(), 3u);
    }
    EXPECT_EQ(systems.GeometryEngineIfAny(), nullptr);
}

// ---------------------------------------------------------------------------

class EngineTest : public GLTest {
protected:
    AdvancedPath shaderPath{true};
    // Each engine here is a local of its test, with a registry of its own, and is therefore
    // destroyed before this client.
    RecordingClient client;
};

TEST_F(EngineTest, InitializeWithoutClientServicesFailsAndRegistersNothing)
{
    GraphicsEngine engine;
    LogCapture log;
    // A null client is refused with 1 before the parts are built, so the geometry engine and the
    // tessellation manager are still null afterwards.
    EXPECT_EQ(engine.Initialize(nullptr), 1);
    EXPECT_NE(log.Text().find("Client must provide ClientServices"), std::string::npos);
    EXPECT_EQ(engine.GetGeometryEngine(), nullptr);
    EXPECT_EQ(engine.GetTessellationMgr(), nullptr);
    // The query answers null and also logs a message, which the next check reads, so this call
    // must come before it.
    EXPECT_EQ(engine.GetSystems().GetClientServices(), nullptr);
    EXPECT_NE(log.Text().find("clientServices not available"), std::string::npos);
    // The engine's own registry entry and the material manager come from the constructor, so they
    // are present although Initialize failed.
    EXPECT_EQ(engine.GetSystems().GetGraphicsEngine(), &engine);
    EXPECT_NE(engine.GetMaterialMgr(), nullptr);
}

// Before Initialize there are no frame-rate managers to hold: the console's
// pause and resume only set the engine's flag.
TEST_F(EngineTest, PauseAndResumeBeforeInitializeOnlySetTheFlag)
{
    GraphicsEngine engine;
    ASSERT_EQ(engine.GetGeometryEngine(), nullptr);
    EXPECT_EQ(engine.Debug("quorvPause"), "ok");
    EXPECT_TRUE(engine.IsPaused());
    EXPECT_EQ(engine.Debug("quorvPause"), "ok") << "a second pause changes nothing";
    EXPECT_TRUE(engine.IsPaused());
    EXPECT_EQ(engine.Debug("quorvResume"), "ok");
    EXPECT_FALSE(engine.IsPaused());
    // The settings outlive this engine, so the shared pause flag is cleared here whatever the
    // console calls left in it; a flag left on would affect the tests that follow.
    DebugSettings::Get().paused = false;
}

// An initialised engine's pause holds the tessellation pool as well as the
// frame-rate work; the resume lets both run again.
TEST_F(EngineTest, PauseHoldsTheTessellationPoolAndResumeLetsItRun)
{
    GraphicsEngine engine;
    ASSERT_EQ(engine.Initialize(&client), 0);
    ASSERT_NE(engine.GetTessellationMgr(), nullptr);
    const auto& pool = engine.GetTessellationMgr()->ThreadGroupOf();
    EXPECT_FALSE(pool.IsSuspended());
    EXPECT_EQ(engine.Debug("quorvPause"), "ok");
    EXPECT_TRUE(pool.IsSuspended());
    EXPECT_TRUE(DebugSettings::Get().paused);
    // A change set that stops the background work leaves the paused pool
    // paused.
    GraphicObject& object = engine.fObjects[3];
    // The object starts with one instance and ends with none, which proves that the change set was
    // really worked through during the pause and not just put off.
    object.AddInstance(InstanceKey(), InstanceMetaData());
    object.fChangeFlags = 0x40;
    engine.GetGeometryEngine()->ProcessChangeSet({&object}, false);
    EXPECT_TRUE(object.fInstances.empty());
    EXPECT_TRUE(pool.IsSuspended()) << "the console's pause holds";
    EXPECT_EQ(engine.Debug("quorvResume"), "ok");
    EXPECT_FALSE(pool.IsSuspended());
    EXPECT_FALSE(DebugSettings::Get().paused);
    // A pool held while this engine is not paused is let run by a resume,
    // and a second pause holds a pool that was let run meanwhile.
    engine.GetTessellationMgr()->Suspend();
    ASSERT_TRUE(pool.IsSuspended());
    EXPECT_EQ(engine.Debug("quorvResume"), "ok");
    EXPECT_FALSE(pool.IsSuspended()) << "resume acts whatever the engine's own flag says";
    EXPECT_EQ(engine.Debug("quorvPause"), "ok");
    // The reverse mismatch: the engine still counts as paused while its pool runs, so the second
    // pause must act on the pool and not stop at the flag.
    engine.GetTessellationMgr()->ThreadGroupOf().Resume();
    ASSERT_FALSE(pool.IsSuspended());
    EXPECT_EQ(engine.Debug("quorvPause"), "ok");
    EXPECT_TRUE(pool.IsSuspended()) << "every pause holds the pool";
    EXPECT_EQ(engine.Debug("quorvResume"), "ok");
    engine.Deinitialize();
}

// The console's pause holds the background frame-rate manager's groups; the
// interactive manager's jobs run on the thread that submits them and are
// never held.
TEST_F(EngineTest, PauseHoldsOnlyTheBackgroundFramerateManager)
{
    GraphicsEngine engine;
    ASSERT_EQ(engine.Initialize(&client), 0);
    FramerateMgr* background = engine.GetGeometryEngine()->GetFramerateMgr();
    FramerateMgr* interactive = engine.GetGeometryEngine()->GetInteractiveFramerateMgr();
    // No job is submitted, so both managers get a group by hand, with a job function that does
    // nothing. Pause then has a group to act on in the background manager and one to leave alone
    // in the interactive manager.
    for (FramerateMgr* manager : {background, interactive})
        manager->fScenes[1].fGroup = std::make_unique<FramerateMgr::Group>(
            [](FramerateJobPtr&) {}, static_cast<int32_t>(manager->fWorkerThreads));
    EXPECT_EQ(engine.Debug("quorvPause"), "ok");
    EXPECT_TRUE(background->fScenes[1].fGroup->IsSuspended());
    EXPECT_FALSE(interactive->fScenes[1].fGroup->IsSuspended());
    EXPECT_EQ(engine.Debug("quorvResume"), "ok");
    EXPECT_FALSE(background->fScenes[1].fGroup->IsSuspended());
    EXPECT_FALSE(interactive->fScenes[1].fGroup->IsSuspended());
    engine.Deinitialize();
}

// An object's pending tessellation is cancelled on its own: its jobs are
// marked and detached, and the pool runs again unless the console paused it.
TEST_F(EngineTest, CancellingAnObjectsTessellationDetachesItsJobsAndLeavesAConsolePauseAlone)
{
    GraphicsEngine engine;
    ASSERT_EQ(engine.Initialize(&client), 0);
    TessellationMgr& tessellation = *engine.GetTessellationMgr();
    const auto& pool = tessellation.ThreadGroupOf();
    for (const bool consolePaused : {false, true}) {
        // Both passes use the same object. This works because the cancellation empties its job
        // list, so the size is 1 again after the second AddJob.
        GraphicObject& object = engine.fObjects[5];
        auto job = std::make_shared<TessellateGeometryJob>();
        job->fObject = &object;
        tessellation.Suspend();  // the job waits in the queue
        tessellation.AddJob(job);
        ASSERT_EQ(object.fTessellationJobs.size(), 1u);
        // Sets the shared flag directly, so the pool was suspended by the test in both passes and
        // the flag alone decides whether the cancellation lets it run again.
        DebugSettings::Get().paused = consolePaused;
        engine.CancelObjectTessellation(object);
        EXPECT_TRUE(job->fCancelled) << consolePaused;
        // The test still shares ownership of the job, as a worker might. The mark tells such a
        // holder to stop, and the cleared pointer keeps it from reaching an object that may be
        // gone.
        EXPECT_EQ(job->fObject.load(), nullptr) << consolePaused;
        EXPECT_TRUE(object.fTessellationJobs.empty()) << consolePaused;
        // With the flag off the pool must be running again, and with it on the pool must still be
        // held, so the expected value is the flag itself.
        EXPECT_EQ(pool.IsSuspended(), consolePaused);
    }
    // The second pass leaves the pool suspended, so the flag is cleared and the pool resumed
    // before the engine is taken down.
    DebugSettings::Get().paused = false;
    tessellation.Resume();
    EXPECT_EQ(engine.Deinitialize(), 0);
}

TEST_F(EngineTest, InitializeBuildsThePartsAndASecondOneRenewsThem)
{
    GraphicsEngine engine;
    client.offers = true;
    ASSERT_EQ(engine.Initialize(&client), 0);
    Systems& systems = engine.GetSystems();
    EXPECT_EQ(systems.GeometryEngineIfAny(), engine.GetGeometryEngine());
    EXPECT_NE(engine.GetTessellationMgr(), nullptr);
    EXPECT_NE(systems.GetResourceMgr(), nullptr);
    EXPECT_EQ(systems.GetClientServices(), &client);
    EXPECT_TRUE(systems.HasBackgroundContext());

    // The index operator of the map creates the entry, which gives the second Initialize an object
    // to throw away.
    engine.fObjects[1];
    MaterialMgr* firstMaterials = engine.GetMaterialMgr();
    ASSERT_EQ(engine.Initialize(&client), 0);
    EXPECT_TRUE(engine.fObjects.empty());  // objects synchronised before are gone
    EXPECT_NE(engine.GetGeometryEngine(), nullptr);
    EXPECT_NE(engine.GetMaterialMgr(), nullptr);
    (void)firstMaterials;
}

TEST_F(EngineTest, InitializeMakesTheRenderAndLightingEnginesAfterTheGeometryEngine)
{
    GraphicsEngine engine;
    ASSERT_EQ(engine.Initialize(&client), 0);
    Systems& systems = engine.GetSystems();
    auto* render = dynamic_cast<RenderEngine*>(engine.GetRenderEngine());
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(systems.RenderEngineIfAny(), render) << "registered itself";
    EXPECT_TRUE(render->UsesShaderPath());
    ASSERT_NE(engine.GetLightingEngine(), nullptr);
    static_assert(std::is_same_v<decltype(engine.GetLightingEngine()), ILightingEngine*>,
                  "the core reaches the lighting engine through its interface");
    // A cast to a reference throws if the type is wrong, so this line checks both that the real
    // lighting engine stands behind the interface and that it starts without lights.
    EXPECT_TRUE(dynamic_cast<LightingEngine&>(*engine.GetLightingEngine()).Lights().empty());

    // A replacement takes the registry entry; the lighting engine is made
    // again over it; a second Initialize brings a real render engine back.
    auto owned = std::make_unique<TestRenderEngine>();
    // The raw pointer is taken before the move, because the engine owns the object afterwards. It
    // serves to compare identities while that ownership lasts.
    TestRenderEngine* replacement = owned.get();
    engine.ReplaceRenderEngine(std::move(owned));
    EXPECT_EQ(systems.RenderEngineIfAny(), replacement);
    EXPECT_EQ(engine.GetRenderEngine(), replacement);
    EXPECT_NE(engine.GetLightingEngine(), nullptr);
    ASSERT_EQ(engine.Initialize(&client), 0);
    EXPECT_NE(dynamic_cast<RenderEngine*>(systems.RenderEngineIfAny()), nullptr);

    EXPECT_EQ(engine.Deinitialize(), 0);
    EXPECT_EQ(engine.GetRenderEngine(), nullptr);
    EXPECT_EQ(engine.GetLightingEngine(), nullptr);
    EXPECT_EQ(systems.RenderEngineIfAny(), nullptr);

    GraphicsEngine constructed;
    // Before Initialize there is no render engine to replace, and the one passed in is not
    // adopted: the getter still answers null.
    constructed.ReplaceRenderEngine(std::make_unique<TestRenderEngine>());
    EXPECT_EQ(constructed.GetRenderEngine(), nullptr) << "nothing is replaced before Initialize";
}

TEST_F(EngineTest, DeinitializeLeavesNoVideoMemoryBehind)
{
    GraphicsEngine engine;
    ASSERT_EQ(engine.Initialize(&client), 0);
    auto* render = dynamic_cast<RenderEngine*>(engine.GetRenderEngine());
    ASSERT_NE(render, nullptr);
    std::vector<std::array<double, 16>> transforms;
    // The instances keep pointers to elements of this vector, so it must not reallocate while it
    // grows. Three objects with two instances each need 6 places, and 8 are reserved.
    transforms.reserve(8);
    for (uint64_t id = 1; id <= 3; ++id) {
        GraphicObject& object = engine.fObjects[id];
        Mesh mesh = MakeMesh({MakeLevel(40, 30)});
        for (int c = 0; c < 3; ++c) {
            // Centre 20 and half size 20 on each axis give the mesh a box from 0 to 40.
            mesh.fCenter[c] = 20;
            mesh.fHalfSize[c] = 20;
        }
        object.AddMesh(kSolidClass, std::move(mesh));
        object.SetClassState(kSolidClass, 8);
        for (uint64_t k = 0; k < 2; ++k) {
            transforms.push_back(Translation(100.0 * id, 50.0 * k, 0));
            InstanceMetaData data;
            data.fTransformPtr = transforms.back().data();
            data.fFlags = 0x80;
            InstanceKey key;
            // The two instances of an object need different keys; word 1 is 1 for the first and 2
            // for the second.
            key.words[1] = k + 1;
            object.AddInstance(key, data);
        }
    }
    ObjectChangeSet all;
    for (auto& [id, object] : engine.fObjects)
        all.insert(&object);
    engine.GetGeometryEngine()->ProcessChangeSet(all, false);
    render->GetBatchBackings()->UpdateBackings(engine.fObjects);
    render->GetBatchBackings()->FlushAllBackings();
    // Guards the rest of the test: with nothing in video memory, the search for a leak message
    // would pass without proving anything.
    ASSERT_GT(*render->GetVramBytesCounter(), 0) << "the pairs' buffers are in video memory";
    // The buffer names must be copied out now, since the backings that hold them are gone after
    // Deinitialize. A store has a front and a back buffer, and name 0 stands for no buffer in GL,
    // so it is left out.
    std::vector<GLuint> names;
    for (const auto& list : render->GetBatchBackings()->fBackings)
        for (BatchBacking* backing : list)
            for (VBOManager* blocks : {&backing->Vertices(), &backing->Indices()})
                for (GLuint name : {blocks->DataStore().FrontBuffer(), blocks->DataStore().BackBuffer()})
                    if (name != 0)
                        names.push_back(name);
    ASSERT_FALSE(names.empty());

    // Capturing starts just before the teardown, so the searched text is that of Deinitialize and
    // not of the set-up.
    LogCapture log;
    EXPECT_EQ(engine.Deinitialize(), 0);
    EXPECT_EQ(log.Text().find("VRAM leak"), std::string::npos) << log.Text();
    for (GLuint name : names)
        EXPECT_FALSE(glIsBuffer(name)) << "buffer " << name << " was deleted";
    EXPECT_TRUE(engine.fObjects.empty());
}

TEST_F(EngineTest, BackgroundContextOnlyOnTheShaderPathAndWhenOffered)
{
    struct Case {
        bool shaderPath, offers, expected;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // The shader path and the client's offer are both in place before Initialize. The
        // background context needs the two together, so either one missing gives false.
        AdvancedPath path(c.shaderPath);
        client.offers = c.offers;
        GraphicsEngine engine;
        ASSERT_EQ(engine.Initialize(&client), 0);
        EXPECT_EQ(engine.GetSystems().HasBackgroundContext(), c.expected) << c.shaderPath << c.offers;
    }
}

// Client services still registered when the registry goes are destroyed
// with it; Deinitialize takes them off first, so an engine never destroys
// the client's own object.
TEST_F(EngineTest, TheRegistryDestroysOnlyTheClientServicesStillRegistered)
{
    struct Counted : RecordingClient {
        // The counter belongs to the test and is reached through a pointer, so it can still be
        // read after the object that raised it is gone.
        explicit Counted(int* count) : destroyed(count) {}
        ~Counted() override { ++*destroyed; }
        int* destroyed;
    };
    int destroyed = 0;
    {
        Systems systems;
        // Allocated on the heap because the registry deletes it: the count becomes 1 when the
        // block ends.
        systems.SetClientServices(new Counted(&destroyed));
    }
    EXPECT_EQ(destroyed, 1);
    auto* kept = new Counted(&destroyed);
    {
        GraphicsEngine engine;
        // There is no explicit Deinitialize here; leaving the block destroys the engine, and the
        // client must come through that as well.
        ASSERT_EQ(engine.Initialize(kept), 0);
    }
    EXPECT_EQ(destroyed, 1) << "Deinitialize emptied the entry before the registry went";
    // The client is still the test's own to delete. Had the engine destroyed it, the count would
    // be 2 above and this would be a second delete.
    delete kept;
}

// Leaving a session joins the session's handler threads, and a handler
// synchronises what it received through the engine, under the engine's
// lock. Each session call must leave that lock free while the remote
// engine works, or the host waits on its own handler for good.
class HandlerRemote : public IRemoteEngine {
public:
    explicit HandlerRemote(GraphicsEngine& table) : fTable(table) {}
    ~HandlerRemote() override
    {
        // Handlers whose wait timed out are still running, and destroying a joinable std::thread
        // ends the program. They also use fTable, so the engine must outlive this object.
        for (std::thread& handler : fHandlers)
            handler.join();
    }
    int32_t HostSession(int32_t) override { return Handle(); }
    int32_t JoinSession(const char*, int32_t) override { return Handle(); }
    int32_t DisconnectSession() override { return Handle(); }
    bool IsConnected() override { return false; }
    void RenderViewers(ICameraProvider*) override {}
    void SendCamera(ICameraProvider*) override {}
    RemoteGraphicsEngine* GetRemoteGraphicsEngine() override { return nullptr; }
    // One entry per session call, in call order: true if the handler finished in time, false if
    // the wait gave up.
    std::vector<bool> joined;

private:
    // A handler deletes an object through the engine; the call waits for it
    // as a real session's join would, but gives up after a while.
    int32_t Handle()
    {
        // The promise moves into the handler's thread, so a handler that finishes after the wait
        // has given up does not write to a dead local. The lambda is mutable because set_value
        // changes the captured promise.
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        fHandlers.emplace_back([this, promise = std::move(done)]() mutable {
            // No object with this number was synchronised. The call is made for the engine lock it
            // takes, not for what it deletes.
            fTable.DeleteObject(12345);
            promise.set_value();
        });
        // If the session call still held the engine's lock, the handler would block in
        // DeleteObject and this wait would time out and record false, instead of hanging the test.
        joined.push_back(finished.wait_for(std::chrono::seconds(2)) == std::future_status::ready);
        return 0;
    }
    GraphicsEngine& fTable;
    std::vector<std::thread> fHandlers;
};

TEST_F(EngineTest, SessionCallsLeaveTheEngineLockFreeForTheSessionsHandlers)
{
    GraphicsEngine table;
    ASSERT_EQ(table.Initialize(&client), 0);
    {
        // The block destroys the remote engine, and joins its handlers, while the table is still
        // initialised. Its registry entry is taken out first, so it does not point to a destroyed
        // object.
        HandlerRemote remote(table);
        table.GetSystems().SetRemoteEngine(&remote);
        EXPECT_EQ(table.HostSession(5000), 0);
        EXPECT_EQ(table.JoinSession("127.0.0.1", 5000), 0);
        EXPECT_EQ(table.DisconnectSession(), 0);
        EXPECT_EQ(remote.joined, (std::vector<bool>{true, true, true}));
        table.GetSystems().SetRemoteEngine(nullptr);
    }
    table.Deinitialize();
}

TEST_F(EngineTest, DeinitializeEmptiesTheRegistryAndCancelsTessellation)
{
    GraphicsEngine engine;
    ASSERT_EQ(engine.Initialize(&client), 0);
    GraphicObject& object = engine.fObjects[4];
    auto job = std::make_shared<TessellateGeometryJob>();
    job->fObject = &object;
    // Suspended first, so that the job is still in the queue when Deinitialize has to cancel it.
    engine.GetTessellationMgr()->Suspend();
    engine.GetTessellationMgr()->AddJob(job);
    // Only the entry is looked at: no remote engine is reached here.
    engine.GetSystems().SetRemoteEngine(reinterpret_cast<IRemoteEngine*>(&client));
    // These switches and the dynamic object below are set to something other than their state
    // after teardown, so the checks can tell that Deinitialize put them back.
    engine.GetSystems().SetTwoPhaseBackingChanges(true);
    engine.GetSystems().SetStreaming(true);
    engine.fDynamicObjectTable[9].fHostID = 9;
    EXPECT_EQ(engine.Deinitialize(), 0);
    EXPECT_FALSE(engine.GetSystems().UsesTwoPhaseBackingChanges());
    EXPECT_FALSE(engine.GetSystems().UsesStreaming());
    EXPECT_TRUE(engine.fDynamicObjectTable.empty()) << "their meshes point into the parts just destroyed";
    EXPECT_EQ(engine.GetSystems().RemoteEngineIfAny(), nullptr);
    EXPECT_TRUE(job->fCancelled);
    EXPECT_EQ(job->fObject.load(), nullptr);
    Systems& systems = engine.GetSystems();
    EXPECT_EQ(systems.GeometryEngineIfAny(), nullptr);
    EXPECT_EQ(systems.RenderEngineIfAny(), nullptr);
    // The flag that marks a teardown in progress must be down again afterwards, because the same
    // engine and registry are initialised once more below.
    EXPECT_FALSE(systems.IsDeinitializing());
    EXPECT_EQ(engine.GetMaterialMgr(), nullptr);
    EXPECT_TRUE(engine.fObjects.empty());
    // Initialising again after a teardown builds a whole engine.
    ASSERT_EQ(engine.Initialize(&client), 0);
    EXPECT_NE(engine.GetMaterialMgr(), nullptr);
    EXPECT_EQ(systems.GetGraphicsEngine(), &engine);
}

// A background whose flags choose which questions it answers. The colour counter shows how many
// times a record was built from it.
class Background : public IBackgroundProvider {
public:
    bool GetBackgroundID(uint64_t& id) override
    {
        // The identifier is written even when the answer is false, so a caller that ignored the
        // return value would be caught using it.
        id = key;
        return hasID;
    }
    bool GetLegacyParameters(LegacyBackgroundParameters& parameters) override
    {
        // 0xFFFF marks that nothing has been recorded yet. Later asks skip this branch, so the
        // values kept are those the engine passed in on the first one.
        if (presetType == 0xFFFF) {  // the first ask: the engine's own
            presetType = parameters.fType;
            presetSecond = parameters.fSecond;
        }
        parameters.fType = legacyType;
        return hasLegacy;
    }
    bool GetBackgroundType(uint16_t& t) override
    {
        t = type;
        return hasType;
    }
    bool GetColor1(float rgb[3]) override
    {
        ++reads;
        rgb[0] = 0.5f;
        return true;
    }
    uint64_t key = 21;
    bool hasID = true, hasType = true, hasLegacy = false;
    uint16_t type = 0, legacyType = 0;
    uint16_t presetType = 0xFFFF, presetSecond = 0xFFFF;  // what the engine preset the legacy record to
    int reads = 0;
};

TEST_F(EngineTest, SyncBackgroundAnswersAndRebuildsAsAsked)
{
    GraphicsEngine engine;
    // The material manager exists from construction, so backgrounds can be synchronised here
    // without Initialize.
    MaterialMgr& materials = *engine.GetMaterialMgr();
    Background provider;

    provider.hasID = false;
    // The return value tells the failures apart: 1 when the provider gives no identifier, 2 when
    // neither the type operation nor the legacy record gives a type. Neither leaves a record
    // behind.
    EXPECT_EQ(engine.SyncBackground(&provider, false), 1);
    provider.hasID = true;
    provider.hasType = false;
    EXPECT_EQ(engine.SyncBackground(&provider, false), 2);
    EXPECT_TRUE(materials.fBackgrounds.empty());

    // The legacy record's type serves when the type operation answers nothing.
    provider.hasLegacy = true;
    provider.legacyType = 3;
    EXPECT_EQ(engine.SyncBackground(&provider, false), 0);
    ASSERT_EQ(materials.fBackgrounds.count(21), 1u);
    EXPECT_EQ(provider.reads, 1);
    EXPECT_EQ(provider.presetType, 2u) << "the record's first 32-bit word is preset to 2";
    EXPECT_EQ(provider.presetSecond, 0u);

    // A known identifier with a valid type keeps its record unless a rebuild is asked for, so the
    // reads go 1, still 1, and then 2 with the flag set.
    EXPECT_EQ(engine.SyncBackground(&provider, false), 0);
    EXPECT_EQ(provider.reads, 1);  // kept
    EXPECT_EQ(engine.SyncBackground(&provider, true), 0);
    EXPECT_EQ(provider.reads, 2);  // rebuilt

    EXPECT_EQ(engine.DeleteBackground(21), 0);
    EXPECT_TRUE(materials.fBackgrounds.empty());
}

TEST_F(EngineTest, AnInvalidBackgroundTypeIsReportedAndRebuilt)
{
    // 1 and 8 are reported as invalid, while the second loop shows 0 and 7 passing without a
    // message. The provider starts with the valid type 2, so there is an old record to replace.
    for (uint16_t type : {uint16_t(1), uint16_t(8)}) {
        GraphicsEngine engine;
        Background provider;
        provider.type = 2;
        ASSERT_EQ(engine.SyncBackground(&provider, false), 0);
        provider.type = type;
        LogCapture log;
        EXPECT_EQ(engine.SyncBackground(&provider, false), 0);
        EXPECT_NE(log.Text().find("invalid background type"), std::string::npos) << type;
        // The rebuild flag was false, so without the invalid type the record would have been kept
        // and the count would still be 1.
        EXPECT_EQ(provider.reads, 2) << type;  // the old record went, a new one was read
    }
    for (uint16_t type : {uint16_t(0), uint16_t(7)}) {
        GraphicsEngine engine;
        Background provider;
        provider.type = type;
        LogCapture log;
        EXPECT_EQ(engine.SyncBackground(&provider, false), 0);
        EXPECT_EQ(log.Text().find("invalid background type"), std::string::npos) << type;
    }
}

TEST_F(EngineTest, EntryPointsLogTheirCallAndDoNothingUnderTheNoOpSwitch)
{
    GraphicsEngine engine;
    Background provider;
    LogCapture log;
    DebugSettings::Get().logInterfaceCalls = 1;
    DebugSettings::Get().quorvNoOp = true;
    // A rebuild is asked for, so with the switch off this call would read the colours. No read and
    // no record show that the switch stops the work after the call is logged.
    EXPECT_EQ(engine.SyncBackground(&provider, true), 0);
    EXPECT_EQ(provider.reads, 0);
    EXPECT_TRUE(engine.GetMaterialMgr()->fBackgrounds.empty());
    // The text ends with a blank and the line adds one before the name.
    EXPECT_NE(log.Text().find("interface func  Quorv::GraphicsEngine::SyncBackground#"), std::string::npos);
    // The host's dynamic-object slot given a provider that is not a dynamic
    // one still logs its call and answers the no-op default.
    struct PlainObject : IObjectProvider {
        void* GetObjectId() override { return nullptr; }
        bool IsOccluder() override { return false; }
        bool IsInteractive() override { return false; }
        double GetAutoScaleSize() override { return 0; }
        bool IsDirty() override { return false; }
        const std::vector<ObjectInstance>* GetInstances() override { return nullptr; }
        IMeshDataProvider* GetMeshDataProvider(int32_t) override { return nullptr; }
        IMaterialProvider* GetMaterialProvider() override { return nullptr; }
        ILightProvider* GetLightProvider() override { return nullptr; }
    } plain;
    // Holds the object by the general provider interface, so nothing in the argument's type says
    // that it is not a dynamic object; the engine has to find that out itself.
    IObjectProvider* const slotArgument = &plain;
    EXPECT_EQ(engine.SyncDynamicObject(slotArgument), 0);
    EXPECT_NE(log.Text().find("interface func  Quorv::GraphicsEngine::SyncDynamicObject#"), std::string::npos);
    DebugSettings::Get().quorvNoOp = false;
    // With the switch off the same argument is refused with 1, so the earlier 0 was the no-op
    // answer and not a success.
    EXPECT_EQ(engine.SyncDynamicObject(slotArgument), 1);
    DebugSettings::Get().logInterfaceCalls = 0;
    // The same call as under the switch now reads the provider once, which shows that the switch
    // alone held it back before.
    EXPECT_EQ(engine.SyncBackground(&provider, true), 0);
    EXPECT_EQ(provider.reads, 1);
}

// Notes the state of things at the moment it is told to forget a background, since the order of
// the removal steps cannot be seen once the removal is over.
class QueueEngine : public TestRenderEngine {
public:
    bool RemoveBackground(BackgroundData* background) override
    {
        forgotten.push_back(background);
        if (materials != nullptr)
            stillListed = materials->fBackgrounds.count(background->fID) != 0;
        mainTextureName = background->fImage != nullptr ? background->fImage->fGLName : ~0u;
        return false;
    }
    std::vector<BackgroundData*> forgotten;
    // Seen when the background was forgotten.
    MaterialMgr* materials = nullptr;
    bool stillListed = false;
    // All bits set means that no image was seen, which keeps that case apart from 0, the name of a
    // texture that has given its GL name back.
    GLuint mainTextureName = ~0u;
};

TEST_F(EngineTest, RemovingABackgroundTellsTheRenderEngineFirst)
{
    QueueEngine renderer;
    MaterialMgr materials(&renderer.systems);
    Background provider;
    provider.type = 2;
    BackgroundData* record = materials.CreateBackground(&provider);
    // The main texture has given its GL name back before the render engine
    // is told; the record and its entry go after.
    record->fImage = new ImageTexture(&renderer.systems);
    // An invented name that GL did not hand out. It just has to differ from 0, so that a 0 seen by
    // the render engine proves the name was given back first.
    record->fImage->fGLName = 4321;
    renderer.materials = &materials;
    // An identifier without a record is passed over, and the render engine is not told.
    materials.RemoveBackground(99);
    EXPECT_TRUE(renderer.forgotten.empty());
    materials.RemoveBackground(21);
    ASSERT_EQ(renderer.forgotten.size(), 1u);
    // Compares addresses only; the record has been destroyed by now and must not be read.
    EXPECT_EQ(renderer.forgotten[0], record);
    EXPECT_EQ(renderer.mainTextureName, 0u);
    EXPECT_TRUE(renderer.stillListed);
    EXPECT_TRUE(materials.fBackgrounds.empty());
}

TEST_F(EngineTest, TheRenderQueueEntryOfThePairAndLevelTakesTheValue)
{
    Systems systems;
    RenderEngine renderer(&systems);
    SceneObject scene;
    scene.object.AddMesh(0, MakeMesh({MakeLevel(3, 1), MakeLevel(3, 1)}));
    Mesh& mesh = scene.object.MeshesOfClass(0)[0];
    InstanceMetaData& first = scene.AddInstance(Translation(0, 0, 0));
    InstanceMetaData& second = scene.AddInstance(Translation(1, 0, 0));
    std::vector<RenderQueueEntry>& queue = renderer.GetRenderQueue();
    // An entry holds mesh, instance, level and value. The first differs from the wanted entry in
    // the level and the third in the instance, so a match on just one of the two would change the
    // wrong entry.
    queue = {{&mesh, &first, 0, 0}, {&mesh, &first, 1, 0}, {&mesh, &second, 1, 0}};

    // The value needs 40 bits, so a path that cut it to 32 would fail the comparison below.
    EXPECT_TRUE(SetRenderQueueEntryValue(systems, mesh, first, 1, 0xABCDEF0123ull));
    EXPECT_EQ(queue[0].fValue, 0u);
    EXPECT_EQ(queue[1].fValue, 0xABCDEF0123ull);
    EXPECT_EQ(queue[2].fValue, 0u);
    // The second instance is queued at level 1 but not at level 0, so nothing matches and the
    // answer is false.
    EXPECT_FALSE(SetRenderQueueEntryValue(systems, mesh, second, 0, 5));
    queue.clear();

    // Another render engine keeps no queue; without one there is none.
    QueueEngine other;
    EXPECT_FALSE(SetRenderQueueEntryValue(other.systems, mesh, first, 1, 5));
    Systems noEngine;
    EXPECT_FALSE(SetRenderQueueEntryValue(noEngine, mesh, first, 1, 5));
}

}  // namespace
