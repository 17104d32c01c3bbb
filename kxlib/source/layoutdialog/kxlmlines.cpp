// Line groups of the KX dialog: one pen's colour, line kind, line pop-up
// (style and weight, weight only or style only), class and two arrow heads.
// The line-kind pull-down offers only the kinds the pop-up's mode can show;
// kind 1 (no line) hides the pen's controls; the group's apply check box
// enables the rest, and an unticked group is not read back.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrgroups.h"
#include "kx/kxlmdialog.h"

namespace {

// The order of the texts in this table is part of the logic. Logical entry n stands for line kind
// n + 1 in kind_shown and wherever the pull-down is read or set, so moving a text changes what
// choosing it does.
constexpr const char* kKindTexts = "RUZovededIzedodizu1/Strings/14537 kKXLineStylePulldownMenuItemStrings.ydstrings";

using G = kx_line_group;

// Both flags move together. refresh_line_group later reads FGC for the colour check box of a group
// that has no apply box.
void SetChange(farbkram14& c, bool on) { c.FGC = c.BGC = on ? 1 : 0; }

// A cluster is edited while any of its parts is.
bool ClusterEnabled(const standardcluster14& pen) { return pen.any_used(); }

}  // namespace

// Brings a slot to its starting state before registration fills it in. The items become -1 so that
// the "item > 0" tests elsewhere skip controls the group does not have, and the key becomes -1 so
// that find_line_group cannot match the slot yet.
void kx_line_group::reset() {
  pen.init();
  arrows[0].init();
  arrows[1].init();
  items.fill(-1);
  class_key = kind_slot = -1;
  first_write = 1;
  active = 1;
  // Exactly one of the three modes is set at a time. Style and weight together is the default
  // until set_line_group_modes picks another.
  attributes_mode = 1;
  weight_mode = style_mode = 0;
  arrow_checks = option_state = 0;
  key = -1;
  // -9876 serves in this code as the mark for "no style or weight given". ReadLinePopup passes the
  // same number for the half its pop-up does not show.
  last_style = -9876;
  reading = 0;
  enabled = true;
  name.Clear();
}

// Entries count from 0 while kinds count from 1, so entry 3 is kind 4, by class. In weight mode
// entry 2 is hidden, leaving entries 0, 1 and 3 if a class is possible; the pull-down then maps
// its third position back to entry 3.
bool kx_line_group::kind_shown(int32_t entry) const {
  switch (entry) {
    case 0: return attributes_mode || weight_mode;
    case 1: return true;
    case 2: return attributes_mode || style_mode;
    // Following the class is offered when either the line permits it or the class carries its use
    // flag; one of the two is enough.
    case 3: return pen.linie.is_class_allowed() || (pen.klasse.flags() & klassenkram14::kUse) != 0;
    default: return false;
  }
}

// Returns the key that the other line group calls expect, or kKXUndefinedInt when all slots are
// taken. The key equals the slot's index, and items passed as -1 simply stay absent from the
// group.
int32_t kx_lm_dlg::register_line_group(int32_t enableItem, int32_t classPopup, int32_t classCheck, int32_t kindItem,
                                       int32_t extraItem, int32_t lineItem, int32_t lineCheck, int32_t colourItem,
                                       int32_t colourCheck, int32_t arrow1, int32_t arrow1Check, int32_t arrow2,
                                       int32_t arrow2Check, int32_t optionItem, bool arrowChecks) {
  if (m_line_group_count >= kKXLineGroups) return kKXUndefinedInt;
  auto& slot = m_line_groups[size_t(m_line_group_count)];
  if (!slot) slot = std::make_unique<G>();
  G& g = *slot;
  g.reset();
  // The order must match the G:: constants that item() is asked with. Swapping two values here
  // would send reads and writes to the wrong control without any error.
  g.items = {enableItem, classPopup, classCheck, kindItem, extraItem, lineItem, lineCheck, colourItem, colourCheck,
             arrow1, arrow1Check, arrow2, arrow2Check, optionItem};
  if (classPopup >= 1) g.class_key = register_class_group(classPopup, classCheck);
  // kind_slot holds the index in the pull-down registry, not the dialog item. It stays negative if
  // the registration fails, and the kind steps are then skipped.
  if (kindItem >= 1) g.kind_slot = register_table_pulldown(kindItem, TXString(kKindTexts), 0, TXString());
  if (enableItem > 0) set_item_bool(enableItem, true);
  g.first_write = 1;
  g.key = m_line_group_count;
  // The link needs the finished key, so it has to follow the assignment above. The 1 is the same
  // number that set_line_group and the event code pass to apply_class_to_group.
  if (g.class_key >= 0) link_class_group(g.class_key, g.key, 1);
  g.arrow_checks = arrowChecks ? 1 : 0;
  // The count grows last. Until then find_line_group does not see the group, and the value
  // returned is the index that was stored as its key.
  return m_line_group_count++;
}

