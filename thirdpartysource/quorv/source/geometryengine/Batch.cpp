/*
 * Groups meshes that share a backing and matching traits, and gives each mesh one slot in the
 * batch's index ranges. Instantiate fixes the traits from a first mesh, MeshFitsInBatch tests
 * later ones against them, InsertMesh records a mesh at one detail level, and
 * SetDetailLevelForCamera writes index blocks into the slot. RemoveMesh works level by level and
 * gives up slot, material use and list place with the last level. Where locks nest, the order is
 * instance, level, batch, then index ranges; keep it to avoid deadlock.
 */
#include "geometryengine/Batch.h"

#include "common/EngineSettings.h"
#include "common/Verify.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/ShaderFill.h"
#include "graphicsengine/Material.h"

#include <algorithm>
#include <cmath>

namespace Quorv {

namespace {
const char* const kInstantiate = "Quorv::Batch::Instantiate";
const char* const kFits = "Quorv::Batch::MeshFitsInBatch";
const char* const kInsert = "Quorv::Batch::InsertMesh";
const char* const kInsertStep = "Quorv::Batch::InsertMesh::<lambda_1>::operator ()";
const char* const kRemove = "Quorv::Batch::RemoveMesh";
const char* const kRemoveStep = "Quorv::Batch::RemoveMesh::<lambda_1>::operator ()";
const char* const kSetLevel = "Quorv::Batch::SetDetailLevelForCamera";
const char* const kSetLevelStep = "Quorv::Batch::SetDetailLevelForCamera::<lambda_1>::operator ()";

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Takes no lock itself: callers hold the render data's level lock, because the level record and
// its batch set can change under it.
bool Held(RenderData* rd, uint64_t level, Batch* batch)
{
    LODIndexedData* data = LevelOf(*rd, level);
    return data && data->fBatches.count(batch) != 0;
}

// As Held, but the level must also be ready, which a level needs before a camera or the default
// ranges can be switched to it.
bool HeldReady(RenderData* rd, uint64_t level, Batch* batch)
{
    LODIndexedData* data = LevelOf(*rd, level);
    return data && data->Ready() && data->fBatches.count(batch) != 0;
}

// The record that gives the mesh its material identifier: its own material,
// else the fill's. The batch binds that record's textures for the slot, so a
// planar fill's pattern or hatch definition reaches its shader.
Material* BatchMaterialRecord(const Mesh& mesh)
{
    if (mesh.fMaterialRecord)
        return mesh.fMaterialRecord;
    if (mesh.fPlanarAttributes && mesh.fPlanarAttributes->fFill)
        return mesh.fPlanarAttributes->fFill->fMaterial;
    return nullptr;
}

// Sets slot s of `ranges` to the level's index block (inside its lock).
void SetRangeToLevel(IndexRanges& ranges, uint64_t slot, LODIndexedData* data)
{
    // The slot is reserved even when the level is null or has no index block; in that case no
    // range is written into it.
    ranges.WithLock([&](IndexRanges& r) {
        r.ReserveSlot(slot);
        if (data && data->fIndexBlock)
            r.SetIndexRange(slot, data->fIndexBlock->fBlockOffset,
                            static_cast<int32_t>(data->fIndexBlock->fEntityCount));
    });
}

void ClearRange(IndexRanges& ranges, uint64_t slot)
{
    ranges.WithLock([&](IndexRanges& r) { r.ClearSlot(slot); });
}

}  // namespace

// Combines the order value and the mesh's index into one number. With order 2 and index 3 it is
// (20 + 1 + 3) / 10000000 = 0.0000024. Batches compare only the truncated integer, so that mesh is
// in bucket 0, while order 1000000 with index 0 gives just over 1 and falls in bucket 1.
float StackingValue(const Mesh& mesh, const InstanceMetaData& instance)
{
    const float s = DebugSettings::Get().newStackingOrder ? static_cast<float>(instance.fStackingOrder)
                                                            : static_cast<float>(instance.fDrawOrder);
    const float i = static_cast<float>(mesh.fIndexInClass);
    return (s * 10.0f + 1.0f + i) / 10000000.0f;
}

// Transforms the mesh centre and snaps each axis to the nearest multiple of 1000000, so nearby
// meshes get identical origins.
void GridOrigin(const Mesh& mesh, const InstanceMetaData& instance, double origin[3])
{
    const double* t = instance.fTransformPtr ? instance.fTransformPtr : kIdentity;
    const double* c = mesh.fCenter;
    for (int a = 0; a < 3; ++a) {
        // The matrix is stored by columns, with the translation in elements 12 to 14.
        const double p = t[a] * c[0] + t[4 + a] * c[1] + t[8 + a] * c[2] + t[12 + a];
        const double scaled = p / 1000000.0;
        // The cast truncates toward zero, so half is added or subtracted first to round to nearest
        // on both sides of zero: 1600000 gives 1.6, then 2.1, then cell 2, and -400000 gives -0.4,
        // then -0.9, then cell 0. The cell number must fit in an int32_t.
        const int32_t cell = static_cast<int32_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
        origin[a] = static_cast<double>(cell) * 1000000.0;
    }
}

// Render types other than 2 and 5 share categories 0 and 1. Gray takes the odd number of a pair
// except for render type 5, where gray is 6 and the other is 7, so parity alone does not tell
// gray.
int32_t BatchCategory(const Mesh& mesh, const InstanceMetaData& instance)
{
    const bool gray = instance.fKind == 2;
    switch (mesh.fRenderType) {
    case 5: return gray ? 6 : 7;
    case 2:
        if (instance.fOctreeSelector)
            return gray ? 5 : 4;
        return gray ? 3 : 2;
    default: return gray ? 1 : 0;
    }
}

// Can be zero for a mesh that has its own material record but no texture coordinates.
// MeshFitsInBatch uses only whether the count is zero.
uint64_t TexturedPartsCount(const Mesh& mesh)
{
    if (mesh.fMaterialRecord) {
        uint64_t total = 0;
        for (const auto& coordinates : mesh.fTexCoords)
            total += coordinates.size();
        return total;
    }
    return mesh.MaterialID() != -1 ? 1 : 0;
}

// Packs two values from -1 to 1 into one float: x becomes a whole number from 0 to 100, and y a
// fraction from 0 to 0.8, which stays below 1 and so cannot spill into x. For x = 0.5 and y = 0
// the result is 75 + 0.4 = 75.4. x is kept only in steps of 0.02.
float PackNormalizedFloats(float x, float y)
{
    return std::floor((x + 1.0f) * 0.5f * 100.0f) + (y + 1.0f) * 0.4f;
}

Batch::Batch(Systems* systems, uint8_t enabled) : fEnabled(enabled), fSystems(systems) {}

// Leaves the backing's list in constant time by moving the last batch into this one's place. The
// moved batch's stored index has to be updated too, or its own destructor would remove the wrong
// entry. List order is not preserved.
Batch::~Batch()
{
    if (fBacking) {
        std::vector<Batch*>& list = fBacking->Batches();
        if (VERIFYMSG("Quorv::Batch::~Batch", 418, fBackingIndex < list.size(), "backing index out of range")) {
            list[fBackingIndex] = list.back();
            list[fBackingIndex]->fBackingIndex = fBackingIndex;
            list.pop_back();
        }
    }
}

// Batches on the same backing return the same value, since it comes from the backing; without a
// backing the result is 0.
uint32_t Batch::BatchID() const
{
    if (!VERIFYMSG("Quorv::Batch::BatchID", 1695, fBacking != nullptr, "unexpected"))
        return 0;
    return fBacking->fVAOs[0];
}

// Gives the material one of four texture slots and counts one more use of it. A hint of -1 accepts
// any slot; a hint of 0 to 3 demands that one, and the call fails if another material has it or
// this material already sits elsewhere. With no material, or in a batch without textures, it
// succeeds and changes nothing.
bool Batch::AssignTextureSlot(int64_t m, Material* material, int32_t hint, RenderData* rd)
{
    if (m == -1 || fNoTextures)
        return true;
    const uint64_t id = static_cast<uint64_t>(m);
    // The three maps and the free flag change together here, and RemoveMesh undoes them together,
    // so a recorded material has an entry in each map.
    auto take = [&](int32_t slot) {
        fMaterialIDs[id] = {material, slot};
        fMaterialUseCounts[id] = 1;
        fMaterialToTexUnit[id] = slot;
        fTexUnitFree[slot] = 0;
        rd->fTextureSlot = static_cast<uint64_t>(slot);
    };
    // The slot stays the same, but the stored record is replaced by the newest mesh's one.
    auto reuse = [&](int32_t slot) {
        fMaterialIDs[id] = {material, slot};
        ++fMaterialUseCounts[id];
        rd->fTextureSlot = static_cast<uint64_t>(slot);
    };
    const bool known = fMaterialIDs.count(id) != 0;
    if (hint != -1) {
        if (hint < 0 || hint > 3)
            return false;
        if (!known) {
            if (!fTexUnitFree[hint])
                return false;
            take(hint);
            return true;
        }
        if (fMaterialIDs[id].second != hint)
            return false;
        reuse(hint);
        return true;
    }
    if (!known) {
        for (int32_t slot = 0; slot < 4; ++slot)
            if (fTexUnitFree[slot]) {
                take(slot);
                return true;
            }
        return true;  // no slot left: admitted without one
    }
    reuse(fMaterialToTexUnit.try_emplace(id, 0).first->second);
    return true;
}

// Adopts the traits of this mesh and joins the batch to the mesh's backing. It also counts a use
// of the mesh's material, as a successful MeshFitsInBatch does.
void Batch::Instantiate(Mesh& mesh, InstanceMetaData& instance, int32_t hint)
{
    const int64_t m = mesh.MaterialID();
    Material* material = BatchMaterialRecord(mesh);
    RenderData* rd = instance.RenderData(mesh);
    if (!VERIFYMSG(kInstantiate, 1736, rd->fBacking != nullptr, "rd->fBacking must be set"))
        return;
    // The traits are taken once and then stay fixed, because meshes admitted later were compared
    // with them.
    if (VERIFYMSG(kInstantiate, 1739, !fInstantiated, "unexpected")) {
        fMeshKind = mesh.fKind;
        fHasMaterial = m != -1;
        fHasAlpha = mesh.fHasAlpha;
        fTranslucent = mesh.fHasAlpha && mesh.fNeedsSorting;
        fShareTag = instance.fShareTag;
        fLineWeight = mesh.fLineWeight;
        fMeshByte3 = mesh.fMeshByte3;
        fMeshFlag80 = (mesh.fFlags & 0x80) != 0;
        fBlackAndWhite = (instance.fDisplayFlags & 0x2) != 0;
        fRenderType = mesh.fRenderType;
        // Must be set before AssignTextureSlot is called below, which reads it to decide whether
        // slots are handed out at all.
        fNoTextures = (rd->fOctreeFlags & 0x08) == 0;
        fCategory = BatchCategory(mesh, instance);
        GridOrigin(mesh, instance, fOrigin);
        fStackingBucket = static_cast<int32_t>(StackingValue(mesh, instance));
        fInstantiated = 1;
    }
    VERIFYMSG(kInstantiate, 1775, AssignTextureSlot(m, material, hint, rd), "unexpected");
    fBacking = rd->fBacking;
    // The size before the push is the position this batch will have, which the destructor relies
    // on.
    fBackingIndex = fBacking->Batches().size();
    fBacking->Batches().push_back(this);
}

bool Batch::MeshFitsInBatch(Mesh& mesh, InstanceMetaData& instance, uint64_t level, int32_t hint)
{
    int64_t m;
    float weight;
    return MeshFitsInBatch(mesh, instance, level, m, weight, hint);
}

// More than a query: a true result has already counted a use of the material and set the mesh's
// texture slot, so two successful calls count two uses. The cheap rejections come first, and the
// slot is assigned only after all of them pass. materialID and lineWeight are left unwritten if it
// fails before the trait checks.
bool Batch::MeshFitsInBatch(Mesh& mesh, InstanceMetaData& instance, uint64_t level, int64_t& materialID,
                            float& lineWeight, int32_t hint)
{
    if (!instance.HasRenderData(mesh)) {
        VERIFYMSG(kFits, 1483, false, "render data must be set");
        return false;
    }
    RenderData* rd = instance.RenderData(mesh);
    if (rd->fBacking != fBacking)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        // A level this batch already holds is refused, since InsertMesh expects a level to be
        // added once.
        if (Held(rd, level, this))
            return false;
    }
    const int64_t m = mesh.MaterialID();
    const uint64_t parts = TexturedPartsCount(mesh);
    materialID = m;
    lineWeight = mesh.fLineWeight;
    if (VERIFYMSG(kFits, 1526, fInstantiated, "unexpected")) {
        // True when exactly one side has a material: a mesh without one never joins a batch with
        // one, or the reverse.
        if ((m == -1) == static_cast<bool>(fHasMaterial))
            return false;
        if (mesh.fHasAlpha != fHasAlpha)
            return false;
        // Both sides agree on alpha by now, so this separates alpha meshes that need sorting from
        // those that do not.
        if (mesh.fHasAlpha && static_cast<uint8_t>(mesh.fHasAlpha && mesh.fNeedsSorting) != fTranslucent)
            return false;
        // Only kind 0 against any other kind matters here; different nonzero kinds can share a
        // batch.
        if ((mesh.fKind == 0) != (fMeshKind == 0))
            return false;
        if ((mesh.fKind == 1 || mesh.fKind == 2) && mesh.fLineWeight != fLineWeight)
            return false;
        if (instance.fShareTag != fShareTag || mesh.fMeshByte3 != fMeshByte3 ||
            static_cast<uint8_t>((mesh.fFlags & 0x80) != 0) != fMeshFlag80 || mesh.fRenderType != fRenderType)
            return false;
        double origin[3];
        GridOrigin(mesh, instance, origin);
        // Exact comparison of doubles works because both origins are whole multiples of 1000000
        // made by the same rounding.
        if (origin[0] != fOrigin[0] || origin[1] != fOrigin[1] || origin[2] != fOrigin[2])
            return false;
        if (static_cast<uint8_t>((rd->fOctreeFlags & 0x08) == 0) != fNoTextures ||
            BatchCategory(mesh, instance) != fCategory ||
            static_cast<uint8_t>((instance.fDisplayFlags & 0x2) != 0) != fBlackAndWhite ||
            static_cast<int32_t>(StackingValue(mesh, instance)) != fStackingBucket)
            return false;
    }
    // With four materials recorded, a fifth is refused only if the mesh has textured parts.
    // Without them it goes on and, with no hint, is admitted with no slot.
    if (fMaterialIDs.size() >= 4 && fMaterialIDs.count(static_cast<uint64_t>(m)) == 0 && parts != 0)
        return false;
    return AssignTextureSlot(m, BatchMaterialRecord(mesh), hint, rd);
}

