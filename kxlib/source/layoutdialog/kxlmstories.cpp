// Level-height groups of the KX dialog (the top and bottom of an object as
// levels of a layer's story plus offsets, the resulting heights shown) and mode pop-ups (entries of host string list 4070, each standing
// for a 16-bit value).
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "kx/kxhostvars.h"
#include "kx/kxlmdialog.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxstorybound.h"
#include "kx/kxviewpopups.h"

namespace {

constexpr const char* kErrors = "RUZovededIzedodizu1/Strings/14560 kKXErrors.ydstrings";
constexpr double kUndefined = -9876.0;

// Infinite and not-a-number values count as undefined too, so they cannot pass as a height or an
// offset.
bool Defined(double v) { return v != kUndefined && std::isfinite(v); }

// Gives null for an empty or unknown layer name, so callers need just one test for a layer without
// a story.
KDObjectHandle StoryOfLayer(const TXString& layerName) {
  if (!gSDK || layerName.IsEmpty()) return nullptr;
  KDObjectHandle layer = gSDK->GetLayerByName(layerName);
  return layer ? gSDK->GetLayerStory(layer) : nullptr;
}

bool Contains(const TXStringArray& list, const TXString& name) {
  for (size_t i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i) == name) return true;
  return false;
}

// The levels a binding offers: level set 1, then the names of set 0 not in
// set 1, preceded once by "-" when set 1 is not empty; set 0 alone when
// only it is offered.
std::vector<TXString> LevelList(const kx_level_height& value, bool top) {
  std::vector<TXString> out;
  KDObjectHandle story = StoryOfLayer(value.layer);
  // Without a story the list is empty, and the pop-up is left with no entries and no selection.
  if (!story) return out;
  const bool set1 = value.offers_set1(top), set0 = value.offers_set0(top);
  TXStringArray first;
  if (set1) {
    gSDK->GetStoryLevelNames(story, true, first);
    for (size_t i = 0; i < first.GetSize(); ++i) out.push_back(first.GetAt(i));
  }
  if (set0) {
    TXStringArray second;
    gSDK->GetStoryLevelNames(story, false, second);
    // Starts as true when nothing stands before set 0, which prevents a separator at the top of
    // the list.
    bool separated = !set1 || first.GetSize() == 0;
    for (size_t i = 0; i < second.GetSize(); ++i) {
      const TXString& n = second.GetAt(i);
      if (set1 && Contains(first, n)) continue;
      // The separator waits for the first name that really follows. Set 1 with A and B and set 0
      // with B and C give A, B, -, C; if set 0 held only B, no separator would be added.
      if (!separated) {
        out.push_back(TXString("-"));
        separated = true;
      }
      out.push_back(n);
    }
  }
  return out;
}

// Fills the pop-up if rebuild is set and selects the binding's level in both cases. Without a
// rebuild the position fits only while the pop-up still holds the same list, so a changed layer or
// changed level sets need a refill.
void ListLevels(kx_lm_dlg* dialog, kx_level_height_group& group, bool top, bool rebuild) {
  const int32_t item = top ? group.top_popup : group.bottom_popup;
  if (!dialog || item < 1 || !gSDK) return;
  const std::vector<TXString> names = LevelList(group.value, top);
  // The binding is found by the name the host shows for it, whatever its
  // case.
  const kx_level_binding& b = group.value.binding(top);
  // Preset to the stored level, which is then what gets compared if the host call leaves the text
  // alone.
  TXString current = b.level;
  gSDK->GetLevelBindingName(int16_t(b.kind), b.story_offset != 0, b.level, current);
  // If no name matches, the first entry is selected; the binding itself keeps its level until the
  // pop-up is read.
  int16_t found = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] != TXString("-") && names[i].EqualNoCase(current)) {
      found = int16_t(i);
      break;
    }
  CallBackBlock* host = dialog->host();
  const int32_t id = dialog->dialog_id();
  // The earlier state is kept and put back at the end, so a suppression already in force by a
  // caller is not lifted here.
  const bool saved = dialog->suppress_events(true);
  if (rebuild) {
    kx_dlg_delete_all_choices(host, id, item);
    // Separators are inserted too, so positions in the pop-up and in names are the same and found
    // can be used for both.
    for (size_t i = 0; i < names.size(); ++i) gSDK->InsertChoice(id, item, names[i], int16_t(i));
  }
  if (!names.empty()) JD_SelectChoice(host, id, item, found, true);
  dialog->suppress_events(saved);
}

}  // namespace

