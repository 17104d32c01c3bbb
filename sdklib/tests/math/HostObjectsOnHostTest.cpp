// The host-object geometry and the arc object editor against the host
// stand-in's own document: objects are made through the JD_ stubs with the
// host's call-back block, and what the routines create, draw and rewrite is
// read back from the document and the recorded feedback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PointChecks.h"
#include "TaggedValueRecord.h"
#include "ydfc/math/ArcObjectEditor.h"
#include "ydfc/math/ArcObjectGeometry.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/UIToolState.h"

using namespace YDFC::Math;

namespace {

// Whether a point counts as on an object.
struct PointCase {
  KDObjectHandle object;
  WorldPt p;
  bool on;
  const char* what;
};

// Gives each test its own host document and puts an SDK built on that host in the global gSDK for
// the length of the test. Members are initialised in declaration order, so host must stay declared
// before cb and fSDK, which are both made from it.
class OnHost : public ::testing::Test {
 protected:
  OnHost() : cb(host.HostBlock()), fSDK(std::make_unique<ydhost::HostSDK>(host, nullptr)) {
    host.SetStrict(true);
    // ADD_FAILURE marks the test as failed without ending it, so a violation raised inside a
    // library call still shows up next to the ordinary expectations.
    host.SetViolationHandler([](const std::string& what) { ADD_FAILURE() << "host violation: " << what; });
    fSavedSDK = gSDK;
    gSDK = fSDK.get();
  }
  // The destructor body runs before the members are destroyed, so gSDK already points back to the
  // earlier SDK when fSDK is deleted.
  ~OnHost() override { gSDK = fSavedSDK; }

  // Dereferences the lookup without a check, so the handle has to belong to an object of this
  // document; tests assert on a handle first where it may be null.
  ydhost::Object& Obj(KDObjectHandle h) { return *host.Doc().Get(h); }
  // The angles are set after the arc is made: the arc routine keeps a
  // clockwise arc as the same arc run counter-clockwise, while one whose
  // angles are set later keeps them.
  KDObjectHandle Arc(double cx, double cy, double r, double start, double sweep) {
    // WorldRect is filled as top, left, bottom, right: Arc(3, 4, 10, ...) gives {14, -7, -6, 13}.
    // The angles 0 and 90 are placeholders that the next call replaces.
    KDObjectHandle arc = JD_CreateArc(cb, WorldRect{cy + r, cx - r, cy - r, cx + r}, 0, 90);
    JD_SetArcAngles(cb, arc, start, sweep);
    return arc;
  }
  void ArcAngles(KDObjectHandle arc, double& start, double& sweep) {
    WorldPt c;
    double rx, ry;
    JD_GetArcInfo(cb, arc, &start, &sweep, &c, &rx, &ry);
  }
  // Vertices are added in list order, and the vertex numbers used by the tests count from 1 in
  // that order.
  KDObjectHandle Polygon(std::initializer_list<WorldPt> pts, bool closed) {
    const KDObjectHandle p = JD_CreatePolygon(cb);
    for (const WorldPt& pt : pts) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
    JD_SetPolyClosed(cb, p, closed);
    return p;
  }
  size_t ObjectCount() {
    size_t n = 0;
    // A lambda without captures is needed to convert to a plain function pointer, so the counter
    // travels through the env argument instead.
    JD_ForEachObject(  // 6: every object of the document
        cb, 6, [](KDObjectHandle, CallBackBlock*, void* env) { ++*static_cast<size_t*>(env); }, &n);
    return n;
  }
  // Returns the live record, which nothing in this fixture clears. Counts taken from it therefore
  // add up over a whole test, and later expectations include what earlier calls drew.
  const std::vector<ydhost::UIFeedback>& Feedback() { return ydhost::ToolState::Of(host).feedback; }
  size_t Drawn(const std::string& op) {
    size_t n = 0;
    // The comparison adds 1 for a matching entry and 0 otherwise.
    for (const auto& f : Feedback()) n += f.op == op;
    return n;
  }
  // The objects drawn, in order.
  std::vector<KDObjectHandle> DrawnObjects() {
    // Builds a fresh copy on each call, so a handle taken with back() or a size kept in a variable
    // is not changed by later drawing. The flag expectation is also repeated on each call.
    std::vector<KDObjectHandle> out;
    for (const auto& f : Feedback())
      if (f.op == "object") {
        EXPECT_FALSE(f.flag) << "drawn without selection";
        out.push_back(f.object);
      }
    return out;
  }

  ydhost::Host host;
  CallBackBlock* cb;

 private:
  std::unique_ptr<ydhost::HostSDK> fSDK;
  ISDK* fSavedSDK = nullptr;
};

}  // namespace

using HostGeometryOnHost = OnHost;

