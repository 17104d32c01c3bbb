// Record formats, records, IFC record kinds and parametric objects.
#include "IIFCSupport.h"
#include "InterfaceSlots.h"
#include "ObjectsFixture.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDWallObj.h"

using namespace YDFC::YDObjects;

namespace {

// The helpers here return wrappers or handles, while the formats, records and lines themselves
// live in the host's document. Several wrappers can therefore stand for one format at the same
// time.
class RecordsTest : public ObjectsTest {
 protected:
  // Makes the format, or finds the one that already has this name, and derives its kind from the
  // name. Each call gives a new wrapper with its own field cache, and tests use that to look at a
  // format afresh.
  YDRecordFormatObj Format(const char* name) { return YDRecordFormatObj(TXString(name), kRecordKindDetermine); }
  // The wrapper is a temporary, but the line stays in the document, so the handle remains usable
  // after it is gone.
  KDObjectHandle Line() { return YDLine2DObj(0, 0, 10, 0).GetHandle(); }
};

TEST_F(RecordsTest, FormatFieldsAndTheirDefaults) {
  YDRecordFormatObj f = Format("Door Data");
  ASSERT_NE(f.GetHandle(), nullptr);
  EXPECT_EQ(f.GetKind(), kRecordKindOrdinary);
  // Adding a field returns its position, counted from 0, or -1 if it was not added.
  EXPECT_EQ(f.AddFieldInteger(TXString("Count"), 3), 0);
  EXPECT_EQ(f.AddFieldBoolean(TXString("Fire Rated"), true), 1);
  EXPECT_EQ(f.AddFieldText(TXString("Maker"), TXString("Acme")), 2);
  EXPECT_EQ(f.AddFieldText(TXString("Maker"), TXString("twice")), -1);  // the host refuses a second one
  EXPECT_EQ(f.GetFieldCount(), 3);
  // The field was added as "Count": names are matched without regard to case.
  EXPECT_EQ(f.GetFieldLong(TXString("count")), 3);
  EXPECT_TRUE(f.GetFieldBool(TXString("Fire Rated")));
  EXPECT_EQ(f.GetFieldTextValue(TXString("Maker")), TXString("Acme"));
  // Text written to an integer field is parsed, so "12" is stored as the number 12.
  f.SetFieldString(TXString("Count"), TXString("12"));
  EXPECT_EQ(f.GetFieldLong(TXString("Count")), 12);
  f.SetFieldString(TXString("Count"), TXString("twelve"));  // does not parse: unchanged
  EXPECT_EQ(f.GetFieldLong(TXString("Count")), 12);
  EXPECT_EQ(f.GetFieldString(TXString("Count")), TXString("12"));
  EXPECT_EQ(f.GetFieldName(2), TXString("Maker"));
  EXPECT_EQ(f.GetFieldTypeByIndex(1), 2);  // boolean
  EXPECT_TRUE(f.DeleteField(TXString("Maker")));
  EXPECT_EQ(f.GetFieldCount(), 2);
  EXPECT_FALSE(f.DeleteField(TXString("Nothing")));
}

TEST_F(RecordsTest, TheFormatsFlagAndVariable900AnswerUnderBothNames) {
  YDRecordFormatObj f = Format("Label Data");
  f.SetFormatFlag9(true);
  // Looks at the host's own object rather than asking the wrapper, so setter and getter cannot
  // agree on a wrong place.
  EXPECT_TRUE(obj(f.GetHandle())->format->option);
  f.SetFormatFlag9(false);
  EXPECT_FALSE(obj(f.GetHandle())->format->option);
  // Written under one name and read under the other: both have to reach the same variable of the
  // format.
  f.SetObjectVariable900(true);
  EXPECT_TRUE(f.GetFormatVariable900());
  f.SetObjectVariable900(false);
  EXPECT_FALSE(f.GetFormatVariable900());
}

TEST_F(RecordsTest, TheFieldNameCacheKeepsItsFirstAnswer) {
  YDRecordFormatObj f = Format("Frame");
  // The miss is remembered too: this wrapper now holds -1 for "Width" before the field exists.
  EXPECT_EQ(f.GetFieldIndex(TXString("Width")), -1);
  EXPECT_EQ(f.AddFieldReal(TXString("Width"), 800), 0);
  EXPECT_EQ(f.GetFieldIndex(TXString("Width")), -1);  // cached
  // A new wrapper starts with an empty cache and finds the field. Code that adds fields must not
  // rely on a wrapper that was asked for them earlier.
  EXPECT_EQ(Format("Frame").GetFieldIndex(TXString("Width")), 0);
  // Names differing only in case are separate entries of the cache.
  YDRecordFormatObj g = Format("Frame");
  // The search itself ignores case and finds "Width", but the cache key does not, so each spelling
  // costs a search of its own.
  EXPECT_EQ(g.GetFieldIndex(TXString("WIDTH")), 0);
  EXPECT_NE(HashFieldName(TXString("WIDTH")), HashFieldName(TXString("Width")));
  // The published 64-bit FNV-1a of the empty name.
  EXPECT_EQ(HashFieldName(TXString()), 14695981039346656037ull);
}

TEST_F(RecordsTest, RecordsHoldValuesOfTheirFormat) {
  YDRecordFormatObj f = Format("Tags");
  f.AddFieldText(TXString("Label"), TXString("none"));
  f.AddFieldReal(TXString("Weight"), 1.5);
  KDObjectHandle line = Line();
  // Attaches a record of the format to the line; it has as many fields as the format, two here.
  YDRecordObj r(f.GetHandle(), line, true, kRecordKindDetermine);
  ASSERT_NE(r.GetHandle(), nullptr);
  EXPECT_EQ(r.GetFormatName(), TXString("Tags"));
  EXPECT_EQ(r.GetFieldCount(), 2);
  r.SetFieldTextValue(TXString("Label"), TXString("A"));
  r.SetFieldReal(TXString("Weight"), 2.25);
  EXPECT_EQ(r.GetFieldString(TXString("Label")), TXString("A"));
  EXPECT_DOUBLE_EQ(r.GetFieldReal(TXString("Weight")), 2.25);
  // A real field can also be read as text, without trailing zeros.
  EXPECT_EQ(r.GetFieldString(TXString("Weight")), TXString("2.25"));
  r.SetFieldReal(TXString("Absent"), 9);  // changes nothing
  // Searches the records on the line by format name, ignoring case, and returns the very record
  // made above.
  EXPECT_EQ(YDRecordObj::FindRecordByFormatName(line, TXString("TAGS")), r.GetHandle());
  EXPECT_TRUE(YDRecordObj::IsRecordOfFormat(r.GetHandle(), TXString("tags")));
  EXPECT_FALSE(YDRecordObj::IsIFCRecord(r.GetHandle()));
}

TEST_F(RecordsTest, ADeletedFormatGoesAsAnObjectWithItsRecords) {
  YDRecordFormatObj f = Format("Labels");
  f.AddFieldText(TXString("Label"), TXString("none"));
  KDObjectHandle line = Line();
  YDRecordObj r(f.GetHandle(), line, true, kRecordKindDetermine);
  ASSERT_NE(r.GetHandle(), nullptr);
  EXPECT_FALSE(YDRecordFormatObj::DeleteRecordFormat(line));  // not a format: nothing goes
  EXPECT_EQ(YDRecordObj::FindRecordByFormatName(line, TXString("Labels")), r.GetHandle());
  // The id is taken while the handle still stands for the format; after the deletion it is the
  // only way to recognize records that belonged to it.
  const ydhost::ObjectId format = ydhost::Document::IdOf(f.GetHandle());
  const size_t deletions = host().Log().Count("JD_DeleteObject");
  EXPECT_TRUE(YDRecordFormatObj::DeleteRecordFormat(f.GetHandle()));
  // Exactly one host call: the records go with the format and are not deleted one by one by the
  // wrapper.
  EXPECT_EQ(host().Log().Count("JD_DeleteObject"), deletions + 1);
  EXPECT_EQ(YDRecordFormatObj::GetRecordFormatHandle(TXString("Labels")), nullptr);
  EXPECT_EQ(YDRecordObj::FindRecordByFormatName(line, TXString("Labels")), nullptr);
  ASSERT_NE(obj(line), nullptr);  // the object that carried the record stays
  // Goes through the slots of the whole document, since a record could be left without being
  // reachable from the line any more. Ids start at 1, and a slot may hold no object, hence the
  // null test below.
  for (ydhost::ObjectId id = 1; id < doc().SlotCount(); ++id) {
    const ydhost::Object* o = doc().Find(id);
    EXPECT_FALSE(o && o->type == ydhost::kRecordNode && o->definition == format) << "a record is left at " << id;
  }
}

TEST_F(RecordsTest, FieldDisplayNamesAreKeptByTheFormat) {
  YDRecordFormatObj f = Format("Fixture Data");
  f.AddFieldText(TXString("Lamp"), TXString("LED"));
  f.AddFieldReal(TXString("Watts"), 12);
  // A field that was given no display name shows its own name.
  EXPECT_EQ(f.GetFieldDisplayName(0), TXString("Lamp"));
  // Only the shown name is given here; lookups and field values keep using "Watts".
  EXPECT_TRUE(f.SetFieldDisplayName(1, TXString("Power (W)")));
  EXPECT_EQ(f.GetFieldDisplayName(1), TXString("Power (W)"));
  EXPECT_EQ(f.GetFieldDisplayName(0), TXString("Lamp"));  // only the field named changes
  EXPECT_EQ(f.GetFieldName(1), TXString("Watts"));        // the name itself stays
  EXPECT_EQ(f.GetFieldIndex(TXString("Watts")), 1);
  // Past the last field: nothing to name.
  EXPECT_FALSE(f.SetFieldDisplayName(2, TXString("Nothing")));
  EXPECT_EQ(f.GetFieldDisplayName(2), TXString());

  // A record names the fields of its format: every user of the format sees it.
  YDRecordObj r(f.GetHandle(), Line(), true, kRecordKindDetermine);
  ASSERT_NE(r.GetHandle(), nullptr);
  EXPECT_EQ(r.GetFieldDisplayName(1), TXString("Power (W)"));
  EXPECT_TRUE(r.SetFieldDisplayName(0, TXString("Lamp type")));
  // Set through a record and read through a new wrapper of the format, so the name is held by the
  // format itself and not by the record or a wrapper.
  EXPECT_EQ(Format("Fixture Data").GetFieldDisplayName(0), TXString("Lamp type"));
  // An empty display name takes the given one away.
  EXPECT_TRUE(f.SetFieldDisplayName(0, TXString()));
  EXPECT_EQ(r.GetFieldDisplayName(0), TXString("Lamp"));
}

// A field's pop-up choices are set by its name, the first field's as well
// as any other's; a name the format lacks changes nothing.
TEST_F(RecordsTest, ChoicesSetByNameReachEveryField) {
  YDRecordFormatObj f = Format("Service Data");
  f.AddFieldText(TXString("Render"), TXString("tile"));
  f.AddFieldText(TXString("Source"), TXString("web"));
  // The entries come in pairs, a stored value followed by the text shown for it: "image" is shown
  // as "One image".
  TXStringArray choices;
  choices.Append(TXString("tile"));
  choices.Append(TXString("Tiles"));
  choices.Append(TXString("image"));
  choices.Append(TXString("One image"));
  // "Render" is field 0 and "Source" field 1. Position 0 is a valid result of the name lookup and
  // must not be taken for a failed one.
  for (const char* field : {"Render", "Source"}) {
    f.SetFieldChoices(TXString(field), choices, false);
    EXPECT_EQ(f.GetFieldChoiceText(TXString(field), TXString("image")), TXString("One image")) << field;
  }
  f.SetFieldChoices(TXString("Missing"), choices, false);
  // Setting choices for an unknown name does not create the field.
  EXPECT_EQ(f.GetFieldIndex(TXString("Missing")), -1);
}

TEST_F(RecordsTest, ACopiedRecordGoesBehindTheObjectsLastRecord) {
  // This host attaches at the front of the auxiliary list, so the copy only
  // ends behind the last record when the wrapper moves it there.
  host().Routines().Set<YDFC::Routines::Info::AttachAuxObject>(+[](KDObjectHandle aux, KDObjectHandle owner) {
    // The replacement has to be a plain function pointer, so the lambda can capture nothing and
    // gets the document from the current host.
    ydhost::Document& d = ydhost::Host::Current()->Doc();
    ydhost::ObjectId a = ydhost::Document::IdOf(aux), o = ydhost::Document::IdOf(owner);
    // Leaves the lists alone if either object is unknown or if the object would be attached to
    // itself.
    if (!d.Find(a) || !d.Find(o) || a == o) return;
    // Puts the new object first using only the operation that links at the end: with x, y in the
    // list, a is linked, then x and y are linked again behind it, giving a, x, y. The old members
    // must be read before a is added, or their order would be lost.
    std::vector<ydhost::ObjectId> rest = d.ListOf(o, ydhost::ListKind::Aux);
    d.LinkAtEnd(a, o, ydhost::ListKind::Aux);
    for (ydhost::ObjectId id : rest)
      if (id != a) d.LinkAtEnd(id, o, ydhost::ListKind::Aux);
  });
  YDRecordFormatObj a = Format("First"), b = Format("Second"), c = Format("Third");
  // Each format starts with a default of 1, so the 42 written into the third one later can be
  // recognized in the copy.
  for (YDRecordFormatObj* f : {&a, &b, &c}) f->AddFieldInteger(TXString("N"), 1);
  KDObjectHandle line = Line();
  KDObjectHandle ra = YDRecordObj(a.GetHandle(), line, true, 0).GetHandle();
  KDObjectHandle rb = YDRecordObj(b.GetHandle(), line, true, 0).GetHandle();
  // The third format's default record, in its auxiliary list, is what the
  // copy is made of; a value written into it is the format's default.
  KDObjectHandle own = JD_FindAuxObject(cb(), c.GetHandle(), 48);
  // Without the default record there is nothing to write to or to copy, so the test stops here.
  ASSERT_NE(own, nullptr);
  // Written through a record wrapper, not the format's, to show that the format's default and this
  // record are one and the same value.
  YDRecordObj(own, 0).SetFieldLong(TXString("N"), 42);
  EXPECT_EQ(Format("Third").GetFieldLong(TXString("N")), 42);
  // The false asks for a copy of the format's default record, where the two records above were
  // made with true.
  KDObjectHandle rc = YDRecordObj(c.GetHandle(), line, false, 0).GetHandle();
  ASSERT_NE(rc, nullptr);
  // The chain on the line is ra, rb, rc and then nothing, although the replaced routine puts each
  // new object at the front.
  EXPECT_EQ(JD_NextObject(cb(), rb), rc);
  EXPECT_EQ(JD_NextObject(cb(), ra), rb);
  EXPECT_EQ(JD_NextObject(cb(), rc), nullptr);
  EXPECT_EQ(YDRecordObj(rc, 0).GetFieldLong(TXString("N")), 42);  // a copy of the format's record
  EXPECT_EQ(YDRecordObj(KDObjectHandle(nullptr), line, false, 0).GetHandle(), nullptr);  // no format
}

// The IFC support keeps the host's slots: those its callers name, with the
// operations of no named slot in the gaps.
TEST(IFCSupportSlots, EveryOperationInItsSlot) {
  using I = IIFCSupport;
  // Callers reach an operation by its position, so a virtual function added, removed or moved in
  // the interface shifts the ones after it. Jumps such as 21 to 28 stand for slots that must stay
  // occupied.
  ExpectSlotOrder<I>({{SlotOf(&I::GetFormatKind), 3},
                      {SlotOf(&I::GetFormatIFCName), 4},
                      {SlotOf(&I::GetFormatDisplayName), 5},
                      {SlotOf(&I::GetFieldCount), 6},
                      {SlotOf(&I::GetFieldIndex), 7},
                      {SlotOf(&I::ChooseEntity), 8},
                      {SlotOf(&I::GetFieldName), 9},
                      {SlotOf(&I::GetFieldType), 10},
                      {SlotOf(&I::GetFieldValueText), 11},
                      {SlotOf(&I::IFC_SetIFCEntity), 12},
                      {SlotOf(&I::IFC_GetIFCEntity), 13},
                      {SlotOf(&I::IFC_SetEntityProp), 14},
                      {SlotOf(&I::IFC_GetEntityProp), 15},
                      {SlotOf(&I::IFC_GetNumAttachedPsets), 16},
                      {SlotOf(&I::IFC_GetAttachedPsetName), 17},
                      {SlotOf(&I::IFC_AttachPset), 18},
                      {SlotOf(&I::IFC_SetPsetProp), 19},
                      {SlotOf(&I::IFC_GetPsetProp), 20},
                      {SlotOf(&I::MapFieldIndex), 21},
                      {SlotOf(&I::IFC_GetAltEntity), 28},
                      {SlotOf(&I::IFC_CreateCustomPset), 33},
                      {SlotOf(&I::IFC_AddCustomPsetProp), 34},
                      {SlotOf(&I::IFC_FinishCustomPset), 35},
                      {SlotOf(&I::IFC_DetachPset), 41},
                      {SlotOf(&I::IFC_RemovePset), 42},
                      {SlotOf(&I::IFC_DeleteIFCInfo), 43},
                      {SlotOf(&I::IFC_GetIFCVersion), 44},
                      {SlotOf(&I::IFC_CopyIFCData), 45},
                      {SlotOf(&I::IFC_GetEntryCount), 55},
                      {SlotOf(&I::IFC_GetEntryName), 56},
                      {SlotOf(&I::IFC_GetEntryFieldCount), 69},
                      {SlotOf(&I::IFC_GetEntryFieldName), 70},
                      {SlotOf(&I::IFC_GetAttachedPsetKind), 78},
                      {SlotOf(&I::IFC_GetPsetPropNames), 79},
                      {SlotOf(&I::IFC_GetEntityPropState), 80},
                      {SlotOf(&I::IFC_GetPsetPropState), 81},
                      {SlotOf(&I::IFC_IsCustomPset), 89},
                      {SlotOf(&I::GetEntityPropertySets), 103},
                      {SlotOf(&I::GetPropertyChoices), 104},
                      {SlotOf(&I::QueryInterface), 118}});
}

TEST_F(RecordsTest, IFCKindsReadTheirValuesAsText) {
  YDRecordFormatObj pset = Format("Pset_DoorCommon");
  // The kind follows from the "Pset_" at the start of the name; nothing else about the format has
  // been set.
  EXPECT_EQ(pset.GetKind(), kRecordKindIFC2);
  EXPECT_TRUE(YDRecordFormatObj::IsIFCFormatName(TXString("IfcDoor")));
  EXPECT_FALSE(YDRecordFormatObj::IsIFCFormatName(TXString("Door Data")));
  EXPECT_EQ(YDRecordFormatObj::GetIFCKindCode(kRecordKindIFC3), 3);
  EXPECT_EQ(pset.AddFieldText(TXString("X"), TXString("x")), -1);  // no fields through the wrapper

  // Fields made through an ordinary wrapper on the same format.
  YDRecordFormatObj plain(pset.GetHandle(), kRecordKindOrdinary);
  // A second wrapper of kind ordinary accepts the fields that the IFC one refuses, because the
  // kind belongs to the wrapper and the format is the same.
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) plain.AddFieldText(TXString(name), TXString(""));
  struct Case {
    const char* text;
    bool value;
  };
  // Values of an IFC format are text, so a boolean is read from words in upper or mixed case as
  // well as from numbers: "2" is true because it is not zero.
  const Case cases[] = {{"TRUE", true}, {"Yes", true}, {"2", true}, {"no", false}, {"false", false}, {"0", false}};
  // Made after the fields exist, and again with the kind derived from the name, so its reads
  // follow the IFC rules.
  YDRecordFormatObj ifc(pset.GetHandle(), kRecordKindDetermine);
  for (size_t i = 0; i < 6; ++i) {
    // Writes the text as it stands through the ordinary wrapper; the IFC wrapper then has to
    // interpret it.
    plain.SetFieldTextValueByIndex(int64_t(i), TXString(cases[i].text));
    EXPECT_EQ(ifc.GetFieldBoolByIndex(int64_t(i)), cases[i].value) << cases[i].text;
  }
  ifc.SetFieldBoolByIndex(0, true);
  // A boolean is written as the lower-case word and a real with six decimals, and the ordinary
  // wrapper sees just that text.
  EXPECT_EQ(plain.GetFieldTextValueByIndex(0), TXString("true"));
  ifc.SetFieldRealByIndex(1, 1.5);
  EXPECT_EQ(plain.GetFieldTextValueByIndex(1), TXString("1.500000"));
}

