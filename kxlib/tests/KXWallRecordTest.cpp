// The KX wall record against the host's walls: the corners of straight walls
// (left is counter-clockwise from the direction), round walls in either
// order of their end points, the break list with the opening quantities of
// symbol breaks (2D and 3D symbols, a symbol break without a symbol, other
// kinds untouched), writing a break back byte for byte, and the 2D extent
// of an object with its members; the intersection set of two walls; the X
// join and the half break.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxwallintersections.h"
#include "kx/kxwalljoins.h"
#include "kx/kxwallrecord.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

constexpr double kEps = 1e-9;

class KXWallRecordTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
  // Runs an L join and answers the KX trace lines it wrote.
  std::vector<std::string> TracedLJoin(wand_info& A, wand_info& B, const wsi& set, const kx_wall_join_options& o) {
    std::vector<std::string> trace;
    kx_set_debug_sink(
        [](const TXString& t, void* sink) { static_cast<std::vector<std::string>*>(sink)->push_back(Utf8(t)); },
        &trace);
    kx_l_join(cb(), A, B, set, o);
    kx_set_debug_sink(nullptr, nullptr);
    return trace;
  }
  // The straight wall a along +x past the start (1000, 0) of the quarter
  // round wall r about the origin, both 200 thick, and their crossings.
  void StraightPastRoundStart(wand_info& A, wand_info& B, wsi& set) {
    StraightAndRound("wall a 0 0 1300 0 thickness 200",
                     "wall r 1000 0 0 1000 thickness 200 through 707.10678118654752 707.10678118654752", A, B, set);
  }
  // The walls a and r the two session lines make, read, and their crossings.
  void StraightAndRound(const std::string& a, const std::string& r, wand_info& A, wand_info& B, wsi& set) {
    Run(a);
    Run(r);
    ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("r")));
    set.compute(A, B);
  }
  void Run(const std::string& line) {
    if (!session) session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    EXPECT_EQ(session->RunLine(line), 0) << line << ": " << session->lastError;
  }
  KDObjectHandle Named(const std::string& label) { return ydhost::Extensions::Of(host).named.at(label); }
  ydhost::Object* Obj(const std::string& label) { return host.Doc().Get(Named(label)); }
  template <class... W>
  static void w_free(W&... walls) {
    (walls.m_breaks.free_storage(), ...);
  }
};

#define EXPECT_PT(p, X, Y)           \
  do {                               \
    EXPECT_NEAR((p).x, (X), kEps);   \
    EXPECT_NEAR((p).y, (Y), kEps);   \
  } while (0)

TEST_F(KXWallRecordTest, StraightWallCorners) {
  // Along +x and along (3, 4): left is a quarter turn counter-clockwise.
  Run("wall w 0 0 1000 0 thickness 200");
  Run("wall d 0 0 300 400 thickness 100");
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("w")));
  EXPECT_FALSE(w.is_round);
  EXPECT_NEAR(w.direction, 0, kEps);
  EXPECT_NEAR(w.left_direction, M_PI / 2, kEps);
  EXPECT_NEAR(w.right_direction, -M_PI / 2, kEps);
  EXPECT_NEAR(w.length, 1000, kEps);
  EXPECT_NEAR(w.thickness, 200, kEps);
  EXPECT_NEAR(w.half_thickness, 100, kEps);
  EXPECT_PT(w.left_start, 0, 100);
  EXPECT_PT(w.right_start, 0, -100);
  EXPECT_PT(w.left_end, 1000, 100);
  EXPECT_PT(w.right_end, 1000, -100);
  EXPECT_PT(w.saved_right_end, 1000, -100);
  EXPECT_EQ(w.m_breaks.count(), 0);
  EXPECT_NEAR(w.m_breaks.depth, 200, kEps) << "the list's depth is the thickness also without breaks";

  ASSERT_TRUE(w.read(cb(), Named("d")));
  EXPECT_NEAR(w.direction, std::atan2(400, 300), kEps);
  EXPECT_NEAR(w.length, 500, kEps);
  EXPECT_PT(w.left_start, -40, 30);
  EXPECT_PT(w.right_start, 40, -30);
  EXPECT_PT(w.left_end, 260, 430);
  EXPECT_PT(w.right_end, 340, 370);
  w.m_breaks.free_storage();
}

TEST_F(KXWallRecordTest, RoundWallStartsAtTheArcsStartInEitherOrder) {
  // A quarter circle of radius 1000 about the origin, given counter-
  // clockwise and clockwise: start lies at the arc's start (1000, 0) both
  // times, left is the inner side.
  const std::string through = " through 707.10678118654752 707.10678118654752";
  Run("wall ccw 1000 0 0 1000 thickness 200" + through);
  Run("wall cw 0 1000 1000 0 thickness 200" + through);
  for (const char* label : {"ccw", "cw"}) {
    SCOPED_TRACE(label);
    wand_info w;
    ASSERT_TRUE(w.read(cb(), Named(label)));
    EXPECT_TRUE(w.is_round);
    EXPECT_NEAR(w.direction, 0, kEps);
    EXPECT_NEAR(w.left_direction, 0, kEps);
    EXPECT_PT(w.arc.centre, 0, 0);
    EXPECT_NEAR(w.arc.radius_x, 1000, 1e-6);
    EXPECT_NEAR(w.arc.start, 0, 1e-6);
    EXPECT_NEAR(w.arc.sweep, 90, 1e-6);
    EXPECT_NEAR(w.length, 1000 * M_PI / 2, 1e-6);
    EXPECT_NEAR(w.start.x, 1000, 1e-6);
    EXPECT_NEAR(w.start.y, 0, 1e-6);
    EXPECT_NEAR(w.end.x, 0, 1e-6);
    EXPECT_NEAR(w.end.y, 1000, 1e-6);
    EXPECT_NEAR(w.left_start.x, 900, 1e-6);
    EXPECT_NEAR(w.right_start.x, 1100, 1e-6);
    EXPECT_NEAR(w.left_end.y, 900, 1e-6);
    EXPECT_NEAR(w.right_end.y, 1100, 1e-6);
  }
}

TEST_F(KXWallRecordTest, NotAWallReadsAsAResetRecord) {
  Run("rect r 0 0 10 10");
  wand_info w;
  EXPECT_FALSE(w.read(cb(), Named("r")));
  EXPECT_FALSE(w.read(cb(), nullptr));
  EXPECT_EQ(w.wall, nullptr);
  EXPECT_PT(w.left_start, kx_wall_undefined, kx_wall_undefined);
  EXPECT_EQ(w.thickness, 0);
}

TEST_F(KXWallRecordTest, BreakQuantities) {
  // A 2D window 80 wide (from -40), a 3D door 90 wide and 2100 high, a
  // symbol break whose data holds no symbol, and a peak break of kind 3.
  Run("wall w 0 0 3000 0 thickness 200 peak top 2500 3200");
  Run("rect pane -40 -10 40 10");
  Run("scene-symbol Window pane");
  Run("scene-place-symbol win Window 0 0");
  Run("wall-symbol w win 500");
  Run("scene-extrude leaf 0 2100 0 -5 90 -5 90 5 0 5");
  Run("scene-symbol Door leaf");
  Run("scene-place-symbol door Door 0 0");
  Run("wall-symbol w door 1500");
  double at = 2000;
  alignas(8) uint8_t empty[32] = {};
  ASSERT_GE(JD_AddWallBreak(cb(), Named("w"), at, 1, empty), 0);

  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("w")));
  ASSERT_EQ(w.m_breaks.count(), 4);
  const wand_break& window = *w.m_breaks.at(0);
  EXPECT_EQ(window.kind, 1);
  EXPECT_EQ(window.index, 0);
  EXPECT_NEAR(window.offset, 500, kEps);
  EXPECT_EQ(window.symbol, Named("win"));
  EXPECT_NEAR(window.width, 80, kEps);
  EXPECT_NEAR(window.depth, 200, kEps);
  EXPECT_NEAR(window.centre_offset, 0, kEps);
  EXPECT_NEAR(window.plan_area, 16000, kEps);
  EXPECT_NEAR(window.plan_perimeter, 560, kEps);
  EXPECT_NEAR(window.volume, 0, kEps) << "a 2D symbol has no height";
  EXPECT_NEAR(window.face_area_1, 0, kEps);

  const wand_break& door = *w.m_breaks.at(1);
  EXPECT_NEAR(door.width, 90, kEps);
  EXPECT_NEAR(door.centre_offset, 45, kEps);
  EXPECT_NEAR(door.volume, 2100.0 * 200 * 90, 1e-6);
  EXPECT_NEAR(door.face_area_1, 2100.0 * 90, 1e-6);
  EXPECT_NEAR(door.face_area_2, 2100.0 * 90, 1e-6);

  const wand_break& none = *w.m_breaks.at(2);
  EXPECT_EQ(none.symbol, nullptr);
  EXPECT_NEAR(none.width, 0, kEps);
  EXPECT_NEAR(none.plan_area, 0, kEps);
  EXPECT_NEAR(none.plan_perimeter, 400, kEps);

  const wand_break& peak = *w.m_breaks.at(3);
  EXPECT_EQ(peak.kind, 3);
  EXPECT_NEAR(peak.value_a, 3200, kEps);
  for (double q : {peak.plan_area, peak.plan_perimeter, peak.volume, peak.face_area_1, peak.width, peak.depth})
    EXPECT_EQ(q, kx_wall_undefined);
  w.m_breaks.free_storage();
}

