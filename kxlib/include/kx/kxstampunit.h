// Stamp units: in which unit, with how many decimals and with which signs one
// of the 32 value kinds of a KX annotation (an area, a length or a volume) is
// written. The record begins with the eleven words of the number format and
// adds the unit code, the show-unit flag, the kind and the size of the
// superscript part of the SIA notation. Also the texts of values in a stamp
// unit: SIA notation, host formatting, signs, unit marks and parsing.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxcomplexstring.h"
#include "kx/kxerror.h"
#include "kx/kxnumberformat.h"
#include "kx/kxnumeric.h"

struct CallBackBlock;
class kxunit;
class kx_file_id;
class ft12;
class ft12_io;
struct kx_stempelwert;

inline constexpr const char* kKXLengthUnitNames =
    "RUZovededIzedodizu1/Strings/14518 kKXCustomUnitsLengthUnitsStrings.ydstrings";
inline constexpr const char* kKXAreaUnitNames =
    "RUZovededIzedodizu1/Strings/14519 kKXCustomUnitsAreaUnitsStrings.ydstrings";
inline constexpr const char* kKXVolumeUnitNames =
    "RUZovededIzedodizu1/Strings/14569 kKXCustomUnitsVolumeUnitsStrings.ydstrings";
inline constexpr const char* kKXStampUnitErrors =
    "KXLibrarySondereinheiten/Strings/12000 k_sondereinheiten_error_messages.ydstrings";

// Classes of a kind number given directly.
bool kx_is_area_kind(int16_t kind);
bool kx_is_length_kind(int16_t kind);
bool kx_is_volume_kind(int16_t kind);
bool kx_is_metric_code(int32_t code);
// False only for the area-only codes 10 and 11 with a length kind or the
// volume kinds 23 and 30.
bool kx_code_allowed_for_kind(int16_t kind, uint16_t code);
// Old unit codes to the current ones; -1 for a code without a successor.
int32_t kx_upgrade_unit_code(int32_t code);
// The unit names of the three string files, "???" for an unknown code.
void kx_length_unit_name(int16_t code, TXString& out);
void kx_area_unit_name(int16_t code, TXString& out);
void kx_volume_unit_name(int16_t code, TXString& out);

struct kxse : kx_zahlenformat {
  enum : int32_t { kClassLength = 1, kClassArea = 2, kClassVolume = 3 };

  int32_t m_code;
  uint8_t m_show_unit;
  int32_t m_stempelart;
  double m_groesse_sia_hochgestellt_prozent;

  kxse() { reset(); }
  void reset();
  void apply_kind_defaults();
  void upgrade_code();
  void copy_from(const kxse* source);

  // ---- classes and states ----
  int32_t effective_kind() const { return m_version_zf < 1 ? 1 : m_stempelart; }
  bool is_area_kind() const;
  bool is_length_kind() const;
  bool is_volume_kind() const;
  bool is_sia_capable() const;
  bool sia_possible() const;
  bool sia_active() const;
  bool not_sia() const;
  bool number_options_enabled() const;
  bool own_units() const { return !kx_has_flag(m_flags, kDocumentUnits); }
  bool effective_show_unit() const;
  kxerror check_sia_percent() const;
  double sia_percent() const;
  int32_t measure_system() const { return is_metric() ? 0 : 2; }
  bool is_metric() const { return kx_is_metric_code(m_code); }
  static bool values_equal(double a, double b);

  // ---- codes, names and factors ----
  int32_t get_code() const { return m_code; }
  void set_code(int32_t code) { m_code = code; }
  bool get_show_unit() const { return m_show_unit != 0; }
  void set_show_unit(bool on) { m_show_unit = on ? 1 : 0; }
  int32_t get_decimals_choice() const { return m_anz_nk_ind < 2 ? 1 : m_anz_nk_ind - 1; }
  int32_t set_decimals_choice(int32_t choice);
  // The decimals count: code - 2, or -1 for a code below 1.
  int32_t decimals() const { return m_anz_nk_ind < 1 ? -1 : m_anz_nk_ind - 2; }
  int32_t effective_code() const;
  int32_t effective_length_code() const;
  int16_t host_length_kind() const;
  int16_t host_area_kind() const;
  int16_t host_volume_kind() const;
  void length_name(TXString& out) const;
  void area_name(TXString& out) const;
  void volume_name(TXString& out) const;
  void mark_text(TXString& out) const;
  double length_units_per_inch() const;
  double area_units_per_square_inch() const;
  double volume_factor() const;
  double metres_to_unit(double x) const;
  double to_metres(double x) const;
  double square_metres_to_unit(double x) const;
  double to_square_metres(double x) const;
  double volume_from_cubic_metres(double x) const;
  double rounding_step(CallBackBlock* cb) const;

