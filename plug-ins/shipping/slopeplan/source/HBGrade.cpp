// The grade's calculation, parameters and drawing.
#include "HBGrade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "IDTMSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbuilder.h"
#include "kx/kxchoices.h"
#include "kx/kxconversions.h"
#include "kx/kxcoord.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxcopies.h"
#include "kx/kxhoststate.h"
#include "kx/kxlines.h"
#include "kx/kxmembers.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxpreview.h"
#include "kx/kxprofilesymbols.h"
#include "kx/kxpiotable.h"
#include "kx/kxrecords.h"
#include "kx/kxregen.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxvaluetable.h"
#include "kx/kxvalueformat.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/tools/StringConv.h"

using YDFC::ExtensionSupport::ChoiceEntryByName;
using YDFC::ExtensionSupport::ParamEntryByName;

namespace {
constexpr double kPi = 3.14159265358979323846;

double Distance(const hb_point& a, const hb_point& b) { return std::hypot(b.x - a.x, b.y - a.y); }
WorldPt W(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
void RatioFollows(hoehenpunkte& r) {
  r.m_verh_1 = 1;
  r.m_verh_2 = std::fabs(r.m_neigung_in_proz) < 1e-8 ? 0 : 100 / r.m_neigung_in_proz;
}
}  // namespace

kxerror grade_heights_and_slope(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, bool dialogKinds, bool startFollows,
                                bool endFollows) {
  (void)cb;
  out = kxerror();
  // The grade's routines call this factor kx_scale_by_0_001; the KX
  // library's routine is kx_divide_by_1000.
  const double L = kx_divide_by_1000(kx_distance_2d(W(r.m_start_pkt.x, r.m_start_pkt.y), W(r.m_end_pkt.x, r.m_end_pkt.y)));
  if (std::fabs(L) < 1e-8) return kxerror();
  int16_t f = 0, e = 1;
  if (dialogKinds) {
    f = r.m_pop_ausw_1 = r.m_pop_ausw_1_orig;
    e = r.m_pop_ausw_2 = r.m_pop_ausw_2_orig;
  } else if (startFollows || endFollows) {
    f = r.m_pop_ausw_1;
    e = r.m_pop_ausw_2;
    const int16_t mine = startFollows ? 0 : 1, other = startFollows ? 1 : 0;
    auto replace = [&](int16_t& side, int16_t partner) {
      side = partner != other ? other : int16_t(r.m_neigung_in_cm > 0 ? 3 : 2);
    };
    if (f == mine)
      replace(f, e);
    else if (e == mine)
      replace(e, f);
  } else {
    r.m_pop_ausw_1 = 0;
    r.m_pop_ausw_2 = 1;
  }
  if (f > e) std::swap(f, e);
  double& s = r.m_neigung_in_proz;
  double& D = r.m_neigung_in_cm;
  double& h1 = r.m_pkt_1;
  double& h2 = r.m_pkt_2;
  const double q = std::fabs(r.m_verh_2) < 1e-8 ? 0 : r.m_verh_1 / r.m_verh_2 * 100;
  if (f == 0 || f == 1) {
    const bool start = f == 0;
    auto other = [&]() {
      if (start)
        h2 = h1 + D;
      else
        h1 = h2 - D;
    };
    switch (e) {
      case 1:
        if (!start) break;
        D = h2 - h1;
        s = std::fabs(D) / L * 100;
        RatioFollows(r);
        break;
      case 2:
      case 3:
        D = (e == 2 ? -1 : 1) * (L * s / 100);
        other();
        RatioFollows(r);
        break;
      case 4:
      case 5:
        s = q;
        D = (e == 4 ? -1 : 1) * (L * s / 100);
        other();
        break;
      case 6:
        s = std::fabs(D) / L * 100;
        other();
        RatioFollows(r);
        break;
      default:
        break;
    }
  }
  r.m_laenge_in_cm = L * 100;
  return kxerror();
}

kxerror grade_calculate(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, kx_regen_request& request,
                        kx_regen_status& status) {
  status.reset();
  status.value = kx_drawing_mm_at_layer_scale(cb, 1);
  kxerror e;
  if (request.check_first) {
    kxerror_list list;
    list.set_slot_enabled(0, 1);
    kxerror checked;
    grade_check_calculation(r, checked, cb, list);
    if (list.get(0).failed()) e = list.get(0);
  }
  if (e.is_ok()) grade_heights_and_slope(r, e, cb, false, false, false);
  status.index = e.failed() ? -1 : 0;
  status.computed = e.failed() ? 0 : 1;
  if (e.failed()) status.results[1] = e;
  return out = e;
}

bool grade_site_height(const hb_point& p, int16_t whichModel, double& h, bool* covered,
                       IPolygonDefinition* pointObject) {
  if (covered) *covered = false;
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IDTMSupport, &raw) != 0 || !raw) return false;
  auto* service = static_cast<Yardlow::Extension::IDTMSupport*>(raw);
  bool found = false;
  const WorldPt3 at{p.x, p.y, 0};
  KDObjectHandle model = nullptr;
  if (pointObject) {
    pointObject->Clear();
    pointObject->AddVertex3D(at);
    model = service->GetSiteModelForPath(pointObject);
  } else {
    model = service->GetSiteModelAt(at);
  }
  if (model) {
    if (covered) *covered = true;
    Yardlow::Extension::IDTMData* data =
        service->GetModelData(model, whichModel == kHBProposedModel ? Yardlow::Extension::kDTMProposed
                                                                    : Yardlow::Extension::kDTMExisting);
    double mm = 0;
    if (data && data->GetHeightAt(at, mm)) {
      h = hb_m(mm);
      found = true;
    }
    if (data) data->Release();
  }
  service->Release();
  return found;
}

// From the document's root, the drawing header, depth first into every
// container.
// ISDK::ForEachObjectIn is the wide row (container, function). The grade's
// account of the wide interface writes it (call-back, environment, value);
// another account of the same interface gives the row's form and no SDK
// text defines it, so the row stays as it is: the function carries what the
// environment and value would.
void grade_walk_document(const std::function<void(KDObjectHandle)>& visit) {
  if (KDObjectHandle header = gSDK->GetDrawingHeader()) gSDK->ForEachObjectIn(header, visit);
}

void grade_find_site_models(KDObjectHandle h, grade_site_models& found) {
  if (!found.service || !h) return;
  if (!found.atStart && found.service->IsSiteModelAt(h, found.start)) found.atStart = h;
  if (!found.atEnd && found.service->IsSiteModelAt(h, found.end)) found.atEnd = h;
}

