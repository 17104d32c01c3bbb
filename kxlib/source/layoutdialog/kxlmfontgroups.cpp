// Font groups of the KX dialog: the font pull-down lists the machine's font
// families (a font the host lacks shows the face the host draws instead),
// the size pull-down a custom entry and the dialog's standard sizes, the
// style pull-down the eight style combinations and a custom entry. The two
// custom entries open the core library's font-size and font-style dialogs.
#include <cstdio>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcorebridge.h"
#include "kx/kxdlgsupport.h"
#include "kx/kxattrgroups.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

namespace {

constexpr const char* kSizeTexts = "RUZovededIzedodizu1/Strings/14523 kKXCustomTextSizeStrings.ydstrings";
constexpr const char* kStyleTexts = "RUZovededIzedodizu1/Strings/14524 kKXTextstyleCombinationsWin.ydstrings";
constexpr const char* kMiscTexts = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
// Ascending order matters for display: the sizes go into the pull-down in this order, after the
// custom entry. 6 therefore becomes choice 1 and 12, the seventh value, choice 7.
constexpr int32_t kDefaultSizes[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72, 96, 144};
// Marks the mm and world forms of a size as not set. The size and style code uses the same number
// as an int16_t for "no size chosen".
constexpr double kUndefined = -9876.0;

TXString Entry(CallBackBlock* host, const char* table, int16_t n) {
  TXString t;
  kx_get_string_nr(host, t, TXString(table), n);
  return t;
}

// Takes a new point size: the other forms are computed from it again.
void TakePoints(kx_font_group& g, int32_t points) {
  // The size is narrowed to 16 bits here, so callers must pass a point value that fits int16_t.
  g.font.size.points = int16_t(points);
  g.font.size.mm = kUndefined;
  g.font.size.world = kUndefined;
  g.font.size.mode = schriftgroessekram14::kPoints;
}

int32_t ChoiceCount(CallBackBlock* host, int32_t dialog, int32_t item) {
  int16_t n = 0;
  gSDK->CountChoices(dialog, item, n);
  return n;
}

}  // namespace

// Maps a 0-based pull-down position to a style code, a sum of the bits 1, 2 and 4. The list shows
// the single bits before the combinations, so position and code differ in the middle: position 3
// gives code 4 and position 4 gives code 3 (1 + 2). Positions outside 0 to 7 give 0, no bit set.
int32_t kx_style_code_of_index(int32_t index) {
  static constexpr int32_t kCodes[8] = {0, 1, 2, 4, 3, 5, 6, 7};
  return index >= 0 && index < 8 ? kCodes[index] : 0;
}

// ---- the dialog's font list and standard sizes ----

void kx_lm_dlg::ensure_font_list() {
  // The enumeration runs once per dialog; later calls keep the list, so fonts installed meanwhile
  // do not appear in it.
  if (m_font_list) return;
  m_font_list = std::make_unique<kx_ps_array>();
  m_font_list->reset();
  kx_enumerate_fonts(*m_font_list);
  // Sorting comes last, since the positions in the sorted list serve as choice indexes in the font
  // pull-downs.
  m_font_list->sort_by_name();
}

// The result is empty when the list has not been built yet or the index is out of range, so
// callers need no check of their own.
void kx_lm_dlg::font_name_at(int32_t index, TXString& out) const {
  out.Clear();
  if (!m_font_list || index < 0 || index >= m_font_list->size()) return;
  out = m_font_list->item_at(index)->m_name;
}

int32_t kx_lm_dlg::font_count() const { return m_font_list ? m_font_list->size() : 0; }

void kx_lm_dlg::ensure_standard_sizes() {
  // The defaults go in only while the list is empty. Sizes added through add_standard_size before
  // the first font group is registered therefore replace the defaults instead of joining them.
  if (m_standard_size_count > 0) return;
  for (int32_t size : kDefaultSizes) add_standard_size(size);
}

void kx_lm_dlg::add_standard_size(int32_t points) {
  // A full list or a size below 1 is ignored without a report. Sizes are kept in the order they
  // are added, which is also the order shown.
  if (m_standard_size_count >= kKXStandardSizes || points <= 0) return;
  m_standard_sizes[size_t(m_standard_size_count++)] = points;
}

