// Octrees and scenes: the scene's eleven octrees and their culling records,
// where insertion puts a pair (roots, growth, children, large objects), how
// pairs are filed into a node's lists, the node walk and the bounds updates.
#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"
#include "common/EngineSettings.h"
#include "common/Systems.h"

#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/ShaderFill.h"
#include "geometryengine/VBOManager.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Quorv;

namespace {

// Every instance made by Add points at this one array through fTransformPtr, so it has static
// lifetime and outlives every tree and object in these tests.
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One object per pair, so no mesh moves while others are added.
class OctreeTest : public ::testing::Test {
protected:
    // Plain pointers into a GraphicObject held by fObjects. They stay good for the whole test
    // because each object gets exactly one mesh and one instance, and the object itself sits
    // behind a unique_ptr that the growing vector does not move.
    struct Pair {
        Mesh* mesh;
        InstanceMetaData* instance;
        GraphicObject* object;
    };
    // Builds an object with one mesh of one detail level, plus one instance, and leaves it out of
    // any octree. The positions are all zero and serve only to give a vertex count; where the pair
    // lies comes from the centre and half size written into the mesh.
    Pair Add(double cx, double cy, double cz, double hx, double hy, double hz, size_t vertices = 4,
             uint32_t meshClass = kSolidClass)
    {
        fObjects.push_back(std::make_unique<GraphicObject>());
        GraphicObject& object = *fObjects.back();
        Mesh mesh;
        DetailLevel level;
        level.fPositions.assign(vertices * 3, 0.0);
        level.fNormals.assign(vertices * 3, 0.0);
        mesh.fDetailLevels.push_back(level);
        // The local mesh is moved from here, so what follows works on the returned reference. The
        // bounds are written afterwards, which makes the arguments win over anything that could be
        // derived from the zero positions.
        Mesh& added = object.AddMesh(meshClass, std::move(mesh));
        const double c[3] = {cx, cy, cz}, h[3] = {hx, hy, hz};
        std::copy(c, c + 3, added.fCenter);
        std::copy(h, h + 3, added.fHalfSize);
        InstanceMetaData data;
        data.fTransformPtr = kIdentity;
        InstanceKey key;
        // The size is read after the push, so the first pair gets 1, the second 2 and so on, and
        // no two pairs of a test share a key.
        key.words[1] = fObjects.size();
        InstanceMetaData& instance = object.AddInstance(key, data);
        return Pair{&added, &instance, &object};
    }
    RenderData& Record(const Pair& p) { return *p.instance->RenderData(*p.mesh); }
    // The record stores its node under a more general pointer type, hence the cast. The result
    // mirrors the record's field, so it is null once a test has cleared that field.
    OctNode* NodeOf(const Pair& p) { return static_cast<OctNode*>(Record(p).fOctNode); }

