// The bounds every reader of JSON from outside (files, downloads, service
// answers, requests) keeps, whichever library reads it: a value nested
// deeper is refused before anything walks it, so no reader or walker of the
// value can run out of stack, and no reader throws past its caller.
#pragma once

#include <cstddef>
#include <string_view>

namespace YDFC::Tools {

// Arrays and objects inside one another; real documents stay far below it.
inline constexpr int kMaxJsonDepth = 200;

// Whether no array or object of the text lies deeper than maxDepth; strings
// are skipped, so brackets inside them do not count.
inline bool JsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace YDFC::Tools
