// Standard-view pop-ups of the KX dialog: view directions with images,
// the fifteen standard views or the dialog's own list mixing its views
// with them. A code the list lacks falls back to the first entry's. Text-alignment
// groups: the four alignments and an apply check box.
#include <cstddef>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxviewpopups.h"
#include "HostRoutines.h"
#include "kx/kxstringfiles.h"
#include "kx/kxtextlayout14.h"
#include "kx/kxcorebridge.h"

// The returned index is the key for the other view pop-up methods. Item 0 is accepted: such a
// group keeps its state, but the calls on a control are skipped for it.
int32_t kx_lm_dlg::register_view_popup(int32_t item, const kx_view_list* custom) {
  // Registering a control a second time returns the existing group; a custom list passed then is
  // not looked at.
  for (int32_t i = 0; i < m_view_popup_count; ++i)
    if (m_view_popups[size_t(i)] && m_view_popups[size_t(i)]->control_id == item)
      return m_view_popups[size_t(i)]->group_index;
  if (item < 0 || m_view_popup_count >= kKXViewPopups) return kKXUndefinedInt;
  auto& slot = m_view_popups[size_t(m_view_popup_count)];
  slot = std::make_unique<kx_view_popup_info>();
  kx_view_popup_info& v = *slot;
  // The own list must be in place before fill runs, since that builds the entries. The flag is set
  // even for an empty list, only the rebuild is left out.
  if (custom) {
    v.own = *custom;
    if (v.own.count > 0) v.rebuild_from_own_list();
    v.has_own_list = true;
  }
  v.control_id = item;
  v.group_index = m_view_popup_count;
  v.fill(this);
  // Raised last, so the lookups, which stop at the count, do not see the group until it is
  // complete.
  return m_view_popup_count++;
}

int32_t kx_lm_dlg::find_view_popup(int32_t key) const {
  for (int32_t i = 0; i < m_view_popup_count; ++i)
    if (m_view_popups[size_t(i)] && m_view_popups[size_t(i)]->group_index == key) return i;
  return -1;
}

// Checks against the size of the table, not the number of registered groups; a slot not yet used
// gives null, so callers must test the pointer.
kx_view_popup_info* kx_lm_dlg::view_popup_at(int32_t index) const {
  if (index < 0 || index >= kKXViewPopups) return nullptr;
  return m_view_popups[size_t(index)].get();
}

// A disabled group, or one without a control, keeps the code it had.
void kx_lm_dlg::read_view_popup(kx_view_popup_info* v) {
  if (!v || !v->enabled || v->control_id < 1) return;
  v->current_code = v->selected_code(this);
}

void kx_lm_dlg::get_view_popup(int32_t key, int32_t& out) {
  const int32_t i = find_view_popup(key);
  // An unknown key leaves out unchanged, so the caller should preset it.
  if (i < 0) return;
  kx_view_popup_info* v = m_view_popups[size_t(i)].get();
  read_view_popup(v);
  out = v->current_code;
}

void kx_lm_dlg::set_view_popup(int32_t key, int32_t code) {
  const int32_t i = find_view_popup(key);
  if (i < 0) return;
  kx_view_popup_info* v = m_view_popups[size_t(i)].get();
  // The code is stored before the control is considered, so a group without a control keeps it as
  // well.
  v->current_code = code;
  int32_t found = -1;
  // The first match ends the search, so with a repeated code the earliest entry is selected. The
  // position found here is also the index of the choice in the control.
  for (int32_t k = 0; k < kKXViewEntries && found < 0; ++k)
    if (v->entries[size_t(k)].code == code) found = k;
  if (found < 0) {
    found = 0;
    // The stored code must follow the fallback, or get_view_popup on a disabled group would report
    // a view the pop-up does not show.
    v->current_code = v->entries[0].code;
  }
  if (v->control_id < 1) return;
  EventGuard guard(*this);
  JD_SelectChoice(m_host, m_dialog_id, v->control_id, int16_t(found), true);
}

