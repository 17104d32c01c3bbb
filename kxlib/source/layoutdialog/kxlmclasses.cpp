// Class groups and class pop-ups of the KX dialog: a class attribute shown
// in a host class pop-up (the group) or in a pull-down the dialog fills
// itself (the pop-up), each with an optional use-class check box, the
// dialog's shared class list and the links through which line, fill and
// text-colour groups follow the class picked.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrwalk.h"
#include "kx/kxattrgroups.h"
#include "kx/kxdebug.h"
#include "kx/kxerror.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"
#include "ydfc/tools/AutoClass.h"

namespace {

constexpr const char* kMiscStrings = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
// Both register calls return this value in place of a key when they refuse. It is negative, and
// the key searches answer -1 for a negative key, so a caller that passes it on reaches no group or
// pop-up.
constexpr int32_t kFull = -9876;

// Bits of the class attribute's flag word.
constexpr int16_t kUseBit = 0, kActiveChosen = 1, kOfferActive = 2, kOfferObject = 3, kObjectChosen = 4,
                  kMayCreate = 5;

bool Bit(const klassenkram14& k, int16_t n) { return kx_test_bit(k.flags(), n); }
// The flag word is read into a local copy, changed there and written back whole. The bits other
// than n keep their values.
void SetBit(klassenkram14& k, int16_t n, bool on) {
  int32_t f = k.flags();
  kx_set_bit(f, n, on);
  k.set_flags(f);
}

// The fixed entries offered change: the list must be built again.
bool OfferChanged(const klassenkram14& a, const klassenkram14& b) {
  // The use bit and the two chosen bits are left out on purpose: they change what is picked, not
  // which entries exist. A value that differs from the old one in kActiveChosen alone therefore
  // needs a new selection but no new list.
  return Bit(a, kOfferActive) != Bit(b, kOfferActive) || Bit(a, kOfferObject) != Bit(b, kOfferObject) ||
         Bit(a, kMayCreate) != Bit(b, kMayCreate);
}


// The class picked is the bound one: its key, or the name the standard
// gives it. Showing the group renames its class to the standard's name, so
// a test by the key alone would refuse the group's own class the next time
// it is read.
bool ChosenIsStandard(const klassenkram14& k, const kx_standard_class_record& r) {
  if (k.get_name() == r.key) return true;
  const TXString standard = kx_standard_class_name_for(r.key);
  // The empty test matters when the key has no mapping. Without it, an attribute with an empty
  // name would count as the bound class.
  return !standard.IsEmpty() && k.get_name() == standard;
}

}  // namespace

// ---- the shared class list ----

void kx_lm_dlg::build_class_list() {
  // The list object is kept and emptied for a second filling. Class groups and class pop-ups share
  // it, so a rebuild asked for by one of them renews the names the other kind reads at its next
  // rebuild.
  if (m_class_list) {
    m_class_list->init();
  } else {
    m_class_list = std::make_unique<kx_class_array>();
    m_class_list->init();
  }
  m_class_list->fill_from_document(m_host);
  // After a failed fill the list stays unsorted and no message appears here. The callers go on
  // with whatever names it holds.
  if (!m_class_list->list_error().failed()) m_class_list->sort();
}

// ---- class pop-up records ----

void kx_class_popup_info::reset() {
  // Registration calls this even on a slot object that already exists, so each field a former
  // registration could have set has to be put back here.
  klasse.init();
  // -1 stands for no control. Later tests ask for check > 0 or popup < 1, so 0 is treated as no
  // control there too.
  popup = key = returned_id = check = -1;
  enabled = true;
  // An unfilled group makes the next set_class_group build the list, and until then reads of the
  // group are refused.
  filled = false;
  check_touched = 0;
  content.reset();
  TXString object, active;
  kx_get_string_nr(gHostCallBack, object, TXString(kMiscStrings), 16);
  kx_get_string_nr(gHostCallBack, active, TXString(kMiscStrings), 17);
  // These two texts name the special entries for the object's class and the active class. A
  // standard class record with a text of its own replaces the object text when the list is built.
  content.set_object_text(object);
  content.set_active_text(active);
  standard = kx_standard_class_record();
}

void kx_class_popup_info::text(CallBackBlock* host, TXString& out) const {
  // The display text is asked of a copy, so the stored attribute stays untouched in this const
  // method.
  klassenkram14 shown = klasse;
  shown.get_display_text(host, out);
}

