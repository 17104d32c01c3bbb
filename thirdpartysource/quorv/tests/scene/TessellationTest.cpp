/*
 * Follows tessellation jobs from AddJob through the build to the record of finished objects, with
 * a fake host standing in for the engine, and then checks how vertex streams are written into a
 * buffer. The manager hands each job to the host's BuildGraphicObject, which notes the object and
 * level under a mutex; the tests read those notes once the jobs are done. Tests that need another
 * thread count put it in the shared settings before they construct a manager, and the fixture
 * restores it afterwards. Several tests suspend the manager while they queue jobs, so that a
 * cancel or an order acts on the complete queue.
 */
#include "geometryengine/GraphicObject.h"
#include "geometryengine/TessellationMgr.h"
#include "geometryengine/VertexStreamJob.h"

#include "common/EngineSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using namespace Quorv;

namespace {

// Records builds and failures; the mesh data is the object's host id.
class FakeHost : public TessellationHost {
public:
    void SetupThread(bool release) override
    {
        // Runs on the worker threads, several at a time, which is why the counter is atomic.
        EXPECT_FALSE(release);
        ++threadsStarted;
    }
    void* AcquireMeshData(uint64_t hostID) override
    {
        // The id itself serves as the pointer and is never dereferenced. It lets
        // BuildGraphicObject check that the mesh data it receives was acquired for the same
        // object.
        return hostID == 0 ? nullptr : reinterpret_cast<void*>(hostID);
    }
    bool BuildGraphicObject(GraphicObject& object, void* meshData, uint16_t, int64_t, int32_t level, bool worker) override
    {
        // The flag is expected to be true even when the pool has no threads and the build happens
        // on the thread that calls AddJob.
        EXPECT_TRUE(worker);
        EXPECT_EQ(reinterpret_cast<uint64_t>(meshData), object.fHostID);
        std::lock_guard<std::mutex> lock(mutex);
        built.push_back({object.fHostID, level});
        return !failBuilds;
    }
    void ReportFailedInstance(uint64_t hostID, const void* source) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        failed.emplace_back(hostID, source);
    }
    const Camera* FirstCamera() override { return &camera; }

    std::atomic<int> threadsStarted{0};
    std::mutex mutex;
    std::vector<std::pair<uint64_t, int32_t>> built;
    std::vector<std::pair<uint64_t, const void*>> failed;
    // A plain bool read by the workers, so it has to be set before jobs are added.
    bool failBuilds = false;
    Camera camera;
};

// The job refers to the object by a bare pointer. The tests therefore declare their objects ahead
// of the manager, whose destructor then runs while the objects still exist.
TessellationJob MakeJob(GraphicObject* object, int32_t level)
{
    auto job = std::make_shared<TessellateGeometryJob>();
    job->fObject = object;
    job->fLevel = level;
    job->fDisplayMode = 0x0001;
    return job;
}

// An object of size vector (s, 0, 0) centred at x on the x axis.
void Place(GraphicObject& object, double x, double s, uint64_t hostID)
{
    object.fCenter[0] = x;
    object.fCenter[1] = object.fCenter[2] = 0;
    object.fSize[0] = s;
    object.fSize[1] = object.fSize[2] = 0;
    object.fHostID = hostID;
}

// The settings outlive a test, so a thread count of 0 or 1 would carry over to the next one.
// TearDown runs even when an ASSERT has ended the test early.
class TessellationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DebugSettings::Get().numTessellationThreads = 3;
        DebugSettings::Get().prioritizetess = true;
    }
};

}  // namespace

