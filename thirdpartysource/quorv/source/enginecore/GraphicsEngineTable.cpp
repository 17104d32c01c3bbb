/*
 * Adapts the calls of the abstract IGraphicsEngine interface to one GraphicsEngine held by value,
 * so the engine lives exactly as long as its table. Most operations pass straight through, some
 * after reshaping arguments: pointers become integer keys, loose integers become an array. Others
 * are answered here, usually inside a GraphicsEngine::Entry scope, which writes the interface-call
 * line, reports through Proceed whether the no-op switch lets the work go on, and can hold the
 * engine's lock until the method returns. Remote, render and geometry engines are optional parts,
 * looked up on each call and tested for null before use.
 */
#include "enginecore/GraphicsEngineTable.h"
#include "session/RemoteEngine.h"
#include "syncengine/SyncEngine.h"

#include "common/IRenderEngine.h"
#include "common/SceneProviders.h"
#include "common/ViewRecords.h"
#include "enginecore/EngineResources.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "gl/RenderingCapabilities.h"
#include "graphicsengine/MaterialMgr.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Quorv {

namespace {
// Uses the address itself as the key and never reads what it points to. The same pointer therefore
// gives the same number in SyncBackgroundCamera and DeleteBackground, which lets a deletion name
// what an earlier sync stored. Null becomes key 0. Going through uintptr_t keeps the conversion
// valid where pointers are narrower than 64 bits.
uint64_t KeyOf(const void* key) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)); }
}  // namespace

// The nothrow form turns a failed allocation of the engine object into null, but an exception
// thrown inside a constructor would still reach the caller. Callers have to test for null even
// with mode 0 or 1. The result can be deleted through the interface pointer because the destructor
// is virtual.
IGraphicsEngine* CreateEngine(int32_t mode)
{
    switch (mode) {
    case 0:
        return new (std::nothrow) GraphicsEngineTable();
    case 1:
        return new (std::nothrow) SyncEngine();
    default:
        return nullptr;
    }
}

int32_t GraphicsEngineTable::Initialize(ClientServices* clientServices) { return fEngine.Initialize(clientServices); }
int32_t GraphicsEngineTable::Deinitialize() { return fEngine.Deinitialize(); }
bool GraphicsEngineTable::NewScene(SceneKey scene) { return fEngine.NewScene(scene); }
bool GraphicsEngineTable::DeleteScene(SceneKey scene) { return fEngine.DeleteScene(scene); }

int32_t GraphicsEngineTable::RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientA,
                                         int32_t clientB, const ShadingOptions* options, uint16_t flags,
                                         SceneKey scene)
{
    return fEngine.RenderScene(viewport, clientFramebuffer, clientA, clientB, options, flags, scene);
}

bool GraphicsEngineTable::PreemptiveRenderScene(uint16_t flags, SceneKey scene)
{
    return fEngine.PreemptiveRenderScene(flags, scene);
}

bool GraphicsEngineTable::TestSceneRay(const double origin[3], const double direction[3], double* distance)
{
    // The entry is built before the arguments are checked, so the call line is written even when
    // the answer is false. Passing true keeps the engine's lock held until return, which covers
    // the walk over fObjects below.
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::TestSceneRay", __LINE__, true);
    // The distance test has to come before the call, which dereferences the pointer. On this early
    // exit the caller's distance is not written.
    if (!entry.Proceed() || distance == nullptr)
        return false;
    return GeometryEngine::TestMeshRay(fEngine.fObjects, origin, direction, *distance);
}

int32_t GraphicsEngineTable::SerializeScene(const std::string& path) { return fEngine.SerializeScene(path); }

bool GraphicsEngineTable::DeSerializeScene(const std::string& path, IMaterialsHandler* materials,
                                           ISceneHandler* scene)
{
    return fEngine.DeSerializeScene(path, materials, scene);
}