// Returns the 0-based position or -1. Callers add 1 to get the choice index, which makes -1 land
// on choice 0, the custom entry, and position 6 (12 points in the default list) on choice 7.
int32_t kx_lm_dlg::find_standard_size(int32_t points) const {
  if (points <= 0) return -1;
  for (int32_t i = 0; i < m_standard_size_count; ++i)
    if (m_standard_sizes[size_t(i)] == points) return i;
  return -1;
}

void kx_lm_dlg::custom_size_text(const kx_font_group* g, TXString& out) {
  out.Clear();
  if (!g) return;
  // The points are asked of a copy, so the const group stays untouched.
  schriftgroessekram14 size = g->font.size;
  const int32_t points = size.get_points(m_host);
  // A size outside the list is shown as a number in the custom entry. With the default sizes, 15
  // takes string 3 with "15" inserted, while 12 takes the plain string 2.
  if (find_standard_size(points) < 0) {
    out = Entry(m_host, kSizeTexts, 3);
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(points));
    kx_insert_params(out, TXString(text));
  } else {
    out = Entry(m_host, kSizeTexts, 2);
  }
}

void kx_lm_dlg::custom_style_text(const kx_font_group* g, TXString& out) {
  out.Clear();
  if (!g) return;
  const int32_t code = g->font.style.style;
  // Entry numbers are 1-based, so a number above style_entries means that no listed combination
  // has this code. The names of its bits are then collected one by one, with the separator passed
  // along, and inserted into the text.
  if (kx_text_style_entry(code) > g->style_entries) {
    out = Entry(m_host, kMiscTexts, 27);
    const TXString separator = Entry(m_host, kMiscTexts, 28);
    TXString names;
    for (int32_t bit : {1, 2, 4}) kx_text_style_name(m_host, names, code, bit, separator);
    kx_insert_params(out, names);
  } else {
    out = Entry(m_host, kMiscTexts, 26);
  }
}

void kx_lm_dlg::edit_custom_font_size(int32_t points, int16_t& out) {
  // The result stays at -9876 unless the dialog is confirmed, so a caller recognises a cancelled
  // dialog by a value below 1.
  out = -9876;
  TXString help;
  font_size_help_id(help);
  int16_t chosen = -9876;
  if (kx_fontsize_dialog(m_host, int16_t(points), chosen, m_help_context, help)) out = chosen;
}

bool kx_lm_dlg::edit_custom_font_style(int32_t code, int32_t& out) {
  TXString help;
  font_style_help_id(help);
  int32_t chosen = code;
  // On cancel the caller's variable keeps its value; the dialog works on a local copy that starts
  // with the current code.
  if (!kx_font_style_dialog(m_host, m_help_context, help, chosen)) return false;
  out = chosen;
  return true;
}

// ---- font groups ----

int32_t kx_lm_dlg::register_font_group(int32_t fontItem, int32_t useFontItem, int32_t sizeItem,
                                       int32_t useSizeItem, int32_t styleItem, int32_t useStyleItem,
                                       bool noCheckBoxes) {
  if (m_font_group_count >= kKXFontGroups) return kKXUndefinedInt;
  auto& slot = m_font_groups[size_t(m_font_group_count)];
  // A group object left in the slot is used again, so it has to be reset before the new item
  // numbers go in.
  if (!slot) slot = std::make_unique<kx_font_group>();
  kx_font_group& g = *slot;
  g.reset();
  ensure_font_list();
  ensure_standard_sizes();
  g.reset();
  g.font_item = fontItem;
  g.use_font_item = useFontItem;
  g.size_item = sizeItem;
  g.use_size_item = useSizeItem;
  g.style_item = styleItem;
  g.use_style_item = useStyleItem;
  g.no_check_boxes = noCheckBoxes ? 1 : 0;
  // Items below 1 stand for a control the group does not have; they get slot -1 and are not looked
  // up.
  auto slotOf = [&](int32_t item) { return item < 1 ? -1 : pulldown_index(item); };
  g.font_slot = slotOf(fontItem);
  g.size_slot = slotOf(sizeItem);
  g.style_slot = slotOf(styleItem);
  // The count rises last. From here on the returned index passes font_group_index and the event
  // loop sees the group.
  return m_font_group_count++;
}

int32_t kx_lm_dlg::font_group_index(int32_t index) const {
  return index >= 0 && index < m_font_group_count ? index : -1;
}

kx_font_group* kx_lm_dlg::font_group_at(int32_t index) const { return table_at(m_font_groups, index); }

