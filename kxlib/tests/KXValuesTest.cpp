// The value layer's small records and texts: the number format (texts and
// its settings section), the numbering value, fractions (against Python's
// fractions), the code-page table (against iconv and Python's codecs), the
// buffer and blank routines and text wrapping.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxfileid.h"
#include "kx/kxnumberformat.h"
#include "kx/kxlinefields.h"
#include "kx/kxnumbering.h"
#include "kx/kxpreffiles.h"
#include "kx/kxtextutils.h"

namespace kxtest {
namespace {

std::string Peer(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

using KXValuesTest = KXSettingsFileTest;

// ---- number format ----

struct FormatCase {
  int32_t code, mode, flags;
  double value;
  const char* text;
};

TEST_F(KXValuesTest, NumberFormatTexts) {
  const FormatCase cases[] = {
      // defaults: one decimal, neither zero
      {3, 1, 0, 2.5, "2.5"},
      {3, 1, 0, 0.26, ".3"},
      {3, 1, 0, 3.0, "3"},
      {3, 1, 0, 0.0, "."},
      {3, 1, 0, -0.5, "-.5"},
      {3, 1, 0, 10.5, "10.5"},
      {4, 4, 0, 0.5, "0.50"},
      {4, 1, 0, 0.5, ".5"},
      {4, 2, 0, 0.5, ".50"},
      {4, 3, 0, 1.5, "1.5"},
      {5, 3, 0, 1.0, "1"},
      {2, 1, 0, 2.5, "3"},
      {2, 1, 0, -2.5, "-2"},
      {2, 1, 0, -9876.0, ""},
      // signs
      {3, 3, 8 | 32, 1.0, "+1"},
      {3, 3, 8 | 32, 0.0, "\u00B10"},
      {3, 3, 8 | 32, -1.0, "-1"},
      {3, 3, 8 | 32 | 128, -1.0, "1"},
      {3, 3, 128, -2.26, "2.3"},
      // grouping (the test locale groups with ',')
      {2, 1, 1, 1234567.0, "1,234,567"},
      {4, 3, 1, 123.45, "123.45"},
      {4, 3, 1, -1234.5, "-1,234.5"},
      {4, 3, 1, -123.0, "-123"},
  };
  for (const auto& c : cases) {
    kx_zahlenformat f;
    f.set_decimals_code(c.code);
    f.set_zero_mode(c.mode);
    f.m_flags = c.flags;
    TXString out;
    EXPECT_TRUE(f.format_value(c.value, u'.', out).is_ok());
    EXPECT_EQ(Utf8(out), c.text) << c.code << " " << c.mode << " " << c.flags << " " << c.value;
  }
  // With ',' as the decimal character and ',' as the locale's group
  // character nothing is grouped.
  kx_zahlenformat f;
  f.set_decimals_code(4), f.set_zero_mode(4), f.set_grouping(true);
  TXString out;
  f.format_value(1234.5, u',', out);
  EXPECT_EQ(Utf8(out), "1234,50");
  // The older form knows no flags.
  kx_zahlenformat_alt alt;
  alt.format_value(0.26, u',', out);
  EXPECT_EQ(Utf8(out), ",3");
}

TEST_F(KXValuesTest, ThousandsInsertion) {
  const std::pair<const char*, const char*> cases[] = {
      {"1234567.5", "1,234,567.5"}, {"123", "123"}, {"1234", "1,234"}, {"123.45", "123.45"},
      {"12345,678", "12,345,678"},  // a text that holds a group character is grouped left of it
  };
  for (const auto& [in, want] : cases) {
    TXString t(in);
    kx_insert_thousands_separators(u'.', u',', t);
    EXPECT_EQ(Utf8(t), want) << in;
  }
}

TEST_F(KXValuesTest, NumberFormatSwitchesAndForms) {
  kx_zahlenformat f;
  EXPECT_EQ(f.get_decimals_code(), 3);
  EXPECT_EQ(f.get_zero_mode(), 1);
  EXPECT_EQ(f.m_version_external, 250);
  EXPECT_EQ(f.m_flags, 0);
  EXPECT_EQ(f.m_unused9, -9876);
  // The two zero switches are independent halves of the mode.
  const int leadingOn[] = {0, 3, 4, 3, 4, 5}, leadingOff[] = {0, 1, 2, 1, 2, 5};
  const int trailingOn[] = {0, 2, 2, 4, 4, 5}, trailingOff[] = {0, 1, 1, 3, 3, 5};
  for (int mode = 0; mode <= 5; ++mode) {
    f.set_zero_mode(mode), f.set_leading_zero(true);
    EXPECT_EQ(f.get_zero_mode(), leadingOn[mode]);
    f.set_zero_mode(mode), f.set_leading_zero(false);
    EXPECT_EQ(f.get_zero_mode(), leadingOff[mode]);
    f.set_zero_mode(mode), f.set_trailing_zeros(true);
    EXPECT_EQ(f.get_zero_mode(), trailingOn[mode]);
    f.set_zero_mode(mode), f.set_trailing_zeros(false);
    EXPECT_EQ(f.get_zero_mode(), trailingOff[mode]);
  }
  EXPECT_EQ(kx_zahlenformat::decode_decimals(1), -1);
  EXPECT_EQ(kx_zahlenformat::decode_decimals(0), -1);
  EXPECT_EQ(kx_zahlenformat::decode_decimals(5), 3);
  EXPECT_EQ(kx_zahlenformat::encode_decimals(-1), 1);
  EXPECT_EQ(kx_zahlenformat::encode_decimals(2), 4);
  // Inverted views.
  f.reset();
  EXPECT_TRUE(f.shows_minus());
  f.set_shows_minus(false);
  EXPECT_EQ(f.m_flags, 128);
  f.set_ignores_document_units(false);
  EXPECT_TRUE(f.uses_document_units());
  EXPECT_EQ(f.m_flags, 128 | 64);
  f.set_unit_space(true), f.set_sia_notation(true), f.set_sia_variant(true);
  EXPECT_EQ(f.m_flags, 128 | 64 | 256 | 2 | 4);
  // A negative flag word counts as no flag.
  f.m_flags = -1;
  EXPECT_FALSE(f.has_grouping());
  // The older form: word 4 spare on the way there, flags 0 on the way back.
  f.reset();
  f.set_decimals_code(6), f.set_zero_mode(2), f.m_flags = 9, f.m_unused5 = 17;
  kx_zahlenformat_alt alt;
  EXPECT_TRUE(f.to_alt(&alt).is_ok());
  EXPECT_EQ(alt.m_flags, -9876);
  EXPECT_EQ(alt.m_anz_nk_ind, 6);
  EXPECT_EQ(alt.m_unused5, 17);
  kx_zahlenformat back;
  back.m_flags = 5;
  back.from_alt(&alt);
  EXPECT_EQ(back.m_flags, 0);
  EXPECT_EQ(back.m_nullen_ind, 2);
  EXPECT_EQ(back.m_unused5, 17);
  back.from_alt(nullptr);
  EXPECT_EQ(back.m_anz_nk_ind, 3);
  alt.swap_bytes();
  EXPECT_EQ(alt.m_anz_nk_ind, 0x06000000);
  EXPECT_EQ(uint32_t(alt.m_flags), 0x6CD9FFFFu);
  alt.swap_bytes();
  EXPECT_EQ(alt.m_flags, -9876);
}

TEST_F(KXValuesTest, NumberFormatSection) {
  kx_zahlenformat f;
  f.set_decimals_code(5), f.set_zero_mode(4), f.m_version_zf = 2, f.m_flags = 8;
  const std::string text = Written([&](kx_file_id* file, kxerror& e) { f.write(file, e); });
  EXPECT_EQ(text, Read(fs::path(YD_TEST_DATA_DIR) / "values" / "numberformat.txt"));
  kx_file_id in;
  Lines(text, in);
  TXString start;
  bool atEnd = false;
  kx_read_line(&in, start, atEnd);
  kx_zahlenformat back;
  kxerror e;
  back.read(&in, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.m_anz_nk_ind, 5);
  EXPECT_EQ(back.m_nullen_ind, 4);
  EXPECT_EQ(back.m_version_zf, 2);
  EXPECT_EQ(back.m_flags, 0);  // the flag word is not stored
  in.close();

  // VersionZF 0 reads as 1; other keys are ignored; the older form keeps
  // -9876 in word 4.
  kx_file_id low;
  Lines("Wert NK-Stellen = 6\nFarbe = 3\nVersionZF = 0\n< Z a h l e n f o r m a t <\nWert Nullen = 4\n", low);
  kx_zahlenformat_alt alt;
  kxerror e2;
  alt.read(&low, e2);
  EXPECT_TRUE(e2.is_ok()) << Describe(e2);
  EXPECT_EQ(alt.m_anz_nk_ind, 6);
  EXPECT_EQ(alt.m_version_zf, 1);
  EXPECT_EQ(alt.m_nullen_ind, 1);  // after the end line nothing is read
  EXPECT_EQ(alt.m_flags, -9876);
  low.close();

  // A key without '=' is error 69 naming the line; what came before stays.
  kx_file_id bad;
  Lines("Wert NK-Stellen = 7\nWert Nullen\nVersion = 3\n", bad);
  kxerror e3;
  back.read(&bad, e3);
  EXPECT_TRUE(e3.failed());
  EXPECT_EQ(Describe(e3), Describe([] {
              kxerror x;
              x.set_file_error_69(TXString("Wert Nullen"));
              return x;
            }()));
  EXPECT_EQ(back.m_anz_nk_ind, 7);
  EXPECT_EQ(back.m_version_external, 250);
  bad.close();

  // A file that ends before the end line reads without an error; a reader
  // given an error does nothing.
  kx_file_id cut;
  Lines("Wert Nullen = 2", cut);
  kxerror e4;
  back.read(&cut, e4);
  EXPECT_TRUE(e4.is_ok());
  EXPECT_EQ(back.m_nullen_ind, 2);
  back.read(&cut, e3);
  EXPECT_EQ(back.m_nullen_ind, 2);
  cut.close();
}

// ---- numbering ----

TEST_F(KXValuesTest, NumberingTexts) {
  const std::tuple<int32_t, int16_t, const char*> toText[] = {
      {0, 3, "A"},      {25, 3, "Z"},   {26, 3, "AA"}, {27, 3, "AB"}, {701, 3, "ZZ"}, {702, 3, "AAA"},
      {18278, 3, "AAAA"}, {-3, 3, "A"}, {26, 2, "aa"}, {7, 1, "7"},  {-7, 1, "-7"}, {5, 9, ""},
      {-9876, 1, ""},   {5, 4, ""},     {321272406, 3, "AAAAAAA"},   {321272407, 3, "AAAAAAB"}, {321272408, 3, ""},
  };
  for (const auto& [v, s, want] : toText) {
    TXString out("x");
    kx_nummer_to_text(v, s, out);
    EXPECT_EQ(Utf8(out), want) << v << " " << s;
  }
  struct Read {
    const char* text;
    bool ok;
    int32_t value;
    int16_t style, width;
  };
  const Read reads[] = {
      {"007", true, 7, 1, 3}, {"000", true, 0, 1, 3},   {"0", true, 0, 1, 0},     {"-5", true, -5, 1, 0},
      {"12", true, 12, 1, 0}, {"AB", true, 27, 3, 0},   {"ab", true, 27, 2, 0},   {"ZZ", true, 701, 3, 0},
      {"AAAAA", true, 475254, 3, 0}, {"Ab", false, 0, 0, 0}, {"A1", false, 0, 0, 0}, {"ABCDEF", false, 0, 0, 0},
      {"1.5", false, 0, 0, 0}, {"", false, 0, 0, 0},   {"-0", false, 0, 0, 0},   {"-", false, 0, 0, 0},
  };
  for (const auto& r : reads) {
    int32_t value = -1;
    int16_t style = -1, width = -1;
    EXPECT_EQ(kx_text_to_nummer(TXString(r.text), value, style, width), r.ok) << r.text;
    if (!r.ok) continue;
    EXPECT_EQ(value, r.value) << r.text;
    EXPECT_EQ(style, r.style) << r.text;
    EXPECT_EQ(width, r.width) << r.text;
  }
  // Every letter text reads back to its number.
  for (int32_t v : {0, 25, 26, 675, 701, 702, 703, 18277, 18278, 475253, 475254, 12356629}) {
    TXString t;
    kx_nummer_to_text(v, 3, t);
    int32_t value = -1;
    int16_t style = 0, width = 0;
    EXPECT_TRUE(kx_text_to_nummer(t, value, style, width)) << v;
    EXPECT_EQ(value, v) << Utf8(t);
  }
}

TEST_F(KXValuesTest, NumberingRecord) {
  kx_nummerierung n;
  EXPECT_EQ(n.get_value(), -9876);
  EXPECT_EQ(n.get_style(), 9);
  EXPECT_FALSE(n.has_valid_style());
  n.set_value(7), n.set_style(1), n.m_width = 3;
  TXString out;
  n.format(out);
  EXPECT_EQ(Utf8(out), "007");
  n.set_value(-7);
  n.format(out);
  EXPECT_EQ(Utf8(out), "-7");
  n.set_value(1234), n.format(out);
  EXPECT_EQ(Utf8(out), "1234");
  // Stepping needs a step and a style.
  n.set_value(5);
  n.step_forward();
  EXPECT_EQ(n.get_value(), 5);
  n.set_step(3);
  n.step_forward();
  EXPECT_EQ(n.get_value(), 8);
  n.step_back(), n.step_back();
  EXPECT_EQ(n.get_value(), 2);
  n.m_style = 9;
  n.step_forward();
  EXPECT_EQ(n.get_value(), 2);
  bool stepMissing = true, valueMissing = true;
  EXPECT_TRUE(n.is_complete(stepMissing));
  EXPECT_FALSE(stepMissing);
  kx_nummerierung fresh;
  fresh.set_value(1);
  EXPECT_FALSE(fresh.is_complete(stepMissing));
  EXPECT_TRUE(stepMissing);
  fresh.check(valueMissing, stepMissing);
  EXPECT_TRUE(stepMissing);
  EXPECT_FALSE(valueMissing);
  fresh.set_value(-9876), fresh.set_step(1);
  fresh.check(valueMissing, stepMissing);
  EXPECT_TRUE(valueMissing);
  EXPECT_FALSE(stepMissing);
  // Reading into the record: style and width from the text; a record with
  // a style of its own other than 1 to 3 and 9 keeps only the width.
  kx_nummerierung r;
  EXPECT_TRUE(r.set_from_text(TXString("AB")));
  EXPECT_EQ(r.get_value(), 27);
  EXPECT_EQ(r.get_style(), 3);
  r.m_style = 5;
  EXPECT_TRUE(r.set_from_text(TXString("007")));
  EXPECT_EQ(r.get_value(), 7);
  EXPECT_EQ(r.get_style(), 9);
  EXPECT_EQ(r.m_width, 3);
  r.m_style = 5;
  r.set_style(2);
  EXPECT_EQ(r.get_style(), 9);
  r.set_style(2);
  EXPECT_EQ(r.get_style(), 2);
  EXPECT_FALSE(r.set_from_text(TXString("A1")));
  EXPECT_EQ(r.get_value(), -9876);
  EXPECT_EQ(r.get_style(), 9);
  EXPECT_EQ(r.m_width, 3);
}

// ---- fractions ----

TEST_F(KXValuesTest, FractionTexts) {
  const std::pair<double, const char*> cases[] = {
      {0.75, "3/4"},   {1.5, "1 1/2"},   {2.0, "2"},   {0.333, "1/3"}, {0.33, ""},     {0.3, "3/10"},
      {0.1428, ""},    {-2.5, "-2 1/2"}, {-2.0, "-2"}, {0.0, ""},      {-9876.0, ""},  {0.0625, "1/16"},
      {3.95, "3 19/20"}, {0.5012, "1/2"},
  };
  std::string args;
  for (const auto& [v, want] : cases) {
    TXString out("x");
    kx_real_fraction_text(v, out);
    EXPECT_EQ(Utf8(out), want) << v;
    if (v != -9876.0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, " %.6g", v);
      args += buf;
    }
  }
  // The same fractions as Python's exact arithmetic finds.
  std::istringstream py(Peer("/usr/bin/python3 " + std::string(YD_TEST_DATA_DIR) + "/values/fraction_peer.py" + args));
  std::string value, a, b;
  int lines = 0;
  while (py >> value >> a) {
    ++lines;
    int n = 0, d = 0;
    const bool found = kx_real_to_fraction(std::stod(value), n, d);
    if (a == "none") {
      EXPECT_FALSE(found) << value;
      continue;
    }
    py >> b;
    EXPECT_TRUE(found) << value;
    EXPECT_EQ(n, std::stoi(a)) << value;
    EXPECT_EQ(d, std::stoi(b)) << value;
  }
  EXPECT_EQ(lines, int(std::size(cases)) - 1);

  int n = 6, d = 8;
  kx_reduce_fraction(n, d);
  EXPECT_EQ(std::make_pair(n, d), std::make_pair(3, 4));
  n = -4, d = 6;
  kx_reduce_fraction(n, d);
  EXPECT_EQ(std::make_pair(n, d), std::make_pair(-2, 3));
  n = 5, d = 0;
  kx_reduce_fraction(n, d);
  EXPECT_EQ(std::make_pair(n, d), std::make_pair(5, 0));
  n = 36, d = 48;
  kx_reduce_fraction(n, d);
  EXPECT_EQ(std::make_pair(n, d), std::make_pair(3, 4));
  TXString out;
  kx_fraction_text(-3, 4, out);
  EXPECT_EQ(Utf8(out), "-3/4");
  kx_fraction_text(7, 0, out);
  EXPECT_EQ(Utf8(out), "");
  kx_positive_real_fraction_text(0.142, out);
  EXPECT_EQ(Utf8(out), "0.142");
  kx_positive_real_fraction_text(1.25, out);
  EXPECT_EQ(Utf8(out), "1 1/4");
  kx_positive_real_fraction_text(-1, out);
  EXPECT_EQ(Utf8(out), "");
  kx_positive_real_text(2.345, out);
  EXPECT_EQ(Utf8(out), "2.35");
  kx_positive_real_text(-0.1, out);
  EXPECT_EQ(Utf8(out), "");
  kx_positive_int_text(12, out);
  EXPECT_EQ(Utf8(out), "12");
  kx_positive_int_text(-1, out);
  EXPECT_EQ(Utf8(out), "");
}

// ---- code pages ----

// The Unicode code point of one byte in an iconv code page, -1 without one.
int IconvPoint(const char* codepage, int byte) {
  iconv_t cd = iconv_open("UTF-32LE", codepage);
  if (cd == (iconv_t)-1) return -2;
  char in = char(byte);
  uint32_t point = 0;
  char* ip = &in;
  char* op = reinterpret_cast<char*>(&point);
  size_t il = 1, ol = 4;
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  return r == size_t(-1) ? -1 : int(point);
}

TEST_F(KXValuesTest, CodePageTableAgainstIconvAndPython) {
  const kx_codepage_table t;
  EXPECT_EQ(t.mac_to_win(138), 228);
  EXPECT_EQ(t.win_to_mac(228), 138);
  EXPECT_EQ(t.mac_to_win(160), 160);
  EXPECT_EQ(t.mac_to_win(65), 65);
  EXPECT_EQ(t.mac_to_win(300), 300);
  EXPECT_EQ(t.mac_to_win(198), 177);
  EXPECT_EQ(t.win_to_mac(177), 177);
  EXPECT_EQ(t.win_to_mac(183), 225);
  EXPECT_EQ(t.win_to_mac(176), 161);
  EXPECT_EQ(t.win_to_mac(186), 188);
  EXPECT_EQ(t.mac_to_win(219), 164);
  EXPECT_EQ(t.win_to_mac(164), 219);

  // The Windows-1252 code of each Unicode point.
  std::map<int, int> win;
  for (int w = 128; w < 256; ++w)
    if (int p = IconvPoint("CP1252", w); p >= 0) win[p] = w;
  // Mac codes without a pair, and the one-way approximations.
  const std::map<int, int> noPair = {{160, 0}, {181, 0}, {202, 0}, {220, 0}, {221, 0}};
  const std::map<int, int> approx = {{198, 177}, {250, 183}, {251, 176}, {253, 186}};
  std::istringstream py(Peer("/usr/bin/python3 " + std::string(YD_TEST_DATA_DIR) + "/values/codepages.py"));
  int mac = 0, point = 0, pyWin = 0, lines = 0;
  while (py >> mac >> point >> pyWin) {
    ++lines;
    // glibc's MACINTOSH agrees with Python's mac_roman except at 0xC6 (the
    // increment sign) and 0xF0 (a private-use point in Python). Both give
    // the euro sign at 0xDB, where the table keeps the older currency sign.
    const int glibc = IconvPoint("MACINTOSH", mac);
    if (mac != 0xC6 && mac != 0xF0) {
      EXPECT_EQ(glibc, point) << mac;
    }
    const int mapped = t.mac_to_win(mac);
    if (approx.count(mac)) {
      EXPECT_EQ(mapped, approx.at(mac));
    } else if (noPair.count(mac)) {
      EXPECT_EQ(mapped, mac);
    } else if (mac == 0xDB) {
      EXPECT_EQ(mapped, win.at(0xA4)) << "the currency sign";
    } else {
      EXPECT_EQ(pyWin, win.count(point) ? win.at(point) : -1) << mac;
      EXPECT_EQ(mapped, pyWin < 0 ? mac : pyWin) << mac;
      if (pyWin >= 0) {
        EXPECT_EQ(t.win_to_mac(pyWin), mac) << mac;
      }
    }
  }
  EXPECT_EQ(lines, 128);
}

// ---- small text routines ----

TEST_F(KXValuesTest, BuffersAndBlanks) {
  char c[8] = "zzzzzzz";
  int pos = 0;
  for (char ch : {'a', 'b', 'c', 'd'}) kx_cbuf_append_char(ch, 4, c, &pos);
  EXPECT_EQ(pos, 3);
  EXPECT_STREQ(c, "abc");
  pos = 0;
  kx_cbuf_append("hello", 4, c, &pos);
  EXPECT_STREQ(c, "hel");
  kx_cbuf_append(nullptr, 4, c, &pos);
  EXPECT_EQ(pos, 3);
  unsigned char p[8] = {};
  int len = 0;
  const unsigned char src[] = {3, 'x', 'y', 'z'};
  kx_pstr_append(src, 4, p, &len);
  kx_pstr_append(src, 4, p, &len);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), 4), "xyzx");
  // A full length byte stops the text even in a larger buffer.
  unsigned char full[301] = {};
  int fullLength = 0;
  for (int i = 0; i < 260; ++i) kx_pstr_append_char('q', 300, full, &fullLength);
  EXPECT_EQ(fullLength, 255);
  EXPECT_EQ(full[0], 255);
  EXPECT_EQ(full[255], 'q');
  EXPECT_EQ(full[256], 0);

  TXString t("Ab ab AB");
  kx_replace_all(t, TXString("ab"), TXString("c"));
  EXPECT_EQ(Utf8(t), "c c c");
  TXString l("a long text");
  kx_replace_all_limited(l, TXString("x"), TXString("y"), 1);
  EXPECT_EQ(Utf8(l), "");
  TXString l5("abcdefg");
  kx_replace_all_limited(l5, TXString("q"), TXString("y"), 5);
  EXPECT_EQ(Utf8(l5), "abc");
  TXString kept("keep");
  kx_assign_if_not_empty("", kept);
  EXPECT_EQ(Utf8(kept), "keep");
  kx_assign_or_clear("", kept);
  EXPECT_EQ(Utf8(kept), "");
  TXString s("  ab   ");
  EXPECT_EQ(kx_count_leading_spaces(s), 2);
  EXPECT_EQ(kx_count_trailing_spaces(s), 3);
  EXPECT_EQ(kx_count_leading_spaces(TXString("   ")), 3);
  TXString padded("x");
  kx_pad_spaces(padded, 2, -1);
  EXPECT_EQ(Utf8(padded), "  x");
  EXPECT_FALSE(kx_is_all_digits(TXString()));
  EXPECT_TRUE(kx_is_all_digits(TXString("0123")));
  EXPECT_FALSE(kx_is_all_digits(TXString("12a")));
  EXPECT_TRUE(kx_is_ascii_letter(u'z'));
  EXPECT_FALSE(kx_is_ascii_letter(u'\u00E4'));
  EXPECT_EQ(kx_octal_digits(755), 493);
  EXPECT_EQ(kx_byte_value(0x1FF), 255);
  const double a = 1.0, b = 1.0 + 1e-11;
  EXPECT_TRUE(kx_is_equal_ptr(&a, &b));
  EXPECT_FALSE(kx_is_equal_ptr(&a, nullptr));
}

