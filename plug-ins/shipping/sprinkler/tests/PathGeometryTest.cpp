// Path geometry of the line-like objects: distances along paths, nearest
// points, crossings, jump circles, offset outlines (compared with
// Boost.Geometry buffers of the same paths), pieces between points and
// segment middles; and the host's curve offset underneath.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "HostRoutines.h"
#include "IPolygonOperations.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"

namespace {

using namespace Irrigation::Tools;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDPolygon2DObj;

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BPolygon = bg::model::polygon<BPoint>;

YDPolygon2D Path(const std::vector<YDPoint2D>& points) {
  YDPolygon2D p(points);
  p.SetClosed(false);
  return p;
}

class PathGeometryTest : public SprinklerTest {
 protected:
  KDObjectHandle Polyline(const std::vector<YDPoint2D>& points) { return YDPolygon2DObj(Path(points)).GetHandle(); }
};

TEST_F(PathGeometryTest, DistanceAlongPathCountsPassages) {
  // A path that crosses itself at (5, 0): the second passage lies 35 along.
  const YDPolygon2D p = Path({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}});
  EXPECT_NEAR(DistanceAlongPath(p, {5, 0}, 1), 5, 1e-9);
  EXPECT_NEAR(DistanceAlongPath(p, {5, 0}, 2), 35, 1e-9);
  // A point off the path is measured at its projection.
  EXPECT_NEAR(DistanceAlongPath(p, {3, -0.5}, 1), 3, 1e-9);
  // A vertex passes once for each of its segments.
  EXPECT_NEAR(DistanceAlongPath(p, {10, 0}, 1), 10, 1e-9);
  EXPECT_NEAR(DistanceAlongPath(p, {10, 0}, 2), 10, 1e-9);
  EXPECT_NEAR(DistanceAlongPathAt(p, {10, 5}, 1, 0.01), 15, 1e-9);
  EXPECT_EQ(DistanceAlongPath(Path({{1, 1}}), {1, 1}, 1), 0);
}

TEST_F(PathGeometryTest, NearestPointAndPointAtDistance) {
  AsModule([&] {
    KDObjectHandle h = Polyline({{0, 0}, {10, 0}, {10, 20}});
    YDPoint2D at;
    double d = -1;
    // On the last vertex: that vertex at distance 0.
    ASSERT_TRUE(NearestPointOnObject(h, {10.005, 20}, at, d));
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 20);
    EXPECT_EQ(d, 0);
    ASSERT_TRUE(NearestPointOnObject(h, {4, 3}, at, d));
    EXPECT_NEAR(at.x, 4, 1e-12);
    EXPECT_NEAR(at.y, 0, 1e-12);
    EXPECT_NEAR(d, 3, 1e-12);
    double along = 15;
    ASSERT_TRUE(PointAtPathDistance(h, along, at));
    EXPECT_NEAR(at.x, 10, 1e-12);
    EXPECT_NEAR(at.y, 5, 1e-12);
    // A station past the path's end (30 long) gives no point; its end does.
    along = 30.5;
    at = YDPoint2D(-1, -1);
    EXPECT_FALSE(PointAtPathDistance(h, along, at));
    along = 30;
    ASSERT_TRUE(PointAtPathDistance(h, along, at));
    EXPECT_NEAR(at.y, 20, 1e-12);
    // No polygon object: false.
    EXPECT_FALSE(NearestPointOnObject(nullptr, {0, 0}, at, d));
    // A curved path answers for its curve, not for the corners its
    // flattening would cut: the arc vertex rounds the corner (0, 10) with a
    // quarter circle about the origin, so no point of the path lies nearer
    // to the origin than that circle's radius.
    const double radius = std::sqrt(50.0);
    YDPolygon2D arc;
    arc.AddVertex(-10, 0);
    arc.AddVertex(0, 10, YDFC::Math::kVertexArc, radius);
    arc.AddVertex(10, 0);
    arc.SetClosed(false);
    KDObjectHandle curved = YDPolygon2DObj(arc).GetHandle();
    const YDPolygon2D flat = FlattenedPathOf(curved);
    ASSERT_GT(flat.GetVertexCount(), 3u);
    YDPoint2D chordAt;
    double chord = 0;
    int32_t segment = 0;
    flat.ClosestPointOnPath(chordAt, YDPoint2D(0, 0), chord, segment);
    ASSERT_LT(chord, radius - 0.01);
    ASSERT_TRUE(NearestPointOnObject(curved, {0, 0}, at, d));
    EXPECT_NEAR(d, radius, 1e-4);
    EXPECT_NEAR(std::hypot(at.x, at.y), radius, 1e-4);
  });
}

