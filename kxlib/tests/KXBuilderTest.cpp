// The KX object builder against the host stand-in's document: the shared
// conventions (errors first, null containers, unit conversion), every
// primitive, the error placeholder, and solids over the host's CGAL
// geometry with the result codes the KX errors report.
#include <cmath>
#include <string>
#include <vector>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxbounds.h"
#include "kx/kxbuilder.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxmembers.h"
#include "kx/kxobjects.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using namespace ydhost;

std::string E(int n) { return std::string(kKXErrors) + "|" + std::to_string(n); }
WorldPt P(double x, double y) { return kx_point(x, y); }

class KXBuilderTest : public KXTest {
 protected:
  KXBuilderTest() {
    container = Document::HandleOf(doc().NewObject(kGroupNode).id);
    b.use_host_units();
  }
  Document& doc() { return host.Doc(); }
  Object* O(KDObjectHandle h) { return doc().Get(h); }
  std::vector<Object*> Members(KDObjectHandle c) {
    std::vector<Object*> out;
    for (ObjectId id : doc().ListOf(Document::IdOf(c), ListKind::Members)) out.push_back(doc().Find(id));
    return out;
  }
  CallBackBlock* cb() { return gHostCallBack; }

  KDObjectHandle container = nullptr;
  pio_erzeugen_par b;
  kxerror err;
};

TEST_F(KXBuilderTest, ConventionsShareEveryOperation) {
  // Metres: 1.5 plus the origin 0.5 is 2000 host units; host units keep it.
  pio_erzeugen_par m;
  m.set_origin(0.5, 0, 0);
  EXPECT_EQ(m.to_host_point(P(1.5, 0)).x, 2000);
  m.set_origin(1, 0, 0);
  EXPECT_EQ(m.to_host_point(P(-9876, 0)).x, -9875000);
  m.set_origin(0, 0, 0);
  EXPECT_EQ(m.to_host_point(P(-9876, 0)).x, -9876);
  m.use_host_units();
  m.set_origin(0.5, 0, 0);
  EXPECT_EQ(m.to_host_point(P(1.5, 0)).x, 2.0);
  m.set_origin(0, 0, 0);
  EXPECT_EQ(m.to_host_point(P(-9876, 0)).x, -9876);
  EXPECT_TRUE(m.set_reference_point(1, 2));
  EXPECT_EQ(m.ref_host_y, 2);
  EXPECT_FALSE(m.set_reference_point(1, -9876));
  EXPECT_EQ(m.ref_host_y, 2);

  // A null container: null, no error, nothing made.
  size_t before = doc().Size();
  EXPECT_EQ(b.add_line(cb(), nullptr, P(0, 0), P(1, 0), err), nullptr);
  EXPECT_EQ(b.add_group(cb(), nullptr, err), nullptr);
  EXPECT_EQ(b.add_extrude(cb(), nullptr, 0, 1, err), nullptr);
  b.rect_as_polygon = true;
  EXPECT_EQ(b.add_rect(cb(), nullptr, 0, 0, 1, 1, err), nullptr);
  b.rect_as_polygon = false;
  EXPECT_TRUE(err.is_ok());
  // An error already held: nothing is asked of the host.
  kxerror held(kKXErrors, 5);
  size_t calls = host.Log().Count("JD_CreateLine");
  EXPECT_EQ(b.add_line(cb(), container, P(0, 0), P(1, 0), held), nullptr);
  EXPECT_EQ(b.add_polygon3d(cb(), container, wp3_array{{0, 0, 0}, {1, 0, 0}}, false, nullptr, held), nullptr);
  EXPECT_EQ(host.Log().Count("JD_CreateLine"), calls);
  EXPECT_EQ(doc().Size(), before);
  EXPECT_EQ(Describe(held), E(5));
}

