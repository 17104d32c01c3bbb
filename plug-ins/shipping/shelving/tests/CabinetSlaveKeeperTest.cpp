// A cabinet's slave objects follow its move, and a fresh keeper starts
// pending with an identity placement.
#include "../source/cabinet/CabinetSlaveKeeper.h"
#include "HostRoutines.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"
#include "Objects.h"
#include "StoredObjects.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon3DObj;
namespace companions = ydhost::companions;

namespace {

class CabinetSlaveKeeperTest : public ShelvingTest {};

int CountIn(KDObjectHandle container) {
  int n = 0;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(container); h; h = gSDK->GetNextObject(h)) ++n;
  return n;
}

KDObjectHandle LastIn(KDObjectHandle container) {
  KDObjectHandle last = nullptr;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(container); h; h = gSDK->GetNextObject(h)) last = h;
  return last;
}

TEST_F(CabinetSlaveKeeperTest, SlavesFollowAMove) {
  YDPolygon3DObj drilling;
  drilling.AddVertex(1, 2, 3);
  drilling.AddVertex(4, 5, 6);
  YDPolygon3DObj inGroup;
  inGroup.AddVertex(-1, 0, 0);
  KDObjectHandle group = NewObjectOfType(11);
  JD_AddObjectToContainer(gHostCallBack, inGroup.GetHandle(), group);

  CabinetSlaveKeeper keeper;
  EXPECT_TRUE(keeper.IsPending());
  EXPECT_FALSE(keeper.CopiesCurrent());
  EXPECT_EQ(keeper.GetPlacement().GetOffset(), YDPoint3D(0, 0, 0));

  RJTransformMatrix move;
  move.SetOffset(YDPoint3D(600, -40, 10));
  keeper.SetPlacement(move);
  const CabinetSlaveList slaves{CabinetSlaveObject(drilling.GetHandle(), TXString("Side")),
                                CabinetSlaveObject(group, TXString("Top")),
                                CabinetSlaveObject(nullptr, TXString("Gone"))};  // skipped
  keeper.TransformSlavesByPlacement(slaves);
  EXPECT_EQ(YDPolygon3DObj(drilling.GetHandle()).GetVertex(0), YDPoint3D(601, -38, 13));
  EXPECT_EQ(YDPolygon3DObj(drilling.GetHandle()).GetVertex(1), YDPoint3D(604, -35, 16));
  EXPECT_EQ(YDPolygon3DObj(inGroup.GetHandle()).GetVertex(0), YDPoint3D(599, -40, 10));

  keeper.AppendStored(slaves);
  keeper.AppendStored({slaves[0]});
  ASSERT_EQ(keeper.GetStored().size(), 4u);
  EXPECT_EQ(keeper.GetStored()[3].GetHandle(), drilling.GetHandle());
}

TEST_F(CabinetSlaveKeeperTest, ACopyIntoANewSymbolDefinitionTakesCopiesOfTheSlaves) {
  const KDObjectHandle known = gSDK->CreateSymbolDefinition(TXString("Old"));
  CabinetSlaveKeeper keeper;
  const KDObjectHandle fresh = gSDK->CreateSymbolDefinition(TXString("New"));
  const KDObjectHandle hinge = NewObjectOfType(11), handle = NewObjectOfType(11);
  keeper.SetPrevious({CabinetSlaveObject(hinge, TXString("Door"))});
  keeper.SetCurrent({CabinetSlaveObject(handle, TXString("Side"), TXString("Top"))});

  const KDObjectHandle inKnown = NewObjectOfType(11, known), inFresh = NewObjectOfType(11, fresh);
  keeper.CopySlavesIntoSymbolDefinition(inKnown);  // known definition: nothing
  keeper.CopySlavesIntoSymbolDefinition(nullptr);
  EXPECT_EQ(CountIn(known), 1);
  keeper.CopySlavesIntoSymbolDefinition(inFresh);  // previous slaves by default
  ASSERT_EQ(CountIn(fresh), 2);
  keeper.SetCopyCurrent(true);
  keeper.CopySlavesIntoSymbolDefinition(inFresh);
  ASSERT_EQ(CountIn(fresh), 3);
  const CabinetSlaveObject copied = CabinetSlaveObject::SlaveOf(LastIn(fresh));
  ASSERT_EQ(copied.GetMasterNames().GetSize(), 2u);
  EXPECT_EQ(copied.GetMasterNames()[1].GetStdString(), "Top");
  EXPECT_NE(LastIn(fresh), handle);  // a copy, not the slave itself
}

