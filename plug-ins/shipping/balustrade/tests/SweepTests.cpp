// The host's path operations against the libraries they stand for (offsets
// against Clipper and Boost.Geometry, swept and cut solids measured with
// CGAL), and the railing's swept handrail, posts and end cuts through
// balustrade.so.
#define CGAL_DISABLE_GMP 1
#define CGAL_NO_GMP 1
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <boost/geometry.hpp>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <functional>
#include <filesystem>

#include "GZGeometry.h"
#include "GZSweep.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "RailingTestHost.h"
#include "kx/kxattr14.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Solids.h"

namespace {

namespace bg = boost::geometry;
namespace PMP = CGAL::Polygon_mesh_processing;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;


class SweepTest : public RailingTest {
 protected:
  // The volume of a solid as CGAL measures its surface; -1 without one.
  double Volume(KDObjectHandle h) {
    std::vector<WorldPt3> v;
    std::vector<uint32_t> t;
    if (!h || !ydhost::SolidSurface(host->Doc(), ydhost::Document::IdOf(h), v, t)) return -1;
    std::vector<Kernel::Point_3> points;
    for (const auto& p : v) points.emplace_back(p.x, p.y, p.z);
    std::vector<std::vector<size_t>> faces;
    for (size_t i = 0; i + 2 < t.size(); i += 3) faces.push_back({t[i], t[i + 1], t[i + 2]});
    Mesh mesh;
    PMP::polygon_soup_to_polygon_mesh(points, faces, mesh);
    return PMP::volume(mesh);
  }
  KDObjectHandle Poly3D(const std::vector<WorldPt3>& pts, bool closed = false) {
    KDObjectHandle h = JD_Create3DPolygon(gHostCallBack);
    for (const auto& p : pts) JD_Add3DPolyVertex(gHostCallBack, h, p, false);
    JD_SetPolyClosed(gHostCallBack, h, closed);
    return h;
  }
  KDObjectHandle Circle(double r) {
    WorldRect box;
    box.top = r, box.left = -r, box.bottom = -r, box.right = r;
    return JD_CreateArc(gHostCallBack, box, 0, 360);
  }
  KDObjectHandle Rect(double x0, double y0, double x1, double y1) {
    return PathObject({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
  }
  KDObjectHandle Sweep(KDObjectHandle path, KDObjectHandle profile, bool inPlace, double profileZ = 0) {
    KDObjectHandle a = gSDK->ConvertToNURBS(path, false), b = gSDK->ConvertToNURBS(profile, false);
    JD_MoveObject3D(gHostCallBack, b, 0, 0, profileZ);
    return gSDK->ExtrudeAlongPath(a, b, false, 1.0, false, inPlace);
  }
};

WorldPt3 Q(double x, double y, double z) {
  WorldPt3 p;
  p.x = x, p.y = y, p.z = z;
  return p;
}

// Both parallel copies of an open path, closed into a band, cover what
// Clipper's flat-ended, mitred offset of the path covers.
TEST_F(SweepTest, OpenOffsetsAgainstClipper) {
  const std::vector<std::vector<std::pair<double, double>>> paths = {
      {{0, 0}, {5000, 0}},
      {{0, 0}, {6000, 0}, {6000, 3000}, {8000, 3000}},
      {{0, 0}, {3000, 1000}, {4000, 4000}, {1000, 5000}},
  };
  const double d = 30;
  for (const auto& pts : paths) {
    KDObjectHandle path = PathObject(pts);
    KDObjectHandle left = gSDK->OffsetObject(path, d, false), right = gSDK->OffsetObject(path, -d, false);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    std::vector<WorldPt> band = Vertices(left), r = Vertices(right);
    ASSERT_EQ(band.size(), pts.size());
    band.insert(band.end(), r.rbegin(), r.rend());
    ClipperLib::Path line;
    for (auto [x, y] : pts) line.push_back(ClipperLib::IntPoint(ClipperLib::cInt(x * 1000), ClipperLib::cInt(y * 1000)));
    ClipperLib::ClipperOffset offset(10.0);
    offset.AddPath(line, ClipperLib::jtMiter, ClipperLib::etOpenButt);
    ClipperLib::Paths out;
    offset.Execute(out, d * 1000);
    double theirs = 0;
    for (const auto& o : out) theirs += ClipperLib::Area(o) / 1e6;
    EXPECT_NEAR(std::fabs(RingArea(band)), std::fabs(theirs), std::fabs(theirs) * 0.005) << pts.size();
  }
  // Positive is to the right of the direction, negative to the left.
  KDObjectHandle path = PathObject({{0, 0}, {1000, 0}});
  std::vector<WorldPt> right = Vertices(gSDK->OffsetObject(path, 25, false));
  std::vector<WorldPt> left = Vertices(gSDK->OffsetObject(path, -25, false));
  ASSERT_EQ(right.size(), 2u);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_DOUBLE_EQ(right[0].y, -25);
  EXPECT_DOUBLE_EQ(left[0].y, 25);
  EXPECT_DOUBLE_EQ(left[1].x, 1000);
}

// A closed outline offset to either side matches Boost.Geometry's mitred
// buffer; a positive distance grows it whatever its turning sense.
TEST_F(SweepTest, ClosedOffsetsAgainstBoostBuffer) {
  const std::vector<std::pair<double, double>> ell = {{0, 0}, {4000, 0}, {4000, 1000}, {1000, 1000}, {1000, 3000}, {0, 3000}};
  BPolygon source;
  for (auto [x, y] : ell) source.outer().push_back(BPoint(x, y));
  bg::correct(source);
  for (double d : {-100.0, 100.0}) {
    SCOPED_TRACE(d);
    KDObjectHandle path = PathObject(ell, true);
    KDObjectHandle copy = gSDK->OffsetObject(path, d, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(JD_GetPolyClosed(gHostCallBack, copy));
    std::vector<WorldPt> ring = Vertices(copy);
    EXPECT_GT(RingArea(ring), 0) << "keeps the turning sense";
    BMulti buffered;
    bg::buffer(source, buffered, bg::strategy::buffer::distance_symmetric<double>(d),
               bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(10),
               bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
    const double theirs = bg::area(buffered);
    EXPECT_NEAR(RingArea(ring), theirs, theirs * 0.005) << d;
  }
  EXPECT_EQ(gSDK->OffsetObject(nullptr, 10, false), nullptr);
}

TEST_F(SweepTest, CurvesKeepHeightsAndCloseTheirOutline) {
  KDObjectHandle poly = Poly3D({Q(0, 0, 10), Q(300, 0, 20), Q(300, 400, 30)}, true);
  KDObjectHandle curve = gSDK->ConvertToNURBS(poly, false);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(curve), ydhost::kPieceWiseNurbsCurveNode);
  ASSERT_EQ(JD_GetCurvePieceCount(gHostCallBack, curve), 1);
  ASSERT_EQ(JD_GetCurvePointCount(gHostCallBack, curve, 0), 4);
  WorldPt3 p{};
  ASSERT_TRUE(JD_GetCurvePoint(gHostCallBack, curve, 0, 2, &p));
  EXPECT_DOUBLE_EQ(p.z, 30);
  ASSERT_TRUE(JD_GetCurvePoint(gHostCallBack, curve, 0, 3, &p));
  EXPECT_DOUBLE_EQ(p.x, 0);
  EXPECT_DOUBLE_EQ(p.z, 10);
  EXPECT_EQ(gSDK->ConvertToNURBS(nullptr, false), nullptr);
}

// A round profile swept along a turning path keeps its cross-section: the
// volume is the section times the centre line (mitred corners), within 1 %.
TEST_F(SweepTest, SweptVolumesAgainstSectionTimesLength) {
  const double r = 20;
  KDObjectHandle body = Sweep(Poly3D({Q(0, 0, 0), Q(3000, 0, 0), Q(3000, 2000, 0), Q(5000, 2000, 500)}), Circle(r), false);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(body), 84);
  const double L = 3000 + 2000 + std::hypot(2000, 500);
  EXPECT_NEAR(Volume(body), M_PI * r * r * L, M_PI * r * r * L * 0.01);
  // A closed square path with a rectangular profile: w x h x perimeter.
  KDObjectHandle ring = Sweep(Poly3D({Q(0, 0, 0), Q(1000, 0, 0), Q(1000, 1000, 0), Q(0, 1000, 0)}, true),
                              Rect(-30, -20, 30, 20), false);
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(Volume(ring), 60 * 40 * 4000, 60 * 40 * 4000 * 1e-6);
  // Set square onto the path: x across it, y up.
  KDObjectHandle bar = Sweep(Poly3D({Q(0, 0, 0), Q(0, 2000, 0)}), Rect(-30, -20, 30, 20), false);
  ASSERT_NE(bar, nullptr);
  WorldCube barCube{};
  JD_GetObjectCube(gHostCallBack, bar, &barCube);
  EXPECT_NEAR(barCube.maxX - barCube.minX, 60, 1e-6);
  EXPECT_NEAR(barCube.maxZ - barCube.minZ, 40, 1e-6);
  EXPECT_NEAR(barCube.maxY - barCube.minY, 2000, 1e-6);
  // In place: a post profile at the top of a vertical path.
  KDObjectHandle profile = Rect(-25, -25, 25, 25);
  KDObjectHandle post = Sweep(Poly3D({Q(0, 0, 1000), Q(0, 0, 0)}), profile, true, 1000);
  ASSERT_NE(post, nullptr);
  EXPECT_NEAR(Volume(post), 50 * 50 * 1000, 1);
  WorldCube cube{};
  JD_GetObjectCube(gHostCallBack, post, &cube);
  EXPECT_NEAR(cube.maxZ, 1000, 1e-6);
  EXPECT_NEAR(cube.minZ, 0, 1e-6);
  // Nothing to sweep.
  EXPECT_EQ(gSDK->ExtrudeAlongPath(nullptr, profile, false, 1.0, false, true), nullptr);
}

// b with a removed: a post crossed by a rail loses the rail's share.
TEST_F(SweepTest, SubtractionTakesTheFirstFromTheSecond) {
  KDObjectHandle profile = Rect(-25, -25, 25, 25);
  KDObjectHandle post = Sweep(Poly3D({Q(0, 0, 1000), Q(0, 0, 0)}), profile, true, 1000);
  KDObjectHandle rail = Sweep(Poly3D({Q(-500, 0, 900), Q(500, 0, 900)}), Rect(-40, -30, 40, 30), false);
  ASSERT_NE(post, nullptr);
  ASSERT_NE(rail, nullptr);
  KDObjectHandle result = nullptr;
  EXPECT_EQ(gSDK->SubtractSolids(rail, post, false, false, result), 1);
  ASSERT_NE(result, nullptr);
  EXPECT_NEAR(Volume(result), 50 * 50 * 1000 - 50 * 50 * 60, 1);
  // Nothing is left of a body inside the other.
  KDObjectHandle inner = Sweep(Poly3D({Q(-10, 0, 900), Q(10, 0, 900)}), Rect(-5, -5, 5, 5), false);
  KDObjectHandle none = reinterpret_cast<KDObjectHandle>(1);
  EXPECT_EQ(gSDK->SubtractSolids(rail, inner, false, false, none), 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(SweepTest, DefaultMarkersOneEndAtATime) {
  SMarkerStyle style{};
  style.style = 3;
  style.size = 0.125;
  gSDK->SetDefaultBeginningMarker(style, true);
  SMarkerStyle begin{}, end{};
  bool beginShown = false, endShown = true;
  gSDK->GetDefaultBeginningMarker(begin, beginShown);
  gSDK->GetDefaultEndMarker(end, endShown);
  EXPECT_TRUE(beginShown);
  EXPECT_EQ(begin.style, 3);
  EXPECT_DOUBLE_EQ(begin.size, 0.125);
  EXPECT_FALSE(endShown);
  EXPECT_NE(end.style, 3);
}

// ---- the railing ----

class RailingSweepTest : public SweepTest {
 protected:
  void SetUp() override {
    SweepTest::SetUp();
    LoadPlugin();
  }
  // An L of 3 m and 2 m whose corner is an arc of radius 800 about
  // (2200, 800).
  KDObjectHandle RoundedCornerRailing() {
    KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}});
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
    if (!path) return nullptr;
    JD_SetPolyVertex(gHostCallBack, path, 2, P(3000, 0), 3, 800, true);
    return h;
  }
  // The n-th member of a container.
  static KDObjectHandle Nth(KDObjectHandle h, int n) {
    KDObjectHandle m = h ? JD_FirstMemberObject(gHostCallBack, h) : nullptr;
    for (int i = 0; i < n && m; ++i) m = JD_NextObject(gHostCallBack, m);
    return m;
  }
  // Model groups: 0 handrail, 1 posts.
  KDObjectHandle ModelGroup(KDObjectHandle railing, int n) { return Nth(Nth(railing, 1), n); }
  WorldCube Cube(KDObjectHandle h) {
    WorldCube c{};
    JD_GetObjectCube(gHostCallBack, h, &c);
    return c;
  }
};

// The default railing on a straight 5 m path: one round handrail body whose
// volume is the section times the path, its top at the handrail height, and
// posts that end inside it.
TEST_F(RailingSweepTest, HandrailIsOneSweptBodyAndPostsAreCutByIt) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  ASSERT_NE(h, nullptr);
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(rail), 84);
  EXPECT_EQ(Nth(ModelGroup(h, 0), 1), nullptr);
  const double r = 30;  // 60 mm default diameter
  EXPECT_NEAR(Volume(rail), M_PI * r * r * 5000, M_PI * r * r * 5000 * 0.01);
  EXPECT_NEAR(Cube(rail).maxZ, 900, 0.01);
  EXPECT_NEAR(Cube(rail).minZ, 840, 0.01);
  KDObjectHandle posts = ModelGroup(h, 1);
  int n = 0;
  for (KDObjectHandle p = Nth(posts, 0); p; p = JD_NextObject(gHostCallBack, p), ++n) {
    EXPECT_EQ(gSDK->GetObjectType(p), 84);
    const WorldCube c = Cube(p);
    // Up to the handrail's centre line, less what the handrail takes.
    EXPECT_LT(c.maxZ, 870 + 1e-6);
    EXPECT_GT(c.maxZ, 840 - 1e-6);
    const double uncut = M_PI * 20 * 20 * (870 - c.minZ);
    EXPECT_LT(Volume(p), uncut * 0.995);
    EXPECT_GT(Volume(p), uncut * 0.9);
  }
  EXPECT_EQ(n, 6);
  // The scratch bodies of the subtractions are gone from the layer.
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  for (KDObjectHandle m = Nth(layer, 0); m; m = JD_NextObject(gHostCallBack, m))
    EXPECT_NE(gSDK->GetObjectType(m), 84);
}

