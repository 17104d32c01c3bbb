// The area operations against CGAL's exact Boolean operations and
// Boost.Geometry on random and degenerate pairs: the area of the symmetric
// difference between our result and CGAL's stays below 1e-9 of the operand's
// area, and point samples agree with both. Our results are single rings with
// linked holes; they are unlinked back into loops for the comparison.
#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_set_2.h>
#include <CGAL/Polygon_with_holes_2.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <random>

#include "PolyOpSupport.h"

namespace polyoptest {
namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;
using BMulti = bg::model::multi_polygon<BPolygon>;

BPolygon BoostOf(const YDPolygon2D& p) {
  BPolygon out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) out.outer().push_back(BPoint(p.GetVertexAt(i).x, p.GetVertexAt(i).y));
  bg::correct(out);
  return out;
}

using K = CGAL::Exact_predicates_exact_constructions_kernel;
using CPolygon = CGAL::Polygon_2<K>;
using CWithHoles = CGAL::Polygon_with_holes_2<K>;
using CSet = CGAL::Polygon_set_2<K>;

CPolygon CgalOf(const std::vector<YDPoint2D>& points) {
  CPolygon out;
  for (const YDPoint2D& q : points) out.push_back(K::Point_2(q.x, q.y));
  if (out.size() >= 3 && out.is_clockwise_oriented()) out.reverse_orientation();
  return out;
}
CPolygon CgalOf(const YDPolygon2D& p) {
  std::vector<YDPoint2D> points;
  p.GetPoints(points);
  return CgalOf(points);
}

// Our single rings as exact regions: each ring is cut at its bridges (the
// vertices it visits twice) into its outer loop and the loops of its holes.
bool CgalOfResult(const std::vector<YDPolygon2D>& ps, CSet& out) {
  for (const YDPolygon2D& p : ps) {
    std::vector<YDPoint2D> stack;
    std::vector<std::vector<YDPoint2D>> loops;
    for (size_t i = 0; i < p.GetVertexCount(); ++i) {
      const YDPoint2D& q = p.GetVertexAt(i);
      size_t found = stack.size();
      for (size_t k = 0; k < stack.size(); ++k)
        if (stack[k].x == q.x && stack[k].y == q.y) found = k;
      if (found < stack.size()) {
        loops.emplace_back(stack.begin() + long(found), stack.end());
        stack.resize(found + 1);
      } else {
        stack.push_back(q);
      }
    }
    CPolygon outer = CgalOf(stack);
    if (outer.size() < 3 || !outer.is_simple()) return false;
    CSet piece(outer);
    for (const auto& loop : loops) {
      if (loop.size() < 3) continue;
      CPolygon hole = CgalOf(loop);
      if (!hole.is_simple()) return false;
      piece.difference(hole);
    }
    out.join(piece);
  }
  return true;
}

// Summed exactly: the outer and hole areas of a sliver nearly cancel, which
// the lazy kernel's double approximations would not survive.
double AreaOf(const CSet& set) {
  std::vector<CWithHoles> parts;
  set.polygons_with_holes(std::back_inserter(parts));
  K::FT total = 0;
  for (const CWithHoles& p : parts) {
    if (!p.is_unbounded()) total += CGAL::abs(p.outer_boundary().area());
    for (auto h = p.holes_begin(); h != p.holes_end(); ++h) total -= CGAL::abs(h->area());
  }
  return CGAL::to_double(CGAL::exact(total));
}

