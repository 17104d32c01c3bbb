/*
 * Moves values between program variables and dialog controls, tracks which controls are in use,
 * and carries a document's class list, a place relative to the user origin and the one-line input
 * dialogs. In the item table the transfer and read arguments of the exchange methods choose
 * between reading a control, writing it and putting it out of use. refresh_and_focus later brings
 * the real dialog in line with the table. The class list collects classes with their visibility,
 * can hide them behind a marker class made active for the time, and puts both back through
 * ruecksetzen.
 */
#include "kx/kxdlgitems.h"

#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcompare.h"
#include "kx/kxcorebridge.h"
#include "kx/kxdebug.h"
#include "kx/kxlmdialog.h"
#include "kx/kxnumeric.h"
#include "kx/kxstrings.h"

// ---- free control helpers ----

void kx_dlg_show_item(CallBackBlock* host, int32_t dialog, int32_t item, bool show) {
  if (item < 1) return;
  JD_ShowItem(host, dialog, item, show);
}

// Selecting marks the whole text: with "12.5" in the control the range runs from 0 to 4. Item
// numbers below 1 are ignored, as in kx_dlg_show_item.
void kx_dlg_set_focus(CallBackBlock*, int32_t dialog, int32_t item, bool select) {
  if (item < 1 || !gSDK) return;
  gSDK->SetControlFocus(dialog, item);
  if (select) {
    TXString text;
    gSDK->GetControlText(dialog, item, text);
    gSDK->SetEditTextSelection(dialog, item, 0, int32_t(text.GetLength()));
  }
}

void kx_dlg_set_item_number(CallBackBlock* host, int32_t dialog, int32_t item, const double& value, bool select) {
  if (item < 1 || !gSDK) return;
  // An undefined number is displayed as an empty control, and kx_dlg_get_item_number turns an
  // empty control back into kKXUndefined, so the two must be changed together.
  if (kx_is_undefined(value)) {
    kx_dlg_set_item_text(host, dialog, item, TXString(), select);
    return;
  }
  TXString text;
  gSDK->FormatReal(value, text);
  kx_dlg_set_item_text(host, dialog, item, text, select);
}

double kx_dlg_get_item_number(CallBackBlock* host, int32_t dialog, int32_t item) {
  TXString text;
  kx_dlg_get_item_text(host, dialog, item, text);
  if (text.IsEmpty()) return kKXUndefined;
  // A typed "2,5" reaches ParseReal as "2.5". Text that cannot be parsed gives kKXUndefined, so
  // callers cannot tell it from an empty control.
  kx_comma_to_point(text);
  double value = 0;
  return gSDK && gSDK->ParseReal(text, value) ? value : kKXUndefined;
}

// ---- the item state table ----

void kx_dlg_item_table::init() {
  // The dialog pointer is dropped here and add_item refuses to work without one, so the order is
  // init, then setting dialog, then add_item.
  dialog = nullptr;
  count = 0;
  for (Entry& e : entries) e = Entry();
  apply_to_dialog = true;
  write_inactive = false;
}

// Ignores the item silently when the table is full, the id is not positive or no dialog is set.
// Duplicates are not looked for; a second entry with the same id stays out of find_item's reach,
// which returns the first match.
void kx_dlg_item_table::add_item(int32_t id) {
  if (count >= kKXItemTableSize || id <= 0 || !dialog) return;
  Entry& e = entries[size_t(count++)];
  e = Entry();
  e.id = id;
}

int32_t kx_dlg_item_table::find_item(int32_t id) const {
  for (int32_t i = 0; i < count; ++i)
    if (entries[size_t(i)].id == id) return i;
  return -1;
}