// An attribute set stored with its parts switched off is still applied
// whole: the drawing switches every part on first.
TEST_F(RailingSweepTest, AttributeSetsApplyEveryPart) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.m_attr[4].deckkraft.set_pen(40);
    s.m_attr[4].deckkraft.set_fill(40);
    s.m_attr[4].deckkraft.set_used(false);
  });
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  kx_opacity o;
  o.set_used(true);
  o.read(gHostCallBack, rail);
  EXPECT_EQ(o.get_fill(), 40);
}

// The first and the last post of an open railing both pass the two end
// cuts: on a short railing the end's steep cut reaches the first post too.
TEST_F(RailingSweepTest, TheOuterPostsPassBothEndCuts) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {130, 0}});
  double volumes[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    tag_positionen_class posts;
    for (double x : {20.0, 110.0}) {
      position_pfosten p;
      p.reset();
      p.m_position_pkt = P(x, 0);
      p.m_pkt_vorher = P(x - 20, 0);
      p.m_pkt_nachher = P(x + 20, 0);
      posts.append(p);
    }
    ASSERT_TRUE(posts.write_to_object(h).is_ok());
    Regenerate(h, [&](gelaender_zaun& s) {
      s.set(GZ_HANDRAIL, false);
      s.m_et_winkel_ende_anfang_ende = i == 0 ? 0 : 80;
    });
    KDObjectHandle first = Nth(ModelGroup(h, 0), 0);
    ASSERT_NE(first, nullptr);
    volumes[i] = Volume(first);
  }
  EXPECT_GT(volumes[0], 0);
  EXPECT_LT(volumes[1], volumes[0] * 0.999) << "the end cut takes from the first post";
}

