/*
 * Turns the meshes a host offers through IMeshData into parts of a GraphicObject, or patches parts
 * already there. AddMeshWithLOD picks a build from the mesh type; UpdateMesh then checks the
 * input, tries an in-place patch if the object is interactive, and otherwise finds or creates the
 * part. The part's header is filled before its detail levels, because the level code reads the
 * coordinate sets, fill and cage record that the header step leaves behind. Levels are stored in
 * the reverse of the caller's order, and the patch path relies on the same reversal. Claim and
 * Finish keep a filled header or level from being filled again.
 */
#include "syncengine/MeshAccess.h"

#include "common/SceneProviders.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/CageAdornments.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/ShaderFill.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>

namespace Quorv {

namespace {

constexpr const char* kAddWithLOD = "Quorv::CMeshAccess::AddMeshWithLOD";
constexpr const char* kUpdate = "Quorv::CMeshAccess::UpdateMesh";
constexpr const char* kUpdatePoint = "Quorv::CMeshAccess::UpdatePointMesh";
constexpr const char* kUpdatePlanar = "Quorv::CMeshAccess::UpdatePlanarMesh";
constexpr const char* kUpdateSolid = "Quorv::CMeshAccess::UpdateSolidMesh";
// Smallest positive line weight a part stores: 0.0005 is raised to 0.001, while an exact 0 is kept
// as 0.
constexpr float kMinLineWeight = 0.001f;
// Wire and planar levels live in 16-bit index space.
constexpr uint32_t kShortIndexLimit = 65534;

// Moves a record from state 1 or 2 to 4 under its lock; false when it is
// being filled or filled already.
bool Claim(std::mutex& lock, int32_t& state)
{
    std::lock_guard<std::mutex> guard(lock);
    // 4 means someone is filling the record and 8 means it is filled; in both cases the caller
    // must leave the contents alone.
    if (state != 1 && state != 2)
        return false;
    // Set before the lock is released, so a second caller sees 4 and backs off. The filling itself
    // then runs without holding the lock.
    state = 4;
    return true;
}

// Closes what a successful Claim opened, and must come after the last write to the record: whoever
// then reads 8 under the same lock also sees the finished data.
void Finish(std::mutex& lock, int32_t& state)
{
    std::lock_guard<std::mutex> guard(lock);
    state = 8;
}

void AppendPositions(DetailLevel& level, IMeshData& source, uint32_t count)
{
    // The count is widened before multiplying, since three values per vertex can pass the 32-bit
    // range: 2,000,000,000 vertices need 6,000,000,000 values.
    level.fPositions.reserve(level.fPositions.size() + 3 * uint64_t(count));
    double p[3];
    for (uint32_t i = 0; i < count; ++i) {
        // The returned pointer is what gets read; p is just room the source may use to build the
        // value, so code here must not assume p was written.
        const double* v = source.GetVertex(i, p);
        level.fPositions.insert(level.fPositions.end(), v, v + 3);
    }
}

// Positions and indices of a wire or planar level in 16-bit index space: at
// most 65,534 vertices, indices up to the first that does not fit.
void FillShortLevel(DetailLevel& level, IMeshData& source, uint64_t indexCount)
{
    static const char* const kName = "Quorv::CMeshAccess::AddMesh";
    uint32_t vertices = source.GetVertexCount();
    // The cut is kept (these levels are drawn with 16-bit indices), but said.
    if (!VERIFYMSG(kName, __LINE__, vertices < 65536, "wire or planar level of %u vertices cut to %u", vertices,
                   kShortIndexLimit))
        vertices = kShortIndexLimit;
    // Positions beyond the cut are dropped from the end: a source of 70,000 vertices stores its
    // first 65,534.
    AppendPositions(level, source, vertices);
    level.fIndices.reserve(indexCount);
    for (uint64_t i = 0; i < indexCount; ++i) {
        const uint32_t index = source.GetIndex(static_cast<uint32_t>(i));
        // Stopping, rather than skipping the one index, keeps the stored indices at their original
        // places; a gap closed up would regroup the pairs or triples that follow.
        if (!VERIFYMSG(kName, __LINE__, index < kShortIndexLimit,
                       "wire or planar level's indices cut at %llu of %llu (index %u)",
                       static_cast<unsigned long long>(i), static_cast<unsigned long long>(indexCount), index))
            break;
        level.fIndices.push_back(index);
    }
}

using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;

// Adds every stretch of `changed` that no pending range covers; the pending
// list stays sorted by start.
void MergeRanges(Ranges& pending, Ranges changed)
{
    // Ranges are half-open. With [10,20) pending, a change of [5,25) adds [5,10) and [20,25), so
    // no element is listed twice. Touching ranges are not joined, and an empty range adds nothing.
    std::sort(changed.begin(), changed.end());
    for (auto [first, end] : changed) {
        // Sorted again on every pass because the previous pass appended its stretches at the end,
        // and the scan below needs ascending starts to find the gaps.
        std::sort(pending.begin(), pending.end());
        Ranges added;
        uint64_t at = first;
        for (const auto& [pFirst, pEnd] : pending) {
            if (at >= end)
                break;
            if (pEnd <= at)
                continue;
            // The gap before this pending range is new; it is clipped to the end of the change
            // when the pending range starts beyond it.
            if (pFirst > at)
                added.emplace_back(at, std::min(pFirst, end));
            // The maximum keeps the position from moving back when a pending range ends inside one
            // already passed.
            at = std::max(at, pEnd);
        }
        // Whatever is left after the last pending range is new as well; with nothing pending this
        // is the whole change.
        if (at < end)
            added.emplace_back(at, end);
        pending.insert(pending.end(), added.begin(), added.end());
    }
    std::sort(pending.begin(), pending.end());
}

// Widens the host's ranges to the 64-bit pairs in which MergeRanges and the pending lists work.
Ranges ToRanges(const std::vector<IndexRange>& ranges)
{
    Ranges out;
    for (const IndexRange& r : ranges)
        out.emplace_back(r.first, r.end);
    return out;
}

// Copies positions (bit 0) and normals (bit 1) of the changed vertices over
// the stored ones; vertices beyond the level are left alone.
void CopyVertex(DetailLevel& level, IMeshData& source, uint32_t v, uint8_t flags)
{
    double p[3];
    // All three components must fit: with 12 stored values, vertex 3 ends exactly at 12 and is
    // copied, vertex 4 would need 15 and is ignored.
    if ((flags & 0x01) != 0 && 3 * uint64_t(v) + 3 <= level.fPositions.size()) {
        const double* value = source.GetVertex(v, p);
        std::copy(value, value + 3, level.fPositions.begin() + 3 * ptrdiff_t(v));
    }
    // Checked against its own array, because a level can hold fewer normals than positions.
    if ((flags & 0x02) != 0 && 3 * uint64_t(v) + 3 <= level.fNormals.size()) {
        const double* value = source.GetNormal(v, p);
        std::copy(value, value + 3, level.fNormals.begin() + 3 * ptrdiff_t(v));
    }
}

// Overwrites stored indices in place and stops at the end of the array, so an update can change
// indices but not add any.
void CopyIndices(DetailLevel& level, IMeshData& source, const std::vector<IndexRange>& ranges)
{
    for (const IndexRange& r : ranges) {
        for (uint32_t i = r.first; i < r.end && i < level.fIndices.size(); ++i)
            level.fIndices[i] = source.GetIndex(i);
    }
}

// The changes of one source, from a record prepared as the engine prepares it.
MeshChanges ChangesOf(IMeshData& source)
{
    // The id starts as all ones and the flags as 0, so a source that leaves the record untouched
    // reports no changes.
    MeshChanges changes;
    changes.meshID = ~uint64_t(0);
    changes.flags = 0;
    source.GetChanges(changes);
    return changes;
}

}  // namespace

// The engine arrives as an untyped pointer. Code here compares it with null and with the systems'
// current engine but does not dereference it.
CMeshAccess::CMeshAccess(GraphicObject* object, IMaterialProvider* materials, void* engine,
                         IObjectProvider* objectProvider, Systems* systems)
    : fObject(object), fMaterials(materials), fEngine(engine), fObjectProvider(objectProvider), fSystems(systems)
{
}

// One level needs no threshold, which satisfies UpdateMesh's rule of one threshold fewer than
// levels. A null mesh comes back as bad input.
int32_t CMeshAccess::AddMesh(IMeshData* mesh)
{
    return AddMeshWithLOD(std::vector<IMeshData*>{mesh}, std::vector<uint32_t>{});
}

void CMeshAccess::GetTargetMesh(uint64_t& meshID, int32_t& displayMode)
{
    meshID = fTargetMeshID;
    displayMode = fTargetDisplayMode;
}

// Reports that there are no settings to give and leaves the argument untouched, so callers must
// keep their own defaults.
bool CMeshAccess::GetTessellationSettings(TessellationSettings& settings)
{
    (void)settings;
    return false;
}

// UpdateMesh looks at whether the id is all ones, not at its value: any other id makes meshes
// without an id of their own take over existing parts in turn.
void CMeshAccess::SetTargetMesh(uint64_t meshID, int32_t displayMode)
{
    fTargetMeshID = meshID;
    fTargetDisplayMode = displayMode;
}

int32_t CMeshAccess::AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds)
{
    // Entries may be null. The first one present decides the type for the whole list; the types of
    // the others are not compared with it.
    auto first = std::find_if(lods.begin(), lods.end(), [](IMeshData* m) { return m != nullptr; });
    if (!VERIFYMSG(kAddWithLOD, __LINE__, first != lods.end(), "bad input"))
        return kMeshAccessBadInput;
    // UpdateMesh dereferences the object without a test of its own, so this check has to stay
    // ahead of it.
    if (!fObject)
        return kMeshAccessBadInput;
    switch ((*first)->GetMeshType()) {
    case kMeshSolid:
        return UpdateMesh(Build::Solid, kSolidClass, lods, thresholds);
    case kMeshWire:
        return UpdateMesh(Build::Wire, kWireClass, lods, thresholds);
    case kMeshPlanar:
        return UpdateMesh(Build::Planar, kPlanarClass, lods, thresholds);
    case kMeshPoint:
        return UpdateMesh(Build::Point, kPointClass, lods, thresholds);
    // A mesh type without a build is ignored and reported as success.
    default:
        return kMeshAccessOK;
    }
}

