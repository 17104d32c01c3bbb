// The view state the host keeps in step with the engine: scenes, the main,
// screen, additional and background cameras, clear values, the clip volume,
// tile parameters, edge overrides and the model's bounding box.
#include "enginecore/GraphicsEngine.h"
#include "session/RemoteEngine.h"
#include "syncengine/MeshAccess.h"

#include "common/EngineExceptions.h"
#include "common/IOptionsProvider.h"
#include "common/IRenderEngine.h"
#include "common/SceneProviders.h"
#include "common/Verify.h"
#include "common/ViewRecords.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/Octree.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/ClipGenerator.h"
#include "renderengine/LightingEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace Quorv {

// ---------------------------------------------------------------------------
// Geometry engine cameras and clip volume.

Camera* GeometryEngine::SetCamera(const Camera& camera)
{
    // Assigning replaces the whole list, so cameras appended earlier by AddAdditionalCameras drop
    // out and the main camera is back at index 0, where GetVisibleObjectBounds looks for it.
    try {
        fCameras.assign(1, camera);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, kGeometryEngineSource);
    }
    fCameras[0].fPrimary = true;
    // The copy brings along whatever identifier the caller's camera held; it is overwritten so the
    // main camera keeps the same culling records from one sync to the next.
    fCameras[0].fCullingID = fMainCullingID;
    return &fCameras[0];
}

// Replaces the screen list in the same way as SetCamera does the main one, and answers the fixed
// culling identifier of the screen camera rather than a new one.
uint64_t GeometryEngine::SetScreenCamera(const Camera& camera)
{
    fScreenCameras.assign(1, camera);
    fScreenCameras[0].fCullingID = fScreenCullingID;
    return fScreenCullingID;
}

namespace {

// A crop's camera culls with records of its own: a new key gets a fresh
// culling identifier, a known one keeps the identifier it got first.
uint64_t StoreAdditionalCamera(GeometryEngine& geometry, std::map<uint64_t, Camera>& cameras, uint64_t key,
                               const Camera& camera)
{
    // The old identifier has to be read before the assignment below, which overwrites the entire
    // stored camera, its identifier included.
    auto found = cameras.find(key);
    const uint64_t id = found != cameras.end() ? found->second.fCullingID : geometry.NewCullingID();
    Camera& stored = cameras[key] = camera;
    // The key is stamped into the camera because AddAdditionalCameras verifies that each map key
    // equals the fCameraID stored under it.
    stored.fCameraID = key;
    stored.fCullingID = id;
    return id;
}

// Its identifier (and the culling records under it) goes with the camera.
void RemoveStoredCamera(GeometryEngine& geometry, std::map<uint64_t, Camera>& cameras, uint64_t key)
{
    // Removing a key that was never stored, or was already removed, does nothing.
    auto found = cameras.find(key);
    if (found == cameras.end())
        return;
    // The identifier is read out of the map entry, so it must be given back before the entry is
    // erased.
    geometry.DeleteCullingID(found->second.fCullingID);
    cameras.erase(found);
}

}  // namespace

uint64_t GeometryEngine::SetAdditionalCamera(uint64_t key, const Camera& camera)
{
    return StoreAdditionalCamera(*this, fAdditionalCameras, key, camera);
}

uint64_t GeometryEngine::SetAdditionalScreenCamera(uint64_t key, const Camera& camera)
{
    return StoreAdditionalCamera(*this, fAdditionalScreenCameras, key, camera);
}

void GeometryEngine::RemoveAdditionalCamera(uint64_t key) { RemoveStoredCamera(*this, fAdditionalCameras, key); }
void GeometryEngine::RemoveAdditionalScreenCamera(uint64_t key)
{
    RemoveStoredCamera(*this, fAdditionalScreenCameras, key);
}