// Whatever its profile, the handrail's body lies with its underside one
// handrail height below the handrail height and its top at it, so the rail
// sits where its height says (an octagon is a little more than its
// diameter high).
TEST_F(RailingSweepTest, HandrailBodyLiesBelowTheHandrailHeightByItsProfile) {
  const struct {
    int16_t profile;
    double width, height;  // in metres
  } cases[] = {{1, 0.05, 0.05}, {2, 0.06, 0.04}, {3, 0.1, 0.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    KDObjectHandle h = PlaceRailing({{1000, 500}, {5000, 500}});
    Regenerate(h, [&](gelaender_zaun& s) {
      s.m_pop_handlauf_profil = c.profile;
      s.m_et_durchmesser_rund_handlauf = s.m_et_durchmesser_achteck_handlauf = c.width;
      s.m_et_breite_rechteck_handlauf = c.width;
      s.m_et_hoehe_rechteck_handlauf = c.height;
      s.m_et_hoehe_handlauf = 0.95;
    });
    KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
    ASSERT_NE(rail, nullptr);
    const WorldCube cube = Cube(rail);
    EXPECT_NEAR(cube.minZ, 950 - c.height * 1000, 1e-3);
    const double across = c.profile == 3 ? c.width * 1000 * 100 / 92.36 * std::cos(M_PI / 8) : c.height * 1000;
    EXPECT_NEAR(cube.maxZ - cube.minZ, across, 1e-3);
    // Along the whole path (the object's own coordinates start at its first
    // point), centred on it.
    EXPECT_NEAR(cube.maxX - cube.minX, 4000, 0.01);
    EXPECT_NEAR(cube.minY + cube.maxY, 0, 1e-6);
  }
}

TEST_F(RailingSweepTest, HandrailTrimsAtTheOuterPostFaces) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true);
    s.m_pop_handlauf_profil = 2;
  });
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GE(posts.count(), 2);
  const WorldPt first = posts.at(0)->m_position_pkt, last = posts.at(posts.count() - 1)->m_position_pkt;
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  const WorldCube c = Cube(rail);
  EXPECT_NEAR(c.minX, first.x - 20, 0.01);  // 40 mm posts
  EXPECT_NEAR(c.maxY, last.y + 20, 0.01);
}

// A railing on posts that holds no post has nothing to end its handrail
// at: the handrail runs the whole path rather than shrinking to a stub
// about one post wide at the path's first vertex, (0, 0) in the object.
TEST_F(RailingSweepTest, AHandrailEndingAtPostsWithoutAnyRunsTheWholePath) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true);
    s.m_pop_handlauf_profil = 2;
  });
  tag_positionen_class none;
  ASSERT_TRUE(none.write_to_object(h).is_ok());
  RecalculateAsHost(h);
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_EQ(posts.count(), 0);
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  const WorldCube c = Cube(rail);
  EXPECT_NEAR(c.maxX - c.minX, 3000, 0.01);
}

// An angled free start: the axis runs on by twice the handrail width and
// the body is cut at the angle through the axis start.
TEST_F(RailingSweepTest, AngledStartIsCutThroughTheAxisStart) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.m_pop_handlauf_profil = 2;
    s.m_et_winkel_anfang_anfang_ende = 30;
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, false);
  });
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  gz_handrail_axis axis = gz_make_handrail_axis(s, h, nullptr);
  ASSERT_FALSE(axis.square_start);
  EXPECT_TRUE(axis.square_end);
  EXPECT_NEAR(axis.pts.front().x, -120, 1e-9);
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  const WorldCube c = Cube(rail);
  EXPECT_NEAR(c.minX, -30 * std::tan(30 * M_PI / 180), 0.01);
  EXPECT_NEAR(c.maxX, 4000, 0.01);
}

// A level handrail follows a copy of the path with its arcs, not the
// path's drawn points: the arc vertex stays one, an angled start adds a
// corner before the first vertex; the edges the cuts measure along are
// the drawn points.
TEST_F(RailingSweepTest, ALevelHandrailFollowsThePathsOwnArcs) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}});
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
  ASSERT_NE(path, nullptr);
  JD_SetPolyVertex(gHostCallBack, path, 2, P(3000, 0), 3, 800, true);
  Regenerate(h, [](gelaender_zaun& s) {
    s.m_pop_handlauf_profil = 2;
    s.m_et_winkel_anfang_anfang_ende = 30;
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, false);
  });
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  const gz_handrail_axis axis = gz_make_handrail_axis(s, h, nullptr);
  ASSERT_EQ(axis.plan.pts.size(), 4u);
  EXPECT_NEAR(axis.plan.pts[0].x, -120, 1e-9);
  EXPECT_EQ(axis.plan.kinds, (std::vector<int16_t>{0, 0, 3, 0}));
  EXPECT_NEAR(axis.plan.radii[2], 800, 1e-9);
  EXPECT_GT(axis.pts.size(), 5u);  // the arc as short edges
  // The body is swept along the host's curve of that copy, to the path's
  // end.
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  EXPECT_NEAR(Cube(rail).maxY, 2000, 0.01);
}

// Posts that stand on a rounded corner lie on none of the straight edges
// between the path's vertices: the handrail is trimmed along the drawn
// curve, so it still runs from the first post's outer face to the last's.
TEST_F(RailingSweepTest, AHandrailEndingAtPostsOnACurveIsTrimmedAlongIt) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {1000, 0}, {1000, 1000}});
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
  ASSERT_NE(path, nullptr);
  JD_SetPolyVertex(gHostCallBack, path, 2, P(1000, 0), 3, 800, true);
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true);
    s.set(GZ_POST_AT_START, true);
    s.set(GZ_POST_AT_END, true);
    s.m_et_abst_startpkt_pfosten = 0.5;
    s.m_et_abst_endpkt_pfosten = 0.5;
  });
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  gz_calculate_positions(s, h, false);
  Regenerate(h, [](gelaender_zaun&) {});
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GE(posts.count(), 2);
  const WorldPt first = posts.at(0)->m_position_pkt, last = posts.at(posts.count() - 1)->m_position_pkt;
  ASSERT_GT(first.y, 1) << "the first post stands on the curve";
  const gz_handrail_axis axis = gz_make_handrail_axis(s, h, &posts);
  ASSERT_GE(axis.pts.size(), 3u);
  auto dist = [](const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // The path the level body is swept along.
  ASSERT_GE(axis.plan.pts.size(), 3u);
  EXPECT_NEAR(dist(axis.plan.pts.front(), first), 20, 1);  // 40 mm posts
  EXPECT_NEAR(dist(axis.plan.pts.back(), last), 20, 1);
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  EXPECT_GT(Cube(rail).minX, 1) << "nothing before the first post";
}

