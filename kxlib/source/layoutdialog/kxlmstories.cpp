// Story-bound groups of the KX dialog (the top and bottom of an object as
// levels of a story plus offsets, the resulting elevations and height
// shown) and mode pop-ups (entries of host string list 4070, each standing
// for a 16-bit value).
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstorybound.h"
#include "kx/kxviewpopups.h"

namespace {

constexpr const char* kErrors = "RUZovededIzedodizu1/Strings/14560 kKXErrors.ydstrings";
constexpr double kUndefined = -9876.0;

bool Defined(double v) { return v != kUndefined && std::isfinite(v); }

KDObjectHandle StoryOfLayer(const TXString& layerName) {
  if (!gSDK || layerName.IsEmpty()) return nullptr;
  KDObjectHandle layer = JD_GetLayerByName(gHostCallBack, layerName);
  return layer ? gSDK->GetLayerStory(layer) : nullptr;
}

void Append(std::vector<TXString>& out, const TXStringArray& names) {
  for (size_t i = 0; i < names.GetSize(); ++i) out.push_back(names.GetAt(i));
}

bool Contains(const std::vector<TXString>& list, const TXString& name) {
  for (const TXString& n : list)
    if (n == name) return true;
  return false;
}

}  // namespace

void kx_story_bound_group::reset() {
  key = -1;
  bound.reset();
  top_popup = bottom_popup = top_offset = bottom_offset = -1;
  top_elevation = bottom_elevation = height = -1;
  refill = 1;
  enabled = 1;
  top_names.clear();
  bottom_names.clear();
}

namespace kx_story_bound_ops {

std::vector<TXString> level_names(const kx_story_bound_record& bound, bool top) {
  std::vector<TXString> out;
  KDObjectHandle story = StoryOfLayer(bound.layer);
  if (!story) return out;
  const bool kind1 = (top ? bound.top_kind1 : bound.bottom_kind1) != 0;
  const bool kind0 = (top ? bound.top_kind0 : bound.bottom_kind0) != 0;
  if (kind1) {
    TXStringArray names;
    gSDK->GetStoryLevelNames(story, true, names);
    Append(out, names);
  }
  if (kind0) {
    TXStringArray names;
    gSDK->GetStoryLevelNames(story, false, names);
    std::vector<TXString> more;
    Append(more, names);
    if (kind1 && !out.empty()) {
      const std::vector<TXString> first = out;
      out.push_back(TXString("-"));
      for (const TXString& n : more)
        if (!Contains(first, n)) out.push_back(n);
    } else {
      out = more;
    }
  }
  return out;
}

void fill_level_popup(kx_lm_dlg* dialog, kx_story_bound_group& group, bool top) {
  if (!dialog) return;
  const int32_t item = top ? group.top_popup : group.bottom_popup;
  std::vector<TXString>& names = top ? group.top_names : group.bottom_names;
  if (group.refill) names = level_names(group.bound, top);
  // The reference is found by the name the host shows for it.
  const kx_level_reference& part = top ? group.bound.top : group.bound.bottom;
  TXString current = part.level;
  if (gSDK) gSDK->GetLevelBindingName(part.kind, part.flag != 0, part.level, current);
  int16_t found = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] != TXString("-") && names[i].Equal(current)) {
      found = int16_t(i);
      break;
    }
  if (item < 1) return;
  CallBackBlock* host = dialog->host();
  const int32_t id = dialog->dialog_id();
  const bool saved = dialog->suppress_events(true);
  if (group.refill) {
    kx_dlg_delete_all_choices(host, id, item);
    for (size_t i = 0; i < names.size(); ++i) JD_InsertChoice(host, id, item, names[i], int16_t(i));
  }
  if (!names.empty()) JD_SelectChoice(host, id, item, found, true);
  dialog->suppress_events(saved);
}

void read_part(kx_lm_dlg* dialog, kx_story_bound_group& group, bool top, kxerror* error) {
  if (!dialog) return;
  const int32_t item = top ? group.top_popup : group.bottom_popup;
  const int32_t field = top ? group.top_offset : group.bottom_offset;
  const std::vector<TXString>& names = top ? group.top_names : group.bottom_names;
  kx_level_reference& part = top ? group.bound.top : group.bound.bottom;
  if (item > 0) {
    int32_t selected = -1;
    JD_GetSelectedChoiceIndex(dialog->host(), dialog->dialog_id(), item, &selected);
    int16_t kind = 2;
    bool flag = false;
    TXString level;
    if (selected >= 0 && size_t(selected) < names.size() && gSDK &&
        gSDK->ParseLevelBindingName(names[size_t(selected)], kind, flag, level)) {
      part.kind = kind;
      part.flag = flag ? 1 : 0;
      part.level = level;
      if (kind == 2 && !StoryOfLayer(group.bound.layer) && error && !error->failed()) {
        error->set(kErrors, 35);
        error->add_param(group.bound.layer);
      }
    }
  }
  if (field > 0) part.offset = kx_dlg_get_item_dimension(dialog->host(), dialog->dialog_id(), field);
}

