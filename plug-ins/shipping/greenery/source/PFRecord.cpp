// The plant record, its stored form 'KXFR', the bridge to the plant
// object's six parameters and the plant alerts of list 11010.
#include "PFRecord.h"

#include <functional>
#include <memory>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalertshortcuts.h"
#include "kx/kxpiotable.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"
#include "kx/kxvaluetable.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace {

TXString Key(const char* field) {
  TXString k("pflanzen_3d_fr: ");
  k += field;
  return k;
}

// The text of the six that parameter k of the table (from 0) holds.
constexpr int kParameterText[6] = {0, 2, 3, 4, 5, 1};

// A fixed-length string: cut to the table's length, never longer.
void Cut(TXString& text) {
  if (text.GetLength() > size_t(kPFFixedLength)) text.Truncate(size_t(kPFFixedLength));
}

}  // namespace

pflanzen_3d_fr::pflanzen_3d_fr() {
  kk.init();
  clear();
}

void pflanzen_3d_fr::clear() {
  version = kPFVersion;
  anz_pkte_akt_alle = anz_pkte_vorgabe_alle = anz_pkte_akt_doku_mode_bar = anz_pkte_vorgabe_mode_bar = 0;
  position_x = position_y = 0;
  m_tx_file_name.Clear();
  m_sym_name.Clear();
  m_name.Clear();
  m_hoehe.Clear();
  m_aufloesung.Clear();
  m_jahreszeit.Clear();
  m_x = m_y = m_z = 0;
  flags = 0;
  fehler.reset_code();
  kk.init_use_class();
}

// The class attribute's adoption of the active class (the KX class
// attribute's take_active_from, which the plant's account of the KX
// attributes calls klassenkram14::adopt): in active-class mode it takes the other's
// kind and name; the mode is left either way.
void pflanzen_3d_fr::adopt_class(const klassenkram14& active) { kk.take_active_from(&active); }

kxerror pflanzen_3d_fr::transfer(ft12& t, ft12_io& io, int16_t v) {
  kxerror r;
  io.transfer_si32(flags, t, Key("flags"), r);
  io.transfer_error(fehler, t, Key("fehler"), r);
  kk.transfer(t, io, Key("kk"), r);
  io.transfer_string(m_sym_name, t, Key("m_sym_name"), kTXEncodingUTF8, r);
  io.transfer_string(m_name, t, Key("m_name"), kTXEncodingUTF8, r);
  io.transfer_string(m_hoehe, t, Key("m_hoehe"), kTXEncodingUTF8, r);
  io.transfer_string(m_aufloesung, t, Key("m_aufloesung"), kTXEncodingUTF8, r);
  io.transfer_string(m_jahreszeit, t, Key("m_jahreszeit"), kTXEncodingUTF8, r);
  if (!io.reading() || v >= 2) {
    Cut(m_tx_file_name);
    io.transfer_cs(m_tx_file_name, t, Key("m_tx_file_name"), r);
    Cut(m_tx_file_name);
  }
  if (r.failed()) clear();
  return r;
}

kxerror pflanze_3d_fr_preset_error() {
  kxerror e;
  pflanze_3d_fr_set_error(e, 6);
  return e;
}

kxerror pflanzen_3d_fr::read_versioned(ft12& t, const std::function<kxerror(ft12_io&, int16_t)>& fields) {
  kxerror result;
  ft12_io io;
  io.set_read_mode();
  io.set_preset_error(pflanze_3d_fr_preset_error());
  int16_t stored = 0;
  io.transfer_version(stored, t, result);
  if (result.is_ok()) {
    if (stored >= 3) {
      // Written by a newer version: read as far as known, and marked.
      pflanze_3d_fr_set_error(result, 3);
      result.set_mark(true);
      fields(io, stored);
    } else if (stored < 1) {
      pflanze_3d_fr_set_error(result, 4);
      clear();
    } else {
      result = fields(io, stored);
    }
  } else {
    clear();
  }
  version = kPFVersion;
  io.apply_counts(&t);
  return result;
}