// An open path that ends at its first vertex stays open when flattened:
// of corners only it is kept as it is, with a curve it still runs from its
// own first vertex round to it.
TEST(PathGeometry, AFlattenedOpenPathStartsAtItsOwnFirstVertex) {
  YDPolygon2D corners;
  corners.SetClosed(false);
  for (const YDPoint2D& p : {YDPoint2D(0, 0), YDPoint2D(300, 0), YDPoint2D(300, 400), YDPoint2D(0, 0)})
    corners.AddVertex(p);
  YDPolygon2D flat;
  FlattenedCopy(flat, corners);
  EXPECT_TRUE(flat == corners);
  EXPECT_FALSE(flat.IsClosed());

  YDPolygon2D curved = corners;
  curved.SetVertexType(2, YDFC::Math::kVertexArc);
  curved.SetArcRadius(2, 50);
  FlattenedCopy(flat, curved);
  ASSERT_GT(flat.GetVertexCount(), 4u);
  EXPECT_FALSE(flat.IsClosed());
  EXPECT_TRUE(flat.GetVertexAt(0).IsNear(YDPoint2D(0, 0), 1e-9));
  EXPECT_TRUE(flat.GetVertexAt(1).IsNear(YDPoint2D(300, 0), 1e-9));
  EXPECT_TRUE(flat.GetVertexAt(flat.GetVertexCount() - 1).IsNear(YDPoint2D(0, 0), 1e-9));
  EXPECT_LT(flat.GetLength(), corners.GetLength());
  EXPECT_GT(flat.GetLength(), corners.GetLength() - 200);  // the fillet cuts about 175

  // A closed outline of corners comes back closed with its first corner
  // again at the end, as the curve flattening hands a closed path back.
  YDPolygon2D square;
  for (const YDPoint2D& p : {YDPoint2D(0, 0), YDPoint2D(100, 0), YDPoint2D(100, 100), YDPoint2D(0, 100)})
    square.AddVertex(p);
  square.SetClosed(true);
  FlattenedCopy(flat, square);
  EXPECT_TRUE(flat.IsClosed());
  ASSERT_EQ(flat.GetVertexCount(), 5u);
  EXPECT_TRUE(flat.GetVertexAt(4).IsNear(YDPoint2D(0, 0), 1e-9));
}

TEST_F(PathGeometryTest, CrossingsNeverAtEnds) {
  AsModule([&] {
    KDObjectHandle a = Polyline({{0, 0}, {50, 0}, {100, 0}});
    KDObjectHandle b = Polyline({{30, -10}, {30, 10}});
    KDObjectHandle c = Polyline({{100, 0}, {100, 50}});  // meets a at its end
    KDObjectHandle d = Polyline({{50, -10}, {50, 10}});  // through a's middle vertex
    KDObjectHandle far = Polyline({{0, 500}, {10, 500}});
    KDObjectHandle tee = Polyline({{70, 0}, {70, 40}});  // starts on a's middle
    std::vector<YDPoint2D> out;
    ASSERT_TRUE(FindCrossings(a, b, out, false));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].x, 30, 1e-9);
    EXPECT_FALSE(FindCrossings(a, c, out, false));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(FindCrossings(a, d, out, false));
    EXPECT_FALSE(FindCrossings(a, d, out, true));
    EXPECT_FALSE(FindCrossings(a, far, out, false));
    // A joint at the end of one path only is no crossing either.
    EXPECT_FALSE(FindCrossings(a, tee, out, false));
    EXPECT_FALSE(FindCrossings(tee, a, out, false));
  });
}

