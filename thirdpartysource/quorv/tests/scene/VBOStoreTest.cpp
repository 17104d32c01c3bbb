/*
 * Exercises a double-buffered vertex store that keeps a RAM copy and publishes it to GL buffers,
 * the guarded compare helpers, and a block allocator built on such a store. Data goes into RAM
 * with Copy or Insert, is flushed into the mapped back buffer, and becomes the front buffer at
 * Swap; the tests then read the GL buffer back and compare bytes. The allocator tests count in
 * entities rather than bytes and check the exact list of used and free blocks after each change.
 * Most of them pass null engine systems, since block bookkeeping and the RAM copy need no mapping.
 * Several cases depend on exact growth arithmetic, so changing a minimum, a maximum or an insert
 * size shifts the expected offsets.
 */
#include "geometryengine/VBODataStore.h"
#include "geometryengine/VBOManager.h"

#include "SceneFixture.h"

#include "common/EngineExceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>
#include <vector>

using namespace Quorv;
using QuorvTest::GLTest;
using QuorvTest::ReadBack;
using QuorvTest::LogCapture;

namespace {


// Asks GL itself for the size instead of the store's own record. The result starts at -1, so a
// query that writes nothing cannot pass for a real size, and the array binding is left at 0
// afterwards.
GLint BufferSize(GLuint buffer)
{
    GLint size = -1;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

// Byte i is seed + 7 * i, cut to eight bits: seed 3 gives 3, 10, 17 and so on. As 7 is odd the
// sequence repeats only after 256 bytes, so a shifted copy is usually noticed, and two different
// seeds differ at each position.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// GoogleTest builds a new fixture object for each test, so the engine's video memory counter is
// not carried from one test to the next. The stores are locals of the test bodies and therefore go
// away before the engine they point to.
class VBODataStoreTest : public GLTest {
protected:
    QuorvTest::TestRenderEngine engine;
};

}  // namespace

TEST_F(VBODataStoreTest, FullCycleLeavesTheFrontBufferEqualToTheRamCopy)
{
    VBODataStore store(&engine.systems);
    EXPECT_EQ(store.FrontBuffer(), 0u) << "no GL object before the first map";
    const std::vector<uint8_t> bytes = Pattern(4000, 3);
    store.Resize(bytes.size());
    store.Copy(0, bytes.size(), bytes.data());

    ASSERT_NE(store.MapVBO(kWholeStore), nullptr);
    EXPECT_EQ(engine.videoMemory, 1 + 4000) << "two 1-byte buffers, then the back one orphaned to 4000";
    EXPECT_EQ(store.BackSize(), 4000u);
    store.FlushChanges();
    store.Unmap();
    EXPECT_FALSE(store.IsMapped());
    // Both names are saved before the swap, because afterwards the same getters answer with the
    // roles exchanged.
    const GLuint filled = store.BackBuffer();
    const GLuint previousFront = store.FrontBuffer();
    store.Swap();
    EXPECT_EQ(store.FrontBuffer(), filled);
    EXPECT_EQ(store.BackBuffer(), previousFront);
    // The sizes travel with the buffers: the 4000-byte one is now in front, and the 1-byte one
    // that was never given storage for data is behind it.
    EXPECT_EQ(store.FrontSize(), 4000u);
    EXPECT_EQ(store.BackSize(), 1u);
    EXPECT_EQ(engine.videoMemory, 4001);
    EXPECT_EQ(BufferSize(store.BackBuffer()), 1);
    EXPECT_EQ(ReadBack(store.FrontBuffer(), 4000), bytes) << "byte for byte after the swap";

    // A second cycle: the counter drops by the former front size - 1 at the swap.
    std::vector<uint8_t> changed = Pattern(4000, 99);
    // Seed 99 differs from seed 3 at each index, so stale contents in either buffer would fail the
    // comparisons below.
    store.Copy(0, changed.size(), changed.data());
    store.MapVBO(kWholeStore);
    store.FlushChanges();
    store.Unmap();
    // Both buffers are at full size between the map and the swap: 4000 in front plus 4000 behind.
    // The swap then cuts the old front to 1 byte, giving 8000 - 3999 = 4001.
    EXPECT_EQ(engine.videoMemory, 8000);
    EXPECT_EQ(ReadBack(store.FrontBuffer(), 4000), bytes) << "the front buffer is untouched until the swap";
    store.Swap();
    EXPECT_EQ(engine.videoMemory, 4001);
    EXPECT_EQ(ReadBack(store.FrontBuffer(), 4000), changed);

    // Release gives up the GL buffers and the RAM copy together, which is why the data size is
    // checked along with the video memory.
    store.Release();
    EXPECT_EQ(engine.videoMemory, 0);
    EXPECT_EQ(store.FrontBuffer(), 0u);
    EXPECT_EQ(store.DataSize(), 0u);
}

// A zero-sized map still creates the two 1-byte buffers but returns null. A map on an already
// mapped store returns the current address and ignores the new size, so asking for 500 leaves the
// back buffer at 64.
TEST_F(VBODataStoreTest, MapOfZeroOrWhenMappedChangesNothing)
{
    VBODataStore store(&engine.systems);
    EXPECT_EQ(store.MapVBO(0), nullptr);
    EXPECT_EQ(engine.videoMemory, 2) << "the buffers exist, no storage was given";
    EXPECT_EQ(store.BackSize(), 1u);
    store.Resize(64);
    void* mapped = store.MapVBO(64);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(store.MapVBO(500), mapped);
    EXPECT_EQ(store.BackSize(), 64u);
    // Code 0 tests for equality, so this reads the mapped flag under its lock and expects it to be
    // 1.
    EXPECT_TRUE(GuardedCompare(store.MappedFlag(), 0, uint8_t(1), store.MappedLock()));
    store.Unmap();
    EXPECT_EQ(store.Mapped(), nullptr);
}

// Releasing a mapped store deletes the mapped buffer: the mapping ends with it,
// and the next map makes fresh buffers and maps them rather than answering the
// dead address.
TEST_F(VBODataStoreTest, ReleaseEndsTheMappingAndALaterMapMapsAfresh)
{
    VBODataStore store(&engine.systems);
    store.Resize(64);
    ASSERT_NE(store.MapVBO(64), nullptr);
    store.Release();
    EXPECT_FALSE(store.IsMapped());
    EXPECT_EQ(store.Mapped(), nullptr);
    // Release also emptied the RAM copy, so it is sized again. Using 32 instead of 64 lets the
    // size check below tell the new storage from the old.
    store.Resize(32);
    void* again = store.MapVBO(32);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(store.IsMapped());
    EXPECT_EQ(store.BackSize(), 32u);
    store.Unmap();
    store.Release();
}

// Each bad call is reported in the log and otherwise ignored, with no exception. The cases are a
// copy before any Resize, a flush with nothing mapped, and copies that run past the end of the
// data.
TEST_F(VBODataStoreTest, FailedChecksSkipTheCopy)
{
    LogCapture log;
    VBODataStore store(&engine.systems);
    const uint8_t byte = 1;
    store.Copy(0, 1, &byte);
    EXPECT_NE(log.Text().find("Invalid VBO Pointer! Quorv::VBODataStore::Copy#"), std::string::npos);
    store.Resize(16);
    store.MapVBO(0);  // buffers exist, nothing mapped
    store.FlushChanges();
    EXPECT_NE(log.Text().find("fail! Quorv::VBODataStore::FlushChanges#"), std::string::npos);
    // Both copies end one byte past the 16 available: 0 + 17 and 10 + 7 are each 17. The second
    // starts inside the range, so checking the offset alone would not catch it.
    const std::vector<uint8_t> big(17, 5);
    store.Copy(0, big.size(), big.data());
    store.Copy(10, 7, big.data());
    EXPECT_NE(log.Text().find("copy out of range"), std::string::npos);
    std::shared_ptr<void> holder;
    const uint8_t* data = store.LockedData(holder);
    // The source bytes are 5, so a partial write by either refused copy would show up among the
    // zeros that Resize put there.
    EXPECT_EQ(std::vector<uint8_t>(data, data + 16), std::vector<uint8_t>(16, 0)) << "nothing was written";
}

// A 1-byte mapping is the same size as an unfilled buffer; it is logged as unexpected but still
// carried out, so the store has to be unmapped as usual.
TEST_F(VBODataStoreTest, AMappingOfOneByteIsReportedAtItsCheckLine)
{
    LogCapture log;
    VBODataStore store(&engine.systems);
    store.Resize(1);
    EXPECT_NE(store.MapVBO(1), nullptr) << "the report does not stop the mapping";
    // The other log checks stop at the hash sign, while this one also pins the digits after it.
    // Moving that check within MapVBO means updating the expected text.
    EXPECT_NE(log.Text().find("unexpected Quorv::VBODataStore::MapVBO#198"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("MapVBO#199"), std::string::npos) << "the size is far below the limit";
    store.Unmap();
}

TEST_F(VBODataStoreTest, ResizeKeepsLeadingBytesAndZeroesNewOnes)
{
    // Null systems are enough here because only the RAM copy is used and nothing is mapped.
    VBODataStore store(nullptr);
    store.Resize(8);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    store.Copy(0, 8, bytes);
    // Shrinking to 3 must really forget bytes 4 to 8. If growing back to 6 merely exposed the old
    // storage, 4, 5 and 6 would reappear where zeros are expected.
    store.Resize(3);
    store.Resize(6);
    std::shared_ptr<void> holder;
    const uint8_t* data = store.LockedData(holder);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 6), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0}));
}

