/*
 * Supports dialogs with a memory for sizes and list columns, a focus memo, colour tables, a marker
 * for temporary objects, the mapping of pull-down entries and the event record. The size memory
 * must know its lists and its key first, because save and load build the setting names from them;
 * transfer then moves the values between dialog and settings. The marker is a tagged data block on
 * an object, and the purge deletes objects that carry it.
 */
#include "kx/kxdlgsupport.h"
#include "kx/kxstrings.h"

#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr const char* kSizeCategory = "SizeSafer";
constexpr const char* kSizeNames = "RUZovededIzedodizu1/Strings/14549 NOLOC_KX_DLG_SIZE_SAFER_DATA_NAMES.ydstrings";

TXString Num(int32_t v) { return TXString::FromInt64(v); }

// A stored number: -1 for an empty or absent text (or 0 where asked).
int16_t Stored(CallBackBlock*, const TXString& name, int16_t absent) {
  TXString value;
  if (!gSDK || !gSDK->GetSavedSetting(TXString(kSizeCategory), name, value) || value.IsEmpty()) return absent;
  return int16_t(value.atoi());
}

void Store(const TXString& name, int16_t value) {
  if (gSDK) gSDK->SetSavedSetting(TXString(kSizeCategory), name, Num(value));
}

TXString ListPrefix(const TXString& name, int32_t i) {
  TXString out = name;
  out += "/SizeSaferListe_";
  out += Num(i + 1);
  return out;
}

}  // namespace

// ---- size memory ----

void size_safer::reset() {
  // Unset sizes, widths and sort values are negative, which lets store_with_defaults and transfer
  // tell them from given ones.
  for (int32_t i = 0; i < kKXSizeSaferLists; ++i) {
    list_id[i] = -9876;
    for (int32_t j = 0; j < kKXSizeSaferColumns; ++j) column_width[i][j] = -9876;
    sort_column[i] = -1;
    sort_direction[i] = -1;
    column_count[i] = 0;
  }
  dialog_width = dialog_height = -9876;
  list_count = 0;
  key = -1;
}

// Packs the lists together: ids of -1, 20 and 30 put 20 at position 0 and 30 at position 1, and
// their column counts move along. The setting names use the packed position, so the ids must keep
// their order for stored values to find their list.
void size_safer::register_lists(kxerror& error, const int16_t ids[kKXSizeSaferLists],
                                const int16_t columnCounts[kKXSizeSaferLists], int16_t k) {
  reset();
  error.clear();
  for (int32_t i = 0; i < kKXSizeSaferLists && list_count < kKXSizeSaferLists; ++i) {
    if (ids[i] < 0) continue;
    list_id[list_count] = ids[i];
    column_count[list_count] = columnCounts[i];
    ++list_count;
  }
  key = k;
}

// The slash divides the parts of a setting name, so it must not stay in the dialog's own name:
// "Wall, A/B" becomes "Wall__A_B".
TXString size_safer::data_name(CallBackBlock* host) const {
  TXString name;
  kx_get_string_nr(host, name, TXString(kSizeNames), key);
  for (const char* c : {" ", ",", "/"}) kx_replace_text(name, TXString(c), TXString("_"));
  return name;
}

// The name parts here and in load must match letter for letter, and a changed spelling would no
// longer find values already stored. The names count from 1, so list 0 and column 0 are kept under
// SizeSaferListe_1 and SizeSaferCloumn_1.
void size_safer::save(kxerror& error, CallBackBlock* host) const {
  error.clear();
  const TXString n = data_name(host);
  Store(n + "/SizeSaferDlgWidth", dialog_width);
  Store(n + "/SizeSaferDlgHeight", dialog_height);
  for (int32_t i = 0; i < list_count && i < kKXSizeSaferLists; ++i) {
    const TXString p = ListPrefix(n, i);
    for (int32_t j = 0; j < column_count[i] && j < kKXSizeSaferColumns; ++j)
      Store(p + "/SizeSaferCloumn_" + Num(j + 1), column_width[i][j]);
    Store(p + "/SizeSaferSortTrend", sort_direction[i]);
    Store(p + "/SizeSaferSortColumn", sort_column[i]);
  }
}

