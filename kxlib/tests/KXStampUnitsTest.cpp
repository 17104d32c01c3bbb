// Stamp units: defaults by kind, classes, codes and their factors (against
// the exact definitions), names, copying, the document's units, the SIA
// notation, signs, unit marks, parsing and the host-formatted texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxstampunit.h"
#include "kx/kxhostvars.h"
#include "kx/kxunit.h"

namespace kxtest {
namespace {

// Checks the kxse stamp-unit record by setting its kind, code, decimals code and flags by hand and
// comparing what its methods answer. The expected numbers are worked out from exact inch, metre
// and litre ratios or spelled out as texts. Conversions and formatters that need the document's or
// host's settings get the host call-back from cb(), the others work from the record alone. One
// test also changes a host preference, which outlives the record and so has to be put back.
class KXStampUnitsTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  // The kind goes in before apply_kind_defaults, which picks code, decimals, zeros and flags from
  // it. Tests set their own code or flags after this call, because the defaults would overwrite
  // them.
  static kxse Unit(int32_t kind) {
    kxse u;
    u.m_stempelart = kind;
    u.apply_kind_defaults();
    return u;
  }
};

// The bound is relative, about four and a half double epsilons, so a tiny factor is held as
// tightly as a large one. A wanted value of 0 would demand an exact 0.
void ExpectRelative(double got, double want, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), 1e-15 * std::fabs(want)) << what << ": " << got << " against " << want;
}

TEST_F(KXStampUnitsTest, ResetAndKindDefaults) {
  kxse u;
  EXPECT_EQ(u.m_anz_nk_ind, 4);
  EXPECT_EQ(u.m_nullen_ind, 4);
  EXPECT_EQ(u.m_version_external, 250);
  EXPECT_EQ(u.m_version_zf, 1);
  EXPECT_EQ(u.m_flags, 0);
  EXPECT_EQ(u.m_unused4, -9876);
  EXPECT_EQ(u.m_code, 4);
  EXPECT_TRUE(u.get_show_unit());
  EXPECT_EQ(u.m_stempelart, -1);
  EXPECT_EQ(u.m_groesse_sia_hochgestellt_prozent, 75.0);
  struct Row {
    int32_t kind, code, decimals, zeros;
    bool show;
    int32_t flags;
    double percent;
  };
  // Kinds 1, 13 and 17 keep what the reset gave: code 4, decimals 4, zeros 4, unit shown. The
  // other rows differ from it in at least one column.
  const Row rows[] = {
      {8, 3, 2, 1, false, 0, 75.0},  {13, 4, 4, 4, true, 0, 75.0},  {17, 4, 4, 4, true, 0, 75.0},
      {25, 4, 5, 4, true, 2 | 4 | 8 | 32, 100.0},                   {29, 4, 3, 3, false, 128, 75.0},
      {31, 4, 3, 3, false, 128, 75.0}, {30, 2, 4, 4, true, 0, 75.0}, {1, 4, 4, 4, true, 0, 75.0},
  };
  for (const Row& r : rows) {
    const kxse k = Unit(r.kind);
    EXPECT_EQ(k.m_code, r.code) << r.kind;
    EXPECT_EQ(k.m_anz_nk_ind, r.decimals) << r.kind;
    EXPECT_EQ(k.m_nullen_ind, r.zeros) << r.kind;
    EXPECT_EQ(k.get_show_unit(), r.show) << r.kind;
    EXPECT_EQ(k.m_flags, r.flags) << r.kind;
    EXPECT_EQ(k.m_groesse_sia_hochgestellt_prozent, r.percent) << r.kind;
  }
  // Kind 25 clears 128, kind 29 clears 8 and 32, whatever was set before.
  kxse k;
  // Flags go in as 41 and come out as 129: 8 and 32 are cleared, 128 is set, and bit 1, which the
  // defaults do not own, survives.
  k.m_stempelart = 29, k.m_flags = 8 | 32 | 1;
  k.apply_kind_defaults();
  EXPECT_EQ(k.m_flags, 128 | 1);
  kxse up;
  // The mapping is not idempotent: 1 becomes 2, and a second call would make that 3, so a record
  // must be upgraded once. Codes 0 and 8 have no successor and stay.
  for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 10}, {7, 11}, {8, 8}, {0, 0}}) {
    up.m_code = from;
    up.upgrade_code();
    EXPECT_EQ(up.m_code, to) << from;
  }
  // The free function reports a code without successor as -1, whereas the member leaves such a
  // code in place.
  EXPECT_EQ(kx_upgrade_unit_code(8), -1);
}

