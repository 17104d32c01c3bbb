/*
 * Builds, wires together and tears down the engine's parts, and carries the host's calls on
 * backgrounds, materials, tessellation and layer visibility to them. Initialize fills the registry
 * fSystems and creates the parts in dependency order; Deinitialize undoes this, and a later
 * Initialize can start again. Tessellation comes in through BuildGraphicObject, goes on to
 * NewBuildGraphicObject and TessellateMeshClass, and ends in the host's mesh provider, which
 * writes through a CMeshAccess. State marks on classes and detail levels keep two threads from
 * building the same thing. The public calls start with an Entry, which can hold the engine lock,
 * log the call and report whether work is switched off.
 */
#include "enginecore/GraphicsEngine.h"

#include "common/ClientServices.h"
#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IBackgroundProvider.h"
#include "common/IRenderEngine.h"
#include "common/SceneProviders.h"
#include "common/Verify.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/ShaderFill.h"
#include "geometryengine/TessellationMgr.h"
#include "gl/GLBufferRoutines.h"
#include "gl/GLLoader.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "gl/Resources.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/LightingEngine.h"
#include "renderengine/RenderEngine.h"
#include "syncengine/MeshAccess.h"

#include <chrono>
#include "session/RemoteEngine.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <cmath>

#include <thread>
#include <vector>

