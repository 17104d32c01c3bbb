// The grade record's defaults, its stored form with the version steps, the
// 'KXHB' tag, the defaults and globals settings files, and the alerts.
#include "HBRecord.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxattr14io.h"
#include "kx/kxalertshortcuts.h"
#include "kx/kxfileid.h"
#include "kx/kxnumeric.h"
#include "kx/kxpreffiles.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "ydfc/objects/YDObject.h"

namespace {

TXString K(const char* key) { return TXString(key); }
TXString Member(const char* field) { return TXString("hoehenpunkte: ") + TXString(field); }
TXString Global(const char* field) { return TXString("hoehenpunkte_globals: ") + TXString(field); }

void Point(ft12_io& io, ft12& t, hb_point& p, const char* name, kxerror& e) {
  io.transfer_f64(p.x, t, TXString(name) + TXString(".x: fehler"), e);
  io.transfer_f64(p.y, t, TXString(name) + TXString(".y: fehler"), e);
}

// The point mapped through the object's matrix: rotation and translation.
hb_point ToDocument(KDObjectHandle object, const hb_point& p) {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, object, &m);
  hb_point out;
  out.x = p.x * m.mat[0][0] + p.y * m.mat[1][0] + m.mat[3][0];
  out.y = p.x * m.mat[0][1] + p.y * m.mat[1][1] + m.mat[3][1];
  return out;
}

}  // namespace

bool grade_is_grade_error(const kxerror& e) {
  return e.failed() && e.is_file(TXString(std::to_string(kHBAlertList).c_str()));
}

void grade_set_error_ex(int32_t n, kxerror& e, const TXString& text, const TXString& advice) {
  if (n <= 0 || e.failed()) return;
  if (n < 256) {
    e.set(kHBAlertList, int16_t(n));
    return;
  }
  gSDK->StandardAlert(3, text, advice);
  e.set(int16_t(-1), int16_t(n));
}

void grade_set_error(kxerror& e, int32_t n) { grade_set_error_ex(n, e, TXString(std::to_string(n).c_str()), TXString()); }

void grade_show_alert(CallBackBlock* cb, int32_t n) {
  if (n <= 0) return;
  if (n > 255) {
    gSDK->StandardAlert(3, TXString(std::to_string(n).c_str()), TXString());
    return;
  }
  kx_show_alert_nr(cb, kHBAlertList, int16_t(n));
}

void grade_show_error(CallBackBlock* cb, const kxerror& e) {
  if (!e.failed()) return;
  const int32_t n = e.get_index();
  // Grade errors above 255 carry no file of their own.
  if ((grade_is_grade_error(e) && n >= 1) || (e.is_file(TXString()) && n > 255)) {
    grade_show_alert(cb, n);
    return;
  }
  e.show(cb);
}

void hoehenpunkte::set(int32_t bit, bool on) { kx_set_flags(flags, bit, on); }

void grade_arrow_set_on(pfeilkram14& arrow) {
  arrow.set_checked(true);
  arrow.set_shown(true);
}