TEST_F(PathGeometryTest, JumpCircles) {
  AsModule([&] {
    KDObjectHandle h = Polyline({{0, 0}, {100, 0}});
    auto circle = [](YDPoint2D c, double r) { return YDFC::YDObjects::YDArcObj(c, r).GetHandle(); };
    YDPoint2D before, after;
    bool fb = false, fa = false;
    KDObjectHandle arc = circle({50, 0}, 10);
    ASSERT_TRUE(ArcCrossingsAroundCenter(h, arc, before, after, fb, fa));
    EXPECT_NEAR(before.x, 40, 1e-9);
    EXPECT_NEAR(after.x, 60, 1e-9);
    YDFC::YDObjects::YDObject::DeleteObject(arc, false);
    // A circle reaching past the start: shrunk to the distance to it.
    double r = 0;
    arc = circle({5, 0}, 10 * std::sqrt(2.0));
    EXPECT_FALSE(ArcCrossingsAroundCenter(h, arc, before, after, fb, fa));
    EXPECT_FALSE(fb);
    EXPECT_TRUE(fa);
    ASSERT_TRUE(FitJumpArc(arc, h, r, before, after, 0.01));
    EXPECT_NEAR(r, 5, 1e-12);
    EXPECT_NEAR(before.x, 0, 1e-9);
    EXPECT_NEAR(after.x, 10, 1e-9);
    // The arc is used up.
    EXPECT_EQ(host->Doc().Find(ydhost::Document::IdOf(arc)), nullptr);
    // One that fits keeps its radius.
    ASSERT_TRUE(FitJumpArc(circle({50, 0}, 14), h, r, before, after, 0.01));
    EXPECT_EQ(r, 14);
    // A circle that misses the path altogether.
    EXPECT_FALSE(FitJumpArc(circle({50, 20}, 3), h, r, before, after, 0.01));
    EXPECT_EQ(r, 3);
    // The same question about a path given as points.
    YDPolygon2D path;
    path.AddVertex(YDPoint2D(0, 0));
    path.AddVertex(YDPoint2D(100, 0));
    ASSERT_TRUE(JumpCircleCrossings(path, {30, 0}, 5, before, after, fb, fa));
    EXPECT_NEAR(before.x, 25, 1e-9);
    EXPECT_NEAR(after.x, 35, 1e-9);
  });
}

TEST_F(PathGeometryTest, StraightOutlinesAreParallel) {
  AsModule([&] {
    KDObjectHandle h = Polyline({{0, 0}, {10, 0}});
    YDPolygon2D first, second;
    bool mismatch = true;
    double w = 1;
    ASSERT_TRUE(BuildOffsetOutlines(h, w, 0, first, second, mismatch));
    EXPECT_FALSE(mismatch);
    EXPECT_FALSE(first.IsClosed());
    ASSERT_EQ(first.GetVertexCount(), 2u);
    ASSERT_EQ(second.GetVertexCount(), 2u);
    // Positive to the left of the direction.
    EXPECT_NEAR(first.GetVertexAt(0).y, 1, 1e-12);
    EXPECT_NEAR(first.GetVertexAt(1).x, 10, 1e-12);
    EXPECT_NEAR(second.GetVertexAt(0).y, -1, 1e-12);
    EXPECT_NEAR(first.GetVertexAt(0).DistanceTo(second.GetVertexAt(0)), 2, 1e-12);
    // A corner is mitred on both sides.
    KDObjectHandle l = Polyline({{0, 0}, {10, 0}, {10, 10}});
    ASSERT_TRUE(BuildOffsetOutlines(l, w, 0, first, second, mismatch));
    ASSERT_EQ(first.GetVertexCount(), 3u);
    EXPECT_NEAR(first.GetVertexAt(1).x, 9, 1e-12);
    EXPECT_NEAR(first.GetVertexAt(1).y, 1, 1e-12);
    EXPECT_NEAR(second.GetVertexAt(1).x, 11, 1e-12);
    EXPECT_NEAR(second.GetVertexAt(1).y, -1, 1e-12);
  });
}

