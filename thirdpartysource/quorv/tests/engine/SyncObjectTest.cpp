/*
 * Checks the engine from outside, by the exact sequence of events a listener receives when a host
 * object, light, camera or proxy changes. A test describes an object as a record and syncs it,
 * then calls ProcessChanges and WaitForCompletion before it takes the events, because a worker
 * delivers them; DeleteObject and SyncCamera deliver without ProcessChanges. The kinds are usually
 * asserted first, since later checks pick payloads by their index in that sequence. Tests that
 * need an engine build their own, so ids and known materials do not carry over from one to the
 * next.
 */
#include "SyncFakes.h"

#include "syncengine/SolidMeshAccess.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quorv;
using namespace SyncFakes;

namespace {

constexpr int32_t kNew = SyncEngine::kNewInstance;

// An engine on a fake host with listener "a" on scene 5, its replay taken.
struct Fixture {
    // Members are destroyed in reverse order, so the engine goes first, while the host and the
    // listener it refers to still exist.
    HostScene host;
    Listener a;
    SyncEngine engine;
    Fixture()
    {
        engine.Initialize(new FakeServices(&host));
        engine.AddEventListener("a", a.Callback(), 5);
        engine.WaitForCompletion();
        // Drops the setup event and the opening replay, which announces the de-emphasised
        // material, so that a test sees just the events it causes itself.
        a.Take();
    }
    // Gives back SyncObject's answer: 0 when the object was taken, 1 when it was skipped as a
    // whole. The record goes into the host first, because the engine can ask for the same handle
    // through AcquireMeshData. The provider is gone on return, before Update asks for the events.
    int32_t Sync(const HostObject& object)
    {
        host.Put(object);
        std::unique_ptr<FakeObject> provider = host.Provider(object.handle);
        return engine.SyncObject(provider.get());
    }
    // Passes the collected changes to the worker and waits for it; without the wait, Take could
    // return a part of the events.
    std::vector<Event> Update(Listener& l)
    {
        engine.ProcessChanges();
        engine.WaitForCompletion();
        return l.Take();
    }
};

// Makes an object with one default triangle and a UUID per instance. The literal has 31 digits and
// the instance number supplies the last, so the first two UUIDs end in 1 and 2. A tenth instance
// would give 33 digits, which ParseUUID refuses.
HostObject Box(uint64_t handle, std::vector<ObjectInstance> instances)
{
    HostObject box;
    box.handle = handle;
    box.instances = std::move(instances);
    for (size_t i = 0; i < box.instances.size(); ++i)
        box.hostData.push_back({{"UUID", "0000000000000001000000000000000" + std::to_string(i + 1)}});
    box.solids = {SolidShape{}};
    return box;
}

// What one new instance with a new colour brings. The tessellation and the material are announced
// before the object that refers to them. The tests rely on the positions: 1 is the tessellation, 2
// the material, 5 the object, 6 its transform and 7 its material lists.
const std::vector<int32_t> kNewObjectBlock{Event_ChangeBlockBegin,    Event_TessellationAdd,       Event_MaterialAdd,
                                           Event_MaterialModify,      Event_TessellationModify,    Event_ObjectAdd,
                                           Event_ObjectModifyTransform, Event_ObjectModifyMaterial, Event_ChangeBlockEnd};

}  // namespace

TEST(SyncObjectTest, ANewObjectBecomesOneTessellationWithItsMaterialAndOneObjectPerInstance)
{
    Fixture f;
    // The translation sits in elements 12 to 14, here (4, 5, 6).
    const double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    EXPECT_EQ(f.Sync(Box(100, {Instance(1, 5, kNew, 0, moved)})), 0);
    const std::vector<Event> got = f.Update(f.a);
    ASSERT_EQ(Kinds(got), kNewObjectBlock);
    const IdPair tessellation = got[1].id;
    EXPECT_EQ(got[4].id, tessellation);
    // The four channels packed with red highest give 0xFF7F00FF. The key is the 64-bit complement
    // of that: FF becomes 00, 7F becomes 80, 00 becomes FF, and the upper half turns into ones.
    const IdPair colourKey{0, 0xFFFFFFFF0080FF00ull};  // (1, 0.5, 0, 1): channels 255, 127, 0, 255
    EXPECT_EQ(got[2].id, colourKey);
    // The name keeps the fraction, 0.5 * 255 = 127.5, where the key uses 127.
    EXPECT_EQ(got[2].name, "RGBA_255_127.5_0_255");
    EXPECT_DOUBLE_EQ(got[3].material.color[1], 0.5);
    ASSERT_EQ(got[4].tessellation.subparts.size(), 1u);
    EXPECT_EQ(got[4].tessellation.subparts[0].positions.size(), 3u);
    EXPECT_TRUE(got[4].tessellation.isVolumetric);
    EXPECT_EQ(got[5].second, tessellation) << "the object places the tessellation";
    EXPECT_EQ(got[6].id, got[5].id);
    EXPECT_EQ(got[6].transform[12], 4.0);
    EXPECT_EQ(got[6].transform[14], 6.0);
    EXPECT_EQ(got[7].lists, (MaterialLists{{colourKey}}));
    for (const Event& e : got)
        EXPECT_EQ(e.scene, 5u);
}

