// The outlet tool's pick-up action: a click on an outlet gives the tool's
// default record that outlet's parameters and places nothing; the outlets
// placed afterwards start from them. Arrays: the clicks give the path of the
// placement, mass create the path of the object under the click.
#include <algorithm>

#include "CalcFixture.h"
#include "data/ObjConnected.h"
#include "tools/StoredParamProvider.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation;
using YDFC::YDObjects::YDParametricObj;

class OutletToolTest : public CalcTest {
 protected:
  int Outlets() {
    return AsModule([&] {
      int count = 0;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader())); m;
           m = gSDK->GetNextObject(m))
        count += Data::GetIrrigationKind(m) == Data::kKindOutlet ? 1 : 0;
      return count;
    });
  }
  std::vector<KDObjectHandle> AllOutlets() {
    return AsModule([&] {
      std::vector<KDObjectHandle> out;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader())); m;
           m = gSDK->GetNextObject(m))
        if (Data::GetIrrigationKind(m) == Data::kKindOutlet) out.push_back(m);
      return out;
    });
  }
  YDFC::Math::YDPoint2D At(KDObjectHandle h) {
    return AsModule([&] {
      const auto p = Data::CObjConnected(h).GetConnectionPoint(true);
      return YDFC::Math::YDPoint2D(p.x, p.y);
    });
  }
  bool OutletAt(double x, double y) {
    for (KDObjectHandle o : AllOutlets())
      if (At(o).DistanceTo(YDFC::Math::YDPoint2D(x, y)) < 1e-6) return true;
    return false;
  }
  void ArrayMode(int32_t mode, double value) {
    AsModule([&] {
      Units().GetArrayMode();
      Units().SetArrayMode(mode);
      Units().SetArrayModeValue(mode, value);
    });
  }
  // The outlet tool with an action and a placement (both 0-based).
  KDObjectHandle Place(int32_t action, int32_t placement, const std::vector<std::pair<double, double>>& clicks) {
    EXPECT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    Tool().Mode(1, action + 1);
    Tool().Mode(3, placement + 1);
    for (auto [x, y] : clicks) Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }
  double Default(const char* name) {
    return AsModule([&] {
      // The default record is a format record: read as the module reads it.
      return Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0))
          .GetReal(name);
    });
  }
};