TEST_F(TessellationTest, JobsBuildOnTheWorkersAndFinishedObjectsAreCounted)
{
    FakeHost host;
    GraphicObject objects[4];
    {
        TessellationMgr manager(nullptr, &host);
        EXPECT_EQ(manager.ThreadGroupOf().ThreadCount(), 3u);
        for (int i = 0; i < 4; ++i) {
            objects[i].fHostID = 10 + i;
            TessellationJob job = MakeJob(&objects[i], -1);
            // All four jobs have level -1 and so count as progress, but only objects 0 and 1 keep
            // mesh index -1, which stands for all meshes. This gives four finished objects of
            // which two are marked rebuilt.
            job->fMeshIndex = i < 2 ? -1 : 0;
            manager.AddJob(job);
        }
        manager.WaitForAll();
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(objects[i].fRebuilt, i < 2 ? 1 : 0) << "rebuilt only by a job for all its meshes; object " << i;
    EXPECT_EQ(host.threadsStarted.load(), 3) << "every worker ran the start hook";
    EXPECT_EQ(host.built.size(), 4u);
    EXPECT_EQ(host.fProgressAdvance, 4);
    EXPECT_EQ(host.fHandoffSet.size(), 4u);
    for (GraphicObject& object : objects)
        EXPECT_TRUE(object.fTessellationJobs.empty()) << "a job leaves its object's pending set";
}

TEST_F(TessellationTest, AnObjectWithAWholeClassStillQueuedIsNotFinished)
{
    // Class state 4 marks a mesh class queued for a whole rebuild.
    struct Case {
        int32_t meshClass, state;
        bool finished;
    } cases[] = {{0, 1, true}, {2, 3, true}, {1, 4, false}, {3, 4, false}, {0, 5, true}};
    for (const Case& c : cases) {
        FakeHost host;
        GraphicObject object;
        object.fHostID = 7;
        object.SetClassState(c.meshClass, c.state);
        {
            TessellationMgr manager(nullptr, &host);
            manager.AddJob(MakeJob(&object, -1));
            manager.WaitForAll();
        }
        // The progress count advances for each case; only the hand-off depends on the class state.
        // With class 1 in state 4 the count is 1 and the hand-off set stays without the object.
        EXPECT_EQ(host.fProgressAdvance, 1) << c.meshClass << "/" << c.state;
        EXPECT_EQ(host.fHandoffSet.count(&object), c.finished ? 1u : 0u) << c.meshClass << "/" << c.state;
    }
}

TEST_F(TessellationTest, ZeroThreadsBuildOnTheAddingThread)
{
    DebugSettings::Get().numTessellationThreads = 0;
    FakeHost host;
    GraphicObject object;
    object.fHostID = 5;
    TessellationMgr manager(nullptr, &host);
    manager.AddJob(MakeJob(&object, 1));
    // ASSERT, because the next check reads the first element. No wait is needed: without threads
    // the build is over when AddJob returns.
    ASSERT_EQ(host.built.size(), 1u) << "built before AddJob returned";
    EXPECT_EQ(host.built[0].second, 1);
    EXPECT_EQ(host.fProgressAdvance, 0) << "a single level is not a whole object";
}

TEST_F(TessellationTest, CancelledJobsBuildNothingAndFailuresReportVisibleInstances)
{
    FakeHost host;
    GraphicObject gone, failing;
    gone.fHostID = 1;
    failing.fHostID = 2;
    InstanceMetaData visible, hidden, after;
    // The instance's own address serves as a source pointer that the check on the reported failure
    // can recognise.
    visible.fSourcePtr = &visible;
    hidden.fKind = 3;
    InstanceKey k1, k2, k3;
    k1.words[0] = 1;
    k2.words[0] = 2;
    k3.words[0] = 3;
    // The hidden instance sits between two others both by key and by insertion. The third one must
    // stay unreported, which shows that the visit ends at the hidden one and does not merely skip
    // it.
    failing.AddInstance(k1, visible);
    failing.AddInstance(k2, hidden);
    failing.AddInstance(k3, after);
    host.failBuilds = true;
    TessellationMgr manager(nullptr, &host);
    // Held back so that neither job can start before the cancel; a worker might otherwise build
    // the object that is meant to be dropped.
    manager.Suspend();
    TessellationJob cancelled = MakeJob(&gone, -1);
    manager.AddJob(cancelled);
    manager.AddJob(MakeJob(&failing, -1));
    manager.CancelObjectJobs(gone, true, true);
    EXPECT_TRUE(cancelled->fCancelled);
    EXPECT_EQ(cancelled->fObject.load(), nullptr);
    EXPECT_TRUE(gone.fTessellationJobs.empty());
    EXPECT_FALSE(manager.ThreadGroupOf().IsSuspended()) << "the cancel resumes the pool it held";
    manager.WaitForAll();
    ASSERT_EQ(host.built.size(), 1u);
    EXPECT_EQ(host.built[0].first, 2u);
    EXPECT_EQ(failing.fTessellationFailed, 1);
    ASSERT_EQ(host.failed.size(), 1u) << "the visit stops at the first invisible instance";
    EXPECT_EQ(host.failed[0].second, &visible);
    EXPECT_EQ(host.failed[0].first, 2u);
}

TEST_F(TessellationTest, PriorityFavoursLargeNearObjectsOnTheLineOfSight)
{
    TessellationView view;  // eye at the origin looking down -z
    GraphicObject near, far, aside;
    Place(near, 0, 10, 1);
    near.fCenter[2] = -20;
    Place(far, 0, 10, 2);
    far.fCenter[2] = -200;
    Place(aside, 50, 10, 3);
    aside.fCenter[2] = -20;
    auto score = [&](GraphicObject& object, int32_t level) {
        TessellateGeometryJob job;
        job.fObject = &object;
        job.fLevel = level;
        return TessellationMgr::JobPriority(view, job);
    };
    // Orthographic: s^2 - lat - v.
    EXPECT_DOUBLE_EQ(score(near, 1), 100 - 0 - 25);
    EXPECT_GT(score(near, 1), score(far, 1));
    EXPECT_GT(score(near, 1), score(aside, 1));
    // The step between levels is far larger than the geometry terms in this test, so the level
    // decides first and size and distance only rank jobs of equal level. Levels 0 and -1 score
    // alike.
    EXPECT_DOUBLE_EQ(score(near, 1) - score(near, 0), 1000000.0);
    EXPECT_DOUBLE_EQ(score(near, 1) - score(near, -1), 1000000.0);
    // The centre is placed by the object's transform, translation included:
    // moved back by 50 on x, the object aside lies on the line of sight.
    GraphicObject moved;
    Place(moved, 50, 10, 6);
    moved.fCenter[2] = -20;
    // Elements 12 and 14 hold the translation along x and z. Here x becomes 50 - 50 = 0; with -100
    // in element 14 the depth becomes 120 and the lateral distance is 50 again.
    moved.fTransform[12] = -50;
    EXPECT_DOUBLE_EQ(score(moved, 1), score(near, 1));
    moved.fTransform[12] = 0;
    moved.fTransform[14] = -100;
    EXPECT_DOUBLE_EQ(score(moved, 1), 100 - 50 - 125);

    view.perspective = true;
    EXPECT_TRUE(std::isinf(score(near, 1)) && score(near, 1) > 0) << "on the line of sight, in front";
    GraphicObject behind;
    Place(behind, 0, 10, 4);
    behind.fCenter[2] = 40;
    // On the line of sight the perspective score is infinite, and its sign tells front from
    // behind.
    EXPECT_TRUE(std::isinf(score(behind, 1)) && score(behind, 1) < 0);
    GraphicObject point;
    Place(point, 0, 0, 5);
    point.fCenter[2] = -20;
    // An object without size gives NaN there. NaN compares false with every number, itself
    // included, so it can only be checked with isnan.
    EXPECT_TRUE(std::isnan(score(point, 1)));
    EXPECT_GT(score(aside, 1), 0);
    TessellateGeometryJob detached;
    detached.fLevel = 2;
    // A job that has lost its object, as a cancelled one has, scores zero and its level adds
    // nothing.
    EXPECT_EQ(TessellationMgr::JobPriority(view, detached), 0.0);
}

TEST_F(TessellationTest, TheViewOfACameraIsPerspectiveForProjectionOneOnly)
{
    for (int32_t projection : {0, 1, 2}) {
        Camera camera;
        camera.fProjectionType = projection;
        camera.fEye[0] = 3;
        camera.fViewDirection[1] = 1;
        const TessellationView view = TessellationView::Of(camera);
        EXPECT_EQ(view.perspective, projection == 1) << projection;
        EXPECT_EQ(view.eye[0], 3) << projection;
        EXPECT_EQ(view.direction[1], 1) << projection;
    }
}

TEST_F(TessellationTest, TheOrderIsPostedOnceTheViewHasSettled)
{
    // With one worker the order of builds is the order of the queue. Two workers could record
    // neighbouring jobs in either order.
    DebugSettings::Get().numTessellationThreads = 1;
    FakeHost host;
    std::vector<GraphicObject> objects(6);
    TessellationMgr manager(nullptr, &host);
    manager.Suspend();
    // Sizes 1..6 at the same place: the largest first once ordered.
    for (int i = 0; i < 6; ++i) {
        Place(objects[i], 0, i + 1, 100 + i);
        objects[i].fCenter[2] = -50;
        manager.AddJob(MakeJob(&objects[i], 1));
    }
    manager.fOrderPosted = false;
    manager.fLastOrderTime = -1e9;  // long ago
    // The manager must already know the host's current camera; a difference would count as
    // movement and restart the wait.
    manager.fCamera = host.camera;
    // The update gives up when a pool lock is busy; it is called again, as
    // the engine does on its next update.
    for (int tries = 0; tries < 1000 && !manager.fOrderPosted; ++tries)
        manager.PrioritizeTessellation(1.0);
    ASSERT_TRUE(manager.fOrderPosted);
    manager.Resume();
    manager.WaitForAll();
    std::vector<uint64_t> order;
    for (auto& [id, level] : host.built)
        order.push_back(id);
    // Object i has id 100 + i and size i + 1, so id 105 is the largest. The jobs were added in the
    // opposite order, which means that an unsorted queue fails this check.
    EXPECT_EQ(order, (std::vector<uint64_t>{105, 104, 103, 102, 101, 100}));

    // A moved camera restarts the wait instead of ordering.
    host.built.clear();
    manager.Suspend();
    for (int i = 0; i < 6; ++i)
        manager.AddJob(MakeJob(&objects[i], 1));
    manager.fOrderPosted = false;
    manager.fLastOrderTime = -1e9;
    host.camera.fViewMatrix[12] = 5;
    // The loop ends when the manager has taken over the new camera, not when an order is posted,
    // because the flag is expected to stay false.
    for (int tries = 0; tries < 1000 && manager.fCamera.fViewMatrix[12] != 5; ++tries)
        manager.PrioritizeTessellation(1.0);  // due now: posts; the camera change re-arms
    EXPECT_FALSE(manager.fOrderPosted);
    EXPECT_EQ(manager.fCamera.fViewMatrix[12], 5.0);
    manager.Resume();
    manager.WaitForAll();

    DebugSettings::Get().prioritizetess = false;
    manager.fOrderPosted = false;
    manager.fLastOrderTime = -1e9;
    // One call is enough, as there is no success to wait for.
    manager.PrioritizeTessellation(1.0);
    EXPECT_FALSE(manager.fOrderPosted) << "ordering off: nothing happens";
    DebugSettings::Get().prioritizetess = true;
}

// Without a camera the update only keeps the job count: the wait is neither
// ended nor restarted, and nothing is ordered.
TEST_F(TessellationTest, WithoutACameraOnlyTheJobCountIsKept)
{
    DebugSettings::Get().numTessellationThreads = 1;
    // Differs from FakeHost only in having no camera; builds are still recorded.
    struct NoCamera : FakeHost {
        const Camera* FirstCamera() override { return nullptr; }
    } host;
    std::vector<GraphicObject> objects(6);
    TessellationMgr manager(nullptr, &host);
    manager.Suspend();
    for (int i = 0; i < 6; ++i) {
        Place(objects[i], 0, i + 1, 100 + i);
        manager.AddJob(MakeJob(&objects[i], 1));
    }
    manager.fOrderPosted = false;
    manager.fLastOrderTime = -1e9;
    // Zero lets the loop recognise the first update that got past the pool locks. The pool is
    // suspended, so that update must find all six jobs.
    manager.fLastCount = 0;
    for (int tries = 0; tries < 1000 && manager.fLastCount == 0; ++tries)
        manager.PrioritizeTessellation(1.0);
    EXPECT_EQ(manager.fLastCount, 6);
    EXPECT_FALSE(manager.fOrderPosted) << "not ordered";
    EXPECT_EQ(manager.fLastOrderTime, -1e9) << "the wait goes on";
    manager.Resume();
    manager.WaitForAll();
}

TEST(VertexStreamJobs, PositionsAndNormalsAreWrittenPerLayout)
{
    DetailLevel level;
    for (int i = 0; i < 25000; ++i) {
        // The x value of each vertex is its index, so any vertex read back can be told by its
        // number.
        level.fPositions.insert(level.fPositions.end(), {double(i), 0.5, -1.0});
        level.fNormals.insert(level.fNormals.end(), {0.0, 1.0, 0.0});
    }
    VertexStreamGroup group(ProcessVertexStreamJob, 2);
    std::vector<uint8_t> buffer(25000 * 80, 0);
    WriteVertexStreams(group, level, 0, 25000, 0, buffer.data(), true, true, 0.25f);
    float values[4];
    // Layout 0 as used here has 80 bytes per vertex, with the position as four floats at offset 0
    // and the normal at offset 32. The last argument fills the fourth position value, while the
    // normal's is 1. The bytes are copied out because a byte buffer should not be read through a
    // float pointer.
    std::memcpy(values, buffer.data() + 24999 * 80, 16);
    EXPECT_EQ(values[0], 24999.0f);
    EXPECT_EQ(values[3], 0.25f);
    std::memcpy(values, buffer.data() + 12345 * 80 + 32, 16);
    EXPECT_EQ(values[1], 1.0f);
    EXPECT_EQ(values[3], 1.0f);

    std::vector<uint8_t> compact(10 * 16, 0xAB);
    WriteVertexStreams(group, level, 5, 15, 3, compact.data(), true, true, 2.0f);
    // The destination starts at the first vertex of the range, not at vertex 0 of the level: of
    // the range 5 to 15, vertex 14 lands in slot 9.
    std::memcpy(values, compact.data() + 9 * 16, 16);
    EXPECT_EQ(values[0], 14.0f) << "layout 3: 16-byte vertices, positions only";
    EXPECT_EQ(values[3], 2.0f);

    std::vector<uint8_t> untouched(32, 0);
    WriteVertexStreams(group, level, 3, 3, 2, untouched.data(), true, false, 1.0f);
    EXPECT_EQ(untouched, std::vector<uint8_t>(32, 0)) << "an empty range writes nothing";

    // A level whose arrays end inside a vertex: the partial vertex is left
    // alone (nothing is read past either array).
    DetailLevel partial;
    // Eight values are two whole vertices and two thirds of another. The second vertex begins at
    // value index 3, hence the 4 expected at byte 80, and the fill pattern must survive from byte
    // 160 on.
    partial.fPositions = {1, 2, 3, 4, 5, 6, 7, 8};
    partial.fNormals = {0, 0, 1, 0, 0, 1, 0, 0};
    std::vector<uint8_t> three(3 * 80, 0xCD);
    WriteVertexStreams(group, partial, 0, 3, 0, three.data(), true, true, 1.0f);
    std::memcpy(values, three.data() + 80, 16);
    EXPECT_EQ(values[0], 4.0f);
    EXPECT_EQ(std::vector<uint8_t>(three.begin() + 160, three.end()), std::vector<uint8_t>(80, 0xCD))
        << "the third vertex has two of its three values";
    // Records without a level or a destination, or with a layout the table
    // lacks, write nothing.
    std::vector<uint8_t> spare(80, 0xEF);
    // Each row spoils one thing and leaves the rest valid: row 0 the level, row 1 the destination,
    // row 2 the layout. The function is called directly, so no pool takes part.
    for (int row = 0; row < 3; ++row) {
        auto job = std::make_shared<UpdateVertexAttributeStreamJob>();
        job->fBegin = 0;
        job->fEnd = 1;
        job->fSourceLevel = row == 0 ? nullptr : &level;
        job->fLayout = row == 2 ? 4 : 0;
        job->fStride = 80;
        job->fWritePositions = job->fWriteNormals = true;
        job->fDestination = row == 1 ? nullptr : spare.data();
        ProcessVertexStreamJob(job);
        EXPECT_EQ(spare, std::vector<uint8_t>(80, 0xEF)) << "row " << row;
    }
}