kx_line_group* kx_lm_dlg::line_group_at(int32_t index) const { return table_at(m_line_groups, index); }

int32_t kx_lm_dlg::find_line_group(int32_t key) const {
  // Slots that were reset but not registered hold the key -1, so a negative key must not be
  // searched for.
  if (key < 0) return -1;
  for (int32_t i = 0; i < m_line_group_count && i < kKXLineGroups; ++i)
    if (m_line_groups[size_t(i)] && m_line_groups[size_t(i)]->key == key) return i;
  return -1;
}

// Writes the stored pen and arrows into the controls and changes nothing in the pen itself.
// Visibility, greying and the kind pull-down are left to update_line_group_enabling, which callers
// run afterwards.
void kx_lm_dlg::refresh_line_group(G* g) {
  if (!g || !gSDK) return;
  EventGuard guard(*this);
  const int32_t d = m_dialog_id;
  linienkram14& line = g->pen.linie;
  int32_t style = 0;
  int16_t weight = 0;
  line.get_host_values(m_host, style, weight);
  if (const int32_t item = g->item(G::kLine); item > 0) {
    if (g->attributes_mode) {
      // The thickness flag alone decides for the combined pop-up. A stale by-class mark is removed
      // before the values are written, and a wanted one is set only after them, so that the mark
      // is the last thing the control receives.
      const bool byClass = line.is_thickness_by_class();
      if (!byClass && gSDK->GetAttributeByClass(d, item)) gSDK->SetAttributeByClass(d, item, false);
      gSDK->SetLineAttributesChoice(d, item, style, weight);
      g->last_style = style;
      if (byClass) gSDK->SetAttributeByClass(d, item, true);
    } else if (g->weight_mode) {
      // In the two single modes a by-class mark is set here but not removed. on_line_group_event
      // removes it itself after this call when the user leaves kind 4.
      if (line.is_thickness_by_class())
        gSDK->SetAttributeByClass(d, item, true);
      else
        JD_SetLineWeightChoice(m_host, d, item, weight);
    } else if (g->style_mode) {
      if (line.is_type_by_class())
        gSDK->SetAttributeByClass(d, item, true);
      else
        gSDK->SetLineStyleChoice(d, item, style);
    }
  }
  if (const int32_t item = g->item(G::kColour); item > 0) {
    // By class, only the mark is written and FC is not sent to the control. Otherwise the mark has
    // to go first, then FC is shown.
    if (g->pen.farbe.use_c) {
      gSDK->SetAttributeByClass(d, item, true);
    } else {
      if (gSDK->GetAttributeByClass(d, item)) gSDK->SetAttributeByClass(d, item, false);
      JD_SetColorChoice(m_host, d, item, g->pen.farbe.FC);
    }
  }
  for (int32_t n = 0; n < 2; ++n) {
    if (g->arrow_item(n) > 0) g->arrows[n].write_to_control(m_host, d, g->arrow_item(n));
    if (g->arrow_checks && g->arrow_check(n) > 0) set_item_bool(g->arrow_check(n), g->arrows[n].is_shown());
  }
  if (g->item(G::kOption) > 0) set_item_bool(g->item(G::kOption), g->option_state != 0);
  // Without an apply box the single check boxes speak for the parts: colour and line show their
  // own use state, and the arrow boxes show is_checked. With arrow_checks set, the arrow boxes
  // mean "shown" instead and are written from is_shown.
  if (g->item(G::kEnable) < 0) {
    auto has = [&](int32_t item) { return item > 0 && FindControl(TControlID(item)) != nullptr; };
    if (has(g->item(G::kColourCheck))) set_item_bool(g->item(G::kColourCheck), g->pen.farbe.FGC != 0);
    if (has(g->item(G::kLineCheck))) set_item_bool(g->item(G::kLineCheck), line.is_used());
    if (!g->arrow_checks)
      for (int32_t n = 0; n < 2; ++n)
        if (g->arrow_check(n) > 0) set_item_bool(g->arrow_check(n), g->arrows[n].is_checked());
  }
  if (g->arrow_checks)
    for (int32_t n = 0; n < 2; ++n)
      if (g->arrow_check(n) > 0) set_item_bool(g->arrow_check(n), g->arrows[n].is_shown());
}

