#include "geometryengine/GraphicObject.h"

#include "common/EngineSettings.h"
#include "common/Identifiers.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/Octree.h"
#include "geometryengine/ShaderFill.h"
#include "geometryengine/TessellationMgr.h"
#include "graphicsengine/Material.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <tuple>
#include <utility>

namespace Quorv {

namespace {
constexpr uint64_t kMaxMeshIDs = 100000;
constexpr uint64_t kNone = ~uint64_t(0);
}  // namespace

uint32_t DisplayModeToMeshClass(uint16_t mode)
{
    uint32_t meshClass = kNoClass;
    int matched = 0;
    if (mode & (0x0001 | 0x0002 | 0x0040 | 0x0080 | 0x0400)) {
        meshClass = kSolidClass;
        ++matched;
    }
    if (mode & (0x0004 | 0x0400)) {
        meshClass = kWireClass;
        ++matched;
    }
    if (mode & (0x0008 | 0x0100 | 0x0200)) {
        meshClass = kPlanarClass;
        ++matched;
    }
    if (mode & 0x0010) {
        meshClass = kPointClass;
        ++matched;
    }
    VERIFYMSG("Quorv::DisplayModeToMeshClass", __LINE__, matched == 1, "invalid display mode");
    return meshClass;
}

uint16_t MeshTypeToDisplayMode(int32_t meshType)
{
    switch (meshType) {
    case 0: return 0x0001;
    case 1: return 0x0004;
    case 2:
    case 3: return 0x0008;
    case 5: return 0x0010;
    default:
        VERIFYMSG("Quorv::MeshTypeToDisplayMode", __LINE__, false, "invalid mesh class");
        return 0;
    }
}

bool DisplayModeHasMeshClass(uint16_t mode, uint32_t meshClass, uint8_t* classFlags)
{
    static constexpr uint16_t kMasks[4] = {0x0001 | 0x0080 | 0x0002 | 0x0400 | 0x0040, 0x0004 | 0x0400,
                                           0x0008 | 0x0100 | 0x0200, 0x0010};
    static constexpr uint8_t kOwn[4] = {0x01, 0x04, 0x08, 0x10};
    if (meshClass > 3 || (mode & kMasks[meshClass]) == 0)
        return false;
    if (classFlags)
        *classFlags |= kOwn[meshClass];
    return true;
}

DetailLevel::DetailLevel(const DetailLevel& other)
    : fPositions(other.fPositions),
      fNormals(other.fNormals),
      fVertexIDs(other.fVertexIDs),
      fIndices(other.fIndices),
      fCageCorners(other.fCageCorners),
      fStoredIndexCount(other.fStoredIndexCount),
      fUpdateMarker(other.fUpdateMarker),
      fChangedRanges{other.fChangedRanges[0], other.fChangedRanges[1]},
      fUpdateFlags(other.fUpdateFlags),
      fState(other.fState),
      fAppliedState(other.fAppliedState)
{
}

DetailLevel& DetailLevel::operator=(const DetailLevel& other)
{
    if (this != &other) {
        fPositions = other.fPositions;
        fNormals = other.fNormals;
        fVertexIDs = other.fVertexIDs;
        fIndices = other.fIndices;
        fCageCorners = other.fCageCorners;
        fStoredIndexCount = other.fStoredIndexCount;
        fUpdateMarker = other.fUpdateMarker;
        fChangedRanges[0] = other.fChangedRanges[0];
        fChangedRanges[1] = other.fChangedRanges[1];
        fUpdateFlags = other.fUpdateFlags;
        fState = other.fState;
        fAppliedState = other.fAppliedState;
    }
    return *this;
}

void DetailLevel::ResetPendingUpdate()
{
    fUpdateMarker = -1;
    fChangedRanges[0].clear();
    fChangedRanges[1].clear();
    fUpdateFlags &= 0x80;
}

Mesh::Mesh(void* engine) : fEngine(engine)
{
    std::fill(std::begin(fHalfSize), std::end(fHalfSize), -DBL_MAX);
}

Mesh::Mesh(const Mesh& other)
    : fTexCoords(other.fTexCoords),
      fMaterialRecord(other.fMaterialRecord),
      fRepeatU(other.fRepeatU),
      fRepeatV(other.fRepeatV),
      fPlanarAttributes(other.fPlanarAttributes),
      fCageAttributes(other.fCageAttributes),
      fLineWeight(other.fLineWeight),
      fDetailLevels(other.fDetailLevels),
      fLODThresholds(other.fLODThresholds),
      fBoxData(other.fBoxData),
      fTextureKey(other.fTextureKey),
      fValue(other.fValue),
      fKind(other.fKind),
      fHasAlpha(other.fHasAlpha),
      fNeedsSorting(other.fNeedsSorting),
      fMeshByte3(other.fMeshByte3),
      fMeshValue(other.fMeshValue),
      fFlags(other.fFlags),
      fHasTexCoords(other.fHasTexCoords),
      fAccessWord(other.fAccessWord),
      fAccessPointer(other.fAccessPointer),
      fRenderType(other.fRenderType),
      fEngine(other.fEngine),
      fGraphicObject(other.fGraphicObject),
      fIndexInClass(other.fIndexInClass),
      fID(other.fID),
      fHandle(other.fHandle)
{
    std::copy(std::begin(other.fColor), std::end(other.fColor), fColor);
    std::copy(std::begin(other.fCenter), std::end(other.fCenter), fCenter);
    std::copy(std::begin(other.fHalfSize), std::end(other.fHalfSize), fHalfSize);
    std::copy(std::begin(other.fAccessValues), std::end(other.fAccessValues), fAccessValues);
}

Mesh::Mesh(Mesh&& other) noexcept : Mesh()
{
    Swap(other);
}

Mesh& Mesh::operator=(const Mesh& other)
{
    if (this != &other) {
        Mesh copy(other);
        Swap(copy);
    }
    return *this;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept
{
    if (this != &other)
        Swap(other);
    return *this;
}

Mesh::~Mesh() = default;

void Mesh::Swap(Mesh& other) noexcept
{
    using std::swap;
    swap(fTexCoords, other.fTexCoords);
    swap(fTextureHighCounter, other.fTextureHighCounter);
    swap(fTextureMediumCounter, other.fTextureMediumCounter);
    swap(fTextureLevelTime, other.fTextureLevelTime);
    swap(fMaterialRecord, other.fMaterialRecord);
    swap(fRepeatU, other.fRepeatU);
    swap(fRepeatV, other.fRepeatV);
    swap(fPlanarAttributes, other.fPlanarAttributes);
    swap(fCageAttributes, other.fCageAttributes);
    swap(fColor, other.fColor);
    swap(fLineWeight, other.fLineWeight);
    swap(fDetailLevels, other.fDetailLevels);
    swap(fLODThresholds, other.fLODThresholds);
    swap(fCenter, other.fCenter);
    swap(fHalfSize, other.fHalfSize);
    swap(fBoxData, other.fBoxData);
    swap(fTextureKey, other.fTextureKey);
    swap(fMutex, other.fMutex);
    swap(fValue, other.fValue);
    swap(fKind, other.fKind);
    swap(fHasAlpha, other.fHasAlpha);
    swap(fNeedsSorting, other.fNeedsSorting);
    swap(fMeshByte3, other.fMeshByte3);
    swap(fMeshValue, other.fMeshValue);
    swap(fFlags, other.fFlags);
    swap(fHasTexCoords, other.fHasTexCoords);
    swap(fAccessValues, other.fAccessValues);
    swap(fAccessWord, other.fAccessWord);
    swap(fAccessPointer, other.fAccessPointer);
    swap(fRenderType, other.fRenderType);
    swap(fEngine, other.fEngine);
    swap(fGraphicObject, other.fGraphicObject);
    swap(fIndexInClass, other.fIndexInClass);
    swap(fID, other.fID);
    swap(fHandle, other.fHandle);
}

int64_t Mesh::MaterialID() const
{
    if (fMaterialRecord)
        return static_cast<int64_t>(fMaterialRecord->fID);
    if (fPlanarAttributes && fPlanarAttributes->fFill && fPlanarAttributes->fFill->fMaterial)
        return static_cast<int64_t>(fPlanarAttributes->fFill->fMaterial->fID);
    return -1;
}

RenderData* Mesh::FindReusableRenderData(InstanceMetaData& instance)
{
    instance.RenderData(*this);
    if (!fGraphicObject)
        return nullptr;
    std::vector<InstanceMetaData*>& group = fGraphicObject->fInstanceGroups[instance.fGroupKey];
    for (InstanceMetaData* other : group) {
        if (other == &instance || !other->HasRenderData(*this))
            continue;
        RenderData* record = other->RenderData(*this);
        if (instance.fTransformPtr && other->fTransformPtr &&
            std::equal(instance.fTransformPtr, instance.fTransformPtr + 16, other->fTransformPtr) &&
            instance.fShareTag == other->fShareTag && instance.fSourcePtr != other->fSourcePtr && record->fBacking)
            return record;
    }
    return nullptr;
}

bool operator<(const InstanceKey& a, const InstanceKey& b)
{
    return std::tie(a.words[0], a.words[1], a.words[2], a.words[4]) <
           std::tie(b.words[0], b.words[1], b.words[2], b.words[4]);
}

InstanceMetaData::InstanceMetaData() = default;

InstanceMetaData::InstanceMetaData(const InstanceMetaData& other)
    : fTransformPtr(other.fTransformPtr),
      fKind(other.fKind),
      fOctreeSelector(other.fOctreeSelector),
      fDrawOrder(other.fDrawOrder),
      fDisplayFlags(other.fDisplayFlags),
      fFlags(other.fFlags),
      fShareTag(other.fShareTag),
      fSourcePtr(other.fSourcePtr),
      fOpacity(other.fOpacity),
      fGroupKey(other.fGroupKey),
      fGrouped(other.fGrouped),
      fGroupInVertexID(other.fGroupInVertexID),
      fStackingOrder(other.fStackingOrder),
      fPresence(other.fPresence),
      fSceneKey(other.fSceneKey),
      fSectionHandle(other.fSectionHandle)
{
    // The host's carried bytes go with the copy: the owner is read from them.
    std::copy(std::begin(other.fCarriedAfterKind), std::end(other.fCarriedAfterKind), fCarriedAfterKind);
    std::copy(std::begin(other.fCarried), std::end(other.fCarried), fCarried);
    VERIFYMSG("Quorv::InstanceMetaData::InstanceMetaData", __LINE__, other.fRenderData.Count() == 0,
              "Have to copy?");
}

InstanceMetaData::~InstanceMetaData() = default;

RenderData* InstanceMetaData::RenderData(const Mesh& mesh)
{
    VERIFYMSG("Quorv::InstanceMetaData::RenderData", __LINE__, mesh.fID < kMaxMeshIDs, "unexpected");
    return &fRenderData[mesh.fID];
}

bool InstanceMetaData::HasRenderData(const Mesh& mesh) const
{
    VERIFYMSG("Quorv::InstanceMetaData::HasRenderData", __LINE__, mesh.fID < kMaxMeshIDs, "unexpected");
    return fRenderData.Contains(mesh.fID);
}

void InstanceMetaData::VERIFYEmptyRenderData()
{
    bool empty = true;
    for (auto it = fRenderData.begin(); it != fRenderData.end() && empty; ++it) {
        class RenderData& rd = *it;
        std::lock_guard<std::recursive_mutex> lock(rd.fLevelLock);
        empty = rd.fOctNode == nullptr && rd.fBatch == nullptr && rd.fBacking == nullptr;
        for (uint64_t level = 0; empty && level < rd.fLevels.Size(); ++level)
            empty = LevelOf(rd, level) == nullptr;
    }
    VERIFYMSG("Quorv::InstanceMetaData::VERIFYEmptyRenderData", __LINE__, empty, "render data not empty");
}

void InstanceMetaData::SetDetailLevel(Mesh& mesh, uint64_t camera, uint64_t level)
{
    class RenderData* rd = RenderData(mesh);
    if (rd->fBatch)
        rd->fBatch->SetDetailLevelForCamera(mesh, *this, camera, level);
}

GraphicObject::GraphicObject()
{
    std::fill(std::begin(fHalfSize), std::end(fHalfSize), -DBL_MAX);
    std::fill(std::begin(fSize), std::end(fSize), -DBL_MAX);
}

GraphicObject::~GraphicObject()
{
    fSolid.clear();
    fWire.clear();
    fPoint.clear();
    fPlanar.clear();
    fInstanceGroups.clear();
    fInstances.clear();
    fHostID = 0;
}

GraphicObject::MeshList& GraphicObject::MeshesOfClass(uint32_t meshClass)
{
    switch (meshClass) {
    case kWireClass: return fWire;
    case kPlanarClass: return fPlanar;
    case kPointClass: return fPoint;
    default: return fSolid;
    }
}

GraphicObject::MeshList* GraphicObject::GetMeshes(uint16_t mode)
{
    MeshList* list = nullptr;
    int selected = 0;
    // 0x0400 counts as solid and wire at once; the wire list is the one given.
    if (mode & (0x0001 | 0x0002 | 0x0040 | 0x0080 | 0x0400)) {
        list = &fSolid;
        ++selected;
    }
    if (mode & (0x0004 | 0x0400)) {
        list = &fWire;
        ++selected;
    }
    if (mode & (0x0008 | 0x0100 | 0x0200)) {
        list = &fPlanar;
        ++selected;
    }
    if (mode & 0x0010) {
        list = &fPoint;
        ++selected;
    }
    VERIFYMSG("Quorv::GraphicObject::GetMeshes", __LINE__, selected == 1, "invalid display mode");
    return list;
}

uint64_t GraphicObject::NewMeshID()
{
    std::lock_guard<std::mutex> lock(fIDLock);
    return TakeIdentifier(fNextID, fFreeIDs);
}

// Runs with fIDLock held.
static void ReleaseID(GraphicObject& object, Mesh& mesh)
{
    uint64_t id = mesh.fID;
    ReleaseIdentifier(object.fNextID, object.fFreeIDs, id);
    mesh.fID = kNone;
}

void GraphicObject::ReleaseMeshID(Mesh& mesh)
{
    std::lock_guard<std::mutex> lock(fIDLock);
    ReleaseID(*this, mesh);
}

Mesh& GraphicObject::AddMesh(uint32_t meshClass, Mesh mesh)
{
    MeshList& list = MeshesOfClass(meshClass);
    static constexpr uint64_t kClassCodes[4] = {0, 1, 2, 3};
    mesh.fGraphicObject = this;
    mesh.fIndexInClass = list.size();
    mesh.fID = NewMeshID();
    mesh.fHandle = MakeMeshHandle(kClassCodes[meshClass < 4 ? meshClass : 0], list.size());
    list.push_back(std::move(mesh));
    ComputeBoundingBox(list.back());
    return list.back();
}

void GraphicObject::ComputeBoundingBox(Mesh& mesh)
{
    const char* name = "Quorv::GraphicObject::ComputeBoundingBox";
    if (!VERIFYMSG(name, __LINE__, !mesh.fDetailLevels.empty(),
                   "cannot compute bounding box.  No detail levels provided"))
        return;
    // A level with fewer than three doubles holds no whole vertex: reading its
    // first point would read past the list, so such a level counts as empty.
    const DetailLevel* level = nullptr;
    for (const DetailLevel& candidate : mesh.fDetailLevels)
        if (candidate.fPositions.size() >= 3) {
            level = &candidate;
            break;
        }
    if (!VERIFYMSG(name, __LINE__, level != nullptr,
                   "cannot compute bounding box.  No positions provided to calculate the bounding box"))
        return;
    double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (size_t i = 0; i + 2 < level->fPositions.size(); i += 3)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], level->fPositions[i + a]);
            hi[a] = std::max(hi[a], level->fPositions[i + a]);
        }
    const double expand = DebugSettings::Get().meshBoundsExpandPercent;
    for (int a = 0; a < 3; ++a) {
        mesh.fCenter[a] = (lo[a] + hi[a]) / 2;
        mesh.fHalfSize[a] = std::max((hi[a] - lo[a]) / 2 * (1 + expand), 1.0);
        // An empty object box (half size the lowest double) takes the mesh's extent.
        const bool empty = fHalfSize[a] < 0;
        const double objectLo = empty ? lo[a] : std::min(fCenter[a] - fHalfSize[a], lo[a]);
        const double objectHi = empty ? hi[a] : std::max(fCenter[a] + fHalfSize[a], hi[a]);
        fCenter[a] = (objectLo + objectHi) / 2;
        fHalfSize[a] = (objectHi - objectLo) / 2;
    }
}