void kx_level_height::reset() {
  kx_hoehenbezug fresh;
  from_internal(true, fresh);
  from_internal(false, fresh);
  layer.Clear();
  // By default the top offers only level set 1 and the bottom only level set 0.
  top_set1 = true, top_set0 = false, bottom_set1 = false, bottom_set0 = true;
}

void kx_level_height::set_binding(bool top, const kx_level_binding& value, bool set1, bool set0) {
  binding(top) = value;
  (top ? top_set1 : bottom_set1) = set1;
  (top ? top_set0 : bottom_set0) = set0;
}

kx_hoehenbezug kx_level_height::to_internal(bool top) const {
  kx_hoehenbezug h;
  h.from_host(&binding(top));
  return h;
}

void kx_level_height::from_internal(bool top, const kx_hoehenbezug& value) { value.to_host(&binding(top)); }

void kx_level_height::set_layer(KDObjectHandle layerHandle) {
  // Cleared first, so a null handle leaves an empty name, for which no story is found and no
  // levels are listed.
  layer.Clear();
  if (layerHandle) kx_get_object_name(gHostCallBack, layerHandle, layer);
}

void kx_level_height_group::reset() {
  index = -1;
  value.reset();
  top_popup = bottom_popup = top_offset = bottom_offset = -1;
  top_height = bottom_height = height = -1;
  rebuild_list = true;
  enabled = true;
}

// Goes through kx_hoehenbezug, which works out the height for the layer; an undefined offset makes
// the height undefined without asking it.
double kx_level_height_group::absolute_height(bool top) const {
  if (!Defined(offset(top))) return kUndefined;
  const kx_hoehenbezug h = value.to_internal(top);
  const double metres = h.height_with_offset(value.layer);
  // Tested before scaling, because a scaled mark would no longer equal kUndefined and Defined
  // would take it for a real height.
  return kx_is_undefined(metres) ? kUndefined : kx_scale_by_1000(metres);
}

double kx_level_height_group::heights(double& top, double& bottom, double& difference) const {
  top = absolute_height(true);
  bottom = absolute_height(false);
  // Needs both heights: 3000 and 200 give 2800, and one undefined height makes the difference
  // undefined. A top below the bottom gives a negative number, which check_story_bound turns down.
  difference = Defined(top) && Defined(bottom) ? top - bottom : kUndefined;
  return difference;
}

// Refills the pop-up as long as rebuild_list is set; select_level below only moves the selection.
void kx_level_height_group::fill_level_list(kx_lm_dlg* dialog, bool top) { ListLevels(dialog, *this, top, rebuild_list); }

void kx_level_height_group::select_level(kx_lm_dlg* dialog, bool top) { ListLevels(dialog, *this, top, false); }

// Parses the selected text into the binding. With no selection, an unparsable text or a level
// without a story, the binding stays as it was.
void kx_level_height_group::read_level(kxerror& error, kx_lm_dlg* dialog, bool top) {
  const int32_t item = top ? top_popup : bottom_popup;
  if (!dialog || item < 1 || !gSDK) return;
  const int32_t id = dialog->dialog_id();
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(dialog->host(), id, item, &selected);
  if (selected < 0) return;
  TXString text;
  JD_GetChoiceText(dialog->host(), id, item, int16_t(selected), text);
  int16_t kind = 2;
  bool flag = false;
  TXString level;
  if (!gSDK->ParseLevelBindingName(text, kind, flag, level)) return;
  // A binding of kind 2 needs the layer to have a story; other kinds pass without one.
  if (!StoryOfLayer(value.layer) && kind == 2) {
    // An earlier error is kept and not overwritten, but the binding is left alone either way.
    if (!error.failed()) {
      error.set(kErrors, 35);
      error.add_param(value.layer);
    }
    return;
  }
  kx_level_binding& b = value.binding(top);
  // The three parts are written together after all tests, so a failed read leaves no half-changed
  // binding. The offset belongs to its own field and is not touched.
  b.kind = kind;
  b.story_offset = flag ? 1 : 0;
  b.level = level;
}

void kx_level_height_group::read_level_and_refresh(kx_lm_dlg* dialog, bool top) {
  if (!dialog) return;
  // While the user is still choosing, an error is dropped; check_story_bound reads the level again
  // and returns it.
  kxerror ignored;
  ignored.clear();
  read_level(ignored, dialog, top);
  dialog->update_story_displays(this);
}