// Derives enabled from the active flag and the apply box, then adjusts greying, visibility and the
// kind pull-down to the stored pen. It is the closing step after any change to the pen, the modes
// or the apply box, because get_line_group relies on the enabled value left here.
void kx_lm_dlg::update_line_group_enabling(G* g) {
  if (!g) return;
  EventGuard guard(*this);
  g->enabled = g->active && (g->item(G::kEnable) < 1 || get_item_bool(g->item(G::kEnable)));
  const bool on = g->enabled;
  enable_items({g->item(G::kLine), g->item(G::kLineCheck), g->item(G::kColour), g->item(G::kColourCheck),
                g->item(G::kExtra)},
               on);
  for (int32_t n = 0; n < 2; ++n) {
    enable_items({g->arrow_check(n)}, on);
    // An arrow pop-up needs its own box ticked when arrow_checks is set. The box itself stays
    // enabled with the group, since otherwise an arrow switched off could not be switched on
    // again.
    enable_items({g->arrow_item(n)}, on && (!g->arrow_checks || g->arrows[n].is_shown()));
  }
  const int32_t kind = g->pen.get_line_menu_position(m_host);
  show_items({g->item(G::kLine), g->item(G::kLineCheck), g->item(G::kColour), g->item(G::kColourCheck),
              g->arrow_check(0), g->arrow_item(0), g->arrow_check(1), g->arrow_item(1)},
             kind != 1);
  // The flags come first, then the refill that applies them, then the selection, because refilling
  // deletes the entries a selection would rest on. Kind 3 selects logical entry 2.
  if (g->kind_slot >= 0) {
    for (int32_t e = 0; e < 4; ++e) set_entry_shown(g->kind_slot, e, g->kind_shown(e));
    refill_pulldown(g->kind_slot);
    select_registered_choice(g->kind_slot, kind - 1);
  }
  // The option depends on the second arrow alone: it is available only while that arrow's kind is
  // 0, whatever the apply box says.
  if (g->item(G::kOption) > 0) enable_items({g->item(G::kOption)}, g->arrows[1].get_kind() == 0);
}

// Takes over a new class and refreshes only those parts that follow it. With colour by class and a
// fixed weight, the colour changes and the weight stays.
void kx_lm_dlg::apply_class_to_line_group(int32_t key, const klassenkram14& klasse) {
  const int32_t i = find_line_group(key);
  if (i < 0) return;
  G* g = m_line_groups[size_t(i)].get();
  // The class is stored even if nothing follows it at present, so that a later switch to by class
  // uses the right one.
  g->pen.klasse = klasse;
  farbkram14& colour = g->pen.farbe;
  linienkram14& line = g->pen.linie;
  // The follow states are noted before any values are taken from the class, and are set again
  // afterwards from these notes.
  const bool colourFollows = colour.use_c != 0, weightFollows = line.is_thickness_by_class(),
             styleFollows = line.is_type_by_class();
  const bool markerFollows[2] = {g->arrows[0].by_class(), g->arrows[1].by_class()};
  if (!colourFollows && !weightFollows && !styleFollows && !markerFollows[0] && !markerFollows[1]) return;
  const int32_t classIndex = klasse.class_index_for(m_host, true);
  // What follows the class shows the class's values and still follows it.
  if (colourFollows && colour.take_pen_from_class(m_host, classIndex)) colour.use_c = 1;
  if (weightFollows || styleFollows) {
    line.take_from_class(m_host, classIndex, weightFollows, styleFollows);
    if (weightFollows) line.set_thickness_by_class(true);
    if (styleFollows) line.set_type_by_class(true);
  }
  for (int32_t n = 0; n < 2; ++n) {
    if (!markerFollows[n]) continue;
    // Arrow 0 is the start of the line and arrow 1 its end, and each has its own reader for the
    // class.
    if (n == 0)
      g->arrows[n].read_start_from_class(m_host, classIndex);
    else
      g->arrows[n].read_end_from_class(m_host, classIndex);
    g->arrows[n].set_by_class(true);
  }
  refresh_line_group(g);
  update_line_group_enabling(g);
}