void grade_heights_from_site_model(const hb_point& start, const hb_point& end, double& h1, double& h2,
                                   int16_t whichModel) {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IDTMSupport, &raw) != 0 || !raw) return;
  grade_site_models found;
  found.service = static_cast<Yardlow::Extension::IDTMSupport*>(raw);
  found.start = WorldPt3{start.x, start.y, 0};
  found.end = WorldPt3{end.x, end.y, 0};
  // Every object of the document, the first model under each point kept.
  grade_walk_document([&found](KDObjectHandle h) { grade_find_site_models(h, found); });
  const int32_t kind =
      whichModel == kHBProposedModel ? Yardlow::Extension::kDTMProposed : Yardlow::Extension::kDTMExisting;
  // Outside every model the height is 0; a model that gives no height
  // leaves the height as it was.
  auto height = [&](KDObjectHandle model, const WorldPt3& at, double& h) {
    if (!model) {
      h = 0;
      return;
    }
    if (!found.service->IsSiteModelAt(model, at)) return;
    Yardlow::Extension::IDTMData* data = found.service->GetModelData(model, kind);
    double mm = 0;
    if (data && data->GetHeightAt(at, mm)) h = hb_m(mm);
    if (data) data->Release();
  };
  height(found.atStart, found.start, h1);
  height(found.atEnd, found.end, h2);
  found.service->Release();
}

// ---- parameters ----

const ParamEntryByName* grade_parameter_table() {
  static const ParamEntryByName table[] = {
      {"Hhe Punkt 1", kHBObjectNames, "2", "7202000.0m", "7202000.0m", 7, 0},
      {"Hhe Punkt 2", kHBObjectNames, "3", "7202000.0m", "7202000.0m", 7, 0},
      {"Einstellungen", kHBObjectNames, "4", "Eigene Hoehen", "Eigene Hoehen", 8, 128},
      {"Grade Mode Static", kHBObjectNames, "5", "Eigene Hoehen", "Eigene Hoehen", 14, 0},
      {"Neigung in % fallend", kHBObjectNames, "6", "0", "0", 14, 0},
      {"Neigung in % steigend", kHBObjectNames, "7", "0", "0", 14, 0},
      {"Neigung in cm", kHBObjectNames, "8", "0", "0", 14, 0},
      {"Lnge in cm", kHBObjectNames, "9", "0", "0", 14, 0},
      {"Neigung beschriften", kHBObjectNames, "10", "true", "true", 2, 0},
      {"Lnge beschriften", kHBObjectNames, "11", "false", "false", 2, 0},
      {"Surface Length", kHBObjectNames, "12", "false", "false", 2, 0},
      {"Length below arrow", kHBObjectNames, "13", "false", "false", 2, 0},
      {"Hhen beschriften", kHBObjectNames, "14", "true", "true", 2, 0},
      {"Hilfslinie erzeugen", kHBObjectNames, "15", "true", "true", 2, 0},
      {"ControlPoint01X", kHBObjectNames, "16", "0,0cm", "0,0cm", 10, 0},
      {"ControlPoint01Y", kHBObjectNames, "17", "0,0cm", "0,0cm", 11, 0},
      {"ControlPoint02X", kHBObjectNames, "18", "0,0cm", "0,0cm", 10, 0},
      {"ControlPoint02Y", kHBObjectNames, "19", "0,0cm", "0,0cm", 11, 0},
      {"ControlPoint03X", kHBObjectNames, "20", "0,0cm", "0,0cm", 10, 0},
      {"ControlPoint03Y", kHBObjectNames, "21", "0,0cm", "0,0cm", 11, 0},
      {"ControlPoint04X", kHBObjectNames, "22", "0,0cm", "0,0cm", 10, 0},
      {"ControlPoint04Y", kHBObjectNames, "23", "0,0cm", "0,0cm", 11, 0},
      {"ControlPoint05X", kHBObjectNames, "24", "0,0cm", "0,0cm", 10, 0},
      {"ControlPoint05Y", kHBObjectNames, "25", "0,0cm", "0,0cm", 11, 0},
      {"ControlPoint06X", kHBObjectNames, "26", "0,0cm", "0,0cm", 10, 0},
      {"ControlPoint06Y", kHBObjectNames, "27", "0,0cm", "0,0cm", 11, 0},
      {"Grade Length Projected", kHBObjectNames, "28", "0,0cm", "0,0cm", 7, 0},
      {"Grade Length Surface", kHBObjectNames, "29", "0,0cm", "0,0cm", 7, 0},
      {"ControlPoint07X", kHBObjectNames, "30", "0,0cm", "0,0cm", 10, 0},
      {"ControlPoint07Y", kHBObjectNames, "31", "0,0cm", "0,0cm", 11, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return table;
}

const ChoiceEntryByName* grade_choice_table() {
  static const ChoiceEntryByName table[] = {
      {128, "Eigene Hoehen", kHBModeNames, "1"},
      {128, "Hoehen des Gelaendemodells verwenden", kHBModeNames, "2"},
      {128, "Als Modifikator verwenden", kHBModeNames, "3"},
      {0, "", nullptr, nullptr},
  };
  return table;
}

namespace {
// The mode parameter's position in the table, which numbers its choices.
constexpr int32_t kModeParameter = 2;
TXString Name(int i) { return grade_parameter_table()[i].universalName; }
}  // namespace

bool gefaelle_parameter::aus_record_lesen(CallBackBlock* cb, KDObjectHandle record) {
  db_wert_arr list;
  if (!list.set_size(30)) return false;
  for (int16_t i = 0; i < 30; ++i) list.set_item_flag(i, true);
  // The grade's routines call this db_wert_arr::get_from_record_format;
  // the KX library's routine is db_wert_arr::read_from_record.
  if (!db_wert_arr::read_from_record(cb, record, &list)) return false;
  list.get_real(0, hoehe_1);
  list.get_real(1, hoehe_2);
  // The mode is the number of its key among the grade object's choices, as
  // the extension's parameters provider lists them; an unknown key keeps it.
  TXString mode;
  list.get_text(kModeParameter, mode);
  // The grade's routines call this kx_get_popup_choice_index; the KX
  // library's routine is kx_choice_number_by_class.
  modus = kx_choice_number_by_class(kHBObjectClass, kModeParameter, mode, modus);
  list.get_bool(8, neigung_beschr);
  list.get_bool(11, laenge_unter_pfeil);
  list.get_bool(9, laenge_beschr);
  list.get_bool(10, flaeche_beschr);
  list.get_bool(12, hoehen_beschr);
  list.get_bool(13, hilfslinie);
  if (!neigung_beschr && !laenge_beschr && !hilfslinie && !flaeche_beschr) neigung_beschr = true;
  hb_point* pts[] = {&start, &end, &hoehe1_text, &hoehe2_text, &neigung_text};
  for (int16_t i = 0; i < 5; ++i) {
    list.get_real(int16_t(14 + 2 * i), pts[i]->x);
    list.get_real(int16_t(15 + 2 * i), pts[i]->y);
  }
  list.get_real(28, laenge_text.x);
  list.get_real(29, laenge_text.y);
  list.get_real(24, pfeil.x);
  list.get_real(25, pfeil.y);
  return true;
}

bool gefaelle_parameter::aus_objekt_lesen(CallBackBlock* cb, KDObjectHandle object) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!object || !kx_find_parametric_record(cb, object, record, format)) return false;
  return aus_record_lesen(cb, record);
}

