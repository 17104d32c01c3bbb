#include "datamark/tool/OutlineHit.h"

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagAlignment.h"
#include "datamark/utilities/ViewportViews.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPolygon2D.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Datamark {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;

namespace {
struct HullEntry {
  YDPoint2D point;
  double key;
};
// Less only by more than the tolerance.
bool Below(double a, double b, double eps) { return YDFC::Math::MathUtils::IsDefinitelyLess(a, b, eps); }
double DirectionAngle(const YDPoint2D& v) {
  // Taken in degrees and brought back, as the keys have always been formed.
  const double degrees = std::atan2(v.y, v.x) * 180.0 / M_PI;
  return degrees * M_PI / 180.0;
}
double TriangleArea(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c) {
  return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}
}  // namespace

// A Graham scan around the centre of the points' box; the hull runs
// counter-clockwise and drops points that turn by no more than the turn
// tolerance.
bool ComputeConvexHull(const std::vector<YDPoint2D>& points, YDFC::Math::YDPolygon2D& hull) {
  constexpr double kCoordinate = 1e-4, kTurn = 0.01, kKeyOrder = 0.001745329252, kFullTurn = 6.283185307179586;
  std::vector<YDPoint2D> p = points;
  if (p.empty()) return false;
  size_t pivot = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    if (Below(p[i].y, p[pivot].y, kCoordinate) ||
        (std::fabs(p[i].y - p[pivot].y) <= kCoordinate && Below(p[i].x, p[pivot].x, kCoordinate)))
      pivot = i;
  }
  std::swap(p[0], p[pivot]);
  YDPoint2D low = p[0], high = p[0];
  for (const YDPoint2D& q : p) {
    if (Below(q.x, low.x, kCoordinate)) low.x = q.x;
    if (Below(q.y, low.y, kCoordinate)) low.y = q.y;
    if (Below(high.x, q.x, kCoordinate)) high.x = q.x;
    if (Below(high.y, q.y, kCoordinate)) high.y = q.y;
  }
  const YDPoint2D centre((low.x + high.x) / 2, (low.y + high.y) / 2);
  const double pivotAngle = DirectionAngle(YDPoint2D(p[0].x - centre.x, p[0].y - centre.y));
  std::vector<HullEntry> e;
  e.reserve(p.size() + 1);
  for (size_t i = 0; i < p.size(); ++i) {
    double key = i == 0 ? 0.0 : DirectionAngle(YDPoint2D(p[i].x - centre.x, p[i].y - centre.y)) - pivotAngle;
    if (Below(key, 0.0, kCoordinate)) key += kFullTurn;
    e.push_back({p[i], key});
  }
  // Keys within the ordering tolerance are not ordered against each other;
  // a merge sort keeps such entries in their order and never leaves the
  // range however the comparisons fall.
  std::stable_sort(e.begin(), e.end(), [](const HullEntry& a, const HullEntry& b) { return Below(a.key, b.key, kKeyOrder); });
  e.insert(e.begin(), e.back());
  const size_t n = e.size() - 1;
  size_t m = 1;
  for (size_t j = 2; j <= n; ++j) {
    while (YDFC::Math::MathUtils::IsLessOrNearlyEqual(TriangleArea(e[m - 1].point, e[m].point, e[j].point), 0.0, kTurn)) {
      if (m > 1)
        --m;
      else if (j == n)
        break;
      else
        ++j;
    }
    ++m;
    std::swap(e[m], e[j]);
  }
  // The copy in front stands for the entry of the largest key, which the
  // scan leaves at m. That entry can lie inside (the keys are taken about
  // the box's centre, not the pivot), and then neither it nor the entries
  // before it were tested against the pivot: close the hull there, so it
  // holds no point that does not turn.
  while (m > 2 && YDFC::Math::MathUtils::IsLessOrNearlyEqual(TriangleArea(e[m - 1].point, e[m].point, e[1].point), 0.0, kTurn))
    --m;
  hull.Clear();
  hull.AddVertex(e[m].point);
  for (size_t i = 1; i < m; ++i) hull.AddVertex(e[i].point);
  return hull.GetVertexCount() > 0;
}

bool HullContains(const YDFC::Math::YDPolygon2D& hull, const YDPoint2D& p, double tolerance) {
  return hull.GetVertexCount() > 0 && hull.IsPointInsideOrOnBoundary(p, tolerance);
}

bool OutlineHolds(const std::vector<YDFC::Math::YDPoint3D>& corners, const YDPoint2D& p) {
  std::vector<YDPoint2D> flat;
  for (const auto& c : corners) flat.emplace_back(c.x, c.y);
  YDFC::Math::YDPolygon2D hull;
  return ComputeConvexHull(flat, hull) && HullContains(hull, p, 1e-13);
}

