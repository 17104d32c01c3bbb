// Object synchronisation of the sync engine: what it remembers of each host
// object, how SyncObject and DeleteObject turn the differences into queued
// operations, and the worker-side work of tessellations and material lists.

#include "syncengine/SyncEngine.h"

#include "common/ClientServices.h"
#include "common/SceneProviders.h"
#include "common/Verify.h"
#include "syncengine/SolidMeshAccess.h"

#include <cctype>
#include <cstring>

namespace Quorv {

namespace {
constexpr const char* kSyncObject = "Quorv::SyncEngine::SyncObject";
constexpr const char* kProcess = "Quorv::SyncEngine::ProcessQueuedOperations";
constexpr const char* kMaterialList =
    "Quorv::SyncEngine::ProcessQueuedOperations::<lambda_8355e3577efda04af381271a8bf0cb6f>::operator ()";

// Without a host matrix the instance gets the identity. Otherwise exactly 16 doubles are read.
Matrix4 CopyTransform(const double* transform)
{
    Matrix4 out = kIdentity;
    if (transform)
        std::memcpy(out.data(), transform, sizeof(double) * 16);
    return out;
}

}  // namespace

// Each group of eight bytes is read with its most significant byte first, whatever the byte order
// of the machine. Bytes 00 to 0F give the words 0001020304050607 and 08090A0B0C0D0E0F, and the
// pair holds the latter first.
IdPair UUIDToIdPair(const uint8_t bytes[16])
{
    uint64_t words[2] = {0, 0};
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < 8; ++i)
            words[w] = (words[w] << 8) | bytes[8 * w + i];
    }
    // The second word comes first in the pair.
    return IdPair{words[1], words[0]};
}

// The id is written only on success, so after a failure the caller still has its old value.
bool ParseUUID(const std::string& text, IdPair& id)
{
    // 32 hexadecimal digits; braces and dashes are ignored.
    uint8_t bytes[16] = {};
    int digits = 0;
    for (const char c : text) {
        if (c == '-' || c == '{' || c == '}')
            continue;
        // Refusing a 33rd digit here also keeps the index below within the 16 bytes. The cast is
        // needed because the character functions are undefined for negative values.
        if (!std::isxdigit(static_cast<unsigned char>(c)) || digits == 32)
            return false;
        const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        // Two digits share a byte, the first ending up in the high half: "a1" gives 0A after the
        // first digit and A1 after the second.
        bytes[digits / 2] = static_cast<uint8_t>((bytes[digits / 2] << 4) | value);
        ++digits;
    }
    if (digits != 32)
        return false;
    id = UUIDToIdPair(bytes);
    return true;
}

// The operation is recorded in the record before it is queued, so DeleteObject can find and cancel
// it from the moment it is in the queue. The record's mutex is released before the queue is
// entered.
void SyncEngine::QueuePending(ObjectRecord& record, const QueuedOperationPtr& op)
{
    {
        std::lock_guard<std::mutex> lock(record.recordMutex);
        record.pending.insert(op);
    }
    Queue(op);
}

// Fills in what object operations have in common. The primary and object ids stay for the caller,
// since their meaning depends on the kind.
QueuedOperationPtr SyncEngine::NewObjectOperation(int32_t kind, const ObjectRecord& record, const IdPair& scene)
{
    QueuedOperationPtr op = NewQueuedOperation();
    op->kind = kind;
    op->objectHandle = record.handle;
    op->sceneId = scene;
    return op;
}

bool SyncEngine::HasListeners()
{
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    return !fListeners.empty();
}

void SyncEngine::QueueTessellationModify(ObjectRecord& record, const IdPair& scene)
{
    // Only listeners want the geometry itself.
    if (!HasListeners())
        return;
    QueuedOperationPtr modify = NewObjectOperation(Event_TessellationModify, record, scene);
    modify->primaryId = record.tessellationId;
    QueuePending(record, modify);
}

