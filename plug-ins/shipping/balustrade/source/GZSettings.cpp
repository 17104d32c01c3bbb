// The railing's settings record: defaults, the positional transfer, the tag
// and the settings file, and the twelve object parameters.
#include "GZSettings.h"

#include <cmath>
#include <limits>
#include <memory>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalertshortcuts.h"
#include "kx/kxattr14io.h"
#include "kx/kxalerts.h"
#include "kx/kxattrwalk.h"
#include "kx/kxchoices.h"
#include "kx/kxfileid.h"
#include "kx/kxhoststate.h"
#include "kx/kxconversions.h"
#include "kx/kxnumeric.h"
#include "kx/kxpiotable.h"
#include "kx/kxpreffiles.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxvalueformat.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace {

TXString Key(const char* field) { return TXString("gelaender_zaun: ") + TXString(field); }

// Width or height of a named symbol's 2D bounds in metres; -1 without it.
double SymbolExtent(const TXString& name, bool width) {
  if (name.IsEmpty()) return -1;
  KDObjectHandle h = gSDK->GetNamedObject(name);
  if (!h) return -1;
  WorldRect box;
  box.top = -std::numeric_limits<double>::max();
  box.bottom = std::numeric_limits<double>::max();
  box.left = std::numeric_limits<double>::max();
  box.right = -std::numeric_limits<double>::max();
  gSDK->GetObjectBounds(h, box);
  if (box.right < box.left) return 0;
  const double e = width ? box.right - box.left : box.top - box.bottom;
  return e > 0 ? e * 0.001 : 0;
}

}  // namespace

double gz_mm(double metres) { return kx_scale_by_1000(metres); }
// Millimetres to metres: the KX library's fixed factor 0.001 (its callers'
// kx_scale_by_0_001), -9876 kept.
double gz_m(double mm) { return kx_divide_by_1000(mm); }

// The railing dialog's callers call this
// set_railing_error.
void gz_set_error(kxerror& error, int32_t code) {
  if (code <= 0 || error.failed()) return;
  if (code < 256)
    error.set(TXString(kGZAlerts), int16_t(code));
  else
    error.set(int16_t(-1), int16_t(code));
}
void gz_set_error(int32_t code, kxerror& error) { gz_set_error(error, code); }

void gz_set_position_error(kxerror& error, int32_t code) {
  if (code <= 0 || error.failed()) return;
  if (code < 256)
    error.set(TXString(kGZPositionAlerts), int16_t(code));
  else
    error.set(int16_t(-1), int16_t(code));
}

// A shown alert answers what kx_show_alert_nr answers. The railing's list
// of the KX services says that routine answers the host's result; the KX
// library's own account of its alert shortcuts says they report nothing
// (the message display shows or drops the text), and the host's alert has no
// result. The library's account holds: the shortcut answers nothing, so a
// shown alert answers 0.
int16_t gz_show_alert(CallBackBlock* cb, int32_t code) {
  if (code < 1 || code > 255) return int16_t(code - 1);
  kx_show_alert_nr(cb, kGZAlertList, int16_t(code));
  return 0;
}

void gz_alert(CallBackBlock* cb, int16_t text, int16_t advice) {
  const TXString file(kGZAlerts);
  TXString t, a;
  kx_get_string_nr(cb, t, file, text);
  if (advice > 0) kx_get_string_nr(cb, a, file, advice);
  // The host's alert with three empty button texts.
  gSDK->ShowAlert(t, a, false, TXString(), TXString(), TXString());
}

void gz_show_error(CallBackBlock* cb, const kxerror& error) {
  if (!error.failed()) return;
  if (error.is_file(TXString(kGZAlerts))) {
    const int32_t index = error.get_index();
    if (index >= 1 && index <= 255) gz_show_alert(cb, index);
    return;
  }
  error.show(cb);
}

// The railing dialog's callers call this
// is_railing_object.
bool gz_is_railing_object(KDObjectHandle h) {
  if (!h) return false;
  return YDFC::YDObjects::YDObject(h).GetType() == 86 && gSDK->FindAttachedData(h, kGZTag) != nullptr;
}

// ---- attribute sets ----

