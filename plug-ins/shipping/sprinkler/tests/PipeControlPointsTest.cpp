// A pipe's own control points through the host: sleeve ends, jumps, hidden
// crossings and label points numbered from 0, the path's start and end after
// them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "HostRoutines.h"
#include "IIrrigationUnits.h"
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
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"
#include "ydhost/Providers.h"
#include "ydhost/UIToolState.h"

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
  // What the host recorded of the tools' temporary drawing.
  std::vector<ydhost::UIFeedback>& Feedback() { return ydhost::ToolState::Of(*host).feedback; }
  bool FeedbackSince(size_t from, const std::string& op) {
    for (size_t i = from; i < Feedback().size(); ++i)
      if (Feedback()[i].op == op) return true;
    return false;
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
            (std::vector<int32_t>{EControlPoint::PipeSleeve, EControlPoint::PipeSleeve + 1, EControlPoint::PipeSleeve + 2, EControlPoint::PipeSleeve + 3,
                                  EControlPoint::DiameterPt, EControlPoint::StartPoint, EControlPoint::EndPoint}));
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
  EXPECT_EQ(bare[0], EControlPoint::StartPoint);
  EXPECT_EQ(bare[1], EControlPoint::EndPoint);
}

// The size and flow labels of a pipe running north: turned to read along
// the flow, half a text height on either side of the pipe's middle (the
// size on the right of the flow, the flow on its left), the flow twice in
// the two report classes of which the document shows one; a reversed flow
// swaps the sides and turns the texts with it, to read down the pipe.
TEST_F(PipeControlPointsTest, LabelsReadAlongThePipeOnItsTwoSides) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{300, 0}, {300, 2000}}, 1);
  ASSERT_TRUE(pipe);
  struct SLabel {
    std::string cls;
    double x, y, width, height, angle;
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
                         (a.x + b.x) / 2, (a.y + b.y) / 2, std::abs(a.x - b.x), std::abs(a.y - b.y),
                         host->Doc().Get(o)->text ? host->Doc().Get(o)->text->angle : 1e9});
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
      // Turned a quarter: the text runs along the pipe, read the way the
      // water flows (from the top down when it runs south).
      EXPECT_GT(l.height, l.width);
      EXPECT_NEAR(std::fmod(l.angle + 360, 360.0), reversed ? 270 : 90, 1e-6);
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
    EXPECT_EQ(JD_Routine963(gHostCallBack, index), -1);
    EXPECT_FALSE(JD_GetClassVisibility(gHostCallBack, index));
  });
}

// The units service withheld (its query fails): a pipe asking for both
// labels regenerates without any, and is still measured.
TEST_F(PipeControlPointsTest, APipeWithoutTheUnitsServiceDrawsNoLabels) {
  host->AddFactory(IID_IIrrigationUnits, []() -> IYDUnknown* { return nullptr; });
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{300, 0}, {300, 2000}}, 1);
  ASSERT_TRUE(pipe);
  const auto texts = AsModule([&] {
    YDFC::YDObjects::YDParametricObj p(pipe);
    p.SetParamBool("Show Nominal Diameter", true);
    p.SetParamBool("Show Flow", true);
    gSDK->ResetObject(pipe);
    int n = 0;
    for (KDObjectHandle o = gSDK->GetFirstMemberObject(pipe); o; o = gSDK->GetNextObject(o))
      n += gSDK->GetObjectType(o) == 10;
    return std::make_pair(n, p.GetParamReal("Length"));
  });
  host->RemoveFactory(IID_IIrrigationUnits);
  EXPECT_EQ(texts.first, 0);
  EXPECT_NEAR(texts.second, 2000, 1e-6);
}

// Two crossing pipes: the later one jumps the crossing and gets the jump's
// handle (3 on); the earlier one keeps the crossing hidden and gets a point
// on it (104 on).
TEST_F(PipeControlPointsTest, JumpsAndHiddenCrossings) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 2);
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{500, -500}, {500, 500}}, 2);
  ASSERT_TRUE(first && second);
  const auto jumping = Points(second);
  const auto* jump = WithId(jumping, EControlPoint::PipeJump);
  ASSERT_TRUE(jump) << ::testing::PrintToString(Ids(jumping));
  EXPECT_EQ(jumping.front().clientID, EControlPoint::PipeJump);
  EXPECT_EQ(WithId(jumping, EControlPoint::PipeHiddenJump), nullptr);
  const auto hiding = Points(first);
  const auto* hidden = WithId(hiding, EControlPoint::PipeHiddenJump);
  ASSERT_TRUE(hidden) << ::testing::PrintToString(Ids(hiding));
  EXPECT_EQ(hiding.front().clientID, EControlPoint::PipeHiddenJump);
  const YDPoint2D world = AsModule([&] {
    return Data::CObjConnected(first).GetMatrix().TransformPoint2D(YDPoint2D(hidden->position.x, hidden->position.y));
  });
  EXPECT_NEAR(world.x, 500, 1e-6);
  EXPECT_NEAR(world.y, 0, 1e-6);
}

