// The frame-rate jobs' work lists over the render engine's real backings:
// every pair of a job's octnodes is visited once, for the camera of its
// instance (from the view cameras for instances drawn in the scene, from the
// screen cameras for those drawn in screen space), from the node's cursor on,
// oldest nodes first, and a superseded job stops between nodes; the jobs of
// one manager place pairs under its job lock; the mesh lock of the render
// engine.
#include "RenderFixture.h"

#include "AllocationCounter.h"
#include "common/EngineExceptions.h"

#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "common/EngineSettings.h"
#include "geometryengine/DetailLevel.h"
#include "geometryengine/MeshVisit.h"
#include "geometryengine/TextureStreaming.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr uint64_t kViewKey = 0;    // the main camera's key, which the instances carry
constexpr uint64_t kViewID = 5;     // its culling identifier
constexpr uint64_t kScreenKey = 0;  // screen camera 0's
constexpr uint64_t kScreenID = 6;

// Keeps the redraw requests; can supersede the running job at its first
// interim request.
class RecordingClient : public QuietClient {
public:
    void RequestRedraw(const RedrawRequest& request) override
    {
        requests.push_back(request);
        if (supersede != nullptr && request.fFinal[0] == 0)
            supersede->fFirst = 1;
    }
    void NotifyMoreWork() override { ++moreWork; }
    std::vector<RedrawRequest> requests;
    FramerateJob* supersede = nullptr;
    int moreWork = 0;
};

class WorkListTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        geometry = std::make_unique<GeometryEngine>(&systems);
        systems.SetClientServices(&recorder);
        // One unit is one pixel at a viewport of 100: an 80-unit box passes
        // the threshold of 50 and needs the finer of its two levels.
        const double projection[16] = {0.02, 0, 0, 0, 0, 0.02, 0, 0, 0, 0, -2.0 / 199, 0, 0, 0, -201.0 / 199, 1};
        std::copy(projection, projection + 16, view.fProjectionMatrix);
        const double placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -100, 1};
        std::copy(placement, placement + 16, view.fViewMatrix);
        view.UpdateCombinedMatrix();
        UpdateFrustumPlanes(view);
        MultiplyMatrices(view.fProjectionMatrix, view.fViewMatrix, record.fViewProjection);
        std::copy(view.fPostProjectionMatrix, view.fPostProjectionMatrix + 16, record.fMatrixA);
        std::copy(view.fCombinedMatrix, view.fCombinedMatrix + 16, record.fMatrixB);
        record.fViewportWidth = record.fViewportHeight = 100;
    }
    void TearDown() override
    {
        QuorvTest::RemoveAllPairs(objects, *engine);
        octree.reset();
        geometry.reset();
        RenderTest::TearDown();
    }
    // `count` boxes 80 units wide side by side, each with two built levels
    // and the threshold 50, filed into the octree (the first level waits in
    // the high-priority queue).
    void AddBoxes(int count, uint8_t screen = 0)
    {
        for (int i = 0; i < count; ++i) {
            const double x = -40 + 0.01 * i;
            GraphicObject& object = AddBox(static_cast<uint64_t>(i + 1), {x, -40, 0}, {x + 80, 40, 1}, {1, 0, 0, 1});
            Mesh& mesh = object.fSolid.front();
            mesh.fDetailLevels.push_back(mesh.fDetailLevels.front());
            mesh.fLODThresholds = {50};
            for (DetailLevel& level : mesh.fDetailLevels)
                level.fState = 8;
            for (auto& [key, instance] : object.fInstances)
                instance.fOctreeSelector = screen;
        }
        for (auto& [id, object] : objects)
            for (auto& [key, instance] : object.fInstances)
                octree->InsertObject(object, instance);
    }
    FramerateJobPtr Job(const std::vector<OctNode*>& nodes, bool screenMap = false)
    {
        Camera main = view, screen = view;
        main.fCameraID = kViewKey;
        main.fCullingID = kViewID;
        screen.fCameraID = kScreenKey;
        screen.fCullingID = kScreenID;
        std::vector<Camera> screens;
        if (screenMap)
            screens.push_back(screen);
        FramerateJobPtr job = geometry->NewCameraJob(3, nodes, {main}, screens);
        EXPECT_EQ(job->fScene, 3u);
        EXPECT_EQ(job->fCameraCullingIDs, (std::map<uint64_t, uint64_t>{{kViewKey, kViewID}}));
        EXPECT_EQ(job->fScreenCameraCullingIDs.size(), screens.size());
        EXPECT_EQ(job->fCullingCameras.count(kViewID), 1u);
        for (OctNode* node : nodes) {
            node->GetCulling(kViewID) = record;
            node->GetCulling(kScreenID) = record;
        }
        return job;
    }
    void Run(const FramerateJobPtr& job, uint8_t workers = 0, bool interactive = false)
    {
        FramerateMgr framerate(&systems, workers, interactive);
        framerate.Submit(job);
        framerate.WaitForAll();
    }
    // What a drawn frame does with what the jobs placed before it queues the
    // batches: the render engine publishes every backing's pending changes.
    void Frame() { engine->GetBatchBackings()->FlushAllBackings(); }
    RenderData& DataOf(uint64_t id)
    {
        GraphicObject& object = objects.at(id);
        return *object.fInstances.begin()->second.RenderData(object.fSolid.front());
    }
    static bool Ready(RenderData& rd, uint64_t level)
    {
        std::lock_guard<std::recursive_mutex> lock(rd.fLevelLock);
        LODIndexedData* data = LevelOf(rd, level);
        return data != nullptr && data->Ready();
    }
    bool FinePlaced(uint64_t id)
    {
        LODIndexedData* data = LevelOf(DataOf(id), 1);
        return data != nullptr && data->fIndexBlock != nullptr;
    }

    RecordingClient recorder;
    std::unique_ptr<GeometryEngine> geometry;
    Camera view;
    OctNodeCulling record;
};

