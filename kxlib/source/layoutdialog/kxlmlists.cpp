// The dialog's registered pull-downs (entries from a string table or from the
// dialog, with hidden entries that keep their indices), radio groups, and
// list browsers (registry, resizing, numbering column, rows and cells).
#include <algorithm>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"

namespace {

// A table ends at this text or at the first empty string, whichever comes first, so a table cannot
// contain a blank entry in the middle.
constexpr const char* kEndMarker = "KXENDE";

}  // namespace

// ---- registered pull-downs ----

int32_t kx_lm_dlg::register_pulldown(int32_t item, const TXString& emptyText) {
  if (m_pulldown_count >= 100 || item < 1) return -1;
  auto& slot = m_pulldowns[size_t(m_pulldown_count)];
  if (!slot) slot = std::make_unique<kx_registered_pulldown>();
  slot->item = item;
  slot->label = emptyText;
  return m_pulldown_count++;
}

// The text for an empty list is the first entry of the generic dialog strings.
int32_t kx_lm_dlg::register_pulldown_default(int32_t item) {
  TXString text;
  kx_get_string_nr(m_host, text, TXString(kKXGenericDialogStrings), 1);
  return register_pulldown(item, text);
}

// Appends the table's visible entries to the control. It does not clear the control, so
// refill_pulldown does that first, and registration expects the control to be empty.
void kx_lm_dlg::fill_from_table(kx_registered_pulldown& r) {
  EventGuard guard(*this);
  int32_t read = 0, added = 0;
  // The table is read from 1, while logical indices start at 0. A hidden entry is counted in read
  // but not in added: with four texts and logical entry 2 hidden, read ends at 4 and added at 3,
  // and the last text keeps logical index 3.
  for (int16_t n = 1; added < kKXPopupFlags; ++n) {
    TXString s;
    kx_get_string_nr(m_host, s, r.table, n);
    if (s.IsEmpty() || s.Equal(TXString(kEndMarker))) break;
    ++read;
    const int32_t logical = n - 1;
    if (!r.is_shown(logical)) continue;
    if (r.with_images()) {
      TXString label, image;
      kx_split_image_suffix(s, label, image);
      if (gSDK) gSDK->AppendChoiceWithImage(m_dialog_id, r.item, label, image);
    } else {
      // The insert position is the number added so far, which leaves no gap for hidden entries.
      JD_InsertChoice(m_host, m_dialog_id, r.item, s, int16_t(added));
    }
    ++added;
  }
  // If the host reports a different number of choices than were added, the added number is kept,
  // and clear_pulldown then goes by it instead of the host's count.
  r.count_mismatch = false;
  r.mismatch_count = -1;
  int16_t now = 0;
  gSDK->CountChoices(m_dialog_id, r.item, now);
  if (added > 0 && now != added) {
    r.mismatch_count = added;
    r.count_mismatch = true;
  }
  r.entry_count = read;
  r.shown_count = added;
}

// Sets the image flag and adds no entries. From then on fill_from_table and add_pulldown_entry use
// the host call that takes an image.
int32_t kx_lm_dlg::register_image_pulldown(int32_t item, const TXString& emptyText) {
  const int32_t index = register_pulldown(item, emptyText);
  if (index >= 0) m_pulldowns[size_t(index)]->set_with_images(true);
  return index;
}

int32_t kx_lm_dlg::register_table_image_pulldown(int32_t item, const TXString& table, int32_t select,
                                                 const TXString& emptyText) {
  return register_table_pulldown_as(item, table, select, emptyText, true);
}

// A numeric table is turned into text, so numbered tables and named ones share one path and one
// stored field.
int32_t kx_lm_dlg::register_table_image_pulldown(int32_t item, int32_t table, int32_t select) {
  return register_table_image_pulldown(item, TXString::FromInt64(table), select);
}

int32_t kx_lm_dlg::register_table_image_pulldown(int32_t item, int32_t table, int32_t select,
                                                 const TXString& emptyText) {
  return register_table_pulldown_as(item, TXString::FromInt64(table), select, emptyText, true);
}

int32_t kx_lm_dlg::register_table_image_pulldown(int32_t item, const TXString& table, int32_t select) {
  TXString text;
  kx_get_string_nr(m_host, text, TXString(kKXGenericDialogStrings), 1);
  return register_table_pulldown_as(item, table, select, text, true);
}

