// The field reference scan: what the definitions of a tag's texts refer to,
// and whether the references agree on one object.
#include <gtest/gtest.h>

#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/ObjectComponents.h"
#include "ydhost/Document.h"

using namespace Datamark::Utilities;

namespace {

// Joins the names with commas in the set's own order, not the order of the scan: "#Room#" before
// "#Nope#" in a definition still prints as "Nope,Room". An empty set gives an empty string, so one
// comparison checks both the members and their number.
std::string Names(const NameSet& set) {
  std::string out;
  for (const TXString& n : set) out += (out.empty() ? "" : ",") + Utf8(n);
  return out;
}

class FieldReferenceTest : public DatamarkHostTest {
 protected:
  // Starts from an empty result on each call, so nothing carries over between definitions. With
  // checkRecords left false, record names need not exist in the document.
  CFieldReferences Scan(const char* definition, bool checkRecords = false) {
    CFieldReferences refs;
    ScanFieldDefinition(refs, TXString(definition), checkRecords);
    return refs;
  }
  // Puts a text into the container and links it to the formula. The link object is local and gone
  // on return, so Save is what leaves the settings on the text for CollectFieldReferences to find
  // through the handle.
  KDObjectHandle LinkedText(ydhost::ObjectId container, const char* formula, bool enabled, bool calculated) {
    ydhost::Object& text = host->Doc().NewObject(ydhost::kTextNode, container);
    KDObjectHandle h = ydhost::Document::HandleOf(text.id);
    Datamark::Interfaces::CDatamarkText link(h);
    link.SetEnabled(enabled);
    link.SetCalculated(calculated);
    link.SetFormula(TXString(formula));
    link.Save();
    return h;
  }
};

// Three parts make an entity and a property set, two parts a record format, a single part a code.
// In "#ifcwall#.#IFCWALL#.#Name#" the second part repeats the entity apart from case, so it adds
// no property set.
TEST_F(FieldReferenceTest, SortsReferencesByTheirShape) {
  CFieldReferences r = Scan("#IfcWall#.#Pset_WallCommon#.#FireRating# #ifcwall#.#IFCWALL#.#Name# #Room#.#Name#");
  EXPECT_EQ(Names(r.ifcEntities), "IfcWall");
  EXPECT_EQ(Names(r.ifcPropertySets), "Pset_WallCommon");
  EXPECT_EQ(Names(r.recordFormats), "Room");
  // Two codes may touch, as in "#AREA##INC_UC_A_1_A#", and still count as two; the plain x between
  // codes is skipped.
  CFieldReferences codes = Scan("#L# #sheet# #INC_INT_1_1_1# #AREA##INC_UC_A_1_A# x #N#");
  EXPECT_EQ(Names(codes.objectCodes), "#AREA#,#L#,#N#");
  EXPECT_EQ(Names(codes.documentCodes), "#sheet#");
  EXPECT_EQ(Names(codes.incrementTexts), "#INC_INT_1_1_1#,#INC_UC_A_1_A#");
  // Names differing in case are one; the first stays.
  EXPECT_EQ(Names(Scan("#Room#.#A# #ROOM#.#B#").recordFormats), "Room");
  EXPECT_TRUE(Scan("").recordFormats.empty());
}

TEST_F(FieldReferenceTest, CheckedRecordFormatsMustExist) {
  Session("rect a 0 0 1 1");
  Session("record a Room Name text x");
  // The log keeps counting through the whole test, so the count so far is taken first and
  // subtracted below; lookups made while the records were set up do not disturb the result.
  const size_t asked = host->Log().Count("ISDK::GetNamedObject");
  EXPECT_EQ(Names(Scan("#Room#.#Name# #Nope#.#Name#", true).recordFormats), "Room");
  // Each name is looked up through the wide interface.
  EXPECT_EQ(host->Log().Count("ISDK::GetNamedObject") - asked, 2u);
  // Without the check the unknown format is kept as well.
  EXPECT_EQ(Names(Scan("#Room#.#Name# #Nope#.#Name#", false).recordFormats), "Nope,Room");
}

TEST_F(FieldReferenceTest, CollectsFromNestedGroupsOfLinkedTexts) {
  ydhost::Object& outer = host->Doc().NewObject(ydhost::kGroupNode);
  ydhost::Object& inner = host->Doc().NewObject(ydhost::kGroupNode, outer.id);
  // The ids are copied out before more objects are made, so the later steps do not lean on the two
  // references.
  ydhost::ObjectId outerId = outer.id, innerId = inner.id;
  // Only texts that are both enabled and calculated contribute. Of these four, the first two do,
  // one of them from the nested group.
  LinkedText(outerId, "#Room#.#Name#", true, true);
  LinkedText(innerId, "#IfcSpace#.#Pset_SpaceCommon#.#Reference#", true, true);
  LinkedText(outerId, "#Ignored#.#Field#", false, true);   // not a field
  LinkedText(innerId, "#Typed#.#Field#", true, false);     // entered by the user
  CFieldReferences refs;
  // A leftover entry shows that collecting empties the result it is given before filling it; the
  // check on objectCodes below would fail if it merely added.
  refs.objectCodes.insert(TXString("#stale#"));
  CollectFieldReferences(ydhost::Document::HandleOf(outerId), false, refs);
  EXPECT_EQ(Names(refs.recordFormats), "Room");
  EXPECT_EQ(Names(refs.ifcEntities), "IfcSpace");
  EXPECT_EQ(Names(refs.ifcPropertySets), "Pset_SpaceCommon");
  EXPECT_TRUE(refs.objectCodes.empty());
  // Anything else is no tag: nothing is scanned.
  Session("rect a 0 0 1 1");
  // refs still holds "Room" from the call above, so the empty set shows that the result is cleared
  // even when the object is no tag.
  CollectFieldReferences(Labelled("a"), false, refs);
  EXPECT_TRUE(refs.recordFormats.empty());
}

// A nested group is scanned at its place: of two names differing in case,
// the one of the group before the text stays.
TEST_F(FieldReferenceTest, ANestedGroupIsScannedAtItsPlace) {
  ydhost::Object& outer = host->Doc().NewObject(ydhost::kGroupNode);
  ydhost::Object& inner = host->Doc().NewObject(ydhost::kGroupNode, outer.id);
  ydhost::ObjectId outerId = outer.id, innerId = inner.id;
  // The inner group was put into the outer one before the "#DOOR#" text, so both of its texts are
  // read first, even the one created last. Hence "door" wins over "DOOR" and "ifcwall" over
  // "IfcWall".
  LinkedText(innerId, "#door#.#A#", true, true);
  LinkedText(outerId, "#DOOR#.#B# #IfcWall#.#Pset_WallCommon#.#X#", true, true);
  LinkedText(innerId, "#ifcwall#.#IfcWall#.#Name#", true, true);
  CFieldReferences refs;
  CollectFieldReferences(ydhost::Document::HandleOf(outerId), false, refs);
  EXPECT_EQ(Names(refs.recordFormats), "door");
  EXPECT_EQ(Names(refs.ifcEntities), "ifcwall");
}

// The common entity is the single named one, and it must have the property sets asked of any
// entity. IfcWall has Pset_WallCommon, so it is the answer; it lacks Pset_SlabCommon, so that scan
// yields an empty name and counts as incompatible.
TEST_F(FieldReferenceTest, CommonIfcEntity) {
  CFieldReferences one = Scan("#IfcWall#.#IfcWall#.#Name#");
  EXPECT_EQ(Utf8(GetCommonIfcEntity(one)), "IfcWall");
  CFieldReferences any = Scan("#AnyIFCEntity#.#Pset_WallCommon#.#FireRating# #IfcWall#.#IfcWall#.#Name#");
  // The entity's property sets are the IFC support service's answer.
  const size_t asked = host->Log().Count("IIFCSupport::GetEntityPropertySets");
  EXPECT_EQ(Utf8(GetCommonIfcEntity(any)), "IfcWall");
  // One entity costs exactly one question to the service.
  EXPECT_EQ(host->Log().Count("IIFCSupport::GetEntityPropertySets"), asked + 1);
  // An entity the schema does not know has no common entity.
  EXPECT_TRUE(GetCommonIfcEntity(Scan("#AnyIFCEntity#.#X#.#Y# #IfcNothing#.#IfcNothing#.#Name#")).IsEmpty());
  EXPECT_FALSE(HasIncompatibleReferences(any));
  CFieldReferences missing = Scan("#AnyIFCEntity#.#Pset_SlabCommon#.#FireRating# #IfcWall#.#IfcWall#.#Name#");
  EXPECT_TRUE(GetCommonIfcEntity(missing).IsEmpty());
  EXPECT_TRUE(HasIncompatibleReferences(missing));
  CFieldReferences two = Scan("#IfcWall#.#IfcWall#.#Name# #IfcSlab#.#IfcSlab#.#Name#");
  EXPECT_TRUE(GetCommonIfcEntity(two).IsEmpty());
  EXPECT_TRUE(HasIncompatibleReferences(two));
  // The list takes the place of %s: a bullet, the display names in set order without their Ifc
  // prefix, and a closing semicolon.
  EXPECT_EQ(Utf8(IncompatibleReferencesText(two, TXString("Conflict:\n%s"))), "Conflict:\n\u25CF Slab, Wall;");
  CFieldReferences types;
  // Object types conflict among themselves without any IFC reference. With two of them there is no
  // single type, so GetSingleObjectType gives an empty text.
  types.objectTypes = {TXString("Door"), TXString("Window")};
  EXPECT_TRUE(HasIncompatibleReferences(types));
  EXPECT_EQ(Utf8(GetSingleObjectType(types)), "");
  // With both kinds in conflict, each gets its own bulleted line, entities first.
  types.ifcEntities = two.ifcEntities;
  EXPECT_EQ(Utf8(IncompatibleReferencesText(types, TXString("%s"))), "\u25CF Slab, Wall;\n\u25CF Door, Window;");
  types.objectTypes.erase(TXString("Window"));
  EXPECT_EQ(Utf8(GetSingleObjectType(types)), "Door");
}

TEST_F(FieldReferenceTest, IfcEntityNameOfAnObject) {
  Session("rect a 0 0 1 1");
  Session("record a IfcSpace Name text K");
  // Both outputs start with values the call must change: the name is replaced and the flag turns
  // false. In the failing calls further down, "kept" shows that the name is left alone.
  TXString name("kept");
  bool second = true;
  EXPECT_TRUE(GetIfcEntityName(Labelled("a"), name, second));
  EXPECT_FALSE(second);
  EXPECT_EQ(Utf8(name), "IfcSpace");
  Session("rect b 0 0 1 1");
  TXString none("kept");
  EXPECT_FALSE(GetIfcEntityName(Labelled("b"), none, second));
  EXPECT_EQ(Utf8(none), "kept");
  EXPECT_FALSE(GetIfcEntityName(nullptr, none, second));
}

// Lookups ignore case, and a name the table cannot resolve comes back as it was passed in, so a
// caller has something to show either way.
TEST_F(FieldReferenceTest, IfcDisplayNames) {
  IfcNameTable table;
  LoadIfcNameTable(table);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(Utf8(GetIfcEntityDisplayName(table, TXString("ifcspace"))), "Space");
  EXPECT_EQ(Utf8(GetIfcEntityDisplayName(table, TXString("anyifcentity"))), "Any IFC Entity");
  EXPECT_EQ(Utf8(GetIfcEntityDisplayName(table, TXString("IfcUnknown"))), "IfcUnknown");
  // A property set named like its entity is the entity itself.
  EXPECT_EQ(Utf8(GetIfcPropertySetDisplayName(table, TXString("IfcWall"), TXString("IFCWALL"))), "Wall");
  EXPECT_EQ(Utf8(GetIfcPropertySetDisplayName(table, TXString("IfcWall"), TXString("Pset_WallCommon"))), "Wall Common");
  // Any entity: the first that has the set.
  EXPECT_EQ(Utf8(GetIfcPropertySetDisplayName(table, TXString("AnyIFCEntity"), TXString("Pset_SlabCommon"))),
            "Slab Common");
  // The table knows this set under the slab, but the entity given is the wall, so the raw name is
  // returned.
  EXPECT_EQ(Utf8(GetIfcPropertySetDisplayName(table, TXString("IfcWall"), TXString("Pset_SlabCommon"))),
            "Pset_SlabCommon");
  EXPECT_EQ(Utf8(GetIfcPropertyDisplayName(table, TXString("IfcWall"), TXString("Pset_WallCommon"), TXString("isexternal"))),
            "Is External");
  // Repeating the entity as the set reaches the entity's own properties.
  EXPECT_EQ(Utf8(GetIfcPropertyDisplayName(table, TXString("IfcDoor"), TXString("IfcDoor"), TXString("OverallWidth"))),
            "Overall Width");
  EXPECT_EQ(Utf8(GetIfcPropertyDisplayName(table, TXString("IfcDoor"), TXString("IfcDoor"), TXString("Nope"))), "Nope");
}

TEST_F(FieldReferenceTest, RecordsAndIfcNamesOfObjects) {
  Session("rect a 0 0 1 1");
  Session("record a A F text x");
  Session("record a C F text y");
  Session("rect b 0 0 1 1");
  Session("record b B F text z");
  Session("record b IfcSpace Name text K");
  Session("record b Pset_SpaceCommon Reference text R");
  // A second record of format A on the same object.
  ydhost::Document& doc = host->Doc();
  ydhost::Object* first = nullptr;
  // Keeps the first record node of the list; once first is set, later records are passed over.
  for (ydhost::ObjectId id : doc.ListOf(ydhost::Document::IdOf(Labelled("a")), ydhost::ListKind::Aux))
    if (doc.Find(id)->type == ydhost::kRecordNode && !first) first = doc.Find(id);
  ASSERT_NE(first, nullptr);
  // The format id is read before NewObject is called, and the new node is found again by its id
  // afterwards, so no earlier pointer or reference is used once the document has grown.
  ydhost::ObjectId format = first->definition;
  ydhost::Object& again = doc.NewObject(ydhost::kRecordNode);
  ydhost::ObjectId againId = again.id;
  // The node leaves the place NewObject gave it before it is linked to the end of the rectangle's
  // auxiliary list.
  doc.Unlink(againId);
  doc.LinkAtEnd(againId, ydhost::Document::IdOf(Labelled("a")), ydhost::ListKind::Aux);
  doc.Find(againId)->definition = format;

  // A lower-case "a" matches format A. The match takes the name out of wanted, so the second A
  // record finds nothing left to match and the count is 1, not 2.
  NameSet wanted{TXString("a"), TXString("B")};
  int32_t count = 0;
  TakeAttachedRecords(Labelled("a"), wanted, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Names(wanted), "B");
  Session("group g a b");
  // The count is added to, not reset: the B record on b, reached through the group, raises it from
  // 1 to 2 and empties wanted.
  TakeMembersAttachedRecords(Labelled("g"), wanted, count);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(wanted.empty());

  // An object's own records; a group offers none of its members' (only an
  // object whose provider names no member a component does).
  NameMap records;
  CollectRecordNames(Labelled("a"), records);
  // Map keys are unique, so the two A records show up as one name.
  std::string all;
  for (const auto& [name, _] : records) all += Utf8(name) + ",";
  EXPECT_EQ(all, "A,C,");
  NameMap groupRecords;
  CollectRecordNames(Labelled("g"), groupRecords);
  EXPECT_TRUE(groupRecords.empty());
  NameMap entities, sets;
  CollectIfcNames(Labelled("b"), entities, sets);
  // Stops the test here if the map is empty, since the next line reads its first entry.
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(Utf8(entities.begin()->first), "IfcSpace");
  // The host counts every other record of an IFC object as a property set.
  std::string setNames;
  for (const auto& [name, _] : sets) setNames += Utf8(name) + ",";
  EXPECT_EQ(setNames, "B,Pset_SpaceCommon,");
  // Neither A nor C names an IFC entity.
  NameMap none, noSets;
  CollectIfcNames(Labelled("a"), none, noSets);
  EXPECT_TRUE(none.empty());
}

}  // namespace