// The lists must be registered before, as list_count and column_count decide what is read. A
// missing size becomes 0 and a missing width or sort value -1, which transfer does not apply.
void size_safer::load(kxerror& error, CallBackBlock* host) {
  error.clear();
  const TXString n = data_name(host);
  dialog_width = Stored(host, n + "/SizeSaferDlgWidth", 0);
  dialog_height = Stored(host, n + "/SizeSaferDlgHeight", 0);
  for (int32_t i = 0; i < list_count && i < kKXSizeSaferLists; ++i) {
    const TXString p = ListPrefix(n, i);
    for (int32_t j = 0; j < column_count[i] && j < kKXSizeSaferColumns; ++j)
      column_width[i][j] = Stored(host, p + "/SizeSaferCloumn_" + Num(j + 1), -1);
    sort_direction[i] = Stored(host, p + "/SizeSaferSortTrend", -1);
    sort_column[i] = Stored(host, p + "/SizeSaferSortColumn", -1);
  }
}

void size_safer::transfer(CallBackBlock* host, bool store, int32_t dialog) {
  kxerror error;
  if (store) {
    for (int32_t i = 0; i < list_count; ++i) {
      JD_GetLayoutDialogSize(host, dialog, &dialog_width, &dialog_height);
      if (i >= kKXSizeSaferLists) continue;
      for (int32_t j = 0; j < column_count[i] && j < kKXSizeSaferColumns; ++j) {
        int16_t w = -1;
        if (gSDK) gSDK->GetListBrowserColumnWidth(dialog, list_id[i], int16_t(j), w);
        column_width[i][j] = w;
      }
      if (gSDK) {
        sort_column[i] = gSDK->GetListBrowserSortColumn(dialog, list_id[i]);
        sort_direction[i] = gSDK->GetListBrowserSortDirection(dialog, list_id[i], sort_column[i]);
      }
    }
    // The loop above reads the dialog size once per list, so a dialog without lists needs its own
    // call.
    if (list_count == 0 && gSDK) gSDK->GetLayoutDialogSize(dialog, &dialog_width, &dialog_height);
    save(error, host);
    return;
  }
  load(error, host);
  if (dialog_width > 0 && dialog_height > 0) JD_SetLayoutDialogSize(host, dialog, dialog_width, dialog_height);
  for (int32_t i = 0; i < list_count && i < kKXSizeSaferLists; ++i) {
    if (list_id[i] <= 0) continue;
    // Goes by the columns the control has now rather than by column_count; widths of 0 or less are
    // passed over.
    const int32_t n = JD_GetListBrowserColumnCount(host, dialog, list_id[i]);
    for (int32_t j = 0; j < n && j < kKXSizeSaferColumns; ++j)
      if (column_width[i][j] > 0)
        JD_SetListBrowserColumnWidth(host, dialog, list_id[i], int16_t(j), int16_t(j), column_width[i][j]);
    // A stored sort column without a direction is set with direction 0.
    if (sort_column[i] >= 0 && gSDK)
      gSDK->SetListBrowserSortColumn(dialog, list_id[i], sort_column[i],
                                     sort_direction[i] < 0 ? int16_t(0) : sort_direction[i]);
  }
}

// Defaults count only while no dialog size is stored: a loaded width above 0 ends the call and
// leaves the stored values in the object. Otherwise the defaults that are not negative replace
// what was loaded, and the result is saved at once.
void size_safer::store_with_defaults(CallBackBlock* host, const int16_t widths[kKXSizeSaferLists][kKXSizeSaferColumns],
                                     int16_t width, int16_t height, const int16_t sortColumns[kKXSizeSaferLists],
                                     const int16_t sortDirections[kKXSizeSaferLists]) {
  kxerror error;
  load(error, host);
  if (dialog_width > 0) return;
  auto size = [&] {
    if (width >= 0) dialog_width = width;
    if (height >= 0) dialog_height = height;
  };
  if (list_count == 0) size();
  for (int32_t i = 0; i < list_count; ++i) {
    if (i < kKXSizeSaferLists) {
      for (int32_t j = 0; j < column_count[i] && j < kKXSizeSaferColumns; ++j)
        if (widths[i][j] >= 0) column_width[i][j] = widths[i][j];
      if (sortColumns[i] >= 0) sort_column[i] = sortColumns[i];
      if (sortDirections[i] >= 0) sort_direction[i] = sortDirections[i];
    }
    size();
  }
  save(error, host);
}