int32_t kx_lm_dlg::register_image_pulldown(int32_t item) {
  TXString text;
  kx_get_string_nr(m_host, text, TXString(kKXGenericDialogStrings), 1);
  return register_image_pulldown(item, text);
}

int32_t kx_lm_dlg::register_table_pulldown(int32_t item, const TXString& table, int32_t select,
                                           const TXString& emptyText) {
  return register_table_pulldown_as(item, table, select, emptyText, false);
}

// All table registrations end here. The image flag has to be set before filling, because filling
// chooses its insert call by it, and the table is kept so that a refill can read it again.
int32_t kx_lm_dlg::register_table_pulldown_as(int32_t item, const TXString& table, int32_t select,
                                              const TXString& emptyText, bool images) {
  const int32_t index = register_pulldown(item, emptyText);
  if (index < 0) return index;
  kx_registered_pulldown& r = *m_pulldowns[size_t(index)];
  if (images) r.set_with_images(true);
  r.table = table;
  fill_from_table(r);
  // select is a logical index and is converted to a control position first. A value past the end,
  // such as 4 in a list of four, selects nothing.
  const int32_t control = r.full_to_shown(select);
  if (control >= 0 && select < r.shown_count) {
    EventGuard guard(*this);
    JD_SelectChoice(m_host, m_dialog_id, item, int16_t(control), true);
  }
  return index;
}

int32_t kx_lm_dlg::register_table_pulldown(int32_t item, int32_t table, int32_t select) {
  return register_table_pulldown(item, TXString::FromInt64(table), select);
}

int32_t kx_lm_dlg::register_table_pulldown(int32_t item, int32_t table, int32_t select, const TXString& emptyText) {
  return register_table_pulldown(item, TXString::FromInt64(table), select, emptyText);
}

int32_t kx_lm_dlg::register_table_pulldown(int32_t item, const TXString& table, int32_t select) {
  TXString text;
  kx_get_string_nr(m_host, text, TXString(kKXGenericDialogStrings), 1);
  return register_table_pulldown(item, table, select, text);
}

// The result can be null even for an index in range, since slots without a registration may hold
// no object. Callers have to test it.
kx_registered_pulldown* kx_lm_dlg::pulldown_at(int32_t index) const {
  if (index < 0 || index > 99) return nullptr;
  return m_pulldowns[size_t(index)].get();
}

kx_registered_pulldown* kx_lm_dlg::find_pulldown(int32_t item) const {
  const int32_t i = pulldown_index(item);
  return i >= 0 ? m_pulldowns[size_t(i)].get() : nullptr;
}

// Searches by dialog item and returns the first match, or -1.
int32_t kx_lm_dlg::pulldown_index(int32_t item) const {
  for (int32_t i = 0; i < m_pulldown_count; ++i)
    if (m_pulldowns[size_t(i)] && m_pulldowns[size_t(i)]->item == item) return i;
  return -1;
}

int32_t kx_lm_dlg::pulldown_item(int32_t index) const {
  const kx_registered_pulldown* r = pulldown_at(index);
  return r ? r->item : -1;
}

// Removes the entries from the control and keeps the registration, including the table and the
// hidden flags.
void kx_lm_dlg::clear_pulldown(int32_t item) {
  if (item < 1) return;
  EventGuard guard(*this);
  int16_t n = 0;
  gSDK->CountChoices(m_dialog_id, item, n);
  kx_registered_pulldown* r = find_pulldown(item);
  // After a mismatch the remembered number replaces the host's count. It is then set to 0, so a
  // second clearing before the next fill removes nothing.
  if (r && r->count_mismatch && r->mismatch_count >= 0) {
    n = int16_t(r->mismatch_count);
    r->mismatch_count = 0;
  }
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, item, &selected);
  // The selected entry is deselected before it is deleted.
  if (selected >= 0 && selected < n) JD_SelectChoice(m_host, m_dialog_id, item, int16_t(selected), false);
  // An image pull-down gives up its entries in one range.
  if (r && r->with_images() && gSDK) {
    // Both ends of the range are included: three entries are deleted as 0 to 2.
    if (n > 0) JD_DeleteChoiceRange(m_host, m_dialog_id, item, 0, n - 1);
    return;
  }
  // The entries move up after each removal, so position 0 is removed n times.
  for (int16_t i = 0; i < n; ++i) gSDK->RemoveChoice(m_dialog_id, item, 0);
}

