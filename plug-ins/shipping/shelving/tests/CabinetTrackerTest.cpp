// Cabinets reported to the part-data tracking service: the calls in order
// with tracking on, none with it off or the service absent, cabinets inside
// a symbol definition left out; the end-of-undo work on changed, restored
// and removed cabinets; the description text and its cut.
#include <string>

#include "../source/cabinet/CabinetDataTracker.h"
#include "../source/cabinet/EndOfUndoProcessors.h"
#include "CabinetPluginObject.h"
#include "FurnitureModel.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {
class CabinetTrackerTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    ResetCabinetPartDescription();
    for (const char* kind : {"RJ Cabinet", "RJ KX Shelf"}) {
      YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString(kind), 0),
                                                YDFC::YDObjects::kRecordKindOrdinary);
      format.AddFieldReal(TXString("Width"), 600);
      format.AddFieldReal(TXString("Height"), 720);
      format.AddFieldReal(TXString("Depth"), 560);
    }
  }
  void TearDown() override {
    ResetCabinetPartDescription();
    ShelvingTest::TearDown();
  }
  // A placed object of the kind with an identity of the given number.
  KDObjectHandle Place(const char* kind, int n, KDObjectHandle container = nullptr) {
    KDObjectHandle h = YDParametricObj(TXString(kind), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container ? container : gSDK->GetActiveLayer());
    ObjectWithID(h, Id(n)).SaveIdentity();
    return h;
  }
  static TXString Id(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "{CAB00000-0000-0000-0000-%012d}", n);
    return TXString(text);
  }
  // The slots called, in order ("PartDataTracking.29 ...": the part before
  // the first space, plus the field name for the field setters).
  std::vector<std::string> Slots() {
    std::vector<std::string> out;
    for (const std::string& call : companions::Calls(host())) {
      std::string slot = call.substr(0, call.find(' '));
      if (slot == "PartDataTracking.29" || slot == "PartDataTracking.30" || slot == "PartDataTracking.31") {
        size_t a = call.find('"', call.find('"', call.find('"') + 1) + 1);
        size_t b = call.find('"', a + 1);
        slot += " " + call.substr(a + 1, b - a - 1);
      }
      out.push_back(slot);
    }
    return out;
  }
};
}  // namespace