void kx_lm_dlg::get_font_group(int32_t index, fontkram14& out) {
  // With an unknown index the caller's value is left as it was.
  if (font_group_index(index) < 0) return;
  out = m_font_groups[size_t(index)]->font;
  out.resolve(m_host);
}

void kx_lm_dlg::set_font_group(int32_t index, const fontkram14& value) {
  if (font_group_index(index) < 0) return;
  kx_font_group* g = m_font_groups[size_t(index)].get();
  g->font.face.use = value.face.use;
  g->font.face.index = value.face.index;
  g->font.face.name = value.face.name;
  g->font.style = value.style;
  g->font.size = value.size;
  // The font is resolved before the pull-downs are filled, because the fills read the name, size
  // and style from the group.
  g->font.resolve(m_host);
  fill_font_popup(g);
  fill_size_popup(g);
  fill_style_popup(g);
}

void kx_lm_dlg::fill_font_popup(kx_font_group* g) {
  if (!g || g->font_item < 0) return;
  EventGuard guard(*this);
  // This is a reference into the group: assigning to it further down changes the group's font
  // itself, not just the text shown.
  TXString& name = g->font.face.name;
  g->font_missing = 0;
  g->replacement_entry = -1;
  TXString replacement;
  // An empty name does not count as missing; it falls through to the first font of the list.
  if (!name.IsEmpty() && kx_font_index_by_name(name) < 0) {
    g->font_missing = 1;
    if (gSDK) gSDK->GetFontReplacementName(name, replacement);
  }
  if (!g->names) g->names = std::make_unique<kx_ps_array>();
  g->names->remove_all();
  if (m_font_list) g->names->assign_from(m_font_list.get());
  const int32_t item = g->font_item;
  const int32_t count = g->names->size();
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, item, &selected);
  const int32_t shown = ChoiceCount(m_host, m_dialog_id, item);
  // The choices are refilled only if their number differs from the font list or a missing font has
  // to be shown. Otherwise the old selection is merely cleared and the matching entry selected,
  // which spares a long list the rebuild.
  const bool rebuild = shown != count || (g->font_missing && shown > 0);
  if (rebuild)
    kx_dlg_delete_all_choices(m_host, m_dialog_id, item);
  else if (selected >= 0)
    JD_SelectChoice(m_host, m_dialog_id, item, int16_t(selected), false);
  int32_t chosen = -1;
  int16_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    const TXString& entry = g->names->item_at(i)->m_name;
    if (chosen < 0 && entry == name) {
      chosen = i;
    } else if (chosen < 0 && g->font_missing && !replacement.IsEmpty() && entry == replacement) {
      chosen = i;
      g->replacement_entry = i;
    }
    if (rebuild && !entry.IsEmpty()) JD_InsertChoice(m_host, m_dialog_id, item, entry, at++);
  }
  // Without its own entry or a replacement the first font takes over; the
  // group then shows an installed font, no longer a missing one.
  if (chosen < 0 && count > 0) {
    name = g->names->item_at(0)->m_name;
    chosen = 0;
    g->font_missing = 0;
  }
  // Nothing is selected only when the font list is empty.
  if (chosen >= 0) JD_SelectChoice(m_host, m_dialog_id, item, int16_t(chosen), true);
  if (g->use_font_item > 0 && g->uses_check_boxes()) set_item_bool(g->use_font_item, g->font.face.use != 0);
}

void kx_lm_dlg::fill_size_popup(kx_font_group* g) {
  if (!g || g->size_item < 0) return;
  EventGuard guard(*this);
  const int32_t item = g->size_item;
  // The list is rebuilt on every fill, since the text of choice 0 depends on the group's current
  // size.
  kx_dlg_delete_all_choices(m_host, m_dialog_id, item);
  TXString custom;
  custom_size_text(g, custom);
  JD_InsertChoice(m_host, m_dialog_id, item, custom, 0);
  for (int32_t i = 0; i < m_standard_size_count; ++i) {
    char text[16];
    // Padding to three characters gives the numbers equal length: 6 becomes two blanks and "6",
    // 144 stays as it is.
    std::snprintf(text, sizeof text, "%3d", int(m_standard_sizes[size_t(i)]));
    JD_InsertChoice(m_host, m_dialog_id, item, TXString(text), int16_t(i + 1));
  }
  const int32_t found = find_standard_size(g->font.size.get_points(m_host));
  JD_SelectChoice(m_host, m_dialog_id, item, int16_t(found + 1), true);
  if (g->use_size_item > 0 && g->uses_check_boxes()) set_item_bool(g->use_size_item, g->font.size.use != 0);
}