TEST_F(CabinetSlaveKeeperTest, StoredSlavesRoundTripOnTheCabinet) {
  const KDObjectHandle cabinet = NewObjectOfType(11);
  const KDObjectHandle a = NewObjectOfType(11), b = NewObjectOfType(11);
  CabinetSlaveKeeper keeper(cabinet);
  keeper.AppendStored({CabinetSlaveObject(a, TXString("Side")), CabinetSlaveObject(b, TXString("Top"))});
  keeper.SaveStored(cabinet);
  EXPECT_TRUE(keeper.GetStored().empty());
  keeper.AppendStored({CabinetSlaveObject(a, TXString("Side"))});
  keeper.SaveStored(cabinet);  // replaces, does not add
  keeper.LoadStored(cabinet);
  ASSERT_EQ(keeper.GetStored().size(), 1u);
  EXPECT_EQ(keeper.GetStored()[0].GetHandle(), a);

  keeper.AppendStored({CabinetSlaveObject(b, TXString("Top"))});
  keeper.SaveStored(cabinet);
  keeper.LoadStored(cabinet);
  // Each record goes to the head of the cabinet's attached list, so the
  // reverse of reading gives the slaves back in their stored order.
  ASSERT_EQ(keeper.GetStored().size(), 2u);
  EXPECT_EQ(keeper.GetStored()[0].GetHandle(), a);
  EXPECT_EQ(keeper.GetStored()[1].GetHandle(), b);
  keeper.ClearStored(cabinet);
  keeper.LoadStored(cabinet);
  EXPECT_TRUE(keeper.GetStored().empty());
}


// A master-name record of exactly one name (the two-name constructor keeps
// an empty second name).
TXStringArray OneName(const TXString& name) {
  TXStringArray names;
  names.Append(name);
  return names;
}

// A group of that fitting type (a drawer is type 20) holding the members.
KDObjectHandle FittingGroup(int32_t type, KDObjectHandle container, const TXString& master = TXString()) {
  const KDObjectHandle g = JD_CreateGroup(gHostCallBack);
  if (container) JD_AddObjectToContainer(gHostCallBack, g, container);
  FittingsTypeObject(type).SaveToObject(g);
  if (!master.IsEmpty()) CabinetSlaveMasterNames(OneName(master)).SaveToObject(g);
  return g;
}

class CabinetSlaveCollectionTest : public CabinetSlaveKeeperTest {
 protected:
  void SetUp() override {
    CabinetSlaveKeeperTest::SetUp();
    for (const char* kind : {kCabinetName, kDrillingName, kContourName}) {
      YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(kind), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Width"), 600);
    }
  }
  KDObjectHandle Place(const char* kind, KDObjectHandle container = nullptr) {
    KDObjectHandle h = YDParametricObj(TXString(kind), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container ? container : gSDK->GetActiveLayer());
    return h;
  }
  static std::vector<std::string> Names(const CabinetSlaveObject& s) {
    std::vector<std::string> out;
    const TXStringArray names = s.GetMasterNames();
    for (size_t i = 0; i < names.GetSize(); ++i) out.push_back(names[i].GetStdString());
    return out;
  }
};