// Builds or refills one part from all its levels. Null entries are allowed, but the list length
// must be one more than the thresholds: three levels take two thresholds.
int32_t CMeshAccess::UpdateMesh(Build build, uint32_t meshClass, const std::vector<IMeshData*>& lods,
                                const std::vector<uint32_t>& thresholds)
{
    if (!VERIFYMSG(kUpdate, __LINE__, lods.size() == thresholds.size() + 1, "bad input"))
        return kMeshAccessBadInput;
    auto firstEntry = std::find_if(lods.begin(), lods.end(), [](IMeshData* m) { return m != nullptr; });
    if (!VERIFYMSG(kUpdate, __LINE__, firstEntry != lods.end(), "bad input"))
        return kMeshAccessBadInput;
    // Thresholds must fall strictly, except after an entry of 0xFFFFFFFF, which exempts its
    // successor. {0xFFFFFFFF, 0xFFFFFFFF, 50, 20} passes, {50, 50} is rejected.
    for (size_t t = 1; t < thresholds.size(); ++t) {
        if (thresholds[t - 1] == 0xFFFFFFFFu)
            continue;
        if (!VERIFYMSG(kUpdate, __LINE__, thresholds[t] < thresholds[t - 1], "bad input"))
            return kMeshAccessBadInput;
    }
    // This entry stands for the whole part: its mesh id selects the part and its attributes fill
    // the header.
    IMeshData& entry = **firstEntry;
    // An interactive object's wire parts are not rebuilt while its geometry
    // changes; the other classes would be patched in place.
    if (fObjectProvider && fObjectProvider->IsInteractive() && lods[0]) {
        MeshChanges changes;
        lods[0]->GetChanges(changes);
        // These four bits are positions (1), normals (2), texture coordinates (4) and indices (8).
        // The first list entry alone decides whether the patch path is tried for all levels.
        if ((changes.flags & 0x0F) != 0) {
            if (build == Build::Wire)
                return kMeshAccessOK;
            const int32_t patched = build == Build::Point    ? UpdatePointMesh(lods)
                                    : build == Build::Planar ? UpdatePlanarMesh(lods)
                                                             : UpdateSolidMesh(lods);
            // A failed patch falls through to the regular path below. That happens for a solid
            // whose mesh id lies past the list; the point and planar patches report such a level
            // and skip it.
            if (patched == kMeshAccessOK)
                return kMeshAccessOK;
        }
    }
    GraphicObject::MeshList& list = fObject->MeshesOfClass(meshClass);
    const size_t n = lods.size();

    try {
        // A new part is filled here and handed to the object at the very end, so running out of
        // memory while filling leaves the object without a half-built part.
        Mesh fresh(fSystems);
        Mesh* part = &fresh;
        bool isNew = true;
        const uint64_t id = entry.GetMeshID();
        // An entry without an id, while a target mesh is set, takes the next existing part in
        // sequence. The counter advances on every such call, so call order has to match part
        // order.
        if (id == ~uint64_t(0) && fTargetMeshID != ~uint64_t(0)) {
            const uint64_t index = fNextPart++;
            if (!VERIFYMSG(kUpdate, __LINE__, index < list.size(),
                           "Why are we attempting to access a mesh part that doesn't exist?"))
                return kMeshAccessBadInput;
            // This pointer into the list stays usable because a part is added to the object only
            // in the other case, when the local one is used.
            part = &list[index];
            isNew = false;
        } else if (id != ~uint64_t(0) && MeshIndexOf(id) < list.size()) {
            part = &list[MeshIndexOf(id)];
            isNew = false;
        }
        if (isNew) {
            fresh.fDetailLevels.resize(n);
            // Reversed together with the levels: entries A, B, C with thresholds 80, 40 are stored
            // as levels C, B, A with thresholds 40, 80.
            fresh.fLODThresholds.assign(thresholds.rbegin(), thresholds.rend());
        } else {
            // Levels are matched by position, so a part with another level count could not be
            // lined up with this list.
            if (!VERIFYMSG(kUpdate, __LINE__, part->fDetailLevels.size() == n,
                           "mesh was originally specified with different LOD count"))
                return kMeshAccessBadInput;
            if (!VERIFYMSG(kUpdate, __LINE__, part->fLODThresholds.size() == thresholds.size(),
                           "mesh was originally specified with different LOD threshold count"))
                return kMeshAccessBadInput;
        }

        // An existing part in neither state 1 nor 2 keeps its header as it is; the levels below
        // are claimed one by one under the same rule.
        if (Claim(*part->fMutex, part->fValue)) {
            FillHeader(build, *part, entry);
            Finish(*part->fMutex, part->fValue);
        }
        for (size_t j = 0; j < n; ++j) {
            // Level 0 takes the last entry: of three, j = 0 reads lods[2] and j = 2 reads lods[0].
            // WalkChangedLevels uses the same mapping, and the two must stay in step.
            IMeshData* source = lods[n - 1 - j];
            // The level is left unclaimed, so a later call that does bring a source can still fill
            // it.
            if (!source)
                continue;
            DetailLevel& level = part->fDetailLevels[j];
            if (Claim(level.fLock, level.fState)) {
                FillLevel(build, *part, j, *source);
                Finish(level.fLock, level.fState);
            }
        }
        if (isNew) {
            // The local part is moved from here on. The handle goes back into the entry so that a
            // later call finds this part by its id.
            Mesh& filed = fObject->AddMesh(meshClass, std::move(fresh));
            entry.SetMeshID(filed.fHandle);
        }
    } catch (const std::bad_alloc&) {
        return kMeshAccessNoMemory;
    }
    return kMeshAccessOK;
}

