// The polygon's answers against Boost.Geometry over a table of polygons:
// convex, concave, a hole by opposite winding, self-intersecting, collinear
// runs, repeated vertices, and curves (flattened first). Areas, point in
// polygon (Boost's even-odd crossing strategy, the same rule as ours),
// boundary points, self-crossings, line intersections, hulls and relations.
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>
#include <random>

#include "PolygonTestSupport.h"
#include "ydfc/math/YDPolygon2DRoutines.h"

namespace polytest {
namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BRing = bg::model::ring<BPoint, false, false>;  // counter-clockwise, open
using BLine = bg::model::linestring<BPoint>;
using BSegment = bg::model::segment<BPoint>;
using BMulti = bg::model::multi_point<BPoint>;
using YDFC::Math::YDLine2D;

const double kPi = 3.141592653589793;

// Copies positions only, so the type and the fourth number of a curve vertex are lost; curved
// shapes have to go through Flattened first. The first vertex is not repeated, since BRing is
// declared open, and a clockwise polygon is left clockwise so that its area stays negative.
BRing RingOf(const YDPolygon2D& p) {
  BRing r;
  for (const auto& v : p.GetVertices()) r.push_back(BPoint(v.point.x, v.point.y));
  return r;
}

// A closed line rather than a ring, so that Boost's distance and intersects measure to the outline
// and not to the area inside it. The first point is repeated to include the closing edge; the
// guard is there because front() of an empty line is undefined.
BLine BoundaryOf(const YDPolygon2D& p) {
  BLine l;
  for (const auto& v : p.GetVertices()) l.push_back(BPoint(v.point.x, v.point.y));
  if (!p.GetVertices().empty()) l.push_back(l.front());
  return l;
}

BPoint B(const YDPoint2D& p) { return BPoint(p.x, p.y); }

// Counter-clockwise points on a circle, the first at angle `phase`; the last does not repeat the
// first.
std::vector<YDPoint2D> Regular(double cx, double cy, double r, int n, double phase = 0) {
  std::vector<YDPoint2D> pts;
  for (int i = 0; i < n; ++i) {
    const double a = phase + 2 * kPi * i / n;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return pts;
}

// Starts at the top tip and alternates: even indices lie on the outer radius, odd ones on the
// inner, giving 2 * tips vertices counter-clockwise.
std::vector<YDPoint2D> Star(double cx, double cy, double outer, double inner, int tips) {
  std::vector<YDPoint2D> pts;
  for (int i = 0; i < 2 * tips; ++i) {
    const double a = kPi / 2 + kPi * i / tips;
    const double r = (i % 2) ? inner : outer;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return pts;
}

YDPolygon2D Flattened(const YDPolygon2D& p) {
  YDPolygon2D out;
  p.FlattenCurves(out, false, 8, 0.5, 5, {}, 8);
  return out;
}

// The two flags choose which tests a shape takes part in: without `simple` the relations test is
// skipped and the is_simple check left out, without `coarse` the hull test is skipped.
struct Shape {
  std::string name;
  YDPolygon2D polygon;
  bool simple;  // no crossings or touches of its own
  // Vertices far enough apart for the hull's turn tolerance (triangles of
  // area 0.01 count as straight); the flattened curves are not.
  bool coarse = true;
};

// Each entry runs through each TEST_P below. The names become test names with spaces and signs
// turned into underscores, so two entries must still differ after that replacement.
std::vector<Shape> Table() {
  std::vector<Shape> t;
  t.push_back({"square", Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), true});
  t.push_back({"hexagon", PolyOf(Regular(1, 2, 3, 6, 0.3)), true});
  // Its signed area is -15, which checks that the sign follows the winding on both sides.
  t.push_back({"clockwise triangle", Poly({{0, 0}, {0, 5}, {6, 1}}), true});
  t.push_back({"L shape", Poly({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}), true});
  t.push_back({"star", PolyOf(Star(3, 3, 5, 2, 5)), true});
  t.push_back({"comb", Poly({{0, 0}, {9, 0}, {9, 5}, {8, 5}, {8, 1}, {6, 1}, {6, 5}, {5, 5}, {5, 1}, {3, 1}, {3, 5},
                             {2, 5}, {2, 1}, {1, 1}, {1, 5}, {0, 5}}),
               true});
  // Goes in along (0,5)-(3,5), clockwise round the hole and back along the same bridge. The hole's
  // 16 is subtracted from 100, so the signed area is 84. The doubled bridge is why it is not
  // marked simple.
  t.push_back({"hole by winding", Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {3, 5}, {3, 7}, {7, 7}, {7, 3},
                                        {3, 3}, {3, 5}, {0, 5}}),
               false});
  // The diagonals cross at (2,2). The two lobes wind in opposite directions, so the signed area is
  // 0 although points in either lobe are inside.
  t.push_back({"bow-tie", Poly({{0, 0}, {4, 4}, {4, 0}, {0, 4}}), false});
  // Joining every second of five points gives a star whose centre is wound round twice: inside by
  // a winding rule, outside by the even-odd rule.
  t.push_back({"pentagram", PolyOf([] {
                 std::vector<YDPoint2D> pts;
                 const auto five = Regular(5, 5, 4, 5, kPi / 2);
                 for (int i = 0; i < 5; ++i) pts.push_back(five[(2 * i) % 5]);
                 return pts;
               }()),
               false});
  // Vertices in the middle of straight sides; the hull has to reduce the nine points to the four
  // corners of a 5 by 3 rectangle.
  t.push_back({"collinear runs", Poly({{0, 0}, {1, 0}, {2, 0}, {5, 0}, {5, 1}, {5, 3}, {2, 3}, {0, 3}, {0, 1}}), true});
  // Gives edges of zero length, which the edge tests have to skip and the crossing tests have to
  // clean away.
  t.push_back({"repeated vertices", Poly({{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 3}}), true});
  // Each corner of a 4 by 4 square is rounded with radius 2, so the arcs meet at the middles of
  // the sides and form a circle about (2,2).
  t.push_back({"flattened circle", Flattened(Poly({{0, 0, 3, 2}, {4, 0, 3, 2}, {4, 4, 3, 2}, {0, 4, 3, 2}})), true, false});
  t.push_back({"flattened rounded rectangle",
               Flattened(Poly({{0, 0, 3, 1}, {6, 0, 3, 1}, {6, 3, 3, 1}, {0, 3, 3, 1}})), true, false});
  // Where a sweep over the edges' boxes most easily goes wrong: boxes of
  // zero width, collinear edges lying over each other, edges that meet only
  // at shared end points, and an edge that crosses another at a vertex.
  t.push_back({"crossing verticals", Poly({{0, 0}, {2, 0}, {2, 4}, {1, 4}, {1, -1}, {3, -1}, {3, 3}, {0, 3}}), false});
  // The edge (4,0)-(2,0) runs back over the first edge, which is no crossing point. The proper
  // crossings come from the edge (5,-2)-(5,2), at (5,0) and (5,1).
  t.push_back({"collinear overlaps",
               Poly({{0, 0}, {6, 0}, {6, 1}, {4, 1}, {4, 0}, {2, 0}, {2, -2}, {5, -2}, {5, 2}, {0, 2}}), false});
  // The x values run 0, 9.5, 1, 8.5, 2 and so on, twelve nested points on y = 0. The edge from
  // (3,4) down to (3,-4) then cuts many of these overlapping edges at the one point (3,0).
  t.push_back({"sawtooth on one line", PolyOf([] {
                 std::vector<YDPoint2D> pts;
                 for (int i = 0; i < 12; ++i) pts.emplace_back(i % 2 ? 10.0 - i * 0.5 : i * 0.5, 0);
                 pts.emplace_back(3, 4);
                 pts.emplace_back(3, -4);
                 return pts;
               }()),
               false});
  // Passes (2,2) twice, but only with ends of edges, so it is not simple and still has no proper
  // crossing.
  t.push_back({"figure eight through a vertex", Poly({{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}), false});
  // The path comes down to (2,0), in the middle of the first edge, and goes on below it. Since a
  // vertex lies at the meeting point, it does not count as a proper crossing.
  t.push_back({"crossing at a vertex", Poly({{0, 0}, {4, 0}, {4, 2}, {2, 0}, {2, -2}, {0, -2}}), false});
  t.push_back({"flattened Bezier lens", Flattened(Poly({{0, 0}, {3, 3, 1}, {6, 0}, {3, -3, 1}})), true, false});
  return t;
}

class Oracle : public ::testing::TestWithParam<Shape> {};

// Random points of the polygon's bounds widened by `below` to the left and
// bottom and `above` to the right and top.
class BoundsSampler {
 public:
  // The margins make sure that points outside the polygon come up too. The polygon needs vertices,
  // as the ranges are taken from its bounding box; a fixed seed repeats the same points on each
  // run.
  BoundsSampler(const YDPolygon2D& p, unsigned seed, double below, double above)
      : fRng(seed),
        fX(p.GetBoundingBox().GetLeft() - below, p.GetBoundingBox().GetRight() + above),
        fY(p.GetBoundingBox().GetBottom() - below, p.GetBoundingBox().GetTop() + above) {}
  // x is drawn in a statement of its own because the order in which arguments are evaluated is
  // unspecified; two draws in one call could swap the coordinates between compilers.
  YDPoint2D Next() {
    const double x = fX(fRng);
    return YDPoint2D(x, fY(fRng));
  }

