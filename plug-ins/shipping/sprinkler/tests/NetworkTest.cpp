#include <algorithm>
// The irrigation network through the host: the tools place and join objects,
// the finder reports what touches a point, stored lists from documents are
// read defensively, and a join with its split is one undo step.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "data/ObjConnected.h"
#include "network/ConnectedNetwork.h"
#include "network/CursorHandles.h"
#include "network/PreviewPolygon.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectSinks.h"
#include "network/ObjectKinds.h"
#include "pipe/ExtPipeObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/tools/TaggedData.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Providers.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace {

using namespace Irrigation;
using namespace Irrigation::Extensions;
using Data::CObjConnected;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;

class NetworkTest : public SprinklerTest {
 protected:
  ydhost::ToolSession& Tool() { return ydhost::Extensions::Of(*host).Tool(); }

  // One tool use: the clicks, then completion; answers the object made.
  KDObjectHandle UseTool(const char16_t* tool, const std::vector<std::pair<double, double>>& clicks) {
    EXPECT_TRUE(Tool().Begin(std::u16string(tool)));
    for (auto [x, y] : clicks) Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }
  KDObjectHandle Pipe(double x0, double y0, double x1, double y1) {
    return UseTool(u"IrrigationPipeTool", {{x0, y0}, {x1, y1}});
  }
  KDObjectHandle POC(double x, double y) { return UseTool(u"IrrigationPOCTool", {{x, y}}); }
  KDObjectHandle SysComp(double x, double y) { return UseTool(u"IrrigationSysCompsTool", {{x, y}}); }

  int32_t Index(KDObjectHandle h) {
    return AsModule([&] { return gSDK->GetObjectInternalIndex(h); });
  }
  std::vector<int32_t> List(KDObjectHandle h, bool start) {
    return AsModule([&] { return CObjConnected(h).GetConnections(start); });
  }
  KDObjectHandle ByIndex(int32_t index) {
    return AsModule([&] { return gSDK->GetObjectByIndex(index); });
  }
  // The path in world coordinates.
  YDPolygon2D WorldPath(KDObjectHandle h) {
    return AsModule([&] {
      CObjConnected o(h);
      YDPolygon2D p = o.GetPath();
      p.TransformBy2D(o.GetMatrix());
      return p;
    });
  }
  FoundList FindAt(double x, double y, const int16_t* along, const int16_t* end) {
    return AsModule([&] {
      FoundList found;
      CFindObjectContext(YDPoint3D(x, y, 0), 1, true).FindConnectable(along, end, found, nullptr);
      return found;
    });
  }
  size_t LiveObjects() { return host->Doc().Size(); }
};

std::vector<int32_t> Sorted(std::vector<int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The source, a main line drawn from it, a lateral that starts on the main:
// the main is split where the lateral joins, the pieces meet each other and
// the lateral, and the far piece keeps nothing of the source.
// A point object's footprint: members that take no room (an empty group
// has no bounds) count for nothing, so an object of only such members has
// the single vertex (0, 0), not a box turned inside out at the ends of the
// number range; beside a member with bounds they change nothing.
TEST_F(NetworkTest, MembersWithoutBoundsLeaveTheFootprint) {
  AsModule([&] {
    KDObjectHandle object = JD_CreateGroup(gHostCallBack);
    gSDK->AddObjectToContainer(JD_CreateGroup(gHostCallBack), object);
    const YDFC::Math::YDPolygon2D none =
        Irrigation::Extensions::CConnectedPointObjectParametric_EventSink::GetBoundsPolygon(object);
    ASSERT_EQ(none.GetVertexCount(), 1u);
    EXPECT_EQ(none.GetVertexAt(0).x, 0);
    EXPECT_EQ(none.GetVertexAt(0).y, 0);
    WorldPt a, b;
    a.x = -300, a.y = -100, b.x = 300, b.y = 200;
    gSDK->AddObjectToContainer(JD_CreateLine(gHostCallBack, a, b), object);
    const YDFC::Math::YDPolygon2D box =
        Irrigation::Extensions::CConnectedPointObjectParametric_EventSink::GetBoundsPolygon(object);
    ASSERT_EQ(box.GetVertexCount(), 4u);
    EXPECT_EQ(box.GetVertexAt(0).x, -300);
    EXPECT_EQ(box.GetVertexAt(0).y, 200);
    EXPECT_EQ(box.GetVertexAt(2).x, 300);
    EXPECT_EQ(box.GetVertexAt(2).y, -100);
  });
}

TEST_F(NetworkTest, ToolsPlaceAndJoinWithSplit) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 10000, 0);
  ASSERT_TRUE(source && main);
  EXPECT_EQ(List(source, true), std::vector<int32_t>{Index(main)});
  EXPECT_EQ(List(main, true), std::vector<int32_t>{Index(source)});
  EXPECT_TRUE(List(main, false).empty());

  KDObjectHandle lateral = Pipe(6000, 3, 6000, 5000);
  ASSERT_TRUE(lateral);
  // The main keeps its first piece, a copy takes the rest.
  const YDPolygon2D first = WorldPath(main);
  ASSERT_EQ(first.GetVertexCount(), 2u);
  EXPECT_NEAR(first.GetVertexAt(1).x, 6000, 1e-7);
  EXPECT_NEAR(first.GetVertexAt(1).y, 0, 1e-7);
  const std::vector<int32_t> mainEnd = List(main, false);
  ASSERT_EQ(mainEnd.size(), 2u);
  const int32_t secondIndex = mainEnd[0] == Index(lateral) ? mainEnd[1] : mainEnd[0];
  KDObjectHandle second = ByIndex(secondIndex);
  ASSERT_TRUE(second);
  const YDPolygon2D rest = WorldPath(second);
  ASSERT_EQ(rest.GetVertexCount(), 2u);
  EXPECT_NEAR(rest.GetVertexAt(0).x, 6000, 1e-7);
  EXPECT_NEAR(rest.GetVertexAt(1).x, 10000, 1e-7);
  // The lateral's start snapped onto the main at the split point.
  EXPECT_NEAR(WorldPath(lateral).GetVertexAt(0).y, 0, 1e-7);
  EXPECT_EQ(Sorted(List(lateral, true)), Sorted({Index(main), secondIndex}));
  EXPECT_EQ(Sorted(List(second, true)), Sorted({Index(main), Index(lateral)}));
  EXPECT_TRUE(List(second, false).empty());
  EXPECT_EQ(List(main, true), std::vector<int32_t>{Index(source)});
  EXPECT_EQ(List(source, true), std::vector<int32_t>{Index(main)});
}

// A component placed on a pipe's far piece: the far neighbours of the split
// pipe move to the new piece.
TEST_F(NetworkTest, SplitHandsFarNeighboursToTheSecondPiece) {
  KDObjectHandle main = Pipe(0, 0, 10000, 0);
  KDObjectHandle sink = POC(10000, 0);  // joins the main's end
  ASSERT_EQ(List(main, false), std::vector<int32_t>{Index(sink)});
  KDObjectHandle valve = SysComp(4000, 0);
  ASSERT_TRUE(valve);
  const std::vector<int32_t> at = List(valve, true);
  ASSERT_EQ(at.size(), 2u);
  KDObjectHandle second = ByIndex(at[0] == Index(main) ? at[1] : at[0]);
  EXPECT_EQ(Sorted(List(second, false)), std::vector<int32_t>{Index(sink)});
  EXPECT_EQ(List(sink, true), std::vector<int32_t>{Index(second)});
  EXPECT_EQ(Sorted(List(main, false)), Sorted({Index(second), Index(valve)}));
}