double elevation(const kx_story_bound_record& bound, bool top) {
  const kx_level_reference& part = top ? bound.top : bound.bottom;
  if (!Defined(part.offset)) return kUndefined;
  KDObjectHandle story = StoryOfLayer(bound.layer);
  if (!story || part.level.IsEmpty()) return kUndefined;
  const double level = gSDK->GetStoryLevelElevation(story, part.level);
  return Defined(level) ? level + part.offset : kUndefined;
}

}  // namespace kx_story_bound_ops

// ---- story-bound groups ----

int32_t kx_lm_dlg::register_story_bound(int32_t topPopup, int32_t bottomPopup, int32_t topOffset,
                                        int32_t bottomOffset, int32_t topElevation, int32_t bottomElevation,
                                        int32_t height) {
  if (topPopup > 0)
    for (int32_t i = 0; i < m_story_bound_count; ++i)
      if (m_story_bounds[size_t(i)] && m_story_bounds[size_t(i)]->top_popup == topPopup)
        return m_story_bounds[size_t(i)]->key;
  if (m_story_bound_count >= kKXStoryBoundGroups) return kKXUndefinedInt;
  auto& slot = m_story_bounds[size_t(m_story_bound_count)];
  if (!slot) slot = std::make_unique<kx_story_bound_group>();
  kx_story_bound_group& g = *slot;
  g.reset();
  g.top_popup = topPopup;
  g.bottom_popup = bottomPopup;
  g.top_offset = topOffset;
  g.bottom_offset = bottomOffset;
  g.top_elevation = topElevation;
  g.bottom_elevation = bottomElevation;
  g.height = height;
  g.key = m_story_bound_count;
  return m_story_bound_count++;
}

int32_t kx_lm_dlg::find_story_bound(int32_t key) const {
  for (int32_t i = 0; i < m_story_bound_count; ++i)
    if (m_story_bounds[size_t(i)] && m_story_bounds[size_t(i)]->key == key) return i;
  return -1;
}

kx_story_bound_group* kx_lm_dlg::story_bound_at(int32_t index) const { return table_at(m_story_bounds, index); }

void kx_lm_dlg::update_story_displays(kx_story_bound_group* g) {
  if (!g) return;
  const double top = kx_story_bound_ops::elevation(g->bound, true);
  const double bottom = kx_story_bound_ops::elevation(g->bound, false);
  const double height = Defined(top) && Defined(bottom) ? top - bottom : kUndefined;
  EventGuard guard(*this);
  if (g->top_elevation > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->top_elevation, top, false);
  if (g->bottom_elevation > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->bottom_elevation, bottom, false);
  if (g->height > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->height, height, false);
}

void kx_lm_dlg::write_story_offsets(kx_story_bound_group* g) {
  if (!g) return;
  EventGuard guard(*this);
  if (g->bottom_offset > 0)
    kx_dlg_set_item_dimension(m_host, m_dialog_id, g->bottom_offset, g->bound.bottom.offset, false);
  if (g->top_offset > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->top_offset, g->bound.top.offset, false);
}

void kx_lm_dlg::reselect_story_bound(kx_story_bound_group* g) {
  if (!g) return;
  const uint8_t refill = g->refill;
  g->refill = 0;
  kx_story_bound_ops::fill_level_popup(this, *g, false);
  kx_story_bound_ops::fill_level_popup(this, *g, true);
  g->refill = refill;
}

void kx_lm_dlg::refresh_story_bound(kx_story_bound_group* g) {
  if (!g) return;
  update_story_displays(g);
  write_story_offsets(g);
  reselect_story_bound(g);
}

