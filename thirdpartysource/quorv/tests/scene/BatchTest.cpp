/*
 * Exercises the path a mesh level takes from allocation to drawing: BatchBacking gives the level
 * its vertex and index blocks and queues it as pending, HandleChanges brings the data into the
 * drawn GL buffers in steps, and Batch turns ready levels into index ranges for a camera. The
 * render data of a mesh and instance pair is the state both sides share: blocks, pending
 * positions, ready flags, texture slot and range slot. Tests allocate in the backing before they
 * call Instantiate and InsertMesh on the batch, and the batch lets go of a level before the
 * backing frees it. HandleChanges keeps its place between calls, so the order of calls and the
 * thread option decide what a call does. The tests of level choice skip publication and set
 * readiness by hand.
 */
#include "SceneFixture.h"

#include "common/EngineSettings.h"
#include "geometryengine/ShaderFill.h"
#include "gl/RenderingCapabilities.h"
#include "graphicsengine/Material.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Fixture that owns the engine whose systems the backings and batches are built on. A new fixture
// object is made for each test, so changes to engine.systems end with the test, while
// DebugSettings outlives it and has to be put back in TearDown.
class BatchTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The thread that runs the test counts as the main thread, so the GL-thread calls of
        // HandleChanges are made from here.
        engine.systems.SetMainThreadID(std::this_thread::get_id());
    }
    void TearDown() override
    {
        // Put back here and not just at the end of a test, because a failed ASSERT leaves the test
        // body early and the changed setting would reach the tests that follow.
        DebugSettings::Get().maxVerticesPerVBO = 100000;
        DebugSettings::Get().newStackingOrder = false;
        GLTest::TearDown();
    }

    // Drives a backing through the single-thread publication on this (GL) thread.
    void Publish(BatchBacking& backing)
    {
        // The four calls below depend on their order, as each starts from the state the one before
        // left. A failed ASSERT_TRUE returns from this helper only; the calling test carries on
        // with the backing partly published.
        ChangeOptions gl;
        gl.onGLThread = true;
        ChangeOptions worker;
        ASSERT_TRUE(backing.HandleChanges(gl)) << "map and take the entries";
        ASSERT_TRUE(backing.HandleChanges(worker)) << "flush";
        ASSERT_TRUE(backing.HandleChanges(gl)) << "unmap and schedule";
        ASSERT_TRUE(backing.HandleChanges(gl)) << "swap (no delay asked)";
    }

    // Built before SetUp runs and destroyed after TearDown, so it outlives the backings and
    // batches that are local to a test.
    TestRenderEngine engine;
};


// Returns the whole RAM copy, DataSize() bytes. That can be more than the front buffer holds, so
// callers cut the result to FrontSize() before comparing.
std::vector<uint8_t> RamCopy(VBOManager& manager)
{
    // Has to stay in scope until the vector is built, since the bytes are read through the pointer
    // that was handed out together with it.
    std::shared_ptr<void> holder;
    const uint8_t* data = manager.DataStore().LockedData(holder);
    return std::vector<uint8_t>(data, data + manager.DataStore().DataSize());
}

}  // namespace

TEST_F(BatchTest, ReservationEstimateCountsEveryLevelAsADoubling)
{
    // The first level sets the base and the factor is 2^levels - 1: with three levels 100 * (1 + 2
    // + 4) = 700 vertices, and 100 triangles * 3 * 7 = 2100 indices. The real sizes of the lower
    // levels, 50 and 10 vertices, play no part.
    Mesh three = MakeMesh({MakeLevel(100, 100), MakeLevel(50, 20), MakeLevel(10, 5)});
    EXPECT_EQ(ReservationEstimate(three).vertices, 700u);
    EXPECT_EQ(ReservationEstimate(three).indices, 2100u);
    // Leading empty levels are passed over: the base is 40 and two levels count from there, so 40
    // * (1 + 2) = 120.
    Mesh emptyFirst = MakeMesh({MakeLevel(0, 0), MakeLevel(40, 10), MakeLevel(10, 5)});
    EXPECT_EQ(ReservationEstimate(emptyFirst).vertices, 120u);
    Mesh line = MakeMesh({MakeLevel(12, 10)});
    line.fKind = 2;
    EXPECT_EQ(ReservationEstimate(line).indices, 20u) << "30 indices, every third dropped";
    EXPECT_EQ(ReservationEstimate(Mesh()).vertices, 0u);

    BatchBacking backing(&engine.systems, 0);
    // Lowered after the backing was built, so the result below also depends on the limit being
    // read later than the constructor.
    DebugSettings::Get().maxVerticesPerVBO = 1000;
    Mesh big = MakeMesh({MakeLevel(1000, 1)});
    backing.Reserve(big);
    EXPECT_TRUE(backing.HasRoom()) << "exactly at the budget";
    // One vertex takes the sum to 1001, one past the limit. Unreserve has to take off the same
    // estimate that Reserve added, which brings it back to 1000.
    Mesh one = MakeMesh({MakeLevel(1, 0)});
    backing.Reserve(one);
    EXPECT_FALSE(backing.HasRoom());
    backing.Unreserve(one);
    EXPECT_TRUE(backing.HasRoom());
}

