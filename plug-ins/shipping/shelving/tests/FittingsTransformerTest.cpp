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

}  // namespace
