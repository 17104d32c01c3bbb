#pragma once
// The geometry engine: the scenes with their octrees, the cameras of the
// current frame, the scene bounds, the identifier pool and the two frame-rate
// managers (one streaming on a worker thread with the background context, one
// running its jobs on the adding thread) and the eviction manager.

#include "common/IOptionsProvider.h"
#include "common/ViewRecords.h"
#include "geometryengine/Camera.h"
#include "geometryengine/EvictionMgr.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/IGeometryEngine.h"
#include "geometryengine/VertexStreamJob.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Quorv {

class GraphicObject;
class InstanceMetaData;
class IRenderEngine;
class OctNode;
class Octree;
class Scene;
class Systems;
class TessellationMgr;

// The source name the geometry engine's memory exceptions carry.
inline constexpr const char* kGeometryEngineSource = "geometryengine";

// The camera's clip planes in its eye space, as GL takes them.
void DeriveViewClipPlanes(Camera& camera);

// What a caller other than the frame changes in the filled-and-offset pass:
// the cameras (else the frame's), the polygon offset, the shading byte handed
// to the queueing and the pass bits of the third flag byte.
struct OffsetPassCall {
    std::vector<Camera>* fCameras = nullptr;
    float fOffset[2] = {2.0f, 16.0f};
    uint8_t fQueueByte = 1;
    uint8_t fPassBits = 0;
};

class GeometryEngine : public IGeometryEngine {
public:
    // Registers itself with `systems` as the geometry engine.
    explicit GeometryEngine(Systems* systems);
    ~GeometryEngine() override;
    GeometryEngine(const GeometryEngine&) = delete;
    GeometryEngine& operator=(const GeometryEngine&) = delete;

    // A scene for a new key (false for a known one); a scene's deletion
    // first takes every pair out of its octrees' nodes (false for an
    // unknown key).
    bool NewScene(uint64_t sceneKey) override;
    bool DeleteScene(uint64_t sceneKey) override;

    // Camera 0 is the view camera.
    void GetCameras(std::vector<Camera>** cameras) override { *cameras = &fCameras; }
    std::vector<Camera>& GetCameras() { return fCameras; }
    void GetScreenCameras(std::vector<Camera>** cameras) override { *cameras = &fScreenCameras; }
    FramerateMgr* GetFramerateMgr() override { return fFramerateMgr.get(); }
    FramerateMgr* GetInteractiveFramerateMgr() { return fInteractvieFramerateMgr.get(); }
    IEvictionMgr* GetEvictionMgr() override { return fEvictionMgr.get(); }
    // The frame's shading options, copied into the frame-rate jobs made after.
    void SetShadingOptions(const ShadingOptions& options) override { fShadingOptions = options; }

    // The scene's eleven octrees, solid first and point last; nothing when no
    // scene has the key.
    void ForEachOctree(uint64_t sceneKey, const std::function<void(Octree*)>& visit) override;
    void ForEachOctreeInCurrentScene(const std::function<void(Octree*)>& visit) override;
    // Every scene in key order, as its entry of the scene map.
    void ForEachScene(const std::function<void(const SceneEntry&)>& visit) override;

    using SceneSelection = Quorv::SceneSelection;
    [[nodiscard]] SceneSelection SelectScene(uint64_t sceneKey) override;
    // The scene of fCurrentSceneKey; null when there is none.
    Scene* CurrentScene() const;

    // The bounds of the current scene's octrees of one kind, large twins
    // included: the outputs get the smallest of the trees' minima and the
    // largest of their maxima (the inverted extremes where the trees hold
    // nothing); without a current scene they stay as they were.
    void GetSolidBounds(double minimum[3], double maximum[3]) override;
    void GetUnfilledSolidBounds(double minimum[3], double maximum[3]) override;
    void GetWireFrameBounds(double minimum[3], double maximum[3]) override;
    void GetPlanarBounds(double minimum[3], double maximum[3]) override;
    void GetPointBounds(double minimum[3], double maximum[3]) override;
    // The current scene's bounds over every kind but the screen objects,
    // the trees' bounds brought up to date first. An empty scene answers the
    // inverted extremes (minimum +max double, maximum -max); without a
    // current scene the outputs stay as they were.
    void GetSceneBounds(double minimum[3], double maximum[3]) override;

    // The ray test behind picking and the scene ray: for each instance in
    // the normal state the ray goes into the object's space (the rigid
    // inverse of the instance transform) and, while the box test is on,
    // must cross the object's box over `distance`; each solid mesh met there
    // is checked for its low detail level. The meshes themselves are not
    // intersected, so no hit is found: the answer is false and `distance`
    // is left alone.
    static bool TestMeshRay(std::map<uint64_t, GraphicObject>& objects, const double origin[3],
                            const double direction[3], double& distance);
    // Process-wide; off skips the ray test's box check.
    static inline bool sRayBoxTest = true;
    // The ray from the screen point through camera 0 (none: false), tested
    // as above; a hit would give the point along the ray.
    bool Pick(std::map<uint64_t, GraphicObject>& objects, const int32_t point[2], double hit[3],
              void* hitObject) override;

