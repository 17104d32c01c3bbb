// Picked values with a presence flag, the merge that keeps a value only
// where every object agreed, and the small number helpers of the tool.
#pragma once

#include <cmath>
#include <cstdint>

#include "TXString.h"

namespace Attrpicker {

template <class T>
struct Optional {
  uint8_t present = 0;
  T value{};
  void Set(const T& v) { value = v, present = 1; }
};

inline bool SameValue(uint8_t a, uint8_t b) { return a == b; }
inline bool SameValue(int16_t a, int16_t b) { return a == b; }
inline bool SameValue(int32_t a, int32_t b) { return a == b; }
inline bool SameValue(double a, double b) { return a == b; }  // a NaN never equals
inline bool SameValue(const TXString& a, const TXString& b) { return a.Compare(b) == 0; }

// Flags differ, or both present with different values: both become absent.
// Values never change.
template <class T>
void MergeOptional(Optional<T>& a, Optional<T>& b) {
  if ((a.present != 0) != (b.present != 0) || (a.present && !SameValue(a.value, b.value))) a.present = b.present = 0;
}

// Near zero the numbers are close within 1e-13 absolutely, elsewhere
// relatively.
inline bool DiffersBeyondTolerance(double a, double b) {
  constexpr double t = 1e-13;
  const double d = std::fabs(a - b);
  if (std::fabs(a) <= t || std::fabs(b) <= t) return !(d <= t);
  return !(d <= std::fmax(std::fabs(a), std::fabs(b)) * t);
}

inline bool IsOneOf(short v, short a, short b) { return v == a || v == b; }
inline bool IsOneOf(short v, short a, short b, short c) { return v == a || v == b || v == c; }
inline double RoundToNearest(double x) { return std::floor(x + 0.5); }

}  // namespace Attrpicker
