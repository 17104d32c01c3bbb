#include "common/Systems.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"

namespace Quorv {

bool RenderEngine::FinishStream()
{
    // A queued frame-rate job would stream the same levels again behind us.
    if (GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr)
        if (FramerateMgr* framerate = geometry->GetFramerateMgr())
            framerate->CancelAll(false);
    return fBackings != nullptr && fBackings->FlushAllBackings();
}

}  // namespace Quorv