TEST_F(HostGeometryOnHost, SegmentCircleCrossingIsMarkedInTheDrawing) {
  WorldPt out;
  // The segment runs through the whole circle and crosses it at x = -5 and x = 5; the start at x =
  // -10 is 5 away from the first and 15 from the second.
  ASSERT_TRUE(IntersectSegmentCircleNearest(cb, P(0, 0), 5, P(-10, 0), P(10, 0), out));
  ExpectPt(out, -5, 0, 1e-12, "the crossing nearer the start");
  ASSERT_EQ(DrawnObjects().size(), 1u);
  const KDObjectHandle marker = DrawnObjects().back();
  ASSERT_EQ(Obj(marker).type, 6) << "an arc object";
  double start, sweep;
  ArcAngles(marker, start, sweep);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(sweep, 360);
  WorldRect box = Obj(marker).box;
  // The width is twice the marker's radius, 2 * 200, and the centre of the box must sit on the
  // crossing found.
  EXPECT_EQ(box.right - box.left, 400) << "the first result point is marked with radius 200";
  EXPECT_EQ((box.left + box.right) / 2, -5);
  EXPECT_EQ(JD_GetFillPattern(cb, marker), 0) << "unfilled";

  ASSERT_TRUE(IntersectSegmentCircleNearest(cb, P(0, 0), -5, P(10, 0), P(-10, 0), out));
  ExpectPt(out, 5, 0, 1e-12, "from the other side; the radius sign does not matter");
  // From the centre to (10, 0) the line's other crossing, (-5, 0), lies behind the start, so just
  // (5, 0) remains.
  ASSERT_TRUE(IntersectSegmentCircleNearest(cb, P(0, 0), 5, P(0, 0), P(10, 0), out));
  ExpectPt(out, 5, 0, 1e-12, "a segment ending inside has one crossing");
  box = Obj(DrawnObjects().back()).box;
  EXPECT_EQ(box.right - box.left, 1000) << "the second result point is marked with radius 500";
  // Taken after the successful calls so that the two misses below can be shown to add no marker.
  const size_t markers = DrawnObjects().size();
  EXPECT_FALSE(IntersectSegmentCircleNearest(cb, P(0, 0), 5, P(-1, 0), P(1, 0), out)) << "all inside";
  // The segment stays 7 from the centre, more than the radius of 5.
  EXPECT_FALSE(IntersectSegmentCircleNearest(cb, P(0, 0), 5, P(-10, 7), P(10, 7), out)) << "passing by";
  EXPECT_EQ(DrawnObjects().size(), markers) << "nothing marked without a crossing";
}

TEST_F(HostGeometryOnHost, PointOnALineObject) {
  const KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(10, 0));
  const KDObjectHandle slanted = JD_CreateLine(cb, P(1, 1), P(4, 5));
  // For (4, 1) the offset from the slanted line's start is (3, 0) while the line runs along (3,
  // 4). The angle between them is atan2(4, 3), 53.13 degrees or 0.927 radians, so the point passes
  // although it is well off the line.
  const PointCase cases[] = {
      {line, P(10, 0), true, "the end point"},
      {line, P(0, 0), true, "the start point"},
      {line, P(5, 0), true, "between the ends"},
      {line, P(11, 0), false, "outside the box of its ends"},
      {line, P(5, 1), false, "beside the line, outside its flat box"},
      {slanted, P(2.5, 3), true, "halfway along a slanted line"},
      {slanted, P(4, 1), true, "in the box and 53 degrees off the direction: still below a radian"},
      {slanted, P(0.5, 0.5), false, "behind the start, outside the box"},
      {JD_CreateArc(cb, WorldRect{5, -5, -5, 5}, 0, 90), P(5, 0), false, "an arc is no line"},
      {nullptr, P(0, 0), false, "no object"},
  };
  // IsPointOnLineObject takes the point before the object, the reverse of IsPointOnObject.
  for (const PointCase& c : cases) EXPECT_EQ(IsPointOnLineObject(cb, c.p, c.object), c.on) << c.what;
}

