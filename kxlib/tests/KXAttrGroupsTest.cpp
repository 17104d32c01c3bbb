// Attribute control groups: the pattern group's states, the appearance
// location's codes and the font group's list.
#include "KXTest.h"
#include "kx/kxattrgroups.h"

namespace kxtest {
namespace {

TEST(KXAttrGroupsTest, PatternStatesFollowTheValueUntilByClass) {
  kx_pattern_group g;
  struct Case {
    int32_t value;
    int16_t state;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {40, 3}, {-5, 1}};  // a negative value reads as none
  for (const Case& c : cases) {
    g.pattern.muster = c.value;
    EXPECT_EQ(g.state(), c.state) << c.value;
  }
  g.set_state(1);
  EXPECT_EQ(g.pattern.muster, 0);
  g.set_state(3);
  EXPECT_EQ(g.pattern.muster, 2);
  g.pattern.muster = 9;
  g.set_state(3);
  EXPECT_EQ(g.pattern.muster, 9);  // raised to at least 2, not lowered
  g.set_state(4);
  EXPECT_EQ(g.state(), 4);
  EXPECT_TRUE(g.is_by_class_with_flag_32());
  g.set_state(2);
  EXPECT_EQ(g.pattern.muster, 1);
  // Flag 32 still set and the second pair on: by class until that clears.
  EXPECT_EQ(g.state(), 4);
  g.second_pair[0] = g.second_pair[1] = 0;
  EXPECT_EQ(g.state(), 2);
  g.set_by_class(false);
  EXPECT_TRUE(g.has_flag_32());
  EXPECT_EQ(g.state(), 4);  // the second pair set by set_by_class
  g.reset();
  g.pattern.flags &= ~musterkram14::kUsed;
  EXPECT_FALSE(g.is_on());
  g.first_pair[0] = 1;
  EXPECT_FALSE(g.is_on());  // one byte of a pair is not enough
  g.set_on(true);
  EXPECT_TRUE(g.is_on());
  EXPECT_TRUE(g.pattern.is_used());
  g.set_on(false);
  EXPECT_FALSE(g.is_on());
}

// The fill kind a fill value stands for: the resource kinds by their kind,
// a pattern by its value, anything by class as by class, any other kind as
// the unknown code 0xFFFF.
TEST(KXAttrGroupsTest, FillKindOfAFillValue) {
  using G = kx_fill_group;
  struct Case {
    int32_t fuellart, muster;
    bool by_class;
    int32_t kind;
  } cases[] = {
      {musterkram14::kHatch, 3, false, G::kHatch},      {musterkram14::kImage, -4, false, G::kImage},
      {musterkram14::kGradient, 1, false, G::kGradient}, {musterkram14::kTile, 0, false, G::kTile},
      {musterkram14::kPattern, 0, false, G::kNone},      {musterkram14::kPattern, 1, false, G::kSolidKind},
      {musterkram14::kPattern, 2, false, G::kSolidKind}, {musterkram14::kPattern, 3, false, G::kPatternKind},
      {musterkram14::kPattern, -7, false, G::kPatternKind},     {musterkram14::kHatch, 3, true, G::kByClass},
      {musterkram14::kPattern, 1, true, G::kByClass},
      // A fill of no known kind (an error mark, a kind beyond the table).
      {musterkram14::kKindError, 3, false, G::kUnknownKind}, {0, 1, false, G::kUnknownKind},
      {6, 3, false, G::kUnknownKind},
  };
  for (const Case& c : cases) {
    musterkram14 fill;
    fill.fuellart = c.fuellart;
    fill.muster = c.muster;
    if (c.by_class) fill.flags |= musterkram14::kClassPossible | musterkram14::kByClass;
    EXPECT_EQ(G::kind_of(fill), c.kind) << c.fuellart << " " << c.muster << " " << c.by_class;
  }
}

TEST(KXAttrGroupsTest, AppearanceCodesAndTheFontList) {
  kx_appearance_group a;
  for (int i = 0; i < 9; ++i) a.location_ids[size_t(i)] = 20 + i;
  EXPECT_EQ(a.control_for(1), 20);
  EXPECT_EQ(a.control_for(9), 28);
  EXPECT_EQ(a.control_for(0), -9876);
  EXPECT_EQ(a.control_for(10), -9876);
  EXPECT_EQ(a.code_for(24), 5);
  EXPECT_EQ(a.code_for(19), -9876);
  EXPECT_EQ(a.code_for(-1), -9876);
  EXPECT_EQ(a.place.kind, 5);

  kx_font_group f;
  TXString name;
  EXPECT_EQ(f.font_count(), 0);
  f.font_name(0, name);
  EXPECT_TRUE(name.IsEmpty());
  kx_ps_array list;
  list.set_name(0, TXString("Sans"));
  list.set_name(1, TXString("Serif"));
  f.set_font_list(list);
  EXPECT_EQ(f.font_count(), 2);
  f.font_name(1, name);
  EXPECT_EQ(Utf8(name), "Serif");
  f.set_font_list(kx_ps_array());
  EXPECT_EQ(f.font_count(), 0);
  f.free_list();
  EXPECT_EQ(f.font_count(), 0);
}

}  // namespace
}  // namespace kxtest