TEST_F(KXStampUnitsTest, KindClasses) {
  const int area[] = {1, 3, 5, 13, 15, 16, 18, 21, 27, 28, 32};
  const int sia[] = {2, 4, 6, 7, 8, 9, 10, 11, 12, 19, 22, 24, 25, 26};
  int areas = 0, lengths = 0, volumes = 0, sias = 0;
  // The range runs past both ends, so kinds -1, 0, 33 and 34 must fall in no class. Inside 1 to 32
  // the two checks together force exactly one class per kind, which gives 11 + 19 + 2 = 32.
  for (int16_t k = -1; k <= 34; ++k) {
    const bool a = kx_is_area_kind(k), l = kx_is_length_kind(k), v = kx_is_volume_kind(k);
    EXPECT_LE(int(a) + int(l) + int(v), 1) << k;
    EXPECT_EQ(a, std::find(std::begin(area), std::end(area), k) != std::end(area)) << k;
    EXPECT_EQ(a || l || v, k >= 1 && k <= 32) << k;
    kxse u;
    u.m_stempelart = k;
    EXPECT_EQ(u.is_sia_capable(), std::find(std::begin(sia), std::end(sia), k) != std::end(sia)) << k;
    areas += a, lengths += l, volumes += v, sias += u.is_sia_capable();
  }
  EXPECT_EQ(areas, 11);
  EXPECT_EQ(lengths, 19);
  EXPECT_EQ(volumes, 2);
  EXPECT_EQ(sias, 14);
  // A record of version 0 reads every kind as 1 (an area).
  kxse old;
  // Kind 23 is a volume kind in a current record. Here it is read as an area, so the volume
  // queries fall back to factor 1.0 and host number 6.
  old.m_version_zf = 0, old.m_stempelart = 23;
  EXPECT_FALSE(old.is_volume_kind());
  EXPECT_TRUE(old.is_area_kind());
  EXPECT_EQ(old.volume_factor(), 1.0);
  EXPECT_EQ(old.host_volume_kind(), 6);
  // SIA states.
  kxse s = Unit(4);
  // Possible depends on the kind, active also on the notation flag. Once active, the notation
  // takes over the number options and hides the unit mark.
  EXPECT_TRUE(s.sia_possible());
  EXPECT_FALSE(s.sia_active());
  EXPECT_TRUE(s.not_sia());
  EXPECT_TRUE(s.number_options_enabled());
  s.set_sia_notation(true);
  EXPECT_TRUE(s.sia_active());
  EXPECT_FALSE(s.not_sia());
  EXPECT_FALSE(s.number_options_enabled());
  EXPECT_FALSE(s.effective_show_unit());
  EXPECT_EQ(s.sia_percent(), 75.0);
  s.m_groesse_sia_hochgestellt_prozent = 0;
  EXPECT_TRUE(s.check_sia_percent().is_error(TXString(kKXStampUnitErrors), 7));
  // Document units switch the notation off without clearing its flag, which is why the percent
  // check below still fails on the 0 set above.
  s.set_uses_document_units(true);
  EXPECT_FALSE(s.sia_active());
  EXPECT_FALSE(s.own_units());
  EXPECT_TRUE(s.check_sia_percent().failed());  // flag 64 not looked at
  EXPECT_EQ(s.sia_percent(), 0.0);
  // Codes 10 and 11 are area units, so they pass for area kinds 27 and 13 and are refused for
  // length kind 4 and volume kinds 23 and 30.
  const std::tuple<int16_t, uint16_t, bool> allowed[] = {
      {27, 10, true}, {4, 11, false}, {23, 10, false}, {30, 11, false}, {5, 9, true}, {13, 10, true}, {4, 9, true}};
  for (const auto& [kind, code, want] : allowed) EXPECT_EQ(kx_code_allowed_for_kind(kind, code), want) << kind;
  EXPECT_TRUE(kxse::values_equal(1.0, 1.0 + 5e-11));
  EXPECT_FALSE(kxse::values_equal(1.0, 1.0 + 2e-10));
}