// The argument is the hidden state, so true clears shown. Like the other setters by position this
// changes the table alone; the controls follow at the next refresh_and_focus.
void kx_dlg_item_table::set_all_shown(bool hidden) {
  for (int32_t i = 0; i < count; ++i) entries[size_t(i)].shown = !hidden;
}
void kx_dlg_item_table::set_all_disabled(bool disabled) {
  for (int32_t i = 0; i < count; ++i) entries[size_t(i)].disabled = disabled;
}
// Takes a table position as find_item returns it, not an item id; the -1 of a failed search is
// ignored.
void kx_dlg_item_table::set_shown(int32_t position, bool hidden) {
  if (position >= 0 && position < count) entries[size_t(position)].shown = !hidden;
}
void kx_dlg_item_table::set_disabled(int32_t position, bool disabled) {
  if (position >= 0 && position < count) entries[size_t(position)].disabled = disabled;
}
void kx_dlg_item_table::set_stays_visible(int32_t position, bool on) {
  if (position >= 0 && position < count) entries[size_t(position)].stays_visible = on;
}

// Puts an item into use in the table and at once on the dialog. An id missing from the table still
// has its control enabled and shown; only the bookkeeping is left out. With apply_to_dialog off,
// the table alone changes.
void kx_dlg_item_table::activate(int32_t id) {
  const int32_t at = find_item(id);
  if (at >= 0) {
    entries[size_t(at)].shown = true;
    entries[size_t(at)].disabled = false;
  }
  if (!apply_to_dialog || id <= 0 || !dialog) return;
  dialog->push_focus();
  kx_dlg_set_item_enabled(dialog->host(), dialog->dialog_id(), id, true);
  dialog->pop_focus();
  dialog->push_focus();
  kx_dlg_show_item(dialog->host(), dialog->dialog_id(), id, true);
  dialog->pop_focus();
}

// Unlike activate, this works only for items in the table. Putting an item out of use clears shown
// even if it has stays_visible; its control is then disabled but not hidden, so shown tells
// whether the item is in use rather than whether it can be seen.
void kx_dlg_item_table::set_inactive(int32_t id, bool inactive) {
  if (!dialog) return;
  const int32_t at = find_item(id);
  if (at < 0) return;
  Entry& e = entries[size_t(at)];
  // Nothing is sent to the dialog when both table fields already have the wanted state. A control
  // changed by other means is therefore not corrected here, but by refresh_and_focus, which
  // applies the state without this comparison.
  if (e.disabled == inactive && e.shown == !inactive) return;
  e.disabled = inactive;
  e.shown = !inactive;
  if (apply_to_dialog && id > 0) {
    dialog->push_focus();
    kx_dlg_set_item_enabled(dialog->host(), dialog->dialog_id(), id, !inactive);
    dialog->pop_focus();
  }
  if (!inactive) {
    dialog->show_item(id, true);
    return;
  }
  if (!e.stays_visible && apply_to_dialog) {
    dialog->push_focus();
    kx_dlg_show_item(dialog->host(), dialog->dialog_id(), id, false);
    dialog->pop_focus();
  }
}

// The item is activated before the value is written, in this setter as in the next four, so
// writing to an item also puts it back into use.
void kx_dlg_item_table::set_dimension(int32_t id, double value, bool select) {
  if (!dialog) return;
  activate(id);
  dialog->set_item_dimension(id, value, select);
}

void kx_dlg_item_table::set_int(int32_t id, int32_t value, bool select) {
  if (!dialog) return;
  activate(id);
  dialog->set_item_int(id, value, select);
}

void kx_dlg_item_table::set_text(int32_t id, const TXString& value, bool select) {
  if (!dialog) return;
  activate(id);
  dialog->set_item_text(id, value, select);
}

void kx_dlg_item_table::set_number(int32_t id, double value, bool select) {
  if (!dialog) return;
  activate(id);
  if (id < 1) return;
  // With select the focus bracket is left out, since going back to the earlier focus would work
  // against the selection the caller asked for.
  if (!select) dialog->push_focus();
  kx_dlg_set_item_number(dialog->host(), dialog->dialog_id(), id, value, select);
  if (!select) dialog->pop_focus();
}