TEST_F(WorkListTest, AJobVisitsEveryPairForItsCamerasAndTheNextShowsWhatWasPlaced)
{
    AddBoxes(3);
    OctNode* node = octree->fRoots.at(0).root;
    ASSERT_EQ(node->fObjects.size(), 3u);
    node->fObjectsCursor = 0;
    Run(Job({node}));
    for (uint64_t id : {1, 2, 3}) {
        EXPECT_TRUE(FinePlaced(id)) << "the level the camera needs is placed " << id;
        EXPECT_EQ(DataOf(id).GetCameraDetailLevel(kViewID), -1) << "not shown yet " << id;
    }
    EXPECT_EQ(node->fObjectsCursor, 0u) << "gone through to the end";
    EXPECT_GT(node->fWorkCompletedTime, 0);
    const int64_t stamp = node->fWorkCompletedTime;
    Frame();
    Run(Job({node}));
    for (uint64_t id : {1, 2, 3})
        EXPECT_EQ(DataOf(id).GetCameraDetailLevel(kViewID), 1) << id;
    EXPECT_GT(node->fWorkCompletedTime, stamp);
    {
        LogCapture log;
        EXPECT_EQ(VerifyBatchMembership(objects), 0) << "every level the jobs placed is a member of its batch";
        EXPECT_EQ(log.Text().find("fail"), std::string::npos);
    }
    // On the GL thread the scene gets one interim request per node; the
    // final requests there name loaded objects, of which these jobs had none.
    ASSERT_EQ(recorder.requests.size(), 2u);
    for (const RedrawRequest& request : recorder.requests) {
        EXPECT_EQ(request.fTarget, 3u);
        EXPECT_EQ(request.fFinal[0], 0);
        EXPECT_EQ(request.fFinal[1], 0);
    }
}

// A hidden pair, and a de-emphasized one whose mesh never shows de-emphasized,
// are passed over; the same flag on a pair of another kind, or the kind
// without the flag, is still visited.
// The redraw requests a job sends carry the frame's static-frame byte, so
// every job the geometry engine makes takes it, with the shading value.
TEST_F(WorkListTest, AJobTakesTheFramesStaticFrameByteAndShadingValue)
{
    // Before the first frame the options are all zero.
    const FramerateJobPtr early = geometry->NewCameraJob(3, {}, {}, {});
    EXPECT_EQ(early->fStaticFrame, 0);
    EXPECT_EQ(early->fShadingValue, 0.0);
    for (const uint8_t still : {uint8_t(0), uint8_t(1)}) {
        geometry->fShadingOptions.staticFrame = still;
        geometry->fShadingOptions.shadingValue = 0.25 + still;
        const FramerateJobPtr job = geometry->NewCameraJob(3, {}, {}, {});
        EXPECT_EQ(job->fStaticFrame, still);
        EXPECT_EQ(job->fShadingValue, 0.25 + still);
    }
    geometry->fShadingOptions = ShadingOptions();
}

TEST_F(WorkListTest, HiddenAndNeverDeemphasizedPairsAreNotVisited)
{
    struct Case {
        const char* what;
        int32_t kind;
        int32_t flags;
        bool placed;
    } cases[] = {
        {"shown", 0, 0, true},
        {"hidden", 3, 0, false},
        {"de-emphasized, mesh never de-emphasized", 2, 0x100, false},
        {"de-emphasized", 2, 0, true},
        {"shown, mesh never de-emphasized", 0, 0x100, true},
    };
    AddBoxes(5);
    for (uint64_t id = 1; id <= 5; ++id) {
        GraphicObject& object = objects.at(id);
        object.fSolid.front().fFlags = cases[id - 1].flags;
        object.fInstances.begin()->second.fKind = cases[id - 1].kind;
    }
    OctNode* node = octree->fRoots.at(0).root;
    ASSERT_EQ(node->fObjects.size(), 5u);
    node->fObjectsCursor = 0;
    Run(Job({node}));
    for (uint64_t id = 1; id <= 5; ++id)
        EXPECT_EQ(FinePlaced(id), cases[id - 1].placed) << cases[id - 1].what;
}

