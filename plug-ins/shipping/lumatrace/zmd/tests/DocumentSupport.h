// Helpers of the document and scene-file tests.
#pragma once

#include <cstring>

#include "TestSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseTime.h"
#include "tessera/FilePath.h"

namespace tessera_test {

// A fixed clock and identifiers from a counter: written files do not change
// between runs.
class FixedClock : public DeterministicIds {
 protected:
  void SetUp() override {
    DeterministicIds::SetUp();
    Tessera::AppHooks h = Tessera::GetAppHooks();
    h.localNow = [](Tessera::DateTime& out) {
      out.year = 2026;
      out.month = 3;
      out.day = 14;
      out.hour = 15;
      out.minute = 9;
      out.second = 26;
    };
    Tessera::SetAppHooks(h);
  }
  // Saves draw one identifier for the blank element of the settings chunk:
  // saves compared byte for byte start from the same counter.
  Bytes SaveFrom(Tessera::BaseList2D* element, uint32_t counter = 100000);
};

// A document saved into memory.
inline Bytes SaveToBytes(Tessera::BaseList2D* element, bool* ok = nullptr) {
  Tessera::MemoryFile memory;
  Tessera::FilePath path;
  path.AttachWriteMemory(&memory);
  const bool saved = Tessera::SaveDocument(element, path);
  if (ok) *ok = saved;
  Bytes out;
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    memory.GetBlock(i, &d, &n);
    out.insert(out.end(), d, d + n);
  }
  return out;
}

inline Tessera::BaseDocument* LoadFromBytes(const Bytes& bytes, int32_t flags = 3) {
  Tessera::FilePath path;
  path.AttachReadMemory(bytes.data(), static_cast<int64_t>(bytes.size()));
  return Tessera::LoadDocument(path, flags);
}

// The stored form of a chunk start: tag 1, id and level, big-endian.
inline Bytes ChunkStart(int32_t id, int32_t level) {
  Bytes b{1};
  for (int32_t v : {id, level})
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(uint32_t(v) >> s));
  return b;
}

inline size_t Find(const Bytes& hay, const Bytes& needle, size_t from = 0) {
  if (needle.empty() || hay.size() < needle.size()) return std::string::npos;
  for (size_t i = from; i + needle.size() <= hay.size(); ++i)
    if (std::memcmp(hay.data() + i, needle.data(), needle.size()) == 0) return i;
  return std::string::npos;
}

inline bool HasChunk(const Bytes& file, int32_t id, int32_t level) {
  return Find(file, ChunkStart(id, level)) != std::string::npos;
}

inline int32_t ReadBE32(const Bytes& b, size_t at) {
  return int32_t((uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3]);
}

inline void WriteBE32(Bytes& b, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(uint32_t(v) >> (24 - 8 * k));
}

inline Bytes FixedClock::SaveFrom(Tessera::BaseList2D* element, uint32_t counter) {
  Counter() = counter;
  return SaveToBytes(element);
}

// The offset of the first difference (the shorter size when one is a prefix).
inline size_t FirstDifference(const Bytes& a, const Bytes& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? std::string::npos : n;
}

}  // namespace tessera_test
