// The console's action commands on a real engine: the optimised stacking
// order (levels are the longest chains of plan overlaps leading up the
// stacking numbers, written to every instance of a number; the command
// prints the job's phases) and the stream of every pending level to video
// memory.
#include "../scene/SceneFixture.h"

#include "common/ClientServices.h"
#include "common/EngineSettings.h"
#include "console/ScriptConsole.h"
#include "console/StackingOrder.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/RenderData.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"
#include "session/Avatars.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <set>
#include <string>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

class StackingClient : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
};

class EngineCommandsTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_EQ(engine.Initialize(&client), 0);
    }
    void TearDown() override
    {
        for (GraphicObject* object : objects)
            for (auto& [key, instance] : object->fInstances)
                engine.GetGeometryEngine()->RemoveInstanceFromOctrees(*object, instance);
        engine.Deinitialize();
        GLTest::TearDown();
    }
    // A planar 2 x 2 square centred on (x, y) with stacking number `number`,
    // filed in the scene's octrees.
    InstanceMetaData& Square(double x, double y, int32_t number, int32_t optimised = 0)
    {
        GraphicObject& object = engine.fObjects[objects.size() + 1];
        Mesh mesh;
        DetailLevel level;
        level.fPositions.assign(12, 0.0);
        level.fNormals.assign(12, 0.0);
        mesh.fDetailLevels.push_back(level);
        Mesh& added = object.AddMesh(kPlanarClass, std::move(mesh));
        std::fill(added.fHalfSize, added.fHalfSize + 3, 1.0);
        std::fill(object.fCenter, object.fCenter + 3, 0.0);
        std::fill(object.fHalfSize, object.fHalfSize + 3, 1.0);
        object.SetClassState(kPlanarClass, 8);
        transforms.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1});
        InstanceMetaData data;
        data.fTransformPtr = transforms.back().data();
        data.fFlags = 0x80;
        data.fDrawOrder = number;
        data.fStackingOrder = optimised;
        InstanceKey key;
        key.words[1] = 1;
        InstanceMetaData& instance = object.AddInstance(key, data);
        objects.push_back(&object);
        return instance;
    }
    void File()
    {
        engine.GetGeometryEngine()->ProcessChangeSet(std::set<GraphicObject*>(objects.begin(), objects.end()), false);
    }
    std::string Run(const std::string& line) { return ExecuteScriptCommand(&engine.GetSystems(), line); }

    AdvancedPath shaderPath{true};
    StackingClient client;
    GraphicsEngine engine;
    std::vector<GraphicObject*> objects;
    std::list<std::array<double, 16>> transforms;
};

