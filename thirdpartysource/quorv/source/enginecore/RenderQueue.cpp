/*
 * Finds the render queue entry for one mesh, instance and detail level and stores a value in it
 * while holding that mesh's lock.
 */
#include "enginecore/RenderQueue.h"

#include "common/Systems.h"
#include "geometryengine/GraphicObject.h"
#include "renderengine/RenderEngine.h"

#include <mutex>

namespace Quorv {

bool SetRenderQueueEntryValue(Systems& systems, Mesh& mesh, InstanceMetaData& instance, uint64_t detailIndex,
                              uint64_t value)
{
    // The list is the render engine's own; another engine keeps none.
    auto* engine = dynamic_cast<RenderEngine*>(systems.RenderEngineIfAny());
    if (engine == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(*mesh.fMutex);
    // The search stops at the first match; a further entry with the same three keys would keep its
    // value.
    for (RenderQueueEntry& entry : engine->GetRenderQueue())
        if (entry.fMesh == &mesh && entry.fInstance == &instance && entry.fDetailIndex == detailIndex) {
            entry.fValue = value;
            return true;
        }
    return false;
}

}  // namespace Quorv
