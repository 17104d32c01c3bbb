/*
 * Hands out runs of fixed-size entities inside one growing VBODataStore. fMemBlocks holds a record
 * for each run, used or free, in offset order and without gaps; fFreeBlocks points at the free
 * ones, largest first. Insert takes a free run or grows the store through RequestMoreMemory, and
 * Delete frees a run and joins it with free neighbours. Offsets and counts are in entities and
 * become bytes only at the store. Callers hold pointers to records, which stay good until Delete,
 * Clear or Reset. The records have no lock of their own.
 */
#include "geometryengine/VBOManager.h"

#include "common/DumpIndent.h"
#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/Systems.h"
#include "common/Verify.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <list>
#include <new>
#include <random>
#include <sstream>
#include <vector>

namespace Quorv {

namespace {
constexpr uint64_t kImpossiblyHuge = 100000000;
const char* const kInsert = "Quorv::VBOManager::Insert";
const char* const kInsertToFree = "Quorv::VBOManager::InsertToFreeBlock";
const char* const kSetFree = "Quorv::VBOManager::SetAppropriateMemBlockFree";
const char* const kSetCount = "Quorv::VBOManager::SetAppropriateEntityCount";
const char* const kSetData = "Quorv::VBOManager::SetAppropriateMemBlockData";
const char* const kMerge = "Quorv::VBOManager::MergeAdjacentFreeBlocks";
const char* const kDelete = "Quorv::VBOManager::Delete";
const char* const kRequest = "Quorv::VBOManager::RequestMoreMemory";
const char* const kVerify = "Quorv::VBOManager::Verify";
const char* const kVerifyData = "Quorv::VBOManager::VerifyData";
}  // namespace

// Puts the largest count first, so begin() answers whether a request fits at all; equal counts go
// by lower offset. Counts 40 at 200, 40 at 10 and 90 at 500 sort as 90, 40 at 10, 40 at 200.
bool MemBlockFreeOrder::operator()(const MemBlock* a, const MemBlock* b) const
{
    if (a->fEntityCount != b->fEntityCount)
        return a->fEntityCount > b->fEntityCount;
    return a->fBlockOffset < b->fBlockOffset;
}

MemBlock::MemBlock() = default;
MemBlock::MemBlock(uint64_t offset, uint64_t count, bool free) : fBlockOffset(offset), fEntityCount(count), fFree(free) {}
// The copy leaves out the handle and the free position: it is a snapshot that belongs to neither
// collection.
MemBlock::MemBlock(const MemBlock& other)
    : fBlockOffset(other.fBlockOffset), fEntityCount(other.fEntityCount), fFree(other.fFree)
{
}
MemBlock::~MemBlock() = default;

std::string MemBlock::Dump() const
{
    std::ostringstream text;
    text << Indent() << "DUMP MemBlocks " << static_cast<const void*>(this) << "\n";
    text << Indent() << "fBlockOffset = " << fBlockOffset << "\n";
    text << Indent() << "fEntityCount = " << fEntityCount << "\n";
    text << Indent() << "fFree = " << (fFree ? 1 : 0) << "\n";
    return text.str();
}

VBOManager::VBOManager(Systems* systems, uint64_t bytesPerEntity, uint32_t minEntities, uint32_t maxEntities)
    : fDataStore(systems),
      fBytesPerEntity(bytesPerEntity),
      fMaxEntities(maxEntities),
      fMinEntities(minEntities),
      fSystems(systems)
{
    // The end iterator stands for "not filed as free", here and in each record.
    fEmptyBlock.fFreePosition = fFreeBlocks.end();
}

VBOManager::~VBOManager()
{
    Clear(true);
    fEmptyBlock.fHandle.reset();
    fDataStore.Release();
}

// The record's handle stores its own place in fMemBlocks, which lets EraseRecord and the merge
// work from a bare pointer without a search. The set hands out const elements; the cast is needed
// because count and free flag change in place, while the offset, which orders the set, does not.
MemBlock* VBOManager::AddRecord(uint64_t offset, uint64_t count, bool free)
{
    auto position = fMemBlocks.emplace(offset, count, free);
    MemBlock* block = const_cast<MemBlock*>(&*position);
    block->fHandle = std::make_unique<MemBlockHandle>(MemBlockHandle{position});
    block->fFreePosition = fFreeBlocks.end();
    if (free)
        FileFree(block);
    return block;
}

void VBOManager::EraseRecord(MemBlock* block)
{
    UnfileFree(block);
    if (block->fHandle)
        fMemBlocks.erase(block->fHandle->position);
}

void VBOManager::FileFree(MemBlock* block)
{
    block->fFreePosition = fFreeBlocks.insert(block);
}

void VBOManager::UnfileFree(MemBlock* block)
{
    if (block->fFreePosition != fFreeBlocks.end()) {
        fFreeBlocks.erase(block->fFreePosition);
        block->fFreePosition = fFreeBlocks.end();
    }
}

bool VBOManager::HandleLeadsBack(const MemBlock* block) const
{
    return block && block->fHandle && &*block->fHandle->position == block;
}

bool VBOManager::IsFiledFree(const MemBlock* block) const
{
    return block->fFreePosition != fFreeBlocks.end() && *block->fFreePosition == block;
}

// Searches by address among the records that compare equal to the block, since an equal sort
// position alone does not prove it is the same record. The pointer is read, so it must name a live
// record.
bool VBOManager::Owns(const MemBlock* block) const
{
    if (block == &fEmptyBlock)
        return true;
    if (!HandleLeadsBack(block))
        return false;
    auto [first, last] = fMemBlocks.equal_range(*block);
    for (auto it = first; it != last; ++it)
        if (&*it == block)
            return true;
    return false;
}

MemBlock* VBOManager::LastBlock() const
{
    return fMemBlocks.empty() ? nullptr : const_cast<MemBlock*>(&*fMemBlocks.rbegin());
}

uint64_t VBOManager::TrailingFreeCount() const
{
    const MemBlock* last = LastBlock();
    return last && last->fFree ? last->fEntityCount : 0;
}

// Reserves room without writing: a reused run keeps its old bytes.
bool VBOManager::Insert(uint64_t entityCount, MemBlock*& block)
{
    return Insert(nullptr, entityCount * fBytesPerEntity, block);
}

// Null in `block` marks each failure: it is cleared first and set only once a run was found. With
// 40-byte entities, 120 bytes ask for 3 and 130 are refused; 0 bytes get the shared fEmptyBlock,
// which uses no room.
bool VBOManager::Insert(const void* source, uint64_t byteCount, MemBlock*& block)
{
    block = nullptr;
    if (fBytesPerEntity == 0 || byteCount % fBytesPerEntity != 0) {
        VERIFYMSG(kInsert, __LINE__, false, "Attempting to insert non entity aligned data!");
        return false;
    }
    const uint64_t n = byteCount / fBytesPerEntity;
    MemBlock* found = nullptr;
    try {
        if (n == 0) {
            found = &fEmptyBlock;
        } else {
            // Only the two largest free runs are looked at, the second being preferred so the
            // largest stays whole. With 90, 40 and 12 free, a request for 30 takes the 40 and one
            // for 50 takes the 90.
            if (!fFreeBlocks.empty() && (*fFreeBlocks.begin())->fEntityCount >= n) {
                MemBlock* candidate = *fFreeBlocks.begin();
                auto second = std::next(fFreeBlocks.begin());
                if (second != fFreeBlocks.end() && (*second)->fEntityCount >= n)
                    candidate = *second;
                VERIFYMSG(kInsert, __LINE__, candidate->fFree, "Invalid node in free block list");
                if (candidate->fFree && InsertToFreeBlock(candidate, n))
                    found = candidate;
            }
            if (!found) {
                if (!RequestMoreMemory(n))
                    return false;
                // Growing ends with a free run of at least n entities at the end of the store, so
                // the last record is the one to take.
                MemBlock* last = LastBlock();
                if (!last || !InsertToFreeBlock(last, n))
                    return false;
                found = last;
            }
        }
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, __FILE__);
    }
    block = found;
    if (source && n > 0)
        fDataStore.Copy(found->fBlockOffset * fBytesPerEntity, n * fBytesPerEntity, source);
    VERIFYMSG(kInsert, __LINE__, !found->fFree, "should not be free. just inserted.");
    if (n > 0)
        VERIFYMSG(kInsert, __LINE__,
                  HandleLeadsBack(found) && found->fHandle->position->fBlockOffset == found->fBlockOffset &&
                      found->fHandle->position->fEntityCount == found->fEntityCount,
                  "???");
    return true;
}