// Appends one entry at the end, with its image if the item is registered as an image pull-down. An
// unregistered item is treated as a plain one.
bool kx_lm_dlg::add_pulldown_entry(int32_t item, const kx_list_entry& entry) {
  if (item < 0) return false;
  EventGuard guard(*this);
  const kx_registered_pulldown* r = find_pulldown(item);
  if (r && r->with_images()) {
    if (gSDK) gSDK->AppendChoiceWithImage(m_dialog_id, item, entry.text, entry.image);
  } else {
    int16_t n = 0;
    gSDK->CountChoices(m_dialog_id, item, n);
    JD_InsertChoice(m_host, m_dialog_id, item, entry.text, n);
  }
  return true;
}

// Answers from the control as it stands, including a placeholder entry. refill_pulldown therefore
// has to ask before it clears the control.
int32_t kx_lm_dlg::get_list_count(int32_t index) {
  const kx_registered_pulldown* r = pulldown_at(index);
  if (!r || r->item < 1) return 0;
  int16_t n = 0;
  gSDK->CountChoices(m_dialog_id, r->item, n);
  return n < 0 ? 0 : n;
}

// Ignores both indices and resets the caller's entry to its default values, so nothing from an
// earlier entry is carried over.
void kx_lm_dlg::get_list_entry(int32_t, int32_t, kx_list_entry& out) { out = kx_list_entry(); }

// Rebuilds the control from the table, from the dialog's entries, or with the empty text if there
// are none. select is a logical index; a negative one leaves the choice to the entries, and for a
// table it selects nothing, so callers choose afterwards.
void kx_lm_dlg::refill_pulldown(int32_t index, int32_t select) {
  kx_registered_pulldown* r = pulldown_at(index);
  if (!r) return;
  // With every entry hidden, the control is disabled and its contents stay as they are. The bounds
  // keep the loop inside the array of flags.
  if (r->entry_count >= 1 && r->entry_count <= kKXPopupFlags) {
    bool all_hidden = true;
    for (int32_t i = 0; i < r->entry_count; ++i)
      if (r->shown[i]) all_hidden = false;
    if (all_hidden) {
      set_enabled_plain(r->item, false);
      return;
    }
  }
  // The count must be taken before the clearing below, because get_list_count asks the control
  // itself.
  if (r->table.IsEmpty()) r->entry_count = get_list_count(index);
  EventGuard guard(*this);
  clear_pulldown(r->item);
  int32_t chosen = -1;
  if (!r->table.IsEmpty()) {
    fill_from_table(*r);
  } else if (r->entry_count > 0) {
    r->shown_count = 0;
    r->placeholder = false;
    for (int32_t i = 0; i < r->entry_count; ++i) {
      kx_list_entry e;
      get_list_entry(index, i, e);
      // Entries from the dialog bring their own visibility, which is stored before it is tested.
      // The loop index stays the logical index, so hidden entries keep their numbers here too.
      if (i < kKXPopupFlags) r->shown[i] = e.shown;
      if (!r->is_shown(i)) continue;
      add_pulldown_entry(r->item, e);
      ++r->shown_count;
      // If several visible entries claim the selection, the last one wins.
      if (e.selected) chosen = i;
    }
  } else {
    // An empty list shows the label as its single entry. The placeholder flag tells it apart from
    // a real entry at index 0.
    kx_list_entry e;
    e.text = r->label;
    add_pulldown_entry(r->item, e);
    r->placeholder = true;
    r->shown_count = 1;
    chosen = 0;
  }
  // The caller's choice takes precedence over the one found in the entries.
  if (select >= 0) chosen = select;
  if (chosen >= 0) select_registered_choice(index, chosen);
}

// Gives the logical index for a registered item and the plain control position for others. In
// weight mode with logical entry 2 hidden, position 2 comes back as 3, the by-class value that
// ReadLinePopup tests for.
int32_t kx_lm_dlg::get_selected_choice(int32_t item) {
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, item, &selected);
  if (const kx_registered_pulldown* r = find_pulldown(item)) return r->shown_to_full(selected);
  return selected;
}

int32_t kx_lm_dlg::get_registered_choice(int32_t index) {
  const kx_registered_pulldown* r = pulldown_at(index);
  if (!r || r->item < 1) return -1;
  return get_selected_choice(r->item);
}

// Takes a logical index and does nothing for an item that is not registered, whereas
// get_selected_choice also serves unregistered ones.
void kx_lm_dlg::select_choice(int32_t item, int32_t logical) {
  const kx_registered_pulldown* r = item >= 0 ? find_pulldown(item) : nullptr;
  if (!r) return;
  EventGuard guard(*this);
  JD_SelectChoice(m_host, m_dialog_id, item, int16_t(r->full_to_shown(logical)), true);
}

