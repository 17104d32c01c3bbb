// The geometry engine's scene operations: the current scene and its scope,
// the walks over scenes and octrees, the bounds of each kind of geometry and
// of the whole scene (checked by where the boxes land), the change
// finalisation of a frame, the one-off culled drawing for given cameras, a
// node's culling data rebuilt into cameras, and the engine factory.
#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"
#include "common/EngineSettings.h"
#include "common/Systems.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "syncengine/SyncEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Quorv;

namespace {

// The identity matrix, column-major, so a translation would stand in elements 12 to 14. Add stores
// the pointer it is given in the instance, which is why the default lives at namespace scope and
// outlasts the objects of a test.
const double kUnit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The start value of an empty box. A low corner of +kBig and a high corner of -kBig give way to
// the first box united with them by minimum and maximum, and they stay visible when nothing was
// added.
constexpr double kBig = std::numeric_limits<double>::max();

// Records the instances queued, the polygon offsets and the drawing.
class RecordingEngine : public QuorvTest::TestRenderEngine {
public:
    // Keeps the address of the instance, not a copy, so a test can compare it with the reference
    // that Add returned. The addresses hold good as long as the objects in fObjects do.
    bool QueueGeometry(Mesh&, InstanceMetaData& instance, uint16_t, Camera*) override
    {
        queued.push_back(&instance);
        return true;
    }
    bool SetPolygonOffset(float factor, float units) override { offsets.emplace_back(factor, units); return true; }
    bool PushCamera(Camera* camera) override
    {
        cameras.push_back(camera->fCameraID);
        return true;
    }
    // The three flags are copied because the array is the caller's. Each call adds one row, so the
    // rows show how many passes ran and in what order.
    int64_t Render(const uint8_t flags[3]) override
    {
        passes.push_back({flags[0], flags[1], flags[2]});
        return 0;
    }
    // Push and pop write into one list, the pop as false. A depth-only section that is opened and
    // closed again reads {true, false}; a push with false would look the same as a pop.
    bool PushDepthRender(bool depthOnly) override { depth.push_back(depthOnly); return true; }
    bool PopDepthRender() override { depth.push_back(false); return true; }

    std::vector<InstanceMetaData*> queued;
    std::vector<std::pair<float, float>> offsets;
    std::vector<uint64_t> cameras;
    std::vector<std::vector<uint8_t>> passes;
    std::vector<bool> depth;
};

// The perspective matrix of glFrustum, column-major. With l = -0.2, r = 0.2, n = 1 and f = 400 the
// x scale is 2 / 0.4 = 5 and element 10 is -401 / 399; the -1 in element 11 makes w equal to -z.
// Left and right, bottom and top, near and far must differ in pairs, since their differences are
// divisors.
void Frustum(double l, double r, double b, double t, double n, double f, double m[16])
{
    const double values[16] = {2 * n / (r - l),   0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l),
                               (t + b) / (t - b), -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    std::copy(values, values + 16, m);
}

// Looks along -z from (0, 0, 50).
Camera DownCamera(uint64_t cullingID)
{
    const double eye[3] = {0, 0, 50}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0}, bounds[4] = {-1, 1, -1, 1};
    Camera camera(eye, target, up, 1, 7, 0, bounds, 1, 400, false);
    // Replaces whatever projection the constructor left. From the eye at z = 50 the half width of
    // the view at z = 0 is 0.2 * 50 = 10, so a box of half size 1 at the origin is seen and one at
    // x = 200 is not.
    Frustum(-0.2, 0.2, -0.2, 0.2, 1, 400, camera.fProjectionMatrix);
    camera.fViewport[2] = 400;
    camera.fViewport[3] = 400;
    // The identifier under which an octree keeps its culling record for this camera; the drawing
    // test reads that record back through Culling(fCullingID).
    camera.fCullingID = cullingID;
    return camera;
}