TEST_F(KXValuesTest, TextWrapping) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"aaaa bbbb cccc dddd", 9, "aaaa bbbb\ncccc dddd"},
      {"short text", 3, "short text"},        // 10 characters
      {"aaaa bbbb cccc", 20, "aaaa bbbb cccc"},  // not longer than the width
      {"aa bb cc dd ee ff gg", 5, "aa bb\ncc\ndd\nee\nff gg"},  // a line starts at its break blank
      {"averyveryverylongword and more", 5, "averyveryverylongword\nand more"},
  };
  for (const auto& [in, width, want] : cases) {
    std::string text = in;
    kx_wrap_text(text.data(), int16_t(width));
    EXPECT_EQ(text, want) << in;
  }
  std::string many;
  for (int i = 0; i < 41; ++i) many += "ab ";
  std::string copy = many;
  kx_wrap_text(copy.data(), 4);
  EXPECT_EQ(copy, many);
}

TEST_F(KXValuesTest, FontSizeWithoutTheCoreLibrary) {
  int16_t size = 0;
  kx_ask_font_size(cb(), 12, size);
  EXPECT_EQ(size, 12);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

std::vector<std::string> Fields(const kx_line_fields& f, const TXString& line) {
  std::vector<std::string> out;
  for (int16_t i = 0; i < f.field_count(); ++i) {
    TXString t;
    f.field_text(line, i, t);
    out.push_back(Utf8(t));
  }
  return out;
}

TEST(KXLineFields, Separators) {
  using V = std::vector<std::string>;
  const std::tuple<const char*, int16_t, V> cases[] = {
      {"a;b,c,d", 44, V{"a;b", "c", "d"}},
      {"a;b;c,d", 59, V{"a", "b", "c,d"}},
      {"a,b;c", 59, V{"a,b", "c"}},  // as many commas as semicolons: semicolons
      {"a\tb,c", 9, V{"a", "b,c"}},
      {"\"one\",\"two\"", 34, V{"one", "two"}},
      {"x,\"one\" \"two\"", 44, V{"x", "\"one\" \"two\""}},
      {"plain", 9, V{"plain"}},
      {"a,,b", 44, V{"a", "", "b"}},
      {"\"one\" \"two\"", 34, V{"one", "two"}},
      {"\"only\"", 9, V{"\"only\""}},  // one pair of quotes is no split
  };
  for (const auto& [line, sep, want] : cases) {
    kx_line_fields f;
    EXPECT_TRUE(f.split(TXString(line)));
    EXPECT_EQ(f.separator(), sep) << line;
    EXPECT_EQ(Fields(f, TXString(line)), want) << line;
  }
  std::string many = "a";
  for (int i = 0; i < 51; ++i) many += ",b";
  kx_line_fields f;
  f.split(TXString(many));
  EXPECT_EQ(f.field_count(), 1);
  EXPECT_EQ(f.field_end(0), int16_t(many.size() - 1));
  EXPECT_FALSE(f.split(TXString()));
  EXPECT_EQ(f.field_count(), 0);
  // Forty-nine commas make fifty fields; fifty commas would make 51, and
  // the fiftieth field then runs to the end of the line.
  std::string fifty = "a";
  for (int i = 0; i < 49; ++i) fifty += ",b";
  f.split(TXString(fifty));
  EXPECT_EQ(f.field_count(), 50);
  fifty += ",c";
  f.split(TXString(fifty));
  EXPECT_EQ(f.field_count(), 50);
  TXString last;
  f.field_text(TXString(fifty), 49, last);
  EXPECT_EQ(Utf8(last), "b,c");
}

TEST(KXLineFields, Values) {
  const TXString line("  3,5 ;1e3;12 m; 42 ;-7;j; no ;;x7");
  kx_line_fields f;
  f.split(line);
  ASSERT_EQ(f.separator(), 59);
  double r = 0;
  f.field_real(line, 0, r);
  EXPECT_DOUBLE_EQ(r, 3.5);
  f.field_real(line, 1, r);
  EXPECT_DOUBLE_EQ(r, 1000);
  f.field_real(line, 2, r);
  EXPECT_EQ(r, -9876);
  f.field_real(line, 7, r);
  EXPECT_EQ(r, -9876);
  int32_t i = 0;
  f.field_int(line, 3, i);
  EXPECT_EQ(i, 42);
  f.field_int(line, 4, i);
  EXPECT_EQ(i, -7);
  f.field_int(line, 8, i);
  EXPECT_EQ(i, -9876);
  f.field_int(line, 1, i);
  EXPECT_EQ(i, -9876);
  int16_t s = 0;
  f.field_short(line, 3, s);
  EXPECT_EQ(s, 42);
  bool b = false;
  f.field_bool(line, 5, b);
  EXPECT_TRUE(b);
  f.field_bool(line, 6, b);
  EXPECT_FALSE(b);
  EXPECT_TRUE(f.field_is_blank(7, line));
  EXPECT_TRUE(f.field_is_blank(99, line));
  EXPECT_FALSE(f.field_is_blank(0, line));
  // Positions outside the two tables read -1 and write nothing.
  EXPECT_EQ(f.field_start(-1), -1);
  EXPECT_EQ(f.field_end(50), -1);
  f.set_field_start(50, 3);
  f.set_field_end(-2, 3);
  EXPECT_EQ(f.field_start(50), -1);
  EXPECT_EQ(f.field_end(-2), -1);
  f.set_field_start(1, 0);
  TXString t;
  f.field_text(line, 1, t);
  EXPECT_EQ(Utf8(t), "  3,5 ;1e3");
  // Inside the tables the positions are the caller's whatever the count:
  // stored beyond it, they are there once the count is raised.
  kx_line_fields g;
  g.set_field_count(2);
  g.set_field_start(9, 4);
  g.set_field_end(9, 6);
  EXPECT_EQ(g.field_start(9), 4);
  EXPECT_EQ(g.field_end(9), 6);
  g.field_text(TXString("abcdefgh"), 9, t);
  EXPECT_EQ(Utf8(t), "");
  g.set_field_count(10);
  g.field_text(TXString("abcdefgh"), 9, t);
  EXPECT_EQ(Utf8(t), "efg");
  // A count beyond the tables reads no field past them.
  g.set_field_count(60);
  g.field_text(TXString("abcdefgh"), 55, t);
  EXPECT_EQ(Utf8(t), "");
}

}  // namespace
}  // namespace kxtest

