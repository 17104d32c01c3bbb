// The class pop-up model.
#include "kx/kxclasspopup.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/tools/AutoClass.h"

namespace {
constexpr const char* kImage = "YDMiscSmallImages/11030.png";
// Negative indices and a missing gSDK are turned away before the host is asked, so callers can
// pass the -1 of a failed lookup straight in.
bool ValidClass(int32_t index) { return index >= 0 && gSDK && gSDK->IsValidClass(index); }
}  // namespace

void kx_klassen_popup::reset() {
  reset_texts();
  select_none_class();
  detach();
}
// This also withdraws both offers and drops the entries, so offers and standard classes have to be
// set up again before the next fill_control.
void kx_klassen_popup::reset_texts() {
  m_offer_active = m_offer_object = 0;
  m_active_text = TXString("<Active Class>");
  m_object_text = TXString("<Object Class>");
  m_entries.clear();
}
void kx_klassen_popup::select_none_class() {
  m_kind = kExisting;
  // The name is emptied first because select_existing_by_index changes nothing when it fails.
  // Without a valid none class the selection is then kExisting with an empty name, not the
  // previous class.
  m_name = TXString();
  select_existing_by_index(gSDK ? gSDK->GetNoneClass() : -1);
  m_search_text = TXString();
}
TXString kx_klassen_popup::standard_class_name(const TXString& name) {
  return YDFC::Tools::GetStandardClassName(name);
}
bool kx_klassen_popup::add_standard_class(const TXString& name) { return add_standard_class(name, TXString(kImage)); }
// The entry keeps two spellings: standard_name is the one shown and searched for, name is the
// caller's own, which get_selection_original hands back. Duplicates are not checked here;
// find_entry returns the first match.
bool kx_klassen_popup::add_standard_class(const TXString& name, const TXString& image) {
  kx_klassen_eintrag e;
  e.standard_name = standard_class_name(name);
  e.name = name;
  e.image = image;
  m_entries.push_back(e);
  return true;
}
int32_t kx_klassen_popup::find_entry(const TXString& text) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].standard_name.Equal(text)) return int32_t(i);
  return -1;
}
// A kind out of range changes nothing. For an offered active or object class the old m_name stays,
// since get_selection takes the special text instead; without the offer the given name stands in
// for it.
bool kx_klassen_popup::select(int32_t kind, const TXString& name) {
  if (kind < kActive || kind > kExisting) return false;
  m_kind = kind;
  if (kind == kNew) {
    m_name = standard_class_name(name);
    // The new class gets an entry so that fill_control can add a row for it. The entry is built
    // from the standardised name, so get_selection_original returns that form for it.
    if (find_entry(m_name) < 0) add_standard_class(m_name);
    return true;
  }
  if ((kind == kActive && m_offer_active) || (kind == kObject && m_offer_object)) return true;
  m_name = name;
  return true;
}
void kx_klassen_popup::select_active() {
  m_kind = kActive;
  if (!m_offer_active) m_name = TXString();
}
void kx_klassen_popup::select_object() {
  m_kind = kObject;
  if (!m_offer_object) m_name = TXString();
}
// On an empty or unknown name the current selection stays as it was, and false tells the caller
// so.
bool kx_klassen_popup::select_existing_by_name(const TXString& name) {
  const int32_t index = name.IsEmpty() || !gSDK ? -1 : gSDK->GetClassIndexByName(name);
  if (!ValidClass(index)) return false;
  m_kind = kExisting;
  m_name = name;
  return true;
}
bool kx_klassen_popup::select_existing_by_index(int32_t index) {
  if (!ValidClass(index)) return false;
  TXString name;
  gSDK->GetClassName(index, name);
  m_name = name;
  m_kind = kExisting;
  return true;
}
// The kind is reported even when its special entry is not offered; the name is then the stored
// m_name.
void kx_klassen_popup::get_selection(int32_t& kind, TXString& name) const {
  kind = m_kind;
  if (m_offer_active && m_kind == kActive)
    name = m_active_text;
  else if (m_offer_object && m_kind == kObject)
    name = m_object_text;
  else
    name = m_name;
}
void kx_klassen_popup::get_selection_original(int32_t& kind, TXString& name) const {
  get_selection(kind, name);
  if (m_kind != kNew) return;
  const int32_t i = find_entry(m_name);
  if (i >= 0) name = m_entries[size_t(i)].name;
}
void kx_klassen_popup::get_special_text(TXString& out) const {
  out = TXString();
  if (m_offer_active && m_kind == kActive)
    out = m_active_text;
  else if (m_offer_object && m_kind == kObject)
    out = m_object_text;
}

