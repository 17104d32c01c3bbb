// Texts of KX dialog controls, the help identifiers of the attribute
// sub-dialogs, the unit label and the small text functions.
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"

namespace kxtest {
namespace {

constexpr int32_t kName = 4, kCount = 5;

class TextDialog : public kx_lm_dlg {
 public:
  std::function<void(TextDialog&)> atSetup;
  bool on_setup() override {
    if (atSetup) atSetup(*this);
    return kx_lm_dlg::on_setup();
  }
  void set_unit_mode(int32_t m) { m_unit_mode = m; }
};

kx_dlg_def Definition() {
  kx_dlg_def def;
  def.set_layout(14001);
  def.set_text_table(14003);
  def.set_help_table(14003);
  def.set_title_index(3);
  return def;
}

class KXDialogTextsTest : public KXTest {
 protected:
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  void Script(const std::string& steps) {
    ydhost::UIDialogScript script;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps));
    UI().QueueScript(std::move(script));
  }
  std::string Text(int32_t id) {
    ydhost::UIDialog* d = UI().Last();
    const ydhost::UIControl* c = d ? d->Find(id) : nullptr;
    return c ? Utf8(TXString(c->text)) : "?";
  }
  std::string Help(int32_t id) {
    ydhost::UIDialog* d = UI().Last();
    const ydhost::UIControl* c = d ? d->Find(id) : nullptr;
    return c ? Utf8(TXString(c->help)) : "?";
  }
};

TEST_F(KXDialogTextsTest, HelpIdentifiersByContext) {
  TextDialog d;
  struct Case {
    int16_t context;
    const char* gradient;
    const char* spacing;
  } cases[] = {{1, "KXSpaceGradientParametersDialogHelpID", "KXSpaceCustomLineSpacingDialogHelpID"},
               {3, "KXStairsGradientParametersDialogHelpID", "KXStairsCustomLineSpacingDialogHelpID"},
               {2, "KXUniversalLibraryGradientParametersDialogHelpID",
                "KXUniversalLibraryCustomLineSpacingDialogHelpID"},
               {-1, "KXUniversalLibraryGradientParametersDialogHelpID",
                "KXUniversalLibraryCustomLineSpacingDialogHelpID"}};
  for (const Case& c : cases) {
    d.set_help_context(c.context);
    TXString g, s, t, f;
    d.gradient_help_id(g);
    d.line_spacing_help_id(s);
    EXPECT_EQ(Utf8(g), c.gradient);
    EXPECT_EQ(Utf8(s), c.spacing);
  }
  d.set_help_context(3);
  TXString out;
  d.image_help_id(out);
  EXPECT_EQ(Utf8(out), "KXStairsImageParametersDialogHelpID");
  d.hatch_help_id(out);
  EXPECT_EQ(Utf8(out), "KXStairsHatchParametersDialogHelpID");
  d.tile_help_id(out);
  EXPECT_EQ(Utf8(out), "KXStairsTileParametersDialogHelpID");
  d.font_style_help_id(out);
  EXPECT_EQ(Utf8(out), "KXStairsCustomFontStyleDialogHelpID");
  d.font_size_help_id(out);
  EXPECT_EQ(Utf8(out), "KXStairsCustomFontSizeDialogHelpID");
}

TEST_F(KXDialogTextsTest, ControlAndHelpTextsFromTheTables) {
  TextDialog d;
  d.set_definition(Definition());
  // Given before the run: the host gets it at set-up.
  d.set_help_id(TXString("KXTextsLaterHelpID"), false);
  d.atSetup = [](TextDialog& f) {
    f.set_item_text_by_key(kName, TXString("3"));
    f.set_item_text_by_number(kCount, 2);
    f.set_item_help(kName);
    f.set_item_help_by_number(kCount, 1);
    f.set_item_text_params(0, TXString("x"));  // id 0: nothing
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(Text(kName), "KX Fixture");
  EXPECT_EQ(Text(kCount), "Cancel");
  EXPECT_EQ(Help(kName), "STRING '14003','4' not found");  // not in the table
  EXPECT_EQ(Help(kCount), "OK");
  EXPECT_EQ(Utf8(TXString(UI().Last()->context)), "KXTextsLaterHelpID");
}

TEST_F(KXDialogTextsTest, UnitLabelByUnitMode) {
  for (int32_t mode : {1, 2}) {
    TextDialog d;
    d.set_definition(Definition());
    d.set_unit_mode(mode);
    EXPECT_EQ(d.uses_inch_units(), mode == 2);
    d.atSetup = [](TextDialog& f) { f.set_unit_label(kName); };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(Text(kName), mode == 2 ? "ft" : "m") << mode;
  }
}

TEST_F(KXDialogTextsTest, TextFunctions) {
  // Combination -> entry -> combination.
  const int32_t entries[] = {1, 2, 3, 5, 4, 6, 7, 8};
  for (int32_t t = 0; t < 8; ++t) {
    EXPECT_EQ(kx_text_style_entry(t), entries[t]) << t;
    EXPECT_EQ(kx_text_style_from_entry(entries[t]), t) << t;
  }
  EXPECT_EQ(kx_text_style_entry(8), 9);
  EXPECT_EQ(kx_text_style_entry(-1), 9);
  EXPECT_EQ(kx_text_style_from_entry(9), -1);
  EXPECT_EQ(kx_text_style_from_entry(0), 0);
  EXPECT_EQ(kx_text_style_from_entry(10), 0);

  TXString names;
  kx_text_style_name(gHostCallBack, names, 3, 1, TXString(", "));
  EXPECT_EQ(Utf8(names), "bold");
  kx_text_style_name(gHostCallBack, names, 3, 4, TXString(", "));
  EXPECT_EQ(Utf8(names), "bold");
  kx_text_style_name(gHostCallBack, names, 3, 2, TXString(", "));
  EXPECT_EQ(Utf8(names), "bold, italic");

  struct Split {
    const char* text;
    const char* label;
    const char* image;
  } splits[] = {{"Oak\\'Wood/Oak.png'", "Oak", "Wood/Oak.png"},
                {"Plain", "Plain", ""},
                {"\\'", "", ""},
                {"a\\'b\\'c'", "a\\'b", "c"},
                {"It's", "It's", ""}};
  for (const Split& s : splits) {
    TXString label, image;
    kx_split_image_suffix(TXString(s.text), label, image);
    EXPECT_EQ(Utf8(label), s.label) << s.text;
    EXPECT_EQ(Utf8(image), s.image) << s.text;
  }

  TXString f;
  kx_format_value(f, TXString("n=%d"), int16_t(-7));
  EXPECT_EQ(Utf8(f), "n=-7");
  kx_format_value(f, TXString("%lld"), int64_t(5000000000LL));
  EXPECT_EQ(Utf8(f), "5000000000");

  int32_t n = 7;
  EXPECT_EQ(kx_scale_int(&n, 1.5), 10);
  n = -3;
  EXPECT_EQ(kx_scale_int(&n, 2.0), -3);
  n = 2000000000;
  EXPECT_EQ(kx_scale_int(&n, 4.0), 2147483647);
}

}  // namespace
}  // namespace kxtest
