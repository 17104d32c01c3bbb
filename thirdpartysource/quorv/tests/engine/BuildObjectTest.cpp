// The graphics engine's object build: the classes a display mode selects are
// built once each, in the order wire, solid, point, planar, from the
// providers of their kinds; interactive objects build solid and planar at
// once; single levels are requested by their number from the end; level 0
// follows the class build unless deferred. The tessellation workers build
// through the same step, deferring level 0.
#include "../gl/GLTestContext.h"

#include "common/ClientServices.h"
#include "common/IMeshAccess.h"
#include "common/SceneProviders.h"
#include "enginecore/GraphicsEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// A solid whose levels come as given (null: not supplied).
struct LevelMesh : IMeshData {
    uint64_t id = UINT64_MAX;
    uint64_t GetMeshID() override { return id; }
    void SetMeshID(uint64_t meshID) override { id = meshID; }
    int32_t GetMeshType() override { return kMeshSolid; }
    void* GetHostData() override { return nullptr; }
    uint32_t GetVertexCount() override { return 3; }
    uint32_t GetPrimitiveCount() override { return 1; }
    uint32_t GetNormalCount() override { return 0; }
    uint32_t GetUVCount() override { return 0; }
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        out[0] = i, out[1] = i % 2, out[2] = 0;
        return out;
    }
    uint32_t GetIndex(uint32_t i) override { return i; }
    const double* GetNormal(uint32_t, double out[3]) override { return out; }
    const double* GetUV(uint32_t, double out[2]) override { return out; }
    bool GetSolidAttributes(float[4], uint64_t&, bool&, bool&) override { return false; }
    bool GetLineAttributes(float[4], float&) override { return false; }
    bool GetPlanarAttributes(float[4], float&, uint64_t&, int32_t&, double*, double*, double*, bool&, bool&, bool&,
                             bool*, int32_t*, float*, double&, bool, bool&) override
    {
        return false;
    }
    bool IsFilled() override { return true; }
    bool IsClosed() override { return true; }
    int32_t GetFlags() override { return 0; }
    int32_t GetNormalValue() override { return 0; }
};

struct Journal {
    std::vector<int32_t> kinds;
    std::vector<uint64_t> targets;  // the mesh the access asked for, per call
};

// Records its kind per call; the solid provider files one mesh of two levels
// whose level 0 it leaves out (so level 0 stays to be built).
struct KindProvider : IMeshDataProvider {
    int32_t kind = 0;
    int32_t answer = 0;
    Journal* journal = nullptr;
    LevelMesh mesh;
    int32_t ProvideMeshes(IMeshAccess* access) override
    {
        journal->kinds.push_back(kind);
        uint64_t target = 0;
        int32_t mode = 0;
        access->GetTargetMesh(target, mode);
        journal->targets.push_back(target);
        if (kind == 0)
            access->AddMeshWithLOD({nullptr, &mesh}, {50});
        return answer;
    }
};

struct ObjectProvider : IObjectProvider {
    ObjectProvider()
    {
        int32_t kinds[4] = {0, 1, 2, 5};
        for (int i = 0; i < 4; ++i) {
            providers[i].kind = kinds[i];
            providers[i].journal = &journal;
        }
    }
    void* GetObjectId() override { return nullptr; }
    bool IsOccluder() override { return true; }
    bool IsInteractive() override { return interactive; }
    double GetAutoScaleSize() override { return 2.5; }
    bool IsDirty() override { return false; }
    const std::vector<ObjectInstance>* GetInstances() override { return nullptr; }
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override
    {
        for (KindProvider& p : providers)
            if (p.kind == kind && offered)
                return &p;
        return nullptr;
    }
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }
    ILightProvider* GetLightProvider() override { return nullptr; }
    KindProvider providers[4];
    Journal journal;
    bool interactive = false;
    bool offered = true;
};

class BuildObjectTest : public GLTest {
protected:
    GraphicsEngine engine;
    GraphicObject object;
    ObjectProvider provider;
};

TEST_F(BuildObjectTest, EveryClassOnceInBuildOrderThenLevelZero)
{
    provider.providers[3].answer = 0;
    EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0xFFFF, kAllMeshes, -1, false), 0);
    // Wire, solid, point, planar; then the solid mesh's level 0 once more.
    EXPECT_EQ(provider.journal.kinds, (std::vector<int32_t>{1, 0, 0, 5, 2}));
    for (int32_t state : object.fClassState)
        EXPECT_EQ(state, 8);
    EXPECT_EQ(object.fIsOccluder, 1);
    EXPECT_EQ(object.fIsOccluder, 1) << "an occluder's instances are filed in the large octrees";
    EXPECT_EQ(object.fAutoScaleSize, 2.5);
    ASSERT_EQ(object.fSolid.size(), 1u);
    EXPECT_EQ(object.fSolid[0].fDetailLevels.back().fState, 2);  // its builder moves it on

    provider.journal.kinds.clear();
    EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0xFFFF, kAllMeshes, -1, false), 1);
    EXPECT_TRUE(provider.journal.kinds.empty());  // nothing runs twice
}

