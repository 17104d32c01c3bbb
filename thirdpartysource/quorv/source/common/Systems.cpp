/*
 * Answers lookups in the registry and settles what happens to its entries at construction and
 * destruction. Each getter hands its null test to VERIFYMSG and then returns the field unchanged,
 * so an unset entry is reported and the caller still has to handle null.
 */
#include "common/Systems.h"

#include "common/ClientServices.h"
#include "common/Verify.h"

namespace Quorv {

Systems::Systems() : fMainThread(std::this_thread::get_id()) {}

Systems::~Systems()
{
    // The only entry the registry owns; the other pointers are left alone. An entry already set to
    // null is skipped, since deleting null does nothing.
    delete fClientServices;
}

IRenderEngine* Systems::GetRenderEngine() const
{
    VERIFYMSG("Quorv::Systems::GetRenderEngine", __LINE__, fRenderEngine != nullptr, "renderEngine not available");
    return fRenderEngine;
}

ClientServices* Systems::GetClientServices() const
{
    VERIFYMSG("Quorv::Systems::GetClientServices", __LINE__, fClientServices != nullptr, "clientServices not available");
    return fClientServices;
}

IResourceMgr* Systems::GetResourceMgr() const
{
    VERIFYMSG("Quorv::Systems::GetResourceMgr", 40, fResourceMgr != nullptr, "resourceMgr");
    return fResourceMgr;
}

DebugEngine* Systems::GetDebugEngine() const
{
    VERIFYMSG("Quorv::Systems::GetDebugEngine", __LINE__, fDebugEngine != nullptr, "debugEngine not available");
    return fDebugEngine;
}

GeometryEngine* Systems::GetGeometryEngine() const
{
    VERIFYMSG("Quorv::Systems::GetGeometryEngine", __LINE__, fGeometryEngine != nullptr,
              "geometryEngine not available");
    return fGeometryEngine;
}

GraphicsEngine* Systems::GetGraphicsEngine() const
{
    VERIFYMSG("Quorv::Systems::GetGraphicsEngine", __LINE__, fGraphicsEngine != nullptr,
              "graphicsEngine not available");
    return fGraphicsEngine;
}

// Having no remote engine is a normal state, so code that merely probes for one should call
// RemoteEngineIfAny, which returns the same field without a report.
IRemoteEngine* Systems::GetRemoteEngine() const
{
    VERIFYMSG("Quorv::Systems::GetRemoteEngine", __LINE__, fRemoteEngine != nullptr, "remoteEngine not available");
    return fRemoteEngine;
}

}  // namespace Quorv