// The second argument picks the comparison by number, with the stored value on the left. Codes
// outside 0 to 7 give false.
TEST(GuardedValues, ComparisonCodes)
{
    std::mutex mutex;
    const int32_t value = -3;
    // For -3 against 2, codes 1, 2, 3 and 6 hold. Code 7 is a bitwise and: -3 ends in binary 01,
    // so it shares no bit with 2 and is false, but shares the lowest bit with 1 and is true.
    const bool expected[8] = {false, true, true, true, false, false, true, false};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(GuardedCompare(&value, code, 2, mutex), expected[code]) << code;
    EXPECT_FALSE(GuardedCompare(&value, 8, 2, mutex));
    EXPECT_TRUE(GuardedCompare(&value, 7, 1, mutex)) << "-3 & 1";
    const int32_t zero = 0;
    EXPECT_FALSE(GuardedCompare(&zero, 6, 0, mutex));
    const uint8_t byte = 200;
    // As a signed byte 200 would be -56, which is not greater than 100, so the comparison has to
    // be made in the unsigned type.
    EXPECT_TRUE(GuardedCompare(&byte, 4, uint8_t(100), mutex)) << "bytes compare unsigned";
    int32_t target = 5;
    // The new value is stored only when the comparison holds: 5 equals 4 fails and the target
    // stays 5. Code 5 accepts equal values, so 5 against 5 succeeds and writes 9.
    EXPECT_FALSE(GuardedCompareAndSet(&target, 0, 4, 9, mutex));
    EXPECT_EQ(target, 5);
    EXPECT_TRUE(GuardedCompareAndSet(&target, 5, 5, 9, mutex));
    EXPECT_EQ(target, 9);
    uint32_t flag = 1;
    // The exchange returns the value it replaced, so a caller can read and clear a flag under one
    // lock.
    EXPECT_EQ(GuardedExchange(&flag, 0u, mutex), 1u);
    EXPECT_EQ(flag, 0u);
}

