// A cabinet's slave objects follow its move, and a fresh keeper starts
// pending with an identity placement.
#include "../source/cabinet/CabinetSlaveKeeper.h"
#include "HostRoutines.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDPolygonObj.h"

using namespace Shelving;
using YDFC::YDObjects::YDPolygon3DObj;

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
  ASSERT_EQ(keeper.GetStored().size(), 2u);  // read in reverse order
  EXPECT_EQ(keeper.GetStored()[0].GetHandle(), b);
  EXPECT_EQ(keeper.GetStored()[1].GetHandle(), a);
  keeper.ClearStored(cabinet);
  keeper.LoadStored(cabinet);
  EXPECT_TRUE(keeper.GetStored().empty());
}

}  // namespace
