// Text-colour groups of the KX dialog: the text colour and the text's
// background, which is none, solid, a pattern with its two colours or the
// class's, chosen in a type pull-down; the controls of each type shown,
// enabled and read back, the pattern the user had kept for a return to the
// pattern type.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrgroups.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr const char* kTypeTexts = "RUZovededIzedodizu1/Strings/14542 kKXTextColorTypePulldownMenuStrings.ydstrings";
constexpr const char* kMiscTexts = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";

using G = kx_text_color_group;

// The two change flags are set together and count as changed only together: FGC 1 with BGC 0 is
// not a change for BothChanged().
void SetChange(farbkram14& c, bool on) { c.FGC = c.BGC = on ? 1 : 0; }
bool BothChanged(const farbkram14& c) { return c.FGC && c.BGC; }

}  // namespace

// Brings a group back to its unregistered state, which matters because registration reuses an
// existing object. -1 stands for no item, no key and no pattern kept yet; first_write lets the
// next set_text_color_group() preset the enabling check.
void kx_text_color_group::reset() {
  background.init();
  klasse = klassenkram14();
  text_colour.init();
  colours.init();
  items.fill(-1);
  enable_item = class_key = type_slot = -1;
  first_write = 1;
  active = 1;
  option = 0;
  key = -1;
  label_text.Clear();
  solid_label_text.Clear();
  last_pattern = -1;
  name.Clear();
  enabled = true;
}

// Following the class is tested first and hides the pattern: muster 5 with a use_c set is type 4
// if the class is possible, otherwise type 3. Muster 0 is type 1, 1 and 2 are type 2, the rest
// type 3. Each type is one above its choice in the pull-down, which counts from 0.
int16_t kx_text_color_group::type() const {
  if (background.class_possible() && (background.by_class() || text_colour.use_c || colours.use_c)) return 4;
  if (background.muster == 0) return 1;
  if (background.muster == 1 || background.muster == 2) return 2;
  return 3;
}

// One used part is enough, be it class, background, text colour or the two pattern colours.
bool kx_text_color_group::values_enabled() const {
  return (klasse.flags() & klassenkram14::kUse) != 0 || background.is_used() || BothChanged(text_colour) ||
         BothChanged(colours);
}

// Sets the same four marks that values_enabled() reads, so that the parts agree afterwards. Of the
// class flags only kUse changes; the others are kept.
void kx_text_color_group::set_enabled_everywhere(bool on) {
  klasse.set_flags(on ? klasse.flags() | klassenkram14::kUse : klasse.flags() & ~klassenkram14::kUse);
  background.set_used(on);
  SetChange(text_colour, on);
  SetChange(colours, on);
}

int32_t kx_lm_dlg::register_text_color_group(int32_t enableItem, int32_t classCheck, int32_t classPopup,
                                             int32_t fillCheck, int32_t typePulldown, int32_t patternCheck,
                                             int32_t pattern, int32_t label, int32_t foreColour, int32_t backColour,
                                             int32_t textColourCheck, int32_t textColour, int32_t swap,
                                             int32_t item13, int32_t item14, int32_t solidCheck,
                                             int32_t solidColour, uint8_t option) {
  // The order of this list is fixed: the item constants count from 1, and a control's place in the
  // list is its constant less one.
  return register_text_color_items(enableItem,
                                   {classCheck, classPopup, fillCheck, typePulldown, patternCheck, pattern, label,
                                    foreColour, backColour, textColourCheck, textColour, swap, item13, item14,
                                    solidCheck, solidColour},
                                   option);
}