namespace {

// A plain copy of a block's offset, count and free state. Holding values instead of pointers keeps
// a snapshot comparable after the manager merges or removes its own records.
struct Span {
    uint64_t offset, count;
    bool free;
    bool operator==(const Span& other) const
    {
        return offset == other.offset && count == other.count && free == other.free;
    }
};
// GoogleTest uses this to print failed comparisons. It has to stay in the same namespace as Span,
// or argument-dependent lookup will not find it.
std::ostream& operator<<(std::ostream& out, const Span& s)
{
    return out << "(" << s.offset << "," << s.count << (s.free ? ",free)" : ",used)");
}

// Keeps the manager's own iteration order, so the expected lists check the ordering by offset as
// well as the contents.
std::vector<Span> Spans(const VBOManager& manager)
{
    std::vector<Span> spans;
    for (const MemBlock& block : manager.MemBlocks())
        spans.push_back({block.fBlockOffset, block.fEntityCount, block.fFree});
    return spans;
}

class VBOManagerTest : public GLTest {};

}  // namespace

// 2400 bytes at 40 per entity are 60 entities, and growth doubles the sum of allocated and
// requested: (0 + 60) * 2 = 120. The RAM copy covers the free half too, hence 120 * 40 = 4800
// bytes.
TEST_F(VBOManagerTest, FirstInsertGrowsByTheMultiplier)
{
    VBOManager manager(nullptr, 40, 10, 1000000);
    MemBlock* block = nullptr;
    const std::vector<uint8_t> bytes = Pattern(2400, 1);
    ASSERT_TRUE(manager.Insert(bytes.data(), bytes.size(), block));
    EXPECT_EQ(manager.EntitiesAllocated(), 120u);
    EXPECT_EQ(Spans(manager), (std::vector<Span>{{0, 60, false}, {60, 60, true}}));
    EXPECT_EQ(manager.EntitiesFree(), 60u);
    EXPECT_FALSE(manager.Fragmented());
    EXPECT_FALSE(manager.FreeBlocksFragmented());
    EXPECT_EQ(manager.DataStore().DataSize(), 4800u);
    std::shared_ptr<void> holder;
    const uint8_t* data = manager.DataStore().LockedData(holder);
    EXPECT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0);
    EXPECT_TRUE(manager.VerifyData(true, true, true, true));
}

