// The Delaunay triangulation of point sets: the rule's small cases, the
// refusal of a set the caller's buffer cannot hold, and random sets in
// general position against CGAL's Delaunay triangulation.
#include <gtest/gtest.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <random>
#include <set>
#include <vector>

#include "KXTextBlocks.h"
#include "kx/kxdelaunay.h"

namespace {

using Tri = std::array<int32_t, 3>;

std::set<Tri> Triangles(const std::vector<kx_triangle_indices>& t, int32_t count) {
  std::set<Tri> out;
  for (int32_t i = 0; i < count; ++i) {
    Tri k = {t[size_t(i)].first, t[size_t(i)].second, t[size_t(i)].third};
    std::sort(k.begin(), k.end());
    out.insert(k);
  }
  return out;
}

std::vector<WorldPt3> Sorted(std::vector<WorldPt3> pts) {
  std::qsort(pts.data(), pts.size(), sizeof(WorldPt3), &kx_compare_double);
  pts.resize(pts.size() + 3);
  return pts;
}

TEST(KXDelaunay, SmallSets) {
  std::vector<WorldPt3> square = Sorted({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  std::vector<kx_triangle_indices> tri(9);
  int32_t count = -1;
  ASSERT_EQ(kx_delaunay_triangulate(4, square.data(), tri.data(), 9, count), 0);
  EXPECT_EQ(count, 2);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t v : {tri[size_t(i)].first, tri[size_t(i)].second, tri[size_t(i)].third}) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 4);
    }
  // The enclosing triangle's corners are written behind the points.
  EXPECT_NE(square[4].x, 0);
  EXPECT_EQ(square[5].x, 0.5);
  EXPECT_EQ(square[5].y, 0.5 + 20);

