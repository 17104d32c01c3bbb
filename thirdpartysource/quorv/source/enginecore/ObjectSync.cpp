// The object road into the scene: host objects and lights synchronised
// through their providers, deletions, and the pending change set that the
// geometry engine files into its octrees at ProcessChanges.
#include "session/RemoteEngine.h"
#include "enginecore/GraphicsEngine.h"

#include "common/EngineSettings.h"
#include "common/NumericUtils.h"
#include "common/SceneProviders.h"
#include "common/Verify.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "renderengine/LightingEngine.h"
#include "syncengine/MeshAccess.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Quorv {

namespace {

// Tested against a record's flag word in SyncInstances. The deletion bit lies outside the mask:
// 0x20 & 0x40F is 0, so a deletion alone does not report changed geometry, while 0x400 or 0x1
// does.
constexpr uint32_t kPlacementChanges = 0x40F;
constexpr uint32_t kDeletedInstance = 0x20;
constexpr int32_t kSkipInstance = 0x4;  // the presence flag: drawn by the dynamic pass, not filed

// The record's presence byte, its carried word and its group seed as the
// host's instance layout holds them.
// The whole flag word is kept: its low byte is the presence byte, and the
// dynamic-object pass tests a kind mask against all of it.
uint32_t Presence(const ObjectInstance& record) { return static_cast<uint32_t>(record.instanceWords[1]); }

// The five words together identify an instance. SyncInstances and SyncLight both build their keys
// here, so a later record reaches the entry an earlier one made; a change in any of the words
// leads to a different entry.
InstanceKey KeyOf(const ObjectInstance& record)
{
    InstanceKey key;
    key.words[0] = record.visID;
    key.words[1] = record.sceneGroupID;
    key.words[2] = record.layerID;
    key.words[3] = record.refID;
    key.words[4] = record.scenePathID;
    return key;
}

// Rotates the running hash left by one bit, then XORs in the raw bits of the next element, so the
// order of the elements counts. With seed 1 and sixteen zeros the result is 1 shifted sixteen
// times, 0x10000. A null matrix gives 0 whatever the seed.
uint64_t TransformHash(uint64_t seed, const double* matrix)
{
    if (matrix == nullptr)
        return 0;
    uint64_t hash = seed;
    for (int i = 0; i < 16; ++i) {
        uint64_t word;
        // Copied as bits, not converted: 0.0 and -0.0 therefore hash differently, and no aliasing
        // rule is broken.
        std::memcpy(&word, &matrix[i], sizeof word);
        hash = ((hash << 1) | (hash >> 63)) ^ word;
    }
    return hash;
}

// Half the diagonal of the object's box: half sizes 3, 4 and 12 give 13.
double HalfExtentLength(const GraphicObject* object)
{
    return std::sqrt(object->fHalfSize[0] * object->fHalfSize[0] + object->fHalfSize[1] * object->fHalfSize[1] +
                     object->fHalfSize[2] * object->fHalfSize[2]);
}

}  // namespace

// Orders larger objects first and breaks ties by the greater host ID, so two objects of equal size
// both keep a place in an ordered set. With a null on either side neither is before the other.
bool GraphicsEngine::CompareBySize::operator()(const GraphicObject* a, const GraphicObject* b) const
{
    if (a == nullptr || b == nullptr)
        return false;
    const double la = HalfExtentLength(a), lb = HalfExtentLength(b);
    if (la > lb)
        return true;
    if (la < lb)
        return false;
    return a->fHostID > b->fHostID;
}

size_t GraphicsEngine::TransformBytesHash::operator()(const std::array<double, 16>& m) const
{
    return static_cast<size_t>(MurmurHash64A(m.data(), sizeof m, 2));
}

