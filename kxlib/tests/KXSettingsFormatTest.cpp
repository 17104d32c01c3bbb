// Settings files: every typed line against a golden file, read back by the
// typed readers; the line rules; the integer-list file.
#include <gtest/gtest.h>

#include <functional>

#include "KXTest.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstrings.h"

namespace kxtest {
namespace {

// Adds nothing to KXTest but the suite's name. The first number passed to the pref file functions
// picks the folder: 1 lands in Railings below Pref(0), -1 in Pref(0) itself, and ".txt" is added
// to the name.
class KXSettingsFormatTest : public KXTest {};

// One field for each kind of line. The defaults differ from what Sample() sets, so a reader that
// takes nothing shows up: yes starts false and no starts true, the reverse of the sample.
struct Values {
  int32_t version = 0;
  int16_t s16 = 0;
  uint16_t u16 = 0;
  int32_t s32 = 0;
  uint8_t u8 = 0;
  double real = 0, negative = 0;
  bool yes = false, no = true;
  uint8_t flags[4] = {};
  int16_t shorts[3] = {};
  int32_t ints[3] = {};
  TXString text, blanks, quoted;
};

// The values sit at the edges of the format: the largest 16 and 32 bit numbers, a flag of 7, a
// text containing the separator, blanks at both ends, and a text with angle brackets of its own.
Values Sample() {
  Values v;
  v.version = 1;
  v.s16 = -12;
  v.u16 = 65535;
  v.s32 = 123456;
  v.u8 = 200;
  v.real = 1.5;
  v.negative = -1234567.125;
  v.yes = true;
  v.no = false;
  const uint8_t flags[4] = {0, 1, 7, 0};
  std::copy(flags, flags + 4, v.flags);
  const int16_t shorts[3] = {10, -5, 300};
  std::copy(shorts, shorts + 3, v.shorts);
  const int32_t ints[3] = {-1, 0, 2147483647};
  std::copy(ints, ints + 3, v.ints);
  v.text = "abc def=ghi";
  v.blanks = "  a b ";
  v.quoted = "<in> side";
  return v;
}

// The order of the calls is the order of the lines in the golden file, so a line moved or added
// here needs the same change there.
void WriteAll(kx_file_id& f, const Values& v, kxerror& e) {
  kx_write_extversion(&f, v.version, e);
  kx_write_key_long(&f, v.s16, "Short", e);
  kx_write_key_ulong(&f, v.u16, "UShort", e);
  kx_write_key_int32(&f, v.s32, "CodeRef", e);
  kx_write_key_byte(&f, v.u8, "Byte", e);
  kx_write_key_double(&f, v.real, "MG", e);
  kx_write_key_double(&f, v.negative, "Negative", e);
  kx_write_key_char(&f, v.yes, "Yes", e);
  kx_write_key_char(&f, v.no, "No", e);
  kx_write_key_bool_array(&f, v.flags, 4, "Flags", e);
  kx_write_key_short_array(&f, v.shorts, 3, "Shorts", e);
  kx_write_key_int_array(&f, v.ints, 3, "Ints", e);
  kx_write_key_string(&f, v.text, "Text", e);
  kx_write_key_string_blanks(&f, v.blanks, "Blanks", e);
  kx_write_key_quoted_if_ok(&f, v.quoted, "Quoted", e);
  // ReadAll has no reader for this key and would pass over such a line silently; only the
  // comparison with the golden file can notice one.
  kx_write_key_int_array(&f, v.ints, 0, "NotWritten", e);
}

// Lines are matched by key. UShort and CodeRef both read into s32, so the later line wins: 65535
// first, then 123456. The u16 field therefore stays 0 and is not compared.
Values ReadAll(kx_file_id& f, kxerror& e) {
  Values v;
  bool atEnd = false;
  TXString line, key, value;
  // The end flag is tested only before the next read, so the line that sets it is still evaluated.
  while (!atEnd && e.is_ok()) {
    e = kx_read_line(&f, line, atEnd);
    if (!kx_split_key_value(line, u'=', key, value)) continue;
    // Each reader returns true only for a key it takes, and the || chain stops there; an unknown
    // key falls through all of them without an error.
    kx_read_extversion(key, value, v.version) || kx_read_key_int(key, "Short", value, v.s16) ||
        kx_read_key_ulong(key, "UShort", value, v.s32) || kx_read_key_ulong(key, "CodeRef", value, v.s32) ||
        kx_read_key_byte(key, "Byte", value, v.u8) || kx_read_key_double(key, "MG", value, v.real) ||
        kx_read_key_double(key, "Negative", value, v.negative) || kx_read_key_bool(key, "Yes", value, v.yes) ||
        kx_read_key_bool(key, "No", value, v.no) || kx_read_key_bool_array(key, "Flags", value, v.flags, 4) ||
        kx_read_key_short_array(key, "Shorts", value, v.shorts, 3) ||
        kx_read_key_int_array(key, "Ints", value, v.ints, 3) || kx_read_key_string(key, "Text", value, v.text) ||
        kx_read_key_string(key, "Blanks", value, v.blanks) || kx_read_key_quoted(key, "Quoted", value, v.quoted);
  }
  // The reader of a blank-encoded text restores its blanks.
  kx_decode_blanks(v.blanks);
  return v;
}

TEST_F(KXSettingsFormatTest, EveryLineTypeMatchesTheGoldenFileAndReadsBack) {
  const Values written = Sample();
  kx_file_id f;
  kxerror e = kx_open_pref_file_write(gHostCallBack, 1, "all types", &f);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  WriteAll(f, written, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  const fs::path file = Pref(0) / "Railings" / "all types.txt";
  // Compares the whole file content, which also pins line ends and number formatting that the
  // readers might tolerate.
  EXPECT_EQ(Read(file), Read(fs::path(YD_TEST_DATA_DIR) / "settings_all_types.txt"));

  e = kx_open_pref_file_read(gHostCallBack, 1, "all types", &f, false);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  Values read = ReadAll(f, e);
  f.close();
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(read.version, 1);
  EXPECT_EQ(read.s16, -12);
  EXPECT_EQ(read.s32, 123456);
  EXPECT_EQ(read.u8, 200);
  EXPECT_EQ(read.real, 1.5);
  EXPECT_EQ(read.negative, -1234567.125);
  EXPECT_TRUE(read.yes);
  EXPECT_FALSE(read.no);
  // The 7 in the sample comes back as 1: a flag row keeps only zero or nonzero.
  EXPECT_EQ(std::vector<int>(read.flags, read.flags + 4), (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(std::vector<int>(read.shorts, read.shorts + 3), (std::vector<int>{10, -5, 300}));
  EXPECT_EQ(std::vector<int>(read.ints, read.ints + 3), (std::vector<int>{-1, 0, 2147483647}));
  EXPECT_EQ(Utf8(read.text), "abc def=ghi");
  EXPECT_EQ(Utf8(read.blanks), "  a b ");
  EXPECT_EQ(Utf8(read.quoted), "<in> side");
}

TEST_F(KXSettingsFormatTest, SplittingAndKeyTests) {
  struct Case {
    const char* line;
    bool split;
    const char* key;
    const char* value;
  };
  // The split is at the first separator, and blanks around key and value go. "a=" is refused with
  // both parts empty while "ab=" gives an empty value; a line without a separator is refused too,
  // but its trimmed text is still left in the key.
  const Case cases[] = {
      {"MG =   1.5", true, "MG", "1.5"}, {"Key=abc def", true, "Key", "abc def"}, {"a=b=c", true, "a", "b=c"},
      {"a=", false, "", ""},            {"ab=", true, "ab", ""},                 {"  no separator ", false, "no separator", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TXString key, value;
    EXPECT_EQ(kx_split_key_value(c.line, u'=', key, value), c.split);
    EXPECT_EQ(Utf8(key), c.key);
    EXPECT_EQ(Utf8(value), c.value);
  }
  int16_t s = 0;
  // Keys are compared with their case.
  EXPECT_FALSE(kx_read_key_int("mg", "MG", "3", s));
  // The literal is broken before the last "e" because a hex escape takes every hex digit that
  // follows; joined, \x9F would swallow the letter.
  EXPECT_TRUE(kx_read_key2_short("Schriftgr\xC3\xB6\xC3\x9F" "e", "Schriftgroesse", "Schriftgr??e", "12", s));
  EXPECT_EQ(s, 12);
}

TEST_F(KXSettingsFormatTest, ReadersTakeWhatTheirRuleAllows) {
  struct BoolCase {
    const char* value;
    bool taken;
    bool result;
  };
  // The flag starts as true, so a result of true in a row that is not taken means the reader left
  // it alone, and "n" is the row that proves a write.
  for (const BoolCase& c : {BoolCase{"J", true, true}, BoolCase{"ja", true, true}, BoolCase{"Yes", true, true},
                            BoolCase{"n", true, false}, BoolCase{"1", false, true}, BoolCase{"", false, true}}) {
    SCOPED_TRACE(c.value);
    bool flag = true;
    EXPECT_EQ(kx_read_key_bool("K", "K", c.value, flag), c.taken);
    EXPECT_EQ(flag, c.result);
  }
  uint8_t byte = 0;
  // Unlike a flag row, this reader keeps the number itself: 2 stays 2.
  kx_read_key_bool_or_number("K", "K", "2", byte);
  EXPECT_EQ(byte, 2);
  double real = 7;
  // An empty value is not taken, and the target keeps its old 7.
  EXPECT_FALSE(kx_read_key_double("K", "K", "", real));
  EXPECT_EQ(real, 7);
  // The fraction is cut toward zero: -2.9 gives -2, where rounding down would give -3.
  kx_read_key2_double_int("K", "K", "", "-2.9", real);
  EXPECT_EQ(real, -2.0);
  int32_t row[4] = {};
  // Empty pieces are skipped and do not hold a place, so 2 lands at index 1. The row started as
  // zeros, so the reader itself fills the unused rest with -9876.
  EXPECT_TRUE(kx_read_key_int_array("K", "K", "1,,2,", row, 4));
  EXPECT_EQ(std::vector<int>(row, row + 4), (std::vector<int>{1, 2, -9876, -9876}));
  TXString quoted;
  kx_read_key_quoted("K", "K", "<>", quoted);
  EXPECT_TRUE(quoted.IsEmpty());
  // A value without brackets is taken as it stands.
  kx_read_key_quoted("K", "K", "plain", quoted);
  EXPECT_EQ(Utf8(quoted), "plain");
  // A number too large for 32 bits reads as the limit, never as garbage.
  int32_t big = 0;
  kx_read_key_ulong("K", "K", "99999999999999999999", big);
  EXPECT_EQ(big, 2147483647);
}

TEST_F(KXSettingsFormatTest, IntegerListFiles) {
  const int32_t values[3] = {4, -5, 6};
  kxerror e;
  kx_write_int_list_file(e, gHostCallBack, -1, 2, 7, values, 3);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Read(Pref(0) / "KX Dialog Settings.txt"), "\xEF\xBB\xBFKXEXTVERSION = 7\r\n3\r\n4\r\n-5\r\n6\r\n");

  // The count goes in as the room in the row and comes back as the number in the file, here 10 and
  // then 3.
  int32_t version = 0, read[10] = {}, count = 10;
  kx_read_int_list_file(e, gHostCallBack, -1, 2, version, read, count);
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(version, 7);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::vector<int>(read, read + 3), (std::vector<int>{4, -5, 6}));

  struct Case {
    const char* content;
    int32_t room;
    int32_t count;
    int32_t version;
    bool failed;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"KXEXTVERSION = 1\n12\n1\n", 10, 12, 1, true, {}},           // more than the room
      {"no header\n2\n8\n9\n", 10, 2, -1, false, {8, 9}},          // no header: the count still comes from line 2
      {"KXEXTVERSION = 2\n3\n8\n", 10, 3, 2, false, {8, 0, 0}},   // truncated: missing lines read as 0
      {"KXEXTVERSION = 2\n-4\n8\n", 10, 0, 2, false, {}},          // a negative count reads nothing
      {"KXEXTVERSION = 2\n2\n8\n9\n", 0, 0, -1, false, {}},        // no room: no line is read
  };
  // The row and the version are shared by all cases, so leftovers would show: the second case
  // leaves 9 at index 1, and the truncated third must overwrite it with 0. Likewise -1 must be set
  // by the reader, even when it has no room.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // These texts have bare line feeds and no byte order mark, unlike the file written above; the
    // reader takes both forms.
    Write(Pref(0) / "KX Dialog Settings.txt", c.content);
    kxerror r;
    int32_t n = c.room;
    kx_read_int_list_file(r, gHostCallBack, -1, 2, version, read, n);
    EXPECT_EQ(r.failed(), c.failed) << Describe(r);
    if (c.failed) {
      EXPECT_TRUE(r.is_error(TXString(kKXFileErrors), 41));
    }
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(version, c.version);
    // After the failure n is 12 while the row holds 10, so read + n would point past its end.
    if (!c.failed) {
      EXPECT_EQ(std::vector<int>(read, read + n), c.values);
    }
  }

  // Without a row the version and the count are still read.
  Write(Pref(0) / "KX Dialog Settings.txt", "KXEXTVERSION = 5\n2\n8\n9\n");
  kx_file_id f;
  kxerror r = kx_open_pref_file_read(gHostCallBack, -1, "KX Dialog Settings", &f, true);
  ASSERT_TRUE(r.is_ok()) << Describe(r);
  int32_t n = 10;
  // The last case left -1 here; the reset makes sure that the 5 comes from this file.
  version = 0;
  // This variant works on an open file, so the caller opens and closes it. The room must still be
  // given although there is no row.
  kx_read_int_list_lines(r, gHostCallBack, &f, version, nullptr, n);
  f.close();
  EXPECT_TRUE(r.is_ok()) << Describe(r);
  EXPECT_EQ(version, 5);
  EXPECT_EQ(n, 2);
}

TEST_F(KXSettingsFormatTest, WritersAndRowReadersShareTheModulesBuffers) {
  kx_file_id f;
  kxerror e = kx_open_pref_file_write(gHostCallBack, 1, "buffers", &f);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  kx_write_key_int32(&f, 123456, "CodeRef", e);
  // The buffer holds the last line written, without its line end, and the next writer replaces it.
  EXPECT_EQ(Utf8(kx_settings_line_buffer), "CodeRef = 123456");
  kx_write_key_quoted(&f, "q", "Quoted", e);
  EXPECT_EQ(Utf8(kx_settings_line_buffer), "Quoted = <q>");
  const int32_t values[2] = {4, -5};
  kx_write_int_list_lines(e, gHostCallBack, &f, 3, values, 2);
  // The version, the count and each value are lines of their own, so the last value is what
  // remains.
  EXPECT_EQ(Utf8(kx_settings_line_buffer), "-5");
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  // The literal is split after the byte order mark because the C of CodeRef is a hex digit and
  // would be drawn into the escape.
  EXPECT_EQ(Read(Pref(0) / "Railings" / "buffers.txt"),
            "\xEF\xBB\xBF" "CodeRef = 123456\r\nQuoted = <q>\r\nKXEXTVERSION = 3\r\n2\r\n4\r\n-5\r\n");

  int16_t row[4] = {};
  EXPECT_TRUE(kx_read_key_short_array("K", "K", "1,,22,", row, 4));
  // The empty piece after the last comma does not replace the last number in the buffer.
  EXPECT_EQ(Utf8(kx_settings_piece_buffer), "22");
  EXPECT_EQ(std::vector<int>(row, row + 4), (std::vector<int>{1, 22, -9876, -9876}));

  // Without a row a reader still takes its own key, and only that.
  EXPECT_TRUE(kx_read_key_int_array("K", "K", "1,2", nullptr, 4));
  EXPECT_FALSE(kx_read_key_int_array("L", "K", "1,2", nullptr, 4));
  EXPECT_TRUE(kx_read_key_bool_array("K", "K", "101", nullptr, 3));
  EXPECT_FALSE(kx_read_key_bool_array("L", "K", "101", nullptr, 3));
}

}  // namespace
}  // namespace kxtest
