// Drip outlets and controllers through the host: the rows of a drip area
// (their total length against Boost.Geometry's clipping of the same row
// lines by the area, on concave areas), the lengths each "Config" stores, a
// drip line's length, and a controller placed by its tool.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "ydhost/UIToolState.h"
#include "ydhost/UI.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "drip/DripCursorHandles.h"
#include "data/ObjConnected.h"
#include "drip/DripAreaRows.h"
#include "network/ObjectSinks.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Catalogs.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Extensions.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ObjectProviders.h"
#include "ydhost/SendToSurface.h"
#include "ydhost/Session.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;  // counter-clockwise, closed
using BLine = bg::model::linestring<BPoint>;
using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDParametricObj;

YDPolygon2D Outline(const std::vector<YDPoint2D>& points) {
  YDPolygon2D p;
  for (const YDPoint2D& v : points) p.AddVertex(v);
  p.SetClosed(true);
  return p;
}

BPolygon ToBoost(const std::vector<YDPoint2D>& points) {
  BPolygon b;
  for (const YDPoint2D& v : points) bg::append(b.outer(), BPoint(v.x, v.y));
  bg::correct(b);
  return b;
}

double Total(const std::vector<YDLine2D>& rows) {
  double sum = 0;
  for (const YDLine2D& r : rows) sum += r.GetStart().DistanceTo(r.GetEnd());
  return sum;
}

// What Boost.Geometry keeps of the row lines start + k·s·v (long enough to
// cross the whole area) inside the area.
double BoostRowLength(const BPolygon& area, const YDPoint2D& start, const YDPoint2D& u, double s) {
  const YDPoint2D v = YDPoint2D(u.y, -u.x);
  bg::model::box<BPoint> box;
  bg::envelope(area, box);
  const double reach = 4 * bg::distance(box.min_corner(), box.max_corner()) + 1;
  double sum = 0;
  for (int k = -2000; k <= 2000; ++k) {
    const YDPoint2D at = start + v * (k * s);
    BLine line{BPoint(at.x - u.x * reach, at.y - u.y * reach), BPoint(at.x + u.x * reach, at.y + u.y * reach)};
    std::vector<BLine> inside;
    bg::intersection(line, area, inside);
    for (const BLine& piece : inside) sum += bg::length(piece);
  }
  return sum;
}

// The rows of concave areas, in several directions, from connection points
// inside them: the summed length is Boost.Geometry's clipping of the same
// lines to 1e-9, and each segment lies inside the area along u.
TEST(DripAreaRows, RowLengthsMatchBoostClippingOnConcaveAreas) {
  const std::vector<YDPoint2D> u_shape{{0, 0}, {9000, 0}, {9000, 6000}, {6000, 6000}, {6000, 2000},
                                       {3000, 2000}, {3000, 6000}, {0, 6000}};
  const std::vector<YDPoint2D> l_shape{{0, 0}, {8000, 0}, {8000, 2500}, {2500, 2500}, {2500, 7000}, {0, 7000}};
  const std::vector<YDPoint2D> star{{0, -5000}, {1200, -1200}, {5000, 0}, {1200, 1200},
                                    {0, 5000},  {-1200, 1200}, {-5000, 0}, {-1200, -1200}};
  const struct {
    const std::vector<YDPoint2D>* area;
    YDPoint2D start, direction;
    double spacing;
  } cases[] = {
      {&u_shape, {1000, 1000}, {1, 0}, 700},       // rows across both arms: two segments each
      {&u_shape, {1000, 1000}, {0, 1}, 450},       // rows along the arms
      {&u_shape, {4500, 1000}, {3, 1}, 333.3},     // slanted
      {&l_shape, {1000, 1000}, {1, 1}, 250},
      {&star, {10, 20}, {1, 0.2}, 123.4},
      {&star, {0, 0}, {0, 1}, 1000},
  };
  for (const auto& c : cases) {
    const YDPoint2D u = c.direction.GetNormalized();
    const std::vector<YDLine2D> rows =
        Irrigation::Extensions::LayDripRowSegments(Outline(*c.area), c.start, u, c.spacing);
    ASSERT_FALSE(rows.empty());
    const double expected = BoostRowLength(ToBoost(*c.area), c.start, u, c.spacing);
    EXPECT_NEAR(Total(rows), expected, 1e-9 * expected) << c.start.x << " " << c.spacing;
    const YDPolygon2D outline = Outline(*c.area);
    for (const YDLine2D& r : rows) {
      const YDPoint2D d = r.GetEnd() - r.GetStart();
      // Along u, on a row line through start + k·s·v.
      EXPECT_NEAR(d.x * u.y - d.y * u.x, 0, 1e-6);
      const YDPoint2D v(u.y, -u.x);
      const double k = ((r.GetStart() - c.start).x * v.x + (r.GetStart() - c.start).y * v.y) / c.spacing;
      EXPECT_NEAR(k, std::round(k), 1e-9);
      EXPECT_TRUE(outline.IsPointInsideOrOnBoundary((r.GetStart() + r.GetEnd()) * 0.5, 1e-6));
    }
  }
}