void kx_lm_dlg::select_registered_choice(int32_t index, int32_t logical) {
  const kx_registered_pulldown* r = pulldown_at(index);
  if (!r) return;
  EventGuard guard(*this);
  JD_SelectChoice(m_host, m_dialog_id, r->item, int16_t(r->full_to_shown(logical)), true);
}

// Changes only the flag. The control shows the difference after the next refill, so several flags
// can be set before one refill.
void kx_lm_dlg::set_entry_shown(int32_t index, int32_t entry, bool shown) {
  kx_registered_pulldown* r = pulldown_at(index);
  if (r) r->set_shown(entry, shown);
}

// Hiding all entries only greys the control and leaves its contents. Showing them also refills it,
// without asking for a particular entry.
void kx_lm_dlg::set_all_entries_shown(int32_t index, bool shown) {
  kx_registered_pulldown* r = pulldown_at(index);
  if (!r) return;
  r->set_all_shown(shown);
  set_enabled_plain(r->item, shown);
  if (shown) refill_pulldown(index, -1);
}

// Converts a control position to a logical index without touching the control; pulldown_to_control
// does the reverse. Both give -1 for an unknown pull-down.
int32_t kx_lm_dlg::pulldown_to_logical(int32_t index, int32_t control) const {
  const kx_registered_pulldown* r = pulldown_at(index);
  return r ? r->shown_to_full(control) : -1;
}

int32_t kx_lm_dlg::pulldown_to_control(int32_t index, int32_t logical) const {
  const kx_registered_pulldown* r = pulldown_at(index);
  return r ? r->full_to_shown(logical) : -1;
}

// ---- radio groups ----

int32_t kx_lm_dlg::add_radio_group(int32_t first, int32_t last, int32_t selected) {
  const int32_t lo = std::min(first, last), hi = std::max(first, last);
  if (lo < 1 || m_radio_count >= 50) return -1;
  const int32_t index = m_radio_count++;
  // The range must be stored before select_radio runs, since that looks the group up to switch the
  // other buttons off.
  m_radio_groups[size_t(index)] = {lo, hi, index};
  select_radio(selected >= lo && selected <= hi ? selected : lo);
  return index;
}

// Returns the item number of the first button that is on, not its position in the group, or -1 if
// none is on or the group is unknown.
int32_t kx_lm_dlg::get_radio_group_selection(int32_t group) {
  if (group < 0 || group >= m_radio_count) return -1;
  const auto& g = m_radio_groups[size_t(group)];
  for (int32_t id = std::max(1, g[0]); id <= g[1]; ++id)
    if (kx_dlg_get_item_bool(m_host, m_dialog_id, id)) return id;
  return -1;
}

int32_t kx_lm_dlg::find_radio_group(int32_t item) const {
  if (item < 0) return -1;
  for (int32_t i = 0; i < m_radio_count; ++i)
    if (item >= m_radio_groups[size_t(i)][0] && item <= m_radio_groups[size_t(i)][1]) return i;
  return -1;
}

// Every other button of the group is switched off; the buttons of a range
// are the layout's own, so they are not looked up among the SDK's control
// objects: a layout made from a resource has none, and asking for them
// would switch no button off, leaving two buttons of a group on.
void kx_lm_dlg::select_radio(int32_t item) {
  if (item < 1) return;
  EventGuard guard(*this);
  const int32_t g = find_radio_group(item);
  if (g >= 0) {
    const auto& r = m_radio_groups[size_t(g)];
    for (int32_t id = std::max(1, r[0]); id <= r[1]; ++id)
      if (id != item && kx_dlg_get_item_bool(m_host, m_dialog_id, id))
        kx_dlg_set_item_bool(m_host, m_dialog_id, id, false);
  }
  // The chosen button is switched on after the others are off. An item that belongs to no group is
  // just switched on.
  kx_dlg_set_item_bool(m_host, m_dialog_id, item, true);
}

// ---- list browsers ----

