// Alignment of leader lines to a drawn line and their vertical distribution.
#include "alignleaderlines/LeaderLinesAligner.h"

#include <cmath>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "alignleaderlines/LeaderLinesSelection.h"
#include "ydfc/math/MathUtils.h"

namespace AlignLeaderLines {

namespace {

// One tolerance serves three tests: heights that count as equal, a leader too short to have a
// direction, and a drawn line that counts as horizontal.
constexpr double kEps = 1e-7;
constexpr int16_t kAlertStrings = 13001;

// Heights closer than kEps tie, so rounding noise cannot reorder objects: the one found first
// keeps its place.
bool DefinitelyGreater(double a, double b) { return a > b && a >= b + kEps; }
bool IsZero(double v) { return YDFC::Math::MathUtils::IsNearlyEqual(v, 0.0, kEps); }

// The normalised vector, or false for one of no length.
bool Direction(const YDPoint2D& v, YDPoint2D& out) {
  double length = v.Length();
  if (IsZero(length)) return false;
  out = v / length;
  return true;
}

}  // namespace

// One pass over the heights; an index stays -1 when the list is too short to fill it. For heights
// 5, 9, 7 the 9 pushes index 0 down to second, then the 7 replaces it, giving top 1 and second 2.
// Two equal highest points still give two different indices.
void CLeaderLinesAligner::FindTopTwo(const PointList& points, int64_t& top, int64_t& second) {
  top = second = -1;
  for (size_t i = 0; i < points.size(); ++i) {
    const double y = points[i].y;
    if (top == -1) {
      top = int64_t(i);
    } else if (DefinitelyGreater(y, points[size_t(top)].y)) {
      second = top;
      top = int64_t(i);
    } else if (second == -1 || DefinitelyGreater(y, points[size_t(second)].y)) {
      second = int64_t(i);
    }
  }
}

// Insertion sort of the remaining points, nearest in height to the second one first; ties keep
// list order. Heights 10, 8, 3, 6 have top 0 and second 1, with distances 5 and 2 for the rest, so
// the result is 3, 2.
std::vector<int64_t> CLeaderLinesAligner::OrderByDistance(int64_t top, int64_t second, const PointList& points) {
  std::vector<int64_t> order;
  if (points.size() < 3 || second < 0) return order;
  auto distance = [&](int64_t i) { return std::fabs(points[size_t(i)].y - points[size_t(second)].y); };
  for (size_t i = 0; i < points.size(); ++i) {
    auto index = int64_t(i);
    if (index == top || index == second) continue;
    auto at = order.begin();
    while (at != order.end() && !DefinitelyGreater(distance(*at), distance(index))) ++at;
    order.insert(at, index);
  }
  return order;
}

void CLeaderLinesAligner::Distribute(const PointList& starts, PointList& shoulders, LabelList& labels) const {
  int64_t top = -1, second = -1;
  if (vertDistribute == kDistributeParallel) {
    FindTopTwo(shoulders, top, second);
    if (top == -1) return;
    YDPoint2D dir;
    // A highest leader of no length has no direction to pass on, so nothing moves.
    if (!Direction(shoulders[size_t(top)] - starts[size_t(top)], dir)) return;
    for (size_t i = 0; i < shoulders.size(); ++i) {
      // Taken before the shoulder moves, so that the label can be put back at the same distance
      // from it.
      const YDPoint2D delta = labels[i].present ? labels[i].point - shoulders[i] : YDPoint2D();
      if (int64_t(i) != top) {
        YDPoint2D meet;
        // The shoulder keeps its x and slides up or down until its leader has the common
        // direction. With direction (1, 1) normalised, a leader from (10, 0) to a shoulder at (13,
        // 1) ends at (13, 3).
        YDLine2D vertical(shoulders[i].x, 0, shoulders[i].x, 1);
        if (vertical.IntersectLines(starts[i], starts[i] + dir, meet)) shoulders[i] = meet;
      }
      if (labels[i].present) labels[i].point = shoulders[i] + delta;
    }
  } else if (vertDistribute == kDistributeEqually) {
    FindTopTwo(shoulders, top, second);
    if (top == -1 || second == -1) return;
    const double spacing = std::fabs(shoulders[size_t(second)].y - shoulders[size_t(top)].y);
    DistributeEqually(spacing, top, second, shoulders, labels);
  }
}

void CLeaderLinesAligner::DistributeEqually(double spacing, int64_t top, int64_t second, PointList& shoulders,
                                            LabelList& labels) const {
  if (shoulders.size() < 3) return;
  // The order is fixed before the loop, because each move changes the heights it is worked out
  // from.
  const std::vector<int64_t> order = OrderByDistance(top, second, shoulders);
  for (size_t k = 1; k <= order.size(); ++k) {
    const auto i = size_t(order[k - 1]);
    const YDPoint2D delta = labels[i].present ? labels[i].point - shoulders[i] : YDPoint2D();
    // Counting starts at 1 because the second shoulder stays put. Heights 10, 8, 3, 6 have spacing
    // 2: the 6 stays at 6 and the 3 goes to 4. A spacing of 0 puts them all at the second's
    // height.
    shoulders[i].y = shoulders[size_t(second)].y - double(k) * spacing;
    if (labels[i].present && !moveShoulder) labels[i].point = shoulders[i] + delta;
  }
}

// The labelled object with the highest shoulder sets the offset for the others. Without a label
// the offset is zero and the result false, which makes AlignToLine drop label alignment.
bool CLeaderLinesAligner::FindLabelOffset(const PointList& shoulders, const LabelList& labels, YDPoint2D& offset) {
  int64_t best = -1;
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i].present && (best == -1 || DefinitelyGreater(shoulders[i].y, shoulders[size_t(best)].y)))
      best = int64_t(i);
  offset = best == -1 ? YDPoint2D() : labels[size_t(best)].point - shoulders[size_t(best)];
  return best != -1;
}