// The rows of the 10 by 4 rectangle from (0, 2.5) towards (10, 2.5) at a
// spacing of 1: y = 2.5, 1.5, 0.5 and then 3.5, each 10 long.
TEST(DripAreaRows, RowsStartAtTheConnectionPointAndGoBothWays) {
  const std::vector<YDLine2D> rows =
      Irrigation::Extensions::LayDripRowSegments(Outline({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), {0, 2.5}, {1, 0}, 1);
  ASSERT_EQ(rows.size(), 4u);
  const double ys[] = {2.5, 1.5, 0.5, 3.5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(rows[i].GetStart().y, ys[i], 1e-12);
    EXPECT_NEAR(rows[i].GetEnd().y, ys[i], 1e-12);
    EXPECT_NEAR(std::fabs(rows[i].GetEnd().x - rows[i].GetStart().x), 10, 1e-12);
  }
}

// The passes end at the bounds they are given (the outline object's own),
// not at the outline polygon's: bounds that end at y = 3 leave the row at
// 3.5 out.
TEST(DripAreaRows, ThePassesEndAtTheGivenBounds) {
  const YDFC::Math::YDRectangle2D bounds(YDFC::Math::YDPoint2D(0, 3), YDFC::Math::YDPoint2D(10, 0));
  const std::vector<YDLine2D> rows = Irrigation::Extensions::LayDripRowSegments(
      Outline({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), {0, 2.5}, {1, 0}, 1, &bounds);
  ASSERT_EQ(rows.size(), 3u);
  for (const YDLine2D& row : rows) EXPECT_LT(row.GetStart().y, 3);
}

// A spacing of zero, or none at all, lays no rows (and ends).
TEST(DripAreaRows, ASpacingOfZeroLaysNoRows) {
  const YDPolygon2D square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  for (double s : {0.0, 1e-14, -1e-14, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()})
    EXPECT_TRUE(Irrigation::Extensions::LayDripRowSegments(square, {5, 5}, {1, 0}, s).empty()) << s;
}

// A spacing that would lay more than 200000 rows across the area lays none
// (the layout is refused whole); one just below lays every row, also where
// one pass alone lays more than 100000.
TEST(DripAreaRows, ATinySpacingLaysAllRowsOrNone) {
  const YDPolygon2D square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_TRUE(Irrigation::Extensions::LayDripRowSegments(square, {5, 5}, {1, 0}, 10.0 / 250000).empty());
  const double s = 10.0 / 150000;
  const std::vector<YDLine2D> rows = Irrigation::Extensions::LayDripRowSegments(square, {5, 10 - s / 2}, {1, 0}, s);
  EXPECT_NEAR(double(rows.size()), 150000, 1);
  EXPECT_NEAR(Total(rows), 10 * 150000, 10.5);
}

// A negative spacing lays the rows of its size: the passes run the other
// way round, the first still through the connection point.
TEST(DripAreaRows, ANegativeSpacingLaysTheSameRows) {
  const std::vector<YDLine2D> rows =
      Irrigation::Extensions::LayDripRowSegments(Outline({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), {0, 2.5}, {1, 0}, -1);
  ASSERT_EQ(rows.size(), 4u);
  const double ys[] = {2.5, 3.5, 1.5, 0.5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(rows[i].GetStart().y, ys[i], 1e-12);
    EXPECT_NEAR(std::fabs(rows[i].GetEnd().x - rows[i].GetStart().x), 10, 1e-12);
  }
}

class DripOutletTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    AsModule([&] { Units().GetAutoCalculation(); });
    Units().SetAutoCalculation(false);
  }
  // The host keeps a site surface by the host's address, past the host's
  // end: a later test's host made at the same address would find this
  // one's surface (and the test's dead frame it reads).
  void TearDown() override {
    ydhost::SetSiteSurface(*host, nullptr);
    SprinklerTest::TearDown();
  }
  // A drip outlet drawn by its tool along the points (closed when the last
  // is the first), of the type the mode bar chooses.
  KDObjectHandle Draw(const std::vector<WorldPt3>& points, bool area) {
    auto& t = ydhost::Extensions::Of(*host).Tool();
    EXPECT_TRUE(t.Begin(u"IrrigationOutletDripTool"));
    t.Mode(3, area ? 2 : 1);  // the drip-type group, counted from 1 as the host does
    for (const WorldPt3& p : points) t.Click(p);
    KDObjectHandle made = nullptr;
    t.Complete(&made);
    t.End();
    EXPECT_TRUE(made);
    return made;
  }
  void Set(KDObjectHandle h, const char* name, const char* value) {
    AsModule([&] {
      YDParametricObj(h).SetParamString(name, TXString(value));
      gSDK->ResetObject(h);
    });
  }
  double Real(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamReal(name); });
  }
  // The 2D lines the drip outlet holds (its rows and link line).
  std::vector<std::pair<WorldPt, WorldPt>> Lines(KDObjectHandle h) {
    return AsModule([&] {
      std::vector<std::pair<WorldPt, WorldPt>> out;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) {
        if (gSDK->GetObjectType(m) != 2) continue;
        WorldPt a{}, b{};
        JD_GetEndPoints(gHostCallBack, m, &a, &b);
        out.push_back({a, b});
      }
      return out;
    });
  }
};

// A drip area drawn by the tool: "Snaking" stores the rows' sum (Boost's
// clipping of the same lines), "Branching" the square root of the area
// (Boost's area), "Custom" 0; the rows are drawn as lines across the area
// only with "Show Drip Lines".
TEST_F(DripOutletTest, ADripAreaStoresTheLengthOfItsConfiguration) {
  const std::vector<YDPoint2D> l_shape{{0, 0}, {8000, 0}, {8000, 3000}, {3000, 3000}, {3000, 6000}, {0, 6000}};
  std::vector<WorldPt3> clicks;
  for (const YDPoint2D& p : l_shape) clicks.push_back({p.x, p.y, 0});
  clicks.push_back({0, 0, 0});
  KDObjectHandle drip = Draw(clicks, true);
  ASSERT_TRUE(drip);
  EXPECT_EQ(AsModule([&] { return YDParametricObj(drip).GetParamString("Type"); }), TXString("Drip Area"));
  // The connection point is where the path started, the direction point half
  // the bounds' width to its right.
  Set(drip, "Row Spacing", "700");
  EXPECT_NEAR(Real(drip, "__ControlPtDirectionX"), 4000, 1e-9);
  const double expected = BoostRowLength(ToBoost(l_shape), {0, 0}, {1, 0}, 700);
  EXPECT_NEAR(Real(drip, "Length"), expected, 1e-9 * expected);
  // Rows at y = 0, 700, ... up to 5600; those above 3000 stop at x = 3000.
  size_t across = 0, short_rows = 0;
  for (auto [a, b] : Lines(drip)) {
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(std::fmod(a.y, 700), 0, 1e-6);
    const double len = std::fabs(b.x - a.x);
    if (std::fabs(len - 8000) < 1e-6) ++across;
    if (std::fabs(len - 3000) < 1e-6) ++short_rows;
  }
  EXPECT_EQ(across, 5u);      // y = 0 .. 2800
  EXPECT_EQ(short_rows, 4u);  // y = 3500 .. 5600

  Set(drip, "Show Drip Lines", "False");
  EXPECT_TRUE(Lines(drip).empty());
  EXPECT_NEAR(Real(drip, "Length"), expected, 1e-9 * expected);

  Set(drip, "Config", "Branching");
  EXPECT_NEAR(Real(drip, "Length"), std::sqrt(bg::area(ToBoost(l_shape))), 1e-9);
  Set(drip, "Config", "Custom");
  EXPECT_EQ(Real(drip, "Length"), 0);
  // A spacing of 0 lays nothing and ends.
  Set(drip, "Config", "Snaking");
  Set(drip, "Row Spacing", "0");
  EXPECT_EQ(Real(drip, "Length"), 0);
}