namespace {
// The model counts its positions from 1: the active-class entry is position
// 1, the object-class entry the next, the classes follow. The host numbers a
// pull-down's choices from 0 (its class and layer choosers take the host's
// indices as they are, -1 for none). Handed to the host unchanged, the
// positions would select the row after the wanted one (for the active-class
// entry the object-class entry, or the first class), look for choice texts
// one row late, and read the active-class entry back as the object-class
// entry or as a class named by its text. So each position goes to the host
// as position - 1, and the host's choice comes back as choice + 1.
int16_t ChoiceIndex(int32_t position) { return int16_t(position - 1); }
int32_t PositionOf(int32_t choice) { return choice + 1; }
int32_t ChoiceCount(int32_t dialog, int32_t control) { return gSDK->GetChoiceCount(dialog, control); }
TXString ChoiceText(int32_t dialog, int32_t control, int32_t position) {
  TXString t;
  gSDK->GetChoiceText(dialog, control, ChoiceIndex(position), t);
  return t;
}
}  // namespace

bool kx_klassen_popup::fill_control(int32_t dialog, int32_t control) {
  if (dialog < 1 || control < 1 || !gSDK) return false;
  const bool fresh = m_dialog < 1;
  m_dialog = dialog, m_control = control;
  // Rows are added once, on the first call after m_dialog was unset. Later calls only choose the
  // row again, so they cannot double the list.
  if (fresh) {
    const TXString image(kImage);
    m_active_position = m_object_position = -1;
    // With both offers the active class takes position 1, the object class 2 and the classes start
    // at 3. With the object class alone it takes 1, the classes start at 2 and m_active_position
    // stays -1.
    int32_t next = 1;
    if (m_offer_active) {
      m_active_position = next++;
      gSDK->AddChoiceWithImage(dialog, control, m_active_text, image);
    }
    if (m_offer_object) {
      m_object_position = next++;
      gSDK->AddChoiceWithImage(dialog, control, m_object_text, image);
    }
    m_first_class_position = next;
    for (const kx_klassen_eintrag& e : m_entries) {
      // An entry gets its own row only if the host finds no valid class under its standard name.
      int32_t index = -1;
      if (!gSDK->GetIndexByName(e.standard_name, index) || !ValidClass(index))
        gSDK->AddChoiceWithImage(dialog, control, e.standard_name, e.image);
    }
  }
  // -1 stands for no row found yet. The special rows come first, then the search text for a new
  // class, then the names; each step runs only while the earlier ones found nothing.
  int32_t choice = -1;
  if (m_offer_active && m_kind == kActive) choice = m_active_position;
  if (m_offer_object && m_kind == kObject) choice = m_object_position;
  const int32_t last = ChoiceCount(dialog, control);
  if (choice < 0 && m_kind == kNew && !m_search_text.IsEmpty())
    for (int32_t p = m_first_class_position; p <= last && choice < 0; ++p)
      if (ChoiceText(dialog, control, p).Equal(m_search_text)) choice = p;
  if (choice < 0 && (m_kind == kExisting || m_kind == kNew))
    for (int32_t p = m_first_class_position; p <= last && choice < 0; ++p) {
      const TXString t = ChoiceText(dialog, control, p);
      if (m_kind == kExisting ? t.Equal(m_name) : find_entry(t) >= 0) choice = p;
    }
  // When no row matches, the control keeps its present choice and the call still succeeds.
  if (choice >= 0) gSDK->SelectControlChoice(dialog, control, ChoiceIndex(choice), true);
  return true;
}

bool kx_klassen_popup::read_control() {
  if (m_dialog < 1 || m_control < 1 || !gSDK) return false;
  int16_t selected = -1;
  gSDK->GetSelectedChoiceIndex(m_dialog, m_control, selected);
  // No choice in the control is not an error: the model keeps its selection.
  if (selected < 0) return true;
  const int32_t choice = PositionOf(selected);
  // A host choice of 0 becomes position 1. Real positions start at 1, so a special entry that was
  // not offered, held as -1, can never match here.
  if (choice == m_active_position) {
    select_active();
    return true;
  }
  if (choice == m_object_position) {
    select_object();
    return true;
  }
  const TXString t = ChoiceText(m_dialog, m_control, choice);
  if (t.IsEmpty()) return true;
  const int32_t i = find_entry(t);
  // A text that belongs to an entry means a new class; any other text is taken as the name of an
  // existing one.
  if (i >= 0)
    select(kNew, m_entries[size_t(i)].standard_name);
  else
    m_kind = kExisting, m_name = t;
  return true;
}