bool CLeaderLinesAligner::Align(const YDLine2D& line, const PointList& starts, PointList& shoulders,
                                LabelList& labels, const YDPoint2D& offset) const {
  double a = 0, b = 0, c = 0;
  line.GetLineEquation(a, b, c);
  // A horizontal line has no single point at a given height, and project divides by a. The test
  // comes before any point is changed.
  if (IsZero(a)) {
    JD_AlertInform(gHostCallBack, TXIndexedResourceString(kAlertStrings, 3, 2),
                   TXIndexedResourceString(kAlertStrings, 4, 2), false, TXString(), TXString(), TXString());
    return false;
  }
  // Onto the line at the same height.
  auto project = [&](const YDPoint2D& p) { return YDPoint2D(-(b * p.y + c) / a, p.y); };

  bool parallel = vertDistribute == kDistributeParallel;
  bool spaced = vertDistribute == kDistributeEqually;
  int64_t top = -1, second = -1;
  YDPoint2D dir, step;
  if (parallel || spaced) {
    FindTopTwo(shoulders, top, second);
    // An empty list leaves nothing to index, and a single object has no gap to repeat; the points
    // are then only projected.
    if (top == -1) parallel = spaced = false;
    if (second == -1) spaced = false;
  }
  if (parallel || spaced) {
    // The place the highest shoulder will end at, worked out ahead because the common direction
    // and the step depend on it and the loops below overwrite the points.
    YDPoint2D target = shoulders[size_t(top)];
    if (alignShoulder) {
      target = project(target);
    } else {
      YDPoint2D label = labels[size_t(top)].point;
      const YDPoint2D keep = target - label;
      label = project(label);
      if (moveShoulder) target = label + keep;
    }
    if (parallel && !Direction(target - starts[size_t(top)], dir)) parallel = false;
    // The way from the highest shoulder to the second once both are on the line. On x - y - 2 = 0,
    // heights 10 and 8 give (12, 10) and (10, 8), so the step is (-2, -2).
    if (spaced) step = project(shoulders[size_t(second)]) - target;
  }

  if (alignShoulder) {
    for (size_t i = 0; i < shoulders.size(); ++i) {
      YDPoint2D delta;
      if (labels[i].present) delta = alignLabel ? offset : labels[i].point - shoulders[i];
      YDPoint2D meet;
      // The highest shoulder is projected even in parallel mode, since dir was measured to its
      // projection; each other one goes where its leader, turned to dir, meets the line.
      if (parallel && int64_t(i) != top) {
        if (line.IntersectLines(starts[i], starts[i] + dir, meet)) shoulders[i] = meet;
      } else {
        shoulders[i] = project(shoulders[i]);
      }
      if (labels[i].present) labels[i].point = shoulders[i] + delta;
    }
    // Projection kept every height, so top and second still name the same two shoulders here.
    if (spaced) DistributeAlongLine(step, top, second, shoulders, labels, offset);
  } else if (alignLabel) {
    for (size_t i = 0; i < shoulders.size(); ++i) {
      if (!labels[i].present) continue;
      YDPoint2D& label = labels[i].point;
      // Compared before the label is projected. A shoulder that coincides with its label follows
      // it even with moveShoulder off, as some objects give their shoulder point as the label in
      // label-only mode.
      const bool same = label == shoulders[i];
      const YDPoint2D keep = shoulders[i] - label;
      label = project(label);
      if (moveShoulder || same) shoulders[i] = label + keep;
      YDPoint2D meet;
      // The shoulder slides parallel to the drawn line until it lies on a leader of the common
      // direction, so its distance from that line is kept.
      if (parallel && int64_t(i) != top &&
          YDLine2D(starts[i], starts[i] + dir).IntersectLines(shoulders[i], shoulders[i] + line.GetDirection(), meet)) {
        shoulders[i] = meet;
        label.y = shoulders[i].y;
      }
    }
    if (spaced) {
      const double gap = shoulders[size_t(top)].y - shoulders[size_t(second)].y;
      DistributeLabelsAlongLine(line, gap, top, second, shoulders, labels);
    }
  }
  return true;
}