TEST_F(KXStampUnitsTest, FactorsAgainstTheExactDefinitions) {
  // Units per metre of the length codes; an inch is exactly 0.0254 m.
  const double perMetre[] = {0, 1e6, 1e3, 1e2, 1, 1e-3, 1 / 0.0254, 1 / (12 * 0.0254), 1 / (36 * 0.0254)};
  // Codes start at 1, so entry 0 is a filler. Code 3 has 100 units per metre: 100 * 0.0254 = 2.54
  // per inch, 2.54 squared = 6.4516 per square inch, and 10000 per square metre.
  for (int32_t code = 1; code <= 8; ++code) {
    kxse u = Unit(4);
    u.m_code = code;
    const double want = perMetre[code] * 0.0254;
    ExpectRelative(u.length_units_per_inch(), want, "length " + std::to_string(code));
    kxse a = Unit(1);
    a.m_code = code;
    ExpectRelative(a.area_units_per_square_inch(), want * want, "area " + std::to_string(code));
    ExpectRelative(a.square_metres_to_unit(1.0), perMetre[code] * perMetre[code], "m2 " + std::to_string(code));
  }
  // The mile as stored (the exact 1/63360 differs in the 14th digit).
  kxse mile = Unit(4);
  mile.m_code = 9;
  // The stored constant is about 1.1e-15 off in relative terms, just outside ExpectRelative's
  // bound, so it is compared with its own literal and then with 63360 at a wider tolerance.
  EXPECT_EQ(mile.length_units_per_inch(), 1.57828282828283e-5);
  EXPECT_NEAR(mile.length_units_per_inch() * 63360, 1.0, 1e-13);
  kxse are = Unit(1);
  are.m_code = 10;
  ExpectRelative(are.to_square_metres(1.0), 100.0, "are");
  are.m_code = 11;
  ExpectRelative(are.to_square_metres(1.0), 10000.0, "hectare");
  are.m_code = 4;
  ExpectRelative(are.to_square_metres(1.0), 1.0, "square metre");
  // Volumes: cubic metres in one unit.
  const double perCubicMetre[] = {0, 1e3, 1, 1e3, 1e6, 1e9, 0, 1 / std::pow(0.0254, 3), 1 / std::pow(12 * 0.0254, 3),
                                  1 / std::pow(36 * 0.0254, 3)};
  // Volume codes have their own numbering: 2 is the cubic metre and 4 the cubic centimetre, while
  // length code 4 is the metre. Entry 6 is a filler for the gallon, checked separately below.
  for (int32_t code = 1; code <= 9; ++code) {
    if (code == 6) continue;
    kxse v = Unit(23);
    v.m_code = code;
    EXPECT_LE(std::fabs(v.volume_from_cubic_metres(1.0) - perCubicMetre[code]), 2e-15 * perCubicMetre[code])
        << code;
  }
  // The gallon as defined: a litre's factor over 3.78541178.
  kxse gal = Unit(23);
  gal.m_code = 6;
  // The factor counts units per cubic inch: 2.54 cubed over 1000 is 0.016387064 litres, and
  // divided by 3.78541178 that gives about 0.004329 gallons, or 1/231.
  ExpectRelative(gal.volume_factor(), std::pow(2.54, 3) / 1000 / 3.78541178, "gallon");
  // Kind 13 is an area kind with a length factor; the area-only codes have
  // none.
  kxse k13 = Unit(13);
  k13.m_code = 10;
  // An area-only code answers -1.0 as a length, but a volume kind further down answers a neutral
  // 1.0 for both length and area. The return value alone therefore does not tell a caller that the
  // class was wrong.
  EXPECT_EQ(k13.length_units_per_inch(), -1.0);
  ExpectRelative(k13.area_units_per_square_inch(), 0.0254 * 0.0254 / 100, "are factor");
  k13.m_code = 3;
  ExpectRelative(k13.length_units_per_inch(), 2.54, "kind 13 length");
  kxse vol = Unit(23);
  EXPECT_EQ(vol.length_units_per_inch(), 1.0);
  EXPECT_EQ(vol.area_units_per_square_inch(), 1.0);
  kxse cm = Unit(4);
  cm.m_code = 3;
  ExpectRelative(cm.metres_to_unit(1.5), 150.0, "cm");
  ExpectRelative(cm.to_metres(150.0), 1.5, "to metres");
  // Host numbers.
  kxse h = Unit(23);
  const int16_t hostLength[] = {8, 5, 6, 7, 8, 9, 1, 2, 4, 3, 8, 8, 8};
  const int16_t hostArea[] = {8, 5, 6, 7, 8, 9, 0, 1, 2, 3, 11, 10, 8};
  const int16_t hostVolume[] = {6, 7, 4, 7, 5, 4, 3, 0, 2, 6, 6, 6, 6};
  // The index is the unit code, and the same code gets different host numbers by quantity: code 8
  // gives 4, 2 and 2. Area codes 10 and 11 map crosswise to 11 and 10. Codes 0 and 12 fall back to
  // 8, 8 and 6.
  for (int32_t code = 0; code <= 12; ++code) {
    h.m_code = code;
    EXPECT_EQ(h.host_length_kind(), hostLength[code]) << code;
    EXPECT_EQ(h.host_area_kind(), hostArea[code]) << code;
    EXPECT_EQ(h.host_volume_kind(), hostVolume[code]) << code;
  }
  // The length and area numbers above came from a volume record, so they follow the code alone.
  // The volume number also needs a volume kind: code 2 gives 4 there but 6 here.
  h.m_stempelart = 4;
  h.m_code = 2;
  EXPECT_EQ(h.host_volume_kind(), 6);
}

