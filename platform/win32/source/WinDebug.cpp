#include "Win32Debug.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <utility>

namespace {
std::function<void(const char*)>& Sink() {
  static std::function<void(const char*)> sink;
  return sink;
}
}  // namespace

void OutputDebugStringA(const char* text) {
  if (!text) return;
  if (Sink()) Sink()(text);
  if (const char* path = std::getenv(YDWin32::kDebugOutputVariable); path && *path) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fputs(text, f);
      std::fclose(f);
    }
  }
}

void OutputDebugStringW(const char16_t* text) {
  if (!text) return;
  std::string utf8;
  for (const char16_t* p = text; *p; ++p) {
    uint32_t c = *p;
    if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
    if (c < 0x80) {
      utf8 += char(c);
    } else if (c < 0x800) {
      utf8 += char(0xC0 | (c >> 6)), utf8 += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += char(0xE0 | (c >> 12)), utf8 += char(0x80 | ((c >> 6) & 0x3F)), utf8 += char(0x80 | (c & 0x3F));
    } else {
      utf8 += char(0xF0 | (c >> 18)), utf8 += char(0x80 | ((c >> 12) & 0x3F)), utf8 += char(0x80 | ((c >> 6) & 0x3F)),
          utf8 += char(0x80 | (c & 0x3F));
    }
  }
  OutputDebugStringA(utf8.c_str());
}

namespace YDWin32 {
void SetDebugOutputSink(std::function<void(const char*)> sink) { Sink() = std::move(sink); }
}  // namespace YDWin32
