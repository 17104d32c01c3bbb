// A pipe's own control points through the host: sleeve ends, jumps, hidden
// crossings and label points numbered from 0, the path's start and end after
// them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CalcFixture.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "data/ObjConnected.h"
#include "network/Crossings.h"
#include "network/ObjectSinks.h"
#include "pipe/PipeCursorHandles.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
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

// The size and flow labels of a pipe running north: turned to read along
// the flow, half a text height on either side of the pipe's middle (the
// size on the right of the flow, the flow on its left), the flow twice in
// the two report classes of which the document shows one; a reversed flow
// swaps the sides.
TEST_F(PipeControlPointsTest, LabelsReadAlongThePipeOnItsTwoSides) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{300, 0}, {300, 2000}}, 1);
  ASSERT_TRUE(pipe);
  struct SLabel {
    std::string cls;
    double x, y, width, height;
  };
  auto labels = [&](bool reversed) {
    return AsModule([&] {
      YDFC::YDObjects::YDParametricObj p(pipe);
      p.SetParamBool("Show Nominal Diameter", true);
      p.SetParamBool("Show Flow", true);
      p.SetParamBool("__IsFlowDirectionReversed", reversed);
      p.SetParamReal("Flow", 30);
      p.SetParamReal("Calc Flow", 12);
      gSDK->ResetObject(pipe);
      const YDFC::Math::YDTransformMatrix m = Data::CObjConnected(pipe).GetMatrix();
      std::vector<SLabel> found;
      for (KDObjectHandle o = gSDK->GetFirstMemberObject(pipe); o; o = gSDK->GetNextObject(o)) {
        if (gSDK->GetObjectType(o) != 10) continue;
        WorldRect r{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
        gSDK->GetObjectBounds(o, r);
        const YDPoint2D a = m.TransformPoint2D(YDPoint2D(r.left, r.top));
        const YDPoint2D b = m.TransformPoint2D(YDPoint2D(r.right, r.bottom));
        found.push_back({YDFC::YDObjects::YDClass(YDFC::YDObjects::YDObject(o).GetObjectClass())
                             .GetClassName()
                             .GetStdString(),
                         (a.x + b.x) / 2, (a.y + b.y) / 2, std::abs(a.x - b.x), std::abs(a.y - b.y)});
      }
      return found;
    });
  };
  for (bool reversed : {false, true}) {
    const auto found = labels(reversed);
    ASSERT_EQ(found.size(), 3u) << reversed;
    const double right = reversed ? -1 : 1;
    int design = 0, calculated = 0;
    for (const SLabel& l : found) {
      SCOPED_TRACE(l.cls + (reversed ? " reversed" : ""));
      // Turned a quarter: the text runs along the pipe.
      EXPECT_GT(l.height, l.width);
      EXPECT_NEAR(l.y, 1000, 1e-6);
      const bool size = l.cls.find("Report") == std::string::npos;
      // Half the text's own height (its width across the pipe) beside it.
      EXPECT_NEAR(l.x - 300, (size ? 0.5 : -0.5) * right * l.width, 1e-6);
      design += l.cls == "Irrigation-Report-Design";
      calculated += l.cls == "Irrigation-Report-Calculated";
    }
    EXPECT_EQ(design, 1);
    EXPECT_EQ(calculated, 1);
  }
  // The calculated class is hidden where the views look, not only in the
  // value the module reads.
  AsModule([&] {
    const int32_t index = YDFC::YDObjects::YDClass::GetClassIndex(TXString("Irrigation-Report-Calculated"));
    ASSERT_NE(index, -1);
    EXPECT_EQ(JD_GetClassShortValue(gHostCallBack, index), -1);
    EXPECT_FALSE(JD_GetClassVisibility(gHostCallBack, index));
  });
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

// The jump's pop-up offers "HideJump": the crossing becomes hidden, the pipe
// runs straight across it and shows a hidden-crossing point there, whose
// pop-up offers "ShowJump" and brings the jump back with its last radius;
// each is one undo step. A hidden crossing's point cannot be dragged.
TEST_F(PipeControlPointsTest, JumpPopupHidesAndShowsTheJump) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 2);
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{500, -500}, {500, 500}}, 2);
  ASSERT_TRUE(first && second);
  const auto* jump = WithId(Points(second), kPipeJumpFirst);
  ASSERT_TRUE(jump);
  // A control point's distance from the crossing (500, 0), in the world.
  auto from = [&](const ydhost::ControlPoint* p) {
    const YDPoint2D world = AsModule([&] {
      return Data::CObjConnected(second).GetMatrix().TransformPoint2D(YDPoint2D(p->position.x, p->position.y));
    });
    return std::hypot(world.x - 500, world.y);
  };
  // The radius the crossing keeps from the jump drawn over it.
  const double radius = AsModule([&] {
    const std::vector<SPipeCrossing> crossings = ReadCrossings(second);
    return crossings.empty() ? 0.0 : crossings[0].jumpRadius;
  });
  ASSERT_GT(radius, 1);
  auto popup = [&](int32_t id) {
    return AsModule([&] {
      CProviderPipeCursorHandles provider(nullptr);
      HandlePopupItems items;
      provider.BuildHandlePopup(second, id, items);
      int32_t a = 0, b = 0;
      EXPECT_TRUE(provider.GetHandlePopupLayout(second, id, a, b));
      EXPECT_EQ(a, 0xD0000);
      EXPECT_EQ(b, 0x200010);
      return items;
    });
  };
  auto choose = [&](int32_t id) {
    AsModule([&] {
      CProviderPipeCursorHandles provider(nullptr);
      provider.OnHandlePopupItem(second, id);
    });
  };
  const HandlePopupItems hide = popup(kPipeJumpFirst);
  ASSERT_EQ(hide.size(), 1u);
  EXPECT_EQ(hide[0].identifier.GetStdString(), "HideJump");
  EXPECT_EQ(hide[0].title.GetStdString(), "Hide Jump");
  EXPECT_TRUE(hide[0].third.IsEmpty());
  const size_t depth = host->Doc().UndoDepth();
  choose(kPipeJumpFirst);
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 1);
  auto hidden = Points(second);
  EXPECT_EQ(WithId(hidden, kPipeJumpFirst), nullptr) << ::testing::PrintToString(Ids(hidden));
  const auto* crossing = WithId(hidden, kPipeHiddenJumpFirst);
  ASSERT_TRUE(crossing) << ::testing::PrintToString(Ids(hidden));
  EXPECT_NEAR(from(crossing), 0, 1e-6);
  AsModule([&] {
    CProviderPipeCursorHandles provider(nullptr);
    EXPECT_EQ(provider.GetHandleMode(second, kPipeHiddenJumpFirst), 3);
    EXPECT_EQ(provider.GetHandleMode(second, kPipeJumpFirst), 2);
    EXPECT_FALSE(provider.OnHandleGrab(second, kPipeHiddenJumpFirst));
  });

  const HandlePopupItems show = popup(kPipeHiddenJumpFirst);
  ASSERT_EQ(show.size(), 1u);
  EXPECT_EQ(show[0].identifier.GetStdString(), "ShowJump");
  EXPECT_EQ(show[0].title.GetStdString(), "Show Jump");
  choose(kPipeHiddenJumpFirst);
  const auto shown = Points(second);
  const auto* back = WithId(shown, kPipeJumpFirst);
  ASSERT_TRUE(back) << ::testing::PrintToString(Ids(shown));
  EXPECT_EQ(WithId(shown, kPipeHiddenJumpFirst), nullptr);
  EXPECT_NEAR(from(back), radius, 1e-6);
  // Undoing the show hides the crossing again.
  auto hiddenFlag = [&] {
    return AsModule([&] {
      const std::vector<SPipeCrossing> crossings = ReadCrossings(second);
      return !crossings.empty() && crossings[0].hidden;
    });
  };
  EXPECT_FALSE(hiddenFlag());
  ASSERT_TRUE(host->Doc().Undo());
  EXPECT_TRUE(hiddenFlag());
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
