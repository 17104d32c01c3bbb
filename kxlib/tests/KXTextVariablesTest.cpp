// Text variables replaced inside host text objects: the object keeps its
// identity and the character styles outside the placeholder, the
// replacement takes the style of the placeholder's first digit, and
// superscript characters are marked and sized.
#include <gtest/gtest.h>

#include "HostRoutines.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxlocale.h"
#include "kx/kxtextvariables.h"

namespace kxtest {
namespace {

class KXTextVariablesTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  KDObjectHandle Text(const char* s) { return JD_CreateText(cb(), TXString(s), WorldPt{0, 0}, false, 0); }
  uint8_t Style(KDObjectHandle h, int32_t i) {
    uint8_t s = 0;
    JD_GetTextStyle(cb(), h, i, &s);
    return s;
  }
  double Size(KDObjectHandle h, int32_t i) {
    double s = 0;
    JD_GetTextSize(cb(), h, i, &s);
    return s;
  }
  std::string Content(KDObjectHandle h) {
    TXString t;
    kx_get_text_block_text(h, t);
    return Utf8(t);
  }
};

TEST_F(KXTextVariablesTest, Names) {
  TXString t;
  kx_textvariable_text(0, t);
  EXPECT_EQ(Utf8(t), "#1#");
  kx_textvariable_text(11, t);
  EXPECT_EQ(Utf8(t), "#12#");
  kx_textvariable_text(-1, t);
  EXPECT_EQ(Utf8(t), "");
}

TEST_F(KXTextVariablesTest, PlainReplacementKeepsStyles) {
  KDObjectHandle h = Text("Area: #2# net");
  JD_SetTextStyle(cb(), h, 0, 4, 1);  // "Area" bold
  JD_SetTextStyle(cb(), h, 7, 1, 2);  // the digit 2 italic
  TXString out;
  kx_textvariable_ersetzen(h, 1, TXString("12.5"), out);
  EXPECT_EQ(Utf8(out), "Area: 12.5 net");
  EXPECT_EQ(Content(h), "Area: 12.5 net");
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Style(h, i), 1) << i;
  for (int32_t i = 6; i < 10; ++i) EXPECT_EQ(Style(h, i), 2) << i;
  EXPECT_EQ(Style(h, 11), 0);
  // Three placeholders take three passes; other numbers stay.
  KDObjectHandle many = Text("#2#-#2#-#1#-#2#");
  kx_textvariable_ersetzen(many, 1, TXString("x"), out);
  EXPECT_EQ(Utf8(out), "x-x-#1#-x");
  // A replacement holding the placeholder is replaced again up to the limit.
  KDObjectHandle again = Text("#1#");
  kx_textvariable_ersetzen(again, 0, TXString("a#1#"), out);
  EXPECT_EQ(out.GetLength(), size_t(101 + 3));
  // Four digits are no variable; an empty replacement removes the variable.
  KDObjectHandle four = Text("#1234# and #3#");
  kx_textvariable_ersetzen(four, 1233, TXString("y"), out);
  EXPECT_EQ(Utf8(out), "#1234# and #3#");
  kx_textvariable_ersetzen(four, 2, TXString(), out);
  EXPECT_EQ(Utf8(out), "#1234# and ");
  // The alternating scan sees '#b#' and then '1#'.
  KDObjectHandle alt = Text("a#b#1#");
  kx_textvariable_ersetzen(alt, 0, TXString("z"), out);
  EXPECT_EQ(Utf8(out), "a#b#1#");
  kx_textvariable_ersetzen(nullptr, 0, TXString("z"), out);
  EXPECT_EQ(Utf8(out), "");
}

TEST_F(KXTextVariablesTest, SuperscriptParts) {
  KDObjectHandle h = Text("L = #1#");
  JD_SetTextSize(cb(), h, 0, 7, 10.0);
  se_string v;
  v.set(TXString("2.45"), TXString("5"));
  TXString out;
  kx_textvariable_se_string_ersetzen(h, 0, &v, 100, TXString("("), TXString(" m)"), out);
  EXPECT_EQ(Utf8(out), "L = (2.455 m)");
  EXPECT_EQ(Style(h, 9), 0x20);
  EXPECT_EQ(Style(h, 8), 0);
  EXPECT_EQ(Style(h, 10), 0);
  EXPECT_DOUBLE_EQ(Size(h, 9), 15.0);
  EXPECT_DOUBLE_EQ(Size(h, 8), 10.0);

  // The composite text: its superscript characters, the digit scan.
  se_complex_string c;
  c.append(&v);
  KDObjectHandle d = Text("a#b#1#");
  kxerror e;
  c.replace_text_variable(e, 1, d, 0);
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(Content(d), "a#b2.455");
  EXPECT_EQ(Style(d, 7), 0x20);
  EXPECT_EQ(Style(d, 6), 0);
  c.replace_text_variable(e, 1, nullptr, 0);
  EXPECT_TRUE(e.is_error(TXString(kKXErrors), 7));
  c.replace_text_variable(e, -1, d, 0);
  EXPECT_TRUE(e.is_error(TXString(kKXErrors), 71));
}

}  // namespace
}  // namespace kxtest
