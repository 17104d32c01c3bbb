// Labels of profile symbol instances and the current names of old plug-in
// object kinds.
#include <cstring>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxnames.h"
#include "kx/kxprofilesymbols.h"

namespace kxtest {
namespace {

std::string Text(const TXString& t) { return t.GetStdString(); }

class KXProfileSymbolsTest : public KXTest {};

TEST(KXLegacyNames, OldNamesBecomeCurrentOnes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Railing", "balustrade"},
      {"balustrade", "balustrade"},
      {"slopeplan", "Grade KX"},
      // Names with an umlaut are known only in their single-byte forms.
      {"T\xC3\xBCren KX", "T\xC3\xBCren KX"},
      {"Geb\xC3\xA4ude KX", "Geb\xC3\xA4ude KX"},
      {"t\x9Fren KX", "t?ren KX"},  // exact comparison
      {"Geb\x8Aude eigene Form KX", "Custom Building KX"},
      {"Geb\xE4ude KX", "Building KX"},
      {"Gel\x8Andeschnitt KX", "Site Model Section KX"},
      {"Gel\xE4ndeschnittlinie KX", "Site Model Section Line KX"},
      {"Fenster KX", "Window KX"},
      {"Fenster", "Fenster"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TXString name(c.in);
    kx_update_legacy_pio_name(name);
    EXPECT_EQ(Text(name), c.out) << c.in;
  }
  // Names read from old single-byte texts: the umlaut as a Mac Roman or a
  // Latin-1 byte.
  for (const char* bytes : {"T\x9Fren KX", "T\xFCren KX"}) {
    TXString name{std::string(bytes)};
    kx_update_legacy_pio_name(name);
    EXPECT_EQ(Text(name), "Door KX");
  }
  TXString plain{std::string("Baugrube Aufsch\xFCttung KX")};
  kx_update_legacy_pio_name(plain);
  EXPECT_EQ(Text(plain), "Excavation KX");
  TXString noUmlautForm{std::string("Lichtschacht KX")};
  kx_update_legacy_pio_name(noUmlautForm);
  EXPECT_EQ(Text(noUmlautForm), "Light Well KX");

  unsigned char pascal[256] = {};
  const char* old = "Extentionline KX";
  pascal[0] = static_cast<unsigned char>(std::strlen(old));
  std::memcpy(pascal + 1, old, pascal[0]);
  kx_update_legacy_pio_name_pascal(pascal);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal + 1), pascal[0]), "Guide Line KX");
  kx_update_legacy_pio_name_pascal(nullptr);
}

TEST_F(KXProfileSymbolsTest, InstanceLabels) {
  TXString name("Baluster");
  ASSERT_NE(kx_create_placeholder_symbol(name), nullptr);
  KDObjectHandle instance = JD_PlaceSymbolByName(gHostCallBack, name, WorldPt{0, 0}, 0);
  ASSERT_NE(instance, nullptr);
  TXString symbol("x"), label("y");
  kx_get_profile_symbol_info(instance, symbol, label);
  EXPECT_EQ(Text(symbol), Text(name));
  EXPECT_TRUE(label.IsEmpty());
  kx_set_profile_symbol_label(instance, TXString(""));  // an empty label is not written
  kx_get_profile_symbol_label(instance, label);
  EXPECT_TRUE(label.IsEmpty());
  kx_set_profile_symbol_label(instance, TXString("post 3"));
  kx_get_profile_symbol_info(instance, symbol, label);
  EXPECT_EQ(Text(label), "post 3");
  kx_get_profile_symbol_info(JD_CreateLocus(gHostCallBack, WorldPt{0, 0}), symbol, label);
  EXPECT_TRUE(symbol.IsEmpty() && label.IsEmpty());  // not an instance
  kx_get_profile_symbol_label(nullptr, label);
  EXPECT_TRUE(label.IsEmpty());
}

}  // namespace
}  // namespace kxtest
