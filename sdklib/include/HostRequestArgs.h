// The argument records of the host's numbered requests that take a block of
// records: a 64-bit count and 50 records of 2080 bytes in, one record out.
// The text is UTF-8, NUL-terminated, cut at 2047 bytes to fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

struct HostRequestArgs {
  uint8_t kind = 0;  // 0 in argument records, 1 in the output record
  uint8_t reserved[3] = {0, 0, 0};
  int32_t integer = 0;  // command codes
  double real = 0;
  int64_t value = 0;  // integer or boolean
  void* handle = nullptr;
  char text[2048] = {};

  // Cuts the text at 2047 bytes. Where that cut would fall inside a
  // character, the whole character goes: half of one would reach the host
  // as a corrupted text that no UTF-8 reader takes.
  void SetText(const std::string& utf8) {
    size_t n = utf8.size() < sizeof text ? utf8.size() : sizeof text - 1;
    if (n < utf8.size())
      while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::memcpy(text, utf8.data(), n);
    text[n] = '\0';
  }
  std::string GetText() const { return std::string(text, strnlen(text, sizeof text)); }
};
static_assert(sizeof(HostRequestArgs) == 2080);
static_assert(offsetof(HostRequestArgs, integer) == 4);
static_assert(offsetof(HostRequestArgs, real) == 8);
static_assert(offsetof(HostRequestArgs, value) == 16);
static_assert(offsetof(HostRequestArgs, handle) == 24);
static_assert(offsetof(HostRequestArgs, text) == 32);

struct HostRequestArgBlock {
  int64_t count = 0;
  HostRequestArgs args[50];
};
