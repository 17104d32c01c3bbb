// The object road of the graphics engine: host objects and lights brought in
// through their providers, the pending change set that reaches the octrees at
// ProcessChanges, deferred builds of bounded objects, shared transforms and
// deletion.
#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"

#include "common/ClientServices.h"
#include "common/EngineSettings.h"
#include "common/IMeshAccess.h"
#include "common/SceneProviders.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "renderengine/LightingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// One solid triangle of one level.
struct Triangle : IMeshData {
    // Starts as UINT64_MAX and keeps whatever SetMeshID stored last. The same mesh object is
    // handed out on each build, so an id given by the first build is still there at the second.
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
        // Corner 0 is the origin, corner 1 is (2, 0, 0) and corner 2 is (0, 2, 0). The extent of 2
        // along x is what makes an instance placed at x = 99 reach to 101.
        out[0] = i == 1 ? 2.0 : 0.0, out[1] = i == 2 ? 2.0 : 0.0, out[2] = 0;
        return out;
    }
    uint32_t GetIndex(uint32_t i) override { return i; }
    // Leaves `out` unwritten, as GetUV does. The normal and UV counts above are 0, so a reader
    // that goes by the counts has no index to ask for.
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

// The mesh is a member, so the pointer passed to the access object stays valid for as long as the
// provider lives, also when the engine reads it after ProvideMeshes has returned.
struct SolidProvider : IMeshDataProvider {
    Triangle mesh;
    int calls = 0;
    // Files the triangle as the coarse level of two, leaving level 0 to be built.
    bool leaveLevelZero = false;
    int32_t ProvideMeshes(IMeshAccess* access) override
    {
        // Counted before the level choice, so both ways of answering count as one build request.
        // The tests use this number to tell a build from a sync that built nothing.
        ++calls;
        if (leaveLevelZero)
            return access->AddMeshWithLOD({nullptr, &mesh}, {50});
        return access->AddMeshWithLOD({&mesh}, {});
    }
};

// Builds nothing; counts how often it was asked.
struct EmptyProvider : IMeshDataProvider {
    int calls = 0;
    int32_t ProvideMeshes(IMeshAccess*) override
    {
        // Returning 0 without adding a mesh reports success with no geometry, so the class can
        // count as done and need not be asked for again.
        ++calls;
        return 0;
    }
};

// `type` steers both answers: at 0 the directional query succeeds, and at another value it fails
// while GetLightType reports that value. A test can therefore turn the same provider into
// something that is no light.
struct DirectionalLight : ILightProvider {
    int32_t type = 0;
    bool GetDirectionalLight(double direction[3], double color[4], bool& active, bool& castShadows) override
    {
        if (type != 0)
            return false;
        // Points along the light's travel and is not normalised, so a test can check exact
        // numbers: negated, it gives the position (0, 1, 2, 0).
        direction[0] = 0, direction[1] = -1, direction[2] = -2;
        color[0] = 1, color[1] = 0.5, color[2] = 0.25, color[3] = 1;
        active = true;
        castShadows = false;
        return true;
    }
    int32_t GetLightType() override { return type; }
};

// Answers no light kind: the engine reads it through the general accessors.
struct GeneralLight : ILightProvider {
    int32_t GetLightType() override { return LightRecord::kSpot; }
    bool IsActive() override { return true; }
    bool CastsShadows() override { return true; }
    const float* GetLightColor(float color[4]) override
    {
        color[0] = 0.25f, color[1] = 0.5f, color[2] = 0.75f, color[3] = 1;
        return color;
    }
    const float* GetSpotCutoffs(float pair[2]) override
    {
        pair[0] = 10, pair[1] = 20;
        return pair;
    }
    const float* GetSpotDirection(float vector[3]) override
    {
        vector[0] = 0, vector[1] = 0, vector[2] = -1;
        return vector;
    }
    const double* GetLightPosition(double point[4]) override
    {
        point[0] = 1, point[1] = 2, point[2] = 3, point[3] = 1;
        return point;
    }
    int32_t GetAttenuation() override { return 2; }
    const double* GetLightTransform(double matrix[16]) override
    {
        // The indices divisible by 5 are 0, 5, 10 and 15, the diagonal, which gives a uniform
        // scale of 2. This also sets element 15 to 2, so the line after the loop has to come
        // second: it puts 15 back to 1 and fills in the translation (4, 5, 6).
        for (int i = 0; i < 16; ++i)
            matrix[i] = (i % 5 == 0) ? 2.0 : 0.0;
        matrix[15] = 1, matrix[12] = 4, matrix[13] = 5, matrix[14] = 6;
        return matrix;
    }
};