// A pipe on a slope split by a component joined along it: each piece keeps
// the elevation of its far end and meets the other at the split point's
// elevation, whichever way the water runs (a reversed pipe holds its
// elevations against the path's direction).
TEST_F(NetworkTest, ASplitPipeKeepsTheElevationsOfItsEnds) {
  struct Case {
    bool reversed;
    double atPathStart, atPathEnd;
  } cases[] = {{false, 2, 12}, {true, 2, 12}, {true, 12, 2}};
  double y = 0;
  for (const Case& c : cases) {
    y += 20000;
    KDObjectHandle main = Pipe(1000, y, 11000, y + 5000);
    AsModule([&] {
      YDFC::YDObjects::YDParametricObj p(main);
      p.SetParamBool("__IsFlowDirectionReversed", c.reversed);
      p.SetParamReal(c.reversed ? "Ending Elevation" : "Starting Elevation", c.atPathStart);
      p.SetParamReal(c.reversed ? "Starting Elevation" : "Ending Elevation", c.atPathEnd);
      return 0;
    });
    // Six tenths of the way along.
    KDObjectHandle valve = SysComp(7000, y + 3000);
    ASSERT_TRUE(valve);
    const std::vector<int32_t> at = List(valve, true);
    ASSERT_EQ(at.size(), 2u);
    KDObjectHandle second = ByIndex(at[0] == Index(main) ? at[1] : at[0]);
    const double split = c.atPathStart + 0.6 * (c.atPathEnd - c.atPathStart);
    AsModule([&] {
      const CObjConnected a(main), b(second);
      EXPECT_NEAR(a.GetConnectionPoint(true).z, c.atPathStart, 1e-9) << c.reversed;
      EXPECT_NEAR(a.GetConnectionPoint(false).z, split, 1e-9) << c.reversed;
      EXPECT_NEAR(b.GetConnectionPoint(true).z, split, 1e-9) << c.reversed;
      EXPECT_NEAR(b.GetConnectionPoint(false).z, c.atPathEnd, 1e-9) << c.reversed;
      EXPECT_NEAR(b.GetConnectionPoint(false).x, 11000, 1e-9);
      EXPECT_NEAR(b.GetConnectionPoint(false).y, y + 5000, 1e-9);
      EXPECT_EQ(b.IsFlowReversed(), c.reversed);
      return 0;
    });
  }
}

// Joining and splitting are one undo event: undo brings back both objects,
// their paths and their lists exactly, and removes the new ones.
TEST_F(NetworkTest, JoinAndSplitAreOneUndoStep) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 10000, 0);
  const std::vector<int32_t> mainStart = List(main, true), sourceList = List(source, true);
  // The component tool's set-up makes the type's default record when the
  // document lacks it, outside the placement's undo step.
  AsModule([] { JD_DefineCustomObject(gHostCallBack, TXString("IrrigationSysComps"), 0); });
  const size_t before = LiveObjects();
  const size_t depth = host->Doc().UndoDepth();
  KDObjectHandle valve = SysComp(3000, 0);
  ASSERT_TRUE(valve);
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 1);
  EXPECT_GT(LiveObjects(), before);
  ASSERT_TRUE(host->Doc().Undo());
  EXPECT_EQ(LiveObjects(), before);
  EXPECT_FALSE(host->Doc().IsValid(valve));
  EXPECT_EQ(List(main, true), mainStart);
  EXPECT_TRUE(List(main, false).empty());
  EXPECT_EQ(List(source, true), sourceList);
  const YDPolygon2D path = WorldPath(main);
  ASSERT_EQ(path.GetVertexCount(), 2u);
  EXPECT_NEAR(path.GetVertexAt(1).x, 10000, 1e-7);
}

// Finding at a point, with the module's pick length (10 drawing units):
// ends within the tolerance, along a body, nothing past it.
TEST_F(NetworkTest, FindAtAPoint) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  struct Case {
    double x, y;
    size_t count;
    int32_t side;
  } cases[] = {
      {0, 0, 1, kSideStart},      {1000, 0, 1, kSideEnd},   {1009, 0, 1, kSideEnd},
      {500, 9, 1, kSideAlong},    {500, 11, 0, 0},          {1011, 0, 0, 0},
      {-9.5, 0, 1, kSideStart},
  };
  for (const Case& c : cases) {
    FoundList found = FindAt(c.x, c.y, kPipeAlongKinds, kPipeEndKinds);
    ASSERT_EQ(found.size(), c.count) << c.x << "," << c.y;
    if (!c.count) continue;
    EXPECT_EQ(found[0].object, a);
    EXPECT_EQ(found[0].side, c.side) << c.x << "," << c.y;
  }
  // An along record stands on the path.
  FoundList along = FindAt(500, 9, kPipeAlongKinds, kPipeEndKinds);
  EXPECT_NEAR(along[0].point.x, 500, 1e-9);
  EXPECT_NEAR(along[0].point.y, 0, 1e-9);
  // Without pipes among the kinds nothing is found.
  EXPECT_TRUE(FindAt(0, 0, kNoKinds, kNoKinds).empty());
}

// The context hands out what it found by number (nothing past the end) and
// from the last to the first.
TEST_F(NetworkTest, TheFoundObjectsForwardAndBackward) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  KDObjectHandle b = Pipe(0, 0, 0, 1000);
  ASSERT_TRUE(a && b);
  AsModule([&] {
    CFindObjectContext context(YDPoint3D(0, 0, 0), 1, true);
    ASSERT_GE(context.Count(), 2u);
    std::vector<KDObjectHandle> forward, backward;
    for (size_t i = 0; i < context.Count(); ++i) forward.push_back(context.Item(i));
    EXPECT_EQ(context.Item(context.Count()), nullptr);
    for (auto it = context.rbegin(); it != context.rend(); ++it) backward.push_back(*it);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    EXPECT_NE(std::find(forward.begin(), forward.end(), a), forward.end());
    EXPECT_NE(std::find(forward.begin(), forward.end(), b), forward.end());
    CFindObjectContext empty(YDPoint3D(50000, 50000, 0), 1, true);
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_TRUE(empty.rbegin() == empty.rend());
  });
}

// Two pipe ends at one point are both reported, each with its side; a pipe
// passing through the point along its body is then dropped.
TEST_F(NetworkTest, EndsWinOverAlongHits) {
  KDObjectHandle a = Pipe(0, 0, 1000, 1000);
  KDObjectHandle b = Pipe(1000, 1000, 2000, 0);
  KDObjectHandle c = Pipe(0, 1000, 2000, 1000);  // crosses the joint
  (void)c;
  FoundList found = FindAt(1000, 1000, kPipeAlongKinds, kPipeEndKinds);
  std::vector<std::pair<KDObjectHandle, int32_t>> got;
  for (const auto& f : found) got.emplace_back(f.object, f.side);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(a, int32_t(kSideEnd))), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(b, int32_t(kSideStart))), got.end());
}

