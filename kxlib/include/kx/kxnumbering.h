// The automatic-numbering value: a start number written as decimal digits
// (with an optional zero fill) or as letters (A ... Z, AA ...), and the step
// by which it advances.
#pragma once

#include <cstdint>

#include "TXString.h"

struct kx_nummerierung {
  enum : int16_t { kDigits = 1, kLowerLetters = 2, kUpperLetters = 3, kNone = 9 };

  int32_t m_value;
  int16_t m_style;
  int32_t m_step;
  int16_t m_reserved_word;
  int32_t m_reserved_number;
  int16_t m_width;

  kx_nummerierung() { reset(); }
  void reset();

  int32_t get_value() const { return m_value; }
  void set_value(int32_t value) { m_value = value; }
  int32_t get_step() const { return m_step; }
  void set_step(int32_t step) { m_step = step; }
  int16_t get_style() const { return m_style; }
  // Taken while the current style is valid or 9; any other current style
  // becomes 9 and the argument is ignored.
  void set_style(int16_t style);
  bool has_valid_style() const { return m_style >= kDigits && m_style <= kUpperLetters; }
  bool is_complete(bool& stepMissing) const;
  void check(bool& valueMissing, bool& stepMissing) const;
  void step_forward();
  void step_back();
  void format(TXString& out) const;
  bool set_from_text(const TXString& text);
};

// The text of a number in a style (no zero fill); empty for style 9, the
// undefined value and numbers beyond seven letters.
void kx_nummer_to_text(int32_t value, int16_t style, TXString& out);
// A decimal number (width = its length when written with leading zeros) or a
// letter sequence of at most five letters of one case.
bool kx_text_to_nummer(const TXString& text, int32_t& value, int16_t& style, int16_t& width);
