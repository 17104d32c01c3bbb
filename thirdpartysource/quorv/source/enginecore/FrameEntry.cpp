// The frame entry of the graphics engine and the geometry engine's scene
// rendering, and the console's entry (Debug, the host's script directories).
#include "enginecore/GraphicsEngine.h"
#include "common/IGraphicsEngine.h"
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
#include "geometryengine/RenderSorts.h"
#include "gl/GLScope.h"
#include "gl/RenderingCapabilities.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/LightingEngine.h"
#include "platform/GLContext.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"

#include <cstring>
#include <chrono>
#include <exception>
#include <optional>
#include <system_error>

namespace Quorv {

namespace {

// Pass-flag bytes of the render engine's Render.
constexpr uint8_t kOpaqueStep = 0x02;
constexpr uint8_t kOpaqueCapsStep = 0x04;
constexpr uint8_t kLineStep = 0x08;
constexpr uint8_t kTransparentStep = 0x10;
constexpr uint8_t kUnsortedStep = 0x20;
constexpr uint8_t kTransparentCapsStep = 0x40;
constexpr uint8_t kPlanarStep = 0x80;
constexpr uint8_t kScreenStep = 0x01;   // byte 1
constexpr uint8_t kPlanarToo = 0x02;    // byte 1
constexpr uint8_t kHiddenLine = 0x04;   // byte 1
constexpr uint8_t kPointStep = 0x08;    // byte 1
constexpr uint8_t kOcclusionStep = 0x10;  // byte 1
constexpr uint8_t kBehindDepth = 0x40;  // byte 1

constexpr uint16_t kPlanarFlags = 0x0008 | 0x0200 | 0x2000;

bool RenderingAvailable() { return ShaderPathInUse(); }

}  // namespace

bool GeometryEngine::RenderScene(uint16_t flags, bool changed, int64_t& indices)
try {
    indices = 0;
    const char* const name = "Quorv::GeometryEngine::RenderScene";
    if (!VERIFYMSG(name, __LINE__, !fCameras.empty(), "No cameras available"))
        return false;
    std::copy(fCameras.front().fViewport, fCameras.front().fViewport + 4, fBackgroundCamera.fViewport);
    // An armed octnode capture is filled by the first frame that has a
    // camera to draw with; a frame without one leaves it armed.
    BeginOctnodeCaptureFrame();
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    // Without a render engine every pass would draw through a null pointer:
    // no frame.
    if (engine == nullptr)
        return false;
    fFrameFlags = flags;
    fSectionCapsOn = !fClipVolume.planes.empty() && (flags & 0x0040) != 0;
    if (!VERIFYMSG(name, __LINE__, !fCameras.empty(), "No Cameras available, skipping rendering!"))
        return false;
    CullAndSchedule(flags, changed, true);

    const DebugSettings& settings = DebugSettings::Get();
    const SceneOptions& options = *GetOptions(fCurrentSceneKey);
    bool drawn = true;
    if (settings.hiddenLinePostProcessEnabled != 0 && (flags & 0x0400) != 0 &&
        (options.screenFilter != 0 || options.edges != 0 || options.ambientOcclusion != 0)) {
        drawn = RenderHiddenLinePostProcess(*engine, flags, indices);
    } else {
        engine->BeginFrame(flags, true);
        DrawBackground(*engine, flags);
        // The host's own drawing goes under the scene, with GL's own state.
        if (settings.clientDrawEnabled && RenderingAvailable() && !settings.forceBasicGL) {
            // The render engine also forgets its current program, so that
            // its next pass binds one again.
            if (auto* render = dynamic_cast<RenderEngine*>(engine))
                render->ReleaseProgram();
            else
                GL::UseProgram(0);
            if (ClientServices* client = fSystems->GetClientServices())
                client->ClientDraw();
        }

        const bool toClient = (flags & 0x4000) != 0;
        if (toClient)
            engine->BindOutputFrameBuffer(true);
        engine->PushAutoRotatingCamera(&fCameras.front());
        if (fSectionCapsOn) {
            engine->EnableSectionCaps();
            SendSectionCapParameters(*engine);
            SetSectionCapMarks(true);
        }
        if ((flags & (0x0001 | 0x1000)) != 0 || fSectionCapsOn)
            indices += OpaquePass(*engine, flags);
        engine->PushCamera(&fCameras.front());
        engine->RenderPostProcessing(false, true, true);
        engine->PopCamera();
        if ((flags & 0x0400) != 0) {
            engine->ClearDepthBuffer();
            indices += FilledAndOffsetPass(*engine, false, false, false, false, true, true);
            indices += PlanarPassWithOffset(*engine);
            engine->ClearRenderQueues();
        }
        if ((flags & (0x0004 | 0x0400 | 0x0800)) != 0) {
            engine->PushLineSmoothing(settings.lineSmoothingEnabled && (flags & 0x0400) != 0);
            indices += WireframePass(*engine, flags);
            engine->PopLineSmoothing();
        }
        engine->BindOutputFrameBuffer(toClient);
        if ((flags & 0x0010) != 0)
            indices += PointPass(*engine);
        engine->SelectClientColorTexture();
        if (!fClipVolume.planes.empty())
            SendSectionCapParameters(*engine);
        if ((flags & 0x0002) != 0) {
            indices += FilledAndOffsetPass(*engine, false, true, false, false, false, true);
            engine->ClearRenderQueues();
            indices += UnfilledSolidPass(*engine);
        }
        if ((flags & kPlanarFlags) != 0)
            indices += PlanarPassWithCrops(*engine, flags);
        // Screen objects face the first screen camera.
        const Camera* screenFacing = fScreenCameras.empty() ? nullptr : &fScreenCameras.front();
        if (toClient && (flags & kPlanarFlags) != 0) {
            engine->PushAutoRotatingCamera(screenFacing);
            indices += ScreenObjectPass(*engine, false);
            engine->PopAutoRotatingCamera();
            engine->ClearPlanarQueues();
        }
        if (settings.transparentRenderEnabled)
            indices += TransparentPass(*engine, flags);
        if (!toClient && (flags & kPlanarFlags) != 0) {
            engine->PushAutoRotatingCamera(screenFacing);
            indices += ScreenObjectPass(*engine, true);
            engine->PopAutoRotatingCamera();
            engine->ClearPlanarQueues();
            engine->ClearTransparentQueues();
        }
        if ((flags & 0x0100) != 0)
            indices += PlanarPassWithoutOffset(*engine);
        engine->ClearColorTextureSelection();
        if (fSectionCapsOn) {
            engine->DisableSectionCaps();
            SetSectionCapMarks(false);
        }
        engine->PopAutoRotatingCamera();
        // The client framebuffer's level of this frame is dropped again;
        // the static-frame pass below still draws into the client target.
        if (toClient)
            engine->BindOutputFrameBuffer(false);

        // A static frame lays the depth of its solids, unfilled solids and plan
        // objects once more over a fresh depth buffer, offset behind what was
        // drawn. Depth only: the colours of the lines and transparent objects
        // drawn over the solids stay.
        if ((flags & 0x0004) == 0 && fShadingOptions.staticFrame == 0) {
            const double clearDepth = *engine->GetClearDepth();
            engine->SetClearDepth(1.0);
            engine->ClearDepthBuffer();
            indices += FilledAndOffsetPass(*engine, true, false, false, false, false, true);
            indices += UnfilledSolidPassWithOffset(*engine);
            indices += PlanarPassWithOffset(*engine);
            engine->SetClearDepth(clearDepth);
        }
    }
    // The occlusion queries the culling issued for this frame.
    const uint8_t occlusion[3] = {0, kOcclusionStep, 0};
    if (!engine->AreQueuesEmpty(occlusion)) {
        engine->PushCamera(&fCameras.front());
        engine->Render(occlusion);
        engine->PopCamera();
    }
    // Nothing queued or culled for this frame is left for the next one.
    for (Camera& camera : fCameras)
        if (Scene* scene = CurrentScene())
            for (Octree* octree : scene->Octrees())
                if (octree != nullptr)
                    ResetCameraNodeLists(*octree, camera);
    engine->ClearRenderQueues();
    engine->ClearTransparentQueues();
    ShowDebugViews(*engine);
    // The ring of the last four frames' index counts; a frame that had no
    // camera to draw with never gets here and counts as no frame.
    DebugSettings& counters = DebugSettings::Get();
    const int64_t slot = counters.indicesRenderedPosition;
    counters.indicesRenderedHistory[slot & 3] = static_cast<uint64_t>(indices);
    counters.indicesRenderedPosition = (slot + 1) % 4;
    if (counters.logIndicesRendered) {
        char line[kVerifyTextSize];
        LogMessage(line, "Quorv::GraphicsEngine::RenderScene", __LINE__, "indices rendered = %d", static_cast<int>(indices));
    }
    EndOctnodeCaptureFrame();
    return drawn;
} catch (const std::bad_alloc&) {
    RaiseMemoryException(__LINE__, kGeometryEngineSource);
}

void GeometryEngine::DrawBackground(IRenderEngine& engine, uint16_t flags)
{
    if ((flags & (0x0080 | 0x0100 | 0x0002)) != 0)
        return;
    // A skybox first; the other kinds of background when there is none;
    // the horizon when there is no background at all.
    if (!engine.DrawSkybox(fCameras.front()) && !engine.RenderBackground(fBackgroundCamera))
        engine.DrawHorizon(fCameras.front());
}

bool GeometryEngine::RenderHiddenLinePostProcess(IRenderEngine& engine, uint16_t flags, int64_t& indices)
{
    // The facing camera is popped however the frame ends: left pushed, the
    // render engine's stack would grow by one every such frame and keep a
    // pointer into this engine after it is gone.
    struct FacingScope {
        IRenderEngine& engine;
        bool pushed = false;
        bool colourOff = false;
        bool colour = true;
        ~FacingScope()
        {
            if (colourOff)
                engine.SetColorAttachment0(colour);
            if (pushed)
                engine.PopAutoRotatingCamera();
        }
    } facing{engine};
    try {
        engine.BeginFrame(flags, true);
        engine.PushAutoRotatingCamera(&fCameras.front());
        facing.pushed = true;
        DrawBackground(engine, flags);
        // Depth only first: the lines then meet the scene's surfaces.
        facing.colour = engine.SetColorAttachment0(false);
        facing.colourOff = true;
        indices += FilledAndOffsetPass(engine, true, true, false, true, false, false);
        facing.colourOff = false;
        engine.SetColorAttachment0(facing.colour);
        indices += WireframePass(engine, flags);
        engine.ClearRenderQueues();
        engine.PushCamera(&fCameras.front());
        engine.RenderPostProcessing(true, false, true);
        engine.PopCamera();
        engine.BindOutputFrameBuffer(false);
        // The screen objects of this path turn with the main facing camera.
        if ((flags & 0x0020) != 0)
            indices += ScreenObjectPass(engine, false);
        return true;
    } catch (...) {
        return false;
    }
}

void GeometryEngine::SendSectionCapParameters(IRenderEngine& engine)
{
    engine.SetSectionCapParameters(fClipVolume.points, fClipVolume.planes, fClipVolume.center, fClipVolume.halfSize,
                                   fClipVolume.colors[0], fClipVolume.colors[1]);
}

void GeometryEngine::SetSectionCapMarks(bool on)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return;
    for (Octree* octree : {scene->fSolidOctree.get(), scene->fLargeSolidOctree.get(),
                           scene->fUnfilledSolidOctree.get(), scene->fLargeUnfilledSolidOctree.get(),
                           scene->fWireFrameOctree.get(), scene->fLargeWireFrameOctree.get(),
                           scene->fPlanarOctree.get(), scene->fLargePlanarOctree.get()})
        if (octree != nullptr)
            octree->fSectionCapMark = on ? 1 : 0;
}