// The form with the three option bytes given one by one publishes a level
// through the same steps as the option record.
TEST_F(BatchTest, TheThreeByteFormOfTheChangeHandlingPublishesStepByStep)
{
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(8, 6)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(4, -3, 2));
    BatchBacking backing(&engine.systems, 0);
    RenderData* shared = nullptr;
    ASSERT_TRUE(backing.AllocateMesh(mesh, instance, 0, shared));
    RenderData* rd = instance.RenderData(mesh);
    Batch batch(&engine.systems);
    batch.Instantiate(mesh, instance, -1);
    batch.InsertMesh(mesh, instance, 0);
    batch.WriteVertexAttributeStream(mesh, instance, 0);
    // One call of HandleChanges: the three arguments passed in, then the expected return value,
    // the expected pending state of the swap and whether level 0 may be drawn afterwards.
    struct Step {
        const char* what;
        bool onGLThread, respectDelay, force;
        bool answer, swapPending, ready;
    };
    // The rows run against one backing and can't be reordered. The return value tells that there
    // was work or a waiting swap, not that the level became ready: the fifth row answers true and
    // changes nothing, and only the last one makes the level ready.
    const Step steps[] = {
        {"map and take the entries", true, false, false, true, false, false},
        {"flush off the GL thread", false, false, false, true, false, false},
        {"nothing more to flush", false, false, false, false, false, false},
        {"unmap and schedule", true, false, false, true, true, false},
        {"the swap waits for its time", true, true, false, true, true, false},
        {"swap", true, false, false, true, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(backing.HandleChanges(s.onGLThread, s.respectDelay, s.force), s.answer);
        EXPECT_EQ(backing.IsSwapPending(), s.swapPending);
        EXPECT_EQ(LevelOf(*rd, 0)->Ready(), s.ready);
    }
    EXPECT_EQ(batch.RangesForCamera(kNullKey).RangeCount(), 1u) << "drawn after the swap";
}

TEST_F(BatchTest, ALevelIsPublishedBySwapAndNeverVisibleHalfDone)
{
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(8, 6)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    BatchBacking backing(&engine.systems, 0);
    // Starts as a non-null value that is never dereferenced, so the null found after the call
    // proves that AllocateMesh wrote the output argument.
    RenderData* shared = reinterpret_cast<RenderData*>(1);
    ASSERT_TRUE(backing.AllocateMesh(mesh, instance, 0, shared));
    EXPECT_EQ(shared, nullptr) << "a fresh level";
    RenderData* rd = instance.RenderData(mesh);
    EXPECT_EQ(rd->fBacking, &backing);
    EXPECT_EQ(rd->fBackingIndex, 0u);
    ASSERT_EQ(backing.PreReadyFlags().size(), 1u);
    EXPECT_TRUE(backing.IsModified());
    // The pending position is the index of the level's entry in PreReadyFlags(). The list holds
    // one entry, so level 0 sits at 0.
    EXPECT_EQ(*rd->fPendingPositions.Find(0), 0u);

    Batch batch(&engine.systems);
    batch.Instantiate(mesh, instance, -1);
    batch.InsertMesh(mesh, instance, 0);
    batch.WriteVertexAttributeStream(mesh, instance, 0);
    EXPECT_EQ(backing.LoadedDetailLevels(rd, mesh, instance), std::vector<uint64_t>{0}) << "pending counts as loaded";

    ChangeOptions gl;
    gl.onGLThread = true;
    ChangeOptions worker;
    ASSERT_TRUE(backing.HandleChanges(gl));
    // The index block exists from allocation on, well before the level is ready. Code that draws
    // has to go by Ready() and not by the presence of a block.
    EXPECT_FALSE(rd->GetIndexBlock(0) == nullptr);
    EXPECT_FALSE(LevelOf(*rd, 0)->Ready());
    EXPECT_EQ(batch.RangesForCamera(kNullKey).RangeCount(), 0u) << "nothing drawn yet";
    ASSERT_TRUE(backing.HandleChanges(worker));
    EXPECT_TRUE(backing.IsFlushed());
    EXPECT_FALSE(backing.HandleChanges(worker)) << "flushed once";
    ASSERT_TRUE(backing.HandleChanges(gl));
    EXPECT_TRUE(backing.IsSwapPending());
    EXPECT_FALSE(LevelOf(*rd, 0)->Ready()) << "flushed and unmapped, still not drawn";
    EXPECT_EQ(batch.RangesForCamera(kNullKey).RangeCount(), 0u);

    // With respectDelay the call leaves a swap whose time has not come and still answers true. The
    // same call without it swaps at once, which keeps the test free of sleeping.
    ChangeOptions delayed = gl;
    delayed.respectDelay = true;
    EXPECT_TRUE(backing.HandleChanges(delayed)) << "answers true while it waits";
    EXPECT_TRUE(backing.IsSwapPending()) << "the swap waits for its time";
    ASSERT_TRUE(backing.HandleChanges(gl));
    EXPECT_FALSE(backing.IsSwapPending());
    EXPECT_TRUE(LevelOf(*rd, 0)->Ready());
    // kNullKey marks a level with no pending entry; the key stays in the map and its value is
    // reset.
    EXPECT_EQ(*rd->fPendingPositions.Find(0), kNullKey);

    // The drawn buffers hold exactly the RAM copies.
    VBODataStore& vertices = backing.Vertices().DataStore();
    VBODataStore& indices = backing.Indices().DataStore();
    const uint64_t vertexBytes = vertices.FrontSize();
    const std::vector<uint8_t> vertexRam = RamCopy(backing.Vertices());
    ASSERT_GE(vertexRam.size(), vertexBytes);
    EXPECT_EQ(ReadBack(vertices.FrontBuffer(), vertexBytes),
              std::vector<uint8_t>(vertexRam.begin(), vertexRam.begin() + vertexBytes));
    const uint64_t indexBytes = indices.FrontSize();
    const std::vector<uint8_t> indexRam = RamCopy(backing.Indices());
    ASSERT_GE(indexRam.size(), indexBytes);
    EXPECT_EQ(ReadBack(indices.FrontBuffer(), indexBytes),
              std::vector<uint8_t>(indexRam.begin(), indexRam.begin() + indexBytes));

    // The default ranges draw the level's index block.
    const IndexRanges drawn = batch.RangesForCamera(kNullKey);
    ASSERT_EQ(drawn.RangeCount(), 1u);
    // Block offsets count indices while range offsets count bytes, hence the factor 4 for 32-bit
    // indices. The count stays in indices: 6 triangles * 3 = 18.
    EXPECT_EQ(drawn.RangeOffsets()[0], rd->GetIndexBlock(0)->fBlockOffset * 4);
    EXPECT_EQ(drawn.RangeCounts()[0], 18);

    // The batch gives up the level first, while its blocks still exist; FreeMesh then returns the
    // blocks and, as this was the pair's one level, detaches the render data from the backing.
    EXPECT_TRUE(batch.RemoveMesh(mesh, instance, 0));
    EXPECT_TRUE(backing.FreeMesh(mesh, instance, 0));
    EXPECT_EQ(rd->fBacking, nullptr);
    EXPECT_TRUE(backing.Meshes().empty());
    EXPECT_EQ(batch.RangesForCamera(kNullKey).RangeCount(), 0u);
}

