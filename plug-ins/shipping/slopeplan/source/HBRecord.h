// The grade record: the height points, slope and labels of one grade
// object, its global limits, the tag it is stored under, the settings files
// and the grade alerts.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxarray.h"
#include "kx/kxarrow14.h"
#include "kx/kxattr14.h"
#include "kx/kxconversions.h"
#include "kx/kxnumeric.h"
#include "kx/kxerror.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjattr14.h"
#include "kx/kxvaluetable.h"

inline constexpr const char* kHBAlerts = "slopeplan/Strings/11010 Gefaelle Alarmstrings.ydstrings";
inline constexpr int16_t kHBAlertList = 11010;
inline constexpr int16_t kHBUndoStrings = 11000;
inline constexpr int32_t kHBTag = ('K' << 24) | ('X' << 16) | ('H' << 8) | 'B';
inline constexpr int16_t kHBVersion = 9;
inline constexpr int16_t kHBGlobalsVersion = 7;
inline constexpr int32_t kHBDefaultsFile = 94;
inline constexpr int32_t kHBGlobalsFile = 99;
inline constexpr double kHBUndefined = -9876.0;

// Object modes and the site model to ask.
inline constexpr int16_t kHBOwnHeights = 32, kHBSiteHeights = 33, kHBModifier = 34;
inline constexpr int16_t kHBProposedModel = 37;

struct hb_point {
  double x = 1e100, y = 1e100;
};

// Lists of grade data, KX lists that grow by 100 entries: object handles;
// the ends of grades (a new entry: no object, no points, no height point
// drawn); names.
using handles_in_zeichnung = KDObjectHandle;
class handles_in_zeichnung_array : public kxarray<handles_in_zeichnung> {};
struct punkte_in_zeichnung_zwischen {
  KDObjectHandle h = nullptr;
  hb_point s, e;
  bool drawsStart = false, drawsEnd = false;
};
static_assert(sizeof(punkte_in_zeichnung_zwischen) == 48, "an end entry is 48 bytes");
class punkte_in_zeichnung_zwischen_array : public kxarray<punkte_in_zeichnung_zwischen> {};
using str_obj_namen = TXString;
class str_obj_namen_array : public kxarray<str_obj_namen> {};

// Grade error n (alert n of list 11010) unless e already holds an error;
// a number above 255 is shown by the host's standard alert (with the two
// texts given, or the number) and keeps no file.
void grade_set_error(kxerror& e, int32_t n);
void grade_set_error_ex(int32_t n, kxerror& e, const TXString& text, const TXString& advice);
// Whether e holds an error of the grade alert list 11010.
bool grade_is_grade_error(const kxerror& e);
void grade_show_alert(CallBackBlock* cb, int32_t n);
void grade_show_error(CallBackBlock* cb, const kxerror& e);
inline bool hb_undefined(double v) { return v == kHBUndefined; }
// Metres to millimetres and back through the KX library's fixed factors;
// the undefined value passes unchanged. The grade's routines call the
// factor 0.001 kx_scale_by_0_001; the KX library's routine is
// kx_divide_by_1000.
inline double hb_mm(double m) { return hb_undefined(m) ? m : kx_scale_by_1000(m); }
inline double hb_m(double mm) { return hb_undefined(mm) ? mm : kx_divide_by_1000(mm); }

class hoehenpunkte;
// Switches the arrow on (kx_arrow_set_on): in use, without which no head is
// applied, and shown. The KX arrow has no routine of that name; its two
// setters are set_checked and set_shown.
void grade_arrow_set_on(pfeilkram14& arrow);
// The factory defaults; the critical colour is set only when keep is false.
void grade_record_reset(hoehenpunkte& r, bool keepCritical);
// The record's error marked as no error.
void grade_clear_error(hoehenpunkte& r);
// The global part of source (flags, limits, class, choice, shifts and the
// critical colour) into target.
void grade_copy_globals(hoehenpunkte& target, const hoehenpunkte& source);

class hoehenpunkte {
 public:
  hoehenpunkte() { grade_record_reset(*this, true); }
  // The initial values of the members only, without the resources.
  explicit hoehenpunkte(int) {}

  bool has(int32_t bit) const { return flags >= 0 && (flags & bit) != 0; }
  void set(int32_t bit, bool on);
  bool has_global(int32_t bit) const { return m_flags_globals >= 0 && (m_flags_globals & bit) != 0; }