bool kx_lm_dlg::register_list_browser(int32_t item) {
  if (item < 1 || m_list_count >= 12) return false;
  if (find_list_browser(item)) return true;
  kx_list_browser_entry& e = m_lists[size_t(m_list_count)];
  e = kx_list_browser_entry();
  e.item = item;
  // The sizes stay at -1 if the host gives none yet. seed_list_browser_sizes can then supply them
  // later.
  int16_t w = -1, h = -1;
  JD_GetLayoutDialogSize(m_host, m_dialog_id, &w, &h);
  e.width_at_registration = e.width_at_resize = w;
  e.height_at_registration = e.height_at_resize = h;
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (JD_GetItemRect(m_host, m_dialog_id, item, &l, &t, &r, &b)) {
    e.browser_width = r - l;
    e.browser_height = b - t;
  }
  ++m_list_count;
  return true;
}

kx_list_browser_entry* kx_lm_dlg::find_list_browser(int32_t item) {
  if (item < 1) return nullptr;
  for (int32_t i = 0; i < m_list_count; ++i)
    if (m_lists[size_t(i)].item == item) return &m_lists[size_t(i)];
  return nullptr;
}

// Supplies the dialog size to browsers registered before one was known. Until an entry has a
// width, resize_list_browsers has nothing to compare with and only records the current size.
void kx_lm_dlg::seed_list_browser_sizes() {
  if (m_dialog_width < 1) {
    JD_GetLayoutDialogSize(m_host, m_dialog_id, &m_dialog_width, &m_dialog_height);
    if (m_dialog_width < 1) return;
  }
  for (int32_t i = 0; i < m_list_count; ++i) {
    kx_list_browser_entry& e = m_lists[size_t(i)];
    // The walk stops at the first entry that already has a width.
    if (e.width_at_registration > 0) break;
    e.width_at_registration = e.width_at_resize = m_dialog_width;
    e.height_at_registration = e.height_at_resize = m_dialog_height;
  }
}

void kx_lm_dlg::set_column_resizable(int32_t item, int32_t column, bool on) {
  kx_list_browser_entry* e = find_list_browser(item);
  if (!e || column < 0 || column > 11) return;
  // The numbering column stays fixed whatever is asked, so set_all_columns_resizable can run over
  // all columns.
  e->columns[column].resizable = column == e->numbering_column ? 0 : (on ? 1 : 0);
}

void kx_lm_dlg::set_list_browser_flag(int32_t item, bool on) {
  if (kx_list_browser_entry* e = find_list_browser(item)) e->flag = on ? 1 : 0;
}

// The part of the dialog's change in width that this browser's columns take up. With 0.5, a dialog
// 100 units wider gives them 50.
void kx_lm_dlg::set_growth_share(int32_t item, double share) {
  if (kx_list_browser_entry* e = find_list_browser(item)) e->growth_share = share;
}

// Records the present widths of up to twelve columns. A column whose width cannot be read keeps
// its earlier record.
void kx_lm_dlg::read_column_widths(int32_t item) {
  kx_list_browser_entry* e = find_list_browser(item);
  if (!e) return;
  const int32_t n = std::min<int32_t>(JD_GetListBrowserColumnCount(m_host, m_dialog_id, item), 12);
  for (int32_t c = 0; c < n; ++c) {
    int16_t w = -1;
    if (JD_GetListBrowserColumnWidth(m_host, m_dialog_id, item, int16_t(c), &w)) e->columns[c].width = w;
  }
}