// The first level of a mesh claims a range slot and a place in the mesh list; further levels share
// both and add only themselves to the level records.
void Batch::InsertMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    std::lock_guard<std::mutex> instanceLock(instance.fLock);
    RenderData* rd = instance.RenderData(mesh);
    if (!rd->fBatch) {
        rd->fBatch = this;
        // Reusing freed slots first keeps the index ranges from growing while there are gaps.
        if (!fFreeRangeIndices.empty()) {
            rd->fRangeIndex = static_cast<uint32_t>(fFreeRangeIndices.back());
            fFreeRangeIndices.pop_back();
        } else {
            rd->fRangeIndex = static_cast<uint32_t>(fNextRangeIndex++);
        }
        rd->fBatchIndex = fMeshes.size();
        fMeshes.emplace_back(&mesh, &instance);
    }
    VERIFYMSG(kInsert, 1334, rd->fBatch == this, "already to a different batch");
    std::lock_guard<std::recursive_mutex> levelLock(rd->fLevelLock);
    std::shared_ptr<LODIndexedData>& record = rd->fLevels[level];
    if (!record)
        record = std::make_shared<LODIndexedData>();
    if (!VERIFYMSG(kInsertStep, 1338, record->fBatches.count(this) == 0, "already added"))
        return;
    record->fBatches.insert(this);
    // Counts pairs of mesh and level, not meshes, so a mesh held at three levels adds three.
    ++fDetailLevelCount;
}