// Planes, layers and scales of objects on design layers.
#include "datamark/utilities/PlanesAndScales.h"

namespace {

TEST_F(FieldReferenceTest, ScalesAndLayersOfObjects) {
  Session("rect a 0 0 1 1");
  Session("rect b 2 0 3 1");
  Session("group g a");
  KDObjectHandle a = Labelled("a"), g = Labelled("g");
  KDObjectHandle layer = GetEnclosingLayer(a);
  // The layer is compared and selected below, so the test cannot go on without it.
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(GetEnclosingLayer(g), layer);
  // A layer does not enclose itself.
  EXPECT_EQ(GetEnclosingLayer(layer), nullptr);
  EXPECT_EQ(GetEnclosingLayer(nullptr), nullptr);
  EXPECT_EQ(GetAnnotationViewport(a), nullptr);
  EXPECT_FALSE(IsViewportAnnotationGroup(g));
  EXPECT_DOUBLE_EQ(GetObjectScale(a), 1);
  SetObjectScale(a, 50);
  EXPECT_DOUBLE_EQ(GetObjectScale(Labelled("b")), 50);  // the layer's scale
  EXPECT_DOUBLE_EQ(GetObjectScale(nullptr), 50);        // the active layer's
  EXPECT_FALSE(IsSelectedOrInSelected(a));
  // A selected layer is itself selected; its objects are not in a selection.
  gSDK->SetObjectSelected(layer, true);
  EXPECT_TRUE(IsSelectedOrInSelected(layer));
  EXPECT_FALSE(IsSelectedOrInSelected(a));
  gSDK->SetObjectSelected(layer, false);
  // Selecting the group does carry over to its member, unlike selecting the layer.
  gSDK->SetObjectSelected(g, true);
  EXPECT_TRUE(IsSelectedOrInSelected(a));
  gSDK->SetObjectSelected(g, false);
  YDFC::Math::YDTransformMatrix m;
  // The tolerance for a tilt lies between 1e-14 and 1e-12. The last case has a negative y, so the
  // size of the component counts, not its sign.
  m.SetWVector(1e-14, 0, 1);
  EXPECT_TRUE(IsHorizontalPlaneMatrix(m));
  m.SetWVector(1e-12, 0, 1);
  EXPECT_FALSE(IsHorizontalPlaneMatrix(m));
  m.SetWVector(0, -1e-12, 1);
  EXPECT_FALSE(IsHorizontalPlaneMatrix(m));
}

// A text goes through the host's text transform, anything else through the
// object transform: the same quarter turn and shift bring a text at
// (100, 0) and a line's end at (100, 0) to (10, 120).
TEST_F(FieldReferenceTest, ObjectTransformsTakeTextsThroughTheHost) {
  // Points are multiplied as rows: (100, 0) gives 100 * (0, 1) = (0, 100), and the last row adds
  // (10, 20), which makes (10, 120). WorldPt takes y first, so {0, 100} is x 100, y 0.
  const double rows[4][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 0}};
  KDObjectHandle text = JD_CreateText(gHostCallBack, TXString("T"), WorldPt{0, 100}, false, 0);
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{0, 100});
  ASSERT_TRUE(text && line);
  const size_t before = host->Log().Count("HostRequest 21130");
  SetObjectTransform(text, rows);
  SetObjectTransform(line, rows);
  SetObjectTransform(nullptr, rows);
  // Just one of the three calls reaches the host's text transform; the line takes the other way
  // and the null handle does nothing.
  EXPECT_EQ(host->Log().Count("HostRequest 21130"), before + 1);
  const ydhost::Object* t = host->Doc().Find(ydhost::Document::IdOf(text));
  ASSERT_TRUE(t && t->text);
  EXPECT_NEAR(t->location.x, 10, 1e-9);
  EXPECT_NEAR(t->location.y, 120, 1e-9);
  // The turn ends up in the text's own angle, in degrees.
  EXPECT_NEAR(t->text->angle, 90, 1e-9);
  WorldPt a, b;
  JD_GetEndPoints(gHostCallBack, line, &a, &b);
  EXPECT_NEAR(b.x, 10, 1e-9);
  EXPECT_NEAR(b.y, 120, 1e-9);
}

}  // namespace
