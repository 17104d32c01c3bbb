// The render engine's backings on a real headless GL context: a pair's level
// added to a backing and a batch, published and read back; sharing between
// equal instances; pairs leaving (emptied batches destroyed, emptied backings
// disposed of); the walks over every backing; the placement of octree pairs
// and their removal from an octree.
#include "../scene/SceneFixture.h"

#include "common/ClientServices.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "renderengine/RenderBackings.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Turns down the background context in both queries and counts redraw requests. The cancel test
// reads the count to tell a stopped pass (0 requests) from a completed one (1).
class CountingClient : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    void RequestRedraw() override { ++redraws; }
    int redraws = 0;
};

// The render engine as the octree reaches it: pair removal goes to the backings->
class BackingsEngine : public TestRenderEngine {
public:
    // Counts before forwarding, so a call is counted whatever the backings answer. It dereferences
    // `backings`, which SetUp therefore has to set before any octree removal runs.
    bool RemoveMeshFromAllBatches(Mesh& mesh, InstanceMetaData& instance, bool final) override
    {
        ++removals;
        return backings->RemoveLODMeshes(mesh, instance, final);
    }
    // Not owned: it points into the fixture's `backings`. TearDown resets those before the engine,
    // so no removal may go through the engine after that point.
    RenderBackings* backings = nullptr;
    int removals = 0;
};

class RenderBackingsTest : public GLTest {
protected:
    // The order matters: the GL context comes first, then the engine double, then the backings,
    // which are handed the address of the engine's `systems`. The thread ID and the client are in
    // place before a test adds its first level.
    void SetUp() override
    {
        GLTest::SetUp();
        // The engine double reads the GL state: made once the context is current.
        engine = std::make_unique<BackingsEngine>();
        backings = std::make_unique<RenderBackings>(&engine->systems);
        engine->systems.SetMainThreadID(std::this_thread::get_id());
        engine->systems.SetClientServices(&client);
        engine->backings = backings.get();
    }
    void TearDown() override
    {
        // Pairs leave their batches and backings before the objects go.
        QuorvTest::RemoveAllPairs(objects, *backings);
        // The objects go while the backings still exist, and the backings while the engine's
        // `systems` still exist: each step drops the side that points at the other. The client is
        // detached before the engine goes.
        objects.clear();
        backings.reset();
        engine->systems.SetClientServices(nullptr);
        engine.reset();
        GLTest::TearDown();
    }

    // An unknown id creates the object; a known one gets a further mesh on the same object. The
    // returned reference stays valid while later ids are added, because std::map does not move its
    // elements.
    GraphicObject& Object(uint64_t id, std::vector<DetailLevel> levels)
    {
        GraphicObject& object = objects[id];
        object.AddMesh(kSolidClass, MakeMesh(std::move(levels)));
        return object;
    }
    // Makes an instance shifted by x along the first axis. Its metadata points into the
    // `transforms` entry made here, so that entry has to stay for as long as the instance does.
    InstanceMetaData& Instance(GraphicObject& object, double x, uint64_t group = 0)
    {
        transforms.push_back(Translation(x, 0, 0));
        InstanceMetaData data;
        data.fTransformPtr = transforms.back().data();
        data.fGroupKey = group;
        data.fSourcePtr = &transforms.back();
        InstanceKey key;
        // Keys count up from 1 and so differ within a test. A test that makes a key by hand has to
        // stay off this sequence, as the sharing test does with 99.
        key.words[1] = ++fNextKey;
        return object.AddInstance(key, data);
    }

    // Selects the advanced path for the whole test. The cancel test lays a second one with false
    // over it, and UpdateAllBackings then refuses to run.
    AdvancedPath shaderPath{true};
    CountingClient client;
    std::unique_ptr<BackingsEngine> engine;
    std::unique_ptr<RenderBackings> backings;
    std::map<uint64_t, GraphicObject> objects;
    // A list and not a vector: instances keep raw pointers to the elements, and a vector would
    // move them when it grows.
    std::list<std::array<double, 16>> transforms;
    // Plays the part of an octree node's batch list. Batches keep a pointer to it and their entry
    // in it, so it has to outlive them; an emptied batch takes itself out.
    std::list<Batch*> nodeBatches;

private:
    uint64_t fNextKey = 0;
};