void kx_lm_dlg::enable_view_popup(int32_t key, bool on) {
  const int32_t i = find_view_popup(key);
  if (i < 0) return;
  kx_view_popup_info* v = m_view_popups[size_t(i)].get();
  // The flag does more than grey out the control: while it is off, read_view_popup and the event
  // handler leave the stored code alone.
  v->enabled = on;
  if (v->control_id < 1) return;
  push_focus();
  enable_item(v->control_id, on);
  pop_focus();
}

void kx_lm_dlg::show_view_popup(int32_t key, bool on) {
  const int32_t i = find_view_popup(key);
  if (i < 0) return;
  kx_view_popup_info* v = m_view_popups[size_t(i)].get();
  // A hidden pop-up is out of use: its value is not read meanwhile.
  v->enabled = on;
  if (v->control_id < 1) return;
  push_focus();
  show_item(v->control_id, on);
  pop_focus();
}

// Returns true once the item belongs to a registered group, even a disabled one, so the event
// counts as handled although nothing is read.
bool kx_lm_dlg::on_view_popup_event(kx_dlg_event& event) {
  if (event.item < 1) return false;
  for (int32_t i = 0; i < m_view_popup_count; ++i) {
    kx_view_popup_info* v = m_view_popups[size_t(i)].get();
    if (!v || v->control_id != event.item) continue;
    EventGuard guard(*this);
    // The user's focus stays where it was while the pick is read anew.
    if (v->enabled) {
      push_focus();
      const int32_t code = v->selected_code(this);
      if (code != v->current_code) v->current_code = code;
      pop_focus();
    }
    event.handled = true;
    return true;
  }
  return false;
}

// ---- text-alignment groups ----

namespace {
constexpr const char* kAlignmentTexts =
    "RUZovededIzedodizu1/Strings/14513 kKXTextAlignmentPullDownMenuStrings.ydstrings";
}  // namespace

// Here the key is the pop-up's own item number and not the index of the slot, as it is for view
// pop-ups. All later calls look the group up by it.
int32_t kx_lm_dlg::register_text_align_group(int32_t popup, int32_t check) {
  if (popup < 0 || m_text_align_group_count >= kKXTextAlignGroups) return kKXUndefinedInt;
  auto& slot = m_text_align_groups[size_t(m_text_align_group_count)];
  if (!slot) slot = std::make_unique<kx_text_align_popup_info>();
  slot->reset();
  // Alignments count from 1 and choices in the control from 0, so the preset 1 stands for the
  // first entry. The group starts with its alignment not applied.
  slot->alignment.alignment = 1;
  slot->alignment.use = 0;
  slot->control_id = popup;
  slot->check_id = check;
  slot->enabled = true;
  slot->key = popup;
  ++m_text_align_group_count;
  return popup;
}

int32_t kx_lm_dlg::find_text_align_group(int32_t key) const {
  for (int32_t i = 0; i < m_text_align_group_count; ++i)
    if (m_text_align_groups[size_t(i)] && m_text_align_groups[size_t(i)]->key == key) return i;
  return -1;
}

kx_text_align_popup_info* kx_lm_dlg::text_align_group_at(int32_t index) const {
  if (index < 0 || index >= kKXTextAlignGroups) return nullptr;
  return m_text_align_groups[size_t(index)].get();
}

void kx_lm_dlg::get_text_align_group(int32_t key, text_adj_kram14& out) {
  const int32_t i = find_text_align_group(key);
  if (i < 0) return;
  kx_text_align_popup_info* g = m_text_align_groups[size_t(i)].get();
  // A disabled or hidden group leaves out as the caller passed it, just like an unknown key.
  if (!g->enabled) return;
  int32_t selected = -1;
  if (g->control_id > 0) JD_GetSelectedChoiceIndex(m_host, m_dialog_id, g->control_id, &selected);
  // Choice 2 in the control becomes alignment 3. With nothing selected the index stays -1 and the
  // former alignment is kept.
  if (selected >= 0) g->alignment.alignment = int16_t(selected + 1);
  if (g->check_id > 0) g->alignment.use = get_item_bool(g->check_id) ? 1 : 0;
  out = g->alignment;
}