// In contrast to the group record there is no content object and there are no entry texts here:
// set_class_popup inserts the entries itself and remembers their positions.
void kx_class_popup_info2::reset() {
  klasse.init();
  popup = key = returned_id = check = -1;
  enabled = true;
  filled = false;
  typed_entry = -1;
  check_touched = 0;
  reset_extra_ids();
}

void kx_class_popup_info2::text(CallBackBlock* host, TXString& out) const {
  klassenkram14 shown = klasse;
  shown.get_display_text(host, out);
}

// ---- class groups ----

int32_t kx_lm_dlg::register_class_group(int32_t popup, int32_t check) {
  // A full table refuses even a pop-up it holds.
  if (popup < 0 || m_class_group_count >= kKXClassGroups) return kFull;
  // Registering a pop-up again returns its key and keeps the first registration as it is,
  // including its check box; the new check argument is ignored.
  if (kx_class_popup_info* g = class_group_of(popup)) return g->key;
  auto& slot = m_class_groups[size_t(m_class_group_count)];
  if (!slot) slot = std::make_unique<kx_class_popup_info>();
  slot->reset();
  slot->popup = popup;
  slot->check = check;
  // The key is the pop-up's own item number, so callers can name the group by its control.
  slot->key = popup;
  slot->returned_id = popup;
  ++m_class_group_count;
  return popup;
}

kx_class_popup_info* kx_lm_dlg::class_group_at(int32_t index) const {
  // The bound is the table's capacity, not the number registered. A slot within it that holds no
  // object gives null, so callers must test the result.
  if (index < 0 || index >= kKXClassGroups) return nullptr;
  return m_class_groups[size_t(index)].get();
}

int32_t kx_lm_dlg::find_class_group(int32_t key) const {
  if (key < 0) return -1;
  for (int32_t i = 0; i < m_class_group_count; ++i)
    if (m_class_groups[size_t(i)] && m_class_groups[size_t(i)]->key == key) return i;
  return -1;
}

// An unknown key becomes index -1, which class_group_at turns into null. Callers need that one
// test only.
kx_class_popup_info* kx_lm_dlg::class_group_of(int32_t key) const { return class_group_at(find_class_group(key)); }

void kx_lm_dlg::read_class_group(kx_class_popup_info* g) {
  // Before the first filling the control shows nothing that belongs to the attribute, and a
  // disabled group is out of use. In both cases the stored class must not be overwritten from the
  // control.
  if (!g || !g->enabled || !g->filled) return;
  if (g->content.read_control()) g->klasse.read_from_popup(g->content);
  // The check box counts only after a click on it. Until then the attribute's own use bit stands,
  // whatever the box displays.
  if (g->check > 0 && g->check_touched) SetBit(g->klasse, kUseBit, get_item_bool(g->check));
}

void kx_lm_dlg::get_class_group(int32_t key, klassenkram14& out) {
  kx_class_popup_info* g = class_group_of(key);
  if (!g) {
    kx_debug_output(TXString("???? get_klassenpopup: ind = -1\n"));
    return;
  }
  // In these cases, as for an unknown key, out keeps what the caller put in it, so it should hold
  // a sensible value before the call.
  if (!g->enabled || !g->filled) return;
  read_class_group(g);
  out = g->klasse;
}