// The band between the two outlines covers what a buffer of the path with
// mitred joins and flat ends covers, within 0.5 % of its area.
TEST_F(PathGeometryTest, OutlinesMatchBoostBuffers) {
  std::mt19937 random(20261220);
  std::uniform_real_distribution<double> turn(-1.0, 1.0), length(20, 80);
  AsModule([&] {
    for (int layout = 0; layout < 20; ++layout) {
      std::vector<YDPoint2D> points{{0, 0}};
      double heading = 0;
      const int n = 2 + layout % 5;
      for (int i = 0; i < n; ++i) {
        heading += turn(random);
        const double l = length(random);
        points.emplace_back(points.back().x + l * std::cos(heading), points.back().y + l * std::sin(heading));
      }
      const double w = 1 + layout % 4;
      KDObjectHandle h = Polyline(points);
      YDPolygon2D first, second;
      bool mismatch = false;
      double half = w;
      ASSERT_TRUE(BuildOffsetOutlines(h, half, 0, first, second, mismatch)) << layout;
      BPolygon band;
      for (size_t i = 0; i < first.GetVertexCount(); ++i)
        bg::append(band.outer(), BPoint(first.GetVertexAt(i).x, first.GetVertexAt(i).y));
      for (size_t i = second.GetVertexCount(); i-- > 0;)
        bg::append(band.outer(), BPoint(second.GetVertexAt(i).x, second.GetVertexAt(i).y));
      bg::correct(band);
      BLine line;
      for (const YDPoint2D& p : points) line.emplace_back(p.x, p.y);
      bg::model::multi_polygon<BPolygon> buffer;
      bg::buffer(line, buffer, bg::strategy::buffer::distance_symmetric<double>(w),
                 bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(10),
                 bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
      const double expected = bg::area(buffer), got = std::fabs(bg::area(band));
      EXPECT_NEAR(got, expected, 0.005 * expected) << layout;
    }
  });
}

TEST_F(PathGeometryTest, SelfCrossingPathIsOffsetInPieces) {
  AsModule([&] {
    KDObjectHandle h = Polyline({{0, 0}, {100, 0}, {100, 100}, {50, 100}, {50, -50}});
    const YDPolygon2D path = FlattenedPathOf(h);
    YDPolygon2D first, second;
    bool mismatch = false;
    double w = 2;
    ASSERT_TRUE(BuildOffsetOutlines(h, w, 1, first, second, mismatch));
    ASSERT_GT(first.GetVertexCount(), 2u);
    ASSERT_GT(second.GetVertexCount(), 2u);
    // Both outlines keep the half width from the path (mitred corners at
    // most √2 of it), and the object itself is left as it was.
    for (const YDPolygon2D* side : {&first, &second})
      for (size_t i = 0; i < side->GetVertexCount(); ++i) {
        YDPoint2D q;
        double d = 0;
        int32_t s = 0;
        path.ClosestPointOnPath(q, side->GetVertexAt(i), d, s);
        const double gap = side->GetVertexAt(i).DistanceTo(q);
        EXPECT_GT(gap, w - 1e-6) << i;
        EXPECT_LT(gap, w * std::sqrt(2.0) + 1e-6) << i;
      }
    EXPECT_TRUE(FlattenedPathOf(h) == path);
  });
}

TEST_F(PathGeometryTest, PathBetweenPointsAndMidpoints) {
  AsModule([&] {
    KDObjectHandle h = Polyline({{0, 0}, {100, 0}, {100, 40}});
    YDPolygon2D piece;
    ASSERT_TRUE(PathBetweenPoints(h, {100, 20}, {20, 0}, 0.01, piece));
    ASSERT_EQ(piece.GetVertexCount(), 3u);
    EXPECT_NEAR(piece.GetLength(), 100, 1e-9);
    EXPECT_FALSE(PathBetweenPoints(h, {20, 5}, {60, 5}, 0.01, piece));
    EXPECT_EQ(FlattenedPathOf(h).GetVertexCount(), 3u);

    std::vector<YDPoint2D> points;
    std::vector<double> distances;
    SegmentMidpoints(h, points, distances);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 50, 1e-9);
    EXPECT_NEAR(distances[0], 50, 1e-9);
    EXPECT_NEAR(points[1].x, 100, 1e-9);
    EXPECT_NEAR(points[1].y, 20, 1e-9);
    EXPECT_NEAR(distances[1], 120, 1e-9);

    // A path that ends at its first vertex (an opened closed pipe): the
    // middle of each side, the former closing side included.
    SegmentMidpoints(Polyline({{0, 0}, {300, 0}, {300, 400}, {0, 0}}), points, distances);
    const YDPoint2D middles[] = {{150, 0}, {300, 200}, {150, 200}};
    const double along[] = {150, 500, 950};
    ASSERT_EQ(points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(points[i].IsNear(middles[i], 1e-6)) << i << ": " << points[i].x << ", " << points[i].y;
      EXPECT_NEAR(distances[i], along[i], 1e-9) << i;
    }
  });
}

