// Number texts of the KX library: reals with a fixed number of decimals and
// a chosen decimal character, number texts rounded after the document's
// leading-zero and trailing-zero settings, lengths and areas in document
// units, and reading typed numbers and dimensions back. An undefined value
// (-9876) formats as an empty text; an unreadable text gives -9876.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

// Fixed decimals; 0 decimals writes the rounded integer (kx_round) inside
// (-2147483647, 2147483647); every ',' and '.' becomes the given character.
void kx_format_real(double value, TXString& out, int16_t decimals, const int16_t& decimal);
// The same under the name the geometry code uses.
void kx_format_number(double value, TXString& out, int16_t decimals, const int16_t& decimal);
// The number in a number text rounded to decimals; the suffix (a unit mark)
// kept when keepSuffix; leading and trailing zeros after the two flags.
void kx_round_number_text(TXString& text, int32_t decimals, bool keepSuffix, bool leadingZero, bool trailingZeros);
// The same with the document's settings (host variables 164 and 165).
void kx_round_number_text_doc(CallBackBlock* cb, TXString& text, int32_t decimals, bool keepSuffix);
void kx_apply_number_display(CallBackBlock* cb, TXString& text, int16_t decimals, int16_t keepSuffix);
void kx_strip_leading_zero(int16_t decimal, TXString& text);
TXString kx_real_to_text(double value, int32_t decimals);
// The number a text starts with (',' read as '.'), or -9876 without a digit.
double kx_parse_number(const TXString& text);
bool kx_is_expression(const TXString& text);
// Lengths in document units through the host's dimension formatter; a
// negative length gives an empty text.
void kx_format_length(CallBackBlock* cb, double value, TXString& out, bool useFirstPrecision);
