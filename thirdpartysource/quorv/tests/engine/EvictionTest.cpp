// The eviction manager: the box classification that tells it what camera 0
// sees, the stale-level rule of one pair (on real batch backings and with a
// recording render engine), a pass's walk, the thread's cycle against a busy
// engine, the start and stop switch of the console and the evict-all command,
// and the frame entry that turns exhausted memory into its answer.
#include "../scene/SceneFixture.h"

#include "common/ClientServices.h"
#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "console/ScriptConsole.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/BoxClassification.h"
#include "geometryengine/Camera.h"
#include "geometryengine/EvictionMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "renderengine/RenderBackings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <list>
#include <map>
#include <stdexcept>
#include <thread>
#include <tuple>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Ages and offsets are given in the nanoseconds of SteadyNanoseconds(), so four seconds back is
// now - 4 * kSecond.
constexpr int64_t kSecond = 1000000000;

// Stands in for the host. It offers no background context of its own accord, and grants decides
// the answer when one is asked for.
class Client : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool release) override
    {
        // Calls with release set are not counted, so activations holds just the requests to take
        // the context. A test can then demand zero requests on the main thread.
        if (!release)
            ++activations;
        return grants;
    }
    bool grants = false;
    int activations = 0;
};

// ---------------------------------------------------------------------------
// Box classification against the cube |x|, |y|, |z| <= 1.

Camera CubeCamera(int32_t projectionType)
{
    Camera camera;
    camera.fProjectionType = projectionType;
    camera.UpdateCombinedMatrix();
    UpdateFrustumPlanes(camera);  // identity matrices: the unit cube
    return camera;
}

// Each row gets a new camera, so the clip plane or the suspension of one row cannot leak into the
// next.
TEST(BoxClassification, FrustumAndClipPlaneCases)
{
    struct Case {
        const char* what;
        int32_t projection;
        double centre[3];
        double half;
        // With the frustum suspended and no request, the side planes are not tested: the box at x
        // = 5 counts as inside. With a request it is outside again.
        bool suspended;
        bool clip;   // a clip plane keeping x >= 0.5
        // Without suspension the clip plane takes part just when this is set. With suspension the
        // plane is tested even when it is not, as the row with the box at x = -5 shows.
        bool request;
        int32_t expected;
    };
    // A box at x = 1.5 with half size 0.5 begins exactly at x = 1, and touching counts as outside.
    // At z = -1 it spans -1.5 to -0.5 and crosses the near plane, which has its own answer above
    // plain partly. Under projection type 0 depth does not exclude a box (z = 5 is inside), and a
    // box larger than the cube is partly in view rather than reaching the camera. For the clip
    // plane x - 0.5 >= 0, a box up to x = 0.25 gives at most -0.25 and lies behind it, while one
    // from 0.25 to 0.75 gives -0.25 and 0.25 and lies across.
    const Case cases[] = {
        {"inside", 1, {0, 0, 0}, 0.5, false, false, false, kBoxInside},
        {"outside beside", 1, {5, 0, 0}, 0.5, false, false, false, kBoxOutside},
        {"touching a side plane from outside", 1, {1.5, 0, 0}, 0.5, false, false, false, kBoxOutside},
        {"across one side", 1, {1, 0, 0}, 0.5, false, false, false, kBoxPartly},
        {"across the near plane", 1, {0, 0, -1}, 0.5, false, false, false, kBoxReachesCamera},
        {"straddling every plane", 1, {0, 0, 0}, 2.0, false, false, false, kBoxReachesCamera},
        {"beyond far without perspective", 0, {0, 0, 5}, 0.5, false, false, false, kBoxInside},
        {"larger than the cube without perspective", 0, {0, 0, 0}, 2.0, false, false, false, kBoxPartly},
        {"behind the clip plane, asked", 1, {0, 0, 0}, 0.25, false, true, true, kBoxOutside},
        {"behind the clip plane, not asked", 1, {0, 0, 0}, 0.25, false, true, false, kBoxInside},
        {"across the clip plane, asked", 1, {0.5, 0, 0}, 0.25, false, true, true, kBoxPartly},
        {"suspended, no clip planes", 1, {5, 0, 0}, 0.5, true, false, false, kBoxInside},
        {"suspended, on the kept side of the clip plane", 1, {5, 0, 0}, 0.5, true, true, false, kBoxInside},
        {"suspended, behind the clip plane", 1, {-5, 0, 0}, 0.5, true, true, false, kBoxOutside},
        {"suspended, asked: frustum too", 1, {5, 0, 0}, 0.5, true, false, true, kBoxOutside},
    };
    for (const Case& c : cases) {
        Camera camera = CubeCamera(c.projection);
        camera.fFrustumSuspended = c.suspended;
        if (c.clip)
            camera.fClipPlanes.push_back({1, 0, 0, -0.5});
        // ClassifyBox writes the half size back through its argument, as the matrix test below
        // reads it, so the constant table is copied into working arrays first.
        double centre[3] = {c.centre[0], c.centre[1], c.centre[2]};
        double half[3] = {c.half, c.half, c.half};
        EXPECT_EQ(ClassifyBox(camera, nullptr, centre, half, c.request), c.expected) << c.what;
    }
}