// Stands in for one host object. The public fields are switches a test flips between two syncs,
// and the engine sees the change at its next SyncObject call.
struct Provider : IObjectProvider {
    // The number itself travels as the pointer value and nothing is dereferenced. That is why the
    // tests find the object under 7 in the engine's tables.
    void* GetObjectId() override { return reinterpret_cast<void*>(id); }
    bool IsOccluder() override { return false; }
    double GetAutoScaleSize() override { return 0; }
    bool IsDirty() override { return dirty; }
    const std::vector<ObjectInstance>* GetInstances() override { return &instances; }
    bool GetBoundingBox(double box[6]) override
    {
        // Failing here leaves `box` untouched and makes the object one without bounds, which the
        // engine builds during the sync. With bounds, a hidden object is put off instead.
        if (!bounded)
            return false;
        // The second y is -6, below the first, on purpose: a half size taken without the absolute
        // value would come out as -3 instead of 3.
        const double corners[6] = {0, 0, 0, 4, -6, 2};
        std::copy(corners, corners + 6, box);
        return true;
    }
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override
    {
        // Kind 0 is always present, kind 1 may be null, and the other kinds have no provider. This
        // lets one object cover built classes as well as classes with nothing to build.
        return kind == 0 ? static_cast<IMeshDataProvider*>(&solid) : kind == 1 ? wire : nullptr;
    }
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }
    ILightProvider* GetLightProvider() override { return light; }

    // An instance at x = `x` on `layer`, with the change bits `changes`.
    ObjectInstance& Add(uint64_t visID, double x, int32_t changes, int32_t presence = 0)
    {
        // Row by row with the translation in elements 12 to 14, so x lands in element 12, the one
        // the tests read back.
        transforms.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1});
        ObjectInstance record;
        record.visID = visID;
        // Points into the `transforms` vector, whose arrays are stored inline. If the vector grew
        // past its capacity, earlier records would hold dangling pointers, so room has to be
        // reserved before the first Add.
        record.transform = transforms.back().data();
        record.flags = changes;
        // 0x4 here leaves the instance to the dynamic pass, which is what makes the object count
        // as shown. The default 0 keeps it out of that pass.
        record.instanceWords[1] = presence;
        instances.push_back(record);
        // The reference is good until the next Add, which may move the records. A caller that
        // wants to change a record later goes through `instances` by index.
        return instances.back();
    }

    uint64_t id = 7;
    bool dirty = true;
    bool bounded = false;
    SolidProvider solid;
    IMeshDataProvider* wire = nullptr;  // the wire class's provider, when there is one
    ILightProvider* light = nullptr;
    std::vector<ObjectInstance> instances;
    std::vector<std::array<double, 16>> transforms = std::vector<std::array<double, 16>>(0);
};

// Declines a background context and drops redraw requests, so a test has to call ProcessChanges
// itself to see pending changes applied.
class QuietClient : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    void RequestRedraw() override {}
};

class ObjectSyncTest : public GLTest {
protected:
    void SetUp() override
    {
        // The base class comes first so that the GL context exists when the engine initialises.
        // TearDown runs the two in the opposite order for the same reason.
        GLTest::SetUp();
        ASSERT_EQ(engine.Initialize(&client), 0);
        // Keeps the matrix pointers stored by Provider::Add valid for up to 16 instances. A test
        // that adds more has to raise this number.
        provider.transforms.reserve(16);
    }
    void TearDown() override
    {
        // Must run while the context, the client and the provider are all still alive. The
        // provider is declared after the engine and is therefore destroyed before it.
        engine.Deinitialize();
        GLTest::TearDown();
    }
    // Looks at the first solid mesh alone. The order of the conditions matters: an empty fSolid is
    // not indexed, and render data is not fetched for an instance that has none.
    bool Filed(GraphicObject& object, InstanceMetaData& instance)
    {
        return !object.fSolid.empty() && instance.HasRenderData(object.fSolid[0]) &&
               instance.RenderData(object.fSolid[0])->fOctNode != nullptr;
    }
    bool InEveryDeferredSet(GraphicObject* object)
    {
        for (auto& deferred : engine.fDeferredTessellationSets)
            if (deferred.count(object) == 0)
                return false;
        return true;
    }
    // Not the opposite of InEveryDeferredSet: an object held by one set but missing from another
    // fails both. A test about a single set has to look at that set by its index.
    bool InNoDeferredSet(GraphicObject* object)
    {
        for (auto& deferred : engine.fDeferredTessellationSets)
            if (deferred.count(object) != 0)
                return false;
        return true;
    }

    // Members are built in this order and destroyed in reverse, so the shader path and the client
    // exist before the engine and outlive it.
    AdvancedPath shaderPath{true};
    QuietClient client;
    GraphicsEngine engine;
    Provider provider;
};

