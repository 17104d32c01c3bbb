// Occlusion culling across frames on the headless context: a box hidden
// behind a wall is queried with the octree node's occlusion box, read back
// the next frame, left out of the queue while hidden, and queued again once
// a view from the other side finds its box visible.
#include "RenderFixture.h"

#include "geometryengine/Batch.h"

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;

class OcclusionCullingTest : public RenderTest {
protected:
    // One frame of the camera: cull, queue (counting the batches handed
    // over), draw opaque geometry and the occlusion queries, finish.
    size_t Frame()
    {
        CullResult result;
        octree->ViewFrustumCull(camera, result);
        int32_t request[2] = {-1, -1};
        octree->QueueGeometry(camera, 0, request, 3);
        const size_t queued = engine->fOpaqueBatches.size();
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        const uint8_t flags[3] = {RenderEngine::kOpaque, RenderEngine::kOcclusion, 0};
        engine->Render(flags);
        engine->PopGLState(false);
        glFinish();
        return queued;
    }
    void LookFrom(double z)
    {
        camera = Camera();
        const auto projection = Ortho(-700, 700, -700, 700, 1, 2000);
        std::copy(projection.begin(), projection.end(), camera.fProjectionMatrix);
        // From above looking down -z, or from below turned half a turn about x.
        std::array<double, 16> view = Translation(0, 0, -z);
        if (z < 0)
            view = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, z, 1};
        std::copy(view.begin(), view.end(), camera.fViewMatrix);
        camera.fViewport[2] = camera.fViewport[3] = kSize;
        camera.fProjectionType = 0;
        camera.fCullingID = 1;
        camera.UpdateCombinedMatrix();
        UpdateFrustumPlanes(camera);
    }
};

TEST_F(OcclusionCullingTest, AHiddenNodeLeavesTheQueueUntilAnotherViewSeesIt)
{
    octree->fSplitThreshold = 30;  // the two boxes split the root
    AddBox(1, {-600, -600, 0}, {600, 600, 50}, {0.5f, 0.5f, 0.5f, 1});
    AddBox(2, {-50, -50, -300}, {50, 50, -250}, {0.8f, 0.2f, 0.2f, 1});
    Publish();
    OctNode* root = octree->fRoots.at(0).root;
    ASSERT_TRUE(root->fHasChildren);
    Mesh& hiddenMesh = objects.at(2).fSolid.front();
    InstanceMetaData& hiddenInstance = objects.at(2).fInstances.begin()->second;
    auto* hidden = static_cast<OctNode*>(hiddenInstance.RenderData(hiddenMesh)->fOctNode);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(hidden, root) << "the hidden box has a node of its own";
    octree->ForEachNode([](OctNode* node) { node->fRetestInterval = 0; });  // test every visible frame

    LookFrom(500);
    engine->PushCamera(&camera);
    cameraPushed = true;
    EXPECT_EQ(Frame(), 2u) << "the first frame draws both and asks about the hidden node";
    ASSERT_NE(hidden->fOcclusionQuery, nullptr);
    EXPECT_EQ(octree->Culling(1).fPendingQueries.count(hidden), 1u);
    EXPECT_EQ(Frame(), 1u) << "its query drew nothing: only the wall is queued";
    OctNodeCulling* record = hidden->FindCulling(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fOccluded, 1);
    EXPECT_LT(record->fPixelsDrawn, 25u);
    EXPECT_EQ(Frame(), 1u) << "still behind the wall";

    // From below the red box is in front of the wall: its next query passes.
    // The first frame still reads the answer of the view from above.
    LookFrom(-1000);
    EXPECT_EQ(Frame(), 1u);
    EXPECT_EQ(record->fOccluded, 1);
    Frame();
    EXPECT_EQ(record->fOccluded, 0);
    EXPECT_GE(record->fPixelsDrawn, 25u);
    EXPECT_EQ(Frame(), 2u);

    // The tree goes (its pairs out of their batches first): the nodes' queries go with it.
    const GLuint name = record->fQueryID;
    ASSERT_EQ(glIsQuery(name), GL_TRUE);
    for (auto& [id, object] : objects)
        for (auto& [key, instance] : object.fInstances) {
            engine->RemoveMeshFromAllBatches(object.fSolid.front(), instance, true);
            instance.RenderData(object.fSolid.front())->fOctNode = nullptr;
        }
    octree.reset();
    EXPECT_EQ(glIsQuery(name), GL_FALSE);
}

}  // namespace