TEST_F(KXWallRecordTest, WriteBackBuildsTheKindsData) {
  // Each kind's record from its fields, with the bytes the host is to get as
  // 0 set to 0 even when the record's own bytes there were not.
  wand_break one;
  one.kind = 1;
  one.symbol = reinterpret_cast<KDObjectHandle>(uintptr_t(0x1122334455667788ull));
  one.flag_a = 1, one.flag_b = 2, one.value_a = 2.5, one.short_a = 7, one.short_b = 1;
  uint8_t data[32];
  std::memset(data, 0xAB, sizeof data);
  ASSERT_TRUE(one.build_data(data));
  KDObjectHandle h;
  std::memcpy(&h, data, 8);
  EXPECT_EQ(h, one.symbol);
  EXPECT_EQ(data[8], 1);
  EXPECT_EQ(data[9], 2);
  double v;
  std::memcpy(&v, data + 16, 8);
  EXPECT_EQ(v, 2.5);
  int16_t s;
  std::memcpy(&s, data + 24, 2);
  EXPECT_EQ(s, 7);
  std::memcpy(&s, data + 26, 2);
  EXPECT_EQ(s, 1);
  std::memcpy(&s, data + 28, 2);
  EXPECT_EQ(s, 0);

  wand_break two;
  two.kind = 2, two.flag_a = 1, two.value_b = -3;
  std::memset(data, 0xAB, sizeof data);
  ASSERT_TRUE(two.build_data(data));
  EXPECT_EQ(data[0], 1);
  std::memcpy(&v, data + 8, 8);
  EXPECT_EQ(v, -3);
  for (int i = 16; i < 24; ++i) EXPECT_EQ(data[i], 0) << i;

  wand_break four;
  four.kind = 4, four.pair[0] = 5, four.pair[1] = 6, four.flag_c = 3, four.flag_d = 4;
  std::memset(data, 0xAB, sizeof data);
  ASSERT_TRUE(four.build_data(data));
  EXPECT_EQ(data[16], 3);
  EXPECT_EQ(data[17], 4);
  for (int i = 24; i < 32; ++i) EXPECT_EQ(data[i], 0) << i;

  wand_break unknown;
  EXPECT_FALSE(unknown.build_data(data));
  unknown.write_back(cb(), nullptr, 0);  // nothing for a null wall
}

TEST_F(KXWallRecordTest, ReadAndWriteBackRoundTrip) {
  // A break read from the host, given another symbol and written back at its
  // own index and distance, reads again with the new symbol and its flags.
  Run("wall w 0 0 3000 0 thickness 200");
  Run("rect pane -40 -10 40 10");
  Run("scene-symbol Window pane");
  Run("scene-place-symbol a Window 0 0");
  Run("scene-place-symbol b Window 0 0");
  Run("wall-symbol w a 700");
  ydhost::Object* wall = Obj("w");
  wall->wall->breaks[0].data[8] = 1;  // flag a as the host keeps it
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("w")));
  wand_break copy = *w.m_breaks.at(0);
  EXPECT_EQ(copy.flag_a, 1);
  EXPECT_EQ(copy.not_flag_a, 0);
  copy.symbol = Named("b");
  copy.write_back(cb(), Named("w"), copy.offset);
  ASSERT_TRUE(w.read(cb(), Named("w")));
  ASSERT_EQ(w.m_breaks.count(), 1);
  EXPECT_EQ(w.m_breaks.at(0)->symbol, Named("b"));
  EXPECT_EQ(w.m_breaks.at(0)->flag_a, 1);
  EXPECT_NEAR(w.m_breaks.at(0)->offset, 700, kEps);
  // The inverse of flag a is kept beside it.
  wall->wall->breaks[0].data[8] = 0;
  ASSERT_TRUE(w.read(cb(), Named("w")));
  EXPECT_EQ(w.m_breaks.at(0)->flag_a, 0);
  EXPECT_EQ(w.m_breaks.at(0)->not_flag_a, 1);
  // The host keeps the new symbol at the break, on the wall's axis.
  EXPECT_NEAR(Obj("b")->location.x, 700, kEps);
  EXPECT_NEAR(Obj("b")->location.y, 0, kEps);
  w.m_breaks.free_storage();
}

TEST_F(KXWallRecordTest, ExtentWithMembersStartsFromNothing) {
  // A group far from the origin: its extent is its members', not widened to
  // the origin by the all-zero start.
  Run("rect a 100 100 110 120");
  Run("rect b 130 90 140 100");
  Run("group g a b");
  const WorldRect r = kx_extent_with_members(cb(), Named("g"));
  EXPECT_NEAR(r.left, 100, kEps);
  EXPECT_NEAR(r.right, 140, kEps);
  EXPECT_NEAR(r.bottom, 90, kEps);
  EXPECT_NEAR(r.top, 120, kEps);
  const WorldRect none = kx_extent_with_members(cb(), nullptr);
  EXPECT_EQ(none.left, 0);
  EXPECT_EQ(none.right, 0);
}

}  // namespace
}  // namespace kxtest

// ---- the wall intersection set ----

namespace kxtest {
namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

// Boost.Geometry's crossing of two segments (they cross inside both here).
WorldPt Crossing(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d) {
  std::vector<BPoint> out;
  bg::intersection(BSegment(BPoint(a.x, a.y), BPoint(b.x, b.y)), BSegment(BPoint(c.x, c.y), BPoint(d.x, d.y)), out);
  EXPECT_EQ(out.size(), 1u);
  WorldPt p;
  if (!out.empty()) p.x = out[0].x(), p.y = out[0].y();
  return p;
}

TEST_F(KXWallRecordTest, StraightWallsCrossAsBoostGeometrySays) {
  Run("wall a 0 0 1000 0 thickness 200");
  Run("wall b 500 -500 500 500 thickness 100");
  wand_info A, B;
  ASSERT_TRUE(A.read(cb(), Named("a")));
  ASSERT_TRUE(B.read(cb(), Named("b")));
  wsi set;
  set.compute(A, B);
  EXPECT_FALSE(set.no_intersection);
  ASSERT_TRUE(set.straight_result);
  EXPECT_EQ(set.m_anz_wws, 0);
  struct Row {
    int point;
    WorldPt a0, a1, b0, b1;
  } rows[] = {
      {wsi_straight::ll, A.saved_left_start, A.saved_left_end, B.saved_left_start, B.saved_left_end},
      {wsi_straight::lr, A.saved_left_start, A.saved_left_end, B.saved_right_start, B.saved_right_end},
      {wsi_straight::rl, A.saved_right_start, A.saved_right_end, B.saved_left_start, B.saved_left_end},
      {wsi_straight::rr, A.saved_right_start, A.saved_right_end, B.saved_right_start, B.saved_right_end},
      {wsi_straight::cc, A.axis_start, A.axis_end, B.axis_start, B.axis_end},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.point);
    const WorldPt want = Crossing(row.a0, row.a1, row.b0, row.b1);
    EXPECT_NEAR(set.straight.points[row.point].x, want.x, 1e-9);
    EXPECT_NEAR(set.straight.points[row.point].y, want.y, 1e-9);
    if (row.point == wsi_straight::cc) continue;
    EXPECT_NEAR(set.straight.along_first[row.point], bg::distance(BPoint(row.a0.x, row.a0.y), BPoint(want.x, want.y)),
                1e-9);
    EXPECT_NEAR(set.straight.along_second[row.point],
                bg::distance(BPoint(row.b0.x, row.b0.y), BPoint(want.x, want.y)), 1e-9);
  }
  // b's left side is x = 450 (left of its +y direction), a's left y = 100.
  EXPECT_NEAR(set.straight.points[wsi_straight::ll].x, 450, 1e-9);
  EXPECT_NEAR(set.straight.points[wsi_straight::ll].y, 100, 1e-9);
  EXPECT_NEAR(set.straight.along_second[wsi_straight::ll], 600, 1e-9);

  // A crossing before a side's start counts negative along it.
  Run("wall c 600 300 600 1000 thickness 100");
  wand_info Cw;
  ASSERT_TRUE(Cw.read(cb(), Named("c")));
  set.compute(A, Cw);
  ASSERT_TRUE(set.straight_result);
  EXPECT_NEAR(set.straight.along_second[wsi_straight::ll], -200, 1e-9);
  w_free(A, B, Cw);
}

TEST_F(KXWallRecordTest, ParallelWallsAndCirclesApartGiveNoIntersection) {
  Run("wall a 0 0 1000 0 thickness 200");
  Run("wall b 0 500 1000 500 thickness 200");
  Run("wall r1 1000 0 0 1000 thickness 100 through 707.1067811865476 707.1067811865476");
  Run("wall r2 6000 0 5000 1000 thickness 100 through 5707.106781186548 707.1067811865476");
  wand_info A, B, R1, R2;
  ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("b")));
  ASSERT_TRUE(R1.read(cb(), Named("r1")) && R2.read(cb(), Named("r2")));
  wsi set;
  set.compute(A, B);
  EXPECT_TRUE(set.no_intersection);
  EXPECT_FALSE(set.straight_result);
  set.compute(R1, R2);
  EXPECT_TRUE(set.no_intersection);
  EXPECT_EQ(set.m_anz_wws, 0);
  w_free(A, B, R1, R2);
}

TEST_F(KXWallRecordTest, RoundAgainstStraightCrossingsInClosedForm) {
  // The axis circle x^2 + y^2 = 1000^2 against the line x = 500: y = +-866.0…;
  // the first wall round, and then the second (roles swapped back).
  Run("wall r 1000 0 0 1000 thickness 200 through 707.1067811865476 707.1067811865476");
  Run("wall s 500 -200 500 1200 thickness 100");
  wand_info R, S;
  ASSERT_TRUE(R.read(cb(), Named("r")) && S.read(cb(), Named("s")));
  const double y = std::sqrt(1000.0 * 1000.0 - 500.0 * 500.0);
  for (bool roundFirst : {true, false}) {
    SCOPED_TRACE(roundFirst);
    wsi set;
    if (roundFirst)
      set.compute(R, S);
    else
      set.compute(S, R);
    EXPECT_FALSE(set.no_intersection);
    EXPECT_EQ(set.first_round, roundFirst);
    EXPECT_EQ(set.count_sides(kx_wall_axis, kx_wall_axis), 2);
    const int16_t at = set.nearest_axis_crossing(kx_point(500, 900));
    ASSERT_GE(at, 0);
    const wsi_entry& e = set.entries[at];
    EXPECT_NEAR(e.point.x, 500, 1e-9);
    EXPECT_NEAR(e.point.y, y, 1e-9);
    const double alongRound = 1000 * std::atan2(y, 500), alongStraight = y + 200;
    EXPECT_NEAR(roundFirst ? e.along_first : e.along_second, alongRound, 1e-9);
    EXPECT_NEAR(roundFirst ? e.along_second : e.along_first, alongStraight, 1e-9);
    // The inner circle (r 900) against the straight wall's left side x = 450.
    EXPECT_EQ(set.count_sides(kx_wall_left, kx_wall_left), 2);
    bool found = false;
    for (int16_t i = 0; i < set.m_anz_wws; ++i) {
      const wsi_entry& s = set.entries[i];
      if (s.side_first != kx_wall_left || s.side_second != kx_wall_left || s.point.y < 0) continue;
      found = true;
      EXPECT_NEAR(s.point.x, 450, 1e-9);
      EXPECT_NEAR(s.point.y, std::sqrt(900.0 * 900.0 - 450.0 * 450.0), 1e-9);
      EXPECT_EQ(s.partner, at) << "tied to the nearer axis crossing";
    }
    EXPECT_TRUE(found);
  }
  w_free(R, S);
}