TEST_F(BuildObjectTest, DeferredLevelZeroAndTheLastProviderAnswer)
{
    provider.providers[0].answer = 7;
    EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0x0001, kAllMeshes, -1, true), 7);
    EXPECT_EQ(provider.journal.kinds, (std::vector<int32_t>{0}));
    EXPECT_EQ(object.fClassState[kSolidClass], 8);
    EXPECT_EQ(object.fClassState[kWireClass], 1);
    EXPECT_EQ(object.fSolid[0].fDetailLevels.back().fState, 1);
}

TEST_F(BuildObjectTest, SingleMeshRequestsNeedOneClassAndAValidLevel)
{
    ASSERT_EQ(engine.NewBuildGraphicObject(object, &provider, 0x0001, kAllMeshes, -1, true), 0);
    provider.journal.kinds.clear();
    {
        LogCapture log;
        EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0x0005, 0, 0, false), 1);
        EXPECT_NE(log.Text().find("invalid dispalyMode when meshID != -1"), std::string::npos);
        EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0x0001, 0, 2, false), 1);
        EXPECT_NE(log.Text().find("invalid LOD"), std::string::npos);
        EXPECT_TRUE(provider.journal.kinds.empty());
    }
    // Level 0 is the last record: it is requested and marked queued.
    EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0x0001, 0, 0, false), 0);
    EXPECT_EQ(provider.journal.kinds, (std::vector<int32_t>{0}));
    EXPECT_EQ(object.fSolid[0].fDetailLevels[1].fState, 2);
    EXPECT_EQ(object.fSolid[0].fDetailLevels[0].fState, 8);
    // A mesh the class does not have: nothing runs.
    EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0x0001, 5, 0, false), 1);
    EXPECT_EQ(provider.journal.kinds.size(), 1u);
}

TEST_F(BuildObjectTest, InteractiveObjectsBuildSolidAndPlanarAtOnce)
{
    provider.interactive = true;
    EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0xFFFF, kAllMeshes, -1, false), 0);
    EXPECT_EQ(provider.journal.kinds, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(object.fInteractive, 1);
    EXPECT_EQ(object.fClassState[kSolidClass], 8);
    EXPECT_EQ(object.fClassState[kPlanarClass], 8);
    EXPECT_EQ(object.fClassState[kWireClass], 1);
    EXPECT_EQ(object.fClassState[kPointClass], 1);

    GraphicObject single;
    LogCapture log;
    provider.journal.targets.clear();
    engine.NewBuildGraphicObject(single, &provider, 0x0001, 0, 0, false);
    EXPECT_NE(log.Text().find("interactive objects must tessellate all meshes on main thread"), std::string::npos);
    ASSERT_FALSE(provider.journal.targets.empty());
    EXPECT_EQ(provider.journal.targets.back(), kAllMeshes) << "the build goes on with all meshes";
}

TEST_F(BuildObjectTest, NoProvidersBuildNothing)
{
    provider.offered = false;
    EXPECT_EQ(engine.NewBuildGraphicObject(object, &provider, 0xFFFF, kAllMeshes, -1, false), 0);
    for (int32_t state : object.fClassState)
        EXPECT_EQ(state, 1);
}

// The host hands the workers its objects by identifier.
struct HostClient : ClientServices {
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    IObjectProvider* AcquireMeshData(uint64_t hostID) override
    {
        acquired.push_back(hostID);
        return hostID == 5 ? object : nullptr;
    }
    void ReleaseMeshData(IObjectProvider* data) override { released += data != nullptr; }
    void SetupTessellationThread(bool release) override { setups += release ? 0 : 1; }
    IObjectProvider* object = nullptr;
    std::vector<uint64_t> acquired;
    int released = 0;
    std::atomic<int> setups{0};
};

TEST_F(BuildObjectTest, TessellationWorkersBuildThroughTheEngine)
{
    HostClient client;
    client.object = &provider;
    ASSERT_EQ(engine.Initialize(&client), 0);
    GraphicObject& target = engine.fObjects[5];
    target.fHostID = 5;
    auto job = std::make_shared<TessellateGeometryJob>();
    job->fObject = &target;
    job->fDisplayMode = 0x0001;
    engine.GetTessellationMgr()->AddJob(job);
    engine.GetTessellationMgr()->WaitForAll();
    EXPECT_EQ(client.acquired, (std::vector<uint64_t>{5}));
    EXPECT_EQ(client.released, 1);
    EXPECT_EQ(target.fClassState[kSolidClass], 8);
    // A worker builds the class and leaves the mesh's level 0 to the level
    // requests: the solid provider ran once, and level 0 still waits.
    EXPECT_EQ(provider.journal.kinds, (std::vector<int32_t>{0}));
    ASSERT_EQ(target.fSolid.size(), 1u);
    EXPECT_EQ(target.fSolid[0].fDetailLevels.back().fState, 1);
    engine.Deinitialize();
    // Every worker has started (and been joined) by now.
    EXPECT_EQ(client.setups, DebugSettings::Get().numTessellationThreads.load());
}

}  // namespace