 private:
  std::mt19937 fRng;
  std::uniform_real_distribution<double> fX, fY;
};

// No orientation is corrected on either side, so the sign is compared as well as the size. The
// perimeter includes the closing edge, which BoundaryOf adds.
TEST_P(Oracle, SignedAreaIsTheShoelaceArea) {
  const Shape& s = GetParam();
  EXPECT_NEAR(s.polygon.GetSignedArea(), bg::area(RingOf(s.polygon)), 1e-9) << s.name;
  EXPECT_NEAR(s.polygon.GetPerimeter(), bg::length(BoundaryOf(s.polygon)), 1e-9) << s.name;
}

TEST_P(Oracle, RandomPointsInsideByTheEvenOddRule) {
  const Shape& s = GetParam();
  const BRing ring = RingOf(s.polygon);
  const BLine boundary = BoundaryOf(s.polygon);
  BoundsSampler sample(s.polygon, 7, 1, 1);
  int compared = 0;
  for (int k = 0; k < 600; ++k) {
    const YDPoint2D p = sample.Next();
    // This close to an edge, rounding could decide the answer differently in the two libraries.
    if (bg::distance(B(p), boundary) < 1e-6) continue;
    // The strategy is named because Boost's default for rings counts windings, which would call
    // the centre of the pentagram inside.
    const bool expected = bg::within(B(p), ring, bg::strategy::within::crossings_multiply<BPoint>());
    ASSERT_EQ(s.polygon.IsPointInside(p), expected) << s.name << " at " << Text(p);
    ASSERT_EQ(s.polygon.IsPointInsideExact(p), expected) << s.name << " at " << Text(p);
    ASSERT_FALSE(s.polygon.IsPointOnBoundary(p)) << s.name << " at " << Text(p);
    ++compared;
  }
  // Guards against a test that passes because nearly every sample was skipped.
  EXPECT_GT(compared, 500);
}

TEST_P(Oracle, PointsOnAndBesideTheEdges) {
  const Shape& s = GetParam();
  const BLine boundary = BoundaryOf(s.polygon);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> ut(0, 1);
  const size_t n = s.polygon.GetVertexCount();
  for (size_t i = 0; i < n; ++i) {
    const YDLine2D edge = s.polygon.GetSegment(i);
    // The repeated vertices give edges without length, which have no direction to step aside from.
    if (edge.GetLength() < 1e-6) continue;
    const YDPoint2D d = edge.GetDirection();
    for (int k = 0; k < 5; ++k) {
      const YDPoint2D on = edge.GetStart() + (edge.GetEnd() - edge.GetStart()) * ut(rng);
      EXPECT_TRUE(s.polygon.IsPointOnBoundary(on)) << s.name << " edge " << i;
      // A point 1e-3 to the side: on the boundary for neither.
      const YDPoint2D beside = on + YDPoint2D(-d.y, d.x) * 1e-3;
      // Near a corner, or where another edge runs close by, the shifted point can lie on or next
      // to a different edge. It is only expected off the boundary when the whole outline is about
      // 1e-3 away; 0.9e-3 leaves room for rounding.
      if (bg::distance(B(beside), boundary) > 0.9e-3) {
        EXPECT_FALSE(s.polygon.IsPointOnBoundary(beside)) << s.name;
      }
      // The edge index is not compared, since at overlapping edges more than one holds the point;
      // the foot has to fall on the point whichever edge is found.
      int32_t found = -1;
      YDPoint2D foot;
      EXPECT_TRUE(s.polygon.FindEdgeNearPoint(on, found, foot)) << s.name;
      EXPECT_LT(foot.DistanceTo(on), 1e-7) << s.name;
    }
  }
}

// Boost's proper crossings of every pair of non-adjacent edges of the
// polygon cleaned of repeated points: a single intersection point away from
// all four ends.
std::vector<YDPoint2D> ProperCrossings(const YDPolygon2D& source) {
  // Works on a copy. Repeated points have to go first: an edge of zero length between two
  // neighbours would put them two indices apart, and the loop below would take them for
  // non-adjacent edges.
  YDPolygon2D p = source;
  p.RemoveDuplicateVertices(1e-7);
  const size_t n = p.GetVertexCount();
  if (n > 1 && p.GetVertexAt(0) == p.GetVertexAt(n - 1)) p.RemoveVertex(n - 1);
  std::vector<YDPoint2D> found;
  const size_t m = p.GetVertexCount();
  for (size_t i = 0; i < m; ++i)
    for (size_t j = i + 2; j < m; ++j) {
      // The first and the last edge share vertex 0, so they are neighbours although their indices
      // are far apart.
      if (i == 0 && j == m - 1) continue;
      const YDLine2D a = p.GetSegment(i), b = p.GetSegment(j);
      BMulti out;
      bg::intersection(BSegment(B(a.GetStart()), B(a.GetEnd())), BSegment(B(b.GetStart()), B(b.GetEnd())), out);
      // Two points mean that the edges overlap along a stretch, none that they miss each other;
      // neither is a crossing.
      if (out.size() != 1) continue;
      const YDPoint2D x(out[0].x(), out[0].y());
      // A meeting at an end of either edge is a touch or a crossing through a vertex, as at (2,0)
      // in "crossing at a vertex", and is left out.
      if (x.IsNear(a.GetStart(), 1e-9) || x.IsNear(a.GetEnd(), 1e-9) || x.IsNear(b.GetStart(), 1e-9) ||
          x.IsNear(b.GetEnd(), 1e-9))
        continue;
      // Several pairs can cross at one place: in the sawtooth, five edges on the line meet the
      // vertical one at (3,0), which is kept once.
      if (std::none_of(found.begin(), found.end(), [&](const YDPoint2D& q) { return q == x; })) found.push_back(x);
    }
  return found;
}

// x values within 1e-9 count as equal and y decides, so that rounding in x does not put the two
// lists into different orders.
void SortPoints(std::vector<YDPoint2D>& pts) {
  std::sort(pts.begin(), pts.end(),
            [](const YDPoint2D& a, const YDPoint2D& b) { return a.x < b.x - 1e-9 || (a.x < b.x + 1e-9 && a.y < b.y); });
}

// Takes copies because it sorts them, so the order in which points were found does not matter. The
// sizes are asserted before the loop indexes both lists; a failed ASSERT leaves this helper only,
// and the calling test goes on.
void ExpectSameSets(std::vector<YDPoint2D> got, std::vector<YDPoint2D> want, const std::string& what) {
  SortPoints(got);
  SortPoints(want);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_LT(got[i].DistanceTo(want[i]), 1e-7) << what << ": " << Text(got[i]) << " vs " << Text(want[i]);
}

TEST_P(Oracle, SelfCrossingsAreBoostsProperCrossings) {
  const Shape& s = GetParam();
  const std::vector<YDPoint2D> expected = ProperCrossings(s.polygon);
  EXPECT_EQ(s.polygon.IsSelfIntersecting(false), !expected.empty()) << s.name;
  std::vector<YDPoint2D> got;
  s.polygon.GetSelfIntersections(got, false);
  ExpectSameSets(got, expected, s.name);
  // Boost calls a ring with repeated neighbouring points not simple, so the copy is cleaned before
  // it is asked.
  if (s.simple) {
    YDPolygon2D cleaned = s.polygon;
    cleaned.RemoveDuplicateVertices(1e-7);
    const size_t n = cleaned.GetVertexCount();
    if (n > 1 && cleaned.GetVertexAt(0) == cleaned.GetVertexAt(n - 1)) cleaned.RemoveVertex(n - 1);
    EXPECT_TRUE(bg::is_simple(RingOf(cleaned))) << s.name;
  }
}

TEST_P(Oracle, SegmentsCrossTheEdgesWhereBoostSays) {
  const Shape& s = GetParam();
  BoundsSampler sample(s.polygon, 3, 2, 2);
  for (int k = 0; k < 40; ++k) {
    // The two draws may be evaluated in either order; that only reverses the segment and leaves
    // its set of crossings the same.
    const YDLine2D seg(sample.Next(), sample.Next());
    std::vector<YDPoint2D> expected;
    for (size_t i = 0; i < s.polygon.GetVertexCount(); ++i) {
      const YDLine2D e = s.polygon.GetSegment(i);
      BMulti out;
      bg::intersection(BSegment(B(seg.GetStart()), B(seg.GetEnd())), BSegment(B(e.GetStart()), B(e.GetEnd())), out);
      if (out.size() != 1) continue;
      const YDPoint2D x(out[0].x(), out[0].y());
      // A segment through a vertex meets both edges there, and the point is expected once.
      if (std::none_of(expected.begin(), expected.end(), [&](const YDPoint2D& q) { return q.IsNear(x, 1e-6); }))
        expected.push_back(x);
    }
    std::vector<YDPoint2D> got;
    s.polygon.IntersectWithLine(seg, 1e-7, got);
    ExpectSameSets(got, expected, s.name + " segment " + std::to_string(k));
    EXPECT_EQ(s.polygon.FirstIntersectionWithLine(seg, 1e-7, nullptr), !expected.empty()) << s.name;
  }
}

TEST_P(Oracle, HullOfTheVertices) {
  const Shape& s = GetParam();
  if (!s.coarse) GTEST_SKIP() << "consecutive points closer than the hull's turn tolerance";
  std::vector<YDPoint2D> pts;
  s.polygon.GetPoints(pts);
  YDPolygon2D hull;
  ASSERT_TRUE(ConvexHull2D(pts, hull));
  BMulti cloud;
  for (const auto& p : pts) cloud.push_back(B(p));
  BRing expected;
  bg::convex_hull(cloud, expected);
  std::vector<YDPoint2D> want;
  for (const auto& q : expected) want.emplace_back(q.x(), q.y());
  // BRing is open, but a repeated last point would be dropped here too, so that the counts can be
  // compared.
  if (want.size() > 1 && want.front() == want.back()) want.pop_back();
  // The sets are compared without regard to order; the positive signed area below is what checks
  // the direction.
  ExpectSameSets(PointsOf(hull), want, s.name);
  EXPECT_TRUE(hull.IsClosed());
  EXPECT_GT(hull.GetSignedArea(), 0) << "counter-clockwise";
  EXPECT_NEAR(hull.GetSignedArea(), bg::area(expected) < 0 ? -bg::area(expected) : bg::area(expected), 1e-9);
}

// The small square grows to the right and up from its corner. The wider margin of 1.5 on the left
// and bottom lets it lie wholly outside there: at left - 1.5 its right side ends 0.8 before the
// bounds.
TEST_P(Oracle, RelationsWithASmallSquare) {
  const Shape& s = GetParam();
  if (!s.simple) GTEST_SKIP() << "relations are defined for simple outlines";
  const BRing ring = RingOf(s.polygon);
  const BLine boundary = BoundaryOf(s.polygon);
  BoundsSampler sample(s.polygon, 5, 1.5, 0.5);
  int compared = 0;
  for (int k = 0; k < 200; ++k) {
    const YDPoint2D corner = sample.Next();
    const double x = corner.x, y = corner.y, side = 0.7;
    const YDPolygon2D small = Poly({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    const BRing smallRing = RingOf(small);
    // Touching configurations are judged differently by the two; keep the
    // boundaries apart.
    if (bg::distance(BoundaryOf(small), boundary) < 1e-6) {
      // The distance is 0 for a real crossing as well, so it cannot reject a sample alone.
      // Crossing outlines are kept unless a corner of the small square lies on the boundary;
      // outlines that are merely close are dropped.
      bool anyVertexNear = false;
      for (const auto& v : small.GetVertices()) anyVertexNear |= bg::distance(B(v.point), boundary) < 1e-6;
      if (anyVertexNear || !bg::intersects(BoundaryOf(small), boundary)) continue;
    }
    // Rings include their areas, so a square wholly inside counts as meeting. The edge comparison
    // further down uses the outlines instead and is false for that case.
    const bool meets = bg::intersects(smallRing, ring);
    EXPECT_EQ(s.polygon.Overlaps(small, 1e-7), meets) << s.name << " at " << x << "," << y;
    EXPECT_EQ(small.Overlaps(s.polygon, 1e-7), meets) << s.name << " at " << x << "," << y;
    EXPECT_EQ(s.polygon.ContainsPolygon(small, 1e-7), bg::within(smallRing, ring)) << s.name << " at " << x << "," << y;
    EXPECT_EQ(s.polygon.EdgesIntersect(small, 1e-7), bg::intersects(BoundaryOf(small), boundary)) << s.name;
    ++compared;
  }
  EXPECT_GT(compared, 150);
}

INSTANTIATE_TEST_SUITE_P(Table, Oracle, ::testing::ValuesIn(Table()), [](const auto& info) {
  std::string name = info.param.name;
  // Test names may hold only letters, digits and underscores: "L shape" becomes "L_shape". The
  // cast is needed because isalnum is undefined for a negative char.
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

TEST(OracleCurves, FlattenedArcsMatchTheirExactShapes) {
  const YDPolygon2D circle = Flattened(Poly({{0, 0, 3, 2}, {4, 0, 3, 2}, {4, 4, 3, 2}, {0, 4, 3, 2}}));
  // Radius 2 gives 4 pi for both the area and the circumference. The tolerance is wide because
  // chords cut inside the arc, while the vertices themselves lie on the circle to 1e-9.
  EXPECT_NEAR(circle.GetSignedArea(), 4 * kPi, 1e-4);
  EXPECT_NEAR(circle.GetPerimeter(), 4 * kPi, 1e-4);
  for (const auto& v : circle.GetVertices()) EXPECT_NEAR(v.point.DistanceTo(YDPoint2D(2, 2)), 2, 1e-9);

  // The distance walk goes round the circle from the middle of the first
  // leg, counter-clockwise.
  YDPoint2D pt;
  const YDPolygon2D source = Poly({{0, 0, 3, 2}, {4, 0, 3, 2}, {4, 4, 3, 2}, {0, 4, 3, 2}});
  // A quarter of the circumference of 4 pi: from (0,2) to (2,0). Three quarters, 3 pi, lead on to
  // (2,4).
  ASSERT_TRUE(source.PointAtDistance(kPi, pt));
  EXPECT_NEAR(pt.x, 2, 1e-4);
  EXPECT_NEAR(pt.y, 0, 1e-4);
  ASSERT_TRUE(source.PointAtDistance(3 * kPi, pt));
  EXPECT_NEAR(pt.x, 2, 1e-4);
  EXPECT_NEAR(pt.y, 4, 1e-4);

  const YDPolygon2D rounded = Flattened(Poly({{0, 0, 3, 1}, {6, 0, 3, 1}, {6, 3, 3, 1}, {0, 3, 3, 1}}));
  // A 6 by 3 rectangle loses 1 - pi/4 at each of its four corners, which leaves about 17.14.
  EXPECT_NEAR(rounded.GetSignedArea(), 18 - (4 - kPi), 1e-4);
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> ux(-0.5, 6.5), uy(-0.5, 3.5);
  for (int k = 0; k < 500; ++k) {
    const double x = ux(rng), y = uy(rng);
    // Inside the exact shape: inside the rectangle and, in a corner square,
    // within 1 of its rounding centre.
    const double cx = std::clamp(x, 1.0, 5.0), cy = std::clamp(y, 1.0, 2.0);
    // The distance to the nearest point of the inner rectangle from (1,1) to (5,2); the rounded
    // shape is that rectangle grown by 1. For (0.2,0.2) the nearest point is (1,1) and d is about
    // 1.13, so it is outside.
    const double d = std::hypot(x - cx, y - cy);
    // Chords and exact arc may disagree this close to the outline.
    if (std::fabs(d - 1) < 1e-3) continue;
    EXPECT_EQ(rounded.IsPointInside(x, y), d < 1) << x << "," << y;
  }
}

TEST(OracleHull, RandomClouds) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0, 40);
    std::vector<YDPoint2D> pts;
    BMulti cloud;
    for (int k = 0; k < 300; ++k) {
      pts.emplace_back(g(rng), g(rng));
      // Taken from the stored point and not drawn again, so both hulls get identical input.
      cloud.push_back(B(pts.back()));
    }
    YDPolygon2D hull;
    ASSERT_TRUE(ConvexHull2D(pts, hull));
    BRing expected;
    bg::convex_hull(cloud, expected);
    std::vector<YDPoint2D> want;
    for (const auto& q : expected) want.emplace_back(q.x(), q.y());
    if (want.size() > 1 && want.front() == want.back()) want.pop_back();
    ExpectSameSets(PointsOf(hull), want, "seed " + std::to_string(seed));
  }
}

TEST(OracleHull, SmallCases) {
  // Starts with one vertex to show that a failed call leaves the output as it was.
  YDPolygon2D hull = Poly({{9, 9}});
  EXPECT_FALSE(ConvexHull2D({}, hull));
  EXPECT_EQ(hull.GetVertexCount(), 1u) << "untouched";
  ASSERT_TRUE(ConvexHull2D({{3, 3}}, hull));
  EXPECT_EQ(hull.GetVertexCount(), 1u);
  ASSERT_TRUE(ConvexHull2D({{1, 1}, {0, 1}, {1, 0}, {0, 0}}, hull));
  EXPECT_TRUE(SamePoints(PointsOf(hull), {{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
  // The middle of the last side in angular order is no hull vertex either:
  // it must not be kept as the scan's sentinel.
  ASSERT_TRUE(ConvexHull2D({{1, 1}, {0, 0.5}, {1, 0}, {0, 1}, {0, 0}}, hull));
  EXPECT_TRUE(SamePoints(PointsOf(hull), {{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
  // The point (0.5,1.001) stands out from the top side by a triangle of area 0.0005 and is
  // dropped, as are the inner point and the second (1,1).
  ASSERT_TRUE(ConvexHull2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.5}, {0.5, 1}, {0.5, 1.001}, {1, 1}}, hull));
  EXPECT_TRUE(SamePoints(PointsOf(hull), {{0, 1}, {0, 0}, {1, 0}, {1, 1}})) << "a turn of area below 0.01 is straight";
}

}  // namespace
}  // namespace polytest