void kx_dlg_item_table::set_real(int32_t id, double value, bool select, int16_t decimals) {
  if (!dialog) return;
  activate(id);
  if (id < 1) return;
  if (!select) dialog->push_focus();
  kx_dlg_set_item_real(dialog->host(), dialog->dialog_id(), id, value, select, decimals);
  if (!select) dialog->pop_focus();
}

double kx_dlg_item_table::get_dimension(int32_t id, double& out) {
  out = dialog ? dialog->get_item_dimension(id) : -9876.0;
  return out;
}

// Decides whether an item out of use still has its value displayed: it must be in the table and
// either have stays_visible itself or fall under write_inactive, which holds for the whole table.
bool kx_dlg_item_table::writes_inactive(int32_t id) const {
  const int32_t at = find_item(id);
  return at >= 0 && (entries[size_t(at)].stays_visible || write_inactive);
}

// Keeps the first error of a series. errorOut must be negative at the start; once it holds 0 or
// more, later checks are skipped. If item 12 fails with error 7, errorOut becomes 7 and failedItem
// 12, and a bad item 15 with error 8 after it changes neither. An errorNumber of 0 or less turns
// the check off.
void kx_dlg_item_table::check(double value, int32_t id, int32_t checkFlags, int32_t errorNumber, int32_t* errorOut,
                              int32_t* failedItem) {
  if (errorNumber <= 0 || !errorOut || *errorOut >= 0) return;
  kx_check_value(value, true, checkFlags, errorNumber, *errorOut);
  if (*errorOut == errorNumber && failedItem) *failedItem = id;
}

// The pattern the exchange methods share: transfer with read takes the control into the variable,
// transfer alone writes the variable and activates the item, neither of them puts the item out of
// use, and read without transfer does nothing.
void kx_dlg_item_table::exchange_text(int32_t id, TXString* variable, bool transfer, bool read, bool select) {
  if (id <= 0 || !variable) return;
  if (transfer && read) {
    // Cleared before the dialog is asked, so without a dialog the result is an empty text, whereas
    // exchange_int, exchange_number and exchange_real leave their variable as it was.
    variable->Clear();
    if (dialog) kx_dlg_get_item_text(dialog->host(), dialog->dialog_id(), id, *variable);
  } else if (transfer) {
    set_text(id, *variable, select);
  } else if (!read) {
    // Goes past set_text, which would activate the very item that is about to be put out of use.
    // The value is written first, because set_inactive may then hide the control.
    if (dialog && writes_inactive(id)) {
      dialog->push_focus();
      kx_dlg_set_item_text(dialog->host(), dialog->dialog_id(), id, *variable, false);
      dialog->pop_focus();
    }
    if (apply_to_dialog) set_inactive(id, true);
  }
}

void kx_dlg_item_table::exchange_int(int32_t id, int32_t* variable, bool transfer, bool read, bool select,
                                     int32_t checkFlags, int32_t errorNumber, int32_t* errorOut,
                                     int32_t* failedItem) {
  if (id <= 0 || !variable) return;
  if (transfer && read) {
    if (!dialog) return;
    *variable = kx_dlg_get_item_int(dialog->host(), dialog->dialog_id(), id);
    check(double(*variable), id, checkFlags, errorNumber, errorOut, failedItem);
  } else if (transfer) {
    set_int(id, *variable, select);
  } else if (!read) {
    if (dialog && writes_inactive(id)) {
      dialog->push_focus();
      kx_dlg_set_item_int(dialog->host(), dialog->dialog_id(), id, *variable, false);
      dialog->pop_focus();
    }
    if (apply_to_dialog) set_inactive(id, true);
  }
}

