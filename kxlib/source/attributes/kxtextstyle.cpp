// The text-style attribute of KX texts.
#include "kx/kxtextstyle.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxdebug.h"
#include "kx/kxfileid.h"
#include "kx/kxnumeric.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstrings.h"

namespace {

constexpr int16_t kTextType = 10;

// Also tests gSDK, so a method that has passed this check can use gSDK directly.
bool IsText(KDObjectHandle h) { return h && gSDK && gSDK->GetObjectType(h) == kTextType; }

TXString ResourceName(int32_t index) {
  TXString name;
  if (gSDK) gSDK->GetNameByIndex(index, name);
  return name;
}

// The document's index of a text-style resource of that name; 0 when none.
int32_t DocumentIndex(const TXString& name) {
  if (!gSDK || name.IsEmpty()) return 0;
  KDObjectHandle h = gSDK->GetNamedObject(name);
  // The lookup goes by name alone, so an object of another type that bears this name is sorted out
  // here.
  if (!h || gSDK->GetObjectType(h) != kx_text_style::kTextStyleType) return 0;
  int32_t index = 0;
  // The index counts just when the call succeeds and it is positive, which leaves 0 free to mean
  // not found.
  return gSDK->GetIndexByName(name, index) && index > 0 ? index : 0;
}

}  // namespace

void kx_text_style::init() {
  m_version = 2;
  m_flags = 0;
  m_index = 0;
  m_name.Clear();
}

bool kx_text_style::is_by_class() const { return kx_has_flag(m_flags, kByClass); }
void kx_text_style::set_by_class(bool on) { kx_set_flags(m_flags, kByClass, on); }

// Index and name are set together because they serve different ends: apply uses the index, while
// equals and the text form use the name.
void kx_text_style::set_index(int32_t index) {
  m_index = index;
  m_name = ResourceName(index);
}

// The index is left out of the comparison, so two styles of the same name are equal even if one
// has not been resolved yet.
bool kx_text_style::equals(const kx_text_style* other) const {
  return other && m_flags == other->m_flags && m_name.Equal(other->m_name);
}

void kx_text_style::get_defaults(CallBackBlock*) { kx_debug_trace(TXString("!!!!!! kx_text_style::get_defaults nyi\n")); }
void kx_text_style::set_defaults(CallBackBlock*) { kx_debug_trace(TXString("!!!!!! kx_text_style::set_defaults nyi\n")); }

void kx_text_style::read_at(CallBackBlock*, KDObjectHandle h, int16_t position) {
  if (!IsText(h)) return;
  // A negative position is read as position 0.
  if (position < 0) position = 0;
  const bool byClass = gSDK->GetTextStyleResourceByClass(h, position);
  set_by_class(byClass);
  // For a style by class, the former index and name stay in place; the flag decides in apply.
  if (!byClass) set_index(gSDK->GetTextStyleResource(h, position));
}

void kx_text_style::apply(CallBackBlock*, KDObjectHandle h) const {
  if (!IsText(h)) return;
  if (is_by_class())
    gSDK->SetTextStyleResourceByClass(h);
  else
    gSDK->SetTextStyleResource(h, m_index);
}

void kx_text_style::apply_range(CallBackBlock* cb, KDObjectHandle h, int16_t first, int16_t last) const {
  if (!IsText(h)) return;
  // An invalid range means the whole text: first -1 and last -1 lead to apply, and so do 5 and 3.
  if (first < 0 || last < 0 || first > last) {
    apply(cb, h);
    return;
  }
  if (is_by_class())
    gSDK->SetTextStyleResourceByClassInRange(h, first, last);
  else
    gSDK->SetTextStyleResourceInRange(h, first, last, m_index);
}

// Goes through the members first and then the object itself. Containers are left alone because
// apply acts on texts alone.
void kx_text_style::apply_tree(CallBackBlock* cb, KDObjectHandle h) const {
  if (!h || !gSDK) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) apply_tree(cb, m);
  if (gSDK->GetObjectType(h) != 0) apply(cb, h);
}

void kx_text_style::resolve_index(CallBackBlock*) {
  if (is_by_class()) {
    m_index = 0;
    return;
  }
  // A name the document does not know leaves the index unchanged, so the caller cannot tell from
  // here that the lookup failed.
  if (const int32_t index = DocumentIndex(m_name)) m_index = index;
}

// Looks for the style in the document first and turns to the default content when it is not there,
// so an existing style of that name is used and not imported again.
void kx_text_style::resolve_with_import(CallBackBlock*) {
  if (is_by_class()) {
    m_index = 0;
    m_name.Clear();
    return;
  }
  // Both an index and a name are needed; a style with index 0 is not looked up at all.
  if (m_index <= 0 || m_name.IsEmpty()) return;
  if (const int32_t index = DocumentIndex(m_name)) {
    m_index = index;
    return;
  }
  zubehoerliste list;
  kxerror error;
  list.collect_from_default_content(error, kTextStyleType);
  if (error.is_ok()) {
    int32_t imported = 0;
    // The accessory list's own name and form of the import (kxaccessories.cpp).
    list.import_by_name(error, m_name, &imported);
    // When the import brings nothing, the old index stays.
    if (imported > 0) m_index = imported;
  }
  // The list is released after a failed collection as well, so no early return may be put in front
  // of this.
  list.release_list();
}

// The index is not written, as it holds for one document only; read_text finds it again from the
// name.
void kx_text_style::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_datei_schreiben(file, TXString(kKXTextStyleStart));
  kx_write_key_long(file, m_version, TXString("Version"), error);
  kx_write_key_int32(file, m_flags, TXString("Flags"), error);
  kx_write_key_string(file, m_name, TXString("Name"), error);
  kx_datei_schreiben(file, TXString(kKXTextStyleEnd));
}

void kx_text_style::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  if (error.failed()) return;
  TXString key, value;
  if (!kx_split_key_value(line, u'=', key, value)) {
    // The start marker is the one line without "=" that is accepted here. The end marker must be
    // caught by the caller, as read_text does.
    if (line != kKXTextStyleStart) error.set_file_error_69(line);
    return;
  }
  // The chain stops at the first reader that takes the key; a key none of them takes ends in error
  // 70.
  if (kx_read_key_int(key, TXString("Version"), value, m_version) ||
      kx_read_key_ulong(key, TXString("Flags"), value, m_flags) ||
      kx_read_key_string(key, TXString("Name"), value, m_name))
    return;
  error.set_file_error_70(line);
}

void kx_text_style::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  init();
  m_version = -1;
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    // A line that cannot be read ends the section, as in every section
    // but the layer's and the composite font's, without an error.
    if (kx_read_line(file, line, atEnd).failed()) break;
    kx_trim_blanks(line);
    if (line == kKXTextStyleEnd) break;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    read_text_line(cb, line, error);
  }
  // A failed section leaves an empty style, not one with half of its fields read.
  if (error.failed())
    init();
  else
    resolve_index(cb);
  // The version read from the file is not kept, so the next write_text writes 2 again.
  m_version = 2;
}
