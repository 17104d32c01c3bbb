#pragma once
// The engine mode that draws nothing: it keeps enough of the host's scene to
// tell what changed and hands the changes, as scene events in change blocks,
// to registered listeners. The calling thread queues operations; one worker
// turns them into events. The worker runs only while a block end is
// outstanding, so one host update reaches a listener in one burst.

#include "common/IGraphicsEngine.h"
#include "common/ThreadGroup.h"
#include "syncengine/ProxyObjectMgr.h"
#include "syncengine/SceneEvents.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Quorv {

class ClientServices;
class IObjectProvider;
class ILightProvider;
struct ObjectInstance;

// A UUID's 16 bytes as an id: the second eight bytes are the pair's first word.
IdPair UUIDToIdPair(const uint8_t bytes[16]);
// Reads a UUID written as 32 hexadecimal digits (dashes and braces allowed).
bool ParseUUID(const std::string& text, IdPair& id);

using ListenerCallback = std::function<void(const SceneEvent&)>;

struct ListenerEntry {
    ListenerCallback callback;
    std::string name;
    IdPair sceneId;
    ListenerSettings settings;
};
struct ListenerOrder {
    bool operator()(const ListenerEntry& a, const ListenerEntry& b) const
    {
        if (!(a.sceneId == b.sceneId))
            return a.sceneId < b.sceneId;
        return a.name < b.name;
    }
};

struct QueuedOperation {
    int32_t kind = 0;
    uint64_t objectHandle = ~uint64_t(0);
    IdPair primaryId;
    IdPair materialId;
    std::string materialName;
    IdPair objectId;
    int32_t materialMode = 0;
    IdPair proxyId;
    std::shared_ptr<Matrix4> transform;  // null: identity
    std::shared_ptr<Sketa::LightModifyArgs> lightData;
    std::shared_ptr<Sketa::MaterialModifyArgs> materialParameters;
    std::shared_ptr<std::vector<uint8_t>> proxyParameters;
    uint32_t changeCounter = 0;
    bool cancelled = false;
    std::string target;  // empty: every matching listener
    IdPair sceneId = kAllScenes;
};
using QueuedOperationPtr = std::shared_ptr<QueuedOperation>;

// Instances are compared by four of the five key words; the reference id is ignored.
struct InstanceRecordKey {
    uint64_t visID = 0;
    uint64_t sceneGroupID = 0;
    uint64_t layerID = 0;
    uint64_t scenePathID = 0;
    bool operator<(const InstanceRecordKey& o) const
    {
        return std::tie(visID, sceneGroupID, layerID, scenePathID) <
               std::tie(o.visID, o.sceneGroupID, o.layerID, o.scenePathID);
    }
};

struct InstanceRecord {
    IdPair objectId;
    int32_t vis = 0;  // as last sent
    Matrix4 transform = kIdentity;
    IdPair uuid;
    IdPair scene;  // (0, instanceScene): removals go where the add went
};

// The engine's record of a synchronised object or light.
struct ObjectRecord {
    uint64_t handle = 0;
    MaterialLists materialLists;
    IdPair tessellationId;
    std::map<InstanceRecordKey, InstanceRecord> instances;
    int32_t meshFlags = 0;  // 0x200 and 0x400 ask for auto-rotation
    double autoScaleSize = 0;
    bool hasTessellation = false;  // lights only
    std::mutex recordMutex;        // guards `pending` only
    std::set<QueuedOperationPtr> pending;
};

// A material the engine made from a host material or a plain colour.
struct KnownMaterial {
    IdPair key;
    double color[4] = {0, 0, 0, 0};
    std::string name;
    std::string materialHandle;
    std::string meshDataInfo;
    std::shared_ptr<Sketa::MaterialModifyArgs> arguments;
};