// Works through a 32-bit copy because exchange_int takes an int32_t pointer. The copy starts with
// the variable's value, which the writing directions need.
void kx_dlg_item_table::exchange_short(int32_t id, int16_t* variable, bool transfer, bool read, bool select,
                                       int32_t checkFlags, int32_t errorNumber, int32_t* errorOut,
                                       int32_t* failedItem) {
  if (!variable) return;
  int32_t value = *variable;
  exchange_int(id, &value, transfer, read, select, checkFlags, errorNumber, errorOut, failedItem);
  // Copied back only under the conditions in which exchange_int has read a control. The value
  // check has by then been made on the 32-bit number.
  if (transfer && read && id > 0 && dialog) *variable = int16_t(value);
}

void kx_dlg_item_table::exchange_dimension(int32_t id, double* variable, bool transfer, bool read, bool select,
                                           int32_t checkFlags, int32_t errorNumber, int32_t* errorOut,
                                           int32_t* failedItem) {
  if (id <= 0 || !variable) return;
  if (transfer && read) {
    *variable = dialog ? dialog->get_item_dimension(id) : -9876.0;
    // Without a dialog the -9876.0 is checked like a value that was read, while exchange_number
    // returns before its check.
    check(*variable, id, checkFlags, errorNumber, errorOut, failedItem);
  } else if (transfer) {
    set_dimension(id, *variable, select);
  } else if (!read) {
    if (dialog && writes_inactive(id)) dialog->set_item_dimension(id, *variable, false);
    if (apply_to_dialog) set_inactive(id, true);
  }
}

void kx_dlg_item_table::exchange_number(int32_t id, double* variable, bool transfer, bool read, bool select,
                                        int32_t checkFlags, int32_t errorNumber, int32_t* errorOut,
                                        int32_t* failedItem) {
  if (id <= 0 || !variable) return;
  if (transfer && read) {
    if (!dialog) return;
    *variable = kx_dlg_get_item_number(dialog->host(), dialog->dialog_id(), id);
    check(*variable, id, checkFlags, errorNumber, errorOut, failedItem);
  } else if (transfer) {
    set_number(id, *variable, select);
  } else if (!read) {
    if (dialog && writes_inactive(id)) {
      dialog->push_focus();
      kx_dlg_set_item_number(dialog->host(), dialog->dialog_id(), id, *variable, false);
      dialog->pop_focus();
    }
    if (apply_to_dialog) set_inactive(id, true);
  }
}

// decimals matters only for writing. It is also passed on when an item out of use is displayed, so
// a number looks the same in both states.
void kx_dlg_item_table::exchange_real(int32_t id, double* variable, bool transfer, bool read, bool select,
                                      int16_t decimals, int32_t checkFlags, int32_t errorNumber, int32_t* errorOut,
                                      int32_t* failedItem) {
  if (id <= 0 || !variable) return;
  if (transfer && read) {
    if (!dialog) return;
    *variable = kx_dlg_get_item_real(dialog->host(), dialog->dialog_id(), id);
    check(*variable, id, checkFlags, errorNumber, errorOut, failedItem);
  } else if (transfer) {
    set_real(id, *variable, select, decimals);
  } else if (!read) {
    if (dialog && writes_inactive(id)) {
      dialog->push_focus();
      kx_dlg_set_item_real(dialog->host(), dialog->dialog_id(), id, *variable, false, decimals);
      dialog->pop_focus();
    }
    if (apply_to_dialog) set_inactive(id, true);
  }
}

