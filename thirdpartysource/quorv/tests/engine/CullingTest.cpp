// Octree culling and queueing, occlusion across frames, node split, merge and
// removal. Results are checked by what lands where: the objects handed to the
// render engine against a brute-force clip-space test of every box, the
// children a split puts each object in, the lists a merge rebuilds.
#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"
#include "common/DumpIndent.h"
#include "common/EngineSettings.h"
#include "common/Systems.h"

#include "geometryengine/Batch.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/OcclusionQuery.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorv;

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A render engine that records what the octree hands it and answers
// occlusion queries from a script (samples per node box).
class RecordingEngine : public QuorvTest::TestRenderEngine {
public:
    bool QueueGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t, Camera*) override
    {
        queued.push_back(&instance);
        (void)mesh;
        return true;
    }
    // Each box an octnode registers: where it stands (its translation) and
    // its half extents (its last corner is +x, +y, +z about the centre).
    void CreateOcclusionQuery(OcclusionQuery& box) override
    {
        boxes.push_back(&box);
        boxPlaces.push_back({box.fTransform[12], box.fTransform[13], box.fTransform[14], box.fVerts[3][0],
                             box.fVerts[3][1], box.fVerts[3][2]});
    }
    int32_t DeleteOcclusionQuery(OcclusionQuery& box) override
    {
        released.push_back(&box);
        return 0;
    }
    void DeleteQuery(uint32_t* name) override
    {
        deletedQueries.push_back(*name);
        *name = 0;
    }
    bool QueueOcclusionObject(OcclusionQuery* query, uint32_t* name) override
    {
        issued.push_back(query);
        if (*name == 0)
            *name = ++nextName;
        return true;
    }
    bool QueueBatch(Batch* batch, int32_t, bool capsOnly) override
    {
        batches.push_back({batch, capsOnly});
        return true;
    }
    void SetupFixedFunctionLights(const double matrix[16], int32_t* count) override
    {
        fixedCalls.push_back("begin");
        lightMatrix.assign(matrix, matrix + 16);
        *count = 2;
    }
    std::vector<double> lightMatrix;
    void RenderFixedFunctionObject(GraphicObject& object, InstanceMetaData& instance, Camera&, uint16_t flags,
                           int32_t lights, uint8_t option) override
    {
        drawnAtOnce.push_back(&instance);
        fixedCalls.push_back("draw " + std::to_string(flags) + " " + std::to_string(lights) + " " +
                             std::to_string(option) + (object.fInstances.empty() ? " no instances" : ""));
    }
    void ResetFixedFunctionState(int32_t lights) override { fixedCalls.push_back("end " + std::to_string(lights)); }
    bool RemoveMeshFromAllBatches(Mesh& mesh, InstanceMetaData& instance, bool final) override
    {
        takenOut.push_back({&mesh, &instance, final});
        return true;
    }
    uint32_t GetQueryResult(OctNodeCulling& record) override
    {
        ++reads;
        record.fResultAvailable = available ? 1 : 0;
        if (available)
            record.fPixelsDrawn = samples;
        return record.fPixelsDrawn;
    }

    std::vector<InstanceMetaData*> queued;
    struct TakenOut {
        Mesh* mesh;
        InstanceMetaData* instance;
        bool final;
    };
    std::vector<TakenOut> takenOut;  // pairs taken out of their batches
    std::vector<InstanceMetaData*> drawnAtOnce;  // off the shader path
    std::vector<std::string> fixedCalls;
    std::vector<std::pair<Batch*, bool>> batches;  // with its caps-only flag
    std::vector<OcclusionQuery*> issued;
    std::vector<OcclusionQuery*> boxes;       // registered, in order (freed by their nodes)
    std::vector<OcclusionQuery*> released;
    std::vector<uint32_t> deletedQueries;
    std::vector<std::array<double, 6>> boxPlaces;  // centre and half extents of each box made
    bool available = true;
    uint32_t samples = 0;
    uint32_t nextName = 0;
    int reads = 0;
};

// glFrustum's matrix, column-major.
void Frustum(double l, double r, double b, double t, double n, double f, double m[16])
{
    const double values[16] = {2 * n / (r - l),   0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l),
                               (t + b) / (t - b), -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    std::copy(values, values + 16, m);
}

Camera LookAt(const double eye[3], const double target[3], uint64_t cullingKey, double farPlane = 400)
{
    const double up[3] = {0, 0, 1}, bounds[4] = {-1, 1, -1, 1};
    Camera camera(eye, target, up, 1, 7, 0, bounds, 1, farPlane, false);
    Frustum(-0.8, 0.8, -0.6, 0.6, 1, farPlane, camera.fProjectionMatrix);
    camera.fViewport[2] = 800;
    camera.fViewport[3] = 600;
    camera.fCullingID = cullingKey;
    camera.UpdateCombinedMatrix();
    UpdateFrustumPlanes(camera);
    return camera;
}

// Brute force, independent of the planes the camera keeps: a box is outside
// when all eight corners lie beyond one clip-space bound (x, y or z against w).
bool BruteForceVisible(const Camera& camera, const double center[3], const double half[3])
{
    double pv[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += camera.fProjectionMatrix[k * 4 + r] * camera.fViewMatrix[c * 4 + k];
            pv[c * 4 + r] = sum;
        }
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {center[0] + ((corner & 1) ? half[0] : -half[0]),
                             center[1] + ((corner & 2) ? half[1] : -half[1]),
                             center[2] + ((corner & 4) ? half[2] : -half[2])};
        double clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = pv[r] * p[0] + pv[4 + r] * p[1] + pv[8 + r] * p[2] + pv[12 + r];
        for (int a = 0; a < 3; ++a) {
            outside[2 * a] += clip[a] < -clip[3];
            outside[2 * a + 1] += clip[a] > clip[3];
        }
    }
    for (int count : outside)
        if (count == 8)
            return false;
    return true;
}

class CullingTest : public QuorvTest::GLTest {
protected:
    struct Pair {
        Mesh* mesh;
        InstanceMetaData* instance;
    };
    // `drawnAlone`: filed among the objects drawn one by one (not batched),
    // so that queueing hands each visible object to the engine.
    Pair Add(double cx, double cy, double cz, double h, size_t vertices = 4, bool drawnAlone = true)
    {
        fObjects.push_back(std::make_unique<GraphicObject>());
        GraphicObject& object = *fObjects.back();
        object.fAutoScaleSize = drawnAlone ? 1.0 : 0.0;
        Mesh mesh;
        DetailLevel level;
        level.fPositions.assign(vertices * 3, 0.0);
        level.fNormals.assign(vertices * 3, 0.0);
        mesh.fDetailLevels.push_back(level);
        Mesh& added = object.AddMesh(kSolidClass, std::move(mesh));
        const double c[3] = {cx, cy, cz};
        std::copy(c, c + 3, added.fCenter);
        std::fill(added.fHalfSize, added.fHalfSize + 3, h);
        InstanceMetaData data;
        data.fTransformPtr = kIdentity;
        InstanceKey key;
        key.words[1] = fObjects.size();
        InstanceMetaData& instance = object.AddInstance(key, data);
        fPairs.push_back(Pair{&added, &instance});
        return fPairs.back();
    }
    bool Insert(const Pair& p) { return fOctree->InsertMesh(*p.mesh, *p.instance); }
    RenderData& Record(const Pair& p) { return *p.instance->RenderData(*p.mesh); }
    OctNode* NodeOf(const Pair& p) { return static_cast<OctNode*>(Record(p).fOctNode); }
    void SetUp() override
    {
        GLTest::SetUp();
        fShaderPath = std::make_unique<QuorvTest::AdvancedPath>(true);
        fEngineOwner = std::make_unique<RecordingEngine>();
        fOctree = std::make_unique<Octree>(&fEngine().systems, 4097, 0, 0);
    }
    void TearDown() override
    {
        fOctree.reset();  // the tree goes before the objects and the engine
        fEngineOwner.reset();
        fShaderPath.reset();
        DebugSettings::Get().viewFrustumCullingEnabled = true;
        DebugSettings::Get().octnodeSplitEnabled = true;
        DebugSettings::Get().octnodeMergeEnabled = true;
        GLTest::TearDown();
    }
    RecordingEngine& fEngine() { return *fEngineOwner; }
    // Every pair's stored positions point at itself in its node's lists.
    void ExpectConsistent()
    {
        std::map<MeshInstancePair, int> seen;
        fOctree->ForEachNode([&](OctNode* node) {
            for (const auto* list : {&node->fObjects, &node->fBigObjects})
                for (size_t i = 0; i < list->size(); ++i) {
                    const MeshInstancePair& pair = (*list)[i];
                    ++seen[pair];
                    const RenderData& rd = *pair.second->RenderData(*pair.first);
                    EXPECT_EQ(rd.fOctNode, node);
                    EXPECT_EQ(rd.fObjectIndex, i);
                    EXPECT_EQ((rd.fOctreeFlags & 1) != 0, list == &node->fBigObjects);
                }
            for (size_t i = 0; i < node->fVisUnbatchableObjects.size(); ++i) {
                const MeshInstancePair& pair = node->fVisUnbatchableObjects[i];
                EXPECT_EQ(pair.second->RenderData(*pair.first)->fVisibleIndex, i);
            }
        });
        for (const Pair& p : fPairs)
            if (Record(p).fOctNode != nullptr)
                EXPECT_EQ((seen[MeshInstancePair{p.mesh, p.instance}]), 1) << "each pair in exactly one list";
    }
    // The frame of one camera: cull, then queue everything the cull found.
    std::set<InstanceMetaData*> Frame(Camera& camera)
    {
        fEngine().queued.clear();
        fEngine().batches.clear();
        CullResult result;
        fOctree->ViewFrustumCull(camera, result);
        int32_t request[2] = {-1, -1};
        fOctree->QueueGeometry(camera, 0, request, 3);
        return std::set<InstanceMetaData*>(fEngine().queued.begin(), fEngine().queued.end());
    }