TEST_F(VBOManagerTest, FitPrefersTheSecondLargestFreeBlockWhenItIsBigEnough)
{
    VBOManager manager(nullptr, 4, 10, 1000000);
    // Build: [0,100) free, [100,110) used, [110,160) free, [160,...) used.
    MemBlock *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(100), a));
    ASSERT_TRUE(manager.Insert(uint64_t(10), b));
    ASSERT_TRUE(manager.Insert(uint64_t(50), c));
    // The first insert grew the buffer to 200, and 160 are handed out by now, so this is 40. Using
    // up the tail matters: left free, it would merge with the third block once that is deleted.
    const uint64_t rest = manager.EntitiesFree();
    ASSERT_TRUE(manager.Insert(rest, d));
    ASSERT_TRUE(manager.Delete(a));
    ASSERT_TRUE(manager.Delete(c));
    EXPECT_EQ(a, nullptr);
    ASSERT_EQ(Spans(manager), (std::vector<Span>{{0, 100, true}, {100, 10, false}, {110, 50, true},
                                                  {160, rest, false}}));
    EXPECT_TRUE(manager.Fragmented());
    {
        // Exactly the second-largest block's size still prefers it.
        MemBlock* fifty = nullptr;
        ASSERT_TRUE(manager.Insert(uint64_t(50), fifty));
        EXPECT_EQ(fifty->fBlockOffset, 110u);
        // Deleting it restores the 50-entity gap, so the next insert sees the same two free
        // blocks.
        ASSERT_TRUE(manager.Delete(fifty));
    }
    MemBlock* forty = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(40), forty));
    EXPECT_EQ(forty->fBlockOffset, 110u) << "the 50-entity block is big enough";
    MemBlock* sixty = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(60), sixty));
    EXPECT_EQ(sixty->fBlockOffset, 0u) << "only the 100-entity block holds 60";
    const uint64_t before = manager.EntitiesAllocated();
    // The remaining gaps are 40 and 10, so neither holds 120. The last block is used, so the new
    // space begins at the old end, offset 200, as a separate free block.
    MemBlock* big = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(120), big));
    EXPECT_GT(manager.EntitiesAllocated(), before) << "no free block holds 120: the buffer grows";
    EXPECT_EQ(big->fBlockOffset, before);
    EXPECT_TRUE(manager.FreeBlocksFragmented()) << "growth behind a used last block appends a free block";
    EXPECT_TRUE(manager.VerifyData(true, true, true, true));
}

// A zero-sized insert succeeds with the manager's shared empty block, which can be deleted without
// changing the free count. 41 bytes leave a remainder of 1 at 40 per entity, so that insert fails
// before anything is allocated.
TEST_F(VBOManagerTest, ZeroSizeAndMisalignedInsertionsLeaveTheManagerAlone)
{
    LogCapture log;
    VBOManager manager(nullptr, 40, 10, 1000000);
    // The address 1 is only a non-null marker that shows whether Insert overwrote the pointer; it
    // must never be dereferenced.
    MemBlock* block = reinterpret_cast<MemBlock*>(1);
    EXPECT_TRUE(manager.Insert(nullptr, 0, block));
    EXPECT_EQ(block, manager.EmptyBlock());
    EXPECT_EQ(manager.EntitiesAllocated(), 0u);
    EXPECT_TRUE(manager.Delete(block));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(manager.EntitiesFree(), 0u);

    MemBlock* odd = reinterpret_cast<MemBlock*>(1);
    EXPECT_FALSE(manager.Insert(nullptr, 41, odd));
    EXPECT_EQ(odd, nullptr);
    EXPECT_TRUE(manager.MemBlocks().empty());
    EXPECT_NE(log.Text().find("Attempting to insert non entity aligned data! Quorv::VBOManager::Insert#"),
              std::string::npos);
    MemBlock* none = nullptr;
    EXPECT_FALSE(manager.Delete(none));
}

