// Record-format and field pop-up pairs of the KX dialog: the document's
// record formats in one pull-down, the chosen format's fields in the
// other, with entries for no format and no field, and a chosen name the
// document no longer has kept as a special entry instead of being dropped.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "kx/kxlmdialog.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr const char* kTexts = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";
constexpr int16_t kRecordFormatType = 47;

// The pair's text: the normal index, or the one for plug-in formats only.
TXString PairText(CallBackBlock* cb, const kx_record_field_popup_info& p, int16_t normal, const TXString& name = {}) {
  TXString t;
  // The plug-in texts lie six places after the normal ones: the calls below pass 2 to 7, so a pair
  // for plug-in formats only uses 8 to 13.
  kx_get_string_nr(cb, t, TXString(kTexts), !p.show_normal_formats ? int16_t(normal + 6) : normal);
  if (!name.IsEmpty()) kx_insert_params(t, name);
  return t;
}

}  // namespace

void kx_record_field_popup_info::reset() {
  format.Clear();
  field.Clear();
  format_found = field_found = no_format_chosen = 0;
  format_item = field_item = format_slot = field_slot = key = -1;
  enabled = true;
  // An entry index of -1 means the pop-up does not hold that entry. The readers drop negative
  // choices first, so -1 cannot match a pick.
  missing_format_entry = missing_field_entry = no_format_entry = empty_field_entry = no_formats_entry =
      no_fields_entry = -1;
  missing_format_text.Clear();
  missing_field_text.Clear();
  show_parametric_formats = false;
  show_normal_formats = true;
}

void kx_record_field_popup_info::free_lists() {
  for (auto* list : {&formats, &fields}) {
    if (*list) (*list)->reset();
    list->reset();
  }
}

void kx_record_field_popup_info::collect_formats() {
  if (!formats) formats = std::make_unique<kx_param_array>();
  formats->reset();
  if (!gSDK) return;
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(kRecordFormatType, 0, TXString(), count);
  // The host counts the items of a resource list from 1, so the last index is count itself.
  for (int32_t i = 1; i <= count; ++i) {
    TXString name;
    gSDK->GetResourceListItemName(list, i, name);
    KDObjectHandle f = name.IsEmpty() ? nullptr : gSDK->GetNamedObject(name);
    // Names that lead to no object, or to one of another type, are left out.
    if (!f || gSDK->GetObjectType(f) != kRecordFormatType) continue;
    TFormatHandler handler(f);
    const bool parametric = handler.IsParametricFormat();
    // Each kind of format has its own switch, so a pair can offer normal ones, plug-in ones or
    // both.
    if (parametric ? !show_parametric_formats : !show_normal_formats) continue;
    TXString shown;
    if (parametric) gSDK->GetLocalizedObjectName(name, shown);
    // The internal name is stored beside the shown one, because the pair's format is kept by
    // internal name while the pop-up shows the localized text. An empty localized name falls back
    // to the internal one.
    formats->add_pair(name, shown.IsEmpty() ? name : shown);
  }
  if (!formats->list_error().failed()) formats->sort();
  // Gives the host's list back. A return added between BuildResourceList and this line would leave
  // it allocated.
  gSDK->DeleteResourceList(list);
}

void kx_record_field_popup_info::collect_fields(const TXString& formatName) {
  // Created before the name is looked at, so fill_field_popup can ask for the size even when there
  // is no format.
  if (!fields) fields = std::make_unique<kx_param_array>();
  fields->reset();
  KDObjectHandle f = formatName.IsEmpty() ? nullptr : kx_find_record_format(gHostCallBack, formatName);
  if (!f) return;
  TFormatHandler handler(f);
  const bool parametric = handler.IsParametricFormat();
  const int16_t n = handler.GetNumFields();
  // Fields stay in the order of the format; unlike the formats they are not sorted.
  for (int16_t i = 1; i <= n; ++i) {
    TXString name;
    if (!handler.GetFieldName(i, name) || name.IsEmpty()) continue;
    TXString shown;
    if (parametric && gSDK) gSDK->GetLocalizedParameterName(formatName, name, shown);
    fields->add_pair(name, shown.IsEmpty() ? name : shown);
  }
}

