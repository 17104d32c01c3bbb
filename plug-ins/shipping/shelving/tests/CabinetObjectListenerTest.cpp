// The cabinet listener: each change code to its reaction, the cycle
// notifications, what a flush reports (and that it drops objects gone since
// they were queued), part naming, and the host's own changes delivered
// through the update support.
#include <algorithm>
#include <string>

#include "../source/cabinet/CabinetObjectListener.h"
#include "../source/cabinet/CabinetSlaveKeeper.h"
#include "../source/cabinet/CabinetUpdater.h"
#include "FurnitureModel.h"
#include "CabinetPluginObject.h"
#include "CabinetPartFittings.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"
#include "ydhost/ObjectUpdates.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {

struct RecordingProcessor : ICustomPartProcessor {
  std::vector<std::string> calls;
  void OnObjectsCreated(const PluginObjectList& o) override { calls.push_back("created " + std::to_string(o.size())); }
  void OnObjectsMoved(const MoveRecords& o) override {
    calls.push_back("moved " + std::to_string(o.size()));
    for (const MoveRecord& m : o) moves.push_back(m.transform);
  }
  // The wrappers are gone after the call; how they moved is kept.
  std::vector<MoveTransform> moves;
  void OnObjectsDeleted(const void* w) override {
    calls.push_back("deleted " + std::to_string(static_cast<const CabinetWrappers*>(w)->size()));
  }
  void OnObjectsChanged(const PluginObjectList& o) override { calls.push_back("changed " + std::to_string(o.size())); }
  void ForwardToCustomPartService(void*, void*) override {}
};

struct RecordingTracker : ITracker {
  std::vector<std::string> calls;
  void Note(const char* what, const CabinetWrappers& w) {
    std::string line = what;
    for (ObjectWithID* o : w) line += " " + o->GetUUID().GetStdString().substr(34, 3);
    calls.push_back(line);
  }
  void TrackNames(const TXStringArray&) override {}
  void TrackObjects(const CabinetWrappers& w) override { Note("track", w); }
  void Unused() override {}
  void RemoveObjects(const CabinetWrappers& w) override { Note("remove", w); }
  void RemoveKeys(const TXStringArray&) override {}
  void RemoveObjectsByKeys(const CabinetWrappers& w) override { Note("keys", w); }
};

class CabinetObjectListenerTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    CabinetObjectListener::ResetCycle();
    ResetCabinetPartDescription();
    for (const char* kind : {kCabinetName, kCustomPartName}) {
      YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString(kind), 0),
                                                YDFC::YDObjects::kRecordKindOrdinary);
      format.AddFieldReal(TXString("Width"), 600);
      format.AddFieldReal(TXString("Height"), 720);
      format.AddFieldReal(TXString("Depth"), 560);
    }
  }
  void TearDown() override {
    CabinetObjectListener::ResetCycle();
    ShelvingTest::TearDown();
  }
  KDObjectHandle Place(const char* kind, int id, KDObjectHandle container = nullptr) {
    KDObjectHandle h = YDParametricObj(TXString(kind), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container ? container : gSDK->GetActiveLayer());
    char text[64];
    std::snprintf(text, sizeof text, "{CAB00000-0000-0000-0000-000000000%03d}", id);
    ObjectWithID(h, TXString(text)).SaveIdentity();
    return h;
  }
  static CabinetObjectChange Change(int32_t type) {
    CabinetObjectChange c;
    c.type = type;
    return c;
  }
  std::vector<std::string> Slots() {
    std::vector<std::string> out;
    for (const std::string& c : companions::Calls(host())) out.push_back(c.substr(0, c.find(' ')));
    return out;
  }
  RecordingProcessor processor;
  CabinetObjectFactory factory;
};

}  // namespace