// Takes one level out of the batch and moves cameras and default ranges off it. RemoveMesh calls
// it with the level lock held. On success, others receives how many further levels of the mesh
// this batch still holds.
bool Batch::RemoveLevel(Mesh& mesh, InstanceMetaData& instance, RenderData* rd, uint64_t level, uint64_t& others)
{
    (void)instance;
    if (!Held(rd, level, this))
        return false;
    others = 0;
    for (auto it = rd->fLevels.begin(); it != rd->fLevels.end(); ++it)
        if (it.Key() != level && *it && (*it)->fBatches.count(this))
            ++others;
    const uint64_t s = rd->fRangeIndex;

    // Replacement for cameras showing the leaving level.
    int64_t replacement = -1;
    bool hasLower = false;
    for (uint64_t l = 0; l < level; ++l)
        hasLower = hasLower || rd->fLevels.Contains(l);
    // If any lower level is recorded, only lower ones are considered, nearest first. With levels
    // 0, 2 and 3 ready, removing 2 moves cameras to 0, not 3. Higher levels are tried only when no
    // lower one is recorded.
    if (hasLower) {
        for (uint64_t l = level; l-- > 0;)
            if (HeldReady(rd, l, this)) {
                replacement = static_cast<int64_t>(l);
                break;
            }
    } else {
        for (uint64_t l = level + 1; l < rd->fLevels.Size(); ++l)
            if (HeldReady(rd, l, this)) {
                replacement = static_cast<int64_t>(l);
                break;
            }
    }
    std::vector<uint64_t> cameras;
    {
        // The keys are copied first because the loop below erases from and updates the camera
        // data, which must not happen while iterating over it.
        std::lock_guard<std::recursive_mutex> lock(rd->fCameraLock);
        for (auto it = rd->fCameraData.begin(); it != rd->fCameraData.end(); ++it)
            cameras.push_back(it.Key());
    }
    for (uint64_t c : cameras) {
        if (rd->GetCameraDetailLevel(c) != static_cast<int64_t>(level))
            continue;
        IndexRanges* ranges = fCameraRanges.Contains(c) ? &fCameraRanges[c] : nullptr;
        // The bound is tested before IsSet. Slots never filled for this camera are left alone.
        const bool slotSet = ranges && s < ranges->SlotCount() && ranges->IsSet(s);
        if (replacement == -1) {
            {
                std::lock_guard<std::recursive_mutex> lock(rd->fCameraLock);
                rd->fCameraData.Erase(c);
            }
            if (slotSet)
                ClearRange(*ranges, s);
        } else {
            rd->SetCameraDetailLevel(c, static_cast<uint64_t>(replacement));
            if (slotSet)
                SetRangeToLevel(*ranges, s, LevelOf(*rd, static_cast<uint64_t>(replacement)));
        }
    }

    // The default record follows the highest ready level.
    int64_t highest = -1;
    // The leaving level still lists this batch at this point, so it can be found as the highest.
    // Erasing it earlier would make the comparison below fail and leave the default slot on the
    // removed level's index block.
    for (uint64_t l = rd->fLevels.Size(); l-- > 0;)
        if (HeldReady(rd, l, this)) {
            highest = static_cast<int64_t>(l);
            break;
        }
    // Only losing the highest level changes the default slot. With 0 and 2 ready, removing 2
    // points it at 0, while removing 0 leaves it on 2.
    if (highest == static_cast<int64_t>(level)) {
        int64_t next = -1;
        for (uint64_t l = level; l-- > 0;)
            if (HeldReady(rd, l, this)) {
                next = static_cast<int64_t>(l);
                break;
            }
        if (next != -1) {
            LODIndexedData* data = LevelOf(*rd, static_cast<uint64_t>(next));
            VERIFYMSG(kRemoveStep, 1222, data->fIndexBlock != nullptr, "indexBlock not set -- unexpected");
            SetRangeToLevel(*fRanges, s, data);
        } else {
            ClearRange(*fRanges, s);
        }
    }
    LevelOf(*rd, level)->fBatches.erase(this);
    (void)mesh;
    return true;
}