void grade_record_reset(hoehenpunkte& r, bool keepCritical) {
  // Only the critical colour survives a kept reset; the rest of the
  // critical group goes back to its defaults like every other member.
  const int16_t criticalColour = r.m_kritisch_attr.farbe.FC;
  r = hoehenpunkte(0);
  // A reset grade lies at the origin, its labels and arrow with it.
  for (hb_point* p : {&r.m_start_pkt, &r.m_end_pkt, &r.m_start_pkt_alt, &r.m_end_pkt_alt, &r.m_start_pkt_alt_2,
                      &r.m_end_pkt_alt_2, &r.m_pkt1_beschr, &r.m_pkt2_beschr, &r.m_pkt_neigung_beschr, &r.m_pkt_neigungs_pfeil,
                      &r.m_pkt_laenge_beschr, &r.m_start_pkt_pkte_vergl_stuff, &r.m_end_pkt_pkte_vergl_stuff})
    *p = hb_point{0, 0};
  r.flags = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128 | 256 | 2048 | 0x10000 | 0x20000 | 0x200000 | 0x400000;
  // The grade's pen and fill: the attribute group's defaults (a pen colour
  // with its set mark), as the critical group below.
  standardcluster14 group;
  group.init();
  r.attr_farbe = group.farbe;
  // The 3 of the attribute group's defaults: the record's members have it
  // in the line attribute's first setting, while the factory defaults put
  // it in a value after the class attribute, which the record does not
  // have; the record settles its own members, so the line attribute holds
  // it.
  r.attr_linie.init();
  r.attr_linie.set_ld(3);
  r.attr_klasse.init_use_class();
  r.m_pop_klasse_zuweisen.init();
  r.m_pop_klasse_zuweisen.set_flags(r.m_pop_klasse_zuweisen.flags() | 1);
  // Arrow parts, arrow length and (below, from the resources) the arrow's
  // distance from the line, in drawing millimetres.
  r.m_pfeil_laenge[0] = 2;
  r.m_pfeil_laenge[1] = 15;
  r.m_pfeil_laenge[2] = 20;
  r.m_format_neigung = 1;
  r.m_radio_ex_pro_dtm = kHBProposedModel;
  r.m_flags_globals = 4 | 32;
  r.neigung_von_glob = 0, r.neigung_bis_glob = 1;
  r.hoehe_von_glob = 0, r.hoehe_bis_glob = 1;
  r.m_pop_klasse_glob.init_use_class();
  r.m_pop_klasse_glob.set_flags(r.m_pop_klasse_glob.flags() | 1);
  r.pf_kram.init();
  r.pf_kram.groesse_teil.groesse = 20;
  r.pf_kram.breite = 15;
  // Switched on: the slope arrow shows its head.
  grade_arrow_set_on(r.pf_kram);
  r.pf_kram_2.init();
  r.m_opa_gefaelle.init();
  r.m_kritisch_attr.init();
  r.m_kritisch_attr.klasse.init_use_class();
  if (!gHostCallBack) {
    if (keepCritical) r.m_kritisch_attr.farbe.FC = criticalColour;
    return;
  }
  // The plug-in's list 11002: whether the length text stands on its own,
  // and the arrow's distance from the line (a decimal comma or point).
  TXString below, distance;
  kx_get_string_ids(gHostCallBack, below, 11002, 1);
  if (below.Equal(TXString("true"))) r.set(0x100000, true);
  kx_get_string_ids(gHostCallBack, distance, 11002, 2);
  std::string d = distance.GetStdString();
  for (char& c : d)
    if (c == ',') c = '.';
  if (!d.empty()) {
    char* end = nullptr;
    const double v = std::strtod(d.c_str(), &end);
    if (end && end != d.c_str()) r.m_pfeil_laenge[3] = r.m_abstand_linie_gefaelle_alt = v;
  }
  if (keepCritical) {
    r.m_kritisch_attr.farbe.FC = criticalColour;
  } else {
    // A critical grade is drawn in red.
    RGBColor red;
    red.red = 0xFFFF;
    red.green = red.blue = 0x3FFF;
    JD_RGBToColorIndex(gHostCallBack, red, &r.m_kritisch_attr.farbe.FC);
  }
}

void grade_clear_error(hoehenpunkte& r) { r.fehler = kxerror(); }

void grade_copy_globals(hoehenpunkte& r, const hoehenpunkte& from) {
  r.m_flags_globals = from.m_flags_globals;
  r.hoehe_festl_glob = from.hoehe_festl_glob;
  r.neigung_von_glob = from.neigung_von_glob;
  r.neigung_bis_glob = from.neigung_bis_glob;
  r.hoehe_von_glob = from.hoehe_von_glob;
  r.hoehe_bis_glob = from.hoehe_bis_glob;
  r.m_pop_klasse_glob = from.m_pop_klasse_glob;
  r.radio_auswahl = from.radio_auswahl;
  r.hoehe_versch_akt = from.hoehe_versch_akt;
  r.hoehe_versch_alle = from.hoehe_versch_alle;
  r.m_kritisch_attr.farbe.FC = from.m_kritisch_attr.farbe.FC;
}

