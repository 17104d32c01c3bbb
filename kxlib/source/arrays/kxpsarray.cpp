// The list of named entries.
#include "kx/kxpsarray.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcompare.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

bool kx_ps::is_marked() const { return kx_has_flag(m_flags, 1); }
void kx_ps::set_marked(bool on) { kx_set_flags(m_flags, 1, on); }

int kx_ps_array::compare(const kx_ps* a, const kx_ps* b) {
  if (!a || !b) return 0;
  return kx_compare_strings(a->m_name, b->m_name, true);
}

TXString& kx_ps_array::get_name(int index, TXString& name) { return get_name(index, name, kx_ps_entry); }

TXString& kx_ps_array::get_name(int index, TXString& name, kx_ps_entry_slot) {
  const kx_ps* entry = item_at(index);
  if (entry)
    name = entry->m_name;
  else
    name.Clear();
  return name;
}

bool kx_ps_array::set_name(int index, const TXString& name) {
  if (index < 0) return false;
  // The entry is changed in a scratch entry and stored back; past the end a
  // new entry is stored.
  if (get_item(index, &m_scratch[0]))
    m_scratch[0].m_name = name;
  else
    m_scratch[0] = kx_ps(name);
  m_name_index.clear_built();
  return set_item(index, &m_scratch[0]);
}

void kx_ps_array::insert_with_name(int index, const TXString& name) {
  if (index < 0) return;
  m_name_index.clear_built();
  int count = size();
  if (!ensure_capacity((count > index ? count : index) + 1)) return;
  // An index past the end appends.
  if (index > count) index = count;
  m_scratch[0] = kx_ps(name);
  set_size(count + 1);
  for (int i = count - 1; i >= index; --i) copy_item(item_at(i), item_at(i + 1));
  copy_item(&m_scratch[0], item_at(index));
}

void kx_ps_array::reset() {
  reinit();
  clear_search();
}

void kx_ps_array::clear_search() {
  m_folder_code = -1;
  for (TXString& s : m_subfolder) s.Clear();
  m_four_subfolders = false;
}

void kx_ps_array::remove_all() { clear_and_reset(); }

int kx_ps_array::find(const TXString& name) {
  if (m_name_index.is_built()) return find_by_name(name);
  // Through get_name, so that a derived list is searched by the names it
  // gives, as its name index is.
  for (int i = 0; i < size(); ++i)
    if (get_name(i, m_scratch_text[1], kx_ps_entry).Equal(name)) return i;
  return -1;
}

int kx_ps_array::find_ignoring_txt(const TXString& name) {
  for (int i = 0; i < size(); ++i)
    if (kx_same_name_without_txt(m_items[size_t(i)].m_name, name)) return i;
  return -1;
}

void kx_ps_array::add_name(const TXString& name) {
  if (!name.Equal(TXString("-")) && find(name) >= 0) return;
  m_scratch[1] = kx_ps(name);
  add_item(&m_scratch[1]);
}

void kx_ps_array::add_name_with_value(const TXString& name, int32_t value) {
  m_scratch[1] = kx_ps(name);
  m_scratch[1].m_value2 = value;
  add_item(&m_scratch[1]);
}

void kx_ps_array::remove_name(const TXString& name) {
  int index = find(name);
  if (index >= 0) remove_items(index, 1);
}

void kx_ps_array::append_from(const kxarray<kx_ps>* other) {
  if (!other || other == this) {
    if (other == this) {
      // Appending a list to itself doubles it.
      int n = size();
      for (int i = 0; i < n; ++i) {
        m_scratch[2] = m_items[size_t(i)];
        add_item(&m_scratch[2]);
      }
    }
    return;
  }
  for (int i = 0; i < other->size(); ++i) add_item(other->item_at(i));
}

void kx_ps_array::assign_from(const kx_ps_array* other) {
  // Removing the entries first would empty an array assigned from itself:
  // it keeps what it holds instead.
  if (other == this) return;
  clear();
  append_from(other);
}

void kx_ps_array::assign_from_base(const kxarray<kx_ps>* other) {
  // Nothing from no array; an array assigned from itself keeps its entries,
  // as in assign_from.
  if (!other || other == this) return;
  clear();
  append_from(other);
}