    std::unique_ptr<QuorvTest::AdvancedPath> fShaderPath;
    std::unique_ptr<RecordingEngine> fEngineOwner;  // outlives the tree, which frees its boxes through it
    std::vector<std::unique_ptr<GraphicObject>> fObjects;
    std::vector<Pair> fPairs;
    std::unique_ptr<Octree> fOctree;
};

TEST_F(CullingTest, TheQueuedObjectsAreExactlyThoseABruteForceTestSees)
{
    fOctree->fSplitThreshold = 40;  // about ten objects a leaf: a deep tree
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-300, 300), size(0.5, 12);
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(Insert(Add(coordinate(random), coordinate(random), coordinate(random) * 0.3, size(random))));
    ExpectConsistent();
    int depth = 0;
    fOctree->ForEachNode([&](OctNode* node) {
        int d = 0;
        for (OctNode* up = node->fParent; up != nullptr; up = up->fParent)
            ++d;
        depth = std::max(depth, d);
    });
    EXPECT_GE(depth, 3) << "the threshold split the leaves";

    struct View {
        double eye[3];
        double target[3];
    };
    const View views[] = {
        {{0, -450, 60}, {0, 0, 0}},       {{350, 350, 200}, {-50, 0, -20}}, {{0, 0, 0}, {1, 0.3, 0}},
        {{-250, 10, 5}, {100, 10, -5}},   {{600, 0, 0}, {900, 0, 0}},       {{30, -20, 400}, {0, 0, 0}},
    };
    uint64_t key = 1;
    for (const View& v : views) {
        Camera camera = LookAt(v.eye, v.target, key++);
        std::set<InstanceMetaData*> expected;
        for (const Pair& p : fPairs) {
            double c[3], h[3];
            WorldBox(*p.mesh, *p.instance, c, h);
            if (BruteForceVisible(camera, c, h))
                expected.insert(p.instance);
        }
        const std::set<InstanceMetaData*> queued = Frame(camera);
        EXPECT_EQ(queued, expected) << "eye " << v.eye[0] << ' ' << v.eye[1] << ' ' << v.eye[2] << ": "
                                    << queued.size() << " queued, " << expected.size() << " seen";
        EXPECT_EQ(fEngine().queued.size(), queued.size()) << "no object queued twice";
        // Solid geometry comes nearest first: view z descending.
        const std::vector<OctNode*>& order = fOctree->Culling(camera.fCullingID).fRenderQueue;
        for (size_t i = 1; i < order.size(); ++i)
            ASSERT_GE(order[i - 1]->fViewPosition[2], order[i]->fViewPosition[2]) << i;
    }
    // Looking away from everything sees nothing.
    const double eye[3] = {0, 0, 2000}, target[3] = {0, 0, 3000};
    Camera away = LookAt(eye, target, 20);
    EXPECT_TRUE(Frame(away).empty());
    EXPECT_TRUE(fOctree->Culling(20).fRenderQueue.empty());
    // With frustum culling off every node is queued, and the objects are still
    // tested one by one in nodes that are not fully inside: none here is.
    DebugSettings::Get().viewFrustumCullingEnabled = false;
    CullResult result;
    fOctree->ViewFrustumCull(away, result);
    size_t nodes = 0;
    fOctree->ForEachNode([&](OctNode*) { ++nodes; });
    EXPECT_EQ(fOctree->Culling(20).fRenderQueue.size(), nodes);
}

TEST_F(CullingTest, ANodeReachingTheCameraIsClassThreeAndNeverOcclusionTested)
{
    Pair around = Add(0, 0, 0, 5);
    ASSERT_TRUE(Insert(around));
    const double eye[3] = {0, 0, 0}, target[3] = {1, 0, 0};
    Camera camera = LookAt(eye, target, 1);
    OctNode* node = NodeOf(around);
    node->GetCulling(1).fOccluded = 1;  // left over from an earlier frame
    for (int frame = 0; frame < 40; ++frame)
        EXPECT_EQ(Frame(camera).count(around.instance), 1u) << frame;
    EXPECT_EQ(node->FindCulling(1)->fVisibility, 3u);
    EXPECT_EQ(node->FindCulling(1)->fOccluded, 0);
    EXPECT_TRUE(fEngine().issued.empty());
}

TEST_F(CullingTest, OffTheShaderPathEachVisibleObjectIsDrawnAtOnceBetweenItsLightSetUpAndReset)
{
    fShaderPath.reset();
    QuorvTest::AdvancedPath fixedFunction(false);
    Pair near = Add(40, 3, -2, 2);
    Pair far = Add(90, -5, 4, 2);
    ASSERT_TRUE(Insert(near));
    ASSERT_TRUE(Insert(far));
    const double eye[3] = {0, 0, 0}, target[3] = {1, 0, 0};
    Camera camera = LookAt(eye, target, 1);
    EXPECT_TRUE(Frame(camera).empty()) << "nothing goes into the shader path's queue";
    EXPECT_EQ(fEngine().drawnAtOnce, (std::vector<InstanceMetaData*>{near.instance, far.instance}));
    EXPECT_EQ(fEngine().fixedCalls, (std::vector<std::string>{"begin", "draw 4097 2 0", "end 2", "begin",
                                                              "draw 4097 2 0", "end 2"}));
    EXPECT_EQ(fEngine().lightMatrix, std::vector<double>(camera.fViewMatrix, camera.fViewMatrix + 16))
        << "the lights are placed by the culling camera's view";
}

TEST_F(CullingTest, ANodesCullingRecordsAreVisitedInKeyOrderUntilTheVisitorStops)
{
    Pair p = Add(10, -4, 6, 2);
    ASSERT_TRUE(Insert(p));
    OctNode* node = NodeOf(p);
    for (uint64_t key : {5u, 1u, 3u})
        node->GetCulling(key).fPixelsDrawn = static_cast<uint32_t>(100 + key);
    std::vector<uint64_t> keys;
    std::vector<uint32_t> pixels;
    node->ForEachCulling([&](uint64_t key, OctNodeCulling& record) {
        keys.push_back(key);
        pixels.push_back(record.fPixelsDrawn);
        record.fVisCount = 7;
        return true;
    });
    EXPECT_EQ(keys, (std::vector<uint64_t>{1, 3, 5}));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{101, 103, 105}));
    EXPECT_EQ(node->FindCulling(5)->fVisCount, 7) << "the visitor works on the records themselves";
    keys.clear();
    node->ForEachCulling([&](uint64_t key, OctNodeCulling&) {
        keys.push_back(key);
        return key < 3;
    });
    EXPECT_EQ(keys, (std::vector<uint64_t>{1, 3}));
}

TEST(CullingRecordDumps, EachValueOnALineAtTheDumpDepth)
{
    OctNodeCulling node;
    node.fQueryID = 12;
    node.fPixelsDrawn = 4000000000u;
    node.fVisibility = 3;
    node.fVisCount = 19;
    node.fOccluded = 5;
    OctreeCulling octree;
    octree.fOcclusionCullingEnabled = 2;
    octree.fRenderQueue.assign(3, nullptr);
    std::ostringstream nodeAddress, octreeAddress;
    nodeAddress << static_cast<const void*>(&node);
    octreeAddress << static_cast<const void*>(&octree);
    DumpDepthScope deeper;
    EXPECT_EQ(node.Dump(), "\tDUMP OctNodeCulling " + nodeAddress.str() +
                               "\n\tfQueryID = 12\n\tfPixelsDrawn = 4000000000\n\tfVisibility = 3\n"
                               "\tfVisCount = 19\n\tfOccluded = 1\n");
    EXPECT_EQ(octree.Dump(), "\tDUMP OctreeCulling " + octreeAddress.str() +
                                 "\n\tfOcclusionCullingEnabled = 1\n\tfRenderQueue.size() = 3\n");
}