void kx_lm_dlg::fill_style_popup(kx_font_group* g) {
  if (!g || g->style_item < 0) return;
  EventGuard guard(*this);
  const int32_t item = g->style_item;
  kx_dlg_delete_all_choices(m_host, m_dialog_id, item);
  // String numbers start at 1 and choices at 0, hence k - 1.
  for (int16_t k = 1; k <= g->style_entries; ++k)
    JD_InsertChoice(m_host, m_dialog_id, item, Entry(m_host, kStyleTexts, k), int16_t(k - 1));
  // The custom entry follows the combinations, as the font groups' custom
  // entries have it (the font group's own list names only the eight): the
  // part that defines the custom entries settles it, and without it a
  // code the combinations lack could not be shown or chosen.
  TXString custom;
  custom_style_text(g, custom);
  JD_InsertChoice(m_host, m_dialog_id, item, custom, int16_t(g->style_entries));
  const int32_t entry = kx_text_style_entry(g->font.style.style);
  // The 1-based entry becomes a choice index. With eight combinations, entry 9 selects choice 8,
  // the custom entry; an entry below 1 falls back to choice 0.
  JD_SelectChoice(m_host, m_dialog_id, item, int16_t(entry - 1 < 0 ? 0 : entry - 1), true);
  if (g->use_style_item > 0 && g->uses_check_boxes()) set_item_bool(g->use_style_item, g->font.style.use != 0);
}

bool kx_lm_dlg::on_font_event(kx_dlg_event& event) {
  if (event.item < 0) return false;
  EventGuard guard(*this);
  for (int32_t i = 0; i < m_font_group_count; ++i) {
    kx_font_group* g = m_font_groups[size_t(i)].get();
    if (!g) continue;
    // The groups are asked in order of registration, and the first one that takes the event ends
    // the search.
    if (on_font_popup_event(event, g) || on_size_event(event, g) || on_style_event(event, *g)) {
      event.handled = true;
      return true;
    }
  }
  return false;
}

bool kx_lm_dlg::on_font_popup_event(kx_dlg_event& event, kx_font_group* g) {
  const int32_t item = event.item;
  if (item == g->use_font_item && item > 0) {
    if (!g->uses_check_boxes()) return false;
    g->font.face.use = get_item_bool(item) ? 1 : 0;
    return true;
  }
  if (item != g->font_item || item < 1) return false;
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, item, &selected);
  if (g->names && selected >= 0 && selected < g->names->size()) {
    // Choosing the replacement entry keeps the missing font's name in the group, so the original
    // font is not lost. Any other entry stores its own name and ends the missing state.
    if (selected != g->replacement_entry) {
      g->font_missing = 0;
      g->replacement_entry = -1;
      g->font.face.name = g->names->item_at(selected)->m_name;
    }
  }
  // Touching the pull-down switches the font on, even if the same entry was chosen again.
  g->font.face.use = 1;
  if (g->use_font_item > 0 && g->uses_check_boxes()) set_item_bool(g->use_font_item, true);
  return true;
}

