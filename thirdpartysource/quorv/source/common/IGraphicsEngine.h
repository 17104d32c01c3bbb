#pragma once
// The operation table through which the host drives the graphics engine. The
// table is binary: the host calls the operations by position, so none may be
// added, removed or moved. Integer results are 0 when done and 1 when
// refused or failed; booleans are true when the thing asked for was done or
// found (DeSerializeScene follows the integer convention).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorv {

class ClientServices;
class ICameraProvider;
class IMaterialsHandler;
class IMeshDataProvider;
class IObjectProvider;
class ISceneHandler;
class ISceneExportSink;
class IBackgroundProvider;
class IOptionsProvider;
class IConsoleDirectory;
struct RenderingCapabilities;
struct ShadingOptions;
struct ClipPlaneSet;
struct ClipVolume;

using SceneKey = uint64_t;
using ViewKey = uint64_t;
using UUID = std::array<uint8_t, 16>;
using EventListener = std::function<void(const void* event)>;

class IGraphicsEngine {
public:
    virtual ~IGraphicsEngine() = default;
    virtual int32_t Initialize(ClientServices* clientServices) = 0;
    virtual int32_t Deinitialize() = 0;
    virtual bool NewScene(SceneKey scene) = 0;
    virtual bool DeleteScene(SceneKey scene) = 0;
    virtual int32_t RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientA, int32_t clientB,
                                const ShadingOptions* options, uint16_t flags, SceneKey scene) = 0;
    virtual bool PreemptiveRenderScene(uint16_t flags, SceneKey scene) = 0;
    virtual bool TestSceneRay(const double origin[3], const double direction[3], double* distance) = 0;
    virtual int32_t SerializeScene(const std::string& path) = 0;
    virtual bool DeSerializeScene(const std::string& path, IMaterialsHandler* materials, ISceneHandler* scene) = 0;
    virtual int32_t ExportScene(ISceneExportSink* sink) = 0;
    virtual int32_t ExportScene(IMaterialsHandler* materials, ISceneHandler* scene) = 0;
    // The host calls the table by position: 57 entries, the destructor and
    // these 56 operations in this order; none may be added or moved.
    // Names, argument types and answers are the host's operation table's,
    // which fixes every slot; where the engine's own operations name or type
    // a slot otherwise, the table holds: the edge-style slot, the bool of
    // PreemptiveRenderScene, the two unread 64-bit words of the first
    // SyncBackgroundCamera, the named values of Debug, the scene key of
    // RenderDynamicObjects, the plain object provider of SyncDynamicObject and the two
    // proxy-object slots at the end.
    // The look the fixed-function drawing gives the edges of instances whose
    // highlight code is `key`: lines in the first colour, widened by
    // `lineWidthAddition`, faces in the second. Always 0.
    // The host's operation table gives this slot a whole-number width
    // addition under this name, and it fixes the slots; the engine's own
    // style operation takes a float increment and is reached from here
    // (GraphicsEngine::SetFixedFunctionStyle).
    virtual int32_t SetEdgeOverride(int32_t key, const float* firstColor, const float* secondColor,
                                    int32_t lineWidthAddition) = 0;
    virtual int32_t RenderDynamicObjects(uint16_t flags, int32_t instanceMask, int32_t flag, SceneKey scene) = 0;
    virtual int32_t DeleteUnusedMaterials() = 0;
    virtual int32_t DeleteMaterial(int64_t materialKey) = 0;
    virtual int32_t DeleteMaterialNoChecks(int64_t materialKey) = 0;
    virtual int32_t SyncDynamicObject(IObjectProvider* object) = 0;
    virtual int32_t SyncObject(IObjectProvider* object) = 0;
    virtual void DeleteObject(uint64_t objectId) = 0;
    virtual void SyncCrop(IMeshDataProvider* cropMeshes, uint64_t cropKey, uint64_t value) = 0;
    virtual void ProcessChanges() = 0;
    virtual int32_t SyncClipPlanes(const ClipPlaneSet* clipPlanes) = 0;
    virtual int32_t SyncCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion, bool remove) = 0;
    virtual int32_t SyncScreenCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion, bool remove) = 0;
    virtual int32_t SyncBackgroundCamera(double left, double right, double bottom, double top, double nearPlane,
                                         double farPlane, uint64_t unusedA, uint64_t unusedB, void* backgroundKey,
                                         int32_t mode) = 0;
    virtual int32_t SyncBackgroundCamera(ICameraProvider* camera, void* backgroundKey, int32_t mode) = 0;
    virtual int32_t SyncBackground(IBackgroundProvider* background, int32_t replace) = 0;
    virtual int32_t DeleteBackground(void* backgroundKey) = 0;
    virtual int32_t SyncOptions(IOptionsProvider* options) = 0;
    virtual int32_t InitTileRender(const double tileFrame[4], int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                   int32_t f, bool flag) = 0;
    virtual int32_t GetTileRenderData(double tileFrame[4], int32_t* a, int32_t* b, int32_t* c, int32_t* d,
                                      int32_t* e, int32_t* f, bool* flag) = 0;
    virtual int32_t SyncDepthOffset(double factor, double units) = 0;
    virtual int32_t SyncClearColor(std::array<float, 4> color) = 0;
    virtual int32_t SyncClearDepth(double depth) = 0;
    virtual int32_t SyncHorizonColors() = 0;
    virtual int32_t SyncClipVolume(const ClipVolume* volume, const float first[4], const float second[4]) = 0;
    virtual int32_t GetRenderingCapabilities(RenderingCapabilities** capabilities) = 0;
    virtual int32_t GetModelBoundingCube(double minimum[3], double maximum[3], SceneKey scene) = 0;
    virtual int32_t HostSession(int32_t port) = 0;
    virtual int32_t JoinSession(const char* hostAddress, int32_t port) = 0;
    virtual int32_t DisconnectSession() = 0;
    virtual int32_t RunDiagnosticsDialog() = 0;
    virtual int32_t ReloadShaders() = 0;
    virtual int32_t NewResource(const std::string& name, const std::vector<char>& bytes) = 0;
    // Every file below the "Resources" folder of the working directory
    // replaces the resource named by the rest of its path.
    virtual int32_t LoadResourcesFromDisk() = 0;
    virtual std::string Debug(const std::string& commandLine, const std::map<std::string, std::string>* values) = 0;
    virtual void AddScriptDirectory(std::shared_ptr<IConsoleDirectory> directory) { directory.reset(); }
    // Idle work; the out-flag is true when no work is pending.
    virtual int32_t Idle(bool* idle) = 0;
    virtual void ChangeLayerVisibility(int32_t layer, int32_t visibility) = 0;
    // The host's operation table passes 32-bit layers here; the engine's own
    // layer handling names 64-bit layer IDs but compares only their low 32
    // bits, so the table's width loses nothing.
    virtual void ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities) = 0;
    // Loads a scene stream and answers its camera's view matrix (sixteen
    // doubles), eye and target (three each) and projection type; a null
    // output is left out.
    virtual void LoadSceneWithDeSerializedCamera(const char* path, double* view, double* eye, double* target,
                                                 int32_t* type) = 0;
    virtual void LoadMaterialsFile(const char* path) = 0;
    virtual void AddEventListener(const std::string& name, EventListener listener, uint64_t value)
    {
        (void)name; (void)value;
        listener = nullptr;
    }
    virtual void RemoveEventListener(const std::string& name, uint64_t value) { (void)name; (void)value; }
    virtual void DefineProxyObject(const std::string& name, uint64_t value, UUID proxy, UUID object,
                                   const void* proxyData, bool flag)
    {
        (void)name; (void)value; (void)proxy; (void)object; (void)proxyData; (void)flag;
    }
    virtual void DeleteProxyObject(const std::string& name, uint64_t value, UUID proxy)
    {
        (void)name; (void)value; (void)proxy;
    }
};

}  // namespace Quorv