TEST_F(CabinetSlaveCollectionTest, ASlaveIsListedOnceInItsPlaceOrTheGroupAroundIt) {
  const KDObjectHandle cabinet = Place(kCabinetName);
  const KDObjectHandle inCabinet = Place(kDrillingName, cabinet);
  const KDObjectHandle loose = Place(kDrillingName);
  const KDObjectHandle drawer = FittingGroup(20, gSDK->GetActiveLayer(), TXString("Drawer 1"));
  const KDObjectHandle runner = FittingGroup(11, drawer);
  const KDObjectHandle inRunner = Place(kContourName, runner);
  const KDObjectHandle inDrawer = Place(kDrillingName, drawer);
  const KDObjectHandle hinge = FittingGroup(6, gSDK->GetActiveLayer());
  const KDObjectHandle inHinge = Place(kDrillingName, hinge);

  CabinetSlaveList list;
  CabinetSlaveKeeper::AddSlaveOf(CabinetSlaveObject(inCabinet, TXString("Side")), list);  // inside a cabinet
  EXPECT_TRUE(list.empty());
  CabinetSlaveKeeper::AddSlaveOf(CabinetSlaveObject(loose, TXString("Side")), list);
  CabinetSlaveKeeper::AddSlaveOf(CabinetSlaveObject(loose, TXString("Side")), list);
  ASSERT_EQ(list.size(), 1u);  // once
  EXPECT_EQ(list[0].GetHandle(), loose);
  // A machining object deep in a drawer stands for the drawer, not its runner.
  CabinetSlaveKeeper::AddSlaveOf(CabinetSlaveObject(inRunner, TXString("Bottom")), list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].GetHandle(), drawer);
  EXPECT_EQ(Names(list[1]), (std::vector<std::string>{"Drawer 1"}));
  // A second one of the same drawer adds its own part name to that entry;
  // one without a name adds the drawer's first.
  CabinetSlaveKeeper::AddSlaveOf(CabinetSlaveObject(inDrawer, TXString("Left Side")), list);
  CabinetSlaveKeeper::AddSlaveOf(CabinetSlaveObject(inDrawer, TXStringArray()), list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(Names(list[1]), (std::vector<std::string>{"Drawer 1", "Left Side"}));
  // Any other fitting group: the nearest around the object; a group that
  // names no part takes its first slave's.
  CabinetSlaveKeeper::AddSlaveOf(CabinetSlaveObject(inHinge, TXString("Door")), list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].GetHandle(), hinge);
  EXPECT_EQ(Names(list[2]), (std::vector<std::string>{"Door"}));
}

TEST_F(CabinetSlaveCollectionTest, ARebuildInASymbolDefinitionRecollectsCopiesOfTheSlaves) {
  const KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Kitchen"));
  const KDObjectHandle cabinet = Place(kCabinetName, definition);
  const KDObjectHandle drilling = Place(kDrillingName, definition);
  CabinetSlaveMasterNames(OneName(TXString("Top Side"))).SaveToObject(drilling);
  const KDObjectHandle old = Place(kDrillingName);
  CabinetSlaveKeeper keeper(cabinet);
  keeper.SetCurrent({CabinetSlaveObject(old, TXString("Side"))});
  const int before = CountIn(gSDK->GetActiveLayer());

  keeper.RecollectSlaves(cabinet);
  // The old slave is gone; one copy of the slave beside the cabinet stands in
  // the layer with the slave's part names.
  ASSERT_EQ(keeper.GetCurrent().size(), 1u);
  const KDObjectHandle copy = keeper.GetCurrent()[0].GetHandle();
  EXPECT_NE(copy, drilling);
  EXPECT_EQ(Names(keeper.GetCurrent()[0]), (std::vector<std::string>{"Top Side"}));
  EXPECT_EQ(CountIn(gSDK->GetActiveLayer()), before);  // one deleted, one copied in
  EXPECT_EQ(YDFC::YDObjects::YDObject(copy).GetParentObject(), gSDK->GetActiveLayer());
  EXPECT_EQ(CountIn(definition), 2);

  // Outside a symbol definition the slaves are only deleted.
  const KDObjectHandle loose = Place(kCabinetName);
  keeper.RecollectSlaves(loose);
  EXPECT_TRUE(keeper.GetCurrent().empty());
  EXPECT_EQ(CountIn(gSDK->GetActiveLayer()), before);
}

