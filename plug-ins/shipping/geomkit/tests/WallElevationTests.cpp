// The routines over the host's outline walk, walls, path objects, heights,
// the modeller's offset and hidden lines, and the host services the tool,
// progress and polygon routines tell: each through the host on a small
// drawing, checked by where the results land.
#include <cmath>
#include <cstring>
#include <tuple>

#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "Measures.h"
#include "ModuleLink.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Meshes.h"
#include "ydhost/Progress.h"

namespace {

using namespace YDFC::ExtensionSupport;

class WallElevationTest : public GeomkitHostTest {
 protected:
  size_t Recorded(const std::string& name) {
    size_t n = 0;
    for (const auto& r : host->Log().Records())
      if (r.name == name) ++n;
    return n;
  }
  // The height at (x, y) of an object, a layer or (null) the visible layers.
  bool Z(KDObjectHandle h, double x, double y, double& z) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, h);
    Real(t, 1, x);
    Real(t, 2, y);
    Rec(t, 3).type = kArgRealOut;
    Rec(t, 3).value.real = z;
    EXPECT_TRUE(Call("GetZatXY", t));
    z = Rec(t, 3).value.real;
    return Result(t);
  }
  KDObjectHandle Layer() { return JD_GetActiveLayer(gHostCallBack); }
};

// --- the outline walk: lengths between vertices and points along it

TEST_F(WallElevationTest, LengthsBetweenVerticesOfTheWalkedOutline) {
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}});
  const struct {
    int16_t first, last;
    double length;
  } cases[] = {{0, 2, 20}, {0, 0, 40}, {1, 4, 30}, {3, 1, 10}, {2, 2, 0}, {4, 4, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(Geomkit::CalcPolyLength(square, c.first, c.last), c.length, 1e-9) << c.first << " " << c.last;

  // The routine counts segments from 1 on a closed copy; the input stays.
  KDObjectHandle open = MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}}, false);
  const struct {
    int16_t i1, i2;
    double length;
  } segs[] = {{0, 3, 0}, {1, 3, 20}, {2, 4, 20}, {3, 1, 20}, {1, 0, 40}};
  for (const auto& c : segs) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, open);
    Short(t, 1, c.i1);
    Short(t, 2, c.i2);
    ASSERT_TRUE(Call("CalcPolySegLen", t));
    EXPECT_NEAR(Rec(t, 11).value.real, c.length, 1e-9) << c.i1 << " " << c.i2;
  }
  EXPECT_FALSE(IsClosed(open));
  const size_t objects = LayerObjects().size();
  // In an inch document the length comes back in inches.
  SetUnitsPerInch(1);
  KDObjectHandle inches = MakePolygon({{0, 0, 0, 0}, {254, 0, 0, 0}, {254, 254, 0, 0}});
  YDPluginLibraryArgTable t;
  Handle(t, 0, inches);
  Short(t, 1, 1);
  Short(t, 2, 2);
  ASSERT_TRUE(Call("CalcPolySegLen", t));
  EXPECT_NEAR(Rec(t, 11).value.real, 10, 1e-9);
  EXPECT_EQ(LayerObjects().size(), objects + 1);  // the copies are gone
}

TEST_F(WallElevationTest, LengthSplitsACurveAtItsControlVertex) {
  // A curve vertex at (10, 0) between (0, 0) and (10, 10): the piece that
  // belongs to it is split in the proportion of the chord distances.
  KDObjectHandle poly = MakePolygon({{0, 0, 0, 0}, {10, 0, 1, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}}, true);
  const double whole = Geomkit::CalcPolyLength(poly, 0, 0);
  const double first = Geomkit::CalcPolyLength(poly, 0, 1), rest = Geomkit::CalcPolyLength(poly, 1, 0);
  EXPECT_GT(first, 0);
  EXPECT_GT(rest, 0);
  EXPECT_NEAR(first + rest, whole, 1e-9);
  // The square's straight sides give 20 after the curve's far end.
  EXPECT_GT(rest, 20);
  // An empty range is 0 even where it names the curve's own piece.
  for (int16_t i : {1, 2}) EXPECT_EQ(Geomkit::CalcPolyLength(poly, i, i), 0) << i;
}

