// The drill cutter: which members of a fitting's group are drill bodies, and
// the cut of all of them out of a part's solid in one subtraction.
#include "FittingDrillCutter.h"
#include "ShelvingFixture.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDExtrudeObj.h"

using namespace Shelving;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon3D;

namespace {

class FittingDrillCutterTest : public ShelvingTest {
 protected:
  // A box standing on z0, moved into the container (null: the active layer).
  KDObjectHandle Box(double x0, double y0, double z0, double size, double height, KDObjectHandle into = nullptr) {
    YDPolygon3D base;
    base.AddVertex(YDPoint3D(x0, y0, z0));
    base.AddVertex(YDPoint3D(x0 + size, y0, z0));
    base.AddVertex(YDPoint3D(x0 + size, y0 + size, z0));
    base.AddVertex(YDPoint3D(x0, y0 + size, z0));
    base.SetClosed(true);
    const KDObjectHandle h = YDFC::YDObjects::YDExtrudeObj(base, height).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, into ? into : gSDK->GetActiveLayer());
    return h;
  }
  size_t Subtractions() { return host().Log().Count("ISDK::SubtractSolids"); }
};

TEST_F(FittingDrillCutterTest, OnlyBodiesReachingBelowTheFloorAreCutAllInOneSubtraction) {
  const KDObjectHandle part = Box(0, 0, -18, 400, 18);
  const double whole = gSDK->GetObjectVolume(part);
  const KDObjectHandle group = NewObjectOfType(11);
  const KDObjectHandle drill = Box(50, 50, -10, 10, 20, group);
  const KDObjectHandle standing = Box(150, 150, 0, 10, 20, group);  // lowest z at 0: no drill body
  const KDObjectHandle inner = NewObjectOfType(11, group);
  const KDObjectHandle deeper = NewObjectOfType(11, inner);
  const KDObjectHandle nested = Box(250, 250, -5, 10, 20, deeper);

  std::vector<KDObjectHandle> bodies;
  FittingDrillCutter::CollectDrillBodies(group, bodies);
  EXPECT_EQ(bodies, (std::vector<KDObjectHandle>{drill, nested}));
  (void)standing;

  const size_t before = Subtractions();
  FittingDrillCutter cutter(group, YDFC::Math::YDTransformMatrix());
  const KDObjectHandle cut = cutter.Apply(part);
  EXPECT_EQ(Subtractions(), before + 1);
  ASSERT_NE(cut, nullptr);
  EXPECT_NE(cut, part);
  EXPECT_EQ(cutter.GetPlacedBodies().size(), 2u);
  // 10 × 10 × 10 and 10 × 10 × 5 of the part taken away.
  EXPECT_NEAR(gSDK->GetObjectVolume(cut), whole - 1000 - 500, 1e-3);
}

TEST_F(FittingDrillCutterTest, NoDrillBodyOrNoPartCutsNothing) {
  const KDObjectHandle part = Box(0, 0, -18, 400, 18);
  const KDObjectHandle plain = NewObjectOfType(11);
  Box(50, 50, 0, 10, 20, plain);
  const size_t before = Subtractions();
  EXPECT_EQ(FittingDrillCutter(plain, YDFC::Math::YDTransformMatrix()).Apply(part), part);

  const KDObjectHandle drilled = NewObjectOfType(11);
  Box(50, 50, -10, 10, 20, drilled);
  FittingDrillCutter collectOnly(drilled, YDFC::Math::YDTransformMatrix());
  EXPECT_EQ(collectOnly.Apply(nullptr), nullptr);
  EXPECT_EQ(collectOnly.GetPlacedBodies().size(), 1u);
  EXPECT_EQ(Subtractions(), before);
}

// A subtraction the host cannot make (here: the part is a plan rectangle, no
// solid) answers no solid; the part keeps the one it had rather than none.
TEST_F(FittingDrillCutterTest, ASubtractionThatFailsKeepsThePartsSolid) {
  WorldRect r;
  r.left = 0, r.top = 400, r.right = 400, r.bottom = 0;
  const KDObjectHandle flat = JD_CreateRectangle(gHostCallBack, r);
  const KDObjectHandle drilled = NewObjectOfType(11);
  Box(50, 50, -10, 10, 20, drilled);
  const size_t before = Subtractions();
  EXPECT_EQ(FittingDrillCutter(drilled, YDFC::Math::YDTransformMatrix()).Apply(flat), flat);
  EXPECT_EQ(Subtractions(), before + 1);
}

}  // namespace