// Turns the first n entities of a free run into a used one and files the rest as a new free
// record. A run of 50 at offset 100 with n = 20 becomes 20 used at 100 and 30 free at 120. A
// shorter run is left as it was and the answer is false.
bool VBOManager::InsertToFreeBlock(MemBlock* block, uint64_t n)
{
    VERIFYMSG(kInsertToFree, __LINE__, HandleLeadsBack(block), "???");
    if (!VERIFYMSG(kInsertToFree, __LINE__, block->fFree, "inFreeBlock must be free"))
        return false;
    bool result = false;
    if (block->fEntityCount == n) {
        fEntitiesFree -= n;
        SetAppropriateMemBlockFree(block, false);
        result = true;
    } else if (block->fEntityCount > n) {
        AddRecord(block->fBlockOffset + n, block->fEntityCount - n, true);
        fEntitiesFree -= n;
        SetAppropriateEntityCount(block, n, false);
        result = true;
    }
    VERIFYMSG(kInsertToFree, __LINE__, !block->fFree, "inFreeBlock must not be free");
    VERIFYMSG(kInsertToFree, __LINE__, result, "???");
    return result;
}

void VBOManager::SetAppropriateMemBlockFree(MemBlock* block, bool free)
{
    SetCountAndFree(kSetFree, block, block->fEntityCount, free);
}