TEST(SyncObjectTest, InstanceFlagsDecideWhatIsSynchronised)
{
    // `skipBits` goes into the instance's second word and is separate from `flags`, so a case can
    // be flagged as new and still be ignored.
    struct Case {
        const char* what;
        int32_t flags;
        int32_t skipBits;
        int32_t vis;
        bool added;
    };
    for (const Case c : {Case{"no flags: unchanged", 0, 0, 0, false}, Case{"skip bit 4 does not matter", kNew, 4, 0, true},
                         Case{"skip bit 1 ignores it", kNew, 1, 0, false},
                         Case{"skip bit 0x200 ignores it", kNew, 0x200, 0, false},
                         Case{"new and invisible: not made", kNew, 0, 3, false},
                         Case{"new and grey", kNew, 0, 2, true}}) {
        // A fresh engine for each case: an instance left over from the case before would be a
        // known one and take another path.
        Fixture f;
        ObjectInstance instance = Instance(1, 5, c.flags, c.vis);
        instance.instanceWords[1] = c.skipBits;
        // Ignoring an instance is not the same as skipping the object, so the answer is 0 in every
        // case.
        EXPECT_EQ(f.Sync(Box(100, {instance})), 0) << c.what;
        const std::vector<Event> got = f.Update(f.a);
        // When there is nothing to tell, the begin and end of a change block stay away as well.
        EXPECT_EQ(Kinds(got), c.added ? kNewObjectBlock : std::vector<int32_t>{}) << c.what;
    }
}

TEST(SyncObjectTest, VisibilityChangesRepaintOrRemoveAKnownInstance)
{
    Fixture f;
    f.Sync(Box(100, {Instance(1, 5, kNew)}));
    const std::vector<Event> added = f.Update(f.a);
    ASSERT_EQ(Kinds(added), kNewObjectBlock);
    const IdPair objectId = added[5].id;

    // Grey: one material change whose lists all hold the de-emphasised material.
    f.Sync(Box(100, {Instance(1, 5, 2, 2)}));
    // The instance still has key 1, so the engine finds the one it knows and repaints it. Neither
    // the tessellation nor the transform is sent again.
    std::vector<Event> got = f.Update(f.a);
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_ObjectModifyMaterial,
                                                 Event_ChangeBlockEnd}));
    EXPECT_EQ(got[1].id, objectId);
    EXPECT_EQ(got[1].lists, (MaterialLists{{f.engine.DeemphasizedMaterialID()}}));

    // The same visibility again: nothing.
    f.Sync(Box(100, {Instance(1, 5, 2, 2)}));
    // The engine compares with the visibility it last applied, so repeating a state is silent even
    // though the instance carries flags.
    EXPECT_TRUE(f.Update(f.a).empty());

    // Invisible: removed, and its id goes back to the allocator.
    f.Sync(Box(100, {Instance(1, 5, 2, 3)}));
    got = f.Update(f.a);
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_ObjectRemove, Event_ChangeBlockEnd}));
    EXPECT_EQ(got[1].id, objectId);
    // The next id handed out is the one the removed object had, which shows that it was given back
    // and not lost.
    EXPECT_EQ(f.engine.AllocateId(), objectId.second);
}

TEST(SyncObjectTest, ASecondInstanceResendsTheTessellationAndAddsOnlyItself)
{
    Fixture f;
    f.Sync(Box(100, {Instance(1, 5, kNew)}));
    const IdPair first = f.Update(f.a)[5].id;
    // The known instance is listed again with no flags, meaning unchanged; the second differs from
    // it by its key.
    f.Sync(Box(100, {Instance(1, 5, 0), Instance(2, 5, kNew)}));
    const std::vector<Event> got = f.Update(f.a);
    // The tessellation comes again although it is known, while the material, already announced for
    // the first instance, does not.
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_TessellationAdd,
                                                 Event_TessellationModify, Event_ObjectAdd,
                                                 Event_ObjectModifyTransform, Event_ObjectModifyMaterial,
                                                 Event_ChangeBlockEnd}))
        << "the material is known already";
    EXPECT_NE(got[3].id, first);
}

