// Crops: objects the graphics engine owns and the geometry engine borrows,
// and each scene's crop clip planes, kept both as given and as cut by the
// clip volume.
#include "geometryengine/GeometryEngine.h"

#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"

#include <cmath>

namespace Quorv {

void GeometryEngine::AddCrop(uint64_t cropKey, GraphicObject* object)
{
    RemoveCrop(cropKey);
    fCrops[cropKey] = {object, {}};
}

void GeometryEngine::RemoveCrop(uint64_t cropKey)
{
    auto found = fCrops.find(cropKey);
    if (found == fCrops.end())
        return;
    // The crop's own instance, (0, crop key, 0, any, 0), gives its batch
    // slots back before the host rebuilds or drops the crop object.
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (GraphicObject* crop = found->second.first; crop != nullptr && engine != nullptr)
        for (auto& [key, instance] : crop->fInstances)
            if (key.words[0] == 0 && key.words[1] == cropKey && key.words[2] == 0 && key.words[4] == 0) {
                engine->RemoveObjectMeshes(*crop, instance);
                break;
            }
    fCrops.erase(found);
}

std::vector<std::vector<std::array<double, 4>>> GeometryEngine::ClipToVolume(
    const std::vector<std::vector<std::array<double, 4>>>& sets) const
{
    std::vector<std::vector<std::array<double, 4>>> result;
    const double* c = fClipVolume.center;
    const double* h = fClipVolume.halfSize;
    for (const auto& set : sets) {
        std::vector<std::array<double, 4>> kept;
        bool allBelow = !set.empty(), allAbove = !set.empty(), anyStraddles = false;
        for (const auto& plane : set) {
            const double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (length == 0)
                continue;
            const double n[3] = {plane[0] / length, plane[1] / length, plane[2] / length};
            const double d = -plane[3] / length;
            const double dist = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
            const double radius = std::fabs(n[0]) * h[0] + std::fabs(n[1]) * h[1] + std::fabs(n[2]) * h[2];
            const bool below = d <= dist - radius;
            const bool under = d < radius + dist;
            allBelow = allBelow && below;
            allAbove = allAbove && under;
            if (under && !below) {
                anyStraddles = true;
                kept.push_back(plane);
            }
        }
        if (allBelow) {
            result.push_back(fClipVolume.planes);
        } else if (allAbove && anyStraddles) {
            // Both are convex: their intersection is the union of their planes.
            kept.insert(kept.end(), fClipVolume.planes.begin(), fClipVolume.planes.end());
            result.push_back(std::move(kept));
        }
    }
    return result;
}

void GeometryEngine::SetCropClipPlanes(const std::vector<std::vector<std::array<double, 4>>>& given,
                                       uint64_t cropKey, uint8_t flag, uint64_t sceneKey, bool allScenes)
{
    const std::vector<std::vector<std::array<double, 4>>> sets = given;
    std::vector<uint64_t> keys;
    if (allScenes) {
        for (const auto& scene : fScenes)
            keys.push_back(scene.first);
    } else {
        SceneFor(sceneKey);
        keys.push_back(sceneKey);
    }
    for (uint64_t key : keys) {
        fCropClipPlanes[key][cropKey] = {sets, flag};
        fClippedCropClipPlanes[key].erase(cropKey);
        if (!fClipVolume.planes.empty()) {
            auto clipped = ClipToVolume(sets);
            if (!clipped.empty())
                fClippedCropClipPlanes[key][cropKey] = {std::move(clipped), flag};
        }
    }
}

void GeometryEngine::RemoveCropClipPlanes(uint64_t cropKey, uint64_t sceneKey, bool allScenes)
{
    for (auto* maps : {&fCropClipPlanes, &fClippedCropClipPlanes})
        for (auto& entry : *maps)
            if (allScenes || entry.first == sceneKey)
                entry.second.erase(cropKey);
}

Camera* GeometryEngine::CropScreenCamera(uint64_t cropKey)
{
    auto additional = fAdditionalScreenCameras.find(cropKey);
    if (additional != fAdditionalScreenCameras.end())
        return &additional->second;
    return fScreenCameras.empty() ? nullptr : &fScreenCameras.front();
}

GeometryEngine::ScreenCropSetup GeometryEngine::SetupScreenCrop(uint64_t cropKey)
{
    ScreenCropSetup setup;
    if (!EngineSettings::Get().cropEnabled)
        return setup;
    auto crop = fCrops.find(cropKey);
    if (crop == fCrops.end() || crop->second.first == nullptr)
        return setup;
    GraphicObject& object = *crop->second.first;
    // The crop's own instance sits under (0, crop key, 0, any, 0).
    InstanceMetaData* instance = nullptr;
    for (auto& [key, data] : object.fInstances)
        if (key.words[0] == 0 && key.words[1] == cropKey && key.words[2] == 0 && key.words[4] == 0) {
            instance = &data;
            break;
        }
    if (instance == nullptr)
        return setup;
    if (instance->fSceneKey != ~uint64_t(0) && instance->fSceneKey != fCurrentSceneKey)
        return setup;
    setup.fCrop = &object;
    setup.fInstance = instance;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    Camera* camera = CropScreenCamera(cropKey);
    const bool pushed = engine != nullptr && camera != nullptr && engine->PushScreenCrop(object, *instance, *camera);
    setup.fInForce = pushed;
    VERIFYMSG("Quorv::GeometryEngine::SetupScreenCrop", __LINE__, pushed, "crop render failed");
    return setup;
}

void GeometryEngine::TeardownScreenCrop(const ScreenCropSetup& setup, uint64_t cropKey)
{
    if (!setup.fInForce || setup.fCrop == nullptr || setup.fInstance == nullptr)
        return;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    Camera* camera = CropScreenCamera(cropKey);
    if (engine != nullptr && camera != nullptr)
        engine->PopScreenCrop(*setup.fCrop, *setup.fInstance, *camera);
}

}  // namespace Quorv
