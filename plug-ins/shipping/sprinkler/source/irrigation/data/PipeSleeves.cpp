// The sleeves of a pipe: stretches of its path given by a start and an end
// station. A new sleeve goes after the last one; when the rest of the path
// is too short the new sleeves shrink, and when not even their gaps fit,
// fewer are laid.
#include <algorithm>
#include <cmath>

#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Data {

namespace {

bool AtMost(double a, double b) { return a < b || DoublesAreNearlyEqual(a, b); }
bool Beyond(double a, double b) { return ClearlyAbove(a, b); }

}  // namespace

void LayOutSleeveIntervals(std::vector<SSleeveInterval>& intervals, int32_t wanted, double pathLength, bool hasVertex,
                           double sleeveLength, double gap) {
  wanted = std::min(wanted, kMaxPipeSleeves);  // see kMaxPipeSleeves
  const int32_t existing = int32_t(intervals.size());
  if (wanted < existing) {
    intervals.resize(wanted < 0 ? 0 : size_t(wanted));
    return;
  }
  int32_t add = wanted - existing;
  if (add == 0) return;
  const double length = pathLength;
  double t = 0, lastEnd = 0;
  if (!intervals.empty()) {
    lastEnd = intervals.back().end;
    t = lastEnd + gap;
  }
  if (Beyond(t, length)) {
    // The last sleeve ends at the path's end: there is no room for more.
    if (DoublesAreNearlyEqual(lastEnd, length)) return;
    t = length;
  }
  const double room = length - t;
  if (IsNearlyZero(room)) {
    intervals.push_back({length, length});
    return;
  }
  const double gaps = (add - 1) * gap, need = add * sleeveLength + gaps;
  double each = sleeveLength;
  if (AtMost(need, room)) {
    each = sleeveLength;
  } else if (AtMost(gaps, room)) {
    each = (room - gaps) / add;
  } else if (AtMost(gap, room)) {
    // Only here is gap above 0: room lies below gaps.
    const double m = std::floor(room / gap);
    add = int32_t(m) + 1;
    each = (room - m * gap) / add;
  } else {
    add = 1;
    each = sleeveLength;
  }
  for (int32_t i = 0; i + 1 < add; ++i) {
    intervals.push_back({t, t + each});
    t += each + gap;
  }
  if (hasVertex) intervals.push_back({t, Beyond(t + each, length) ? length : t + each});
}

bool FindSleeveSlot(const std::vector<SSleeveInterval>& intervals, double pathLength, double start, double end,
                    size_t& index) {
  if (Beyond(start, end) || ClearlyBelow(start, 0) || Beyond(end, pathLength)) return false;
  if (intervals.empty() || AtMost(end, intervals.front().start)) {
    index = 0;
    return true;
  }
  for (size_t i = 1; i < intervals.size(); ++i)
    if (AtMost(intervals[i - 1].end, start) && AtMost(end, intervals[i].start)) {
      index = i;
      return true;
    }
  if (AtMost(intervals.back().end, start)) {
    index = intervals.size();
    return true;
  }
  return false;
}

void CObjPipe::LayOutSleeves(double sleeveLength, double gap) {
  fSleeveSegments.clear();
  const YDFC::Math::YDPolygon2D& path = GetPath();
  const int32_t wanted = fHandle ? YDFC::YDObjects::YDParametricObj(fHandle).GetParamLong("Sleeve Quantity") : 0;
  LayOutSleeveIntervals(fSleeves, wanted, path.GetLength(), path.GetVertexCount() > 0, sleeveLength, gap);
  // The points are taken on the path object itself, snapped onto it.
  KDObjectHandle pathObject = fHandle ? YDFC::YDObjects::YDParametricObj(fHandle).GetPathObject() : nullptr;
  for (const SSleeveInterval& sleeve : fSleeves) {
    YDFC::Math::YDPoint2D a, b;
    double start = sleeve.start, end = sleeve.end;
    // GetPointAtStation in the pipe record's account; the path geometry's own
    // account names it PointAtPathDistance, and that name holds.
    if (Tools::PointAtPathDistance(pathObject, start, a, &path) && Tools::PointAtPathDistance(pathObject, end, b, &path))
      fSleeveSegments.push_back({a, b});
  }
}

bool CObjPipe::FindSleeveSlot(double start, double end, size_t& index) const {
  return Data::FindSleeveSlot(fSleeves, GetPath().GetLength(), start, end, index);
}

}  // namespace Irrigation::Data