// The width the dialog gained or lost since the last pass goes to the
// resizable columns of each browser in proportion to their widths, one unit
// at a time to the column with the largest quotient of width over the units
// it has taken plus one. Shrinking leaves columns of 15 or less alone and
// takes no column below 14; a change that would make the columns as wide as
// the dialog, or narrower than 16 in all, is not made.
void kx_lm_dlg::resize_list_browsers() {
  int16_t w = -1, h = -1;
  JD_GetLayoutDialogSize(m_host, m_dialog_id, &w, &h);
  for (int32_t i = 0; i < m_list_count; ++i) {
    kx_list_browser_entry& e = m_lists[size_t(i)];
    const int32_t n = std::clamp<int32_t>(JD_GetListBrowserColumnCount(m_host, m_dialog_id, e.item), 0, 12);
    int32_t width[12] = {};
    bool anyResizable = false;
    for (int32_t c = 0; c < n; ++c) {
      int16_t current = 0;
      if (!JD_GetListBrowserColumnWidth(m_host, m_dialog_id, e.item, int16_t(c), &current)) current = 0;
      width[c] = current;
      if (e.columns[c].width < 1) e.columns[c].width = current;
      if (e.columns[c].resizable) anyResizable = true;
    }
    const int32_t last = e.width_at_resize;
    // Nothing is shared out before a first width is known, when the width is unchanged, or when no
    // column may change.
    if (last >= 1 && last != w && anyResizable) {
      int32_t total = 0;
      for (int32_t c = 0; c < n; ++c) total += width[c];
      // The fraction is cut off toward zero: 5 units at a share of 0.5 give 2. The rest is not
      // carried over to the next pass.
      const int32_t change = int32_t((w - last) * e.growth_share);
      if (total + change < w && total + change >= 16) {
        const bool shrink = change < 0;
        double weight[12] = {};
        int32_t shares[12], given[12] = {};
        for (int32_t c = 0; c < n; ++c) {
          shares[c] = 1;
          // A weight of 0 takes a column out of the sharing, whether it is fixed or already too
          // narrow to shrink.
          weight[c] = e.columns[c].resizable && !(shrink && width[c] <= 15) ? double(width[c]) : 0.0;
        }
        // With widths 100 and 50 and 3 units to give, the first goes to column 0, whose weight
        // falls to 50. The tie goes to the earlier column, so it gets the second as well and falls
        // to 33.3. Column 1 gets the third, giving 102 and 51, still two to one.
        for (int32_t unit = 0, units = shrink ? -change : change; unit < units; ++unit) {
          int32_t best = -1;
          for (int32_t c = 0; c < n; ++c)
            if (weight[c] > 1e-8 && (best < 0 || weight[c] > weight[best])) best = c;
          if (best < 0) continue;  // no column can take it
          ++given[best];
          weight[best] = double(width[best]) / double(shares[best] + 1);
          ++shares[best];
          // A column leaves the sharing once it is down to 14. One of width 17 can give 3 units:
          // 17 - 15 is 2, and only the third unit exceeds that.
          if (shrink && width[best] - 15 < given[best]) weight[best] = 0;
        }
        for (int32_t c = 0; c < n; ++c)
          if (given[c] != 0)
            JD_SetListBrowserColumnWidth(m_host, m_dialog_id, e.item, int16_t(c), int16_t(c),
                                         int16_t(width[c] + (shrink ? -given[c] : given[c])));
      }
    }
    // The new size is recorded even if no column was changed, so the next pass measures from here
    // and a skipped change is not made up.
    e.width_at_resize = w;
    e.height_at_resize = h;
  }
}

// A negative width becomes 30. The settings go to the host after the insertion, when the column
// exists; a kind or display kind of 0 or less and a negative option leave the host's own setting,
// while an option of 0 is passed on.
bool kx_lm_dlg::insert_column(int16_t column, int32_t item, const TXString& header, int16_t width, int32_t kind,
                              int32_t displayKind, int16_t option) {
  if (item < 1 || column < 0) return false;
  const int32_t at = gSDK->InsertListBrowserColumn(m_dialog_id, item, column, header, width < 0 ? 30 : width);
  if (at < 0) return false;
  // The column's kind, display kind and option are host settings passed
  // through (routines 945, 931 and 943).
  if (kind > 0) gSDK->SetListBrowserColumnKind(m_dialog_id, item, column, int16_t(kind));
  if (displayKind > 0) gSDK->SetListBrowserColumnDisplayKind(m_dialog_id, item, column, int16_t(displayKind));
  if (option >= 0) gSDK->SetListBrowserColumnOption(m_dialog_id, item, column, option);
  return true;
}

bool kx_lm_dlg::insert_column_from_ids(int16_t column, int32_t item, int32_t table, int32_t index, int16_t width,
                                       int32_t kind, int32_t displayKind, int16_t option) {
  return insert_column_from_table(column, item, TXString::FromInt64(table), TXString::FromInt64(index), width, kind,
                                  displayKind, option);
}

// Inserts a column of width 0 without a header as column 0, to hold each row's number. The browser
// should be registered beforehand, because the column is only noted in an existing entry and the
// number methods depend on that note.
bool kx_lm_dlg::insert_numbering_column(int32_t item) {
  if (gSDK->InsertListBrowserColumn(m_dialog_id, item, 0, TXString(), 0) < 0) return false;
  if (kx_list_browser_entry* e = find_list_browser(item)) {
    e->numbering_column = 0;
    e->columns[0].resizable = 0;
  }
  return true;
}

// Writes the number given for the new row, if there is a numbering column. The numbers of the
// other rows are not shifted.
bool kx_lm_dlg::insert_row(int32_t item, int32_t row, int32_t number, const TXString& text) {
  if (gSDK->InsertListBrowserRow(m_dialog_id, item, int16_t(row), text) < 0) return false;
  set_row_number(item, row, number);
  return true;
}