int32_t kx_lm_dlg::register_text_color_items(int32_t enableItem, const std::array<int32_t, 16>& items,
                                             uint8_t option) {
  // A full table gives kKXUndefinedInt instead of a key, and nothing is registered.
  if (m_text_color_group_count >= kKXTextColorGroups) return kKXUndefinedInt;
  auto& slot = m_text_color_groups[size_t(m_text_color_group_count)];
  if (!slot) slot = std::make_unique<kx_text_color_group>();
  G& g = *slot;
  g.reset();
  // The label's own text is kept now, because update_text_color_group_enabling() later overwrites
  // it with the solid text and needs the original to go back.
  if (items[G::kLabel - 1] > 0) {
    kx_dlg_get_item_text(m_host, m_dialog_id, items[G::kLabel - 1], g.label_text);
    kx_get_string_nr(m_host, g.solid_label_text, TXString(kMiscTexts), 1);
  }
  g.option = option;
  g.items = items;
  g.enable_item = enableItem;
  if (g.item(G::kClassPopup) > 0) {
    const int32_t key = register_class_group(g.item(G::kClassPopup), g.item(G::kClassCheck));
    if (key >= 0) g.class_key = key;
  }
  if (g.item(G::kType) > 0) g.type_slot = register_table_pulldown(g.item(G::kType), TXString(kTypeTexts), 0, TXString());
  // The check starts on; the first set_text_color_group() then sets it by the values it is given.
  if (enableItem > 0) set_item_bool(enableItem, true);
  g.first_write = 1;
  // The key is the group's place in the table at registration, and is also what the caller gets
  // back. The 3 below is the number under which apply_class_to_group() is called for these groups
  // too.
  g.key = m_text_color_group_count;
  if (g.class_key > 0) link_class_group(g.class_key, g.key, 3);
  return m_text_color_group_count++;
}

int32_t kx_lm_dlg::register_text_color_group_short(int32_t enableItem, int32_t classCheck, int32_t classPopup,
                                                   int32_t fillCheck, int32_t typePulldown, int32_t patternCheck,
                                                   int32_t pattern, int32_t label, int32_t foreColour,
                                                   int32_t backColour, int32_t textColourCheck, int32_t textColour,
                                                   uint8_t option) {
  // The last five places, swap pane and solid controls among them, stay empty. The group then
  // works without panes: one label and one pair of colour controls serve both the solid and the
  // pattern type.
  return register_text_color_items(enableItem,
                                   {classCheck, classPopup, fillCheck, typePulldown, patternCheck, pattern, label,
                                    foreColour, backColour, textColourCheck, textColour, -1, -1, -1, -1, -1},
                                   option);
}

kx_text_color_group* kx_lm_dlg::text_color_group_at(int32_t index) const { return table_at(m_text_color_groups, index); }

int32_t kx_lm_dlg::find_text_color_group(int32_t key) const {
  // A group that was only reset carries key -1, so a negative key must not reach the search, where
  // it could match one.
  if (key < 0) return -1;
  for (int32_t i = 0; i < m_text_color_group_count; ++i)
    if (m_text_color_groups[size_t(i)] && m_text_color_groups[size_t(i)]->key == key) return i;
  return -1;
}

// Brings the stored values into the controls that exist, without touching their enabling. Callers
// follow it with update_text_color_group_enabling().
void kx_lm_dlg::write_text_color_group(G* g) {
  if (!g) return;
  EventGuard guard(*this);
  const int16_t type = g->type();
  if (g->item(G::kPattern) > 0)
    gSDK->SetPatternChoiceWithColors(m_dialog_id, g->item(G::kPattern), int16_t(g->background.muster), g->colours.FC, g->colours.BC);
  // This pane is provisional: the enabling update selects again and gives type 1 a pane of its
  // own, 2, where this line still says 0.
  if (g->item(G::kSwap) > 0) JD_SelectSwapPane(m_host, m_dialog_id, g->item(G::kSwap), type == 2 ? 1 : 0);
  if (g->item(G::kFore) > 0) JD_SetColorChoice(m_host, m_dialog_id, g->item(G::kFore), g->colours.FC);
  if (g->item(G::kBack) > 0) JD_SetColorChoice(m_host, m_dialog_id, g->item(G::kBack), g->colours.BC);
  if (g->item(G::kSolid) > 0) {
    // The stored muster is the starting value, so it decides when there is no pattern control to
    // ask. Pattern 1 shows BC as the solid colour, any other one FC: muster 1 gives BC, muster 2
    // gives FC.
    int16_t pattern = int16_t(g->background.muster), fore = 0, back = 0;
    if (g->item(G::kPattern) > 0) gSDK->GetPatternChoiceWithColors(m_dialog_id, g->item(G::kPattern), pattern, fore, back);
    JD_SetColorChoice(m_host, m_dialog_id, g->item(G::kSolid), pattern == 1 ? g->colours.BC : g->colours.FC);
  }
  if (g->item(G::kText) > 0) JD_SetColorChoice(m_host, m_dialog_id, g->item(G::kText), g->text_colour.FC);
}

