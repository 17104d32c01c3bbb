// Wide-interface rows that callers know under their own names answer as the
// operation or routine they stand for.
#include <cstring>
#include <tuple>

#include "Fixture.h"
#include "ISDK.h"
#include "ydhost/Stories.h"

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

  // The none class is the none class's routine's; the dimension class is
  // the class named "Dimension", none while the document has no such class.
  EXPECT_EQ(Wide<Op::GetNoneClass>(host)(), JD_GetNoneClassIndex(cb));
  EXPECT_EQ(Wide<Op::GetNoneClass>(host)(), 1);
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), -1);
  doc().NewClass(u"Dimension");
  const int32_t dimension = doc().ClassIndexOf(u"Dimension");
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), dimension);

  // A class deleted by name is gone; its objects fall to the none class.
  KDObjectHandle member = JD_CreateLocus(cb, P(0, 0));
  JD_SetObjectClass(cb, member, walls);
  Wide<Op::DeleteClass>(host)(TXString("Walls"));
  EXPECT_FALSE(JD_IsValidClassIndex(cb, walls));
  EXPECT_EQ(JD_GetObjectClass(cb, member), 1);
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), dimension);
  Wide<Op::DeleteClass>(host)(TXString("Dimension"));
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), -1);
}

TEST_F(CatalogueTest, TypePropertiesStoriesAndDefaultsAnswerAsTheirRows) {
  for (int16_t type : {0, 2, 3, 11, 16, 86, 94})
    EXPECT_EQ(Wide<Op::GetObjectTypeProperties>(host)(type), Wide<Op::GetObjectTypeTraits>(host)(type)) << type;
  EXPECT_EQ(Wide<Op::GetObjectTypeProperties>(host)(3) & 1, 1u);  // rectangles carry a class

  EXPECT_FALSE(Wide<Op::GetDefaultFillColorByClass>(host)());
  JD_SetDefaultFillColorByClass(cb);
  EXPECT_TRUE(Wide<Op::GetDefaultFillColorByClass>(host)());
  EXPECT_EQ(Wide<Op::GetDefaultFillColorByClass>(host)(), JD_GetDefaultFillColorByClass(cb));

  const ydhost::ObjectId story = ydhost::AddStory(host, u"Ground", 0);
  KDObjectHandle layer = JD_GetActiveLayer(cb);
  EXPECT_EQ(Wide<Op::GetStoryOfLayer>(host)(layer), nullptr);
  ydhost::AddStoryLayer(host, story, ydhost::Document::IdOf(layer));
  EXPECT_EQ(Wide<Op::GetStoryOfLayer>(host)(layer), ydhost::Document::HandleOf(story));
  EXPECT_EQ(Wide<Op::GetStoryOfLayer>(host)(layer), Wide<Op::GetLayerStory>(host)(layer));

  int16_t number = 0, number2 = 0;
  uint8_t major = 0, minor = 0, maintenance = 0, major2 = 1, minor2 = 1, maintenance2 = 1;
  TXString first, product, first2, product2;
  Wide<Op::GetVersionNumbers>(host)(number, major, minor, maintenance, first, product);
  Wide<Op::GetProgramInfo>(host)(number2, major2, minor2, maintenance2, first2, product2);
  EXPECT_EQ(major, 25);
  EXPECT_EQ(product, TXString("Yardlow 2025"));
  EXPECT_EQ(std::make_tuple(number, major, minor, maintenance, first, product),
            std::make_tuple(number2, major2, minor2, maintenance2, first2, product2));
}

TEST_F(CatalogueTest, OpacityByClassComesPenFirst) {
  KDObjectHandle h = JD_CreateLocus(cb, P(0, 0));
  Wide<Op::SetObjectOpacityByClass>(host)(h, true, false);
  bool fill = true, pen = false;
  Wide<Op::GetOpacityFlags>(host)(h, fill, pen);
  EXPECT_FALSE(fill);
  EXPECT_TRUE(pen);
  bool penByClass = false, fillByClass = true;
  Wide<Op::GetObjectOpacityByClass>(host)(h, penByClass, fillByClass);
  EXPECT_TRUE(penByClass);
  EXPECT_FALSE(fillByClass);
  Wide<Op::SetOpacityFlags>(host)(h, true, false);  // fill by class only
  Wide<Op::GetObjectOpacityByClass>(host)(h, penByClass, fillByClass);
  EXPECT_FALSE(penByClass);
  EXPECT_TRUE(fillByClass);
}