TEST(SyncObjectTest, DeletingAnObjectRemovesEveryInstanceThenItsMaterialsThenItsTessellation)
{
    Fixture f;
    f.Sync(Box(100, {Instance(1, 5, kNew), Instance(2, 5, kNew)}));
    const std::vector<Event> added = f.Update(f.a);
    // The first instance brings the nine events of kNewObjectBlock. The second adds three, its
    // object, transform and material lists, and shares the rest.
    ASSERT_EQ(added.size(), 12u);
    const IdPair tessellation = added[1].id, material = added[2].id;
    f.engine.DeleteObject(100);
    // DeleteObject waits for the worker: no wait here.
    const std::vector<Event> got = f.a.Take();
    // Users go before what they use: both objects, then the material they were painted with, then
    // the tessellation they placed.
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_ObjectRemove, Event_ObjectRemove,
                                                 Event_MaterialRemove, Event_TessellationRemove,
                                                 Event_ChangeBlockEnd}));
    EXPECT_EQ(got[3].id, material);
    EXPECT_EQ(got[4].id, tessellation);
    EXPECT_TRUE(f.engine.Objects().empty());
    EXPECT_TRUE(f.engine.MaterialTables().colourMaterials.empty()) << "no scene uses the colour any more";
}

// The host synchronises the next objects while the worker still delivers
// the earlier updates: the worker's lookups in the scene tables never meet
// the caller's changes to them, and every update arrives whole, in order.
TEST(SyncObjectTest, SynchronisingWhileTheWorkerDrainsEarlierUpdatesKeepsEveryUpdateWhole)
{
    Fixture f;
    constexpr uint64_t kFirst = 100, kCount = 300;
    // The whole host is filled before the first sync, so while the engine runs its host records no
    // longer change and the race is confined to the engine's own tables.
    for (uint64_t handle = kFirst; handle < kFirst + kCount; ++handle) {
        HostObject box = Box(handle, {Instance(1, 5, kNew)});
        // Red runs from 0 to 299/300, so the material tables keep changing during the run.
        box.solids.front().color[0] = static_cast<float>(handle - kFirst) / kCount;  // a material of its own
        f.host.Put(box);
    }
    for (uint64_t handle = kFirst; handle < kFirst + kCount; ++handle) {
        // A provider lasts for one loop pass, so it can be gone before the worker delivers its
        // object's update.
        std::unique_ptr<FakeObject> provider = f.host.Provider(handle);
        ASSERT_EQ(f.engine.SyncObject(provider.get()), 0);
        f.engine.ProcessChanges();  // no wait: the next call races the worker
    }
    f.engine.WaitForCompletion();
    const std::vector<Event> got = f.a.Take();
    // A comparison adds 0 or 1, so these end up as the counts of their kinds.
    size_t begins = 0, ends = 0, adds = 0;
    for (const Event& e : got) {
        begins += e.kind == Event_ChangeBlockBegin;
        ends += e.kind == Event_ChangeBlockEnd;
        adds += e.kind == Event_ObjectAdd;
    }
    // Asks that the blocks balance, not how many there are.
    EXPECT_EQ(begins, ends);
    EXPECT_EQ(adds, kCount) << "one object per synchronised object";
    // The 300 objects share scene 5 and instance key 1, so it is the handle that keeps them apart.
    EXPECT_EQ(f.engine.Objects().size(), kCount);
}

TEST(SyncObjectTest, ObjectsWithoutASolidMeshOrBeingEditedAreSkipped)
{
    Fixture f;
    HostObject planar = Box(100, {Instance(1, 5, kNew)});
    // The box still has its triangle, but the provider now answers null for a solid mesh.
    planar.planarOnly = true;
    EXPECT_EQ(f.Sync(planar), 1);
    HostObject editing = Box(101, {Instance(1, 5, kNew)});
    // This one does offer a solid mesh; being interactive is enough to have it skipped.
    editing.interactive = true;
    EXPECT_EQ(f.Sync(editing), 1);
    EXPECT_TRUE(f.Update(f.a).empty());
    // A skipped object leaves no trace in the engine, so nothing has to be deleted for it later.
    EXPECT_TRUE(f.engine.Objects().empty());
}

TEST(SyncObjectTest, ANewListenerGetsTheWholeSceneReplayedToItAlone)
{
    Fixture f;
    f.Sync(Box(100, {Instance(1, 5, kNew)}));
    const std::vector<Event> first = f.Update(f.a);
    Listener b;
    f.engine.AddEventListener("b", b.Callback(), 5);
    f.engine.WaitForCompletion();
    const std::vector<Event> got = b.Take();
    // Compared with kNewObjectBlock, the replay starts with the setup event and the de-emphasised
    // material, which moves the object from index 5 to 8. It has no camera event, as no camera was
    // synced in this test.
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ListenerSetup, Event_ChangeBlockBegin, Event_MaterialAdd,
                                                 Event_MaterialModify, Event_TessellationAdd, Event_MaterialAdd,
                                                 Event_MaterialModify, Event_TessellationModify, Event_ObjectAdd,
                                                 Event_ObjectModifyTransform, Event_ObjectModifyMaterial,
                                                 Event_ChangeBlockEnd}));
    EXPECT_EQ(got[2].name, "deemphasized_material");
    EXPECT_EQ(got[3].material.color[3], 0.5);
    EXPECT_EQ(got[5].id, first[2].id) << "the colour material keeps its key";
    EXPECT_EQ(got[8].id, first[5].id) << "a replay keeps the object ids";
    EXPECT_EQ(got[4].id, first[1].id);
    // Listener a was emptied before b joined, so even one replayed event sent to it would show
    // here.
    EXPECT_TRUE(f.a.Take().empty()) << "the replay is addressed to the new listener only";
}

