#include <gtest/gtest.h>

// Boost.Geometry computes on doubles without rescaling to its own grid.
#define BOOST_GEOMETRY_NO_ROBUSTNESS

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/multi/geometries/multi_polygon.hpp>

#include <cmath>
#include <vector>

#include "gpc.h"

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;  // counter-clockwise, open
using BMulti = bg::model::multi_polygon<BPolygon>;

namespace {

struct Poly {
  gpc_polygon p{0, nullptr, nullptr};
  Poly() = default;
  Poly(const Poly&) = delete;
  ~Poly() { gpc_free_polygon(&p); }
  void Add(std::vector<std::pair<double, double>> pts, int hole = 0) {
    std::vector<gpc_vertex> v;
    for (auto [x, y] : pts) v.push_back({x, y});
    gpc_vertex_list list{int(v.size()), v.data()};
    gpc_add_contour(&p, &list, hole);
  }
};

double SignedArea(const gpc_vertex_list& c) {
  double a = 0;
  for (int i = 0; i < c.num_vertices; ++i) {
    const gpc_vertex& p = c.vertex[i];
    const gpc_vertex& q = c.vertex[(i + 1) % c.num_vertices];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

double Area(const gpc_polygon& p) {
  double a = 0;
  for (int c = 0; c < p.num_contours; ++c) a += p.hole[c] ? -std::fabs(SignedArea(p.contour[c])) : std::fabs(SignedArea(p.contour[c]));
  return a;
}

std::vector<std::pair<double, double>> Square(double x, double y, double s) {
  return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
}

}  // namespace

TEST(Gpc, AddContourCopiesTheVerticesAndFreeEmpties) {
  Poly a;
  std::vector<gpc_vertex> v = {{0, 0}, {1, 0}, {1, 1}};
  gpc_vertex_list list{3, v.data()};
  gpc_add_contour(&a.p, &list, 1);
  v[0].x = 99;
  ASSERT_EQ(a.p.num_contours, 1);
  EXPECT_EQ(a.p.hole[0], 1);
  EXPECT_EQ(a.p.contour[0].vertex[0].x, 0);
  gpc_vertex_list empty{0, nullptr};
  gpc_add_contour(&a.p, &empty, 0);
  EXPECT_EQ(a.p.num_contours, 2);
  EXPECT_EQ(a.p.contour[1].vertex, nullptr);
  gpc_free_polygon(&a.p);
  EXPECT_EQ(a.p.num_contours, 0);
  EXPECT_EQ(a.p.hole, nullptr);
  EXPECT_EQ(a.p.contour, nullptr);
}

TEST(Gpc, OperationsOnTwoOverlappingSquares) {
  Poly a, b;
  a.Add(Square(0, 0, 2));
  b.Add(Square(1, 1, 2));
  struct Case {
    gpc_op op;
    double area;
    int contours;
  } cases[] = {{GPC_INT, 1, 1}, {GPC_DIFF, 3, 1}, {GPC_UNION, 7, 1}, {GPC_XOR, 6, 2}};
  for (const Case& c : cases) {
    gpc_polygon r;
    gpc_polygon_clip(c.op, &a.p, &b.p, &r);
    EXPECT_EQ(r.num_contours, c.contours) << c.op;
    EXPECT_NEAR(Area(r), c.area, 1e-12) << c.op;
    gpc_free_polygon(&r);
  }
  gpc_polygon r;
  gpc_polygon_clip(gpc_op(7), &a.p, &b.p, &r);
  EXPECT_EQ(r.num_contours, 0);
}

TEST(Gpc, ResultOrderOuterThenItsHolesLowestFirstCounterClockwise) {
  // Two separate squares, the upper-left one listed first, the lower one
  // with a hole punched by the difference.
  Poly subject, clip;
  subject.Add(Square(10, 10, 4));
  subject.Add(Square(0, 0, 6));
  clip.Add(Square(2, 2, 2));
  gpc_polygon r;
  gpc_polygon_clip(GPC_DIFF, &subject.p, &clip.p, &r);
  ASSERT_EQ(r.num_contours, 3);
  EXPECT_EQ(r.hole[0], 0);
  EXPECT_EQ(r.hole[1], 1);
  EXPECT_EQ(r.hole[2], 0);
  // The lowest outer first, starting at its lowest-leftmost vertex.
  EXPECT_EQ(r.contour[0].vertex[0].x, 0);
  EXPECT_EQ(r.contour[0].vertex[0].y, 0);
  EXPECT_GT(SignedArea(r.contour[0]), 0);
  EXPECT_EQ(r.contour[1].vertex[0].x, 2);
  EXPECT_EQ(r.contour[1].vertex[0].y, 2);
  EXPECT_LT(SignedArea(r.contour[1]), 0);
  EXPECT_EQ(r.contour[2].vertex[0].x, 10);
  EXPECT_EQ(r.contour[0].num_vertices, 4);
  gpc_free_polygon(&r);
}

TEST(Gpc, InputsAreReadEvenOddWhateverTheirFlags) {
  Poly a, b;
  a.Add(Square(0, 0, 4));
  a.Add(Square(1, 1, 2), 0);  // nested but not flagged: still a hole
  b.Add(Square(-1, -1, 10));
  gpc_polygon r;
  gpc_polygon_clip(GPC_INT, &a.p, &b.p, &r);
  EXPECT_NEAR(Area(r), 12, 1e-12);
  gpc_free_polygon(&r);
}

TEST(Gpc, DegenerateAndEmptyInputs) {
  Poly a, empty, line;
  a.Add(Square(0, 0, 1));
  line.Add({{0, 0}, {5, 5}});
  for (gpc_op op : {GPC_INT, GPC_DIFF, GPC_UNION}) {
    gpc_polygon r;
    gpc_polygon_clip(op, &a.p, &empty.p, &r);
    EXPECT_NEAR(Area(r), op == GPC_INT ? 0 : 1, 1e-12);
    gpc_free_polygon(&r);
    gpc_polygon_clip(op, &line.p, &a.p, &r);
    EXPECT_NEAR(Area(r), op == GPC_UNION ? 1 : 0, 1e-12);
    gpc_free_polygon(&r);
  }
  gpc_polygon r;
  gpc_polygon_clip(GPC_INT, nullptr, &a.p, &r);
  EXPECT_EQ(r.num_contours, 0);
}

TEST(Gpc, TinyAndHugeCoordinatesKeepTheirPrecision) {
  for (double scale : {1e-9, 1.0, 1e9}) {
    Poly a, b;
    a.Add({{0, 0}, {3 * scale, 0}, {3 * scale, 3 * scale}, {0, 3 * scale}});
    b.Add({{scale, scale}, {5 * scale, scale}, {5 * scale, 5 * scale}, {scale, 5 * scale}});
    gpc_polygon r;
    gpc_polygon_clip(GPC_INT, &a.p, &b.p, &r);
    EXPECT_NEAR(Area(r) / (scale * scale), 4, 4e-12) << scale;
    gpc_free_polygon(&r);
  }
}

TEST(Gpc, AreasAgreeWithBoostGeometryOnStarPairs) {
  // Twenty pairs of star outlines of different sizes, turns and centres.
  auto star = [](int n, double cx, double cy, double r0, double r1, double turn) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 2 * n; ++i) {
      double a = turn + M_PI * i / n, r = i % 2 ? r1 : r0;
      pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
  };
  auto boost = [](const std::vector<std::pair<double, double>>& pts) {
    BPolygon p;
    for (auto [x, y] : pts) p.outer().push_back(BPoint(x, y));
    bg::correct(p);
    return p;
  };
  for (int k = 0; k < 20; ++k) {
    auto s = star(5 + k % 7, 0, 0, 10 + k, 4 + k % 3, 0.1 * k);
    auto c = star(3 + k % 5, 3 + 0.7 * k, -2 + 0.3 * k, 8 + 0.5 * k, 5, 0.37 * k);
    Poly a, b;
    a.Add(s);
    b.Add(c);
    BMulti expectInt, expectDiff;
    bg::intersection(boost(s), boost(c), expectInt);
    bg::difference(boost(s), boost(c), expectDiff);
    gpc_polygon r;
    gpc_polygon_clip(GPC_INT, &a.p, &b.p, &r);
    double want = bg::area(expectInt);
    EXPECT_NEAR(Area(r), want, 1e-9 * std::max(1.0, want)) << "intersection " << k;
    gpc_free_polygon(&r);
    gpc_polygon_clip(GPC_DIFF, &a.p, &b.p, &r);
    want = bg::area(expectDiff);
    EXPECT_NEAR(Area(r), want, 1e-9 * std::max(1.0, want)) << "difference " << k;
    gpc_free_polygon(&r);
  }
}