TEST_F(CullingTest, OcclusionHidesANodeBelowTwentyFiveSamplesAcrossFrames)
{
    Pair far = Add(0, 200, 0, 4);
    ASSERT_TRUE(Insert(far));
    const double eye[3] = {0, 0, 0}, target[3] = {0, 1, 0};
    Camera camera = LookAt(eye, target, 1);
    Camera other = LookAt(eye, target, 2);
    OctNode* node = NodeOf(far);
    ASSERT_EQ(node->fRetestInterval, 18);

    // Visible frames: the first query is issued once the count passes the interval.
    for (int frame = 1; frame <= 18; ++frame)
        ASSERT_EQ(Frame(camera).count(far.instance), 1u) << frame;
    EXPECT_TRUE(fEngine().issued.empty());
    Frame(camera);
    ASSERT_EQ(fEngine().issued.size(), 1u) << "the 19th visible frame tests the node";
    EXPECT_EQ(fEngine().issued[0], node->fOcclusionQuery);
    EXPECT_EQ(fOctree->Culling(1).fPendingQueries.count(node), 1u);

    // The result is late: the query stays pending and none is issued again.
    fEngine().available = false;
    for (int frame = 0; frame < 25; ++frame)
        Frame(camera);
    EXPECT_EQ(fEngine().issued.size(), 1u);
    EXPECT_EQ(fOctree->Culling(1).fPendingQueries.size(), 1u);

    // 24 samples: occluded. The node's objects are not queued; as the topmost
    // occluded node it is tested again each frame.
    fEngine().available = true;
    fEngine().samples = 24;
    EXPECT_TRUE(Frame(camera).empty());
    EXPECT_EQ(node->FindCulling(1)->fOccluded, 1);
    EXPECT_EQ(fEngine().issued.size(), 2u);
    EXPECT_TRUE(Frame(camera).empty());
    EXPECT_EQ(fEngine().issued.size(), 3u);

    // The second camera keeps its own state: its node is visible.
    EXPECT_EQ(Frame(other).count(far.instance), 1u);
    EXPECT_EQ(node->FindCulling(2)->fOccluded, 0);

    // Exactly 25 samples: visible again from the next frame on.
    fEngine().samples = 25;
    EXPECT_EQ(Frame(camera).count(far.instance), 1u);
    EXPECT_EQ(node->FindCulling(1)->fOccluded, 0);
    EXPECT_EQ(node->FindCulling(1)->fVisCount, 1);
}

// The octree's own update keeps the boxes: bounds first, then a box for
// every node whose bounds changed, each camera's query asked again; off the
// shader path there are bounds and no boxes.
TEST_F(CullingTest, TheOctreeUpdateBuildsTheOcclusionBoxesFromTheNewBounds)
{
    Pair a = Add(0, 200, 0, 4);
    ASSERT_TRUE(Insert(a));
    OctNode* node = NodeOf(a);
    {
        QuorvTest::AdvancedPath off(false);
        fOctree->fNeedsUpdate = 1;  // as inserting an object sets it
        fOctree->UpdateNodes();
    }
    EXPECT_EQ(node->fOcclusionQuery, nullptr);
    EXPECT_TRUE(fEngine().boxes.empty()) << "no box off the shader path";
    EXPECT_DOUBLE_EQ(node->fContentCenter[1], 200) << "the bounds are kept all the same";

    Pair b = Add(0, 210, 0, 6);
    ASSERT_TRUE(Insert(b));
    ASSERT_EQ(NodeOf(b), node);
    OctNodeCulling& record = node->GetCulling(1);
    record.fPixelsDrawn = 99;
    record.fResultAvailable = 0;
    fOctree->fNeedsUpdate = 1;
    fOctree->UpdateNodes();
    ASSERT_EQ(fEngine().boxes.size(), 1u) << "the update itself builds the box, no culling pass asked";
    EXPECT_EQ(node->fOcclusionQuery, fEngine().boxes[0]);
    const std::array<double, 6>& place = fEngine().boxPlaces[0];
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_DOUBLE_EQ(place[axis], node->fContentCenter[axis]) << axis;
        EXPECT_DOUBLE_EQ(place[3 + axis], node->fContentHalfSize[axis]) << axis;
    }
    EXPECT_DOUBLE_EQ(place[1], 206) << "the box covers both objects: 196 to 216";
    EXPECT_DOUBLE_EQ(place[4], 10);
    EXPECT_EQ(record.fPixelsDrawn, 0u);
    EXPECT_EQ(record.fResultAvailable, 1u) << "the camera's query is asked again";

    // Nothing changed: the update builds nothing and the box stays.
    fOctree->fNeedsUpdate = 1;
    fOctree->UpdateNodes();
    EXPECT_EQ(fEngine().boxes.size(), 1u);
    EXPECT_EQ(node->fOcclusionQuery, fEngine().boxes[0]);
    EXPECT_TRUE(fEngine().released.empty());

    // The bounds grow: the old box is released and freed, a new one stands.
    Pair c = Add(0, 230, 0, 4);
    ASSERT_TRUE(Insert(c));
    ASSERT_EQ(NodeOf(c), node);
    fOctree->fNeedsUpdate = 1;
    fOctree->UpdateNodes();
    ASSERT_EQ(fEngine().boxes.size(), 2u);
    EXPECT_EQ(fEngine().released, std::vector<OcclusionQuery*>{fEngine().boxes[0]});
    EXPECT_EQ(node->fOcclusionQuery, fEngine().boxes[1]);
}

TEST_F(CullingTest, OccludedParentsHideTheirSubtrees)
{
    fOctree->fSplitThreshold = 10;
    Pair a = Add(100, 300, 100, 2), b = Add(-100, 300, -100, 2), c = Add(100, 300, -100, 2);
    for (const Pair& p : {a, b, c})
        ASSERT_TRUE(Insert(p));
    OctNode* root = fOctree->fRoots[0].root;
    ASSERT_TRUE(root->fHasChildren);
    // Well in front of every node's box (a node's box takes in its centre).
    const double eye[3] = {0, -400, 0}, target[3] = {0, 1000, 0};
    Camera camera = LookAt(eye, target, 1, 2000);
    EXPECT_EQ(Frame(camera).size(), 3u);
    // The root found occluded: its children are not walked, nothing is
    // queued and only the root is asked again.
    root->GetCulling(1).fOccluded = 1;
    fEngine().issued.clear();
    EXPECT_TRUE(Frame(camera).empty());
    EXPECT_EQ(fOctree->Culling(1).fRenderQueue.size(), 1u);
    ASSERT_EQ(fEngine().issued.size(), 1u);
    EXPECT_EQ(fEngine().issued[0], root->fOcclusionQuery);
}

TEST_F(CullingTest, AnOccludedSubtreeStaysOutOfEveryFrameAndOnlyItsTopIsAskedAgain)
{
    fOctree->fSplitThreshold = 10;
    Pair a = Add(100, 300, 100, 2), b = Add(-100, 300, -100, 2), c = Add(100, 300, -100, 2);
    for (const Pair& p : {a, b, c})
        ASSERT_TRUE(Insert(p));
    OctNode* root = fOctree->fRoots[0].root;
    ASSERT_TRUE(root->fHasChildren);
    const double eye[3] = {0, -400, 0}, target[3] = {0, 1000, 0};
    Camera camera = LookAt(eye, target, 1, 2000);
    EXPECT_EQ(Frame(camera).size(), 3u);
    root->GetCulling(1).fOccluded = 1;
    for (const OctNode* child : root->fChildren)
        if (child != nullptr)
            const_cast<OctNode*>(child)->GetCulling(1).fOccluded = 1;
    fEngine().issued.clear();
    // Every frame leaves the hidden nodes out and asks the root alone again.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_TRUE(Frame(camera).empty()) << frame;
        EXPECT_EQ(fOctree->Culling(1).fRenderQueue.size(), 1u) << frame;
    }
    ASSERT_EQ(fEngine().issued.size(), 2u);
    for (const void* issued : fEngine().issued)
        EXPECT_EQ(issued, root->fOcclusionQuery);
}

TEST_F(CullingTest, OnlyTheDisplayModeQueuesNodesTheClipPlaneCutsAwayAsClipped)
{
    Pair p = Add(0, 200, 0, 4);
    ASSERT_TRUE(Insert(p));
    const double eye[3] = {0, 0, 0}, target[3] = {0, 1, 0};
    Batch batch(&fEngine().systems);
    batch.fDetailLevelCount = 1;
    OctNode* node = NodeOf(p);
    node->fBatches.push_back(&batch);
    struct Case {
        double planeD;  // plane x + d >= 0 kept
        uint16_t mode;  // display mode bits added
        uint8_t mark;   // the frame's section-cap mark
        size_t objects;
        size_t batches;
        bool capsOnly;
    };
    const uint16_t mode = fOctree->fDisplayMode;
    const Case cases[] = {
        {10, 0, 0, 1, 1, false},      // the plane keeps the node
        {10, 0x40, 1, 1, 1, false},   // whatever the mode and mark
        {-10, 0, 0, 0, 0, false},     // cut away: nothing
        {-10, 0, 1, 0, 0, false},     // the mark changes nothing
        {-10, 0x40, 0, 0, 1, true},   // cut away under mode 0x40: its batch, for the caps only
    };
    for (const Case& c : cases) {
        Camera camera = LookAt(eye, target, 1);
        camera.fClipPlanes = {{1, 0, 0, c.planeD}};
        batch.fShareTag = camera.fViewKey;
        fOctree->fDisplayMode = static_cast<uint16_t>(mode | c.mode);
        fOctree->fSectionCapMark = c.mark;
        EXPECT_EQ(Frame(camera).size(), c.objects) << c.planeD << " " << int(c.mark);
        // No early return: the batch on the stack must leave the node below.
        EXPECT_EQ(fEngine().batches.size(), c.batches) << c.planeD << " " << int(c.mark);
        if (c.batches != 0 && fEngine().batches.size() == c.batches) {
            EXPECT_EQ(fEngine().batches[0].first, &batch);
            EXPECT_EQ(fEngine().batches[0].second, c.capsOnly) << c.planeD << " " << int(c.mark);
        }
    }
    fOctree->fSectionCapMark = 0;
    fOctree->fDisplayMode = mode;
    node->fBatches.remove(&batch);
}

