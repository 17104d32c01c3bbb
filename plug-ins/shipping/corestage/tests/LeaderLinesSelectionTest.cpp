// The leader-line selection in this process on the support fixture's
// "Leader Line" and "Detail Bubble" objects, whose points are parameters
// named by object property 33: where their label, shoulder and leader start
// land in the drawing, and where a "Leader Line" goes when its label moves.
#include <cmath>
#include <map>
#include <cstring>
#include <sstream>
#include <vector>

#include "CorestageTest.h"
#include "IExtendedProps.h"
#include "TaggedValueRecord.h"
#include "alignleaderlines/LeaderLinesAligner.h"
#include "alignleaderlines/LeaderLinesSelection.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace corestagetest {
namespace {

using AlignLeaderLines::CLeaderLinesSelection;
using AlignLeaderLines::GetLeaderLinesSelection;
using YDFC::Math::YDPoint2D;

class LeaderLinesSelectionTest : public CorestageTest {
 protected:
  void SetUp() override {
    CorestageTest::SetUp();
    std::string error;
    ASSERT_NE(host.Load(std::string(YD_PLUGIN_DIR) + "/ydsupport_fixture.so", &error), nullptr) << error;
  }
  void TearDown() override {
    GetLeaderLinesSelection().Clear();
    CorestageTest::TearDown();
  }
  void Run(const std::string& line) { ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str(); }
  // Collects the labelled objects, selected in this order.
  CLeaderLinesSelection& Collect(const std::string& labels) {
    Run("select " + labels);
    bool skipped = true;
    EXPECT_TRUE(GetLeaderLinesSelection().Collect(skipped));
    EXPECT_FALSE(skipped);
    return GetLeaderLinesSelection();
  }
  KDObjectHandle Labelled(const std::string& label) {
    return ydhost::Extensions::Of(host).named[label];
  }

