// Triangulation of host polygons by trapezoids and monotone pieces: one
// table of outlines checked by invariants (n - 2 triangles, areas summing to
// the polygon's exact area, every triangle inside and none flipped), the
// refusals, and the 3D forms whose dropped coordinate comes back.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>

#include <cmath>
#include <memory>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXOutlines.h"
#include "KXTextBlocks.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxtriangulate.h"
#include "ydhost/Document.h"
#include "../source/geometry/KXSeidel.h"
#include <random>

namespace kxtest {
namespace {

using K = CGAL::Exact_predicates_exact_constructions_kernel;
WorldPt P(double x, double y) { return kx_point(x, y); }

std::vector<WorldPt> Convex(int n) {
  std::vector<WorldPt> p;
  for (int i = 0; i < n; ++i) p.push_back(P(50 * std::cos(2 * kx_pi * i / n), 30 * std::sin(2 * kx_pi * i / n)));
  return p;
}
std::vector<WorldPt> Star(int spikes) {
  std::vector<WorldPt> p;
  for (int i = 0; i < 2 * spikes; ++i) {
    double r = i % 2 ? 4 : 20, a = kx_pi * i / spikes;
    p.push_back(P(r * std::cos(a), r * std::sin(a)));
  }
  return p;
}
std::vector<WorldPt> Comb(int teeth) { return kxtest::CombOutline(teeth); }
// A thick spiral arm: outer curve out, inner curve back.
std::vector<WorldPt> Spiral(int steps) {
  std::vector<WorldPt> outer, inner;
  for (int i = 0; i < steps; ++i) {
    double a = 0.25 * i, r = 2 + 1.2 * a;
    outer.push_back(P(r * std::cos(a), r * std::sin(a)));
    inner.push_back(P((r - 1) * std::cos(a), (r - 1) * std::sin(a)));
  }
  std::vector<WorldPt> p(outer);
  for (auto it = inner.rbegin(); it != inner.rend(); ++it) p.push_back(*it);
  // Counter-clockwise in (x, y): the spiral above winds outwards clockwise
  // around its own band, so reverse it.
  return std::vector<WorldPt>(p.rbegin(), p.rend());
}
std::vector<WorldPt> CollinearRuns() {
  std::vector<WorldPt> p;
  for (int i = 0; i <= 10; ++i) p.push_back(P(i, 0));
  for (int i = 1; i <= 5; ++i) p.push_back(P(10, i));
  for (int i = 9; i >= 5; --i) p.push_back(P(i, 5));
  p.push_back(P(5, 10));
  p.push_back(P(0, 10));
  for (int i = 9; i >= 1; --i) p.push_back(P(0, i));
  return p;
}

class KXTriangulationTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  // New objects go into the active layer.
  KDObjectHandle Polygon(const std::vector<WorldPt>& pts) {
    KDObjectHandle h = JD_CreatePolygon(cb());
    for (const WorldPt& p : pts) JD_AddPolyVertex(cb(), h, p, 0, 0, true);
    JD_SetPolyClosed(cb(), h, true);
    return h;
  }
  KDObjectHandle Polygon3D(const std::vector<WorldPt3>& pts) {
    KDObjectHandle h = JD_Create3DPolygon(cb());
    for (const WorldPt3& p : pts) gSDK->Add3DVertex(h, p, true);
    return h;
  }
  // The invariants of a triangulation of the outline.
  void Check(const std::string& name, const std::vector<WorldPt>& outline, const trian_poly_array& tris) {
    CGAL::Polygon_2<K> poly;
    for (const WorldPt& p : outline) poly.push_back(K::Point_2(p.x, p.y));
    K::FT exact = CGAL::abs(poly.area());
    ASSERT_EQ(tris.size(), int(outline.size()) - 2) << name;
    K::FT sum = 0;
    for (int i = 0; i < tris.size(); ++i) {
      const trian_poly& t = *tris.item_at(i);
      ASSERT_TRUE(t.is_2d) << name;
      K::Point_2 a(t.corner_2d[0].x, t.corner_2d[0].y), b(t.corner_2d[1].x, t.corner_2d[1].y),
          c(t.corner_2d[2].x, t.corner_2d[2].y);
      K::FT area = CGAL::area(a, b, c);
      // Counter-clockwise (or flat at a collinear run); never flipped.
      EXPECT_GE(CGAL::to_double(area), 0) << name << " triangle " << i;
      sum += CGAL::abs(area);
      if (area > 0) {
        K::Point_2 centroid = CGAL::centroid(a, b, c);
        EXPECT_EQ(poly.bounded_side(centroid), CGAL::ON_BOUNDED_SIDE) << name << " triangle " << i;
      }
    }
    // Overlaps or gaps would make the absolute areas differ from the area.
    double rel = std::fabs(CGAL::to_double((sum - exact) / exact));
    EXPECT_LT(rel, 1e-9) << name;
  }
  poly_triangulator tri;
};

TEST_F(KXTriangulationTest, TableOfOutlinesByInvariants) {
  struct Case {
    std::string name;
    std::vector<WorldPt> pts;
  } cases[] = {{"convex", Convex(40)},        {"star", Star(12)},       {"comb", Comb(15)},
               {"spiral", Spiral(60)},        {"collinear runs", CollinearRuns()},
               {"square", {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}},
               {"L", {P(0, 0), P(6, 0), P(6, 2), P(2, 2), P(2, 6), P(0, 6)}}};
  for (const Case& c : cases) {
    for (bool clockwise : {false, true}) {
      std::vector<WorldPt> pts = c.pts;
      if (clockwise) pts.assign(c.pts.rbegin(), c.pts.rend());
      int32_t ok = 0, bad = 0;
      KDObjectHandle h = Polygon(pts);
      ASSERT_TRUE(tri.triangulate_polygon(h, ok, bad)) << c.name;
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(bad, 0);
      Check(c.name + (clockwise ? " (cw)" : ""), c.pts, *tri.triangles);
    }
  }
}

TEST_F(KXTriangulationTest, ManyRandomStarsAndTheLargestOutline) {
  std::minstd_rand gen(7);
  std::uniform_real_distribution<double> unit(0.2, 1);
  for (int k = 0; k < 30; ++k) {
    int n = 4 + k * 13;
    std::vector<WorldPt> pts;
    for (int i = 0; i < n; ++i) {
      double a = 2 * kx_pi * i / n, r = 100 * unit(gen);
      pts.push_back(P(r * std::cos(a), r * std::sin(a)));
    }
    std::vector<std::array<int32_t, 3>> out;
    ASSERT_TRUE(tri.triangulate_outline(pts.data(), n, out)) << n;
    ASSERT_EQ(int(out.size()), n - 2) << n;
    std::set<std::array<int32_t, 3>> unique;
    for (auto t : out) {
      std::sort(t.begin(), t.end());
      EXPECT_TRUE(unique.insert(t).second) << "repeated triangle at n = " << n;
    }
  }
  std::vector<WorldPt> big = Convex(kx_triangulation_max_vertices);
  std::vector<std::array<int32_t, 3>> out;
  ASSERT_TRUE(tri.triangulate_outline(big.data(), int32_t(big.size()), out));
  EXPECT_EQ(int(out.size()), kx_triangulation_max_vertices - 2);
}

TEST_F(KXTriangulationTest, Refusals) {
  int32_t ok = 0, bad = 0;
  // A figure eight: two edges cross.
  KDObjectHandle eight = Polygon({P(0, 0), P(10, 10), P(10, 0), P(0, 10)});
  EXPECT_FALSE(tri.triangulate_polygon(eight, ok, bad));
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(tri.triangles->size(), 0);
  EXPECT_EQ(tri.koords->size(), 4);

  // 10,000 vertices are refused before anything is read.
  KDObjectHandle huge = Polygon(Convex(10000));
  EXPECT_FALSE(tri.triangulate_polygon(huge, ok, bad));
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(tri.koords->size(), 0);
  std::vector<WorldPt> big = Convex(10000);
  std::vector<std::array<int32_t, 3>> out;
  EXPECT_FALSE(tri.triangulate_outline(big.data(), 10000, out));

  // Not a polygon: nothing counted.
  KDObjectHandle line = JD_CreateLine(cb(), P(0, 0), P(1, 1));
  EXPECT_FALSE(tri.triangulate_polygon(line, ok, bad));
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(bad, 2);
  // Read as a vertex list, a line gives its two ends, both numbered 1.
  ASSERT_TRUE(tri.fill_from_object(line));
  ASSERT_EQ(tri.koords->size(), 2);
  EXPECT_EQ(tri.koords->item_at(0)->vertex_index, 1);
  EXPECT_EQ(tri.koords->item_at(1)->vertex_index, 1);
  EXPECT_DOUBLE_EQ(tri.koords->item_at(0)->pt.x, 0);
  EXPECT_DOUBLE_EQ(tri.koords->item_at(1)->pt.x, 1);
  EXPECT_DOUBLE_EQ(tri.koords->item_at(1)->pt.y, 1);

  // A triangle: true, no records, nothing counted.
  EXPECT_TRUE(tri.triangulate_polygon(Polygon({P(0, 0), P(1, 0), P(0, 1)}), ok, bad));
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(tri.triangles->size(), 0);
  // A polygon outside every container: a success without triangles.
  KDObjectHandle loose = Polygon({P(0, 0), P(4, 0), P(4, 4), P(0, 4)});
  host.Doc().Unlink(ydhost::Document::IdOf(loose));
  ASSERT_EQ(JD_GetParentObject(cb(), loose), nullptr);
  EXPECT_TRUE(tri.triangulate_polygon(loose, ok, bad));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(tri.triangles->size(), 0);
  ok = 0;
  // Repeated points are removed from the object first.
  KDObjectHandle repeated = Polygon({P(0, 0), P(0, 0), P(4, 0), P(4, 4), P(4, 4), P(0, 4)});
  EXPECT_TRUE(tri.triangulate_polygon(repeated, ok, bad));
  EXPECT_EQ(gSDK->GetVertexCount(repeated), 4);
  EXPECT_EQ(tri.triangles->size(), 2);
  // Two vertices left once the repeated ones went: a failure.
  ok = 0;
  EXPECT_FALSE(tri.triangulate_polygon(Polygon({P(0, 0), P(4, 0), P(4, 0)}), ok, bad));
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(bad, 3);
  EXPECT_EQ(tri.triangles->size(), 0);
  // Collinear outline (no area): refused as crossing edges overlap, or
  // gives no triangle; never a crash or a hang.
  tri.triangulate_polygon(Polygon({P(0, 0), P(1, 0), P(2, 0), P(3, 0)}), ok, bad);
}

TEST_F(KXTriangulationTest, VerticalPlaneAndMatchingHeights) {
  // A 3D polygon in the plane x = 7: projected onto (z, y), x comes back.
  std::vector<WorldPt3> pts = {{7, 0, 0}, {7, 10, 0}, {7, 10, 5}, {7, 5, 2}, {7, 0, 5}};
  int32_t ok = 0, bad = 0;
  ASSERT_TRUE(tri.triangulate_polygon(Polygon3D(pts), ok, bad));
  EXPECT_EQ(tri.koords->projection, 2);
  ASSERT_EQ(tri.triangles->size(), 3);
  double area = 0;
  for (int i = 0; i < 3; ++i) {
    const trian_poly& t = *tri.triangles->item_at(i);
    EXPECT_FALSE(t.is_2d);
    for (const WorldPt3& c : t.corner_3d) EXPECT_EQ(c.x, 7);
    for (const WorldPt& c : t.corner_2d) EXPECT_EQ(c.x, 0);
    const WorldPt3 &a = t.corner_3d[0], &b = t.corner_3d[1], &c = t.corner_3d[2];
    area += std::fabs((b.y - a.y) * (c.z - a.z) - (c.y - a.y) * (b.z - a.z)) / 2;
  }
  EXPECT_NEAR(area, 35, 1e-9);
  // The ear method on an upright outline with notches (a wall face in the
  // plane x = 2) that runs clockwise in its projection: turned round, its
  // points stay in the plane's projection, so the ears are cut from the
  // outline itself and not from its plan, a line; the triangles cover the
  // face once.
  std::vector<WorldPt3> face;
  for (int i = 0; i < 12; ++i) {
    face.push_back({2, double(2 * i), 0});
    face.push_back({2, double(2 * i) + 1, double(1 + i % 3)});
  }
  face.push_back({2, 24, 0});
  face.push_back({2, 24, 9});
  face.push_back({2, 0, 9});
  double faceArea = 0;
  for (size_t i = 0; i < face.size(); ++i) {
    const WorldPt3 &a = face[i], &b = face[(i + 1) % face.size()];
    faceArea += a.y * b.z - b.y * a.z;
  }
  faceArea = std::fabs(faceArea) / 2;
  ok = bad = 0;
  ASSERT_TRUE(tri.triangulate_by_ears(Polygon3D(face), ok, bad));
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(tri.triangles->size(), int(face.size()) - 2);
  double earArea = 0;
  for (int i = 0; i < tri.triangles->size(); ++i) {
    const trian_poly& t = *tri.triangles->item_at(i);
    for (const WorldPt3& c : t.corner_3d) EXPECT_EQ(c.x, 2);
    const WorldPt3 &a = t.corner_3d[0], &b = t.corner_3d[1], &c = t.corner_3d[2];
    earArea += std::fabs((b.y - a.y) * (c.z - a.z) - (c.y - a.y) * (b.z - a.z)) / 2;
  }
  EXPECT_NEAR(earArea, faceArea, 1e-9);
  // The other way round no ear can be cut next to the reflex corner and
  // the quadrilateral method takes over; it leaves the face incomplete and
  // counts a failure, so the ear method answers false as it does, not true.
  {
    std::vector<WorldPt3> way(face.rbegin(), face.rend());
    ok = bad = 0;
    EXPECT_FALSE(tri.triangulate_by_ears(Polygon3D(way), ok, bad));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(bad, 1);
    EXPECT_LT(tri.triangles->size(), int(face.size()) - 2);
  }
  // The plane y = 3: projection 3, y comes back.
  std::vector<WorldPt3> side = {{0, 3, 0}, {4, 3, 0}, {4, 3, 4}, {0, 3, 4}};
  ASSERT_TRUE(tri.triangulate_polygon(Polygon3D(side), ok, bad));
  EXPECT_EQ(tri.koords->projection, 3);
  ASSERT_EQ(tri.triangles->size(), 2);
  for (int i = 0; i < 2; ++i)
    for (const WorldPt3& c : tri.triangles->item_at(i)->corner_3d) EXPECT_EQ(c.y, 3);
  // A tilted plane keeps plan projection and takes z from the vertices.
  std::vector<WorldPt3> roof = {{0, 0, 0}, {10, 0, 0}, {10, 10, 1}, {0, 10, 1}};
  ASSERT_TRUE(tri.triangulate_polygon(Polygon3D(roof), ok, bad));
  EXPECT_EQ(tri.koords->projection, 1);
  for (int i = 0; i < tri.triangles->size(); ++i)
    for (const WorldPt3& c : tri.triangles->item_at(i)->corner_3d) EXPECT_NEAR(c.z, c.y / 10, 1e-12);
}

// The ear and quadrilateral methods on small outlines: every area counted
// once, each triangle inside, in either direction of the outline.
TEST_F(KXTriangulationTest, EarsAndQuadsByInvariants) {
  struct Case {
    std::string name;
    std::vector<WorldPt> pts;
    size_t triangles;
  } cases[] = {{"square", {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, 2},
               {"pentagon", {P(0, 0), P(10, 0), P(12, 6), P(5, 11), P(-2, 6)}, 3},
               {"hexagon", Convex(6), 4},
               {"L", {P(0, 0), P(6, 0), P(6, 2), P(2, 2), P(2, 6), P(0, 6)}, 4},
               {"arrow", {P(0, 0), P(10, 5), P(0, 10), P(3, 5)}, 2},
               {"star", Star(5), 8},
               {"comb", Comb(3), 12}};
  using Method = bool (poly_triangulator::*)(KDObjectHandle, int32_t&, int32_t&);
  struct Named {
    const char* name;
    Method method;
  } methods[] = {{"ears", &poly_triangulator::triangulate_by_ears}, {"quads", &poly_triangulator::triangulate_by_quads}};
  for (const Named& m : methods)
    for (const Case& c : cases)
      for (int run = 0; run < 3; ++run) {
        // Runs 1 and 2 go the other way round the outline, run 2 inside an
        // undo event: working copies are recorded before they are deleted,
        // scratch objects leave nothing the event could bring back.
        bool clockwise = run > 0, inEvent = run == 2;
        std::string name = std::string(m.name) + " " + c.name + (clockwise ? " (cw)" : "") + (inEvent ? " (undo)" : "");
        std::vector<WorldPt> pts = c.pts;
        if (clockwise) pts.assign(c.pts.rbegin(), c.pts.rend());
        KDObjectHandle h = Polygon(pts);
        KDObjectHandle layer = JD_GetActiveLayer(cb());
        size_t before = 0;
        for (KDObjectHandle o = JD_FirstMemberObject(cb(), layer); o; o = JD_NextObject(cb(), o)) ++before;
        int32_t ok = 0, bad = 0;
        if (inEvent) JD_BeginUndoEvent(cb(), 1);
        ASSERT_TRUE((tri.*m.method)(h, ok, bad)) << name;
        if (inEvent) {
          JD_EndUndoEvent(cb());
          ASSERT_TRUE(Violations().empty()) << name << ": " << Violations().front();
          ASSERT_TRUE(host.Doc().Undo()) << name;
          size_t undone = 0;
          for (KDObjectHandle o = JD_FirstMemberObject(cb(), layer); o; o = JD_NextObject(cb(), o)) ++undone;
          EXPECT_EQ(undone, before) << name;
        }
        EXPECT_EQ(ok, 1) << name;
        EXPECT_EQ(bad, 0) << name;
        CGAL::Polygon_2<K> poly;
        for (const WorldPt& p : c.pts) poly.push_back(K::Point_2(p.x, p.y));
        K::FT sum = 0;
        EXPECT_EQ(size_t(tri.triangles->size()), c.pts.size() - 2) << name;
        for (int i = 0; i < tri.triangles->size(); ++i) {
          const trian_poly& t = *tri.triangles->item_at(i);
          EXPECT_TRUE(t.is_2d);
          K::Point_2 a(t.corner_2d[0].x, t.corner_2d[0].y), b(t.corner_2d[1].x, t.corner_2d[1].y),
              d(t.corner_2d[2].x, t.corner_2d[2].y);
          sum += CGAL::abs(CGAL::area(a, b, d));
          EXPECT_EQ(poly.bounded_side(CGAL::centroid(a, b, d)), CGAL::ON_BOUNDED_SIDE) << name << " " << i;
        }
        EXPECT_LT(std::fabs(CGAL::to_double((sum - CGAL::abs(poly.area())) / poly.area())), 1e-9) << name;
        // Working copies and scratch objects are gone; the source is as it was.
        size_t after = 0;
        for (KDObjectHandle o = JD_FirstMemberObject(cb(), layer); o; o = JD_NextObject(cb(), o)) ++after;
        EXPECT_EQ(after, before) << name;
        EXPECT_EQ(gSDK->GetVertexCount(h), int16_t(pts.size())) << name;
      }
  int32_t ok = 0, bad = 0;
  EXPECT_FALSE(tri.triangulate_by_ears(Polygon({P(0, 0), P(10, 10), P(10, 0), P(0, 10)}), ok, bad));
  EXPECT_FALSE(tri.triangulate_by_quads(Polygon({P(0, 0), P(10, 10), P(10, 0), P(0, 10)}), ok, bad));
  EXPECT_EQ(bad, 2);
}

// The benchmark's outlines.
std::vector<WorldPt> RandomStar(int n) { return kxtest::RandomStarOutline(n); }

// A bar whose lower edge bends by half a degree up and down at every
// vertex: reflex corners just above 180 degrees, convex ones just below.
std::vector<WorldPt> GentleBends() {
  std::vector<WorldPt> p;
  for (int i = 0; i <= 40; ++i) p.push_back(P(i, i % 2 ? 0.0044 : 0));
  p.push_back(P(40, 6));
  p.push_back(P(0, 6));
  return p;
}

// The triangles of the ear and quadrilateral methods, one per line as the
// numbers of their corners in the outline, in the order they were written:
// the same outline must give the same triangles in the same order. The
// list in data/ears_quads_triangles.txt was taken from the methods as they
// worked before their points moved into the context's own ring.
TEST_F(KXTriangulationTest, EarsAndQuadsKeepTheirTriangles) {
  struct Case {
    std::string name;
    std::vector<WorldPt3> pts;
    bool is3d;
  };
  auto flat = [](const std::vector<WorldPt>& p) {
    std::vector<WorldPt3> out;
    for (const WorldPt& q : p) out.push_back({q.x, q.y, 0});
    return out;
  };
  auto reversed = [](std::vector<WorldPt> p) { return std::vector<WorldPt>(p.rbegin(), p.rend()); };
  // A wall face in the plane x = 2 with notches: projected onto (z, y).
  std::vector<WorldPt3> face;
  for (int i = 0; i < 12; ++i) {
    face.push_back({2, double(2 * i), 0});
    face.push_back({2, double(2 * i) + 1, double(1 + i % 3)});
  }
  face.push_back({2, 24, 0});
  face.push_back({2, 24, 9});
  face.push_back({2, 0, 9});
  const Case cases[] = {{"comb 2003", flat(Comb(500)), false},
                        {"spiral 2000", flat(Spiral(1000)), false},
                        {"random star 300", flat(RandomStar(300)), false},
                        {"star cw", flat(reversed(Star(12))), false},
                        {"collinear runs", flat(CollinearRuns()), false},
                        {"L", flat({P(0, 0), P(6, 0), P(6, 2), P(2, 2), P(2, 6), P(0, 6)}), false},
                        {"notched face 3D", face, true},
                        // Stars where no ear can be cut next to a reflex corner
                        // and the ear method hands over to quadrilaterals.
                        {"random star 100", flat(RandomStar(100)), false},
                        {"random star 150", flat(RandomStar(150)), false},
                        {"random star 222", flat(RandomStar(222)), false},
                        {"gentle bends", flat(GentleBends()), false}};
  using Method = bool (poly_triangulator::*)(KDObjectHandle, int32_t&, int32_t&);
  const std::pair<const char*, Method> methods[] = {{"ears", &poly_triangulator::triangulate_by_ears},
                                                    {"quads", &poly_triangulator::triangulate_by_quads}};
  std::string got;
  for (const auto& [method, run] : methods)
    for (const Case& c : cases) {
      std::vector<WorldPt> plan;
      for (const WorldPt3& q : c.pts) plan.push_back(P(q.x, q.y));
      KDObjectHandle h = c.is3d ? Polygon3D(c.pts) : Polygon(plan);
      KDObjectHandle layer = JD_GetActiveLayer(cb());
      auto members = [&] {
        size_t count = 0;
        for (KDObjectHandle o = JD_FirstMemberObject(cb(), layer); o; o = JD_NextObject(cb(), o)) ++count;
        return count;
      };
      const size_t before = members();
      int32_t ok = 0, bad = 0;
      bool done = (tri.*run)(h, ok, bad);
      // No working copy or scratch object stays behind.
      EXPECT_EQ(members(), before) << method << " " << c.name;
      // The quadrilateral method leaves the array as the working copy's last
      // vertices, numbered from 1.
      if (run == &poly_triangulator::triangulate_by_quads)
        for (int i = 0; i < tri.koords->size(); ++i)
          EXPECT_EQ(tri.koords->item_at(i)->vertex_index, i + 1) << c.name << " " << i;
      got += std::string(method) + " " + c.name + ": " + (done ? "true" : "false") + " " + std::to_string(ok) + " " +
             std::to_string(bad) + " " + std::to_string(tri.triangles->size()) + "\n";
      auto number = [&](const trian_poly& t, int k) {
        for (size_t i = 0; i < c.pts.size(); ++i) {
          const WorldPt3& q = c.pts[i];
          bool same = c.is3d ? (t.corner_3d[k].x == q.x && t.corner_3d[k].y == q.y && t.corner_3d[k].z == q.z)
                             : (t.corner_2d[k].x == q.x && t.corner_2d[k].y == q.y);
          if (same) return int(i);
        }
        return -1;
      };
      for (int i = 0; i < tri.triangles->size(); ++i) {
        const trian_poly& t = *tri.triangles->item_at(i);
        got += std::to_string(t.is_2d) + " " + std::to_string(number(t, 0)) + " " + std::to_string(number(t, 1)) + " " +
               std::to_string(number(t, 2)) + "\n";
      }
    }
  const fs::path file = fs::path(YD_TEST_DATA_DIR) / "ears_quads_triangles.txt";
  const std::string want = Read(file);
  // Compared case by case, so that a difference names its outline.
  ExpectSameBlocks(got, want, [](const std::string& text, size_t start) {
    return text.compare(start, 4, "ears") == 0 || text.compare(start, 5, "quads") == 0;
  });
}

// The projection drops the coordinate in which fewest vertices have a
// later vertex that differs: lists of few distinct values (ties, runs of
// equal values at either end, NaN that equals nothing) against that count
// taken pair by pair.
TEST_F(KXTriangulationTest, ProjectionCountsLaterDifferences) {
  std::minstd_rand gen{11};
  const double values[] = {0, 1, 2, std::nan("")};
  std::set<int> seen;
  for (int round = 0; round < 400; ++round) {
    int n = 1 + int(gen() % 9);
    int kinds = 1 + int(gen() % 4);
    tri.create_arrays();
    std::vector<WorldPt3> pts;
    for (int i = 0; i < n; ++i) {
      WorldPt3 q{values[gen() % unsigned(kinds)], values[gen() % unsigned(kinds)], values[gen() % unsigned(kinds)]};
      // Long equal runs: most coordinates repeat the previous vertex.
      if (i > 0 && gen() % 3 != 0) q.x = pts.back().x;
      if (i > 0 && gen() % 2 != 0) q.z = pts.back().z;
      pts.push_back(q);
      ASSERT_TRUE(tri.koords->set_point(i, q));
    }
    int cx = 0, cy = 0, cz = 0;
    for (int j = 0; j + 1 < n; ++j) {
      bool dx = false, dy = false, dz = false;
      for (int m = j + 1; m < n; ++m) {
        dx = dx || pts[size_t(j)].x != pts[size_t(m)].x;
        dy = dy || pts[size_t(j)].y != pts[size_t(m)].y;
        dz = dz || pts[size_t(j)].z != pts[size_t(m)].z;
      }
      cx += dx, cy += dy, cz += dz;
    }
    int want = cz <= cx && cz <= cy ? 1 : cy <= cx ? 3 : 2;
    tri.choose_projection();
    ASSERT_EQ(tri.koords->projection, want) << "round " << round << " n " << n;
    seen.insert(want);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(KXTriangulationTest, ArraysKeepFieldsTogether) {
  poly_koords_array a;
  EXPECT_EQ(a.projection, 1);
  poly_koords r;
  EXPECT_EQ(r.pt.x, 1e100);
  r.vertex_index = 4, r.vertex_type = 3, r.arc_radius = 2.5;
  a.set_item(0, &r);
  ASSERT_TRUE(a.set_point(0, WorldPt3{1, 2, 3}));
  EXPECT_EQ(a.item_at(0)->vertex_type, 3);
  EXPECT_EQ(a.item_at(0)->arc_radius, 2.5);
  ASSERT_TRUE(a.set_point(3, WorldPt3{4, 5, 6}));
  EXPECT_EQ(a.size(), 4);
  EXPECT_EQ(a.item_at(2)->pt.x, 1e100);
  EXPECT_EQ(a.item_at(2)->vertex_index, 0);
  EXPECT_FALSE(a.set_point(-1, WorldPt3{}));
  WorldPt p;
  a.projection = 2;
  ASSERT_TRUE(a.point_2d(0, p));
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 2);
  a.projection = 3;
  ASSERT_TRUE(a.point_2d(0, p));
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 3);
  for (int16_t bad : {int16_t(0), int16_t(4)}) {
    a.projection = bad;
    EXPECT_FALSE(a.point_2d(0, p));
    EXPECT_EQ(p.x, 0);
  }
  a.swap_items(0, 3);
  EXPECT_EQ(a.item_at(3)->vertex_index, 4);
  trian_poly t;
  EXPECT_EQ(t.corner_3d[2].z, 1e100);
  EXPECT_FALSE(t.is_2d);
}

}  // namespace

// A point of the trapezoidation's tests.
static WorldPt SeidelPoint(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// The trapezoidation on its own: a U-shaped outline off the origin is cut
// into n - 2 triangles, and its trapezoids tell inside from outside (the
// notch between the two arms included); heights within 1e-7 compare by x; the pseudo angle falls
// from 1 to -3 around the turn.
TEST(KXSeidel, TrapezoidsTellInsideFromOutsideAndOrderLevelPoints) {
  auto* const pt = &SeidelPoint;
  const std::vector<WorldPt> outline = {pt(1000, 500),  pt(4000, 500),  pt(4000, 4000), pt(3000, 4000),
                                        pt(3000, 2000), pt(2000, 2000), pt(2000, 4000), pt(1000, 4000)};
  // The tables are large: the structure lives on the heap, as the
  // triangulation context keeps it.
  auto owned = std::make_unique<kxtri::Seidel>();
  kxtri::Seidel& seidel = *owned;
  std::minstd_rand random(7);
  ASSERT_TRUE(seidel.run(outline.data(), int32_t(outline.size()), random));
  EXPECT_EQ(seidel.triangles().size(), outline.size() - 2);
  const struct {
    WorldPt p;
    bool inside;
  } points[] = {{pt(1500, 3500), true},  {pt(3500, 3500), true}, {pt(2500, 1000), true},
                {pt(2500, 3000), false}, {pt(500, 500), false},  {pt(4500, 1000), false}};
  for (const auto& c : points)
    EXPECT_EQ(seidel.point_in_triangulated_polygon(c.p), c.inside) << c.p.x << ", " << c.p.y;

  EXPECT_TRUE(kxtri::Seidel::above(pt(2, 10 + 5e-8), pt(1, 10)));
  EXPECT_FALSE(kxtri::Seidel::above(pt(1, 10 + 5e-8), pt(2, 10)));
  EXPECT_TRUE(kxtri::Seidel::above(pt(1, 10 + 2e-7), pt(2, 10)));
  EXPECT_TRUE(kxtri::Seidel::above_or_level(pt(2, 10), pt(2, 10 + 5e-8)));
  EXPECT_TRUE(kxtri::Seidel::equal(pt(2 + 5e-8, 10), pt(2, 10 + 5e-8)));
  const WorldPt o = pt(300, 200), east = pt(400, 200);
  EXPECT_DOUBLE_EQ(kxtri::Seidel::pseudo_angle(o, east, pt(500, 200)), 1);
  EXPECT_NEAR(kxtri::Seidel::pseudo_angle(o, east, pt(300, 700)), 0, 1e-15);
  EXPECT_DOUBLE_EQ(kxtri::Seidel::pseudo_angle(o, east, pt(100, 200)), -1);
  EXPECT_NEAR(kxtri::Seidel::pseudo_angle(o, east, pt(300, -100)), -2, 1e-15);
}

// An outline that crosses itself (a bow tie) can end an edge's walk through
// the trapezoids before it reaches the edge's lower end: no last trapezoid
// is found on the right, and the structure is not built on such a bound;
// the run fails instead. The same order on a simple outline builds.
TEST(KXSeidel, AWalkEndedEarlyFailsTheRun) {
  auto* const pt = &SeidelPoint;
  const struct {
    std::vector<WorldPt> outline;
    bool builds;
  } cases[] = {{{pt(0, 19), pt(12, 16), pt(13, 1), pt(13, 7)}, false},
               {{pt(0, 19), pt(12, 16), pt(13, 7), pt(13, 1)}, true}};
  for (const auto& c : cases) {
    // The tables are large: the structure lives on the heap, as the
    // triangulation context keeps it.
    auto owned = std::make_unique<kxtri::Seidel>();
    kxtri::Seidel& seidel = *owned;
    std::minstd_rand random(2);
    const int32_t n = int32_t(c.outline.size());
    seidel.load(c.outline.data(), n);
    seidel.shuffle_segments(n, random);
    EXPECT_EQ(seidel.build_trapezoids(n), c.builds) << c.builds;
    EXPECT_EQ(seidel.failed(), !c.builds);
  }
}

// The indexed crossing test gives the answer of the edge-by-edge one: for
// random segments, for every diagonal and edge of the outline itself
// (shared ends, touching corners), for segments along its edges, a long
// edge that crosses many cells, and points that are not finite.
TEST(KXOutlineIndex, SameAnswersAsEveryEdge) {
  std::minstd_rand gen{3};
  std::uniform_real_distribution<double> radius(20, 100), coord(-120, 120);
  std::vector<WorldPt> outline;
  for (int i = 0; i < 400; ++i) {
    double a = 2 * kx_pi * i / 400, r = i == 17 ? 2 : radius(gen);
    outline.push_back(kx_point(r * std::cos(a), r * std::sin(a)));
  }
  // A long horizontal and a long vertical edge, and the closing edge.
  outline.push_back(kx_point(150, 0));
  outline.push_back(kx_point(150, -150));
  outline.push_back(kx_point(-150, -150));
  // Long chords in every direction (the outline of a cutting loop holds its
  // long diagonals), with two nearly level and two nearly upright ones.
  std::vector<WorldPt> chords;
  for (int i = 0; i < 61; ++i) {
    double a = 2 * kx_pi * ((i * 17) % 61) / 61;
    chords.push_back(kx_point(100 * std::cos(a), 100 * std::sin(a)));
  }
  chords.push_back(kx_point(-110, 3));
  chords.push_back(kx_point(110, 3 + 2e-8));
  chords.push_back(kx_point(110, 3 - 1e-3));
  chords.push_back(kx_point(-110, 3 - 1e-3 + 5e-10));
  chords.push_back(kx_point(7, -115));
  chords.push_back(kx_point(7 + 3e-5, 115));
  chords.push_back(kx_point(-7, 115));
  chords.push_back(kx_point(-7 - 3e-11, -115));
  for (std::vector<WorldPt>* shape : {&outline, &chords}) {
    kxtri::OutlineIndex index;
    int32_t m = int32_t(shape->size());
    const WorldPt* pts = shape->data();
    index.build(pts, m);
    ASSERT_TRUE(index.built_for(pts, m));
    int crossing = 0, asked = 0;
    auto same = [&](const WorldPt& a, const WorldPt& b) {
      bool want = kxtri::CrossesOutline(a, b, pts, m);
      ASSERT_EQ(index.crosses(a, b), want) << a.x << "," << a.y << " " << b.x << "," << b.y;
      crossing += want, ++asked;
    };
    for (int i = 0; i < 3000; ++i) same(kx_point(coord(gen), coord(gen)), kx_point(coord(gen), coord(gen)));
    for (int j = 0; j < m; ++j)
      for (int k : {1, 2, 3, 7, 150}) same(pts[j], pts[(j + k) % m]);
    for (int j = 0; j < m; ++j) {
      const WorldPt &a = pts[j], &b = pts[(j + 1) % m];
      same(kx_point((a.x + b.x) / 2, (a.y + b.y) / 2), kx_point(0, 0));  // from a point on an edge
      same(kx_point(a.x + 1e-11, a.y), kx_point(b.x - 1e-11, b.y));
      // Short segments across the edge at a few places along it.
      for (double t : {0.1, 0.37, 0.5, 0.93}) {
        WorldPt q = kx_point(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
        same(kx_point(q.x - 0.3, q.y + 0.2), kx_point(q.x + 0.3, q.y - 0.2));
        same(kx_point(q.x - 1e-9, q.y - 1e-3), kx_point(q.x + 1e-9, q.y + 1e-3));
      }
    }
    // Segments that end on the straight edges, or run along them.
    for (double t = -140; t <= 140; t += 7) {
      same(kx_point(t, -150), kx_point(t + 1, -200));
      same(kx_point(150, t / 2 - 75), kx_point(170, t));
      same(kx_point(t, -150), kx_point(t + 20, -150));
      same(kx_point(t, 3 + 1e-9), kx_point(t + 3, 3 - 1e-9));
    }
    same(kx_point(std::nan(""), 0), kx_point(10, 10));
    same(kx_point(-1e300, 0), kx_point(1e300, 1));
    EXPECT_GT(crossing, asked / 10);
    EXPECT_LT(crossing, asked);
  }
  // Changed content: no longer built for it.
  kxtri::OutlineIndex index;
  int32_t m = int32_t(outline.size());
  index.build(outline.data(), m);
  outline[5].x += 1;
  EXPECT_FALSE(index.built_for(outline.data(), m));
}

}  // namespace kxtest