TEST(SyncObjectTest, AListenerWithAnEmptyNameWhoseSceneIsDeletedStopsRemovals)
{
    // Built by hand because Fixture registers a listener with a name, and this test is about an
    // empty one. The order of declaration again lets the engine go before the listener and the
    // host.
    HostScene host;
    Listener quiet;
    SyncEngine engine;
    engine.Initialize(new FakeServices(&host));
    engine.AddEventListener("", quiet.Callback(), 5);
    host.Put(Box(100, {Instance(1, 5, kNew)}));
    // The temporary provider lives until the end of this statement, which covers the whole
    // SyncObject call.
    engine.SyncObject(host.Provider(100).get());
    engine.ProcessChanges();
    engine.WaitForCompletion();
    quiet.Take();
    EXPECT_TRUE(engine.DeleteScene(5));
    // Deleting the scene turned forwarding off, and that is what silences the removal below.
    EXPECT_FALSE(engine.Forwarding());
    engine.DeleteObject(100);
    engine.ProcessChanges();
    engine.WaitForCompletion();
    EXPECT_TRUE(quiet.Take().empty());
    // The engine still forgets the object; it is the event that is held back, not the deletion.
    EXPECT_TRUE(engine.Objects().empty());
}

TEST(SyncObjectTest, LightsAreAnnouncedWithTheirTransformedData)
{
    Fixture f;
    // A quarter turn about z, then moved by (1, 2, 3).
    const double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    HostObject sun = Box(200, {Instance(1, 5, kNew, 0, turn)});
    // Box gives the record a triangle, but a light offers no mesh, so neither tessellation nor
    // material events appear below.
    sun.isLight = true;
    sun.light.kind = 0;
    sun.light.vector[0] = 1, sun.light.vector[1] = 0, sun.light.vector[2] = 0;
    f.Sync(sun);
    std::vector<Event> got = f.Update(f.a);
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_LightAdd, Event_LightModify,
                                                 Event_ChangeBlockEnd}));
    EXPECT_EQ(got[2].id, got[1].id);
    ASSERT_EQ(got[2].light.lightType, Sketa::kDirectional);
    const auto& directional = std::get<Sketa::DirectionalLight>(got[2].light.record);
    EXPECT_NEAR(directional.direction[0], 0.0, 1e-12) << "a direction turns but does not move";
    // The x axis maps to elements 0 to 2 of the matrix, so (1, 0, 0) becomes (0, 1, 0). The
    // translation (1, 2, 3) is left out.
    EXPECT_NEAR(directional.direction[1], 1.0, 1e-12);
    EXPECT_EQ(directional.color[2], 0.25);
    // The fourth colour number of the record, 100, arrives as a field of its own.
    EXPECT_EQ(directional.brightnessValue, 100.0);

    HostObject lamp = Box(201, {Instance(1, 5, kNew, 0, turn)});
    lamp.isLight = true;
    lamp.light.kind = 1;
    lamp.light.vector[0] = 1, lamp.light.vector[1] = 0, lamp.light.vector[2] = 0;
    f.Sync(lamp);
    got = f.Update(f.a);
    ASSERT_EQ(got.size(), 4u);
    const auto& point = std::get<Sketa::PointLight>(got[2].light.record);
    // The same turn gives (0, 1, 0), and adding the translation (1, 2, 3) gives (1, 3, 3).
    EXPECT_NEAR(point.position[0], 1.0, 1e-12) << "a position turns and moves";
    EXPECT_NEAR(point.position[1], 3.0, 1e-12);
    EXPECT_NEAR(point.position[2], 3.0, 1e-12);

    HostObject dark = Box(202, {Instance(1, 5, kNew)});
    dark.isLight = true;  // answers a point light that is not active
    f.Sync(dark);
    // The light is announced, but without active data there is no modify event to follow.
    EXPECT_EQ(Kinds(f.Update(f.a)),
              (std::vector<int32_t>{Event_ChangeBlockBegin, Event_LightAdd, Event_ChangeBlockEnd}));

    f.engine.DeleteObject(200);
    // No Update is needed, because DeleteObject has already delivered its events when it returns.
    got = f.a.Take();
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_LightRemove, Event_ChangeBlockEnd}))
        << "a light without geometry has no tessellation to remove";
}