#include "common/EngineSettings.h"
#include "geometryengine/HighPriorityStream.h"

namespace {

// The high-priority stream over the render engine's real backings.
class StreamTest : public RenderTest {
protected:
    // The pairs filed into the octree without placing them in batches.
    void File()
    {
        for (auto& [id, object] : objects) {
            for (Mesh& mesh : object.fSolid)
                for (DetailLevel& level : mesh.fDetailLevels)
                    level.fState = 8;  // built: insertion queues the pair to be streamed first
            for (auto& [key, instance] : object.fInstances)
                octree->InsertObject(object, instance);
        }
    }
    InstanceMetaData& InstanceOf(uint64_t id) { return objects.at(id).fInstances.begin()->second; }
    Mesh& MeshOf(uint64_t id) { return objects.at(id).fSolid.front(); }
};

TEST_F(StreamTest, QueuedPairsArePlacedLargestFirstUntilStopped)
{
    AddBox(1, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    AddBox(2, {2, 0, 0}, {5, 3, 3}, {0, 1, 0, 1});
    AddBox(3, {6, 0, 0}, {8, 2, 2}, {0, 0, 1, 1});
    AddBox(4, {9, 0, 0}, {10, 1, 1}, {1, 1, 0, 1});
    InstanceOf(4).fKind = 3;  // hidden: taken off the queue, placed nowhere
    File();
    OctNode* node = octree->fRoots.at(0).root;
    ASSERT_EQ(node->fHighPriorityStreamToVRAM.size(), 4u) << "every built pair waits to be placed";
    ASSERT_TRUE(node->fBatches.empty());

    std::mutex streamLock;
    std::atomic<uint8_t> stop{1};
    std::set<BatchBacking*> backings;
    StreamStatus status;
    HighPriorityStream({node}, engine.get(), status, SteadyNanoseconds(), {}, streamLock, stop, backings);
    EXPECT_EQ(node->fHighPriorityStreamToVRAM.size(), 4u) << "stopped before the node: nothing taken";
    EXPECT_FALSE(status.fChanged);

    // With the stop flag set while draining, one pair is placed per call
    // (the budget of 0 ms is spent at once): the largest first.
    stop = false;
    std::vector<uint64_t> order;
    auto progress = [&](const StreamStatus&) { stop = true; };
    status.fReport = true;
    for (int call = 0; call < 4 && !node->fHighPriorityStreamToVRAM.empty(); ++call) {
        stop = false;
        const size_t before = node->fHighPriorityStreamToVRAM.size();
        HighPriorityStream({node}, engine.get(), status, SteadyNanoseconds() - 2000000000, progress, streamLock, stop,
                           backings);
        ASSERT_LT(node->fHighPriorityStreamToVRAM.size(), before);
        for (uint64_t id : {1, 2, 3})
            if (InstanceOf(id).RenderData(MeshOf(id))->fBatch != nullptr &&
                std::find(order.begin(), order.end(), id) == order.end())
                order.push_back(id);
    }
    EXPECT_TRUE(node->fHighPriorityStreamToVRAM.empty());
    EXPECT_EQ(order, (std::vector<uint64_t>{2, 3, 1})) << "by box volume, largest first";
    EXPECT_TRUE(status.fChanged);
    EXPECT_FALSE(backings.empty());
    EXPECT_EQ(InstanceOf(4).RenderData(MeshOf(4))->fBatch, nullptr);
    for (uint64_t id : {1, 2, 3, 4})
        EXPECT_EQ(InstanceOf(id).RenderData(MeshOf(id))->fHighPriorityIndex, kNullKey) << id;
    // A newly placed level's record no longer points at its waiting entry.
    for (uint64_t id : {1, 2, 3}) {
        RenderData* rd = InstanceOf(id).RenderData(MeshOf(id));
        ASSERT_NE(rd->fBacking, nullptr) << id;
        EXPECT_EQ(*rd->fPendingPositions.Find(0), kNullKey) << id;
        EXPECT_EQ(rd->fBacking->FindPendingEntry(MeshOf(id), InstanceOf(id), 0), nullptr) << id;
    }
    ASSERT_FALSE(node->fBatches.empty());
}

// The budget is spent once any part of a millisecond more than it has passed:
// a pass begun just over a second ago with a one-second budget stops after
// its first pair when the progress report asks it to.
TEST_F(StreamTest, APartOfAMillisecondPastTheBudgetEndsThePass)
{
    AddBox(1, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    AddBox(2, {2, 0, 0}, {5, 3, 3}, {0, 1, 0, 1});
    AddBox(3, {6, 0, 0}, {8, 2, 2}, {0, 0, 1, 1});
    File();
    OctNode* node = octree->fRoots.at(0).root;
    ASSERT_EQ(node->fHighPriorityStreamToVRAM.size(), 3u);
    auto& budget = DebugSettings::Get().streamTimeBudgetMs;
    const int64_t kept = budget;
    budget = 1000;
    std::mutex streamLock;
    std::atomic<uint8_t> stop{0};
    std::set<BatchBacking*> backings;
    StreamStatus status;
    status.fReport = true;
    int reports = 0;
    auto progress = [&](const StreamStatus&) {
        ++reports;
        stop = true;
    };
    HighPriorityStream({node}, engine.get(), status, SteadyNanoseconds() - 1000000000 - 1000, progress, streamLock,
                       stop, backings);
    budget = kept;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(node->fHighPriorityStreamToVRAM.size(), 2u) << "one pair placed, the rest waits";
    EXPECT_NE(InstanceOf(2).RenderData(MeshOf(2))->fBatch, nullptr) << "the largest first";

    // A pair whose first level is not ready is dropped from the queue, and
    // it spends the budget like a placed one: the pass stops after it.
    MeshOf(3).fDetailLevels[0].fState = 1;
    stop = false;
    reports = 0;
    HighPriorityStream({node}, engine.get(), status, SteadyNanoseconds() - 1000000000 - 1000, progress, streamLock,
                       stop, backings);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(node->fHighPriorityStreamToVRAM.size(), 1u) << "the unready pair went, the next one waits";
    EXPECT_EQ(InstanceOf(3).RenderData(MeshOf(3))->fBatch, nullptr);
    EXPECT_EQ(InstanceOf(1).RenderData(MeshOf(1))->fBatch, nullptr);
}

}  // namespace

#include "geometryengine/FramerateMgr.h"
#include "platform/GLContext.h"

namespace {

// A host whose background context is a real context sharing the test's.
class SharedContextClient : public QuietClient {
public:
    SharedContextClient() : fBackground(Platform::HeadlessGLContext::Create(nullptr, &QuorvTest::SharedContext())) {}
    bool OffersBackgroundContext() override { return true; }
    bool ActivateBackgroundContext(bool release) override
    {
        if (release)
            return Platform::HeadlessGLContext::ReleaseCurrent();
        return fBackground && fBackground->MakeCurrent();
    }

private:
    std::unique_ptr<Platform::HeadlessGLContext> fBackground;
};

// The frame-rate manager's job streams its octnodes' queued pairs: on the
// GL thread each touched backing takes one step of its change handling (as
// on the GL thread for the interactive manager: its stores are mapped, or in
// the two-phase mode flushed; the other's step finds nothing mapped to
// flush), and none is swapped before the frame publishes them; on a worker
// without a background context they are placed in RAM only and wait for the
// GL thread; with one, the worker swaps them in itself.
TEST_F(StreamTest, AFramerateJobStreamsItsOctnodesQueuedPairs)
{
    struct Case {
        uint8_t workers;
        bool interactive, first, twoPhase, background;
        bool placed, published, ready;
    } cases[] = {
        {0, false, false, false, false, true, false, false},
        {0, true, false, false, false, true, true, false},
        {0, true, false, true, false, true, true, false},
        {1, false, false, false, false, true, false, false},
        {1, false, false, false, true, true, true, true},
        {1, false, false, true, true, true, true, true},
        {0, false, true, false, false, false, false, false},
    };
    SharedContextClient shared;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.workers) << c.interactive << c.first << c.twoPhase << c.background);
        objects.clear();
        octree = std::make_unique<Octree>(&systems, 0x1001, 0, 0);
        systems.SetTwoPhaseBackingChanges(c.twoPhase);
        systems.SetStreaming(c.twoPhase);
        systems.SetBackgroundContextAvailable(c.background);
        systems.SetClientServices(c.background ? static_cast<ClientServices*>(&shared) : &client);
        AddBox(1, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
        AddBox(2, {2, 0, 0}, {5, 3, 3}, {0, 1, 0, 1});
        File();
        OctNode* node = octree->fRoots.at(0).root;
        ASSERT_EQ(node->fHighPriorityStreamToVRAM.size(), 2u);
        const uint64_t vramBefore = *engine->GetVramBytesCounter();
        {
            FramerateMgr framerate(&systems, c.workers, c.interactive);
            auto job = std::make_shared<FramerateJob>();
            job->fOctNodes = {node, nullptr};
            job->fFirst = c.first ? 1 : 0;
            framerate.Submit(job);
            framerate.WaitForAll();
        }
        EXPECT_EQ(node->fHighPriorityStreamToVRAM.empty(), c.placed);
        EXPECT_EQ(!node->fBatches.empty(), c.placed);
        for (uint64_t id : {1, 2}) {
            RenderData* rd = InstanceOf(id).RenderData(MeshOf(id));
            EXPECT_EQ(rd->fBatch != nullptr, c.placed) << id;
            std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
            EXPECT_EQ(LevelOf(*rd, 0) != nullptr && LevelOf(*rd, 0)->Ready(), c.ready) << id;
        }
        EXPECT_EQ(*engine->GetVramBytesCounter() > vramBefore, c.published);
        {
            LogCapture log;
            EXPECT_EQ(VerifyBatchMembership(objects), 0) << "every streamed pair is a member of its batch";
            EXPECT_EQ(log.Text().find("fail"), std::string::npos);
        }
        // What a drawn frame does: the render engine publishes what was placed.
        engine->GetBatchBackings()->FlushAllBackings();
        for (uint64_t id : {1, 2}) {
            RenderData* rd = InstanceOf(id).RenderData(MeshOf(id));
            std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
            EXPECT_EQ(LevelOf(*rd, 0) != nullptr && LevelOf(*rd, 0)->Ready(), c.placed) << "after a frame " << id;
        }
        // Whatever the job left, the GL thread publishes.
        engine->GetBatchBackings()->UpdateBackings(objects);
        engine->GetBatchBackings()->FlushAllBackings();
        QuorvTest::RemoveAllPairs(objects, *engine);
        octree.reset();
    }
    systems.SetTwoPhaseBackingChanges(false);
    systems.SetStreaming(false);
    systems.SetBackgroundContextAvailable(false);
    systems.SetClientServices(&client);
}

}  // namespace