TEST_F(HostGeometryOnHost, VertexNearlyStraight) {
  // A square with a collinear extra vertex on its bottom edge.
  const KDObjectHandle square = Polygon({P(0, 0), P(5, 0), P(10, 0), P(10, 10), P(0, 10)}, true);
  // The vertices count from 1: (0, 0), (5, 0), (10, 0), (10, 10), (0, 10). Numbers outside 1 to 5
  // wrap round, so 0 means vertex 5 and 6 means vertex 1. The limit is in degrees and is itself
  // excluded: a turn of exactly 90 fails at 90 and passes at 90.001.
  struct Case {
    int32_t vertex;
    double limit;
    bool straight;
    const char* what;
  } cases[] = {
      {2, 1e-6, true, "collinear: straight for any positive limit"},
      {3, 90, false, "a right angle is no straighter than 90"},
      {3, 90.001, true, "but straighter than just above 90"},
      {1, 91, true, "vertex 1 looks back to the last vertex"},
      {0, 91, true, "vertex 0 is the last vertex"},
      {6, 89, false, "vertex n + 1 is vertex 1, a corner"},
      {0, 89, false, "the corner at the last vertex"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsVertexNearlyStraight(cb, square, c.vertex, c.limit), c.straight) << c.what;
}

TEST_F(HostGeometryOnHost, BezierSubdivisionsDrawOnTheScreenAndIntoTheDrawing) {
  // The last argument is the depth to start from. Beginning at 0 the recursion visits four levels,
  // and a flat control triangle has area 0 at each of them.
  EXPECT_EQ(BezierControlAreaSum(cb, P(0, 0), P(1, 1), P(2, 2), 0), 0) << "collinear control points";
  EXPECT_EQ(Drawn("line"), 15u) << "one screen line per step: 1 + 2 + 4 + 8";
  // Each level keeps a quarter of the control area: the eight leaves hold
  // 1/64 of the control triangle's area 2.
  EXPECT_NEAR(std::fabs(BezierControlAreaSum(cb, P(0, 0), P(1, 2), P(2, 0), 0)), 2.0 / 64, 1e-12);
  // Starts at depth 0 and draws at depth 3, where the curve is in 2 * 2 * 2 = 8 pieces. The 30 in
  // the next count comes from the two area sums above, 15 lines each.
  DrawBezierCurve(cb, P(0, 0), P(1, 2), P(2, 0), 0, 3);
  EXPECT_EQ(Drawn("line"), 30u + 8u) << "the deepest pieces only";
  EXPECT_TRUE(DrawnObjects().empty()) << "screen lines create no objects";

  DrawBezierConstruction(cb, P(0, 0), P(1, 2), P(2, 0), 0, 1);
  const std::vector<KDObjectHandle> lines = DrawnObjects();
  // An assertion rather than an expectation, because the loop below indexes the first three
  // entries.
  ASSERT_EQ(lines.size(), 9u) << "three lines per step, steps 1 + 2";
  // The first step: q = (0.5, 1), r = (1.5, 1), m = (1, 1).
  const WorldPt ends[][2] = {{P(0.5, 1), P(1.5, 1)}, {P(0, 0), P(1, 1)}, {P(1, 1), P(2, 0)}};
  // Compares the first step alone; the six lines of the two second-level steps are covered by the
  // count.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Obj(lines[i]).type, 2) << i;
    // Starts from values no line here has, so an end point the host fails to write cannot pass by
    // chance.
    WorldPt s{1e100, 1e100}, e{1e100, 1e100};
    JD_GetEndPoints(cb, lines[i], &s, &e);
    ExpectPt(s, ends[i][0].x, ends[i][0].y, 1e-12, "construction line start");
    ExpectPt(e, ends[i][1].x, ends[i][1].y, 1e-12, "construction line end");
  }

  // The curve point at t = 0.3 lies in the hull of the pieces at any depth;
  // points off the curve drop out as the pieces hug it.
  EXPECT_TRUE(IsPointInBezierHull(cb, P(0, 0), P(1, 2), P(2, 0), P(0.6, 0.84), 0, 4));
  // The curve is x = 2t, y = 4t(1 - t), so at x = 1 it passes through (1, 1). After one split both
  // halves touch x = 1 at that point alone, which already rules out (1, 1.5) and (1, 0.9).
  EXPECT_FALSE(IsPointInBezierHull(cb, P(0, 0), P(1, 2), P(2, 0), P(1, 1.5), 0, 4)) << "above the curve";
  EXPECT_FALSE(IsPointInBezierHull(cb, P(0, 0), P(1, 2), P(2, 0), P(1, 0.9), 0, 4)) << "below the curve";
  // With no split allowed the hull is the triangle with its apex at (1, 2), which at x = 1 reaches
  // from 0 to 2 and so contains 1.5.
  EXPECT_TRUE(IsPointInBezierHull(cb, P(0, 0), P(1, 2), P(2, 0), P(1, 1.5), 0, 0)) << "the control triangle";
}

TEST_F(HostGeometryOnHost, TriangleSubdivisionCreatesItsEdges) {
  const WorldPt a = P(0, 0), b = P(8, 0), c = P(0, 8), extra = P(0, 0);
  // The last argument is the starting level and 5 is the deepest one. The result is the number of
  // triangles at that level, four times as many for each level above it: 1 from level 5, 4 from
  // level 4 and 4^5 = 1024 from level 0.
  EXPECT_EQ(DrawTriangleSubdivision(cb, a, b, c, extra, false, 5), 1);
  ASSERT_EQ(DrawnObjects().size(), 3u) << "its three edges";
  for (KDObjectHandle h : DrawnObjects()) EXPECT_EQ(Obj(h).type, 2);
  EXPECT_EQ(DrawTriangleSubdivision(cb, a, b, c, extra, true, 4), 4);
  // The 3 edges of the first call are still in the record; the second call adds 5 triangles of 3
  // edges each.
  EXPECT_EQ(DrawnObjects().size(), 3u + 3u * 5u) << "the triangle and its four halves";
  EXPECT_EQ(DrawTriangleSubdivision(cb, a, b, c, extra, false, 0), 1024);
}

using ArcEditorOnHost = OnHost;

TEST_F(ArcEditorOnHost, AClockwiseArcIsRewrittenCounterClockwise) {
  const KDObjectHandle h = Arc(0, 0, 10, 90, -90);
  // Constructing the editor is what changes the object. An arc from 90 with sweep -90 ends at 0,
  // so the same quarter is stored as start 0, sweep 90.
  const ArcObjectEditor arc(cb, h);
  EXPECT_EQ(arc.GetStartAngle(), 0);
  EXPECT_EQ(arc.GetSweepAngle(), 90);
  double start, sweep;
  ArcAngles(h, start, sweep);
  EXPECT_EQ(start, 0) << "the drawing is rewritten";
  EXPECT_EQ(sweep, 90);
  WorldPt s, e;
  arc.GetStartPoint(s);
  arc.GetEndPoint(e);
  ExpectPt(s, 10, 0, 1e-12);
  ExpectPt(e, 0, 10, 1e-12);
  EXPECT_NEAR(arc.GetBounds().top, 10, 1e-2) << "the arc's own bounds";
  EXPECT_NEAR(arc.GetBounds().left, 0, 1e-9);
  EXPECT_NEAR(arc.GetBounds().bottom, 0, 1e-9);
  // The ellipse box belongs to the full circle and reaches left to -10, whereas the bounds checked
  // above stop at 0 where the quarter itself ends.
  EXPECT_EQ(arc.GetEllipseBox().left, -10);
  EXPECT_EQ(arc.GetEllipseBox().top, 10);
}