// Brings the class chosen in the class pop-up into the pen. Inactive or disabled groups, and those
// without a class pop-up, keep the class they have.
void kx_lm_dlg::refresh_line_group_class(G* g) {
  if (!g || !g->active || !g->enabled || g->item(G::kClassPopup) < 1) return;
  if (kx_class_popup_info* c = class_group_of(g->class_key)) {
    read_class_group(c);
    g->pen.klasse = c->klasse;
  }
}

namespace {

// The line pop-up read into the line: the by-class state and the values the
// mode shows; in weight or style mode the line-kind pull-down's by-class
// entry stands for the class.
void ReadLinePopup(kx_lm_dlg& d, G& g) {
  const int32_t item = g.item(G::kLine);
  if (item < 1 || !gSDK) return;
  linienkram14& line = g.pen.linie;
  const int32_t dialog = d.dialog_id();
  if (g.attributes_mode) {
    const bool byClass = gSDK->GetAttributeByClass(dialog, item);
    int32_t style = -9876;
    int16_t weight = -9876;
    gSDK->GetLineAttributeChoice(dialog, item, style, weight);
    // The pop-up shows style and weight together: by class, both follow
    // the class.
    line.set_thickness_by_class(byClass);
    line.set_type_by_class(byClass);
    // By class, the values shown are not copied, so the line keeps its last own style and weight.
    if (!byClass) line.set_from_host_values(d.host(), style, weight);
    return;
  }
  // Logical entry 3 is kind 4, by class. A group without a kind pull-down counts as not by class
  // in the single modes.
  const bool kindByClass = g.kind_slot >= 0 && d.get_registered_choice(g.kind_slot) == 3;
  if (g.weight_mode) {
    if (kindByClass) {
      line.set_thickness_by_class(true);
    } else {
      int16_t weight = 0;
      JD_GetLineWeightChoice(d.host(), dialog, item, &weight);
      line.set_thickness_by_class(false);
      // Only the weight is known here, so the style argument carries the -9876 mark; style mode
      // does the reverse.
      line.set_from_host_values(d.host(), -9876, weight);
    }
  } else if (g.style_mode) {
    if (kindByClass) {
      line.set_type_by_class(true);
    } else {
      int32_t style = 0;
      gSDK->GetLineStyleChoice(dialog, item, style);
      line.set_type_by_class(false);
      line.set_from_host_values(d.host(), style, -9876);
    }
  }
}

}  // namespace

// Reads the controls into the stored pen and copies that out. An unknown key leaves the outputs
// untouched, while an inactive or unticked group hands out the pen as it was last stored. Either
// arrow output may be null.
void kx_lm_dlg::get_line_group(int32_t key, standardcluster14& out, pfeilkram14* out1, pfeilkram14* out2) {
  const int32_t i = find_line_group(key);
  if (i < 0) return;
  G* g = m_line_groups[size_t(i)].get();
  if (g->active && g->enabled && gSDK) {
    refresh_line_group_class(g);
    ReadLinePopup(*this, *g);
    if (const int32_t item = g->item(G::kColour); item > 0) {
      const bool byClass = gSDK->GetAttributeByClass(m_dialog_id, item);
      if (!byClass) JD_GetColorChoice(m_host, m_dialog_id, item, &g->pen.farbe.FC);
      g->pen.farbe.use_c = byClass ? 1 : 0;
    }
    // Use is decided for the whole cluster: if a single part is used, all parts and both arrows
    // are marked as used.
    const bool on = ClusterEnabled(g->pen);
    g->pen.set_all_used(on);
    for (int32_t n = 0; n < 2; ++n) {
      if (g->arrow_item(n) < 1) continue;
      g->arrows[n].set_checked(on);
      g->arrows[n].read_from_control(m_host, m_dialog_id, g->arrow_item(n));
      if (g->arrow_checks && g->arrow_check(n) > 0) g->arrows[n].set_shown(get_item_bool(g->arrow_check(n)));
    }
  }
  out = g->pen;
  if (out1) *out1 = g->arrows[0];
  if (out2) *out2 = g->arrows[1];
}