    // Members are destroyed in reverse order: the octree, then the objects, then the systems whose
    // address the octree was given. Reordering these three would break that.
    Systems fSystems;
    std::vector<std::unique_ptr<GraphicObject>> fObjects;
    Octree fOctree{&fSystems, 4097, 0, 0};  // goes before the objects
};

TEST(Scene, MakesItsElevenOctreesWithTheirParameters)
{
    Systems systems;
    // The three numbers differ so that they can be told apart below: 3 comes back as the culling
    // key of the octrees with selector 0, 5 as that of the octrees with selector 1, and 77 as the
    // scene key of all of them.
    Scene scene(&systems, 3, 5, 77);
    struct Expected {
        uint16_t mode;
        uint8_t selector;
        uint64_t threshold;
        int32_t size;
        uint8_t point;
        uint8_t occlusion;
        uint64_t key;
    };
    // Visiting order: solid, large solid, wireframe, large wireframe,
    // unfilled, large unfilled, planar, large planar, screen, large screen, point.
    const Expected expected[11] = {
        {4097, 0, 300000, 32, 0, 1, 3}, {4097, 0, 300000, 64, 0, 1, 3}, {2052, 0, 300000, 32, 0, 1, 3},
        {2052, 0, 300000, 64, 0, 1, 3}, {2, 0, 300000, 32, 0, 1, 3},    {2, 0, 300000, 32, 0, 1, 3},
        {8200, 0, 300000, 32, 0, 0, 3}, {8200, 0, 300000, 64, 0, 0, 3}, {8200, 1, 300000, 32, 0, 0, 5},
        {8200, 1, 300000, 64, 0, 0, 5}, {16, 0, 131072, 64, 1, 0, 3},
    };
    // Four slots are tied to the scene's named members; the others are pinned only by their place
    // in the order and the parameters expected there.
    const auto octrees = scene.Octrees();
    EXPECT_EQ(octrees[0], scene.fSolidOctree.get());
    EXPECT_EQ(octrees[2], scene.fWireFrameOctree.get());
    EXPECT_EQ(octrees[4], scene.fUnfilledSolidOctree.get());
    EXPECT_EQ(octrees[10], scene.fPointOctree.get());
    for (int i = 0; i < 11; ++i) {
        const Octree& o = *octrees[i];
        const Expected& e = expected[i];
        EXPECT_EQ(o.fDisplayMode, e.mode) << i;
        EXPECT_EQ(o.fSelector, e.selector) << i;
        EXPECT_EQ(o.fSplitThreshold, e.threshold) << i;
        EXPECT_EQ(o.fSizeValue, e.size) << i;
        EXPECT_EQ(o.fIsPointOctree, e.point) << i;
        EXPECT_FLOAT_EQ(o.fLooseness, 0.2f) << i;
        EXPECT_EQ(o.fSceneKey, 77u) << i;
        EXPECT_EQ(o.fNeedsUpdate, 1) << i;
        EXPECT_EQ(o.fNeedsMerge, 0) << i;
        EXPECT_EQ(o.fCullingID, kNullKey) << i;
        EXPECT_TRUE(o.fRoots.empty() && o.fInteractiveRoot == nullptr) << i;
        // These two assertions stop the test before EntryAt is asked for a key that is not there.
        // They come before the lookup for camera 9 so that the single record is the one made with
        // the scene.
        ASSERT_EQ(o.fCullings.Count(), 1u) << i;
        ASSERT_TRUE(o.fCullings.Contains(e.key)) << i;
        // The record made with the scene need not agree with the prototype: mode 2052 has
        // occlusion on under key 3, but the record for camera 9 has it off because 2052 is even.
        EXPECT_EQ(o.fCullings.EntryAt(e.key).value.fOcclusionCullingEnabled, e.occlusion) << i;
        // Other cameras take the prototype: occlusion only where bit 0 of the mode is set.
        EXPECT_EQ(octrees[i]->Culling(9).fOcclusionCullingEnabled, (e.mode & 1) ? 1 : 0) << i;
    }
}

TEST_F(OctreeTest, TheFirstObjectMakesARootSizedByItsLargestHalfSize)
{
    // The largest half size of the object, and the half size the root must get from it.
    struct Case {
        double half;
        double rootHalf;
    };
    // The expected sizes are 1024 doubled until it is not less than the object's half size. 1024
    // itself still fits, 1500 takes one doubling to 2048, and 4096.5 just misses 4096 and so takes
    // a third doubling to 8192.
    for (const Case c : {Case{3, 1024}, Case{1024, 1024}, Case{1500, 2048}, Case{4096.5, 8192}}) {
        Octree octree(&fSystems, 4097, 0, 0);
        // The large extent is on y while the check reads the root's x half size, which shows that
        // the largest axis sizes the other axes too. The root takes its centre from the object.
        Pair p = Add(10, 20, 30, 1, c.half, 2);
        ASSERT_TRUE(octree.InsertMesh(*p.mesh, *p.instance)) << c.half;
        ASSERT_EQ(octree.fRoots.size(), 1u);
        const OctNode& root = *octree.fRoots[0].root;
        EXPECT_EQ(root.fHalfSize[0], c.rootHalf) << c.half;
        EXPECT_EQ(root.fCenter[1], 20.0);
        EXPECT_EQ(octree.fRoots[0].count, 1u);
        EXPECT_EQ(NodeOf(p), &root);
        EXPECT_EQ(root.fVerticesInserted, 4u);
        EXPECT_EQ(root.fRetestInterval, 18);
        Record(p).fOctNode = nullptr;  // the tree goes before the objects
    }
}

TEST_F(OctreeTest, ALeafRootTakesObjectsOnItsFaceAndGrowsForOthers)
{
    Pair first = Add(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*first.mesh, *first.instance));
    // 1023 + 1 lands exactly on the face at 1024. Touching counts as inside, so the box stays as
    // it was and the root's count rises to 2.
    Pair onFace = Add(1023, 0, 0, 1, 1, 1);  // touches x = 1024
    ASSERT_TRUE(fOctree.InsertMesh(*onFace.mesh, *onFace.instance));
    EXPECT_EQ(fOctree.fRoots[0].root->fMax[0], 1024.0);
    EXPECT_EQ(fOctree.fRoots[0].count, 2u);
    // 1024 + 1 = 1025 passes the face by one unit. A root without children has no octants to keep
    // aligned, so only the face that was crossed moves, and the opposite one stays at -1024.
    Pair crossing = Add(1024, 0, 0, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*crossing.mesh, *crossing.instance));
    ASSERT_EQ(fOctree.fRoots.size(), 1u) << "the leaf root grew in place";
    EXPECT_EQ(fOctree.fRoots[0].root->fMax[0], 1025.0);
    EXPECT_EQ(fOctree.fRoots[0].root->fMin[0], -1024.0);
    EXPECT_EQ(fOctree.fRoots[0].count, 2u) << "the growth path does not count";
    EXPECT_EQ(NodeOf(crossing), fOctree.fRoots[0].root);

    // The same pair again changes nothing; straight into a node it is refused with 2.
    EXPECT_FALSE(fOctree.InsertMesh(*first.mesh, *first.instance));
    QuorvTest::LogCapture log;
    OctInsertResult result;
    const double c[3] = {0, 0, 0}, h[3] = {1, 1, 1};
    EXPECT_EQ(fOctree.fRoots[0].root->InsertMesh(*first.mesh, *first.instance, c, h, result), 2);
    EXPECT_NE(log.Text().find("mesh is already in an octnode"), std::string::npos);
    // Three accepted pairs of 4 vertices each make 12; neither of the refused insertions added to
    // the counter.
    EXPECT_EQ(fOctree.fRoots[0].root->fVerticesInserted, 12u);
}

