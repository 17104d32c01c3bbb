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

namespace detail {

// The boxes in order of their least x.
inline std::vector<uint32_t> ByLeastX(const std::vector<Box>& boxes) {
  std::vector<uint32_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return boxes[a].minX < boxes[b].minX; });
  return order;
}

// The sweep along x over the boxes in that order: each box against the
// boxes after it that start before it ends.
template <class Fn>
bool SweepAlongX(const std::vector<Box>& boxes, const std::vector<uint32_t>& order, Fn& fn) {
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

}  // namespace detail

// Calls fn(a, b) once for every pair of boxes that meet (a and b in no
// particular order); fn answers true to stop. Answers false without a call
// when a box is not finite, where the sort would have no order: the caller
// then pairs every segment with every other.
template <class Fn>
bool ForEachMeetingPair(const std::vector<Box>& boxes, Fn fn) {
  for (const Box& b : boxes)
    if (!IsFinite(b)) return false;
  return detail::SweepAlongX(boxes, detail::ByLeastX(boxes), fn);
}

// The same pairs for callers that take them all and need no order: each
// pair once (a and b in no particular order, pairs in no particular order),
// at a cost of n log n plus the pairs found, however long the boxes are.
// Where the boxes that meet along x are few (at most kPairsAlongXPerBox per
// box) it is the sweep along x above.
// The sweep along x keeps the boxes it has passed but not left; two boxes
// that meet along x meet along y exactly when one holds the other's lowest
// y, so each new box asks for the kept boxes that start within its y range
// and for those that start below it and hold its lowest y (a segment tree
// over every y the boxes have). Answers false without a call when a box is
// not finite or its least corner exceeds its greatest: the caller then
// pairs every segment with every other.
inline constexpr size_t kPairsAlongXPerBox = 256;
template <class Fn>
bool ForEachMeetingPairUnordered(const std::vector<Box>& boxes, Fn fn) {
  for (const Box& b : boxes)
    if (!IsFinite(b) || b.minX > b.maxX || b.minY > b.maxY) return false;
  const size_t count = boxes.size();
  const std::vector<uint32_t> byStart = detail::ByLeastX(boxes);
  // Where the pairs that meet along x are not many more than the boxes, the
  // plain sweep along x costs less than keeping the boxes by y.
  {
    std::vector<double> starts;
    starts.reserve(count);
    for (uint32_t i : byStart) starts.push_back(boxes[i].minX);
    size_t alongX = 0;
    for (size_t i = 0; i < count; ++i)
      alongX += size_t(std::upper_bound(starts.begin() + i + 1, starts.end(), boxes[byStart[i]].maxX) - starts.begin()) - i - 1;
    if (alongX <= kPairsAlongXPerBox * count) return detail::SweepAlongX(boxes, byStart, fn);
  }
  std::vector<uint32_t> byEnd(count);
  std::iota(byEnd.begin(), byEnd.end(), 0u);
  std::sort(byEnd.begin(), byEnd.end(), [&](uint32_t a, uint32_t b) { return boxes[a].maxX < boxes[b].maxX; });

  // Every y a box has, in order: a box's y range is the closed range of the
  // places of its two.
  std::vector<double> ys;
  ys.reserve(2 * count);
  for (const Box& b : boxes) ys.push_back(b.minY), ys.push_back(b.maxY);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  const size_t places = ys.size();
  auto place = [&](double y) { return size_t(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin()); };
  std::vector<size_t> low(count), high(count);
  for (size_t i = 0; i < count; ++i) low[i] = place(boxes[i].minY), high[i] = place(boxes[i].maxY);

  // Lists with room for every box that can join them, one flat array: list
  // l is items[first[l]] up to items[first[l] + size[l]]. A box that has
  // been left is taken out of a list when the list is next read.
  struct Lists {
    std::vector<size_t> first, size;
    std::vector<uint32_t> items;
    explicit Lists(size_t n) : first(n + 1, 0), size(n, 0) {}
    void Room(size_t l) { ++first[l + 1]; }
    void Made() {
      for (size_t l = 1; l < first.size(); ++l) first[l] += first[l - 1];
      items.resize(first.back());
    }
    void Add(size_t l, uint32_t box) { items[first[l] + size[l]++] = box; }
  };
  std::vector<char> kept(count, 0);
  // Visits the kept boxes of list l, dropping those that were left; answers
  // true when fn asked to stop.
  auto visit = [&](Lists& lists, size_t l, auto&& each) {
    uint32_t* items = lists.items.data() + lists.first[l];
    for (size_t k = 0; k < lists.size[l];) {
      if (!kept[items[k]]) {
        items[k] = items[--lists.size[l]];
        continue;
      }
      if (each(items[k])) return true;
      ++k;
    }
    return false;
  };

  // The segment tree over the places. A box is in the "covering" lists of
  // the nodes that cover its y range wholly and whose parents do not, and in
  // the "under" lists of the nodes above the place of its lowest y.
  size_t leaves = 1;
  while (leaves < places) leaves *= 2;
  auto forNodes = [&](uint32_t box, auto&& each) {
    for (size_t lo = low[box] + leaves, hi = high[box] + leaves + 1; lo < hi; lo /= 2, hi /= 2) {
      if (lo & 1) each(lo++);
      if (hi & 1) each(--hi);
    }
  };
  Lists covering(2 * leaves), under(2 * leaves);
  for (uint32_t i = 0; i < count; ++i) {
    forNodes(i, [&](size_t node) { covering.Room(node); });
    for (size_t node = low[i] + leaves; node; node /= 2) under.Room(node);
  }
  covering.Made();
  under.Made();

  size_t left = 0;
  for (size_t s = 0; s < count; ++s) {
    const uint32_t b = byStart[s];
    // The boxes that end before this one starts are left.
    for (; left < count && boxes[byEnd[left]].maxX < boxes[b].minX; ++left) {
      const uint32_t gone = byEnd[left];
      kept[gone] = 0;
    }
    // Kept boxes starting within this one's y range: those under the nodes
    // that cover it.
    bool stop = false;
    forNodes(b, [&](size_t node) { stop = stop || visit(under, node, [&](uint32_t a) { return fn(a, b); }); });
    if (stop) return true;
    // Kept boxes starting below it that hold its lowest y.
    for (size_t node = low[b] + leaves; node; node /= 2)
      if (visit(covering, node, [&](uint32_t a) { return low[a] < low[b] && fn(a, b); })) return true;
    kept[b] = 1;
    forNodes(b, [&](size_t node) { covering.Add(node, b); });
    for (size_t node = low[b] + leaves; node; node /= 2) under.Add(node, b);
  }
  return true;
}

}  // namespace YDFC::Math::Sweep