void DrawObjectOutline(const std::vector<YDPoint3D>& points) {
  static constexpr int kQuadrilateral[][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  static constexpr int kBox[][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                    {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  if (!gSDK) return;
  auto draw = [&points](const int(*edges)[2], size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const YDPoint3D& a = points[edges[i][0]];
      const YDPoint3D& b = points[edges[i][1]];
      gSDK->DrawFeedbackLine3D(WorldPt3{a.x, a.y, a.z}, WorldPt3{b.x, b.y, b.z});
    }
  };
  if (points.size() == 4)
    draw(kQuadrilateral, std::size(kQuadrilateral));
  else if (points.size() == 8)
    draw(kBox, std::size(kBox));
}

KDObjectHandle PickObjectUnderCursor(const std::vector<KDObjectHandle>& candidates, const Data::CTagData& criteria,
                                     KDObjectHandle previous) {
  constexpr int16_t kTopView = 6;
  constexpr double kInside = 1e-13;
  if (!gSDK) return nullptr;
  const KDObjectHandle viewport = Utilities::GetAnnotationViewport(nullptr);
  if (!viewport) return nullptr;
  WorldPt3 at{1e100, 1e100, 1e100};
  gSDK->GetCursorPoint3D(at);
  const YDPoint2D cursor(at.x, at.y);
  YDTransformMatrix view;
  {
    const Utilities::ScopedViewportView reference(viewport);
    view = Utilities::GetViewportViewMatrix(viewport) * Utilities::GetViewMatrix(reference.Get());
  }
  const bool topView = Utilities::GetViewportProjection(viewport) == kTopView;

  double bestArea = 1.7976931348623157e308;
  KDObjectHandle picked = nullptr;
  std::vector<YDPoint3D> bestOutline;
  for (KDObjectHandle candidate : candidates) {
    if (Utilities::GetAnnotationViewport(candidate)) continue;
    // A member of a plug-in object other than a slab stands in its
    // container's space.
    YDTransformMatrix matrix;
    const KDObjectHandle container = candidate ? gSDK->GetParentObject(candidate) : nullptr;
    if (container && Data::TypeOf(container) == Data::kParametricType && !Data::IsSlab(container)) {
      TransformMatrix placed;
      gSDK->GetObjectMatrix(container, placed);
      matrix = YDTransformMatrix(placed);
    }
    matrix = matrix * view;
    std::vector<YDPoint3D> corners;
    Utilities::GetBoundingCorners(candidate, matrix, topView, &corners, false);
    std::vector<YDPoint2D> flat;
    for (const YDPoint3D& c : corners) flat.emplace_back(c.x, c.y);
    YDFC::Math::YDPolygon2D hull;
    if (!ComputeConvexHull(flat, hull) || !hull.IsPointInsideOrOnBoundary(cursor, kInside)) continue;
    // The association test: the associated-object class's own interface
    // names it IsValid, this module's use of the class
    // MatchesTagCriteria. The class's name holds.
    if (!Data::CAssociatedObj(candidate).IsValid(criteria, true, false)) continue;
    if (Utilities::IsEditingDefaultStyle()) continue;
    const double area = hull.GetSignedArea();
    if (area < bestArea && !YDFC::Math::FineEqual(area, bestArea)) {
      picked = candidate;
      bestOutline = std::move(corners);
      bestArea = area;
    }
  }
  if (picked != previous) DrawObjectOutline(bestOutline);
  return picked;
}

bool PickRegionTest::Contains(KDObjectHandle viewport, const YDFC::Math::YDPoint3D& point) {
  WorldPt3 at;
  at.x = point.x, at.y = point.y, at.z = point.z;
  return fPick->IsInViewRegion(viewport, at);
}

bool CollectTaggableObjects(Utilities::IViewRegionTest* viewMatrix, const Data::CTagData& criteria, int16_t flags,
                            std::vector<KDObjectHandle>& out, int32_t styleIndex, bool& rejected) {
  Utilities::TaggableObjectCollector collector;
  collector.Init(criteria, styleIndex, out);
  const bool answer = collector.Collect(viewMatrix, (flags & Utilities::eCheckStyle) != 0, out,
                                        (flags & Utilities::ePlacingScope) != 0);
  rejected = !answer && collector.GetRejectedFlag();
  return answer;
}

void DropStyleAloneEntry(std::vector<KDObjectHandle>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

}  // namespace Datamark