// Appends the stored extra cameras to the lists that SetCamera and SetScreenCamera start over. The
// maps stay as they are, so the extras can be appended again after the next reset.
void GeometryEngine::AddAdditionalCameras()
{
    // The keys are collected once, before anything is appended. That is enough for the loop over
    // fAdditionalCameras, since a map holds each key once and cannot offer the same camera twice.
    std::vector<uint64_t> keys;
    for (const Camera& camera : fCameras)
        keys.push_back(camera.fCameraID);
    const auto known = [&keys](uint64_t key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    for (const auto& [key, camera] : fAdditionalCameras) {
        VERIFYMSG("Quorv::GeometryEngine::AddAdditionalCameras", __LINE__, key == camera.fCameraID,
                  "camPair.first == camPair.second.fCameraID failed");
        if (!known(key))
            fCameras.push_back(camera);
    }
    for (const auto& [key, camera] : fAdditionalScreenCameras) {
        VERIFYMSG("Quorv::GeometryEngine::AddAdditionalCameras", __LINE__, key == camera.fCameraID,
                  "camPair.first == camPair.second.fCameraID failed");
        if (!known(key))
            fScreenCameras.push_back(camera);
    }
}

// Stores the volume, derives its axis-aligned box from the points, then cuts the crops of every
// scene against it. Empty planes mean no volume: the clipped crops are then cleared and not
// rebuilt.
void GeometryEngine::SetClipVolume(const std::vector<std::array<double, 3>>& points,
                                   const std::vector<std::array<double, 4>>& planes)
{
    // Running out of memory anywhere here (the copies, the re-cut crops) is
    // the engine's memory failure, not a bare allocation error.
    try {
        // Stored before any cutting, because ClipToVolume reads the volume from the member and not
        // from these arguments.
        fClipVolume.points = points;
        fClipVolume.planes = planes;
        // Zeroed first so that a volume without points does not keep the box of the one before it.
        for (int axis = 0; axis < 3; ++axis)
            fClipVolume.center[axis] = fClipVolume.halfSize[axis] = 0;
        // Every scene's crops are cut again by the new volume.
        const auto recut = [this] {
            // Each run starts from the uncut fCropClipPlanes and only writes
            // fClippedCropClipPlanes, so changing the volume repeatedly never cuts an already cut
            // crop.
            for (auto& [key, scene] : fScenes) {
                if (!VERIFYMSG("Quorv::GeometryEngine::SetClipVolume", __LINE__, scene != nullptr, "unexpected"))
                    continue;
                // Cleared before the test for planes, so that taking the volume away also takes
                // away the results cut by it.
                scene->fClippedCropClipPlanes.clear();
                if (fClipVolume.planes.empty())
                    continue;
                for (const auto& [crop, entry] : scene->fCropClipPlanes) {
                    // A crop with nothing left inside the volume gets no entry at all, rather than
                    // an entry with an empty list.
                    auto clipped = ClipToVolume(entry.sets);
                    if (!clipped.empty())
                        scene->fClippedCropClipPlanes[crop] = {std::move(clipped), entry.flag};
                }
            }
        };
        if (points.empty() || planes.empty()) {
            recut();
            return;
        }
        // The bounds start inside out, at plus and minus infinity, so the first point sets both.
        // There is at least one point here, as the empty case has returned above.
        double lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::numeric_limits<double>::infinity();
            hi[axis] = -lo[axis];
        }
        for (const auto& point : points)
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], point[axis]);
                hi[axis] = std::max(hi[axis], point[axis]);
            }
        for (int axis = 0; axis < 3; ++axis) {
            // For points with x values 2, 10 and 4 the bounds are 2 and 10, giving centre 6 and
            // half size 4.
            fClipVolume.center[axis] = (lo[axis] + hi[axis]) / 2;
            fClipVolume.halfSize[axis] = std::abs(hi[axis] - lo[axis]) / 2;
        }
        // Must come after the centre and half size are set: ClipToVolume builds its box from them.
        recut();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, kGeometryEngineSource);
    }
}