// A curve that collapses onto its own control vertex has no chord to split
// by: it is split in halves, and being of no length it adds nothing.
TEST_F(WallElevationTest, ACurveOnItsOwnControlVertexAddsNothing) {
  KDObjectHandle poly = MakePolygon(
      {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 1, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}}, true);
  for (auto [from, to, expected] : {std::tuple<int16_t, int16_t, double>{2, 0, 30}, {0, 2, 10}, {0, 0, 40}}) {
    const double length = Geomkit::CalcPolyLength(poly, from, to);
    EXPECT_TRUE(std::isfinite(length)) << from << "-" << to;
    EXPECT_NEAR(length, expected, 1e-9) << from << "-" << to;
  }
}

TEST_F(WallElevationTest, PointAlongTheHostsWalkWithATolerance) {
  KDObjectHandle open = MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}}, false);
  auto along = [&](KDObjectHandle h, double dist, double eps, WorldPt3& pt, WorldPt3& tan) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, h);
    Real(t, 1, dist);
    Real(t, 2, eps);
    Rec(t, 3).type = kArgVectorOut;
    Rec(t, 3).value.point3 = pt;
    Rec(t, 4).type = kArgVectorOut;
    Rec(t, 4).value.point3 = tan;
    EXPECT_TRUE(Call("PointAlongPolyN", t));
    pt = Rec(t, 3).value.point3;
    tan = Rec(t, 4).value.point3;
    return Result(t);
  };
  const struct {
    double dist;
    bool found;
    double x, y, tx, ty;
  } cases[] = {{0, true, 0, 0, 1, 0},           {4, true, 4, 0, 1, 0},
               {15, true, 10, 5, 0, 1},         {20.0005, true, 10, 10.0005, 0, 1},
               {25, false, 9, 9, 9, 9},         {-2, true, -2, 0, 1, 0}};
  for (const auto& c : cases) {
    WorldPt3 pt{9, 9, 9}, tan{9, 9, 9};
    EXPECT_EQ(along(open, c.dist, 0.001, pt, tan), c.found) << c.dist;
    EXPECT_NEAR(pt.x, c.x, 1e-9) << c.dist;
    EXPECT_NEAR(pt.y, c.y, 1e-9) << c.dist;
    EXPECT_NEAR(tan.x, c.tx, 1e-9) << c.dist;
    EXPECT_NEAR(tan.y, c.ty, 1e-9) << c.dist;
  }
  // The walk does not come back to the start of a closed outline: the
  // closing piece is the host's last segment.
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}});
  WorldPt3 pt{9, 9, 9}, tan{9, 9, 9};
  ASSERT_TRUE(along(square, 35, 0.001, pt, tan));
  EXPECT_NEAR(pt.x, 0, 1e-9);
  EXPECT_NEAR(pt.y, 5, 1e-9);
  EXPECT_NEAR(tan.y, -1, 1e-9);
  // Two coinciding first points: no direction, the tangent stays (0, 0).
  KDObjectHandle twice = MakePolygon({{3, 3, 0, 0}, {3, 3, 0, 0}, {8, 3, 0, 0}}, false);
  ASSERT_TRUE(along(twice, 0, 0.001, pt, tan));
  EXPECT_NEAR(pt.x, 3, 1e-9);
  EXPECT_EQ(tan.x, 0);
  EXPECT_EQ(tan.y, 0);
}

// --- walls

TEST_F(WallElevationTest, PeaksCountOnlyPeaksAndBreaksBeforeShiftThem) {
  Session("wall w 0 0 4000 0 peak bottom 1000 2500 peak top 3000 3500");
  KDObjectHandle wall = Labelled("w");
  auto top = [&](int16_t peak) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, wall);
    Short(t, 1, peak);
    EXPECT_TRUE(Call("IsWallPeakTop", t));
    return Result(t);
  };
  EXPECT_FALSE(top(0));
  EXPECT_TRUE(top(1));
  EXPECT_FALSE(top(2));  // past the last peak
  // A break of kind 1 before the peaks: peak 0 is matched at position 1.
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Object& w = host->Doc().Change(ydhost::Document::IdOf(wall));
    w.wall->breaks.insert(w.wall->breaks.begin(), ydhost::WallBreak{500, 1, std::vector<uint8_t>(16)});
  }
  EXPECT_FALSE(top(0));
  EXPECT_TRUE(top(1));
  // A polygon is no wall.
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}});
  YDPluginLibraryArgTable t;
  Handle(t, 0, square);
  Short(t, 1, 0);
  Rec(t, 11).value.boolean = true;
  ASSERT_TRUE(Call("IsWallPeakTop", t));
  EXPECT_FALSE(Result(t));
}