TEST_F(KXStampUnitsTest, NamesAndCopies) {
  const std::tuple<int16_t, const char*, const char*, const char*> names[] = {
      {0, "???", "???", "???"}, {2, "mm", "mm²", "m³"}, {4, "m", "m²", "cm³"},
      {9, "mi", "mi²", "yd³"},  {10, "???", "a", "???"}, {11, "???", "ha", "???"}, {12, "???", "???", "???"},
  };
  for (const auto& [code, length, area, volume] : names) {
    TXString l, a, v;
    kx_length_unit_name(code, l), kx_area_unit_name(code, a), kx_volume_unit_name(code, v);
    EXPECT_EQ(Utf8(l), length) << code;
    EXPECT_EQ(Utf8(a), area) << code;
    EXPECT_EQ(Utf8(v), volume) << code;
  }
  // The mark follows the kind's class as well as its code: kind 13 with code 4 reads as an area,
  // kind 30 with code 2 as a volume, kind 8 with code 3 as a length.
  TXString mark;
  Unit(13).mark_text(mark);
  EXPECT_EQ(Utf8(mark), "m²");
  Unit(30).mark_text(mark);
  EXPECT_EQ(Utf8(mark), "m³");
  Unit(8).mark_text(mark);
  EXPECT_EQ(Utf8(mark), "cm");

  // A volume unit copied into an area unit: kind and code stay.
  kxse area = Unit(13);
  area.m_code = 10;
  kxse volume = Unit(23);
  volume.m_code = 2, volume.m_anz_nk_ind = 6, volume.m_flags = 2 | 8, volume.m_unused7 = 3;
  // Codes mean different units in different classes, so the code is copied only within a class.
  // Decimals and the other settings carry over; flags 2 | 8 arrive as 8.
  area.copy_from(&volume);
  EXPECT_EQ(area.m_stempelart, 13);
  EXPECT_EQ(area.m_code, 10);
  EXPECT_EQ(area.m_anz_nk_ind, 6);
  EXPECT_EQ(area.m_unused7, 3);
  EXPECT_EQ(area.m_flags, 8);  // an area unit takes no SIA notation
  kxse length = Unit(4);
  // Kinds 2 and 4 are both lengths and both take the SIA notation, so here the code and flag 2
  // come across. A null source changes nothing.
  kxse other = Unit(2);
  other.m_code = 3, other.m_flags = 2;
  length.copy_from(&other);
  EXPECT_EQ(length.m_code, 3);
  EXPECT_EQ(length.m_flags, 2);
  length.copy_from(nullptr);
  EXPECT_EQ(length.m_code, 3);
  // The choice and the stored code are different scales: choice 4 is stored as 5 and read back as
  // 4, while stored 1 reads back as 1.
  EXPECT_EQ(length.set_decimals_choice(4), 4);
  EXPECT_EQ(length.m_anz_nk_ind, 5);
  EXPECT_EQ(length.get_decimals_choice(), 4);
  length.m_anz_nk_ind = 1;
  EXPECT_EQ(length.get_decimals_choice(), 1);
}