void kx_level_height_group::read_offset_and_refresh(kx_lm_dlg* dialog, bool top) {
  const int32_t field = top ? top_offset : bottom_offset;
  if (!dialog || field < 1) return;
  // Stored even if undefined; the height shown for this end then becomes undefined as well.
  value.binding(top).offset = kx_dlg_get_item_dimension(dialog->host(), dialog->dialog_id(), field);
  dialog->update_story_displays(this);
}

// ---- level-height groups ----

int32_t kx_lm_dlg::register_story_bound(int32_t topPopup, int32_t bottomPopup, int32_t topOffset,
                                        int32_t bottomOffset, int32_t topElevation, int32_t bottomElevation,
                                        int32_t height) {
  // A group is recognised by its top pop-up alone, and the other ids of the call are then ignored.
  // Without a top pop-up each call makes a new group. The search comes before the test for a full
  // table, so a registered group is still found when no slot is free.
  if (topPopup > 0)
    for (int32_t i = 0; i < m_story_bound_count; ++i)
      if (m_story_bounds[size_t(i)] && m_story_bounds[size_t(i)]->top_popup == topPopup)
        return m_story_bounds[size_t(i)]->index;
  if (m_story_bound_count >= kKXStoryBoundGroups) return kKXUndefinedInt;
  auto& slot = m_story_bounds[size_t(m_story_bound_count)];
  // An object already in the slot is used again; reset then clears what it held.
  if (!slot) slot = std::make_unique<kx_level_height_group>();
  kx_level_height_group& g = *slot;
  g.reset();
  g.top_popup = topPopup;
  g.bottom_popup = bottomPopup;
  g.top_offset = topOffset;
  g.bottom_offset = bottomOffset;
  g.top_height = topElevation;
  g.bottom_height = bottomElevation;
  g.height = height;
  // Has to follow reset, which puts the index back to -1 and would make the group impossible to
  // find.
  g.index = m_story_bound_count;
  return m_story_bound_count++;
}

int32_t kx_lm_dlg::find_story_bound(int32_t key) const {
  for (int32_t i = 0; i < m_story_bound_count; ++i)
    if (m_story_bounds[size_t(i)] && m_story_bounds[size_t(i)]->index == key) return i;
  return -1;
}

kx_level_height_group* kx_lm_dlg::story_bound_at(int32_t index) const { return table_at(m_story_bounds, index); }

// The heights are worked out from the stored binding, not from the level and offset controls, so
// those must be read first. Undefined results are written too, so an old height does not stay on
// display.
void kx_lm_dlg::update_story_displays(kx_level_height_group* g) {
  if (!g) return;
  double top = kUndefined, bottom = kUndefined, height = kUndefined;
  g->heights(top, bottom, height);
  EventGuard guard(*this);
  if (g->top_height > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->top_height, top, false);
  if (g->bottom_height > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->bottom_height, bottom, false);
  if (g->height > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->height, height, false);
}

// Writes the stored offsets back to their fields, which replaces text the user typed that has not
// been read yet.
void kx_lm_dlg::write_story_offsets(kx_level_height_group* g) {
  if (!g) return;
  EventGuard guard(*this);
  if (g->bottom_offset > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->bottom_offset, g->offset(false), false);
  if (g->top_offset > 0) kx_dlg_set_item_dimension(m_host, m_dialog_id, g->top_offset, g->offset(true), false);
}

void kx_lm_dlg::reselect_story_bound(kx_level_height_group* g) {
  if (!g) return;
  g->select_level(this, false);
  g->select_level(this, true);
}

// Brings all controls in line with the stored value but does not refill the level lists; after a
// change of layer, set_story_bound is the way that does.
void kx_lm_dlg::refresh_story_bound(kx_level_height_group* g) {
  if (!g) return;
  update_story_displays(g);
  write_story_offsets(g);
  reselect_story_bound(g);
}

void kx_lm_dlg::set_story_bound(int32_t key, const kx_level_height& value) {
  const int32_t i = find_story_bound(key);
  if (i < 0) return;
  kx_level_height_group* g = m_story_bounds[size_t(i)].get();
  // Stored before anything is shown, because the lists, heights, offsets and selections below are
  // all taken from it.
  g->value = value;
  const bool enabled = g->enabled;
  g->fill_level_list(this, true);
  g->fill_level_list(this, false);
  update_story_displays(g);
  write_story_offsets(g);
  reselect_story_bound(g);
  enable_story_bound(key, enabled);
}

