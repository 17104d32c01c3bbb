// The host's operations in the host's own forms, the ones with no home of
// their own in the engine's other files, and the choice of engine by mode.
#include "enginecore/GraphicsEngine.h"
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
uint64_t KeyOf(const void* key) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)); }
}  // namespace

IGraphicsEngine* CreateEngine(int32_t mode)
{
    switch (mode) {
    case 0:
        return new (std::nothrow) GraphicsEngine();
    case 1:
        return new (std::nothrow) SyncEngine();
    default:
        return nullptr;
    }
}

bool GraphicsEngine::TestSceneRay(const double origin[3], const double direction[3], double* distance)
{
    Entry entry(*this, "Quorv::GraphicsEngine::TestSceneRay", __LINE__, true);
    if (!entry.Proceed() || distance == nullptr)
        return false;
    return GeometryEngine::TestMeshRay(fObjects, origin, direction, *distance);
}

int32_t GraphicsEngine::SetEdgeOverride(int32_t key, const float* firstColor, const float* secondColor,
                                        int32_t lineWidthAddition)
{
    // No entry lock, as for the style operation itself (see there).
    Entry entry(*this, "Quorv::GraphicsEngine::SetEdgeOverride", __LINE__, false);
    if (!entry.Proceed())
        return 0;
    return SetFixedFunctionStyle(key, firstColor, secondColor, float(lineWidthAddition));
}