TEST_F(BatchTest, TwoPhaseFlushRunsOffTheGLThreadAndTheSwapWaitsForIt)
{
    // In this mode one call on the GL thread maps, flushes and unmaps, so the entry goes from
    // PreReadyFlags() to ReadyFlags() in that call and just the swap is left for a second one.
    engine.systems.SetTwoPhaseBackingChanges(true);
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    BatchBacking backing(&engine.systems, 2);
    ASSERT_TRUE(backing.AllocateMesh(mesh, instance, 0) == nullptr);
    ChangeOptions gl;
    gl.onGLThread = true;
    ASSERT_TRUE(backing.HandleChanges(gl)) << "map, flush and unmap in one call";
    EXPECT_TRUE(backing.IsSwapPending());
    EXPECT_TRUE(backing.PreReadyFlags().empty());
    EXPECT_EQ(backing.ReadyFlags().size(), 1u);

    // Starts as true so that the false checked below must come from the other thread. The join
    // comes before the read, which makes the plain bool fine to share.
    bool offThread = true;
    std::thread other([&] { offThread = backing.HandleChanges(ChangeOptions{}); });
    other.join();
    EXPECT_FALSE(offThread) << "a pending swap off the GL thread does nothing";
    EXPECT_TRUE(backing.IsSwapPending());
    ASSERT_TRUE(backing.HandleChanges(gl));
    EXPECT_TRUE(LevelOf(*instance.RenderData(mesh), 0)->Ready());
    EXPECT_FALSE(backing.HandleChanges(gl)) << "nothing left";
    engine.systems.SetTwoPhaseBackingChanges(false);
}

TEST_F(BatchTest, SwapDelayStaysWithinThreeToFiveQuarters)
{
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    // The delay varies from one scheduling to the next, so the bounds are checked over twenty
    // fresh backings.
    for (int round = 0; round < 20; ++round) {
        BatchBacking backing(&engine.systems, 3);
        ASSERT_TRUE(backing.AllocateMesh(mesh, instance, 0) == nullptr);
        ChangeOptions gl;
        gl.onGLThread = true;
        backing.HandleChanges(gl);
        backing.HandleChanges(ChangeOptions{});
        // The swap time is set inside the next call, at some moment between the two clock
        // readings. Measuring the lower bound from before and the upper bound from after keeps
        // both true however long the call takes. The bounds are 75 ms and 125 ms in nanoseconds,
        // three and five quarters of 100 ms.
        const int64_t before = SteadyNanoseconds();
        backing.HandleChanges(gl);
        const int64_t after = SteadyNanoseconds();
        EXPECT_GE(backing.NextSwapTime() - before, 75 * 1000000LL);
        EXPECT_LE(backing.NextSwapTime() - after, 125 * 1000000LL);
        backing.HandleChanges(gl);  // swap
        // The pair has to leave this backing before the next round allocates the same level in a
        // new one.
        backing.FreeMesh(mesh, instance, 0);
    }
}

TEST_F(BatchTest, LevelsWithoutIndicesAreReadyAtOnceAndSharedLevelsKeepTheirBlocks)
{
    SceneObject scene;
    // Five vertices and no triangles: there is no index data to wait for, so the level is ready
    // straight from AllocateMesh and leaves neither a pending entry nor a modified backing.
    DetailLevel noIndices = MakeLevel(5, 0);
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({noIndices, MakeLevel(4, 2)}));
    InstanceMetaData& first = scene.AddInstance(Translation(1, 0, 0));
    InstanceMetaData& second = scene.AddInstance(Translation(1, 0, 0));
    BatchBacking backing(&engine.systems, 0);
    backing.AllocateMesh(mesh, first, 0);
    EXPECT_TRUE(LevelOf(*first.RenderData(mesh), 0)->Ready());
    EXPECT_FALSE(backing.IsModified());
    EXPECT_TRUE(backing.PreReadyFlags().empty());

    // Gives the backing a reservation, so that the later check on fReserved has an amount that
    // could be lost.
    backing.Reserve(mesh);
    ASSERT_EQ(backing.AllocateMesh(mesh, first, 1), nullptr);
    RenderData* shared = nullptr;
    ASSERT_TRUE(backing.AllocateMesh(mesh, second, 1, shared));
    EXPECT_EQ(shared, first.RenderData(mesh)) << "the second instance shares the first's level";
    EXPECT_EQ(second.RenderData(mesh)->GetVertexBlock(1), first.RenderData(mesh)->GetVertexBlock(1));
    const uint64_t reserved = backing.Vertices().fReserved;
    // Vertices in use, as allocated minus free. Level 0 holds 5 and the shared level 1 holds 4,
    // counted once for both instances.
    const uint64_t used = backing.Vertices().EntitiesAllocated() - backing.Vertices().EntitiesFree();

    // Level 1 of the second instance is not ready nor pending for it: the pair
    // leaves at once when its only entry is freed; the blocks stay.
    EXPECT_TRUE(backing.FreeMesh(mesh, second, 1));
    EXPECT_EQ(backing.Vertices().EntitiesAllocated() - backing.Vertices().EntitiesFree(), used);
    EXPECT_EQ(second.RenderData(mesh)->fBacking, nullptr);
    EXPECT_EQ(backing.Vertices().fReserved, reserved) << "a sharer leaving keeps the reservation";
    EXPECT_EQ(backing.Meshes().size(), 1u);
    // The first instance is now the last holder of level 1, so its 4 vertices go back to the free
    // space and the 5 of level 0 are left.
    EXPECT_TRUE(backing.FreeMesh(mesh, first, 1));
    EXPECT_EQ(backing.Vertices().EntitiesAllocated() - backing.Vertices().EntitiesFree(), 5u)
        << "level 0's five vertices remain";
}