// The SDK's arc reader reads an arc as it stands: a clockwise arc keeps its
// sweep; its offset is concentric with both radii grown, and none when a
// radius would not stay above 0; its signed distance is positive outside.
TEST_F(ArcEditorOnHost, TheArcReaderLeavesTheArcAndOffsetsIt) {
  const KDObjectHandle h = Arc(0, 0, 10, 90, -90);
  const ArcObjectGeometry arc(cb, h);
  ASSERT_TRUE(arc.IsValid());
  EXPECT_EQ(arc.GetStartAngle(), 90);
  EXPECT_EQ(arc.GetSweepAngle(), -90);
  double start, sweep;
  ArcAngles(h, start, sweep);
  EXPECT_EQ(sweep, -90) << "the drawing is left as it was";
  // The distances are measured from the circle along the radius: 13 - 10 = 3 and 6 - 10 = -4.
  EXPECT_NEAR(arc.SignedDistance(P(0, 13)), 3, 1e-12);
  EXPECT_NEAR(arc.SignedDistance(P(6, 0)), -4, 1e-12);
  const KDObjectHandle grown = arc.OffsetArc(5);
  ASSERT_TRUE(grown);
  const ArcObjectGeometry g(cb, grown);
  ExpectPt(g.GetCenter(), 0, 0, 1e-12);
  EXPECT_EQ(g.GetRadiusX(), 15);
  EXPECT_EQ(g.GetRadiusY(), 15);
  // The same quarter, however the host's arc routine keeps its direction.
  EXPECT_EQ(std::fabs(g.GetSweepAngle()), 90);
  WorldPt a, b;
  ASSERT_TRUE(gSDK->GetLineEndpoints(grown, a, b));
  // Which end comes first depends on the direction the host stored, so the ends are ordered by x
  // before they are compared.
  if (a.x < b.x) std::swap(a, b);
  ExpectPt(a, 15, 0, 1e-9);
  ExpectPt(b, 0, 15, 1e-9);
  // A radius of 10 reduced by 10 is exactly 0, which counts as no arc.
  EXPECT_EQ(arc.OffsetArc(-10), nullptr);
  EXPECT_FALSE(ArcObjectGeometry(cb, nullptr).IsValid());
}