TEST_F(WallElevationTest, WallHeightsInDocumentUnits) {
  Session("wall w 0 0 4000 0 heights 3000 100 2540 -254");
  for (double upi : {25.4, 1.0}) {
    SetUnitsPerInch(upi);
    YDPluginLibraryArgTable t;
    Handle(t, 0, Labelled("w"));
    for (int i = 1; i <= 4; ++i) Rec(t, i).type = kArgRealOut;
    ASSERT_TRUE(Call("GetWallHeight", t));
    const double k = upi / 25.4;
    EXPECT_NEAR(Rec(t, 1).value.real, 3000 * k, 1e-9);
    EXPECT_NEAR(Rec(t, 2).value.real, 100 * k, 1e-9);
    EXPECT_NEAR(Rec(t, 3).value.real, 2540 * k, 1e-9);
    EXPECT_NEAR(Rec(t, 4).value.real, -254 * k, 1e-9);
    EXPECT_EQ(Rec(t, 1).type, kArgRealOut);
  }
  // No wall: the host writes nothing, the values handed in are converted.
  SetUnitsPerInch(1.0);
  YDPluginLibraryArgTable none;
  Handle(none, 0, nullptr);
  for (int i = 1; i <= 4; ++i) {
    Rec(none, i).type = kArgRealOut;
    Rec(none, i).value.real = 254.0 * i;
  }
  ASSERT_TRUE(Call("GetWallHeight", none));
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(Rec(none, i).value.real, 10.0 * i, 1e-9) << i;
}

// --- holes cut into the lines of a path object's profile group