void GraphicObject::ClearMeshes()
{
    MeshList* lists[4] = {&fSolid, &fWire, &fPoint, &fPlanar};
    for (auto& [key, instance] : fInstances)
        for (MeshList* list : lists)
            for (Mesh& mesh : *list) {
                RenderData* rd = instance.RenderData(mesh);
                VERIFYMSG("Quorv::GraphicObject::ClearMeshes", __LINE__, rd->fOctNode == nullptr, "unexpected");
                VERIFYMSG("Quorv::GraphicObject::ClearMeshes", __LINE__, rd->fBatch == nullptr, "unexpected");
                VERIFYMSG("Quorv::GraphicObject::ClearMeshes", __LINE__, rd->fBacking == nullptr, "unexpected");
            }
    {
        std::lock_guard<std::mutex> lock(fIDLock);
        for (MeshList* list : lists) {
            for (Mesh& mesh : *list)
                ReleaseID(*this, mesh);
            list->clear();
        }
    }
    for (uint32_t c = 0; c < 4; ++c)
        SetClassState(c, 1);
}

InstanceMetaData& GraphicObject::AddInstance(const InstanceKey& key, const InstanceMetaData& instance)
{
    const bool first = fInstances.empty();
    auto [position, inserted] = fInstances.try_emplace(key, instance);
    InstanceMetaData& added = position->second;
    // A key already in the map keeps its entry as it is: its render data
    // sit in batches and octnodes under its address, and its group holds it.
    if (!inserted)
        return added;
    added.fGrouped = 1;
    fInstanceGroups[added.fGroupKey].push_back(&added);
    if (first && added.fTransformPtr)
        std::copy(added.fTransformPtr, added.fTransformPtr + 16, fTransform);
    return added;
}

