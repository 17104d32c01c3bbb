#pragma once
// The in-process engine behind the host's operation table: every operation
// of IGraphicsEngine forwarded to a GraphicsEngine, with the engine's own
// answers where the engine has no part for an operation yet.

#include "common/IGraphicsEngine.h"
#include "enginecore/GraphicsEngine.h"

namespace Quorv {

// The engine of a mode: 0 the in-process engine (a GraphicsEngineTable), 1
// the sync engine, null for any other mode (or when memory runs out). The
// caller owns the result.
IGraphicsEngine* CreateEngine(int32_t mode);

class GraphicsEngineTable : public IGraphicsEngine {
public:
    GraphicsEngineTable() = default;
    ~GraphicsEngineTable() override = default;

    GraphicsEngine& Engine() { return fEngine; }

    int32_t Initialize(ClientServices* clientServices) override;
    int32_t Deinitialize() override;
    bool NewScene(SceneKey scene) override;
    bool DeleteScene(SceneKey scene) override;
    int32_t RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientA, int32_t clientB,
                        const ShadingOptions* options, uint16_t flags, SceneKey scene) override;
    bool PreemptiveRenderScene(uint16_t flags, SceneKey scene) override;
    bool TestSceneRay(const double origin[3], const double direction[3], double* distance) override;
    int32_t SerializeScene(const std::string& path) override;
    bool DeSerializeScene(const std::string& path, IMaterialsHandler* materials, ISceneHandler* scene) override;
    int32_t ExportScene(ISceneExportSink* sink) override;
    int32_t ExportScene(IMaterialsHandler* materials, ISceneHandler* scene) override;
    int32_t SetEdgeOverride(int32_t key, const float* firstColor, const float* secondColor,
                            int32_t lineWidthAddition) override;
    int32_t RenderDynamicObjects(uint16_t flags, int32_t instanceMask, int32_t flag, SceneKey scene) override;
    int32_t DeleteUnusedMaterials() override;
    int32_t DeleteMaterial(int64_t materialKey) override;
    int32_t DeleteMaterialNoChecks(int64_t materialKey) override;
    int32_t SyncDynamicObject(IObjectProvider* object) override;
    int32_t SyncObject(IObjectProvider* object) override;
    void DeleteObject(uint64_t objectId) override;
    void SyncCrop(IMeshDataProvider* cropMeshes, uint64_t cropKey, uint64_t value) override;
    void ProcessChanges() override;
    int32_t SyncClipPlanes(const ClipPlaneSet* clipPlanes) override;
    int32_t SyncCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion, bool remove) override;
    int32_t SyncScreenCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion, bool remove) override;
    int32_t SyncBackgroundCamera(double left, double right, double bottom, double top, double nearPlane,
                                 double farPlane, uint64_t unusedA, uint64_t unusedB, void* backgroundKey,
                                 int32_t mode) override;
    int32_t SyncBackgroundCamera(ICameraProvider* camera, void* backgroundKey, int32_t mode) override;
    int32_t SyncBackground(IBackgroundProvider* background, int32_t replace) override;
    int32_t DeleteBackground(void* backgroundKey) override;
    int32_t SyncOptions(IOptionsProvider* options) override;
    int32_t InitTileRender(const double tileFrame[4], int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                           int32_t f, bool flag) override;
    int32_t GetTileRenderData(double tileFrame[4], int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e,
                              int32_t* f, bool* flag) override;
    int32_t SyncDepthOffset(double factor, double units) override;
    int32_t SyncClearColor(std::array<float, 4> color) override;
    int32_t SyncClearDepth(double depth) override;
    int32_t SyncHorizonColors() override;
    int32_t SyncClipVolume(const ClipVolume* volume, const void* volumeData, const float first[4],
                           const float second[4]) override;
    int32_t GetRenderingCapabilities(RenderingCapabilities** capabilities) override;
    int32_t GetModelBoundingCube(double minimum[3], double maximum[3], SceneKey scene) override;
    int32_t HostSession(int32_t port) override;
    int32_t JoinSession(const char* hostAddress, int32_t port) override;
    int32_t DisconnectSession() override;
    int32_t RunDiagnosticsDialog() override;
    int32_t ReloadShaders() override;
    int32_t NewResource(const std::string& name, const std::vector<char>& bytes) override;
    int32_t LoadResourcesFromDisk(const std::string& folder) override;
    std::string Debug(const std::string& commandLine, const std::map<std::string, std::string>* values) override;
    void AddScriptDirectory(std::shared_ptr<IConsoleDirectory> directory) override;
    int32_t Idle(bool* busy) override;
    void ChangeLayerVisibility(int32_t layer, int32_t visibility) override;
    void ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities) override;
    void LoadSceneWithDeSerializedCamera(const char* path, DeSerializedCamera* camera, void* recordA, void* recordB,
                                         int32_t* value) override;
    void LoadMaterialsFile(const char* path) override;
    // The edge look of a highlight code with a fractional widening; the
    // table's edge-override operation comes here with a whole one.
    int32_t SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4], float increment);

    // The engine's own operation after the table: never hits (the ray test
    // has no scene data to run against yet).
    bool Pick(const int32_t point[2], double hit[3], void* hitData);

private:
    GraphicsEngine fEngine;
};

}  // namespace Quorv
