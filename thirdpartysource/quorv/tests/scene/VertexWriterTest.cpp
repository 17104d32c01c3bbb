/*
 * Checks what Batch::WriteVertexAttributeStream puts into a backing's vertex and index stores, and
 * the helpers that pack floats and decompose hatch fills. The write tests lean on Written, which
 * allocates blocks, sets up a batch, inserts the pair and writes level 0 once, in that order. A
 * test that changes the mesh or instance afterwards has to write again before it reads attributes
 * from the store's RAM copy. The last test breaks one precondition at a time and expects a log
 * message and untouched data.
 */
#include "SceneFixture.h"

#include "geometryengine/CageAdornments.h"
#include "geometryengine/ShaderFill.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// A written pair: object, backing and batch around one mesh and instance.
struct Written {
    // The mesh and instance pointers lead into this object. Being declared first, it is destroyed
    // last, after the backing and the batch.
    SceneObject scene;
    Mesh* mesh = nullptr;
    InstanceMetaData* instance = nullptr;
    std::unique_ptr<BatchBacking> backing;
    std::unique_ptr<Batch> batch;

    Written(Systems* systems, Mesh source, std::array<double, 16> transform, int32_t format = 0,
            uint32_t meshClass = kSolidClass)
    {
        mesh = &scene.object.AddMesh(meshClass, std::move(source));
        instance = &scene.AddInstance(transform);
        backing = std::make_unique<BatchBacking>(systems, format);
        // Blocks come first: the batch is set up and written for a pair that already has its place
        // in the stores.
        backing->AllocateMesh(*mesh, *instance, 0);
        batch = std::make_unique<Batch>(systems);
        batch->Instantiate(*mesh, *instance, -1);
        batch->InsertMesh(*mesh, *instance, 0);
        batch->WriteVertexAttributeStream(*mesh, *instance, 0);
    }
    ~Written()
    {
        // The batch is let go, then the backing's list of batches is emptied, while backing and
        // scene are both still alive.
        batch.reset();
        backing->Batches().clear();
    }
    // The four floats of attribute `slot` of vertex i.
    std::array<float, 4> Attribute(uint64_t i, int slot)
    {
        std::array<float, 4> values{};
        const VertexFormat& format = backing->Format();
        std::shared_ptr<void> holder;
        const uint8_t* data = backing->Vertices().DataStore().LockedData(holder);
        const MemBlock* block = instance->RenderData(*mesh)->GetVertexBlock(0);
        // The vertex number i is local to level 0's block, so the block start is added before
        // scaling by the vertex size. The slot must exist in the format.
        std::memcpy(values.data(), data + (block->fBlockOffset + i) * format.bytesPerVertex + format.offsets[slot], 16);
        return values;
    }
    std::vector<uint32_t> Indices()
    {
        const MemBlock* block = instance->RenderData(*mesh)->GetIndexBlock(0);
        std::shared_ptr<void> holder;
        const uint8_t* data = backing->Indices().DataStore().LockedData(holder);
        std::vector<uint32_t> indices(block->fEntityCount);
        std::memcpy(indices.data(), data + block->fBlockOffset * 4, indices.size() * 4);
        return indices;
    }
};

// Decodes pack(x, y) as the shaders do: x from the integer part, y from the rest.
std::pair<float, float> Unpack(float packed)
{
    // 60.56 gives 60 / 50 - 1 = 0.2 and 0.56 / 0.4 - 1 = 0.4. For y from -1 to 1 the fraction runs
    // from 0 to 0.8, so it cannot carry into the whole number.
    const float whole = std::floor(packed);
    return {whole / 50.0f - 1.0f, (packed - whole) / 0.4f - 1.0f};
}

class VertexWriterTest : public GLTest {
protected:
    TestRenderEngine engine;
};

}  // namespace