TEST_F(RecordsTest, RecordFieldCountsOfTheIFCKinds) {
  struct Case {
    const char* format;
    int fields;
    int64_t count;
  };
  // The record of an IFC kind reports fewer fields than its format has: 11 - 6 = 5 for "IfcWall",
  // 9 - 6 = 3 for "Pset_", 7 - 5 = 2 for "Qto_". An ordinary record reports all 7.
  const Case cases[] = {{"IfcWall", 11, 5}, {"Pset_WallCommon", 9, 3}, {"Qto_WallBase", 7, 2}, {"Wall Data", 7, 7}};
  for (const Case& c : cases) {
    // Rewrapped as ordinary because a wrapper of an IFC kind does not add fields.
    YDRecordFormatObj f(Format(c.format).GetHandle(), kRecordKindOrdinary);
    for (int i = 0; i < c.fields; ++i) f.AddFieldInteger(TXString("F") << i, i);
    // The kind is derived from the format's name here, and that selects the rule for the count.
    YDRecordObj r(f.GetHandle(), Line(), true, kRecordKindDetermine);
    EXPECT_EQ(r.GetFieldCount(), c.count) << c.format;
  }
}

// Adds a parametric kind named "Bench" with five parameters to the document before each test;
// their order here gives the positions that the tests use.
class ParametricTest : public RecordsTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the definition below is made in the host it
    // prepares.
    RecordsTest::SetUp();
    // A parametric kind is described by a record format, so its parameters are added as the
    // format's fields and their defaults become the values of each new object.
    YDRecordFormatObj kind(YDParametricObj::DefineParametric(TXString("Bench"), 0), kRecordKindOrdinary);
    kind.AddFieldReal(TXString("Length"), 1800);
    kind.AddFieldText(TXString("Finish"), TXString("Oak"));
    // The two coordinates follow one another as a pair. GetParamPoint and SetParamPoint are given
    // only the name of the first and handle both.
    kind.AddFieldReal(TXString("AnchorX"), 10);
    kind.AddFieldReal(TXString("AnchorY"), 20);
    kind.AddFieldBoolean(TXString("Arms"), false);
  }
};

