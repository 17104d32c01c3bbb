// The KX dialog: definition, modal run, release, the open-dialog stack and
// name registry, the event dispatcher, the focus stack and enabling.
#include "kx/kxlmdialog.h"
#include "ydfc/objects/YDRecordFormatObj.h"

#include "kx/kxtreelist.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "kx/kxdebug.h"
#include "kx/kxdlgsupport.h"
#include "kx/kxpointlist.h"
#include "kx/kxnumeric.h"
#include "kx/kxgeom2d.h"
#include "kx/kxpsarray.h"
#include "kx/kxattrgroups.h"
#include "kx/kxstorybound.h"
#include "kx/kxviewpopups.h"
#include "kx/kxhoststate.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstringvalues.h"

namespace {


// The plug-in-wide stack of open KX dialogs.
struct OpenDialogs {
  // The count is also the index of the next free place; the open dialog on top is at count - 1.
  int32_t count = 0;
  kx_lm_dlg* dialogs[30] = {};
};
OpenDialogs& Open() {
  // Being local and static, the stack is made at its first use, so it does not depend on the order
  // in which global objects are set up.
  static OpenDialogs open;
  return open;
}

// A text that begins with a minus sign counts as not given, just like an empty one. run uses this
// to decide which names its error message can show.
bool Given(const TXString& s) { return !s.IsEmpty() && s.GetAt(size_t(0)) != u'-'; }

// The leading decimal digits of a text as a number. Layout resources are
// numbered in 16 bits: a larger number names none, and cut to 16 bits it
// would open another dialog's layout (79537 would be 14001), so it counts
// as no number and the text is taken as a file name.
int32_t LeadingNumber(const TXString& s) {
  // The value is checked after each digit, so it cannot overflow however long the text is. "120/a"
  // gives 120, "a120" gives 0 because it does not start with a digit, and "32768" gives 0 because
  // it is too large.
  int64_t v = 0;
  for (size_t i = 0; i < s.GetLength(); ++i) {
    const char16_t c = s.GetAt(i);
    if (c < u'0' || c > u'9') break;
    v = v * 10 + (c - u'0');
    if (v > 32767) return 0;
  }
  return int32_t(v);
}

}  // namespace

// ---- definition and name registry ----

TXString kx_dlg_def::clean_name(const TXString& in) {
  TXString out;
  for (size_t i = 0; i < in.GetLength(); ++i) {
    const char16_t c = in.GetAt(i);
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const bool digit = c >= u'0' && c <= u'9';
    // Letters outside A to Z are dropped along with spaces and punctuation. A digit is dropped
    // only at the first place of the input: "12ab" becomes "2ab", and "a 1/b" becomes "a1/b".
    if (letter || c == u'/' || (digit && i > 0)) out += c;
  }
  return out;
}

void kx_show_dialog_alloc_error(const kx_dlg_def& def) {
  kxerror error(TXString(kKXErrors), TXString("k_kx_dialog_could_not_be_allocated"));
  // Empty names are shown as question marks, so the message keeps both of its parameters.
  error.add_param(def.s[kx_dlg_def::kName].IsEmpty() ? TXString("???") : def.s[kx_dlg_def::kName]);
  error.add_param(def.s[kx_dlg_def::kLayout].IsEmpty() ? TXString("???") : def.s[kx_dlg_def::kLayout]);
  error.show(gHostCallBack);
}

bool kx_name_registry::add(const TXString& name) {
  // The result is true only when a new name was entered. Empty or overlong names, known names and
  // a full table all give false, so false alone does not mean that the name is missing.
  if (name.IsEmpty() || name.GetLength() > 255) return false;
  for (int32_t i = 0; i < fCount; ++i)
    if (fEntries[size_t(i)].name.Equal(name)) {
      // The count tells how often a name was added again after its first entry, which starts at 0.
      // It stops at 32000 and so cannot run over.
      if (fEntries[size_t(i)].count < 32000) ++fEntries[size_t(i)].count;
      return false;
    }
  if (fCount >= 10) return false;
  fEntries[size_t(fCount)] = kx_name_entry{0, name};
  ++fCount;
  return true;
}

