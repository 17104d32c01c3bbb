/*
 * Stands between the host and an inner engine, passing operations straight through while one
 * exists and giving a fixed answer while there is none. Initialize makes the inner engine and
 * Deinitialize destroys it, so the null test on fInner decides where a call ends up. The fixed
 * answer is 1 for the integer operations that go through FORWARD, an empty string for Debug, and
 * true or false, by operation, for the boolean ones. Reference counting runs apart from this:
 * Release itself leaves fInner alone.
 */
#include "YDGraphicsEngine.h"

#include "enginecore/GraphicsEngine.h"

using namespace Quorv;

// Null makes Initialize use CreateEngine. A function set here is called with fMode instead, and
// the engine it returns becomes this object's to delete.
Quorv::IGraphicsEngine* (*YDGraphicsEngine::gMakeInner)(int32_t mode) = nullptr;

uint32_t YDGraphicsEngine::Release()
{
    // fetch_sub gives the count before the subtraction, so taking off 1 more yields the new count:
    // from 2 it gives 1, from 0 it gives -1. The decisions below use this result and do not read
    // the counter again, which another thread may have changed by then.
    const int32_t now = fRefCount.fetch_sub(1) - 1;
    // A release too many returns before ReleaseOwner, so the owner is not released a second time.
    if (now < 0) {
        fRefCount.store(0);
        return 0;
    }
    if (now == 0) {
        ReleaseOwner();
        return 0;
    }
    return static_cast<uint32_t>(now);
}

// A repeated call makes no new engine but passes the client services to the one already there. If
// that engine's own Initialize fails, its answer is returned and the engine stays in fInner, so
// Deinitialize is still needed before another mode can take effect.
int32_t YDGraphicsEngine::Initialize(ClientServices* clientServices)
{
    if (fInner == nullptr) {
        fInner = gMakeInner != nullptr ? gMakeInner(fMode) : CreateEngine(fMode);
    }
    // Another mode leaves the object without an engine: the no-engine answer.
    return fInner != nullptr ? fInner->Initialize(clientServices) : 1;
}

int32_t YDGraphicsEngine::Deinitialize()
{
    if (fInner == nullptr)
        return 0;
    // The answer is saved first because the engine that gives it is destroyed on the next line.
    // Clearing the pointer lets a second Deinitialize answer 0 and the next Initialize create an
    // engine in the mode then set.
    const int32_t result = fInner->Deinitialize();
    delete fInner;
    fInner = nullptr;
    return result;
}

// Expands to the whole return statement. The call is pasted after the arrow, and its commas do not
// split the macro's arguments because they stand inside the call's own parentheses. The fallback
// is evaluated only without an inner engine.
#define FORWARD(call, none) return fInner != nullptr ? fInner->call : (none)
// The void form is an if without an else, so it belongs alone in a function body: an else written
// after it would attach to this hidden if.
#define FORWARD_VOID(call) \
    if (fInner != nullptr) \
    fInner->call

// Both answer false without an inner engine, while PreemptiveRenderScene and DeSerializeScene
// answer true, so the boolean operations cannot share one fallback.
bool YDGraphicsEngine::NewScene(SceneKey scene) { FORWARD(NewScene(scene), false); }
bool YDGraphicsEngine::DeleteScene(SceneKey scene) { FORWARD(DeleteScene(scene), false); }

int32_t YDGraphicsEngine::RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientA,
                                      int32_t clientB, const ShadingOptions* options, uint16_t flags, SceneKey scene)
{
    FORWARD(RenderScene(viewport, clientFramebuffer, clientA, clientB, options, flags, scene), 1);
}

bool YDGraphicsEngine::PreemptiveRenderScene(uint16_t flags, SceneKey scene)
{
    // The no-engine answer of the two frame operations is 1 (true).
    FORWARD(PreemptiveRenderScene(flags, scene), true);
}

bool YDGraphicsEngine::TestSceneRay(const double origin[3], const double direction[3], double* distance)
{
    // Without an inner engine distance keeps the value the caller gave it.
    FORWARD(TestSceneRay(origin, direction, distance), false);
}

int32_t YDGraphicsEngine::SerializeScene(const std::string& path) { FORWARD(SerializeScene(path), 1); }

bool YDGraphicsEngine::DeSerializeScene(const std::string& path, IMaterialsHandler* materials, ISceneHandler* scene)
{
    // The integer convention in a boolean: 1, nothing was read.
    FORWARD(DeSerializeScene(path, materials, scene), true);
}

// The overloads differ in argument count, so even ExportScene(nullptr) selects this one without a
// cast.
int32_t YDGraphicsEngine::ExportScene(ISceneExportSink* sink) { FORWARD(ExportScene(sink), 1); }