void VBOManager::SetAppropriateEntityCount(MemBlock* block, uint64_t count, bool free)
{
    SetCountAndFree(kSetCount, block, count, free);
}

// Both operations' body; a failed check is reported under the caller's name.
void VBOManager::SetCountAndFree(const char* name, MemBlock* block, uint64_t count, bool free)
{
    VERIFYMSG(name, __LINE__, HandleLeadsBack(block), "???");
    if (block->fFree)
        VERIFYMSG(name, __LINE__, IsFiledFree(block), "???");
    if (count == block->fEntityCount && free == block->fFree)
        return;
    // The count is part of the free set's sort key, so the block leaves the set before it changes
    // and is filed again afterwards; changing it while filed would break the order.
    if (block->fFree) {
        VERIFYMSG(name, __LINE__, block->fFreePosition != fFreeBlocks.end(), "???");
        UnfileFree(block);
    }
    block->fEntityCount = count;
    block->fFree = free;
    if (free)
        FileFree(block);
}

// The count can change in place, but a new offset needs a new record. Then `block` is redirected
// to it and other pointers to the old record are dead.
void VBOManager::SetAppropriateMemBlockData(MemBlock*& block, uint64_t offset, uint64_t count, bool free)
{
    if (!block)
        return;
    VERIFYMSG(kSetData, __LINE__, HandleLeadsBack(block), "???");
    if (block->fFree)
        VERIFYMSG(kSetData, __LINE__, IsFiledFree(block), "???");
    if (offset == block->fBlockOffset) {
        if (count != block->fEntityCount || free != block->fFree)
            SetAppropriateEntityCount(block, count, free);
        return;
    }
    EraseRecord(block);
    block = AddRecord(offset, count, free);
}