bool GeometryEngine::PreemptiveRenderScene(uint16_t flags, bool changed)
{
    if (!VERIFYMSG("Quorv::GeometryEngine::PreemptiveRenderScene", __LINE__, !fCameras.empty(),
                   "No cameras available"))
        return false;
    CullAndSchedule(flags, changed, false);
    return true;
}

void GeometryEngine::ResetCameraNodeLists(Octree& octree, const Camera& camera)
{
    OctreeCulling& culling = octree.Culling(camera.fCullingID);
    culling.fRenderQueue.clear();
    culling.fInteractiveQueue.clear();
}

void GeometryEngine::CullAndSchedule(uint16_t flags, bool changed, bool forDrawing)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return;
    const bool occlusion = (flags & (0x4000 | 0x0004)) == 0 &&
                           !((flags & 0x0040) != 0 && !fClipVolume.planes.empty()) &&
                           fShadingOptions.staticFrame != 0;
    for (Octree* octree : {scene->fSolidOctree.get(), scene->fLargeSolidOctree.get(),
                           scene->fUnfilledSolidOctree.get(), scene->fLargeUnfilledSolidOctree.get(),
                           scene->fWireFrameOctree.get(), scene->fLargeWireFrameOctree.get()})
        if (octree != nullptr)
            for (auto& entry : octree->fCullings)
                entry.value.fOcclusionCullingEnabled = occlusion ? 1 : 0;

    // One culling per identifier: cameras sharing one (a crop's camera
    // copied from the main camera) keep the last of them.
    auto byIdentifier = [this](std::vector<Camera>& cameras, std::map<uint64_t, Camera*>& cull,
                               std::map<uint64_t, uint64_t>& ids) {
        for (Camera& camera : cameras) {
            UpdateFrustumPlanes(camera);
            cull[camera.fCullingID] = &camera;
            ids[camera.fCameraID] = camera.fCullingID;
        }
    };
    std::map<uint64_t, Camera*> views, screens;
    std::map<uint64_t, uint64_t> viewIDs, screenIDs;
    byIdentifier(fCameras, views, viewIDs);
    // The two collections are plain node sets, not sets per camera: the
    // frame-rate job they become, whose description defines its node set,
    // holds one set of node pointers, where the culling's description merges
    // the cameras' nodes keyed by camera. Each camera's own lists stay in
    // its culling record.
    std::set<OctNode*> regular, interactive;
    // The frame's own rules tell each culling whether its kind is drawn
    // behind the depth buffer (0x1000 solids, 0x0800 wireframe, 0x2000
    // planar); the octree culling's rules, which define the culling, take
    // no such word and give it no effect, so those bits only choose which
    // octrees are culled, like the plain bits of each kind.
    auto cull = [&](Camera& camera, Octree* octree) {
        if (octree == nullptr)
            return;
        CullResult result;
        OctreeCulling* culling = octree->ViewFrustumCull(camera, result);
        if (culling == nullptr)
            return;
        regular.insert(culling->fRenderQueue.begin(), culling->fRenderQueue.end());
        interactive.insert(culling->fInteractiveQueue.begin(), culling->fInteractiveQueue.end());
    };
    for (auto& [id, camera] : views) {
        (void)id;
        if ((flags & (0x0001 | 0x0080 | 0x0400 | 0x0002 | 0x1000 | 0x0040)) != 0) {
            cull(*camera, scene->fSolidOctree.get());
            cull(*camera, scene->fLargeSolidOctree.get());
        }
        if ((flags & (0x0001 | 0x0002 | 0x0080)) != 0) {
            cull(*camera, scene->fUnfilledSolidOctree.get());
            cull(*camera, scene->fLargeUnfilledSolidOctree.get());
        }
        if ((flags & (0x0004 | 0x0400 | 0x0800)) != 0) {
            cull(*camera, scene->fWireFrameOctree.get());
            cull(*camera, scene->fLargeWireFrameOctree.get());
        }
        if ((flags & (0x0010 | 0x0080)) != 0)
            cull(*camera, scene->fPointOctree.get());
        if ((flags & (0x0008 | 0x0200 | 0x0100 | 0x0400 | 0x0002 | 0x2000)) != 0) {
            cull(*camera, scene->fPlanarOctree.get());
            cull(*camera, scene->fLargePlanarOctree.get());
        }
    }
    if ((flags & 0x0020) != 0) {
        byIdentifier(fScreenCameras, screens, screenIDs);
        for (auto& [id, camera] : screens) {
            (void)id;
            cull(*camera, scene->fScreenOctree.get());
            cull(*camera, scene->fLargeScreenOctree.get());
        }
    }
    std::vector<Camera> viewList, screenList;
    for (const auto& [id, camera] : views)
        viewList.push_back(*camera);
    for (const auto& [id, camera] : screens)
        screenList.push_back(*camera);
    auto job = [&](const std::set<OctNode*>& nodes, uint8_t enabled) {
        FramerateJobPtr made = NewCameraJob(fCurrentSceneKey, {nodes.begin(), nodes.end()}, viewList, screenList);
        made->fIdleJob = changed ? 1 : 0;
        made->fEnabled = enabled;
        // A scene drawing's jobs carry its render-mode flags (every other job all ones).
        made->fSequence = flags;
        // Every camera id reaches the culling of the last camera carrying it.
        made->fCameraCullingIDs = viewIDs;
        made->fScreenCameraCullingIDs = screenIDs;
        return made;
    };
    // The nodes the camera reaches into are ready before anything is drawn.
    if (!interactive.empty()) {
        fInteractvieFramerateMgr->Submit(job(interactive, 0));
        fInteractvieFramerateMgr->WaitForAll();
    }
    // The rest streams on the worker while the frame is drawn; what it
    // places shows in the frames after it (a frame that asks for complete
    // data waits for it before it is drawn).
    if (!regular.empty())
        fFramerateMgr->Submit(job(regular, forDrawing ? 1 : 0));
}