// The infill bays along a rounded corner are cut from the path by the host
// with the arc kept: a bay over the corner holds an arc vertex of the path's
// radius, and a face on the curve lies on the arc itself, not on a chord of
// its drawn points.
TEST_F(RailingSweepTest, InfillBaysAlongACurveKeepTheArc) {
  KDObjectHandle h = RoundedCornerRailing();
  ASSERT_NE(h, nullptr);
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  // The posts placed again along the rounded path, as a change of it does.
  gz_calculate_positions(s, h, false);
  Regenerate(h, [](gelaender_zaun&) {});
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  const gz_path drawn = gz_path::of_object(h);
  const gz_infill_bays bays = gz_lay_out_infill(s, gz_infill_path(h, drawn), drawn, posts);
  ASSERT_FALSE(bays.curves.empty());
  ASSERT_EQ(bays.curves.size(), bays.pieces.size());
  int arcs = 0, onArc = 0;
  for (const gz_path& piece : bays.curves) {
    for (size_t v = 1; v + 1 < piece.pts.size(); ++v)
      if (piece.kinds[v] == 3) {
        ++arcs;
        EXPECT_NEAR(piece.radii[v], 800, 1e-6);
      }
    for (const WorldPt& end : {piece.pts.front(), piece.pts.back()})
      if (end.x > 2201 && end.y < 799) {
        ++onArc;
        EXPECT_NEAR(std::hypot(end.x - 2200, end.y - 800), 800, 1e-6);
      }
  }
  EXPECT_GT(arcs, 0);
  EXPECT_GT(onArc, 0);
}

// A post standing on the arc itself lies off the short edges the path is
// walked along, where no length along the path reaches it: it is taken
// where the path passes nearest, in its place among the others, not ahead
// of the first post.
TEST_F(RailingSweepTest, APostOnTheArcBetweenItsDrawnPointsKeepsItsPlaceInTheOrder) {
  KDObjectHandle h = RoundedCornerRailing();
  ASSERT_NE(h, nullptr);
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  const gz_path drawn = gz_path::of_object(h);
  const gz_path walked = gz_infill_path(h, drawn);
  // Halfway between two of the walked points, out on the arc about
  // (2200, 800).
  size_t k = 0;
  for (size_t i = 1; i < walked.pts.size() && !k; ++i)
    if (walked.pts[i - 1].x > 2400 && walked.pts[i - 1].y > 50) k = i;
  ASSERT_GT(k, 0u);
  const WorldPt a = walked.pts[k - 1], b = walked.pts[k];
  const double mx = (a.x + b.x) / 2 - 2200, my = (a.y + b.y) / 2 - 800, r = std::hypot(mx, my);
  const WorldPt onArc = P(2200 + mx * 800 / r, 800 + my * 800 / r);
  ASSERT_LT(walked.length_to_point(onArc, 0.1), 0) << "the arc lies off the walked edges there";
  tag_positionen_class posts;
  for (WorldPt q : {P(20, 0), onArc, P(3000, 1980)}) {
    position_pfosten p;
    p.m_position_pkt = q;
    ASSERT_TRUE(posts.append(p));
  }
  const gz_infill_bays bays = gz_lay_out_infill(s, walked, drawn, posts);
  ASSERT_EQ(bays.posts.size(), 3u);
  EXPECT_DOUBLE_EQ(bays.posts[0].m_position_pkt.x, 20);
  EXPECT_DOUBLE_EQ(bays.posts[1].m_position_pkt.x, onArc.x);
  EXPECT_DOUBLE_EQ(bays.posts[2].m_position_pkt.y, 1980);
}

// On a closed path every post starts one bay, the last one running across
// the path's start to the first post; no bay lies over the others.
TEST_F(RailingSweepTest, AClosedRailingHasOneBayPerPost) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}}, true);
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GT(posts.count(), 3);
  const gz_path drawn = gz_path::of_object(h);
  const gz_infill_bays bays = gz_lay_out_infill(s, gz_infill_path(h, drawn), drawn, posts);
  ASSERT_EQ(int(bays.curves.size()), posts.count());
  double total = 0;
  for (const gz_path& piece : bays.pieces)
    for (size_t v = 1; v < piece.pts.size(); ++v)
      total += std::hypot(piece.pts[v].x - piece.pts[v - 1].x, piece.pts[v].y - piece.pts[v - 1].y);
  // The perimeter less one post width per post.
  EXPECT_NEAR(total, 10000 - posts.count() * gz_mm(gz_post_width(s)), 1e-6);
  EXPECT_FALSE(bays.free_start);
  EXPECT_FALSE(bays.free_end);
}

// A pane face cut at an angled free start by the host, as a body is: what
// stays lies on the inner side, and the new corners lie where the face's
// edges cross the cut line (x = y tan 30 through the axis start), heights
// carried along the edges.
TEST_F(RailingSweepTest, AnAngledStartCutsAFaceWhereItsEdgesCrossTheCutLine) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  s.m_et_winkel_anfang_anfang_ende = 30;
  gz_handrail_axis axis;
  axis.pts = {WorldPt3{0, 0, 0}, WorldPt3{4000, 0, 0}};
  axis.square_start = false;
  axis.axis_start.x = axis.axis_start.y = 0;
  axis.start_into.x = 1000;
  axis.start_into.y = 0;
  auto poly = [](const std::vector<WorldPt3>& pts) {
    KDObjectHandle f = JD_Create3DPolygon(gHostCallBack);
    for (const WorldPt3& p : pts) JD_Add3DPolyVertex(gHostCallBack, f, p, false);
    JD_SetPolyClosed(gHostCallBack, f, true);
    return f;
  };
  auto vertices = [](KDObjectHandle f) {
    std::vector<WorldPt3> out;
    const int16_t n = f ? JD_GetPolyVertexCount(gHostCallBack, f) : 0;
    for (int16_t i = 1; i <= n; ++i) {
      WorldPt3 p{};
      JD_Get3DPolyVertex(gHostCallBack, f, i, &p);
      out.push_back(p);
    }
    return out;
  };
  for (double y : {10.0, -10.0, 30.0}) {
    // A face rising 1 in 1 along the path, 900 high.
    KDObjectHandle f = poly({{-100, y, 0}, {500, y, 600}, {500, y, 1500}, {-100, y, 900}});
    const std::vector<WorldPt3> cut = vertices(gz_cut_free_ends(s, h, f, axis, false, true));
    const double x0 = y * std::tan(30 * M_PI / 180);
    ASSERT_EQ(cut.size(), 4u) << y;
    int onCut = 0;
    for (const WorldPt3& p : cut) {
      EXPECT_NEAR(p.y, y, 1e-9);
      if (std::fabs(p.x - 500) < 1e-9) {
        EXPECT_TRUE(std::fabs(p.z - 600) < 1e-6 || std::fabs(p.z - 1500) < 1e-6) << y << " " << p.z;
        continue;
      }
      ++onCut;
      EXPECT_NEAR(p.x, x0, 1e-6) << y;
      const double bottom = x0 + 100, top = 900 + x0 + 100;
      EXPECT_TRUE(std::fabs(p.z - bottom) < 1e-6 || std::fabs(p.z - top) < 1e-6) << y << " " << p.z;
    }
    EXPECT_EQ(onCut, 2) << y;
  }
  // A square end keeps the face as it is.
  KDObjectHandle f = poly({{-100, 10, 0}, {500, 10, 0}, {500, 10, 900}, {-100, 10, 900}});
  EXPECT_EQ(gz_cut_free_ends(s, h, f, axis, true, true), f);
}