// What the engine remembers of the materials its listeners were told about.
struct SyncMaterialTables {
    std::map<IdPair, std::map<IdPair, int32_t>> sceneMaterialUse;  // scene -> material -> uses
    std::map<IdPair, IdPair> materialHosts;                        // material key -> (0, host id)
    std::multimap<IdPair, KnownMaterial> hostMaterials;            // (0, host id) -> material
    std::map<IdPair, KnownMaterial> colourMaterials;               // (0, colour key) -> material
    std::set<IdPair> changedMaterials;                             // host and colour keys
    std::map<IdPair, std::set<IdPair>> removedSceneMaterials;      // scene -> materials removed there

    void Clear()
    {
        sceneMaterialUse.clear();
        materialHosts.clear();
        hostMaterials.clear();
        colourMaterials.clear();
        changedMaterials.clear();
        removedSceneMaterials.clear();
    }
};

struct AutoRotateEntry {
    Matrix4 transform = kIdentity;
    ObjectRecord* record = nullptr;
};

// The engine camera's billboard turn, which the rendering side supplies: the
// rotation (with the uniform auto-scale, when asked for) that turns an object
// at `position` towards the camera.
class IBillboardProvider {
public:
    virtual ~IBillboardProvider() = default;
    virtual Matrix4 BillboardTransform(ICameraProvider& camera, const double position[3], bool verticalOnly,
                                       bool faceCamera, double autoScaleSize) = 0;
};

// The engine camera's own turn: the host camera becomes an engine camera and
// answers for each object.
class EngineCameraBillboards : public IBillboardProvider {
public:
    Matrix4 BillboardTransform(ICameraProvider& camera, const double position[3], bool verticalOnly,
                               bool faceCamera, double autoScaleSize) override;
};

// The engine mode that draws nothing (see the top of this file). It answers
// the operations it does not serve with their fixed results.
class SyncEngine : public IGraphicsEngine {
public:
    // Instance flags.
    static constexpr int32_t kTransformChanged = 0x1;
    static constexpr int32_t kDeletedInstance = 0x20;
    static constexpr int32_t kNewInstance = 0x80;
    static constexpr int32_t kSkipBits = 0x3FB;

    SyncEngine();
    ~SyncEngine() override;
    SyncEngine(const SyncEngine&) = delete;
    SyncEngine& operator=(const SyncEngine&) = delete;

    int32_t Initialize(ClientServices* services) override;  // takes ownership
    int32_t Deinitialize() override;
    bool NewScene(SceneKey) override { return true; }
    bool DeleteScene(SceneKey sceneId) override;
    void ProcessChanges() override;
    int32_t SyncObject(IObjectProvider* provider) override;
    void DeleteObject(uint64_t handle) override;
    // The scene is the third argument; the view key is not used.
    int32_t SyncCamera(ICameraProvider* camera, ViewKey view, uint64_t sceneId, bool remove) override;
    // Objects that face the camera turn with the engine camera unless another
    // billboard provider is set (borrowed; null: they do not turn).
    void SetBillboardProvider(IBillboardProvider* provider) { fBillboards = provider; }
    void AddEventListener(const std::string& name, ListenerCallback callback, uint64_t sceneId);
    void AddEventListener(const std::string& name, EventListener listener, uint64_t sceneId) override;
    void RemoveEventListener(const std::string& name, uint64_t sceneId) override;
    void DefineProxyObject(const std::string& name, uint64_t sceneId, const IdPair& proxyId, const IdPair& uuid,
                           std::vector<uint8_t> parameters, bool showInstance);
    void DefineProxyObject(const std::string& name, uint64_t sceneId, UUID proxy, UUID object, const void* proxyData,
                           bool flag) override;
    void DeleteProxyObject(const std::string& name, uint64_t sceneId, const IdPair& proxyId);
    void DeleteProxyObject(const std::string& name, uint64_t sceneId, UUID proxy) override;