    // One culling pass of the current scene's solid trees (large first) for
    // camera 0 of `cameras`, the streaming it needs (the interactive part
    // waited for), then the filled-and-offset drawing of the cameras; false
    // without a current scene.
    bool RenderForCameras(std::vector<Camera>& cameras, uint32_t flags) override;
    // The frame's last step before drawing: whether the render engine still
    // has meshes to visit. False without GL rendering, and (reported) when
    // the current scene does not exist. The object table is not read.
    bool FinalizeChanges(const std::map<uint64_t, GraphicObject>& objects) override;
    // The console's debug and statistics texts.
    std::string GetDebugString() const override { return std::string(); }
    std::string GetStats() const override { return "GeometryEngine stats\n"; }
    // The clip volume's two colours, four floats each (null: zero).
    void SetClipVolumeColors(const float first[4], const float second[4]) override;
    // The scenes in key order (for the node-address check).
    std::vector<Scene*> Scenes() const;

    // Culls every scene's octrees for each camera in turn (a camera with a
    // scene key only that scene's) and has the render engine draw what they
    // queued, under that camera. The caller has bound the target and set the
    // viewport and the cameras' derived data (the shadow pass draws its light
    // cameras' depth this way). Without `occlusion` the cameras' culling
    // records issue no occlusion queries. `drawKinds` is byte 0 of the
    // render engine's pass flags (0: the opaque and line steps). Answers the
    // indices drawn.
    int64_t CullAndDraw(std::vector<Camera>& cameras, bool occlusion = true, uint8_t drawKinds = 0);

    // Brings the scenes' octrees in line with the objects of the set: deleted
    // instances out and destroyed, changed ones moved, new ones placed, and
    // one frame-rate job for what moved. `alreadySynchronised`: the set of
    // finished tessellation results (no tessellation stop, no job). Memory
    // running out leaves as Quorv_MemoryException; what was changed before
    // stays.
    void ProcessChangeSet(const ObjectChangeSet& changes, bool alreadySynchronised) override;
    // The scene of the key, made when missing.
    Scene& SceneFor(uint64_t key);
    // The view options (geometryengine/SceneOptions.cpp): the provider's
    // sixteen options into the scene it names, made when missing; always
    // true. A scene never synchronised (or unknown) has all-zero options.
    bool SyncOptions(IOptionsProvider* options) override;
    const SceneOptions* GetOptions(uint64_t sceneKey) const override;
    // One instance in and out of its scene's octrees; an occluder's instances
    // live in the large twins.
    void RemoveInstanceFromOctrees(GraphicObject& object, InstanceMetaData& instance);
    void InsertInstanceIntoOctrees(GraphicObject& object, InstanceMetaData& instance);
    bool InsertInstanceIntoOctree(Octree& octree, GraphicObject& object, InstanceMetaData& instance);
    void UpdateInstanceInOctrees(GraphicObject& object, InstanceMetaData& instance);
    void RefreshInstanceBatches(GraphicObject& object, InstanceMetaData& instance);
    // One mesh of the instance out of all its batches, its blocks freed.
    void RefreshMeshBatches(Mesh& mesh, InstanceMetaData& instance);

    // A frame-rate job over `nodes` for the cameras of a frame: each camera's
    // key with its culling identifier (views and screen cameras apart) and a
    // copy of the camera for the mesh visits' box tests.
    FramerateJobPtr NewCameraJob(uint64_t sceneKey, std::vector<OctNode*> nodes, const std::vector<Camera>& views,
                                 const std::vector<Camera>& screens);

    // The engine's idle step: nothing while the background jobs run (busy
    // stays set); else the trees merge sparse nodes, empty scenes go and
    // every scene gets an idle job.
    void Idle(bool& busy) override;

    // Culling identifiers, the keys of a camera's culling records in every
    // octree: a released one first, else the next. Deleting one erases its
    // records from the octrees of the current scene; other scenes keep theirs.
    uint64_t NewCullingID() override;
    void DeleteCullingID(uint64_t id) override;

    // Identifiers: the most recently released first, else the next number.
    uint64_t NewID();
    void ReleaseID(uint64_t id);

