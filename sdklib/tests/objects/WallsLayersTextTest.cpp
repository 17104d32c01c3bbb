// Walls and their breaks, components and profiles; layers; texts; symbol
// definitions, extrudes and solids; the document.
#include <cmath>

#include "ObjectsFixture.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDDocument.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/tools/StringConv.h"

using namespace YDFC::YDObjects;
using YDFC::Math::YDArc2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;
using YDFC::Tools::CRGBColor;

namespace {

class WallsTest : public ObjectsTest {
 protected:
  // The wall runs from the origin along x, so in the tests built on it a distance along the wall
  // equals an x coordinate. SetHeights takes start top, start bottom, end top, end bottom: here a
  // level top at 2500 over a bottom at 0.
  YDWallObj Straight() {
    YDWallObj wall(YDPoint2D(0, 0), YDPoint2D(1000, 0), 200);
    wall.SetHeights(2500, 0, 2500, 0);
    return wall;
  }
  // The tests give x as the place along the wall and z as the height; y is the distance beside the
  // wall's line. The vertices go in as listed, so a caller can also pass a profile that runs
  // backwards.
  YDPolygon3D Profile(std::initializer_list<YDPoint3D> points) {
    YDPolygon3D p;
    for (const auto& v : points) p.AddVertex(v);
    return p;
  }
};

// Receives the height points only.
struct PeakListener : IWallBreakListener {
  std::vector<double> offsets;
  void OnPeakBreak(const WallBreakRecord& r) override { offsets.push_back(r.offset); }
};

TEST_F(WallsTest, BreaksByKindAndTheListeners) {
  YDWallObj wall = Straight();
  // The line serves as the symbol's object. Its wrapper is gone after this statement; only the
  // handle is kept and compared, so the test counts on the object staying in the document.
  KDObjectHandle door = YDLine2DObj(400, 0, 600, 0).GetHandle();
  WallBreakRecord symbol, peak;
  symbol.offset = 500;
  symbol.SetObject(door);
  peak.offset = 250;
  peak.SetPeakHeight(2800);
  peak.SetTopPeak(true);
  wall.AddSymbolBreak(symbol);
  wall.AddPeakBreak(peak);

  PeakListener listener;
  wall.ForEachBreak(listener);
  EXPECT_EQ(listener.offsets, (std::vector<double>{250}));

  WallSymbolBreaks symbols;
  symbols.push_back(WallBreakRecord{});  // emptied first
  wall.GetBreaks(symbols);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].GetObject(), door);
  // A list for a kind the wall has no breaks of must come back empty too: the clearing may not
  // depend on finding something to add.
  WallKind2Breaks none;
  none.push_back(WallBreakRecord{});
  wall.GetBreaks(none);
  EXPECT_TRUE(none.empty());

  WallBreakRecord moved = symbols[0];
  moved.offset = 700;
  wall.SetBreak(moved, 1);
  ASSERT_TRUE(wall.FindSymbolBreak(door, moved));
  EXPECT_DOUBLE_EQ(moved.offset, 700);
  wall.DeleteBreak(int16_t(moved.index));
  EXPECT_FALSE(wall.FindSymbolBreak(door, moved));
}

