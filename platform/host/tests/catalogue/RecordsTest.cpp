// Record formats and records through the SDK's record and format handlers
// against the host's record object factory.
#include "Fixture.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "TXString.h"

namespace {

// Drives formats and records through the SDK handler classes and cross-checks them with direct JD_
// calls on the same document. The fixture points the global gYCOMOps at its own host before a test
// body runs and clears it afterwards. The tests build a format by name, add fields whose defaults
// come from a TRecordItem, attach the format to an object and read the resulting record by field
// index, counted from 1. Where a record is looked up directly, it is the auxiliary object of type
// 48 in its owner's list.
class RecordsTest : public CatalogueTest {
 protected:
  RecordsTest() { gYCOMOps = host.OpsTable(); }
  // The body runs before the base fixture is destroyed, so the module lets go of its factory while
  // gYCOMOps still points at a live host. Clearing the pointer first would reverse that order.
  ~RecordsTest() override {
    plugin_module_deinit();  // drops the cached factory of this host
    gYCOMOps = nullptr;
  }
};

// Every field type: how its value is written, read back and shown as text.
struct FieldCase {
  int16_t type;
  const char* name;
  // Hands back the setter's own result, so a value that the item refuses stops the test at the
  // check of written.
  bool (*set)(TRecordItem&);
  bool (*check)(const TRecordItem&);
  const char* formatted;
};

// The order matters: these rows are added to the format first, so Count is field 1, Visible 2 and
// Precision 3, and the lookup of PRECISION at the end of the test expects that 3.
const FieldCase kFields[] = {
    {1, "Count", [](TRecordItem& i) { return i.SetValue(int32_t(-42)); },
     [](const TRecordItem& i) { int32_t v = 0; return i.GetValue(v) && v == -42; }, "-42"},
    {2, "Visible", [](TRecordItem& i) { return i.SetValue(true); },
     [](const TRecordItem& i) { bool v = false; return i.GetValue(v) && v; }, "True"},
    {17, "Precision", [](TRecordItem& i) { return i.SetPairValue(3, 4); },
     [](const TRecordItem& i) { int32_t a = 0, b = 0; return i.GetPairValue(a, b) && a == 3 && b == 4; }, "3, 4"},
};
// The lists group types by the setter that writes them. Together with kFields they hold each
// number from 1 to 22 exactly once, 3 + 7 + 7 + 5 = 22 fields; a number put in two lists would be
// added as two fields.
const int16_t kRealTypes[] = {3, 7, 10, 11, 20, 21, 22};
const int16_t kTextTypes[] = {4, 8, 9, 14, 16, 18, 19};
const int16_t kFormattedTypes[] = {5, 6, 12, 13, 15};

TEST_F(RecordsTest, EveryFieldTypeRoundTripsThroughARecord) {
  TFormatHandler format(TXString("Door Data"));
  ASSERT_NE(format.GetFormatObject(), nullptr);
  std::vector<std::pair<int16_t, std::string>> fields;
  for (const auto& c : kFields) fields.emplace_back(c.type, c.name);
  // The type number in the name keeps the names distinct, which matters because a name already in
  // use is answered with 0 instead of a new index.
  for (int16_t t : kRealTypes) fields.emplace_back(t, "Real " + std::to_string(t));
  for (int16_t t : kTextTypes) fields.emplace_back(t, "Text " + std::to_string(t));
  for (int16_t t : kFormattedTypes) fields.emplace_back(t, "Formatted " + std::to_string(t));
  for (const auto& [type, name] : fields) {
    TRecordItem def(type, false, false);
    EXPECT_GT(format.AddField(TXString(name), def), 0) << name;
  }
  // The name differs from Count only in case and still clashes. The dereferenced unique_ptr gives
  // an lvalue that lives until the end of the statement; the field count checked next shows that
  // nothing was added.
  EXPECT_EQ(format.AddField(TXString("count"), *std::make_unique<TRecordItem>(1, false, false)), 0);  // taken
  EXPECT_EQ(format.GetNumFields(), int16_t(fields.size()));

  KDObjectHandle door = JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1});
  KDObjectHandle record = format.AttachRecord(door);
  ASSERT_NE(record, nullptr);
  // Attaching again returns the record already there, not a second one.
  EXPECT_EQ(format.AttachRecord(door), record);
  EXPECT_EQ(JD_FindAuxObject(cb, door, 48), record);

  TRecordHandler handler(record);
  TXString name;
  EXPECT_TRUE(handler.GetName(name).Equal(TXString("Door Data")));
  for (int16_t i = 1; i <= handler.GetNumFields(); ++i) {
    int16_t type = handler.GetFieldType(i);
    TRecordItem item(type, false, false);
    ASSERT_TRUE(handler.GetFieldValue(i, item)) << i;
    // Stays false if a field's type is in none of the lists, so a type without a test value fails
    // instead of being passed over.
    bool written = false;
    std::string expected;
    // The comma joins both assignments into one statement, so the if governs the expected text as
    // well as the write.
    for (const auto& c : kFields)
      if (c.type == type) written = c.set(item), expected = c.formatted;
    for (int16_t t : kRealTypes)
      if (t == type) written = item.SetValue(2.5), expected = "2.5";
    for (int16_t t : kTextTypes)
      if (t == type) written = item.SetTextValue(TXString("Oak")), expected = "Oak";
    for (int16_t t : kFormattedTypes)
      if (t == type) written = item.SetFormattedValue(TXString("=A*2")), expected = "=A*2";
    ASSERT_TRUE(written) << "type " << type;
    // A setter of another kind refuses.
    if (type != 2) {
      // This runs between the write and the store, so the refused call must also leave the item's
      // value alone: a real field still has to show 2.5 below.
      EXPECT_FALSE(item.SetValue(true)) << "type " << type;
    }
    ASSERT_TRUE(handler.SetFieldValue(i, item));
    // A fresh item, so the value shown can only have come from the record.
    TRecordItem back(type, false, false);
    ASSERT_TRUE(handler.GetFieldValue(i, back));
    TXString shown;
    EXPECT_TRUE(back.GetFormattedValue(shown));
    EXPECT_TRUE(shown.Equal(TXString(expected))) << "type " << type << " shows " << shown.GetStdString();
    for (const auto& c : kFields) {
      if (c.type == type) {
        EXPECT_TRUE(c.check(back)) << c.name;
      }
    }
  }
  // One past the last field, index 23, is refused.
  EXPECT_FALSE(handler.GetFieldValue(int16_t(fields.size() + 1), *std::make_unique<TRecordItem>(1, false, false)));
  EXPECT_EQ(handler.GetFieldIndex(TXString("PRECISION")), 3);
}

