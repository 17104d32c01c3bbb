// The symbol-instance wrapper: placing, wrapping, the definition, scale
// properties and the instance-of test.
#include "ObjectsFixture.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDSymbolObj.h"

using namespace YDFC::YDObjects;

namespace {

class SymbolObjTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    chair = YDSymbolDefObj(TXString("Chair")).GetHandle();
    table = YDSymbolDefObj(TXString("Table")).GetHandle();
  }
  KDObjectHandle chair = nullptr, table = nullptr;
};

TEST_F(SymbolObjTest, PlacesByNameDefinitionAndHandle) {
  host().Log().Clear();
  YDSymbolObj byName(TXString("Chair"), YDPoint2D(100, 50), 90);
  YDSymbolObj byDef(YDSymbolDefObj(table), YDPoint2D(7, 8), 0);
  YDSymbolObj byHandle(chair, YDPoint2D(-3, 4), 45);
  // A name goes to the host's by-name placing, a definition by its handle.
  EXPECT_EQ(host().Log().Count("JD_PlaceSymbolByName"), 1u);
  EXPECT_EQ(host().Log().Count("JD_PlaceSymbol"), 2u);
  struct Case {
    const YDSymbolObj* s;
    KDObjectHandle def;
    double x, y, angle;
  } cases[] = {{&byName, chair, 100, 50, 90}, {&byDef, table, 7, 8, 0}, {&byHandle, chair, -3, 4, 45}};
  for (const Case& c : cases) {
    ASSERT_NE(c.s->GetHandle(), nullptr);
    ydhost::Object* o = obj(c.s->GetHandle());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, ydhost::kSymbolNode);
    EXPECT_EQ(c.s->GetDefinition(), c.def);
    EXPECT_DOUBLE_EQ(o->location.x, c.x);
    EXPECT_DOUBLE_EQ(o->location.y, c.y);
    EXPECT_DOUBLE_EQ(o->rotation, c.angle);
  }
  // A name or a handle that is no definition places nothing.
  EXPECT_EQ(YDSymbolObj(TXString("Nothing"), YDPoint2D(0, 0), 0).GetHandle(), nullptr);
  EXPECT_EQ(YDSymbolObj(KDObjectHandle(nullptr), YDPoint2D(0, 0), 0).GetHandle(), nullptr);
}

TEST_F(SymbolObjTest, PlacesWithMatrixAtTheOrigin) {
  YDTransformMatrix m;
  m.SetOffset(10, 20, 30);
  YDSymbolObj s(YDSymbolDefObj(chair), m);
  ASSERT_NE(s.GetHandle(), nullptr);
  ydhost::Object* o = obj(s.GetHandle());
  EXPECT_DOUBLE_EQ(o->location.x, 0);
  EXPECT_DOUBLE_EQ(o->rotation, 0);
  TransformMatrix back{};
  gSDK->GetObjectMatrix(s.GetHandle(), back);
  EXPECT_TRUE(YDTransformMatrix(back) == m);
}

TEST_F(SymbolObjTest, ScalePropertiesAndDefaults) {
  YDSymbolObj s(TXString("Chair"), YDPoint2D(0, 0), 0);
  EXPECT_EQ(s.GetScaleMode(), 1);  // nothing stored yet
  EXPECT_EQ(s.GetScaleX(), 0.0);
  EXPECT_TRUE(s.SetScaleMode(2));
  EXPECT_TRUE(s.SetScaleX(1.5));
  EXPECT_TRUE(s.SetScaleY(-2.25));
  EXPECT_TRUE(s.SetScaleZ(3));
  EXPECT_EQ(s.GetScaleMode(), 2);
  EXPECT_EQ(s.GetScaleX(), 1.5);
  EXPECT_EQ(s.GetScaleY(), -2.25);
  TaggedValueRecord z;
  ASSERT_TRUE(gSDK->GetObjectProperty(s.GetHandle(), YDSymbolObj::kPropScaleZ, &z));
  EXPECT_EQ(z.type, kTaggedReal);
  // A property the host answers with another tag reads as the default.
  TaggedValueRecord wrong;
  wrong.type = kTaggedLong;
  wrong.value[0] = 9;
  ASSERT_TRUE(gSDK->SetObjectProperty(s.GetHandle(), YDSymbolObj::kPropScaleMode, &wrong));
  ASSERT_TRUE(gSDK->SetObjectProperty(s.GetHandle(), YDSymbolObj::kPropScaleX, &wrong));
  EXPECT_EQ(s.GetScaleMode(), 1);
  EXPECT_EQ(s.GetScaleX(), 0.0);
}

TEST_F(SymbolObjTest, InstanceOfComparesTheDefinitions) {
  YDSymbolObj s(TXString("Chair"), YDPoint2D(0, 0), 0);
  EXPECT_TRUE(YDSymbolObj::IsSymbolObject(s.GetHandle()));
  EXPECT_TRUE(YDSymbolObj::IsSymbolInstanceOf(s.GetHandle(), TXString("chair")));  // names ignore case
  EXPECT_FALSE(YDSymbolObj::IsSymbolInstanceOf(s.GetHandle(), TXString("Table")));
  EXPECT_FALSE(YDSymbolObj::IsSymbolInstanceOf(s.GetHandle(), TXString("Nothing")));
  // A definition is no instance, and a name that is no definition does not match.
  EXPECT_FALSE(YDSymbolObj::IsSymbolObject(chair));
  host().Log().Clear();
  EXPECT_FALSE(YDSymbolObj::IsSymbolInstanceOf(chair, TXString("Chair")));
  EXPECT_EQ(host().Log().Count("GetNamedObject"), 0u);  // decided by the type alone
}

TEST_F(SymbolObjTest, WrappersNeverDeleteTheInstance) {
  KDObjectHandle h;
  {
    YDSymbolObj s(TXString("Chair"), YDPoint2D(0, 0), 0);
    h = s.GetHandle();
    YDSymbolObj wrap(h);
    YDSymbolObj copy(wrap);
    EXPECT_EQ(copy.GetHandle(), h);
  }
  EXPECT_NE(obj(h), nullptr);
}

}  // namespace

// A matrix applied to a symbol or a plug-in object moves and turns where it
// stands: a turn of 90 degrees about (10, 0) then a shift of (0, 5) takes a
// placement at (20, 0) turned 0 to (10, 15) turned 90.
TEST_F(SymbolObjTest, AnAppliedMatrixMovesThePlacement) {
  YDTransformMatrix turn;
  turn.RotateAroundPoint(YDPoint3D(10, 0, 0), 0, 0, 90);
  turn.Translate(0, 5, 0);
  YDSymbolObj symbol(TXString("Chair"), YDPoint2D(20, 0), 0);
  YDFC::YDObjects::YDParametricObj::DefineParametric(TXString("Bench"), 0);
  YDFC::YDObjects::YDParametricObj bench(TXString("Bench"), YDPoint2D(20, 0), 0);
  for (KDObjectHandle h : {symbol.GetHandle(), bench.GetHandle()}) {
    ASSERT_NE(h, nullptr);
    TransformMatrix m = *turn.GetHostMatrix();
    gSDK->ApplyObjectMatrix(h, m);
    ydhost::Object* o = obj(h);
    EXPECT_NEAR(o->location.x, 10, 1e-9);
    EXPECT_NEAR(o->location.y, 15, 1e-9);
    EXPECT_NEAR(o->rotation, 90, 1e-9);
  }
}