void kx_lm_dlg::set_text_align_group(int32_t key, const text_adj_kram14& value) {
  const int32_t i = find_text_align_group(key);
  if (i < 0) return;
  kx_text_align_popup_info* g = m_text_align_groups[size_t(i)].get();
  EventGuard guard(*this);
  g->alignment = value;
  // Only exactly 1 ticks the box; any other state is shown unticked, while the stored value stays
  // as given.
  if (g->check_id > 0) set_item_bool(g->check_id, g->alignment.use == 1);
  if (g->control_id < 1) return;
  enable_item(g->control_id, g->enabled);
  show_item(g->control_id, true);
  // The list is built anew on every call, so it must be emptied first or the four entries would
  // pile up.
  kx_dlg_delete_all_choices(m_host, m_dialog_id, g->control_id);
  for (int16_t k = 1; k <= 4; ++k) {
    TXString text;
    kx_get_string_nr(m_host, text, TXString(kAlignmentTexts), k);
    JD_InsertChoice(m_host, m_dialog_id, g->control_id, text, int16_t(k - 1));
  }
  const int16_t alignment = g->alignment.alignment;
  // Alignment 3 selects choice 2. Values below 1 select the first entry without changing the
  // stored alignment.
  JD_SelectChoice(m_host, m_dialog_id, g->control_id, int16_t(alignment < 1 ? 0 : alignment - 1), true);
}

void kx_lm_dlg::enable_text_align_group(int32_t key, bool on) {
  const int32_t i = find_text_align_group(key);
  if (i < 0) return;
  kx_text_align_popup_info* g = m_text_align_groups[size_t(i)].get();
  g->enabled = on;
  push_focus();
  enable_item(g->control_id, on);
  if (g->check_id >= 1) enable_item(g->check_id, on);
  pop_focus();
}

void kx_lm_dlg::show_text_align_group(int32_t key, bool on) {
  const int32_t i = find_text_align_group(key);
  if (i < 0) return;
  kx_text_align_popup_info* g = m_text_align_groups[size_t(i)].get();
  // Hiding also clears enabled, so get_text_align_group leaves the caller's value alone while the
  // group is hidden.
  g->enabled = on;
  push_focus();
  show_item(g->control_id, on);
  if (g->check_id >= 1) show_item(g->check_id, on);
  pop_focus();
}

bool kx_lm_dlg::on_text_align_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  if (item < 1) return false;
  for (int32_t i = 0; i < m_text_align_group_count; ++i) {
    kx_text_align_popup_info* g = m_text_align_groups[size_t(i)].get();
    if (!g || (g->control_id != item && g->check_id != item)) continue;
    EventGuard guard(*this);
    if (g->enabled) {
      // A click on the box only updates the apply state. A pick in the pop-up, in the other
      // branch, also switches applying on and ticks the box to match.
      if (item == g->check_id) {
        g->alignment.use = get_item_bool(g->check_id) ? 1 : 0;
      } else {
        int32_t selected = -1;
        JD_GetSelectedChoiceIndex(m_host, m_dialog_id, g->control_id, &selected);
        if (selected >= 0) g->alignment.alignment = int16_t(selected + 1);
        g->alignment.use = 1;
        if (g->check_id > 0) set_item_bool(g->check_id, true);
      }
    }
    event.handled = true;
    return true;
  }
  return false;
}

// ---- line-spacing groups ----

// The core library's line-spacing dialog edits the record in place: apply
// state and kind (16 bits each), the custom distance (a real at 8), its
// unit (16 bits at 16).
static_assert(sizeof(text_zabst_kram14) == 24 && offsetof(text_zabst_kram14, value) == 8 &&
              offsetof(text_zabst_kram14, unit) == 16);

