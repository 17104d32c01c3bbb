// The render engine's operations on its batch backings: each hands the
// walk or the change handling to the backings and adds what the engine
// itself owes around it (the frame-rate jobs finished first, the hook after
// a published backing).
#include "common/Systems.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"

namespace Quorv {

bool RenderEngine::ProcessBackingChanges(BatchBacking* backing, bool immediate)
{
    if (backing == nullptr)
        return false;
    return fBackings.ProcessChanges(*backing, immediate);
}

bool RenderEngine::HandleChanges(BatchBacking* backing, uint8_t onGLThread, uint8_t respectDelay, uint8_t force)
{
    return backing != nullptr && backing->HandleChanges(onGLThread != 0, respectDelay != 0, force != 0);
}

bool RenderEngine::FlushBacking(BatchBacking* backing)
{
    if (backing == nullptr)
        return false;
    const bool uploaded = fBackings.FlushBacking(*backing);
    if (uploaded)
        OnBackingUpdated(backing, true);
    return uploaded;
}

bool RenderEngine::FlushAllBackings()
{
    // The frame-rate jobs still queued write levels too: let them run to
    // their end first, outside the data lock they take, so that the flush
    // leaves nothing behind.
    GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
    if (FramerateMgr* framerate = geometry != nullptr ? geometry->GetFramerateMgr() : nullptr)
        framerate->WaitForAll();
    std::lock_guard<std::mutex> lock(DataLock());
    return fBackings.FlushAllBackings();
}

bool RenderEngine::VisitMeshes(const MeshVisitFunction& visit)
{
    const bool ownerThread = fSystems != nullptr && std::this_thread::get_id() == fSystems->GetOwnerThread();
    return VisitMeshesWith(visit, ownerThread, ShaderPathInUse());
}

bool RenderEngine::RunOnBackings(const bool* cancel)
{
    return UpdateAllBackings(BackingUpdate{cancel, {}});
}

bool RenderEngine::UpdateAllBackings(const BackingUpdate& update)
{
    return fBackings.UpdateAllBackings(update.fCancel, update.fJob);
}

void RenderEngine::UpdateBackings(std::map<uint64_t, GraphicObject>& objects)
{
    fBackings.UpdateBackings(objects);
}

}  // namespace Quorv