  // ---- document units ----
  void from_document_units(CallBackBlock* doc, int32_t unitClass);
  void from_units(kxunit* units, int32_t unitClass);
  void from_document_lengths(CallBackBlock* doc) { from_document_units(doc, kClassLength); }
  void from_document_areas(CallBackBlock* doc) { from_document_units(doc, kClassArea); }
  void from_document_volumes(CallBackBlock* doc) { from_document_units(doc, kClassVolume); }
  void apply_to_units(kxunit& units, bool setFactors) const;

  // ---- value texts ----
  kxerror format_length(CallBackBlock* doc, double metres, se_string& out) const;
  kxerror format_length_host(CallBackBlock* doc, double metres, se_string& out) const;
  kxerror format_length_text(CallBackBlock* doc, double metres, TXString& out) const;
  kxerror format_length_mm(CallBackBlock* doc, double millimetres, se_string& out) const;
  kxerror format_length_mm_text(CallBackBlock* doc, double millimetres, TXString& out) const;
  kxerror format_area(CallBackBlock* doc, double squareMetres, TXString& out) const;
  kxerror format_volume(CallBackBlock* doc, double cubicMetres, TXString& out) const;
  void apply_sign(double value, TXString& text) const;
  void fix_unit_mark_space(TXString& text) const;
  double parse_length(const TXString& text) const;
  double parse_length_mm(CallBackBlock* doc, const TXString& text) const;

  // ---- SIA notation ----
  void format_sia(CallBackBlock* cb, double metres, bool variant, char16_t separator, TXString& plain,
                  TXString& superscript) const;
  void sia_layout(bool& separatorPart, int32_t& superscriptDigits, int32_t& lowestExponent) const;
  kxerror format_sia_parts(CallBackBlock* doc, double metres, se_string& out) const;

  // ---- the document's custom-unit list ----
  // Fills this record with the stamp unit of the kind (1 to 32); after an
  // error the record still holds a usable unit except when the stored list
  // lacks the kind.
  kxerror get(CallBackBlock* doc, int16_t kind);
  // The fourteen longs, the old unit marks and the percent of one entry of
  // the list's value table.
  kxerror transfer(CallBackBlock* doc, ft12& table, ft12_io& cursor, int16_t version);
  // One stamp-unit section of the custom-units text file (these hide the
  // number format's section of the same names).
  void write(kx_file_id* file, kxerror& err) const;
  void read(kx_file_id* file, kxerror& err);
  void read_key_line(const TXString& line, kxerror& err);
  void read_section_body(kx_file_id* file, kxerror& err, bool& atEnd);

  // ---- stamp values with prefix, suffix and surcharge ----
  kxerror stamp_length_complex(CallBackBlock* doc, const kx_stempelwert* value, se_complex_string& out) const;
  kxerror stamp_length_parts(CallBackBlock* doc, const kx_stempelwert* value, se_string& out) const;
  kxerror stamp_length_text(CallBackBlock* doc, kx_stempelwert* value, TXString& out) const;
  kxerror length_complex(CallBackBlock* doc, double metres, se_complex_string& out) const;
  kxerror length_complex_mm(CallBackBlock* doc, double millimetres, se_complex_string& out) const;
  kxerror stamp_area_complex(CallBackBlock* doc, kx_stempelwert* value, se_complex_string& out) const;
  kxerror stamp_area_parts(CallBackBlock* doc, kx_stempelwert* value, se_string& out) const;
  kxerror stamp_area_text(CallBackBlock* doc, kx_stempelwert* value, TXString& out) const;
  kxerror area_complex(CallBackBlock* doc, double squareMetres, se_complex_string& out) const;
  kxerror area_complex_mm2(CallBackBlock* doc, double squareMillimetres, se_complex_string& out) const;

 private:
  void format_quantity_host(double valueInUnit, bool area, TXString& out) const;
};

// The document's own length and area texts, the stamp unit not used.
void kx_length_text_document(CallBackBlock* doc, double metres, TXString& out);
void kx_area_text_document(CallBackBlock* doc, double squareMetres, TXString& out);
