#include "kx/kxviewpopups.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr const char* kViewTexts = "RUZovededIzedodizu1/Strings/14563 kKXStringStandardViews.ydstrings";
constexpr const char* kViewImages = "Yardlow/Images/ModeViewBar/ViewPulldown/";

struct StandardView {
  int32_t code;
  const char* image;
};
constexpr StandardView kStandardViews[15] = {
    {2, "TopPlan.png"},          {7, "Top.png"},
    {3, "Front.png"},            {6, "Right.png"},
    {8, "Bottom.png"},           {4, "Back.png"},
    {5, "Left.png"},             {9, "RightIsometric.png"},
    {10, "LeftIsometric.png"},   {11, "RightRearIsometric.png"},
    {12, "LeftRearIsometric.png"}, {13, "LowerRightIsometric.png"},
    {14, "LowerLeftIsometric.png"}, {15, "LowerRightRearIsometric.png"},
    {16, "LowerLeftRearIsometric.png"},
};

}  // namespace

bool kx_view_list::add(const kx_view_entry& e) {
  if (count >= kKXOwnViews) return false;
  entries[size_t(count++)] = e;
  return true;
}

bool kx_view_list::add_separator() {
  kx_view_entry e;
  e.separator = true;
  return add(e);
}

bool kx_view_list::add_standard_views() {
  kx_view_entry e;
  e.standard_views = true;
  return add(e);
}

int32_t kx_view_list::free_own_code() const {
  if (count >= kKXOwnViews) return -9876;
  for (int32_t code = kKXFirstOwnView; code <= kKXLastOwnView; ++code) {
    bool used = false;
    for (int32_t i = 0; i < count && !used; ++i)
      used = !entries[size_t(i)].separator && entries[size_t(i)].code == code;
    if (!used) return code;
  }
  return -9876;
}

int32_t kx_view_list::add_own_view(const TXString& text, const TXString& image) {
  const int32_t code = free_own_code();
  if (code == -9876) return code;
  kx_view_entry e;
  e.code = code;
  e.text_index = -1;
  e.text = text;
  e.image = image;
  add(e);
  return code;
}

void kx_view_popup_info::clear_entries() {
  entry_count = 0;
  has_own_list = false;
  for (kx_view_entry& e : entries) e = kx_view_entry();
}

void kx_view_popup_info::add_entry(int32_t code, const TXString& image, int32_t textIndex) {
  if (entry_count >= kKXViewEntries || code < 0) return;
  kx_view_entry& e = entries[size_t(entry_count++)];
  e = kx_view_entry();
  e.code = code;
  e.image = image;
  e.text_index = textIndex;
}

void kx_view_popup_info::add_standard_views() {
  for (int i = 0; i < 15 && entry_count < kKXViewEntries; ++i) {
    TXString image(kViewImages);
    image += TXString(kStandardViews[i].image);
    add_entry(kStandardViews[i].code, image, i + 1);
  }
}

void kx_view_popup_info::rebuild_from_own_list() {
  if (own.count <= 0) return;
  clear_entries();
  for (int32_t i = 0; i < own.count; ++i) {
    const kx_view_entry& o = own.entries[size_t(i)];
    if (o.standard_views) {
      add_standard_views();
    } else if (entry_count < kKXViewEntries) {
      entries[size_t(entry_count++)] = o;
    }
  }
  has_own_list = true;
}

void kx_view_popup_info::fill(kx_lm_dlg* dialog) {
  if (!dialog || control_id < 1) return;
  if (slot == -1) slot = dialog->register_pulldown_default(control_id);
  if (slot < 0 || !gSDK) return;
  const bool saved = dialog->suppress_events(true);
  for (int32_t i = 0; i < entry_count; ++i) {
    const kx_view_entry& e = entries[size_t(i)];
    TXString text;
    if (e.separator)
      text = TXString("-");
    else if (e.text_index < 1)
      text = e.text;
    else
      kx_get_string_nr(dialog->host(), text, TXString(kViewTexts), int16_t(e.text_index));
    // The standard-view group knows this as "AddImageChoice"; the SDK's
    // dialog controls, where the operation is defined (slot 1425), call it
    // AddChoiceWithImage, and the operation is theirs.
    gSDK->AddChoiceWithImage(dialog->dialog_id(), control_id, text, e.image);
  }
  dialog->suppress_events(saved);
}

int32_t kx_view_popup_info::selected_code(kx_lm_dlg* dialog) const {
  if (!dialog || group_index < 0 || slot < 0 || slot > 99 || !dialog->pulldown_at(slot)) return -1;
  const int32_t index = dialog->get_selected_choice(control_id);
  return index >= 0 && index < entry_count ? entries[size_t(index)].code : -1;
}

void kx_code_popup_info::add_host_text(kx_lm_dlg* dialog, int16_t list, int16_t index, int32_t code) {
  if (entry_count >= kKXCodeEntries || !dialog) return;
  // The host list's own text, empty where the list has none.
  TXString text;
  kx_load_string_ids(dialog->host(), text, list, index);
  kx_list_entry entry;
  entry.text = text;
  const kx_registered_pulldown* r = slot >= 0 ? dialog->pulldown_at(slot) : nullptr;
  dialog->add_pulldown_entry(r ? r->item : -1, entry);
  codes[size_t(entry_count++)] = code;
}

void kx_code_popup_info::add_separator(kx_lm_dlg* dialog) {
  if (entry_count >= kKXCodeEntries || !dialog) return;
  kx_list_entry entry;
  entry.text = TXString("-");
  const kx_registered_pulldown* r = slot >= 0 ? dialog->pulldown_at(slot) : nullptr;
  dialog->add_pulldown_entry(r ? r->item : -1, entry);
  codes[size_t(entry_count++)] = -1;
}

void kx_code_popup_info::set_value_from_index(int32_t i) {
  if (i >= 0 && i < entry_count) value = int16_t(codes[size_t(i)]);
}

int32_t kx_code_popup_info::index_of_value() const {
  if (entry_count <= 0 || value < 0) return -1;
  for (int32_t i = 0; i < entry_count; ++i)
    if (codes[size_t(i)] == value) return i;
  return -1;
}

// ---- line spacing and text alignment ----

void kx_line_spacing_popup_info::reset() {
  spacing.init();
  control_id = key = -1;
  enabled = true;
  list_built = false;
  entry_count = 4;
}

void kx_line_spacing_popup_info::custom_entry_text(CallBackBlock* host, TXString& out) const {
  static const TXString kTexts("RUZovededIzedodizu1/Strings/14514 kKXTextLineSpacingPullDownMenuStrings.ydstrings");
  out.Clear();
  if (spacing.kind == entry_count)
    spacing.get_display_text(host, out);
  else
    kx_get_string_nr(host, out, kTexts, entry_count);
}

void kx_text_align_popup_info::reset() {
  alignment.init();
  control_id = check_id = key = -1;
  enabled = true;
}