TEST(BoxClassification, AMatrixMovesTheBoxAndGivesBackItsHalfSize)
{
    Camera camera = CubeCamera(1);
    // A quarter turn about z with a mirror in x, then a move of 5 along y.
    const double matrix[16] = {0, -1, 0, 0, -2, 0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
    double centre[3] = {0, 0, 0};
    double half[3] = {0.1, 0.2, 0.3};
    // The matrix is stored by columns, so the last four numbers move the centre to (0, 5, 0). The
    // box then spans y from 4.9 to 5.1, wholly beyond y = 1.
    EXPECT_EQ(ClassifyBox(camera, matrix, centre, half, false), kBoxOutside);
    // Each new half size is the sum of the old ones times the absolute matrix entries of that row:
    // x is 2 * 0.2 = 0.4, y is 1 * 0.1 = 0.1 and z stays 0.3. The signs of the mirror drop out, so
    // a half size cannot turn negative.
    EXPECT_DOUBLE_EQ(half[0], 0.4);
    EXPECT_DOUBLE_EQ(half[1], 0.1);
    EXPECT_DOUBLE_EQ(half[2], 0.3);
    EXPECT_EQ(centre[1], 0.0) << "the caller's centre is not moved";
}

TEST(EvictionMgrStatics, FirstObjectOfAPass)
{
    // The rows fit random * count / 32767 cut to a whole number. 16384 * 5 gives 2.5 and so 2,
    // 6554 * 5 = 32770 just reaches 1, and 6553 * 5 = 32765 just misses it. The largest random
    // number gives count itself, which is past the end and becomes 0. An empty table answers 0
    // too.
    const std::tuple<int32_t, uint64_t, uint64_t> cases[] = {
        {0, 5, 0}, {32767, 5, 0}, {16384, 5, 2}, {6554, 5, 1}, {6553, 5, 0}, {32767, 1, 0}, {100, 0, 0},
    };
    for (const auto& [random, count, expected] : cases)
        EXPECT_EQ(EvictionMgr::FirstObjectIndex(random, count), expected) << random << " of " << count;
}

// ---------------------------------------------------------------------------
// One pair's stale levels, with a render engine that records the removals.

class RecordingEngine : public TestRenderEngine {
public:
    // Notes the request and then takes one of two ways: with backings set the real removal runs,
    // otherwise just the pair's level record is erased, which is enough for HasLevel to see the
    // effect.
    bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData) override
    {
        // Noted before anything is removed, so the list keeps the order in which the manager
        // asked.
        removed.emplace_back(&mesh, &instance, level);
        EXPECT_TRUE(freeData);
        if (backings)
            return backings->RemoveMesh(mesh, instance, level, freeData);
        std::lock_guard<std::recursive_mutex> lock(instance.RenderData(mesh)->fLevelLock);
        instance.RenderData(mesh)->fLevels.Erase(level);
        return true;
    }
    std::vector<std::tuple<Mesh*, InstanceMetaData*, uint64_t>> removed;
    // Borrowed. A test that sets it must clear it before its backings go out of scope, because the
    // engine lives on until TearDown.
    RenderBackings* backings = nullptr;
};

// A pair's level record that joined its batch `age` seconds ago.
void GiveLevel(RenderData& rd, uint64_t level, double age)
{
    // The level map is shared with the eviction and is touched under the pair's own lock here as
    // well.
    std::lock_guard<std::recursive_mutex> lock(rd.fLevelLock);
    auto data = std::make_shared<LODIndexedData>();
    // An age of 4.0 puts the join time 4,000,000,000 nanoseconds into the past. The clock runs on
    // during the test, so the ages used keep well away from the limit of three seconds.
    data->fInsertTime = SteadyNanoseconds() - static_cast<int64_t>(age * kSecond);
    // Assigning replaces a record that is already there, so a test may give the same level again
    // with a new age.
    rd.fLevels[level] = data;
}

// The lookup runs under the lock, and just the yes or no leaves it. No pointer to a record that
// might be erased is handed out.
bool HasLevel(RenderData& rd, uint64_t level)
{
    std::lock_guard<std::recursive_mutex> lock(rd.fLevelLock);
    return LevelOf(rd, level) != nullptr;
}