// What one pass over the instances found for one scene. Collecting it first lets the shared
// tessellation be announced once per scene, ahead of the objects that use it.
struct SyncEngine::SceneChanges {
    struct Added {
        IdPair objectId;
        int32_t vis;
        Matrix4 transform;
    };
    bool needsTessellation = false;
    std::vector<Added> added;
    // Pairs of object id and new vis value, for known instances whose vis changed.
    std::vector<std::pair<IdPair, int32_t>> modified;
};

// Announces the removal if listeners may see the instance, and in any case gives back its id and
// ends its auto-rotation. The caller erases the instance from the record. Returns whether a
// removal was queued.
bool SyncEngine::RemoveInstance(ObjectRecord& record, bool isLight, const InstanceRecord& instance,
                                const IdPair& scene, bool shown)
{
    const bool queued = fForwarding && shown;
    if (queued) {
        QueuedOperationPtr op = NewObjectOperation(isLight ? Event_LightRemove : Event_ObjectRemove, record, scene);
        op->objectId = instance.objectId;
        op->primaryId = isLight ? instance.objectId : record.tessellationId;
        QueuePending(record, op);
    }
    ReleaseId(instance.objectId.second);
    fAutoRotateSet.erase(instance.objectId);
    return queued;
}

// Compares the provider's instances with the remembered ones and queues the differences. Removals,
// transform changes and lights are queued during the pass; added objects and changed materials are
// collected per scene and queued at the end. Returns 1 when the provider is null or refused or a
// check fails, and 0 otherwise.
int32_t SyncEngine::SyncObject(IObjectProvider* provider)
{
    if (!provider)
        return 1;
    // Changes the scene tables, which the worker reads under this mutex
    // (ProcessQueuedOperations says why).
    std::lock_guard<std::recursive_mutex> scene(fListenerMutex);
    BeginChangeBlock(kAllScenes);
    const uint64_t handle = reinterpret_cast<uint64_t>(provider->GetObjectId());
    // With a target listener set, the known state is replayed: every instance counts as new, but
    // the ids already given out are kept, so none are allocated.
    const bool replaying = !fTargetListener.empty();
    if (provider->IsInteractive())
        return 1;
    // Refuses objects that have only planar or point meshes. One with no mesh provider at all
    // passes, as a light may have none.
    if (!provider->GetMeshDataProvider(kMeshSolid) &&
        (provider->GetMeshDataProvider(kMeshPlanar) || provider->GetMeshDataProvider(kMeshPoint)))
        return 1;

    ILightProvider* light = provider->GetLightProvider();
    const bool isLight = light != nullptr;
    auto& table = isLight ? fLights : fObjects;
    // The lookup creates an empty slot for an unknown handle. The slot is a reference into the
    // table, so filling it stores the record.
    std::shared_ptr<ObjectRecord>& slot = table[handle];
    if (!slot) {
        slot = std::make_shared<ObjectRecord>();
        slot->handle = handle;
        if (!isLight) {
            slot->autoScaleSize = provider->GetAutoScaleSize();
            if (!replaying)
                slot->tessellationId = IdPair{0, AllocateId()};
        }
    } else if (!isLight && replaying) {
        slot->handle = handle;
        slot->autoScaleSize = provider->GetAutoScaleSize();
    }
    ObjectRecord& record = *slot;

    const std::vector<ObjectInstance>* instances = provider->GetInstances();
    const std::vector<std::map<std::string, std::string>>* hostData = provider->GetInstanceHostData();
    // Counts the host data entries used, not the instances. If the first of three instances is
    // known and the other two are new, those two take entries 0 and 1.
    size_t hostIndex = 0;
    std::map<IdPair, SceneChanges> scenes;
    if (instances) {
        for (const ObjectInstance& source : *instances) {
            const int32_t flags = replaying ? kNewInstance : source.flags;
            // Zero flags mean that the host reports no change for this instance.
            if (flags == 0 || (source.instanceWords[1] & kSkipBits) != 0)
                continue;
            // An instance is recognised by these four ids together. The vis value is not part of
            // them, so changing it does not make a new instance.
            const InstanceRecordKey key{source.visID, source.sceneGroupID, source.layerID, source.scenePathID};
            const IdPair scene{0, source.reserved[1]};
            auto found = record.instances.find(key);
            const bool isNew = found == record.instances.end() || replaying;
            // A vis value of 3 means that the instance is not to exist here. A known instance that
            // changes from 0 to 3 is removed and its id released; if it comes back with 0, its key
            // is no longer found and it is created with a new id.
            const bool create = isNew && source.vis != 3;
            const bool remove = !isNew && (source.vis == 3 || (flags & kDeletedInstance) != 0);
            if (isNew && !create)
                continue;

            if (remove) {
                const InstanceRecord instance = found->second;
                RemoveInstance(record, isLight, instance, scene, fProxies.Lookup(instance.uuid).showInstance);
                record.instances.erase(found);
                continue;
            }

            InstanceRecord* instance = nullptr;
            bool materialChanged = false;
            if (create) {
                if (!VERIFYMSG(kSyncObject, __LINE__, (flags & kDeletedInstance) == 0,
                               "can't have kNewInstance and kDeletedInstance together"))
                    return 1;
                if (!replaying && !VERIFYMSG(kSyncObject, __LINE__, found == record.instances.end(),
                                             "cannot create new instance - already exists"))
                    return 1;
                // In a replay this finds the remembered instance, whose id, uuid and transform are
                // then announced again instead of being read from the host.
                instance = &record.instances[key];
                if (!replaying) {
                    instance->objectId = IdPair{0, AllocateId()};
                    bool haveUUID = false;
                    if (hostData && hostIndex < hostData->size()) {
                        const std::map<std::string, std::string>& item = (*hostData)[hostIndex];
                        auto uuid = item.find("UUID");
                        if (uuid != item.end()) {
                            ParseUUID(uuid->second, instance->uuid);
                            haveUUID = true;
                            ++hostIndex;
                        } else {
                            VERIFYMSG(kSyncObject, __LINE__, item.empty(), "UUID should not be null here");
                        }
                    }
                    if (!VERIFYMSG(kSyncObject, __LINE__, haveUUID,
                                   "hostData should have been found, but wasn't for some reason"))
                        instance->uuid = IdPair{};
                    instance->vis = source.vis;
                    instance->transform = CopyTransform(source.transform);
                    // DeleteObject has no host instance to ask, so the scene is kept here for its
                    // removals.
                    instance->scene = scene;
                }
                if (isLight) {
                    // Lights take their own path and skip the tessellation, transform and material
                    // handling below.
                    SyncLightInstance(record, *light, *instance, scene);
                    continue;
                }
            } else {
                if (isLight)
                    continue;  // a known light instance is not changed
                instance = &found->second;
                materialChanged = source.vis != instance->vis;
            }

            // Looked up again for each instance, since a proxy object can show or hide single
            // instances by their uuid.
            const bool shown = fProxies.Lookup(instance->uuid).showInstance;
            if ((flags & kTransformChanged) != 0 && shown) {
                instance->transform = CopyTransform(source.transform);
                QueuedOperationPtr op = NewObjectOperation(Event_ObjectModifyTransform, record, scene);
                op->primaryId = record.tessellationId;
                op->objectId = instance->objectId;
                op->transform = std::make_shared<Matrix4>(instance->transform);
                QueuePending(record, op);
            }
            if (create && shown) {
                SceneChanges& changes = scenes[scene];
                changes.needsTessellation = true;
                // Copies are kept because the operations are built only after the pass.
                changes.added.push_back({instance->objectId, instance->vis, instance->transform});
            } else if (!create && shown && materialChanged) {
                scenes[scene].modified.emplace_back(instance->objectId, source.vis);
                instance->vis = source.vis;
            }
        }
    }

    fProxies.Flush();
    for (auto& [scene, changes] : scenes)
        QueueSceneChanges(record, scene, changes);
    return 0;
}

