/*
 * Plays both ends of the engine, so that a test can drive it from plain data and inspect what
 * comes out. HostObject records go into a HostScene under its lock; Provider and AcquireMeshData
 * each copy one record into a new FakeObject, so a later Put leaves an existing provider
 * unchanged. The FakeObject answers for meshes, light and instances from its own copy, and for
 * materials from the table it shares with the scene. On the receiving side, Listener::Callback
 * turns a SceneEvent into an Event with its own data, and Take hands the collected events to the
 * test and empties the list.
 */
#pragma once
// A small host for the sync engine's tests: objects described by plain
// records, providers made from them on demand (as the host's client services
// do for the replay and the tessellation), and a listener that records what
// it receives.

#include "common/ClientServices.h"
#include "common/IMeshAccess.h"
#include "common/SceneProviders.h"
#include "syncengine/SyncEngine.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace SyncFakes {

using namespace Quorv;

// A solid mesh: `vertices` points along x from `x0`, triangles (0, 1, 2), ...
struct SolidShape {
    uint32_t vertices = 3;
    std::vector<uint32_t> indices{0, 1, 2};
    float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    uint64_t materialID = 0;
    // The result of GetSolidAttributes; the colour and material id are filled in even when this is
    // false.
    bool attributes = true;
    int32_t type = kMeshSolid;
    uint32_t layers = 0;
    uint32_t uvs = 0;
    int32_t flags = 0;
    bool closed = true;
    double x0 = 0;
};

// Serves one SolidShape through the mesh interface. It holds a copy, so it does not depend on the
// record it was made from.
struct FakeSolid : IMeshData {
    SolidShape shape;
    uint32_t selected = 0;
    explicit FakeSolid(SolidShape s) : shape(std::move(s)) {}
    int32_t GetMeshType() override { return shape.type; }
    void* GetHostData() override { return nullptr; }
    uint32_t GetVertexCount() override { return shape.vertices; }
    // Three indices make a triangle and a remainder is dropped: 7 indices count as 2.
    uint32_t GetPrimitiveCount() override { return static_cast<uint32_t>(shape.indices.size() / 3); }
    uint32_t GetNormalCount() override { return shape.vertices; }
    uint32_t GetUVCount() override { return shape.uvs; }
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        // With x0 = 4 and three vertices the points are (4, 0, 0), (5, 0, 0) and (6, 0, 0), so a
        // position tells which vertex it came from.
        out[0] = shape.x0 + i, out[1] = 0, out[2] = 0;
        return out;
    }
    // A position past the end of the list reads as index 0 instead of reading outside the vector.
    uint32_t GetIndex(uint32_t i) override { return i < shape.indices.size() ? shape.indices[i] : 0; }
    const double* GetNormal(uint32_t, double out[3]) override
    {
        // The points lie on one line and span no plane, so the normal is a constant +z rather than
        // computed from them.
        out[0] = 0, out[1] = 0, out[2] = 1;
        return out;
    }
    const double* GetUV(uint32_t i, double out[2]) override
    {
        // The second coordinate is the layer of the last SelectLayer, which lets UVs of different
        // layers be told apart: vertex 2 on layer 1 reads (2, 1).
        out[0] = i, out[1] = selected;
        return out;
    }
    bool SelectLayer(uint32_t i) override
    {
        selected = i;
        return true;
    }
    uint32_t GetLayerCount() override { return shape.layers; }
    bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool&, bool&) override
    {
        std::copy(shape.color, shape.color + 4, rgba);
        materialID = shape.materialID;
        return shape.attributes;
    }
    bool GetLineAttributes(float*, float&) override { return false; }
    bool GetPlanarAttributes(float*, float&, uint64_t&, int32_t&, double*, double*, double*, bool&, bool&, bool&,
                             bool*, int32_t*, float*, double&, bool, bool&) override
    {
        return false;
    }
    bool IsFilled() override { return true; }
    bool IsClosed() override { return shape.closed; }
    int32_t GetFlags() override { return shape.flags; }
    int32_t GetNormalValue() override { return 1; }
};