TEST_F(KXStampUnitsTest, DocumentUnits) {
  // The host's new document counts in millimetres.
  kxse l;
  l.from_document_units(cb(), kxse::kClassLength);
  EXPECT_EQ(l.m_stempelart, 4);
  EXPECT_EQ(l.m_code, 2);
  kxse a;
  a.from_document_units(cb(), kxse::kClassArea);
  EXPECT_EQ(a.m_stempelart, 13);
  EXPECT_EQ(a.m_code, 2);
  kxse v;
  v.from_document_units(cb(), kxse::kClassVolume);
  EXPECT_EQ(v.m_stempelart, 23);
  // Code 5 is the cubic millimetre, 1e9 to the cubic metre, where lengths and areas use code 2 for
  // the same document unit.
  EXPECT_EQ(v.m_code, 5);
  kxunit units;
  units.load_document_units(cb());
  EXPECT_EQ(l.get_show_unit(), units.get_show_unit_mark());
  EXPECT_EQ(l.has_leading_zero(), units.leading_zero());
  EXPECT_EQ(l.decimals(), units.second_precision());
  // With flag 64 the code is the document's.
  kxse doc = Unit(4);
  // The record's own code is still 4 from its defaults. The factor of 25.4 instead of 0.0254 shows
  // that conversions go through effective_code.
  doc.set_uses_document_units(true);
  EXPECT_EQ(doc.effective_code(), 2);
  ExpectRelative(doc.length_units_per_inch(), 25.4, "document length");
  // Into a units object: factors, marks and decimals.
  kxse cm = Unit(4);
  cm.m_code = 3, cm.m_anz_nk_ind = 5;
  kxunit into;
  cm.apply_to_units(into, true);
  ExpectRelative(into.get_units_per_inch(), 2.54, "units per inch");
  TXString mark;
  into.get_unit_mark(mark);
  EXPECT_EQ(Utf8(mark), "cm");
  EXPECT_EQ(into.second_precision(), 3);
  EXPECT_EQ(into.area_precision(), 3);
  EXPECT_TRUE(into.leading_zero());
  // Without a units object nothing but the reset happens.
  kxse none = Unit(8);
  // The reset comes before the null check takes effect, so the earlier kind 8 is lost and a caller
  // cannot count on the old record surviving.
  none.from_units(nullptr, kxse::kClassArea);
  EXPECT_EQ(none.m_stempelart, -1);
  EXPECT_EQ(none.m_code, 4);
}

// ---- SIA notation ----

