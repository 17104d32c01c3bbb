#include "kx/kxattrgroups.h"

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
  return switch_on || (pattern.flags & musterkram14::kUsed) || (first_pair[0] && first_pair[1]) ||
         (second_pair[0] && second_pair[1]);
}

void kx_pattern_group::set_on(bool on) {
  switch_on = on;
  pattern.set_used(on);
  first_pair[0] = first_pair[1] = second_pair[0] = second_pair[1] = on ? 1 : 0;
}

void kx_pattern_group::set_by_class(bool on) {
  pattern.flags |= musterkram14::kClassPossible;
  second_pair[0] = second_pair[1] = 1;
  if (on)
    pattern.flags |= musterkram14::kByClass;
  else
    pattern.flags &= ~musterkram14::kByClass;
  first_pair[0] = first_pair[1] = on ? 1 : 0;
}

int16_t kx_pattern_group::state() const {
  const bool pairSet = (first_pair[0] && first_pair[1]) || (second_pair[0] && second_pair[1]);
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
}

int32_t kx_appearance_group::control_for(int32_t code) const {
  return code >= 1 && code <= 9 ? location_ids[size_t(code - 1)] : -9876;
}

int32_t kx_appearance_group::code_for(int32_t id) const {
  if (id < 1) return -9876;
  for (size_t i = 0; i < location_ids.size(); ++i)
    if (location_ids[i] == id) return int32_t(i) + 1;
  return -9876;
}

void kx_font_group::reset() {
  font = fontkram14();
  ids.fill(-1);
  slots.fill(-1);
  enabled = true;
  value = 8;
  extra1 = extra2 = 0;
}

void kx_font_group::font_name(int32_t i, TXString& out) const {
  out.Clear();
  if (names) names->get_name(i, out);
}

void kx_font_group::set_font_list(const kx_ps_array& list) {
  if (names)
    names->clear();
  else
    names = std::make_unique<kx_ps_array>();
  names->assign_from(&list);
}