bool kx_name_registry::add_entry(const kx_name_entry& entry) {
  if (entry.name.IsEmpty() || entry.name.GetLength() > 255) return false;
  for (int32_t i = 0; i < fCount; ++i)
    if (fEntries[size_t(i)].name.Equal(entry.name)) {
      // For a known name only the stored count goes up by one; the count in the entry passed in is
      // not used. A new entry is taken with the count it brings.
      if (fEntries[size_t(i)].count < 32000) ++fEntries[size_t(i)].count;
      return false;
    }
  if (fCount >= 10) return false;
  fEntries[size_t(fCount++)] = entry;
  return true;
}

const TXString* kx_name_registry::find(const TXString& name) const {
  // The pointer leads into the table itself. It must not be kept over a remove or clear, which
  // overwrite entries in place.
  for (int32_t i = 0; i < fCount; ++i)
    if (fEntries[size_t(i)].name.Equal(name)) return &fEntries[size_t(i)].name;
  return nullptr;
}

void kx_name_registry::remove(const TXString& name) {
  if (name.IsEmpty()) return;
  for (int32_t i = 0; i < fCount; ++i)
    if (fEntries[size_t(i)].name.Equal(name)) {
      // The last entry moves into the gap, so the table stays dense but its order changes. If the
      // entry is itself the last, it is copied onto itself and then cleared. The name goes
      // whatever its count is.
      fEntries[size_t(i)] = fEntries[size_t(fCount - 1)];
      fEntries[size_t(fCount - 1)] = kx_name_entry();
      --fCount;
      return;
    }
}

void kx_name_registry::clear() {
  for (auto& e : fEntries) e = kx_name_entry();
  fCount = 0;
}

kx_name_registry& kx_dialog_names() {
  // One registry serves all dialogs for as long as the plug-in is loaded, which is how a dialog
  // can tell whether its name was entered before.
  static kx_name_registry names;
  return names;
}

// ---- construction and release ----

kx_lm_dlg::kx_lm_dlg() {
  // -1 marks the unused places here and in the tables below, since 0 could be taken for a real
  // number.
  for (auto& g : m_radio_groups) g = {-1, -1, -1};
  m_standard_sizes.fill(-1);
  for (auto& link : m_links) link = {-1, -1, -1};
  // Clamped into the three modes: a larger number is the last one.
  m_unit_mode = kx_string_value_int_nr(gHostCallBack, TXString(kKXLocalizingStrings), 2, 1, 3);
  {
    EventGuard guard(*this);
    OpenDialogs& open = Open();
    if (open.count >= 0 && open.count < 30) {
      if (open.count == 0)
        for (auto*& d : open.dialogs) d = nullptr;
      // A dialog joins the stack when it is constructed, not when it runs, so it can be the
      // current dialog before its layout exists.
      open.dialogs[open.count] = this;
    }
    ++open.count;
  }
  // Until the set-up event has run, the dispatcher ignores control events, OK and Cancel.
  m_ready = false;
  m_in_event = false;
  m_host = gHostCallBack;
}

// release_all may have been called before. A second call finds empty tables and m_valid at 0, so
// it does not take another dialog off the stack.
kx_lm_dlg::~kx_lm_dlg() { release_all(); }

