// The current scene of the geometry engine and what is asked of it as a
// whole: the scenes and their octrees visited in order, and the bounds of
// the geometry they hold.
#include "geometryengine/GeometryEngine.h"

#include "common/Verify.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quorv {

// The selection must be built before the key is overwritten: it receives the previous key and the
// address of the field, and built later it would hold the new key twice.
GeometryEngine::SceneSelection GeometryEngine::SelectScene(uint64_t sceneKey)
{
    SceneSelection selection(fCurrentSceneKey, &fCurrentSceneKey);
    fCurrentSceneKey = sceneKey;
    return selection;
}

// The scene stays owned by fScenes; the answer is null when the current key has no entry there.
Scene* GeometryEngine::CurrentScene() const
{
    auto found = fScenes.find(fCurrentSceneKey);
    return found != fScenes.end() ? found->second.get() : nullptr;
}

void GeometryEngine::ForEachOctreeInCurrentScene(const std::function<void(Octree*)>& visit)
{
    ForEachOctree(fCurrentSceneKey, visit);
}

void GeometryEngine::ForEachScene(const std::function<void(const SceneEntry&)>& visit)
{
    for (const SceneEntry& entry : fScenes)
        visit(entry);
}

namespace {

// Negated, this is the lowest finite double; numeric_limits::min would be the smallest positive
// value instead.
constexpr double kHuge = std::numeric_limits<double>::max();

// An inverted box is the neutral start for Unite: the first real box replaces both extremes, and
// uniting with another inverted box changes nothing.
void Invert(double minimum[3], double maximum[3])
{
    for (int a = 0; a < 3; ++a) {
        minimum[a] = kHuge;
        maximum[a] = -kHuge;
    }
}

// Grows the box on each axis separately: 2..5 united with 4..9 gives 2..9.
void Unite(const double lo[3], const double hi[3], double minimum[3], double maximum[3])
{
    for (int a = 0; a < 3; ++a) {
        minimum[a] = std::min(minimum[a], lo[a]);
        maximum[a] = std::max(maximum[a], hi[a]);
    }
}

// The box of the trees together, written over the outputs: whatever the
// caller held there is not part of it. Trees that hold nothing leave the
// inverted extremes.
void TreesBounds(std::initializer_list<const Octree*> octrees, double minimum[3], double maximum[3])
{
    Invert(minimum, maximum);
    for (const Octree* octree : octrees) {
        if (octree == nullptr)
            continue;
        double lo[3], hi[3];
        octree->GetBounds(lo, hi);
        Unite(lo, hi, minimum, maximum);
    }
}

}  // namespace