// Returns false if the level was not held. While other levels remain, it stops after removing this
// one and keeps the slot, material use and list place.
bool Batch::RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    if (!instance.HasRenderData(mesh)) {
        VERIFYMSG(kRemove, 1087, false, "invalid state - missing renderdata");
        return false;
    }
    RenderData* rd = instance.RenderData(mesh);
    // Widens the 32-bit "no index" value to the 64-bit null key, so the checks below compare
    // against a single marker.
    const uint64_t r = rd->fRangeIndex == kNoIndex32 ? kNullKey : rd->fRangeIndex;
    uint64_t others = 0;
    {
        std::lock_guard<std::recursive_mutex> levelLock(rd->fLevelLock);
        if (!RemoveLevel(mesh, instance, rd, level, others))
            return false;
    }
    if (VERIFYMSG(kRemove, 1249, fDetailLevelCount != 0, "unexpected"))
        --fDetailLevelCount;
    if (others > 0)
        return true;

    VERIFYMSG(kRemove, 1256, r != kNullKey, "fail");
    if (r != kNullKey && r < fNextRangeIndex) {
        // Freeing the highest index lowers the counter; any other goes on the free list. From
        // three slots, removing 1 leaves the list {1}, removing 2 lowers the counter to 2, and
        // removing 0 makes the list {1, 0}. Its size then equals the counter, meaning no slot is
        // in use, and both start again from empty.
        if (r == fNextRangeIndex - 1)
            --fNextRangeIndex;
        else
            fFreeRangeIndices.push_back(r);
        if (fFreeRangeIndices.size() == fNextRangeIndex) {
            fFreeRangeIndices.clear();
            fNextRangeIndex = 0;
        }
    }
    rd->fRangeIndex = kNoIndex32;
    // InsertMesh treats a null batch as a mesh not yet placed, so this lets it be inserted again,
    // here or elsewhere.
    rd->fBatch = nullptr;

    const int64_t m = mesh.MaterialID();
    if (fHasMaterial && m != -1 && !fNoTextures && fMaterialIDs.count(static_cast<uint64_t>(m))) {
        const uint64_t id = static_cast<uint64_t>(m);
        // The slot becomes free only when the last counted use goes; until then other meshes still
        // refer to it.
        if (--fMaterialUseCounts[id] <= 0) {
            auto unit = fMaterialToTexUnit.find(id);
            if (unit != fMaterialToTexUnit.end() && unit->second >= 0 && unit->second < 4)
                fTexUnitFree[unit->second] = 1;
            fMaterialToTexUnit.erase(id);
            fMaterialUseCounts.erase(id);
            fMaterialIDs.erase(id);
        }
    }
    if (!VERIFYMSG(kRemove, 1301, !fMeshes.empty(), "error - fMeshes should not be empty"))
        return false;
    const uint64_t position = rd->fBatchIndex;
    if (position < fMeshes.size()) {
        // The last entry fills the gap, so the moved mesh's stored position must follow. If the
        // removed entry was itself last, position now equals the size and nothing needs updating.
        fMeshes[position] = fMeshes.back();
        fMeshes.pop_back();
        if (position < fMeshes.size()) {
            auto [movedMesh, movedInstance] = fMeshes[position];
            movedInstance->RenderData(*movedMesh)->fBatchIndex = position;
        }
    }
    rd->fBatchIndex = kNoBatchIndex;
    return true;
}