// A sloped railing with a horizontal start extension: one run between the
// first two vertices, lengthened level before it.
TEST_F(RailingSweepTest, SlopedRunWithLevelStartExtension) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 1000}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_SLOPED, true);
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, false);
    s.m_et_hoehe_1 = 0;
    s.m_et_hoehe_2 = 1.5;
    s.m_radio_anfang_hor_schraeg_handlauf = 69;
    s.m_et_hor_anfang_handlauf = 0.2;
    s.m_radio_ende_hor_schraeg_handlauf = 0;
  });
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  gz_handrail_axis axis = gz_make_handrail_axis(s, h, nullptr);
  ASSERT_EQ(axis.pts.size(), 3u);
  EXPECT_NEAR(axis.pts[0].x, -200, 1e-9);
  EXPECT_DOUBLE_EQ(axis.pts[0].z, axis.pts[1].z);
  EXPECT_DOUBLE_EQ(axis.pts[2].z, 1500);
  EXPECT_DOUBLE_EQ(axis.pts[2].x, 3000);
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  EXPECT_NEAR(Cube(rail).minX, -200, 0.01);
  // An angle above 75 degrees lengthens the start by four handrail widths
  // (two at 75 and below, a negative angle too), on top of the extension.
  for (auto [angle, extra] : {std::pair{80.0, 240.0}, std::pair{75.0, 120.0}, std::pair{-80.0, 120.0}}) {
    s.m_et_winkel_anfang_anfang_ende = angle;
    axis = gz_make_handrail_axis(s, h, nullptr);
    ASSERT_FALSE(axis.pts.empty());
    EXPECT_NEAR(axis.pts[0].x, -200 - extra, 1e-9) << angle;
  }
  // Angled, the body is cut where the plan's handrail band starts, at the
  // end of the extension, not at the path's first vertex.
  Regenerate(h, [](gelaender_zaun& t) { t.m_et_winkel_anfang_anfang_ende = 30; });
  rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  EXPECT_LT(Cube(rail).minX, -200 + 1);
  EXPECT_GT(Cube(rail).minX, -200 - 60);
}

}  // namespace

namespace {

// The first set-up brings the path to the object's origin and sets the
// object on its layer: the matrix takes the first vertex and the layer's
// elevation off its height.
TEST_F(RailingSweepTest, FirstSetUpCompensatesTheLayerElevation) {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  double elevation = 250;
  ASSERT_TRUE(JD_HostRequest(gHostCallBack, 1002, layer, &elevation));
  // A path that already starts at the origin still stands on its layer.
  for (const WorldPt start : {WorldPt{1000, 500}, WorldPt{0, 0}}) {
    SCOPED_TRACE(start.x);
    KDObjectHandle h = PlaceRailing({{start.x, start.y}, {start.x + 3000, start.y}});
    ASSERT_NE(h, nullptr);
    TransformMatrix m{};
    JD_GetEntityMatrix(gHostCallBack, h, &m);
    EXPECT_DOUBLE_EQ(m.mat[3][0], start.x);
    EXPECT_DOUBLE_EQ(m.mat[3][1], start.y);
    EXPECT_DOUBLE_EQ(m.mat[3][2], -250);
    WorldPt first{};
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, JD_GetCustomObjectPath(gHostCallBack, h), 1, &first, &kind, &radius);
    EXPECT_DOUBLE_EQ(first.x, 0);
    EXPECT_DOUBLE_EQ(first.y, 0);
  }
}

}  // namespace

namespace {

// A sloped railing that ends at its posts starts with a tiny level stub;
// every post is still cut from a sound handrail piece, none is lost.
TEST_F(RailingSweepTest, SlopedRailingEndingAtPostsKeepsEveryPost) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_SLOPED, true);
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true);
    s.m_et_hoehe_1 = 0;
    s.m_et_hoehe_2 = 1.0;
  });
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GE(posts.count(), 2);
  int bodies = 0;
  for (KDObjectHandle p = Nth(ModelGroup(h, 1), 0); p; p = JD_NextObject(gHostCallBack, p)) ++bodies;
  EXPECT_EQ(bodies, posts.count());
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  EXPECT_GT(Volume(rail), 0);
}

}  // namespace

namespace {

// Beyond a sharp turn a post on the edge after it lies between the ends of
// the edge before it, yet not on that edge: the band starts at its own edge.
TEST(BandTrim, APostBeyondASharpTurnTrimsOnItsOwnEdge) {
  std::vector<WorldPt> g = {P(0, 0), P(3000, 0), P(0, 100)};
  gz_trim_at_posts(g, P(2700, 10), P(300, 90), 20);
  ASSERT_EQ(g.size(), 2u);
  const double l = std::hypot(2700.0, 90.0), ux = -2700 / l, uy = 90 / l;
  EXPECT_NEAR(g[0].x, 2700 - 20 * ux, 1e-6);
  EXPECT_NEAR(g[0].y, 10 - 20 * uy, 1e-6);
  EXPECT_NEAR(g[1].x, 300 + 20 * ux, 1e-6);
  EXPECT_NEAR(g[1].y, 90 + 20 * uy, 1e-6);
}

// The path of the plan's bands: trimmed to the outer post faces when the
// band ends at the posts, carried on by the extensions of a railing drawn
// as a line, otherwise the railing's own path.
TEST_F(RailingSweepTest, BandPathEndsAtPostsOrTakesItsExtensions) {
  using Pts = std::vector<std::pair<double, double>>;
  const struct {
    const char* name;
    void (*edit)(gelaender_zaun&);
    bool handrail;
    Pts posts;
    bool closed;
    Pts expected;
  } cases[] = {
      {"untouched", [](gelaender_zaun&) {}, true, {{500, 0}, {3000, 1500}}, false, {{0, 0}, {3000, 0}, {3000, 2000}}},
      {"handrail at the posts", [](gelaender_zaun& s) { s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true); }, true,
       {{500, 0}, {3000, 1500}}, false, {{480, 0}, {3000, 0}, {3000, 1520}}},
      // A first post on a vertex belongs to the edge that arrives there, a
      // last one to the edge that leaves it: the band keeps to the path.
      {"first post on the corner", [](gelaender_zaun& s) { s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true); }, true,
       {{3000, 0}, {3000, 1500}}, false, {{2980, 0}, {3000, 0}, {3000, 1520}}},
      {"last post on the corner", [](gelaender_zaun& s) { s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true); }, true,
       {{500, 0}, {3000, 0}}, false, {{480, 0}, {3000, 0}, {3000, 20}}},
      {"the infill follows its own switch", [](gelaender_zaun& s) { s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true); }, false,
       {{500, 0}, {3000, 1500}}, false, {{0, 0}, {3000, 0}, {3000, 2000}}},
      {"infill at the posts", [](gelaender_zaun& s) { s.set(GZ_INFILL_ENDS_AT_POSTS, true); }, false,
       {{500, 0}, {3000, 1500}}, false, {{480, 0}, {3000, 0}, {3000, 1520}}},
      {"on wall attachments",
       [](gelaender_zaun& s) {
         s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true);
         s.m_pop_pfosten_groubbox = 3;
       },
       true, {{500, 0}, {3000, 1500}}, false, {{0, 0}, {3000, 0}, {3000, 2000}}},
      {"closed", [](gelaender_zaun& s) { s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true); }, true, {{500, 0}, {3000, 1500}},
       true, {{0, 0}, {3000, 0}, {3000, 2000}}},
      // A closed infill band runs from the first post's outer face round to
      // the last one's, the closing edge included, and closes between them.
      {"closed infill, last post on the closing edge", [](gelaender_zaun& s) { s.set(GZ_INFILL_ENDS_AT_POSTS, true); },
       false, {{0, 0}, {3000, 1000}, {1500, 1000}}, true,
       {{-20, 0}, {3000, 0}, {3000, 2000}, {1483.3589941132432, 988.9059960754954}}},
      {"closed infill between inner posts", [](gelaender_zaun& s) { s.set(GZ_INFILL_ENDS_AT_POSTS, true); }, false,
       {{500, 0}, {3000, 1500}}, true, {{480, 0}, {3000, 0}, {3000, 1520}}},
      {"closed infill, one post on the first vertex", [](gelaender_zaun& s) { s.set(GZ_INFILL_ENDS_AT_POSTS, true); },
       false, {{0, 0}}, true, {{-20, 0}, {3000, 0}, {3000, 2000}, {-16.641005886756872, -11.094003924504582}}},
      {"closed infill without its switch", [](gelaender_zaun& s) { s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true); }, false,
       {{500, 0}, {3000, 1500}}, true, {{0, 0}, {3000, 0}, {3000, 2000}}},
      {"line-mode extensions",
       [](gelaender_zaun& s) {
         s.set(GZ_SLOPED, true);
         s.m_radio_anfang_hor_schraeg_handlauf = 69;
         s.m_et_hor_anfang_handlauf = 0.3;
         s.m_radio_ende_hor_schraeg_handlauf = 77;
         s.m_et_schraeg_ende_handlaufe = 0.2;
       },
       true, {{500, 0}, {3000, 1500}}, false, {{-300, 0}, {0, 0}, {3000, 0}, {3000, 2000}, {3000, 2200}}},
      {"no extensions for the infill",
       [](gelaender_zaun& s) {
         s.set(GZ_SLOPED, true);
         s.m_radio_anfang_hor_schraeg_handlauf = 69;
         s.m_et_hor_anfang_handlauf = 0.3;
       },
       false, {{500, 0}, {3000, 1500}}, false, {{0, 0}, {3000, 0}, {3000, 2000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gelaender_zaun s;
    s.m_pop_pfosten_groubbox = 2;
    s.m_pop_prof_pfosten = 1;
    s.m_et_durchmesser_rund_pfosten = 0.04;
    c.edit(s);
    gz_path path;
    for (auto [x, y] : Pts{{0, 0}, {3000, 0}, {3000, 2000}}) path.pts.push_back(P(x, y));
    path.kinds.assign(path.pts.size(), 0);
    path.closed = c.closed;
    tag_positionen_class posts;
    for (auto [x, y] : c.posts) {
      position_pfosten p;
      p.m_position_pkt = P(x, y);
      ASSERT_TRUE(posts.append(p));
    }
    const gz_path band = gz_band_path(s, path, &posts, c.handrail);
    ASSERT_EQ(band.pts.size(), c.expected.size());
    EXPECT_EQ(band.kinds.size(), band.pts.size());
    EXPECT_EQ(band.closed, c.closed);
    for (size_t i = 0; i < band.pts.size(); ++i) {
      EXPECT_NEAR(band.pts[i].x, c.expected[i].first, 1e-8) << i;
      EXPECT_NEAR(band.pts[i].y, c.expected[i].second, 1e-8) << i;
    }
  }
}

// The drawn band follows that path: a railing drawn as a line shows its
// handrail's extensions in plan.
TEST_F(RailingSweepTest, PlanHandrailBandShowsTheExtensions) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_SLOPED, true);
    s.m_et_hoehe_1 = s.m_et_hoehe_2 = 0;
    s.m_radio_anfang_hor_schraeg_handlauf = 69;
    s.m_et_hor_anfang_handlauf = 0.3;
    s.m_radio_ende_hor_schraeg_handlauf = 77;
    s.m_et_schraeg_ende_handlaufe = 0.25;
  });
  KDObjectHandle band = Nth(Nth(Nth(h, 0), 0), 0);
  ASSERT_NE(band, nullptr);
  WorldRect box{};
  ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, band, &box));
  EXPECT_NEAR(box.left, -300, 1e-6);
  EXPECT_NEAR(box.right, 5250, 1e-6);
}

