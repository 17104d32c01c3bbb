// The feedback drawing kit against what the host recorded of each drawing
// call: the lines (as 3D points at height 0), the host's own arcs and ovals,
// and the drawing mode in force at every call.
#include <cmath>
#include <cstring>
#include <vector>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxscreenfeedback.h"
#include "ydhost/Document.h"
#include "ydhost/UIToolState.h"

namespace kxtest {
namespace {

// One pixel of the 96 dpi screen in millimetres at scale 1.
constexpr double kPixel = 25.4 / 96.0;

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

class KXScreenFeedbackTest : public KXTest {
 protected:
  void SetUp() override {
    KXTest::SetUp();
    Feedback().clear();
  }
  std::vector<ydhost::UIFeedback>& Feedback() { return ydhost::ToolState::Of(host).feedback; }
  int16_t Mode() { return kx_get_preference_short(gHostCallBack, 250); }
  void SetMode(int16_t mode) { kx_set_host_variable_short(gHostCallBack, 250, mode, false); }
  void SetPlanRotation(bool on, double degrees) {
    kx_set_host_variable_bool(gHostCallBack, 92, on, false);
    std::vector<uint8_t> bytes(sizeof(double));
    std::memcpy(bytes.data(), &degrees, sizeof(double));
    host.Doc().ChangeState().preferences[93] = bytes;
  }
  // The lines drawn, all of which must be plain lines at height 0.
  std::vector<std::pair<WorldPt, WorldPt>> Lines() {
    std::vector<std::pair<WorldPt, WorldPt>> out;
    for (const auto& f : Feedback()) {
      EXPECT_EQ(f.op, "line3d");
      if (f.points.size() != 2) continue;
      EXPECT_EQ(f.points[0].z, 0);
      EXPECT_EQ(f.points[1].z, 0);
      out.push_back({P(f.points[0].x, f.points[0].y), P(f.points[1].x, f.points[1].y)});
    }
    return out;
  }
};

void ExpectPoint(const WorldPt& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(KXScreenFeedbackTest, TheDrawingModeIsSetOnlyWhenGivenAndAlwaysPutBack) {
  SetMode(7);
  // The mode is read on every call, given or not.
  const size_t reads = host.Log().Count("JD_GetPreference");
  kx_draw_feedback_line_plain(gHostCallBack, P(1, 2), P(3, 4));
  EXPECT_EQ(host.Log().Count("JD_GetPreference"), reads + 1);
  kx_draw_feedback_line_mode3(gHostCallBack, P(5, 6), P(7, 8));
  kx_draw_feedback_line(gHostCallBack, P(0, 0), P(1, 0), 5);
  ASSERT_EQ(Feedback().size(), 3u);
  EXPECT_EQ(Feedback()[0].mode, 7);
  EXPECT_EQ(Feedback()[1].mode, 3);
  EXPECT_EQ(Feedback()[2].mode, 5);
  EXPECT_EQ(Mode(), 7);
  const auto lines = Lines();
  ExpectPoint(lines[1].first, 5, 6, "from");
  ExpectPoint(lines[1].second, 7, 8, "to");
}

TEST_F(KXScreenFeedbackTest, PolygonsAreClosedOutlines) {
  const WorldPt square[4] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
  const size_t drawn = host.Log().Count("ISDK::DrawFeedbackLine");
  kx_draw_feedback_polygon(gHostCallBack, square, 4);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(host.Log().Count("ISDK::DrawFeedbackLine"), drawn + 4);
  ExpectPoint(lines[3].first, 0, 10, "last from");
  ExpectPoint(lines[3].second, 0, 0, "back to the first");
  Feedback().clear();
  kx_draw_feedback_triangle(gHostCallBack, P(0, 0), P(4, 0), P(0, 3));
  lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  ExpectPoint(lines[2].second, 0, 0, "triangle closes");
}

// A square around (100, 50) whose corners lie `pixels` screen pixels from
// its centre gets as many rings as that size allows, between 4 and 11.
TEST_F(KXScreenFeedbackTest, HighlightRingsKeepThreePixelsApart) {
  struct Case {
    double pixels;
    int rings;
  } cases[] = {{40, 11}, {33.5, 11}, {20, 6}, {14, 4}, {1, 4}};
  for (const Case& c : cases) {
    Feedback().clear();
    const double d = c.pixels * kPixel;
    WorldPt square[4] = {P(100 + d, 50), P(100, 50 + d), P(100 - d, 50), P(100, 50 - d)};
    const WorldPt before = square[0];
    kx_draw_feedback_highlight(gHostCallBack, square, 4);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), size_t(4 * c.rings)) << c.pixels;
    // Ring k (the outline is ring 0) has its corners k / n of the way out
    // from the centroid: the first corner of the innermost ring.
    const int k = c.rings - 1;
    ExpectPoint(lines[4 * k].first, 100 + d * k / c.rings, 50, "innermost ring");
    ExpectPoint(square[0], before.x, before.y, "the caller's points come back unchanged");
  }
}

TEST_F(KXScreenFeedbackTest, HighlightCountsOutsideOneToNineteenDrawNothing) {
  std::vector<WorldPt> points(20, P(1, 1));
  kx_draw_feedback_highlight(gHostCallBack, points.data(), 20);
  kx_draw_feedback_highlight(gHostCallBack, points.data(), 0);
  EXPECT_TRUE(Feedback().empty());
  kx_draw_feedback_highlight(gHostCallBack, points.data(), 19);
  EXPECT_EQ(Feedback().size(), 19u * 4);  // a zero-size polygon: four rings
  Feedback().clear();
  // A single point draws degenerate lines at the point.
  kx_draw_feedback_highlight(gHostCallBack, points.data(), 1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& l : lines) ExpectPoint(l.second, 1, 1, "at the point");
}

TEST_F(KXScreenFeedbackTest, DoubleLinesLieLeftAndRightOfTheSegment) {
  SetMode(0);
  kx_feedback_segment s{P(0, 0), P(10, 0)};
  kx_draw_feedback_double_line(gHostCallBack, s);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].first, 0, 1.5 * kPixel, "left first");
  ExpectPoint(lines[0].second, 10, 1.5 * kPixel, "left end");
  ExpectPoint(lines[1].first, 0, -1.5 * kPixel, "right");
  EXPECT_EQ(Feedback()[0].mode, 3);
  EXPECT_EQ(Mode(), 0);
  Feedback().clear();
  // Upwards: left is towards -x.
  kx_draw_feedback_double_line_wide(gHostCallBack, P(0, 0), P(0, 10), 4);
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].first, -2 * kPixel, 0, "wide left");
  ExpectPoint(lines[1].second, 2 * kPixel, 10, "wide right");
  Feedback().clear();
  kx_draw_feedback_double_line(gHostCallBack, kx_feedback_segment{P(3, 3), P(3, 3)});
  kx_draw_feedback_double_line_wide(gHostCallBack, P(3, 3), P(3, 3), 4);
  EXPECT_TRUE(Feedback().empty());
}