// Joins the block with a free run before it, then with one after it. A block of 20 at offset 10
// between free runs of 10 at 0 and 20 at 30 becomes 30 at 0, then 50 at 0. The free total does not
// change, and `block` may point to a new record on return.
bool VBOManager::MergeAdjacentFreeBlocks(MemBlock*& block)
{
    VERIFYMSG(kMerge, __LINE__, block->fFree, "memblock must be free");
    VERIFYMSG(kMerge, __LINE__, HandleLeadsBack(block), "???");
    if (fFreeBlocks.size() < 2)
        return false;
    auto adjacent = [](const MemBlock* a, const MemBlock* b) {
        return a->fBlockOffset + a->fEntityCount == b->fBlockOffset ||
               b->fBlockOffset + b->fEntityCount == a->fBlockOffset;
    };
    bool merged = false;
    auto position = block->fHandle->position;
    if (position != fMemBlocks.begin()) {
        MemBlock* previous = const_cast<MemBlock*>(&*std::prev(position));
        if (previous->fFree && adjacent(previous, block)) {
            const uint64_t first = std::min(previous->fBlockOffset, block->fBlockOffset);
            const uint64_t end = std::max(previous->fBlockOffset + previous->fEntityCount,
                                          block->fBlockOffset + block->fEntityCount);
            SetAppropriateMemBlockData(block, first, end - first, block->fFree);
            EraseRecord(previous);
            merged = true;
        }
    }
    // Asked from the handle again: joining with the previous run may have replaced the record,
    // which ends the old `position`.
    auto next = std::next(block->fHandle->position);
    if (next != fMemBlocks.end()) {
        MemBlock* successor = const_cast<MemBlock*>(&*next);
        if (successor->fFree && adjacent(successor, block)) {
            const uint64_t first = std::min(successor->fBlockOffset, block->fBlockOffset);
            const uint64_t end = std::max(successor->fBlockOffset + successor->fEntityCount,
                                          block->fBlockOffset + block->fEntityCount);
            // Erase the successor first: the re-filed record may share its offset.
            EraseRecord(successor);
            SetAppropriateMemBlockData(block, first, end - first, true);
            return true;
        }
    }
    return merged;
}

// Grows to (allocated + n) * multiplier, kept between fMinEntities and fMaxEntities, the maximum
// winning. With 100 allocated, n = 30 and a multiplier of 1.5 the target is 195, so 95 are added.
// Free room at the end does not count towards n, and false leaves everything unchanged.
bool VBOManager::RequestMoreMemory(uint64_t n)
{
    try {
        const double multiplier = DebugSettings::Get().entityBufferMultiplier;
        const double grown = static_cast<double>(fEntitiesAllocated + n) * multiplier;
        // Converting a double beyond the range of uint64_t is undefined in C++, so values near
        // 2^64 are cut off first.
        uint64_t target = grown <= 0.0 ? 0 : grown >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(grown);
        target = std::max<uint64_t>(target, fMinEntities);
        target = std::min<uint64_t>(target, fMaxEntities);
        // The first test keeps the unsigned subtraction from wrapping when the maximum or a
        // multiplier below 1 puts the target under the present size.
        if (target < fEntitiesAllocated || target - fEntitiesAllocated < n)
            return false;
        if (fEntitiesAllocated * fBytesPerEntity == 0) {
            AllocateInitial(target);
            return true;
        }
        VERIFYMSG(kRequest, __LINE__, target * fBytesPerEntity != fEntitiesAllocated * fBytesPerEntity,
                  "Reallocate should not be called.");
        // Resized before any record changes, so that a failed allocation leaves the counts
        // matching the old store.
        fDataStore.Resize(target * fBytesPerEntity);
        const uint64_t added = target - fEntitiesAllocated;
        MemBlock* last = LastBlock();
        if (last && last->fFree) {
            SetAppropriateEntityCount(last, last->fEntityCount + added, true);
        } else {
            AddRecord(fEntitiesAllocated, added, true);
            fFreeBlocksFragmented = true;
        }
        fEntitiesFree += added;
        fEntitiesAllocated = target;
        return true;
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, __FILE__);
    }
}