TEST_F(CullingTest, ALeafAboveTheThresholdSplitsIntoItsOctants)
{
    fOctree->fSplitThreshold = 12;
    struct Case {
        double x, y, z;
        int octant;  // -1: fits no child, stays as a large object
    };
    // The straddler goes first: the root is centred on it, at the origin.
    const Case cases[] = {{0, 0, 0, -1}, {500, 500, 500, 7}, {-500, -500, -500, 0}, {500, -500, 500, 5}};
    std::vector<Pair> pairs;
    for (const Case& c : cases)
        pairs.push_back(Add(c.x, c.y, c.z, c.octant < 0 ? 300 : 10));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Insert(pairs[i]));
    OctNode* root = fOctree->fRoots[0].root;
    EXPECT_EQ(root->fCenter[0], 0.0);
    EXPECT_EQ(root->fHalfSize[0], 1024.0);
    EXPECT_FALSE(root->fHasChildren) << "12 vertices: not above 12";
    ASSERT_TRUE(Insert(pairs[3]));
    ASSERT_TRUE(root->fHasChildren) << "16 vertices split the leaf";
    EXPECT_EQ(root->fVerticesInserted, 0u);
    EXPECT_EQ(root->fChildVertices, 12u);
    EXPECT_EQ(root->fLargeVerticesInserted, 4u);
    EXPECT_TRUE(root->fObjects.empty());
    for (size_t i = 0; i < pairs.size(); ++i) {
        OctNode* holder = NodeOf(pairs[i]);
        if (cases[i].octant < 0) {
            EXPECT_EQ(holder, root);
            continue;
        }
        ASSERT_EQ(holder, root->fChildren[cases[i].octant]) << i;
        // The child covers its octant of the root and holds the object's box.
        for (int a = 0; a < 3; ++a) {
            const double c[3] = {cases[i].x, cases[i].y, cases[i].z};
            EXPECT_LE(holder->fMin[a], c[a] - 10) << i;
            EXPECT_GE(holder->fMax[a], c[a] + 10) << i;
            EXPECT_EQ(c[a] > root->fCenter[a], holder->fCenter[a] > root->fCenter[a]) << i << ' ' << a;
        }
    }
    ExpectConsistent();
}

TEST_F(CullingTest, SplittingSwitchedOffLeavesTheLeafWhole)
{
    fOctree->fSplitThreshold = 10;
    DebugSettings::Get().octnodeSplitEnabled = false;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Insert(Add(100.0 * i, 0, 0, 1)));
    OctNode* root = fOctree->fRoots[0].root;
    EXPECT_FALSE(root->fHasChildren);
    EXPECT_EQ(root->fObjects.size(), 5u);
    DebugSettings::Get().octnodeSplitEnabled = true;
    ASSERT_TRUE(Insert(Add(-100, 0, 0, 1)));
    EXPECT_TRUE(root->fHasChildren) << "the next insertion tries again";
    ExpectConsistent();
}

TEST_F(CullingTest, ASubtreeMergesBelowTwoThirdsOfTheThreshold)
{
    // Threshold 300: merging needs fewer than 200 vertices in the subtree.
    fOctree->fSplitThreshold = 300;
    fOctree->Culling(1);
    std::vector<Pair> pairs;
    const double spots[4][3] = {{500, 500, 500}, {-500, -500, -500}, {500, -500, -500}, {-500, 500, 500}};
    const size_t vertices[4] = {100, 100, 100, 1};
    for (int i = 0; i < 4; ++i)
        pairs.push_back(Add(spots[i][0], spots[i][1], spots[i][2], 10, vertices[i]));
    for (const Pair& p : pairs)
        ASSERT_TRUE(Insert(p));
    OctNode* root = fOctree->fRoots[0].root;
    ASSERT_TRUE(root->fHasChildren);
    ASSERT_EQ(root->fChildVertices, 301u);

    auto remove = [&](const Pair& p) { return NodeOf(p)->RemoveMesh(*p.mesh, *p.instance) != 0; };
    auto merge = [&] {
        fOctree->fNeedsMerge = 1;
        fOctree->MergeNodes();
        EXPECT_EQ(fOctree->fNeedsMerge, 0);
    };
    // 201 left, then exactly 200: no merge.
    EXPECT_TRUE(remove(pairs[0]));
    merge();
    EXPECT_TRUE(root->fHasChildren);
    EXPECT_TRUE(remove(pairs[3]));
    ASSERT_EQ(root->fChildVertices, 200u);
    merge();
    EXPECT_TRUE(root->fHasChildren) << "200 is not below 200";

    // 199: the subtree collapses into the root.
    Pair small = Add(-500, -500, 500, 10, 1);
    ASSERT_TRUE(Insert(small));
    EXPECT_TRUE(remove(pairs[2]));
    Pair ninetyNine = Add(500, -500, -500, 10, 98);
    ASSERT_TRUE(Insert(ninetyNine));
    ASSERT_EQ(root->fChildVertices, 199u);
    merge();
    ASSERT_EQ(fOctree->fRoots.size(), 1u);
    EXPECT_EQ(fOctree->fRoots[0].root, root);
    EXPECT_FALSE(root->fHasChildren);
    for (OctNode* child : root->fChildren)
        EXPECT_EQ(child, nullptr);
    EXPECT_EQ(root->fObjects.size(), 3u);
    EXPECT_EQ(root->fVerticesInserted, 199u);
    for (const Pair& p : {pairs[1], small, ninetyNine})
        EXPECT_EQ(NodeOf(p), root);
    ExpectConsistent();

    // The last objects gone, the next merge pass deletes the empty root.
    root->RemoveAllObjects();
    merge();
    EXPECT_TRUE(fOctree->fRoots.empty());
}

// Emptying the tree removes every pair and leaves merging to its own pass;
// a pair whose index is broken is reported and dropped, not taken again for
// ever.
TEST_F(CullingTest, RemovingAllObjectsEndsOnABrokenIndexAndAsksForNoMerge)
{
    fOctree->fSplitThreshold = 1000;
    for (const bool broken : {false, true}) {
        std::vector<Pair> pairs;
        for (int i = 0; i < 3; ++i)
            pairs.push_back(Add(-300 + 200.0 * i, 100, broken ? 50 : 0, 3));
        for (const Pair& p : pairs)
            ASSERT_TRUE(Insert(p)) << broken;
        OctNode* root = fOctree->fRoots[0].root;
        ASSERT_EQ(root->fObjects.size(), 3u) << broken;
        if (broken)
            Record(pairs[2]).fObjectIndex = 0;  // names the first pair's place
        fOctree->fNeedsMerge = 0;
        QuorvTest::LogCapture log;
        fOctree->RemoveAllObjects();
        EXPECT_TRUE(root->fObjects.empty()) << broken;
        EXPECT_EQ(fOctree->fNeedsMerge, 0) << broken;
        EXPECT_EQ(log.Text().find("mixed up indices") != std::string::npos, broken) << log.Text();
    }
}

TEST_F(CullingTest, DeleteAndReinsertPutsTheObjectBackWhereItIsSeen)
{
    fOctree->fSplitThreshold = 20;
    std::vector<Pair> pairs;
    for (int i = 0; i < 12; ++i)
        pairs.push_back(Add(-300 + 50.0 * i, 100, 0, 3));
    for (const Pair& p : pairs)
        ASSERT_TRUE(Insert(p));
    const double eye[3] = {0, -100, 0}, target[3] = {0, 100, 0};
    Camera camera = LookAt(eye, target, 1);
    const std::set<InstanceMetaData*> before = Frame(camera);
    EXPECT_EQ(before.count(pairs[6].instance), 1u);
    ASSERT_TRUE(NodeOf(pairs[6])->RemoveMesh(*pairs[6].mesh, *pairs[6].instance));
    fOctree->fNeedsUpdate = 1;
    EXPECT_EQ(Frame(camera).count(pairs[6].instance), 0u);
    ASSERT_TRUE(Insert(pairs[6]));
    fOctree->fNeedsUpdate = 1;
    EXPECT_EQ(Frame(camera), before);
    ExpectConsistent();
}

}  // namespace

#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"

namespace {

// Change sets against the scenes of a geometry engine.
// A camera's record deletes the query it owns as it goes; a copy that gave
// its query away (as a growing table leaves behind) deletes nothing and
// reports nothing; an owner that could not have its query deleted reports
// the leak. A node's records go with the node.
TEST_F(CullingTest, ACameraRecordDeletesTheQueryItOwnsAsItGoes)
{
    RecordingEngine& engine = fEngine();
    {
        QuorvTest::LogCapture log;
        {
            OctNodeCulling owner;
            owner.fSystems = &engine.systems;
            owner.fQueryID = 7;
            OctNodeCulling lent = owner;
            lent.fOwnsQuery = 0;
        }
        EXPECT_EQ(engine.deletedQueries, std::vector<uint32_t>{7});
        EXPECT_EQ(log.Text().find("OpenGL Resource Leak"), std::string::npos) << log.Text();
    }
    {
        QuorvTest::LogCapture log;
        {
            OctNodeCulling orphan;
            orphan.fQueryID = 9;
        }
        EXPECT_NE(log.Text().find("OpenGL Resource Leak"), std::string::npos) << log.Text();
    }
    engine.deletedQueries.clear();
    ASSERT_TRUE(Insert(Add(0, 0, 0, 1)));
    OctNode* root = fOctree->fRoots[0].root;
    ASSERT_NE(root, nullptr);
    root->GetCulling(3).fQueryID = 11;
    root->GetCulling(40).fQueryID = 12;  // the table grows: the moved records keep theirs
    EXPECT_TRUE(engine.deletedQueries.empty());
    fOctree.reset();
    std::vector<uint32_t> deleted = engine.deletedQueries;
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<uint32_t>{11, 12}));
}

