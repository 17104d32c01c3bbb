// The frame entry of the graphics engine and the geometry engine's scene
// rendering, and the console's entry (Debug, the host's script directories).
#include "enginecore/GraphicsEngine.h"
#include "console/ScriptConsole.h"

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Verify.h"
#include "common/ViewRecords.h"
#include "common/ClientServices.h"
#include "console/ScriptConsole.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/MeshVisit.h"
#include "geometryengine/Octree.h"
#include "gl/GLScope.h"
#include "gl/RenderingCapabilities.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/LightingEngine.h"
#include "platform/GLContext.h"
#include "renderengine/RenderBackings.h"

#include <chrono>
#include <exception>
#include <optional>

namespace Quorv {

namespace {

// Which octrees of a scene a frame's flags have culled and drawn. The screen
// octrees belong to the screen cameras.
bool OctreeWanted(const Scene& scene, const Octree* octree, uint16_t flags)
{
    const bool solids = (flags & (0x0001 | 0x0080 | 0x0400 | 0x0002 | 0x1000 | 0x0040)) != 0;
    const bool unfilled = (flags & (0x0001 | 0x0002 | 0x0080)) != 0;
    const bool wire = (flags & (0x0004 | 0x0400 | 0x0800)) != 0;
    const bool points = (flags & (0x0010 | 0x0080)) != 0;
    const bool planar = (flags & (0x0008 | 0x0200 | 0x0100 | 0x0400 | 0x0002 | 0x2000)) != 0;
    if (octree == scene.fSolidOctree.get() || octree == scene.fLargeSolidOctree.get())
        return solids;
    if (octree == scene.fUnfilledSolidOctree.get() || octree == scene.fLargeUnfilledSolidOctree.get())
        return unfilled;
    if (octree == scene.fWireFrameOctree.get() || octree == scene.fLargeWireFrameOctree.get())
        return wire;
    if (octree == scene.fPointOctree.get())
        return points;
    if (octree == scene.fPlanarOctree.get() || octree == scene.fLargePlanarOctree.get())
        return planar;
    return false;
}

}  // namespace

bool GeometryEngine::RenderScene(uint16_t flags, bool changed, int64_t& indices)
{
    return CullCameras(flags, changed, true, indices);
}

bool GeometryEngine::PreemptiveRenderScene(uint16_t flags, bool changed)
{
    int64_t indices = 0;
    return CullCameras(flags, changed, false, indices);
}

bool GeometryEngine::CullCameras(uint16_t flags, bool changed, bool draw, int64_t& indices)
{
    (void)changed;
    indices = 0;
    const char* const name = "Quorv::GeometryEngine::RenderScene";
    if (!VERIFYMSG(name, __LINE__, !fCameras.empty(), "No cameras available"))
        return false;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (engine == nullptr)
        return false;
    // The frame's cameras: the main one, then the additional ones not yet there.
    fCameras.resize(1);
    if (fScreenCameras.size() > 1)
        fScreenCameras.resize(1);
    AddAdditionalCameras();
    if (!VERIFYMSG(name, __LINE__, !fCameras.empty(), "No Cameras available, skipping rendering!"))
        return false;
    // A frame prepared ahead issues no occlusion queries: nothing is drawn
    // that could answer them.
    const bool occlusion = draw && (flags & (0x4000 | 0x0004)) == 0 &&
                           !((flags & 0x0040) != 0 && !fClipVolume.planes.empty());
    for (Camera& camera : fCameras) {
        camera.UpdateCombinedMatrix();
        UpdateFrustumPlanes(camera);
        std::set<BatchBacking*> touched;
        std::vector<Octree*> culled;
        for (const auto& [key, scene] : fScenes) {
            if (!scene || (camera.fSceneKey != 0 && camera.fSceneKey != key))
                continue;
            for (Octree* octree : scene->Octrees()) {
                if (octree == nullptr || !OctreeWanted(*scene, octree, flags))
                    continue;
                octree->Culling(camera.fCullingID).fOcclusionCullingEnabled = occlusion ? 1 : 0;
                CullResult result;
                OctreeCulling* culling = octree->ViewFrustumCull(camera, result);
                if (culling == nullptr)
                    continue;
                // The detail levels the camera needs go into the nodes'
                // batches before anything is queued.
                for (OctNode* node : culling->fRenderQueue) {
                    for (MeshInstancePair& pair : node->fObjects) {
                        MeshVisit visit;
                        visit.fMesh = pair.first;
                        visit.fInstance = pair.second;
                        visit.fRequestedLevel = -1;
                        visit.fCamera = &camera;
                        visit.fCameraID = camera.fCullingID;
                        visit.fEngine = engine;
                        visit.fNode = node;
                        visit.fTessellation = fTessellationMgr;
                        visit.fTouched = &touched;
                        // A level placed into its batch is shown to the
                        // camera by the next visit: both in this frame.
                        for (int step = 0; step < 2 && VisitMesh(visit); ++step) {
                        }
                    }
                }
                culled.push_back(octree);
            }
        }
        // Published, with their vertex arrays, before the batches are queued.
        if (RenderBackings* backings = engine->GetBatchBackings(); backings != nullptr && !touched.empty())
            backings->FlushAllBackings();
        if (!draw)
            continue;
        for (Octree* octree : culled) {
            int32_t request[2] = {-1, -1};
            octree->QueueGeometry(camera, 0, request, 3);
        }
        engine->PushCamera(&camera);
        // A crop's camera carries the crop's key as its id; the main camera is 0.
        const ScreenCropSetup crop = camera.fCameraID != 0 ? SetupScreenCrop(camera.fCameraID) : ScreenCropSetup{};
        indices += engine->Render();
        TeardownScreenCrop(crop, camera.fCameraID);
        engine->PopCamera();
    }
    if (draw)
        ShowDebugViews(*engine);
    return true;
}

bool GeometryEngine::FinalizeChanges(const std::map<uint64_t, GraphicObject>& objects)
{
    (void)objects;
    if (!ShaderPathInUse())
        return false;
    if (!VERIFYMSG("Quorv::GeometryEngine::FinalizeChanges", __LINE__, CurrentScene() != nullptr, "unexpected"))
        return false;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    return engine != nullptr && engine->VisitMeshesWith(nullptr, true, true);
}

bool GeometryEngine::RenderForCameras(std::vector<Camera>& cameras, uint32_t flags)
{
    Scene* scene = CurrentScene();
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (scene == nullptr || cameras.empty())
        return false;
    Camera& main = cameras.front();
    main.UpdateCombinedMatrix();
    UpdateFrustumPlanes(main);
    // The large solids first: the occluders stand in front of the rest.
    std::set<OctNode*> regular, interactive;
    for (Octree* octree : {scene->fLargeSolidOctree.get(), scene->fSolidOctree.get()}) {
        octree->Culling(main.fCullingID).fOcclusionCullingEnabled = 0;
        CullResult result;
        OctreeCulling* culling = octree->ViewFrustumCull(main, result);
        if (culling == nullptr)
            continue;
        regular.insert(culling->fRenderQueue.begin(), culling->fRenderQueue.end());
        interactive.insert(culling->fInteractiveQueue.begin(), culling->fInteractiveQueue.end());
    }
    const std::vector<Camera> views{main};
    // The interactive nodes are ready before anything is drawn; the rest
    // streams while the cameras draw.
    if (!interactive.empty()) {
        FramerateJobPtr job = NewCameraJob(fCurrentSceneKey, {interactive.begin(), interactive.end()}, views, {});
        job->fSequence = ~uint64_t(0);
        fInteractvieFramerateMgr->Submit(job);
        fInteractvieFramerateMgr->WaitForAll();
    }
    if (!regular.empty()) {
        FramerateJobPtr job = NewCameraJob(fCurrentSceneKey, {regular.begin(), regular.end()}, views, {});
        job->fSequence = ~uint64_t(0);
        fFramerateMgr->Submit(job);
    }
    if (engine == nullptr)
        return true;
    // The filled drawing of the points and solids with a deeper offset than
    // the frame's own: the transparent and unsorted transparent steps first,
    // then the opaque and the point steps. The culling takes no mode flags
    // here, so they select nothing yet.
    static constexpr uint8_t kTransparentSteps[3] = {0x10 | 0x20, 0, 0};
    static constexpr uint8_t kFilled[3] = {0x02, 0x08, 0};
    (void)flags;
    engine->PushTransparentQueues();
    engine->PushDepthRender(true);
    engine->SetPolygonOffset(5.0f, 14.0f);
    for (Camera& camera : cameras) {
        if (&camera != &main) {
            camera.UpdateCombinedMatrix();
            UpdateFrustumPlanes(camera);
        }
        for (Octree* octree : {scene->fPointOctree.get(), scene->fLargeSolidOctree.get(), scene->fSolidOctree.get()}) {
            if (&camera != &main || octree == scene->fPointOctree.get()) {
                CullResult result;
                if (octree->ViewFrustumCull(camera, result) == nullptr)
                    continue;
            }
            int32_t request[2] = {-1, -1};
            octree->QueueGeometry(camera, 1, request, 3);
        }
        if (!ShaderPathInUse())
            continue;
        engine->PushCamera(&camera);
        engine->Render(kTransparentSteps);
        engine->Render(kFilled);
        engine->PopCamera();
    }
    engine->SetPolygonOffset(0.0f, 0.0f);
    engine->PopDepthRender();
    engine->PopTransparentQueues();
    engine->ClearRenderQueues();
    return true;
}

void GeometryEngine::ShowDebugViews(IRenderEngine& engine)
{
    const EngineSettings& settings = EngineSettings::Get();
    if (settings.showDepthBuffer && !fCameras.empty())
        engine.ShowFrameDepth(fCameras.front());
    const int64_t shadowMap = settings.shadowMapToShow;
    if (shadowMap != -1)
        engine.ShowShadowMapDepth(shadowMap);
    const double shownFor = settings.quorvAssert;
    if (shownFor > 0) {
        const double sinceMs = static_cast<double>(SteadyNanoseconds() - settings.lastAssertTime) / 1e6;
        if (shownFor > sinceMs / 1000.0)
            engine.ShowAssertGraphic();
    }
}

bool GraphicsEngine::PrepareFrameData(uint16_t flags, uint64_t scene, bool interactive, int32_t pass)
{
    (void)interactive;
    // Without the full GL path nothing streams and nothing is tessellated.
    if (RenderingCapabilities::Instance().advancedRendering == 0)
        return false;
    bool texturesLeft = false;
    if (fMaterialMgr)
        texturesLeft = fMaterialMgr->ApplyPendingTextures(pass == 1 ? -1 : fMaterialMgr->fTextureBudgetMs);
    ObjectChangeSet finished;
    ClientServices* client = fSystems.GetClientServices();
    if (fTessellationMgr) {
        std::lock_guard<std::mutex> handoff(fFinishedLock);
        finished.swap(fFinishedObjects);
        const int64_t advance = static_cast<int64_t>(fFinishedCount);
        fFinishedCount = 0;
        if (advance > 0 && fProgressRemaining > 0) {
            if (client != nullptr)
                client->StepProgress(static_cast<int32_t>(std::min<int64_t>(advance, fProgressRemaining)));
            fProgressRemaining -= static_cast<int32_t>(std::min<int64_t>(advance, fProgressRemaining));
        }
        if (fProgressRemaining > 0 && fTessellationMgr->JobState() == 0)
            fProgressRemaining = 0;
    }
    // Finished tessellation goes into the octrees before anything new is queued.
    if (fGeometryEngine && !finished.empty())
        fGeometryEngine->ProcessChangeSet(finished, true);
    // The host's progress indicator, for more than ten objects to build.
    const bool kinds[4] = {(flags & (0x0001 | 0x0002 | 0x0040 | 0x0080 | 0x0400)) != 0,
                           (flags & (0x0004 | 0x0400)) != 0, (flags & (0x0008 | 0x0100 | 0x0200)) != 0,
                           (flags & 0x0010) != 0};
    size_t waiting = 0;
    for (int kind = 0; kind < 3; ++kind)
        waiting += kinds[kind] ? fDeferredTessellation[kind].size() : 0;
    if (waiting > 10 && (flags & 0x4000) == 0) {
        fProgressRemaining = static_cast<int32_t>(waiting);
        fProgressOpen = true;
        if (client != nullptr)
            client->OpenProgress("Geometry", fProgressRemaining);
    }
    if (fProgressOpen && fProgressRemaining < 1) {
        fProgressOpen = false;
        if (client != nullptr)
            client->CloseProgress();
    }
    if (fTessellationMgr) {
        for (int kind = 0; kind < 4; ++kind) {
            if (!kinds[kind])
                continue;
            for (GraphicObject* object : fDeferredTessellation[kind]) {
                {
                    std::lock_guard<std::mutex> states(object->fClassStateLock);
                    if (object->fClassState[kind] != 1)
                        continue;
                }
                auto job = std::make_shared<TessellateGeometryJob>();
                job->fObject = object;
                job->fCreatorData = reinterpret_cast<void*>(static_cast<uintptr_t>(scene));
                job->fMeshIndex = -1;
                job->fLevel = -1;
                job->fDisplayMode = flags;
                fTessellationMgr->AddJob(job);
            }
            fDeferredTessellation[kind].clear();
        }
        fTessellationMgr->UpdateOrder(1.0);
    }
    return texturesLeft;
}

void GraphicsEngine::DrainTessellation()
{
    if (!fTessellationMgr)
        return;
    // The workers hand their results over themselves; waiting for an idle
    // pool leaves every result in the hand-over set.
    std::lock_guard<std::mutex> manager(fTessellationMgr->fLock);
    fTessellationMgr->WaitForAll();
}

void GraphicsEngine::CompleteFrameData(uint16_t flags, uint64_t scene, bool interactive)
{
    FramerateMgr* framerate = fGeometryEngine ? fGeometryEngine->GetFramerateMgr() : nullptr;
    if (framerate != nullptr)
        framerate->CancelAllAndWait(false);
    PrepareFrameData(flags, scene, interactive, 0);
    // Twice: what the first round streams can ask for more tessellation.
    for (int round = 0; round < 2; ++round) {
        DrainTessellation();
        PreemptiveRenderScene(flags, scene);
        if (framerate != nullptr)
            framerate->WaitForAll();
    }
    PrepareFrameData(flags, scene, interactive, 1);
    if (IRenderEngine* render = fSystems.RenderEngineIfAny())
        if (RenderBackings* backings = render->GetBatchBackings())
            backings->FlushAllBackings();
}

bool GraphicsEngine::PreemptiveRenderScene(uint16_t flags, uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::PreemptiveRenderScene", __LINE__, true);
    if (!entry.Proceed())
        return false;
    ++fPreemptiveFrames;
    if (!fGeometryEngine)
        return true;
    const GeometryEngine::SceneSelection current = fGeometryEngine->SelectScene(scene);
    PrepareFrameData(flags, scene, true, 0);
    const bool finalized = fGeometryEngine->FinalizeChanges(fObjects);
    if (fGeometryEngine->GetCameras().empty())
        return true;
    // The cameras' culling places the levels they need, so the next frame
    // finds them in their batches.
    fGeometryEngine->PreemptiveRenderScene(flags, finalized || fVisibleSetChanged);
    return false;
}

int32_t GraphicsEngine::RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientColorTexture,
                                    int32_t clientDepthTexture, const RenderOptions* options, uint16_t flags,
                                    uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::RenderScene", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    static const RenderOptions kDefaultOptions;
    const RenderOptions& shading = options != nullptr ? *options : kDefaultOptions;
    if (!EngineSettings::Get().staticFrameRenderEnabled && shading.staticFrame == 0)
        return 0;
    IRenderEngine* renderEngine = fSystems.RenderEngineIfAny();
    if (renderEngine == nullptr)
        return 1;
    // The host makes its context current before every frame; without one
    // nothing may touch GL.
    if (Platform::GetCurrentContext() == nullptr)
        return 1;
    const int32_t width = viewport != nullptr ? viewport[2] : 0, height = viewport != nullptr ? viewport[3] : 0;
    // Exhausted memory unwinds every layer of the frame to here; the host
    // gets the answer and may try again with less. The engine lock is a
    // scope guard, so it is given back on every path.
    try {
        if (shading.completeData != 0)
            CompleteFrameData(flags, scene, shading.staticFrame != 0);
        // The frame's scene is current while it is prepared and drawn; the
        // one before comes back on every way out.
        std::optional<GeometryEngine::SceneSelection> current;
        if (fGeometryEngine) {
            current.emplace(fGeometryEngine->SelectScene(scene));
            renderEngine->SetPlanarDimming(fGeometryEngine->GetOptions(scene).deEmphasisFactor);
        }
        const bool texturesLeft = PrepareFrameData(flags, scene, shading.staticFrame != 0, 0);
        const bool finalized = fGeometryEngine && fGeometryEngine->FinalizeChanges(fObjects);
        const bool changed = texturesLeft || finalized || fVisibleSetChanged;
        // The host's tile, every frame: zero counts say the frame is not tiled.
        const double tileView[4] = {static_cast<double>(fTileRender.frame[0]), static_cast<double>(fTileRender.frame[1]),
                                    static_cast<double>(fTileRender.frame[2]),
                                    static_cast<double>(fTileRender.frame[3])};
        const int32_t* tile = fTileRender.values;
        renderEngine->SetEffectViewport(tileView, tile[0], tile[1], tile[2], tile[3], tile[4], tile[5],
                                        fTileRender.flag);
        renderEngine->SetShadingOptions(shading);
        if (width > 0 && height > 0 && fGeometryEngine) {
            for (Camera& camera : fGeometryEngine->fCameras)
                if (camera.fViewport[2] <= 0 || camera.fViewport[3] <= 0)
                    std::copy(viewport, viewport + 4, camera.fViewport);
            renderEngine->SetClientFBO(clientFramebuffer, clientColorTexture, clientDepthTexture, width, height);
            renderEngine->PushGLState(flags, false);
            if ((flags & 0x0080) != 0)
                renderEngine->PushDepthRender(true);
            renderEngine->BeginFrame(flags, true);
            if ((flags & (0x0080 | 0x0100)) == 0) {
                // A skybox first; any other background when there is none.
                Camera* first = fGeometryEngine->fCameras.empty() ? nullptr : &fGeometryEngine->fCameras.front();
                if (first == nullptr || !renderEngine->DrawSkybox(*first))
                    renderEngine->RenderBackground();
            }
            const bool lit = (flags & 0x0001) != 0 && fLightingEngine;
            if (lit) {
                fLightingEngine->UpdateLights();
                fLightingEngine->BeginShadowFrame();
            }
            GL::FrameStats::BeginFrame();
            const auto start = std::chrono::steady_clock::now();
            int64_t indices = 0;
            BeginOctnodeCaptureFrame();
            const bool drawn = fGeometryEngine->RenderScene(flags, changed, indices);
            EndOctnodeCaptureFrame();
            fVisibleSetChanged = false;
            // Without a client framebuffer the engine drew into its own target.
            if (clientFramebuffer == 0)
                renderEngine->PresentOwnTarget(viewport[0], viewport[1], width, height, 0);
            if (lit) {
                fLightingEngine->EndShadowFrame();
                fLightingEngine->ClearLights();
            }
            if ((flags & 0x0080) != 0)
                renderEngine->PopDepthRender();
            renderEngine->PopGLState(false);
            GL::FrameStats::EndFrame();
            // The ring of the last four frames' index counts.
            EngineSettings& settings = EngineSettings::Get();
            const int64_t slot = settings.indicesRenderedPosition;
            settings.indicesRenderedHistory[slot & 3] = static_cast<uint64_t>(indices);
            settings.indicesRenderedPosition = (slot + 1) % 4;
            if (settings.logIndicesRendered) {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                LogMessage("Quorv::GraphicsEngine::RenderScene", __LINE__, "indices rendered = %d (%s, %.2f ms)",
                           static_cast<int>(indices), drawn ? "drawn" : "no camera", ms);
            }
        } else {
            renderEngine->Render();
        }
    } catch (const Quorv_MemoryException&) {
        return 2;
    } catch (const Quorv_VRAMException&) {
        return 2;
    } catch (...) {
        return 1;
    }
    return 0;
}