TEST_F(KXWallRecordTest, SetHoldsEighteenCrossingsAndSwapsBack) {
  Run("wall a 0 0 1000 0 thickness 200");
  Run("wall b 500 -500 500 500 thickness 100");
  wand_info A, B;
  ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("b")));
  wsi set;
  for (int i = 0; i < 10; ++i)
    set.add_intersections(A, B, kx_point(i, 0), true, kx_point(i, 1), true, kx_wall_left, kx_wall_right);
  EXPECT_EQ(set.m_anz_wws, wsi::kMaxEntries);
  EXPECT_NEAR(set.entries[17].point.x, 8, kEps);
  EXPECT_NEAR(set.entries[3].along_first, 1, kEps);
  EXPECT_NEAR(set.entries[3].along_second, 501, kEps) << "along b from its start (500, -500)";
  wsi swapped = set;
  swapped.swap_roles();
  EXPECT_EQ(swapped.entries[3].side_first, kx_wall_right);
  EXPECT_NEAR(swapped.entries[3].along_first, 501, kEps);
  swapped.swap_roles();
  EXPECT_EQ(swapped.entries[3].side_first, kx_wall_left);
  EXPECT_NEAR(swapped.entries[3].along_first, 1, kEps);
  EXPECT_EQ(set.nearest_axis_crossing(kx_point(0, 0)), -1) << "no axis crossing among them";
  w_free(A, B);
}

TEST_F(KXWallRecordTest, PairingMarksAmbiguousCrossings) {
  // One axis crossing at the origin and two left-left crossings of it: 20
  // apart or less both become unusable; farther apart the farther one loses
  // its partner. With two axis crossings the farther one takes the other.
  struct Row {
    double d1, d2;
    bool usable1, usable2;
    int16_t partner1, partner2;
  } rows[] = {{100, 120, false, false, 0, 0}, {100, 150, true, true, 0, -9876}, {150, 100, true, true, -9876, 0}};
  for (const Row& row : rows) {
    wsi set;
    set.m_anz_wws = 3;
    set.entries[0].point = kx_point(0, 0), set.entries[0].side_first = set.entries[0].side_second = kx_wall_axis;
    set.entries[1].point = kx_point(row.d1, 0), set.entries[1].side_first = set.entries[1].side_second = kx_wall_left;
    set.entries[2].point = kx_point(0, row.d2), set.entries[2].side_first = set.entries[2].side_second = kx_wall_left;
    set.pair_entries();
    EXPECT_EQ(set.entries[1].usable, row.usable1) << row.d1 << " " << row.d2;
    EXPECT_EQ(set.entries[2].usable, row.usable2) << row.d1 << " " << row.d2;
    EXPECT_EQ(set.entries[1].partner, row.partner1) << row.d1 << " " << row.d2;
    EXPECT_EQ(set.entries[2].partner, row.partner2) << row.d1 << " " << row.d2;
  }
  // Two axis crossings as entries 1 and 3: the farther of the two side
  // crossings nearest to entry 1 moves to entry 3, whatever their indices.
  wsi set;
  set.m_anz_wws = 4;
  set.entries[0].point = kx_point(10, 0), set.entries[0].side_first = set.entries[0].side_second = kx_wall_left;
  set.entries[1].point = kx_point(0, 0), set.entries[1].side_first = set.entries[1].side_second = kx_wall_axis;
  set.entries[2].point = kx_point(40, 0), set.entries[2].side_first = set.entries[2].side_second = kx_wall_left;
  set.entries[3].point = kx_point(200, 0), set.entries[3].side_first = set.entries[3].side_second = kx_wall_axis;
  set.pair_entries();
  EXPECT_EQ(set.entries[0].partner, 1);
  EXPECT_EQ(set.entries[2].partner, 3);
}

}  // namespace
}  // namespace kxtest

// ---- wall joins ----

namespace kxtest {
namespace {

struct HalfBreak {
  double offset, width;
  bool right;
};
std::vector<HalfBreak> HalfBreaks(CallBackBlock* cb, KDObjectHandle wall) {
  wand_info w;
  w.read(cb, wall);
  std::vector<HalfBreak> out;
  for (int16_t i = 0; i < w.m_breaks.count(); ++i)
    if (w.m_breaks.at(i)->kind == 2)
      out.push_back({w.m_breaks.at(i)->offset, w.m_breaks.at(i)->value_b, w.m_breaks.at(i)->flag_a != 0});
  w.m_breaks.free_storage();
  return out;
}

TEST_F(KXWallRecordTest, XJoinOpensBothWallsWhereTheyCross) {
  // a along +x, 200 thick; b along +y through x = 500, 100 thick: a's two
  // sides open between b's faces (450 to 550), b's between a's (400 to 600).
  Run("wall a 0 0 1000 0 thickness 200");
  Run("wall b 500 -500 500 500 thickness 100");
  kx_wall_join_options o;
  o.keep_second = false;
  EXPECT_EQ(kx_x_join(cb(), Named("a"), Named("b"), o), -1);
  auto ha = HalfBreaks(cb(), Named("a")), hb = HalfBreaks(cb(), Named("b"));
  ASSERT_EQ(ha.size(), 2u);
  ASSERT_EQ(hb.size(), 2u);
  for (const HalfBreak& h : ha) {
    EXPECT_NEAR(h.offset, 500, kEps);
    EXPECT_NEAR(h.width, 100, kEps);
  }
  EXPECT_NE(ha[0].right, ha[1].right) << "one on each side";
  for (const HalfBreak& h : hb) {
    EXPECT_NEAR(h.offset, 500, kEps);
    EXPECT_NEAR(h.width, 200, kEps);
  }
  // Keep second (the default): only the first wall opens.
  Run("wall c 0 2000 1000 2000 thickness 200");
  Run("wall d 300 1500 300 2500 thickness 100");
  EXPECT_EQ(kx_x_join(cb(), Named("c"), Named("d"), kx_wall_join_options()), -1);
  EXPECT_EQ(HalfBreaks(cb(), Named("c")).size(), 2u);
  EXPECT_TRUE(HalfBreaks(cb(), Named("d")).empty());
}

TEST_F(KXWallRecordTest, XJoinRefusals) {
  // Parallel walls do not cross; a wall whose faces reach beyond the other's
  // end does not lie within it.
  Run("wall a 0 0 1000 0 thickness 200");
  Run("wall p 0 500 1000 500 thickness 200");
  Run("wall short 980 -500 980 500 thickness 100");
  kx_wall_join_options o;
  o.keep_second = false;
  EXPECT_EQ(kx_x_join(cb(), Named("a"), Named("p"), o), 1);
  EXPECT_EQ(kx_x_join(cb(), Named("a"), Named("short"), o), 2);
  EXPECT_TRUE(HalfBreaks(cb(), Named("a")).empty());
  EXPECT_TRUE(HalfBreaks(cb(), Named("short")).empty());
  EXPECT_EQ(kx_x_join(cb(), nullptr, Named("a"), o), -1);
}

TEST_F(KXWallRecordTest, XJoinFailureSignalsTheHostBeforeItsTraceLine) {
  Run("wall a 0 0 1000 0 thickness 200");
  std::vector<std::string> events;
  host.SDK().On<YDFC::SDKOps::SignalFailure>([&](int32_t code) { events.push_back("signal " + std::to_string(code)); });
  kx_set_debug_sink([](const TXString& t, void* e) { static_cast<std::vector<std::string>*>(e)->push_back("line"); },
                    &events);
  EXPECT_EQ(kx_x_join(cb(), nullptr, Named("a"), kx_wall_join_options()), -1);
  kx_set_debug_sink(nullptr, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"signal 3", "line"}));
}

TEST_F(KXWallRecordTest, HalfBreakMergesAndKeepsClearOfSymbols) {
  Run("wall w 0 0 3000 0 thickness 200");
  Run("rect pane -40 -10 40 10");
  Run("scene-symbol Window pane");
  Run("scene-place-symbol win Window 0 0");
  Run("wall-symbol w win 2000");
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("w")));
  EXPECT_GE(kx_half_break(cb(), w, true, 400, 600, 1), 0);
  // Overlapping the first on the same side: one opening over both.
  EXPECT_GE(kx_half_break(cb(), w, true, 550, 800, 1), 0);
  // The other side is separate.
  EXPECT_GE(kx_half_break(cb(), w, false, 450, 500, 1), 0);
  // Over the window (1960 to 2040): nothing added.
  EXPECT_EQ(kx_half_break(cb(), w, true, 1900, 2100, 1), -9876);
  // Beyond the start without a start cap: nothing.
  EXPECT_EQ(kx_half_break(cb(), w, false, -100, 100, 1), -9876);
  w.m_breaks.free_storage();
  auto h = HalfBreaks(cb(), Named("w"));
  ASSERT_EQ(h.size(), 2u);
  const HalfBreak& merged = h[0].right ? h[0] : h[1];
  // Centred in the span of both (400 to 800), as wide as the second asked.
  EXPECT_NEAR(merged.offset, 600, kEps);
  EXPECT_NEAR(merged.width, 250, kEps);
}

TEST_F(KXWallRecordTest, HalfBreakBeforeARoundWallsStartRewritesItsCap) {
  // A round wall keeps its start, but its start cap's face offsets are
  // reduced by the shift as for a straight wall.
  Run("wall q 0 1000 1000 0 thickness 200 through 707.10678118654752 707.10678118654752");
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("q")));
  kx_write_cap(cb(), w, -1, 30, 40, 1);
  kx_write_cap(cb(), w, 1e100, 10, 20, 1);
  // Caps written elsewhere with a second flag byte of 1: a rewrite keeps
  // the first flag and writes the second as 0.
  for (int16_t i = 0; i < w.m_breaks.count(); ++i)
    if (w.m_breaks.at(i)->kind == 4) {
      wand_break c = *w.m_breaks.at(i);
      c.flag_d = 1;
      c.write_back(cb(), w.wall, c.offset);
    }
  w.m_breaks.free_storage();
  ASSERT_TRUE(w.read(cb(), Named("q")));
  const WorldPt start = w.axis_start;
  auto caps = [&](bool atEnd) {
    std::vector<wand_break> out;
    for (int16_t i = 0; i < w.m_breaks.count(); ++i)
      if (w.m_breaks.at(i)->kind == 4 && (w.m_breaks.at(i)->offset >= 1e100) == atEnd) out.push_back(*w.m_breaks.at(i));
    return out;
  };
  ASSERT_EQ(caps(false).size(), 1u);
  ASSERT_EQ(caps(false)[0].flag_d, 1);
  ASSERT_EQ(caps(true).size(), 1u);
  ASSERT_EQ(caps(true)[0].flag_d, 1);
  EXPECT_GE(kx_half_break(cb(), w, true, -100, 100, 1), 0);
  w.m_breaks.free_storage();
  ASSERT_TRUE(w.read(cb(), Named("q")));
  EXPECT_PT(w.axis_start, start.x, start.y);
  ASSERT_EQ(caps(false).size(), 1u);
  double cap[2] = {0, 0};
  std::memcpy(cap, caps(false)[0].pair, sizeof cap);
  EXPECT_NEAR(cap[0], -70, kEps);
  EXPECT_NEAR(cap[1], -60, kEps);
  EXPECT_EQ(caps(false)[0].flag_c, 1);
  EXPECT_EQ(caps(false)[0].flag_d, 0);
  // Past the end: the end cap is rewritten the same way.
  EXPECT_GE(kx_half_break(cb(), w, false, w.length - 100, w.length + 100, 1), 0);
  w.m_breaks.free_storage();
  ASSERT_TRUE(w.read(cb(), Named("q")));
  ASSERT_EQ(caps(true).size(), 1u);
  EXPECT_EQ(caps(true)[0].flag_c, 1);
  EXPECT_EQ(caps(true)[0].flag_d, 0);
  w.m_breaks.free_storage();
}