// Sets the part's type and kind before any level is filled. Kinds are 0 for filled, 1 for lines, 2
// for an unfilled solid and 3 for points; points take nothing else from the source.
void CMeshAccess::FillHeader(Build build, Mesh& part, IMeshData& source)
{
    switch (build) {
    case Build::Point:
        part.fRenderType = kMeshPoint;
        part.fKind = 3;
        break;
    case Build::Wire:
        AddWireMesh(part, source);
        break;
    case Build::Planar:
        AddPlanarMesh(part, source);
        break;
    case Build::Solid:
        AddSolidMesh(part, source);
        break;
    }
}

void CMeshAccess::AddWireMesh(Mesh& part, IMeshData& source)
{
    part.fRenderType = kMeshWire;
    part.fKind = 1;
    part.fAccessPointer = source.GetHostData();
    // These defaults stand if the source writes nothing; the call's result is not looked at.
    float color[4] = {1, 1, 1, -1};
    float weight = 1.0f;
    source.GetLineAttributes(color, weight);
    std::copy(color, color + 4, part.fColor);
    VERIFYMSG("Quorv::CMeshAccess::AddWireMesh", __LINE__, weight >= kMinLineWeight || weight == 0.0f,
              "lineWeight must be >= minLineWeight");
    // Zero and negative weights become 0, and a positive one is raised to the minimum: -1 gives 0,
    // 0.0005 gives 0.001, 2 stays 2.
    part.fLineWeight = weight > 0 ? std::max(weight, kMinLineWeight) : 0.0f;
    part.fRepeatU = 0;
    part.fRepeatV = 0;
}

