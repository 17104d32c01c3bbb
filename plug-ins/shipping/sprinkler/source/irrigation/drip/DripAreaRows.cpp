#include "drip/DripAreaRows.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/AutoClass.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDPolygon3DObj;

namespace {

constexpr double kZero = 1e-13;
constexpr double kHitTolerance = 1e-7;
// Rows across the area at most. Laying rows until the row line leaves the
// area, with no bound, would be wrong for a spacing far below the area's
// size: rows without end in sight are laid and drawn, the regeneration
// hangs and the drawing fills memory. Such a layout is refused whole, as a
// zero spacing is, rather than cut off part way with a length that is
// wrong.
constexpr double kMaxRowsAcross = 200000;

bool IsZero(double x) { return std::fabs(x) <= kZero; }

}  // namespace

void LayDripRows(const YDPolygon2D& outline, const YDPolygon2D& rectangle, const YDPoint2D& start, const YDPoint2D& u,
                 const YDPoint2D& w, double spacing, std::vector<YDLine2D>& segments) {
  YDPoint2D at = start;
  for (;;) {
    std::vector<YDPoint2D> ends;
    rectangle.IntersectWithInfiniteLine(YDLine2D(at, at + u), kHitTolerance, ends);
    if (ends.empty()) return;
    // A row line through a corner of the rectangle alone, or along one of
    // its sides, lays nothing; the rows beyond it still count.
    if (ends.size() == 2) {
      const YDLine2D row(ends[0], ends[1]);
      std::vector<YDPoint2D> hits;
      outline.IntersectWithLine(row, kHitTolerance, hits);
      if (!hits.empty() && hits.size() % 2 == 0) {
        const YDPoint2D first = row.GetStart();
        std::stable_sort(hits.begin(), hits.end(), [&](const YDPoint2D& a, const YDPoint2D& b) {
          return (a - first).LengthSquared() < (b - first).LengthSquared();
        });
        for (size_t i = 0; i + 1 < hits.size(); i += 2) segments.emplace_back(hits[i], hits[i + 1]);
      }
    }
    at = at + w * spacing;
  }
}

std::vector<YDLine2D> LayDripRowSegments(const YDPolygon2D& outline, const YDPoint2D& start, const YDPoint2D& u,
                                         double spacing, const YDFC::Math::YDRectangle2D* bounds) {
  std::vector<YDLine2D> segments;
  // A spacing of zero (or none at all) lays no rows; a negative one lays the
  // rows of its size, the two passes running the other way round.
  if (!std::isfinite(spacing) || IsZero(spacing) || outline.GetVertexCount() < 3) return segments;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (bounds)
    minX = bounds->GetLeft(), maxX = bounds->GetRight(), minY = bounds->GetBottom(), maxY = bounds->GetTop();
  else
    outline.GetBounds(minX, maxX, minY, maxY);
  YDPolygon2D rectangle;
  rectangle.AddVertex(minX, maxY);
  rectangle.AddVertex(maxX, maxY);
  rectangle.AddVertex(maxX, minY);
  rectangle.AddVertex(minX, minY);
  rectangle.SetClosed(true);
  YDPolygon2D closed = outline;
  closed.SetClosed(true);
  const YDPoint2D v = YDPoint2D(u.y, -u.x).GetNormalized();
  double low = 0, high = 0;
  for (size_t i = 0; i < rectangle.GetVertexCount(); ++i) {
    const YDPoint2D corner = rectangle.GetVertexAt(i);
    const double at = corner.x * v.x + corner.y * v.y;
    low = i ? std::min(low, at) : at;
    high = i ? std::max(high, at) : at;
  }
  if (!((high - low) / std::fabs(spacing) <= kMaxRowsAcross)) return segments;
  LayDripRows(closed, rectangle, start, u, v, spacing, segments);
  LayDripRows(closed, rectangle, start - v * spacing, u, -v, spacing, segments);
  return segments;
}

double ComputeDripAreaLength(KDObjectHandle drip, KDObjectHandle outline, const YDPoint2D& connection) {
  YDParametricObj params(drip);
  YDPolygon2D area;
  Tools::FlattenedCopy(area, [&] {
    YDPolygon2D read;
    if (outline) YDPolygon2DObj(outline).GetPolygon(read);
    return read;
  }());
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  // The passes stop at the outline object's own bounds, curves included.
  YDFC::Math::YDRectangle2D bounds;
  const bool bounded = outline && area.GetVertexCount();
  if (bounded) {
    bounds = YDFC::YDObjects::YDObject(outline).GetObjectBounds();
    minX = bounds.GetLeft(), maxX = bounds.GetRight(), minY = bounds.GetBottom(), maxY = bounds.GetTop();
  }
  YDPoint2D direction(params.GetParamReal("__ControlPtDirectionX"), params.GetParamReal("__ControlPtDirectionY"));
  if ((direction - YDPoint2D(0, 0)).LengthSquared() < 1e-14 || (direction - connection).LengthSquared() < 1e-14) {
    direction.x += (maxX - minX) / 2;
    params.SetParamReal("__ControlPtDirectionX", direction.x);
  }
  YDPoint2D u = direction - connection;
  if (IsZero(u.LengthSquared()))
    u = YDPoint2D(1, 0);
  else
    u = u.GetNormalized();
  const bool show = params.GetParamBool("Show Drip Lines");
  const TXString config = params.GetParamString("Config");
  double result = 0;
  for (const YDLine2D& segment : LayDripRowSegments(area, connection, u, params.GetParamReal("Row Spacing"),
                                                               bounded ? &bounds : nullptr)) {
    if (show) {
      YDFC::YDObjects::YDLine2DObj line(segment);
      if (line.GetHandle()) {
        Data::CAutomatricClass().ApplyKindClass(line.GetHandle(), Data::kClassOutletDripLine);
      }
      YDPolygon3DObj tube;
      if (tube.GetHandle()) {
        tube.AddVertex(segment.GetStart().x, segment.GetStart().y, 0);
        tube.AddVertex(segment.GetEnd().x, segment.GetEnd().y, 0);
        Data::CAutomatricClass().ApplyKindClass(tube.GetHandle(), Data::kClassOutletDripLine);
        tube.GetObjectAttr().SetFillNone();
      }
    }
    if (config == "Snaking") result += segment.GetStart().DistanceTo(segment.GetEnd());
  }
  if (config == "Branching") {
    result = 0;
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, drip);
    const int16_t type = path ? gSDK->GetObjectType(path) : 0;
    if (type == 3 || type == 5 || type == 21) {
      const double a = gSDK->GetObjectArea(path);
      result = a > 0 ? std::sqrt(a) : 0;
    }
  }
  return result;
}

}  // namespace Irrigation::Extensions