TEST_F(KXScreenFeedbackTest, XMarkersAreTwoDiagonalsOfTheirPixelSize) {
  kx_draw_feedback_x_marker(gHostCallBack, P(10, 20), 0);
  EXPECT_TRUE(Feedback().empty());
  kx_draw_feedback_x_marker(gHostCallBack, P(10, 20), 2);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const double b = 2 * kPixel;
  ExpectPoint(lines[0].first, 10 + b, 20 + b, "first diagonal");
  ExpectPoint(lines[0].second, 10 - b, 20 - b, "first diagonal end");
  ExpectPoint(lines[1].first, 10 - b, 20 + b, "second diagonal");
  ExpectPoint(lines[1].second, 10 + b, 20 - b, "second diagonal end");
}

TEST_F(KXScreenFeedbackTest, MetricOffsetsAreMetresFromTheBase) {
  SetMode(1);
  kx_draw_feedback_line_metric(gHostCallBack, P(100, 200), P(0.001, 0.002), P(-0.5, 0));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  ExpectPoint(lines[0].first, 101, 202, "a");
  ExpectPoint(lines[0].second, -400, 200, "b");
  EXPECT_EQ(Feedback()[0].mode, 3);
  EXPECT_EQ(Mode(), 1);
  Feedback().clear();
  kx_draw_feedback_rect_metric(gHostCallBack, P(0, 0), P(0, 0), P(0.002, 0.001));
  lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  ExpectPoint(lines[0].second, 2, 0, "second corner");
  ExpectPoint(lines[1].second, 2, 1, "opposite corner");
  ExpectPoint(lines[3].second, 0, 0, "closed");
  Feedback().clear();
  const WorldPt path[3] = {P(0, 0), P(0.001, 0), P(0.001, 0.001)};
  kx_draw_feedback_polyline_metric(gHostCallBack, P(5, 5), path, 1);
  EXPECT_TRUE(Feedback().empty());
  kx_draw_feedback_polyline_metric(gHostCallBack, P(5, 5), path, 3);
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);  // open
  ExpectPoint(lines[1].second, 6, 6, "last point");
}