TEST_F(KXBuilderTest, ValidationErrorsOfTwoDPrimitives) {
  struct Case {
    const char* name;
    int error;
    std::function<KDObjectHandle(pio_erzeugen_par&, kxerror&)> call;
  };
  const WorldPt two[2] = {P(1, 1), P(1, 1)};
  const WorldPt one[1] = {P(1, 1)};
  const polyline_vertex pv[2] = {{P(2, 2), 0, 0, 0}, {P(2, 2), 0, 0, 0}};
  KDObjectHandle c = container;
  std::vector<Case> cases = {
      {"arc radius 0 and sweep 0", 74, [&](auto& x, auto& e) { return x.add_arc(cb(), c, P(0, 0), 0, 0, 0, e); }},
      {"arc negative radius", 74, [&](auto& x, auto& e) { return x.add_arc(cb(), c, P(0, 0), -1, 0, 90, e); }},
      {"arc undefined radius", 74, [&](auto& x, auto& e) { return x.add_arc(cb(), c, P(0, 0), -9876, 0, 90, e); }},
      {"arc sweep 0", 76, [&](auto& x, auto& e) { return x.add_arc(cb(), c, P(0, 0), 1, 10, 0, e); }},
      {"line of equal ends", 78, [&](auto& x, auto& e) { return x.add_line(cb(), c, 1, 1, 1, 1, e); }},
      {"two equal polygon points", 78, [&](auto& x, auto& e) { return x.add_polygon(cb(), c, two, 2, false, e); }},
      {"one polygon point", 80, [&](auto& x, auto& e) { return x.add_polygon(cb(), c, one, 1, false, e); }},
      {"two equal points, 2-point form", 82,
       [&](auto& x, auto& e) { return x.add_polygon_2_punkte(cb(), c, two, 2, false, e); }},
      {"two equal polyline points", 82, [&](auto& x, auto& e) { return x.add_polyline(cb(), c, pv, 2, false, e); }},
      {"3D polygon of one point", 84,
       [&](auto& x, auto& e) { return x.add_polygon3d(cb(), c, wp3_array{{0, 0, 0}}, false, nullptr, e); }},
      {"3D points one above the other", 88,
       [&](auto& x, auto& e) { return x.add_polygon3d(cb(), c, wp3_array{{1, 1, 0}, {1, 1, 5}}, false, nullptr, e); }},
      {"surface of five points", 90,
       [&](auto& x, auto& e) {
         return x.add_nurbs_flaeche(cb(), c, wp3_array(5, WorldPt3{0, 0, 0}), false, nullptr, e);
       }},
      {"horizontal extrusion of two points", 92,
       [&](auto& x, auto& e) { return x.add_horizontal_extrude(cb(), c, two, 2, 0, 1, 0, e); }},
  };
  for (auto& k : cases) {
    size_t before = doc().Size();
    kxerror e;
    EXPECT_EQ(k.call(b, e), nullptr) << k.name;
    EXPECT_EQ(Describe(e), E(k.error)) << k.name;
    EXPECT_EQ(doc().Size(), before) << k.name << ": nothing stays behind";
  }
}

// A cube whose extrude the host refuses: error 54 ("xt") and no profile
// left lying in the document, where the user would find a stray rectangle.
TEST_F(KXBuilderTest, ARefusedCubeLeavesNoProfileBehind) {
  host.SetStrict(false);
  host.Routines().Remove(320);  // the host makes no extrude
  const size_t before = doc().Size();
  kxerror e;
  EXPECT_EQ(b.add_cube(cb(), container, WorldPt3{0, 0, 0}, WorldPt3{1, 1, 1}, nullptr, e), nullptr);
  EXPECT_EQ(Describe(e), E(54) + "|pio_erzeugen_par::add_cube|xt");
  EXPECT_EQ(doc().Size(), before);
  EXPECT_TRUE(Members(container).empty());
}

TEST_F(KXBuilderTest, TwoDPrimitivesInTheContainer) {
  // Groups and arcs are the wide interface's, not the numbered routines'.
  const size_t groups = host.Log().Count("ISDK::CreateGroup"), groupRoutines = host.Log().Count("JD_CreateGroup");
  KDObjectHandle group = b.add_group(cb(), container, err);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(host.Log().Count("ISDK::CreateGroup"), groups + 1);
  EXPECT_EQ(host.Log().Count("JD_CreateGroup"), groupRoutines);
  const WorldPt pts[4] = {P(0, 0), P(-9876, -9876), P(10, 0), P(10, 10)};
  KDObjectHandle poly = b.add_polygon(cb(), group, pts, 4, true, err);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(O(poly)->type, kPolygonNode);
  EXPECT_EQ(O(poly)->verts.size(), 3u);  // the undefined point is skipped
  EXPECT_TRUE(O(poly)->closed);
  const WorldPt same[3] = {P(2, 2), P(2, 2), P(2, 2)};
  EXPECT_EQ(O(b.add_polygon(cb(), group, same, 3, false, err))->verts.size(), 3u);
  const WorldPt two[2] = {P(0, 0), P(5, 5)};
  EXPECT_EQ(O(b.add_polygon(cb(), group, two, 2, false, err))->type, kLineNode);
  EXPECT_EQ(O(b.add_polygon_2_punkte(cb(), group, two, 2, false, err))->type, kPolygonNode);
  const polyline_vertex pv[3] = {{P(0, 0), 0, 0, 0}, {P(5, 5), 3, 2.5, 0}, {P(10, 0), 0, 0, 0}};
  KDObjectHandle pl = b.add_polyline(cb(), group, pv, 3, false, err);
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(O(pl)->verts[1].type, 3);
  EXPECT_EQ(O(pl)->verts[1].radius, 2.5);

  KDObjectHandle rect = b.add_rect(cb(), group, 4, 3, 1, 1, err);
  ASSERT_NE(rect, nullptr);
  const auto& v = O(rect)->verts;
  ASSERT_EQ(v.size(), 4u);
  // Clockwise from top-left.
  EXPECT_EQ(v[0].pt.x, 1);
  EXPECT_EQ(v[0].pt.y, 3);
  EXPECT_EQ(v[1].pt.x, 4);
  EXPECT_EQ(v[2].pt.y, 1);
  EXPECT_EQ(v[3].pt.x, 1);
  EXPECT_TRUE(O(rect)->closed);

  const size_t arcs = host.Log().Count("ISDK::CreateArcInRect"), arcRoutines = host.Log().Count("JD_CreateArc");
  KDObjectHandle arc = b.add_arc(cb(), group, P(5, 5), 2, 30, 90, err);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(host.Log().Count("ISDK::CreateArcInRect"), arcs + 1);
  EXPECT_EQ(host.Log().Count("JD_CreateArc"), arcRoutines);
  EXPECT_EQ(O(arc)->box.top, 7);
  EXPECT_EQ(O(arc)->box.left, 3);
  EXPECT_EQ(O(arc)->sweepAngle, 90);
  EXPECT_EQ(O(b.add_circle(cb(), group, P(0, 0), 1, err))->sweepAngle, 360);
  EXPECT_TRUE(b.add_corner_vertex(cb(), poly, P(0, 10)));
  EXPECT_FALSE(b.add_corner_vertex(cb(), poly, P(-9876, 0)));
  EXPECT_EQ(O(poly)->verts.size(), 4u);
  EXPECT_TRUE(err.is_ok());
  EXPECT_EQ(Members(group).size(), 8u);
  EXPECT_FALSE(b.polygon_has_area(two, 2));
  const WorldPt collinear[3] = {P(0, 0), P(1, 1), P(2, 2)};
  EXPECT_FALSE(b.polygon_has_area(collinear, 3));
  EXPECT_TRUE(b.polygon_has_area(pts + 2, 2) == false);
}

