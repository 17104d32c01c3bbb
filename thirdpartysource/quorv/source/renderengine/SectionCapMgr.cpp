#include "renderengine/SectionCapMgr.h"

#include "common/Verify.h"
#include "geometryengine/Camera.h"

#include <algorithm>
#include <utility>

namespace Quorv {

SectionCapMgr::SectionCapMgr(Systems* systems) : fSystems(systems)
{
    InstanceMapKey key;
    key.words[1] = 1;
    fFrontInstance = &fClipCubeFrontFaces.AddInstance(key, InstanceMetaData());
    fBackInstance = &fClipCubeBackFaces.AddInstance(key, InstanceMetaData());
}

void SectionCapMgr::UpdateClipPlanes(const Camera& camera)
{
    if (!VERIFYMSG("Quorv::SectionCapMgr::UpdateClipPlanes", __LINE__,
                   fClipCube.fCorners.size() == 8 && fClipCube.fPlanes.size() == 6 &&
                       camera.fViewClipPlanes.size() == 6,
                   "Bad clip planes"))
        return;
    // Negative: the camera lies on the outer side of the face, which faces it.
    // An orthographic camera looks from infinitely far against its view
    // direction: the key is the face normal along the camera's z axis.
    const double* v = camera.fViewMatrix;
    const double axis[3] = {v[2], v[6], v[10]};
    std::array<std::pair<double, int32_t>, 6> keys;
    for (int32_t c = 0; c < 6; ++c) {
        const ClipPlane& p = fClipCube.fPlanes[static_cast<size_t>(c)];
        const double d = camera.fProjectionType == 1
                             ? p[0] * camera.fEye[0] + p[1] * camera.fEye[1] + p[2] * camera.fEye[2] + p[3]
                             : p[0] * axis[0] + p[1] * axis[1] + p[2] * axis[2];
        keys[static_cast<size_t>(c)] = {d, c};
    }
    std::sort(keys.begin(), keys.end());
    size_t front = 0;
    for (size_t i = 0; i < 6; ++i) {
        fSortedFaces[i] = keys[i].second;
        fSortedPlanes[i] = camera.fViewClipPlanes[static_cast<size_t>(keys[i].second)];
        if (keys[i].first < 0)
            front = i + 1;
    }
    fNumFrontFaces = RebuildFaces(fClipCubeFrontFaces, 0, front);
    RebuildFaces(fClipCubeBackFaces, front, 6);
}

int32_t SectionCapMgr::RebuildFaces(GraphicObject& object, size_t from, size_t to)
{
    object.ClearMeshes();
    DetailLevel level;
    level.fPositions.reserve(18 * 3);
    level.fIndices.reserve(18);
    int32_t faces = 0;
    for (size_t i = from; i < to; ++i) {
        const int32_t face = fSortedFaces[i];
        const ClipPlane& plane = fClipCube.fPlanes[static_cast<size_t>(face)];
        const auto& q = kFaceCorners[face];
        for (int32_t corner : {q[0], q[1], q[2], q[0], q[2], q[3]}) {
            const ClipPoint& p = fClipCube.fCorners[static_cast<size_t>(corner)];
            level.fIndices.push_back(static_cast<uint32_t>(level.fPositions.size() / 3));
            level.fPositions.insert(level.fPositions.end(), p.begin(), p.end());
            level.fNormals.insert(level.fNormals.end(), {plane[0], plane[1], plane[2]});
            level.fVertexIDs.insert(level.fVertexIDs.end(), {0.0f, 0.0f, 0.0f});
        }
        ++faces;
    }
    Mesh mesh;
    mesh.fDetailLevels.push_back(std::move(level));
    mesh.fColor[0] = 1.0f;
    mesh.fColor[3] = 1.0f;
    mesh.fFlags |= 0x80;
    object.AddMesh(kSolidClass, std::move(mesh));
    return faces;
}

}  // namespace Quorv
