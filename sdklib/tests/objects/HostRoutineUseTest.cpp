// The wrappers over host routines whose values once got lost on the way:
// polygon edge visibility, the 64-bit wall value, the number style and
// accuracy bytes of record fields.
#include <cstdint>

#include "HostRequestBlock.h"
#include "ISDK.h"
#include "ObjectsFixture.h"
#include "RecordHandlers.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDWallObj.h"

using namespace YDFC::YDObjects;
using YDFC::Math::YDPolygon2D;

namespace {

class HostRoutineUseTest : public ObjectsTest {};

std::vector<bool> Edges(const YDPolygon2D& p) {
  std::vector<bool> out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) out.push_back(p.GetVertexVisible(i));
  return out;
}

TEST_F(HostRoutineUseTest, AVisibleClosedPolygonReadsBackVisibleAndItsCopyStaysClosed) {
  YDPolygon2D square;
  square.AddVertex(0, 0);
  square.AddVertex(10, 0);
  square.AddVertex(10, 10, YDFC::Math::kVertexArc, 2);
  square.AddVertex(0, 10, YDFC::Math::kVertexBezier);
  square.SetClosed(true);
  YDPolygon2DObj obj(square);
  YDPolygon2D back;
  obj.GetPolygon(back);
  EXPECT_EQ(Edges(back), (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(back.IsClosed());

  // Written again, the copy is a closed, filled outline like the first.
  YDPolygon2DObj copy(back);
  YDPolygon2D again;
  copy.GetPolygon(again);
  EXPECT_TRUE(again.IsClosed());
  EXPECT_TRUE(copy.IsClosed());
  EXPECT_EQ(Edges(again), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(again.GetVertexCount(), 4u);

  // Rewriting the vertices keeps a hidden edge hidden.
  copy.SetVertexVisible(1, false);
  copy.SetPolygon(again);
  EXPECT_FALSE(copy.GetVertexVisible(1));
  EXPECT_TRUE(copy.GetVertexVisible(2));
}

TEST_F(HostRoutineUseTest, TheWallValueIsPassedUnchanged) {
  YDWallObj wall(YDPoint2D(0, 0), YDPoint2D(100, 0), 10);
  EXPECT_EQ(wall.GetWallValue(), 0);
  for (int64_t value : {int64_t(0x0102030405060708), int64_t(-1), INT64_MAX, int64_t(5)}) {
    wall.SetWallValue(value);
    ASSERT_TRUE(obj(wall.GetHandle())->wall);
    EXPECT_EQ(obj(wall.GetHandle())->wall->value, value);
    // Routine 828 hands nothing back.
    EXPECT_EQ(wall.GetWallValue(), 0);
  }
}

// Without the record object factory (no host) the handlers hold no host
// objects, and every operation answers its neutral value instead of calling
// through null.
TEST_F(HostRoutineUseTest, RecordHandlersWithoutTheFactoryAnswerNeutralValues) {
  YCOMOpsTable* ops = gYCOMOps;
  IRecordObjectFactory* factory = gRecordObjectFactory;
  gYCOMOps = nullptr;
  gRecordObjectFactory = nullptr;
  {
    TRecordItem item(4, true, false);
    EXPECT_EQ(item.GetHostItem(), nullptr);
    EXPECT_EQ(item.GetFieldType(), 0);
    TRecordItem copy(item);
    copy = item;
    EXPECT_EQ(copy.GetHostItem(), nullptr);
    TFormatHandler format(TXString("Tags"));
    EXPECT_EQ(format.GetNumFields(), 0);
    EXPECT_FALSE(format.IsParametricFormat());
    EXPECT_EQ(format.GetParametricVersion(), 0);
    EXPECT_EQ(format.GetDisplayName(), TXString());
    EXPECT_FALSE(format.Forward13(nullptr, nullptr, nullptr));
    EXPECT_EQ(format.Forward14(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(format.AttachRecord(nullptr), nullptr);
    TRecordHandler record(nullptr, nullptr);
    EXPECT_FALSE(record.GetFieldValue(1, item));
    EXPECT_EQ(record.GetNumFields(), 0);
  }
  gYCOMOps = ops;
  gRecordObjectFactory = factory;
}

TEST_F(HostRoutineUseTest, NumberStyleAndAccuracyKeepTheirWholeByteAndEachOther) {
  YDRecordFormatObj format(TXString("Sizes"), kRecordKindDetermine);
  format.AddFieldReal(TXString("Width"), 1.5);
  const TXString width("Width");
  format.SetFieldNumStyle(width, 7);
  format.SetFieldAccuracy(width, 3);
  EXPECT_EQ(format.GetFieldNumStyle(width), 7);
  EXPECT_EQ(format.GetFieldAccuracy(width), 3);
  format.SetFieldNumStyle(width, 127);  // the default style; the accuracy stays
  EXPECT_EQ(format.GetFieldNumStyle(width), 127);
  EXPECT_EQ(format.GetFieldAccuracy(width), 3);
  format.SetFieldAccuracy(width, 16);  // and the style stays
  EXPECT_EQ(format.GetFieldNumStyle(width), 127);
  EXPECT_EQ(format.GetFieldAccuracy(width), 16);
}

// Request 21010 carries the object in the first record of a request block
// and answers in the answer record: a positive number for each object,
// which the object-by-index query turns back into it.
TEST_F(HostRoutineUseTest, AReferenceNumberLeadsBackToItsObject) {
  YDPolygon2D square;
  square.AddVertex(0, 0);
  square.AddVertex(10, 0);
  square.AddVertex(10, 10);
  YDPolygon2DObj a(square), b(square);
  const int32_t na = RequestObjectReference(a.GetHandle()), nb = RequestObjectReference(b.GetHandle());
  EXPECT_GT(na, 0);
  EXPECT_GT(nb, 0);
  EXPECT_NE(na, nb);
  EXPECT_EQ(gSDK->GetObjectByIndex(na), a.GetHandle());
  EXPECT_EQ(gSDK->GetObjectByIndex(nb), b.GetHandle());
  EXPECT_EQ(RequestObjectReference(nullptr), 0);
}

}  // namespace