namespace {

// A camera whose state is plain fields, so a test changes one field and syncs again. By default it
// stands 10 away on z and looks at the origin. The three matrices are identities whatever the
// fields say, so the values the tests expect come from the fields.
struct FakeCamera : ICameraProvider {
    double eye[3] = {0, 0, 10};
    double target[3] = {0, 0, 0};
    double up[3] = {0, 1, 0};
    // Left, right, bottom, top: the view plane is 1 - (-1) = 2 wide and 2 - (-2) = 4 high.
    double bounds[4] = {-1, 1, -2, 2};
    double nearFar[2] = {0.5, 100};
    int32_t perspective = 1;
    int32_t viewport[4] = {0, 0, 0, 0};
    // Fills the caller's array and returns that same array, so the getters never expose the
    // camera's own fields. `from` must hold at least n values.
    static const double* Copy(const double* from, double* to, int n)
    {
        std::copy(from, from + n, to);
        return to;
    }
    const double* GetViewMatrix(double m[16]) override { return Copy(kIdentity.data(), m, 16); }
    const double* GetProjectionMatrix(double m[16]) override { return Copy(kIdentity.data(), m, 16); }
    const double* GetCameraMatrix(double m[16]) override { return Copy(kIdentity.data(), m, 16); }
    const double* GetEyeLocation(double p[3]) override { return Copy(eye, p, 3); }
    const double* GetControlLocation(double p[3]) override { return Copy(target, p, 3); }
    const double* GetUpVector(double v[3]) override { return Copy(up, v, 3); }
    const double* GetFrustumBounds(double b[4]) override { return Copy(bounds, b, 4); }
    const double* GetNearFar(double p[2]) override { return Copy(nearFar, p, 2); }
    bool IsLeftHanded() override { return false; }
    const int32_t* GetViewportSize(int32_t size[4]) override
    {
        std::copy(viewport, viewport + 4, size);
        return size;
    }
    void GetCameraLists(std::vector<std::array<double, 4>>&, std::vector<std::array<float, 4>>&) override {}
    void* GetCameraHostData() override { return nullptr; }
    int32_t GetProjectionKind() override { return perspective; }
    double GetPlanRotation() override { return 0; }
    bool IsGetHorizon() override { return false; }
    bool GetCameraFlag() override { return false; }
};

}  // namespace

TEST(SyncObjectTest, ACameraChangeReachesTheSceneWithoutProcessChangesAndOnlyWhenItChanged)
{
    Fixture f;
    FakeCamera camera;
    // SyncCamera sends the change by itself, so waiting for the worker is enough here.
    EXPECT_EQ(f.engine.SyncCamera(&camera, 0, 5, false), 0);
    f.engine.WaitForCompletion();
    std::vector<Event> got = f.a.Take();
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_CameraModify, Event_ChangeBlockEnd}));
    const CameraRecord& record = got[1].camera;
    EXPECT_EQ(record.position[2], 10.0);
    // Target minus eye is (0, 0, -10), which has length 10 and so becomes (0, 0, -1).
    EXPECT_EQ(record.forward[2], -1.0) << "a unit vector towards the target";
    EXPECT_EQ(record.viewPlane[0], 2.0);
    EXPECT_EQ(record.viewPlane[1], 4.0);
    // The near distance, the first number of nearFar.
    EXPECT_EQ(record.viewPlaneDistance, 0.5);

    f.engine.SyncCamera(&camera, 0, 5, false);
    f.engine.WaitForCompletion();
    EXPECT_TRUE(f.a.Take().empty()) << "the same camera again";

    // The projection kind alone changes; that is enough to make it a new camera.
    camera.perspective = 0;
    f.engine.SyncCamera(&camera, 0, 5, false);
    f.engine.WaitForCompletion();
    got = f.a.Take();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].camera.viewPlaneDistance, 0.0) << "an orthogonal camera has no view plane distance";

    // A listener of a scene without a camera gets an all-zero one in its replay.
    Listener b;
    // Scene 6 has had no camera, but scene 5 has. In the tests where no camera was synced at all,
    // the replay contains no camera event.
    f.engine.AddEventListener("b", b.Callback(), 6);
    f.engine.WaitForCompletion();
    got = b.Take();
    ASSERT_GE(got.size(), 3u);
    // Counted from the back, because the camera comes just before the end of the change block.
    EXPECT_EQ(got[got.size() - 2].kind, Event_CameraModify);
    EXPECT_EQ(got[got.size() - 2].camera.position[2], 0.0);
}

