// The draw provider's outline flattened into the chords the host records.
// Curve points are checked against the plain formulas of the curves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ExtensionTestHost.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "ydhost/UIToolState.h"

namespace {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

struct Chord {
  double x1, y1, x2, y2;
  double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};

class FeedbackPolygon : public ExtensionTest {
 protected:
  // The chords the provider draws for the vertices that fill does.
  template <class Fill>
  std::vector<Chord> Draw(Fill fill) {
    ydhost::ToolState& state = ydhost::ToolState::Of(*host);
    state.feedback.clear();
    AsModule([&] {
      CDrawProvider draw;
      fill(draw);
    });
    std::vector<Chord> chords;
    for (const auto& f : state.feedback) {
      EXPECT_EQ(f.op, "line");
      chords.push_back({f.points[0].x, f.points[0].y, f.points[1].x, f.points[1].y});
    }
    return chords;
  }
  static std::vector<Chord> Drawn(const std::vector<Chord>& chords) {
    std::vector<Chord> out;
    for (const auto& c : chords)
      if (c.Length() > 1e-12) out.push_back(c);
    return out;
  }
};

void ExpectConnected(const std::vector<Chord>& chords) {
  for (size_t i = 1; i < chords.size(); ++i) {
    EXPECT_DOUBLE_EQ(chords[i].x1, chords[i - 1].x2) << i;
    EXPECT_DOUBLE_EQ(chords[i].y1, chords[i - 1].y2) << i;
  }
}

TEST_F(FeedbackPolygon, CornersAndOpenEndsDrawStraightChords) {
  auto two = Draw([](CDrawProvider& d) {
    d.AddCornerVertex(YDPoint2D(0, 0));
    d.AddCornerVertex(YDPoint2D(10, 5));
    d.DrawPolygon();
  });
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0].x2, 10);
  EXPECT_EQ(two[0].y2, 5);

  // The end vertices of an open list are corners whatever they were added as.
  auto ends = Draw([](CDrawProvider& d) {
    d.AddBezierVertex(YDPoint2D(0, 0));
    d.AddCornerVertex(YDPoint2D(10, 0));
    d.AddArcVertex(YDPoint2D(10, 10), 3);
    d.DrawPolygon();
  });
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1].x2, 10);
  EXPECT_EQ(ends[1].y2, 10);

  auto square = Draw([](CDrawProvider& d) {
    for (auto p : {YDPoint2D(0, 0), YDPoint2D(10, 0), YDPoint2D(10, 10), YDPoint2D(0, 10), YDPoint2D(0, 0)})
      d.AddCornerVertex(p);
    d.DrawPolygon();
  });
  ASSERT_EQ(square.size(), 4u);
  ExpectConnected(square);
  EXPECT_EQ(square.back().x2, 0);
  EXPECT_EQ(square.back().y2, 0);

  // A closed list whose ends are a Bézier vertex drops its first copy and
  // rounds the closing corner too: no chord reaches that corner.
  auto rounded = Drawn(Draw([](CDrawProvider& d) {
    d.AddBezierVertex(YDPoint2D(0, 0));
    for (auto p : {YDPoint2D(10, 0), YDPoint2D(10, 10), YDPoint2D(0, 10)}) d.AddCornerVertex(p);
    d.AddBezierVertex(YDPoint2D(0, 0));
    d.DrawPolygon();
  }));
  ASSERT_GT(rounded.size(), 3u);
  double nearest = 1e9;
  for (const auto& c : rounded) nearest = std::min({nearest, std::hypot(c.x1, c.y1), std::hypot(c.x2, c.y2)});
  EXPECT_GT(nearest, 0.1);

  // Vertices without a draw call draw nothing; a single vertex neither.
  EXPECT_TRUE(Draw([](CDrawProvider& d) { d.AddCornerVertex(YDPoint2D(1, 1)); d.AddCornerVertex(YDPoint2D(2, 2)); }).empty());
  EXPECT_TRUE(Draw([](CDrawProvider& d) { d.AddCornerVertex(YDPoint2D(1, 1)); d.DrawPolygon(); }).empty());
}