// Three records give two instances, because the third has the visID of the first. The test follows
// them through the sync, the pending set and the octrees, then repeats the sync with nothing
// changed.
TEST_F(ObjectSyncTest, ADirtyObjectIsBuiltAtOnceAndReachesTheOctreesAtProcessChanges)
{
    provider.Add(1, 10, 0x01);
    provider.Add(2, 10, 0x01);  // the same matrix: one shared copy
    ObjectInstance& twin = provider.Add(1, 99, 0x02);
    twin.refID = 5;  // differs from the first only in refID: the same instance, moved
    twin.visOverride = 0x5A;
    twin.reserved[1] = 0x1122334455667788u;
    twin.scale = 2.5;
    EXPECT_EQ(engine.SyncObject(&provider), 0);
    ASSERT_EQ(engine.fObjects.count(7), 1u);
    GraphicObject& object = engine.fObjects[7];
    EXPECT_EQ(object.fHostID, 7u);
    EXPECT_EQ(provider.solid.calls, 1);
    // An assertion that stops the test, since the code below indexes fSolid[0] and takes the
    // second map entry with std::next.
    ASSERT_EQ(object.fSolid.size(), 1u);
    ASSERT_EQ(object.fInstances.size(), 2u) << "refID takes no part in the key";
    // Relies on the map keeping visID 1 ahead of visID 2. The x values checked below, 99 and 10,
    // confirm which is which.
    InstanceMetaData& first = object.fInstances.begin()->second;
    InstanceMetaData& second = std::next(object.fInstances.begin())->second;
    EXPECT_EQ(first.fTransformPtr[12], 99.0) << "the later record updated the instance";
    // Record one brings 0x01 and the later record for the same instance brings 0x02, so the bits
    // are joined to 0x03. Overwriting would leave 0x02 and lose the first change.
    EXPECT_EQ(first.fFlags, 0x03) << "changes are accumulated";
    EXPECT_EQ(first.fCarriedAfterKind[0], 0x5A) << "the bytes after the visibility value are carried";
    // The carried bytes are raw storage without a type, so they are copied into a word and a
    // double. Reading them through a cast pointer could break the alignment and aliasing rules.
    uint64_t carriedWord = 0;
    double carriedScale = 0;
    std::memcpy(&carriedWord, first.fCarried, 8);
    std::memcpy(&carriedScale, first.fCarried + 8, 8);
    EXPECT_EQ(carriedWord, 0x1122334455667788u) << "the 16 bytes after the scene group are carried";
    EXPECT_EQ(carriedScale, 2.5);
    EXPECT_EQ(second.fTransformPtr[12], 10.0);
    EXPECT_NE(second.fTransformPtr, provider.transforms[1].data()) << "the engine keeps its own copy";
    // Instance 1 took the matrix at 10 from its first record and gave it up on moving to 99.
    // Instance 2 still holds it, so the three records leave two entries.
    EXPECT_EQ(engine.fTransformCache.size(), 2u) << "the matrix at 10 is held once, the one at 99 once";
    EXPECT_EQ(engine.fPendingChangeSet.count(&object), 1u);
    EXPECT_FALSE(Filed(object, first)) << "nothing reaches the octrees before ProcessChanges";
    EXPECT_EQ(engine.fVisibleObjectSet.count(&object), 0u) << "no instance for the dynamic pass";

    engine.ProcessChanges();
    EXPECT_TRUE(engine.fPendingChangeSet.empty());
    EXPECT_TRUE(Filed(object, first));
    EXPECT_TRUE(Filed(object, second));
    // The node is kept behind an untyped pointer and is cast back to read its box. The triangle
    // spans x 0 to 2 locally, so moved by 99 the box has to cover 99 to 101.
    auto* node = static_cast<OctNode*>(first.RenderData(object.fSolid[0])->fOctNode);
    EXPECT_LE(node->fMin[0], 99.0);
    EXPECT_GE(node->fMax[0], 101.0) << "the node holds the moved triangle at x 99 to 101";

    // A second sync that is not dirty builds only missing classes: nothing here.
    provider.dirty = false;
    // The records keep their change bits from the first sync. Without clearing them the second
    // sync would report the same placement changes again and the object would not count as
    // unchanged.
    for (ObjectInstance& record : provider.instances)
        record.flags = 0;
    engine.SyncObject(&provider);
    EXPECT_EQ(provider.solid.calls, 1);
    EXPECT_TRUE(Filed(object, first)) << "an unchanged object stays where it is";
}

TEST_F(ObjectSyncTest, ADirtyObjectWithoutBoundsHasItsLevelZeroBuiltInTheSameSync)
{
    provider.solid.leaveLevelZero = true;
    provider.Add(1, 10, 0x01);
    EXPECT_EQ(engine.SyncObject(&provider), 0);
    GraphicObject& object = engine.fObjects[7];
    ASSERT_EQ(object.fSolid.size(), 1u);
    EXPECT_EQ(provider.solid.calls, 2) << "the class, then the mesh's level 0";
    // Level 0 is read from the back of fDetailLevels.
    EXPECT_EQ(object.fSolid[0].fDetailLevels.back().fState, 2) << "level 0 is not left waiting";
}