void kx_lm_dlg::release_all() {
  delete_custom_controls();
  remove_temporary_resources();
  m_temporary.reset();
  // Every group table and its count, so that a dialog released early holds
  // nothing a later event could reach.
  auto empty = [](auto& table, int32_t& count) {
    // The loop covers the whole table and not only the counted part. The records are freed and the
    // count is set to 0, so the group searches find nothing afterwards.
    for (auto& p : table) p.reset();
    count = 0;
  };
  empty(m_pulldowns, m_pulldown_count);
  empty(m_class_groups, m_class_group_count);
  empty(m_class_popups, m_class_popup_count);
  // The links name class groups by key and hold no memory, so resetting the count is enough.
  m_link_count = 0;
  m_class_list.reset();
  empty(m_record_pairs, m_record_pair_count);
  empty(m_layer_popups, m_layer_popup_count);
  m_layer_ps_array.reset();
  empty(m_wall_style_popups, m_wall_style_popup_count);
  m_wall_style_folders_searched = 0;
  m_wandstil_ps_array.reset();
  m_wandstil_vorgaben_ps_array.reset();
  empty(m_opacity_groups, m_opacity_group_count);
  empty(m_view_popups, m_view_popup_count);
  empty(m_text_align_groups, m_text_align_group_count);
  empty(m_line_spacing_groups, m_line_spacing_group_count);
  empty(m_reserved_groups, m_reserved_group_count);
  empty(m_mode_popups, m_mode_popup_count);
  empty(m_story_bounds, m_story_bound_count);
  empty(m_font_groups, m_font_group_count);
  m_font_list.reset();
  empty(m_location_groups, m_location_group_count);
  empty(m_numbering_groups, m_numbering_group_count);
  empty(m_text_color_groups, m_text_color_group_count);
  empty(m_line_groups, m_line_group_count);
  empty(m_fill_groups, m_fill_group_count);
  for (auto& t : m_trees) t.reset();
  m_forward_entries.reset();
  m_forward_entry_count = 0;
  m_item_rects.reset();
  m_dimensions.reset();
  // Images of a dialog that never reached its set-down go with it too.
  delete_preview_symbols();
  EventGuard guard(*this);
  OpenDialogs& open = Open();
  if (m_valid == kKXDialogValid && open.count >= 1 && open.count <= 30) {
    // The top entry is removed without a look at whose it is. Dialogs must therefore be released
    // in the reverse order of their construction.
    open.dialogs[open.count - 1] = nullptr;
    --open.count;
  }
  // This marks the dialog as released: the stack is not reduced a second time, and
  // kx_current_dialog no longer accepts it.
  m_valid = 0;
}

kx_lm_dlg* kx_lm_dlg::kx_current_dialog() {
  OpenDialogs& open = Open();
  // Only the top entry is looked at. If it is empty or no longer valid the answer is null; the
  // dialogs below it are not tried.
  if (open.count < 1 || open.count > 30) return nullptr;
  kx_lm_dlg* top = open.dialogs[open.count - 1];
  return top && top->m_valid == kKXDialogValid ? top : nullptr;
}

void kx_lm_dlg::set_definition(const kx_dlg_def& def) {
  bool a = false, b = false, c = false;
  // Holding the three keys that GetKeyFlags reports while a dialog is being defined brings up the
  // version information.
  if (gSDK) gSDK->GetKeyFlags(a, b, c);
  if (a && b && c) kx_show_version_info();
  m_host = gHostCallBack;
  m_definition = def;
  m_layout_name = def.s[kx_dlg_def::kLayout];
  m_text_table = def.s[kx_dlg_def::kTextTable];
  m_help_table = def.s[kx_dlg_def::kHelpTable];
  m_registry_name = def.s[kx_dlg_def::kHelpID];
  // An empty help ID in the definition leaves a help ID set earlier in force.
  if (!m_registry_name.IsEmpty()) m_help_id = m_registry_name;
  SetSavedSettingsTag(def.s[kx_dlg_def::kCategory], def.s[kx_dlg_def::kName]);
  // create_layout looks at this mark, so the definition has to be set before the layout is
  // created.
  m_definition_set = true;
  const size_t n = m_registry_name.GetLength();
  if (n >= 1 && n <= 255) {
    const int16_t before = kx_dialog_names().count();
    // The name is added here as a side effect. m_first_showing becomes true only if the name was
    // not yet in the registry and there was room for it; a known name has its count raised
    // instead.
    m_first_showing = kx_dialog_names().add(m_registry_name) && kx_dialog_names().count() > before;
  }
}