bool kx_lm_dlg::on_size_event(kx_dlg_event& event, kx_font_group* g) {
  const int32_t item = event.item;
  if (item == g->use_size_item && item > 0) {
    if (!g->uses_check_boxes()) return false;
    g->font.size.use = get_item_bool(item) ? 1 : 0;
    return true;
  }
  if (item != g->size_item || item < 1) return false;
  int32_t i = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, item, &i);
  // Without a readable selection the event still counts as handled, but the group is unchanged.
  if (i < 0) return true;
  const int32_t current = g->font.size.get_points(m_host);
  const int32_t d = find_standard_size(current);
  int32_t taken = -1;
  TXString custom;
  if (i >= 1) {
    taken = standard_size_at(i - 1);
    // d is -1 when the old size was a custom one, so choice 0 still shows its number. Going from
    // 15 to 12, the group takes 12 first, because custom_size_text reads the group, and then
    // choice 0 is replaced by the plain text.
    if (d == -1 && taken > 0) {
      TakePoints(*g, taken);
      custom_size_text(g, custom);
      gSDK->RemoveChoice(m_dialog_id, item, 0);
      JD_InsertChoice(m_host, m_dialog_id, item, custom, 0);
      // Choice 0 was removed and inserted again, so the picked entry is selected anew.
      JD_SelectChoice(m_host, m_dialog_id, item, int16_t(i), true);
    }
  } else {
    int16_t result = -9876;
    edit_custom_font_size(current, result);
    if (result < 1) {
      // After a cancel the selection returns from the custom entry to the old size: choice 7 for
      // 12 points in the default list, choice 0 for a size outside it.
      JD_SelectChoice(m_host, m_dialog_id, item, int16_t(d + 1), true);
      return true;
    }
    if (result != current) {
      TakePoints(*g, result);
      custom_size_text(g, custom);
      gSDK->RemoveChoice(m_dialog_id, item, 0);
      JD_InsertChoice(m_host, m_dialog_id, item, custom, 0);
      // A typed size that is in the list selects its own entry: 18 is at position 10 by default
      // and gives choice 11. Other sizes stay on choice 0.
      JD_SelectChoice(m_host, m_dialog_id, item, int16_t(find_standard_size(result) + 1), true);
    }
    taken = result;
  }
  if (taken > 0) {
    TakePoints(*g, taken);
    g->font.size.use = 1;
    if (g->use_size_item > 0 && g->uses_check_boxes()) set_item_bool(g->use_size_item, true);
  }
  return true;
}

bool kx_lm_dlg::on_style_event(kx_dlg_event& event, kx_font_group& g) {
  const int32_t item = event.item;
  if (item < 0) return false;
  if (item == g.use_style_item && g.uses_check_boxes()) {
    g.font.style.use = item > 0 && get_item_bool(item) ? 1 : 0;
    if (item != g.style_item) return true;
  }
  if (item != g.style_item || item < 1) return false;
  int32_t index = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, item, &index);
  if (index < 0) return true;
  const int32_t current = g.font.style.style;
  // Taken before the code changes: it is needed to restore the selection after a cancel and to see
  // whether the custom entry was showing a style.
  const int32_t previousEntry = kx_text_style_entry(current);
  EventGuard guard(*this);
  // Rewrites the custom entry from the group's style, so the new code has to be stored in the
  // group before each call.
  auto replaceCustom = [&]() {
    TXString custom;
    custom_style_text(&g, custom);
    gSDK->RemoveChoice(m_dialog_id, item, int16_t(g.style_entries));
    JD_InsertChoice(m_host, m_dialog_id, item, custom, int16_t(g.style_entries));
  };
  int32_t code = -1;
  if (index == g.style_entries) {
    int32_t chosen = -1;
    if (!edit_custom_font_style(current, chosen) || chosen < 0) {
      if (gSDK) {
        gSDK->SelectControlChoice(m_dialog_id, item, int16_t(index), false);
        // The custom entry is deselected and the previous entry selected again, leaving the
        // group's style and its use flag as they were.
        gSDK->SelectControlChoice(m_dialog_id, item, int16_t(previousEntry - 1), true);
      }
      return true;
    }
    if (chosen != current) {
      g.font.style.style = uint16_t(chosen);
      replaceCustom();
      if (gSDK) {
        gSDK->SelectControlChoice(m_dialog_id, item, int16_t(g.style_entries), false);
        // A code from the style dialog that matches a listed combination moves the selection to
        // that combination.
        gSDK->SelectControlChoice(m_dialog_id, item, int16_t(kx_text_style_entry(chosen) - 1), true);
      }
    }
    code = chosen;
  } else {
    code = kx_style_code_of_index(index);
    // The old style was shown in the custom entry, whose text must now go back to the plain one.
    // If the old style was a listed combination, that text is already right and the list is left
    // alone.
    if (previousEntry == g.style_entries + 1) {
      g.font.style.style = uint16_t(code);
      replaceCustom();
      JD_SelectChoice(m_host, m_dialog_id, item, int16_t(index), true);
    }
  }
  // Both paths end here: the code is stored and the style switched on, also when the dialog
  // returned the same code as before.
  if (code >= 0) {
    g.font.style.style = uint16_t(code);
    g.font.style.use = 1;
    if (g.uses_check_boxes() && g.use_style_item > 0) set_item_bool(g.use_style_item, true);
  }
  return true;
}