int32_t YDGraphicsEngine::ExportScene(IMaterialsHandler* materials, ISceneHandler* scene)
{
    FORWARD(ExportScene(materials, scene), 1);
}

int32_t YDGraphicsEngine::SetEdgeOverride(int32_t key, const float* firstColor, const float* secondColor,
                                          int32_t lineWidthAddition)
{
    FORWARD(SetEdgeOverride(key, firstColor, secondColor, lineWidthAddition), 1);
}

int32_t YDGraphicsEngine::RenderDynamicObjects(uint16_t flags, int32_t instanceMask, int32_t flag, SceneKey scene)
{
    FORWARD(RenderDynamicObjects(flags, instanceMask, flag, scene), 1);
}

int32_t YDGraphicsEngine::DeleteUnusedMaterials() { FORWARD(DeleteUnusedMaterials(), 1); }
int32_t YDGraphicsEngine::DeleteMaterial(int64_t materialKey) { FORWARD(DeleteMaterial(materialKey), 1); }
int32_t YDGraphicsEngine::DeleteMaterialNoChecks(int64_t materialKey)
{
    FORWARD(DeleteMaterialNoChecks(materialKey), 1);
}
int32_t YDGraphicsEngine::SyncDynamicObject(IObjectProvider* object) { FORWARD(SyncDynamicObject(object), 1); }
int32_t YDGraphicsEngine::SyncObject(IObjectProvider* object) { FORWARD(SyncObject(object), 1); }
// With no answer to return, a call without an inner engine is dropped silently; it is not stored
// and replayed after a later Initialize.
void YDGraphicsEngine::DeleteObject(uint64_t objectId) { FORWARD_VOID(DeleteObject(objectId)); }

void YDGraphicsEngine::SyncCrop(IMeshDataProvider* cropMeshes, uint64_t cropKey, uint64_t value)
{
    FORWARD_VOID(SyncCrop(cropMeshes, cropKey, value));
}

void YDGraphicsEngine::ProcessChanges() { FORWARD_VOID(ProcessChanges()); }
int32_t YDGraphicsEngine::SyncClipPlanes(const ClipPlaneSet* clipPlanes) { FORWARD(SyncClipPlanes(clipPlanes), 1); }

int32_t YDGraphicsEngine::SyncCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion, bool remove)
{
    FORWARD(SyncCamera(camera, view, conversion, remove), 1);
}

int32_t YDGraphicsEngine::SyncScreenCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion, bool remove)
{
    FORWARD(SyncScreenCamera(camera, view, conversion, remove), 1);
}

int32_t YDGraphicsEngine::SyncBackgroundCamera(double left, double right, double bottom, double top,
                                               double nearPlane, double farPlane, uint64_t unusedA, uint64_t unusedB,
                                               void* backgroundKey, int32_t mode)
{
    FORWARD(SyncBackgroundCamera(left, right, bottom, top, nearPlane, farPlane, unusedA, unusedB, backgroundKey, mode),
            1);
}

int32_t YDGraphicsEngine::SyncBackgroundCamera(ICameraProvider* camera, void* backgroundKey, int32_t mode)
{
    FORWARD(SyncBackgroundCamera(camera, backgroundKey, mode), 1);
}

int32_t YDGraphicsEngine::SyncBackground(IBackgroundProvider* background, int32_t replace)
{
    FORWARD(SyncBackground(background, replace), 1);
}

int32_t YDGraphicsEngine::DeleteBackground(void* backgroundKey) { FORWARD(DeleteBackground(backgroundKey), 1); }
int32_t YDGraphicsEngine::SyncOptions(IOptionsProvider* options) { FORWARD(SyncOptions(options), 1); }

int32_t YDGraphicsEngine::InitTileRender(const double tileFrame[4], int32_t a, int32_t b, int32_t c, int32_t d,
                                         int32_t e, int32_t f, bool flag)
{
    FORWARD(InitTileRender(tileFrame, a, b, c, d, e, f, flag), 1);
}

int32_t YDGraphicsEngine::GetTileRenderData(double tileFrame[4], int32_t* a, int32_t* b, int32_t* c, int32_t* d,
                                            int32_t* e, int32_t* f, bool* flag)
{
    // The output pointers are not touched without an inner engine, so the answer 1 is the only
    // sign that the caller's variables still hold their old values.
    FORWARD(GetTileRenderData(tileFrame, a, b, c, d, e, f, flag), 1);
}