// Stored lists come from documents: numbers that are not positive, that
// name nothing, the object itself, a deleted object or a repeat are skipped.
TEST_F(NetworkTest, StoredListsKeepEveryPositiveNumber) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  KDObjectHandle b = Pipe(0, 500, 1000, 500);
  KDObjectHandle gone = Pipe(0, 900, 1000, 900);
  const int32_t self = Index(a), other = Index(b), deleted = Index(gone);
  AsModule([&] {
    gSDK->RecordObjectBeforeDelete(gone);
    JD_DeleteObject(gHostCallBack, gone, false);
    YDFC::Tools::CTaggedDataContainer data(a, Data::kNetworkDataTag);
    YDFC::Tools::CTaggedDatamark start = data.CreateArrayTag(Data::kStartListItem, 6);
    const int32_t stored[] = {999999, self, deleted, other, other, 0};
    for (int32_t i = 0; i < 6; ++i) start.SetArrayInt(i, stored[i]);
    YDFC::Tools::CTaggedDatamark end = data.CreateArrayTag(Data::kEndListItem, 1);
    end.SetArrayInt(0, -3);
    return 0;
  });
  // Read: every number above 0, in order, repeats and all.
  EXPECT_EQ(List(a, true), (std::vector<int32_t>{999999, self, deleted, other, other}));
  EXPECT_TRUE(List(a, false).empty());
  // Stored: the object's own number is left unwritten, so it is gone when
  // the list is read again; an empty list is not written.
  AsModule([&] {
    CObjConnected(a).Save();
    return 0;
  });
  EXPECT_EQ(List(a, true), (std::vector<int32_t>{999999, deleted, other, other}));
  AsModule([&] {
    YDFC::Tools::CTaggedDataContainer data(a, Data::kNetworkDataTag);
    YDFC::Tools::CTaggedDatamark start = data.GetTag(YDFC::Tools::kTaggedDataIntArray, Data::kStartListItem);
    EXPECT_EQ(start.GetSize(), 5);
    EXPECT_EQ(start.GetArrayInt(1), 0);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataIntArray, Data::kEndListItem).GetSize(), 0);
    return 0;
  });
  // A number added twice is there twice; a removal takes the first only.
  AsModule([&] {
    CObjConnected o(a);
    o.ClearConnections(false);
    o.AddConnection(other, false);
    o.AddConnection(other, false);
    EXPECT_EQ(o.GetConnections(false), (std::vector<int32_t>{other, other}));
    EXPECT_TRUE(o.RemoveConnection(other, false));
    EXPECT_EQ(o.GetConnections(false), std::vector<int32_t>{other});
    // Found in both lists: the start list answers.
    o.AddConnection(other, true);
    bool atStart = false;
    EXPECT_TRUE(o.FindConnection(other, atStart));
    EXPECT_TRUE(atStart);
    return 0;
  });
}

// Saving writes the connection record anew, whatever it held, and only
// what its table has; a pipe's own data (items, ranges, pairs, update mark)
// are kept apart and stay when the pipe is saved as a plain network object,
// as a neighbour is.
TEST_F(NetworkTest, SavingWritesTheRecordAnewAndLeavesAPipesOwnData) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  using YDFC::Tools::CTaggedDataContainer;
  using YDFC::Tools::kTaggedDataReal;
  AsModule([&] {
    Data::CObjPipe pipe(a);
    pipe.AddItem(250);
    pipe.SetUpdateMark(7);
    pipe.Save();
    CTaggedDataContainer data(a, Data::kNetworkDataTag);
    data.CreateRealTag(500, 1).SetDoubleAt(0, 1);
    data.CreateRealTag(-1, 1).SetDoubleAt(0, 1);
    Data::CObjConnected plain(a);
    plain.Save();
    EXPECT_EQ(data.GetTag(kTaggedDataReal, 500).GetSize(), 0);
    EXPECT_EQ(data.GetTag(kTaggedDataReal, -1).GetSize(), 0);
    EXPECT_EQ(Data::CObjPipe(a).GetItems(), std::vector<double>{250});
    EXPECT_EQ(Data::CObjPipe(a).GetUpdateMark(), 7);
    Data::CObjPipe emptied(a);
    emptied.ClearItemsAndPairs();
    emptied.Save();
    EXPECT_TRUE(Data::CObjPipe(a).GetItems().empty());
    EXPECT_EQ(Data::CObjPipe(a).GetUpdateMark(), 7);
    EXPECT_EQ(data.GetTag(kTaggedDataReal, Data::kDripPointItem).GetSize(), 2);
    return 0;
  });
}

// The whole record in its stored form: the crossing records of each crossed
// object nine items apart, the jumps with their indices, the flags and the
// drip point always, the sleeves only when there are some; read back alike.
TEST_F(NetworkTest, TheRecordKeepsItsStoredForm) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  KDObjectHandle b = Pipe(0, 500, 1000, 500);
  KDObjectHandle c = Pipe(0, 900, 1000, 900);
  const int32_t ia = Index(a), ib = Index(b), ic = Index(c);
  using YDFC::Tools::CTaggedDataContainer;
  AsModule([&] {
    Data::CObjPipe pipe(a);
    Data::SPipeCrossing first;
    first.point = YDFC::Math::YDPoint2D(100, 0);
    first.isHidden = true;
    first.jumpRadius = 7;
    first.jumpDirection = YDFC::Math::YDPoint2D(0, 1);
    first.regionEnd = 150;
    Data::SPipeCrossing second = first;
    second.point = YDFC::Math::YDPoint2D(200, 0);
    second.isHidden = false;
    second.regionEndAtVertex = true;
    second.isSecondPass = true;
    pipe.AddCrossings(b, {first, second});
    pipe.AddCrossings(ic, {first});
    pipe.AddCrossings(ia, {});
    using YDFC::Math::YDPoint2D;
    pipe.GetJumps().push_back({YDPoint2D(100, 0), YDPoint2D(100, 7), -1, 100});
    pipe.GetJumps().push_back({YDPoint2D(200, 0), YDPoint2D(200, 5), 1, 200});
    pipe.SetCrossingsKept(true);
    pipe.Save();
    CTaggedDataContainer data(a, Data::kNetworkDataTag);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataIntArray, Data::kCrossedObjectsItem).GetSize(), 3);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataIntArray, Data::kCrossedObjectsItem).GetArrayInt(1), ic);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, 9).GetSize(), 2);      // first object: x
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, 10).GetDoubleAt(1), 0);  // y
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataByte, 11).GetUInt8At(0), 1);   // hidden
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataByte, 17).GetUInt8At(1), 1);   // second pass
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, 18).GetSize(), 1);     // second object: x
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, 18).GetDoubleAt(0), 100);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, 27).GetSize(), 0);     // no records
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, Data::kJumpPointsItem).GetSize(), 10);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataInt32, Data::kJumpIndicesItem).GetSize(), 2);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, Data::kPipeSleevesItem).GetSize(), 0);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, Data::kDripPointItem).GetSize(), 2);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataByte, Data::kCrossingsLockedItem).GetUInt8At(0), 0);
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataByte, Data::kCrossingsKeptItem).GetUInt8At(0), 1);

    const Data::CObjPipe back(a);
    EXPECT_EQ(back.GetCrossedObjects(), (std::vector<int32_t>{ib, ic, ia}));
    Data::SPipeCrossing read;
    EXPECT_TRUE(back.GetCrossing(ib, 1, read));
    EXPECT_EQ(read.point.x, 200);
    EXPECT_FALSE(read.isHidden);
    EXPECT_EQ(read.jumpRadius, 7);
    EXPECT_EQ(read.jumpDirection.y, 1);
    EXPECT_EQ(read.regionEnd, 150);
    EXPECT_TRUE(read.regionEndAtVertex);
    EXPECT_TRUE(read.isSecondPass);
    EXPECT_FALSE(back.GetCrossing(ib, 2, read));
    EXPECT_FALSE(back.GetCrossing(ib + 1000, 0, read));
    EXPECT_EQ(back.GetJumpCount(), 2u);
    if (back.GetJumpCount() != 2) return 1;
    EXPECT_EQ(back.GetJumps()[0].crossingIndex, -1);
    EXPECT_EQ(back.GetJumps()[1].arcPoint.y, 5);
    EXPECT_EQ(back.GetSleeveCount(), 0u);
    EXPECT_TRUE(back.GetCrossingsKept());
    EXPECT_FALSE(back.GetCrossingsLocked());
    // Global crossing indices run over the crossed objects in turn; past the
    // last record the outputs stay as they were.
    int32_t n = 0;
    size_t at = 9;
    back.GetCrossingAt(2, n, at);
    EXPECT_EQ(n, ic);
    EXPECT_EQ(at, 0u);
    back.GetCrossingAt(3, n, at);
    EXPECT_EQ(n, ic);
    EXPECT_EQ(at, 0u);
    back.GetCrossingAt(1, n, at);
    EXPECT_EQ(n, ib);
    EXPECT_EQ(at, 1u);

    // Fewer crossed objects later: the items of the ones dropped go too.
    Data::CObjPipe fewer(a);
    EXPECT_TRUE(fewer.RemoveCrossings(c));
    EXPECT_FALSE(fewer.RemoveCrossings(c));
    fewer.Save();
    EXPECT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, 18).GetSize(), 0);
    EXPECT_EQ(Data::CObjPipe(a).GetCrossedObjects(), (std::vector<int32_t>{ib, ia}));
    // A drip point is only for drip areas.
    EXPECT_FALSE(fewer.SetDripAreaPoint(YDFC::Math::YDPoint2D(1, 2)));
    return 0;
  });
}

