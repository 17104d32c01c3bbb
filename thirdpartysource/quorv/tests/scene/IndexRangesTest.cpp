/*
 * Checks the bookkeeping that turns the index ranges of numbered slots into a list of merged
 * ranges, where slots whose ranges touch become one. The tests change slots through SetIndexRange,
 * the two clear calls and SetSlotCount, then read the result back with Merged, which also compares
 * the by-start map with the offset and count arrays. Model computes the same list from the slot
 * arrays alone, so an incremental update that drifts shows up as a difference. A slot has to
 * exist, through SetSlotCount or ReserveSlot, before a range can be stored in it.
 */
#include "common/IndexRanges.h"

#include "../gl/GLTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace Quorv;
using QuorvTest::LogCapture;

namespace {

using Range = std::pair<uint64_t, int32_t>;  // first index, count

// The merged ranges as (first index, count), sorted; checks the map agrees.
std::vector<Range> Merged(const IndexRanges& ranges)
{
    std::vector<Range> merged;
    for (size_t i = 0; i < ranges.RangeCount(); ++i) {
        // Offsets are four times the first index, so 24 stands for index 6. The remainder is
        // checked because the division below would round a misaligned offset down and hide it.
        EXPECT_EQ(ranges.RangeOffsets()[i] % 4, 0u);
        merged.emplace_back(ranges.RangeOffsets()[i] / 4, ranges.RangeCounts()[i]);
    }
    // The arrays promise no order by start, while the comparison with the map below needs one, so
    // the pairs are sorted first.
    std::sort(merged.begin(), merged.end());
    std::vector<Range> mapped;
    for (auto& [first, position] : ranges.RangesByStart()) {
        EXPECT_LT(position, ranges.RangeCount());
        // EXPECT_LT reports but does not return, so this guard keeps a bad position from reading
        // past the arrays. Such an entry gets the count -1 below, which no real range has, and the
        // comparison fails too.
        if (position < ranges.RangeCount()) {
            EXPECT_EQ(ranges.RangeOffsets()[position], first * 4);
        }
        mapped.emplace_back(first, position < ranges.RangeCount() ? ranges.RangeCounts()[position] : -1);
    }
    EXPECT_EQ(merged, mapped);
    return merged;
}

// Merges the slots' own ranges independently.
std::vector<Range> Model(const IndexRanges& ranges)
{
    std::vector<Range> slots;
    for (uint64_t s = 0; s < ranges.SlotCount(); ++s)
        if (ranges.Counts()[s] > 0)
            slots.emplace_back(ranges.Starts()[s], ranges.Counts()[s]);
    // Sorting by first index puts neighbours side by side, so one pass is enough to join them.
    // Slots with count 0 were left out above because they own no indices.
    std::sort(slots.begin(), slots.end());
    std::vector<Range> merged;
    for (auto& r : slots) {
        // Joins on exact contact: {0, 4} and {4, 4} become {0, 8}, while {0, 4} and {5, 4} stay
        // apart. Overlapping slots would not be joined, so the model relies on the slots being
        // disjoint.
        if (!merged.empty() && merged.back().first + merged.back().second == r.first)
            merged.back().second += r.second;
        else
            merged.push_back(r);
    }
    return merged;
}

// Module state is reset on both sides of a test, so nothing a test leaves behind reaches the next
// one and nothing left earlier reaches it.
class IndexRangesTest : public ::testing::Test {
protected:
    void SetUp() override { QuorvTest::ResetModuleState(); }
    void TearDown() override { QuorvTest::ResetModuleState(); }
};

}  // namespace

