// Slab parameter sets and object measures: the thickness parts by miter
// type, heights and bounding planes, a sloped slab's area, outline length
// and volume against a hand calculation, the member polygons, and the
// lengths, perimeters and areas of lines, arcs, circles and polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxmeasures.h"
#include "kx/kxobjectmeasures.h"
#include "kx/kxslabtype.h"
#include "kx/kxstampunit.h"
#include "kx/kxunit.h"
#include "ydhost/Extensions.h"
#include "ydhost/Document.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace kxtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Points by x and y (the host's point keeps y first).
WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x, p.y = y;
  return p;
}

class KXSlabMeasuresTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
  void Run(const std::string& line) {
    if (!session) session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    EXPECT_EQ(session->RunLine(line), 0) << line << ": " << session->lastError;
  }
  KDObjectHandle Named(const std::string& label) { return ydhost::Extensions::Of(host).named.at(label); }
  // A 4 m by 3 m slab whose bearing line is the x axis, rising 1 in 2
  // towards +y, 200 mm thick, its bearing line at 100 mm.
  KDObjectHandle SlopedSlab(int kind = 1) {
    Run("roof r 0 0 4000 0 4000 3000 0 3000");
    Run("roof-face f r axis 0 0 4000 0 up 0 1000 slope 1 2 elevation 100 values 200 " + std::to_string(kind) +
        " outline 0 0 4000 0 4000 3000 0 3000");
    return Named("f");
  }
  KDObjectHandle Polygon(std::initializer_list<std::pair<double, double>> pts, bool closed) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (const auto& q : pts) JD_AddPolyVertex(cb(), p, Pt(q.first, q.second), 0, 0, false);
    JD_SetPolyClosed(cb(), p, closed);
    return p;
  }
  KDObjectHandle Arc(double r, double start, double sweep, bool filled) {
    KDObjectHandle a = JD_CreateArc(cb(), WorldRect{r, -r, -r, r}, start, sweep);
    gSDK->SetFillPattern(a, filled ? 1 : 0);
    return a;
  }
};

TEST_F(KXSlabMeasuresTest, ThicknessPartsByMiterType) {
  struct Row {
    double rise, run, thickness;
    int16_t miter;
    double vEdge, upperShare;  // share of the horizontal thickness above
  };
  const Row rows[] = {
      {1, 1, 0.2, 1, 1, 1.0},  {1, 1, 0.2, 4, 1, 1.0},   {1, 1, 0.2, 2, 1, 0.0},
      {1, 1, 0.2, 3, 0.5, 0.5},  // t = 1: halves
      {1, 2, 0.3, 3, 0.5, 2.0 / 3.0},  // t = tan(pi/2 - atan(1/2)) * tan(pi/4) = 2
  };
  for (const Row& r : rows) {
    kx_slab_type s;
    s.rise = r.rise, s.run = r.run, s.thickness = r.thickness, s.miter_type = r.miter, s.v_edge = r.vEdge;
    s.update_parts();
    const double h = r.thickness / std::cos(std::atan2(r.rise, r.run));
    EXPECT_DOUBLE_EQ(s.angle, std::atan2(r.rise, r.run));
    EXPECT_DOUBLE_EQ(s.horizontal_thickness, h);
    EXPECT_NEAR(s.upper_part, h * r.upperShare, 1e-12) << r.miter;
    EXPECT_NEAR(s.lower_part, h * (1 - r.upperShare), 1e-12) << r.miter;
  }
  // Miter types beyond 1 to 4 leave the parts as they were.
  kx_slab_type other;
  other.rise = 1, other.run = 1, other.thickness = 1, other.miter_type = 7, other.upper_part = 5;
  other.update_parts();
  EXPECT_EQ(other.upper_part, 5);
}

