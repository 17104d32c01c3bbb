// Measured quantities in four units (a millimetre document) and the stamp
// value record with its surcharges.
#include <gtest/gtest.h>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxcoord.h"
#include "kx/kxmeasures.h"
#include "kx/kxstampunit.h"

namespace kxtest {
namespace {

class KXMeasuresTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  static kxse Unit(int32_t kind, int32_t code) {
    kxse u;
    u.m_stempelart = kind;
    u.apply_kind_defaults();
    u.m_code = code;
    return u;
  }
};

TEST_F(KXMeasuresTest, AreasLengthsAndVolumes) {
  flaeche_umfang_berechnen_parameter fresh;
  EXPECT_EQ(fresh.get_base_value(), 0);
  EXPECT_EQ(fresh.get_effective_si_value(), 0);
  EXPECT_EQ(fresh.get_effective_custom_value(), 0);

  const kxse squareMetres = Unit(13, 4), ares = Unit(13, 10);
  flaeche_umfang_berechnen_parameter a;
  a.set_area(cb(), 2000000, &squareMetres);
  EXPECT_DOUBLE_EQ(a.get_base_value(), 2000000);
  EXPECT_DOUBLE_EQ(a.get_si_value(), 2);
  EXPECT_DOUBLE_EQ(a.get_document_value(), 2000000);
  EXPECT_DOUBLE_EQ(a.get_custom_value(), 2);
  a.set_area(cb(), 2000000, &ares);
  EXPECT_DOUBLE_EQ(a.get_custom_value(), 0.02);
  a.set_area_m2(cb(), 3, nullptr);
  EXPECT_DOUBLE_EQ(a.get_base_value(), 3000000);
  EXPECT_DOUBLE_EQ(a.get_document_value(), 3000000);
  EXPECT_DOUBLE_EQ(a.get_custom_value(), 0.02);  // no unit: the custom value stays
  a.m_si_override = 7;
  a.set_area(cb(), -9876, &squareMetres);
  EXPECT_EQ(a.get_base_value(), -9876);
  EXPECT_EQ(a.get_custom_value(), -9876);
  EXPECT_EQ(a.get_effective_si_value(), 7);  // the overrides are the caller's

  const kxse mm = Unit(4, 2), cm = Unit(4, 3), m = Unit(4, 4);
  flaeche_umfang_berechnen_parameter l;
  EXPECT_DOUBLE_EQ(l.set_length(cb(), 1000, &cm), 1);
  EXPECT_DOUBLE_EQ(l.get_base_value(), 1000);
  EXPECT_DOUBLE_EQ(l.get_document_value(), 1000);
  EXPECT_DOUBLE_EQ(l.get_custom_value(), 100);
  l.set_length(cb(), 1000, &mm);
  EXPECT_DOUBLE_EQ(l.get_custom_value(), 1000);
  l.set_length(cb(), 2500, &m);
  EXPECT_DOUBLE_EQ(l.get_custom_value(), 2.5);
  // The document value comes from a length set as millimetres, to the last bit.
  KXXCoord asMillimetres;
  asMillimetres.set_from_document_mm(cb(), 123.456);
  l.set_length(cb(), 123.456, &mm);
  EXPECT_EQ(l.get_document_value(), asMillimetres.to_document_units(cb()));
  EXPECT_EQ(l.get_custom_value(), asMillimetres.to_document_units(cb()));
  EXPECT_EQ(l.set_length(cb(), -9876, &m), -9876);
  EXPECT_EQ(l.get_document_value(), -9876);

  const kxse cubicMetres = Unit(23, 2), litres = Unit(23, 1);
  volumen_berechnen_parameter v;
  v.set_volume(cb(), 1e9, &cubicMetres);
  EXPECT_DOUBLE_EQ(v.get_base_value(), 1e9);
  EXPECT_DOUBLE_EQ(v.get_si_value(), 1);
  EXPECT_NEAR(v.get_document_value(), 1e9, 1e-3);
  EXPECT_NEAR(v.get_custom_value(), 1, 1e-12);
  v.set_volume(cb(), 2.5e8, &litres);
  EXPECT_NEAR(v.get_custom_value(), 250, 1e-9);
}

TEST_F(KXMeasuresTest, StampValueSurcharges) {
  const kxse cm2 = Unit(13, 3);
  kx_stempelwert s;
  EXPECT_EQ(s.get_effective_si_value(), 0);
  s.set_area_m2(cb(), 20, &cm2);
  EXPECT_DOUBLE_EQ(s.get_custom_value(), 200000);
  s.update(&cm2, true);
  EXPECT_DOUBLE_EQ(s.get_effective_si_value(), 20);
  EXPECT_DOUBLE_EQ(s.get_effective_custom_value(), 200000);

  s.set_zuschlag_prozent(10);
  EXPECT_TRUE(s.has_zuschlag_prozent());
  EXPECT_FALSE(s.has_zuschlag_betrag());
  s.update(&cm2, true);
  EXPECT_DOUBLE_EQ(s.get_effective_si_value(), 22);
  EXPECT_DOUBLE_EQ(s.get_effective_custom_value(), 220000);

  s.set_zuschlag_si(0.5);
  EXPECT_EQ(s.m_zuschlag_prozent, 0);
  s.update(&cm2, true);
  EXPECT_DOUBLE_EQ(s.get_effective_si_value(), 20.5);
  EXPECT_DOUBLE_EQ(s.get_effective_custom_value(), cm2.square_metres_to_unit(20.5));

  s.set_zuschlag_einheit(5000);  // in square centimetres
  s.update(&cm2, true);
  EXPECT_DOUBLE_EQ(s.get_effective_custom_value(), 205000);
  EXPECT_DOUBLE_EQ(s.get_effective_si_value(), 20.5);
  // Without a unit an amount leaves the overrides as they were.
  s.set_zuschlag_si(1);
  s.update(nullptr, true);
  EXPECT_DOUBLE_EQ(s.get_effective_si_value(), 20.5);

  // Lengths: an amount in the stamp unit (centimetres) and in millimetres.
  const kxse cm = Unit(4, 3);
  kx_stempelwert len;
  flaeche_umfang_berechnen_parameter values;
  values.set_length(cb(), 2000, &cm);
  len.set_werte(values);
  len.set_zuschlag_einheit(50);
  len.update(&cm, false);
  EXPECT_DOUBLE_EQ(len.get_effective_custom_value(), 250);
  EXPECT_DOUBLE_EQ(len.get_effective_si_value(), 2.5);
  len.set_zuschlag_mm(300);
  EXPECT_DOUBLE_EQ(len.m_zuschlag_si, 0.3);
  len.update(&cm, false);
  EXPECT_DOUBLE_EQ(len.get_effective_si_value(), 2.3);
  EXPECT_DOUBLE_EQ(len.get_effective_custom_value(), 230);

  // An undefined area: everything -9876, and the overrides follow.
  kx_stempelwert u;
  u.set_zuschlag_prozent(10);
  u.set_area_m2(cb(), -9876, &cm2);
  u.update(&cm2, true);
  EXPECT_EQ(u.get_effective_si_value(), -9876);
  EXPECT_EQ(u.get_effective_custom_value(), -9876);
  kx_stempelwert noUnit;
  noUnit.set_area_m2(cb(), 4, nullptr);
  EXPECT_EQ(noUnit.get_custom_value(), 0);
  noUnit.set_text_vorne(TXString("A = "));
  noUnit.reset();
  TXString t("x");
  noUnit.get_text_vorne(t);
  EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
}  // namespace kxtest