TEST_F(KXBuilderTest, ThreeDPolygonsSegmentsAndFaces) {
  // A closed polygon whose last point repeats the first, with a repeat.
  wp3_array square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  b.set_record_tag(7);
  // The polygon and its closed state through the wide interface.
  const size_t made = host.Log().Count("ISDK::Create3DPolygon"), asked = host.Log().Count("ISDK::IsPolyClosed"),
               routines = host.Log().Count("JD_Create3DPolygon") + host.Log().Count("JD_GetPolyClosed");
  KDObjectHandle poly = b.add_polygon3d(cb(), container, square, true, nullptr, err);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(host.Log().Count("ISDK::Create3DPolygon"), made + 1);
  EXPECT_EQ(host.Log().Count("ISDK::IsPolyClosed"), asked + 1);
  EXPECT_EQ(host.Log().Count("JD_Create3DPolygon") + host.Log().Count("JD_GetPolyClosed"), routines);
  EXPECT_EQ(O(poly)->verts3.size(), 4u);
  EXPECT_TRUE(O(poly)->closed);
  ASSERT_EQ(b.created_objects.size(), 1u);
  EXPECT_EQ(b.created_objects[0].first, 7);
  b.set_record_tag(-1);

  b.open_3d_as_segments = true;
  size_t before = Members(container).size();
  KDObjectHandle seg = b.add_polygon3d(cb(), container, wp3_array{{0, 0, 0}, {1, 0, 1}, {2, 0, 0}}, false, nullptr, err);
  ASSERT_NE(seg, nullptr);
  EXPECT_EQ(Members(container).size(), before + 2);
  EXPECT_EQ(O(seg)->verts3[0].x, 1);
  EXPECT_EQ(O(seg)->verts3[1].x, 2);
  // First and last equal in plan: one ordinary open polygon.
  KDObjectHandle loop =
      b.add_polygon3d(cb(), container, wp3_array{{0, 0, 0}, {1, 0, 1}, {0, 0, 5}}, false, nullptr, err);
  EXPECT_EQ(O(loop)->verts3.size(), 3u);
  b.open_3d_as_segments = false;

  // Placement: the offset moves every point before the conversion.
  kx_axis_rotation place;
  place.set_offset(10, 0, 0);
  KDObjectHandle moved = b.add_polygon3d(cb(), container, wp3_array{{0, 0, 0}, {1, 0, 0}}, false, &place, err);
  EXPECT_EQ(O(moved)->verts3[0].x, 10);

  // A face of four points out of one plane: two triangles.
  KDObjectHandle second = nullptr;
  KDObjectHandle face = b.add_face_3d(cb(), container, wp3_array{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, true,
                                      nullptr, err, &second);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(O(second)->verts3.size(), 3u);
  EXPECT_EQ(O(second)->verts3[2].z, 1);  // (P0, P1, P2)
  EXPECT_EQ(O(face)->verts3[0].z, 1);    // (P2, P3, P0)
  // A long sloped band out of one plane is split: the ends beyond the
  // perpendiculars become triangles, the middle a face of its own.
  b.split_sloped_bands = true;
  KDObjectHandle bandGroup = b.add_group(cb(), container, err);
  KDObjectHandle middle = nullptr, end = nullptr;
  KDObjectHandle start = b.add_face_3d(cb(), bandGroup,
                                       wp3_array{{0, 0, 0}, {10, 0, 1}, {11.5, 1, 1}, {0.5, 1, 0}}, true, nullptr,
                                       err, &second, &middle, &end);
  b.split_sloped_bands = false;
  ASSERT_NE(start, nullptr);
  ASSERT_NE(middle, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(O(start)->verts3.size(), 3u);
  EXPECT_EQ(O(end)->verts3.size(), 3u);
  EXPECT_EQ(O(start)->verts3[1].x, 0.5);  // cut where the perpendicular through P3 meets P0-P1
  EXPECT_EQ(Members(bandGroup).size(), 4u);
  EXPECT_TRUE(err.is_ok());
  // Planar: one polygon.
  KDObjectHandle flat = b.add_face_3d(cb(), container, wp3_array{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true,
                                      nullptr, err, &second);
  EXPECT_EQ(O(flat)->verts3.size(), 4u);
  EXPECT_EQ(second, nullptr);

  // A triangle as a NURBS patch: its third point doubled.
  KDObjectHandle patch = b.add_nurbs_flaeche(cb(), container, wp3_array{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false,
                                             nullptr, err);
  ASSERT_NE(patch, nullptr);
  const auto& cp = O(patch)->verts3;  // (i, j) at i * 2 + j
  EXPECT_EQ(cp[2].x, 0);              // (1, 0) = P0
  EXPECT_EQ(cp[3].y, 1);              // (1, 1) = P2
  EXPECT_EQ(cp[0].x, 1);              // (0, 0) = P1
  EXPECT_EQ(cp[1].y, 1);              // (0, 1) = P2
  EXPECT_TRUE(err.is_ok());
}

TEST_F(KXBuilderTest, AxisEdgeStartAndColumns) {
  // A square in the x-z plane whose first edge is vertical: the edge from
  // the last point to the first runs along x, so the list starts there.
  wp3_array square = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  b.start_at_axis_edge(square, 4, true, false, false, false, 0);
  EXPECT_EQ(square[0].x, 1);
  EXPECT_EQ(square[0].z, 0);
  EXPECT_EQ(square[1].x, 0);
  EXPECT_EQ(square[1].z, 0);
  EXPECT_EQ(square[3].z, 1);
  // Reversed: it starts at the edge's second point and runs backwards.
  wp3_array back = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  b.start_at_axis_edge(back, 4, true, false, false, true, 0);
  EXPECT_EQ(back[0].x, 0);
  EXPECT_EQ(back[1].x, 1);
  EXPECT_EQ(back[1].z, 0);
  wp3_array skew = {{0, 0, 0}, {1, 1, 1}, {2, 3, 5}};
  wp3_array copy = skew;
  b.start_at_axis_edge(copy, 3, true, false, false, false, 0);
  EXPECT_EQ(copy[1].y, skew[1].y);

  std::vector<std::string> trace;
  kx_set_debug_sink([](const TXString& t, void* s) { static_cast<std::vector<std::string>*>(s)->push_back(Utf8(t)); },
                    &trace);
  std::vector<WorldPt> ring;
  for (int i = 0; i < 301; ++i) ring.push_back(kx_polar_point(P(0, 0), i * 2 * kx_pi / 301, 10));
  KDObjectHandle group = b.add_group(cb(), container, err);
  KDObjectHandle first = b.add_polygon_saeule_3d(cb(), group, ring.data(), 301, 0, 3, 0, err);
  kx_set_debug_sink(nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Members(group).size(), 300u);  // side faces only, no floor or top
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "pio_erzeugen_par::add_polygon_saeule_3d: Anzahl Punkte > MAX_SAEULE_P3\n");

  KDObjectHandle small = b.add_group(cb(), container, err);
  b.add_circle_saeule_3d(cb(), small, P(0, 0), 0, 2, 1, 2, 0, err);
  EXPECT_EQ(Members(small).size(), 3u + 2u);  // 2 vertices become 3, with floor and top
  KDObjectHandle big = b.add_group(cb(), container, err);
  b.add_circle_saeule_3d(cb(), big, P(0, 0), 0, 2, 1, 100, 0, err);
  EXPECT_EQ(Members(big).size(), 60u + 2u);

  // A wall of two points is one face, from the second point to the first.
  KDObjectHandle wall = b.add_group(cb(), container, err);
  const WorldPt pair[2] = {P(2, 3), P(7, -1)};
  b.add_polygon_saeule_3d(cb(), wall, pair, 2, 1, 4, 0, err);
  auto wallFaces = Members(wall);
  ASSERT_EQ(wallFaces.size(), 1u);
  ASSERT_EQ(wallFaces[0]->verts3.size(), 4u);
  EXPECT_EQ(wallFaces[0]->verts3[0].x, 7);
  EXPECT_EQ(wallFaces[0]->verts3[0].y, -1);
  EXPECT_EQ(wallFaces[0]->verts3[0].z, 4);
  EXPECT_EQ(wallFaces[0]->verts3[2].x, 2);
  EXPECT_EQ(wallFaces[0]->verts3[2].z, 1);

  // A sloped floor rises along the slope direction from the reference vertex.
  KDObjectHandle sloped = b.add_group(cb(), container, err);
  const WorldPt quad[4] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
  b.slope_angle = 45;
  b.slope_direction = 0;
  b.slope_ref_vertex = 0;
  b.add_polygon_saeule_3d(cb(), sloped, quad, 4, 0, 20, 0, err);
  auto members = Members(sloped);
  ASSERT_EQ(members.size(), 6u);
  const auto& floor = members[4]->verts3;
  EXPECT_NEAR(floor[1].z, 10, 1e-9);
  EXPECT_NEAR(floor[0].z, 0, 1e-9);
  EXPECT_TRUE(err.is_ok());
}

TEST_F(KXBuilderTest, TextsLociAndMarkedLoci) {
  int16_t j = 0, a = 0;
  kx_text_anchor(0, j, a);
  EXPECT_EQ(j, 1);
  EXPECT_EQ(a, 1);
  kx_text_anchor(10, j, a);
  EXPECT_EQ(j, 1);
  kx_text_anchor(5, j, a);
  EXPECT_EQ(j, 2);
  EXPECT_EQ(a, 3);
  kx_text_anchor(9, j, a);
  EXPECT_EQ(j, 3);
  EXPECT_EQ(a, 5);

  EXPECT_EQ(b.add_text(cb(), container, P(0, 0), 5, TXString(), err), nullptr);
  EXPECT_TRUE(err.is_ok());
  KDObjectHandle t = b.add_text(cb(), container, P(1, 2), 9, TXString("Railing"), err);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(O(t)->text->justification, 3);
  EXPECT_EQ(O(t)->text->verticalAlignment, 5);

  const size_t made = host.Log().Count("ISDK::CreateText"), routine = host.Log().Count("JD_CreateText");
  KDObjectHandle wide = b.add_fitted_text(cb(), container, P(0, 0), 1, 3, 1e6, TXString("Post"), err);
  EXPECT_EQ(O(wide)->text->chars, u"Post");
  // Made through the wide interface's text creation.
  EXPECT_EQ(host.Log().Count("ISDK::CreateText"), made + 1);
  EXPECT_EQ(host.Log().Count("JD_CreateText"), routine);
  KDObjectHandle none = b.add_fitted_text(cb(), container, P(0, 0), 1, 3, 0.01, TXString("Post"), err);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(O(none)->text->chars, u"");

  kxerror ok = b.add_locus(cb(), container, -9876, 0, true);
  EXPECT_TRUE(ok.is_ok());
  size_t before = Members(container).size();
  kxerror marked = b.add_locus3d_marked(cb(), container, 1, 2, 3, true);
  EXPECT_TRUE(marked.is_ok());
  ASSERT_EQ(Members(container).size(), before + 1);
  Object* locus = Members(container).back();
  EXPECT_EQ(locus->type, kLocus3DNode);
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), Document::HandleOf(locus->id), 1402));
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), Document::HandleOf(locus->id), 1403));
}