// In plan the jumping pipe shows its cut path and the arc, not its 3D path
// running straight through the crossing; the 3D path is still there.
TEST_F(PipeControlPointsTest, PlanShowsTheCutPathNotThe3DPath) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 2);
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{500, -500}, {500, 500}}, 2);
  ASSERT_TRUE(first && second);
  const bool has3D = AsModule([&] {
    for (KDObjectHandle o = gSDK->GetFirstMemberObject(second); o; o = gSDK->GetNextObject(o))
      if (gSDK->GetObjectType(o) == 25) return true;
    return false;
  });
  EXPECT_TRUE(has3D);
  const std::string svg = ydhost::DumpSvg(host->Doc(), ydhost::SvgOptions{});
  EXPECT_EQ(svg.find("d=\"M500 -500 L500 500\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("d=\"M500 -500 L500 -14.1421\""), std::string::npos) << svg;
}

// The jump's pop-up offers "HideJump": the crossing becomes hidden, the pipe
// runs straight across it and shows a hidden-crossing point there, whose
// pop-up offers "ShowJump" and brings the jump back with its last radius;
// each is one undo step. A hidden crossing's point cannot be dragged.
TEST_F(PipeControlPointsTest, JumpPopupHidesAndShowsTheJump) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 2);
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{500, -500}, {500, 500}}, 2);
  ASSERT_TRUE(first && second);
  const auto* jump = WithId(Points(second), EControlPoint::PipeJump);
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
  const HandlePopupItems hide = popup(EControlPoint::PipeJump);
  ASSERT_EQ(hide.size(), 1u);
  EXPECT_EQ(hide[0].identifier.GetStdString(), "HideJump");
  EXPECT_EQ(hide[0].title.GetStdString(), "Hide Jump");
  EXPECT_TRUE(hide[0].third.IsEmpty());
  const size_t depth = host->Doc().UndoDepth();
  choose(EControlPoint::PipeJump);
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 1);
  auto hidden = Points(second);
  EXPECT_EQ(WithId(hidden, EControlPoint::PipeJump), nullptr) << ::testing::PrintToString(Ids(hidden));
  const auto* crossing = WithId(hidden, EControlPoint::PipeHiddenJump);
  ASSERT_TRUE(crossing) << ::testing::PrintToString(Ids(hidden));
  EXPECT_NEAR(from(crossing), 0, 1e-6);
  AsModule([&] {
    CProviderPipeCursorHandles provider(nullptr);
    EXPECT_EQ(provider.GetHandleMode(second, EControlPoint::PipeHiddenJump), 3);
    EXPECT_EQ(provider.GetHandleMode(second, EControlPoint::PipeJump), 2);
    EXPECT_FALSE(provider.OnHandleGrab(second, EControlPoint::PipeHiddenJump));
  });

  const HandlePopupItems show = popup(EControlPoint::PipeHiddenJump);
  ASSERT_EQ(show.size(), 1u);
  EXPECT_EQ(show[0].identifier.GetStdString(), "ShowJump");
  EXPECT_EQ(show[0].title.GetStdString(), "Show Jump");
  choose(EControlPoint::PipeHiddenJump);
  const auto shown = Points(second);
  const auto* back = WithId(shown, EControlPoint::PipeJump);
  ASSERT_TRUE(back) << ::testing::PrintToString(Ids(shown));
  EXPECT_EQ(WithId(shown, EControlPoint::PipeHiddenJump), nullptr);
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