void kx_lm_dlg::update_text_color_group_enabling(G* g) {
  if (!g) return;
  EventGuard guard(*this);
  // Worked out anew from the check on each call, so a value put into enabled beforehand lasts only
  // until here. Without an enabling item the group's active mark alone decides.
  g->enabled = g->active && (g->enable_item < 1 || get_item_bool(g->enable_item));
  const int16_t type = g->type();
  const bool on = g->enabled;
  auto set = [&](int32_t item, bool enable, bool show) {
    if (item < 1) return;
    push_focus();
    enable_item(item, enable);
    show_item(item, show);
    pop_focus();
  };
  const bool hasSwap = g->item(G::kSwap) > 0;
  int32_t pane = 0;
  if (hasSwap) {
    // Solid uses pane 1 and none uses pane 2; pattern and class share pane 0. For type 4 the
    // pattern controls are therefore shown but disabled.
    pane = type == 2 ? 1 : type == 1 ? 2 : 0;
    JD_SelectSwapPane(m_host, m_dialog_id, g->item(G::kSwap), pane);
  }
  // A control of a pane that is not shown stays hidden.
  auto onPane = [&](bool show, int32_t wanted) { return show && (!hasSwap || pane == wanted); };
  set(g->item(G::kPattern), on && type == 3, onPane(type == 3 || type == 4, 0));
  set(g->item(G::kPatternCheck), on && type == 3, onPane(type == 3 || type == 4, 0));
  set(g->item(G::kLabel), on && (type == 2 || type == 3), onPane(type != 1, 0));
  set(g->item(G::kBack), on && (type == 2 || type == 3), onPane(type != 1, 0));
  set(g->item(G::kFore), on && type == 3, onPane(type == 3 || type == 4, 0));
  set(g->item(G::kSolid), on && (type == 2 || type == 3), !hasSwap || pane == 1);
  set(g->item(G::kSolidCheck), on && (type == 2 || type == 3), !hasSwap || pane == 1);
  set(g->item(G::kText), on && type <= 3, true);
  set(g->item(G::kTextCheck), on && type <= 3, true);
  set(g->item(G::kFillCheck), on, true);
  set(g->item(G::kType), on, true);
  // Without panes the one label must name what the type offers: the solid text for type 2, the
  // text kept at registration for 3 and 4. Type 1 hides the label, so its text can wait.
  if (!hasSwap && g->item(G::kLabel) > 0 && type != 1)
    kx_dlg_set_item_text(m_host, m_dialog_id, g->item(G::kLabel), type == 2 ? g->solid_label_text : g->label_text,
                         false);
}

// Keeps the class in any case, but replaces only the values of parts that follow it. A group with
// only its text following keeps its background and colours. An unknown key changes nothing.
void kx_lm_dlg::apply_class_to_text_color_group(int32_t key, const klassenkram14& klasse) {
  const int32_t i = find_text_color_group(key);
  if (i < 0) return;
  G* g = m_text_color_groups[size_t(i)].get();
  g->klasse = klasse;
  // Read before values are taken over, since the by-class marks are set again after each part has
  // been filled.
  const bool backgroundFollows = g->background.class_possible() && g->background.by_class(),
             textFollows = g->text_colour.use_c != 0, coloursFollow = g->colours.use_c != 0;
  if (backgroundFollows || textFollows || coloursFollow) {
    const int32_t classIndex = klasse.class_index_for(m_host, true);
    // The class's fill colours and pattern index, its pen colour for the
    // text; each part still follows the class.
    if (coloursFollow && g->colours.take_fill_from_class(m_host, classIndex)) g->colours.use_c = 1;
    if (textFollows && g->text_colour.take_pen_from_class(m_host, classIndex)) g->text_colour.use_c = 1;
    if (backgroundFollows) {
      g->background.read_from_class(m_host, classIndex);
      g->background.set_by_class(true);
    }
  }
  write_text_color_group(g);
  update_text_color_group_enabling(g);
}