// Queues in an order where each operation refers only to things already announced: the
// tessellation, its geometry, then for each added object the object itself, its transform and its
// material. Material changes of known objects come last.
void SyncEngine::QueueSceneChanges(ObjectRecord& record, const IdPair& scene, SceneChanges& changes)
{
    if (changes.needsTessellation) {
        QueuedOperationPtr add = NewObjectOperation(Event_TessellationAdd, record, scene);
        add->primaryId = record.tessellationId;
        {
            // These are the two halves of QueuePending, taken apart so that the materials below
            // are marked as changed before the operation enters the queue.
            std::lock_guard<std::mutex> lock(record.recordMutex);
            record.pending.insert(add);
        }
        // Materials removed from this scene earlier must be announced again.
        if (auto removed = fMaterials.removedSceneMaterials.find(scene);
            removed != fMaterials.removedSceneMaterials.end()) {
            for (const auto& [hostKey, known] : fMaterials.hostMaterials) {
                // Erasing both tests and clears the mark that ProcessTessellationRemove set when
                // the scene's last use of the material ended.
                if (removed->second.erase(known.key) != 0)
                    fMaterials.changedMaterials.insert(hostKey);
            }
            for (const auto& [colourKey, known] : fMaterials.colourMaterials) {
                if (removed->second.erase(known.key) != 0)
                    fMaterials.changedMaterials.insert(colourKey);
            }
        }
        Queue(add);
        QueueTessellationModify(record, scene);
        for (const SceneChanges::Added& added : changes.added) {
            QueuedOperationPtr object = NewObjectOperation(Event_ObjectAdd, record, scene);
            object->objectId = added.objectId;
            object->primaryId = record.tessellationId;
            QueuePending(record, object);
            QueuedOperationPtr transform = NewObjectOperation(Event_ObjectModifyTransform, record, scene);
            transform->objectId = added.objectId;
            transform->primaryId = record.tessellationId;
            transform->transform = std::make_shared<Matrix4>(added.transform);
            QueuePending(record, transform);
            QueuedOperationPtr material = NewObjectOperation(Event_ObjectModifyMaterial, record, scene);
            material->objectId = added.objectId;
            material->materialMode = added.vis;
            QueuePending(record, material);
        }
    }
    for (const auto& [objectId, vis] : changes.modified) {
        QueuedOperationPtr material = NewObjectOperation(Event_ObjectModifyMaterial, record, scene);
        material->objectId = objectId;
        material->materialMode = vis;
        QueuePending(record, material);
    }
}