// This object supplies the defaults. The dialog's own m_size_safer receives them and needs its
// lists registered beforehand.
void size_safer::apply_defaults(kx_lm_dlg* dialog, int16_t k) {
  if (!dialog) return;
  key = k;
  size_safer& target = dialog->m_size_safer;
  target.key = k;
  target.store_with_defaults(dialog->host(), column_width, dialog_width, dialog_height, sort_column, sort_direction);
}

// This object must not be the dialog's own m_size_safer, since target.reset would wipe the ids
// before the loop reads them.
void size_safer::register_and_apply_defaults(kx_lm_dlg* dialog, int16_t k) {
  if (!dialog) return;
  size_safer& target = dialog->m_size_safer;
  target.reset();
  for (int32_t i = 0; i < kKXSizeSaferLists && target.list_count < kKXSizeSaferLists; ++i) {
    if (list_id[i] < 0) continue;
    target.list_id[target.list_count] = list_id[i];
    target.column_count[target.list_count] = column_count[i];
    ++target.list_count;
  }
  target.key = k;
  dialog->m_size_memory = 1;
  apply_defaults(dialog, k);
}

void size_safer::set_list_count(int16_t n) {
  if (n <= 11) list_count = n;
}
// Positions out of range are ignored without a message, here and in the setters for width, column
// count and sorting.
void size_safer::set_list_id(int32_t i, int16_t id) {
  if (i >= 0 && i <= 11) list_id[i] = id;
}
void size_safer::set_column_width(int32_t i, int32_t j, int16_t width) {
  if (i >= 0 && i <= 11 && j >= 0 && j <= 11) column_width[i][j] = width;
}
void size_safer::set_column_count(int32_t i, int16_t count) {
  if (i >= 0 && i <= 11 && count <= 12) column_count[i] = count;
}
void size_safer::set_sort(int32_t i, int16_t column, int16_t direction) {
  if (i < 0 || i > 11) return;
  sort_column[i] = column;
  sort_direction[i] = direction;
}
void size_safer::set_dialog_size(int16_t width, int16_t height) {
  dialog_width = width;
  dialog_height = height;
}

// ---- focus memo ----
// The focus memo knows the wide interface's edit-selection and focus
// operations as "GetEditSelection", "SetFocusedControl" and
// "SetEditSelection"; the SDK's dialog controls, where those operations are
// defined with their slots (484 and 584), call them GetEditTextSelection,
// SetControlFocus and SetEditTextSelection. The operations belong to the
// SDK's dialog controls, so their names are used.

void kx_focus_memo::save(CallBackBlock* host, int32_t dialog) {
  // Clearing first means that a save which finds no focused control leaves an empty memo, with
  // which restore changes nothing.
  reset();
  if (dialog <= 0 || !host || !gSDK) return;
  item = gSDK->GetFocusedControl(dialog);
  if (item > 0) {
    gSDK->GetEditTextSelection(dialog, item, start, end);
  } else {
    reset();
  }
}

// A hidden or disabled item gets the focus back only with force. The present state is compared
// first, so nothing is sent when focus and selection are unchanged. The closing reset uses the
// memo up, and a second restore does nothing.
void kx_focus_memo::restore(CallBackBlock* host, int32_t dialog, bool force) {
  if (dialog <= 0 || !host || !gSDK) return;
  if (item > 0 && (force || (JD_IsItemVisible(host, dialog, item) && JD_IsItemEnabled(host, dialog, item)))) {
    kx_focus_memo now;
    now.save(host, dialog);
    if (!now.equals(*this)) {
      if (now.item != item) gSDK->SetControlFocus(dialog, item);
      if (start >= 0 && end >= 0) gSDK->SetEditTextSelection(dialog, item, start, end);
    }
  }
  reset();
}