class GeometrySceneTest : public QuorvTest::GLTest {
protected:
    void SetUp() override
    {
        // The order counts: the GL context comes first, and the geometry engine is given the
        // address of the recording engine's systems, so the recording engine has to exist before
        // it.
        GLTest::SetUp();
        fPath = std::make_unique<QuorvTest::AdvancedPath>(true);
        fEngine = std::make_unique<RecordingEngine>();
        fGeometry = std::make_unique<GeometryEngine>(&fEngine->systems);
    }
    void TearDown() override
    {
        // Torn down in the opposite order. The geometry engine goes while the objects filed in its
        // octrees and the systems it was given are still alive, and the GL context goes last.
        fGeometry.reset();
        fObjects.clear();
        fEngine.reset();
        fPath.reset();
        GLTest::TearDown();
    }
    // One object drawn on its own with a box of half size h at c, its
    // instance placed by `transform` and filed into `octree`.
    InstanceMetaData& Add(Octree& octree, const double c[3], double h, const double* transform = kUnit)
    {
        // Each object has its own allocation, so a growing vector moves pointers only and the
        // instance references returned by earlier calls stay valid.
        fObjects.push_back(std::make_unique<GraphicObject>());
        GraphicObject& object = *fObjects.back();
        object.fAutoScaleSize = 1.0;
        Mesh mesh;
        DetailLevel level;
        // Twelve numbers make four vertices, all at the origin. The geometry has no extent of its
        // own; the box under test is the centre and half size written by hand below.
        level.fPositions.assign(12, 0.0);
        level.fNormals.assign(12, 0.0);
        mesh.fDetailLevels.push_back(level);
        Mesh& added = object.AddMesh(kSolidClass, std::move(mesh));
        // Written on the mesh that the object holds, because the local one has been moved from,
        // and before InsertMesh is handed that mesh.
        std::copy(c, c + 3, added.fCenter);
        std::fill(added.fHalfSize, added.fHalfSize + 3, h);
        InstanceMetaData data;
        // The instance keeps the pointer, so a matrix passed by a test has to outlive it; the
        // rotated case declares its matrix static for this reason.
        data.fTransformPtr = transform;
        InstanceKey key;
        // The object has been pushed already, so the first key is 1 and the second 2, and no two
        // objects of one test share a key.
        key.words[1] = fObjects.size();
        InstanceMetaData& instance = object.AddInstance(key, data);
        EXPECT_TRUE(octree.InsertMesh(added, instance));
        return instance;
    }
    static void Inverted(double lo[3], double hi[3])
    {
        for (int a = 0; a < 3; ++a)
            lo[a] = kBig, hi[a] = -kBig;
    }

    std::unique_ptr<QuorvTest::AdvancedPath> fPath;
    std::unique_ptr<RecordingEngine> fEngine;
    std::vector<std::unique_ptr<GraphicObject>> fObjects;
    std::unique_ptr<GeometryEngine> fGeometry;
};

}  // namespace

// The selection is scoped: SelectScene makes a key current and returns a record whose destructor
// puts the earlier key back. Nested selections thus unwind from 3 to 2 to 1 without a call of
// their own.
TEST_F(GeometrySceneTest, ASelectedSceneIsCurrentUntilItsRecordGoes)
{
    fGeometry->fCurrentSceneKey = 1;
    {
        const GeometryEngine::SceneSelection outer = fGeometry->SelectScene(2);
        EXPECT_EQ(fGeometry->fCurrentSceneKey, 2u);
        {
            GeometryEngine::SceneSelection inner = fGeometry->SelectScene(3);
            EXPECT_EQ(fGeometry->fCurrentSceneKey, 3u);
            // A moved record restores once, when its new holder goes.
            GeometryEngine::SceneSelection moved(std::move(inner));
            EXPECT_EQ(fGeometry->fCurrentSceneKey, 3u);
        }
        // Locals are destroyed in reverse order: moved goes first and puts 2 back, then the
        // emptied inner goes, and the key must still be 2 after both.
        EXPECT_EQ(fGeometry->fCurrentSceneKey, 2u);
    }
    EXPECT_EQ(fGeometry->fCurrentSceneKey, 1u);
}