void kx_lm_dlg::set_class_group(int32_t key, const klassenkram14& value) {
  kx_class_popup_info* g = class_group_of(key);
  if (!g) return;
  // This compares the old attribute with the new one, so it has to come before the assignment
  // below. Going from kMayCreate off to on, for example, gives a rebuild; another class name alone
  // does not.
  const bool rebuild = !g->filled || OfferChanged(g->klasse, value) || !m_class_list;
  if (rebuild) build_class_list();
  g->klasse = value;
  // Bound to a standard class: the attribute takes the standard's name.
  if (kx_standard_class_in_force(g->standard) && g->standard.key != g->klasse.get_name()) {
    // The name is looked up afresh at each setting. With an empty result the attribute keeps the
    // name it came with.
    const TXString standard = kx_standard_class_name_for(g->standard.key);
    if (!standard.IsEmpty()) g->klasse.set_class_name(standard);
  }
  g->klasse.normalise(m_host);
  EventGuard guard(*this);
  if (g->check > 0) set_item_bool(g->check, Bit(g->klasse, kUseBit));
  if (g->popup < 1) return;
  if (rebuild) {
    if (!IsEditingStyle()) {
      enable_item(g->popup, g->enabled != 0);
      if (JD_IsItemVisible(m_host, m_dialog_id, g->popup)) show_item(g->popup, true);
    }
    // The texts and extra entries of the standard class enter the content only during a rebuild. A
    // record given to the group after its list was built changes the entries no sooner than the
    // next rebuild.
    if (!g->standard.text.IsEmpty()) g->content.set_object_text(g->standard.text);
    // Each extra entry keeps what it shows beside its name.
    for (const auto& pair : g->standard.pairs)
      if (!pair.first.IsEmpty()) {
        if (pair.second.IsEmpty())
          g->content.add_standard_class(pair.first);
        else
          g->content.add_standard_class(pair.first, pair.second);
      }
    // The special entries first, then the document's classes.
    kx_dlg_delete_all_choices(m_host, m_dialog_id, g->popup);
    g->content.detach();
    // The special entries are written from a copy whose pick is an existing class with an empty
    // name, so this filling does not carry the attribute's real pick. That pick follows after the
    // list is complete.
    kx_klassen_popup empty = g->content;
    empty.select(kx_klassen_popup::kExisting, TXString());
    empty.fill_control(m_dialog_id, g->popup);
    g->content = empty;
    // The names come in the order of the shared list, which is sorted when its filling succeeded.
    // Empty names get no entry.
    for (int32_t i = 0; m_class_list && i < m_class_list->size(); ++i) {
      TXString name;
      m_class_list->get_name(i, name);
      if (!name.IsEmpty()) JD_InsertChoice(m_host, m_dialog_id, g->popup, name, -1);
    }
  }
  // This runs with or without a rebuild: the attribute sets the pick in the content, and the
  // content then shows it in the control. The class names must already be in the list at this
  // point.
  g->klasse.write_to_popup(g->content);
  g->content.fill_control(m_dialog_id, g->popup);
  g->filled = 1;
}

void kx_lm_dlg::enable_class_group(int32_t key, bool on) {
  kx_class_popup_info* g = class_group_of(key);
  if (!g) return;
  // The flag is kept beside the control's own state because reading, getting and the event step
  // ask the flag, not the control.
  g->enabled = on ? 1 : 0;
  push_focus();
  enable_item(g->popup, on);
  if (g->check >= 1) enable_item(g->check, on);
  pop_focus();
}

void kx_lm_dlg::show_class_group(int32_t key, bool on) {
  kx_class_popup_info* g = class_group_of(key);
  if (!g) return;
  // A hidden group is out of use, as a disabled one.
  g->enabled = on ? 1 : 0;
  push_focus();
  show_item(g->popup, on);
  if (g->check >= 1) show_item(g->check, on);
  pop_focus();
}

int32_t kx_lm_dlg::get_class_group_selection(int32_t key) {
  kx_class_popup_info* g = class_group_of(key);
  if (!g || g->popup < 1) return -1;
  // The result is the position in the control, special entries included, so it is not an index
  // into the shared class list.
  int32_t index = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, g->popup, &index);
  return index < 0 ? -1 : index;
}

void kx_lm_dlg::set_class_group_standard_class(int32_t key, const kx_standard_class_record& record) {
  // The record is only stored. The name is forced at the next set_class_group, while the refusal
  // of other classes applies from the next event on. An unknown key is ignored.
  if (kx_class_popup_info* g = class_group_of(key)) g->standard = record;
}

void kx_lm_dlg::set_line_group_standard_class(int32_t lineKey, const kx_standard_class_record& record) {
  const int32_t i = find_line_group(lineKey);
  // The record belongs to the class group that the line group names by class_key; the line group
  // itself keeps nothing of it.
  if (i >= 0) set_class_group_standard_class(m_line_groups[size_t(i)]->class_key, record);
}

void kx_lm_dlg::set_fill_group_standard_class(int32_t fillIndex, const kx_standard_class_record& record) {
  // Fill groups are addressed by index, while line and text-colour groups are searched by key. The
  // two must not be mixed up by the caller.
  if (const kx_fill_group* g = fill_group_at(fillIndex)) set_class_group_standard_class(g->class_key, record);
}