int32_t kx_lm_dlg::register_record_popups(int32_t formatItem, int32_t fieldItem, bool includePluginFormats,
                                          bool pluginFormatsOnly) {
  // A full table refuses even a pair it holds.
  if (m_record_pair_count >= kKXRecordPairs || (formatItem < 0 && fieldItem < 0)) return -9876;
  for (int32_t i = 0; i < m_record_pair_count; ++i) {
    kx_record_field_popup_info* p = m_record_pairs[size_t(i)].get();
    // Both items must match for a pair to count as registered; the call then updates the two
    // switches and returns the old key.
    if (p && p->format_item == formatItem && p->field_item == fieldItem) {
      p->show_parametric_formats = includePluginFormats || pluginFormatsOnly;
      p->show_normal_formats = !pluginFormatsOnly;
      return p->key;
    }
  }
  auto& slot = m_record_pairs[size_t(m_record_pair_count)];
  slot = std::make_unique<kx_record_field_popup_info>();
  kx_record_field_popup_info& p = *slot;
  p.format_item = formatItem;
  p.field_item = fieldItem;
  // Asking for plug-in formats only implies including them: false and true give plug-in formats
  // alone, true and false give both kinds, false twice gives normal ones alone.
  p.show_parametric_formats = includePluginFormats || pluginFormatsOnly;
  p.show_normal_formats = !pluginFormatsOnly;
  p.key = m_record_pair_count;
  // Must follow the two switches, which decide what is collected. The formats are gathered here
  // once, while the fields are gathered anew each time their pop-up is filled.
  p.collect_formats();
  // Finds the registered pull-downs behind the two items. They have to be registered before the
  // pair; otherwise the slots stay -1 and the readers below return without a pick.
  for (int32_t i = 0; i < m_pulldown_count; ++i) {
    const kx_registered_pulldown* r = m_pulldowns[size_t(i)].get();
    if (!r) continue;
    if (formatItem > 0 && r->item == formatItem) p.format_slot = i;
    if (fieldItem > 0 && r->item == fieldItem) p.field_slot = i;
  }
  return m_record_pair_count++;
}

int32_t kx_lm_dlg::find_record_popups(int32_t key) const {
  for (int32_t i = 0; i < m_record_pair_count; ++i)
    if (m_record_pairs[size_t(i)] && m_record_pairs[size_t(i)]->key == key) return i;
  return -1;
}

kx_record_field_popup_info* kx_lm_dlg::record_popups_at(int32_t index) const {
  if (index < 0 || index >= kKXRecordPairs) return nullptr;
  return m_record_pairs[size_t(index)].get();
}

// Lists the formats, then an entry for a lost format, then the one for no format. With three
// formats and a chosen name that is gone, the formats are 0 to 2, the lost one is 3 and selected,
// and no format is 4.
void kx_lm_dlg::fill_format_popup(kx_record_field_popup_info* p) {
  if (!p || p->format_item < 1) return;
  EventGuard guard(*this);
  p->format_found = 0;
  // Cleared before refilling, or an index from the previous filling could match an ordinary format
  // when the pick is read.
  p->missing_format_entry = p->no_format_entry = p->no_formats_entry = -1;
  p->missing_format_text.Clear();
  enable_item(p->format_item, p->enabled != 0);
  show_item(p->format_item, true);
  kx_dlg_delete_all_choices(m_host, m_dialog_id, p->format_item);
  // n is the position of the next entry, so each special entry's index is noted just before it is
  // inserted.
  int16_t n = 0, selected = -1;
  const int32_t count = p->formats ? p->formats->size() : 0;
  for (int32_t i = 0; i < count; ++i) {
    TXString name, text;
    p->formats->get_name(i, name);
    p->formats->get_display_text(i, text);
    if (name == p->format && !p->format.IsEmpty()) {
      selected = n;
      p->format_found = 1;
    }
    JD_InsertChoice(m_host, m_dialog_id, p->format_item, text, n++);
  }
  // Nothing to list and nothing chosen: a single entry says so, and read_format_popup takes it as
  // no pick at all.
  if (count == 0 && p->format.IsEmpty()) {
    p->no_formats_entry = n;
    JD_InsertChoice(m_host, m_dialog_id, p->format_item, PairText(m_host, *p, 2), n++);
  } else if (!p->format_found && !p->format.IsEmpty()) {
    p->missing_format_entry = n;
    // The entry's text is a message with the name put in, so the bare name is kept here for
    // reading it back.
    p->missing_format_text = p->format;
    selected = n;
    JD_InsertChoice(m_host, m_dialog_id, p->format_item, PairText(m_host, *p, 4, p->format), n++);
  }
  // The pop-up then holds just one entry, at position 0.
  if (count == 0 && selected < 0) selected = 0;
  if (count > 0) {
    p->no_format_entry = n;
    JD_InsertChoice(m_host, m_dialog_id, p->format_item, PairText(m_host, *p, 3), n++);
    // Reached with nothing selected only when the chosen format is empty, which is what this entry
    // stands for.
    if (selected < 0) selected = p->no_format_entry;
  }
  if (selected >= 0) JD_SelectChoice(m_host, m_dialog_id, p->format_item, selected, true);
}

