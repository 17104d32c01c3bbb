#pragma once
// The renderable form of one host object: its meshes grouped by mesh class,
// each with its levels of detail, and its instances (placements), each with
// one RenderData record per mesh. Display modes select mesh classes.

#include "common/SceneProviders.h"
#include "geometryengine/RenderData.h"
#include "gl/ImageHolder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <vector>

namespace Quorv {

class Octree;

class Material;
struct CageAttributes;
struct ShaderFill;
struct TessellateGeometryJob;
class GraphicObject;

// Mesh classes: solid 0, wire 1, planar 2, point 3; 4 stands for none.
enum MeshClass : uint32_t { kSolidClass = 0, kWireClass = 1, kPlanarClass = 2, kPointClass = 3, kNoClass = 4 };

uint32_t DisplayModeToMeshClass(uint16_t displayMode);
uint16_t MeshTypeToDisplayMode(int32_t meshType);
bool DisplayModeHasMeshClass(uint16_t displayMode, uint32_t meshClass, uint8_t* classFlags = nullptr);
inline bool IsPlanarDisplayMode(uint16_t mode) { return (mode & (0x0008 | 0x0100 | 0x0200)) != 0; }
inline bool IsPointDisplayMode(uint16_t mode) { return (mode & 0x0010) != 0; }
// Handle of a mesh: class code in the top byte, index in its list below.
inline constexpr uint64_t MakeMeshHandle(uint64_t classCode, uint64_t index)
{
    return (classCode << 56) | (index & ((uint64_t(1) << 56) - 1));
}

// One of a detail level's vertices in the corner coding of cage adornments.
struct CageCorner {
    int32_t fCode = -1;   // 0, 1 or 2; -1 while unassigned
    int32_t fIndex = 0;   // the vertex's own index
    std::vector<CageCorner> fDuplicates;
};

// One level of detail of one mesh.
struct DetailLevel {
    DetailLevel() = default;
    DetailLevel(const DetailLevel& other);
    DetailLevel& operator=(const DetailLevel& other);

    std::vector<double> fPositions;  // three per vertex
    std::vector<double> fNormals;    // three per vertex, or empty
    std::vector<float> fVertexIDs;   // three per vertex, or empty
    std::vector<uint32_t> fIndices;  // three per triangle
    std::vector<CageCorner> fCageCorners;
    uint64_t fStoredIndexCount = 0;
    int64_t fUpdateMarker = -1;
    // [0] the vertex ranges a change moved, [1] the index ranges it rewrote.
    // The level record's own rules give it two pending lists, which the mesh
    // edits fill apart; the stream update's rule reads one list for both its
    // vertex jobs and its index rebasing. The record's rules hold: one list
    // would either drop the vertex writes of an edit that keeps its indices
    // or rebase indices over vertex ranges.
    std::vector<std::pair<uint64_t, uint64_t>> fChangedRanges[2];
    uint8_t fUpdateFlags = 0;
    std::mutex fLock;
    int32_t fState = 1;  // 1 not built, 2 queued, 8 built
    // The state the level's stored indices were last rebased in.
    int32_t fAppliedState = 0;

