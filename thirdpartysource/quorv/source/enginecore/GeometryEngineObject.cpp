// The geometry engine's construction and destruction. They live with the
// engine core, whose sources implement the operations of the geometry
// engine that draw and take the host's views: the object's table of
// operations is made where it is constructed, so that a program that makes
// a geometry engine links every operation the table names.
#include "geometryengine/GeometryEngine.h"

#include "common/Systems.h"
#include "geometryengine/Octree.h"

namespace Quorv {

GeometryEngine::GeometryEngine(Systems* systems)
    : fSystems(systems),
      fFramerateMgr(std::make_unique<FramerateMgr>(systems, 1, false)),
      fInteractvieFramerateMgr(std::make_unique<FramerateMgr>(systems, 0, true)),
      fEvictionMgr(std::make_unique<EvictionMgr>(systems))
{
    if (fSystems)
        fSystems->SetGeometryEngine(this);
    fMainCullingID = NewCullingID();
    fScreenCullingID = NewCullingID();
    fEvictionMgr->Start();
}

GeometryEngine::~GeometryEngine()
{
    // No eviction pass and no frame-rate job may outlive the scenes. The
    // interactive manager's jobs ran on the threads that submitted them.
    fEvictionMgr->Stop();
    fFramerateMgr->CancelAllAndWait(true);
    DeleteCullingID(fMainCullingID);
    DeleteCullingID(fScreenCullingID);
    fEvictionMgr.reset();
    fInteractvieFramerateMgr.reset();
    fFramerateMgr.reset();
    fScenes.clear();
    if (fSystems && fSystems->GeometryEngineIfAny() == this)
        fSystems->SetGeometryEngine(nullptr);
}

}  // namespace Quorv