TEST_F(KXWallRecordTest, FacePointsAtAPoint) {
  Run("wall s 0 0 3000 0 thickness 200");
  Run("wall q 0 1000 1000 0 thickness 200 through 707.10678118654752 707.10678118654752");
  wand_info s, q;
  ASSERT_TRUE(s.read(cb(), Named("s")));
  ASSERT_TRUE(q.read(cb(), Named("q")));
  const double c45 = std::cos(M_PI / 4);
  const struct {
    const wand_info* w;
    WorldPt p, left, right;
    double along;
    bool inner;
  } cases[] = {
      {&s, kx_point(500, 30), kx_point(500, 100), kx_point(500, -100), 500, true},
      {&s, kx_point(-200, -50), kx_point(-200, 100), kx_point(-200, -100), -200, false},
      {&s, kx_point(3100, 400), kx_point(3100, 100), kx_point(3100, -100), 3100, true},
      // Round: on the ray through the point, half the thickness about the
      // mean radius; the position that of the axis point between them.
      {&q, kx_point(950 * c45, 950 * c45), kx_point(900 * c45, 900 * c45), kx_point(1100 * c45, 1100 * c45),
       1000 * M_PI / 4, true},
      {&q, kx_point(1200, 0), kx_point(900, 0), kx_point(1100, 0), 0, false},
  };
  for (const auto& c : cases) {
    WorldPt l, r;
    double along = 0;
    bool inner = false;
    kx_wall_face_points(cb(), *c.w, c.p, l, r, along, inner);
    // The same through the wall's handle.
    WorldPt hl, hr;
    double hAlong = 0;
    bool hInner = !inner;
    ASSERT_TRUE(kx_wall_face_points(cb(), c.w->wall, c.p, hl, hr, hAlong, hInner));
    EXPECT_NEAR(hl.x, l.x, 1e-12);
    EXPECT_NEAR(hr.y, r.y, 1e-12);
    EXPECT_NEAR(hAlong, along, 1e-12);
    EXPECT_EQ(hInner, inner);
    EXPECT_NEAR(l.x, c.left.x, 1e-6) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(l.y, c.left.y, 1e-6) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(r.x, c.right.x, 1e-6) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(r.y, c.right.y, 1e-6) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(along, c.along, 1e-6) << c.p.x << "," << c.p.y;
    EXPECT_EQ(inner, c.inner) << c.p.x << "," << c.p.y;
  }
  WorldPt l, r;
  double along = 0;
  bool inner = false;
  EXPECT_FALSE(kx_wall_face_points(cb(), KDObjectHandle(nullptr), kx_point(0, 0), l, r, along, inner));
  w_free(s, q);
}

// The opening between two distances keeps half its width from both ends of
// the face; a face shorter than the opening gets none.
TEST_F(KXWallRecordTest, HalfBreakBetweenTwoDistancesStaysOnTheFace) {
  Run("wall s 0 0 3000 0 thickness 200");
  const WorldPt from = kx_point(0, 0), to = kx_point(3000, 0);
  const struct {
    double b, c;
    bool inner;
    double centre, width;
  } cases[] = {
      {400, 600, false, 500, 200},
      {100, -100, true, 100, 200},     // pulled in from the start
      {2950, 3050, false, 2950, 100},  // pulled back from the end
  };
  for (const auto& c : cases) {
    const int16_t index = kx_half_break_between(cb(), Named("s"), from, to, c.b, c.c, c.inner);
    ASSERT_GE(index, 0) << c.b;
    bool found = false;
    for (const HalfBreak& h : HalfBreaks(cb(), Named("s")))
      if (std::fabs(h.offset - c.centre) < 1e-9) {
        found = true;
        EXPECT_NEAR(h.width, c.width, 1e-9) << c.b;
        EXPECT_EQ(h.right, !c.inner) << c.b;
      }
    EXPECT_TRUE(found) << c.b;
  }
  const size_t before = HalfBreaks(cb(), Named("s")).size();
  EXPECT_EQ(kx_half_break_between(cb(), Named("s"), from, to, 0, 3000.5, false), -9876);
  EXPECT_EQ(kx_half_break_between(cb(), Named("s"), from, kx_point(100, 0), 0, 150, false), -9876);
  EXPECT_EQ(HalfBreaks(cb(), Named("s")).size(), before);
  // A round wall's opening is measured on the face it opens.
  Run("wall q 0 1000 1000 0 thickness 200 through 707.10678118654752 707.10678118654752");
  ASSERT_GE(kx_half_break_between(cb(), Named("q"), from, to, 300, 400, true), 0);
  const auto round = HalfBreaks(cb(), Named("q"));
  ASSERT_EQ(round.size(), 1u);
  EXPECT_NEAR(round[0].width, 90, 1e-9);
  EXPECT_FALSE(round[0].right);
}

// Two points of a side become distances from that side's start corner,
// snapped to the wall's ends.
TEST_F(KXWallRecordTest, HalfBreakAtTwoPoints) {
  Run("wall s 0 0 3000 0 thickness 200");
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("s")));
  ASSERT_GE(kx_half_break_at_points(cb(), w, false, kx_point(600, 100), kx_point(400, 100)), 0);
  ASSERT_GE(kx_half_break_at_points(cb(), w, true, kx_point(0.001, -100), kx_point(300, -100)), 0);
  w.m_breaks.free_storage();
  const auto h = HalfBreaks(cb(), Named("s"));
  ASSERT_EQ(h.size(), 2u);
  for (const HalfBreak& b : h) {
    EXPECT_NEAR(b.offset, b.right ? 150 : 500, 1e-9);
    EXPECT_NEAR(b.width, b.right ? 300 : 200, 1e-9);
  }
}

TEST_F(KXWallRecordTest, TJoinEndsTheFirstWallAtTheSecondsFace) {
  // a runs towards b (x = 1200, 100 thick) and ends short of it: its end
  // moves to b's near face x = 1150, gets an end cap with square faces, and
  // b opens on that face between a's sides (400 to 600 along b).
  Run("wall a 0 0 1000 0 thickness 200");
  Run("wall b 1200 -500 1200 500 thickness 100");
  kx_wall_join_options o;
  o.keep_second = false;
  EXPECT_EQ(kx_t_join(cb(), Named("a"), Named("b"), o), kx_join_done);
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("a")));
  EXPECT_PT(w.axis_start, 0, 0);
  EXPECT_PT(w.axis_end, 1150, 0);
  ASSERT_EQ(w.m_breaks.count(), 1);
  EXPECT_EQ(w.m_breaks.at(0)->kind, 4);
  EXPECT_GE(w.m_breaks.at(0)->offset, 1e100);
  double faces[2];
  std::memcpy(faces, w.m_breaks.at(0)->pair, sizeof faces);
  EXPECT_NEAR(faces[0], 0, kEps);
  EXPECT_NEAR(faces[1], 0, kEps);
  w.m_breaks.free_storage();
  auto hb = HalfBreaks(cb(), Named("b"));
  ASSERT_EQ(hb.size(), 1u);
  EXPECT_NEAR(hb[0].offset, 500, kEps);
  EXPECT_NEAR(hb[0].width, 200, kEps);
  EXPECT_FALSE(hb[0].right) << "b's left face (x = 1150) is the one towards a";
}

TEST_F(KXWallRecordTest, TJoinThroughTheSecondWallKeepsTheClickedPart) {
  // a crosses b; the click on a's start side keeps that part: the end moves
  // back to b's near face and a's break beyond it goes, the one before stays.
  Run("wall a 0 0 2000 0 thickness 200 peak top 500 3100 peak top 1500 3200");
  Run("wall b 1200 -500 1200 500 thickness 100");
  kx_wall_join_options o;
  o.first_click = kx_point(100, 0);
  EXPECT_EQ(kx_t_join(cb(), Named("a"), Named("b"), o), kx_join_done);
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("a")));
  EXPECT_PT(w.axis_end, 1150, 0);
  int peaks = 0;
  for (int16_t i = 0; i < w.m_breaks.count(); ++i)
    if (w.m_breaks.at(i)->kind == 3) {
      ++peaks;
      EXPECT_NEAR(w.m_breaks.at(i)->offset, 500, kEps);
    }
  EXPECT_EQ(peaks, 1);
  w.m_breaks.free_storage();
  EXPECT_TRUE(HalfBreaks(cb(), Named("b")).empty()) << "kept by default";
  // The first wall's sides beyond the second's end: 2, nothing changes.
  Run("wall c 0 3000 1000 3000 thickness 200");
  Run("wall stub 1200 2950 1200 3050 thickness 100");
  EXPECT_EQ(kx_t_join(cb(), Named("c"), Named("stub"), o), 2);
  ASSERT_TRUE(w.read(cb(), Named("c")));
  EXPECT_PT(w.axis_end, 1000, 3000);
  EXPECT_EQ(w.m_breaks.count(), 0);
  w.m_breaks.free_storage();
  EXPECT_EQ(kx_t_join(cb(), nullptr, Named("c"), o), 5);
}

