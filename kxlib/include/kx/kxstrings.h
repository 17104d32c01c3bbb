// Text routines of the KX library over TXString: clearing, exact comparison,
// trimming of blanks (the space character only), the blank encoding of
// stored texts, extraction and the ".txt" rules of settings-file names.
#pragma once

#include <cstdint>

#include "TXString.h"

void kx_clear_string(TXString& s);
// Exact equality: same length, same 16-bit units.
bool kx_string_equal(const TXString& a, const TXString& b);
void kx_append_cstr(TXString& s, const char* utf8);
void kx_string_assign(TXString& s, const char* utf8);
// out emptied, then at most size - 1 bytes of UTF-8 and a terminator; nothing
// for a null buffer.
void kx_string_to_cstr_n(const TXString& s, char* out, int size);

// Leading then trailing blanks removed.
void kx_trim_blanks(TXString& s);
// A text with outer blanks becomes the trimmed text, "#", the number of
// leading blanks, "#", the number of trailing blanks; decoding undoes it
// when the suffix is made of digits only.
void kx_encode_blanks(TXString& s);
void kx_decode_blanks(TXString& s);
// The units between the first '<' and the last '>'; the whole text when
// either is missing or the '<' does not stand before the '>'.
void kx_text_in_angle_brackets(const TXString& s, TXString& out);
// out = units from..to inclusive; false (and out empty) for a range outside
// the text.
bool kx_substring(const TXString& s, int32_t from, int32_t to, TXString& out);

// At least five units, ending exactly in ".txt" or ".TXT".
bool kx_has_txt_extension(const TXString& s);
void kx_strip_txt_extension(TXString& s, bool& had);
void kx_force_txt_extension(TXString& s, bool& had);
// Both without that extension, then exact equality.
bool kx_same_name_without_txt(const TXString& a, const TXString& b);
