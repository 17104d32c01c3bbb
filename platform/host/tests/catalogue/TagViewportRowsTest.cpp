// The operations the data tag's update support, its feedback drawing and
// the viewport's and roof face's wrappers reach under their own slots and
// names answer as the host's objects, feedback pool and IFC support do.
#include <cstring>
#include <vector>

#include "Fixture.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "IIFCSupportHidden.h"
#include "ISDK.h"
#include "IToolFeedbackObjects.h"
#include "TaggedValueRecord.h"

namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

using TagViewportRowsTest = CatalogueTest;

// The slots and selectors are constants of the row types, so this test calls nothing on the host;
// a renumbered row fails here by its number and not through a wrong call.
TEST_F(TagViewportRowsTest, EveryRowSitsAtItsSlot) {
  EXPECT_EQ(Op::ResolveHostReference::wideSlot, 606);
  EXPECT_EQ(Op::GetFeedbackObjects::wideSlot, 1264);
  EXPECT_EQ(Op::GetDrawingSwitch::wideSlot, 977);
  EXPECT_EQ(Op::SetDrawingSwitch::wideSlot, 997);
  EXPECT_EQ(Info::GetRoofAttributes::selector, 512);
  EXPECT_EQ(Info::GetRoofEdge::selector, 516);
  EXPECT_EQ(Info::RemoveTaggedDataValue::selector, 1246);
}

TEST_F(TagViewportRowsTest, AHostReferenceResolvesToTheObjectItNames) {
  ydhost::Object& def = doc().NewObject(ydhost::kSymDefNode, 0);
  const KDObjectHandle style = ydhost::Document::HandleOf(def.id);
  EXPECT_EQ(Wide<Op::ResolveHostReference>(host)(style), style);
  EXPECT_EQ(Wide<Op::ResolveHostReference>(host)(nullptr), nullptr);
  // An id 100 past the slot count belongs to no object, yet its handle is not null, so this
  // reaches the lookup itself where the null case above need not.
  const KDObjectHandle gone = ydhost::Document::HandleOf(ydhost::ObjectId(doc().SlotCount() + 100));
  EXPECT_EQ(Wide<Op::ResolveHostReference>(host)(gone), nullptr) << "no object of the document";
}

TEST_F(TagViewportRowsTest, TheFeedbackPoolIsTheToolsSetAndTheSwitchItsFlag) {
  Yardlow::Extension::IFeedbackObjects* pool = nullptr;
  ASSERT_TRUE(Wide<Op::GetFeedbackObjects>(host)(&pool));
  ASSERT_NE(pool, nullptr);
  Yardlow::Extension::IToolFeedbackObjects* tools = nullptr;
  ASSERT_TRUE(Wide<Op::GetToolFeedbackObjects>(host)(&tools));
  // The two interfaces are different types, so their addresses are compared as plain pointers;
  // equal addresses mean one pool is reached under both names. Each of the two queries is matched
  // by its own Release below.
  EXPECT_EQ(static_cast<void*>(pool), static_cast<void*>(tools));
  // Asked twice for the same type and index, the pool answers one object.
  const KDObjectHandle line = pool->GetObject(2, 101);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pool->GetObject(2, 101), line);
  // The index is part of the key: 101 and 102 of the same type give two objects.
  EXPECT_NE(pool->GetObject(2, 102), line);
  pool->Clear();
  tools->Release();
  pool->Release();
  EXPECT_FALSE(Wide<Op::GetFeedbackObjects>(host)(nullptr));

  // The switch is written under one name and read under two, first true and then false, so a
  // reader that gives a fixed answer fails one of the rounds.
  Wide<Op::SetDrawingSwitch>(host)(true);
  EXPECT_TRUE(Wide<Op::GetDrawingSwitch>(host)());
  EXPECT_TRUE(Wide<Op::GetHostStateFlag>(host)());
  Wide<Op::SetDrawingSwitch>(host)(false);
  EXPECT_FALSE(Wide<Op::GetDrawingSwitch>(host)());
  EXPECT_FALSE(Wide<Op::GetHostStateFlag>(host)());
}