class ChangeSetTest : public CullingTest {
protected:
    void SetUp() override
    {
        CullingTest::SetUp();
        fGeometry = std::make_unique<GeometryEngine>(&fEngine().systems);
    }
    void TearDown() override
    {
        for (auto& object : fObjects)
            for (auto& [key, instance] : object->fInstances)
                fGeometry->RemoveInstanceFromOctrees(*object, instance);
        fGeometry.reset();
        CullingTest::TearDown();
    }
    // An object of one mesh of `meshClass` (ready) with one instance at `x`.
    GraphicObject& Object(uint32_t meshClass, double x, int32_t meshKind = 0, uint8_t screen = 0)
    {
        fObjects.push_back(std::make_unique<GraphicObject>());
        GraphicObject& object = *fObjects.back();
        Mesh mesh;
        mesh.fKind = meshKind;
        DetailLevel level;
        level.fPositions.assign(12, 0.0);
        level.fNormals.assign(12, 0.0);
        mesh.fDetailLevels.push_back(level);
        Mesh& added = object.AddMesh(meshClass, std::move(mesh));
        std::fill(added.fHalfSize, added.fHalfSize + 3, 1.0);
        object.SetClassState(meshClass, 8);
        AddPlacedInstance(object, 1, x, screen);
        return object;
    }
    InstanceMetaData& AddPlacedInstance(GraphicObject& object, uint64_t id, double x, uint8_t screen = 0)
    {
        fTransforms.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1});
        InstanceMetaData data;
        data.fTransformPtr = fTransforms.back().data();
        data.fOctreeSelector = screen;
        data.fFlags = 0x80;  // new
        InstanceKey key;
        key.words[1] = id;
        return object.AddInstance(key, data);
    }
    static OctNode* NodeOfFirst(GraphicObject& object, uint32_t meshClass)
    {
        InstanceMetaData& instance = object.fInstances.begin()->second;
        Mesh& mesh = object.MeshesOfClass(meshClass).front();
        return instance.HasRenderData(mesh) ? static_cast<OctNode*>(instance.RenderData(mesh)->fOctNode) : nullptr;
    }
    std::unique_ptr<GeometryEngine> fGeometry;
    std::list<std::array<double, 16>> fTransforms;
};

TEST_F(ChangeSetTest, ObjectsAreFiledByDisplayModeAndOccludersInTheLargeTwins)
{
    GraphicObject& solid = Object(kSolidClass, 0);
    GraphicObject& unfilled = Object(kSolidClass, 10, 2);
    GraphicObject& occluder = Object(kSolidClass, 20);
    occluder.fIsOccluder = 1;
    GraphicObject& wire = Object(kWireClass, 30);
    GraphicObject& planar = Object(kPlanarClass, 40);
    GraphicObject& screen = Object(kPlanarClass, 50, 0, 1);
    fGeometry->ProcessChangeSet({&solid, &unfilled, &occluder, &wire, &planar, &screen}, false);
    Scene& scene = fGeometry->SceneFor(0);
    struct Case {
        GraphicObject* object;
        uint32_t meshClass;
        Octree* octree;
    };
    const Case cases[] = {
        {&solid, kSolidClass, scene.fSolidOctree.get()},
        {&unfilled, kSolidClass, scene.fUnfilledSolidOctree.get()},
        {&occluder, kSolidClass, scene.fLargeSolidOctree.get()},
        {&wire, kWireClass, scene.fWireFrameOctree.get()},
        {&planar, kPlanarClass, scene.fPlanarOctree.get()},
        {&screen, kPlanarClass, scene.fScreenOctree.get()},
    };
    for (const Case& c : cases) {
        OctNode* node = NodeOfFirst(*c.object, c.meshClass);
        ASSERT_NE(node, nullptr) << c.octree->fDisplayMode;
        EXPECT_EQ(node->fOctree, c.octree) << c.octree->fDisplayMode;
        // Where it landed: the node's box holds the instance's box at its x.
        const double x = c.object->fInstances.begin()->second.Transform()[12];
        EXPECT_LE(node->fMin[0], x - 1);
        EXPECT_GE(node->fMax[0], x + 1);
        EXPECT_EQ(c.object->fInstances.begin()->second.fFlags, 0) << "flags consumed";
    }
}

TEST_F(ChangeSetTest, DeletedObjectsAndInstancesLeaveTheTreesAndResyncingPlacesThemAgain)
{
    GraphicObject& object = Object(kSolidClass, 0);
    InstanceMetaData& second = AddPlacedInstance(object, 2, 500);
    InstanceMetaData& third = AddPlacedInstance(object, 3, -500);
    fGeometry->ProcessChangeSet({&object}, false);
    Octree& solid = *fGeometry->SceneFor(0).fSolidOctree;
    Mesh& mesh = object.fSolid.front();
    ASSERT_NE(second.RenderData(mesh)->fOctNode, nullptr);

    // One instance deleted: it leaves its node and the instance map.
    second.fFlags = 0x20;
    OctNode* held = static_cast<OctNode*>(second.RenderData(mesh)->fOctNode);
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_EQ(object.fInstances.size(), 2u);
    size_t pairs = 0;
    solid.ForEachNode([&](OctNode* node) { pairs += node->fObjects.size() + node->fBigObjects.size(); });
    EXPECT_EQ(pairs, 2u);
    EXPECT_TRUE(std::none_of(held->fObjects.begin(), held->fObjects.end(),
                             [&](const MeshInstancePair& p) { return p.first == &mesh && p.second->Transform() &&
                                                                     p.second->Transform()[12] == 500; }));

    // A moved instance goes where its new transform puts it.
    fTransforms.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3000, 0, 0, 1});
    third.fTransformPtr = fTransforms.back().data();
    third.fFlags = 0x01;
    fGeometry->ProcessChangeSet({&object}, false);
    auto* moved = static_cast<OctNode*>(third.RenderData(mesh)->fOctNode);
    ASSERT_NE(moved, nullptr);
    EXPECT_LE(moved->fMin[0], 2999.0);
    EXPECT_GE(moved->fMax[0], 3001.0);

    // The whole object deleted: nothing of it is left in the trees.
    object.fChangeFlags |= 0x40;
    QuorvTest::LogCapture log;
    fGeometry->ProcessChangeSet({nullptr, &object}, false);
    EXPECT_TRUE(object.fInstances.empty());
    pairs = 0;
    solid.ForEachNode([&](OctNode* node) { pairs += node->fObjects.size() + node->fBigObjects.size(); });
    EXPECT_EQ(pairs, 0u);
    const std::string text = log.Text();
    const std::string message = "NULL object found in change list, skipping.";
    const size_t first = text.find(message);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find(message, first + 1), std::string::npos) << "once per phase";

    // Synchronised again: a fresh instance is placed.
    object.fChangeFlags = 0;
    InstanceMetaData& again = AddPlacedInstance(object, 4, 40);
    fGeometry->ProcessChangeSet({&object}, false);
    ASSERT_NE(again.RenderData(mesh)->fOctNode, nullptr);
    EXPECT_EQ(static_cast<OctNode*>(again.RenderData(mesh)->fOctNode)->fOctree, &solid);
}

// A deleted instance leaves its transform group: the group's last member
// takes its place. One never filed under a group leaves the groups alone;
// one whose group has no entry gets an empty one.
TEST_F(ChangeSetTest, ADeletedInstanceLeavesItsTransformGroupToItsLastMember)
{
    GraphicObject& object = Object(kSolidClass, 0);
    InstanceMetaData* first = &object.fInstances.begin()->second;
    InstanceMetaData& second = AddPlacedInstance(object, 2, 500);
    InstanceMetaData& third = AddPlacedInstance(object, 3, -500);
    fGeometry->ProcessChangeSet({&object}, false);
    ASSERT_EQ(object.fInstanceGroups[0], (std::vector<InstanceMetaData*>{first, &second, &third}));
    first->fFlags = 0x20;
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_EQ(object.fInstanceGroups[0], (std::vector<InstanceMetaData*>{&third, &second}));

    second.fGrouped = 0;
    second.fFlags = 0x20;
    third.fGroupKey = 42;
    third.fFlags = 0x20;
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_TRUE(object.fInstances.empty());
    EXPECT_EQ(object.fInstanceGroups[0].size(), 2u) << "neither was found in group 0";
    ASSERT_EQ(object.fInstanceGroups.count(42), 1u) << "an empty entry for the group looked for";
    EXPECT_TRUE(object.fInstanceGroups[42].empty());
    object.fInstanceGroups.clear();
}