TEST_F(CabinetObjectListenerTest, EachChangeCodeHasItsReaction) {
  companions::Enable(host(), "CabinetNotification");
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  CabinetObjectListener listener(&processor, &factory);

  listener.OnObjectChange(cabinet, Change(0));
  EXPECT_EQ(Slots(), (std::vector<std::string>{"CabinetNotification.8", "CabinetNotification.9"}));

  // A move without turning queues the cabinet as reshaped; a turn goes to
  // the custom-part processor as a move.
  CabinetObjectChange moved = Change(1);
  moved.transform.SetOffset(10, 0, 0);
  listener.OnObjectChange(cabinet, moved);
  EXPECT_EQ(listener.ReshapedCount(), 1u);
  CabinetObjectChange turned = Change(2);
  turned.transform.RotateWorldZ(90);
  turned.transform.SetOffset(5, 6, 7);
  turned.transformExtra = 0x1122334455667788ull;
  listener.OnObjectChange(cabinet, turned);
  EXPECT_EQ(listener.ReshapedCount(), 1u);
  // The move record carries the host's matrix and the value after it.
  ASSERT_EQ(processor.moves.size(), 1u);
  EXPECT_EQ(processor.moves[0].extra, 0x1122334455667788ull);
  EXPECT_DOUBLE_EQ(processor.moves[0].matrix.mat[3][1], 6);
  EXPECT_NEAR(processor.moves[0].matrix.mat[0][1], 1, 1e-12);

  listener.OnObjectChange(cabinet, Change(3));
  listener.OnObjectChange(cabinet, Change(16));
  listener.OnObjectChange(cabinet, Change(99));  // nothing
  EXPECT_EQ(processor.calls, (std::vector<std::string>{"moved 1", "changed 1", "changed 1"}));

  // A deletion (15) swallows the next creation (14) only.
  processor.calls.clear();
  listener.OnObjectChange(cabinet, Change(15));
  listener.OnObjectChange(cabinet, Change(14));
  EXPECT_EQ(listener.Change15Count(), 1u);
  EXPECT_EQ(listener.Change14Count(), 0u);
  listener.OnObjectChange(cabinet, Change(14));
  EXPECT_EQ(listener.Change14Count(), 1u);
  EXPECT_EQ(processor.calls, (std::vector<std::string>{"deleted 1", "created 1"}));
}

TEST_F(CabinetObjectListenerTest, TheCycleArmsOneFlushUntilTheEventEnds) {
  CabinetObjectListener listener;
  constexpr uint32_t kCycle = 0x43794374, kAfter = 0x41465445;
  listener.OnNotification(kCycle, 2);  // not a flush value, but seen
  EXPECT_FALSE(listener.IsFlushPending());
  EXPECT_TRUE(CabinetObjectListener::CycleSeen());
  listener.OnNotification(kCycle, 0);  // already seen in this event
  EXPECT_FALSE(listener.IsFlushPending());
  listener.OnNotification(kAfter, 0);
  EXPECT_FALSE(CabinetObjectListener::CycleSeen());
  listener.OnNotification(kCycle, 1);
  EXPECT_TRUE(listener.IsFlushPending());
  listener.OnNotification(0x41424344, 0);  // another code: ignored
  EXPECT_TRUE(listener.IsFlushPending());
  RecordingTracker tracker;
  listener.Flush(tracker);
  EXPECT_FALSE(listener.IsFlushPending());
  EXPECT_TRUE(tracker.calls.empty());  // nothing queued, nothing told
}

TEST_F(CabinetObjectListenerTest, AFlushReportsTheQueuesAndDropsWhatWasDeletedMeanwhile) {
  companions::Enable(host(), "CustomParts");
  companions::SetAnswer(host(), "CustomParts.9", "false");
  const KDObjectHandle first = Place(kCabinetName, 1), second = Place(kCabinetName, 2), third = Place(kCabinetName, 3);
  const KDObjectHandle part = Place(kCustomPartName, 4, first);
  CabinetObjectListener listener(&processor, &factory);
  CabinetObjectChange moved = Change(1);
  listener.OnObjectChange(first, moved);
  listener.OnObjectChange(second, moved);
  listener.OnObjectChange(third, Change(14));
  // The second cabinet goes before the end of the event: its queued handle
  // must not be used again.
  gSDK->DeleteObject(second, false);
  RecordingTracker onlyReshaped;
  listener.Flush(onlyReshaped);
  EXPECT_EQ(onlyReshaped.calls, (std::vector<std::string>{"remove 003", "track 001"}));
  EXPECT_EQ(listener.ReshapedCount(), 0u);

  // Created parts and reshaped cabinets together: only the parts are told.
  listener.OnObjectChange(first, moved);
  listener.OnObjectChange(part, Change(13));
  EXPECT_EQ(listener.CreatedPartCount(), 1u);
  listener.OnObjectChange(third, Change(15));
  RecordingTracker both;
  listener.Flush(both);
  EXPECT_EQ(both.calls, (std::vector<std::string>{"track 004", "keys 003"}));
}

TEST_F(CabinetObjectListenerTest, ANewPartIsNamedThroughTheServicesUnlessTheyNameItThemselves) {
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CustomParts.9", "false");
  companions::SetAnswer(host(), "PartNaming.3", "Shelf 2");
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  const KDObjectHandle part = Place(kCustomPartName, 2, cabinet);
  CabinetObjectListener listener(&processor, &factory);
  companions::ClearCalls(host());
  listener.OnObjectChange(part, Change(13));
  std::vector<std::string> named;
  for (const std::string& s : Slots())
    if (s == "PartNaming.3" || s == "RecordNameStore.4" || s == "CustomParts.10") named.push_back(s);
  EXPECT_EQ(named, (std::vector<std::string>{"PartNaming.3", "RecordNameStore.4", "CustomParts.10"}));
  bool storedName = false;
  for (const std::string& c : companions::Calls(host())) storedName |= c.find("\"Shelf 2\"") != std::string::npos && c.rfind("RecordNameStore.4", 0) == 0;
  EXPECT_TRUE(storedName);
  EXPECT_EQ(listener.CreatedPartCount(), 1u);
  // A cabinet is no part: it waits unnamed.
  listener.OnObjectChange(cabinet, Change(13));
  EXPECT_EQ(listener.PendingNameCount(), 1u);
  // The service names new parts itself: nothing to do.
  companions::SetAnswer(host(), "CustomParts.9", "true");
  listener.OnObjectChange(part, Change(13));
  EXPECT_EQ(listener.CreatedPartCount(), 1u);
}