namespace {

// The thirty parameter values in the table's order, to whatever takes
// them: an object's parameters or a kind's default record.
template <class Sink>
void EmitValues(const gefaelle_parameter& v, Sink& out) {
  out.real(0, v.hoehe_1);
  out.real(1, v.hoehe_2);
  TXString mode;
  // The grade's routines call this kx_get_popup_choice_key; the KX
  // library's routine is kx_choice_key_by_class.
  kx_choice_key_by_class(kHBObjectClass, kModeParameter, v.modus, mode);
  out.text(kModeParameter, mode);
  // The list's end marker leaves the caption empty.
  TXString caption;
  // The grade's routines call this kx_get_string_ids_or_empty; the KX
  // library's routine is kx_get_string_or_empty_ids.
  kx_get_string_or_empty_ids(gHostCallBack, caption, 11992, 1);
  out.text(3, caption);
  // The slope with three decimals as the user writes numbers; the height
  // difference and the length (centimetres) as the document shows lengths.
  // The grade's routines pass kx_get_decimal_separator to kx_real_to_text;
  // the KX library's kx_real_to_text takes the value and the decimals only
  // and puts the user locale's decimal separator in itself.
  const TXString slope = hb_undefined(v.neigung) ? TXString() : kx_real_to_text(v.neigung, 3);
  out.text(4, v.differenz < 0 ? slope : TXString());
  out.text(5, v.differenz < 0 ? TXString() : slope);
  out.text(6, YDFC::Tools::YDStringConv(kx_scale_by_1000(v.differenz / 100)).GetDimensionText());
  out.text(7, YDFC::Tools::YDStringConv(kx_scale_by_1000(v.laenge / 100)).GetDimensionText());
  out.boolean(8, v.neigung_beschr);
  out.boolean(11, v.laenge_unter_pfeil);
  out.boolean(9, v.laenge_beschr);
  out.boolean(10, v.flaeche_beschr);
  out.boolean(12, v.hoehen_beschr);
  out.boolean(13, v.hilfslinie);
  const hb_point* pts[] = {&v.start, &v.end, &v.hoehe1_text, &v.hoehe2_text, &v.neigung_text};
  for (int i = 0; i < 5; ++i) {
    out.real(14 + 2 * i, pts[i]->x);
    out.real(15 + 2 * i, pts[i]->y);
  }
  out.real(28, v.laenge_text.x);
  out.real(29, v.laenge_text.y);
  out.real(24, v.pfeil.x);
  out.real(25, v.pfeil.y);
  out.real(26, v.proj_laenge);
  out.real(27, v.flaeche_laenge);
}

struct ObjectSink {
  YDFC::YDObjects::YDParametricObj& p;
  void real(int i, double x) { p.SetParamReal(Name(i), x); }
  void text(int i, const TXString& t) { p.SetParamTextValue(Name(i), t); }
  void boolean(int i, bool b) { p.SetParamBool(Name(i), b); }
};

struct ListSink {
  db_wert_arr& list;
  void real(int i, double x) { list.set_real(int16_t(i), x); }
  void text(int i, const TXString& t) { list.set_text(int16_t(i), t); }
  void boolean(int i, bool b) { list.set_bool(int16_t(i), b); }
};

}  // namespace

void gefaelle_parameter::werte_eintragen(CallBackBlock* cb, db_wert_arr& list) const {
  (void)cb;
  list.clear();
  list.set_size(30);
  for (int16_t i = 0; i < 30; ++i) list.set_item_flag(i, true);
  ListSink sink{list};
  EmitValues(*this, sink);
}

bool gefaelle_parameter::in_objekt_schreiben(KDObjectHandle object) const {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!object || !kx_find_parametric_record(gHostCallBack, object, record, format)) return false;
  // Each value goes to its parameter as it is. Written through a record
  // value list, an undefined height (-9876) would be replaced by the
  // field's default, 0, and the grade drawn down to a height nobody gave.
  YDFC::YDObjects::YDParametricObj p(object);
  ObjectSink sink{p};
  EmitValues(*this, sink);
  return true;
}

bool gefaelle_parameter::als_vorgabe_schreiben(CallBackBlock* cb, KDObjectHandle format) const {
  db_wert_arr list;
  werte_eintragen(cb, list);
  // The value list's defaults go to a record format by its name.
  TXString name;
  if (format) gSDK->GetObjectName(format, name);
  list.set_defaults(cb, name);
  return true;
}

void grade_record_to_values(const hoehenpunkte& r, CallBackBlock* cb, gefaelle_parameter& v) {
  (void)cb;
  v.hoehe_1 = hb_mm(r.m_pkt_1);
  v.hoehe_2 = hb_mm(r.m_pkt_2);
  v.neigung = r.m_neigung_in_proz;
  v.differenz = r.m_neigung_in_cm * 100;
  v.laenge = r.m_laenge_in_cm;
  v.proj_laenge = Distance(r.m_start_pkt, r.m_end_pkt);
  const double dz = hb_mm(r.m_pkt_2) - hb_mm(r.m_pkt_1);
  v.flaeche_laenge = std::sqrt(v.proj_laenge * v.proj_laenge + dz * dz);
  v.modus = int16_t(r.m_radio_obj_mode - 31);
  v.neigung_beschr = r.has(4);
  v.hilfslinie = r.has(8);
  v.laenge_beschr = r.has(512);
  v.hoehen_beschr = r.has(0x10000);
  v.flaeche_beschr = r.has(0x80000);
  v.laenge_unter_pfeil = r.has(0x100000);
  v.start = r.m_start_pkt;
  v.end = r.m_end_pkt;
  v.hoehe1_text = r.m_pkt1_beschr;
  v.hoehe2_text = r.m_pkt2_beschr;
  v.neigung_text = r.m_pkt_neigung_beschr;
  v.laenge_text = r.m_pkt_laenge_beschr;
  v.pfeil = r.m_pkt_neigungs_pfeil;
}