// request names the item to get the focus and returns the one chosen. A request for a hidden or
// disabled table item is first dropped to -1. Unless it equals kKXKeepFocus, a request of 0 or
// less becomes the smallest usable id: with 12 disabled and 14 and 15 in use, that is 14. If no
// item is usable, no focus is set.
void kx_dlg_item_table::refresh_and_focus(int16_t& request) {
  if (!dialog) return;
  // The former setting is put back at the end, so a caller that had already suppressed events
  // keeps them suppressed. An early return added below this line would leave them off.
  const bool saved = dialog->suppress_events(true);
  CallBackBlock* host = dialog->host();
  const int32_t d = dialog->dialog_id();
  int32_t smallest = -1;
  for (int32_t i = 0; i < count; ++i) {
    const Entry& e = entries[size_t(i)];
    if (e.id <= 0) continue;
    if (apply_to_dialog) {
      if (e.shown) {
        dialog->show_item(e.id, true);
        kx_dlg_set_item_enabled(host, d, e.id, !e.disabled);
      } else {
        kx_dlg_set_item_enabled(host, d, e.id, !e.disabled);
        if (!e.stays_visible) kx_dlg_show_item(host, d, e.id, false);
      }
    }
    // An id that is not in the table is not caught by this test, so a request for it still gets
    // the focus.
    if ((!e.shown || e.disabled) && e.id == request) request = -1;
    if (e.shown && !e.disabled && (smallest < 0 || e.id < smallest)) smallest = e.id;
  }
  if (request != kKXKeepFocus) {
    if (request <= 0) request = int16_t(smallest);
    if (request > 0) kx_dlg_set_focus(host, d, request, true);
  }
  dialog->suppress_events(saved);
}

// ---- the document's class list ----

bool kx_class::is_marked() const { return kx_has_flag(flags, 1); }
void kx_class::set_marked(bool on) { kx_set_flags(flags, 1, on); }

kx_class_array::kx_class_array() { kx_class_array::init(); }

// Destroying the list brings back the active class that unsichtbar_machen replaced. The visibility
// of the classes is not put back here; that takes a call of ruecksetzen.
kx_class_array::~kx_class_array() {
  restore_active_class();
  clear();
}

// With the prefix cleared, is_prefixed holds back no name until fill_from_document sets one. m_cb
// is dropped as well, which makes add_by_index and the visibility methods refuse to work until it
// is set again.
void kx_class_array::init() {
  clear();
  m_error.reset_code();
  m_grow = 100;
  m_saved_active = -1;
  m_cb = nullptr;
  m_marker_name = TXString(kKXMarkerClassName);
  m_skip_prefixed = true;
  m_prefix.Clear();
}

int kx_class_array::compare(const kx_class* a, const kx_class* b) {
  return kx_compare_strings(a->name, b->name, true);
}

// Copying a list onto itself is stopped first, because clear would empty the source before it is
// read. The saved active class and the marker state come along, so ruecksetzen can be called on
// the copy.
void kx_class_array::copy_from(const kx_class_array* other) {
  if (!other || other == this) return;
  m_saved_active = other->m_saved_active;
  m_marker_index = other->m_marker_index;
  m_marker_name = other->m_marker_name;
  m_marker_created = other->m_marker_created;
  m_cb = other->m_cb;
  clear();
  for (int i = 0; i < other->size(); ++i) set_item(i, other->item_at(i));
}

// A name shorter than the prefix is ruled out before the comparison; a name equal to the prefix
// counts as prefixed.
bool kx_class_array::is_prefixed(const TXString& name) const {
  if (!m_skip_prefixed || m_prefix.IsEmpty() || name.GetLength() < m_prefix.GetLength()) return false;
  return name.Left(m_prefix.GetLength()).Equal(m_prefix);
}

namespace {
// The wide interface answers a class's visibility as its state byte (255
// hidden, 0 shown, 2 greyed): every state but hidden is visible.
bool ClassListVisible(int32_t index) { return gSDK && gSDK->GetClassVisibility(index) != 255; }
}  // namespace

void kx_class_array::Collect(KDObjectHandle h, void* env) {
  if (h) static_cast<kx_class_array*>(env)->add_by_handle(h);
}

// The prefix has to be set before the walk, since add_by_handle tests the names against it. The
// list is not emptied first, so a call on a filled list appends to it.
void kx_class_array::fill_from_document(CallBackBlock* cb) {
  m_cb = cb;
  m_prefix = TXString(kKXHiddenClassPrefix);
  if (gSDK) gSDK->ForEachClass(0, &Collect, this, 0);
}