TEST_F(BatchTest, FreeingALevelMovesTheLastPendingEntryIntoItsPlace)
{
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2), MakeLevel(4, 2), MakeLevel(4, 2)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    BatchBacking backing(&engine.systems, 1);
    for (uint64_t level = 0; level < 3; ++level)
        backing.AllocateMesh(mesh, instance, level);
    RenderData* rd = instance.RenderData(mesh);
    ASSERT_EQ(backing.PreReadyFlags().size(), 3u);
    // The pending list goes from levels 0, 1, 2 to 2, 1: the last entry fills the gap, so no other
    // entry has to move. The moved level's stored position must be rewritten with it, or a later
    // lookup would land on the wrong entry.
    EXPECT_TRUE(backing.FreeMesh(mesh, instance, 0));
    const auto pending = backing.PreReadyFlags();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].level, 2u) << "the last entry moved to position 0";
    EXPECT_EQ(*rd->fPendingPositions.Find(2), 0u);
    EXPECT_NE(backing.FindPendingEntry(mesh, instance, 1), nullptr);
    EXPECT_EQ(backing.FindPendingEntry(mesh, instance, 0), nullptr);
}

TEST_F(BatchTest, FreeingALevelQueuedAgainBeforeItsSwapTakesItOutOfBothLists)
{
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2), MakeLevel(4, 2)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(3, -2, 5));
    BatchBacking backing(&engine.systems, 1);
    ASSERT_EQ(backing.AllocateMesh(mesh, instance, 0), nullptr);
    ChangeOptions gl;
    gl.onGLThread = true;
    ASSERT_TRUE(backing.HandleChanges(gl)) << "map and take the entries";
    ASSERT_EQ(backing.ReadyFlags().size(), 1u);
    // The first GL call has already moved the level's entry to ReadyFlags(), so this adds a second
    // one to PreReadyFlags(). FreeMesh has to clear both lists, as an entry left in either would
    // refer to a level whose blocks are gone.
    backing.Modified(&mesh, &instance, 0);  // written again before the swap
    ASSERT_EQ(backing.PreReadyFlags().size(), 1u);

    EXPECT_TRUE(backing.FreeMesh(mesh, instance, 0));
    EXPECT_TRUE(backing.PreReadyFlags().empty());
    EXPECT_TRUE(backing.ReadyFlags().empty()) << "the flushed entry of the freed level is gone too";
    EXPECT_EQ(backing.FindPendingEntry(mesh, instance, 0), nullptr);
    EXPECT_TRUE(backing.Meshes().empty());
}

// A level the mesh does not have is reported and gets no blocks; the pair
// does not join the backing.
TEST_F(BatchTest, AllocatingALevelPastTheMeshsListIsReported)
{
    SceneObject scene;
    // The mesh has one level, so 0 is the highest valid index and 1 is the first one past the end.
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    BatchBacking backing(&engine.systems, 1);
    LogCapture log;
    RenderData* shared = nullptr;
    EXPECT_FALSE(backing.AllocateMesh(mesh, instance, 1, shared));
    EXPECT_NE(log.Text().find("level out of range"), std::string::npos) << log.Text();
    EXPECT_TRUE(backing.Meshes().empty());
}

TEST_F(BatchTest, DestroyingABackingWithBatchesReports)
{
    LogCapture log;
    auto backing = std::make_unique<BatchBacking>(&engine.systems, 0);
    // Null entries are enough, because the report depends on the list not being empty and not on
    // what the batches hold.
    backing->Batches().push_back(nullptr);
    backing->Batches().push_back(nullptr);
    // Runs the destructor while the log is still being captured; leaving it to the end of the
    // scope would come too late for the check.
    backing.reset();
    EXPECT_NE(log.Text().find("deleting a Backing -- some Batch references still exist"), std::string::npos);
}

TEST_F(BatchTest, UnregisteringOffTheShaderPathReportsEachVertexArrayOnItsOwnLine)
{
    BatchBacking backing(&engine.systems, 0);
    glGenVertexArrays(2, backing.fVAOs);
    ASSERT_NE(backing.fVAOs[0], 0u);
    ASSERT_NE(backing.fVAOs[1], 0u);
    // Copied first because Unregister sets fVAOs to 0, after which the old names could no longer
    // be asked about.
    const GLuint names[2] = {backing.fVAOs[0], backing.fVAOs[1]};
    // A reference into the shared capabilities object, so the assignment below changes them for
    // the whole process. Nothing between the change and the restore can leave the test early, as
    // no ASSERT stands there.
    int32_t& shaderPath = RenderingCapabilities::Instance().advancedRendering;
    const int32_t saved = shaderPath;
    shaderPath = 0;
    std::string text;
    {
        LogCapture log;
        EXPECT_TRUE(backing.Unregister());
        text = log.Text();
    }
    shaderPath = saved;
    EXPECT_NE(text.find("fail Quorv::BatchBacking::Unregister#1674"), std::string::npos) << text;
    EXPECT_NE(text.find("fail Quorv::BatchBacking::Unregister#1675"), std::string::npos) << text;
    EXPECT_EQ(backing.fVAOs[0], 0u);
    EXPECT_EQ(backing.fVAOs[1], 0u);
    for (GLuint name : names)
        EXPECT_FALSE(glIsVertexArray(name)) << name;
    // Names already 0 are neither reported nor deleted again.
    LogCapture quiet;
    EXPECT_TRUE(backing.Unregister());
    EXPECT_EQ(quiet.Text().find("Unregister"), std::string::npos);
}