// Reads the class group's controls first and then copies its class, so that the group holds what
// the dialog shows now. A group that is inactive, disabled or without a class pop-up keeps its
// stored class.
void kx_lm_dlg::refresh_text_color_group_class(G* g) {
  if (!g || !g->active || !g->enabled || g->item(G::kClassPopup) < 1) return;
  if (kx_class_popup_info* c = class_group_of(g->class_key)) {
    read_class_group(c);
    g->klasse = c->klasse;
  }
}

// For an unknown key the four results are left as the caller passed them. For an inactive or
// disabled group they are the stored values, with no control read.
void kx_lm_dlg::get_text_color_group(int32_t key, klassenkram14& klasse, musterkram14& background, farbkram14& text,
                                     farbkram14& colours) {
  const int32_t i = find_text_color_group(key);
  if (i < 0) return;
  G* g = m_text_color_groups[size_t(i)].get();
  if (g->active && g->enabled) {
    refresh_text_color_group_class(g);
    const int16_t type = g->type();
    // By class, the values came from the class and the controls are not read, so a disabled colour
    // control can't replace them.
    if (type != 4) {
      int16_t c = 0;
      // With panes, only the controls of the current pane count: the pattern pane has both
      // colours, the others the solid one. That colour goes to BC for type 2 and to FC for type 1.
      if (g->item(G::kSwap) < 1 || type == 3) {
        if (g->item(G::kFore) > 0) JD_GetColorChoice(m_host, m_dialog_id, g->item(G::kFore), &g->colours.FC);
        if (g->item(G::kBack) > 0) JD_GetColorChoice(m_host, m_dialog_id, g->item(G::kBack), &g->colours.BC);
      } else if (g->item(G::kSolid) > 0) {
        JD_GetColorChoice(m_host, m_dialog_id, g->item(G::kSolid), &c);
        (type == 2 ? g->colours.BC : g->colours.FC) = c;
      }
      if (g->item(G::kText) > 0) {
        JD_GetColorChoice(m_host, m_dialog_id, g->item(G::kText), &g->text_colour.FC);
        if (g->text_colour.uo1) g->text_colour.BC = g->text_colour.FC;
      }
      if (g->item(G::kPattern) > 0) {
        int16_t pattern = 0, fore = 0, back = 0;
        gSDK->GetPatternChoiceWithColors(m_dialog_id, g->item(G::kPattern), pattern, fore, back);
        g->background.muster = pattern;
      }
    }
    // If at least one part is used, all four are marked used: a group with only its background
    // used gives back class, text and colours as used too. If none is, all are marked unused.
    g->set_enabled_everywhere(g->values_enabled());
  }
  klasse = g->klasse;
  background = g->background;
  text = g->text_colour;
  colours = g->colours;
}