bool kx_class_array::append(const kx_class& entry) { return set_item(size(), &entry); }

// False means that nothing was added: no m_cb yet, an invalid index, or an empty or prefixed name.
bool kx_class_array::add_by_index(int32_t index) {
  if (!m_cb || !gSDK || !gSDK->IsValidClass(index)) return false;
  TXString name;
  gSDK->GetClassName(index, name);
  if (name.IsEmpty() || is_prefixed(name)) return false;
  kx_class entry;
  entry.name = name;
  entry.index = index;
  entry.set_visible(ClassListVisible(index));
  return append(entry);
}

bool kx_class_array::add_by_handle(KDObjectHandle h) {
  if (!h || !gSDK) return false;
  TXString name;
  gSDK->GetObjectName(h, name);
  if (is_prefixed(name)) return false;
  kx_class entry;
  entry.name = name;
  entry.index = gSDK->GetClassIndexByName(name);
  entry.set_visible(ClassListVisible(entry.index));
  return append(entry);
}

// Gives a changeable entry even from a const list, so getters and setters share one access. A
// position that comes from outside needs a range test before or a null test after the call.
kx_class* kx_class_array::at(int32_t position) const {
  return const_cast<kx_class_array*>(this)->item_at(position);
}

void kx_class_array::get_name(int32_t position, TXString& out) const {
  out.Clear();
  if (const kx_class* c = at(position)) out = c->name;
}

// A position past the end appends instead: with 3 entries, position 7 creates the entry at
// position 3, with only its name set.
void kx_class_array::set_name(int32_t position, const TXString& name) {
  if (position < 0) return;
  if (position >= size()) {
    kx_class entry;
    entry.name = name;
    append(entry);
    return;
  }
  at(position)->name = name;
}

int32_t kx_class_array::get_index(int32_t position) const {
  const kx_class* c = at(position);
  return c ? c->index : -1;
}

bool kx_class_array::set_index(int32_t position, int32_t index) {
  kx_class* c = at(position);
  if (!c) return false;
  c->index = index;
  return true;
}

bool kx_class_array::is_marked(int32_t position) const {
  const kx_class* c = at(position);
  return c && c->is_marked();
}

bool kx_class_array::set_marked(int32_t position, bool on) {
  kx_class* c = at(position);
  if (!c) return false;
  c->set_marked(on);
  return true;
}

void kx_class_array::set_all_marked(bool on) {
  for (int i = 0; i < size(); ++i) at(i)->set_marked(on);
}

int32_t kx_class_array::find_name(const TXString& name) const {
  for (int i = 0; i < size(); ++i)
    if (at(i)->name.Equal(name)) return i;
  return -1;
}

// True means that the name was in the list already or that create was on. With create off a
// missing name is still appended, with index -9876 and the answer false; a second call then finds
// it and answers true. sichtbar_machen and ruecksetzen skip negative indexes, so such an entry
// does not touch the document.
bool kx_class_array::find_or_add(const TXString& name, bool create) {
  if (name.IsEmpty()) return false;
  if (find_name(name) >= 0) return true;
  kx_class entry;
  entry.name = name;
  if (create) {
    entry.index = gSDK ? gSDK->CreateClass(name) : -1;
    append(entry);
    return true;
  }
  entry.index = -9876;
  append(entry);
  return false;
}

// Changes the document only. The visible state stored in the entries stays as it was collected,
// and ruecksetzen relies on that.
void kx_class_array::sichtbar_machen(bool visible) {
  if (!m_cb) {
    kx_debug_trace(TXString("kx_class_array::sichtbar_machen: cbp NULL\n"));
    return;
  }
  for (int i = 0; i < size(); ++i)
    if (at(i)->index >= 0 && gSDK) gSDK->SetClassVisibility(at(i)->index, visible);
  // The series of changes is closed once.
  if (gSDK) gSDK->RefreshClassVisibility();
}