TEST_F(BatchTest, FitFollowsTheKeyAndTheFourTextureSlots)
{
    LogCapture log;
    SceneObject scene;
    Material materials[6];
    for (int i = 0; i < 6; ++i)
        materials[i].fID = 100 + i;
    BatchBacking backing(&engine.systems, 0);
    // Mesh lists hold meshes by value: take the pointers once all are added.
    for (int i = 0; i < 7; ++i) {
        // Six meshes with a material each, IDs 100 to 105, and a seventh with none. Six floats
        // make one texture coordinate pair for each of the 3 vertices.
        Mesh mesh = MakeMesh({MakeLevel(3, 1)});
        if (i < 6) {
            mesh.fMaterialRecord = &materials[i];
            mesh.fTexCoords = {std::vector<float>(6, 0.5f)};
        }
        scene.object.AddMesh(kSolidClass, std::move(mesh));
    }
    std::vector<Mesh*> meshes;
    for (int i = 0; i < 6; ++i)
        meshes.push_back(&scene.object.fSolid[i]);
    Mesh& plain = scene.object.fSolid[6];
    meshes[5]->fTexCoords.clear();  // a material without texture coordinates
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    for (Mesh* mesh : meshes)
        backing.AllocateMesh(*mesh, instance, 0);
    for (Mesh* mesh : meshes)
        instance.RenderData(*mesh)->fOctreeFlags = 0x08;  // textures on

    Batch batch(&engine.systems);
    // A hint of -1 leaves the choice of slot to the batch, which takes the lowest free one:
    // material 100 gets slot 0, and the loop below fills 1 to 3 in order.
    batch.Instantiate(*meshes[0], instance, -1);
    batch.InsertMesh(*meshes[0], instance, 0);
    EXPECT_EQ(instance.RenderData(*meshes[0])->fTextureSlot, 0u);
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(batch.MeshFitsInBatch(*meshes[i], instance, 0, -1)) << i;
        batch.InsertMesh(*meshes[i], instance, 0);
        EXPECT_EQ(instance.RenderData(*meshes[i])->fTextureSlot, static_cast<uint64_t>(i));
    }
    // Slots 0 to 3 belong to materials 100 to 103, so 104 has nowhere to go. Mesh 5 also brings a
    // new material, yet it fits because without texture coordinates it needs no slot.
    EXPECT_FALSE(batch.MeshFitsInBatch(*meshes[4], instance, 0, -1)) << "a fifth textured material";
    EXPECT_TRUE(batch.MeshFitsInBatch(*meshes[5], instance, 0, -1)) << "no texture coordinates: no slot needed";
    EXPECT_FALSE(batch.MeshFitsInBatch(*meshes[0], instance, 0, -1)) << "the level is already here";

    // Hints: a new material only into a free hinted slot; a known one only in its slot.
    Batch hinted(&engine.systems);
    // The hint names the slot directly, so the first material lands in 2 although 0 and 1 are
    // free.
    hinted.Instantiate(*meshes[0], instance, 2);
    EXPECT_EQ(instance.RenderData(*meshes[0])->fTextureSlot, 2u);
    EXPECT_FALSE(hinted.MeshFitsInBatch(*meshes[1], instance, 0, 2)) << "slot 2 is taken";
    // A hint outside the four slots is refused, whatever lies beside the
    // slot table, and leaves the batch's material tables as they were.
    for (const int32_t hint : {-8, -2, 4, 7, 12, 15}) {
        EXPECT_FALSE(hinted.MeshFitsInBatch(*meshes[1], instance, 0, hint)) << hint;
        EXPECT_EQ(hinted.fMaterialToTexUnit.size(), 1u) << hint;
        EXPECT_EQ(hinted.fMaterialIDs.size(), 1u) << hint;
        // A 1 marks a free slot. The refused hints must leave slot 2 as the one taken, and must
        // add no material to either table.
        EXPECT_EQ(std::vector<uint8_t>(hinted.fTexUnitFree, hinted.fTexUnitFree + 4),
                  (std::vector<uint8_t>{1, 1, 0, 1}))
            << hint;
    }
    EXPECT_TRUE(hinted.MeshFitsInBatch(*meshes[1], instance, 0, 1));

    // Key mismatches.
    backing.AllocateMesh(plain, instance, 0);
    EXPECT_FALSE(batch.MeshFitsInBatch(plain, instance, 0, -1)) << "no material in a material batch";
    // Once the last user of a material leaves, its slot is free again, and an empty batch numbers
    // its range slots from 0 again.
    batch.RemoveMesh(*meshes[0], instance, 0);
    batch.RemoveMesh(*meshes[1], instance, 0);
    batch.RemoveMesh(*meshes[2], instance, 0);
    batch.RemoveMesh(*meshes[3], instance, 0);
    EXPECT_TRUE(batch.fMaterialIDs.empty());
    EXPECT_EQ(std::vector<uint8_t>(batch.fTexUnitFree, batch.fTexUnitFree + 4), std::vector<uint8_t>(4, 1));
    EXPECT_EQ(batch.fNextRangeIndex, 0u);
    for (Mesh* mesh : meshes)
        backing.FreeMesh(*mesh, instance, 0);
    backing.FreeMesh(plain, instance, 0);
    // The backing's destructor reports batches still on its list, so the list is emptied before
    // the locals are destroyed.
    backing.Batches().clear();
}

TEST_F(BatchTest, AFillMaterialIsTheRecordItsTextureSlotBinds)
{
    SceneObject scene;
    Material own;
    own.fID = 41;
    Material fill;
    fill.fID = 42;
    Mesh textured = MakeMesh({MakeLevel(3, 1)});
    textured.fMaterialRecord = &own;
    textured.fTexCoords = {std::vector<float>(6, 0.5f)};
    scene.object.AddMesh(kSolidClass, std::move(textured));
    for (int i = 0; i < 2; ++i) {
        Mesh planar = MakeMesh({MakeLevel(3, 1)});
        planar.fRenderType = 2;
        planar.fPlanarAttributes = std::make_shared<PlanarAttributes>();
        planar.fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
        // Both planar meshes have attributes and a fill of their own but point at the same
        // material, so they share one ID and can share one texture slot.
        planar.fPlanarAttributes->fFill->fMaterial = &fill;
        scene.object.AddMesh(kPlanarClass, std::move(planar));
    }
    // Taken after the last AddMesh, since the lists hold meshes by value and may move them as they
    // grow.
    Mesh& meshMaterial = scene.object.fSolid[0];
    Mesh& first = scene.object.fPlanar[0];
    Mesh& second = scene.object.fPlanar[1];
    InstanceMetaData& instance = scene.AddInstance(Translation(4, 7, -2));
    BatchBacking backing(&engine.systems, 0);
    for (Mesh* mesh : {&meshMaterial, &first, &second}) {
        backing.AllocateMesh(*mesh, instance, 0);
        instance.RenderData(*mesh)->fOctreeFlags = 0x08;  // textures on
    }

    // (mesh, how the batch is joined, material expected in the slot)
    struct Case {
        Mesh* mesh;
        bool fitFirst;
        const Material* record;
    };
    // The first two cases enter the material through Instantiate, the third through
    // MeshFitsInBatch on a batch the other planar mesh started. In the planar cases the recorded
    // material must be the fill's.
    const Case cases[] = {{&meshMaterial, false, &own}, {&first, false, &fill}, {&second, true, &fill}};
    for (const Case& c : cases) {
        Batch batch(&engine.systems);
        batch.Instantiate(c.fitFirst ? first : *c.mesh, instance, -1);
        if (c.fitFirst)
            ASSERT_TRUE(batch.MeshFitsInBatch(*c.mesh, instance, 0, -1));
        const uint64_t id = static_cast<uint64_t>(c.mesh->MaterialID());
        // Has to be an ASSERT: the lookups by [] below would add an empty record for a missing ID.
        ASSERT_EQ(batch.fMaterialIDs.count(id), 1u) << id;
        EXPECT_EQ(batch.fMaterialIDs[id].first, c.record) << id;
        EXPECT_EQ(batch.fMaterialIDs[id].second, 0) << id;
    }
    for (Mesh* mesh : {&meshMaterial, &first, &second})
        backing.FreeMesh(*mesh, instance, 0);
    backing.Batches().clear();
}

