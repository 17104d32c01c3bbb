// Controls of a KX dialog made from code, with their labels and help texts
// from the dialog's tables, and the chains that place them.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"

// ---- help texts ----

void kx_dlg_set_help_text(int32_t dialog, int32_t item, const TXString& text) {
  // Without a host or a positive dialog id the text is dropped silently, so the callers need no
  // test of their own.
  if (gHostCallBack && dialog > 0) JD_SetHelpText(gHostCallBack, dialog, item, text);
}

// Looks the text up by numeric table and row. Both are narrowed to 16 bits for the lookup and have
// to fit that range.
void kx_dlg_set_help_text_from_ids(CallBackBlock* host, int32_t dialog, int32_t item, int32_t table, int32_t index) {
  TXString text;
  kx_get_string_ids(host, text, int16_t(table), int16_t(index));
  kx_dlg_set_help_text(dialog, item, text);
}

// The same as the id version, but the table is given by name.
void kx_dlg_set_help_text_from_table(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& table,
                                     int32_t index) {
  TXString text;
  kx_get_string_nr(host, text, table, int16_t(index));
  kx_dlg_set_help_text(dialog, item, text);
}

// ---- creation ----

namespace {
// The item number doubles as the row in the label table, so renumbering a control means moving its
// label row too.
TXString Label(kx_lm_dlg& d, const TXString& table, int32_t item) {
  TXString text;
  kx_get_string_nr(d.host(), text, table, int16_t(item));
  return text;
}
}  // namespace

// Takes host, dialog id and help table from the members, so it works only inside kx_lm_dlg methods
// that have them in scope. The help row is the item number, as with the labels. It has to follow
// the create call, since the text belongs to an existing control.
#define KX_HELP(item) kx_dlg_set_help_text_from_table(m_host, m_dialog_id, item, m_help_table, item)

// Fetches the label from the text table and leaves the creation to the overload that takes a text.
// The item is tested first so that no row below 1 is ever looked up.
bool kx_lm_dlg::add_static_text(int32_t item, int32_t width) {
  if (item < 1) return false;
  return add_static_text(item, Label(*this, m_text_table, item), width);
}

