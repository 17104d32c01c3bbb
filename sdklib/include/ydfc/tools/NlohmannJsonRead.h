// JSON from outside read through nlohmann's library. Its parser does not
// recurse, but what walks the value afterwards (copies, dumps, comparisons,
// the callers' own readers) does: the nesting is checked before the parse,
// and every failure of the parser, an allocation included, is a false result.
#pragma once

#include <nlohmann/json.hpp>

#include <exception>
#include <string_view>

#include "ydfc/tools/JsonLimits.h"

namespace YDFC::Tools {

// True, with the value in `out`, when the text is one JSON value nested no
// deeper than maxDepth; false with `out` left as it was otherwise.
template <class JsonT>
bool ReadNlohmannJson(std::string_view text, JsonT& out, int maxDepth = kMaxJsonDepth) {
  if (!JsonNestingWithin(text, maxDepth)) return false;
  try {
    JsonT parsed = JsonT::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return false;
    out = std::move(parsed);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace YDFC::Tools