void GraphicObject::ForEachMesh(const std::function<bool(Mesh*)>& visit)
{
    for (MeshList* list : {&fSolid, &fWire, &fPoint, &fPlanar})
        for (Mesh& mesh : *list)
            if (!visit(&mesh))
                return;
}

void GraphicObject::ForEachReadyMesh(const std::function<bool(Mesh*)>& visit)
{
    for (uint32_t meshClass : {kSolidClass, kWireClass, kPointClass, kPlanarClass}) {
        if (ClassState(meshClass) != 8)
            continue;
        for (Mesh& mesh : MeshesOfClass(meshClass))
            if (!visit(&mesh))
                return;
    }
}

void GraphicObject::CancelTessellation()
{
    std::lock_guard<std::mutex> jobs(fTessellationJobsLock);
    for (auto& [key, job] : fTessellationJobs) {
        (void)key;
        job->fCancelled = true;
        job->fObject = nullptr;
    }
    fTessellationJobs.clear();
}

int32_t GraphicObject::ClassState(uint32_t meshClass)
{
    std::lock_guard<std::mutex> lock(fClassStateLock);
    return meshClass < 4 ? fClassState[meshClass] : 0;
}

void GraphicObject::SetClassState(uint32_t meshClass, int32_t state)
{
    std::lock_guard<std::mutex> lock(fClassStateLock);
    if (meshClass < 4)
        fClassState[meshClass] = state;
}