// A drip line drawn closed is opened; its length is the open path's.
TEST_F(DripOutletTest, ADripLineIsOpenAndMeasuredAlongItsPath) {
  KDObjectHandle drip = Draw({{0, 0, 0}, {3000, 0, 0}, {3000, 4000, 0}, {0, 0, 0}}, false);
  ASSERT_TRUE(drip);
  EXPECT_EQ(AsModule([&] { return YDParametricObj(drip).GetParamString("Type"); }), TXString("Drip Line"));
  EXPECT_NEAR(Real(drip, "Length"), 3000 + 4000 + 5000, 1e-9);
  // A new drip outlet asks for its recommended pressure.
  EXPECT_EQ(Real(drip, "Input Pressure"), Real(drip, "Recom Pressure"));
  // With the units service, the document's trench depth of drip tubing
  // replaces the outlet's own.
  Set(drip, "Trench Depth", "77");
  EXPECT_NEAR(Real(drip, "Trench Depth"), AsModule([&] { return Units().GetDripTubingDef().trenchDepth; }), 1e-9);
  EXPECT_NE(Real(drip, "Trench Depth"), 77);
  // Labels of both quantities, design and calculated: four texts.
  Set(drip, "Show Flow", "True");
  Set(drip, "Show Pressure", "True");
  EXPECT_EQ(AsModule([&] {
              size_t n = 0;
              for (KDObjectHandle m = gSDK->GetFirstMemberObject(drip); m; m = gSDK->GetNextObject(m))
                if (gSDK->GetObjectType(m) == 10) ++n;
              return n;
            }),
            4u);
}

// A free drip line whose end is dragged onto a pipe joins it there: its
// origin moves to the joint, and its path stays where it was, its end on
// the joint.
TEST_F(DripOutletTest, ADripLineDraggedOntoAPipeKeepsItsPath) {
  KDObjectHandle pipe =
      ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{9000, -2000, 0}, {9000, 2000, 0}});
  ASSERT_TRUE(pipe);
  KDObjectHandle drip = Draw({{1000, 0, 0}, {4000, 0, 0}, {6000, 0, 0}}, false);
  ASSERT_TRUE(drip);
  const auto id = ydhost::Document::IdOf(drip);
  const std::vector<ydhost::ControlPoint>* points = ydhost::ControlPoints(*host, id);
  ASSERT_NE(points, nullptr);
  int32_t end = -1;
  for (size_t i = 0; i < points->size(); ++i)
    if ((*points)[i].placed && (*points)[i].clientID == Irrigation::Extensions::EControlPoint::EndPoint) end = int32_t(i);
  ASSERT_GE(end, 0);
  std::string error;
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, end, WorldPt3{9003, 0, 0}, &error)) << error;
  AsModule([&] {
    Irrigation::Data::CObjConnected line(drip);
    EXPECT_FALSE(line.GetConnections(false).empty());
    EXPECT_NEAR(line.GetMatrix().GetOffset().x, 9000, 1e-6);
    EXPECT_NEAR(line.GetMatrix().GetOffset().y, 0, 1e-6);
    YDFC::Math::YDPolygon2D path = line.GetDrawnPath();
    path.TransformBy2D(line.GetMatrix());
    ASSERT_EQ(path.GetVertexCount(), 3u);
    const double xs[] = {1000, 4000, 9000};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(path.GetVertexAt(i).x, xs[i], 1e-6) << i;
      EXPECT_NEAR(path.GetVertexAt(i).y, 0, 1e-6) << i;
    }
  });
}

// A drip line drawn from a valve joins it at its start; its origin moves to
// the valve and its path stays where it was drawn.
TEST_F(DripOutletTest, ADripLineJoinedAtAValveKeepsItsPathWhereItWasDrawn) {
  KDObjectHandle valve = PlaceWithTool(u"IrrigationValveTool", 5000);
  ASSERT_TRUE(valve);
  const std::vector<WorldPt3> clicks{{5000, 0, 0}, {5000, -3000, 0}, {9000, -3000, 0}};
  KDObjectHandle drip = Draw(clicks, false);
  ASSERT_TRUE(drip);
  AsModule([&] {
    Irrigation::Data::CObjConnected line(drip);
    const YDFC::Math::YDTransformMatrix m = line.GetMatrix();
    EXPECT_NEAR(m.GetOffset().x, 5000, 1e-9);
    const YDPolygon2D& path = line.GetPath();
    ASSERT_EQ(path.GetVertexCount(), clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
      const YDPoint2D world = m.TransformPoint2D(path.GetVertexAt(i));
      EXPECT_NEAR(world.x, clicks[i].x, 1e-9) << i;
      EXPECT_NEAR(world.y, clicks[i].y, 1e-9) << i;
    }
    // Joined at its start: the valve lists it, it lists the valve.
    EXPECT_FALSE(line.GetConnections(true).empty());
    EXPECT_FALSE(Irrigation::Data::CObjConnected(valve).GetConnections(true).empty());
  });
  EXPECT_NEAR(Real(drip, "Length"), 3000 + 4000, 1e-9);
}