void kx_save_focus(kx_focus_memo& entry, CallBackBlock* host, int32_t dialog) { entry.save(host, dialog); }
void kx_restore_focus(kx_focus_memo& entry, CallBackBlock* host, int32_t dialog, bool forced) {
  entry.restore(host, dialog, forced);
}

// ---- colours ----

void kx_rgb::scale(double factor) {
  // Negative components are left alone. The product is cut, not rounded: 255 times 0.5 gives 127.
  for (int32_t* c : {&red, &green, &blue})
    if (*c >= 0) *c = int32_t(*c * factor);
}

void kx_rgb_table::reset() {
  // The colour entries keep their values, so a table that was converted has to be filled again
  // through set.
  for (int16_t& f : flags) f = 1;
  eight_bit = true;
  sixteen_bit = false;
}

void kx_rgb_table::set(int32_t i, double r, double g, double b) {
  if (i >= 0 && i < 60) entries[i] = kx_rgb(r, g, b);
}

void kx_rgb_table::set_flag(int32_t i, int16_t value) {
  if (i >= 0 && i < 30) flags[i] = value;
}

void kx_rgb_table::to_16_bit() {
  // A second run would convert values that are 16-bit already.
  if (sixteen_bit) return;
  for (kx_rgb& e : entries) e.to_16_bit();
  eight_bit = false;
  sixteen_bit = true;
}

// Position 14 takes no part in the comparison; the other 17 ids must all be covered.
bool kx_fill_controls::covers(const kx_fill_controls* other) const {
  if (!other) return false;
  for (int i = 0; i < 18; ++i)
    if (i != 14 && !id_covered(ids[i], other->ids[i])) return false;
  return true;
}

// ---- the temporary-object marker ----

namespace {

// The marker value is the last byte of the block, so the two numbers belong together. MarkerBytes
// refuses a smaller block, in which that byte would lie outside.
constexpr size_t kMarkerBlock = 85;
constexpr size_t kMarkerByte = 84;

// Shifted together to 0x4B584143, because the value of a multi-character literal is
// implementation-defined.
OSType MarkerTag() { return OSType(('K' << 24) | ('X' << 16) | ('A' << 8) | 'C'); }

// The pointer leads straight into the handle's data and is for immediate use; it must not be kept
// beyond a call that resizes or deletes the block.
uint8_t* MarkerBytes(KDObjectHandle object) {
  auto h = reinterpret_cast<JDHandle>(gSDK ? gSDK->FindAttachedData(object, int32_t(MarkerTag())) : nullptr);
  if (!h) return nullptr;
  size_t size = 0;
  JD_GetHandleSize(gHostCallBack, h, &size);
  return size >= kMarkerBlock ? *reinterpret_cast<uint8_t**>(h) : nullptr;
}

void Purge(CallBackBlock* host, KDObjectHandle first) {
  for (KDObjectHandle o = first; o;) {
    // The successor is fetched first, because the object may be gone after the next line. Members
    // are searched only below objects that were not deleted.
    KDObjectHandle next = JD_NextObject(host, o);
    if (!kx_marker_delete_object(o)) Purge(host, JD_FirstMemberObject(host, o));
    o = next;
  }
}

}  // namespace

// Uses the block the object has or attaches a new one. The block itself is the mark, whatever its
// value: kx_marker_delete_object and the purge do not look at the byte, so writing 0 does not
// unmark an object. kx_marker_remove_block does, and keeps the object.
bool kx_marker_write(uint8_t value, KDObjectHandle object) {
  if (!object) return false;
  if (!JD_FindTaggedAuxData(gHostCallBack, object, MarkerTag()) &&
      !JD_NewTaggedAuxData(gHostCallBack, object, MarkerTag(), kMarkerBlock))
    return false;
  uint8_t* bytes = MarkerBytes(object);
  if (!bytes) return false;
  bytes[kMarkerByte] = value;
  return true;
}

// out is written only when the answer is true.
bool kx_marker_read(uint8_t& out, KDObjectHandle object) {
  if (!object || !JD_FindTaggedAuxData(gHostCallBack, object, MarkerTag())) return false;
  const uint8_t* bytes = MarkerBytes(object);
  if (!bytes) return false;
  out = bytes[kMarkerByte];
  return true;
}