struct SiaCase {
  // A decimals code, not a count: the decimals are the code less two, so 5 means three and 4 means
  // two.
  int32_t decimals;
  // In these cases 2 turns the notation on, 8 asks for a plus sign, 32 for the plus-minus sign at
  // zero, and 128 drops the minus.
  int32_t flags;
  // Keeps values below one metre in metres: 0.4537 gives 0.45 with it and 45, in centimetres,
  // without it.
  bool variant;
  double metres;
  const char* plain;
  const char* superscript;
};

TEST_F(KXStampUnitsTest, SiaNotation) {
  const SiaCase cases[] = {
      {5, 2, false, 2.4537, "2.45", "4"},
      {5, 2, false, 2.4999, "2.50", ""},
      {5, 2, false, 0.4537, "45", "4"},
      {5, 2, true, 0.4537, "0.45", "4"},
      {4, 2, false, 2.456, "2.46", ""},
      {5, 2, false, -2.4537, "-2.45", "4"},
      {5, 2 | 128, false, -2.4537, "2.45", "4"},
      {5, 2 | 32, false, 0.0, "\u00B10", ""},
      {5, 2 | 32, true, 0.0, "\u00B10.00", ""},
      {5, 2 | 8, false, 1.2, "+1.20", ""},
      {3, 2, false, 2.44, "2.4", ""},
      {5, 2, false, 0.99996, "1.00", ""},
      {5, 2, false, 0.0537, "5", "4"},
      {5, 2, false, 12.0, "12.00", ""},
      {6, 2, false, 2.45376, "2.45", "38"},  // four decimals: two superscript digits
      {6, 2, false, 2.4503, "2.45", "03"},
      // A value halfway between two steps goes to the upper one.
      {5, 2, false, 2.4545, "2.45", "5"},
      {4, 2, false, 2.455, "2.46", ""},
      {4, 2, false, -1.005, "-1.01", ""},
  };
  // Rounding comes before the split. 2.4537 to three decimals is 2.454, giving 2.45 and a raised
  // 4; 2.4999 carries to 2.500 and leaves the superscript empty. 0.99996 becomes 1.000 first and
  // is therefore written in metres.
  for (const SiaCase& c : cases) {
    kxse u = Unit(4);
    u.m_code = 4, u.m_anz_nk_ind = c.decimals, u.m_flags = c.flags;
    // The filler texts prove that both outputs are overwritten, including a superscript that has
    // to come back empty.
    TXString plain("x"), superscript("y");
    u.format_sia(cb(), c.metres, c.variant, u'.', plain, superscript);
    EXPECT_EQ(Utf8(plain), c.plain) << c.metres << " d" << c.decimals << " f" << c.flags << " v" << c.variant;
    EXPECT_EQ(Utf8(superscript), c.superscript) << c.metres << " d" << c.decimals;
  }
  // With host preference 189 at 1 the step grows by 2.5 and the decimetre
  // rule gives way to the centimetres, a trailing zero of which goes.
  kx_set_host_variable_int(gHostCallBack, 189, 1, false);  // a 32-bit variable of the host
  const SiaCase steps[] = {
      {3, 2, false, 2.44, "2.5", ""},   // one decimal: step 0.25 m
      {5, 2, false, 2.4537, "2.45", "25"},  // three decimals: step 2.5 mm, two digits
      {5, 2, false, 2.4012, "2.40", ""},
  };
  // 2.44 / 0.25 = 9.76 rounds to 10 steps, or 2.5. 2.4537 / 0.0025 = 981.48 rounds to 981 steps,
  // or 2.4525, hence 2.45 and a raised 25.
  for (const SiaCase& c : steps) {
    kxse u = Unit(4);
    u.m_code = 4, u.m_anz_nk_ind = c.decimals, u.m_flags = c.flags;
    TXString plain, superscript;
    u.format_sia(cb(), c.metres, c.variant, u'.', plain, superscript);
    EXPECT_EQ(Utf8(plain), c.plain) << "189=1 " << c.metres << " d" << c.decimals;
    EXPECT_EQ(Utf8(superscript), c.superscript) << "189=1 " << c.metres << " d" << c.decimals;
  }
  // The preference belongs to the host, not the record. Left at 1, it would turn the raised 4
  // expected further down into 25.
  kx_set_host_variable_int(gHostCallBack, 189, 0, false);

  // Layouts per code: digits below the centimetre, lowest exponent, and
  // whether the plain part takes a separator.
  const std::tuple<int32_t, int32_t, bool, int32_t, int32_t> layouts[] = {
      {2, 5, true, 4, -6}, {4, 5, true, 1, -3}, {4, 3, true, 0, -1}, {4, 2, false, 0, 0},
      {5, 5, false, 0, 0}, {5, 8, true, 1, -3}, {3, 5, true, 3, -5},
  };
  // The lowest exponent is the unit's power of ten less the decimals, and the digits are what lies
  // below -2. Millimetres with three decimals: -3 - 3 = -6, four digits. Kilometres with three
  // decimals reach 0, so there are no digits and no separator.
  for (const auto& [code, decimalsCode, M, t, H] : layouts) {
    kxse u = Unit(4);
    u.m_code = code, u.m_anz_nk_ind = decimalsCode;
    bool m = false;
    int32_t digits = -1, lowest = 99;
    u.sia_layout(m, digits, lowest);
    EXPECT_EQ(m, M) << code << " " << decimalsCode;
    EXPECT_EQ(digits, t) << code << " " << decimalsCode;
    EXPECT_EQ(lowest, H) << code << " " << decimalsCode;
  }
  // Through the se_string: flag 2 and a set mark give error 53.
  kxse u = Unit(4);
  u.m_anz_nk_ind = 5, u.set_sia_notation(true);
  se_string s;
  EXPECT_TRUE(u.format_length(cb(), 2.4537, s).is_ok());
  EXPECT_EQ(Utf8(s.m_text), "2.45");
  EXPECT_EQ(Utf8(s.m_hochgestellt), "4");
  s.set_merker(1);
  // The error also replaces the text, so a caller that ignores the result shows the placeholder.
  // format_sia_parts does not look at the mark and still fills both parts.
  EXPECT_TRUE(u.format_length(cb(), 2.4537, s).is_error(TXString(kKXErrors), 53));
  EXPECT_EQ(Utf8(s.m_text), "??? SIA ???");
  EXPECT_TRUE(u.format_sia_parts(cb(), 2.4537, s).is_ok());
  EXPECT_EQ(Utf8(s.m_hochgestellt), "4");
}

