// The outline, wall, marker, tool-drawing and irrigation rows answer as the
// routines and operations they stand for.
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "Fixture.h"
#include "IIrrigationContentHost.h"
#include "ISDK.h"
#include "ydhost/Extensions.h"
#include "ydhost/KxGeometryObjects.h"

namespace {

namespace Op = YDFC::SDKOps;

// Fetches single operations from the host's handler table, calls them, and checks the answers
// against the matching routines, the host's own state or fixed values. Row turns an operation type
// into its handler and reports a missing one as a failure of the running test. For the break walk,
// Breaks travels through the call back's env pointer, carrying both what Collect has seen and when
// it is to stop.
template <class Op_>
const ydhost::SDKHandlers::Handler<Op_>& Row(ydhost::Host& host) {
  const auto* handler = host.SDK().Get<Op_>();
  if (!handler) ADD_FAILURE() << Op_::opName << " has no handler";
  // Static because a reference to it is returned and must outlive the call.
  static const ydhost::SDKHandlers::Handler<Op_> none;
  return handler ? *handler : none;
}

struct Breaks {
  std::vector<std::pair<int32_t, double>> seen;
  CallBackBlock* block = nullptr;
  // Larger than the three breaks used here, so by default the walk runs to its end.
  size_t stopAfter = 100;
};
bool Collect(KDObjectHandle, int32_t index, double offset, int32_t, void*, CallBackBlock* block, void* env) {
  auto* b = static_cast<Breaks*>(env);
  b->seen.emplace_back(index, offset);
  b->block = block;
  // True ends the walk: with stopAfter 1 the first break already gives 1 >= 1.
  return b->seen.size() >= b->stopAfter;
}

TEST_F(CatalogueTest, ForEachBreakWalksTheWallsBreaksInOrderUntilTheCallBackStops) {
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  char data[32] = {1};
  // Added as 60, 20, 40 so that the order of insertion differs from the order along the wall; the
  // indices 0, 1, 2 expected below follow the offsets.
  JD_AddWallBreak(cb, w, 60, 1, data);
  JD_AddWallBreak(cb, w, 20, 1, data);
  JD_AddWallBreak(cb, w, 40, 3, data);
  Breaks all;
  Row<Op::ForEachBreak>(host)(w, &Collect, &all);
  EXPECT_EQ(all.seen, (std::vector<std::pair<int32_t, double>>{{0, 20}, {1, 40}, {2, 60}}));
  EXPECT_NE(all.block, nullptr);
  Breaks first;
  first.stopAfter = 1;
  Row<Op::ForEachBreak>(host)(w, &Collect, &first);
  EXPECT_EQ(first.seen, (std::vector<std::pair<int32_t, double>>{{0, 20}}));
  Breaks none;
  Row<Op::ForEachBreak>(host)(JD_CreateLocus(cb, P(0, 0)), &Collect, &none);
  EXPECT_TRUE(none.seen.empty());
}

TEST_F(CatalogueTest, ArcRowsCreateAndReadArcsAsTheRoutinesDo) {
  // The box is top 15, left -5, bottom -5, right 15: its middle is (5, 5) and half its side of 20
  // is the radius 10.
  KDObjectHandle arc = Row<Op::CreateArc>(host)(WorldRect{15, -5, -5, 15}, 30, 90);
  ASSERT_NE(arc, nullptr);
  double start = 0, sweep = 0, ry = 0, rx = 0;
  WorldPt centre{1e100, 1e100};
  Row<Op::GetArcGeometry>(host)(arc, start, sweep, centre, ry, rx);
  EXPECT_NEAR(start, 30, 1e-9);
  EXPECT_NEAR(sweep, 90, 1e-9);
  EXPECT_NEAR(centre.x, 5, 1e-9);
  EXPECT_NEAR(centre.y, 5, 1e-9);
  EXPECT_NEAR(rx, 10, 1e-9);
  EXPECT_NEAR(ry, 10, 1e-9);

  KDObjectHandle rr = ydhost::kx_geometry::CreateRoundRect(WorldRect{30, 0, 0, 40}, 10, 6);
  double dx = 0, dy = 0;
  Row<Op::GetRoundRectCorner>(host)(rr, dx, dy);
  EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(10.0, 6.0));
  double hx = 0, hy = 0;
  JD_GetRoundRectDiameters(cb, rr, &hx, &hy);
  EXPECT_EQ(std::make_pair(hx, hy), std::make_pair(10.0, 6.0));
}