void CMeshAccess::AddPlanarMesh(Mesh& part, IMeshData& source)
{
    part.fRenderType = kMeshPlanar;
    part.fKind = source.IsFilled() ? 0 : 1;
    part.fAccessPointer = source.GetHostData();
    part.fFlags = source.GetFlags();
    part.fPlanarAttributes = std::make_shared<PlanarAttributes>();
    // Defaults for a source that sets only some attributes: origin at zero, unit axes, no repeat
    // and no pattern. Colour and line weight are written straight into the part.
    uint64_t materialID = 0;
    int32_t materialType = 0;
    double origin[2] = {0, 0}, iAxis[2] = {1, 0}, jAxis[2] = {0, 1};
    bool repeated = false, mirrored = false, flipped = false;
    bool uvFlow[2] = {false, false};
    int32_t pattern[4] = {0, 0, 0, 0};
    float background[4] = {0, 0, 0, 0};
    double textHeight = 0;
    bool useColors = true;
    // Passed on to the source; without a material provider, colour counts as in use.
    const bool materialColor = fMaterials ? fMaterials->UsesColor() : true;
    source.GetPlanarAttributes(part.fColor, part.fLineWeight, materialID, materialType, origin, iAxis, jAxis, repeated,
                               mirrored, flipped, uvFlow, pattern, background, textHeight, materialColor, useColors);
    // Applies to line-drawn parts alone. Unlike the wire path, a negative weight is raised to the
    // minimum here instead of becoming 0.
    if (part.fKind == 1 && !(part.fLineWeight >= kMinLineWeight || part.fLineWeight == 0.0f)) {
        VERIFYMSG("Quorv::CMeshAccess::AddPlanarMesh", __LINE__, false, "lineWeight too small");
        part.fLineWeight = kMinLineWeight;
    }
    // Builds the fill record from the attributes gathered above. The material may be null: the
    // mapping is still kept, just without a material.
    auto mapping = [&](Material* material) {
        auto fill = std::make_shared<ShaderFill>();
        fill->fKind = materialType;
        // For a pattern fill, the alpha of the background colour serves as the opacity of the
        // whole fill.
        if (materialType == 6)
            fill->fOpacity = background[3];
        std::copy(origin, origin + 2, fill->fOrigin);
        std::copy(iAxis, iAxis + 2, fill->fA);
        std::copy(jAxis, jAxis + 2, fill->fB);
        fill->fRepeat = repeated;
        fill->fReverse = mirrored;
        fill->fFlip = flipped;
        fill->fMapIdentity = uvFlow[0];
        fill->fMapTransformed = uvFlow[1];
        fill->fMaterial = material;
        part.fPlanarAttributes->fFill = fill;
        // The bit pattern and the colour of its unset bits go with the
        // mapping: a pattern fill (type 6) is drawn from them. A text part's
        // pattern record also holds its glyph image, which the text path
        // files; one made here would show the text greeked.
        if ((part.fFlags & 1) == 0) {
            auto fillPattern = std::make_shared<FillPattern>();
            std::copy(pattern, pattern + 4, fillPattern->fBits);
            std::copy(background, background + 4, fillPattern->fBackground);
            part.fPlanarAttributes->fPattern = fillPattern;
        }
    };
    if (materialID != 0 && fMaterials) {
        // Textured fills need the engine; without it the part keeps no mapping.
        if (fEngine == nullptr)
            return;
        std::shared_ptr<Material> material;
        // If the material manager cannot be reached, the material stays null, but the mapping and
        // its coordinate sets are still created.
        if (MaterialMgr* materials = EngineMaterials()) {
            const float none[4] = {0, 0, 0, 0};
            material = materials->GetOrCreateMaterial(materialID, none, fMaterials);
        }
        mapping(material.get());
        // One coordinate set per level has to exist before the levels are filled, since
        // FillPlanarUVs does nothing for a level without a set.
        part.fTexCoords.assign(part.fDetailLevels.size(), {});
        return;
    }
    // A pattern fill that did not go through a material gets a mapping but no coordinate sets
    // here, because it is drawn from its bits.
    if (materialType == 6)
        mapping(nullptr);
}