// Holds one pair, a solid mesh of three levels and one instance, with a recording engine behind
// the manager. Tests set the age of the levels and what camera 0 shows, call EvictInstance and
// read what was removed.
class EvictInstanceTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        engine = std::make_unique<RecordingEngine>();
        // The test's own thread is named the main thread. A std::thread started by a test is
        // therefore off the main thread, which is what decides whether the background context is
        // needed.
        engine->systems.SetMainThreadID(std::this_thread::get_id());
        engine->systems.SetClientServices(&client);
        manager = std::make_unique<EvictionMgr>(&engine->systems);
        // The levels have 6, 5 and 4 vertices, so a count tells which level was touched.
        scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(6, 4), MakeLevel(5, 3), MakeLevel(4, 2)}));
        mesh = &scene.object.fSolid[0];
        // One list of eight floats per level gives the eviction some storage to release, which the
        // first test checks by capacity.
        mesh->fTexCoords.assign(3, std::vector<float>(8, 0.5f));
        instance = &scene.AddInstance(Translation(0, 0, 0));
        rd = instance->RenderData(*mesh);
    }
    void TearDown() override
    {
        // The manager was built on the address of the engine's Systems, so it goes before the
        // engine does.
        manager.reset();
        engine->systems.SetClientServices(nullptr);
        engine.reset();
        GLTest::TearDown();
    }

    Client client;
    std::unique_ptr<RecordingEngine> engine;
    std::unique_ptr<EvictionMgr> manager;
    SceneObject scene;
    Mesh* mesh = nullptr;
    InstanceMetaData* instance = nullptr;
    RenderData* rd = nullptr;
};

TEST_F(EvictInstanceTest, OnlyLevelsOlderThanThreeSecondsThatCameraZeroDoesNotShowGo)
{
    // Level 0 is old and not shown, level 1 is too young, and level 2 is old but shown by camera
    // 0. Each of the two that stay has a single reason to stay.
    GiveLevel(*rd, 0, 4.0);
    GiveLevel(*rd, 1, 2.0);
    GiveLevel(*rd, 2, 4.0);
    rd->SetCameraDetailLevel(0, 2);
    // The record's own lock, held elsewhere, stays held through the eviction.
    mesh->fDetailLevels[0].fLock.lock();

    // The answer is false when something was dropped and true when there was nothing to drop.
    EXPECT_FALSE(manager->EvictInstance(*mesh, *instance, false)) << "a level was dropped";
    bool freeAfter = true;
    // The lock is tried from a second thread, because a try by the thread that already holds it
    // would not show whether it is held.
    std::thread([&] {
        freeAfter = mesh->fDetailLevels[0].fLock.try_lock();
        if (freeAfter)
            mesh->fDetailLevels[0].fLock.unlock();
    }).join();
    EXPECT_FALSE(freeAfter) << "the level kept its lock";
    mesh->fDetailLevels[0].fLock.unlock();
    // Capacity is checked rather than emptiness, since clear() on a vector keeps its memory and
    // would pass a weaker test.
    EXPECT_EQ(mesh->fDetailLevels[0].fPositions.capacity(), 0u) << "the storage went with the old data";
    ASSERT_EQ(engine->removed.size(), 1u);
    EXPECT_EQ(engine->removed[0], std::make_tuple(mesh, instance, uint64_t(0)));
    EXPECT_FALSE(HasLevel(*rd, 0));
    EXPECT_TRUE(HasLevel(*rd, 1)) << "joined two seconds ago";
    EXPECT_TRUE(HasLevel(*rd, 2)) << "camera 0 shows it";
    EXPECT_TRUE(mesh->fDetailLevels[0].fPositions.empty());
    EXPECT_TRUE(mesh->fDetailLevels[0].fIndices.empty());
    EXPECT_EQ(mesh->fDetailLevels[0].fState, 1) << "the level can be built again";
    EXPECT_EQ(mesh->fDetailLevels[1].VertexCount(), 5u);
    EXPECT_EQ(mesh->fDetailLevels[2].VertexCount(), 4u);
    // The outer list keeps its three entries, so indexing by level stays valid. The inner lists
    // are released for all three levels, although just level 0 was dropped.
    ASSERT_EQ(mesh->fTexCoords.size(), 3u) << "one list per level stays";
    for (const auto& coordinates : mesh->fTexCoords)
        EXPECT_EQ(coordinates.capacity(), 0u);

    // Level 1 was two seconds old at the start and is still below the limit here, as long as the
    // test itself takes less than about a second.
    EXPECT_TRUE(manager->EvictInstance(*mesh, *instance, false)) << "nothing stale is left";
    EXPECT_EQ(engine->removed.size(), 1u);
}

TEST_F(EvictInstanceTest, WithoutAShownLevelEveryStaleLevelGoes)
{
    // No camera level is set in this test, so age alone decides. Level 1 has no record at all, and
    // the pass steps over the gap between 0 and 2.
    GiveLevel(*rd, 0, 3.5);
    GiveLevel(*rd, 2, 10.0);
    EXPECT_FALSE(manager->EvictInstance(*mesh, *instance, false));
    EXPECT_FALSE(HasLevel(*rd, 0));
    EXPECT_FALSE(HasLevel(*rd, 2));
}