// Copies the whole RAM side of a store, which may be longer than its front buffer, so callers
// compare only the first FrontSize() bytes. `holder` lives until the returned vector has been
// built, so whatever it holds is kept during the copy.
std::vector<uint8_t> RamCopy(VBOManager& manager)
{
    std::shared_ptr<void> holder;
    const uint8_t* data = manager.DataStore().LockedData(holder);
    return std::vector<uint8_t>(data, data + manager.DataStore().DataSize());
}

// Follows one level through its two stages. AddMesh assigns the batch and the backing and records
// the level as not ready; FlushBacking then makes the vertex arrays, swaps the buffers and turns
// the level ready.
TEST_F(RenderBackingsTest, AnAddedLevelIsPublishedIntoItsBatchAndBuffers)
{
    GraphicObject& object = Object(1, {MakeLevel(30, 20)});
    Mesh& mesh = object.fSolid[0];
    InstanceMetaData& instance = Instance(object, 5);
    // The arguments, as the tests use them: the level's index, whether to force a batch of its
    // own, the list that receives the batch, and last a callback that runs when the level's data
    // is written.
    ASSERT_TRUE(backings->AddMesh(mesh, instance, 0, false, nodeBatches, nullptr, {}));

    ASSERT_EQ(backings->fBackings[0].size(), 1u) << "render type 0, kind 0";
    BatchBacking* backing = backings->fBackings[0][0];
    // List and index together let a backing be taken out of its list without a search; the
    // disposal test checks that the index follows when a backing moves.
    EXPECT_EQ(backing->fOwnerList, &backings->fBackings[0]);
    EXPECT_EQ(backing->fOwnerIndex, 0u);
    ASSERT_EQ(nodeBatches.size(), 1u);
    Batch* batch = nodeBatches.front();
    EXPECT_EQ(batch->fOctNodeBatches, &nodeBatches);
    EXPECT_EQ(*batch->fOctNodeEntry, batch);
    RenderData* rd = instance.RenderData(mesh);
    EXPECT_EQ(rd->fBatch, batch);
    EXPECT_EQ(rd->fBacking, backing);
    {
        // Levels are looked up under the pair's lock. The block ends the lock before FlushBacking,
        // which changes the same record.
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        ASSERT_NE(LevelOf(*rd, 0), nullptr);
        EXPECT_GT(LevelOf(*rd, 0)->fInsertTime, 0);
        EXPECT_FALSE(LevelOf(*rd, 0)->Ready()) << "not drawn before the swap";
    }

    EXPECT_TRUE(backings->FlushBacking(*backing));
    EXPECT_TRUE(glIsVertexArray(backing->fVAOs[0]) && glIsVertexArray(backing->fVAOs[1]));
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        EXPECT_TRUE(LevelOf(*rd, 0)->Ready());
    }
    EXPECT_FALSE(backing->IsModified() || backing->IsSwapPending());
    // The drawn buffers hold what the writer put into the RAM copies.
    VBODataStore& store = backing->Vertices().DataStore();
    const auto ram = RamCopy(backing->Vertices());
    // These are ASSERTs because the comparison below reads FrontSize() bytes from `ram` and would
    // run past its end if the copy were shorter.
    ASSERT_GE(ram.size(), store.FrontSize());
    // 30 vertices of 80 bytes each make 2400 bytes, the least the front buffer must hold; 80 is
    // the stride checked at the end of the test.
    ASSERT_GE(store.FrontSize(), 30u * 80u);
    EXPECT_EQ(ReadBack(store.FrontBuffer(), store.FrontSize()),
              std::vector<uint8_t>(ram.begin(), ram.begin() + store.FrontSize()));
    const IndexRanges ranges = batch->RangesForCamera(0);
    ASSERT_EQ(ranges.Counts().size(), 1u);
    // 20 triangles of 3 indices each give 60. There is a single range because the batch holds a
    // single level.
    EXPECT_EQ(ranges.Counts()[0], 60);
    // The vertex arrays read the front buffers with the format's stride.
    GLint bound = 0, stride = 0;
    // Attribute queries answer for the bound vertex array, so the backing's own has to be bound
    // first. Binding 0 afterwards leaves nothing of it in the context.
    glBindVertexArray(backing->fVAOs[0]);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &bound);
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glBindVertexArray(0);
    EXPECT_EQ(static_cast<GLuint>(bound), store.FrontBuffer());
    EXPECT_EQ(stride, 80);
}