// Returns a shared, counted copy of the matrix, so equal matrices yield the same pointer. The
// pointer leads into the cache entry's key and lasts until the count falls to zero; each non-null
// result needs one ReleaseTransform.
const double* GraphicsEngine::InternTransform(const double* matrix)
{
    if (matrix == nullptr)
        return nullptr;
    std::array<double, 16> value;
    std::memcpy(value.data(), matrix, sizeof value);
    // An existing entry keeps its count, since try_emplace then ignores the 0. The first request
    // ends at 1, a second for an equal matrix at 2.
    auto [entry, inserted] = fTransformCache.try_emplace(value, 0);
    (void)inserted;
    ++entry->second;
    return entry->first.data();
}

// Gives back one reference taken by InternTransform. The matrix is read again to find its entry,
// so the pointer must still be valid when it comes in; null is ignored.
void GraphicsEngine::ReleaseTransform(const double* matrix)
{
    if (matrix == nullptr)
        return;
    std::array<double, 16> value;
    std::memcpy(value.data(), matrix, sizeof value);
    auto found = fTransformCache.find(value);
    // Only a matrix of the cache is released here: an instance made
    // elsewhere points at its own.
    if (found == fTransformCache.end() || found->first.data() != matrix)
        return;
    // The last release destroys the matrix itself, so the caller must overwrite or drop its
    // pointer afterwards.
    if (--found->second <= 0)
        fTransformCache.erase(found);
}

// Copies the provider's changed records into the object's instances and answers whether any
// undeleted record has the presence bit. geometryChanged is only ever raised here, so the caller
// has to start it at false. Deleted records are not erased: their flag is stored for the change
// set to act on.
bool GraphicsEngine::SyncInstances(GraphicObject& object, IObjectProvider* provider, bool forceAll,
                                   bool& geometryChanged)
{
    bool shown = false;
    const std::vector<ObjectInstance>* records = provider->GetInstances();
    if (records == nullptr)
        return false;
    for (const ObjectInstance& record : *records) {
        const uint32_t changes = static_cast<uint32_t>(record.flags);
        // Judged before unchanged records are skipped. A record with presence 4 and no changes
        // must still count, or an object would be taken as hidden whenever nothing about it
        // changed.
        if ((Presence(record) & kSkipInstance) != 0 && (changes & kDeletedInstance) == 0)
            shown = true;
        if (!forceAll && changes == 0)
            continue;
        if ((changes & kPlacementChanges) != 0)
            geometryChanged = true;
        // The first processed record that has a matrix, while the object has no instances yet,
        // also sets the object's own transform. Later records leave it alone.
        if (object.fInstances.empty() && record.transform != nullptr)
            std::memcpy(object.fTransform, record.transform, sizeof object.fTransform);
        const InstanceKey key = KeyOf(record);
        auto found = object.fInstances.find(key);
        InstanceMetaData* instance = found != object.fInstances.end()
                                         ? &found->second
                                         : &object.fInstances.try_emplace(key).first->second;
        // The old reference goes back before the new one is taken, or the count would grow with
        // each sync. If this was the last user, the entry is dropped and interned afresh below, so
        // the pointer can change even when the matrix did not.
        ReleaseTransform(instance->fTransformPtr);
        instance->fKind = record.vis;
        instance->fDisplayFlags = record.instanceWords[0];
        instance->fPresence = Presence(record);
        // Merged, unlike the neighbouring fields, so that flags from several syncs add up: 0x1
        // followed by 0x20 leaves 0x21.
        instance->fFlags |= static_cast<int32_t>(changes);
        instance->fSceneKey = record.reserved[0];
        // The two copies below take the raw bytes that follow vis and the first reserved word.
        // Their lengths come from the destination fields, so a change to the layout of
        // ObjectInstance or to those fields changes what is carried.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        std::memcpy(instance->fCarriedAfterKind, bytes + offsetof(ObjectInstance, vis) + sizeof record.vis,
                    sizeof instance->fCarriedAfterKind);
        std::memcpy(instance->fCarried, bytes + offsetof(ObjectInstance, reserved) + sizeof record.reserved[0],
                    sizeof instance->fCarried);
        instance->fTransformPtr = InternTransform(record.transform);
        // Grouping happens once per instance while fGrouped stays set, which keeps the same
        // pointer from being listed twice. The group stores the address of the map entry, so that
        // entry must not go away while it is listed.
        if (!instance->fGrouped) {
            instance->fGrouped = 1;
            instance->fGroupKey = TransformHash(record.reserved[0], record.transform);
            object.fInstanceGroups[instance->fGroupKey].push_back(instance);
        }
    }
    return shown;
}