TEST_F(CatalogueTest, RoutineNamesAnswerAsTheirSelectors) {
  int16_t a = 0, b = 0;
  EXPECT_EQ(JD_WorldToPixels(cb, 72, &a), JD_Routine189(cb, 72, &b));
  EXPECT_EQ(a, b);
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(100, 0));
  ASSERT_NE(line, nullptr);
  // With 1 as the last argument, a point 0.5 off the line is a hit and one 5 off is not.
  EXPECT_TRUE(JD_PointOnObject(cb, P(50, 0.5), line, 1));
  EXPECT_FALSE(JD_PointOnObject(cb, P(50, 5), line, 1));
  WorldPt at = P(50, 0);
  EXPECT_EQ(JD_PickObjectAt(cb, at), static_cast<KDObjectHandle>(JD_Routine275(cb, &at)));
  EXPECT_EQ(JD_PickObjectAt(cb, at), line);
}

TEST_F(CatalogueTest, MarkerRowsKeepTheMarkerRecordAsGiven) {
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(100, 0));
  SMarkerStyle marker;
  // Each field gets its own value, so a mix-up of two shows; the fractions are exact in binary,
  // which lets the tuples be compared for equality.
  marker.style = 3;
  marker.angle = 25;
  marker.size = 0.25;
  marker.width = 0.125;
  marker.thicknessBasis = 1;
  marker.thickness = 0.5;
  Row<Op::SetObjectEndMarker>(host)(line, marker, true);
  SMarkerStyle read;
  bool shown = false;
  ASSERT_TRUE(Row<Op::GetObjectMarker>(host)(line, read, shown));
  EXPECT_TRUE(shown);
  EXPECT_EQ(std::make_tuple(read.style, read.angle, read.size, read.width, read.thicknessBasis, read.thickness),
            std::make_tuple(marker.style, marker.angle, marker.size, marker.width, marker.thicknessBasis,
                            marker.thickness));

  marker.style = 5;
  Row<Op::SetObjectBeginMarker>(host)(line, marker, false);
  SMarkerStyle begin;
  // Starts as the opposite of the expected answer, so the false below must come from the call.
  bool beginShown = true;
  ASSERT_TRUE(JD_GetObjBeginningMarker(cb, line, &begin, &beginShown));
  EXPECT_EQ(begin.style, 5);
  EXPECT_FALSE(beginShown);
  marker.style = 7;
  // Start and begin mean the same end: this row replaces the style 5 and the hidden state that
  // SetObjectBeginMarker wrote.
  Row<Op::SetObjectStartMarker>(host)(line, marker, true);
  ASSERT_TRUE(JD_GetObjBeginningMarker(cb, line, &begin, &beginShown));
  EXPECT_EQ(begin.style, 7);
  EXPECT_TRUE(beginShown);
}

TEST_F(CatalogueTest, ToolDrawRowsAreTheHostsDrawingStateAndFeedbackObjects) {
  Row<Op::SetToolDrawState>(host)(false);
  EXPECT_FALSE(Row<Op::GetToolDrawState>(host)());
  EXPECT_FALSE(Row<Op::GetHostStateFlag>(host)());
  Row<Op::SetToolDrawState>(host)(true);
  EXPECT_TRUE(Row<Op::GetHostStateFlag>(host)());

  Yardlow::Extension::IToolDrawContext* context = nullptr;
  ASSERT_TRUE(Row<Op::GetToolDrawContext>(host)(context));
  ASSERT_NE(context, nullptr);
  Yardlow::Extension::IToolFeedbackObjects* objects = nullptr;
  ASSERT_TRUE(Row<Op::GetToolFeedbackObjects>(host)(&objects));
  KDObjectHandle line = context->GetObject(2, 0);
  EXPECT_NE(line, nullptr);
  EXPECT_EQ(objects->GetObject(2, 0), line);
  EXPECT_EQ(Row<Op::GetObjectType>(host)(line), 2);
  objects->Release();
  context->Release();

  // Only records added after this count are searched, so an earlier one of the same name cannot
  // satisfy the test.
  const size_t before = host.Log().Records().size();
  Row<Op::DefaultToolSetDown>(host)(true, nullptr);
  bool recorded = false;
  for (size_t i = before; i < host.Log().Records().size(); ++i)
    recorded |= host.Log().Records()[i].name == "default set-down, restore";
  EXPECT_TRUE(recorded);
}