TEST_F(WallElevationTest, LinesOfTheProfileGroupAreCutByThePathsHoles) {
  // The profile may be a polygon or a polyline.
  for (int16_t profileType : {ydhost::kPolygonNode, ydhost::kPolylineNode}) {
    SCOPED_TRACE(profileType);
    ydhost::Document& doc = host->Doc();
    ydhost::ObjectId objectId, lineAcross, lineInside, lineApart, openPoly, path;
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      ydhost::Object& object = doc.NewObject(ydhost::kParametricNode);
      objectId = object.id;
      auto add = [&](int16_t type, std::vector<WorldPt> pts, bool closed) {
        ydhost::Object& o = doc.NewObject(type, objectId);
        for (const WorldPt& p : pts) o.verts.push_back(ydhost::Vertex{p});
        o.closed = closed;
        return o.id;
      };
      auto P = [](double x, double y) { return WorldPt{y, x}; };
      // The profile, then the lines: one across the hole, one inside it, one
      // apart, and an open polyline whose closing segment crosses the hole.
      add(profileType, {P(0, 0), P(100, 0), P(100, 100), P(0, 100)}, true);
      lineAcross = add(ydhost::kLineNode, {P(0, 50), P(100, 50)}, false);
      lineInside = add(ydhost::kLineNode, {P(45, 45), P(55, 55)}, false);
      lineApart = add(ydhost::kLineNode, {P(0, 90), P(100, 90)}, false);
      openPoly = add(ydhost::kPolylineNode, {P(50, 0), P(90, 0), P(90, 90), P(50, 90)}, false);
      ydhost::Object& p = doc.NewObject(ydhost::kPolylineNode);
      path = p.id;
      for (WorldPt q : {P(0, 0), P(100, 0)}) p.verts.push_back(ydhost::Vertex{q});
      ydhost::Object& hole = doc.NewObject(ydhost::kPolylineNode);
      for (WorldPt q : {P(40, 40), P(60, 40), P(60, 60), P(40, 60)}) hole.verts.push_back(ydhost::Vertex{q});
      hole.closed = true;
      const ydhost::ObjectId holeId = hole.id;
      doc.Unlink(holeId);
      doc.LinkAtEnd(holeId, path, ydhost::ListKind::Aux);
    }
    ASSERT_TRUE(JD_SetCustomObjectPath(gHostCallBack, ydhost::Document::HandleOf(objectId),
                                       ydhost::Document::HandleOf(path)));
    YDPluginLibraryArgTable t;
    Handle(t, 0, ydhost::Document::HandleOf(objectId));
    ASSERT_TRUE(Call("CutProfileHoles", t));
    EXPECT_EQ(doc.Find(lineAcross), nullptr);
    EXPECT_EQ(doc.Find(lineInside), nullptr);
    EXPECT_EQ(doc.Find(openPoly), nullptr);
    EXPECT_NE(doc.Find(lineApart), nullptr);  // the same object
    // The new lines, as their ends lie.
    std::vector<std::pair<WorldPt, WorldPt>> lines;
    KDObjectHandle profile = nullptr;
    for (ydhost::ObjectId id : doc.ListOf(objectId, ydhost::ListKind::Members)) {
      const ydhost::Object* m = doc.Find(id);
      if (!profile && m->type == ydhost::kPolylineNode && id != openPoly) profile = ydhost::Document::HandleOf(id);
      if (m->type == ydhost::kLineNode && id != lineApart) lines.emplace_back(m->verts[0].pt, m->verts[1].pt);
    }
    auto has = [&](double x0, double y0, double x1, double y1) {
      for (const auto& [a, b] : lines)
        if (std::hypot(a.x - x0, a.y - y0) < 1e-6 && std::hypot(b.x - x1, b.y - y1) < 1e-6) return true;
      return false;
    };
    EXPECT_TRUE(has(0, 50, 40, 50));
    EXPECT_TRUE(has(60, 50, 100, 50));
    EXPECT_TRUE(has(50, 0, 90, 0));
    EXPECT_TRUE(has(90, 0, 90, 90));
    EXPECT_TRUE(has(90, 90, 50, 90));
    // The closing segment (50, 90) to (50, 0) loses its piece inside the hole.
    EXPECT_TRUE(has(50, 90, 50, 60));
    EXPECT_TRUE(has(50, 40, 50, 0));
    EXPECT_EQ(lines.size(), 7u);
    // The profile's polyline carries a copy of the hole.
    ASSERT_NE(profile, nullptr);
    KDObjectHandle attached = JD_FindAuxObject(gHostCallBack, profile, 21);
    ASSERT_NE(attached, nullptr);
    const auto hv = Vertices(attached);
    ASSERT_EQ(hv.size(), 4u);
    EXPECT_NEAR(hv[2].x, 60, 1e-9);
    EXPECT_NEAR(hv[2].y, 60, 1e-9);
  }
}

// --- heights at a plan point

TEST_F(WallElevationTest, HighestSurfaceUnderThePoint) {
  Session("slab low 0 0 1000 0 1000 1000 0 1000 top 300 thickness 100");
  Session("slab high 200 200 800 200 800 800 200 800 top 900 thickness 100");
  Session("wall w 2000 0 2000 1000 thickness 200 heights 2500 0 2500 0");
  double z = -7;
  EXPECT_TRUE(Z(Labelled("low"), 100, 100, z));
  EXPECT_NEAR(z, 300, 1e-9);
  EXPECT_TRUE(Z(Layer(), 500, 500, z));
  EXPECT_NEAR(z, 900, 1e-9);  // the upper slab's top
  EXPECT_TRUE(Z(Layer(), 100, 100, z));
  EXPECT_NEAR(z, 300, 1e-9);
  EXPECT_TRUE(Z(Layer(), 2000, 500, z));
  EXPECT_NEAR(z, 2500, 1e-9);  // the wall's top
  // A wall's top bends at its top peak: 2000 at its start, 3000 at 700 and
  // 2000 again at its end, so halfway to the peak and halfway back it is
  // 2500.
  Session("wall pk 3000 0 3000 1000 thickness 200 heights 2000 0 2000 0 peak top 700 3000");
  EXPECT_TRUE(Z(Labelled("pk"), 3000, 350, z));
  EXPECT_NEAR(z, 2500, 1e-9);
  EXPECT_TRUE(Z(Labelled("pk"), 3050, 850, z));
  EXPECT_NEAR(z, 2500, 1e-9);
  EXPECT_TRUE(Z(nullptr, 500, 500, z));
  EXPECT_NEAR(z, 900, 1e-9);  // visible design layers
  z = -7;
  EXPECT_FALSE(Z(Layer(), 5000, 5000, z));
  EXPECT_EQ(z, -7);  // unchanged
  // On the shared edge of the upper slab's top: it counts.
  EXPECT_TRUE(Z(Layer(), 800, 500, z));
  EXPECT_NEAR(z, 900, 1e-9);
  // With 10 units per inch, X = 20 is looked up at 50.8 and the height comes
  // back in the document's units.
  SetUnitsPerInch(10);
  EXPECT_TRUE(Z(Layer(), 200, 200, z));
  EXPECT_NEAR(z, 900 * 10 / 25.4, 1e-9);
  EXPECT_TRUE(Z(Layer(), 20, 20, z));
  EXPECT_NEAR(z, 300 * 10 / 25.4, 1e-9);
}