// Two parts: instances of one group with equal transforms share a single stored level, while
// instances without a group share at most a batch, and not even that when the caller forbids it.
TEST_F(RenderBackingsTest, EqualInstancesShareTheLevelAndTheWriterRunsOnce)
{
    GraphicObject& object = Object(1, {MakeLevel(12, 8)});
    Mesh& mesh = object.fSolid[0];
    InstanceMetaData& first = Instance(object, 1, 7);
    // An equal transform at an address of its own: the two instances differ in every pointer, so
    // sharing cannot come from comparing addresses.
    transforms.push_back(transforms.back());
    InstanceMetaData data;
    data.fTransformPtr = transforms.back().data();
    data.fGroupKey = 7;
    data.fSourcePtr = &transforms.back();
    InstanceKey key;
    key.words[1] = 99;
    InstanceMetaData& second = object.AddInstance(key, data);
    // The test enters both instances into the group by hand, since the second one did not come
    // from the fixture's helper.
    object.fInstanceGroups[7] = {&first, &second};

    int writes = 0;
    ASSERT_TRUE(backings->AddMesh(mesh, first, 0, false, nodeBatches, nullptr, [&] { ++writes; }));
    ASSERT_TRUE(backings->AddMesh(mesh, second, 0, false, nodeBatches, nullptr, [&] { ++writes; }));
    EXPECT_EQ(writes, 1) << "the second pair found the first's storage";
    EXPECT_EQ(second.RenderData(mesh)->fBacking, first.RenderData(mesh)->fBacking);
    EXPECT_EQ(backings->fBackings[0].size(), 1u);
    {
        std::lock_guard<std::recursive_mutex> lock(second.RenderData(mesh)->fLevelLock);
        EXPECT_EQ(LevelOf(*second.RenderData(mesh), 0), LevelOf(*first.RenderData(mesh), 0)) << "one record, shared";
    }
    // Sharing the storage does not spare the second pair its batch: it still has to be drawn by
    // one.
    EXPECT_NE(second.RenderData(mesh)->fBatch, nullptr);

    // Forbidding sharing makes a batch of its own even where one would fit.
    GraphicObject& other = Object(2, {MakeLevel(12, 8)});
    InstanceMetaData& third = Instance(other, 30);
    InstanceMetaData& fourth = Instance(other, 60);
    std::list<Batch*> otherNode;
    ASSERT_TRUE(backings->AddMesh(other.fSolid[0], third, 0, false, otherNode, nullptr, {}));
    ASSERT_TRUE(backings->AddMesh(other.fSolid[0], fourth, 0, false, otherNode, nullptr, {}));
    EXPECT_EQ(otherNode.size(), 1u) << "a fitting batch is shared";
    InstanceMetaData& fifth = Instance(other, 90);
    ASSERT_TRUE(backings->AddMesh(other.fSolid[0], fifth, 0, true, otherNode, nullptr, {}));
    EXPECT_EQ(otherNode.size(), 2u);
    // `otherNode` is local and the batches point to it, so the pairs have to leave here.
    // TearDown's removal would come after the list is gone.
    for (InstanceMetaData* i : {&third, &fourth, &fifth})
        backings->RemoveLODMeshes(other.fSolid[0], *i, true);
    EXPECT_TRUE(otherNode.empty());
}

