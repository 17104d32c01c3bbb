/*
 * Checks the bookkeeping of graphic objects, their meshes and instances, along with the cage
 * corner codes, the draw sorts and the mesh visitors, by calling them directly and reading the
 * public fields back. A mesh's fID ties the parts together: it picks the slot in an instance's
 * fRenderData table, and the record there points to the octree node and the backing. Many tests
 * therefore add meshes and instances first and then fill in a record by hand. Where only the
 * identity of a node, octree or backing matters, a made-up address is used, which the tested code
 * must not follow. LogCapture covers the cases where bad input is reported and the call still
 * returns an answer.
 */
#include "SceneFixture.h"

#include "common/EngineSettings.h"
#include "geometryengine/CageAdornments.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderSorts.h"
#include "geometryengine/ShaderFill.h"
#include "graphicsengine/Material.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include <algorithm>
#include <cfloat>
#include <set>

using namespace Quorv;
using namespace QuorvTest;

namespace {
// The module state is reset on both sides of a test, so a test neither starts from what an earlier
// one left nor leaves its own state behind.
class SceneObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModuleState(); }
    void TearDown() override { ResetModuleState(); }
};
}  // namespace

TEST_F(SceneObjectsTest, DisplayModesSelectOneClass)
{
    LogCapture log;
    struct Case {
        uint16_t mode;
        uint32_t meshClass;
        bool reports;
    };
    // Modes are bit sets. 0x0011 holds the bit of class 0 (0x0001) and that of class 3 (0x0010):
    // class 3 wins, and the conflict is reported. A mode without bits gives 4, which is one past
    // the last class.
    const Case cases[] = {{0x0001, 0, false}, {0x0080, 0, false}, {0x0004, 1, false}, {0x0100, 2, false},
                          {0x0010, 3, false}, {0x0011, 3, true},  {0x0000, 4, true},  {0x0400, 1, true}};
    for (const Case& c : cases) {
        // The log only grows while it is captured, so comparing its length before and after shows
        // whether this very call reported something.
        const size_t before = log.Text().size();
        EXPECT_EQ(DisplayModeToMeshClass(c.mode), c.meshClass) << std::hex << c.mode;
        EXPECT_EQ(log.Text().size() > before, c.reports) << std::hex << c.mode;
    }
    GraphicObject object;
    // 0x0400 asks for solid and wire at once: the wire list, with the report.
    const struct {
        // GetMeshes must agree with the class table above. The extra bits in 0x0804 and 0x1001
        // neither change the list nor cause a report, while an empty mode gives a null list that a
        // caller has to check for.
        uint16_t mode;
        GraphicObject::MeshList* list;
        bool reports;
    } lists[] = {{0x0011, &object.fPoint, true}, {0x0000, nullptr, true},         {0x0400, &object.fWire, true},
                 {0x0200, &object.fPlanar, false}, {0x0804, &object.fWire, false}, {0x1001, &object.fSolid, false}};
    for (const auto& c : lists) {
        const size_t before = log.Text().size();
        EXPECT_EQ(object.GetMeshes(c.mode), c.list) << std::hex << c.mode;
        EXPECT_EQ(log.Text().size() > before, c.reports) << std::hex << c.mode;
    }
    EXPECT_NE(log.Text().find("invalid display mode Quorv::GraphicObject::GetMeshes#"), std::string::npos);

    // Here 0x0400 counts for both class 0 and class 1, although GetMeshes has to settle on one
    // list. The flags end as 0x05, which is 0x0001 and 0x0004, the single mode bits of those two
    // classes.
    uint8_t flags = 0;
    EXPECT_TRUE(DisplayModeHasMeshClass(0x0400, 0, &flags));
    EXPECT_TRUE(DisplayModeHasMeshClass(0x0400, 1, &flags));
    EXPECT_FALSE(DisplayModeHasMeshClass(0x0400, 2, &flags));
    EXPECT_EQ(flags, 0x05);
    // Even with all mode bits set, a class number that does not exist is answered with false.
    EXPECT_FALSE(DisplayModeHasMeshClass(0xFFFF, 7, &flags));
    // Mesh types are not numbered like mesh classes: type 5 gives 0x0010, the bit that belongs to
    // class 3 in the table above, and type 4 has no mode at all.
    EXPECT_EQ(MeshTypeToDisplayMode(3), 0x0008);
    EXPECT_EQ(MeshTypeToDisplayMode(5), 0x0010);
    EXPECT_EQ(MeshTypeToDisplayMode(4), 0);
    EXPECT_NE(log.Text().find("invalid mesh class"), std::string::npos);
    EXPECT_TRUE(IsPlanarDisplayMode(0x0200));
    EXPECT_FALSE(IsPointDisplayMode(0x0008));
}

