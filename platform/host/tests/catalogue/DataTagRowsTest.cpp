// The viewport's own state and the operations the data tag reaches under
// their slots answer as the host's viewports, styles, dialogs and tools do.
#include <cstring>
#include <utility>
#include <vector>

#include "Fixture.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "IScriptEngines.h"
#include "HostServices.h"
#include "TaggedValueRecord.h"
#include "ydhost/UI.h"

namespace {

namespace Op = YDFC::SDKOps;

// An operation's name, the slot its row carries and the slot it should.
struct SlotRow {
  // The name is used only in the failure message, where it tells which row of a table is wrong.
  const char* name;
  int slot, expected;
};
// The table is taken as a reference to an array, so its length is deduced and the loop covers each
// row without a count that has to be kept in step.
template <size_t N>
void ExpectSlots(const SlotRow (&rows)[N]) {
  for (const SlotRow& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
}

// The fixture adds the two objects that the viewport tests start from. Both helpers create
// something new on each call, so a test that needs the same viewport twice must keep the handle.
class DataTagRowsTest : public CatalogueTest {
 protected:
  // The second argument of NewLayer makes this a sheet layer. The layers made below without it are
  // design layers, which the viewport operations treat differently.
  KDObjectHandle Sheet() { return ydhost::Document::HandleOf(doc().NewLayer(u"Sheet 1", 2).id); }
  // The viewport gets a sheet layer of its own, because a design layer cannot hold one.
  KDObjectHandle NewViewport() { return Wide<Op::CreateViewport>(host)(Sheet()); }
};

TEST_F(DataTagRowsTest, EveryViewportRowSitsAtItsSlot) {
  // Several of these operations, such as DrawFeedbackLine3D and SignalError, are checked in this
  // file by their number alone. For them this table is what notices a changed slot.
  const SlotRow rows[] = {
      {Op::GetViewportGroupOfKind::opName, Op::GetViewportGroupOfKind::wideSlot, 754},
      {Op::SetViewportLayerState::opName, Op::SetViewportLayerState::wideSlot, 800},
      {Op::ClearViewportMark::opName, Op::ClearViewportMark::wideSlot, 698},
      {Op::SetViewportMark::opName, Op::SetViewportMark::wideSlot, 799},
      {Op::HasViewportMark::opName, Op::HasViewportMark::wideSlot, 804},
      {Op::MarkViewportForRedraw::opName, Op::MarkViewportForRedraw::wideSlot, 763},
      {Op::GetViewportListCount::opName, Op::GetViewportListCount::wideSlot, 803},
      {Op::GetViewportList0Entry::opName, Op::GetViewportList0Entry::wideSlot, 1583},
      {Op::HasViewportList0Entry::opName, Op::HasViewportList0Entry::wideSlot, 1588},
      {Op::GetViewportList1Entry::opName, Op::GetViewportList1Entry::wideSlot, 1589},
      {Op::GetViewportList2Entry::opName, Op::GetViewportList2Entry::wideSlot, 1595},
      {Op::GetViewportList3Entry::opName, Op::GetViewportList3Entry::wideSlot, 1601},
      {Op::HasViewportList3Entry::opName, Op::HasViewportList3Entry::wideSlot, 1606},
      {Op::GetViewportList4Entry::opName, Op::GetViewportList4Entry::wideSlot, 1607},
      {Op::ReadViewportList4Entry::opName, Op::ReadViewportList4Entry::wideSlot, 1610},
      {Op::MoveViewportList4Entry::opName, Op::MoveViewportList4Entry::wideSlot, 1612},
      {Op::CreateViewport_2::opName, Op::CreateViewport_2::wideSlot, 332},
      {Op::DrawFeedbackLine3D::opName, Op::DrawFeedbackLine3D::wideSlot, 1156},
      {Op::GetCursorPoint3D::opName, Op::GetCursorPoint3D::wideSlot, 898},
      {Op::GetPluginStyleKind::opName, Op::GetPluginStyleKind::wideSlot, 1930},
      {Op::SignalError::opName, Op::SignalError::wideSlot, 1634},
      {Op::GetChoiceCount_2::opName, Op::GetChoiceCount_2::wideSlot, 429},
      {Op::SetControlChecked::opName, Op::SetControlChecked::wideSlot, 547},
      {Op::GetCustomObjectProfileGroup::opName, Op::GetCustomObjectProfileGroup::wideSlot, 737},
      {Op::SetLayerScale::opName, Op::SetLayerScale::wideSlot, 642},
      {Op::GetObjectClass::opName, Op::GetObjectClass::wideSlot, 227},
  };
  ExpectSlots(rows);
}

TEST_F(DataTagRowsTest, AViewportsListsKeepTheirEntriesInOrder) {
  KDObjectHandle vp = NewViewport();
  ASSERT_NE(vp, nullptr);
  // Insert at the end and in front; read, find, replace, remove.
  EXPECT_TRUE(Wide<Op::InsertViewportList0Entry>(host)(vp, 0, 7));
  // A position equal to the number of entries appends, and a smaller one pushes the rest back. The
  // list grows from 7 to 7, 9 and then, with 5 put in front, to 5, 7, 9.
  EXPECT_TRUE(Wide<Op::InsertViewportList0Entry>(host)(vp, 1, 9));
  EXPECT_TRUE(Wide<Op::InsertViewportList0Entry>(host)(vp, 0, 5));
  // With three entries the last position allowed for an insert is 3, so 4 would leave a gap and is
  // refused. The count read next must still be 3.
  EXPECT_FALSE(Wide<Op::InsertViewportList0Entry>(host)(vp, 4, 1)) << "beyond the end";
  int32_t count = -1;
  ASSERT_TRUE(Wide<Op::GetViewportListCount>(host)(vp, 0, count));
  EXPECT_EQ(count, 3);
  int32_t value = 0;
  ASSERT_TRUE(Wide<Op::GetViewportList0Entry>(host)(vp, 0, value));
  EXPECT_EQ(value, 5);
  // Find answers the position of a value counted from zero, here 2 for the 9, and -1 when the
  // value is not in the list.
  EXPECT_EQ(Wide<Op::FindViewportList0Entry>(host)(vp, 9), 2);
  EXPECT_EQ(Wide<Op::FindViewportList0Entry>(host)(vp, 4), -1);
  EXPECT_TRUE(Wide<Op::SetViewportList0Entry>(host)(vp, 1, 8));
  // Replacing needs an existing entry, so position 3 is refused in a list of three. This list does
  // not append through its replace form, unlike list 4 further down.
  EXPECT_FALSE(Wide<Op::SetViewportList0Entry>(host)(vp, 3, 8));
  // This operation asks whether a position exists, not whether a value does: 2 is the last valid
  // one, while 3 and -1 fall outside.
  EXPECT_TRUE(Wide<Op::HasViewportList0Entry>(host)(vp, 2));
  EXPECT_FALSE(Wide<Op::HasViewportList0Entry>(host)(vp, 3));
  EXPECT_FALSE(Wide<Op::HasViewportList0Entry>(host)(vp, -1));
  // After the replacement the list was 5, 8, 9. Removing position 0 moves the others forward, so
  // the first entry is now 8.
  EXPECT_TRUE(Wide<Op::RemoveViewportList0Entry>(host)(vp, 0));
  ASSERT_TRUE(Wide<Op::GetViewportList0Entry>(host)(vp, 0, value));
  EXPECT_EQ(value, 8);
  // The lists are separate.
  ASSERT_TRUE(Wide<Op::GetViewportListCount>(host)(vp, 3, count));
  EXPECT_EQ(count, 0);
  // The second argument chooses the list. Lists 0 and 3 are answered, even when empty, but there
  // is no list 5.
  EXPECT_FALSE(Wide<Op::GetViewportListCount>(host)(vp, 5, count));

  // The last list appends through its replace form, reads through an
  // address and moves an entry.
  EXPECT_TRUE(Wide<Op::SetViewportList4Entry>(host)(vp, 0, 1));
  EXPECT_TRUE(Wide<Op::SetViewportList4Entry>(host)(vp, 1, 2));
  EXPECT_TRUE(Wide<Op::SetViewportList4Entry>(host)(vp, 2, 3));
  // Position 3 would have appended to the three entries, but 4 would leave a gap and is refused.
  EXPECT_FALSE(Wide<Op::SetViewportList4Entry>(host)(vp, 4, 3));
  // The entry is taken out and put back at its new position, so 1, 2, 3 becomes 2, 3, 1 and
  // position 2 then reads 1.
  EXPECT_TRUE(Wide<Op::MoveViewportList4Entry>(host)(vp, 0, 2));
  int32_t read = 0;
  ASSERT_TRUE(Wide<Op::ReadViewportList4Entry>(host)(vp, 2, &read));
  EXPECT_EQ(read, 1);
  // A null address is refused with false, even though the entry itself exists.
  EXPECT_FALSE(Wide<Op::ReadViewportList4Entry>(host)(vp, 2, nullptr));
  EXPECT_TRUE(Wide<Op::RemoveViewportList4Entry>(host)(vp, 0));
  // Removing position 0 from 2, 3, 1 leaves 3, 1, so the 3 is now found at position 0.
  EXPECT_EQ(Wide<Op::FindViewportList4Entry>(host)(vp, 3), 0);

  // Anything but a viewport is refused.
  KDObjectHandle locus = JD_CreateLocus(cb, P(0, 0));
  // A locus is a valid object but has no viewport state. The writing and the reading operation
  // must both answer false for it.
  EXPECT_FALSE(Wide<Op::InsertViewportList0Entry>(host)(locus, 0, 1));
  EXPECT_FALSE(Wide<Op::GetViewportListCount>(host)(locus, 0, count));
}

TEST_F(DataTagRowsTest, AViewportsMarksLayersAndGroupsAreItsOwn) {
  KDObjectHandle vp = NewViewport();
  ASSERT_NE(vp, nullptr);
  // A mark is a value stored under a number. The question is answered with yes only if both match,
  // so after 1 is stored under 4, asking for 2 under 4 is still false.
  EXPECT_FALSE(Wide<Op::HasViewportMark>(host)(vp, 4, 1));
  EXPECT_TRUE(Wide<Op::SetViewportMark>(host)(vp, 4, 1));
  EXPECT_TRUE(Wide<Op::HasViewportMark>(host)(vp, 4, 1));
  EXPECT_FALSE(Wide<Op::HasViewportMark>(host)(vp, 4, 2));
  EXPECT_TRUE(Wide<Op::ClearViewportMark>(host)(vp, 4));
  // The second clear answers false because nothing is left to remove. Callers can tell from the
  // answer whether a mark was there.
  EXPECT_FALSE(Wide<Op::ClearViewportMark>(host)(vp, 4));
  EXPECT_FALSE(Wide<Op::HasViewportMark>(host)(vp, 4, 1));

  // The state written is the state read.
  KDObjectHandle model = ydhost::Document::HandleOf(doc().NewLayer(u"Model").id);
  EXPECT_TRUE(Wide<Op::SetViewportLayerState>(host)(vp, model, 2));
  int16_t state = 0;
  ASSERT_TRUE(Wide<Op::GetViewportLayerState>(host)(vp, model, state));
  EXPECT_EQ(state, 2);
  EXPECT_FALSE(Wide<Op::SetViewportLayerState>(host)(vp, Sheet(), 2)) << "a sheet layer is no model layer";

  KDObjectHandle group = nullptr;
  ASSERT_TRUE(Wide<Op::GetViewportGroupOfKind>(host)(vp, 2, group));
  // The group comes back the same from both operations, and the group in turn leads back to its
  // viewport, so the link is checked in both directions.
  EXPECT_EQ(group, Wide<Op::GetViewportGroup>(host)(vp, 2));
  EXPECT_EQ(Wide<Op::GetAnnotationViewport>(host)(group), vp);
  // The variable still holds the group of kind 2 at this point. The null check that follows shows
  // that a failed lookup clears the output and does not leave the old handle behind.
  EXPECT_FALSE(Wide<Op::GetViewportGroupOfKind>(host)(vp, 3, group));
  EXPECT_EQ(group, nullptr);

  EXPECT_TRUE(Wide<Op::MarkViewportForRedraw>(host)(vp, 1, vp));
  // The third argument must be an object. The same call is accepted with the viewport itself and
  // refused with null.
  EXPECT_FALSE(Wide<Op::MarkViewportForRedraw>(host)(vp, 1, nullptr));
}

TEST_F(DataTagRowsTest, AViewportMadeWithAScaleAndTitleCarriesThem) {
  KDObjectHandle vp = Wide<Op::CreateViewport_2>(host)(Sheet(), 50.0, TXString("Ground floor"));
  ASSERT_NE(vp, nullptr);
  TaggedValueRecord r;
  // The record's type is set before the read, and the title below is asked for in the same way
  // with kTaggedText.
  r.type = kTaggedReal;
  ASSERT_TRUE(Wide<Op::GetObjectProperty>(host)(vp, 1003, &r));
  double scale = 0;
  // The number is copied out of the record byte by byte, which avoids reading the storage through
  // a pointer of another type. Since 50.0 is stored exactly, the comparison needs no tolerance.
  std::memcpy(&scale, r.value, sizeof scale);
  EXPECT_EQ(scale, 50.0);
  TaggedValueRecord t;
  t.type = kTaggedText;
  ASSERT_TRUE(Wide<Op::GetObjectProperty>(host)(vp, 1032, &t));
  TXString title;
  t.GetText(title);
  EXPECT_EQ(title, TXString("Ground floor"));
  // A design layer holds no viewport.
  KDObjectHandle design = ydhost::Document::HandleOf(doc().NewLayer(u"Design").id);
  EXPECT_EQ(Wide<Op::CreateViewport_2>(host)(design, 50.0, TXString("x")), nullptr);
}

TEST_F(DataTagRowsTest, AStylesKindIsTheTypeOfThePluginObjectItHolds) {
  // The definition is made directly in the document and nothing is put into it, so there is no
  // plug-in object whose type could be answered. The locus below is not a definition at all, and
  // the answer is 0 again.
  ydhost::Object& def = doc().NewObject(ydhost::kSymDefNode, 0);
  const KDObjectHandle style = ydhost::Document::HandleOf(def.id);
  EXPECT_EQ(Wide<Op::GetPluginStyleKind>(host)(style), 0) << "an empty definition is no plug-in style";
  EXPECT_EQ(Wide<Op::GetPluginStyleKind>(host)(JD_CreateLocus(cb, P(0, 0))), 0);
}

TEST_F(DataTagRowsTest, TheIfcSupportGivesBackTheInterfaceItHandedOut) {
  void* out = nullptr;
  host.Query(IID_IIFCSupport, &out);
  auto* ifc = static_cast<IIFCSupport*>(out);
  ASSERT_NE(ifc, nullptr);
  void* hidden = nullptr;
  ASSERT_EQ(ifc->QueryInterface(IID_IIFCSupportHidden, &hidden), 0);
  auto* handed = static_cast<IYDUnknown*>(hidden);
  ASSERT_NE(handed, nullptr);
  // AddRef answers the new count, and the Release straight after it restores the old one, so this
  // only reads the count. If the count is 2, held is 3; giving the interface back leaves 1, and
  // the next AddRef answers 2, which is held - 1.
  const auto held = handed->AddRef();
  handed->Release();
  EXPECT_EQ(ifc->ReleaseInterface(IID_IIFCSupportHidden, hidden), 0);
  EXPECT_EQ(handed->AddRef(), held - 1) << "the reference slot 118 handed out is given back";
  handed->Release();
  // Giving back a null pointer is accepted and answers 0, the same as a real release.
  EXPECT_EQ(ifc->ReleaseInterface(IID_IIFCSupportHidden, nullptr), 0);
  ifc->Release();
}

// An object's IFC data are one record of the hidden format "HRX_" and the
// entity, carrying the object's sets: a copy of that record attached to
// another object gives it the same entity, sets and values.
TEST_F(DataTagRowsTest, AnObjectsIfcDataAreOneRecordThatCarriesItsSets) {
  void* out = nullptr;
  host.Query(IID_IIFCSupport, &out);
  auto* ifc = static_cast<IIFCSupport*>(out);
  ASSERT_NE(ifc, nullptr);
  KDObjectHandle wall = JD_CreateLocus(cb, P(0, 0));
  // The entity is set first, then its property, then the set, and last the value inside the set,
  // so each call finds what it builds on.
  ifc->IFC_SetIFCEntity(wall, TXString("IfcWall"));
  EXPECT_EQ(ifc->IFC_SetEntityProp(wall, TXString("Name"), TXString("North")), 0);
  EXPECT_EQ(ifc->IFC_AttachPset(wall, TXString("Pset_WallCommon")), 0);
  EXPECT_EQ(ifc->IFC_SetPsetProp(wall, TXString("Pset_WallCommon"), TXString("FireRating"), TXString("F90")), 0);

  std::vector<KDObjectHandle> records;
  // The object's attached list is walked to collect its records. Four writes were made above, yet
  // exactly one record may be found, and it has to be there before records[0] is used.
  for (KDObjectHandle a = JD_FirstAuxObject(cb, wall); a; a = JD_NextObject(cb, a)) records.push_back(a);
  ASSERT_EQ(records.size(), 1u);
  // The record points to its format by the id in definition. The format's name is the prefix
  // followed by the entity, and GetFormatIFCName gives the entity back without the prefix.
  const ydhost::Object* format = doc().Find(obj(records[0])->definition);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->name, u"HRX_IfcWall");
  EXPECT_TRUE(format->format->hidden);
  int32_t kind = 0;
  EXPECT_EQ(ifc->GetFormatKind(TXString("HRX_IfcWall"), kind), 0);
  EXPECT_EQ(kind, 1);
  TXString name;
  EXPECT_EQ(ifc->GetFormatIFCName(ydhost::Document::HandleOf(format->id), name), 0);
  EXPECT_EQ(name.GetStdString(), "IfcWall");

  KDObjectHandle other = JD_CreateLocus(cb, P(5, 0));
  // The other object was never given an entity. What is read from it below can only come from the
  // copied record, which shows that the sets travel inside the record.
  KDObjectHandle copy = JD_DuplicateObject(cb, records[0]);
  ASSERT_NE(copy, nullptr);
  JD_AttachAuxObject(cb, copy, other);
  TXString entity, value;
  int16_t type = 0, sets = 0;
  EXPECT_EQ(ifc->IFC_GetIFCEntity(other, entity), 0);
  EXPECT_EQ(entity.GetStdString(), "IfcWall");
  EXPECT_EQ(ifc->IFC_GetEntityProp(other, TXString("Name"), value, type), 0);
  EXPECT_EQ(value.GetStdString(), "North");
  EXPECT_EQ(ifc->IFC_GetNumAttachedPsets(other, sets), 0);
  EXPECT_EQ(sets, 1);
  // Attached sets are numbered from 1, so the only one is at position 1 and not 0.
  EXPECT_EQ(ifc->IFC_GetAttachedPsetName(other, 1, name), 0);
  EXPECT_EQ(name.GetStdString(), "Pset_WallCommon");
  EXPECT_EQ(ifc->IFC_GetPsetProp(other, TXString("Pset_WallCommon"), TXString("FireRating"), value, type), 0);
  EXPECT_EQ(value.GetStdString(), "F90");

  // Clearing takes the record and its sets; the wall keeps its own.
  EXPECT_EQ(ifc->IFC_DeleteIFCInfo(other, false), 0);
  // The copy is gone from the object's list and the entity read then answers non-zero, its sign of
  // failure. Reading the rating from the wall afterwards shows that the copy shared nothing with
  // its source.
  EXPECT_EQ(JD_FirstAuxObject(cb, other), nullptr);
  EXPECT_NE(ifc->IFC_GetIFCEntity(other, entity), 0);
  EXPECT_EQ(ifc->IFC_GetPsetProp(wall, TXString("Pset_WallCommon"), TXString("FireRating"), value, type), 0);
  ifc->Release();
}

// The data tag reads an object's entity, the entity it inherits and its
// property sets by position under its own names: slots 13, 28 and 78.
TEST_F(DataTagRowsTest, TheTagsIfcReadsAnswerAsTheirSlots) {
  void* out = nullptr;
  host.Query(IID_IIFCSupport, &out);
  auto* ifc = static_cast<IIFCSupport*>(out);
  ASSERT_NE(ifc, nullptr);
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Column"));
  JD_AddObjectToContainer(cb, JD_CreateOval(cb, WorldRect{2, -2, -2, 2}), def);
  // The entity is given to the definition and not to a placed symbol. This is what the placed
  // symbol inherits further down.
  ifc->IFC_SetIFCEntity(def, TXString("IfcColumn"));
  KDObjectHandle placed = JD_PlaceSymbolByName(cb, TXString("Column"), P(20, 20), 0);
  ASSERT_NE(placed, nullptr);
  KDObjectHandle wall = Square(cb, 0, 0, 1);
  ifc->IFC_SetIFCEntity(wall, TXString("IfcWall"));
  ASSERT_EQ(ifc->IFC_AttachPset(wall, TXString("Pset_WallCommon")), 0);
  ASSERT_EQ(ifc->IFC_AttachPset(wall, TXString("Site notes")), 0);

  TXString entity;
  EXPECT_EQ(ifc->GetEntity(wall, entity), 0);
  EXPECT_EQ(entity, TXString("IfcWall"));
  // The placed symbol now has an entity of its own besides the inherited one. GetEntity must
  // answer the own one, IfcBeam, while GetAltEntity still answers IfcColumn from the definition.
  ifc->IFC_SetIFCEntity(placed, TXString("IfcBeam"));
  EXPECT_EQ(ifc->GetEntity(placed, entity), 0);
  EXPECT_EQ(entity, TXString("IfcBeam"));
  EXPECT_NE(ifc->GetAltEntity(wall, entity), 0) << "a wall inherits no entity";
  TXString inherited;
  EXPECT_EQ(ifc->GetAltEntity(placed, inherited), 0);
  EXPECT_EQ(inherited, TXString("IfcColumn"));

  // The sets are listed in the order they were attached, with positions from 1. The two have
  // different kinds, so an operation that answered a constant kind would fail on one of them.
  const struct {
    int16_t position;
    const char* name;
    int32_t kind;
  } sets[] = {{1, "Pset_WallCommon", 1}, {2, "Site notes", 2}};
  for (const auto& set : sets) {
    TXString name, slotName;
    int32_t kind = 0, slotKind = 0;
    ASSERT_EQ(ifc->GetPropertySetAt(wall, set.position, name, kind), 0) << set.position;
    EXPECT_EQ(name, TXString(set.name));
    EXPECT_EQ(kind, set.kind);
    ASSERT_EQ(ifc->IFC_GetAttachedPsetKind(wall, set.position, slotName, slotKind), 0);
    // Name and kind are compared as one pair between the tag's name for the read and the support's
    // own, so the two must agree in both outputs.
    EXPECT_EQ(std::make_pair(name, kind), std::make_pair(slotName, slotKind));
  }
  TXString none;
  int32_t kind = 0;
  // With two sets attached the valid positions are 1 and 2. Both neighbours, 3 and 0, must answer
  // non-zero.
  EXPECT_NE(ifc->GetPropertySetAt(wall, 3, none, kind), 0);
  EXPECT_NE(ifc->GetPropertySetAt(wall, 0, none, kind), 0);
  ifc->Release();
}

TEST_F(DataTagRowsTest, AScriptVariableSetAsAVariantIsSetAsItsNumber) {
  void* out = nullptr;
  host.Query(IID_IYardscriptEngine, &out);
  auto* engine = static_cast<Yardlow::IYardscriptEngine*>(out);
  ASSERT_NE(engine, nullptr);
  // The engine answers 0 when it takes the value. The variant here is a boolean, and the call with
  // no name shows that the refusal has its own answer, 1.
  EXPECT_EQ(engine->SetVariableValue(TXString("IsNotSymbol"), YDVariant(true)), 0);
  EXPECT_EQ(engine->SetVariableValue(TXString(), YDVariant(true)), 1) << "an unnamed value is refused";
  engine->Release();
}

// The data tag's numbered operations carry the host's slot numbers, its
// second names those of the operations they are.
TEST_F(DataTagRowsTest, TheTagsNumberedOperationsCarryTheirSlots) {
  const SlotRow rows[] = {
      {Op::GetFirstAuxObject::opName, Op::GetFirstAuxObject::wideSlot, 246},
      {Op::GetModifierKeys::opName, Op::GetModifierKeys::wideSlot, 980},
      {Op::GetPlanarRefMatrix::opName, Op::GetPlanarRefMatrix::wideSlot, 1268},
      {Op::EnterGroup::opName, Op::EnterGroup::wideSlot, 2003},
      {Op::DeleteTextChars::opName, Op::DeleteTextChars::wideSlot, 815},
      {Op::SetTextChars::opName, Op::SetTextChars::wideSlot, 813},
      {Op::ScaleObject::opName, Op::ScaleObject::wideSlot, 774},
      {Op::MoveObject3D::opName, Op::MoveObject3D::wideSlot, 767},
      {Op::GetObjectDescription::opName, Op::GetObjectDescription::wideSlot, 1686},
      {Op::GetNameByIndex::opName, Op::GetNameByIndex::wideSlot, 693},
      {Op::GetWallStyle::opName, Op::GetWallStyle::wideSlot, 55},
      {Op::ParseAngle::opName, Op::ParseAngle::wideSlot, 1000},
      {Op::ParseDimension::opName, Op::ParseDimension::wideSlot, 265},
      {Op::GetLayerViewProjection::opName, Op::GetLayerViewProjection::wideSlot, 1007},
      {Op::GetClassVisibilityInViewport::opName, Op::GetClassVisibilityInViewport::wideSlot, 752},
      {Op::GetLayerVisibilityInViewport::opName, Op::GetLayerVisibilityInViewport::wideSlot, 756},
      {Op::SetListBrowserFlag563::opName, Op::SetListBrowserFlag563::wideSlot, 563},
  };
  ExpectSlots(rows);
}

// A layer's projection under the placement's name follows the layer's view.
TEST_F(DataTagRowsTest, TheLayerViewProjectionIsTheLayersProjection) {
  KDObjectHandle layer = ydhost::Document::HandleOf(doc().NewLayer(u"Model").id);
  // A new layer starts with projection 6. Changing the layer's view to 2 must show through this
  // name at once, and through GetLayerProjection as well.
  EXPECT_EQ(Wide<Op::GetLayerViewProjection>(host)(layer), 6);
  JD_SetLayerView(cb, layer, 2, false, false);
  EXPECT_EQ(Wide<Op::GetLayerViewProjection>(host)(layer), 2);
  EXPECT_EQ(Wide<Op::GetLayerViewProjection>(host)(layer), Wide<Op::GetLayerProjection>(host)(layer));
}

// A viewport's class and layer readings under the collector's names are the
// viewport's own.
TEST_F(DataTagRowsTest, AViewportsVisibilitiesUnderTheCollectorsNames) {
  KDObjectHandle vp = NewViewport();
  ASSERT_NE(vp, nullptr);
  doc().NewClass(u"Doors");
  const int32_t doors = doc().ClassIndexOf(u"Doors");
  ASSERT_TRUE(Wide<Op::SetViewportClassVisibility>(host)(vp, doors, 1));
  // The preset -5 is neither written nor expected anywhere in this test, so a reading of 1 must
  // come from the viewport.
  int16_t visibility = -5;
  ASSERT_TRUE(Wide<Op::GetClassVisibilityInViewport>(host)(vp, doors, visibility));
  EXPECT_EQ(visibility, 1);
  // The index just past the last class belongs to no class, so the reading is refused.
  EXPECT_FALSE(Wide<Op::GetClassVisibilityInViewport>(host)(vp, doc().LastClassIndex() + 1, visibility));

  KDObjectHandle model = ydhost::Document::HandleOf(doc().NewLayer(u"Model").id);
  ASSERT_TRUE(Wide<Op::SetViewportLayerState>(host)(vp, model, 2));
  int16_t state = -5;
  // The state is written by SetViewportLayerState and read under the collector's name, so both
  // must use the same entry of the viewport for this layer.
  ASSERT_TRUE(Wide<Op::GetLayerVisibilityInViewport>(host)(vp, model, state));
  EXPECT_EQ(state, 2);
  KDObjectHandle locus = JD_CreateLocus(cb, P(0, 0));
  EXPECT_FALSE(Wide<Op::GetLayerVisibilityInViewport>(host)(locus, model, state)) << "no viewport";
}

// The settings dialog's list option before a refill is the list option 563,
// and the dialog text width is the host's width of the text.
TEST_F(DataTagRowsTest, TheSettingsDialogsListOptionAndTextWidth) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Tags"), true, TXString("OK"), TXString("Cancel"));
  JD_CreateListBrowser(cb, d, 8, 40, 10);
  EXPECT_EQ(Wide<Op::SetListBrowserFlag563>(host)(d, 8, 3), 1);
  // The list is fetched from the dialog model by dialog and control number. The pointer stays in
  // use across the second call, so the flag going from 3 to 0 is seen in the same object.
  ydhost::UIListBrowser* list = ydhost::UIModel::Of(host).List(d, 8);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->flags[563], 3);
  EXPECT_EQ(Wide<Op::SetListBrowserFlag563>(host)(d, 8, 0), 1);
  EXPECT_EQ(list->flags[563], 0);
  // The five letters of the word measure 5. The comparison after it ties this name to
  // GetTextWidthForDialog, which must give the same width.
  EXPECT_EQ(Wide<Op::MeasureLayoutText>(host)(TXString("Width")), 5);
  EXPECT_EQ(Wide<Op::MeasureLayoutText>(host)(TXString("Width")),
            Wide<Op::GetTextWidthForDialog>(host)(TXString("Width")));
}

}  // namespace