// A streamed backing whose levels were queued while its buffers are mapped
// reports changes that immediate handling cannot take: the handling gives up
// instead of spinning, and the next frame's handling publishes them.
TEST_F(RenderBackingsTest, ImmediateHandlingOfAStreamedBackingStuckMappedReturnsAndTheFrameFinishesIt)
{
    GraphicObject& first = Object(1, {MakeLevel(12, 8)});
    InstanceMetaData& one = Instance(first, 1);
    ASSERT_TRUE(backings->AddMesh(first.fSolid[0], one, 0, false, nodeBatches, nullptr, {}));
    // Adding `two` later must land in this same backing, which is why the test keeps a reference
    // to it.
    BatchBacking& backing = *one.RenderData(first.fSolid[0])->fBacking;
    EXPECT_TRUE(backing.HandleChanges(true, false, false)) << "the buffers are mapped and the level taken";
    ASSERT_TRUE(backing.Vertices().DataStore().IsMapped());
    // With the first level taken, a later IsModified() can only come from the second one.
    ASSERT_FALSE(backing.IsModified());
    GraphicObject& second = Object(2, {MakeLevel(12, 8)});
    InstanceMetaData& two = Instance(second, 40);
    ASSERT_TRUE(backings->AddMesh(second.fSolid[0], two, 0, false, nodeBatches, nullptr, {}));
    // Were the second level given a backing of its own, that one would not be mapped and the rest
    // would check nothing.
    ASSERT_EQ(two.RenderData(second.fSolid[0])->fBacking, &backing);
    ASSERT_TRUE(backing.IsModified()) << "queued while mapped";

    // Streaming is switched on only now, so both levels were added under the ordinary setting. It
    // is switched off again before the test ends.
    engine->systems.SetStreaming(true);
    // The flag true asks for immediate handling, which returns false and leaves the change queued.
    // The same call with false is the frame's handling and completes the swap.
    EXPECT_FALSE(backings->ProcessChanges(backing, true)) << "nothing it could do, and it returned";
    EXPECT_TRUE(backing.IsModified()) << "left for the frame";
    EXPECT_TRUE(backings->ProcessChanges(backing, false));
    EXPECT_FALSE(backing.IsModified() || backing.IsSwapPending() || backing.IsFlushed());
    engine->systems.SetStreaming(false);
    std::lock_guard<std::recursive_mutex> lock(two.RenderData(second.fSolid[0])->fLevelLock);
    EXPECT_TRUE(LevelOf(*two.RenderData(second.fSolid[0]), 0)->Ready());
}

// A level the backing cannot give blocks (its buffers may not grow enough)
// is neither written nor entered into a batch.
TEST_F(RenderBackingsTest, ALevelWithoutStorageIsNeitherWrittenNorBatched)
{
    // The settings are reached through one global accessor, so the old factor is kept and put back
    // for the tests that follow.
    const double multiplier = DebugSettings::Get().entityBufferMultiplier;
    DebugSettings::Get().entityBufferMultiplier = 0.5;
    GraphicObject& object = Object(1, {MakeLevel(300, 200)});
    Mesh& mesh = object.fSolid[0];
    InstanceMetaData& instance = Instance(object, 0);
    int writes = 0;
    // EXPECT and not ASSERT: a failure here must still reach the next line, which restores the
    // factor.
    EXPECT_FALSE(backings->AddMesh(mesh, instance, 0, false, nodeBatches, nullptr, [&] { ++writes; }));
    DebugSettings::Get().entityBufferMultiplier = multiplier;
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(nodeBatches.empty());
    EXPECT_EQ(instance.RenderData(mesh)->fBatch, nullptr);
    // The pair holds no other level there: it left the backing, which keeps
    // no pointer to it and no reservation for it.
    EXPECT_EQ(instance.RenderData(mesh)->fBacking, nullptr);
    // Walks every list so as not to depend on which one the level was meant for. A backing may
    // remain, but then without meshes and with both reservations back at 0.
    for (auto& list : backings->fBackings)
        for (BatchBacking* backing : list) {
            EXPECT_TRUE(backing->Meshes().empty());
            EXPECT_EQ(backing->Vertices().fReserved, 0u);
            EXPECT_EQ(backing->Indices().fReserved, 0u);
        }
    std::lock_guard<std::recursive_mutex> lock(instance.RenderData(mesh)->fLevelLock);
    EXPECT_EQ(LevelOf(*instance.RenderData(mesh), 0), nullptr);
}