void grade_values_to_record(hoehenpunkte& r, CallBackBlock* cb, const gefaelle_parameter& v) {
  (void)cb;
  r.m_pkt_1 = hb_m(v.hoehe_1);
  r.m_pkt_2 = hb_m(v.hoehe_2);
  if (v.modus >= 1 && v.modus <= 3) r.m_radio_obj_mode = int16_t(v.modus + 31);
  r.set(4, v.neigung_beschr);
  r.set(8, v.hilfslinie);
  r.set(512, v.laenge_beschr);
  r.set(0x10000, v.hoehen_beschr);
  r.set(0x80000, v.flaeche_beschr);
  r.set(0x100000, v.laenge_unter_pfeil);
  r.m_start_pkt = v.start;
  r.m_end_pkt = v.end;
  r.m_pkt1_beschr = v.hoehe1_text;
  r.m_pkt2_beschr = v.hoehe2_text;
  r.m_pkt_neigung_beschr = v.neigung_text;
  r.m_pkt_laenge_beschr = v.laenge_text;
  if (!hb_undefined(v.pfeil.x) && !hb_undefined(v.pfeil.y) &&
      (std::fabs(v.pfeil.x - r.m_pkt_neigungs_pfeil.x) > 1e-8 || std::fabs(v.pfeil.y - r.m_pkt_neigungs_pfeil.y) > 1e-8))
    r.arrow_moved = true;
  r.m_pkt_neigungs_pfeil = v.pfeil;
}

kxerror hoehenpunkte::in_objekt_schreiben(KDObjectHandle object, bool withParameters) {
  kxerror result;
  if (!object) {
    grade_set_error(result, 5);
    return result;
  }
  std::unique_ptr<ft12> table(new (std::nothrow) ft12(object));
  if (!table) {
    grade_set_error(result, 2);
    return result;
  }
  ft12& t = *table;
  result = tabelle_vorbereiten(t);
  if (result.is_ok()) result = in_tabelle_schreiben(t);
  if (result.is_ok()) result = t.write_tag(object, kHBTag);
  if (result.is_ok() && withParameters) {
    gefaelle_parameter v;
    grade_record_to_values(*this, gHostCallBack, v);
    v.in_objekt_schreiben(object);
  }
  return result;
}

// A grade object: a plug-in object whose object property 1165 is 488.
bool is_grade_object(KDObjectHandle h) {
  return h && YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, 488);
}

// ---- drawing ----

TXString grade_slope_text(double s, int16_t format, int16_t decimals) {
  static const char* const kFormats[] = {"%.0f", "%.1f", "%.2f", "%.3f"};
  if (decimals < 0 || decimals > 3 || format < 0 || format > 4) return TXString();
  double v = s;
  std::string prefix, suffix;
  switch (format) {
    case 0:
      suffix = "%";
      break;
    case 1:
      // Only the number shown is in per mille: the record keeps its slope
      // in percent, which the next calculation takes as an input and which
      // a second drawing would otherwise multiply again.
      v = s * 10;
      break;
    case 2:
      v = std::fabs(s) < 1e-12 ? 0 : 100 / s;
      suffix = ":1";
      break;
    case 3:
      v = std::fabs(s) < 1e-12 ? 0 : 100 / s;
      prefix = "1:";
      break;
    case 4:
      // As an angle in [0, 360): a falling grade just below a full turn.
      v = std::atan(s / 100) * 180 / kPi;
      if (v < 0) v += 360;
      break;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, kFormats[decimals], v);
  // The number as the user writes numbers: with the user's decimal
  // separator.
  TXString number(buf);
  kx_use_locale_decimal_separator(gHostCallBack, number);
  TXString text(prefix.c_str());
  text += number;
  text += TXString(suffix.c_str());
  return text;
}

namespace {

// A box as the first member of the height-point symbol is turned into a
// polygon in the definition. The box is replaced, not kept beside its
// polygon: kept, it would stay the first member, so every regeneration
// would convert it again and add one more polygon to the definition, and
// every height point would draw its outline once per regeneration so far.
void ConvertFirstBoxMember(KDObjectHandle definition) {
  KDObjectHandle first = definition ? JD_FirstMemberObject(gHostCallBack, definition) : nullptr;
  if (!first || YDFC::YDObjects::YDObject(first).GetType() != 3) return;
  if (JD_ConvertToPolygon(gHostCallBack, first, false)) YDFC::YDObjects::YDObject::DeleteObject(first, false);
}

// A height in metres as a KX coordinate snapped to its step, as text: what
// the grade's account of the KX library calls kx_height_text; the two texts
// differ, and the KX value formats name it kx_format_metres, which holds.
TXString HeightText(double m) {
  TXString text;
  kx_format_metres(gHostCallBack, m, text);
  return text;
}

// A length of the world as the document shows lengths.
std::string LengthText(double length) {
  TXString text;
  gSDK->FormatDimension(length, text);
  return text.GetStdString();
}

// The host's text alignment preferences (82 horizontal, 83 vertical),
// set for the texts a routine draws and given back as they were.
class TextAlignment {
 public:
  TextAlignment()
      : m_horizontal(kx_get_preference_short(gHostCallBack, 82)), m_vertical(kx_get_preference_short(gHostCallBack, 83)) {}
  ~TextAlignment() {
    kx_set_preference_short(gHostCallBack, 82, m_horizontal, false);
    kx_set_preference_short(gHostCallBack, 83, m_vertical, false);
  }
  static void Set(int16_t horizontal, int16_t vertical) {
    kx_set_preference_short(gHostCallBack, 82, horizontal, false);
    kx_set_preference_short(gHostCallBack, 83, vertical, false);
  }

 private:
  int16_t m_horizontal, m_vertical;
};

// Lengths given in drawing millimetres, in the world at the document's
// scale; the gap between a text and what it labels is half of one.
double PaperMm(double mm) { return kx_page_mm_to_world(gHostCallBack, mm); }
double TextGap() {
  return 500 * kx_drawing_mm_at_layer_scale(gHostCallBack, 1) * kx_get_active_layer_scale(gHostCallBack);
}

// The grade's seven control points: 1 start, 2 end, 3 and 4 the height
// texts, 5 the slope text, 6 the arrow, 7 the separate length text.
void ShowControlPoint(KDObjectHandle object, int16_t index, bool visible) {
  gSDK->SetControlPointVisible(object, index, visible);
}

}  // namespace

