#pragma once
// The graphics engine object: owner of the engine's parts (material manager,
// tessellation manager, geometry engine, the vertex-stream pool), of the
// synchronised objects and of the systems registry through which the parts
// find one another. Every entry point holds the recursive engine lock while
// it runs; worker threads never take it (the eviction pass only tries).

#include "common/IGraphicsEngine.h"
#include "common/Systems.h"
#include "geometryengine/EvictionMgr.h"
#include "geometryengine/GraphicObject.h"
#include "common/DebugEngine.h"
#include "geometryengine/TessellationMgr.h"
#include "geometryengine/VertexStreamJob.h"

#include <array>
#include <deque>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorv {

class ClientServices;
class GeometryEngine;
class ICameraProvider;
class IGraphicsEngine;
class IConsoleDirectory;
class ISceneExportSink;
struct ClipVolume;
class IBackgroundProvider;
class IDynamicObjectProvider;
class ILightProvider;
class IRenderEngine;
class ILightingEngine;
struct LightRecord;
struct ObjectInstance;
class IMeshAccess;
class IMeshDataProvider;
class IObjectProvider;
class IOptionsProvider;
class MaterialMgr;
class Resources;
struct ShadingOptions;
struct Camera;
struct ClipPlaneSet;
class IMaterialsHandler;
class ISceneHandler;

class IImageProvider;
struct ImageHolder;

// Replaces (size above 0: a new texture from the provider) or releases
// (size 0) the holder's image texture, all updates under one process-wide
// lock. With a background context the holder changes at once; otherwise the
// new texture, or the drop, is filed with the material manager for the
// render pass (AdoptPendingTexture). A null holder, or a provider without
// an image, changes nothing.
void UpdateImageTexture(Systems* systems, ImageHolder* holder, uint64_t textureID, uint16_t size,
                        IImageProvider* provider, uint64_t ownerObjectID);

inline constexpr uint64_t kAllMeshes = ~uint64_t(0);

// The engine of a mode: 0 the in-process engine, 1 the sync engine, null for
// any other mode (or when memory runs out). The caller owns the result.
IGraphicsEngine* CreateEngine(int32_t mode);

class GraphicsEngine : public IGraphicsEngine {
    // The registry outlives every part that reaches it, the scene tables
    // included: it is declared first, so it goes last.
    Systems fSystems;

public:
    GraphicsEngine();
    ~GraphicsEngine() override;
    GraphicsEngine(const GraphicsEngine&) = delete;
    GraphicsEngine& operator=(const GraphicsEngine&) = delete;

    // 0 done; 1 when the GL entry points cannot be loaded or no client
    // services are given (nothing is registered then). A second call renews
    // every part.
    int32_t Initialize(ClientServices* clientServices) override;
    // Tears the parts down and empties the registry; always 0.
    int32_t Deinitialize() override;