TEST_F(GeometrySceneTest, ScenesAreVisitedInKeyOrderAndTheCurrentScenesOctreesInTheirOrder)
{
    // The scenes are made out of order, so the ascending order found below comes from the walk and
    // not from the order of creation.
    for (uint64_t key : {9u, 2u, 5u})
        fGeometry->SceneFor(key);
    std::vector<uint64_t> keys;
    fGeometry->ForEachScene([&](const SceneEntry& entry) {
        keys.push_back(entry.first);
        // In the lambda a failed ASSERT leaves only that visit, not the test; here it guards the
        // dereference on the next line.
        ASSERT_NE(entry.second, nullptr);
        EXPECT_EQ(entry.second->fKey, entry.first);
    });
    EXPECT_EQ(keys, (std::vector<uint64_t>{2, 5, 9}));

    std::vector<Octree*> visited;
    auto collect = [&](Octree* octree) { visited.push_back(octree); };
    fGeometry->fCurrentSceneKey = 7;  // no such scene
    fGeometry->ForEachOctreeInCurrentScene(collect);
    EXPECT_TRUE(visited.empty());
    fGeometry->fCurrentSceneKey = 5;
    fGeometry->ForEachOctreeInCurrentScene(collect);
    const std::array<Octree*, 11> expected = fGeometry->SceneFor(5).Octrees();
    // Guards the indexed loop below, which reads one visited tree for each entry of Octrees().
    ASSERT_EQ(visited.size(), 11u);
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(visited[i], expected[i]) << i;
    for (Octree* octree : visited)
        EXPECT_EQ(octree->fSceneKey, 5u) << "the current scene's trees only";
}

TEST_F(GeometrySceneTest, EachKindsBoundsAreItsTreesBoxesAndTheSceneBoundsLeaveTheScreenOut)
{
    using Getter = void (GeometryEngine::*)(double[3], double[3]);
    // Pointers to members let one loop fill and query each kind: first and second pick the trees
    // out of a Scene, and getter is the bounds call made on the engine.
    struct Case {
        const char* name;
        std::unique_ptr<Octree> Scene::*first;
        std::unique_ptr<Octree> Scene::*second;  // null: one tree
        Getter getter;
        double offset;  // where this kind's boxes stand along x
    };
    const Case cases[] = {
        {"solid", &Scene::fSolidOctree, &Scene::fLargeSolidOctree, &GeometryEngine::GetSolidBounds, 0},
        {"unfilled", &Scene::fUnfilledSolidOctree, &Scene::fLargeUnfilledSolidOctree,
         &GeometryEngine::GetUnfilledSolidBounds, 100},
        {"wire", &Scene::fWireFrameOctree, &Scene::fLargeWireFrameOctree, &GeometryEngine::GetWireFrameBounds, 200},
        {"planar", &Scene::fPlanarOctree, &Scene::fLargePlanarOctree, &GeometryEngine::GetPlanarBounds, 300},
        {"point", &Scene::fPointOctree, nullptr, &GeometryEngine::GetPointBounds, 400},
    };
    Scene& scene = fGeometry->SceneFor(4);
    // The bounds calls take no scene key and read the current scene, so the selection has to live
    // until the last query of the test.
    const GeometryEngine::SceneSelection selection = fGeometry->SelectScene(4);
    for (const Case& c : cases) {
        // One box in the tree, another in its twin (a second one in the
        // point tree), apart along x and y.
        const double a[3] = {c.offset + 1, 2, 3};
        // The first box spans x from offset to offset + 2, y from 1 to 3 and z from 2 to 4. This
        // one, with half size 2, spans offset + 8 to offset + 12, -7 to -3 and 1 to 5. The union
        // expected below, offset to offset + 12, -7 to 3 and 1 to 5, takes sides from both, so
        // leaving out either box would show.
        const double b[3] = {c.offset + 10, -5, 3};
        Add(*(scene.*c.first), a, 1);
        Add(c.second != nullptr ? *(scene.*c.second) : *(scene.*c.first), b, 2);
    }
    // A screen object far away counts for no kind.
    const double far[3] = {-1000, -1000, -1000};
    // This box reaches from -1001 to -999 on each axis and would pull every lower bound down there
    // if the screen tree were counted.
    Add(*scene.fScreenOctree, far, 1);

    double lo[3], hi[3];
    fGeometry->GetSceneBounds(lo, hi);
    EXPECT_EQ(lo[0], 0.0) << "the solids' first box";
    EXPECT_EQ(hi[0], 412.0) << "the points' second box";
    EXPECT_EQ(lo[1], -7.0);
    EXPECT_EQ(hi[1], 3.0);
    EXPECT_EQ(lo[2], 1.0);
    EXPECT_EQ(hi[2], 5.0);

    for (const Case& c : cases) {
        Inverted(lo, hi);
        (fGeometry.get()->*c.getter)(lo, hi);
        EXPECT_EQ(lo[0], c.offset) << c.name;
        EXPECT_EQ(hi[0], c.offset + 12) << c.name;
        EXPECT_EQ(lo[1], -7.0) << c.name;
        EXPECT_EQ(hi[1], 3.0) << c.name;
        EXPECT_EQ(lo[2], 1.0) << c.name;
        EXPECT_EQ(hi[2], 5.0) << c.name;
        // The trees' box is written over the outputs: a larger box the
        // caller held there is not kept.
        double wideLo[3] = {-5000, -5000, -5000}, wideHi[3] = {5000, 5000, 5000};
        (fGeometry.get()->*c.getter)(wideLo, wideHi);
        EXPECT_EQ(wideLo[0], c.offset) << c.name;
        EXPECT_EQ(wideHi[2], 5.0) << c.name;
    }
    // The scene's bounds are the trees' too, whatever the outputs held.
    double wideLo[3] = {-5000, -5000, -5000}, wideHi[3] = {5000, 5000, 5000};
    fGeometry->GetSceneBounds(wideLo, wideHi);
    EXPECT_EQ(wideLo[0], 0.0);
    EXPECT_EQ(wideHi[0], 412.0);
}