// Starts afresh with one free run over the whole store; the first Insert after Clear or Reset that
// needs room comes here too.
void VBOManager::AllocateInitial(uint64_t n)
{
    try {
        fFreeBlocks.clear();
        fMemBlocks.clear();
        fDataStore.Resize(n * fBytesPerEntity);
        fEntitiesFree = n;
        fEntitiesAllocated = n;
        AddRecord(0, n, true);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, __FILE__);
    }
}

// Frees the run and sets the caller's pointer to null, since a merge may already have replaced the
// record. Null is refused, while the shared empty block is accepted and stays as it is.
bool VBOManager::Delete(MemBlock*& block)
{
    if (block == &fEmptyBlock) {
        block = nullptr;
        return true;
    }
    if (!block)
        return false;
    // A block that is free already, or not one of ours, is reported and left
    // alone: filing it again would corrupt the free set.
    if (!VERIFYMSG(kDelete, __LINE__, !block->fFree, "block should not be free"))
        return false;
    if (block->fEntityCount > 0 && !VERIFYMSG(kDelete, __LINE__, HandleLeadsBack(block), "???"))
        return false;
    block->fFree = true;
    fEntitiesFree += block->fEntityCount;
    if (block->fEntityCount > 0) {
        // Filed before merging, because the merge checks that the block is in the free set and
        // counts it there.
        FileFree(block);
        if (!MergeAdjacentFreeBlocks(block)) {
            fFragmented = true;
            fFreeBlocksFragmented = true;
        }
    } else {
        EraseRecord(block);  // an empty record holds no room to hand out again
    }
    block = nullptr;
    return true;
}

// The offset of the last record is also the number of entities before it. With 70 used and 30 free
// of 40 bytes each, the store shrinks to 2800 bytes; a store that was all free ends at 0.
void VBOManager::ReleaseTrailingFreeBlock()
{
    MemBlock* last = LastBlock();
    if (!last || !last->fFree)
        return;
    fDataStore.Resize(last->fBlockOffset * fBytesPerEntity);
    fEntitiesAllocated -= last->fEntityCount;
    fEntitiesFree -= last->fEntityCount;
    EraseRecord(last);
}

void VBOManager::Clear(bool release)
{
    if (release)
        fDataStore.Release();
    fEntitiesAllocated = 0;
    fEntitiesFree = 0;
    fFragmented = false;
    fFreeBlocks.clear();
    fMemBlocks.clear();
}

// Leaves a free run at the end out of the upload: 70 used of 100 entities at 40 bytes map 2800.
// FlushChanges then copies just that much.
void* VBOManager::MapUsed()
{
    MemBlock* last = LastBlock();
    if (last && last->fFree)
        return fDataStore.MapVBO(last->fBlockOffset * fBytesPerEntity);
    return fDataStore.MapVBO(kWholeStore);
}

void VBOManager::Verify()
{
    for (const MemBlock& block : fMemBlocks)
        VERIFYMSG(kVerify, __LINE__, block.fEntityCount > 0, "unexpected");
}

