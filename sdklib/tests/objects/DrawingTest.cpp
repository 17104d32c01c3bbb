// A small drawing built through the wrappers (layers, classes, a wall with
// breaks, a symbol with a record), read back, walked, transformed, and
// checked in the document dump.
#include <nlohmann/json.hpp>

#include "ObjectsFixture.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydhost/DocDump.h"

using namespace YDFC::YDObjects;
using YDFC::Math::YDPolygon2D;

namespace {

// The wrappers used while building go away when Build returns, so the drawing is kept as handles;
// a test wraps a handle again to reach the same object.
struct Drawing {
  KDObjectHandle ground, first, wall, symbol, record, line;
};

class DrawingTest : public ObjectsTest {
 protected:
  Drawing Build() {
    Drawing d;
    YDLayerObj ground(TXString("Ground Floor"));
    YDLayerObj first(TXString("First Floor"));
    // New objects go to the active layer. First Floor was created last, so Ground Floor is made
    // active before the wall and the symbol, which the tests look for there.
    ground.MakeActive();
    d.ground = ground.GetHandle();
    d.first = first.GetHandle();

    YDClass walls(TXString("Walls-Exterior"));
    YDClass furniture(TXString("Furniture"));

    YDWallObj wall(YDPoint2D(0, 0), YDPoint2D(5000, 0), 200);
    wall.SetObjectClass(walls);
    wall.SetHeights(2700, 0, 2700, 0);
    d.wall = wall.GetHandle();

    YDSymbolDefObj chair(TXString("Chair"));
    YDPolygon2DObj seat(YDRectangle2D(-250, 250, 250, -250));
    // Adding moves the polygon into the definition, so the layer walk later finds just the wall
    // and the placed symbol on Ground Floor.
    chair.AddObject(seat.GetHandle());
    YDLine2DObj back(-250, 250, 250, 250);
    chair.AddObject(back.GetHandle());
    d.symbol = JD_PlaceSymbolByName(cb(), TXString("Chair"), Pt(2500, 600), 0);
    YDObject(d.symbol).SetObjectClass(furniture);

    WallBreakRecord insert;
    insert.offset = 2500;
    insert.SetObject(d.symbol);
    // The breaks go in out of offset order, 2500 before 1000, which lets the dump test show that
    // they come out sorted.
    wall.AddSymbolBreak(insert);
    WallBreakRecord peak;
    peak.offset = 1000;
    peak.SetPeakHeight(3000);
    peak.SetTopPeak(true);
    wall.AddPeakBreak(peak);

    YDRecordFormatObj inventory(TXString("Inventory"), kRecordKindDetermine);
    inventory.AddFieldText(TXString("Tag"), TXString("A-1"));
    inventory.AddFieldReal(TXString("Cost"), 12.5);
    YDRecordObj record(inventory.GetHandle(), d.symbol, true, kRecordKindDetermine);
    // Changes the cost in this record alone. Tag is not set here, so the record still answers the
    // format's default, A-1.
    record.SetFieldReal(TXString("Cost"), 99.5);
    d.record = record.GetHandle();

    // The line lands on First Floor and stays out of the ground layer's walk. This layer is still
    // active when Build returns.
    first.MakeActive();
    d.line = YDLine2DObj(0, 3000, 5000, 3000).GetHandle();
    return d;
  }
};

TEST_F(DrawingTest, ReadsBackThroughTheWrappers) {
  Drawing d = Build();

  YDWallObj wall(d.wall);
  EXPECT_EQ(wall.GetParentLayer(), d.ground);
  EXPECT_EQ(wall.GetObjectClass().GetClassName(), TXString("Walls-Exterior"));
  EXPECT_DOUBLE_EQ(wall.GetThickness(), 200);
  EXPECT_DOUBLE_EQ(wall.GetStartTopHeight(), 2700);
  YDPoint2D s, e;
  wall.GetEndPoints(s, e);
  EXPECT_EQ(s, YDPoint2D(0, 0));
  EXPECT_EQ(e, YDPoint2D(5000, 0));

  WallBreakRecord found;
  ASSERT_TRUE(wall.FindSymbolBreak(d.symbol, found));
  EXPECT_DOUBLE_EQ(found.offset, 2500);
  WallPeakBreaks peaks;
  wall.GetBreaks(peaks);
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_TRUE(peaks[0].IsTopPeak());
  EXPECT_DOUBLE_EQ(peaks[0].GetPeakHeight(), 3000);

  // The side outline runs over the peak on its top edge.
  YDPolygon2D side;
  EXPECT_TRUE(wall.GetSideProfile(side, false));
  // Here x runs along the wall and y is the height. The four corners of the 5000 by 2700 side and
  // the peak make five vertices; the peak, 1000 from the start, comes before the far top corner.
  ASSERT_EQ(side.GetVertexCount(), 5u);
  EXPECT_EQ(side.GetVertexAt(1), YDPoint2D(1000, 3000));
  EXPECT_EQ(side.GetVertexAt(2), YDPoint2D(5000, 2700));

  // A name already in the document opens the existing definition instead of making a second one,
  // as the handle comparison confirms. The format and the layer below are reopened by name in the
  // same way.
  YDSymbolDefObj chair(TXString("Chair"));
  EXPECT_EQ(JD_GetDefinition(cb(), d.symbol), chair.GetHandle());
  size_t members = 0;
  for (YDObjectIterator it = chair.GetMemberIterator(); it.GetHandle(); it.Next()) ++members;
  EXPECT_EQ(members, 2u);

  // The format was created as Inventory, so this lookup also requires names to match without
  // regard to case.
  EXPECT_EQ(YDObject(d.symbol).FindRecordByFormat(TXString("INVENTORY")), d.record);
  YDRecordObj record(d.record, kRecordKindDetermine);
  EXPECT_EQ(record.GetFormatName(), TXString("Inventory"));
  EXPECT_EQ(record.GetFieldString(TXString("Tag")), TXString("A-1"));
  EXPECT_DOUBLE_EQ(record.GetFieldReal(TXString("Cost")), 99.5);
  // The format keeps its default.
  YDRecordFormatObj inventory(TXString("Inventory"), kRecordKindDetermine);
  EXPECT_DOUBLE_EQ(inventory.GetFieldReal(TXString("Cost")), 12.5);

  YDLayerObj first(TXString("First Floor"));
  EXPECT_EQ(first.GetHandle(), d.first);
  EXPECT_EQ(first.GetLayerType(), 1);
  EXPECT_EQ(YDObject(d.line).GetParentLayer(), d.first);
}

TEST_F(DrawingTest, IteratesTheMembersOfALayerInOrder) {
  Drawing d = Build();
  YDLayerObj ground(d.ground);
  std::vector<int16_t> types;
  for (YDObjectIterator it = ground.GetMemberIterator(); it.GetHandle(); it.Next()) types.push_back(it.GetType());
  EXPECT_EQ(types, (std::vector<int16_t>{kTypeWall, kTypeSymbol}));

  // Backwards from the last member.
  std::vector<int16_t> backwards;
  for (YDObjectIterator it = ground.GetLastMemberIterator(); it.GetHandle(); it.Prev())
    backwards.push_back(it.GetType());
  EXPECT_EQ(backwards, (std::vector<int16_t>{kTypeSymbol, kTypeWall}));

  // Selected objects only.
  YDObject(d.symbol).SetSelected(true);
  YDObjectIterator selected(ground.GetFirstMember());
  EXPECT_EQ(selected.NextSelected(), d.symbol);
  EXPECT_EQ(selected.NextSelected(), nullptr);

  // Shown objects only: a hidden one is passed over, the end is null.
  YDObjectIterator shown(ground.GetFirstMember());
  // The wall is visible itself, yet the symbol is the answer: the search begins after the current
  // object. Hiding the symbol therefore leaves nothing to find.
  EXPECT_EQ(shown.NextVisible(), d.symbol);
  EXPECT_EQ(shown.NextVisible(), nullptr);
  YDObject(d.symbol).SetVisible(false);
  EXPECT_EQ(YDObjectIterator::GetNextVisible(ground.GetFirstMember()), nullptr);
  YDObject(d.symbol).SetVisible(true);
  EXPECT_EQ(YDObjectIterator::GetNextVisible(ground.GetFirstMember()), d.symbol);
}

// A walk over a group's members from the one after a given member, to the
// null end; from the first member when none is given.
TEST_F(DrawingTest, MembersAreWalkedFromTheOneAfterAMember) {
  YDGroupObj group;
  YDLine2DObj a(0, 0, 1, 0), b(0, 1, 1, 1), c(0, 2, 1, 2);
  for (KDObjectHandle h : {a.GetHandle(), b.GetHandle(), c.GetHandle()}) group.AddObject(h);
  // A default-constructed iterator serves as the null end, so the loop stops after the last
  // member; starting after c gives an empty list.
  auto walk = [&](KDObjectHandle after) {
    std::vector<KDObjectHandle> seen;
    for (YDObjectIterator it = group.GetMemberIteratorAfter(after); it != YDObjectIterator(); ++it)
      seen.push_back(it.GetHandle());
    return seen;
  };
  EXPECT_EQ(walk(a.GetHandle()), (std::vector<KDObjectHandle>{b.GetHandle(), c.GetHandle()}));
  EXPECT_EQ(walk(c.GetHandle()), std::vector<KDObjectHandle>{});
  EXPECT_EQ(walk(nullptr), (std::vector<KDObjectHandle>{a.GetHandle(), b.GetHandle(), c.GetHandle()}));
}

TEST_F(DrawingTest, TransformMovesTheTwoDimensionalAndThreeDimensionalKinds) {
  Drawing d = Build();
  YDGroupObj group;
  YDLine2DObj line(0, 0, 100, 0);
  YDLocus3DObj locus(YDPoint3D(0, 0, 10));
  group.AddObject(line.GetHandle());
  group.AddObject(locus.GetHandle());
  YDTransformMatrix shift;
  shift.SetOffset(1000, 500, 0);

  // The group passes the matrix on to its members. The locus keeps its z of 10 because the
  // offset's z is 0.
  group.TransformObject(shift, true, false);  // only the 3D kinds
  EXPECT_EQ(line.GetStartPoint(), YDPoint2D(0, 0));
  EXPECT_EQ(locus.GetPosition(), YDPoint3D(1000, 500, 10));

  // With the flags swapped, the same shift moves the line once and leaves the locus at x 1000, not
  // 2000.
  group.TransformObject(shift, false, true);  // only the 2D kinds
  EXPECT_EQ(line.GetStartPoint(), YDPoint2D(1000, 500));
  EXPECT_EQ(line.GetEndPoint(), YDPoint2D(1100, 500));
  EXPECT_EQ(locus.GetPosition(), YDPoint3D(1000, 500, 10));

  // A quarter turn about the origin turns the line.
  YDTransformMatrix turn;
  // About +z, -90 here sends (x, y) to (-y, x): the start (0, 3000) becomes (-3000, 0) and the end
  // (5000, 3000) becomes (-3000, 5000). Rotation can leave a rounding residue, hence the
  // tolerance.
  turn.SetRotationAboutAxis(-90, YDPoint3D(0, 0, 1));
  YDLine2DObj(d.line).TransformObject(turn, true, true);
  YDPoint2D s, e;
  YDLine2DObj(d.line).GetEndPoints(s, e);
  EXPECT_NEAR(s.x, -3000, 1e-9);
  EXPECT_NEAR(s.y, 0, 1e-9);
  EXPECT_NEAR(e.x, -3000, 1e-9);
  EXPECT_NEAR(e.y, 5000, 1e-9);
}

TEST_F(DrawingTest, TheDocumentDumpShowsTheDrawing) {
  Drawing d = Build();
  nlohmann::json dump = nlohmann::json::parse(ydhost::DumpJson(doc()));
  std::string text = dump.dump();
  for (const char* expected : {"Ground Floor", "First Floor", "Walls-Exterior", "Furniture", "Chair", "Inventory"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  // The wall with its two breaks, in the order of their offsets.
  bool sawWall = false;
  // A std::function lets the lambda call itself for nested values. A failing ASSERT inside leaves
  // only the current call, so the walk goes on with the remaining nodes.
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (j.contains("type") && j["type"].is_string() && j["type"] == "kWallNode") {
        sawWall = true;
        ASSERT_TRUE(j.contains("breaks"));
        ASSERT_EQ(j["breaks"].size(), 2u);
        // The peak at 1000 was added second but comes first, with kind 3; the symbol at 2500
        // follows with kind 1.
        EXPECT_EQ(j["breaks"][0]["offset"], 1000);
        EXPECT_EQ(j["breaks"][0]["kind"], 3);
        EXPECT_EQ(j["breaks"][1]["kind"], 1);
        EXPECT_EQ(j["class"], "Walls-Exterior");
      }
      for (auto& [key, value] : j.items()) visit(value);
    } else if (j.is_array()) {
      for (auto& value : j) visit(value);
    }
  };
  visit(dump);
  // The checks above run only when a wall node is met; without this flag they would be skipped
  // silently for a dump that has none.
  EXPECT_TRUE(sawWall);
  (void)d;
}

}  // namespace