// An unknown key gives a clear error and leaves out untouched. For a disabled group nothing is
// read or checked, and out gets the values last stored.
kxerror kx_lm_dlg::check_story_bound(int32_t key, kx_level_height& out) {
  kxerror error;
  error.clear();
  const int32_t i = find_story_bound(key);
  if (i < 0) return error;
  kx_level_height_group* g = m_story_bounds[size_t(i)].get();
  if (g->enabled) {
    // The top part (level and offset) is read first, the bottom only
    // when the top went well.
    for (bool top : {true, false}) {
      if (!top && error.failed()) break;
      g->read_level(error, this, top);
      const int32_t field = top ? g->top_offset : g->bottom_offset;
      // Runs even when read_level has just failed, so the top offset is stored before the loop
      // stops ahead of the bottom.
      if (field > 0) g->value.binding(top).offset = kx_dlg_get_item_dimension(m_host, m_dialog_id, field);
    }
    if (error.failed()) {
      // A level the layer cannot offer: reported as such.
    } else if (g->top_offset > 0 && !Defined(g->offset(true))) {
      error.set(kErrors, 37);
    } else if (g->bottom_offset > 0 && !Defined(g->offset(false))) {
      error.set(kErrors, 38);
    } else {
      double top = kUndefined, bottom = kUndefined, height = kUndefined;
      g->heights(top, bottom, height);
      // The height must be above zero: top and bottom both at 2800 give 0 and so error 39, as does
      // a height that cannot be worked out.
      if (!Defined(height) || height <= 0) error.set(kErrors, 39);
    }
  }
  // Filled also when there is an error, with whatever was read up to then, so the caller has to
  // look at the error before using it.
  out = g->value;
  return error;
}

void kx_lm_dlg::enable_story_bound(int32_t key, bool on) {
  const int32_t i = find_story_bound(key);
  if (i < 0) return;
  kx_level_height_group* g = m_story_bounds[size_t(i)].get();
  // The flag decides whether events and check_story_bound read the group; the controls are then
  // switched to match, including the fields that only show heights.
  g->set_enabled(on);
  enable_items({g->top_popup, g->bottom_popup, g->top_offset, g->bottom_offset, g->top_height, g->bottom_height,
                g->height},
               on);
}

void kx_lm_dlg::show_story_bound(int32_t key, bool on) {
  const int32_t i = find_story_bound(key);
  if (i < 0) return;
  kx_level_height_group* g = m_story_bounds[size_t(i)].get();
  // A hidden group is out of use, as a disabled one.
  g->set_enabled(on);
  show_items({g->top_popup, g->bottom_popup, g->top_offset, g->bottom_offset, g->top_height, g->bottom_height,
              g->height},
             on);
}

bool kx_lm_dlg::on_story_bound_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  // Controls a group does not have are stored as -1, so an item below 1 must not reach the
  // comparisons.
  if (item < 1) return false;
  bool matched = false;
  EventGuard guard(*this);
  // Goes on after a match: registration compares only top pop-ups, so several groups may share a
  // bottom pop-up or an offset field, and each has to take the change.
  for (int32_t i = 0; i < m_story_bound_count; ++i) {
    kx_level_height_group* g = m_story_bounds[size_t(i)].get();
    if (!g) continue;
    const bool top = item == g->top_popup || item == g->top_offset;
    if (!top && item != g->bottom_popup && item != g->bottom_offset) continue;
    matched = true;
    // A group that is not enabled marks the event but keeps its values.
    if (!g->enabled) continue;
    // A pop-up changes the level and an offset field the offset; both paths end in
    // update_story_displays, so the shown heights follow at once.
    if (item == (top ? g->top_popup : g->bottom_popup))
      g->read_level_and_refresh(this, top);
    else
      g->read_offset_and_refresh(this, top);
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
  // Each pair is a string's index in the host list and the value it stands for, in the order
  // shown: the fifth entry shows string 8 and stands for 6. The -1 of a separator is not passed
  // on.
  static const Entry kEntries[] = {{1, 0},  {0, -1}, {2, 18}, {0, -1}, {8, 6},  {9, 7},
                                   {10, 2}, {11, 3}, {12, 4}, {13, 5}, {0, -1}, {3, 11}};
  static const Entry kMore[] = {{0, -1}, {4, 12}, {5, 14}, {6, 15}, {0, -1}, {7, 17}};
  const bool more = kx_get_preference_bool(dialog->host(), 240) != 0;
  for (const Entry& e : kEntries) {
    if (e.index == 0)
      add_separator(dialog);
    else
      add_host_text(dialog, kList, e.index, e.value);
  }
  // Added at the end, so the positions of the first twelve entries are the same with or without
  // the preference.
  if (more)
    for (const Entry& e : kMore) {
      if (e.index == 0)
        add_separator(dialog);
      else
        add_host_text(dialog, kList, e.index, e.value);
    }
}

