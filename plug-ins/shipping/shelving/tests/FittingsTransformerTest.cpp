// A cabinet's loose fitting follows a move once per pass, however often it
// is reached, and again after the pass ends.
#include "../source/cabinet/FittingsTransformer.h"
#include "HostRoutines.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

using namespace Shelving;

namespace {

class FittingsTransformerTest : public ShelvingTest {
 protected:
  static RJTransformMatrix Moved(double x, double y, double z) {
    RJTransformMatrix m;
    m.SetOffset(YDPoint3D(x, y, z));
    return m;
  }
};

TEST_F(FittingsTransformerTest, ASlaveMovesOncePerPass) {
  KDObjectHandle fitting = NewObjectOfType(11);
  ASSERT_NE(fitting, nullptr);
  RJObjectWithMatrix(fitting).SetMatrix(Moved(100, 50, 0));
  FittingsTransformer transformer;

  transformer.MoveOnce(fitting, Moved(10, -20, 5));
  transformer.MoveOnce(fitting, Moved(10, -20, 5));  // reached again: stays
  transformer.MoveOnce(nullptr, Moved(1, 1, 1));     // no object: nothing
  EXPECT_EQ(RJObjectWithMatrix(fitting).GetMatrix().GetOffset(), YDPoint3D(110, 30, 5));
  ASSERT_EQ(transformer.Done().size(), 1u);
  EXPECT_EQ(transformer.Done()[0], fitting);

  transformer.ClearDone();
  transformer.MoveOnce(fitting, Moved(-110, 0, 0));
  EXPECT_EQ(RJObjectWithMatrix(fitting).GetMatrix().GetOffset(), YDPoint3D(0, 30, 5));
}

TEST_F(FittingsTransformerTest, NamedSlavesFollowTheirPartAndPendingMovesReplayOnce) {
  KDObjectHandle hinge = NewObjectOfType(11), handle = NewObjectOfType(11), shared = NewObjectOfType(11);
  CabinetSlaveList slaves{CabinetSlaveObject(hinge, TXString("Door 1")), CabinetSlaveObject(handle, TXString("Side")),
                          CabinetSlaveObject(shared, TXString("door 1"), TXString("Side"))};
  FittingsTransformer transformer(&slaves);
  TXStringArray names;
  names.Append(TXString("DOOR 1"));  // matched without case
  names.Append(TXString("Side"));
  transformer.TransformNamed(FittingsTransformData(YDPoint3D(5, 0, -3)), names);
  // The slave of both parts moves once.
  for (KDObjectHandle h : {hinge, handle, shared})
    EXPECT_EQ(RJObjectWithMatrix(h).GetMatrix().GetOffset(), YDPoint3D(5, 0, -3));
  EXPECT_TRUE(transformer.Done().empty());  // the pass ended

  TXStringArray side;
  side.Append(TXString("Side"));
  transformer.AddPending(YDPoint3D(0, 7, 0), side);
  transformer.ReplayPending();
  transformer.ReplayPending();  // replayed moves are gone
  EXPECT_EQ(transformer.PendingCount(), 0u);
  EXPECT_EQ(RJObjectWithMatrix(hinge).GetMatrix().GetOffset(), YDPoint3D(5, 0, -3));
  EXPECT_EQ(RJObjectWithMatrix(handle).GetMatrix().GetOffset(), YDPoint3D(5, 7, -3));
  EXPECT_EQ(RJObjectWithMatrix(shared).GetMatrix().GetOffset(), YDPoint3D(5, 7, -3));
}

// A part without a name names nothing: the two-name slaves hold an empty
// second name, and the part-ID registry answers an empty name without its
// name store, so an empty name matching an empty one would move fittings
// of parts that did not move.
TEST_F(FittingsTransformerTest, AnEmptyPartNameMovesNoSlave) {
  struct Case {
    std::vector<const char*> names;
    YDPoint3D hinge, unnamed;
  };
  const YDPoint3D still(0, 0, 0), moved(4, 0, 0);
  for (const Case& c : std::vector<Case>{{{""}, still, still},
                                         {{"", ""}, still, still},
                                         {{"", "Side"}, moved, still},
                                         {{"Side"}, moved, still}}) {
    SCOPED_TRACE(c.names.size());
    KDObjectHandle hinge = NewObjectOfType(11), unnamed = NewObjectOfType(11);
    // The hinge hangs on "Side" (and, as every two-name slave, an empty
    // second name); the other slave's master has no name.
    CabinetSlaveList slaves{CabinetSlaveObject(hinge, TXString("Side"), TXString()),
                            CabinetSlaveObject(unnamed, TXString())};
    FittingsTransformer transformer(&slaves);
    TXStringArray names;
    for (const char* n : c.names) names.Append(TXString(n));
    transformer.TransformNamed(FittingsTransformData(moved), names);
    EXPECT_EQ(RJObjectWithMatrix(hinge).GetMatrix().GetOffset(), c.hinge);
    EXPECT_EQ(RJObjectWithMatrix(unnamed).GetMatrix().GetOffset(), c.unnamed);
  }
}

class FittingsTransformerKindsTest : public FittingsTransformerTest {
 protected:
  void SetUp() override {
    FittingsTransformerTest::SetUp();
    for (const char* name : {kCustomPartName, kDrawerName})
      YDFC::YDObjects::YDRecordFormatObj(YDFC::YDObjects::YDParametricObj::DefineParametric(TXString(name), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Width"), 500);
  }
  KDObjectHandle Make(const char* name, KDObjectHandle container) {
    KDObjectHandle h = YDFC::YDObjects::YDParametricObj(TXString(name), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container);
    return h;
  }
  KDObjectHandle Group(int32_t fittingType, KDObjectHandle container) {
    const KDObjectHandle g = JD_CreateGroup(gHostCallBack);
    JD_AddObjectToContainer(gHostCallBack, g, container);
    if (fittingType) FittingsTypeObject(fittingType).SaveToObject(g);
    return g;
  }
  static YDPoint3D At(KDObjectHandle h) { return RJObjectWithMatrix(h).GetMatrix().GetOffset(); }
};

TEST_F(FittingsTransformerKindsTest, ACustomPartMovesByTheWholeOffsetOnce) {
  const KDObjectHandle part = Make(kCustomPartName, gSDK->GetActiveLayer());
  RJObjectWithMatrix(part).SetMatrix(Moved(100, 0, 0));
  FittingsTransformer transformer;
  DrawerTransformData data(YDPoint3D(5, 6, 0));
  data.SetKind11Offset(YDPoint3D(50, 0, 0));  // not for custom parts
  transformer.MoveSlave(CabinetSlaveObject(part, TXString("Side")), data);
  transformer.MoveSlave(CabinetSlaveObject(part, TXString("Side")), data);
  EXPECT_EQ(At(part), YDPoint3D(105, 6, 0));
  EXPECT_EQ(transformer.Moved(), (std::vector<KDObjectHandle>{part}));
  // In the next pass a plain move of the part lists it as moved again; an
  // object never listed as moved is only done.
  transformer.ClearDone();
  const KDObjectHandle other = Make(kCustomPartName, gSDK->GetActiveLayer());
  transformer.MoveOnce(part, RJTransformMatrix());
  transformer.MoveOnce(other, RJTransformMatrix());
  transformer.MoveOnce(part, RJTransformMatrix());
  EXPECT_EQ(transformer.Done(), (std::vector<KDObjectHandle>{part, other}));
  EXPECT_EQ(transformer.Moved(), (std::vector<KDObjectHandle>{part, part}));
}

// A drawer: two runners (kind 11), the box (12) and the drawer object.
TEST_F(FittingsTransformerKindsTest, ADrawerMovesPartByPartAndWidens) {
  const KDObjectHandle layer = gSDK->GetActiveLayer();
  const KDObjectHandle drawer = Group(20, layer);
  const KDObjectHandle left = Group(11, drawer), right = Group(11, drawer), box = Group(12, drawer);
  const KDObjectHandle object = Make(kDrawerName, box);
  FittingsTransformer transformer;

  // The width grows by 30: the right runner's plane moves by 30 along x, the
  // box along y by kind 12's y on top of the whole offset.
  DrawerTransformData wider(YDPoint3D(0, 0, 0));
  wider.SetFlag(1);
  wider.SetKind11Offset(YDPoint3D(30, 0, 0));
  wider.SetKind12Offset(YDPoint3D(30, 8, 0));
  transformer.MoveSlave(CabinetSlaveObject(drawer, TXString("Drawer")), wider);
  EXPECT_EQ(At(left), YDPoint3D(30, 0, 0));
  EXPECT_EQ(At(right), YDPoint3D(30, 0, 0));
  EXPECT_EQ(At(box), YDPoint3D(0, 8, 0));
  EXPECT_DOUBLE_EQ(YDFC::YDObjects::YDParametricObj(object).GetParamReal(TXString("Width")), 530);
  EXPECT_EQ(At(drawer), YDPoint3D(0, 0, 0));  // the group itself is not moved
  EXPECT_EQ(transformer.Moved(), (std::vector<KDObjectHandle>{drawer}));

  // A move of kind 11 with no x change leaves the second runner, and a box
  // change without x moves the box by the whole offset only.
  transformer.ClearDone();
  DrawerTransformData deeper(YDPoint3D(0, 40, 0));
  deeper.SetFlag(1);
  deeper.SetKind11Offset(YDPoint3D(0, 40, 0));
  deeper.SetKind12Offset(YDPoint3D(0, 15, 0));
  transformer.MoveSlave(CabinetSlaveObject(drawer, TXString("Drawer")), deeper);
  EXPECT_EQ(At(left), YDPoint3D(30, 40, 0));
  EXPECT_EQ(At(right), YDPoint3D(30, 0, 0));
  EXPECT_EQ(At(box), YDPoint3D(0, 48, 0));
  EXPECT_DOUBLE_EQ(YDFC::YDObjects::YDParametricObj(object).GetParamReal(TXString("Width")), 530);

  // Without separate planes every kind has the whole offset: the runners
  // move with it, the box stays, and the drawer widens by its x.
  transformer.ClearDone();
  transformer.MoveSlave(CabinetSlaveObject(drawer, TXString("Drawer")), FittingsTransformData(YDPoint3D(20, 0, 0)));
  EXPECT_EQ(At(left), YDPoint3D(50, 40, 0));
  EXPECT_EQ(At(box), YDPoint3D(0, 48, 0));
  EXPECT_DOUBLE_EQ(YDFC::YDObjects::YDParametricObj(object).GetParamReal(TXString("Width")), 550);
}

TEST_F(FittingsTransformerKindsTest, ANestedFittingMovesTheGroupThatHoldsIt) {
  const KDObjectHandle outer = Group(6, gSDK->GetActiveLayer());
  const KDObjectHandle middle = Group(6, outer);
  const KDObjectHandle inner = Group(6, middle);
  FittingsTransformer transformer;
  transformer.MoveSlave(CabinetSlaveObject(inner, TXString("Door")), FittingsTransformData(YDPoint3D(0, 0, 12)));
  EXPECT_EQ(At(middle), YDPoint3D(0, 0, 12));
  EXPECT_EQ(At(outer), YDPoint3D(0, 0, 0));
  EXPECT_EQ(At(inner), YDPoint3D(0, 0, 0));
  EXPECT_EQ(transformer.Done(), (std::vector<KDObjectHandle>{middle}));
  // Moved and remembered: a replay moves it once more.
  transformer.RecordAndTransformNamed(FittingsTransformData(YDPoint3D(0, 0, 3)), TXStringArray{TXString("Door")});
  EXPECT_EQ(transformer.PendingCount(), 1u);
}

}  // namespace
