/*
 * Keeps the values behind groups of dialog controls for opacity, pattern, appearance and font, and
 * translates between those values and the controls. The reset methods bring a group to its
 * starting state, in which control ids are -1; lookups treat an id below 1 as no control. For
 * opacity, sync couples fill and pen in the stored value first and then carries the result to the
 * pen controls. The pattern group holds its on and class settings both as flags and as pairs of
 * switches, so its setters have to change the two together.
 */
#include "kx/kxattrgroups.h"

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "ydfc/ui/YDControls.h"

namespace {
int32_t Clamp(int32_t v) { return std::clamp(v, 0, 100); }
}  // namespace

void kx_opacity_group::reset() {
  value.reset();
  ids.fill(-1);
  enabled = true;
  link = false;
}

bool kx_opacity_group::has_controls(int32_t part) const {
  // Part 0 is the fill and part 1 the pen. The sum works only while each pen id directly follows
  // its fill id in the id list.
  return ids[size_t(kFillEdit + part)] > 0 || ids[size_t(kFillSlider + part)] > 0;
}

int16_t kx_opacity_group::edit_value(kx_lm_dlg* d, int32_t part) const {
  const int32_t id = ids[size_t(kFillEdit + part)];
  // As a signed 16-bit number this is -1, which lies outside 0 to 100 and so can't be mistaken for
  // a percentage.
  if (!d || id < 1) return int16_t(0xFFFF);
  return int16_t(d->get_item_int(id));
}

int16_t kx_opacity_group::slider_value(kx_lm_dlg* d, int32_t part) const {
  const int32_t id = ids[size_t(kFillSlider + part)];
  if (!d || id < 1 || !gSDK) return int16_t(0xFFFF);
  YDFC::YDUI::SControlData_Slider data;
  data.flag = 1;
  gSDK->GetControlData(d->dialog_id(), id, &data);
  return int16_t(data.value);
}

void kx_opacity_group::set_edit_value(kx_lm_dlg* d, int32_t part, int32_t percent) const {
  const int32_t id = ids[size_t(kFillEdit + part)];
  // A percentage outside 0 to 100 is ignored, not clamped, and the control keeps what it shows.
  if (!d || id < 1 || percent < 0 || percent > 100) return;
  d->set_item_int(id, percent);
}

void kx_opacity_group::set_slider_value(kx_lm_dlg* d, int32_t part, int32_t percent) const {
  const int32_t id = ids[size_t(kFillSlider + part)];
  if (!d || id < 1 || percent < 0 || percent > 100 || !gSDK) return;
  YDFC::YDUI::SControlData_Slider data;
  data.flag = 1;
  data.value = percent;
  gSDK->SetControlData(d->dialog_id(), id, &data);
}

void kx_opacity_group::sync(kx_lm_dlg* d) {
  int32_t flags = value.flags();
  // When only the pen has controls, the fill follows the pen: a pen switched on at 40 percent
  // gives a fill switched on at 40. This comes before the dialog check, so it also takes effect
  // without a dialog.
  if (only_pen_controls()) {
    flags = (flags & ~kFillOn) | ((flags & kPenOn) ? kFillOn : 0);
    value.set_flags(flags);
    value.set_fill(Clamp(value.get_pen()));
  }
  // From here on the pen follows the fill. That needs a dialog, the link and no separate setting,
  // and it is left out when the pen alone has controls, since the fill was just derived from it.
  if (!d || !link || (flags & kSeparate) || !(fill_has_controls() || !pen_has_controls())) return;
  flags = (flags & ~kPenOn) | ((flags & kFillOn) ? kPenOn : 0);
  value.set_flags(flags);
  value.set_fill(Clamp(value.get_fill()));
  value.set_pen(Clamp(value.get_fill()));
  // Writing to the pen controls must not raise events that would lead back into the dialog's
  // handling. The former state is kept and restored at the end, so a caller that had already
  // suppressed events finds them still suppressed; a return added in between would break this.
  const bool saved = d->suppress_events(true);
  const int32_t fillCheck = ids[kFillCheck], penCheck = ids[kPenCheck];
  if (fillCheck > 0 && penCheck > 0 && d->get_item_bool(fillCheck) != d->get_item_bool(penCheck))
    d->set_item_bool(penCheck, (flags & kFillOn) != 0);
  const int32_t fillEdit = ids[kFillEdit], penEdit = ids[kPenEdit];
  if (fillEdit > 0 && penEdit > 0) {
    TXString a, b;
    d->get_item_text(fillEdit, a);
    d->get_item_text(penEdit, b);
    // The entry is carried over as text, so an empty or unfinished input looks the same in both
    // fields.
    if (!a.Equal(b)) d->set_item_text(penEdit, a);
  }
  if (ids[kFillSlider] > 0 && ids[kPenSlider] > 0) {
    const int16_t f = slider_value(d, 0), p = slider_value(d, 1);
    // A slider that couldn't be read gives -1, and set_slider_value turns that away.
    if (f != p && f <= 100) set_slider_value(d, 1, f);
  }
  d->suppress_events(saved);
}

