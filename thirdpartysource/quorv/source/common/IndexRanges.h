#pragma once
// The bookkeeping behind one indexed draw of a batch: every mesh of the batch
// owns a slot with one range of indices in the batch's index buffer, and the
// union of the slot ranges is kept merged into maximal contiguous ranges, laid
// out as the offset and count arrays of one multi-draw of 32-bit indices. The
// merged ranges change incrementally (at most two neighbours per change).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorv {

class IndexRanges {
public:
    struct impl {
        impl() = default;
        impl(const impl& other);
        impl& operator=(const impl& other);

        bool SetIndexRange(uint64_t slot, uint64_t first, int32_t count);
        void ClearIndexRange(uint64_t slot);
        void ReserveSlot(uint64_t slot);
        void SetSlotCount(uint64_t n);
        void SetSlotValues(uint64_t slot, uint64_t first, int32_t count);

        std::vector<bool> fSet;
        uint64_t fSetCount = 0;
        std::vector<uint64_t> fStarts;
        std::vector<int32_t> fCounts;
        int32_t fIndexCount = 0;
        int32_t fRangeIndexCount = 0;
        std::vector<uint64_t> fRangeOffsets;
        std::vector<int32_t> fRangeCounts;
        using RangeMap = std::map<uint64_t, size_t>;
        std::vector<RangeMap::iterator> fRangeNodes;
        RangeMap fRangeByStart;
        std::shared_ptr<std::mutex> fMutex = std::make_shared<std::mutex>();

    private:
        void AppendRange(uint64_t first, int32_t count);
        void RemoveRange(size_t position);
        void MoveRangeStart(size_t position, uint64_t first);
        void RebuildNodes();
    };

    IndexRanges();
    IndexRanges(const IndexRanges& other);
    IndexRanges& operator=(const IndexRanges& other);
    ~IndexRanges();

    // Sets the slot's range; false when it would overlap another slot's range
    // (the slot then has no range).
    bool SetIndexRange(uint64_t slot, uint64_t first, int32_t count) { return fImpl->SetIndexRange(slot, first, count); }
    void ClearIndexRange(uint64_t slot) { fImpl->ClearIndexRange(slot); }
    void ReserveSlot(uint64_t slot) { fImpl->ReserveSlot(slot); }
    void SetSlotCount(uint64_t n) { fImpl->SetSlotCount(n); }
    // The slot's start and count alone, the merged ranges untouched.
    void SetSlotValues(uint64_t slot, uint64_t first, int32_t count) { fImpl->SetSlotValues(slot, first, count); }
    // Removes a set slot's range and clears its flag; nothing for other slots.
    void ClearSlot(uint64_t slot);

    // Runs `operation` (taking this record) while holding the shared mutex.
    template <typename Operation>
    void WithLock(Operation&& operation)
    {
        std::lock_guard<std::mutex> lock(*fImpl->fMutex);
        operation(*this);
    }

    uint64_t SlotCount() const { return fImpl->fStarts.size(); }
    bool IsSet(uint64_t slot) const { return slot < fImpl->fSet.size() && fImpl->fSet[slot]; }
    uint64_t SetCount() const { return fImpl->fSetCount; }
    const std::vector<uint64_t>& Starts() const { return fImpl->fStarts; }
    const std::vector<int32_t>& Counts() const { return fImpl->fCounts; }
    int32_t IndexCount() const { return fImpl->fIndexCount; }
    int32_t RangeIndexCount() const { return fImpl->fRangeIndexCount; }
    // The multi-draw arguments: byte offsets and index counts, one per merged range.
    const std::vector<uint64_t>& RangeOffsets() const { return fImpl->fRangeOffsets; }
    const std::vector<int32_t>& RangeCounts() const { return fImpl->fRangeCounts; }
    size_t RangeCount() const { return fImpl->fRangeCounts.size(); }
    const impl::RangeMap& RangesByStart() const { return fImpl->fRangeByStart; }
    const std::shared_ptr<std::mutex>& Mutex() const { return fImpl->fMutex; }

private:
    std::unique_ptr<impl> fImpl;
};

}  // namespace Quorv