TEST_F(OutletToolTest, PickUpCopiesTheOutletIntoTheDefaults) {
  KDObjectHandle first = UseTool(u"IrrigationOutletTool", {{1000, 1000}});
  ASSERT_TRUE(first);
  Set(first, "Flow", 17);
  Set(first, "Input Pressure", 230);
  ASSERT_NE(Default("Flow"), 17);
  ASSERT_EQ(Outlets(), 1);

  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(1, 2);  // pick up
  Tool().Click(WorldPt3{1000, 1000, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(Outlets(), 1);
  EXPECT_DOUBLE_EQ(Default("Flow"), 17);
  EXPECT_DOUBLE_EQ(Default("Input Pressure"), 230);
  // The action is back to inserting: the next click places an outlet with
  // the picked values.
  Tool().Click(WorldPt3{5000, 1000, 0});
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  EXPECT_EQ(Outlets(), 2);
  EXPECT_DOUBLE_EQ(Real(made, "Flow"), 17);
  EXPECT_DOUBLE_EQ(Real(made, "Input Pressure"), 230);

  // A pick on empty ground changes nothing.
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Set(made, "Flow", 3);
  Tool().Mode(1, 2);
  Tool().Click(WorldPt3{30000, 30000, 0});
  Tool().Complete(&made);
  Tool().End();
  EXPECT_EQ(Outlets(), 2);
  EXPECT_DOUBLE_EQ(Default("Flow"), 17);
}

// At the vertices of the clicked path, and by count along it (three over
// 6 m: every 3 m from the first click).
TEST_F(OutletToolTest, ArraysFollowTheClickedPath) {
  ASSERT_TRUE(Place(0, 1, {{0, 0}, {4000, 0}, {4000, 3000}}));
  EXPECT_EQ(Outlets(), 3);
  EXPECT_TRUE(OutletAt(0, 0));
  EXPECT_TRUE(OutletAt(4000, 0));
  EXPECT_TRUE(OutletAt(4000, 3000));
  ArrayMode(4, 3);
  ASSERT_TRUE(Place(0, 2, {{0, 10000}, {6000, 10000}}));
  EXPECT_EQ(Outlets(), 6);
  for (double x : {0.0, 3000.0, 6000.0}) EXPECT_TRUE(OutletAt(x, 10000)) << x;
  // Single placement ignores further clicks.
  ASSERT_TRUE(Place(0, 0, {{0, 20000}, {5000, 20000}}));
  EXPECT_EQ(Outlets(), 7);
}

// The first outlet joins the main it is clicked on; a copy away from every
// pipe keeps no list of the first outlet's, and a copy landing on the main
// joins it there.
TEST_F(OutletToolTest, ArrayCopiesJoinWhereTheyLand) {
  KDObjectHandle main = UseTool(u"IrrigationPipeTool", {{0, 0}, {8000, 0}}, 1);
  ASSERT_TRUE(main);
  KDObjectHandle first = Place(0, 1, {{4000, 0}, {4000, -5000}, {2000, 0}});
  ASSERT_TRUE(first);
  ASSERT_EQ(Outlets(), 3);
  auto lists = [&](KDObjectHandle h) {
    return AsModule([&] {
      Data::CObjConnected o(h);
      std::vector<int32_t> all = o.GetConnections(true);
      for (int32_t i : o.GetConnections(false)) all.push_back(i);
      return all;
    });
  };
  EXPECT_FALSE(lists(first).empty());
  for (KDObjectHandle o : AllOutlets()) {
    if (o == first) continue;
    if (At(o).DistanceTo(YDFC::Math::YDPoint2D(4000, -5000)) < 1e-6) {
      EXPECT_TRUE(lists(o).empty());
    } else {
      ASSERT_NEAR(At(o).x, 2000, 1e-6);
      const std::vector<int32_t> joined = lists(o);
      ASSERT_FALSE(joined.empty());
      const int32_t self = AsModule([&] { return gSDK->GetObjectInternalIndex(o); });
      for (int32_t i : joined) {
        const std::vector<int32_t> back = lists(AsModule([&] { return gSDK->GetObjectByIndex(i); }));
        EXPECT_NE(std::find(back.begin(), back.end(), self), back.end());
      }
    }
  }
}

// Mass create over a 6 m x 4 m polygon, fixed 3 m grid through the clicked
// corner: six outlets on or inside it; on an outlet it applies the defaults.
TEST_F(OutletToolTest, MassCreateFillsTheObjectUnderTheClick) {
  ASSERT_EQ(Say("poly area 0 0 6000 0 6000 4000 0 4000"), 0);
  ArrayMode(1, 3000);
  ASSERT_TRUE(Place(2, 3, {{0, 0}}));
  EXPECT_EQ(Outlets(), 6);
  for (double x : {0.0, 3000.0, 6000.0})
    for (double y : {0.0, 3000.0}) EXPECT_TRUE(OutletAt(x, y)) << x << "," << y;
  // Nothing under the click: nothing made.
  EXPECT_FALSE(Place(2, 3, {{50000, 50000}}));
  EXPECT_EQ(Outlets(), 6);
  // On an outlet: the defaults go onto it.
  KDObjectHandle one = AllOutlets().front();
  Set(one, "Flow", 3);
  ASSERT_NE(Default("Flow"), 3);
  EXPECT_FALSE(Place(2, 3, {{At(one).x, At(one).y}}));
  EXPECT_EQ(Outlets(), 6);
  EXPECT_DOUBLE_EQ(Real(one, "Flow"), Default("Flow"));
}

}  // namespace
