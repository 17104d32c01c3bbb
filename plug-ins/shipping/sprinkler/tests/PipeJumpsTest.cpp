// Pipe jumps: the pipe whose regeneration finds a crossing draws an arc over
// it (cut out of its path), the other keeps the crossing hidden; kept jumps
// keep their handle, jumps of crossings that are gone are dropped.
#include <cmath>
#include <limits>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "network/Crossings.h"
#include "ydfc/tools/TaggedData.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydhost/Extensions.h"

namespace {

using namespace Irrigation;
using namespace Irrigation::Extensions;
using YDFC::Math::YDPoint2D;

class PipeJumpsTest : public SprinklerTest {
 protected:
  KDObjectHandle StraightPipe(double x0, double y0, double x1, double y1) {
    return ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{x0, y0, 0}, {x1, y1, 0}});
  }
  double Scale() {
    return AsModule([&] {
      double scale = 1;
      JD_GetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), &scale);
      return scale;
    });
  }
  // The arcs and path pieces the pipe's regeneration drew.
  std::pair<int, int> Drawn(KDObjectHandle pipe) {
    return AsModule([&] {
      int arcs = 0, pieces = 0;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(pipe); m; m = gSDK->GetNextObject(m)) {
        if (gSDK->GetObjectType(m) == 6) ++arcs;
        if (gSDK->GetObjectType(m) == 5) ++pieces;
      }
      return std::make_pair(arcs, pieces);
    });
  }
  // The first and last vertex of every path piece drawn.
  std::vector<YDPoint2D> PieceEnds(KDObjectHandle pipe) {
    return AsModule([&] {
      std::vector<YDPoint2D> ends;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(pipe); m; m = gSDK->GetNextObject(m)) {
        if (gSDK->GetObjectType(m) != 5) continue;
        YDFC::Math::YDPolygon2D p;
        YDFC::YDObjects::YDPolygon2DObj(m).GetPolygon(p);
        ends.push_back(p.GetVertexAt(0));
        ends.push_back(p.GetVertexAt(p.GetVertexCount() - 1));
      }
      return ends;
    });
  }
  // The stored jumps with their points in world coordinates.
  std::vector<SStoredJump> Jumps(KDObjectHandle pipe) {
    return AsModule([&] {
      std::vector<SStoredJump> jumps = ReadStoredJumps(pipe);
      const auto matrix = Data::CObjConnected(pipe).GetMatrix();
      for (SStoredJump& j : jumps) {
        j.crossing = matrix.TransformPoint2D(j.crossing);
        j.handle = matrix.TransformPoint2D(j.handle);
      }
      return jumps;
    });
  }
  void Regenerate(KDObjectHandle pipe) {
    AsModule([&] { gSDK->ResetObject(pipe); });
  }
};

TEST_F(PipeJumpsTest, TheLaterPipeJumpsTheEarlierOne) {
  const double s = Scale();
  KDObjectHandle first = StraightPipe(0, 0, 200, 0);
  KDObjectHandle second = StraightPipe(50, -100, 50, 100);
  // The first keeps the crossing hidden and draws its path whole.
  EXPECT_EQ(Drawn(first), std::make_pair(0, 1));
  EXPECT_TRUE(Jumps(first).empty());
  AsModule([&] {
    const auto theirs = ReadCrossings(first);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_TRUE(theirs[0].hidden);
  });
  // The second: its path in two pieces and one arc, the handle at the
  // middle of the arc, 10 √2 s from the crossing.
  EXPECT_EQ(Drawn(second), std::make_pair(1, 2));
  auto jumps = Jumps(second);
  ASSERT_EQ(jumps.size(), 1u);
  const double r = 10 * std::sqrt(2.0) * s;
  EXPECT_NEAR(jumps[0].crossing.x, 50, 1e-9);
  EXPECT_NEAR(jumps[0].crossing.y, 0, 1e-9);
  EXPECT_NEAR(jumps[0].handle.x, 50 + r, 1e-6);
  EXPECT_NEAR(jumps[0].handle.y, 0, 1e-6);
  EXPECT_NEAR(jumps[0].distance, 100, 1e-9);
  AsModule([&] {
    const auto mine = ReadCrossings(second);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_NEAR(mine[0].jumpRadius, r, 1e-6);
  });
  // Regenerated with its crossing in place: the jump and its handle stay.
  AsModule([&] {
    std::vector<SStoredJump> moved = ReadStoredJumps(second);
    moved[0].handle = moved[0].crossing + YDPoint2D(-20 * s, 0);  // as a drag leaves it
    WriteStoredJumps(second, moved);
  });
  Regenerate(second);
  EXPECT_EQ(Drawn(second), std::make_pair(1, 2));
  jumps = Jumps(second);
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_NEAR(jumps[0].handle.x, 50 - 20 * s, 1e-6);
  EXPECT_NEAR(jumps[0].handle.y, 0, 1e-6);
  // The crossing gone with the other pipe: no jump any more.
  AsModule([&] { YDFC::YDObjects::YDObject::DeleteObject(first, false); });
  Regenerate(second);
  EXPECT_EQ(Drawn(second), std::make_pair(0, 1));
  EXPECT_TRUE(Jumps(second).empty());
}