// A field is found by its name in any case of the basic Latin and Latin-1
// letters, and only by its whole name.
TEST_F(RecordsTest, FieldIndexByNameIgnoresCaseOfLatinLettersOnly) {
  TFormatHandler format(TXString("Lookup"));
  TRecordItem item(kFieldReal, false, false);
  item.SetValue(1.0);
  ASSERT_EQ(format.AddField(TXString("Width"), item), 1);
  ASSERT_EQ(format.AddField(TXString(u"\u00C9tage Z"), item), 2);
  ASSERT_EQ(format.AddField(TXString(u"A\u00D7B"), item), 3);
  const std::pair<const char16_t*, int16_t> kCases[] = {
      {u"Width", 1},        {u"WIDTH", 1}, {u"wIdTh", 1},        {u"Widt", 0},
      {u"Widths", 0},       {u"", 0},      {u"\u00E9TAGE z", 2}, {u"\u00C9tage Z", 2},
      {u"Etage Z", 0},      {u"a\u00D7b", 3}, {u"A\u00F7B", 0},   {u"Width ", 0},
  };
  for (const auto& [name, index] : kCases)
    EXPECT_EQ(format.GetFieldIndex(TXString(name)), index) << TXString(name).GetStdString();
}

TEST_F(RecordsTest, DefaultsNewFieldsAndDeletedFieldsReachExistingRecords) {
  TFormatHandler format(TXString("Tag"));
  TRecordItem width(kFieldReal, false, false);
  width.SetValue(900.0);
  ASSERT_EQ(format.AddField(TXString("Width"), width), 1);
  KDObjectHandle a = JD_CreateLocus(cb, P(0, 0));
  TRecordHandler ra(format.AttachRecord(a));
  TRecordItem v(kFieldReal, false, false);
  ASSERT_TRUE(ra.GetFieldValue(1, v));
  double d = 0;
  EXPECT_TRUE(v.GetValue(d));
  EXPECT_EQ(d, 900);
  TRecordItem label(kFieldText, false, false);
  label.SetTextValue(TXString("none"));
  ASSERT_EQ(format.AddField(TXString("Label"), label), 2);
  TRecordItem t(kFieldText, false, false);
  ASSERT_TRUE(ra.GetFieldValue(2, t));  // the existing record has the new field's default
  TXString text;
  EXPECT_TRUE(t.GetTextValue(text));
  EXPECT_TRUE(text.Equal(TXString("none")));
  // Deleting Width moves Label from index 2 to 1 in the record already attached, which is why
  // field 1 now reads as text.
  EXPECT_TRUE(format.DeleteField(1));
  EXPECT_EQ(ra.GetNumFields(), 1);
  ASSERT_TRUE(ra.GetFieldValue(1, t));
  EXPECT_EQ(t.GetFieldType(), kFieldText);
  // The format's parametric flag and the record by owner and format.
  EXPECT_FALSE(format.IsParametricFormat());
  // Finds the record from its owner and the format's object, without the record's handle.
  TRecordHandler byOwner(a, JD_GetNamedObject(cb, TXString("Tag")));
  EXPECT_NE(byOwner.GetNumFields(), 0);
  EXPECT_TRUE(format.DetachRecord(a));
  EXPECT_EQ(JD_FindAuxObject(cb, a, 48), nullptr);
}

