// The current scene of the geometry engine and what is asked of it as a
// whole: the scenes and their octrees visited in order, and the bounds of
// the geometry they hold.
#include "geometryengine/GeometryEngine.h"

#include "geometryengine/Octree.h"

#include <algorithm>
#include <limits>

namespace Quorv {

GeometryEngine::SceneSelection GeometryEngine::SelectScene(uint64_t sceneKey)
{
    SceneSelection selection(fCurrentSceneKey, &fCurrentSceneKey);
    fCurrentSceneKey = sceneKey;
    return selection;
}

Scene* GeometryEngine::CurrentScene() const
{
    auto found = fScenes.find(fCurrentSceneKey);
    return found != fScenes.end() ? found->second.get() : nullptr;
}

void GeometryEngine::ForEachOctreeInCurrentScene(const std::function<void(Octree&)>& visit)
{
    ForEachOctree(fCurrentSceneKey, visit);
}

void GeometryEngine::ForEachScene(const std::function<void(uint64_t key, Scene& scene)>& visit)
{
    for (auto& [key, scene] : fScenes)
        if (scene)
            visit(key, *scene);
}

namespace {

// Widens the outputs by the bounds of each tree that holds something.
void UniteBounds(std::initializer_list<const Octree*> octrees, double minimum[3], double maximum[3])
{
    for (const Octree* octree : octrees) {
        if (octree == nullptr)
            continue;
        double lo[3], hi[3];
        octree->GetBounds(lo, hi);
        for (int a = 0; a < 3; ++a) {
            minimum[a] = std::min(minimum[a], lo[a]);
            maximum[a] = std::max(maximum[a], hi[a]);
        }
    }
}

}  // namespace

void GeometryEngine::GetSolidBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        UniteBounds({scene->fSolidOctree.get(), scene->fLargeSolidOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetUnfilledSolidBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        UniteBounds({scene->fUnfilledSolidOctree.get(), scene->fLargeUnfilledSolidOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetWireFrameBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        UniteBounds({scene->fWireFrameOctree.get(), scene->fLargeWireFrameOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetPlanarBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        UniteBounds({scene->fPlanarOctree.get(), scene->fLargePlanarOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetPointBounds(double minimum[3], double maximum[3])
{
    if (const Scene* scene = CurrentScene())
        UniteBounds({scene->fPointOctree.get()}, minimum, maximum);
}

void GeometryEngine::GetSceneBounds(double minimum[3], double maximum[3])
{
    for (int a = 0; a < 3; ++a) {
        minimum[a] = std::numeric_limits<double>::max();
        maximum[a] = -std::numeric_limits<double>::max();
    }
    Scene* scene = CurrentScene();
    if (scene == nullptr)
        return;
    for (Octree* octree : scene->Octrees())
        if (octree != nullptr)
            octree->UpdateNodes();
    GetSolidBounds(minimum, maximum);
    GetUnfilledSolidBounds(minimum, maximum);
    GetWireFrameBounds(minimum, maximum);
    GetPlanarBounds(minimum, maximum);
    GetPointBounds(minimum, maximum);
}

void GeometryEngine::SetClipVolumeColors(const int32_t first[4], const int32_t second[4])
{
    for (int i = 0; i < 4; ++i) {
        fClipVolume.colors[0][i] = first != nullptr ? first[i] : 0;
        fClipVolume.colors[1][i] = second != nullptr ? second[i] : 0;
    }
}

}  // namespace Quorv