TEST_F(ArcEditorOnHost, SweepsBetweenPoints) {
  // A full circle, so the sweeps depend on the two points and the direction and not on where the
  // arc starts.
  const ArcObjectEditor arc(cb, Arc(0, 0, 10, 0, 360));
  // Directions are compared by angle: (10, 0) is at 0 and (0, 10) at 90, so forward gives 90 and
  // backward 90 - 360 = -270. Two identical points give a full turn of 360, but (0, 11) and (0,
  // 10), different points at one angle, give 0.
  struct Case {
    WorldPt from, to;
    bool forward;
    double sweep;
  } cases[] = {
      {P(10, 0), P(0, 10), true, 90},    {P(10, 0), P(0, 10), false, -270}, {P(0, 10), P(10, 0), true, 270},
      {P(0, 10), P(10, 0), false, -90},  {P(0, 10), P(0, 10), true, 360},   {P(0, 11), P(0, 10), true, 0},
      {P(-10, 0), P(0, -10), true, 90}, {P(0, -10), P(-10, 0), false, -90},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(arc.SweepBetweenPoints(c.from, c.to, c.forward), c.sweep, 1e-9)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y << " forward " << c.forward;
  EXPECT_NEAR(arc.ForwardOffset(P(0, 10), P(10, 0)), 270, 1e-9);
  EXPECT_NEAR(arc.BackwardOffset(P(0, 10), P(10, 0)), -90, 1e-9);
  EXPECT_NEAR(arc.RadialDistance(P(0, 15)), 5, 1e-12);
  const ArcObjectEditor quarter(cb, Arc(0, 0, 10, 0, 90));
  bool beyond = false;
  // The middle of the quarter is at 45 degrees; the end is at 90 and (10, 0.1) is at about 0.6.
  // Since beyond is false before the first call and true before the second, each call has to write
  // its answer.
  quarter.IsBeyondMiddle(P(0, 10), beyond);
  EXPECT_TRUE(beyond);
  quarter.IsBeyondMiddle(P(10, 0.1), beyond);
  EXPECT_FALSE(beyond);
  // The quarter ends at 90, so 120 is 30 past it and 200 is 110 past it.
  EXPECT_EQ(quarter.PickExtensionAngle(120, 200, true), 120) << "the nearer beyond the end";
  // Going backward from 0, 200 is reached at 200 - 360 = -160, further off than -30.
  EXPECT_EQ(quarter.PickExtensionAngle(-30, 200, false), -30) << "the nearer before the start";
  // Here 0 stands for no extension, as both angles fall between 0 and 90.
  EXPECT_EQ(quarter.PickExtensionAngle(10, 20, true), 0) << "within the arc";
  WorldPt out;
  // The quarter ends at 90 degrees; (0, -10) lies at 270 and (-10, 0) at 180.
  quarter.NearerOfTwo(out, P(0, -10), P(-10, 0), true);
  ExpectPt(out, -10, 0, 1e-12, "90 degrees on from the end, against 180");
  quarter.NearerOfTwo(out, P(30, 30), P(-10, 0), true);
  ExpectPt(out, -10, 0, 1e-12, "only b is in the radius box");
  quarter.NearerOfTwo(out, P(30, 30), P(-30, 0), true);
  ExpectPt(out, 0, 10, 1e-12, "neither: the end point");
}

TEST_F(ArcEditorOnHost, OffsetArcsAndArcsBetweenPoints) {
  // A centre off the origin and a start other than 0 show whether the offset arc really takes both
  // over from the source.
  ArcObjectEditor arc(cb, Arc(3, 4, 10, 30, 200));
  EXPECT_EQ(arc.CreateOffsetArc(-10), nullptr);
  const KDObjectHandle inner = arc.CreateOffsetArc(-5);
  ASSERT_NE(inner, nullptr);
  WorldPt c;
  double start, sweep, rx, ry;
  JD_GetArcInfo(cb, inner, &start, &sweep, &c, &rx, &ry);
  ExpectPt(c, 3, 4, 1e-12, "concentric");
  EXPECT_EQ(rx, 5);
  EXPECT_EQ(ry, 5);
  EXPECT_EQ(start, 30);
  EXPECT_EQ(sweep, 200);

  const double tiny = 0.05 * kPiRef / 180;
  // The points differ by a sweep too small to be made into an arc, and the caller has to expect a
  // null handle for it.
  EXPECT_EQ(CreateArcBetweenPoints(cb, P(10, 0), P(10 * std::cos(tiny), 10 * std::sin(tiny)), P(0, 0), 10, 10),
            nullptr)
      << "0.05 degrees apart";
  // The first point is at 270 degrees and the second at 0. The plain difference of -270 needs a
  // full turn added to become the sweep of 90.
  const KDObjectHandle wrap = CreateArcBetweenPoints(cb, P(0, -10), P(10, 0), P(0, 0), 10, 10);
  ASSERT_NE(wrap, nullptr);
  ArcAngles(wrap, start, sweep);
  EXPECT_NEAR(start, 270, 1e-9);
  EXPECT_NEAR(sweep, 90, 1e-9) << "counter-clockwise across zero";

  // The top of a circle as its centre plus its radius: rounding puts it a
  // hair above the circle's height (0.1 + 0.3 - 0.1 is above 0.3), and the
  // quarter to it is still made.
  const KDObjectHandle top = CreateArcBetweenPoints(cb, P(0.3, 0.1), P(0, 0.1 + 0.3), P(0, 0.1), 0.3, 0.3);
  ASSERT_NE(top, nullptr);
  ArcAngles(top, start, sweep);
  EXPECT_NEAR(start, 0, 1e-9);
  EXPECT_NEAR(sweep, 90, 1e-9);
}

TEST_F(ArcEditorOnHost, SplitsIntoNewArcObjects) {
  const ArcObjectEditor circle(cb, Arc(0, 0, 10, 0, 360));
  KDObjectHandle first = nullptr, second = nullptr, third = nullptr;
  // On a full circle two points give two pieces. The second output is the stretch between them, 90
  // to 180, and the first is the rest, from 180 through 0 round to 90, which makes 270 degrees.
  ASSERT_TRUE(circle.SplitAt(P(0, 10), P(-10, 0), first, second, third));
  double start, sweep;
  ArcAngles(second, start, sweep);
  EXPECT_NEAR(start, 90, 1e-9);
  EXPECT_NEAR(sweep, 90, 1e-9);
  ArcAngles(first, start, sweep);
  EXPECT_NEAR(start, 180, 1e-9);
  EXPECT_NEAR(sweep, 270, 1e-9);
  EXPECT_EQ(third, nullptr);
  // The handles from the previous call are still in first and second, and that alone makes the
  // split refuse.
  EXPECT_FALSE(circle.SplitAt(P(0, 10), P(-10, 0), first, second, third)) << "outputs must be empty";

  const ArcObjectEditor half(cb, Arc(0, 0, 10, 0, 180));
  // The outputs have to be null again before SplitAt will run.
  first = second = third = nullptr;
  ASSERT_TRUE(half.SplitAt(P(0, 10), P(-10 * std::sqrt(0.5), 10 * std::sqrt(0.5)), first, second, third));
  // The second point is at 135 degrees, so the half circle is cut into 0 to 90, 90 to 135 and 135
  // to 180, in the order first, second, third.
  const double sweeps[] = {90, 45, 45}, starts[] = {0, 90, 135};
  const KDObjectHandle pieces[] = {first, second, third};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(pieces[i], nullptr) << i;
    ArcAngles(pieces[i], start, sweep);
    EXPECT_NEAR(start, starts[i], 1e-9) << i;
    EXPECT_NEAR(sweep, sweeps[i], 1e-9) << i;
  }
  // Splitting at the start point itself leaves no first piece before it.
  first = second = third = nullptr;
  ASSERT_TRUE(half.SplitAt(P(10, 0), P(0, 10), first, second, third));
  // The part between the two points is again in second; first now holds what follows it, 90 to
  // 180, instead of a piece of zero length.
  ArcAngles(second, start, sweep);
  EXPECT_NEAR(sweep, 90, 1e-9);
  ArcAngles(first, start, sweep);
  EXPECT_NEAR(start, 90, 1e-9);
  EXPECT_NEAR(sweep, 90, 1e-9);
  EXPECT_EQ(third, nullptr);
}

