// The outlet tool's pick-up action: a click on an outlet gives the tool's
// default record that outlet's parameters and places nothing; the outlets
// placed afterwards start from them.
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

}  // namespace