TEST_F(KXWallRecordTest, LJoinMakesACorner) {
  // a runs past b and b starts below a: both end at the axes' crossing
  // (1000, 0); a's left face (inside) stops at 900 and its right face at
  // 1100, b's left face from y = 100 and its right face from y = -100.
  Run("wall a 0 0 1200 0 thickness 200");
  Run("wall b 1000 -300 1000 1000 thickness 200");
  wand_info A, B;
  ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("b")));
  wsi set;
  set.compute(A, B);
  kx_l_join(cb(), A, B, set, kx_wall_join_options());
  w_free(A, B);
  ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("b")));
  EXPECT_PT(A.axis_start, 0, 0);
  EXPECT_PT(A.axis_end, 1000, 0);
  EXPECT_PT(B.axis_start, 1000, 0);
  EXPECT_PT(B.axis_end, 1000, 1000);
  auto capFaces = [](const wand_info& w, bool atEnd, double& l, double& r) {
    for (int16_t i = 0; i < w.m_breaks.count(); ++i) {
      const wand_break* x = w.m_breaks.at(i);
      if (x->kind == 4 && (atEnd ? x->offset >= 1e100 : x->offset <= -1)) {
        double f[2];
        std::memcpy(f, x->pair, sizeof f);
        l = f[0], r = f[1];
        return true;
      }
    }
    return false;
  };
  double l = 0, r = 0;
  ASSERT_TRUE(capFaces(A, true, l, r));
  EXPECT_NEAR(l, -100, kEps);
  EXPECT_NEAR(r, 100, kEps);
  ASSERT_TRUE(capFaces(B, false, l, r));
  EXPECT_NEAR(l, 100, kEps);
  EXPECT_NEAR(r, -100, kEps);
  w_free(A, B);
}

TEST_F(KXWallRecordTest, LJoinOfAStraightAndARoundWall) {
  // a runs along +x past the start (1000, 0) of a quarter round wall about
  // the origin (radius 1000, 200 thick, counter-clockwise up to (0, 1000)):
  // a ends at the axes' crossing, its left face (y = 100) where it meets the
  // inner circle (x = sqrt(900^2 - 100^2)), its right face (y = -100) at the
  // outer circle (x = sqrt(1100^2 - 100^2)); the round wall keeps its start
  // there and takes the same two points for its faces.
  const double inner = std::sqrt(900.0 * 900.0 - 100.0 * 100.0), outer = std::sqrt(1100.0 * 1100.0 - 100.0 * 100.0);
  for (bool clicked : {true, false}) {
    SCOPED_TRACE(clicked ? "clicked" : "without a click");
    wand_info A, B;
    wsi set;
    ASSERT_NO_FATAL_FAILURE(StraightPastRoundStart(A, B, set));
    kx_wall_join_options o;
    if (clicked) {
      o.first_click = kx_point(300, 0);
      o.second_click = kx_point(707, 707);
    }
    kx_l_join(cb(), A, B, set, o);
    w_free(A, B);
    ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("r")));
    EXPECT_PT(A.axis_start, 0, 0);
    EXPECT_PT(A.axis_end, 1000, 0);
    EXPECT_NEAR(B.arc.start, 0, 1e-9);
    EXPECT_NEAR(B.arc.sweep, 90, 1e-9);
    double aCap[2] = {0, 0}, bCap[2] = {0, 0};
    bool aFound = false, bFound = false;
    for (int16_t i = 0; i < A.m_breaks.count(); ++i)
      if (A.m_breaks.at(i)->kind == 4 && A.m_breaks.at(i)->offset >= 1e100)
        std::memcpy(aCap, A.m_breaks.at(i)->pair, sizeof aCap), aFound = true;
    for (int16_t i = 0; i < B.m_breaks.count(); ++i)
      if (B.m_breaks.at(i)->kind == 4 && B.m_breaks.at(i)->offset <= -1)
        std::memcpy(bCap, B.m_breaks.at(i)->pair, sizeof bCap), bFound = true;
    ASSERT_TRUE(aFound && bFound);
    EXPECT_NEAR(aCap[0], inner - 1000, 1e-6) << "a's left face ends on the inner circle";
    EXPECT_NEAR(aCap[1], outer - 1000, 1e-6) << "a's right face ends on the outer circle";
    // Along the round wall's axis: the inner point lies past its start, the
    // outer one before it.
    EXPECT_GT(bCap[0], 0);
    EXPECT_LT(bCap[1], 0);
    EXPECT_NEAR(bCap[0], 1000 * std::atan2(100.0, inner), 1e-3);
    EXPECT_NEAR(bCap[1], -1000 * std::atan2(100.0, outer), 1e-3);
    w_free(A, B);
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("r"), false);
  }
}

// An L join with a round wall that the other wall does not meet changes
// nothing; after a click it says the crossings are incomplete.
TEST_F(KXWallRecordTest, LJoinWithoutACrossingSaysSoAfterAClick) {
  // Without a crossing near the second click nothing changes, and after a
  // click that is said; a wall whose axis crosses the round one's, clicked
  // on the first wall only, has no crossing near the second click either.
  const WorldPt none = kx_point(-9876.0, -9876.0);
  const struct {
    const char* why;
    double ax0, ax1, ay;
    WorldPt first, second;
    bool said;
  } cases[] = {
      {"clicked", 5000, 6000, 5000, kx_point(5300, 5000), kx_point(707, 707), true},
      {"without a click", 5000, 6000, 5000, none, none, false},
      {"first click only", 0, 1300, 0, kx_point(300, 0), none, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Run("wall a " + std::to_string(c.ax0) + " " + std::to_string(c.ay) + " " + std::to_string(c.ax1) + " " +
        std::to_string(c.ay) + " thickness 200");
    Run("wall r 1000 0 0 1000 thickness 200 through 707.10678118654752 707.10678118654752");
    wand_info A, B;
    ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("r")));
    wsi set;
    set.compute(A, B);
    kx_wall_join_options o;
    o.first_click = c.first;
    o.second_click = c.second;
    const std::vector<std::string> trace = TracedLJoin(A, B, set, o);
    const bool said = std::find(trace.begin(), trace.end(), "vas: Unvollstaendige Schnittpunkte II->Abbruch") != trace.end();
    EXPECT_EQ(said, c.said);
    w_free(A, B);
    ASSERT_TRUE(A.read(cb(), Named("a")));
    EXPECT_PT(A.axis_start, c.ax0, c.ay);
    EXPECT_PT(A.axis_end, c.ax1, c.ay);
    A.m_breaks.free_storage();
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("r"), false);
  }
}

// Of the crossings paired with the chosen axis crossing, at most two of a
// group count; a third is dropped and said so.
TEST_F(KXWallRecordTest, LJoinDropsAThirdCrossingOfAGroupAndSaysSo) {
  // An entry paired with the axis crossing counts in its group even when
  // the pairing marked it unusable.
  for (bool copiesUsable : {true, false}) {
    SCOPED_TRACE(copiesUsable ? "usable" : "marked unusable");
    wand_info A, B;
    wsi set;
    ASSERT_NO_FATAL_FAILURE(StraightPastRoundStart(A, B, set));
    const int16_t axis = set.nearest_axis_crossing(kx_point(707, 707));
    ASSERT_GE(axis, 0);
    int16_t ll = -1;
    for (int16_t i = 0; i < set.m_anz_wws; ++i)
      if (set.entries[i].partner == axis && set.entries[i].side_first == kx_wall_left &&
          set.entries[i].side_second == kx_wall_left && set.entries[i].usable)
        ll = i;
    ASSERT_GE(ll, 0);
    int16_t present = 0;
    for (int16_t i = 0; i < set.m_anz_wws; ++i)
      if (set.entries[i].partner == axis && set.entries[i].side_first == kx_wall_left &&
          set.entries[i].side_second == kx_wall_left && set.entries[i].usable)
        ++present;
    // Two more of the same group, in place of entries that are not the axis
    // crossing nor in the group.
    for (int16_t i = 0; i < set.m_anz_wws && present < 3; ++i)
      if (i != axis && !(set.entries[i].side_first == kx_wall_left && set.entries[i].side_second == kx_wall_left)) {
        set.entries[i] = set.entries[ll];
        set.entries[i].usable = copiesUsable;
        ++present;
      }
    ASSERT_EQ(present, 3);
    kx_wall_join_options o;
    o.first_click = kx_point(300, 0);
    o.second_click = kx_point(707, 707);
    o.selection_mode[0] = 5;
    o.change_second = false;
    const std::vector<std::string> trace = TracedLJoin(A, B, set, o);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "wsi: fsrn: anz_ll zu gross???"), 1);
    w_free(A, B);
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("r"), false);
  }
}

TEST_F(KXWallRecordTest, LJoinSelectionModesRankTheCrossingsAlongTheWall) {
  // The straight wall of the corner above, joined at its end: mode 5 takes
  // the nearest crossings along it (its axis and sides end on the round
  // wall's inner face, x = 900 and sqrt(900^2 - 100^2)), mode 6 the
  // runners-up (the outer face, x = 1100 and sqrt(1100^2 - 100^2)).
  struct Case {
    int16_t mode;
    double axis, radius;
  } cases[] = {{5, 900, 900}, {6, 1100, 1100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    wand_info A, B;
    wsi set;
    ASSERT_NO_FATAL_FAILURE(StraightPastRoundStart(A, B, set));
    kx_wall_join_options o;
    o.first_click = kx_point(300, 0);
    o.second_click = kx_point(707, 707);
    o.selection_mode[0] = c.mode;
    o.change_second = false;
    kx_l_join(cb(), A, B, set, o);
    w_free(A, B);
    ASSERT_TRUE(A.read(cb(), Named("a")));
    EXPECT_PT(A.axis_start, 0, 0);
    EXPECT_PT(A.axis_end, c.axis, 0);
    double cap[2] = {0, 0};
    for (int16_t i = 0; i < A.m_breaks.count(); ++i)
      if (A.m_breaks.at(i)->kind == 4 && A.m_breaks.at(i)->offset >= 1e100) std::memcpy(cap, A.m_breaks.at(i)->pair, sizeof cap);
    const double x = std::sqrt(c.radius * c.radius - 100.0 * 100.0);
    EXPECT_NEAR(cap[0], x - c.axis, 1e-6);
    EXPECT_NEAR(cap[1], x - c.axis, 1e-6);
    A.m_breaks.free_storage();
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("r"), false);
  }
}