// Each refusal isolates one reason: a hidden instance, kind 2 together with flag 0x100, a line of
// weight 0, and a level index the mesh lacks. The last two cases show that neither half of the
// second rule is enough alone.
TEST_F(RenderBackingsTest, HiddenInstancesAndWeightlessLinesAreNeverAdded)
{
    GraphicObject& object = Object(1, {MakeLevel(6, 2)});
    InstanceMetaData& hidden = Instance(object, 0);
    hidden.fKind = 3;
    EXPECT_FALSE(backings->AddMesh(object.fSolid[0], hidden, 0, false, nodeBatches, nullptr, {}));
    InstanceMetaData& gray = Instance(object, 1);
    gray.fKind = 2;
    object.fSolid[0].fFlags = 0x100;
    EXPECT_FALSE(backings->AddMesh(object.fSolid[0], gray, 0, false, nodeBatches, nullptr, {}));
    // The cases alter one mesh in place, so the flag is cleared before the line case; otherwise a
    // refusal could not be put down to the line weight.
    object.fSolid[0].fFlags = 0;
    object.fSolid[0].fKind = 1;
    object.fSolid[0].fLineWeight = 0;
    InstanceMetaData& line = Instance(object, 2);
    EXPECT_FALSE(backings->AddMesh(object.fSolid[0], line, 0, false, nodeBatches, nullptr, {}));
    // A level the mesh does not have.
    object.fSolid[0].fKind = 0;
    InstanceMetaData& beyond = Instance(object, 3);
    // The mesh has one level, index 0, so index 1 is one past the end. The weight is still 0 here,
    // which is why the kind had to go back to 0 first.
    EXPECT_FALSE(backings->AddMesh(object.fSolid[0], beyond, 1, false, nodeBatches, nullptr, {}));
    for (const auto& list : backings->fBackings)
        EXPECT_TRUE(list.empty());
    EXPECT_TRUE(nodeBatches.empty());
    // HasRenderData is asked first, so RenderData is not called for a pair that has none. Both
    // outcomes are accepted: no render data, or render data without a backing.
    EXPECT_FALSE(hidden.HasRenderData(object.fSolid[0]) && hidden.RenderData(object.fSolid[0])->fBacking);
    // Kind 2 keeps meshes without flag 0x100, and the flag alone keeps nothing out.
    GraphicObject& shown = Object(2, {MakeLevel(6, 2)});
    InstanceMetaData& plainGray = Instance(shown, 0);
    plainGray.fKind = 2;
    EXPECT_TRUE(backings->AddMesh(shown.fSolid[0], plainGray, 0, false, nodeBatches, nullptr, {}));
    GraphicObject& flagged = Object(3, {MakeLevel(6, 2)});
    flagged.fSolid[0].fFlags = 0x100;
    InstanceMetaData& ordinary = Instance(flagged, 10);
    EXPECT_TRUE(backings->AddMesh(flagged.fSolid[0], ordinary, 0, false, nodeBatches, nullptr, {}));
}

// Traces three levels in one batch: `a` holds 0 and 1, `b` holds 1. RemoveMesh takes a single
// level, RemoveLODMeshes whatever the pair still has. The batch and the backing last until the
// final level of the final pair leaves.
TEST_F(RenderBackingsTest, ThePairsLastLevelLeavingDestroysTheBatchAndDisposesOfTheBacking)
{
    GraphicObject& object = Object(1, {MakeLevel(20, 10), MakeLevel(8, 4)});
    Mesh& mesh = object.fSolid[0];
    InstanceMetaData& a = Instance(object, 0);
    InstanceMetaData& b = Instance(object, 50);
    ASSERT_TRUE(backings->AddMesh(mesh, a, 0, false, nodeBatches, nullptr, {}));
    ASSERT_TRUE(backings->AddMesh(mesh, a, 1, false, nodeBatches, nullptr, {}));
    ASSERT_TRUE(backings->AddMesh(mesh, b, 1, false, nodeBatches, nullptr, {}));
    ASSERT_EQ(nodeBatches.size(), 1u);
    ASSERT_EQ(backings->fBackings[0].size(), 1u);

    EXPECT_TRUE(backings->RemoveMesh(mesh, a, 0, true));
    EXPECT_EQ(nodeBatches.size(), 1u) << "other levels stay";
    EXPECT_TRUE(backings->RemoveLODMeshes(mesh, a, true));
    EXPECT_EQ(a.RenderData(mesh)->fBatch, nullptr);
    EXPECT_EQ(a.RenderData(mesh)->fBacking, nullptr);
    EXPECT_EQ(nodeBatches.size(), 1u) << "b is still drawn by it";
    EXPECT_EQ(backings->fBackings[0].size(), 1u);
    EXPECT_TRUE(backings->RemoveLODMeshes(mesh, b, true));
    EXPECT_TRUE(nodeBatches.empty()) << "the emptied batch left its node";
    EXPECT_TRUE(backings->fBackings[0].empty()) << "the emptied backing was disposed of";
    // The pair has neither batch nor backing by now; removal reports false for it, so a repeated
    // removal can be told from a first one.
    EXPECT_FALSE(backings->RemoveMesh(mesh, b, 1, true)) << "nothing left to remove";
}

