/*
 * Files mesh and instance pairs into loose octrees by their world boxes, and takes them out again
 * without searching. An insertion goes from Octree::InsertMesh to a root, grown or newly made when
 * the box does not fit, then down through InsertMesh and InsertToChild until a leaf takes the pair
 * or a node keeps it as a large object. The pair's render data records its node, list flags and
 * list positions, so lists and render data must change together. Insertions and removals mark
 * content dirty, and UpdateNodes later carries the new bounds up to the roots. A Scene owns eleven
 * such octrees.
 */
#include "geometryengine/Octree.h"

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/OcclusionQuery.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/ShaderFill.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "graphicsengine/Material.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <random>

namespace Quorv {

namespace {

constexpr double kTooFar = 1e15;
// Compared both with a detail level's state and with a graphic object's class state.
constexpr int32_t kLevelBuilt = 8;

// Written as a negated "less than" so that a NaN coordinate also counts as too far. It tests the
// mesh's own centre, before the instance's transform is applied.
bool TooFar(const Mesh& mesh)
{
    return !(std::fabs(mesh.fCenter[0]) < kTooFar && std::fabs(mesh.fCenter[1]) < kTooFar &&
             std::fabs(mesh.fCenter[2]) < kTooFar);
}

// Whether the pair should be streamed to video memory first: the level it
// would show first is built but has no uploaded data yet.
bool StreamFirst(Mesh& mesh, InstanceMetaData& instance)
{
    if (mesh.fDetailLevels.empty() || mesh.fDetailLevels[0].fState != kLevelBuilt)
        return false;
    uint64_t level = 0;
    // A level 0 without normals is passed over for a built level 1, whose vertex block is then the
    // one tested. With a single level, or a level 1 not built yet, level 0 is still tested.
    if (mesh.fDetailLevels[0].fNormals.empty() && mesh.fDetailLevels.size() >= 2 &&
        mesh.fDetailLevels[1].fState == kLevelBuilt)
        level = 1;
    RenderData* rd = instance.RenderData(mesh);
    std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
    LODIndexedData* data = LevelOf(*rd, level);
    return data == nullptr || data->fVertexBlock == nullptr;
}

// File keeps such pairs out of the batches. Flag 0x1, either bit of 0x600 or a planar fill of kind
// 6 is enough.
bool Special(const Mesh& mesh)
{
    const bool fillKind6 = mesh.fPlanarAttributes && mesh.fPlanarAttributes->fFill &&
                           mesh.fPlanarAttributes->fFill->fKind == 6;
    return (mesh.fFlags & 0x1) != 0 || (mesh.fFlags & 0x600) != 0 || fillKind6;
}

// As integers, the bits of non-negative floats sort in the same order as the floats, and a set
// sign bit makes the integer negative. The memcpy reads them without breaking the aliasing rules.
int32_t FloatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void BoxToMinMax(const double center[3], const double half[3], double min[3], double max[3])
{
    for (int a = 0; a < 3; ++a) {
        min[a] = center[a] - half[a];
        max[a] = center[a] + half[a];
    }
}

// The half size comes from an absolute difference, so it is non-negative even when the limits are
// swapped.
void MinMaxToBox(const double min[3], const double max[3], double center[3], double half[3])
{
    for (int a = 0; a < 3; ++a) {
        center[a] = (max[a] + min[a]) / 2;
        half[a] = std::fabs(max[a] - min[a]) / 2;
    }
}

// Half size of a new root around an object whose largest half size is m.
double RootHalfSize(double m)
{
    // Rounded up to a power of two, and at least 2^10: m = 3000 has a base-2 logarithm of about
    // 11.55, so the exponent is 12 and the result 4096; m = 5 gives exponent 3, raised to 10, and
    // so 1024.
    const int32_t exponent = static_cast<int32_t>(std::ceil(std::log(m) / std::log(2.0)));
    return std::ldexp(1.0, std::max(10, exponent));
}

uint8_t FirstRetestInterval()
{
    // A fresh default-seeded generator every time: every node draws the same
    // first value.
    std::mt19937 generator;
    // The remainder is 0 to 20, so the interval is 10 to 30 and fits the byte.
    return static_cast<uint8_t>(10 + generator() % 21);
}

}  // namespace

// Transforms the eight corners of the mesh's box and takes their extremes, so a rotation can
// enlarge the box: half sizes (1, 1, 1) turned 45 degrees about z become about (1.41, 1.41, 1). A
// missing transform counts as the identity.
void WorldBox(const Mesh& mesh, const InstanceMetaData& instance, double center[3], double halfSize[3])
{
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double* t = instance.Transform() ? instance.Transform() : kIdentity;
    double min[3], max[3];
    for (int a = 0; a < 3; ++a) {
        min[a] = std::numeric_limits<double>::max();
        max[a] = -std::numeric_limits<double>::max();
    }
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number pick the + side in x, y and z, so corner 5 is (+x,
        // -y, +z).
        const double p[3] = {mesh.fCenter[0] + ((corner & 1) ? mesh.fHalfSize[0] : -mesh.fHalfSize[0]),
                             mesh.fCenter[1] + ((corner & 2) ? mesh.fHalfSize[1] : -mesh.fHalfSize[1]),
                             mesh.fCenter[2] + ((corner & 4) ? mesh.fHalfSize[2] : -mesh.fHalfSize[2])};
        for (int a = 0; a < 3; ++a) {
            // The matrix is column-major, with the translation in t[12] to t[14].
            const double v = t[a] * p[0] + t[4 + a] * p[1] + t[8 + a] * p[2] + t[12 + a];
            min[a] = std::min(min[a], v);
            max[a] = std::max(max[a], v);
        }
    }
    MinMaxToBox(min, max, center, halfSize);
}

// A weight for the pair rather than a true count. Three levels with 100 vertices at level 0 give
// 100 * 7 = 700. If level 0 is empty and level 1 has 400, level 1 becomes the base with two levels
// left, giving 400 * 3 = 1200. Insertion adds this number to the node's counters and removal
// subtracts it, so both must get the same value for a pair.
uint64_t VertexEstimate(const Mesh& mesh)
{
    uint64_t n = mesh.fDetailLevels.size();
    if (n == 0)
        return 0;
    uint64_t b = mesh.fDetailLevels[0].VertexCount();
    if (b == 0 && n >= 2) {
        b = mesh.fDetailLevels[1].VertexCount();
        --n;
    }
    // Each further level is taken as half the one before it: b (2^n - 1).
    const uint32_t levels = static_cast<uint32_t>(std::min<uint64_t>(n, 31));
    // With the cap of 31 levels the factor is at most 2^31 - 1, the largest value an int32_t
    // holds.
    const int32_t factor = static_cast<int32_t>((uint32_t(1) << levels) - 1);
    return b * static_cast<uint64_t>(factor);
}

// Returns {translucent, alpha} and stores both on the mesh. The planar fill's material is looked
// at only when the mesh has no material record. The opacity can then set both flags but never
// clears them.
std::pair<bool, bool> ClassifyTransparency(Mesh& mesh)
{
    bool translucent = false;
    bool alpha = false;
    // A texture that is mostly opaque (a cut-out) is drawn alpha-tested with
    // the opaque pairs; only one that is mostly see-through is sorted.
    if (mesh.fMaterialRecord != nullptr) {
        if (const auto& texture = mesh.fMaterialRecord->fColorTexture) {
            alpha = true;
            translucent = !texture->MostlyOpaque();
        }
    } else if (mesh.fPlanarAttributes && mesh.fPlanarAttributes->fFill &&
               mesh.fPlanarAttributes->fFill->fMaterial != nullptr) {
        const Material* material = mesh.fPlanarAttributes->fFill->fMaterial;
        if (const auto& image = material->fColorTexture) {
            alpha = image->HasTransparentPixels();
            translucent = !image->MostlyOpaque();
        } else {
            // A planar material without a colour texture counts as see-through, unlike a material
            // record without one, which leaves both flags to the opacity.
            alpha = true;
            translucent = true;
        }
        if (const auto& texture = material->fSecondTexture) {
            alpha = true;
            translucent = translucent || !texture->MostlyOpaque();
        }
    }
    // A bit-pattern fill is no more opaque than its own record says.
    float opacity = mesh.fColor[3];
    if (mesh.fPlanarAttributes && mesh.fPlanarAttributes->fFill && mesh.fPlanarAttributes->fFill->fKind == 6)
        opacity = std::min(opacity, mesh.fPlanarAttributes->fFill->fOpacity);
    // Compared on the bit pattern, so every negative opacity counts as not above.
    if (FloatBits(opacity) <= FloatBits(0.99f)) {
        translucent = true;
        alpha = true;
    }
    mesh.fHasAlpha = alpha ? 1 : 0;
    mesh.fNeedsSorting = translucent ? 1 : 0;
    return {translucent, alpha};
}

// ---------------------------------------------------------------- OctNode

OctNode::OctNode(const double min[3], const double max[3], OctNode* parent, uint16_t displayMode, Octree* octree,
                 Systems* systems)
    : fRetestInterval(FirstRetestInterval()),
      fCreationTime(SteadyNanoseconds()),
      fParent(parent),
      fDisplayMode(displayMode),
      fOctree(octree),
      fSystems(systems)
{
    // The prototype carries the systems object, because a record's destructor needs it to reach
    // the engine that deletes its query.
    OctNodeCulling prototype;
    prototype.fSystems = systems;
    fCullings = KeyTable<OctNodeCulling>(prototype);
    SetBox(min, max);
}

OctNodeCulling::~OctNodeCulling()
{
    if (fOwnsQuery != 0 && fQueryID != 0) {
        IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
        // The id is passed by address because the check below expects the delete to have zeroed
        // it. With no engine left, a query still owned is reported as a leak.
        if (engine != nullptr)
            engine->DeleteQuery(&fQueryID);
    }
    // A record that gave its query away (the copies a growing table leaves
    // behind) still names it: only an owner's name left over is a leak.
    VERIFYMSG("Quorv::OctNodeCulling::~OctNodeCulling", 2758, fOwnsQuery == 0 || fQueryID == 0,
              "OpenGL Resource Leak");
}

// Deletes the whole subtree. The parent's fChildren entry is not touched, so whoever deletes a
// node that has a parent must clear that entry.
OctNode::~OctNode()
{
    // The box's destructor has the render engine release its GL objects.
    delete fOcclusionQuery;
    fOcclusionQuery = nullptr;
    // The octree's render queues and pending queries hold raw pointers to the node and must drop
    // them before it is gone.
    if (fOctree != nullptr)
        fOctree->ForgetNode(this);
    for (Batch* batch : fBatches)
        delete batch;
    for (Batch* batch : fBigBatches)
        delete batch;
    fBatches.clear();
    fBigBatches.clear();
    for (OctNode* child : fChildren)
        delete child;
    // Every camera's query of this node goes with its record; the records
    // hung on the node go last, with its Extendable base.
}

void OctNode::SetBox(const double min[3], const double max[3])
{
    for (int a = 0; a < 3; ++a) {
        fMin[a] = min[a];
        fMax[a] = max[a];
    }
    MinMaxToBox(fMin, fMax, fCenter, fHalfSize);
}

// Finds the record for the key or makes one. The lock covers only the lookup: the reference is
// used after it is released, and a later call that grows the table can move the record it names.
OctNodeCulling& OctNode::GetCulling(uint64_t key)
{
    std::lock_guard<std::recursive_mutex> lock(fCullingLock);
    if (key != kNullKey && key >= fCullings.Size()) {
        // The table moves its records as it grows: the moved-from copies must
        // not release the queries the moved records keep.
        for (auto& entry : fCullings)
            entry.value.fOwnsQuery = 0;
        OctNodeCulling& record = fCullings[key];
        // Gives ownership back to all the records, the new one included; a record left at 0 would
        // not delete its query when destroyed.
        for (auto& entry : fCullings)
            entry.value.fOwnsQuery = 1;
        return record;
    }
    return fCullings[key];
}

// Creates nothing, unlike GetCulling: null means that the key has no record yet.
OctNodeCulling* OctNode::FindCulling(uint64_t key)
{
    std::lock_guard<std::recursive_mutex> lock(fCullingLock);
    return fCullings.Contains(key) ? &fCullings[key] : nullptr;
}

// The visit runs under the culling lock and ends the walk by returning false. The lock is
// recursive, so the visit may look up existing records, but adding one could move the table's
// records in the middle of the walk.
void OctNode::ForEachCulling(const std::function<bool(uint64_t, OctNodeCulling&)>& visit)
{
    std::lock_guard<std::recursive_mutex> lock(fCullingLock);
    for (auto& entry : fCullings)
        if (!visit(entry.key, entry.value))
            return;
}

// Puts the pair in at most one special list and records the way back to it: bit 0x04 for an alpha
// list or 0x02 for an unbatchable one, and the position in fListIndex. RemoveObjectFromSpecialList
// relies on these. The caller has already settled bit 0x01, the large bit.
void OctNode::File(Mesh& mesh, InstanceMetaData& instance, bool large)
{
    RenderData* rd = instance.RenderData(mesh);
    const auto [translucent, alpha] = ClassifyTransparency(mesh);
    // Small pairs can be batched only on the shader path, while large ones skip that test. The
    // graphic object must exist, must not be interactive and must have an fAutoScaleSize of 0.
    const bool batchable = !Special(mesh) && !alpha && (large || ShaderPathInUse()) && mesh.fGraphicObject != nullptr &&
                           mesh.fGraphicObject->fInteractive == 0 && mesh.fGraphicObject->fAutoScaleSize == 0.0;
    const MeshInstancePair pair{&mesh, &instance};
    // Takes the cut-outs: alpha without translucency. One with a bit of 0x600 falls through to the
    // unbatchable list, since its alpha already rules out batching.
    if (!translucent && alpha && (mesh.fFlags & 0x600) == 0) {
        auto& list = large ? fBigAlphaObjects : fAlphaObjects;
        rd->fOctreeFlags |= 0x04;
        rd->fListIndex = static_cast<uint32_t>(list.size());
        list.push_back(pair);
    } else if (!batchable) {
        auto& list = large ? fBigUnbatchableObjects : fUnbatchableObjects;
        rd->fOctreeFlags = static_cast<uint8_t>((rd->fOctreeFlags | 0x02) & ~0x08);
        rd->fListIndex = static_cast<uint32_t>(list.size());
        list.push_back(pair);
        // This list repeats the small unbatchable pairs, apart from those of kind 3, under an
        // index of its own. It should therefore never be longer than fUnbatchableObjects, which
        // the removal checks.
        if (!large && instance.fKind != 3) {
            rd->fVisibleIndex = static_cast<uint32_t>(fVisUnbatchableObjects.size());
            fVisUnbatchableObjects.push_back(pair);
        }
    }
}

// Answers 1, with the node unchanged, when the box does not fit in it, 2 when a leaf finds that
// the pair already has a node, and 0 otherwise. InsertToChild goes by the result's fInserted
// instead of this answer.
int32_t OctNode::InsertMesh(Mesh& mesh, InstanceMetaData& instance, const double center[3],
                            const double halfSize[3], OctInsertResult& result)
{
    static const char* const kName = "Quorv::OctNode::InsertMesh";
    result = OctInsertResult{};
    // Touching faces count as inside, and the negated form makes a NaN fail the test.
    for (int a = 0; a < 3; ++a)
        if (!(fMax[a] >= center[a] + halfSize[a] && center[a] - halfSize[a] >= fMin[a]))
            return 1;
    try {
        if (fHasChildren) {
            result = InsertToChild(mesh, instance, center, halfSize);
        } else {
            RenderData* rd = instance.RenderData(mesh);
            if (!VERIFYMSG(kName, 487, rd->fOctNode == nullptr, "mesh is already in an octnode"))
                return 2;
            // Clears the large, unbatchable and alpha bits, which may be left from an earlier
            // node; File sets those that apply.
            rd->fOctreeFlags &= static_cast<uint8_t>(~0x07);
            rd->fOctNode = this;
            VERIFYMSG(kName, 494, !mesh.fDetailLevels.empty(), "fail");
            const uint64_t vertices = VertexEstimate(mesh);
            result.fVertices += static_cast<uint32_t>(vertices);
            VERIFYMSG(kName, 497, vertices > 0, "object has no vertex data.  Don't insert this object into the tree");
            if (!fFirstPointSet) {
                std::copy(center, center + 3, fFirstPoint);
                fFirstPointSet = 1;
            }
            result.fInserted = 1;
            fVerticesInserted += static_cast<uint32_t>(vertices);
            if (ShaderPathInUse()) {
                rd->fObjectIndex = fObjects.size();
                fObjects.push_back({&mesh, &instance});
                if (StreamFirst(mesh, instance)) {
                    rd->fHighPriorityIndex = fHighPriorityStreamToVRAM.size();
                    fHighPriorityStreamToVRAM.push_back({&mesh, &instance});
                }
            }
            File(mesh, instance, false);
            fContentDirty = 1;
        }
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(566, __FILE__);
    }
    // Runs after the pair is filed, so the pair that crosses the threshold is already in the leaf
    // when it splits. With a threshold of 300000, a count of 300000 stays and 300001 splits.
    if (!fHasChildren && fOctree != nullptr && fVerticesInserted > fOctree->fSplitThreshold)
        Split();
    return 0;
}

// Lets pairs that straddle a dividing plane still fit a child. With a looseness of 0.2, in a
// parent from 0 to 20, the + side child from 10 to 20 becomes 8 to 20 and the - side child from 0
// to 10 becomes 0 to 12. The outer faces stay where they are.
void OctNode::Loosen(int octant)
{
    const float looseness = fOctree != nullptr ? fOctree->fLooseness : 0.2f;
    const int bits[3] = {4, 2, 1};
    for (int a = 0; a < 3; ++a) {
        const double grow = looseness * std::fabs(fMax[a] - fMin[a]);
        if (octant & bits[a])
            fMin[a] -= grow;  // the +side child grows back towards the parent's centre
        else
            fMax[a] += grow;
    }
    MinMaxToBox(fMin, fMax, fCenter, fHalfSize);
}

// Picks one octant by the mesh's transformed centre and tries that child alone, making it if
// needed. A pair whose box does not fit there stays in this node, even if its centre is well
// inside the child.
OctInsertResult OctNode::InsertToChild(Mesh& mesh, InstanceMetaData& instance, const double center[3],
                                       const double halfSize[3])
{
    static const char* const kName = "Quorv::OctNode::InsertMesh";
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    try {
        VERIFYMSG("Quorv::OctNode::InsertToChild", 590, instance.Transform() != nullptr,
                  "Attempting to access null transform");
        const double* t = instance.Transform() ? instance.Transform() : kIdentity;
        const double* c = mesh.fCenter;
        int octant = 0;
        const int bits[3] = {4, 2, 1};
        for (int a = 0; a < 3; ++a) {
            const double world = t[a] * c[0] + t[4 + a] * c[1] + t[8 + a] * c[2] + t[12 + a];
            // Bit 4 stands for x, 2 for y and 1 for z, so octant 5 is the +x, -y, +z child. A
            // centre exactly on the middle goes to the lower side.
            if (world > fMax[a] * 0.5 + fMin[a] * 0.5)
                octant |= bits[a];
        }
        OctInsertResult result;
        if (fChildren[octant] == nullptr) {
            double min[3], max[3];
            for (int a = 0; a < 3; ++a) {
                // Must be the same middle as the one that chose the octant. Both come from the
                // node's current box, looseness included.
                const double middle = fMax[a] * 0.5 + fMin[a] * 0.5;
                min[a] = (octant & bits[a]) ? middle : fMin[a];
                max[a] = (octant & bits[a]) ? fMax[a] : middle;
            }
            auto child = std::make_unique<OctNode>(min, max, this, fDisplayMode, fOctree, fSystems);
            child->Loosen(octant);
            fChildren[octant] = child.release();
        }
        fChildren[octant]->InsertMesh(mesh, instance, center, halfSize, result);
        // The child's InsertMesh clears the result first, so after a refusal fInserted is 0 and no
        // vertices are counted.
        if (result.fInserted) {
            // The result is handed up unchanged, so each ancestor on the way adds the same
            // vertices to its own fChildVertices.
            fChildVertices += result.fVertices;
            return result;
        }

        // The pair fits no child: it stays here as a large object.
        if (!fFirstPointSet) {
            std::copy(center, center + 3, fFirstPoint);
            fFirstPointSet = 1;
        }
        RenderData* rd = instance.RenderData(mesh);
        if (!VERIFYMSG(kName, 661, rd->fOctNode == nullptr,
                       "### OctNode::InsertMesh: unexpected - mesh is already inserted into this octnode"))
            return OctInsertResult{1, 0};
        // The large bit later leads the removal to fBigObjects and the big special lists. The
        // unbatchable and alpha bits are cleared for File to decide anew.
        rd->fOctreeFlags = static_cast<uint8_t>((rd->fOctreeFlags | 0x01) & ~0x06);
        rd->fObjectIndex = fBigObjects.size();
        fBigObjects.push_back({&mesh, &instance});
        if (StreamFirst(mesh, instance)) {
            rd->fHighPriorityIndex = fHighPriorityStreamToVRAM.size();
            fHighPriorityStreamToVRAM.push_back({&mesh, &instance});
        }
        File(mesh, instance, true);
        result.fInserted = 1;
        VERIFYMSG(kName, 710, !mesh.fDetailLevels.empty(), "fail");
        const uint64_t vertices = VertexEstimate(mesh);
        VERIFYMSG(kName, 713, vertices > 0, "object has no vertex data.  Don't insert this object into the tree");
        // Counted apart from fVerticesInserted, the count that is compared with the split
        // threshold.
        fLargeVerticesInserted += static_cast<uint32_t>(vertices);
        rd->fOctNode = this;
        fContentDirty = 1;
        return result;
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(727, __FILE__);
    }
    return OctInsertResult{};
}

namespace {

// Moves the last entry into the gap instead of shifting the rest, so the list's order is not kept.
// setIndex must store the moved pair's new position: removing position 1 of {A, B, C} leaves {A,
// C}, and C's index goes from 2 to 1. The position must lie inside the list.
template <typename List, typename SetIndex>
void SwapRemove(List& list, size_t position, SetIndex setIndex)
{
    if (position + 1 != list.size()) {
        list[position] = list.back();
        setIndex(list[position], position);
    }
    list.pop_back();
}

bool RemoveLODMeshes(Systems* systems, Mesh& mesh, InstanceMetaData& instance, bool final)
{
    IRenderEngine* engine = systems != nullptr ? systems->GetRenderEngine() : nullptr;
    return engine != nullptr && engine->RemoveMeshFromAllBatches(mesh, instance, final);
}

}  // namespace

// Finds the entry through the index and large bit stored in the render data. If they do not lead
// to this very pair, nothing is changed and an empty result comes back, so RemoveMesh subtracts no
// vertices.
OctInsertResult OctNode::RemoveFromObjectList(Mesh& mesh, InstanceMetaData& instance)
{
    static const char* const kName = "Quorv::OctNode::RemoveFromObjectList";
    RenderData* rd = instance.RenderData(mesh);
    auto& list = (rd->fOctreeFlags & 0x01) ? fBigObjects : fObjects;
    if (!VERIFYMSG(kName, 915, rd->fObjectIndex < list.size(), "invalid octnodeIndex"))
        return {};
    if (!VERIFYMSG(kName, 918, list[rd->fObjectIndex] == MeshInstancePair(&mesh, &instance),
                   "mixed up indices.  maybe obj has 2 meshes with same fID?"))
        return {};
    OctInsertResult result;
    result.fInserted = 1;
    // The answer is ignored: a pair that was in no batch still has to leave the lists.
    RemoveLODMeshes(fSystems, mesh, instance, true);
    VERIFYMSG(kName, 926, !mesh.fDetailLevels.empty(),
              "no tessellations.  how was this mesh inserted in the first place");
    result.fVertices = static_cast<uint32_t>(VertexEstimate(mesh));
    SwapRemove(list, rd->fObjectIndex, [](const MeshInstancePair& moved, size_t position) {
        moved.second->RenderData(*moved.first)->fObjectIndex = position;
    });
    rd->fObjectIndex = kNullKey;
    // kNullKey means the pair is not in the streaming list. The entry is compared with the pair
    // before the swap, because a stale index would drop some other pair.
    if (rd->fHighPriorityIndex != kNullKey) {
        const bool listed = rd->fHighPriorityIndex < fHighPriorityStreamToVRAM.size() &&
                            fHighPriorityStreamToVRAM[rd->fHighPriorityIndex] == MeshInstancePair(&mesh, &instance);
        if (VERIFYMSG(kName, 942, listed, "%s", "")) {
            SwapRemove(fHighPriorityStreamToVRAM, rd->fHighPriorityIndex,
                       [](const MeshInstancePair& moved, size_t position) {
                           moved.second->RenderData(*moved.first)->fHighPriorityIndex = position;
                       });
            rd->fHighPriorityIndex = kNullKey;
        }
    }
    VERIFYMSG(kName, 952, fObjects.size() + fBigObjects.size() >= fHighPriorityStreamToVRAM.size(),
              "mismanagement of fHighPriorityStreamToVRAM");
    return result;
}

void OctNode::setVisibleObjectIndex(const MeshInstancePair& pair, uint32_t index)
{
    if (VERIFYMSG("Quorv::OctNode::setVisibleObjectIndex", 1062, pair.first && pair.second,
                  "Either mesh or instance is null when it shouldn't be."))
        pair.second->RenderData(*pair.first)->fVisibleIndex = index;
}

// Chooses the list by the flag bits File set, so they must still be as they were at insertion. A
// pair that was in no special list also answers 1.
uint8_t OctNode::RemoveObjectFromSpecialList(Mesh& mesh, InstanceMetaData& instance)
{
    RenderData* rd = instance.RenderData(mesh);
    const bool large = (rd->fOctreeFlags & 0x01) != 0;
    std::vector<MeshInstancePair>* list = nullptr;
    if (rd->fOctreeFlags & 0x02)
        list = large ? &fBigUnbatchableObjects : &fUnbatchableObjects;
    else if (rd->fOctreeFlags & 0x04)
        list = large ? &fBigAlphaObjects : &fAlphaObjects;
    if (list != nullptr && rd->fListIndex < list->size()) {
        SwapRemove(*list, rd->fListIndex, [](const MeshInstancePair& moved, size_t position) {
            moved.second->RenderData(*moved.first)->fListIndex = static_cast<uint32_t>(position);
        });
        rd->fListIndex = kNoIndex32;
    }
    if (!fVisUnbatchableObjects.empty() && !large && (rd->fOctreeFlags & 0x02) && rd->fVisibleIndex != kNoIndex32 &&
        rd->fVisibleIndex < fVisUnbatchableObjects.size()) {
        // Copied first, because the next call resets the index of the pair listed here, which is
        // normally this pair's own fVisibleIndex.
        const uint32_t position = rd->fVisibleIndex;
        setVisibleObjectIndex(fVisUnbatchableObjects[position], kNoIndex32);
        if (position + 1 != fVisUnbatchableObjects.size()) {
            fVisUnbatchableObjects[position] = fVisUnbatchableObjects.back();
            setVisibleObjectIndex(fVisUnbatchableObjects[position], position);
        }
        fVisUnbatchableObjects.pop_back();
    }
    if (list == nullptr)
        return 1;
    return VERIFYMSG("Quorv::OctNode::RemoveObjectFromSpecialList", 1000,
                     fUnbatchableObjects.size() >= fVisUnbatchableObjects.size(), "bad")
               ? 1
               : 0;
}

uint8_t OctNode::RemoveMesh(Mesh& mesh, InstanceMetaData& instance)
{
    static const char* const kName = "Quorv::OctNode::RemoveMesh";
    const bool hadChildren = fHasChildren != 0;
    const OctInsertResult removed = RemoveFromObjectList(mesh, instance);
    RemoveObjectFromSpecialList(mesh, instance);
    // A leaf counts its pairs in fVerticesInserted, and a node with children keeps its pairs as
    // large objects, so having children tells which counter the pair was added to.
    uint32_t& counter = hadChildren ? fLargeVerticesInserted : fVerticesInserted;
    counter -= removed.fVertices;
    // The counters are unsigned, so one that drops below zero wraps round; read as signed it shows
    // up as negative.
    VERIFYMSG(kName, 1029, static_cast<int32_t>(fVerticesInserted) >= 0,
              "Problem with vertex counting.\nRemoving this object has made fVerticesInserted negative");
    VERIFYMSG(kName, 1031, static_cast<int32_t>(fLargeVerticesInserted) >= 0,
              "Problem with vertex counting.\nRemoving this object has made fLargeVerticesInserted negative");
    if (removed.fVertices > 0)
        for (OctNode* ancestor = fParent; ancestor != nullptr; ancestor = ancestor->fParent)
            ancestor->fChildVertices -= removed.fVertices;
    fContentDirty = 1;
    // Octree::InsertMesh refuses a pair that still has a node, so without this the pair could not
    // be inserted again.
    instance.RenderData(mesh)->fOctNode = nullptr;
    return removed.fInserted;
}

// Works on the object's mesh list for this octree's display mode, and answers whether at least one
// mesh was taken out. Pairs held by another octree are left alone.
bool RemoveInstanceFromOctree(Octree& octree, GraphicObject& object, InstanceMetaData& instance)
{
    // Set before the early returns, so the next UpdateNodes does its work even if nothing is
    // removed here.
    octree.fNeedsUpdate = 1;
    // The class and the list follow the display mode's precedence: a point
    // flag wins, 0x0400 is the wire class.
    const uint32_t meshClass = DisplayModeToMeshClass(octree.fDisplayMode);
    if (meshClass == kNoClass || object.ClassState(meshClass) != kLevelBuilt)
        return false;
    GraphicObject::MeshList* meshes = object.GetMeshes(octree.fDisplayMode);
    if (meshes == nullptr)
        return false;
    bool removed = false;
    for (Mesh& mesh : *meshes) {
        if (!instance.HasRenderData(mesh))
            continue;
        auto* node = static_cast<OctNode*>(instance.RenderData(mesh)->fOctNode);
        // The removal stands before "|| removed" so that it runs for each mesh; the other way
        // round, the first success would skip the rest.
        if (node != nullptr && node->fOctree == &octree)
            removed = node->RemoveMesh(mesh, instance) != 0 || removed;
    }
    if (removed) {
        instance.fFlags &= ~0x20;
        octree.fNeedsMerge = 1;
    }
    return removed;
}

// Widens fMin and fMax but leaves the centre and half size as they were, so the caller must derive
// them again afterwards.
void OctNode::ExpandToObject(Mesh& mesh, InstanceMetaData& instance)
{
    if (!VERIFYMSG("Quorv::OctNode::ExpandToObject", 1547, !TooFar(mesh),
                   "object too far.  Excluding from octree bounds"))
        return;
    double center[3], half[3];
    WorldBox(mesh, instance, center, half);
    for (int a = 0; a < 3; ++a) {
        fMax[a] = std::max(fMax[a], center[a] + half[a]);
        fMin[a] = std::min(fMin[a], center[a] - half[a]);
    }
}

// Refits the node's box to its own pairs, large ones included, without looking at its children.
// The inverted starting limits let the first pair set both sides.
void OctNode::RecomputeBounds()
{
    for (int a = 0; a < 3; ++a) {
        fMax[a] = -std::numeric_limits<double>::max();
        fMin[a] = std::numeric_limits<double>::max();
    }
    for (const auto& [mesh, instance] : fObjects)
        ExpandToObject(*mesh, *instance);
    for (const auto& [mesh, instance] : fBigObjects)
        ExpandToObject(*mesh, *instance);
    MinMaxToBox(fMin, fMax, fCenter, fHalfSize);
    fContentDirty = 1;
    UpdateContentBounds();
}

// Maintains the box around what is drawn in the node and below it. The answer is fBoundsChanged,
// which is set here but not cleared, so a parent goes on taking in this node's bounds for as long
// as the flag stays set.
bool OctNode::UpdateContentBounds()
{
    double min[3], max[3];
    // A node whose own pairs have not changed starts from its last bounds, which its children can
    // then widen but not shrink.
    BoxToMinMax(fContentCenter, fContentHalfSize, min, max);
    if (fContentDirty) {
        // From the object box's centre, empty; the first pair drawn anywhere
        // gives the bounds its box, the others widen them.
        for (int a = 0; a < 3; ++a)
            min[a] = max[a] = fCenter[a];
        for (const auto* list : {&fObjects, &fBigObjects})
            for (const auto& [mesh, instance] : *list) {
                if (DrawnNowhere(*mesh, *instance))
                    continue;
                // Until a drawn pair is met the box is just the point fCenter. Widening from that
                // point would pull the node's centre into the bounds, so the first pair replaces
                // it.
                const bool empty = min[0] == max[0] && min[1] == max[1] && min[2] == max[2];
                double center[3], half[3];
                WorldBox(*mesh, *instance, center, half);
                for (int a = 0; a < 3; ++a) {
                    min[a] = empty ? center[a] - half[a] : std::min(min[a], center[a] - half[a]);
                    max[a] = empty ? center[a] + half[a] : std::max(max[a], center[a] + half[a]);
                }
            }
        fBoundsChanged = 1;
        fContentDirty = 0;
    }
    if (fHasChildren) {
        // With the switch on every child counts, changed or not: bounds that
        // restarted from the node's own pairs must not lose its subtree.
        const bool everyChild = DebugSettings::Get().forceUpdateBounds;
        for (OctNode* child : fChildren) {
            if (child == nullptr)
                continue;
            if (!child->UpdateContentBounds() && !everyChild)
                continue;
            bool empty = true, ordered = true;
            for (int a = 0; a < 3; ++a) {
                // A child with nothing drawn has zero half sizes, and its centre must not be
                // pulled into the bounds. The second test also turns away a NaN.
                empty = empty && child->fContentHalfSize[a] == 0;
                ordered = ordered && child->fContentHalfSize[a] >= 0;
            }
            if (empty || !ordered)
                continue;
            for (int a = 0; a < 3; ++a) {
                min[a] = std::min(min[a], child->fContentCenter[a] - child->fContentHalfSize[a]);
                max[a] = std::max(max[a], child->fContentCenter[a] + child->fContentHalfSize[a]);
            }
            fBoundsChanged = 1;
        }
    }
    MinMaxToBox(min, max, fContentCenter, fContentHalfSize);
    // One axis larger than the node's own box is enough to replace the whole content box: half
    // sizes (6, 1, 1) in a node of (5, 5, 5) become (5, 5, 5).
    for (int a = 0; a < 3; ++a)
        if (fContentHalfSize[a] > fHalfSize[a]) {
            std::copy(fCenter, fCenter + 3, fContentCenter);
            std::copy(fHalfSize, fHalfSize + 3, fContentHalfSize);
            break;
        }
    return fBoundsChanged != 0;
}

// ----------------------------------------------------------------- Octree

Octree::Octree(Systems* systems, uint16_t displayMode, uint64_t sceneKey, uint8_t selector)
    : fDisplayMode(displayMode), fSelector(selector), fSystems(systems), fSceneKey(sceneKey)
{
    OctreeCulling prototype;
    // A default taken from bit 0x1 of the display mode; Scene overrides it for the culling key it
    // is given.
    prototype.fOcclusionCullingEnabled = (displayMode & 0x1) ? 1 : 0;
    fCullings = KeyTable<OctreeCulling>(prototype);
}

// The roots are deleted in the body, while fCullings still exists, because each dying node calls
// ForgetNode, which walks that table.
Octree::~Octree()
{
    // Nodes tell their octree when they die; the octree is going too.
    for (RootEntry& entry : fRoots)
        delete entry.root;
    fRoots.clear();
    delete fInteractiveRoot;
    fInteractiveRoot = nullptr;
}

// Makes a cube, so that an object with half sizes (3000, 10, 10) gets a root reaching 4096 each
// way from the object's centre.
std::unique_ptr<OctNode> Octree::NewRoot(const double center[3], const double halfSize[3])
{
    const double s = RootHalfSize(std::max({halfSize[0], halfSize[1], halfSize[2]}));
    const double min[3] = {center[0] - s, center[1] - s, center[2] - s};
    const double max[3] = {center[0] + s, center[1] + s, center[2] + s};
    return std::make_unique<OctNode>(min, max, nullptr, fDisplayMode, this, fSystems);
}

// A root without children is simply widened. One with children keeps its box, which theirs were
// cut from, and becomes a child of a new root twice as large on each axis. One doubling may not
// reach a distant object, so the caller has to check the insertion. The returned root takes the
// old one's place and, if it is a new node, owns it.
OctNode* Octree::GrowRoot(OctNode* root, const double center[3], const double halfSize[3])
{
    if (!root->fHasChildren) {
        double min[3], max[3];
        for (int a = 0; a < 3; ++a) {
            max[a] = std::max(root->fMax[a], center[a] + halfSize[a]);
            min[a] = std::min(root->fMin[a], center[a] - halfSize[a]);
        }
        root->SetBox(min, max);
        return root;
    }
    double min[3], max[3];
    for (int a = 0; a < 3; ++a) {
        const double full = 2 * root->fHalfSize[a];
        // With a root from 0 to 10, an object centred at 12 gives 0 to 20 and one centred at -3
        // gives -10 to 10, so the old root fills exactly one octant.
        if (center[a] - root->fCenter[a] > 0) {
            max[a] = root->fMax[a] + full;
            min[a] = root->fMin[a];
        } else {
            min[a] = root->fMin[a] - full;
            max[a] = root->fMax[a];
        }
    }
    auto grown = std::make_unique<OctNode>(min, max, nullptr, fDisplayMode, this, fSystems);
    // The new root has no pairs of its own yet, so the old root's content bounds hold for it as
    // they are and nothing needs marking dirty.
    std::copy(root->fContentCenter, root->fContentCenter + 3, grown->fContentCenter);
    std::copy(root->fContentHalfSize, root->fContentHalfSize + 3, grown->fContentHalfSize);
    grown->fBoundsChanged = 0;
    grown->fContentDirty = 0;
    grown->fChildVertices = root->fVerticesInserted + root->fLargeVerticesInserted + root->fChildVertices;
    grown->fHasChildren = 1;
    int octant = 0;
    const int bits[3] = {4, 2, 1};
    // In a root grown from 0 to 20, the old centre 5 lies below 10 and the bit stays clear; in one
    // from -10 to 10 it lies above 0 and the bit is set.
    for (int a = 0; a < 3; ++a)
        if (root->fCenter[a] > grown->fCenter[a])
            octant |= bits[a];
    grown->fChildren[octant] = root;
    root->fParent = grown.get();
    return grown.release();
}

// Answers whether the pair was placed. A pair that already has a node, lies too far out, or has a
// half size of zero or less on some axis of the mesh's own box is refused before a root is
// touched.
bool Octree::InsertMesh(Mesh& mesh, InstanceMetaData& instance)
{
    static const char* const kName = "Quorv::Octree::InsertMesh";
    try {
        RenderData* rd = instance.RenderData(mesh);
        if (rd->fOctNode != nullptr)
            return false;
        double center[3], half[3];
        WorldBox(mesh, instance, center, half);
        if (!VERIFYMSG(kName, 2018, !TooFar(mesh), "object too far.  Excluding from octree bounds"))
            return false;
        if (mesh.fHalfSize[0] <= 0 || mesh.fHalfSize[1] <= 0 || mesh.fHalfSize[2] <= 0)
            return false;
        OctInsertResult result;
        // Interactive objects have a root of their own, sized for the first of them and not grown
        // here. One that does not fit goes on to the ordinary roots.
        if (mesh.fGraphicObject != nullptr && mesh.fGraphicObject->fInteractive) {
            if (fInteractiveRoot == nullptr)
                fInteractiveRoot = NewRoot(center, half).release();
            fInteractiveRoot->InsertMesh(mesh, instance, center, half, result);
            if (result.fInserted)
                return true;
        }
        for (RootEntry& entry : fRoots) {
            if (entry.root->InsertMesh(mesh, instance, center, half, result) == 0) {
                ++entry.count;
                return true;
            }
            if (OctNode* grown = GrowRoot(entry.root, center, half)) {
                // Stored before the insertion is tried: the old root may now be a child of the
                // grown one, and the list must hold the top node even if the pair still does not
                // fit.
                entry.root = grown;
                grown->InsertMesh(mesh, instance, center, half, result);
                if (result.fInserted)
                    return true;
            }
        }
        // The new root is freed again when the list cannot take it.
        std::unique_ptr<OctNode> root = NewRoot(center, half);
        fRoots.push_back(RootEntry{root.get(), 0});
        root.release();
        fRoots.back().root->InsertMesh(mesh, instance, center, half, result);
        if (result.fInserted)
            ++fRoots.back().count;
        return result.fInserted != 0;
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(2093, __FILE__);
    }
}

// Inserts the object's built meshes of each class the display mode includes. Scene gives its
// screen octrees selector 1 and the others 0, so an instance's selector decides which kind accepts
// it.
bool Octree::InsertObject(GraphicObject& object, InstanceMetaData& instance)
{
    fNeedsUpdate = 1;
    if (instance.fOctreeSelector != fSelector)
        return false;
    bool inserted = false;
    for (uint32_t meshClass = kSolidClass; meshClass <= kPointClass; ++meshClass) {
        if (!DisplayModeHasMeshClass(fDisplayMode, meshClass) || object.ClassState(meshClass) != kLevelBuilt)
            continue;
        // As in the removal, the call comes first so that one success does not skip the remaining
        // meshes.
        for (Mesh& mesh : object.MeshesOfClass(meshClass))
            inserted = InsertMesh(mesh, instance) || inserted;
    }
    return inserted;
}

void Octree::UpdateNodes()
{
    // InsertObject and RemoveInstanceFromOctree set this flag; a direct Octree::InsertMesh does
    // not.
    if (!fNeedsUpdate)
        return;
    // The roots' bounds first, then their occlusion boxes from those bounds;
    // the interactive node has no box of its own, only bounds.
    for (RootEntry& entry : fRoots)
        entry.root->UpdateContentBounds();
    for (RootEntry& entry : fRoots)
        entry.root->UpdateOcclusionBox();
    if (fInteractiveRoot != nullptr)
        fInteractiveRoot->UpdateContentBounds();
    fNeedsUpdate = 0;
}

// Unites the stored content bounds, so they are as fresh as the last update. If no node has
// content, the limits stay inverted, with minimum above maximum. The answer says only whether
// there is an ordinary root.
bool Octree::GetBounds(double minimum[3], double maximum[3]) const
{
    for (int a = 0; a < 3; ++a) {
        minimum[a] = std::numeric_limits<double>::max();
        maximum[a] = -std::numeric_limits<double>::max();
    }
    auto unite = [&](const OctNode* node) {
        if (node == nullptr)
            return;
        const double* half = node->fContentHalfSize;
        if (half[0] == 0 && half[1] == 0 && half[2] == 0)
            return;
        for (int a = 0; a < 3; ++a) {
            minimum[a] = std::min(minimum[a], node->fContentCenter[a] - half[a]);
            maximum[a] = std::max(maximum[a], node->fContentCenter[a] + half[a]);
        }
    };
    for (const RootEntry& entry : fRoots)
        unite(entry.root);
    unite(fInteractiveRoot);
    return !fRoots.empty();
}

// Walks without recursion and visits a parent before its children. The children are stacked before
// the visit, so the visit may change the node's child pointers without affecting the walk, but it
// must not delete a node still waiting on the stack.
void Octree::ForEachNode(const std::function<void(OctNode*)>& visit)
{
    std::deque<OctNode*> stack;
    for (RootEntry& entry : fRoots)
        stack.push_back(entry.root);
    if (fInteractiveRoot != nullptr)
        stack.push_back(fInteractiveRoot);
    while (!stack.empty()) {
        OctNode* node = stack.back();
        stack.pop_back();
        for (OctNode* child : node->fChildren)
            if (child != nullptr)
                stack.push_back(child);
        visit(node);
    }
}

// Called from the node's destructor. It clears the pointer out of each culling record, so that no
// queue or pending query is left naming a deleted node.
void Octree::ForgetNode(OctNode* node)
{
    for (auto& entry : fCullings) {
        OctreeCulling& culling = entry.value;
        culling.fPendingQueries.erase(node);
        culling.fRenderQueue.erase(std::remove(culling.fRenderQueue.begin(), culling.fRenderQueue.end(), node),
                                   culling.fRenderQueue.end());
        culling.fInteractiveQueue.erase(
            std::remove(culling.fInteractiveQueue.begin(), culling.fInteractiveQueue.end(), node),
            culling.fInteractiveQueue.end());
    }
}

// ------------------------------------------------------------------ Scene

Scene::Scene(Systems* systems, uint64_t mainCullingKey, uint64_t screenCullingKey, uint64_t sceneKey)
    : fKey(sceneKey)
{
    struct Parameters {
        std::unique_ptr<Octree> Scene::*member;
        uint16_t displayMode;
        uint8_t selector;
        uint64_t splitThreshold;
        int32_t sizeValue;
        uint8_t point;
        bool occlusion;
        bool screenKey;
    };
    // The split threshold is in vertices as VertexEstimate counts them, so a leaf of the point
    // octree splits sooner than one of the others.
    static const Parameters kOctrees[] = {
        {&Scene::fSolidOctree, 4097, 0, 300000, 32, 0, true, false},
        {&Scene::fLargeSolidOctree, 4097, 0, 300000, 64, 0, true, false},
        {&Scene::fUnfilledSolidOctree, 2, 0, 300000, 32, 0, true, false},
        {&Scene::fLargeUnfilledSolidOctree, 2, 0, 300000, 32, 0, true, false},
        {&Scene::fWireFrameOctree, 2052, 0, 300000, 32, 0, true, false},
        {&Scene::fLargeWireFrameOctree, 2052, 0, 300000, 64, 0, true, false},
        {&Scene::fPlanarOctree, 8200, 0, 300000, 32, 0, false, false},
        {&Scene::fLargePlanarOctree, 8200, 0, 300000, 64, 0, false, false},
        {&Scene::fScreenOctree, 8200, 1, 300000, 32, 0, false, true},
        {&Scene::fLargeScreenOctree, 8200, 1, 300000, 64, 0, false, true},
        {&Scene::fPointOctree, 16, 0, 131072, 64, 1, false, false},
    };
    for (const Parameters& p : kOctrees) {
        auto octree = std::make_unique<Octree>(systems, p.displayMode, sceneKey, p.selector);
        octree->fSplitThreshold = p.splitThreshold;
        octree->fSizeValue = p.sizeValue;
        octree->fLooseness = 0.2f;
        octree->fIsPointOctree = p.point;
        // Set explicitly because the constructor's default looks only at bit 0x1: mode 2 has it
        // clear, yet its rows ask for occlusion culling. This changes the record of the one key.
        octree->Culling(p.screenKey ? screenCullingKey : mainCullingKey).fOcclusionCullingEnabled =
            p.occlusion ? 1 : 0;
        this->*p.member = std::move(octree);
    }
}

// The resets fix the order of destruction; left to the language, members would go in reverse order
// of declaration.
Scene::~Scene()
{
    // Member order, solid first.
    fSolidOctree.reset();
    fLargeSolidOctree.reset();
    fUnfilledSolidOctree.reset();
    fLargeUnfilledSolidOctree.reset();
    fWireFrameOctree.reset();
    fLargeWireFrameOctree.reset();
    fPlanarOctree.reset();
    fLargePlanarOctree.reset();
    fScreenOctree.reset();
    fLargeScreenOctree.reset();
    fPointOctree.reset();
}

// The pointers are borrowed and last as long as the scene. The wire frame octrees come before the
// unfilled ones here, unlike in the constructor's table.
std::array<Octree*, 11> Scene::Octrees() const
{
    return {fSolidOctree.get(),     fLargeSolidOctree.get(),         fWireFrameOctree.get(),
            fLargeWireFrameOctree.get(), fUnfilledSolidOctree.get(), fLargeUnfilledSolidOctree.get(),
            fPlanarOctree.get(),    fLargePlanarOctree.get(),        fScreenOctree.get(),
            fLargeScreenOctree.get(), fPointOctree.get()};
}

// Compares addresses and does not dereference the node asked about, so a pointer to a node already
// deleted may be passed. It walks all the octrees of the given scenes, even after a match.
bool IsValidOctNode(const std::vector<Scene*>& scenes, const void* node)
{
    bool found = false;
    for (Scene* scene : scenes)
        for (Octree* octree : scene->Octrees())
            octree->ForEachNode([&](OctNode* candidate) { found = found || candidate == node; });
    return found;
}

}  // namespace Quorv