    // The host's operations in the host's own forms; each comes to the
    // engine's own operation of the same name where the forms differ.
    bool TestSceneRay(const double origin[3], const double direction[3], double* distance) override;
    int32_t SetEdgeOverride(int32_t key, const float* firstColor, const float* secondColor,
                            int32_t lineWidthAddition) override;
    int32_t SyncDynamicObject(IObjectProvider* object) override;
    int32_t SyncBackgroundCamera(double left, double right, double bottom, double top, double nearPlane,
                                 double farPlane, uint64_t unusedA, uint64_t unusedB, void* backgroundKey,
                                 int32_t mode) override;
    int32_t SyncBackgroundCamera(ICameraProvider* camera, void* backgroundKey, int32_t mode) override;
    int32_t SyncBackground(IBackgroundProvider* background, int32_t replace) override;
    int32_t DeleteBackground(void* backgroundKey) override;
    int32_t InitTileRender(const double tileFrame[4], int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                           int32_t f, bool flag) override;
    int32_t GetTileRenderData(double tileFrame[4], int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e,
                              int32_t* f, bool* flag) override;
    int32_t SyncHorizonColors() override;
    int32_t GetRenderingCapabilities(RenderingCapabilities** capabilities) override;
    int32_t HostSession(int32_t port) override;
    int32_t JoinSession(const char* hostAddress, int32_t port) override;
    int32_t DisconnectSession() override;
    int32_t RunDiagnosticsDialog() override;
    int32_t ReloadShaders() override;
    int32_t NewResource(const std::string& name, const std::vector<char>& bytes) override;
    int32_t LoadResourcesFromDisk() override;
    std::string Debug(const std::string& commandLine, const std::map<std::string, std::string>* values) override;
    int32_t Idle(bool* busy) override;
    void LoadSceneWithDeSerializedCamera(const char* path, double* view, double* eye, double* target,
                                         int32_t* type) override;
    // The edge look of a highlight code with a fractional widening; the
    // host's edge-override operation comes here with a whole one.
    int32_t SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4], float increment);

    // The engine's own operation after the host's: the host's table has no
    // slot for it.
    virtual bool Pick(const int32_t point[2], double hit[3], void* hitData);

    // 0 done; 1 the provider gave no key; 2 it gave no type.
    // Draws one frame of the scene through the render engine: 0 drawn (also
    // while the engine is switched off), 1 without a render engine, 2 when
    // main or video memory ran out on the way.
    int32_t RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientColorTexture,
                        int32_t clientDepthTexture, const ShadingOptions* options, uint16_t flags, uint64_t scene) override;

    // Prepares the next frame without drawing: the pre-frame step. Answers
    // true when there is no camera to prepare for.
    bool PreemptiveRenderScene(uint16_t flags, uint64_t scene) override;
    // Draws the dynamic objects' instances over the drawn frame: those with
    // presence bit 0x4 that share a bit with the mask, are not hidden and
    // belong to the scene or to none. Always 0.
    int32_t RenderDynamicObjects(uint16_t flags, int32_t kindMask, int32_t option, uint64_t owner) override;
    // The pre-frame step (enginecore/FrameEntry.cpp): material textures
    // within the manager's budget (none on pass 1), finished tessellation
    // into the octrees, the host's progress, tessellation queued for the
    // kinds the flags draw and the queue re-ordered. Answers whether
    // textures are still waiting.
    bool PrepareFrameData(uint16_t flags, uint64_t scene, bool interactive, int32_t pass);
    // The frames ahead of the current one prepared so far.
    int64_t fPreemptiveFrames = 0;

    // Gives every instance on the layer (the low 32 bits of its key's third
    // word) the visibility and has the geometry engine update it in its
    // octrees at once; the pending changes stay as they are.
    void ChangeLayerVisibility(int32_t layer, int32_t visibility) override;
    void ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities) override;

    // Brings a host object (or a light) into the scene: its instances are
    // synchronised at once, the octrees see the object at the next
    // ProcessChanges. Always 0.
    int32_t SyncObject(IObjectProvider* provider) override;
    // Creates, moves, shows or hides, or deletes a dynamic object: 0 done (or
    // nothing to do), 1 a mesh provider failed, 2 one answered 2.
    int32_t SyncDynamicObject(IDynamicObjectProvider* provider);
    // Takes an object (its octree pairs at once) and a light of the ID out.
    void DeleteObject(uint64_t objectID) override;
    // Hands the objects changed since the last call to the geometry engine.
    void ProcessChanges() override;

    int32_t SyncBackground(IBackgroundProvider* background, bool force);
    int32_t DeleteBackground(uint64_t backgroundKey);
    int32_t DeleteUnusedMaterials() override;
    // Deletes every object that shows the material (a class 0 mesh with it,
    // or a class 2 mesh whose fill's material it is), then the material:
    // at once on the owner thread unless it is held, otherwise deferred.
    // 0 done (also for an unknown ID or under the no-op switch), 1 when the
    // engine is not initialised.
    int32_t DeleteMaterial(int64_t materialID) override;
    // The material alone; the objects that use it stay. Results as above.
    int32_t DeleteMaterialNoChecks(int64_t materialID) override;

    // Builds the mesh classes the display mode selects from the object's
    // providers: every mesh (kAllMeshes) or one mesh (then the mode must
    // select exactly one class) and one detail level (-1: the default).
    // Answers the providers' result: 0 done, 1 when nothing was built.
    int32_t NewBuildGraphicObject(GraphicObject& object, IObjectProvider* provider, uint16_t displayMode,
                                  uint64_t meshID, int32_t level, bool deferLOD0);

    // What the tessellation workers ask of the engine and the host.
    void SetupThread(bool release);
    void* AcquireMeshData(uint64_t hostID);
    void ReleaseMeshData(void* meshData);
    bool BuildGraphicObject(GraphicObject& object, void* meshData, uint16_t displayMode, int64_t meshIndex,
                            int32_t level, bool workerThread);
    void ReportFailedInstance(uint64_t hostID, const void* sourcePtr);
    const Camera* FirstCamera();
    // An eviction pass never overlaps an engine call: a busy engine skips it.
    bool RunWhenIdle(const EvictionHost::Pass& pass);

    MaterialMgr* GetMaterialMgr() { return fMaterialMgr.get(); }
    GeometryEngine* GetGeometryEngine() { return fGeometryEngine.get(); }
    TessellationMgr* GetTessellationMgr() { return fTessellationMgr.get(); }
    // The object's pending tessellation cancelled on its own (no frame-rate
    // job is touched): the pool is held meanwhile and runs again after,
    // unless the debug console paused it.
    void CancelObjectTessellation(GraphicObject& object);
    DebugEngine* GetDebugEngine() { return fDebugEngine.get(); }
    IRenderEngine* GetRenderEngine() { return fRenderEngine.get(); }
    ILightingEngine* GetLightingEngine() { return fLightingEngine.get(); }
    // Puts another render engine in the initialised engine's place (a test's
    // double, say): the old one goes, the new one is registered, and the
    // lighting engine is made again so it holds the new engine's shadows.
    // Nothing is replaced before Initialize.
    void ReplaceRenderEngine(std::unique_ptr<IRenderEngine> renderEngine);
    // Puts another geometry engine (or none) in place and answers the one it
    // replaces; the systems table is left as it was.
    std::unique_ptr<GeometryEngine> SwapGeometryEngine(std::unique_ptr<GeometryEngine> engine);
    Systems& GetSystems() { return fSystems; }
    // The vertex-stream pool, created by its first user.
    std::shared_ptr<VertexStreamGroup>& VertexStreamPool() { return fVertexStreamPool; }

    // The view state the host keeps in step (enginecore/ViewState.cpp). A
    // scene key names one scene; cameras go to the geometry engine's lists,
    // clear values to the render engine.
    bool NewScene(uint64_t scene) override;
    bool DeleteScene(uint64_t scene) override;
    // Camera key 0 sets the main (screen) camera; another key adds or
    // replaces an additional camera; `remove` takes that one away.
    int32_t SyncCamera(ICameraProvider* camera, uint64_t cameraKey, uint64_t sceneKey, bool remove) override;
    int32_t SyncScreenCamera(ICameraProvider* camera, uint64_t cameraKey, uint64_t sceneKey, bool remove) override;
    int32_t SyncBackgroundCamera(double left, double right, double bottom, double top, double nearPlane,
                                 double farPlane, uint64_t backgroundKey, int32_t mode);
    int32_t SyncBackgroundCamera(ICameraProvider* camera, uint64_t backgroundKey, int32_t mode);
    int32_t SyncClearColor(std::array<float, 4> color) override;
    int32_t SyncClearDepth(double depth) override;
    int32_t SyncDepthOffset(double factor, double units) override;
    // The scene's view options into the geometry engine, the effects, point
    // size and 2D colours into the render engine, the shadow options into the
    // lighting engine and the ambient colour into the light of key 0 (made
    // once). Always 0.
    int32_t SyncOptions(IOptionsProvider* options) override;
    // Crops (enginecore/ViewState.cpp): the crop object of a key rebuilt from
    // the provider's meshes, or removed with a null provider.
    void SyncCrop(IMeshDataProvider* provider, uint64_t cropKey, uint64_t sceneKey) override;
    int32_t SyncClipPlanes(const ClipPlaneSet* record) override;
    int32_t SyncClipVolume(const ClipVolume* volume, const float first[4], const float second[4]) override;
    int32_t InitTileRender(const double tileFrame[4], const int32_t values[6], bool flag);
    int32_t GetTileRenderData(double tileFrame[4], int32_t values[6], bool* flag);
    // The visible-object bounds of the scene, made current for the call. 1,
    // the outputs untouched, without a render engine.
    int32_t GetModelBoundingCube(double minimum[3], double maximum[3], uint64_t scene) override;
    // The box of every shown instance of the scene (each object's box
    // through its instance's transform, all eight corners), kept until an
    // object is shown, hidden or forgotten. Nothing shown: the inverted
    // extremes (minimum +max double, maximum -max).
    void GetVisibleObjectBounds(uint64_t scene, double minimum[3], double maximum[3]);

    // Offers every object and view camera to the sink as export providers,
    // without the engine lock (enginecore/ExportProviders.cpp); 0.
    int32_t ExportScene(ISceneExportSink* sink) override;
    // The materials (ascending ID, then a cube-map background's six faces
    // under -100000 to -100005) and the objects (ascending key, each part,
    // then the instances in ascending key) pushed into the two handlers; a
    // null handler is skipped. Answers 0.
    int32_t ExportScene(IMaterialsHandler* materials, ISceneHandler* scene) override;
    // Scene files (enginecore/SceneFiles.cpp): the ".ydscene" text stream and
    // the ".ydmaterials" binary stream of this engine.
    int32_t SerializeScene(const std::string& baseName) override;
    bool DeSerializeScene(const std::string& baseName, IMaterialsHandler* materials, ISceneHandler* scene) override;
    // Reads a scene stream alone; the stored camera is answered through
    // `camera`. False when the no-op switch kept it from running.
    bool LoadSceneWithDeSerializedCamera(const char* path, Camera& camera);
    void LoadMaterialsFile(const char* path) override;

    // The console (enginecore/FrameEntry.cpp): "quorvPause" and
    // "quorvResume" switch the engine's pause, every other line runs in the
    // console under the engine lock.
    std::string Debug(const std::string& commandLine);
    // The host's console directories, in the order added (dropped while the
    // no-op switch is on).
    void AddScriptDirectory(std::shared_ptr<IConsoleDirectory> directory) override;
    std::vector<std::shared_ptr<IConsoleDirectory>> GetScriptDirectories();
    bool IsPaused() const { return fPaused; }
    // Holds the tessellation pool and both frame-rate managers and sets the
    // paused flag of the settings; Resume lets them run again.
    void Pause();
    void Resume();

    // Width, height, column, row, columns, rows: no tile until the host names one.
    struct TileRender {
        double frame[4] = {0, 0, 0, 0};
        int32_t values[6] = {0, 0, -1, -1, 0, 0};
        bool flag = false;
    };
    TileRender fTileRender;

    // The owned parts, declared before the scene tables so that objects left
    // in the tables go before the parts they point into.
    std::unique_ptr<MaterialMgr> fMaterialMgr;
    std::unique_ptr<GeometryEngine> fGeometryEngine;
    std::unique_ptr<IRenderEngine> fRenderEngine;
    std::unique_ptr<DebugEngine> fDebugEngine;
    std::unique_ptr<ILightingEngine> fLightingEngine;
    // Never made in this module: a connection to remote peers would live here.
    std::unique_ptr<IRemoteEngine> fRemoteEngine;
    std::unique_ptr<Resources> fResources;
    std::unique_ptr<TessellationMgr> fTessellationMgr;

    // Larger objects first (half-extent length), then the larger ID.
    struct CompareBySize {
        bool operator()(const GraphicObject* a, const GraphicObject* b) const;
    };
    // Instance transforms shared by value: one copy per distinct matrix,
    // found by its 128 bytes.
    struct TransformBytesHash {
        size_t operator()(const std::array<double, 16>& m) const;
    };
    struct TransformBytesEqual {
        bool operator()(const std::array<double, 16>& a, const std::array<double, 16>& b) const
        {
            return std::memcmp(a.data(), b.data(), sizeof a) == 0;
        }
    };

    std::map<uint64_t, GraphicObject> fObjects;
    // Dynamic objects stay out of the octrees; each instance points at its
    // object's entry of the transform table.
    std::map<uint64_t, GraphicObject> fDynamicObjectTable;
    std::set<GraphicObject*> fVisibleObjectSet;
    // The visible-object bounds of the scene last asked for, valid while the
    // visible set has not changed since.
    struct VisibleBounds {
        double minimum[3] = {0, 0, 0};
        double maximum[3] = {0, 0, 0};
        uint64_t scene = 0;
    } fVisibleBounds;
    bool fVisibleSetChanged = true;
    std::map<uint64_t, std::unique_ptr<LightRecord>> fLightTable;
    // The crop objects by crop key; the geometry engine borrows their addresses.
    std::map<uint64_t, GraphicObject> fCropObjects;
    // A matrix that starts as the identity.
    struct DynamicTransform {
        std::array<double, 16> fMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };
    // The transforms of dynamic objects by object ID, one table for the whole
    // process, made on first use and never freed (an instance may point into
    // it for as long as the module is loaded).
    static std::map<uint64_t, DynamicTransform>& DynamicTransformTable();
    std::set<GraphicObject*> fPendingChangeSet;
    std::recursive_mutex fEngineLock;
    std::set<GraphicObject*, CompareBySize> fDeferredTessellationSets[4];
    std::unordered_map<std::array<double, 16>, int64_t, TransformBytesHash, TransformBytesEqual> fTransformCache;

    // The entry steps of an interface operation: the engine lock (when
    // `lock`), the interface-call line, and the no-op switch. Proceed()
    // answers false when the operation must answer its default. Lock()
    // takes the engine lock afterwards, for the operations that test the
    // switch before they lock.
    class Entry {
    public:
        Entry(GraphicsEngine& engine, const char* name, int line, bool lock);
        bool Proceed() const { return fProceed; }
        void Lock() { if (!fLock) fLock.emplace(fEngine.fEngineLock); }

    private:
        GraphicsEngine& fEngine;
        std::optional<std::lock_guard<std::recursive_mutex>> fLock;
        bool fProceed = true;
    };