TEST_F(KXBuilderTest, ErrorPlaceholder) {
  kxerror shown(kKXErrors, 78);
  kxerror none = fehlerobjekt_2d_erzeugen(cb(), b, 100, 50, 0, nullptr, shown);
  EXPECT_EQ(Describe(none), E(7) + "|fehlerobjekt_2d_erzeugen|parent");

  ColorRecord before;
  JD_GetDefaultColors(cb(), &before);
  // A short message fits the large frame: the frame stays.
  KDObjectHandle big = b.add_group(cb(), container, err);
  kxerror result = fehlerobjekt_2d_erzeugen(cb(), b, 1e6, 1e6, 0, big, shown);
  EXPECT_TRUE(result.is_ok());
  auto members = Members(big);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0]->type, kPolygonNode);
  EXPECT_EQ(members[1]->type, kLineNode);
  EXPECT_EQ(members[3]->type, kTextNode);
  EXPECT_EQ(members[1]->verts[0].pt.x, -5e5);

  // A message wider than the frame: the frame becomes the text's bounds
  // plus 2 % on each side, and the lines its diagonals.
  KDObjectHandle small = b.add_group(cb(), container, err);
  result = fehlerobjekt_2d_erzeugen(cb(), b, 1, 1, 0, small, shown, true);
  EXPECT_TRUE(result.is_ok());
  members = Members(small);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0]->type, kBoxNode);  // at the old frame's place
  WorldRect text{};
  gSDK->GetObjectBounds(Document::HandleOf(members[3]->id), text);
  const WorldRect& frame = members[0]->box;
  double w = text.right - text.left, h = text.top - text.bottom;
  EXPECT_NEAR(frame.left, text.left - 0.02 * w, 1e-9);
  EXPECT_NEAR(frame.top, text.top + 0.02 * h, 1e-9);
  const Object* lineA = members[1];  // plus form: first the vertical line
  EXPECT_NEAR(lineA->verts[0].pt.x, frame.right, 1e-9);
  EXPECT_NEAR(lineA->verts[1].pt.y, frame.bottom, 1e-9);
  // The text is red, and so is the pen of the objects made next.
  const uint16_t red = uint16_t(kx_rgb_to_color_index(cb(), 65535, 16383, 16383));
  EXPECT_EQ(members[3]->attrs.colors.penFore, red);
  ColorRecord after;
  JD_GetDefaultColors(cb(), &after);
  EXPECT_NE(before.penFore, red);
  EXPECT_EQ(after.penFore, red);
  EXPECT_EQ(after.fillFore, before.fillFore);
  // A zero-size plus form reports its zero-length lines.
  KDObjectHandle flat = b.add_group(cb(), container, err);
  result = fehlerobjekt_2d_erzeugen(cb(), b, 0, 10, 0, flat, kxerror(), true);
  EXPECT_EQ(Describe(result), E(78));
}

