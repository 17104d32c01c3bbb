/*
 * Drives UpdateVertexAttributeStream, which rewrites parts of an already allocated mesh level
 * inside shared vertex and index stores, and checks both what changes and what stays. The tests
 * allocate blocks through a BatchBacking, edit the level's arrays, then set fUpdateFlags and
 * fChangedRanges before the call: list 0 holds vertex ranges, list 1 index ranges. Bits 0x01, 0x02
 * and 0x08 select positions, normals and indices. Results are read from the store's RAM copy at
 * block offset plus local number, and the first test also follows them into the GL buffer.
 */
#include "SceneFixture.h"

#include "geometryengine/Batch.h"
#include "geometryengine/VertexStreamJob.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quorv;
using namespace QuorvTest;

namespace {

class VertexStreamUpdateTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The test thread is the GL thread too, so one thread plays both parts in the change
        // passes.
        engine.systems.SetMainThreadID(std::this_thread::get_id());
    }

    // Publishes the backing's buffers on this (GL) thread.
    static void Publish(BatchBacking& backing)
    {
        ChangeOptions gl;
        gl.onGLThread = true;
        // The order is fixed: passes 0, 2 and 3 run with onGLThread set, pass 1 with default
        // options.
        for (int step = 0; step < 4; ++step)
            backing.HandleChanges(step == 1 ? ChangeOptions{} : gl);
    }

    TestRenderEngine engine;
};

// A level's data moved to new values: positions (v, 2v, -v) + offset, normals (0, 1, 0).
void Retarget(DetailLevel& level, double offset)
{
    // With offset 1000, vertex 3 gets (1003, 1006, 997). Both arrays are written in place, so
    // fNormals must already hold three values per vertex. Flags and ranges are left to the caller.
    for (uint64_t v = 0; v < level.VertexCount(); ++v) {
        const double p[3] = {offset + v, offset + 2.0 * v, offset - double(v)};
        std::memcpy(&level.fPositions[3 * v], p, sizeof p);
        level.fNormals[3 * v] = 0, level.fNormals[3 * v + 1] = 1, level.fNormals[3 * v + 2] = 0;
    }
}

// Reads one attribute of one vertex as four floats. The entity counts from the start of the store,
// so callers add the block offset to the level's vertex number. The slot must exist in the format:
// an absent one has a negative offset, which would lead to the wrong bytes.
std::array<float, 4> Slot(BatchBacking& backing, uint64_t entity, int slot)
{
    std::array<float, 4> out{};
    std::shared_ptr<void> holder;
    const uint8_t* data = backing.Vertices().DataStore().LockedData(holder);
    const VertexFormat& f = backing.Format();
    std::memcpy(out.data(), data + entity * f.bytesPerVertex + f.offsets[slot], 16);
    return out;
}

// Copies a block's indices out, so the result can be compared after the store changes. Block
// offset and count are in 32-bit indices, not bytes, hence the cast before the addition.
std::vector<uint32_t> StoredIndices(BatchBacking& backing, const MemBlock* block)
{
    std::shared_ptr<void> holder;
    const auto* data = reinterpret_cast<const uint32_t*>(backing.Indices().DataStore().LockedData(holder));
    return std::vector<uint32_t>(data + block->fBlockOffset, data + block->fBlockOffset + block->fEntityCount);
}

}  // namespace

