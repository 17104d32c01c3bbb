// Measured quantities in four units, and the stamp value record.
#include "kx/kxmeasures.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxcoord.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjectmeasures.h"
#include "kx/kxstampunit.h"
#include "kx/kxunit.h"

namespace {

constexpr double kSquareMillimetresPerSquareInch = 645.16;
constexpr double kSquareMetresPerSquareInch = 6.4516e-4;
constexpr double kCubicMetresPerCubicInch = 1.6387064e-5;
constexpr double kUndefined = -9876.0;

double CustomArea(double squareMetres, const kxse& unit) {
  const double f = unit.area_units_per_square_inch();
  return f > 0 ? f * squareMetres / kSquareMetresPerSquareInch : squareMetres;
}

// The ratio of two units-per-inch factors, snapped to the common ratios.
double SnapRatio(double c) {
  struct Window {
    double low, high, value;
  };
  constexpr Window windows[] = {{9.999, 10.0001, 10},     {99.999, 100.0001, 100},   {999.999, 1000.0001, 1000},
                                {2.539, 2.541, 2.54},     {25.39, 25.41, 25.4},      {0.99, 1.0001, 1},
                                {0.099, 0.10001, 0.1},    {0.0099, 0.010001, 0.01},  {0.2539, 0.2541, 0.254},
                                {0.02539, 0.02541, 0.0254}};
  for (const Window& w : windows)
    if (c > w.low && c < w.high) return w.value;
  return c;
}

}  // namespace

void flaeche_umfang_berechnen_parameter::reset() {
  m_base = m_si = m_document = m_custom = 0;
  m_si_override = m_custom_override = kUndefined;
}

void flaeche_umfang_berechnen_parameter::set_undefined() { m_base = m_si = m_document = m_custom = kUndefined; }

double flaeche_umfang_berechnen_parameter::get_effective_si_value() const {
  return kx_is_defined(m_si_override) ? m_si_override : m_si;
}

double flaeche_umfang_berechnen_parameter::get_effective_custom_value() const {
  return kx_is_defined(m_custom_override) ? m_custom_override : m_custom;
}

void flaeche_umfang_berechnen_parameter::set_area(CallBackBlock* cb, double a, const kxse* unit) {
  if (kx_is_undefined(a)) {
    set_undefined();
    return;
  }
  kxunit units;
  units.load_document_units(cb);
  m_document = a;
  m_base = a / units.get_area_units_per_square_inch() * kSquareMillimetresPerSquareInch;
  m_si = m_base / 1000000;
  if (unit) m_custom = CustomArea(m_si, *unit);
}

void flaeche_umfang_berechnen_parameter::set_area_m2(CallBackBlock* cb, double b, const kxse* unit) {
  if (kx_is_undefined(b)) {
    set_undefined();
    return;
  }
  kxunit units;
  units.load_document_units(cb);
  m_si = b;
  m_base = b * 1000000;
  m_document = b * 1000000 / kSquareMillimetresPerSquareInch * units.get_area_units_per_square_inch();
  if (unit) m_custom = CustomArea(b, *unit);
}

double flaeche_umfang_berechnen_parameter::set_length(CallBackBlock* cb, double v, const kxse* unit) {
  if (kx_is_undefined(v)) {
    set_undefined();
    return kUndefined;
  }
  m_base = v;
  KXXCoord coord;
  coord.set_from_document_mm(cb, v);
  m_document = coord.to_document_units(cb);
  if (unit) {
    const double b = kx_get_preference_real(cb, 152);
    const double a = unit->length_units_per_inch();
    const double c = std::fabs(a - b) <= 1e-5 ? 1.0 : SnapRatio(a / b);
    m_custom = c * m_document;
  }
  m_si = kx_divide_by_1000(m_base);
  return m_si;
}

void volumen_berechnen_parameter::set_volume(CallBackBlock* cb, double w, const kxse* unit) {
  if (kx_is_undefined(w)) {
    set_undefined();
    return;
  }
  kxunit units;
  units.load_document_units(cb);
  const double u = kx_get_preference_real(cb, 152) / 25.4;
  m_base = w / (u * u * u);
  m_si = m_base * 1e-9;
  m_document = units.get_volume_units_per_cubic_inch() * (m_si / kCubicMetresPerCubicInch);
  if (unit) m_custom = unit->volume_from_cubic_metres(m_si);
}

// ---- the stamp value ----

void kx_stempelwert::reset() {
  m_text_vorne.Clear();
  m_text_hinten.Clear();
  clear_zuschlag();
  m_werte.reset();
}

