// Helpers of the material, shader and texture tests: elements written as
// member chunks of a stream and read back, at a chosen file version.
#pragma once

#include <algorithm>

#include "TestSupport.h"
#include "tessera/BaseList2D.h"
#include "tessera/HyperFile.h"

namespace tessera_test {

// One element chunk (id `chunk`) in a stream of the current version.
inline Bytes WriteElement(Tessera::BaseList2D& e, int32_t chunk, int32_t targetRelease = 0) {
  return WriteStream(0, [&](Tessera::HyperFile& hf) {
    hf.SetTargetRelease(targetRelease);
    hf.WriteChunkStart(chunk, 0);
    e.Write(&hf);
    hf.WriteChunkEnd();
  });
}

// The same stream as if a file of `version` had written it.
inline Bytes WithVersion(Bytes b, int32_t version) {
  b[8] = uint8_t(version >> 24);
  b[9] = uint8_t(version >> 16);
  b[10] = uint8_t(version >> 8);
  b[11] = uint8_t(version);
  return b;
}

// Reads the element chunk of a stream into `e`; the stream error comes back.
inline bool ReadElement(const Bytes& b, Tessera::BaseList2D& e, int32_t* error = nullptr) {
  ReadStream in(b);
  if (!in.opened) return false;
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  if (!in.hf.ReadChunkStart(&tag) || !in.hf.ReadChunkIds(&id, &level)) return false;
  const bool ok = e.ReadChunks(&in.hf, true);
  if (error) *error = in.hf.GetError();
  return ok;
}

// A stream holding one element chunk whose body `body` writes.
inline Bytes ElementStream(int32_t chunk, int32_t version, const std::function<void(Tessera::HyperFile&)>& body) {
  return WithVersion(WriteStream(0, [&](Tessera::HyperFile& hf) {
                       hf.WriteChunkStart(chunk, 0);
                       body(hf);
                       hf.WriteChunkEnd();
                     }),
                     version);
}

// Equal streams, or the first place where they differ.
inline void ExpectSameBytes(const Bytes& got, const Bytes& want) {
  EXPECT_EQ(got.size(), want.size());
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (got[i] == want[i]) continue;
    const size_t from = i > 16 ? i - 16 : 0;
    ADD_FAILURE() << "first difference at byte " << i << ": wanted "
                  << Hex(Bytes(want.begin() + long(from), want.begin() + long(std::min(want.size(), i + 16))))
                  << "got " << Hex(Bytes(got.begin() + long(from), got.begin() + long(std::min(got.size(), i + 16))));
    return;
  }
}

inline bool Contains(const Bytes& hay, const Bytes& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

inline Bytes StringBytes(const char* s) {
  Bytes b;
  for (const char* p = s; *p; ++p) {
    b.push_back(0);
    b.push_back(uint8_t(*p));
  }
  return b;
}

}  // namespace tessera_test