TEST_F(OctreeTest, ARootWithChildrenGrowsTowardsTheObjectAndNegativeOnTies)
{
    Pair first = Add(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*first.mesh, *first.instance));
    OctNode* old = fOctree.fRoots[0].root;
    old->fHasChildren = 1;  // as after a split
    const double c[3] = {0, 0, 0}, h[3] = {1, 1, 1};
    // The object's centre equals the root's centre, a tie on every axis, so the box doubles
    // towards the negative side: the side length goes from 2048 to 4096 and the minimum from -1024
    // to -1024 - 2048 = -3072, while the maximum stays.
    OctNode* grown = fOctree.GrowRoot(old, c, h);
    ASSERT_NE(grown, old);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(grown->fMin[a], -3072.0) << a;
        EXPECT_EQ(grown->fMax[a], 1024.0) << a;
    }
    EXPECT_EQ(grown->fChildren[7], old) << "the old root lies on the +x+y+z side";
    EXPECT_EQ(old->fParent, grown);
    // The 4 vertices the old root held itself are child vertices from the new root's point of
    // view.
    EXPECT_EQ(grown->fChildVertices, 4u);
    EXPECT_EQ(grown->fHasChildren, 1);
    EXPECT_EQ(grown->fContentDirty, 0);
    // GrowRoot was called directly, so the test puts the returned node into the root entry. From
    // here on the old root is reached only as a child of the new one.
    fOctree.fRoots[0].root = grown;

    // Seen from the centre at -1024 on each axis, this object lies higher on x and lower on y and
    // z. The box therefore gains its 4096 at the top of x and at the bottom of the other two.
    const double east[3] = {5000, -5000, -5000};
    OctNode* second = fOctree.GrowRoot(grown, east, h);
    EXPECT_EQ(second->fMax[0], 1024.0 + 4096.0);
    EXPECT_EQ(second->fMin[0], -3072.0);
    EXPECT_EQ(second->fMin[1], -3072.0 - 4096.0);
    EXPECT_EQ(second->fMax[1], 1024.0);
    // In a child index x is the bit worth 4, y the bit worth 2 and z the bit worth 1, set for the
    // upper half. The old root is now in the lower half of x and the upper half of y and z, which
    // gives 0b011.
    EXPECT_EQ(second->fChildren[0b011], grown);
    fOctree.fRoots[0].root = second;
}

TEST_F(OctreeTest, ChildrenAreLooseOctantsAndStraddlersStayAsLargeObjects)
{
    Pair seed = Add(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*seed.mesh, *seed.instance));
    OctNode* root = fOctree.fRoots[0].root;
    // Setting the flag by hand makes the root pass objects down without having to reach the split
    // threshold. The seed stays where it was filed, as the flag alone moves nothing.
    root->fHasChildren = 1;

    Pair inside = Add(500, -500, 500, 10, 10, 10, 6);
    ASSERT_TRUE(fOctree.InsertMesh(*inside.mesh, *inside.instance));
    // The centre (500, -500, 500) is above the root's centre on x and z and below it on y, so bits
    // 4 and 1 are set and the index is 0b101. The child is made on demand by this insertion.
    OctNode* child = root->fChildren[0b101];
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(NodeOf(inside), child);
    // Octant [0, 1024] x [-1024, 0] x [0, 1024] grown by 0.2 of 1024 towards the centre.
    EXPECT_DOUBLE_EQ(child->fMin[0], -1024.0 * double(0.2f));  // the looseness is a float
    // Only the faces towards the root's centre are loosened. The outer faces stay on the root's
    // own box, so a child never reaches outside its parent here.
    EXPECT_DOUBLE_EQ(child->fMax[0], 1024.0);
    EXPECT_DOUBLE_EQ(child->fMin[1], -1024.0);
    EXPECT_DOUBLE_EQ(child->fMax[1], 1024.0 * double(0.2f));
    EXPECT_EQ(root->fChildVertices, 6u);

    // Its x centre is a tie, which picks the lower half, and that child reaches only to 204.8 on
    // x. The object reaches to 400, so it does not fit and stays in the root.
    Pair straddler = Add(0, 300, 0, 400, 10, 10, 8);
    ASSERT_TRUE(fOctree.InsertMesh(*straddler.mesh, *straddler.instance));
    EXPECT_EQ(NodeOf(straddler), root);
    EXPECT_NE(root->fChildren[0b010], nullptr) << "the child tried is kept";
    EXPECT_TRUE(root->fChildren[0b010]->fBigObjects.empty() && root->fChildren[0b010]->fObjects.empty());
    ASSERT_EQ(root->fBigObjects.size(), 1u);
    EXPECT_EQ(root->fBigObjects[0].first, straddler.mesh);
    EXPECT_EQ(Record(straddler).fOctreeFlags & 0x07, 0x01) << "large objects batch off the shader path too";
    EXPECT_TRUE(root->fBigUnbatchableObjects.empty());
    // Large objects have a counter of their own: the 8 vertices go there, and the child vertices
    // stay at the 6 of the pair that was passed down.
    EXPECT_EQ(root->fLargeVerticesInserted, 8u);
    EXPECT_EQ(root->fChildVertices, 6u);

    // A child's own large object counts in the child alone, not in the
    // parent's child vertices.
    child->fHasChildren = 1;
    // It spans x from 100 to 700, which fits the child's loose box but crosses the child's middle
    // by more than the looseness allows. The child therefore keeps it, just as the root kept the
    // straddler above.
    Pair childStraddler = Add(400, -400, 400, 300, 10, 10, 5);
    ASSERT_TRUE(fOctree.InsertMesh(*childStraddler.mesh, *childStraddler.instance));
    EXPECT_EQ(NodeOf(childStraddler), child);
    EXPECT_EQ(child->fLargeVerticesInserted, 5u);
    EXPECT_EQ(root->fChildVertices, 6u);
}