// Intersects plane sets with the clip volume. Each set is the region on the positive side of all
// its planes. A set that holds the whole box becomes the volume's own planes, a set that misses
// the box is dropped, and a set that cuts it is split into cells, so one set can give several
// results.
std::vector<std::vector<std::array<double, 4>>> GeometryEngine::ClipToVolume(
    const std::vector<std::vector<std::array<double, 4>>>& sets) const
{
    try {
        std::vector<std::vector<std::array<double, 4>>> result;
        const double* c = fClipVolume.center;
        const double* h = fClipVolume.halfSize;
        // The clip volume's box as a hexahedron: corners 0-3 on its low z
        // face, 4-7 above them, faces facing inwards.
        const double lo[3] = {c[0] - h[0], c[1] - h[1], c[2] - h[2]};
        const double hi[3] = {c[0] + h[0], c[1] + h[1], c[2] + h[2]};
        ClipPolyhedron box;
        std::copy(c, c + 3, box.fCenter);
        std::copy(h, h + 3, box.fHalfSize);
        box.fCorners = {{lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]},
                        {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
        // A point is inside where x*a + y*b + z*c + d is not negative. The first plane, for
        // instance, gives y - lo[1], which is zero on the low y face and grows into the box.
        box.fPlanes = {{0, 1, 0, -lo[1]}, {0, -1, 0, hi[1]}, {1, 0, 0, -lo[0]},
                       {-1, 0, 0, hi[0]}, {0, 0, 1, -lo[2]}, {0, 0, -1, hi[2]}};
        for (const auto& set : sets) {
            std::vector<ClipPlane> kept;
            // Both start true and are narrowed plane by plane, so a set without planes ends as
            // allBelow and yields the volume's own planes.
            bool allBelow = true, allUnder = true;
            for (const auto& plane : set) {
                // The planes need not arrive with unit normals. The distance comparisons below
                // hold only for unit length, so the normal and the fourth value are divided by the
                // same length.
                const double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
                const double n[3] = {plane[0] / length, plane[1] / length, plane[2] / length};
                // The plane n.p + w = 0 is rewritten as n.p = d, hence the changed sign: d is
                // where the plane lies along its own normal.
                const double d = -plane[3] / length;
                const double dist = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
                // Half the box's extent along the normal. With normal (0.6, 0.8, 0) and half sizes
                // (5, 10, 1) it is 3 + 8 + 0 = 11, so the box covers dist - 11 to dist + 11.
                const double radius = std::fabs(n[0]) * h[0] + std::fabs(n[1]) * h[1] + std::fabs(n[2]) * h[2];
                // Take a box from -5 to 5 in x and normal (1, 0, 0). A fourth value of 8 gives d =
                // -8, below the whole box, so the plane cuts nothing. A value of 2 gives d = -2,
                // which cuts the box. A value of -6 gives d = 6, beyond the box, and the set
                // misses it.
                const bool below = d <= dist - radius;
                // The strict comparison makes a box that merely touches the plane from outside
                // count as missed, while one touching it from inside counts as wholly within.
                const bool under = d < radius + dist;
                allBelow = allBelow && below;
                allUnder = allUnder && under;
                // Only planes that really pass through the box are kept; one the box lies wholly
                // within would add no cut. The original fourth value is used with its sign, not d.
                if (under && !below)
                    kept.push_back({n[0], n[1], n[2], plane[3] / length});
            }
            // When neither case applies, at least one plane has the whole box on its outer side
            // and the set adds nothing to the result.
            if (allBelow) {
                result.push_back(fClipVolume.planes);
            } else if (allUnder) {
                // Some plane is not wholly below: the box straddles it.
                ClipGenerator generator(&box, &kept);
                // The generator was given the addresses of the local box and kept planes, so both
                // must stay alive and unchanged until its cells have been copied out.
                generator.IntersectPlanesWithHexahedron();
                for (const std::vector<ClipPlane>& cell : generator.Cells())
                    result.push_back(cell);
            }
        }
        return result;
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, kGeometryEngineSource);
    }
}

