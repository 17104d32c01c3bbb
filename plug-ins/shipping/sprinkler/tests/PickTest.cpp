// The pick test of the SDK tools, driven through the host: which objects of
// a container lie within a tolerance of a point, with the filters, groups
// and the shape tests that matter (strict distances, inside counts).
#include <algorithm>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/FindObjectAtPoint.h"
#include "data/ObjConnected.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"

namespace {

using YDFC::Math::YDPoint3D;
using YDFC::Tools::CFindObjectAtPoint;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

class PickTest : public SprinklerTest {
 protected:
  std::vector<KDObjectHandle> Find(int32_t filter, int32_t mode, double x, double y, double tolerance,
                                   KDObjectHandle container = nullptr) {
    return AsModule([&] {
      CFindObjectAtPoint search(container ? container : gSDK->GetDrawingHeader());
      search.Find(filter, mode, YDPoint3D(x, y, 0), tolerance);
      std::vector<KDObjectHandle> out;
      for (size_t i = 0; i < search.GetCount(); ++i) out.push_back(search.GetObject(i));
      EXPECT_EQ(search.GetObject(search.GetCount()), nullptr);
      return out;
    });
  }
  KDObjectHandle Line(double x0, double y0, double x1, double y1) {
    return AsModule([&] { return JD_CreateLine(gHostCallBack, Pt(x0, y0), Pt(x1, y1)); });
  }
  KDObjectHandle Square(double left, double bottom, double size) {
    return AsModule([&] {
      YDFC::Math::YDPolygon2D p;
      p.AddVertex(left, bottom);
      p.AddVertex(left + size, bottom);
      p.AddVertex(left + size, bottom + size);
      p.AddVertex(left, bottom + size);
      p.SetClosed(true);
      return YDFC::YDObjects::YDPolygon2DObj(p).GetHandle();
    });
  }
};

bool Has(const std::vector<KDObjectHandle>& v, KDObjectHandle h) { return std::find(v.begin(), v.end(), h) != v.end(); }

// Lines are tested against their infinite line; distances are strict.
TEST_F(PickTest, LinesAndStrictDistances) {
  KDObjectHandle line = Line(0, 0, 100, 0);
  struct Case {
    double x, y, tolerance;
    bool hit;
  } cases[] = {
      {50, 4.9, 5, true}, {50, 5, 5, false}, {150, 1, 5, true},  // beyond the end, near the line
      {50, 0, 0, false},                                         // a zero tolerance hits nothing by distance
  };
  for (const Case& c : cases) EXPECT_EQ(Has(Find(0, 1, c.x, c.y, c.tolerance), line), c.hit) << c.x << "," << c.y;
}

// A point inside a polygon is a hit even with tolerance 0; outside, only
// within the tolerance of an edge.
TEST_F(PickTest, PolygonsInsideAndNear) {
  KDObjectHandle square = Square(0, 0, 100);
  EXPECT_TRUE(Has(Find(0, 1, 50, 50, 0), square));
  EXPECT_TRUE(Has(Find(0, 1, 103, 50, 5), square));
  EXPECT_FALSE(Has(Find(0, 1, 106, 50, 5), square));
  // Past a corner every point within the tolerance of the outline is a
  // hit, diagonally out as well (4.2 from the corner (100, 0)); 5.7 away is
  // none.
  EXPECT_TRUE(Has(Find(0, 1, 102, -2, 5), square));
  EXPECT_TRUE(Has(Find(0, 1, 103, -3, 5), square));
  EXPECT_FALSE(Has(Find(0, 1, 104, -4, 5), square));
}

// Groups: mode 1 descends and finds the member, mode 0 finds nothing there,
// and a group itself is never a hit.
TEST_F(PickTest, GroupsAndModes) {
  KDObjectHandle group = nullptr, inner = nullptr;
  AsModule([&] {
    group = JD_CreateGroup(gHostCallBack);
    inner = JD_CreateLine(gHostCallBack, Pt(0, 0), Pt(100, 0));
    YDFC::YDObjects::YDObject(inner).AddToContainer(group);
    return 0;
  });
  const auto into = Find(0, 1, 50, 1, 5);
  EXPECT_TRUE(Has(into, inner));
  EXPECT_FALSE(Has(into, group));
  EXPECT_TRUE(Find(0, 0, 50, 1, 5).empty());
}

// A polyline in a group is tested through a polygon copy that goes again:
// the search ends, finds the polyline once, and leaves the group as it was.
TEST_F(PickTest, APolylineInAGroupIsTestedWithoutLeavingCopies) {
  KDObjectHandle group = nullptr, polyline = nullptr;
  AsModule([&] {
    group = JD_CreateGroup(gHostCallBack);
    KDObjectHandle line = JD_CreateLine(gHostCallBack, Pt(0, 0), Pt(100, 0));
    polyline = JD_ConvertToPolyline(gHostCallBack, line, false);
    JD_DeleteObject(gHostCallBack, line, false);
    YDFC::YDObjects::YDObject(polyline).AddToContainer(group);
    return 0;
  });
  ASSERT_TRUE(polyline);
  ASSERT_EQ(AsModule([&] { return gSDK->GetObjectType(polyline); }), 21);
  auto members = [&] {
    return AsModule([&] {
      size_t n = 0;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) != 0) ++n;
      return n;
    });
  };
  EXPECT_EQ(members(), 1u);
  const auto found = Find(0, 1, 50, 1, 5);
  EXPECT_EQ(std::count(found.begin(), found.end(), polyline), 1);
  EXPECT_EQ(found.size(), 1u);
  EXPECT_EQ(members(), 1u);
}