TEST_F(FeedbackPolygon, BezierVertexFollowsTheQuadraticCurve) {
  const YDPoint2D a(0, 0), b(50, 100), c(100, 0);
  auto chords = Drawn(Draw([&](CDrawProvider& d) {
    d.AddCornerVertex(a);
    d.AddBezierVertex(b);
    d.AddCornerVertex(c);
    d.DrawPolygon();
  }));
  ASSERT_EQ(chords.size(), 256u);
  ExpectConnected(chords);
  for (size_t k = 1; k <= 256; k += 17) {
    double t = k / 256.0;
    double x = (1 - t) * (1 - t) * a.x + 2 * t * (1 - t) * b.x + t * t * c.x;
    double y = (1 - t) * (1 - t) * a.y + 2 * t * (1 - t) * b.y + t * t * c.y;
    EXPECT_NEAR(chords[k - 1].x2, x, 1e-9) << k;
    EXPECT_NEAR(chords[k - 1].y2, y, 1e-9) << k;
  }
}

TEST_F(FeedbackPolygon, CubicVertexIsDrawnWithItsRelaxedControlPoint) {
  const YDPoint2D q1(0, 0), p(40, 60), q2(100, 0);
  // Five passes of C(k+1) = P + (P - Q1 - Q2 + C(k)) / 3 from C(0) = P.
  YDPoint2D control = p;
  for (int pass = 0; pass < 5; ++pass) control = p + (p - q1 - q2 + control) / 3;
  auto chords = Drawn(Draw([&](CDrawProvider& d) {
    d.AddCornerVertex(q1);
    d.AddCubicVertex(p);
    d.AddCornerVertex(q2);
    d.DrawPolygon();
  }));
  ASSERT_EQ(chords.size(), 256u);
  // The curve's middle, (Q1 + 2 C + Q2) / 4, lies close to P.
  EXPECT_NEAR(chords[127].x2, (q1.x + 2 * control.x + q2.x) / 4, 1e-9);
  EXPECT_NEAR(chords[127].y2, (q1.y + 2 * control.y + q2.y) / 4, 1e-9);
  EXPECT_LT(std::hypot(chords[127].x2 - p.x, chords[127].y2 - p.y), 1.0);
}

TEST_F(FeedbackPolygon, ArcVertexRoundsTheCorner) {
  struct Case {
    double radius;
    double centreX, centreY, expectedRadius;
  };
  // Legs of 100 and 50 from the corner (100, 0): a radius of 0, or one larger
  // than the shorter leg allows, takes the largest that fits; 10 is kept.
  for (const Case& c : {Case{0, 50, 50, 50}, Case{500, 50, 50, 50}, Case{10, 90, 10, 10}}) {
    SCOPED_TRACE(c.radius);
    auto chords = Drawn(Draw([&](CDrawProvider& d) {
      d.AddCornerVertex(YDPoint2D(0, 0));
      d.AddArcVertex(YDPoint2D(100, 0), c.radius);
      d.AddCornerVertex(YDPoint2D(100, 50));
      d.DrawPolygon();
    }));
    ASSERT_GT(chords.size(), 200u);
    ExpectConnected(chords);
    EXPECT_NEAR(chords.front().x2, 100 - c.expectedRadius, 1e-9);  // the first tangent point
    EXPECT_NEAR(chords.front().y2, 0, 1e-9);
    EXPECT_NEAR(chords.back().x2, 100, 1e-9);
    EXPECT_NEAR(chords.back().y2, 50, 1e-9);
    // The short way round: every point of the arc in the corner's quarter.
    size_t onArc = 0;
    for (const auto& ch : chords) {
      if (std::fabs(std::hypot(ch.x2 - c.centreX, ch.y2 - c.centreY) - c.expectedRadius) > 1e-9) continue;
      ++onArc;
      EXPECT_GE(ch.x2, c.centreX - 1e-9);
      EXPECT_LE(ch.y2, c.centreY + 1e-9);
    }
    EXPECT_GE(onArc, 255u);
  }

  // On a straight line there is no corner to round: only the chords to the
  // ends are drawn.
  auto straight = Drawn(Draw([](CDrawProvider& d) {
    d.AddCornerVertex(YDPoint2D(0, 0));
    d.AddArcVertex(YDPoint2D(50, 0), 10);
    d.AddCornerVertex(YDPoint2D(100, 0));
    d.DrawPolygon();
  }));
  ASSERT_EQ(straight.size(), 1u);
  EXPECT_EQ(straight[0].x2, 100);
}

