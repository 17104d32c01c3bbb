// Units of the KX library: the unit codes with their factors relative to the
// inch (nine length, eleven area, nine volume units), and the units object
// kxunit, the library's handle on the host's units interface (IUnits).
#pragma once

#include <cstdint>

#include "TXString.h"

class IUnits;
class IYDUnknown;
struct CallBackBlock;

// ---- unit codes ----
// Length codes: 1 micrometre, 2 millimetre, 3 centimetre, 4 metre,
// 5 kilometre, 6 inch, 7 foot, 8 yard, 9 mile. Area codes 1 to 9 are their
// squares, 10 the are, 11 the hectare. Volume codes: 1 litre, 2 cubic metre,
// 3 cubic decimetre, 4 cubic centimetre, 5 cubic millimetre, 6 gallon,
// 7 cubic inch, 8 cubic foot, 9 cubic yard.
inline constexpr int32_t kx_unit_millimetre = 2;
inline constexpr int32_t kx_unit_inch = 6;

// Units per inch (square, cubic inch) of a code; -1.0 for any other code.
double kx_length_unit_factor(int32_t code);
double kx_area_unit_factor(int32_t code);
double kx_volume_unit_factor(int32_t code);
// The first code whose factor b matches the given factor a:
// 0.9999 <= b / a < 1.00001; -1 when none does or a is not above 0.
int32_t kx_length_unit_code(const double& unitsPerInch);
int32_t kx_area_unit_code(const double& unitsPerSquareInch);
int32_t kx_volume_unit_code(const double& unitsPerCubicInch);
// The document's length code and the first real of its units record.
int32_t kx_document_length_unit_code();
double kx_document_units_value();
// A units-per-inch value from arithmetic snapped to the exact common factor
// (1, 2.54, 25.4, 0.254, 0.0254, 2.54e-5) when it lies close to one.
void kx_snap_units_per_inch(double& unitsPerInch);

// Releases a held reference and clears the holder.
void kx_release_interface(IUnits*& holder);

// ---- the units object ----
// Connects to the host's units interface on first use and holds one
// reference to it until destroyed. Without the interface the getters answer
// their defaults (factors 1.0, 1.0 and 0.0, flags false, numbers 0, texts
// unchanged) and the setters do nothing. The setters change only the
// interface object; set_primary_unit, set_secondary_unit and
// set_area_volume_variables write the settings into the document.
//
// The first precision is the pair Setting162/Setting171, the second (the
// length decimals) the pair Setting169/Setting172.
class kxunit {
 public:
  kxunit() = default;
  // A copy holds its own interface object with the same settings.
  kxunit(const kxunit& other);
  kxunit& operator=(const kxunit&) = delete;
  ~kxunit();

  bool connect();
  void ensure_connected() { connect(); }
  // Fills the settings from the current document; do this first.
  void load_document_units(CallBackBlock* ctx = nullptr);
  int32_t pass_through();
  // Copies every setting of the given interface into this one's, then
  // releases the caller's reference and clears its pointer.
  void assign_from(IUnits*& other);
  IUnits* interface_ptr() const { return m_units; }
  bool flag() const { return m_flag; }
  void set_flag(bool on) { m_flag = on; }

  double get_units_per_inch();
  void set_units_per_inch(double value);
  double get_area_units_per_square_inch();
  void set_area_units_per_square_inch(double value);
  double get_volume_units_per_cubic_inch();
  void set_volume_units_per_cubic_inch(double value);
  bool get_show_unit_mark();
  void set_show_unit_mark(bool value);
  bool get_setting164();
  void set_setting164(bool value);
  bool get_setting165();
  void set_setting165(bool value);
  bool get_setting168();
  void set_setting168(bool value);
  bool get_setting191();
  void set_setting191(bool value);
  bool get_setting173();
  void set_setting173(bool value);
  // The first precision; the setter sets Setting162 and Setting171.
  int32_t get_setting162();
  void set_setting162(int32_t value);
  // The second precision; the setter sets Setting169 and Setting172.
  int32_t get_setting169();
  void set_setting169(int32_t value);
  // The settings the host keeps in variables 179 and 183.
  int32_t get_area_unit_code();
  void set_area_unit_code(int32_t value);
  int32_t get_volume_unit_code();
  void set_volume_unit_code(int32_t value);
  void get_unit_mark(TXString& out);
  void set_unit_mark(const TXString& value);
  // The setters set both marks of their pair.
  void get_area_unit_mark(TXString& out);
  void set_area_unit_mark(const TXString& value);
  void get_volume_unit_mark(TXString& out);
  void set_volume_unit_mark(const TXString& value);

  // The settings under the names of their meaning: leading zero (164),
  // trailing zeros (165), grouping (168), the metric switch (173), the
  // switch the host keeps in its variable 218 (the extra flag), the
  // precisions (first 162/171, second 169/172, area 179, volume 183).
  bool leading_zero() { return get_setting164(); }
  void set_leading_zero(bool on) { set_setting164(on); }
  bool trailing_zeros() { return get_setting165(); }
  void set_trailing_zeros(bool on) { set_setting165(on); }
  bool grouping() { return get_setting168(); }
  void set_grouping(bool on) { set_setting168(on); }
  void set_metric(bool on) { set_setting173(on); }
  void set_setting_218(bool on);
  int32_t second_precision() { return get_setting169(); }
  void set_first_precision(int32_t d) { set_setting162(d); }
  void set_second_precision(int32_t d) { set_setting169(d); }
  int32_t area_precision() { return get_area_unit_code(); }
  void set_area_precision(int32_t d) { set_area_unit_code(d); }
  int32_t volume_precision() { return get_volume_unit_code(); }
  void set_volume_precision(int32_t d) { set_volume_unit_code(d); }
  // The three unit kinds the host formats with (IUnits::SetUnitKinds).
  void set_unit_kinds(int16_t length, int16_t area, int16_t volume);

  // Into the document's program variables (the flag of each write is the
  // bracket of the host-variable writers).
  void set_primary_unit(CallBackBlock* ctx, bool bracket);
  void set_secondary_unit(CallBackBlock* ctx, bool bracket);
  void set_area_volume_variables(CallBackBlock* ctx, bool bracket);

  // The KX code of the document's factor, or -1.
  int32_t length_unit_code();
  int32_t area_unit_code();
  int32_t volume_unit_code();
  // Millimetres per document length unit; 1 without the interface.
  double mm_per_unit();
  bool has_extra_text();
  // The second precision pair := the first.
  void mirror_unit_settings();
  // The length settings take the area (volume) precision and mark.
  void select_area_unit();
  void select_volume_unit();

  // A length in millimetres in document units; without the interface the
  // document's own formatting.
  void format_dimension(double value, TXString& out);
  // A number of a kind (11 area, 12 volume, any other a length number) with
  // the kind's unit mark handled; empty for the undefined marker.
  void format_value(TXString& out, double value, uint8_t kind);

 private:
  bool m_flag = false;
  IUnits* m_units = nullptr;
};