// Filters: selected only finds the selected line; an unknown filter finds
// nothing; a second search replaces the first result.
TEST_F(PickTest, Filters) {
  KDObjectHandle a = Line(0, 0, 100, 0);
  KDObjectHandle b = Line(0, 2, 100, 2);
  AsModule([&] {
    JD_SetObjectSelected(gHostCallBack, b, true);
    return 0;
  });
  EXPECT_EQ(Find(0, 1, 50, 1, 5).size(), 2u);
  // The layer must pass the filter too: a layer is never selected.
  EXPECT_TRUE(Find(2, 1, 50, 1, 5).empty());
  KDObjectHandle layer = AsModule([] { return JD_GetActiveLayer(gHostCallBack); });
  const auto selected = Find(2, 1, 50, 1, 5, layer);
  EXPECT_EQ(selected, std::vector<KDObjectHandle>{b});
  EXPECT_TRUE(Find(4, 1, 50, 1, 5).empty());
  EXPECT_TRUE(Has(Find(3, 1, 50, 1, 5), a));
}

// The host's spatial query behind the pick test follows the document: a
// square moved, the move undone, the square deleted; a line far beyond its
// ends is still met (its infinite line).
TEST_F(PickTest, FollowsMovesUndoAndDeletion) {
  KDObjectHandle square = Square(0, 0, 10);
  KDObjectHandle line = Line(0, 500, 10, 500);
  EXPECT_TRUE(Has(Find(0, 1, 5, 5, 1), square));
  EXPECT_TRUE(Has(Find(0, 1, 5000, 500.5, 1), line));
  ydhost::Document& doc = host->Doc();
  doc.BeginUndoEvent(0);
  AsModule([&] {
    gSDK->RecordObjectBeforeChange(square);
    JD_MoveObject(gHostCallBack, square, 100, 0);
    return 0;
  });
  doc.EndUndoEvent();
  EXPECT_FALSE(Has(Find(0, 1, 5, 5, 1), square));
  EXPECT_TRUE(Has(Find(0, 1, 105, 5, 1), square));
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(Has(Find(0, 1, 5, 5, 1), square));
  EXPECT_FALSE(Has(Find(0, 1, 105, 5, 1), square));
  AsModule([&] {
    JD_DeleteObject(gHostCallBack, square, false);
    return 0;
  });
  EXPECT_TRUE(Find(0, 1, 5, 5, 1).empty());
}

// The host's on/off state (routines 175 and 174) is off while a scan runs
// and back to its value after.
std::vector<bool> gStatesSet;
YDFC::Routines::Info::Routine174::Fn gSetState = nullptr;
void RecordState(bool on) {
  gStatesSet.push_back(on);
  gSetState(on);
}
TEST_F(PickTest, HostSwitchIsRestored) {
  Line(0, 0, 10, 0);
  gSetState = host->Routines().Get<YDFC::Routines::Info::Routine174>();
  for (bool before : {true, false}) {
    AsModule([&] {
      JD_Routine174(gHostCallBack, before);
      gStatesSet.clear();
      host->Routines().Set<YDFC::Routines::Info::Routine174>(&RecordState);
      CFindObjectAtPoint(nullptr).Find(0, 1, YDPoint3D(5, 0, 0), 1);
      host->Routines().Set<YDFC::Routines::Info::Routine174>(gSetState);
      EXPECT_EQ(gStatesSet, (std::vector<bool>{false, before}));
      EXPECT_EQ(JD_Routine175(gHostCallBack), before);
      return 0;
    });
  }
}

// A new pipe's auto-connection asks every free point of the document: the
// valve standing at its end and the one far away are both recorded for undo,
// as each was asked; the near one is joined and the far one stays unjoined.
TEST_F(PickTest, ANewPipeAsksEveryFreePointOfTheDocument) {
  KDObjectHandle near = PlaceWithTool(u"IrrigationValveTool", 2000);
  KDObjectHandle far = PlaceWithTool(u"IrrigationValveTool", 50000);
  ASSERT_TRUE(near && far);
  auto connections = [&](KDObjectHandle h) {
    return AsModule([&] { return Irrigation::Data::CObjConnected(h).GetConnections(true).size(); });
  };
  ASSERT_EQ(connections(near), 0u);
  ASSERT_EQ(connections(far), 0u);
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationPipeTool"));
  t.Mode(1, 1);
  t.Click(WorldPt3{0, 0, 0});
  t.Click(WorldPt3{2000, 0, 0});
  KDObjectHandle pipe = nullptr;
  t.Complete(&pipe);
  t.End();
  ASSERT_TRUE(pipe);
  EXPECT_TRUE(AsModule([&] { return JD_IsObjectSelected(gHostCallBack, pipe); }));
  EXPECT_GT(connections(near), 0u);
  EXPECT_EQ(connections(far), 0u);
  const ydhost::UndoEvent* placed = host->Doc().LastEvent();
  ASSERT_TRUE(placed);
  const ydhost::ObjectId farId = ydhost::Document::IdOf(far), nearId = ydhost::Document::IdOf(near);
  bool nearRecorded = false, farRecorded = false;
  for (const ydhost::UndoStep& step : placed->steps) {
    nearRecorded = nearRecorded || step.id == nearId;
    farRecorded = farRecorded || step.id == farId;
  }
  EXPECT_TRUE(nearRecorded);
  EXPECT_TRUE(farRecorded);
}

}  // namespace
