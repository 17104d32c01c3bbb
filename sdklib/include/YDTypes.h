// Basic value types that cross the host boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Windows facts the boundary keeps: 16-bit wide units, 32-bit long.
using YDWideChar = char16_t;
using YDLong32 = int32_t;

// Opaque, pointer-sized handle of a host object; null means none.
struct KDObject_;
using KDObjectHandle = KDObject_*;

// Relocatable memory handle of the host memory manager.
struct JDHandle_;
using JDHandle = JDHandle_**;

// Four-character tag in 32 bits.
using OSType = uint32_t;

// The 32-bit reference of a working plane; 0 is the ground plane.
using TPlanarRefID = int32_t;

constexpr OSType MakeOSType(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
         (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

// The 16-byte class and interface identifier.
struct YDIID {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};

  // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional) at
  // compile time; a malformed text is a compile error in constant contexts.
  static constexpr YDIID FromString(const char* s) {
    YDIID id;
    std::size_t i = 0;
    if (s[0] == '{') i = 1;
    auto hex = [](char c) -> uint32_t {
      if (c >= '0' && c <= '9') return uint32_t(c - '0');
      if (c >= 'a' && c <= 'f') return uint32_t(c - 'a' + 10);
      if (c >= 'A' && c <= 'F') return uint32_t(c - 'A' + 10);
      throw "bad hex digit in GUID";
    };
    auto take = [&](int digits) -> uint32_t {
      uint32_t v = 0;
      for (int d = 0; d < digits; ++d) v = (v << 4) | hex(s[i++]);
      return v;
    };
    auto dash = [&]() {
      if (s[i] != '-') throw "missing dash in GUID";
      ++i;
    };
    id.data1 = take(8);
    dash();
    id.data2 = uint16_t(take(4));
    dash();
    id.data3 = uint16_t(take(4));
    dash();
    id.data4[0] = uint8_t(take(2));
    id.data4[1] = uint8_t(take(2));
    dash();
    for (int k = 2; k < 8; ++k) id.data4[k] = uint8_t(take(2));
    return id;
  }

  // Upper-case braced text form.
  void ToString(char out[39]) const;

  constexpr bool IsNull() const {
    if (data1 || data2 || data3) return false;
    for (auto b : data4)
      if (b) return false;
    return true;
  }
};
static_assert(sizeof(YDIID) == 16, "YDIID is a 16-byte GUID");

constexpr bool operator==(const YDIID& a, const YDIID& b) {
  if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.data4[i] != b.data4[i]) return false;
  return true;
}
constexpr bool operator!=(const YDIID& a, const YDIID& b) { return !(a == b); }

inline bool operator<(const YDIID& a, const YDIID& b) { return std::memcmp(&a, &b, sizeof(YDIID)) < 0; }

inline void YDIID::ToString(char out[39]) const {
  static const char* digits = "0123456789ABCDEF";
  std::size_t n = 0;
  auto put = [&](uint32_t v, int count) {
    for (int d = count - 1; d >= 0; --d) out[n++] = digits[(v >> (4 * d)) & 0xF];
  };
  out[n++] = '{';
  put(data1, 8);
  out[n++] = '-';
  put(data2, 4);
  out[n++] = '-';
  put(data3, 4);
  out[n++] = '-';
  put(data4[0], 2);
  put(data4[1], 2);
  out[n++] = '-';
  for (int k = 2; k < 8; ++k) put(data4[k], 2);
  out[n++] = '}';
  out[n] = 0;
}

// The host's call-back block. Its first member is the routine look-up: it
// answers the entry address of a numbered host routine, or null.
using HostRoutineLookup = void* (*)(int32_t selector);
struct CallBackBlock {
  HostRoutineLookup lookup;
};
