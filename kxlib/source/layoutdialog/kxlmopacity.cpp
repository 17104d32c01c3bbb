// Opacity groups of the KX dialog: the fill and pen percents each shown as
// a slider and a field kept equal, by-class boxes that grey their part's
// value controls, and a box that makes the pen follow the fill. Values
// above 100 (or a negative field) are ignored, not clamped.
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrgroups.h"
#include "kx/kxlmdialog.h"

namespace {

using G = kx_opacity_group;

// Both arrays of two are indexed by part: 0 is the fill, 1 the pen. The same number is added to a
// fill slot in Id.
constexpr int32_t kByClass[2] = {kx_opacity::kFillByClass, kx_opacity::kPenByClass};

// Relies on each pen slot following its fill slot directly in ids, so slot has to name the fill
// member of a pair: kFillSlider with part 1 gives the pen slider's id.
int32_t Id(const G& g, int32_t slot, int32_t part) { return g.ids[size_t(slot + part)]; }

void SetFlag(kx_opacity& v, int32_t flag, bool on) { v.set_flags(on ? v.flags() | flag : v.flags() & ~flag); }

// While the pen follows the fill it takes the fill's by-class flag and
// percent.
void PenLikeFill(kx_opacity& v) {
  // With kSeparate set the pen keeps its own flag and percent, so nothing is copied.
  if (v.flags() & kx_opacity::kSeparate) return;
  SetFlag(v, kx_opacity::kPenByClass, (v.flags() & kx_opacity::kFillByClass) != 0);
  v.set_fill(v.get_fill());
  v.set_pen(v.get_fill());
}

}  // namespace

int32_t kx_lm_dlg::register_opacity_group(int32_t fillLabel, int32_t fillSlider, int32_t fillField, int32_t fillUnit,
                                          int32_t fillByClass, int32_t penLabel, int32_t penSlider, int32_t penField,
                                          int32_t penUnit, int32_t penByClass, int32_t penLikeFill) {
  // A full table refuses even the ids of a group it holds.
  if (m_opacity_group_count >= kKXOpacityGroups) return kKXUndefinedInt;
  // A group needs at least one slider or field; labels and boxes alone do not make one.
  if (fillSlider < 0 && penSlider < 0 && fillField < 0 && penField < 0) return kKXUndefinedInt;
  for (int32_t i = 0; i < m_opacity_group_count; ++i) {
    const G* g = m_opacity_groups[size_t(i)].get();
    if (!g) continue;
    for (int32_t part = 0; part < 2; ++part) {
      const int32_t slider = Id(*g, G::kFillSlider, part), field = Id(*g, G::kFillEdit, part);
      // One shared slider or field is enough to return the key of the group that holds it; the
      // other ids of the call are then dropped. The test crosses parts, so a new fill slider also
      // matches a registered pen slider.
      if (slider > 0 && (slider == fillSlider || slider == penSlider)) return g->ids[G::kGroupIndex];
      if (field > 0 && (field == fillField || field == penField)) return g->ids[G::kGroupIndex];
    }
  }
  auto& slot = m_opacity_groups[size_t(m_opacity_group_count)];
  slot = std::make_unique<G>();
  G& g = *slot;
  g.value.init();
  g.ids[G::kFillKey] = fillLabel, g.ids[G::kPenKey] = penLabel;
  g.ids[G::kFillSlider] = fillSlider, g.ids[G::kPenSlider] = penSlider;
  g.ids[G::kFillEdit] = fillField, g.ids[G::kPenEdit] = penField;
  g.ids[G::kFillLabel] = fillUnit, g.ids[G::kPenLabel] = penUnit;
  g.ids[G::kFillCheck] = fillByClass, g.ids[G::kPenCheck] = penByClass;
  g.ids[G::kLinkCheck] = penLikeFill;
  g.ids[G::kSpare] = -1;
  // The key is the table index at registration: the third group gets key 2, and the count grows
  // only when that key is returned.
  g.ids[G::kGroupIndex] = m_opacity_group_count;
  g.enabled = true;
  // set_opacity_controls turns this on once it has written the controls.
  g.link = false;  // not shown yet
  return m_opacity_group_count++;
}

// A result of 0 or more names a filled slot, which is why callers use its pointer without a
// further null test.
int32_t kx_lm_dlg::find_opacity_group(int32_t key) const {
  for (int32_t i = 0; i < m_opacity_group_count; ++i)
    if (m_opacity_groups[size_t(i)] && m_opacity_groups[size_t(i)]->ids[G::kGroupIndex] == key) return i;
  return -1;
}

