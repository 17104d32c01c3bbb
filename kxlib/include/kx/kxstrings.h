// Text routines of the KX library over TXString: clearing, exact comparison,
// trimming of blanks (the space character only), the blank encoding of
// stored texts, extraction and the ".txt" rules of settings-file names.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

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

// Copying, comparing and building.
void kx_copy_string(TXString& dst, const TXString& src);
void kx_copy_string_to(const TXString& src, TXString& dst);
size_t kx_string_length(const TXString& s);
// Pascal strings: a length byte, then at most 255 bytes of UTF-8.
bool kx_string_equal_pstr(const TXString& a, const unsigned char* b);
bool kx_pstr_equal_string(const unsigned char* a, const TXString& b);
bool kx_string_equal_ascii_nocase(const TXString& a, const TXString& b);
// True when part is empty, longer than text, or not found in it.
bool kx_lacks_text(const TXString& text, const TXString& part, bool caseSensitive);
void kx_append_string(TXString& s, const TXString& t);
void kx_append_pstring(TXString& s, const unsigned char* t);
void kx_append_char(TXString& s, char16_t c);
void kx_prepend_char(char16_t c, TXString& s);
void kx_prepend_string(const TXString& a, TXString& s);
void kx_question_marks(TXString& s);
void kx_int_to_text(TXString& out, int32_t v);
// v + 1 with two digits below 10; empty for a negative v.
void kx_two_digit_number(int16_t v, TXString& out);
// Adds the item to a ", "-separated list unless it is there already; past
// max units an ellipsis ends the list.
void kx_append_to_list(const TXString& item, int16_t max, TXString& list);

// Conversions between TXString, C strings and Pascal strings (buffers of
// 256 bytes unless a size is given).
void kx_string_from_cstr(const char* t, TXString& s);
void kx_cstr_to_string(const char* t, TXString& s);
void kx_string_from_pstring(TXString& s, const unsigned char* t);
void kx_pstring_to_string(const unsigned char* t, TXString& s);
void kx_to_pstring(const TXString& s, unsigned char* out);
// A Pascal string in another encoding rewritten as UTF-8; emptied when it
// has 254 units or more. UTF-8 (3) is left as it is.
void kx_recode_pstring(unsigned char* buffer, int32_t encoding);
void kx_string_to_pstring(unsigned char* out, const TXString& s);
// False when the text had to be cut (238 units and "  !!truncated!!").
bool kx_to_pstring_truncated(const TXString& s, unsigned char* out);
void kx_string_to_cstr255(const TXString& s, char* out);
void kx_string_to_cstr254(const TXString& s, char* out);
void kx_cstr_to_pstr(const char* t, unsigned char* out);
void kx_cstr_to_pstr_n(const char* t, unsigned char* out, int32_t n);
void kx_pstring_copy(const unsigned char* in, char* out);
void kx_pstring_to_cstr_n(const unsigned char* in, char* out, int32_t n);
void kx_pstring_assign(unsigned char* out, const unsigned char* in);
void kx_pstring_assign_n(unsigned char* out, const unsigned char* in, int32_t n);
void kx_pstring_copy254(unsigned char* out, const unsigned char* in);
void kx_pstr_append_cstr(unsigned char* s, const char* t);
void kx_pstr_append_cstr_n(unsigned char* s, const char* t, int32_t n);
void kx_pstr_append_pstr(unsigned char* s, const unsigned char* t);
void kx_pstr_append_pstr_n(unsigned char* s, const unsigned char* t, int32_t n);
void kx_cstr_append_n(char* s, int32_t n, const char* t);
void kx_cstr_copy_n(char* s, int32_t n, const char* t);
void kx_cstr_clear(char* s);

// Replacing, trimming, extracting.
// Every occurrence ignoring case; the result is cut to 999998 units.
void kx_replace_text(TXString& s, const TXString& find, const TXString& repl);
int32_t kx_replace_text_n(TXString& s, const TXString& find, const TXString& repl, int32_t n);
// Case-sensitive, left to right, without overlaps.
void kx_replace_all_exact(TXString& s, const TXString& find, const TXString& repl);
void kx_replace_range(const TXString& part, int16_t from, int16_t to, TXString& target);
void kx_replace_or_insert_range(const TXString& part, int16_t from, int16_t to, TXString& target);
void kx_trim_blanks_trailing_first(TXString& s);
void kx_trim_trailing_blanks(TXString& s);
void kx_trim_leading_blanks(TXString& s);
bool kx_has_carriage_return(const TXString& s);
void kx_drop_first_char(TXString& s);
void kx_drop_last_char(TXString& s);
void kx_drop_leading_backslash(TXString& s);
void kx_remove_placeholders(TXString& s);
void kx_remove_bracket_group(TXString& s, const TXString& key);
// "#n#" of 3 to 5 units gives n - 1 (-1 below 1); anything else -1.
int32_t kx_parse_hash_number(const TXString& s);
void kx_comma_to_point(TXString& s);
void kx_use_locale_decimal_separator(CallBackBlock* doc, TXString& s);

bool kx_is_umlaut(char16_t c);
bool kx_is_alnum(char16_t c);
char16_t kx_to_lower_char(char16_t c);

void kx_swap_pointers(void*& a, void*& b);
void kx_swap_chars(uint8_t& a, uint8_t& b);
void kx_swap_shorts(int16_t& a, int16_t& b);
void kx_swap_ints(int32_t& a, int32_t& b);
void kx_swap_16_bytes(void* a, void* b);
// The two halves of one pair trade places; nothing for a null pair.
struct kx_pointer_pair {
  void* first;
  void* second;
};
struct kx_short_pair {
  int16_t first;
  int16_t second;
};
void kx_swap_pair_pointers(kx_pointer_pair* pair);
void kx_swap_pair_shorts(kx_short_pair* pair);
void kx_swap_strings(TXString& a, TXString& b);
int16_t kx_swap_value(int16_t a, int16_t b, int16_t& v);