#include "kx/kxstringfiles.h"
#include "kx/kxstringvalues.h"

namespace kxtest {
namespace {

class KXStringValuesTest : public KXTest {};

TEST_F(KXStringValuesTest, NumbersSwitchesAndTexts) {
  CallBackBlock* cb = gHostCallBack;
  const TXString file("kxtests/Strings/10077 Settings values.ydstrings");
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 1, 10, 20), 12);
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 1, 15, 20), 15);
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 1, 1, 5), 5);
  EXPECT_EQ(kx_string_value_int_ids(cb, 10077, 1, 1, 50), 12);
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 1, 30, 20), 20);  // low above high: high
  EXPECT_DOUBLE_EQ(kx_string_value_real_nr(cb, file, 2, 0, 10), 2.5);
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 3, 7, 9), 7);
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 4, 7, 9), 7);
  EXPECT_DOUBLE_EQ(kx_string_value_real_nr(cb, file, 4, 1.5, 9), 1.5);
  EXPECT_FALSE(kx_string_value_yes_nr(cb, file, 4));
  EXPECT_TRUE(kx_string_value_yes_nr(cb, file, 5));
  EXPECT_TRUE(kx_string_value_yes_ids(cb, 10077, 6));
  EXPECT_FALSE(kx_string_value_yes_nr(cb, file, 7));
  EXPECT_EQ(kx_string_value_int(cb, file, TXString("width"), 0, 100), 12);
  // A missing entry reads its not-found text: 0 within the bounds.
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 99, 3, 9), 3);
  EXPECT_EQ(kx_string_value_int_nr(cb, file, 99, -5, 5), 0);
  EXPECT_FALSE(kx_string_value_yes_nr(cb, file, 99));
  TXString t;
  kx_string_value_text_nr(cb, file, 1, t);
  EXPECT_EQ(Utf8(t), "12");
  kx_string_value_text_nr(cb, file, 3, t);
  EXPECT_EQ(Utf8(t), "");
  kx_string_value_text_nr(cb, file, 4, t);
  EXPECT_EQ(Utf8(t), "KXENDE");
}