// Takes over the values, brings the class marks into line, fills the controls and ends with the
// enabling. The type is asked only after all four parts are stored, since it depends on
// background, text and colours together.
void kx_lm_dlg::set_text_color_group(int32_t key, const klassenkram14& klasse, const musterkram14& background,
                                     const farbkram14& text, const farbkram14& colours) {
  const int32_t i = find_text_color_group(key);
  if (i < 0) return;
  G* g = m_text_color_groups[size_t(i)].get();
  EventGuard guard(*this);
  g->klasse = klasse;
  g->background = background;
  g->text_colour = text;
  g->colours = colours;
  if (g->type_slot >= 0) {
    // Entry 3 is the class choice; it is offered only when the background allows a class, and the
    // refill follows the change of entry.
    set_entry_shown(g->type_slot, 3, g->background.class_possible());
    refill_pulldown(g->type_slot);
  }
  const bool byClass = g->type() == 4 && g->background.class_possible();
  g->background.set_by_class(byClass);
  // The class holds for the whole group or not at all. If only the text came in with use_c set and
  // the class is possible, type() is 4, and background and colours then follow the class as well.
  g->text_colour.use_c = g->colours.use_c = byClass ? 1 : 0;
  g->enabled = g->values_enabled();
  if (g->class_key > 0) set_class_group(g->class_key, g->klasse);
  if (byClass)
    apply_class_to_group(3, g->key, g->klasse);
  else
    write_text_color_group(g);
  // Without an enabling item each part has its own check, set here from its own mark. The label
  // control serves as the check for the two colours.
  if (g->enable_item < 1) {
    if (g->item(G::kPatternCheck) > 0) set_item_bool(g->item(G::kPatternCheck), g->background.is_used());
    if (g->item(G::kLabel) > 0) set_item_bool(g->item(G::kLabel), BothChanged(g->colours));
    if (g->item(G::kSwap) > 0 && g->item(G::kSolidCheck) > 0)
      set_item_bool(g->item(G::kSolidCheck), BothChanged(g->colours));
    if (g->item(G::kTextCheck) > 0) set_item_bool(g->item(G::kTextCheck), g->text_colour.FGC != 0);
  }
  if (g->type_slot >= 0) select_registered_choice(g->type_slot, g->type() - 1);
  // Only the first write presets the enabling check; later ones leave the user's choice alone. It
  // must come before the last call, which reads the check back to work out enabled.
  if (g->first_write && g->enable_item > 0) set_item_bool(g->enable_item, g->enabled);
  g->first_write = 0;
  update_text_color_group_enabling(g);
}

// Changes only the mark. The controls follow at the next update_text_color_group_enabling().
void kx_lm_dlg::set_text_color_group_active(int32_t key, bool on) {
  const int32_t i = find_text_color_group(key);
  if (i >= 0) m_text_color_groups[size_t(i)]->active = on ? 1 : 0;
}

// Stores the class without taking its colours or writing a control;
// apply_class_to_text_color_group() does those as well.
void kx_lm_dlg::set_text_color_group_class(int32_t key, const klassenkram14& klasse) {
  const int32_t i = find_text_color_group(key);
  if (i >= 0) m_text_color_groups[size_t(i)]->klasse = klasse;
}

void kx_lm_dlg::set_text_color_group_name(int32_t key, const TXString& name) {
  const int32_t i = find_text_color_group(key);
  if (i >= 0) m_text_color_groups[size_t(i)]->name = name;
}