#include "geometryengine/Camera.h"
#include "geometryengine/MeshVisit.h"
#include "geometryengine/TessellationMgr.h"
#include "geometryengine/TextureStreaming.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"

namespace {

// The mesh visit asks the pool for a level not built yet, places a built one
// into its node's batches, then shows it to the camera.
TEST_F(StreamTest, TheMeshVisitRequestsBuildsPlacesAndSwitchesTheLevelTheCameraNeeds)
{
    GraphicObject& object = AddBox(1, {-40, -40, 0}, {40, 40, 1}, {1, 0, 0, 1});  // 80 pixels wide
    Mesh& mesh = object.fSolid.front();
    mesh.fDetailLevels.push_back(mesh.fDetailLevels.front());
    mesh.fLODThresholds = {50};
    File();
    mesh.fDetailLevels[1].fState = 1;  // the finer level is not built yet
    InstanceMetaData& instance = InstanceOf(1);
    OctNode* node = octree->fRoots.at(0).root;

    // One unit is one pixel: the 80-pixel box reaches the threshold of 50.
    OctNodeCulling record;
    Camera view;
    const double projection[16] = {0.02, 0, 0, 0, 0, 0.02, 0, 0, 0, 0, -2.0 / 199, 0, 0, 0, -201.0 / 199, 1};
    std::copy(projection, projection + 16, view.fProjectionMatrix);
    const double placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -100, 1};
    std::copy(placement, placement + 16, view.fViewMatrix);
    view.UpdateCombinedMatrix();
    UpdateFrustumPlanes(view);
    MultiplyMatrices(view.fProjectionMatrix, view.fViewMatrix, record.fViewProjection);
    std::copy(view.fCombinedMatrix, view.fCombinedMatrix + 16, record.fMatrixB);
    record.fViewportWidth = record.fViewportHeight = 100;