int32_t GraphicsEngine::RenderDynamicObjects(uint16_t flags, int32_t kindMask, int32_t option, uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::RenderDynamicObjects", __LINE__, true);
    if (!entry.Proceed() || fDynamicObjects.empty() || !fGeometryEngine)
        return 0;
    IRenderEngine* render = fSystems.RenderEngineIfAny();
    std::vector<Camera>& cameras = fGeometryEngine->fCameras;
    std::vector<Camera>& screenCameras = fGeometryEngine->fScreenCameras;
    if (render == nullptr || cameras.empty())
        return 0;
    render->PushGLState(flags, true);
    if (fLightingEngine)
        fLightingEngine->UpdateLights();
    UpdateFrustumPlanes(cameras.front());
    if (!screenCameras.empty())
        UpdateFrustumPlanes(screenCameras.front());
    render->PushCamera(&cameras.front());
    const int32_t lights = render->BeginFixedFunction();
    for (auto& [id, object] : fDynamicObjects) {
        (void)id;
        for (auto& [key, instance] : object.fInstances) {
            (void)key;
            // Dynamic instances carry presence bit 0x4; the mask picks among
            // them, and an instance of no scene is drawn in every scene.
            const bool dynamic = (instance.fPresence & 0x4) != 0;
            const bool wanted = (instance.fPresence & static_cast<uint32_t>(kindMask)) != 0;
            const bool inScene = instance.fSceneKey == scene || instance.fSceneKey == 0 ||
                                 instance.fSceneKey == ~uint64_t(0);
            if (!dynamic || !wanted || instance.fKind == 3 || !inScene)
                continue;
            Camera& camera =
                instance.fOctreeSelector != 0 && !screenCameras.empty() ? screenCameras.front() : cameras.front();
            render->DrawFixedFunction(object, instance, flags, camera, lights, static_cast<uint8_t>(option));
        }
    }
    render->EndFixedFunction(lights);
    render->PopCamera();
    if (fLightingEngine)
        fLightingEngine->ClearLights();
    render->PopGLState(true);
    return 0;
}

