// The line format of KX settings files: a "KXEXTVERSION = <n>" header and
// typed "key = value" lines, each written through kx_datei_schreiben. A file
// kind chooses its keys, their order, its version and any marker lines; the
// writers and readers here decide how one value becomes one line and how one
// line is matched and read.
//
// Writers take the open file, the value, the key and an error object: they
// do nothing when it already holds an error and otherwise leave the result
// of the line's write in it, so a file kind writes all its lines with one
// error object and tests it once. Readers take the key and value of one line
// (as kx_split_key_value gives them), the key looked for and the place of the
// value; they answer whether they took the line, change the value only then,
// and never fail.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;

inline constexpr const char* kKXVersionKey = "KXEXTVERSION";

// The module's line buffer that every writer formats its line into, and the
// buffer the array readers cut the pieces of a row into. Settings files are
// written and read on the host's thread only, one line at a time, so the
// writers and readers share them instead of making a text per line.
extern TXString kx_settings_line_buffer;
extern TXString kx_settings_piece_buffer;

// ---- writers ----
void kx_write_extversion(kx_file_id* file, int32_t version, kxerror& error);
void kx_write_key_long(kx_file_id* file, int16_t value, const TXString& key, kxerror& error);
void kx_write_key_ulong(kx_file_id* file, uint16_t value, const TXString& key, kxerror& error);
void kx_write_key_int32(kx_file_id* file, int32_t value, const TXString& key, kxerror& error);
void kx_write_key_byte(kx_file_id* file, uint8_t value, const TXString& key, kxerror& error);
void kx_write_key_double(kx_file_id* file, double value, const TXString& key, kxerror& error);
void kx_write_key_char(kx_file_id* file, bool value, const TXString& key, kxerror& error);
void kx_write_key_bool_array(kx_file_id* file, const uint8_t* flags, int32_t count, const TXString& key,
                             kxerror& error);
void kx_write_key_short_array(kx_file_id* file, const int16_t* values, int32_t count, const TXString& key,
                              kxerror& error);
void kx_write_key_int_array(kx_file_id* file, const int32_t* values, int32_t count, const TXString& key,
                            kxerror& error);
void kx_write_key_string(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error);
void kx_write_key_string_blanks(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error);
// kx_write_key_string for a text that must stay on its line: a line break
// would end the line early and make its rest read back as lines of their
// own (a name could forge keys of the section), so such a text is refused
// with error 27 of the tag errors (the text as its parameter) and nothing
// is written.
void kx_write_key_string_one_line(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error);
// Writes whatever the error object holds and replaces it with the result.
void kx_write_key_quoted(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error);
void kx_write_key_quoted_if_ok(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error);

// ---- line splitting and key tests ----
// Key and value at the first separator, both without outer blanks; false
// (and the whole trimmed line as key) without a separator; false for a line
// of two characters or fewer.
bool kx_split_key_value(const TXString& line, char16_t separator, TXString& key, TXString& value);
// Same length, and every character equal or '?' in the pattern.
bool kx_key_matches_pattern(const TXString& key, const TXString& pattern);

// ---- readers ----
bool kx_read_extversion(const TXString& lineKey, const TXString& value, int32_t& version);
bool kx_read_key_string(const TXString& lineKey, const TXString& key, const TXString& value, TXString& out);
bool kx_read_key_quoted(const TXString& lineKey, const TXString& key, const TXString& value, TXString& out);
bool kx_read_key_int(const TXString& lineKey, const TXString& key, const TXString& value, int16_t& out);
bool kx_read_key_short_narrow(const TXString& lineKey, const TXString& key, const TXString& value, int16_t& out);
bool kx_read_key2_short(const TXString& lineKey, const TXString& key, const TXString& pattern,
                        const TXString& value, int16_t& out);
bool kx_read_key_ulong(const TXString& lineKey, const TXString& key, const TXString& value, int32_t& out);
bool kx_read_key_ulong(const TXString& lineKey, const TXString& key, const TXString& value, uint32_t& out);
bool kx_read_key2_int(const TXString& lineKey, const TXString& key, const TXString& pattern, const TXString& value,
                      int32_t& out);
bool kx_read_key_byte(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t& out);
bool kx_read_key_bool(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t& out);
bool kx_read_key_bool(const TXString& lineKey, const TXString& key, const TXString& value, bool& out);
bool kx_read_key2_bool(const TXString& lineKey, const TXString& key, const TXString& pattern,
                       const TXString& value, uint8_t& out);
bool kx_read_key_bool_or_number(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t& out);
bool kx_read_key_double(const TXString& lineKey, const TXString& key, const TXString& value, double& out);
bool kx_read_key2_double_int(const TXString& lineKey, const TXString& key, const TXString& pattern,
                             const TXString& value, double& out);
// The row readers take their line also without a row (null): nothing is
// stored then.
bool kx_read_key_bool_array(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t* flags,
                            int32_t count);
bool kx_read_key_short_array(const TXString& lineKey, const TXString& key, const TXString& value, int16_t* values,
                             int32_t count);
bool kx_read_key_int_array(const TXString& lineKey, const TXString& key, const TXString& value, int32_t* values,
                           int32_t count);

// The leading number of a text as the C library reads it (leading blanks
// skipped, no number gives 0); integers saturate at the 32-bit limits.
int32_t kx_text_int(const TXString& text);
double kx_text_real(const TXString& text);

// ---- the integer-list settings file ----
// Line 1 the header, line 2 the number of values, then one value a line. The
// file is text number of string file 14509 in the KX preference folder.
void kx_write_int_list_file(kxerror& error, CallBackBlock* ctx, int16_t subfolder, int32_t fileNumber,
                            int32_t version, const int32_t* values, int32_t count);
void kx_write_int_list_lines(kxerror& error, CallBackBlock* ctx, kx_file_id* file, int32_t version,
                             const int32_t* values, int32_t count);
// count holds the room on entry and the number of values on return. Without
// a row (null) the version and the count are read and no value line.
void kx_read_int_list_file(kxerror& error, CallBackBlock* ctx, int16_t subfolder, int32_t fileNumber,
                           int32_t& version, int32_t* values, int32_t& count);
void kx_read_int_list_lines(kxerror& error, CallBackBlock* ctx, kx_file_id* file, int32_t& version, int32_t* values,
                            int32_t& count);
