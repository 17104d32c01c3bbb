// The custom parts and machining objects found under a furniture object, as
// the companion custom-part services hear of them, and the cabinet wrapper
// through which a furniture object's model is read.
#include "CabinetPluginObject.h"
#include "CustomPartProcessor.h"
#include "HostRoutines.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {

class CustomPartProcessorTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    for (const char* name : {kCabinetName, kCustomPartName, kDrillingName})
      YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(name), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Width"), 600);
  }
  KDObjectHandle Make(const char* name) {
    return YDParametricObj(TXString(name), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  }
  KDObjectHandle Group(std::vector<KDObjectHandle> members) {
    KDObjectHandle g = JD_CreateGroup(gHostCallBack);
    for (KDObjectHandle m : members) JD_AddObjectToContainer(gHostCallBack, m, g);
    return g;
  }
};

// A group in a group holding a drilling and a custom part: both are found,
// the groups are not; a custom part's own drilling is not looked for.
TEST_F(CustomPartProcessorTest, CustomPartsAndMachiningAreFoundAtAnyDepth) {
  KDObjectHandle drill = Make(kDrillingName), part = Make(kCustomPartName);
  KDObjectHandle inner = Group({drill, part});
  KDObjectHandle partWithDrill = Make(kCustomPartName);
  JD_AddObjectToContainer(gHostCallBack, Make(kDrillingName), partWithDrill);
  KDObjectHandle outer = Group({inner, partWithDrill, NewOwner()});
  KDObjectHandles found;
  CollectCustomParts(outer, found);
  EXPECT_EQ(found, KDObjectHandles({drill, part, partWithDrill}));
  KDObjectHandles direct;
  CollectDirectCustomParts(outer, direct);
  EXPECT_EQ(direct, KDObjectHandles({partWithDrill}));
  CollectCustomParts(nullptr, direct);
  EXPECT_EQ(direct.size(), 1u);
  KDObjectHandles twice({part, drill, part});
  AddDrawerFittings(twice);
  EXPECT_EQ(twice.size(), 2u);
}

TEST_F(CustomPartProcessorTest, TheServicesHearOfEachPartAndAbsentOnesAreSkipped) {
  KDObjectHandle part = Make(kCustomPartName), drill = Make(kDrillingName);
  KDObjectHandle cabinet = Group({part, drill});
  {
    YDCustomPartProcessor none;
    none.OnObjectsCreated(KDObjectHandles({cabinet}));
    none.OnObjectsChanged(KDObjectHandles({cabinet}));
    EXPECT_TRUE(companions::Calls(host()).empty());
  }
  companions::Enable(host(), "CustomParts");
  companions::Enable(host(), "CustomPartLists");
  companions::Enable(host(), "CustomPartData");
  YDCustomPartProcessor processor;
  processor.OnObjectsCreated(KDObjectHandles({cabinet}));
  std::vector<std::string> calls = companions::Calls(host());
  ASSERT_EQ(calls.size(), 2u);  // one per part found
  EXPECT_EQ(calls[0].rfind("CustomParts.4", 0), 0u);
  companions::ClearCalls(host());
  processor.OnObjectsChanged(KDObjectHandles({cabinet, cabinet}));
  EXPECT_EQ(companions::Calls(host()).size(), 1u);  // one list for all
  {
    companions::ClearCalls(host());
    CustomPartServiceScope scope;
  }
  EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"CustomParts.8 true", "CustomParts.8 false"}));
  companions::ClearCalls(host());
  RefreshCustomParts(nullptr);
  EXPECT_TRUE(companions::Calls(host()).empty());
  RefreshCustomParts(cabinet);
  calls = companions::Calls(host());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("CustomPartLists.4", 0), 0u);
  EXPECT_EQ(calls[1].rfind("CustomPartData.4", 0), 0u);
}

// A kind without the 3D-details parameter: the switch is ignored and reads
// false; the wrapper reads the sizes by their names.
TEST_F(CustomPartProcessorTest, TheCabinetWrapperOnAKindWithoutThe3DDetailsSwitch) {
  KDObjectHandle cabinet = Make(kCabinetName);
  CabinetPluginObject wrapper(cabinet);
  EXPECT_FALSE(wrapper.HasParameter(TXString("Show3DDetails")));
  EXPECT_TRUE(wrapper.HasParameter(TXString("Width")));
  wrapper.SetShow3DDetails(true);
  EXPECT_FALSE(wrapper.GetShow3DDetails());
  EXPECT_DOUBLE_EQ(wrapper.GetWidth(), 600);
  EXPECT_EQ(wrapper.GetUniversalName().GetStdString(), "RJ Cabinet");
  EXPECT_EQ(SlimCabinetPluginObject().GetUniversalName().GetStdString(), "RJ Slim Cabinet For Preview");
  EXPECT_EQ(SlimCabinetPluginObject().GetObjectHandle(), nullptr);
  EXPECT_FALSE(IsCompanionShapeServiceAvailable());
  companions::Enable(host(), "ShapePaneAvailability");
  EXPECT_TRUE(IsCompanionShapeServiceAvailable());
}

}  // namespace