// Gives the material manager only when the systems have a graphics engine and it is the very one
// this object was created with; otherwise null, which callers must handle.
MaterialMgr* CMeshAccess::EngineMaterials() const
{
    GraphicsEngine* engine = fSystems ? fSystems->GraphicsEngineIfAny() : nullptr;
    if (engine == nullptr || fEngine != static_cast<void*>(engine))
        return nullptr;
    return engine->GetMaterialMgr();
}

void CMeshAccess::AddSolidMesh(Mesh& part, IMeshData& source)
{
    part.fRenderType = kMeshSolid;
    part.fKind = source.IsFilled() ? 0 : 2;
    part.fFlags = source.GetFlags();
    part.fAccessPointer = source.GetHostData();
    // An unfilled solid is not marked closed, even when the source says it is.
    part.fMeshByte3 = source.IsClosed() && part.fKind == 0;
    part.fMeshValue = source.GetNormalValue();
    float color[4] = {1, 1, 1, -1};
    uint64_t materialID = 0;
    bool repeatH = true, repeatV = true;
    bool hasTextures = true;
    // The source is asked first, so its colour, material id and repeat flags are taken even
    // without a provider; the provider can then refine the colour.
    if (source.GetSolidAttributes(color, materialID, repeatH, repeatV) && fMaterials) {
        // Must precede the queries below, which carry no id of their own and ask about the
        // material selected here.
        fMaterials->SetMaterial(materialID);
        hasTextures = fMaterials->HasTextures();
        float rgb[3];
        // A material that uses colour replaces red, green and blue if it has a colour to give; one
        // that does not turns the part opaque white.
        if (fMaterials->UsesColor()) {
            if (fMaterials->GetColor(rgb))
                std::copy(rgb, rgb + 3, color);
        } else {
            color[0] = color[1] = color[2] = color[3] = 1.0f;
        }
        // Comes after the colour choice, so a real material's opacity wins over both the source's
        // alpha and the 1 set above.
        if (materialID != 0)
            color[3] = fMaterials->GetOpacity();
    }
    std::copy(color, color + 4, part.fColor);
    part.fRepeatU = repeatH;
    part.fRepeatV = repeatV;
    if (materialID != 0 && hasTextures)
        if (MaterialMgr* materials = EngineMaterials())
            if (std::shared_ptr<Material> material = materials->GetOrCreateMaterial(materialID, color, fMaterials)) {
                // Stored as a plain pointer, so the part does not share ownership of the material.
                part.fMaterialRecord = material.get();
                if (material->HasTexture()) {
                    // Coordinate sets and their flag are set together, and only for a material
                    // that has a texture; FillLevel copies the solid's coordinates only if it
                    // finds both.
                    part.fTexCoords.assign(part.fDetailLevels.size(), {});
                    part.fHasTexCoords = 1;
                }
            }
    ICageAttributes* cage = source.GetCageAttributes();
    float lineColor[4] = {1, 1, 1, 1};
    float weight = 1.0f;
    // Only the weight is kept; the line colour is requested because the call delivers both.
    if (source.GetLineAttributes(lineColor, weight))
        part.fLineWeight = weight;
    if (cage) {
        VERIFYMSG("Quorv::CMeshAccess::AddSolidMesh", __LINE__, part.fCageAttributes == nullptr,
                  "cage attributes should not be allocated yet");
        AttachCage(part, *cage);
    }
}

// Used for a new part and for an update that brings cage settings to a part without any. The
// textures are created from the finished record, hence the order.
void CMeshAccess::AttachCage(Mesh& part, ICageAttributes& cage)
{
    part.fCageAttributes = std::make_shared<CageAttributes>(cage);
    part.fCageAttributes->CreateTextures(fSystems);
}