bool kx_lm_dlg::create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                              const TXString& helpTable) {
  // A layout text that starts with a number, such as "12001", is opened as a resource; one such as
  // "forms/sort" gives 0 and is opened as a file path.
  const int32_t number = LeadingNumber(layout);
  bool ok = false;
  if (number != 0) {
    ok = CreateDialogLayoutFromRsrc(int16_t(number));
  } else {
    const std::string path = layout.GetStdString();
    ok = CreateDialogLayoutFromYDR(path.c_str());
  }
  if (!ok) return false;
  // The dialog ID exists only once the layout has been created. After a failure the stored host,
  // names and ID stay as they were.
  m_dialog_id = GetDialogID();
  m_host = host;
  m_layout_name = layout;
  m_text_table = textTable;
  m_help_table = helpTable;
  // A dialog never given its definition must not run: with the SDK's own id
  // at 0 the run stops and reports it.
  if (!m_definition_set) fControlID = 0;
  return true;
}

bool kx_lm_dlg::CreateDialogLayout() {
  const bool ok = create_layout(m_host, m_layout_name, m_text_table, m_help_table);
  // The derived dialog's hook is called after the ID and the table names are stored, so it can use
  // them.
  if (ok) on_layout_created();
  return ok;
}

int32_t kx_lm_dlg::run() {
  const int32_t result = RunDialogLayout(TXString(m_definition.s[kx_dlg_def::kHelpID]));
  // A result of 0 means that the dialog did not run. The cause is shown here, so the caller need
  // not report it again.
  if (result == 0) {
    const TXString& title = m_definition.s[kx_dlg_def::kTitleIndex];
    kxerror error;
    TXString titleText;
    if (Given(m_text_table) && Given(title))
      kx_get_string_nr(m_host, titleText, m_text_table, int16_t(title.atoi()));
    // The message depends on what is known of the dialog: title and layout name, layout name
    // alone, title alone or neither. The title is looked up in the text table by its number, so it
    // needs both the table and the index.
    if (Given(m_layout_name) && Given(m_text_table) && Given(title)) {
      error.set(TXString(kKXErrors), 8);
      error.add_param(titleText);
      error.add_param(m_layout_name);
    } else if (Given(m_layout_name)) {
      error.set(TXString(kKXErrors), 32);
      error.add_param(m_layout_name);
    } else if (Given(m_text_table) && Given(title)) {
      error.set(TXString(kKXErrors), 41);
      error.add_param(titleText);
    } else {
      error.set(TXString(kKXErrors), 40);
    }
    error.show(m_host);
    return 0;
  }
  // With result 2 the name entered by this dialog is taken out again, so the next dialog of that
  // name counts as a first showing. A name that was there before stays.
  if (result == 2 && m_first_showing && !m_registry_name.IsEmpty()) kx_dialog_names().remove(m_registry_name);
  return result;
}

void kx_lm_dlg::attach(CallBackBlock* host, int32_t dialog, const TXString& layout, const TXString& textTable,
                       const TXString& helpTable) {
  // This ties the object to a dialog that exists already, in place of create_layout. Both the
  // object's own ID and the SDK's are set, because the calls in this class use the former and the
  // base class the latter.
  m_host = host;
  m_dialog_id = dialog;
  fControlID = dialog;
  m_layout_name = layout;
  m_text_table = textTable;
  m_help_table = helpTable;
}

void kx_lm_dlg::get_dialog_title(TXString& out) {
  if (gSDK) gSDK->GetControlText(m_dialog_id, m_dialog_id, out);
}

void kx_lm_dlg::set_dialog_title(const TXString& title) {
  if (gSDK) gSDK->SetControlText(m_dialog_id, m_dialog_id, title);
}