TEST_F(ObjectSyncTest, ABoundedDirtyObjectWaitsInTheDeferredSetsUntilAnInstanceIsShown)
{
    provider.bounded = true;
    // Change bits of 0 keep the instance quiet, so a pending entry could come from the deferral
    // alone. The check at the end of this step shows that deferral adds none.
    provider.Add(1, 0, 0);
    engine.SyncObject(&provider);
    GraphicObject* object = &engine.fObjects[7];
    EXPECT_TRUE(InEveryDeferredSet(object));
    EXPECT_EQ(provider.solid.calls, 0) << "nothing built during the sync";
    // From the corners (0, 0, 0) and (4, -6, 2): 4 / 2 = 2, |-6| / 2 = 3 and 2 / 2 = 1.
    EXPECT_DOUBLE_EQ(object->fHalfSize[0], 2.0);
    EXPECT_DOUBLE_EQ(object->fHalfSize[1], 3.0) << "half the absolute difference";
    EXPECT_DOUBLE_EQ(object->fHalfSize[2], 1.0);
    EXPECT_EQ(engine.fPendingChangeSet.count(object), 0u) << "no record reported a placement change";

    // The object is still dirty and still hidden. A move therefore enters it in the pending set
    // without taking it out of the deferred ones; the two are kept independently.
    provider.instances[0].flags = 0x02;
    engine.SyncObject(&provider);
    EXPECT_EQ(engine.fPendingChangeSet.count(object), 1u) << "a moved instance is a geometry change";
    EXPECT_TRUE(InEveryDeferredSet(object));

    // An instance for the dynamic pass shows the object: built now, level 0 deferred.
    provider.instances[0].instanceWords[1] = 0x4;
    engine.SyncObject(&provider);
    EXPECT_TRUE(InNoDeferredSet(object));
    EXPECT_EQ(engine.fVisibleObjectSet.count(object), 1u);
    EXPECT_TRUE(engine.fVisibleSetChanged);
    // 8 is the state of a class that has ended built; the test on missing providers expects the
    // same value for all four classes.
    EXPECT_EQ(object->fClassState[kSolidClass], 8);
    EXPECT_EQ(provider.solid.calls, 1);

    // Deleted, it is shown no more, and the bounds of the shown objects
    // must be measured again.
    engine.fVisibleSetChanged = false;
    // 0x20 alone reports a deletion. Dirty is turned off as well, so that what follows comes from
    // losing the instance and not from a rebuild.
    provider.instances[0].flags = 0x20;
    provider.dirty = false;
    engine.SyncObject(&provider);
    EXPECT_EQ(engine.fVisibleObjectSet.count(object), 0u);
    EXPECT_TRUE(engine.fVisibleSetChanged);
}

// Shown by a sync that is not dirty, a bounded object builds at once only the
// classes it still lacks; its solids wait in the first deferred set.
TEST_F(ObjectSyncTest, AShownBoundedObjectThatIsNotDirtyBuildsOnlyTheClassesItLacks)
{
    EmptyProvider wire;
    provider.wire = &wire;
    provider.bounded = true;
    provider.Add(1, 0, 0);
    engine.SyncObject(&provider);
    GraphicObject* object = &engine.fObjects[7];
    ASSERT_TRUE(InEveryDeferredSet(object));
    EXPECT_EQ(wire.calls, 0) << "nothing built while it is hidden";

    // Dirty would rebuild every class. With it off, showing the object builds just what is
    // missing, which is how the wire and solid classes come to be treated differently below.
    provider.dirty = false;
    provider.instances[0].instanceWords[1] = 0x4;
    engine.SyncObject(&provider);
    EXPECT_EQ(engine.fVisibleObjectSet.count(object), 1u);
    EXPECT_EQ(wire.calls, 1) << "the missing wire class is built";
    EXPECT_EQ(provider.solid.calls, 0);
    EXPECT_EQ(engine.fDeferredTessellationSets[0].count(object), 1u) << "the solids wait for a frame";
    EXPECT_EQ(engine.fDeferredTessellationSets[1].count(object), 0u);

    // A class asked for once is not asked for again.
    engine.SyncObject(&provider);
    EXPECT_EQ(wire.calls, 1);
    // `wire` is a local and ends before TearDown deinitialises the engine, while the provider
    // lives on. Clearing the pointer keeps it from dangling.
    provider.wire = nullptr;
}

TEST_F(ObjectSyncTest, TheDeletionsChangeSetGivesTheInstancesTransformsBack)
{
    provider.Add(1, 10, 0x01);
    provider.Add(2, 20, 0x01);
    engine.SyncObject(&provider);
    engine.ProcessChanges();
    GraphicObject& object = engine.fObjects[7];
    ASSERT_EQ(engine.fTransformCache.size(), 2u);
    // Sets the deletion by hand and passes the object straight to the geometry engine, so the
    // release is seen in the change set itself and not in DeleteObject.
    object.fChangeFlags = 0x40;
    engine.GetGeometryEngine()->ProcessChangeSet({&object}, false);
    EXPECT_TRUE(object.fInstances.empty());
    EXPECT_TRUE(engine.fTransformCache.empty()) << "released inside the change set, once each";
}