// Walks the records once, rebuilding the free set from their flags, then compares that with the
// kept one. Only the requested checks enter the answer; a differing fEntitiesFree or an over-large
// offset is reported without changing it.
bool VBOManager::VerifyData(bool checkOrder, bool checkMerged, bool checkFreeSet, bool checkSum)
{
    bool ascending = true;
    bool hugeCount = false;
    bool neighboursFree = false;
    uint64_t sum = 0;
    MemBlockFreeSet rebuilt;
    const MemBlock* previous = nullptr;
    for (const MemBlock& block : fMemBlocks) {
        if (previous && block.fBlockOffset < previous->fBlockOffset)
            ascending = false;
        if (block.fBlockOffset > kImpossiblyHuge)
            VERIFYMSG(kVerifyData, __LINE__, false, "Mem block offset is impossibly huge.");
        if (block.fEntityCount > kImpossiblyHuge)
            hugeCount = true;
        // Records have no gaps between them, so two free ones in a row are a join that did not
        // happen.
        if (previous && previous->fFree && block.fFree)
            neighboursFree = true;
        sum += block.fEntityCount;
        if (block.fFree)
            rebuilt.insert(const_cast<MemBlock*>(&block));
        previous = &block;
    }
    uint64_t freeSum = 0;
    bool freeOrder = true;
    const MemBlock* before = nullptr;
    for (const MemBlock* block : fFreeBlocks) {
        freeSum += block->fEntityCount;
        if (before && block->fEntityCount > before->fEntityCount) {
            freeOrder = false;
            VERIFYMSG(kVerifyData, __LINE__, false, "sort order invalid");
        }
        before = block;
    }
    VERIFYMSG(kVerifyData, __LINE__, freeSum == fEntitiesFree, "unexpected");
    bool result = true;
    if (checkSum)
        result = result && sum == fEntitiesAllocated;
    if (checkOrder)
        result = result && ascending && freeOrder;
    if (checkFreeSet) {
        bool same = rebuilt.size() == fFreeBlocks.size() && !hugeCount;
        for (auto a = rebuilt.begin(), b = fFreeBlocks.begin(); same && a != rebuilt.end(); ++a, ++b)
            same = *a == *b && (*b)->fFree;
        result = result && same;
    }
    if (checkMerged)
        result = result && !neighboursFree;
    VERIFYMSG(kVerifyData, __LINE__, result, "Verify VBO Manager data - result : wrong.");
    return result;
}

std::string VBOManager::Dump()
{
    std::ostringstream text;
    text << Indent() << "DUMP VBOManager " << static_cast<const void*>(this) << "\n";
    text << Indent() << "fBytesPerEntity = " << fBytesPerEntity << "\n";
    text << Indent() << "fEntitiesAllocated = " << fEntitiesAllocated << "\n";
    text << Indent() << "fEntitiesFree = " << fEntitiesFree << "\n";
    text << Indent() << "fMaxEntities = " << fMaxEntities << "\n";
    text << Indent() << "fFragmented = " << (fFragmented ? 1 : 0) << "\n";
    text << Indent() << "fFreeBlocksFragmented = " << (fFreeBlocksFragmented ? 1 : 0) << "\n";
    text << Indent() << "fMemBlocks = \n";
    // The mapping is write-only and holds no defined contents, so the block
    // contents shown are those of the RAM copy, which the mapping receives.
    std::shared_ptr<void> holder;
    // The holder keeps the store locked to the end of the dump, so the bytes cannot move; DataSize
    // takes the same recursive lock again.
    const uint8_t* data = fDataStore.LockedData(holder);
    const uint64_t dataSize = fDataStore.DataSize();
    for (const MemBlock& block : fMemBlocks) {
        if (block.fFree)
            continue;
        MemBlock copy(block);
        DumpDepthScope deeper;
        text << copy.Dump();
        DumpDepthScope contents;
        text << Indent();
        const uint64_t first = block.fBlockOffset * fBytesPerEntity;
        // Whole 4-byte words only, shown as integers for entities under 5 bytes and as floats
        // otherwise. Five 2-byte entities give 10 / 4 = 2 words.
        const uint64_t words = block.fEntityCount * fBytesPerEntity / 4;
        for (uint64_t w = 0; data && w < words && first + (w + 1) * 4 <= dataSize; ++w) {
            uint32_t bits;
            std::memcpy(&bits, data + first + w * 4, 4);
            char number[64];
            if (fBytesPerEntity < 5) {
                std::snprintf(number, sizeof number, "%" PRIu32 " ", bits);
            } else {
                float value;
                std::memcpy(&value, &bits, 4);
                std::snprintf(number, sizeof number, "%f ", static_cast<double>(value));
            }
            text << number;
        }
        text << "\n";
    }
    return text.str();
}