TEST_F(ParametricTest, ParametersByNameAndPosition) {
  YDParametricObj bench(TXString("Bench"), YDPoint2D(100, 200), 30);
  ASSERT_TRUE(bench.IsBound());
  EXPECT_TRUE(YDParametricObj::IsParametricObject(bench.GetHandle()));
  EXPECT_TRUE(YDParametricObj::IsParametricOfName(bench.GetHandle(), TXString("BENCH")));
  EXPECT_EQ(bench.GetParametricName(), TXString("Bench"));
  EXPECT_EQ(bench.GetParamCount(), 5u);
  EXPECT_DOUBLE_EQ(bench.GetParamReal(TXString("Length")), 1800);
  // Set by a lower-case name and read by position 0: both lead to the same parameter.
  bench.SetParamReal(TXString("length"), 2000);
  EXPECT_DOUBLE_EQ(bench.GetParamRealByIndex(0), 2000);
  EXPECT_EQ(bench.GetParamString(TXString("Finish")), TXString("Oak"));
  // A whole number in a real parameter reads as "2000", without decimals.
  EXPECT_EQ(bench.GetParamString(TXString("Length")), TXString("2000"));
  bench.SetParamString(TXString("Finish"), TXString("12.5"));  // text is not parsed
  EXPECT_EQ(bench.GetParamTextValue(TXString("Finish")), TXString("12.5"));
  bench.SetParamString(TXString("Length"), TXString("long"));  // does not parse: unchanged
  EXPECT_DOUBLE_EQ(bench.GetParamReal(TXString("Length")), 2000);
  EXPECT_EQ(bench.GetParamPoint(TXString("AnchorX")), YDPoint2D(10, 20));
  bench.SetParamPoint(TXString("AnchorX"), YDPoint2D(-1, -2));
  // Setting the point by the name of its x parameter has written the y parameter too.
  EXPECT_DOUBLE_EQ(bench.GetParamReal(TXString("AnchorY")), -2);
  EXPECT_EQ(bench.GetParamIndex(TXString("Nothing")), -1);
  // A missing parameter reads as 0, which may also be a real value; the index of -1 is what tells
  // the two apart.
  EXPECT_EQ(bench.GetParamLong(TXString("Nothing")), 0);
  // Holds an entry beforehand, to show that the call empties the list when the position does not
  // exist.
  ChoiceList list{{TXString("k"), TXString("t")}};
  bench.GetParamChoicesByIndex(0x7fff, list);
  EXPECT_TRUE(list.empty());
  // The object's record gives the value set through the object, so both wrappers work on the same
  // data.
  EXPECT_EQ(bench.GetParamRecordObj().GetFieldReal(TXString("Length")), 2000);
}

