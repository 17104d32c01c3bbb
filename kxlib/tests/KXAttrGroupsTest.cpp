// Attribute control groups: the pattern group's states, the appearance
// location's codes and the font group's list.
#include "KXTest.h"
#include "kx/kxattrgroups.h"
#include "kx/kxlmdialog.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxstorybound.h"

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
    // The group's kind code where it differs from the dialog's kind.
    int32_t code = -1;
  } cases[] = {
      {musterkram14::kHatch, 3, false, G::kHatch},      {musterkram14::kImage, -4, false, G::kImage},
      {musterkram14::kGradient, 1, false, G::kGradient}, {musterkram14::kTile, 0, false, G::kTile},
      {musterkram14::kPattern, 0, false, G::kNone},      {musterkram14::kPattern, 1, false, G::kSolidKind},
      {musterkram14::kPattern, 2, false, G::kSolidKind}, {musterkram14::kPattern, 3, false, G::kPatternKind},
      // A negative value names a resource: a pattern to the dialog, none
      // to the group's kind code.
      {musterkram14::kPattern, -7, false, G::kPatternKind, G::kNone}, {musterkram14::kHatch, 3, true, G::kByClass},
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
    // The group's kind code of its current fill is the same but for a
    // resource's pattern value.
    G g;
    g.value = fill;
    EXPECT_EQ(g.kind_code(), int16_t(c.code >= 0 ? c.code : c.kind)) << c.fuellart << " " << c.muster << " " << c.by_class;
  }
  // A pending solid mark counts as a hatch once and is cleared.
  G g;
  g.value.fuellart = musterkram14::kPattern;
  g.value.muster = 1;
  g.value.set_hatch_dummy(true);
  EXPECT_EQ(g.kind_code(), int16_t(G::kHatch));
  EXPECT_FALSE(g.value.is_hatch_dummy());
  EXPECT_EQ(g.kind_code(), int16_t(G::kSolidKind));
}