TEST_F(KXBuilderTest, ExtrudesCubesAndBodies) {
  const WorldPt collinear[3] = {P(0, 0), P(1, 1), P(2, 2)};
  EXPECT_EQ(b.add_prism(cb(), container, collinear, 3, 0, 1, true, err), nullptr);
  EXPECT_TRUE(err.is_ok());
  const WorldPt tri[3] = {P(0, 0), P(4, 0), P(0, 3)};
  KDObjectHandle prism = b.add_prism(cb(), container, tri, 3, 5, 2, true, err);
  ASSERT_NE(prism, nullptr);
  EXPECT_EQ(O(prism)->bottom, 2);
  EXPECT_EQ(O(prism)->top, 5);
  EXPECT_EQ(Members(prism).size(), 1u);

  KDObjectHandle cube = b.add_cube(cb(), container, WorldPt3{0, 0, 0}, WorldPt3{2, 3, 4}, nullptr, err);
  ASSERT_NE(cube, nullptr);
  WorldCube box;
  JD_GetObjectCube(cb(), cube, &box);
  EXPECT_NEAR(box.maxY, 3, 1e-9);
  EXPECT_NEAR(box.maxZ, 4, 1e-9);

  b.cube_as_faces = true;
  KDObjectHandle faces = b.add_group(cb(), container, err);
  EXPECT_EQ(b.add_cube(cb(), faces, WorldPt3{2, 3, 4}, WorldPt3{0, 0, 0}, nullptr, err), nullptr);
  EXPECT_EQ(Members(faces).size(), 6u);
  b.cube_as_faces = false;

  // A trapezoid prism: six faces; with equal edges the box's faces.
  KDObjectHandle trapezoid = b.add_group(cb(), container, err);
  // Edge y = 0 from x 0 to 4, edge y = 2 from x 1 to 3, heights 0 and 1,
  // given as (xa1, xa2, y1, z1, xb1, xb2, y2, z2).
  b.add_trapezoid_prism_faces(cb(), trapezoid, 0, 1, 0, 0, 4, 3, 2, 1, nullptr, err);
  auto tf = Members(trapezoid);
  ASSERT_EQ(tf.size(), 6u);
  EXPECT_EQ(tf[0]->verts3[1].x, 1);  // the slanted side from xa1 to xa2
  EXPECT_EQ(tf[0]->verts3[1].y, 2);
  EXPECT_EQ(tf[1]->verts3[0].x, 4);  // the other from xb1 to xb2
  EXPECT_EQ(tf[1]->verts3[1].x, 3);
  EXPECT_EQ(tf[3]->verts3[0].z, 1);  // the top at z2
  EXPECT_EQ(tf[2]->verts3[1].x, 4);  // the floor's edge y1 runs to xb1
  KDObjectHandle boxLike = b.add_group(cb(), container, err);
  b.add_trapezoid_prism_faces(cb(), boxLike, 0, 0, 0, 0, 4, 4, 2, 1, nullptr, err);
  ASSERT_EQ(Members(boxLike).size(), 6u);
  EXPECT_EQ(Members(boxLike)[0]->verts3[0].x, 0);  // side x = x1 first
  EXPECT_EQ(Members(boxLike)[0]->verts3[1].y, 2);

  // A box body along y from 0 to 2 occupies y from 0 to 2 after the turn.
  b.bodies_to_solids = false;
  const WorldPt profile[4] = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
  KDObjectHandle along = b.add_prism_body_y(cb(), container, profile, 4, 0, 2, nullptr, err);
  ASSERT_NE(along, nullptr);
  JD_GetObjectCube(cb(), along, &box);
  EXPECT_NEAR(box.minY, 0, 1e-9);
  EXPECT_NEAR(box.maxY, 2, 1e-9);
  EXPECT_NEAR(box.maxZ, 1, 1e-9);
  // A box body along x from 3 to 7 starts at x = 3 and is 4 long.
  const size_t cubes = host.Log().Count("ISDK::GetObjectCube"), moves = host.Log().Count("ISDK::MoveObject3D"),
               routines = host.Log().Count("JD_GetObjectCube") + host.Log().Count("JD_MoveObject3D");
  KDObjectHandle alongX = b.add_box_body_x(cb(), container, P(0, 0), P(1, 2), 3, 7, nullptr, err);
  ASSERT_NE(alongX, nullptr);
  // Laid along x through the wide interface's cube and move.
  EXPECT_EQ(host.Log().Count("ISDK::GetObjectCube"), cubes + 1);
  EXPECT_EQ(host.Log().Count("ISDK::MoveObject3D"), moves + 1);
  EXPECT_EQ(host.Log().Count("JD_GetObjectCube") + host.Log().Count("JD_MoveObject3D"), routines);
  JD_GetObjectCube(cb(), alongX, &box);
  EXPECT_NEAR(box.minX, 3, 1e-9);
  EXPECT_NEAR(box.maxX - box.minX, 4, 1e-9);
  KDObjectHandle rod = b.add_cylinder_body_x(cb(), container, P(0, 0), 0.5, 1, 3, nullptr, err);
  ASSERT_NE(rod, nullptr);
  JD_GetObjectCube(cb(), rod, &box);
  EXPECT_NEAR(box.minX, 1, 1e-9);
  EXPECT_NEAR(box.maxX - box.minX, 2, 1e-9);
  EXPECT_TRUE(err.is_ok());
}