void gz_attribute_set::transfer(ft12& t, ft12_io& io, int z, kxerror& e) {
  const std::string base = "m_attr.m_da[" + std::to_string(z) + "].";
  auto k = [&](const char* f) { return Key((base + f).c_str()); };
  stift.transfer(t, io, k("sf"), e);
  fuellung.transfer(t, io, k("ff"), e);
  muster.transfer(t, io, k("mk"), e);
  klasse.transfer(t, io, k("kk"), e);
  linie.transfer(t, io, k("lk"), e);
  kx_transfer(schrift, t, io, k("fk9"), e);
  kx_transfer(verlauf, t, io, k("m_verlauf"), e);
  deckkraft.transfer(t, io, k("m_opa"), e);
  pfeil_anfang.transfer(t, io, k("m_pf_start"), e);
  pfeil_ende.transfer(t, io, k("m_pf_end"), e);
  io.transfer_si32(wandstil, t, k("m_wallstyle"), e);
  kx_transfer(textur, t, io, k("m_tk"), e);
}

void gz_attribute_set::apply(CallBackBlock* cb, KDObjectHandle group) const {
  if (!group) return;
  objattrkram14 set = *this;
  set.apply_to_tree(cb, group);
}

// ---- object parameters ----

namespace {
// The railing object's extension class, whose parameters provider lists
// the component's choices.
constexpr YDIID kRailingObjectClass = YDIID::FromString("{48C8E872-AE95-4AE5-9B9C-CF5959A05E2A}");
constexpr int32_t kParameterValues = 15;
}  // namespace

// Two accounts differ on the names of the library routines used here: the
// railing's account of the library reads the value list with
// db_wert_arr::get_from_record_format, writes it with
// db_wert_arr::write_to_object and translates a pop-up choice with
// kx_param_choice_text and kx_param_choice_index; the library's own account
// of these routines names them db_wert_arr::read_from_record,
// db_wert_arr::write_to_record, kx_choice_key_by_class and
// kx_choice_number_by_class (choices counted from 1). The library's own
// names hold; what they do is the same.
bool railing_parameter_values::read_from_record(CallBackBlock* cb, KDObjectHandle record) {
  db_wert_arr list;
  if (!list.set_size(kParameterValues)) return false;
  for (int16_t i = 0; i < kParameterValues; ++i) list.set_item_flag(i, true);
  if (!db_wert_arr::read_from_record(cb, record, &list) || list.get_count() < 12) return false;
  TXString text;
  list.get_text(0, text);
  // A text that is no choice keeps the current component.
  component = int16_t(kx_choice_number_by_class(kRailingObjectClass, 0, text, component + 1) - 1);
  list.get_real(1, height_point_1);
  list.get_real(2, height_point_2);
  list.get_real(3, rail_height);
  list.get_bool(4, top_rail);
  list.get_bool(5, top_rail_ends_at_posts);
  list.get_real(6, post_height);
  list.get_bool(7, show_posts);
  list.get_bool(8, show_posts_excess);
  list.get_bool(9, show_hangings);
  list.get_bool(10, show_hangings_excess);
  list.get_bool(11, frame_bars);
  return true;
}

bool railing_parameter_values::read_from_object(CallBackBlock* cb, KDObjectHandle object) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!object || !kx_find_parametric_record(cb, object, record, format)) return false;
  return read_from_record(cb, record);
}