#include "KXDialogScript.h"
#include "kx/kxlmdialog.h"

namespace kxtest {
namespace {

class KXOpacityGroupTest : public KXTest {};

TEST_F(KXOpacityGroupTest, OnlyPenControlsFeedTheFillAndALinkedGroupCopiesFillToPen) {
  kx_opacity_group g;
  g.ids[kx_opacity_group::kPenEdit] = 5;
  EXPECT_TRUE(g.only_pen_controls());
  g.value.set_flags(kx_opacity_group::kPenOn);
  g.value.set_pen(40);
  g.sync(nullptr);
  EXPECT_EQ(g.value.get_fill(), 40);
  EXPECT_TRUE(g.value.flags() & kx_opacity_group::kFillOn);

  kx_lm_dlg d;
  kx_dlg_def def;
  def.set_layout(14001);
  d.set_definition(def);
  std::string penText, separateText;
  int16_t fillRead = 0, absent = 0;
  QueueScript(host, {CallStep([&](ydhost::UIDialog&) {
                       kx_opacity_group linked;
                       linked.ids[kx_opacity_group::kFillEdit] = 4;
                       linked.ids[kx_opacity_group::kPenEdit] = 5;
                       linked.link = true;
                       linked.value.set_flags(kx_opacity_group::kFillOn);
                       linked.value.set_fill(70);
                       linked.set_edit_value(&d, 0, 70);
                       linked.set_edit_value(&d, 1, 10);
                       linked.set_edit_value(&d, 1, 101);  // out of range: ignored
                       fillRead = linked.edit_value(&d, 0);
                       absent = linked.slider_value(&d, 0);
                       linked.sync(&d);
                       TXString t;
                       d.get_item_text(5, t);
                       penText = Utf8(t);
                       EXPECT_EQ(linked.value.get_pen(), 70);
                       EXPECT_TRUE(linked.value.flags() & kx_opacity_group::kPenOn);
                       // The link check box off (bit 8): the pen keeps its own.
                       kx_opacity_group separate = linked;
                       separate.value.set_flags(kx_opacity_group::kFillOn | kx_opacity_group::kSeparate);
                       separate.set_edit_value(&d, 1, 15);
                       separate.sync(&d);
                       d.get_item_text(5, t);
                       separateText = Utf8(t);
                     }),
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(fillRead, 70);
  EXPECT_EQ(absent, int16_t(0xFFFF));
  EXPECT_EQ(penText, "70");
  EXPECT_EQ(separateText, "15");
}

}  // namespace
}  // namespace kxtest

#include "kx/kxpengroup.h"

namespace kxtest {
namespace {

class KXPenGroupTest : public KXTest {};

// The group's own check box, the "changed" mark of its line part and the
// further line value of the third switch, read as the user changes the
// pop-ups: a weight or value other than the last marks the line part, one
// shown or read before does not; by class gives no value; the check box off
// makes the group unused and its parts unused.
TEST_F(KXPenGroupTest, TheCheckBoxTheChangedMarkAndTheFurtherLineValue) {
  kx_lm_dlg d;
  kx_dlg_def def;
  def.set_layout(14005);
  d.set_definition(def);
  kx_pen_group g;
  g.check_id = 4, g.colour_id = 5, g.line_id = 6;
  g.extra_switch = true;
  g.cluster.set_all_used(true);
  g.cluster.farbe.FC = 3;
  g.cluster.linie.set_from_host_values(gHostCallBack, 2, 20);
  struct Seen {
    bool changed = false, used = false, anyUsed = false, byClass = false;
    int32_t value = 0, weight = 0;
  };
  std::vector<Seen> seen;
  auto read = [&](ydhost::UIDialog&) {
    g.read(&d);
    seen.push_back(Seen{g.weight_changed, g.is_used(&d), g.cluster.any_used(), g.cluster.linie.is_thickness_by_class(),
                        g.line_value, g.cluster.linie.get_mils(gHostCallBack)});
    g.weight_changed = false;
  };
  bool checkShown = false;
  QueueScript(host, {CallStep([&](ydhost::UIDialog&) {
                       g.write(&d);
                       checkShown = d.get_item_bool(4);
                     }),
                     CallStep(read),                                   // 0: as shown
                     TextStep("set 6 2,35,12"), CallStep(read),        // 1: weight and value
                     CallStep(read),                                   // 2: nothing new
                     TextStep("set 6 2,35,14"), CallStep(read),        // 3: the value alone
                     TextStep("set 6 class"), CallStep(read),          // 4: by class
                     TextStep("set 6 2,35,14"), TextStep("set 4 0"), CallStep(read),  // 5: check off
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(checkShown);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_FALSE(seen[0].changed) << "the weight shown is not a change";
  EXPECT_EQ(seen[0].weight, 20);
  EXPECT_EQ(seen[0].value, 0);  // the pop-up's own value before the user chose one
  EXPECT_TRUE(seen[1].changed);
  EXPECT_EQ(seen[1].weight, 35);
  EXPECT_EQ(seen[1].value, 12);
  EXPECT_FALSE(seen[2].changed);
  EXPECT_EQ(seen[2].value, 12);
  EXPECT_TRUE(seen[3].changed) << "a further value other than the last changes the line part";
  EXPECT_EQ(seen[3].value, 14);
  EXPECT_EQ(seen[3].weight, 35);
  EXPECT_TRUE(seen[4].byClass);
  EXPECT_EQ(seen[4].value, -9876);
  EXPECT_FALSE(seen[4].changed);
  EXPECT_TRUE(seen[4].used);
  EXPECT_FALSE(seen[5].used);
  EXPECT_FALSE(seen[5].anyUsed);
  EXPECT_FALSE(seen[5].changed) << "the value read before by class is the last one";
  EXPECT_EQ(seen[5].value, 14);

  // Without the third switch the value is never asked.
  kx_pen_group plain;
  plain.line_id = 6;
  kx_lm_dlg d2;
  d2.set_definition(def);
  QueueScript(host, {TextStep("set 6 2,10,99"), CallStep([&](ydhost::UIDialog&) { plain.read(&d2); }), TextStep("ok")});
  EXPECT_EQ(d2.run(), 1);
  EXPECT_EQ(plain.line_value, -9876);
  EXPECT_TRUE(plain.weight_changed);
}

}  // namespace
}  // namespace kxtest
