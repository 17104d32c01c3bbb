// Helpers shared by the scene-file library tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"

namespace tessera_test {

using Bytes = std::vector<uint8_t>;

// The vtable slot a pointer to a virtual member names: on this ABI its
// first word is 1 plus the slot's byte offset.
template <typename F>
std::ptrdiff_t SlotOf(F f) {
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adjust;
  } rep;
  static_assert(sizeof f == sizeof rep);
  std::memcpy(&rep, &f, sizeof rep);
  return std::ptrdiff_t(rep.ptr - 1) / std::ptrdiff_t(sizeof(void*));
}

// Writes a stream into memory and answers its bytes.
inline Bytes WriteStream(int32_t ident, const std::function<void(Tessera::HyperFile&)>& body,
                         int32_t* error = nullptr) {
  Tessera::MemoryFile memory;
  Tessera::FilePath path;
  path.AttachWriteMemory(&memory);
  Tessera::HyperFile hf;
  Bytes out;
  if (!hf.Open(ident, path, Tessera::kFileWrite)) {
    if (error) *error = hf.GetError();
    return out;
  }
  body(hf);
  hf.Close();
  if (error) *error = hf.GetError();
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    memory.GetBlock(i, &d, &n);
    out.insert(out.end(), d, d + n);
  }
  return out;
}

// Opens a stream over bytes for reading; the bytes must outlive it.
struct ReadStream {
  explicit ReadStream(const Bytes& bytes, int32_t ident = 0) {
    path.AttachReadMemory(bytes.data(), static_cast<int64_t>(bytes.size()));
    opened = hf.Open(ident, path, Tessera::kFileRead);
  }
  Tessera::FilePath path;
  Tessera::HyperFile hf;
  bool opened = false;
};

// The bytes after the 13-byte header of a stream written with ident 0.
inline Bytes Body(const Bytes& stream) { return stream.size() > 13 ? Bytes(stream.begin() + 13, stream.end()) : Bytes(); }

inline Bytes Header0() { return {0x51, 0x5A, 0x4D, 0x44, 0, 0, 0, 0, 0, 0, 0x32, 0xC8, 0}; }

inline Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes r = a;
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

// Element identifiers from a counter, so that written files do not change
// between runs.
class DeterministicIds : public ::testing::Test {
 protected:
  void SetUp() override {
    Counter() = 0;
    Tessera::AppHooks h;
    h.newGuid = [](uint8_t out[16]) {
      std::memset(out, 0, 16);
      uint32_t n = ++Counter();
      std::memcpy(out, &n, 4);
      out[15] = 0xA5;
      return true;
    };
    Tessera::SetAppHooks(h);
  }
  void TearDown() override { Tessera::ResetAppHooks(); }
  static uint32_t& Counter() {
    static uint32_t c = 0;
    return c;
  }
};

// An allocator that refuses once a budget of allocations is used up.
struct FailingAllocator {
  static int64_t& Budget() {
    static int64_t b = -1;
    return b;
  }
  static bool Take() {
    int64_t& b = Budget();
    if (b < 0) return true;
    if (b == 0) return false;
    --b;
    return true;
  }
  static void Install(int64_t budget) {
    Budget() = budget;
    Tessera::AppHooks h;
    h.allocClear = [](int64_t n) -> void* { return Take() ? std::calloc(1, n ? size_t(n) : 1) : nullptr; };
    h.alloc = [](int64_t n) -> void* { return Take() ? std::malloc(n ? size_t(n) : 1) : nullptr; };
    h.realloc = [](void* p, int64_t n) -> void* { return Take() ? std::realloc(p, n ? size_t(n) : 1) : nullptr; };
    Tessera::SetAppHooks(h);
  }
  static void Remove() {
    Budget() = -1;
    Tessera::ResetAppHooks();
  }
};

inline std::string Hex(const Bytes& b) {
  std::string s;
  char tmp[4];
  for (uint8_t c : b) {
    std::snprintf(tmp, sizeof tmp, "%02X ", c);
    s += tmp;
  }
  return s;
}

}  // namespace tessera_test