// A pipe jumping two crossings on different legs: the second circle is met
// on the pipe's path and cuts only the piece it stands on, not the leg that
// the first cut left running past beneath it.
TEST_F(PipeJumpsTest, EachJumpCutsOnlyThePieceItStandsOn) {
  StraightPipe(900, -100, 900, 100);
  StraightPipe(300, 300, 300, 500);
  KDObjectHandle u = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(
      u"IrrigationPipe", {{0, 0, 0}, {1000, 0, 0}, {1000, 400, 0}, {0, 400, 0}});
  ASSERT_TRUE(u);
  EXPECT_EQ(Drawn(u), std::make_pair(2, 3));
  const auto jumps = Jumps(u);
  ASSERT_EQ(jumps.size(), 2u);
  // No piece ends on the bottom leg away from the first jump.
  for (const YDPoint2D& end : PieceEnds(u))
    EXPECT_FALSE(std::fabs(end.y) < 1e-6 && end.x > 1 && end.x < 800) << end.x << " " << end.y;
}

// Two crossings whose jump circles overlap: the second circle enters the
// piece it stands on inside the first jump's gap, so it does not both enter
// and leave any piece, and that crossing is drawn without a jump.
TEST_F(PipeJumpsTest, AJumpCircleThatLeavesNoPieceDrawsNoJump) {
  const double r = 10 * std::sqrt(2.0) * Scale();
  StraightPipe(50, -100, 50, 100);
  StraightPipe(50 + 1.5 * r, -100, 50 + 1.5 * r, 100);
  KDObjectHandle later = StraightPipe(0, 0, 100 + 4 * r, 0);
  ASSERT_TRUE(later);
  EXPECT_EQ(Drawn(later), std::make_pair(1, 2));
  const auto jumps = Jumps(later);
  ASSERT_EQ(jumps.size(), 1u);
  // The pieces left run up to the one jump's circle and no further.
  for (const YDPoint2D& end : PieceEnds(later)) EXPECT_GE(std::fabs(end.x - jumps[0].crossing.x), r - 1e-6) << end.x;
}

// A pipe at 45 degrees: the default apex lies on the pipe itself, so the
// jump goes to the perpendicular side.
TEST_F(PipeJumpsTest, ApexOnThePipeTurnsPerpendicular) {
  const double s = Scale();
  StraightPipe(0, 50, 200, 50);
  KDObjectHandle diagonal = StraightPipe(0, 0, 100, 100);
  const auto jumps = Jumps(diagonal);
  ASSERT_EQ(jumps.size(), 1u);
  // The direction of travel (1, 1) turned clockwise: (1, -1).
  EXPECT_NEAR(jumps[0].handle.x, 50 + 10 * s, 1e-6);
  EXPECT_NEAR(jumps[0].handle.y, 50 - 10 * s, 1e-6);
}