TEST_F(PathGeometryTest, HostCurveOffsetRefusesBadCurves) {
  AsModule([&] {
    YDPolygon2D out;
    // A closed counter-clockwise square moved to its left shrinks.
    YDPolygon2D square(std::vector<YDPoint2D>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    square.SetClosed(true);
    ASSERT_TRUE(OffsetCurve(square, 1, out));
    EXPECT_TRUE(out.IsClosed());
    EXPECT_NEAR(std::fabs(out.GetSignedArea()), 64, 1e-9);
    ASSERT_TRUE(OffsetCurve(square, -1, out));
    EXPECT_NEAR(std::fabs(out.GetSignedArea()), 144, 1e-9);
    // One point, repeated points only, a distance that is not a number.
    EXPECT_FALSE(OffsetCurve(Path({{1, 1}}), 1, out));
    EXPECT_TRUE(out.GetVertexCount() == 0);
    EXPECT_FALSE(OffsetCurve(Path({{1, 1}, {1, 1}}), 1, out));
    EXPECT_FALSE(OffsetCurve(Path({{0, 0}, {1, 0}}), std::nan(""), out));
    // A path doubling back keeps its points (no corner to mitre).
    ASSERT_TRUE(OffsetCurve(Path({{0, 0}, {5, 0}, {5, 0}, {10, 0}}), 1, out));
    EXPECT_EQ(out.GetVertexCount(), 3u);
    // The service answers its own result list: a count (0 on success) and
    // the curve by index, nothing once the list is closed; a failed offset
    // answers no list.
    void* raw = nullptr;
    ASSERT_EQ(JD_YDQueryInterface(IID_IPolygonSubtraction, &raw), 0);
    auto* operations = static_cast<ICurveOperations*>(raw);
    IPolyDefRef line;
    Path({{0, 0}, {10, 0}}).ExportToHostPoly(line);
    ICurveResultList* results = nullptr;
    ASSERT_EQ(operations->Offset(line.Get(), 2, 0, results), 0);
    ASSERT_TRUE(results);
    uint32_t count = 7;
    EXPECT_EQ(results->GetCount(count), 0);
    EXPECT_EQ(count, 1u);
    IPolygonDefinition* first = results->GetCurve(0);
    ASSERT_TRUE(first);
    WorldPt p{};
    first->GetVertex(0, &p);
    EXPECT_NEAR(p.y, 2, 1e-12);
    first->Release();
    EXPECT_FALSE(results->GetCurve(1));
    results->Close();
    EXPECT_NE(results->GetCount(count), 0);
    EXPECT_FALSE(results->GetCurve(0));
    results->Release();
    results = reinterpret_cast<ICurveResultList*>(0x10);
    EXPECT_NE(operations->Offset(line.Get(), std::nan(""), 0, results), 0);
    EXPECT_FALSE(results);
    operations->Release();
  });
}

TEST_F(PathGeometryTest, VisitsIrrigationObjectsApart) {
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {50, 0, 0}});
  AsModule([&] {
    KDObjectHandle line = Polyline({{0, 10}, {10, 10}});
    std::vector<KDObjectHandle> irrigation, others;
    ForEachObject([&](KDObjectHandle h) { irrigation.push_back(h); }, [&](KDObjectHandle h) { others.push_back(h); });
    EXPECT_EQ(irrigation, std::vector<KDObjectHandle>{pipe});
    EXPECT_NE(std::find(others.begin(), others.end(), line), others.end());
    std::vector<KDObjectHandle> only;
    ForEachIrrigationObject([&](KDObjectHandle h) { only.push_back(h); });
    EXPECT_EQ(only, irrigation);
  });
}