void kx_pattern_group::reset() {
  pattern.init();
  klasse.init();
  fore = farbkram14();
  back = farbkram14();
  ids.fill(-1);
  enabled = show = true;
  key = -1;
  name.Clear();
  undefined_text.Clear();
  slot = -1;
  switch_on = false;
  first_pair[0] = first_pair[1] = second_pair[0] = second_pair[1] = 0;
}

bool kx_pattern_group::is_on() const {
  // One source is enough, but a pair counts only when both of its halves are set.
  return switch_on || (pattern.flags & musterkram14::kUsed) || (first_pair[0] && first_pair[1]) ||
         (second_pair[0] && second_pair[1]);
}

void kx_pattern_group::set_on(bool on) {
  // All the sources is_on looks at are written together; one left out could keep the group on
  // after set_on(false).
  switch_on = on;
  pattern.set_used(on);
  first_pair[0] = first_pair[1] = second_pair[0] = second_pair[1] = on ? 1 : 0;
}

void kx_pattern_group::set_by_class(bool on) {
  pattern.flags |= musterkram14::kClassPossible;
  // The second pair goes with the class being possible and is set in either case, while the first
  // pair follows the by-class choice.
  second_pair[0] = second_pair[1] = 1;
  if (on)
    pattern.flags |= musterkram14::kByClass;
  else
    pattern.flags &= ~musterkram14::kByClass;
  first_pair[0] = first_pair[1] = on ? 1 : 0;
}

int16_t kx_pattern_group::state() const {
  const bool pairSet = (first_pair[0] && first_pair[1]) || (second_pair[0] && second_pair[1]);
  // The class setting is tested first because it outranks the stored pattern, which may still hold
  // any number.
  if (has_flag_32() && ((pattern.flags & musterkram14::kByClass) || pairSet)) return 4;
  if (pattern.muster == 0) return 1;
  if (pattern.muster == 1 || pattern.muster == 2) return 2;
  return pattern.muster > 2 ? 3 : 1;
}

void kx_pattern_group::set_state(int16_t s) {
  if (s >= 1 && s <= 3) {
    pattern.flags &= ~musterkram14::kByClass;
    first_pair[0] = first_pair[1] = 0;
    if (s == 1) pattern.muster = 0;
    if (s == 2) pattern.muster = 1;
    if (s == 3 && pattern.muster < 2) pattern.muster = 2;
  } else if (s == 4) {
    // The pattern number is left alone, so it is still there when the class setting is withdrawn.
    // A state outside 1 to 4 changes nothing.
    pattern.flags |= musterkram14::kClassPossible | musterkram14::kByClass;
    first_pair[0] = first_pair[1] = second_pair[0] = second_pair[1] = 1;
  }
}

void kx_appearance_group::reset() {
  place.init();
  location_ids.fill(-1);
  more_ids.fill(-1);
  range_slot = -1;
  smallest_id = -1;
  text1.Clear();
  text2.Clear();
  enabled = true;
  show = false;
  key = -1;
  value_set = changed = 0;
}

int32_t kx_appearance_group::control_for(int32_t code) const {
  // Codes 1 to 9 map to places 0 to 8. -9876 marks an invalid code and differs from the -1 of a
  // valid code that has no control.
  return code >= 1 && code <= 9 ? location_ids[size_t(code - 1)] : -9876;
}

int32_t kx_appearance_group::code_for(int32_t id) const {
  // Without this test an id of -1 would match the first unassigned place and return its code.
  if (id < 1) return -9876;
  for (size_t i = 0; i < location_ids.size(); ++i)
    if (location_ids[i] == id) return int32_t(i) + 1;
  return -9876;
}

void kx_font_group::reset() {
  font = fontkram14();
  font_item = use_font_item = size_item = use_size_item = style_item = use_style_item = -1;
  no_check_boxes = 1;
  font_slot = size_slot = style_slot = -1;
  style_entries = kKXStyleEntries;
  // Until set_font_list is called again there is no list, and font_name returns an empty text.
  names.reset();
  font_missing = 0;
  replacement_entry = -1;
}

void kx_font_group::font_name(int32_t i, TXString& out) const {
  out.Clear();
  if (names) names->get_name(i, out);
}

void kx_font_group::set_font_list(const kx_ps_array& list) {
  // An existing list is emptied and used again, so the new names replace the old ones. The
  // argument must not be the group's own list, which would be emptied before it is read.
  if (names)
    names->clear();
  else
    names = std::make_unique<kx_ps_array>();
  names->assign_from(&list);
}