  // Three points on one horizontal: no triangle.
  std::vector<WorldPt3> flat = Sorted({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  ASSERT_EQ(kx_delaunay_triangulate(3, flat.data(), tri.data(), 9, count), 0);
  EXPECT_EQ(count, 0);
  std::vector<WorldPt3> one = Sorted({{3, 4, 0}});
  ASSERT_EQ(kx_delaunay_triangulate(1, one.data(), tri.data(), 9, count), 0);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(kx_delaunay_triangulate(0, one.data(), tri.data(), 9, count), 0);
  EXPECT_EQ(count, 0);
}

TEST(KXDelaunay, CircumcircleTest) {
  double cx, cy, r;
  // On the circle counts as inside.
  EXPECT_TRUE(kx_circumcircle_test(1, 1, 0, 0, 1, 0, 0, 1, cx, cy, r));
  EXPECT_DOUBLE_EQ(cx, 0.5);
  EXPECT_DOUBLE_EQ(cy, 0.5);
  EXPECT_FALSE(kx_circumcircle_test(1.01, 1.01, 0, 0, 1, 0, 0, 1, cx, cy, r));
  EXPECT_TRUE(kx_circumcircle_test(0.5, 0.5, 0, 0, 1, 0, 0, 1, cx, cy, r));
  EXPECT_FALSE(kx_circumcircle_test(0.5, 0, 0, 0, 1, 1e-7, 2, 0, cx, cy, r));
  double v = 3;
  kx_clamp_unit(&v);
  EXPECT_EQ(v, 1);
  v = -1.5;
  kx_clamp_unit(&v);
  EXPECT_EQ(v, -1);
  double a = 1, b = 2;
  EXPECT_EQ(kx_compare_double(&a, &b), -1);
  EXPECT_EQ(kx_compare_double(&b, &a), 1);
  EXPECT_EQ(kx_compare_double(&a, &a), 0);
  for (int i = 0; i < 100; ++i) {
    int32_t k = kx_random_below(7);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 7);
  }
  // The C library's generator modulo n, seeded through it; no bound, no
  // number: 0.
  kx_random_below_seed(5);
  std::vector<int32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(kx_random_below(1000));
  std::srand(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drawn[size_t(i)], std::rand() % 1000) << i;
  EXPECT_EQ(kx_random_below(0), 0);
  EXPECT_EQ(kx_random_below(-3), 0);
}

TEST(KXDelaunay, RefusesWhatTheBufferCannotHold) {
  std::vector<WorldPt3> pts = Sorted({{0, 0, 0}, {1, 0.2, 0}, {0.4, 1, 0}, {2, 2, 0}});
  std::vector<kx_triangle_indices> tri(9);
  int32_t count = 5;
  // 2n + 1 = 9 slots are needed.
  EXPECT_EQ(kx_delaunay_triangulate(4, pts.data(), tri.data(), 8, count), -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(kx_delaunay_triangulate(4, pts.data(), nullptr, 9, count), -1);
  std::vector<WorldPt3> many(size_t(kx_delaunay_max_points) + 4);
  std::vector<kx_triangle_indices> big(size_t(2 * (kx_delaunay_max_points + 1) + 1));
  EXPECT_EQ(kx_delaunay_triangulate(kx_delaunay_max_points + 1, many.data(), big.data(), int32_t(big.size()), count),
            -1);
}

TEST(KXDelaunay, RandomSetsMatchCGAL) {
  using K = CGAL::Exact_predicates_inexact_constructions_kernel;
  using Vb = CGAL::Triangulation_vertex_base_with_info_2<int32_t, K>;
  using DT = CGAL::Delaunay_triangulation_2<K, CGAL::Triangulation_data_structure_2<Vb>>;
  std::mt19937 gen(145);
  std::uniform_real_distribution<double> coord(0, 1000);
  for (int n : {4, 10, 50, 300, 1000}) {
    std::vector<WorldPt3> pts;
    for (int i = 0; i < n; ++i) pts.push_back({coord(gen), coord(gen), 0});
    pts = Sorted(pts);
    std::vector<kx_triangle_indices> tri(size_t(2 * n + 1));
    int32_t count = 0;
    ASSERT_EQ(kx_delaunay_triangulate(n, pts.data(), tri.data(), 2 * n + 1, count), 0);
    std::set<Tri> ours = Triangles(tri, count);

    std::vector<std::pair<K::Point_2, int32_t>> input;
    for (int i = 0; i < n; ++i) input.push_back({K::Point_2(pts[size_t(i)].x, pts[size_t(i)].y), i});
    DT dt(input.begin(), input.end());
    std::set<Tri> theirs, inner;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
      Tri k = {f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()};
      std::sort(k.begin(), k.end());
      theirs.insert(k);
      // A triangle whose circle holds no corner of the enclosing triangle is
      // Delaunay with those corners added, so the sweep must find it.
      bool clear = true;
      for (int c = n; c < n + 3; ++c)
        clear = clear && CGAL::side_of_bounded_circle(f->vertex(0)->point(), f->vertex(1)->point(),
                                                      f->vertex(2)->point(),
                                                      K::Point_2(pts[size_t(c)].x, pts[size_t(c)].y)) ==
                             CGAL::ON_UNBOUNDED_SIDE;
      if (clear) inner.insert(k);
    }
    // Every triangle is CGAL's, and every one of CGAL's that the finite
    // enclosing triangle leaves alone is there. (Flat triangles at the hull
    // whose circle reaches a corner of the enclosing triangle can be
    // missing: the enclosing triangle is finite.)
    for (const Tri& t : ours) EXPECT_TRUE(theirs.count(t)) << n;
    for (const Tri& t : inner) EXPECT_TRUE(ours.count(t)) << n;
    EXPECT_GT(inner.size(), theirs.size() * 9 / 10) << n;
  }
}

// The triangles in the order they are written, for sets where edges of the
// removed triangles meet in threes and fours (points on a grid, on one
// circle, repeated points) and for a random set: the order of the slots,
// in which a removed triangle's slot takes the last triangle and completed
// ones stay where they are.
TEST(KXDelaunay, TrianglesInTheirOrder) {
  std::vector<std::pair<std::string, std::vector<WorldPt3>>> sets;
  std::mt19937 gen(77);
  std::uniform_real_distribution<double> coord(0, 1000);
  std::vector<WorldPt3> random, grid, circle, repeated;
  for (int i = 0; i < 400; ++i) random.push_back({coord(gen), coord(gen), 0});
  for (int i = 0; i < 14; ++i)
    for (int j = 0; j < 14; ++j) grid.push_back({double(i), double(j), 0});
  for (int i = 0; i < 24; ++i) circle.push_back({50 + 40 * std::cos(i * 3.14159265358979 / 12), 50 + 40 * std::sin(i * 3.14159265358979 / 12), 0});
  circle.push_back({50, 50, 0});
  for (int i = 0; i < 60; ++i) repeated.push_back({double(i % 7), double((i * 3) % 5), 0});
  sets = {{"random 400", random}, {"grid 14 x 14", grid}, {"circle 24 and its centre", circle}, {"repeated", repeated}};
  std::string got;
  for (auto& [name, input] : sets) {
    std::vector<WorldPt3> pts = Sorted(input);
    int32_t n = int32_t(input.size());
    std::vector<kx_triangle_indices> tri(size_t(2 * n + 1));
    int32_t count = -1;
    int32_t result = kx_delaunay_triangulate(n, pts.data(), tri.data(), 2 * n + 1, count);
    got += name + ": " + std::to_string(result) + " " + std::to_string(count) + "\n";
    for (int32_t i = 0; i < count; ++i)
      got += std::to_string(tri[size_t(i)].first) + " " + std::to_string(tri[size_t(i)].second) + " " +
             std::to_string(tri[size_t(i)].third) + "\n";
  }
  const std::string file = std::string(YD_TEST_DATA_DIR) + "/delaunay_triangles.txt";
  std::ifstream in(file, std::ios::binary);
  std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(want.empty());
  // Set by set, so that a difference names its set (a set's first line
  // holds a colon).
  kxtest::ExpectSameBlocks(got, want, [](const std::string& text, size_t start) {
    return text.find(':', start) < text.find('\n', start);
  });
}

}  // namespace