int32_t GraphicsEngineTable::ExportScene(ISceneExportSink* sink) { return fEngine.ExportScene(sink); }

int32_t GraphicsEngineTable::ExportScene(IMaterialsHandler* materials, ISceneHandler* scene)
{
    return fEngine.ExportScene(materials, scene);
}

int32_t GraphicsEngineTable::SetEdgeOverride(int32_t key, const float* firstColor, const float* secondColor,
                                             int32_t lineWidthAddition)
{
    // The whole-number widening becomes a float, so 2 arrives as 2.0f, and both routes end in the
    // same style table entry. The colours must each point to four floats, as the callee declares
    // them, and if either is null nothing is set although the result is still 0.
    return SetFixedFunctionStyle(key, firstColor, secondColor, float(lineWidthAddition));
}

int32_t GraphicsEngineTable::RenderDynamicObjects(uint16_t flags, int32_t instanceMask, int32_t flag,
                                                  SceneKey scene)
{
    return fEngine.RenderDynamicObjects(flags, instanceMask, flag, scene);
}

int32_t GraphicsEngineTable::DeleteUnusedMaterials() { return fEngine.DeleteUnusedMaterials(); }

int32_t GraphicsEngineTable::DeleteMaterial(int64_t materialKey) { return fEngine.DeleteMaterial(materialKey); }

int32_t GraphicsEngineTable::DeleteMaterialNoChecks(int64_t materialKey)
{
    return fEngine.DeleteMaterialNoChecks(materialKey);
}

int32_t GraphicsEngineTable::SyncDynamicObject(IObjectProvider* object)
{
    // A dynamic object's provider answers the dynamic questions as well.
    auto* dynamic = dynamic_cast<IDynamicObjectProvider*>(object);
    // The cast yields null both for a null object and for a provider without the dynamic
    // interface. Either way the answer is 1 and the engine is not called.
    return dynamic != nullptr ? fEngine.SyncDynamicObject(dynamic) : 1;
}

int32_t GraphicsEngineTable::SyncObject(IObjectProvider* object) { return fEngine.SyncObject(object); }
void GraphicsEngineTable::DeleteObject(uint64_t objectId) { fEngine.DeleteObject(objectId); }

void GraphicsEngineTable::SyncCrop(IMeshDataProvider* cropMeshes, uint64_t cropKey, uint64_t value)
{
    fEngine.SyncCrop(cropMeshes, cropKey, value);
}

void GraphicsEngineTable::ProcessChanges() { fEngine.ProcessChanges(); }

int32_t GraphicsEngineTable::SyncClipPlanes(const ClipPlaneSet* clipPlanes)
{
    return fEngine.SyncClipPlanes(clipPlanes);
}

int32_t GraphicsEngineTable::SyncCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion, bool remove)
{
    // The engine is updated first and its result is what the caller gets. Sending to the session
    // neither depends on that result nor changes it.
    const int32_t result = fEngine.SyncCamera(camera, view, conversion, remove);
    // The view's camera is the participant's camera in an engine session.
    if (IRemoteEngine* remote = fEngine.GetSystems().RemoteEngineIfAny(); remote && camera && !remove)
        remote->SendCamera(camera);
    return result;
}

int32_t GraphicsEngineTable::SyncScreenCamera(ICameraProvider* camera, ViewKey view, uint64_t conversion,
                                              bool remove)
{
    // Unlike SyncCamera, this passes nothing on to the remote engine.
    return fEngine.SyncScreenCamera(camera, view, conversion, remove);
}

int32_t GraphicsEngineTable::SyncBackgroundCamera(double left, double right, double bottom, double top,
                                                  double nearPlane, double farPlane, uint64_t unusedA,
                                                  uint64_t unusedB, void* backgroundKey, int32_t mode)
{
    (void)unusedA, (void)unusedB;
    return fEngine.SyncBackgroundCamera(left, right, bottom, top, nearPlane, farPlane, KeyOf(backgroundKey), mode);
}