kxerror grade_draw_arrow_and_labels(hoehenpunkte& r, kxerror& err, CallBackBlock* cb, pio_erzeugen_par& b,
                                    kx_regen_request* context, KDObjectHandle object, grade_groups& groups) {
  (void)cb, (void)context;
  const TextAlignment savedAlignment;
  KDObjectHandle arrows = groups.arrows = b.add_group(gHostCallBack, groups.main, err);
  KDObjectHandle texts = groups.texts = b.add_group(gHostCallBack, groups.main, err);
  if (!r.has(4) && !r.has(512) && !r.has(0x80000)) {
    r.set(128, true);
    r.set(0x400000, true);
    ShowControlPoint(object, 5, false);
    ShowControlPoint(object, 6, false);
    return err;
  }
  const double dx = r.m_end_pkt.x - r.m_start_pkt.x, dy = r.m_end_pkt.y - r.m_start_pkt.y;
  double a = std::atan2(dy, dx);
  if (a < 0) a += 2 * kPi;
  const double w = a * 180 / kPi;
  const double gap = TextGap();
  bool placed = false;
  if (r.has(128) || r.start_moved || r.end_moved || r.m_pfeil_laenge[3] != r.m_abstand_linie_gefaelle_alt) {
    r.set(128, false);
    // The line moved sideways by the arrow's distance (to its left, to its
    // right when the end lies left of the origin or the grade runs down),
    // then stretched to the arrow's length about its middle.
    const bool across = r.m_end_pkt.x < 0 || w == 270;
    const double dist = PaperMm(across ? -r.m_pfeil_laenge[3] : r.m_pfeil_laenge[3]);
    WorldPt v, o;
    // The grade's routines call this kx_parallel_segment; the KX library's
    // routine is kx_offset_segment (a positive distance to the left).
    kx_offset_segment(W(r.m_start_pkt.x, r.m_start_pkt.y), W(r.m_end_pkt.x, r.m_end_pkt.y), dist, v, o);
    if (across) std::swap(v, o);
    const double f = kx_distance_2d(v, o), g = PaperMm(r.m_pfeil_laenge[2]);
    const double grow = (g - f) / 2;
    if (grow > g)
      kx_extend_segment_outward(v, o, grow, v, o);
    else
      kx_extend_segment(v, o, grow, v, o);
    WorldPt middle;
    kx_midpoint_2d(v, o, middle);
    r.m_pkt_neigungs_pfeil = hb_point{middle.x, middle.y};
    placed = true;
  }
  if (placed || r.has(0x400000) || r.arrow_moved) {
    r.set(0x400000, false);
    r.m_pkt_neigung_beschr = r.m_pkt_neigungs_pfeil;
    if (w == 90 || w == 270)
      r.m_pkt_neigung_beschr.x -= gap;
    else
      r.m_pkt_neigung_beschr.y += gap;
  }
  if (placed || r.has(0x200000) || r.arrow_moved) {
    r.set(0x200000, false);
    r.m_pkt_laenge_beschr = r.m_pkt_neigungs_pfeil;
    if (w == 90 || w == 270)
      r.m_pkt_laenge_beschr.x += gap;
    else
      r.m_pkt_laenge_beschr.y -= gap;
  }
  const double h = PaperMm(r.m_pfeil_laenge[2]) / 2;
  const double sign = r.m_pkt_1 > r.m_pkt_2 ? 1 : -1;
  // Falling: the first end lies ahead along the grade; rising: behind.
  const WorldPt first = W(r.m_pkt_neigungs_pfeil.x + sign * h * std::cos(a), r.m_pkt_neigungs_pfeil.y + sign * h * std::sin(a));
  const WorldPt second = W(r.m_pkt_neigungs_pfeil.x - sign * h * std::cos(a), r.m_pkt_neigungs_pfeil.y - sign * h * std::sin(a));
  r.m_abstand_linie_gefaelle_alt = r.m_pfeil_laenge[3];
  // The line is the wide interface's, so an arrow of length 0 (the dialog
  // allows it) is a line of no length and the texts below still come.
  KDObjectHandle line = err.failed() || !arrows ? nullptr : gSDK->CreateLine(b.to_host_point(first), b.to_host_point(second));
  // The arrow attribute's first head at the line's first end; a level grade
  // shows its second head as well. The grade's routines call the two
  // kx_arrow_apply_head and its twin; the KX arrow's are apply_start and
  // apply_end.
  if (line) {
    grade_arrow_set_on(r.pf_kram);
    r.pf_kram.apply_start(gHostCallBack, line);
    if (r.m_pkt_1 == r.m_pkt_2) r.pf_kram.apply_end(gHostCallBack, line);
    YDFC::YDObjects::YDObject::ResetObject(line);
    JD_AddObjectToContainer(gHostCallBack, line, arrows);
  }
  const bool appended = !r.has(0x100000) && (r.has(512) || r.has(0x80000));
  std::string lengths;
  if (r.has(512)) lengths += r.m_prefix_proj_len.GetStdString() + LengthText(Distance(r.m_start_pkt, r.m_end_pkt));
  if (r.has(512) && r.has(0x80000)) lengths += "/";
  if (r.has(0x80000)) {
    const double dz = hb_mm(r.m_pkt_2) - hb_mm(r.m_pkt_1);
    lengths += r.m_prefix_surf_len.GetStdString() + LengthText(std::hypot(Distance(r.m_start_pkt, r.m_end_pkt), dz));
  }
  // The texts run along the arrow; never upside down at 270 degrees.
  double k = std::atan2(second.y - first.y, second.x - first.x) * 180 / kPi;
  if (k < 0) k += 360;
  if (std::fabs(k - 270) < 1e-9) k = 90;
  // The slope text stands on the side of its point away from the arrow
  // (code 5: its bottom on the point; 1: hanging from it), the separate
  // length text on the other; both centred on their points.
  const bool hanging = r.m_end_pkt.x < 0 ? r.m_pkt_1 <= r.m_pkt_2 : r.m_pkt_1 > r.m_pkt_2;
  const int16_t slopeCode = hanging ? 1 : 5, lengthCode = hanging ? 5 : 1;
  auto along = [&](KDObjectHandle text, const hb_point& at, int16_t vertical) {
    if (!text) return;
    if (std::fabs(k) > 1e-12) gSDK->RotateObject(text, W(at.x, at.y), k);
    gSDK->SetTextVerticalAlignment(text, vertical);
    gSDK->SetTextHorizontalAlignment(text, 2);
  };
  ShowControlPoint(object, 5, r.has(4) || appended);
  ShowControlPoint(object, 7, r.has(0x100000) && (r.has(512) || r.has(0x80000)));
  ShowControlPoint(object, 6, true);
  if (r.has(4) || appended) {
    TextAlignment::Set(2, slopeCode);
    std::string text = r.has(4) ? grade_slope_text(r.m_neigung_in_proz, r.m_ausgabeformat_neigung, r.m_format_neigung).GetStdString() : "";
    if (appended) text += r.has(4) ? " (" + lengths + ")" : lengths;
    along(b.add_text(gHostCallBack, texts, r.m_pkt_neigung_beschr.x, r.m_pkt_neigung_beschr.y, 2, TXString(text.c_str()), err),
          r.m_pkt_neigung_beschr, slopeCode);
  }
  if (r.has(0x100000) && (r.has(512) || r.has(0x80000)))
    along(b.add_text(gHostCallBack, texts, r.m_pkt_laenge_beschr.x, r.m_pkt_laenge_beschr.y, 2, TXString(lengths.c_str()), err),
          r.m_pkt_laenge_beschr, lengthCode);
  return err;
}