TEST_F(KXStringValuesTest, ListFlagsAndNumbers) {
  CallBackBlock* cb = gHostCallBack;
  EXPECT_DOUBLE_EQ(kx_get_string_number(cb, 10077, 9, 1, 500), 12.5);  // spaces, comma, comment
  EXPECT_DOUBLE_EQ(kx_get_string_number(cb, 10077, 2, 0, 10), 2.5);
  EXPECT_DOUBLE_EQ(kx_get_string_number(cb, 10077, 1, 0, 10), 10);  // held at the maximum
  EXPECT_DOUBLE_EQ(kx_get_string_number(cb, 10077, 1, 20, 30), 20);  // and at the minimum
  EXPECT_DOUBLE_EQ(kx_get_string_number(cb, 10077, 4, 1, 500), 1);  // "KXENDE"
  EXPECT_DOUBLE_EQ(kx_get_string_number(cb, 10077, 3, 1, 500), 1);  // nothing before the "/"
  EXPECT_TRUE(kx_get_string_flag(cb, 10077, 5));
  EXPECT_TRUE(kx_get_string_flag(cb, 10077, 6));
  EXPECT_FALSE(kx_get_string_flag(cb, 10077, 7));
  EXPECT_FALSE(kx_get_string_flag(cb, 10077, 99));
}