// Cancels what is still pending for the object, announces its removal and waits until the queue is
// done before the record is dropped. An unknown handle is ignored.
void SyncEngine::DeleteObject(uint64_t handle)
{
    // The scene tables, as in SyncObject.
    std::unique_lock<std::recursive_mutex> scene(fListenerMutex);
    bool isLight = false;
    auto found = fObjects.find(handle);
    if (found == fObjects.end()) {
        found = fLights.find(handle);
        if (found == fLights.end())
            return;
        isLight = true;
    }
    // This reference keeps the record alive while the mutex is released for the wait, even if the
    // table entry goes in the meantime.
    std::shared_ptr<ObjectRecord> keep = found->second;
    ObjectRecord& record = *keep;
    if (!record.instances.empty()) {
        if (fForwarding)
            BeginChangeBlock(kAllScenes);
        {
            std::lock_guard<std::mutex> lock(record.recordMutex);
            // Operations still in the queue are marked, not taken out. The removals below go
            // straight to the queue and not into the pending set, so nothing that walks that set
            // can cancel them.
            for (const QueuedOperationPtr& op : record.pending)
                op->cancelled = true;
            record.pending.clear();
        }
        bool removed = false;
        for (const auto& [key, instance] : record.instances) {
            bool shown = true;
            if (fForwarding)
                shown = fProxies.Remove(instance.uuid);
            // Removals go to the scene the instance was added to.
            const IdPair scene = instance.scene;
            if (shown && fForwarding) {
                QueuedOperationPtr op =
                    NewObjectOperation(isLight ? Event_LightRemove : Event_ObjectRemove, record, scene);
                op->objectId = instance.objectId;
                op->primaryId = isLight ? instance.objectId : record.tessellationId;
                Queue(op);
                // Only a removal that was really announced calls for removing the tessellation
                // too. If all instances were hidden, none is queued.
                removed = true;
            }
            ReleaseId(instance.objectId.second);
            fAutoRotateSet.erase(instance.objectId);
        }
        record.instances.clear();
        // Objects have a tessellation id from the start, lights only after a mesh light with
        // geometry was announced.
        const bool hasTessellation = !isLight || record.hasTessellation;
        if (hasTessellation && fForwarding && removed) {
            // The id for all scenes makes ProcessTessellationRemove take its branch that lowers
            // the counts of every scene.
            QueuedOperationPtr op = NewObjectOperation(Event_TessellationRemove, record, kAllScenes);
            op->primaryId = record.tessellationId;
            Queue(op);
        }
        // An object gives its tessellation id back in any case, a light only
        // with the removal it announced.
        if (isLight ? (hasTessellation && fForwarding && removed) : true)
            ReleaseId(record.tessellationId.second);
        if (fForwarding) {
            EndChangeBlock(kAllScenes);
            // The worker needs the tables while it delivers the removals.
            scene.unlock();
            WaitForCompletion();
            // The table may have changed while the mutex was free, so the erase below goes by
            // handle and not by the iterator found earlier.
            scene.lock();
        }
    }
    (isLight ? fLights : fObjects).erase(handle);
}