struct FakeMeshProvider : IMeshDataProvider {
    std::vector<SolidShape> meshes;
    bool firstNull = false;
    // Each mesh exists just for its own AddMesh call and is destroyed at the end of the loop pass,
    // so the receiver must copy what it wants to keep. An empty list makes no call and still
    // returns 0.
    int32_t ProvideMeshes(IMeshAccess* access) override
    {
        for (const SolidShape& shape : meshes) {
            FakeSolid mesh(shape);
            access->AddMesh(&mesh);
        }
        return 0;
    }
};

// Materials by host id: colour, opacity and the host data the engine reads.
struct MaterialEntry {
    float rgb[3] = {1, 1, 1};
    float opacity = 1;
    std::map<std::string, std::string> hostData;
};

// Works like a cursor: SetMaterial stores an id, and GetColor, GetOpacity and GetMaterialHostData
// then answer for that id, so the selection has to come first.
struct FakeMaterials : IMaterialProvider {
    std::map<uint64_t, MaterialEntry> materials;
    uint64_t selected = 0;
    bool SetMaterial(uint64_t id) override
    {
        // An id without an entry is accepted as well. It shows up later, as a false GetColor, an
        // opacity of 1 and null host data.
        selected = id;
        return true;
    }
    bool GetColorTexture(TextureImage&) override { return false; }
    bool GetMaskTexture(const void*&, int32_t&, int32_t&, int32_t&, int32_t&, bool&, bool&) override
    {
        return false;
    }
    bool GetTextureColor(int32_t& mode, float rgb[3]) override
    {
        mode = 1;
        rgb[0] = rgb[1] = rgb[2] = 1;
        return true;
    }
    bool GetColor(float rgb[3]) override
    {
        auto found = materials.find(selected);
        if (found == materials.end())
            return false;
        std::copy(found->second.rgb, found->second.rgb + 3, rgb);
        return true;
    }
    float GetOpacity() override
    {
        auto found = materials.find(selected);
        return found == materials.end() ? 1.0f : found->second.opacity;
    }
    bool UsesColor() override { return true; }
    bool HasTextures() override { return false; }
    void* GetMaterialHostData() override
    {
        auto found = materials.find(selected);
        // This points into the map entry and is valid while that entry exists. The receiver has to
        // know that the void pointer leads to a map from string to string.
        return found == materials.end() ? nullptr : &found->second.hostData;
    }
};

struct LightShape {
    int32_t kind = -1;  // 0 directional, 1 point; -1 answers nothing active
    double vector[3] = {0, 0, -1};
    // Red, green and blue, followed by the brightness, which the engine reports separately from
    // the colour.
    double color[4] = {1, 0.5, 0.25, 100};
};

// Both queries answer from the one shape. Kind 0 succeeds as directional, kind 1 as an active
// point light, and kind -1 as a point light with `active` false. A refused query leaves its
// outputs unwritten.
struct FakeLight : ILightProvider {
    LightShape shape;
    bool GetDirectionalLight(double direction[3], double color[4], bool& active, bool&) override
    {
        if (shape.kind != 0)
            return false;
        std::copy(shape.vector, shape.vector + 3, direction);
        std::copy(shape.color, shape.color + 4, color);
        active = true;
        return true;
    }
    bool GetPointLight(double position[3], int32_t&, double color[4], bool& active, bool&) override
    {
        if (shape.kind != 1 && shape.kind != -1)
            return false;
        std::copy(shape.vector, shape.vector + 3, position);
        std::copy(shape.color, shape.color + 4, color);
        active = shape.kind == 1;
        return true;
    }
};

// One host object as the host knows it.
struct HostObject {
    // The key in HostScene::objects; putting a second record with the same handle replaces the
    // first.
    uint64_t handle = 0;
    std::vector<ObjectInstance> instances;
    // Belongs to `instances` by position: entry 0 describes instance 0, and so on.
    std::vector<std::map<std::string, std::string>> hostData;
    std::vector<SolidShape> solids;
    // Hides `solids`: the query for a solid mesh then gives null even if that list is filled.
    bool planarOnly = false;
    bool interactive = false;
    bool isLight = false;
    LightShape light;
    double autoScale = 0;
};