bool kx_lm_dlg::get_saved_int(const TXString& name, int32_t* value) {
  TXString text;
  const bool found = GetSavedSettingValue(name, text);
  // A missing setting gives -9876. A stored value could be the same number, so the return value is
  // what tells the two apart. The value pointer may be null if only that is wanted.
  if (value) *value = found ? text.atoi() : -9876;
  return found;
}

void kx_lm_dlg::set_saved_int(const TXString& name, int32_t value) {
  SetSavedSettingValue(name, TXString::FromInt64(value));
}

bool kx_lm_dlg::has_control(int32_t item) const { return item >= 1 && FindControl(item) != nullptr; }

void kx_lm_dlg::attach_control(YDFC::YDUI::YDControl* control) {
  if (!control) return;
  YDFC::YDUI::YDControl* holder = FindControl(control->GetControlID());
  // An item number that another control holds is left to that control, and the new one is not
  // attached.
  if (holder && holder != control) return;
  control->SetParentDialog(this);
  control->OnControlAttached();
  ReservedDialog62();
  // A control that the dialog knows already is attached again but not registered a second time.
  if (!holder) RegisterControl(control, false);
}

void kx_lm_dlg::set_help_id(const TXString& id) {
  m_help_id = id;
  // The ID is stored in any case. Before the dialog has an ID the help context cannot be set, and
  // the set-up event does it later from the stored value.
  if (m_dialog_id > 0 && !id.IsEmpty()) SetContextText(id);
}

void kx_lm_dlg::host_item_request(int32_t item) {
  if (item < 1 || !m_host || !gSDK) return;
  EventGuard guard(*this);
  // The host gets the dialog and the item as two consecutive integers, in this order.
  int32_t block[2] = {m_dialog_id, item};
  gSDK->HostRequest(3901, block, nullptr);
}

// ---- senders ----

void kx_lm_dlg::dispatch_and_report(kx_dlg_event& event) {
  // handle_event may change the item, for instance to 0 when OK or Cancel is refused. The code has
  // to be reported after it, or the refused button would still reach the SDK.
  handle_event(event);
  SetPendingItemCode(event.item);
}

void kx_lm_dlg::OnSetUpEvent() {
  // The base class goes first. After it the step is turned into an event with a special item
  // number, so that set-up, set-down, OK and Cancel take the same way through handle_event as the
  // controls.
  YDDialog::OnSetUpEvent();
  kx_dlg_event e;
  e.item = kKXEventSetUp;
  e.dialog = this;
  dispatch_and_report(e);
}

void kx_lm_dlg::OnSetDownEvent() {
  YDDialog::OnSetDownEvent();
  kx_dlg_event e;
  e.item = kKXEventSetDown;
  e.dialog = this;
  dispatch_and_report(e);
}

void kx_lm_dlg::OnDefaultButtonEvent() {
  YDDialog::OnDefaultButtonEvent();
  kx_dlg_event e;
  e.item = YDFC::YDUI::kDialogItemOK;
  e.dialog = this;
  dispatch_and_report(e);
}

void kx_lm_dlg::OnCancelButtonEvent() {
  YDDialog::OnCancelButtonEvent();
  kx_dlg_event e;
  e.item = YDFC::YDUI::kDialogItemCancel;
  e.dialog = this;
  dispatch_and_report(e);
}

void kx_lm_dlg::PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& args) {
  kx_dlg_event e;
  e.dialog = this;
  // A notification with a negative code travels as a negative item: control 12 becomes -12. The
  // built-in groups skip such items, while the list browsers take them under the positive number.
  e.item = controlID > 0 && args.IsNegativeCode() ? -controlID : controlID;
  e.data = args.GetEventDataPointer();
  e.value = args.GetEventData();
  e.args = args;
  // A derived dialog can stop an event here. It then reaches neither the dispatcher nor the
  // pending item code.
  if (!pre_dispatch(e)) return;
  dispatch_and_report(e);
  // The handlers after this one see the item the dispatch settled on.
  if (!args.IsNegativeCode()) args.SetControlID(e.item);
}

