// Record values and the records attached to objects: the value list, the
// mapping by field kind, defaults, links, whole records, single fields, the
// placeholder format and the list of carried formats.
#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "kx/kxerror.h"
#include "kx/kxrecords.h"

namespace kxtest {
namespace {

CallBackBlock* cb() { return gHostCallBack; }

std::string Text(const TXString& t) { return t.GetStdString(); }

class KXRecordsTest : public KXTest {
 protected:
  // "Door": Count (1, default 7), Open (2), Width (3, default 900), Label
  // (4, default "none"), Depth (7), Grid (17), Formula (5).
  void MakeDoorFormat(bool withUnsupported = false) {
    TFormatHandler f(TXString("Door"));
    TRecordItem count(1, false, false);
    count.SetValue(int32_t(7));
    f.AddField(TXString("Count"), count);
    TRecordItem open(2, false, false);
    f.AddField(TXString("Open"), open);
    TRecordItem width(3, false, false);
    width.SetValue(900.0);
    f.AddField(TXString("Width"), width);
    TRecordItem label(4, false, false);
    label.SetTextValue(TXString("none"));
    f.AddField(TXString("Label"), label);
    TRecordItem depth(7, false, false);
    depth.SetValue(40.0);
    f.AddField(TXString("Depth"), depth);
    TRecordItem grid(17, false, false);
    grid.SetPairValue(1, 2);
    f.AddField(TXString("Grid"), grid);
    if (withUnsupported) {
      TRecordItem formula(5, false, false);
      f.AddField(TXString("Formula"), formula);
    }
  }
  KDObjectHandle Locus() { return JD_CreateLocus(cb(), WorldPt{0, 0}); }
  double Real(KDObjectHandle o, const char* field) {
    db_wert v;
    EXPECT_TRUE(kx_get_object_record_field_value(cb(), o, TXString("Door"), TXString(field), &v)) << field;
    return v.get_real();
  }
  std::string Shown(KDObjectHandle o, const char* field) {
    TXString t;
    kx_get_object_record_field_text(cb(), o, TXString("Door"), TXString(field), t);
    return Text(t);
  }
};

TEST(KXRecordValues, ValueSettersAndGetters) {
  db_wert v;
  EXPECT_EQ(v.get_type(), -1);
  EXPECT_EQ(v.get_real(), -1.0);
  EXPECT_EQ(v.get_number(), -1);
  EXPECT_TRUE(v.is_active());
  v.set_text(TXString("3,5"));
  EXPECT_EQ(Text(v.get_text()), "3,5");
  EXPECT_EQ(v.get_real(), 3.5);
  v.set_real(0);
  EXPECT_FALSE(v.get_bool());
  v.set_real(1e-12);  // zero within the tolerance
  EXPECT_FALSE(v.get_bool());
  v.set_real(0.5);
  EXPECT_TRUE(v.get_bool());
  int16_t s = 0;
  v.set_real_only(2.5);
  EXPECT_EQ(v.get_short(s), 3);
  v.set_real_only(-2.5);
  EXPECT_EQ(v.get_short(s), -2);
  v.set_real_only(-9876);
  EXPECT_EQ(v.get_short(s), -9876);
  EXPECT_EQ(s, -9876);
  int32_t a = 0, b = 0;
  v.get_pair(a, b);
  EXPECT_EQ(a, -9876);
  EXPECT_EQ(b, -9876);
  v.set_pair(4, 9);
  v.get_pair(a, b);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 9);
  EXPECT_TRUE(v.get_bool());
  v.set_pair(4, 0);
  EXPECT_FALSE(v.get_bool());
}

TEST(KXRecordValues, EqualityFollowsTheFieldKind) {
  db_wert a, b;
  EXPECT_FALSE(a.equals(nullptr));
  a.set_type(3);
  b.set_type(3);
  a.set_real(1.0);
  b.set_real(1.0 + 5e-11);
  EXPECT_TRUE(a.equals(&b));
  b.set_real(1.0 + 2e-10);
  EXPECT_FALSE(a.equals(&b));
  b.set_type(1);
  b.set_real(1.0);
  EXPECT_FALSE(a.equals(&b));  // types differ
  // The pair compares its texts, with case.
  db_wert p, q;
  p.set_type(17);
  q.set_type(17);
  p.set_pair(1, 2);
  q.set_pair(1, 2);
  p.set_text_only(TXString("1, 2"));
  q.set_text_only(TXString("1,2"));
  EXPECT_FALSE(p.equals(&q));
  db_wert t, u;
  t.set_type(4);
  u.set_type(4);
  t.set_text_only(TXString("Oak"));
  u.set_text_only(TXString("oak"));
  EXPECT_FALSE(t.equals(&u));
  db_wert x, y;
  x.set_type(2);
  y.set_type(2);
  x.set_bool(true);
  EXPECT_FALSE(x.equals(&y));
  db_wert m, n;
  m.set_type(5);
  n.set_type(5);
  EXPECT_FALSE(m.equals(&n));  // unsupported kinds are never equal
}

TEST(KXRecordValues, ListGrowsWithInactiveDefaultsAndIgnoresOutOfRange) {
  db_wert_arr list;
  EXPECT_TRUE(list.set_size(3));
  EXPECT_EQ(list.get_count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(list.get_item(i)->is_active());
  EXPECT_EQ(list.get_item(3), nullptr);
  EXPECT_EQ(list.get_item(-1), nullptr);
  list.set_size(-2);
  EXPECT_EQ(list.get_count(), 0);
  EXPECT_EQ(list.get_item(0), nullptr);

  list.set_size(2);
  db_wert v;
  v.set_type(3);
  v.set_real(4.25);
  EXPECT_FALSE(list.set_item(-1, &v));
  EXPECT_FALSE(list.set_item(0, nullptr));
  EXPECT_TRUE(list.set_item(5, &v));
  EXPECT_EQ(list.get_count(), 6);
  for (int i = 2; i <= 4; ++i) EXPECT_FALSE(list.get_item(i)->is_active()) << i;
  EXPECT_TRUE(list.get_item(5)->is_active());
  EXPECT_EQ(list.get_item(5)->get_real(), 4.25);

  // Setters outside the range do nothing; getters leave their output.
  list.set_real(6, 1.0);
  list.set_real(-1, 1.0);
  EXPECT_EQ(list.get_count(), 6);
  double out = 77;
  list.get_real(6, out);
  EXPECT_EQ(out, 77);
  list.get_real(5, out);
  EXPECT_EQ(out, 4.25);
  EXPECT_FALSE(list.get_copy(6, &v));
  EXPECT_FALSE(list.get_copy(0, nullptr));

  // Shrinking keeps the items; growing again gives fresh inactive ones.
  list.set_size(1);
  EXPECT_EQ(list.get_count(), 1);
  list.set_size(6);
  EXPECT_FALSE(list.get_item(5)->is_active());
  EXPECT_EQ(list.get_item(5)->get_real(), -1.0);

  // Untyped items are never equal; typed ones by their kind.
  db_wert_arr other;
  other.set_size(6);
  EXPECT_FALSE(list.equals(&other));
  db_wert_arr a, b;
  db_wert x;
  x.set_type(4);
  x.set_text_only(TXString("Oak"));
  a.set_item(0, &x);
  b.set_item(0, &x);
  EXPECT_TRUE(a.equals(&b));
  x.set_text_only(TXString("Ash"));
  b.set_item(0, &x);
  EXPECT_FALSE(a.equals(&b));
  b.set_size(2);
  EXPECT_FALSE(a.equals(&b));
  EXPECT_FALSE(a.equals(nullptr));
}

TEST_F(KXRecordsTest, LookUpsOfFormatsAndFields) {
  MakeDoorFormat();
  EXPECT_TRUE(kx_record_format_exists(cb(), TXString("door")));
  EXPECT_FALSE(kx_record_format_exists(cb(), TXString("Window")));
  int16_t count = 0;
  EXPECT_EQ(kx_record_field_index(cb(), TXString("Door"), TXString("open"), count), 1);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(kx_record_field_index(cb(), TXString("Door"), TXString("Missing"), count), -1);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(kx_record_field_index(cb(), TXString("Window"), TXString("Open"), count), -1);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(kx_record_field_type(cb(), TXString("Door"), TXString("Grid")), 17);
  EXPECT_EQ(kx_record_field_type(cb(), TXString("Door"), TXString("Nope")), -1);
  bool format = false, field = false;
  EXPECT_TRUE(kx_record_format_has_field(cb(), TXString("Door"), TXString(""), format, field));
  EXPECT_TRUE(format);
  EXPECT_FALSE(field);
  EXPECT_TRUE(kx_record_format_has_field(cb(), TXString("Door"), TXString("WIDTH"), format, field));
  EXPECT_TRUE(field);
  EXPECT_FALSE(kx_record_format_has_field(cb(), TXString("Window"), TXString("Width"), format, field));
  EXPECT_FALSE(format);
  // A format the caller may only read still answers for its fields.
  const TFormatHandler door(kx_find_record_format(cb(), TXString("Door")));
  EXPECT_TRUE(kx_format_has_field(&door, TXString("Grid")));
  EXPECT_FALSE(kx_format_has_field(&door, TXString("Nope")));
  EXPECT_FALSE(kx_format_has_field(static_cast<const TFormatBase*>(nullptr), TXString("Grid")));

  // A named object of another type is no format.
  KDObjectHandle named = Locus();
  JD_SetObjectName(cb(), named, TXString("Window"));
  EXPECT_FALSE(kx_record_format_exists(cb(), TXString("Window")));
  EXPECT_EQ(kx_find_record_format(cb(), TXString("Window")), nullptr);
}

TEST_F(KXRecordsTest, LinkingAndUnlinking) {
  MakeDoorFormat();
  KDObjectHandle o = Locus();
  EXPECT_FALSE(kx_object_has_record(cb(), o, TXString("Door")));
  kxerror e = objekt_mit_datenbank_verknuepfen(cb(), o, TXString("Door"));
  EXPECT_TRUE(e.is_ok());
  KDObjectHandle record = kx_find_object_record(cb(), o, TXString("DOOR"));
  ASSERT_NE(record, nullptr);
  e = objekt_mit_datenbank_verknuepfen(cb(), o, TXString("Door"));  // already linked: nothing
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(kx_find_object_record(cb(), o, TXString("Door")), record);
  EXPECT_FALSE(kx_object_has_other_aux(cb(), o));

  e = objekt_mit_datenbank_verknuepfen(cb(), o, TXString("Window"));
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|25|Window");
  e = objekt_mit_datenbank_verknuepfen(cb(), nullptr, TXString("Door"));
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|55|objekt_mit_datenbank_verknuepfen|h|NULL");
  e = objekt_verknuepfung_mit_datenbank_loesen(cb(), nullptr, TXString("Door"));
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|55|objekt_verknuepfung_mit_datenbank_loesen|h|NULL");

  // A record of another format is passed over; removing one keeps the other.
  TFormatHandler(TXString("Tag")).AddField(TXString("Code"), *std::make_unique<TRecordItem>(4, false, false));
  EXPECT_TRUE(objekt_mit_datenbank_verknuepfen(cb(), o, TXString("Tag")).is_ok());
  EXPECT_NE(kx_find_object_record(cb(), o, TXString("Tag")), nullptr);
  EXPECT_TRUE(kx_object_record_has_field(cb(), o, TXString("Tag"), TXString("code")));
  EXPECT_FALSE(kx_object_record_has_field(cb(), o, TXString("Tag"), TXString("Width")));
  EXPECT_TRUE(objekt_verknuepfung_mit_datenbank_loesen(cb(), o, TXString("Door")).is_ok());
  EXPECT_FALSE(kx_object_has_record(cb(), o, TXString("Door")));
  EXPECT_TRUE(kx_object_has_record(cb(), o, TXString("Tag")));
  EXPECT_EQ(kx_find_object_record(cb(), o, TXString("")), nullptr);
  EXPECT_EQ(kx_find_object_record(cb(), nullptr, TXString("Tag")), nullptr);
}

TEST_F(KXRecordsTest, WholeRecordsReadAndWriteByKind) {
  MakeDoorFormat();
  KDObjectHandle o = Locus();
  db_wert_arr list;
  EXPECT_FALSE(kx_read_object_record(cb(), o, TXString("Door"), &list));  // no record yet
  EXPECT_FALSE(kx_write_object_record(cb(), o, TXString("Door"), &list));  // not attached without asking
  EXPECT_FALSE(kx_object_has_record(cb(), o, TXString("Door")));
  ASSERT_TRUE(kx_read_object_record(cb(), o, TXString("Door"), &list) == false);
  list.set_size(6);
  EXPECT_TRUE(kx_write_object_record(cb(), o, TXString("Door"), &list, true));  // all inactive: defaults stay
  ASSERT_TRUE(kx_read_object_record(cb(), o, TXString("Door"), &list));
  ASSERT_EQ(list.get_count(), 6);
  EXPECT_EQ(list.get_item(0)->get_real(), 7);
  EXPECT_EQ(list.get_item(0)->get_type(), 1);
  EXPECT_EQ(list.get_item(2)->get_real(), 900);
  EXPECT_EQ(Text(list.get_item(3)->get_text()), "none");
  EXPECT_EQ(list.get_item(4)->get_real(), 40);
  int32_t first = 0, second = 0;
  list.get_item(5)->get_pair(first, second);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);

  // Item 0 inactive: field 1 untouched; an undefined real takes the field's
  // default, an undefined dimension becomes 0.
  list.set_real(0, 55);
  list.set_item_flag(0, false);
  list.set_bool(1, true);
  list.set_real(2, -9876);
  list.set_text(3, TXString("Oak"));
  list.set_real(4, -9876);
  list.set_pair(5, 8, 3);
  EXPECT_TRUE(kx_write_object_record(cb(), o, TXString("Door"), &list));
  EXPECT_EQ(Real(o, "Count"), 7);
  EXPECT_EQ(Shown(o, "Open"), "True");
  EXPECT_EQ(Real(o, "Width"), 900);
  EXPECT_EQ(Shown(o, "Label"), "Oak");
  EXPECT_EQ(Real(o, "Depth"), 0);
  db_wert grid;
  kx_get_object_record_field_value(cb(), o, TXString("Door"), TXString("Grid"), &grid);
  grid.get_pair(first, second);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(second, 3);

  list.set_item_flag(0, true);
  list.set_real(2, 1250.5);
  EXPECT_TRUE(kx_write_object_record(cb(), o, TXString("Door"), &list));
  EXPECT_EQ(Real(o, "Count"), 55);
  EXPECT_EQ(Real(o, "Width"), 1250.5);

  // A short list writes default values into the later fields.
  db_wert_arr shorter;
  db_wert count;
  count.set_real(3);
  shorter.set_item(0, &count);
  EXPECT_TRUE(kx_write_object_record(cb(), o, TXString("Door"), &shorter));
  EXPECT_EQ(Real(o, "Count"), 3);
  EXPECT_EQ(Shown(o, "Label"), "");
  EXPECT_EQ(Real(o, "Width"), -1);

  EXPECT_FALSE(kx_read_object_record(cb(), o, TXString("Door"), nullptr));
  EXPECT_FALSE(db_wert_arr::write_to_record(cb(), nullptr, &list));
}

TEST_F(KXRecordsTest, ConversionReportsWhetherTheItemChanged) {
  MakeDoorFormat();
  TFormatHandler format(TXString("Door"));
  struct Case {
    int16_t field;
    int16_t type;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 7}};
  for (const Case& c : cases) {
    TRecordItem item(c.type, false, false);
    ASSERT_TRUE(format.GetFieldDefault(c.field, item));
    db_wert same;
    ASSERT_TRUE(kx_db_wert_from_record_item(cb(), item, same)) << c.type;
    bool changed = true;
    ASSERT_TRUE(kx_db_wert_to_record_item(cb(), format, c.field, same, item, changed)) << c.type;
    EXPECT_FALSE(changed) << "type " << c.type;
    db_wert other = same;
    other.set_real(same.get_real() + 1);
    other.set_bool(!same.get_bool());
    other.set_text_only(TXString("x"));
    ASSERT_TRUE(kx_db_wert_to_record_item(cb(), format, c.field, other, item, changed));
    EXPECT_TRUE(changed) << "type " << c.type;
  }
  // An undefined integer takes the format's default.
  TRecordItem count(1, false, false);
  count.SetValue(int32_t(12));
  db_wert undefined;
  undefined.set_real(-9876);
  bool changed = false;
  EXPECT_TRUE(kx_db_wert_to_record_item(cb(), format, 1, undefined, count, changed));
  int32_t v = 0;
  count.GetValue(v);
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(changed);
  // Unsupported kinds do not convert, and the old type stays.
  TRecordItem formula(5, false, false);
  db_wert out;
  out.set_type(3);
  EXPECT_FALSE(kx_db_wert_from_record_item(cb(), formula, out));
  EXPECT_EQ(out.get_type(), 3);
  EXPECT_FALSE(kx_db_wert_to_record_item(cb(), format, 1, out, formula, changed));