TEST_F(IndexRangesTest, MergeCases)
{
    // One SetIndexRange call together with the complete merged list expected right after it. Steps
    // build on each other within a table, so their order matters.
    struct Step {
        uint64_t slot, first;
        int32_t count;
        std::vector<Range> merged;
    };
    // Each table runs on a fresh record with slots 0..4.
    const std::vector<std::vector<Step>> tables = {
        // Adjacent slots join; dropping the head moves the start.
        {{0, 0, 6, {{0, 6}}}, {1, 6, 3, {{0, 9}}}, {0, 0, 0, {{6, 3}}}, {2, 20, 4, {{6, 3}, {20, 4}}}},
        // A slot inside a range, cleared, splits it.
        {{0, 0, 4, {{0, 4}}}, {1, 4, 4, {{0, 8}}}, {2, 8, 4, {{0, 12}}}, {1, 4, 0, {{0, 4}, {8, 4}}}},
        // Filling a gap joins both neighbours into one.
        {{0, 0, 4, {{0, 4}}}, {2, 8, 4, {{0, 4}, {8, 4}}}, {1, 4, 4, {{0, 12}}}},
        // The tail leaves: the range shrinks at its end.
        {{0, 10, 5, {{10, 5}}}, {1, 15, 5, {{10, 10}}}, {1, 15, 0, {{10, 5}}}},
        // Moving a slot: the old range leaves, the new one joins the next range downward.
        {{0, 0, 3, {{0, 3}}}, {1, 10, 3, {{0, 3}, {10, 3}}}, {0, 7, 3, {{7, 6}}}},
        // The joined range is not the last in the arrays (P moves N's position).
        {{3, 100, 1, {{100, 1}}}, {0, 0, 2, {{0, 2}, {100, 1}}}, {1, 4, 2, {{0, 2}, {4, 2}, {100, 1}}},
         {2, 2, 2, {{0, 6}, {100, 1}}}},
    };
    for (size_t t = 0; t < tables.size(); ++t) {
        IndexRanges ranges;
        ranges.SetSlotCount(5);
        for (const Step& step : tables[t]) {
            // Emptying a slot with count 0 also answers true, so the same check serves the steps
            // that add and the steps that remove.
            EXPECT_TRUE(ranges.SetIndexRange(step.slot, step.first, step.count));
            EXPECT_EQ(Merged(ranges), step.merged) << "table " << t << " slot " << step.slot;
            // Both totals must equal the sum over the merged ranges, so a join or a split may not
            // gain or lose indices. The last step of the first table gives 3 + 4 = 7.
            int32_t total = 0;
            for (auto& r : step.merged)
                total += r.second;
            EXPECT_EQ(ranges.RangeIndexCount(), total);
            EXPECT_EQ(ranges.IndexCount(), total);
        }
    }
}

TEST_F(IndexRangesTest, CountZeroKeepsTheSlotMarkedAndClearUnmarksIt)
{
    IndexRanges ranges;
    // Reserving slot 2 makes slots 0 to 2 exist, hence a count of 3, but marks none of them as
    // set.
    ranges.ReserveSlot(2);
    EXPECT_EQ(ranges.SlotCount(), 3u);
    EXPECT_FALSE(ranges.IsSet(2));
    EXPECT_TRUE(ranges.SetIndexRange(2, 30, 0));
    EXPECT_TRUE(ranges.IsSet(2));
    EXPECT_EQ(ranges.SetCount(), 1u);
    ranges.ClearIndexRange(2);
    EXPECT_FALSE(ranges.IsSet(2));
    EXPECT_EQ(ranges.SetCount(), 0u);
    // Asking about a slot far past the count answers false instead of failing.
    EXPECT_FALSE(ranges.IsSet(99));

    // Here the slot holds a live range, so clearing it has to take out the merged range and its 5
    // indices as well as the mark.
    ranges.SetIndexRange(1, 0, 5);
    ranges.ClearSlot(1);
    EXPECT_FALSE(ranges.IsSet(1));
    EXPECT_EQ(ranges.RangeCount(), 0u);
    EXPECT_EQ(ranges.IndexCount(), 0);
}

// A negative count is reported and stored as 0: the neighbours' ranges and the
// index count stay whole, and the slot takes a proper range afterwards.
TEST_F(IndexRangesTest, ANegativeCountIsReportedAndLeavesTheNeighboursWhole)
{
    LogCapture log;
    IndexRanges ranges;
    ranges.ReserveSlot(2);
    ASSERT_TRUE(ranges.SetIndexRange(0, 0, 10));
    ASSERT_TRUE(ranges.SetIndexRange(2, 20, 10));
    // The slot lies in the gap from 10 to 19. The call reports the count but still answers true,
    // so the result alone does not show that 0 was stored.
    EXPECT_TRUE(ranges.SetIndexRange(1, 10, -4));
    EXPECT_NE(log.Text().find("negative index count -4"), std::string::npos);
    EXPECT_EQ(ranges.Counts()[1], 0);
    EXPECT_EQ(ranges.IndexCount(), 20);
    EXPECT_EQ(Merged(ranges), (std::vector<Range>{{0, 10}, {20, 10}}));
    // A proper range now closes the gap: 10 + 10 + 10 indices become {0, 30}. That works only if
    // both neighbours were left whole.
    EXPECT_TRUE(ranges.SetIndexRange(1, 10, 10));
    EXPECT_EQ(Merged(ranges), (std::vector<Range>{{0, 30}}));
    EXPECT_EQ(ranges.IndexCount(), 30);
}