TEST_F(ObjectSyncTest, DeletedObjectsLeaveTheOctreesTheTablesAndTheTransformCache)
{
    provider.Add(1, 10, 0x01);
    engine.SyncObject(&provider);
    engine.ProcessChanges();
    GraphicObject& object = engine.fObjects[7];
    // Not to be used after the next dirty sync, which takes the object's instances out and makes
    // new ones.
    InstanceMetaData& instance = object.fInstances.begin()->second;
    ASSERT_NE(instance.RenderData(object.fSolid[0])->fOctNode, nullptr);

    // Dirty again: taken out at once and built anew.
    engine.SyncObject(&provider);
    EXPECT_EQ(provider.solid.calls, 2);
    EXPECT_EQ(engine.fTransformCache.size(), 1u) << "the old instance's matrix was given back";
    engine.ProcessChanges();

    // Puts the object into the pending set once more, so that the deletion below has an entry to
    // remove.
    engine.SyncObject(&provider);  // pending again
    // Its tessellation finished and filed it for the next frame.
    engine.fHandoffSet.insert(&engine.fObjects[7]);
    // The pending and handoff sets hold plain pointers to an entry of fObjects. Erasing the entry
    // without clearing both would leave them pointing at a destroyed object.
    engine.DeleteObject(7);
    EXPECT_EQ(engine.fObjects.count(7), 0u);
    EXPECT_TRUE(engine.fPendingChangeSet.empty()) << "no dangling pointer is processed later";
    EXPECT_TRUE(engine.fHandoffSet.empty()) << "nor handed over by the tessellation";
    EXPECT_TRUE(engine.fTransformCache.empty());
    engine.ProcessChanges();
    // Gathered with "or" over the nodes, so one node that still holds something is not hidden by
    // empty ones visited after it.
    bool anyPair = false;
    engine.GetGeometryEngine()->ForEachOctree(0, [&](Octree* octree) {
        octree->ForEachNode([&](OctNode* n) {
            anyPair = anyPair || !n->fVisUnbatchableObjects.empty() || !n->fBatches.empty();
        });
    });
    EXPECT_FALSE(anyPair) << "no pair is left in the scene's octrees";
    engine.DeleteObject(12345);  // unknown: nothing happens
}

// An instance the host deletes from a live object gives its shared matrix
// back; the matrix another instance still holds stays.
TEST_F(ObjectSyncTest, ADeletedInstanceGivesItsMatrixBack)
{
    // Two instances share the matrix at 10 and one has its own at -4, so the cache starts with
    // counts of 2 and 1.
    provider.Add(1, 10, 0x01);
    provider.Add(2, 10, 0x01);
    provider.Add(3, -4, 0x01);
    engine.SyncObject(&provider);
    engine.ProcessChanges();
    ASSERT_EQ(engine.fTransformCache.size(), 2u);
    // Copied by value because the cache is keyed by the sixteen numbers and not by an address. Any
    // equal matrix finds the entry.
    const std::array<double, 16> shared = provider.transforms[0], alone = provider.transforms[2];
    EXPECT_EQ(engine.fTransformCache.at(shared), 2);
    provider.dirty = false;
    for (ObjectInstance& record : provider.instances)
        record.flags = 0;
    // One holder of the shared matrix goes and so does the sole holder of the other. The counts
    // fall from 2 to 1 and from 1 to 0, and an entry at 0 is removed.
    provider.instances[1].flags = 0x20;
    provider.instances[2].flags = 0x20;
    engine.SyncObject(&provider);
    engine.ProcessChanges();
    EXPECT_EQ(engine.fObjects[7].fInstances.size(), 1u);
    EXPECT_EQ(engine.fTransformCache.count(alone), 0u) << "no instance holds it any more";
    // Has to stop the test when the entry is missing, since `at` would throw on the next line.
    ASSERT_EQ(engine.fTransformCache.count(shared), 1u);
    EXPECT_EQ(engine.fTransformCache.at(shared), 1) << "the instance left holds it";
}

// Every class the build asks for ends built, also one whose provider the
// object does not have: none is left counting as being built.
TEST_F(ObjectSyncTest, AClassWithoutAProviderEndsBuiltToo)
{
    // The 0x4 shows the object to the dynamic pass at once, so its classes are built in this sync.
    provider.Add(1, 10, 0x01, 0x4);
    engine.SyncObject(&provider);
    const GraphicObject& object = engine.fObjects[7];
    EXPECT_EQ(provider.solid.calls, 1);
    // Classes without a provider must reach the same end state. One left in between would look as
    // though its build were still running.
    for (uint32_t meshClass = 0; meshClass < 4; ++meshClass)
        EXPECT_EQ(object.fClassState[meshClass], 8) << meshClass;
    EXPECT_FALSE(object.fSolid.empty());
    EXPECT_TRUE(object.fWire.empty()) << "nothing to build for the wire class";
}