TEST_F(ArcEditorOnHost, ExtensionsRewriteAndRedrawTheArc) {
  const KDObjectHandle h = Arc(0, 0, 10, 0, 180);
  ArcObjectEditor half(cb, h);
  double start, sweep;
  EXPECT_NEAR(half.GetBounds().bottom, 0, 1e-9);
  // 200 lies 20 past the end at 180, so the start stays at 0 and the sweep grows to 200.
  half.ExtendToAngle(200);
  ArcAngles(h, start, sweep);
  EXPECT_EQ(sweep, 200) << "the end moves out";
  // The end of the arc is now its lowest point, 10 * sin(20 degrees), about 3.42, below the
  // centre.
  EXPECT_NEAR(half.GetBounds().bottom, -10 * std::sin(20 * kPiRef / 180), 1e-6) << "the bounds are read again";
  // The end at 200 stays fixed while the start moves back by 20, so the sweep has to grow from 200
  // to 220.
  half.ExtendToAngle(-20);
  ArcAngles(h, start, sweep);
  EXPECT_EQ(start, -20) << "the start moves back";
  EXPECT_EQ(sweep, 220);
  half.ExtendToAngle(100);
  ArcAngles(h, start, sweep);
  EXPECT_EQ(sweep, 220) << "inside changes nothing";
  // Three calls give three drawings of the same object, the call that left the angles unchanged
  // included.
  EXPECT_EQ(DrawnObjects(), std::vector<KDObjectHandle>(3, h)) << "drawn after every extension";
  // From the end point backward, over the whole arc, to the new point: the
  // arc now reaches from 270 round to 200 degrees.
  half.ExtendToPoint(P(0, -10), false);
  ArcAngles(h, start, sweep);
  EXPECT_NEAR(start, 200, 1e-9);
  // The arc now starts at its former end, 200, and runs clockwise to -90, the same direction as
  // 270: -90 - 200 = -290. The editor leaves this negative sweep in the object.
  EXPECT_NEAR(sweep, -290, 1e-9);
}

TEST_F(ArcEditorOnHost, PointOnObjectByType) {
  const KDObjectHandle quarter = Arc(0, 0, 10, 0, 90);
  const KDObjectHandle line = JD_CreateLine(cb, P(6, -20), P(6, 20));
  const KDObjectHandle clockwise = Arc(0, 0, 10, 90, -90);
  const KDObjectHandle rectangle = JD_CreateRectangle(cb, WorldRect{4, 0, 0, 8});
  // The first edge climbs from (0, 0) to (10, 1), so at x = 5 it is at 0.5 and the tested point
  // (5, 0.9) is about 0.4 away from it.
  const KDObjectHandle polygon = Polygon({P(0, 0), P(10, 1), P(10, 10), P(0, 10)}, false);
  const KDObjectHandle polyline = JD_ConvertToPolyline(cb, Polygon({P(0, 0), P(10, 0), P(10, 10)}, false), false);
  ASSERT_EQ(Obj(polyline).type, 21);
  // For the circle of radius 10 the squared ratios add up to about 1.00056 at (6.002, 8.002),
  // which is accepted, and to just over 1.001 at (6.003, 8.004), which is not. (6, -8) satisfies
  // the circle's equation too and is turned down by its angle alone.
  const PointCase cases[] = {
      {line, P(6, 8), true, "on a line"},
      {line, P(6, 30), false, "beyond a line's end"},
      {quarter, P(6, 8), true, "on an arc"},
      {quarter, P(6, -8), false, "on the circle, off the sweep"},
      {quarter, P(5, 5), false, "off the circle"},
      {quarter, P(6.002, 8.002), true, "within the ellipse tolerance"},
      {quarter, P(6.003, 8.004), false, "just beyond the ellipse tolerance"},
      {clockwise, P(8, 6), true, "on a clockwise arc"},
      {JD_CreateOval(cb, WorldRect{4, 0, 0, 8}), P(123, 456), true, "any point of an oval"},
      {JD_CreateLocus(cb, P(1, 1)), P(1, 1), false, "a type not handled"},
      {rectangle, P(4, 0), true, "on a rectangle's edge"},
      {rectangle, P(8, 2.5), true, "on its right edge"},
      {rectangle, P(4, 2), false, "inside a rectangle"},
      {polygon, P(5, 0.9), true, "less than a unit off a sloped polygon edge"},
      {polygon, P(5, 7), false, "inside a polygon"},
      {polygon, P(0, 7.5), false, "on the missing closing edge of an open polygon"},
      {polyline, P(10, 7), true, "on a polyline"},
      {polyline, P(20, 7), false, "beyond a polyline"},
  };
  // Counted after the table is built, because two of its rows create objects themselves.
  const size_t objects = ObjectCount();
  for (const PointCase& c : cases) EXPECT_EQ(IsPointOnObject(cb, c.object, c.p), c.on) << c.what;
  EXPECT_EQ(ObjectCount(), objects) << "the temporary polygons are gone";
  double start, sweep;
  ArcAngles(clockwise, start, sweep);
  // The query is therefore not read-only: it turns the stored sweep of -90 into 90, as
  // constructing an ArcObjectEditor does.
  EXPECT_EQ(sweep, 90) << "asking about a clockwise arc rewrites it";
}