// Copying a fill group hands over the ids only when every control of the
// source exists wherever the target has one; the values always.
TEST(KXAttrGroupsTest, AFillGroupCopiesItsIdsOnlyWhereTheyFitAndMarksItsPartsUsed) {
  using G = kx_fill_group;
  G source;
  source.items.fill(-1);
  source.items[G::kStyle] = 10, source.items[G::kPattern] = 12;
  source.value.fuellart = musterkram14::kPattern;
  source.value.muster = 7;
  source.kind = G::kPatternKind;
  source.tile_text = TXString("tiles");
  G fits;
  fits.items[G::kStyle] = 40;
  source.copy_to(fits);
  EXPECT_EQ(fits.items[G::kStyle], 10);
  EXPECT_EQ(fits.items[G::kPattern], 12);
  EXPECT_EQ(fits.value.muster, 7);
  EXPECT_EQ(fits.kind, G::kPatternKind);
  EXPECT_EQ(Utf8(fits.tile_text), "tiles");
  G wider;
  wider.items[G::kStyle] = 40, wider.items[G::kFore] = 41;  // the source has no colour control
  source.copy_to(wider);
  EXPECT_EQ(wider.items[G::kStyle], 40);
  EXPECT_EQ(wider.items[G::kFore], 41);
  EXPECT_EQ(wider.value.muster, 7);

  G g;
  g.value.set_used(false);
  g.texture.set_used(false);
  EXPECT_FALSE(g.has_content());
  g.texture.set_used(true);
  EXPECT_TRUE(g.has_content());
  g.texture.set_used(false);
  g.mark_all_used();
  EXPECT_TRUE(g.has_content());
  EXPECT_TRUE(g.hatch_slot.is_used());
  EXPECT_TRUE(g.texture.is_used());
  g.free_lists();
  EXPECT_TRUE(g.lists_freed);
  g.free_lists();  // once only
  EXPECT_TRUE(g.lists_freed);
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

// The fill group's three labels take their texts from a string file; a
// text the loader does not find (its not-found text begins with "STR")
// shows as an empty label, and nothing changes without the dialog's own
// string file.
TEST_F(KXOpacityGroupTest, AFillGroupsMissingLabelTextsShowEmpty) {
  using G = kx_fill_group;
  G g;
  g.items.fill(-1);
  g.items[G::kInfo] = 4, g.items[G::kGradientTileList] = 5, g.items[G::kEditGradientTile] = 20;
  std::vector<std::string> own, defaults, dialogs, without;
  auto texts = [&](kx_lm_dlg& d) {
    std::vector<std::string> out;
    for (int32_t id : {4, 5, 20}) {
      TXString t;
      d.get_item_text(id, t);
      out.push_back(Utf8(t));
    }
    return out;
  };
  auto mark = [&](kx_lm_dlg& d) {
    for (int32_t id : {4, 5, 20}) d.set_item_text(id, TXString("before"));
  };
  kx_lm_dlg d;
  kx_dlg_def def;
  def.set_layout(14001);
  def.set_text_table(14003);
  d.set_definition(def);
  QueueScript(host, {CallStep([&](ydhost::UIDialog&) {
                       mark(d);
                       g.set_labels(&d, d.text_table(), 1, 2, 99);  // 99: not in the file
                       own = texts(d);
                       g.set_default_labels(&d);
                       defaults = texts(d);
                       mark(d);
                       g.set_dialog_labels(&d);  // texts 4, 5 and 20: none in the file
                       dialogs = texts(d);
                     }),
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(own, (std::vector<std::string>{"OK", "Cancel", ""}));
  EXPECT_EQ(defaults, (std::vector<std::string>{"The tile the fill shows.", "Choose the tile of the fill.",
                                                "Edit the chosen tile."}));
  EXPECT_EQ(dialogs, (std::vector<std::string>{"", "", ""}));
  kx_lm_dlg plain;
  kx_dlg_def layoutOnly;
  layoutOnly.set_layout(14001);
  plain.set_definition(layoutOnly);
  QueueScript(host, {CallStep([&](ydhost::UIDialog&) {
                       mark(plain);
                       g.set_default_labels(&plain);
                       without = texts(plain);
                     }),
                     TextStep("ok")});
  EXPECT_EQ(plain.run(), 1);
  EXPECT_EQ(without, (std::vector<std::string>{"before", "before", "before"}));
}

}  // namespace
}  // namespace kxtest

#include "kx/kxpengroup.h"

namespace kxtest {
namespace {

class KXPenGroupTest : public KXTest {};

// The line pop-up read by the three switches as the user changes it: the
// first reads weight and style together (a weight other than the last marks
// the line part changed, one shown or read before does not; by class gives
// the by-class bits and keeps the values), the second the weight alone with
// by class from the host's pop-up, the third the further line value the
// same way. The check box is the group's use, not a part of the read.
TEST_F(KXPenGroupTest, TheSwitchesReadWeightStyleAndTheFurtherValueAndMarkTheChange) {
  kx_lm_dlg d;
  kx_dlg_def def;
  def.set_layout(14005);
  d.set_definition(def);
  kx_pen_group g;
  g.check_id = 4, g.colour_id = 5, g.line_id = 6;
  g.extra_switch = true;
  g.host_call = true;
  g.cluster.set_all_used(true);
  g.cluster.farbe.FC = 3;
  g.cluster.linie.set_from_host_values(gHostCallBack, 2, 20);
  struct Seen {
    bool changed = false, used = false, typeByClass = false, weightByClass = false;
    int32_t value = 0, weight = 0;
  };
  std::vector<Seen> seen;
  auto read = [&](ydhost::UIDialog&) {
    g.read(&d, gHostCallBack, d.dialog_id());
    seen.push_back(Seen{g.weight_changed, g.is_used(&d), g.cluster.linie.is_type_by_class(),
                        g.cluster.linie.is_thickness_by_class(), g.line_value, g.cluster.linie.get_mils(gHostCallBack)});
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
  EXPECT_TRUE(seen[4].typeByClass);
  EXPECT_TRUE(seen[4].weightByClass);
  EXPECT_EQ(seen[4].value, -9876);
  EXPECT_EQ(seen[4].weight, 35) << "by class keeps the line's own weight";
  EXPECT_TRUE(seen[4].used);
  EXPECT_FALSE(seen[5].typeByClass);
  EXPECT_FALSE(seen[5].used);
  EXPECT_FALSE(seen[5].changed) << "the value read before by class is the last one";
  EXPECT_EQ(seen[5].value, 14);
  EXPECT_TRUE(g.cluster.any_used()) << "the read leaves the parts' used flags";

  // Without the third switch the value is never asked; the weight alone
  // (second switch) is the line-weight choice, by class from the
  // registered pull-down's entry 3.
  kx_pen_group plain;
  plain.line_id = 6;
  plain.weight_switch = false;
  kx_lm_dlg d2;
  d2.set_definition(def);
  int32_t weightAlone = 0;
  bool byClassOnEntryThree = false, byClassOnEntryOne = true;
  QueueScript(host, {TextStep("set 6 2,10,99"), CallStep([&](ydhost::UIDialog&) {
                       plain.slot = d2.register_pulldown(7, TXString());
                       for (const char* t : {"Solid", "Dash", "Dots", "Class"}) {
                         kx_list_entry e;
                         e.text = TXString(t);
                         d2.add_pulldown_entry(7, e);
                       }
                       d2.select_choice(7, 1);
                       plain.read(&d2, gHostCallBack, d2.dialog_id());
                       weightAlone = plain.cluster.linie.get_mils(gHostCallBack);
                       byClassOnEntryOne = plain.cluster.linie.is_thickness_by_class();
                       d2.select_choice(7, 3);
                       plain.read(&d2, gHostCallBack, d2.dialog_id());
                       byClassOnEntryThree = plain.cluster.linie.is_thickness_by_class();
                     }),
                     TextStep("ok")});
  EXPECT_EQ(d2.run(), 1);
  EXPECT_EQ(plain.slot, 0);
  EXPECT_EQ(plain.line_value, -9876);
  EXPECT_TRUE(plain.weight_changed);
  EXPECT_EQ(weightAlone, 10);
  EXPECT_FALSE(byClassOnEntryOne);
  EXPECT_TRUE(byClassOnEntryThree);
  EXPECT_EQ(plain.last_weight, 10);
}

// Only what is by class is marked: the colour pop-up for a colour by class,
// the line pop-up for a style by class.
TEST_F(KXPenGroupTest, MarkingTellsTheHostOnlyOfTheControlsShowingByClass) {
  kx_lm_dlg d;
  kx_dlg_def def;
  def.set_layout(14005);
  d.set_definition(def);
  struct Row {
    bool colourByClass, styleByClass, weightByClass;
    bool colourMarked, lineMarked;
  };
  const std::vector<Row> rows{{false, false, false, false, false},
                              {true, false, false, true, false},
                              {false, true, false, false, true},
                              {false, false, true, false, false}};
  std::vector<std::pair<bool, bool>> marked;
  QueueScript(host, {CallStep([&](ydhost::UIDialog&) {
                       for (const Row& r : rows) {
                         gSDK->SetAttributeByClass(d.dialog_id(), 5, false);
                         gSDK->SetAttributeByClass(d.dialog_id(), 6, false);
                         kx_pen_group g;
                         g.colour_id = 5, g.line_id = 6;
                         g.cluster.farbe.use_c = r.colourByClass ? 1 : 0;
                         g.cluster.linie.set_type_by_class(r.styleByClass);
                         g.cluster.linie.set_thickness_by_class(r.weightByClass);
                         g.mark_controls(d.dialog_id());
                         marked.emplace_back(gSDK->GetAttributeByClass(d.dialog_id(), 5),
                                             gSDK->GetAttributeByClass(d.dialog_id(), 6));
                       }
                     }),
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  ASSERT_EQ(marked.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(marked[i].first, rows[i].colourMarked) << i;
    EXPECT_EQ(marked[i].second, rows[i].lineMarked) << i;
  }
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

class KXAttrRecordsTest : public KXTest {};

// The level-bound heights: a fresh internal height for both bindings, the
// four level-set switches, the offset in internal units, the layer's name.
TEST_F(KXAttrRecordsTest, ALevelHeightStartsFreshAndConvertsItsBindings) {
  kx_level_height h;
  EXPECT_EQ(h.top.kind, 0);
  EXPECT_EQ(h.bottom.kind, 0);
  EXPECT_EQ(h.top.offset, 0);
  EXPECT_TRUE(h.layer.IsEmpty());
  EXPECT_TRUE(h.top_set1);
  EXPECT_FALSE(h.top_set0);
  EXPECT_FALSE(h.bottom_set1);
  EXPECT_TRUE(h.bottom_set0);
  h.set_binding(true, kx_level_binding{2, 1, TXString("Slab"), 250}, false, true);
  EXPECT_EQ(h.offset(true), 0.25);
  EXPECT_FALSE(h.top_set1);
  EXPECT_TRUE(h.top_set0);
  kx_hoehenbezug internal = h.to_internal(true);
  EXPECT_EQ(internal.m_kind, 2);
  EXPECT_EQ(Utf8(internal.m_level), "Slab");
  internal.m_offset = 1.5;
  h.from_internal(false, internal);
  EXPECT_EQ(h.bottom.offset, 1500);
  EXPECT_EQ(Utf8(h.bottom.level), "Slab");
  kx_level_height_group g;
  g.value = h;
  EXPECT_EQ(g.offset(false), 1500) << "the group's offset is the raw one";

  KDObjectHandle layer = JD_CreateLayer(gHostCallBack, TXString("Floor 2"), 1);
  h.set_layer(layer);
  EXPECT_EQ(Utf8(h.layer), "Floor 2");
  h.set_layer(nullptr);
  EXPECT_TRUE(h.layer.IsEmpty());
  h.reset();
  EXPECT_EQ(h.top.kind, 0);
  EXPECT_TRUE(h.top_set1);
  EXPECT_FALSE(g.rebuild_list == false);
  EXPECT_TRUE(g.is_enabled());
  g.set_enabled(false);
  EXPECT_FALSE(g.is_enabled());
}

// The layer pop-up's text: the placeholder while the attribute stands for
// every layer, else the layer's name; the class pop-ups' special entries
// and shown texts; the record field's names and switches.
TEST_F(KXAttrRecordsTest, LayerClassAndRecordFieldRecordsShowTheirTexts) {
  kx_layer_popup_info layer;
  EXPECT_EQ(layer.popup, -1);
  EXPECT_EQ(layer.slot, -1);
  EXPECT_TRUE(layer.is_enabled());
  TXString placeholder;
  kx_get_layer_related_text_2(gHostCallBack, placeholder);
  EXPECT_FALSE(placeholder.IsEmpty());
  EXPECT_TRUE(layer.placeholder == placeholder);
  layer.layer.set_name(TXString("Walls"));
  TXString text;
  layer.text(text);
  EXPECT_EQ(Utf8(text), "Walls");
  layer.layer.set_all(true);
  layer.text(text);
  EXPECT_EQ(Utf8(text), "Walls") << "one flag is not enough";
  layer.layer.set_option_all(true);
  layer.text(text);
  EXPECT_TRUE(text == placeholder);
  layer.slot = 3;
  layer.reset_slot();
  EXPECT_EQ(layer.slot, -1);

  kx_class_popup_info klass;
  EXPECT_TRUE(klass.is_enabled());
  EXPECT_EQ(klass.returned_id, -1);
  klass.content.set_offer_object(1);
  klass.content.set_offer_active(1);
  klass.content.select_active();
  klass.content.get_special_text(text);
  EXPECT_EQ(Utf8(text), "<Active Class>");
  klass.klasse.set_flags(klassenkram14::kUse | klassenkram14::kAsObjectOffered | klassenkram14::kAsObjectChosen);
  klass.text(gHostCallBack, text);
  EXPECT_EQ(Utf8(text), "<Object Class>");
  kx_class_popup_info2 plain;
  plain.active_entry = 2, plain.object_entry = 3;
  plain.reset_extra_ids();
  EXPECT_EQ(plain.active_entry, -1);
  EXPECT_EQ(plain.object_entry, -1);
  plain.klasse.set_flags(klassenkram14::kUse | klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
  plain.text(gHostCallBack, text);
  EXPECT_EQ(Utf8(text), "<Active Class>");

  kx_record_field field(TXString("Doors"), TXString("Width"));
  EXPECT_EQ(Utf8(field.get_format_name()), "Doors");
  field.set_flag2(true);
  EXPECT_TRUE(field.get_flag2());
  field.reset();
  EXPECT_TRUE(field.get_format_name().IsEmpty());
  EXPECT_TRUE(field.get_field_name().IsEmpty());
  EXPECT_FALSE(field.get_flag2());

  kx_record_field_popup_info records;
  EXPECT_TRUE(records.is_enabled());
  EXPECT_FALSE(records.show_parametric_formats);
  EXPECT_TRUE(records.show_normal_formats);
  records.collect_fields(TXString("No such format"));
  ASSERT_NE(records.fields, nullptr);
  EXPECT_EQ(records.fields->size(), 0);
  records.format = TXString("x");
  records.reset();
  EXPECT_TRUE(records.format.IsEmpty());
  EXPECT_NE(records.fields, nullptr) << "a reset keeps the lists";
  records.free_lists();
  EXPECT_EQ(records.fields, nullptr);
}

}  // namespace
}  // namespace kxtest
