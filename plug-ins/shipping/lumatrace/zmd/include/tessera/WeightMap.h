// The weights of one joint over a mesh's points, kept sparsely: 16-bit
// fixed-point weights over ranges of consecutive point indexes. A map can be
// opened as a dense array for bulk edits and folded back; every operation
// takes the map's reader-writer spin lock, so one map may be read from
// several threads.
#pragma once

#include <atomic>
#include <cstdint>

#include "tessera/BitArrays.h"

namespace Tessera {

class HyperFile;

// Sorted, disjoint, non-adjacent index ranges, each with the position of
// its first weight in the weight block.
class IndexRangeList {
 public:
  struct Entry {
    int32_t first;
    int32_t last;
    int32_t offset;
  };

  IndexRangeList() = default;
  IndexRangeList(const IndexRangeList&) = delete;
  IndexRangeList& operator=(const IndexRangeList&) = delete;
  ~IndexRangeList() { Clear(); }

  // The holding range, or false with the cursor at the insertion position.
  bool Find(int32_t index, Entry* entry);
  int32_t FindOffset(int32_t index);
  // True when the index was newly covered.
  bool Add(int32_t index);
  bool Remove(int32_t index);
  void RecomputeOffsets();
  bool SetCount(int32_t n);
  bool Reserve(int32_t n);
  bool CopyTo(IndexRangeList* destination) const;
  void Clear();
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf);

  int32_t GetCount() const { return count_; }
  int32_t GetTotal() const { return total_; }
  const Entry* GetEntry(int32_t i) const { return i >= 0 && i < count_ ? &items_[i] : nullptr; }
  // Last covered index + 1, 0 when empty.
  int32_t GetLimit() const { return count_ > 0 ? items_[count_ - 1].last + 1 : 0; }
  bool IsAllocationFailed() const { return failed_; }

 private:
  bool Insert(int32_t at, int32_t first, int32_t last);
  void Erase(int32_t at);
  int32_t Search(int32_t index, bool* found) const;

  Entry* items_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t total_ = 0;
  // The range last found: a hint that readers under the shared lock update
  // side by side, so it is atomic; every use checks it first.
  std::atomic<int32_t> cursor_{0};
  bool failed_ = false;
};

class WeightMap {
 public:
  WeightMap() = default;
  WeightMap(const WeightMap&) = delete;
  WeightMap& operator=(const WeightMap&) = delete;
  ~WeightMap() { Free(); }

  void Init() { Free(); }
  void Free();
  void Clear();
  void LockRead() const;
  void UnlockRead() const;
  void LockWrite() const;
  void UnlockWrite() const;

  double GetWeight(int32_t index) const;
  void GetNthWeight(int32_t n, int32_t* index, double* weight) const;
  uint16_t GetRawWeight(int32_t n) const { return weights_ && n >= 0 && n < ranges_.GetTotal() ? weights_[n] : 0; }
  int32_t GetRangeCount() const { return ranges_.GetCount(); }
  int32_t GetWeightedCount() const { return int32_t(present_.GetSetCount()); }
  int32_t GetIndexLimit() const { return ranges_.GetLimit(); }
  bool IsOpen() const { return dense_ != nullptr; }
  int32_t GetDenseCount() const { return denseCount_; }
  int32_t GetDenseStart() const { return denseStart_; }

  bool SetWeight(int32_t index, double weight, bool sparseOnly);
  bool SetWeights(const float* values, int32_t count);
  bool SetWeights(const double* values, int32_t count);
  bool SetWeights(const uint16_t* values, int32_t count);
  void GetWeights(float* out, int32_t count) const;
  void GetWeights(double* out, int32_t count) const;
  void GetWeights(uint16_t* out, int32_t count) const;

  bool Open(int32_t count, bool fullRange);
  bool Close(bool apply);
  bool ShiftAndResize(int32_t shift, int32_t newCount);

  bool CopyTo(WeightMap* destination) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf);

  const IndexRangeList& GetRanges() const { return ranges_; }
  const DynamicBitArray& GetPresent() const { return present_; }

 private:
  template <typename T>
  bool SetAll(const T* values, int32_t count, uint16_t (*convert)(T));
  template <typename T>
  void GetAll(T* out, int32_t count, bool raw) const;
  bool RebuildFrom(const uint16_t* values, int32_t count);
  void FreeSparse();
  void ReadSparse(uint16_t* out, int32_t count) const;
  bool OpenLocked(int32_t count, bool fullRange);
  bool CloseLocked(bool apply);

  DynamicBitArray present_;
  IndexRangeList ranges_;
  uint16_t* weights_ = nullptr;
  mutable int32_t lock_ = 0;
  uint16_t* dense_ = nullptr;
  int32_t denseCount_ = 0;
  int32_t denseFlags_ = 0;  // 1: changed since opening; 2: opened over the full range
  int32_t denseStart_ = 0;
  int32_t openCount_ = 0;
};

}  // namespace Tessera