// Updates or creates the engine's copy of one host object: lights branch off to SyncLight, meshes
// are built now or deferred, instances are copied, and the object is queued for ProcessChanges. A
// null provider is answered with 0.
int32_t GraphicsEngine::SyncObject(IObjectProvider* provider)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncObject", __LINE__, false);
    if (!entry.Proceed() || provider == nullptr)
        return 0;
    // In an engine session the object goes to the session first, without
    // the engine's lock (the session may hand objects back on its own
    // threads); it comes back as a received object and is drawn from there.
    // The host's operation table gives this slot the answer 1 for an object
    // that went to a session, and the session's own rules route it there;
    // the engine's own synchronisation knows no session and always answers 0.
    if (IRemoteEngine* remote = fSystems.RemoteEngineIfAny())
        if (remote->GetRemoteGraphicsEngine()->SyncObject(provider) == 0)
            return 1;
    std::lock_guard<std::recursive_mutex> lock(fEngineLock);
    // The provider's object handle, taken as a number, is the key in both the object and the light
    // table; DeleteObject looks up the same number.
    const uint64_t id = reinterpret_cast<uint64_t>(provider->GetObjectId());
    // A provider whose light type is above 2 is not treated as a light and goes on as an ordinary
    // object.
    if (ILightProvider* light = provider->GetLightProvider(); light != nullptr && light->GetLightType() <= 2) {
        SyncLight(id, provider, light);
        return 0;
    }
    // Frame-rate jobs are cancelled before the meshes below are cleared or rebuilt. Lights have
    // already returned and do not disturb them.
    if (fGeometryEngine)
        if (FramerateMgr* framerate = fGeometryEngine->GetFramerateMgr())
            framerate->CancelAll(true);

    auto [slot, isNew] = fObjects.try_emplace(id);
    GraphicObject& object = slot->second;
    if (isNew) {
        object.fHostID = id;
        object.fChangeFlags = 0x100;
    }
    double box[6] = {};
    const bool dirty = provider->IsDirty();
    // Decides whether building may wait: bounds give a size to work with before any mesh exists.
    // Interactive objects never take this path, even when the provider has a box.
    const bool hasBounds = provider->GetBoundingBox(box) && object.fInteractive == 0;

    if (dirty) {
        object.fVisibility = provider->GetDirtyValue();
        // A new object has nothing filed yet, so there is nothing to take out.
        if (!isNew && object.fInteractive == 0) {
            // Out of the octrees at once (the change set gives the
            // instances' transforms back): its meshes are built again.
            object.fChangeFlags = 0x40;
            if (fGeometryEngine)
                fGeometryEngine->ProcessChangeSet({&object}, false);
            // Restored after the removal, so that the next change set does not take the object out
            // again.
            object.fChangeFlags = 0x100;
            object.ClearMeshes();
        }
        // Half the distance between the two corners on each axis: -1 and 3 give 2. fabs makes the
        // order of the corners irrelevant.
        if (hasBounds) {
            for (int axis = 0; axis < 3; ++axis)
                object.fHalfSize[axis] = std::fabs(box[axis + 3] - box[axis]) / 2;
            // Deferred for now, as it is not yet known whether the object is shown; if the
            // instances say so, it is taken out again below and built at once.
            for (auto& deferred : fDeferredTessellationSets)
                deferred.insert(&object);
        } else {
            // Without usable bounds there is no size to defer by, so all mesh classes are built
            // immediately.
            NewBuildGraphicObject(object, provider, 0xFFFF, kAllMeshes, -1, false);
        }
    }

    bool geometryChanged = false;
    const bool shown = SyncInstances(object, provider, false, geometryChanged);
    if (shown) {
        // The changed mark is set even if the object was already in the set, because its bounds or
        // instances may differ now.
        fVisibleObjectSet.insert(&object);
        fVisibleSetChanged = true;
        if (hasBounds) {
            for (auto& deferred : fDeferredTessellationSets)
                deferred.erase(&object);
            if (dirty)
                NewBuildGraphicObject(object, provider, 0xFFFF, kAllMeshes, -1, true);
        }
        if (!dirty) {
            if (hasBounds && object.fSolid.empty())
                fDeferredTessellationSets[0].insert(&object);
            // Collects the mesh classes that are still empty, so only those are asked for: empty
            // point and wire lists give 0x10 | 0x04 = 0x14. Solids are not part of this mask; with
            // bounds they go through the first deferred set above.
            uint16_t missing = 0;
            missing |= object.fPoint.empty() ? 0x10 : 0;
            missing |= object.fPlanar.empty() ? 0x08 : 0;
            missing |= object.fWire.empty() ? 0x04 : 0;
            if (missing != 0)
                NewBuildGraphicObject(object, provider, missing, kAllMeshes, -1, false);
            object.fRebuilt = 1;
        }
    } else {
        // A hidden object must leave the cached bounds too, or the model's
        // cube would keep enclosing what is no longer shown.
        if (fVisibleObjectSet.erase(&object) != 0)
            fVisibleSetChanged = true;
    }
    // Left out of the queue is just the object with bounds that is dirty and has no placement
    // change. An object that is not dirty is queued even if none of its records changed.
    if (!(hasBounds && dirty && !geometryChanged))
        fPendingChangeSet.insert(&object);
    return 0;
}

