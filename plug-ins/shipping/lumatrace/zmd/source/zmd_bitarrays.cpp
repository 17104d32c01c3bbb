// Dynamic and fixed bit arrays.
#include "tessera/BitArrays.h"

#include <algorithm>
#include <cstring>

#include "tessera/HyperFile.h"
#include "tessera/Memory.h"

namespace Tessera {

namespace {

int32_t CountBits(const uint32_t* words, int64_t n) {
  int64_t bits = 0;
  for (int64_t i = 0; i < n; ++i) bits += __builtin_popcount(words[i]);
  return int32_t(std::min<int64_t>(bits, INT32_MAX));
}

// The words of a stored array, in the form of the file's version.
bool ReadWords(HyperFile* hf, uint32_t** words, int32_t* count) {
  int32_t* values = nullptr;
  const bool ok = hf->IsVersionBefore11600() ? hf->ReadLegacyInt32Block(&values, count)
                                             : hf->ReadInt32Values(&values, count);
  *words = reinterpret_cast<uint32_t*>(values);
  return ok;
}

}  // namespace

// ---- dynamic ----

void DynamicBitArray::Free() {
  if (words_) FreeMem(words_);
  setCount_ = wordCount_ = topWord_ = 0;
  highest_ = -1;
}

bool DynamicBitArray::Resize(int32_t words) {
  if (words == wordCount_) return true;
  uint32_t* block = nullptr;
  if (words > 0) {
    block = static_cast<uint32_t*>(AllocMemClear(int64_t(words) * 4));
    if (!block) return false;
    if (words_) std::memcpy(block, words_, size_t(std::min(words, wordCount_)) * 4);
  }
  if (words_) FreeMem(words_);
  words_ = block;
  wordCount_ = words;
  return true;
}

bool DynamicBitArray::Set(int32_t index) {
  if (index < 0) return false;
  const int32_t word = index / 32;
  if (index > highest_) {
    if (word >= wordCount_) {
      const int64_t words = int64_t(granule_) * ((int64_t(word) + granule_) / granule_);
      if (words > INT32_MAX || !Resize(int32_t(words))) return false;
    }
    highest_ = index;
    topWord_ = word;
  }
  const uint32_t bit = 1u << (index % 32);
  if (words_[word] & bit) return true;
  words_[word] |= bit;
  ++setCount_;
  return true;
}

void DynamicBitArray::Clear(int32_t index) {
  if (!IsSet(index)) return;
  words_[index / 32] &= ~(1u << (index % 32));
  --setCount_;
  if (index != highest_) return;
  highest_ = -1;
  topWord_ = 0;
  for (int32_t w = index / 32; w >= 0; --w)
    if (words_[w]) {
      topWord_ = w;
      highest_ = w * 32 + 31 - __builtin_clz(words_[w]);
      break;
    }
  // Storage shrinks to the granule multiple that holds the top word.
  const int64_t words = highest_ < 0 ? 0 : int64_t(granule_) * ((int64_t(topWord_) + granule_) / granule_);
  if (words < wordCount_) Resize(int32_t(words));
}

bool DynamicBitArray::IsSet(int32_t index) const {
  if (index < 0 || index > highest_) return false;
  return (words_[index / 32] >> (index % 32)) & 1u;
}

bool DynamicBitArray::SetRange(int32_t first, int32_t last) {
  if (first < 0 || last < first) return first >= 0;
  if (!Set(last)) return false;
  for (int64_t i = first; i < last; ++i) words_[i / 32] |= 1u << (i % 32);
  setCount_ = CountBits(words_, wordCount_);
  return true;
}

bool DynamicBitArray::CopyTo(DynamicBitArray* d) const {
  if (!d) return false;
  if (d == this) return true;
  d->Free();
  if (!d->Resize(wordCount_)) return false;
  if (wordCount_ > 0) std::memcpy(d->words_, words_, size_t(wordCount_) * 4);
  d->granule_ = granule_;
  d->setCount_ = setCount_;
  d->topWord_ = topWord_;
  d->highest_ = highest_;
  return true;
}

bool DynamicBitArray::Write(HyperFile* hf) const {
  if (!hf->WriteUInt32(uint32_t(granule_)) || !hf->WriteUInt32(uint32_t(setCount_)) ||
      !hf->WriteUInt32(uint32_t(topWord_)) || !hf->WriteUInt32(uint32_t(wordCount_)) || !hf->WriteInt32(highest_))
    return false;
  return wordCount_ == 0 || hf->WriteInt32Values(reinterpret_cast<const int32_t*>(words_), wordCount_);
}

bool DynamicBitArray::Read(HyperFile* hf) {
  Free();
  uint32_t granule = 0, setCount = 0, topWord = 0, wordCount = 0;
  int32_t highest = -1;
  if (!hf->ReadUInt32(&granule) || !hf->ReadUInt32(&setCount) || !hf->ReadUInt32(&topWord) ||
      !hf->ReadUInt32(&wordCount) || !hf->ReadInt32(&highest))
    return false;
  uint32_t* words = nullptr;
  int32_t n = 0;
  if (wordCount != 0 && !ReadWords(hf, &words, &n)) return false;
  // Only what the look-ups index by is checked; the counters are taken as
  // stored. The stored word count must be the words that came with it, and
  // the highest bit must lie within them, or look-ups would read past the
  // words; a granule of 0 or above the int32 range would divide by 0 or
  // size the growth negatively.
  if (int64_t(n) != int64_t(wordCount) || int64_t(highest) >= int64_t(n) * 32 || granule == 0 ||
      granule > INT32_MAX) {
    if (words) FreeMem(words);
    return false;
  }
  words_ = words;
  wordCount_ = n;
  granule_ = int32_t(granule);
  setCount_ = int32_t(setCount);
  topWord_ = int32_t(topWord);
  highest_ = highest;
  return true;
}

// ---- fixed ----

bool FixedBitArray::Init(int32_t size) {
  Free();
  if (size < 0) return false;
  const int32_t words = int32_t((int64_t(size) + 31) / 32);
  if (words > 0) {
    words_ = static_cast<uint32_t*>(AllocMemClear(int64_t(words) * 4));
    if (!words_) return false;
  }
  size_ = size;
  wordCount_ = words;
  return true;
}

void FixedBitArray::Free() {
  if (words_) FreeMem(words_);
  setCount_ = size_ = wordCount_ = 0;
}

void FixedBitArray::Set(int32_t i) {
  uint32_t& w = words_[i / 32];
  const uint32_t bit = 1u << (i % 32);
  if (!(w & bit)) {
    w |= bit;
    ++setCount_;
  }
}

void FixedBitArray::Clear(int32_t i) {
  uint32_t& w = words_[i / 32];
  const uint32_t bit = 1u << (i % 32);
  if (w & bit) {
    w &= ~bit;
    --setCount_;
  }
}

void FixedBitArray::ClearAll() {
  if (!words_ || setCount_ == 0) return;
  std::memset(words_, 0, size_t(wordCount_) * 4);
  setCount_ = 0;
}

void FixedBitArray::SetAll() {
  if (!words_ || setCount_ == size_) return;
  std::memset(words_, 0xFF, size_t(wordCount_) * 4);
  setCount_ = size_;
}

bool FixedBitArray::CopyTo(FixedBitArray* d) const {
  if (!d) return false;
  if (d == this) return true;
  if (!d->Init(size_)) return false;
  d->setCount_ = setCount_;
  if (wordCount_ > 0) std::memcpy(d->words_, words_, size_t(wordCount_) * 4);
  return true;
}

bool FixedBitArray::Write(HyperFile* hf) const {
  if (!hf->WriteInt32(size_) || !hf->WriteInt32(setCount_)) return false;
  return size_ == 0 || hf->WriteInt32Values(reinterpret_cast<const int32_t*>(words_), wordCount_);
}

bool FixedBitArray::Read(HyperFile* hf) {
  Free();
  int32_t size = 0, setCount = 0;
  // A negative stored size is refused: its word count, (size + 31) / 32,
  // would be negative and clearing, setting or copying the words would take
  // it as a huge byte count.
  if (!hf->ReadInt32(&size) || !hf->ReadInt32(&setCount) || size < 0) return false;
  if (size == 0) return true;
  uint32_t* words = nullptr;
  int32_t n = 0;
  if (!ReadWords(hf, &words, &n)) return false;
  // At least the words the size needs, or look-ups below the size would
  // read past them; words beyond those are kept unused.
  const int32_t needed = int32_t((int64_t(size) + 31) / 32);
  if (n < needed) {
    if (words) FreeMem(words);
    return false;
  }
  words_ = words;
  size_ = size;
  wordCount_ = needed;
  setCount_ = setCount;
  return true;
}

}  // namespace Tessera