// Keeps the GL buffers and one byte of RAM, where Clear(true) gives up both.
void VBOManager::Reset()
{
    fFreeBlocks.clear();
    fMemBlocks.clear();
    fDataStore.Resize(1);
    fEntitiesAllocated = 0;
    fEntitiesFree = 0;
    fFragmented = false;
}

bool VBOManager::HasFreeBlockFor(uint64_t n) const
{
    return !fFreeBlocks.empty() && (*fFreeBlocks.begin())->fEntityCount >= n;
}

bool VBOManager::CanGrowFor(uint64_t n) const
{
    return TrailingFreeCount() + fMaxEntities - fEntitiesAllocated >= n;
}

// Free room between used runs is counted apart from the run at the end, which MapUsed does not
// upload: 50 free, 30 of them at the end, at 40 bytes give 800.
VBOMemoryStats VBOManager::GetMemoryStats()
{
    VBOMemoryStats stats;
    stats.glBytes = fDataStore.FrontSize() + fDataStore.BackSize();
    stats.freeBufferBytes = fEntitiesFree * fBytesPerEntity - TrailingFreeCount() * fBytesPerEntity;
    stats.ramBytes = fDataStore.DataSize();
    const uint64_t used = (fEntitiesAllocated - fEntitiesFree) * fBytesPerEntity;
    stats.freeRamBytes = stats.ramBytes == 0 ? 0 : stats.ramBytes - std::min(used, stats.ramBytes);
    return stats;
}

// `entity` is tested before the subtraction, which would wrap otherwise. In a block of 10 entities
// of 40 bytes at offset 5, entity 8 has room for 80 bytes and starts at byte 520. The bytes reach
// GL with the next upload.
bool VBOManager::WriteEntities(const MemBlock* block, uint64_t entity, const void* source, uint64_t byteCount)
{
    if (!VERIFYMSG("Quorv::VBOManager::WriteEntities", __LINE__,
                   block && !block->fFree && entity <= block->fEntityCount &&
                       byteCount <= (block->fEntityCount - entity) * fBytesPerEntity,
                   "write outside the block"))
        return false;
    fDataStore.Copy((block->fBlockOffset + entity) * fBytesPerEntity, byteCount, source);
    return true;
}

void LinkSceneDataSelfTests();

// Each positive entry inserts 50 to 1049 entities and puts its negative at a random place in the
// list, which later deletes that block; a failed insert adds no deletion. When the list is empty
// all is freed, so free and allocated must agree. The manager needs neither systems nor a GL
// context here, as nothing is mapped.
bool RunVBOManagerChurn(uint32_t seed)
{
    LinkSceneDataSelfTests();
    VBOManager manager(nullptr, 40, 10, 1000000);
    std::vector<MemBlock*> blocks(100000, nullptr);
    std::mt19937 random(seed);
    std::vector<int64_t> list;
    list.reserve(100000);
    for (int64_t k = 1; k <= 100000; ++k)
        list.push_back(k);
    while (!list.empty()) {
        const int64_t k = list.back();
        list.pop_back();
        if (k > 0) {
            if (manager.Insert(static_cast<uint64_t>(random() % 1000 + 50), blocks[k - 1])) {
                const auto at = static_cast<std::ptrdiff_t>(random() % (list.size() + 1));
                list.insert(list.begin() + at, -k);
            }
        } else {
            manager.Delete(blocks[-k - 1]);
        }
    }
    return manager.VerifyData(true, true, true, true) && manager.EntitiesFree() == manager.EntitiesAllocated();
}

}  // namespace Quorv