int64_t GeometryEngine::DrawPass(IRenderEngine& engine, std::vector<Camera>& cameras, const PassSpec& pass)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    int64_t total = 0;
    bool offsetOn = false;
    for (Camera& camera : cameras) {
        if (!pass.fEveryCamera && camera.fSceneKey != 0 && camera.fSceneKey != fCurrentSceneKey)
            continue;
        for (Octree* octree : pass.fOctrees) {
            if (octree == nullptr)
                continue;
            int32_t request[2] = {-1, -1};
            octree->QueueGeometry(camera, pass.fQueueFlag, request, 3);
        }
        if (engine.AreQueuesEmpty(pass.fFlags) &&
            (pass.fAlsoDrawn == nullptr || engine.AreQueuesEmpty(pass.fAlsoDrawn)))
            continue;
        if (pass.fOffset && !offsetOn) {
            engine.PushDepthRender(pass.fOffsetDepthOnly);
            engine.SetPolygonOffset(pass.fOffsetValues[0], pass.fOffsetValues[1]);
            engine.PushAutoRotatingCamera(!fCameras.empty() ? &fCameras.front() : &cameras.front());
            offsetOn = true;
        }
        engine.PushCamera(&camera);
        const ScreenCropSetup crop = camera.fCameraID != 0 ? SetupScreenCrop(camera.fCameraID) : ScreenCropSetup{};
        try {
            if (RenderingAvailable()) {
                if (pass.fDraw)
                    total += pass.fDraw(camera);
                else
                    total += engine.Render(pass.fFlags);
            }
        } catch (...) {
            // A failed draw leaves the engine's stacks as the pass found them.
            TeardownScreenCrop(crop, camera.fCameraID);
            engine.PopCamera();
            if (offsetOn) {
                engine.SetPolygonOffset(0.0f, 0.0f);
                engine.PopDepthRender();
                engine.PopAutoRotatingCamera();
            }
            throw;
        }
        TeardownScreenCrop(crop, camera.fCameraID);
        engine.PopCamera();
        if (pass.fAfterCamera)
            pass.fAfterCamera();
    }
    if (offsetOn) {
        engine.SetPolygonOffset(0.0f, 0.0f);
        engine.PopDepthRender();
        engine.PopAutoRotatingCamera();
    }
    return total;
}