TEST_F(WallsTest, TheSideOutlineOfAWallWithoutPeaks) {
  // Sides of 300 and 400 make the wall 500 long, which is where the outline's far end lies. In the
  // outline x runs along the wall and y is the height above the bottom of 100, so the tops 2700
  // and 2600 become 2600 and 2500.
  YDWallObj wall(YDPoint2D(0, 0), YDPoint2D(300, 400), 100);
  wall.SetHeights(2700, 100, 2600, 100);
  YDPolygon2D side;
  ASSERT_TRUE(wall.GetSideProfile(side, false));
  std::vector<YDPoint2D> expected{{0, 2600}, {500, 2500}, {500, 0}, {0, 0}};
  ASSERT_EQ(side.GetVertexCount(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(side.GetVertexAt(i), expected[i]) << i;
  EXPECT_TRUE(side.IsClosed());
}

TEST_F(WallsTest, ATopProfileSetsTheEndsAndAddsPeaks) {
  YDWallObj wall = Straight();
  // The first and last vertices give the end heights, 3000 and 2900; the one between them at x 400
  // becomes a top peak. The start top rises from 2500 to 3000, and the start bottom goes up by the
  // same 500, from 0 to 500.
  wall.SetTopProfile(Profile({{0, 0, 3000}, {400, 0, 3200}, {1000, 0, 2900}}));
  double st, sb, et, eb;
  wall.GetHeights(st, sb, et, eb);
  EXPECT_DOUBLE_EQ(st, 3000);
  EXPECT_DOUBLE_EQ(et, 2900);
  EXPECT_DOUBLE_EQ(sb, 500);  // the bottom moves with the top
  WallPeakBreaks peaks;
  wall.GetBreaks(peaks);
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_DOUBLE_EQ(peaks[0].offset, 400);
  EXPECT_DOUBLE_EQ(peaks[0].GetPeakHeight(), 3200);
  EXPECT_TRUE(peaks[0].IsTopPeak());

  // Two vertices only set the ends and remove the peaks of that edge.
  wall.SetTopProfile(Profile({{1000, 0, 2400}, {0, 0, 2400}}));  // backwards: reversed
  wall.GetBreaks(peaks);
  EXPECT_TRUE(peaks.empty());
  wall.GetHeights(st, sb, et, eb);
  EXPECT_DOUBLE_EQ(st, 2400);

  // A profile off the wall changes nothing.
  wall.SetTopProfile(Profile({{0, 50, 2000}, {1000, 50, 2000}}));
  EXPECT_DOUBLE_EQ(wall.GetStartTopHeight(), 2400);
}

TEST_F(WallsTest, ABottomVertexAboveTheTopBecomesAPeakJustBelowIt) {
  // Without top peaks the top runs straight between the end heights.
  const struct {
    // The bottom vertex asks for 3600, above the top in every row. The expected peak is the top's
    // height at that offset less 0.001: for 2000 to 3000 at 250 of 1000 the top is 2000 + 1000 *
    // 0.25 = 2250, so the peak is 2249.999. The sloping rows show that the height is taken at the
    // offset, not at an end.
    double startTop, endTop, offset, peak;
  } cases[] = {{2500, 2500, 500, 2499.999}, {2000, 3000, 500, 2499.999}, {2000, 3000, 250, 2249.999},
               {3000, 2000, 250, 2749.999}};
  for (const auto& c : cases) {
    YDWallObj wall = Straight();
    wall.SetHeights(c.startTop, 0, c.endTop, 0);
    wall.SetBottomProfile(Profile({{0, 0, 0}, {c.offset, 0, 3600}, {1000, 0, 0}}), false);
    WallPeakBreaks peaks;
    wall.GetBreaks(peaks);
    ASSERT_EQ(peaks.size(), 1u) << c.startTop << " " << c.offset;
    EXPECT_FALSE(peaks[0].IsTopPeak());
    // The tolerance is far below the 0.001 gap, so a peak placed exactly on the top would fail.
    EXPECT_NEAR(peaks[0].GetPeakHeight(), c.peak, 1e-9) << c.startTop << " " << c.offset;
  }
}

TEST_F(WallsTest, ComponentsAreReadAndWrittenWhole) {
  YDWallObj wall = Straight();
  WallComponentRecord core;
  core.name = TXString("Core");
  core.value = 150;
  core.fill = 1;
  core.leftValue = 4;
  core.rightValue = 5;
  core.fillFore = CRGBColor(int16_t(3));
  ASSERT_TRUE(wall.InsertComponent(0, core));
  WallComponentRecord finish = core;
  finish.name = TXString("Finish");
  finish.leftValue = 7;
  // Inserting at 0 again pushes the core from index 0 to 1, which is why it is read back from
  // index 1 below.
  ASSERT_TRUE(wall.InsertComponent(0, finish));
  EXPECT_EQ(wall.GetComponentCount(), 2);
  WallComponentRecord back = wall.GetComponent(1);
  EXPECT_EQ(back.name, TXString("Core"));
  EXPECT_DOUBLE_EQ(back.value, 150);
  EXPECT_EQ(back.leftValue, 4);
  EXPECT_EQ(back.rightValue, 5);
  EXPECT_EQ(back.fillFore, CRGBColor(int16_t(3)));
  EXPECT_EQ(wall.GetComponent(0).leftValue, 7);
  EXPECT_TRUE(wall.DeleteComponent(0));
  EXPECT_EQ(wall.GetComponentCount(), 1);
}

TEST_F(WallsTest, RoundWallsFollowTheirArc) {
  YDArc2D arc(YDPoint2D(0, 0), 1000, 0, 90);
  YDWallObj wall(arc, 100);
  ASSERT_TRUE(wall.IsRoundWallObject());
  EXPECT_TRUE(YDWallObj::IsWallObject(wall.GetHandle()));
  YDArc2D back = wall.GetArc(false);
  EXPECT_NEAR(back.GetRadius(), 1000, 1e-9);
  EXPECT_TRUE(wall.GetStartPoint().IsNear(YDPoint2D(1000, 0), 1e-9));
  EXPECT_TRUE(wall.GetEndPoint().IsNear(YDPoint2D(0, 1000), 1e-9));
  YDPolygon2D path;
  wall.GetPathPolygon(path);
  EXPECT_FALSE(path.IsClosed());
  ASSERT_GT(path.GetVertexCount(), 2u);
  EXPECT_TRUE(path.GetVertexAt(0).IsNear(YDPoint2D(1000, 0), 1e-6));
  EXPECT_TRUE(path.GetVertexAt(path.GetVertexCount() - 1).IsNear(YDPoint2D(0, 1000), 1e-6));

  // Clockwise through its middle point: the host makes the wall run
  // counter-clockwise from the last point, along the arc it reports.
  YDWallObj reversed(YDPoint2D(0, 1000), YDPoint2D(1000, 0), YDPoint2D(707.10678, 707.10678), 100);
  EXPECT_TRUE(reversed.IsArcAlongWall());
  EXPECT_TRUE(reversed.GetStartPoint().IsNear(YDPoint2D(1000, 0), 1e-6));
  EXPECT_TRUE(reversed.GetEndPoint().IsNear(YDPoint2D(0, 1000), 1e-6));
  // For a round wall the line is the chord between its ends, here 1000 * sqrt(2), about 1414.2,
  // and not the arc's length of about 1570.8.
  EXPECT_NEAR(wall.GetLine().GetLength(), std::sqrt(2.0) * 1000, 1e-6);

  YDPolygon2D outline;
  wall.GetOutlinePolygon(outline);
  EXPECT_EQ(outline.GetVertexCount(), 0u);  // round walls have none
}

TEST_F(WallsTest, OutlinesFromThePolygonsInsideTheWall) {
  YDWallObj wall = Straight();
  YDPolygon2D outline;
  wall.GetOutlinePolygon(outline);
  EXPECT_EQ(outline.GetVertexCount(), 0u);  // no polygon members

  YDPolygon2D body, inner, tiny;
  // Only the first point names std::pair: it fixes the list's element type, and the plain braces
  // after it convert to it. The rectangle is 1000 by 200, which gives the area of 200000 checked
  // below.
  for (auto [x, y] : {std::pair{0.0, -100.0}, {1000.0, -100.0}, {1000.0, 100.0}, {0.0, 100.0}}) body.AddVertex(x, y);
  for (auto [x, y] : {std::pair{100.0, -50.0}, {200.0, -50.0}, {200.0, 50.0}}) inner.AddVertex(x, y);
  for (auto [x, y] : {std::pair{500.0, 0.0}, {500.0000001, 0.0}, {500.0, 0.0000001}}) tiny.AddVertex(x, y);
  YDGroupObj members(wall.GetHandle());
  // The body goes in second, so simply taking the first member would give the inner triangle and
  // fail.
  for (const YDPolygon2D* p : {&inner, &body, &tiny}) members.InsertObject(YDPolygon2DObj(*p).GetHandle());

  std::vector<YDPolygon2D> outer;
  wall.GetMemberPolygons(outer);
  ASSERT_EQ(outer.size(), 1u);  // the inner polygon is contained, the tiny one has no area
  EXPECT_NEAR(std::fabs(outer[0].GetSignedArea()), 200000, 1e-6);

  wall.GetOutlinePolygon(outline);
  ASSERT_EQ(outline.GetVertexCount(), 4u);
  EXPECT_TRUE(outline.IsClosed());
  // Corners are compared by their distance from the axis only, which leaves the outline's start
  // vertex and direction open: each must lie at y 100 or -100.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(std::fabs(outline.GetVertexAt(i).y), 100, 1e-9) << i;
}

class LayersTest : public ObjectsTest {};

TEST_F(LayersTest, ByNameTypeAndValues) {
  YDLayerObj plan(TXString("Plan"));
  // A name already in use wraps the existing layer; the type passed here, 2, is then ignored, and
  // the layer keeps its type 1.
  YDLayerObj again(TXString("Plan"), 2);
  EXPECT_EQ(again.GetHandle(), plan.GetHandle());
  EXPECT_EQ(again.GetLayerType(), 1);
  YDLayerObj sheet(TXString("Sheet A1"), 2);
  EXPECT_EQ(sheet.GetLayerType(), 2);
  EXPECT_EQ(sheet.GetDisplayName(), TXString());  // variable 162, empty
  EXPECT_EQ(plan.GetDisplayName(), TXString("Plan"));

  EXPECT_TRUE(plan.SetElevation(3000));
  EXPECT_TRUE(plan.SetThickness(2800));
  EXPECT_DOUBLE_EQ(plan.GetElevation(), 3000);
  EXPECT_DOUBLE_EQ(plan.GetThickness(), 2800);
  plan.SetScale(50);
  EXPECT_DOUBLE_EQ(plan.GetScale(), 50);

  EXPECT_EQ(plan.GetLayerColor(), CRGBColor());  // black until set
  EXPECT_TRUE(plan.SetLayerColor(CRGBColor(255, 128, 0)));
  EXPECT_EQ(plan.GetLayerColor(), CRGBColor(255, 128, 0));
  EXPECT_DOUBLE_EQ(plan.GetLayerDouble(), 0);
  EXPECT_TRUE(plan.SetLayerShortA(9));
  EXPECT_EQ(plan.GetLayerShortA(), 9);
  EXPECT_TRUE(plan.SetLayerShortB(4));
  EXPECT_EQ(plan.GetLayerShortB(), 0);  // written as a 32-bit value, read as a 16-bit one

  plan.MakeActive();
  EXPECT_EQ(YDLayerObj::GetActiveLayer(), plan.GetHandle());
  EXPECT_EQ(plan.GetStoryIndex(), 0);
  // Drawn after MakeActive, so that the line lands on this layer and its right end at x 10 sets
  // the extents.
  YDLine2DObj line(0, 0, 10, 10);
  YDRectangle2D extents = plan.GetExtents(nullptr, nullptr);
  EXPECT_EQ(extents.GetRight(), 10);
}

// The document's first layer is the first its layer walk gives.
TEST_F(LayersTest, TheFirstLayerStartsTheLayerWalk) {
  YDLayerObj plan(TXString("Plan"));
  YDLayerObj sheet(TXString("Sheet A1"), 2);
  std::vector<KDObjectHandle> layers;
  // The callback has no captures, so it can pass as a plain function pointer; the vector to fill
  // travels through the environment pointer and is cast back inside.
  JD_ForEachLayer(
      gHostCallBack,
      [](KDObjectHandle layer, CallBackBlock*, void* env) {
        static_cast<std::vector<KDObjectHandle>*>(env)->push_back(layer);
      },
      &layers);
  ASSERT_GE(layers.size(), 2u);
  EXPECT_EQ(YDDocument().GetFirstLayer(), layers.front());
}

class TextTest : public ObjectsTest {};

TEST_F(TextTest, AnEmptyTextIsMadeAnewOnTheFirstCharacters) {
  YDTextBlockObj text(TXString(), YDPoint2D(5, 6));
  ASSERT_NE(text.GetHandle(), nullptr);
  EXPECT_EQ(text.GetCharCount(), 0);
  EXPECT_FALSE(text.InsertText(TXString(), 0));
  // Taken after the refused empty insertion and before the first characters arrive. They change
  // the handle, so anyone who kept an earlier one must ask the wrapper again; the position (5, 6)
  // carries over.
  KDObjectHandle before = text.GetHandle();
  EXPECT_TRUE(text.AddText(TXString("Hall")));
  EXPECT_NE(text.GetHandle(), before);
  EXPECT_EQ(text.GetText(), TXString("Hall"));
  EXPECT_EQ(text.GetTextOrigin(), YDPoint2D(5, 6));
  EXPECT_TRUE(text.AddText(TXString(" 1")));
  text.SetTextSize(14);
  EXPECT_DOUBLE_EQ(text.GetCharSize(5), 14);  // the count is read at each call
  // The range covers characters 0 to 3, the word "Hall"; character 4, the space, keeps style 0.
  text.SetRangeStyle(0, 4, 1);
  EXPECT_EQ(text.GetCharStyle(3), 1);
  EXPECT_EQ(text.GetCharStyle(4), 0);
  text.SetTextColor(CRGBColor(int16_t(5)));
  CRGBColor c;
  text.GetCharColor(c, 2);
  EXPECT_EQ(c, CRGBColor(int16_t(5)));
  text.SetOrientation(45, true);
  double angle = 0;
  bool mirrored = false;
  EXPECT_TRUE(text.GetOrientation(angle, mirrored));
  EXPECT_DOUBLE_EQ(angle, 45);
  EXPECT_EQ(YDTextBlockObj::GetLineBreak(), TXString("\r"));
}

class ExtrudeTest : public ObjectsTest {
 protected:
  YDPolygon2D Square(double size) {
    YDPolygon2D p;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}}) p.AddVertex(x, y);
    return p;
  }
  // The box starts with huge bounds, so if the call filled in nothing the checks would miss by far
  // instead of passing on leftovers.
  WorldCube Cube(KDObjectHandle h) {
    WorldCube c{-1e300, -1e300, -1e300, 1e300, 1e300, 1e300};
    JD_GetObjectCube(cb(), h, &c);
    return c;
  }
};