// Looks for the group that owns the item and brings its stored values into line with the control.
// The first group that knows the item takes the event and ends the search; false means no group
// handled it.
bool kx_lm_dlg::on_text_color_group_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  if (item < 1) return false;
  for (int32_t i = 0; i < m_text_color_group_count; ++i) {
    G* g = m_text_color_groups[size_t(i)].get();
    if (!g) continue;
    EventGuard guard(*this);
    // Asked before disabled groups are passed over, so that the check can switch such a group on
    // again.
    if (item == g->enable_item) {
      const bool on = get_item_bool(item);
      g->set_enabled_everywhere(on);
      if (on) {
        write_text_color_group(g);
        update_text_color_group_enabling(g);
      }
      event.handled = true;
      return true;
    }
    if (!g->active || !g->enabled) continue;
    bool handled = true;
    if (item == g->item(G::kType)) {
      const int32_t n = get_registered_choice(g->type_slot);
      // The old type must be read before the marks and the muster change below, as the type is
      // derived from them.
      const int16_t previous = g->type();
      int16_t fore = 0, back = 0, pattern = 0;
      // Keeps the user's pattern on leaving the pattern type. With pattern 7, choosing solid sets
      // muster 1 and keeps 7; choosing pattern again brings back 7.
      if (previous == 3 && g->item(G::kPattern) > 0) {
        gSDK->GetPatternChoiceWithColors(m_dialog_id, g->item(G::kPattern), pattern, fore, back);
        g->last_pattern = pattern;
      }
      if (n >= 0 && n <= 2) {
        g->background.set_by_class(false);
        g->text_colour.use_c = g->colours.use_c = 0;
        if (n == 0) g->background.muster = 0;
        if (n == 1) g->background.muster = 1;
        // A muster of 0 to 2 would read as none or solid, so only a kept pattern above 2 is used,
        // and 3 otherwise. If the type was already pattern, the muster stays.
        if (n == 2 && previous != 3) g->background.muster = g->last_pattern > 2 ? g->last_pattern : 3;
      } else if (n == 3) {
        // The class must be made possible first, or type() would ignore the marks set here and not
        // give 4.
        g->background.set_class_possible(true);
        g->background.set_by_class(true);
        g->text_colour.use_c = g->colours.use_c = 1;
      }
      // Muster 2 also counts as solid, so it is brought to the one value 1.
      if (g->type() == 2) g->background.muster = 1;
      if (g->type() == 1) g->background.muster = 0;
      if (n == 3 && g->background.class_possible())
        apply_class_to_group(3, g->key, g->klasse);
      else
        write_text_color_group(g);
      update_text_color_group_enabling(g);
    } else if (item == g->item(G::kText)) {
      SetChange(g->text_colour, true);
      JD_GetColorChoice(m_host, m_dialog_id, item, &g->text_colour.FC);
      if (g->text_colour.uo1) g->text_colour.BC = g->text_colour.FC;
    } else if (item == g->item(G::kFore) || item == g->item(G::kBack)) {
      SetChange(g->colours, true);
      JD_GetColorChoice(m_host, m_dialog_id, item, item == g->item(G::kFore) ? &g->colours.FC : &g->colours.BC);
      // The pattern control shows the two colours as well, so it has to be given the new ones.
      if (g->item(G::kPattern) > 0)
        gSDK->SetPatternChoiceWithColors(m_dialog_id, g->item(G::kPattern), int16_t(g->background.muster), g->colours.FC, g->colours.BC);
    } else if (item == g->item(G::kPattern)) {
      const int16_t before = g->type();
      int16_t pattern = 0, fore = 0, back = 0;
      gSDK->GetPatternChoiceWithColors(m_dialog_id, item, pattern, fore, back);
      g->background.muster = pattern;
      // Only patterns that keep the pattern type are worth returning to; 0, 1 and 2 leave the kept
      // one as it is.
      if (pattern > 2) g->last_pattern = pattern;
      // Picking a pattern can change the type: going from 5 to 1 turns type 3 into 2, and the
      // pull-down moves to choice 1. The solid and pattern colour controls are then filled again
      // for the new type.
      if (g->type() != before) {
        if (g->type_slot >= 0) select_registered_choice(g->type_slot, g->type() - 1);
        g->background.set_used(true);
        if (g->type() == 2) {
          if (g->item(G::kSolid) > 0)
            JD_SetColorChoice(m_host, m_dialog_id, g->item(G::kSolid), pattern == 1 ? g->colours.BC : g->colours.FC);
          if (g->item(G::kFore) > 0) JD_SetColorChoice(m_host, m_dialog_id, g->item(G::kFore), g->colours.FC);
          if (g->item(G::kBack) > 0) JD_SetColorChoice(m_host, m_dialog_id, g->item(G::kBack), g->colours.BC);
        }
      }
      update_text_color_group_enabling(g);
    } else if (item == g->item(G::kSolid)) {
      // The solid control edits BC, the colour that write_text_color_group() shows there for
      // muster 1.
      JD_GetColorChoice(m_host, m_dialog_id, item, &g->colours.BC);
      SetChange(g->colours, true);
      if (g->item(G::kPattern) > 0)
        gSDK->SetPatternChoiceWithColors(m_dialog_id, g->item(G::kPattern), int16_t(g->background.muster), g->colours.FC, g->colours.BC);
    } else if (g->enable_item < 1 && (item == g->item(G::kSolidCheck) || item == g->item(G::kLabel))) {
      SetChange(g->colours, get_item_bool(item));
    } else if (g->enable_item < 1 && (item == g->item(G::kFillCheck) || item == g->item(G::kPatternCheck))) {
      g->background.set_used(get_item_bool(item));
    } else if (g->enable_item < 1 && item == g->item(G::kClassCheck)) {
      const int32_t f = g->klasse.flags();
      g->klasse.set_flags(get_item_bool(item) ? f | klassenkram14::kUse : f & ~klassenkram14::kUse);
    } else if (g->enable_item < 1 && item == g->item(G::kTextCheck)) {
      SetChange(g->text_colour, get_item_bool(item));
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