kx_opacity_group* kx_lm_dlg::opacity_group_at(int32_t index) const {
  if (index < 0 || index >= kKXOpacityGroups) return nullptr;
  return m_opacity_groups[size_t(index)].get();
}

// Copies the controls into the stored value. A part or flag without a control keeps what
// set_opacity_controls or an event last stored.
void kx_lm_dlg::read_opacity_controls(kx_opacity_group* g) {
  if (!g) return;
  for (int32_t part = 0; part < 2; ++part) {
    if (const int32_t box = Id(*g, G::kFillCheck, part); box > 0) SetFlag(g->value, kByClass[part], get_item_bool(box));
    const bool field = Id(*g, G::kFillEdit, part) > 0, slider = Id(*g, G::kFillSlider, part) > 0;
    if (!field && !slider) continue;
    // The field wins over the slider. A negative field falls back to the slider, or leaves the old
    // percent if there is none. A field of 140 does not fall back: it is not negative, so the
    // check against 100 drops it and the old percent stays.
    int32_t v = field ? g->edit_value(this, part) : -1;
    if (v < 0) {
      if (!slider) continue;
      v = g->slider_value(this, part);
    }
    if (v > 100) continue;
    if (part == 0)
      g->value.set_fill(v);
    else
      g->value.set_pen(v);
  }
  // The box and the flag are opposites: a ticked box means the pen follows, so kSeparate is
  // cleared.
  if (const int32_t box = g->ids[G::kLinkCheck]; box > 0) SetFlag(g->value, kx_opacity::kSeparate, !get_item_bool(box));
}

// For an unknown key or a disabled group out stays untouched, so the caller must fill it
// beforehand.
void kx_lm_dlg::get_opacity_controls(int32_t key, kx_opacity& out) {
  const int32_t i = find_opacity_group(key);
  if (i < 0) return;
  G* g = m_opacity_groups[size_t(i)].get();
  if (!g->enabled) return;
  read_opacity_controls(g);
  out = g->value;
  // Skipped only when the pen has controls and the fill has none; copying would then replace the
  // pen the user set with a fill the dialog does not show. The copy changes out, while the stored
  // value keeps its own pen.
  if (!g->pen_has_controls() || g->fill_has_controls()) PenLikeFill(out);
}

void kx_lm_dlg::set_opacity_controls(int32_t key, const kx_opacity& value) {
  const int32_t i = find_opacity_group(key);
  if (i < 0) return;
  G* g = m_opacity_groups[size_t(i)].get();
  g->value = value;
  const bool enabled = g->enabled;
  EventGuard guard(*this);
  push_focus();
  const int32_t flags = g->value.flags();
  for (int32_t part = 1; part >= 0; --part) {
    const int32_t percent = part == 0 ? g->value.get_fill() : g->value.get_pen();
    // A percent above 100 leaves the field and slider as they were, though it stays in the stored
    // value.
    if (percent <= 100) {
      g->set_edit_value(this, part, percent);
      g->set_slider_value(this, part, percent);
    }
    if (const int32_t box = Id(*g, G::kFillCheck, part); box > 0) set_item_bool(box, (flags & kByClass[part]) != 0);
  }
  for (int32_t part = 0; part < 2; ++part)
    if (const int32_t box = Id(*g, G::kFillCheck, part); box > 0)
      enable_item(box, !(flags & kx_opacity::kClassHidden));
  if (const int32_t box = g->ids[G::kLinkCheck]; box > 0) set_item_bool(box, !(flags & kx_opacity::kSeparate));
  pop_focus();
  g->link = true;
  // Comes last because the greying is worked out from the flags stored above; the group's earlier
  // on or off state is handed back unchanged.
  enable_opacity_group(key, enabled);
}

