// The cabinet updater called as another module calls it: its own call-back
// is current during each call and the caller's afterwards; the part-name map
// gains an entry per new name only; renaming goes to the naming service with
// the cabinet description.
#include "../source/cabinet/CabinetDataTracker.h"
#include "../source/cabinet/CabinetUpdater.h"
#include "ModuleLink.h"
#include "ObjectIdentity.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {
class CabinetUpdaterTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    ResetCabinetPartDescription();
    for (const char* name : {"RJ Cabinet", "RJ Custom Part"})
      YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(name), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Width"), 600);
  }
  KDObjectHandle Make(const char* name, KDObjectHandle container) {
    KDObjectHandle h = YDParametricObj(TXString(name), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container);
    return h;
  }
};
}  // namespace

TEST_F(CabinetUpdaterTest, TheMapGainsOneEntryPerNewNameUnderTheUpdatersCallBack) {
  companions::Enable(host(), "PartNaming");
  companions::SetAnswer(host(), "PartNaming.7", "Side");
  KDObjectHandle cabinet = Make("RJ Cabinet", gSDK->GetActiveLayer());
  KDObjectHandle first = Make("RJ Custom Part", cabinet);
  KDObjectHandle second = Make("RJ Custom Part", cabinet);
  ObjectWithID(first, TXString("{00000000-0000-0000-0000-00000000000A}")).SaveIdentity();
  ObjectWithID(second, TXString("{00000000-0000-0000-0000-00000000000B}")).SaveIdentity();
  CallBackBlock* const caller = gHostCallBack;
  CabinetUpdater updater(caller);
  EXPECT_EQ(updater.AddRef(), 1u);
  EXPECT_EQ(updater.Release(), 0u);
  EXPECT_EQ(updater.Release(), 0u);  // never below 0
  EXPECT_FALSE(CabinetUpdater::HasPartIdentities(cabinet));
  updater.UpdatePartIdentities(cabinet);
  EXPECT_EQ(gHostCallBack, caller);
  ASSERT_TRUE(CabinetUpdater::HasPartIdentities(cabinet));
  PIOContainerPartsUUIDModel stored;
  stored.LoadFromObject(cabinet);
  ASSERT_EQ(stored.Map().size(), 1u);  // both answer "Side": the first keeps it
  EXPECT_EQ(stored.ValueOfKey(TXString("Side")).GetStdString(), "{00000000-0000-0000-0000-00000000000A}");
  // A stored map is left as it is.
  companions::SetAnswer(host(), "PartNaming.7", "Top");
  updater.UpdatePartIdentities(cabinet);
  stored.LoadFromObject(cabinet);
  EXPECT_EQ(stored.Map().size(), 1u);
  // Renaming: the naming service's slot 4 with the description.
  companions::ClearCalls(host());
  updater.RenamePart(&stored, 3);
  ASSERT_EQ(companions::Calls(host()).size(), 1u);
  EXPECT_EQ(companions::Calls(host())[0].rfind("PartNaming.4", 0), 0u);
  EXPECT_EQ(gHostCallBack, caller);
  companions::Disable(host(), "all");
  companions::ClearCalls(host());
  updater.RenamePart(&stored, 3);
  EXPECT_TRUE(companions::Calls(host()).empty());
}