TEST_F(SceneObjectsTest, MeshIdentifiersAreReusedAndTheCounterResets)
{
    GraphicObject object;
    Mesh meshes[3];
    // These meshes are not added to the object, so their identifiers 0, 1 and 2 are assigned by
    // hand and fNextID stands at 3.
    for (Mesh& mesh : meshes)
        mesh.fID = object.NewMeshID();
    EXPECT_EQ(meshes[2].fID, 2u);
    // Identifier 1 lies below the highest one and goes to the free list. Identifier 2 is the
    // highest, so releasing it lowers fNextID from 3 to 2 instead of growing the list.
    object.ReleaseMeshID(meshes[1]);
    object.ReleaseMeshID(meshes[2]);
    EXPECT_EQ(object.fNextID, 2u);
    EXPECT_EQ(object.fFreeIDs, std::vector<uint64_t>{1});
    // Releasing also marks the mesh itself as having no identifier.
    EXPECT_EQ(meshes[2].fID, ~uint64_t(0));
    // Now 0 joins 1 on the free list. Two free identifiers out of two handed out means none is in
    // use, so both the list and the counter start over.
    object.ReleaseMeshID(meshes[0]);
    EXPECT_EQ(object.fNextID, 0u) << "1 and 0 free of 2: both emptied";
    EXPECT_TRUE(object.fFreeIDs.empty());

    Mesh a, b, c;
    a.fID = object.NewMeshID();
    b.fID = object.NewMeshID();
    c.fID = object.NewMeshID();
    object.ReleaseMeshID(a);
    EXPECT_EQ(object.NewMeshID(), 0u) << "the freed identifier is handed out first";
}

TEST_F(SceneObjectsTest, AddMeshSetsIndexHandleAndGrowsTheBoxes)
{
    GraphicObject object;
    // The points span 0 to 0.2 in x and 0 to 5 in y, so the half extents are 0.1 and 2.5. The mesh
    // box scales them by 1.3 and raises anything below 1 to 1; the object box does neither.
    DetailLevel thin;
    thin.fPositions = {0.0, 0, 0, 0.2, 0, 0, 0.1, 5, 0};
    Mesh& first = object.AddMesh(kPlanarClass, MakeMesh({thin}));
    // The handle holds the mesh class in its top byte and the index within the class below it:
    // planar is 2, so the first mesh has index 0 and the second index 1.
    EXPECT_EQ(first.fHandle, (uint64_t(2) << 56));
    EXPECT_EQ(first.fIndexInClass, 0u);
    EXPECT_EQ(first.fGraphicObject, &object);
    EXPECT_DOUBLE_EQ(first.fHalfSize[0], 1.0) << "0.1 * 1.3 raised to 1";
    EXPECT_DOUBLE_EQ(first.fHalfSize[1], 2.5 * 1.3);
    EXPECT_DOUBLE_EQ(first.fCenter[0], 0.1);
    EXPECT_DOUBLE_EQ(object.fHalfSize[0], 0.1) << "the object box uses the unexpanded extent";
    EXPECT_DOUBLE_EQ(object.fCenter[1], 2.5);

    // Its vertices lie at x = 10, 11 and 12. Joined with 0 to 0.2, the object box runs from 0 to
    // 12.
    Mesh& second = object.AddMesh(kPlanarClass, MakeMesh({MakeLevel(3, 1, 10.0)}));
    EXPECT_EQ(second.fHandle, (uint64_t(2) << 56) | 1);
    EXPECT_EQ(second.fID, 1u);
    EXPECT_DOUBLE_EQ(object.fCenter[0], 6.0) << "0 .. 12";
    EXPECT_DOUBLE_EQ(object.fHalfSize[0], 6.0);

    LogCapture log;
    // A mesh without levels and a mesh whose only level has no positions are different failures,
    // each with its own message. The half size of -DBL_MAX marks a box that was never filled.
    Mesh empty;
    object.ComputeBoundingBox(empty);
    Mesh noPositions = MakeMesh({DetailLevel{}});
    object.ComputeBoundingBox(noPositions);
    EXPECT_NE(log.Text().find("cannot compute bounding box.  No detail levels provided"), std::string::npos);
    EXPECT_NE(log.Text().find("No positions provided to calculate the bounding box"), std::string::npos);
    EXPECT_EQ(noPositions.fHalfSize[0], -DBL_MAX);

    // A level holding part of one vertex counts as empty: the box comes from
    // the next level, and a mesh with nothing else has none.
    DetailLevel partial;
    partial.fPositions = {7.0, 7.0};
    Mesh partialFirst = MakeMesh({partial, MakeLevel(3, 1, 10.0)});
    object.ComputeBoundingBox(partialFirst);
    EXPECT_DOUBLE_EQ(partialFirst.fCenter[0], 11.0) << "10 .. 12 from the second level";
    Mesh partialOnly = MakeMesh({partial});
    object.ComputeBoundingBox(partialOnly);
    EXPECT_EQ(partialOnly.fHalfSize[0], -DBL_MAX);
}