// ---- signs, marks, parsing ----

TEST_F(KXStampUnitsTest, SignsMarksAndParsing) {
  struct Sign {
    int32_t flags;
    double value;
    const char* in;
    const char* out;
  };
  const Sign signs[] = {
      {8, 5, "+5", "+5"},     {8, 5, "5", "+5"},      {0, 5, "+5", "5"},  {128, -5, "-5", "5"},
      {0, -5, "5", "-5"},     {0, -5, "-5", "-5"},    {32, 0, "0", "\u00B10"}, {32, 0, "-0", "-0"},
      {0, 0, "+0", "+0"},     {64 | 8, 5, "5", "5"},
  };
  // The sign comes from the value, not the text: -5 with text 5 gains a minus, and 5 with +5 loses
  // the plus unless flag 8 is set. Flag 64 makes the record's own flag 8 ineffective.
  for (const Sign& s : signs) {
    kxse u = Unit(4);
    u.m_flags = s.flags;
    TXString t(s.in);
    u.apply_sign(s.value, t);
    EXPECT_EQ(Utf8(t), s.out) << s.flags << " " << s.in;
  }
  kxse m = Unit(4);  // metre, show unit
  const std::pair<const char*, double> parses[] = {
      {"2.45 m", 2.45}, {"2.45m", 2.45}, {"2,45", 2.45}, {"2.45 cm", -9876}, {"", -9876}, {" ", -9876}, {"-1.5", -1.5},
  };
  // Results are in metres, and -9876 stands for no value. The mark may be absent, but a different
  // one is refused: cm fails against a metre unit. A comma serves as decimal separator too.
  for (const auto& [text, want] : parses) EXPECT_DOUBLE_EQ(m.parse_length(TXString(text)), want) << text;
  EXPECT_DOUBLE_EQ(m.parse_length_mm(cb(), TXString("2.45m")), 2450);
  // The failure value is handed on as it is, not scaled to millimetres.
  EXPECT_DOUBLE_EQ(m.parse_length_mm(cb(), TXString("x")), -9876);
  kxse c = Unit(4);
  c.m_code = 3;
  EXPECT_DOUBLE_EQ(c.parse_length(TXString("245cm")), 2.45);
  // The blank before the mark follows flag 256.
  kxse space = Unit(4);
  space.set_unit_space(true);
  TXString t("2.45m");
  space.fix_unit_mark_space(t);
  EXPECT_EQ(Utf8(t), "2.45 m");
  space.set_unit_space(false);
  space.fix_unit_mark_space(t);
  EXPECT_EQ(Utf8(t), "2.45m");
  TXString lead("m2");
  space.set_unit_space(true);
  // The m leads the text with no number before it, so there is nowhere to put a blank.
  space.fix_unit_mark_space(lead);
  EXPECT_EQ(Utf8(lead), "m2");
}