int32_t YDGraphicsEngine::SyncDepthOffset(double factor, double units) { FORWARD(SyncDepthOffset(factor, units), 1); }
int32_t YDGraphicsEngine::SyncClearColor(std::array<float, 4> color) { FORWARD(SyncClearColor(color), 1); }
int32_t YDGraphicsEngine::SyncClearDepth(double depth) { FORWARD(SyncClearDepth(depth), 1); }

int32_t YDGraphicsEngine::SyncClipVolume(const ClipVolume* volume, const float first[4], const float second[4])
{
    FORWARD(SyncClipVolume(volume, first, second), 1);
}

int32_t YDGraphicsEngine::GetRenderingCapabilities(RenderingCapabilities** capabilities)
{
    // Here too the caller's pointer is left as it was when the answer comes from the fallback.
    FORWARD(GetRenderingCapabilities(capabilities), 1);
}

int32_t YDGraphicsEngine::GetModelBoundingCube(double minimum[3], double maximum[3], SceneKey scene)
{
    FORWARD(GetModelBoundingCube(minimum, maximum, scene), 1);
}

int32_t YDGraphicsEngine::HostSession(int32_t port) { FORWARD(HostSession(port), 1); }
int32_t YDGraphicsEngine::JoinSession(const char* hostAddress, int32_t port)
{
    FORWARD(JoinSession(hostAddress, port), 1);
}
int32_t YDGraphicsEngine::DisconnectSession() { FORWARD(DisconnectSession(), 1); }
int32_t YDGraphicsEngine::RunDiagnosticsDialog() { FORWARD(RunDiagnosticsDialog(), 1); }
int32_t YDGraphicsEngine::ReloadShaders() { FORWARD(ReloadShaders(), 1); }
int32_t YDGraphicsEngine::NewResource(const std::string& name, const std::vector<char>& bytes)
{
    FORWARD(NewResource(name, bytes), 1);
}
int32_t YDGraphicsEngine::LoadResourcesFromDisk() { FORWARD(LoadResourcesFromDisk(), 1); }

std::string YDGraphicsEngine::Debug(const std::string& commandLine, const std::map<std::string, std::string>* values)
{
    FORWARD(Debug(commandLine, values), std::string());
}

void YDGraphicsEngine::AddScriptDirectory(std::shared_ptr<IConsoleDirectory> directory)
{
    if (fInner != nullptr)
        fInner->AddScriptDirectory(std::move(directory));
    // Drops the reference before returning when nothing was forwarded. Left to the parameter's own
    // destruction, this could come as late as the end of the caller's full expression.
    directory.reset();
}

int32_t YDGraphicsEngine::Idle(bool* idle) { FORWARD(Idle(idle), 1); }

void YDGraphicsEngine::ChangeLayerVisibility(int32_t layer, int32_t visibility)
{
    FORWARD_VOID(ChangeLayerVisibility(layer, visibility));
}

void YDGraphicsEngine::ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities)
{
    if (fInner != nullptr)
        fInner->ChangeLayerVisibilities(std::move(visibilities));
    // Valid on a moved-from map too, so both paths may end here.
    visibilities.clear();
}

void YDGraphicsEngine::LoadSceneWithDeSerializedCamera(const char* path, double* view, double* eye, double* target,
                                                       int32_t* type)
{
    // The four outputs stay unwritten without an inner engine, and a void function cannot tell the
    // caller so.
    FORWARD_VOID(LoadSceneWithDeSerializedCamera(path, view, eye, target, type));
}

void YDGraphicsEngine::LoadMaterialsFile(const char* path) { FORWARD_VOID(LoadMaterialsFile(path)); }

void YDGraphicsEngine::AddEventListener(const std::string& name, EventListener listener, uint64_t value)
{
    if (fInner != nullptr)
        fInner->AddEventListener(name, std::move(listener), value);
    // Destroys the callable and with it whatever it captured, so a shared object held by a refused
    // listener does not outlive the call.
    listener = nullptr;
}

void YDGraphicsEngine::RemoveEventListener(const std::string& name, uint64_t value)
{
    FORWARD_VOID(RemoveEventListener(name, value));
}

void YDGraphicsEngine::DefineProxyObject(const std::string& name, uint64_t value, UUID proxy, UUID object,
                                         const void* proxyData, bool flag)
{
    // proxyData goes on as a bare pointer without a size and nothing is copied here, so it must
    // stay valid at least for the call.
    FORWARD_VOID(DefineProxyObject(name, value, proxy, object, proxyData, flag));
}

void YDGraphicsEngine::DeleteProxyObject(const std::string& name, uint64_t value, UUID proxy)
{
    FORWARD_VOID(DeleteProxyObject(name, value, proxy));
}