TEST_F(SceneObjectsTest, AddingAnInstanceUnderAKeyStoresACopyOfTheDataAndAnExistingKeyKeepsItsEntry)
{
    GraphicObject object;
    InstanceKey key;
    key.words[0] = 5;
    std::array<double, 16> moved = Translation(2, 0, 0);
    InstanceMetaData data;
    data.fShareTag = 1;
    data.fGroupKey = 10;
    data.fTransformPtr = moved.data();
    InstanceMetaData& added = object.AddInstance(key, data);
    // Element 12 is the x part of the translation, which was set to 2.
    EXPECT_EQ(object.fTransform[12], 2) << "the first instance gives the object its transform";
    EXPECT_EQ(added.fShareTag, 1u);
    EXPECT_NE(&added, &data) << "a copy is stored";
    // The count is checked before the lookup because operator[] on a map would create the missing
    // group and hide the failure.
    ASSERT_EQ(object.fInstanceGroups.count(10), 1u);
    EXPECT_EQ(object.fInstanceGroups[10], std::vector<InstanceMetaData*>{&added});

    // The same key again, with and without render data on the entry: the
    // entry stays as it was, in its group, and the answer is that entry.
    Mesh mesh;
    mesh.fID = 3;
    struct Row {
        const char* name;
        bool withRenderData;
        uint64_t shareTag;
        uint64_t groupKey;
    };
    // The order of the rows matters: RenderData makes the record on first use and it stays on the
    // entry, so the plain case has to come first.
    for (const Row& row : {Row{"plain entry", false, 2, 20}, Row{"entry with render data", true, 3, 30}}) {
        SCOPED_TRACE(row.name);
        RenderData* rd = row.withRenderData ? added.RenderData(mesh) : nullptr;
        data.fShareTag = row.shareTag;
        data.fGroupKey = row.groupKey;
        data.fTransformPtr = nullptr;
        InstanceMetaData& again = object.AddInstance(key, data);
        EXPECT_EQ(&again, &added);
        EXPECT_EQ(object.fInstances.size(), 1u);
        EXPECT_EQ(again.fShareTag, 1u) << "the old entry is kept";
        EXPECT_EQ(again.fGroupKey, 10u);
        // Looking up the new group with operator[] would insert it, so only count can show that
        // the ignored call made no group.
        EXPECT_EQ(object.fInstanceGroups.count(row.groupKey), 0u);
        EXPECT_EQ(object.fInstanceGroups[10], std::vector<InstanceMetaData*>{&added});
        if (rd != nullptr)
            EXPECT_EQ(added.RenderData(mesh), rd);
    }
    // The second row made this record in slot 3 for a mesh that the object does not hold, so it is
    // taken out by hand.
    added.fRenderData.Erase(3);
}