void hoehenpunkte::globals_uebertragen(ft12& t, ft12_io& io, int16_t v, kxerror& e) {
  io.transfer_si32(m_flags_globals, t, Global("m_flags_globals"), e);
  io.transfer_f64(hoehe_festl_glob, t, Global("hoehe_festl_glob"), e);
  io.transfer_f64(neigung_von_glob, t, Global("neigung_von_glob"), e);
  io.transfer_f64(neigung_bis_glob, t, Global("neigung_bis_glob"), e);
  io.transfer_f64(hoehe_von_glob, t, Global("hoehe_von_glob"), e);
  io.transfer_f64(hoehe_bis_glob, t, Global("hoehe_bis_glob"), e);
  m_pop_klasse_glob.transfer(t, io, Global("m_pop_klasse_glob"), e);
  if (v >= 5) {
    io.transfer_f64(hoehe_versch_akt, t, Member("hoehe_versch_akt"), e);
    io.transfer_f64(hoehe_versch_alle, t, Member("hoehe_versch_alle"), e);
    io.transfer_si16(radio_auswahl, t, Member("radio_auswahl"), e);
  }
  if (v >= 6) m_kritisch_attr.farbe.transfer(t, io, Member("m_kritisch_attr attr_farbe"), e);
  if (v >= 7) io.transfer_si16(m_ausgabeformat_neigung, t, Member("m_ausgabeformat_neigung_globals"), e);
}

