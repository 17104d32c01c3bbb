// Appearance-location groups of the KX dialog (nine position buttons, the
// x and y offsets and the box that switches them off), forwarding entries
// (items whose events the dialog hears with a value of the caller's), edge
// alignment of items, the symbol preview of an image item, and numbering
// groups (a start text and an integer field).
#include <algorithm>
#include <climits>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrgroups.h"
#include "kx/kxdlgitems.h"
#include "kx/kxlmdialog.h"

namespace {

constexpr double kUndefined = -9876.0;

bool Defined(double v) { return v != kUndefined; }

}  // namespace

void kx_lm_dlg::enable_items(const std::vector<int32_t>& items, bool enable) {
  for (int32_t item : items) {
    if (item < 1) continue;
    push_focus();
    enable_item(item, enable);
    pop_focus();
  }
}

void kx_lm_dlg::show_items(const std::vector<int32_t>& items, bool show) {
  for (int32_t item : items) {
    if (item < 1) continue;
    push_focus();
    show_item(item, show);
    pop_focus();
  }
}

// ---- appearance location ----

int32_t kx_lm_dlg::register_location_group(const std::array<int32_t, 9>& positions, int32_t xItem, int32_t yItem,
                                           int32_t checkItem) {
  if (m_location_group_count >= kKXLocationGroups) return kKXUndefinedInt;
  auto& slot = m_location_groups[size_t(m_location_group_count)];
  if (!slot) slot = std::make_unique<kx_appearance_group>();
  kx_appearance_group& g = *slot;
  g.reset();
  g.location_ids = positions;
  g.more_ids = {xItem, yItem, checkItem};
  int32_t first = 9999;
  for (int32_t id : positions) first = std::min(first, id);
  g.smallest_id = first;
  g.range_slot = -1;
  if (first > 0 && first <= INT32_MAX - 8 && m_radio_count < 50) {
    const int32_t on = g.control_for(g.place.kind);
    g.range_slot = add_radio_group(first, first + 8, on >= first && on <= first + 8 ? on : first);
  }
  g.key = m_location_group_count;
  return m_location_group_count++;
}

kx_appearance_group* kx_lm_dlg::location_group_at(int32_t index) const { return table_at(m_location_groups, index); }

int32_t kx_lm_dlg::find_location_group(int32_t index) const {
  return index >= 0 && index < m_location_group_count ? index : -1;
}

// The offset fields take input exactly while the offsets are on and the
// group is enabled.
void kx_lm_dlg::enable_location_controls(const kx_appearance_group& g) {
  enable_items({g.more_ids[kx_appearance_group::kX], g.more_ids[kx_appearance_group::kY]},
               g.enabled && !g.place.no_position);
}

void kx_lm_dlg::set_location_group(int32_t index, const erscheinungsort& value) {
  if (find_location_group(index) < 0) return;
  kx_appearance_group& g = *m_location_groups[size_t(index)];
  EventGuard guard(*this);
  g.place.kind = value.kind;
  g.place.no_position = value.no_position;
  g.place.x = value.x;
  g.place.y = value.y;
  g.value_set = 1;
  if (g.range_slot >= 0) select_radio(g.control_for(g.place.kind));
  g.text1.Clear();
  g.text2.Clear();
  const int32_t xItem = g.more_ids[kx_appearance_group::kX], yItem = g.more_ids[kx_appearance_group::kY];
  if (Defined(g.place.x) && Defined(g.place.y) && !g.place.no_position) {
    if (yItem > 0) {
      kx_dlg_set_item_dimension(m_host, m_dialog_id, yItem, g.place.y, false);
      kx_dlg_get_item_text(m_host, m_dialog_id, yItem, g.text2);
    }
    if (xItem > 0) {
      kx_dlg_set_item_dimension(m_host, m_dialog_id, xItem, g.place.x, false);
      kx_dlg_get_item_text(m_host, m_dialog_id, xItem, g.text1);
    }
  } else {
    push_focus();
    if (xItem > 0) kx_dlg_set_item_text(m_host, m_dialog_id, xItem, TXString(), false);
    if (yItem > 0) kx_dlg_set_item_text(m_host, m_dialog_id, yItem, TXString(), false);
    pop_focus();
  }
  if (g.more_ids[kx_appearance_group::kCheck] > 0)
    set_item_bool(g.more_ids[kx_appearance_group::kCheck], g.place.no_position);
  enable_location_controls(g);
}