void kx_lm_dlg::set_text_color_group_standard_class(int32_t textKey, const kx_standard_class_record& record) {
  const int32_t i = find_text_color_group(textKey);
  if (i >= 0) set_class_group_standard_class(m_text_color_groups[size_t(i)]->class_key, record);
}

bool kx_lm_dlg::link_class_group(int32_t classKey, int32_t group, int32_t kind) {
  if (kind <= 0) return false;
  // A link that exists already counts as success, even when the table is full, so repeated calls
  // neither fail nor add a second entry.
  for (int32_t i = 0; i < m_link_count; ++i) {
    const kx_attr_link& l = m_links[size_t(i)];
    if (l.class_key == classKey && l.group == group && l.kind == kind) return true;
  }
  // The class group must be registered before it is linked. The linked group is not checked here.
  if (find_class_group(classKey) < 0 || m_link_count >= kKXClassGroups) return false;
  m_links[size_t(m_link_count++)] = {classKey, group, kind};
  return true;
}

bool kx_lm_dlg::link_class_group_to_line_group(int32_t classKey, int32_t lineKey) {
  // The kinds are 1 for a line group, 2 for a fill group and 3 for a text-colour group. The event
  // step hands the number on to apply_class_to_group, so the codes there must agree with these.
  return link_class_group(classKey, lineKey, 1);
}
bool kx_lm_dlg::link_class_group_to_fill_group(int32_t classKey, int32_t fillIndex) {
  return link_class_group(classKey, fillIndex, 2);
}
bool kx_lm_dlg::link_class_group_to_text_color_group(int32_t classKey, int32_t textKey) {
  return link_class_group(classKey, textKey, 3);
}

// ---- class pop-ups ----

int32_t kx_lm_dlg::find_class_popup(int32_t key) const {
  if (key < 0) return -1;
  for (int32_t i = 0; i < m_class_popup_count; ++i)
    if (m_class_popups[size_t(i)] && m_class_popups[size_t(i)]->key == key) return i;
  return -1;
}

kx_class_popup_info2* kx_lm_dlg::class_popup_at(int32_t index) const {
  if (index < 0 || index >= kKXClassGroups) return nullptr;
  return m_class_popups[size_t(index)].get();
}

int32_t kx_lm_dlg::register_class_popup(int32_t popup, int32_t check) {
  // The search comes before the test for a full table, so a pop-up that is already registered gets
  // its key back even when no slot is free.
  const int32_t existing = find_class_popup(popup);
  if (existing >= 0) return m_class_popups[size_t(existing)]->key;
  if (popup < 0 || m_class_popup_count >= kKXClassGroups) return kFull;
  auto& slot = m_class_popups[size_t(m_class_popup_count)];
  if (!slot) slot = std::make_unique<kx_class_popup_info2>();
  slot->reset();
  slot->popup = popup;
  slot->check = check;
  slot->key = popup;
  slot->returned_id = popup;
  ++m_class_popup_count;
  return popup;
}

void kx_lm_dlg::read_class_popup(kx_class_popup_info2* e) {
  if (!e || !e->enabled || e->popup < 1) return;
  int32_t selected = -1;
  // The pick is judged by its position against the entry numbers noted when the list was built. An
  // entry that was not offered holds -1 and cannot match, since the selection is at least 0 in
  // this branch.
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, e->popup, &selected);
  if (selected >= 0) {
    if (selected == e->active_entry) {
      SetBit(e->klasse, kActiveChosen, true);
      SetBit(e->klasse, kObjectChosen, false);
    } else if (selected == e->object_entry) {
      SetBit(e->klasse, kActiveChosen, false);
      SetBit(e->klasse, kObjectChosen, true);
    } else {
      TXString text;
      JD_GetChoiceText(m_host, m_dialog_id, e->popup, int16_t(selected), text);
      SetBit(e->klasse, kActiveChosen, false);
      SetBit(e->klasse, kObjectChosen, false);
      if (selected == e->typed_entry) {
        // A name the document does not hold (yet) stays as typed.
        kx_klassen_popup typed;
        typed.select_new_class(text);
        e->klasse.read_from_popup(typed);
      } else {
        // The use-class bit changes only with a click (the event step sets
        // it), not by reading the pick.
        const bool use = Bit(e->klasse, kUseBit);
        e->klasse.set_class_name(text);
        SetBit(e->klasse, kUseBit, use);
      }
    }
  }
  // The box is read last, so once it was clicked its state overrides the use bit kept above.
  if (e->check > 0 && e->check_touched) SetBit(e->klasse, kUseBit, get_item_bool(e->check));
}