kxerror pflanzen_3d_fr::read_from_object(KDObjectHandle object) {
  kxerror result;
  if (!object) {
    pflanze_3d_fr_set_error(result, 5);
    return result;
  }
  clear();
  std::unique_ptr<ft12> table(new (std::nothrow) ft12(object));
  if (!table) {
    pflanze_3d_fr_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  result = t.read_tag(object, kPFTag);
  if (result.failed()) {
    clear();
    return result;
  }
  return read_versioned(t, [&](ft12_io& io, int16_t v) { return transfer(t, io, v); });
}

// Without an object the tag writer refuses the write with its own error.
kxerror pflanzen_3d_fr::write_to_object(KDObjectHandle object, bool alsoParameters) {
  kxerror result;
  std::unique_ptr<ft12> table(new (std::nothrow) ft12(object));
  if (!table) {
    pflanze_3d_fr_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  result = prepare_table(t);
  if (result.is_ok()) {
    ft12_io io;
    io.set_write_mode();
    io.set_preset_error(pflanze_3d_fr_preset_error());
    int16_t v = kPFVersion;
    io.transfer_version(v, t, result);
    if (result.is_ok()) result = transfer(t, io, kPFVersion);
    io.apply_counts(&t);
  }
  if (result.is_ok()) result = t.write_tag(object, kPFTag);
  if (result.is_ok() && alsoParameters) {
    pflanze_3d_fr_texts texts;
    get_texts(texts);
    pflanze_3d_fr_write_parameters(texts, object);
  }
  return result;
}

void pflanzen_3d_fr::get_texts(pflanze_3d_fr_texts& out) const {
  out.t[0] = m_sym_name;
  out.t[1] = m_tx_file_name;
  out.t[2] = m_name;
  out.t[3] = m_hoehe;
  out.t[4] = m_aufloesung;
  out.t[5] = m_jahreszeit;
}

void pflanzen_3d_fr::set_texts(const pflanze_3d_fr_texts& in) {
  m_sym_name = in.t[0];
  m_tx_file_name = in.t[1];
  m_name = in.t[2];
  m_hoehe = in.t[3];
  m_aufloesung = in.t[4];
  m_jahreszeit = in.t[5];
}

// ---- the parameter bridge ----

namespace {
// The six plant values in the parameter table's order, every flag set:
// value k is text kParameterText[k].
void FillValues(db_wert_arr& values, const pflanze_3d_fr_texts& in) {
  values.clear();
  values.set_size(6);
  for (int16_t k = 0; k < 6; ++k) {
    values.set_text(k, in.t[kParameterText[k]]);
    values.set_item_flag(k, true);
  }
}
}  // namespace

bool pflanze_3d_fr_read_parameters(KDObjectHandle object, pflanze_3d_fr_texts& out) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!object || !kx_find_parametric_record(gHostCallBack, object, record, format)) return false;
  db_wert_arr values;
  if (!db_wert_arr::read_from_record(gHostCallBack, record, &values)) return false;
  for (int16_t k = 0; k < 6; ++k) values.get_text(k, out.t[kParameterText[k]]);
  return true;
}

bool pflanze_3d_fr_write_parameters(const pflanze_3d_fr_texts& in, KDObjectHandle object) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!object || !kx_find_parametric_record(gHostCallBack, object, record, format)) return false;
  db_wert_arr values;
  FillValues(values, in);
  db_wert_arr::write_to_record(gHostCallBack, record, &values);
  return true;
}

bool pflanze_3d_fr_set_parameter_defaults(const pflanze_3d_fr_texts& in, const TXString& formatName) {
  db_wert_arr values;
  FillValues(values, in);
  values.set_defaults(gHostCallBack, formatName);
  return true;
}

bool pflanze_3d_fr_is_plant_object(KDObjectHandle object) {
  if (!object || YDFC::YDObjects::YDObject(object).GetType() != 86) return false;
  return gSDK->FindAttachedData(object, kPFTag) != nullptr;
}

// ---- alerts ----

// A plant error holds the alert list by its code (11010, kept as decimal
// text) and the index; the list's texts live in the alert file of the
// plug-in's resources, which is where the object sink and the plant lists
// say their errors come from.
void pflanze_3d_fr_set_error(kxerror& error, int32_t index) {
  if (index <= 0 || error.failed()) return;
  if (index <= 255)
    error.set(int32_t(kPFAlertList), int16_t(index));
  else
    error.set(int16_t(-1), int16_t(index));
}

bool pflanze_3d_fr_is_plant_error(const kxerror& error) {
  return error.failed() && error.is_file(TXString(kPFAlertListCode));
}

void pflanze_3d_fr_show_alert(int32_t index) {
  if (index < 1 || index > 255) return;
  kx_show_alert_nr(gHostCallBack, kPFAlertList, int16_t(index));
}

void pflanze_3d_fr_show_error(const kxerror& error) {
  if (!error.failed()) return;
  if (pflanze_3d_fr_is_plant_error(error)) {
    pflanze_3d_fr_show_alert(error.get_index());
    return;
  }
  error.show(gHostCallBack);
}

void pflanze_3d_fr_alert(int16_t text, int16_t advice) {
  const TXString file(kPFAlerts);
  TXString t, a;
  kx_get_string_nr(gHostCallBack, t, file, text);
  if (advice > 0) kx_get_string_nr(gHostCallBack, a, file, advice);
  gSDK->ShowAlert(t, a, false, TXString(), TXString(), TXString());
}

// A text of a numbered list; empty where the list has none.
TXString pflanze_3d_fr_string(int16_t list, int16_t index) {
  TXString s;
  kx_load_string_ids(gHostCallBack, s, list, index);
  if (s.Equal(TXString(kKXListEnd))) s.Clear();
  return s;
}

bool pflanze_3d_fr_is_plain_file_name(const TXString& name) {
  if (name.IsEmpty() || name.Equal(TXString(".")) || name.Equal(TXString(".."))) return false;
  for (size_t i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name[i];
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  }
  return true;
}