TEST_F(SceneObjectsTest, RenderDataIsMadeOnFirstUseInTheMeshSlot)
{
    SceneObject scene;
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    Mesh mesh;
    mesh.fID = 2;
    // The table is indexed by mesh identifier and grows to identifier plus one: identifier 2 gives
    // size 3, and identifier 7 gives size 8 with only two slots in use.
    instance.RenderData(mesh);
    EXPECT_EQ(instance.fRenderData.Size(), 3u);
    mesh.fID = 7;
    // Asking with HasRenderData must not make the record; the RenderData call after it does.
    EXPECT_FALSE(instance.HasRenderData(mesh));
    RenderData* rd = instance.RenderData(mesh);
    EXPECT_EQ(instance.fRenderData.Size(), 8u);
    EXPECT_EQ(instance.fRenderData.Count(), 2u);
    EXPECT_TRUE(instance.HasRenderData(mesh));
    EXPECT_EQ(instance.RenderData(mesh), rd);

    // A mesh without an identifier is reported twice and uses slot 0.
    {
        LogCapture log;
        Mesh unnamed;
        // The missing identifier must not be used as an index, since growing the table to fit it
        // is impossible; the size therefore stays at 8.
        EXPECT_EQ(instance.RenderData(unnamed), &instance.fRenderData[0]);
        EXPECT_NE(log.Text().find("unexpected Quorv::InstanceMetaData::RenderData#"), std::string::npos);
        EXPECT_NE(log.Text().find("bad Quorv::CompactKeyTable"), std::string::npos);
        EXPECT_EQ(instance.fRenderData.Size(), 8u);
    }

    // A fresh record.
    EXPECT_EQ(rd->fHighPriorityIndex, ~uint64_t(0));
    EXPECT_EQ(rd->fObjectIndex, ~uint64_t(0));
    EXPECT_EQ(rd->fListIndex, 0xFFFFFFFFu);
    EXPECT_EQ(rd->fVisibleIndex, 0xFFFFFFFFu);
    EXPECT_EQ(rd->fBatchIndex, 0xFFFFu);
    EXPECT_EQ(rd->fBackingIndex, 0xFFFFFFFFu);
    EXPECT_EQ(rd->fRangeIndex, 0xFFFFFFFFu);
    EXPECT_EQ(rd->fOctreeFlags, 0x08);
    EXPECT_EQ(rd->fTextureSlot, 3u);
    EXPECT_EQ(rd->fBatch, nullptr);
    EXPECT_EQ(rd->fBacking, nullptr);
    EXPECT_EQ(rd->fOctNode, nullptr);

    // Camera levels: 15 is none, only the low four bits are kept.
    EXPECT_EQ(rd->GetCameraDetailLevel(40), -1);
    rd->SetCameraDetailLevel(1, 15);
    EXPECT_EQ(rd->GetCameraDetailLevel(1), -1);
    // 0x12 is 18, and its low four bits are 2.
    rd->SetCameraDetailLevel(1, 0x12);
    EXPECT_EQ(rd->GetCameraDetailLevel(1), 2);
    rd->SetLevelReady(3, true);  // no record: nothing
    EXPECT_EQ(rd->HighestReadyLevel(), -1);
    // A level can only be marked ready once its data record exists, so the same call that did
    // nothing for level 3 works for level 1.
    rd->fLevels[1] = std::make_shared<LODIndexedData>();
    rd->SetLevelReady(1, true);
    EXPECT_EQ(rd->HighestReadyLevel(), 1);

    // AddInstance stores a copy of what it is given, so this rule keeps an instance's records from
    // ending up on two entries. The transform pointer is shared by both.
    InstanceMetaData copy(instance);
    EXPECT_EQ(copy.fRenderData.Count(), 0u) << "a copy starts without render data";
    EXPECT_EQ(copy.fTransformPtr, instance.fTransformPtr);
}