TEST_F(EvictInstanceTest, OutOfViewOnTheMainThreadTheShownLevelGoesToo)
{
    // At age zero the level cannot go as stale, so the third argument is the one thing that can
    // drop it. The same pair is tried first in view and then out of view.
    GiveLevel(*rd, 1, 0.0);
    rd->SetCameraDetailLevel(0, 1);
    EXPECT_TRUE(manager->EvictInstance(*mesh, *instance, false));
    EXPECT_TRUE(HasLevel(*rd, 1));
    EXPECT_FALSE(manager->EvictInstance(*mesh, *instance, true));
    EXPECT_FALSE(HasLevel(*rd, 1));
    EXPECT_TRUE(mesh->fDetailLevels[1].fPositions.empty());
    EXPECT_EQ(client.activations, 0) << "the main thread needs no background context";
}

TEST_F(EvictInstanceTest, OffTheMainThreadTheShownLevelNeedsTheBackgroundContext)
{
    struct Case {
        bool available, grants, dropped, reported;
    };
    // Without an available context the pass gives up silently. With one that the client refuses it
    // writes the warning and drops nothing. With one that is granted the shown level goes.
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, true},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        // Given anew in each round with age zero, so a drop can come from the out-of-view rule
        // alone.
        GiveLevel(*rd, 1, 0.0);
        rd->SetCameraDetailLevel(0, 1);
        engine->systems.SetBackgroundContextAvailable(c.available);
        client.grants = c.grants;
        LogCapture log;
        bool result = true;
        std::thread worker([&] { result = manager->EvictInstance(*mesh, *instance, true); });
        // The join comes before result and the level map are read, so the worker's writes are
        // complete and visible.
        worker.join();
        EXPECT_EQ(!HasLevel(*rd, 1), c.dropped) << c.available << c.grants;
        EXPECT_EQ(result, !c.dropped);
        EXPECT_EQ(log.Text().find("DANGER: Background context not setup appropriately!!!") != std::string::npos,
                  c.reported);
    }
    // Without a shown level the pass still asks for the context (and reports
    // a refusal), but has nothing of the shown level to drop.
    GiveLevel(*rd, 1, 0.0);
    // -1 stands for a camera that shows no level of this mesh.
    rd->SetCameraDetailLevel(0, -1);
    engine->systems.SetBackgroundContextAvailable(true);
    client.grants = false;
    LogCapture log;
    bool result = true;
    std::thread worker([&] { result = manager->EvictInstance(*mesh, *instance, true); });
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_TRUE(HasLevel(*rd, 1));
    EXPECT_NE(log.Text().find("DANGER: Background context not setup appropriately!!!"), std::string::npos);
}

// The same rule on real backings: the blocks of the stale levels are freed,
// and the next visit gives back the free space at the end of the buffers.
TEST_F(EvictInstanceTest, OnRealBackingsBlocksAreFreedAndTheFreeEndTrimmed)
{
    // Declared before the backings and so destroyed after them: they are built and torn down under
    // the same path setting.
    AdvancedPath shaderPath{true};
    RenderBackings backings(&engine->systems);
    // From here on the recorder passes removals on to real buffers.
    engine->backings = &backings;
    std::list<Batch*> nodeBatches;
    // Added in the order 0, 1, 2, the levels take 6 + 5 + 4 = 15 vertices, with the two that will
    // be freed lying behind the one that stays.
    for (uint64_t level = 0; level < 3; ++level)
        ASSERT_TRUE(backings.AddMesh(*mesh, *instance, level, false, nodeBatches, nullptr, {}));
    BatchBacking* backing = rd->fBacking;
    ASSERT_NE(backing, nullptr);
    ASSERT_TRUE(backings.FlushBacking(*backing));
    rd->SetCameraDetailLevel(0, 0);
    {
        // The levels have just joined, so their times are moved back by four seconds instead of
        // waiting for them to age.
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        LevelOf(*rd, 1)->fInsertTime -= 4 * kSecond;
        LevelOf(*rd, 2)->fInsertTime -= 4 * kSecond;
    }
    // Space in use is what is allocated less what is free, so the figure does not depend on spare
    // room in the buffer.
    const uint64_t usedBefore = backing->Vertices().EntitiesAllocated() - backing->Vertices().EntitiesFree();

    EXPECT_FALSE(manager->EvictInstance(*mesh, *instance, false));
    EXPECT_TRUE(HasLevel(*rd, 0));
    EXPECT_FALSE(HasLevel(*rd, 1));
    EXPECT_FALSE(HasLevel(*rd, 2));
    // Use falls by 5 + 4 = 9 vertices, from 15 to 6, while the buffer keeps its size until the
    // next visit.
    EXPECT_EQ(backing->Vertices().EntitiesAllocated() - backing->Vertices().EntitiesFree(), usedBefore - 5 - 4);
    ASSERT_FALSE(backing->Vertices().MemBlocks().empty());
    EXPECT_TRUE(std::prev(backing->Vertices().MemBlocks().end())->fFree) << "the freed levels lie at the end";

    // This visit finds nothing stale, hence true, and cuts off the free end: 6 vertices allocated
    // and none free.
    EXPECT_TRUE(manager->EvictInstance(*mesh, *instance, false));
    EXPECT_FALSE(std::prev(backing->Vertices().MemBlocks().end())->fFree);
    EXPECT_EQ(backing->Vertices().EntitiesFree(), 0u);
    EXPECT_EQ(backing->Vertices().EntitiesAllocated(), 6u) << "only level 0's six vertices are kept";
    EXPECT_FALSE(std::prev(backing->Indices().MemBlocks().end())->fFree);
    EXPECT_TRUE(backing->Vertices().VerifyData(true, true, true, false));

    // Level 0 still has its blocks in these local backings, so it is taken out before they are
    // destroyed, and the engine's pointer to them is cleared last.
    backings.RemoveLODMeshes(*mesh, *instance, true);
    engine->backings = nullptr;
}