bool kx_ps_array::is_marked(int index) {
  const kx_ps* e = item_at(index);
  return e && e->is_marked();
}

// The setters change a copy of the entry in scratch entry 0 and store it
// back, so that nothing is stored once the list's error is set; an index
// that is not valid changes nothing.
void kx_ps_array::set_marked(int index, bool on) {
  if (index < 0 || !get_item(index, &m_scratch[0])) return;
  m_scratch[0].set_marked(on);
  set_item(index, &m_scratch[0]);
}

#define KX_PS_FIELD(getter, setter, field)                            \
  int32_t kx_ps_array::getter(int index) {                            \
    const kx_ps* e = item_at(index);                                  \
    return e ? e->field : kx_missing_value;                           \
  }                                                                   \
  void kx_ps_array::setter(int index, int32_t value) {                \
    if (index < 0 || !get_item(index, &m_scratch[0])) return;         \
    m_scratch[0].field = value;                                       \
    set_item(index, &m_scratch[0]);                                   \
  }
KX_PS_FIELD(get_location, set_location, m_location)
KX_PS_FIELD(get_workgroup, set_workgroup, m_workgroup)
KX_PS_FIELD(get_value1, set_value1, m_value1)
KX_PS_FIELD(get_value2, set_value2, m_value2)
#undef KX_PS_FIELD

void kx_ps_array::get_location_of(int index, int32_t& location, int32_t& workgroup) {
  const kx_ps* e = item_at(index);
  location = e ? e->m_location : -1;
  workgroup = e ? e->m_workgroup : -1;
}

void kx_ps_array::set_location_of(int index, int32_t location, int32_t workgroup) {
  if (index < 0 || !get_item(index, &m_scratch[0])) return;
  m_scratch[0].m_location = location;
  m_scratch[0].m_workgroup = workgroup;
  set_item(index, &m_scratch[0]);
}

bool kx_ps_array::is_folder(int index) {
  const kx_ps* e = item_at(index);
  return e && e->is_folder();
}

bool kx_ps_array::is_file(int index) {
  const kx_ps* e = item_at(index);
  return e && e->is_file();
}

bool kx_ps_array::is_folder(const TXString& name) { return is_folder(find(name)); }
bool kx_ps_array::is_file(const TXString& name) { return is_file(find(name)); }

void kx_ps_array::get_location_label(CallBackBlock* module, int index, TXString& out) {
  out.Clear();
  const kx_ps* e = item_at(index);
  if (!e) return;
  int16_t text = e->m_location == 0 ? 22 : e->m_location == 1 ? 21 : e->m_location == 2 ? 23 : 0;
  if (text) kx_get_string_nr(module, out, TXString(kKXMiscStrings), text);
}

void kx_ps_array::visit_symbols(KDObjectHandle object) {
  if (gSDK->GetObjectType(object) == 15) {
    if (KDObjectHandle definition = gSDK->GetObjectDefinition(object)) {
      gSDK->GetObjectName(definition, m_scratch_text[0]);
      if (!m_scratch_text[0].IsEmpty() && find(m_scratch_text[0]) < 0) {
        m_scratch[2] = kx_ps(m_scratch_text[0]);
        add_item(&m_scratch[2]);
        sort();
      }
    }
  }
  for (KDObjectHandle member = gSDK->GetFirstMemberObject(object); member; member = gSDK->GetNextObject(member))
    visit_symbols(member);
}

void kx_ps_array::collect_symbol_names() {
  clear();
  if (!gSDK) return;
  // The root itself, then everything inside it, depth first.
  if (KDObjectHandle root = gSDK->GetDrawingHeader()) visit_symbols(root);
}

void kx_merge_found_entries(CallBackBlock*, kx_ps_array* files, kx_ps_array* folders, kx_ps_array* target) {
  if (target) {
    if (files)
      for (int i = 0; i < files->size(); ++i) files->item_at(i)->set_kind_file();
    if (folders)
      for (int i = 0; i < folders->size(); ++i) folders->item_at(i)->set_kind_folder();
    target->append_from(files);
    target->append_from(folders);
  }
  if (files) files->clear();
  if (folders) folders->clear();
}
