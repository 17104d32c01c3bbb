/*
 * Finds the queued entry for one mesh, instance and detail level and overwrites its value.
 */
#include "geometryengine/RenderQueue.h"

#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "geometryengine/GraphicObject.h"

#include <mutex>

namespace Quorv {

bool SetRenderQueueEntryValue(Systems& systems, Mesh& mesh, InstanceMetaData& instance, uint64_t detailIndex,
                              uint64_t value)
{
    IRenderEngine* engine = systems.RenderEngineIfAny();
    if (engine == nullptr)
        return false;
    // The mesh's mutex is held from fetching the queue until the value is written. Entries match
    // by address, and only the first match changes; no engine, queue or match answers false.
    std::lock_guard<std::mutex> lock(*mesh.fMutex);
    std::vector<RenderQueueEntry>* queue = engine->GetRenderQueue();
    if (queue == nullptr)
        return false;
    for (RenderQueueEntry& entry : *queue)
        if (entry.fMesh == &mesh && entry.fInstance == &instance && entry.fDetailIndex == detailIndex) {
            entry.fValue = value;
            return true;
        }
    return false;
}

}  // namespace Quorv