// Holds its own copy of the record, and the instance, host data, mesh and light pointers it
// returns lead into this object. They end with it; the materials belong to the scene and live on.
struct FakeObject : IObjectProvider {
    HostObject object;
    FakeMeshProvider meshes;
    FakeMaterials* materials;
    FakeLight light;
    FakeMeshProvider planar;
    FakeObject(const HostObject& o, FakeMaterials* m) : object(o), materials(m)
    {
        meshes.meshes = o.solids;
        light.shape = o.light;
    }
    // The handle itself travels as the pointer value; it is not an address to read through.
    void* GetObjectId() override { return reinterpret_cast<void*>(object.handle); }
    bool IsOccluder() override { return false; }
    bool IsInteractive() override { return object.interactive; }
    double GetAutoScaleSize() override { return object.autoScale; }
    bool IsDirty() override { return true; }
    const std::vector<ObjectInstance>* GetInstances() override { return &object.instances; }
    // Null says that the object has no mesh of the kind asked for. A planar-only object offers an
    // empty planar provider and nothing else, and a light offers no mesh even when its record has
    // solids.
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override
    {
        if (object.planarOnly)
            return kind == kMeshPlanar ? &planar : nullptr;
        return kind == kMeshSolid && !object.isLight ? &meshes : nullptr;
    }
    IMaterialProvider* GetMaterialProvider() override { return materials; }
    ILightProvider* GetLightProvider() override { return object.isLight ? &light : nullptr; }
    const std::vector<std::map<std::string, std::string>>* GetInstanceHostData() override
    {
        return &object.hostData;
    }
};

// An interactive object that provides nothing else.
struct InteractiveObject : IObjectProvider {
    void* GetObjectId() override { return nullptr; }
    bool IsOccluder() override { return false; }
    bool IsInteractive() override { return true; }
    double GetAutoScaleSize() override { return 0; }
    bool IsDirty() override { return false; }
    const std::vector<ObjectInstance>* GetInstances() override { return nullptr; }
    IMeshDataProvider* GetMeshDataProvider(int32_t) override { return nullptr; }
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }
    ILightProvider* GetLightProvider() override { return nullptr; }
};

// The host's scene: what AcquireMeshData answers from.
struct HostScene {
    std::mutex lock;
    std::map<uint64_t, HostObject> objects;
    FakeMaterials materials;
    void Put(const HostObject& o)
    {
        std::lock_guard<std::mutex> guard(lock);
        objects[o.handle] = o;
    }
    std::unique_ptr<FakeObject> Provider(uint64_t handle)
    {
        // The record is copied while the lock is held, so a Put on another thread cannot change it
        // halfway. An unknown handle throws from at(), where AcquireMeshData would answer null.
        std::lock_guard<std::mutex> guard(lock);
        return std::make_unique<FakeObject>(objects.at(handle), &materials);
    }
};

// Lets the engine fetch objects by handle on its own, outside a SyncObject call. It does not own
// the scene, which therefore has to outlive its use by the engine.
struct FakeServices : ClientServices {
    HostScene* scene;
    explicit FakeServices(HostScene* s) : scene(s) {}
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    IObjectProvider* AcquireMeshData(uint64_t handle) override
    {
        std::lock_guard<std::mutex> guard(scene->lock);
        auto found = scene->objects.find(handle);
        // The caller holds this new object until it gives it back to ReleaseMeshData, which
        // deletes it.
        return found == scene->objects.end() ? nullptr : new FakeObject(found->second, &scene->materials);
    }
    void ReleaseMeshData(IObjectProvider* provider) override { delete provider; }
};

// The scene number goes into two fields, visID and reserved[1], while `key` tells the instances of
// an object apart. For `vis` the tests use 0 for normal, 2 for grey and 3 for invisible.
inline ObjectInstance Instance(uint64_t key, uint64_t scene, int32_t flags, int32_t vis = 0,
                               const double* transform = nullptr)
{
    ObjectInstance instance;
    instance.visID = scene;
    instance.sceneGroupID = key;
    instance.reserved[1] = scene;
    instance.flags = flags;
    instance.vis = vis;
    instance.transform = transform;
    return instance;
}