// The drip area's own handles: the direction point turns the rows, a moved
// flow label keeps its place through regenerations, and the connection
// point of a free area dropped on a pipe joins it there.
TEST_F(DripOutletTest, HandlesTurnTheRowsPlaceTheLabelAndJoinAPipe) {
  KDObjectHandle drip = Draw({{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}, {0, 0, 0}}, true);
  ASSERT_TRUE(drip);
  Set(drip, "Row Spacing", "1000");
  Set(drip, "Show Flow", "True");
  const ydhost::ObjectId id = ydhost::Document::IdOf(drip);
  std::string error;
  // Index 1 is the direction point: rows now run along y through x = 0,
  // 1000, ... 6000.
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, 1, WorldPt3{0, 3000, 0}, &error)) << error;
  EXPECT_NEAR(Real(drip, "__ControlPtDirectionX"), 0, 1e-9);
  EXPECT_NEAR(Real(drip, "__ControlPtDirectionY"), 3000, 1e-9);
  const auto rows = Lines(drip);
  ASSERT_FALSE(rows.empty());
  for (auto [a, b] : rows) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(std::fabs(b.y - a.y), 4000, 1e-9);
  }
  // Index 2 is the flow label: dropped at (2500, 1500) it stays there.
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, 2, WorldPt3{2500, 1500, 0}, &error)) << error;
  AsModule([&] { EXPECT_TRUE(YDParametricObj(drip).GetParamBool("__AreFlowCoordsOverrided")); });
  Set(drip, "Row Spacing", "500");
  EXPECT_NEAR(Real(drip, "__ControlPtFlowX"), 2500, 1e-9);
  EXPECT_NEAR(Real(drip, "__ControlPtFlowY"), 1500, 1e-9);

  // A pipe beside the area; the free connection point dropped on it joins.
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{8000, -1000, 0}, {8000, 5000, 0}});
  ASSERT_TRUE(pipe);
  AsModule([&] { EXPECT_TRUE(Irrigation::Data::CObjConnected(drip).GetConnections(true).empty()); });
  // While dragged, the connection point shows the area's link to the
  // cursor (from the nearest boundary point) and the direction point an
  // arrow to the cursor; both previews go when the drag is cancelled.
  auto* handles = static_cast<Irrigation::Extensions::CProviderOutletDripCursorHandles*>(
      ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderCursorHandles));
  ASSERT_NE(handles, nullptr);
  auto& state = ydhost::ToolState::Of(*host);
  auto lastLine = [&](YDFC::Math::YDLine2D& out) {
    for (size_t i = state.feedback.size(); i-- > 0;)
      if (KDObjectHandle o = state.feedback[i].object)
        if (gSDK->GetObjectType(o) == 2) {
          YDFC::YDObjects::YDLine2DObj(o).GetLine(out);
          return true;
        }
    return false;
  };
  AsModule([&] {
    YDFC::Math::YDLine2D line;
    handles->OnHandleGrab(drip, 507);
    handles->OnHandleTrack(drip, 507, YDFC::Math::YDPoint3D(8000, 2000, 0));
    ASSERT_TRUE(lastLine(line));
    EXPECT_NEAR(line.GetStart().x, 6000, 1e-6);
    EXPECT_NEAR(line.GetStart().y, 2000, 1e-6);
    EXPECT_NEAR(line.GetEnd().x, 8000, 1e-6);
    EXPECT_NEAR(line.GetEnd().y, 2000, 1e-6);
    // A label point is only dropped: its track is no drag step of its own.
    handles->OnHandleGrab(drip, 511);
    EXPECT_FALSE(handles->OnHandleTrack(drip, 511, YDFC::Math::YDPoint3D(1000, 3500, 0)));
    EXPECT_TRUE(handles->OnHandleTrack(drip, 508, YDFC::Math::YDPoint3D(1000, 3500, 0)));
    ASSERT_TRUE(lastLine(line));
    EXPECT_NEAR(line.GetEnd().x, 1000, 1e-6);
    EXPECT_NEAR(line.GetEnd().y, 3500, 1e-6);
    // The arrow is the host's temporary line 2 with a 10 mm marker at the
    // cursor's end only.
    const ydhost::UIFeedback* arrow = nullptr;
    for (const ydhost::UIFeedback& f : state.feedback)
      if (f.op == "feedback 2 2") arrow = &f;
    ASSERT_NE(arrow, nullptr);
    bool start = true, end = false;
    int32_t style = -1;
    double inches = 0;
    gSDK->GetObjectMarkersEx(arrow->object, start, end, style, inches);
    EXPECT_FALSE(start);
    EXPECT_TRUE(end);
    EXPECT_NEAR(inches * 25.4, 10, 1e-6);
    Yardlow::Extension::CursorHandleMessage cancel;
    cancel.object = drip;
    static_cast<Yardlow::Extension::IProviderCursorHandles*>(handles)->OnHandleTrackEnd(cancel);
  });
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, 0, WorldPt3{8000, 2000, 0}, &error)) << error;
  AsModule([&] {
    Irrigation::Data::CObjConnected area(drip);
    EXPECT_FALSE(area.GetConnections(true).empty());
    const YDFC::Math::YDPoint3D at = area.GetConnectionPoint(true);
    EXPECT_NEAR(at.x, 8000, 1e-6);
    EXPECT_NEAR(at.y, 2000, 1e-6);
  });
}

// Send to surface over the sloped plane z = 100 + 0.01 x + 0.02 y: a pipe
// takes the heights under its ends and hands the end's to the outlet there;
// a drip area rises to the height under its centre (a U-shaped one, whose
// centre lies in its bay, to the height at the outline point nearest to
// it); a drip line is left to the host, which lifts its insertion point.
// Without a surface nothing moves.
TEST_F(DripOutletTest, SendToSurfaceOnASlopedSurface) {
  auto height = [](double x, double y) { return 100 + 0.01 * x + 0.02 * y; };
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {5000, 0, 0}});
  ASSERT_TRUE(pipe);
  KDObjectHandle outlet = PlaceWithTool(u"IrrigationOutletTool", 5000);
  ASSERT_TRUE(outlet);
  KDObjectHandle area = Draw({{0, 3000, 0}, {6000, 3000, 0}, {6000, 7000, 0}, {0, 7000, 0}, {0, 3000, 0}}, true);
  KDObjectHandle bay = Draw({{10000, 0, 0}, {19000, 0, 0}, {19000, 6000, 0}, {16000, 6000, 0}, {16000, 1000, 0},
                             {13000, 1000, 0}, {13000, 6000, 0}, {10000, 6000, 0}, {10000, 0, 0}},
                            true);
  KDObjectHandle line = Draw({{0, -3000, 0}, {4000, -3000, 0}}, false);
  ASSERT_TRUE(area && bay && line);
  auto z = [&](KDObjectHandle h) {
    return AsModule([&] { return Irrigation::Data::CObjConnected(h).GetMatrix().GetOffset().z; });
  };
  std::string error;
  // No surface yet: nothing moves, and the host says so.
  EXPECT_EQ(ydhost::SendToSurface(*host, ydhost::Document::IdOf(area), 0, &error), -1);
  EXPECT_EQ(z(area), 0);

  ydhost::SetSiteSurface(*host, [&](double x, double y, double& out) {
    out = height(x, y);
    return true;
  });
  EXPECT_EQ(ydhost::SendToSurface(*host, ydhost::Document::IdOf(pipe), 0, &error), 1) << error;
  EXPECT_NEAR(Real(pipe, "Starting Elevation"), height(0, 0), 1e-9);
  EXPECT_NEAR(Real(pipe, "Ending Elevation"), height(5000, 0), 1e-9);
  EXPECT_NEAR(z(outlet), height(5000, 0), 1e-9);

  // Moved 2000 along x first: the surface is asked where the centre now
  // stands.
  AsModule([&] {
    YDFC::YDObjects::YDObject(area).MoveObject(2000, 0);
    return 0;
  });
  EXPECT_EQ(ydhost::SendToSurface(*host, ydhost::Document::IdOf(area), 0, &error), 1) << error;
  EXPECT_NEAR(z(area), height(5000, 5000), 1e-9);
  // The U's centre of area lies in its bay at x = 14500, nearer to the bay's
  // walls (1500 away) than to its floor: the first wall along the outline,
  // x = 16000.
  EXPECT_EQ(ydhost::SendToSurface(*host, ydhost::Document::IdOf(bay), 0, &error), 1) << error;
  const double centreY = AsModule([&] {
    YDPolygon2D u = Outline({{0, 0}, {9000, 0}, {9000, 6000}, {6000, 6000}, {6000, 1000}, {3000, 1000}, {3000, 6000},
                             {0, 6000}});
    return u.GetAreaCentroid().y;
  });
  ASSERT_GT(centreY - 1000, 1500);  // in the bay, nearer to the walls
  EXPECT_NEAR(z(bay), height(16000, centreY), 1e-6);

  EXPECT_EQ(ydhost::SendToSurface(*host, ydhost::Document::IdOf(line), 0, &error), 0) << error;
  // The host's own handling: the insertion point, where the tool began.
  const YDPoint2D origin = AsModule([&] {
    const YDFC::Math::YDPoint3D o = Irrigation::Data::CObjConnected(line).GetMatrix().GetOffset();
    return YDPoint2D(o.x, o.y);
  });
  EXPECT_NEAR(z(line), height(origin.x, origin.y), 1e-9);
}