void kx_lm_dlg::fill_field_popup(kx_record_field_popup_info* p) {
  if (!p || p->field_item < 1) return;
  EventGuard guard(*this);
  p->field_found = 0;
  p->missing_field_entry = p->empty_field_entry = p->no_fields_entry = -1;
  p->missing_field_text.Clear();
  kx_dlg_delete_all_choices(m_host, m_dialog_id, p->field_item);
  enable_item(p->field_item, p->enabled != 0);
  show_item(p->field_item, true);
  // Depends on the pair's current format, so that has to be read or set before this pop-up is
  // filled.
  p->collect_fields(p->format);
  int16_t n = 0, selected = -1;
  const int32_t count = p->fields->size();
  for (int32_t i = 0; i < count; ++i) {
    TXString name, text;
    p->fields->get_name(i, name);
    p->fields->get_display_text(i, text);
    if (name == p->field && !p->field.IsEmpty()) {
      selected = n;
      p->field_found = 1;
    }
    JD_InsertChoice(m_host, m_dialog_id, p->field_item, text, n++);
  }
  if (count == 0) {
    if (p->field.IsEmpty()) {
      p->no_fields_entry = n;
      JD_InsertChoice(m_host, m_dialog_id, p->field_item, PairText(m_host, *p, 5), n++);
    }
    // Without fields, position 0 is either the entry for no fields or, if a name is kept, the
    // entry for the missing field added below.
    selected = 0;
  } else if (!p->field_found && p->field.IsEmpty()) {
    // Offered only while no field is chosen; once a listed field is picked, the next filling
    // leaves this entry out.
    p->empty_field_entry = n;
    selected = n;
    JD_InsertChoice(m_host, m_dialog_id, p->field_item, PairText(m_host, *p, 6), n++);
  }
  if (!p->field_found && !p->field.IsEmpty()) {
    p->missing_field_entry = n;
    p->missing_field_text = p->field;
    // With four fields and a lost name, the entry lands at 4 and is selected, so the user sees the
    // old name instead of the first field.
    if (selected < 0 || count == 0) selected = n;
    JD_InsertChoice(m_host, m_dialog_id, p->field_item, PairText(m_host, *p, 7, p->field), n++);
  }
  if (selected >= 0 && selected < n) JD_SelectChoice(m_host, m_dialog_id, p->field_item, selected, true);
}

// Turns the pick back into an internal name. On an early return the stored format stays as it was,
// with both flags at 0.
void kx_lm_dlg::read_format_popup(kx_record_field_popup_info* p) {
  if (!p || !p->enabled || p->format_item < 1) return;
  p->format_found = p->no_format_chosen = 0;
  if (p->no_formats_entry >= 0) return;
  // The pick is the registered pull-down's; a pull-down the dialog did not
  // register reads nothing.
  if (p->format_slot < 0) return;
  const int32_t selected = get_registered_choice(p->format_slot);
  if (selected < 0) return;
  // The special entries are told apart by position and handled first, since their texts are
  // messages and not names of formats.
  if (selected == p->missing_format_entry) {
    p->format = p->missing_format_text;
  } else if (selected == p->no_format_entry) {
    p->format.Clear();
    p->no_format_chosen = 1;
    // Leaves format_found at 0, so picking no format differs from picking one by both flags.
    return;
  } else {
    TXString text;
    JD_GetChoiceText(m_host, m_dialog_id, p->format_item, int16_t(selected), text);
    const int i = p->formats ? p->formats->find_display_text(text) : -1;
    // Changes the shown text to the internal name; a text that is not in the list is kept as it
    // stands.
    if (i >= 0) p->formats->get_name(i, text);
    p->format = text;
  }
  // Set for the lost format's entry too: after reading, the flag says that a pick was taken, while
  // after filling it says that the list holds the name.
  p->format_found = 1;
}

