// Catalogue performance tables: the JSON text a product's catalogue row
// writes into an object ({"data": [ {column: "cell", ...}, ... ]}), read
// strictly, and the one lookup rule by which records interpolate in their
// sorted rows.
#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "TXString.h"

namespace Irrigation::Data {

using PerformanceJson = nlohmann::ordered_json;

// The deepest nesting a performance text may have. The rows of a table are
// copied as they are read, and a copy of a value goes down its nesting one
// call per level: a row nested a few hundred thousand levels deep, which a
// catalogue file can hold, would run the host's thread out of stack.
inline constexpr size_t kMaxPerformanceDepth = 32;

// False for an empty text and for any text that is not exactly one JSON
// value: syntax errors, a member name twice in one object, trailing tokens,
// nesting beyond kMaxPerformanceDepth. The target is cleared first.
bool ParsePerformanceText(const TXString& text, PerformanceJson& target);

// The named member of an object when it is a string; the default otherwise.
TXString GetMemberText(const PerformanceJson& object, const char* name, const TXString& defaultValue);

// The elements of the "data" member: none when it is missing or not an
// array; an element that is not an object reads as an empty object.
std::vector<PerformanceJson> GetPerformanceRows(const PerformanceJson& table);

// Whether a parameter's text holds a table worth reading (not empty, not a
// single blank).
bool HasPerformanceText(const TXString& text);

bool DoublesAreNearlyEqual(double a, double b);

// The lookup rule: walk rows sorted by key with a previous point that starts
// at zero; rows clearly below the target become the previous point (rows
// the caller's filter refuses are passed over), the first row at or above
// the target (or nearly equal) ends the walk, and values are interpolated
// linearly between the two. Beyond the last row the caller answers the last
// row's values; with no row at all it falls back to its own parameters.
struct LookupSpan {
  long upper = -1;     // the row that ended the walk, -1 for none
  long previous = -1;  // the previous point, -1 for the zero point
  double factor = 0;

  // A value of the span, given the value of each row.
  template <class Row, class Value>
  double Mix(const std::vector<Row>& rows, Value value) const {
    double a = previous < 0 ? 0.0 : value(rows[size_t(previous)]);
    double b = value(rows[size_t(upper)]);
    return a + factor * (b - a);
  }
};

template <class Row, class Key, class Use>
LookupSpan FindSpan(const std::vector<Row>& rows, double target, Key key, Use use) {
  LookupSpan span;
  double previousKey = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!use(rows[i])) continue;
    double k = key(rows[i]);
    if (k > target || DoublesAreNearlyEqual(k, target)) {
      span.upper = long(i);
      span.factor = DoublesAreNearlyEqual(k, previousKey) ? 0.0 : (target - previousKey) / (k - previousKey);
      return span;
    }
    span.previous = long(i);
    previousKey = k;
  }
  return span;
}

template <class Row, class Key>
LookupSpan FindSpan(const std::vector<Row>& rows, double target, Key key) {
  return FindSpan(rows, target, key, [](const Row&) { return true; });
}

}  // namespace Irrigation::Data