// ---- symbol posts ----

class SymbolPostTest : public RailingSweepTest {
 protected:
  // A closed polygon of w x d about the origin.
  static KDObjectHandle Section(double w, double d) {
    KDObjectHandle p = JD_CreatePolygon(gHostCallBack);
    for (WorldPt q : {P(-w / 2, -d / 2), P(w / 2, -d / 2), P(w / 2, d / 2), P(-w / 2, d / 2)})
      JD_AddPolyVertex(gHostCallBack, p, q, 0, 0, true);
    JD_SetPolyClosed(gHostCallBack, p, true);
    return p;
  }
  // The plan extent of a w x d section turned by the post's rotation about
  // its point.
  static void ExpectSectionAt(const WorldCube& c, const position_pfosten& at, double w, double d) {
    const double r = at.m_rotation * M_PI / 180;
    EXPECT_NEAR(c.maxX - c.minX, std::fabs(w * std::cos(r)) + std::fabs(d * std::sin(r)), 0.5);
    EXPECT_NEAR(c.maxY - c.minY, std::fabs(w * std::sin(r)) + std::fabs(d * std::cos(r)), 0.5);
    EXPECT_NEAR((c.maxX + c.minX) / 2, at.m_position_pkt.x, 0.5);
    EXPECT_NEAR((c.maxY + c.minY) / 2, at.m_position_pkt.y, 0.5);
  }
  static KDObjectHandle Definition(const char* name) { return JD_CreateSymbolDefinition(gHostCallBack, TXString(name)); }
  // A railing through the points whose posts have the profile (4 a profile
  // symbol, 5 an own 3D symbol) of the symbol named, and its posts.
  KDObjectHandle OnSymbolPosts(const std::vector<std::pair<double, double>>& pts, int16_t profile, const char* name,
                               tag_positionen_class& posts) {
    KDObjectHandle h = PlaceRailing(pts);
    Regenerate(h, [&](gelaender_zaun& s) {
      s.m_pop_prof_pfosten = profile;
      (profile == 4 ? s.m_str_pop_sym_profil_pfosten : s.m_str_pop_sym_3D_symbol_eigen_pfosten) = TXString(name);
    });
    EXPECT_TRUE(posts.read_from_object(h).is_ok());
    return h;
  }
  // The text of the railing's error placeholder; empty without one.
  std::string PlaceholderText(KDObjectHandle railing) {
    for (KDObjectHandle m = Nth(railing, 0); m; m = JD_NextObject(gHostCallBack, m))
      if (const ydhost::Object* o = host->Doc().Get(m); o && o->type == ydhost::kTextNode && o->text)
        return ydhost::ToUtf8(o->text->chars);
    return "";
  }
};

// A profile symbol's first member swept as each post: its section about
// the post's point, turned with the post, cut by the handrail.
TEST_F(SymbolPostTest, ProfileSymbolIsSweptAtEveryPost) {
  KDObjectHandle def = Definition("Flat post");
  JD_AddObjectToContainer(gHostCallBack, Section(80, 20), def);
  tag_positionen_class posts;
  KDObjectHandle h = OnSymbolPosts({{0, 0}, {3000, 0}, {3000, 3000}}, 4, "Flat post", posts);
  ASSERT_GE(posts.count(), 3);
  int i = 0;
  for (KDObjectHandle p = Nth(ModelGroup(h, 1), 0); p; p = JD_NextObject(gHostCallBack, p), ++i) {
    ASSERT_LT(i, posts.count());
    SCOPED_TRACE(i);
    EXPECT_EQ(gSDK->GetObjectType(p), 84);
    const WorldCube c = Cube(p);
    ExpectSectionAt(c, *posts.at(i), 80, 20);
    EXPECT_LT(c.maxZ, 870 + 1e-6);  // cut by the 60 mm handrail
    EXPECT_LT(Volume(p), 80 * 20 * (870 - c.minZ) * 0.999);
  }
  EXPECT_EQ(i, posts.count());
  // The definition keeps its one member.
  EXPECT_EQ(Nth(def, 1), nullptr);
  // In plan each post shows the symbol's section, turned with the post.
  KDObjectHandle planPosts = nullptr;
  for (KDObjectHandle g = Nth(Nth(h, 0), 0); g && !planPosts; g = JD_NextObject(gHostCallBack, g))
    if (Nth(g, 0) && gSDK->GetObjectType(Nth(g, 0)) == 11) planPosts = g;
  ASSERT_NE(planPosts, nullptr);
  int k = 0;
  for (KDObjectHandle g = Nth(planPosts, 0); g; g = JD_NextObject(gHostCallBack, g), ++k) {
    ASSERT_LT(k, posts.count());
    SCOPED_TRACE(k);
    ASSERT_NE(Nth(g, 0), nullptr);
    EXPECT_EQ(gSDK->GetObjectType(Nth(g, 0)), 5);
    WorldRect box{};
    ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, g, &box));
    WorldCube flat{};
    flat.minX = box.left, flat.maxX = box.right, flat.minY = box.bottom, flat.maxY = box.top;
    ExpectSectionAt(flat, *posts.at(k), 80, 20);
  }
  EXPECT_EQ(k, posts.count());
}