TEST_F(ExtrudeTest, HeightsAndTheProfile) {
  YDExtrudeObj box(Square(10), 2, 5);
  EXPECT_DOUBLE_EQ(box.GetBottom(), 2);
  EXPECT_DOUBLE_EQ(box.GetHeight(), 5);
  // Only the bottom moves, to 5; the height stays 5, so the body now reaches from 5 to 10 and does
  // not keep its former top at 7.
  box.SetBottom(5);
  double bottom, height;
  box.GetBottomAndHeight(bottom, height);
  EXPECT_DOUBLE_EQ(bottom, 5);
  EXPECT_DOUBLE_EQ(height, 5);
  EXPECT_TRUE(YDPolygon2DObj::IsPolygon2DObject(box.GetProfileHandle()));
  EXPECT_EQ(JD_FirstMemberObject(cb(), box.GetHandle()), box.GetProfileHandle());
  YDExtrudeObj copy(box);
  EXPECT_EQ(copy.GetProfileHandle(), box.GetProfileHandle());
}

// A new profile replaces every member the extrude had.
TEST_F(ExtrudeTest, ANewProfileReplacesTheMembers) {
  YDExtrudeObj box(Square(10), 0, 5);
  // The hole makes the profile a polyline with a hole of its own, so the replacement has more than
  // a plain polygon to clear away.
  box.AddHole(Square(2));
  const KDObjectHandle before = box.GetProfileHandle();
  YDPolygon2D tri;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 4.0}}) tri.AddVertex(x, y);
  KDObjectHandle profile = YDPolygon2DObj(tri).GetHandle();
  const size_t count = doc().Size();
  box.SetProfile(profile);
  EXPECT_EQ(box.GetProfileHandle(), profile);
  EXPECT_EQ(JD_FirstMemberObject(cb(), box.GetHandle()), profile);
  EXPECT_EQ(JD_NextObject(cb(), profile), nullptr);
  EXPECT_NE(before, profile);
  EXPECT_LT(doc().Size(), count);  // the old profile went
  EXPECT_NEAR(Cube(box.GetHandle()).maxX, 4, 1e-9);
  box.SetProfile(nullptr);  // nothing
  EXPECT_EQ(box.GetProfileHandle(), profile);
}