void kx_class_array::unsichtbar_machen() {
  if (!m_cb) {
    kx_debug_trace(TXString("kx_class_array::unsichtbar_machen: cbp NULL\n"));
    return;
  }
  // The order matters: the active class is noted before the marker replaces it, the marker's
  // existence is tested before CreateClass, and the marker is active before the listed classes are
  // hidden.
  m_saved_active = gSDK ? gSDK->GetActiveClass() : -1;
  // A class of the marker's name that the document already has is the
  // user's: it is made active but never deleted by this list.
  const bool had = gSDK && gSDK->GetClassIndexByName(m_marker_name) > 0;
  m_marker_index = gSDK ? gSDK->CreateClass(m_marker_name) : -1;
  if (!had) m_marker_created = true;
  if (gSDK) gSDK->SetActiveClass(m_marker_index);
  sichtbar_machen(false);
}

// Runs from ruecksetzen and again from the destructor. Clearing m_marker_created keeps the second
// run from deleting a class of the marker's name once more.
void kx_class_array::restore_active_class() {
  if (!m_cb || m_saved_active < 0) return;
  if (m_marker_created) {
    if (gSDK) gSDK->DeleteClass(m_marker_name);
    m_marker_created = false;
  }
  if (gSDK) gSDK->SetActiveClass(m_saved_active);
}

// Gives back the visibility noted in the entries, so a change made to a listed class in the
// meantime is overwritten.
void kx_class_array::ruecksetzen() {
  if (!m_cb) {
    kx_debug_trace(TXString("kx_class_array::ruecksetzen: cbp NULL\n"));
    return;
  }
  for (int i = 0; i < size(); ++i)
    if (at(i)->index >= 0 && gSDK) gSDK->SetClassVisibility(at(i)->index, at(i)->is_visible());
  if (gSDK) gSDK->RefreshClassVisibility();
  restore_active_class();
}

// ---- the place of appearance ----

namespace {
WorldPt UserOrigin(CallBackBlock* cb) {
  WorldPt origin;
  origin.x = origin.y = 1e100;
  JD_GetUserOrigin(cb, &origin);
  return origin;
}
}  // namespace

void kxxerscheinungsort::init() {
  erscheinungsort::init();
  x_length.clear();
  y_length.clear();
}

// Stores the place relative to the user origin. With x at 1500 and the origin at 1000 the length
// holds 500; if get_into later runs with the origin at 200, the place comes back at 700. x and y
// themselves keep the absolute values.
void kxxerscheinungsort::set_from(CallBackBlock* cb, const erscheinungsort& source) {
  kind = source.kind;
  no_position = source.no_position;
  x = source.x;
  y = source.y;
  const WorldPt origin = UserOrigin(cb);
  // An undefined coordinate is stored as an undefined length: taking the
  // origin off -9876 would store a real length the user never gave, and the
  // place would later come back as a point far off instead of as none.
  x_length.set_from_document_mm(cb, kx_is_undefined(x) ? x : x - origin.x);
  y_length.set_from_document_mm(cb, kx_is_undefined(y) ? y : y - origin.y);
}

// True means a full point or a deliberate no_position, for which both coordinates are -9876. One
// undefined coordinate is enough for false, and target has been written by then all the same.
bool kxxerscheinungsort::get_into(CallBackBlock* cb, erscheinungsort& target) const {
  target.kind = kind;
  target.no_position = no_position;
  const WorldPt origin = UserOrigin(cb);
  // An undefined length stays undefined: adding the origin to -9876 would
  // turn "no place" into a real point off the drawing, answered as valid
  // whenever the origin is not 0.
  const double x = x_length.to_document_mm(cb), y = y_length.to_document_mm(cb);
  target.x = kx_is_undefined(x) ? x : x + origin.x;
  target.y = kx_is_undefined(y) ? y : y + origin.y;
  if (no_position) {
    target.x = target.y = -9876.0;
    return true;
  }
  if (kx_is_equal(target.x, -9876.0)) return false;
  return !kx_is_equal(target.y, -9876.0);
}

