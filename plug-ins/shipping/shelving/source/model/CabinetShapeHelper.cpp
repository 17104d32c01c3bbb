/*
 * Normalises a plan outline, recognises its shape from its vertex count and the corners of its
 * box, and measures the cuts at the top left and top right. NormaliseInto fills the outline and
 * the bounds together; the tests and measurements read these two, so they only make sense on a
 * normalised outline. The box then starts at the origin and the first vertex is repeated at the
 * end, so a closed shape counts one vertex more than it has corners.
 * ComputeViewDependentDimensions lets the first matching shape test choose the function that
 * writes the cuts, and IsUsableNonRectangular judges a plan by the result.
 */
#include "CabinetShapeHelper.h"

#include <cmath>

namespace Shelving {

namespace {
// kCoordinate decides whether a point lies on an edge of the box; kTiny decides whether a vector
// has any length and whether an angle counts as 0 or 90.
constexpr double kCoordinate = 1e-6;
constexpr double kTiny = 1e-13;
constexpr double kMinimum = 50.0;
constexpr double kPi = 3.14159265358979323846;

bool Eq(double a, double b) { return RJCompare::Equal(a, b, kCoordinate); }

// The angle in degrees between two vectors; 0 when either is zero.
double AngleBetween(const YDPoint2D& a, const YDPoint2D& b) {
  const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  if (la <= kTiny || lb <= kTiny) return 0.0;
  double c = (a.x * b.x + a.y * b.y) / (la * lb);
  // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
  // NaN.
  c = std::max(-1.0, std::min(1.0, c));
  return std::acos(c) * 180.0 / kPi;
}
}  // namespace

// The cleaning comes first, so the closing vertex added below is not itself up for removal. An
// outline that is not flagged closed gets no closing vertex.
void NormaliseOutline(YDPolygon2D& outline) {
  outline.RemoveDuplicateVertices(kCoordinate);
  outline.RemoveCollinearVertices(false, kCoordinate, kCoordinate);
  if (outline.GetVertexCount() > 0 && outline.IsClosed()) {
    // The closed flag is traded for a real last vertex with the type of the first: A B C D becomes
    // A B C D A, five vertices. The shape tests count on this, as does IsClosedExplicitly.
    const YDPoint2D first = outline.GetVertexAt(0);
    const int32_t type = outline.GetVertexType(0);
    outline.SetClosed(false);
    outline.AddVertex(first, type);
  }
  if (!outline.IsClockwise()) outline.Reverse(false);
}

// Shifts the outline by its own minimum: a box from (100, -50) to (700, 350) ends up as 0 to 600
// by 0 to 400. An empty outline is left alone and gives zero bounds with valid still false.
CabinetShapeBounds MoveToOrigin(YDPolygon2D& outline) {
  CabinetShapeBounds b;
  if (outline.GetVertexCount() == 0) return b;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  outline.GetBounds(minX, maxX, minY, maxY);
  outline.MoveBy(-minX, -minY);
  b.left = 0, b.bottom = 0, b.right = maxX - minX, b.top = maxY - minY;
  b.valid = true;
  return b;
}

// Outline and bounds are replaced as a pair, because the bounds describe the outline after its
// move. Setting one without the other would break every edge and corner test.
void NormaliseInto(CabinetShapeHelper& helper, const YDPolygon2D& outline) {
  helper.fOutline = outline;
  NormaliseOutline(helper.fOutline);
  helper.fBounds = MoveToOrigin(helper.fOutline);
}

CabinetShapeHelper::CabinetShapeHelper(const YDPolygon2D& outline) { NormaliseInto(*this, outline); }

// An empty plan has bounds of 0 by 0, so it is refused here as well.
bool CabinetShapeHelper::IsLargeEnough() const {
  return RJCompare::GreaterOrEqual(Width(), kMinimum, kCoordinate) &&
         RJCompare::GreaterOrEqual(Depth(), kMinimum, kCoordinate);
}

// The two corners are left out, so a hit is a point where a cut meets the top edge. The left and
// right versions exclude their corners in the same way, while OnBottom and OnRight include them.
bool CabinetShapeHelper::OnTopInterior(const YDPoint2D& p) const {
  return Eq(p.y, fBounds.top) && !Eq(p.x, fBounds.left) && !Eq(p.x, fBounds.right);
}
bool CabinetShapeHelper::OnLeftInterior(const YDPoint2D& p) const {
  return Eq(p.x, fBounds.left) && !Eq(p.y, fBounds.bottom) && !Eq(p.y, fBounds.top);
}
bool CabinetShapeHelper::OnRightInterior(const YDPoint2D& p) const {
  return Eq(p.x, fBounds.right) && !Eq(p.y, fBounds.bottom) && !Eq(p.y, fBounds.top);
}
bool CabinetShapeHelper::OnBottom(const YDPoint2D& p) const { return Eq(p.y, fBounds.bottom); }
bool CabinetShapeHelper::OnRight(const YDPoint2D& p) const { return Eq(p.x, fBounds.right); }

// No match gives (0, 0), which after normalisation is also the bottom left corner of the box; a
// caller cannot tell the two apart from the result alone.
YDPoint2D CabinetShapeHelper::FirstVertexWhere(const Predicate& pred) const {
  for (size_t i = 0; i < Count(); ++i)
    if (pred(fOutline.GetVertexAt(i))) return fOutline.GetVertexAt(i);
  return YDPoint2D(0, 0);
}

// The closing vertex is visited too, so a matching start vertex appears twice, first and last
// among the matches.
std::vector<YDPoint2D> CabinetShapeHelper::VerticesWhere(const Predicate& pred) const {
  std::vector<YDPoint2D> out;
  for (size_t i = 0; i < Count(); ++i)
    if (pred(fOutline.GetVertexAt(i))) out.push_back(fOutline.GetVertexAt(i));
  return out;
}

// With two points on the top edge, the first two matches are those two whichever vertex the
// outline starts at, since a repeated start vertex only comes last.
YDPoint2D CabinetShapeHelper::LeftmostTopInterior() const {
  const auto top = VerticesWhere([this](const YDPoint2D& p) { return OnTopInterior(p); });
  if (top.empty()) return YDPoint2D(0, 0);
  // Only the first two are compared.
  return top.size() > 1 && top[1].x < top[0].x - kTiny ? top[1] : top[0];
}

YDPoint2D CabinetShapeHelper::RightmostTopInterior() const {
  const auto top = VerticesWhere([this](const YDPoint2D& p) { return OnTopInterior(p); });
  if (top.empty()) return YDPoint2D(0, 0);
  return top.size() > 1 && top[1].x > top[0].x + kTiny ? top[1] : top[0];
}

// Compares with the point type's own ==, not with kCoordinate as the edge tests do.
bool CabinetShapeHelper::IsVertex(const YDPoint2D& p) const {
  for (size_t i = 0; i < Count(); ++i)
    if (fOutline.GetVertexAt(i) == p) return true;
  return false;
}

// True when every point of the first list is a vertex and no point of the second is. An empty list
// demands nothing.
bool CabinetShapeHelper::Corners(std::initializer_list<YDPoint2D> are, std::initializer_list<YDPoint2D> areNot) const {
  for (const YDPoint2D& p : are)
    if (!IsVertex(p)) return false;
  for (const YDPoint2D& p : areNot)
    if (IsVertex(p)) return false;
  return true;
}

bool CabinetShapeHelper::IsRectangle() const { return Count() == 5 && Corners({BL(), BR(), TL(), TR()}, {}); }

// Also recognises a rectangle that stands at an angle to the box, since it looks at turns and not
// at corners. Five vertices give three turns to measure; in a closed four-sided outline three
// right angles force the fourth.
bool CabinetShapeHelper::IsRightAngledRectangle() const {
  if (Count() != 5) return false;
  for (size_t i = 0; i < 3; ++i) {
    const YDPoint2D& a = fOutline.GetVertexAt(i);
    const YDPoint2D& b = fOutline.GetVertexAt(i + 1);
    const YDPoint2D& c = fOutline.GetVertexAt(i + 2);
    if (!RJCompare::Equal(AngleBetween(YDPoint2D(b.x - a.x, b.y - a.y), YDPoint2D(c.x - b.x, c.y - b.y)), 90.0, kTiny))
      return false;
  }
  return true;
}

// Five corners plus the closing vertex make 6, since a cut replaces one corner by two points; two
// cuts make 7, and a triangle makes 4. Only the box corners are checked here, not where the
// remaining vertices lie.
bool CabinetShapeHelper::IsCutTopLeft() const { return Count() == 6 && Corners({BL(), BR(), TR()}, {TL()}); }
bool CabinetShapeHelper::IsCutTopRight() const { return Count() == 6 && Corners({BL(), BR(), TL()}, {TR()}); }
bool CabinetShapeHelper::IsCutBothTop() const { return Count() == 7 && Corners({BL(), BR()}, {TL(), TR()}); }
bool CabinetShapeHelper::IsTriangleApexTop() const { return Count() == 4 && Corners({BL(), BR()}, {TL(), TR()}); }
bool CabinetShapeHelper::IsTriangleLeft() const { return Count() == 4 && Corners({TL(), BL(), BR()}, {}); }
bool CabinetShapeHelper::IsTriangleRight() const { return Count() == 4 && Corners({TR(), BR(), BL()}, {}); }

// The slope runs from a point on the left edge to the top right corner, so no vertex may lie
// inside the top edge. In a 600 by 400 box: (0,0), (0,300), (600,400), (600,0).
bool CabinetShapeHelper::IsNotchedTopLeft() const {
  return Count() == 5 && Corners({}, {TL()}) &&
         VerticesWhere([this](const YDPoint2D& p) { return OnTopInterior(p); }).empty() &&
         !VerticesWhere([this](const YDPoint2D& p) { return OnLeftInterior(p); }).empty();
}

bool CabinetShapeHelper::IsNotchedTopRight() const {
  return Count() == 5 && Corners({}, {TR()}) &&
         !VerticesWhere([this](const YDPoint2D& p) { return OnRightInterior(p); }).empty();
}

// The slope starts in the bottom left corner and meets the top edge at one point, as in (0,0),
// (200,400), (600,400), (600,0). IsStepRight is its mirror image.
bool CabinetShapeHelper::IsStepLeft() const {
  return Count() == 5 && Corners({BL(), BR(), TR()}, {}) &&
         VerticesWhere([this](const YDPoint2D& p) { return OnTopInterior(p); }).size() == 1;
}

bool CabinetShapeHelper::IsStepRight() const {
  return Count() == 5 && Corners({BL(), BR(), TL()}, {}) &&
         VerticesWhere([this](const YDPoint2D& p) { return OnTopInterior(p); }).size() == 1;
}

bool CabinetShapeHelper::IsTopDoubleStep() const {
  return Count() == 5 && Corners({BR(), BL()}, {}) &&
         VerticesWhere([this](const YDPoint2D& p) { return OnTopInterior(p); }).size() >= 2;
}

YDPoint2D CabinetShapeHelper::FirstOnTopInterior() const {
  return FirstVertexWhere([this](const YDPoint2D& p) { return OnTopInterior(p); });
}
YDPoint2D CabinetShapeHelper::FirstOnLeftInterior() const {
  return FirstVertexWhere([this](const YDPoint2D& p) { return OnLeftInterior(p); });
}
YDPoint2D CabinetShapeHelper::FirstOnRightInterior() const {
  return FirstVertexWhere([this](const YDPoint2D& p) { return OnRightInterior(p); });
}

bool CabinetShapeHelper::IsOpenTopRight() const {
  return Count() == 5 && !IsVertex(TR()) &&
         !VerticesWhere([this](const YDPoint2D& p) { return OnRightInterior(p); }).empty();
}

// Each shape's values alone; what a shape does not set stays as it was.
void CabinetShapeHelper::DimensionsOfCutBothTop(ViewDependentDimensionsModel& out) const {
  out.SetLX(LeftmostTopInterior().x);
  out.SetLY(Depth() - FirstOnLeftInterior().y);
  out.SetRX(Width() - RightmostTopInterior().x);
  out.SetRY(Depth() - FirstOnRightInterior().y);
}
void CabinetShapeHelper::DimensionsOfCutTopRight(ViewDependentDimensionsModel& out) const {
  out.SetRX(Width() - FirstOnTopInterior().x);
  out.SetRY(Depth() - FirstOnRightInterior().y);
}
void CabinetShapeHelper::DimensionsOfCutTopLeft(ViewDependentDimensionsModel& out) const {
  out.SetLX(FirstOnTopInterior().x);
  out.SetLY(Depth() - FirstOnLeftInterior().y);
}
void CabinetShapeHelper::DimensionsOfOpenTopRight(ViewDependentDimensionsModel& out) const {
  out.SetRX(Width());
  out.SetRY(Depth() - FirstOnRightInterior().y);
}
void CabinetShapeHelper::DimensionsOfNotchedTopLeft(ViewDependentDimensionsModel& out) const {
  out.SetLX(Width());
  out.SetLY(Depth() - FirstOnLeftInterior().y);
}
// The right angle is at the bottom left, so what is missing is the whole top right: the right cut
// spans the full width and depth. DimensionsOfTriangleRight mirrors this.
void CabinetShapeHelper::DimensionsOfTriangleLeft(ViewDependentDimensionsModel& out) const {
  out.SetRX(Width());
  out.SetRY(Depth());
}
void CabinetShapeHelper::DimensionsOfTriangleRight(ViewDependentDimensionsModel& out) const {
  out.SetLX(Width());
  out.SetLY(Depth());
}
void CabinetShapeHelper::DimensionsOfTriangleApexTop(ViewDependentDimensionsModel& out) const {
  out.SetLY(Depth());
  out.SetRY(Depth());
  // LX has to be set before RX, which is computed from the value read back. An apex at x 250 in a
  // width of 600 gives LX 250 and RX 350.
  out.SetLX(FirstOnTopInterior().x);
  out.SetRX(Width() - out.GetLX());
}
// The slope reaches down to the bottom corner, so the cut takes the full depth.
void CabinetShapeHelper::DimensionsOfStepLeft(ViewDependentDimensionsModel& out) const {
  out.SetLX(FirstOnTopInterior().x);
  out.SetLY(Depth());
}
void CabinetShapeHelper::DimensionsOfStepRight(ViewDependentDimensionsModel& out) const {
  out.SetRX(Width() - FirstOnTopInterior().x);
  out.SetRY(Depth());
}
void CabinetShapeHelper::DimensionsOfTopDoubleStep(ViewDependentDimensionsModel& out) const {
  std::vector<YDPoint2D> points;
  for (const YDPoint2D& p : VerticesWhere([this](const YDPoint2D& q) { return OnTopInterior(q); }))
    if (points.empty() || !(points.back() == p)) points.push_back(p);
  if (points.empty()) return;
  YDPoint2D a = points.front(), b = points.back();
  // Which top point comes first depends on where the outline starts, so the two are put in order
  // of x. Points at 150 and 450 in a width of 600 give LX 150 and RX 150.
  if (a.x > b.x) std::swap(a, b);
  out.SetLX(a.x);
  out.SetLY(Depth());
  out.SetRX(Width() - b.x);
  out.SetRY(Depth());
}

// The zeros come first because the shape functions write only their own values. A plain rectangle
// matches none of the tests and keeps all four at 0.
void CabinetShapeHelper::ComputeViewDependentDimensions(ViewDependentDimensionsModel& out) const {
  out.SetLX(0), out.SetLY(0), out.SetRX(0), out.SetRY(0);
  if (IsCutBothTop())
    DimensionsOfCutBothTop(out);
  else if (IsCutTopRight())
    DimensionsOfCutTopRight(out);
  else if (IsCutTopLeft())
    DimensionsOfCutTopLeft(out);
  else if (IsOpenTopRight())
    DimensionsOfOpenTopRight(out);
  else if (IsNotchedTopLeft())
    DimensionsOfNotchedTopLeft(out);
  else if (IsTriangleLeft())
    DimensionsOfTriangleLeft(out);
  else if (IsTriangleRight())
    DimensionsOfTriangleRight(out);
  else if (IsTriangleApexTop())
    DimensionsOfTriangleApexTop(out);
  else if (IsStepLeft())
    DimensionsOfStepLeft(out);
  else if (IsStepRight())
    DimensionsOfStepRight(out);
  else if (IsTopDoubleStep())
    DimensionsOfTopDoubleStep(out);
}

void CabinetShapeHelper::ComputeFrontDimensions(ViewDependentDimensionsModel& out) const {
  ComputeViewDependentDimensions(out);
  out.SetMode(0);
}

void CabinetShapeHelper::ComputeSideDimensions(ViewDependentDimensionsModel& out) const {
  ComputeViewDependentDimensions(out);
  out.SetMode(1);
}

// Measures the edge from a bottom vertex to a right vertex against the x axis: from (100, 0) to
// (400, 173) is about 30 degrees. An upright rectangle gives 0 either way: starting at the bottom
// left, p.x is 0 and AngleBetween returns 0; starting at the top right, the edge found is the
// vertical one, and 90 is turned into 0.
double CabinetShapeHelper::RotationAngle() const {
  const YDPoint2D p = FirstVertexWhere([this](const YDPoint2D& v) { return OnBottom(v); });
  const YDPoint2D q = FirstVertexWhere([this](const YDPoint2D& v) { return OnRight(v); });
  // The reference (p.x, 0) is no direction when p sits at the origin.
  const double angle = AngleBetween(YDPoint2D(q.x - p.x, q.y - p.y), YDPoint2D(p.x, 0));
  if (angle > 90.0 || RJCompare::Equal(angle, 90.0, kTiny)) return 0.0;
  return angle;
}

// Works on a copy, so the helper keeps its turned outline and bounds. The pivot stays where it is
// and the result is not moved to the origin: with the pivot at (100, 0), the vertex (400, 173)
// lands near (446, 0).
YDPolygon2D CabinetShapeHelper::StraightenedOutline() const {
  YDPolygon2D copy = fOutline;
  const double angle = RotationAngle();
  if (std::fabs(angle) > kTiny) {
    const YDPoint2D pivot = FirstVertexWhere([this](const YDPoint2D& v) { return OnBottom(v); });
    // Turned back counter-clockwise-positive: the edge from the bottom to the
    // right vertex ends up along x.
    const double c = std::cos(-angle * kPi / 180.0), s = std::sin(-angle * kPi / 180.0);
    for (size_t i = 0; i < copy.GetVertexCount(); ++i) {
      YDPoint2D& v = copy.GetVertexAt(i);
      const double dx = v.x - pivot.x, dy = v.y - pivot.y;
      v = YDPoint2D(pivot.x + c * dx - s * dy, pivot.y + s * dx + c * dy);
    }
    // The vertices were moved in place: the box must follow them, or the
    // straightened plan reports the turned one's size.
    copy.RecalcBounds();
  }
  return copy;
}

// A lone vertex would equal itself, hence the demand for more than one.
bool CabinetShapeHelper::IsClosedExplicitly() const {
  return Count() > 1 && fOutline.GetVertexAt(0) == fOutline.GetVertexAt(Count() - 1);
}

bool CabinetShapeHelper::AllCorners() const {
  for (size_t i = 0; i < Count(); ++i)
    if (fOutline.GetVertexType(i) != YDFC::Math::kVertexCorner) return false;
  return true;
}

bool CabinetShapeHelper::IsUsableNonRectangular(bool creatorsVariant) const {
  // The shape tests do not look at where the cut points lie, so this does. In a 600 by 400 box a
  // vertex at (200, 300) touches no side and rules the plan out.
  if (!creatorsVariant) {
    for (size_t i = 0; i < Count(); ++i) {
      const YDPoint2D& p = fOutline.GetVertexAt(i);
      if (!Eq(p.y, fBounds.top) && !Eq(p.y, fBounds.bottom) && !Eq(p.x, fBounds.left) && !Eq(p.x, fBounds.right))
        return false;
    }
  }
  if (!IsClosedExplicitly() || !AllCorners()) return false;
  // A cut counts only when it has an extent both along the top and down the side. A shape that no
  // test recognises leaves all four values at 0 and is refused here, while the rectangle skips
  // this check.
  if (!IsRectangle()) {
    ViewDependentDimensionsModel cuts;
    ComputeViewDependentDimensions(cuts);
    const bool leftCut = cuts.GetLX() > kCoordinate && cuts.GetLY() > kCoordinate;
    const bool rightCut = cuts.GetRX() > kCoordinate && cuts.GetRY() > kCoordinate;
    if (!leftCut && !rightCut) return false;
  }
  return creatorsVariant || IsLargeEnough();
}

// Accepts an upright rectangle by its box corners, or one drawn at an angle by its right angles.
// Closure is tested first because the angle test relies on it.
bool CabinetShapeHelper::IsUsableRectangular() const {
  if (!IsClosedExplicitly() || !IsLargeEnough() || !AllCorners() || Count() != 5) return false;
  return IsRectangle() || (!Corners({BL(), BR(), TL(), TR()}, {}) && IsRightAngledRectangle());
}

}  // namespace Shelving