TEST_F(CabinetTrackerTest, ARecordHoldsTheSeventeenFieldsInOrder) {
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  companions::SetAnswer(host(), "PartNaming.7", "Base 1");
  companions::SetAnswer(host(), "JobData.3", "P-7");
  companions::SetAnswer(host(), "JobData.5", "12");
  KDObjectHandle cabinet = Place("RJ Cabinet", 1);
  companions::ClearCalls(host());
  CabinetDataTracker().TrackNames({Id(1)});
  const std::vector<std::string> expected{
      "CabinetNotification.12", "PartDataTracking.28", "PartNaming.7",
      "PartDataTracking.29 part_type", "PartDataTracking.29 part_uniquename", "PartDataTracking.29 unit_unitid",
      "PartDataTracking.29 unit_unitname", "PartDataTracking.29 part_description", "JobData.3",
      "PartDataTracking.29 jobd_projectid", "JobData.5", "PartDataTracking.29 jobd_positionnumber",
      "PartDataTracking.30 unit_unitheight", "PartDataTracking.30 unit_unitwidth",
      "PartDataTracking.30 unit_unitdepth", "PartDataTracking.30 part_length", "PartDataTracking.30 part_width",
      "PartDataTracking.30 part_depth", "PartDataTracking.31 unit_doorcount",
      "PartDataTracking.31 unit_doorflatcount", "PartDataTracking.31 unit_drawercount",
      "PartDataTracking.31 unit_drawerflatcount", "PartDataTracking.37", "CabinetNotification.10"};
  EXPECT_EQ(Slots(), expected);
  const std::vector<std::string> calls = companions::Calls(host());
  auto has = [&](const std::string& text) {
    for (const std::string& c : calls)
      if (c.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("\"Base 1\""));
  EXPECT_TRUE(has("\"P-7\""));
  EXPECT_TRUE(has("720"));
  EXPECT_TRUE(has("560"));
  EXPECT_TRUE(has(Id(1).GetStdString()));
  (void)cabinet;
}

// The counts are of doors and drawers, not of columns with fronts: a double
// door is two doors, a front of three drawers three drawers, and the fronts
// of single boxes count too.
TEST_F(CabinetTrackerTest, DoorsAndDrawersAreCountedOneByOne) {
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  KDObjectHandle cabinet = Place("RJ Cabinet", 2);
  FurnitureModel model(900, 720, 560);
  model.SetColumnCount(3);
  model.SetColumnFrontKind(0, 3);
  model.SetBoxCount(1, 3);
  model.SetBoxFrontKind(BoxAddress(1, 0), 6);
  model.SetBoxFrontKind(BoxAddress(1, 2), 1);
  model.SetColumnFrontKind(2, 4);
  EXPECT_EQ(model.GetDoorCount(), 3);
  EXPECT_EQ(model.GetDrawerCount(), 4);
  CabinetPluginObject wrapper(cabinet);
  model.SaveToObject(wrapper);
  companions::ClearCalls(host());
  CabinetDataTracker().TrackNames({Id(2)});
  std::vector<std::string> counts;
  for (const std::string& c : companions::Calls(host()))
    if (c.rfind("PartDataTracking.31", 0) == 0) counts.push_back(c.substr(c.rfind('"') + 1));
  EXPECT_EQ(counts, (std::vector<std::string>{", 3", ", 3", ", 4", ", 4"}));
  EXPECT_EQ(FurnitureModel(600, 720, 560).GetDoorCount(), 0);
}

TEST_F(CabinetTrackerTest, NoRecordsWithTrackingOffTheServiceAbsentOrInsideASymbol) {
  Place("RJ Cabinet", 1);
  // No services at all: nothing is asked.
  CabinetDataTracker().TrackNames({Id(1)});
  EXPECT_TRUE(companions::Calls(host()).empty());
  // Tracking off: only the question.
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CabinetNotification.12", "false");
  CabinetDataTracker().TrackNames({Id(1)});
  EXPECT_EQ(Slots(), std::vector<std::string>{"CabinetNotification.12"});
  // Tracking on, but the only cabinet sits in a symbol definition, a shelf
  // is no cabinet and an unknown text names nothing: opened and closed,
  // no fields.
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Kitchen"));
  Place("RJ Cabinet", 2, definition);
  Place("RJ KX Shelf", 3);
  companions::ClearCalls(host());
  CabinetDataTracker().TrackNames({Id(2), Id(3), Id(9)});
  EXPECT_EQ(Slots(), (std::vector<std::string>{"CabinetNotification.12", "PartDataTracking.28",
                                               "PartDataTracking.37", "CabinetNotification.10"}));
  // No cabinet at all: no keys, no opening.
  companions::ClearCalls(host());
  CabinetDataTracker().TrackNames({Id(3)});
  EXPECT_EQ(Slots(), (std::vector<std::string>{"CabinetNotification.12", "CabinetNotification.10"}));
  // Tracking service absent: the question and the after-update only.
  companions::Disable(host(), "PartDataTracking");
  companions::ClearCalls(host());
  CabinetDataTracker().TrackNames({Id(1)});
  EXPECT_EQ(Slots(), (std::vector<std::string>{"CabinetNotification.12", "CabinetNotification.10"}));
}

TEST_F(CabinetTrackerTest, RemovingOpensRemovesAndCloses) {
  companions::Enable(host(), "all");
  KDObjectHandle a = Place("RJ Cabinet", 1);
  KDObjectHandle b = Place("RJ Cabinet", 2);
  CabinetWrappers wrappers = WrapCabinets({a, b});
  CabinetDataTracker tracker;
  tracker.RemoveObjects(wrappers);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"PartDataTracking.28", "PartDataTracking.38", "PartDataTracking.37"}));
  const std::vector<std::string> calls = companions::Calls(host());
  EXPECT_NE(calls[1].find(Id(1).GetStdString()), std::string::npos);
  EXPECT_NE(calls[1].find(Id(2).GetStdString()), std::string::npos);
  companions::ClearCalls(host());
  tracker.RemoveObjectsByKeys(wrappers);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"PartDataTracking.28", "PartDataTracking.36", "PartDataTracking.37"}));
  companions::ClearCalls(host());
  tracker.RemoveKeys({});
  EXPECT_TRUE(companions::Calls(host()).empty());
  DeleteWrappers(wrappers);
  EXPECT_TRUE(wrappers.empty());
}

TEST_F(CabinetTrackerTest, EndOfUndoReportsChangedRestoredAndRemovedCabinets) {
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  KDObjectHandle cabinet = Place("RJ Cabinet", 1);
  CabinetEndOfUndoProcessor processor;
  for (int restored = 0; restored < 2; ++restored) {
    companions::ClearCalls(host());
    if (restored)
      processor.ObjectsRestored({Id(1), Id(7)});
    else
      processor.ObjectsModified({Id(1), Id(7)});
    std::vector<std::string> slots = Slots();
    ASSERT_GE(slots.size(), 4u);
    EXPECT_EQ(slots.front(), "CabinetNotification.12");
    EXPECT_EQ(slots[1], "PartDataTracking.28");
    EXPECT_EQ(slots[slots.size() - 2], "CabinetNotification.10");
    EXPECT_EQ(slots.back(), "CustomPartData.3");
  }
  companions::ClearCalls(host());
  processor.ObjectRemoved(cabinet);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"PartDataTracking.38", "PartDataTracking.45"}));
  // Both slots are given the removed object itself.
  EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"PartDataTracking.38 object",
                                                                  "PartDataTracking.45 object"}));
  // Without the services nothing is called and nothing fails.
  companions::Disable(host(), "all");
  companions::ClearCalls(host());
  processor.ObjectsModified({Id(1)});
  processor.ObjectRemoved(cabinet);
  EXPECT_TRUE(companions::Calls(host()).empty());
}