// A format keeps its default record in its own attached list: both walks of
// the format find the one record, it holds the field defaults and follows
// them, a value written into it is the field's default, and a duplicate
// attached to an object carries the defaults of the moment.
TEST_F(RecordsTest, AFormatKeepsItsDefaultRecordInStepWithItsDefaults) {
  TFormatHandler format(TXString("Finish"));
  TRecordItem width(kFieldReal, false, false);
  width.SetValue(900.0);
  ASSERT_EQ(format.AddField(TXString("Width"), width), 1);
  KDObjectHandle f = JD_GetNamedObject(cb, TXString("Finish"));
  KDObjectHandle own = JD_FindAuxObject(cb, f, 48);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(JD_FindAuxObject(cb, f, 48), own);
  EXPECT_EQ((*host.SDK().Get<YDFC::SDKOps::FindAuxObjectOfType>())(f, 48), own);
  // Refusing here keeps the format's list at the one default record that the lookups above return.
  EXPECT_EQ(format.AttachRecord(f), nullptr);  // a format gets no record of its own beside it
  // Tries the real reading first and falls back to text when the item refuses it. An unreadable
  // field gives none, and a value of neither kind gives a question mark; int() drops decimals,
  // which the whole numbers used here do not have.
  auto valueOf = [](KDObjectHandle record, int16_t index) {
    TRecordHandler handler(record);
    TRecordItem v(handler.GetFieldType(index), false, false);
    double d = -1;
    TXString text;
    if (!handler.GetFieldValue(index, v)) return std::string("none");
    if (v.GetValue(d)) return std::to_string(int(d));
    return v.GetTextValue(text) ? std::string(text.GetStdString()) : std::string("?");
  };
  EXPECT_EQ(valueOf(own, 1), "900");
  TRecordItem label(kFieldText, false, false);
  label.SetTextValue(TXString("oak"));
  ASSERT_EQ(format.AddField(TXString("Label"), label), 2);
  EXPECT_EQ(valueOf(own, 2), "oak");
  width.SetValue(1200.0);
  // Changes the default after the record exists, so the 1200 read next shows that the record
  // follows the format.
  ASSERT_TRUE(format.SetFieldDefault(1, width));
  EXPECT_EQ(valueOf(own, 1), "1200");
  {
    // Written into the default record, the value is the field's default.
    TRecordHandler handler(own);
    TRecordItem v(kFieldText, false, false);
    v.SetTextValue(TXString("ash"));
    ASSERT_TRUE(handler.SetFieldValue(2, v));
    TRecordItem d(kFieldText, false, false);
    TXString text;
    ASSERT_TRUE(format.GetFieldDefault(2, d));
    EXPECT_TRUE(d.GetTextValue(text) && text.Equal(TXString("ash")));
  }
  KDObjectHandle wall = JD_CreateLocus(cb, P(0, 0));
  // Taken after both defaults changed, so the copy must hold 1200 and ash, not the first values
  // 900 and oak.
  KDObjectHandle copy = JD_DuplicateObject(cb, own);
  ASSERT_NE(copy, nullptr);
  JD_AttachAuxObject(cb, copy, wall);
  EXPECT_EQ(JD_FindAuxObject(cb, wall, 48), copy);
  EXPECT_EQ(JD_FindAuxObject(cb, f, 48), own);
  EXPECT_EQ(valueOf(copy, 1), "1200");
  EXPECT_EQ(valueOf(copy, 2), "ash");
  // The copy is the object's own: the format's defaults do not follow it.
  width.SetValue(600.0);
  ASSERT_TRUE(format.SetFieldDefault(1, width));
  EXPECT_EQ(valueOf(copy, 1), "1200");
  EXPECT_EQ(valueOf(own, 1), "600");
}