YDPolygon2D RandomStar(std::mt19937& rng, double cx, double cy, double r, size_t n) {
  std::uniform_real_distribution<double> radius(0.3 * r, r), jitter(-0.3, 0.3);
  YDPolygon2D p;
  for (size_t i = 0; i < n; ++i) {
    double a = 2 * M_PI * (double(i) + jitter(rng)) / double(n);
    double rr = radius(rng);
    p.AddVertex(cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  p.SetClosed(true);
  return p;
}

enum class Op { Union, Intersect, Subtract };

// Ours against CGAL's exact result (symmetric difference and point samples)
// and, for pairs Boost.Geometry takes, against Boost's point answers.
void Compare(const YDPolygon2D& a, const YDPolygon2D& b, Op op, std::mt19937& rng, bool withBoost) {
  YDPolygonOperation operation(&b);
  std::vector<YDPolygon2D> ours;
  bool disjoint = false, inside = false;
  bool ok = op == Op::Union       ? operation.UnionChecked(a, ours, disjoint, inside)
            : op == Op::Intersect ? operation.IntersectChecked(a, ours, disjoint)
                                  : operation.SubtractChecked(a, ours, disjoint);
  ASSERT_TRUE(ok);
  // The union's shortcut for disjoint pairs answers nothing: both stay.
  if (op == Op::Union && disjoint) ours = {a, b};

  CSet reference(CgalOf(a));
  if (op == Op::Union) reference.join(CgalOf(b));
  if (op == Op::Intersect) reference.intersection(CgalOf(b));
  if (op == Op::Subtract) reference.difference(CgalOf(b));
  CSet mine;
  ASSERT_TRUE(CgalOfResult(ours, mine)) << "a result ring that is not simple once unlinked";
  CSet symmetric = mine;
  symmetric.symmetric_difference(reference);
  // Against the larger operand: a sliver operand has less area than the 1e-10
  // grid moves along its edges.
  EXPECT_LT(AreaOf(symmetric), 1e-9 * std::max(Area(a), Area(b))) << "symmetric difference, op " << int(op) << ", " << ours.size() << " rings";

  BMulti boost;
  if (withBoost) {
    if (op == Op::Union) bg::union_(BoostOf(a), BoostOf(b), boost);
    if (op == Op::Intersect) bg::intersection(BoostOf(a), BoostOf(b), boost);
    if (op == Op::Subtract) bg::difference(BoostOf(a), BoostOf(b), boost);
  }
  double minX, maxX, minY, maxY;
  a.GetBounds(minX, maxX, minY, maxY);
  std::uniform_real_distribution<double> ux(minX - 1, maxX + 1), uy(minY - 1, maxY + 1);
  for (int i = 0; i < 100; ++i) {
    YDPoint2D q(ux(rng), uy(rng));
    BPoint bq(q.x, q.y);
    if (bg::distance(bq, BoostOf(a).outer()) < 1e-6 || bg::distance(bq, BoostOf(b).outer()) < 1e-6) continue;
    bool expected = reference.oriented_side(K::Point_2(q.x, q.y)) == CGAL::ON_POSITIVE_SIDE;
    EXPECT_EQ(InsideAny(ours, q), expected) << q.x << "," << q.y;
    if (withBoost) EXPECT_EQ(bg::within(bq, boost), expected) << "boost at " << q.x << "," << q.y;
  }
}

TEST(PolygonOperationOracle, RandomPairsAgreeWithCGALAndBoost) {
  std::mt19937 rng(20261219);
  std::uniform_real_distribution<double> offset(-12, 12);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    YDPolygon2D a = RandomStar(rng, 0, 0, 10, 5 + size_t(round % 20));
    YDPolygon2D b = RandomStar(rng, offset(rng), offset(rng), 3 + round % 9, 4 + size_t(round % 13));
    for (Op op : {Op::Union, Op::Intersect, Op::Subtract}) Compare(a, b, op, rng, true);
  }
}

TEST(PolygonOperationOracle, DegeneratePairsAgreeWithCGAL) {
  std::mt19937 rng(7);
  struct Case {
    const char* what;
    YDPolygon2D a, b;
    bool boost;  // Boost.Geometry gives wrong answers on the slivers
  };
  const Case cases[] = {
      {"shared edge", Square(0, 0, 10), Square(10, 0, 10), true},
      {"shared corner", Square(0, 0, 10), Square(10, 10, 5), true},
      {"same square", Square(0, 0, 10), Square(0, 0, 10), true},
      {"edge on edge inside", Square(0, 0, 10), Square(0, 2, 4), true},
      {"hole touching outer", Square(0, 0, 10), Closed({{0, 4}, {3, 2}, {3, 6}}), true},
      {"spike", Square(0, 0, 10), Closed({{5, 5}, {20, 5.0000001}, {20, 5.0000002}}), false},
      {"nested far", Square(1e6, 1e6, 10), Square(1e6 + 2, 1e6 + 2, 3), true},
      {"crossing within 1e-4", Square(0, 0, 10), Square(9.99995, 2, 5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Op op : {Op::Union, Op::Intersect, Op::Subtract}) Compare(c.a, c.b, op, rng, c.boost);
  }
}

}  // namespace
}  // namespace polyoptest