TEST_F(GeometrySceneTest, AnEmptySceneHasTheInvertedExtremesAndWithoutASceneNothingIsWritten)
{
    double lo[3] = {1, 1, 1}, hi[3] = {2, 2, 2};
    // The 1s and 2s in lo and hi are markers that have to survive both calls while key 3 names no
    // scene.
    fGeometry->fCurrentSceneKey = 3;  // no scene
    fGeometry->GetSolidBounds(lo, hi);
    EXPECT_EQ(lo[0], 1.0);
    EXPECT_EQ(hi[0], 2.0);
    fGeometry->GetSceneBounds(lo, hi);
    EXPECT_EQ(lo[0], 1.0);
    EXPECT_EQ(hi[0], 2.0);
    // SceneFor makes the scene. From here on the calls do write, so the zeros in a and b have to
    // turn into the inverted extremes although the trees are empty.
    fGeometry->SceneFor(3);
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    fGeometry->GetSceneBounds(a, b);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i], kBig);
        EXPECT_EQ(b[i], -kBig);
    }
    // A kind whose trees hold nothing answers the inverted extremes too.
    fGeometry->GetPlanarBounds(lo, hi);
    EXPECT_EQ(lo[2], kBig);
    EXPECT_EQ(hi[2], -kBig);
}

TEST_F(GeometrySceneTest, ARotatedInstancesBoxLandsWhereItsTransformPutsIt)
{
    Scene& scene = fGeometry->SceneFor(6);
    const GeometryEngine::SceneSelection selection = fGeometry->SelectScene(6);
    // A quarter turn about z and a shift to (20, 0, 0): the box at (1, 0, 0)
    // lands at (20, 1, 0).
    static const double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 20, 0, 0, 1};
    // The matrix gives x' = 20 - y and y' = x. A cube keeps its half size under a quarter turn, so
    // the box ends up from 19.5 to 20.5 along x and from 0.5 to 1.5 along y.
    const double c[3] = {1, 0, 0};
    Add(*scene.fSolidOctree, c, 0.5, turn);
    double lo[3], hi[3];
    fGeometry->GetSceneBounds(lo, hi);
    EXPECT_NEAR(lo[0], 19.5, 1e-12);
    EXPECT_NEAR(hi[0], 20.5, 1e-12);
    EXPECT_NEAR(lo[1], 0.5, 1e-12);
    EXPECT_NEAR(hi[1], 1.5, 1e-12);
    EXPECT_NEAR(lo[2], -0.5, 1e-12);
    EXPECT_NEAR(hi[2], 0.5, 1e-12);
}