// ---------------------------------------------------------------------------
// A pass's walk, with EvictInstance counted.

class CountingMgr : public EvictionMgr {
public:
    using EvictionMgr::EvictionMgr;
    // Answers true, as for a pair with nothing stale, and changes no data. The calls then show the
    // walk of the pass alone.
    bool EvictInstance(Mesh& mesh, InstanceMetaData& instance, bool notVisible) override
    {
        calls.emplace_back(&mesh, &instance, notVisible);
        return true;
    }
    std::vector<std::tuple<Mesh*, InstanceMetaData*, bool>> calls;
};

TEST(EvictionPass, VisitsSolidMeshesOfInstancesTheCommandDoesNotSkip)
{
    Systems systems;
    CountingMgr manager(&systems);
    manager.fPassBudget = 0;  // one object per pass
    // With no camera there is nothing to test the view against, so the third value of the expected
    // calls is false.
    std::vector<Camera> cameras;
    std::map<uint64_t, GraphicObject> objects;
    GraphicObject& object = objects[1];
    object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    object.AddMesh(kWireClass, MakeMesh({MakeLevel(3, 1)}));
    InstanceMetaData kept, skipped;
    // Both instances carry 0x2, and the kept one has 0x8 besides. 0x4 is the bit that takes an
    // instance out of the pass.
    skipped.fDisplayFlags = 0x4 | 0x2;
    kept.fDisplayFlags = 0x2 | 0x8;
    InstanceKey a, b;
    a.words[1] = 1;
    b.words[1] = 2;
    // The address of the stored instance is kept, since the pass hands on that one and not the
    // local value it was made from.
    InstanceMetaData& first = object.AddInstance(a, kept);
    object.AddInstance(b, skipped);

    manager.EvictionPass(objects, cameras);
    // Two solid meshes times one kept instance make two calls; the wire mesh adds none.
    ASSERT_EQ(manager.calls.size(), 2u);
    EXPECT_EQ(manager.calls[0], std::make_tuple(&object.fSolid[0], &first, false));
    EXPECT_EQ(manager.calls[1], std::make_tuple(&object.fSolid[1], &first, false));

    manager.calls.clear();
    object.fInteractive = 1;
    manager.EvictionPass(objects, cameras);
    EXPECT_TRUE(manager.calls.empty()) << "interactive objects are left alone";

    std::map<uint64_t, GraphicObject> none;
    manager.EvictionPass(none, cameras);
    EXPECT_TRUE(manager.calls.empty());
}

TEST(EvictionPass, TheViewIsTestedAtMostEveryTenSeconds)
{
    Systems systems;
    CountingMgr manager(&systems);
    manager.fPassBudget = 0;
    std::vector<Camera> cameras(1);
    cameras[0].fProjectionType = 1;
    // A suspended camera would count a box beside it as inside. The pass clears the flag when it
    // tests the view and leaves it alone when it does not, so the flag also shows which of the two
    // happened.
    cameras[0].fFrustumSuspended = true;
    std::map<uint64_t, GraphicObject> objects;
    GraphicObject& object = objects[1];
    object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1, 5.0)}));  // x from 5 to 7: outside the cube
    object.AddInstance(InstanceKey{}, InstanceMetaData{});

    manager.EvictionPass(objects, cameras);
    ASSERT_EQ(manager.calls.size(), 1u);
    EXPECT_FALSE(std::get<2>(manager.calls[0])) << "the last test was less than ten seconds ago";
    EXPECT_TRUE(cameras[0].fFrustumSuspended);

    // Moves the last test eleven seconds back, past the limit of ten, without waiting.
    manager.fLastVisibilityCheck = SteadyNanoseconds() - 11 * kSecond;
    manager.EvictionPass(objects, cameras);
    ASSERT_EQ(manager.calls.size(), 2u);
    EXPECT_TRUE(std::get<2>(manager.calls[1])) << "outside camera 0";
    EXPECT_FALSE(cameras[0].fFrustumSuspended);
    EXPECT_GT(manager.fLastVisibilityCheck, SteadyNanoseconds() - kSecond);

    // The object is still outside, but the time was renewed a moment ago. The pass does not carry
    // over the earlier finding and passes false.
    manager.EvictionPass(objects, cameras);
    EXPECT_FALSE(std::get<2>(manager.calls[2])) << "just tested";

    manager.fLastVisibilityCheck = SteadyNanoseconds() - 11 * kSecond;
    // Just the object's box is moved and the mesh keeps its vertices, so the answer follows the
    // box. In x it now spans -0.5 to 0.5.
    object.fCenter[0] = 0;  // now inside the cube
    object.fHalfSize[0] = object.fHalfSize[1] = object.fHalfSize[2] = 0.5;
    manager.EvictionPass(objects, cameras);
    EXPECT_FALSE(std::get<2>(manager.calls[3])) << "inside camera 0";
}