TEST_F(VertexWriterTest, ColourPackingAndOpacity)
{
    // (0.2 + 1) * 50 is the whole part 60 and (0.4 + 1) * 0.4 the fraction 0.56.
    EXPECT_FLOAT_EQ(PackNormalizedFloats(0.2f, 0.4f), 60.56f);
    EXPECT_FLOAT_EQ(PackNormalizedFloats(1.0f, 0.25f), 100.5f);
    Mesh mesh = MakeMesh({MakeLevel(3, 1)});
    mesh.fColor[0] = 0.2f;
    mesh.fColor[1] = 0.4f;
    mesh.fColor[2] = -1.0f;
    mesh.fColor[3] = 0.5f;
    SceneObject holder;
    Written w(&engine.systems, mesh, Translation(0, 0, 0));
    // The constructor wrote with the former opacity, so the change needs a second write. It
    // multiplies the colour's own alpha: 0.5 * 0.5 = 0.25.
    w.instance->fOpacity = 0.5;
    w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 0);
    const auto colour = w.Attribute(0, kColorAttr);
    EXPECT_FLOAT_EQ(colour[0], 60.56f);
    EXPECT_FLOAT_EQ(colour[1], 100.5f);
    EXPECT_FLOAT_EQ(colour[2], 1.0f) << "the negative blue became 1";
    EXPECT_FLOAT_EQ(colour[3], 0.25f);
    // Decoding gives the inputs back within the format's precision (1/50 in x).
    auto [r, g] = Unpack(colour[0]);
    // x is kept in whole steps of 1/50, hence its wider tolerance.
    EXPECT_NEAR(r, 0.2f, 0.02f);
    EXPECT_NEAR(g, 0.4f, 0.001f);
}

TEST_F(VertexWriterTest, PositionsAreStoredRelativeToTheBatchOrigin)
{
    DetailLevel level;
    level.fPositions = {1.25, 0, 0, 0, 2.5, 0, -0.75, 0, 3};
    level.fIndices = {0, 1, 2};
    // Near 2000000 a float has steps of 0.125, so world positions would lose detail. The batch
    // keeps the translation as its origin, and the vertices keep small local values: world x
    // 2000001.25 is stored as 1.25.
    Written w(&engine.systems, MakeMesh({level}), Translation(2000000, 0, 0));
    EXPECT_EQ(w.batch->fOrigin[0], 2000000.0);
    const auto p0 = w.Attribute(0, kPositionAttr);
    EXPECT_FLOAT_EQ(p0[0], 1.25f);
    EXPECT_FLOAT_EQ(p0[3], StackingValue(*w.mesh, *w.instance));
    const auto p2 = w.Attribute(2, kPositionAttr);
    EXPECT_FLOAT_EQ(p2[0], -0.75f);
    EXPECT_FLOAT_EQ(p2[2], 3.0f);
    const auto n = w.Attribute(1, kNormalAttr);
    EXPECT_EQ(n, (std::array<float, 4>{0, 0, 0, 1})) << "no normals given";
}