// For texts known only at run time. The text table is not consulted, but the help text still comes
// from the row of the item.
bool kx_lm_dlg::add_static_text(int32_t item, const TXString& text, int32_t width) {
  if (item < 1) return false;
  gSDK->CreateStaticText(m_dialog_id, item, text, int16_t(width));
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_centered_text(int32_t item, int32_t width) {
  if (item < 1) return false;
  return add_centered_text(item, Label(*this, m_text_table, item), width);
}

bool kx_lm_dlg::add_centered_text(int32_t item, const TXString& text, int32_t width) {
  if (item < 1 || !gSDK) return false;
  gSDK->CreateCenteredStaticText(m_dialog_id, item, text, int16_t(width));
  KX_HELP(item);
  return true;
}

// The field starts empty; its value has to be set separately once the control exists.
bool kx_lm_dlg::add_edit_text(int32_t item, int16_t width) {
  if (item < 1) return false;
  gSDK->CreateEditText(m_dialog_id, item, TXString(), width, 1);
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_pull_down(int32_t item, uint16_t width) {
  if (item < 1 || !gSDK) return false;
  gSDK->CreatePullDownMenu(m_dialog_id, item, int16_t(width));
  KX_HELP(item);
  return true;
}

// The host call takes the icon choice as a number, hence the change from bool to 1 or 0.
bool kx_lm_dlg::add_enhanced_pull_down(int32_t item, int16_t width, bool showIcon) {
  if (item < 1 || !gSDK) return false;
  gSDK->CreateEnhancedPullDownMenu(m_dialog_id, item, width, showIcon ? 1 : 0);
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_check_box(int32_t item) {
  if (item < 1) return false;
  JD_CreateCheckBox(m_host, m_dialog_id, item, Label(*this, m_text_table, item));
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_check_group_box(int32_t item, bool hasFrame) {
  if (item < 1) return false;
  gSDK->CreateCheckBoxGroupBox(m_dialog_id, int16_t(item), Label(*this, m_text_table, item), hasFrame);
  KX_HELP(item);
  return true;
}

// Without a label the table is not read at all and the group gets an empty caption. Its help text
// is set either way.
bool kx_lm_dlg::add_group_box(int32_t item, bool hasFrame, bool withLabel) {
  if (item < 1) return false;
  gSDK->CreateGroupBox(m_dialog_id, item, withLabel ? Label(*this, m_text_table, item) : TXString(), hasFrame);
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_list_box(int32_t item, uint16_t width, int32_t height, bool multiple) {
  if (item < 1) return false;
  gSDK->CreateListBoxN(m_dialog_id, item, int16_t(width), int16_t(height), multiple);
  KX_HELP(item);
  return true;
}

// Creation comes first, then the registration with the dialog. If registration fails the result is
// false although the host call was already made, and no help text is set.
bool kx_lm_dlg::add_list_browser(int32_t item, uint16_t width, int32_t height) {
  if (item < 1) return false;
  gSDK->CreateListBrowser(m_dialog_id, item, int16_t(width), int16_t(height));
  if (!register_list_browser(item)) return false;
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_push_button(int32_t item) {
  if (item < 1) return false;
  return add_push_button(item, Label(*this, m_text_table, item));
}

bool kx_lm_dlg::add_push_button(int32_t item, const TXString& text) {
  if (item < 1) return false;
  gSDK->CreatePushButton(m_dialog_id, item, text);
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_radio_button(int32_t item) {
  if (item < 1) return false;
  return add_radio_button(item, Label(*this, m_text_table, item));
}

bool kx_lm_dlg::add_radio_button(int32_t item, const TXString& text) {
  if (item < 1) return false;
  gSDK->CreateRadioButton(m_dialog_id, item, text);
  KX_HELP(item);
  return true;
}

bool kx_lm_dlg::add_radio_group_box(int32_t item, bool hasFrame) {
  if (item < 1) return false;
  gSDK->CreateRadioButtonGroupBox(m_dialog_id, int16_t(item), Label(*this, m_text_table, item), hasFrame);
  KX_HELP(item);
  return true;
}

// Creates only the container. Its panes are added one by one with add_swap_pane, which takes this
// item and a pane number from 1 up.
bool kx_lm_dlg::add_swap_control(int32_t item) {
  if (item < 1) return false;
  gSDK->CreateSwapControl(m_dialog_id, int16_t(item));
  KX_HELP(item);
  return true;
}

// A group shown as one pane of a swap control; no help text of its own.
bool kx_lm_dlg::add_swap_pane(int32_t item, int32_t pane) {
  if (item < 1 || pane < 1) return false;
  gSDK->CreateSwapPane(m_dialog_id, int16_t(item), int16_t(pane));
  return true;
}

// The preview settings go to the host by address, so the caller's object must live at least as
// long as this call.
bool kx_lm_dlg::add_symbol_display(int32_t item, const TXString& symbol, const kx_symbol_preview& preview) {
  if (item < 1 || !gSDK) return false;
  gSDK->CreateSymbolDisplayControl(m_dialog_id, item, symbol, &preview);
  KX_HELP(item);
  return true;
}

// Packs the loose numbers into a preview record and hands it to the overload above. Fields not set
// here keep what the default construction of kx_symbol_preview gives them.
bool kx_lm_dlg::add_symbol_display(int32_t item, const TXString& symbol, int16_t first, int16_t second, int16_t third,
                                   int16_t renderMode, int16_t view) {
  kx_symbol_preview preview;
  preview.first = first;
  preview.second = second;
  preview.third = third;
  preview.render_mode = renderMode;
  preview.view = view;
  return add_symbol_display(item, symbol, preview);
}

#undef KX_HELP

bool kx_lm_dlg::set_first_layout_item(int32_t item) { return gSDK->SetFirstLayoutControl(m_dialog_id, item); }

bool kx_lm_dlg::set_first_group_control(int32_t group, int32_t item) {
  return gSDK->SetFirstGroupControl(m_dialog_id, group, item);
}

// ---- layout chains ----

namespace {
// An id below 1 stands for "no item". Dropping such pairs here lets the chain functions be called
// with unused arguments at the end.
void Right(CallBackBlock* host, int32_t dialog, int32_t a, int32_t b) {
  if (a >= 1 && b >= 1) JD_SetRightItem(host, dialog, a, b, 0, 0);
}
void Below(CallBackBlock* host, int32_t dialog, int32_t a, int32_t b) {
  if (a >= 1 && b >= 1) JD_SetBelowItem(host, dialog, a, b, 0, 0);
}
}  // namespace

void kx_lm_dlg::set_right_item(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  const int32_t ids[6] = {a, b, c, d, e, f};
  chain_right(ids, 6);
}

// Only b goes below a; the rest continue to the right of b. With 10, 20, 21, 22 item 20 hangs
// under 10, 21 stands right of 20 and 22 right of 21. Without a valid a or b nothing is placed,
// not even the remaining items.
void kx_lm_dlg::set_below_item(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  if (a < 1 || b < 1) return;
  Below(m_host, m_dialog_id, a, b);
  const int32_t ids[5] = {b, c, d, e, f};
  chain_right(ids, 5);
}

// Makes b the first control inside the group and lines up the others to its right, so one call
// describes the top row of a group.
void kx_lm_dlg::set_first_group_item(int32_t group, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  if (group < 1 || b < 1) return;
  gSDK->SetFirstGroupControl(m_dialog_id, group, b);
  const int32_t ids[5] = {b, c, d, e, f};
  chain_right(ids, 5);
}

// Links neighbours in the array only and does not bridge a gap, just like chain_right. A null
// array or fewer than two ids links nothing.
void kx_lm_dlg::chain_below(const int32_t* ids, int32_t n) {
  for (int32_t i = 1; ids && i < n; ++i) Below(m_host, m_dialog_id, ids[i - 1], ids[i]);
}

// A missing id breaks the chain in two. For 1, 2, -1, 4, 5 the links are 1 to 2 and 4 to 5, while
// 4 gets no link to 2 and needs a place from elsewhere.
void kx_lm_dlg::chain_right(const int32_t* ids, int32_t n) {
  for (int32_t i = 1; ids && i < n; ++i) Right(m_host, m_dialog_id, ids[i - 1], ids[i]);
}

// Unlike chain_below this one closes gaps, because the last valid id is carried along. With a =
// 10, b = -1 and c = 12 item 12 hangs directly below 10. This suits groups whose middle controls
// are optional.
void kx_lm_dlg::first_group_then_below(int32_t group, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  if (group < 1 || a < 1) return;
  gSDK->SetFirstGroupControl(m_dialog_id, group, a);
  int32_t last = a;
  for (int32_t id : {b, c, d, e}) {
    if (id < 1) continue;
    Below(m_host, m_dialog_id, last, id);
    last = id;
  }
}

// Item a is the head; the other ids are five pairs of left and right item: b and c, d and e, f and
// g, h and l, m and o. A right item below 1 is simply left out, so a row may consist of its left
// item alone.
void kx_lm_dlg::place_rows(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                           int32_t l, int32_t m, int32_t o) {
  const int32_t left[5] = {b, d, f, h, m};
  const int32_t right[5] = {c, e, g, l, o};
  // Each row hangs from the left item of the row above it, placed or not:
  // a missing row leaves the next one unplaced, but not the rows after it.
  int32_t above = a;
  for (int32_t row = 0; row < 5; ++row) {
    if (left[row] >= 1 && above >= 1) {
      Below(m_host, m_dialog_id, above, left[row]);
      Right(m_host, m_dialog_id, left[row], right[row]);
    }
    above = left[row];
  }
}

bool kx_lm_dlg::add_by_style_button(int32_t item) {
  if (item < 1 || !gSDK) return false;
  gSDK->CreateImagePushButton(m_dialog_id, item, 1, TXString("YDMiscSmallImages/ByStyle.png"));
  // Written out in full because the KX_HELP shorthand is no longer defined at this point.
  kx_dlg_set_help_text_from_table(m_host, m_dialog_id, item, m_help_table, item);
  return true;
}

void kx_lm_dlg::get_selected_resource_name(int32_t item, TXString& out) {
  // Cleared before the first test, so an empty name is the answer on each early return and the
  // caller never sees an old one.
  out.Clear();
  if (item < 1 || !gSDK) return;
  const int16_t selected = gSDK->GetThumbnailPopupSelectedItem(m_dialog_id, item);
  // Besides the bit 0x8000, the host's thumbnail pop-up answers 0 or less
  // when nothing is selected. A label entry stands for no resource: its
  // index 0 would read as the name of the document's first class, a name
  // the user never picked.
  if ((selected & 0x8000) || selected < 1) return;
  // The selection is only a position in the pop-up. It is first turned into the index of the
  // resource, and that index into the name.
  const int32_t index = gSDK->GetImagePopupObject(m_dialog_id, item, selected);
  if (index < 1) return;
  gSDK->GetNameByIndex(index, out);
}