// A round wall about (0, 0) of radius 1000 and thickness 200: its top
// runs along the arc from the start's height to the end's, whichever way
// the wall turns; nothing inside the ring or beyond its outer edge.
TEST_F(WallElevationTest, RoundWallsTopsAlongTheirArc) {
  Session("wall level 1000 0 -1000 0 thickness 200 heights 2500 0 2500 0 through 0 1000");
  Session("wall ccw 1000 0 -1000 0 thickness 200 heights 2000 0 3000 0 through 0 1000");
  Session("wall cw -1000 0 1000 0 thickness 200 heights 2000 0 3000 0 through 0 1000");
  const double r45 = 1000 * std::sqrt(0.5);
  const struct {
    const char* wall;
    double x, y;
    bool found;
    double z, tolerance;
  } cases[] = {
      {"level", 0, 1000, true, 2500, 1e-9},
      {"level", 0, 1090, true, 2500, 1e-9},   // near the outer face
      {"level", -950, 30, true, 2500, 1e-9},  // near the end
      {"level", 0, 1150, false, 0, 0},
      {"level", 0, 0, false, 0, 0},
      {"level", 0, -1000, false, 0, 0},  // the other half of the circle
      // Rising counter-clockwise from 2000 at (1000, 0) to 3000 at
      // (-1000, 0): a quarter of the way at 45 degrees, half at the top.
      {"ccw", r45, r45, true, 2250, 1e-6},
      {"ccw", 0, 1000, true, 2500, 1e-6},
      // Between two stations the sloping top is two triangles: within a
      // small part of one stretch's rise (31.25) of the true height.
      {"ccw", 1000 * std::cos(M_PI / 3), 1000 * std::sin(M_PI / 3), true, 2000 + 1000.0 / 3, 1.5},
      // Clockwise from (-1000, 0): 45 degrees is three quarters of the way.
      {"cw", r45, r45, true, 2750, 1e-6},
      {"cw", -r45, r45, true, 2250, 1e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wall << " at " << c.x << ", " << c.y);
    double z = -1;
    EXPECT_EQ(Z(Labelled(c.wall), c.x, c.y, z), c.found);
    if (c.found)
      EXPECT_NEAR(z, c.z, c.tolerance);
    else
      EXPECT_EQ(z, -1);
  }
  // On the layer the highest of the three tops answers.
  double z = 0;
  EXPECT_TRUE(Z(Layer(), r45, r45, z));
  EXPECT_NEAR(z, 2750, 1e-6);
  // The ring's centre lies inside every wall's box but on none of their
  // tops: the layer has no height there (an object without a surface under
  // the point adds nothing, not a height of 0).
  z = -1;
  EXPECT_FALSE(Z(Layer(), 0, 0, z));
  EXPECT_EQ(z, -1);
  // The faces made for the lookup are gone again.
  EXPECT_EQ(LayerObjects().size(), 3u);
}