    LevelHost host;
    TessellationMgr pool(&systems, &host);
    std::set<BatchBacking*> touched;
    MeshVisit visit;
    visit.fMesh = &mesh;
    visit.fInstance = &instance;
    visit.fCamera = &view;
    visit.fCulling = &record;
    visit.fEngine = engine.get();
    visit.fChooseTextureLevel = &systems.GetTextureLevelChooser();
    visit.fNode = node;
    visit.fTessellation = &pool;
    visit.fTouched = &touched;

    EXPECT_FALSE(VisitMesh(visit)) << "a level to be built changes nothing yet";
    pool.WaitForAll();
    ASSERT_EQ(host.builds.size(), 1u);
    EXPECT_EQ(host.builds[0].object, &object);
    EXPECT_EQ(host.builds[0].level, 0) << "position 1 of two levels is level number 0";
    EXPECT_EQ(host.builds[0].meshIndex, static_cast<int64_t>(mesh.fHandle));
    EXPECT_EQ(host.builds[0].mode, 0x0001) << "the solid class";
    EXPECT_TRUE(host.builds[0].worker);

    mesh.fDetailLevels[1].fState = 8;  // built: placed into the node's batches
    RenderData* rd = instance.RenderData(mesh);
    EXPECT_EQ(LevelOf(*rd, 1), nullptr);
    EXPECT_TRUE(VisitMesh(visit));
    ASSERT_NE(LevelOf(*rd, 1), nullptr);
    EXPECT_NE(LevelOf(*rd, 1)->fIndexBlock, nullptr);
    EXPECT_EQ(touched.count(rd->fBacking), 1u) << "filed in the caller's update set";
    EXPECT_FALSE(node->fBatches.empty());

