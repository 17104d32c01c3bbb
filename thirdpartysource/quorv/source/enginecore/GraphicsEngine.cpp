#include "enginecore/GraphicsEngine.h"

#include "common/ClientServices.h"
#include "common/EngineSettings.h"
#include "common/IBackgroundProvider.h"
#include "common/Verify.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/TessellationMgr.h"
#include "gl/GLLoader.h"
#include "gl/RenderingCapabilities.h"
#include "gl/Resources.h"
#include "graphicsengine/MaterialMgr.h"

#include <thread>
#include <vector>

namespace Quorv {

GraphicsEngine::Entry::Entry(GraphicsEngine& engine, const char* name, int line, bool lock)
{
    if (lock)
        fLock.emplace(engine.fEngineLock);
    EngineSettings& settings = EngineSettings::Get();
    if (settings.logInterfaceCalls != 0)
        TraceMsg(name, line, "interface func ");
    fProceed = !settings.quorvNoOp;
}

GraphicsEngine::GraphicsEngine()
{
    Construct();
}

GraphicsEngine::~GraphicsEngine()
{
    Destruct();
}

void GraphicsEngine::Construct()
{
    fMaterialMgr = std::make_unique<MaterialMgr>(&fSystems);
    fSystems.SetGraphicsEngine(this);
}

void GraphicsEngine::Destruct()
{
    if (fGeometryEngine)
        Deinitialize();
}

int32_t GraphicsEngine::Initialize(ClientServices* clientServices)
{
    Entry entry(*this, "Quorv::GraphicsEngine::Initialize", __LINE__, false);
    const char* const name = "Quorv::GraphicsEngine::Initialize";
    if (!VERIFYMSG(name, __LINE__, GL::LoadEntryPoints().loaded, "Failed to load openGL"))
        return 1;
    if (!VERIFYMSG(name, __LINE__, clientServices != nullptr, "Client must provide ClientServices"))
        return 1;
    if (fGeometryEngine) {
        Destruct();
        Construct();
    } else if (!fMaterialMgr) {
        Construct();  // initialised again after a teardown
    }
    fSystems.SetClientServices(clientServices);
    fResources = std::make_unique<Resources>(&fSystems);
    fSystems.SetResourceMgr(fResources.get());
    fTessellationMgr = std::make_unique<TessellationMgr>(&fSystems, nullptr);
    fGeometryEngine = std::make_unique<GeometryEngine>(&fSystems);
    if (ShaderPathInUse() && clientServices->OffersBackgroundContext())
        fSystems.SetBackgroundContextAvailable(true);
    return 0;
}

int32_t GraphicsEngine::Deinitialize()
{
    Entry entry(*this, "Quorv::GraphicsEngine::Deinitialize", __LINE__, false);
    fSystems.SetDeinitializing(true);
    if (fTessellationMgr) {
        // No worker may build into an object while the parts go away.
        fTessellationMgr->Suspend();
        for (auto& [id, object] : fObjects) {
            (void)id;
            fTessellationMgr->CancelObjectJobs(object, false, true);
        }
        if (!EngineSettings::Get().paused)
            fTessellationMgr->Resume();
        fTessellationMgr.reset();
    }
    fVertexStreamPool.reset();
    fGeometryEngine.reset();
    if (fMaterialMgr && fSystems.RenderEngineIfAny() != nullptr) {
        std::map<uint64_t, GraphicObject> none;
        fMaterialMgr->DeleteUnusedMaterials(none);
    }
    fMaterialMgr.reset();
    fResources.reset();
    fObjects.clear();
    // The registry returns to its first state, owned by this thread.
    fSystems.SetGeometryEngine(nullptr);
    fSystems.SetRenderEngine(nullptr);
    fSystems.SetClientServices(nullptr);
    fSystems.SetGraphicsEngine(nullptr);
    fSystems.SetResourceMgr(nullptr);
    fSystems.SetBackgroundContextAvailable(false);
    fSystems.SetMainThreadID(std::this_thread::get_id());
    fSystems.SetDeinitializing(false);
    return 0;
}

int32_t GraphicsEngine::SyncBackground(IBackgroundProvider* background, bool force)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncBackground", __LINE__, true);
    if (!entry.Proceed() || background == nullptr || !fMaterialMgr)
        return 0;
    uint64_t key = 0;
    if (!background->GetID(key))
        return 1;
    uint16_t type = 0xFFFF;
    if (!background->GetTypeEx(type)) {
        type = 2;
        if (!background->GetType(type))
            return 2;
    }
    if (!VERIFYMSG("Quorv::GraphicsEngine::SyncBackground", __LINE__, type <= 7 && type != 1,
                   "invalid background type"))
        fMaterialMgr->RemoveBackground(key);
    bool present;
    {
        std::lock_guard<std::mutex> lock(fMaterialMgr->fLock);
        auto found = fMaterialMgr->fBackgrounds.find(key);
        present = found != fMaterialMgr->fBackgrounds.end() && found->second != nullptr;
    }
    if (!present || force) {
        fMaterialMgr->RemoveBackground(key);
        fMaterialMgr->CreateBackground(background);
    }
    return 0;
}

int32_t GraphicsEngine::DeleteBackground(uint64_t backgroundKey)
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeleteBackground", __LINE__, true);
    if (entry.Proceed() && fMaterialMgr)
        fMaterialMgr->RemoveBackground(backgroundKey);
    return 0;
}

int32_t GraphicsEngine::DeleteUnusedMaterials()
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeleteUnusedMaterials", __LINE__, true);
    if (entry.Proceed() && fMaterialMgr)
        fMaterialMgr->DeleteUnusedMaterials(fObjects);
    return 0;
}

}  // namespace Quorv