void kx_stempelwert::set_zuschlag_prozent(double percent) {
  clear_zuschlag();
  m_zuschlag_prozent = percent;
}

void kx_stempelwert::set_zuschlag_si(double value) {
  clear_zuschlag();
  m_zuschlag_si = value;
}

void kx_stempelwert::set_zuschlag_einheit(double value) {
  clear_zuschlag();
  m_zuschlag_einheit = value;
}

void kx_stempelwert::set_zuschlag_mm(double millimetres) { set_zuschlag_si(kx_divide_by_1000(millimetres)); }

bool kx_stempelwert::has_zuschlag_prozent() const { return !kx_is_zero(m_zuschlag_prozent); }

bool kx_stempelwert::has_zuschlag_betrag() const { return !kx_is_zero(m_zuschlag_si) || !kx_is_zero(m_zuschlag_einheit); }

void kx_stempelwert::set_area_m2(CallBackBlock* cb, double b, const kxse* unit) {
  m_werte.set_area_m2(cb, b, unit);
  if (kx_is_defined(b) && !unit) m_werte.m_custom = 0;
  m_werte.m_si_override = m_werte.m_custom_override = kUndefined;
}

void kx_stempelwert::update(const kxse* unit, bool area) {
  flaeche_umfang_berechnen_parameter& w = m_werte;
  const bool p = has_zuschlag_prozent(), a = has_zuschlag_betrag();
  if ((!p && !a) || kx_is_undefined(w.m_si)) {
    w.m_si_override = w.m_si;
    w.m_custom_override = w.m_custom;
    return;
  }
  if (p) {
    w.m_custom_override = (m_zuschlag_prozent + 100) * w.m_custom * 0.01;
    w.m_si_override = (m_zuschlag_prozent + 100) * w.m_si * 0.01;
  }
  if (!a || !unit) return;
  if (kx_is_zero(m_zuschlag_si)) {
    w.m_custom_override = w.m_custom + m_zuschlag_einheit;
    if (area) {
      const double f = unit->area_units_per_square_inch();
      w.m_si_override = f > 0 ? w.m_custom_override / (f / kSquareMetresPerSquareInch) : w.m_custom_override;
    } else {
      w.m_si_override = w.m_custom_override * 0.0254 / unit->length_units_per_inch();
    }
  } else {
    w.m_si_override = w.m_si + m_zuschlag_si;
    w.m_custom_override =
        area ? unit->square_metres_to_unit(w.m_si_override) : unit->length_units_per_inch() * (w.m_si_override / 0.0254);
  }
}

// ---- measures of objects ----

namespace {

kxerror NullObject(const char* operation) {
  kxerror e;
  e.set(kKXErrors, 7);
  e.add_param(operation);
  e.add_param("KDObjectHandle h");
  return e;
}

}  // namespace

kxerror flaeche_umfang_berechnen_parameter::flaeche_ermitteln(CallBackBlock* cb, KDObjectHandle h, const kxse* unit) {
  if (!h) return NullObject("flaeche_umfang_berechnen_parameter::flaeche_ermitteln");
  set_area(cb, kx_object_area(cb, h), unit);
  return kxerror();
}

kxerror flaeche_umfang_berechnen_parameter::laenge_ermitteln(CallBackBlock* cb, KDObjectHandle h, const kxse* unit) {
  if (!h) return NullObject("flaeche_umfang_berechnen_parameter::laenge_ermitteln");
  set_length(cb, kx_object_length(cb, h), unit);
  return kxerror();
}

kxerror flaeche_umfang_berechnen_parameter::umfang_ermitteln(CallBackBlock* cb, KDObjectHandle h, const kxse* unit,
                                                             bool openAsLength) {
  if (!h) return NullObject("flaeche_umfang_berechnen_parameter::umfang_ermitteln");
  const int16_t type = gSDK->GetObjectType(h);
  const bool open = (type == 5 || type == 21) && !JD_GetPolyClosed(cb, h);
  set_length(cb, openAsLength && open ? kx_object_length(cb, h) : kx_object_perimeter(cb, h), unit);
  return kxerror();
}

kxerror volumen_berechnen_parameter::volumen_ermitteln(CallBackBlock* cb, KDObjectHandle h, const kxse* unit) {
  if (!h) return NullObject("volumen_berechnen_parameter::volumen_ermitteln");
  set_volume(cb, kx_object_volume(cb, h), unit);
  return kxerror();
}