void ForEachSolidMeshInstance(std::map<uint64_t, GraphicObject>& objects,
                              const std::function<void(Mesh&, InstanceMetaData&, RenderData*)>& visit)
{
    for (auto& [id, object] : objects)
        for (Mesh& mesh : object.fSolid)
            for (auto& [key, instance] : object.fInstances)
                if (instance.HasRenderData(mesh))
                    visit(mesh, instance, instance.RenderData(mesh));
}

std::function<bool(Mesh*)> CollectMaterialsVisitor(std::set<uint64_t>& materials)
{
    return [&materials](Mesh* mesh) {
        const int64_t id = mesh->MaterialID();
        if (id != -1)
            materials.insert(static_cast<uint64_t>(id));
        return true;
    };
}

std::function<bool(Mesh*)> CollectPairsVisitor(InstanceMetaData& instance,
                                               std::vector<std::pair<Mesh*, InstanceMetaData*>>& pairs)
{
    return [&instance, &pairs](Mesh* mesh) {
        if (instance.HasRenderData(*mesh) && instance.RenderData(*mesh)->fOctNode)
            pairs.emplace_back(mesh, &instance);
        return true;
    };
}

std::function<bool(Mesh*)> CollectOctNodesVisitor(InstanceMetaData& instance, bool& found, std::set<void*>& nodes)
{
    return [&instance, &found, &nodes](Mesh* mesh) {
        if (instance.HasRenderData(*mesh)) {
            if (void* node = instance.RenderData(*mesh)->fOctNode) {
                found = true;
                nodes.insert(node);
            }
        }
        return true;
    };
}