bool kx_marker_remove_block(KDObjectHandle object) {
  KDObjectHandle block = object ? JD_FindTaggedAuxData(gHostCallBack, object, MarkerTag()) : nullptr;
  if (!block) return false;
  JD_DeleteObject(gHostCallBack, block, false);
  return true;
}

bool kx_marker_delete_object(KDObjectHandle object) {
  if (!object || !JD_FindTaggedAuxData(gHostCallBack, object, MarkerTag())) return false;
  JD_DeleteObject(gHostCallBack, object, false);
  return true;
}

// The walk starts at the auxiliary objects of the document header; marked objects that do not hang
// below it are not reached.
void kx_marker_purge(CallBackBlock* host) {
  KDObjectHandle header = JD_GetDocumentHeader(host);
  if (header) Purge(host, JD_FirstAuxObject(host, header));
}

// ---- pull-down slot ----

void kx_popup_slot::reset() {
  item = -1;
  label.Clear();
  table.Clear();
  reserved = 0;
  entry_count = 0;
  shown_count = 0;
  set_all_shown(true);
  count_mismatch = false;
  mismatch_count = -1;
  images = false;
  placeholder = false;
}

void kx_popup_slot::set_all_shown(bool on) {
  for (bool& s : shown) s = on;
}

bool kx_popup_slot::any_hidden() const {
  for (int32_t i = 0; i < entry_count && i < kKXPopupFlags; ++i)
    if (!shown[i]) return true;
  return false;
}

// An empty list answers false, so true means that there were entries and their flags are all off.
bool kx_popup_slot::none_shown() const {
  if (entry_count <= 0) return false;
  for (int32_t i = 0; i < entry_count && i < kKXPopupFlags; ++i)
    if (shown[i]) return false;
  return true;
}

// Takes off the hidden entries before the position. With four entries and the second hidden, full
// 2 gives 1, and full 1 gives -1 because it is not on show. Negative positions come back
// unchanged.
int32_t kx_popup_slot::full_to_shown(int32_t full) const {
  if (entry_count == 0 || full < 0) return full;
  int32_t hidden = 0;
  for (int32_t i = 0; i < entry_count && i < kKXPopupFlags; ++i) {
    if (i == full) return shown[i] ? full - hidden : -1;
    if (!shown[i]) ++hidden;
  }
  return full - hidden;
}

// The way back: in the same example index 1 gives 2. With nothing hidden the index is returned at
// once, and an index beyond the last shown entry also comes back as it is.
int32_t kx_popup_slot::shown_to_full(int32_t index) const {
  if (!any_hidden()) return index;
  if (index < 0) return -1;
  int32_t seen = 0;
  for (int32_t i = 0; i < entry_count; ++i) {
    if (!is_shown(i)) continue;
    if (seen == index) return i;
    ++seen;
  }
  return index;
}

// ---- the event record ----

void init_event(kx_dlg_event& e) { e = kx_dlg_event(); }

// The stored position is relative to the item: with the item's left edge at 40, an x of 5 gives
// 45. Without a dialog or a rectangle the caller gets the relative values.
void kx_dlg_event::position_in_dialog(int* x, int* y) const {
  position(x, y);
  int32_t left = 0, top = 0;
  if (!dialog || !dialog->get_item_rect(item, &left, &top, nullptr, nullptr)) return;
  if (x) *x += left;
  if (y) *y += top;
}

// The reverse step, so 45 is stored as 5. The difference has to fit into int16_t.
void kx_dlg_event::set_position_from_dialog(int x, int y) {
  int32_t left = 0, top = 0;
  if (dialog && dialog->get_item_rect(item, &left, &top, nullptr, nullptr)) {
    x -= left;
    y -= top;
  }
  set_position(int16_t(x), int16_t(y));
}

// Differs from init_event in keeping args and handled, which are therefore saved before the record
// is overwritten.
void reset_event(kx_dlg_event& e) {
  YDFC::YDUI::YDDialogEventArgs args = e.args;
  const bool handled = e.handled;
  e = kx_dlg_event();
  e.args = args;
  e.handled = handled;
}