// Works from the stored flags, not from the boxes, so a caller must store a changed flag first.
// The box that links pen to fill is not touched here.
void kx_lm_dlg::enable_opacity_group(int32_t key, bool on) {
  const int32_t i = find_opacity_group(key);
  if (i < 0) return;
  G* g = m_opacity_groups[size_t(i)].get();
  g->enabled = on;
  const int32_t flags = g->value.flags();
  push_focus();
  for (int32_t part = 0; part < 2; ++part) {
    // The fill is usable in both modes. The pen is usable if it is separate, or if there are no
    // fill controls it could follow.
    const bool usable = part == 0 || (flags & kx_opacity::kSeparate) || !g->fill_has_controls();
    const bool values = on && usable && !(flags & kByClass[part]);
    auto enable = [&](int32_t id, bool state) {
      if (id > 0) enable_item(id, state);
    };
    enable(Id(*g, G::kFillKey, part), on && usable);
    enable(Id(*g, G::kFillSlider, part), values);
    enable(Id(*g, G::kFillEdit, part), values);
    enable(Id(*g, G::kFillLabel, part), values);
    // Does not depend on the by-class flag: greyed along with the slider and field, a ticked box
    // could not be unticked again.
    enable(Id(*g, G::kFillCheck, part), on && usable && !(flags & kx_opacity::kClassHidden));
  }
  pop_focus();
}

void kx_lm_dlg::show_opacity_group(int32_t key, bool on) {
  const int32_t i = find_opacity_group(key);
  if (i < 0) return;
  G* g = m_opacity_groups[size_t(i)].get();
  // Hiding also disables, so a hidden group is not read and its events change no value.
  g->enabled = on;
  push_focus();
  // Walks the slots in enum order, so the control slots must stay together between kFillKey and
  // kLinkCheck.
  for (int32_t slot = G::kFillKey; slot <= G::kLinkCheck; ++slot)
    if (g->ids[size_t(slot)] > 0) show_item(g->ids[size_t(slot)], on);
  pop_focus();
}

bool kx_lm_dlg::on_opacity_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  // Controls that do not exist are stored as ids below 1; without this test an item of -1 would
  // match one of them.
  if (item < 1) return false;
  G* g = nullptr;
  int32_t slot = -1, part = 0;
  for (int32_t i = 0; i < m_opacity_group_count && !g; ++i) {
    G* c = m_opacity_groups[size_t(i)].get();
    if (!c) continue;
    if (c->ids[G::kLinkCheck] == item) {
      g = c, slot = G::kLinkCheck;
      break;
    }
    for (int32_t p = 0; p < 2 && !g; ++p)
      for (int32_t s : {int32_t(G::kFillSlider), int32_t(G::kFillEdit), int32_t(G::kFillCheck)})
        if (Id(*c, s, p) == item) {
          g = c, slot = s, part = p;
          break;
        }
  }
  if (!g) return false;
  EventGuard guard(*this);
  if (g->enabled) {
    push_focus();
    const int32_t key = g->ids[G::kGroupIndex];
    // Taken before the event is applied, to tell a real change from a repeat. With the fill at 50
    // by class, a slider event that still reads 50 leaves the by-class flag on, while 51 clears it
    // and unticks the box.
    const int32_t old = part == 0 ? g->value.get_fill() : g->value.get_pen();
    bool follow = false;
    auto setPercent = [&](int32_t v) {
      if (part == 0)
        g->value.set_fill(v);
      else
        g->value.set_pen(v);
      SetFlag(g->value, kByClass[part], false);
      if (const int32_t box = Id(*g, G::kFillCheck, part); box > 0) set_item_bool(box, false);
    };
    if (slot == G::kLinkCheck) {
      const bool ticked = get_item_bool(item);
      SetFlag(g->value, kx_opacity::kSeparate, !ticked);
      if (ticked) g->sync(this);
      // The flag has to be stored before this call, which reads it to grey or free the pen.
      // Passing true changes nothing, as this branch runs only for an enabled group.
      enable_opacity_group(key, true);
    } else if (slot == G::kFillCheck) {
      SetFlag(g->value, kByClass[part], get_item_bool(item));
      enable_opacity_group(key, true);
      follow = true;
    } else if (slot == G::kFillSlider) {
      const int32_t v = g->slider_value(this, part);
      if (v >= 0 && v <= 100 && v != old) {
        setPercent(v);
        g->set_edit_value(this, part, v);
      }
      follow = true;
    } else {
      const int32_t v = g->edit_value(this, part);
      if (v >= 0 && v <= 100 && v != old) {
        setPercent(v);
        g->set_slider_value(this, part, v);
      }
      follow = true;
    }
    // The link box branch has done its own sync and leaves follow false, so sync runs at most once
    // per event.
    if (follow && !(g->value.flags() & kx_opacity::kSeparate)) g->sync(this);
    pop_focus();
  }
  // The event of a disabled group is also marked as handled; only its values stay as they are.
  event.handled = true;
  return true;
}