TEST_F(VertexStreamUpdateTest, PositionsAndNormalsAreRewrittenAndReachTheDrawnBuffer)
{
    SceneObject scene;
    scene.object.fDirectBuild = 1;
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(300, 1)}));
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(25000, 10)}));
    Mesh& filler = scene.object.fSolid[0];
    Mesh& mesh = scene.object.fSolid[1];
    BatchBacking backing(&engine.systems, 0);
    backing.AllocateMesh(filler, instance, 0);
    backing.AllocateMesh(mesh, instance, 0);
    Publish(backing);
    const MemBlock* block = instance.RenderData(mesh)->GetVertexBlock(0);
    // The filler's 300 vertices come first, so a write that forgot the block offset would land in
    // them and differ from the snapshot taken next.
    ASSERT_EQ(block->fBlockOffset, 300u);
    const std::vector<uint8_t> fillerBefore = [&] {
        std::shared_ptr<void> holder;
        const uint8_t* d = backing.Vertices().DataStore().LockedData(holder);
        return std::vector<uint8_t>(d, d + 300 * 80);
    }();

    DetailLevel& level = mesh.fDetailLevels[0];
    Retarget(level, 1000.0);
    level.fUpdateFlags = 0x01 | 0x02;
    // Ranges are half open: this one covers vertices 0 to 24999.
    level.fChangedRanges[0] = {{0, 25000}};
    std::shared_ptr<VertexStreamGroup> pool;
    ASSERT_TRUE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
    ASSERT_TRUE(pool) << "the pool is made on first use";
    const float w = StackingValue(mesh, instance);
    // Samples both ends and both sides of the middle. For v = 12500 the expected position is
    // (13500, 26000, -11500, w), the stacking value being written along with the coordinates.
    for (uint64_t v : {0ull, 1ull, 12499ull, 12500ull, 24999ull}) {
        EXPECT_EQ(Slot(backing, 300 + v, kPositionAttr),
                  (std::array<float, 4>{float(1000.0 + v), float(1000.0 + 2.0 * v), float(1000.0 - double(v)), w}))
            << v;
        EXPECT_EQ(Slot(backing, 300 + v, kNormalAttr), (std::array<float, 4>{0, 1, 0, 1})) << v;
    }
    {
        std::shared_ptr<void> holder;
        const uint8_t* d = backing.Vertices().DataStore().LockedData(holder);
        EXPECT_EQ(std::vector<uint8_t>(d, d + 300 * 80), fillerBefore) << "the neighbour's vertices stay";
    }

    // The recorded range is what the next change pass copies into the drawn buffer.
    ChangeOptions gl;
    gl.onGLThread = true;
    // One GL pass is enough after the earlier Publish. The front buffer read back from GL must
    // then equal the RAM copy byte for byte.
    ASSERT_TRUE(backing.HandleChanges(gl));
    VBODataStore& store = backing.Vertices().DataStore();
    std::vector<uint8_t> ram;
    {
        std::shared_ptr<void> holder;
        const uint8_t* d = store.LockedData(holder);
        ram.assign(d, d + store.FrontSize());
    }
    EXPECT_EQ(ReadBack(store.FrontBuffer(), store.FrontSize()), ram);

    // A second call keeps the pool; a range past the level is cut at its end.
    VertexStreamGroup* first = pool.get();
    // The flags are not set again: this write works because the first call left the position bit
    // in place. Vertices 24990 to 24999 are written, so the last gets x = -5 + 24999 = 24994,
    // while 24989 keeps 25989.
    Retarget(level, -5.0);
    level.fChangedRanges[0] = {{24990, 30000}};
    ASSERT_TRUE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
    EXPECT_EQ(pool.get(), first);
    EXPECT_EQ(Slot(backing, 300 + 24999, kPositionAttr)[0], float(-5.0 + 24999));
    EXPECT_EQ(Slot(backing, 300 + 24989, kPositionAttr)[0], float(1000.0 + 24989)) << "outside the range";
}

TEST_F(VertexStreamUpdateTest, LayoutsAndFlagsChooseWhatIsWritten)
{
    struct Case {
        int32_t format;
        uint8_t flags;
        bool position;
        bool normal;
    };
    const Case cases[] = {
        {0, 0x01, true, false}, {0, 0x02, false, true}, {1, 0x03, true, true},
        {2, 0x03, true, false},  // no normal slot
        {3, 0x03, true, false},  // positions only
        {0, 0x08, false, false},
    };
    for (const Case& c : cases) {
        SceneObject scene;
        scene.object.fDirectBuild = 1;
        InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
        Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2)}));
        BatchBacking backing(&engine.systems, c.format);
        backing.AllocateMesh(mesh, instance, 0);
        // The last of the four vertices. Retarget gives it x = 7 + 3 = 10, and fNormals[9] is the
        // x of its normal.
        const uint64_t at = instance.RenderData(mesh)->GetVertexBlock(0)->fBlockOffset + 3;
        const std::array<float, 4> position = Slot(backing, at, kPositionAttr);
        DetailLevel& level = mesh.fDetailLevels[0];
        Retarget(level, 7.0);
        level.fNormals[9] = 0.5;  // differs from any earlier normal
        level.fUpdateFlags = c.flags;
        level.fChangedRanges[0] = {{0, 4}};
        std::shared_ptr<VertexStreamGroup> pool;
        // The call succeeds in all six cases, even when the layout has no place for the requested
        // normal or when 0x08 comes without an index range being set.
        ASSERT_TRUE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
        EXPECT_EQ(Slot(backing, at, kPositionAttr)[0] == 10.0f, c.position) << c.format << " " << int(c.flags);
        if (!c.position) {
            EXPECT_EQ(Slot(backing, at, kPositionAttr), position);
        }
        // Slot must not be asked for a normal that the layout lacks, as its offset is negative.
        if (backing.Format().offsets[kNormalAttr] >= 0) {
            EXPECT_EQ(Slot(backing, at, kNormalAttr)[0] == 0.5f, c.normal) << c.format << " " << int(c.flags);
        }
        EXPECT_EQ(bool(pool), c.position || c.normal) << "no pool without vertex work";
    }
}