std::function<bool(Mesh*)> WalkOctreesVisitor(InstanceMetaData& instance, std::set<Octree*>& walked,
                                              const std::function<void(Octree*)>& visit)
{
    return [&instance, &walked, visit](Mesh* mesh) {
        if (instance.HasRenderData(*mesh))
            if (auto* node = static_cast<OctNode*>(instance.RenderData(*mesh)->fOctNode))
                if (node->fOctree != nullptr && walked.insert(node->fOctree).second)
                    visit(node->fOctree);
        return true;
    };
}

void ForceDetailLevel(std::map<uint64_t, GraphicObject>& objects, uint64_t level)
{
    ForEachSolidMeshInstance(objects, [level](Mesh& mesh, InstanceMetaData& instance, RenderData* rd) {
        // Without levels the bound wraps to the largest number, so the
        // requested level goes on; the batch finds no such level and leaves
        // the pair alone.
        if (rd->fBatch)
            rd->fBatch->SetDetailLevelForCamera(mesh, instance, 0,
                                                std::min<uint64_t>(level, mesh.fDetailLevels.size() - 1));
    });
}

}  // namespace Quorv

namespace Quorv {

int32_t VerifyBatchMembership(std::map<uint64_t, GraphicObject>& objects)
{
    int32_t failures = 0;
    for (auto& [id, object] : objects)
        for (auto& [key, instance] : object.fInstances)
            for (GraphicObject::MeshList* list : {&object.fSolid, &object.fWire, &object.fPoint, &object.fPlanar}) {
                bool found = false, batched = false;
                for (Mesh& mesh : *list) {
                    Batch* batch = instance.RenderData(mesh)->fBatch;
                    if (batch == nullptr)
                        continue;
                    batched = true;
                    for (const auto& member : batch->fMeshes)
                        if (member.second == &instance) {
                            found = true;
                            break;
                        }
                    if (found)
                        break;
                }
                if (batched && !VERIFYMSG("Quorv::VerifyQuorv", __LINE__, found, "fail"))
                    ++failures;
            }
    return failures;
}

}  // namespace Quorv