// Closes the gap in the numbers before removing the row. With numbers 0, 2, 1 in rows 0 to 2,
// deleting row 2 turns the 2 into a 1, so 0 and 1 remain.
void kx_lm_dlg::delete_row(int32_t item, int32_t row) {
  if (item < 1 || row < 0) return;
  const int32_t n = get_row_count(item);
  if (n <= 0) return;
  kx_list_browser_entry* e = find_list_browser(item);
  if (e && e->numbering_column >= 0) {
    // The number has to be read while the row still exists.
    const int32_t gone = get_row_number(item, row);
    for (int32_t r = 0; r < n; ++r) {
      if (r == row) continue;
      const int32_t number = get_row_number(item, r);
      if (number > gone) set_row_number(item, r, number - 1);
    }
  }
  gSDK->DeleteListBrowserRow(m_dialog_id, item, int16_t(row));
}

int32_t kx_lm_dlg::get_row_count(int32_t item) {
  if (item < 1) return 0;
  return std::max<int32_t>(0, JD_GetListBrowserItemCount(m_host, m_dialog_id, item));
}

int32_t kx_lm_dlg::get_column_count(int32_t item) {
  if (item < 1) return 0;
  return std::max<int32_t>(0, gSDK ? gSDK->GetListBrowserColumnCount(m_dialog_id, item) : 0);
}

void kx_dlg_delete_all_choices(CallBackBlock* host, int32_t dialog, int32_t item) {
  int16_t n = 0;
  gSDK->CountChoices(dialog, item, n);
  // Removal runs from the last entry to the first, so the positions still to come do not move. An
  // empty list starts at -1 and skips the loop.
  for (int16_t i = int16_t(n - 1); i >= 0; --i) gSDK->RemoveChoice(dialog, item, i);
}

void kx_dlg_delete_all_list_items(CallBackBlock* host, int32_t dialog, int32_t item) {
  if (dialog >= 1 && item >= 1) gSDK->DeleteAllListBrowserRows(dialog, item);
}

void kx_dlg_delete_all_columns(CallBackBlock* host, int32_t dialog, int32_t item) {
  if (dialog == 0 || item < 1) return;
  const int32_t n = JD_GetListBrowserColumnCount(host, dialog, item);
  // The remaining columns move down after each deletion, so column 0 is deleted every time.
  for (int32_t i = 0; i < n; ++i) JD_DeleteListBrowserColumn(host, dialog, item, 0);
}

// With widths null, the call only asks for the number of columns. Otherwise the caller's array
// must have room for that many values, and a width that cannot be read is returned as -1.
void kx_dlg_get_column_widths(CallBackBlock* host, int32_t dialog, int32_t item, int16_t widths[], int16_t* count) {
  if (!count) return;
  *count = 0;
  if (item < 1) return;
  *count = int16_t(std::max<int32_t>(0, JD_GetListBrowserColumnCount(host, dialog, item)));
  if (!widths) return;
  for (int16_t i = 0; i < *count; ++i) {
    int16_t w = -1;
    widths[i] = JD_GetListBrowserColumnWidth(host, dialog, item, i, &w) ? w : int16_t(-1);
  }
}

// Returns the dialog item itself, not an index into the registry, or -1 on failure.
int32_t kx_lm_dlg::register_list_browser_id(int32_t item) { return register_list_browser(item) ? item : -1; }

void kx_lm_dlg::set_all_columns_resizable(int32_t item, bool on) {
  for (int32_t column = 0; column < 12; ++column) set_column_resizable(item, column, on);
}

bool kx_lm_dlg::insert_column_from_table(int16_t column, int32_t item, const TXString& table, const TXString& key,
                                         int16_t width, int32_t kind, int32_t displayKind, int16_t option) {
  TXString header;
  // A table counts as given if its number is above 1 or its text is longer than two characters.
  // "128" or a path is looked up, while "1", "-1" or an empty text gives a column without a
  // header.
  if (table.atoi() > 1 || table.GetLength() > 2) kx_get_string(m_host, header, table, key);
  return insert_column(column, item, header, width, kind, displayKind, option);
}

bool kx_lm_dlg::insert_column_from_index(int16_t column, int32_t item, const TXString& table, int16_t index,
                                         int16_t width, int32_t kind, int32_t displayKind, int16_t option) {
  return insert_column_from_table(column, item, table, TXString::FromInt64(index), width, kind, displayKind, option);
}