void railing_parameter_values::to_values(CallBackBlock* cb, db_wert_arr& list, int16_t, KDObjectHandle object) const {
  list.clear();
  list.set_size(kParameterValues);
  for (int16_t i = 0; i < kParameterValues; ++i) list.set_item_flag(i, true);
  TXString text;
  kx_choice_key_by_class(kRailingObjectClass, 0, component + 1, text);
  list.set_text(0, text);
  list.set_real(1, height_point_1);
  list.set_real(2, height_point_2);
  list.set_real(3, rail_height);
  list.set_bool(4, top_rail);
  list.set_bool(5, top_rail_ends_at_posts);
  list.set_real(6, post_height);
  list.set_bool(7, show_posts);
  list.set_bool(8, show_posts_excess);
  list.set_bool(9, show_hangings);
  list.set_bool(10, show_hangings_excess);
  list.set_bool(11, frame_bars);
  // The path's measures, computed on every write: its vertex count, its
  // perimeter as a length and its area as an area, both in the document's
  // units; none without a railing. Two accounts differ on the names: the
  // railing's account of the library has a kx_units record with
  // format_length, format_area and convert_area; the library's own account
  // formats with kx_format_metres and kx_format_area, the area converted by
  // the host's formatter. The library's own names hold.
  TXString vertices, perimeter, area;
  if (KDObjectHandle path = object ? JD_GetCustomObjectPath(cb, object) : nullptr) {
    vertices = TXString(std::to_string(YDFC::YDObjects::YDPolygon2DObj(path).GetVertexCount()).c_str());
    kx_format_metres(cb, gz_m(gSDK->GetObjectPerimeter(path)), perimeter);
    kx_format_area(cb, gSDK->CalcObjectArea(path), area, true);
  }
  list.set_text(12, vertices);
  list.set_text(13, perimeter);
  list.set_text(14, area);
}

bool railing_parameter_values::write_to_object(CallBackBlock* cb, KDObjectHandle object) const {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!object || !kx_find_parametric_record(cb, object, record, format)) return false;
  db_wert_arr list;
  to_values(cb, list, 0, object);
  db_wert_arr::write_to_record(cb, record, &list);
  return true;
}

bool railing_parameter_values::write_as_defaults(CallBackBlock* cb, KDObjectHandle format) const {
  db_wert_arr list;
  to_values(cb, list, 0, nullptr);
  // The defaults go to the format of that name. The railing's account of its
  // own services writes the defaults to a format named by a universal name;
  // the two texts differ, and the settings record's own text hands the
  // format's handle, whose name is read here, which holds.
  TXString name;
  if (format && gSDK) gSDK->GetObjectName(format, name);
  list.set_defaults(cb, name);
  return true;
}

// ---- the record ----

void gelaender_zaun::set(int32_t bit, bool on) { kx_set_flags(flags, bit, on); }

// The railing dialog's callers call this
// gelaender_zaun::reset.
void gelaender_zaun::set_defaults() { *this = gelaender_zaun(nullptr); }

