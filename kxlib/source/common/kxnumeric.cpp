// The undefined marker, flag words and integer texts.
#include "kx/kxnumeric.h"

#include "kx/kxerror.h"

bool kx_is_equal(const double& a, const double& b) {
  double d = a - b;
  return d > -1e-10 && d < 1e-10;
}

bool kx_is_undefined(const double& value) { return kx_is_equal(value, double(kx_missing_value)); }
bool kx_is_defined(const double& value) { return !kx_is_undefined(value); }

bool kx_has_flag(int32_t word, int32_t mask) { return word >= 0 && (word & mask) != 0; }

int32_t kx_set_flags(int32_t& word, int32_t mask, bool on) {
  if (word < 0) word = 0;
  if (on)
    word |= mask;
  else if ((word & mask) != 0)
    word -= mask;
  return word;
}

bool kx_bool_from_int(int32_t value) { return (value & 0xFF) != 0; }

bool kx_is_yes_letter(const char16_t& ch) { return ch == u'J' || ch == u'Y' || ch == u'j' || ch == u'y'; }

int32_t kx_string_to_int(const TXString& text) { return text.IsEmpty() ? kx_missing_value : text.atoi(); }

void kx_int_to_string(int32_t value, TXString& out) { out = TXString::FromInt64(value); }

double kx_mm_to_mils(const double& value) { return value / 0.0254; }

double kx_inch_to_mm(const double& value) { return kx_is_undefined(value) ? -9876.0 : value * 25.4; }
double kx_mm_to_inch(const double& value) { return kx_is_undefined(value) ? -9876.0 : value / 25.4; }