// A pipe wrapper reads its path once and keeps it for its life: after an
// edit of the path the new path is had from a new wrapper.
TEST_F(NetworkTest, APipeWrapperKeepsThePathItFirstRead) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  AsModule([&] {
    Data::CObjPipe pipe(a);
    const double before = pipe.GetPath().GetLength();
    const YDPoint2D far = pipe.GetPath().GetVertexAt(0) + YDPoint2D(-500, 0);
    EXPECT_TRUE(pipe.SetPathVertex(0, far));
    EXPECT_NEAR(pipe.GetPath().GetLength(), before, 1e-9);
    EXPECT_NEAR(Data::CObjPipe(a).GetPath().GetLength(), before + 500, 1e-9);
    EXPECT_NEAR(CObjConnected(a).GetPath().GetLength(), before + 500, 1e-9);
    return 0;
  });
}

// A jump added without a station takes the station of its centre on the
// path; one given a station keeps it.
TEST_F(NetworkTest, JumpsAddedWithoutAStationTakeTheirCentres) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  AsModule([&] {
    Data::CObjPipe pipe(a);
    YDFC::Math::YDPoint2D at;
    pipe.GetPath().PointAtDistance(300, at);
    pipe.AddJump({at, at, 0, 0});
    pipe.AddJump({at, at, 1, 12.5});
    pipe.InsertJumpFirst({at, at, 2, 0});
    pipe.SetJump(1, {at, at, 3, 1e-14});
    pipe.SetJump(7, {at, at, 4, 0});
    EXPECT_EQ(pipe.GetJumpCount(), 3u);
    if (pipe.GetJumpCount() != 3) return 1;
    EXPECT_NEAR(pipe.GetJumps()[0].station, 300, 1e-9);
    EXPECT_EQ(pipe.GetJumps()[0].crossingIndex, 2);
    EXPECT_NEAR(pipe.GetJumps()[1].station, 300, 1e-9);
    EXPECT_EQ(pipe.GetJumps()[2].station, 12.5);
    return 0;
  });
}

// Sleeve and jump positions: out of range answers false (or 0) and changes
// nothing; an insert at the count appends; a removal moves the later ones up.
TEST_F(NetworkTest, SleeveAndJumpPositionsAreChecked) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  AsModule([&] {
    Data::CObjPipe pipe(a);
    pipe.ClearSleeves();
    pipe.AddSleeve(10, 20);
    EXPECT_TRUE(pipe.InsertSleeve(1, 30, 40));
    EXPECT_TRUE(pipe.InsertSleeve(0, 1, 2));
    EXPECT_FALSE(pipe.InsertSleeve(4, 50, 60));
    EXPECT_EQ(pipe.GetSleeveCount(), 3u);
    EXPECT_EQ(pipe.GetSleeveEnd(1, true), 10);
    EXPECT_EQ(pipe.GetSleeveEnd(2, false), 40);
    EXPECT_EQ(pipe.GetSleeveEnd(3, true), 0);
    EXPECT_TRUE(pipe.SetSleeveEnd(2, 45, false));
    EXPECT_FALSE(pipe.SetSleeveEnd(3, 45, false));
    EXPECT_TRUE(pipe.RemoveSleeve(0));
    EXPECT_FALSE(pipe.RemoveSleeve(2));
    EXPECT_EQ(pipe.GetSleeveCount(), 2u);
    EXPECT_EQ(pipe.GetSleeveEnd(0, true), 10);
    EXPECT_EQ(pipe.GetSleeveEnd(1, false), 45);
    pipe.Save();
    const Data::CObjPipe back(a);
    EXPECT_EQ(back.GetSleeveCount(), 2u);
    EXPECT_EQ(back.GetSleeveEnd(1, false), 45);
    EXPECT_TRUE(pipe.InsertSleeve(2, 50, 60));
    EXPECT_TRUE(pipe.RemoveSleeve(1));
    EXPECT_EQ(pipe.GetSleeveEnd(0, true), 10);
    EXPECT_EQ(pipe.GetSleeveEnd(1, true), 50);
    Data::CObjPipe jumps(a);
    jumps.ClearJumps();
    using YDFC::Math::YDPoint2D;
    jumps.AddJump({YDPoint2D(1, 0), YDPoint2D(1, 1), 0, 1});
    jumps.AddJump({YDPoint2D(2, 0), YDPoint2D(2, 1), 1, 2});
    Data::SPipeJump j;
    EXPECT_FALSE(jumps.GetJump(2, j));
    EXPECT_FALSE(jumps.RemoveJump(2));
    EXPECT_TRUE(jumps.RemoveJump(0));
    EXPECT_TRUE(jumps.GetJump(0, j));
    EXPECT_EQ(j.crossingIndex, 1);
    return 0;
  });
}

// The host reads and rewrites the stored numbers through the provider: the
// start list, the end list and the crossed objects, each when it has any.
TEST_F(NetworkTest, TheProviderHandsOverEachStoredArray) {
  KDObjectHandle a = Pipe(0, 0, 1000, 0);
  KDObjectHandle b = Pipe(0, 500, 1000, 500);
  KDObjectHandle c = Pipe(0, 900, 1000, 900);
  KDObjectHandle d = Pipe(0, 1900, 1000, 1900);
  AsModule([&] {
    CObjConnected obj(a);
    for (KDObjectHandle h : {b, c, d}) obj.AddConnection(h, false);
    obj.Save();
    Data::CObjConnectedDataRefNumberProvider provider;
    std::vector<int32_t> counts;
    provider.ForEachRefNumberArray(a, [&](int32_t count, int32_t* values) {
      counts.push_back(count);
      values[0] = 77;
    });
    EXPECT_EQ(counts, std::vector<int32_t>{3});
    EXPECT_EQ(YDFC::Tools::CTaggedDatamark(a, Data::kNetworkDataTag, YDFC::Tools::kTaggedDataIntArray,
                                           Data::kEndListItem)
                  .GetArrayInt(0),
              77);
    return 0;
  });
}