namespace Quorv {

// Guards one interface call. The lock sits in an optional member, so it is held until the Entry
// goes out of scope, and callers passing false for lock run without it. The engine lock is
// recursive, which lets a locked call such as DeleteMaterial come back in through another entry on
// the same thread.
GraphicsEngine::Entry::Entry(GraphicsEngine& engine, const char* name, int line, bool lock) : fEngine(engine)
{
    if (lock)
        fLock.emplace(engine.fEngineLock);
    DebugSettings& settings = DebugSettings::Get();
    if (settings.logInterfaceCalls != 0) {
        char text[kVerifyTextSize];
        LogMessage(text, name, line, "interface func ");
    }
    // The constructor cannot end the call itself, so a caller that honours the no-op setting has
    // to test Proceed(). Initialize and Deinitialize do not test it and run regardless.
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

// Brings the engine to its state before Initialize: a material manager exists and the engine is
// registered, but there are no other parts. The constructor uses it, and Initialize uses it again
// after a teardown.
void GraphicsEngine::Construct()
{
    // A renewed engine starts untiled; the tile's frame is the constructor's
    // alone and stays as the host last gave it.
    const TileRender untiled;
    // Only the six values and the flag are copied, because assigning the whole struct would also
    // overwrite the frame that has to survive a renewal.
    std::copy(untiled.values, untiled.values + 6, fTileRender.values);
    fTileRender.flag = untiled.flag;
    fMaterialMgr = std::make_unique<MaterialMgr>(&fSystems);
    fSystems.SetGraphicsEngine(this);
    fTransformCache.max_load_factor(1.0f);
    fTransformCache.rehash(8);
}

void GraphicsEngine::Destruct()
{
    // The geometry engine's presence is the mark of an initialised engine, so after an explicit
    // Deinitialize this does not run the teardown twice.
    if (fGeometryEngine)
        Deinitialize();
    // The objects that shared these matrices went with the teardown.
    fTransformCache.clear();
}

int32_t GraphicsEngine::Initialize(ClientServices* clientServices)
{
    Entry entry(*this, "Quorv::GraphicsEngine::Initialize", __LINE__, false);
    const char* const name = "Quorv::GraphicsEngine::Initialize";
    // Both checks come before any teardown, so a call that fails here returns 1 and leaves an
    // engine that is already running as it was.
    if (!VERIFYMSG(name, __LINE__, GL::LoadEntryPoints().loaded, "Failed to load openGL"))
        return 1;
    if (!VERIFYMSG(name, __LINE__, clientServices != nullptr, "Client must provide ClientServices"))
        return 1;
    // A live engine is torn down and rebuilt. On the first call after construction neither branch
    // runs, because Construct has already made the material manager; after a plain Deinitialize
    // that manager is gone and the second branch restores it.
    if (fGeometryEngine) {
        Destruct();
        Construct();
    } else if (!fMaterialMgr) {
        Construct();  // initialised again after a teardown
    }
    // The client services go into the registry before any part is made, since the parts are
    // constructed with a pointer to fSystems. For the same reason the debug engine and the
    // resources are registered as soon as they exist.
    fSystems.SetClientServices(clientServices);
    fDebugEngine = std::make_unique<DebugEngine>(&fSystems);
    fSystems.SetDebugEngine(fDebugEngine.get());
    fResources = std::make_unique<Resources>(&fSystems);
    fSystems.SetResourceMgr(fResources.get());
    fTessellationMgr = std::make_unique<TessellationMgr>(&fSystems, &fWorkerHost);
    fGeometryEngine = std::make_unique<GeometryEngine>(&fSystems);
    // The geometry engine borrows these objects and does not own them, so they have to outlive it.
    // Its release callback captures this engine's address for the same span.
    fGeometryEngine->fEvictionMgr->SetHost(&fWorkerHost);
    fGeometryEngine->fTessellationMgr = fTessellationMgr.get();
    fGeometryEngine->fVertexStreamPool = &fVertexStreamPool;
    fGeometryEngine->fReleaseTransform = [this](const double* matrix) { ReleaseTransform(matrix); };
    fRenderEngine = std::make_unique<RenderEngine>(&fSystems);  // registers itself
    fLightingEngine = std::make_unique<LightingEngine>(&fSystems);
    fRemoteEngine.reset();
    if (ShaderPathInUse() && clientServices->OffersBackgroundContext())
        fSystems.SetBackgroundContextAvailable(true);
    return 0;
}

int32_t GraphicsEngine::Deinitialize()
{
    Entry entry(*this, "Quorv::GraphicsEngine::Deinitialize", __LINE__, false);
    // Stays set until the registry has been emptied, so code reached through the teardown can tell
    // it apart from ordinary work.
    fSystems.SetDeinitializing(true);
    {
        // Interactive objects go through DeleteObject while the parts still exist; the rest are
        // dropped later with fObjects.clear(). The ids are gathered first so that an erase cannot
        // invalidate the iterator of the loop over the map.
        std::vector<uint64_t> interactive;
        for (const auto& [id, object] : fObjects)
            if (object.fInteractive != 0)
                interactive.push_back(id);
        for (uint64_t id : interactive)
            DeleteObject(id);
    }
    fRemoteEngine.reset();
    if (fTessellationMgr) {
        // No worker may build into an object while the parts go away.
        fTessellationMgr->Suspend();
        for (auto& [id, object] : fObjects) {
            (void)id;
            fTessellationMgr->CancelObjectJobs(object, false, true);
        }
        // A pause requested through the debug settings is left in force; otherwise the suspension
        // made above is lifted before the manager is destroyed.
        if (!DebugSettings::Get().paused)
            fTessellationMgr->Resume();
        fTessellationMgr.reset();
    }
    fLightingEngine.reset();
    // The octrees give their batches' buffers back through the render
    // engine, so it outlives the geometry engine and the materials.
    fGeometryEngine.reset();
    if (fMaterialMgr && fSystems.RenderEngineIfAny() != nullptr) {
        // fObjects still has its entries at this point. Handing over an empty map instead means no
        // object can keep a material in use.
        std::map<uint64_t, GraphicObject> none;
        fMaterialMgr->DeleteUnusedMaterials(none);
    }
    fMaterialMgr.reset();
    fRenderEngine.reset();
    fResources.reset();
    fSystems.SetDebugEngine(nullptr);
    fDebugEngine.reset();
    fVisibleObjectSet.clear();
    fPendingChangeSet.clear();
    for (auto& deferred : fDeferredTessellationSets)
        deferred.clear();
    fObjects.clear();
    // The dynamic objects go too: their meshes point at the materials and
    // their instances at the render data of the parts just destroyed, and a
    // frame drawn after the next Initialize would read them.
    fDynamicObjectTable.clear();
    fLightTable.clear();
    // The geometry engine that borrowed the crop objects is gone.
    fCropObjects.clear();
    // The registry returns to its first state, owned by this thread.
    fSystems.SetGeometryEngine(nullptr);
    fSystems.SetRenderEngine(nullptr);
    fSystems.SetClientServices(nullptr);
    fSystems.SetGraphicsEngine(nullptr);
    fSystems.SetResourceMgr(nullptr);
    // A remote engine registered over these systems is its maker's to
    // destroy; the entry goes with the rest.
    fSystems.SetRemoteEngine(nullptr);
    fSystems.SetBackgroundContextAvailable(false);
    fSystems.SetTwoPhaseBackingChanges(false);
    fSystems.SetStreaming(false);
    fSystems.SetMainThreadID(std::this_thread::get_id());
    fSystems.SetDeinitializing(false);
    return 0;
}

// Exchanges ownership and returns the previous engine, which may be null. The registry entry and
// the links that Initialize sets, such as the eviction host and the vertex pool, are not touched
// here. Destroying the returned engine clears the registry entry only if that engine is still the
// registered one.
std::unique_ptr<GeometryEngine> GraphicsEngine::SwapGeometryEngine(std::unique_ptr<GeometryEngine> engine)
{
    fGeometryEngine.swap(engine);
    return engine;
}

// Takes ownership of the new engine. Before Initialize, or after Deinitialize, there is nothing to
// replace and the argument is simply destroyed.
void GraphicsEngine::ReplaceRenderEngine(std::unique_ptr<IRenderEngine> renderEngine)
{
    if (!fGeometryEngine)
        return;
    // The lighting engine is taken down before the render engine and made again only once the new
    // one is registered, so it never spans the exchange.
    fLightingEngine.reset();
    fRenderEngine.reset();
    fRenderEngine = std::move(renderEngine);
    fSystems.SetRenderEngine(fRenderEngine.get());
    fLightingEngine = std::make_unique<LightingEngine>(&fSystems);
}

// Returns 1 if the provider gives no key and 2 if it gives neither a type nor legacy parameters.
// It returns 0 otherwise, also when the call is skipped. A background already filed under the key
// is kept unless force is set.
int32_t GraphicsEngine::SyncBackground(IBackgroundProvider* background, bool force)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncBackground", __LINE__, true);
    if (!entry.Proceed() || background == nullptr || !fMaterialMgr)
        return 0;
    uint64_t key = 0;
    if (!background->GetBackgroundID(key))
        return 1;
    uint16_t type = 0xFFFF;
    if (!background->GetBackgroundType(type)) {
        // Fallback for a provider that cannot state its type. The fields are preset, so a provider
        // that succeeds without writing fType yields type 2.
        LegacyBackgroundParameters legacy;
        legacy.fType = 2;
        legacy.fSecond = 0;
        if (!background->GetLegacyParameters(legacy))
            return 2;
        type = legacy.fType;
    }
    if (!VERIFYMSG("Quorv::GraphicsEngine::SyncBackground", __LINE__, type <= 7 && type != 1,
                   "invalid background type"))
        fMaterialMgr->RemoveBackground(key);
    bool present;
    {
        std::lock_guard<std::recursive_mutex> lock(fMaterialMgr->fLock);
        auto found = fMaterialMgr->fBackgrounds.find(key);
        // A key filed with a null pointer counts as absent, so the background is created for it.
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

// A result of 1 means the engine has no render engine or no materials, as before Initialize; a
// call suppressed by the no-op setting counts as success and gives 0.
int32_t GraphicsEngine::DeleteUnusedMaterials()
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeleteUnusedMaterials", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    if (!fRenderEngine || !fMaterialMgr)
        return 1;
    fMaterialMgr->DeleteUnusedMaterials(fObjects);
    return 0;
}

// Deletes the objects that show the material first and the material last, so no mesh is left
// pointing at a deleted record. An unknown id is not an error and returns 0.
int32_t GraphicsEngine::DeleteMaterial(int64_t materialID)
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeleteMaterial", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    if (!fRenderEngine || !fMaterialMgr)
        return 1;
    std::vector<uint64_t> users;
    {
        std::lock_guard<std::recursive_mutex> lock(fMaterialMgr->fLock);
        if (fMaterialMgr->fMaterials.count(materialID) == 0)
            return 0;
        // Solid meshes refer to their material directly, while planar ones reach it through the
        // fill of their attributes, where each link may be null. The class passed in therefore has
        // to match the list the mesh came from.
        const auto shows = [materialID](const Mesh& mesh, uint32_t meshClass) {
            if (meshClass == kSolidClass)
                return mesh.fMaterialRecord != nullptr && mesh.fMaterialRecord->fID == materialID;
            return mesh.fPlanarAttributes && mesh.fPlanarAttributes->fFill &&
                   mesh.fPlanarAttributes->fFill->fMaterial != nullptr &&
                   mesh.fPlanarAttributes->fFill->fMaterial->fID == materialID;
        };
        for (auto& [id, object] : fObjects) {
            bool marked = false;
            for (const Mesh& mesh : object.fSolid)
                marked = marked || shows(mesh, kSolidClass);
            for (const Mesh& mesh : object.fPlanar)
                marked = marked || shows(mesh, kPlanarClass);
            if (marked) {
                object.fChangeFlags = 0x40;
                users.push_back(id);
            }
        }
    }
    // DeleteObject comes back into the engine and may need the materials'
    // lock, so it is not held meanwhile.
    for (uint64_t id : users)
        DeleteObject(id);
    // Tested again because DeleteObject has run in between with the materials' lock released.
    if (fMaterialMgr)
        fMaterialMgr->DeleteMaterialNoChecks(materialID);
    return 0;
}

int32_t GraphicsEngine::DeleteMaterialNoChecks(int64_t materialID)
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeleteMaterialNoChecks", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    if (!fRenderEngine || !fMaterialMgr)
        return 1;
    fMaterialMgr->DeleteMaterialNoChecks(materialID);
    return 0;
}