// Stores a pen and shows it. A null arrow keeps the one already stored, though both arrows are
// still made plausible and marked to match the pen.
void kx_lm_dlg::set_line_group(int32_t key, const standardcluster14& in, const pfeilkram14* in1,
                               const pfeilkram14* in2) {
  const int32_t i = find_line_group(key);
  if (i < 0 || !gSDK) return;
  G* g = m_line_groups[size_t(i)].get();
  EventGuard guard(*this);
  g->last_style = -9876;
  standardcluster14 value = in;
  // A style pop-up cannot show the absent line.
  if (g->style_mode && value.get_line_menu_position(m_host) == 1) value.set_line_menu_position(m_host, 2, true);
  // The work is done on a copy, which is adjusted and resolved before it is stored, so the
  // caller's pen stays as it was.
  value.resolve(m_host);
  g->pen = value;
  if (in1) g->arrows[0] = *in1;
  if (in2) g->arrows[1] = *in2;
  const bool on = ClusterEnabled(g->pen);
  for (pfeilkram14& a : g->arrows) {
    a.make_plausible();
    a.set_checked(on);
  }
  g->pen.set_all_used(on);
  // The by-class choice is offered in the pop-ups before refresh_line_group may select it.
  for (int32_t n = 0; n < 2; ++n)
    if (g->arrow_item(n) > 0 && g->arrows[n].class_possible()) gSDK->ShowByClassChoice(m_dialog_id, g->arrow_item(n));
  if (g->item(G::kLine) > 0 && g->pen.linie.is_class_allowed()) gSDK->ShowByClassChoice(m_dialog_id, g->item(G::kLine));
  if (g->item(G::kColour) > 0 && (g->pen.klasse.flags() & klassenkram14::kUse))
    gSDK->ShowByClassChoice(m_dialog_id, g->item(G::kColour));
  if (g->class_key >= 0) set_class_group(g->class_key, g->pen.klasse);
  refresh_line_group(g);
  const int32_t kind = g->pen.get_line_menu_position(m_host);
  if (g->kind_slot >= 0) {
    for (int32_t e = 0; e < 4; ++e) set_entry_shown(g->kind_slot, e, g->kind_shown(e));
    refill_pulldown(g->kind_slot);
    select_registered_choice(g->kind_slot, kind - 1);
  }
  if (kind == 4) apply_class_to_group(1, g->key, g->pen.klasse);
  if (g->item(G::kOption) > 0) set_item_bool(g->item(G::kOption), g->option_state != 0);
  // The pen decides the apply box only on the first write. Later writes leave the user's tick
  // alone, and the enabling step at the end reads the box, so it has to come after this.
  if (g->first_write && g->item(G::kEnable) > 0) set_item_bool(g->item(G::kEnable), on);
  g->first_write = 0;
  update_line_group_enabling(g);
}

void kx_lm_dlg::set_line_group_pen(int32_t key, const standardcluster14& in) {
  // Default arrows are passed rather than null, so arrows from an earlier call are replaced and
  // not kept.
  const pfeilkram14 start, end;
  set_line_group(key, in, &start, &end);
}

// Bit 7 stands for weight and bit 6 for style: 128 gives weight mode, 64 style mode, and 192 both
// in one pop-up. With neither bit the mode stays, but bit 12 is taken every time, so leaving it
// out switches the arrow boxes' role off. No control changes until the group is next written or
// updated.
void kx_lm_dlg::set_line_group_modes(int32_t key, int32_t flags) {
  const int32_t i = find_line_group(key);
  if (i < 0) return;
  G* g = m_line_groups[size_t(i)].get();
  const bool weight = (flags & (1 << 7)) != 0, style = (flags & (1 << 6)) != 0;
  if (weight || style) {
    g->attributes_mode = weight && style;
    g->weight_mode = weight && !style;
    g->style_mode = style && !weight;
  }
  g->arrow_checks = (flags & (1 << 12)) ? 1 : 0;
}

// Only the flag changes here. The controls follow at the next update_line_group_enabling.
void kx_lm_dlg::set_line_group_active(int32_t key, bool on) {
  const int32_t i = find_line_group(key);
  if (i >= 0) m_line_groups[size_t(i)]->active = on ? 1 : 0;
}