    uint64_t VertexCount() const { return fPositions.size() / 3; }
    // Resets the pending-update state after the level was written.
    void ResetPendingUpdate();
};

// A plan fill's bit pattern (8x8 bits, 16 per integer), the colour of its
// unset bits, and for text the glyph texture and the baseline (start, end and
// the tip of the up vector, in mesh coordinates) the orientation check reads.
struct FillPattern {
    int32_t fBits[4] = {0, 0, 0, 0};
    float fBackground[4] = {0, 0, 0, 0};
    bool fMirrored = false;
    // The glyph image of a text mesh and the host's ID of it: images are
    // replaced and released by that ID (UpdateImageTexture). Only a text
    // whose glyphs come as an image has a holder; one without a holder is
    // drawn from its pattern alone.
    std::unique_ptr<ImageHolder> fImage;
    uint64_t fTextureID = 0;
    bool fTextureNotReady = false;
    double fTextStart[3] = {0, 0, 0};
    double fTextEnd[3] = {1, 0, 0};
    double fTextUp[3] = {0, 1, 0};
};

// The attribute record behind a planar mesh.
struct PlanarAttributes {
    std::shared_ptr<ShaderFill> fFill;
    std::shared_ptr<FillPattern> fPattern;
};

// The box a camera measures a mesh by for its detail level: its own centre
// and half extents, or (with `fUseMeshBox`) the mesh's box; a non-zero
// `fForceLastLevel` gives the finest level without measuring. `fKey` is the
// key the texture-resolution choice asks the texture streaming object about.
struct MeshBoxData {
    double fCenter[3] = {0, 0, 0};
    double fHalfSize[3] = {0, 0, 0};
    bool fUseMeshBox = true;
    double fForceLastLevel = 0;
    uint64_t fKey = 0;
};

class Mesh {
public:
    explicit Mesh(void* engine = nullptr);
    Mesh(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(const Mesh& other);
    Mesh& operator=(Mesh&& other) noexcept;
    ~Mesh();

    // Another instance's render data of this mesh that this instance may share.
    RenderData* FindReusableRenderData(class InstanceMetaData& instance);
    // The material identifier (-1 for none): the mesh's material, else the
    // material of its planar fill.
    int64_t MaterialID() const;
    uint64_t LastLevel() const { return fLODThresholds.size(); }

    std::vector<std::vector<float>> fTexCoords;
    Material* fMaterialRecord = nullptr;
    // The texture-resolution choice of the mesh visits: how many more visits
    // keep the high and the medium resolution, and when the choice last
    // moved up (steady nanoseconds). A copy starts afresh.
    uint16_t fTextureHighCounter = 0;
    uint16_t fTextureMediumCounter = 0;
    int64_t fTextureLevelTime = 0;
    uint8_t fRepeatU = 1;
    uint8_t fRepeatV = 1;
    std::shared_ptr<PlanarAttributes> fPlanarAttributes;
    std::shared_ptr<CageAttributes> fCageAttributes;
    float fColor[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float fLineWeight = 1.0f;
    std::vector<DetailLevel> fDetailLevels;
    std::vector<uint32_t> fLODThresholds;
    // The fields and widths are the scene's own record of a graphic object
    // (byte flags, the host identifier, the mesh-data byte and double), where
    // the construction summary lists flags and 64-bit values in another
    // pattern; every field starts from the value both give.
    double fCenter[3] = {0, 0, 0};
    double fHalfSize[3];
    // Every mesh starts with box data that measures its own box; a mesh
    // without any is always drawn at level 0.
    std::optional<MeshBoxData> fBoxData = MeshBoxData{};
    // The key its texture's resolution requests carry (0: none of its own).
    uint64_t fTextureKey = 0;
    std::unique_ptr<std::mutex> fMutex = std::make_unique<std::mutex>();
    int32_t fValue = 1;
    int32_t fKind = 0;
    uint8_t fHasAlpha = 0;
    uint8_t fNeedsSorting = 1;
    uint8_t fMeshByte3 = 0;
    int32_t fMeshValue = 0;
    int32_t fFlags = 0;
    uint8_t fHasTexCoords = 0;
    uint16_t fAccessValues[2] = {0, 0};
    uint64_t fAccessWord = 0;
    void* fAccessPointer = nullptr;
    int32_t fRenderType = 0;
    void* fEngine = nullptr;
    GraphicObject* fGraphicObject = nullptr;
    uint64_t fIndexInClass = ~uint64_t(0);
    uint64_t fID = ~uint64_t(0);
    uint64_t fHandle = ~uint64_t(0);

private:
    void Swap(Mesh& other) noexcept;
};

// An object's instances are kept by their key, ordered by words 1, 2, 3 and 5.
bool operator<(const InstanceKey& a, const InstanceKey& b);

class InstanceMetaData {
public:
    InstanceMetaData();
    // Copies every field but the render data and the lock.
    InstanceMetaData(const InstanceMetaData& other);
    InstanceMetaData& operator=(const InstanceMetaData&) = delete;
    ~InstanceMetaData();

    // The record for the mesh, made when absent; never null.
    class RenderData* RenderData(const Mesh& mesh);
    bool HasRenderData(const Mesh& mesh) const;
    // Checks, before the instance is destroyed, that none of its records
    // still holds render data (a node, a batch, a backing or a level).
    void VERIFYEmptyRenderData();
    void SetDetailLevel(Mesh& mesh, uint64_t camera, uint64_t level);
    const double* Transform() const { return fTransformPtr; }

    // The widths are the scene's own record of an instance (the draw order a
    // 32-bit value, a 32-bit flag word, the render-data table ahead of its
    // lock), where the construction summary of the record lists a 64-bit
    // value and another order; the values it starts from are the same.
    const double* fTransformPtr = nullptr;
    int32_t fKind = 0;  // 0 visible, 1 black and white, 2 gray, 3 invisible
    uint8_t fOctreeSelector = 0;
    int32_t fDrawOrder = 0;
    int32_t fDisplayFlags = 0;
    int32_t fFlags = 0;
    uint64_t fShareTag = 0;
    const void* fSourcePtr = nullptr;
    double fOpacity = 1.0;
    CompactKeyTable<class RenderData> fRenderData;
    std::mutex fLock;
    // The key of the instance's transform group: the hash of its scene
    // group and transform, and whether it was filed under it (set the first
    // time synchronisation applies the instance).
    uint64_t fGroupKey = 0;
    uint8_t fGrouped = 0;
    uint8_t fGroupInVertexID = 0;
    int32_t fStackingOrder = 0;
    // The host's 32-bit flag word, whose low byte is the presence byte.
    // Bit 4: change handling leaves the instance alone.
    uint32_t fPresence = 0;
    uint64_t fSceneKey = 0;
    // What the host's record carries after its visibility value and after
    // its scene group, kept for the host; the first word of fCarried is the
    // instance's owner.
    uint8_t fCarriedAfterKind[4] = {0, 0, 0, 0};
    uint8_t fCarried[16] = {};
    // The section view of the camera a screen crop was prepared for.
    uint64_t fSectionHandle = 0;
};

class GraphicObject {
public:
    using MeshList = std::vector<Mesh>;

    GraphicObject();
    ~GraphicObject();
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

    // The list of the class the mode selects (null when none); reports unless
    // exactly one class is selected.
    MeshList* GetMeshes(uint16_t displayMode);
    MeshList& MeshesOfClass(uint32_t meshClass);
    // Appends a mesh to its class list and gives it identifier, index and handle.
    Mesh& AddMesh(uint32_t meshClass, Mesh mesh);
    uint64_t NewMeshID();
    void ReleaseMeshID(Mesh& mesh);
    void ComputeBoundingBox(Mesh& mesh);
    void ClearMeshes();
    // Stores a copy of the data under a new key (a key already there keeps
    // its entry); the first instance gives the object its transform.
    InstanceMetaData& AddInstance(const InstanceKey& key, const InstanceMetaData& instance);
    void ForEachMesh(const std::function<bool(Mesh*)>& visit);
    // The meshes of the classes whose state is ready (8), in class order 0,
    // 1, 3, 2; each state is read under the class-state lock, which is not
    // held while visiting. A visit that answers false stops the walk.
    void ForEachReadyMesh(const std::function<bool(Mesh*)>& visit);
    // Under the tessellation lock: every pending tessellation job of the
    // object is marked cancelled and detached from it, and the set emptied.
    void CancelTessellation();
    int32_t ClassState(uint32_t meshClass);
    void SetClassState(uint32_t meshClass, int32_t state);

    // The fields and widths are the scene's own record of a graphic object
    // (byte flags, the host identifier, the mesh-data byte and double), where
    // the construction summary lists flags and 64-bit values in another
    // pattern; every field starts from the value both give.
    double fCenter[3] = {0, 0, 0};
    double fHalfSize[3];
    double fSize[3];
    double fTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t fVisibility = 1;
    // What synchronisation changed, consumed by the change-set processing:
    // 0x10 re-insert every instance, 0x40 deleted, 0x100 in re-insertion.
    uint32_t fChangeFlags = 0x100;
    uint8_t fTessellationFailed = 0;
    uint8_t fRebuilt = 0;  // missing mesh classes were built since the last change set
    uint64_t fHostID = 0;
    // From the object's mesh data once its meshes are built: its instances
    // live in the large twin octrees; a non-zero size draws every mesh with
    // the instance's own transform, unbatched.
    uint8_t fIsOccluder = 0;
    double fAutoScaleSize = 0;
    uint8_t fInteractive = 0;
    // Set when the object's levels are rewritten in place in their buffer
    // blocks when another level becomes active.
    uint8_t fDirectBuild = 0;
    std::mutex fClassStateLock;
    int32_t fClassState[4] = {1, 1, 1, 1};
    MeshList fSolid, fWire, fPoint, fPlanar;
    std::map<InstanceKey, InstanceMetaData> fInstances;
    std::map<uint64_t, std::vector<InstanceMetaData*>> fInstanceGroups;
    std::mutex fIDLock;
    uint64_t fNextID = 0;
    std::vector<uint64_t> fFreeIDs;
    std::mutex fTessellationJobsLock;
    std::map<TessellateGeometryJob*, std::shared_ptr<TessellateGeometryJob>> fTessellationJobs;
};

// Per-mesh visitors the engine core runs over an object with ForEachMesh;
// each answers true (go on).
// The material identifiers of the object's meshes (material, else planar fill material).
std::function<bool(Mesh*)> CollectMaterialsVisitor(std::set<uint64_t>& materials);
// (mesh, instance) for every mesh whose render data of the instance has an octnode.
std::function<bool(Mesh*)> CollectPairsVisitor(InstanceMetaData& instance,
                                               std::vector<std::pair<Mesh*, InstanceMetaData*>>& pairs);
// The octnodes of the instance's render data; `found` is set when there is one.
std::function<bool(Mesh*)> CollectOctNodesVisitor(InstanceMetaData& instance, bool& found, std::set<void*>& nodes);
// Hands `visit` each octree that holds one of the object's meshes under the
// instance, once per octree (`walked` keeps the ones already visited).
std::function<bool(Mesh*)> WalkOctreesVisitor(InstanceMetaData& instance, std::set<Octree*>& walked,
                                              const std::function<void(Octree*)>& visit);
// Shows every batched solid mesh at min(level, last level) for camera 0.
void ForceDetailLevel(std::map<uint64_t, GraphicObject>& objects, uint64_t level);

// Checks that each instance a mesh list's render data assigns to batches is
// a member of at least one of them; one "fail" per instance and list that is
// not. Answers the number of failures. Makes the render data it looks up.
int32_t VerifyBatchMembership(std::map<uint64_t, GraphicObject>& objects);

// Every solid mesh of every object with every instance that has render data for it.
void ForEachSolidMeshInstance(std::map<uint64_t, GraphicObject>& objects,
                              const std::function<void(Mesh&, InstanceMetaData&, RenderData*)>& visit);

// A pair that nothing draws: a hidden instance, a de-emphasized one of a
// mesh that is never de-emphasized, or a line without weight. Its box counts
// in no octnode's bounds and no camera asks for its levels.
inline bool DrawnNowhere(const Mesh& mesh, const InstanceMetaData& instance)
{
    return instance.fKind == 3 || (instance.fKind == 2 && (mesh.fFlags & 0x100) != 0) ||
           (mesh.fKind == 1 && mesh.fLineWeight == 0.0f);
}

}  // namespace Quorv