TEST_F(VBOManagerTest, TheMaximumStopsGrowth)
{
    {
        VBOManager small(nullptr, 4, 100, 1000);
        MemBlock* block = nullptr;
        ASSERT_TRUE(small.Insert(uint64_t(10), block));
        EXPECT_EQ(small.EntitiesAllocated(), 100u) << "(0 + 10) * 2 = 20, raised to the minimum";
    }
    VBOManager manager(nullptr, 4, 10, 100);
    MemBlock* block = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(60), block));
    EXPECT_EQ(manager.EntitiesAllocated(), 100u) << "(0 + 60) * 2 = 120, cut to the maximum";
    // Entities that are already free count towards the request: 60 in use plus 40 just reach the
    // maximum of 100, and 41 would pass it.
    EXPECT_TRUE(manager.CanGrowFor(40));
    EXPECT_FALSE(manager.CanGrowFor(41));
    MemBlock* tooBig = reinterpret_cast<MemBlock*>(1);
    EXPECT_FALSE(manager.Insert(uint64_t(41), tooBig));
    EXPECT_EQ(tooBig, nullptr);
    EXPECT_EQ(Spans(manager), (std::vector<Span>{{0, 60, false}, {60, 40, true}}));
    EXPECT_TRUE(manager.HasFreeBlockFor(40));
    EXPECT_FALSE(manager.HasFreeBlockFor(41));
}

TEST_F(VBOManagerTest, FreeingBetweenTwoFreeBlocksMergesAllThree)
{
    VBOManager manager(nullptr, 4, 10, 1000000);
    MemBlock* blocks[4] = {};
    for (MemBlock*& block : blocks)
        ASSERT_TRUE(manager.Insert(uint64_t(10), block));
    // The third insert grew the buffer from 20 to (20 + 10) * 2 = 60, so after four blocks of 10
    // the free tail is [40,60).
    const uint64_t tail = manager.EntitiesFree();
    ASSERT_TRUE(manager.Delete(blocks[0]));
    ASSERT_TRUE(manager.Delete(blocks[2]));
    const uint64_t freeBefore = manager.EntitiesFree();
    ASSERT_TRUE(manager.Delete(blocks[1]));
    // The free count rises by the deleted block's 10 entities only, as the neighbours it merges
    // with were counted already. The number of free blocks drops from three to two.
    EXPECT_EQ(manager.EntitiesFree(), freeBefore + 10);
    EXPECT_EQ(Spans(manager), (std::vector<Span>{{0, 30, true}, {30, 10, false}, {40, tail, true}}));
    EXPECT_EQ(manager.FreeBlocks().size(), 2u);
    EXPECT_TRUE(manager.VerifyData(true, true, true, true));

    // Freeing the last used block merges it with both sides; the trailing
    // block can then be given back whole.
    ASSERT_TRUE(manager.Delete(blocks[3]));
    EXPECT_EQ(Spans(manager), (std::vector<Span>{{0, 40 + tail, true}}));
    manager.ReleaseTrailingFreeBlock();
    EXPECT_TRUE(manager.MemBlocks().empty());
    EXPECT_EQ(manager.EntitiesAllocated(), 0u);
    EXPECT_EQ(manager.EntitiesFree(), 0u);
    EXPECT_EQ(manager.DataStore().DataSize(), 0u);
}