// Stores the class without taking any values from it or touching a control, unlike
// apply_class_to_line_group.
void kx_lm_dlg::set_line_group_class(int32_t key, const klassenkram14& klasse) {
  const int32_t i = find_line_group(key);
  if (i >= 0) m_line_groups[size_t(i)]->pen.klasse = klasse;
}

void kx_lm_dlg::set_line_group_name(int32_t key, const TXString& name) {
  const int32_t i = find_line_group(key);
  if (i >= 0) m_line_groups[size_t(i)]->name = name;
}

// Offers the event to the groups in turn; the first one that owns the item handles it and ends the
// search. Items below 1 are refused at once because absent controls are held as -1 and would
// match.
bool kx_lm_dlg::on_line_group_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  if (item < 1 || !gSDK) return false;
  for (int32_t i = 0; i < m_line_group_count && i < kKXLineGroups; ++i) {
    G* g = m_line_groups[size_t(i)].get();
    if (!g) continue;
    EventGuard guard(*this);
    // The apply box is tested before the check below that skips unticked groups, since otherwise
    // it could not be ticked again.
    if (item == g->item(G::kEnable)) {
      const bool on = get_item_bool(item);
      g->enabled = on;
      g->pen.set_all_used(on);
      for (pfeilkram14& a : g->arrows) a.set_checked(on);
      if (on) refresh_line_group(g);
      update_line_group_enabling(g);
      event.handled = true;
      return true;
    }
    if (!g->active || (g->item(G::kEnable) > 0 && !get_item_bool(g->item(G::kEnable)))) continue;
    bool handled = true;
    const bool partMode = g->weight_mode || g->style_mode;
    if (item == g->item(G::kKind)) {
      const int32_t kind = get_registered_choice(g->kind_slot) + 1;
      g->pen.set_line_menu_position(m_host, kind, true);
      if (kind == 4) {
        if (partMode && g->item(G::kLine) > 0) gSDK->SetAttributeByClass(m_dialog_id, g->item(G::kLine), true);
        apply_class_to_group(1, g->key, g->pen.klasse);
      } else {
        refresh_line_group(g);
        // The refresh does not clear the by-class mark in the single modes, so it is cleared here
        // once the kind is no longer 4.
        if (partMode && g->item(G::kLine) > 0) gSDK->SetAttributeByClass(m_dialog_id, g->item(G::kLine), false);
      }
      update_line_group_enabling(g);
    } else if (item == g->item(G::kColour)) {
      SetChange(g->pen.farbe, true);
      const bool byClass = gSDK->GetAttributeByClass(m_dialog_id, item);
      g->pen.farbe.use_c = byClass ? 1 : 0;
      if (!byClass) JD_GetColorChoice(m_host, m_dialog_id, item, &g->pen.farbe.FC);
    } else if (item == g->item(G::kLine)) {
      const int32_t before = g->pen.get_line_menu_position(m_host);
      g->reading = partMode ? 1 : 0;
      ReadLinePopup(*this, *g);
      g->reading = 0;
      const int32_t after = g->pen.get_line_menu_position(m_host);
      // A choice in the line pop-up can change the line's kind. The pull-down then follows, so a
      // new kind of 3 selects entry 2.
      if (after != before) {
        if (g->kind_slot >= 0) select_registered_choice(g->kind_slot, after - 1);
        g->pen.linie.set_used(true);
      }
    } else if (item == g->arrow_item(0) || item == g->arrow_item(1)) {
      const int32_t n = item == g->arrow_item(0) ? 0 : 1;
      g->arrows[n].read_from_control(m_host, m_dialog_id, item);
      if (g->arrow_checks && g->arrow_check(n) > 0) g->arrows[n].set_shown(get_item_bool(g->arrow_check(n)));
      if (n == 1 && g->item(G::kOption) > 0) enable_items({g->item(G::kOption)}, g->arrows[1].get_kind() == 0);
    } else if (g->arrow_checks && (item == g->arrow_check(0) || item == g->arrow_check(1))) {
      const int32_t n = item == g->arrow_check(0) ? 0 : 1;
      g->arrows[n].set_shown(get_item_bool(item));
      // Ticking an arrow's box also decides whether its pop-up can be used, which the enabling
      // step works out.
      update_line_group_enabling(g);
    } else if (item == g->item(G::kOption)) {
      g->option_state = get_item_bool(item) ? 1 : 0;
    } else {
      handled = false;
    }
    if (handled) {
      event.handled = true;
      return true;
    }
  }
  return false;
}