// Fills one claimed level. The header must be complete, because the solid build reads its value,
// coordinate flag and cage record and the planar build its fill.
void CMeshAccess::FillLevel(Build build, Mesh& part, size_t index, IMeshData& source)
{
    DetailLevel& level = part.fDetailLevels[index];
    double p[3];
    switch (build) {
    case Build::Point: {
        const uint32_t count = source.GetVertexCount();
        // Any count other than zero is taken to mean one normal per vertex. Without normals each
        // point gets (1, 0, 0), so the array always matches the positions.
        const bool normals = source.GetNormalCount() != 0;
        level.fPositions.reserve(3 * uint64_t(count));
        level.fNormals.reserve(3 * uint64_t(count));
        level.fIndices.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const double* v = source.GetVertex(i, p);
            level.fPositions.insert(level.fPositions.end(), v, v + 3);
            if (normals) {
                const double* nrm = source.GetNormal(i, p);
                level.fNormals.insert(level.fNormals.end(), nrm, nrm + 3);
            } else {
                level.fNormals.insert(level.fNormals.end(), {1.0, 0.0, 0.0});
            }
            // Points have no connectivity, so the indices simply count up: 0, 1, 2 and so on.
            level.fIndices.push_back(i);
        }
        break;
    }
    case Build::Wire:
        // Two indices per line segment: 10 primitives give 20 indices.
        FillShortLevel(level, source, 2 * uint64_t(source.GetPrimitiveCount()));
        break;
    case Build::Planar:
        // Filled parts hold triangles with three indices, the others segments with two. The
        // positions must be stored before the next step, which derives coordinates from them.
        FillShortLevel(level, source, uint64_t(source.GetPrimitiveCount()) * (source.IsFilled() ? 3 : 2));
        FillPlanarUVs(part, index, source);
        break;
    case Build::Solid: {
        AppendPositions(level, source, source.GetVertexCount());
        const uint64_t indexCount = 3 * uint64_t(source.GetPrimitiveCount());
        level.fIndices.reserve(indexCount);
        for (uint64_t i = 0; i < indexCount; ++i)
            level.fIndices.push_back(source.GetIndex(static_cast<uint32_t>(i)));
        const uint32_t normals = source.GetNormalCount();
        level.fNormals.reserve(3 * uint64_t(normals));
        // Three floats go with every normal, the part's value first: a value of 5 is stored as 5,
        // 0, 0.
        level.fVertexIDs.reserve(3 * uint64_t(normals));
        for (uint32_t i = 0; i < normals; ++i) {
            const double* nrm = source.GetNormal(i, p);
            level.fNormals.insert(level.fNormals.end(), nrm, nrm + 3);
            level.fVertexIDs.insert(level.fVertexIDs.end(), {static_cast<float>(part.fMeshValue), 0.0f, 0.0f});
        }
        if (part.fHasTexCoords && index < part.fTexCoords.size()) {
            std::vector<float>& uvs = part.fTexCoords[index];
            const uint32_t count = source.GetUVCount();
            uvs.reserve(2 * uint64_t(count));
            double uv[2];
            for (uint32_t i = 0; i < count; ++i) {
                const double* t = source.GetUV(i, uv);
                uvs.insert(uvs.end(), {static_cast<float>(t[0]), static_cast<float>(t[1])});
            }
        }
        if (part.fCageAttributes) {
            // Cleared so the corner records describe this level alone. They are built last, from
            // the completed level, and UpdateSolidMesh later uses them to find the copies of a
            // moved vertex.
            level.fCageCorners.clear();
            InteractiveObjectSupport::OrganizeCageMeshIndicators(level);
        }
        break;
    }
    }
}

namespace {

// A projection fill: every vertex maps along the two axis points, which
// default to the unit axes when empty (written back into the fill).
void ProjectPlanarUVs(ShaderFill& fill, const DetailLevel& level, std::vector<float>& uvs)
{
    // A zero axis has length 0 and would make the divisions below fail, so it is replaced before
    // the lengths are taken.
    if (fill.fA[0] == 0 && fill.fA[1] == 0)
        fill.fA[0] = 1, fill.fA[1] = 0;
    if (fill.fB[0] == 0 && fill.fB[1] == 0)
        fill.fB[0] = 0, fill.fB[1] = 1;
    const double* origin = fill.fOrigin;
    const double* a = fill.fA;
    const double* b = fill.fB;
    const double aa = a[0] * a[0] + a[1] * a[1];
    const double bb = b[0] * b[0] + b[1] * b[1];
    const uint64_t vertices = level.VertexCount();
    uvs.clear();
    uvs.reserve(2 * vertices);
    for (uint64_t i = 0; i < vertices; ++i) {
        const double dx = level.fPositions[3 * i] - origin[0];
        const double dy = level.fPositions[3 * i + 1] - origin[1];
        // The offset from the origin is measured in lengths of the axis. With origin (1, 0), axes
        // (2, 0) and (0, 1), the point (5, 3) has offset (4, 3) and maps to u = 8 / 4 = 2 and v =
        // 3.
        uvs.push_back(static_cast<float>((dx * a[0] + dy * a[1]) / aa));
        uvs.push_back(static_cast<float>((dx * b[0] + dy * b[1]) / bb));
    }
}

// The host's own coordinates, one per vertex; once they failed to match the
// vertices, positions relative to the origin for every level of the fill.
void HostPlanarUVs(ShaderFill& fill, const DetailLevel& level, IMeshData& source, std::vector<float>& uvs)
{
    const uint64_t vertices = level.VertexCount();
    const double* origin = fill.fOrigin;
    uvs.assign(2 * vertices, 0.0f);
    // The flag lives in the fill, which all levels of the part share, so the first mismatch is
    // reported once and decides for the levels that follow too.
    if (!fill.fUVMismatch && source.GetUVCount() != vertices) {
        TraceMsg("Quorv::CMeshAccess::FillLevel", __LINE__,
                 "number of UV coords doesn't match number of vertex positions");
        fill.fUVMismatch = 1;
    }
    double uv[2];
    for (uint64_t i = 0; i < vertices; ++i) {
        if (fill.fUVMismatch) {
            // The axes play no part here: with origin (1, 1) the point (5, 3) gets (4, 2).
            uvs[2 * i] = static_cast<float>(level.fPositions[3 * i] - origin[0]);
            uvs[2 * i + 1] = static_cast<float>(level.fPositions[3 * i + 1] - origin[1]);
        } else {
            const double* t = source.GetUV(static_cast<uint32_t>(i), uv);
            uvs[2 * i] = static_cast<float>(t[0]);
            uvs[2 * i + 1] = static_cast<float>(t[1]);
        }
    }
}

// After an in-place move: a projection recomputes every level's coordinates
// from its positions, host coordinates only those of level `index`.
void RefreshPlanarUVs(Mesh& part, size_t index, IMeshData& source)
{
    ShaderFill* fill = part.fPlanarAttributes ? part.fPlanarAttributes->fFill.get() : nullptr;
    if (fill == nullptr || index >= part.fTexCoords.size())
        return;
    // Kind 7 is the projection; every other kind reads the host's coordinates, and the source at
    // hand describes just this one level.
    if (fill->fKind != 7) {
        HostPlanarUVs(*fill, part.fDetailLevels[index], source, part.fTexCoords[index]);
        return;
    }
    // A projection follows the positions of every level, not only the changed one.
    const size_t levels = std::min(part.fDetailLevels.size(), part.fTexCoords.size());
    for (size_t k = 0; k < levels; ++k)
        ProjectPlanarUVs(*fill, part.fDetailLevels[k], part.fTexCoords[k]);
}

}  // namespace