// A text is moved and turned by the host's text transform, anything else by
// the object transform: the same quarter turn about the origin and shift
// brings a text at (100, 0) and a line's end at (100, 0) to (10, 120).
TEST_F(PathGeometryTest, TransformObjectTakesTextsThroughTheHost) {
  TransformMatrix m;
  m.mat[0][0] = 0, m.mat[0][1] = 1;   // x axis turned onto y
  m.mat[1][0] = -1, m.mat[1][1] = 0;  // y axis onto -x
  m.mat[3][0] = 10, m.mat[3][1] = 20;
  KDObjectHandle text = nullptr, line = nullptr;
  AsModule([&] {
    text = JD_CreateText(gHostCallBack, TXString("T"), WorldPt{0, 100}, false, 0);
    line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{0, 100});
    TransformObject(text, m);
    TransformObject(line, m);
    TransformObject(nullptr, m);
  });
  ASSERT_TRUE(text && line);
  const ydhost::Object* t = host->Doc().Find(ydhost::Document::IdOf(text));
  ASSERT_TRUE(t && t->text);
  EXPECT_NEAR(t->location.x, 10, 1e-9);
  EXPECT_NEAR(t->location.y, 120, 1e-9);
  EXPECT_NEAR(t->text->angle, 90, 1e-9);
  EXPECT_EQ(host->Log().Count("HostRequest 21130"), 1u);
  const YDPoint2D end = AsModule([&] {
    YDPoint2D s, e;
    YDFC::YDObjects::YDLine2DObj(line).GetEndPoints(s, e);
    return e;
  });
  EXPECT_NEAR(end.x, 10, 1e-9);
  EXPECT_NEAR(end.y, 120, 1e-9);
}

// The one symbol of a profile group goes back to the identity; with two
// symbols, or anything else beside one, nothing changes.
TEST_F(PathGeometryTest, ResetProfileSymbolMatrixOnlyForOneSymbol) {
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {1000, 0, 0}});
  ASSERT_TRUE(pipe);
  auto turned = [] {
    YDFC::Math::YDTransformMatrix m;
    m.SetOffset(YDFC::Math::YDPoint3D(5, 6, 7));
    return m;
  };
  auto offsetAfterReset = [&](int symbols, bool withLine) {
    return AsModule([&] {
      JD_CreateSymbolDefinition(gHostCallBack, TXString("ResetMe"));
      KDObjectHandle group = JD_CreateGroup(gHostCallBack);
      std::vector<KDObjectHandle> placed;
      for (int i = 0; i < symbols; ++i) {
        KDObjectHandle s = JD_PlaceSymbolByName(gHostCallBack, TXString("ResetMe"), WorldPt{0, 0}, 0);
        YDFC::YDObjects::YDObject(s).SetEntityMatrix(turned());
        gSDK->AddObjectToContainer(s, group);
        placed.push_back(s);
      }
      if (withLine) gSDK->AddObjectToContainer(JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{1, 1}), group);
      JD_SetCustomObjectProfileGroup(gHostCallBack, pipe, group);
      ResetProfileSymbolMatrix(pipe);
      // The least offset left among the symbols: 0 when any was reset.
      double least = 1e300;
      for (KDObjectHandle s : placed) {
        YDFC::Math::YDTransformMatrix now;
        YDFC::YDObjects::YDObject(s).GetEntityMatrix(now);
        least = std::min(least, now.GetOffset().x);
      }
      return least;
    });
  };
  EXPECT_NEAR(offsetAfterReset(1, false), 0, 1e-12);
  EXPECT_NEAR(offsetAfterReset(2, false), 5, 1e-12);
  EXPECT_NEAR(offsetAfterReset(1, true), 5, 1e-12);
}

}  // namespace