gelaender_zaun::gelaender_zaun(std::nullptr_t) {
  kk.init();
  kk.set_flags(klassenkram14::kUse | klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
  init_attribute_sets();
}

void gelaender_zaun::init_attribute_sets() {
  m_attr[0].init();
  // A new railing draws in the attributes the document gives new objects.
  m_attr[0].set_all_used(1);
  if (gHostCallBack) m_attr[0].read_from_document(gHostCallBack, false);
  m_attr[0].klasse.init();
  m_attr[0].klasse.set_flags(klassenkram14::kUse | klassenkram14::kActiveOffered | klassenkram14::kAsObjectOffered |
                             klassenkram14::kAsObjectChosen | klassenkram14::kCreate);
  for (int z = 1; z < 7; ++z) m_attr[z] = m_attr[0];
}

void gelaender_zaun::transfer(ft12& t, ft12_io& io, int16_t v, kxerror& e) {
  kxerror result;
  old_version = io.reading() && v < 4;
  // Every value after the first failure is handed nothing: the cursor's
  // transfers leave a failed error alone.
  kxerror& r = result;
  io.transfer_si32(flags, t, Key("flags"), r);
  io.transfer_si32(m_flags_dlg_warnung_aendern, t, Key("m_flags_dlg_warnung_aendern"), r);
  io.transfer_si16(m_letzte_ansicht_vorschau, t, Key("m_letzte_ansicht_vorschau"), r);
  io.transfer_si16(m_letzter_render_mode_vorschau, t, Key("m_letzter_render_mode_vorschau"), r);
  io.transfer_si16(m_pop_basis_anzeigeart, t, Key("m_pop_basis_anzeigeart"), r);
  kk.transfer(t, io, Key("kk"), r);
  for (int z = 0; z < 7; ++z) m_attr[z].transfer(t, io, z, r);
#define GZ_S(f) io.transfer_si16(f, t, Key(#f), r)
#define GZ_F(f) io.transfer_f64(f, t, Key(#f), r)
#define GZ_T(f) io.transfer_cs(f, t, Key(#f), r)
  GZ_S(m_pop_handlauf_profil);
  GZ_F(m_et_durchmesser_rund_handlauf);
  GZ_F(m_et_breite_rechteck_handlauf);
  GZ_F(m_et_hoehe_rechteck_handlauf);
  io.transfer_f64(m_et_durchmesser_achteck_handlauf, t, Key("m_et_durchmesser_achteck_handlauf: kk"), r);
  GZ_T(m_str_pop_sym_profil_handlauf);
  GZ_S(m_pop_handlauf_hoehe);
  GZ_F(m_et_hoehe_handlauf);
  GZ_S(m_radio_anfang_hor_schraeg_handlauf);
  GZ_F(m_et_hor_anfang_handlauf);
  GZ_F(m_et_schraeg_anfang_handlauf);
  GZ_S(m_radio_ende_hor_schraeg_handlauf);
  GZ_F(m_et_hor_ende_handlauf);
  GZ_F(m_et_schraeg_ende_handlaufe);
  GZ_S(m_pop_pfosten_hoehe);
  GZ_S(m_pop_pfosten_groubbox);
  GZ_F(m_hoehe_pfosten);
  GZ_S(m_pop_prof_pfosten);
  GZ_F(m_et_durchmesser_rund_pfosten);
  GZ_F(m_et_breite_rechteck_pfosten);
  GZ_F(m_et_hoehe_rechteck_pfosten);
  GZ_F(m_et_durchmesser_achteck_pfosten);
  GZ_T(m_str_pop_sym_profil_pfosten);
  GZ_T(m_str_pop_sym_3D_symbol_eigen_pfosten);
  GZ_F(m_et_abst_startpkt_pfosten);
  GZ_F(m_et_abst_endpkt_pfosten);
  GZ_F(m_et_abst_2_eckpkte_pfosten);
  GZ_S(m_pop_abst_pfosten);
  GZ_F(m_et_abst_pfosten_ca);
  GZ_F(m_et_abst_pfosten_fix);
  GZ_S(m_et_abst_pfosten_anzahl);
  GZ_S(m_pop_boden_ist_pfosten);
  GZ_F(m_et_hoehe_ueberst_pfosten);
  GZ_F(m_et_abst_ueberst_pfosten);
  GZ_S(m_pop_wand_ist_pfosten);
  GZ_S(m_pop_prof_befest_wand);
  GZ_F(m_et_durchmesser_rund_rechteck_wandbef_pfosten);
  GZ_F(m_et_hoehe_rechteck_wandbef_pfosten);
  GZ_F(m_et_abstand_rechteck_wandbef_pfosten);
  GZ_F(m_et_abst_startpkt_wandbef);
  GZ_F(m_et_abst_endpkt_wandbef);
  GZ_F(m_et_abst_2_befestigungen_bei_eckpkt_wandbef);
  GZ_S(m_pop_abst_wandbef_pfosten);
  GZ_F(m_et_abst_wandbef_pfosten_ca);
  GZ_F(m_et_abst_wandbef_pfosten_fix);
  GZ_S(m_et_abst_wandbef_pfosten_anzahl);
  GZ_S(m_gb_pop_rahmentyp_rahmen_scheibe);
  GZ_F(m_et_abst_handlauf_rahmen_scheibe);
  GZ_F(m_et_abst_boden_rahmen_scheibe);
  GZ_S(m_pop_form_rahmen_scheibe);
  GZ_F(m_et_breite_rahmen_scheibe);
  GZ_F(m_et_hoehe_rahmen_scheibe);
  GZ_S(m_pop_form_staebe_rahmen_scheibe);
  GZ_F(m_et_stabdicke_rahmen_scheibe);
  GZ_F(m_et_stabtiefe_rahmen_scheibe);
  GZ_F(m_et_max_abst_rahmen_scheibe);
  GZ_F(m_et_winkel_anfang_anfang_ende);
  GZ_F(m_et_winkel_ende_anfang_ende);
  GZ_F(m_et_hoehe_1);
  GZ_F(m_et_hoehe_2);
  if (io.reading() && v < 2) set(GZ_SET_UP, true);
  if (!io.reading() || v >= 3) GZ_S(m_d_akt_eintr_liste);
  if (!io.reading() || v >= 4) GZ_S(m_align_post_angle);
  if (!io.reading() || v >= 5) GZ_S(m_akt_zeile_lb);
#undef GZ_S
#undef GZ_F
#undef GZ_T
  if (result.failed()) {
    const bool marker = old_version;
    set_defaults();
    old_version = marker;
    if (!e.failed()) e = result;
  }
}

kxerror gelaender_zaun::load_from_table(ft12& t) {
  kxerror result;
  ft12_io io;
  io.set_read_mode();
  kxerror preset;
  gz_set_error(preset, 6);
  io.set_preset_error(preset);
  int16_t stored = 0;
  io.transfer_version(stored, t, result);
  if (result.failed()) {
    set_defaults();
    return result;
  }
  bool newer = false;
  if (stored > kGZVersion) {
    gz_set_error(result, 3);
    result.set_mark(true);
    newer = true;
  } else if (stored < 1) {
    gz_set_error(result, 4);
  }
  if (stored >= 1) {
    kxerror r;
    transfer(t, io, stored, r);
    if (!newer && r.failed()) result = r;
  } else {
    set_defaults();
  }
  version = kGZVersion;
  io.apply_counts(&t);
  return result;
}

kxerror gelaender_zaun::size_table(ft12& t) {
  kxerror fail;
  gz_set_error(fail, 2);
  return t.init_object_record_arrays(fail);
}

kxerror gelaender_zaun::store_to_table(ft12& t) {
  kxerror result;
  ft12_io io;
  io.set_write_mode();
  kxerror preset;
  gz_set_error(preset, 6);
  io.set_preset_error(preset);
  version = kGZVersion;
  io.transfer_version(version, t, result);
  if (result.is_ok()) transfer(t, io, kGZVersion, result);
  io.apply_counts(&t);
  return result;
}

kxerror gelaender_zaun::read_from_object(KDObjectHandle object) {
  kxerror result;
  if (!object) {
    gz_set_error(result, 5);
    return result;
  }
  set_defaults();
  std::unique_ptr<ft12> table(new (std::nothrow) ft12(object));
  if (!table) {
    gz_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  result = t.read_tag(object, kGZTag);
  if (result.is_ok()) result = load_from_table(t);
  return result;
}

kxerror gelaender_zaun::write_to_object(KDObjectHandle object, bool withParameters) {
  kxerror result;
  if (!object) {
    gz_set_error(result, 5);
    return result;
  }
  std::unique_ptr<ft12> table(new (std::nothrow) ft12(object));
  if (!table) {
    gz_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  result = size_table(t);
  if (result.is_ok()) result = store_to_table(t);
  if (result.is_ok()) result = t.write_tag(object, kGZTag);
  if (result.is_ok() && withParameters) {
    railing_parameter_values v;
    to_parameter_values(v);
    v.write_to_object(gHostCallBack, object);
  }
  return result;
}

namespace {
// The railing's settings file's name: entry 131 of the KX list of
// settings-file names as the list holds it; empty when it gives none.
TXString SettingsFileName() {
  TXString name;
  kx_get_settings_file_name(gHostCallBack, name, TXString(kKXSettingsFiles), int16_t(kGZSettingsFileEntry));
  return name;
}
}  // namespace

kxerror gelaender_zaun::read_settings_file(bool search) {
  set_defaults();
  kxerror result;
  if (SettingsFileName().IsEmpty()) {
    gz_set_error(result, 8);
    return result;
  }
  kx_file_id f;
  result = search ? kx_open_pref_file_read_nr(gHostCallBack, kGZSettingsFileEntry, &f, true)
                  : kx_open_pref_file_read_at(gHostCallBack, 1, 0, kGZSettingsFileEntry, &f);
  if (result.failed()) {
    set_defaults();
    return result;
  }
  std::unique_ptr<ft12> table(new (std::nothrow) ft12);
  if (!table) {
    f.close();
    set_defaults();
    gz_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  t.prepare_for_text_read(&f);
  result = size_table(t);
  if (result.is_ok()) t.read_settings_text(result, gHostCallBack, &f);
  f.close();
  if (result.is_ok()) result = load_from_table(t);
  if (result.failed()) set_defaults();
  return result;
}

kxerror gelaender_zaun::write_settings_file() {
  kxerror result;
  if (SettingsFileName().IsEmpty()) {
    gz_set_error(result, 8);
    return result;
  }
  kx_file_id f;
  result = kx_open_pref_file_write_nr(gHostCallBack, kGZSettingsFileEntry, &f);
  if (result.failed()) return result;
  std::unique_ptr<ft12> table(new (std::nothrow) ft12);
  if (!table) {
    f.close();
    gz_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  t.prepare_for_text_write(&f);
  result = size_table(t);
  if (result.is_ok()) result = store_to_table(t);
  if (result.is_ok()) {
    t.m_file_version = kGZVersion;
    t.write_settings_text(result, gHostCallBack, &f);
  }
  f.close();
  return result;
}

void gelaender_zaun::load_defaults() {
  if (read_settings_file(false).failed()) set_defaults();
}

// The railing dialog's callers call this import
// gelaender_zaun::import_profile_symbols; the drawing calls it by this name.
void gelaender_zaun::import_missing_symbols() {
  const struct {
    const TXString* name;
    int16_t folder;
  } wanted[] = {{&m_str_pop_sym_profil_handlauf, 206},
                {&m_str_pop_sym_profil_pfosten, 205},
                {&m_str_pop_sym_3D_symbol_eigen_pfosten, 210}};
  for (const auto& w : wanted) {
    if (w.name->IsEmpty() || gSDK->GetNamedObject(*w.name)) continue;
    int32_t count = 0;
    const int32_t list = gSDK->BuildResourceList(16, w.folder, TXString(), count);
    // An empty list ends the whole check, the later names included.
    if (count <= 0) {
      if (list) gSDK->DeleteResourceList(list);
      return;
    }
    for (int32_t i = 1; i <= count; ++i) {
      TXString entry;
      gSDK->GetResourceListItemName(list, i, entry);
      if (entry.Equal(*w.name)) {
        kx_import_resource_from_list(list, i, -1, *w.name);
        break;
      }
    }
    gSDK->DeleteResourceList(list);
  }
}

void gelaender_zaun::to_parameter_values(railing_parameter_values& v) const {
  v.component = int16_t(m_pop_basis_anzeigeart == 2 ? 1 : 0);
  v.height_point_1 = gz_mm(m_et_hoehe_1);
  v.height_point_2 = gz_mm(m_et_hoehe_2);
  v.rail_height = gz_mm(m_et_hoehe_handlauf);
  v.top_rail = has(GZ_HANDRAIL);
  v.top_rail_ends_at_posts = has(GZ_HANDRAIL_ENDS_AT_POSTS);
  v.post_height = gz_mm(m_hoehe_pfosten);
  v.show_posts = has(GZ_POSTS_IN_PLAN);
  v.show_posts_excess = has(GZ_POST_ENDS_IN_PLAN);
  v.show_hangings = has(GZ_ATTACHMENTS_IN_PLAN);
  v.show_hangings_excess = has(GZ_ATTACHMENT_ENDS_IN_PLAN);
  v.frame_bars = has(GZ_INFILL);
}

void gelaender_zaun::from_parameter_values(const railing_parameter_values& v) {
  m_pop_basis_anzeigeart = int16_t(v.component == 1 ? 2 : 1);
  m_et_hoehe_1 = gz_m(v.height_point_1);
  m_et_hoehe_2 = gz_m(v.height_point_2);
  m_et_hoehe_handlauf = gz_m(v.rail_height);
  set(GZ_HANDRAIL, v.top_rail);
  set(GZ_HANDRAIL_ENDS_AT_POSTS, v.top_rail_ends_at_posts);
  m_hoehe_pfosten = gz_m(v.post_height);
  set(GZ_POSTS_IN_PLAN, v.show_posts);
  set(GZ_POST_ENDS_IN_PLAN, v.show_posts_excess);
  set(GZ_ATTACHMENTS_IN_PLAN, v.show_hangings);
  set(GZ_ATTACHMENT_ENDS_IN_PLAN, v.show_hangings_excess);
  set(GZ_INFILL, v.frame_bars);
}

void gelaender_zaun::take_class(const klassenkram14* given) { kk.take_active_from(given); }

// The railing dialog's callers call the post width the
// record's gelaender_zaun::post_width; the drawing and the position dialogs
// call it by this name.
double gz_post_width(const gelaender_zaun& s) {
  switch (s.m_pop_prof_pfosten) {
    case 1:
      return s.m_et_durchmesser_rund_pfosten;
    case 2:
      return s.m_et_breite_rechteck_pfosten;
    case 3:
      return s.m_et_durchmesser_achteck_pfosten;
    case 4:
    case 5: {
      const double w =
          SymbolExtent(s.m_pop_prof_pfosten == 4 ? s.m_str_pop_sym_profil_pfosten : s.m_str_pop_sym_3D_symbol_eigen_pfosten,
                       true);
      return w < 0 ? 0 : w;
    }
    default:
      return 0;
  }
}

// The railing dialog's callers call the handrail width
// handrail_profile_width; the drawing calls it by this name.
double gz_handrail_width(const gelaender_zaun& s) {
  switch (s.m_pop_handlauf_profil) {
    case 1:
      return s.m_et_durchmesser_rund_handlauf;
    case 2:
      return s.m_et_breite_rechteck_handlauf;
    case 3:
      return s.m_et_durchmesser_achteck_handlauf;
    case 4: {
      const double w = SymbolExtent(s.m_str_pop_sym_profil_handlauf, true);
      return w < 0 ? 0.15 : w;
    }
    default:
      return 0.15;
  }
}

// The railing dialog's callers call the handrail height
// the record's gelaender_zaun::handrail_height; the settings dialog and the
// drawing call it by this name.
double gz_handrail_height(const gelaender_zaun& s) {
  switch (s.m_pop_handlauf_profil) {
    case 1:
      return s.m_et_durchmesser_rund_handlauf;
    case 2:
      return s.m_et_hoehe_rechteck_handlauf;
    case 3:
      return s.m_et_durchmesser_achteck_handlauf;
    case 4: {
      const double h = SymbolExtent(s.m_str_pop_sym_profil_handlauf, false);
      return h < 0 ? 0 : h;
    }
    default:
      return 0;
  }
}

void gz_default_folders(TXString& railings, TXString& fences) {
  kx_get_string_ids(gHostCallBack, railings, 12005, 9);
  kx_get_string_ids(gHostCallBack, fences, 12005, 10);
}

// The railing dialog's callers call this
// find_library_symbol.
KDObjectHandle gz_find_preset(const TXString& name, const TXString& subFolder, bool& imported) {
  imported = false;
  if (!gSDK) return nullptr;
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(16, kGZDefaultFolderCode, subFolder, count);
  KDObjectHandle found = nullptr;
  // The walk ends at the first equal name: the document's symbol definition
  // of that name when it holds one, else the entry imported.
  for (int32_t i = 1; i <= count; ++i) {
    TXString entry;
    gSDK->GetResourceListItemName(list, i, entry);
    if (!entry.Equal(name)) continue;
    KDObjectHandle own = JD_GetNamedObject(gHostCallBack, name);
    if (own && gSDK->GetObjectType(own) == 16) {
      found = own;
    } else {
      found = gSDK->ImportResourceListItem(list, i);
      imported = found != nullptr;
    }
    break;
  }
  // A list that could not be built has nothing to free, and the host
  // refuses to free a list it never made.
  if (list) gSDK->DeleteResourceList(list);
  return found;
}

KDObjectHandle gz_find_default(const TXString& name, bool& imported) {
  imported = false;
  if (name.IsEmpty() || !gSDK) return nullptr;
  if (KDObjectHandle own = JD_GetNamedObject(gHostCallBack, name)) return own;
  TXString folders[2];
  gz_default_folders(folders[0], folders[1]);
  for (const TXString& subFolder : folders)
    if (KDObjectHandle found = gz_find_preset(name, subFolder, imported)) return found;
  return nullptr;
}