    // The operations this engine answers with a constant.
    int32_t RenderScene(const int32_t[4], int32_t, int32_t, int32_t, const ShadingOptions*, uint16_t,
                        SceneKey) override { return 0; }
    bool PreemptiveRenderScene(uint16_t, SceneKey) override { return false; }
    bool TestSceneRay(const double[3], const double[3], double*) override { return false; }
    int32_t SerializeScene(const std::string&) override { return 0; }
    bool DeSerializeScene(const std::string&, IMaterialsHandler*, ISceneHandler*) override { return false; }
    int32_t ExportScene(ISceneExportSink*) override { return 0; }
    int32_t ExportScene(IMaterialsHandler*, ISceneHandler*) override { return 0; }
    int32_t SetEdgeOverride(int32_t, const float*, const float*, int32_t) override { return 0; }
    int32_t RenderDynamicObjects(uint16_t, int32_t, int32_t, SceneKey) override { return 0; }
    int32_t DeleteUnusedMaterials() override { return 0; }
    int32_t DeleteMaterial(int64_t) override { return 0; }
    int32_t DeleteMaterialNoChecks(int64_t) override { return 0; }
    int32_t SyncDynamicObject(IObjectProvider*) override { return 0; }
    void SyncCrop(IMeshDataProvider*, uint64_t, uint64_t) override {}
    int32_t SyncClipPlanes(const ClipPlaneSet*) override { return 0; }
    int32_t SyncScreenCamera(ICameraProvider*, ViewKey, uint64_t, bool) override { return 0; }
    int32_t SyncBackgroundCamera(double, double, double, double, double, double, uint64_t, uint64_t, void*,
                                 int32_t) override { return 0; }
    int32_t SyncBackgroundCamera(ICameraProvider*, void*, int32_t) override { return 0; }
    int32_t SyncBackground(IBackgroundProvider*, int32_t) override { return 0; }
    int32_t DeleteBackground(void*) override { return 0; }
    int32_t SyncOptions(IOptionsProvider*) override { return 0; }
    int32_t InitTileRender(const double[4], int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           bool) override { return 0; }
    int32_t GetTileRenderData(double[4], int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                              bool*) override { return 0; }
    int32_t SyncDepthOffset(double, double) override { return 0; }
    int32_t SyncClearColor(std::array<float, 4>) override { return 0; }
    int32_t SyncClearDepth(double) override { return 0; }
    int32_t SyncHorizonColors() override { return 0; }
    int32_t SyncClipVolume(const ClipVolume*, const float[4], const float[4]) override { return 0; }
    int32_t GetRenderingCapabilities(RenderingCapabilities**) override { return 0; }
    int32_t GetModelBoundingCube(double[3], double[3], SceneKey) override { return 0; }
    int32_t HostSession(int32_t) override { return 0; }
    int32_t JoinSession(const char*, int32_t) override { return 0; }
    int32_t DisconnectSession() override { return 0; }
    int32_t RunDiagnosticsDialog() override { return 0; }
    int32_t ReloadShaders() override { return 0; }
    int32_t NewResource(const std::string&, const std::vector<char>&) override { return 0; }
    int32_t LoadResourcesFromDisk() override { return 0; }
    // The folder the journal and its side files are written to and replayed
    // from (empty, the default: the current directory). Waits until the
    // worker is idle, so no journal is half written when it changes.
    void SetJournalFolder(const std::string& folder);
    std::string JournalFolder();
    // The journal commands: "sketaLog <listener>" and "sketaReplay".
    std::string Debug(const std::string& commandLine, const std::map<std::string, std::string>* values) override;
    int32_t Idle(bool*) override { return 0; }
    void ChangeLayerVisibility(int32_t, int32_t) override {}
    void ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities) override { visibilities.clear(); }
    void LoadSceneWithDeSerializedCamera(const char*, double*, double*, double*, int32_t*) override {}
    void LoadMaterialsFile(const char*) override {}
    // The engine's own appended operation: it picks nothing.
    std::string Pick() { return {}; }

    QueuedOperationPtr NewQueuedOperation();
    // Appends the operation to the worker's queue and wakes the worker; a
    // paused worker holds it.
    void Queue(const QueuedOperationPtr& op);
    void BeginChangeBlock(const IdPair& scene);
    void EndChangeBlock(const IdPair& scene);
    void QueueChangeBlockBegin(const IdPair& scene);
    void QueueChangeBlockEnd(const IdPair& scene);
    void DispatchEvent(SceneEvent& event, const std::string& target);
    void DeliverToListener(const ListenerEntry& entry, SceneEvent& event);
    uint64_t AllocateId();
    void ReleaseId(uint64_t id);
    void ProcessQueuedOperations(QueuedOperationPtr& op);
    // Pauses the worker; from outside the worker it first passes the group's API lock once.
    void Suspend(bool fromWorker);

    // The records whose pending sets the worker clears; keyed by host handle.
    std::map<uint64_t, std::shared_ptr<ObjectRecord>>& Objects() { return fObjects; }
    std::map<uint64_t, std::shared_ptr<ObjectRecord>>& Lights() { return fLights; }
    SyncMaterialTables& MaterialTables() { return fMaterials; }
    std::unordered_map<IdPair, AutoRotateEntry, IdPairHash>& AutoRotateSet() { return fAutoRotateSet; }
    ProxyObjectMgr& Proxies() { return fProxies; }
    std::vector<ListenerEntry> Listeners();
    bool Forwarding() const { return fForwarding; }
    IdPair DeemphasizedMaterialID() const { return fDeemphasizedMaterial.materialId; }
    // Waits until no operation is held, waiting or running.
    void WaitForCompletion();