// A slot whose old range no merged range covers is reported when it changes,
// and the range before it is not cut.
TEST_F(IndexRangesTest, AnOldRangeOutsideTheMergedRangesIsReportedAndCutsNoNeighbour)
{
    LogCapture log;
    IndexRanges ranges;
    ranges.ReserveSlot(2);
    ASSERT_TRUE(ranges.SetIndexRange(0, 0, 10));
    ASSERT_TRUE(ranges.SetIndexRange(1, 20, 10));
    // Gives slot 2 an old range of 12 to 15 that no merged range contains: they cover 0 to 9 and
    // 20 to 29. The move below therefore has nothing to take it out of.
    ranges.SetSlotValues(2, 12, 4);
    EXPECT_TRUE(ranges.SetIndexRange(2, 40, 5));
    EXPECT_NE(log.Text().find("fail"), std::string::npos);
    EXPECT_EQ(Merged(ranges), (std::vector<Range>{{0, 10}, {20, 10}, {40, 5}}));
    // 10 + 10 + 5: the 4 indices of the uncovered old range were never part of this total and must
    // not be subtracted from it.
    EXPECT_EQ(ranges.RangeIndexCount(), 25);
}

TEST_F(IndexRangesTest, OverlapIsRefusedAndLeavesTheSlotWithoutARange)
{
    LogCapture log;
    IndexRanges ranges;
    ranges.SetSlotCount(3);
    ranges.SetIndexRange(0, 10, 10);
    ranges.SetIndexRange(1, 30, 5);
    // The old range 30 to 34 of slot 1 is gone even though the new one is refused, so the slot
    // ends up empty instead of falling back to it.
    EXPECT_FALSE(ranges.SetIndexRange(1, 15, 2)) << "inside slot 0";
    EXPECT_NE(log.Text().find("new range overlaps existing Quorv::IndexRanges::impl::SetIndexRange#"),
              std::string::npos);
    EXPECT_EQ(Merged(ranges), (std::vector<Range>{{10, 10}}));
    EXPECT_EQ(ranges.Counts()[1], 0);
    EXPECT_EQ(ranges.IndexCount(), 10);
    // Slot 0 covers 10 to 19. A start of 5 with 6 indices reaches index 10, one too far, and 19 is
    // still taken, but 20 is free because a range ends just before first + count.
    EXPECT_FALSE(ranges.SetIndexRange(2, 5, 6)) << "reaches into slot 0";
    EXPECT_FALSE(ranges.SetIndexRange(2, 19, 1)) << "the last index of slot 0";
    EXPECT_TRUE(ranges.SetIndexRange(2, 20, 1));
    // The refused slot can be set again without disturbing another slot's range.
    EXPECT_TRUE(ranges.SetIndexRange(1, 21, 4));
    // Three touching slots join: 10 + 1 + 4 = 15 indices from 10 on.
    EXPECT_EQ(Merged(ranges), (std::vector<Range>{{10, 15}}));
    EXPECT_EQ(Merged(ranges), Model(ranges));
}

TEST_F(IndexRangesTest, SlotBeyondTheCountIsReportedAndChangesNothing)
{
    LogCapture log;
    IndexRanges ranges;
    ranges.SetSlotCount(1);
    // The answer is true although nothing is stored, so a caller learns of the bad slot from the
    // log and not from the result.
    EXPECT_TRUE(ranges.SetIndexRange(4, 0, 3));
    EXPECT_EQ(ranges.SlotCount(), 1u);
    EXPECT_EQ(ranges.RangeCount(), 0u);
    EXPECT_EQ(ranges.SetCount(), 0u);
    ranges.ClearIndexRange(4);
    const std::string text = log.Text();
    EXPECT_NE(text.find("index range out of bounds"), std::string::npos);
    EXPECT_NE(text.find("attempt to clear an index out of bounds Quorv::IndexRanges::impl::ClearIndexRange#"),
              std::string::npos);
}

TEST_F(IndexRangesTest, ShrinkingTheSlotCountRemovesTheDroppedRanges)
{
    IndexRanges ranges;
    ranges.SetSlotCount(4);
    // The four slots touch and form one range of 40 indices. Dropping slots 2 and 3 must therefore
    // cut the tail of a shared range down to {0, 20}, not just delete a separate entry.
    for (uint64_t s = 0; s < 4; ++s)
        ranges.SetIndexRange(s, s * 10, 10);
    ranges.ClearIndexRange(3);
    EXPECT_EQ(ranges.SetCount(), 3u);
    ranges.SetSlotCount(2);
    EXPECT_EQ(ranges.SlotCount(), 2u);
    EXPECT_EQ(ranges.SetCount(), 2u);
    EXPECT_EQ(Merged(ranges), (std::vector<Range>{{0, 20}}));
    EXPECT_EQ(ranges.IndexCount(), 20);
    // Growing again must bring slot 2 back blank, without the range or the mark it had before the
    // shrink.
    ranges.SetSlotCount(3);
    EXPECT_FALSE(ranges.IsSet(2));
    EXPECT_EQ(ranges.Counts()[2], 0);
}