TEST_F(CatalogueTest, AnEntityMatrixIsSetAsItIs) {
  KDObjectHandle h = ydhost::Document::HandleOf(doc().NewObject(95).id);
  TransformMatrix m;
  m.mat[0][0] = 0, m.mat[0][1] = 1, m.mat[1][0] = -1, m.mat[1][1] = 0;
  m.mat[3][0] = 7, m.mat[3][1] = -2, m.mat[3][2] = 4;
  Wide<Op::SetEntityMatrix>(host)(h, m);
  TransformMatrix back;
  JD_GetEntityMatrix(cb, h, &back);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(back.mat[r][c], m.mat[r][c]) << r << "," << c;
}

TEST_F(CatalogueTest, AttachedObjectsAreDeletedCopiedAndAttachedAgain) {
  constexpr int32_t kTag = 0x54455354;  // 'TEST'
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle record = Wide<Op::CreateAttachedData>(host)(owner, kTag, 100);
  ASSERT_NE(record, nullptr);
  std::memcpy(static_cast<char*>(*reinterpret_cast<void**>(record)) + 84, "settings", 9);

  // A copy of a record has its bytes and stays out of the owner's list.
  KDObjectHandle copy = Wide<Op::DuplicateObject>(host)(record);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, record);
  EXPECT_STREQ(static_cast<char*>(*reinterpret_cast<void**>(copy)) + 84, "settings");
  EXPECT_EQ(doc().ListOf(ydhost::Document::IdOf(owner), ydhost::ListKind::Aux).size(), 1u);

  // Deleting takes the record out and deletes it.
  Wide<Op::DeleteAuxObject>(host)(record, owner);
  EXPECT_EQ(Wide<Op::FindAttachedData>(host)(owner, kTag), nullptr);
  EXPECT_TRUE(doc().ListOf(ydhost::Document::IdOf(owner), ydhost::ListKind::Aux).empty());

  // The copy attached again is the owner's record of the tag.
  Wide<Op::AttachAuxObject>(host)(copy, owner);
  KDObjectHandle found = Wide<Op::FindAttachedData>(host)(owner, kTag);
  ASSERT_EQ(found, copy);
  EXPECT_STREQ(static_cast<char*>(*reinterpret_cast<void**>(found)) + 84, "settings");

  // Any attached object goes the same way; one of another owner stays.
  KDObjectHandle aux = JD_CreateLocus(cb, P(1, 0));
  KDObjectHandle other = JD_CreateLocus(cb, P(2, 0));
  JD_AttachAuxObject(cb, aux, owner);
  Wide<Op::DeleteAuxObject>(host)(aux, other);
  EXPECT_TRUE(doc().IsValid(aux));
  Wide<Op::DeleteAuxObject>(host)(aux, owner);
  EXPECT_FALSE(doc().IsValid(aux));
  EXPECT_EQ(Wide<Op::FindAttachedData>(host)(owner, kTag), copy);
}

TEST_F(CatalogueTest, StoredColourIndicesBelongToTheOwnersDocument) {
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  struct Row {
    int16_t index;
    bool known;
  } rows[] = {{0, true}, {12, true}, {255, true}, {257, true}, {258, false}, {-1, false}};
  for (const Row& r : rows) {
    int16_t out = -5;
    EXPECT_EQ(Wide<Op::MapColorIndexToDocument>(host)(owner, r.index, out), r.known) << r.index;
    EXPECT_EQ(out, r.known ? r.index : -5) << r.index;
    EXPECT_EQ(Wide<Op::RegisterColorIndexInDocument>(host)(owner, r.index, r.index), r.known) << r.index;
  }
  int16_t out = -5;
  EXPECT_FALSE(Wide<Op::MapColorIndexToDocument>(host)(nullptr, 12, out));
  EXPECT_FALSE(Wide<Op::RegisterColorIndexInDocument>(host)(nullptr, 12, 12));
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
      {Op::GetVersionNumbers::opName, Op::GetVersionNumbers::wideSlot, 981},
      {Op::GetProgramInfo::opName, Op::GetProgramInfo::wideSlot, 981},
      {Op::SetEntityMatrix::opName, Op::SetEntityMatrix::wideSlot, 1582},
  };
  for (const Row& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
}

}  // namespace