// A mesh answers by its faces: a pyramid on the square 0..100 with its apex
// 100 high over (50, 50). A solid by its surface: the union of two
// extrudes, 50 and 80 high, overlapping between x 50 and 100.
TEST_F(WallElevationTest, MeshesAndSolidsByTheirFaces) {
  auto mesh = std::make_shared<ydhost::MeshData>();
  mesh->vertices = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, 100}};
  mesh->indices = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 3, 2, 1, 0};
  for (uint64_t f = 0; f < 4; ++f) mesh->faces.push_back(ydhost::MeshFace{f * 3, 3});
  mesh->faces.push_back(ydhost::MeshFace{12, 4});
  ydhost::Object& m = host->Doc().NewObject(ydhost::kMeshNode);
  m.mesh = mesh;
  const KDObjectHandle pyramid = ydhost::Document::HandleOf(m.id);
  Session("scene-extrude low 0 50 1000 0 1100 0 1100 100 1000 100");
  Session("scene-extrude high 0 80 1050 0 1150 0 1150 100 1050 100");
  KDObjectHandle solid = nullptr;
  ASSERT_EQ(JD_AddSolid(gHostCallBack, Labelled("low"), Labelled("high"), &solid), 0);
  ASSERT_NE(solid, nullptr);
  const struct {
    KDObjectHandle h;
    double x, y;
    bool found;
    double z;
  } cases[] = {
      {pyramid, 50, 25, true, 50},  // the front face, halfway up
      {pyramid, 80, 50, true, 40},  // the right face
      {pyramid, 50, 50, true, 100},
      {pyramid, 150, 50, false, 0},
      {solid, 1025, 50, true, 50},
      {solid, 1075, 50, true, 80},  // where both overlap: the higher
      {solid, 1125, 50, true, 80},
      {solid, 1200, 50, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    double z = -1;
    EXPECT_EQ(Z(c.h, c.x, c.y, z), c.found);
    EXPECT_NEAR(z, c.found ? c.z : -1, 1e-9);
  }
}

// A symbol answers by its definition's faces where it stands (an extrude
// 0..100 square and 100 high, the symbol at (1000, 0) turned by 90 degrees
// (so over x 900..1000), and one at (2000, 0) 300 up); a plug-in object by
// the faces of what it holds.
TEST_F(WallElevationTest, SymbolsAndPluginObjectsByTheFacesTheyHold) {
  Session("scene-extrude box 0 100 0 0 100 0 100 100 0 100");
  Session("scene-symbol Box box");
  Session("scene-place-symbol turned Box 1000 0 90");
  Session("scene-place-symbol raised Box 2000 0");
  ydhost::Document& doc = host->Doc();
  doc.Change(ydhost::Document::IdOf(Labelled("raised"))).location.z = 300;
  const struct {
    const char* symbol;
    double x, y;
    bool found;
    double z;
  } cases[] = {
      {"turned", 950, 50, true, 100},
      {"turned", 1050, 50, false, 0},  // where it would stand unturned
      {"raised", 2050, 50, true, 400},
      {"raised", 1950, 50, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.symbol << " at " << c.x << ", " << c.y);
    double z = -1;
    EXPECT_EQ(Z(Labelled(c.symbol), c.x, c.y, z), c.found);
    EXPECT_NEAR(z, c.found ? c.z : -1, 1e-9);
  }
  // A plug-in object that is no site model (no site-model library is
  // loaded) answers by what it holds: here a slab 250 high.
  Session("slab inner 3000 0 3100 0 3100 100 3000 100 top 250 thickness 50");
  const ydhost::ObjectId slab = ydhost::Document::IdOf(Labelled("inner"));
  const ydhost::ObjectId object = doc.NewObject(ydhost::kParametricNode).id;
  doc.Unlink(slab);
  doc.LinkAtEnd(slab, object, ydhost::ListKind::Members);
  double z = -1;
  EXPECT_TRUE(Z(ydhost::Document::HandleOf(object), 3050, 50, z));
  EXPECT_NEAR(z, 250, 1e-9);
  z = -1;
  EXPECT_FALSE(Z(ydhost::Document::HandleOf(object), 3150, 50, z));
  EXPECT_EQ(z, -1);
}