TEST_F(OctreeTest, PairsAreFiledByTheShaderPathAndTheirTransparency)
{
    // The three list flags stand for fObjects, fUnbatchableObjects and fVisUnbatchableObjects. Off
    // the shader path a pair is kept out of the first list; on it, every pair is in the first list
    // and the unbatchable ones are in the others as well.
    struct Case {
        const char* what;
        bool shaderPath;
        float opacity;
        int32_t flags;
        int32_t kind;
        bool inObjects, unbatchable, visible;
        bool sorted = false;  // filed as translucent
        int32_t fillKind = -1;  // -1: no planar fill
        float fillOpacity = 1.0f;
    };
    // The opacity limit includes 0.99: that value is filed as translucent and 0.991 is not, and a
    // negative opacity falls below the limit like any other. Fill kind 6 is unbatchable whatever
    // its opacity, which decides only the sorting, while kind 5 with opacity 0.5 stays batchable.
    // An instance of kind 3 is filed as unbatchable but left out of the visible list.
    const Case cases[] = {
        {"batchable on the shader path", true, 1.0f, 0, 0, true, false, false},
        {"off the shader path", false, 1.0f, 0, 0, false, true, true},
        {"special flag", true, 1.0f, 0x1, 0, true, true, true},
        {"flag 0x400", true, 1.0f, 0x400, 0, true, true, true},
        {"hidden instance", true, 1.0f, 0x1, 3, true, true, false},
        {"opacity at 0.99", true, 0.99f, 0, 0, true, true, true, true},
        {"negative opacity", true, -1.0f, 0, 0, true, true, true, true},
        {"opacity just above 0.99", true, 0.991f, 0, 0, true, false, false},
        {"opaque bit pattern", true, 1.0f, 0, 0, true, true, true, false, 6, 1.0f},
        {"bit pattern with a see-through background", true, 1.0f, 0, 0, true, true, true, true, 6, 0.5f},
        {"bit pattern just above 0.99", true, 1.0f, 0, 0, true, true, true, false, 6, 0.991f},
        {"another fill kind's opacity is not read", true, 1.0f, 0, 0, true, false, false, false, 5, 0.5f},
    };
    for (const Case& c : cases) {
        // The path has to be chosen before the insertion, because the lists and the flags of the
        // record are settled while the pair is inserted.
        QuorvTest::AdvancedPath path(c.shaderPath);
        Octree octree(&fSystems, 4097, 0, 0);
        Pair p = Add(0, 0, 0, 1, 1, 1);
        p.mesh->fColor[3] = c.opacity;
        p.mesh->fFlags = c.flags;
        p.instance->fKind = c.kind;
        if (c.fillKind >= 0) {
            p.mesh->fPlanarAttributes = std::make_shared<PlanarAttributes>();
            p.mesh->fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
            p.mesh->fPlanarAttributes->fFill->fKind = c.fillKind;
            p.mesh->fPlanarAttributes->fFill->fOpacity = c.fillOpacity;
        }
        ASSERT_TRUE(octree.InsertMesh(*p.mesh, *p.instance)) << c.what;
        // Insertion writes both marks on the mesh. They agree in this table because no case has a
        // texture; a cut-out texture is what sets them apart.
        EXPECT_EQ(p.mesh->fNeedsSorting, c.sorted ? 1 : 0) << c.what;
        EXPECT_EQ(p.mesh->fHasAlpha, c.sorted ? 1 : 0) << c.what;
        const OctNode& node = *octree.fRoots[0].root;
        EXPECT_EQ(node.fObjects.size(), c.inObjects ? 1u : 0u) << c.what;
        EXPECT_EQ(node.fUnbatchableObjects.size(), c.unbatchable ? 1u : 0u) << c.what;
        EXPECT_EQ(node.fVisUnbatchableObjects.size(), c.visible ? 1u : 0u) << c.what;
        // Bit 0x02 of the record mirrors membership of the unbatchable list, so the two must
        // change together.
        EXPECT_EQ((Record(p).fOctreeFlags & 0x02) != 0, c.unbatchable) << c.what;
        if (c.unbatchable) {
            EXPECT_EQ(Record(p).fOctreeFlags & 0x08, 0) << c.what;
        }
        // Translucent pairs do not go to the alpha list either; they are among the unbatchable
        // ones.
        EXPECT_TRUE(node.fAlphaObjects.empty()) << c.what;
        Record(p).fOctNode = nullptr;
    }
}

// A textured material makes its pair an alpha pair; it is sorted as
// translucent only when its texture is not mostly opaque. A cut-out (a few
// see-through pixels) goes to the alpha list, drawn with the opaque pairs.
TEST_F(OctreeTest, ATexturedMaterialIsTranslucentOnlyWhenItsTextureIsNotMostlyOpaque)
{
    QuorvTest::AdvancedPath path(true);
    struct Case {
        const char* what;
        bool transparentPixels, mostlyOpaque;
        bool planar;  // the material comes through a planar fill and its mask
        bool sorted;
    };
    const Case cases[] = {
        {"cut-out colour texture", true, true, false, false},
        {"mostly see-through colour texture", true, false, false, true},
        {"cut-out fill mask", true, true, true, false},
        {"mostly see-through fill mask", true, false, true, true},
    };
    for (const Case& c : cases) {
        Octree octree(&fSystems, 4097, 0, 0);
        Pair p = Add(0, 0, 0, 1, 1, 1);
        auto texture = std::make_shared<ImageTexture>(nullptr);
        // Having see-through pixels and being mostly opaque are separate properties. Every case
        // here has such pixels, so the second one alone decides between sorting and the alpha
        // list.
        texture->fHasTransparency = c.transparentPixels;
        texture->fMostlyOpaque = c.mostlyOpaque;
        Material material;
        if (c.planar) {
            // An opaque fill image: only the mask decides.
            material.fColorTexture = std::make_shared<ImageTexture>(nullptr);
            material.fSecondTexture = texture;
            p.mesh->fPlanarAttributes = std::make_shared<PlanarAttributes>();
            p.mesh->fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
            p.mesh->fPlanarAttributes->fFill->fMaterial = &material;
        } else {
            material.fColorTexture = texture;
            p.mesh->fMaterialRecord = &material;
        }
        ASSERT_TRUE(octree.InsertMesh(*p.mesh, *p.instance)) << c.what;
        EXPECT_EQ(p.mesh->fHasAlpha, 1) << c.what;
        EXPECT_EQ(p.mesh->fNeedsSorting, c.sorted ? 1 : 0) << c.what;
        const OctNode& node = *octree.fRoots[0].root;
        // A pair ends up in exactly one of the two lists: a cut-out in the alpha list, a mostly
        // see-through one in the unbatchable list with its sorting mark set.
        EXPECT_EQ(node.fAlphaObjects.size(), c.sorted ? 0u : 1u) << c.what;
        EXPECT_EQ(node.fUnbatchableObjects.size(), c.sorted ? 1u : 0u) << c.what;
        Record(p).fOctNode = nullptr;
    }
}