private:
    struct SceneChanges;
    // Queues `op` after registering it in the record's pending set.
    void QueuePending(ObjectRecord& record, const QueuedOperationPtr& op);
    bool HasListeners();
    void AutoRotate(ICameraProvider& camera, const IdPair& scene);
    bool Journaled(const ListenerEntry& entry) const;
    void QueueTessellationModify(ObjectRecord& record, const IdPair& scene);
    QueuedOperationPtr NewObjectOperation(int32_t kind, const ObjectRecord& record, const IdPair& scene);
    void QueueSceneChanges(ObjectRecord& record, const IdPair& scene, SceneChanges& changes);
    bool RemoveInstance(ObjectRecord& record, bool isLight, const InstanceRecord& instance, const IdPair& scene,
                        bool shown);
    void SyncLightInstance(ObjectRecord& record, ILightProvider& light, const InstanceRecord& instance,
                           const IdPair& scene);
    void ProcessTessellationRemove(const QueuedOperation& op, ObjectRecord* record);
    void ProcessTessellationModify(const QueuedOperation& op, ObjectRecord* record);
    MaterialLists BuildMaterialLists(const QueuedOperation& op, int32_t materialMode);

    ThreadGroup<QueuedOperationPtr> fWorkerQueue;
    std::unique_ptr<ClientServices> fClientServices;
    std::mutex fIdLock;
    uint64_t fNextId = 0;
    std::vector<uint64_t> fFreeIds;
    std::map<uint64_t, std::shared_ptr<ObjectRecord>> fObjects;
    std::map<uint64_t, std::shared_ptr<ObjectRecord>> fLights;
    std::recursive_mutex fListenerMutex;
    std::multiset<ListenerEntry, ListenerOrder> fListeners;
    std::map<IdPair, bool> fChangeBlocks;  // true: closed
    std::map<ListenerEntry, IdPair, ListenerOrder> fPendingBegins;
    uint32_t fChangeCounter = 1;
    std::mutex fBlockLock;
    int32_t fOutstandingBlocks = 0;
    std::mutex fCameraLock;
    std::map<IdPair, CameraRecord> fCameras;
    uint32_t fLastCameraChange = 0;
    SyncMaterialTables fMaterials;
    std::unordered_map<IdPair, AutoRotateEntry, IdPairHash> fAutoRotateSet;
    std::string fTargetListener;
    std::string fJournalListener;
    std::string fJournalFolder;
    bool fAutoBegin = true;
    Sketa::MaterialModifyArgs fDeemphasizedMaterial;
    bool fForwarding = true;
    ProxyObjectMgr fProxies;
    EngineCameraBillboards fEngineBillboards;
    IBillboardProvider* fBillboards = &fEngineBillboards;
    std::atomic<bool> fDraining{false};
};

}  // namespace Quorv
