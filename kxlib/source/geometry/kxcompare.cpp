// Comparators of KX lists.
#include "kx/kxcompare.h"

#include "kx/kxnumeric.h"
#include "ydfc/tools/TextUtilities.h"

// Comparisons here give a negative, zero or positive number, and descending order negates it, so
// equal values stay 0 either way. The remaining code resets integer rectangles and swaps the byte
// order of integer points and rectangles.
int kx_compare_strings(const TXString& a, const TXString& b, bool ascending) {
  int r = int16_t(YDFC::Tools::CompareTextLogical(a, b, true));
  if (r == 0) return 0;
  return ascending ? r : -r;
}

char16_t kx_yes_no_letter(bool value) { return value ? u'J' : u'N'; }

int kx_compare_strings_2(const TXString& a, const TXString& b, bool ascending) {
  return kx_compare_strings(a, b, ascending);
}
int kx_compare_bools(bool a, bool b, bool ascending) {
  if (a == b) return 0;
  // True sorts ahead of false when ascending: a true and b false give -1.
  int r = a ? -1 : 1;
  return ascending ? r : -r;
}
int kx_compare_reals(double a, double b, bool ascending) {
  if (kx_is_equal(a, b)) return 0;
  int r = b > a ? -1 : 1;
  return ascending ? r : -r;
}
int kx_compare_ints(int32_t a, int32_t b, bool ascending) {
  if (a == b) return 0;
  int r = a > b ? 1 : -1;
  return ascending ? r : -r;
}

namespace {
int32_t Reversed(int32_t v) {
  // Unsigned shifts fill with zeros, where a negative int32_t would smear its sign bit: 0x11223344
  // becomes 0x44332211.
  auto u = uint32_t(v);
  return int32_t((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}
}  // namespace

void kx_int_point::reverse_bytes() {
  a = Reversed(a);
  b = Reversed(b);
}
void kx_int_rect::reset() {
  for (int32_t& x : v) x = -9876;
}
void kx_int_rect::reverse_bytes() {
  for (int32_t& x : v) x = Reversed(x);
}
