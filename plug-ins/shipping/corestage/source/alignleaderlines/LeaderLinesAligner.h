// Moves the shoulder and label points of leader-line objects onto a line the
// user draws, and distributes them vertically: parallel leaders (every
// leader takes the direction of the highest one) or equal spacing (the gap
// of the two highest shoulders repeated downwards). Works on point lists in
// the view's coordinates; the selection reads and writes the objects.
#pragma once

#include <cstdint>
#include <vector>

#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint2D.h"

namespace AlignLeaderLines {

class CLeaderLinesSelection;

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;

struct SLabelPoint {
  YDPoint2D point;
  bool present = false;
};

using PointList = std::vector<YDPoint2D>;
using LabelList = std::vector<SLabelPoint>;

enum EVertDistribute : int32_t { kDistributeNone = 0, kDistributeParallel = 1, kDistributeEqually = 2 };

class CLeaderLinesAligner {
 public:
  bool alignShoulder = true;
  bool alignLabel = true;
  bool moveShoulder = true;
  int32_t vertDistribute = kDistributeNone;

  bool LabelOnly() const { return !alignShoulder && alignLabel; }

  // The menu command's run, without a line.
  void DistributeSelection(CLeaderLinesSelection& selection);
  // The tool's run; may switch alignLabel off when no object has a label.
  void AlignToLine(CLeaderLinesSelection& selection, const YDLine2D& line);

  void Distribute(const PointList& starts, PointList& shoulders, LabelList& labels) const;
  // False when the line is horizontal: nothing moves.
  bool Align(const YDLine2D& line, const PointList& starts, PointList& shoulders, LabelList& labels,
             const YDPoint2D& offset) const;
  void ApplyPoints(CLeaderLinesSelection& selection, const PointList& shoulders, const LabelList& labels,
                   bool labelOnly) const;

  static void FindTopTwo(const PointList& points, int64_t& top, int64_t& second);
  static std::vector<int64_t> OrderByDistance(int64_t top, int64_t second, const PointList& points);
  void DistributeEqually(double spacing, int64_t top, int64_t second, PointList& shoulders, LabelList& labels) const;
  void DistributeAlongLine(const YDPoint2D& step, int64_t top, int64_t second, PointList& shoulders,
                           LabelList& labels, const YDPoint2D& offset) const;
  static void DistributeLabelsAlongLine(const YDLine2D& line, double gap, int64_t top, int64_t second,
                                        PointList& shoulders, LabelList& labels);
  static bool FindLabelOffset(const PointList& shoulders, const LabelList& labels, YDPoint2D& offset);
};

}  // namespace AlignLeaderLines