// An own 3D post symbol stands at each post: a copy of its 3D members only,
// turned with the post and set onto it; not swept, not cut.
TEST_F(SymbolPostTest, Own3DSymbolIsPlacedAtEveryPost) {
  KDObjectHandle def = Definition("Post block");
  KDObjectHandle block = JD_CreateExtrude(gHostCallBack, 0, 1000);
  JD_AddObjectToContainer(gHostCallBack, Section(100, 20), block);
  JD_AddObjectToContainer(gHostCallBack, block, def);
  JD_AddObjectToContainer(gHostCallBack, JD_CreateLine(gHostCallBack, P(-500, 0), P(500, 0)), def);
  tag_positionen_class posts;
  KDObjectHandle h = OnSymbolPosts({{0, 0}, {3000, 0}, {3000, 3000}}, 5, "Post block", posts);
  ASSERT_GE(posts.count(), 3);
  int i = 0;
  bool turned = false;
  for (KDObjectHandle g = Nth(ModelGroup(h, 1), 0); g; g = JD_NextObject(gHostCallBack, g), ++i) {
    ASSERT_LT(i, posts.count());
    SCOPED_TRACE(i);
    EXPECT_EQ(gSDK->GetObjectType(g), 11);
    KDObjectHandle part = Nth(g, 0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(gSDK->GetObjectType(part), 24);
    EXPECT_EQ(Nth(g, 1), nullptr);  // the line stays behind
    turned = turned || std::fabs(std::sin(posts.at(i)->m_rotation * M_PI / 180)) > 0.5;
    const WorldCube c = Cube(part);
    ExpectSectionAt(c, *posts.at(i), 100, 20);
    EXPECT_NEAR(c.minZ, 0, 1e-6);
    EXPECT_NEAR(c.maxZ, 1000, 1e-6);  // uncut
    EXPECT_NEAR(Volume(part), 100 * 20 * 1000, 1);
  }
  EXPECT_EQ(i, posts.count());
  EXPECT_TRUE(turned);
}

// An own 3D symbol without 3D members still gives every post its group,
// which then stays empty.
TEST_F(SymbolPostTest, AnOwn3DSymbolWithout3DMembersLeavesAnEmptyGroupPerPost) {
  KDObjectHandle def = Definition("Flat block");
  JD_AddObjectToContainer(gHostCallBack, JD_CreateLine(gHostCallBack, P(-500, 0), P(500, 0)), def);
  tag_positionen_class posts;
  KDObjectHandle h = OnSymbolPosts({{0, 0}, {3000, 0}}, 5, "Flat block", posts);
  ASSERT_GE(posts.count(), 2);
  int groups = 0;
  for (KDObjectHandle g = Nth(ModelGroup(h, 1), 0); g; g = JD_NextObject(gHostCallBack, g), ++groups) {
    EXPECT_EQ(gSDK->GetObjectType(g), 11);
    EXPECT_EQ(Nth(g, 0), nullptr);
  }
  EXPECT_EQ(groups, posts.count());
}

// A profile symbol the document lacks comes from the post profile library
// (folder 205) with its members, and the posts are swept from it.
TEST_F(SymbolPostTest, ALibraryProfileSymbolIsImportedWithItsSection) {
  ydhost::Document library;
  ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, u"Library post");
  ydhost::Object& section = library.NewObject(ydhost::kPolygonNode, def.id);
  for (WorldPt q : {P(-30, -30), P(30, -30), P(30, 30), P(-30, 30)}) section.verts.push_back(ydhost::Vertex{q});
  section.closed = true;
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 205, false, u"");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "posts.json", library, error)) << error;
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  ASSERT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Library post")), nullptr);
  Regenerate(h, [](gelaender_zaun& s) {
    s.m_pop_prof_pfosten = 4;
    s.m_str_pop_sym_profil_pfosten = TXString("Library post");
  });
  KDObjectHandle imported = JD_GetNamedObject(gHostCallBack, TXString("Library post"));
  ASSERT_NE(imported, nullptr);
  ASSERT_NE(Nth(imported, 0), nullptr);
  KDObjectHandle post = Nth(ModelGroup(h, 1), 0);
  ASSERT_NE(post, nullptr);
  const WorldCube c = Cube(post);
  EXPECT_NEAR(c.maxX - c.minX, 60, 0.5);
  EXPECT_NEAR(c.maxY - c.minY, 60, 0.5);
}

// A handrail profile symbol drawn from its base line up, 60 wide and 40
// high: moved down by half its height and lifted so that its top is at the
// 900 mm handrail height, across the path about it.
TEST_F(SymbolPostTest, AHandrailProfileSymbolTopsAtTheHandrailHeight) {
  KDObjectHandle def = Definition("Rail section");
  KDObjectHandle p = JD_CreatePolygon(gHostCallBack);
  for (WorldPt q : {P(-30, 0), P(30, 0), P(30, 40), P(-30, 40)}) JD_AddPolyVertex(gHostCallBack, p, q, 0, 0, true);
  JD_SetPolyClosed(gHostCallBack, p, true);
  JD_AddObjectToContainer(gHostCallBack, p, def);
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.m_pop_handlauf_profil = 4;
    s.m_str_pop_sym_profil_handlauf = TXString("Rail section");
  });
  KDObjectHandle rail = Nth(ModelGroup(h, 0), 0);
  ASSERT_NE(rail, nullptr);
  const WorldCube c = Cube(rail);
  EXPECT_NEAR(c.maxZ, 900, 0.01);
  EXPECT_NEAR(c.minZ, 860, 0.01);
  EXPECT_NEAR(c.minY, -30, 0.01);
  EXPECT_NEAR(c.maxY, 30, 0.01);
}

// The symbols a record names come from their own libraries: a library
// that lists nothing at all for one of them ends the import there, the
// later names included; one that lists other symbols does not.
TEST_F(SymbolPostTest, AnEmptySymbolListEndsTheImportOfTheLaterSymbols) {
  ydhost::Document library;
  ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, u"Library post");
  ydhost::Object& section = library.NewObject(ydhost::kPolygonNode, def.id);
  for (WorldPt q : {P(-30, -30), P(30, -30), P(30, 30), P(-30, 30)}) section.verts.push_back(ydhost::Vertex{q});
  section.closed = true;
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 205, false, u"");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "posts.json", library, error)) << error;
  using BuildFn = ydhost::SDKHandlers::Handler<YDFC::SDKOps::BuildResourceList>;
  const BuildFn* build = host->SDK().Get<YDFC::SDKOps::BuildResourceList>();
  ASSERT_NE(build, nullptr);
  const BuildFn previous = *build;
  for (const bool emptyRailList : {false, true}) {
    SCOPED_TRACE(emptyRailList);
    // The handrail profiles' folder lists nothing, not even the "-".
    host->SDK().On<YDFC::SDKOps::BuildResourceList>(
        [previous, emptyRailList](int16_t type, int32_t folder, const TXString& sub, int32_t& count) -> int32_t {
          if (emptyRailList && folder == 206) {
            count = 0;
            return 0;
          }
          return previous(type, folder, sub, count);
        });
    gelaender_zaun s;
    s.set_defaults();
    s.m_str_pop_sym_profil_pfosten = TXString("Library post");
    s.m_str_pop_sym_profil_handlauf = TXString("No rail in any library");
    s.import_missing_symbols();
    host->SDK().On<YDFC::SDKOps::BuildResourceList>(previous);
    EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("No rail in any library")), nullptr);
    KDObjectHandle post = JD_GetNamedObject(gHostCallBack, TXString("Library post"));
    EXPECT_EQ(post != nullptr, !emptyRailList);
    if (post) JD_DeleteObject(gHostCallBack, post, false);
  }
}