TEST_F(KXStampUnitsTest, HostFormattedTexts) {
  kxse m = Unit(4);  // metre, two decimals, show unit
  se_string s;
  EXPECT_TRUE(m.format_length(cb(), 2.5, s).is_ok());
  EXPECT_EQ(Utf8(s.m_text), "2.50m");
  m.set_unit_space(true);
  m.format_length(cb(), 2.5, s);
  EXPECT_EQ(Utf8(s.m_text), "2.50 m");
  m.set_plus_sign(true);
  m.format_length(cb(), 2.5, s);
  EXPECT_EQ(Utf8(s.m_text), "+2.50 m");
  TXString text;
  m.format_length_mm_text(cb(), 1250, text);
  EXPECT_EQ(Utf8(text), "+1.25 m");
  s.m_text = "kept";
  // With -9876 the millimetre form succeeds and leaves the target as it was, while the metre form
  // below empties it. Callers reusing a string must know which one they call.
  EXPECT_TRUE(m.format_length_mm(cb(), -9876, s).is_ok());
  EXPECT_EQ(Utf8(s.m_text), "kept");
  m.format_length(cb(), -9876, s);
  EXPECT_EQ(Utf8(s.m_text), "");
  kxse cm = Unit(4);
  cm.m_code = 3, cm.m_anz_nk_ind = 3;
  cm.format_length_text(cb(), 2.5, text);
  EXPECT_EQ(Utf8(text), "250.0cm");

  kxse a = Unit(13);  // square metres
  EXPECT_TRUE(a.format_area(cb(), 12.5, text).is_ok());
  EXPECT_EQ(Utf8(text), "12.50m²");
  a.m_code = 10;  // ares
  // Areas are passed in square metres whatever the code: 250 over 100 is 2.50 ares. Volumes
  // likewise go in as cubic metres, so 1.5 becomes 1500 litres.
  a.format_area(cb(), 250, text);
  EXPECT_EQ(Utf8(text), "2.50a");
  a.format_area(cb(), -9876, text);
  EXPECT_EQ(Utf8(text), "");
  kxse v = Unit(30);  // cubic metres
  v.set_unit_space(true);
  EXPECT_TRUE(v.format_volume(cb(), 1.5, text).is_ok());
  EXPECT_EQ(Utf8(text), "1.50 m³");
  v.m_code = 1;  // litres
  v.set_unit_space(false);
  v.format_volume(cb(), 1.5, text);
  EXPECT_EQ(Utf8(text), "1500.00l");
}

}  // namespace
}  // namespace kxtest