TEST_F(GeometrySceneTest, ATreesBoundsLeaveOutOnlyNodesWithoutAnyExtent)
{
    Scene& scene = fGeometry->SceneFor(2);
    const GeometryEngine::SceneSelection selection = fGeometry->SelectScene(2);
    const double c[3] = {4, 5, 6};
    Add(*scene.fSolidOctree, c, 1);
    double lo[3], hi[3];
    fGeometry->GetSceneBounds(lo, hi);
    ASSERT_EQ(scene.fSolidOctree->fRoots.size(), 1u);
    // The root's content box is overwritten by hand in the loop, which gives a node of any chosen
    // extent without building geometry for it.
    OctNode& root = *scene.fSolidOctree->fRoots.front().root;
    // Flat on one axis (a plan drawn at one height) still counts.
    struct Case {
        double half[3];
        bool counted;
    };
    const Case cases[] = {{{2, 0, 3}, true}, {{0, 0, 3}, true}, {{0, 0, 0}, false}};
    for (const Case& k : cases) {
        std::copy(k.half, k.half + 3, root.fContentHalfSize);
        EXPECT_TRUE(scene.fSolidOctree->GetBounds(lo, hi)) << "the tree has a root";
        // For a counted node both comparisons hold. For the one with no extent on any axis they
        // must fail, because nothing replaced the extremes. GetBounds answers true even then: its
        // answer tells of roots, not of extent.
        EXPECT_EQ(lo[2] == root.fContentCenter[2] - k.half[2], k.counted) << k.half[0] << k.half[1] << k.half[2];
        EXPECT_EQ(hi[1] == root.fContentCenter[1] + k.half[1], k.counted) << k.half[0] << k.half[1] << k.half[2];
    }
    // Without roots the answer is false, yet the outputs are still set to the extremes, unlike the
    // calls without a scene, which leave them alone.
    EXPECT_FALSE(scene.fWireFrameOctree->GetBounds(lo, hi)) << "no roots";
    EXPECT_EQ(lo[0], kBig);
}

TEST_F(GeometrySceneTest, FinalizingChangesNeedsGLRenderingAndTheCurrentScene)
{
    const std::map<uint64_t, GraphicObject> objects;
    fGeometry->SceneFor(2);
    struct Case {
        bool gl;
        uint64_t scene;
        bool answer;
        bool reported;
    };
    // Both conditions have to hold for a true answer. A missing scene is reported only while GL
    // rendering is on; with it off the call refuses silently, whether the scene exists or not.
    const Case cases[] = {
        {true, 2, true, false},
        {true, 3, false, true},
        {false, 3, false, false},
        {false, 2, false, false},
    };
    for (const Case& c : cases) {
        QuorvTest::AdvancedPath path(c.gl);
        // A fresh capture for each round keeps the report of one round from being found in the
        // next.
        QuorvTest::LogCapture log;
        fGeometry->fCurrentSceneKey = c.scene;
        EXPECT_EQ(fGeometry->FinalizeChanges(objects), c.answer) << c.gl << " " << c.scene;
        const bool reported = log.Text().find("unexpected") != std::string::npos &&
                              log.Text().find("Quorv::GeometryEngine::FinalizeChanges") != std::string::npos;
        EXPECT_EQ(reported, c.reported) << c.gl << " " << c.scene;
    }
}