TEST_F(ExtrudeTest, AProfileThatIsNoPolygonIsReadThroughATemporaryOne) {
  KDObjectHandle extrude = JD_CreateExtrude(cb(), 0, 1);
  JD_AddObjectToContainer(cb(), YDArcObj(YDPoint2D(0, 0), 2).GetHandle(), extrude);
  size_t before = doc().Size();
  {
    YDExtrudeObj wrapped(extrude);
    EXPECT_TRUE(YDPolygon2DObj::IsPolygon2DObject(wrapped.GetProfileHandle()));
    YDExtrudeObj copy(wrapped);
    // Two wrappers but one extra object: the copy shares the temporary polygon, which may go only
    // when both wrappers have ended with the block.
    EXPECT_EQ(doc().Size(), before + 1);
  }
  EXPECT_EQ(doc().Size(), before);  // the temporary polygon went with its wrapper
}

// A hole turns the profile into a polyline that takes the plain profile's
// place in the extrusion; the hole, made or given, goes onto it as a
// polyline and leaves no plain copy behind.
TEST_F(ExtrudeTest, HolesAreTheProfilesPolylinesInItsPlace) {
  YDExtrudeObj box(Square(10), 0, 5);
  const size_t before = doc().Size();
  YDPolygon2D small;
  for (auto [x, y] : {std::pair{2.0, 2.0}, {4.0, 2.0}, {4.0, 4.0}}) small.AddVertex(x, y);
  box.AddHole(small);
  KDObjectHandle profile = box.GetProfileHandle();
  ASSERT_TRUE(YDPolygon2DObj::IsPolylineObject(profile));
  EXPECT_EQ(JD_FirstMemberObject(cb(), box.GetHandle()), profile);
  EXPECT_EQ(JD_NextObject(cb(), profile), nullptr);  // one profile only
  EXPECT_EQ(doc().Size(), before + 1);                // the profile in place, and its hole
  YDPolygon2D other;
  for (auto [x, y] : {std::pair{6.0, 6.0}, {8.0, 6.0}, {8.0, 8.0}}) other.AddVertex(x, y);
  box.AddHole(YDPolygon2DObj(other).GetHandle());
  // The profile has been a polyline since the first hole, so it is not converted again and its
  // handle stays.
  EXPECT_EQ(box.GetProfileHandle(), profile);
  EXPECT_EQ(doc().Size(), before + 2);
  YDPolygon2DObj wrapped(profile);
  ASSERT_EQ(wrapped.GetHoleCount(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(YDPolygon2DObj::IsPolylineObject(wrapped.GetHole(i))) << i;
  std::vector<YDPolygon2D> holes;
  wrapped.GetHolePolygons(holes);
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_EQ(holes[1].GetVertexAt(0), YDPoint2D(6, 6));
}

TEST_F(ExtrudeTest, AStraightSweepIsAnExtrusionOfTheProfile) {
  // This direction lies in the plane of the square, so the sweep would enclose no volume: the
  // result is null.
  EXPECT_EQ(YDSolidObj::SweepProfile(Square(10), nullptr, YDPoint3D(5, 0, 0)), nullptr);
  YDSolidObj prism(Square(10), YDPoint3D(0, 0, 7));
  ASSERT_NE(prism.GetHandle(), nullptr);
  WorldCube c = Cube(prism.GetHandle());
  EXPECT_NEAR(c.minZ, 0, 1e-6);
  EXPECT_NEAR(c.maxZ, 7, 1e-6);
  EXPECT_NEAR(c.minX, 0, 1e-6);
  EXPECT_NEAR(c.maxX, 10, 1e-6);
}

TEST_F(ExtrudeTest, SymbolDefinitionsByName) {
  YDSymbolDefObj made(TXString("Tree"));
  EXPECT_TRUE(YDSymbolDefObj::IsSymbolDefObject(made.GetHandle()));
  EXPECT_EQ(YDSymbolDefObj(TXString("Tree")).GetHandle(), made.GetHandle());
  size_t before = doc().Size();
  YDSymbolDefObj copy(made);
  EXPECT_EQ(doc().Size(), before);
  made.AddObject(YDLine2DObj(0, 0, 1, 1).GetHandle());
  YDGroupObj group = made.DuplicateAsGroup();
  EXPECT_TRUE(YDGroupObj::IsGroupObject(group.GetHandle()));
  EXPECT_EQ(YDObject(group.GetFirstMember()).GetType(), kTypeLine);
  EXPECT_TRUE(made.IsDefNumberPositive());
}

TEST_F(ExtrudeTest, TheDocumentTellsMetricUnits) {
  YDDocument document;
  // The values rule out a simple threshold: 12 is above 1 and not metric, while 0.254 is below 1
  // and metric. One document object serves all rows, so it must read the preference at every call.
  for (auto [unitsPerInch, metric] : {std::pair{25.4, true}, {1.0, false}, {12.0, false}, {0.254, true}}) {
    JD_SetPreference(cb(), 152, &unitsPerInch);
    EXPECT_EQ(document.IsMetric(), metric) << unitsPerInch;
  }
}

TEST_F(ExtrudeTest, MakingNamesUnique) {
  YDSymbolDefObj(TXString("Door"));
  YDSymbolDefObj(TXString("Door-1"));
  TXString name("Door");
  // The name is changed in place. "Door" and "Door-1" are taken, so the counting goes on to
  // "Door-2".
  YDObject::MakeUniqueObjectName(name);
  EXPECT_EQ(name, TXString("Door-2"));
  KDObjectHandle nothing = JD_CreateGroup(cb());
  YDRectangle2D empty = YDObject(nothing).GetObjectBounds();
  EXPECT_EQ(empty.GetLeft(), 0);
  EXPECT_EQ(empty.GetTop(), 0);
}

}  // namespace