// ---- the one-line input dialog's record ----

kx_readline_dialog_par::kx_readline_dialog_par(const TXString& title, const TXString& prompt,
                                               const TXString& initial, const TXString& help, int16_t kind,
                                               bool f, bool secondFlag) {
  flag = false;
  reset();
  title_text = title;
  prompt_text = prompt;
  initial_text = initial;
  help_id = help;
  value_kind = kind;
  flag = f;
  second_flag = secondFlag;
}

// Leaves flag untouched, so a record that is used again keeps it.
void kx_readline_dialog_par::reset() {
  version = 5;
  title_text.Clear();
  prompt_text.Clear();
  help_id.Clear();
  // value_kind goes with the members that carry the value: in the functions below 1 uses real1, 2
  // uses int2, 3 uses real3, and 4 uses the initial and result texts.
  value_kind = 4;
  real1 = real1_copy = -9876.0;
  int2 = int2_copy = -9876;
  real3 = real3_copy = -9876.0;
  result_text.Clear();
  initial_text.Clear();
  second_flag = false;
}

bool kx_readline_run(CallBackBlock* cb, kx_readline_dialog_par& record) { return kx_readline_dialog(cb, &record); }

namespace {
kx_readline_dialog_par Asking(const TXString& title, const TXString& prompt, const TXString& help, int16_t kind) {
  kx_readline_dialog_par r;
  r.reset();
  r.title_text = title;
  r.prompt_text = prompt;
  r.help_id = help;
  r.value_kind = kind;
  return r;
}
}  // namespace

// text is both the proposal and the answer, and stays as it was when the dialog returns false. The
// integer and number functions treat value in the same way.
bool kx_readline_text(CallBackBlock* cb, const TXString& title, const TXString& prompt, TXString& text,
                      const TXString& help, bool flag) {
  kx_readline_dialog_par r = Asking(title, prompt, help, 4);
  r.initial_text = text;
  r.flag = flag;
  const bool ok = kx_readline_run(cb, r);
  if (ok) text = r.result_text;
  return ok;
}

bool kx_readline_text(CallBackBlock* cb, const TXString& title, const TXString& prompt, TXString& text,
                      const TXString& help) {
  return kx_readline_text(cb, title, prompt, text, help, false);
}

bool kx_readline_integer(CallBackBlock* cb, const TXString& title, const TXString& prompt, int32_t& value,
                         const TXString& help) {
  kx_readline_dialog_par r = Asking(title, prompt, help, 2);
  // The start value goes into both members of the pair, but the answer is read from int2 alone.
  r.int2 = r.int2_copy = value;
  const bool ok = kx_readline_run(cb, r);
  if (ok) value = r.int2;
  return ok;
}

bool kx_readline_number_kind3(CallBackBlock* cb, const TXString& title, const TXString& prompt, double& value,
                              const TXString& help) {
  kx_readline_dialog_par r = Asking(title, prompt, help, 3);
  r.real3 = r.real3_copy = value;
  const bool ok = kx_readline_run(cb, r);
  if (ok) value = r.real3;
  return ok;
}

bool kx_readline_number_kind1(CallBackBlock* cb, const TXString& title, const TXString& prompt, double& value,
                              const TXString& help) {
  kx_readline_dialog_par r = Asking(title, prompt, help, 1);
  r.real1 = r.real1_copy = value;
  const bool ok = kx_readline_run(cb, r);
  if (ok) value = r.real1;
  return ok;
}

// The texts are assigned one after another, so an output must not be the same object as a later
// input: if oa were b, ob would receive a's text.
void kx_copy_four_texts(const TXString& a, const TXString& b, const TXString& c, const TXString& d, TXString& oa,
                        TXString& ob, TXString& oc, TXString& od) {
  oa = a;
  ob = b;
  oc = c;
  od = d;
}