std::string GraphicsEngine::Debug(const std::string& commandLine)
{
    std::lock_guard<std::recursive_mutex> lock(fEngineLock);
    if (EngineSettings::Get().logInterfaceCalls != 0)
        TraceMsg("Quorv::GraphicsEngine::Debug", __LINE__, "interface func ");
    if (commandLine == "quorvPause") {
        if (!fPaused && fGeometryEngine) {
            fGeometryEngine->GetFramerateMgr()->Pause();
            fGeometryEngine->GetInteractiveFramerateMgr()->Pause();
        }
        fPaused = true;
        EngineSettings::Get().paused = true;
        return "ok";
    }
    if (commandLine == "quorvResume") {
        if (fPaused && fGeometryEngine) {
            fGeometryEngine->GetFramerateMgr()->Resume();
            fGeometryEngine->GetInteractiveFramerateMgr()->Resume();
        }
        fPaused = false;
        EngineSettings::Get().paused = false;
        return "ok";
    }
    return ExecuteScriptCommand(&fSystems, commandLine);
}

void GraphicsEngine::AddScriptDirectory(std::shared_ptr<IConsoleDirectory> directory)
{
    Entry entry(*this, "Quorv::GraphicsEngine::AddScriptDirectory", __LINE__, true);
    if (entry.Proceed() && directory)
        fScriptDirectories.push_back(std::move(directory));
}

std::vector<std::shared_ptr<IConsoleDirectory>> GraphicsEngine::GetScriptDirectories()
{
    std::lock_guard<std::recursive_mutex> lock(fEngineLock);
    return fScriptDirectories;
}

}  // namespace Quorv
