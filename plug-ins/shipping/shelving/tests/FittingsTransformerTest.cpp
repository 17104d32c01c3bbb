// A cabinet's loose fitting follows a move once per pass, however often it
// is reached, and again after the pass ends.
#include "../source/cabinet/FittingsTransformer.h"
#include "HostRoutines.h"
#include "ShelvingFixture.h"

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

}  // namespace
