// The standard-view pull-down with a caller's own entries, filled into the
// fixture dialog's pull-down and read back as the chosen view's code, and
// the code pull-down's index and value mapping.
#include <string>
#include <vector>

#include "KXDialogScript.h"
#include "KXTest.h"
#include "kx/kxlmdialog.h"
#include "kx/kxviewpopups.h"
#include "kx/kxstringfiles.h"

namespace kxtest {
namespace {

class KXViewPopupsTest : public KXTest {};

TEST_F(KXViewPopupsTest, OwnViewsTakeTheLowestFreeCodesAndTheChosenEntryGivesItsCode) {
  kx_view_popup_info views;
  EXPECT_EQ(views.own.add_own_view(TXString("Mine"), TXString("img/a.png")), 5070);
  EXPECT_TRUE(views.own.add_separator());
  EXPECT_TRUE(views.own.add_standard_views());
  EXPECT_EQ(views.own.add_own_view(TXString("Second"), TXString()), 5071);
  EXPECT_EQ(views.own.free_own_code(), 5072);
  views.rebuild_from_own_list();
  EXPECT_TRUE(views.has_own_list);
  ASSERT_EQ(views.entry_count, 18);
  EXPECT_EQ(views.entries[2].code, 2);
  EXPECT_EQ(Utf8(views.entries[2].image), "Yardlow/Images/ModeViewBar/ViewPulldown/TopPlan.png");
  EXPECT_EQ(views.entries[16].code, 16);
  EXPECT_EQ(views.entries[17].code, 5071);
  views.add_entry(-1, TXString(), 1);  // a negative code is ignored
  EXPECT_EQ(views.entry_count, 18);

  kx_lm_dlg d;
  kx_dlg_def def;
  def.set_layout(14001);
  d.set_definition(def);
  views.control_id = 6;
  views.group_index = 0;
  std::vector<std::string> choices;
  int32_t chosen = 0, before = 0;
  QueueScript(host, {CallStep([&](ydhost::UIDialog& ui) {
                       before = views.selected_code(&d);
                       views.fill(&d);
                       for (const auto& c : ui.Find(6)->choices) choices.push_back(ydhost::ToUtf8(c));
                     }),
                     TextStep("select 6 4"), CallStep([&](ydhost::UIDialog&) { chosen = views.selected_code(&d); }),
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(before, -1);  // not registered yet
  ASSERT_EQ(choices.size(), 18u);
  EXPECT_EQ(choices[0], "Mine");
  EXPECT_EQ(choices[1], "-");
  EXPECT_EQ(choices[17], "Second");
  EXPECT_EQ(chosen, 3);  // the fourth entry: the front view

  // A full own list adds nothing.
  kx_view_list full;
  for (int i = 0; i < kKXOwnViews; ++i) full.add_separator();
  EXPECT_EQ(full.add_own_view(TXString("x"), TXString()), -9876);
  EXPECT_EQ(full.count, kKXOwnViews);
}

TEST_F(KXViewPopupsTest, CodePullDownMapsIndexesToCodes) {
  kx_code_popup_info codes;
  TXString missing("unset"), first;
  EXPECT_EQ(codes.index_of_value(), -1);
  kx_lm_dlg d;
  kx_dlg_def def;
  def.set_layout(14001);
  d.set_definition(def);
  QueueScript(host, {CallStep([&](ydhost::UIDialog&) {
                       codes.slot = d.register_pulldown(6, TXString());
                       codes.add_host_text(&d, 4070, 1, 12);
                       codes.add_separator(&d);
                       codes.add_host_text(&d, 4070, 2, 40);
                       // A text the host's list lacks shows as an empty entry.
                       codes.add_host_text(&d, 4070, 900, 41);
                       JD_GetChoiceText(gHostCallBack, d.dialog_id(), 6, 3, missing);
                       JD_GetChoiceText(gHostCallBack, d.dialog_id(), 6, 0, first);
                     }),
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(missing.IsEmpty()) << Utf8(missing);
  EXPECT_FALSE(first.IsEmpty());
  EXPECT_EQ(codes.entry_count, 4);
  codes.set_value_from_index(2);
  EXPECT_EQ(codes.value, 40);
  EXPECT_EQ(codes.index_of_value(), 2);
  codes.set_value_from_index(7);  // out of range: unchanged
  EXPECT_EQ(codes.value, 40);
  codes.value = -1;
  EXPECT_EQ(codes.index_of_value(), -1);  // a negative value, not the separator
  codes.value = 99;
  EXPECT_EQ(codes.index_of_value(), -1);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(KXViewPopupsTest, TheLineSpacingPullDownsLastEntryShowsTheCustomValue) {
  const TXString file("RUZovededIzedodizu1/Strings/14514 kKXTextLineSpacingPullDownMenuStrings.ydstrings");
  TXString custom;
  kx_get_string_nr(gHostCallBack, custom, file, 4);
  ASSERT_FALSE(custom.IsEmpty());
  kx_line_spacing_popup_info info;
  EXPECT_EQ(info.entry_count, 4);
  EXPECT_EQ(info.control_id, -1);
  EXPECT_TRUE(info.is_enabled());
  TXString out;
  // Another choice: the entry's text alone.
  info.spacing.kind = 2;
  info.spacing.value = 12;
  info.custom_entry_text(gHostCallBack, out);
  EXPECT_EQ(out.GetStdString(), custom.GetStdString());
  // The custom entry chosen with a value: the spacing's own text, the value
  // in brackets.
  info.spacing.kind = 4;
  info.custom_entry_text(gHostCallBack, out);
  TXString value, own;
  info.spacing.get_value_text(gHostCallBack, value);
  info.spacing.get_display_text(gHostCallBack, own);
  EXPECT_EQ(out.GetStdString(), custom.GetStdString() + "[" + value.GetStdString() + "]");
  EXPECT_EQ(out.GetStdString(), own.GetStdString());
  // A list of three entries whose last is chosen: that choice's own text.
  info.entry_count = 3;
  info.spacing.kind = 3;
  info.custom_entry_text(gHostCallBack, out);
  TXString third;
  kx_get_string_nr(gHostCallBack, third, file, 3);
  ASSERT_FALSE(third.IsEmpty());
  EXPECT_EQ(out.GetStdString(), third.GetStdString());
  info.entry_count = 4;
  info.spacing.kind = 4;
  // Without a value, no brackets.
  info.spacing.value = -9876.0;
  info.custom_entry_text(gHostCallBack, out);
  EXPECT_EQ(out.GetStdString(), custom.GetStdString());
  info.set_enabled(false);
  info.reset();
  EXPECT_TRUE(info.is_enabled());
  EXPECT_EQ(info.spacing.kind, text_zabst_kram14().kind);

  kx_text_align_popup_info align;
  align.alignment.alignment = 3;
  align.control_id = 8;
  align.reset();
  EXPECT_EQ(align.alignment.alignment, 1);
  EXPECT_EQ(align.control_id, -1);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// A new or reset view group offers the fifteen standard views in their
// order, each with its text number and image, and reports code 7.
TEST(KXViewGroupRecordTest, ANewOrResetGroupOffersTheFifteenStandardViews) {
  const int32_t codes[15] = {2, 7, 3, 6, 8, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16};
  kx_view_popup_info fresh;
  kx_view_popup_info used;
  used.clear_entries();
  used.add_entry(5070, TXString("x.png"), -1);
  used.current_code = 5070;
  used.own.add_separator();
  used.reset();
  for (const kx_view_popup_info* v : {&fresh, &used}) {
    EXPECT_EQ(v->current_code, 7);
    EXPECT_EQ(v->own.count, 0);
    EXPECT_FALSE(v->has_own_list);
    ASSERT_EQ(v->entry_count, 15);
    for (int i = 0; i < 15; ++i) {
      EXPECT_EQ(v->entries[size_t(i)].code, codes[i]) << i;
      EXPECT_EQ(v->entries[size_t(i)].text_index, i + 1) << i;
    }
    EXPECT_EQ(Utf8(v->entries[14].image), "Yardlow/Images/ModeViewBar/ViewPulldown/LowerLeftRearIsometric.png");
  }
  // The own list and the code pull-down go back to their defaults too.
  kx_view_list own;
  own.add_own_view(TXString("a"), TXString());
  own.reset();
  EXPECT_EQ(own.count, 0);
  EXPECT_EQ(own.entries[0].code, -1);
  EXPECT_EQ(own.free_own_code(), 5070);
  kx_code_popup_info c;
  c.value = 12;
  c.entry_count = 2;
  c.codes[1] = 18;
  c.enabled = false;
  c.reset();
  EXPECT_EQ(c.value, 0);
  EXPECT_EQ(c.entry_count, 0);
  EXPECT_EQ(c.codes[1], -1);
  EXPECT_TRUE(c.enabled);
  kx_short_value v;
  v.set(-3);
  EXPECT_EQ(v.get(), -3);
  v.reset();
  EXPECT_EQ(v.get(), 0);
}

}  // namespace
}  // namespace kxtest