void kx_lm_dlg::get_class_popup(int32_t key, klassenkram14& out) {
  const int32_t i = find_class_popup(key);
  if (i < 0) return;
  kx_class_popup_info2* e = m_class_popups[size_t(i)].get();
  if (!e->enabled) return;
  // An unknown or disabled pop-up has returned before this with out unchanged. One without a
  // selection gives back the stored attribute, apart from a check box that was clicked.
  read_class_popup(e);
  out = e->klasse;
}

void kx_lm_dlg::set_class_popup(int32_t key, const klassenkram14& value) {
  const int32_t i = find_class_popup(key);
  if (i < 0) return;
  kx_class_popup_info2* e = m_class_popups[size_t(i)].get();
  const bool rebuild = !e->filled || OfferChanged(e->klasse, value) || !m_class_list;
  if (rebuild) build_class_list();
  e->klasse = value;
  e->klasse.normalise(m_host);
  EventGuard guard(*this);
  if (e->check > 0) set_item_bool(e->check, Bit(e->klasse, kUseBit));
  if (e->popup < 1) return;
  // n counts the insertions since the list was emptied and is thus the position of the next entry.
  // With both special entries and a typed name, object is 0, active 1, typed 2 and the first class
  // 3; with the active entry alone, active is 0 and the first class 1.
  int16_t n = 0;
  if (rebuild) {
    enable_item(e->popup, e->enabled != 0);
    if (JD_IsItemVisible(m_host, m_dialog_id, e->popup)) show_item(e->popup, true);
    // The old positions mean nothing once the choices are deleted. An entry that is not offered
    // again must not keep its former number.
    e->typed_entry = e->active_entry = e->object_entry = -1;
    kx_dlg_delete_all_choices(m_host, m_dialog_id, e->popup);
    auto add = [&](const TXString& text) {
      JD_InsertChoice(m_host, m_dialog_id, e->popup, text, n);
      return int32_t(n++);
    };
    if (Bit(e->klasse, kOfferObject)) {
      TXString t;
      kx_get_string_nr(m_host, t, TXString(kMiscStrings), 16);
      e->object_entry = add(t);
    }
    if (Bit(e->klasse, kOfferActive)) {
      TXString t;
      kx_get_string_nr(m_host, t, TXString(kMiscStrings), 17);
      e->active_entry = add(t);
    }
    const TXString& name = e->klasse.get_name();
    // A name gets its own entry here only if creating is allowed, no special entry is chosen and
    // the document has no class of that name. Otherwise the class list supplies the entry.
    if (Bit(e->klasse, kMayCreate) && !Bit(e->klasse, kObjectChosen) && !Bit(e->klasse, kActiveChosen) &&
        e->klasse.kind() == 3 && !name.IsEmpty() && JD_FindClassIndex(m_host, name) < 0)
      e->typed_entry = add(name);
    for (int32_t k = 0; m_class_list && k < m_class_list->size(); ++k) {
      TXString c;
      m_class_list->get_name(k, c);
      if (!c.IsEmpty()) add(c);
    }
    e->filled = 1;
  }
  int32_t choose = -1;
  if (e->typed_entry >= 0)
    choose = e->typed_entry;
  else if (e->active_entry >= 0 && Bit(e->klasse, kActiveChosen))
    choose = e->active_entry;
  else if (e->object_entry >= 0 && Bit(e->klasse, kObjectChosen))
    choose = e->object_entry;
  else if (m_class_list) {
    // The position is found by text, as the class entries keep no numbers of their own. Without
    // the SDK found stays -1 and the selection is left alone.
    int16_t found = -1;
    if (gSDK) gSDK->GetChoiceIndexByText(m_dialog_id, e->popup, e->klasse.get_name(), found);
    choose = found;
  }
  if (choose >= 0) JD_SelectChoice(m_host, m_dialog_id, e->popup, int16_t(choose), true);
}

void kx_lm_dlg::enable_class_popup(int32_t key, bool on) {
  const int32_t i = find_class_popup(key);
  if (i < 0) return;
  kx_class_popup_info2* e = m_class_popups[size_t(i)].get();
  e->enabled = on ? 1 : 0;
  push_focus();
  enable_item(e->popup, on);
  if (e->check >= 1) enable_item(e->check, on);
  pop_focus();
}