int64_t GeometryEngine::OpaquePass(IRenderEngine& engine, uint16_t flags)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fSolidOctree.get(), scene->fLargeSolidOctree.get(), scene->fUnfilledSolidOctree.get(),
                     scene->fLargeUnfilledSolidOctree.get()};
    pass.fFlags[0] = static_cast<uint8_t>(kOpaqueStep | (fSectionCapsOn ? kOpaqueCapsStep : 0));
    const uint8_t lines[3] = {kLineStep, 0, 0};
    if ((flags & 0x0001) != 0)
        pass.fAlsoDrawn = lines;
    uint64_t previous = ~uint64_t(0);
    pass.fDraw = [&](Camera& camera) {
        if (fSectionCapsOn && camera.fCameraID == 0) {
            engine.EnableSectionCaps();
            if (camera.fCameraID != previous)
                engine.UpdateSectionCapClipPlanes();
        } else {
            engine.DisableSectionCaps();
        }
        previous = camera.fCameraID;
        int64_t drawn = engine.Render(pass.fFlags);
        engine.RenderGroundShadows();
        engine.RenderPostProcessing(true, false, false);
        if ((flags & 0x0001) != 0)
            drawn += engine.Render(lines);
        return drawn;
    };
    return DrawPass(engine, fCameras, pass);
}

int64_t GeometryEngine::FilledAndOffsetPass(IRenderEngine& engine, bool points, bool planar, bool wire,
                                            bool unfilled, bool transparentFirst, bool depthOnly,
                                            const OffsetPassCall& call)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargeSolidOctree.get(), scene->fSolidOctree.get()};
    if (points)
        pass.fOctrees.insert(pass.fOctrees.begin(), scene->fPointOctree.get());
    if (wire)
        for (Octree* octree : {scene->fUnfilledSolidOctree.get(), scene->fLargeWireFrameOctree.get(),
                               scene->fWireFrameOctree.get()})
            pass.fOctrees.push_back(octree);
    if (planar)
        for (Octree* octree : {scene->fLargePlanarOctree.get(), scene->fPlanarOctree.get()})
            pass.fOctrees.push_back(octree);
    if (unfilled)
        for (Octree* octree : {scene->fLargeUnfilledSolidOctree.get(), scene->fUnfilledSolidOctree.get()})
            pass.fOctrees.push_back(octree);
    pass.fQueueFlag = call.fQueueByte;
    pass.fEveryCamera = true;
    pass.fOffset = true;
    pass.fOffsetDepthOnly = depthOnly;
    pass.fOffsetValues[0] = call.fOffset[0];
    pass.fOffsetValues[1] = call.fOffset[1];
    pass.fFlags[0] =
        static_cast<uint8_t>(kOpaqueStep | (wire || unfilled ? kLineStep : 0) | (planar ? kPlanarStep : 0));
    pass.fFlags[1] = kPointStep;
    pass.fFlags[2] = call.fPassBits;
    const uint8_t transparent[3] = {kTransparentStep | kUnsortedStep, 0, 0};
    if (transparentFirst)
        pass.fAlsoDrawn = transparent;
    pass.fDraw = [&](Camera&) {
        int64_t drawn = 0;
        if (transparentFirst)
            drawn += engine.Render(transparent);
        return drawn + engine.Render(pass.fFlags);
    };
    engine.PushTransparentQueues();
    int64_t total = 0;
    try {
        total = DrawPass(engine, call.fCameras != nullptr ? *call.fCameras : fCameras, pass);
    } catch (...) {
        engine.PopTransparentQueues();
        throw;
    }
    engine.PopTransparentQueues();
    return total;
}

