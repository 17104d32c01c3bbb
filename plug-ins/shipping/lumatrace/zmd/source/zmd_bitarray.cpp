// The bit set and the counted array forms.
#include "tessera/BitArray.h"

#include <cstring>

#include "tessera/HyperFile.h"
#include "tessera/Memory.h"

namespace Tessera {

namespace {

// The count always goes first; an empty array consists of the count alone, and ReadValues stops
// after it in the same way.
template <typename T>
bool WriteValues(HyperFile* hf, const T* values, int32_t count, int32_t type) {
  if (!hf->WriteInt32(count)) return false;
  return count == 0 || hf->WriteArray(values, type, sizeof(T), count);
}

// On success the caller owns the block and releases it with FreeMem. Zero elements succeed with a
// null pointer, and every failure leaves null and a count of 0.
template <typename T>
bool ReadValues(HyperFile* hf, T** values, int32_t* count, int32_t type) {
  *values = nullptr;
  *count = 0;
  int32_t n = 0;
  if (!hf->ReadInt32(&n) || n < 0) return false;
  if (n == 0) return true;
  // The count comes from the stream: it must fit in what is left of it.
  if (int64_t(n) * int64_t(sizeof(T)) > hf->GetRemaining()) return false;
  T* block = static_cast<T*>(AllocMemClear(int64_t(n) * int64_t(sizeof(T))));
  if (!block) return false;
  if (!hf->ReadArray(block, type, sizeof(T), n)) {
    FreeMem(block);
    return false;
  }
  *values = block;
  *count = n;
  return true;
}

}  // namespace

// The unsigned values travel under the signed array type of the same width. Writer and reader must
// name the same type.
bool WriteUInt32Values(HyperFile* hf, const uint32_t* values, int32_t count) {
  return WriteValues(hf, values, count, kArrayInt32);
}
bool ReadUInt32Values(HyperFile* hf, uint32_t** values, int32_t* count) {
  return ReadValues(hf, values, count, kArrayInt32);
}
bool WriteUInt16Values(HyperFile* hf, const uint16_t* values, int32_t count) {
  return WriteValues(hf, values, count, kArrayInt16);
}
bool ReadUInt16Values(HyperFile* hf, uint16_t** values, int32_t* count) {
  return ReadValues(hf, values, count, kArrayInt16);
}

void BitArray::Free() {
  if (words_) FreeMem(words_);
  granularity_ = kGranularity;
  setCount_ = wordCount_ = lastWord_ = 0;
  // With -1 here IsSet turns down every index before it looks at the words.
  highest_ = -1;
}

// Returns false for a negative index or when memory is short. In the second case the old words and
// counts are untouched, because the new block is obtained before the old one is released.
bool BitArray::Set(int32_t index) {
  if (index < 0) return false;
  const uint32_t word = uint32_t(index) / 32;
  if (word >= wordCount_) {
    // Grown in steps of the granularity (in bits).
    const uint64_t bitsNeeded = (uint64_t(word) + 1) * 32;
    // With a granularity of 1024, index 100 lies in word 3 and needs 128 bits, which round up to
    // 1024 bits or 32 words.
    const uint64_t words = (bitsNeeded + granularity_ - 1) / granularity_ * granularity_ / 32;
    auto* grown = static_cast<uint32_t*>(AllocMemClear(int64_t(words) * 4));
    if (!grown) return false;
    if (words_) {
      std::memcpy(grown, words_, size_t(wordCount_) * 4);
      FreeMem(words_);
    }
    words_ = grown;
    wordCount_ = uint32_t(words);
  }
  const uint32_t bit = 1u << (uint32_t(index) % 32);
  // The count rises only when the bit was clear, so setting an index twice counts it once.
  if (!(words_[word] & bit)) {
    words_[word] |= bit;
    ++setCount_;
  }
  // lastWord_ is one past the word that holds the highest set bit, not the size of the block.
  if (word + 1 > lastWord_) lastWord_ = word + 1;
  if (index > highest_) highest_ = index;
  return true;
}

void BitArray::FindHighest() {
  highest_ = -1;
  // The counter is signed and 64 bits wide so that it can pass below 0 and end the loop, also when
  // there are no words.
  for (int64_t w = int64_t(wordCount_) - 1; w >= 0; --w)
    if (words_[w]) {
      for (int32_t b = 31; b >= 0; --b)
        if (words_[w] & (1u << b)) {
          highest_ = int32_t(w * 32 + b);
          lastWord_ = uint32_t(w + 1);
          return;
        }
    }
  lastWord_ = 0;
}

void BitArray::Clear(int32_t index) {
  // Leaving early for a clear bit keeps setCount_ exact and keeps the index inside the block.
  if (!IsSet(index)) return;
  words_[uint32_t(index) / 32] &= ~(1u << (uint32_t(index) % 32));
  --setCount_;
  // Only the loss of the top bit can change highest_ and lastWord_, so the downward scan is
  // limited to that case.
  if (index == highest_) FindHighest();
}

bool BitArray::IsSet(int32_t index) const {
  // Since highest_ lies inside the allocated words, this one test also guards the access below,
  // including for an empty set.
  if (index < 0 || index > highest_) return false;
  return (words_[uint32_t(index) / 32] >> (uint32_t(index) % 32)) & 1u;
}

bool BitArray::CopyTo(BitArray* d) const {
  if (!d) return false;
  // Without this test a copy onto itself would release its own words first.
  if (d == this) return true;
  d->Free();
  if (wordCount_ > 0) {
    d->words_ = static_cast<uint32_t*>(AllocMemClear(int64_t(wordCount_) * 4));
    // The counts are copied only after this point, so a failed allocation leaves the destination
    // with the empty counts set by Free.
    if (!d->words_) return false;
    std::memcpy(d->words_, words_, size_t(wordCount_) * 4);
  }
  d->granularity_ = granularity_;
  d->setCount_ = setCount_;
  d->wordCount_ = wordCount_;
  d->lastWord_ = lastWord_;
  d->highest_ = highest_;
  return true;
}

// Read expects the five header values in this order. The word count is then stored a second time,
// in front of the words, by WriteUInt32Values.
bool BitArray::Write(HyperFile* hf) const {
  if (!hf->WriteUInt32(granularity_) || !hf->WriteUInt32(setCount_) || !hf->WriteUInt32(lastWord_) ||
      !hf->WriteUInt32(wordCount_) || !hf->WriteInt32(highest_))
    return false;
  return wordCount_ == 0 || WriteUInt32Values(hf, words_, int32_t(wordCount_));
}

bool BitArray::Read(HyperFile* hf) {
  // The set is emptied first and its members are assigned only after all checks, so a failed read
  // leaves it empty.
  Free();
  uint32_t granularity = 0, setCount = 0, lastWord = 0, wordCount = 0;
  int32_t highest = -1;
  if (!hf->ReadUInt32(&granularity) || !hf->ReadUInt32(&setCount) || !hf->ReadUInt32(&lastWord) ||
      !hf->ReadUInt32(&wordCount) || !hf->ReadInt32(&highest))
    return false;
  uint32_t* words = nullptr;
  int64_t stored = 0;
  if (wordCount > 0) {
    if (hf->IsVersionBefore11600()) {
      void* block = nullptr;
      if (!hf->ReadMemory(&block, &stored)) return false;
      words = static_cast<uint32_t*>(block);
      // ReadMemory reports bytes, while the checks below count 32-bit words.
      stored /= 4;
    } else {
      int32_t n = 0;
      if (!ReadUInt32Values(hf, &words, &n)) return false;
      stored = n;
    }
  }
  // The words must hold what the header says, and the counts must agree
  // with the bits, or later look-ups would read past the block.
  int64_t bits = 0, top = -1;
  for (int64_t w = 0; w < stored; ++w)
    for (int32_t b = 0; b < 32; ++b)
      if (words[w] & (1u << b)) {
        ++bits;
        top = w * 32 + b;
      }
  // An empty set passes with no words, no bits and a highest index of -1. A granularity of zero is
  // refused because Set divides by it.
  if (stored != int64_t(wordCount) || bits != int64_t(setCount) || top != highest || granularity == 0) {
    if (words) FreeMem(words);
    return false;
  }
  words_ = words;
  granularity_ = granularity;
  setCount_ = setCount;
  wordCount_ = wordCount;
  lastWord_ = lastWord;
  highest_ = highest;
  return true;
}

}  // namespace Tessera