TEST_F(NetworkTest, MovedObjectsAreFollowedByTheirNeighbours) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  auto& feedback = ydhost::ToolState::Of(*host).feedback;
  const size_t before = feedback.size();
  AsModule([&] {
    Yardlow::Extension::IInteractiveDraw* draw = nullptr;
    gSDK->GetInteractiveDraw(draw);
    EXPECT_NE(draw, nullptr);
    if (draw) {
      EXPECT_NE(draw->GetPreviewPolygon(21, 1), nullptr);
      draw->Release();
    }
    return 0;
  });
  AsModule([&] {
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, source, true);
    YDFC::Math::YDTransformMatrix m;
    m.SetOffset(0, 300, 0);
    YDFC::YDObjects::YDObject(source).SetEntityMatrix(m);
    CConnectedObjUpdater(source).UpdateNetwork(kPointAlongKinds, kNoKinds, false);
    return 0;
  });
  std::vector<std::string> ops;
  for (size_t i = before; i < feedback.size(); ++i) ops.push_back(feedback[i].op);
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.begin() + 3),
            (std::vector<std::string>{"feedback 21 1", "preview reset", "feedback clear"}));
  const YDPolygon2D path = WorldPath(main);
  EXPECT_NEAR(path.GetVertexAt(0).x, 0, 1e-9);
  EXPECT_NEAR(path.GetVertexAt(0).y, 300, 1e-9);
  EXPECT_NEAR(path.GetVertexAt(1).x, 1000, 1e-9);
  // A selected pipe moves with the selection and is left alone.
  AsModule([&] {
    JD_SetObjectSelected(gHostCallBack, main, true);
    YDFC::Math::YDTransformMatrix m;
    m.SetOffset(0, 600, 0);
    YDFC::YDObjects::YDObject(source).SetEntityMatrix(m);
    CConnectedObjUpdater(source).UpdateNetwork(kPointAlongKinds, kNoKinds, false);
    return 0;
  });
  EXPECT_NEAR(WorldPath(main).GetVertexAt(0).y, 300, 1e-9);
}

// Detaching one side removes the object from every neighbour there, and the
// neighbours from it; a pipe's elevation in its matrix moves into its ends.
TEST_F(NetworkTest, DetachAndNormalizeElevation) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  AsModule([&] {
    CConnectedObjUpdater(main).Detach(true);
    return 0;
  });
  EXPECT_TRUE(List(main, true).empty());
  EXPECT_TRUE(List(source, true).empty());
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj p(main);
    p.SetParamReal("Starting Elevation", 1);
    p.SetParamReal("Ending Elevation", 5);
    YDFC::Math::YDTransformMatrix m;
    m.SetOffset(0, 0, 2);
    YDFC::YDObjects::YDObject(main).SetEntityMatrix(m);
    CConnectedObjUpdater(main).NormalizePipeElevation();
    EXPECT_NEAR(CObjConnected(main).GetMatrix().GetOffset().z, 0, 1e-12);
    EXPECT_NEAR(p.GetParamReal("Starting Elevation"), 3, 1e-12);
    EXPECT_NEAR(p.GetParamReal("Ending Elevation"), 7, 1e-12);
    return 0;
  });
}

// The 3D length of a pipe: a straight run rising 1 over 1 is the square root
// of 2; a bend follows the sloped plane of the two ends.
TEST_F(NetworkTest, PipeLengthBetweenElevations) {
  KDObjectHandle straight = Pipe(0, 0, 1, 0);
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj p(straight);
    p.SetParamReal("Ending Elevation", 1);
    EXPECT_NEAR(CExtPipeObj_EventSink::ComputePathLength3D(CObjConnected(straight)), std::sqrt(2.0), 1e-12);
    p.SetParamBool("__IsFlowDirectionReversed", true);
    EXPECT_NEAR(CExtPipeObj_EventSink::ComputePathLength3D(CObjConnected(straight)), std::sqrt(2.0), 1e-12);
    return 0;
  });
  KDObjectHandle bent = UseTool(u"IrrigationPipeTool", {{100, 0}, {103, 4}, {106, 0}});
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj p(bent);
    p.SetParamReal("Ending Elevation", 6);
    // The middle vertex sits half-way along b - a: elevation 3.
    const double expected = 2 * std::sqrt(25.0 + 9.0);
    EXPECT_NEAR(CExtPipeObj_EventSink::ComputePathLength3D(CObjConnected(bent)), expected, 1e-12);
    return 0;
  });
  // Regeneration writes it.
  AsModule([&] {
    gSDK->ResetObject(straight);
    return 0;
  });
  EXPECT_NEAR(AsModule([&] { return YDFC::YDObjects::YDParametricObj(straight).GetParamReal("Length"); }),
              std::sqrt(2.0), 1e-9);
}

// The point-of-connection tool's preview circle, and the kinds the host
// reports for the network objects.
TEST_F(NetworkTest, KindsAndPreview) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 100, 0);
  KDObjectHandle valve = SysComp(50, 0);
  AsModule([&] {
    EXPECT_EQ(Data::GetIrrigationKind(source), 531);
    EXPECT_EQ(Data::GetIrrigationKind(main), 534);
    EXPECT_EQ(Data::GetIrrigationKind(valve), 535);
    EXPECT_TRUE(Data::IsPointLikeObject(source));
    EXPECT_TRUE(Data::IsPathLikeObject(main));
    KDObjectHandle locus = JD_CreateLocus(gHostCallBack, WorldPt{});
    EXPECT_FALSE(Data::IsNetworkObject(locus));
    // Each kind test on a handle and on the wrapped object.
    struct Row {
      KDObjectHandle h;
      bool connected, point, path, pipe, poc;
    };
    for (const Row& r : {Row{source, true, true, false, false, true}, Row{main, true, false, true, true, false},
                         Row{valve, true, true, false, false, false}, Row{locus, false, false, false, false, false}}) {
      const CObjConnected wrapped(r.h);
      EXPECT_EQ(CObjConnected::IsConnectedKind(r.h), r.connected);
      EXPECT_EQ(wrapped.IsConnectedKind(), r.connected);
      EXPECT_EQ(CObjConnected::IsPointKind(r.h), r.point);
      EXPECT_EQ(wrapped.IsPointKind(), r.point);
      EXPECT_EQ(CObjConnected::IsPathKind(r.h), r.path);
      EXPECT_EQ(wrapped.IsPathKind(), r.path);
      EXPECT_FALSE(CObjConnected::IsLineKind(r.h));
      EXPECT_EQ(CObjConnected::IsPipe(r.h), r.pipe);
      EXPECT_EQ(CObjConnected::IsPointOfConnection(r.h), r.poc);
      EXPECT_FALSE(CObjConnected::IsOutlet(r.h));
      EXPECT_FALSE(CObjConnected::IsDripOutlet(r.h));
    }
    return 0;
  });
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationPOCTool")));
  auto& state = ydhost::ToolState::Of(*host);
  const size_t before = state.feedback.size();
  Yardlow::Extension::ToolMessage moved(101);
  state.SetCurrentPoint(WorldPt3{500, 500, 0});
  Tool().Send(moved);
  bool circle = false;
  for (size_t i = before; i < state.feedback.size(); ++i) circle = circle || state.feedback[i].op.rfind("feedback 6 ", 0) == 0;
  EXPECT_TRUE(circle);
  Tool().End();
}