TEST_F(ParametricTest, AWrapperWithoutAParametricRecordAnswersNeutrally) {
  YDParametricObj plain(Line());
  EXPECT_FALSE(plain.IsBound());
  EXPECT_EQ(plain.GetParamCount(), 0u);
  // With no parameter to ask about the type is still 1, so the type is no test for whether a
  // parameter exists.
  EXPECT_EQ(plain.GetParamType(TXString("Length")), 1);
  EXPECT_EQ(plain.GetParamIndex(TXString("Length")), -1);
  EXPECT_EQ(plain.GetParamString(TXString("Length")), TXString());
  EXPECT_EQ(plain.GetPluginStyle(), nullptr);
}

TEST_F(ParametricTest, PlacementAndMirroring) {
  YDParametricObj bench(TXString("Bench"), YDPoint2D(100, 200), 30);
  EXPECT_NEAR(bench.GetRotation(), 30, 1e-9);
  bench.SetLocation(YDPoint2D(5, 6));
  EXPECT_EQ(bench.GetLocation(), YDPoint2D(5, 6));
  // Moving the object keeps its rotation: only the place in its transformation changes.
  EXPECT_NEAR(bench.GetRotation(), 30, 1e-9);
  // Starts as true so that the false below must have been written by the call.
  bool mirrored = true;
  bench.ClearMirroring(mirrored);
  EXPECT_FALSE(mirrored);
  EXPECT_NEAR(bench.GetRotation360(), 30, 1e-9);

  // An object placed in a wall loses the flag of its symbol break.
  YDWallObj wall(YDPoint2D(0, 0), YDPoint2D(1000, 0), 100);
  // Makes the wall the parent of the object, which is checked further down before the flag is
  // cleared.
  YDGroupObj(wall.GetHandle()).InsertObject(bench.GetHandle());
  WallBreakRecord brk;
  brk.offset = 300;
  // Ties the break to the bench, so that the break belonging to this object can be found among
  // those of the wall.
  brk.SetObject(bench.GetHandle());
  // The flag is set here so that the 0 read back at the end shows a change.
  brk.data[9] = 1;
  wall.AddSymbolBreak(brk);
  ASSERT_EQ(bench.GetParentObject(), wall.GetHandle());
  // Called again now that the object stands in a wall: the same call has to reach the wall's break
  // as well as the object.
  bench.ClearMirroring(mirrored);
  WallSymbolBreaks breaks;
  wall.GetBreaks(breaks);
  // The break itself must survive, with only its flag changed.
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0].data[9], 0);
  EXPECT_EQ(breaks[0].GetObject(), nullptr);
}

}  // namespace
