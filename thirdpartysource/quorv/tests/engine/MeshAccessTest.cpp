/*
 * Feeds fake host meshes through CMeshAccess and checks the parts that land in a GraphicObject. An
 * access made without an interactive provider files new parts, or checks a mesh against the part
 * its id names. The id given back through SetMeshID is what a later access needs to find that part
 * again. With an interactive provider, the change record from GetChanges decides which vertices
 * and indices are copied into the filed part in place. The cage test also needs a GL context,
 * because it reads its ramp textures back.
 */
#include "syncengine/MeshAccess.h"

#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"
#include "SyncFakes.h"
#include "geometryengine/CageAdornments.h"
#include "gl/ImageTexture.h"

#include "common/SceneProviders.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/ShaderFill.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quorv;

namespace {

// A host mesh: vertices along x, given indices, a settable type and attributes.
struct FakeMesh : IMeshData {
    int32_t type = kMeshSolid;
    uint32_t vertices = 3;
    std::vector<uint32_t> indices{0, 1, 2};
    uint32_t primitives = 1;
    bool filled = true;
    float weight = 1.0f;
    float color[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    // What the mesh reports as its own id. UINT64_MAX names no filed part, so such a mesh is added
    // as a new one unless a target mesh has been set.
    uint64_t id = UINT64_MAX;
    // Receives the id that AddMesh assigns. Tests copy it into `id` or `changedID` to address the
    // same part again.
    uint64_t given = UINT64_MAX;
    // Shifts every vertex at once, so after a patch the copied vertices stand apart from the
    // untouched ones by their x value.
    double xOffset = 0;
    int32_t planarKind = 0;  // the planar mapping's material type
    float background[4] = {0, 0, 0, 0};

    // The change record handed out by GetChanges. In the patches below, bit 0x01 goes with the
    // vertex ranges and bit 0x08 with the index ranges.
    uint8_t changeFlags = 0;
    uint64_t changedID = UINT64_MAX;
    std::vector<IndexRange> changedVertices, changedIndices;
    void GetChanges(MeshChanges& changes) override
    {
        changes.flags = changeFlags;
        changes.meshID = changedID;
        changes.vertexRanges = changedVertices;
        changes.indexRanges = changedIndices;
    }
    uint64_t GetMeshID() override { return id; }
    void SetMeshID(uint64_t meshID) override { given = meshID; }
    int32_t GetMeshType() override { return type; }
    void* GetHostData() override { return this; }
    uint32_t GetVertexCount() override { return vertices; }
    uint32_t GetPrimitiveCount() override { return primitives; }
    uint32_t GetNormalCount() override { return vertices; }
    uint32_t GetUVCount() override { return 0; }
    // Vertex i lies at (xOffset + i, 0, 0), so a stored position tells which vertex and which
    // offset it came from: with offset 100, vertex 3 is at x = 103.
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        out[0] = xOffset + i, out[1] = 0, out[2] = 0;
        return out;
    }
    // Answers 0 past the end of the list, so a primitive count that asks for more indices than a
    // test supplied does not read outside the vector.
    uint32_t GetIndex(uint32_t i) override { return i < indices.size() ? indices[i] : 0; }
    const double* GetNormal(uint32_t, double out[3]) override
    {
        out[0] = 0, out[1] = 0, out[2] = 1;
        return out;
    }
    const double* GetUV(uint32_t, double out[2]) override
    {
        out[0] = out[1] = 0;
        return out;
    }
    bool GetSolidAttributes(float rgba[4], uint64_t&, bool&, bool&) override
    {
        std::copy(color, color + 4, rgba);
        return true;
    }
    bool GetLineAttributes(float rgba[4], float& lineWeight) override
    {
        std::copy(color, color + 4, rgba);
        lineWeight = weight;
        return true;
    }
    // Fills in the material type, background, frame colour and line weight. The other output
    // parameters are not written, so the caller's starting values stand for them.
    bool GetPlanarAttributes(float frame[4], float& lineWeight, uint64_t&, int32_t& materialType, double*, double*,
                             double*, bool&, bool&, bool&, bool*, int32_t*, float* backgroundColor, double&, bool,
                             bool&) override
    {
        materialType = planarKind;
        std::copy(background, background + 4, backgroundColor);
        std::copy(color, color + 4, frame);
        lineWeight = weight;
        return true;
    }
    bool IsFilled() override { return filled; }
    bool IsClosed() override { return true; }
    int32_t GetFlags() override { return 0x40; }
    int32_t GetNormalValue() override { return 3; }
    // Null means the host has no cage settings, and the part then gets no cage record.
    ICageAttributes* cage = nullptr;
    ICageAttributes* GetCageAttributes() override { return cage; }
};

struct Access {
    // Declared ahead of the access that takes its address, so it is constructed first and
    // destroyed last. The null arguments leave out materials, engine, interactive provider and
    // systems, which makes every AddMesh a plain build or check.
    GraphicObject object;
    CMeshAccess access{&object, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace

// A result of 1 refuses the whole list and files nothing. An ignored mesh type also files nothing
// but still returns 0, so the result alone does not tell whether a part was added.
TEST(MeshAccessTest, BadInputAndIgnoredTypes)
{
    FakeMesh a, b, c, d, odd;
    odd.type = 3;
    struct Case {
        std::vector<IMeshData*> lods;
        std::vector<uint32_t> thresholds;
        int32_t result;
        const char* what;
    };
    // Thresholds must fall strictly from one to the next, so {50, 50} is refused as well as {10,
    // 50}. Two levels have a single threshold and therefore no pair to compare, which lets even
    // 0xFFFFFFFF through.
    const std::vector<Case> cases = {
        {{}, {}, 1, "empty list"},
        {{nullptr, nullptr}, {5}, 1, "only null entries"},
        {{&a, &b}, {}, 1, "two levels without a threshold"},
        {{&a, &b, &c}, {10, 50}, 1, "increasing thresholds"},
        {{&a, &b, &c}, {50, 50}, 1, "equal thresholds"},
        {{&a, &b, &c, &d}, {100, 50, 10}, 0, "decreasing thresholds"},
        {{&a, &b}, {0xFFFFFFFFu}, 0, "a single threshold is not compared"},
        {{&odd}, {}, 0, "mesh type 3 is ignored"},
    };
    for (const Case& c : cases) {
        Access x;
        EXPECT_EQ(x.access.AddMeshWithLOD(c.lods, c.thresholds), c.result) << c.what;
        // The result is tested first, so the empty list, which expects 1, never has its element 0
        // read.
        EXPECT_EQ(x.object.fSolid.size(), c.result == 0 && c.lods[0] != &odd ? 1u : 0u) << c.what;
    }
}

TEST(MeshAccessTest, NewPartsAreFiledWithTheirClassInTheMeshID)
{
    // An id holds the class in its top byte and the position within that class's list below it.
    // The third wire gets class 1 and position 2, and the first solid gets plain 0. Each class
    // counts for itself, so the point filed last still has position 0.
    Access x;
    FakeMesh solid, point;
    point.type = kMeshPoint;
    ASSERT_EQ(x.access.AddMesh(&solid), 0);
    EXPECT_EQ(solid.given, 0u);
    std::vector<FakeMesh> wires(3);
    for (FakeMesh& w : wires) {
        w.type = kMeshWire;
        ASSERT_EQ(x.access.AddMesh(&w), 0);
    }
    EXPECT_EQ(wires[2].given, (uint64_t(1) << 56) | 2);
    ASSERT_EQ(x.access.AddMesh(&point), 0);
    EXPECT_EQ(point.given, uint64_t(3) << 56) << "class 3 though the mesh type is 5";
    EXPECT_EQ(x.object.fPoint[0].fRenderType, kMeshPoint);
    EXPECT_EQ(x.object.fPoint[0].fKind, 3);
    EXPECT_EQ(x.object.fWire.size(), 3u);
}

TEST(MeshAccessTest, LevelsAreTakenFromTheEndAndThresholdsReversed)
{
    Access x;
    FakeMesh fine, middle, coarse;
    // A different vertex count for each level shows where it ends up. The host lists 9, 6, 3 and
    // the part stores 3, 6, 9; the thresholds {100, 50} turn into {50, 100} so that they still
    // match the reversed levels.
    fine.vertices = 9, middle.vertices = 6, coarse.vertices = 3;
    ASSERT_EQ(x.access.AddMeshWithLOD({&fine, &middle, &coarse}, {100, 50}), 0);
    const Mesh& part = x.object.fSolid[0];
    ASSERT_EQ(part.fDetailLevels.size(), 3u);
    EXPECT_EQ(part.fDetailLevels[0].VertexCount(), 3u);
    EXPECT_EQ(part.fDetailLevels[2].VertexCount(), 9u);
    EXPECT_EQ(part.fLODThresholds, (std::vector<uint32_t>{50, 100}));
    EXPECT_EQ(part.fDetailLevels[2].fState, 8);
    EXPECT_EQ(part.fValue, 8);
}

TEST(MeshAccessTest, ShortIndexLevelsAreCutAtTheirLimits)
{
    Access x;
    FakeMesh wire;
    wire.type = kMeshWire;
    wire.vertices = 70000;
    wire.primitives = 2;
    // Index 65534 is the first value outside the 65534 vertices that are kept. The list ends there
    // instead of skipping the entry, so the valid 2 behind it is dropped too and {0, 1} remains.
    wire.indices = {0, 1, 65534, 2};
    {
        // Each capture lives in its own block around one AddMesh, so the later check for silence
        // cannot pick up messages from the wire mesh.
        QuorvTest::LogCapture log;
        ASSERT_EQ(x.access.AddMesh(&wire), 0);
        EXPECT_NE(log.Text().find("wire or planar level of 70000 vertices cut to 65534"), std::string::npos);
        EXPECT_NE(log.Text().find("indices cut at 2 of 4 (index 65534)"), std::string::npos);
    }
    const DetailLevel& level = x.object.fWire[0].fDetailLevels[0];
    EXPECT_EQ(level.VertexCount(), 65534u);
    EXPECT_EQ(level.fIndices, (std::vector<uint32_t>{0, 1}));

    FakeMesh planar;
    planar.type = kMeshPlanar;
    // A level of 65535 vertices stays whole, although a level that is cut keeps only 65534. Index
    // 65533 lies under the index limit, so the list is stored unchanged.
    planar.vertices = 65535;  // below the cut
    planar.primitives = 1;
    planar.indices = {0, 65533, 1};
    {
        QuorvTest::LogCapture log;
        ASSERT_EQ(x.access.AddMesh(&planar), 0);
        EXPECT_EQ(log.Text().find(" cut "), std::string::npos) << "nothing cut, nothing said";
    }
    EXPECT_EQ(x.object.fPlanar[0].fDetailLevels[0].VertexCount(), 65535u);
    EXPECT_EQ(x.object.fPlanar[0].fDetailLevels[0].fIndices, (std::vector<uint32_t>{0, 65533, 1}));

    FakeMesh solid;  // 32-bit indices: no limit
    solid.vertices = 70000;
    // Holds the same 65534 that ended the wire's list, plus an index above 65535. Both have to
    // survive in a solid part.
    solid.indices = {69999, 65534, 0};
    ASSERT_EQ(x.access.AddMesh(&solid), 0);
    EXPECT_EQ(x.object.fSolid[0].fDetailLevels[0].fIndices, (std::vector<uint32_t>{69999, 65534, 0}));
}

TEST(MeshAccessTest, LineWeightsAreRaisedToTheMinimum)
{
    struct Case {
        int32_t type;
        bool filled;
        float weight;
        float stored;
    };
    // A positive weight under 0.001 becomes 0.001, as 0.0001 does, while 0 stays 0 and a negative
    // weight turns into 0. The minimum covers wires and unfilled planar parts.
    const Case cases[] = {
        {kMeshWire, true, 0.0f, 0.0f},         {kMeshWire, true, 0.0001f, 0.001f}, {kMeshWire, true, -1.0f, 0.0f},
        {kMeshWire, true, 2.5f, 2.5f},         {kMeshPlanar, false, 0.0005f, 0.001f},
        {kMeshPlanar, false, 0.0f, 0.0f},      {kMeshPlanar, true, 0.0005f, 0.0005f},  // filled: kept
    };
    for (const Case& c : cases) {
        Access x;
        FakeMesh m;
        m.type = c.type;
        m.filled = c.filled;
        m.weight = c.weight;
        ASSERT_EQ(x.access.AddMesh(&m), 0);
        const Mesh& part = c.type == kMeshWire ? x.object.fWire[0] : x.object.fPlanar[0];
        EXPECT_FLOAT_EQ(part.fLineWeight, c.stored) << c.type << " " << c.weight;
    }
}

// A bit-pattern fill is as opaque as its background colour, which its unset
// bits show; other kinds without a material keep no fill record.
TEST(MeshAccessTest, ABitPatternFillTakesItsOpacityFromItsBackground)
{
    struct Case {
        int32_t kind;
        float backgroundAlpha;
        bool hasFill;
    };
    // Kind 6 gets a fill record whose opacity is the background alpha, 0.25 or 1. Kind 5 with the
    // same 0.25 gets none, so the record depends on the kind and not on the background.
    for (const Case& c : {Case{6, 0.25f, true}, Case{6, 1.0f, true}, Case{5, 0.25f, false}}) {
        Access x;
        FakeMesh m;
        m.type = kMeshPlanar;
        m.planarKind = c.kind;
        m.background[3] = c.backgroundAlpha;
        ASSERT_EQ(x.access.AddMesh(&m), 0);
        const Mesh& part = x.object.fPlanar[0];
        // Accepts either a missing attribute record or a missing fill as "no fill". It has to be
        // an ASSERT, because the next check dereferences both pointers.
        ASSERT_EQ(part.fPlanarAttributes && part.fPlanarAttributes->fFill, c.hasFill) << c.kind;
        if (c.hasFill)
            EXPECT_FLOAT_EQ(part.fPlanarAttributes->fFill->fOpacity, c.backgroundAlpha) << c.kind;
    }
}

TEST(MeshAccessTest, ExistingPartsAreCheckedAndNotRefilled)
{
    Access x;
    FakeMesh first;
    ASSERT_EQ(x.access.AddMesh(&first), 0);
    FakeMesh again;
    // Carrying the id of a filed part sends the mesh to that part instead of the end of the list.
    // The 5 vertices set next would show up in the level if it were filled a second time.
    again.id = first.given;
    again.vertices = 5;
    EXPECT_EQ(x.access.AddMesh(&again), 0);
    EXPECT_EQ(x.object.fSolid.size(), 1u);
    EXPECT_EQ(x.object.fSolid[0].fDetailLevels[0].VertexCount(), 3u) << "a filled level stays as it is";

    FakeMesh coarse;
    // The filed part has one level and this list has two, so it is refused even though the id
    // matches.
    EXPECT_EQ(x.access.AddMeshWithLOD({&again, &coarse}, {10}), 1) << "different LOD count";
    FakeMesh beyond;
    beyond.id = 7;  // no part 7: a new part
    EXPECT_EQ(x.access.AddMesh(&beyond), 0);
    EXPECT_EQ(x.object.fSolid.size(), 2u);
    // The new part's id comes from its place in the list, 1, and not from the 7 the mesh asked
    // with.
    EXPECT_EQ(beyond.given, 1u);

    // Part by part: the next-part counter addresses the existing parts.
    x.access.SetTargetMesh(0, 0x0001);
    // Their ids stay at UINT64_MAX, so the counter alone pairs them with parts 0 and 1. The third
    // call would need part 2; it fails and leaves the list at two instead of appending.
    FakeMesh p0, p1, p2;
    EXPECT_EQ(x.access.AddMesh(&p0), 0);
    EXPECT_EQ(x.access.AddMesh(&p1), 0);
    EXPECT_EQ(x.access.AddMesh(&p2), 1) << "only two parts exist";
    EXPECT_EQ(x.object.fSolid.size(), 2u);
}

TEST(MeshAccessTest, SolidHeaderAndNormalSideRecords)
{
    Access x;
    FakeMesh m;
    // IsClosed still answers true, so the zero in fMeshByte3 can only come from the solid being
    // unfilled.
    m.filled = false;
    m.weight = 3.0f;
    ASSERT_EQ(x.access.AddMesh(&m), 0);
    const Mesh& part = x.object.fSolid[0];
    EXPECT_EQ(part.fKind, 2) << "unfilled solid";
    EXPECT_EQ(part.fMeshByte3, 0) << "closed is kept only for filled solids";
    EXPECT_EQ(part.fFlags, 0x40);
    EXPECT_EQ(part.fAccessPointer, &m);
    EXPECT_FLOAT_EQ(part.fColor[3], 0.8f);
    // GetSolidAttributes has no weight parameter, so the 3.0 must have been fetched through
    // another attribute call of the host.
    EXPECT_FLOAT_EQ(part.fLineWeight, 3.0f);
    const DetailLevel& level = part.fDetailLevels[0];
    // Three floats per vertex for three vertices, nine in all, just as for the normals.
    EXPECT_EQ(level.fVertexIDs, (std::vector<float>{3, 0, 0, 3, 0, 0, 3, 0, 0}));
    EXPECT_EQ(level.fNormals.size(), 9u);
}

using SyncFakes::InteractiveObject;

TEST(MeshAccessTest, InteractiveWireObjectsWithChangesAreLeftAlone)
{
    // Any of the low four bits makes AddMesh return 0 without filing the wire. With 0x10 or no bit
    // at all the part is built as usual.
    for (uint8_t flags : {uint8_t(0x01), uint8_t(0x08), uint8_t(0x10), uint8_t(0)}) {
        GraphicObject object;
        InteractiveObject provider;
        CMeshAccess access(&object, nullptr, nullptr, &provider, nullptr);
        FakeMesh wire;
        wire.type = kMeshWire;
        wire.changeFlags = flags;
        EXPECT_EQ(access.AddMesh(&wire), 0);
        EXPECT_EQ(object.fWire.size(), (flags & 0x0F) ? 0u : 1u) << int(flags);
    }
}

namespace {
// A filed solid part of `vertices` points along x and an interactive access to patch it.
struct Interactive {
    GraphicObject object;
    InteractiveObject provider;
    FakeMesh mesh;
    // Builds the part through an access without a provider, since an interactive one would treat
    // the mesh as a change. The assigned id is then copied to both id fields, so that Patch
    // reaches this very part.
    explicit Interactive(int32_t type = kMeshSolid, uint32_t vertices = 20)
    {
        mesh.type = type;
        mesh.vertices = vertices;
        CMeshAccess build(&object, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(build.AddMesh(&mesh), 0);
        mesh.id = mesh.given;
        mesh.changedID = mesh.given;
    }
    // Makes a new access for each call, so nothing carries over from one patch to the next except
    // what the object and the mesh hold.
    int32_t Patch()
    {
        CMeshAccess access(&object, nullptr, nullptr, &provider, nullptr);
        return access.AddMesh(&mesh);
    }
};
}  // namespace

TEST(MeshAccessTest, InPlaceSolidUpdatesMergeTheChangedRangesIntoThePendingOnes)
{
    using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;
    struct Case {
        const char* what;
        Ranges pending;
        std::vector<IndexRange> changed;
        Ranges merged;
    };
    // Pending ranges are kept as they are, and a change adds only the pieces they do not cover.
    // With {10, 20} pending, the change {5, 15} adds {5, 10}. With {2, 3} and {6, 7} pending, {0,
    // 10} adds {0, 2}, {3, 6} and {7, 10}. Neighbours that touch are not joined, and the result is
    // ordered by start.
    const Case cases[] = {
        {"overlap at the front", {{10, 20}}, {{5, 15}}, {{5, 10}, {10, 20}}},
        {"sorted by start", {}, {{3, 4}, {0, 2}}, {{0, 2}, {3, 4}}},
        {"covered already", {{0, 10}}, {{2, 5}}, {{0, 10}}},
        {"gaps filled around", {{2, 3}, {6, 7}}, {{0, 10}}, {{0, 2}, {2, 3}, {3, 6}, {6, 7}, {7, 10}}},
        {"touching ends", {{0, 5}}, {{5, 8}}, {{0, 5}, {5, 8}}},
        {"same start", {{3, 6}}, {{3, 8}}, {{3, 6}, {6, 8}}},
        {"two changes over one gap", {{4, 6}}, {{0, 5}, {5, 9}}, {{0, 4}, {4, 6}, {6, 9}}},
    };
    for (const Case& c : cases) {
        Interactive part;
        DetailLevel& level = part.object.fSolid[0].fDetailLevels[0];
        // Written straight into the level to stand for an earlier update that is still pending.
        // Every changed range ends below the part's 20 vertices, so no cut at the level's end can
        // blur the merge.
        level.fChangedRanges[0] = c.pending;
        part.mesh.changeFlags = 0x01;
        part.mesh.changedVertices = c.changed;
        EXPECT_EQ(part.Patch(), 0) << c.what;
        EXPECT_EQ(level.fChangedRanges[0], c.merged) << c.what;
        EXPECT_EQ(part.object.fSolid.size(), 1u) << "patched, not rebuilt";
    }
}

TEST(MeshAccessTest, InPlaceSolidUpdatesCopyOnlyTheRangeAndGrowTheBounds)
{
    Interactive part;
    // Indexing with a new key creates an instance, so there is one whose flag can be checked after
    // the patch.
    part.object.fInstances[InstanceKey{}];
    Mesh& solid = part.object.fSolid[0];
    DetailLevel& level = solid.fDetailLevels[0];
    part.mesh.xOffset = 100;  // every vertex would move; only 2..4 are changed
    part.mesh.changeFlags = 0x01 | 0x08;
    part.mesh.changedVertices = {{2, 4}};
    part.mesh.indices = {7, 8, 9};
    part.mesh.changedIndices = {{1, 3}};
    // Has to be a copy taken before the patch, since `level` refers to the live data that the
    // patch rewrites.
    const std::vector<double> before = level.fPositions;
    ASSERT_EQ(part.Patch(), 0);
    EXPECT_EQ(level.fPositions[3 * 1], before[3 * 1]);
    EXPECT_EQ(level.fPositions[3 * 2], 102.0);
    EXPECT_EQ(level.fPositions[3 * 3], 103.0);
    EXPECT_EQ(level.fPositions[3 * 4], before[3 * 4]) << "the range is half-open";
    // The range {1, 3} replaces entries 1 and 2 with the host's 8 and 9. Entry 0 keeps its built
    // value although the host now answers 7 there.
    EXPECT_EQ(level.fIndices, (std::vector<uint32_t>{0, 8, 9}));
    EXPECT_EQ(level.fUpdateFlags & 0x0F, 0x09);
    EXPECT_EQ(level.fChangedRanges[1], (std::vector<std::pair<uint64_t, uint64_t>>{{1, 3}}));
    EXPECT_GE(solid.fCenter[0] + solid.fHalfSize[0], 103.0) << "the moved vertex lies in the box";
    EXPECT_EQ(part.object.fInstances.begin()->second.fFlags & 1, 1) << "instances recompute their bounds";

    // A change addressed past the solid list is built as a new part.
    part.mesh.changedID = MakeMeshID(0, 5);
    // Clears the mesh's own id as well, so that neither id leads back to the filed part.
    part.mesh.id = UINT64_MAX;
    EXPECT_EQ(part.Patch(), 0);
    EXPECT_EQ(part.object.fSolid.size(), 2u);
}

TEST(MeshAccessTest, InPlaceRangesPastTheLevelAreCutAtItsEnd)
{
    Interactive part;  // 20 vertices, 3 indices
    DetailLevel& level = part.object.fSolid[0].fDetailLevels[0];
    part.mesh.xOffset = 100;
    part.mesh.changeFlags = 0x01 | 0x02 | 0x08;
    // The fake mesh answers for any vertex number, so the access itself has to stop at the level's
    // 20. Vertices 18 and 19 are copied, and 17 keeps its old x. In the same way the index range
    // {2, 900} shrinks to entry 2 alone.
    part.mesh.changedVertices = {{18, 4000}};
    part.mesh.changedIndices = {{2, 900}};
    part.mesh.indices = {0, 1, 7};
    ASSERT_EQ(part.Patch(), 0);
    EXPECT_EQ(level.fPositions.size(), 60u) << "nothing written past the level";
    EXPECT_EQ(level.fPositions[3 * 19], 119.0);
    EXPECT_EQ(level.fPositions[3 * 17], 17.0);
    EXPECT_EQ(level.fIndices, (std::vector<uint32_t>{0, 1, 7}));
}

TEST(MeshAccessTest, InPlacePointAndPlanarUpdatesRecordTheirRanges)
{
    Interactive points(kMeshPoint, 6);
    DetailLevel& level = points.object.fPoint[0].fDetailLevels[0];
    // Set beforehand to show that a point update replaces the pending flags: 0x04 is gone
    // afterwards and not combined with the new 0x01.
    level.fUpdateFlags = 0x04;
    points.mesh.xOffset = 50;
    points.mesh.changeFlags = 0x01;
    points.mesh.changedVertices = {{0, 2}};
    ASSERT_EQ(points.Patch(), 0);
    EXPECT_EQ(level.fPositions[0], 50.0);
    EXPECT_EQ(level.fPositions[3], 51.0);
    EXPECT_EQ(level.fPositions[6], 2.0);
    EXPECT_EQ(level.fUpdateFlags, 0x01) << "positions pending, texture coordinates no longer";
    EXPECT_EQ(level.fChangedRanges[0], (std::vector<std::pair<uint64_t, uint64_t>>{{0, 2}}));

    // An unknown mesh id leaves every part as it was.
    points.mesh.changedID = MakeMeshID(3, 9);
    // A new offset makes a stray write visible as 70. The call still returns 0, so the result does
    // not reveal that nothing was patched.
    points.mesh.xOffset = 70;
    ASSERT_EQ(points.Patch(), 0);
    EXPECT_EQ(level.fPositions[0], 50.0);

    Interactive planar(kMeshPlanar, 4);
    DetailLevel& face = planar.object.fPlanar[0].fDetailLevels[0];
    planar.mesh.indices = {3, 2, 1};
    planar.mesh.changeFlags = 0x08;
    planar.mesh.changedIndices = {{0, 2}};
    ASSERT_EQ(planar.Patch(), 0);
    // The built list {0, 1, 2} takes the host's 3 and 2 for its first two entries, and the last 2
    // is the original one.
    EXPECT_EQ(face.fIndices, (std::vector<uint32_t>{3, 2, 2}));
    EXPECT_EQ(face.fUpdateFlags & 0x08, 0x08);
}

namespace {
// The host's cage settings: an alpha and the first weight colour it can change.
struct HostCage : ICageAttributes {
    float alpha = 0.25f;
    float firstWeight[3] = {1, 0, 0};
    void GetCageAlpha(float& a) override { a = alpha; }
    void GetVertexWeightColors(float colors[10][3]) override
    {
        // The base version goes first so that the host's own first colour is written last and
        // stands, whatever the base puts into the table.
        ICageAttributes::GetVertexWeightColors(colors);
        std::copy(firstWeight, firstWeight + 3, colors[0]);
    }
};

std::array<float, 4> FirstTexel(ImageTexture& texture)
{
    // glGetTexImage writes the whole level, so the buffer must hold all of it: ten texels of four
    // floats, one for each of the ten weight colours. A current context is required, and the
    // texture stays bound afterwards.
    std::vector<float> texels(40);
    glBindTexture(GL_TEXTURE_2D, texture.fGLName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
    return {texels[0], texels[1], texels[2], texels[3]};
}

class MeshAccessCage : public QuorvTest::GLTest {};
}  // namespace

TEST_F(MeshAccessCage, ASolidWithCageSettingsGetsItsRecordRampsAndCornerCodes)
{
    HostCage host;
    Interactive part;  // a plain part first: no cage
    EXPECT_EQ(part.object.fSolid[0].fCageAttributes, nullptr);

    QuorvTest::TestRenderEngine engine;  // the ramps upload through its state manager
    GraphicObject object;
    CMeshAccess access(&object, nullptr, nullptr, nullptr, &engine.systems);
    FakeMesh mesh;
    mesh.vertices = 4;
    // Two triangles over four corners, sharing the edge from 0 to 2.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.primitives = 2;
    mesh.cage = &host;
    ASSERT_EQ(access.AddMesh(&mesh), 0);
    Mesh& solid = object.fSolid[0];
    ASSERT_NE(solid.fCageAttributes, nullptr);
    EXPECT_EQ(solid.fCageAttributes->fCageAlpha, 0.25f);
    ASSERT_NE(solid.fCageAttributes->fWeightColorTexture, nullptr);
    ASSERT_NE(solid.fCageAttributes->fWeightFactorTexture, nullptr);
    EXPECT_EQ(FirstTexel(*solid.fCageAttributes->fWeightColorTexture), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_GE(solid.fDetailLevels[0].fCageCorners.size(), 4u) << "every vertex has its corner code";
    // The ramps are made over the record's own tables: RGB colours and one
    // red channel of factors, neither copied nor owned.
    CageAttributes& cage = *solid.fCageAttributes;
    EXPECT_EQ(cage.fWeightColorTexture->fPixels, static_cast<void*>(cage.fVertexWeightColors));
    EXPECT_EQ(cage.fWeightColorTexture->fFormat, GL::PixelFormat::RGB);
    EXPECT_EQ(cage.fWeightFactorTexture->fPixels, static_cast<void*>(cage.fVertexWeightFactors));
    EXPECT_EQ(cage.fWeightFactorTexture->fFormat, GL::PixelFormat::RED);
    // As the textures only point into the record's tables, the record has to live as long as they
    // may be uploaded from it.
    EXPECT_FALSE(cage.fWeightColorTexture->fOwnsPixels || cage.fWeightFactorTexture->fOwnsPixels);
    // Reading a one-channel texture as RGBA gives 0 for green and blue and 1 for alpha, so the
    // factor appears in red alone.
    EXPECT_EQ(FirstTexel(*cage.fWeightFactorTexture), (std::array<float, 4>{cage.fVertexWeightFactors[0], 0, 0, 1}));

    // The host changes the first ramp colour and the alpha: both arrive in place.
    host.alpha = 0.75f;
    host.firstWeight[0] = 0, host.firstWeight[1] = 1;
    InteractiveObject provider;
    // Uses the same systems as the build, and this time a provider, which turns the AddMesh below
    // into an update of the existing part.
    CMeshAccess patch(&object, nullptr, nullptr, &provider, &engine.systems);
    mesh.id = mesh.given;
    mesh.changedID = mesh.given;
    mesh.changeFlags = 0x01 | 0x10 | 0x40;
    ASSERT_EQ(patch.AddMesh(&mesh), 0);
    EXPECT_EQ(object.fSolid.size(), 1u);
    EXPECT_EQ(solid.fCageAttributes->fCageAlpha, 0.75f);
    // Compares what the texture holds, not the table. A new colour in the table without a fresh
    // upload would still read red here.
    EXPECT_EQ(FirstTexel(*solid.fCageAttributes->fWeightColorTexture), (std::array<float, 4>{0, 1, 0, 1}))
        << "the ramp read back from the context";
}