// Points a camera at a level this batch holds, and refreshes the default ranges as well. A null
// camera key updates only the default ranges.
void Batch::SetDetailLevelForCamera(Mesh& mesh, InstanceMetaData& instance, uint64_t camera, uint64_t level)
{
    std::lock_guard<std::mutex> instanceLock(instance.fLock);
    RenderData* rd = instance.RenderData(mesh);
    std::lock_guard<std::recursive_mutex> levelLock(rd->fLevelLock);
    if (!Held(rd, level, this))
        return;
    if (camera != kNullKey)
        rd->SetCameraDetailLevel(camera, level);
    // For these instances the camera's level is recorded, but no index range is written.
    if (instance.fKind == 3 || (instance.fKind == 2 && (mesh.fFlags & 0x100)))
        return;
    if (!VERIFYMSG(kSetLevelStep, 1818, rd->fBatch == this, "unexpected"))
        return;
    const uint64_t s = rd->fRangeIndex;
    if (!VERIFYMSG(kSetLevel, 1822, rd->fRangeIndex != kNoIndex32, "rangeIndex uninitialized"))
        return;
    // Guards the per-camera map, which RangesForCamera reads under the same lock.
    std::lock_guard<std::mutex> batchLock(fLock);
    if (camera != kNullKey) {
        LODIndexedData* data = LevelOf(*rd, level);
        VERIFYMSG(kSetLevel, 1836, data->fIndexBlock != nullptr, "fail");
        SetRangeToLevel(fCameraRanges[camera], s, data);
    }
    // The default ranges show the highest ready level, whichever level was asked for: a camera set
    // to level 0 still leaves the default at 2 if 2 is ready.
    const int64_t highest = rd->HighestReadyLevel();
    if (!VERIFYMSG(kSetLevel, 1851, highest != -1, "highDetailLevel != -1 failed")) {
        // With nothing ready, the slot is still reserved so that the ranges cover this mesh's
        // index.
        fRanges->WithLock([&](IndexRanges& r) { r.ReserveSlot(s); });
        return;
    }
    LODIndexedData* data = LevelOf(*rd, static_cast<uint64_t>(highest));
    VERIFYMSG(kSetLevel, 1855, data->fIndexBlock != nullptr, "indexBlock != nullptr failed");
    SetRangeToLevel(*fRanges, s, data);
}

// Cameras without ranges of their own get the default ones. The result is returned by value and is
// built before the guards are released, so it is taken while no writer holding the ranges' lock
// can change it.
IndexRanges Batch::RangesForCamera(uint64_t camera)
{
    std::lock_guard<std::mutex> lock(fLock);
    if (camera != kNullKey && fCameraRanges.Contains(camera)) {
        IndexRanges& ranges = fCameraRanges[camera];
        std::lock_guard<std::mutex> rangesLock(*ranges.Mutex());
        return ranges;
    }
    std::lock_guard<std::mutex> rangesLock(*fRanges->Mutex());
    return *fRanges;
}

}  // namespace Quorv