// The instances of a deleted object are destroyed only once they hold no
// render data: one that still does is reported.
TEST_F(ChangeSetTest, ADeletedObjectsInstancesMustHoldNoRenderData)
{
    GraphicObject& object = Object(kSolidClass, 0);
    fGeometry->ProcessChangeSet({&object}, false);
    object.fChangeFlags |= 0x40;
    {
        QuorvTest::LogCapture log;
        fGeometry->ProcessChangeSet({&object}, false);
        EXPECT_EQ(log.Text().find("render data not empty"), std::string::npos) << "out of the trees: empty";
    }
    GraphicObject& held = Object(kSolidClass, 10);
    // Never filed in a tree, yet its record holds a level.
    held.fChangeFlags = 0x40;
    InstanceMetaData& instance = held.fInstances.begin()->second;
    instance.RenderData(held.fSolid.front())->fLevels[0] = std::make_shared<LODIndexedData>();
    QuorvTest::LogCapture log;
    fGeometry->ProcessChangeSet({&held}, false);
    EXPECT_NE(log.Text().find("render data not empty"), std::string::npos);
    EXPECT_TRUE(held.fInstances.empty());
}

// The scene of a new instance is made by its insertion: an appearance change
// that comes with it refreshes its batches in that new scene.
TEST_F(ChangeSetTest, TheSceneIsLookedForAfterTheInsertionThatMadeIt)
{
    GraphicObject& wire = Object(kWireClass, 30);
    InstanceMetaData& instance = wire.fInstances.begin()->second;
    instance.fSceneKey = 5;
    instance.fFlags = 0x80 | 0x08;
    ASSERT_EQ(fGeometry->fScenes.count(5), 0u);
    fEngine().takenOut.clear();
    fGeometry->ProcessChangeSet({&wire}, false);
    ASSERT_EQ(fGeometry->fScenes.count(5), 1u);
    ASSERT_EQ(fEngine().takenOut.size(), 1u) << "its batches refreshed in the scene just made";
    EXPECT_EQ(fEngine().takenOut[0].instance, &instance);
}

// The load job of a change set belongs to no scene: all bits of its scene key
// set, also when none of its pairs lay in a node and it is queued.
TEST_F(ChangeSetTest, TheLoadJobOfAChangeSetHasNoScene)
{
    GraphicObject& object = Object(kSolidClass, 0);
    object.SetClassState(kSolidClass, 1);  // not ready: the insertion fails, the instance is queued all the same
    fGeometry->ProcessChangeSet({&object}, false);
    FramerateMgr& framerate = *fGeometry->GetFramerateMgr();
    framerate.WaitForAll();
    EXPECT_EQ(framerate.fScenes.count(kNullKey), 1u);
    EXPECT_EQ(framerate.fScenes.count(0), 0u);
}

TEST_F(ChangeSetTest, AReinsertPutsEveryInstanceBackAndHidingLeavesTheVisibleList)
{
    GraphicObject& object = Object(kSolidClass, 0);
    object.fAutoScaleSize = 1.0;  // drawn alone: filed among the unbatched objects
    fGeometry->ProcessChangeSet({&object}, false);
    Mesh& mesh = object.fSolid.front();
    InstanceMetaData& instance = object.fInstances.begin()->second;
    auto* node = static_cast<OctNode*>(instance.RenderData(mesh)->fOctNode);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->fVisUnbatchableObjects.size(), 1u);

    // Hidden, then an octree update: it leaves the visible list in place.
    instance.fKind = 3;
    instance.fFlags = 0x04;
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_EQ(instance.RenderData(mesh)->fOctNode, node) << "updated in place";
    EXPECT_TRUE(node->fVisUnbatchableObjects.empty());
    EXPECT_EQ(node->fUnbatchableObjects.size(), 1u);
    instance.fKind = 0;
    instance.fFlags = 0x04;
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_EQ(node->fVisUnbatchableObjects.size(), 1u) << "shown again";

    object.fChangeFlags = 0x10;
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_EQ(object.fChangeFlags, 0u);
    EXPECT_NE(instance.RenderData(mesh)->fOctNode, nullptr);
    EXPECT_EQ(instance.fFlags, 0);
    size_t pairs = 0;
    fGeometry->SceneFor(0).fSolidOctree->ForEachNode([&](OctNode* n) { pairs += n->fObjects.size(); });
    EXPECT_EQ(pairs, 1u) << "out and back in once";
}

TEST_F(ChangeSetTest, AnAppearanceChangeTakesThePairsOutOfTheirBatchesWithTheirBlocksAndKeepsThemInPlace)
{
    // The batch refresh covers the wire and plan octrees, an occluder's in
    // the large twins; a solid is left in its batches.
    GraphicObject& wire = Object(kWireClass, 30);
    GraphicObject& planar = Object(kPlanarClass, 40);
    GraphicObject& occluder = Object(kPlanarClass, -40);
    occluder.fIsOccluder = 1;
    GraphicObject& solid = Object(kSolidClass, 60);
    const std::pair<GraphicObject*, uint32_t> objects[] = {
        {&wire, kWireClass}, {&planar, kPlanarClass}, {&occluder, kPlanarClass}, {&solid, kSolidClass}};
    fGeometry->ProcessChangeSet({&wire, &planar, &occluder, &solid}, false);
    std::vector<OctNode*> nodes;
    for (const auto& [object, meshClass] : objects) {
        nodes.push_back(NodeOfFirst(*object, meshClass));
        ASSERT_NE(nodes.back(), nullptr);
        object->fInstances.begin()->second.fFlags = 0x08;
    }
    fEngine().takenOut.clear();
    fGeometry->ProcessChangeSet({&wire, &planar, &occluder, &solid}, false);
    ASSERT_EQ(fEngine().takenOut.size(), 3u);
    std::set<InstanceMetaData*> refreshed;
    for (const auto& taken : fEngine().takenOut) {
        EXPECT_TRUE(taken.final) << "the blocks with the old appearance are freed";
        refreshed.insert(taken.instance);
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(refreshed.count(&objects[i].first->fInstances.begin()->second), 1u) << i;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(NodeOfFirst(*objects[i].first, objects[i].second), nodes[i]) << "still in its node: " << i;
        EXPECT_EQ(objects[i].first->fInstances.begin()->second.fFlags, 0) << i;
    }

    // One mesh of an instance on its own, whatever its class.
    fEngine().takenOut.clear();
    InstanceMetaData& solidInstance = solid.fInstances.begin()->second;
    fGeometry->RefreshMeshBatches(solid.fSolid.front(), solidInstance);
    ASSERT_EQ(fEngine().takenOut.size(), 1u);
    EXPECT_EQ(fEngine().takenOut[0].mesh, &solid.fSolid.front());
    EXPECT_EQ(fEngine().takenOut[0].instance, &solidInstance);
    EXPECT_TRUE(fEngine().takenOut[0].final);
}

}  // namespace

#include "geometryengine/DetailLevel.h"

namespace {

// An orthographic camera over [-50, 50] x [-50, 50] in a 100-pixel viewport,
// looking down -z from z = 100: one unit is one pixel.
Camera PixelCamera(OctNodeCulling& record)
{
    Camera camera;
    const double projection[16] = {0.02, 0, 0, 0, 0, 0.02, 0, 0, 0, 0, -2.0 / 199, 0, 0, 0, -201.0 / 199, 1};
    std::copy(projection, projection + 16, camera.fProjectionMatrix);
    const double view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -100, 1};
    std::copy(view, view + 16, camera.fViewMatrix);
    camera.fProjectionType = 0;
    camera.UpdateCombinedMatrix();
    UpdateFrustumPlanes(camera);
    MultiplyMatrices(camera.fProjectionMatrix, camera.fViewMatrix, record.fViewProjection);
    record.fViewportWidth = record.fViewportHeight = 100;
    return camera;
}

TEST(DetailLevel, TheLevelCountsTheThresholdsTheProjectedSizeReaches)
{
    OctNodeCulling record;
    const Camera camera = PixelCamera(record);
    Mesh mesh;
    mesh.fLODThresholds = {50, 200, 800};
    mesh.fDetailLevels.resize(4);
    mesh.fDetailLevels[0].fPositions.assign(9, 0.0);
    struct Case {
        double halfSize;  // the box's width in pixels is twice this
        double scale;     // an instance transform scaling about the origin
        uint64_t level;
    };
    // 300 pixels: level 2; 49: level 0; 50: level 1; 800: level 3 (through a scale of 8).
    const Case cases[] = {{150, 1, 2}, {24.5, 1, 0}, {25, 1, 1}, {50, 8, 3}, {12.5, 4, 1}};
    for (const Case& c : cases) {
        const double center[3] = {0, 0, 0}, half[3] = {c.halfSize, c.halfSize / 2, 1};
        const double transform[16] = {c.scale, 0, 0, 0, 0, c.scale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const DetailChoice choice = ChooseDetailLevel(camera, record, center, half, transform, mesh);
        EXPECT_FALSE(choice.fCulled) << c.halfSize;
        EXPECT_EQ(choice.fLevel, c.level) << c.halfSize << " x " << c.scale;
    }
    // Moved by its instance: measured about where it lands (20 pixels wide).
    const double origin[3] = {0, 0, 0}, ten[3] = {10, 10, 1};
    const double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 30, 0, 0, 1};
    EXPECT_EQ(ChooseDetailLevel(camera, record, origin, ten, moved, mesh).fLevel, 0u);
    // Outside the view with its first level loaded: culled, level 0.
    const double aside[3] = {500, 0, 0}, half[3] = {150, 150, 1};
    DetailChoice choice = ChooseDetailLevel(camera, record, aside, half, nullptr, mesh);
    EXPECT_TRUE(choice.fCulled);
    EXPECT_EQ(choice.fLevel, 0u);
    // Without a loaded first level it is measured all the same.
    mesh.fDetailLevels[0].fPositions.clear();
    choice = ChooseDetailLevel(camera, record, aside, half, nullptr, mesh);
    EXPECT_TRUE(choice.fCulled);
    EXPECT_EQ(choice.fLevel, 2u);
    // Reaching the camera (crossing the near plane): the finest level.
    // (The near and far planes take part for a camera with a projection kind.)
    Camera withDepth = camera;
    withDepth.fProjectionType = 1;
    const double atEye[3] = {0, 0, 100}, small[3] = {1, 1, 5};
    EXPECT_EQ(ChooseDetailLevel(withDepth, record, atEye, small, nullptr, mesh).fLevel, 3u);
    // Beyond the far plane: level 0.
    const double far[3] = {0, 0, -300};
    EXPECT_EQ(ChooseDetailLevel(camera, record, far, half, nullptr, mesh).fLevel, 0u);
}

}  // namespace