// ---------------------------------------------------------------------------
// The engine's operations.

bool GraphicsEngine::NewScene(uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::NewScene", __LINE__, true);
    // A missing geometry engine is answered with false, just like an entry that may not proceed,
    // so the caller cannot tell the two apart by the result.
    if (!entry.Proceed() || !fGeometryEngine)
        return false;
    return fGeometryEngine->NewScene(scene);
}

bool GraphicsEngine::DeleteScene(uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeleteScene", __LINE__, true);
    if (!entry.Proceed() || !fGeometryEngine)
        return false;
    return fGeometryEngine->DeleteScene(scene);
}

namespace {

// Shared by the view and screen syncs. Camera key 0 means the one main or screen camera, and any
// other key an additional one. The answer is 0 in every case, so it tells nothing about what was
// done.
int32_t SyncViewCamera(GeometryEngine* geometry, ICameraProvider* provider, uint64_t cameraKey, uint64_t sceneKey,
                       bool remove, bool screen)
{
    if (geometry == nullptr)
        return 0;
    // Handled before the provider is looked at, so a removal needs no provider. Key 0 is never
    // stored as an additional camera from here, so removing it leaves the main and screen cameras
    // in place.
    if (remove) {
        if (screen)
            geometry->RemoveAdditionalScreenCamera(cameraKey);
        else
            geometry->RemoveAdditionalCamera(cameraKey);
        return 0;
    }
    // Without a provider the camera set last stays in force.
    if (provider == nullptr)
        return 0;
    Camera camera = CameraFromProvider(*provider, sceneKey);
    if (cameraKey != 0) {
        if (screen)
            geometry->SetAdditionalScreenCamera(cameraKey, camera);
        else
            geometry->SetAdditionalCamera(cameraKey, camera);
    } else if (screen) {
        geometry->SetScreenCamera(camera);
    } else {
        geometry->SetCamera(camera);
    }
    return 0;
}

}  // namespace

int32_t GraphicsEngine::SyncCamera(ICameraProvider* camera, uint64_t cameraKey, uint64_t sceneKey, bool remove)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncCamera", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    const int32_t result = SyncViewCamera(fGeometryEngine.get(), camera, cameraKey, sceneKey, remove, false);
    // The view's camera is the participant's camera in an engine session.
    if (IRemoteEngine* remote = fSystems.RemoteEngineIfAny(); remote && camera && !remove)
        remote->SendCamera(camera);
    return result;
}

int32_t GraphicsEngine::SyncScreenCamera(ICameraProvider* camera, uint64_t cameraKey, uint64_t sceneKey,
                                         bool remove)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncScreenCamera", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    return SyncViewCamera(fGeometryEngine.get(), camera, cameraKey, sceneKey, remove, true);
}

namespace {

// The last step of both background syncs. One key serves twice, as the camera's identifier and to
// find the background data in the material manager. Mode 0 switches the background off, any other
// value switches it on, and 2 also sets the second flag.
void ApplyBackgroundCamera(GeometryEngine* geometry, MaterialMgr* materials, IRenderEngine* render, Camera& camera,
                           uint64_t backgroundKey, int32_t mode)
{
    camera.fCameraID = backgroundKey;
    camera.fBackgroundOn = mode != 0;
    camera.fBackgroundMode2 = mode == 2;
    if (geometry != nullptr)
        geometry->SetBackgroundCamera(camera);
    // Stays null when there is no material manager or the key is unknown, and the render engine is
    // then handed null instead of being left with the background from an earlier sync.
    BackgroundData* background = nullptr;
    if (materials != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(materials->fLock);
        auto found = materials->fBackgrounds.find(backgroundKey);
        if (found != materials->fBackgrounds.end())
            background = found->second.get();
    }
    if (render != nullptr)
        render->SetBackground(background);
}

}  // namespace