// The units service withheld (its query fails): a drip area with labels
// and the default trench depth asked for regenerates without either, and
// keeps its own trench depth; with the service the default replaces it.
TEST_F(SprinklerTest, ADripOutletWithoutTheUnitsServiceDrawsNoLabels) {
  host->AddFactory(IID_IIrrigationUnits, []() -> IYDUnknown* { return nullptr; });
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationOutletDripTool"));
  t.Mode(3, 2);
  for (WorldPt3 p : {WorldPt3{0, 0, 0}, WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0}, WorldPt3{0, 0, 0}}) t.Click(p);
  KDObjectHandle drip = nullptr;
  t.Complete(&drip);
  t.End();
  ASSERT_TRUE(drip);
  auto texts = [&] {
    return AsModule([&] {
      size_t n = 0;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(drip); m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) == 10) ++n;
      return n;
    });
  };
  AsModule([&] {
    YDParametricObj p(drip);
    p.SetParamBool("Show Flow", true);
    p.SetParamBool("Show Pressure", true);
    p.SetParamBool("Use Default Trench Depth", true);
    p.SetParamReal("Trench Depth", 77);
    p.SetParamReal("Row Spacing", 500);
    gSDK->ResetObject(drip);
    EXPECT_EQ(p.GetParamReal("Trench Depth"), 77);
    // The rows are still laid.
    EXPECT_GT(p.GetParamReal("Length"), 0);
    return 0;
  });
  EXPECT_EQ(texts(), 0u);
  host->RemoveFactory(IID_IIrrigationUnits);
}

// A value the pane hands back, kept as text.
class KeptValue final : public Yardlow::Extension::IShapePaneValue {
 public:
  int32_t GetSelectedChoice() override { return -1; }
  bool GetBool() override { return false; }
  void SetBool(bool) override {}
  void GetText(TXString& out) override { out = text; }
  void SetText(const TXString& t) override { text = t; }
  void GetSliderText(TXString& out) override { out = text; }
  void SetSliderRange(int32_t&, int32_t&, int32_t&) override {}
  void SetSliderText(const TXString&) override {}
  void SetSliderPosition(double) override {}
  TXString text;
};

// The drip pane's length rows answer the selected drip outlets' totals: two
// "Snaking" areas add their lengths (the average is half the sum); a
// "Branching" one adds its length times its lines (length over spacing,
// whole) and counts its lines.
TEST_F(DripOutletTest, ThePaneTotalsTheSelectedDripOutlets) {
  KDObjectHandle first = Draw({{0, 0, 0}, {3000, 0, 0}, {3000, 2000, 0}, {0, 2000, 0}, {0, 0, 0}}, true);
  KDObjectHandle second = Draw({{5000, 0, 0}, {9000, 0, 0}, {9000, 3000, 0}, {5000, 3000, 0}, {5000, 0, 0}}, true);
  ASSERT_TRUE(first && second);
  Set(first, "Row Spacing", "500");
  Set(second, "Row Spacing", "700");
  const double l1 = Real(first, "Length"), l2 = Real(second, "Length");
  ASSERT_GT(l1, 0);
  ASSERT_GT(l2, 0);
  std::string error;
  ASSERT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(first), &error)) << error;
  auto* pane = dynamic_cast<Yardlow::Extension::IProviderShapePane*>(
      ydhost::ObjectProvider(*host, ydhost::Document::IdOf(first), Yardlow::Extension::IID_IProviderShapePane));
  ASSERT_TRUE(pane);
  auto ask = [&](uint32_t row) {
    return AsModule([&] {
      KeptValue value;
      Yardlow::Extension::ShapePaneWidgetEvent event;
      event.query = true;
      event.object = first;
      event.value = &value;
      event.widgetID = row;
      EXPECT_TRUE(pane->OnWidgetEvent(event));
      double v = -1;
      EXPECT_TRUE(JD_DimensionTextToNumber(gHostCallBack, value.text, &v)) << value.text.GetStdString();
      return v;
    });
  };
  enum : uint32_t { kLength = 6, kEstimated = 8, kAverage = 9 };
  AsModule([&] {
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, first, true);
    JD_SetObjectSelected(gHostCallBack, second, true);
    return 0;
  });
  // The values come back as the document's dimension texts (four places).
  EXPECT_NEAR(ask(kLength), l1 + l2, 1e-3);
  EXPECT_NEAR(ask(kEstimated), l1 + l2, 1e-3);
  EXPECT_NEAR(ask(kAverage), (l1 + l2) / 2, 1e-3);
  // The second as "Branching": sqrt(12e6) = 3464.1... long, 4 lines of 700.
  Set(second, "Config", "Branching");
  const double b = Real(second, "Length");
  ASSERT_NEAR(b, std::sqrt(4000.0 * 3000.0), 1e-6);
  EXPECT_NEAR(ask(kLength), l1 + b * 4, 1e-3);
  EXPECT_NEAR(ask(kAverage), (l1 + b * 4) / 5, 1e-3);
  // A spacing that gives no line count (none, or more lines than a count
  // holds) leaves the outlet out of the totals.
  for (const char* spacing : {"0", "0.000001"}) {
    Set(second, "Row Spacing", spacing);
    EXPECT_NEAR(ask(kLength), l1, 1e-3) << spacing;
    EXPECT_NEAR(ask(kAverage), l1, 1e-3) << spacing;
  }
  // While the activation record's flag is set the length rows are left to
  // the rows: no selection total is given.
  AsModule([&] {
    const uint8_t flagged[8] = {0, 1};
    pane->Activate(first, flagged);
    KeptValue value;
    Yardlow::Extension::ShapePaneWidgetEvent event;
    event.query = true;
    event.object = first;
    event.value = &value;
    event.widgetID = kLength;
    pane->OnWidgetEvent(event);
    EXPECT_TRUE(value.text.IsEmpty()) << value.text.GetStdString();
    return 0;
  });
}