TEST_F(SceneObjectsTest, ReusableRenderDataNeedsEqualTransformsTagsAndABacking)
{
    SceneObject scene;
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    // All three share group key 9 and get different source pointers from the fixture, so only the
    // value changed in each step below decides the answer.
    InstanceMetaData& first = scene.AddInstance(Translation(5, 0, 0), 9);
    InstanceMetaData& second = scene.AddInstance(Translation(5, 0, 0), 9);
    InstanceMetaData& moved = scene.AddInstance(Translation(6, 0, 0), 9);
    EXPECT_EQ(mesh.FindReusableRenderData(second), nullptr) << "no backing yet";
    // Nothing lives at this address. The search may test the pointer against null but must not
    // follow it.
    BatchBacking* fakeBacking = reinterpret_cast<BatchBacking*>(0x10);
    first.RenderData(mesh)->fBacking = fakeBacking;
    // The record belongs to the first instance: its transform has equal values in separate
    // storage, so the matrices are compared by content and not by pointer.
    EXPECT_EQ(mesh.FindReusableRenderData(second), first.RenderData(mesh));
    EXPECT_EQ(mesh.FindReusableRenderData(moved), nullptr) << "another transform";
    second.fShareTag = 4;
    EXPECT_EQ(mesh.FindReusableRenderData(second), nullptr) << "another share tag";
    second.fShareTag = 0;
    // Tag and transform match again here, so the shared source pointer alone rules the first
    // instance out.
    second.fSourcePtr = first.fSourcePtr;
    EXPECT_EQ(mesh.FindReusableRenderData(second), nullptr) << "the same host instance";
    first.RenderData(mesh)->fBacking = nullptr;
}

TEST_F(SceneObjectsTest, ClearMeshesReportsAttachedRenderDataAndResetsTheClasses)
{
    LogCapture log;
    SceneObject scene;
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    Mesh& wire = scene.object.AddMesh(kWireClass, MakeMesh({MakeLevel(3, 1)}));
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    // Any non-null node makes the record count as attached, which is what ClearMeshes reports; the
    // address of the scene serves for that.
    instance.RenderData(wire)->fOctNode = &scene;
    // State 8 differs from the reset value 1, so the check after clearing cannot pass by chance.
    scene.object.SetClassState(0, 8);
    scene.object.ClearMeshes();
    EXPECT_NE(log.Text().find("unexpected Quorv::GraphicObject::ClearMeshes#"), std::string::npos);
    EXPECT_TRUE(scene.object.fSolid.empty());
    EXPECT_TRUE(scene.object.fWire.empty());
    EXPECT_EQ(scene.object.fNextID, 0u);
    EXPECT_EQ(scene.object.ClassState(0), 1);
    EXPECT_EQ(scene.object.fInstances.size(), 1u) << "instances stay";
}