// Without plan rotation in a plan container the host draws the arc itself:
// it gets the rectangle (first its top-left point) and the angles.
TEST_F(KXScreenFeedbackTest, ThreePointArcSweeps) {
  struct Case {
    WorldPt end;
    bool full, clockwise;
    double start, sweep;
  } cases[] = {
      {P(1, 0), false, false, 0, 0},       // same direction, counter-clockwise: nothing swept
      {P(1, 0), false, true, 0, -360},     // ... clockwise: all the way round
      {P(0, 1), false, false, 0, 90},
      {P(0, 1), false, true, 0, -270},
      {P(0, 1), true, true, 0, 360},
  };
  for (const Case& c : cases) {
    Feedback().clear();
    kx_draw_feedback_arc_3points_metric(gHostCallBack, P(10, 20), P(0, 0), P(1, 0), c.end, c.full, c.clockwise);
    ASSERT_EQ(Feedback().size(), 1u);
    const auto& f = Feedback()[0];
    EXPECT_EQ(f.op, "point129");
    ASSERT_EQ(f.values.size(), 2u);
    EXPECT_NEAR(f.values[0], c.start, 1e-9);
    EXPECT_NEAR(f.values[1], c.sweep, 1e-9) << c.end.x << " " << c.clockwise;
    // A 1 m radius around the base: top-left corner of the square.
    EXPECT_NEAR(f.points[0].x, 10 - 1000, 1e-9);
    EXPECT_NEAR(f.points[0].y, 20 + 1000, 1e-9);
    EXPECT_EQ(f.mode, 3);
  }
  // An end direction below the start's.
  Feedback().clear();
  kx_draw_feedback_arc_3points_metric(gHostCallBack, P(0, 0), P(0, 0), P(0, 1), P(1, 0), false, false);
  ASSERT_EQ(Feedback().size(), 1u);
  EXPECT_NEAR(Feedback()[0].values[0], 90, 1e-9);
  EXPECT_NEAR(Feedback()[0].values[1], 270, 1e-9);
}

// With the plan rotated the arcs are drawn as 24 lines of the ellipse
// inscribed in the rectangle.
TEST_F(KXScreenFeedbackTest, ArcsInARectangleAsTwentyFourLines) {
  SetPlanRotation(true, 0);
  WorldRect r;
  r.top = 15;
  r.left = 0;
  r.bottom = 5;
  r.right = 20;  // centre (10, 10), half-extents 10 and 5
  kx_draw_feedback_arc_in_rect(gHostCallBack, r, 0, 90);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 24u);
  ExpectPoint(lines[0].first, 20, 10, "start on the long axis");
  ExpectPoint(lines[23].second, 10, 15, "a quarter round");
  ExpectPoint(lines[11].second, 10 + 10 * std::cos(M_PI / 4), 10 + 5 * std::sin(M_PI / 4), "half way");
  Feedback().clear();
  kx_draw_feedback_arc_in_rect(gHostCallBack, r, -90, -90);  // start 270, clockwise
  lines = Lines();
  ExpectPoint(lines[0].first, 10, 5, "normalised start");
  ExpectPoint(lines[23].second, 0, 10, "clockwise quarter");
  Feedback().clear();
  kx_draw_feedback_arc_in_rect(gHostCallBack, r, 30, 400);
  lines = Lines();
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[23].second.x, lines[0].first.x);
  EXPECT_EQ(lines[23].second.y, lines[0].first.y);
  // Just short of the full turn the arc stays open.
  Feedback().clear();
  kx_draw_feedback_arc_in_rect(gHostCallBack, r, 0, 359.5);
  lines = Lines();
  const double end = 359.5 * M_PI / 180;
  ExpectPoint(lines[23].second, 10 + 10 * std::cos(end), 10 + 5 * std::sin(end), "open end");
  // An invalid rectangle is empty: everything at the origin.
  Feedback().clear();
  WorldRect bad = r;
  bad.top = 0;
  kx_draw_feedback_arc_in_rect(gHostCallBack, bad, 0, 90);
  for (const auto& l : Lines()) ExpectPoint(l.second, 0, 0, "empty");
}

TEST_F(KXScreenFeedbackTest, PlanRotationTakesTheStartAngleBack) {
  SetPlanRotation(true, 30);
  const double radius = 0.01, start = 30, sweep = 90;
  kx_draw_feedback_circle_arc_metric(gHostCallBack, P(0, 0), P(0.1, 0), &radius, &start, &sweep);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 24u);
  ExpectPoint(lines[0].first, 110, 0, "start reduced to 0 degrees");
  ExpectPoint(lines[23].second, 100, 10, "end at 90 degrees");
  EXPECT_EQ(Feedback()[0].mode, 3);
}

TEST_F(KXScreenFeedbackTest, EllipsesThroughTheHostOvalUnlessThePlanIsRotated) {
  SetMode(2);
  kx_draw_feedback_ellipse_mode3(gHostCallBack, P(10, 20), 4, 2);
  ASSERT_EQ(Feedback().size(), 1u);
  EXPECT_EQ(Feedback()[0].op, "rect187");
  EXPECT_EQ(Feedback()[0].values, (std::vector<double>{22, 6, 18, 14}));
  EXPECT_EQ(Feedback()[0].mode, 3);
  EXPECT_EQ(Mode(), 2);
  Feedback().clear();
  kx_draw_feedback_circle(gHostCallBack, P(0, 0), 5);
  ASSERT_EQ(Feedback().size(), 1u);
  EXPECT_EQ(Feedback()[0].mode, 2);
  EXPECT_EQ(Feedback()[0].values, (std::vector<double>{5, -5, -5, 5}));
  Feedback().clear();
  SetPlanRotation(true, 0);
  kx_draw_feedback_ellipse_plain(gHostCallBack, P(0, 0), 4, 2);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 24u);
  ExpectPoint(lines[5].second, 4 * std::cos(M_PI / 2), 2 * std::sin(M_PI / 2), "a quarter of the way");
}

}  // namespace
}  // namespace kxtest