// The drip pane's rows: a drip line shows its length and no layout rows, a
// drip area the reverse; the default trench depth shows as read-only text.
TEST_F(DripOutletTest, ThePaneShowsTheRowsOfTheDripType) {
  KDObjectHandle line = Draw({{0, 0, 0}, {3000, 0, 0}}, false);
  KDObjectHandle area = Draw({{0, 5000, 0}, {3000, 5000, 0}, {3000, 7000, 0}, {0, 5000, 0}}, true);
  ASSERT_TRUE(line && area);
  enum : uint32_t { kConfig = 5, kLength = 6, kRowSpacing = 7, kTrenchEdit = 13, kTrenchStat = 14 };
  auto shown = [&](KDObjectHandle h) {
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(h), &error)) << error;
    void* out = nullptr;
    std::vector<bool> rows;
    if (host->Query(IID_IExtendedProps, &out) != 0) return rows;
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(h, codeRef);
    props->Release();
    ydhost::WidgetList* pane = ydhost::WidgetListOf(*host, codeRef);
    for (uint32_t id : {kConfig, kLength, kRowSpacing, kTrenchEdit, kTrenchStat}) {
      auto* r = pane ? pane->GetWidget(id) : nullptr;
      rows.push_back(r && r->flag1);
    }
    return rows;
  };
  EXPECT_EQ(shown(line), (std::vector<bool>{false, true, false, false, true}));
  Set(area, "Use Default Trench Depth", "False");
  EXPECT_EQ(shown(area), (std::vector<bool>{true, false, true, true, false}));
}

// A controller placed by its tool stands where it was clicked, joins
// nothing, and without a symbol holds one locus at its insertion point.
TEST_F(DripOutletTest, AControllerIsPlacedWithALocusWithoutASymbol) {
  KDObjectHandle controller = PlaceWithTool(u"IrrigationControllerTool", 2500);
  ASSERT_TRUE(controller);
  AsModule([&] {
    std::vector<int16_t> types;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(controller); m; m = gSDK->GetNextObject(m))
      types.push_back(gSDK->GetObjectType(m));
    EXPECT_EQ(types, std::vector<int16_t>{17});
    EXPECT_EQ(YDParametricObj(controller).GetParamString("Symbol Name"), TXString());
    EXPECT_TRUE(Irrigation::Data::CObjConnected(controller).GetConnections(true).empty());
    YDFC::Math::YDTransformMatrix m = Irrigation::Data::CObjConnected(controller).GetMatrix();
    EXPECT_NEAR(m.GetOffset().x, 2500, 1e-9);
    EXPECT_NEAR(m.GetOffset().y, 0, 1e-9);
  });
}

// A point of connection, a system component and a valve without a symbol
// draw nothing but one locus at their insertion point, where pipes join.
TEST_F(DripOutletTest, PointObjectsWithoutASymbolDrawALocusAlone) {
  double x = 2500;
  for (const char16_t* tool : {u"IrrigationPOCTool", u"IrrigationSysCompsTool", u"IrrigationValveTool"}) {
    KDObjectHandle placed = PlaceWithTool(tool, x);
    x += 2500;
    ASSERT_TRUE(placed);
    AsModule([&] {
      std::vector<int16_t> types;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(placed); m; m = gSDK->GetNextObject(m))
        types.push_back(gSDK->GetObjectType(m));
      EXPECT_EQ(types, std::vector<int16_t>{17});
      EXPECT_EQ(YDParametricObj(placed).GetParamString("Symbol Name"), TXString());
    });
  }
}

}  // namespace

namespace {

// The drip tool's pick up and mass create. Pick up, entered from mass
// create, takes every parameter of the drip outlet under the cursor into the
// default record and the drip type of its "Type" into the mode bar, then
// returns to mass create; mass create on that drip outlet gives it the
// defaults again, on a closed polyline it makes a drip area, on an open one
// a drip line. Only the resource pop-up (and the action and preferences)
// stays enabled outside insert.
class DripToolTest : public DripOutletTest {
 protected:
  ydhost::ToolSession& Tool() { return ydhost::Extensions::Of(*host).Tool(); }
  void SetReal(KDObjectHandle h, const char* name, double v) {
    AsModule([&] {
      YDParametricObj(h).SetParamReal(name, v);
      gSDK->ResetObject(h);
    });
  }
  std::string Interaction() {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    session.RunLine("interaction");
    return out.str();
  }
  std::string Default(const char* name) {
    return AsModule([&] {
      return Irrigation::Tools::CStoredParamProvider(
                 JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutletDrip"), 0))
          .GetText(name)
          .GetStdString();
    });
  }
  // Completes the current action with the cursor at the point.
  KDObjectHandle CompleteAt(const WorldPt3& at) {
    Tool().Move(at);
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    return made;
  }
  KDObjectHandle Polyline(const std::vector<YDPoint2D>& points, bool closed) {
    return AsModule([&] {
      YDPolygon2D p;
      for (const YDPoint2D& v : points) p.AddVertex(v);
      p.SetClosed(closed);
      return YDFC::YDObjects::YDPolygon2DObj(p).GetHandle();
    });
  }
  std::vector<KDObjectHandle> Drips() {
    return AsModule([&] {
      std::vector<KDObjectHandle> out;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader())); m;
           m = gSDK->GetNextObject(m))
        if (Irrigation::Data::GetIrrigationKind(m) == Irrigation::Data::kKindDrip) out.push_back(m);
      return out;
    });
  }
};

