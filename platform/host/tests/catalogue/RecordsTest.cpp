// Record formats and records through the SDK's record and format handlers
// against the host's record object factory.
#include "Fixture.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "TXString.h"

namespace {

class RecordsTest : public CatalogueTest {
 protected:
  RecordsTest() { gYCOMOps = host.OpsTable(); }
  ~RecordsTest() override {
    plugin_module_deinit();  // drops the cached factory of this host
    gYCOMOps = nullptr;
  }
};

// Every field type: how its value is written, read back and shown as text.
struct FieldCase {
  int16_t type;
  const char* name;
  bool (*set)(TRecordItem&);
  bool (*check)(const TRecordItem&);
  const char* formatted;
};

const FieldCase kFields[] = {
    {1, "Count", [](TRecordItem& i) { return i.SetValue(int32_t(-42)); },
     [](const TRecordItem& i) { int32_t v = 0; return i.GetValue(v) && v == -42; }, "-42"},
    {2, "Visible", [](TRecordItem& i) { return i.SetValue(true); },
     [](const TRecordItem& i) { bool v = false; return i.GetValue(v) && v; }, "True"},
    {17, "Precision", [](TRecordItem& i) { return i.SetPairValue(3, 4); },
     [](const TRecordItem& i) { int32_t a = 0, b = 0; return i.GetPairValue(a, b) && a == 3 && b == 4; }, "3, 4"},
};
const int16_t kRealTypes[] = {3, 7, 10, 11, 20, 21, 22};
const int16_t kTextTypes[] = {4, 8, 9, 14, 16, 18, 19};
const int16_t kFormattedTypes[] = {5, 6, 12, 13, 15};

TEST_F(RecordsTest, EveryFieldTypeRoundTripsThroughARecord) {
  TFormatHandler format(TXString("Door Data"));
  ASSERT_NE(format.GetFormatObject(), nullptr);
  std::vector<std::pair<int16_t, std::string>> fields;
  for (const auto& c : kFields) fields.emplace_back(c.type, c.name);
  for (int16_t t : kRealTypes) fields.emplace_back(t, "Real " + std::to_string(t));
  for (int16_t t : kTextTypes) fields.emplace_back(t, "Text " + std::to_string(t));
  for (int16_t t : kFormattedTypes) fields.emplace_back(t, "Formatted " + std::to_string(t));
  for (const auto& [type, name] : fields) {
    TRecordItem def(type, false, false);
    EXPECT_GT(format.AddField(TXString(name), def), 0) << name;
  }
  EXPECT_EQ(format.AddField(TXString("count"), *std::make_unique<TRecordItem>(1, false, false)), 0);  // taken
  EXPECT_EQ(format.GetNumFields(), int16_t(fields.size()));

  KDObjectHandle door = JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1});
  KDObjectHandle record = format.AttachRecord(door);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(format.AttachRecord(door), record);
  EXPECT_EQ(JD_FindAuxObject(cb, door, 48), record);

  TRecordHandler handler(record);
  TXString name;
  EXPECT_TRUE(handler.GetName(name).Equal(TXString("Door Data")));
  for (int16_t i = 1; i <= handler.GetNumFields(); ++i) {
    int16_t type = handler.GetFieldType(i);
    TRecordItem item(type, false, false);
    ASSERT_TRUE(handler.GetFieldValue(i, item)) << i;
    bool written = false;
    std::string expected;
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
      EXPECT_FALSE(item.SetValue(true)) << "type " << type;
    }
    ASSERT_TRUE(handler.SetFieldValue(i, item));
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
  EXPECT_FALSE(handler.GetFieldValue(int16_t(fields.size() + 1), *std::make_unique<TRecordItem>(1, false, false)));
  EXPECT_EQ(handler.GetFieldIndex(TXString("PRECISION")), 3);
}