TEST_F(WallElevationTest, SlopedThreeDPolygonsAndHiddenOnes) {
  KDObjectHandle ramp = JD_Create3DPolygon(gHostCallBack);
  for (WorldPt3 p : {WorldPt3{0, 0, 0}, WorldPt3{100, 0, 100}, WorldPt3{100, 100, 100}, WorldPt3{0, 100, 0}})
    JD_Add3DPolyVertex(gHostCallBack, ramp, p, false);
  double z = 0;
  EXPECT_TRUE(Z(ramp, 25, 50, z));
  EXPECT_NEAR(z, 25, 1e-9);
  JD_SetObjectVisible(gHostCallBack, ramp, false);
  z = -1;
  EXPECT_FALSE(Z(ramp, 25, 50, z));
  EXPECT_EQ(z, -1);
  // Vertices within a hair of each other: no face.
  KDObjectHandle sliver = JD_Create3DPolygon(gHostCallBack);
  for (WorldPt3 p : {WorldPt3{0, 0, 5}, WorldPt3{1e-8, 0, 5}, WorldPt3{0, 1e-8, 5}})
    JD_Add3DPolyVertex(gHostCallBack, sliver, p, false);
  EXPECT_FALSE(Z(sliver, 0, 0, z));
}

TEST_F(WallElevationTest, SiteModelsAnswerThroughTheSiteModelLibrary) {
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/geomkit_sitemodel.so", &error), nullptr) << error;
  ydhost::ObjectId site;
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Object& o = host->Doc().NewObject(ydhost::kParametricNode);
    site = o.id;
    ydhost::Object& face = host->Doc().NewObject(ydhost::kPoly3DNode, site);
    face.verts3 = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    face.closed = true;
  }
  KDObjectHandle h = ydhost::Document::HandleOf(site);
  double z = 0;
  EXPECT_TRUE(Z(h, 400, 300, z));
  EXPECT_NEAR(z, 540, 1e-9);  // the library's surface, not the face at 0
  EXPECT_TRUE(Z(Layer(), 400, 300, z));
  EXPECT_NEAR(z, 540, 1e-9);
  // Outside its bounds the library has no height, and that is the answer.
  z = -3;
  EXPECT_FALSE(Z(h, 4000, 300, z));
  EXPECT_EQ(z, -3);
  // An invisible site model is still asked.
  JD_SetObjectVisible(gHostCallBack, h, false);
  EXPECT_TRUE(Z(h, 100, 100, z));
  EXPECT_NEAR(z, 510, 1e-9);
}

// --- the modeller's offset and hidden lines

TEST_F(WallElevationTest, ModellerOffsetInDocumentUnits) {
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}, {0, 100, 0, 0}});
  auto offset = [&](double d) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, square);
    Real(t, 1, d);
    Bool(t, 2, false);
    EXPECT_TRUE(Call("OffsetPolyN", t));
    return Rec(t, 11).value.handle;
  };
  auto extent = [&](KDObjectHandle h, double& lo, double& hi) {
    lo = 1e9, hi = -1e9;
    for (const auto& v : Vertices(h)) lo = std::min({lo, v.x, v.y}), hi = std::max({hi, v.x, v.y});
  };
  KDObjectHandle grown = offset(10);
  ASSERT_NE(grown, nullptr);
  double lo = 0, hi = 0;
  extent(grown, lo, hi);
  EXPECT_NEAR(lo, -10, 1e-6);
  EXPECT_NEAR(hi, 110, 1e-6);
  EXPECT_TRUE(JD_IsObjectSelected(gHostCallBack, square));
  KDObjectHandle shrunk = offset(-10);
  ASSERT_NE(shrunk, nullptr);
  extent(shrunk, lo, hi);
  EXPECT_NEAR(lo, 10, 1e-6);
  EXPECT_NEAR(hi, 90, 1e-6);
  SetUnitsPerInch(1);  // 1 inch = 25.4
  KDObjectHandle inch = offset(1);
  ASSERT_NE(inch, nullptr);
  extent(inch, lo, hi);
  EXPECT_NEAR(lo, -25.4, 1e-6);
  EXPECT_NEAR(hi, 125.4, 1e-6);
}