// Each vertex carries one code, and a triangle needs 0, 1 and 2 on its corners. A vertex shared by
// triangles may already hold a code that clashes; it is then duplicated and the index list is
// pointed at the copy. That is why the vertex count can grow, as in the third case from 5 to 6.
TEST_F(SceneObjectsTest, CageCornersGiveEveryTriangleEachCodeOnce)
{
    struct Case {
        std::vector<uint32_t> indices;
        uint32_t vertices;
        size_t expectedVertices;
    };
    const Case cases[] = {
        {{0, 1, 2}, 3, 3},
        {{0, 1, 2, 2, 1, 3}, 4, 4},
        {{0, 1, 2, 0, 1, 3, 2, 3, 4}, 5, 6},
        // A triangle of three code-1 vertices: the first duplicate takes code 0.
        {{0, 1, 2, 3, 4, 5, 1, 4, 6}, 7, 9},
    };
    for (const Case& c : cases) {
        // The level is made without triangles, so the index list comes from the table alone.
        DetailLevel level = MakeLevel(c.vertices, 0);
        level.fIndices = c.indices;
        InteractiveObjectSupport::OrganizeCageMeshIndicators(level);
        EXPECT_EQ(level.VertexCount(), c.expectedVertices);
        // The loop below indexes the corners by vertex number, so a shorter list has to stop the
        // test here.
        ASSERT_EQ(level.fCageCorners.size(), level.VertexCount());
        EXPECT_EQ(level.fNormals.size(), level.fPositions.size()) << "the normals follow the duplicates";
        for (size_t t = 0; t < level.fIndices.size(); t += 3) {
            // A set drops repeated codes, so it equals {0, 1, 2} only if the three corners all
            // differ.
            std::set<int32_t> codes;
            for (size_t k = 0; k < 3; ++k)
                codes.insert(level.fCageCorners[level.fIndices[t + k]].fCode);
            EXPECT_EQ(codes, (std::set<int32_t>{0, 1, 2})) << "triangle " << t / 3;
        }
    }
    DetailLevel single = MakeLevel(3, 0);
    single.fIndices = {0, 1, 2};
    InteractiveObjectSupport::OrganizeCageMeshIndicators(single);
    EXPECT_EQ(single.fCageCorners[0].fCode, 0);
    EXPECT_EQ(single.fCageCorners[1].fCode, 1);
    EXPECT_EQ(single.fCageCorners[2].fCode, 2);

    DetailLevel shared = MakeLevel(4, 0);
    shared.fIndices = {0, 1, 2, 2, 1, 3};
    InteractiveObjectSupport::OrganizeCageMeshIndicators(shared);
    // The second triangle's corners 2 and 1 hold codes 2 and 1 already, which leaves 0 for vertex
    // 3.
    EXPECT_EQ(shared.fCageCorners[3].fCode, 0);

    DetailLevel clash = MakeLevel(5, 0);
    clash.fIndices = {0, 1, 2, 0, 1, 3, 2, 3, 4};
    InteractiveObjectSupport::OrganizeCageMeshIndicators(clash);
    // In triangle 0, 1, 3 the codes 0 and 1 are taken, so vertex 3 gets 2. Vertex 2 has code 2
    // from the first triangle, and the last triangle uses both. Vertex 2 is therefore copied to
    // index 5 with code 0, and vertex 4 is left with 1.
    EXPECT_EQ(clash.fCageCorners[3].fCode, 2);
    ASSERT_EQ(clash.fCageCorners[2].fDuplicates.size(), 1u) << "vertex 2 clashed with vertex 3";
    EXPECT_EQ(clash.fCageCorners[2].fDuplicates[0].fIndex, 5);
    EXPECT_EQ(clash.fCageCorners[5].fCode, 0);
    EXPECT_EQ(std::vector<uint32_t>(clash.fIndices.begin() + 6, clash.fIndices.end()), (std::vector<uint32_t>{3, 5, 4}));
    // Three doubles make a vertex: element 15 starts vertex 5 and element 6 starts vertex 2, so
    // the copy must lie exactly on its source.
    EXPECT_EQ(std::vector<double>(clash.fPositions.begin() + 15, clash.fPositions.end()),
              std::vector<double>(clash.fPositions.begin() + 6, clash.fPositions.begin() + 9));
}

TEST_F(SceneObjectsTest, CageIndicesOutOfRangeSkipTheirTriangle)
{
    LogCapture log;
    DetailLevel level = MakeLevel(3, 0);
    // Index 7 is past the three vertices, so the first triangle is dropped as a whole. The second
    // one is still walked and gives vertex 2 its code.
    level.fIndices = {0, 1, 7, 0, 1, 2};
    InteractiveObjectSupport::OrganizeCageMeshIndicators(level);
    EXPECT_NE(log.Text().find("One of these indices does not correspond with a vertex."), std::string::npos);
    EXPECT_EQ(level.fCageCorners[2].fCode, 2);
    DetailLevel odd = MakeLevel(3, 0);
    odd.fIndices = {0, 1};
    InteractiveObjectSupport::OrganizeCageMeshIndicators(odd);
    // The corner list exists even so, with -1 for a vertex that was given no code.
    EXPECT_EQ(odd.fCageCorners[0].fCode, -1) << "a list that is not whole triangles is not walked";
}