    // Placed is not shown: the camera keeps what it had until the backing
    // has published the level.
    EXPECT_FALSE(LevelOf(*rd, 1)->Ready());
    EXPECT_FALSE(VisitMesh(visit)) << "placed, waiting to be published";
    EXPECT_EQ(rd->GetCameraDetailLevel(0), -1);
    auto publish = [&] {
        for (BatchBacking* backing : touched)
            engine->FlushBacking(backing);
        touched.clear();
    };
    publish();
    EXPECT_TRUE(LevelOf(*rd, 1)->Ready());
    EXPECT_TRUE(VisitMesh(visit)) << "published: shown to the camera";
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 1);

    // The level the camera waited for arrives: shown once, and, only when
    // the caller asks for it, filed for publishing with its vertex stream
    // brought up to date.
    visit.fStampLevel = false;
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        rd->SetCameraDetailLevel(0, 15);  // shows nothing
        touched.clear();
        rd->AddWaitingCamera(1, 0);
        std::shared_ptr<VertexStreamGroup> pool;
        visit.fStreamPool = asked ? &pool : nullptr;
        object.fDirectBuild = 1;
        mesh.fDetailLevels[1].fUpdateFlags = 0x01;  // positions to write
        mesh.fDetailLevels[1].fChangedRanges[0] = {{0, 1}};
        EXPECT_TRUE(VisitMesh(visit));
        EXPECT_EQ(rd->GetCameraDetailLevel(0), 1);
        EXPECT_EQ(touched.count(rd->fBacking), asked ? 1u : 0u);
        EXPECT_EQ(rd->fBacking->ChangedVertexRanges().empty(), !asked) << "the stream update records its range";
        EXPECT_EQ(pool != nullptr, asked) << "the update runs on the engine's pool";
        rd->AddWaitingCamera(1, 0);
        EXPECT_FALSE(VisitMesh(visit)) << "already shown";
        visit.fStreamPool = nullptr;
        object.fDirectBuild = 0;
        mesh.fDetailLevels[1].fUpdateFlags = 0;
        mesh.fDetailLevels[1].fChangedRanges[0].clear();
        engine->FlushBacking(rd->fBacking);
    }
    touched.clear();

    // A small view of it (8 pixels) needs the coarse level, which is placed,
    // and shown once published.
    record.fViewportWidth = record.fViewportHeight = 10;
    EXPECT_TRUE(VisitMesh(visit));
    EXPECT_NE(LevelOf(*rd, 0), nullptr);
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 1);
    publish();
    VisitMesh(visit);
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 0);

    // A level of a mesh whose type has no display mode is never asked for.
    mesh.fDetailLevels[1].fState = 1;
    record.fViewportWidth = record.fViewportHeight = 100;
    mesh.fRenderType = 4;
    EXPECT_FALSE(VisitMesh(visit));
    pool.WaitForAll();
    EXPECT_EQ(host.builds.size(), 1u) << "type 4: nothing requested";
    mesh.fRenderType = 0;

    // The job a request posts carries the request's object provider.
    int provider = 0;
    visit.fProvider = &provider;
    pool.Suspend();
    EXPECT_FALSE(VisitMesh(visit));
    {
        std::lock_guard<std::mutex> lock(object.fTessellationJobsLock);
        ASSERT_EQ(object.fTessellationJobs.size(), 1u);
        EXPECT_EQ(object.fTessellationJobs.begin()->second->fCreatorData, &provider);
    }
    pool.Resume();
    pool.WaitForAll();
    visit.fProvider = nullptr;
    ASSERT_EQ(host.builds.size(), 2u);

    // Hidden instances and a visit without a camera request nothing.
    instance.fKind = 3;
    EXPECT_FALSE(VisitMesh(visit));
    instance.fKind = 0;
    visit.fCulling = nullptr;
    EXPECT_FALSE(VisitMesh(visit));
    EXPECT_EQ(host.builds.size(), 2u);

    // The box measured is the box data's own unless it names the mesh's;
    // a forcing value gives the finest level unmeasured; without box data
    // the level is 0. Both levels are published: one visit shows the level
    // chosen.
    visit.fCulling = &record;
    mesh.fDetailLevels[1].fState = 8;
    record.fViewportWidth = record.fViewportHeight = 10;
    VisitMesh(visit);
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 0);
    record.fViewportWidth = record.fViewportHeight = 100;
    MeshBoxData small;
    small.fUseMeshBox = false;
    small.fHalfSize[0] = small.fHalfSize[1] = 2;  // 4 pixels
    small.fHalfSize[2] = 0.5;
    mesh.fBoxData = small;
    VisitMesh(visit);
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 0) << "the small box needs the coarse level it has";
    mesh.fBoxData->fForceLastLevel = 1;
    EXPECT_TRUE(VisitMesh(visit));
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 1) << "forced: the finest level";
    mesh.fBoxData.reset();
    EXPECT_TRUE(VisitMesh(visit));
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 0) << "no box data: level 0";
    mesh.fBoxData = MeshBoxData{};
    EXPECT_TRUE(VisitMesh(visit));
    EXPECT_EQ(rd->GetCameraDetailLevel(0), 1) << "the mesh's own 80-pixel box";

    // A camera visit that asks for it stamps the level's record with the
    // time of its use, which the eviction manager ages from.
    ASSERT_NE(LevelOf(*rd, 1), nullptr);
    for (bool stamping : {false, true}) {
        LevelOf(*rd, 1)->fInsertTime = 0;
        visit.fStampLevel = stamping;
        rd->AddWaitingCamera(1, 0);  // shown and waited for: nothing is placed again
        VisitMesh(visit);
        EXPECT_EQ(LevelOf(*rd, 1)->fInsertTime > 0, stamping);
    }
    visit.fStampLevel = false;

    // A text mesh with a textured material asks the engine's streaming
    // object for its texture's resolution, unless only the first flag is set.
    TextureStreaming* streaming = engine->GetTextureStreaming();
    ASSERT_NE(streaming, nullptr);
    streaming->TakeRequests();
    Material textured;
    textured.fColorTexture = std::make_shared<ImageTexture>(&systems);
    Material* before = mesh.fMaterialRecord;
    mesh.fMaterialRecord = &textured;
    mesh.fFlags |= 0x1;
    mesh.fBoxData->fKey = 9;
    struct FlagCase {
        bool first, second;
        size_t requests;
    } flagCases[] = {{false, false, 1}, {true, false, 0}, {true, true, 1}, {false, true, 1}};
    for (const FlagCase& c : flagCases) {
        visit.fFirstFlag = c.first;
        visit.fSecondFlag = c.second;
        VisitMesh(visit);
        const std::vector<TextureStreaming::Request> requests = streaming->TakeRequests();
        ASSERT_EQ(requests.size(), c.requests) << c.first << c.second;
        if (!requests.empty()) {
            EXPECT_EQ(requests[0].fLevel, 96) << "80 pixels: high";
            EXPECT_EQ(requests[0].fKey, 9u) << "the box data's key";
        }
    }
    // The choice is the render engine's: without its hook nothing is asked.
    visit.fFirstFlag = visit.fSecondFlag = false;
    visit.fChooseTextureLevel = nullptr;
    VisitMesh(visit);
    EXPECT_EQ(streaming->PendingRequests(), 0u) << "no render engine's choice";
    visit.fChooseTextureLevel = &systems.GetTextureLevelChooser();
    mesh.fFlags &= ~0x1;
    VisitMesh(visit);
    EXPECT_EQ(streaming->PendingRequests(), 0u) << "not a text mesh";
    mesh.fMaterialRecord = before;
}

}  // namespace