TEST_F(GeometrySceneTest, RenderingForCamerasCullsTheSolidsOnceAndDrawsFilledWithItsOffset)
{
    std::vector<Camera> cameras{DownCamera(fGeometry->fMainCullingID)};
    cameras[0].fCameraID = 0;
    // The refused call must not leave a pass behind, or the count of two passes further down would
    // no longer describe the one successful drawing.
    EXPECT_FALSE(fGeometry->RenderForCameras(cameras, 1)) << "no current scene";
    EXPECT_TRUE(fEngine->passes.empty());

    Scene& scene = fGeometry->SceneFor(8);
    const GeometryEngine::SceneSelection selection = fGeometry->SelectScene(8);
    // The first and third positions lie in the camera's view and the second far beside it. The
    // third goes into the tree of large solids, so both solid trees have to take part for the
    // expected pair to be queued.
    const double inside[3] = {0, 0, 0}, outside[3] = {200, 0, 0}, large[3] = {2, 2, 0};
    InstanceMetaData& seen = Add(*scene.fSolidOctree, inside, 1);
    Add(*scene.fSolidOctree, outside, 1);
    InstanceMetaData& occluder = Add(*scene.fLargeSolidOctree, large, 1);
    // Wireframe and planar trees are not drawn here.
    Add(*scene.fWireFrameOctree, inside, 1);
    Add(*scene.fPlanarOctree, inside, 1);
    // Switched on beforehand, so that finding 0 after the call proves that the drawing itself
    // turned it off.
    scene.fSolidOctree->Culling(cameras[0].fCullingID).fOcclusionCullingEnabled = 1;

    ASSERT_TRUE(fGeometry->RenderForCameras(cameras, 1));
    // The recorded queue is read only after the frame-rate manager's work has finished.
    fGeometry->GetFramerateMgr()->WaitForAll();
    EXPECT_EQ(scene.fSolidOctree->Culling(cameras[0].fCullingID).fOcclusionCullingEnabled, 0)
        << "no occlusion queries for a one-off drawing";
    // A set, because the order of queuing is not part of the check; an instance queued twice would
    // fold into one entry.
    const std::set<InstanceMetaData*> queued(fEngine->queued.begin(), fEngine->queued.end());
    EXPECT_EQ(queued, (std::set<InstanceMetaData*>{&seen, &occluder})) << "the visible solids only";
    ASSERT_EQ(fEngine->offsets.size(), 2u);
    EXPECT_EQ(fEngine->offsets[0], std::make_pair(5.0f, 14.0f));
    EXPECT_EQ(fEngine->offsets[1], std::make_pair(0.0f, 0.0f)) << "the offset is lifted after the cameras";
    ASSERT_EQ(fEngine->passes.size(), 2u);
    EXPECT_EQ(fEngine->passes[0], (std::vector<uint8_t>{0x30, 0, 0})) << "transparent steps first";
    EXPECT_EQ(fEngine->passes[1], (std::vector<uint8_t>{0x02, 0x08, 1})) << "then opaque and points, with the flags";
    EXPECT_EQ(fEngine->depth, (std::vector<bool>{true, false}));
}

// Through its interface: scenes made and deleted by key, the camera lists
// by address, the frame's shading options, the scene walk over the map's
// entries with their shared scenes.
TEST_F(GeometrySceneTest, TheInterfaceMakesAndDeletesScenesAndHandsOutItsLists)
{
    IGeometryEngine& api = *fGeometry;
    EXPECT_TRUE(api.NewScene(3));
    EXPECT_FALSE(api.NewScene(3)) << "a known key";
    EXPECT_TRUE(api.NewScene(1));
    std::vector<std::pair<uint64_t, long>> seen;
    // The entry is taken by reference and the count read during the walk: a walk that copied the
    // shared pointer would answer 2 instead of 1.
    api.ForEachScene([&](const SceneEntry& entry) { seen.emplace_back(entry.first, entry.second.use_count()); });
    EXPECT_EQ(seen, (std::vector<std::pair<uint64_t, long>>{{1, 1}, {3, 1}})) << "held by the map alone";
    EXPECT_TRUE(api.DeleteScene(3));
    EXPECT_FALSE(api.DeleteScene(3)) << "an unknown key";
    EXPECT_EQ(fGeometry->fScenes.count(3), 0u);

    std::vector<Camera>* list = nullptr;
    // The call points the caller's pointer at the engine's own vector; comparing the addresses
    // tells that from a copy of the list.
    api.GetCameras(&list);
    EXPECT_EQ(list, &fGeometry->fCameras);
    api.GetScreenCameras(&list);
    EXPECT_EQ(list, &fGeometry->fScreenCameras);
    ShadingOptions options;
    options.staticFrame = 1;
    options.shadingValue = 0.25;
    api.SetShadingOptions(options);
    api.Reserved38();
    api.Reserved39();
    const std::vector<OctNode*> none;
    // The options are checked through their effect: a camera job made after SetShadingOptions
    // carries the static-frame byte and the shading value.
    FramerateJobPtr job = fGeometry->NewCameraJob(1, none, {}, {});
    EXPECT_EQ(job->fStaticFrame, 1);
    EXPECT_EQ(job->fShadingValue, 0.25);
}