void hoehenpunkte::uebertragen(ft12& t, ft12_io& io, int16_t v, KDObjectHandle object, kxerror& e) {
  // A write with an older version writes what that version stored (the
  // record's own writes always use the current one).
  const bool r = io.reading();
  auto at = [&](int16_t step) { return v >= step; };
  io.transfer_si32(flags, t, Member("flags"), e);
  io.transfer_error(fehler, t, Member("fehler"), e);
  Point(io, t, m_start_pkt, "m_start_pkt", e);
  Point(io, t, m_end_pkt, "m_end_pkt", e);
  Point(io, t, m_pkt1_beschr, "m_pkt1_beschr", e);
  Point(io, t, m_pkt2_beschr, "m_pkt2_beschr", e);
  Point(io, t, m_pkt_neigung_beschr, "m_pkt_neigung_beschr", e);
  io.transfer_si16(m_pop_ausw_1, t, Member("m_pop_ausw_1"), e);
  io.transfer_si16(m_pop_ausw_2, t, Member("m_pop_ausw_2"), e);
  io.transfer_f64(m_pkt_1, t, Member("m_pkt_1"), e);
  io.transfer_f64(m_pkt_2, t, Member("m_pkt_2"), e);
  io.transfer_f64(m_neigung_in_proz, t, Member("m_neigung_in_proz"), e);
  io.transfer_f64(m_neigung_in_cm, t, Member("m_neigung_in_cm"), e);
  io.transfer_cs(m_sym_darst_pkte_name, t, Member("m_sym_darst_pkte_name"), e);
  for (double& l : m_pfeil_laenge) io.transfer_f64(l, t, Member("m_pfeil_laenge"), e);
  attr_farbe.transfer(t, io, Member("attr_farbe"), e);
  attr_linie.transfer(t, io, Member("attr_linie"), e);
  attr_klasse.transfer(t, io, Member("attr_klasse"), e);
  if (r && v < 2) {
    // The arrow's two sizes lived in the first two lengths.
    pf_kram.groesse_teil.groesse = m_pfeil_laenge[0];
    pf_kram.breite = m_pfeil_laenge[1];
    set(256, false);
  }
  if (r && v < 3) set(0x10000, true);
  if (at(2)) {
    io.transfer_si16(m_pop_ausw_1_orig, t, Member("m_pop_ausw_1_orig"), e);
    io.transfer_si16(m_pop_ausw_2_orig, t, Member("m_pop_ausw_2_orig"), e);
    io.transfer_f64(m_abstand_linie_gefaelle_alt, t, Member("m_abstand_linie_gefaelle_alt"), e);
    m_opa_gefaelle.transfer(t, io, Member("m_opa_gefaelle"), e);
    io.transfer_f64(m_skalieren, t, Member("m_skalieren"), e);
    Point(io, t, m_start_pkt_alt, "m_start_pkt_alt", e);
    Point(io, t, m_end_pkt_alt, "m_end_pkt_alt", e);
    Point(io, t, m_start_pkt_alt_2, "m_start_pkt_alt_2", e);
    Point(io, t, m_end_pkt_alt_2, "m_end_pkt_alt_2", e);
    io.transfer_f64(m_neigung_abst_x, t, K("m_neigung_abst_x: fehler"), e);
    io.transfer_f64(m_neigung_abst_y, t, K("m_neigung_abst_y: fehler"), e);
    io.transfer_f64(m_start_pkt_abst_x, t, K("m_start_pkt_abst_x: fehler"), e);
    io.transfer_f64(m_start_pkt_abst_y, t, K("m_start_pkt_abst_y fehler"), e);
    io.transfer_f64(m_end_pkt_abst_x, t, K("m_end_pkt_abst_x: fehler"), e);
    io.transfer_f64(m_end_pkt_abst_y, t, K("m_end_pkt_abst_y: fehler"), e);
    pf_kram.transfer(t, io, K("pf_kram: fehler"), e);
    io.transfer_si16(m_format_neigung, t, K("m_format_neigung: fehler"), e);
    m_pop_klasse_zuweisen.transfer(t, io, K("m_pop_klasse_zuweisen: fehler"), e);
  }
  if (at(4)) io.transfer_si16(m_ausgabeformat_neigung, t, Member("m_ausgabeformat_neigung"), e);
  // Per mille came in at version 5: the ratios moved up by one.
  if (r && v == 4 && m_ausgabeformat_neigung >= 2) ++m_ausgabeformat_neigung;
  if (r && v < 5) {
    set(128, true);
    set(32, true);
    set(64, true);
  }
  if (at(5)) {
    io.transfer_f64(m_laenge_in_cm, t, K("m_laenge_in_cm: fehler"), e);
    io.transfer_si16(m_radio_obj_mode, t, K("m_radio_obj_mode: fehler"), e);
    io.transfer_si16(m_radio_ex_pro_dtm, t, K("m_radio_ex_pro_dtm: fehler"), e);
    Point(io, t, m_pkt_neigungs_pfeil, "m_pkt_neigungs_pfeil", e);
  }
  if (at(6)) {
    io.transfer_si32(m_flags_globals, t, Global("m_flags_globals"), e);
    io.transfer_f64(hoehe_festl_glob, t, Global("hoehe_festl_glob"), e);
    io.transfer_f64(neigung_von_glob, t, Global("neigung_von_glob"), e);
    io.transfer_f64(neigung_bis_glob, t, Global("neigung_bis_glob"), e);
    io.transfer_f64(hoehe_von_glob, t, Global("hoehe_von_glob"), e);
    io.transfer_f64(hoehe_bis_glob, t, Global("hoehe_bis_glob"), e);
    m_pop_klasse_glob.transfer(t, io, Global("m_pop_klasse_glob"), e);
    io.transfer_f64(hoehe_versch_akt, t, Member("hoehe_versch_akt"), e);
    io.transfer_f64(hoehe_versch_alle, t, Member("hoehe_versch_alle"), e);
    io.transfer_si16(radio_auswahl, t, Member("radio_auswahl"), e);
    m_kritisch_attr.farbe.transfer(t, io, Member("m_kritisch_attr attr_farbe"), e);
  } else if (r) {
    // Older records carried no global block: the user's globals stand in.
    hoehenpunkte scratch;
    grade_record_reset(scratch, false);
    kxerror settingsError;
    grade_globals_read(scratch, settingsError, gHostCallBack, true);
    grade_copy_globals(*this, scratch);
  }
  if (r && v < 7) {
    if (m_pop_ausw_1_orig == 4) m_pop_ausw_1_orig = 6;
    if (m_pop_ausw_2_orig == 4) m_pop_ausw_2_orig = 6;
    m_prefix_proj_len.Clear();
    m_prefix_surf_len.Clear();
    set(0x80000, false);
    kx_set_flags(m_flags_globals, 128, false);
  }
  if (at(7)) {
    io.transfer_f64(m_verh_1, t, Global("m_verh_1"), e);
    io.transfer_f64(m_verh_2, t, Global("m_verh_2"), e);
    io.transfer_cs(m_prefix_proj_len, t, Global("m_prefix_proj_len"), e);
    io.transfer_cs(m_prefix_surf_len, t, Global("m_prefix_surf_len"), e);
  }
  if (at(8)) {
    Point(io, t, m_start_pkt_pkte_vergl_stuff, "m_start_pkt_pkte_vergl_stuff", e);
    Point(io, t, m_end_pkt_pkte_vergl_stuff, "m_end_pkt_pkte_vergl_stuff", e);
  } else if (r) {
    m_start_pkt_pkte_vergl_stuff = object ? ToDocument(object, m_start_pkt) : m_start_pkt;
    m_end_pkt_pkte_vergl_stuff = object ? ToDocument(object, m_end_pkt) : m_end_pkt;
    set(0x100000, false);
  }
  if (at(9))
    Point(io, t, m_pkt_laenge_beschr, "m_pkt_laenge_beschr", e);
  else if (r)
    set(0x200000, true);
}