// The walk takes the lists in ascending order here and each list from its back. With two backings
// on list 0 and one each on 1, 6 and 23, made[1] comes before made[0], then made[2], made[3] and
// made[4].
TEST_F(RenderBackingsTest, TheWalkGoesByGroupAndListFromTheLastBacking)
{
    std::vector<BatchBacking*> made;
    for (int list : {0, 0, 1, 6, 23}) {
        made.push_back(new BatchBacking(&engine->systems, 0));
        made.back()->fOwnerList = &backings->fBackings[list];
        // Read before push_back, so the size is the place the backing is about to take: 0 for the
        // first on list 0, 1 for the second.
        made.back()->fOwnerIndex = backings->fBackings[list].size();
        backings->fBackings[list].push_back(made.back());
    }
    std::vector<BatchBacking*> order;
    backings->ForEachBatchBacking([&](BatchBacking* b) {
        order.push_back(b);
        return true;
    });
    EXPECT_EQ(order, (std::vector<BatchBacking*>{made[1], made[0], made[2], made[3], made[4]}));
    order.clear();
    // A callback returning false ends the whole walk, not just the current list: only made[1] is
    // visited.
    backings->ForEachBatchBacking([&](BatchBacking* b) {
        order.push_back(b);
        return false;
    });
    EXPECT_EQ(order, std::vector<BatchBacking*>{made[1]});
    // Disposal swaps the last backing of the list into the freed place.
    EXPECT_TRUE(backings->DisposeBacking(made[0]));
    ASSERT_EQ(backings->fBackings[0].size(), 1u);
    EXPECT_EQ(backings->fBackings[0][0], made[1]);
    // made[1] moved from place 1 to place 0. With its old index it would point past the end of a
    // list that now has one entry.
    EXPECT_EQ(made[1]->fOwnerIndex, 0u);
}