TEST_F(ObjectSyncTest, LightsAreKeptForTheLightingEngineWithTheirInstances)
{
    DirectionalLight light;
    provider.light = &light;
    provider.Add(1, 0, 0x21);
    provider.Add(2, 5, 0x21);
    provider.Add(3, 7, 0x21, 0x4);  // left to the dynamic pass: skipped
    engine.SyncObject(&provider);
    EXPECT_EQ(engine.fObjects.count(7), 0u) << "a light is no scene object";
    ASSERT_EQ(engine.fLightTable.count(7), 1u);
    // The table owns the record and this is a borrowed pointer. A later sync updates the same
    // record, so it stays usable up to DeleteObject, after which it must not be read.
    LightRecord* record = engine.fLightTable[7].get();
    ASSERT_EQ(dynamic_cast<LightingEngine&>(*engine.GetLightingEngine()).Lights().size(), 1u);
    EXPECT_EQ(dynamic_cast<LightingEngine&>(*engine.GetLightingEngine()).Lights()[0], record);
    EXPECT_EQ(record->fKind, LightRecord::kDirectional);
    // The light's direction (0, -1, -2) negated, with a fourth component of 0 because a
    // directional light has no place, just a direction.
    const double towards[4] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(record->fPosition[i], towards[i]) << "the position points towards the light, " << i;
    EXPECT_FLOAT_EQ(record->fDirection[2], -2.0f);
    EXPECT_FLOAT_EQ(record->fColors[0][1], 0.5f);
    EXPECT_TRUE(record->fEnabled);
    EXPECT_EQ(record->fCastsShadows, 0);
    EXPECT_EQ(record->fInstances.size(), 2u);
    // What the directional light does not give keeps a new light's values:
    // a cone of 30 and 60 degrees, kept in degrees.
    EXPECT_FLOAT_EQ(record->fInnerAngle, 30.0f);
    EXPECT_FLOAT_EQ(record->fOuterAngle, 60.0f);

    // A synchronised light tells the lighting engine to pack its lists
    // again; the next binding does and clears that.
    EXPECT_TRUE(dynamic_cast<LightingEngine&>(*engine.GetLightingEngine()).LightsChanged());
    // Until this call the changed mark stays set. Clearing it here lets the next sync be seen to
    // set it again.
    engine.GetLightingEngine()->UpdateLights();
    EXPECT_FALSE(dynamic_cast<LightingEngine&>(*engine.GetLightingEngine()).LightsChanged());

    provider.instances[0].flags = 0x20;  // exactly deleted: removed
    provider.instances[1].flags = 0x21;  // anything else: kept and updated
    engine.SyncObject(&provider);
    EXPECT_TRUE(dynamic_cast<LightingEngine&>(*engine.GetLightingEngine()).LightsChanged());
    ASSERT_EQ(record->fInstances.size(), 1u);
    // The first word of the instance key is the visID, so this shows that instance 2 is the one
    // left.
    EXPECT_EQ(record->fInstances.begin()->first.words[0], 2u);
    EXPECT_EQ(record->fInstances.begin()->second.fTransformPtr[12], 5.0);

    engine.DeleteObject(7);
    EXPECT_TRUE(dynamic_cast<LightingEngine&>(*engine.GetLightingEngine()).Lights().empty());
    EXPECT_TRUE(engine.fLightTable.empty());

    light.type = 3;  // not a light type: an ordinary object
    // Both light answers now fail to name a light, so the same provider falls through to the
    // object path, although it still returns a light provider.
    engine.SyncObject(&provider);
    EXPECT_EQ(engine.fObjects.count(7), 1u);
    EXPECT_TRUE(engine.fLightTable.empty());
}

// A light that answers no kind query is read through the general
// accessors, its placement too.
TEST_F(ObjectSyncTest, ALightOfNoKindIsReadThroughTheGeneralAccessors)
{
    // GetDirectionalLight is not overridden here, so the values checked below can come from no
    // other place than the general accessors, and 10 and 20 replace the default cone of 30 and 60.
    GeneralLight light;
    provider.light = &light;
    provider.Add(1, 0, 0x21);
    engine.SyncObject(&provider);
    ASSERT_EQ(engine.fLightTable.count(7), 1u);
    const LightRecord& record = *engine.fLightTable[7];
    EXPECT_EQ(record.fKind, LightRecord::kSpot);
    EXPECT_TRUE(record.fEnabled);
    EXPECT_EQ(record.fCastsShadows, 1);
    EXPECT_FLOAT_EQ(record.fColors.at(0)[2], 0.75f);
    EXPECT_FLOAT_EQ(record.fInnerAngle, 10.0f);
    EXPECT_FLOAT_EQ(record.fOuterAngle, 20.0f);
    EXPECT_FLOAT_EQ(record.fDirection[2], -1.0f);
    EXPECT_EQ(record.fPosition[1], 2.0);
    EXPECT_EQ(record.fAttenuation, 2);
    double expected[16];
    // Asks the light itself for the expected matrix, so the numbers are not written twice.
    // Comparing all sixteen elements also catches a transposed copy: the translation would move
    // from 12 to 14 into 3, 7 and 11.
    light.GetLightTransform(expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(record.fTransform[i], expected[i]) << "transform element " << i;
}

// Adds no mesh and returns whatever the test has set, which makes the engine's handling of
// provider answers visible by itself.
struct FailingProvider : IMeshDataProvider {
    int32_t answer = 0;
    int32_t ProvideMeshes(IMeshAccess*) override { return answer; }
};

// As the test below uses them, operation 0 creates, 1 moves, 2 changes the visibility and 3
// deletes. The object's id is fixed at 21.
struct Dynamic : IDynamicObjectProvider {
    int32_t GetOperation() override { return operation; }
    uint64_t GetObjectID() override { return 21; }
    // Null stands for the identity, which is how the move test brings the y translation from 5
    // back to 0.
    const double* GetTransform() override { return transform ? matrix.data() : nullptr; }
    int32_t GetVisibility() override { return visibility; }
    double GetAutoScaleSize() override { return 3.0; }
    bool IsOccluder() override { return true; }
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override
    {
        if (kind == 0)
            return withSolid ? &solid : nullptr;
        if (kind == 1)
            return withWire ? &wire : nullptr;
        // Shares the mesh provider of kind 0, so `solid.calls` counts requests for both kinds
        // together.
        if (kind == 4)
            return withReplacement ? &solid : nullptr;
        return nullptr;
    }
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }

    int32_t operation = 0;
    bool transform = true;
    int32_t visibility = 2;
    bool withSolid = true;
    bool withWire = false;
    bool withReplacement = false;
    SolidProvider solid;
    FailingProvider wire;
    std::array<double, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
};

