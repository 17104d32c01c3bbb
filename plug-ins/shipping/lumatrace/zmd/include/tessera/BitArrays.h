// Bit arrays: `DynamicBitArray` grows with its highest set bit (weight maps
// mark their weighted points in one); `FixedBitArray` has a size fixed when
// it is initialised. Bit i lives in word i / 32 at bit i % 32.
#pragma once

#include <cstdint>

namespace Tessera {

class HyperFile;

class DynamicBitArray {
 public:
  DynamicBitArray() = default;
  DynamicBitArray(const DynamicBitArray&) = delete;
  DynamicBitArray& operator=(const DynamicBitArray&) = delete;
  ~DynamicBitArray() { Free(); }

  // Storage is always a multiple of the granule, in 32-bit words.
  void SetGranule(int32_t words) { granule_ = words == 0 ? 1 : words; }
  void Free();
  bool Set(int32_t index);
  void Clear(int32_t index);
  bool IsSet(int32_t index) const;
  bool SetRange(int32_t first, int32_t last);
  bool SetFirst(int32_t n) {
    Free();
    return SetRange(0, n);
  }
  bool CopyTo(DynamicBitArray* destination) const;
  int32_t GetSetCount() const { return setCount_; }
  int32_t GetHighest() const { return highest_; }
  int32_t GetWordCount() const { return wordCount_; }
  bool Write(HyperFile* hf) const;
  // Any failure leaves the array empty.
  bool Read(HyperFile* hf);

 private:
  bool Resize(int32_t words);

  int32_t granule_ = 64;
  int32_t setCount_ = 0;
  int32_t wordCount_ = 0;
  uint32_t* words_ = nullptr;
  int32_t topWord_ = 0;
  int32_t highest_ = -1;
};

class FixedBitArray {
 public:
  FixedBitArray() = default;
  FixedBitArray(const FixedBitArray&) = delete;
  FixedBitArray& operator=(const FixedBitArray&) = delete;
  ~FixedBitArray() { Free(); }

  bool Init(int32_t size);
  void Free();
  // Indexes from 0 to below the size; the caller keeps to them.
  void Set(int32_t index);
  void Clear(int32_t index);
  bool IsSet(int32_t index) const { return (words_[index / 32] >> (index % 32)) & 1u; }
  void ClearAll();
  void SetAll();
  bool CopyTo(FixedBitArray* destination) const;
  int32_t GetSize() const { return size_; }
  int32_t GetSetCount() const { return setCount_; }
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf);

 private:
  int32_t setCount_ = 0;
  int32_t size_ = 0;
  int32_t wordCount_ = 0;
  uint32_t* words_ = nullptr;
};

}  // namespace Tessera