// ---- the dispatcher ----

bool kx_lm_dlg::handle_event(kx_dlg_event& event) {
  // An event raised while another is being handled is dropped. Setting controls from within a
  // handler would otherwise start the handlers again.
  if (m_in_event) return false;
  EventGuard guard(*this);
  bool done = false;
  if (event.item == YDFC::YDUI::kDialogItemOK && m_ready) {
    done = true;
    // The window size is stored even when OK is refused. The refusal itself is passed on by
    // setting the item to 0, which keeps the dialog open.
    const bool ok = on_ok(event);
    if (m_size_memory > 0) m_size_safer.transfer(m_host, true, m_dialog_id);
    if (!ok) event.item = 0;
  } else if (event.item == YDFC::YDUI::kDialogItemCancel && m_ready) {
    done = true;
    if (m_size_memory > 0) m_size_safer.transfer(m_host, true, m_dialog_id);
    if (!on_cancel()) event.item = 0;
  } else if (event.item == kKXEventSetUp) {
    done = true;
    SetContextText(m_help_id);
    // The stored size is applied only if on_setup succeeds and the dialog keeps its size. The list
    // browsers take their starting sizes from the dialog after that.
    if (on_setup() && m_size_memory > 0) {
      m_size_safer.transfer(m_host, false, m_dialog_id);
      seed_list_browser_sizes();
    }
    // This is set last, so control changes made during on_setup are not answered as user events.
    // It is set even when on_setup reports failure.
    m_ready = true;
  } else if (event.item == kKXEventSetDown && m_ready) {
    on_setdown();
    // The objects the fill groups marked as temporary go with the dialog,
    // once for each group.
    for (int32_t i = 0; i < m_fill_group_count; ++i) kx_marker_purge(m_host);
    return true;
  }
  // OK, Cancel and set-up end here and are not passed to on_item_event. Events that arrive before
  // the set-up are swallowed, yet still count as processed.
  if (done || !m_ready) return true;
  bool offer = true;
  if (event.item == kKXEvent12608) {
    on_event_12608(event);
    resize_list_browsers();
    event.handled = true;
  }
  // The built-in control groups keep their state before the dialog hears
  // of the change; they answer control events only.
  if (event.item > 0 && !on_class_group_event(event) && !on_layer_popup_event(event) &&
      !on_wall_style_popup_event(event) && !on_opacity_event(event) && !on_story_bound_event(event) &&
      !on_mode_popup_event(event) && !on_view_popup_event(event) && !on_record_popup_event(event) &&
      !on_line_group_event(event) && !on_fill_group_event(event) && !on_font_event(event) &&
      !on_text_color_group_event(event) && !on_text_align_event(event) && !on_line_spacing_event(event) &&
      !on_numbering_event(event) && !on_location_event(event))
    on_tree_list_event(event);
  // Registered list browsers (also for negative host codes).
  const int32_t id = event.item < 0 ? -event.item : event.item;
  // For a list browser the item becomes positive from here on, so the dialog sees one number for
  // both kinds of host codes.
  if (kx_list_browser_entry* list = find_list_browser(id)) {
    event.item = id;
    int32_t type = 0, row = -1, column = -1;
    // If the host has no details or gives type 0, the event goes on with the kind and row it came
    // with.
    if (JD_GetListBrowserEventInfo(m_host, m_dialog_id, id, &type, &row, &column) && type != 0) {
      event.kind = type;
      event.set_row(row);
      event.column = column;
      offer = true;
      // Clicks in cells and on headers reach the dialog only when it asked
      // for them.
      if (type == -3 || type == -2) offer = list->flag != 0;
    }
  }
  // These two kinds need the dialog's consent: unless accept_item agrees, neither on_item_event
  // nor the forwarding takes place. Other kinds do not ask.
  if ((event.kind == -113 || event.kind == -111) && (!offer || !accept_item(event.item))) return true;
  if (offer) {
    // The row in the control can differ from the index of the entry, for example after sorting, so
    // the index is worked out before the dialog hears of the event.
    if (find_list_browser(event.item)) event.list_index = get_row_number(event.item, event.row());
    on_item_event(event);
    // Forwarded items hear of the event after the dialog.
    dispatch_forward_entry(event);
  }
  return true;
}