TEST_F(ArcEditorOnHost, TrimRecords) {
  const ArcObjectEditor arc(cb, Arc(0, 0, 10, 0, 180));
  ArcTrimRecord record;
  // The pick point is at 90 on an arc from 0 to 180. With no crossing looked up yet, the limits
  // are the arc's own ends, 90 ahead and 90 back, both measured from the pick point.
  arc.PrepareTrimRecord(P(0, 10), record);
  EXPECT_EQ(record.arc, arc.GetArc());
  EXPECT_FALSE(record.found);
  EXPECT_NEAR(record.pickOffset, 90, 1e-9);
  EXPECT_NEAR(record.forwardLimit, 90, 1e-9);
  EXPECT_NEAR(record.backwardLimit, -90, 1e-9);
  ExpectPt(record.backwardPoint, 10, 0, 1e-12, "the start");
  ExpectPt(record.forwardPoint, -10, 0, 1e-12, "the end");
  const ArcObjectEditor circle(cb, Arc(50, 50, 1, 0, 360));
  // On a full circle the limits are a whole turn each way, even with the pick at the start point.
  circle.PrepareTrimRecord(P(51, 50), record);
  EXPECT_EQ(record.forwardLimit, 360);
  EXPECT_EQ(record.backwardLimit, -360);
}

TEST_F(ArcEditorOnHost, TrimLimitsFromTheDrawing) {
  // The host answers the crossings of the objects themselves, on its
  // flattened arc: within a few hundredths of the circle.
  // The trim traversal visits the selection: the objects to trim against.
  const KDObjectHandle h = Arc(0, 0, 10, 0, 180);
  for (KDObjectHandle line : {JD_CreateLine(cb, P(-6, -20), P(-6, 20)),  // ahead of the pick point
                              JD_CreateLine(cb, P(10, -5), P(10, 5)),    // through the arc's start
                              JD_CreateLine(cb, P(30, 30), P(40, 40))})  // far off
    JD_SetObjectSelected(cb, line, true);
  // This line would cross the arc at about (-4, 9.17), nearer to the pick point than (-6, 8). If
  // the search looked past the selection, the forward limit below would be wrong.
  JD_CreateLine(cb, P(-4, -20), P(-4, 20));  // not selected: not a limit
  const ArcObjectEditor arc(cb, h);
  WorldPt backward, forward;
  ASSERT_TRUE(arc.FindTrimLimits(P(0, 10), backward, forward));
  // The wide tolerance allows for the flattened arc; the backward limit is the arc's own start
  // point and can be held to 1e-9.
  ExpectPt(forward, -6, 8, 5e-2, "the crossing ahead");
  ExpectPt(backward, 10, 0, 1e-9, "stays the start: crossings near the ends are ignored");
  // The log covers the whole test, so one handle kept back would leave the two counts unequal.
  EXPECT_EQ(host.Log().Count("DisposeHandle"), host.Log().Count("GetObjectIntersections"))
      << "every intersection handle is given back";

  // The three selected lines are still in the document, but none of them comes near this arc.
  const ArcObjectEditor lonely(cb, Arc(100, 100, 5, 0, 90));
  EXPECT_FALSE(lonely.FindTrimLimits(P(100, 105), backward, forward)) << "nothing crosses it";
}

namespace {

TaggedValueRecord ShortRecord(int16_t v) {
  TaggedValueRecord r;
  r.type = 1;
  // Copies the raw bytes in the machine's own order, which avoids writing through a cast pointer
  // into a byte buffer.
  std::memcpy(r.value, &v, sizeof v);
  return r;
}

TaggedValueRecord BoolRecord(bool v) {
  TaggedValueRecord r;
  r.type = 0;
  r.value[0] = v;
  return r;
}

}  // namespace

class CopyAttributesOnHost : public OnHost {
 protected:
  void SetUp() override {
    host.Doc().NewClass(u"Rails");
    railsClass = host.Doc().ClassIndexOf(u"Rails");
    src = JD_CreateLine(cb, P(0, 0), P(1, 1));
    dst = JD_CreateLine(cb, P(5, 5), P(6, 6));
  }
  // Takes the record by value, so a temporary from ShortRecord or BoolRecord can be passed and
  // still have an address to give the host.
  void SetVariable(KDObjectHandle h, int16_t number, TaggedValueRecord record) {
    JD_SetObjectVariable(cb, h, number, &record);
  }
  TaggedValueRecord Variable(KDObjectHandle h, int16_t number) {
    TaggedValueRecord r;
    // The marker 7 is a type these tests never store. A variable the object does not have leaves
    // it in place, so a result of 7 means that nothing was copied.
    r.type = 7;
    JD_GetObjectVariable(cb, h, number, &r);
    return r;
  }
  int32_t railsClass = 0;
  KDObjectHandle src = nullptr, dst = nullptr;
};