void kx_lm_dlg::show_class_popup(int32_t key, bool on) {
  const int32_t i = find_class_popup(key);
  if (i < 0) return;
  kx_class_popup_info2* e = m_class_popups[size_t(i)].get();
  // A hidden pop-up is out of use, as a disabled one.
  e->enabled = on ? 1 : 0;
  push_focus();
  show_item(e->popup, on);
  if (e->check >= 1) show_item(e->check, on);
  pop_focus();
}

// ---- events ----

bool kx_lm_dlg::on_class_group_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  // A missing check box is stored as -1. With item numbers below 1 out of the way, it cannot be
  // taken for the control of the event.
  if (item < 1) return false;
  for (int32_t i = 0; i < m_class_group_count; ++i) {
    kx_class_popup_info* g = m_class_groups[size_t(i)].get();
    if (!g || (g->popup != item && g->check != item)) continue;
    EventGuard guard(*this);
    // A disabled group still claims its event and reports it handled, but neither its attribute
    // nor the linked groups change.
    if (g->enabled) {
      if (item == g->check) {
        g->check_touched = 1;
        SetBit(g->klasse, kUseBit, get_item_bool(g->check));
      } else {
        // The attribute is kept before the control is read into it, because a refused pick has to
        // be taken back in full, flags included.
        const klassenkram14 kept = g->klasse;
        read_class_group(g);
        const bool refused =
            kx_standard_class_in_force(g->standard) &&
            (!ChosenIsStandard(g->klasse, g->standard) || Bit(g->klasse, kActiveChosen) ||
             Bit(g->klasse, kObjectChosen));
        if (refused) {
          // The object keeps its standard class: say which, and show it
          // again.
          kxerror error(TXString(kKXErrors), int16_t(67));
          error.add_param(kx_standard_class_name_for(g->standard.key));
          error.show(m_host);
          g->klasse = kept;
          g->klasse.write_to_popup(g->content);
          g->content.fill_control(m_dialog_id, g->popup);
        } else {
          // Picking a class means using it, so the bit and the box are switched on together. This
          // follows the read, which could have set the bit from a box clicked earlier.
          SetBit(g->klasse, kUseBit, true);
          if (g->check > 0) set_item_bool(g->check, true);
        }
      }
      // The linked line, fill and text-colour groups get the class as it now stands. After a
      // refusal that is the kept one, and after a click on the box it is the same class with the
      // new use bit.
      for (int32_t l = 0; l < m_link_count; ++l) {
        const kx_attr_link& link = m_links[size_t(l)];
        if (link.class_key == g->key) apply_class_to_group(link.kind, link.group, g->klasse);
      }
    }
    event.handled = true;
    return true;
  }
  // Class pop-ups are searched only when no group owns the item. They have neither links nor a
  // bound standard class, so their pick is accepted as read.
  const int32_t p = [&] {
    for (int32_t i = 0; i < m_class_popup_count; ++i) {
      const kx_class_popup_info2* e = m_class_popups[size_t(i)].get();
      if (e && (e->popup == item || e->check == item)) return i;
    }
    return -1;
  }();
  if (p < 0) return false;
  kx_class_popup_info2* e = m_class_popups[size_t(p)].get();
  EventGuard guard(*this);
  if (e->enabled) {
    if (item == e->check) {
      e->check_touched = 1;
      SetBit(e->klasse, kUseBit, get_item_bool(e->check));
    } else {
      read_class_popup(e);
      // This has to follow the read, which keeps the old use bit or takes it from a clicked box.
      // In the other order the pick would not switch the class on.
      SetBit(e->klasse, kUseBit, true);
      if (e->check > 0) set_item_bool(e->check, true);
    }
  }
  event.handled = true;
  return true;
}

TXString kx_standard_class_name_for(const TXString& key) {
  TXString mapped;
  if (!YDFC::Tools::LookupStandardClassName(key, mapped)) return TXString();
  return mapped;
}

bool kx_standard_class_in_force(const kx_standard_class_record& r) {
  // A record binds only with kind 1, a named first pair and a key that the lookup knows. If one of
  // these is missing, the group behaves as an ordinary one.
  if (r.kind != 1 || r.pairs[0].first.IsEmpty()) return false;
  TXString mapped;
  return YDFC::Tools::LookupStandardClassName(r.key, mapped);
}