TEST_F(VBOManagerTest, GrowthExtendsAFreeLastBlockAndTrimKeepsAUsedOne)
{
    VBOManager manager(nullptr, 4, 10, 1000000);
    MemBlock *a = nullptr, *b = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(30), a));  // 60 allocated, [30,60) free
    ASSERT_TRUE(manager.Insert(uint64_t(50), b));  // grows: (60 + 50) * 2 = 220; the free tail is extended
    EXPECT_EQ(manager.EntitiesAllocated(), 220u);
    EXPECT_EQ(Spans(manager), (std::vector<Span>{{0, 30, false}, {30, 50, false}, {80, 140, true}}));
    EXPECT_FALSE(manager.FreeBlocksFragmented());
    // Trimming removes the 140 free entities at the end and shrinks the RAM copy as well, to 80 *
    // 4 = 320 bytes.
    manager.ReleaseTrailingFreeBlock();
    EXPECT_EQ(manager.EntitiesAllocated(), 80u);
    EXPECT_EQ(manager.EntitiesFree(), 0u);
    EXPECT_EQ(manager.DataStore().DataSize(), 320u);
    manager.ReleaseTrailingFreeBlock();
    EXPECT_EQ(manager.EntitiesAllocated(), 80u) << "the last block is used: nothing happens";
}

TEST_F(VBOManagerTest, DoubleDeleteAndForeignBlocksAreRefused)
{
    LogCapture log;
    VBOManager manager(nullptr, 4, 10, 1000000);
    MemBlock* block = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(5), block));
    // Delete sets the pointer it is given to null, so a second delete of the same block can only
    // be tried through a copy.
    MemBlock* alias = block;
    ASSERT_TRUE(manager.Delete(block));
    EXPECT_FALSE(manager.Delete(alias)) << "already free";
    EXPECT_NE(log.Text().find("block should not be free Quorv::VBOManager::Delete#"), std::string::npos);
    // Its offset 0 matches that of a block the manager does own, so a matching offset must not be
    // enough for the manager to accept a record.
    MemBlock stranger(0, 4, false);
    MemBlock* foreign = &stranger;
    EXPECT_FALSE(manager.Delete(foreign));
    EXPECT_TRUE(manager.VerifyData(true, true, true, true));
    EXPECT_EQ(manager.EntitiesFree(), manager.EntitiesAllocated());
}

// A record that is not the manager's fails the handle check; each of the two
// setters reports it under its own name, whether or not the count changes.
TEST_F(VBOManagerTest, TheCountAndFreeSettersReportUnderTheirOwnNames)
{
    VBOManager manager(nullptr, 4, 10, 1000000);
    MemBlock stranger(0, 4, false);
    struct Case {
        const char* name;
        bool sameCount;
    };
    for (const Case& c : {Case{"SetAppropriateEntityCount", true}, Case{"SetAppropriateEntityCount", false},
                          Case{"SetAppropriateMemBlockFree", true}}) {
        // A fresh capture for each case keeps an earlier report from satisfying a later search for
        // the same name.
        LogCapture log;
        if (std::string(c.name) == "SetAppropriateEntityCount")
            manager.SetAppropriateEntityCount(&stranger, c.sameCount ? stranger.fEntityCount : 6, false);
        else
            manager.SetAppropriateMemBlockFree(&stranger, false);
        EXPECT_NE(log.Text().find(std::string("??? Quorv::VBOManager::") + c.name + "#"), std::string::npos)
            << c.name << " " << c.sameCount << ": " << log.Text();
    }
}