TEST(SyncObjectTest, AProxyThatReplacesAnInstanceHidesItsAddAndRemove)
{
    Fixture f;
    HostObject box = Box(100, {Instance(1, 5, kNew)});
    IdPair uuid;
    // The proxy names the instance it replaces by this id. It is read from the box's own host
    // data, so the two cannot drift apart.
    ASSERT_TRUE(ParseUUID(box.hostData[0].at("UUID"), uuid));
    const IdPair proxy{0, 77};
    f.engine.DefineProxyObject("a", 5, proxy, uuid, {1, 2, 3}, false);
    // A second definition before the first was delivered. Its blob {9} is dropped, as the check on
    // the parameters shows.
    f.engine.DefineProxyObject("a", 5, proxy, uuid, {9}, false);
    f.Sync(box);
    std::vector<Event> got = f.Update(f.a);
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_ProxyObjectAdd,
                                                 Event_ProxyObjectModify, Event_ChangeBlockEnd}))
        << "the replaced instance brings neither its tessellation nor itself";
    EXPECT_EQ(got[1].id, proxy);
    EXPECT_EQ(got[2].parameters, (std::vector<uint8_t>{1, 2, 3})) << "a pending change keeps its first blob";

    // The first blob has been delivered by now, so a new one is accepted. The proxy itself is
    // known and is not added again.
    f.engine.DefineProxyObject("a", 5, proxy, uuid, {4}, false);
    // The instance is listed without flags and adds nothing of its own to the update.
    f.Sync(Box(100, {Instance(1, 5, 0)}));
    got = f.Update(f.a);
    ASSERT_EQ(Kinds(got),
              (std::vector<int32_t>{Event_ChangeBlockBegin, Event_ProxyObjectModify, Event_ChangeBlockEnd}));
    EXPECT_EQ(got[1].parameters, (std::vector<uint8_t>{4}));

    f.engine.DeleteObject(100);
    EXPECT_TRUE(f.a.Take().empty()) << "no removal for an instance the listener never saw";

    // The proxy outlives the object it replaced and has to be deleted separately.
    f.engine.DeleteProxyObject("a", 5, proxy);
    got = f.Update(f.a);
    ASSERT_EQ(Kinds(got),
              (std::vector<int32_t>{Event_ChangeBlockBegin, Event_ProxyObjectRemove, Event_ChangeBlockEnd}));
    f.engine.DeleteProxyObject("a", 5, proxy);
    EXPECT_TRUE(f.Update(f.a).empty()) << "a proxy is removed once";
}

TEST(SyncObjectTest, UUIDsReadAsTwoWordsSecondFirst)
{
    IdPair id;
    // Braces and hyphens are passed over. The first 16 digits read as 1 and the last 16 as 0xFF,
    // and the last 16 become the first word of the pair.
    ASSERT_TRUE(ParseUUID("{00000000-0000-0001-0000-0000000000FF}", id));
    EXPECT_EQ(id, (IdPair{0xFF, 1}));
    // The digits must number exactly 32: one short, one too many, or a character that is not
    // hexadecimal makes the parse fail.
    EXPECT_FALSE(ParseUUID("0000000000000001000000000000000", id)) << "31 digits";
    EXPECT_FALSE(ParseUUID("00000000000000010000000000000000F", id)) << "33 digits";
    EXPECT_FALSE(ParseUUID("0000000000000001000000000000000g", id));
}

TEST(SyncObjectTest, ThroughTheOperationTableTheEngineAnswersItsFixedResults)
{
    HostScene host;
    SyncEngine sync;
    // The same engine seen through its interface; `sync` remains for the calls made on the engine
    // type directly.
    IGraphicsEngine& engine = sync;
    EXPECT_EQ(engine.Initialize(new FakeServices(&host)), 0);
    EXPECT_TRUE(engine.NewScene(1));
    EXPECT_TRUE(engine.NewScene(1)) << "every scene is accepted";
    EXPECT_FALSE(engine.TestSceneRay(nullptr, nullptr, nullptr));
    EXPECT_FALSE(engine.PreemptiveRenderScene(0, 1));
    EXPECT_FALSE(engine.DeSerializeScene("x", nullptr, nullptr));
    EXPECT_EQ(engine.RenderScene(nullptr, 0, 0, 0, nullptr, 0, 1), 0);
    EXPECT_EQ(engine.SyncClearDepth(1.0), 0);
    // Starts as true so that a false written by Idle would be noticed.
    bool idle = true;
    EXPECT_EQ(engine.Idle(&idle), 0);
    EXPECT_TRUE(idle) << "the flag is not written";
    EXPECT_EQ(engine.Debug("anything", nullptr), "");
    EXPECT_EQ(sync.Pick(), "");

    // A listener given through the table receives the events themselves.
    std::vector<int32_t> kinds;
    // Through the interface an event comes as an untyped pointer, which is a SceneEvent. `kinds`
    // has no lock, so it is read after the wait below.
    engine.AddEventListener("t", [&kinds](const void* event) {
        kinds.push_back(static_cast<const SceneEvent*>(event)->kind);
    }, 2);
    sync.WaitForCompletion();
    // Even an empty scene has a replay: the setup event and one block with the de-emphasised
    // material.
    EXPECT_EQ(kinds, (std::vector<int32_t>{Event_ListenerSetup, Event_ChangeBlockBegin, Event_MaterialAdd,
                                           Event_MaterialModify, Event_ChangeBlockEnd}));
    engine.RemoveEventListener("t", 2);
    // Checked without a wait, so the setdown event has to be delivered before RemoveEventListener
    // returns.
    EXPECT_EQ(kinds.back(), Event_ListenerSetdown);
    EXPECT_EQ(engine.Deinitialize(), 0);
}

