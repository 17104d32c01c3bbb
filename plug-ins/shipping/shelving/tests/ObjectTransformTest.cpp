// Object placements: the matrix of an object and its world matrix through an
// enclosing plug-in object, the transform that makes loose objects follow a
// furniture (by kind, excluded plug-in objects untouched) and the stopwatch.
#include <cmath>

#include "HostRoutines.h"
#include "ObjectTransform.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDPolygonObj.h"

using namespace Shelving;
using YDFC::YDObjects::YDLocus2DObj;
using YDFC::YDObjects::YDLocus3DObj;
using YDFC::YDObjects::YDPolygon3DObj;

namespace {

class ObjectTransformTest : public ShelvingTest {
 protected:
  KDObjectHandle Make(int16_t type, KDObjectHandle container = nullptr) { return NewObjectOfType(type, container); }
  KDObjectHandle Plugin(const char* name) {
    JD_DefineCustomObject(gHostCallBack, TXString(name), 0);
    return JD_CreateCustomObject(gHostCallBack, TXString(name), WorldPt{0, 0}, 0);
  }
  static RJTransformMatrix Moved(double x, double y, double z) {
    RJTransformMatrix m;
    m.SetOffset(YDPoint3D(x, y, z));
    return m;
  }
};

TEST_F(ObjectTransformTest, WorldMatrixGoesThroughEnclosingPluginObjects) {
  KDObjectHandle outer = Plugin("RJ Fixture Carcass");
  ASSERT_NE(outer, nullptr);
  KDObjectHandle group = Make(11, outer);  // a plain group between them
  KDObjectHandle line = Make(2, group);
  KDObjectHandle loose = Make(2);
  RJObjectWithMatrix outerObject(outer), lineObject(line), looseObject(loose);
  EXPECT_EQ(lineObject.FindEnclosingParametric(), outer);
  EXPECT_EQ(looseObject.FindEnclosingParametric(), nullptr);
  EXPECT_EQ(outerObject.FindEnclosingParametric(), nullptr);

  outerObject.SetMatrix(Moved(100, 0, 0));
  lineObject.SetMatrix(Moved(0, 20, 0));
  looseObject.SetMatrix(Moved(0, 20, 0));
  EXPECT_EQ(looseObject.GetWorldMatrix().GetOffset(), looseObject.GetMatrix().GetOffset());
  EXPECT_EQ(lineObject.GetWorldMatrix().GetOffset(), YDPoint3D(100, 20, 0));

  // Setting a world matrix stores it relative to the enclosing object.
  lineObject.SetWorldMatrix(Moved(150, 5, 0));
  EXPECT_EQ(lineObject.GetMatrix().GetOffset(), YDPoint3D(50, 5, 0));
  EXPECT_EQ(lineObject.GetWorldMatrix().GetOffset(), YDPoint3D(150, 5, 0));

  // Applying a matrix composes it after the current one.
  RJTransformMatrix turn;
  turn.SetRotationAboutAxis(90, YDPoint3D(0, 0, 1));
  looseObject.ApplyMatrix(turn);
  const YDPoint3D offset = looseObject.GetMatrix().GetOffset();
  EXPECT_NEAR(std::hypot(offset.x, offset.y), 20, 1e-9);
  EXPECT_NEAR(offset.y, 0, 1e-9);  // (0, 20) turned a quarter lies on the x axis
  EXPECT_FALSE(RJObjectWithMatrix().IsValid());
}

TEST_F(ObjectTransformTest, TransformFollowsTheKindAndSkipsExcludedPluginObjects) {
  KDObjectHandle group = Make(11);
  KDObjectHandle inner = Make(11, group);
  KDObjectHandle locus3 = Make(9, inner);
  KDObjectHandle locus2 = Make(17, group);
  KDObjectHandle line = Make(2, group);
  KDObjectHandle drawer = Plugin("RJ Drawer");
  KDObjectHandle other = Plugin("RJ Door");
  JD_AddObjectToContainer(gHostCallBack, drawer, group);
  JD_AddObjectToContainer(gHostCallBack, other, group);
  YDPolygon3DObj poly;
  poly.AddVertex(1, 2, 3);
  poly.AddVertex(4, 5, 6);
  KDObjectHandle polygon = poly.GetHandle();
  JD_AddObjectToContainer(gHostCallBack, polygon, group);

  TXStringArray excluded;
  excluded.Append(TXString("rj drawer"));  // compared without case
  TransformObject(group, Moved(10, 20, 30), excluded);
  TransformObject(nullptr, Moved(1, 1, 1), excluded);  // no object: nothing

  // Loci are placed at the offset, at any depth.
  EXPECT_EQ(YDLocus3DObj(locus3).GetPosition(), YDPoint3D(10, 20, 30));
  EXPECT_EQ(YDLocus2DObj(locus2).GetPosition(), YDPoint2D(10, 20));
  // The 3D polygon's vertices move.
  EXPECT_EQ(YDPolygon3DObj(polygon).GetVertex(0), YDPoint3D(11, 22, 33));
  EXPECT_EQ(YDPolygon3DObj(polygon).GetVertex(1), YDPoint3D(14, 25, 36));
  // Other objects are transformed whole; the excluded plug-in object is not.
  EXPECT_EQ(RJObjectWithMatrix(line).GetMatrix().GetOffset(), YDPoint3D(10, 20, 30));
  EXPECT_EQ(RJObjectWithMatrix(other).GetMatrix().GetOffset(), YDPoint3D(10, 20, 30));
  EXPECT_EQ(RJObjectWithMatrix(drawer).GetMatrix().GetOffset(), YDPoint3D(0, 0, 0));
  // The groups themselves get nothing.
  EXPECT_EQ(RJObjectWithMatrix(group).GetMatrix().GetOffset(), YDPoint3D(0, 0, 0));
  EXPECT_EQ(RJObjectWithMatrix(inner).GetMatrix().GetOffset(), YDPoint3D(0, 0, 0));

  // An object of type 95 takes the matrix as it is (not after its own).
  KDObjectHandle placedByMatrix = Make(95);
  RJObjectWithMatrix(placedByMatrix).SetMatrix(Moved(5, 0, 0));
  const size_t entity = host().Log().Count("ISDK::SetEntityMatrix"), placed = host().Log().Count("ISDK::SetObjectMatrix");
  TransformObject(placedByMatrix, Moved(10, 20, 30));
  EXPECT_EQ(RJObjectWithMatrix(placedByMatrix).GetMatrix().GetOffset(), YDPoint3D(10, 20, 30));
  // Through the entity-matrix operation of its own slot, not the placement.
  EXPECT_EQ(host().Log().Count("ISDK::SetEntityMatrix"), entity + 1);
  EXPECT_EQ(host().Log().Count("ISDK::SetObjectMatrix"), placed);

  // TransformPlaced uses only the whole-object rule, whatever the kind.
  TransformPlaced(locus3, Moved(1, 0, 0), TXStringArray());
  EXPECT_EQ(RJObjectWithMatrix(locus3).GetMatrix().GetOffset(), YDPoint3D(1, 0, 0));
  TransformPlaced(drawer, Moved(1, 0, 0), excluded);
  EXPECT_EQ(RJObjectWithMatrix(drawer).GetMatrix().GetOffset(), YDPoint3D(0, 0, 0));
}

TEST_F(ObjectTransformTest, TheDocumentsSymbolDefinitionsInListOrder) {
  EXPECT_TRUE(SymbolResourcesOfCurrentDocument().GetHandles().empty());
  const KDObjectHandle a = ydhost::Document::HandleOf(doc().NewResource(16, u"Knob A").id);
  const KDObjectHandle b = ydhost::Document::HandleOf(doc().NewResource(16, u"Bar 128").id);
  doc().NewResource(96, u"Not a symbol");
  SymbolResourcesOfCurrentDocument symbols;
  const std::vector<KDObjectHandle> handles = symbols.GetHandles();
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_EQ(handles, (std::vector<KDObjectHandle>{a, b}));  // the document's order
}

// A stopwatch on a clock the test sets.
class SetClockWatch : public RJStopWatch {
 public:
  explicit SetClockWatch(int32_t* clock) : RJStopWatch(TXString("regenerate"), TXString("Shelf ")), fClock(clock) {
    StartNow();
  }

 protected:
  int32_t Tick() const override { return *fClock; }

 private:
  int32_t* fClock;
};

TEST_F(ObjectTransformTest, StopwatchReportsOnlyWhatTookLonger) {
  // The trace gets the text, then its line end.
  auto reports = [this] {
    std::vector<std::string> out;
    for (const std::string& t : trace)
      if (t.rfind("Shelf ", 0) == 0) out.push_back(t);
    return out;
  };
  trace.clear();
  int32_t clock = 1000;
  SetClockWatch watch(&clock);
  watch.Report();  // within the same tick: nothing
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(watch.ElapsedMs(), 0);
  clock = 1003;
  EXPECT_EQ(watch.Lap(), 3);
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.003);
  watch.Report();
  std::vector<std::string> lines = reports();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Shelf regenerate: 0.00300 s");
  // Restarting takes the new texts and the clock's time.
  watch.Restart(TXString("fronts"), TXString("Shelf "));
  clock = 1004;  // one tick: more than 0.1 ms
  watch.Report();
  lines = reports();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Shelf fronts: 0.00100 s");
  // The real clock runs forward.
  RJStopWatch real(TXString("x"), TXString(""));
  EXPECT_GE(real.Lap(), 0);
}

}  // namespace