TEST_F(WorkListTest, AScreenInstanceTakesTheScreenCamerasAndNoneWithoutThem)
{
    octree = std::make_unique<Octree>(&systems, 0x1001, 0, 1);  // the tree of screen instances
    AddBoxes(2, 1);
    OctNode* node = octree->fRoots.at(0).root;
    Run(Job({node}, false));
    EXPECT_FALSE(FinePlaced(1)) << "no screen camera in the job: no culling context, no visit";
    EXPECT_FALSE(FinePlaced(2));
    Run(Job({node}, true));
    EXPECT_TRUE(FinePlaced(1));
    EXPECT_TRUE(FinePlaced(2));
}

// A crop's instance carries the crop's key: its pairs are visited for the
// crop's camera only, the others' for the main camera only.
TEST_F(WorkListTest, EachPairIsVisitedOnceForTheCameraOfItsInstance)
{
    constexpr uint64_t kCropKey = 9;
    constexpr uint64_t kCropID = 7;
    AddBoxes(2);
    objects.at(2).fInstances.begin()->second.fShareTag = kCropKey;
    OctNode* node = octree->fRoots.at(0).root;
    node->fObjectsCursor = 0;
    auto job = [&] {
        Camera main = view, crop = view;
        main.fCameraID = kViewKey;
        main.fCullingID = kViewID;
        crop.fCameraID = kCropKey;
        crop.fCullingID = kCropID;
        FramerateJobPtr made = geometry->NewCameraJob(3, {node}, {main, crop}, {});
        node->GetCulling(kViewID) = record;
        node->GetCulling(kCropID) = record;
        return made;
    };
    Run(job());  // places the levels the cameras need
    ASSERT_TRUE(FinePlaced(1));
    ASSERT_TRUE(FinePlaced(2));
    Frame();     // publishes them
    Run(job());  // and shows them, each for its camera
    EXPECT_EQ(DataOf(1).GetCameraDetailLevel(kViewID), 1);
    EXPECT_EQ(DataOf(1).GetCameraDetailLevel(kCropID), -1) << "not visited for the crop's camera";
    EXPECT_EQ(DataOf(2).GetCameraDetailLevel(kCropID), 1);
    EXPECT_EQ(DataOf(2).GetCameraDetailLevel(kViewID), -1) << "not visited for the main camera";
}