int64_t GeometryEngine::PlanarPassWithOffset(IRenderEngine& engine)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargePlanarOctree.get(), scene->fPlanarOctree.get()};
    pass.fOffset = true;
    pass.fFlags[0] = kPlanarStep;
    pass.fAfterCamera = [&engine]() { engine.ClearPlanarQueues(); };
    DrawPass(engine, fCameras, pass);
    // Drawn behind what the frame shows already: it adds no indices.
    return 0;
}

int64_t GeometryEngine::PlanarPassWithCrops(IRenderEngine& engine, uint16_t flags)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargePlanarOctree.get(), scene->fPlanarOctree.get()};
    if ((flags & 0x0008) != 0)
        pass.fFlags[0] = kPlanarStep;
    else
        pass.fFlags[1] = kPlanarToo;
    pass.fFlags[2] = (flags & 0x2000) != 0 ? 0x01 : 0x00;
    // The draw form follows the depth the frame was cleared to. A plan frame
    // (0x4000, depth cleared to 0) stacks its plan objects by their order
    // value, drawn once; so does a depth-only frame. A 3D frame (depth
    // cleared to 1, shaded or not) draws them in two steps, so that they
    // show wherever no solid stands in front of them: stacked by order
    // against the far depth they would never pass the depth test.
    if ((flags & (0x4000 | 0x0080)) != 0) {
        pass.fFlags[1] = static_cast<uint8_t>(pass.fFlags[1] | kHiddenLine);
        return DrawPass(engine, fCameras, pass);
    }
    // Otherwise their depth first (queues kept for the coloured draw), then
    // their colours over the frame's resolved target, where they stack by
    // their own depth and meet the solids through the frame's depth texture.
    pass.fDraw = [&](Camera&) {
        engine.PushQueueClearing(false);
        engine.PushDepthRender(true);
        engine.SetPolygonOffset(2.0f, 16.0f);
        engine.Render(pass.fFlags);
        engine.SetPolygonOffset(0.0f, 0.0f);
        engine.PopDepthRender();
        engine.PopQueueClearing();
        engine.PushDepthStencilTexture();
        const int64_t drawn = engine.Render(pass.fFlags);
        engine.PopDepthStencilTexture();
        return drawn;
    };
    return DrawPass(engine, fCameras, pass);
}

int64_t GeometryEngine::PlanarPassWithoutOffset(IRenderEngine& engine)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargePlanarOctree.get(), scene->fPlanarOctree.get()};
    pass.fFlags[0] = kPlanarStep;
    pass.fAfterCamera = [&engine]() { engine.ClearPlanarQueues(); };
    return DrawPass(engine, fCameras, pass);
}

int64_t GeometryEngine::WireframePass(IRenderEngine& engine, uint16_t flags)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargeWireFrameOctree.get(), scene->fWireFrameOctree.get()};
    pass.fFlags[0] = kLineStep;
    pass.fFlags[1] = static_cast<uint8_t>(((flags & 0x4000) != 0 ? kHiddenLine : 0) |
                                          ((flags & 0x0800) != 0 ? kBehindDepth : 0));
    return DrawPass(engine, fCameras, pass);
}

int64_t GeometryEngine::PointPass(IRenderEngine& engine)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fPointOctree.get()};
    pass.fFlags[1] = kPointStep;
    return DrawPass(engine, fCameras, pass);
}

int64_t GeometryEngine::UnfilledSolidPass(IRenderEngine& engine)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargeUnfilledSolidOctree.get(), scene->fUnfilledSolidOctree.get()};
    pass.fFlags[0] = kLineStep;
    return DrawPass(engine, fCameras, pass);
}

int64_t GeometryEngine::UnfilledSolidPassWithOffset(IRenderEngine& engine)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargeUnfilledSolidOctree.get(), scene->fUnfilledSolidOctree.get()};
    pass.fOffset = true;
    pass.fFlags[0] = kOpaqueStep | kLineStep;
    pass.fFlags[1] = kPointStep;
    engine.PushTransparentQueues();
    int64_t total = 0;
    try {
        total = DrawPass(engine, fCameras, pass);
    } catch (...) {
        engine.PopTransparentQueues();
        throw;
    }
    engine.PopTransparentQueues();
    return total;
}

int64_t GeometryEngine::TransparentPass(IRenderEngine& engine, uint16_t flags)
{
    PassSpec pass;
    // Nothing of its own to queue: it draws what the passes before left in
    // the transparent queues, each camera only what it queued.
    pass.fFlags[0] = static_cast<uint8_t>(((flags & (0x0001 | 0x0008)) != 0 ? kTransparentStep : 0) |
                                          ((flags & 0x0001) != 0 ? kUnsortedStep : 0));
    pass.fFlags[1] = (flags & 0x4000) != 0 ? kHiddenLine : 0;
    uint64_t previous = ~uint64_t(0);
    pass.fDraw = [&](Camera& camera) {
        uint8_t passFlags[3] = {pass.fFlags[0], pass.fFlags[1], pass.fFlags[2]};
        if (fSectionCapsOn && camera.fCameraID == 0) {
            engine.EnableSectionCaps();
            if (camera.fCameraID != previous)
                engine.UpdateSectionCapClipPlanes();
            passFlags[0] = static_cast<uint8_t>(passFlags[0] | kTransparentCapsStep);
        } else {
            engine.DisableSectionCaps();
        }
        previous = camera.fCameraID;
        // The filter key is the camera's section handle, not its id: the
        // queueing of geometry records, which defines the render key,
        // stamps every record with the section handle of the camera that
        // queued it, where this pass's description names the camera's id.
        // Filtering by the id would leave those records undrawn.
        return engine.RenderFiltered(camera.fSectionHandle, passFlags);
    };
    const int64_t total = DrawPass(engine, fCameras, pass);
    engine.ClearTransparentQueues();
    return total;
}