TEST_F(BatchTest, GridOriginStackingAndCategory)
{
    SceneObject scene;
    Mesh mesh;
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    struct Case {
        double x, origin;
    };
    // Coordinates go to the nearest multiple of 1000000, with halves away from zero: 1499999.9
    // gives 1000000, 1500000.1 gives 2000000, and -500000 gives -1000000 while -499999 gives 0.
    for (const Case& c : {Case{1499999.9, 1000000}, Case{1500000.1, 2000000}, Case{-500000, -1000000},
                          Case{-499999, 0}}) {
        mesh.fCenter[0] = c.x;
        double origin[3];
        GridOrigin(mesh, instance, origin);
        EXPECT_EQ(origin[0], c.origin) << c.x;
    }
    mesh.fIndexInClass = 0;
    instance.fDrawOrder = 99;
    // Both results equal (draw order + 0.1) / 1000000: 99.1 and 100.1 millionths. Going from two
    // digits to three therefore keeps the order.
    EXPECT_FLOAT_EQ(StackingValue(mesh, instance), 0.0000991f);
    instance.fDrawOrder = 100;
    EXPECT_FLOAT_EQ(StackingValue(mesh, instance), 0.0001001f);
    instance.fStackingOrder = 1000000;
    DebugSettings::Get().newStackingOrder = true;
    // The cast drops the fraction, so this checks the whole part alone: a stacking order of
    // 1000000 gives 1.
    EXPECT_EQ(static_cast<int32_t>(StackingValue(mesh, instance)), 1);
    DebugSettings::Get().newStackingOrder = false;

    struct CategoryCase {
        int32_t renderType, kind;
        uint8_t selector;
        int32_t category;
    };
    // Kind 2 takes the odd number of a pair, 1, 3 or 5, except for render type 5, where it takes 6
    // and the other kind 7. For render type 2 a selector of 1 adds 2, which turns 3 into 5.
    for (const CategoryCase& c : {CategoryCase{5, 2, 0, 6}, {5, 0, 0, 7}, {2, 2, 0, 3}, {2, 0, 0, 2}, {2, 2, 1, 5},
                                  {2, 1, 1, 4}, {0, 2, 0, 1}, {1, 0, 0, 0}}) {
        mesh.fRenderType = c.renderType;
        instance.fKind = c.kind;
        instance.fOctreeSelector = c.selector;
        EXPECT_EQ(BatchCategory(mesh, instance), c.category) << c.renderType << "/" << c.kind;
    }
}

TEST_F(BatchTest, RangeSlotsAreReusedAndPairsSwapRemoved)
{
    SceneObject scene;
    BatchBacking backing(&engine.systems, 0);
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    for (int i = 0; i < 3; ++i)
        scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    std::vector<Mesh*> meshes;
    for (Mesh& mesh : scene.object.fSolid) {
        meshes.push_back(&mesh);
        backing.AllocateMesh(mesh, instance, 0);
    }
    Batch batch(&engine.systems);
    batch.Instantiate(*meshes[0], instance, -1);
    for (Mesh* mesh : meshes)
        batch.InsertMesh(*mesh, instance, 0);
    EXPECT_EQ(instance.RenderData(*meshes[2])->fRangeIndex, 2u);
    LogCapture log;
    // A second insert of a held level is logged and changes nothing, so the count stays at 3.
    batch.InsertMesh(*meshes[1], instance, 0);
    EXPECT_NE(log.Text().find("already added"), std::string::npos);
    EXPECT_EQ(batch.NumDetailLevelsInBatch(), 3u);

    // Two indices behave differently here. The pair list closes the gap by moving its last pair,
    // mesh 2, to position 1, while that pair keeps range slot 2 because its range is already
    // stored there. Slot 1 goes on the free list.
    EXPECT_TRUE(batch.RemoveMesh(*meshes[1], instance, 0));
    EXPECT_EQ(batch.fMeshes[1].first, meshes[2]);
    EXPECT_EQ(instance.RenderData(*meshes[2])->fBatchIndex, 1u);
    EXPECT_EQ(instance.RenderData(*meshes[2])->fRangeIndex, 2u) << "its slot is unchanged";
    // Slot 2 is the highest in use, so giving it back lowers the next index from 3 to 2 instead of
    // adding to the free list; slot 1 stays listed. Removing the last pair then resets both.
    EXPECT_TRUE(batch.RemoveMesh(*meshes[2], instance, 0));
    EXPECT_EQ(batch.fNextRangeIndex, 2u);
    EXPECT_EQ(batch.fFreeRangeIndices, std::vector<uint64_t>{1});
    EXPECT_TRUE(batch.RemoveMesh(*meshes[0], instance, 0));
    EXPECT_EQ(batch.fNextRangeIndex, 0u);
    EXPECT_TRUE(batch.fFreeRangeIndices.empty());
    EXPECT_FALSE(batch.RemoveMesh(*meshes[0], instance, 0)) << "not held any more";
    for (Mesh* mesh : meshes)
        backing.FreeMesh(*mesh, instance, 0);
}