// While the manager's job lock is held elsewhere, a job on the worker
// places nothing: neither the high-priority pairs nor the levels its visits
// request.
TEST_F(WorkListTest, AJobPlacesPairsOnlyUnderItsManagersJobLock)
{
    AddBoxes(2);
    OctNode* node = octree->fRoots.at(0).root;
    ASSERT_FALSE(node->fHighPriorityStreamToVRAM.empty());
    node->fObjectsCursor = 0;
    FramerateMgr framerate(&systems, 1, false);
    {
        std::lock_guard<std::mutex> held(framerate.fJobLock);
        framerate.Submit(Job({node}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(node->fHighPriorityStreamToVRAM.empty()) << "the stream waits for the lock";
    }
    framerate.WaitForAll();
    EXPECT_TRUE(node->fHighPriorityStreamToVRAM.empty());
    ASSERT_TRUE(FinePlaced(1));
    // The worker has no context: the GL thread publishes what it placed.
    engine->GetBatchBackings()->FlushAllBackings();
    {
        std::lock_guard<std::mutex> held(framerate.fJobLock);
        framerate.Submit(Job({node}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(DataOf(1).GetCameraDetailLevel(kViewID), -1) << "the level request waits for the lock";
    }
    framerate.WaitForAll();
    EXPECT_EQ(DataOf(1).GetCameraDetailLevel(kViewID), 1);
    engine->GetBatchBackings()->UpdateBackings(objects);
    engine->GetBatchBackings()->FlushAllBackings();
}

TEST_F(WorkListTest, ACursorAtTheEndRestartsAtARandomPlaceAndEndsAtZero)
{
    AddBoxes(8);
    OctNode* node = octree->fRoots.at(0).root;
    ASSERT_EQ(node->fObjects.size(), 8u);
    for (const unsigned seed : {1u, 7u, 12345u}) {
        std::srand(seed);
        const size_t start = static_cast<size_t>(std::floor((std::rand() & 0x7fff) / 32767.0 * 8));
        std::srand(seed);
        node->fObjectsCursor = node->fObjects.size();
        FramerateJobPtr job = Job({node});
        std::set<BatchBacking*> touched;
        FramerateMgr framerate(&systems, 0, false);
        // Each visit of an unplaced pair places the fine level: the pairs
        // from the random start to the end are the ones placed.
        std::vector<bool> before;
        for (const MeshInstancePair& pair : node->fObjects) {
            LODIndexedData* data = LevelOf(*pair.second->RenderData(*pair.first), 1);
            before.push_back(data != nullptr && data->fIndexBlock != nullptr);
        }
        EXPECT_TRUE(framerate.ProcessWorkLists(*job, *node, engine.get(), touched));
        EXPECT_EQ(node->fObjectsCursor, 0u) << seed;
        for (size_t i = 0; i < node->fObjects.size(); ++i) {
            const MeshInstancePair& pair = node->fObjects[i];
            LODIndexedData* data = LevelOf(*pair.second->RenderData(*pair.first), 1);
            const bool placed = data != nullptr && data->fIndexBlock != nullptr;
            if (!before[i])
                EXPECT_EQ(placed, i >= start) << seed << ' ' << i;
        }
    }
}

TEST_F(WorkListTest, ASupersededJobStopsBeforeThePairsAndBetweenNodesOldestFirst)
{
    AddBoxes(2);
    OctNode* node = octree->fRoots.at(0).root;
    FramerateJobPtr job = Job({node});
    job->fFirst = 1;
    std::set<BatchBacking*> touched;
    FramerateMgr framerate(&systems, 0, false);
    node->fObjectsCursor = 1;
    EXPECT_FALSE(framerate.ProcessWorkLists(*job, *node, engine.get(), touched));
    EXPECT_EQ(node->fObjectsCursor, 1u) << "stopped where it stood";
    EXPECT_FALSE(FinePlaced(1));
    EXPECT_FALSE(FinePlaced(2));

    // Two nodes of two trees: the one whose work was completed longer ago
    // goes first, and superseding at its interim request stops the job.
    Octree second(&systems, 0x1001, 0, 0);
    GraphicObject& other = AddBox(9, {-40, -40, 0}, {40, 40, 1}, {0, 1, 0, 1});
    Mesh& mesh = other.fSolid.front();
    mesh.fDetailLevels.push_back(mesh.fDetailLevels.front());
    mesh.fLODThresholds = {50};
    for (DetailLevel& level : mesh.fDetailLevels)
        level.fState = 8;
    second.InsertObject(other, other.fInstances.begin()->second);
    OctNode* far = second.fRoots.at(0).root;
    node->fObjectsCursor = 0;
    node->fWorkCompletedTime = 2000;
    far->fWorkCompletedTime = 1000;
    FramerateJobPtr ordered = Job({node, far});
    recorder.supersede = ordered.get();
    Run(ordered);
    recorder.supersede = nullptr;
    EXPECT_TRUE(FinePlaced(9)) << "the older node went first";
    EXPECT_FALSE(FinePlaced(1)) << "the job stopped before the newer one";
    EXPECT_EQ(node->fWorkCompletedTime, 2000);
    EXPECT_GT(far->fWorkCompletedTime, 1000);
    engine->RemoveMeshFromAllBatches(mesh, other.fInstances.begin()->second, true);
    other.fInstances.begin()->second.RenderData(mesh)->fOctNode = nullptr;
}

// A load job's pairs on the GL thread (pairs placed and published before,
// as after a change): a pair whose finest level is built again is shown; one whose
// finest level waits to be built asks the geometry engine's tessellation
// manager for it.
TEST_F(WorkListTest, ALoadOnTheGLThreadAsksTheTessellationManagerForALevelNotBuilt)
{
    AddBoxes(2);
    OctNode* node = octree->fRoots.at(0).root;
    node->fObjectsCursor = 0;
    Run(Job({node}));
    ASSERT_TRUE(FinePlaced(1));
    ASSERT_TRUE(FinePlaced(2));
    Frame();
    Mesh& waiting = objects.at(2).fSolid.front();
    waiting.fDetailLevels[1].fState = 1;  // the finer level is to be built again
    LevelHost host;
    TessellationMgr pool(&systems, &host);
    geometry->fTessellationMgr = &pool;
    auto job = std::make_shared<FramerateJob>();
    job->fFactor = 10;
    for (uint64_t id : {1, 2})
        job->fInstances.emplace_back(&objects.at(id).fSolid.front(), &objects.at(id).fInstances.begin()->second);
    Run(job);
    pool.WaitForAll();
    geometry->fTessellationMgr = nullptr;
    EXPECT_EQ(DataOf(1).GetCameraDetailLevel(0), 1) << "built: shown";
    ASSERT_EQ(host.builds.size(), 1u) << "one build, for the level not built";
    EXPECT_EQ(host.builds[0].object, &objects.at(2));
    EXPECT_EQ(host.builds[0].meshIndex, static_cast<int64_t>(waiting.fHandle));
    EXPECT_EQ(host.builds[0].level, 0) << "position 1 of two levels is level number 0";
    EXPECT_EQ(host.builds[0].mode, 0x0001) << "the solid class";
}

// The load of an instance list on the GL thread gives each backing it
// touched one step of its change handling, as on the GL thread only for the
// interactive manager: in single-thread mode that one maps the stores and
// takes the levels for the swap, the other's step flushes nothing (nothing is
// mapped yet); the two-phase mode flushes and unmaps for both. Neither swaps,
// so no loaded level is shown before the render engine's next update of the
// backings, which publishes them.
TEST_F(WorkListTest, AnInstanceLoadTakesOneStepOfEachTouchedBackingsChanges)
{
    struct Case {
        bool interactive, twoPhase;
        bool modified, mapped, taken, swapPending;
    } cases[] = {
        {false, false, true, false, false, false},
        {true, false, false, true, true, false},
        {false, true, false, false, true, true},
        {true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interactive " << c.interactive << ", two-phase " << c.twoPhase);
        systems.SetTwoPhaseBackingChanges(c.twoPhase);
        systems.SetStreaming(c.twoPhase);
        octree = std::make_unique<Octree>(&systems, 0x1001, 0, 0);
        AddBoxes(1);
        GraphicObject& object = objects.at(1);
        Mesh& mesh = object.fSolid.front();
        InstanceMetaData& instance = object.fInstances.begin()->second;
        OctNode* node = octree->fRoots.at(0).root;
        // The coarse level is drawn already; the load brings the fine one.
        ASSERT_TRUE(engine->AddMesh(mesh, instance, 0, false, node->fBatches));
        Frame();
        RenderData& rd = DataOf(1);
        ASSERT_NE(rd.fBacking, nullptr);
        BatchBacking& backing = *rd.fBacking;
        ASSERT_FALSE(backing.IsModified());
        ASSERT_FALSE(FinePlaced(1));

        auto job = std::make_shared<FramerateJob>();
        job->fFactor = 10;
        job->fInstances = {{&mesh, &instance}};
        Run(job, 0, c.interactive);
        ASSERT_TRUE(FinePlaced(1)) << "loaded into the backing";
        EXPECT_EQ(backing.IsModified(), c.modified);
        EXPECT_EQ(backing.Vertices().DataStore().IsMapped(), c.mapped);
        EXPECT_EQ(backing.Indices().DataStore().IsMapped(), c.mapped);
        EXPECT_EQ(backing.ReadyFlags().size(), c.taken ? 1u : 0u) << "the loaded level waits for the swap";
        EXPECT_EQ(backing.IsSwapPending(), c.swapPending);
        EXPECT_FALSE(Ready(rd, 1)) << "not swapped in by the load";
        EXPECT_TRUE(Ready(rd, 0));
        Frame();
        EXPECT_TRUE(Ready(rd, 1)) << "the frame publishes it";
        EXPECT_FALSE(backing.IsModified());
        EXPECT_FALSE(backing.IsSwapPending());
        QuorvTest::RemoveAllPairs(objects, *engine);
        objects.clear();
    }
    systems.SetTwoPhaseBackingChanges(false);
    systems.SetStreaming(false);
}

TEST_F(WorkListTest, AWorkerWithoutAContextSaysWorkRemainsForTheGLThread)
{
    AddBoxes(2);
    OctNode* node = octree->fRoots.at(0).root;
    ASSERT_FALSE(node->fHighPriorityStreamToVRAM.empty());
    ASSERT_FALSE(systems.HasBackgroundContext());
    Run(Job({node}), 1);
    ASSERT_FALSE(recorder.requests.empty());
    const RedrawRequest& last = recorder.requests.back();
    EXPECT_EQ(last.fTarget, 3u);
    EXPECT_EQ(last.fFinal[0], 1) << "off the GL thread the scene gets the final request";
    EXPECT_EQ(last.fFinal[1], 1);
    EXPECT_EQ(last.fMoreWork, 1) << "the placed pairs wait for the GL thread";
    EXPECT_GE(recorder.moreWork, 1);
    engine->GetBatchBackings()->UpdateBackings(objects);
    engine->GetBatchBackings()->FlushAllBackings();
}

TEST_F(WorkListTest, MeshVisitsRunUnderTheEngineLockOnlyWithGLRendering)
{
    int calls = 0;
    bool sawOwner = false;
    auto visit = [&](bool owner) {
        ++calls;
        sawOwner = owner;
        return true;
    };
    EXPECT_FALSE(engine->VisitMeshesWith(visit, true, false)) << "no GL rendering: nothing runs";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(engine->VisitMeshesWith(visit, true, true));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawOwner);
    EXPECT_TRUE(engine->VisitMeshesWith(nullptr, false, true)) << "an empty callable holds nothing up";
    // One visit at a time: a second thread waits for the first.
    std::atomic<int> inside{0}, most{0};
    auto slow = [&](bool) {
        most = std::max(most.load(), ++inside);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --inside;
        return false;
    };
    std::thread other([&] { engine->VisitMeshesWith(slow, false, true); });
    EXPECT_FALSE(engine->VisitMeshesWith(slow, true, true));
    other.join();
    EXPECT_EQ(most.load(), 1);
    // Through the interface the engine tells the visit itself whether it
    // runs on the owner thread.
    IRenderEngine& e = *engine;
    sawOwner = false;
    EXPECT_TRUE(e.VisitMeshesWith(visit));
    EXPECT_TRUE(sawOwner) << "the test runs on the thread that made the registry";
    std::thread worker([&] { EXPECT_TRUE(e.VisitMeshes(visit)); });
    worker.join();
    EXPECT_FALSE(sawOwner);
    {
        AdvancedPath off{false};
        EXPECT_FALSE(e.VisitMeshes(visit)) << "no GL rendering: nothing runs";
    }
}

// The texture resolution follows the size on screen: past 48 pixels per
// point the high resolution, past the last greeking threshold the medium one
// for five more visits, then none. Each change is requested from the
// streaming object for the material's texture.
TEST_F(WorkListTest, TheTextureResolutionStepsDownThroughTheMediumCounter)
{
    DebugSettings& settings = DebugSettings::Get();
    ASSERT_EQ(settings.textGreekThresholds.back(), 5);
    Mesh mesh;
    mesh.fCenter[0] = mesh.fCenter[1] = mesh.fCenter[2] = 0;
    auto texture = std::make_shared<ImageTexture>(&systems);
    Material material;
    material.fColorTexture = texture;
    TextureStreaming streaming;
    InstanceMetaData instance;
    constexpr uint64_t kBoxKey = 41;
    // One unit is one pixel under the fixture's record (viewport 100); the
    // texture's level is what it was last made at.
    auto visitAt = [&](double pixels, double pointSize, int32_t current) {
        mesh.fHalfSize[0] = mesh.fHalfSize[1] = pixels / 2;
        mesh.fHalfSize[2] = 0.5;
        texture->requestedSize = static_cast<uint16_t>(current);
        return ChooseTextureLevel(mesh, &instance, nullptr, kBoxKey, &material, &record, pointSize, &streaming);
    };
    EXPECT_EQ(visitAt(60, 1, 0), 96) << "60 pixels: high";
    EXPECT_EQ(mesh.fTextureHighCounter, 1);
    EXPECT_EQ(mesh.fTextureMediumCounter, 0);
    EXPECT_GT(mesh.fTextureLevelTime, 0);
    // The request: the texture, the level, the box's key (the mesh has none
    // of its own) and the streaming object as the source.
    std::vector<TextureStreaming::Request> requests = streaming.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fTexture, texture.get());
    EXPECT_EQ(requests[0].fLevel, 96);
    EXPECT_EQ(requests[0].fKey, kBoxKey);
    EXPECT_EQ(requests[0].fSource, &streaming);
    EXPECT_EQ(visitAt(60, 1, 96), -1) << "already at the high resolution";
    EXPECT_EQ(streaming.PendingRequests(), 0u) << "nothing asked";
    mesh.fTextureKey = 77;
    EXPECT_EQ(visitAt(10, 1, 96), 24) << "10 pixels past the threshold 5: medium";
    EXPECT_EQ(mesh.fTextureHighCounter, 0);
    EXPECT_EQ(mesh.fTextureMediumCounter, 5);
    requests = streaming.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fKey, 77u) << "the mesh's own texture key first";
    const int64_t stamp = mesh.fTextureLevelTime;
    for (int visit = 4; visit >= 1; --visit) {
        EXPECT_EQ(visitAt(2, 1, 24), -1) << "small: counting down, still medium";
        EXPECT_EQ(mesh.fTextureMediumCounter, visit);
    }
    EXPECT_EQ(mesh.fTextureLevelTime, stamp) << "a small visit leaves the time";
    EXPECT_EQ(visitAt(2, 1, 24), 0) << "counted down: no texture resolution";
    requests = streaming.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fSource, nullptr) << "a release names no source";
    EXPECT_EQ(visitAt(2, 1, 0), -1) << "and none is what it has";
    // The point size scales both steps: 60 pixels at point size 2 is medium.
    mesh.fTextureHighCounter = 0;
    EXPECT_EQ(visitAt(60, 2, 0), 24);
    EXPECT_EQ(visitAt(97, 2, 24), 96);
    streaming.TakeRequests();

    // The newer greeking asks the streaming object first: a raised answer
    // is low even at 60 pixels, any other answer medium below 48 pixels per
    // point, even below the greeking threshold; without an answer the older
    // steps hold.
    settings.newGreeking = true;
    mesh.fTextureHighCounter = 0;
    mesh.fTextureMediumCounter = 0;
    EXPECT_EQ(visitAt(2, 1, 96), 0) << "no answer: the older steps, small is low";
    streaming.SetAnswer(kBoxKey, &instance, false);
    EXPECT_EQ(visitAt(2, 1, 0), 24) << "answered: 2 pixels is medium";
    EXPECT_EQ(visitAt(60, 1, 24), 96);
    streaming.SetAnswer(kBoxKey, &instance, true);
    EXPECT_EQ(mesh.fTextureHighCounter, 1);
    visitAt(60, 1, 96);
    EXPECT_EQ(mesh.fTextureHighCounter, 0) << "a raised answer is low at any size";
    InstanceMetaData other;
    EXPECT_FALSE(streaming.Query(kBoxKey, &other, nullptr)) << "answers are per instance";
    settings.newGreeking = false;
    EXPECT_EQ(visitAt(60, 1, 0), 96) << "the older greeking ignores the answer";
    streaming.TakeRequests();

    // Switched off, or without a camera record: nothing moves or is asked.
    settings.textureLevelEnabled = false;
    EXPECT_EQ(visitAt(2, 1, 96), -1);
    EXPECT_EQ(mesh.fTextureHighCounter, 1);
    settings.textureLevelEnabled = true;
    EXPECT_EQ(ChooseTextureLevel(mesh, &instance, nullptr, kBoxKey, &material, nullptr, 1, &streaming), -1);
    EXPECT_EQ(mesh.fTextureHighCounter, 1);
    EXPECT_EQ(streaming.PendingRequests(), 0u);
}

// The size on screen comes through the matrix set the camera record's flag
// chooses: its culling matrix when the flag says it has one, otherwise the
// camera's whole matrix with the post-projection step.
TEST_F(WorkListTest, TheTextureSizeIsMeasuredThroughTheMatrixSetTheRecordChooses)
{
    Mesh mesh;
    mesh.fCenter[0] = mesh.fCenter[1] = mesh.fCenter[2] = 0;
    mesh.fHalfSize[0] = mesh.fHalfSize[1] = 15;
    mesh.fHalfSize[2] = 0.5;
    Material material;
    material.fColorTexture = std::make_shared<ImageTexture>(&systems);
    TextureStreaming streaming;
    InstanceMetaData instance;
    OctNodeCulling camera = record;
    // The whole matrix draws everything twice as large.
    const double twice[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MultiplyMatrices(twice, record.fViewProjection, camera.fMatrixB);
    struct Case {
        uint8_t flag;
        int32_t level;
        const char* what;
    } cases[] = {{1, 24, "the culling matrix: 30 pixels, medium"},
                 {0, 96, "the whole matrix: 60 pixels, high"}};
    for (const Case& c : cases) {
        mesh.fTextureHighCounter = mesh.fTextureMediumCounter = 0;
        camera.fPerspective = c.flag;
        EXPECT_EQ(ChooseTextureLevel(mesh, &instance, nullptr, 41, &material, &camera, 1, &streaming), c.level)
            << c.what;
    }
}

TEST_F(WorkListTest, TheIdleStepGivesEveryScenesAnIdleJobUnlessWorkIsRunning)
{
    bool busy = false;
    geometry->Idle(busy);
    EXPECT_FALSE(busy) << "no scenes: nothing to wait for";
    EXPECT_TRUE(recorder.requests.empty());
    geometry->SceneFor(9);
    geometry->Idle(busy);
    EXPECT_FALSE(busy);
    geometry->GetFramerateMgr()->WaitForAll();
    ASSERT_EQ(recorder.requests.size(), 1u) << "one idle job for the scene";
    EXPECT_EQ(recorder.requests[0].fTarget, 9u);
    EXPECT_EQ(recorder.requests[0].fMoreWork, 1) << "an idle job says work remains";
    EXPECT_EQ(geometry->fScenes.count(9), 1u) << "a scene without a special node stays";
    // Without GL rendering the mesh visit answers false: busy, no job.
    {
        AdvancedPath off{false};
        geometry->Idle(busy);
        EXPECT_TRUE(busy);
    }
    geometry->GetFramerateMgr()->WaitForAll();
    EXPECT_EQ(recorder.requests.size(), 1u);
}

// A visit of a textured text mesh moves its texture counters with the
// render engine's point size: its box, about a hundred pixels across, is
// high at point size 1 and medium at 3.
TEST_F(WorkListTest, AVisitOfATexturedTextMeshMovesItsTextureCountersWithThePointSize)
{
    AddBoxes(1);
    Mesh& mesh = objects.at(1).fSolid.front();
    mesh.fFlags |= 0x1;
    Material material;
    material.fColorTexture = std::make_shared<ImageTexture>(&systems);
    mesh.fMaterialRecord = &material;
    MeshVisit visit;
    visit.fMesh = &mesh;
    visit.fInstance = &objects.at(1).fInstances.begin()->second;
    visit.fCamera = &view;
    visit.fCulling = &record;
    visit.fEngine = engine.get();
    visit.fChooseTextureLevel = &systems.GetTextureLevelChooser();
    visit.fNode = octree->fRoots.at(0).root;
    // Moved out of view with nothing placed yet: no request, and its texture
    // counters are not touched either.
    InstanceMetaData& instance = *visit.fInstance;
    const double* placedAt = instance.fTransformPtr;
    const double away[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.0e5, 3.0e4, 0, 1};
    instance.fTransformPtr = away;
    mesh.fTextureMediumCounter = 3;
    EXPECT_FALSE(VisitMesh(visit));
    EXPECT_EQ(mesh.fTextureHighCounter, 0) << "a visit that stops early leaves the counters";
    EXPECT_EQ(mesh.fTextureMediumCounter, 3);
    EXPECT_EQ(LevelOf(*instance.RenderData(mesh), 0), nullptr);
    instance.fTransformPtr = placedAt;
    mesh.fTextureMediumCounter = 0;
    VisitMesh(visit);
    EXPECT_EQ(mesh.fTextureHighCounter, 1);
    engine->SetPointSize(3);
    VisitMesh(visit);
    EXPECT_EQ(mesh.fTextureHighCounter, 0);
    EXPECT_EQ(mesh.fTextureMediumCounter, 5);
    engine->SetPointSize(1);
    mesh.fMaterialRecord = nullptr;
}

// A change set that runs out of memory leaves with the engine's memory
// exception, naming the geometry engine; the next set runs as usual.
TEST_F(WorkListTest, AChangeSetThatRunsOutOfMemoryRaisesTheEnginesMemoryException)
{
    if (!kAllocationsCounted)
        GTEST_SKIP() << "allocations are not replaced under AddressSanitizer";
    GraphicObject object;
    object.AddInstance(InstanceKey(), InstanceMetaData());
    object.AddInstance(InstanceKey{2, 0}, InstanceMetaData());
    object.fInstances.begin()->second.fFlags |= 0x20;  // deleted
    const ObjectChangeSet changes{&object};
    std::string text;
    gFailNextAllocation = true;
    try {
        geometry->ProcessChangeSet(changes, false);
    } catch (const Quorv_MemoryException& e) {
        text = e.what();
    }
    gFailNextAllocation = false;
    const std::string tail = " in geometryengine issued an out of memory exception";
    ASSERT_GT(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_GT(std::stoi(text), 0) << "the source line comes first";
    EXPECT_NO_THROW(geometry->ProcessChangeSet(changes, false)) << "the next set runs as usual";
    EXPECT_EQ(object.fInstances.size(), 1u);
}

// Memory running out while the camera is set, while a crop's clip planes
// or the clip volume are stored and in the clip-plane step of the frame's camera lists leaves
// as the engine's memory exception, naming the geometry engine.
TEST_F(WorkListTest, CamerasAndCropPlanesThatRunOutOfMemoryRaiseTheEnginesMemoryException)
{
    if (!kAllocationsCounted)
        GTEST_SKIP() << "allocations are not replaced under AddressSanitizer";
    const std::vector<std::vector<std::array<double, 4>>> sets = {{{1, 0, 0, 0}}};
    const std::vector<std::array<double, 3>> corners = {{-1, -1, -1}, {1, 1, 1}};
    const std::vector<std::array<double, 4>> planes = {{1, 0, 0, 1}};
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
    } cases[] = {
        {"SetCamera", [] {}, [&] { geometry->SetCamera(view); }},
        {"SetCropClipPlanes", [] {}, [&] { geometry->SetCropClipPlanes(CropClipPlaneRecord{&sets, 5, 0, 3, false}); }},
        {"SetClipVolume", [] {}, [&] { geometry->SetClipVolume(corners, planes); }},
        {"PrepareCameras",
         [&] {
             geometry->SetCamera(view);
             geometry->SetClipVolume({{-1, -1, -1}, {1, 1, 1}}, {{1, 0, 0, 1}});
         },
         [&] { geometry->PrepareCameras(); }},
    };
    const std::string tail = " in geometryengine issued an out of memory exception";
    for (const Case& c : cases) {
        c.prepare();
        std::string text;
        gFailNextAllocation = true;
        try {
            c.call();
        } catch (const Quorv_MemoryException& e) {
            text = e.what();
        }
        gFailNextAllocation = false;
        ASSERT_GT(text.size(), tail.size()) << c.name << ": " << text;
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.name;
    }
}

}  // namespace
