// One line of text split into up to 50 fields: at tabs, else at quoted
// fields, else at commas or semicolons (whichever the line has more of).
// The record keeps positions only; every read takes the same line again.
#pragma once

#include <cstdint>

#include "TXString.h"

class kx_line_fields {
 public:
  static constexpr int16_t kMaxFields = 50;

  kx_line_fields() { clear_fields(); }
  void clear_fields();
  bool split(const TXString& line);
  int16_t separator() const { return m_separator; }
  int16_t field_count() const { return m_count; }
  // Unchecked: the count is the caller's (the position accessors still keep
  // to the tables).
  void set_field_count(int16_t count) { m_count = count; }
  // Any position of the tables, whatever the count; an index outside 0 to
  // 49 reads -1 and writes nothing.
  int16_t field_start(int16_t index) const;
  int16_t field_end(int16_t index) const;
  void set_field_start(int16_t index, int16_t value);
  void set_field_end(int16_t index, int16_t value);
  void field_text(const TXString& line, int16_t index, TXString& out) const;
  bool field_is_blank(int16_t index, const TXString& line) const;
  void field_real(const TXString& line, int16_t index, double& out) const;
  void field_int(const TXString& line, int16_t index, int32_t& out) const;
  void field_short(const TXString& line, int16_t index, int16_t& out) const;
  void field_bool(const TXString& line, int16_t index, bool& out) const;

 private:
  bool in_use(int16_t index) const;
  static bool in_table(int16_t index);
  void split_at(const int16_t* positions, int16_t n, int16_t length);
  void trimmed_field(const TXString& line, int16_t index, TXString& out) const;
  int16_t m_start[kMaxFields];
  int16_t m_end[kMaxFields];
  int16_t m_count;
  int16_t m_separator;
};