namespace {

// One lock for every texture update of the process.
std::mutex& TextureUpdateLock()
{
    // A function-local static is constructed on first use, and the language makes that safe when
    // several threads arrive at once.
    static std::mutex lock;
    return lock;
}

}  // namespace

// Fetches an image from the host and makes a texture of it, or withdraws the texture when size is
// 0. With a background context the holder is changed at once; without one the work is filed with
// the material manager under the texture id. The texture lock is taken before the materials' lock,
// an order other code needing both has to keep.
void UpdateImageTexture(Systems* systems, ImageHolder* holder, uint64_t textureID, uint16_t size,
                        IImageProvider* provider, uint64_t ownerObjectID)
{
    std::lock_guard<std::mutex> textureLock(TextureUpdateLock());
    if (holder == nullptr || systems == nullptr)
        return;
    GraphicsEngine* engine = systems->GraphicsEngineIfAny();
    MaterialMgr* materials = engine ? engine->GetMaterialMgr() : nullptr;
    if (materials == nullptr)
        return;
    const bool background = systems->HasBackgroundContext();
    if (size == 0) {
        if (background) {
            ReleaseImageTexture(holder->fTexture);
            holder->fTexture = nullptr;
            return;
        }
        std::lock_guard<std::recursive_mutex> lock(materials->fLock);
        auto pending = materials->fPendingTextures.find(textureID);
        // A texture still waiting under this id is released on the spot. If none is waiting, the
        // id is queued so that the texture can be dropped later.
        if (pending != materials->fPendingTextures.end()) {
            ReleaseImageTexture(pending->second);
            materials->fPendingTextures.erase(pending);
        } else {
            materials->fTexturesToDrop.push_back(textureID);
        }
        return;
    }
    if (provider == nullptr)
        return;
    const void* pixels = nullptr;
    int32_t width = 0, height = 0, bytesPerPixel = 0, rowBytes = 0;
    if (!provider->GetImage(textureID, static_cast<float>(size), ownerObjectID, pixels, width, height, bytesPerPixel,
                            rowBytes) ||
        pixels == nullptr || width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return;
    // A row size that is not positive means tightly packed rows. For example, 100 pixels of 3
    // bytes give 300 bytes a row, and 50 such rows need a copy of 15000 bytes. The arithmetic is
    // done in 64 bits to keep the product from overflowing an int32_t.
    const uint64_t row = rowBytes > 0 ? static_cast<uint64_t>(rowBytes)
                                      : static_cast<uint64_t>(width) * static_cast<uint64_t>(bytesPerPixel);
    const uint64_t bytes = row * static_cast<uint64_t>(height);
    void* copy = std::malloc(bytes);
    if (copy == nullptr)
        return;
    // The texture may be uploaded after this call has returned, so it gets its own copy and does
    // not depend on how long the host keeps its pixels.
    std::memcpy(copy, pixels, bytes);
    const int32_t format = bytesPerPixel == 1 ? 0 : bytesPerPixel == 3 ? 3 : 4;
    auto* texture = new ImageTexture(systems, textureID, copy, width, height, bytesPerPixel, row, 2, format, true, true);
    texture->requestedSize = size;
    if (RenderingCapabilities::Instance().advancedRendering != 0) {
        texture->fMipmaps = true;
        texture->fMaxLevel = static_cast<int32_t>(std::floor(std::log(static_cast<double>(std::max(width, height))) /
                                                            0.6931472));
        texture->fMinLOD = -1000;
        texture->fMaxLOD = 1000;
        // The two filter settings, codes 1 and 5 of the filter list.
        texture->fMagFilter = GL::TextureEnumValue::LINEAR;
        texture->fMinFilter = GL::TextureEnumValue::LINEAR_MIPMAP_LINEAR;
    }
    if (background) {
        ReleaseImageTexture(holder->fTexture);
        holder->fTexture = texture;
        texture->BindAndUpload(false);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(materials->fLock);
    // At most one texture waits per id: a newer image takes the place of one that is still
    // pending.
    ImageTexture*& filed = materials->fPendingTextures[textureID];
    ReleaseImageTexture(filed);
    filed = texture;
}

namespace {

// The classes of a display mode, in the build order of ordinary objects, with
// the provider kind that fills each.
struct ClassGroup {
    // Also serves as the index into the providers array of NewBuildGraphicObject and into an
    // object's fClassState.
    uint32_t meshClass;
    uint16_t bits;
    int32_t kind;
};
// The bit sets overlap in 0x0400, which selects both the wire and the solid class. A display mode
// with that bit therefore never names a single class.
constexpr ClassGroup kGroups[4] = {
    {kWireClass, 0x0004 | 0x0400, 1},
    {kSolidClass, 0x0001 | 0x0002 | 0x0040 | 0x0080 | 0x0400, 0},
    {kPointClass, 0x0010, 5},
    {kPlanarClass, 0x0008 | 0x0100 | 0x0200, 2},
};

int32_t RunProvider(IMeshDataProvider* provider, IMeshAccess& access)
{
    // Slows each build down by the debug setting, which helps to make timing between threads
    // visible.
    if (const int32_t sleep = DebugSettings::Get().tessSleepMS; sleep > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    return provider->ProvideMeshes(&access);
}

}  // namespace

// Builds one class of an object, or one detail level of one mesh when meshID names a mesh. After a
// whole-class build it also builds level 0 of the meshes still waiting for it, unless deferLOD0 is
// set. result is written only when a provider runs, and then holds the code of the latest run.
void GraphicsEngine::TessellateMeshClass(GraphicObject& object, IMeshDataProvider* provider, bool deferLOD0,
                                         uint32_t meshClass, IMeshAccess& access, uint64_t meshID, int32_t level,
                                         int32_t& result)
{
    auto tess = [&](uint64_t mesh, int32_t lod) {
        bool run = false;
        if (mesh == kAllMeshes) {
            std::lock_guard<std::mutex> lock(object.fClassStateLock);
            // Moving the state from 1 to 4 under the lock claims the build. A second thread finds
            // 4 or 8 and leaves, so the class is built once per request.
            if (object.fClassState[meshClass] == 1) {
                object.fClassState[meshClass] = 4;
                run = true;
            }
        } else {
            GraphicObject::MeshList& meshes = object.MeshesOfClass(meshClass);
            // The top byte of the mesh id is not part of the index and is masked off.
            const uint64_t index = mesh & 0x00FFFFFFFFFFFFFFull;
            if (index >= meshes.size())
                return;
            std::vector<DetailLevel>& levels = meshes[index].fDetailLevels;
            if (!VERIFYMSG("Quorv::Tess", __LINE__, lod >= 0 && static_cast<size_t>(lod) < levels.size(),
                           "invalid LOD"))
                return;
            // Levels are stored in reverse, with level 0 at the back. With three levels, level 0
            // is element 2 and level 2 is element 0.
            DetailLevel& record = levels[levels.size() - 1 - static_cast<size_t>(lod)];
            std::lock_guard<std::mutex> lock(record.fLock);
            if (record.fState == 1) {
                record.fState = 2;
                run = true;
            }
        }
        if (!run)
            return;
        // A class without a provider has nothing to build: it is done all
        // the same, or it would count as being built for ever.
        if (provider != nullptr)
            result = RunProvider(provider, access);
        // The lock was free while the provider ran, so it is taken again to mark the class as
        // done. Only whole-class builds are marked here; for a single level this function does no
        // more than move the state from 1 to 2.
        if (mesh == kAllMeshes) {
            std::lock_guard<std::mutex> lock(object.fClassStateLock);
            object.fClassState[meshClass] = 8;
        }
    };
    tess(meshID, level);
    if (meshID != kAllMeshes || deferLOD0)
        return;
    auto* meshAccess = dynamic_cast<CMeshAccess*>(&access);
    GraphicObject::MeshList& meshes = object.MeshesOfClass(meshClass);
    for (size_t index = 0; index < meshes.size(); ++index) {
        std::vector<DetailLevel>& levels = meshes[index].fDetailLevels;
        if (levels.empty())
            continue;
        bool pending;
        {
            // This lock has to be released before tess is called, because tess takes the same
            // non-recursive mutex. It is only a first look: tess checks the state again and makes
            // the claim itself.
            std::lock_guard<std::mutex> lock(levels.back().fLock);
            pending = levels.back().fState == 1;
        }
        if (!pending)
            continue;
        // The access object still covers the whole class, so it is pointed at the one mesh before
        // the provider runs again.
        if (meshAccess) {
            uint16_t mode = 0;
            MeshClassToDisplayMode(static_cast<int>(meshClass), &mode);
            meshAccess->SetTargetMesh(meshes[index].fHandle, mode);
        }
        tess(index, 0);
    }
}

// Returns 0 on success, and also when no selected class has a provider; in that case the class
// states stay untouched. A null provider or a display mode that does not fit the mesh id gives 1.
int32_t GraphicsEngine::NewBuildGraphicObject(GraphicObject& object, IObjectProvider* provider, uint16_t displayMode,
                                              uint64_t meshID, int32_t level, bool deferLOD0)
{
    const char* const name = "Quorv::GraphicsEngine::NewBuildGraphicObject";
    if (provider == nullptr)
        return 1;
    // A mesh id is an index within one class, so it is meaningful only if the mode selects exactly
    // one. Mode 0x0001 selects one class and passes, while 0x0400 selects two and is refused for a
    // single mesh.
    int selected = 0;
    for (const ClassGroup& group : kGroups)
        selected += (displayMode & group.bits) != 0 ? 1 : 0;
    if (!VERIFYMSG(name, __LINE__, meshID == kAllMeshes || selected == 1, "invalid dispalyMode when meshID != -1"))
        return 1;
    IMeshDataProvider* providers[4] = {};
    bool any = false;
    for (const ClassGroup& group : kGroups)
        if ((displayMode & group.bits) != 0) {
            providers[group.meshClass] = provider->GetMeshDataProvider(group.kind);
            any = any || providers[group.meshClass] != nullptr;
        }
    if (!any)
        return 0;
    CMeshAccess access(&object, provider->GetMaterialProvider(), this, provider, &fSystems);
    const bool interactive = provider->IsInteractive();
    // An interactive object always gets all its meshes, whatever was asked.
    if (meshID != kAllMeshes && !interactive)
        access.SetTargetMesh(meshID, static_cast<int32_t>(displayMode));
    if (interactive) {
        object.fInteractive = 1;
        VERIFYMSG(name, __LINE__, meshID == kAllMeshes, "interactive objects must tessellate all meshes on main thread");
        // Interactive objects skip the claim on the class state and call the provider directly, on
        // the calling thread. Only the solid and planar classes are built, and the provider's
        // return code is not used.
        for (uint32_t meshClass : {uint32_t(kSolidClass), uint32_t(kPlanarClass)}) {
            if (IMeshDataProvider* classProvider = providers[meshClass]) {
                classProvider->ProvideMeshes(&access);
                std::lock_guard<std::mutex> lock(object.fClassStateLock);
                object.fClassState[meshClass] = 8;
            }
        }
        return 0;
    }
    // Starts as failure and changes only when a provider runs. A request whose classes or level
    // were already claimed therefore returns 1.
    int32_t result = 1;
    for (const ClassGroup& group : kGroups)
        if ((displayMode & group.bits) != 0)
            TessellateMeshClass(object, providers[group.meshClass], deferLOD0, group.meshClass, access, meshID, level,
                                result);
    // The occluder answer also files the object's instances in the large
    // octrees, as a dynamic object's does.
    object.fIsOccluder = provider->IsOccluder() ? 1 : 0;
    object.fAutoScaleSize = provider->GetAutoScaleSize();
    return result;
}

void GraphicsEngine::SetupThread(bool release)
{
    if (ClientServices* client = fSystems.GetClientServices())
        client->SetupTessellationThread(release);
}

// Gives null without client services. The opaque pointer is cast back to IObjectProvider by
// BuildGraphicObject and ReleaseMeshData, so nothing of another type may be passed to them.
void* GraphicsEngine::AcquireMeshData(uint64_t hostID)
{
    ClientServices* client = fSystems.GetClientServices();
    return client ? client->AcquireMeshData(hostID) : nullptr;
}

void GraphicsEngine::ReleaseMeshData(void* meshData)
{
    if (ClientServices* client = fSystems.GetClientServices())
        client->ReleaseMeshData(static_cast<IObjectProvider*>(meshData));
}

bool GraphicsEngine::BuildGraphicObject(GraphicObject& object, void* meshData, uint16_t displayMode,
                                        int64_t meshIndex, int32_t level, bool workerThread)
{
    // A worker's whole-class build leaves each mesh's level 0 to the level
    // requests, as any deferred build does.
    const uint64_t meshID = meshIndex < 0 ? kAllMeshes : static_cast<uint64_t>(meshIndex);
    // A negative index stands for the whole class, so -1 becomes kAllMeshes while 5 stays mesh 5.
    // The integer result, where 0 is success, is turned into a bool.
    return NewBuildGraphicObject(object, static_cast<IObjectProvider*>(meshData), displayMode, meshID, level,
                                 workerThread) == 0;
}

void GraphicsEngine::ReportFailedInstance(uint64_t hostID, const void* sourcePtr)
{
    if (ClientServices* client = fSystems.GetClientServices())
        client->ReportFailedInstance(hostID, sourcePtr);
}

// The pointer refers to an element of the geometry engine's camera list, so it should not be kept
// across a change to that list.
const Camera* GraphicsEngine::FirstCamera()
{
    if (!fGeometryEngine || fGeometryEngine->GetCameras().empty())
        return nullptr;
    return &fGeometryEngine->GetCameras().front();
}

// Runs the pass only if nobody else is using the engine, and returns false when it was not run.
// The lock is tried and never waited for, and it stays held during the pass, so objects and
// cameras cannot change through locked calls meanwhile. A missing tessellation manager counts as
// idle.
bool GraphicsEngine::RunWhenIdle(const EvictionHost::Pass& pass)
{
    std::unique_lock<std::recursive_mutex> lock(fEngineLock, std::try_to_lock);
    if (!lock.owns_lock() || !fGeometryEngine)
        return false;
    const int32_t tessellationState = fTessellationMgr ? fTessellationMgr->JobState() : 0;
    FramerateMgr* framerate = fGeometryEngine->GetFramerateMgr();
    const bool framerateBusy = framerate != nullptr && framerate->IsBusy();
    if (tessellationState != 0 || framerateBusy)
        return false;
    pass(fObjects, fGeometryEngine->GetCameras());
    return true;
}

namespace {

void ApplyLayerVisibilities(std::map<uint64_t, GraphicObject>& objects, GeometryEngine* geometry,
                            const std::map<int32_t, int32_t>& visibilities)
{
    // Collects the addresses of objects in the map. A std::map does not move its nodes, so they
    // stay valid while nothing is erased. Only objects with an instance whose visibility really
    // differs are handed on.
    ObjectChangeSet changed;
    for (const auto& [layer, visibility] : visibilities)
        for (auto& [id, object] : objects)
            for (auto& [key, instance] : object.fInstances)
                if (static_cast<int32_t>(static_cast<uint32_t>(key.words[2])) == layer && instance.fKind != visibility) {
                    instance.fFlags = 0x04;
                    instance.fKind = visibility;
                    changed.insert(&object);
                }
    if (geometry != nullptr)
        geometry->ProcessChangeSet(changed, false);
}

}  // namespace

void GraphicsEngine::ChangeLayerVisibilities(std::map<int32_t, int32_t> visibilities)
{
    Entry entry(*this, "Quorv::GraphicsEngine::ChangeLayerVisibilities", __LINE__, false);
    if (entry.Proceed())
        ApplyLayerVisibilities(fObjects, fGeometryEngine.get(), visibilities);
    visibilities.clear();
}

void GraphicsEngine::ChangeLayerVisibility(int32_t layer, int32_t visibility)
{
    Entry entry(*this, "Quorv::GraphicsEngine::ChangeLayerVisibility", __LINE__, false);
    if (entry.Proceed())
        ApplyLayerVisibilities(fObjects, fGeometryEngine.get(), {{layer, visibility}});
}

// Checks the batch membership of the registered engine's objects, and does nothing when there is
// no registry or no engine.
void VerifyQuorv(Systems* systems)
{
    GraphicsEngine* engine = systems != nullptr ? systems->GetGraphicsEngine() : nullptr;
    if (engine != nullptr)
        VerifyBatchMembership(engine->fObjects);
}

void GraphicsEngine::CancelObjectTessellation(GraphicObject& object)
{
    if (!fTessellationMgr)
        return;
    // The manager's lock is held across the cancellation, and the call passes true where
    // Deinitialize, which does not take this lock, passes false.
    std::lock_guard<std::mutex> manager(fTessellationMgr->fLock);
    fTessellationMgr->CancelObjectJobs(object, true, true);
}

}  // namespace Quorv