TEST_F(KXWallRecordTest, BreaksOutsideTheCapsGo) {
  // A wall 1000 long with half breaks at -50, 0, 400, 1000 and 1200 and
  // both caps: the breaks at -50 and 1200 lie outside and go, the others
  // and the caps stay.
  Run("wall w 0 0 1000 0 thickness 200");
  wand_info W;
  ASSERT_TRUE(W.read(cb(), Named("w")));
  kx_write_cap(cb(), W, -1, 0, 0, 0);
  kx_write_cap(cb(), W, 1e100, 0, 0, 0);
  uint8_t data[64] = {};
  const double width = 20;
  std::memcpy(data + 8, &width, sizeof width);
  for (double at : {-50.0, 0.0, 400.0, 1000.0, 1200.0}) ASSERT_GE(JD_AddWallBreak(cb(), Named("w"), at, 2, data), 0);
  kx_delete_breaks_outside_caps(cb(), W);
  W.m_breaks.free_storage();
  ASSERT_TRUE(W.read(cb(), Named("w")));
  std::vector<double> kept;
  int caps = 0;
  for (int16_t i = 0; i < W.m_breaks.count(); ++i) {
    const wand_break* b = W.m_breaks.at(i);
    if (b->kind == 4)
      ++caps;
    else
      kept.push_back(b->offset);
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(caps, 2);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_NEAR(kept[0], 0, 1e-9);
  EXPECT_NEAR(kept[1], 400, 1e-9);
  EXPECT_NEAR(kept[2], 1000, 1e-9);
  // A second scan finds nothing outside and regenerates the wall all the same.
  using Reset = YDFC::Routines::Info::ResetObject;
  static Reset::Fn hostReset;
  static std::vector<KDObjectHandle> resets;
  hostReset = host.Routines().Get<Reset>();
  ASSERT_NE(hostReset, nullptr);
  resets.clear();
  host.Routines().Set<Reset>(+[](KDObjectHandle h) {
    resets.push_back(h);
    hostReset(h);
  });
  kx_delete_breaks_outside_caps(cb(), W);
  host.Routines().Set<Reset>(hostReset);
  EXPECT_EQ(std::count(resets.begin(), resets.end(), Named("w")), 1);
  W.m_breaks.free_storage();
}

TEST_F(KXWallRecordTest, XJoinSplitsTheFirstWall) {
  // a crosses b (x = 500, 100 thick): a keeps 0 to 450, a copy runs from 550
  // to 1000, each with a cap at the cut; a's break at 800 goes to the copy,
  // 250 along it, the one at 200 stays with a.
  Run("wall a 0 0 1000 0 thickness 200 peak top 200 3100 peak top 800 3200");
  Run("wall b 500 -500 500 500 thickness 100");
  const size_t before = host.Doc().Size();
  kx_wall_join_options o;
  o.split_first = true;
  EXPECT_EQ(kx_x_join(cb(), Named("a"), Named("b"), o), -1);
  wand_info A;
  ASSERT_TRUE(A.read(cb(), Named("a")));
  EXPECT_PT(A.axis_end, 450, 0);
  int peaks = 0, caps = 0;
  for (int16_t i = 0; i < A.m_breaks.count(); ++i) {
    const wand_break* x = A.m_breaks.at(i);
    if (x->kind == 3) {
      ++peaks;
      EXPECT_NEAR(x->offset, 200, kEps);
    }
    if (x->kind == 4) ++caps;
  }
  EXPECT_EQ(peaks, 1);
  EXPECT_EQ(caps, 1);
  A.m_breaks.free_storage();
  EXPECT_EQ(host.Doc().Size(), before + 1) << "the copy";
  // The copy: the newest wall of the layer.
  KDObjectHandle copy = nullptr;
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members)) {
    const ydhost::Object* o2 = host.Doc().Find(id);
    if (o2->type == 68 && ydhost::Document::HandleOf(id) != Named("a") && ydhost::Document::HandleOf(id) != Named("b"))
      copy = ydhost::Document::HandleOf(id);
  }
  ASSERT_NE(copy, nullptr);
  wand_info C;
  ASSERT_TRUE(C.read(cb(), copy));
  EXPECT_PT(C.axis_start, 550, 0);
  EXPECT_PT(C.axis_end, 1000, 0);
  peaks = 0;
  for (int16_t i = 0; i < C.m_breaks.count(); ++i)
    if (C.m_breaks.at(i)->kind == 3) {
      ++peaks;
      EXPECT_NEAR(C.m_breaks.at(i)->offset, 250, kEps);
    }
  EXPECT_EQ(peaks, 1);
  C.m_breaks.free_storage();
  EXPECT_TRUE(HalfBreaks(cb(), Named("b")).empty());
}

TEST_F(KXWallRecordTest, TJoinAgainstARoundWall) {
  // a runs along +x towards a round wall about the origin (radius 1000, 100
  // thick, -45 to 45 degrees): a's axis ends on the inner face at (950, 0),
  // its faces where its sides meet that circle, x = sqrt(950^2 - 100^2);
  // the round wall opens on its inner side.
  Run("wall a 0 0 500 0 thickness 200");
  Run("wall r 707.10678118654752 -707.10678118654752 707.10678118654752 707.10678118654752 thickness 100 "
      "through 1000 0");
  kx_wall_join_options o;
  o.second_click = kx_point(1000, 0);
  o.keep_second = false;
  EXPECT_EQ(kx_t_join(cb(), Named("a"), Named("r"), o), kx_join_done);
  EXPECT_FALSE(o.second_is_right);
  wand_info A;
  ASSERT_TRUE(A.read(cb(), Named("a")));
  EXPECT_PT(A.axis_start, 0, 0);
  EXPECT_NEAR(A.axis_end.x, 950, 1e-9);
  EXPECT_NEAR(A.axis_end.y, 0, 1e-9);
  double faces[2] = {0, 0};
  for (int16_t i = 0; i < A.m_breaks.count(); ++i)
    if (A.m_breaks.at(i)->kind == 4) std::memcpy(faces, A.m_breaks.at(i)->pair, sizeof faces);
  const double x = std::sqrt(950.0 * 950.0 - 100.0 * 100.0);
  EXPECT_NEAR(faces[0], x - 950, 1e-9);
  EXPECT_NEAR(faces[1], x - 950, 1e-9);
  A.m_breaks.free_storage();
  auto h = HalfBreaks(cb(), Named("r"));
  ASSERT_EQ(h.size(), 1u);
  EXPECT_FALSE(h[0].right);
  // The opening on the inner face spans the arc between a's sides,
  // measured along the axis and scaled to the face.
  const double half = std::asin(100.0 / 950.0);
  EXPECT_NEAR(h[0].width, 2 * half * 1000 * 950 / 1000, 1e-6);
  kx_wall_join_options noClick;
  EXPECT_EQ(kx_t_join(cb(), Named("a"), Named("r"), noClick), 11) << "no click near an axis crossing";
}

TEST_F(KXWallRecordTest, ARoundWallsEndMovesAlongItsCircle) {
  // A quarter circle of radius 1000 about the origin from 0 to 90 degrees,
  // given clockwise (the host's start at (0, 1000)), 200 thick, with a
  // break at 400 along it. Its end (90 degrees) moves back to 60 degrees,
  // then its start (0 degrees) back to -30: the circle and the turning
  // sense stay, the break keeps its place in the drawing, and each moved
  // end gets its cap with the faces' offsets along the wall.
  const std::string through = " through 707.10678118654752 707.10678118654752";
  Run("wall q 0 1000 1000 0 thickness 200" + through);
  uint8_t data[64] = {};
  data[0] = 1;
  const double width = 100;
  std::memcpy(data + 8, &width, sizeof width);
  ASSERT_GE(JD_AddWallBreak(cb(), Named("q"), 400, 2, data), 0);
  const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
  uint8_t capFlag = 99;
  auto capOf = [&](wand_info& w, bool end, double faces[2]) {
    for (int16_t i = 0; i < w.m_breaks.count(); ++i) {
      const wand_break* b = w.m_breaks.at(i);
      if (b->kind == 4 && (end ? b->offset >= 1e100 : b->offset <= -1)) {
        std::memcpy(faces, b->pair, 2 * sizeof(double));
        capFlag = b->flag_c;
        return true;
      }
    }
    return false;
  };
  // The cap's first flag: keep second for a partner of the join, 0 for a
  // wall the join made.
  kx_wall_join_options keep;
  keep.keep_second = true;
  {
    wand_info w;
    ASSERT_TRUE(w.read(cb(), Named("q")));
    // The faces 10 degrees beyond the new end on the inner side, at it on
    // the outer.
    const double a70 = 70 * M_PI / 180;
    kx_move_wall_end(cb(), w, kx_point(1000 * c60, 1000 * s60), kx_point(900 * std::cos(a70), 900 * std::sin(a70)),
                     kx_point(1100 * c60, 1100 * s60), true, keep, 0);
    w.m_breaks.free_storage();
  }
  wand_info w;
  ASSERT_TRUE(w.read(cb(), Named("q")));
  EXPECT_NEAR(w.arc.start, 0, 1e-9);
  EXPECT_NEAR(w.arc.sweep, 60, 1e-9);
  EXPECT_NEAR(w.arc.radius_x, 1000, 1e-9);
  const ydhost::Object* q = Obj("q");
  EXPECT_NEAR(q->verts[0].pt.x, 1000 * c60, 1e-9) << "still clockwise: the host's start is the moved end";
  EXPECT_NEAR(q->verts[0].pt.y, 1000 * s60, 1e-9);
  EXPECT_NEAR(q->verts[1].pt.x, 1000, 1e-9);
  double faces[2] = {0, 0};
  ASSERT_TRUE(capOf(w, true, faces));
  EXPECT_NEAR(faces[0], 1000 * 10 * M_PI / 180, 1e-6) << "the inner face 10 degrees on, along the axis";
  EXPECT_NEAR(faces[1], 0, 1e-6);
  EXPECT_EQ(capFlag, 0) << "a wall the join made";
  double breakAt = -1;
  for (int16_t i = 0; i < w.m_breaks.count(); ++i)
    if (w.m_breaks.at(i)->kind == 2) breakAt = w.m_breaks.at(i)->offset;
  EXPECT_NEAR(breakAt, 400, 1e-9);
  // The start back to -30 degrees: the break moves on by 30 degrees' length.
  const double a330 = -M_PI / 6;
  kx_move_wall_end(cb(), w, kx_point(1000 * std::cos(a330), 1000 * std::sin(a330)),
                   kx_point(900 * std::cos(a330), 900 * std::sin(a330)),
                   kx_point(1100 * std::cos(a330), 1100 * std::sin(a330)), false, keep, 2);
  w.m_breaks.free_storage();
  wand_info v;
  ASSERT_TRUE(v.read(cb(), Named("q")));
  EXPECT_NEAR(v.arc.start, 330, 1e-9);
  EXPECT_NEAR(v.arc.sweep, 90, 1e-9);
  breakAt = -1;
  for (int16_t i = 0; i < v.m_breaks.count(); ++i)
    if (v.m_breaks.at(i)->kind == 2) breakAt = v.m_breaks.at(i)->offset;
  EXPECT_NEAR(breakAt, 400 + 1000 * M_PI / 6, 1e-6);
  ASSERT_TRUE(capOf(v, false, faces));
  EXPECT_NEAR(faces[0], 0, 1e-6);
  EXPECT_NEAR(faces[1], 0, 1e-6);
  EXPECT_EQ(capFlag, 1) << "the second wall of the join, keep second set";
  v.m_breaks.free_storage();
}

