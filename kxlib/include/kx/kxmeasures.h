// Measured quantities in four units at once (base, SI, document and a stamp
// unit), with two overrides that callers set to show another value, and the
// stamp value record that adds a prefix, a suffix and a surcharge.
#pragma once

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

struct CallBackBlock;
struct kxse;

// Areas, lengths and perimeters: base in millimetres (square millimetres),
// SI in metres (square metres). Six reals, no virtual operations.
struct flaeche_umfang_berechnen_parameter {
  double m_base;
  double m_si;
  double m_document;
  double m_custom;
  double m_si_override;
  double m_custom_override;

  flaeche_umfang_berechnen_parameter() { reset(); }
  void reset();
  // An area in document area units.
  void set_area(CallBackBlock* cb, double area, const kxse* unit);
  void set_area_m2(CallBackBlock* cb, double squareMetres, const kxse* unit);
  // A length in millimetres; answers the SI value.
  double set_length(CallBackBlock* cb, double millimetres, const kxse* unit);
  // The measures of an object; a null object is error 7 and leaves the
  // record untouched.
  kxerror flaeche_ermitteln(CallBackBlock* cb, KDObjectHandle object, const kxse* unit);
  kxerror laenge_ermitteln(CallBackBlock* cb, KDObjectHandle object, const kxse* unit);
  // An open polygon (types 5 and 21) gives its length when openAsLength.
  kxerror umfang_ermitteln(CallBackBlock* cb, KDObjectHandle object, const kxse* unit, bool openAsLength);

  double get_base_value() const { return m_base; }
  double get_si_value() const { return m_si; }
  double get_document_value() const { return m_document; }
  double get_custom_value() const { return m_custom; }
  double get_effective_si_value() const;
  double get_effective_custom_value() const;

 protected:
  void set_undefined();
};

// Volumes: base in cubic millimetres, SI in cubic metres.
struct volumen_berechnen_parameter : flaeche_umfang_berechnen_parameter {
  // A volume in document volume units.
  void set_volume(CallBackBlock* cb, double volume, const kxse* unit);
  kxerror volumen_ermitteln(CallBackBlock* cb, KDObjectHandle object, const kxse* unit);
};
static_assert(sizeof(volumen_berechnen_parameter) == 6 * sizeof(double));

// A value printed with a stamp unit, with its texts and surcharge.
struct kx_stempelwert {
  TXString m_text_vorne;
  TXString m_text_hinten;
  double m_zuschlag_prozent = 0;
  double m_zuschlag_si = 0;
  double m_zuschlag_einheit = 0;
  flaeche_umfang_berechnen_parameter m_werte;

  void reset();
  void clear_zuschlag() { m_zuschlag_prozent = m_zuschlag_si = m_zuschlag_einheit = 0; }
  void get_text_vorne(TXString& out) const { out = m_text_vorne; }
  void set_text_vorne(const TXString& text) { m_text_vorne = text; }
  void get_text_hinten(TXString& out) const { out = m_text_hinten; }
  void set_text_hinten(const TXString& text) { m_text_hinten = text; }
  void set_zuschlag_prozent(double percent);
  void set_zuschlag_si(double value);
  void set_zuschlag_einheit(double value);
  void set_zuschlag_mm(double millimetres);
  bool has_zuschlag_prozent() const;
  bool has_zuschlag_betrag() const;
  void set_werte(const flaeche_umfang_berechnen_parameter& values) { m_werte = values; }
  void set_area_m2(CallBackBlock* cb, double squareMetres, const kxse* unit);
  double get_base_value() const { return m_werte.m_base; }
  double get_si_value() const { return m_werte.m_si; }
  double get_document_value() const { return m_werte.m_document; }
  double get_custom_value() const { return m_werte.m_custom; }
  double get_effective_si_value() const { return m_werte.get_effective_si_value(); }
  double get_effective_custom_value() const { return m_werte.get_effective_custom_value(); }
  // The adjusted values into the two overrides.
  void update(const kxse* unit, bool area);
};
