// libFuzzer target: the structural SVG comparison of the golden pictures.
// Any text compares equal to itself, and a text compared with a changed
// copy of itself never crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ydhost/Pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!ydhost::CompareSvgText(text, text).empty()) std::abort();
  std::string other = text;
  if (!other.empty()) other[other.size() / 2] = other[other.size() / 2] == '7' ? '8' : '7';
  ydhost::CompareSvgText(text, other);
  ydhost::CompareSvgText(other, text.substr(0, text.size() / 3));
  return 0;
}