TEST_F(KXWallRecordTest, XJoinSplitsARoundFirstWall) {
  // A half circle of radius 1000 about the origin, counter-clockwise from
  // (1000, 0) over (0, 1000), crossed by a straight wall 100 thick along
  // x = 0: the round wall keeps its arc up to where its axis meets the
  // face x = 50, a copy runs from the face x = -50 to (-1000, 0). Drawn
  // either way, the straight wall's near face is its right or its left one.
  for (const char* straight : {"wall b 0 0 0 2000 thickness 100", "wall b 0 2000 0 0 thickness 100"}) {
    SCOPED_TRACE(straight);
    Run("wall r 1000 0 -1000 0 through 0 1000 thickness 200");
    Run(straight);
    kx_wall_join_options o;
    o.split_first = true;
    o.first_click = kx_point(0, 1000);
    o.second_click = kx_point(0, 1000);
    EXPECT_EQ(kx_x_join(cb(), Named("r"), Named("b"), o), -1);
    const double near = std::acos(0.05) * 180 / M_PI, far = std::acos(-0.05) * 180 / M_PI;
    wand_info R;
    ASSERT_TRUE(R.read(cb(), Named("r")));
    EXPECT_NEAR(R.arc.start, 0, 1e-6);
    EXPECT_NEAR(R.arc.sweep, near, 1e-6);
    R.m_breaks.free_storage();
    KDObjectHandle copy = nullptr;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members)) {
      const ydhost::Object* o2 = host.Doc().Find(id);
      if (o2->type == 89 && ydhost::Document::HandleOf(id) != Named("r")) copy = ydhost::Document::HandleOf(id);
    }
    ASSERT_NE(copy, nullptr) << "the far part";
    wand_info C;
    ASSERT_TRUE(C.read(cb(), copy));
    EXPECT_NEAR(C.arc.start, far, 1e-6);
    EXPECT_NEAR(C.arc.start + C.arc.sweep, 180, 1e-6);
    EXPECT_NEAR(C.arc.radius_x, 1000, 1e-9);
    C.m_breaks.free_storage();
    for (KDObjectHandle h : {Named("r"), Named("b"), copy}) JD_DeleteObject(cb(), h, false);
  }
}

TEST_F(KXWallRecordTest, TJoinOfARoundFirstWall) {
  // A round wall 100 thick on the circle of radius 1000 about the origin,
  // counter-clockwise from 0 to 60 degrees, meets a straight wall along
  // y = 950 (faces at 900 and 1000): its end moves on along the circle to
  // where its axis meets the face y = 900, at asin(0.9); its start stays.
  Run("wall r 1000 0 500 866.02540378443865 through 866.02540378443865 500 thickness 100");
  Run("wall b -2000 950 2000 950 thickness 100");
  kx_wall_join_options o;
  o.first_click = kx_point(866.02540378443865, 500);
  o.second_click = kx_point(312.25, 950);
  EXPECT_EQ(kx_t_join(cb(), Named("r"), Named("b"), o), kx_join_done);
  wand_info R;
  ASSERT_TRUE(R.read(cb(), Named("r")));
  EXPECT_NEAR(R.arc.start, 0, 1e-6);
  EXPECT_NEAR(R.arc.start + R.arc.sweep, std::asin(0.9) * 180 / M_PI, 1e-6);
  EXPECT_NEAR(R.arc.radius_x, 1000, 1e-9);
  R.m_breaks.free_storage();
}

// The cap break of a wall's start or end: its two face offsets.
bool CapFaces(const wand_info& w, bool atEnd, double faces[2]) {
  for (int16_t i = 0; i < w.m_breaks.count(); ++i) {
    const wand_break* b = w.m_breaks.at(i);
    if (b->kind == 4 && (atEnd ? b->offset >= 1e100 : b->offset <= -1)) {
      std::memcpy(faces, b->pair, 2 * sizeof(double));
      return true;
    }
  }
  return false;
}

// The crossing of two circles nearer to a point (closed form).
WorldPt CircleCrossingNear(const WorldPt& c1, double r1, const WorldPt& c2, double r2, const WorldPt& near) {
  const double dx = c2.x - c1.x, dy = c2.y - c1.y, d = std::hypot(dx, dy);
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h = std::sqrt(r1 * r1 - a * a);
  const double mx = c1.x + a * dx / d, my = c1.y + a * dy / d;
  const WorldPt p = kx_point(mx - h * dy / d, my + h * dx / d), q = kx_point(mx + h * dy / d, my - h * dx / d);
  return std::hypot(p.x - near.x, p.y - near.y) <= std::hypot(q.x - near.x, q.y - near.y) ? p : q;
}

TEST_F(KXWallRecordTest, LJoinOfTwoRoundWalls) {
  // Two round walls 200 thick on circles of radius 1000 about (0, 0) and
  // (1000, 1000), whose axes cross at (0, 1000) and (1000, 0): the first
  // runs counter-clockwise from 0 to 80 degrees and stops short of the
  // corner (0, 1000), the second from 190 to 270 degrees starts beyond it.
  // Clicked near (0, 1000), the first's end moves on to 90 degrees and the
  // second's start back to 180; their faces meet in a mitre. The corner's
  // inside is the lens both circles enclose: the inner faces meet there
  // (the circles of radius 900 cross inside the corner), the outer faces
  // (radius 1100) outside it.
  auto at = [](double cx, double cy, double deg) {
    return std::to_string(cx + 1000 * std::cos(deg * M_PI / 180)) + " " +
           std::to_string(cy + 1000 * std::sin(deg * M_PI / 180));
  };
  Run("wall r1 " + at(0, 0, 0) + " " + at(0, 0, 80) + " thickness 200 through " + at(0, 0, 40));
  Run("wall r2 " + at(1000, 1000, 190) + " " + at(1000, 1000, 270) + " thickness 200 through " + at(1000, 1000, 230));
  wand_info A, B;
  ASSERT_TRUE(A.read(cb(), Named("r1")) && B.read(cb(), Named("r2")));
  wsi set;
  set.compute(A, B);
  kx_wall_join_options o;
  o.first_click = kx_point(500, 866.0254);
  o.second_click = kx_point(133.975, 500);
  kx_l_join(cb(), A, B, set, o);
  w_free(A, B);
  ASSERT_TRUE(A.read(cb(), Named("r1")) && B.read(cb(), Named("r2")));
  EXPECT_NEAR(A.arc.start, 0, 1e-6);
  EXPECT_NEAR(A.arc.sweep, 90, 1e-6) << "the first wall's end reaches the corner";
  EXPECT_NEAR(B.arc.start, 180, 1e-6) << "the second wall starts at the corner";
  EXPECT_NEAR(B.arc.start + B.arc.sweep, 270, 1e-6);
  EXPECT_NEAR(A.arc.radius_x, 1000, 1e-6);
  EXPECT_NEAR(B.arc.radius_x, 1000, 1e-6);
  const WorldPt corner = kx_point(0, 1000), o0 = kx_point(0, 0), o1 = kx_point(1000, 1000);
  const WorldPt inside = CircleCrossingNear(o0, 900, o1, 900, corner);     // both inner faces
  const WorldPt outside = CircleCrossingNear(o0, 1100, o1, 1100, corner);  // both outer faces
  // Offsets along each wall's axis from its moved end (radius x angle).
  auto along = [](const WorldPt& c, const WorldPt& p, double fromDeg) {
    double a = std::atan2(p.y - c.y, p.x - c.x) - fromDeg * M_PI / 180;
    while (a > M_PI) a -= 2 * M_PI;
    while (a < -M_PI) a += 2 * M_PI;
    return 1000 * a;
  };
  double faces[2] = {0, 0};
  ASSERT_TRUE(CapFaces(A, true, faces));
  EXPECT_NEAR(faces[0], along(o0, inside, 90), 1e-5) << "the first's inner face";
  EXPECT_NEAR(faces[1], along(o0, outside, 90), 1e-5) << "the first's outer face";
  EXPECT_LT(faces[0], 0) << "inside the corner the inner face stops short of the axis end";
  ASSERT_TRUE(CapFaces(B, false, faces));
  EXPECT_NEAR(faces[0], along(o1, inside, 180), 1e-5) << "the second's inner face";
  EXPECT_NEAR(faces[1], along(o1, outside, 180), 1e-5) << "the second's outer face";
  w_free(A, B);
}

// The same corner turned by 30 degrees with the round wall given first and
// both walls clicked: the join runs as the straight-round case with the
// walls' roles exchanged, so the straight wall's faces end where they did
// and its axis end is set once more onto the round wall's start, point for
// point.
TEST_F(KXWallRecordTest, LJoinOfARoundAndAStraightWallExchangesTheirRoles) {
  const double inner = std::sqrt(900.0 * 900.0 - 100.0 * 100.0), outer = std::sqrt(1100.0 * 1100.0 - 100.0 * 100.0);
  auto at = [](double r, double deg) {
    char text[80];
    std::snprintf(text, sizeof text, "%.17g %.17g", r * std::cos(deg * M_PI / 180), r * std::sin(deg * M_PI / 180));
    return std::string(text);
  };
  // The caps a join writes carry the caller's keep second as their first flag.
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keep second" : "second may change");
    Run("wall a 0 0 " + at(1300, 30) + " thickness 200");
    Run("wall r " + at(1000, 30) + " " + at(1000, 120) + " thickness 200 through " + at(1000, 75));
    wand_info R, A;
    ASSERT_TRUE(R.read(cb(), Named("r")) && A.read(cb(), Named("a")));
    wsi set;
    set.compute(R, A);
    kx_wall_join_options o;
    o.keep_second = keep;
    o.first_click = kx_point(1000 * std::cos(75 * M_PI / 180), 1000 * std::sin(75 * M_PI / 180));
    o.second_click = kx_point(300 * std::cos(M_PI / 6), 300 * std::sin(M_PI / 6));
    const std::vector<std::string> trace = TracedLJoin(R, A, set, o);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& t) { return t.find("inkonsistent") != std::string::npos; }),
              0);
    w_free(R, A);
    ASSERT_TRUE(R.read(cb(), Named("r")) && A.read(cb(), Named("a")));
    EXPECT_NEAR(R.arc.start, 30, 1e-9);
    EXPECT_NEAR(R.arc.sweep, 90, 1e-9);
    EXPECT_NEAR(A.axis_end.x, 1000 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(A.axis_end.y, 1000 * std::sin(M_PI / 6), 1e-9);
    EXPECT_EQ(A.axis_end.x, R.axis_start.x) << "the straight wall's end is set onto the round wall's start";
    EXPECT_EQ(A.axis_end.y, R.axis_start.y);
    double aCap[2] = {0, 0};
    ASSERT_TRUE(CapFaces(A, true, aCap));
    EXPECT_NEAR(aCap[0], inner - 1000, 1e-6) << "a's left face ends on the inner circle";
    EXPECT_NEAR(aCap[1], outer - 1000, 1e-6) << "a's right face ends on the outer circle";
    double rCap[2] = {0, 0};
    ASSERT_TRUE(CapFaces(R, false, rCap));
    EXPECT_NEAR(rCap[0], 1000 * std::atan2(100.0, inner), 1e-3);
    EXPECT_NEAR(rCap[1], -1000 * std::atan2(100.0, outer), 1e-3);
    for (const wand_info* w : {&R, &A})
      for (int16_t i = 0; i < w->m_breaks.count(); ++i)
        if (w->m_breaks.at(i)->kind == 4) EXPECT_EQ(w->m_breaks.at(i)->flag_c, keep ? 1 : 0);
    w_free(R, A);
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("r"), false);
  }
}

