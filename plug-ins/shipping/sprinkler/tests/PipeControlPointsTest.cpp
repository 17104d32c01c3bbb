// A pipe's own control points through the host: sleeve ends, jumps, hidden
// crossings and label points numbered from 0, the path's start and end after
// them.
#include <algorithm>
#include <vector>

#include "CalcFixture.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "data/ObjConnected.h"
#include "network/ObjectSinks.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Document.h"
#include "ydhost/Providers.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation;
using namespace Irrigation::Extensions;
using YDFC::Math::YDPoint2D;

class PipeControlPointsTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    AsModule([&] { Units().GetAutoCalculation(); });
    Units().SetAutoCalculation(false);
  }
  std::vector<ydhost::ControlPoint> Points(KDObjectHandle h) {
    const auto* points = ydhost::ControlPoints(*host, ydhost::Document::IdOf(h));
    return points ? *points : std::vector<ydhost::ControlPoint>();
  }
  static std::vector<int32_t> Ids(const std::vector<ydhost::ControlPoint>& points) {
    std::vector<int32_t> ids;
    for (const auto& p : points) ids.push_back(p.clientID);
    return ids;
  }
  static const ydhost::ControlPoint* WithId(const std::vector<ydhost::ControlPoint>& points, int32_t id) {
    for (const auto& p : points)
      if (p.clientID == id) return &p;
    return nullptr;
  }
};

// Two sleeves and the size label: the four sleeve ends (305 on), the size
// label point at its stored place, then the path's start and end.
TEST_F(PipeControlPointsTest, SleeveEndsAndLabelPointComeFirst) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 1);
  ASSERT_TRUE(pipe);
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj p(pipe);
    p.SetParamLong("Sleeve Quantity", 2);
    p.SetParamBool("Show Nominal Diameter", true);
    p.SetParamBool("Show Flow", false);
    gSDK->ResetObject(pipe);
  });
  const auto points = Points(pipe);
  const std::vector<int32_t> ids = Ids(points);
  ASSERT_GE(ids.size(), 7u);
  EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 7),
            (std::vector<int32_t>{kPipeSleeveFirst, kPipeSleeveFirst + 1, kPipeSleeveFirst + 2, kPipeSleeveFirst + 3,
                                  kDiameterPt, kStartPoint, kEndPoint}));
  const auto label = AsModule([&] {
    YDFC::YDObjects::YDParametricObj p(pipe);
    return YDPoint2D(p.GetParamReal("__ControlPtDiameterX"), p.GetParamReal("__ControlPtDiameterY"));
  });
  EXPECT_NEAR(points[4].position.x, label.x, 1e-9);
  EXPECT_NEAR(points[4].position.y, label.y, 1e-9);
  EXPECT_NE(label.y, 0);
  // The sleeve ends lie at the sleeves' stations along the path.
  const auto sleeves = AsModule([&] { return Data::CObjPipe(pipe).GetSleeves(); });
  ASSERT_EQ(sleeves.size(), 2u);
  const YDPoint2D start = AsModule([&] { return Data::CObjPipe(pipe).GetPath().GetVertexAt(0); });
  EXPECT_NEAR(points[0].position.x - start.x, sleeves[0].start, 1e-6);
  EXPECT_NEAR(points[3].position.x - start.x, sleeves[1].end, 1e-6);
  // Without labels and sleeves only the path's points remain.
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj p(pipe);
    p.SetParamLong("Sleeve Quantity", 0);
    p.SetParamBool("Show Nominal Diameter", false);
    gSDK->ResetObject(pipe);
  });
  const std::vector<int32_t> bare = Ids(Points(pipe));
  ASSERT_GE(bare.size(), 2u);
  EXPECT_EQ(bare[0], kStartPoint);
  EXPECT_EQ(bare[1], kEndPoint);
}

// Two crossing pipes: the later one jumps the crossing and gets the jump's
// handle (3 on); the earlier one keeps the crossing hidden and gets a point
// on it (104 on).
TEST_F(PipeControlPointsTest, JumpsAndHiddenCrossings) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 2);
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{500, -500}, {500, 500}}, 2);
  ASSERT_TRUE(first && second);
  const auto jumping = Points(second);
  const auto* jump = WithId(jumping, kPipeJumpFirst);
  ASSERT_TRUE(jump) << ::testing::PrintToString(Ids(jumping));
  EXPECT_EQ(jumping.front().clientID, kPipeJumpFirst);
  EXPECT_EQ(WithId(jumping, kPipeHiddenJumpFirst), nullptr);
  const auto hiding = Points(first);
  const auto* hidden = WithId(hiding, kPipeHiddenJumpFirst);
  ASSERT_TRUE(hidden) << ::testing::PrintToString(Ids(hiding));
  EXPECT_EQ(hiding.front().clientID, kPipeHiddenJumpFirst);
  const YDPoint2D world = AsModule([&] {
    return Data::CObjConnected(first).GetMatrix().TransformPoint2D(YDPoint2D(hidden->position.x, hidden->position.y));
  });
  EXPECT_NEAR(world.x, 500, 1e-6);
  EXPECT_NEAR(world.y, 0, 1e-6);
}

// The 2D lines of the pipe's profile group come into the pipe in its own
// frame, solid and with the byte attribute cleared; other members do not.
TEST_F(PipeControlPointsTest, ProfileLinesAreCopiedIntoThePipe) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{100, 200}, {1100, 200}}, 1);
  ASSERT_TRUE(pipe);
  const auto lines = AsModule([&] {
    KDObjectHandle profile = JD_CreateGroup(gHostCallBack);
    YDFC::YDObjects::YDLine2DObj line(YDPoint2D(150, 250), YDPoint2D(350, 250));
    line.GetObjectAttr().SetLineStyle(-3);
    line.GetObjectAttr().SetByteAttr(7);
    gSDK->AddObjectToContainer(line.GetHandle(), profile);
    YDFC::YDObjects::YDLocus2DObj locus(YDPoint2D(0, 0));
    gSDK->AddObjectToContainer(locus.GetHandle(), profile);
    EXPECT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, pipe, profile));
    gSDK->ResetObject(pipe);
    YDFC::Math::YDTransformMatrix m = Data::CObjConnected(pipe).GetMatrix();
    std::vector<std::pair<YDPoint2D, YDPoint2D>> found;
    for (KDObjectHandle o = gSDK->GetFirstMemberObject(pipe); o; o = gSDK->GetNextObject(o)) {
      if (!YDFC::YDObjects::YDLine2DObj::IsLine2DObject(o)) continue;
      YDFC::YDObjects::YDLine2DObj l(o);
      EXPECT_EQ(l.GetObjectAttr().GetByteAttr(), 0);
      YDPoint2D a, b;
      l.GetEndPoints(a, b);
      found.push_back({m.TransformPoint2D(a), m.TransformPoint2D(b)});
    }
    return found;
  });
  std::vector<std::pair<YDPoint2D, YDPoint2D>> copied;
  for (const auto& l : lines)
    if (l.first.IsNear(YDPoint2D(150, 250), 1e-6) && l.second.IsNear(YDPoint2D(350, 250), 1e-6)) copied.push_back(l);
  EXPECT_EQ(copied.size(), 1u);
}

}  // namespace
