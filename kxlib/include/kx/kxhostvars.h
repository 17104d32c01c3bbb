// Typed writers of the host's numbered program variables. With the bracket
// flag the host's flag variable 9871 is raised (one byte, 1) before the write
// and lowered (0) after it, also when the write fails.
#pragma once

#include <cstdint>

#include "TXString.h"

inline constexpr int16_t kx_host_variable_bracket = 9871;

// A 64-bit value; answers the host's answer to the write.
bool kx_set_host_variable(int16_t selector, int64_t value, bool bracket);
void kx_set_host_variable_short(int16_t selector, int16_t value, bool bracket);
void kx_set_host_variable_int(int16_t selector, int32_t value, bool bracket);
void kx_set_host_variable_byte(int16_t selector, uint8_t value, bool bracket);
// One byte, 0 or 1; variable 9871 itself is written once, without bracket.
void kx_set_host_variable_bool(int16_t selector, bool value, bool bracket);
void kx_set_host_variable_string(int16_t selector, const TXString& value, bool bracket);
void kx_set_host_variable_real(int16_t selector, double value, bool bracket);