private:

    void Construct();
    void Destruct();
    // The complete-data request: every stream and tessellation drained
    // (twice, as streaming can ask for more) before the frame.
    void CompleteFrameData(uint16_t flags, uint64_t scene, bool interactive);
    void DrainTessellation();
    int32_t fProgressRemaining = 0;
    bool fProgressOpen = false;
    void SyncLight(uint64_t id, IObjectProvider* provider, ILightProvider* light);
    // Applies the changed instance records; answers whether one is shown.
    bool SyncInstances(GraphicObject& object, IObjectProvider* provider, bool forceAll, bool& geometryChanged);
    const double* InternTransform(const double* matrix);
    void ReleaseTransform(const double* matrix);
    void ForgetObject(GraphicObject* object);
    // Builds one class, or one mesh's level, at most once (the class and
    // level build states guard it); then, unless deferred, the level 0 of
    // every mesh of the class not built yet.
    void TessellateMeshClass(GraphicObject& object, IMeshDataProvider* provider, bool deferLOD0, uint32_t meshClass,
                             IMeshAccess& access, uint64_t meshID, int32_t level, int32_t& result);

    std::shared_ptr<VertexStreamGroup> fVertexStreamPool;
    std::vector<std::shared_ptr<IConsoleDirectory>> fScriptDirectories;
    bool fPaused = false;

    // The engine's answers to its tessellation pool and its eviction thread.
    class WorkerHost : public TessellationHost, public EvictionHost {
    public:
        explicit WorkerHost(GraphicsEngine& engine) : fEngine(engine) {}
        void SetupThread(bool release) override { fEngine.SetupThread(release); }
        void* AcquireMeshData(uint64_t hostID) override { return fEngine.AcquireMeshData(hostID); }
        void ReleaseMeshData(void* meshData) override { fEngine.ReleaseMeshData(meshData); }
        bool BuildGraphicObject(GraphicObject& object, void* meshData, uint16_t displayMode, int64_t meshIndex,
                                int32_t level, bool workerThread) override
        {
            return fEngine.BuildGraphicObject(object, meshData, displayMode, meshIndex, level, workerThread);
        }
        void ReportFailedInstance(uint64_t hostID, const void* sourcePtr) override
        {
            fEngine.ReportFailedInstance(hostID, sourcePtr);
        }
        const Camera* FirstCamera() override { return fEngine.FirstCamera(); }
        bool RunWhenIdle(const Pass& pass) override { return fEngine.RunWhenIdle(pass); }

    private:
        GraphicsEngine& fEngine;
    };
    WorkerHost fWorkerHost{*this};

public:
    // The objects whose whole tessellation finished, handed from the
    // tessellation workers to the next frame, under their own lock.
    std::mutex& fHandoffLock = fWorkerHost.fHandoffLock;
    std::set<GraphicObject*>& fHandoffSet = fWorkerHost.fHandoffSet;
    int32_t& fProgressAdvance = fWorkerHost.fProgressAdvance;
};

// The debugging check that every batched instance of the graphics engine's
// objects is a member of one of its batches ("fail" once per instance and
// mesh list that is not); nothing in the module calls it.
void VerifyQuorv(Systems* systems);

}  // namespace Quorv