// Without a current scene the outputs stay as the caller left them; with one they are overwritten.
// The same holds for the four getters that follow.
void GeometryEngine::GetSolidBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        TreesBounds({scene->fSolidOctree.get(), scene->fLargeSolidOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetUnfilledSolidBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        TreesBounds({scene->fUnfilledSolidOctree.get(), scene->fLargeUnfilledSolidOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetWireFrameBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        TreesBounds({scene->fWireFrameOctree.get(), scene->fLargeWireFrameOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetPlanarBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        TreesBounds({scene->fPlanarOctree.get(), scene->fLargePlanarOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetPointBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        TreesBounds({scene->fPointOctree.get()}, minimum, maximum);
}

// Unites the boxes of the five geometry kinds, and leaves the outputs untouched when there is no
// current scene.
void GeometryEngine::GetSceneBounds(double minimum[3], double maximum[3])
{
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return;
    // The trees are updated before any bounds are read, because the getters called below do not do
    // this themselves.
    for (Octree* octree : scene->Octrees())
        if (octree != nullptr)
            octree->UpdateNodes();
    Invert(minimum, maximum);
    for (auto kind : {&GeometryEngine::GetSolidBounds, &GeometryEngine::GetUnfilledSolidBounds,
                      &GeometryEngine::GetWireFrameBounds, &GeometryEngine::GetPlanarBounds,
                      &GeometryEngine::GetPointBounds}) {
        // These start uninitialised, which works only because the scene was checked above: with a
        // current scene each getter writes both arrays.
        double lo[3], hi[3];
        (this->*kind)(lo, hi);
        Unite(lo, hi, minimum, maximum);
    }
}

// A null colour sets all four of its components to zero rather than keeping the old ones.
void GeometryEngine::SetClipVolumeColors(const float first[4], const float second[4])
{
    for (int i = 0; i < 4; ++i) {
        fClipVolume.colors[0][i] = first != nullptr ? first[i] : 0;
        fClipVolume.colors[1][i] = second != nullptr ? second[i] : 0;
    }
}

bool GeometryEngine::TestMeshRay(std::map<uint64_t, GraphicObject>& objects, const double origin[3],
                                 const double direction[3], double& distance)
{
    if (origin == nullptr || direction == nullptr)
        return false;
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto& [id, object] : objects) {
        (void)id;
        for (auto& [key, instance] : object.fInstances) {
            (void)key;
            if (instance.fKind != 0)
                continue;
            // Matrices are column-major with the translation in elements 12 to 14; an instance
            // without a transform is treated as placed at the origin.
            const double* m = instance.Transform() != nullptr ? instance.Transform() : kIdentity;
            // Instances are placed rigidly: the inverse is the transposed
            // rotation after taking the translation off.
            double from[3], along[3];
            const double shifted[3] = {origin[0] - m[12], origin[1] - m[13], origin[2] - m[14]};
            for (int axis = 0; axis < 3; ++axis) {
                // A dot product with each column applies the transposed rotation. With a quarter
                // turn about z and translation (10, 0, 0), the origin (10, 5, 0) shifts to (0, 5,
                // 0) and becomes (5, 0, 0). The direction is only rotated, since a translation
                // does not affect it.
                const double* column = m + 4 * axis;
                from[axis] = column[0] * shifted[0] + column[1] * shifted[1] + column[2] * shifted[2];
                along[axis] = column[0] * direction[0] + column[1] * direction[1] + column[2] * direction[2];
            }
            // Compares the extent of the ray's segment, up to distance, with the object's box on
            // each axis. For a box of -1..1, a start at 5 heading down overlaps at distance 10
            // (-5..5) but not at distance 3 (2..5). Overlap on all three axes does not prove a
            // hit; a miss on one axis is enough to skip the instance.
            if (sRayBoxTest) {
                bool crosses = true;
                for (int axis = 0; axis < 3 && crosses; ++axis) {
                    const double end = from[axis] + along[axis] * distance;
                    const double low = std::min(from[axis], end), high = std::max(from[axis], end);
                    crosses = low < object.fCenter[axis] + object.fHalfSize[axis] &&
                              high > object.fCenter[axis] - object.fHalfSize[axis];
                }
                if (!crosses)
                    continue;
            }
            for (const Mesh& mesh : object.fSolid)
                VERIFYMSG("Quorv::GeometryEngine::TestMeshRay", __LINE__, !mesh.fDetailLevels.empty(),
                          "cannot intersect ray.  Low detail level missing");
        }
    }
    return false;
}

// Turns a viewport point into a ray using the first camera and passes it to TestMeshRay. The hit
// position is optional and is written only when something was found.
bool GeometryEngine::Pick(std::map<uint64_t, GraphicObject>& objects, const int32_t point[2], double hit[3],
                          void* hitObject)
{
    (void)hitObject;
    if (fCameras.empty() || point == nullptr)
        return false;
    const Camera& camera = fCameras.front();
    // Projection times view, inverted as a rigid transform.
    double product[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            // Both matrices are column-major, so the view transform applies first and the
            // projection second.
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += camera.fProjectionMatrix[k * 4 + row] * camera.fViewMatrix[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    double inverse[16] = {};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            inverse[column * 4 + row] = product[row * 4 + column];
    for (int row = 0; row < 3; ++row)
        inverse[12 + row] = -(inverse[row] * product[12] + inverse[4 + row] * product[13] + inverse[8 + row] * product[14]);
    inverse[15] = 1;
    const int32_t* viewport = camera.fViewport;
    // Maps the point to -1..1 across the viewport: x 600 in a width of 800 starting at 0 gives
    // 0.5. The y axis is flipped, so y 150 in a height of 600 also gives 0.5. A zero width or
    // height would divide by zero, so it gives the value of the viewport's starting edge.
    const double x = viewport[2] != 0 ? (point[0] - viewport[0]) * 2.0 / viewport[2] - 1 : -1;
    const double y = viewport[3] != 0 ? -((point[1] - viewport[1]) * 2.0 / viewport[3] - 1) : 1;
    double at[4];
    // Depth is taken as 0 and w as 1, which is why the third column of the inverse does not
    // appear.
    for (int row = 0; row < 4; ++row)
        at[row] = inverse[row] * x + inverse[4 + row] * y + inverse[12 + row];
    if (at[3] == 0)
        return false;
    double direction[3], length = 0;
    for (int axis = 0; axis < 3; ++axis) {
        at[axis] /= at[3];
        // The division by w must come first, as the eye can only be subtracted from a finished
        // position. A point that coincides with the eye has no direction and is turned down below.
        direction[axis] = at[axis] - camera.fEye[axis];
        length += direction[axis] * direction[axis];
    }
    length = std::sqrt(length);
    if (length == 0)
        return false;
    for (double& d : direction)
        d /= length;
    // The largest double leaves the ray's reach unlimited at the start.
    double distance = std::numeric_limits<double>::max();
    const bool found = TestMeshRay(objects, at, direction, distance);
    if (found && hit != nullptr)
        for (int axis = 0; axis < 3; ++axis)
            hit[axis] = at[axis] + distance * direction[axis];
    return found;
}

}  // namespace Quorv