int64_t GeometryEngine::ScreenObjectPass(IRenderEngine& engine, bool overDrawnFrame)
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return 0;
    PassSpec pass;
    pass.fOctrees = {scene->fLargeScreenOctree.get(), scene->fScreenOctree.get()};
    pass.fEveryCamera = true;
    pass.fFlags[1] = kScreenStep | kHiddenLine;
    const uint8_t stacked[3] = {kTransparentStep, kHiddenLine, 0};
    pass.fAlsoDrawn = stacked;
    pass.fDraw = [&](Camera& camera) {
        // Over a drawn frame the screen objects stack on a fresh target of
        // their own.
        if (overDrawnFrame)
            engine.PushClearedDepthStencilTexture();
        int64_t drawn = engine.Render(pass.fFlags);
        if (overDrawnFrame) {
            // Keyed as the transparent pass's draw, by the section handle
            // the queueing stamped on the records.
            drawn += engine.RenderFiltered(camera.fSectionHandle, stacked);
            engine.PopClearedDepthStencilTexture();
        }
        return drawn;
    };
    return DrawPass(engine, fScreenCameras, pass);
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
        // The flags go to the culling in the frame's rules, but the culling's
        // own rules, which hold for it, take none: they change nothing here.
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
    // The frame's filled-and-offset pass over the points and solids of the
    // given cameras, with a deeper offset than the frame's own, the
    // transparent steps first and the flags as its pass bits.
    OffsetPassCall call;
    call.fCameras = &cameras;
    call.fOffset[0] = 5.0f;
    call.fOffset[1] = 14.0f;
    call.fQueueByte = 1;
    call.fPassBits = static_cast<uint8_t>(flags);
    FilledAndOffsetPass(*engine, true, false, false, false, true, true, call);
    engine->ClearRenderQueues();
    return true;
}