TEST_F(CopyAttributesOnHost, EveryAttributeGoesOver) {
  gSDK->SetLineStyle(src, -3);
  JD_SetFillPattern(cb, src, 7);
  JD_SetLineWeight(cb, src, 14);
  JD_SetColors(cb, src, ColorRecord{1, 2, 3, 4});
  gSDK->SetObjectOpacity(src, 40, 60);
  gSDK->SetOpacityFlags(src, false, true);
  SMarkerStyle marker;
  marker.style = 9;
  JD_SetObjEndMarker(cb, src, marker, true);
  JD_SetObjectClass(cb, src, railsClass);
  // Pen colours by class: following the class for arrowheads, fills or
  // weights would show the class's values in place of those set above.
  JD_SetPenColorByClass(cb, src);
  // Variable 697 switched on in the source, together with 696 set to 4 in the destination further
  // down, is what lets the variables go over.
  SetVariable(src, 697, BoolRecord(true));
  SetVariable(src, 79, ShortRecord(123));
  SetVariable(src, 78, ShortRecord(-5));
  SetVariable(dst, 696, ShortRecord(4));

  CopyObjectAttributes(cb, src, dst);
  EXPECT_EQ(gSDK->GetLineStyle(dst), -3);
  EXPECT_EQ(JD_GetFillPattern(cb, dst), 7);
  EXPECT_EQ(JD_GetLineWeight(cb, dst), 14);
  ColorRecord colors{};
  JD_GetColors(cb, dst, &colors);
  EXPECT_EQ(colors.fillFore, 1);
  int16_t fill = 0, pen = 0;
  gSDK->GetObjectOpacity(dst, fill, pen);
  EXPECT_EQ(fill, 40);
  EXPECT_EQ(pen, 60);
  // Both start at the opposite of the expected answer, so flags that were never written would be
  // noticed.
  bool first = true, second = false;
  gSDK->GetOpacityFlags(dst, first, second);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  SMarkerStyle end;
  bool visible = false;
  JD_GetObjEndMarker(cb, dst, &end, &visible);
  EXPECT_EQ(end.style, 9);
  EXPECT_TRUE(visible);
  EXPECT_EQ(JD_GetObjectClass(cb, dst), railsClass);
  EXPECT_TRUE(JD_GetPenColorByClass(cb, dst));
  EXPECT_FALSE(JD_GetArrowHeadsByClass(cb, dst));
  EXPECT_FALSE(JD_GetFillPatternByClass(cb, dst)) << "only what the source follows";
  EXPECT_EQ(Variable(dst, 697).type, 0);
  EXPECT_EQ(Variable(dst, 79).type, 1);
  // The low byte of -5 is 251, and it comes first in the record on a little-endian machine.
  EXPECT_EQ(Variable(dst, 78).value[0], uint8_t(-5 & 0xFF));
}

TEST_F(CopyAttributesOnHost, VariablesGoOverOnlyWhenTheKindAllows) {
  // A separate destination for each kind keeps a variable copied in one case from showing up in
  // the next.
  const KDObjectHandle other = JD_CreateLine(cb, P(7, 7), P(8, 8)), plain = JD_CreateLine(cb, P(9, 9), P(1, 0));
  SetVariable(src, 697, BoolRecord(false));
  SetVariable(src, 79, ShortRecord(1));
  SetVariable(dst, 696, ShortRecord(4));
  SetVariable(other, 696, ShortRecord(6));
  SetVariable(plain, 696, ShortRecord(5));
  CopyObjectAttributes(cb, src, dst);
  // The source has 697 off, so variable 79 must still be missing from dst.
  EXPECT_EQ(Variable(dst, 79).type, 7) << "kind 4 needs the switch on";
  CopyObjectAttributes(cb, src, other);
  EXPECT_EQ(Variable(other, 79).type, 1) << "kind 6 copies regardless";
  CopyObjectAttributes(cb, src, plain);
  EXPECT_EQ(Variable(plain, 697).type, 7) << "kind 5 copies no variables";

  SMarkerStyle marker;
  marker.style = 3;
  // The marker has style 3 but is not visible, so plain has to keep its own style of 0.
  JD_SetObjBeginningMarker(cb, src, marker, false);  // carried, not shown: no markers
  CopyObjectAttributes(cb, src, plain);
  SMarkerStyle begin;
  bool visible = true;
  JD_GetObjBeginningMarker(cb, plain, &begin, &visible);
  EXPECT_EQ(begin.style, 0) << "markers only when the source shows them";

  // Read after the last real copy, so the two calls with a null handle have to leave this weight
  // as it is.
  const int16_t before = JD_GetLineWeight(cb, plain);
  JD_SetLineWeight(cb, src, 99);
  CopyObjectAttributes(cb, nullptr, plain);
  CopyObjectAttributes(cb, src, nullptr);
  EXPECT_EQ(JD_GetLineWeight(cb, plain), before) << "nothing with a null side";
}
