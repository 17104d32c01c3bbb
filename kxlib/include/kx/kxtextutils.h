// Small text utilities of the KX library: the Mac OS Roman / Windows-1252
// table for the codes 128 to 255, length-prefixed and bounded C buffers,
// blanks, replace-all, digit tests, common fractions as text, and the
// narrow-text wrapping, font-size prompt and generic core call of the value
// layer.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

// Pairs of the two code pages; -1 marks a code without a partner.
class kx_codepage_table {
 public:
  static constexpr int kWinToMac = 0;
  static constexpr int kMacToWin = 1;

  kx_codepage_table();
  // Both directions, when both codes lie in 128 to 255.
  void set_pair(int mac, int win);
  // Codes outside 128 to 255 or without a partner come back unchanged.
  int win_to_mac(int code) const;
  int mac_to_win(int code) const;

 private:
  int m_entries[128 * 2];
};

// A length-prefixed buffer of the given capacity; length is its current
// length, kept in step with the length byte.
void kx_pstr_append_char(char c, int capacity, unsigned char* buffer, int* length);
void kx_pstr_append(const unsigned char* source, int capacity, unsigned char* buffer, int* length);
// A C buffer of the given capacity, always terminated.
void kx_cbuf_append_char(char c, int capacity, char* buffer, int* position);
void kx_cbuf_append(const char* text, int capacity, char* buffer, int* position);

// Every occurrence replaced, letter case ignored.
void kx_replace_all(TXString& text, const TXString& search, const TXString& replacement);
// The same, then cut to length - 2 characters when length > 0.
void kx_replace_all_limited(TXString& text, const TXString& search, const TXString& replacement, int length);
void kx_assign_if_not_empty(const char* text, TXString& out);
void kx_assign_or_clear(const char* text, TXString& out);
int kx_count_leading_spaces(const TXString& text);
int kx_count_trailing_spaces(const TXString& text);
void kx_pad_spaces(TXString& text, int16_t before, int16_t after);
bool kx_is_all_digits(const TXString& text);
bool kx_is_ascii_letter(char16_t c);
int kx_byte_value(int value);
// The decimal digits of n read as octal digits (755 gives 493).
int kx_octal_digits(int n);
uint8_t kx_char_identity(uint8_t c);
bool kx_is_equal_ptr(const double* a, const double* b);

// Two texts created and cleared together.
struct kx_text_pair {
  TXString first, second;
  void clear() { first.Clear(), second.Clear(); }
};
int64_t* kx_zero_int64(int64_t& value);
void kx_zero_int64_value(int64_t& value);
int16_t* kx_zero_int16(int16_t& value);
void kx_zero_int16_value(int16_t& value);
void kx_empty_text(TXString& text);

// ---- fractions ----
// Both divided by their common factors.
void kx_reduce_fraction(int& numerator, int& denominator);
// A fraction with a denominator of 1, 2, 3, 4, 5, 6, 8, 10, 12, 16 or 20
// within 0.0025 of the value; false for zero or when none fits.
bool kx_real_to_fraction(const double& value, int& numerator, int& denominator);
void kx_fraction_text(int numerator, int denominator, TXString& out);
void kx_real_fraction_text(const double& value, TXString& out);
// Empty for negative values; the fraction, else "%.3f".
void kx_positive_real_fraction_text(const double& value, TXString& out);
void kx_positive_real_text(const double& value, TXString& out);
void kx_positive_int_text(int value, TXString& out);

// ---- value-layer helpers ----
// The core library's font-size dialog: -9876 when cancelled, the start size
// when the core library cannot be called.
void kx_ask_font_size(CallBackBlock* cb, int32_t startSize, int16_t& size);
// The core's generic routine with the selector (2 to 7, 1 for any other).
bool kx_call_generic_core(CallBackBlock* cb, int32_t selector);
// Line feeds in place of blanks so that no line exceeds the width; texts of
// 10 characters or fewer, or with more than 40 blanks, stay unchanged.
void kx_wrap_text(char* text, int16_t width);