TEST(StackingOrderCommand, RefusalsHelpAndTheThreePhasesWithoutAnEngine)
{
    const std::string phases = "Overlap (ms) 0\nCalculate Stacking Orders (ms) 0\nInvalidate modified instances (ms) 0\n";
    struct Case {
        const char* line;
        std::string reply;
    } cases[] = {
        {"updateStackingOrder", phases},
        {"updateStackingOrder =?", "updateStackingOrder\n   calculates the optimal stacking order for every instance."},
        {"updateStackingOrder a=1", "invalid parameters\n"},
        {"updateStackingOrder =? a=1", "invalid parameters\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecuteScriptCommand(nullptr, c.line), c.reply) << c.line;
}

TEST_F(EngineCommandsTest, LevelsAreTheLongestOverlapChainsAndEveryInstanceOfANumberTakesOne)
{
    // Along x: A [-1, 1] #1, B [0.5, 2.5] #2, C [1, 3] #3 (touches A only at
    // x = 1), E [1.5, 3.5] #5; D #2 far away. Chains: A-B-C-E, so E is 4.
    InstanceMetaData& a = Square(0, 0, 1);
    InstanceMetaData& b = Square(1.5, 0, 2);
    InstanceMetaData& c = Square(2, 0, 3);
    InstanceMetaData& e = Square(2.5, 0, 5);
    InstanceMetaData& d = Square(40, 0, 2);
    InstanceMetaData& lone = Square(0, 40, 7);  // overlaps nothing: level 1
    File();

    const std::string reply = Run("updateStackingOrder");
    EXPECT_EQ(reply.find("Overlap (ms) "), 0u) << reply;
    EXPECT_NE(reply.find("\nCalculate Stacking Orders (ms) "), std::string::npos) << reply;
    EXPECT_NE(reply.find("\nInvalidate modified instances (ms) "), std::string::npos) << reply;

    EXPECT_EQ(a.fStackingOrder, 1);
    EXPECT_EQ(b.fStackingOrder, 2);
    EXPECT_EQ(d.fStackingOrder, 2) << "the level of its number, though it overlaps nothing";
    EXPECT_EQ(c.fStackingOrder, 3);
    EXPECT_EQ(e.fStackingOrder, 4);
    EXPECT_EQ(lone.fStackingOrder, 1);
    EXPECT_EQ(a.fDrawOrder, 1) << "the stacking numbers stay";
    EXPECT_EQ(e.fDrawOrder, 5);
}

TEST_F(EngineCommandsTest, TheCallbackSeesOnlyChangedInstancesAndDownwardOverlapsDoNotCount)
{
    // B overlaps A from above and A overlaps B from below: one chain, no loop.
    InstanceMetaData& a = Square(0, 0, 4, 1);  // already at its level
    InstanceMetaData& b = Square(1, 0, 9, 0);
    InstanceMetaData& same = Square(0.5, 0.5, 4, 3);  // same number as A, overlapping both
    File();

    std::vector<std::pair<InstanceMetaData*, uint32_t>> changed;
    StackingOrderJob job(&engine.GetSystems(), [&](GraphicObject&, InstanceMetaData& instance, uint32_t level) {
        changed.emplace_back(&instance, level);
    });
    job.Run();
    ASSERT_EQ(job.Timings().size(), 3u);
    EXPECT_EQ(job.Timings()[0].first, "Overlap (ms)");
    EXPECT_EQ(job.Timings()[1].first, "Calculate Stacking Orders (ms)");
    EXPECT_EQ(job.Timings()[2].first, "Invalidate modified instances (ms)");
    // Number 4 is level 1 (A unchanged, its twin from 3 to 1), 9 is level 2.
    std::set<std::pair<InstanceMetaData*, uint32_t>> got(changed.begin(), changed.end());
    EXPECT_EQ(got, (std::set<std::pair<InstanceMetaData*, uint32_t>>{{&same, 1u}, {&b, 2u}}));
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(a.fStackingOrder, 1) << "the job alone writes nothing";

    // The command writes them; a second run then has nothing to change.
    Run("updateStackingOrder");
    EXPECT_EQ(b.fStackingOrder, 2);
    EXPECT_EQ(same.fStackingOrder, 1);
    changed.clear();
    job.Run();
    EXPECT_TRUE(changed.empty());
}

TEST(FinishStreamCommand, RefusalsHelpAndTheCallOnTheRenderEngine)
{
    struct Case {
        const char* line;
        std::string reply;
    } cases[] = {
        {"finishStream", "ok"},
        {"finishStream =?", "finishStream\n   stream all graphics data for the current viewing parameters to VRAM."},
        {"finishStream =1", "invalid parameters\n"},
        {"finishStream a=1", "invalid parameters\n"},
        {"finishStream =? a=1", "finishStream\n   stream all graphics data for the current viewing parameters to VRAM."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecuteScriptCommand(nullptr, c.line), c.reply) << c.line;

    // Only the bare command streams; its answer is "ok" whether or not
    // anything was streamed.
    class Counting : public TestRenderEngine {
    public:
        bool FlushAllBackings() override
        {
            ++calls;
            return answer;
        }
        int calls = 0;
        bool answer = false;
    } engine;
    for (const Case& c : cases)
        ExecuteScriptCommand(&engine.systems, c.line);
    EXPECT_EQ(engine.calls, 1);
    engine.answer = true;
    EXPECT_EQ(ExecuteScriptCommand(&engine.systems, "finishStream"), "ok");
    EXPECT_EQ(engine.calls, 2);
}

TEST_F(EngineCommandsTest, FinishStreamRunsTheQueuedFramerateJobAndUploadsEveryPendingLevel)
{
    auto* render = dynamic_cast<RenderEngine*>(engine.GetRenderEngine());
    ASSERT_NE(render, nullptr);
    GraphicObject& object = engine.fObjects[1];
    Mesh mesh = MakeMesh({MakeLevel(40, 30)});
    std::fill(mesh.fCenter, mesh.fCenter + 3, 20.0);
    std::fill(mesh.fHalfSize, mesh.fHalfSize + 3, 20.0);
    Mesh& added = object.AddMesh(kSolidClass, std::move(mesh));
    object.SetClassState(kSolidClass, 8);
    std::vector<InstanceMetaData*> instances;
    for (uint64_t k = 0; k < 2; ++k) {
        transforms.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100.0 * k, 0, 0, 1});
        InstanceMetaData data;
        data.fTransformPtr = transforms.back().data();
        data.fFlags = 0x80;
        InstanceKey key;
        key.words[1] = k + 1;
        instances.push_back(&object.AddInstance(key, data));
    }
    objects.push_back(&object);
    File();
    render->GetBatchBackings()->UpdateBackings(engine.fObjects);
    const auto ready = [&](InstanceMetaData& instance) {
        RenderData& rd = *instance.RenderData(added);
        std::lock_guard<std::recursive_mutex> lock(rd.fLevelLock);
        const auto* level = LevelOf(rd, 0);
        return level != nullptr && level->Ready();
    };
    ASSERT_FALSE(ready(*instances[0]) || ready(*instances[1])) << "written, not yet uploaded";

    // A job held in the frame-rate manager's queue is run to its end before
    // the flush: it is neither flagged nor left queued.
    FramerateMgr* framerate = engine.GetGeometryEngine()->GetFramerateMgr();
    auto job = std::make_shared<FramerateJob>();
    framerate->Submit(std::make_shared<FramerateJob>());
    framerate->WaitForAll();
    framerate->Pause();
    framerate->Submit(job);
    ASSERT_TRUE(framerate->IsBusy()) << "held in the queue";

    EXPECT_EQ(Run("finishStream"), "ok");
    EXPECT_TRUE(ready(*instances[0]));
    EXPECT_TRUE(ready(*instances[1]));
    EXPECT_FALSE(framerate->IsBusy()) << "waited for";
    EXPECT_EQ(int(job->fEnabled.load()), 1) << "not cancelled";
    EXPECT_EQ(int(job->fFirst.load()), 0);
    EXPECT_EQ(job.use_count(), 1) << "run and released by the manager";

    EXPECT_FALSE(render->FlushAllBackings()) << "nothing left to upload";
}

// The avatar box of a session participant goes through the real render
// engine's batches and reaches the opaque queue in one call.
TEST_F(EngineCommandsTest, AnAvatarIsBatchedUploadedAndQueuedForTheOpaquePass)
{
    auto* render = dynamic_cast<RenderEngine*>(engine.GetRenderEngine());
    ASSERT_NE(render, nullptr);
    render->ClearRenderQueues();
    Avatar avatar;
    const double eye[3] = {5, 0, 0}, target[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    ASSERT_TRUE(avatar.Rebuild(*render, eye, target, up, 2.0));
    size_t queued = 0;
    for (const auto& [material, entries] : render->fGeometryByKey) {
        (void)material;
        for (const RenderableObject& entry : entries) {
            EXPECT_EQ(entry.fInstance, &avatar.Instance());
            EXPECT_EQ(entry.fTransform, avatar.Matrix().data());
            ++queued;
        }
    }
    EXPECT_EQ(queued, 2u) << "both tones";
    // Rebuilt: the previous parts leave their batches first, and the new ones are queued again.
    render->ClearRenderQueues();
    ASSERT_TRUE(avatar.Rebuild(*render, eye, target, up, 4.0));
    queued = 0;
    for (const auto& [material, entries] : render->fGeometryByKey)
        queued += entries.size();
    EXPECT_EQ(queued, 2u);
    render->ClearRenderQueues();
    avatar.Release(render);
    auto& instance = const_cast<InstanceMetaData&>(avatar.Instance());
    for (const Mesh& mesh : avatar.Geometry().fSolid)
        if (instance.HasRenderData(mesh))
            EXPECT_EQ(instance.RenderData(mesh)->fBatch, nullptr) << "out of every batch";
}

}  // namespace