// Finds the row that currently carries a number. Without a numbering column the number is itself
// the row, and a number that no row carries also comes back unchanged, so the result need not be
// an existing row.
int32_t kx_lm_dlg::find_row_by_number(int32_t item, int32_t number) {
  kx_list_browser_entry* e = find_list_browser(item);
  if (!e || e->numbering_column < 0 || number < 0) return number;
  const int32_t n = get_row_count(item);
  for (int32_t row = 0; row < n; ++row)
    if (get_row_number(item, row) == number) return row;
  return number;
}

// Gives the rows their present positions as numbers; whatever order the old numbers recorded is
// lost.
void kx_lm_dlg::renumber_rows(int32_t item) {
  kx_list_browser_entry* e = find_list_browser(item);
  if (!e || e->numbering_column < 0) return;
  const int32_t n = get_row_count(item);
  for (int32_t row = 0; row < n; ++row) set_row_number(item, row, row);
}

int32_t kx_lm_dlg::get_cell_int(int32_t item, int32_t row, int32_t column) {
  TXString text;
  get_cell_text(item, row, column, text);
  return kx_string_to_int(text);
}

void kx_lm_dlg::set_cell_int(int32_t item, int32_t row, int32_t column, int32_t value) {
  set_cell_text(item, row, column, TXString::FromInt64(value));
}

// Rows count from 0, and -1 means that none is selected or the list is empty.
int32_t kx_dlg_get_first_selected_row(CallBackBlock* host, int32_t dialog, int32_t item) {
  const int16_t n = JD_GetListBrowserItemCount(host, dialog, item);
  for (int16_t r = 0; r < n; ++r)
    if (JD_IsListBrowserItemSelected(host, dialog, item, r)) return r;
  return -1;
}

void kx_lm_dlg::delete_all_list_items(int32_t item) { kx_dlg_delete_all_list_items(m_host, m_dialog_id, item); }
int32_t kx_lm_dlg::get_first_selected_row(int32_t item) {
  return kx_dlg_get_first_selected_row(m_host, m_dialog_id, item);
}

int32_t kx_lm_dlg::get_selected_count(int32_t item) {
  if (item < 1) return 0;
  int32_t count = 0;
  const int32_t n = get_row_count(item);
  for (int32_t r = 0; r < n; ++r)
    if (JD_IsListBrowserItemSelected(m_host, m_dialog_id, item, int16_t(r))) ++count;
  return count;
}

void kx_lm_dlg::get_selected_range(int32_t item, int32_t* first, int32_t* last) {
  // These values describe an empty range: last - first + 1 is 0, and a loop from first to last
  // does not run.
  int32_t f = -1, l = -2;
  if (item >= 1) {
    const int32_t n = get_row_count(item);
    for (int32_t r = 0; r < n; ++r)
      if (JD_IsListBrowserItemSelected(m_host, m_dialog_id, item, int16_t(r))) {
        if (f < 0) f = r;
        // The range covers everything between the outermost selected rows. With rows 2 and 5
        // selected it is 2 to 5, including rows 3 and 4 that are not.
        l = r;
      }
  }
  if (first) *first = f;
  if (last) *last = l;
}

// Does nothing without a registered numbering column, so callers need not check for one.
void kx_lm_dlg::set_row_number(int32_t item, int32_t row, int32_t number) {
  kx_list_browser_entry* e = find_list_browser(item);
  if (!e || e->numbering_column < 0 || row < 0) return;
  gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), e->numbering_column, TXString::FromInt64(number), -1);
}

// Falls back to the row's position if there is no numbering column or its cell gives a negative
// number.
int32_t kx_lm_dlg::get_row_number(int32_t item, int32_t row) {
  kx_list_browser_entry* e = find_list_browser(item);
  if (!e || e->numbering_column < 0) return row;
  TXString text;
  get_cell_text(item, row, e->numbering_column, text);
  const int32_t number = kx_string_to_int(text);
  return number < 0 ? row : number;
}

void kx_lm_dlg::get_cell_text(int32_t item, int32_t row, int32_t column, TXString& out) {
  out.Clear();
  if (item < 1 || row < 0 || column < 0) return;
  int16_t image = -1;
  // The text is cleared again on failure, so that the caller gets an empty string and no partial
  // result.
  if (!gSDK->GetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), out, image)) out.Clear();
}

void kx_lm_dlg::set_cell_text(int32_t item, int32_t row, int32_t column, const TXString& text) {
  if (item < 1 || row < 0 || column < 0) return;
  gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), text, -1);
}