kxerror grade_draw_height_points(hoehenpunkte& r, kxerror& err, CallBackBlock* cb, pio_erzeugen_par& b,
                                 kx_regen_request* context, KDObjectHandle object, grade_groups& groups) {
  (void)cb, (void)context;
  const TextAlignment savedAlignment;
  KDObjectHandle symbols = groups.symbols = b.add_group(gHostCallBack, groups.main, err);
  KDObjectHandle texts = b.add_group(gHostCallBack, groups.main, err);
  TextAlignment::Set(1, 5);
  struct End {
    int32_t bit, placeBit;
    int16_t control;
    hb_point* at;
    hb_point* label;
    double height;
    bool moved;
  } ends[] = {{1, 32, 3, &r.m_start_pkt, &r.m_pkt1_beschr, r.m_pkt_1, r.start_moved},
              {2, 64, 4, &r.m_end_pkt, &r.m_pkt2_beschr, r.m_pkt_2, r.end_moved}};
  // The named height-point symbol; without a definition of that name a
  // point draws nothing and keeps its label where it was.
  KDObjectHandle definition = gSDK->GetNamedObject(r.m_sym_darst_pkte_name);
  if (definition && YDFC::YDObjects::YDObject(definition).GetType() != 16) definition = nullptr;
  if (definition && (r.has(1) || r.has(2))) {
    kxerror kept;
    symbol_in_profile_group_kopieren(kept, object, r.m_sym_darst_pkte_name, true);
  }
  for (End& e : ends) {
    if (!r.has(e.bit)) {
      r.set(e.placeBit, true);
      ShowControlPoint(object, e.control, false);
      continue;
    }
    if (!definition) continue;
    const double gap = TextGap();
    KDObjectHandle instance = gSDK->CreateSymbolInstanceByName(r.m_sym_darst_pkte_name, W(e.at->x, e.at->y), 0);
    ConvertFirstBoxMember(definition);
    KDObjectHandle group = instance ? kx_symbol_to_group(gHostCallBack, instance) : nullptr;
    if (instance) YDFC::YDObjects::YDObject::DeleteObject(instance, false);
    if (!group) continue;
    YDFC::YDObjects::YDObject::ResetObject(group);
    if (r.has(256) && r.m_skalieren != 1) {
      kx_scale_members(group, W(e.at->x, e.at->y), r.m_skalieren, r.m_skalieren);
      YDFC::YDObjects::YDObject::ResetObject(group);
    }
    JD_AddObjectToContainer(gHostCallBack, group, symbols);
    if (r.has(e.placeBit) || e.moved) {
      r.set(e.placeBit, false);
      WorldRect box;
      gSDK->GetObjectBounds(group, box);
      const bool empty = box.right < box.left || box.top < box.bottom;
      const WorldPt labelAt = empty ? W(0, gap) : W(box.left, box.top + gap);
      e.label->x = labelAt.x;
      e.label->y = labelAt.y;
    }
    if (r.has(0x10000)) {
      KDObjectHandle text = b.add_text(gHostCallBack, texts, e.label->x, e.label->y, 1, HeightText(e.height), err);
      if (text) {
        gSDK->SetTextVerticalAlignment(text, 5);
        gSDK->SetTextHorizontalAlignment(text, 1);
        YDFC::YDObjects::YDObject::ResetObject(text);
      }
    }
    ShowControlPoint(object, e.control, r.has(0x10000));
  }
  return err;
}

KDObjectHandle grade_import_symbol_resource(const TXString& name) {
  if (name.IsEmpty()) return nullptr;
  TXString resources;
  kx_get_string_ids(gHostCallBack, resources, kHBFolderStrings, 1);
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(16, 14, resources, count);
  KDObjectHandle imported = nullptr;
  for (int32_t i = 1; i <= count && !imported; ++i) {
    TXString entry;
    gSDK->GetResourceListItemName(list, i, entry);
    if (entry != name) continue;
    imported = kx_import_resource_from_list(list, i, -1, name);
  }
  gSDK->DeleteResourceList(list);
  return imported;
}

void grade_file_symbol(KDObjectHandle imported, bool resourceFolderFirst) {
  if (!imported) return;
  TXString resources, folderName;
  kx_get_string_ids(gHostCallBack, resources, kHBFolderStrings, 1);
  kx_get_string_ids(gHostCallBack, folderName, kHBFolderStrings, 2);
  auto symbolFolder = [](const TXString& named) -> KDObjectHandle {
    KDObjectHandle folder = gSDK->GetNamedObject(named);
    return folder && YDFC::YDObjects::YDObject(folder).GetType() == 92 ? folder : nullptr;
  };
  KDObjectHandle folder = resourceFolderFirst ? symbolFolder(resources) : nullptr;
  if (!folder) folder = symbolFolder(folderName);
  if (!folder) {
    KDObjectHandle created = nullptr;
    if (gSDK->CreateSymbolFolders(folderName, &created, 1) > 0 && created) {
      JD_RecordNewObjectForUndo(gHostCallBack, created);
      folder = created;
    }
  }
  if (folder) {
    gSDK->RecordObjectBeforeMove(imported);
    JD_AddObjectToContainer(gHostCallBack, imported, folder);
    gSDK->RecordObjectAfterMove(imported);
  }
}

KDObjectHandle grade_import_point_symbol(const TXString& name) {
  if (name.IsEmpty()) return nullptr;
  // A definition of that name in the document stays as it is.
  if (KDObjectHandle known = gSDK->GetNamedObject(name))
    return YDFC::YDObjects::YDObject(known).GetType() == 16 ? known : nullptr;
  KDObjectHandle imported = grade_import_symbol_resource(name);
  // Into the document's symbol folder named like the resources' folder,
  // else into the grade symbols' folder, made when it is missing.
  grade_file_symbol(imported, true);
  return imported;
}

