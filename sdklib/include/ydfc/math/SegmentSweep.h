// Candidate pairs of segments for the crossing tests: the pairs whose boxes
// meet, found by sorting the boxes along x and sweeping, so that a crossing
// test over n segments costs n log n plus the pairs that really come close
// instead of n squared. The exact tests then run on the candidates only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace YDFC::Math::Sweep {

struct Box {
  double minX, maxX, minY, maxY;
};

inline bool IsFinite(const Box& b) {
  return std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minY) && std::isfinite(b.maxY);
}

// The box of the segment s-t widened so that no pair of segments outside
// each other's widened boxes can pass the line-intersection tests: those
// accept parameters up to kEpsilon2D beyond either end, box filters have a
// tolerance of their own of the same size, and rounding adds a few units of
// the coordinates' magnitude.
inline Box Widened(double minX, double maxX, double minY, double maxY) {
  const double magnitude = std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
  const double w = 1e-6 * ((maxX - minX) + (maxY - minY)) + 1e-6 + 1e-12 * magnitude;
  return {minX - w, maxX + w, minY - w, maxY + w};
}

// Calls fn(a, b) once for every pair of boxes that meet (a and b in no
// particular order); fn answers true to stop. Answers false without a call
// when a box is not finite, where the sort would have no order: the caller
// then pairs every segment with every other.
template <class Fn>
bool ForEachMeetingPair(const std::vector<Box>& boxes, Fn fn) {
  for (const Box& b : boxes)
    if (!IsFinite(b)) return false;
  std::vector<uint32_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return boxes[a].minX < boxes[b].minX; });
  std::vector<Box> sorted;
  sorted.reserve(boxes.size());
  for (uint32_t i : order) sorted.push_back(boxes[i]);
  const size_t count = sorted.size();
  for (size_t i = 0; i < count; ++i) {
    const Box& a = sorted[i];
    for (size_t j = i + 1; j < count; ++j) {
      const Box& b = sorted[j];
      if (b.minX > a.maxX) break;
      if (b.minY > a.maxY || a.minY > b.maxY) continue;
      if (fn(order[i], order[j])) return true;
    }
  }
  return true;
}

}  // namespace YDFC::Math::Sweep
