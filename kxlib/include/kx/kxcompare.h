// Three-way comparisons of KX lists and the yes/no letter of the old text
// forms.
#pragma once

#include <cstdint>

#include "TXString.h"

// The logical text order (numbers by value, an empty text after every
// other); negated when ascending is false; 0 when equal.
int kx_compare_strings(const TXString& a, const TXString& b, bool ascending);
// 'J' for true, 'N' for false.
char16_t kx_yes_no_letter(bool value);
int kx_compare_strings_2(const TXString& a, const TXString& b, bool ascending);
// Ascending puts true first.
int kx_compare_bools(bool a, bool b, bool ascending);
// Equal within 1e-10.
int kx_compare_reals(double a, double b, bool ascending);
int kx_compare_ints(int32_t a, int32_t b, bool ascending);

// Two and four integers, -9876 when not set, with the byte order of each
// member reversable in place (big-endian records).
struct kx_int_point {
  int32_t a = -9876, b = -9876;
  void reset() { a = b = -9876; }
  void reverse_bytes();
};
struct kx_int_rect {
  int32_t v[4] = {-9876, -9876, -9876, -9876};
  void reset();
  void reverse_bytes();
};