kxerror hoehenpunkte::tabelle_vorbereiten(ft12& t) {
  kxerror fail;
  grade_set_error(fail, 2);
  return t.init_object_record_arrays(fail);
}

// Steps 4 to 8 of a read: the version decides what is read; a newer record
// is read as far as this program knows it and answers error 3, marked.
static kxerror ReadTable(hoehenpunkte& r, ft12& t, KDObjectHandle object) {
  kxerror result;
  ft12_io io;
  io.set_read_mode();
  kxerror preset;
  grade_set_error(preset, 6);
  io.set_preset_error(preset);
  int16_t stored = 0;
  io.transfer_version(stored, t, result);
  if (result.is_ok()) {
    if (stored >= 10) {
      // A newer record answers 3 whatever the transfer found, but a
      // transfer that failed still leaves the defaults, not half a record.
      kxerror transfer;
      r.uebertragen(t, io, stored, object, transfer);
      if (transfer.failed()) grade_record_reset(r, false);
      grade_set_error(result, 3);
      result.set_mark(true);
    } else if (stored < 1) {
      grade_set_error(result, 4);
      grade_record_reset(r, false);
    } else {
      r.uebertragen(t, io, stored, object, result);
      if (result.failed()) grade_record_reset(r, false);
    }
  } else {
    grade_record_reset(r, false);
  }
  r.version = kHBVersion;
  io.apply_counts(&t);
  return result;
}