TEST_F(KXWallRecordTest, StraightLJoinSelectionModes) {
  // The corner of LJoinMakesACorner: a along +x past b, b up from below a,
  // both 200 thick. Straight walls meet in the mitre whatever the selection
  // modes: the modes choose among round walls' crossings only.
  struct Case {
    int16_t modeA, modeB;
    double aEnd, bStart;          // a's axis end x, b's axis start y
    double aFaces[2], bFaces[2];  // cap offsets (left, right)
  } cases[] = {
      {5, 6, 1000, 0, {-100, 100}, {100, -100}},
      {6, 5, 1000, 0, {-100, 100}, {100, -100}},
      {5, 5, 1000, 0, {-100, 100}, {100, -100}},
      {7, 7, 1000, 0, {-100, 100}, {100, -100}},
      {7, 6, 1000, 0, {-100, 100}, {100, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.modeA) + "/" + std::to_string(c.modeB));
    Run("wall a 0 0 1200 0 thickness 200");
    Run("wall b 1000 -300 1000 1000 thickness 200");
    wand_info A, B;
    ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("b")));
    wsi set;
    set.compute(A, B);
    kx_wall_join_options o;
    o.selection_mode[0] = c.modeA;
    o.selection_mode[1] = c.modeB;
    kx_l_join(cb(), A, B, set, o);
    w_free(A, B);
    ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("b")));
    EXPECT_PT(A.axis_start, 0, 0);
    EXPECT_PT(A.axis_end, c.aEnd, 0);
    EXPECT_PT(B.axis_start, 1000, c.bStart);
    EXPECT_PT(B.axis_end, 1000, 1000);
    double faces[2];
    ASSERT_TRUE(CapFaces(A, true, faces));
    EXPECT_NEAR(faces[0], c.aFaces[0], kEps);
    EXPECT_NEAR(faces[1], c.aFaces[1], kEps);
    ASSERT_TRUE(CapFaces(B, false, faces));
    EXPECT_NEAR(faces[0], c.bFaces[0], kEps);
    EXPECT_NEAR(faces[1], c.bFaces[1], kEps);
    w_free(A, B);
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("b"), false);
  }
}

TEST_F(KXWallRecordTest, MitrePairLiesOnOneLineWithTheCorner) {
  // The straight and round corner of LJoinOfAStraightAndARoundWall (mode
  // 7): the mitre's crossings (sqrt(900^2 - 100^2), 100) and
  // (sqrt(1100^2 - 100^2), -100) lie 3.57 from one line with the corner
  // (1000, 0). A decoy crossing of a's left side with the inner circle
  // nearer the corner is taken when the line through the corner and the
  // far crossing passes it within 10, refused when it passes farther.
  const double inner = std::sqrt(900.0 * 900.0 - 100.0 * 100.0), outer = std::sqrt(1100.0 * 1100.0 - 100.0 * 100.0);
  const WorldPt corner = kx_point(1000, 0), far = kx_point(outer, -100);
  // Points on the line from the far crossing through the corner, moved off
  // it sideways by the given distance, 60 units from the corner.
  const double ux = (corner.x - far.x) / std::hypot(corner.x - far.x, corner.y - far.y);
  const double uy = (corner.y - far.y) / std::hypot(corner.x - far.x, corner.y - far.y);
  struct Case {
    double off;
    bool decoyTaken;
  } cases[] = {{0, true}, {9.9, true}, {10.1, false}, {40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.off);
    wand_info A, B;
    wsi set;
    ASSERT_NO_FATAL_FAILURE(StraightPastRoundStart(A, B, set));
    const int16_t axis = set.nearest_axis_crossing(corner);
    ASSERT_GE(axis, 0);
    const WorldPt decoy = kx_point(corner.x + 60 * ux - c.off * uy, corner.y + 60 * uy + c.off * ux);
    // The set is full (three lines against three circles): the decoy takes
    // the place of a crossing of the other axis crossing, at x < 0.
    int16_t slot = -1;
    for (int16_t i = 0; i < set.m_anz_wws && slot < 0; ++i)
      if (set.entries[i].partner != axis && i != axis && set.entries[i].point.x < 0) slot = i;
    ASSERT_GE(slot, 0);
    wsi_entry& e = set.entries[slot];
    e.reset();
    e.point = decoy;
    e.side_first = e.side_second = kx_wall_left;
    A.position_along(decoy, e.along_first, e.signed_first);
    B.position_along(decoy, e.along_second, e.signed_second);
    e.partner = axis;
    kx_wall_join_options o;
    o.first_click = kx_point(300, 0);
    o.second_click = kx_point(707, 707);
    o.change_second = false;
    kx_l_join(cb(), A, B, set, o);
    w_free(A, B);
    ASSERT_TRUE(A.read(cb(), Named("a")));
    EXPECT_PT(A.axis_end, 1000, 0);
    double faces[2];
    ASSERT_TRUE(CapFaces(A, true, faces));
    EXPECT_NEAR(faces[0], (c.decoyTaken ? decoy.x : inner) - 1000, 1e-6);
    EXPECT_NEAR(faces[1], outer - 1000, 1e-6);
    A.m_breaks.free_storage();
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("r"), false);
  }
}

TEST_F(KXWallRecordTest, TightCurveMitreStillMeets) {
  // A straight wall 400 thick against a round wall of radius 500, 400 thick:
  // the mitre's crossings lie 35 from one line with the corner, farther than
  // 10, yet with no other pair the walls still meet at them.
  Run("wall a -800 0 900 0 thickness 400");
  Run("wall r 500 0 0 500 thickness 400 through 353.55339059327378 353.55339059327378");
  wand_info A, B;
  ASSERT_TRUE(A.read(cb(), Named("a")) && B.read(cb(), Named("r")));
  wsi set;
  set.compute(A, B);
  kx_wall_join_options o;
  o.first_click = kx_point(-300, 0);
  o.second_click = kx_point(353, 353);
  o.change_second = false;
  kx_l_join(cb(), A, B, set, o);
  w_free(A, B);
  ASSERT_TRUE(A.read(cb(), Named("a")));
  EXPECT_PT(A.axis_end, 500, 0);
  double faces[2];
  ASSERT_TRUE(CapFaces(A, true, faces));
  EXPECT_NEAR(faces[0], std::sqrt(300.0 * 300.0 - 200.0 * 200.0) - 500, 1e-6);
  EXPECT_NEAR(faces[1], std::sqrt(700.0 * 700.0 - 200.0 * 200.0) - 500, 1e-6);
  A.m_breaks.free_storage();
}

// After a click, a wall of the mitre that lacks a face crossing is said to
// have no three valid crossings: here the straight wall's left face passes
// above the round wall's outer circle.
TEST_F(KXWallRecordTest, LJoinSaysWhichWallLacksAFaceCrossing) {
  wand_info A, B;
  wsi set;
  ASSERT_NO_FATAL_FAILURE(StraightAndRound(
      "wall a 1000 990 300 990 thickness 240",
      "wall r 1000 0 0 1000 thickness 200 through 707.10678118654752 707.10678118654752", A, B, set));
  kx_wall_join_options o;
  o.first_click = kx_point(600, 990);
  o.second_click = kx_point(150, 989);
  const std::vector<std::string> trace = TracedLJoin(A, B, set, o);
  for (const char* line : {"ev gerade rund: keine gueltigen Schnittpunktindizes 1. Wand",
                           "ev gerade rund: keine gueltigen Schnittpunktindizes 2. Wand"})
    EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;
  w_free(A, B);
}

// Without clicks the crossings chosen for both walls are tested as pairs
// too: on the tight curve no wall's face crossings lie on one line with its
// axis crossing, and that is said; the walls are joined all the same.
TEST_F(KXWallRecordTest, AutomaticLJoinTestsThePairsOfItsCrossings) {
  for (bool tight : {true, false}) {
    SCOPED_TRACE(tight ? "tight curve" : "wide curve");
    wand_info A, B;
    wsi set;
    if (tight) {
      ASSERT_NO_FATAL_FAILURE(StraightAndRound(
          "wall a -800 0 900 0 thickness 400",
          "wall r 500 0 0 500 thickness 400 through 353.55339059327378 353.55339059327378", A, B, set));
    } else {
      ASSERT_NO_FATAL_FAILURE(StraightPastRoundStart(A, B, set));
    }
    const std::vector<std::string> trace = TracedLJoin(A, B, set, kx_wall_join_options());
    const bool said = std::find(trace.begin(), trace.end(), "Keines der Paare ist OK (???)") != trace.end();
    EXPECT_EQ(said, tight);
    w_free(A, B);
    ASSERT_TRUE(A.read(cb(), Named("a")));
    EXPECT_NEAR(A.axis_end.x, tight ? 500 : 1000, 1e-6) << "joined either way";
    A.m_breaks.free_storage();
    JD_DeleteObject(cb(), Named("a"), false);
    JD_DeleteObject(cb(), Named("r"), false);
  }
}

}  // namespace
}  // namespace kxtest
