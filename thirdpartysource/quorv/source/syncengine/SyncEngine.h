#pragma once
// The engine mode that draws nothing: it keeps enough of the host's scene to
// tell what changed and hands the changes, as scene events in change blocks,
// to registered listeners. The calling thread queues operations; one worker
// turns them into events. The worker runs only while a block end is
// outstanding, so one host update reaches a listener in one burst.

#include "common/ThreadGroup.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Quorv {

class ClientServices;

struct IdPair {
    uint64_t first = 0;
    uint64_t second = 0;
    bool operator<(const IdPair& o) const { return first != o.first ? first < o.first : second < o.second; }
    bool operator==(const IdPair& o) const { return first == o.first && second == o.second; }
};
// Stands for every scene.
inline constexpr IdPair kAllScenes{0, ~uint64_t(0)};

enum SceneEventKind : int32_t {
    Event_ChangeBlockBegin = 1,
    Event_ChangeBlockEnd = 2,
    Event_ListenerSetup = 3,
    Event_ListenerSetdown = 4,
    Event_TessellationAdd = 5,
    Event_TessellationRemove = 6,
    Event_TessellationModify = 7,
    Event_ObjectAdd = 8,
    Event_ObjectRemove = 9,
    Event_ObjectModifyTransform = 10,
    Event_ObjectModifyMaterial = 11,
    Event_MaterialAdd = 12,
    Event_MaterialRemove = 13,
    Event_MaterialModify = 14,
    Event_CameraModify = 15,
    Event_LightAdd = 16,
    Event_LightRemove = 17,
    Event_LightModify = 18,
    Event_ProxyObjectAdd = 19,
    Event_ProxyObjectModify = 20,
    Event_ProxyObjectRemove = 21,
};

struct SceneEvent {
    int32_t kind = 0;
    IdPair sceneId;
    uint64_t reserved = 0;
    const void* payload = nullptr;  // lives for the call only
};

// Payloads of the kinds that carry more than one id.
struct ObjectAddPayload {
    IdPair objectId;
    IdPair tessellationId;
};
struct ObjectTransformPayload {
    IdPair objectId;
    double transform[16];
};
struct MaterialAddPayload {
    IdPair materialId;
    std::string name;
};
struct ProxyModifyPayload {
    IdPair proxyId;
    std::vector<uint8_t> parameters;
};

struct ListenerSettings {
    int32_t tessellationQuality = 4;
    bool autoRotateObjects = false;
    bool flipNormals = false;
    bool flipTriangleWinding = false;
    int64_t hostDataIdentifier = -1;
    uint64_t hostDataSize = 0;
};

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
    std::shared_ptr<std::array<double, 16>> transform;  // null: identity
    std::shared_ptr<std::vector<uint8_t>> proxyParameters;
    uint32_t changeCounter = 0;
    bool cancelled = false;
    std::string target;  // empty: every matching listener
    IdPair sceneId = kAllScenes;
};
using QueuedOperationPtr = std::shared_ptr<QueuedOperation>;

// The engine's record of a synchronised object or light: its pending operations.
struct SyncRecord {
    std::mutex lock;
    std::set<QueuedOperationPtr> pending;
};

class SyncEngine {
public:
    SyncEngine();
    ~SyncEngine();
    SyncEngine(const SyncEngine&) = delete;
    SyncEngine& operator=(const SyncEngine&) = delete;

    int32_t Initialize(ClientServices* services);  // takes ownership
    int32_t Deinitialize();
    bool NewScene(uint64_t sceneId) { (void)sceneId; return true; }
    bool DeleteScene(uint64_t sceneId);
    void ProcessChanges();
    void AddEventListener(const std::string& name, ListenerCallback callback, uint64_t sceneId);
    void RemoveEventListener(const std::string& name, uint64_t sceneId);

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
    std::map<uint64_t, std::shared_ptr<SyncRecord>>& Objects() { return fObjects; }
    std::map<uint64_t, std::shared_ptr<SyncRecord>>& Lights() { return fLights; }
    std::vector<ListenerEntry> Listeners();
    bool Forwarding() const { return fForwarding; }
    IdPair DeemphasizedMaterialID() const { return fDeemphasizedMaterial; }
    // Waits until no operation is held, waiting or running.
    void WaitForCompletion();

private:
    ThreadGroup<QueuedOperationPtr> fWorkerQueue;
    std::unique_ptr<ClientServices> fClientServices;
    std::mutex fIdLock;
    uint64_t fNextId = 0;
    std::vector<uint64_t> fFreeIds;
    std::map<uint64_t, std::shared_ptr<SyncRecord>> fObjects;
    std::map<uint64_t, std::shared_ptr<SyncRecord>> fLights;
    std::recursive_mutex fListenerMutex;
    std::multiset<ListenerEntry, ListenerOrder> fListeners;
    std::map<IdPair, bool> fChangeBlocks;  // true: closed
    std::map<ListenerEntry, IdPair, ListenerOrder> fPendingBegins;
    uint32_t fChangeCounter = 1;
    std::mutex fBlockLock;
    int32_t fOutstandingBlocks = 0;
    std::string fTargetListener;
    bool fAutoBegin = true;
    IdPair fDeemphasizedMaterial;
    bool fForwarding = true;
    std::atomic<bool> fDraining{false};
};

}  // namespace Quorv