void kx_lm_dlg::get_location_group(int32_t index, erscheinungsort& out) {
  if (find_location_group(index) < 0) return;
  kx_appearance_group& g = *m_location_groups[size_t(index)];
  if (!g.enabled) return;
  if (g.value_set) {
    const std::pair<int32_t, TXString*> fields[] = {{g.more_ids[kx_appearance_group::kX], &g.text1},
                                                    {g.more_ids[kx_appearance_group::kY], &g.text2}};
    for (size_t i = 0; i < 2; ++i) {
      const int32_t item = fields[i].first;
      if (item < 1) continue;
      TXString now;
      kx_dlg_get_item_text(m_host, m_dialog_id, item, now);
      if (now == *fields[i].second) continue;
      (i == 0 ? g.place.x : g.place.y) = kx_dlg_get_item_dimension(m_host, m_dialog_id, item);
    }
    if (g.more_ids[kx_appearance_group::kCheck] > 0)
      g.place.no_position = get_item_bool(g.more_ids[kx_appearance_group::kCheck]);
  }
  out.kind = g.place.kind;
  out.no_position = g.place.no_position;
  out.x = g.place.x;
  out.y = g.place.y;
}

void kx_lm_dlg::enable_location_group(int32_t index, bool on) {
  if (find_location_group(index) < 0) return;
  kx_appearance_group& g = *m_location_groups[size_t(index)];
  g.enabled = on;
  std::vector<int32_t> items = {g.more_ids[kx_appearance_group::kX], g.more_ids[kx_appearance_group::kCheck]};
  items.insert(items.end(), g.location_ids.begin(), g.location_ids.end());
  enable_items(items, on);
  enable_location_controls(g);
}

void kx_lm_dlg::show_location_group(int32_t index, bool on) {
  if (find_location_group(index) < 0) return;
  kx_appearance_group& g = *m_location_groups[size_t(index)];
  std::vector<int32_t> items(g.more_ids.begin(), g.more_ids.end());
  items.insert(items.end(), g.location_ids.begin(), g.location_ids.end());
  show_items(items, on);
  enable_location_controls(g);
}

bool kx_lm_dlg::location_position_step(kx_appearance_group& g, int32_t item) {
  const int32_t code = g.code_for(item);
  if (code != -9876) {
    g.place.kind = int16_t(code);
    g.changed = 1;
  }
  enable_location_controls(g);
  return true;
}

bool kx_lm_dlg::location_check_step(kx_appearance_group& g) {
  g.changed = 1;
  const int32_t check = g.more_ids[kx_appearance_group::kCheck];
  if (check > 0) g.place.no_position = get_item_bool(check);
  enable_location_controls(g);
  return true;
}

bool kx_lm_dlg::on_location_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  if (item < 1) return false;
  for (int32_t i = 0; i < m_location_group_count; ++i) {
    kx_appearance_group* g = m_location_groups[size_t(i)].get();
    if (!g) continue;
    const bool button = g->code_for(item) != -9876;
    const bool check = item == g->more_ids[kx_appearance_group::kCheck];
    const bool field = item == g->more_ids[kx_appearance_group::kX] || item == g->more_ids[kx_appearance_group::kY];
    if (!button && !check && !field) continue;
    EventGuard guard(*this);
    if (button)
      location_position_step(*g, item);
    else if (check)
      location_check_step(*g);
    else
      enable_location_controls(*g);
    event.handled = true;
    return true;
  }
  return false;
}