TEST_F(IndexRangesTest, CopiesRebuildTheirOwnNodesAndShareTheMutex)
{
    IndexRanges ranges;
    ranges.SetSlotCount(3);
    ranges.SetIndexRange(0, 0, 4);
    ranges.SetIndexRange(1, 8, 4);
    IndexRanges copy(ranges);
    // A copy guards itself with the same mutex as its source, so holding it through one record
    // also holds it for the other. A newly made record has its own.
    EXPECT_EQ(copy.Mutex(), ranges.Mutex());
    EXPECT_NE(IndexRanges().Mutex(), ranges.Mutex());
    copy.SetIndexRange(2, 4, 4);  // joins both in the copy only
    EXPECT_EQ(Merged(copy), (std::vector<Range>{{0, 12}}));
    EXPECT_EQ(Merged(ranges), (std::vector<Range>{{0, 4}, {8, 4}}));
    IndexRanges assigned;
    assigned = copy;
    // Emptying the head slot turns {0, 12} into {4, 8} in the assigned record. The source must
    // keep {0, 12}, which fails if the two share any merged-range state.
    assigned.SetIndexRange(0, 0, 0);
    EXPECT_EQ(Merged(assigned), (std::vector<Range>{{4, 8}}));
    EXPECT_EQ(Merged(copy), (std::vector<Range>{{0, 12}}));
    int runs = 0;
    // The callback gets the record itself and not a copy: clearing slot 2 in it takes out indices
    // 4 to 7 and splits {0, 12} in the record outside.
    copy.WithLock([&](IndexRanges& locked) {
        EXPECT_FALSE(ranges.Mutex()->try_lock()) << "held through the shared mutex";
        locked.ClearSlot(2);
        ++runs;
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Merged(copy), (std::vector<Range>{{0, 4}, {8, 4}}));
}

TEST_F(IndexRangesTest, RandomChurnOfDisjointSlotsMatchesAnIndependentMerge)
{
    // Slots own disjoint cells of a line of 64 cells of 8 indices; every
    // change either moves a slot to a free spot, empties it or clears it.
    std::mt19937 random(7);
    IndexRanges ranges;
    const uint64_t slots = 24;
    ranges.SetSlotCount(slots);
    // For each cell the slot that owns it, or -1 while it is free.
    std::vector<int> cellOwner(64, -1);
    for (int step = 0; step < 4000; ++step) {
        const uint64_t slot = random() % slots;
        // The slot's cells are freed before the action, as SetIndexRange drops the old range
        // before it looks for an overlap. After a refused move they stay free, which matches the
        // slot being left empty.
        for (int& owner : cellOwner)
            if (owner == static_cast<int>(slot))
                owner = -1;
        const int action = random() % 4;
        if (action == 0) {
            EXPECT_TRUE(ranges.SetIndexRange(slot, 0, 0));
        } else if (action == 1) {
            ranges.ClearSlot(slot);
        } else {
            const int cells = 1 + random() % 3;
            // The bound keeps the whole block on the line: with 3 cells the highest start is 61,
            // which covers 61 to 63.
            const int cell = random() % (64 - cells + 1);
            bool free = true;
            for (int c = cell; free && c < cell + cells; ++c)
                free = cellOwner[c] == -1;
            // A cell is 8 indices wide, so 2 cells from cell 5 become first index 40 and count 16.
            const bool set = ranges.SetIndexRange(slot, cell * 8u, cells * 8);
            EXPECT_EQ(set, free);
            if (free)
                for (int c = cell; c < cell + cells; ++c)
                    cellOwner[c] = static_cast<int>(slot);
        }
        // An ASSERT, since once the two lists differ the later steps would only repeat the
        // failure.
        ASSERT_EQ(Merged(ranges), Model(ranges)) << "step " << step;
        int32_t total = 0;
        for (int32_t count : ranges.Counts())
            total += count;
        ASSERT_EQ(ranges.IndexCount(), total);
        ASSERT_EQ(ranges.RangeIndexCount(), total);
    }
}