// Lowers the use counts of the materials a tessellation used and announces each material whose
// count in a scene reaches zero. For a single scene the entries are also taken out of the record's
// lists. For all scenes, a material that no scene uses any more is forgotten altogether.
void SyncEngine::ProcessTessellationRemove(const QueuedOperation& op, ObjectRecord* record)
{
    if (!record)
        return;
    for (auto part = record->materialLists.rbegin(); part != record->materialLists.rend(); ++part) {
        // Walking backwards lets an entry be erased without shifting those still to be visited: in
        // a list of three, erasing index 2 leaves 1 and 0 in place.
        for (size_t m = part->size(); m-- > 0;) {
            // A copy, because the event points at it and the list entry may be erased while it is
            // still needed.
            const IdPair material = (*part)[m];
            if (op.sceneId != kAllScenes) {
                int32_t& uses = fMaterials.sceneMaterialUse[op.sceneId][material];
                --uses;
                if (VERIFYMSG(kProcess, __LINE__, uses >= 0, "Should not be below zero") && uses == 0) {
                    SceneEvent event{Event_MaterialRemove, op.sceneId, 0, &material};
                    DispatchEvent(event, op.target);
                    // Remembered so that QueueSceneChanges announces the material again if a
                    // tessellation is added to this scene later.
                    fMaterials.removedSceneMaterials[op.sceneId].insert(material);
                }
                part->erase(part->begin() + static_cast<ptrdiff_t>(m));
                continue;
            }
            // Stays true only if the count drops to zero in every scene. With counts of 1 and 2 in
            // two scenes, the first scene gets the removal event, the second falls to 1, and the
            // material stays known.
            bool goneEverywhere = true;
            for (auto& [scene, counts] : fMaterials.sceneMaterialUse) {
                auto count = counts.try_emplace(material, 0).first;
                --count->second;
                if (VERIFYMSG(kProcess, __LINE__, count->second >= 0, "Should not be below zero") &&
                    count->second == 0) {
                    SceneEvent event{Event_MaterialRemove, scene, 0, &material};
                    DispatchEvent(event, op.target);
                    // Erases from the scene's inner table only, so the loop over the scenes stays
                    // valid.
                    counts.erase(count);
                } else {
                    goneEverywhere = false;
                }
            }
            if (!goneEverywhere)
                continue;
            // No scene uses it any more: forget the material. The colour table
            // is keyed by the colour as the mesh gave it, which the provider
            // may since have changed, so its entry is found by the material.
            for (auto colour = fMaterials.colourMaterials.begin(); colour != fMaterials.colourMaterials.end();) {
                // Erasing hands back the next iterator; advancing the erased one would be invalid.
                colour = colour->second.key == material ? fMaterials.colourMaterials.erase(colour) : std::next(colour);
            }
            const IdPair hostKey = fMaterials.materialHosts[material];
            // Several materials can share one host key, so only the entry with this material goes.
            // The loop must stop there, because its iterator is no longer valid.
            auto [first, last] = fMaterials.hostMaterials.equal_range(hostKey);
            for (auto known = first; known != last; ++known) {
                if (known->second.key == material) {
                    fMaterials.hostMaterials.erase(known);
                    break;
                }
            }
            fMaterials.materialHosts.erase(material);
        }
    }
}