  db_wert_arr list;
  TRecordItem width(3, false, false);
  width.SetValue(5.0);
  EXPECT_FALSE(kx_db_wert_arr_set_from_record_item(cb(), nullptr, 1, width));
  EXPECT_FALSE(kx_db_wert_arr_set_from_record_item(cb(), &list, 0, width));
  EXPECT_TRUE(kx_db_wert_arr_set_from_record_item(cb(), &list, 3, width));
  EXPECT_EQ(list.get_count(), 3);
  EXPECT_EQ(list.get_item(2)->get_real(), 5.0);
  EXPECT_TRUE(kx_db_wert_arr_put_into_record_item(cb(), nullptr, &list, 3, width, changed));
  EXPECT_FALSE(kx_db_wert_arr_put_into_record_item(cb(), &format, &list, 4, width, changed));
  list.set_real(2, 6.5);
  EXPECT_TRUE(kx_db_wert_arr_put_into_record_item(cb(), &format, &list, 3, width, changed));
  double d = 0;
  width.GetValue(d);
  EXPECT_EQ(d, 6.5);
  EXPECT_TRUE(changed);
}

TEST_F(KXRecordsTest, ReadingStopsAtAnUnsupportedField) {
  MakeDoorFormat(true);
  KDObjectHandle o = Locus();
  ASSERT_TRUE(objekt_mit_datenbank_verknuepfen(cb(), o, TXString("Door")).is_ok());
  db_wert_arr list;
  EXPECT_FALSE(kx_read_object_record(cb(), o, TXString("Door"), &list));
  EXPECT_EQ(list.get_item(0)->get_real(), 7);  // what came before is kept
  EXPECT_EQ(list.get_item(5)->get_type(), 17);
  EXPECT_FALSE(list.get_item(6)->is_active());
}

