// Angles, projections, membership tests, intersections and area terms over
// host points, and the 2D point type.
#include "mathutils/mathutils.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ydfc/math/HostVector3.h"

namespace MathUtils {

// Serves both as an absolute bound near 0 and as a relative factor elsewhere, so it is tight: two
// values near 1000 may differ by about 1e-10.
const double kCoordEpsilon = 1e-13;
const double kCoarseEpsilon = 100 * 1e-13;
const WorldPt kUnsetPoint1{kUnset, kUnset}, kUnsetPoint2{kUnset, kUnset}, kUnsetPoint3{kUnset, kUnset};

bool AreNearlyEqual(double a, double b) {
  const double eps = kCoordEpsilon;
  const double d = std::fabs(a - b);
  // The relative bound shrinks with the values and would be useless next to 0: 5e-14 against 0
  // would have to agree within 5e-27. Here the pair passes because the difference is under 1e-13.
  if (std::fabs(a) <= eps || std::fabs(b) <= eps) return d <= eps;
  return d <= eps * std::max(std::fabs(a), std::fabs(b));
}

bool ArePointsNearlyEqual(const WorldPt& a, const WorldPt& b) { return AreNearlyEqual(a.x, b.x) && AreNearlyEqual(a.y, b.y); }

double Length(const WorldPt& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double Length(const WorldPt3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double Distance(const WorldPt& a, const WorldPt& b) { return Length(Sub(b, a)); }
double Distance(const WorldPt3& a, const WorldPt3& b) { return Length(WorldPt3{b.x - a.x, b.y - a.y, b.z - a.z}); }

namespace {
WorldPt3 Sub3(const WorldPt3& a, const WorldPt3& b) { return WorldPt3{a.x - b.x, a.y - b.y, a.z - b.z}; }
WorldPt3 Normalised(const WorldPt3& v) {
  WorldPt3 u;
  YDFC::Math::HostVector3Normalized(v, u);
  return u;
}
double Dot(const XYPair& u, const XYPair& v) { return u.x * v.x + u.y * v.y; }
}  // namespace

// Built through Pt, which takes x first; a braced WorldPt takes y first and would swap the
// coordinates.
WorldPt PolarPoint(double angleDeg, double distance) {
  const double a = angleDeg * kDegToRad;
  return Pt(distance * std::cos(a), distance * std::sin(a));
}
WorldPt3 PolarPoint3D(double angleDeg, double distance) {
  const WorldPt p = PolarPoint(angleDeg, distance);
  return WorldPt3{p.x, p.y, 0};
}

// Degrees from the x axis, counter-clockwise positive, -180 excluded for plan vectors. The length
// includes z, so a tilt changes the result: (1, 0, 1) gives 45, not 0. VectorAngleXY drops z
// first.
double VectorAngle(const WorldPt3& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const double c = std::fabs(len) <= 1e-13 ? 0 : v.x / len;
  // With no x component the quotient below would divide by 0. The zero vector also ends here and
  // gives -90, which the functions built on this one inherit.
  if (std::fabs(len) <= 1e-13 || c == 0) return v.y > 0 ? 90 : -90;
  // The arctangent covers just -90 to 90, and the signs of x and y then move it to the right
  // quadrant: (-1, 1) gives -45, then 135; (-1, -1) gives -45, then -135. fabs keeps the root real
  // when rounding puts c slightly past 1.
  double r = std::atan(std::sqrt(std::fabs(1 - c * c)) / c) * kRadToDeg;
  if (v.x < 0) {
    if (v.y > 0)
      r = r + 180;
    else if (v.y < 0)
      r = -(r + 180);
    // The negative x axis has y = 0, so neither branch above moved it, and it would read as the
    // positive axis.
    if (r == 0) r = 180;
  } else if (v.x > 0 && v.y < 0) {
    r = -r;
  }
  return r;
}

double VectorAngle(const WorldPt& v) { return VectorAngle(WorldPt3{v.x, v.y, 0}); }

double VectorAngleXY(WorldPt3 v) {
  v.z = 0;
  return VectorAngle(v);
}

// Negative angles are lifted by a full turn, so (0, -1) reads 270, and so does the zero vector.
double VectorAngle360(const WorldPt& v) {
  const double a = VectorAngle(v);
  return a < 0 ? a + 360 : a;
}

double VectorAngle360(const WorldPt3& v) { return VectorAngle360(Pt(v.x, v.y)); }

WorldPt PerpendicularCW(const WorldPt& v) { return Pt(v.y, -v.x); }
WorldPt3 PerpendicularCW(const WorldPt3& v) { return WorldPt3{v.y, -v.x, 0}; }

// The direction of an undirected line: swapping a and b gives the same angle. From (0, 0) to (1,
// 1) the difference points to 225, which folds to 45; the other way round it is 45 at once.
double LineDirection180(const WorldPt& a, const WorldPt& b) {
  const double d = VectorAngle360(Sub(a, b));
  return d >= 180 ? d - 180 : d;
}

double LineDirection180(const WorldPt3& a, const WorldPt3& b) { return LineDirection180(Pt(a.x, a.y), Pt(b.x, b.y)); }

// The signed turn from p to q about the vertex, counter-clockwise positive. The loops undo the
// jump at 180: with p at 170 and q at -170 the raw difference is -340, and the result 20.
double AngleAtVertex(const WorldPt& p, const WorldPt& vertex, const WorldPt& q) {
  double a = VectorAngle(Sub(q, vertex)) - VectorAngle(Sub(p, vertex));
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

double AngleAtVertex(const XYPair& p, const XYPair& vertex, const XYPair& q) {
  return AngleAtVertex(Pt(p.x, p.y), Pt(vertex.x, vertex.y), Pt(q.x, q.y));
}

double AngleBetweenVectors(const XYPair& u, const XYPair& v) {
  const double e = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
  // A zero vector has no direction; 0 is returned rather than dividing by 0.
  if (std::fabs(e) <= 1e-13) return 0;
  // Rounding can carry the cosine of (anti)parallel vectors a hair past 1,
  // where acos has no value: it is held to [-1, 1].
  return std::acos(std::clamp(Dot(u, v) / e, -1.0, 1.0)) * kRadToDeg;
}

double AngleFromVectorCCW(const XYPair& u, const XYPair& v) {
  const double a = AngleBetweenVectors(u, v);
  // The arccosine cannot tell the two sides apart. A positive term means v lies clockwise of u, so
  // the rest of the turn is taken: u = (1, 0), v = (0, -1) gives 270.
  return u.y * v.x - u.x * v.y > 0 ? 360 - a : a;
}

// The length of cd's projection onto line ab over its own length is the cosine of the angle
// between them, so the result is 0 to 90 whatever way either segment runs.
double SegmentToLineAngle(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d) {
  const double l = Distance(c, d);
  if (l == 0) return 0;
  const double p = Distance(PerpendicularFoot(c, a, b), PerpendicularFoot(d, a, b));
  double ratio = p / l;
  // Keeps acos within its domain and also snaps nearly parallel segments: angles below about 0.26
  // degrees become 0.
  if (ratio + 1e-5 > 1) ratio = 1;
  return std::acos(ratio) * kRadToDeg;
}

WorldPt3 ToRelativeCoords(const WorldPt3& pt, const WorldPt3& origin, const WorldPt3& axisPt) {
  const WorldPt3 v = Sub3(pt, origin);
  const double l = Length(v);
  const double t = (VectorAngle(v) - VectorAngle(Sub3(axisPt, origin))) * kDegToRad;
  return WorldPt3{l * std::cos(t), l * std::sin(t), 0};
}

// Coordinates in a frame at origin whose x axis points to axisPt; y is positive to the left of it.
// With the origin at (0, 0) and axisPt (0, 1), the point (1, 1) becomes (1, -1).
WorldPt ToRelativeCoords(const WorldPt& pt, const WorldPt& origin, const WorldPt& axisPt) {
  const WorldPt v = Sub(pt, origin);
  const double l = Length(v);
  const double t = (VectorAngle(v) - VectorAngle(Sub(axisPt, origin))) * kDegToRad;
  return Pt(l * std::cos(t), l * std::sin(t));
}

WorldPt PerpendicularFoot(const WorldPt& pt, const WorldPt& a, const WorldPt& b) {
  // The signed distance from a along the line. It is not clamped, so the foot may lie outside a to
  // b.
  const double h = std::cos((VectorAngle(Sub(pt, a)) - VectorAngle(Sub(b, a))) * kDegToRad) * Distance(a, pt);
  const WorldPt d = Sub(b, a);
  // Coincident a and b give no direction; leaving out the division returns practically a itself.
  if (AreNearlyEqual(d.x, 0) && AreNearlyEqual(d.y, 0)) return Add(a, Scale(d, h));
  return Add(a, Scale(d, h / Length(d)));
}

WorldPt3 PerpendicularFoot(const WorldPt3& pt, const WorldPt3& a, const WorldPt3& b) {
  const double h = ToRelativeCoords(pt, a, b).x;
  const WorldPt3 u = Normalised(Sub3(b, a));
  return WorldPt3{a.x + h * u.x, a.y + h * u.y, a.z + h * u.z};
}

// A point at the centre has no nearest direction; VectorAngle's -90 then picks the lowest point of
// the circle.
WorldPt ClosestPointOnCircle(const WorldPt& pt, const WorldPt& centre, double radius) {
  const double t = VectorAngle(Sub(pt, centre)) * kDegToRad;
  return Pt(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t));
}

WorldPt3 ClosestPointOnCircle(const WorldPt3& pt, const WorldPt3& centre, double radius) {
  const WorldPt p = ClosestPointOnCircle(Pt(pt.x, pt.y), Pt(centre.x, centre.y), radius);
  return WorldPt3{p.x, p.y, centre.z};
}

bool IsPointOnSegment(const WorldPt& pt, const WorldPt& a, const WorldPt& b, double tol) {
  const double pa = Distance(a, pt);
  // Rejects points past the ends, where the detour through pt is longer than ab. The comparison is
  // strict, so a tolerance of 0 accepts nothing.
  if (!(tol > std::fabs(pa + Distance(pt, b) - Distance(a, b)))) return false;
  // The detour hardly grows with a sideways offset: 1 off the middle of a segment 100 long adds
  // just 0.02. The perpendicular distance is therefore tested too.
  return tol > std::fabs(std::sin((VectorAngle(Sub(pt, a)) - VectorAngle(Sub(b, a))) * kDegToRad) * pa);
}

bool IsPointOnSegment(const WorldPt3& pt, const WorldPt3& a, const WorldPt3& b, double tol) {
  if (!(tol > std::fabs(Distance(a, pt) + Distance(pt, b) - Distance(a, b)))) return false;
  return tol > std::fabs(ToRelativeCoords(pt, a, b).y);
}

// Collinear means that one of the points lies on the segment between the other two, so the order
// of the arguments does not matter.
bool AreCollinear(const WorldPt& a, const WorldPt& b, const WorldPt& c, double tol) {
  return IsPointOnSegment(a, b, c, tol) || IsPointOnSegment(b, a, c, tol) || IsPointOnSegment(c, a, b, tol);
}

bool IsPointOnArc(const WorldPt& pt, const WorldPt& centre, double radius, double startAngle, double sweepAngle,
                  double tol) {
  if (!(tol > std::fabs(radius - Distance(centre, pt)))) return false;
  // A clockwise arc is turned into the same arc run counter-clockwise from its other end: start
  // 90, sweep -60 becomes start 30, sweep 60.
  if (sweepAngle < 0) {
    startAngle += sweepAngle;
    sweepAngle = -sweepAngle;
  }
  while (startAngle > 360) startAngle -= 360;
  while (startAngle < 0) startAngle += 360;
  // The point's angle is lifted to at least the start, so arcs across 0 work: with start 350 and
  // sweep 20, a point at 5 becomes 365, which is 15 into the sweep.
  double a = VectorAngle(Sub(pt, centre));
  if (a < 0) a += 360;
  while (a < startAngle) a += 360;
  const double s = startAngle * kDegToRad, e = (startAngle + sweepAngle) * kDegToRad;
  const WorldPt S = Pt(centre.x + radius * std::cos(s), centre.y + radius * std::sin(s));
  const WorldPt E = Pt(centre.x + radius * std::cos(e), centre.y + radius * std::sin(e));
  // The end points are also tested by distance, since a point a hair before the start has been
  // lifted almost a full turn and would fail the sweep test.
  return sweepAngle > a - startAngle || tol > Distance(S, pt) || tol > Distance(E, pt);
}

bool IntersectLines(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2, WorldPt* out) {
  // parallel starts as true, so if the host call leaves it unset the answer is no intersection.
  bool parallel = true, onBoth = false;
  JD_LineLineIntersection(gHostCallBack, a1, a2, b1, b2, &parallel, &onBoth, out);
  return !parallel;
}

bool IntersectSegments(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2, WorldPt* out) {
  bool parallel = true, onBoth = false;
  JD_LineLineIntersection(gHostCallBack, a1, a2, b1, b2, &parallel, &onBoth, out);
  return !parallel && onBoth;
}

namespace {
// The two points where the line through a and b meets the circle.
bool LineCirclePoints(const WorldPt& a, const WorldPt& b, const WorldPt& centre, double r, WorldPt& p1, WorldPt& p2) {
  // A nearly vertical line has no usable slope, so its x is put straight into the circle's
  // equation. p1 is then the upper point.
  if (std::fabs(a.x - b.x) < 1e-6) {
    const double dx = a.x - centre.x;
    double q = r * r - dx * dx;
    if (q < 0) return false;
    // A line that just touches gives a half chord of 0, so both points coincide.
    if (q < 1e-6) q = 0;
    const double h = std::sqrt(q);
    p1 = Pt(a.x, centre.y + h);
    p2 = Pt(b.x, centre.y - h);
    return true;
  }
  // With y = mx + k the circle becomes g x² + f x + const = 0, and D is its discriminant. The line
  // y = 0 with centre (5, 0) and radius 3 gives f = -10, D = 36 and x = 8 and 2; p1 takes the
  // larger x.
  const double m = (b.y - a.y) / (b.x - a.x);
  const double k = a.y - m * a.x;
  const double e = k - centre.y, f = 2 * m * e - 2 * centre.x, g = m * m + 1;
  double D = f * f - 4 * g * (e * e - r * r + centre.x * centre.x);
  if (!(D > -1e-6)) return false;
  if (D < 1e-6) D = 0;
  const double s = std::sqrt(D);
  const double x1 = (s - f) / (2 * g), x2 = (-f - s) / (2 * g);
  p1 = Pt(x1, m * x1 + k);
  p2 = Pt(x2, m * x2 + k);
  return true;
}
}  // namespace

// The line is unbounded, so the points may lie beyond a and b. Either output may be null, and a
// miss leaves both untouched.
bool IntersectLineCircle(const WorldPt& a, const WorldPt& b, const WorldPt& centre, double radius, WorldPt* out1,
                         WorldPt* out2) {
  WorldPt p1, p2;
  if (!LineCirclePoints(a, b, centre, radius, p1, p2)) return false;
  if (out1) *out1 = p1;
  if (out2) *out2 = p2;
  return true;
}

bool IntersectCircles(const WorldPt& c1, const WorldPt& c2, double r1, double r2, double tol, WorldPt* out1,
                      WorldPt* out2) {
  const double d = Distance(c1, c2);
  // Centres closer than tol give no direction to work along, and circles further apart than their
  // radii plus tol cannot meet.
  if (tol > d || d - tol > r1 + r2) return false;
  const WorldPt u = Scale(Sub(c2, c1), 1 / d);
  // Circles touching from outside within tol give one point twice, midway between the two rims on
  // the line of centres.
  if (tol > std::fabs(r1 + r2 - d)) {
    const WorldPt p1 = Add(c1, Scale(u, r1)), p2 = Sub(c2, Scale(u, r2));
    const WorldPt m = Scale(Add(p1, p2), 0.5);
    if (out1) *out1 = m;
    if (out2) *out2 = m;
    return true;
  }
  // b is the distance from c1 to the common chord and h half that chord. For radii 5 and 5 with
  // centres (0, 0) and (6, 0), b = 3 and h = 4, so out1 is (3, -4), to the right of the way from
  // c1 to c2, and out2 is (3, 4).
  const double b = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  const double h = std::sqrt(std::max(r1 * r1, b * b) - std::min(r1 * r1, b * b));
  const WorldPt m = Add(c1, Scale(u, b));
  const WorldPt n = Pt(u.y, -u.x);
  if (out1) *out1 = Add(m, Scale(n, h));
  if (out2) *out2 = Sub(m, Scale(n, h));
  return true;
}

bool IntersectLineArc(const WorldPt& a, const WorldPt& b, const WorldPt& centre, double radius, double startAngle,
                      double sweepAngle, WorldPt3* out1, WorldPt3* out2) {
  // Both outputs must be non-null. The flags are cleared before the circle test, so a miss leaves
  // z at 0 and x and y as they were.
  out1->z = 0;
  out2->z = 0;
  WorldPt p1, p2;
  if (!LineCirclePoints(a, b, centre, radius, p1, p2)) return false;
  out1->x = p1.x;
  out1->y = p1.y;
  out2->x = p2.x;
  out2->y = p2.y;
  if (IsPointOnArc(p1, centre, radius, startAngle, sweepAngle, 0.001)) out1->z = 1;
  const bool second = IsPointOnArc(p2, centre, radius, startAngle, sweepAngle, 0.001);
  if (second) out2->z = 1;
  return second;
}

bool IntersectSegmentArc(const WorldPt& a, const WorldPt& b, const WorldPt& centre, double radius, double startAngle,
                         double sweepAngle, WorldPt3* out1, WorldPt3* out2) {
  const bool r = IntersectLineArc(a, b, centre, radius, startAngle, sweepAngle, out1, out2);
  // Only flags already set can be withdrawn here, for arc points outside the segment; the
  // coordinates stay.
  for (WorldPt3* o : {out1, out2})
    if (o->z == 1 && !IsPointOnSegment(Pt(o->x, o->y), a, b, 0.001)) o->z = 0;
  return r;
}

// x and y are written for both circle points even when they miss the arcs, so z must be read to
// know whether a point lies on both.
bool IntersectArcs(const WorldPt& c1, const WorldPt& c2, double r1, double r2, double start1, double start2,
                   double sweep1, double sweep2, double tol, WorldPt3* out1, WorldPt3* out2) {
  out1->z = 0;
  out2->z = 0;
  WorldPt p1, p2;
  if (!IntersectCircles(c1, c2, r1, r2, tol, &p1, &p2)) return false;
  const WorldPt pts[2] = {p1, p2};
  WorldPt3* outs[2] = {out1, out2};
  for (int i = 0; i < 2; ++i) {
    outs[i]->x = pts[i].x;
    outs[i]->y = pts[i].y;
    if (IsPointOnArc(pts[i], c1, r1, start1, sweep1, tol) && IsPointOnArc(pts[i], c2, r2, start2, sweep2, tol))
      outs[i]->z = 1;
  }
  return true;
}

// The centre is where the perpendicular bisectors of p1p2 and p2p3 cross. Each is given by the
// chord's midpoint and that midpoint moved by the chord turned 90 degrees: (0, 0), (2, 0), (2, 2)
// gives (1, 1).
WorldPt ThreePointCentre(const WorldPt& p1, const WorldPt& p2, const WorldPt& p3) {
  WorldPt result = Pt(0, 0);
  const WorldPt m12 = Scale(Add(p1, p2), 0.5), m23 = Scale(Add(p2, p3), 0.5);
  const WorldPt d12 = Add(m12, Pt(p1.y - p2.y, p2.x - p1.x));
  const WorldPt d23 = Add(m23, Pt(p2.y - p3.y, p3.x - p2.x));
  bool f1 = false, f2 = false;
  JD_LineLineIntersection(gHostCallBack, m12, d12, m23, d23, &f1, &f2, &result);
  return result;
}

WorldPt PolyVertexPoint(KDObjectHandle poly, int number) {
  WorldPt pt = Pt(kUnset, kUnset);
  int16_t kind = 0;
  double radius = 0;
  // The vertex number is narrowed to 16 bits, so it must not exceed 32767.
  JD_GetPolyVertex(gHostCallBack, poly, int16_t(number), &pt, &kind, &radius);
  return pt;
}

// The signed area between the edge and the y axis. Summed round a closed ring it gives the area,
// positive for clockwise rings, the opposite sign to TriangleSignedArea.
double EdgeAreaTerm(const WorldPt& a, const WorldPt& b) { return (a.x + b.x) / 2 * (a.y - b.y); }

double TriangleSignedArea(const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// The area between an arc and its chord: sector minus triangle. The sector's angle runs from start
// to sweepPt, the triangle uses end. A quarter circle of radius 2 gives 3.1416 - 2 = 1.1416. The
// area and its sign are returned apart; a counter-clockwise turn under 180 gives -1, in line with
// EdgeAreaTerm.
double ArcSegmentArea(const WorldPt& start, const WorldPt& sweepPt, const WorldPt& centre, double radius,
                      const WorldPt& end, int* sign) {
  const WorldPt u = Sub(centre, start), v = Sub(end, centre);
  *sign = u.x * v.y - u.y * v.x >= 0 ? 1 : -1;
  const double d1 = Length(u), d2 = Length(v), c = Distance(start, end);
  if (!(d1 > 0) || !(d2 > 0) || !(c > 0)) return 0;
  const double angle = std::fabs(AngleAtVertex(start, centre, sweepPt));
  const double s = (d1 + d2 + c) / 2;
  // The flat triangle of a half circle can round Heron's product a hair
  // below 0, where the root has no value: it is held at 0.
  const double heron = std::sqrt(std::max(0.0, s * (s - d1) * (s - d2) * (s - c)));
  return angle / 360 * M_PI * radius * radius - heron;
}

// A vertical line has the same x at every y. The line must not be horizontal, as its slope is the
// divisor.
double LineXAtY(double y, const WorldPt& a, const WorldPt& b) {
  if (a.x == b.x) return a.x;
  const double m = (a.y - b.y) / (a.x - b.x);
  return (y - (a.y - a.x * m)) / m;
}

// The line must not be vertical.
double LineYAtX(double x, const WorldPt& a, const WorldPt& b) {
  const double m = (a.y - b.y) / (a.x - b.x);
  return a.y - a.x * m + m * x;
}

// Describes a line by its direction and its signed distance from the origin, independent of which
// points on it are given. The line y = -2 gives angle 0 and distance -2.
void LineNormalForm(const WorldPt& a, const WorldPt& b, double* angle, double* distance) {
  *angle = LineDirection180(a, b);
  double d = std::fabs(std::sin((VectorAngle(Pt(-a.x, -a.y)) - VectorAngle(Sub(b, a))) * kDegToRad) * Length(a));
  // Steep lines take the sign from where they cross the x axis, the others from the y axis. Each
  // thus uses an intercept that exists, and the helpers never divide by a slope of 0 or an x
  // difference of 0.
  if (*angle > 45 && *angle < 135) {
    const double xi = a.x == b.x ? a.x : LineXAtY(0, a, b);
    if (xi < 0) d = -d;
  } else if (LineYAtX(0, a, b) < 0) {
    d = -d;
  }
  *distance = d;
}

// The order is (p3 - p1) x (p2 - p1), so points running counter-clockwise seen from above give a
// normal pointing down.
WorldPt3 PlaneNormal(const WorldPt3& p1, const WorldPt3& p2, const WorldPt3& p3) {
  const WorldPt3 u = Sub3(p3, p1), v = Sub3(p2, p1);
  return Normalised(WorldPt3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
}

// The t for which origin + t * direction lies in the plane, negative behind the origin. From z =
// 10 with direction (0, 0, -2) to the plane z = 0, t is 5. The normal need not have unit length,
// but the direction must not be parallel to the plane.
double RayPlaneParameter(const WorldPt3& origin, const WorldPt3& direction, const WorldPt3& planePt,
                         const WorldPt3& normal) {
  const WorldPt3 w = Sub3(planePt, origin);
  return (normal.x * w.x + normal.y * w.y + normal.z * w.z) /
         (normal.x * direction.x + normal.y * direction.y + normal.z * direction.z);
}

// The difference is measured against the larger magnitude: 98 and 100 differ by 2 percent. Two
// zeros are equal at any percent, which also avoids 0 / 0.
bool EqualWithinPercent(double value1, double value2, double percent) {
  const double m = std::max(std::fabs(value1), std::fabs(value2));
  return m == 0 || percent / 100 > std::fabs(value1 - value2) / m;
}

WorldPt& UnitVector2D(const WorldPt& v, WorldPt& out) {
  out = v;
  if (std::fabs(v.x) <= kCoordEpsilon && std::fabs(v.y) <= kCoordEpsilon) return out;
  // The length is taken before out changes, so v and out may be the same point.
  const double l = Length(v);
  out.x /= l;
  out.y /= l;
  return out;
}

CPoint2D& CPoint2D::operator=(const WorldPt& pt) {
  x = pt.x;
  y = pt.y;
  return *this;
}
CPoint2D& CPoint2D::operator+=(const CPoint2D& o) {
  x += o.x;
  y += o.y;
  return *this;
}
CPoint2D& CPoint2D::operator-=(const CPoint2D& o) {
  x -= o.x;
  y -= o.y;
  return *this;
}
CPoint2D& CPoint2D::operator*=(double f) {
  x *= f;
  y *= f;
  return *this;
}
CPoint2D& CPoint2D::operator/=(double f) {
  x /= f;
  y /= f;
  return *this;
}

void CPoint2D::RotateAroundDeg(const CPoint2D& centre, double angleDeg) { RotateAroundRad(centre, angleDeg * kDegToRad); }

void CPoint2D::RotateAroundRad(const CPoint2D& centre, double a) {
  // Both offsets are read before x is overwritten, because the new y needs the old x. Turning (1,
  // 0) by 90 degrees about the origin gives (0, -1).
  const double dx = x - centre.x, dy = y - centre.y;
  x = centre.x + dx * std::cos(a) + dy * std::sin(a);
  y = centre.y + dy * std::cos(a) - dx * std::sin(a);
}

}  // namespace MathUtils