TEST_F(WallElevationTest, HiddenLinesOfASlabCutAtAHeight) {
  Session("slab s 0 0 100 0 100 50 0 50 top 300 thickness 100");
  auto hidden = [&](double height, bool below) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, Labelled("s"));
    Real(t, 1, height);
    Bool(t, 2, below);
    EXPECT_TRUE(Call("GetObjectHiddenLine", t));
    return Rec(t, 11).value.handle;
  };
  KDObjectHandle lines = hidden(1000, true);
  ASSERT_NE(lines, nullptr);
  const auto members = Members(lines);
  // Seen from above, the top's four edges; the bottom's lie under it.
  ASSERT_EQ(members.size(), 4u);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (KDObjectHandle m : members) {
    WorldPt a{1e100, 1e100}, b{1e100, 1e100};
    JD_GetEndPoints(gHostCallBack, m, &a, &b);
    for (const WorldPt& p : {a, b}) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, 0, 1e-9);
  EXPECT_NEAR(maxX, 100, 1e-9);
  EXPECT_NEAR(minY, 0, 1e-9);
  EXPECT_NEAR(maxY, 50, 1e-9);
  // Cut below the slab, looking down: nothing lies below the cut.
  EXPECT_EQ(hidden(0, true), nullptr);
}

// --- the host services the routines tell

TEST_F(WallElevationTest, InstallerStatusStepsAndTheScriptProgressFlag) {
  auto& progress = ydhost::Progress(*host);
  auto install = [&](const char* status, int16_t increment) {
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetString(TXString(status));
    Short(t, 1, increment);
    EXPECT_TRUE(Call("InstallProgress", t));
  };
  install("Installing", -1);
  install("Reading", -3);
  EXPECT_EQ(progress.bar.text, u"Reading");
  install("Writing", -4);
  ASSERT_EQ(progress.bar.statusModes, (std::vector<int16_t>{0, 2}));
  install("Step", 7);
  install("Step", 5);
  EXPECT_EQ(progress.bar.position, 12);
  EXPECT_EQ(progress.bar.updates, (std::vector<uint16_t>{7, 12}));
  EXPECT_EQ(progress.bar.total, 100);

  YDPluginLibraryArgTable open;
  open.GetArgument(0).SetString(TXString("Working"));
  Bool(open, 1, false);
  ASSERT_TRUE(Call("ProgressDlgOpen", open));
  YDPluginLibraryArgTable close;
  ASSERT_TRUE(Call("ProgressDlgClose", close));
  EXPECT_EQ(progress.scriptProgressShown, (std::vector<bool>{true, false}));
  // A delayed open tells it too, when it is asked for.
  YDPluginLibraryArgTable later;
  later.GetArgument(0).SetString(TXString("Later"));
  Bool(later, 1, false);
  Short(later, 2, 2000);
  ASSERT_TRUE(Call("ProgressDlgOpenDelay", later));
  EXPECT_EQ(progress.scriptProgressShown, (std::vector<bool>{true, false, true}));
  ASSERT_TRUE(Call("ProgressDlgClose", close));
  EXPECT_EQ(progress.scriptProgressShown, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WallElevationTest, ToolRequestsAndTheNewPolygonForTheScript) {
  YDPluginLibraryArgTable byName;
  byName.GetArgument(0).SetString(TXString("No Such Tool"));
  Rec(byName, 11).value.boolean = true;
  ASSERT_TRUE(Call("SetToolByName", byName));
  EXPECT_FALSE(Result(byName));
  YDPluginLibraryArgTable byIndex;
  Short(byIndex, 0, 0);
  Rec(byIndex, 11).value.boolean = true;
  ASSERT_TRUE(Call("CallToolByIndex", byIndex));
  EXPECT_FALSE(Result(byIndex));
  EXPECT_EQ(Recorded("set tool by name"), 1u);
  EXPECT_EQ(Recorded("call tool by index"), 1u);

  YDPluginLibraryArgTable poly;
  Real(poly, 2, 10);
  Short(poly, 3, 5);
  Short(poly, 4, 1);
  ASSERT_TRUE(Call("RegularPolygon", poly));
  const auto objects = LayerObjects();
  ASSERT_FALSE(objects.empty());
  EXPECT_EQ(Recorded("IYardscript newest object " + std::to_string(ydhost::Document::IdOf(objects.back()))), 1u);
}

}  // namespace