namespace {

// A pair with levels whose readiness the test sets by hand.
struct LevelScene {
    SceneObject scene;
    // Points into the scene's mesh list. It stays valid because the constructor adds a single mesh
    // and nothing is added later.
    Mesh* mesh;
    InstanceMetaData* instance;
    std::unique_ptr<BatchBacking> backing;
    std::unique_ptr<Batch> batch;

    // Takes one number for each detail level, used both as its vertex and its triangle count, so
    // levels differ in index count and can be told apart when drawn: 4 gives 12 indices. The
    // second list names the levels that are allocated and inserted; a level of the mesh left out
    // of it is not held.
    LevelScene(Systems* systems, std::vector<uint32_t> levelVertices, std::vector<uint64_t> levels)
    {
        std::vector<DetailLevel> details;
        for (uint32_t v : levelVertices)
            details.push_back(MakeLevel(v, v));
        mesh = &scene.object.AddMesh(kSolidClass, MakeMesh(details));
        instance = &scene.AddInstance(Translation(0, 0, 0));
        backing = std::make_unique<BatchBacking>(systems, 0);
        for (uint64_t level : levels)
            backing->AllocateMesh(*mesh, *instance, level);
        batch = std::make_unique<Batch>(systems);
        batch->Instantiate(*mesh, *instance, -1);
        for (uint64_t level : levels)
            batch->InsertMesh(*mesh, *instance, level);
    }
    ~LevelScene()
    {
        // The batch goes while its backing still exists. The list is cleared next, so that the
        // backing's destructor finds no batch to report.
        batch.reset();
        backing->Batches().clear();
    }
    RenderData* Record() { return instance->RenderData(*mesh); }
    // Sets the flag directly, without HandleChanges. The block offsets are known from allocation,
    // so ranges can be checked with nothing uploaded.
    void Ready(uint64_t level) { Record()->SetLevelReady(level, true); }
    // The default or a camera's range of the pair: (first index, count), or none.
    std::vector<std::pair<uint64_t, int32_t>> Drawn(uint64_t camera)
    {
        std::vector<std::pair<uint64_t, int32_t>> drawn;
        const IndexRanges ranges = batch->RangesForCamera(camera);
        // Turns byte offsets back into index positions, 4 bytes for each index, so the result can
        // be compared with Block().
        for (size_t i = 0; i < ranges.RangeCount(); ++i)
            drawn.emplace_back(ranges.RangeOffsets()[i] / 4, ranges.RangeCounts()[i]);
        return drawn;
    }
    std::pair<uint64_t, int32_t> Block(uint64_t level)
    {
        MemBlock* block = Record()->GetIndexBlock(level);
        return {block->fBlockOffset, static_cast<int32_t>(block->fEntityCount)};
    }
};

}  // namespace

TEST_F(BatchTest, DefaultRangesFollowTheHighestReadyLevel)
{
    LevelScene s(&engine.systems, {3, 4, 5}, {0, 2});
    s.Ready(0);
    s.Ready(2);
    // The level passed for kNullKey does not decide what is shown: 0 is asked for, yet the default
    // range follows the highest ready level, 2, with 5 * 3 = 15 indices.
    s.batch->SetDetailLevelForCamera(*s.mesh, *s.instance, kNullKey, 0);
    EXPECT_EQ(s.Drawn(kNullKey), (std::vector<std::pair<uint64_t, int32_t>>{s.Block(2)}));
    EXPECT_TRUE(s.batch->RemoveMesh(*s.mesh, *s.instance, 2));
    EXPECT_EQ(s.Drawn(kNullKey), (std::vector<std::pair<uint64_t, int32_t>>{s.Block(0)}));
    EXPECT_TRUE(s.batch->RemoveMesh(*s.mesh, *s.instance, 0));
    EXPECT_TRUE(s.Drawn(kNullKey).empty());
}

TEST_F(BatchTest, CamerasShowTheirOwnLevelAndFallBackWhenItLeaves)
{
    // Camera 4 shows level 1; levels 0 and 2 are ready too.
    LevelScene s(&engine.systems, {3, 4, 5}, {0, 1, 2});
    for (uint64_t level : {0, 1, 2})
        s.Ready(level);
    s.batch->SetDetailLevelForCamera(*s.mesh, *s.instance, 4, 1);
    EXPECT_EQ(s.Record()->GetCameraDetailLevel(4), 1);
    EXPECT_EQ(s.Drawn(4), (std::vector<std::pair<uint64_t, int32_t>>{s.Block(1)}));
    EXPECT_EQ(s.Drawn(kNullKey), (std::vector<std::pair<uint64_t, int32_t>>{s.Block(2)})) << "the default shows 2";
    // Levels 0 and 2 are both ready when level 1 leaves. The camera goes down to 0 and not up to
    // 2, so a ready lower level wins over a higher one.
    EXPECT_TRUE(s.batch->RemoveMesh(*s.mesh, *s.instance, 1));
    EXPECT_EQ(s.Record()->GetCameraDetailLevel(4), 0) << "the lower ready level replaces it";
    EXPECT_EQ(s.Drawn(4), (std::vector<std::pair<uint64_t, int32_t>>{s.Block(0)}));
}