TEST_F(KXBuilderTest, SolidsUnionSubtractionAndConversion) {
  b.bodies_to_solids = false;
  KDObjectHandle g = b.add_group(cb(), container, err);
  KDObjectHandle a = b.add_box_body(cb(), g, P(0, 0), P(2, 2), 0, 2, nullptr, err);
  KDObjectHandle c = b.add_box_body(cb(), g, P(1, 1), P(3, 3), 0, 2, nullptr, err);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(c, nullptr);

  // Conversion: nested gives the object itself; without a parent null.
  b.begin_nested();
  EXPECT_EQ(b.convert_to_solid(cb(), a, err), a);
  b.end_nested();
  KDObjectHandle loose = JD_CreateExtrude(cb(), 0, 1);
  doc().Unlink(Document::IdOf(loose));
  EXPECT_EQ(b.convert_to_solid(cb(), loose, err), nullptr);
  EXPECT_TRUE(err.is_ok());
  gSDK->SetObjectTag(a, 42);
  KDObjectHandle solid = b.convert_to_solid(cb(), a, err);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(O(solid)->type, kCSGTreeNode);
  EXPECT_EQ(gSDK->GetObjectTag(solid), 42);
  EXPECT_EQ(JD_GetParentObject(cb(), solid), g);

  // Union: at the stacking place of the first object's neighbour, directly
  // in front of it, when the neighbour is neither operand (the solid is
  // last, so the result goes right after the neighbour).
  const size_t unions = host.Log().Count("ISDK::UniteSolids"), cuts = host.Log().Count("ISDK::SubtractSolids"),
               routines = host.Log().Count("JD_AddSolid") + host.Log().Count("JD_Routine341");
  KDObjectHandle united = b.unite_solids(cb(), g, a, solid, err);
  ASSERT_NE(united, nullptr);
  EXPECT_TRUE(err.is_ok());
  EXPECT_EQ(host.Log().Count("ISDK::UniteSolids"), unions + 1);
  auto members = Members(g);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(Document::HandleOf(members[1]->id), c);
  EXPECT_EQ(Document::HandleOf(members[2]->id), united);
  // Adjacent operands (the union stands right in front of c): the result is
  // added to the container.
  united = b.unite_solids(cb(), g, c, united, err);
  EXPECT_EQ(Document::HandleOf(Members(g).back()->id), united);
  WorldCube box;
  JD_GetObjectCube(cb(), united, &box);
  EXPECT_NEAR(box.minX, 0, 1e-9);
  EXPECT_NEAR(box.maxX, 3, 1e-9);

  // Subtraction: a missing second object leaves the first untouched; a
  // missing first one gives nothing.
  EXPECT_EQ(b.subtract_solids(cb(), g, a, nullptr, err), a);
  EXPECT_EQ(b.subtract_solids(cb(), g, nullptr, c, err), nullptr);
  EXPECT_TRUE(err.is_ok());
  KDObjectHandle cut = b.subtract_solids(cb(), g, a, c, err);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(host.Log().Count("ISDK::SubtractSolids"), cuts + 1);
  EXPECT_EQ(host.Log().Count("JD_AddSolid") + host.Log().Count("JD_Routine341"), routines);
  JD_GetObjectCube(cb(), cut, &box);
  EXPECT_NEAR(box.maxX, 2, 1e-9);

  // A subtraction that removes everything: error 49, nothing placed.
  KDObjectHandle inner = b.add_box_body(cb(), g, P(0, 0), P(2, 2), 0, 2, nullptr, err);
  size_t before = Members(g).size();
  kxerror empty;
  EXPECT_EQ(b.subtract_solids(cb(), g, inner, a, empty), nullptr);
  EXPECT_EQ(Describe(empty), E(49));
  EXPECT_EQ(Members(g).size(), before);
  // An operand that is not a solid: error 50 with the host's code.
  KDObjectHandle line = b.add_line(cb(), g, P(0, 0), P(1, 1), err);
  kxerror bad;
  EXPECT_EQ(b.unite_solids(cb(), g, a, line, bad), nullptr);
  EXPECT_EQ(Describe(bad), E(50) + "|3");
  // Merging: the partner is the first other extrude or solid of the tag,
  // never the new body itself.
  KDObjectHandle m = b.add_group(cb(), g, err);
  KDObjectHandle body = b.add_box_body(cb(), m, P(0, 0), P(1, 1), 0, 1, nullptr, err);
  KDObjectHandle partner = b.add_box_body(cb(), m, P(0.5, 0), P(2, 1), 0, 1, nullptr, err);
  gSDK->SetObjectTag(body, 5);
  gSDK->SetObjectTag(partner, 5);
  kxerror merged;
  KDObjectHandle joined = b.merge_with_tagged_solid(cb(), body, m, 5, merged);
  EXPECT_TRUE(merged.is_ok()) << Describe(merged);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(O(joined)->type, kCSGTreeNode);
  EXPECT_EQ(gSDK->GetObjectTag(joined), 5);
  JD_GetObjectCube(cb(), joined, &box);
  EXPECT_NEAR(box.maxX, 2, 1e-9);
  // Cutting an extrude by a profile replaces its profile.
  KDObjectHandle cutGroup = b.add_group(cb(), g, err);
  KDObjectHandle slab = b.add_box_body(cb(), cutGroup, P(0, 0), P(4, 4), 0, 1, nullptr, err);
  const WorldPt tri[3] = {P(0, 0), P(4, 0), P(0, 4)};
  EXPECT_EQ(b.cut_profile(cb(), slab, tri, 3, 0, 1, nullptr, err), slab);
  ASSERT_EQ(Members(slab).size(), 1u);
  EXPECT_EQ(Members(slab)[0]->verts.size(), 3u);
  EXPECT_EQ(b.cut_profile(cb(), slab, tri, 0, 0, 1, nullptr, err), slab);
  // A union whose first object is the last of its container is added.
  KDObjectHandle last = b.add_box_body(cb(), g, P(5, 5), P(6, 6), 0, 1, nullptr, err);
  KDObjectHandle tail = b.unite_solids(cb(), g, last, c, err);
  EXPECT_EQ(Document::HandleOf(Members(g).back()->id), tail);
}

}  // namespace
}  // namespace kxtest