    // The view cameras (enginecore/ViewState.cpp). The main camera is
    // element 0 of fCameras; additional cameras stay in their map until
    // removed and join the list when a frame prepares its cameras.
    // The list becomes the one camera; answers the stored copy.
    Camera* SetCamera(const Camera& camera) override;
    // The screen list becomes the one camera; answers its culling identifier.
    uint64_t SetScreenCamera(const Camera& camera) override;
    // Answer the stored camera's culling identifier.
    uint64_t SetAdditionalCamera(uint64_t key, const Camera& camera) override;
    uint64_t SetAdditionalScreenCamera(uint64_t key, const Camera& camera) override;
    void RemoveAdditionalCamera(uint64_t key) override;
    void RemoveAdditionalScreenCamera(uint64_t key) override;
    void SetBackgroundCamera(const Camera& camera) override { fBackgroundCamera = camera; }
    // The clip volume's points and planes and the box around the points
    // (zero when either list is empty).
    void SetClipVolume(const std::vector<std::array<double, 3>>& points,
                       const std::vector<std::array<double, 4>>& planes) override;
    // Crops (geometryengine/Crops.cpp): a crop object borrowed by key, and
    // per scene the crop clip planes, also as cut by the clip volume (kept
    // in the scene).
    void AddCrop(uint64_t cropKey, GraphicObject* object) override;
    void RemoveCrop(uint64_t cropKey) override;
    void SetCropClipPlanes(const CropClipPlaneRecord& record) override;
    void RemoveCropClipPlanes(const CropClipPlaneRemoval& record) override;
    // The plane sets cut by the clip volume (enginecore/ViewState.cpp): a set
    // wholly inside its box gives the volume's planes, one that the box
    // straddles gives the cells of its kept planes within the box, the
    // others nothing; empty when none remains.
    std::vector<std::vector<std::array<double, 4>>> ClipToVolume(
        const std::vector<std::vector<std::array<double, 4>>>& sets) const;
    // A screen crop drawn around one camera's passes: the crop object and
    // its instance (both null when nothing was set up: crops switched off,
    // no such crop, no crop instance, or an instance of another scene), and
    // whether the render engine put the crop in force. Only a crop in force
    // is lifted again, so a refused crop leaves the state stacks untouched.
    struct ScreenCropSetup {
        GraphicObject* fCrop = nullptr;
        InstanceMetaData* fInstance = nullptr;
        bool fInForce = false;
    };
    ScreenCropSetup SetupScreenCrop(uint64_t cropKey);
    void TeardownScreenCrop(const ScreenCropSetup& setup, uint64_t cropKey);
    // The screen camera a crop is drawn with: the additional screen camera
    // under its key, else the first screen camera; null without either.
    Camera* CropScreenCamera(uint64_t cropKey);
    // The current scene: the one a frame draws (crops of other scenes are
    // not set up) and the one the scene-relative operations work on.
    uint64_t fCurrentSceneKey = 0;
    std::map<uint64_t, std::pair<GraphicObject*, std::vector<uint64_t>>> fCrops;