TEST_F(CatalogueTest, SixteenBytePlaneReferencesCarryThePlaneId) {
  KDObjectHandle h = JD_CreateLocus(cb, P(1, 1));
  YDPlanarRef ref;
  // The id sits in the first two bytes, low byte first: 0x34 + 0x12 * 256 = 0x1234.
  ref.bytes[0] = 0x34;
  ref.bytes[1] = 0x12;
  Row<Op::SetPlanarRef_2>(host)(h, ref);
  EXPECT_EQ(Row<Op::GetPlanarRef>(host)(h), 0x1234);
  YDPlanarRef back;
  Row<Op::GetPlanarRef_3>(host)(h, back);
  EXPECT_EQ(0, std::memcmp(back.bytes, ref.bytes, 16));
  Row<Op::SetPlanarRef_2>(host)(h, YDPlanarRef{});
  EXPECT_EQ(Row<Op::GetPlanarRef>(host)(h), 0);
  // Equality alone would also hold for two null roots, so a definition is made next and the root
  // is then checked to be non-null.
  EXPECT_EQ(Row<Op::GetResourceRoot>(host)(), Row<Op::GetSymbolLibraryRoot>(host)());
  JD_CreateSymbolDefinition(cb, TXString("Head"));
  EXPECT_NE(Row<Op::GetResourceRoot>(host)(), nullptr);
}

TEST_F(CatalogueTest, PullDownRowsFillClearAndSelectTheModeBarGroup) {
  const int32_t group = Row<Op::AddModeBarPullDown>(host)(TXString("Kind"));
  ASSERT_GE(group, 1);
  Row<Op::AddModeBarPullDownItem>(host)(int16_t(group), TXString("Spray"));
  Row<Op::AddModeBarPullDownItem>(host)(int16_t(group), TXString("Rotor"));
  auto& bar = ydhost::Extensions::Of(host).Tool().modeBar;
  // Group numbers start at 1, while the bar's entries start at 0.
  auto& g = bar.at(size_t(group) - 1);
  EXPECT_EQ(g.items, (std::vector<std::u16string>{u"Kind", u"Spray", u"Rotor"}));
  // The selection counts the added items from 0, the stored value counts the title too: item 1,
  // Rotor, is entry 2 of Kind, Spray, Rotor.
  Row<Op::SetModeBarPullDownSelection>(host)(int16_t(group), 1);
  EXPECT_EQ(g.value, 2);
  Row<Op::SetModeBarPullDownSelection>(host)(int16_t(group), 2);  // past the end: nothing
  EXPECT_EQ(g.value, 2);
  // Clearing keeps the title as entry 0 and puts the value back on it.
  Row<Op::ClearModeBarPullDown>(host)(int16_t(group));
  EXPECT_EQ(g.items, (std::vector<std::u16string>{u"Kind"}));
  EXPECT_EQ(g.value, 0);
}

TEST_F(CatalogueTest, TheIrrigationContentServiceIsTheCatalogueService) {
  void* found = nullptr;
  ASSERT_EQ(host.Query(IID_IIrrigationContentHost, &found), 0);
  ASSERT_NE(found, nullptr);
  // The void pointer is taken as the base interface first and then cast down, so the compiler can
  // adjust the address if the two differ.
  auto* content = static_cast<IIrrigationContentHost*>(static_cast<IYDUnknown*>(found));
  TXString arc;
  content->GetSymbolArc(TXString("no such symbol"), arc);
  EXPECT_TRUE(arc.IsEmpty());
  content->Release();
}

}  // namespace
