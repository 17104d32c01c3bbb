// Writing one fitted side of a wall into the host wall: its peak breaks
// deleted (highest index first, so that the indices still to delete stay
// valid), the end heights extended over the overlaps into joined walls,
// redundant peaks pruned, the bounds moved, the heights set and the peak
// breaks added again.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "HostWalls.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "WallDefinition.h"

namespace FitWalls {

namespace {

// The break's data with its padding cleared: the host keeps the bytes.
PeakBreakData PeakData(double height, bool top) {
  PeakBreakData data;
  // Clearing must come before the two assignments, or it would wipe them.
  std::memset(static_cast<void*>(&data), 0, sizeof data);
  data.height = height;
  data.top = top;
  return data;
}

// Tests each axis on its own, so the tolerance is a square of 0.1 either way, not a circle.
bool NearPoint(const YDPoint2D& a, const YDPoint2D& b) { return std::fabs(a.x - b.x) < 0.1 && std::fabs(a.y - b.y) < 0.1; }

// The rise of the line from a peak (or the far end) through a wall end,
// over the end's overlap.
double Correction(const WallDefinition& def, bool top, bool atStart) {
  // h0 is the height at the end being corrected. h1 starts as the height at the far end and is
  // replaced below if a peak lies between.
  const std::vector<WallPeak>& peaks = top ? def.topPeaks : def.bottomPeaks;
  const double h0 = top ? (atStart ? def.topStartHeight : def.topEndHeight)
                        : (atStart ? def.bottomStartHeight : def.bottomEndHeight);
  double h1 = top ? (atStart ? def.topEndHeight : def.topStartHeight)
                  : (atStart ? def.bottomEndHeight : def.bottomStartHeight);
  // An overlap still at its initial -1 counts as 1.
  const double so = std::fabs(def.startOverlap), eo = std::fabs(def.endOverlap);
  const double a = atStart ? so : eo;
  const double len = def.start.DistanceTo(def.end);
  const YDPoint2D u = len > 0 ? (def.end - def.start) / len : YDPoint2D(0, 0);
  // A and B are the wall's ends pushed outwards by their overlaps. For a wall of no length u is
  // zero, which avoids a division by zero.
  const YDPoint2D A = def.start - u * so, B = def.end + u * eo;
  double E = A.DistanceTo(B);
  const WallPeak* found = nullptr;
  if (atStart) {
    for (const WallPeak& p : peaks)
      if (!p.removed) {
        found = &p;
        break;
      }
  } else {
    // The peaks are taken to be in order of offset, so the nearest one to the far end is the last
    // that is not removed.
    for (auto it = peaks.rbegin(); it != peaks.rend(); ++it)
      if (!it->removed) {
        found = &*it;
        break;
      }
  }
  if (found) {
    // A step has two heights at one point. The slope needs the one facing the wall end: the second
    // height if it comes first seen from the start, or last seen from the end.
    const bool useSecond = found->HasStep() && (atStart ? found->secondFirst : !found->secondFirst);
    h1 = useSecond ? found->secondHeight : found->height;
    E = (atStart ? A : B).DistanceTo(found->point);
  } else {
    // Without a peak, only the other end's overlap is taken off, so that E, as in the peak case,
    // still includes a.
    E -= atStart ? eo : so;
  }
  // Level lines need no correction, and a run E - a close to zero would blow up the division.
  if (!(std::fabs(h0 - h1) > 0.1 && std::fabs(E - a) > 0.1)) return 0;
  // E - a is the run inside the wall. At the start, with h0 100, h1 160, a 10 and a run of 300, c
  // is 60 * 10 / 300 = 2, and the caller lowers the start from 100 to 98.
  double c = atStart ? (h1 - h0) * a / (E - a) : (h0 - h1) * a / (E - a);
  // For an overlap that is set, the height moves the other way: 102 instead of 98 in that example.
  if (atStart ? def.startOverlapSet : def.endOverlapSet) c = -c;
  return c;
}

}  // namespace

double GetTopStartCorrection(const WallDefinition& def) { return Correction(def, true, true); }
double GetTopEndCorrection(const WallDefinition& def) { return Correction(def, true, false); }
double GetBottomStartCorrection(const WallDefinition& def) { return Correction(def, false, true); }
double GetBottomEndCorrection(const WallDefinition& def) { return Correction(def, false, false); }

// The break indices in def must match the wall on entry, because the deletion relies on them.
void ApplyProfile(bool top, WallDefinition& def, double heightOffset) {
  CallBackBlock* cb = gHostCallBack;
  std::vector<WallPeak>& S = top ? def.topPeaks : def.bottomPeaks;
  // The other side's breaks are deleted too, and are put back from this copy at the end.
  const std::vector<WallPeak> O = top ? def.bottomPeaks : def.topPeaks;

  // 1. Every peak break of both sides goes, highest index first.
  std::vector<int64_t> breaks;
  for (const WallPeak& p : S)
    if (p.isWallBreak) breaks.push_back(p.breakIndex);
  for (const WallPeak& p : O)
    if (p.isWallBreak) breaks.push_back(p.breakIndex);
  std::sort(breaks.begin(), breaks.end(), std::greater<int64_t>());
  // A repeated index would delete a second, unrelated break: 2, 5, 5, 3 becomes 5, 3, 2.
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  for (int64_t index : breaks) gSDK->DeleteWallBreak(def.wall, int16_t(index));

  // 2. The new peaks of the fitted side.
  const double startLimit = def.startOverlapSet ? def.startOverlap + 0.1 : 0;
  const double endLimit = def.endOverlapSet ? def.GetLength() - def.endOverlap - 0.1 : def.GetLength();
  std::vector<WallPeak> N;
  for (WallPeak& P : S) {
    if (P.offset <= startLimit - 1e-7 || P.offset >= endLimit + 1e-7 || P.point.DistanceTo(def.start) < 1e-5 ||
        P.point.DistanceTo(def.end) < 1e-5)
      P.removed = true;
    // Where the opposite side is level, a peak at exactly its height would leave no wall there, so
    // it is moved 1 away: up for the top, down for the bottom.
    if (top && std::fabs(def.bottomStartHeight - def.bottomEndHeight) < 1e-7) {
      if (std::fabs(P.height - def.bottomStartHeight) < 1e-7) P.height += 1;
      if (P.HasStep() && std::fabs(P.secondHeight - def.bottomStartHeight) < 1e-7) P.secondHeight += 1;
    } else if (!top && std::fabs(def.topStartHeight - def.topEndHeight) < 1e-7) {
      if (P.HasStep() && std::fabs(P.secondHeight - def.topStartHeight) < 1e-7) P.secondHeight -= 1;
      if (std::fabs(P.height - def.topStartHeight) < 1e-7) P.height -= 1;
    }
    if (P.removed) continue;
    const bool hasStep = P.HasStep();
    const double L = P.height + (top ? heightOffset : 0);
    const double M = hasStep ? P.secondHeight + (top ? heightOffset : 0) : 0;
    const bool nearStart = NearPoint(P.point, def.start), nearEnd = NearPoint(P.point, def.end);
    auto add = [&](double offset, double height) {
      WallPeak q;
      q.removed = false;
      q.height = height;
      q.isArcSample = P.isArcSample;
      q.SetPointFromOffset(offset, def);
      N.push_back(q);
    };
    // A step becomes two peaks 0.001 apart. With offset 500, height 300 and a second height of 250
    // that comes first, 250 goes in at 499.999 and 300 at 500. Near a wall end a plain peak adds
    // nothing, and a step adds both peaks only if its second height faces into the wall.
    if (hasStep && P.secondFirst && !nearStart) add(P.offset - 0.001, M);
    if ((!nearStart && !nearEnd) || (nearStart && hasStep && !P.secondFirst) || (nearEnd && hasStep && P.secondFirst))
      add(P.offset, L);
    if (hasStep && !P.secondFirst && !nearEnd) add(P.offset + 0.001, M);
  }
  // 3.
  S.erase(std::remove_if(S.begin(), S.end(), [](const WallPeak& p) { return p.removed; }), S.end());
  // 4. End corrections.
  if (top) {
    // The start goes first: with no peaks left, the end correction reads the start height just
    // changed.
    if (!def.topStartUnfitted) def.topStartHeight -= GetTopStartCorrection(def);
    if (!def.topEndUnfitted) def.topEndHeight += GetTopEndCorrection(def);
  } else {
    if (!def.bottomStartUnfitted) def.bottomStartHeight -= GetBottomStartCorrection(def);
    if (!def.bottomEndUnfitted) def.bottomEndHeight += GetBottomEndCorrection(def);
  }
  // 5.
  PrunePeaks(N, top, def);
  // 6. Bounds.
  const double bottomNow = gSDK->GetWallBoundElevation(def.wall, false);
  const double topNow = gSDK->GetWallBoundElevation(def.wall, true);
  // The bounds take the lower of the two top heights and the higher of the two bottom heights:
  // tops of 300 and 280 give 280.
  const double newTop = def.topStartHeight >= def.topEndHeight + 1e-7 ? def.topEndHeight : def.topStartHeight;
  const double newBottom =
      def.bottomStartHeight <= def.bottomEndHeight - 1e-7 ? def.bottomEndHeight : def.bottomStartHeight;
  WallBoundRecord topBound, bottomBound;
  gSDK->GetWallBound(def.wall, true, topBound);
  gSDK->GetWallBound(def.wall, false, bottomBound);
  if (topBound.kind != 2) {
    // The offset moves by the change in elevation: from 300 to 280, an offset of 50 becomes 30.
    // For kind 2 both bounds are written back as read.
    topBound.offset += newTop - topNow;
    bottomBound.offset += newBottom - bottomNow;
  }
  gSDK->SetWallBounds(def.wall, bottomBound, topBound);
  // 7.
  JD_SetWallHeights(cb, def.wall, def.topStartHeight, def.bottomStartHeight, def.topEndHeight, def.bottomEndHeight);
  // 8. and 9.
  for (const WallPeak& p : O)
    if (p.isWallBreak) {
      PeakBreakData data = PeakData(p.height, !top);
      gSDK->AddWallBreak(def.wall, p.offset, 3, &data);
    }
  // Peaks enter N as not removed, so this skips only those marked during pruning.
  for (const WallPeak& p : N)
    if (!p.removed) {
      PeakBreakData data = PeakData(p.height, top);
      gSDK->AddWallBreak(def.wall, p.offset, 3, &data);
    }
}

}  // namespace FitWalls
