#pragma once
// The host's graphics-engine object: counted, with an inner engine made at
// Initialize in the mode then set (0 in-process, 1 sync) and destroyed at
// Deinitialize. Without an inner engine every operation gives its fixed
// answer; by-value arguments are released either way.

#include "common/IYDGraphicsEngine.h"

// Implements the host's interface by delegation, so a new operation needs both a forwarding body
// and a chosen answer for the time without an inner engine.
class YDGraphicsEngine : public YCOMImpl<Quorv::IYDGraphicsEngine> {
public:
    // Starts without an inner engine and in mode 0; creation is put off so that the host can still
    // choose a mode.
    YDGraphicsEngine() = default;
    // Releases nothing and leaves the inner engine alone: the host calls
    // Deinitialize first.
    ~YDGraphicsEngine() override = default;

    // A count below 0 is reset to 0; reaching 0 releases the owner. The
    // object is deleted only through the module entry.
    uint32_t Release() override;
    // Only stores the number, unchecked. An inner engine that already exists is kept: after mode
    // 1, Initialize and then SetEngineMode(0), the engine made for mode 1 goes on serving until
    // Deinitialize.
    void SetEngineMode(int32_t mode) override { fMode = mode; }
    // Gives the mode last set, which can differ from the one the present inner engine was made
    // for.
    int32_t Mode() const { return fMode; }
    // A borrowed pointer, null before Initialize and after Deinitialize. One fetched earlier
    // dangles once Deinitialize has deleted the engine.
    Quorv::IGraphicsEngine* Inner() const { return fInner; }
    // Test seam: the engine the next Initialize makes (null: by the mode).
    static Quorv::IGraphicsEngine* (*gMakeInner)(int32_t mode);

    // Answers 1 when no engine can be made for the mode, otherwise whatever the inner engine
    // answers.
    int32_t Initialize(Quorv::ClientServices* clientServices) override;
    // Answers 0 when there is nothing to shut down, so it may be called without a prior Initialize
    // or twice in a row.
    int32_t Deinitialize() override;
    bool NewScene(Quorv::SceneKey scene) override;
    bool DeleteScene(Quorv::SceneKey scene) override;
    int32_t RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientA, int32_t clientB,
                        const Quorv::ShadingOptions* options, uint16_t flags, Quorv::SceneKey scene) override;
    // True is also the answer without an inner engine, so it does not prove that anything was
    // rendered.
    bool PreemptiveRenderScene(uint16_t flags, Quorv::SceneKey scene) override;
    bool TestSceneRay(const double origin[3], const double direction[3], double* distance) override;
    int32_t SerializeScene(const std::string& path) override;
    // Here true goes with failure: without an inner engine the answer is true although nothing was
    // read.
    bool DeSerializeScene(const std::string& path, Quorv::IMaterialsHandler* materials,
                          Quorv::ISceneHandler* scene) override;
    int32_t ExportScene(Quorv::ISceneExportSink* sink) override;
    int32_t ExportScene(Quorv::IMaterialsHandler* materials, Quorv::ISceneHandler* scene) override;
    int32_t SetEdgeOverride(int32_t key, const float* firstColor, const float* secondColor,
                            int32_t lineWidthAddition) override;
    int32_t RenderDynamicObjects(uint16_t flags, int32_t instanceMask, int32_t flag, Quorv::SceneKey scene) override;
    int32_t DeleteUnusedMaterials() override;
    int32_t DeleteMaterial(int64_t materialKey) override;
    int32_t DeleteMaterialNoChecks(int64_t materialKey) override;
    int32_t SyncDynamicObject(Quorv::IObjectProvider* object) override;
    int32_t SyncObject(Quorv::IObjectProvider* object) override;
    void DeleteObject(uint64_t objectId) override;
    void SyncCrop(Quorv::IMeshDataProvider* cropMeshes, uint64_t cropKey, uint64_t value) override;
    void ProcessChanges() override;
    int32_t SyncClipPlanes(const Quorv::ClipPlaneSet* clipPlanes) override;
    int32_t SyncCamera(Quorv::ICameraProvider* camera, Quorv::ViewKey view, uint64_t conversion, bool remove) override;
    int32_t SyncScreenCamera(Quorv::ICameraProvider* camera, Quorv::ViewKey view, uint64_t conversion,
                             bool remove) override;
    int32_t SyncBackgroundCamera(double left, double right, double bottom, double top, double nearPlane,
                                 double farPlane, uint64_t unusedA, uint64_t unusedB, void* backgroundKey,
                                 int32_t mode) override;
    int32_t SyncBackgroundCamera(Quorv::ICameraProvider* camera, void* backgroundKey, int32_t mode) override;
    int32_t SyncBackground(Quorv::IBackgroundProvider* background, int32_t replace) override;
    int32_t DeleteBackground(void* backgroundKey) override;
    int32_t SyncOptions(Quorv::IOptionsProvider* options) override;
    int32_t InitTileRender(const double tileFrame[4], int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                           int32_t f, bool flag) override;
    int32_t GetTileRenderData(double tileFrame[4], int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e,
                              int32_t* f, bool* flag) override;
    int32_t SyncDepthOffset(double factor, double units) override;
    int32_t SyncClearColor(std::array<float, 4> color) override;
    int32_t SyncClearDepth(double depth) override;
    // Answered here and not forwarded, with or without an inner engine, so an inner engine's own
    // version is not reached through this object. It is also the one integer scene operation whose
    // answer without an engine is 0 and not 1.
    int32_t SyncHorizonColors() override { return 0; }
    int32_t SyncClipVolume(const Quorv::ClipVolume* volume, const float first[4], const float second[4]) override;
    int32_t GetRenderingCapabilities(Quorv::RenderingCapabilities** capabilities) override;
    int32_t GetModelBoundingCube(double minimum[3], double maximum[3], Quorv::SceneKey scene) override;
    int32_t HostSession(int32_t port) override;
    int32_t JoinSession(const char* hostAddress, int32_t port) override;
    int32_t DisconnectSession() override;
    int32_t RunDiagnosticsDialog() override;
    int32_t ReloadShaders() override;
    int32_t NewResource(const std::string& name, const std::vector<char>& bytes) override;
    int32_t LoadResourcesFromDisk() override;
    // An empty string stands for the missing engine.
    std::string Debug(const std::string& commandLine, const std::map<std::string, std::string>* values) override;
    void AddScriptDirectory(std::shared_ptr<Quorv::IConsoleDirectory> directory) override;
    int32_t Idle(bool* idle) override;
    void ChangeLayerVisibility(int32_t layer, int32_t visibility) override;
    void ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities) override;
    void LoadSceneWithDeSerializedCamera(const char* path, double* view, double* eye, double* target,
                                         int32_t* type) override;
    void LoadMaterialsFile(const char* path) override;
    void AddEventListener(const std::string& name, Quorv::EventListener listener, uint64_t value) override;
    void RemoveEventListener(const std::string& name, uint64_t value) override;
    void DefineProxyObject(const std::string& name, uint64_t value, Quorv::UUID proxy, Quorv::UUID object,
                           const void* proxyData, bool flag) override;
    void DeleteProxyObject(const std::string& name, uint64_t value, Quorv::UUID proxy) override;

private:
    // Owned through a raw pointer: Initialize fills it, Deinitialize deletes it and sets it back
    // to null. The destructor does neither, so the object must not be deleted while this is set.
    Quorv::IGraphicsEngine* fInner = nullptr;
    // Read only when Initialize has to create an engine.
    int32_t fMode = 0;
};