// The move records come from the listener's factory.
TEST_F(CabinetObjectListenerTest, TheFactoryMakesTheRecordOfATurn) {
  struct CountingFactory : CabinetObjectFactory {
    MoveRecord MakeChangeRecord(IYDPluginObject* wrapper, const MoveTransform& change) override {
      ++records;
      return CabinetObjectFactory::MakeChangeRecord(wrapper, change);
    }
    int records = 0;
  } counting;
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  CabinetObjectListener listener(&processor, &counting);
  CabinetObjectChange turned = Change(2);
  turned.transform.RotateWorldZ(90);
  listener.OnObjectChange(cabinet, turned);
  EXPECT_EQ(counting.records, 1);
  ASSERT_EQ(processor.moves.size(), 1u);
  EXPECT_NEAR(processor.moves[0].matrix.mat[0][1], 1, 1e-12);
}

// Without the naming service the name stored is the service's empty answer,
// not the name the object already had; the wrapper keeps that name, trimmed.
TEST_F(CabinetObjectListenerTest, WithoutTheNamingServiceANewPartIsStoredUnnamed) {
  for (const char* name : {"CustomParts", "RecordNameStore"}) ASSERT_TRUE(companions::Enable(host(), name));
  companions::SetAnswer(host(), "CustomParts.9", "false");
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  const KDObjectHandle part = Place(kCustomPartName, 2, cabinet);
  gSDK->SetObjectName(part, TXString(" Old Board\t"));
  struct KeepingFactory : CabinetObjectFactory {
    ObjectWithID* MakeWrapper(KDObjectHandle object) override {
      return made = CabinetObjectFactory::MakeWrapper(object);
    }
    ObjectWithID* made = nullptr;
  } keeping;
  CabinetObjectListener listener(&processor, &keeping);
  companions::ClearCalls(host());
  listener.OnObjectChange(part, Change(13));
  ASSERT_NE(keeping.made, nullptr);
  EXPECT_EQ(keeping.made->GetCurrentName(), TXString("Old Board"));
  std::vector<std::string> stored;
  for (const std::string& c : companions::Calls(host()))
    if (c.rfind("RecordNameStore.4", 0) == 0) stored.push_back(c);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].find("Old Board"), std::string::npos) << stored[0];
  EXPECT_NE(stored[0].find("\"\""), std::string::npos) << stored[0];
  EXPECT_EQ(listener.CreatedPartCount(), 1u);
}

// The wrappers still queued when a listener goes are deleted with it.
TEST_F(CabinetObjectListenerTest, AListenerDestroyedBeforeItsFlushDeletesItsQueuedWrappers) {
  struct Counted : ObjectWithID {
    Counted(KDObjectHandle h, int& live) : ObjectWithID(h), fLive(live) { ++fLive; }
    ~Counted() override { --fLive; }
    int& fLive;
  };
  struct CountingFactory : CabinetObjectFactory {
    ObjectWithID* MakeWrapper(KDObjectHandle object) override { return new Counted(object, live); }
    int live = 0;
  } counting;
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  {
    CabinetObjectListener listener(&processor, &counting);
    listener.OnObjectChange(cabinet, Change(14));
    listener.OnObjectChange(cabinet, Change(15));
    ASSERT_EQ(counting.live, 2);
  }
  EXPECT_EQ(counting.live, 0);
}

// A copied part carries its original's identity. When the lookup finds the
// copy first, the original that follows it decides: inside a symbol
// definition, the copy is attached to it.
TEST_F(CabinetObjectListenerTest, ACopyWhoseOriginalSitsInASymbolDefinitionIsAttached) {
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CustomParts.9", "false");
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  const KDObjectHandle copy = Place(kCustomPartName, 7, cabinet);
  const KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Parts"));
  Place(kCustomPartName, 7, definition);
  CabinetObjectListener listener(&processor, &factory);
  companions::ClearCalls(host());
  listener.OnObjectChange(copy, Change(13));
  const std::vector<std::string> slots = Slots();
  EXPECT_NE(std::find(slots.begin(), slots.end(), "CustomParts.11"), slots.end());
  // Alone with its identity, a part is attached to nothing.
  const KDObjectHandle single = Place(kCustomPartName, 8, cabinet);
  companions::ClearCalls(host());
  listener.OnObjectChange(single, Change(13));
  const std::vector<std::string> alone = Slots();
  EXPECT_EQ(std::find(alone.begin(), alone.end(), "CustomParts.11"), alone.end());
}