// A missing post symbol fails the railing with its own message.
TEST_F(SymbolPostTest, MissingSymbolsFailWithTheirErrors) {
  const struct {
    int16_t profile;
    const char* message;
  } cases[] = {{4, "The post's profile symbol is not in the document."},
               {5, "The post's 3D symbol is not in the document."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
    Regenerate(h, [&](gelaender_zaun& s) {
      s.m_pop_prof_pfosten = c.profile;
      s.m_str_pop_sym_profil_pfosten = TXString("No such symbol");
      s.m_str_pop_sym_3D_symbol_eigen_pfosten = TXString("No such symbol");
    });
    EXPECT_EQ(CountNodes(h, ydhost::kCSGTreeNode), 0);
    EXPECT_NE(PlaceholderText(h).find(c.message), std::string::npos) << PlaceholderText(h);
  }
}

// A railing whose settings fail their check shows only that it could not
// be drawn, while the recalculation gets the check's own error.
TEST_F(SymbolPostTest, AFailedCheckShowsThatTheRailingCouldNotBeDrawn) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  Regenerate(h, [](gelaender_zaun& s) { s.m_et_abst_pfosten_ca = 0; });
  EXPECT_NE(PlaceholderText(h).find("The railing could not be drawn."), std::string::npos) << PlaceholderText(h);
  EXPECT_EQ(PlaceholderText(h).find("must be above zero"), std::string::npos) << PlaceholderText(h);
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  regen_context context = gz_regen_context(h);
  kxerror result;
  s.regenerate(result, context, h);
  EXPECT_TRUE(result.is_error(TXString(kGZAlerts), 31));
}

// A drawing without a context is error 11; every drawing, the placeholder's
// too, leaves the document's default attributes as they were.
TEST_F(SymbolPostTest, ADrawingNeedsAContextAndKeepsTheDefaultAttributes) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  kxerror result;
  s.regenerate(result, static_cast<regen_context*>(nullptr), h);
  EXPECT_TRUE(result.is_error(TXString(kGZAlerts), 11));

  JD_SetDefaultLineWeight(gHostCallBack, 9);
  JD_SetDefaultFillPattern(gHostCallBack, 0);
  ColorRecord colors{};
  JD_GetDefaultColors(gHostCallBack, &colors);
  colors.penFore = 5;
  colors.fillFore = 7;
  JD_SetDefaultColors(gHostCallBack, colors);
  const struct {
    const char* name;
    void (*edit)(gelaender_zaun&);
  } cases[] = {
      {"railing", [](gelaender_zaun&) {}},
      {"placeholder", [](gelaender_zaun& s) { s.m_et_abst_pfosten_ca = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Regenerate(h, c.edit);
    EXPECT_EQ(JD_GetDefaultLineWeight(gHostCallBack), 9);
    EXPECT_EQ(JD_GetDefaultFillPattern(gHostCallBack), 0);
    ColorRecord after{};
    JD_GetDefaultColors(gHostCallBack, &after);
    EXPECT_EQ(after.penFore, 5);
    EXPECT_EQ(after.fillFore, 7);
  }
}

// While a railing is drawn the document's default markers are off, so none
// of its lines and outlines carries one; afterwards they are as they were.
TEST_F(RailingSweepTest, DrawsWithoutTheDefaultMarkersAndKeepsThem) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}});
  SMarkerStyle style{};
  style.style = 3;
  style.size = 0.125;
  gSDK->SetDefaultBeginningMarker(style, true);
  gSDK->SetDefaultEndMarker(style, true);
  const struct {
    const char* name;
    void (*edit)(gelaender_zaun&);
  } cases[] = {
      {"handrail and posts", [](gelaender_zaun&) {}},
      {"infill outline",
       [](gelaender_zaun& s) {
         s.set(GZ_HANDRAIL, false);
         s.m_pop_basis_anzeigeart = 1;
       }},
      {"placeholder", [](gelaender_zaun& s) { s.m_et_abst_pfosten_ca = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Regenerate(h, c.edit);
    int drawn = 0, marked = 0;
    std::function<void(KDObjectHandle)> walk = [&](KDObjectHandle container) {
      for (KDObjectHandle m = Nth(container, 0); m; m = JD_NextObject(gHostCallBack, m)) {
        SMarkerStyle got{};
        bool begin = false, end = false;
        JD_GetObjBeginningMarker(gHostCallBack, m, &got, &begin);
        JD_GetObjEndMarker(gHostCallBack, m, &got, &end);
        ++drawn;
        if (begin || end) ++marked;
        walk(m);
      }
    };
    walk(h);
    EXPECT_GT(drawn, 3);
    EXPECT_EQ(marked, 0);
    SMarkerStyle begin{}, end{};
    bool beginShown = false, endShown = false;
    gSDK->GetDefaultBeginningMarker(begin, beginShown);
    gSDK->GetDefaultEndMarker(end, endShown);
    EXPECT_TRUE(beginShown);
    EXPECT_TRUE(endShown);
    EXPECT_EQ(begin.style, 3);
    EXPECT_EQ(end.style, 3);
  }
}

// Without anything else to show it in plan, the railing shows a copy of its
// path: its arcs stay arcs, every edge is drawn, it is closed as the path is
// and unfilled.
TEST_F(RailingSweepTest, TheBarePathLineIsACopyOfThePath) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    KDObjectHandle h = PlaceRailing({{1000, 500}, {4000, 500}, {4000, 2500}, {2000, 3500}}, closed);
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
    ASSERT_NE(path, nullptr);
    JD_SetPolyVertex(gHostCallBack, path, 3, P(4000, 2500), 3, 800, true);
    JD_SetPolyVertexVisible(gHostCallBack, path, 1, false);
    Regenerate(h, [](gelaender_zaun& s) {
      s.set(GZ_HANDRAIL, false);
      s.m_pop_pfosten_groubbox = 1;
    });
    // Each regeneration gives the railing a fresh copy of its path.
    path = JD_GetCustomObjectPath(gHostCallBack, h);
    KDObjectHandle line = Nth(Nth(Nth(h, 0), 0), 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Nth(Nth(Nth(h, 0), 0), 1), nullptr);
    const int16_t n = JD_GetPolyVertexCount(gHostCallBack, line);
    ASSERT_EQ(n, JD_GetPolyVertexCount(gHostCallBack, path));
    for (int16_t i = 1; i <= n; ++i) {
      SCOPED_TRACE(i);
      WorldPt a{}, b{};
      int16_t kindA = 0, kindB = 0;
      double radiusA = 0, radiusB = 0;
      JD_GetPolyVertex(gHostCallBack, path, i, &a, &kindA, &radiusA);
      JD_GetPolyVertex(gHostCallBack, line, i, &b, &kindB, &radiusB);
      EXPECT_NEAR(a.x, b.x, 1e-9);
      EXPECT_NEAR(a.y, b.y, 1e-9);
      EXPECT_EQ(kindA, kindB);
      EXPECT_NEAR(radiusA, radiusB, 1e-9);
      // The edge from this vertex (the host counts edges from 0).
      bool visible = false;
      JD_GetPolyVertexVisible(gHostCallBack, line, int16_t(i - 1), &visible);
      EXPECT_TRUE(visible);
    }
    EXPECT_EQ(JD_GetPolyClosed(gHostCallBack, line), closed);
    EXPECT_EQ(JD_GetFillPattern(gHostCallBack, line), 0);
  }
}

}  // namespace