// Only network objects have connection points: a design zone (a parametric
// irrigation object outside the network) and a pipe whose path object holds
// no vertex answer the origin, not their insertion points, while a point
// object placed off the origin answers its insertion point. A pipe on a
// closed outline ends at the outline's last corner, not back at its first.
TEST_F(NetworkTest, ConnectionPointsOnlyForNetworkObjectsWithAPlace) {
  KDObjectHandle source = POC(3000, 2000);
  KDObjectHandle closed = Pipe(-1500, 700, -500, 700);
  AsModule([&] {
    struct Case {
      const char* what;
      KDObjectHandle object;
      YDPoint3D expected, atEnd;
    };
    for (const char* kind : {"IrrigationDesignZone", "IrrigationPipe"})
      JD_DefineCustomObject(gHostCallBack, TXString(kind), 0);
    CObjConnected zone("IrrigationDesignZone", YDPoint2D(4000, -2500));
    CObjConnected pipe("IrrigationPipe", YDPoint2D(-1500, 700));
    // The outline drawn in world coordinates, put into the pipe's frame.
    CObjConnected loop(closed);
    YDPolygon2D outline;
    for (auto [x, y] : {std::pair{-1500.0, 700.0}, {-500.0, 700.0}, {-500.0, 1200.0}, {-1500.0, 1200.0}})
      outline.AddVertex(loop.GetMatrix().InverseTransformPoint2D(YDPoint2D(x, y)));
    outline.SetClosed(true);
    EXPECT_TRUE(loop.SetPathPolygon(outline));
    loop.SetParamReal("Starting Elevation", 3);
    loop.SetParamReal("Ending Elevation", 8);
    const Case cases[] = {{"design zone", zone.GetHandle(), YDPoint3D(0, 0, 0), YDPoint3D(0, 0, 0)},
                          {"pipe without vertices", pipe.GetHandle(), YDPoint3D(0, 0, 0), YDPoint3D(0, 0, 0)},
                          {"closed pipe", closed, YDPoint3D(-1500, 700, 3), YDPoint3D(-1500, 1200, 8)},
                          {"point of connection", source, YDPoint3D(3000, 2000, 0), YDPoint3D(3000, 2000, 0)}};
    for (const Case& c : cases) {
      if (!c.object) {
        ADD_FAILURE() << "no " << c.what;
        continue;
      }
      CObjConnected o(c.object);
      // Each object but the closed pipe stands off the origin, so the origin
      // is no accident.
      const YDPoint3D placed = o.GetMatrix().GetOffset();
      if (c.object != closed) {
        EXPECT_GT(std::fabs(placed.x) + std::fabs(placed.y), 100) << c.what;
        if (o.IsPathLike()) EXPECT_EQ(o.GetPath().GetVertexCount(), 0u) << c.what;
      }
      for (bool start : {true, false}) {
        const YDPoint3D at = o.GetConnectionPoint(start);
        const YDPoint3D& expected = start ? c.expected : c.atEnd;
        EXPECT_NEAR(at.x, expected.x, 1e-9) << c.what << start;
        EXPECT_NEAR(at.y, expected.y, 1e-9) << c.what << start;
        EXPECT_NEAR(at.z, expected.z, 1e-9) << c.what << start;
      }
    }
    EXPECT_EQ(Data::GetIrrigationKind(zone.GetHandle()), Data::kKindDesignZone);
    EXPECT_EQ(Data::GetIrrigationKind(pipe.GetHandle()), Data::kKindPipe);
    return 0;
  });
}

}  // namespace

