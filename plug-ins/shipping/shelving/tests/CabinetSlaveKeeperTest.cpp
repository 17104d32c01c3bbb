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

}  // namespace