TEST_F(TagViewportRowsTest, TheNamedRoutinesAnswerAsTheirNumberedRows) {
  // Routine addresses are compared through void*, which leaves the declared types of the two rows
  // out of it. Two empty entries would compare equal as well, hence the separate check for null
  // after these pairs.
  EXPECT_EQ(reinterpret_cast<void*>(host.Routines().Get<Info::GetRoofAttributes>()),
            reinterpret_cast<void*>(host.Routines().Get<Info::Routine512>()));
  EXPECT_EQ(reinterpret_cast<void*>(host.Routines().Get<Info::GetRoofEdge>()),
            reinterpret_cast<void*>(host.Routines().Get<Info::Routine516>()));
  ASSERT_NE(host.Routines().Get<Info::GetRoofAttributes>(), nullptr);
  // A locus is no roof: nothing is read.
  const KDObjectHandle locus = JD_CreateLocus(cb, WorldPt{0, 0});
  bool flag = false;
  double a = 0, b = 0, c = 0;
  int16_t split = 0;
  EXPECT_FALSE(JD_GetRoofAttributes(cb, locus, &flag, &a, &b, &split, &c));
  WorldPt pt{};
  EXPECT_FALSE(JD_GetRoofEdge(cb, locus, 0, &pt, nullptr, nullptr, nullptr));
  EXPECT_EQ(reinterpret_cast<void*>(host.Routines().Get<Info::RemoveTaggedDataValue>()),
            reinterpret_cast<void*>(host.Routines().Get<Info::Routine1246>()));
  EXPECT_FALSE(JD_RemoveTaggedDataValue(cb, nullptr, 1, 1, 1)) << "no object, nothing removed";
}

TEST_F(TagViewportRowsTest, Property1024AskedAsADoubleAnswersThePair) {
  // The viewport is made on a layer created directly in the document, and the properties are then
  // set and read on that viewport.
  const KDObjectHandle sheet = ydhost::Document::HandleOf(doc().NewLayer(u"Sheet 1", 2).id);
  const KDObjectHandle vp = Wide<Op::CreateViewport>(host)(sheet);
  ASSERT_NE(vp, nullptr);
  // The two values differ in size and sign, so a pair given in the wrong order cannot pass.
  const double p1024 = 7.5, p1025 = -1.25;
  TaggedValueRecord r;
  r.type = kTaggedReal;
  // The record's value is raw storage, so a double goes in and out by memcpy, with the type set
  // beside it to say how the bytes are read.
  std::memcpy(r.value, &p1024, sizeof p1024);
  ASSERT_TRUE(Wide<Op::SetObjectProperty>(host)(vp, 1024, &r));
  std::memcpy(r.value, &p1025, sizeof p1025);
  ASSERT_TRUE(Wide<Op::SetObjectProperty>(host)(vp, 1025, &r));
  TaggedValueRecord asked;
  asked.type = kTaggedReal;
  // Asked for 1024, the host fills two doubles, 1025's first and 1024's second: here -1.25, then
  // 7.5. A caller must therefore give a record with room for sixteen bytes, not eight.
  ASSERT_TRUE(Wide<Op::GetObjectProperty>(host)(vp, 1024, &asked));
  EXPECT_EQ(asked.type, kTaggedReal);
  double pair[2] = {0, 0};
  std::memcpy(pair, asked.value, sizeof pair);
  EXPECT_EQ(pair[0], p1025);
  EXPECT_EQ(pair[1], p1024);
  // 1025 alone is still its own double.
  TaggedValueRecord single;
  single.type = kTaggedReal;
  ASSERT_TRUE(Wide<Op::GetObjectProperty>(host)(vp, 1025, &single));
  double one = 0;
  std::memcpy(&one, single.value, sizeof one);
  EXPECT_EQ(one, p1025);
}

TEST_F(TagViewportRowsTest, TheSchemaDefinitionsAndSetCountAnswerAtTheirSlots) {
  void* out = nullptr;
  host.Query(IID_IIFCSupport, &out);
  auto* ifc = static_cast<IIFCSupport*>(out);
  ASSERT_NE(ifc, nullptr);
  void* hidden = nullptr;
  ASSERT_EQ(ifc->QueryInterface(IID_IIFCSupportHidden, &hidden), 0);
  auto* names = static_cast<IIFCSupportHidden*>(hidden);
  ASSERT_NE(names, nullptr);
  // The log may already hold such calls, so the test compares the count with the one taken here
  // instead of expecting a total of 1.
  const size_t before = host.Log().Count("IIFCSupportHidden::GetDefinitions");
  // The same list goes through both calls and is not cleared between them, so the second call has
  // to leave it empty by itself.
  std::vector<IfcEntityDefinition> definitions(1);
  names->GetDefinitions(definitions, 2);
  EXPECT_EQ(host.Log().Count("IIFCSupportHidden::GetDefinitions") - before, 1u);
  names->GetDefinitions(definitions, 1);
  EXPECT_TRUE(definitions.empty()) << "only the current schema's names are listed";
  // The hidden interface is given back through the interface it was asked from, under the same id,
  // before that one is released.
  EXPECT_EQ(ifc->ReleaseInterface(IID_IIFCSupportHidden, hidden), 0);

  const KDObjectHandle locus = JD_CreateLocus(cb, WorldPt{0, 0});
  // The counts start at different values, so the comparison below fails if neither call writes its
  // result.
  int16_t count = -1, viaSlot16 = -2;
  EXPECT_EQ(ifc->GetPropertySetCount(locus, count), 0);
  EXPECT_EQ(ifc->IFC_GetNumAttachedPsets(locus, viaSlot16), 0);
  EXPECT_EQ(count, viaSlot16);
  // These calls return 0 for success, so a null object must give something else.
  EXPECT_NE(ifc->GetPropertySetCount(nullptr, count), 0) << "no object, no count";
  ifc->Release();
}