TEST_F(KXSlabMeasuresTest, HeightsAndPlanes) {
  kx_slab_type s;
  s.p1 = Pt(0, 0), s.p2 = Pt(4000, 0), s.upsl = Pt(0, -1000);  // rises towards -y
  s.rise = 1, s.run = 2, s.axis_height = 100, s.thickness = 200, s.miter_type = 2, s.slab_kind = 1;
  s.update_parts();
  const double h = 200 * std::sqrt(5.0) / 2;
  EXPECT_DOUBLE_EQ(s.height_at(cb(), nullptr, Pt(2000, 0), 0), 100);
  EXPECT_DOUBLE_EQ(s.height_at(cb(), nullptr, Pt(2000, -1000), 0), 600);
  EXPECT_DOUBLE_EQ(s.height_at(cb(), nullptr, Pt(2000, 1000), 0), -400);
  EXPECT_DOUBLE_EQ(s.height_at(cb(), nullptr, Pt(0, -1), 0), 100.5);
  EXPECT_DOUBLE_EQ(s.height_at(cb(), nullptr, Pt(0, 0), 1), 100 - h);
  EXPECT_DOUBLE_EQ(s.height_at(cb(), nullptr, Pt(0, 0), 2), 100);
  s.update_planes(cb(), nullptr);
  EXPECT_DOUBLE_EQ(s.bearing_angle, 0);
  // The lower plane (record 1) through the same points as height_at side 1.
  EXPECT_NEAR(s.plane_height_at(Pt(1234, -2000), 1), 100 + 1000 - h, 1e-6);
  EXPECT_NEAR(s.plane_height_at(Pt(-500, 300), 0), 100 - 150, 1e-6);
  EXPECT_EQ(s.plane_height_at(Pt(0, 0), 2), -9876);
}

TEST_F(KXSlabMeasuresTest, SlopedSlabMeasuresAgainstAHandCalculation) {
  KDObjectHandle f = SlopedSlab();
  ASSERT_TRUE(kx_slab_type::is_sloped_slab(cb(), f));
  kx_slab_type s;
  s.read_from_object(cb(), f);
  EXPECT_EQ(s.p2.x, 4000);
  EXPECT_EQ(s.upsl.y, 1000);
  EXPECT_EQ(s.thickness, 200);
  EXPECT_EQ(s.axis_height, 100);
  EXPECT_EQ(s.rise, 1);
  EXPECT_EQ(s.run, 2);
  s.compute_measures(cb());
  // Plan 12 m2 on a slope of 1 in 2: 12 * sqrt(5) / 2 m2.
  const double slopedMm2 = 12e6 * std::sqrt(5.0) / 2;
  double want = slopedMm2;
  kx_mm2_to_document_area(cb(), want);
  EXPECT_NEAR(s.sloped_area, want, 1e-9 * want);
  // Two edges along the bearing line (4 m) and two across it, each 3 m on
  // the slope: 3 * sqrt(1 + 1/4).
  EXPECT_NEAR(s.edge_length, 8000 + 2 * 3000 * std::sqrt(1.25), 1e-6);
  // Volume: sloped area times thickness, in the document's cubic units.
  kxunit units;
  units.load_document_units(cb());
  const double mm = units.mm_per_unit();
  EXPECT_NEAR(s.volume, slopedMm2 * 200 / (mm * mm * mm), 1e-6 * s.volume);

  double area = 0, edges = 0, volume = 0;
  kx_slab_type::slab_measures(cb(), f, area, edges, volume);
  EXPECT_NEAR(edges, (8000 + 6000 * std::sqrt(1.25)) / mm, 1e-6);
  EXPECT_NEAR(kx_object_perimeter(cb(), f), 8000 + 6000 * std::sqrt(1.25), 1e-6);
  EXPECT_EQ(kx_slab_thickness_value(cb(), f), 200);

  // Heights through the object's own set; not sloped: -1.
  EXPECT_DOUBLE_EQ(kx_slab_type::slab_height_at(cb(), f, Pt(0, 1000), 0), 600);
  // Written back with a miter type, the parts follow; the slab is drawn
  // with its own selection state.
  auto& drawn = ydhost::ToolState::Of(host).feedback;
  JD_SetObjectSelected(cb(), f, false);
  drawn.clear();
  s.miter_type = 2;
  s.write_to_object(cb(), f);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().op, "object");
  EXPECT_EQ(drawn.back().object, f);
  EXPECT_FALSE(drawn.back().flag);
  JD_SetObjectSelected(cb(), f, true);
  s.write_to_object(cb(), f);
  EXPECT_TRUE(drawn.back().flag);
  const double c = std::cos(std::atan2(1.0, 2.0));
  EXPECT_EQ(kx_slab_type::thickness_part(cb(), f, 2), 0);
  EXPECT_DOUBLE_EQ(kx_slab_type::thickness_part(cb(), f, 1), 200 / c);
  EXPECT_DOUBLE_EQ(kx_slab_type::slab_height_at(cb(), f, Pt(0, 0), 1), 100 - 200 / c);
  EXPECT_DOUBLE_EQ(kx_slab_type::slab_height_at(f, Pt(0, 0)), 100 - 200 / c);  // side 1, the module's call-back
  kx_slab_type back;
  back.read_from_object(cb(), f);
  EXPECT_EQ(back.miter_type, 2);
  EXPECT_DOUBLE_EQ(back.lower_part, 200 / c);

  Run("roof-face g r axis 0 0 4000 0 up 0 1000 slope 1 2 values 200 0 outline 0 0 10 0 10 10");
  EXPECT_FALSE(kx_slab_type::is_sloped_slab(cb(), Named("g")));
  EXPECT_EQ(kx_slab_type::slab_height_at(cb(), Named("g"), Pt(0, 0), 1), -1.0);
  EXPECT_EQ(kx_slab_type::thickness_part(cb(), Named("g"), 1), -1.0);
}