// An empty range is recorded for the upload like any other and writes nothing.
TEST_F(VertexStreamUpdateTest, AnEmptyRangeIsRecordedAndWritesNothing)
{
    SceneObject scene;
    scene.object.fDirectBuild = 1;
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2)}));
    BatchBacking backing(&engine.systems, 0);
    backing.AllocateMesh(mesh, instance, 0);
    const uint64_t base = instance.RenderData(mesh)->GetVertexBlock(0)->fBlockOffset;
    const std::array<float, 4> before = Slot(backing, base + 2, kPositionAttr);
    DetailLevel& level = mesh.fDetailLevels[0];
    Retarget(level, 7.0);
    level.fUpdateFlags = 0x01;
    level.fChangedRanges[0] = {{2, 2}, {3, 4}};
    // Allocation may have recorded ranges already, so the new ones are looked for after this
    // count.
    const size_t recorded = backing.ChangedVertexRanges().size();
    std::shared_ptr<VertexStreamGroup> pool;
    ASSERT_TRUE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
    const auto ranges = backing.ChangedVertexRanges();
    ASSERT_EQ(ranges.size(), recorded + 2);
    EXPECT_EQ(ranges[recorded], std::make_pair(base + 2, base + 2));
    EXPECT_EQ(ranges[recorded + 1], std::make_pair(base + 3, base + 4));
    // Had {2, 2} been taken as one vertex, its position would now start with 9, 11, 5.
    EXPECT_EQ(Slot(backing, base + 2, kPositionAttr), before);
}

TEST_F(VertexStreamUpdateTest, RefusesObjectsThatAreNotDirectBuildAndPairsWithoutBlocks)
{
    SceneObject scene;
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    Mesh& mesh = scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(4, 2), MakeLevel(3, 1)}));
    std::shared_ptr<VertexStreamGroup> pool;
    // Asks for positions, normals and indices together, so a refused call that still did part of
    // the work could show in the flags.
    mesh.fDetailLevels[0].fUpdateFlags = 0x0B;
    mesh.fDetailLevels[0].fChangedRanges[0] = {{0, 4}};
    // Set first, so that missing render data, blocks or levels cause the next three refusals, and
    // not this field.
    scene.object.fDirectBuild = 1;
    EXPECT_FALSE(UpdateVertexAttributeStream(mesh, instance, 0, pool)) << "no render data";
    BatchBacking backing(&engine.systems, 0);
    backing.AllocateMesh(mesh, instance, 0);
    EXPECT_FALSE(UpdateVertexAttributeStream(mesh, instance, 1, pool)) << "no blocks for level 1";
    EXPECT_FALSE(UpdateVertexAttributeStream(mesh, instance, 5, pool)) << "no such level";
    // Level 0 has its blocks by now, which leaves the cleared field as the reason to refuse.
    scene.object.fDirectBuild = 0;
    EXPECT_FALSE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
    EXPECT_EQ(mesh.fDetailLevels[0].fUpdateFlags, 0x0B) << "nothing changed";
    EXPECT_FALSE(pool);
}

