/*
 * Defines the abstract interface through which callers drive the geometry engine, with the small
 * records its calls take. Several operations name no scene and so depend on shared state, the
 * current scene; others take a scene key. SelectScene switches that state and hands back a
 * SceneSelection, whose destructor writes the earlier key back, so a caller holds the guard for as
 * long as its calls should address the chosen scene. Crop changes travel as parameter records, and
 * object changes as a set of pointers.
 */
#pragma once
// The geometry engine's operations, in slot order: scenes, the frame's
// drawing, change sets, cameras and culling identifiers, crops, bounds, the
// clip volume, the idle step and the walks over scenes and octrees.

#include "common/IOptionsProvider.h"
#include "common/ViewRecords.h"
#include "geometryengine/Camera.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorv {

// Incomplete types are enough here because the signatures use them only through pointers,
// references and template arguments; code that looks inside one must include its header.
class FramerateMgr;
class GraphicObject;
class IEvictionMgr;
class Octree;
class Scene;

// The objects synchronisation touched since the last hand-over; what changed
// is in the objects' and instances' change flags.
using ObjectChangeSet = std::set<GraphicObject*>;

// A crop's clip planes: the plane sets (a crop is the union of convex sets,
// each a list of planes a, b, c, d) and the crop's flag byte.
struct CropClipPlanes {
    // Two sets of six planes can describe two boxes: a point belongs to the crop if it satisfies
    // all six planes of either box, not all twelve.
    std::vector<std::vector<std::array<double, 4>>> sets;
    uint8_t flag = 0;
};
using CropPlaneMap = std::map<uint64_t, CropClipPlanes>;

// What SetCropClipPlanes is given: the plane sets (copied), the crop key,
// the crop flag, and the scene, or every scene.
struct CropClipPlaneRecord {
    // Borrowed, unlike the sets CropClipPlanes holds by value: the caller's vector must stay alive
    // and unchanged during the call.
    const std::vector<std::vector<std::array<double, 4>>>* sets = nullptr;
    uint64_t cropKey = 0;
    uint8_t flag = 0;
    uint64_t sceneKey = 0;
    bool allScenes = false;
};
// What RemoveCropClipPlanes is given.
struct CropClipPlaneRemoval {
    uint64_t cropKey = 0;
    uint64_t sceneKey = 0;
    bool allScenes = false;
};

// Makes a scene current until the record goes, which brings the scene current
// before back (on every way out of the caller).
class SceneSelection {
public:
    // Only records the two values and switches nothing. To go from scene 3 to 7, the creator keeps
    // 3, writes 7 through the pointer and passes 3 as `previous`.
    SceneSelection(uint64_t previous, uint64_t* current) : fPrevious(previous), fCurrent(current) {}
    SceneSelection(SceneSelection&& other) noexcept : fPrevious(other.fPrevious), fCurrent(other.fCurrent)
    {
        // Disarms the source, so that its destruction doesn't restore the earlier scene while the
        // new guard is still in use.
        other.fCurrent = nullptr;
    }
    // Two copies would each restore, and the later one could overwrite a selection made in
    // between.
    SceneSelection(const SceneSelection&) = delete;
    SceneSelection& operator=(const SceneSelection&) = delete;
    SceneSelection& operator=(SceneSelection&&) = delete;
    ~SceneSelection()
    {
        // Null after a move. Nested guards must end in reverse order: after 3 to 7 to 9, the inner
        // writes 7 and the outer 3; the other way round, scene 7 would stay current.
        if (fCurrent != nullptr)
            *fCurrent = fPrevious;
    }

private:
    uint64_t fPrevious;
    // Not owned; the variable it points to must outlive the guard.
    uint64_t* fCurrent;
};

using SceneEntry = std::pair<const uint64_t, std::shared_ptr<Scene>>;