TEST_F(KXSlabMeasuresTest, MemberPolygons) {
  KDObjectHandle f = SlopedSlab();
  kx_slab_type_ext s;
  s.read_from_object(cb(), f);
  ASSERT_EQ(s.member_count(), 1);
  EXPECT_EQ(s.m_slab, f);
  ASSERT_EQ(s.member_point_count(0), 4);
  EXPECT_EQ(s.member_point(0, 2).x, 4000);
  EXPECT_EQ(s.member_point(0, 2).y, 3000);
  EXPECT_EQ(s.member_point(0, 4).x, 1e100);
  EXPECT_EQ(s.member_point(1, 0).x, 1e100);
  int16_t member = 0, edge = 0;
  s.nearest_member_edge(Pt(3990, 1500), member, edge);
  EXPECT_EQ(member, 0);
  EXPECT_EQ(edge, 1);  // from (4000, 0) to (4000, 3000)
  s.nearest_member_edge(Pt(10, 1500), member, edge);
  EXPECT_EQ(edge, 3);  // the closing edge back to point 0
  kx_slab_type_ext none;
  none.nearest_member_edge(Pt(0, 0), member, edge);
  EXPECT_EQ(member, -1);
  EXPECT_EQ(edge, -1);

  // The member rewritten as a triangle: exactly its three points; the slab
  // drawn with its selection state.
  const WorldPt triangle[3] = {Pt(0, 0), Pt(2000, 0), Pt(1000, 1500)};
  auto& drawn = ydhost::ToolState::Of(host).feedback;
  JD_SetObjectSelected(cb(), f, false);
  drawn.clear();
  ASSERT_TRUE(s.set_member_polygon(cb(), 0, triangle, 3));
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().object, f);
  EXPECT_FALSE(drawn.back().flag);
  KDObjectHandle poly = gSDK->GetFirstMemberObject(f);
  ASSERT_EQ(JD_GetPolyVertexCount(cb(), poly), 3);
  for (int16_t k = 1; k <= 3; ++k) {
    WorldPt p;
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(cb(), poly, k, &p, &type, &radius);
    EXPECT_EQ(p.x, triangle[k - 1].x) << k;
    EXPECT_EQ(p.y, triangle[k - 1].y) << k;
  }
  EXPECT_FALSE(s.set_member_polygon(cb(), 0, triangle, 2));
  EXPECT_FALSE(s.set_member_polygon(cb(), 1, triangle, 3));
  kx_slab_type_ext again;
  again.read_from_object(cb(), f);
  EXPECT_EQ(again.member_point_count(0), 3);

  // A member that cannot be made a polygon (a polyline without points)
  // ends the walk: the member after it keeps no points.
  {
    ydhost::Document& doc = host.Doc();
    const ydhost::ObjectId slab = ydhost::Document::IdOf(f);
    doc.NewObject(ydhost::kPolylineNode, slab);
    const ydhost::ObjectId later = doc.NewObject(ydhost::kPolylineNode, slab).id;
    for (const WorldPt& p : triangle) doc.Change(later).verts.push_back(ydhost::Vertex{p});
    doc.Change(later).closed = true;
    kx_slab_type_ext walk;
    walk.read_from_object(cb(), f);
    ASSERT_EQ(walk.member_count(), 3);
    EXPECT_EQ(walk.member_point_count(0), 3);
    EXPECT_EQ(walk.member_point_count(1), 0);
    EXPECT_EQ(walk.member_point_count(2), 0);
  }

  // A member the host cannot convert is refused and leaves nothing behind:
  // the copy of its shape kept for the end goes again.
  {
    ydhost::Document& doc = host.Doc();
    const ydhost::ObjectId lone = doc.NewObject(ydhost::kPolylineNode).id;
    const ydhost::ObjectId first = doc.NewObject(ydhost::kLocusNode).id;
    const ydhost::ObjectId shape = doc.NewObject(ydhost::kBoxNode).id;
    for (ydhost::ObjectId aux : {first, shape}) {
      doc.Unlink(aux);
      doc.LinkAtEnd(aux, lone, ydhost::ListKind::Aux);
    }
    kx_slab_type_ext refused;
    refused.add_member(ydhost::Document::HandleOf(lone));
    const size_t objects = doc.Size();
    EXPECT_FALSE(refused.set_member_polygon(cb(), 0, triangle, 3));
    EXPECT_EQ(doc.Size(), objects);
  }

  // Not sloped: no members read.
  Run("roof-face g r axis 0 0 4000 0 up 0 1000 slope 1 2 values 200 2 outline 0 0 10 0 10 10");
  kx_slab_type_ext flat;
  flat.read_from_object(cb(), Named("g"));
  EXPECT_EQ(flat.member_count(), 0);
  EXPECT_TRUE(kx_collect_slab_members(cb(), Named("g"), &flat, nullptr));
  EXPECT_EQ(flat.member_count(), 1);
  EXPECT_FALSE(kx_collect_slab_members(cb(), JD_CreatePolygon(cb()), &flat, nullptr));
  EXPECT_EQ(flat.member_count(), 0);

  // At most five members and twenty points.
  kx_slab_type_ext table;
  for (int i = 0; i < 7; ++i) table.add_member(f);
  EXPECT_EQ(table.member_count(), 5);
  for (int i = 0; i < 25; ++i) table.add_member_point(4, Pt(double(i), 0));
  EXPECT_EQ(table.member_point_count(4), 20);
  EXPECT_EQ(table.member_point(4, 19).x, 19);
}