// A drip line drawn to a pipe takes the joint as its origin, and its path
// stays where it was drawn with its end on the joint.
TEST_F(DripToolTest, ADripLineJoinedAtItsEndStaysWhereItWasDrawn) {
  KDObjectHandle pipe = Tool().PlaceOnPath(u"IrrigationPipe", {{8000, -1000, 0}, {8000, 5000, 0}});
  ASSERT_TRUE(pipe);
  KDObjectHandle line = Draw({WorldPt3{2000, 0, 0}, WorldPt3{5000, 0, 0}, WorldPt3{7997, 0, 0}}, false);
  ASSERT_TRUE(line);
  AsModule([&] {
    Irrigation::Data::CObjConnected o(line);
    const YDFC::Math::YDPoint3D origin = o.GetMatrix().GetOffset();
    EXPECT_NEAR(origin.x, 8000, 1e-9);
    EXPECT_NEAR(origin.y, 0, 1e-9);
    YDPolygon2D path = o.GetDrawnPath();
    path.TransformBy2D(o.GetMatrix());
    ASSERT_EQ(path.GetVertexCount(), 3u);
    const YDPoint2D expected[] = {{2000, 0}, {5000, 0}, {8000, 0}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(path.GetVertexAt(i).x, expected[i].x, 1e-9) << i;
      EXPECT_NEAR(path.GetVertexAt(i).y, expected[i].y, 1e-9) << i;
    }
    const YDFC::Math::YDPoint3D end = o.GetConnectionPoint(false);
    EXPECT_NEAR(end.x, 8000, 1e-9);
    EXPECT_NEAR(end.y, 0, 1e-9);
    EXPECT_FALSE(o.GetConnections(false).empty());
  });
}

TEST_F(DripToolTest, PickUpAndMassCreate) {
  KDObjectHandle area =
      Draw({WorldPt3{0, 0, 0}, WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0}, WorldPt3{0, 3000, 0}, WorldPt3{0, 0, 0}},
           true);
  ASSERT_TRUE(area);
  SetReal(area, "Row Spacing", 777);
  ASSERT_TRUE(Tool().Begin(u"IrrigationOutletDripTool"));
  ASSERT_GE(Tool().modeBar.size(), 6u);
  // Drawing drip lines, then mass create, then pick up.
  Tool().Mode(3, 1);
  EXPECT_EQ(Default("Type"), "Drip Line");
  Tool().Mode(1, 3);
  std::string log = Interaction();
  EXPECT_NE(log.rfind("mode bar group 2 on"), std::string::npos) << log;
  EXPECT_GT(log.rfind("mode bar group 3 off"), log.rfind("mode bar group 3 on")) << log;
  Tool().Mode(1, 2);
  log = Interaction();
  EXPECT_GT(log.rfind("mode bar group 2 off"), log.rfind("mode bar group 2 on")) << log;
  const int32_t refreshes = Tool().refreshes;
  CompleteAt(WorldPt3{4000, 1500, 0});
  EXPECT_NEAR(AsModule([&] {
                return Irrigation::Tools::CStoredParamProvider(
                           JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutletDrip"), 0))
                    .GetReal("Row Spacing");
              }),
              777, 1e-9);
  EXPECT_EQ(Default("Type"), "Drip Area");
  // The mode bar shows the picked type and the action before the pick up.
  EXPECT_EQ(Tool().modeBar[2].value, 2);
  EXPECT_EQ(Tool().modeBar[0].value, 3);
  EXPECT_GT(Tool().refreshes, refreshes);
  log = Interaction();
  EXPECT_GT(log.rfind("mode bar group 2 on"), log.rfind("mode bar group 2 off")) << log;

  // Mass create on the drip outlet: the defaults again.
  SetReal(area, "Row Spacing", 5);
  CompleteAt(WorldPt3{4000, 1500, 0});
  EXPECT_NEAR(Real(area, "Row Spacing"), 777, 1e-9);
  // On a closed and an open polyline: a drip area and a drip line.
  Polyline({{10000, 0}, {14000, 0}, {14000, 3000}, {10000, 3000}}, true);
  Polyline({{20000, 0}, {26000, 0}}, false);
  const size_t before = Drips().size();
  CompleteAt(WorldPt3{14000, 1500, 0});
  CompleteAt(WorldPt3{23000, 0, 0});
  Tool().End();
  const std::vector<KDObjectHandle> drips = Drips();
  ASSERT_EQ(drips.size(), before + 2);
  auto type = [&](KDObjectHandle h) {
    return AsModule([&] { return YDParametricObj(h).GetParamString("Type").GetStdString(); });
  };
  EXPECT_EQ(type(drips[drips.size() - 2]), "Drip Area");
  EXPECT_EQ(type(drips.back()), "Drip Line");
  EXPECT_NEAR(Real(drips.back(), "Row Spacing"), 777, 1e-9);
}

// The tool's mode-bar help: the fourteen stems' names and help texts with
// their kinds, in order.
TEST_F(DripToolTest, ModeBarHelpTexts) {
  ASSERT_TRUE(Tool().Begin(u"IrrigationOutletDripTool"));
  std::ostringstream out;
  ydhost::Session session(*host, out, "", "");
  session.RunLine("tool-help");
  Tool().End();
  const std::string help = out.str();
  size_t at = 0;
  for (const char* line : {"help \"Insert\" \"Draws a new drip line or drip area\" 0",
                           "help \"Drip Tubing\" \"The drip tubing new drip outlets take\" 5",
                           "help \"Drip Area\" \"New drip outlets are drip areas\" 0",
                           "help \"Arc Vertex\" \"Draws with arc vertices\" 0",
                           "help \"Fillet Radius\" \"Fillet radius\" 1",
                           "help \"Preferences\" \"Drip outlet preferences\" 2"}) {
    const size_t found = help.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << help;
    if (found != std::string::npos) at = found;
  }
}

}  // namespace

namespace {

// The position of the one control point with the id, in the object's frame.
bool PointWithId(ydhost::Host& host, KDObjectHandle h, int32_t id, WorldPt3& out) {
  const auto* points = ydhost::ControlPoints(host, ydhost::Document::IdOf(h));
  int found = 0;
  if (points)
    for (const auto& p : *points)
      if (p.clientID == id) {
        out = p.position;
        ++found;
      }
  return found == 1;
}

}  // namespace