void grade_collect_symbol_names(KDObjectHandle first, str_obj_namen_array& names, int32_t depth) {
  // The document is outside input: a damaged one can chain its members
  // deeper than any folder tree (or round in a loop), and a walk without a
  // limit would end in a stack overflow. Folders nest only a few deep, so
  // 64 levels keep every real symbol.
  if (depth > 64) return;
  for (KDObjectHandle h = first; h; h = JD_NextObject(gHostCallBack, h)) {
    if (YDFC::YDObjects::YDObject(h).GetType() == 16) {
      TXString name;
      gSDK->GetObjectName(h, name);
      if (!name.IsEmpty()) names.add_item(&name);
    }
    if (KDObjectHandle member = JD_FirstMemberObject(gHostCallBack, h)) grade_collect_symbol_names(member, names, depth + 1);
  }
}

void grade_ensure_point_symbol(CallBackBlock* cb, hoehenpunkte r) {
  TXString resources;
  kx_get_string_ids(cb, resources, kHBFolderStrings, 1);
  str_obj_namen_array known;
  if (KDObjectHandle header = gSDK->GetDrawingHeader())
    grade_collect_symbol_names(gSDK->GetFirstAuxObject(header), known, 0);
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(16, 14, resources, count);
  for (int32_t i = 1; i <= count; ++i) {
    TXString entry;
    gSDK->GetResourceListItemName(list, i, entry);
    bool inDocument = false;
    for (int k = 0; k < known.size() && !inDocument; ++k) inDocument = *known.item_at(k) == entry;
    if (entry != r.m_sym_darst_pkte_name || inDocument) continue;
    KDObjectHandle imported = kx_import_resource_from_list(list, i, -1, entry);
    if (!imported) continue;
    known.add_item(&entry);
    grade_file_symbol(imported, true);
  }
  gSDK->DeleteResourceList(list);
}

namespace {

// The document's two default drawing settings that are a value with an
// on/off flag: off while a grade is built, back with their own flags after.
class DefaultDrawingSettingsOff {
 public:
  DefaultDrawingSettingsOff() {
    for (int16_t which : {int16_t(1), int16_t(2)}) {
      Setting& s = m_saved[which - 1];
      s.read = gSDK && gSDK->GetDefaultDrawingValue(which, s.value, s.on);
      if (s.read) gSDK->SetDefaultDrawingValue(which, s.value, false);
    }
  }
  ~DefaultDrawingSettingsOff() {
    for (int16_t which : {int16_t(1), int16_t(2)}) {
      const Setting& s = m_saved[which - 1];
      if (s.read) gSDK->SetDefaultDrawingValue(which, s.value, s.on);
    }
  }
  DefaultDrawingSettingsOff(const DefaultDrawingSettingsOff&) = delete;
  DefaultDrawingSettingsOff& operator=(const DefaultDrawingSettingsOff&) = delete;

 private:
  struct Setting {
    double value = 0;
    bool on = false, read = false;
  };
  Setting m_saved[2];
};

}  // namespace

kxerror grade_regenerate(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, kx_regen_request* context,
                         KDObjectHandle object, double layerScale) {
  kxerror result;
  r.fehler = kxerror();
  std::unique_ptr<kx_regen_status[]> slots(new (std::nothrow) kx_regen_status[1]);
  if (!slots) {
    grade_set_error(result, 2);
    return out = result;
  }
  const DefaultDrawingSettingsOff settingsOff;
  pio_erzeugen_par b;
  b.use_host_units();
  if (!object) {
    grade_set_error(result, 5);
    return out = result;
  }
  if (!context) {
    slots.reset();
    grade_set_error(result, 11);
    return out = result;
  }
  kxerror first;
  grade_set_error(first, 1);
  b.set_error(first);
  b.set_origin(0, 0, 0);
  {
    kxerror_list list;
    list.set_slot_enabled(0, 1);
    kxerror checked;
    grade_check_calculation(r, checked, cb, list);
    if (list.get(0).failed()) {
      context->failed = true;
      context->error = list.get(0);
    }
  }
  if (!context->failed) {
    if (!r.has(0x20000)) {
      r.set(0x20000, true);
    } else if (r.m_radio_obj_mode == kHBSiteHeights) {
      // The points through the object's matrix, its rotation included, into
      // the world the site model lies in. A grade whose points are still
      // world points (bit 16: its first regeneration, before they are made
      // relative to the object) is asked where it lies already: through the
      // matrix it would be asked a second translation away.
      TransformMatrix m;
      JD_GetEntityMatrix(cb, object, &m);
      auto world = [&m](const hb_point& p) {
        return hb_point{p.x * m.mat[0][0] + p.y * m.mat[1][0] + m.mat[3][0],
                        p.x * m.mat[0][1] + p.y * m.mat[1][1] + m.mat[3][1]};
      };
      hb_point s = world(r.m_start_pkt), e = world(r.m_end_pkt);
      if (r.has(16)) s = r.m_start_pkt, e = r.m_end_pkt;
      grade_heights_from_site_model(s, e, r.m_pkt_1, r.m_pkt_2, r.m_radio_ex_pro_dtm);
    }
  }
  kxerror calculated;
  grade_calculate(r, calculated, cb, *context, slots[0]);
  if (calculated.failed() && !context->failed) {
    context->failed = true;
    context->error = calculated;
  }
  const bool checkOrCalculationFailed = context->failed;
  if (checkOrCalculationFailed) {
    result = context->error;
  } else if (slots[0].index != 0) {
    context->failed = true;
    grade_set_error(result, 12);
  }
  grade_ensure_point_symbol(cb, r);
  kxerror drawn;
  grade_draw(r, drawn, cb, b, context, object, 0, slots.get(), layerScale);
  if (!checkOrCalculationFailed && drawn.failed()) result = drawn;
  slots.reset();
  return out = result;
}

kxerror grade_check_calculation(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, kxerror_list& list) {
  out = kxerror();
  if (!list.slot_enabled(0)) return out;
  kx_regen_request request;
  request.init();
  request.set(nullptr, 1.0);
  kx_regen_status status;
  kxerror e;
  if (grade_calculate(r, e, cb, request, status).failed()) list.set(0, e);
  return out = e;
}