// ---- forwarding entries ----

int32_t kx_lm_dlg::register_forward_entry(const kx_forward_entry& entry) {
  // A full table refuses even an item it already holds.
  if (m_forward_entry_count >= kKXForwardEntries) return kKXUndefinedInt;
  if (!m_forward_entries) m_forward_entries = std::make_unique<std::array<kx_forward_entry, kKXForwardEntries>>();
  for (int32_t i = 0; i < m_forward_entry_count; ++i)
    if ((*m_forward_entries)[size_t(i)].item == entry.item) return (*m_forward_entries)[size_t(i)].index;
  kx_forward_entry& e = (*m_forward_entries)[size_t(m_forward_entry_count)];
  e.item = entry.item;
  e.value = entry.value;
  e.index = m_forward_entry_count;
  return m_forward_entry_count++;
}

int32_t kx_lm_dlg::find_forward_entry(int32_t key) const {
  if (key < 0 || !m_forward_entries) return -1;
  for (int32_t i = 0; i < m_forward_entry_count; ++i)
    if ((*m_forward_entries)[size_t(i)].index == key) return i;
  return -1;
}

const kx_forward_entry* kx_lm_dlg::forward_entry_at(int32_t index) const {
  if (!m_forward_entries || index < 0 || index >= m_forward_entry_count) return nullptr;
  return &(*m_forward_entries)[size_t(index)];
}

bool kx_lm_dlg::dispatch_forward_entry(kx_dlg_event& event) {
  if (event.item < 1 || !m_forward_entries) return false;
  for (int32_t i = 0; i < m_forward_entry_count; ++i) {
    const kx_forward_entry& e = (*m_forward_entries)[size_t(i)];
    if (e.item != event.item) continue;
    EventGuard guard(*this);
    on_forwarded_event(event, e.value);
    return true;
  }
  return false;
}

// ---- edge alignment and the symbol preview ----

void kx_lm_dlg::align_bottom_edges_to_group(const std::array<int32_t, 8>& items, int16_t group) {
  for (int32_t item : items)
    if (item >= 1) JD_AlignItemBottomEdge(m_host, m_dialog_id, item, group, 0);
}

void kx_lm_dlg::align_right_edges_to_group(const std::array<int32_t, 8>& items, int16_t group) {
  for (int32_t item : items)
    if (item >= 1) JD_AlignItemRightEdge(m_host, m_dialog_id, item, group, 0);
}

void kx_lm_dlg::align_right_edges_to_group(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int16_t group) {
  align_right_edges_to_group(std::array<int32_t, 8>{a, b, c, d, e, -1, -1, -1}, group);
}

// No symbol empties the preview.
void kx_lm_dlg::update_symbol_preview(int32_t item, KDObjectHandle symbol) {
  TXString name;
  if (symbol && gSDK) gSDK->GetObjectName(symbol, name);
  update_symbol_preview_by_name(item, name);
}

void kx_lm_dlg::update_symbol_preview_by_name(int32_t item, const TXString& name) {
  md_update_symbolpreview(m_host, m_dialog_id, item, name, kx_symbol_preview());
}

// ---- numbering ----

bool kx_dlg_check_numbering(CallBackBlock* host, int32_t dialog, int32_t textItem, int32_t intItem,
                            kx_nummerierung& out, bool* badText, bool* badNumber) {
  out.reset();
  const int32_t number = kx_dlg_get_item_int(host, dialog, intItem);
  TXString text;
  kx_dlg_get_item_text(host, dialog, textItem, text);
  const bool parsed = out.set_from_text(text);
  out.set_step(number);
  const bool numberBad = number < 0 || number == kKXUndefinedInt;
  if (badText) *badText = !parsed;
  if (badNumber) *badNumber = numberBad;
  return parsed && !numberBad;
}