// A deleted scene's pairs leave its octrees' nodes, whatever their object's
// state; its crop clip planes go with it, so a scene made again under the
// key has none.
TEST_F(GeometrySceneTest, DeletingASceneEmptiesItsNodesAndTakesItsCropsPlanesAlong)
{
    Scene& scene = fGeometry->SceneFor(8);
    const double inside[3] = {0, 0, 0}, large[3] = {2, 2, 0};
    InstanceMetaData& small = Add(*scene.fSolidOctree, inside, 1);
    InstanceMetaData& big = Add(*scene.fLargeSolidOctree, large, 1);
    Mesh& smallMesh = fObjects[0]->fSolid.front();
    Mesh& bigMesh = fObjects[1]->fSolid.front();
    fObjects[1]->fClassState[0] = 4;  // a class still being built
    ASSERT_NE(small.RenderData(smallMesh)->fOctNode, nullptr);
    ASSERT_NE(big.RenderData(bigMesh)->fOctNode, nullptr);
    const std::vector<std::vector<std::array<double, 4>>> sets = {{{1, 0, 0, 0}}};
    // The record names crop 5 and scene 8. The address of the local sets is passed, so they have
    // to be alive during the call.
    fGeometry->SetCropClipPlanes(CropClipPlaneRecord{&sets, 5, 1, 8, false});
    ASSERT_EQ(scene.fCropClipPlanes.count(5), 1u);

    EXPECT_TRUE(fGeometry->DeleteScene(8));
    EXPECT_EQ(small.RenderData(smallMesh)->fOctNode, nullptr);
    EXPECT_EQ(big.RenderData(bigMesh)->fOctNode, nullptr) << "taken out by its node, not by its object";
    // The reference named scene belongs to the deleted scene and is not used from here on; the
    // checks ask SceneFor(8) for the new one.
    EXPECT_TRUE(fGeometry->NewScene(8));
    EXPECT_TRUE(fGeometry->SceneFor(8).fCropClipPlanes.empty());
    fGeometry->fCurrentSceneKey = 8;
    fGeometry->SetCamera(DownCamera(fGeometry->fMainCullingID));
    fGeometry->AddCrop(5, nullptr);
    ASSERT_TRUE(fGeometry->PrepareCameras());
    ASSERT_EQ(fGeometry->fCameras.size(), 2u) << "the crop's one camera, no plane set of the old scene";
    EXPECT_TRUE(fGeometry->fCameras[1].fClipPlanes.empty());
}

// A released culling identifier takes its records out of the current
// scene's octrees only.
TEST_F(GeometrySceneTest, ACullingIdentifiersRecordsGoFromTheCurrentSceneOnly)
{
    const uint64_t id = fGeometry->NewCullingID();
    for (uint64_t key : {1u, 2u}) {
        fGeometry->SceneFor(key);
        fGeometry->ForEachOctree(key, [id](Octree* octree) { octree->Culling(id).fOcclusionCullingEnabled = 1; });
    }
    fGeometry->fCurrentSceneKey = 1;
    // No scene is passed, so the current key decides: scene 1 must end with no record, while scene
    // 2 keeps one in each of its 11 octrees.
    fGeometry->DeleteCullingID(id);
    for (uint64_t key : {1u, 2u}) {
        size_t records = 0;
        fGeometry->ForEachOctree(key, [&](Octree* octree) { records += octree->fCullings.Contains(id) ? 1 : 0; });
        EXPECT_EQ(records, key == 1 ? 0u : 11u) << key;
    }
}