// Reads the geometry from the host anew and builds a separate payload for each listener of the
// scene, or only for the target if the operation names one. The record's material lists and mesh
// flags are brought up to date on the way.
void SyncEngine::ProcessTessellationModify(const QueuedOperation& op, ObjectRecord* record)
{
    HeldObjectProvider provider(fClientServices.get(), op.objectHandle);
    if (!VERIFYMSG(kProcess, __LINE__, provider != nullptr, "client services not set") || !record)
        return;
    IMeshDataProvider* meshes = provider->GetMeshDataProvider(kMeshSolid);
    IMaterialProvider* materials = provider->GetMaterialProvider();
    if (!meshes || !materials)
        return;
    std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
    for (const ListenerEntry& entry : fListeners) {
        if (entry.sceneId != op.sceneId || (!op.target.empty() && op.target != entry.name))
            continue;
        TessellationPayload payload;
        payload.tessellationId = op.primaryId;
        SolidMeshAccess access(this, payload, materials, fMaterials, record->materialLists, entry);
        meshes->ProvideMeshes(&access);
        // If the first pass does not succeed, the access is reset and the meshes are asked for a
        // second time, so they may be walked twice for one listener.
        if (!access.Ok()) {
            access.Reset();
            meshes->ProvideMeshes(&access);
        }
        record->meshFlags = access.MeshFlags();
        // BuildMaterialLists hands these lists out by subpart, so there must be exactly one for
        // each.
        VERIFYMSG(kProcess, __LINE__,
                  !record->materialLists.empty() && record->materialLists.size() == payload.subparts.size(),
                  "number of subparts is not equal to number of material IDs");
        // The event only points at the payload, which ends with this turn of the loop, so it is
        // valid during the delivery and not after it.
        SceneEvent event{Event_TessellationModify, op.sceneId, 0, &payload};
        DeliverToListener(entry, event);
    }
    // The mask joins the bits 0x200 and 0x400, which AutoRotate tests one by one. Either is enough
    // to make all instances of the object follow the camera.
    if ((record->meshFlags & 0x600) != 0) {
        for (const auto& [key, instance] : record->instances) {
            // Adds the instance or refreshes its entry. A repeated modify thus starts again from
            // the instance's own transform, not from the last turned one.
            AutoRotateEntry& rotate = fAutoRotateSet[instance.objectId];
            rotate.transform = instance.transform;
            rotate.record = record;
        }
    }
}

// Gives one list per subpart for the requested mode. SyncObject passes the vis value as that mode:
// 0 and 1 use the object's own materials, 2 the deemphasized one, and other values give no lists.
MaterialLists SyncEngine::BuildMaterialLists(const QueuedOperation& op, int32_t materialMode)
{
    (void)op.objectId;
    // Handles are looked up among the objects first and then among the lights, in the same order
    // as in DeleteObject.
    std::shared_ptr<ObjectRecord> record;
    if (auto found = fObjects.find(op.objectHandle); found != fObjects.end())
        record = found->second;
    else if (auto light = fLights.find(op.objectHandle); light != fLights.end())
        record = light->second;
    if (!VERIFYMSG(kMaterialList, __LINE__, record != nullptr, "Object should not be null here"))
        return {};
    if (materialMode == 0 || materialMode == 1)
        return record->materialLists;
    if (materialMode != 2)
        return {};
    // Keeps the shape of the original lists and replaces each entry: lists of two and one
    // materials become lists with two and one copies of the deemphasized id.
    MaterialLists lists;
    for (const std::vector<IdPair>& part : record->materialLists)
        lists.emplace_back(part.size(), fDeemphasizedMaterial.materialId);
    return lists;
}

}  // namespace Quorv