TEST(EvictionPass, OneObjectIsVisitedAgainUntilTheBudgetIsSpent)
{
    Systems systems;
    CountingMgr manager(&systems);
    std::vector<Camera> cameras;
    std::map<uint64_t, GraphicObject> objects;
    objects[1].AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    objects[1].AddInstance(InstanceKey{}, InstanceMetaData{});
    const int64_t start = SteadyNanoseconds();
    manager.EvictionPass(objects, cameras);
    // 10 * 1000000 nanoseconds are ten milliseconds. There is no upper bound, because a loaded
    // machine may take longer.
    EXPECT_GE(SteadyNanoseconds() - start, 10 * 1000000) << "the pass lasts its ten milliseconds";
    EXPECT_GT(manager.calls.size(), 1u);
}

// ---------------------------------------------------------------------------
// The thread's cycle against the engine, and the console.

class EngineEvictionTest : public GLTest {
protected:
    // The one level record is five seconds old and no camera shows it, so a cycle that runs at all
    // drops it. Evicted() thereby tells a cycle that ran from one that was skipped.
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_EQ(engine.Initialize(&client), 0);
        GraphicObject& object = engine.fObjects[1];
        object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1), MakeLevel(3, 1)}));
        mesh = &object.fSolid[0];
        InstanceKey key;
        key.words[1] = 1;
        instance = &object.AddInstance(key, InstanceMetaData{});
        GiveLevel(*instance->RenderData(*mesh), 0, 5.0);
    }
    void TearDown() override
    {
        engine.Deinitialize();
        GLTest::TearDown();
    }
    // Looked up on each call instead of being kept, since Initialize makes a new geometry engine
    // and with it a new manager.
    EvictionMgr& Manager() { return *engine.GetGeometryEngine()->fEvictionMgr; }
    bool Evicted() const { return mesh->fDetailLevels[0].fPositions.empty(); }

    // Holds `mutex` on another thread while `run` runs.
    template <typename Mutex, typename Run>
    void WhileHeldElsewhere(Mutex& mutex, Run run)
    {
        // held reports that the lock is taken and done lets it go. Without the first, run could
        // start before the other thread has the lock.
        std::promise<void> held, done;
        std::thread holder([&] {
            std::lock_guard<Mutex> lock(mutex);
            held.set_value();
            done.get_future().wait();
        });
        held.get_future().wait();
        run();
        done.set_value();
        holder.join();
    }

    // Declared ahead of the engine, so it is set before the engine is built and undone after the
    // engine is gone.
    AdvancedPath shaderPath{true};
    Client client;
    GraphicsEngine engine;
    Mesh* mesh = nullptr;
    InstanceMetaData* instance = nullptr;
};

TEST_F(EngineEvictionTest, ABusyEngineSkipsTheCycle)
{
    WhileHeldElsewhere(engine.fEngineLock, [&] { EXPECT_FALSE(Manager().RunCycle()); });
    EXPECT_FALSE(Evicted()) << "an engine call is running";

    WhileHeldElsewhere(engine.GetTessellationMgr()->ThreadGroupOf().fAPILock, [&] {
        EXPECT_EQ(engine.GetTessellationMgr()->JobState(), 2);
        EXPECT_FALSE(Manager().RunCycle());
    });
    EXPECT_FALSE(Evicted()) << "the tessellation pool's locks are held";

    // A queued frame-rate job streams into the levels a pass would drop.
    FramerateMgr* framerate = engine.GetGeometryEngine()->GetFramerateMgr();
    // This job is run to its end before the pause, so the next one is what keeps the manager busy.
    framerate->Submit(std::make_shared<FramerateJob>());
    framerate->WaitForAll();
    framerate->Pause();
    framerate->Submit(std::make_shared<FramerateJob>());
    ASSERT_TRUE(framerate->IsBusy());
    EXPECT_FALSE(Manager().RunCycle());
    // Resumed before the wait, since a paused worker would not take the queued job.
    framerate->Resume();
    framerate->WaitForAll();
    EXPECT_FALSE(Evicted()) << "a frame-rate job was pending";

    EXPECT_EQ(engine.GetTessellationMgr()->JobState(), 0);
    // The same level that survived three skipped cycles goes now, so the skips came from the locks
    // and the job and not from the level's age.
    EXPECT_TRUE(Manager().RunCycle());
    EXPECT_TRUE(Evicted());
}