// ---- focus stack ----

void kx_lm_dlg::push_focus() {
  if (m_ind_focus_stack >= 0 && m_ind_focus_stack <= 9) {
    // The focus is saved at the current depth, and pop_focus reads it from the same place after
    // counting down. Each push needs its pop on every way out of a method.
    kx_save_focus(m_focus_stack[size_t(m_ind_focus_stack)], m_host, m_dialog_id);
  } else {
    kx_debug_output(TXString("FEHLER: kx_lm_dlg::push_focus 1 : m_ind_focus_stack = ") +
                    TXString::FromInt64(m_ind_focus_stack) + "\n");
  }
  ++m_ind_focus_stack;
  // Nine pushes may be open at once. The tenth is saved at place 9 and raises the depth to 10,
  // which empties the whole stack; the pops still due then find no saved focus.
  if (m_ind_focus_stack >= 10) {
    kx_debug_output(TXString("FEHLER: kx_lm_dlg::push_focus 2 : m_ind_focus_stack = ") +
                    TXString::FromInt64(m_ind_focus_stack) + "\n");
    reset_focus_stack();
  }
}

void kx_lm_dlg::pop_focus() {
  // Counting down comes first, because the depth points one past the last saved entry. A pop
  // without a push gives -1, is logged and puts the stack back to empty.
  --m_ind_focus_stack;
  if (m_ind_focus_stack < 0) {
    kx_debug_output(TXString("FEHLER: kx_lm_dlg::pop_focus 1 : m_ind_focus_stack = ") +
                    TXString::FromInt64(m_ind_focus_stack) + "\n");
    reset_focus_stack();
    return;
  }
  if (m_ind_focus_stack <= 9) {
    kx_restore_focus(m_focus_stack[size_t(m_ind_focus_stack)], m_host, m_dialog_id, !m_ready);
  } else {
    kx_debug_output(TXString("FEHLER: kx_lm_dlg::pop_focus 2 : m_ind_focus_stack = ") +
                    TXString::FromInt64(m_ind_focus_stack) + "\n");
  }
}

void kx_lm_dlg::reset_focus_stack() {
  m_ind_focus_stack = 0;
  for (auto& e : m_focus_stack) e.reset();
}

KDObjectHandle kx_lm_dlg::get_item_image(int32_t item) const {
  // The handle returned still belongs to the dialog and becomes invalid when its preview symbols
  // are deleted.
  if (item < 1) return nullptr;
  for (const auto& [id, symbol] : m_preview_symbols)
    if (id == item) return symbol;
  return nullptr;
}

// The preview symbols are the dialog's own: made under names no other object
// had, shown only in its controls. They leave the document with the dialog.
void kx_lm_dlg::delete_preview_symbols() {
  std::vector<std::pair<int32_t, KDObjectHandle>> symbols;
  // The list is moved to a local one first, so the dialog holds no handle while the objects are
  // being deleted, and a second call finds nothing to delete.
  symbols.swap(m_preview_symbols);
  if (!gSDK) return;
  for (const auto& [item, symbol] : symbols)
    if (symbol) gSDK->DeleteObject(symbol, false);
}

void kx_lm_dlg::restore_active_layer(KDObjectHandle layer) { kx_set_active_layer_if_other(layer); }