TEST_F(KXRecordsTest, SingleFieldsFromValuesAndTexts) {
  MakeDoorFormat();
  KDObjectHandle o = Locus();
  db_wert v;
  v.set_real(12);
  EXPECT_FALSE(kx_set_object_record_field_value(cb(), o, TXString("Door"), TXString("Count"), v, false));
  EXPECT_FALSE(kx_set_object_record_field_value(cb(), o, TXString("Door"), TXString(""), v, true));
  EXPECT_FALSE(kx_set_object_record_field_value(cb(), nullptr, TXString("Door"), TXString("Count"), v, true));
  EXPECT_FALSE(kx_set_object_record_field_value(cb(), o, TXString("Window"), TXString("Count"), v, true));
  EXPECT_FALSE(kx_set_object_record_field_value(cb(), o, TXString("Door"), TXString("Nope"), v, true));
  EXPECT_TRUE(kx_object_has_record(cb(), o, TXString("Door")));  // attached before the field was looked up
  EXPECT_TRUE(kx_set_object_record_field_value(cb(), o, TXString("Door"), TXString("Count"), v, true));
  EXPECT_EQ(Real(o, "Count"), 12);
  EXPECT_EQ(Real(o, "Width"), 900);  // others untouched

  struct TextCase {
    const char* field;
    const char* text;
    const char* shown;
  } texts[] = {
      {"Open", "J", "True"},  {"Open", "x", "True"},   {"Open", "n", "False"}, {"Open", "y", "True"},
      {"Width", "12,5", "12.5"}, {"Width", "wide", "12.5"}, {"Label", "Ash", "Ash"}, {"Grid", "3,7", "7, 3"},
      {"Grid", "37", "7, 3"},  {"Count", "", "-9876"}, {"Count", "41", "41"},
  };
  for (const TextCase& c : texts) {
    EXPECT_TRUE(kx_set_object_record_field_text(cb(), o, TXString("Door"), TXString(c.field), TXString(c.text)))
        << c.field << " " << c.text;
    EXPECT_EQ(Shown(o, c.field), c.shown) << c.field << " " << c.text;
  }
  EXPECT_FALSE(kx_set_object_record_field_text(cb(), o, TXString("Door"), TXString("Nope"), TXString("1")));
  EXPECT_FALSE(kx_set_object_record_field_text(cb(), Locus(), TXString("Door"), TXString("Count"), TXString("1")));
  EXPECT_FALSE(kx_get_object_record_field_value(cb(), o, TXString("Door"), TXString("Count"), nullptr));
  TXString shown("stale");
  EXPECT_FALSE(kx_get_object_record_field_text(cb(), o, TXString("Door"), TXString("Nope"), shown));
  EXPECT_TRUE(shown.IsEmpty());

  // Copying a field between two records of one object: only equal types.
  TFormatHandler tag(TXString("Tag"));
  tag.AddField(TXString("Code"), *std::make_unique<TRecordItem>(4, false, false));
  tag.AddField(TXString("Size"), *std::make_unique<TRecordItem>(3, false, false));
  objekt_mit_datenbank_verknuepfen(cb(), o, TXString("Tag"));
  EXPECT_TRUE(kx_copy_object_record_field(cb(), o, TXString("Door"), TXString("Label"), TXString("Tag"),
                                          TXString("Code"))
                  .is_ok());
  TXString code;
  EXPECT_TRUE(kx_get_object_record_field_text(cb(), o, TXString("Tag"), TXString("Code"), code));
  EXPECT_EQ(Text(code), "Ash");
  EXPECT_TRUE(kx_copy_object_record_field(cb(), o, TXString("Door"), TXString("Count"), TXString("Tag"),
                                          TXString("Code"))
                  .is_ok());
  kx_get_object_record_field_text(cb(), o, TXString("Tag"), TXString("Code"), code);
  EXPECT_EQ(Text(code), "Ash");  // integer into text: left alone
}