// The vertex arrays are made through the state manager's binding stack on
// the thread the client's services name the render thread, whichever thread
// made the registry; elsewhere they are bound directly and 0 is left bound.
TEST_F(RenderBackingsTest, TheRenderThreadIsTheOneTheClientServicesReport)
{
    class ReportingClient : public CountingClient {
    public:
        std::thread::id RenderThreadID() const override { return renders; }
        std::thread::id renders;
    } reporting;
    // Supplies a thread id that differs from this thread's. It has to be read before join(),
    // because a joined std::thread reports only the empty id.
    std::thread finished([] {});
    const std::thread::id other = finished.get_id(), self = std::this_thread::get_id();
    finished.join();
    GraphicObject& object = Object(1, {MakeLevel(10, 4)});
    InstanceMetaData& instance = Instance(object, 0);
    ASSERT_TRUE(backings->AddMesh(object.fSolid[0], instance, 0, false, nodeBatches, nullptr, {}));
    BatchBacking* backing = backings->fBackings[0][0];
    GLStateMgr& states = *engine->GetGLStateMgr();
    GLuint held = 0;
    glGenVertexArrays(1, &held);
    // Puts a known array on the binding stack. A setup that goes through the stack must return to
    // it, while one that binds directly leaves 0, and that difference tells the two apart.
    PushState(states, states.fVAO, uint32_t(held), &GLStateMgr::SetVertexArray);
    struct Case {
        const char* what;
        std::thread::id owner, reported;
        bool throughStack;
    };
    const Case cases[] = {
        {"reported here, registry made elsewhere", other, self, true},
        {"reported elsewhere, registry made here", self, other, false},
    };
    for (const Case& c : cases) {
        // Owner and reported thread are opposites in both cases, so a result that followed the
        // registry's thread would fail each of them.
        engine->systems.SetMainThreadID(c.owner);
        reporting.renders = c.reported;
        engine->systems.SetClientServices(&reporting);
        // Deleting the arrays and zeroing the names makes the next call create them anew. In the
        // first round the names may still be 0, which glDeleteVertexArrays ignores.
        glDeleteVertexArrays(2, backing->fVAOs);
        backing->fVAOs[0] = backing->fVAOs[1] = 0;
        ASSERT_TRUE(backings->SetUpVertexArrays(*backing)) << c.what;
        // Starts at -1 so that a query that writes nothing cannot pass for a binding of 0.
        GLint bound = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), c.throughStack ? held : 0u) << c.what;
        EXPECT_EQ(states.fVAO.back(), held) << c.what;
        // After a direct setup GL has 0 bound while the stack still says `held`; binding it again
        // brings the two back into step for the next round and for PopState.
        glBindVertexArray(held);
    }
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    glDeleteVertexArrays(1, &held);
    engine->systems.SetMainThreadID(self);
    // `reporting` dies with this test, so the fixture's client has to be back before TearDown
    // runs.
    engine->systems.SetClientServices(&client);
}

// A flag already set stops the pass before the backing is touched: the change stays queued, no
// vertex array is made and no redraw is asked for. With the flag clear the pass completes and asks
// for exactly one redraw.
TEST_F(RenderBackingsTest, UpdateAllBackingsStopsOnTheCancelFlagAndAsksForARedraw)
{
    GraphicObject& object = Object(1, {MakeLevel(10, 4)});
    InstanceMetaData& instance = Instance(object, 0);
    ASSERT_TRUE(backings->AddMesh(object.fSolid[0], instance, 0, false, nodeBatches, nullptr, {}));
    BatchBacking* backing = backings->fBackings[0][0];
    const bool cancelled = true;
    EXPECT_FALSE(backings->UpdateAllBackings(&cancelled, {}));
    EXPECT_TRUE(backing->IsModified());
    EXPECT_EQ(backing->fVAOs[0], 0u);
    EXPECT_EQ(client.redraws, 0);

    const bool running = false;
    int jobs = 0;
    EXPECT_TRUE(backings->UpdateAllBackings(&running, [&] { ++jobs; }));
    EXPECT_NE(backing->fVAOs[0], 0u) << "made on the GL thread";
    EXPECT_EQ(client.redraws, 1);

    // While this object is alive the basic path is selected and the update returns false, even
    // though a null flag cannot cancel it.
    AdvancedPath basic(false);
    EXPECT_FALSE(backings->UpdateAllBackings(nullptr, {}));
}