  std::ostringstream out;
  ydhost::Session session{host, out, YD_PLUGIN_DIR, YD_BINARY_DIR};
};

void ExpectAt(const YDPoint2D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

// Where the label, shoulder and leader start of each collected entry land.
struct PointRow {
  double label[2], shoulder[2], start[2];
};
void ExpectPoints(CLeaderLinesSelection& selection, const std::vector<PointRow>& rows) {
  ASSERT_EQ(selection.GetEntryCount(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    YDPoint2D label, shoulder, start;
    ASSERT_TRUE(selection.GetLabelPoint(i, label, false));
    ASSERT_TRUE(selection.GetShoulderPoint(i, shoulder));
    ASSERT_TRUE(selection.GetLeaderStartPoint(i, start));
    ExpectAt(label, rows[i].label[0], rows[i].label[1]);
    ExpectAt(shoulder, rows[i].shoulder[0], rows[i].shoulder[1]);
    ExpectAt(start, rows[i].start[0], rows[i].start[1]);
  }
}

// Shoulder (0, 10), leader start (-30, -20) and the label at the arrow end
// of the length 40, in the object's own coordinates; placed at (100, 50),
// at (200, 20) with the arrow right, and turned a quarter at (100, 50).
TEST_F(LeaderLinesSelectionTest, LeaderLinePointsWhereTheyLand) {
  Run("place \"Leader Line\" 100 50 as left");
  Run("place \"Leader Line\" 200 20 as right");
  Run("param right arrowConfig \"Arrow Right\"");
  Run("place \"Leader Line\" 100 50 90 as turned");
  ExpectPoints(Collect("left right turned"),
               {{{80, 50}, {100, 60}, {70, 30}}, {{220, 20}, {200, 30}, {170, 0}}, {{100, 30}, {90, 50}, {120, 20}}});
}

// A horizontal alignment line moves no point, but every object is still
// recorded, written back where it was and selected.
TEST_F(LeaderLinesSelectionTest, AHorizontalLineWritesEveryObjectBackUnmoved) {
  Run("place \"Leader Line\" 100 50 as left");
  Run("place \"Leader Line\" 200 20 as right");
  CLeaderLinesSelection& selection = Collect("left right");
  Run("select none");
  host.Log().Clear();
  AlignLeaderLines::CLeaderLinesAligner aligner;
  aligner.AlignToLine(selection, YDFC::Math::YDLine2D(0, 7, 50, 7));
  EXPECT_EQ(host.Log().Count("ISDK::RecordObjectBeforeChange"), 2u);
  EXPECT_EQ(host.Log().Count("JD_SetObjectSelected"), 2u);
  ExpectPoints(selection, {{{80, 50}, {100, 60}, {70, 30}}, {{180, 20}, {200, 30}, {170, 0}}});
}

// Only parametric objects with leader information are taken; any other
// selected object is left out and reported. Nothing selected takes nothing
// and reports nothing.
TEST_F(LeaderLinesSelectionTest, ObjectsWithoutALeaderAreLeftOutAndReported) {
  Run("place \"Leader Line\" 100 50 as first");
  Run("rect box 0 0 10 10");
  Run("place \"Leader Line\" 200 20 as second");
  Run("select none");
  bool skipped = true;
  EXPECT_FALSE(GetLeaderLinesSelection().Collect(skipped));
  EXPECT_FALSE(skipped);
  EXPECT_EQ(GetLeaderLinesSelection().GetEntryCount(), 0u);
  Run("select first box second");
  ASSERT_TRUE(GetLeaderLinesSelection().Collect(skipped));
  EXPECT_TRUE(skipped);
  ASSERT_EQ(GetLeaderLinesSelection().GetEntryCount(), 2u);
  EXPECT_EQ(GetLeaderLinesSelection().GetEntry(0).handle, Labelled("first"));
  EXPECT_EQ(GetLeaderLinesSelection().GetEntry(1).handle, Labelled("second"));
  // Collecting again starts afresh.
  Run("select box");
  EXPECT_FALSE(GetLeaderLinesSelection().Collect(skipped));
  EXPECT_TRUE(skipped);
  EXPECT_EQ(GetLeaderLinesSelection().GetEntryCount(), 0u);
}

// Properties 33 and 34 are read as signed bytes through the host's
// extended-properties service: the fixture's leader line names its shoulder
// parameters with 33 and has no 34; a byte of 200 reads as -56, which names
// no parameter, so the object is left out.
TEST_F(LeaderLinesSelectionTest, LeaderIndicesAreSignedBytesOfTheExtendedProperties) {
  Run("place \"Leader Line\" 100 50 as first");
  void* out = nullptr;
  ASSERT_EQ(host.Query(IID_IExtendedProps, &out), 0);
  IExtendedProps* props = static_cast<IExtendedProps*>(out);
  int8_t value = 0;
  EXPECT_EQ(props->GetObjectProperty(Labelled("first"), 33, value), 0);
  EXPECT_EQ(value, 2);
  value = 5;
  EXPECT_NE(props->GetObjectProperty(Labelled("first"), 34, value), 0);
  EXPECT_EQ(value, 5);
  TaggedValueRecord big;
  big.type = kTaggedByte;
  big.value[0] = 200;
  ASSERT_TRUE(gSDK->SetObjectProperty(Labelled("first"), 33, &big));
  EXPECT_EQ(props->GetObjectProperty(Labelled("first"), 33, value), 0);
  EXPECT_EQ(value, -56);
  props->Release();
  Run("select first");
  bool skipped = false;
  EXPECT_FALSE(GetLeaderLinesSelection().Collect(skipped));
  EXPECT_TRUE(skipped);
}

// Moving the label moves the object: the label lands on the point while
// the shoulder and the leader start keep their places in the drawing.
TEST_F(LeaderLinesSelectionTest, LeaderLineLabelMovesTheObject) {
  Run("place \"Leader Line\" 100 50 as left");
  Run("place \"Leader Line\" 100 50 90 as turned");
  Run("place \"Leader Line\" 100 50 as plain");
  Run("param plain arrowConfig \"\"");
  CLeaderLinesSelection& selection = Collect("left turned plain");
  const YDPoint2D targets[] = {YDPoint2D(50, 70), YDPoint2D(10, -5), YDPoint2D(30, 80)};
  const double shoulders[][2] = {{100, 60}, {90, 50}, {100, 60}}, starts[][2] = {{70, 30}, {120, 20}, {70, 30}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    selection.SetLabelPoint(i, targets[i], false);
    YDPoint2D label, shoulder, start;
    ASSERT_TRUE(selection.GetLabelPoint(i, label, false));
    ASSERT_TRUE(selection.GetShoulderPoint(i, shoulder));
    ASSERT_TRUE(selection.GetLeaderStartPoint(i, start));
    ExpectAt(label, targets[i].x, targets[i].y);
    ExpectAt(shoulder, shoulders[i][0], shoulders[i][1]);
    ExpectAt(start, starts[i][0], starts[i][1]);
  }
  // The object itself went: origin (70, 70) for the first (label 20 to the
  // left of it), (10, 15) for the turned one (label 20 below it).
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(Labelled("left")).GetEntityMatrix(m);
  ExpectAt(YDPoint2D(m.GetOffset().x, m.GetOffset().y), 70, 70);
  YDFC::YDObjects::YDObject(Labelled("turned")).GetEntityMatrix(m);
  ExpectAt(YDPoint2D(m.GetOffset().x, m.GetOffset().y), 10, 15);
  // Without an arrow the label is the origin, which goes onto the point.
  YDFC::YDObjects::YDObject(Labelled("plain")).GetEntityMatrix(m);
  ExpectAt(YDPoint2D(m.GetOffset().x, m.GetOffset().y), 30, 80);
}

// On a working plane a leader line's points are still its own coordinates
// mapped by its matrix alone, not through the plane (which here would shift
// them by 10 in x): the label lands on the point, the shoulder stays.
TEST_F(LeaderLinesSelectionTest, OnAWorkingPlaneTheLabelMovesTheObjectInTheDrawing) {
  Run("place \"Leader Line\" 100 50 as left");
  host.SDK().On<YDFC::SDKOps::GetObjectPlanarRef>([](KDObjectHandle, int32_t& out) {
    out = 7;
    return true;
  });
  host.SDK().On<YDFC::SDKOps::GetPlanarRefMatrix>([](int32_t, TransformMatrix& out) {
    out = TransformMatrix();
    out.mat[3][2] = 100;
    return true;
  });
  host.SDK().On<YDFC::SDKOps::WorldToPlanarPoint>([](int32_t, const WorldPt3& p, WorldPt& out) {
    out.x = p.x + 10;
    out.y = p.y;
    return true;
  });
  host.SDK().On<YDFC::SDKOps::PlanarToWorldPoint>([](int32_t, const WorldPt& p, WorldPt3& out) {
    out = WorldPt3{p.x - 10, p.y, 0};
    return true;
  });
  CLeaderLinesSelection& selection = Collect("left");
  ASSERT_TRUE(selection.IsOnPlane());
  selection.SetLabelPoint(0, YDPoint2D(60, 70), false);
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(Labelled("left")).GetEntityMatrix(m);
  ExpectAt(YDPoint2D(m.GetOffset().x, m.GetOffset().y), 80, 70);
  YDPoint2D label, shoulder;
  ASSERT_TRUE(selection.GetLabelPoint(0, label, false));
  ASSERT_TRUE(selection.GetShoulderPoint(0, shoulder));
  ExpectAt(label, 60, 70);
  ExpectAt(shoulder, 100, 60);
}

// The selected objects of the active layer are collected; with the layers
// marked as one set (property 154 is 1) and preference 506 at 5, those of
// every visible layer of the set.
TEST_F(LeaderLinesSelectionTest, LayerSetsCollectFromEveryLayerOfTheSet) {
  const KDObjectHandle first = ydhost::Document::HandleOf(Doc().State().activeLayer);
  Run("place \"Leader Line\" 100 50 as below");
  Run("new-layer Upper");
  Run("active-layer Upper");
  Run("place \"Leader Line\" 200 50 as above");
  const KDObjectHandle upper = Labelled("Upper");
  auto count = [&] {
    Run("select below above");
    bool skipped = true;
    GetLeaderLinesSelection().Collect(skipped);
    return GetLeaderLinesSelection().GetEntryCount();
  };
  EXPECT_EQ(count(), 1u);
  TaggedValueRecord one;
  one.type = kTaggedLong;
  const int32_t value = 1;
  std::memcpy(one.value, &value, sizeof value);
  ASSERT_TRUE(gSDK->SetObjectProperty(upper, 154, &one));
  Run("preference 506 5");
  EXPECT_EQ(count(), 1u);  // the first layer is not of the set yet
  // A yes/no value of 1, or a byte of 1, is not the integer 1.
  for (int32_t tag : {kTaggedBool, kTaggedByte, kTaggedOneByte}) {
    SCOPED_TRACE(tag);
    TaggedValueRecord flag;
    flag.type = tag;
    flag.value[0] = 1;
    ASSERT_TRUE(gSDK->SetObjectProperty(first, 154, &flag));
    EXPECT_EQ(count(), 1u);
  }
  ASSERT_TRUE(gSDK->SetObjectProperty(first, 154, &one));
  EXPECT_EQ(count(), 2u);
  Run("preference 506 4");
  EXPECT_EQ(count(), 1u);
}

// A detail bubble's leader starts at its end point; another parametric
// object's at its origin.
TEST_F(LeaderLinesSelectionTest, DetailBubbleLeaderStartsAtItsEnd) {
  Run("place \"Detail Bubble\" 10 20 as bubble");
  YDFC::YDObjects::YDParametricObj(Labelled("bubble")).SetEndPoints(YDPoint2D(10, 20), YDPoint2D(40, 60));
  CLeaderLinesSelection& selection = Collect("bubble");
  YDPoint2D start, shoulder;
  ASSERT_TRUE(selection.GetLeaderStartPoint(0, start));
  ExpectAt(start, 40, 60);
  ASSERT_TRUE(selection.GetShoulderPoint(0, shoulder));
  EXPECT_NEAR(std::hypot(shoulder.x - 10, shoulder.y - 20), std::hypot(5.0, 15.0), 1e-9);
}


// The first object taken decides the working plane: on a plane standing
// upright (ref 7) the others must share it; on the layer plane the others
// must have none or one that lies in the layer plane (ref 9 is the layer
// plane lifted by 0). Objects off the plane are skipped.
TEST_F(LeaderLinesSelectionTest, TheFirstObjectsWorkingPlaneWins) {
  Run("place \"Leader Line\" 100 50 as a");
  Run("place \"Leader Line\" 200 20 as b");
  Run("place \"Leader Line\" 300 20 as c");
  std::map<KDObjectHandle, int32_t> refs;
  host.SDK().On<YDFC::SDKOps::GetObjectPlanarRef>([&refs](KDObjectHandle h, int32_t& out) {
    auto it = refs.find(h);
    if (it == refs.end()) return false;
    out = it->second;
    return true;
  });
  host.SDK().On<YDFC::SDKOps::GetPlanarRefMatrix>([](int32_t ref, TransformMatrix& out) {
    out = TransformMatrix();
    if (ref == 7) {  // x along x, y up, normal along -y
      out.mat[1][1] = 0, out.mat[1][2] = 1, out.mat[2][1] = -1, out.mat[2][2] = 0;
      out.mat[3][1] = 500;
    }
    return true;
  });
  struct Case {
    int32_t a, b, c;  // 0: no plane
    bool onPlane;
    size_t taken;
  } cases[] = {{7, 7, 0, true, 2}, {7, 9, 7, true, 2}, {0, 7, 9, false, 2}, {9, 0, 0, false, 3}, {0, 0, 7, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c));
    refs.clear();
    if (c.a) refs[Labelled("a")] = c.a;
    if (c.b) refs[Labelled("b")] = c.b;
    if (c.c) refs[Labelled("c")] = c.c;
    Run("select a b c");
    bool skipped = false;
    ASSERT_TRUE(GetLeaderLinesSelection().Collect(skipped));
    EXPECT_EQ(GetLeaderLinesSelection().IsOnPlane(), c.onPlane);
    EXPECT_EQ(GetLeaderLinesSelection().GetPlaneRef(), c.onPlane ? 7 : 0);
    EXPECT_EQ(GetLeaderLinesSelection().GetEntryCount(), c.taken);
    EXPECT_EQ(skipped, c.taken < 3);
  }
  // Of a layer set only the first layer's objects decide the plane: when
  // nothing is taken there, the next layer's first object on an upright
  // plane is a later object like the rest, left out, and the one after it
  // without a plane is taken.
  const KDObjectHandle layer = ydhost::Document::HandleOf(Doc().State().activeLayer);
  Run("select none");
  Run("new-layer Upper");
  Run("active-layer Upper");
  Run("place \"Leader Line\" 100 50 as d");
  Run("place \"Leader Line\" 200 50 as e");
  TaggedValueRecord one;
  one.type = kTaggedShort;
  const int16_t value = 1;
  std::memcpy(one.value, &value, sizeof value);
  ASSERT_TRUE(gSDK->SetObjectProperty(layer, 154, &one));
  ASSERT_TRUE(gSDK->SetObjectProperty(Labelled("Upper"), 154, &one));
  Run("preference 506 5");
  refs.clear();
  refs[Labelled("d")] = 7;
  Run("select d e");
  bool skipped = false;
  ASSERT_TRUE(GetLeaderLinesSelection().Collect(skipped));
  EXPECT_TRUE(skipped);
  EXPECT_FALSE(GetLeaderLinesSelection().IsOnPlane());
  ASSERT_EQ(GetLeaderLinesSelection().GetEntryCount(), 1u);
  EXPECT_EQ(GetLeaderLinesSelection().GetEntry(0).handle, Labelled("e"));
}

// An elevation benchmark of length 50 placed at (100, 50): its label sits at
// the end of the length ("Right") or at its start ("Left", the pop-up's
// second choice), the shoulder 12.7 inside the label end, the leader start
// at the other end; an offset shoulder is (OffsetX, OffsetY).
TEST_F(LeaderLinesSelectionTest, ElevationBenchmarkPointsFollowItsSide) {
  Run("place \"Elevation Benchmark\" 100 50 as right");
  Run("place \"Elevation Benchmark\" 100 50 as left");
  Run("param left LabelSide Left");
  Run("place \"Elevation Benchmark\" 100 50 as offset");
  Run("param offset OffsetOn True");
  Run("param offset OffsetX 20");
  Run("param offset OffsetY 30");
  ExpectPoints(Collect("right left offset"), {{{150, 50}, {137.3, 50}, {100, 50}},
                                              {{100, 50}, {112.7, 50}, {150, 50}},
                                              {{150, 50}, {120, 80}, {100, 50}}});
}

// Moving a benchmark's label changes its length (label last) or moves its
// start with the label (label first) while the leader start stays; a label
// closer than 12.7 to the far end, or at the start itself, changes nothing.
// Its shoulder leaves the line once it lies 6.35 or more above or below it
// (and comes back below that). With the label first the shoulder's offset
// follows it along the line, growing the benchmark past the label end; with
// the label last it moves along only past the label end, which the
// benchmark then grows beyond.
TEST_F(LeaderLinesSelectionTest, ElevationBenchmarkLabelAndShoulderMoves) {
  Run("place \"Elevation Benchmark\" 100 50 as right");
  Run("place \"Elevation Benchmark\" 100 50 as left");
  Run("param left LabelSide Left");
  CLeaderLinesSelection& selection = Collect("right left");
  YDFC::YDObjects::YDParametricObj right(Labelled("right")), left(Labelled("left"));
  auto origin = [](YDFC::YDObjects::YDParametricObj& o) {
    YDFC::Math::YDTransformMatrix m;
    o.GetEntityMatrix(m);
    return YDPoint2D(m.GetOffset().x, m.GetOffset().y);
  };
  selection.SetLabelPoint(0, YDPoint2D(105, 50), false);  // 5 < 12.7: kept
  EXPECT_DOUBLE_EQ(right.GetParamRealByIndex(19), 50);
  selection.SetLabelPoint(0, YDPoint2D(180, 70), false);
  EXPECT_DOUBLE_EQ(right.GetParamRealByIndex(19), 80);
  selection.SetLabelPoint(1, YDPoint2D(110, 50), false);
  EXPECT_DOUBLE_EQ(left.GetParamRealByIndex(19), 40);
  ExpectAt(origin(left), 110, 50);
  YDPoint2D start;
  ASSERT_TRUE(selection.GetLeaderStartPoint(1, start));
  ExpectAt(start, 150, 50);
  selection.SetLabelPoint(1, YDPoint2D(140, 50), false);  // 30 > 40 - 12.7: kept
  EXPECT_DOUBLE_EQ(left.GetParamRealByIndex(19), 40);

  // The shoulder: 3 above the line stays on it; 10 above leaves it.
  selection.SetShoulderPoint(0, YDPoint2D(130, 53), false, 0);
  EXPECT_FALSE(right.GetParamBoolByIndex(16));
  selection.SetShoulderPoint(0, YDPoint2D(130, 60), false, 0);
  EXPECT_TRUE(right.GetParamBoolByIndex(16));
  YDPoint2D shoulder;
  ASSERT_TRUE(selection.GetShoulderPoint(0, shoulder));
  ExpectAt(shoulder, 100, 60);  // within the length: only its height follows
  // Past the label end (length 80): the benchmark grows to 12.7 beyond it.
  selection.SetShoulderPoint(0, YDPoint2D(200, 40), false, 0);
  EXPECT_NEAR(right.GetParamRealByIndex(19), 112.7, 1e-9);
  ExpectAt(YDPoint2D(right.GetParamRealByIndex(25), right.GetParamRealByIndex(26)), 100, -10);
  // Distributed in height only: the offset height stays; an x within the
  // length leaves the offset's x too.
  selection.SetShoulderPoint(0, YDPoint2D(150, 90), false, 1);
  ExpectAt(YDPoint2D(right.GetParamRealByIndex(25), right.GetParamRealByIndex(26)), 100, -10);
  EXPECT_NEAR(right.GetParamRealByIndex(19), 112.7, 1e-9);
  selection.SetShoulderPoint(0, YDPoint2D(150, 52), false, 0);
  EXPECT_FALSE(right.GetParamBoolByIndex(16));

  // Label first, the shoulder left of the start at (105, 60): the start
  // moves 12.7 + 5 to the left, the length grows by as much.
  selection.SetShoulderPoint(1, YDPoint2D(105, 60), false, 0);
  ExpectAt(origin(left), 110 - 17.7, 50);
  EXPECT_NEAR(left.GetParamRealByIndex(19), 57.7, 1e-9);
  ASSERT_TRUE(selection.GetShoulderPoint(1, shoulder));
  ExpectAt(shoulder, 105, 60);
  ASSERT_TRUE(selection.GetLeaderStartPoint(1, start));
  ExpectAt(start, 150, 50);
}

// What a benchmark's parameters were at each of its regenerations: its
// offset switch (16), length (19) and shoulder offset (25, 26).
struct SBenchmarkState {
  bool offsetOn;
  double length, offsetX, offsetY;
};
KDObjectHandle gWatched = nullptr;
std::vector<SBenchmarkState> gRegenerations;
YDFC::Routines::Info::ResetObject::Fn gReset = nullptr;
void WatchedReset(KDObjectHandle h) {
  if (h == gWatched) {
    YDFC::YDObjects::YDParametricObj o(h);
    gRegenerations.push_back(SBenchmarkState{o.GetParamBoolByIndex(16), o.GetParamRealByIndex(19),
                                             o.GetParamRealByIndex(25), o.GetParamRealByIndex(26)});
  }
  gReset(h);
}

// Moving a benchmark's shoulder regenerates it before each step that changes
// its parameters, and once more at the end: the first regeneration sees it as
// it was.
TEST_F(LeaderLinesSelectionTest, ElevationBenchmarkRegeneratesBeforeEachChange) {
  Run("place \"Elevation Benchmark\" 100 50 as right");
  CLeaderLinesSelection& selection = Collect("right");
  gWatched = Labelled("right");
  gRegenerations.clear();
  gReset = host.Routines().Get<YDFC::Routines::Info::ResetObject>();
  ASSERT_NE(gReset, nullptr);
  host.Routines().Set<YDFC::Routines::Info::ResetObject>(&WatchedReset);
  // 10 above the line and past the label end: the offset goes on, its
  // height, then its x and the length follow.
  selection.SetShoulderPoint(0, YDPoint2D(200, 60), false, 0);
  host.Routines().Set<YDFC::Routines::Info::ResetObject>(gReset);
  gWatched = nullptr;
  const SBenchmarkState expected[] = {
      {false, 50, 0, 0}, {true, 50, 0, 0}, {true, 50, 0, 10}, {true, 112.7, 100, 10}};
  ASSERT_EQ(gRegenerations.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gRegenerations[i].offsetOn, expected[i].offsetOn);
    EXPECT_NEAR(gRegenerations[i].length, expected[i].length, 1e-9);
    EXPECT_NEAR(gRegenerations[i].offsetX, expected[i].offsetX, 1e-9);
    EXPECT_NEAR(gRegenerations[i].offsetY, expected[i].offsetY, 1e-9);
  }
}

}  // namespace
}  // namespace corestagetest