// Fills the light's record from the first of the directional, point and cone queries that
// succeeds, or else from the separate getters, then updates its instances. Expects the engine lock
// to be held, as SyncObject does.
void GraphicsEngine::SyncLight(uint64_t id, IObjectProvider* provider, ILightProvider* light)
{
    auto [slot, isNew] = fLightTable.try_emplace(id);
    if (isNew) {
        // Held by pointer because the lighting engine is given the record's address, which must
        // stay the same until DeleteObject removes the light there.
        slot->second = std::make_unique<LightRecord>();
        slot->second->fEnabled = false;
        // The fourth component tells a direction from a place: 0 here and for directional lights,
        // 1 for point and cone lights.
        slot->second->fPosition[0] = 0, slot->second->fPosition[1] = 0;
        slot->second->fPosition[2] = 1, slot->second->fPosition[3] = 0;
        slot->second->fCastsShadows = 1;
        // A new light has no direction yet and a cone of 30 and 60 degrees.
        std::fill(slot->second->fDirection, slot->second->fDirection + 3, 0.0f);
        slot->second->fInnerAngle = 30.0f;
        slot->second->fOuterAngle = 60.0f;
        if (fLightingEngine)
            fLightingEngine->AddLight(slot->second.get());
    }
    LightRecord& record = *slot->second;
    auto setColor = [&](const double color[4]) {
        record.fColors[0] = {static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2]),
                             static_cast<float>(color[3])};
    };
    double direction[3] = {}, position[3] = {}, color[4] = {}, cutoffs[2] = {};
    bool active = false, shadows = false;
    int32_t attenuation = 0;
    if (light->GetDirectionalLight(direction, color, active, shadows)) {
        record.fKind = LightRecord::kDirectional;
        for (int i = 0; i < 3; ++i) {
            record.fDirection[i] = static_cast<float>(direction[i]);
            // The position of a directional light points back towards its source: a direction of
            // (0, 0, -1) is stored as (0, 0, 1) with a fourth component of 0.
            record.fPosition[i] = -direction[i];
        }
        record.fPosition[3] = 0;
        setColor(color);
    } else if (light->GetPointLight(position, attenuation, color, active, shadows)) {
        record.fKind = LightRecord::kPoint;
        for (int i = 0; i < 3; ++i)
            record.fPosition[i] = position[i];
        record.fPosition[3] = 1;
        record.fAttenuation = attenuation;
        setColor(color);
    } else if (light->GetConeLight(position, direction, cutoffs, attenuation, color, active, shadows)) {
        record.fKind = LightRecord::kSpot;
        for (int i = 0; i < 3; ++i) {
            record.fPosition[i] = position[i];
            record.fDirection[i] = static_cast<float>(direction[i]);
        }
        record.fPosition[3] = 1;
        record.fAttenuation = attenuation;
        // Radians, as the provider gives them.
        record.fInnerAngle = static_cast<float>(cutoffs[0]);
        record.fOuterAngle = static_cast<float>(cutoffs[1]);
        setColor(color);
    } else {
        // No combined query answered, so each property is fetched by itself. Here the kind and the
        // fourth position component come from the provider, and this is the one branch that fills
        // fTransform.
        float rgba[4], pair[2], spot[3];
        double point[4];
        light->GetLightColor(rgba);
        record.fColors[0] = {rgba[0], rgba[1], rgba[2], rgba[3]};
        active = light->IsActive();
        record.fKind = light->GetLightType();
        shadows = light->CastsShadows();
        light->GetSpotCutoffs(pair);
        record.fInnerAngle = pair[0];
        record.fOuterAngle = pair[1];
        light->GetSpotDirection(spot);
        std::copy(spot, spot + 3, record.fDirection);
        light->GetLightPosition(point);
        std::copy(point, point + 4, record.fPosition);
        record.fAttenuation = light->GetAttenuation();
        double matrix[16];
        light->GetLightTransform(matrix);
        std::copy(matrix, matrix + 16, record.fTransform);
    }
    record.fEnabled = active;
    record.fCastsShadows = shadows ? 1 : 0;

    // Announced after the record is complete, and on each sync, since nothing here compares old
    // values with new ones.
    if (fLightingEngine)
        fLightingEngine->MarkLightsChanged();
    const std::vector<ObjectInstance>* records = provider->GetInstances();
    if (records == nullptr)
        return;
    // The loop runs over its own copy of the list, though the copied records still point at the
    // host's matrices.
    const std::vector<ObjectInstance> copy = *records;
    for (const ObjectInstance& instance : copy) {
        if ((Presence(instance) & kSkipInstance) != 0)
            continue;
        const InstanceKey key = KeyOf(instance);
        if (static_cast<uint32_t>(instance.flags) == kDeletedInstance) {
            auto found = record.fInstances.find(key);
            if (found != record.fInstances.end()) {
                // The reference must go back before the entry is erased, as the entry holds the
                // only pointer to it here. Deleting an unknown key does nothing.
                ReleaseTransform(found->second.fTransformPtr);
                record.fInstances.erase(found);
            }
            continue;
        }
        // No change flags are consulted: a record with flags 0 is written again too, unlike in
        // SyncInstances.
        InstanceMetaData& kept = record.fInstances.try_emplace(key).first->second;
        ReleaseTransform(kept.fTransformPtr);
        kept.fTransformPtr = InternTransform(instance.transform);
        kept.fKind = instance.vis;
        kept.fDisplayFlags = instance.instanceWords[0];
    }
}

