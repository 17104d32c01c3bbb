// The KX length value: a real with the unit it is measured in, given as
// units per inch. Every setter stores metres (unit 0.0254); a unit of 0 (or
// not above 1e-7) means undefined. Conversions go through inches; the
// document's units come from a units object (kxunit).
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;
class kxunit;

class KXXCoord {
 public:
  KXXCoord() = default;
  KXXCoord(CallBackBlock* cb, const TXString& text) { set_from_text(cb, text); }

  void clear() { m_value = 0, m_unit = 0; }
  void set(double value, double unit) { m_value = value, m_unit = unit; }
  void set_metres(double metres) { m_value = metres, m_unit = 0.0254; }
  void set_unit(double unit) { m_unit = unit; }
  double get_unit() const { return m_unit; }
  // -9876 when undefined.
  double get_value() const;
  bool is_defined() const { return m_unit > 1e-7; }
  // Both reals in the other byte order.
  void swap_bytes();

  double set_from_document_mm(CallBackBlock* cb, double mm);
  double to_document_mm(CallBackBlock* cb) const;
  double to_document_units(CallBackBlock* cb) const;
  double to_document_units(const kxunit* units) const;
  void set_from_document_units(CallBackBlock* cb, const double& v);
  // The unit becomes the document's (snapped) units per inch.
  void take_document_unit(CallBackBlock* cb);

  void scale(double factor);
  void add(const KXXCoord& other);
  void subtract(const KXXCoord& other);
  double add_document_mm(CallBackBlock* cb, double mm);
  void set_mean(const KXXCoord& a, const KXXCoord& b);
  bool equals(const KXXCoord& other) const;
  // A value within 1e-12 of an integer becomes that integer.
  void snap_integral();

  // A length typed by the user: a number with "mm", "cm", "m" or an inch
  // mark directly after it, or in the document's unit.
  void set_from_text(CallBackBlock* cb, const TXString& text);
  // The length in the document's units; empty when undefined. With the
  // first-precision flag the first precision is shown; with raise the
  // decimals grow (up to ten) until the value is shown exactly.
  void format(CallBackBlock* cb, bool firstPrecision, const kxunit* units, TXString& out, bool raise) const;
  void format(CallBackBlock* cb, bool firstPrecision, const kxunit* units, TXString& out) const {
    format(cb, firstPrecision, units, out, false);
  }
  void format(CallBackBlock* cb, bool firstPrecision, TXString& out) const { format(cb, firstPrecision, nullptr, out); }
  void format_first(CallBackBlock* cb, TXString& out) const { format(cb, true, out); }
  void format_second(CallBackBlock* cb, TXString& out) const { format(cb, false, out); }
  void format_first_raised(CallBackBlock* cb, TXString& out) const { format(cb, true, nullptr, out, true); }

  // The settings-file section ">>KXXCoord>>" ... "<<KXXCoord<<".
  void write(kx_file_id* file, kxerror& err) const;
  void read(kx_file_id* file, kxerror& err);
  void read_key_line(const TXString& line, kxerror& err);

 private:
  double m_value = 0;
  double m_unit = 0;
};

// How many decimals (from n up to at most n + 8 and 10) show x exactly.
int kx_decimals_needed(double x, int n);

// A length in millimetres as the document shows it (second precision).
void kx_format_coord(CallBackBlock* cb, double mm, TXString& out);