namespace {
constexpr const char* kSpacingTexts =
    "RUZovededIzedodizu1/Strings/14514 kKXTextLineSpacingPullDownMenuStrings.ydstrings";
}  // namespace

int32_t kx_lm_dlg::register_line_spacing_group(int32_t popup, int32_t check) {
  if (popup < 0 || m_line_spacing_group_count >= kKXLineSpacingGroups) return kKXUndefinedInt;
  auto& slot = m_line_spacing_groups[size_t(m_line_spacing_group_count)];
  if (!slot) slot = std::make_unique<kx_line_spacing_popup_info>();
  slot->reset();
  slot->control_id = popup;
  slot->check_id = check;
  slot->enabled = true;
  slot->key = popup;
  // Three fixed spacings and, as the last entry, the custom distance. Kinds count from 1, so a
  // kind equal to entry_count means custom.
  slot->entry_count = 4;
  ++m_line_spacing_group_count;
  return popup;
}

int32_t kx_lm_dlg::find_line_spacing_group(int32_t key) const {
  for (int32_t i = 0; i < m_line_spacing_group_count; ++i)
    if (m_line_spacing_groups[size_t(i)] && m_line_spacing_groups[size_t(i)]->key == key) return i;
  return -1;
}

kx_line_spacing_popup_info* kx_lm_dlg::line_spacing_group_at(int32_t index) const {
  return table_at(m_line_spacing_groups, index);
}

void kx_lm_dlg::get_line_spacing_group(int32_t key, text_zabst_kram14& out) {
  const int32_t i = find_line_spacing_group(key);
  if (i < 0) return;
  kx_line_spacing_popup_info* g = m_line_spacing_groups[size_t(i)].get();
  if (!g->enabled) return;
  int32_t selected = -1;
  if (g->control_id > 0) JD_GetSelectedChoiceIndex(m_host, m_dialog_id, g->control_id, &selected);
  if (selected >= 0) g->spacing.kind = int16_t(selected + 1);
  if (g->check_id > 0) g->spacing.use = get_item_bool(g->check_id) ? 1 : 0;
  // The whole record is copied, so the custom distance and its unit go along with the kind,
  // whichever entry is selected.
  out = g->spacing;
}

void kx_lm_dlg::set_line_spacing_group(int32_t key, const text_zabst_kram14& value) {
  const int32_t i = find_line_spacing_group(key);
  if (i < 0) return;
  kx_line_spacing_popup_info* g = m_line_spacing_groups[size_t(i)].get();
  EventGuard guard(*this);
  g->spacing = value;
  if (g->check_id > 0) set_item_bool(g->check_id, g->spacing.use == 1);
  if (g->control_id < 1) return;
  enable_item(g->control_id, g->enabled);
  show_item(g->control_id, true);
  kx_dlg_delete_all_choices(m_host, m_dialog_id, g->control_id);
  // Stops before entry_count: strings 1 to 3 fill positions 0 to 2, and position 3 is left for the
  // custom entry.
  for (int16_t k = 1; k < g->entry_count; ++k) {
    TXString text;
    kx_get_string_nr(m_host, text, TXString(kSpacingTexts), k);
    JD_InsertChoice(m_host, m_dialog_id, g->control_id, text, int16_t(k - 1));
  }
  TXString custom;
  // Made from the group's record, so g->spacing must already hold the new value here.
  g->custom_entry_text(m_host, custom);
  JD_InsertChoice(m_host, m_dialog_id, g->control_id, custom, int16_t(g->entry_count - 1));
  g->list_built = true;
  const int16_t kind = g->spacing.kind;
  JD_SelectChoice(m_host, m_dialog_id, g->control_id, int16_t(kind < 1 ? 0 : kind - 1), true);
}