// One table for the whole process, allocated once and never destroyed, so matrix pointers held by
// instances stay valid during shutdown. Map entries do not move when others are added.
std::map<uint64_t, GraphicsEngine::DynamicTransform>& GraphicsEngine::DynamicTransformTable()
{
    static auto* table = new std::map<uint64_t, DynamicTransform>();
    return *table;
}

// Applies one operation to a dynamic object: 0 replaces its meshes, 1 updates matrix and
// visibility, 2 visibility alone, 3 removes it. These objects bypass the pending change set and
// the counted transform cache. Only operation 0 can answer anything but 0.
int32_t GraphicsEngine::SyncDynamicObject(IDynamicObjectProvider* provider)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncDynamicObject", __LINE__, true);
    if (!entry.Proceed() || provider == nullptr)
        return 0;
    // Overwrites the ID's matrix in place, so instances already pointing at it see the new values.
    // A null transform puts back the default matrix.
    auto setTransform = [&](uint64_t id) -> const double* {
        std::array<double, 16>& slot = DynamicTransformTable()[id].fMatrix;
        const double* transform = provider->GetTransform();
        if (transform != nullptr)
            std::memcpy(slot.data(), transform, sizeof slot);
        else
            slot = DynamicTransform{}.fMatrix;
        return slot.data();
    };
    const uint64_t id = provider->GetObjectID();
    switch (provider->GetOperation()) {
    case 0: {
        IMeshDataProvider* solid = provider->GetMeshDataProvider(0);
        IMeshDataProvider* wire = provider->GetMeshDataProvider(1);
        IMeshDataProvider* planar = provider->GetMeshDataProvider(2);
        if (solid == nullptr && planar == nullptr && wire == nullptr)
            return 0;
        GraphicObject& object = fDynamicObjectTable[id];
        object.fHostID = id;
        // Operation 0 replaces, it does not add: without this, repeating it would pile up meshes.
        object.ClearMeshes();
        // Slot 4, when filled, stands in for slot 2, so the planar meshes are provided from one
        // source.
        if (IMeshDataProvider* replacement = provider->GetMeshDataProvider(4))
            planar = replacement;
        CMeshAccess access(&object, provider->GetMaterialProvider(), this, nullptr, &fSystems);
        int32_t result = 1;
        for (IMeshDataProvider* meshes : {solid, wire, planar})
            if (meshes != nullptr)
                result = meshes->ProvideMeshes(&access);
        object.fIsOccluder = provider->IsOccluder() ? 1 : 0;
        object.fAutoScaleSize = provider->GetAutoScaleSize();
        // Reduces the last provider's answer to three values: 2 stays 2, 0 stays 0, and anything
        // else, such as 5 or -1, becomes 1.
        result = result == 2 ? 2 : (result != 0 ? 1 : 0);
        // Nothing was delivered, so no empty object is left in the table; the answer is still
        // passed on.
        if (object.fPlanar.empty() && object.fSolid.empty() && object.fWire.empty()) {
            fDynamicObjectTable.erase(id);
            return result;
        }
        InstanceMetaData data;
        data.fTransformPtr = setTransform(id);
        data.fKind = provider->GetVisibility();
        data.fPresence = kSkipInstance;
        // A dynamic object has a single instance under the default key. If it exists already,
        // try_emplace ignores the data, which is why the fields are assigned again below.
        InstanceMetaData& instance = object.fInstances.try_emplace(InstanceKey{}, data).first->second;
        instance.fTransformPtr = data.fTransformPtr;
        instance.fKind = data.fKind;
        instance.fPresence = kSkipInstance;
        return result;
    }
    case 1: {
        // Looked up before the matrix is stored, so an unknown ID does not create an entry in the
        // transform table.
        auto found = fDynamicObjectTable.find(id);
        if (found == fDynamicObjectTable.end())
            return 0;
        const double* transform = setTransform(id);
        for (auto& [key, instance] : found->second.fInstances) {
            instance.fTransformPtr = transform;
            instance.fKind = provider->GetVisibility();
        }
        return 0;
    }
    case 2: {
        auto found = fDynamicObjectTable.find(id);
        if (found != fDynamicObjectTable.end())
            for (auto& [key, instance] : found->second.fInstances)
                instance.fKind = provider->GetVisibility();
        return 0;
    }
    case 3:
        // The object goes first because its instance points at the matrix erased next.
        fDynamicObjectTable.erase(id);
        DynamicTransformTable().erase(id);
        return 0;
    default:
        return 0;
    }
}