TEST_F(BatchTest, ACameraWithoutAReadyLowerLevelLosesItsRecord)
{
    // Level 0 exists but is not ready: no replacement, even with a ready level 2.
    LevelScene s(&engine.systems, {3, 4, 5}, {0, 1, 2});
    s.Ready(1);
    s.Ready(2);
    s.batch->SetDetailLevelForCamera(*s.mesh, *s.instance, 4, 1);
    // Level 0 is held but not ready. Its presence is enough to stop the search upwards, so the
    // ready level 2 isn't used and the camera's record goes to -1, meaning none.
    EXPECT_TRUE(s.batch->RemoveMesh(*s.mesh, *s.instance, 1));
    EXPECT_EQ(s.Record()->GetCameraDetailLevel(4), -1);
    EXPECT_TRUE(s.Drawn(4).empty()) << "the camera's slot is cleared";

    // Without any lower level the next ready level above replaces it.
    LevelScene up(&engine.systems, {0, 4, 5}, {1, 2});
    up.Ready(1);
    up.Ready(2);
    up.batch->SetDetailLevelForCamera(*up.mesh, *up.instance, 4, 1);
    EXPECT_TRUE(up.batch->RemoveMesh(*up.mesh, *up.instance, 1));
    EXPECT_EQ(up.Record()->GetCameraDetailLevel(4), 2);
    EXPECT_EQ(up.Drawn(4), (std::vector<std::pair<uint64_t, int32_t>>{up.Block(2)}));
}

TEST_F(BatchTest, SetDetailLevelIgnoresLevelsNotHeldAndInvisibleInstances)
{
    LogCapture log;
    LevelScene s(&engine.systems, {3, 4}, {0});
    s.batch->SetDetailLevelForCamera(*s.mesh, *s.instance, 4, 1);
    EXPECT_EQ(s.Record()->GetCameraDetailLevel(4), -1) << "level 1 is not held: nothing changes";
    // Level 0 is held but not yet ready, so there is no level for the default range; the failed
    // condition is logged and no range is drawn.
    s.batch->SetDetailLevelForCamera(*s.mesh, *s.instance, kNullKey, 0);
    EXPECT_NE(log.Text().find("highDetailLevel != -1 failed"), std::string::npos) << "no ready level";
    EXPECT_TRUE(s.Drawn(kNullKey).empty());
    s.instance->fKind = 3;
    // Made ready so that readiness can't be the reason for the empty ranges below; the instance's
    // kind is.
    s.Ready(0);
    s.batch->SetDetailLevelForCamera(*s.mesh, *s.instance, 4, 0);
    EXPECT_EQ(s.Record()->GetCameraDetailLevel(4), 0) << "recorded";
    EXPECT_TRUE(s.Drawn(4).empty()) << "but never drawn";
    EXPECT_TRUE(s.Drawn(kNullKey).empty());
}

TEST_F(BatchTest, ForcingADetailLevelShowsItForCameraZeroCutToTheLastLevel)
{
    // ForceDetailLevel walks a map of objects, so this test builds its own instead of using
    // SceneObject.
    std::map<uint64_t, GraphicObject> objects;
    GraphicObject& object = objects.try_emplace(1).first->second;
    object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1), MakeLevel(4, 2)}));
    Mesh& mesh = object.fSolid[0];
    // A named local because the instance metadata refers to the matrix through a raw pointer.
    std::array<double, 16> transform = Translation(0, 0, 0);
    InstanceMetaData added;
    added.fTransformPtr = transform.data();
    InstanceMetaData& instance = object.AddInstance(InstanceKey{}, added);
    BatchBacking backing(&engine.systems, 0);
    backing.AllocateMesh(mesh, instance, 0);
    backing.AllocateMesh(mesh, instance, 1);
    {
        Batch batch(&engine.systems);
        batch.Instantiate(mesh, instance, -1);
        batch.InsertMesh(mesh, instance, 0);
        batch.InsertMesh(mesh, instance, 1);
        // Just level 1 is ready. The forced 9 is cut to the last index of the two levels, 1, and
        // recorded for camera 0.
        instance.RenderData(mesh)->SetLevelReady(1, true);
        ForceDetailLevel(objects, 9);
        EXPECT_EQ(instance.RenderData(mesh)->GetCameraDetailLevel(0), 1) << "9 is cut to the last level";
        batch.RemoveMesh(mesh, instance, 0);
        batch.RemoveMesh(mesh, instance, 1);
    }
    backing.Batches().clear();
}

TEST_F(BatchTest, InPlaceUpdatesCopyTheirRangesStraightIntoTheFrontBuffer)
{
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(40, 10)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    BatchBacking backing(&engine.systems, 0);
    backing.AllocateMesh(mesh, instance, 0);
    Publish(backing);
    VBODataStore& store = backing.Vertices().DataStore();
    // Change vertices 10 to 19 in the RAM copy only.
    std::vector<uint8_t> changed(10 * 80, 0x5A);
    // Vertices are 80 bytes each, so vertex 10 starts at byte 800. The copy changes RAM alone, and
    // the front buffer has to wait for the range to be announced and handled.
    store.Copy(10 * 80, changed.size(), changed.data());
    const std::vector<uint8_t> before = ReadBack(store.FrontBuffer(), store.FrontSize());
    // The end is exclusive: 10 to 20 covers ten vertices, bytes 800 to 1599. One call on the GL
    // thread is enough, with no mapping step or swap, and bytes on either side must stay as they
    // were.
    backing.AddChangedVertexRange(10, 20);
    ChangeOptions gl;
    gl.onGLThread = true;
    EXPECT_TRUE(backing.HandleChanges(gl));
    const std::vector<uint8_t> after = ReadBack(store.FrontBuffer(), store.FrontSize());
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 800, after.begin() + 1600), changed) << "bytes 800 to 1599";
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 800),
              std::vector<uint8_t>(before.begin(), before.begin() + 800));
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 1600, after.end()),
              std::vector<uint8_t>(before.begin() + 1600, before.end()));
    EXPECT_FALSE(backing.HandleChanges(gl)) << "the list was emptied";

    // A range reaching past the RAM copy and the front buffer is skipped: the
    // front buffer stays as it was and the list is emptied all the same.
    const uint64_t vertices = store.DataSize() / 80;
    // Starts two vertices before the end of the RAM copy and runs 1000 past it. The range is
    // dropped whole, so not even the two vertices that exist are copied, and the call still
    // answers true because the list held something.
    backing.AddChangedVertexRange(vertices - 2, vertices + 1000);
    EXPECT_TRUE(backing.HandleChanges(gl));
    EXPECT_EQ(ReadBack(store.FrontBuffer(), store.FrontSize()), after);
    EXPECT_FALSE(backing.HandleChanges(gl)) << "the list was emptied";
}