// Stored jumps and crossing records are read as stored: a jump of every
// whole five values (a trailing partial entry is none), the values as they
// are, and a crossing's jump radius as written.
TEST_F(PipeJumpsTest, StoredJumpsAndRadiiAreReadAsStored) {
  KDObjectHandle first = StraightPipe(0, 0, 200, 0);
  KDObjectHandle second = StraightPipe(50, -100, 50, 100);
  AsModule([&] {
    YDFC::Tools::CTaggedDataContainer data(second, Data::kNetworkDataTag);
    YDFC::Tools::CTaggedDatamark jumps = data.CreateRealTag(Data::kJumpPointsItem, 12);
    const double values[12] = {1, 2, 3, 4, 5, std::nan(""), 2, 3, 4, 5, 9, 9};
    for (int32_t i = 0; i < 12; ++i) jumps.SetDoubleAt(i, values[i]);
    const auto read = ReadStoredJumps(second);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].handle.y, 4);
    EXPECT_EQ(read[0].distance, 5);
    EXPECT_TRUE(std::isnan(read[1].crossing.x));
    EXPECT_EQ(read[1].distance, 5);
    // No crossing index stored: 0.
    EXPECT_EQ(read[1].number, 0);
    // The first crossed object's jump radius (item 12).
    const int32_t crossed = Data::kFirstCrossingItem;
    ASSERT_EQ(data.GetTag(YDFC::Tools::kTaggedDataReal, crossed).GetSize(), 1);
    YDFC::Tools::CTaggedDatamark radius = data.GetTag(YDFC::Tools::kTaggedDataReal, crossed + 3);
    radius.SetDoubleAt(0, -4);
    const auto crossings = ReadCrossings(second);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0].jumpRadius, -4);
    radius.SetDoubleAt(0, 7);
    EXPECT_EQ(ReadCrossings(second)[0].jumpRadius, 7);
  });
  (void)first;
}

}  // namespace

// A path crossing itself jumps at its first passage; shown at the second as
// well, each passage keeps its own jump (told apart by the distance along
// the path) when the pipe is regenerated.
TEST_F(PipeJumpsTest, APathCrossingItselfJumpsAtEachShownPassage) {
  KDObjectHandle loop = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(
      u"IrrigationPipe", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {20, -60, 0}});
  auto distances = [&] {
    std::vector<double> out;
    for (const SStoredJump& j : Jumps(loop)) out.push_back(j.distance);
    return out;
  };
  EXPECT_EQ(Drawn(loop).first, 1);
  ASSERT_EQ(distances().size(), 1u);
  EXPECT_NEAR(distances()[0], 50, 1e-6);
  AsModule([&] {
    std::vector<Extensions::SPipeCrossing> list = ReadCrossings(loop);
    for (Extensions::SPipeCrossing& c : list) c.hidden = false;
    WriteCrossings(loop, list);
    Irrigation::Data::CObjPipe pipe(loop);
    pipe.SetCrossingsFrozen(true);
    pipe.Save();
  });
  Regenerate(loop);
  const std::vector<SStoredJump> before = Jumps(loop);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_NEAR(before[0].distance, 50, 1e-6);
  EXPECT_NEAR(before[1].distance, 200 + std::hypot(50, 100), 1e-6);
  EXPECT_EQ(Drawn(loop).first, 2);
  // The stored order does not matter.
  AsModule([&] {
    std::vector<SStoredJump> reversed = ReadStoredJumps(loop);
    std::swap(reversed[0], reversed[1]);
    WriteStoredJumps(loop, reversed);
  });
  Regenerate(loop);
  std::vector<SStoredJump> after = Jumps(loop);
  ASSERT_EQ(after.size(), 2u);
  if (after[0].distance > after[1].distance) std::swap(after[0], after[1]);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(after[i].distance, before[i].distance, 1e-6) << i;
    EXPECT_NEAR(after[i].handle.x, before[i].handle.x, 1e-6) << i;
    EXPECT_NEAR(after[i].handle.y, before[i].handle.y, 1e-6) << i;
  }
}
