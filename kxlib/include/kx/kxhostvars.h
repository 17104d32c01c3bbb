// Typed access to the host's untyped channels: numbered object variables,
// object properties, preferences and program variables, each with a fixed
// failure value, so no KX caller touches a raw value record.
//
// Typed writers of the host's numbered program variables, each given the
// host call-back first like every typed access here (the wide interface they
// write through does not need it). With the bracket
// flag the host's flag variable 9871 is raised (one byte, 1) before the write
// and lowered (0) after it, also when the write fails.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

inline constexpr int16_t kx_host_variable_bracket = 9871;

// A 64-bit value; answers the host's answer to the write.
bool kx_set_host_variable(int16_t selector, int64_t value, bool bracket);
void kx_set_host_variable_short(CallBackBlock* cb, int16_t selector, int16_t value, bool bracket);
void kx_set_host_variable_int(CallBackBlock* cb, int16_t selector, int32_t value, bool bracket);
// A long of 32 bits.
void kx_set_host_variable_long(CallBackBlock* cb, int16_t selector, int32_t value, bool bracket);
void kx_set_host_variable_byte(CallBackBlock* cb, int16_t selector, uint8_t value, bool bracket);
// One byte, 0 or 1; variable 9871 itself is written once, without bracket.
void kx_set_host_variable_bool(CallBackBlock* cb, int16_t selector, bool value, bool bracket);
void kx_set_host_variable_string(CallBackBlock* cb, int16_t selector, const TXString& value, bool bracket);
void kx_set_host_variable_real(CallBackBlock* cb, int16_t selector, double value, bool bracket);

// Object variables (a read that delivers another type code fails).
int16_t kx_get_object_variable_short(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
int16_t kx_get_object_variable_short_ok(CallBackBlock* cb, KDObjectHandle h, int16_t selector, bool& ok);
int32_t kx_get_object_variable_long(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
int32_t kx_get_object_variable_type17_ok(CallBackBlock* cb, KDObjectHandle h, int16_t selector, bool& ok);
void* kx_get_object_variable_ptr_ok(CallBackBlock* cb, KDObjectHandle h, int16_t selector, bool& ok);
uint8_t kx_get_object_variable_char(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
uint8_t kx_get_object_variable_char_ok(CallBackBlock* cb, KDObjectHandle h, int16_t selector, bool& ok);
uint8_t kx_get_object_variable_byte(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
uint8_t kx_get_object_variable_byte_ok(CallBackBlock* cb, KDObjectHandle h, int16_t selector, bool& ok);
bool kx_get_object_variable_bool(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
bool kx_get_object_variable_bool_ok(CallBackBlock* cb, KDObjectHandle h, int16_t selector, bool& ok);
double kx_get_object_variable_real(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
WorldPt kx_get_object_variable_point(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
WorldPt3 kx_get_object_variable_point3d(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
WorldRect kx_get_object_variable_rect(CallBackBlock* cb, KDObjectHandle h, int16_t selector);
bool kx_set_object_variable_short(CallBackBlock* cb, KDObjectHandle h, int16_t selector, int16_t value);
bool kx_set_object_variable_long(CallBackBlock* cb, KDObjectHandle h, int16_t selector, int32_t value);
bool kx_set_object_variable_type17(CallBackBlock* cb, KDObjectHandle h, int16_t selector, int32_t value);
bool kx_set_object_variable_bool(CallBackBlock* cb, KDObjectHandle h, int16_t selector, bool value);
bool kx_set_object_variable_byte(CallBackBlock* cb, KDObjectHandle h, int16_t selector, uint8_t value);
bool kx_set_object_variable_ptr(CallBackBlock* cb, KDObjectHandle h, int16_t selector, void* value);
bool kx_set_object_variable_real(CallBackBlock* cb, KDObjectHandle h, int16_t selector, double value);
bool kx_set_object_variable_point(CallBackBlock* cb, KDObjectHandle h, int16_t selector, const WorldPt& value);
bool kx_set_object_variable_point3d(CallBackBlock* cb, KDObjectHandle h, int16_t selector, const WorldPt3& value);
bool kx_set_object_variable_rect(CallBackBlock* cb, KDObjectHandle h, int16_t selector, const WorldRect& value);

// Object properties.
uint8_t kx_get_object_property_byte_ok(CallBackBlock* cb, KDObjectHandle h, int16_t property, bool& ok);
void kx_get_object_property_text(CallBackBlock* cb, KDObjectHandle h, int16_t property, TXString& out);
TXString kx_get_object_property_text_ok(CallBackBlock* cb, KDObjectHandle h, int16_t property, bool& ok);
bool kx_set_object_property_text(CallBackBlock* cb, KDObjectHandle h, int16_t property, const TXString& text);

// Preferences, read into a scratch area of 1000 elements of the kind so a
// preference of a larger kind never writes past it.
int16_t kx_get_preference_short0(CallBackBlock* cb, int16_t number);
int16_t kx_get_preference_short(CallBackBlock* cb, int16_t number);
int32_t kx_get_preference_int(CallBackBlock* cb, int16_t number);
uint8_t kx_get_preference_char(CallBackBlock* cb, int16_t number);
uint8_t kx_get_preference_bool(CallBackBlock* cb, int16_t number);
double kx_get_preference_real(CallBackBlock* cb, int16_t number);
int16_t kx_get_preference_short0_ok(CallBackBlock* cb, int16_t number, bool& ok);
int16_t kx_get_preference_short_ok(CallBackBlock* cb, int16_t number, bool& ok);
int32_t kx_get_preference_int_ok(CallBackBlock* cb, int16_t number, bool& ok);
uint8_t kx_get_preference_char_ok(CallBackBlock* cb, int16_t number, bool& ok);
uint8_t kx_get_preference_bool_ok(CallBackBlock* cb, int16_t number, bool& ok);
double kx_get_preference_real_ok(CallBackBlock* cb, int16_t number, bool& ok);
int16_t kx_get_preference_162_or_169(CallBackBlock* cb, bool first);
// A 32-bit integer read into a zeroed word: the host writes only the low
// bytes of a preference it keeps narrower (the precisions 162 and 169 in two
// bytes), and those read as the number itself; ok tells whether it answered.
int32_t kx_get_preference_int0_ok(CallBackBlock* cb, int16_t number, bool& ok);
// A 16-bit preference written through the bracket of variable 9871.
void kx_set_preference_short(CallBackBlock* cb, int16_t number, int16_t value, bool bracket);

// Program variables, reading.
void kx_get_host_variable_string(CallBackBlock* cb, int16_t number, TXString& out);
WorldPt kx_get_host_variable_point(CallBackBlock* cb, int16_t number);
double kx_get_host_variable_real(CallBackBlock* cb, int16_t number);
void kx_get_host_variable_string_ok(CallBackBlock* cb, int16_t number, TXString& out, bool& ok);
WorldPt kx_get_host_variable_point_ok(CallBackBlock* cb, int16_t number, bool& ok);
double kx_get_host_variable_real_ok(CallBackBlock* cb, int16_t number, bool& ok);

// Module-wide values: the length scale factor (1.0; only values above 0 are
// taken) and the colour look-up switch.
double kx_get_length_scale();
double kx_set_length_scale(double value);
void kx_suspend_color_lookup();
void kx_resume_color_lookup();
bool kx_color_lookup_suspended();