// The trailing numbers follow declaration order, which also orders the virtual table, so inserting
// or moving a method means rebuilding every implementer and caller together.
class IGeometryEngine {
public:
    virtual ~IGeometryEngine() = default;                                                              // 0
    virtual bool NewScene(uint64_t sceneKey) = 0;                                                      // 1
    virtual bool DeleteScene(uint64_t sceneKey) = 0;                                                   // 2
    virtual bool RenderScene(uint16_t flags, bool changed, int64_t& indices) = 0;                      // 3
    virtual bool PreemptiveRenderScene(uint16_t flags, bool changed) = 0;                              // 4
    virtual bool RenderForCameras(std::vector<Camera>& cameras, uint32_t flags) = 0;                   // 5
    // The set holds an object once however often it was added, and holds plain pointers, so the
    // objects must still exist during the call.
    virtual void ProcessChangeSet(const ObjectChangeSet& changes, bool alreadySynchronised) = 0;       // 6
    virtual bool FinalizeChanges(const std::map<uint64_t, GraphicObject>& objects) = 0;                // 7
    virtual Camera* SetCamera(const Camera& camera) = 0;                                               // 8
    virtual uint64_t SetScreenCamera(const Camera& camera) = 0;                                        // 9
    virtual void SetBackgroundCamera(const Camera& camera) = 0;                                        // 10
    virtual uint64_t SetAdditionalCamera(uint64_t key, const Camera& camera) = 0;                      // 11
    virtual uint64_t SetAdditionalScreenCamera(uint64_t key, const Camera& camera) = 0;                // 12
    virtual void RemoveAdditionalCamera(uint64_t key) = 0;                                             // 13
    virtual void RemoveAdditionalScreenCamera(uint64_t key) = 0;                                       // 14
    virtual uint64_t NewCullingID() = 0;                                                               // 15
    virtual void DeleteCullingID(uint64_t id) = 0;                                                     // 16
    virtual void SetCropClipPlanes(const CropClipPlaneRecord& record) = 0;                             // 17
    virtual void RemoveCropClipPlanes(const CropClipPlaneRemoval& record) = 0;                         // 18
    virtual void AddCrop(uint64_t cropKey, GraphicObject* object) = 0;                                 // 19
    virtual void RemoveCrop(uint64_t cropKey) = 0;                                                     // 20
    virtual bool PrepareCameras() = 0;                                                                 // 21
    // The double pointer lets the call hand out the address of a vector instead of filling a copy.
    virtual void GetCameras(std::vector<Camera>** cameras) = 0;                                        // 22
    virtual void GetScreenCameras(std::vector<Camera>** cameras) = 0;                                  // 23
    // Array parameters decay to pointers, so the compiler doesn't check that the caller provides
    // room for three doubles.
    virtual void GetSceneBounds(double minimum[3], double maximum[3]) = 0;                             // 24
    virtual void GetSolidBounds(double minimum[3], double maximum[3]) = 0;                             // 25
    virtual void GetUnfilledSolidBounds(double minimum[3], double maximum[3]) = 0;                     // 26
    virtual void GetWireFrameBounds(double minimum[3], double maximum[3]) = 0;                         // 27
    virtual void GetPlanarBounds(double minimum[3], double maximum[3]) = 0;                            // 28
    virtual void SetClipVolume(const std::vector<std::array<double, 3>>& points,                       // 29
                               const std::vector<std::array<double, 4>>& planes) = 0;
    virtual void SetClipVolumeColors(const float first[4], const float second[4]) = 0;                 // 30
    virtual void SetShadingOptions(const ShadingOptions& options) = 0;                                  // 31
    virtual void Idle(bool& busy) = 0;                                                                 // 32
    virtual FramerateMgr* GetFramerateMgr() = 0;                                                       // 33
    virtual IEvictionMgr* GetEvictionMgr() = 0;                                                        // 34
    // The visitor returns nothing, so it can't end the walk early through its answer.
    virtual void ForEachOctree(uint64_t sceneKey, const std::function<void(Octree*)>& visit) = 0;      // 35
    virtual void ForEachOctreeInCurrentScene(const std::function<void(Octree*)>& visit) = 0;           // 36
    virtual void ForEachScene(const std::function<void(const SceneEntry&)>& visit) = 0;                // 37
    // Has an empty body rather than being pure, so implementers needn't override it, while it
    // keeps the later methods at their numbers.
    virtual void Reserved38() {}                                                                       // 38
    virtual void Reserved39() {}                                                                       // 39
    // Ignoring the result would destroy the guard at the end of the statement and bring the
    // earlier scene back at once.
    [[nodiscard]] virtual SceneSelection SelectScene(uint64_t sceneKey) = 0;                           // 40
    virtual const SceneOptions* GetOptions(uint64_t sceneKey) const = 0;                               // 41
    virtual bool SyncOptions(IOptionsProvider* options) = 0;                                           // 42
    virtual std::string GetDebugString() const = 0;                                                    // 43
    virtual std::string GetStats() const = 0;                                                          // 44
    virtual void GetPointBounds(double minimum[3], double maximum[3]) = 0;                             // 45
    // `hitObject` is untyped, so caller and implementer must agree on what it points to.
    virtual bool Pick(std::map<uint64_t, GraphicObject>& objects, const int32_t point[2], double hit[3], // 46
                      void* hitObject) = 0;
};

}  // namespace Quorv