TEST_F(EngineEvictionTest, TheSwitchStartsAndStopsTheThread)
{
    EXPECT_FALSE(DebugSettings::Get().quorvEviction) << "off by default";
    EXPECT_FALSE(Manager().IsThreadRunning());
    Systems* systems = &engine.GetSystems();

    EXPECT_EQ(ExecuteScriptCommand(systems, "quorvEviction =1"), "ok");
    EXPECT_TRUE(Manager().IsThreadRunning());
    EXPECT_EQ(ExecuteScriptCommand(systems, "quorvEviction"), "1");
    EXPECT_TRUE(Manager().IsThreadRunning()) << "a query starts no second thread";
    EXPECT_EQ(ExecuteScriptCommand(systems, "quorvEviction =0"), "ok");
    EXPECT_FALSE(Manager().IsThreadRunning()) << "stopped and joined";

    // Set past the console, so the switch is on while the thread is stopped. The command that
    // follows has an invalid value and leaves the switch as it is, yet it brings the thread in
    // line with it.
    DebugSettings::Get().quorvEviction = true;
    EXPECT_EQ(ExecuteScriptCommand(systems, "quorvEviction =x"), "invalid value\n");
    EXPECT_TRUE(Manager().IsThreadRunning()) << "the thread follows the switch whatever the answer";
    Manager().Stop();

    {
        AdvancedPath basic{false};
        // The switch is still on here, which leaves the rendering path as the reason why the
        // thread does not start.
        Manager().Start();
        EXPECT_FALSE(Manager().IsThreadRunning()) << "no eviction off the shader path";
    }
    // The settings are shared by the whole process, so the switch is put back for the tests that
    // follow.
    DebugSettings::Get().quorvEviction = false;
}

TEST_F(EngineEvictionTest, ANewGeometryEngineStartsItsManagerWhenSwitchedOn)
{
    // The manager reads the switch when the geometry engine is made, so it is set before
    // Initialize.
    DebugSettings::Get().quorvEviction = true;
    ASSERT_EQ(engine.Initialize(&client), 0);
    EXPECT_TRUE(Manager().IsThreadRunning());
    engine.Deinitialize();  // stops the thread before the parts go
    DebugSettings::Get().quorvEviction = false;
    ASSERT_EQ(engine.Initialize(&client), 0);
    EXPECT_FALSE(Manager().IsThreadRunning());
}

TEST(EvictionThread, AManagerDestroyedWhileRunningStopsItsThread)
{
    AdvancedPath shaderPath{true};
    DebugSettings::Get().quorvEviction = true;
    Systems systems;
    {
        // The inner scope ends with the thread still running and without a call to Stop, so the
        // destructor has to end it before the object it works on is gone.
        EvictionMgr manager(&systems);
        manager.Start();
        EXPECT_TRUE(manager.IsThreadRunning());
    }
    DebugSettings::Get().quorvEviction = false;
}