namespace {

Camera PerspectiveAt(double eyeX)
{
    Camera camera;
    Frustum(-0.5, 0.5, -0.5, 0.5, 1, 1e8, camera.fProjectionMatrix);
    const double view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eyeX, 0, -10, 1};
    std::copy(view, view + 16, camera.fViewMatrix);
    camera.fProjectionType = 1;
    camera.fViewport[2] = camera.fViewport[3] = 1000;
    return camera;
}

TEST(CameraUtilities, DoublePrecisionIsNeededFarFromTheOriginOnly)
{
    // Near the origin floats are exact enough; at 1e7 units they are not.
    const Camera near = PerspectiveAt(0);
    const double point[3] = {0.3, 0.2, 0};
    EXPECT_FALSE(near.NeedsDoublePrecision(point, nullptr));
    const Camera far = PerspectiveAt(1e7);
    const double distant[3] = {1e7 + 0.3, 0.2, 0};
    EXPECT_TRUE(far.NeedsDoublePrecision(distant, nullptr));
    // At 1e5 the float of x + 0.3 is off by 0.003 units, a third of a pixel here.
    const Camera middle = PerspectiveAt(1e5);
    const double nearby[3] = {1e5 + 0.3, 0.2, 0};
    EXPECT_TRUE(middle.NeedsDoublePrecision(nearby, nullptr));
    const double exact[3] = {1e5 + 0.25, 0.25, 0};  // floats hold these exactly
    EXPECT_FALSE(middle.NeedsDoublePrecision(exact, nullptr));
    // The same place drawn as a small point under a model origin at 1e7: the
    // two translations cancel exactly in the float product, so floats do.
    const double local[3] = {0.3, 0.2, 0};
    const double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1e7, 0, 0, 1};
    EXPECT_FALSE(far.NeedsDoublePrecision(local, model));
}

Camera ParallelAt(double eyeX)
{
    // A top view 10 units wide on 1000 pixels: 100 pixels a unit.
    Camera camera;
    const double projection[16] = {0.2, 0, 0, 0, 0, 0.2, 0, 0, 0, 0, -0.01, 0, 0, 0, -1, 1};
    std::copy(projection, projection + 16, camera.fProjectionMatrix);
    const double view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eyeX, 0, -10, 1};
    std::copy(view, view + 16, camera.fViewMatrix);
    camera.fProjectionType = 0;
    camera.fViewport[2] = camera.fViewport[3] = 1000;
    camera.UpdateCombinedMatrix();
    return camera;
}

TEST(CameraUtilities, AParallelCameraChecksPrecisionThroughItsAlternativeProjection)
{
    // The alternative projection is made for parallel cameras only, about
    // the view's origin, and restates projection x view exactly.
    const Camera parallel = ParallelAt(1e7 + 0.5);
    const Camera::AlternativeProjection& alternative = parallel.fAlternativeProjection;
    EXPECT_DOUBLE_EQ(alternative.fScale, 0.2);
    EXPECT_DOUBLE_EQ(alternative.fOffset[0], 1e7 + 0.5);
    EXPECT_DOUBLE_EQ(alternative.fOffset[2], 10);
    EXPECT_FLOAT_EQ(alternative.fRows[4][3], 0.2f);
    EXPECT_FLOAT_EQ(alternative.fRows[0][0], 1.0f) << "the scale is taken out of the rows";
    EXPECT_EQ(PerspectiveAt(1e7).fAlternativeProjection.fScale, 0) << "a perspective camera has none";
    Camera moved = parallel;
    moved.fProjectionType = 1;
    moved.UpdateCombinedMatrix();
    EXPECT_EQ(moved.fAlternativeProjection.fScale, 0);

    const double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1e7 + 0.5, 0, 0, 1};
    struct Case {
        double eyeX;
        double point[3];
        bool withModel;
        bool needed;
    } cases[] = {
        {0, {0.3, 0.2, 0}, false, false},
        {1e7, {1e7 + 0.3, 0.2, 0}, false, true},  // floats step by 1 there: 30 pixels off
        {1e7, {1e7 + 0.25, 0.25, 0}, false, true},
        {8, {8.25, 0.25, 0}, false, false},  // exact in floats
        // A small point under a model origin far out: the point is placed
        // in floats before it is taken about the offset, so the half unit
        // of the origin is lost (GL's own product would have cancelled it).
        {1e7 + 0.5, {0.25, 0.25, 0}, true, true},
        {0.5, {0.75, 0.25, 0}, false, false},
    };
    for (const Case& c : cases) {
        Camera camera = ParallelAt(c.eyeX);
        EXPECT_EQ(camera.NeedsDoublePrecision(c.point, c.withModel ? model : nullptr), c.needed) << c.eyeX;
        // A camera whose alternative was never made answers the same.
        camera.fAlternativeProjection = Camera::AlternativeProjection{};
        EXPECT_EQ(camera.NeedsDoublePrecision(c.point, c.withModel ? model : nullptr), c.needed) << c.eyeX;
    }
    // Both results go through the alternative projection: one that differs
    // from projection x view changes where the point lands, not the answer.
    Camera stretched = ParallelAt(0);
    stretched.fAlternativeProjection.fRows[0][0] = 3.0f;
    const double nearOrigin[3] = {0.3, 0.2, 0};
    EXPECT_FALSE(stretched.NeedsDoublePrecision(nearOrigin, nullptr));
}

TEST(CameraUtilities, PixelSizeAtStaysFiniteWhenTheProjectionDropsZ)
{
    // 0.2 a unit across 1000 pixels: one pixel covers 0.01 units. The row
    // that z multiplies is all zero, so the projection alone is singular.
    Camera camera = ParallelAt(0);
    const double flat[16] = {0.2, 0, 0, 0, 0, 0.2, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1};
    std::copy(flat, flat + 16, camera.fProjectionMatrix);
    const double point[3] = {1, 2, 0};
    EXPECT_NEAR(camera.PixelSizeAt(point), 0.01, 1e-9);
    // A projection that keeps z is used as it is.
    Camera kept = ParallelAt(0);
    EXPECT_NEAR(kept.PixelSizeAt(point), 0.01, 1e-9);
}

// The inverse every matrix of the engine goes through: a dense matrix times
// its inverse is the identity, whichever side; a singular one has none.
TEST(CameraUtilities, InvertMatrixGivesTheInverseAndRefusesASingularMatrix)
{
    const double m[16] = {2, -1, 0.5, 3, 1, 4, -2, 0.25, -3, 0.5, 5, 1, 0.75, 2, -1, 6};
    double q[16];
    ASSERT_TRUE(InvertMatrix(m, q));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double left = 0, right = 0;
            for (int k = 0; k < 4; ++k) {
                left += m[k * 4 + r] * q[c * 4 + k];
                right += q[k * 4 + r] * m[c * 4 + k];
            }
            EXPECT_NEAR(left, r == c ? 1.0 : 0.0, 1e-12) << r << " " << c;
            EXPECT_NEAR(right, r == c ? 1.0 : 0.0, 1e-12) << r << " " << c;
        }
    // Two equal rows: the determinant is 0.
    const double singular[16] = {1, 2, 1, 4, 5, 6, 5, 8, 9, 10, 9, 12, 13, 14, 13, 16};
    EXPECT_FALSE(InvertMatrix(singular, q));
}

TEST(CameraUtilities, TransformPointsAppliesTheAffinePartIntoOneScratchList)
{
    Camera camera;
    const double projection[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(projection, projection + 16, camera.fProjectionMatrix);
    const double view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    std::copy(view, view + 16, camera.fViewMatrix);
    const double model[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};  // quarter turn, then x + 10
    const auto& out = camera.TransformPoints({{1, 0, 0}, {0, 1, 5}}, model);
    ASSERT_EQ(out.size(), 2u);
    // (1, 0, 0) -> model (10, 1, 0) -> view (11, 3, 3) -> projection (22, 9, 3).
    EXPECT_EQ(out[0], (std::array<double, 3>{22, 9, 3}));
    EXPECT_EQ(out[1], (std::array<double, 3>{20, 6, 8}));  // model (9, 0, 5), view (10, 2, 8)
    const auto& again = camera.TransformPoints({}, nullptr);
    EXPECT_EQ(&again, &out) << "one list, reused";
    EXPECT_TRUE(again.empty());
}

}  // namespace