void CLeaderLinesAligner::DistributeAlongLine(const YDPoint2D& step, int64_t top, int64_t second,
                                              PointList& shoulders, LabelList& labels, const YDPoint2D& offset) const {
  if (shoulders.size() < 3) return;
  const std::vector<int64_t> order = OrderByDistance(top, second, shoulders);
  for (size_t k = 1; k <= order.size(); ++k) {
    const auto i = size_t(order[k - 1]);
    YDPoint2D delta;
    if (labels[i].present) delta = alignLabel ? offset : labels[i].point - shoulders[i];
    // Counted from the second shoulder, already on the line: from (10, 8) with step (-2, -2) the
    // next two land on (8, 6) and (6, 4).
    shoulders[i] = shoulders[size_t(second)] + step * double(k);
    if (labels[i].present) labels[i].point = shoulders[i] + delta;
  }
}

void CLeaderLinesAligner::DistributeLabelsAlongLine(const YDLine2D& line, double gap, int64_t top, int64_t second,
                                                    PointList& shoulders, LabelList& labels) {
  if (shoulders.size() < 3) return;
  const std::vector<int64_t> order = OrderByDistance(top, second, shoulders);
  for (size_t k = 1; k <= order.size(); ++k) {
    const auto i = size_t(order[k - 1]);
    const YDPoint2D delta = labels[i].present ? labels[i].point - shoulders[i] : YDPoint2D();
    const double y = shoulders[size_t(second)].y - double(k) * gap;
    YDPoint2D meet;
    // Each shoulder travels along its own parallel to the drawn line to the height y, and the
    // label, moved by the same amount, stays on its line. With direction (1, 1) and y = 4, a
    // shoulder at (5, 3) goes to (6, 4) and its label from (7, 3) to (8, 4).
    if (YDLine2D(shoulders[i], shoulders[i] + line.GetDirection()).IntersectLines(YDPoint2D(0, y), YDPoint2D(1, y), meet))
      shoulders[i] = meet;
    if (labels[i].present) labels[i].point = shoulders[i] + delta;
  }
}

void CLeaderLinesAligner::DistributeSelection(CLeaderLinesSelection& selection) {
  const bool labelOnly = LabelOnly();
  PointList starts, shoulders;
  LabelList labels;
  selection.CollectPoints(starts, shoulders, labels, labelOnly);
  Distribute(starts, shoulders, labels);
  ApplyPoints(selection, shoulders, labels, labelOnly);
}

void CLeaderLinesAligner::AlignToLine(CLeaderLinesSelection& selection, const YDLine2D& line) {
  PointList starts, shoulders;
  LabelList labels;
  selection.CollectPoints(starts, shoulders, labels, LabelOnly());
  YDPoint2D offset;
  // FindLabelOffset stands first so that offset is filled whatever the setting. The points above
  // were collected under the old setting; LabelOnly is asked again for the writing below.
  alignLabel = FindLabelOffset(shoulders, labels, offset) && alignLabel;
  if (!alignShoulder && !alignLabel)
    Distribute(starts, shoulders, labels);
  else
    (void)Align(line, starts, shoulders, labels, offset);  // a horizontal line moves no point
  ApplyPoints(selection, shoulders, labels, LabelOnly());
}

void CLeaderLinesAligner::ApplyPoints(CLeaderLinesSelection& selection, const PointList& shoulders,
                                      const LabelList& labels, bool labelOnly) const {
  // The points were worked out in the view: back into the drawing.
  auto back = [&selection](const YDPoint2D& p) {
    return selection.HasViewMatrix() ? selection.GetViewMatrix().InverseTransformPoint2D(p) : p;
  };
  // Index i means the same object in the selection and in both lists; labels must be at least as
  // long as shoulders, as CollectPoints makes them.
  for (size_t i = 0; i < selection.GetEntryCount() && i < shoulders.size(); ++i) {
    selection.RecordBeforeChange(i);
    // The shoulder goes first: for a leader line without a label index SetLabelPoint reads it
    // back, holds it in place while the object moves, and does the reset that SetShoulderPoint
    // leaves out.
    selection.SetShoulderPoint(i, back(shoulders[i]), labelOnly, vertDistribute);
    if (labels[i].present) selection.SetLabelPoint(i, back(labels[i].point), labelOnly);
    selection.Select(i);
  }
}

}  // namespace AlignLeaderLines