int32_t GraphicsEngineTable::SyncBackgroundCamera(ICameraProvider* camera, void* backgroundKey, int32_t mode)
{
    return fEngine.SyncBackgroundCamera(camera, KeyOf(backgroundKey), mode);
}

int32_t GraphicsEngineTable::SyncBackground(IBackgroundProvider* background, int32_t replace)
{
    // Any nonzero value counts as true, so -1 and 2 ask for replacement just as 1 does.
    return fEngine.SyncBackground(background, replace != 0);
}

int32_t GraphicsEngineTable::DeleteBackground(void* backgroundKey)
{
    return fEngine.DeleteBackground(KeyOf(backgroundKey));
}

int32_t GraphicsEngineTable::SyncOptions(IOptionsProvider* options) { return fEngine.SyncOptions(options); }

int32_t GraphicsEngineTable::InitTileRender(const double tileFrame[4], int32_t a, int32_t b, int32_t c, int32_t d,
                                            int32_t e, int32_t f, bool flag)
{
    // The slot order a to f is the one GetTileRenderData uses for its own array, so a change to
    // one order needs the same change in the other.
    const int32_t values[6] = {a, b, c, d, e, f};
    static const double kNoFrame[4] = {0, 0, 0, 0};
    // A null frame is replaced by four zeros, so the engine can read four doubles in every case.
    return fEngine.InitTileRender(tileFrame != nullptr ? tileFrame : kNoFrame, values, flag);
}

int32_t GraphicsEngineTable::GetTileRenderData(double tileFrame[4], int32_t* a, int32_t* b, int32_t* c, int32_t* d,
                                               int32_t* e, int32_t* f, bool* flag)
{
    // The copies start from what the caller holds: an engine that writes
    // nothing (the no-op switch) leaves the caller's values as they were.
    double frame[4] = {0, 0, 0, 0};
    // The size is taken from the local array, 32 bytes for four doubles. The parameter is really a
    // pointer despite its [4], so sizeof on it would give only the pointer's size.
    if (tileFrame != nullptr)
        std::memcpy(frame, tileFrame, sizeof frame);
    // Gathering the six pointers lets the same loop shape serve both directions and skip null
    // ones. Say a points to 7 and b is null: values starts as {7, 0, ...}. If the engine then
    // writes 9 and 4 into the first two slots, a receives 9 and the 4 is dropped.
    int32_t* out[6] = {a, b, c, d, e, f};
    int32_t values[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        if (out[i] != nullptr)
            values[i] = *out[i];
    // The flag pointer goes to the engine as it came, null included, without the copying given to
    // the other outputs. The copies go back whatever the result is, so a failing call hands back
    // whatever the arrays then hold.
    const int32_t result = fEngine.GetTileRenderData(frame, values, flag);
    if (tileFrame != nullptr)
        std::memcpy(tileFrame, frame, sizeof frame);
    for (int i = 0; i < 6; ++i)
        if (out[i] != nullptr)
            *out[i] = values[i];
    return result;
}

int32_t GraphicsEngineTable::SyncDepthOffset(double factor, double units)
{
    return fEngine.SyncDepthOffset(factor, units);
}

int32_t GraphicsEngineTable::SyncClearColor(std::array<float, 4> color) { return fEngine.SyncClearColor(color); }
int32_t GraphicsEngineTable::SyncClearDepth(double depth) { return fEngine.SyncClearDepth(depth); }
int32_t GraphicsEngineTable::SyncHorizonColors()
{
    // Returns 1 when the entry lets the call proceed and 0 under the no-op switch, so here 0 means
    // the call was switched off.
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::SyncHorizonColors", __LINE__, true);
    // The engine keeps no horizon colours of its own: not done (the host
    // binding answers this call itself and never forwards it).
    return entry.Proceed() ? 1 : 0;
}

int32_t GraphicsEngineTable::SyncClipVolume(const ClipVolume* volume, const void* volumeData, const float first[4],
                                            const float second[4])
{
    (void)volumeData;
    // Only the volume and the two four-float arrays reach the engine; volumeData is accepted
    // because the interface has it, and is not read.
    return fEngine.SyncClipVolume(volume, first, second);
}

int32_t GraphicsEngineTable::GetRenderingCapabilities(RenderingCapabilities** capabilities)
{
    // Answers also under the no-op switch.
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::GetRenderingCapabilities", __LINE__, false);
    // The entry was made with false, which leaves the lock untaken, so it is taken here
    // explicitly. It covers only this method: the caller keeps a pointer to the shared instance,
    // uses it after the lock is gone, and must not delete it.
    entry.Lock();
    if (capabilities != nullptr)
        *capabilities = &RenderingCapabilities::Instance();
    return 0;
}

int32_t GraphicsEngineTable::GetModelBoundingCube(double minimum[3], double maximum[3], SceneKey scene)
{
    return fEngine.GetModelBoundingCube(minimum, maximum, scene);
}

// The module makes no remote engine, so these answer 0; one made over the
// engine's systems takes them. Their line is written and the no-op switch
// tested first. The engine's lock is not held around them: leaving a session
// (also a failed HostSession) joins the session's handler threads, and those
// synchronise received objects through SyncObject, which waits for that lock,
// so holding it here would hang the host for good.
int32_t GraphicsEngineTable::HostSession(int32_t port)
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::HostSession", __LINE__, false);
    IRemoteEngine* remote = fEngine.GetSystems().RemoteEngineIfAny();
    // The condition groups as (Proceed and remote), then picks the call or 0. The entry is still
    // alive while the remote call runs, so building it with true would keep the lock through the
    // whole call.
    return entry.Proceed() && remote ? remote->HostSession(port) : 0;
}