// Initial fill of one level's coordinates. Unlike RefreshPlanarUVs it leaves the other levels
// alone, as they may not have their positions yet.
void CMeshAccess::FillPlanarUVs(Mesh& part, size_t index, IMeshData& source)
{
    ShaderFill* fill = part.fPlanarAttributes ? part.fPlanarAttributes->fFill.get() : nullptr;
    if (fill == nullptr || index >= part.fTexCoords.size())
        return;
    if (fill->fKind == 7)
        ProjectPlanarUVs(*fill, part.fDetailLevels[index], part.fTexCoords[index]);
    else
        HostPlanarUVs(*fill, part.fDetailLevels[index], source, part.fTexCoords[index]);
}

namespace {

// Walks the detail levels of an in-place update: level k takes its changes
// from entry n-1-k and patches the part its mesh id names. A mesh id past
// the list is reported under `location` and the level skipped, or, without
// a location, ends the walk with 1.
template <typename PatchLevel>
int32_t WalkChangedLevels(GraphicObject::MeshList& list, const std::vector<IMeshData*>& lods, const char* location,
                          PatchLevel&& patch)
{
    const size_t n = lods.size();
    for (size_t k = 0; k < n; ++k) {
        IMeshData* source = lods[n - 1 - k];
        if (!source)
            continue;
        // Every entry names its own part, so the id is looked up per level and not once for the
        // list.
        const MeshChanges changes = ChangesOf(*source);
        const uint64_t index = MeshIndexOf(changes.meshID);
        // Levels patched before this point stay patched. UpdateMesh reacts to the result by going
        // on to its regular path.
        if (!location && index >= list.size())
            return kMeshAccessBadInput;
        if (location && !VERIFYMSG(location, __LINE__, index < list.size(), "invalid meshID"))
            continue;
        Mesh& part = list[index];
        // A part with fewer levels than the list is patched as far as its levels go.
        if (k < part.fDetailLevels.size())
            patch(part, part.fDetailLevels[k], *source, changes, k);
    }
    return kMeshAccessOK;
}

}  // namespace

int32_t CMeshAccess::UpdatePointMesh(const std::vector<IMeshData*>& lods)
{
    if (!fObject)
        return kMeshAccessBadInput;
    return WalkChangedLevels(fObject->MeshesOfClass(kPointClass), lods, kUpdatePoint,
                             [](Mesh&, DetailLevel& level, IMeshData& source, const MeshChanges& changes, size_t) {
        // Points take position and normal changes only; the other bits are ignored, as a point's
        // indices never differ from its vertex order.
        if ((changes.flags & 0x03) == 0)
            return;
        level.fUpdateFlags = static_cast<uint8_t>((level.fUpdateFlags | (changes.flags & 0x03)) & ~0x04);
        for (const IndexRange& r : changes.vertexRanges) {
            // Recorded as delivered, without merging, so overlapping ranges can appear more than
            // once in the pending list.
            level.fChangedRanges[0].emplace_back(r.first, r.end);
            for (uint32_t v = r.first; v < r.end; ++v)
                CopyVertex(level, source, v, changes.flags);
        }
    });
}

int32_t CMeshAccess::UpdatePlanarMesh(const std::vector<IMeshData*>& lods)
{
    if (!fObject)
        return kMeshAccessBadInput;
    return WalkChangedLevels(fObject->MeshesOfClass(kPlanarClass), lods, kUpdatePlanar,
                             [](Mesh& part, DetailLevel& level, IMeshData& source, const MeshChanges& changes,
                                size_t k) {
        if ((changes.flags & 0x03) != 0) {
            // A level without its own coordinate set keeps the coordinates it has.
            const bool uvs = (changes.flags & 0x04) != 0 &&
                             VERIFYMSG(kUpdatePlanar, __LINE__, k < part.fTexCoords.size(), "detail level out of range");
            // Position and normal bits add up over several updates, while the coordinate bit
            // follows the latest one: stored 5 with a change of 2 gives 3, and with a change of 6
            // gives 7.
            level.fUpdateFlags =
                static_cast<uint8_t>(((level.fUpdateFlags | (changes.flags & 0x03)) & ~0x04) | (changes.flags & 0x04));
            for (const IndexRange& r : changes.vertexRanges) {
                level.fChangedRanges[0].emplace_back(r.first, r.end);
                for (uint32_t v = r.first; v < r.end; ++v)
                    CopyVertex(level, source, v, changes.flags);
            }
            // The coordinates follow the moved positions once all ranges are in.
            if (uvs)
                RefreshPlanarUVs(part, k, source);
        }
        if ((changes.flags & 0x08) != 0) {
            level.fUpdateFlags |= 0x08;
            // Slot 1 of the pending lists holds index ranges, slot 0 vertex ranges.
            for (const IndexRange& r : changes.indexRanges)
                level.fChangedRanges[1].emplace_back(r.first, r.end);
            CopyIndices(level, source, changes.indexRanges);
        }
    });
}