TEST_F(RecordsTest, ItemCopiesAreSeparateAndAssignedHandlersLetGo) {
  TRecordItem a(kFieldInteger, false, false);
  a.SetValue(int32_t(5));
  TRecordItem b(a);
  // Copy construction gives b a host item of its own; with a shared one, setting b to 6 would
  // change a's 5 as well.
  EXPECT_NE(a.GetHostItem(), b.GetHostItem());
  b.SetValue(int32_t(6));
  int32_t v = 0;
  a.GetValue(v);
  EXPECT_EQ(v, 5);
  TFormatHandler one(TXString("One"));
  TFormatHandler two(TXString("Two"));
  // Assignment does not carry the format over: one ends up with no format object and no fields,
  // while two keeps its own.
  one = two;
  EXPECT_EQ(one.GetNumFields(), 0);
  EXPECT_EQ(one.GetFormatObject(), nullptr);
  EXPECT_NE(two.GetFormatObject(), nullptr);
  TXString parsed("12x");
  TRecordItem number(kFieldReal, false, false);
  // Text that only begins with a number is refused as a whole; 12x is not read as 12.
  EXPECT_FALSE(number.SetFormattedValue(parsed));
}

TEST_F(RecordsTest, ParametricFormatsAnswerForTheirInstances) {
  KDObjectHandle type = JD_DefineCustomObject(cb, TXString("Shelf"), 0);
  TFormatHandler format(type);
  EXPECT_TRUE(format.IsParametricFormat());
  TRecordItem height(kFieldReal, false, false);
  height.SetValue(2000.0);
  // Added before the instance is created, so the shelf's record starts with the default 2000.
  format.AddField(TXString("Height"), height);
  KDObjectHandle shelf = JD_CreateCustomObject(cb, TXString("Shelf"), P(0, 0), 0);
  // With true as second argument, the handler is given an instance and answers for its parametric
  // format. The locus below has none, and its handler reports no fields.
  TFormatHandler of(shelf, true);
  EXPECT_TRUE(of.IsParametricFormat());
  TRecordHandler params(JD_FindAuxObject(cb, shelf, 48));
  TRecordItem h(kFieldReal, false, false);
  ASSERT_TRUE(params.GetFieldValue(1, h));
  double d = 0;
  h.GetValue(d);
  EXPECT_EQ(d, 2000);
  TFormatHandler notParametric(JD_CreateLocus(cb, P(0, 0)), true);
  EXPECT_EQ(notParametric.GetNumFields(), 0);
}

}  // namespace