TEST_F(CabinetSlaveCollectionTest, ChangesMoveThePreviousSlavesWithTheCabinetOnce) {
  companions::Enable(host(), "CustomPartLists");
  const KDObjectHandle cabinet = Place(kCabinetName);
  RJTransformMatrix was;
  was.SetOffset(YDPoint3D(100, 0, 0));
  RJObjectWithMatrix(cabinet).SetMatrix(was);
  // A slave 50 to the right of the cabinet and 20 in front of it.
  YDPolygon3DObj mark;
  mark.AddVertex(150, -20, 0);
  const KDObjectHandle hinge = FittingGroup(6, gSDK->GetActiveLayer(), TXString("Door 1"));
  const KDObjectHandle drawer = FittingGroup(20, gSDK->GetActiveLayer(), TXString("Drawer 1"));

  CabinetSlaveKeeper keeper(cabinet);
  keeper.SetPlacement(was);
  keeper.SetPrevious({CabinetSlaveObject(mark.GetHandle(), TXString("Side")), CabinetSlaveObject(hinge, OneName(TXString("Door 1"))),
                      CabinetSlaveObject(drawer, TXString("Drawer 1"))});
  // The cabinet turned a quarter about its origin and moved to (1000, 500).
  RJTransformMatrix now;
  now.RotateWorldZ(90);
  now.SetOffset(YDPoint3D(1000, 500, 0));
  RJObjectWithMatrix(cabinet).SetMatrix(now);
  companions::ClearCalls(host());
  keeper.ProcessChanges();
  EXPECT_FALSE(keeper.IsPending());
  ASSERT_EQ(companions::Calls(host()).size(), 1u);
  EXPECT_EQ(companions::Calls(host())[0].rfind("CustomPartLists.5", 0), 0u);
  // The hinge (one part, not a drawer) went to the changed slaves.
  ASSERT_EQ(keeper.GetChanged().size(), 1u);
  EXPECT_EQ(keeper.GetChanged()[0].GetHandle(), hinge);
  ASSERT_EQ(keeper.GetPrevious().size(), 2u);
  // (50, -20) in the cabinet's frame is (1020, 550) after the turn.
  const YDPoint3D p = YDPolygon3DObj(mark.GetHandle()).GetVertex(0);
  EXPECT_NEAR(p.x, 1020, 1e-9);
  EXPECT_NEAR(p.y, 550, 1e-9);
  keeper.ProcessChanges();  // once only
  const YDPoint3D q = YDPolygon3DObj(mark.GetHandle()).GetVertex(0);
  EXPECT_NEAR(q.x, 1020, 1e-9);
}