TEST_F(ObjectSyncTest, DynamicObjectsAreCreatedMovedShownAndDeletedOutsideTheScene)
{
    Dynamic dynamic;
    EXPECT_EQ(engine.SyncDynamicObject(&dynamic), 0);
    ASSERT_EQ(engine.fDynamicObjectTable.count(21), 1u);
    GraphicObject& object = engine.fDynamicObjectTable[21];
    ASSERT_EQ(object.fSolid.size(), 1u);
    ASSERT_EQ(object.fInstances.size(), 1u);
    // Stays valid through the move and visibility operations, which change the instance in place.
    // The delete operation ends it and the object it belongs to.
    InstanceMetaData& instance = object.fInstances.begin()->second;
    EXPECT_EQ(instance.fPresence, 4u) << "drawn by the dynamic pass, never filed";
    EXPECT_EQ(instance.fKind, 2);
    EXPECT_EQ(instance.fTransformPtr[13], 5.0);
    EXPECT_NE(instance.fTransformPtr, dynamic.matrix.data()) << "the engine's own copy";
    EXPECT_EQ(object.fIsOccluder, 1);
    EXPECT_TRUE(engine.fObjects.empty());
    EXPECT_TRUE(engine.fPendingChangeSet.empty());

    dynamic.operation = 1;  // moved to the identity
    dynamic.transform = false;
    dynamic.visibility = 0;
    EXPECT_EQ(engine.SyncDynamicObject(&dynamic), 0);
    EXPECT_EQ(instance.fTransformPtr[13], 0.0);
    EXPECT_EQ(instance.fKind, 0);
    dynamic.operation = 2;
    dynamic.visibility = 3;
    engine.SyncDynamicObject(&dynamic);
    EXPECT_EQ(instance.fKind, 3);
    dynamic.operation = 3;
    engine.SyncDynamicObject(&dynamic);
    EXPECT_TRUE(engine.fDynamicObjectTable.empty());
    // The table is reached through the class and not through this engine, so an entry left behind
    // would outlast the test.
    EXPECT_EQ(GraphicsEngine::DynamicTransformTable().count(21), 0u);

    // The last provider's answer counts, reduced to 0, 1 or 2.
    struct Case {
        int32_t wireAnswer, expected;
    } cases[] = {{0, 0}, {2, 2}, {5, 1}, {-1, 1}};
    // The object was deleted above, so the first round creates it again and the later rounds
    // repeat the creation under the same id. The wire provider is asked after the solid one, so
    // its answer decides.
    dynamic.operation = 0;
    dynamic.withWire = true;
    for (const Case& c : cases) {
        // 0 and 2 pass through unchanged, and any other value tried becomes 1: both 5 and -1 do.
        dynamic.wire.answer = c.wireAnswer;
        EXPECT_EQ(engine.SyncDynamicObject(&dynamic), c.expected) << c.wireAnswer;
    }

    // A kind 4 provider stands in for the planar one: called last.
    dynamic.withReplacement = true;
    EXPECT_EQ(engine.SyncDynamicObject(&dynamic), 0);
    // One call for the first creation, four in the loop and two here make 7. The move, visibility
    // and delete operations ask for no mesh.
    EXPECT_EQ(dynamic.solid.calls, 7) << "solid and its stand-in, both answering 0";

    // Only a kind 4 provider: nothing is made.
    dynamic.withSolid = false;
    dynamic.withWire = false;
    // Deletes the object from the previous step first. Otherwise the empty table checked at the
    // end would say nothing about the creation that follows.
    dynamic.operation = 3;
    engine.SyncDynamicObject(&dynamic);
    dynamic.operation = 0;
    EXPECT_EQ(engine.SyncDynamicObject(&dynamic), 0);
    EXPECT_TRUE(engine.fDynamicObjectTable.empty());
}