// The removal counterpart of the modify-and-restore step: the cabinets'
// records go, then the custom-part data service's slot 4 hears of the parts.
TEST_F(CabinetTrackerTest, TheRemovalStepDropsTheRecordsAndReportsTheParts) {
  companions::Enable(host(), "all");
  KDObjectHandle a = Place("RJ Cabinet", 1);
  CabinetWrappers wrappers = WrapCabinets({a});
  EndOfUndoRemoveProcessor processor;
  processor.Process(KDObjectHandles(std::vector<KDObjectHandle>{a}), wrappers);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"PartDataTracking.28", "PartDataTracking.38", "PartDataTracking.37",
                                               "CustomPartData.4"}));
  companions::Disable(host(), "all");
  companions::ClearCalls(host());
  processor.Process(KDObjectHandles(std::vector<KDObjectHandle>{a}), wrappers);
  EXPECT_TRUE(companions::Calls(host()).empty());
  DeleteWrappers(wrappers);
}

// The internal-state listener: two notifications hand the receiver a
// cabinet end-of-undo processor made for the call, the third nothing.
TEST_F(CabinetTrackerTest, TheInternalStateListenerHandsOutTheCabinetProcessor) {
  struct Receiver : IEndOfUndoReceiver {
    std::vector<bool> cabinet;
    void HandEndOfUndo(EndOfUndoListProcessor& p) override {
      cabinet.push_back(dynamic_cast<CabinetEndOfUndoProcessor*>(&p) != nullptr);
      p.ObjectRemoved(removed);
    }
    KDObjectHandle removed = nullptr;
  } receiver;
  companions::Enable(host(), "all");
  receiver.removed = Place("RJ Cabinet", 4);
  YardlowCabinetInternalStateListener listener(receiver);
  IYDNotifications& notifications = listener;
  companions::ClearCalls(host());
  notifications.OnNotification1();
  notifications.OnNotification3();
  notifications.OnNotification2();
  EXPECT_EQ(receiver.cabinet, (std::vector<bool>{true, true}));
  // What the processor did for the receiver, once for each.
  EXPECT_EQ(Slots(), (std::vector<std::string>{"PartDataTracking.38", "PartDataTracking.45", "PartDataTracking.38",
                                               "PartDataTracking.45"}));
}

// The tracker's identifier collection refreshes each wrapper from its
// object and appends its identifier, in wrapper order.
TEST_F(CabinetTrackerTest, CollectIdsAppendsEachWrappersStoredIdentifier) {
  KDObjectHandle first = Place("RJ Cabinet", 1), second = Place("RJ Cabinet", 2);
  CabinetWrappers wrappers = WrapCabinets({second, first});
  TXStringArray ids{TXString("kept")};
  CabinetDataTracker().CollectIds(wrappers, ids);
  ASSERT_EQ(ids.GetSize(), 3u);
  EXPECT_EQ(ids[0].GetStdString(), "kept");
  EXPECT_EQ(ids[1], Id(2));
  EXPECT_EQ(ids[2], Id(1));
  DeleteWrappers(wrappers);
}

TEST_F(CabinetTrackerTest, DescriptionFallsBackAndIsKept) {
  const std::string first = CabinetPartDescription().GetStdString();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(CabinetPartDescription().GetStdString(), first);
  // Cut on a character boundary: a two-byte character across the limit is
  // left out whole, never split.
  struct Case {
    std::string text;
    size_t max;
    std::string cut;
  } cases[] = {{"CABINET", 255, "CABINET"},
               {"ab\xC3\xA9", 3, "ab"},
               {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
               {"\xE2\x82\xAC\xE2\x82\xAC", 4, "\xE2\x82\xAC"},
               {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
               {"abc", 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(CutOnCharacterBoundary(c.text, c.max), c.cut) << c.text << " " << c.max;
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "\xC3\xA9";
  std::string cut = CutOnCharacterBoundary(longText, 255);
  EXPECT_EQ(cut.size(), 254u);
}

TEST_F(CabinetTrackerTest, TheIntegerListGrowsAndKeepsItsHeader) {
  HostIntegerList list;
  EXPECT_EQ(list.Capacity(), 10u);
  // 10 -> max(12, 20, 11) = 20 -> max(24, 30, 21) = 30 -> max(36, 40, 31) = 40
  // -> max(48, 50, 41) = 50 -> max(60, 60, 51) = 60 -> max(72, 70, 61) = 72.
  const size_t capacities[][2] = {{10, 10}, {11, 20}, {21, 30}, {31, 40}, {41, 50}, {51, 60}, {61, 72}};
  int32_t next = 0;
  for (const auto& [count, capacity] : capacities) {
    while (list.Count() < count) ASSERT_TRUE(list.Append(3 * next++));
    EXPECT_EQ(list.Capacity(), capacity) << count;
  }
  EXPECT_EQ(list.At(0), 0);
  EXPECT_EQ(list.At(60), 180);
  EXPECT_EQ(list.At(61), 0);  // beyond the count
  int16_t count = 0;
  std::memcpy(&count, *reinterpret_cast<char**>(list.Handle()), sizeof count);
  EXPECT_EQ(count, 61);
}