int32_t GraphicsEngine::SyncDynamicObject(IObjectProvider* object)
{
    // A dynamic object's provider answers the dynamic questions as well. A
    // provider that cannot answer them is still an entry like any other: its
    // call is logged and the no-op switch answers for it first.
    auto* dynamic = dynamic_cast<IDynamicObjectProvider*>(object);
    if (object == nullptr || dynamic != nullptr)
        return SyncDynamicObject(dynamic);
    Entry entry(*this, "Quorv::GraphicsEngine::SyncDynamicObject", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    return 1;
}

int32_t GraphicsEngine::SyncBackgroundCamera(double left, double right, double bottom, double top,
                                             double nearPlane, double farPlane, uint64_t unusedA,
                                             uint64_t unusedB, void* backgroundKey, int32_t mode)
{
    (void)unusedA, (void)unusedB;
    return SyncBackgroundCamera(left, right, bottom, top, nearPlane, farPlane, KeyOf(backgroundKey), mode);
}

int32_t GraphicsEngine::SyncBackgroundCamera(ICameraProvider* camera, void* backgroundKey, int32_t mode)
{
    return SyncBackgroundCamera(camera, KeyOf(backgroundKey), mode);
}

int32_t GraphicsEngine::SyncBackground(IBackgroundProvider* background, int32_t replace)
{
    return SyncBackground(background, replace != 0);
}

int32_t GraphicsEngine::DeleteBackground(void* backgroundKey)
{
    return DeleteBackground(KeyOf(backgroundKey));
}

int32_t GraphicsEngine::InitTileRender(const double tileFrame[4], int32_t a, int32_t b, int32_t c, int32_t d,
                                       int32_t e, int32_t f, bool flag)
{
    const int32_t values[6] = {a, b, c, d, e, f};
    static const double kNoFrame[4] = {0, 0, 0, 0};
    return InitTileRender(tileFrame != nullptr ? tileFrame : kNoFrame, values, flag);
}

int32_t GraphicsEngine::GetTileRenderData(double tileFrame[4], int32_t* a, int32_t* b, int32_t* c, int32_t* d,
                                          int32_t* e, int32_t* f, bool* flag)
{
    // The copies start from what the caller holds: an engine that writes
    // nothing (the no-op switch) leaves the caller's values as they were.
    double frame[4] = {0, 0, 0, 0};
    if (tileFrame != nullptr)
        std::memcpy(frame, tileFrame, sizeof frame);
    int32_t* out[6] = {a, b, c, d, e, f};
    int32_t values[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        if (out[i] != nullptr)
            values[i] = *out[i];
    const int32_t result = GetTileRenderData(frame, values, flag);
    if (tileFrame != nullptr)
        std::memcpy(tileFrame, frame, sizeof frame);
    for (int i = 0; i < 6; ++i)
        if (out[i] != nullptr)
            *out[i] = values[i];
    return result;
}

int32_t GraphicsEngine::SyncHorizonColors()
{
    // The engine keeps no horizon colours of its own: the call is taken and
    // dropped.
    Entry entry(*this, "Quorv::GraphicsEngine::SyncHorizonColors", __LINE__, true);
    return 0;
}

int32_t GraphicsEngine::GetRenderingCapabilities(RenderingCapabilities** capabilities)
{
    Entry entry(*this, "Quorv::GraphicsEngine::GetRenderingCapabilities", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    if (capabilities != nullptr)
        *capabilities = &RenderingCapabilities::Instance();
    return 0;
}

// The module makes no remote engine, so these answer 0; one made over the
// engine's systems takes them. Their line is written and the no-op switch
// tested first. The engine's lock is not held around them: leaving a session
// (also a failed HostSession) joins the session's handler threads, and those
// synchronise received objects through SyncObject, which waits for that lock,
// so holding it here would hang the host for good.
int32_t GraphicsEngine::HostSession(int32_t port)
{
    Entry entry(*this, "Quorv::GraphicsEngine::HostSession", __LINE__, false);
    IRemoteEngine* remote = fSystems.RemoteEngineIfAny();
    return entry.Proceed() && remote ? remote->HostSession(port) : 0;
}

int32_t GraphicsEngine::JoinSession(const char* hostAddress, int32_t port)
{
    Entry entry(*this, "Quorv::GraphicsEngine::JoinSession", __LINE__, false);
    IRemoteEngine* remote = fSystems.RemoteEngineIfAny();
    return entry.Proceed() && remote ? remote->JoinSession(hostAddress, port) : 0;
}

int32_t GraphicsEngine::DisconnectSession()
{
    Entry entry(*this, "Quorv::GraphicsEngine::DisconnectSession", __LINE__, false);
    IRemoteEngine* remote = fSystems.RemoteEngineIfAny();
    return entry.Proceed() && remote ? remote->DisconnectSession() : 0;
}

int32_t GraphicsEngine::RunDiagnosticsDialog()
{
    Entry entry(*this, "Quorv::GraphicsEngine::RunDiagnosticsDialog", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    return 0;
}

// These three write their interface-call line and test the no-op switch
// themselves (the console calls them too); no engine lock.
int32_t GraphicsEngine::ReloadShaders() { return Quorv::ReloadShaders(fSystems); }

int32_t GraphicsEngine::NewResource(const std::string& name, const std::vector<char>& bytes)
{
    return Quorv::NewResource(fSystems, name, bytes);
}

// The host names no folder: the module's "Resources" folder is the one in
// the working directory.
int32_t GraphicsEngine::LoadResourcesFromDisk()
{
    return Quorv::LoadResourcesFromDisk(fSystems, "Resources");
}

std::string GraphicsEngine::Debug(const std::string& commandLine,
                                  const std::map<std::string, std::string>* values)
{
    (void)values;
    return Debug(commandLine);
}

// The out-flag tells whether the engine is idle: true once the geometry
// engine has no work pending (no frame-rate jobs, no results still to come
// in); the host calls again while it is false.
int32_t GraphicsEngine::Idle(bool* idle)
{
    Entry entry(*this, "Quorv::GraphicsEngine::Idle", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    GeometryEngine* geometry = fSystems.GeometryEngineIfAny();
    bool busy = false;
    if (geometry != nullptr)
        geometry->Idle(busy);
    if (idle != nullptr)
        *idle = !busy;
    return 0;
}

// The stored camera comes back as its view matrix (sixteen doubles), eye,
// target (three doubles each) and projection type; any output may be null.
// Under the no-op switch nothing was read and the outputs stay as they are.
void GraphicsEngine::LoadSceneWithDeSerializedCamera(const char* path, double* view, double* eye, double* target,
                                                     int32_t* type)
{
    Camera read;
    if (!LoadSceneWithDeSerializedCamera(path, read))
        return;
    if (view != nullptr)
        std::copy(read.fViewMatrix, read.fViewMatrix + 16, view);
    if (eye != nullptr)
        std::copy(read.fEye, read.fEye + 3, eye);
    if (target != nullptr)
        std::copy(read.fTarget, read.fTarget + 3, target);
    if (type != nullptr)
        *type = read.fProjectionType;
}

bool GraphicsEngine::Pick(const int32_t point[2], double hit[3], void* hitData)
{
    Entry entry(*this, "Quorv::GraphicsEngine::Pick", __LINE__, true);
    GeometryEngine* geometry = fGeometryEngine.get();
    if (!entry.Proceed() || geometry == nullptr)
        return false;
    return geometry->Pick(fObjects, point, hit, hitData);
}

int32_t GraphicsEngine::SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4],
                                              float increment)
{
    // No entry lock: the style table is the render engine's and is only
    // read by drawing on this same (the host's GL) thread. The render engine
    // reads both colours whole, so a missing one would be read through a null
    // pointer: the table stays as it was instead.
    IRenderEngine* render = fSystems.RenderEngineIfAny();
    if (render != nullptr && line != nullptr && fill != nullptr)
        render->SetFixedFunctionStyle(key, line, fill, increment);
    return 0;
}

}  // namespace Quorv