int32_t CMeshAccess::UpdateSolidMesh(const std::vector<IMeshData*>& lods)
{
    if (!fObject)
        return kMeshAccessBadInput;
    // No location is passed, so an id past the list ends the walk with an error instead of a
    // message, and UpdateMesh can fall back to its regular path.
    return WalkChangedLevels(fObject->MeshesOfClass(kSolidClass), lods, nullptr,
                             [this, &lods](Mesh& part, DetailLevel& level, IMeshData& sourceRef,
                                           const MeshChanges& changes, size_t k) {
        IMeshData* source = &sourceRef;
        double p[3], uv[2];
        if ((changes.flags & 0x03) != 0) {
            std::vector<float>* uvs = nullptr;
            if ((changes.flags & 0x04) != 0 &&
                VERIFYMSG(kUpdateSolid, __LINE__, k < part.fTexCoords.size(), "detail level out of range"))
                uvs = &part.fTexCoords[k];
            // Merged, unlike in the point and planar updates, so a vertex changed repeatedly is
            // pending once.
            MergeRanges(level.fChangedRanges[0], ToRanges(changes.vertexRanges));
            bool grown = false;
            Ranges duplicates;
            for (const IndexRange& r : changes.vertexRanges) {
                level.fUpdateFlags = static_cast<uint8_t>(((level.fUpdateFlags | (changes.flags & 0x03)) & ~0x04) |
                                                          (changes.flags & 0x04));
                // Span of the cage copies touched by this range. Copies at 100 and 140 give [100,
                // 141), which also takes in the unchanged vertices between them.
                uint64_t lowest = ~uint64_t(0), beyond = 0;
                for (uint32_t v = r.first; v < r.end; ++v) {
                    // Every later vertex of the range lies further out, so the loop can end here;
                    // this also stops the normals and coordinates at the stored positions.
                    if (3 * uint64_t(v) + 3 > level.fPositions.size())
                        break;
                    if ((changes.flags & 0x01) != 0) {
                        const double* value = source->GetVertex(v, p);
                        std::copy(value, value + 3, level.fPositions.begin() + 3 * ptrdiff_t(v));
                        // The cage's copies of the vertex follow it.
                        if (v < level.fCageCorners.size()) {
                            for (const CageCorner& copy : level.fCageCorners[v].fDuplicates) {
                                const uint64_t at = static_cast<uint64_t>(copy.fIndex);
                                VERIFYMSG(kUpdateSolid, __LINE__, at >= r.end,
                                          "All vertex indices should be over the user's specified vertex range at "
                                          "this point.");
                                // Skips this copy alone, since the vertex's other copies may still
                                // lie inside the array.
                                if (3 * at + 3 > level.fPositions.size())
                                    continue;
                                std::copy(value, value + 3, level.fPositions.begin() + 3 * ptrdiff_t(at));
                                lowest = std::min(lowest, at);
                                beyond = std::max(beyond, at + 1);
                            }
                        }
                        // The box keeps its centre and can only grow: with centre 0 and half size
                        // 5, a vertex at 7 widens it to 7 on both sides. Moving vertices inwards
                        // does not shrink it.
                        for (int axis = 0; axis < 3; ++axis) {
                            const double offset = std::fabs(value[axis] - part.fCenter[axis]);
                            if (offset > part.fHalfSize[axis]) {
                                part.fHalfSize[axis] = offset;
                                grown = true;
                            }
                        }
                    }
                    if ((changes.flags & 0x02) != 0 && 3 * uint64_t(v) + 3 <= level.fNormals.size()) {
                        const double* value = source->GetNormal(v, p);
                        std::copy(value, value + 3, level.fNormals.begin() + 3 * ptrdiff_t(v));
                    }
                    if (uvs && 2 * uint64_t(v) + 2 <= uvs->size()) {
                        const double* value = source->GetUV(v, uv);
                        (*uvs)[2 * v] = static_cast<float>(value[0]);
                        (*uvs)[2 * v + 1] = static_cast<float>(value[1]);
                    }
                }
                // beyond is at least 1 once a copy has been written, so 0 means there was none.
                if (beyond != 0)
                    duplicates.emplace_back(lowest, beyond);
            }
            // The instances are flagged once, after all ranges. The atomic OR sets bit 0 and
            // leaves the other flag bits as they are.
            if (grown) {
                // Their bounds must be recomputed.
                for (auto& [key, instance] : fObject->fInstances)
                    std::atomic_ref<int32_t>(instance.fFlags).fetch_or(1);
            }
            // Added after the loop, so the copies end up in the same pending list as the vertices
            // they follow.
            MergeRanges(level.fChangedRanges[0], std::move(duplicates));
        }
        if ((changes.flags & 0x08) != 0) {
            level.fUpdateFlags |= 0x08;
            MergeRanges(level.fChangedRanges[1], ToRanges(changes.indexRanges));
            CopyIndices(level, *source, changes.indexRanges);
        }
        // Cage settings: a new record brings every setting and both ramps.
        if ((changes.flags & 0x70) != 0 && lods[0]) {
            // The settings come from the first list entry, whichever level reported the change. If
            // it has no cage, the part keeps the record it has.
            if (ICageAttributes* cage = lods[0]->GetCageAttributes()) {
                // A part without a record gets a complete one; an existing record is refilled
                // according to the cage bits that were reported.
                if (!part.fCageAttributes)
                    AttachCage(part, *cage);
                else
                    part.fCageAttributes->Refill(*cage, changes.flags & 0x70);
            }
        }
    });
}

}  // namespace Quorv