  kxerror aus_objekt_lesen(KDObjectHandle object);
  kxerror in_objekt_schreiben(KDObjectHandle object, bool withParameters);
  kxerror aus_tabelle_lesen(ft12& t);
  kxerror in_tabelle_schreiben(ft12& t);
  kxerror globals_aus_tabelle_lesen(ft12& t);
  kxerror globals_in_tabelle_schreiben(ft12& t);
  void uebertragen(ft12& t, ft12_io& io, int16_t version, KDObjectHandle object, kxerror& e);
  void globals_uebertragen(ft12& t, ft12_io& io, int16_t version, kxerror& e);
  static kxerror tabelle_vorbereiten(ft12& t);

  int16_t version = kHBVersion;
  int16_t version_globals = kHBGlobalsVersion;
  // The grade's record takes this word and the global one as unsigned;
  // the KX library, which owns the flag routines (`kx_test_flags` /
  // `kx_set_flags`) that read and set them, makes flag words signed 32-bit
  // and treats a negative word as having no bits, and the words follow it.
  int32_t flags = 0;
  kxerror fehler;
  hb_point m_start_pkt, m_end_pkt, m_pkt1_beschr, m_pkt2_beschr, m_pkt_neigung_beschr;
  int16_t m_pop_ausw_1 = 0, m_pop_ausw_2 = 2;
  double m_pkt_1 = 0, m_pkt_2 = 0, m_neigung_in_proz = 2, m_neigung_in_cm = 0;
  TXString m_sym_darst_pkte_name;
  double m_pfeil_laenge[4] = {20, 15, 10, 5};
  farbkram14 attr_farbe;
  linienkram14 attr_linie;
  klassenkram14 attr_klasse;
  int16_t m_pop_ausw_1_orig = 0, m_pop_ausw_2_orig = 2;
  double m_abstand_linie_gefaelle_alt = 5;
  kx_opacity m_opa_gefaelle;
  double m_skalieren = 50;
  hb_point m_start_pkt_alt, m_end_pkt_alt, m_start_pkt_alt_2, m_end_pkt_alt_2;
  double m_neigung_abst_x = 0, m_neigung_abst_y = 0, m_start_pkt_abst_x = 0, m_start_pkt_abst_y = 0,
         m_end_pkt_abst_x = 0, m_end_pkt_abst_y = 0;
  pfeilkram14 pf_kram;
  // The second arrow attribute the dialog's attribute group carries beside
  // the slope arrow's; not stored.
  pfeilkram14 pf_kram_2;
  int16_t m_format_neigung = 2;
  klassenkram14 m_pop_klasse_zuweisen;
  int16_t m_ausgabeformat_neigung = 0;
  double m_laenge_in_cm = 0;
  int16_t m_radio_obj_mode = kHBOwnHeights;
  int16_t m_radio_ex_pro_dtm = 36;
  hb_point m_pkt_neigungs_pfeil;
  // The global block.
  int32_t m_flags_globals = 32;  // signed, as `flags` above
  double hoehe_festl_glob = 0, neigung_von_glob = 0, neigung_bis_glob = 10, hoehe_von_glob = 0, hoehe_bis_glob = 1000;
  klassenkram14 m_pop_klasse_glob;
  double hoehe_versch_akt = 0, hoehe_versch_alle = 0;
  int16_t radio_auswahl = 4;
  // The critical grade's attribute group; its colour alone is stored.
  standardcluster14 m_kritisch_attr;
  double m_verh_1 = 1, m_verh_2 = 2;
  TXString m_prefix_proj_len, m_prefix_surf_len;
  hb_point m_start_pkt_pkte_vergl_stuff, m_end_pkt_pkte_vergl_stuff;
  hb_point m_pkt_laenge_beschr;
  // Transient marks of one regeneration (not stored).
  bool start_moved = false, end_moved = false, arrow_moved = false;
  // The tool's marks within one click (not stored): the new-height dialog
  // has asked, and a height shift of the grades is pending.
  bool asked = false, shift_pending = false;
  // Whether every selected grade of an edit shares this one's height source
  // (not stored).
  bool alle_gleicher_modus = true;
};

kxerror grade_settings_read(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, bool search);
kxerror grade_settings_write(hoehenpunkte& r, kxerror& out, CallBackBlock* cb);
kxerror grade_globals_read(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, bool user);
kxerror grade_globals_write(hoehenpunkte& r, CallBackBlock* cb);