#include "ydfc/objects/YDWallObj.h"

namespace kxtest {
namespace {

TEST_F(KXBuilderTest, ErrorTextInAWallOpeningFitsTheRoom) {
  KDObjectHandle wall = JD_CreateWall(cb(), kx_point(0, 0), kx_point(100, 0), 10);
  Object& pio = doc().NewObject(kParametricNode);
  doc().LinkAtEnd(pio.id, Document::IdOf(wall), ListKind::Members);
  KDObjectHandle opening = Document::HandleOf(pio.id);
  YDFC::YDObjects::WallBreakRecord brk;
  brk.offset = 50;
  brk.SetObject(opening);
  YDFC::YDObjects::YDWallObj(wall).AddSymbolBreak(brk);

  kxerror shown(kKXErrors, 78);
  KDObjectHandle text = nullptr;
  ColorRecord before{}, after{}, own{};
  JD_GetDefaultColors(cb(), &before);
  // The climb to the wall and the wall's length go through the wide
  // interface.
  const size_t climbs = host.Log().Count("ISDK::GetParentObject");
  const size_t ends = host.Log().Count("ISDK::GetLineEndpoints");
  kx_place_error_text(shown, kx_point(0, 0), opening, text);
  ASSERT_NE(text, nullptr);
  EXPECT_GT(host.Log().Count("ISDK::GetParentObject"), climbs);
  EXPECT_EQ(host.Log().Count("ISDK::GetLineEndpoints"), ends + 1);
  // Exactly the message (the starting character is gone), in red; the
  // document's defaults are as they were.
  TXString wanted, got;
  shown.get_message(wanted);
  gSDK->GetTextString(got, text);
  EXPECT_EQ(Utf8(got), Utf8(wanted));
  JD_GetColors(cb(), text, &own);
  EXPECT_EQ(own.penFore, uint16_t(kx_rgb_to_color_index(cb(), 65535, 16383, 16383)));
  EXPECT_EQ(own.fillFore, before.fillFore);  // only the foreground is red
  JD_GetDefaultColors(cb(), &after);
  // The same colours, handed back as their table entries.
  EXPECT_EQ(after.penFore, uint16_t(kx_color_to_table(cb(), int16_t(before.penFore))));
  EXPECT_EQ(after.fillFore, uint16_t(kx_color_to_table(cb(), int16_t(before.fillFore))));
  EXPECT_TRUE(kx_same_color(int16_t(after.penFore), int16_t(before.penFore)));
  WorldRect box;
  gSDK->GetObjectBounds(text, box);
  // room = min(50, 50) x 0.75 x 2 = 75
  EXPECT_NEAR(box.right - box.left, 75, 1e-6);

  // Outside a wall the text keeps its size.
  KDObjectHandle free = b.add_group(cb(), container, err);
  KDObjectHandle plain = nullptr;
  kx_place_error_text(shown, kx_point(0, 0), free, plain);
  gSDK->GetObjectBounds(plain, box);
  EXPECT_GT(box.right - box.left, 75);
  kx_place_error_text(kxerror(), kx_point(0, 0), free, plain);
  EXPECT_EQ(plain, nullptr);
  // An undefined coordinate places nothing.
  for (const WorldPt& at : {kx_point(-9876, 0), kx_point(0, -9876)}) {
    plain = text;
    kx_place_error_text(shown, at, free, plain);
    EXPECT_EQ(plain, nullptr);
  }
  // The text is centred on the position along x and raised by half its
  // height, with no fill.
  kx_place_error_text(shown, kx_point(1000, 500), free, plain);
  ASSERT_NE(plain, nullptr);
  kx_get_object_bounds(cb(), plain, box, false);
  EXPECT_NEAR((box.left + box.right) / 2, 1000, 1e-6);
  EXPECT_GT(box.right - box.left, 0);
  EXPECT_EQ(gSDK->GetFillPattern(plain), 0);

  // The text's width setting is 100 mm in the document's units (here
  // inches), and the message keeps its place.
  kx_set_host_variable_real(gHostCallBack, 152, 1.0, true);
  kx_place_error_text(shown, kx_point(0, 0), free, plain);
  ASSERT_NE(plain, nullptr);
  const Object* t = doc().Find(Document::IdOf(plain));
  ASSERT_TRUE(t && t->text);
  EXPECT_NEAR(t->text->value541, 100 / 25.4, 1e-12);
  TXString message;
  shown.get_message(message);
  TXString placed;
  gSDK->GetTextString(placed, plain);
  EXPECT_EQ(Utf8(placed), Utf8(message));
}

}  // namespace
}  // namespace kxtest