// Builds an orthographic projection from the six bounds, stored column by column with the
// translation in elements 12 to 14, and applies it as the background camera.
int32_t GraphicsEngine::SyncBackgroundCamera(double l, double r, double b, double t, double n, double f,
                                             uint64_t backgroundKey, int32_t mode)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncBackgroundCamera", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    Camera camera;
    double* p = camera.fProjectionMatrix;
    std::fill(p, p + 16, 0.0);
    // With l = 0 and r = 800, p[0] is 0.0025 and p[12] is -1, so x = 0 maps to -1 and x = 800 to
    // 1.
    p[0] = 2 / (r - l);
    p[5] = 2 / (t - b);
    // The view looks down negative z. With n = 1 and f = 3, p[10] is -1 and p[14] is -2, so z = -1
    // maps to -1 and z = -3 to 1.
    p[10] = -2 / (f - n);
    p[12] = -(r + l) / (r - l);
    p[13] = -(t + b) / (t - b);
    p[14] = -(f + n) / (f - n);
    p[15] = 1;
    // The projection was written straight into the camera's array, so the combined matrix has to
    // be brought up to date before the camera is handed on.
    camera.UpdateCombinedMatrix();
    ApplyBackgroundCamera(fGeometryEngine.get(), fMaterialMgr.get(), fSystems.RenderEngineIfAny(), camera,
                          backgroundKey, mode);
    return 0;
}

int32_t GraphicsEngine::SyncBackgroundCamera(ICameraProvider* provider, uint64_t backgroundKey, int32_t mode)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncBackgroundCamera", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    Camera camera;
    // A null provider does not end the call: the background is still applied, with the projection
    // a new Camera starts with.
    if (provider != nullptr) {
        double matrix[16];
        // The values are read through the returned pointer and not from the local buffer, so it
        // does not matter whether the provider fills the buffer or answers storage of its own.
        const double* projection = provider->GetProjectionMatrix(matrix);
        std::copy(projection, projection + 16, camera.fProjectionMatrix);
        camera.UpdateCombinedMatrix();
    }
    ApplyBackgroundCamera(fGeometryEngine.get(), fMaterialMgr.get(), fSystems.RenderEngineIfAny(), camera,
                          backgroundKey, mode);
    return 0;
}

int32_t GraphicsEngine::SyncClearColor(std::array<float, 4> color)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncClearColor", __LINE__, true);
    // The colour is not kept in this class: if there is no render engine yet, it is dropped and
    // the host has to send it again.
    if (entry.Proceed())
        if (IRenderEngine* render = fSystems.RenderEngineIfAny())
            render->SetClearColor(color.data());
    return 0;
}

int32_t GraphicsEngine::SyncClearDepth(double depth)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncClearDepth", __LINE__, true);
    if (entry.Proceed())
        if (IRenderEngine* render = fSystems.RenderEngineIfAny())
            render->SetClearDepth(depth);
    return 0;
}

