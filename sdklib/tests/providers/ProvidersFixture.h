// A parametric kind "Bench" with parameters of every value type, defined in
// a fresh host document for each test.
#pragma once

#include "ObjectsFixture.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDParametricObj.h"

class ProvidersTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    using namespace YDFC::YDObjects;
    YDRecordFormatObj kind(YDParametricObj::DefineParametric(TXString("Bench"), 0), kRecordKindOrdinary);
    kind.AddFieldReal(TXString("Length"), 1800);
    kind.AddFieldText(TXString("Finish"), TXString("Oak"));
    kind.AddFieldReal(TXString("AnchorX"), 10);
    kind.AddFieldReal(TXString("AnchorY"), 20);
    kind.AddFieldBoolean(TXString("Arms"), false);
    kind.AddFieldInteger(TXString("Options"), 0);
  }
  KDObjectHandle Bench() {
    return YDFC::YDObjects::YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  }
  KDObjectHandle Line() { return YDFC::YDObjects::YDLine2DObj(0, 0, 10, 0).GetHandle(); }
};