// Covers the way from the octree to the batches and back. InsertObject only places the pairs,
// UpdateBackings batches the placed visible ones, and removal from the octree reaches the backings
// through the engine double.
TEST_F(RenderBackingsTest, UpdateBackingsBatchesPlacedPairsAndRemovalTakesThemOut)
{
    GraphicObject& object = Object(1, {MakeLevel(16, 6)});
    object.SetClassState(kSolidClass, 8);
    Mesh& mesh = object.fSolid[0];
    InstanceMetaData& instance = Instance(object, 3);
    InstanceMetaData& hidden = Instance(object, 9);
    hidden.fKind = 3;
    // Local to the test, while the pairs keep pointers to its nodes. Both pairs are therefore
    // removed again before the octree goes out of scope.
    Octree octree(&engine->systems, 4097, 0, 0);
    ASSERT_TRUE(octree.InsertObject(object, instance));
    ASSERT_TRUE(octree.InsertObject(object, hidden));
    auto* node = static_cast<OctNode*>(instance.RenderData(mesh)->fOctNode);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->fBatches.empty());

    backings->UpdateBackings(objects);
    ASSERT_EQ(node->fBatches.size(), 1u) << "the placed pair got its last level batched";
    EXPECT_EQ(instance.RenderData(mesh)->fBatch, node->fBatches.front());
    EXPECT_EQ(hidden.RenderData(mesh)->fBatch, nullptr) << "hidden instances are skipped";
    backings->UpdateBackings(objects);
    EXPECT_EQ(node->fBatches.size(), 1u) << "nothing is added twice";

    EXPECT_TRUE(RemoveInstanceFromOctree(octree, object, instance));
    EXPECT_EQ(instance.RenderData(mesh)->fOctNode, nullptr);
    EXPECT_EQ(instance.RenderData(mesh)->fBatch, nullptr);
    EXPECT_TRUE(node->fBatches.empty()) << "its batch emptied and left the node";
    // One mesh in one instance means one call through the engine double.
    EXPECT_EQ(engine->removals, 1);
    EXPECT_EQ(octree.fNeedsMerge, 1);
    EXPECT_EQ(node->fObjects.size(), 1u) << "the hidden pair stays";
    // Each pair counts its level's 16 vertices. The 16 left belong to the hidden pair, which is
    // counted though it is never batched; taking it out below brings the sum to 0.
    EXPECT_EQ(node->fVerticesInserted, 16u);
    EXPECT_FALSE(RemoveInstanceFromOctree(octree, object, instance)) << "nothing left of it";
    // State 4 makes removal refuse and leave the pair in place; going back to 8 lets the same call
    // succeed.
    object.SetClassState(kSolidClass, 4);
    EXPECT_FALSE(RemoveInstanceFromOctree(octree, object, hidden)) << "a class being built is left alone";
    object.SetClassState(kSolidClass, 8);
    EXPECT_TRUE(RemoveInstanceFromOctree(octree, object, hidden));
    EXPECT_TRUE(node->fObjects.empty() && node->fUnbatchableObjects.empty());
    EXPECT_EQ(node->fVerticesInserted, 0u);
}

// Both visitors come from a function called with the instance and are run over the object's meshes
// by ForEachMesh, so each acts on every pair of that instance.
TEST_F(RenderBackingsTest, TheStackingOrderVisitorTakesBatchedPairsOut)
{
    GraphicObject& object = Object(1, {MakeLevel(10, 4)});
    InstanceMetaData& instance = Instance(object, 0);
    ASSERT_TRUE(backings->AddMesh(object.fSolid[0], instance, 0, false, nodeBatches, nullptr, {}));
    // Stores the new order in the instance and takes the pair out of its batch, so the pair has to
    // be added again before it can be drawn.
    object.ForEachMesh(backings->SetStackingOrderVisitor(instance, 42));
    EXPECT_EQ(instance.fStackingOrder, 42);
    EXPECT_EQ(instance.RenderData(object.fSolid[0])->fBatch, nullptr);
    EXPECT_TRUE(nodeBatches.empty());

    // The slot visitor forgets the pending position of a written level.
    ASSERT_TRUE(backings->AddMesh(object.fSolid[0], instance, 0, false, nodeBatches, nullptr, {}));
    RenderData* rd = instance.RenderData(object.fSolid[0]);
    // The entry exists because the backing has not been flushed since AddMesh. It is an ASSERT, as
    // the check after the visitor would otherwise pass without proving anything.
    ASSERT_NE(rd->fBacking->FindPendingEntry(object.fSolid[0], instance, 0), nullptr);
    object.ForEachMesh(ClearBackingSlotVisitor(instance, 0));
    // The level's position stays in the map and holds the null key; it is not erased, so Find(0)
    // can still be dereferenced.
    EXPECT_EQ(*rd->fPendingPositions.Find(0), kNullKey);
    EXPECT_EQ(rd->fBacking->FindPendingEntry(object.fSolid[0], instance, 0), nullptr);
}

}  // namespace