kxerror hoehenpunkte::aus_objekt_lesen(KDObjectHandle object) {
  kxerror result;
  if (!object) {
    grade_set_error(result, 5);
    return result;
  }
  grade_record_reset(*this, false);
  std::unique_ptr<ft12> table(new (std::nothrow) ft12(object));
  if (!table) {
    grade_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  result = t.read_tag(object, kHBTag);
  if (result.failed()) {
    grade_record_reset(*this, false);
    return result;
  }
  return ReadTable(*this, t, object);
}

kxerror hoehenpunkte::aus_tabelle_lesen(ft12& t) { return ReadTable(*this, t, nullptr); }

kxerror hoehenpunkte::in_tabelle_schreiben(ft12& t) {
  kxerror result;
  ft12_io io;
  io.set_write_mode();
  kxerror preset;
  grade_set_error(preset, 6);
  io.set_preset_error(preset);
  // The record's stored form calls its leading version a LONG, while the
  // value cursor, whose version entry every KX table shares, transfers it
  // as a signed 16-bit value. How a table's version entry is stored is the
  // cursor's to say (records of other KX kinds read the same entry), so the
  // version goes through the cursor's version transfer.
  version = kHBVersion;
  io.transfer_version(version, t, result);
  if (result.is_ok()) uebertragen(t, io, kHBVersion, nullptr, result);
  io.apply_counts(&t);
  if (result.failed()) grade_record_reset(*this, false);
  return result;
}


kxerror hoehenpunkte::globals_aus_tabelle_lesen(ft12& t) {
  kxerror result;
  ft12_io io;
  io.set_read_mode();
  kxerror preset;
  grade_set_error(preset, 6);
  io.set_preset_error(preset);
  int16_t stored = 0;
  io.transfer_version(stored, t, result);
  if (result.is_ok()) {
    if (stored >= 8) {
      kxerror transfer;
      globals_uebertragen(t, io, stored, transfer);
      if (transfer.failed()) grade_record_reset(*this, false);
      grade_set_error(result, 3);
      result.set_mark(true);
    } else if (stored < 1) {
      grade_set_error(result, 4);
      grade_record_reset(*this, false);
    } else {
      globals_uebertragen(t, io, stored, result);
      if (result.failed()) grade_record_reset(*this, false);
    }
  } else {
    grade_record_reset(*this, false);
  }
  version_globals = kHBGlobalsVersion;
  io.apply_counts(&t);
  return result;
}

kxerror hoehenpunkte::globals_in_tabelle_schreiben(ft12& t) {
  kxerror result;
  ft12_io io;
  io.set_write_mode();
  kxerror preset;
  grade_set_error(preset, 6);
  io.set_preset_error(preset);
  int16_t v = kHBGlobalsVersion;
  io.transfer_version(v, t, result);
  if (result.is_ok()) globals_uebertragen(t, io, kHBGlobalsVersion, result);
  io.apply_counts(&t);
  return result;
}

namespace {

// A value table for a settings file; grade error 2 when memory for it runs
// out.
std::unique_ptr<ft12> NewTable(kxerror& result) {
  std::unique_ptr<ft12> t(new (std::nothrow) ft12);
  if (!t) grade_set_error(result, 2);
  return t;
}

// Whether the KX list of settings files names the file; a grade error 8
// when it names none.
bool SettingsFileNamed(CallBackBlock* cb, int32_t entry, kxerror& result, TXString* named = nullptr) {
  TXString own;
  TXString& name = named ? *named : own;
  kx_get_settings_file_name(cb, name, TXString("RUZovededIzedodizu1/Strings/14509 kKXPlugInSettingsFiles.ydstrings"),
                            int16_t(entry));
  if (!name.IsEmpty()) return true;
  grade_set_error(result, 8);
  return false;
}

}  // namespace

kxerror grade_settings_read(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, bool search) {
  grade_record_reset(r, false);
  kxerror result;
  if (!SettingsFileNamed(cb, kHBDefaultsFile, result)) return out = result;
  kx_file_id f;
  result = kx_open_pref_file_read_nr(cb, kHBDefaultsFile, &f, search);
  if (result.failed()) return out = result;
  std::unique_ptr<ft12> t = NewTable(result);
  if (t) {
    t->prepare_for_text_read(&f);
    result = hoehenpunkte::tabelle_vorbereiten(*t);
    if (result.is_ok()) t->read_settings_text(result, cb, &f);
  }
  f.close();
  if (result.is_ok()) result = r.aus_tabelle_lesen(*t);
  if (result.failed()) grade_record_reset(r, false);
  return out = result;
}

kxerror grade_settings_write(hoehenpunkte& r, kxerror& out, CallBackBlock* cb) {
  kxerror result;
  if (!SettingsFileNamed(cb, kHBDefaultsFile, result)) return out = result;
  kx_file_id f;
  // The table is made before the file is opened for writing, so that a
  // table that cannot be made leaves the file as it was.
  std::unique_ptr<ft12> t = NewTable(result);
  if (!t) return out = result;
  result = kx_open_pref_file_write_nr(cb, kHBDefaultsFile, &f);
  if (result.failed()) return out = result;
  t->prepare_for_text_write(&f);
  result = hoehenpunkte::tabelle_vorbereiten(*t);
  if (result.is_ok()) result = r.in_tabelle_schreiben(*t);
  if (result.is_ok()) {
    t->m_file_version = kHBVersion;
    t->write_settings_text(result, cb, &f);
  }
  f.close();
  return out = result;
}

kxerror grade_globals_read(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, bool user) {
  grade_record_reset(r, false);
  kxerror result;
  TXString name;
  if (!SettingsFileNamed(cb, kHBGlobalsFile, result, &name)) return out = result;
  kx_file_id f;
  // With the switch only the user's KX preference folder is read; the other
  // opener looks in the user's folder, then every workgroup's, then the
  // application's.
  result = user ? kx_open_pref_file_read_nr(cb, kHBGlobalsFile, &f, false) : kx_open_pref_file_read(cb, -1, name, &f);
  if (result.failed()) return out = result;
  std::unique_ptr<ft12> t = NewTable(result);
  if (t) {
    t->prepare_for_text_read(&f);
    result = hoehenpunkte::tabelle_vorbereiten(*t);
    if (result.is_ok()) t->read_settings_text(result, cb, &f);
  }
  f.close();
  if (result.is_ok()) result = r.globals_aus_tabelle_lesen(*t);
  return out = result;
}

kxerror grade_globals_write(hoehenpunkte& r, CallBackBlock* cb) {
  kxerror result;
  if (!SettingsFileNamed(cb, kHBGlobalsFile, result)) return result;
  kx_file_id f;
  // The table is made before the file is opened for writing, so that a
  // table that cannot be made leaves the file as it was.
  std::unique_ptr<ft12> t = NewTable(result);
  if (!t) return result;
  result = kx_open_pref_file_write_nr(cb, kHBGlobalsFile, &f);
  if (result.failed()) return result;
  t->prepare_for_text_write(&f);
  result = hoehenpunkte::tabelle_vorbereiten(*t);
  if (result.is_ok()) result = r.globals_in_tabelle_schreiben(*t);
  if (result.is_ok()) {
    t->m_file_version = kHBGlobalsVersion;
    t->write_settings_text(result, cb, &f);
  }
  f.close();
  return result;
}