TEST_F(CabinetObjectListenerTest, AReshapeMovesTheFittingsOfTheDisplacedSide) {
  // The registry names the sides through the name store; without it every
  // name would be empty and no side could be told from another.
  companions::Enable(host(), "RecordNameStore");
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  {
    CabinetPluginObject object(cabinet);
    FurnitureModel(600, 720, 560).SaveToObject(object);
  }
  // The slaves carry the names the cabinet's registry gives its sides.
  FurnitureModelHolder holder;
  const IPartIDRegistry& registry = *holder.Load(cabinet)->GetPartIDRegistry();
  const KDObjectHandle right = NewObjectOfType(11), top = NewObjectOfType(11);
  CabinetSlaveKeeper keeper(cabinet);
  keeper.AppendStored({CabinetSlaveObject(right, RightPartNames(registry)[0]),
                       CabinetSlaveObject(top, TopPartNames(registry)[0])});
  keeper.SaveStored(cabinet);
  CabinetObjectListener listener(&processor, &factory);
  CabinetObjectChange wider = Change(3);
  wider.axis = 1;
  wider.kind = 3;
  wider.distance = 100;
  listener.OnObjectChange(cabinet, wider);
  EXPECT_EQ(RJObjectWithMatrix(right).GetMatrix().GetOffset(), YDPoint3D(100, 0, 0));
  EXPECT_EQ(RJObjectWithMatrix(top).GetMatrix().GetOffset(), YDPoint3D(0, 0, 0));
  // Another kind of reshape moves nothing; the top follows the z axis.
  wider.kind = 2;
  listener.OnObjectChange(cabinet, wider);
  CabinetObjectChange higher = Change(3);
  higher.axis = 0;
  higher.kind = 3;
  higher.distance = 50;
  listener.OnObjectChange(cabinet, higher);
  EXPECT_EQ(RJObjectWithMatrix(right).GetMatrix().GetOffset(), YDPoint3D(100, 0, 0));
  EXPECT_EQ(RJObjectWithMatrix(top).GetMatrix().GetOffset(), YDPoint3D(0, 0, 50));
}

TEST_F(CabinetObjectListenerTest, TheHostsChangesReachTheListenerAndTheCycleFlushesThem) {
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  gSDK->GetActiveLayer();  // the placing is over
  YardlowCabinetObjectListener support;
  companions::ClearCalls(host());
  ydhost::Module* module = host().FindModule("shelving");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(ydhost::InstallUpdateSupport(host(), module, &support), 0);
  struct Out {
    ydhost::Host& h;
    YardlowCabinetObjectListener* s;
    ~Out() { ydhost::RemoveUpdateSupport(h, s); }
  } out{host(), &support};
  EXPECT_EQ(Slots(), (std::vector<std::string>{"CabinetNotification.4"}));

  JD_MoveObject(gHostCallBack, cabinet, 25, 0);
  gSDK->GetActiveLayer();  // the event ends: the host tells the supports
  EXPECT_EQ(support.Listener().ReshapedCount(), 1u);
  companions::ClearCalls(host());
  ydhost::ReportNotification(host(), 0x43794374, 0);
  gSDK->GetActiveLayer();
  EXPECT_EQ(support.Listener().ReshapedCount(), 0u);
  const std::vector<std::string> slots = Slots();
  EXPECT_NE(std::find(slots.begin(), slots.end(), "PartDataTracking.28"), slots.end());
  EXPECT_NE(std::find(slots.begin(), slots.end(), "CabinetNotification.10"), slots.end());
}

// The cabinet's models updater regenerates the cabinet into a fresh table:
// the stored table ends up holding the regenerated parts' names and nothing
// that only the old table had.
TEST_F(CabinetObjectListenerTest, TheCabinetModelsUpdaterStoresTheRegeneratedPartNames) {
  const KDObjectHandle cabinet = Place(kCabinetName, 1);
  ConstructionParts stale;
  stale.SetName(TXString("Gone"), TXString("Gone 1"));
  stale.SaveToObject(cabinet);
  CabinetModelsUpdater(cabinet).Update();
  ConstructionParts stored;
  stored.LoadFromObject(cabinet);
  EXPECT_FALSE(stored.HasKey(TXString("Gone")));
  EXPECT_TRUE(stored.HasKey(TXString("Left Side"))) << ::testing::PrintToString(stored.GetKeys().GetSize());
  EXPECT_TRUE(stored.HasKey(TXString("Right Side")));
}