TEST_F(CabinetSlaveCollectionTest, AFinishedMoveAnnouncesTheCopiesAndRestoreDeletesWhatNobodyClaims) {
  companions::Enable(host(), "all");
  const KDObjectHandle cabinet = Place(kCabinetName);
  const KDObjectHandle previous = Place(kDrillingName);
  const KDObjectHandle current = Place(kDrillingName);
  const KDObjectHandle drawer = FittingGroup(20, gSDK->GetActiveLayer());
  const KDObjectHandle inDrawer = Place(kContourName, drawer);
  CabinetSlaveKeeper keeper(cabinet);
  keeper.SetPrevious({CabinetSlaveObject(previous, TXString("Side"))});
  keeper.SetCurrent({CabinetSlaveObject(current, TXString("Side")), CabinetSlaveObject(drawer, TXString("Drawer"))});
  keeper.FinishMove();  // copy-current is off: nothing
  EXPECT_EQ(keeper.GetCurrent().size(), 2u);

  keeper.SetCopyCurrent(true);
  RJTransformMatrix shift;
  shift.SetOffset(YDPoint3D(0, 300, 0));
  keeper.SetPlacement(shift);
  companions::ClearCalls(host());
  const int before = CountIn(gSDK->GetActiveLayer());
  keeper.FinishMove();
  EXPECT_TRUE(keeper.GetCurrent().empty());
  EXPECT_EQ(CountIn(gSDK->GetActiveLayer()), before - 1);  // the previous slave is gone
  // Each moved object is announced, then told to the custom-part service:
  // the parametric slave itself, the drawer through its machining object.
  std::vector<std::string> announced;
  for (const std::string& c : companions::Calls(host()))
    if (c.rfind("CustomPartAnnouncement.3", 0) == 0 || c.rfind("CustomParts.3", 0) == 0)
      announced.push_back(c.substr(0, c.find(' ')));
  EXPECT_EQ(announced, (std::vector<std::string>{"CustomPartAnnouncement.3", "CustomParts.3",
                                                 "CustomPartAnnouncement.3", "CustomParts.3"}));
  EXPECT_EQ(RJObjectWithMatrix(current).GetMatrix().GetOffset(), YDPoint3D(0, 300, 0));
  (void)inDrawer;

  // Restore: a stored slave that is kept stays, one the list service claims
  // stays, the others are deleted; the records go.
  const KDObjectHandle kept = Place(kDrillingName), claimed = Place(kDrillingName), lost = Place(kDrillingName);
  keeper.AppendStored({CabinetSlaveObject(kept, TXString("A")), CabinetSlaveObject(claimed, TXString("B")),
                       CabinetSlaveObject(lost, TXString("C"))});
  keeper.SaveStored(cabinet);
  // The stored slaves come back in their stored order: claimed is asked
  // first (yes), lost second (no); kept is not asked.
  companions::QueueAnswer(host(), "CustomPartLists.6", "true");
  companions::QueueAnswer(host(), "CustomPartLists.6", "false");
  const int count = CountIn(gSDK->GetActiveLayer());
  keeper.RestoreStored(cabinet, {CabinetSlaveObject(kept, TXString("A"))});
  EXPECT_EQ(CountIn(gSDK->GetActiveLayer()), count - 1);
  EXPECT_TRUE(host().Doc().IsValid(kept));
  EXPECT_TRUE(host().Doc().IsValid(claimed));
  EXPECT_FALSE(host().Doc().IsValid(lost));
  EXPECT_TRUE(CabinetSlaveKeeper::StoredSlavesOf(cabinet).empty());
}

TEST_F(CabinetSlaveCollectionTest, DrawerSlavesOfNamedParts) {
  const KDObjectHandle drawer = FittingGroup(20, gSDK->GetActiveLayer());
  const KDObjectHandle hinge = FittingGroup(6, gSDK->GetActiveLayer());
  CabinetSlaveKeeper keeper;
  keeper.SetPrevious({CabinetSlaveObject(drawer, TXString("Left Side2")), CabinetSlaveObject(hinge, TXString("Left Side")),
                      CabinetSlaveObject(drawer, TXString("Top Side"))});
  TXStringArray names;
  names.Append(TXString("Left Side"));
  EXPECT_EQ(keeper.SlavesForPartNames(names), (std::vector<KDObjectHandle>{drawer}));
  names.Clear();
  names.Append(TXString("Back Side"));
  EXPECT_TRUE(keeper.SlavesForPartNames(names).empty());
  // Through the registry: the names the sides are registered under, of the
  // left and of the right side's list.
  ConstructionParts parts;
  YDPartNameCreator creator;
  PartIDRegistry registry(parts, creator);
  keeper.SetPrevious({CabinetSlaveObject(drawer, TXString("Stile R")), CabinetSlaveObject(hinge, TXString("Stile R"))});
  EXPECT_TRUE(keeper.SlavesForPartNames(registry).empty());
  registry.SetName(TXString("Right Front Stile"), TXString("Stile R"));
  EXPECT_EQ(keeper.SlavesForPartNames(registry), (std::vector<KDObjectHandle>{drawer}));
  registry.SetName(TXString("Right Front Stile"), TXString("Other"));
  registry.SetName(TXString("Left Back Stile"), TXString("Stile R"));
  EXPECT_EQ(keeper.SlavesForPartNames(registry), (std::vector<KDObjectHandle>{drawer}));
}

}  // namespace