// Whether an entry was found: a missing entry reads as its not-found text
// and counts as found; only the end marker is not found, and reads empty;
// "kxende" is an ordinary text. The three forms agree.
TEST_F(KXStringValuesTest, FoundUnlessTheEndMarker) {
  CallBackBlock* cb = gHostCallBack;
  const TXString file("kxtests/Strings/10077 Settings values.ydstrings");
  TXString notFound;
  kx_string_not_found_text(file, TXString("99"), notFound);
  ASSERT_FALSE(notFound.IsEmpty());
  struct Case {
    int16_t index;
    std::string text;
    int32_t found;
  };
  const Case cases[] = {
      {1, "12 / Breite in Pixel", 1},
      {4, "", 0},
      {8, "kxende", 1},
      {99, Utf8(notFound), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TXString out("stale");
    int32_t found = -7;
    kx_get_string_found_nr(cb, out, file, c.index, found);
    EXPECT_EQ(Utf8(out), c.text);
    EXPECT_EQ(found, c.found);
    if (c.index != 99) {
      out = TXString("stale");
      found = -7;
      kx_get_string_found_ids(cb, out, 10077, c.index, found);
      EXPECT_EQ(Utf8(out), c.text);
      EXPECT_EQ(found, c.found);
    }
    out = TXString("stale");
    found = -7;
    kx_get_string_found(cb, out, file, TXString::FromInt64(c.index), found);
    EXPECT_EQ(found, c.found);
  }
  int32_t found = -7;
  TXString out;
  kx_get_string_found_ids(cb, out, 10077, 99, found);
  EXPECT_EQ(found, 1);
  EXPECT_FALSE(out.IsEmpty());
  // The text with the end marker emptied keeps the not-found text.
  kx_get_string_or_empty_nr(cb, out, file, 99);
  EXPECT_EQ(Utf8(out), Utf8(notFound));
  kx_get_string_or_empty_nr(cb, out, file, 4);
  EXPECT_EQ(Utf8(out), "");
  // A settings-file name reads empty where the list has no entry.
  kx_get_settings_file_name(cb, out, file, 99);
  EXPECT_EQ(Utf8(out), "");
  kx_get_settings_file_name(cb, out, file, 1);
  EXPECT_EQ(Utf8(out), "12 / Breite in Pixel");
}

}  // namespace
}  // namespace kxtest