// Rebuilds one crop from its provider, or removes it when the provider is null. The crop is taken
// out of the geometry engine before its contents change and put back once it is complete.
void GraphicsEngine::SyncCrop(IMeshDataProvider* provider, uint64_t cropKey, uint64_t sceneKey)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncCrop", __LINE__, true);
    if (!entry.Proceed() || !fGeometryEngine)
        return;
    if (provider == nullptr) {
        // The geometry engine was given the address of the object in fCropObjects, so it must let
        // go of the crop before the erase destroys that object.
        fGeometryEngine->RemoveCrop(cropKey);
        fCropObjects.erase(cropKey);
        return;
    }
    // The object keeps its address across resyncs; its contents start over.
    GraphicObject& crop = fCropObjects[cropKey];
    fGeometryEngine->RemoveCrop(cropKey);
    crop.fInstances.clear();
    crop.fInstanceGroups.clear();
    crop.ClearMeshes();
    // The access is bound to this crop, so the meshes and instances the provider hands over land
    // in the object just emptied.
    CMeshAccess access(&crop, nullptr, this, nullptr, &fSystems);
    provider->ProvideMeshes(&access);
    // A provider may give meshes and no instance. The crop then gets a single instance in the
    // requested scene, with the crop key in both its instance key and its share tag.
    if (crop.fInstances.empty()) {
        InstanceKey key;
        key.words[1] = cropKey;
        InstanceMetaData data;
        data.fShareTag = cropKey;
        data.fSceneKey = sceneKey;
        crop.AddInstance(key, data);
    }
    fGeometryEngine->AddCrop(cropKey, &crop);
}

int32_t GraphicsEngine::SyncClipPlanes(const ClipPlaneSet* record)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncClipPlanes", __LINE__, true);
    if (!entry.Proceed() || record == nullptr || !fGeometryEngine)
        return 0;
    // An empty list of plane sets is the request to remove the crop's planes; a null record, by
    // contrast, changes nothing.
    if (!record->planeSets.empty())
        fGeometryEngine->SetCropClipPlanes(CropClipPlaneRecord{&record->planeSets, record->cropKey,
                                                               uint8_t(record->cropFlag ? 1 : 0), record->sceneKey,
                                                               record->allScenes});
    else
        fGeometryEngine->RemoveCropClipPlanes(CropClipPlaneRemoval{record->cropKey, record->sceneKey,
                                                                   record->allScenes});
    return 0;
}

int32_t GraphicsEngine::SyncOptions(IOptionsProvider* options)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncOptions", __LINE__, true);
    if (!entry.Proceed() || options == nullptr || !fGeometryEngine)
        return 0;
    // The geometry engine takes the options in first. The values used below are then read back
    // from what it holds for that scene, not from the provider.
    fGeometryEngine->SyncOptions(options);
    const SceneOptions& o = *fGeometryEngine->GetOptions(options->GetSceneKey());
    // Each effect is switched on only where the GPU allows it; the render
    // engine decides that.
    if (IRenderEngine* render = fSystems.RenderEngineIfAny()) {
        render->SetScreenFilter(o.screenFilter != 0);
        render->SetEdges(o.edges != 0, o.creaseAngle, o.edgeWidth);
        render->SetBlackBackground(o.blackBackground != 0);
        render->SetAmbientOcclusion(o.ambientOcclusion != 0, o.ambientOcclusionRadius, o.ambientOcclusionStrength);
        render->SetBlackAndWhiteOnly(o.blackAndWhite != 0);
        render->SetPointSize(o.pointSize);
    }
    if (fLightingEngine) {
        fLightingEngine->SetShadowQuality(o.shadows != 0, o.shadowQuality, o.groundPlane != 0);
        // The ambient light lives under light key 0, made by the first call.
        auto [slot, isNew] = fLightTable.try_emplace(0);
        // try_emplace leaves a known record alone and gives a new key an empty pointer, which has
        // to be filled before it is dereferenced below.
        if (isNew)
            slot->second = std::make_unique<LightRecord>();
        LightRecord& ambient = *slot->second;
        ambient.fKind = LightRecord::kAmbient;
        // The bit is added with an or, so changes already flagged on the record and not yet picked
        // up are kept.
        ambient.fChangeFlags |= 0x01;
        ambient.fColors[0] = {static_cast<float>(o.ambientColor[0]), static_cast<float>(o.ambientColor[1]),
                              static_cast<float>(o.ambientColor[2]), static_cast<float>(o.ambientColor[3])};
        if (isNew) {
            // A new record starts inactive and the lighting engine gathers
            // active lights only: left so, the ambient colour set here would
            // never be lit with.
            ambient.fEnabled = true;
            // Done for a new record only. Later syncs change the same record in place; the table
            // owns it through a pointer, so its address holds even as other lights are added.
            fLightingEngine->AddLight(&ambient);
            ambient.fInstances.emplace(InstanceKey(), InstanceMetaData());
        }
    }
    return 0;
}