TEST_F(SceneObjectsTest, CageAttributesTakeTheInterfaceValues)
{
    CageAttributes defaults;
    EXPECT_FLOAT_EQ(defaults.fCageAlpha, 0.5f);
    EXPECT_EQ(defaults.fNumSelectionPoints, 1);
    EXPECT_FLOAT_EQ(defaults.fVertexColor[1], 0.8f);
    EXPECT_FLOAT_EQ(defaults.fMaxWeightDistance, 100.0f);
    EXPECT_FLOAT_EQ(defaults.fVertexWeightColors[8][1], 1.0f);
    EXPECT_FLOAT_EQ(defaults.fVertexWeightColors[9][1], 1.0f);
    EXPECT_FLOAT_EQ(defaults.fVertexWeightColors[9][0], 0.0f);
    EXPECT_FLOAT_EQ(defaults.fVertexWeightFactors[1], 1.95f);
    // A host overrides only the values it cares about. Each getter writes through its argument, so
    // one that is not overridden leaves the default in place, as the edge factor of 0.3 shows.
    struct Host : ICageAttributes {
        void GetCageAlpha(float& alpha) override { alpha = 0.25f; }
        void GetSelectionP1(double p[3]) override { p[0] = 1, p[1] = 2, p[2] = 3; }
    } host;
    CageAttributes custom(host);
    EXPECT_FLOAT_EQ(custom.fCageAlpha, 0.25f);
    EXPECT_DOUBLE_EQ(custom.fSelectionP1[2], 3.0);
    EXPECT_FLOAT_EQ(custom.fEdgeFactor, 0.3f);
}

TEST_F(SceneObjectsTest, OpaqueSortsOrderByFlagBitsThenBacking)
{
    Mesh plain, b200, b400, both;
    b200.fFlags = 0x200;
    b400.fFlags = 0x400;
    both.fFlags = 0x600;
    // The sort compares backings by address and has no need to look inside them, so two invented
    // addresses are enough.
    BatchBacking* low = reinterpret_cast<BatchBacking*>(0x1000);
    BatchBacking* high = reinterpret_cast<BatchBacking*>(0x2000);
    std::vector<RenderableObject> items(6);
    items[0].fMesh = &both, items[0].fBacking = low;
    items[1].fMesh = &b400, items[1].fBacking = low;
    items[2].fMesh = &plain, items[2].fBacking = high;
    items[3].fMesh = &b200, items[3].fBacking = low;
    items[4].fMesh = &plain, items[4].fBacking = low;
    items[5].fMesh = &b200, items[5].fBacking = high;
    std::sort(items.begin(), items.end(), RenderableObject::OpaqueRenderSort());
    std::vector<std::pair<const Mesh*, const BatchBacking*>> order;
    for (const RenderableObject& item : items)
        order.emplace_back(item.fMesh, item.fBacking);
    // The flags weigh more than the backing: a plain mesh in the high backing still goes before a
    // 0x200 mesh in the low one.
    EXPECT_EQ(order, (std::vector<std::pair<const Mesh*, const BatchBacking*>>{
                         {&plain, low}, {&plain, high}, {&b200, low}, {&b200, high}, {&b400, low}, {&both, low}}));

    DrawList2DData a, b;
    a.fMesh = b.fMesh = &b200;
    a.fBacking = b.fBacking = low;
    DrawList2DData::OpaqueRenderSort sort2D;
    // std::sort needs a strict order, in which an item is never less than an equal one; breaking
    // that is undefined behaviour.
    EXPECT_FALSE(sort2D(a, b));
    EXPECT_FALSE(sort2D(b, a)) << "equal items: neither first";
    a.fMesh = &both;
    b.fMesh = &b400;
    EXPECT_TRUE(sort2D(b, a)) << "0x600 goes after 0x400 alone";

    LogCapture log;
    a.fMesh = b.fMesh = &plain;
    a.fBacking = nullptr;
    EXPECT_TRUE(sort2D(a, b)) << "a null backing sorts first";
    EXPECT_NE(log.Text().find("missing batch backing!  sort will fail. Quorv::DrawList2DData::OpaqueRenderSort"),
              std::string::npos);
}

// Both draw items begin with the mesh and end with the storage that holds it.
TEST_F(SceneObjectsTest, DrawItemsBeginWithTheMeshAndEndWithTheBacking)
{
    // offsetof is only guaranteed for standard-layout types, so this has to hold before the
    // offsets below mean anything.
    static_assert(std::is_standard_layout_v<RenderableObject> && std::is_standard_layout_v<DrawList2DData>);
    EXPECT_EQ(offsetof(RenderableObject, fMesh), 0u);
    // The offset of the last pointer plus its size equals the whole size, so neither a member nor
    // padding may follow it.
    EXPECT_EQ(offsetof(RenderableObject, fBacking) + sizeof(const BatchBacking*), sizeof(RenderableObject));
    EXPECT_EQ(offsetof(DrawList2DData, fMesh), 0u);
    EXPECT_EQ(offsetof(DrawList2DData, fBacking) + sizeof(const BatchBacking*), sizeof(DrawList2DData));
}