TEST_F(GeometrySceneTest, ANodesCullingRecordsBecomeCamerasAndAnUnknownOneIsReported)
{
    const double lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
    OctNode node(lo, hi, nullptr, 4097, nullptr, &fEngine->systems);
    double matrix[16];
    Frustum(-0.5, 0.5, -0.25, 0.25, 1, 100, matrix);
    OctNodeCulling& known = node.GetCulling(3);
    known.fQueryID = 7;
    known.fVisibility = 2;
    known.fPerspective = 1;
    std::copy(matrix, matrix + 16, known.fViewProjection);
    OctNodeCulling& flat = node.GetCulling(4);
    flat.fPerspective = 0;

    // Maps a camera ID to a culling ID. 10 leads to a record the node has (3), 11 to one it lacks
    // (5), and 12 to one whose camera is already in the output map (4). The outputs are keyed by
    // the culling ID, not by the camera ID.
    const std::map<uint64_t, uint64_t> cameraIDs{{10, 3}, {11, 5}, {12, 4}};
    std::map<uint64_t, OctNodeCulling> records;
    std::map<uint64_t, Camera> cameras;
    Camera kept = DownCamera(4);
    kept.fViewport[2] = 123;
    cameras[4] = kept;  // already there: left alone
    QuorvTest::LogCapture log;
    CalculateOctnodeData(node, cameraIDs, records, cameras);

    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras.count(5), 0u) << "no camera for an identifier the node does not know";
    EXPECT_EQ(cameras.at(4).fViewport[2], 123) << "a camera already there is not rebuilt";
    EXPECT_EQ(records.count(4), 0u);
    ASSERT_EQ(records.count(5), 1u);
    EXPECT_EQ(records.at(5).fVisibility, OctNodeCulling().fVisibility) << "the failed entry stays default";
    const OctNodeCulling& copy = records.at(3);
    EXPECT_EQ(copy.fQueryID, 0u) << "the copy owns no query";
    EXPECT_EQ(known.fQueryID, 7u) << "the node keeps its own";
    EXPECT_EQ(copy.fVisibility, 2u);
    const Camera& camera = cameras.at(3);
    EXPECT_EQ(camera.fProjectionType, 1);
    // The record keeps one combined matrix. It is handed on whole as the projection, with the
    // identity as the view, so the product of the two is still the stored matrix.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(camera.fProjectionMatrix[i], matrix[i]) << i;
        EXPECT_EQ(camera.fViewMatrix[i], kUnit[i]) << i;
    }
    // The left plane of this frustum: x = -0.5 z at near 1, normal (1, 0, -0.5)
    // normalised, through the eye.
    const double n = std::sqrt(1 + 0.25);
    EXPECT_NEAR(camera.fFrustumPlanes[0][0], 1 / n, 1e-12);
    EXPECT_NEAR(camera.fFrustumPlanes[0][1], 0, 1e-12);
    EXPECT_NEAR(camera.fFrustumPlanes[0][2], -0.5 / n, 1e-12);
    EXPECT_NEAR(camera.fFrustumPlanes[0][3], 0, 1e-12);
    EXPECT_FALSE(camera.fCulled);
    const std::string text = log.Text();
    EXPECT_NE(text.find("octnode->CopyCulling(cullingID, cam) failed"), std::string::npos);
    // First and last occurrence coincide when there is exactly one; the check above has already
    // ruled out none.
    EXPECT_EQ(text.find("failed"), text.rfind("failed")) << "one report, for the unknown identifier only";

    // A record without the perspective byte gives a camera of the other kind.
    std::map<uint64_t, OctNodeCulling> moreRecords;
    std::map<uint64_t, Camera> more;
    // The same record that was skipped above is built now, because this output map has no camera
    // under 4.
    CalculateOctnodeData(node, {{12, 4}}, moreRecords, more);
    ASSERT_EQ(more.count(4), 1u);
    EXPECT_EQ(more.at(4).fProjectionType, 0);
}

TEST_F(GeometrySceneTest, TheFactoryMakesTheEngineOfEachModeAndNothingElse)
{
    struct Case {
        int32_t mode;
        bool inProcess;
        bool sync;
    };
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        // The unique_ptr takes over the new engine. A dynamic_cast of a null pointer is null, so
        // the modes without an engine run through the same three checks.
        std::unique_ptr<IGraphicsEngine> engine(CreateEngine(c.mode));
        EXPECT_EQ(engine != nullptr, c.inProcess || c.sync) << c.mode;
        EXPECT_EQ(dynamic_cast<GraphicsEngine*>(engine.get()) != nullptr, c.inProcess) << c.mode;
        EXPECT_EQ(dynamic_cast<SyncEngine*>(engine.get()) != nullptr, c.sync) << c.mode;
    }
}

TEST_F(GeometrySceneTest, TheConsoleTextsAndTheClipVolumeColours)
{
    EXPECT_EQ(fGeometry->GetDebugString(), "");
    EXPECT_EQ(fGeometry->GetStats(), "GeometryEngine stats\n");
    const float first[4] = {0.1f, 0.2f, 0.3f, 0.4f}, second[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    fGeometry->SetClipVolumeColors(first, second);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fGeometry->fClipVolume.colors[0][i], first[i]);
        EXPECT_EQ(fGeometry->fClipVolume.colors[1][i], second[i]);
    }
    fGeometry->SetClipVolumeColors(nullptr, first);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fGeometry->fClipVolume.colors[0][i], 0) << "no colour: zero";
        EXPECT_EQ(fGeometry->fClipVolume.colors[1][i], first[i]);
    }
}