void GeometryEngine::ShowDebugViews(IRenderEngine& engine)
{
    const DebugSettings& settings = DebugSettings::Get();
    if (settings.showDepthBuffer && !fCameras.empty())
        engine.ShowFrameDepth(fCameras.front());
    const int64_t shadowMap = settings.shadowMapToShow;
    if (shadowMap != -1)
        engine.ShowShadowMapDepth(shadowMap);
    const double shownFor = settings.quorvAssert;
    if (shownFor > 0) {
        // The age of the failure in whole milliseconds, taken as unsigned: a
        // failure time ahead of the clock counts as long past.
        const int64_t sinceMs = (SteadyNanoseconds() - settings.lastAssertTime) / 1000000;
        const float sinceSeconds = static_cast<float>(static_cast<uint64_t>(sinceMs)) / 1000.0f;
        if (shownFor > sinceSeconds)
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
    if (fMaterialMgr) {
        // The frame's description installs texture updates into materials;
        // the image-texture update, which defines them, files them by the
        // texture ID of a text mesh's fill-pattern holder for this pass, so
        // they go to those holders. The scene is walked only when there is
        // such work.
        std::vector<std::pair<ImageHolder*, uint64_t>> holders;
        if (fMaterialMgr->HasPendingImageTextures())
            for (auto& [id, object] : fObjects)
                for (Mesh& mesh : object.fPlanar)
                    if ((mesh.fFlags & 1) != 0 && mesh.fPlanarAttributes && mesh.fPlanarAttributes->fPattern) {
                        FillPattern& pattern = *mesh.fPlanarAttributes->fPattern;
                        if (pattern.fImage == nullptr)
                            pattern.fImage = std::make_unique<ImageHolder>();
                        holders.emplace_back(pattern.fImage.get(), pattern.fTextureID);
                    }
        const bool applied = fMaterialMgr->ApplyPendingTextures(holders, pass);
        const bool released = fMaterialMgr->ReleasePendingTextures(holders, pass);
        texturesLeft = applied || released;
    }
    ObjectChangeSet finished;
    ClientServices* client = fSystems.GetClientServices();
    if (fTessellationMgr) {
        std::lock_guard<std::mutex> handoff(fHandoffLock);
        finished.swap(fHandoffSet);
        const int64_t advance = static_cast<int64_t>(fProgressAdvance);
        fProgressAdvance = 0;
        if (advance > 0) {
            if (client != nullptr)
                client->StepProgress(static_cast<int32_t>(advance));
            fProgressRemaining -= static_cast<int32_t>(advance);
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
        waiting += kinds[kind] ? fDeferredTessellationSets[kind].size() : 0;
    if (waiting > 10 && (flags & 0x4000) == 0) {
        {
            // What finished before the indicator opened counts for nothing.
            std::lock_guard<std::mutex> handoff(fHandoffLock);
            fProgressAdvance = 0;
        }
        fProgressRemaining = static_cast<int32_t>(waiting);
        fProgressOpen = true;
        if (client != nullptr)
            client->OpenProgress("Geometry", fProgressRemaining);
    }
    if (fProgressRemaining < 1) {
        fProgressOpen = false;
        if (client != nullptr)
            client->CloseProgress();
    }
    if (fTessellationMgr) {
        for (int kind = 0; kind < 4; ++kind) {
            if (!kinds[kind])
                continue;
            for (GraphicObject* object : fDeferredTessellationSets[kind]) {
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
            fDeferredTessellationSets[kind].clear();
        }
        fTessellationMgr->PrioritizeTessellation(1.0);
    }
    return texturesLeft;
}

void GraphicsEngine::DrainTessellation()
{
    if (!fTessellationMgr)
        return;
    // The drain as the frame describes it runs each finished job's completion
    // here, between unlocking and relocking the pool. The worker pool,
    // whose description defines how finished jobs are retired, gives its
    // wait no completion to run: a worker retires its own job. And the
    // tessellation job, whose description defines the hand-over, files
    // its object on the worker under the finished-tessellation lock. Those
    // two hold, as they define the pool and the job; the frame's drain
    // keeps the rest: manager lock, then the pool, a paused pool resumed,
    // and a wait until nothing is queued or running that wakes every
    // second. Waiting for an idle pool leaves every result handed over.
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
        // A virtual call: a wrapper's own steps of the interface take part.
        PreemptiveRenderScene(flags, scene);
        if (framerate != nullptr)
            framerate->WaitForAll();
    }
    PrepareFrameData(flags, scene, interactive, 1);
    if (IRenderEngine* render = fSystems.RenderEngineIfAny())
        render->FlushAllBackings();
}

bool GraphicsEngine::PreemptiveRenderScene(uint16_t flags, uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::PreemptiveRenderScene", __LINE__, true);
    if (!entry.Proceed())
        return false;
    ++fPreemptiveFrames;
    // Every step below goes through the geometry engine: without it each
    // would dereference a null pointer.
    if (!fGeometryEngine)
        return true;
    const GeometryEngine::SceneSelection current = fGeometryEngine->SelectScene(scene);
    PrepareFrameData(flags, scene, true, 0);
    const bool finalized = fGeometryEngine->FinalizeChanges(fObjects);
    fGeometryEngine->PrepareCameras();
    if (fGeometryEngine->GetCameras().empty())
        return true;
    // The cameras' culling places the levels they need, so the next frame
    // finds them in their batches.
    fGeometryEngine->PreemptiveRenderScene(flags, finalized);
    return false;
}

int32_t GraphicsEngine::RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientColorTexture,
                                    int32_t clientDepthTexture, const ShadingOptions* options, uint16_t flags,
                                    uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::RenderScene", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    // Without a record from the host (a null pointer, which would otherwise
    // be read) the frame is a moving one, drawn at the detail the streams
    // have reached.
    static const ShadingOptions kMovingFrame = [] {
        ShadingOptions moving;
        moving.staticFrame = 1;
        return moving;
    }();
    const ShadingOptions& shading = options != nullptr ? *options : kMovingFrame;
    if (!DebugSettings::Get().staticFrameRenderEnabled && shading.staticFrame == 0)
        return 0;
    IRenderEngine* renderEngine = fSystems.RenderEngineIfAny();
    // An engine whose render engine failed to come up has nothing to draw
    // with; every step below would go through a null pointer. The host
    // hears that no frame was drawn, as for a missing context.
    if (renderEngine == nullptr)
        return 1;
    // The host makes its context current before every frame; without one
    // nothing may touch GL.
    if (Platform::GetCurrentContext() == nullptr)
        return 1;
    const int32_t width = viewport != nullptr ? viewport[2] : 0, height = viewport != nullptr ? viewport[3] : 0;
    // A frame that fails part way gives back the GL state it pushed, so the
    // next frame starts from the host's state and not one level deeper.
    bool statePushed = false, depthPushed = false;
    auto unwind = [&] {
        try {
            if (depthPushed)
                renderEngine->PopDepthRender();
            if (statePushed)
                renderEngine->PopGLState(false);
        } catch (...) {
            // The frame's own failure is the one answered.
        }
    };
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
            renderEngine->SetPlanarDimming(fGeometryEngine->GetOptions(scene)->deEmphasisFactor);
        }
        if (fLightingEngine)
            fLightingEngine->SetSceneKey(scene);
        const bool texturesLeft = PrepareFrameData(flags, scene, shading.staticFrame != 0, 0);
        const bool finalized = fGeometryEngine && fGeometryEngine->FinalizeChanges(fObjects);
        const bool changed = texturesLeft || finalized;
        // The call-stream record starts here, so the frame's report holds
        // every GL call of the frame: its state, targets and lights too.
        GL::FrameStats::BeginFrame();
        // The host's tile, every frame: zero counts say the frame is not tiled.
        const int32_t* tile = fTileRender.values;
        renderEngine->SetEffectViewport(fTileRender.frame, tile[0], tile[1], tile[2], tile[3], tile[4], tile[5],
                                        fTileRender.flag);
        renderEngine->SetShadingOptions(shading);
        if (fGeometryEngine)
            fGeometryEngine->SetShadingOptions(shading);
        if (fLightingEngine)
            fLightingEngine->CopyShadingOptions(shading);
        // Every step from here on goes through the geometry engine: without
        // it each would dereference a null pointer.
        if (fGeometryEngine) {
            renderEngine->SetClientFBO(clientFramebuffer, clientColorTexture, clientDepthTexture, width, height);
            renderEngine->PushGLState(flags, false);
            statePushed = true;
            // Queues persist between frames: what an earlier frame left
            // there is not drawn in this one.
            renderEngine->ClearRenderQueues();
            renderEngine->ClearTransparentQueues();
            if ((flags & 0x0080) != 0) {
                renderEngine->PushDepthRender(true);
                depthPushed = true;
            }
            fGeometryEngine->PrepareCameras();
            // The lights and the shadow step come before the frame's
            // targets: they decide whether the lit passes write the
            // autotune target (the geometry engine begins the frame).
            const bool lit = (flags & 0x0001) != 0 && fLightingEngine;
            if (lit) {
                fLightingEngine->UpdateLights();
                fLightingEngine->BeginShadowFrame();
            }
            int64_t indices = 0;
            fGeometryEngine->RenderScene(flags, changed, indices);
            // Without a client framebuffer the engine drew into its own target.
            if (clientFramebuffer == 0)
                renderEngine->PresentOwnTarget(viewport != nullptr ? viewport[0] : 0, viewport != nullptr ? viewport[1] : 0,
                                           width, height);
            if (lit) {
                fLightingEngine->EndShadowFrame();
                fLightingEngine->ClearLights();
            }
            depthPushed = false;
            if ((flags & 0x0080) != 0)
                renderEngine->PopDepthRender();
            statePushed = false;
            renderEngine->PopGLState(false);
        }
        GL::FrameStats::EndFrame();
    } catch (const Quorv_MemoryException&) {
        // The frame's own description answers 0 or 1 only; the description
        // of the engine's exceptions, which defines them, and the host
        // binding's operation table catch both here and answer 2.
        unwind();
        return 2;
    } catch (const Quorv_VRAMException&) {
        unwind();
        return 2;
    } catch (...) {
        unwind();
        return 1;
    }
    return 0;
}