TEST_F(SceneObjectsTest, VisitorsCollectMaterialsPairsAndOctnodes)
{
    SceneObject scene;
    Material material;
    material.fID = 77;
    Material fillMaterial;
    fillMaterial.fID = 78;
    Mesh textured = MakeMesh({MakeLevel(3, 1)});
    textured.fMaterialRecord = &material;
    scene.object.AddMesh(kSolidClass, textured);
    Mesh planar = MakeMesh({MakeLevel(3, 1)});
    planar.fPlanarAttributes = std::make_shared<PlanarAttributes>();
    // The material of a planar mesh hangs on its fill and not on the mesh itself; the visitor has
    // to find both kinds. The wire mesh has neither and adds nothing.
    planar.fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
    planar.fPlanarAttributes->fFill->fMaterial = &fillMaterial;
    scene.object.AddMesh(kPlanarClass, planar);
    scene.object.AddMesh(kWireClass, MakeMesh({MakeLevel(3, 1)}));
    std::set<uint64_t> materials;
    scene.object.ForEachMesh(CollectMaterialsVisitor(materials));
    EXPECT_EQ(materials, (std::set<uint64_t>{77, 78}));

    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    int node = 0;
    instance.RenderData(scene.object.fPlanar[0])->fOctNode = &node;
    // This record tells apart "has render data" and "is in an octree": only the planar mesh has a
    // node, so only that pair is collected.
    instance.RenderData(scene.object.fWire[0]);  // render data without a node
    std::vector<std::pair<Mesh*, InstanceMetaData*>> pairs;
    scene.object.ForEachMesh(CollectPairsVisitor(instance, pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, &scene.object.fPlanar[0]);
    bool found = false;
    std::set<void*> nodes;
    scene.object.ForEachMesh(CollectOctNodesVisitor(instance, found, nodes));
    EXPECT_TRUE(found);
    EXPECT_EQ(nodes, std::set<void*>{&node});
    instance.RenderData(scene.object.fPlanar[0])->fOctNode = nullptr;

    // Two meshes in one octree and one in another: each octree is walked once.
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    const double lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
    int first = 0, second = 0;
    // The two integers only lend distinct addresses to the octrees. The nodes are real this time,
    // because the visitor reads the octree from them.
    auto* a = reinterpret_cast<Octree*>(&first);
    auto* b = reinterpret_cast<Octree*>(&second);
    OctNode inA(lo, hi, nullptr, 0, a, nullptr), alsoInA(lo, hi, nullptr, 0, a, nullptr), inB(lo, hi, nullptr, 0, b, nullptr);
    instance.RenderData(scene.object.fPlanar[0])->fOctNode = &inA;
    instance.RenderData(scene.object.fWire[0])->fOctNode = &alsoInA;
    instance.RenderData(scene.object.fSolid[0])->fOctNode = &inB;
    std::set<Octree*> walked;
    std::vector<Octree*> visited;
    // The walked set is kept across the meshes, so the second mesh in the same octree finds it
    // already there. Three nodes lead to two calls.
    scene.object.ForEachMesh(WalkOctreesVisitor(instance, walked, [&](Octree* tree) { visited.push_back(tree); }));
    // The order of the calls and of the two addresses is not fixed, so both lists are sorted
    // before they are compared.
    std::sort(visited.begin(), visited.end());
    std::vector<Octree*> expected{a, b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(visited, expected);
    // The nodes are declared after the scene and are destroyed before it, so the records must not
    // keep pointing at them.
    for (Mesh* mesh : {&scene.object.fPlanar[0], &scene.object.fWire[0], &scene.object.fSolid[0]})
        instance.RenderData(*mesh)->fOctNode = nullptr;
    for (OctNode* node : {&inA, &alsoInA, &inB})
        node->fOctree = nullptr;  // the stand-in trees have no node lists
}
