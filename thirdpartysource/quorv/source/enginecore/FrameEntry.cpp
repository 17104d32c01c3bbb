// The frame entry of the graphics engine and the geometry engine's scene
// rendering, and the console's entry (Debug, the host's script directories).
#include "enginecore/GraphicsEngine.h"
#include "console/ScriptConsole.h"

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Verify.h"
#include "console/ScriptConsole.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/MeshVisit.h"
#include "geometryengine/Octree.h"
#include "gl/GLScope.h"
#include "platform/GLContext.h"
#include "renderengine/RenderBackings.h"

#include <chrono>
#include <exception>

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
    const bool occlusion = (flags & (0x4000 | 0x0004)) == 0 && !((flags & 0x0040) != 0 && !fClipVolume.planes.empty());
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
        for (Octree* octree : culled) {
            int32_t request[2] = {-1, -1};
            octree->QueueGeometry(camera, 0, request, 3);
        }
        engine->PushCamera(&camera);
        indices += engine->Render();
        engine->PopCamera();
    }
    return true;
}

int32_t GraphicsEngine::RenderScene(const int32_t viewport[4], int32_t clientFramebuffer, int32_t clientColorTexture,
                                    int32_t clientDepthTexture, const RenderOptions* options, uint16_t flags,
                                    uint64_t scene)
{
    (void)options, (void)scene;
    Entry entry(*this, "Quorv::GraphicsEngine::RenderScene", __LINE__, true);
    if (!entry.Proceed())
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
        if (width > 0 && height > 0 && fGeometryEngine) {
            for (Camera& camera : fGeometryEngine->fCameras)
                if (camera.fViewport[2] <= 0 || camera.fViewport[3] <= 0)
                    std::copy(viewport, viewport + 4, camera.fViewport);
            renderEngine->SetClientFBO(clientFramebuffer, clientColorTexture, clientDepthTexture, width, height);
            renderEngine->PushGLState(flags, false);
            renderEngine->BeginFrame(flags, true);
            if ((flags & (0x0080 | 0x0100)) == 0) {
                // A skybox first; any other background when there is none.
                Camera* first = fGeometryEngine->fCameras.empty() ? nullptr : &fGeometryEngine->fCameras.front();
                if (first == nullptr || !renderEngine->DrawSkybox(*first))
                    renderEngine->RenderBackground();
            }
            GL::FrameStats::BeginFrame();
            const auto start = std::chrono::steady_clock::now();
            int64_t indices = 0;
            BeginOctnodeCaptureFrame();
            const bool drawn = fGeometryEngine->RenderScene(flags, fVisibleSetChanged, indices);
            EndOctnodeCaptureFrame();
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
