// Typed values in the host's saved settings. Every value is kept as a text
// under a category and a name, one fixed text form per kind, so that every
// KX module reads back what another wrote: integers and shorts "%d", flags
// "0"/"1", reals "%.30f" (read with ',' taken as '.'). Arrays of numbers use
// one setting per element ("<name><i>") and a count ("<name>Num"); a flag
// array is one text of '0'/'1' under the name, at most 499 characters.
// Readers answer true when the host delivered the setting.
#pragma once

#include <cstdint>

#include "TXString.h"

inline constexpr int32_t kKXSavedBoolArrayLimit = 499;

bool kx_get_saved_setting_string(const TXString& category, const TXString& name, TXString& out);
void kx_set_saved_setting_string(const TXString& category, const TXString& name, const TXString& value);
bool kx_get_saved_setting_int(const TXString& category, const TXString& name, int32_t& out);
void kx_set_saved_setting_int(const TXString& category, const TXString& name, int32_t value);
bool kx_get_saved_setting_short(const TXString& category, const TXString& name, int16_t& out);
void kx_set_saved_setting_short(const TXString& category, const TXString& name, int16_t value);
bool kx_get_saved_setting_bool(const TXString& category, const TXString& name, bool& out);
void kx_set_saved_setting_bool(const TXString& category, const TXString& name, bool value);
bool kx_get_saved_setting_double(const TXString& category, const TXString& name, double& out);
void kx_set_saved_setting_double(const TXString& category, const TXString& name, double value);

// Arrays: `count` receives the stored count even when it exceeds `maximum`;
// only min(maximum, count) elements are written into `values`. A missing
// element stays -9876 and ends the reading with false.
bool kx_get_saved_setting_short_array(const TXString& category, const TXString& name, int32_t maximum,
                                      int16_t* values, int32_t& count);
void kx_set_saved_setting_short_array(const TXString& category, const TXString& name, const int16_t* values,
                                      int32_t count);
bool kx_get_saved_setting_int_array(const TXString& category, const TXString& name, int32_t maximum,
                                    int32_t* values, int32_t& count);
void kx_set_saved_setting_int_array(const TXString& category, const TXString& name, const int32_t* values,
                                    int32_t count);
bool kx_get_saved_setting_double_array(const TXString& category, const TXString& name, int32_t maximum,
                                       double* values, int32_t& count);
void kx_set_saved_setting_double_array(const TXString& category, const TXString& name, const double* values,
                                       int32_t count);
bool kx_get_saved_setting_boolean_array(const TXString& category, const TXString& name, int32_t maximum,
                                        bool* values, int32_t& count);
void kx_set_saved_setting_boolean_array(const TXString& category, const TXString& name, const bool* values,
                                        int32_t count);