// At a path's crossing with itself both passages shown: "HideJump" on the
// second passage's jump hides that passage, found by the jump's crossing
// number, not the first crossing at the same point.
TEST_F(PipeControlPointsTest, HidingAJumpHidesItsOwnCrossing) {
  KDObjectHandle loop = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}, {1000, 1000}, {200, -600}}, 2);
  ASSERT_TRUE(loop);
  AsModule([&] {
    std::vector<SPipeCrossing> list = ReadCrossings(loop);
    for (SPipeCrossing& c : list) c.hidden = false;
    WriteCrossings(loop, list);
    Data::CObjPipe pipe(loop);
    pipe.SetCrossingsFrozen(true);
    pipe.Save();
    gSDK->ResetObject(loop);
  });
  auto states = [&] {
    return AsModule([&] {
      std::vector<std::pair<bool, bool>> out;  // second pass, hidden
      for (const SPipeCrossing& c : ReadCrossings(loop)) out.emplace_back(c.secondPass, c.hidden);
      return out;
    });
  };
  const auto jumps = AsModule([&] { return ReadStoredJumps(loop); });
  ASSERT_EQ(jumps.size(), 2u);
  ASSERT_GT(jumps[1].distance, jumps[0].distance);
  AsModule([&] {
    CProviderPipeCursorHandles provider(nullptr);
    provider.OnHandlePopupItem(loop, EControlPoint::PipeJump + 1);
  });
  const std::vector<std::pair<bool, bool>> expected = {{false, false}, {true, true}};
  EXPECT_EQ(states(), expected);
  const auto left = AsModule([&] { return ReadStoredJumps(loop); });
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NEAR(left[0].distance, jumps[0].distance, 1e-6);
}

// "HideJump" on a jump that holds no crossing number drops the jump but
// hides no crossing, not even the shown one at the jump's point.
TEST_F(PipeControlPointsTest, HidingAJumpWithoutACrossingHidesNone) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 2);
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{500, -500}, {500, 500}}, 2);
  ASSERT_TRUE(first && second);
  AsModule([&] {
    std::vector<SStoredJump> jumps = ReadStoredJumps(second);
    ASSERT_EQ(jumps.size(), 1u);
    ASSERT_EQ(ReadCrossings(second).size(), 1u);
    ASSERT_FALSE(ReadCrossings(second)[0].hidden);
    jumps[0].number = -1;
    WriteStoredJumps(second, jumps);
    CProviderPipeCursorHandles provider(nullptr);
    provider.OnHandlePopupItem(second, EControlPoint::PipeJump);
    const std::vector<SPipeCrossing> after = ReadCrossings(second);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(after[0].hidden);
  });
}

// The index of the control point with the identifier; -1 when there is none.
int32_t IndexOf(const std::vector<ydhost::ControlPoint>& points, int32_t id) {
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].clientID == id) return int32_t(i);
  return -1;
}