TEST_F(VertexStreamUpdateTest, IndicesAreRebasedInTheirRangesOnly)
{
    SceneObject scene;
    scene.object.fDirectBuild = 1;
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(500, 1)}));
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(6, 3)}));
    Mesh& filler = scene.object.fSolid[0];
    Mesh& mesh = scene.object.fSolid[1];
    BatchBacking backing(&engine.systems, 2);
    backing.AllocateMesh(filler, instance, 0);
    backing.AllocateMesh(mesh, instance, 0);
    const MemBlock* block = instance.RenderData(mesh)->GetIndexBlock(0);
    ASSERT_EQ(instance.RenderData(mesh)->GetVertexBlock(0)->fBlockOffset, 500u);
    const std::vector<uint32_t> before = StoredIndices(backing, block);

    DetailLevel& level = mesh.fDetailLevels[0];
    level.fIndices = {5, 4, 3, 2, 1, 0, 9, 1, 2};  // 9 lies outside the level's six vertices
    level.fUpdateFlags = 0x08;
    // Counts places in fIndices, here 3 to 7. A stored index is the vertex number plus the start
    // of the vertex block, so the 2 at place 3 becomes 502. Place 6 holds the refused 9 and keeps
    // its former value.
    level.fChangedRanges[1] = {{3, 8}};
    // The two states start out different, so the equality checked at the end can come from the
    // call alone.
    level.fState = 8;
    level.fAppliedState = 0;
    std::shared_ptr<VertexStreamGroup> pool;
    ASSERT_TRUE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
    std::vector<uint32_t> expected = before;
    expected[3] = 502, expected[4] = 501, expected[5] = 500, expected[7] = 501;
    EXPECT_EQ(StoredIndices(backing, block), expected) << "index 9 is refused, 8 is outside the range";
    // The bit is cleared, and the call returned true, although one index was refused.
    EXPECT_EQ(level.fUpdateFlags & 0x08, 0);
    EXPECT_EQ(level.fAppliedState, 8) << "the state the indices were rebased in";
}

TEST_F(VertexStreamUpdateTest, LineMeshesRebaseTheTwoIndicesTheyKeepOfEveryThree)
{
    SceneObject scene;
    scene.object.fDirectBuild = 1;
    InstanceMetaData& instance = scene.AddInstance(Translation(0, 0, 0));
    scene.object.AddMesh(kSolidClass, MakeMesh({MakeLevel(100, 1)}));
    DetailLevel six = MakeLevel(6, 0);
    six.fIndices = {0, 1, 2, 3, 4, 5, 0, 2, 4};
    Mesh lines = MakeMesh({six});
    // Set before allocation, because it decides the block size: each triple stores its first two
    // indices, so nine source indices take six places.
    lines.fKind = 2;
    scene.object.AddMesh(kSolidClass, std::move(lines));
    Mesh& filler = scene.object.fSolid[0];
    Mesh& mesh = scene.object.fSolid[1];
    BatchBacking backing(&engine.systems, 3);
    backing.AllocateMesh(filler, instance, 0);
    backing.AllocateMesh(mesh, instance, 0);
    const MemBlock* block = instance.RenderData(mesh)->GetIndexBlock(0);
    ASSERT_EQ(block->fEntityCount, 6u);
    const MemBlock* next = instance.RenderData(filler)->GetIndexBlock(0);
    const std::vector<uint32_t> neighbour = StoredIndices(backing, next);

    DetailLevel& level = mesh.fDetailLevels[0];
    level.fIndices = {5, 4, 3, 2, 1, 0, 1, 3, 5};
    level.fUpdateFlags = 0x08;
    // This range is in source indices, not stored ones. The triples (5, 4, 3), (2, 1, 0), (1, 3,
    // 5) keep 5, 4, then 2, 1, then 1, 3, each plus the vertex block's start of 100.
    level.fChangedRanges[1] = {{0, 9}};
    std::shared_ptr<VertexStreamGroup> pool;
    ASSERT_TRUE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
    EXPECT_EQ(StoredIndices(backing, block), (std::vector<uint32_t>{105, 104, 102, 101, 101, 103}));
    EXPECT_EQ(StoredIndices(backing, next), neighbour);

    // A range ending on a dropped index leaves the next triple's stored indices alone.
    level.fIndices = {0, 1, 4, 3, 4, 5, 0, 2, 4};
    // Needed again, as an index update clears this bit.
    level.fUpdateFlags = 0x08;
    // The first triple maps to stored places 0 and 1, and its third index is dropped. The second
    // triple now begins 3, 4, but the store must keep 102, 101 from the call before.
    level.fChangedRanges[1] = {{0, 3}};
    ASSERT_TRUE(UpdateVertexAttributeStream(mesh, instance, 0, pool));
    EXPECT_EQ(StoredIndices(backing, block), (std::vector<uint32_t>{100, 101, 102, 101, 101, 103}));
}