// ---- reserved groups ----

int32_t kx_lm_dlg::register_reserved_group() {
  // Has no controls to compare, so each call makes a new group until the table is full.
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

// Only stores the flag, as there are no controls to switch. Enabled and shown are independent
// here, while hiding one of the other groups also disables it.
void kx_lm_dlg::enable_reserved_group(int32_t key, bool on) {
  if (const int32_t i = find_reserved_group(key); i >= 0) m_reserved_groups[size_t(i)]->enabled = on;
}

void kx_lm_dlg::show_reserved_group(int32_t key, bool on) {
  if (const int32_t i = find_reserved_group(key); i >= 0) m_reserved_groups[size_t(i)]->shown = on;
}

int32_t kx_lm_dlg::register_mode_popup(int32_t item) {
  // The same control gives back its first key, even when the table is full, and its list is not
  // filled a second time.
  for (int32_t i = 0; i < m_mode_popup_count; ++i)
    if (m_mode_popups[size_t(i)] && m_mode_popups[size_t(i)]->control_id == item)
      return m_mode_popups[size_t(i)]->group_index;
  if (m_mode_popup_count >= kKXModePopups) return kKXUndefinedInt;
  auto& slot = m_mode_popups[size_t(m_mode_popup_count)];
  slot = std::make_unique<kx_code_popup_info>();
  kx_code_popup_info& p = *slot;
  p.control_id = item;
  p.group_index = m_mode_popup_count;
  // The control has to be registered as a pull-down beforehand. Otherwise the slot is negative,
  // the list stays empty, and reading or selecting does nothing, though the control can still be
  // enabled and shown.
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

// The pop-up yields a position, which set_value_from_index turns into the value; a disabled pop-up
// keeps the value it had.
void kx_lm_dlg::read_mode_popup(kx_code_popup_info* p) {
  if (!p || !p->enabled || p->control_id < 1 || p->slot < 0) return;
  p->set_value_from_index(get_registered_choice(p->slot));
}

void kx_lm_dlg::get_mode_popup(int32_t key, int16_t& out) {
  const int32_t i = find_mode_popup(key);
  if (i < 0) return;
  kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
  // A disabled pop-up leaves out untouched. One without a pull-down slot is not read but still
  // gives its stored value.
  if (!p->enabled) return;
  read_mode_popup(p);
  out = p->value;
}

void kx_lm_dlg::set_mode_popup(int32_t key, int32_t value) {
  const int32_t i = find_mode_popup(key);
  if (i < 0) return;
  kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
  // Stored even without a slot or a matching entry, so get_mode_popup can return it when there is
  // no pull-down to read.
  p->value = int16_t(value);
  int32_t found = -1;
  // Only the low 16 bits are compared: 65554 has 18 in them and so finds the entry for 18. A
  // negative value is not searched for, and entries with a negative code are passed over.
  if (value >= 0)
    for (int32_t k = 0; k < p->entry_count && found < 0; ++k)
      if (p->codes[size_t(k)] >= 0 && (p->codes[size_t(k)] & 0xFFFF) == (value & 0xFFFF)) found = k;
  // With no match the first entry is selected; the stored value differs from what is shown until
  // the pop-up is read.
  if (found < 0) found = 0;
  if (p->slot < 0) return;
  EventGuard guard(*this);
  select_registered_choice(p->slot, found);
}

void kx_lm_dlg::enable_mode_popup(int32_t key, bool on) {
  const int32_t i = find_mode_popup(key);
  if (i < 0) return;
  kx_code_popup_info* p = m_mode_popups[size_t(i)].get();
  // Set before the control is tested, so the state holds even when there is no control to grey.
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
  // Hiding also stops the reading: get_mode_popup then leaves the caller's value alone.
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
    // Tests the enabled flag itself, so an event of a disabled pop-up is marked as handled without
    // changing the value.
    read_mode_popup(p);
    event.handled = true;
    return true;
  }
  return false;
}