int32_t GraphicsEngine::RenderDynamicObjects(uint16_t flags, int32_t kindMask, int32_t option, uint64_t owner)
{
    Entry entry(*this, "Quorv::GraphicsEngine::RenderDynamicObjects", __LINE__, true);
    // The host's dynamic objects never enter the visible set; this pass
    // draws them after it, their instances carrying no owner.
    if (!entry.Proceed() || (fVisibleObjectSet.empty() && fDynamicObjectTable.empty()))
        return 0;
    IRenderEngine* render = fSystems.RenderEngineIfAny();
    // Each step below reaches through the render engine, the geometry
    // engine and the first camera: without one of them it would dereference
    // a null pointer or read past an empty list.
    if (render == nullptr || !fGeometryEngine || fGeometryEngine->fCameras.empty())
        return 0;
    std::vector<Camera>& cameras = fGeometryEngine->fCameras;
    std::vector<Camera>& screenCameras = fGeometryEngine->fScreenCameras;
    render->PushGLState(flags, true);
    if (fLightingEngine)
        fLightingEngine->UpdateLights();
    UpdateFrustumPlanes(cameras.front());
    if (!screenCameras.empty())
        UpdateFrustumPlanes(screenCameras.front());
    render->PushCamera(&cameras.front());
    int32_t lights = 0;
    render->SetupFixedFunctionLights(cameras.front().fViewMatrix, &lights);
    auto draw = [&](GraphicObject& object) {
        for (auto& [key, instance] : object.fInstances) {
            (void)key;
            // The instance's owner is the first word of the bytes it carries;
            // a null owner is drawn whatever owner is asked for.
            uint64_t instanceOwner = 0;
            std::memcpy(&instanceOwner, instance.fCarried, sizeof instanceOwner);
            const bool dynamic = (instance.fPresence & 0x4) != 0;
            const bool wanted = (instance.fPresence & static_cast<uint32_t>(kindMask)) != 0;
            const bool owned = instanceOwner == owner || instanceOwner == 0;
            if (!dynamic || !wanted || instance.fKind == 3 || !owned)
                continue;
            Camera& camera =
                instance.fOctreeSelector != 0 && !screenCameras.empty() ? screenCameras.front() : cameras.front();
            render->RenderFixedFunctionObject(object, instance, camera, flags, lights, static_cast<uint8_t>(option));
        }
    };
    for (GraphicObject* object : fVisibleObjectSet)
        if (object != nullptr)
            draw(*object);
    for (auto& [id, object] : fDynamicObjectTable) {
        (void)id;
        draw(object);
    }
    render->ResetFixedFunctionState(lights);
    render->PopCamera();
    if (fLightingEngine)
        fLightingEngine->ClearLights();
    render->PopGLState(true);
    return 0;
}

std::string GraphicsEngine::Debug(const std::string& commandLine)
{
    std::lock_guard<std::recursive_mutex> lock(fEngineLock);
    if (DebugSettings::Get().logInterfaceCalls != 0) {
        char text[kVerifyTextSize];
        LogMessage(text, "Quorv::GraphicsEngine::Debug", __LINE__, "interface func ");
    }
    if (commandLine == "quorvPause") {
        Pause();
        return "ok";
    }
    if (commandLine == "quorvResume") {
        Resume();
        return "ok";
    }
    return ExecuteScriptCommand(&fSystems, commandLine);
}

void GraphicsEngine::Pause()
{
    std::lock_guard<std::recursive_mutex> lock(fEngineLock);
    // The tessellation pool stops starting jobs (the manager before its
    // pool), then the background frame-rate manager. The interactive one
    // has no workers to pause: its jobs run on the thread that submits them.
    // Every pause acts on both, whatever this engine did before: the pool's
    // and the manager's pause are idempotent, and another engine may have
    // resumed them meanwhile.
    if (fTessellationMgr) {
        std::lock_guard<std::mutex> manager(fTessellationMgr->fLock);
        fTessellationMgr->Suspend();
    }
    if (fGeometryEngine)
        fGeometryEngine->GetFramerateMgr()->Pause();
    fPaused = true;
    DebugSettings::Get().paused = true;
}

void GraphicsEngine::Resume()
{
    std::lock_guard<std::recursive_mutex> lock(fEngineLock);
    // Resume always lets both run again, so a pool or manager held by
    // another pause is released too.
    if (fTessellationMgr) {
        std::lock_guard<std::mutex> manager(fTessellationMgr->fLock);
        std::lock_guard<std::mutex> pool(fTessellationMgr->ThreadGroupOf().fAPILock);
        fTessellationMgr->ThreadGroupOf().Resume();
    }
    if (fGeometryEngine)
        fGeometryEngine->GetFramerateMgr()->Resume();
    fPaused = false;
    DebugSettings::Get().paused = false;
}

void GraphicsEngine::AddScriptDirectory(std::shared_ptr<IConsoleDirectory> directory)
{
    Entry entry(*this, "Quorv::GraphicsEngine::AddScriptDirectory", __LINE__, true);
    if (entry.Proceed() && directory)
        fScriptDirectories.push_back(std::move(directory));
}

std::vector<std::shared_ptr<IConsoleDirectory>> GraphicsEngine::GetScriptDirectories()
{
    // The no-op switch does not change the answer: the console lists the
    // directories also while the engine does nothing else.
    Entry entry(*this, "Quorv::GraphicsEngine::GetScriptDirectories", __LINE__, true);
    return fScriptDirectories;
}

}  // namespace Quorv