kxerror grade_draw(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b, kx_regen_request* context,
                   KDObjectHandle object, int32_t slot, kx_regen_status* slots, double layerScale) {
  (void)layerScale;
  grade_groups groups{};
  groups.object = object;
  // The document's default attributes (every use flag on) and host
  // variable 9 go back as they were once the grade is drawn.
  kx_attribute_set defaults;
  defaults.set_use_flags(1);
  defaults.read_document_defaults(cb);
  const kx_saved_host_variable variable9(9);
  // The builder's error stops the passes that follow; the placeholder's
  // own error (34) is the 2D part's answer and lets the 3D part draw its box.
  kxerror err;
  kx_regen_status& status = slots[slot];
  kxerror answer = grade_draw_2d(r, err, cb, b, context, object, groups, status);
  if (err.is_ok()) {
    const kxerror threeD = grade_draw_3d_line(r, err, cb, b, context, object, groups, status);
    if (answer.is_ok()) answer = threeD;
  }
  // The arrow group's opacity.
  if (groups.arrows) r.m_opa_gefaelle.apply_tree(cb, groups.arrows);
  if (r.has(1024)) {
    // A critical grade: pen in the critical colour, fills white, on the
    // line, symbol and arrow groups; the texts keep their own attributes.
    ColorRecord c;
    c.penFore = uint16_t(r.m_kritisch_attr.farbe.FC);
    RGBColor white;
    white.red = white.green = white.blue = 0xFFFF;
    int16_t w = 0;
    JD_RGBToColorIndex(cb, white, &w);
    c.fillFore = c.fillBack = uint16_t(w);
    for (KDObjectHandle g : {groups.arrows, groups.lines, groups.symbols})
      if (g) gSDK->SetObjectColors(g, c);
  } else if (groups.arrows) {
    // The grade's pen and fill on the arrow and its members.
    r.attr_farbe.apply_pen_tree(cb, groups.arrows);
    r.attr_farbe.apply_fill_tree(cb, groups.arrows);
  }
  // Nothing drawn in plan or in 3D leaves no empty group behind.
  if (err.is_ok() && answer.is_ok()) grade_remove_empty_groups(groups, cb);
  r.arrow_moved = false;
  if (answer.is_ok()) answer = err;
  out = err;
  defaults.apply_to_document(cb);
  return answer;
}

kxerror grade_draw_2d(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b, kx_regen_request* context,
                      KDObjectHandle object, grade_groups& groups, kx_regen_status& status) {
  (void)status;
  kxerror err;
  groups.main = b.add_group(cb, object, err);
  if (context->failed) {
    // The error placeholder, 50 mm of the drawing wide at the layer's scale.
    const double w = kx_drawing_mm_at_layer_scale(cb, 50);
    kxerror shown;
    grade_set_error(shown, 34);
    fehlerobjekt_2d_erzeugen(cb, b, w, w / 8, 0, groups.main, shown);
    out = err;
    return shown;
  }
  if (err.is_ok()) grade_draw_line(r, err, cb, b, context, object, groups);
  if (err.is_ok()) grade_draw_height_points(r, err, cb, b, context, object, groups);
  if (err.is_ok()) grade_draw_arrow_and_labels(r, err, cb, b, context, object, groups);
  return out = err;
}

kxerror grade_draw_line(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b, kx_regen_request* context,
                        KDObjectHandle object, grade_groups& groups) {
  (void)context;
  kxerror err;
  groups.lines = b.add_group(cb, groups.main, err);
  // The points become relative to the object's origin once.
  r.start_moved = r.end_moved = false;
  if (r.has(16)) {
    r.set(16, false);
    TransformMatrix m;
    JD_GetEntityMatrix(cb, object, &m);
    r.m_start_pkt.x -= m.mat[3][0], r.m_start_pkt.y -= m.mat[3][1];
    r.m_end_pkt.x -= m.mat[3][0], r.m_end_pkt.y -= m.mat[3][1];
  } else {
    r.start_moved = std::fabs(r.m_start_pkt.x - r.m_start_pkt_alt.x) > 1e-8 || std::fabs(r.m_start_pkt.y - r.m_start_pkt_alt.y) > 1e-8;
    r.end_moved = std::fabs(r.m_end_pkt.x - r.m_end_pkt_alt.x) > 1e-8 || std::fabs(r.m_end_pkt.y - r.m_end_pkt_alt.y) > 1e-8;
  }
  if (r.has(8)) {
    polyline_vertex ends[2];
    ends[0].pt = kx_point(r.m_start_pkt.x, r.m_start_pkt.y);
    ends[1].pt = kx_point(r.m_end_pkt.x, r.m_end_pkt.y);
    b.add_polyline(cb, groups.lines, ends, 2, false, err);
  }
  r.m_start_pkt_alt = r.m_start_pkt;
  r.m_end_pkt_alt = r.m_end_pkt;
  ShowControlPoint(object, 1, true);
  ShowControlPoint(object, 2, true);
  return out = err;
}

kxerror grade_draw_3d_line(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b,
                           kx_regen_request* context, KDObjectHandle object, grade_groups& groups,
                           kx_regen_status& status) {
  (void)status;
  kxerror err;
  groups.g3 = b.add_group(cb, object, err);
  if (context->failed) {
    // The placeholder's flat box in 3D, in the placeholder's red.
    const double w = kx_drawing_mm_at_layer_scale(cb, 50);
    ColorRecord saved;
    JD_GetDefaultColors(cb, &saved);
    ColorRecord red = saved;
    red.penFore = uint16_t(kx_rgb_to_color_index(cb, 0xFFFF, 0x3FFF, 0x3FFF));
    JD_SetDefaultColors(cb, red);
    kxerror boxError;
    b.add_cube(cb, groups.g3, WorldPt3{-w / 2, -w / 160, 0}, WorldPt3{w / 2, w / 160, w / 8}, nullptr, boxError);
    JD_SetDefaultColors(cb, saved);
    out = err;
    return context->error;
  }
  // The 3D line at the grade's heights, in millimetres.
  groups.line3d = b.add_group(cb, groups.g3, err);
  WorldPt3 pts[2] = {{r.m_start_pkt.x, r.m_start_pkt.y, hb_mm(r.m_pkt_1)}, {r.m_end_pkt.x, r.m_end_pkt.y, hb_mm(r.m_pkt_2)}};
  b.add_polygon3d(cb, groups.line3d, pts, 2, false, nullptr, err);
  return out = err;
}

void grade_remove_empty_groups(grade_groups& groups, CallBackBlock* cb) {
  (void)cb;
  // The grade's routines call this kx_remove_empty_groups; the KX
  // library's depth-first removal is kx_delete_empty_groups.
  kx_delete_empty_groups(groups.main, false);
  kx_delete_empty_groups(groups.g3, false);
}