// On the shader path a pair is queued to be streamed first when the level it
// would show first is built and holds no uploaded data. That level is the
// second when the first has no normals and the second is built, else the first.
TEST_F(OctreeTest, APairIsStreamedFirstWhenTheLevelItShowsFirstHasNoDataYet)
{
    QuorvTest::AdvancedPath path(true);
    // One block serves all cases: a level counts as uploaded when its data names a vertex block.
    // It is declared outside the loop so that it outlives every record entry pointing at it.
    MemBlock uploaded(0, 4, false);
    // State 8 is a built level and 1 one that is not built. The uploaded level is given by index,
    // so 1 means the second level.
    struct Case {
        const char* what;
        int32_t firstState;
        bool firstNormals;
        int32_t secondState;  // 0: no second level
        int32_t uploadedLevel;  // -1: none
        bool queued;
    };
    // In the fifth case the first level has no normals and the second is built, so the second
    // would show first. Data on the first level does not help, and the pair is queued.
    const Case cases[] = {
        {"one built level, nothing uploaded", 8, true, 0, -1, true},
        {"one built level, uploaded", 8, true, 0, 0, false},
        {"the first level not built", 1, true, 0, -1, false},
        {"no normals: the built second level is there", 8, false, 8, 1, false},
        {"no normals: the built second level is not there", 8, false, 8, 0, true},
        {"no normals, the second not built: the first is there", 8, false, 1, 0, false},
        {"no normals, the second not built: nothing uploaded", 8, false, 1, -1, true},
        {"normals: the first level is not there", 8, true, 8, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Octree octree(&fSystems, 4097, 0, 0);
        Pair p = Add(0, 0, 0, 1, 1, 1);
        std::vector<DetailLevel>& levels = p.mesh->fDetailLevels;
        if (c.secondState != 0) {
            // The copy is taken before the normals are cleared below, so the second level keeps
            // its normals and only the first one loses them.
            levels.push_back(levels.front());
            levels[1].fState = c.secondState;
        }
        levels[0].fState = c.firstState;
        if (!c.firstNormals)
            levels[0].fNormals.clear();
        if (c.uploadedLevel >= 0) {
            auto data = std::make_shared<LODIndexedData>();
            data->fVertexBlock = &uploaded;
            Record(p).fLevels[static_cast<uint64_t>(c.uploadedLevel)] = data;
        }
        ASSERT_TRUE(octree.InsertMesh(*p.mesh, *p.instance));
        const OctNode& node = *octree.fRoots[0].root;
        EXPECT_EQ(node.fHighPriorityStreamToVRAM.size(), c.queued ? 1u : 0u);
        // The record holds the pair's position in the streaming list, 0 for the only entry, or
        // kNullKey when it is not queued.
        EXPECT_EQ(Record(p).fHighPriorityIndex, c.queued ? 0u : kNullKey);
        if (c.uploadedLevel >= 0)
            Record(p).fLevels.Erase(static_cast<uint64_t>(c.uploadedLevel));
        // The octree dies with this pass of the loop while the object lives until the end of the
        // test, so the record must not keep the node's address.
        Record(p).fOctNode = nullptr;
    }
}

TEST(OctreeEstimate, CountsTheLevelsAsHalvingFromTheFirst)
{
    // Makes a mesh with one level per count. Normals are left out because the estimate is checked
    // against position counts only.
    auto mesh = [](std::vector<size_t> counts) {
        Mesh m;
        for (size_t n : counts) {
            DetailLevel level;
            level.fPositions.assign(n * 3, 0.0);
            m.fDetailLevels.push_back(level);
        }
        return m;
    };
    EXPECT_EQ(VertexEstimate(mesh({})), 0u);
    EXPECT_EQ(VertexEstimate(mesh({4})), 4u);
    EXPECT_EQ(VertexEstimate(mesh({4, 2})), 12u);
    // With n vertices in the first filled level and k levels from there on, the results fit n *
    // (2^k - 1): 10 + 20 + 40 = 70 here, 4 + 8 = 12 above, and 5 + 10 = 15 below once the empty
    // level is passed over. The real counts of the later levels do not enter.
    EXPECT_EQ(VertexEstimate(mesh({10, 5, 2})), 70u);
    EXPECT_EQ(VertexEstimate(mesh({0, 5, 3})), 15u) << "an empty first level defers to the second";
    EXPECT_EQ(VertexEstimate(mesh({0})), 0u);
}

TEST_F(OctreeTest, TheWalkVisitsParentsFirstAndForgetsDyingNodes)
{
    Pair a = Add(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*a.mesh, *a.instance));
    OctNode* first = fOctree.fRoots[0].root;
    // With children allowed, the next two pairs go down to the opposite corners, child 0 and child
    // 7, which gives the walk two levels below the grown root.
    first->fHasChildren = 1;
    Pair low = Add(-500, -500, -500, 1, 1, 1), high = Add(500, 500, 500, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*low.mesh, *low.instance));
    ASSERT_TRUE(fOctree.InsertMesh(*high.mesh, *high.instance));
    // Too far for the doubled root: the root is replaced by the grown one and
    // the object gets a root of its own.
    Pair far = Add(100000, 0, 0, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*far.mesh, *far.instance));
    ASSERT_EQ(fOctree.fRoots.size(), 2u);
    OctNode* grown = fOctree.fRoots[0].root;
    // The root grew towards +x for the far object, and towards the negative side on y and z where
    // the centres tie. The former root is thus low on x and high on the others.
    ASSERT_EQ(grown->fChildren[0b011], first);
    EXPECT_EQ(NodeOf(far), fOctree.fRoots[1].root);
    // At (7, 7, 7) it would fit the ordinary tree; the object's interactive mark alone sends it to
    // the separate root.
    Pair interactive = Add(7, 7, 7, 1, 1, 1);
    interactive.object->fInteractive = 1;
    ASSERT_TRUE(fOctree.InsertMesh(*interactive.mesh, *interactive.instance));
    EXPECT_EQ(NodeOf(interactive), fOctree.fInteractiveRoot);

    std::vector<OctNode*> order;
    fOctree.ForEachNode([&](OctNode* node) { order.push_back(node); });
    // The interactive root comes first, then the ordinary roots from the last to the first. Each
    // node comes before its children, and the children run from index 7 down to 0.
    const std::vector<OctNode*> expected{fOctree.fInteractiveRoot, fOctree.fRoots[1].root, grown, first,
                                         first->fChildren[7], first->fChildren[0]};
    EXPECT_EQ(order, expected);
    Octree empty(&fSystems, 2, 0, 0);
    int visits = 0;
    empty.ForEachNode([&](OctNode*) { ++visits; });
    EXPECT_EQ(visits, 0);

    OctreeCulling& culling = fOctree.Culling(2);
    OctNode* dying = first->fChildren[7];
    // The node is queued twice on purpose: forgetting it has to remove every occurrence and still
    // leave the other node in place.
    culling.fRenderQueue = {dying, first, dying};
    culling.fInteractiveQueue = {dying};
    culling.fPendingQueries = {dying, first};
    // The pair's record and the parent's slot are cleared by hand before the delete, so neither is
    // left with the address of a freed node.
    Record(high).fOctNode = nullptr;
    first->fChildren[7] = nullptr;
    // A record hung on the node goes with it, after the node has been
    // forgotten; a record under a key taken again is freed at once.
    struct Probe : ExtensionRecord {
        // Runs when the record is freed, which lets the test see what state the queues were in at
        // that moment.
        std::function<void()> onFree;
        ~Probe() override { onFree(); }
    };
    int freed = 0;
    // Starts as true so that the later check fails if the callback never runs.
    bool queuedWhenFreed = true;
    auto probe = std::make_unique<Probe>();
    probe->onFree = [&] {
        ++freed;
        queuedWhenFreed = std::count(culling.fRenderQueue.begin(), culling.fRenderQueue.end(), dying) != 0;
    };
    dying->SetExtension(5, std::move(probe));
    ASSERT_EQ(dying->ExtensionCount(), 1u);
    EXPECT_NE(dying->FindExtension(5), nullptr);
    EXPECT_EQ(dying->FindExtension(6), nullptr);
    auto replaced = std::make_unique<Probe>();
    int replacedFreed = 0;
    replaced->onFree = [&] { ++replacedFreed; };
    dying->SetExtension(6, std::move(replaced));
    EXPECT_TRUE(dying->RemoveExtension(6));
    EXPECT_FALSE(dying->RemoveExtension(6));
    EXPECT_EQ(replacedFreed, 1);
    delete dying;
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(queuedWhenFreed) << "the records go after the node's own teardown";
    EXPECT_EQ(culling.fRenderQueue, std::vector<OctNode*>{first});
    EXPECT_TRUE(culling.fInteractiveQueue.empty());
    EXPECT_EQ(culling.fPendingQueries, std::set<OctNode*>{first});
    // The pair named high is missing here because its record was cleared before its node was
    // deleted.
    for (const Pair& p : {a, far, low, interactive})
        Record(p).fOctNode = nullptr;
}