// Removes the object's address from the engine's working sets. Has to run before the object is
// erased from its table, since these sets hold plain pointers.
void GraphicsEngine::ForgetObject(GraphicObject* object)
{
    // A tessellation that finished before the deletion has filed the object
    // for the next frame, which must not meet it once it is gone.
    {
        // The handoff set has a lock of its own, held just for this erase.
        std::lock_guard<std::mutex> handoff(fHandoffLock);
        fHandoffSet.erase(object);
    }
    for (auto& deferred : fDeferredTessellationSets)
        deferred.erase(object);
    // A forgotten object leaves the cached bounds as a hidden one does.
    if (fVisibleObjectSet.erase(object) != 0)
        fVisibleSetChanged = true;
    // Otherwise the next ProcessChanges would hand the geometry engine a pointer to a destroyed
    // object.
    fPendingChangeSet.erase(object);
}

// Removes whatever is stored under the ID, looking in both the object and the light table. An
// unknown ID has no effect.
void GraphicsEngine::DeleteObject(uint64_t objectID)
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeleteObject", __LINE__, true);
    if (!entry.Proceed())
        return;
    auto found = fObjects.find(objectID);
    if (found != fObjects.end()) {
        GraphicObject& object = found->second;
        // A frame-rate job may still stream into the glyph images of the
        // text meshes; once it is done their images are given back by ID,
        // so that nothing filed for them outlives the object.
        for (Mesh& mesh : object.fPlanar) {
            if ((mesh.fFlags & 1) == 0)
                continue;
            if (fGeometryEngine)
                if (FramerateMgr* framerate = fGeometryEngine->GetFramerateMgr())
                    framerate->WaitForAll();
            FillPattern* pattern = mesh.fPlanarAttributes ? mesh.fPlanarAttributes->fPattern.get() : nullptr;
            if (pattern != nullptr && pattern->fImage != nullptr && pattern->fImage->fTexture != nullptr)
                UpdateImageTexture(&fSystems, pattern->fImage.get(), pattern->fTextureID, 0, nullptr, objectID);
        }
        // The change set of the deletion gives the instances' transforms
        // back; without a geometry engine they are given back here.
        if (fGeometryEngine) {
            // The same removal mark as in SyncObject; it must be set before the change set is
            // processed, and the instances must still exist then.
            object.fChangeFlags = 0x40;
            fGeometryEngine->ProcessChangeSet({&object}, false);
        } else {
            for (auto& [key, instance] : object.fInstances)
                ReleaseTransform(instance.fTransformPtr);
        }
        object.ClearMeshes();
        ForgetObject(&object);
        fObjects.erase(found);
    }
    auto light = fLightTable.find(objectID);
    if (light != fLightTable.end()) {
        // The lighting engine holds the record's plain address, so it must let go of it before the
        // record is destroyed.
        if (fLightingEngine)
            fLightingEngine->RemoveLight(light->second.get());
        for (auto& [key, instance] : light->second->fInstances)
            ReleaseTransform(instance.fTransformPtr);
        fLightTable.erase(light);
    }
}

// Hands all objects queued since the last call to the geometry engine in one change set.
void GraphicsEngine::ProcessChanges()
{
    Entry entry(*this, "Quorv::GraphicsEngine::ProcessChanges", __LINE__, true);
    if (!entry.Proceed())
        return;
    if (fGeometryEngine)
        fGeometryEngine->ProcessChangeSet(fPendingChangeSet, false);
    // Cleared even without a geometry engine, so pointers do not gather from call to call.
    fPendingChangeSet.clear();
}

}  // namespace Quorv