TEST_F(VertexWriterTest, IndicesAreRebasedOntoTheVertexBlockAndLinesDropEveryThird)
{
    SceneObject scene;
    BatchBacking backing(&engine.systems, 0);
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    // A first mesh takes 500 vertices so the second starts at entity 500.
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(500, 1)}));
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    Mesh& filler = scene.object.fSolid[0];
    Mesh& mesh = scene.object.fSolid[1];
    // The filler is not put into the batch. It just takes up vertices 0 to 499.
    backing.AllocateMesh(filler, instance, 0);
    backing.AllocateMesh(mesh, instance, 0);
    Batch batch(&engine.systems);
    batch.Instantiate(mesh, instance, -1);
    batch.InsertMesh(mesh, instance, 0);
    batch.WriteVertexAttributeStream(mesh, instance, 0);
    const MemBlock* vertices = instance.RenderData(mesh)->GetVertexBlock(0);
    ASSERT_EQ(vertices->fBlockOffset, 500u);
    const MemBlock* indices = instance.RenderData(mesh)->GetIndexBlock(0);
    std::shared_ptr<void> holder;
    const uint32_t* written =
        reinterpret_cast<const uint32_t*>(backing.Indices().DataStore().LockedData(holder)) + indices->fBlockOffset;
    EXPECT_EQ(std::vector<uint32_t>(written, written + 3), (std::vector<uint32_t>{500, 501, 502}));
    // Gives up the view of the store before the batch changes; the pointer taken from it must not
    // be read after this.
    holder.reset();
    // This test has no Written to clean up for it, so it takes the mesh out and empties the
    // backing's list itself before both objects go out of scope.
    batch.RemoveMesh(mesh, instance, 0);
    backing.Batches().clear();

    DetailLevel six = MakeLevel(6, 0);
    six.fIndices = {0, 1, 2, 3, 4, 5, 0, 2, 4};
    Mesh line = MakeMesh({six});
    line.fKind = 2;
    Written w(&engine.systems, line, Translation(0, 0, 0));
    // The triples (0, 1, 2), (3, 4, 5), (0, 2, 4) keep their first two indices. This backing is
    // new, so its vertices start at 0 and the rebase adds nothing.
    EXPECT_EQ(w.mesh->fDetailLevels[0].fStoredIndexCount, 6u);
    EXPECT_EQ(w.Indices(), (std::vector<uint32_t>{0, 1, 3, 4, 0, 2}));
}

TEST_F(VertexWriterTest, NormalsUseTheNormalMatrix)
{
    DetailLevel level = MakeLevel(3, 1);
    level.fNormals = {1, 0, 0, 1, 0, 0, 0, 1, 0};
    // Written column by column: the first column sends x to y, so the normal (1, 0, 0) turns into
    // (0, 1, 0).
    const std::array<double, 16> rotateZ = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Written rotated(&engine.systems, MakeMesh({level}), rotateZ);
    const auto n = rotated.Attribute(0, kNormalAttr);
    EXPECT_NEAR(n[0], 0.0f, 1e-6);
    EXPECT_NEAR(n[1], 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(n[3], 1.0f);
    // Stretching x by 2 halves the normal's x, as the inverse transpose does, and the result is
    // not normalised again: 0.5, not 1.
    const std::array<double, 16> scaleX = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Written scaled(&engine.systems, MakeMesh({level}), scaleX);
    EXPECT_FLOAT_EQ(scaled.Attribute(0, kNormalAttr)[0], 0.5f);
    EXPECT_FLOAT_EQ(scaled.Attribute(2, kNormalAttr)[1], 1.0f);
}

TEST_F(VertexWriterTest, VertexIdentifiersFoldAndTheGroupKeyEntersWithTwoInstances)
{
    DetailLevel level = MakeLevel(3, 1);
    // Three numbers per vertex, so the 1 in fourth place is the first number of vertex 1, read
    // again below. 3000000 is stored 2097150 lower, as 902850, while the small numbers pass
    // unchanged.
    level.fVertexIDs = {3000000, 7, 8, 1, 0, 0, 0, 0, 0};
    Written w(&engine.systems, MakeMesh({level}), Translation(0, 0, 0));
    EXPECT_EQ(w.Attribute(0, kVertexIDAttr), (std::array<float, 4>{902850, 7, 8, 1}));
    w.instance->fGroupInVertexID = 1;
    w.instance->fGroupKey = 6;
    w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 0);
    EXPECT_EQ(w.Attribute(1, kVertexIDAttr)[0], 1.0f) << "one instance: the key stays out";
    // The flag and the key have no effect until the object has a second instance. That instance
    // gets no blocks here; its presence in the scene is enough.
    w.scene.AddInstance(Translation(0, 0, 0));
    w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 0);
    EXPECT_EQ(w.Attribute(1, kVertexIDAttr)[0], 7.0f) << "1 ^ 6";
}