TEST_F(EngineEvictionTest, EvictAllGeometryDropsTheShownLevelOfEveryPairNotLeftAlone)
{
    auto owned = std::make_unique<RecordingEngine>();
    RecordingEngine& recorder = *owned;
    engine.ReplaceRenderEngine(std::move(owned));
    ASSERT_EQ(engine.GetSystems().RenderEngineIfAny(), &recorder);
    GeometryEngine& geometry = *engine.GetGeometryEngine();
    // Instances with a default record belong to scene 0, so that scene has to exist, or they would
    // be left alone like the one of scene 9.
    geometry.NewScene(0);
    geometry.NewScene(7);
    geometry.fScenes[7]->fSkip = 1;
    GraphicObject& object = engine.fObjects[1];
    // Every mesh class goes, not only the solid one.
    object.AddMesh(kWireClass, MakeMesh({MakeLevel(3, 1), MakeLevel(3, 1)}));
    Mesh* wire = &object.fWire[0];
    InstanceMetaData flagged;
    flagged.fDisplayFlags = 0x4;
    InstanceKey key;
    key.words[1] = 2;
    InstanceMetaData& left = object.AddInstance(key, flagged);
    // An instance of a scene marked to be skipped, and one of no scene.
    InstanceMetaData inSkipped;
    inSkipped.fSceneKey = 7;
    key.words[1] = 3;
    InstanceMetaData& skipped = object.AddInstance(key, inSkipped);
    InstanceMetaData inNone;
    inNone.fSceneKey = 9;
    key.words[1] = 4;
    InstanceMetaData& sceneless = object.AddInstance(key, inNone);
    // An interactive object's instances are evicted like any other.
    GraphicObject& interactive = engine.fObjects[2];
    interactive.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    interactive.fInteractive = 1;
    InstanceMetaData& interactiveInstance = interactive.AddInstance(InstanceKey{}, InstanceMetaData{});
    for (auto [m, i] : {std::pair{mesh, instance}, std::pair{mesh, &left}, std::pair{wire, instance},
                        std::pair{mesh, &skipped}, std::pair{mesh, &sceneless},
                        std::pair{&interactive.fSolid[0], &interactiveInstance}}) {
        // Level 1 is new and shown in all six pairs, so neither age nor the camera lets it go.
        // Level 0 of the first pair, from SetUp, is the one stale level.
        GiveLevel(*i->RenderData(*m), 1, 0.0);
        i->RenderData(*m)->SetCameraDetailLevel(0, 1);
    }

    EXPECT_EQ(ExecuteScriptCommand(&engine.GetSystems(), "evictAllGeometry =help"),
              "evictAllGeometry evicts all geometry from the Quorv");
    EXPECT_TRUE(recorder.removed.empty());

    EXPECT_EQ(ExecuteScriptCommand(&engine.GetSystems(), "evictAllGeometry =?"),
              "everything has been evicted from memory\n");
    // Seven levels stand ready, six shown and one stale. Three belong to instances left alone,
    // which leaves four. The order is object by object, solid before wire, and stale before shown.
    ASSERT_EQ(recorder.removed.size(), 4u);
    EXPECT_EQ(recorder.removed[0], std::make_tuple(mesh, instance, uint64_t(0))) << "stale";
    EXPECT_EQ(recorder.removed[1], std::make_tuple(mesh, instance, uint64_t(1))) << "shown";
    EXPECT_EQ(recorder.removed[2], std::make_tuple(wire, instance, uint64_t(1))) << "wire";
    EXPECT_EQ(recorder.removed[3], std::make_tuple(&interactive.fSolid[0], &interactiveInstance, uint64_t(1)))
        << "interactive";
    EXPECT_TRUE(HasLevel(*left.RenderData(*mesh), 1));
    EXPECT_TRUE(HasLevel(*skipped.RenderData(*mesh), 1));
    EXPECT_TRUE(HasLevel(*sceneless.RenderData(*mesh), 1));

    // A registry with a geometry engine but no graphics engine has no objects.
    Systems partial;
    partial.SetGeometryEngine(engine.GetGeometryEngine());
    EXPECT_EQ(ExecuteScriptCommand(&partial, "evictAllGeometry =?"), "everything has been evicted from memory\n");
    EXPECT_EQ(recorder.removed.size(), 4u);
}

// ---------------------------------------------------------------------------
// The frame entry.

// Every drawn frame reaches the render engine at least in its last step,
// the occlusion queries, which this engine answers as queued.
class FrameEngine : public TestRenderEngine {
public:
    int64_t Render(const uint8_t flags[3]) override
    {
        (void)flags;
        // Counted before anything is thrown, so a frame that fails is counted like one that
        // succeeds.
        ++frames;
        if (throws == 1)
            RaiseMemoryException(1067, "utils");
        if (throws == 2)
            throw Quorv_VRAMException("video memory exhausted");
        if (throws == 3)
            throw std::runtime_error("a shader failed");
        return 7;
    }
    int throws = 0;
    int frames = 0;
};

TEST_F(EngineEvictionTest, RenderSceneDrawsThroughTheRenderEngineAndAnswersTwoForExhaustedMemory)
{
    const int32_t viewport[4] = {0, 0, 64, 64};
    {
        GraphicsEngine constructed;
        EXPECT_EQ(constructed.RenderScene(viewport, 0, 0, 0, nullptr, 1, 0), 1) << "no render engine before Initialize";
    }
    ASSERT_NE(engine.GetRenderEngine(), nullptr) << "Initialize made one";
    EXPECT_EQ(engine.GetSystems().RenderEngineIfAny(), engine.GetRenderEngine());

    auto owned = std::make_unique<FrameEngine>();
    FrameEngine& frames = *owned;
    engine.ReplaceRenderEngine(std::move(owned));
    // A frame of one camera.
    engine.GetGeometryEngine()->SetCamera(Camera());
    // Any other exception answers 1; the lock is given back on every path.
    const std::pair<int, int32_t> cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 1}};
    for (const auto& [throws, expected] : cases) {
        frames.throws = throws;
        const int before = frames.frames;
        EXPECT_EQ(engine.RenderScene(viewport, 0, 0, 0, nullptr, 1, 0), expected) << throws;
        // One more frame shows that the exception came out of the render engine and that the frame
        // was not tried again.
        EXPECT_EQ(frames.frames, before + 1);
        bool free = false;
        // Tried from another thread, since the lock could look free to a thread that still holds
        // it.
        std::thread other([&] {
            free = engine.fEngineLock.try_lock();
            if (free)
                engine.fEngineLock.unlock();
        });
        other.join();
        EXPECT_TRUE(free) << "the engine lock is given back";
    }

    DebugSettings::Get().quorvNoOp = true;
    EXPECT_EQ(engine.RenderScene(viewport, 0, 0, 0, nullptr, 1, 0), 0);
    // The four cases above drew one frame each and the count stays there, although the call
    // answers 0 as for success.
    EXPECT_EQ(frames.frames, 4) << "a switched-off engine draws nothing";
    DebugSettings::Get().quorvNoOp = false;
}

}  // namespace