TEST_F(FeedbackPolygon, TransformedOutlineDrawsThreeDimensionalChords) {
  ydhost::ToolState& state = ydhost::ToolState::Of(*host);
  state.feedback.clear();
  AsModule([&] {
    CDrawProvider d;
    d.AddCornerVertex(YDPoint2D(0, 0));
    d.AddCornerVertex(YDPoint2D(10, 0));
    d.DrawPolygonTransformed(YDFC::Math::YDTransformMatrix(YDPoint3D(5, 6, 7)));
  });
  ASSERT_EQ(state.feedback.size(), 1u);
  EXPECT_EQ(state.feedback[0].op, "line3d");
  EXPECT_EQ(state.feedback[0].points[0].x, 5);
  EXPECT_EQ(state.feedback[0].points[1].x, 15);
  EXPECT_EQ(state.feedback[0].points[1].z, 7);
}

// Each drawing call of the provider against what the host recorded of its
// routine: which routine, the points and the values it was given.
TEST_F(FeedbackPolygon, EachDrawingCallReachesItsRoutineWithItsValues) {
  using YDFC::Math::YDArc2D;
  using YDFC::Math::YDLine2D;
  using YDFC::Math::YDRectangle2D;
  struct Case {
    const char* what;
    void (*call)(CDrawProvider&);
    const char* op;
    std::vector<std::pair<double, double>> points;  // x, y
    std::vector<double> values;
  };
  const Case cases[] = {
      {"arc", [](CDrawProvider& d) { d.DrawArc(YDArc2D(YDPoint2D(10, 20), 5, 30, 90)); }, "point129", {{5, 15}},
       {30, 90}},
      {"rectangle", [](CDrawProvider& d) { d.DrawRect(YDRectangle2D(YDPoint2D(1, 4), YDPoint2D(8, 2))); }, "rect44", {},
       {4, 1, 2, 8}},
      {"oval", [](CDrawProvider& d) { d.DrawOval(YDRectangle2D(YDPoint2D(-6, 3), YDPoint2D(6, -3))); }, "rect187", {},
       {3, -6, -3, 6}},
      {"line", [](CDrawProvider& d) { d.DrawLine(YDLine2D(YDPoint2D(1, 2), YDPoint2D(3, 4))); }, "line",
       {{1, 2}, {3, 4}}, {}},
      {"routine A", [](CDrawProvider& d) { d.RoutineA(); }, "op652", {}, {}},
      {"routine B", [](CDrawProvider& d) { d.RoutineB(); }, "op650", {}, {}},
      {"routine C", [](CDrawProvider& d) { d.RoutineC(); }, "op651", {}, {}},
  };
  ydhost::ToolState& state = ydhost::ToolState::Of(*host);
  for (const Case& c : cases) {
    state.feedback.clear();
    AsModule([&] {
      CDrawProvider d;
      c.call(d);
    });
    ASSERT_EQ(state.feedback.size(), 1u) << c.what;
    const ydhost::UIFeedback& f = state.feedback[0];
    EXPECT_EQ(f.op, c.op) << c.what;
    ASSERT_EQ(f.points.size(), c.points.size()) << c.what;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(f.points[i].x, c.points[i].first) << c.what << " point " << i;
      EXPECT_DOUBLE_EQ(f.points[i].y, c.points[i].second) << c.what << " point " << i;
    }
    EXPECT_EQ(f.values, c.values) << c.what;
  }
}

}  // namespace
