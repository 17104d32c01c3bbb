// Crops: objects the graphics engine owns and the geometry engine borrows,
// and each scene's crop clip planes, kept both as given and as cut by the
// clip volume.
#include "geometryengine/GeometryEngine.h"

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"

#include <new>

namespace Quorv {

// Any entry already under the key is removed first, so the old object's meshes leave the render
// engine before its pointer is overwritten. Only the pointer is kept, and it must stay valid until
// RemoveCrop has run, since that reads the object's instances.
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
    // Without an object or a render engine there are no slots to give back, and only the entry
    // goes. The fourth key word is ignored: for crop key 7, (0, 7, 0, 2, 0) matches and (0, 7, 1,
    // 2, 0) does not.
    if (GraphicObject* crop = found->second.first; crop != nullptr && engine != nullptr)
        for (auto& [key, instance] : crop->fInstances)
            if (key.words[0] == 0 && key.words[1] == cropKey && key.words[2] == 0 && key.words[4] == 0) {
                engine->RemoveObjectMeshes(*crop, instance);
                break;
            }
    fCrops.erase(found);
}

void GeometryEngine::SetCropClipPlanes(const CropClipPlaneRecord& record)
{
    try {
        // A null list counts as an empty one and is still stored with its flag. The copy is taken
        // once and serves every target scene.
        const std::vector<std::vector<std::array<double, 4>>> sets =
            record.sets != nullptr ? *record.sets : std::vector<std::vector<std::array<double, 4>>>();
        std::vector<Scene*> scenes;
        if (record.allScenes) {
            for (const auto& [key, scene] : fScenes)
                if (scene)
                    scenes.push_back(scene.get());
        } else {
            scenes.push_back(&SceneFor(record.sceneKey));
        }
        for (Scene* scene : scenes) {
            scene->fCropClipPlanes[record.cropKey] = {sets, record.flag};
            // The old cut planes go first, so that no stale entry survives when the clip volume
            // has no planes or the cut leaves nothing.
            scene->fClippedCropClipPlanes.erase(record.cropKey);
            if (!fClipVolume.planes.empty()) {
                auto clipped = ClipToVolume(sets);
                if (!clipped.empty())
                    scene->fClippedCropClipPlanes[record.cropKey] = {std::move(clipped), record.flag};
            }
        }
    } catch (const std::bad_alloc&) {
        // Nothing is rolled back: scenes handled before memory ran out keep their new planes.
        RaiseMemoryException(__LINE__, kGeometryEngineSource);
    }
}

// Both maps are cleared together, so cut planes do not outlive the planes they came from. A scene
// key that is not in the map changes nothing.
void GeometryEngine::RemoveCropClipPlanes(const CropClipPlaneRemoval& record)
{
    for (auto& [key, scene] : fScenes)
        if (scene && (record.allScenes || key == record.sceneKey)) {
            scene->fCropClipPlanes.erase(record.cropKey);
            scene->fClippedCropClipPlanes.erase(record.cropKey);
        }
}

// A camera registered for this crop wins over the first screen camera; null means there is
// neither. The pointer leads into the engine's own containers, so it is looked up anew for each
// use.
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
    if (!DebugSettings::Get().cropEnabled)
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
    // An all-ones scene key lets the crop apply in whichever scene is current; otherwise the two
    // keys must match.
    if (instance->fSceneKey != ~uint64_t(0) && instance->fSceneKey != fCurrentSceneKey)
        return setup;
    setup.fCrop = &object;
    setup.fInstance = instance;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    Camera* camera = CropScreenCamera(cropKey);
    const bool pushed = engine != nullptr && camera != nullptr && engine->PushScreenCrop(object, *instance, *camera);
    // A missing engine or camera counts as a failed push, just like a refused one, and
    // TeardownScreenCrop then pops nothing.
    setup.fInForce = pushed;
    VERIFYMSG("Quorv::GeometryEngine::SetupScreenCrop", __LINE__, pushed, "crop render failed");
    return setup;
}

// Pass the crop key given to SetupScreenCrop, with the cameras unchanged in between, so that the
// pop gets the camera of the push. The crop object and its instance must still exist, as the setup
// holds bare pointers to them.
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