void kx_lm_dlg::set_story_bound(int32_t key, const kx_story_bound_record& value) {
  const int32_t i = find_story_bound(key);
  if (i < 0) return;
  kx_story_bound_group* g = m_story_bounds[size_t(i)].get();
  g->bound = value;
  const bool enabled = g->enabled != 0;
  kx_story_bound_ops::fill_level_popup(this, *g, true);
  kx_story_bound_ops::fill_level_popup(this, *g, false);
  update_story_displays(g);
  write_story_offsets(g);
  reselect_story_bound(g);
  enable_story_bound(key, enabled);
}

kxerror kx_lm_dlg::check_story_bound(int32_t key, kx_story_bound_record& out) {
  kxerror error;
  error.clear();
  const int32_t i = find_story_bound(key);
  if (i < 0) return error;
  kx_story_bound_group* g = m_story_bounds[size_t(i)].get();
  if (g->enabled) {
    kx_story_bound_ops::read_part(this, *g, true, &error);
    if (!error.failed()) kx_story_bound_ops::read_part(this, *g, false, &error);
    if (error.failed()) {
      // A level the layer cannot offer: reported as such.
    } else if (g->top_offset > 0 && !Defined(g->bound.top.offset)) {
      error.set(kErrors, 37);
    } else if (g->bottom_offset > 0 && !Defined(g->bound.bottom.offset)) {
      error.set(kErrors, 38);
    } else {
      const double top = kx_story_bound_ops::elevation(g->bound, true);
      const double bottom = kx_story_bound_ops::elevation(g->bound, false);
      if (!Defined(top) || !Defined(bottom) || top - bottom <= 0) error.set(kErrors, 39);
    }
  }
  out = g->bound;
  return error;
}

void kx_lm_dlg::enable_story_bound(int32_t key, bool on) {
  const int32_t i = find_story_bound(key);
  if (i < 0) return;
  kx_story_bound_group* g = m_story_bounds[size_t(i)].get();
  g->enabled = on ? 1 : 0;
  enable_items({g->top_popup, g->bottom_popup, g->top_offset, g->bottom_offset, g->top_elevation,
                g->bottom_elevation, g->height},
               on);
}

void kx_lm_dlg::show_story_bound(int32_t key, bool on) {
  const int32_t i = find_story_bound(key);
  if (i < 0) return;
  kx_story_bound_group* g = m_story_bounds[size_t(i)].get();
  // A hidden group is out of use, as a disabled one.
  g->enabled = on ? 1 : 0;
  show_items({g->top_popup, g->bottom_popup, g->top_offset, g->bottom_offset, g->top_elevation,
              g->bottom_elevation, g->height},
             on);
}

bool kx_lm_dlg::on_story_bound_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  if (item < 1) return false;
  bool matched = false;
  EventGuard guard(*this);
  for (int32_t i = 0; i < m_story_bound_count; ++i) {
    kx_story_bound_group* g = m_story_bounds[size_t(i)].get();
    if (!g) continue;
    const bool top = item == g->top_popup || item == g->top_offset;
    if (!top && item != g->bottom_popup && item != g->bottom_offset) continue;
    matched = true;
    // A group that is not enabled marks the event but keeps its values.
    if (!g->enabled) continue;
    kx_story_bound_ops::read_part(this, *g, top);
    update_story_displays(g);
  }
  if (matched) event.handled = true;
  return matched;
}

// ---- mode pop-ups ----

void kx_code_popup_info::fill_host_list(kx_lm_dlg* dialog) {
  if (!dialog) return;
  constexpr int16_t kList = 4070;
  struct Entry {
    int16_t index;  // 0: a separator
    int32_t value;
  };
  static const Entry kEntries[] = {{1, 0},  {0, -1}, {2, 18}, {0, -1}, {8, 6},  {9, 7},
                                   {10, 2}, {11, 3}, {12, 4}, {13, 5}, {0, -1}, {3, 11}};
  static const Entry kMore[] = {{0, -1}, {4, 12}, {5, 14}, {6, 15}, {0, -1}, {7, 17}};
  for (const Entry& e : kEntries) {
    if (e.index == 0)
      add_separator(dialog);
    else
      add_host_text(dialog, kList, e.index, e.value);
  }
  uint8_t more = 0;
  if (JD_GetPreference(dialog->host(), 240, &more) && more)
    for (const Entry& e : kMore) {
      if (e.index == 0)
        add_separator(dialog);
      else
        add_host_text(dialog, kList, e.index, e.value);
    }
}

// ---- reserved groups ----