TEST_F(KXRecordsTest, DefaultsOfAFormat) {
  MakeDoorFormat();
  db_wert_arr list;
  EXPECT_TRUE(list.get_defaults(cb(), TXString("Door")));
  ASSERT_EQ(list.get_count(), 6);
  EXPECT_EQ(list.get_item(0)->get_real(), 7);
  EXPECT_EQ(Text(list.get_item(3)->get_text()), "none");
  list.set_real(2, 750);
  EXPECT_TRUE(list.set_defaults(cb(), TXString("Door")));
  KDObjectHandle o = Locus();
  objekt_mit_datenbank_verknuepfen(cb(), o, TXString("Door"));
  EXPECT_EQ(Real(o, "Width"), 750);
  EXPECT_EQ(Real(o, "Count"), 7);

  // An empty list resets every default to a fresh item's value.
  db_wert_arr empty;
  EXPECT_TRUE(empty.set_defaults(cb(), TXString("Door")));
  TFormatHandler format(TXString("Door"));
  TRecordItem width(3, false, false);
  format.GetFieldDefault(3, width);
  double d = 1;
  width.GetValue(d);
  EXPECT_EQ(d, 0);

  // An unknown format answers false and is not created.
  db_wert_arr other;
  EXPECT_FALSE(other.get_defaults(cb(), TXString("Window")));
  EXPECT_FALSE(other.set_defaults(cb(), TXString("Window")));
  EXPECT_EQ(other.get_count(), 0);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Window")), nullptr);
}