namespace {

TEST_F(ChangeSetTest, TheOverlapQueryFindsObjectsStackedAboveInThePlanRectangle)
{
    // Planar objects along x, each a 2 x 2 square, stacked 1 to 5.
    std::vector<GraphicObject*> objects;
    const double xs[] = {0, 1.5, 2, 1, 10};
    const int32_t orders[] = {1, 2, 3, 2, 5};
    for (int i = 0; i < 5; ++i) {
        GraphicObject& o = Object(kPlanarClass, xs[i]);
        o.fCenter[0] = o.fCenter[1] = o.fCenter[2] = 0;
        o.fHalfSize[0] = o.fHalfSize[1] = o.fHalfSize[2] = 1;
        o.fInstances.begin()->second.fStackingOrder = orders[i];
        objects.push_back(&o);
    }
    fGeometry->ProcessChangeSet(std::set<GraphicObject*>(objects.begin(), objects.end()), false);
    std::set<StackingOverlap> found;
    GraphicObject& first = *objects[0];
    CollectOverlappingObjects(&fEngine().systems, first, first.fInstances.begin()->second, 1, found);
    // Above order 1 and within [-1, 1]: the squares at 1.5 and 1 (both order 2: one entry);
    // the one at 2 only touches (x from 1), the one at 10 is far.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.begin()->fStackingOrder, 2);
    found.clear();
    GraphicObject& second = *objects[1];
    CollectOverlappingObjects(&fEngine().systems, second, second.fInstances.begin()->second, 1, found);
    std::vector<int32_t> seen;
    for (const StackingOverlap& entry : found)
        seen.push_back(entry.fStackingOrder);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3})) << "around 1.5: the squares at 1, 1.5 (order 2) and 2";
}

}  // namespace

#include "common/ClientServices.h"
#include "common/DebugEngine.h"
#include "enginecore/GraphicsEngine.h"

namespace {

class SilentClient : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    void RequestRedraw() override {}
};

TEST_F(CullingTest, LayerVisibilityHidesAndShowsTheLayersInstancesInTheirNodes)
{
    SilentClient client;
    GraphicsEngine engine;
    ASSERT_EQ(engine.Initialize(&client), 0);
    GraphicObject& object = engine.fObjects[7];
    object.fAutoScaleSize = 1.0;  // drawn alone: in the visible unbatched list while shown
    Mesh mesh;
    DetailLevel level;
    level.fPositions.assign(12, 0.0);
    mesh.fDetailLevels.push_back(level);
    Mesh& added = object.AddMesh(kSolidClass, std::move(mesh));
    std::fill(added.fHalfSize, added.fHalfSize + 3, 1.0);
    object.SetClassState(kSolidClass, 8);
    InstanceMetaData data;
    data.fTransformPtr = kIdentity;
    data.fFlags = 0x80;
    InstanceKey onLayer, offLayer;
    onLayer.words[2] = 5;
    offLayer.words[1] = 1;
    offLayer.words[2] = 6;
    InstanceMetaData& shown = object.AddInstance(onLayer, data);
    InstanceMetaData& other = object.AddInstance(offLayer, data);
    engine.GetGeometryEngine()->ProcessChangeSet({&object}, false);
    auto* node = static_cast<OctNode*>(shown.RenderData(added)->fOctNode);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->fVisUnbatchableObjects.size(), 2u);

    engine.ChangeLayerVisibility(5, 3);
    EXPECT_EQ(shown.fKind, 3);
    EXPECT_EQ(other.fKind, 0) << "another layer";
    ASSERT_EQ(node->fVisUnbatchableObjects.size(), 1u);
    EXPECT_EQ(node->fVisUnbatchableObjects[0].second, &other);
    EXPECT_EQ(shown.fFlags, 0) << "the update was processed at once";

    engine.ChangeLayerVisibilities({{5, 0}, {6, 3}});
    ASSERT_EQ(node->fVisUnbatchableObjects.size(), 1u);
    EXPECT_EQ(node->fVisUnbatchableObjects[0].second, &shown);
    for (auto& [key, instance] : object.fInstances)
        engine.GetGeometryEngine()->RemoveInstanceFromOctrees(object, instance);
    engine.Deinitialize();
}

}  // namespace

namespace {

TEST_F(ChangeSetTest, AnInteractiveObjectsMovedInstanceIsReboundInPlace)
{
    GraphicObject& object = Object(kSolidClass, 0);
    object.fInteractive = 1;
    fGeometry->ProcessChangeSet({&object}, false);
    Mesh& mesh = object.fSolid.front();
    InstanceMetaData& instance = object.fInstances.begin()->second;
    auto* node = static_cast<OctNode*>(instance.RenderData(mesh)->fOctNode);
    ASSERT_NE(node, nullptr);
    Octree& solid = *fGeometry->SceneFor(0).fSolidOctree;
    EXPECT_EQ(node, solid.fInteractiveRoot) << "interactive objects go to the interactive root";

    // Moved by 30: it stays in its node, whose box is recomputed around it.
    fTransforms.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 30, 0, 0, 1});
    instance.fTransformPtr = fTransforms.back().data();
    instance.fFlags = 0x01;
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_EQ(instance.RenderData(mesh)->fOctNode, node) << "not re-inserted";
    EXPECT_DOUBLE_EQ(node->fMin[0], 29.0);
    EXPECT_DOUBLE_EQ(node->fMax[0], 31.0);
    EXPECT_EQ(instance.fFlags, 0);

    // An instance of it that lies in no node yet is inserted instead.
    InstanceMetaData& fresh = AddPlacedInstance(object, 9, 50);
    fresh.fFlags = 0x01;
    fGeometry->ProcessChangeSet({&object}, false);
    EXPECT_NE(fresh.RenderData(mesh)->fOctNode, nullptr);
}

}  // namespace

namespace {

TEST_F(ChangeSetTest, CullingIdentifiersComeFromTheirOwnPoolAndTakeTheirRecordsWithThem)
{
    EXPECT_EQ(fGeometry->fMainCullingID, 0u);
    EXPECT_EQ(fGeometry->fScreenCullingID, 1u);
    const uint64_t a = fGeometry->NewCullingID(), b = fGeometry->NewCullingID(), c = fGeometry->NewCullingID();
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(c, 4u);
    Scene& scene = fGeometry->SceneFor(0);
    scene.fSolidOctree->Culling(b);
    scene.fPointOctree->Culling(b);
    fGeometry->DeleteCullingID(b);
    EXPECT_FALSE(scene.fSolidOctree->fCullings.Contains(b));
    EXPECT_FALSE(scene.fPointOctree->fCullings.Contains(b));
    EXPECT_TRUE(scene.fSolidOctree->fCullings.Contains(fGeometry->fMainCullingID)) << "the scene's own cameras stay";
    EXPECT_EQ(fGeometry->NewCullingID(), b) << "a released identifier first";
    fGeometry->DeleteCullingID(c);  // the last one: the next shrinks instead
    EXPECT_EQ(fGeometry->NewCullingID(), c);
    fGeometry->DeleteCullingID(99);  // never given: only its records go
    EXPECT_EQ(fGeometry->NewCullingID(), 5u);
}

}  // namespace

namespace {

class DebugEngineTest : public QuorvTest::GLTest {};  // Initialize loads the GL entry points

TEST_F(DebugEngineTest, SectionsAreTimedByTheModuleClockAndTheEngineOwnsOne)
{
    SilentClient client;
    GraphicsEngine engine;
    Systems& systems = engine.GetSystems();
    {
        QuorvTest::LogCapture log;
        EXPECT_EQ(systems.GetDebugEngine(), nullptr);
        EXPECT_NE(log.Text().find("debugEngine not available"), std::string::npos);
    }
    ASSERT_EQ(engine.Initialize(&client), 0);
    DebugEngine* owned = systems.GetDebugEngine();
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned, engine.GetDebugEngine());
    // The parts reach the sections through the engine's interface.
    IDebugEngine* debug = owned;
    EXPECT_FALSE(debug->GetFlag());
    debug->SetFlag();
    EXPECT_TRUE(debug->GetFlag());
    const double before = ModuleClock();
    EXPECT_GE(ModuleClock(), before) << "monotonic";
    static const char* const kFirst = "first";
    int64_t first = static_cast<int64_t>(debug->BeginSection(kFirst));
    int64_t second = static_cast<int64_t>(debug->BeginSection("second"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const int32_t end = debug->EndSection(&second);
    EXPECT_EQ(second, -1) << "the caller's index is spent";
    EXPECT_EQ(end, static_cast<int32_t>(ModuleClock()));
    EXPECT_EQ(debug->EndSection(&second), 0) << "a spent index ends nothing";
    int64_t wild = 1000;
    EXPECT_EQ(debug->EndSection(&wild), 0);
    EXPECT_EQ(wild, 1000);
    const auto sections = owned->Sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].fLabel, kFirst) << "the label itself, not a copy";
    EXPECT_EQ(sections[1].fEnd, end);
    // Renewed by a second Initialize, gone after Deinitialize.
    ASSERT_EQ(engine.Initialize(&client), 0);
    EXPECT_TRUE(systems.GetDebugEngine()->Sections().empty());
    engine.Deinitialize();
    EXPECT_EQ(engine.GetDebugEngine(), nullptr);
    (void)first;
}

}  // namespace