int32_t GraphicsEngineTable::JoinSession(const char* hostAddress, int32_t port)
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::JoinSession", __LINE__, false);
    IRemoteEngine* remote = fEngine.GetSystems().RemoteEngineIfAny();
    return entry.Proceed() && remote ? remote->JoinSession(hostAddress, port) : 0;
}

int32_t GraphicsEngineTable::DisconnectSession()
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::DisconnectSession", __LINE__, false);
    IRemoteEngine* remote = fEngine.GetSystems().RemoteEngineIfAny();
    return entry.Proceed() && remote ? remote->DisconnectSession() : 0;
}

int32_t GraphicsEngineTable::RunDiagnosticsDialog()
{
    // Runs also under the no-op switch.
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::RunDiagnosticsDialog", __LINE__, true);
    return 0;
}

// These three write their interface-call line and test the no-op switch
// themselves (the console calls them too); no engine lock.
int32_t GraphicsEngineTable::ReloadShaders() { return Quorv::ReloadShaders(fEngine.GetSystems()); }

int32_t GraphicsEngineTable::NewResource(const std::string& name, const std::vector<char>& bytes)
{
    // The namespace qualifier is needed: inside the class the plain name finds this member, which
    // takes no systems argument, and hides the free function.
    return Quorv::NewResource(fEngine.GetSystems(), name, bytes);
}

int32_t GraphicsEngineTable::LoadResourcesFromDisk(const std::string& folder)
{
    return Quorv::LoadResourcesFromDisk(fEngine.GetSystems(), folder);
}

std::string GraphicsEngineTable::Debug(const std::string& commandLine,
                                       const std::map<std::string, std::string>* values)
{
    (void)values;
    // Only the command line is used; the values map has no effect on the outcome.
    return fEngine.Debug(commandLine);
}

void GraphicsEngineTable::AddScriptDirectory(std::shared_ptr<IConsoleDirectory> directory)
{
    fEngine.AddScriptDirectory(std::move(directory));
}

