// A bit set over indexes, and the counted uint16 and uint32 array forms of
// the stream (an int32 count, then one array value) it and the weight maps
// use.
#pragma once

#include <cstdint>

namespace Tessera {

class HyperFile;

class BitArray {
 public:
  static constexpr uint32_t kGranularity = 64;

  BitArray() = default;
  BitArray(const BitArray&) = delete;
  BitArray& operator=(const BitArray&) = delete;
  ~BitArray() { Free(); }

  void Init() { Free(); }
  void Free();
  bool Set(int32_t index);
  void Clear(int32_t index);
  bool IsSet(int32_t index) const;
  bool CopyTo(BitArray* destination) const;
  uint32_t GetSetCount() const { return setCount_; }
  int32_t GetHighest() const { return highest_; }
  bool Write(HyperFile* hf) const;
  // A failed read leaves the set empty.
  bool Read(HyperFile* hf);

 private:
  void FindHighest();

  uint32_t granularity_ = kGranularity;
  uint32_t setCount_ = 0;
  uint32_t wordCount_ = 0;
  uint32_t* words_ = nullptr;
  uint32_t lastWord_ = 0;
  int32_t highest_ = -1;
};

bool WriteUInt32Values(HyperFile* hf, const uint32_t* values, int32_t count);
// Allocates the block (freed with FreeMem); no block for a count of 0.
bool ReadUInt32Values(HyperFile* hf, uint32_t** values, int32_t* count);
bool WriteUInt16Values(HyperFile* hf, const uint16_t* values, int32_t count);
bool ReadUInt16Values(HyperFile* hf, uint16_t** values, int32_t* count);

}  // namespace Tessera