// Dragging a jump's handle: the jump's radius becomes the cursor's distance
// from the crossing and its handle lands under the cursor; dragged to the
// other side of the pipe, the arc flips there. The preview arc of the drag
// runs from the path to the path through the cursor.
TEST_F(PipeControlPointsTest, DraggedJumpHandleSetsRadiusAndSide) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 2);
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{500, -500}, {500, 500}}, 2);
  ASSERT_TRUE(first && second);
  auto world = [&](const ydhost::ControlPoint& p) {
    return AsModule([&] {
      return Data::CObjConnected(second).GetMatrix().TransformPoint2D(YDPoint2D(p.position.x, p.position.y));
    });
  };
  // As placed: the new jump's handle at the middle of its arc, 10 x sqrt(2)
  // from the crossing across the vertical pipe.
  {
    const auto placed = Points(second);
    const int32_t at = IndexOf(placed, EControlPoint::PipeJump);
    ASSERT_GE(at, 0);
    const YDPoint2D handle = world(placed[size_t(at)]);
    EXPECT_NEAR(handle.x, 500 + 10 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(handle.y, 0, 1e-6);
  }
  // A cursor on the pipe itself: the preview arc goes to the side of the
  // pipe's direction of travel (0, 1) turned clockwise, (1, 0).
  {
    const auto onPipe = AsModule([&] {
      YDFC::Math::YDArc2D arc;
      YDPoint2D apex;
      const bool made =
          CProviderPipeCursorHandles::ComputeJumpArc(second, 0, YDFC::Math::YDPoint3D(500, 40, 0), arc, apex);
      return std::make_pair(made, arc.GetMidPoint());
    });
    ASSERT_TRUE(onPipe.first);
    EXPECT_NEAR(onPipe.second.x, 540, 1e-6);
    EXPECT_NEAR(onPipe.second.y, 0, 1e-6);
  }
  struct SCase {
    double x, y;
  };
  for (const SCase& c : {SCase{530, 40}, SCase{470, -40}, SCase{560, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(std::make_pair(c.x, c.y)));
    // The preview through the cursor.
    const auto preview = AsModule([&] {
      YDFC::Math::YDArc2D arc;
      YDPoint2D apex;
      const bool made =
          CProviderPipeCursorHandles::ComputeJumpArc(second, 0, YDFC::Math::YDPoint3D(c.x, c.y, 0), arc, apex);
      return std::make_pair(made, arc);
    });
    ASSERT_TRUE(preview.first);
    const double r = std::hypot(c.x - 500, c.y);
    EXPECT_NEAR(preview.second.GetCenter().DistanceTo(YDPoint2D(c.x, c.y)), preview.second.GetRadius(), 1e-6);
    EXPECT_NEAR(preview.second.GetStartPt().x, 500, 1e-6);
    EXPECT_NEAR(preview.second.GetEndPt().x, 500, 1e-6);
    EXPECT_NEAR(std::fabs(preview.second.GetStartPt().y - preview.second.GetEndPt().y), 2 * r, 1e-6);

    const int32_t index = IndexOf(Points(second), EControlPoint::PipeJump);
    ASSERT_GE(index, 0);
    std::string error;
    const size_t shown = Feedback().size();
    ASSERT_TRUE(ydhost::DragControlPoint(*host, ydhost::Document::IdOf(second), index, WorldPt3{c.x, c.y, 0}, &error))
        << error;
    // The drag showed the arc as the host's temporary arc 1.
    EXPECT_TRUE(FeedbackSince(shown, "feedback 6 1"));
    EXPECT_FALSE(FeedbackSince(shown, "preview hide 6 1"));
    const auto points = Points(second);
    const int32_t moved = IndexOf(points, EControlPoint::PipeJump);
    ASSERT_GE(moved, 0);
    const YDPoint2D at = world(points[size_t(moved)]);
    EXPECT_NEAR(at.x, c.x, 1e-6);
    EXPECT_NEAR(at.y, c.y, 1e-6);
    const auto crossing = AsModule([&] {
      const std::vector<SPipeCrossing> crossings = ReadCrossings(second);
      return crossings.empty() ? SPipeCrossing() : crossings[0];
    });
    EXPECT_NEAR(crossing.jumpRadius, r, 1e-6);
    EXPECT_FALSE(crossing.hidden);
    // The drawn arc reaches out to the handle on its side of the pipe.
    const auto reach = AsModule([&] {
      const YDFC::Math::YDTransformMatrix m = Data::CObjConnected(second).GetMatrix();
      double best = 0;
      for (KDObjectHandle o = gSDK->GetFirstMemberObject(second); o; o = gSDK->GetNextObject(o)) {
        if (gSDK->GetObjectType(o) != 6) continue;
        WorldRect b{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
        gSDK->GetObjectBounds(o, b);
        const YDPoint2D lo = m.TransformPoint2D(YDPoint2D(b.left, b.bottom)),
                        hi = m.TransformPoint2D(YDPoint2D(b.right, b.top));
        // A half circle about the crossing on the cursor's side.
        if (c.x > 500) EXPECT_NEAR(std::min(lo.x, hi.x), 500, 1e-6);
        if (c.x < 500) EXPECT_NEAR(std::max(lo.x, hi.x), 500, 1e-6);
        best = std::max({best, std::max(lo.x, hi.x) - 500, 500 - std::min(lo.x, hi.x)});
      }
      return best;
    });
    EXPECT_NEAR(reach, r, 1e-6);
  }
  // A cursor on the crossing itself makes no circle: the jump stays.
  const double before = AsModule([&] { return ReadCrossings(second)[0].jumpRadius; });
  const int32_t index = IndexOf(Points(second), EControlPoint::PipeJump);
  const size_t shown = Feedback().size();
  ASSERT_TRUE(ydhost::DragControlPoint(*host, ydhost::Document::IdOf(second), index, WorldPt3{500, 0, 0}));
  EXPECT_NEAR(AsModule([&] { return ReadCrossings(second)[0].jumpRadius; }), before, 1e-9);
  // Its preview arc is hidden.
  EXPECT_TRUE(FeedbackSince(shown, "preview hide 6 1"));
}

// Dragging a sleeve's end along the pipe (two sleeves of 25.4 with a gap
// of 4 from the start): an end stays between the neighbouring sleeves and
// on its side of the sleeve's other end; dragged past a neighbour, the whole
// sleeve moves when its length fits in a free stretch there, and the record
// keeps the sleeves in path order.
TEST_F(PipeControlPointsTest, DraggedSleeveEndsStayInTheirStretch) {
  struct SCase {
    const char* name;
    int32_t id;
    double x;
    std::vector<std::pair<double, double>> sleeves;
  };
  const std::vector<SCase> cases = {
      {"start inside its stretch", EControlPoint::PipeSleeve, 10, {{10, 25.4}, {29.4, 54.8}}},
      {"start below the path's start", EControlPoint::PipeSleeve, -50, {{0, 25.4}, {29.4, 54.8}}},
      {"start beyond its own end, no room", EControlPoint::PipeSleeve, 40, {{25.4, 25.4}, {29.4, 54.8}}},
      {"end of the last past the path's end", EControlPoint::PipeSleeve + 3, 2000, {{0, 25.4}, {29.4, 1000}}},
      {"end past the next sleeve: moved whole", EControlPoint::PipeSleeve + 1, 100, {{29.4, 54.8}, {74.6, 100}}},
      {"start of the last past its own end, no room", EControlPoint::PipeSleeve + 2, 990, {{0, 25.4}, {54.8, 54.8}}},
      {"start of the second onto the first", EControlPoint::PipeSleeve + 2, 10, {{0, 25.4}, {25.4, 54.8}}},
  };
  double y = 2000;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    y += 1000;
    KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, y}, {1000, y}}, 1);
    ASSERT_TRUE(pipe);
    AsModule([&] {
      YDFC::YDObjects::YDParametricObj p(pipe);
      p.SetParamLong("Sleeve Quantity", 2);
      gSDK->ResetObject(pipe);
    });
    const int32_t index = IndexOf(Points(pipe), c.id);
    ASSERT_GE(index, 0);
    std::string error;
    const size_t shown = Feedback().size();
    ASSERT_TRUE(ydhost::DragControlPoint(*host, ydhost::Document::IdOf(pipe), index, WorldPt3{c.x, y + 10, 0}, &error))
        << error;
    // Every track starts the preview again; the sleeve's two sides are the
    // host's temporary polygons 1 and 2 (a sleeve squeezed to no length has
    // no sides to show).
    EXPECT_TRUE(FeedbackSince(shown, "preview reset"));
    const bool sides = std::none_of(c.sleeves.begin(), c.sleeves.end(),
                                    [](const std::pair<double, double>& r) { return r.first == r.second; });
    EXPECT_EQ(FeedbackSince(shown, "feedback 21 1"), sides);
    EXPECT_EQ(FeedbackSince(shown, "feedback 21 2"), sides);
    const auto sleeves = AsModule([&] { return Data::CObjPipe(pipe).GetSleeves(); });
    ASSERT_EQ(sleeves.size(), c.sleeves.size());
    for (size_t i = 0; i < sleeves.size(); ++i) {
      EXPECT_NEAR(sleeves[i].start, c.sleeves[i].first, 1e-6) << i;
      EXPECT_NEAR(sleeves[i].end, c.sleeves[i].second, 1e-6) << i;
    }
    // The sleeve ends' control points stand at the new stations.
    const auto points = Points(pipe);
    for (size_t i = 0; i < sleeves.size(); ++i) {
      const int32_t s = IndexOf(points, EControlPoint::PipeSleeve + int32_t(2 * i)), e = IndexOf(points, EControlPoint::PipeSleeve + int32_t(2 * i + 1));
      ASSERT_TRUE(s >= 0 && e >= 0) << i;
      const auto ends = AsModule([&] {
        const YDFC::Math::YDTransformMatrix m = Data::CObjConnected(pipe).GetMatrix();
        return std::make_pair(
            m.TransformPoint2D(YDPoint2D(points[size_t(s)].position.x, points[size_t(s)].position.y)),
            m.TransformPoint2D(YDPoint2D(points[size_t(e)].position.x, points[size_t(e)].position.y)));
      });
      EXPECT_NEAR(ends.first.x, c.sleeves[i].first, 1e-6) << i;
      EXPECT_NEAR(ends.second.x, c.sleeves[i].second, 1e-6) << i;
    }
  }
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