int32_t GraphicsEngine::SyncDepthOffset(double factor, double units)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncDepthOffset", __LINE__, true);
    if (entry.Proceed())
        if (IRenderEngine* render = fSystems.RenderEngineIfAny()) {
            render->SetBasePolygonOffset(static_cast<float>(factor), static_cast<float>(units));
            render->SetPolygonOffset(0.0f, 0.0f);
        }
    return 0;
}

int32_t GraphicsEngine::SyncClipVolume(const ClipVolume* volume, const float first[4], const float second[4])
{
    Entry entry(*this, "Quorv::GraphicsEngine::SyncClipVolume", __LINE__, true);
    if (!entry.Proceed() || !fGeometryEngine)
        return 0;
    // A null volume is replaced by an empty one, which runs through the same path and so clears
    // the volume and the clipped crops. The colours are set either way.
    static const ClipVolume kNone;
    const ClipVolume& v = volume != nullptr ? *volume : kNone;
    fGeometryEngine->SetClipVolume(v.points, v.planes);
    fGeometryEngine->SetClipVolumeColors(first, second);
    return 0;
}

int32_t GraphicsEngine::InitTileRender(const double tileFrame[4], const int32_t values[6], bool flag)
{
    Entry entry(*this, "Quorv::GraphicsEngine::InitTileRender", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    std::copy(tileFrame, tileFrame + 4, fTileRender.frame);
    std::copy(values, values + 6, fTileRender.values);
    fTileRender.flag = flag;
    return 0;
}

// Gives back what InitTileRender stored. The flag pointer may be null, but the two arrays may not.
// If the entry may not proceed, the answer is still 0 and the outputs are left untouched.
int32_t GraphicsEngine::GetTileRenderData(double tileFrame[4], int32_t values[6], bool* flag)
{
    Entry entry(*this, "Quorv::GraphicsEngine::GetTileRenderData", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    std::copy(fTileRender.frame, fTileRender.frame + 4, tileFrame);
    std::copy(fTileRender.values, fTileRender.values + 6, values);
    if (flag != nullptr)
        *flag = fTileRender.flag;
    return 0;
}

// Answers the union of the scene's own bounds and those of its visible objects. The result is 1
// when the render or geometry engine is missing, and the arrays are then not written.
int32_t GraphicsEngine::GetModelBoundingCube(double minimum[3], double maximum[3], uint64_t scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::GetModelBoundingCube", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    if (!VERIFYMSG("Quorv::GraphicsEngine::GetModelBoundingCube", __LINE__, fSystems.RenderEngineIfAny() != nullptr,
                   "Quorv is not initialized.") ||
        !fGeometryEngine)
        return 1;
    // Has to come first: GetSceneBounds takes no scene argument, and the key passed to
    // GetVisibleObjectBounds is the current one.
    const GeometryEngine::SceneSelection selection = fGeometryEngine->SelectScene(scene);
    // A scene not made yet has no bounds to write: the cube must not take
    // in whatever the caller's arrays held.
    for (int axis = 0; axis < 3; ++axis) {
        // An inside-out box is the neutral start for a union, since any real bound replaces it. If
        // nothing is measured, the caller gets it back as it is and can tell by minimum being
        // greater than maximum.
        minimum[axis] = std::numeric_limits<double>::max();
        maximum[axis] = -std::numeric_limits<double>::max();
    }
    fGeometryEngine->GetSceneBounds(minimum, maximum);
    double visibleMinimum[3], visibleMaximum[3];
    GetVisibleObjectBounds(fGeometryEngine->fCurrentSceneKey, visibleMinimum, visibleMaximum);
    for (int axis = 0; axis < 3; ++axis) {
        minimum[axis] = std::min(minimum[axis], visibleMinimum[axis]);
        maximum[axis] = std::max(maximum[axis], visibleMaximum[axis]);
    }
    return 0;
}