TEST_F(KXSlabMeasuresTest, LengthsPerimetersAndAreas) {
  const double quarter = 10 * 2 * kPi / 4;
  struct Row {
    const char* what;
    KDObjectHandle h;
    double length, perimeter;
    bool hasArea;
  };
  KDObjectHandle open = Polygon({{0, 0}, {30, 0}, {30, 40}}, false);
  KDObjectHandle openFilled = Polygon({{0, 0}, {30, 0}, {30, 40}}, false);
  gSDK->SetFillPattern(openFilled, 1);
  gSDK->SetFillPattern(open, 0);
  const Row rows[] = {
      {"line", JD_CreateLine(cb(), Pt(0, 0), Pt(30, 40)), 50, 50, false},
      {"circle", JD_CreateOval(cb(), WorldRect{10, -10, -10, 10}), -9876, 20 * kPi, true},
      // (the host answers no area for arcs short of a circle)
      {"pie slice", Arc(10, 0, 90, true), quarter, 20 + quarter, false},
      {"open arc", Arc(10, 0, 90, false), quarter, quarter, false},
      {"full arc", Arc(10, 0, 360, true), 20 * kPi, 20 * kPi, true},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(kx_object_length(cb(), r.h), r.length, 1e-9) << r.what;
    EXPECT_NEAR(kx_object_perimeter(cb(), r.h), r.perimeter, 1e-9) << r.what;
    EXPECT_EQ(kx_object_area(cb(), r.h) != -9876, r.hasArea) << r.what;
  }
  // Open without fill: no area whatever the host says; closed: the host's.
  EXPECT_EQ(kx_object_area(cb(), open), -9876);
  JD_SetPolyClosed(cb(), openFilled, true);
  const double area = kx_object_area(cb(), openFilled);
  double want = 600;  // the closed triangle, in square millimetres
  kx_mm2_to_document_area(cb(), want);
  EXPECT_NEAR(area, want, 1e-9 * want);
  EXPECT_EQ(kx_object_length(cb(), nullptr), -9876);
  // A curve from its first parameter to its last: a polyline's length.
  KDObjectHandle curve = JD_Routine821(cb(), Polygon({{0, 0}, {30, 0}, {30, 40}}, false), false);
  ASSERT_TRUE(curve);
  ASSERT_EQ(gSDK->GetObjectType(curve), 111);
  EXPECT_NEAR(kx_object_length(cb(), curve), 70, 1e-9);
  EXPECT_NEAR(kx_object_perimeter(cb(), curve), 70, 1e-9);
  EXPECT_FALSE(kx_object_can_have_area(JD_CreateLine(cb(), Pt(0, 0), Pt(1, 1))));
  // The host is asked through the measures' own operations: the curve's
  // segments, parameters and length, an unfilled arc's sweep, a filled
  // arc's fill through the numbered routine, the volume.
  auto asked = [&](const char* name) { return host.Log().Count(name); };
  const size_t lengths = asked("ISDK::GetCurveLength"), ranges = asked("ISDK::GetCurveParameterRange");
  kx_object_length(cb(), curve);
  EXPECT_EQ(asked("ISDK::GetCurveLength"), lengths + 1);
  EXPECT_EQ(asked("ISDK::GetCurveParameterRange"), ranges + 1);
  const size_t sweeps = asked("ISDK::GetArcSweep"), fills = asked("JD_GetFillPattern");
  EXPECT_EQ(kx_object_area(cb(), rows[3].h), -9876);
  EXPECT_EQ(asked("ISDK::GetArcSweep"), sweeps + 1);
  kx_object_perimeter(cb(), rows[2].h);
  EXPECT_EQ(asked("JD_GetFillPattern"), fills + 1);
  const size_t volumes = asked("ISDK::GetHostVolume");
  EXPECT_EQ(kx_object_volume(cb(), rows[0].h), -9876);
  EXPECT_EQ(asked("ISDK::GetHostVolume"), volumes + 1);

  // The measured-quantity records from objects; a null object is error 7.
  flaeche_umfang_berechnen_parameter p;
  const size_t closedAsked = asked("JD_GetPolyClosed");
  EXPECT_TRUE(p.umfang_ermitteln(cb(), open, nullptr, true).is_ok());
  EXPECT_DOUBLE_EQ(p.get_base_value(), 70);
  EXPECT_EQ(asked("JD_GetPolyClosed"), closedAsked + 1);  // the numbered routine gives the closed state
  EXPECT_TRUE(p.umfang_ermitteln(cb(), open, nullptr, false).is_ok());
  EXPECT_DOUBLE_EQ(p.get_base_value(), kx_object_perimeter(cb(), open));
  EXPECT_TRUE(p.laenge_ermitteln(cb(), JD_CreateLine(cb(), Pt(0, 0), Pt(3000, 4000)), nullptr).is_ok());
  EXPECT_DOUBLE_EQ(p.get_si_value(), 5);
  p.m_base = 1;
  EXPECT_EQ(Describe(p.flaeche_ermitteln(cb(), nullptr, nullptr)),
            std::string(kKXErrors) + "|7|flaeche_umfang_berechnen_parameter::flaeche_ermitteln|KDObjectHandle h");
  EXPECT_EQ(p.m_base, 1);
  EXPECT_TRUE(p.flaeche_ermitteln(cb(), JD_CreateLine(cb(), Pt(0, 0), Pt(1, 1)), nullptr).is_ok());
  EXPECT_EQ(p.m_base, -9876);
  volumen_berechnen_parameter v;
  EXPECT_EQ(Describe(v.volumen_ermitteln(cb(), nullptr, nullptr)),
            std::string(kKXErrors) + "|7|volumen_berechnen_parameter::volumen_ermitteln|KDObjectHandle h");
}

}  // namespace
}  // namespace kxtest