TEST_F(VBOManagerTest, RandomChurnMatchesAnIntervalModel)
{
    // Model: one owner per entity (-1 free); the manager's used blocks must be
    // exactly the model's blocks and its free blocks the maximal free runs.
    std::mt19937 random(42);
    VBOManager manager(nullptr, 16, 100, 20000);
    std::vector<int> owner;
    std::vector<MemBlock*> live;
    for (int step = 0; step < 3000; ++step) {
        // Three draws in five insert, so the store tends to fill up and refusals get tested too.
        // An empty list forces an insert, which also keeps the modulo in the other branch from
        // dividing by zero.
        if (live.empty() || random() % 5 < 3) {
            MemBlock* block = nullptr;
            const uint64_t n = 1 + random() % 300;
            if (manager.Insert(n, block)) {
                // Insert may have grown the buffer, so the model is extended first, with the new
                // entities marked free.
                owner.resize(manager.EntitiesAllocated(), -1);
                for (uint64_t e = block->fBlockOffset; e < block->fBlockOffset + n; ++e) {
                    ASSERT_EQ(owner[e], -1) << "handed out twice";
                    owner[e] = static_cast<int>(live.size());
                }
                live.push_back(block);
            } else {
                EXPECT_FALSE(manager.HasFreeBlockFor(n)) << "refused although a free block holds it";
                EXPECT_EQ(block, nullptr);
            }
        } else {
            // The model is cleared before Delete because the block's offset and count are read
            // through a pointer that Delete sets to null.
            const size_t index = random() % live.size();
            for (uint64_t e = live[index]->fBlockOffset; e < live[index]->fBlockOffset + live[index]->fEntityCount; ++e)
                owner[e] = -1;
            ASSERT_TRUE(manager.Delete(live[index]));
            // Keep the model's owner numbers equal to positions in `live`.
            if (index + 1 != live.size()) {
                live[index] = live.back();
                for (uint64_t e = live[index]->fBlockOffset; e < live[index]->fBlockOffset + live[index]->fEntityCount; ++e)
                    owner[e] = static_cast<int>(index);
            }
            live.pop_back();
        }
        if (step % 97 == 0 && random() % 2 == 0) {
            manager.ReleaseTrailingFreeBlock();
            // Only free entities are cut off, so the owner numbers that remain still match
            // positions in the live list.
            owner.resize(manager.EntitiesAllocated());
        }
        // Expected spans from the model.
        std::vector<Span> expected;
        // Each run of equal owners becomes one span. Neighbouring used blocks have different
        // owners and stay apart, while adjoining free entities join into one, so a missed merge in
        // the manager shows up as an extra span.
        for (size_t e = 0; e < owner.size();) {
            size_t end = e + 1;
            while (end < owner.size() && owner[end] == owner[e])
                ++end;
            expected.push_back({e, end - e, owner[e] == -1});
            e = end;
        }
        ASSERT_EQ(Spans(manager), expected) << "step " << step;
        ASSERT_TRUE(manager.VerifyData(true, true, true, true)) << "step " << step;
        uint64_t freeCount = 0;
        for (int o : owner)
            freeCount += o == -1;
        ASSERT_EQ(manager.EntitiesFree(), freeCount);
    }
}

TEST_F(VBOManagerTest, DumpShowsUsedBlocksWithTheirContents)
{
    VBOManager manager(nullptr, 4, 4, 1000);
    MemBlock* block = nullptr;
    // The last value does not fit a signed 32-bit integer, so it would print as negative if the
    // dump did not treat 4-byte entities as unsigned.
    const uint32_t indices[3] = {7, 8, 4000000000u};
    ASSERT_TRUE(manager.Insert(indices, sizeof indices, block));
    const std::string dump = manager.Dump();
    EXPECT_NE(dump.find("fBytesPerEntity = 4\nfEntitiesAllocated = 6\nfEntitiesFree = 3\nfMaxEntities = 1000\n"
                        "fFragmented = 0\nfFreeBlocksFragmented = 0\nfMemBlocks = \n\tDUMP MemBlocks "),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\tfBlockOffset = 0\n\tfEntityCount = 3\n\tfFree = 0\n\t\t7 8 4000000000 \n"), std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("fBlockOffset = 3"), std::string::npos) << "free blocks are skipped";

    VBOManager floats(nullptr, 8, 2, 1000);
    // These 8 bytes form a single entity, and the dump shows them as floats with six decimals.
    const float values[2] = {1.5f, -2.0f};
    ASSERT_TRUE(floats.Insert(values, sizeof values, block));
    EXPECT_NE(floats.Dump().find("\t\t1.500000 -2.000000 \n"), std::string::npos);
}

TEST_F(VBOManagerTest, PublishedBuffersEqualTheRamCopy)
{
    // Declared before the manager so that it is destroyed after it; the manager is given a pointer
    // to its systems.
    QuorvTest::TestRenderEngine engine;
    VBOManager manager(&engine.systems, 32, 100, 100000);
    std::vector<MemBlock*> blocks(5, nullptr);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // The blocks hold 10 to 14 entities, 60 in total, within the minimum allocation of 100.
        // The mapped part therefore ends at 60 * 32 = 1920 bytes and leaves out the free tail.
        const std::vector<uint8_t> bytes = Pattern(32 * (10 + i), static_cast<uint8_t>(i));
        ASSERT_TRUE(manager.Insert(bytes.data(), bytes.size(), blocks[i]));
    }
    // This block has used neighbours on both sides, so its 11 entities stay a gap inside the
    // published range.
    manager.Delete(blocks[1]);
    ASSERT_NE(manager.MapUsed(), nullptr);
    const uint64_t mappedBytes = manager.DataStore().BackSize();
    EXPECT_EQ(mappedBytes, manager.MemBlocks().rbegin()->fBlockOffset * 32) << "up to the trailing free block";
    manager.FlushChanges();
    manager.DataStore().Unmap();
    manager.Swap();
    std::shared_ptr<void> holder;
    const uint8_t* data = manager.DataStore().LockedData(holder);
    const std::vector<uint8_t> ram(data, data + mappedBytes);
    holder.reset();
    EXPECT_EQ(ReadBack(manager.DataStore().FrontBuffer(), mappedBytes), ram);
    const VBOMemoryStats stats = manager.GetMemoryStats();
    // After the swap the front buffer has the mapped size and the back one is a single byte: 1921
    // in total. The gap is 352 bytes, so the GL fill ratio is about 0.82.
    EXPECT_EQ(stats.glBytes, mappedBytes + 1);
    EXPECT_EQ(stats.ramBytes, manager.EntitiesAllocated() * 32);
    EXPECT_EQ(stats.freeBufferBytes, 11u * 32) << "the freed block, not the trailing one";
    EXPECT_DOUBLE_EQ(stats.GLFillRatio(), 1.0 - double(11 * 32) / double(mappedBytes + 1));
    EXPECT_DOUBLE_EQ(stats.RamFillRatio(), 1.0 - double(stats.freeRamBytes) / double(stats.ramBytes));
    EXPECT_DOUBLE_EQ(VBOMemoryStats{}.GLFillRatio(), 1.0) << "nothing allocated";
    EXPECT_DOUBLE_EQ(VBOMemoryStats{}.RamFillRatio(), 1.0);
    manager.Clear(true);
    EXPECT_EQ(engine.videoMemory, 0);
}

