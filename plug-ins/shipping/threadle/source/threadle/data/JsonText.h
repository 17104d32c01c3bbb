// JSON objects of the node parameters (definitions, control points, chart
// configurations) to text and back. Members keep their order; texts cross
// the boundary as UTF-16 and are UTF-8 inside the JSON value.
//
// The module's JSON library, the CAJUN reader and writer over wide-character
// streams, is not packaged on this machine; the packaged nlohmann library
// (nlohmann-json3-dev, installed by scripts/install-deps) stands in for it
// here and nowhere else, with its order-keeping object type so that members
// are written in the order they were set, as CAJUN's objects keep them.
#pragma once

#include <nlohmann/json.hpp>

#include "TXString.h"

namespace Threadle {

using Json = nlohmann::ordered_json;

// The texts read here are node parameters of a document that may come from
// anyone: a text longer than this, or nested deeper than kMaxJsonDepth, is
// refused rather than read, so that a damaged or hostile document cannot
// exhaust memory or the stack of what walks the value afterwards.
inline constexpr size_t kMaxJsonText = 16u << 20;
inline constexpr int kMaxJsonDepth = 64;

// False at once, with the value left as it was, for an empty text. Any other
// text clears the value to an empty object first and then reads it; false,
// with the value left empty, when the text is not one JSON value within the
// bounds.
bool ReadJsonText(const TXString& text, Json& out);
// Clears out and writes the value into it; false, with out left empty, when
// the writer fails (a text that is no valid UTF-8).
bool WriteJsonText(const Json& value, TXString& out);

// UTF-8 of a value (empty when it is no string) and back.
TXString JsonString(const Json& value);
Json JsonOf(const TXString& text);

// A member of an object read leniently: a member that is missing or of
// another kind reads as 0; an integer outside [lo, hi] reads as 0 too, one
// inside is cut toward zero.
double JsonNumberMember(const Json& object, const char* key);
int64_t JsonIntegerMember(const Json& object, const char* key, int32_t lo, int32_t hi);

}  // namespace Threadle