void kx_lm_dlg::enable_line_spacing_group(int32_t key, bool on) {
  const int32_t i = find_line_spacing_group(key);
  if (i < 0) return;
  kx_line_spacing_popup_info* g = m_line_spacing_groups[size_t(i)].get();
  g->enabled = on;
  push_focus();
  enable_item(g->control_id, on);
  if (g->check_id >= 1) enable_item(g->check_id, on);
  pop_focus();
}

void kx_lm_dlg::show_line_spacing_group(int32_t key, bool on) {
  const int32_t i = find_line_spacing_group(key);
  if (i < 0) return;
  kx_line_spacing_popup_info* g = m_line_spacing_groups[size_t(i)].get();
  g->enabled = on;
  push_focus();
  show_item(g->control_id, on);
  if (g->check_id >= 1) show_item(g->check_id, on);
  pop_focus();
}

bool kx_lm_dlg::edit_custom_line_spacing(const text_zabst_kram14& value) {
  TXString help;
  line_spacing_help_id(help);
  // The dialog works on a copy: the caller's value stays as it was.
  text_zabst_kram14 edited = value;
  return kx_text_distance_dialog(m_host, &edited, m_help_context, help);
}

bool kx_lm_dlg::on_line_spacing_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  if (item < 1) return false;
  for (int32_t i = 0; i < m_line_spacing_group_count; ++i) {
    kx_line_spacing_popup_info* g = m_line_spacing_groups[size_t(i)].get();
    if (!g || (g->control_id != item && g->check_id != item)) continue;
    EventGuard guard(*this);
    // Set before the enabled test, so an event of a disabled group is consumed as well.
    event.handled = true;
    if (!g->enabled) return true;
    if (item == g->check_id) {
      g->spacing.use = get_item_bool(g->check_id) ? 1 : 0;
      return true;
    }
    int32_t n = -1;
    JD_GetSelectedChoiceIndex(m_host, m_dialog_id, g->control_id, &n);
    if (n < 0) return true;
    // Saved now, because both branches may change the kind: the dialog edits g->spacing in place
    // and the other branch overwrites it.
    const int16_t previous = g->spacing.kind;
    bool rebuild = false;
    int32_t chosen = n;
    // Choices count from 0, so with four entries n = 3 is the custom one. Picking it opens the
    // distance dialog each time, even if it was selected already.
    if (n + 1 == g->entry_count) {
      TXString help;
      line_spacing_help_id(help);
      if (kx_text_distance_dialog(m_host, &g->spacing, m_help_context, help)) {
        // Set after the dialog is confirmed, so the record is marked as custom along with the
        // distance entered.
        g->spacing.kind = g->entry_count;
      } else {
        if (gSDK) gSDK->SelectControlChoice(m_dialog_id, g->control_id, int16_t(n), false);
        // A cancelled dialog returns the pop-up to the former entry: kind 2 gives choice 1, and a
        // kind below 1 gives the first.
        chosen = previous < 1 ? 0 : previous - 1;
      }
      rebuild = true;
    } else {
      g->spacing.kind = int16_t(n + 1);
      // Leaving the custom entry calls for a new text of it; a change between two fixed spacings
      // does not.
      rebuild = previous == g->entry_count;
    }
    if (rebuild) {
      TXString custom;
      g->custom_entry_text(m_host, custom);
      // The last entry is taken out and put back at the same position, so the number of choices
      // and the meaning of entry_count stay the same.
      gSDK->RemoveChoice(m_dialog_id, g->control_id, int16_t(g->entry_count - 1));
      JD_InsertChoice(m_host, m_dialog_id, g->control_id, custom, int16_t(g->entry_count - 1));
    }
    // Selected only after the rebuild, since removing the custom entry could take the selection
    // with it.
    if (gSDK) gSDK->SelectControlChoice(m_dialog_id, g->control_id, int16_t(chosen), true);
    g->spacing.use = 1;
    if (g->check_id > 0) set_item_bool(g->check_id, true);
    return true;
  }
  return false;
}
