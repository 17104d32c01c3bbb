// Small value functions of the KX library: the undefined marker, flag words
// kept in plain integers, integer texts and unit factors.
#pragma once

#include <cstdint>

#include <cstddef>

#include "HostTypes.h"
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
// Clearing removes exactly the mask's bits (AND-NOT), also for a mask of
// several flags.
int32_t kx_set_flags(int32_t& word, int32_t mask, bool on);
// The same on 16 bits (bit 15 is the sign) and on a byte (no negative rule).
bool kx_has_short_flag(int16_t word, int16_t mask);
int16_t kx_set_short_flags(int16_t& word, int16_t mask, bool on);
bool kx_has_byte_flag(uint8_t word, uint8_t mask);
// Bits of a number read as flags: the low 8 bits of value AND mask, with no
// sign test (a negative value still has its low bits).
bool kx_has_bits(int32_t value, int32_t mask);
uint8_t kx_set_byte_flags(uint8_t& word, uint8_t mask, bool on);
// True when the low byte of the value is non-zero; the second form takes the
// byte itself, as the settings-file reader has it.
bool kx_bool_from_int(int32_t value);
bool kx_bool_from_int(uint8_t value);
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

// Points with the undefined marker in a coordinate.
bool kx_point_is_defined(const WorldPt& pt);
bool kx_point_is_undefined(const WorldPt& pt);
bool kx_point3d_is_defined(const WorldPt3& pt);

// The nearest integer, a fraction of .499999999999 or more going up and
// negative values cut toward zero; -9876 at or beyond 2147483647 and at or
// below -2147483646.
int32_t kx_round(const double& value);
int32_t kx_floor_int(double value);
int32_t kx_ceil_int(double value);
double kx_mid_value(const double& a, const double& b);
WorldPt& kx_mid_point(WorldPt& out, const WorldPt& a, const WorldPt& b);
double kx_mean(const double& a, const double& b);
double kx_mean_of(double a, double b);
double kx_abs_real(double value);
// 0 for n < 0; 1 doubled n times in unsigned 32 bits (0 from 32 on).
uint32_t kx_pow2(int32_t n);
// The clamps leave undefined values, inverted bounds and (for reals) lower
// bounds of 0 or below alone.
void kx_clamp_real(double& value, double low, double high);
int32_t kx_clamp_int(int32_t& value, int32_t low, int32_t high);
// Negative signed area in x-y; collinear points give false.
bool kx_is_clockwise(const WorldPt& p1, const WorldPt& p2, const WorldPt& p3);
// value * 1000; the undefined marker, and a product equal to it, stay -9876.
double kx_scale_by_1000(const double& value);
// value * 0.001; the undefined marker stays -9876.
double kx_scale_by_1000th(const double& value);
double kx_keep_undefined(const double& value);
void kx_swap_values(double& a, double& b);
void kx_swap_values(double* a, double* b);

// Moves count bytes (overlap allowed); nothing for a null pointer or count 0.
void* kx_memmove(const void* source, void* destination, size_t count);
void kx_reverse_shorts(int16_t* values, int32_t count);
void kx_reverse_pointers(void** values, int32_t count);

inline constexpr int32_t kx_number_format_default = 250;
inline constexpr int32_t kx_value_25 = 25;
int64_t* kx_set_none(int64_t& value);
bool kx_accept_value(const void* value);
bool kx_accept();
// A module-wide 16-bit switch word.
void kx_switch_on();
void kx_switch_off();
int16_t kx_switch_value();

// The 8-bit value of a 16-bit colour channel, 0 to 255.
void kx_color_16_to_8(uint16_t& channel);
// The ratio left : right of a scale factor ("1" : "50" for 50).
void kx_scale_ratio_texts(double factor, TXString& left, TXString& right);
// False only when both coordinates are the undefined marker.
bool kx_point_has_value(const WorldPt& p);
// Each of four 32-bit words of 16 bytes reversed in place.
void kx_swap_word_bytes(void* bytes);
void kx_append_short(int16_t capacity, int16_t value, int16_t* values, int16_t& count);
void kx_init_one_zero(int64_t& first, int64_t& second);

// With the test on and the error out not above 0: 0 fails unless flag 1 is
// set, a negative value unless flag 2 is set, the undefined marker always; a
// failure stores the error number in the error out. True when it passed.
bool kx_check_value(const double& value, bool test, int32_t flags, int32_t errorNumber, int32_t& errorOut);