TEST_F(KXRecordsTest, PlaceholderFormat) {
  bool existed = true;
  kxerror e = create_dummy_record_format(TXString("KX_CustomUnits"), existed);
  EXPECT_TRUE(e.is_ok());
  EXPECT_FALSE(existed);
  int16_t count = 0;
  EXPECT_EQ(kx_record_field_index(cb(), TXString("KX_CustomUnits"), TXString("KXDummyName"), count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(kx_record_field_type(cb(), TXString("KX_CustomUnits"), TXString("KXDummyName")), 4);
  e = create_dummy_record_format(TXString("KX_CustomUnits"), existed);
  EXPECT_TRUE(e.is_ok());
  EXPECT_TRUE(existed);

  e = create_dummy_record_format(TXString(""), existed);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|55|create_dummy_record_format|name");
  JD_SetObjectName(cb(), Locus(), TXString("Taken"));
  e = create_dummy_record_format(TXString("Taken"), existed);
  EXPECT_FALSE(existed);
  EXPECT_EQ(Describe(e),
            std::string(kKXMiscErrors) + "|k_kxul_object_with_dummy_record_format_name_already_exists|Taken");
}

TEST_F(KXRecordsTest, CarriedFormatsAreListedSortedAndBounded) {
  KDObjectHandle o = Locus();
  for (const char* name : {"B10", "Alpha", "B2"}) {
    TFormatHandler(TXString(name)).AddField(TXString("F"), *std::make_unique<TRecordItem>(4, false, false));
    objekt_mit_datenbank_verknuepfen(cb(), o, TXString(name));
  }
  kx_record_format_list list;
  EXPECT_FALSE(list.fill(cb(), nullptr));
  ASSERT_TRUE(list.fill(cb(), o));
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(Text(list.entry(0).name), "Alpha");
  EXPECT_EQ(Text(list.entry(1).name), "B2");
  EXPECT_EQ(Text(list.entry(2).name), "B10");

  kx_record_format_list same;
  same.fill(cb(), o);
  EXPECT_TRUE(list.equals(&same));
  EXPECT_TRUE(list.covers(&same));
  kx_record_format_list empty;
  EXPECT_FALSE(empty.equals(&same));
  EXPECT_FALSE(empty.covers(&same));
  kx_record_format_list empty2;
  EXPECT_TRUE(empty.covers(&empty2));
  EXPECT_FALSE(list.covers(nullptr));
  KDObjectHandle fewer = Locus();
  objekt_mit_datenbank_verknuepfen(cb(), fewer, TXString("Alpha"));
  kx_record_format_list one;
  one.fill(cb(), fewer);
  EXPECT_TRUE(one.covers(&list));
  EXPECT_FALSE(list.covers(&one));

  KDObjectHandle many = Locus();
  for (int i = 0; i < 101; ++i) {
    TXString name = TXString("F") << i;
    TFormatHandler(name).AddField(TXString("F"), *std::make_unique<TRecordItem>(4, false, false));
    objekt_mit_datenbank_verknuepfen(cb(), many, name);
  }
  kx_record_format_list full;
  EXPECT_FALSE(full.fill(cb(), many));
  EXPECT_EQ(full.count(), 100);
}

}  // namespace
}  // namespace kxtest
