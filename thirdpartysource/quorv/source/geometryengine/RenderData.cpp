/*
 * Guards a render record with two separate locks: one for the level each camera shows, the other
 * for the level records and the sets of waiting cameras. No method here takes both.
 */
#include "geometryengine/RenderData.h"

namespace Quorv {

int64_t RenderData::GetCameraDetailLevel(uint64_t camera)
{
    std::lock_guard<std::recursive_mutex> lock(fCameraLock);
    const CameraIndexedData* data = fCameraData.Find(camera);
    // The field is four bits wide and 15 means none, so a camera without an entry and one holding
    // 15 both answer -1.
    if (!data || data->fDetailLevel == 15)
        return -1;
    return static_cast<int64_t>(data->fDetailLevel);
}

void RenderData::SetCameraDetailLevel(uint64_t camera, uint64_t level)
{
    std::lock_guard<std::recursive_mutex> lock(fCameraLock);
    // The mask keeps the low four bits: 18 is stored as 2, and passing 15 clears the camera's
    // level.
    fCameraData[camera].fDetailLevel = level & 0xF;
}

void RenderData::SetLevelReady(uint64_t level, bool ready)
{
    std::lock_guard<std::recursive_mutex> lock(fLevelLock);
    if (LODIndexedData* data = LevelOf(*this, level))
        data->SetReady(ready);
}

MemBlock* RenderData::GetVertexBlock(uint64_t level)
{
    std::lock_guard<std::recursive_mutex> lock(fLevelLock);
    LODIndexedData* data = LevelOf(*this, level);
    return data ? data->fVertexBlock : nullptr;
}

MemBlock* RenderData::GetIndexBlock(uint64_t level)
{
    std::lock_guard<std::recursive_mutex> lock(fLevelLock);
    LODIndexedData* data = LevelOf(*this, level);
    return data ? data->fIndexBlock : nullptr;
}

int64_t RenderData::HighestReadyLevel()
{
    std::lock_guard<std::recursive_mutex> lock(fLevelLock);
    // Testing before decrementing keeps the unsigned counter from wrapping: size 3 visits 2, 1, 0,
    // and size 0 visits nothing.
    for (uint64_t level = fLevels.Size(); level-- > 0;) {
        LODIndexedData* data = LevelOf(*this, level);
        if (data && data->Ready())
            return static_cast<int64_t>(level);
    }
    return -1;
}

void RenderData::AddWaitingCamera(uint64_t level, uint64_t camera)
{
    std::lock_guard<std::recursive_mutex> lock(fLevelLock);
    fWaitingCameras[level].insert(camera);
}

// The waiting cameras form a set, so two adds of one camera are used up by a single take, and the
// second take answers false.
bool RenderData::TakeWaitingCamera(uint64_t level, uint64_t camera)
{
    std::lock_guard<std::recursive_mutex> lock(fLevelLock);
    const auto found = fWaitingCameras.find(level);
    if (found == fWaitingCameras.end() || found->second.erase(camera) == 0)
        return false;
    if (found->second.empty())
        fWaitingCameras.erase(found);
    return true;
}

}  // namespace Quorv