void kx_lm_dlg::read_field_popup(kx_record_field_popup_info* p) {
  if (!p || !p->enabled || p->field_item < 1) return;
  p->field_found = 0;
  if (p->no_fields_entry >= 0) return;
  if (p->field_slot < 0) return;
  const int32_t selected = get_registered_choice(p->field_slot);
  if (selected < 0) return;
  if (selected == p->missing_field_entry) {
    p->field = p->missing_field_text;
  } else if (selected == p->empty_field_entry) {
    // An empty field counts as a pick, so field_found still becomes 1 below; there is no separate
    // flag as there is for no format.
    p->field.Clear();
  } else {
    TXString text;
    JD_GetChoiceText(m_host, m_dialog_id, p->field_item, int16_t(selected), text);
    const int i = p->fields ? p->fields->find_display_text(text) : -1;
    if (i >= 0) p->fields->get_name(i, text);
    p->field = text;
  }
  p->field_found = 1;
}

void kx_lm_dlg::read_record_popups(kx_record_field_popup_info* p) {
  if (!p || !p->enabled) return;
  read_format_popup(p);
  read_field_popup(p);
}

// Copies only the names and flags, so out keeps its own items and lists. For an unknown key or a
// disabled pair it stays untouched.
void kx_lm_dlg::get_record_popups(int32_t key, kx_record_field_popup_info& out) {
  const int32_t i = find_record_popups(key);
  if (i < 0) return;
  kx_record_field_popup_info* p = m_record_pairs[size_t(i)].get();
  if (!p->enabled) return;
  read_record_popups(p);
  out.format = p->format;
  out.field = p->field;
  out.format_found = p->format_found;
  out.field_found = p->field_found;
  out.no_format_chosen = p->no_format_chosen;
}

void kx_lm_dlg::set_record_popups(int32_t key, const kx_record_field_popup_info& value) {
  const int32_t i = find_record_popups(key);
  if (i < 0) return;
  kx_record_field_popup_info* p = m_record_pairs[size_t(i)].get();
  p->format = value.format;
  p->field = value.field;
  // Filling a pop-up works out its found flag again, so the copied flags last only where that
  // pop-up does not exist.
  p->format_found = value.format_found;
  p->field_found = value.field_found;
  p->no_format_chosen = value.no_format_chosen;
  // The format pop-up goes first, in the order the user works; the field pop-up needs only the
  // format name stored above.
  fill_format_popup(p);
  fill_field_popup(p);
}

void kx_lm_dlg::enable_record_popups(int32_t key, bool on) {
  const int32_t i = find_record_popups(key);
  if (i < 0) return;
  kx_record_field_popup_info* p = m_record_pairs[size_t(i)].get();
  p->enabled = on ? 1 : 0;
  push_focus();
  if (p->format_item > 0) enable_item(p->format_item, on);
  if (p->field_item > 0) enable_item(p->field_item, on);
  pop_focus();
}

void kx_lm_dlg::show_record_popups(int32_t key, bool on) {
  const int32_t i = find_record_popups(key);
  if (i < 0) return;
  kx_record_field_popup_info* p = m_record_pairs[size_t(i)].get();
  // A hidden pair is out of use: its pull-downs are not read meanwhile.
  p->enabled = on;
  push_focus();
  if (p->format_item > 0) show_item(p->format_item, on);
  if (p->field_item > 0) show_item(p->field_item, on);
  pop_focus();
}

bool kx_lm_dlg::on_record_popup_event(kx_dlg_event& event) {
  if (event.item < 1) return false;
  for (int32_t i = 0; i < m_record_pair_count; ++i) {
    kx_record_field_popup_info* p = m_record_pairs[size_t(i)].get();
    if (!p || (p->format_item != event.item && p->field_item != event.item)) continue;
    EventGuard guard(*this);
    if (p->enabled) {
      if (event.item == p->format_item) {
        read_format_popup(p);
        // The new format brings other fields. The stored field name is kept, so if the new format
        // lacks it, it appears as the missing entry.
        fill_field_popup(p);
      } else {
        read_field_popup(p);
      }
    }
    // A disabled pair also takes the event, without reading its pop-ups.
    event.handled = true;
    return true;
  }
  return false;
}