// What a listener received, with the payload copied out.
struct Event {
    // Decides which of the fields below are filled; the rest keep their defaults.
    int32_t kind = 0;
    uint64_t scene = 0;
    IdPair id;
    IdPair second;                  // tessellation id of an object add
    MaterialLists lists;            // object material
    std::string name;               // material add
    TessellationPayload tessellation;
    Sketa::MaterialModifyArgs material;
    Sketa::LightModifyArgs light;
    CameraRecord camera;
    std::vector<uint8_t> parameters;
    double transform[16] = {};
};

struct Listener {
    std::mutex lock;
    std::vector<Event> events;
    // Handed to the engine during listener setup, so a test has to change it before it calls
    // AddEventListener.
    ListenerSettings answer;

    // The returned function refers to this Listener instead of copying it, so Take sees what it
    // stored. The engine calls it from its worker, which is why `events` has a lock.
    ListenerCallback Callback()
    {
        return [this](const SceneEvent& e) {
            Event got;
            got.kind = e.kind;
            got.scene = e.sceneId.second;
            switch (e.kind) {
            // Setup is the one event that the listener answers: its payload is a settings record
            // to be written, hence the const_cast.
            case Event_ListenerSetup:
                *static_cast<ListenerSettings*>(const_cast<void*>(e.payload)) = answer;
                break;
            case Event_ListenerSetdown:
                break;
            case Event_ObjectAdd: {
                const auto* p = static_cast<const ObjectAddPayload*>(e.payload);
                got.id = p->objectId;
                got.second = p->tessellationId;
                break;
            }
            case Event_ObjectModifyTransform: {
                const auto* p = static_cast<const ObjectTransformPayload*>(e.payload);
                got.id = p->objectId;
                std::copy(p->transform, p->transform + 16, got.transform);
                break;
            }
            case Event_ObjectModifyMaterial: {
                const auto* p = static_cast<const ObjectMaterialPayload*>(e.payload);
                got.id = p->objectId;
                got.lists = p->materialLists;
                break;
            }
            case Event_MaterialAdd: {
                const auto* p = static_cast<const MaterialAddPayload*>(e.payload);
                got.id = p->materialId;
                got.name = p->name;
                break;
            }
            case Event_MaterialModify:
                got.material = *static_cast<const Sketa::MaterialModifyArgs*>(e.payload);
                got.id = got.material.materialId;
                break;
            case Event_TessellationModify:
                got.tessellation = *static_cast<const TessellationPayload*>(e.payload);
                got.id = got.tessellation.tessellationId;
                break;
            case Event_LightModify:
                got.light = *static_cast<const Sketa::LightModifyArgs*>(e.payload);
                got.id = got.light.lightId;
                break;
            case Event_CameraModify:
                got.camera = *static_cast<const CameraRecord*>(e.payload);
                break;
            case Event_ProxyObjectModify: {
                const auto* p = static_cast<const ProxyModifyPayload*>(e.payload);
                got.id = p->proxyId;
                got.parameters = p->parameters;
                break;
            }
            default:
                // The remaining kinds carry a bare id pair, such as the removals and the
                // tessellation, light and proxy adds. Change block marks also arrive here, so
                // their payload has to be readable as an IdPair too.
                got.id = *static_cast<const IdPair*>(e.payload);
            }
            // `got` is local up to this point, so the lock is needed for the append alone.
            std::lock_guard<std::mutex> guard(lock);
            events.push_back(std::move(got));
        };
    }
    std::vector<Event> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Event> out;
        // The swap leaves `events` empty, so the next Take returns just what arrived after this
        // one.
        out.swap(events);
        return out;
    }
};

// Reduces events to their kinds, so that one comparison checks both their number and their order.
inline std::vector<int32_t> Kinds(const std::vector<Event>& events)
{
    std::vector<int32_t> kinds;
    for (const Event& e : events)
        kinds.push_back(e.kind);
    return kinds;
}

}  // namespace SyncFakes