namespace {

// Control-point drags through the host: the control points a pipe places
// at its ends; a free end dropped on a point object joins it, a joined
// point object dragged away takes the pipe end along, and the handle pop-up
// detaches one side in one undo step.
class HandleTest : public NetworkTest {
 protected:
  bool Drag(KDObjectHandle h, int32_t index, double x, double y) {
    std::string error;
    const bool ok = ydhost::DragControlPoint(*host, ydhost::Document::IdOf(h), index, WorldPt3{x, y, 0}, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
};

TEST_F(HandleTest, FreeEndDraggedOntoAnObjectJoinsIt) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  KDObjectHandle meter = SysComp(3000, 500);  // alone
  ASSERT_TRUE(List(meter, true).empty());
  // Point 1 is the end (index 1: id 2).
  ASSERT_TRUE(Drag(main, 1, 2995, 503));
  EXPECT_EQ(List(main, false), std::vector<int32_t>{Index(meter)});
  EXPECT_EQ(List(meter, true), std::vector<int32_t>{Index(main)});
  const YDPolygon2D path = WorldPath(main);
  // The end snapped onto the component's insertion point.
  EXPECT_NEAR(path.GetVertexAt(1).x, 3000, 1e-9);
  EXPECT_NEAR(path.GetVertexAt(1).y, 500, 1e-9);
  EXPECT_EQ(List(main, true), std::vector<int32_t>{Index(source)});
}

// A pipe drawn with an arc: the arc is one vertex of its path, and the last
// vertex is the end that snaps onto the component it is drawn to and onto
// the one it is dropped on.
TEST_F(HandleTest, ACurvedPipesEndSnapsWhereItIsDrawnAndDropped) {
  KDObjectHandle meter = SysComp(10000, 0);
  KDObjectHandle other = SysComp(10000, 6000);
  auto drawn = [&](KDObjectHandle h) {
    return AsModule([&] {
      CObjConnected o(h);
      YDPolygon2D p = o.GetDrawnPath();
      p.TransformBy2D(o.GetMatrix());
      return p;
    });
  };
  auto curved = [&](double x, double y) {
    EXPECT_TRUE(Tool().Begin(u"IrrigationPipeTool"));
    Tool().Click(WorldPt3{0, 0, 0});
    Tool().Mode(4, 6);  // an arc vertex
    Tool().Click(WorldPt3{5000, 3000, 0});
    Tool().Mode(4, 1);  // a corner
    Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  };
  KDObjectHandle toMeter = curved(9995, 4);
  ASSERT_TRUE(toMeter);
  YDPolygon2D p = drawn(toMeter);
  ASSERT_EQ(p.GetVertexCount(), 3u);
  EXPECT_EQ(p.GetVertexType(1), YDFC::Math::kVertexArc);
  EXPECT_NEAR(p.GetVertexAt(2).x, 10000, 1e-9);
  EXPECT_NEAR(p.GetVertexAt(2).y, 0, 1e-9);
  EXPECT_EQ(List(toMeter, false), std::vector<int32_t>{Index(meter)});

  KDObjectHandle free = curved(8000, 0);
  ASSERT_TRUE(free);
  ASSERT_TRUE(List(free, false).empty());
  // Point 1 is the end (id 2).
  ASSERT_TRUE(Drag(free, 1, 9995, 6004));
  p = drawn(free);
  ASSERT_EQ(p.GetVertexCount(), 3u);
  EXPECT_NEAR(p.GetVertexAt(2).x, 10000, 1e-9);
  EXPECT_NEAR(p.GetVertexAt(2).y, 6000, 1e-9);
  EXPECT_EQ(List(free, false), std::vector<int32_t>{Index(other)});
}

TEST_F(HandleTest, JoinedEndDraggedAwayMovesTheNetwork) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  KDObjectHandle lateral = Pipe(1000, 0, 1000, 800);
  ASSERT_EQ(List(lateral, true), std::vector<int32_t>{Index(main)});
  // The main's end is joined: dragging it moves the (unselected) lateral's
  // start along and joins nothing new.
  AsModule([] {
    gSDK->DeselectAllObjects();
    return 0;
  });
  ASSERT_TRUE(Drag(main, 1, 1200, -100));
  EXPECT_NEAR(WorldPath(lateral).GetVertexAt(0).x, 1200, 1e-9);
  EXPECT_NEAR(WorldPath(lateral).GetVertexAt(0).y, -100, 1e-9);
  EXPECT_EQ(List(main, false), std::vector<int32_t>{Index(lateral)});
  (void)source;
}

// While a joined end is dragged, the preview shows the pipe with that end at
// the cursor and the neighbour joined there following it; the release takes
// the preview away.
TEST_F(HandleTest, DraggedEndPreviewsTheObjectAndItsNeighbours) {
  POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  KDObjectHandle lateral = Pipe(1000, 0, 1000, 800);
  auto& state = ydhost::ToolState::Of(*host);
  // The polygons shown since the last clearing.
  auto shown = [&] {
    size_t from = 0;
    for (size_t i = 0; i < state.feedback.size(); ++i)
      if (state.feedback[i].op == "feedback clear") from = i + 1;
    std::vector<YDPolygon2D> polygons;
    for (size_t i = from; i < state.feedback.size(); ++i) {
      if (state.feedback[i].op.rfind("feedback 21 ", 0) != 0 || !state.feedback[i].object) continue;
      YDPolygon2D p;
      YDFC::YDObjects::YDPolygon2DObj(state.feedback[i].object).GetPolygon(p);
      polygons.push_back(p);
    }
    return polygons;
  };
  AsModule([&] {
    CProviderCursorHandles provider(nullptr, kPipeAlongKinds, kPipeEndKinds, true);
    ASSERT_TRUE(provider.OnHandleGrab(main, EControlPoint::EndPoint));
    ASSERT_TRUE(provider.OnHandleTrack(main, EControlPoint::EndPoint, YDFC::Math::YDPoint3D(1200, -100, 0)));
    const std::vector<YDPolygon2D> polygons = shown();
    ASSERT_EQ(polygons.size(), 2u);
    // The main with its end at the cursor, the lateral with its start there.
    EXPECT_NEAR(polygons[0].GetVertexAt(0).x, 0, 1e-9);
    EXPECT_NEAR(polygons[0].GetVertexAt(1).x, 1200, 1e-9);
    EXPECT_NEAR(polygons[0].GetVertexAt(1).y, -100, 1e-9);
    EXPECT_NEAR(polygons[1].GetVertexAt(0).x, 1200, 1e-9);
    EXPECT_NEAR(polygons[1].GetVertexAt(0).y, -100, 1e-9);
    EXPECT_NEAR(polygons[1].GetVertexAt(1).y, 800, 1e-9);
    // Through the interactive drawing: started again, then the outline as
    // temporary polygon 1 and the neighbour as 2.
    std::vector<std::string> ops;
    for (size_t i = state.feedback.size() - 4; i < state.feedback.size(); ++i) ops.push_back(state.feedback[i].op);
    EXPECT_EQ(ops, (std::vector<std::string>{"preview reset", "feedback clear", "feedback 21 1", "feedback 21 2"}));
    provider.OnHandleRelease(main, EControlPoint::EndPoint, YDFC::Math::YDPoint3D(1200, -100, 0));
    EXPECT_TRUE(shown().empty());
  });
  (void)lateral;
}

// The pipe tool's status: the plain path value until a point is down and a
// later click landed on something to join, then the snapped value; a
// restarted path gives the plain value back.
TEST_F(NetworkTest, ThePipeToolsStatusFollowsTheSnappedEnd) {
  POC(0, 0);
  POC(3000, 0);
  auto& state = ydhost::ToolState::Of(*host);
  state.status[644] = 44;
  state.status[649] = 49;
  auto status = [&] {
    Yardlow::Extension::ToolMessage ask(105);
    return Tool().Send(ask);
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationPipeTool")));
  EXPECT_EQ(status(), 49);
  Tool().Move(WorldPt3{0, 0, 0});
  Tool().Click(WorldPt3{0, 0, 0});
  EXPECT_EQ(status(), 49);
  Tool().Click(WorldPt3{1500, 700, 0});  // nothing there
  EXPECT_EQ(status(), 49);
  Tool().Click(WorldPt3{3000, 0, 0});
  EXPECT_EQ(status(), 44);
  Yardlow::Extension::ToolPointRemovedMessage restart(106);
  restart.fFlag = true;
  Tool().Send(restart);
  EXPECT_EQ(status(), 49);
  Tool().End();
}

// Dragging an object as a whole: the dragged pipe shows itself moved, an
// unselected pipe joined at its end has that end following and a selected
// one moves whole; a lone unjoined outlet highlights what it would join at
// the cursor, but not when more is selected; the host drawing the drag
// itself (the flag) and another message draw nothing.
TEST_F(HandleTest, DraggingAnObjectPreviewsItsNetwork) {
  POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  KDObjectHandle lateral = Pipe(1000, 0, 1000, 800);
  KDObjectHandle loose = UseTool(u"IrrigationOutletTool", {{5000, 5000}});
  ASSERT_TRUE(main && lateral && loose);
  auto& state = ydhost::ToolState::Of(*host);
  auto select = [&](std::vector<KDObjectHandle> objects) {
    AsModule([&] {
      gSDK->DeselectAllObjects();
      for (KDObjectHandle h : objects) JD_SetObjectSelected(gHostCallBack, h, true);
    });
  };
  auto drag = [&](KDObjectHandle h, WorldPt3 from, WorldPt3 to, uint8_t flag) {
    state.Reset();
    state.AddPoint(from);
    state.SetCurrentPoint(to);
    Yardlow::Extension::ParametricDragMessage m(69, h);
    m.fFlag = flag;
    return ydhost::Extensions::Of(*host).SendParametric(h, m);
  };
  auto shown = [&] {
    size_t from = 0;
    for (size_t i = 0; i < state.feedback.size(); ++i)
      if (state.feedback[i].op == "feedback clear") from = i + 1;
    std::vector<std::vector<std::pair<double, double>>> polygons;
    for (size_t i = from; i < state.feedback.size(); ++i) {
      if (state.feedback[i].op.rfind("feedback 21 ", 0) != 0 || !state.feedback[i].object) continue;
      YDPolygon2D p;
      AsModule([&] { YDFC::YDObjects::YDPolygon2DObj(state.feedback[i].object).GetPolygon(p); });
      std::vector<std::pair<double, double>> v;
      for (size_t k = 0; k < p.GetVertexCount(); ++k) v.push_back({p.GetVertexAt(k).x, p.GetVertexAt(k).y});
      polygons.push_back(v);
    }
    return polygons;
  };
  using Shape = std::vector<std::vector<std::pair<double, double>>>;
  select({main});
  EXPECT_EQ(drag(main, {500, 0, 0}, {500, 500, 0}, 0), -8);
  EXPECT_EQ(shown(), (Shape{{{0, 500}, {1000, 500}}, {{1000, 500}, {1000, 800}}}));
  select({main, lateral});
  EXPECT_EQ(drag(main, {500, 0, 0}, {500, 500, 0}, 0), -8);
  EXPECT_EQ(shown(), (Shape{{{0, 500}, {1000, 500}}, {{1000, 500}, {1000, 1300}}}));
  // The outlet alone, its cursor on the main pipe's body.
  select({loose});
  EXPECT_EQ(drag(loose, {5000, 5000, 0}, {500, 0, 0}, 0), 0);
  EXPECT_EQ(Highlighted(), (std::vector<ydhost::ObjectId>{ydhost::Document::IdOf(main)}));
  EXPECT_TRUE(shown().empty());
  select({loose, lateral});
  AsModule([] { gSDK->ClearHighlights(); });
  EXPECT_EQ(drag(loose, {5000, 5000, 0}, {500, 0, 0}, 0), 0);
  EXPECT_TRUE(Highlighted().empty());
  // Drawn by the host, or not a drag.
  select({main});
  EXPECT_EQ(drag(main, {500, 0, 0}, {500, 500, 0}, 1), 0);
  EXPECT_TRUE(state.feedback.empty());
  Yardlow::Extension::ParametricMessage plain(69, main);
  EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(main, plain), -8);
  EXPECT_TRUE(state.feedback.empty());
}

TEST_F(HandleTest, PopupDetachesOneSideInOneUndoStep) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  KDObjectHandle lateral = Pipe(1000, 0, 1000, 800);
  const size_t depth = host->Doc().UndoDepth();
  AsModule([&] {
    auto* provider = new CProviderCursorHandles(nullptr, kPipeAlongKinds, kPipeEndKinds, true);
    EXPECT_EQ(provider->GetHandleMode(main, EControlPoint::StartPoint), 2);
    EXPECT_EQ(provider->GetHandleMode(lateral, EControlPoint::EndPoint), 0);
    EXPECT_EQ(provider->GetHandleMode(main, EControlPoint::ConnectionPt), 3);
    EXPECT_FALSE(provider->HasPopup(EControlPoint::WarningPt));
    provider->OnHandlePopupItem(main, EControlPoint::EndPoint);
    delete provider;
    return 0;
  });
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 1);
  EXPECT_TRUE(List(main, false).empty());
  EXPECT_TRUE(List(lateral, true).empty());
  EXPECT_EQ(List(main, true), std::vector<int32_t>{Index(source)});
  ASSERT_TRUE(host->Doc().Undo());
  EXPECT_EQ(List(main, false), std::vector<int32_t>{Index(lateral)});
  EXPECT_EQ(List(lateral, true), std::vector<int32_t>{Index(main)});
}