namespace {
// Returns the same quarter turn about z whatever the camera, with unit scale and no translation,
// and records what it was asked for.
struct QuarterTurn : IBillboardProvider {
    double position[3] = {0, 0, 0};
    // Both start as the opposite of what the test expects, so the checks fail if the provider is
    // not called.
    bool verticalOnly = true, faceCamera = false;
    Matrix4 BillboardTransform(ICameraProvider&, const double p[3], bool vertical, bool face, double) override
    {
        std::copy(p, p + 3, position);
        verticalOnly = vertical;
        faceCamera = face;
        return Matrix4{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    }
};
}  // namespace

TEST(SyncObjectTest, ObjectsThatFaceTheCameraTurnWithItAndKeepTheirScaleAndPlace)
{
    HostScene host;
    Listener quiet;
    // Set before the listener is added, because the engine reads the answer during setup.
    quiet.answer.autoRotateObjects = true;
    QuarterTurn billboard;
    SyncEngine engine;
    engine.Initialize(new FakeServices(&host));
    // With a provider set, the turn comes from it and not from the engine camera, so the expected
    // matrix is known in advance.
    engine.SetBillboardProvider(&billboard);
    engine.AddEventListener("", quiet.Callback(), 5);
    const double placed[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    HostObject sign;
    sign.handle = 300;
    sign.instances = {Instance(1, 5, SyncEngine::kNewInstance, 0, placed)};
    sign.hostData = {{{"UUID", "00000000000000010000000000000009"}}};
    SolidShape facing;
    facing.flags = 0x200;  // faces the camera
    sign.solids = {facing};
    host.Put(sign);
    engine.SyncObject(host.Provider(300).get());
    engine.ProcessChanges();
    engine.WaitForCompletion();
    const std::vector<Event> added = quiet.Take();
    const auto add = std::find_if(added.begin(), added.end(), [](const Event& e) { return e.kind == Event_ObjectAdd; });
    ASSERT_NE(add, added.end());
    const IdPair objectId = add->id;
    // The object's flag and the listener's setting together put it in the set that a camera change
    // goes through.
    ASSERT_EQ(engine.AutoRotateSet().count(objectId), 1u);

    FakeCamera camera;
    engine.SyncCamera(&camera, 0, 5, false);
    engine.WaitForCompletion();
    const std::vector<Event> got = quiet.Take();
    // The turned object follows the camera in the same change block, again without ProcessChanges.
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_ChangeBlockBegin, Event_CameraModify,
                                                 Event_ObjectModifyTransform, Event_ChangeBlockEnd}));
    EXPECT_EQ(got[2].id, objectId);
    // The quarter turn times the placed scale of 2, with the translation (1, 2, 3) put back. The
    // provider's matrix holds neither, so the engine has to take both from the placement.
    const double expected[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(got[2].transform[i], expected[i]) << i;
    EXPECT_EQ(billboard.position[2], 3.0) << "turned about its own place";
    EXPECT_TRUE(billboard.faceCamera);
    EXPECT_FALSE(billboard.verticalOnly);
}