int32_t kx_lm_dlg::register_reserved_group() {
  if (m_reserved_group_count < 0 || m_reserved_group_count >= kKXReservedGroups) return kKXUndefinedInt;
  auto& slot = m_reserved_groups[size_t(m_reserved_group_count)];
  slot = std::make_unique<kx_reserved_group>();
  slot->key = m_reserved_group_count;
  return m_reserved_group_count++;
}

int32_t kx_lm_dlg::find_reserved_group(int32_t key) const {
  if (key < 0) return -1;
  for (int32_t i = 0; i < m_reserved_group_count; ++i)
    if (m_reserved_groups[size_t(i)] && m_reserved_groups[size_t(i)]->key == key) return i;
  return -1;
}

kx_reserved_group* kx_lm_dlg::reserved_group_at(int32_t index) const { return table_at(m_reserved_groups, index); }

void kx_lm_dlg::enable_reserved_group(int32_t key, bool on) {
  if (const int32_t i = find_reserved_group(key); i >= 0) m_reserved_groups[size_t(i)]->enabled = on;
}

void kx_lm_dlg::show_reserved_group(int32_t key, bool on) {
  if (const int32_t i = find_reserved_group(key); i >= 0) m_reserved_groups[size_t(i)]->shown = on;
}

int32_t kx_lm_dlg::register_mode_popup(int32_t item) {
  for (int32_t i = 0; i < m_mode_popup_count; ++i)
    if (m_mode_popups[size_t(i)] && m_mode_popups[size_t(i)]->control_id == item)
      return m_mode_popups[size_t(i)]->group_index;
  if (m_mode_popup_count >= kKXModePopups) return kKXUndefinedInt;
  auto& slot = m_mode_popups[size_t(m_mode_popup_count)];
  slot = std::make_unique<kx_code_popup_info>();
  kx_code_popup_info& p = *slot;
  p.control_id = item;
  p.group_index = m_mode_popup_count;
  p.slot = pulldown_index(item);
  if (p.slot >= 0) {
    EventGuard guard(*this);
    p.fill_host_list(this);
  }
  return m_mode_popup_count++;
}

int32_t kx_lm_dlg::find_mode_popup(int32_t key) const {
  for (int32_t i = 0; i < m_mode_popup_count; ++i)
    if (m_mode_popups[size_t(i)] && m_mode_popups[size_t(i)]->group_index == key) return i;
  return -1;
}

kx_code_popup_info* kx_lm_dlg::mode_popup_at(int32_t index) const { return table_at(m_mode_popups, index); }

void kx_lm_dlg::read_mode_popup(kx_code_popup_info* p) {
  if (!p || !p->enabled || p->control_id < 1 || p->slot < 0) return;
  p->set_value_from_index(get_registered_choice(p->slot));
}

void kx_lm_dlg::get_mode_popup(int32_t key, int16_t& out) {
  const int32_t i = find_mode_popup(key);
  if (i < 0) return;
  kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
  if (!p->enabled) return;
  read_mode_popup(p);
  out = p->value;
}

void kx_lm_dlg::set_mode_popup(int32_t key, int32_t value) {
  const int32_t i = find_mode_popup(key);
  if (i < 0) return;
  kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
  p->value = int16_t(value);
  int32_t found = -1;
  if (value >= 0)
    for (int32_t k = 0; k < p->entry_count && found < 0; ++k)
      if (p->codes[size_t(k)] >= 0 && (p->codes[size_t(k)] & 0xFFFF) == (value & 0xFFFF)) found = k;
  if (found < 0) found = 0;
  if (p->slot < 0) return;
  EventGuard guard(*this);
  select_registered_choice(p->slot, found);
}

void kx_lm_dlg::enable_mode_popup(int32_t key, bool on) {
  const int32_t i = find_mode_popup(key);
  if (i < 0) return;
  kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
  p->enabled = on;
  if (p->control_id < 1) return;
  push_focus();
  enable_item(p->control_id, on);
  pop_focus();
}

void kx_lm_dlg::show_mode_popup(int32_t key, bool on) {
  const int32_t i = find_mode_popup(key);
  if (i < 0) return;
  kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
  p->enabled = on;
  if (p->control_id < 1) return;
  push_focus();
  show_item(p->control_id, on);
  pop_focus();
}

bool kx_lm_dlg::on_mode_popup_event(kx_dlg_event& event) {
  if (event.item < 1) return false;
  for (int32_t i = 0; i < m_mode_popup_count; ++i) {
    kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
    if (!p || p->control_id != event.item) continue;
    EventGuard guard(*this);
    read_mode_popup(p);
    event.handled = true;
    return true;
  }
  return false;
}
