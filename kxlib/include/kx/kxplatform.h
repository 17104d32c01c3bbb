// What KX code takes from the platform rather than the document: the
// special bytes of the Western code page, text in the system's 8-bit code
// page, a default font for the host's language, the byte order of stored
// numbers (big-endian records, reals as 10-byte extended numbers) and the
// local date and time.
#pragma once

#include <cstdint>
#include <string>

#include "TXString.h"

// The system time record: 16-bit fields.
struct kx_system_time {
  uint16_t year = 0, month = 0, day_of_week = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// True only on code page 1252 for 128-159, 167, 174, 175, 190, 191, 203-207,
// 216, 217, 229-239 and 241-244.
bool kx_is_cp1252_special(uint8_t b);
// The text's bytes in the system code page; false (bytes empty) when a step
// of the conversion fails.
bool kx_utf8_to_system_bytes(const TXString& s, std::string& bytes);
// s becomes its system-code-page bytes read as UTF-8; false and unchanged
// for a text of 2000 units or more or a failed conversion.
bool kx_utf8_to_system_codepage(TXString& s);
bool kx_system_codepage_to_utf8(TXString& s);
// "MS UI Gothic" for language 7, "SimHei" for 10, else "Arial".
void kx_default_font_name(int32_t language, TXString& out);
// The same for the host's own language (a Japanese or Chinese host gets a
// font that shows its script).
void kx_default_font_name(TXString& out);
void kx_swap_bytes_2(void* p);
void kx_swap_bytes_4(void* p);
void kx_swap_bytes_8(void* p);
void kx_swap_bytes_10(void* p);
void kx_swap_bytes_2x4(void* p);
void kx_swap_bytes_2x8(void* p);
void kx_double_to_extended_be(uint8_t* buffer, double v);
double kx_extended_be_to_double(uint8_t* buffer);
// Formats 0 to 2 in the host's date formatting (0 date and time, 1 and 2
// the date); any other gives "Illegal Format <f>".
void kx_date_text(const kx_system_time& t, int16_t format, TXString& out);
void kx_local_date_text(int16_t format, TXString& out);
// The time of day in the user locale's time format.
void kx_time_text(const kx_system_time& t, TXString& out);
void kx_local_time_text(TXString& out);
void kx_local_date(int16_t& year, int16_t& month, int16_t& day);
void kx_local_clock(int16_t& hour, int16_t& minute, int16_t& second);
double kx_now_ms();
