/*
 * Keeps one index range per slot beside the merged ranges that cover them, and alters only the
 * merged ranges a change touches. SetIndexRange works in two halves: it cuts the slot's old range
 * out, then joins the new one to the neighbours it meets end to end, or adds it separately.
 * Offsets, counts and map nodes are parallel arrays in no sorted order; the map orders ranges by
 * start and leads back to the array position. No method here takes the mutex, so callers sharing a
 * record go through WithLock.
 */
#include "common/IndexRanges.h"

#include "common/Verify.h"

namespace Quorv {

namespace {
const char* const kSetName = "Quorv::IndexRanges::impl::SetIndexRange";
const char* const kClearName = "Quorv::IndexRanges::impl::ClearIndexRange";
}  // namespace

// Map iterators belong to the map they came from, so fRangeNodes is not copied but rebuilt against
// the new map. The mutex pointer is copied, not the mutex: a record and its copies lock the same
// one.
IndexRanges::impl::impl(const impl& other)
    : fSet(other.fSet),
      fSetCount(other.fSetCount),
      fStarts(other.fStarts),
      fCounts(other.fCounts),
      fIndexCount(other.fIndexCount),
      fRangeIndexCount(other.fRangeIndexCount),
      fRangeOffsets(other.fRangeOffsets),
      fRangeCounts(other.fRangeCounts),
      fRangeByStart(other.fRangeByStart),
      fMutex(other.fMutex)
{
    RebuildNodes();
}

IndexRanges::impl& IndexRanges::impl::operator=(const impl& other)
{
    if (this == &other)
        return *this;
    fSet = other.fSet;
    fSetCount = other.fSetCount;
    fStarts = other.fStarts;
    fCounts = other.fCounts;
    fIndexCount = other.fIndexCount;
    fRangeIndexCount = other.fRangeIndexCount;
    fRangeOffsets = other.fRangeOffsets;
    fRangeCounts = other.fRangeCounts;
    fRangeByStart = other.fRangeByStart;
    fMutex = other.fMutex;
    // Must follow the map's assignment, which invalidates the nodes held until then.
    RebuildNodes();
    return *this;
}

// Makes fRangeNodes[i] the map node whose value is i, so that a range can be erased or rekeyed by
// position without a search.
void IndexRanges::impl::RebuildNodes()
{
    fRangeNodes.assign(fRangeCounts.size(), fRangeByStart.end());
    for (auto node = fRangeByStart.begin(); node != fRangeByStart.end(); ++node)
        if (node->second < fRangeNodes.size())
            fRangeNodes[node->second] = node;
}

// The start must not be a key yet: emplace would return the existing range's node and two
// positions would share it. Offsets are in bytes, so a start of 6 is stored as 24.
void IndexRanges::impl::AppendRange(uint64_t first, int32_t count)
{
    VERIFYMSG(kSetName, __LINE__, count > 0, "fail");
    const size_t position = fRangeCounts.size();
    fRangeOffsets.push_back(first * 4);
    fRangeCounts.push_back(count);
    fRangeNodes.push_back(fRangeByStart.emplace(first, position).first);
}

// Fills the gap with the last range instead of shifting the arrays. Removing position 1 of 4
// brings the range at position 3 to position 1, and its map node is updated to match. Positions
// held across this call may therefore be stale.
void IndexRanges::impl::RemoveRange(size_t position)
{
    const size_t last = fRangeCounts.size() - 1;
    fRangeByStart.erase(fRangeNodes[position]);
    if (position != last) {
        fRangeOffsets[position] = fRangeOffsets[last];
        fRangeCounts[position] = fRangeCounts[last];
        fRangeNodes[position] = fRangeNodes[last];
        fRangeNodes[position]->second = position;
    }
    fRangeOffsets.pop_back();
    fRangeCounts.pop_back();
    fRangeNodes.pop_back();
}

// A map key cannot change in place, so the node is replaced: iterators to the old node die, those
// to other nodes stay valid. The caller adjusts the count to fit the new start.
void IndexRanges::impl::MoveRangeStart(size_t position, uint64_t first)
{
    fRangeByStart.erase(fRangeNodes[position]);
    fRangeNodes[position] = fRangeByStart.emplace(first, position).first;
    fRangeOffsets[position] = first * 4;
}

bool IndexRanges::impl::SetIndexRange(uint64_t slot, uint64_t first, int32_t count)
{
    if (slot >= fStarts.size()) {
        VERIFYMSG(kSetName, __LINE__, false, "index range out of bounds");
        return true;
    }
    // A negative count kept as the slot's would be taken out of the merged
    // ranges as a huge one at the next change of the slot, cutting into its
    // neighbours' ranges, and would lower the drawn index count below what
    // the other slots hold: it is reported and taken as an empty range.
    if (count < 0) {
        VERIFYMSG(kSetName, __LINE__, false, "negative index count %d", count);
        count = 0;
    }
    // Even an empty range marks the slot as set; SetSlotCount relies on this when it shrinks.
    if (!fSet[slot]) {
        fSet[slot] = true;
        ++fSetCount;
    }

    // Take the slot's old range out of the merged ranges.
    const int32_t oldCount = fCounts[slot];
    if (oldCount != 0) {
        const uint64_t a = fStarts[slot];
        const uint64_t d = static_cast<uint64_t>(oldCount);
        // Merged ranges do not overlap, so only the last one starting at or before the old start
        // can contain the old range.
        auto node = fRangeByStart.upper_bound(a);
        bool found = node != fRangeByStart.begin();
        if (found) {
            --node;
            const uint64_t e = node->first;
            const size_t position = node->second;
            const uint64_t length = static_cast<uint64_t>(fRangeCounts[position]);
            found = a + d <= e + length;
            if (found) {
                if (a == e && d == length) {
                    RemoveRange(position);
                } else if (a == e) {
                    // Losing the front moves the start: 30 indices from 0, less the first 10,
                    // become 20 from 10.
                    MoveRangeStart(position, e + d);
                    fRangeCounts[position] -= oldCount;
                    VERIFYMSG(kSetName, __LINE__, fRangeCounts[position] > 0, "fail");
                } else if (a + d == e + length) {
                    fRangeCounts[position] -= oldCount;
                    VERIFYMSG(kSetName, __LINE__, fRangeCounts[position] > 0, "fail");
                } else {
                    // The old range lies strictly inside, so the merged range splits. With e = 0,
                    // length = 30, a = 10 and d = 5, the front keeps 10 indices and a new range of
                    // 15 starts at 15.
                    fRangeCounts[position] = static_cast<int32_t>(a - e);
                    VERIFYMSG(kSetName, __LINE__, fRangeCounts[position] > 0, "fail");
                    AppendRange(a + d, static_cast<int32_t>(e + length - (a + d)));
                }
                fRangeIndexCount -= oldCount;
            }
        }
        // The merged ranges must cover every slot's range. One that does not
        // (its start and count were set alone) is reported and left alone:
        // cutting it out of the range before it would shorten or split a
        // neighbour's range, and the neighbour's indices would no longer be drawn.
        VERIFYMSG(kSetName, __LINE__, found, "fail");
    }

    if (count > 0) {
        const uint64_t end = first + static_cast<uint64_t>(count);
        // A range further away cannot touch the new one unless one of these two neighbours does.
        auto next = fRangeByStart.lower_bound(first);
        auto previous = next == fRangeByStart.begin() ? fRangeByStart.end() : std::prev(next);
        const bool nextOverlaps = next != fRangeByStart.end() && next->first < end;
        const bool previousOverlaps =
            previous != fRangeByStart.end() &&
            previous->first + static_cast<uint64_t>(fRangeCounts[previous->second]) > first;
        if (nextOverlaps || previousOverlaps) {
            VERIFYMSG(kSetName, __LINE__, false, "new range overlaps existing");
            // The old range has left the merged ranges: the slot holds none now,
            // so a later change of it cannot cut into another slot's range.
            fIndexCount -= oldCount;
            fCounts[slot] = 0;
            return false;
        }
        const bool joinNext = next != fRangeByStart.end() && next->first == end;
        const bool joinPrevious =
            previous != fRangeByStart.end() &&
            previous->first + static_cast<uint64_t>(fRangeCounts[previous->second]) == first;
        if (joinNext) {
            // The position is saved because MoveRangeStart erases the node `next` refers to;
            // `previous` is another node and stays usable.
            const size_t n = next->second;
            MoveRangeStart(n, first);
            fRangeCounts[n] += count;
            if (joinPrevious) {
                const size_t p = previous->second;
                const uint64_t previousFirst = previous->first;
                const int32_t previousCount = fRangeCounts[p];
                // Remove P first: that may move N's entry to P's position.
                const size_t last = fRangeCounts.size() - 1;
                // While P is in the map its start is taken, and N could not be rekeyed to it. With
                // P 0 to 10, N 20 to 25 and a new range 10 to 20, N first becomes 15 indices from
                // 10, then 25 from 0.
                RemoveRange(p);
                const size_t nAfter = n == last ? p : n;
                MoveRangeStart(nAfter, previousFirst);
                fRangeCounts[nAfter] += previousCount;
            }
        } else if (joinPrevious) {
            fRangeCounts[previous->second] += count;
        } else {
            AppendRange(first, count);
        }
        fRangeIndexCount += count;
    }

    SetSlotValues(slot, first, count);
    return true;
}

void IndexRanges::impl::SetSlotValues(uint64_t slot, uint64_t first, int32_t count)
{
    if (slot >= fStarts.size())
        return;
    // Needs the slot's old count, so fCounts is overwritten afterwards: going from 6 to 9 adds 3
    // to the total.
    fIndexCount += count - fCounts[slot];
    fStarts[slot] = first;
    fCounts[slot] = count;
}

// Drops only the flag; the slot's range stays merged and counted.
void IndexRanges::impl::ClearIndexRange(uint64_t slot)
{
    if (slot >= fSet.size()) {
        VERIFYMSG(kClearName, __LINE__, false, "attempt to clear an index out of bounds");
        return;
    }
    if (fSet[slot]) {
        fSet[slot] = false;
        --fSetCount;
    }
}

void IndexRanges::impl::ReserveSlot(uint64_t slot)
{
    if (slot >= fStarts.size())
        SetSlotCount(slot + 1);
}

void IndexRanges::impl::SetSlotCount(uint64_t n)
{
    const uint64_t current = fStarts.size();
    // Emptying the dropped slots also flags each as set, which makes the later subtraction exact.
    // With slots 0, 1 and 3 of 5 set, shrinking to 3 raises the set count to 4, then takes off 2.
    for (uint64_t slot = n; slot < current; ++slot)
        SetIndexRange(slot, 0, 0);
    fStarts.resize(n, 0);
    fCounts.resize(n, 0);
    fSet.resize(n, false);
    if (n < current)
        fSetCount -= current - n;
}

IndexRanges::IndexRanges() : fImpl(std::make_unique<impl>()) {}
IndexRanges::IndexRanges(const IndexRanges& other) : fImpl(std::make_unique<impl>(*other.fImpl)) {}
IndexRanges& IndexRanges::operator=(const IndexRanges& other)
{
    if (this != &other)
        *fImpl = *other.fImpl;
    return *this;
}
IndexRanges::~IndexRanges() = default;

void IndexRanges::ClearSlot(uint64_t slot)
{
    if (slot < SlotCount() && IsSet(slot)) {
        ReserveSlot(slot);
        // The range goes before the flag, since SetIndexRange would set a cleared flag again.
        SetIndexRange(slot, 0, 0);
        ClearIndexRange(slot);
    }
}

}  // namespace Quorv
