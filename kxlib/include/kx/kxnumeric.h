// Small value functions of the KX library: the undefined marker, flag words
// kept in plain integers, integer texts and unit factors.
#pragma once

#include <cstdint>

#include "TXString.h"

// Reals within the KX tolerance: the difference lies strictly between
// -1e-10 and 1e-10.
bool kx_is_equal(const double& a, const double& b);

// The undefined marker -9876.0, compared by the KX tolerance.
bool kx_is_undefined(const double& value);
bool kx_is_defined(const double& value);

// A negative flag word counts as empty: tests answer false for it, and the
// first change resets it to 0.
bool kx_has_flag(int32_t word, int32_t mask);
int32_t kx_set_flags(int32_t& word, int32_t mask, bool on);
// True when the low byte of the value is non-zero.
bool kx_bool_from_int(int32_t value);
// J, Y, j and y.
bool kx_is_yes_letter(const char16_t& ch);

// -9876 for an empty text, otherwise the integer value of the text.
int32_t kx_string_to_int(const TXString& text);
void kx_int_to_string(int32_t value, TXString& out);

// Millimetres to mils.
double kx_mm_to_mils(const double& value);
// Inches and millimetres; the undefined marker stays -9876.
double kx_inch_to_mm(const double& value);
double kx_mm_to_inch(const double& value);
