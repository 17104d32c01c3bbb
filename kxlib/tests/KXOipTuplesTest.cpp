// Object-info tuples: look-ups and the name index, the bound variables of
// every kind, and the values written into a parameter record value list and
// read back.
#include <string>

#include "IExtendedProps.h"
#include "KXTest.h"
#include "kx/kxlocale.h"
#include "kx/kxoiptuples.h"
#include "kx/kxrecords.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/WidgetsProvider.h"
#include "ydhost/ProvidersWidgets.h"

namespace kxtest {
namespace {

class KXOipTuplesTest : public KXTest {};

TEST_F(KXOipTuplesTest, LookUpsAnswerTheirAbsentValuesAndTheIndexFindsTheFirstOfAName) {
  oip_tupel_array table;
  table.add_tupel(1, TXString("Width"), 10, 7);
  table.add_tupel(2, TXString("Count"), 11, -1, 1, 5);
  table.add_tupel(3, TXString("Width"), 12, 3);  // a second tuple of that name
  EXPECT_EQ(table.number_by_code(5), 2);
  EXPECT_EQ(table.number_by_code(6), -1);
  // What marks an absent entry differs by look-up: -1 for a code, 0 for a name, 4 for a parameter
  // type. Type 4 is also a type that tuples really have (the text tuples below use it), so that
  // answer alone does not tell a missing tuple from a text one.
  EXPECT_EQ(table.number_by_name(TXString("Absent")), 0);
  EXPECT_EQ(table.parameter_type_by_name(TXString("Absent")), 4);
  EXPECT_EQ(table.parameter_type_by_number(9), 4);
  EXPECT_EQ(Utf8(table.name_by_widget_id(11)), "Count");
  EXPECT_TRUE(table.name_by_widget_id(0).IsEmpty());
  EXPECT_EQ(table.find_by_number(0), nullptr);
  EXPECT_EQ(table.find_by_name(TXString()), nullptr);
  // Two tuples share this name, and the first one added, with widget 10, has to win. The same
  // check follows the index build, because the index must not change which duplicate is found.
  EXPECT_EQ(table.find_by_name(TXString("Width"))->widget_id, 10);
  ASSERT_TRUE(table.build_name_index());
  EXPECT_EQ(table.find_by_name(TXString("Width"))->widget_id, 10);
  EXPECT_EQ(table.find_by_name(TXString("width")), nullptr);  // exact comparison
  // Added after the index was built: missed until it is built again.
  table.add_tupel(4, TXString("Late"), 13, 4);
  // Once built, the index answers alone: a name it lacks is not searched for among the tuples, so
  // each addition calls for another build.
  EXPECT_EQ(table.find_by_name(TXString("Late")), nullptr);
  ASSERT_TRUE(table.build_name_index());
  ASSERT_NE(table.find_by_name(TXString("Late")), nullptr);
  EXPECT_EQ(table.find_by_name(TXString("Late"))->number, 4);
  EXPECT_EQ(Utf8(table.key_text(42)), "42");
  // The result of clearing is -1 and not the number of tuples removed; the size shows that the
  // table is empty.
  EXPECT_EQ(table.clear_tuples(), -1);
  EXPECT_EQ(table.size(), 0);
  oip_tupel_array empty;
  EXPECT_FALSE(empty.build_name_index());
  EXPECT_FALSE(empty.add_tupel(nullptr));
  // Widgets on a null provider do nothing.
  table.add_tupel(1, TXString("A"), 10, 4);
  table.add_widget_by_name(nullptr, TXString("A"), true);
  oip_add_label(nullptr, 5, TXString("x"), 1);
}

TEST_F(KXOipTuplesTest, PaletteWidgetsOfATupleTakeThePlainOrTheNamedForm) {
  using namespace YDFC::YDObjects;
  YDRecordFormatObj kind(YDParametricObj::DefineParametric(TXString("KXBench"), 0), kRecordKindOrdinary);
  kind.AddFieldReal(TXString("Length"), 1800);
  KDObjectHandle bench = YDParametricObj(TXString("KXBench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  void* out = nullptr;
  ASSERT_EQ(host.Query(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t codeRef = 0;
  // The code reference is the key under which the host keeps the object's widget list. The list is
  // fetched through it, apart from the provider, so the checks see what reached the host.
  EXPECT_EQ(props->GetCodeRefID(bench, codeRef), 0);
  props->Release();
  kx_widget_provider provider(bench, -1);
  ydhost::WidgetList* list = ydhost::WidgetListOf(host, codeRef);
  ASSERT_NE(list, nullptr);

  oip_tupel_array table;
  // Both tuples are named "Length", so the call by name reaches only the first, widget 10; the
  // second has to be added by its number. With the third skipped for its widget id 0, two widgets
  // remain.
  table.add_tupel(1, TXString("Length"), 10, 3);
  table.add_tupel(2, TXString("Length"), 11, 3);
  table.add_tupel(3, TXString("Off"), 0, 3);
  table.add_widget_by_name(&provider, TXString("Length"), true);
  table.add_widget_by_number(&provider, 2, false);
  table.add_widget_by_number(&provider, 3, true);  // no widget id: nothing
  ASSERT_EQ(list->Widgets().size(), 2u);
  // Plain: the form with two values, the tuple's name first.
  const ydhost::HostWidget* plain = list->Find(10);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->kind, ydhost::kWidgetKindWithValues);
  // The widget holds the address of the name inside the tuple, not a copy. The tuple must
  // therefore stay alive and in place for as long as that value is read.
  EXPECT_EQ(plain->values[0], reinterpret_cast<intptr_t>(&table.find_by_number(1)->name));
  EXPECT_EQ(Utf8(*reinterpret_cast<const TXString*>(plain->values[0])), "Length");
  EXPECT_EQ(plain->values[1], 0);
  // Otherwise a widget of kind 14 named by the tuple.
  const ydhost::HostWidget* named = list->Find(11);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->kind, 14u);
  EXPECT_EQ(ydhost::ToUtf8(named->name), "Length");
}

TEST_F(KXOipTuplesTest, AnInvertedFlagBitAndTheByteFollowTheCheckBox) {
  oip_tupel t;
  // In two's complement -7 already has the bit of value 16 set. A bare mask test would find it
  // and, inverted, give false; the expected true shows that the sign is looked at first.
  int32_t word = -7;
  t.value = &word;
  t.value_kind = kOipFlagBit;
  t.bit_mask = 16;
  t.inverted = 1;
  EXPECT_TRUE(t.get_bool());  // a negative word has no bits: inverted, true
  t.set_bool(false);          // inverted: false sets the bit
  // The negative word counts as 0 before the bit goes in: 0 | 16 is 16, whereas -7 | 16 would have
  // stayed -7.
  EXPECT_EQ(word, 16);
  EXPECT_FALSE(t.get_bool());
  word |= 3;
  t.set_bool(true);  // clears only bit 4
  // 16 | 3 is 19, and taking out 16 leaves 3, so the neighbouring bits survive. Without inversion
  // the next call adds 16 again and gives 19.
  EXPECT_EQ(word, 3);
  t.inverted = 0;
  t.set_bool(true);
  EXPECT_EQ(word, 19);
  EXPECT_TRUE(t.get_bool());
  uint8_t byte = 0;
  oip_tupel b;
  b.value = &byte;
  b.value_kind = kOipByte;
  b.set_bool(true);
  EXPECT_EQ(byte, 1);
  // Mismatching kinds read 0 and write nothing.
  int16_t s = 5;
  oip_tupel m;
  m.value = &s;
  m.value_kind = kOipShort;
  EXPECT_EQ(m.get_int(), 0);
  m.set_int(9);
  m.set_real(2.0);
  EXPECT_EQ(s, 5);
  // The text form does handle a short, although the integer accessors above pass it over.
  EXPECT_EQ(Utf8(m.value_text()), "5");
  // A real reads with seven decimals and the user's decimal separator.
  double real = -3.25;
  oip_tupel r;
  r.value = &real;
  r.value_kind = kOipReal;
  TXString expected("-3.2500000");
  // Index 2 counts from zero: '-', '3', then the separator. Replacing it keeps the expectation
  // independent of the user's locale.
  expected.SetAt(2, kx_decimal_separator());
  EXPECT_EQ(Utf8(r.value_text()), Utf8(expected));
}

TEST_F(KXOipTuplesTest, BoundValuesGoIntoTheRecordValueListAndBack) {
  int16_t shortValue = 12;
  int32_t wide = 70000;
  int32_t flags = 0;
  uint8_t byte = 1;
  double real = 2.5, length = 1234.5, ignored = 9;
  TXString text("hello"), choice("Oak");
  oip_tupel_array table;
  table.add_tupel(1, TXString("Short"), 1, 1);
  table.add_tupel(2, TXString("Wide"), 2, 1);
  table.add_tupel(3, TXString("Flag"), 3, 2);
  table.add_tupel(4, TXString("Byte"), 4, 2);
  table.add_tupel(5, TXString("Real"), 5, 3);
  table.add_tupel(6, TXString("Text"), 6, 4);
  table.add_tupel(7, TXString("Length"), 7, 7);
  table.add_tupel(8, TXString("Choice"), 8, 8);
  table.add_tupel(9, TXString("Unbound"), 9, 3);
  table.add_tupel(10, TXString("Mismatch"), 10, 3);
  table.bind_value(1, &shortValue, kOipShort);
  table.bind_value(TXString("Wide"), &wide, kOipInt);
  table.bind_value(3, &flags, kOipFlagBit);
  // Binding takes no mask, so it is set on the tuple afterwards. The tuple refers to the variable
  // itself, which is why the 4 assigned after the bind is the value written.
  table.find_by_number(3)->bit_mask = 4;
  flags = 4;
  table.bind_value(4, &byte, kOipByte);
  table.bind_value(5, &real, kOipReal);
  table.bind_value(6, &text, kOipText);
  table.bind_value(7, &length, kOipLength);
  table.bind_value(8, &choice, kOipText);
  table.bind_value(10, &ignored, kOipLength);  // type 3 takes only kind 3
  table.bind_value(99, &ignored, kOipReal);   // no such tuple: nothing

  db_wert_arr values;
  // One entry per tuple: the tuple numbers start at 1 and the list at 0, so tuple 7 is entry 6.
  values.set_size(10);
  table.write_all(&values);
  int16_t s = 0;
  values.get_short(0, s);
  EXPECT_EQ(s, 12);
  values.get_short(1, s);
  // 70000 - 65536 = 4464. An integer outside the 16-bit range does not survive the way through the
  // list.
  EXPECT_EQ(s, 4464);  // the low 16 bits of 70000
  bool b = false;
  values.get_bool(2, b);
  EXPECT_TRUE(b);
  values.get_bool(3, b);
  EXPECT_TRUE(b);
  double r = 0;
  values.get_real(4, r);
  EXPECT_EQ(r, 2.5);
  values.get_real(6, r);
  EXPECT_EQ(r, 1234.5);
  TXString t;
  values.get_text(5, t);
  EXPECT_EQ(Utf8(t), "hello");
  values.get_text(7, t);
  EXPECT_EQ(Utf8(t), "Oak");
  r = -1;
  values.get_real(9, r);
  // Only the 9 of the mismatched variable is ruled out; what the entry holds instead is left open.
  EXPECT_NE(r, 9);

  // Changed in the list, read back into the variables.
  values.set_short(0, -3);
  values.set_short(1, 300);
  values.set_bool(2, false);
  values.set_bool(3, false);
  values.set_real(4, -0.125);
  values.set_text(5, TXString("world"));
  values.set_real(6, 10.0);
  values.set_text(7, TXString("Pine"));
  // 5 is the masked bit 4 plus a foreign bit 1. Reading false clears the 4 alone, so 1 must
  // remain.
  flags = 5;
  table.read_all(&values);
  EXPECT_EQ(shortValue, -3);
  EXPECT_EQ(wide, 300);
  EXPECT_EQ(flags, 1);
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(real, -0.125);
  EXPECT_EQ(Utf8(text), "world");
  EXPECT_EQ(length, 10.0);
  EXPECT_EQ(Utf8(choice), "Pine");
  EXPECT_EQ(ignored, 9);
  // Tuple 1 exists and is bound, so the null list is the only thing that stops these two calls.
  table.write_values(1, nullptr);
  table.read_values(1, nullptr);

  // A pop-up index without its record format: the text is empty.
  int16_t index = 1;
  oip_tupel_array popup;
  popup.set_format_name(TXString("No Such Format"));
  popup.add_tupel(1, TXString("Kind"), 1, 8);
  popup.bind_value(1, &index, kOipShort);
  db_wert_arr one;
  one.set_size(1);
  // The old text is there so that an empty result proves the entry was overwritten and not merely
  // left alone.
  one.set_text(0, TXString("stale"));
  popup.write_values(1, &one);
  one.get_text(0, t);
  EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
}  // namespace kxtest