// Measures the visible objects of one scene in world space, or answers the cached box while the
// visible set is unchanged. Only one scene is cached, so asking for two scenes in turn measures
// each time.
void GraphicsEngine::GetVisibleObjectBounds(uint64_t scene, double minimum[3], double maximum[3])
{
    // The cache remembers the scene it was made for: the instances of one
    // scene are counted apart from another's, so another scene's bounds would
    // otherwise be answered for it.
    VisibleBounds& cache = fVisibleBounds;
    if (!fVisibleSetChanged && cache.scene == scene) {
        std::copy(cache.minimum, cache.minimum + 3, minimum);
        std::copy(cache.maximum, cache.maximum + 3, maximum);
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        minimum[axis] = std::numeric_limits<double>::max();
        maximum[axis] = -std::numeric_limits<double>::max();
    }
    // Without a camera nothing is measured and nothing is cached.
    if (!fGeometryEngine || fGeometryEngine->GetCameras().empty())
        return;
    const Camera& camera = fGeometryEngine->GetCameras().front();
    for (GraphicObject* object : fVisibleObjectSet) {
        // An object without solid, wire or planar content has nothing to show, so its box must not
        // widen the result.
        if (object->fSolid.empty() && object->fWire.empty() && object->fPlanar.empty())
            continue;
        for (auto& [key, instance] : object->fInstances) {
            (void)key;
            // An instance whose scene key has all bits set belongs to every scene and is counted
            // whichever scene is asked for.
            if (instance.fKind == 3 || (instance.fPresence & 0x04) == 0 ||
                (instance.fSceneKey != scene && instance.fSceneKey != ~uint64_t(0)))
                continue;
            // A null transform stands for identity: the origin below is then zero and the corners
            // are used untransformed.
            const double* m = instance.Transform();
            // An object that keeps its size on screen counts at the size the
            // first camera shows it (scaled before the transform).
            double scale = 1;
            if (object->fAutoScaleSize > 0) {
                const double origin[3] = {m != nullptr ? m[12] : 0, m != nullptr ? m[13] : 0, m != nullptr ? m[14] : 0};
                // If the camera answers 0.5 at the instance's origin and the object's size is 40,
                // the scale is 20, and a corner at 1.5 is measured at 30.
                scale = camera.PixelSizeAt(origin) * object->fAutoScaleSize;
            }
            // Every corner of the box through the transform: two opposite
            // corners do not span a rotated instance's box, which would leave
            // part of the model outside the cube.
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the corner number choose the side on each axis: corner 5,
                // binary 101, takes the high x, low y and high z side.
                double p[3];
                for (int axis = 0; axis < 3; ++axis)
                    p[axis] = scale * (object->fCenter[axis] +
                                       ((corner >> axis) & 1 ? 1 : -1) * object->fHalfSize[axis]);
                double w[3] = {p[0], p[1], p[2]};
                if (m != nullptr)
                    for (int row = 0; row < 3; ++row)
                        w[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
                for (int axis = 0; axis < 3; ++axis) {
                    minimum[axis] = std::min(minimum[axis], w[axis]);
                    maximum[axis] = std::max(maximum[axis], w[axis]);
                }
            }
        }
    }
    // Reached only after a full measurement, so the early return without a camera leaves the flag
    // as it was. A scene with no matching instance is cached too, as an inside-out box.
    fVisibleSetChanged = false;
    cache.scene = scene;
    std::copy(minimum, minimum + 3, cache.minimum);
    std::copy(maximum, maximum + 3, cache.maximum);
}

}  // namespace Quorv