// A drip area with warnings shown puts its warning point half-way along its
// link: from the direction point when the connection point lies inside the
// area, from the nearest boundary point when it lies outside.
TEST_F(DripOutletTest, ADripAreasWarningPointSitsHalfWayAlongItsLink) {
  KDObjectHandle drip = Draw({{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}, {0, 0, 0}}, true);
  ASSERT_TRUE(drip);
  {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    ASSERT_EQ(session.RunLine("menu IrrigationSettings 7"), 0);  // warnings shown
  }
  Set(drip, "__Warnings", "4");
  const ydhost::ObjectId id = ydhost::Document::IdOf(drip);
  std::string error;
  struct Case {
    WorldPt3 connection, direction;
    double x, y;  // where the warning point lands
  };
  for (const Case& c : {Case{{3000, 2000, 0}, {3000, 3000, 0}, 3000, 2500},
                        Case{{8000, 2000, 0}, {3000, 3000, 0}, 7000, 2000}}) {
    ASSERT_TRUE(ydhost::DragControlPoint(*host, id, 1, c.direction, &error)) << error;
    ASSERT_TRUE(ydhost::DragControlPoint(*host, id, 0, c.connection, &error)) << error;
    AsModule([&] { gSDK->ResetObject(drip); });
    WorldPt3 at{}, connection{};
    ASSERT_TRUE(PointWithId(*host, drip, Irrigation::Extensions::EControlPoint::WarningPt, at));
    ASSERT_TRUE(PointWithId(*host, drip, Irrigation::Extensions::EControlPoint::DripAreaConnectionPt, connection));
    const YDFC::Math::YDTransformMatrix m = AsModule([&] { return Irrigation::Data::CObjConnected(drip).GetMatrix(); });
    const YDPoint2D world = m.TransformPoint2D(YDPoint2D(at.x, at.y));
    const YDPoint2D joined = m.TransformPoint2D(YDPoint2D(connection.x, connection.y));
    EXPECT_NEAR(joined.x, c.connection.x, 1e-6);
    EXPECT_NEAR(joined.y, c.connection.y, 1e-6);
    EXPECT_NEAR(world.x, c.x, 1e-6) << c.connection.x;
    EXPECT_NEAR(world.y, c.y, 1e-6) << c.connection.x;
  }
}

// A drip outlet saved from its pane: a symbol definition under the name
// typed holds a copy where the outlet was drawn (a line joined at a valve
// has its origin there).
TEST_F(DripOutletTest, TheSaveButtonKeepsACopyWhereItWasDrawn) {
  ASSERT_TRUE(PlaceWithTool(u"IrrigationValveTool", 5000));
  KDObjectHandle drip = Draw({{5000, 0, 0}, {5000, -3000, 0}, {9000, -3000, 0}}, false);
  ASSERT_TRUE(drip);
  const ydhost::ObjectId id = ydhost::Document::IdOf(drip);
  std::string error;
  ASSERT_TRUE(ydhost::ShowShapePane(*host, id, &error)) << error;
  ydhost::UIDialogScript script;
  script.match = "IrrigationSave";
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("set 5 Border; ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(*host).QueueScript(std::move(script));
  EXPECT_GE(ydhost::EditShapePane(*host, id, 1, u"", &error), 0) << error;  // "SaveButton"
  AsModule([&] {
    const YDFC::Math::YDTransformMatrix drawn = Irrigation::Data::CObjConnected(drip).GetMatrix();
    KDObjectHandle d = gSDK->GetNamedObject(TXString("Border"));
    ASSERT_TRUE(d && gSDK->GetObjectType(d) == 16);
    KDObjectHandle copy = gSDK->GetFirstMemberObject(d);
    ASSERT_TRUE(copy);
    YDFC::Math::YDTransformMatrix at;
    YDFC::YDObjects::YDObject(copy).GetEntityMatrix(at);
    EXPECT_NEAR(at.GetOffset().x, drawn.GetOffset().x, 1e-9);
    EXPECT_NEAR(at.GetOffset().y, drawn.GetOffset().y, 1e-9);
    EXPECT_GT(std::fabs(at.GetOffset().x) + std::fabs(at.GetOffset().y), 1);
  });
}

// A drip area's flow and pressure labels stand either side of the middle of
// its link, from the stored connection point outside the area to the
// outline, and read along it.
TEST_F(DripOutletTest, ADripAreasLabelsStandAlongItsLink) {
  KDObjectHandle drip = Draw({{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}, {0, 4000, 0}, {0, 0, 0}}, true);
  ASSERT_TRUE(drip);
  const ydhost::ObjectId id = ydhost::Document::IdOf(drip);
  std::string error;
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, 0, WorldPt3{8000, 2000, 0}, &error)) << error;
  Set(drip, "Show Flow", "True");
  Set(drip, "Show Pressure", "True");
  AsModule([&] {
    const YDFC::Math::YDTransformMatrix m = Irrigation::Data::CObjConnected(drip).GetMatrix();
    YDParametricObj p(drip);
    const YDPoint2D flow = m.TransformPoint2D(YDPoint2D(p.GetParamReal("__ControlPtFlowX"), p.GetParamReal("__ControlPtFlowY")));
    const YDPoint2D pressure =
        m.TransformPoint2D(YDPoint2D(p.GetParamReal("__ControlPtPressureX"), p.GetParamReal("__ControlPtPressureY")));
    // Half-way between the outline point (6000, 2000) and the connection
    // point, across the link by half a text height on either side.
    EXPECT_NEAR(flow.x, 7000, 1e-6);
    EXPECT_NEAR(pressure.x, 7000, 1e-6);
    EXPECT_GT(std::fabs(flow.y - 2000), 1);
    EXPECT_NEAR(flow.y - 2000, 2000 - pressure.y, 1e-6);
  });
}

namespace {

class DripCatalogueTest : public DripOutletTest {
 protected:
  void SetUp() override {
    catalogues = true;
    SprinklerTest::SetUp();
    // A tubing catalogue of one entry beside the fixture catalogues.
    const std::filesystem::path folder = ydhost::StandardFolder(*host, 198, false, u"");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "DripLines.txt") << "Manufacturer\tSeries\tModel;k\tRecom Pressure\n"
                                             << "Acme\tDL\tD16\t150\n";
    AsModule([&] { Units().GetAutoCalculation(); });
    Units().SetAutoCalculation(false);
  }
};

}  // namespace

// Tubing taken from the catalogue in the drip pane is designed at its
// recommended pressure.
TEST_F(DripCatalogueTest, TubingFromTheCatalogueTakesItsRecommendedPressure) {
  KDObjectHandle drip = Draw({{0, 0, 0}, {3000, 0, 0}, {3000, 2000, 0}}, false);
  ASSERT_TRUE(drip);
  Set(drip, "Input Pressure", "90");
  const ydhost::ObjectId id = ydhost::Document::IdOf(drip);
  std::string error;
  ASSERT_TRUE(ydhost::ShowShapePane(*host, id, &error)) << error;
  constexpr uint32_t kGetFromCatalog = 30;
  ydhost::QueueCatalogChoice(*host, 0);
  EXPECT_GE(ydhost::EditShapePane(*host, id, kGetFromCatalog, u"", &error), 0) << error;
  AsModule([&] {
    EXPECT_EQ(YDParametricObj(drip).GetParamString("Model"), TXString("D16"));
    EXPECT_NEAR(YDParametricObj(drip).GetParamReal("Input Pressure"), 150, 1e-9);
  });
}