TEST(VBOManagerSelfTest, ChurnEndsWithEverythingFree)
{
    EXPECT_TRUE(RunVBOManagerChurn(1));
}

TEST(VBOManagerSelfTest, TheConsoleTestRunsAMillionChurnsAndTenThousandThreadedRounds)
{
    // The default round counts are only compared here, because running them would take far too
    // long for a unit test; the calls below use small counts.
    const VBOManagerSelfTestRounds rounds;
    EXPECT_EQ(rounds.churn, 1000000u);
    EXPECT_EQ(rounds.threaded, 10000u);
    EXPECT_EQ(VBOManagerTestRounds().churn, rounds.churn);
    EXPECT_EQ(VBOManagerTestRounds().threaded, rounds.threaded);
    // Each round's worker is let go and may outlive it.
    EXPECT_TRUE(RunThreadedVBOManagerTest(1, 100000));
    EXPECT_TRUE(RunThreadedVBOManagerTest(20, 1000));
}

TEST_F(VBOManagerTest, AFailedAllocationRaisesTheMemoryExceptionAndChangesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stops the process instead of failing the allocation";
#else
    // The maximum lies above 2^31, so the huge request is not turned down by the size limit and
    // really reaches the allocation.
    VBOManager manager(nullptr, 80, 100, 0xFFFFFFFFu);
    MemBlock* block = nullptr;
    ASSERT_TRUE(manager.Insert(uint64_t(10), block));
    MemBlock* huge = reinterpret_cast<MemBlock*>(1);
    try {
        // 2^31 vertices of 80 bytes: far more than the machine has.
        manager.Insert(uint64_t(1) << 31, huge);
        FAIL() << "no exception";
    } catch (const Quorv_MemoryException& e) {
        EXPECT_NE(std::string(e.what()).find(" issued an out of memory exception"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("VBOManager.cpp"), std::string::npos);
    }
    EXPECT_EQ(huge, nullptr);
    // The bookkeeping must still describe the old buffer: 100 entities from the minimum and 100 *
    // 80 = 8000 bytes. Counts raised before the allocation succeeded would show up here.
    EXPECT_EQ(manager.EntitiesAllocated(), 100u);
    EXPECT_EQ(manager.DataStore().DataSize(), 8000u);
    EXPECT_TRUE(manager.VerifyData(true, true, true, true));
#endif
}