struct InteractiveProvider : Provider {
    bool IsInteractive() override { return true; }
};

TEST_F(ObjectSyncTest, TheNoOpSwitchLeavesTheTablesAloneAndDeinitializeDeletesInteractiveObjectsFirst)
{
    provider.Add(1, 10, 0x01);
    // The switch belongs to the whole process and not to this engine. It has to be off again
    // before TearDown, or Deinitialize and later tests would run under it.
    DebugSettings::Get().quorvNoOp = true;
    EXPECT_EQ(engine.SyncObject(&provider), 0);
    engine.ProcessChanges();
    EXPECT_TRUE(engine.fObjects.empty());
    DebugSettings::Get().quorvNoOp = false;
    engine.SyncObject(&provider);
    // Switched on again after a real sync, so that there is an object to delete and a pending
    // entry to process, and both can be seen to survive.
    DebugSettings::Get().quorvNoOp = true;
    engine.DeleteObject(7);
    engine.ProcessChanges();
    EXPECT_EQ(engine.fObjects.count(7), 1u) << "not deleted under the switch";
    EXPECT_EQ(engine.fPendingChangeSet.size(), 1u) << "not processed under the switch";
    DebugSettings::Get().quorvNoOp = false;

    InteractiveProvider interactive;
    interactive.id = 8;
    // This provider does not come from the fixture, so the room for its matrices has to be
    // reserved here before Add stores a pointer into them.
    interactive.transforms.reserve(4);
    interactive.Add(1, 20, 0x01);
    engine.SyncObject(&interactive);
    ASSERT_EQ(engine.fObjects.count(8), 1u);
    EXPECT_EQ(engine.fObjects[8].fInteractive, 1);
    engine.ProcessChanges();
    EXPECT_TRUE(Filed(engine.fObjects[8], engine.fObjects[8].fInstances.begin()->second));
    // TearDown calls Deinitialize a second time, so the engine has to accept being shut down
    // twice.
    EXPECT_EQ(engine.Deinitialize(), 0);
    EXPECT_TRUE(engine.fObjects.empty());
    EXPECT_TRUE(engine.fPendingChangeSet.empty());
    // The interactive object went through DeleteObject, which gave its matrix
    // back; the ordinary object's stays interned until the engine goes.
    ASSERT_EQ(engine.fTransformCache.size(), 1u);
    // 10 is the x of the ordinary object 7. The interactive object's matrix at 20 is the one that
    // went.
    EXPECT_EQ(engine.fTransformCache.begin()->first[12], 10.0);
}

// Works on plain objects without the fixture, since the comparison needs neither a GL context nor
// an engine.
TEST(ObjectSyncOrder, DeferredBuildsGoLargestFirstThenByDescendingID)
{
    GraphicObject small, large, twin;
    std::fill(small.fHalfSize, small.fHalfSize + 3, 1.0);
    std::fill(large.fHalfSize, large.fHalfSize + 3, 5.0);
    std::fill(twin.fHalfSize, twin.fHalfSize + 3, 1.0);
    small.fHostID = 3;
    large.fHostID = 1;
    twin.fHostID = 9;
    // The lengths are about 8.66 for `large` and 1.73 for the other two. Those tie, so the ids
    // decide, and 9 comes before 3. The order reads these fields, so they must not change while an
    // object is in the set.
    std::set<GraphicObject*, GraphicsEngine::CompareBySize> order{&small, &large, &twin};
    EXPECT_EQ(std::vector<GraphicObject*>(order.begin(), order.end()),
              (std::vector<GraphicObject*>{&large, &twin, &small}));
    // The length counts every axis: a tall, thin object (length 3.08)
    // comes before the cube of side 2 (length 1.73) whatever their ids.
    GraphicObject tall;
    tall.fHalfSize[0] = tall.fHalfSize[2] = 0.5;
    tall.fHalfSize[1] = 3.0;
    tall.fHostID = 2;
    // Its id 2 is below 9 and its volume is smaller too, 0.75 against 1 from the half sizes, so
    // neither of those measures would put it first. The length, the root of 0.25 + 9 + 0.25, does.
    EXPECT_TRUE(GraphicsEngine::CompareBySize()(&tall, &twin));
    // The reverse question has to answer false, because std::set needs a strict order.
    EXPECT_FALSE(GraphicsEngine::CompareBySize()(&twin, &tall));
    EXPECT_TRUE(GraphicsEngine::CompareBySize()(&large, &tall));
    order.insert(&tall);
    EXPECT_EQ(std::vector<GraphicObject*>(order.begin(), order.end()),
              (std::vector<GraphicObject*>{&large, &tall, &twin, &small}));
    // A null on either side answers false and is not dereferenced.
    EXPECT_FALSE(GraphicsEngine::CompareBySize()(nullptr, &small));
    EXPECT_FALSE(GraphicsEngine::CompareBySize()(&small, nullptr));
}

}  // namespace