// The out-flag tells whether work remains (frame-rate jobs, results still
// to come in); the host calls again while it is true.
int32_t GraphicsEngineTable::Idle(bool* busy)
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::Idle", __LINE__, true);
    // Under the no-op switch the method leaves before writing the out-flag, so the caller's bool
    // keeps its earlier value.
    if (!entry.Proceed())
        return 0;
    GeometryEngine* geometry = fEngine.GetSystems().GeometryEngineIfAny();
    // Starts as true only when a geometry engine exists, and that engine then settles it. Without
    // one there is nothing to wait for and the host is told false.
    bool more = geometry != nullptr;
    if (geometry != nullptr)
        geometry->Idle(more);
    if (busy != nullptr)
        *busy = more;
    return 0;
}

void GraphicsEngineTable::ChangeLayerVisibility(int32_t layer, int32_t visibility)
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::ChangeLayerVisibility", __LINE__, false);
    if (entry.Proceed())
        fEngine.ChangeLayerVisibility(layer, visibility);
}

void GraphicsEngineTable::ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities)
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::ChangeLayerVisibilities", __LINE__, false);
    // The map was taken by value, so it can be moved on without a second copy. Under the no-op
    // switch it is simply discarded.
    if (entry.Proceed())
        fEngine.ChangeLayerVisibilities(std::move(visibilities));
}

// The stored camera comes back as eye, target and up, the view matrix
// (recordA, sixteen doubles), the projection matrix (recordB, sixteen
// doubles) and the projection type; any output may be null.
void GraphicsEngineTable::LoadSceneWithDeSerializedCamera(const char* path, DeSerializedCamera* camera,
                                                          void* recordA, void* recordB, int32_t* value)
{
    Camera read;
    // The outcome of the load is not reported, and the outputs below are filled from whatever the
    // local camera holds afterwards.
    fEngine.LoadSceneWithDeSerializedCamera(path, read);
    if (camera != nullptr) {
        std::copy(read.fEye, read.fEye + 3, camera->eye);
        std::copy(read.fTarget, read.fTarget + 3, camera->target);
        std::copy(read.fUp, read.fUp + 3, camera->up);
    }
    // The size comes from the matrix member, 128 bytes for sixteen doubles, and the untyped
    // destination must have that much room.
    if (recordA != nullptr)
        std::memcpy(recordA, read.fViewMatrix, sizeof read.fViewMatrix);
    if (recordB != nullptr)
        std::memcpy(recordB, read.fProjectionMatrix, sizeof read.fProjectionMatrix);
    if (value != nullptr)
        *value = read.fProjectionType;
}

void GraphicsEngineTable::LoadMaterialsFile(const char* path)
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::LoadMaterialsFile", __LINE__, false);
    if (entry.Proceed())
        fEngine.LoadMaterialsFile(path);
}

bool GraphicsEngineTable::Pick(const int32_t point[2], double hit[3], void* hitData)
{
    GraphicsEngine::Entry entry(fEngine, "Quorv::GraphicsEngine::Pick", __LINE__, true);
    GeometryEngine* geometry = fEngine.GetGeometryEngine();
    // Both tests come before the geometry engine is used, and on this exit neither hit nor hitData
    // is touched.
    if (!entry.Proceed() || geometry == nullptr)
        return false;
    return geometry->Pick(fEngine.fObjects, point, hit, hitData);
}

int32_t GraphicsEngineTable::SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4],
                                                   float increment)
{
    // No entry lock: the style table is the render engine's and is only
    // read by drawing on this same (the host's GL) thread. Missing colours
    // leave the table as it was.
    IRenderEngine* render = fEngine.GetSystems().RenderEngineIfAny();
    // Both colours are required together: one alone is ignored. The return value is 0 whether or
    // not a style was stored.
    if (render != nullptr && line != nullptr && fill != nullptr)
        render->SetFixedFunctionStyle(key, line, fill, increment);
    return 0;
}

}  // namespace Quorv
