// Wide-interface rows that callers know under their own names answer as the
// operation or routine they stand for.
#include "Fixture.h"
#include "ISDK.h"

namespace {

namespace Op = YDFC::SDKOps;

template <class Row>
const ydhost::SDKHandlers::Handler<Row>& Wide(ydhost::Host& host) {
  const auto* handler = host.SDK().Get<Row>();
  if (!handler) ADD_FAILURE() << Row::opName << " has no handler";
  static const ydhost::SDKHandlers::Handler<Row> none;
  return handler ? *handler : none;
}

TEST_F(CatalogueTest, ClassRowsAnswerAsTheClassRoutines) {
  doc().NewClass(u"Walls");
  const int32_t walls = doc().ClassIndexOf(u"Walls");
  EXPECT_TRUE(Wide<Op::IsValidClassIndex>(host)(walls));
  EXPECT_FALSE(Wide<Op::IsValidClassIndex>(host)(walls + 50));
  EXPECT_EQ(Wide<Op::IsValidClassIndex>(host)(walls + 50), JD_IsValidClassIndex(cb, walls + 50));

  Wide<Op::SetActiveClass>(host)(walls);
  EXPECT_EQ(JD_GetActiveClass(cb), walls);

  ASSERT_TRUE(JD_GetClassVisibility(cb, walls));
  Wide<Op::SetClassVisibility>(host)(walls, false);
  EXPECT_FALSE(JD_GetClassVisibility(cb, walls));
  Wide<Op::SetClassVisibility>(host)(walls, true);
  EXPECT_TRUE(JD_GetClassVisibility(cb, walls));
}

TEST_F(CatalogueTest, AuxiliaryAndColourRowsAnswerAsTheirRoutines) {
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle aux = JD_CreateLocus(cb, P(1, 0));
  JD_AttachAuxObject(cb, aux, owner);
  ASSERT_EQ(JD_FirstAuxObject(cb, owner), aux);
  Wide<Op::RemoveAuxObject>(host)(aux, owner);
  EXPECT_EQ(JD_FirstAuxObject(cb, owner), nullptr);

  for (int16_t index : {0, 2, 100, 230}) {
    RGBColor rgb{1, 2, 3};
    JD_ColorIndexToRGB(cb, index, &rgb);
    int16_t wide = -1;
    Wide<Op::RGBToColorIndex>(host)(rgb, wide);
    EXPECT_EQ(wide, index);
  }
}

TEST_F(CatalogueTest, TheTextOfATextObjectIsTheAnswer) {
  KDObjectHandle text = Wide<Op::CreateText>(host)(TXString("Slope 3%"), P(2, 4), 0, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Wide<Op::GetTextObjectString>(host)(text), TXString("Slope 3%"));
  // Objects that are no texts have none.
  EXPECT_EQ(Wide<Op::GetTextObjectString>(host)(JD_CreateLocus(cb, P(0, 0))), TXString());
}

TEST_F(CatalogueTest, ASymbolPlacedByAMatrixTakesTheMatrix) {
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Mark"));
  JD_AddObjectToContainer(cb, JD_CreateLocus(cb, P(0, 0)), def);
  TransformMatrix m;
  m.mat[3][0] = 7;
  m.mat[3][1] = -2;
  KDObjectHandle placed = Wide<Op::CreateSymbolInstance_2>(host)(TXString("Mark"), m);
  ASSERT_NE(placed, nullptr);
  TransformMatrix back;
  Wide<Op::GetObjectMatrix>(host)(placed, back);
  EXPECT_DOUBLE_EQ(back.mat[3][0], 7);
  EXPECT_DOUBLE_EQ(back.mat[3][1], -2);
  EXPECT_EQ(Wide<Op::CreateSymbolInstance_2>(host)(TXString("No such symbol"), m), nullptr);
}

TEST_F(CatalogueTest, AThreeDLocusIsMadeByItsRoutine) {
  KDObjectHandle locus = Wide<Op::CreateLocus3D>(host)(WorldPt3{1, 2, 3});
  ASSERT_NE(locus, nullptr);
  WorldPt3 at{};
  JD_GetLocus3DPosition(cb, locus, &at);
  EXPECT_DOUBLE_EQ(at.x, 1);
  EXPECT_DOUBLE_EQ(at.y, 2);
  EXPECT_DOUBLE_EQ(at.z, 3);
}

}  // namespace

namespace {

// The rows keep the host's slot numbers, which the call log records.
TEST(WideRowSlots, TheNumberedOperationsKeepTheHostsSlots) {
  struct Row {
    const char* name;
    int slot, expected;
  } rows[] = {
      {Op::CreateText::opName, Op::CreateText::wideSlot, 814},
      {Op::GetTextObjectString::opName, Op::GetTextObjectString::wideSlot, 817},
      {Op::GetDefaultColors::opName, Op::GetDefaultColors::wideSlot, 28},
      {Op::SetObjectColors::opName, Op::SetObjectColors::wideSlot, 204},
      {Op::SetActiveClass::opName, Op::SetActiveClass::wideSlot, 60},
      {Op::GetObjectStyleIndex::opName, Op::GetObjectStyleIndex::wideSlot, 1878},
      {Op::CreateSymbolInstance_2::opName, Op::CreateSymbolInstance_2::wideSlot, 291},
      {Op::PrepareObjectKind::opName, Op::PrepareObjectKind::wideSlot, 334},
      {Op::CreateImageControl::opName, Op::CreateImageControl::wideSlot, 1413},
      {Op::DeleteAllTreeControlItems::opName, Op::DeleteAllTreeControlItems::wideSlot, 1568},
      {Op::GetTreeControlItemChildCount::opName, Op::GetTreeControlItemChildCount::wideSlot, 1657},
      {Op::GetTreeControlItemChild::opName, Op::GetTreeControlItemChild::wideSlot, 1658},
  };
  for (const Row& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
}

}  // namespace
