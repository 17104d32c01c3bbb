#include "syncengine/SyncEngine.h"

#include "common/ClientServices.h"
#include "common/SceneProviders.h"
#include "common/Verify.h"
#include "syncengine/EventJournal.h"

#include <cstring>
#include <sstream>

namespace Quorv {

namespace {
constexpr const char* kProcess = "Quorv::SyncEngine::ProcessQueuedOperations";
constexpr const char* kAddListener = "Quorv::SyncEngine::AddEventListener";
}

SyncEngine::SyncEngine()
    : fWorkerQueue([this](QueuedOperationPtr& op) { ProcessQueuedOperations(op); }, 1),
      fProxies([this](int32_t kind, const IdPair& proxyId, const ProxyObjectMgr::ListenerKey& listener,
                      const std::vector<uint8_t>* parameters) {
          QueuedOperationPtr op = NewQueuedOperation();
          op->kind = kind;
          op->proxyId = proxyId;
          op->target = listener.name;
          op->sceneId = listener.sceneId;
          if (parameters)
              op->proxyParameters = std::make_shared<std::vector<uint8_t>>(*parameters);
          Queue(op);
      })
{
    // Nothing runs until the first block end resumes the worker.
    Suspend(false);
    AllocateId();  // id 0 is never handed out
    fDeemphasizedMaterial.materialId = IdPair{0, AllocateId()};
    for (double& channel : fDeemphasizedMaterial.color)
        channel = 0.5;
}

SyncEngine::~SyncEngine()
{
    // Held operations still run while the tables they read exist.
    fDraining = true;
    {
        std::lock_guard<std::mutex> api(fWorkerQueue.fAPILock);
        fWorkerQueue.WaitForAll();
    }
    fClientServices.reset();
    fProxies.Clear();
}

int32_t SyncEngine::Initialize(ClientServices* services)
{
    fClientServices.reset(services);
    return 0;
}

void SyncEngine::Suspend(bool fromWorker)
{
    if (!fromWorker) {
        std::lock_guard<std::mutex> api(fWorkerQueue.fAPILock);
    }
    fWorkerQueue.Suspend(fromWorker);
}

void SyncEngine::WaitForCompletion()
{
    // Held operations would keep the wait from ending, so the worker runs
    // through the whole queue without pausing at a block end, and is paused
    // again afterwards unless a block end is still outstanding.
    fDraining = true;
    {
        std::lock_guard<std::mutex> api(fWorkerQueue.fAPILock);
        fWorkerQueue.WaitForAll();
    }
    std::lock_guard<std::mutex> block(fBlockLock);
    fDraining = false;
    if (fOutstandingBlocks == 0)
        Suspend(false);
}

uint64_t SyncEngine::AllocateId()
{
    std::lock_guard<std::mutex> lock(fIdLock);
    if (!fFreeIds.empty()) {
        const uint64_t id = fFreeIds.back();
        fFreeIds.pop_back();
        return id;
    }
    return fNextId++;
}

void SyncEngine::ReleaseId(uint64_t id)
{
    std::lock_guard<std::mutex> lock(fIdLock);
    if (id >= fNextId)
        return;
    if (id == fNextId - 1)
        --fNextId;
    else
        fFreeIds.push_back(id);
    if (fNextId == fFreeIds.size()) {
        fFreeIds.clear();
        fNextId = 0;
    }
}

QueuedOperationPtr SyncEngine::NewQueuedOperation()
{
    auto op = std::make_shared<QueuedOperation>();
    op->target = fTargetListener;
    return op;
}

void SyncEngine::Queue(const QueuedOperationPtr& op)
{
    fWorkerQueue.AddJobAndWakeOne(op);
}

void SyncEngine::BeginChangeBlock(const IdPair& scene)
{
    if (!fAutoBegin)
        return;
    if (scene == kAllScenes) {
        for (auto& [id, closed] : fChangeBlocks) {
            if (closed) {
                QueueChangeBlockBegin(id);
                closed = false;
            }
        }
        return;
    }
    auto [entry, inserted] = fChangeBlocks.emplace(scene, true);
    (void)inserted;
    if (entry->second) {
        QueueChangeBlockBegin(scene);
        entry->second = false;
    }
}

void SyncEngine::EndChangeBlock(const IdPair& scene)
{
    if (scene == kAllScenes) {
        for (auto& [id, closed] : fChangeBlocks) {
            if (!closed) {
                QueueChangeBlockEnd(id);
                closed = true;
            }
        }
        return;
    }
    auto [entry, inserted] = fChangeBlocks.emplace(scene, true);
    if (inserted)
        return;
    if (!entry->second) {
        QueueChangeBlockEnd(scene);
        entry->second = true;
    }
}

void SyncEngine::QueueChangeBlockBegin(const IdPair& scene)
{
    QueuedOperationPtr op = NewQueuedOperation();
    op->kind = Event_ChangeBlockBegin;
    op->changeCounter = fChangeCounter;
    op->sceneId = scene;
    Queue(op);
}

void SyncEngine::QueueChangeBlockEnd(const IdPair& scene)
{
    QueuedOperationPtr op = NewQueuedOperation();
    op->kind = Event_ChangeBlockEnd;
    op->changeCounter = fChangeCounter++;
    op->sceneId = scene;
    Queue(op);
    std::lock_guard<std::mutex> block(fBlockLock);
    ++fOutstandingBlocks;
    std::lock_guard<std::mutex> api(fWorkerQueue.fAPILock);
    fWorkerQueue.Resume();
}

void SyncEngine::ProcessChanges()
{
    EndChangeBlock(kAllScenes);
}

void SyncEngine::ProcessQueuedOperations(QueuedOperationPtr& op)
{
    // The listener mutex is held for the whole operation, not only around the
    // dispatch. The operation reads the object and light tables and the
    // material tables (record lookup, material lists, tessellation work),
    // and the host's next synchronisation calls change those maps while the
    // worker still drains the previous update: unguarded, a lookup would run
    // into a map being rebalanced, reading freed nodes or crashing. So the
    // scene tables belong to whoever holds the listener mutex: the caller for
    // each synchronisation call that changes them (SyncObject, DeleteObject,
    // SyncCamera), the worker for one operation. The order stays listener
    // mutex, block mutex, group mutexes.
    std::lock_guard<std::recursive_mutex> scene(fListenerMutex);
    std::shared_ptr<ObjectRecord> record;
    if (auto found = fObjects.find(op->objectHandle); found != fObjects.end())
        record = found->second;
    else if (auto light = fLights.find(op->objectHandle); light != fLights.end())
        record = light->second;

    const int32_t kind = op->kind;
    const bool listeners = HasListeners();
    const bool workWithoutListeners = kind == 5 || kind == 6 || kind == 9 || kind == 16 || kind == 17;
    if (!op->cancelled && (listeners || workWithoutListeners)) {
        SceneEvent event;
        event.kind = kind;
        event.sceneId = op->sceneId;
        IdPair id;
        ObjectAddPayload objectAdd;
        ObjectTransformPayload transform;
        MaterialAddPayload material;
        ProxyModifyPayload proxy;
        ObjectMaterialPayload materials;
        Sketa::LightModifyArgs light;
        Sketa::MaterialModifyArgs materialArgs;
        CameraRecord camera;
        bool dispatch = true;
        std::string target = op->target;
        switch (kind) {
        case Event_ChangeBlockBegin:
        case Event_ChangeBlockEnd:
            id = IdPair{0, op->changeCounter};
            event.payload = &id;
            break;
        case Event_TessellationRemove:
            ProcessTessellationRemove(*op, record.get());
            id = op->primaryId;
            event.payload = &id;
            break;
        case Event_TessellationModify:
            // Delivered to each matching listener directly.
            ProcessTessellationModify(*op, record.get());
            dispatch = false;
            break;
        case Event_ObjectModifyMaterial:
            materials.objectId = op->objectId;
            materials.materialLists = BuildMaterialLists(*op, op->materialMode);
            event.payload = &materials;
            break;
        case Event_LightModify:
            if (op->lightData)
                light = *op->lightData;
            if (auto* mesh = std::get_if<Sketa::MeshLight>(&light.record); mesh && record && record->hasTessellation)
                mesh->materialLists = BuildMaterialLists(*op, 0);
            event.payload = &light;
            break;
        case Event_MaterialModify:
            if (op->materialParameters)
                materialArgs = *op->materialParameters;
            event.payload = &materialArgs;
            break;
        case Event_CameraModify: {
            std::lock_guard<std::mutex> cameras(fCameraLock);
            // A scene without a camera gets an all-zero record, which is kept.
            camera = fCameras[op->sceneId];
            event.payload = &camera;
            break;
        }
        case Event_TessellationAdd:
        case Event_LightAdd:
        case Event_LightRemove:
            id = op->primaryId;
            event.payload = &id;
            break;
        case Event_ObjectAdd:
            objectAdd = ObjectAddPayload{op->objectId, op->primaryId};
            event.payload = &objectAdd;
            break;
        case Event_ObjectRemove:
            id = op->objectId;
            event.payload = &id;
            target.clear();  // every listener of the scene loses the object
            break;
        case Event_ObjectModifyTransform:
            transform.objectId = op->objectId;
            if (op->transform) {
                std::memcpy(transform.transform, op->transform->data(), sizeof transform.transform);
            } else {
                const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                std::memcpy(transform.transform, identity, sizeof identity);
            }
            event.payload = &transform;
            break;
        case Event_MaterialAdd:
            material = MaterialAddPayload{op->materialId, op->materialName, {}};
            event.payload = &material;
            break;
        case Event_MaterialRemove:
            id = op->materialId;
            event.payload = &id;
            break;
        case Event_ProxyObjectAdd:
        case Event_ProxyObjectRemove:
            id = op->proxyId;
            event.payload = &id;
            break;
        case Event_ProxyObjectModify:
            proxy.proxyId = op->proxyId;
            if (op->proxyParameters)
                proxy.parameters = *op->proxyParameters;
            event.payload = &proxy;
            break;
        default:
            dispatch = false;
            break;
        }
        if (kind == Event_ChangeBlockEnd) {
            std::unique_lock<std::mutex> block(fBlockLock);
            if (!VERIFYMSG(kProcess, __LINE__, fOutstandingBlocks > 0, "Event_ChangeBlockEnd with no Begin")) {
                dispatch = false;
            } else {
                block.unlock();
                DispatchEvent(event, target);
                block.lock();
                dispatch = false;
                if (fOutstandingBlocks-- == 1 && !fDraining)
                    Suspend(true);
            }
        }
        if (dispatch)
            DispatchEvent(event, target);
    }
    if (record) {
        std::lock_guard<std::mutex> lock(record->recordMutex);
        record->pending.erase(op);
    }
}

void SyncEngine::DispatchEvent(SceneEvent& event, const std::string& target)
{
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    const IdPair scene = event.sceneId;
    for (const ListenerEntry& entry : fListeners) {
        if ((scene == kAllScenes || scene == entry.sceneId) && (target.empty() || target == entry.name))
            DeliverToListener(entry, event);
    }
}

void SyncEngine::DeliverToListener(const ListenerEntry& entry, SceneEvent& event)
{
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    if (event.kind == Event_ChangeBlockBegin) {
        // Held until the block brings this listener something.
        fPendingBegins.emplace(entry, *static_cast<const IdPair*>(event.payload));
        return;
    }
    if (auto held = fPendingBegins.find(entry); held != fPendingBegins.end()) {
        const IdPair changeId = held->second;
        fPendingBegins.erase(held);
        if (event.kind == Event_ChangeBlockEnd)
            return;
        SceneEvent begin;
        begin.kind = Event_ChangeBlockBegin;
        begin.sceneId = entry.sceneId;
        begin.payload = &changeId;
        entry.callback(begin);
        if (Journaled(entry))
            JournalEvent(begin, fJournalFolder);
    }
    event.sceneId = entry.sceneId;
    entry.callback(event);
    if (Journaled(entry)) {
        JournalEvent(event, fJournalFolder);
        if (event.kind == Event_ListenerSetdown)
            fJournalListener.clear();
    }
}

bool SyncEngine::Journaled(const ListenerEntry& entry) const
{
    return !fJournalListener.empty() && entry.name == fJournalListener;
}

std::string SyncEngine::Debug(const std::string& commandLine, const std::map<std::string, std::string>* values)
{
    std::istringstream words(commandLine);
    std::string command, argument;
    words >> command >> argument;
    if (command == "sketaLog") {
        WaitForCompletion();
        // The worker is idle: no event is half written when the name changes.
        std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
        fJournalListener = argument;
        return "ok";
    }
    if (command == "sketaReplay") {
        if (!values)
            return "bad syntax";
        // The entry names the registered listener that receives the replay.
        auto target = values->find("renderPluginCallback");
        if (target == values->end())
            return "bad data";
        ListenerCallback callback;
        for (const ListenerEntry& entry : Listeners()) {
            if (entry.name == target->second)
                callback = entry.callback;
        }
        if (!callback)
            return "bad data";
        ReplayJournal(JournalFolder(), callback);
        return "ok";
    }
    return {};
}

void SyncEngine::SetJournalFolder(const std::string& folder)
{
    WaitForCompletion();
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    fJournalFolder = folder;
}

std::string SyncEngine::JournalFolder()
{
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    return fJournalFolder;
}

void SyncEngine::AddEventListener(const std::string& name, ListenerCallback callback, uint64_t sceneId)
{
    WaitForCompletion();
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    fForwarding = true;
    ListenerEntry entry{callback, name, IdPair{0, sceneId}, {}};
    ListenerSettings settings;
    SceneEvent setup;
    setup.kind = Event_ListenerSetup;
    setup.sceneId = entry.sceneId;
    setup.payload = &settings;
    DeliverToListener(entry, setup);
    fTargetListener = name;
    if (settings.tessellationQuality < 0 || settings.tessellationQuality > 3)
        settings.tessellationQuality = 4;
    entry.settings = settings;
    fListeners.insert(entry);

    // The new listener learns every material again.
    fMaterials.sceneMaterialUse.erase(entry.sceneId);
    for (const auto& [hostKey, known] : fMaterials.hostMaterials)
        fMaterials.changedMaterials.insert(hostKey);
    for (const auto& [colourKey, known] : fMaterials.colourMaterials)
        fMaterials.changedMaterials.insert(colourKey);

    BeginChangeBlock(entry.sceneId);
    QueuedOperationPtr add = NewQueuedOperation();
    add->kind = Event_MaterialAdd;
    add->materialId = fDeemphasizedMaterial.materialId;
    add->materialName = "deemphasized_material";
    add->sceneId = entry.sceneId;
    Queue(add);
    QueuedOperationPtr modify = NewQueuedOperation();
    modify->kind = Event_MaterialModify;
    modify->materialParameters = std::make_shared<Sketa::MaterialModifyArgs>(fDeemphasizedMaterial);
    modify->sceneId = entry.sceneId;
    Queue(modify);

    // Replay: every object and light as new, addressed to this listener only.
    fAutoBegin = false;
    auto replay = [this](std::map<uint64_t, std::shared_ptr<ObjectRecord>>& records, const char* missing) {
        // SyncObject may add to the table it walks; walk a snapshot.
        std::vector<std::shared_ptr<ObjectRecord>> snapshot;
        for (auto& [handle, record] : records)
            snapshot.push_back(record);
        for (const std::shared_ptr<ObjectRecord>& record : snapshot) {
            record->materialLists.clear();
            HeldObjectProvider provider(fClientServices.get(), record->handle);
            if (!VERIFYMSG(kAddListener, __LINE__, provider != nullptr, "%s", missing))
                continue;
            SyncObject(provider.get());
        }
    };
    replay(fObjects, "unable to create provider -- new event listener will be missing this object");
    replay(fLights, "unable to create provider -- new event listener will be missing this light");
    fAutoBegin = true;
    {
        std::lock_guard<std::mutex> cameras(fCameraLock);
        if (!fCameras.empty()) {
            QueuedOperationPtr camera = NewQueuedOperation();
            camera->kind = Event_CameraModify;
            camera->sceneId = entry.sceneId;
            Queue(camera);
        }
    }
    EndChangeBlock(entry.sceneId);
    fTargetListener.clear();
}

void SyncEngine::AddEventListener(const std::string& name, EventListener listener, uint64_t sceneId)
{
    AddEventListener(name, ListenerCallback([listener](const SceneEvent& event) { listener(&event); }), sceneId);
}

void SyncEngine::RemoveEventListener(const std::string& name, uint64_t sceneId)
{
    const IdPair scene{0, sceneId};
    EndChangeBlock(scene);
    WaitForCompletion();
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    fForwarding = true;
    for (auto it = fListeners.begin(); it != fListeners.end(); ++it) {
        if (it->name == name && it->sceneId == scene) {
            ListenerEntry entry = *it;
            fProxies.DropListener(ProxyObjectMgr::ListenerKey{entry.name, entry.sceneId});
            SceneEvent setdown;
            setdown.kind = Event_ListenerSetdown;
            setdown.sceneId = scene;
            DeliverToListener(entry, setdown);
            fPendingBegins.erase(entry);
            fListeners.erase(it);
            break;
        }
    }
    if (fListeners.empty()) {
        fObjects.clear();
        fLights.clear();
        fMaterials.Clear();
        fAutoRotateSet.clear();
    }
}

int32_t SyncEngine::Deinitialize()
{
    WaitForCompletion();
    {
        std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
        for (const ListenerEntry& entry : fListeners) {
            SceneEvent setdown;
            setdown.kind = Event_ListenerSetdown;
            setdown.sceneId = entry.sceneId;
            DeliverToListener(entry, setdown);
        }
        fListeners.clear();
        fPendingBegins.clear();
    }
    WaitForCompletion();
    return 0;
}

bool SyncEngine::DeleteScene(uint64_t sceneId)
{
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    for (const ListenerEntry& entry : fListeners) {
        if (entry.name.empty() && entry.sceneId == IdPair{0, sceneId})
            fForwarding = false;
    }
    return true;
}

std::vector<ListenerEntry> SyncEngine::Listeners()
{
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    return std::vector<ListenerEntry>(fListeners.begin(), fListeners.end());
}

}  // namespace Quorv