// All the values of a record in one call answer what the reads of its
// fields one by one answer; several written in one call land as the writes
// one by one land, each field taking the value of its own kind only.
TEST_F(RecordsTest, ARecordsValuesReadAndWrittenInOneCall) {
  TFormatHandler format(TXString("Bulk"));
  struct Def {
    int16_t type;
    const char* name;
  };
  const Def kDefs[] = {{1, "Count"}, {2, "Open"}, {3, "Width"}, {4, "Label"}, {17, "Precision"},
                       {7, "Run X"}, {8, "Choice"}, {5, "Formula"}};
  for (const Def& d : kDefs) {
    TRecordItem def(d.type, false, false);
    ASSERT_GT(format.AddField(TXString(d.name), def), 0) << d.name;
  }
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle record = format.AttachRecord(owner);
  ASSERT_NE(record, nullptr);
  TRecordHandler handler(record);
  auto set = [&](int16_t field, auto write) {
    TRecordItem item(handler.GetFieldType(field), false, false);
    ASSERT_TRUE(handler.GetFieldValue(field, item));
    ASSERT_TRUE(write(item)) << field;
    ASSERT_TRUE(handler.SetFieldValue(field, item));
  };
  set(1, [](TRecordItem& i) { return i.SetValue(int32_t(-7)); });
  set(2, [](TRecordItem& i) { return i.SetValue(true); });
  set(3, [](TRecordItem& i) { return i.SetValue(12.5); });
  set(4, [](TRecordItem& i) { return i.SetTextValue(TXString("Oak")); });
  set(5, [](TRecordItem& i) { return i.SetPairValue(2, 3); });
  set(6, [](TRecordItem& i) { return i.SetValue(-4.25); });
  set(7, [](TRecordItem& i) { return i.SetTextValue(TXString("Second")); });
  set(8, [](TRecordItem& i) { return i.SetFormattedValue(TXString("=A*2")); });
  constexpr int16_t kCount = 8;
  int16_t types[kCount + 1];
  int32_t integers[kCount + 1];
  bool booleans[kCount + 1];
  double reals[kCount + 1];
  TXString texts[kCount + 1], names[kCount + 1];
  for (int16_t i = 0; i <= kCount; ++i) types[i] = -9, integers[i] = -9, reals[i] = -9, booleans[i] = true;
  names[kCount] = TXString("untouched");
  ASSERT_EQ(JD_GetRecordValues(cb, record, kCount + 1, types, integers, booleans, reals, texts, names), kCount);
  for (int16_t i = 0; i < kCount; ++i) {
    const int16_t field = int16_t(i + 1);
    SCOPED_TRACE(kDefs[i].name);
    EXPECT_EQ(types[i], handler.GetFieldType(field));
    TXString name;
    ASSERT_TRUE(handler.GetFieldName(field, name));
    EXPECT_TRUE(names[i].Equal(name));
    TRecordItem item(types[i], false, false);
    ASSERT_TRUE(handler.GetFieldValue(field, item));
    int32_t integer = 0;
    bool boolean = false;
    double real = 0;
    TXString text;
    if (!item.GetValue(integer)) integer = 0;
    if (!item.GetValue(boolean)) boolean = false;
    if (!item.GetValue(real)) real = 0;
    if (!item.GetTextValue(text)) text.Clear();
    EXPECT_EQ(integers[i], integer);
    EXPECT_EQ(booleans[i], boolean);
    EXPECT_EQ(reals[i], real);
    EXPECT_TRUE(texts[i].Equal(text)) << texts[i].GetStdString();
  }
  // The values themselves, each in its own kind only.
  EXPECT_EQ(integers[0], -7);
  EXPECT_TRUE(booleans[1]);
  EXPECT_FALSE(booleans[0]);
  EXPECT_EQ(reals[2], 12.5);
  EXPECT_EQ(reals[5], -4.25);
  EXPECT_EQ(reals[0], 0);
  EXPECT_TRUE(texts[3].Equal(TXString("Oak")));
  EXPECT_TRUE(texts[6].Equal(TXString("Second")));
  EXPECT_TRUE(texts[7].Equal(TXString("=A*2")));
  EXPECT_TRUE(texts[2].IsEmpty());
  EXPECT_EQ(integers[4], 0);  // a pair is no whole number
  EXPECT_EQ(types[kCount], -9);
  EXPECT_TRUE(names[kCount].Equal(TXString("untouched")));
  // A smaller capacity fills that many and answers the whole count; null
  // arrays are left out; a handle that is no record answers -1.
  int16_t few[3] = {-9, -9, -9};
  EXPECT_EQ(JD_GetRecordValues(cb, record, 2, few, nullptr, nullptr, nullptr, nullptr, nullptr), kCount);
  EXPECT_EQ(few[0], 1);
  EXPECT_EQ(few[1], 2);
  EXPECT_EQ(few[2], -9);
  EXPECT_EQ(JD_GetRecordValues(cb, record, 0, few, nullptr, nullptr, nullptr, nullptr, nullptr), kCount);
  EXPECT_EQ(JD_GetRecordValues(cb, owner, 4, few, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(JD_GetRecordValues(cb, nullptr, 4, few, nullptr, nullptr, nullptr, nullptr, nullptr), -1);

  // Writes: a whole number, a truth value, a real, a text and a formula;
  // a pair field, field 0 and a field past the last are skipped.
  const int16_t fields[] = {1, 2, 3, 4, 8, 5, 0, kCount + 1};
  const int32_t setIntegers[] = {31, 0, 0, 0, 0, 77, 5, 5};
  const bool setBooleans[] = {false, false, true, true, true, true, true, true};
  const double setReals[] = {0, 0, 8.75, 0, 0, 0, 1, 1};
  const TXString setTexts[] = {TXString(), TXString(), TXString(), TXString("Ash"),
                               TXString("=B"), TXString("1, 1"), TXString("x"), TXString("x")};
  doc().BeginUndoEvent(0);
  EXPECT_EQ(JD_SetRecordValues(cb, record, 8, fields, setIntegers, setBooleans, setReals, setTexts), 5);
  EXPECT_TRUE(doc().EndUndoEvent());
  ASSERT_EQ(JD_GetRecordValues(cb, record, kCount, types, integers, booleans, reals, texts, names), kCount);
  EXPECT_EQ(integers[0], 31);
  EXPECT_FALSE(booleans[1]);
  EXPECT_EQ(reals[2], 8.75);
  EXPECT_TRUE(texts[3].Equal(TXString("Ash")));
  EXPECT_TRUE(texts[7].Equal(TXString("=B")));
  EXPECT_EQ(reals[5], -4.25);
  TRecordItem pair(17, false, false);
  ASSERT_TRUE(handler.GetFieldValue(5, pair));
  int32_t first = 0, second = 0;
  EXPECT_TRUE(pair.GetPairValue(first, second));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 3);
  // Only the reals were given: a field of another kind is not written.
  const int16_t realOnly[] = {3, 1};
  const double realValues[] = {1.5, 99};
  EXPECT_EQ(JD_SetRecordValues(cb, record, 2, realOnly, nullptr, nullptr, realValues, nullptr), 1);
  ASSERT_EQ(JD_GetRecordValues(cb, record, kCount, types, integers, booleans, reals, texts, names), kCount);
  EXPECT_EQ(reals[2], 1.5);
  EXPECT_EQ(integers[0], 31);
  EXPECT_EQ(JD_SetRecordValues(cb, owner, 2, realOnly, nullptr, nullptr, realValues, nullptr), -1);
  EXPECT_EQ(JD_SetRecordValues(cb, record, 0, realOnly, nullptr, nullptr, realValues, nullptr), 0);
  // The one-call write is one change of the record, and undo reverts it.
  ASSERT_TRUE(doc().Undo());
  ASSERT_EQ(JD_GetRecordValues(cb, record, kCount, types, integers, booleans, reals, texts, names), kCount);
  EXPECT_EQ(integers[0], -7);
  EXPECT_TRUE(booleans[1]);
  EXPECT_TRUE(texts[3].Equal(TXString("Oak")));
  EXPECT_EQ(reals[2], 12.5);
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
  EXPECT_TRUE(format.DeleteField(1));
  EXPECT_EQ(ra.GetNumFields(), 1);
  ASSERT_TRUE(ra.GetFieldValue(1, t));
  EXPECT_EQ(t.GetFieldType(), kFieldText);
  // The format's parametric flag and the record by owner and format.
  EXPECT_FALSE(format.IsParametricFormat());
  TRecordHandler byOwner(a, JD_GetNamedObject(cb, TXString("Tag")));
  EXPECT_NE(byOwner.GetNumFields(), 0);
  EXPECT_TRUE(format.DetachRecord(a));
  EXPECT_EQ(JD_FindAuxObject(cb, a, 48), nullptr);
}

TEST_F(RecordsTest, ItemCopiesAreSeparateAndAssignedHandlersLetGo) {
  TRecordItem a(kFieldInteger, false, false);
  a.SetValue(int32_t(5));
  TRecordItem b(a);
  EXPECT_NE(a.GetHostItem(), b.GetHostItem());
  b.SetValue(int32_t(6));
  int32_t v = 0;
  a.GetValue(v);
  EXPECT_EQ(v, 5);
  TFormatHandler one(TXString("One"));
  TFormatHandler two(TXString("Two"));
  one = two;
  EXPECT_EQ(one.GetNumFields(), 0);
  EXPECT_EQ(one.GetFormatObject(), nullptr);
  EXPECT_NE(two.GetFormatObject(), nullptr);
  TXString parsed("12x");
  TRecordItem number(kFieldReal, false, false);
  EXPECT_FALSE(number.SetFormattedValue(parsed));
}

TEST_F(RecordsTest, ParametricFormatsAnswerForTheirInstances) {
  KDObjectHandle type = JD_DefineCustomObject(cb, TXString("Shelf"), 0);
  TFormatHandler format(type);
  EXPECT_TRUE(format.IsParametricFormat());
  TRecordItem height(kFieldReal, false, false);
  height.SetValue(2000.0);
  format.AddField(TXString("Height"), height);
  KDObjectHandle shelf = JD_CreateCustomObject(cb, TXString("Shelf"), P(0, 0), 0);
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