#include "kx/kxhostvars.h"
#include "kx/kxstyletexts.h"

namespace kxtest {
namespace {

class KXStyleTextsTest : public KXTest {};

TEST_F(KXStyleTextsTest, NamesAndThicknesses) {
  CallBackBlock* cb = gHostCallBack;
  TXString t;
  kx_get_fill_style_text(cb, 2, t);
  EXPECT_EQ(Utf8(t), "solid");
  kx_get_fill_style_text(cb, 9, t);
  EXPECT_EQ(Utf8(t), "9");
  kx_get_fill_style_text(cb, 0, t);
  EXPECT_EQ(Utf8(t), "0");
  kx_get_fill_style_name(cb, 9, t);
  EXPECT_EQ(Utf8(t), "");
  kx_get_old_pen_fill_type_text(cb, 1, t);
  EXPECT_EQ(Utf8(t), "none");

  // The test locale's decimal separator is '.'.
  const std::tuple<int16_t, int16_t, const char*> cases[] = {
      {0, 500, "12.70 mm"},   // unset preference: millimetres
      {1, 500, "12.70 mm"},   {9, 500, "12.70 mm"},  {2, 500, "500 mils"}, {2, -3, " mils"},
      {3, 500, "36 pt"},      // a whole number through the fraction search
      {3, 20000, "800 pt"},   {3, 0, "1 pt"},        {3, 300, "21 3/5 pt"}, {3, 301, "21.672 pt"},
  };
  for (const auto& [unit, thickness, want] : cases) {
    if (unit) kx_set_preference_short(cb, 50, unit, false);
    kx_get_line_thickness_text(cb, thickness, t);
    EXPECT_EQ(Utf8(t), want) << unit << " " << thickness;
  }
}

}  // namespace
}  // namespace kxtest