TEST_F(VertexWriterTest, CompactFormatsWriteOnlyTheirSlots)
{
    Written two(&engine.systems, MakeMesh({MakeLevel(3, 1)}), Translation(0, 0, 0), 2);
    EXPECT_EQ(two.backing->Format().bytesPerVertex, 32u);
    EXPECT_EQ(two.Attribute(2, kPositionAttr)[0], 2.0f);
    Written three(&engine.systems, MakeMesh({MakeLevel(3, 1)}), Translation(0, 0, 0), 3);
    std::shared_ptr<void> holder;
    const float* data = reinterpret_cast<const float*>(three.backing->Vertices().DataStore().LockedData(holder));
    // Three vertices of four floats. The fourth is the stacking value, which is not predicted
    // here: data[3] just has to repeat in the other two vertices.
    EXPECT_EQ(std::vector<float>(data, data + 12), (std::vector<float>{0, 0, 0, data[3], 1, 1, 0, data[3], 2, 0, 0, data[3]}))
        << "16-byte vertices, positions only";
}

TEST_F(VertexWriterTest, TextureCoordinatesCarryTheSlotAndTheRepeatCode)
{
    Material material;
    material.fID = 55;
    Mesh mesh = MakeMesh({MakeLevel(3, 1)});
    mesh.fMaterialRecord = &material;
    mesh.fTexCoords = {{0.25f, 0.5f, 1, 1, 0, 0}};
    mesh.fRepeatV = 0;
    Written w(&engine.systems, mesh, Translation(0, 0, 0));
    EXPECT_EQ(w.Attribute(0, kUVAttr), (std::array<float, 4>{0.25f, 0.5f, 0, 3}));
    // A list shorter than the vertices: the vertex past its end gets no pair.
    mesh.fTexCoords = {{0.25f, 0.5f, 1, 1}};
    // A new pair is needed, since the first holds its own copy of the mesh. Four numbers cover
    // vertices 0 and 1; vertex 2 gets zeros in the whole slot, so the 3 in the last float is
    // missing too.
    Written shorter(&engine.systems, mesh, Translation(0, 0, 0));
    EXPECT_EQ(shorter.Attribute(1, kUVAttr), (std::array<float, 4>{1, 1, 0, 3}));
    EXPECT_EQ(shorter.Attribute(2, kUVAttr), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(VertexWriterTest, CageCornersOverrideTheColourTail)
{
    DetailLevel level = MakeLevel(3, 0);
    level.fIndices = {0, 1, 2};
    InteractiveObjectSupport::OrganizeCageMeshIndicators(level);
    Mesh mesh = MakeMesh({level});
    mesh.fCageAttributes = std::make_shared<CageAttributes>();
    Written w(&engine.systems, mesh, Translation(0, 0, 0));
    const auto c1 = w.Attribute(1, kColorAttr);
    // Two packed floats replace the blue and opacity seen in the colour test. Unpacked, corner 1
    // reads 0, 1, 0, 1 and corner 2 reads 0, 0, 1, 1. As stored, (0, 1) is 50.8 and (1, 1) is
    // 100.8.
    EXPECT_FLOAT_EQ(c1[2], PackNormalizedFloats(0, 1));
    EXPECT_FLOAT_EQ(c1[3], PackNormalizedFloats(0, 1));
    const auto c2 = w.Attribute(2, kColorAttr);
    EXPECT_FLOAT_EQ(c2[2], PackNormalizedFloats(0, 0));
    EXPECT_FLOAT_EQ(c2[3], PackNormalizedFloats(1, 1));
}

TEST_F(VertexWriterTest, PlanarFillsCarryTheirAxesAndFillCode)
{
    auto fill = std::make_shared<ShaderFill>();
    fill->fKind = 3;
    // Measured from this origin, A lies 3 away along x and B 2 away along y, the last two floats
    // expected below.
    fill->fOrigin[0] = 1;
    fill->fA[0] = 4;
    fill->fB[0] = 1;
    fill->fB[1] = 2;
    fill->fRepeat = 1;
    fill->fAutoCoordinates = 1;
    Mesh mesh = MakeMesh({MakeLevel(3, 1)});
    mesh.fRenderType = 2;
    mesh.fFlags = 1;
    mesh.fPlanarAttributes = std::make_shared<PlanarAttributes>();
    mesh.fPlanarAttributes->fFill = fill;
    Written w(&engine.systems, mesh, Translation(0, 0, 0), 0, kPlanarClass);
    // For this fill the normal and vertex ID slots carry fill data instead. The second float of
    // the ID slot is one sum, 659, that includes fKind.
    EXPECT_EQ(w.Attribute(0, kNormalAttr), (std::array<float, 4>{1, 0, 3, 2}));
    EXPECT_EQ(w.Attribute(0, kVertexIDAttr), (std::array<float, 4>{0, 3 + 16 + 128 + 512, 0, 0}));
}

TEST_F(VertexWriterTest, HatchMappingDecomposesIntoScaleRotationAndTranslation)
{
    ShaderFill fill;
    fill.fKind = 7;
    fill.fA[0] = 2;
    fill.fB[1] = 3;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double origin[3] = {0, 0, 0};
    const double centre[3] = {0, 0, 0};
    // A = (2, 0, 0) and B = (0, 3, 0) are at right angles along the axes, so they come out as pure
    // scale with a unit quaternion. toHatch divides by that scale: (4, 6) becomes (4 / 2, 6 / 3) =
    // (2, 2).
    const HatchDecomposition d = DecomposeHatchMapping(fill, identity, origin, centre);
    EXPECT_EQ(d.scale, glm::vec3(2, 3, 1));
    EXPECT_EQ(d.rotation, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(d.translation, glm::vec3(0));
    const glm::dvec4 h = d.toHatch * glm::dvec4(4, 6, 0, 1);
    EXPECT_DOUBLE_EQ(h.x, 2.0);
    EXPECT_DOUBLE_EQ(h.y, 2.0);
}

TEST_F(VertexWriterTest, FarFromOriginHatchesMoveToTheNearestLatticePoint)
{
    // Hatch definition texels: header, background, then p0, (p2, p3), colour.
    std::vector<float> texels(5 * 4, 0.0f);
    texels[12] = 10;  // p2 = (10, 0)
    texels[15] = 10;  // p3 = (0, 10)
    auto texture = std::make_shared<ImageTexture>(nullptr);
    texture->fPixels = texels.data();
    // The pixels belong to the vector, which is declared earlier and outlives the texture, so the
    // texture must not free them.
    texture->fOwnsPixels = false;
    Material material;
    material.fColorTexture = texture;
    ShaderFill fill;
    fill.fKind = 7;
    fill.fA[0] = 1;
    fill.fB[1] = 1;
    fill.fMaterial = &material;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double origin[3] = {0, 0, 0};
    // With lattice steps of 10 both ways, x goes down to 2000000 and y goes up from 7 to 10:
    // rounding is to the nearest point, not downwards.
    const double far[3] = {2000004, 7, 0};
    const HatchDecomposition moved = DecomposeHatchMapping(fill, identity, origin, far);
    EXPECT_DOUBLE_EQ(moved.origin[0], 2000000.0);
    EXPECT_DOUBLE_EQ(moved.origin[1], 10.0);
    const double near[3] = {999999, 0, 0};
    const HatchDecomposition kept = DecomposeHatchMapping(fill, identity, origin, near);
    EXPECT_DOUBLE_EQ(kept.origin[0], 0.0);
    // A layer whose line offset runs along its repeat spans no lattice: the
    // origin stays where it was, finite.
    texels[14] = 20;  // p3 = (20, 0), parallel to p2
    texels[15] = 0;
    const HatchDecomposition degenerate = DecomposeHatchMapping(fill, identity, origin, far);
    EXPECT_DOUBLE_EQ(degenerate.origin[0], 0.0);
    EXPECT_DOUBLE_EQ(degenerate.origin[1], 0.0);
    material.fColorTexture.reset();
}

// A write that would reach past its blocks, or a level without blocks, is
// reported and stopped: the neighbours' vertices and indices stay as they were.
TEST_F(VertexWriterTest, AWriteThatWouldReachOtherDataIsReportedAndStopped)
{
    enum Break { kNoBlocks, kShortVertexBlock, kIndexPastTheVertices, kNoRAMCopy, kNoIndexRAMCopy, kLevelPastTheList };
    struct Case {
        Break breakage;
        const char* message;
    };
    for (const Case& c : {Case{kNoBlocks, "level has no blocks"}, Case{kShortVertexBlock, "vertex block too small"},
                          Case{kIndexPastTheVertices, "index out of range"}, Case{kNoRAMCopy, "no VRAM destination"},
                          Case{kNoIndexRAMCopy, "no VRAM destination"},
                          Case{kLevelPastTheList, "detail level out of range"}}) {
        // A new pair per case, so one breakage cannot affect the next. Of the two levels only
        // level 0 gets blocks: level 1 is the one without, and level 2 lies past the list.
        Written w(&engine.systems, MakeMesh({MakeLevel(6, 2), MakeLevel(3, 1)}), Translation(0, 0, 0));
        VBODataStore& indexStore = w.backing->Indices().DataStore();
        const MemBlock* indexBlock = w.instance->RenderData(*w.mesh)->GetIndexBlock(0);
        // Replaces the six indices the constructor wrote with a value that no rebased index has
        // here, so an index stored by the broken write will show.
        const std::vector<uint32_t> sentinel(indexBlock->fEntityCount, 0xFFFFFFFFu);
        indexStore.Copy(indexBlock->fBlockOffset * 4, sentinel.size() * 4, sentinel.data());
        auto ram = [](VBODataStore& store) {
            std::shared_ptr<void> holder;
            const uint8_t* data = store.LockedData(holder);
            return std::vector<uint8_t>(data, data + store.DataSize());
        };
        const std::vector<uint8_t> vertices = ram(w.backing->Vertices().DataStore());
        const std::vector<uint8_t> indices = ram(indexStore);
        DetailLevel& level = w.mesh->fDetailLevels[0];
        uint64_t written = 0;
        QuorvTest::LogCapture log;
        switch (c.breakage) {
        case kNoBlocks:
            w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 1);
            break;
        case kShortVertexBlock:
            // A seventh vertex, added after the block was sized for six. The normals grow too, so
            // that both arrays stay the same length.
            level.fPositions.insert(level.fPositions.end(), {9.0, 9.0, 9.0});
            level.fNormals.insert(level.fNormals.end(), {0.0, 0.0, 1.0});
            w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 0);
            break;
        case kIndexPastTheVertices:
            // Index 0 is stored before the 99 is met, hence written = 1. The valid indices after
            // it must stay unwritten as well.
            level.fIndices[1] = 99;
            w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 0);
            written = 1;
            break;
        case kNoRAMCopy:
            // Without vertex memory the write must stop before the indices, which the sentinel
            // check below confirms.
            w.backing->Vertices().DataStore().Release();
            w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 0);
            break;
        case kNoIndexRAMCopy:
            indexStore.Release();
            w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 0);
            break;
        case kLevelPastTheList:
            w.batch->WriteVertexAttributeStream(*w.mesh, *w.instance, 2);
            break;
        }
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.message << ": " << log.Text();
        if (c.breakage == kNoIndexRAMCopy)
            continue;  // no indices left to compare
        // Vertices are not compared in the bad index case, nor after Release, when there is no RAM
        // copy left to read.
        if (c.breakage != kIndexPastTheVertices && c.breakage != kNoRAMCopy)
            EXPECT_EQ(ram(w.backing->Vertices().DataStore()), vertices) << c.message;
        const std::vector<uint32_t> after = w.Indices();
        for (size_t j = 0; j < after.size(); ++j)
            if (j >= written)
                EXPECT_EQ(after[j], 0xFFFFFFFFu) << c.message << " index " << j;
        if (written > 0)
            EXPECT_EQ(after[0], level.fIndices[0] + w.instance->RenderData(*w.mesh)->GetVertexBlock(0)->fBlockOffset);
        (void)indices;
    }
}
