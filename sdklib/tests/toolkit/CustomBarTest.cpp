// The custom data bar and hot spots against the host's bars: creation and
// removal, the shown bar, read-modify-write of single fields, field locks
// with the lock variables, and hot spots re-registered on change.
#include "ToolkitTest.h"
#include "ydfc/pluginsupport/CParametricCustomBar.h"
#include "ydhost/CustomBars.h"

namespace toolkittest {
namespace {

using namespace YDFC::ExtensionSupport;

class CustomBarTest : public ToolkitTest {
 protected:
  ydhost::CustomBarState& Bars() { return ydhost::CustomBars(host); }
  size_t Calls(const char* op) { return host.Log().Count(op); }
};

TEST_F(CustomBarTest, CreateShowSuspendRemove) {
  CParametricCustomBar bar;
  EXPECT_FALSE(bar.IsCreated());
  // Nothing in the host yet: no host calls, the id stays 0.
  bar.Remove();
  bar.Show();
  bar.UpdateItems();
  bar.SetItemText(0, TXString("x"));
  EXPECT_EQ(Calls("ISDK::DeleteCustomBar") + Calls("ISDK::ActivateCustomBar") + Calls("ISDK::SetCustomBarItem") +
                Calls("ISDK::GetCustomBarItem"),
            0u);
  EXPECT_EQ(bar.GetID(), 0);
  bar.Suspend(true);  // asks the host to show no bar even so
  EXPECT_EQ(Calls("ISDK::ActivateCustomBar"), 1u);
  EXPECT_EQ(Bars().active, 0);

  CParametricCustomBar empty;
  ASSERT_TRUE(empty.Create());
  ASSERT_TRUE(Bars().bars.count(empty.GetID()));
  EXPECT_EQ(Bars().bars[empty.GetID()].fields.size(), 0u);

  bar.AddItem(TXString("Latitude"));
  bar.AddItem(TXString("Longitude"));
  ASSERT_TRUE(bar.Create());
  EXPECT_NE(bar.GetID(), empty.GetID());
  EXPECT_EQ(Bars().bars[bar.GetID()].fields.size(), 2u);
  bar.Show();
  EXPECT_EQ(Bars().active, bar.GetID());
  bar.Suspend(true);
  EXPECT_EQ(Bars().active, 0);
  bar.Suspend(false);
  EXPECT_EQ(Bars().active, bar.GetID());
  int64_t id = bar.GetID();
  bar.Remove();
  EXPECT_EQ(bar.GetID(), 0);
  EXPECT_FALSE(Bars().bars.count(id));
  EXPECT_EQ(Bars().active, 0);
  empty.Remove();

  Bars().refuseCreation = true;
  CParametricCustomBar refused;
  EXPECT_FALSE(refused.Create());
  EXPECT_FALSE(refused.IsCreated());
}

TEST_F(CustomBarTest, SingleFieldsChangeOnlyTheHostCopy) {
  CParametricCustomBar bar;
  bar.AddItem(TXString("X"));
  bar.AddItem(TXString("Y"));
  ASSERT_TRUE(bar.Create());
  bar.UpdateItems();
  auto& fields = Bars().bars[bar.GetID()].fields;
  EXPECT_EQ(ydhost::ToUtf8(fields[1].label), "Y");
  EXPECT_TRUE(fields[1].enabled);
  EXPECT_FALSE(fields[1].locked);

  bar.SetItemText(1, TXString("12.5"));
  EXPECT_EQ(ydhost::ToUtf8(fields[1].value), "12.5");
  EXPECT_EQ(ydhost::ToUtf8(fields[1].label), "Y");  // the rest of the field as the host had it
  EXPECT_TRUE(fields[1].enabled);
  SCustomBarItem read;
  bar.GetItem(1, read);
  EXPECT_EQ(Utf8(read.value), "12.5");

  bar.UpdateItems();  // the module's items still have their empty values
  EXPECT_EQ(ydhost::ToUtf8(fields[1].value), "");

  bar.SetItemNumber(0, 3.25);
  bar.SetItemNumberAlt(0, -1.0);
  EXPECT_EQ(fields[0].number.value_or(0), 3.25);
  EXPECT_EQ(fields[0].numberAlt.value_or(0), -1.0);

  SCustomBarItem replaced;
  replaced.label = TXString("Z");
  replaced.value = TXString("v");
  bar.SetItem(0, replaced);
  EXPECT_EQ(ydhost::ToUtf8(fields[0].label), "Z");
  EXPECT_FALSE(fields[0].enabled);
  bar.Remove();
}

TEST_F(CustomBarTest, TypedValuesLockTheField) {
  CParametricCustomBar bar;
  bar.AddItem(TXString("X"));
  bar.AddItem(TXString("Y"));
  ASSERT_TRUE(bar.Create());
  bar.UpdateItems();
  bar.SetItemText(0, TXString("4"));
  auto& fields = Bars().bars[bar.GetID()].fields;

  bar.SetItemLocked(0, true);
  SetBarLockX(4.0);
  SetBarLockY(-2.5);
  EXPECT_TRUE(fields[0].locked);
  EXPECT_EQ(ydhost::ToUtf8(fields[0].value), "4");  // the lock keeps the typed text
  EXPECT_FALSE(fields[1].locked);
  EXPECT_EQ(Bars().locks.at(6812), 4.0);
  EXPECT_EQ(Bars().locks.at(6813), -2.5);
  SetHostNumber435(1.0);
  SetHostNumber437(2.0);
  EXPECT_EQ(Bars().locks.size(), 4u);

  bar.SetItemLocked(0, false);
  ClearBarLockX();
  ClearBarLockY();
  ClearHostNumber435();
  ClearHostNumber437();
  EXPECT_FALSE(fields[0].locked);
  EXPECT_TRUE(Bars().locks.empty());
  bar.Remove();
}

TEST_F(CustomBarTest, HotSpotsRegisterAndReregister) {
  CParametricHotSpot unset;
  EXPECT_EQ(unset.GetLocation().x, 1e100);
  EXPECT_EQ(unset.GetLocation().y, 1e100);
  EXPECT_EQ(unset.GetLocation().z, 1e100);
  EXPECT_FALSE(unset.IsRegistered());
  unset.SetLocation(WorldPt3{1, 2, 3});  // not registered: no host call
  unset.Remove();
  EXPECT_EQ(Calls("ISDK::AddHotSpot") + Calls("ISDK::RemoveHotSpot"), 0u);

  CParametricHotSpot spot(7, WorldPt3{1, 2, 0}, TXString("Grab me"), 42);
  spot.Register();
  ASSERT_TRUE(spot.IsRegistered());
  int64_t first = spot.GetID();
  const ydhost::HotSpotRecord& shown = Bars().hotSpots.at(first);
  EXPECT_EQ(shown.kind, 7);
  EXPECT_EQ(shown.x, 1);
  EXPECT_EQ(shown.y, 2);
  EXPECT_EQ(ydhost::ToUtf8(shown.tip), "Grab me");
  EXPECT_EQ(shown.value, 42);

  spot.SetValue(5);  // waits for the next registration
  EXPECT_EQ(Bars().hotSpots.at(first).value, 42);
  spot.SetLocation(WorldPt3{10, 20, 30});
  EXPECT_NE(spot.GetID(), first);
  EXPECT_FALSE(Bars().hotSpots.count(first));
  EXPECT_EQ(Bars().hotSpots.at(spot.GetID()).x, 10);
  EXPECT_EQ(Bars().hotSpots.at(spot.GetID()).value, 5);

  spot.Set(3, WorldPt3{0, 0, 0}, TXString("cursor.png"), TXString("Tip"));
  EXPECT_EQ(ydhost::ToUtf8(Bars().hotSpots.at(spot.GetID()).cursor), "cursor.png");
  spot.Set(4, WorldPt3{0, 0, 0}, TXString("No cursor"));
  EXPECT_EQ(ydhost::ToUtf8(Bars().hotSpots.at(spot.GetID()).cursor), "");
  EXPECT_EQ(Bars().hotSpots.at(spot.GetID()).kind, 4);
  spot.Register();  // again: the old one goes first
  EXPECT_EQ(Bars().hotSpots.size(), 1u);
  spot.Remove();
  EXPECT_FALSE(spot.IsRegistered());
  EXPECT_TRUE(Bars().hotSpots.empty());
}

// An owner that forgets to remove them leaves the bar and the hot spot in the
// host: neither destructor calls it.
TEST_F(CustomBarTest, DestructorsLeaveTheHostCopies) {
  int64_t barID = 0, spotID = 0;
  {
    CParametricCustomBar bar;
    bar.AddItem(TXString("X"));
    ASSERT_TRUE(bar.Create());
    barID = bar.GetID();
    CParametricHotSpot spot(1, WorldPt3{1, 2, 3}, TXString("Tip"), 9);
    spot.Register();
    spotID = spot.GetID();
  }
  EXPECT_EQ(Calls("ISDK::DeleteCustomBar") + Calls("ISDK::RemoveHotSpot"), 0u);
  EXPECT_TRUE(Bars().bars.count(barID));
  EXPECT_TRUE(Bars().hotSpots.count(spotID));
  gSDK->DeleteCustomBar(barID);
  gSDK->RemoveHotSpot(spotID);
}

}  // namespace
}  // namespace toolkittest
