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
// A length in millimetres written in document units with a fixed number of
// decimals, the suffix appended when not empty.
void kx_format_scaled(const double& millimetres, TXString& out, int16_t decimals, const TXString& suffix,
                      const int16_t& decimal);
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
// A typed length (document units, unit marks, feet and inches) in metres, or
// in host units (millimetres) for the raw form; false and -9876 when
// unreadable.
bool kx_parse_dimension(CallBackBlock* doc, const TXString& text, double& out);
bool kx_parse_dimension_raw(CallBackBlock* doc, const TXString& text, double& out);
// Lengths in document units through the host's dimension formatter; a
// negative length gives an empty text.
void kx_format_length(CallBackBlock* cb, double value, TXString& out, bool useFirstPrecision);
// Areas in the document's area unit and precision; negative gives empty.
void kx_format_area(CallBackBlock* cb, double value, TXString& out, bool useFirstPrecision);
// Lengths given in metres, in document units with the first or the second
// precision.
void kx_format_metres(CallBackBlock* cb, double metres, TXString& out);
void kx_format_metres_second(CallBackBlock* cb, double metres, TXString& out);
void kx_format_metres_choice(CallBackBlock* cb, double metres, bool first, TXString& out);
// The host's dimension text while the preference pairs (162, 169),
// (171, 172), (188, 189) that differ have their first taken from the second;
// the dual form sets 212 from 219 and 221 from 222. Restored afterwards.
void kx_format_dimension_alt_units(CallBackBlock* cb, double value, TXString& out);
void kx_format_dimension_alt_dual(CallBackBlock* cb, double value, TXString& out);
