// The frame's camera lists: the main camera, one camera per crop (one per
// plane set of a crop that has clip planes), the screen cameras beside them
// and the additional cameras the host keeps per crop.
#include "geometryengine/GeometryEngine.h"

#include "common/EngineExceptions.h"
#include "geometryengine/Octree.h"

#include <new>

namespace Quorv {

namespace {

// The inverse of a rigid view transform (rotation and translation).
void RigidInverse(const double v[16], double out[16])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c * 4 + r] = v[r * 4 + c];
    for (int r = 0; r < 3; ++r)
        out[12 + r] = -(out[r] * v[12] + out[4 + r] * v[13] + out[8 + r] * v[14]);
    out[3] = out[7] = out[11] = 0;
    out[15] = 1;
}

}  // namespace

void DeriveViewClipPlanes(Camera& camera)
{
    // A plane (a, b, c, d) of world space, as a row vector, goes to eye
    // space through the inverse of the view.
    double inverse[16];
    RigidInverse(camera.fViewMatrix, inverse);
    camera.fViewClipPlanes.clear();
    for (const auto& p : camera.fClipPlanes) {
        std::array<float, 4> eye{};
        for (int r = 0; r < 4; ++r)
            eye[static_cast<size_t>(r)] = static_cast<float>(inverse[r * 4] * p[0] + inverse[r * 4 + 1] * p[1] +
                                                             inverse[r * 4 + 2] * p[2] + inverse[r * 4 + 3] * p[3]);
        camera.fViewClipPlanes.push_back(eye);
    }
}

bool GeometryEngine::PrepareCameras()
{
    if (fCameras.empty())
        return false;
    {
        Camera& main = fCameras[0];
        main.fClipPlanes.clear();
        main.fViewClipPlanes.clear();
    }
    if (fCameras.size() > 1) {
        Camera main = fCameras[0];
        main.fPrimary = true;
        fCameras.assign(1, main);
    }
    fCameras[0].fCullingID = fMainCullingID;
    // The screen list starts from its main camera too: the crops' screen
    // cameras below are appended every frame, and without this they would
    // pile up frame after frame (each crop drawn once more per frame) until
    // the host set the screen camera again.
    if (fScreenCameras.size() > 1)
        fScreenCameras.resize(1);

    const Scene* scene = CurrentScene();
    const CropPlaneMap none;
    const CropPlaneMap& cropPlanes = scene != nullptr ? scene->fCropClipPlanes : none;
    const CropPlaneMap& clippedPlanes = scene != nullptr ? scene->fClippedCropClipPlanes : none;
    const bool haveScene = scene != nullptr;

    // The template of a crop's camera: the additional camera stored under
    // its key, else a copy of the list's first camera.
    auto viewTemplate = [this](uint64_t key) {
        auto found = fAdditionalCameras.find(key);
        Camera camera = found != fAdditionalCameras.end() ? found->second : fCameras[0];
        camera.fCameraID = key;
        camera.fPrimary = false;
        return camera;
    };
    auto screenTemplate = [this](uint64_t key, Camera& out) {
        auto found = fAdditionalScreenCameras.find(key);
        if (found != fAdditionalScreenCameras.end())
            out = found->second;
        else if (!fScreenCameras.empty())
            out = fScreenCameras[0];
        else
            return false;
        out.fCameraID = key;
        out.fPrimary = false;
        return true;
    };

    // Crops without clip planes: one view and one screen camera each.
    if (haveScene)
        for (const auto& [key, crop] : fCrops) {
            (void)crop;
            if (cropPlanes.count(key) != 0)
                continue;
            fCameras.push_back(viewTemplate(key));
            Camera screen;
            if (screenTemplate(key, screen))
                fScreenCameras.push_back(screen);
        }

    // The clip-plane step; memory running out here leaves as the engine's
    // memory exception.
    try {
        if (!fClipVolume.planes.empty()) {
            Camera& main = fCameras[0];
            main.fClipPlanes = fClipVolume.planes;
            DeriveViewClipPlanes(main);
        }
        // Crops with clip planes: one camera per plane set (a crop is the
        // union of its convex sets), cut by the clip volume when there is one.
        const CropPlaneMap& planes = fClipVolume.planes.empty() ? cropPlanes : clippedPlanes;
        const bool screens = !fScreenCameras.empty();
        for (const auto& [key, entry] : planes) {
            Camera view = viewTemplate(key);
            view.fClipPlanesInShadows = entry.flag != 0;
            for (const auto& set : entry.sets) {
                view.fClipPlanes = set;
                DeriveViewClipPlanes(view);
                fCameras.push_back(view);
            }
            Camera screen;
            if (screens && screenTemplate(key, screen)) {
                screen.fClipPlanesInShadows = entry.flag != 0;
                for (const auto& set : entry.sets) {
                    screen.fClipPlanes = set;
                    DeriveViewClipPlanes(screen);
                    fScreenCameras.push_back(screen);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, kGeometryEngineSource);
    }
    // A crop under the null key stands for the whole view: the main camera
    // is not drawn.
    if (cropPlanes.count(0) != 0) {
        std::swap(fCameras.front(), fCameras.back());
        fCameras.pop_back();
        if (!fCameras.empty())
            fCameras[0].fPrimary = false;
    }
    AddAdditionalCameras();
    return true;
}

}  // namespace Quorv