    // Appends the additional cameras whose keys the view list does not hold yet.
    void AddAdditionalCameras();
    // The frame's camera lists before culling (geometryengine/CameraLists.cpp):
    // the main camera alone with the clip volume's planes, one camera per
    // crop of the scene (per plane set where the crop has clip planes) and
    // the screen cameras likewise, then the remaining additional cameras;
    // false, changing nothing, without a camera.
    bool PrepareCameras() override;
    // One frame of every scene (enginecore/FrameEntry.cpp): the cameras'
    // planes, culling and the passes the flags select; false without a camera.
    bool RenderScene(uint16_t flags, bool changed, int64_t& indices) override;
    // The same culling and level placement without queueing or drawing:
    // the next frame's data on its way before it is drawn.
    bool PreemptiveRenderScene(uint16_t flags, bool changed) override;
    // The shared first step of both: every camera's planes, the culling of
    // the octrees the flags select (one culling per culling identifier)
    // and the frame-rate jobs for what was found.
    void CullAndSchedule(uint16_t flags, bool changed, bool forDrawing);
    // Empties both node lists of the camera's culling record in `octree`.
    static void ResetCameraNodeLists(Octree& octree, const Camera& camera);
    // One pass of a frame: for each camera of `cameras` (of the current
    // scene, or every one) its octrees queued, and, when something is
    // queued, the camera pushed, its crop set up and the pass drawn.
    struct PassSpec {
        std::vector<Octree*> fOctrees;
        uint8_t fFlags[3] = {0, 0, 0};
        // A second set of pass flags that also makes a camera worth drawing.
        const uint8_t* fAlsoDrawn = nullptr;
        uint8_t fQueueFlag = 0;
        bool fEveryCamera = false;
        // Drawn with a polygon offset behind the frame (depth only when asked).
        bool fOffset = false;
        bool fOffsetDepthOnly = true;
        float fOffsetValues[2] = {2.0f, 16.0f};
        // Draws one camera in place of Render with fFlags.
        std::function<int64_t(Camera&)> fDraw;
        std::function<void()> fAfterCamera;
    };
    int64_t DrawPass(IRenderEngine& engine, std::vector<Camera>& cameras, const PassSpec& pass);
    // The pass family; each answers the indices it drew.
    int64_t OpaquePass(IRenderEngine& engine, uint16_t flags);
    int64_t FilledAndOffsetPass(IRenderEngine& engine, bool points, bool planar, bool wire, bool unfilled,
                                bool transparentFirst, bool depthOnly, const OffsetPassCall& call = OffsetPassCall());
    int64_t PlanarPassWithOffset(IRenderEngine& engine);
    int64_t PlanarPassWithCrops(IRenderEngine& engine, uint16_t flags);
    int64_t PlanarPassWithoutOffset(IRenderEngine& engine);
    int64_t WireframePass(IRenderEngine& engine, uint16_t flags);
    int64_t PointPass(IRenderEngine& engine);
    int64_t UnfilledSolidPass(IRenderEngine& engine);
    int64_t UnfilledSolidPassWithOffset(IRenderEngine& engine);
    int64_t TransparentPass(IRenderEngine& engine, uint16_t flags);
    int64_t ScreenObjectPass(IRenderEngine& engine, bool overDrawnFrame);
    // The frame's background: a skybox, else the background, else the horizon.
    void DrawBackground(IRenderEngine& engine, uint16_t flags);
    // The hidden-line frame drawn for the screen-space edges: the scene's
    // depth, then its lines, then the edge and occlusion effects. Answers
    // false when anything in it threw.
    bool RenderHiddenLinePostProcess(IRenderEngine& engine, uint16_t flags, int64_t& indices);
    // The section box and its colours to the render engine.
    void SendSectionCapParameters(IRenderEngine& engine);
    // Sets or clears the section-cap mark of the current scene's octrees of
    // solids, unfilled solids, wireframe and planar objects (with their twins).
    void SetSectionCapMarks(bool on);
    // The frame's render-mode flags, whether it draws section caps, and the
    // host's shading options of the frame (byte 0 is 0 in a static frame),
    // all zero until the first frame's record arrives.
    uint16_t fFrameFlags = 0;
    bool fSectionCapsOn = false;
    ShadingOptions fShadingOptions;
    // The debug views a drawn frame ends with, as the settings ask: the
    // frame's depth for the main camera, one shadow map's depth, and the
    // failed-check square while a failed check is recent enough.
    void ShowDebugViews(IRenderEngine& engine);

    std::vector<Camera> fScreenCameras;
    std::map<uint64_t, Camera> fAdditionalCameras;
    std::map<uint64_t, Camera> fAdditionalScreenCameras;
    Camera fBackgroundCamera;
    struct ClipVolumeState {
        std::vector<std::array<double, 3>> points;
        std::vector<std::array<double, 4>> planes;
        double center[3] = {0, 0, 0};
        double halfSize[3] = {0, 0, 0};
        // The section colours: a translucent red and an opaque black until
        // the host sets its own.
        float colors[2][4] = {{0.8f, 0.0f, 0.0f, 0.4f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    } fClipVolume;

    Systems* fSystems;
    std::unique_ptr<FramerateMgr> fFramerateMgr;
    std::unique_ptr<FramerateMgr> fInteractvieFramerateMgr;
    std::unique_ptr<EvictionMgr> fEvictionMgr;
    std::vector<Camera> fCameras;
    double fSceneMin[3] = {0, 0, 0};
    double fSceneMax[3] = {0, 0, 0};
    std::map<uint64_t, std::shared_ptr<Scene>> fScenes;
    // The culling keys a new scene gives its main and screen octrees.
    uint64_t fMainCullingID = 0;
    uint64_t fScreenCullingID = 1;
    // The graphics engine's tessellation manager, paused while a change set
    // removes what its workers could read; none in a bare geometry engine.
    TessellationMgr* fTessellationMgr = nullptr;
    // The graphics engine's vertex-stream pool, with which a level that
    // arrives on the host thread has its vertex-attribute stream updated;
    // none in a bare geometry engine.
    std::shared_ptr<VertexStreamGroup>* fVertexStreamPool = nullptr;
    // Gives an interned instance matrix back to the graphics engine's cache
    // when a change set erases an instance of a live object; none in a bare
    // geometry engine.
    std::function<void(const double*)> fReleaseTransform;

private:
    void ApplyChangeSet(const ObjectChangeSet& changes, bool alreadySynchronised);

    uint64_t fNextCullingID = 0;
    std::vector<uint64_t> fFreeCullingIDs;
    std::mutex fIDLock;
    uint64_t fNextID = 0;
    std::vector<uint64_t> fFreeIDs;
};

}  // namespace Quorv