TEST_F(OctreeTest, OnlyLiveNodesOfTheScenesAreValid)
{
    Scene scene(&fSystems, 0, 1, 2);
    Pair p = Add(0, 0, 0, 1, 1, 1);
    // InsertMesh files a solid mesh even in the point octree; matching the mesh class to the
    // octree is done by InsertObject.
    ASSERT_TRUE(scene.fPointOctree->InsertMesh(*p.mesh, *p.instance));
    OctNode* node = NodeOf(p);
    EXPECT_TRUE(IsValidOctNode({&scene}, node));
    // Same place and size as the first pair, so the two nodes differ only in the octree they
    // belong to. With no scenes given, no node is valid at all.
    Pair q = Add(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(fOctree.InsertMesh(*q.mesh, *q.instance));
    EXPECT_FALSE(IsValidOctNode({&scene}, NodeOf(q))) << "a node of another octree";
    EXPECT_FALSE(IsValidOctNode({}, node));
    Record(p).fOctNode = nullptr;
    Record(q).fOctNode = nullptr;
}

TEST_F(OctreeTest, ContentBoundsFollowTheObjectsAndTheChildren)
{
    QuorvTest::AdvancedPath path(true);
    Pair a = Add(10, 20, 30, 1, 2, 3);
    ASSERT_TRUE(fOctree.InsertMesh(*a.mesh, *a.instance));
    OctNode* root = fOctree.fRoots[0].root;
    fOctree.UpdateNodes();
    EXPECT_EQ(fOctree.fNeedsUpdate, 0);
    EXPECT_TRUE(root->fBoundsChanged);
    // A new root is centred on its first object: the content is that object's box.
    EXPECT_DOUBLE_EQ(root->fContentCenter[0], 10.0);
    EXPECT_DOUBLE_EQ(root->fContentHalfSize[2], 3.0);

    root->fHasChildren = 1;
    Pair child = Add(600, 600, 600, 5, 5, 5);
    ASSERT_TRUE(fOctree.InsertMesh(*child.mesh, *child.instance));
    // InsertObject raises this flag itself, but these pairs go in through InsertMesh, so the test
    // raises it before each further update.
    fOctree.fNeedsUpdate = 1;
    fOctree.UpdateNodes();
    // The content now joins both boxes: on x it runs from 10 - 1 = 9 to 600 + 5 = 605, and on y it
    // starts at 20 - 2 = 18.
    EXPECT_DOUBLE_EQ(root->fContentCenter[0] + root->fContentHalfSize[0], 605.0);
    EXPECT_DOUBLE_EQ(root->fContentCenter[0] - root->fContentHalfSize[0], 9.0);
    EXPECT_DOUBLE_EQ(root->fContentCenter[1] - root->fContentHalfSize[1], 18.0);

    // The node box shrinks to what it holds.
    root->RecomputeBounds();
    EXPECT_DOUBLE_EQ(root->fMin[0], 9.0);
    // 30 + 3 = 33, not 605: the node box is taken from the node's own pair, and the pair held by
    // the child does not widen it.
    EXPECT_DOUBLE_EQ(root->fMax[2], 33.0);
    EXPECT_DOUBLE_EQ(root->fHalfSize[1], 1.0 + 1.0);
    for (const Pair& p : {a, child})
        Record(p).fOctNode = nullptr;
}

TEST_F(OctreeTest, RestartedBoundsKeepUnchangedChildrenAndLeaveOutPairsDrawnNowhere)
{
    QuorvTest::AdvancedPath path(true);
    DebugSettings& settings = DebugSettings::Get();
    Pair a = Add(10, 20, 30, 1, 2, 3);
    Pair hidden = Add(40, 20, 30, 1, 1, 1);
    {
        // A hidden pair widens the node's own box but not its bounds; the
        // bounds are then the shown pair's box alone, not widened to the
        // box's centre (25).
        Octree plain(&fSystems, 4097, 0, 0);
        ASSERT_TRUE(plain.InsertMesh(*a.mesh, *a.instance));
        ASSERT_TRUE(plain.InsertMesh(*hidden.mesh, *hidden.instance));
        OctNode* node = plain.fRoots[0].root;
        ASSERT_EQ(NodeOf(hidden), node);
        // The pair is hidden only after it was filed, so it is still in the node's lists. The box
        // then spans 9 to 41 on x, while the content keeps to the shown pair's 9 to 11.
        hidden.instance->fKind = 3;
        node->RecomputeBounds();
        EXPECT_DOUBLE_EQ(node->fMax[0], 41.0);
        EXPECT_DOUBLE_EQ(node->fContentCenter[0] + node->fContentHalfSize[0], 11.0);
        EXPECT_DOUBLE_EQ(node->fContentCenter[0] - node->fContentHalfSize[0], 9.0);
        // Both pairs are used again below. The second has to count as shown there, which is where
        // the 41 in the table comes from, and the records must let go of this octree before it
        // dies at the end of the block.
        hidden.instance->fKind = 0;
        for (const Pair& p : {a, hidden})
            Record(p).fOctNode = nullptr;
    }

    ASSERT_TRUE(fOctree.InsertMesh(*a.mesh, *a.instance));
    ASSERT_TRUE(fOctree.InsertMesh(*hidden.mesh, *hidden.instance));
    OctNode* root = fOctree.fRoots[0].root;
    ASSERT_EQ(NodeOf(hidden), root);
    root->fHasChildren = 1;
    Pair child = Add(600, 600, 600, 5, 5, 5);
    ASSERT_TRUE(fOctree.InsertMesh(*child.mesh, *child.instance));
    OctNode* holder = NodeOf(child);
    ASSERT_NE(holder, root);
    fOctree.fNeedsUpdate = 1;
    fOctree.UpdateNodes();
    ASSERT_DOUBLE_EQ(root->fContentCenter[0] + root->fContentHalfSize[0], 605.0);

    // The child unchanged since (as the occlusion-box refresh leaves it):
    // with the switch on it still counts, and merging it marks the node.
    struct Case {
        bool everyChild, restart;
        double maxX;
        bool changed;
    };
    // With the switch off, a restart drops the unchanged child and leaves the root's own pairs, 40
    // + 1 = 41. Without a restart the old 605 stays and nothing is marked. With the switch on, the
    // child is merged again, and that marks the node even if 605 does not change.
    const Case cases[] = {
        {true, true, 605.0, true},
        {false, true, 41.0, true},
        {true, false, 605.0, true},
        {false, false, 605.0, false},
    };
    for (const Case& c : cases) {
        // Back to the whole content first.
        settings.forceUpdateBounds = true;
        // The case before may have left the child out, so a restart with the switch on brings 605
        // back before the next one is set up.
        root->fContentDirty = 1;
        fOctree.fNeedsUpdate = 1;
        fOctree.UpdateNodes();
        ASSERT_DOUBLE_EQ(root->fContentCenter[0] + root->fContentHalfSize[0], 605.0);
        // Clearing both marks makes the child look unchanged and lets the check below see only
        // what this case's update sets.
        holder->fBoundsChanged = 0;
        root->fBoundsChanged = 0;
        settings.forceUpdateBounds = c.everyChild;
        root->fContentDirty = c.restart ? 1 : 0;
        fOctree.fNeedsUpdate = 1;
        fOctree.UpdateNodes();
        EXPECT_DOUBLE_EQ(root->fContentCenter[0] + root->fContentHalfSize[0], c.maxX)
            << c.everyChild << c.restart;
        EXPECT_EQ(root->fBoundsChanged != 0, c.changed) << c.everyChild << c.restart;
    }
    // The settings object is shared beyond this test, so the switch is left on for whatever runs
    // next.
    settings.forceUpdateBounds = true;
    for (const Pair& p : {a, hidden, child})
        Record(p).fOctNode = nullptr;
}

// Three things must hold for an object to be taken: its class matches the octree's mode, the class
// is built, and the instance's selector equals that of the octree. The test meets them one at a
// time.
TEST_F(OctreeTest, InsertObjectTakesTheBuiltMeshesOfItsClassForItsSelector)
{
    Pair solid = Add(0, 0, 0, 1, 1, 1);
    EXPECT_FALSE(fOctree.InsertObject(*solid.object, *solid.instance)) << "not built yet";
    solid.object->SetClassState(kSolidClass, 8);
    solid.instance->fOctreeSelector = 1;
    EXPECT_FALSE(fOctree.InsertObject(*solid.object, *solid.instance)) << "another selector";
    solid.instance->fOctreeSelector = 0;
    // Cleared first, so that the 1 seen after the insertion can only come from InsertObject.
    fOctree.fNeedsUpdate = 0;
    EXPECT_TRUE(fOctree.InsertObject(*solid.object, *solid.instance));
    EXPECT_EQ(fOctree.fNeedsUpdate, 1);
    EXPECT_NE(NodeOf(solid), nullptr);

    Octree wires(&fSystems, 2052, 0, 0);
    EXPECT_FALSE(wires.InsertObject(*solid.object, *solid.instance)) << "a wireframe octree takes no solids";
    Pair wire = Add(0, 0, 0, 1, 1, 1, 4, kWireClass);
    wire.object->SetClassState(kWireClass, 8);
    EXPECT_TRUE(wires.InsertObject(*wire.object, *wire.instance));
    for (const Pair& p : {solid, wire})
        Record(p).fOctNode = nullptr;
}

// A removal whose stored positions do not match the node's lists reports each
// check under its function and line and leaves the lists it could not trust
// alone; the vertex counters report when a removal drives them negative.
TEST_F(OctreeTest, ARemovalReportsEachBrokenPositionAtItsOwnLine)
{
    struct Case {
        const char* what;
        uint64_t objectIndex;          // the first pair's stored position, kNullKey to keep it
        bool highPriorityOnTheOther;   // its streaming position names the second pair
        bool counterTooLow;            // the node counts fewer vertices than it holds
        bool extraVisibleEntry;        // the visible list holds one pair too many
        const char* report;
        uint8_t removed;
        size_t objectsLeft;
    };
    // A wrong position in the main list stops the removal: 0 is returned and both pairs stay. The
    // other three faults are reported, yet the removal goes through and leaves one pair. The
    // reports are matched with the number after the function name, so moving a check in the engine
    // source means changing the text here.
    const Case cases[] = {
        {"position past the list", 5, false, false, false,
         "invalid octnodeIndex Quorv::OctNode::RemoveFromObjectList#915\r\n", 0, 2},
        {"position of the other pair", 1, false, false, false,
         "mixed up indices.  maybe obj has 2 meshes with same fID? Quorv::OctNode::RemoveFromObjectList#918\r\n", 0, 2},
        {"streaming position of the other pair", kNullKey, true, false, false,
         " Quorv::OctNode::RemoveFromObjectList#942\r\n", 1, 1},
        {"counter below the pair's vertices", kNullKey, false, true, false,
         "Problem with vertex counting.\nRemoving this object has made fVerticesInserted negative "
         "Quorv::OctNode::RemoveMesh#1029\r\n",
         1, 1},
        {"visible list longer than the unbatchable list", kNullKey, false, false, true,
         "bad Quorv::OctNode::RemoveObjectFromSpecialList#1000\r\n", 1, 1},
    };
    // Off the shader path the pairs would not be filed in fObjects at all, and the positions
    // tested here would not exist.
    QuorvTest::AdvancedPath path(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Octree octree(&fSystems, 4097, 0, 0);
        // Both pairs have the same box and so share the one leaf root, at positions 0 and 1 of its
        // list. The outsider is never inserted; it only serves as the surplus entry in the visible
        // list.
        Pair first = Add(3, -2, 5, 1, 1, 1);
        Pair second = Add(3, -2, 5, 1, 1, 1);
        Pair outsider = Add(40, 7, -9, 1, 1, 1);
        first.mesh->fFlags = 0x1;  // unbatchable: also in the special lists
        ASSERT_TRUE(octree.InsertMesh(*first.mesh, *first.instance));
        ASSERT_TRUE(octree.InsertMesh(*second.mesh, *second.instance));
        ASSERT_EQ(octree.fRoots.size(), 1u);
        OctNode& node = *octree.fRoots[0].root;
        ASSERT_EQ(node.fObjects.size(), 2u);
        ASSERT_EQ(node.fVisUnbatchableObjects.size(), 1u);
        const uint32_t verticesBefore = node.fVerticesInserted;
        if (c.objectIndex != kNullKey)
            Record(first).fObjectIndex = c.objectIndex;
        if (c.highPriorityOnTheOther) {
            // The queue holds the second pair alone, but both records claim position 0. Only
            // comparing the entry with the pair shows that the first one's claim is wrong, and
            // removing by position would drop the wrong pair.
            node.fHighPriorityStreamToVRAM = {{second.mesh, second.instance}};
            Record(first).fHighPriorityIndex = 0;
            Record(second).fHighPriorityIndex = 0;
        }
        // Taking the pair's 4 vertices from a counter of 1 would go below zero, which is what sets
        // off the report.
        if (c.counterTooLow)
            node.fVerticesInserted = 1;
        if (c.extraVisibleEntry)
            node.fVisUnbatchableObjects.push_back({outsider.mesh, outsider.instance});
        QuorvTest::LogCapture log;
        // Called on the node itself, so that the result and the lists show the node's own handling
        // of the broken positions.
        EXPECT_EQ(node.RemoveMesh(*first.mesh, *first.instance), c.removed);
        // (Without a render engine the removal of the levels reports too.)
        EXPECT_NE(log.Text().find(c.report), std::string::npos) << log.Text();
        EXPECT_EQ(node.fObjects.size(), c.objectsLeft);
        if (c.removed == 0) {
            EXPECT_EQ(node.fVerticesInserted, verticesBefore) << "nothing was counted off";
        }
        if (c.highPriorityOnTheOther) {
            EXPECT_EQ(node.fHighPriorityStreamToVRAM.size(), 1u) << "the other pair stays queued";
        }
        for (const Pair& p : {first, second, outsider})
            Record(p).fOctNode = nullptr;
    }
}

}  // namespace