void kx_dlg_show_parameter_name(int32_t dialog, KDObjectHandle format, int32_t item) {
  // The upper limit keeps the item within the 16 bits to which it is cut when the field name is
  // asked for.
  if (!format || !gSDK || item < 1 || item > INT16_MAX) return;
  // The item id is the host's own field index, counted from 1.
  TFormatHandler handler(format);
  if (!handler.IsParametricFormat()) return;
  TXString field;
  if (!handler.GetFieldName(int16_t(item), field) || field.IsEmpty()) return;
  TXString formatName, localised;
  gSDK->GetObjectName(format, formatName);
  // Without a localised name the control keeps the text it has, and the field's internal name is
  // not shown.
  if (!gSDK->GetLocalizedParameterName(formatName, field, localised) || localised.IsEmpty()) return;
  gSDK->SetControlTextEx(dialog, item, localised, 0);
}

void md_update_symbolpreview(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& name,
                             const kx_symbol_preview& preview) {
  if (!host || dialog < 1 || item < 1 || !gSDK) {
    kx_debug_output(TXString("!!!!FEHLER md_update_symbolpreview: cbp = ") +
                    TXString::FromInt64(int32_t(reinterpret_cast<intptr_t>(host))) +
                    ", dlg_id = " + TXString::FromInt64(dialog) + ", item = " + TXString::FromInt64(item) + "\n");
    return;
  }
  // An empty name empties the preview.
  gSDK->UpdateSymbolDisplay(dialog, item, name, &preview);
}

void md_update_symbolpreview(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& name) {
  md_update_symbolpreview(host, dialog, item, name, kx_symbol_preview());
}

void md_update_symbolpreview(CallBackBlock* host, int32_t dialog, int32_t item, KDObjectHandle symbol) {
  TXString name;
  // A null symbol leaves the name empty, which clears the preview in the call below.
  if (symbol && gSDK) gSDK->GetObjectName(symbol, name);
  md_update_symbolpreview(host, dialog, item, name);
}

namespace {
// A curve point stands for no point when it holds the marker of the
// unused places, (1e100, 1e100), or the undefined value.
bool CurvePointGiven(const WorldPt& p) { return p.x < 1e99 && p.y < 1e99 && kx_point_is_defined(p); }
}  // namespace

void kx_polyline_add_curve_points(wp_liste& polyline, const WorldPt* points, int16_t n) {
  // Fewer than two points add nothing, since the first two are used without a further test.
  if (!points || n < 2) return;
  auto add = [&](const WorldPt& p) {
    if (CurvePointGiven(p)) polyline.add(p);
  };
  add(points[0]);
  add(points[1]);
  // The midpoint is added only if both ends are real, as a mean with a marker would be no point of
  // the curve. For (0, 0) and (4, 2) it is (2, 1).
  if (CurvePointGiven(points[0]) && CurvePointGiven(points[1]))
    add(kx_point((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2));
  // The points between the second and the last are added twice. Four points P0 to P3 give P0, P1,
  // the midpoint of P0 and P1, P2, P2, P3; with three points the loop does not run.
  for (int16_t i = 2; i <= n - 2; ++i) {
    add(points[i]);
    add(points[i]);
  }
  add(points[n - 1]);
}

void kx_polyline_add_curve_points(wp_liste& polyline, std::initializer_list<std::pair<double, double>> yx) {
  const size_t n = yx.size();
  // The upper limit is the size of the local array. With fewer than 3 or more than 8 pairs the
  // polyline stays unchanged.
  if (n < 3 || n > 8) return;
  WorldPt points[8];
  for (WorldPt& p : points) p = kx_point(1e100, 1e100);
  size_t i = 0;
  // The pairs come with y first, while kx_point takes x first, so they are swapped here: {2, 5}
  // becomes x = 5, y = 2.
  for (const auto& [y, x] : yx) points[i++] = kx_point(x, y);
  kx_polyline_add_curve_points(polyline, points, int16_t(n));
}