namespace {
// The transform that an auto-rotating solid with `flags`, placed at (1, 2, 3)
// at scale 2, is given when the scene's camera becomes `camera`; empty when
// no transform change arrives.
std::vector<double> TurnedByTheEngineCamera(int32_t flags, double autoScale, FakeCamera& camera)
{
    HostScene host;
    Listener quiet;
    quiet.answer.autoRotateObjects = true;
    SyncEngine engine;  // no billboard provider set: the engine camera turns it
    engine.Initialize(new FakeServices(&host));
    engine.AddEventListener("", quiet.Callback(), 5);
    const double placed[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    HostObject sign;
    sign.handle = 300;
    sign.instances = {Instance(1, 5, SyncEngine::kNewInstance, 0, placed)};
    sign.hostData = {{{"UUID", "00000000000000010000000000000009"}}};
    sign.autoScale = autoScale;
    SolidShape shape;
    shape.flags = flags;
    sign.solids = {shape};
    host.Put(sign);
    engine.SyncObject(host.Provider(300).get());
    engine.ProcessChanges();
    engine.WaitForCompletion();
    // Drops the transform sent when the object was added, so that a transform found below was
    // caused by the camera.
    quiet.Take();
    engine.SyncCamera(&camera, 0, 5, false);
    engine.WaitForCompletion();
    std::vector<double> turned;
    for (const Event& e : quiet.Take())
        if (e.kind == Event_ObjectModifyTransform)
            turned.assign(e.transform, e.transform + 16);
    engine.Deinitialize();
    return turned;
}
}  // namespace

TEST(SyncObjectTest, AutoRotatingObjectsTurnTowardsTheEngineCamera)
{
    struct Case {
        const char* what;
        int32_t flags;
        int32_t perspective;
        std::array<double, 3> eye, target, up;
        // A unit vector in the object's own axes: -y is the front of an upright object, +z that of
        // a facing one. Other values check that the remaining axes end up where they should.
        std::array<double, 3> local;   // the object's side that must face the camera
        // For the eye to the east, (11, 2, 3) - (1, 2, 3) points along (1, 0, 0). The western eye
        // is also 6 higher, but an upright object ignores height and gets (-1, 0, 0). In the
        // parallel case (4, 3, 0) / 5 gives (0.8, 0.6, 0).
        std::array<double, 3> facing;  // where that side points afterwards
        double autoScale;
        // The scale after the turn: 2 from the placement, or 2 * 2 = 4 where a size of 0.2 at
        // distance 10 doubles it.
        double columnLength;
    };
    const Case cases[] = {
        {"upright, eye in front", 0x400, 1, {1, -8, 3}, {1, 2, 3}, {0, 0, 1}, {0, -1, 0}, {0, -1, 0}, 0, 2},
        {"upright, eye to the east", 0x400, 1, {11, 2, 3}, {1, 2, 3}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, 0, 2},
        {"upright, eye to the west", 0x400, 1, {-9, 2, 9}, {1, 2, 3}, {0, 0, 1}, {0, -1, 0}, {-1, 0, 0}, 0, 2},
        {"upright, eye behind", 0x400, 1, {1, 12, 3}, {1, 2, 3}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, 0, 2},
        {"upright, parallel view", 0x400, 0, {5, 5, 3}, {1, 2, 3}, {0, 0, 1}, {0, -1, 0}, {0.8, 0.6, 0}, 0, 2},
        {"upright keeps its vertical", 0x400, 1, {11, 2, 3}, {1, 2, 3}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 2},
        {"facing, eye in front", 0x200, 1, {1, -8, 3}, {1, 2, 3}, {0, 0, 1}, {0, 0, 1}, {0, -1, 0}, 0, 2},
        {"facing, eye above", 0x200, 1, {1, 2, 13}, {1, 2, 3}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, 0, 2},
        {"facing, up stays up", 0x200, 1, {1, -8, 3}, {1, 2, 3}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, 0, 2},
        // The eye 10 away: a size of 0.2 scales by 2, whatever the viewport.
        {"upright and sized by its distance", 0x400, 1, {11, 2, 3}, {1, 2, 3}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, 0.2, 4},
        // Upright under a view that does not pass through the object: the
        // turn follows the view direction in plan, not the eye.
        {"upright, looking past it", 0x400, 1, {5, -8, 3}, {5, 2, 3}, {0, 0, 1}, {0, -1, 0}, {0, -1, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        FakeCamera camera;
        std::copy(c.eye.begin(), c.eye.end(), camera.eye);
        std::copy(c.target.begin(), c.target.end(), camera.target);
        std::copy(c.up.begin(), c.up.end(), camera.up);
        camera.perspective = c.perspective;
        // Gives the viewport a size of 100 by 100; a plain FakeCamera has zeros there.
        camera.viewport[2] = camera.viewport[3] = 100;
        const std::vector<double> m = TurnedByTheEngineCamera(c.flags, c.autoScale, camera);
        // An empty result means that no transform arrived. Stopping here keeps the indexing below
        // within the vector.
        ASSERT_EQ(m.size(), 16u) << c.what;
        for (int row = 0; row < 3; ++row) {
            // The image of each axis lies in four consecutive elements, so one output row takes
            // elements row, 4 + row and 8 + row. `local` is a unit vector, so the result is
            // columnLength long and is divided by it.
            const double turned = m[row] * c.local[0] + m[4 + row] * c.local[1] + m[8 + row] * c.local[2];
            EXPECT_NEAR(turned / c.columnLength, c.facing[row], 1e-12) << c.what << " row " << row;
        }
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(std::hypot(m[4 * column], m[4 * column + 1], m[4 * column + 2]), c.columnLength, 1e-12)
                << c.what << " column " << column;
        // Compared exactly, because the place has to come through the turn untouched.
        EXPECT_EQ(m[12], 1.0) << c.what << ": keeps its place";
        EXPECT_EQ(m[13], 2.0) << c.what;
        EXPECT_EQ(m[14], 3.0) << c.what;
    }
}
