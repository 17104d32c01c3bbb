// The layer attribute.
#include "kx/kxlayer14.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxfileid.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstrings.h"
#include "kx/kxvaluetable.h"

void ebenenkram14::init() {
  m_name = TXString();
  m_use = 0, m_flags = 0;
}
// Fills in a name but leaves m_use at 0, so resolve() does nothing until the attribute is switched
// on.
void ebenenkram14::init_default(CallBackBlock* cb) {
  init();
  kx_get_layer_related_text_3(cb ? cb : gHostCallBack, m_name);
}
bool ebenenkram14::is_all() const { return kx_has_flag(m_flags, kAll); }
void ebenenkram14::set_all(bool on) { kx_set_flags(m_flags, kAll, on); }
bool ebenenkram14::is_option_all() const { return kx_has_flag(m_flags, kOptionAll); }
void ebenenkram14::set_option_all(bool on) { kx_set_flags(m_flags, kOptionAll, on); }
bool ebenenkram14::is_filtered() const { return kx_has_flag(m_flags, kFiltered); }
void ebenenkram14::set_filtered(bool on) { kx_set_flags(m_flags, kFiltered, on); }

// Tries in turn the stored name, the text for all layers, the name from
// kx_get_layer_related_text_3() and last the current container's name. The first that fits stays;
// with no container the third remains.
void ebenenkram14::resolve(CallBackBlock* cb) {
  if (!cb || m_use == 0) return;
  // The all state is valid only while its option is on, so it is cleared otherwise. If it stands,
  // the name needs no layer and is not checked.
  if (!is_option_all())
    set_all(false);
  else if (is_all())
    return;
  if (kx_layer_exists(cb, m_name)) return;
  if (is_option_all()) {
    TXString all;
    kx_get_layer_related_text_2(cb, all);
    // The text for all layers is recognised only after the existence check, so a real layer of
    // that name wins.
    if (m_name.Equal(all)) {
      set_all(true);
      return;
    }
  }
  kx_get_layer_related_text_3(cb, m_name);
  if (kx_layer_exists(cb, m_name)) return;
  if (KDObjectHandle container = gSDK ? gSDK->GetCurrentContainer() : nullptr) {
    kx_get_object_name(cb, container, m_name);
    set_all(false);
  }
}

void ebenenkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  if (error.failed()) return;
  kx_datei_schreiben(file, TXString("##Ebene##"));
  kx_write_key_string_one_line(file, m_name, TXString("Ebene"), error);
  // Only the low byte of m_use counts: 1 is written as true, 256 as false.
  kx_write_key_char(file, (m_use & 0xFF) != 0, TXString("Ebene verwenden"), error);
  kx_write_key_int32(file, m_flags, TXString("Ebenenflags"), error);
  kx_datei_schreiben(file, TXString("##Ebene Ende##"));
}

// Returns false only together with an error, so read_text() can stop on it.
bool ebenenkram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  if (error.failed()) return false;
  if (line == "##Ebene##") return true;  // its own start marker is ignored
  TXString key, value;
  if (!kx_split_key_value(line, u'=', key, value)) {
    error.set_file_error_69(line);
    return false;
  }
  uint8_t flag = 0;
  if (kx_read_key_bool(key, TXString("Ebene verwenden"), value, flag)) {
    m_use = flag ? 1 : 0;
    return true;
  }
  if (kx_read_key_ulong(key, TXString("Ebenenflags"), value, m_flags)) return true;
  // Sets just this one bit, while "Ebenenflags" replaces them all; the later line wins.
  if (kx_read_key_bool(key, TXString("Option mit allen"), value, flag)) {
    set_option_all(flag != 0);
    return true;
  }
  if (kx_read_key_string(key, TXString("Ebene"), value, m_name)) return true;
  error.set_file_error_70(line);
  return false;
}

void ebenenkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  // Reset first, so keys absent from the section end at their defaults.
  init();
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    kx_read_line(file, line, atEnd, error);
    if (error.failed()) return;
    kx_trim_blanks(line);
    if (line == "##Ebene Ende##") break;
    if (line == "##Ebene##") continue;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    if (!read_text_line(cb, line, error)) return;
  }
  // Resolved only after the whole section, because name, use and flags may come in any order and
  // resolve() needs all three. Reaching the end of the file without the end marker also leads
  // here.
  if (error.is_ok()) resolve(cb ? cb : gHostCallBack);
}
// The additional number is ignored.
void ebenenkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error, int32_t) {
  read_text(cb, file, error);
}