bool kx_dlg_get_numbering(CallBackBlock* host, int32_t dialog, int32_t textItem, int32_t intItem,
                          kx_nummerierung& out) {
  return kx_dlg_check_numbering(host, dialog, textItem, intItem, out, nullptr, nullptr);
}

void kx_dlg_set_numbering(CallBackBlock* host, int32_t dialog, int32_t textItem, int32_t intItem,
                          const kx_nummerierung& value, bool select) {
  if (intItem >= 1) kx_dlg_set_item_int(host, dialog, intItem, value.get_step(), false);
  if (textItem >= 1) {
    TXString text;
    value.format(text);
    kx_dlg_set_item_text(host, dialog, textItem, text, select);
  }
}

int32_t kx_lm_dlg::register_numbering_group(int32_t textItem, int32_t intItem) {
  if (m_numbering_group_count >= kKXNumberingGroups || textItem < 0 || intItem < 0) return kKXUndefinedInt;
  auto& slot = m_numbering_groups[size_t(m_numbering_group_count)];
  slot = std::make_unique<kx_numbering_group>();
  slot->text_item = textItem;
  slot->int_item = intItem;
  slot->enabled = 1;
  return m_numbering_group_count++;
}

kx_numbering_group* kx_lm_dlg::numbering_group_at(int32_t index) const { return table_at(m_numbering_groups, index); }

int32_t kx_lm_dlg::find_numbering_group(int32_t index) const {
  return index >= 0 && index < m_numbering_group_count ? index : -1;
}

void kx_lm_dlg::read_numbering_group(kx_numbering_group& g, bool& badText, bool& badNumber) {
  badText = badNumber = false;
  if (!g.enabled) return;
  kx_nummerierung read;
  // A numbering that does not read keeps the value the group had.
  if (kx_dlg_check_numbering(m_host, m_dialog_id, g.text_item, g.int_item, read, &badText, &badNumber))
    g.value = read;
}

void kx_lm_dlg::get_numbering_group_checked(int32_t index, kx_nummerierung& out, bool& badText, bool& badNumber) {
  badText = badNumber = false;
  if (find_numbering_group(index) < 0) return;
  kx_numbering_group& g = *m_numbering_groups[size_t(index)];
  if (!g.enabled) return;
  read_numbering_group(g, badText, badNumber);
  out = g.value;
}

void kx_lm_dlg::get_numbering_group(int32_t index, kx_nummerierung& out) {
  bool badText = false, badNumber = false;
  get_numbering_group_checked(index, out, badText, badNumber);
}

void kx_lm_dlg::set_numbering_group(int32_t index, const kx_nummerierung& value) {
  if (find_numbering_group(index) < 0) return;
  kx_numbering_group& g = *m_numbering_groups[size_t(index)];
  EventGuard guard(*this);
  g.value = value;
  kx_dlg_set_numbering(m_host, m_dialog_id, g.text_item, g.int_item, value, false);
}

void kx_lm_dlg::enable_numbering_group(int32_t index, bool on) {
  if (find_numbering_group(index) < 0) return;
  kx_numbering_group& g = *m_numbering_groups[size_t(index)];
  g.enabled = on ? 1 : 0;
  enable_items({g.text_item, g.int_item}, on);
}

void kx_lm_dlg::show_numbering_group(int32_t index, bool on) {
  if (find_numbering_group(index) < 0) return;
  kx_numbering_group& g = *m_numbering_groups[size_t(index)];
  g.enabled = on ? 1 : 0;
  show_items({g.text_item, g.int_item}, on);
}

bool kx_lm_dlg::on_numbering_event(kx_dlg_event& event) {
  if (event.item < 1) return false;
  for (int32_t i = 0; i < m_numbering_group_count; ++i) {
    const kx_numbering_group* g = m_numbering_groups[size_t(i)].get();
    if (g && (event.item == g->text_item || event.item == g->int_item)) {
      event.handled = true;
      return true;
    }
  }
  return false;
}