TEST_F(TagViewportRowsTest, AreaVolumeAndLayerPlaneRowsAnswerAsTheirFirstNames) {
  EXPECT_EQ(Op::ParseArea::wideSlot, 1465);
  EXPECT_EQ(Op::ParseVolume::wideSlot, 1466);
  EXPECT_EQ(Op::GetLayerPlaneMatrix::wideSlot, 1011);
  for (const char* typed : {"12.5", "0", "-3", "abc", ""}) {
    // The outputs start at -7, a value none of the texts stands for. If one name writes its output
    // on a failed parse and the other leaves it alone, the two differ. The loop proves agreement
    // only; the checks after it pin down one good and one bad text.
    double byArea = -7, byAreaText = -7, byVolume = -7, byVolumeText = -7;
    const bool area = Wide<Op::ParseArea>(host)(TXString(typed), &byArea);
    EXPECT_EQ(area, Wide<Op::ParseAreaText>(host)(TXString(typed), &byAreaText)) << typed;
    EXPECT_EQ(byArea, byAreaText) << typed;
    const bool volume = Wide<Op::ParseVolume>(host)(TXString(typed), &byVolume);
    EXPECT_EQ(volume, Wide<Op::ParseVolumeText>(host)(TXString(typed), &byVolumeText)) << typed;
    EXPECT_EQ(byVolume, byVolumeText) << typed;
  }
  double area = 0;
  ASSERT_TRUE(Wide<Op::ParseArea>(host)(TXString("12.5"), &area));
  EXPECT_EQ(area, 12.5);
  EXPECT_FALSE(Wide<Op::ParseVolume>(host)(TXString("abc"), &area));

  // A layer turned up on its side: the plane matrix is what it keeps.
  const KDObjectHandle layer = JD_CreateLayer(cb, TXString("Tilted"), 1);
  TransformMatrix tilted;
  // Rows 1 and 2 become a quarter turn about the x axis: the second axis points along z and the
  // third along minus y. Row 3 holds the offset, 250 in its last column.
  tilted.mat[1][1] = 0, tilted.mat[1][2] = 1, tilted.mat[2][1] = -1, tilted.mat[2][2] = 0;
  tilted.mat[3][2] = 250;
  Wide<Op::SetLayerMatrix>(host)(layer, tilted);
  TransformMatrix viaPlane, viaLayer;
  Wide<Op::GetLayerPlaneMatrix>(host)(layer, viaPlane);
  Wide<Op::GetLayerMatrix>(host)(layer, viaLayer);
  // All twelve entries are compared exactly, against the other reader and against the matrix that
  // was set, since two readers could agree on a wrong one.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(viaPlane.mat[r][c], viaLayer.mat[r][c]) << r << c;
      EXPECT_EQ(viaPlane.mat[r][c], tilted.mat[r][c]) << r << c;
    }
}

TEST_F(TagViewportRowsTest, AClassObjectIsFoundByItsIndex) {
  EXPECT_EQ(Op::GetClassObjectByIndex::wideSlot, 692);
  // The index is looked up by the class's name rather than assumed, and a negative one stops the
  // test before it is used as an index.
  const int32_t index = JD_FindClassIndex(cb, TXString("None"));
  ASSERT_GE(index, 0);
  const KDObjectHandle byClass = Wide<Op::GetClassObjectByIndex>(host)(index);
  EXPECT_EQ(byClass, Wide<Op::GetObjectByIndex>(host)(index));
  // Two null handles would have passed the comparison above, so this makes sure that an object was
  // found.
  ASSERT_NE(byClass, nullptr);
  EXPECT_EQ(Wide<Op::GetObjectTypeCode>(host)(byClass), 94) << "a class object";
}

TEST_F(TagViewportRowsTest, APropertyValueIsStoredAsTheSetsWrite) {
  void* out = nullptr;
  host.Query(IID_IIFCSupport, &out);
  auto* ifc = static_cast<IIFCSupport*>(out);
  ASSERT_NE(ifc, nullptr);
  // The call is counted under the name of the set's write. One more entry, even for a refused null
  // object, shows that SetPropertyValue goes through that write and does not return early.
  const size_t before = host.Log().Count("IIFCSupport::IFC_SetPsetProp");
  EXPECT_NE(ifc->SetPropertyValue(nullptr, TXString("Pset_Any"), TXString("Name"), TXString("v")), 0)
      << "no object, nothing stored";
  EXPECT_EQ(host.Log().Count("IIFCSupport::IFC_SetPsetProp") - before, 1u);
  ifc->Release();
}

}  // namespace