// The user opens the pop-up of a joined pipe end on the host and chooses its
// detach item; the host sees the handles' modes as the provider gives them.
TEST_F(HandleTest, ThePopupReachedThroughTheHostDetachesTheEnd) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  KDObjectHandle lateral = Pipe(1000, 0, 1000, 800);
  const ydhost::ObjectId id = ydhost::Document::IdOf(main);
  auto* handles = dynamic_cast<Yardlow::Extension::IProviderCursorHandles*>(
      ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderCursorHandles));
  ASSERT_NE(handles, nullptr);
  AsModule([&] {
    Yardlow::Extension::CursorHandleMessage m;
    m.object = main;
    for (auto [clientID, mode] : {std::pair{EControlPoint::StartPoint, 2}, {EControlPoint::EndPoint, 2}, {EControlPoint::WarningPt, 1}}) {
      m.clientID = clientID;
      EXPECT_EQ(handles->GetHandleMode(m), mode) << clientID;
      // The base's yes/no questions answer no.
      EXPECT_FALSE(handles->DefaultQuery(m)) << clientID;
    }
    return 0;
  });
  ydhost::HandlePopupShown shown;
  std::string error;
  ASSERT_TRUE(ydhost::ShowHandlePopup(*host, id, 1, shown, &error)) << error;
  EXPECT_EQ(shown.first, 0xD0000);
  EXPECT_EQ(shown.second, 0x200010);
  ASSERT_EQ(shown.items.size(), 1u);
  EXPECT_EQ(shown.items[0].identifier, u"DetachFromPipeNetwork");
  EXPECT_TRUE(shown.items[0].third.empty());
  EXPECT_FALSE(ydhost::ChooseHandlePopupItem(*host, id, 1, u"NoSuchItem"));
  EXPECT_EQ(List(main, false), std::vector<int32_t>{Index(lateral)});
  const size_t depth = host->Doc().UndoDepth();
  ASSERT_TRUE(ydhost::ChooseHandlePopupItem(*host, id, 1, u"DetachFromPipeNetwork", &error)) << error;
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 1);
  EXPECT_TRUE(List(main, false).empty());
  EXPECT_TRUE(List(lateral, true).empty());
  EXPECT_EQ(List(main, true), std::vector<int32_t>{Index(source)});
}

}  // namespace

namespace {

// The outlines a drag preview draws for a neighbour.
TEST_F(NetworkTest, PreviewOutlines) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {100, 0}, {100, 100}});
  KDObjectHandle source = POC(500, 500);
  AsModule([&] {
    CConnectedObjPreviewPolygon preview(pipe);
    struct Case {
      bool fromStart;
      double x, y;
      size_t moved;  // the vertex that moves
    } cases[] = {{true, -5, 7, 0}, {false, 120, 130, 2}};
    for (const Case& c : cases) {
      const YDPolygon2D p = preview.GetPolygonWithMovedEnd(c.fromStart, YDPoint2D(c.x, c.y));
      EXPECT_EQ(p.GetVertexCount(), 3u);
      if (p.GetVertexCount() != 3) continue;
      EXPECT_EQ(p.GetVertexAt(c.moved), YDPoint2D(c.x, c.y));
      EXPECT_EQ(p.GetVertexAt(1), YDPoint2D(100, 0));
      EXPECT_EQ(p.GetVertexAt(2 - c.moved), c.fromStart ? YDPoint2D(100, 100) : YDPoint2D(0, 0));
    }
    const YDPolygon2D moved = preview.GetMovedPolygon(YDPoint2D(10, -20));
    EXPECT_EQ(moved.GetVertexCount(), 3u);
    if (moved.GetVertexCount() == 3) {
      EXPECT_EQ(moved.GetVertexAt(0), YDPoint2D(10, -20));
      EXPECT_EQ(moved.GetVertexAt(2), YDPoint2D(110, 80));
    }
    // A point object has no path to preview.
    EXPECT_EQ(CConnectedObjPreviewPolygon(source).GetMovedPolygon(YDPoint2D(1, 1)).GetVertexCount(), 0u);
    return 0;
  });
}

}  // namespace

namespace {

// Leaving the network: an object drops every unselected neighbour (a
// selected one moves with it and stays joined); a reversed pipe swaps its
// lists; a neighbour's new elevation reaches the facing pipe end.
TEST_F(NetworkTest, DisconnectReverseAndElevation) {
  KDObjectHandle source = POC(0, 0);
  KDObjectHandle main = Pipe(0, 0, 1000, 0);
  KDObjectHandle lateral = Pipe(1000, 0, 1000, 800);
  AsModule([&] {
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, main, true);
    JD_SetObjectSelected(gHostCallBack, source, true);
    CConnectedObjUpdater(main).DisconnectFromNeighbours();
    return 0;
  });
  // The lateral was not selected: it is gone from the main's lists and
  // the main from its; the selected source stays.
  EXPECT_TRUE(List(main, false).empty());
  EXPECT_TRUE(List(lateral, true).empty());
  EXPECT_EQ(List(main, true), std::vector<int32_t>{Index(source)});
  EXPECT_EQ(List(source, true), std::vector<int32_t>{Index(main)});

  AsModule([&] {
    CConnectedObjUpdater(main).ReverseDirection();
    return 0;
  });
  EXPECT_TRUE(List(main, true).empty());
  EXPECT_EQ(List(main, false), std::vector<int32_t>{Index(source)});

  // Reversed, the main's last vertex meets the source: its new elevation
  // is the main's starting elevation.
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj(main).SetParamBool("__IsFlowDirectionReversed", true);
    CConnectedObjUpdater(main).SetConnectionElevation(Index(source), 4);
    EXPECT_NEAR(YDFC::YDObjects::YDParametricObj(main).GetParamReal("Starting Elevation"), 4, 1e-12);
    EXPECT_NEAR(YDFC::YDObjects::YDParametricObj(main).GetParamReal("Ending Elevation"), 0, 1e-12);
    // A pipe that does not list the index is left alone.
    CConnectedObjUpdater(lateral).SetConnectionElevation(Index(source), 9);
    EXPECT_NEAR(YDFC::YDObjects::YDParametricObj(lateral).GetParamReal("Starting Elevation"), 0, 1e-12);
    return 0;
  });
}

}  // namespace
