/*
 * Keeps typed values as text in the host's saved settings, each under a category and a name.
 * Getters and setters all end in the string getter and the string setter, which alone talk to
 * gSDK. Arrays of numbers use one entry for the count and one per element, while a boolean array
 * is a single string of 0 and 1 characters. The number getters put -9876 in their output before
 * they read, so a failed read leaves that value behind.
 */
#include "kx/kxsavedsettings.h"

#include <algorithm>
#include <cstdio>

#include "ISDK.h"
#include "ModuleLink.h"

namespace {

TXString Decimal(int64_t value) { return TXString::FromInt64(value); }

// Elements count from 0 and the index follows the name directly: "Width" and 3 give "Width3".
TXString ElementName(const TXString& name, int32_t i) {
  TXString out = name;
  out += Decimal(i);
  return out;
}

TXString CountName(const TXString& name) {
  TXString out = name;
  out += TXString("Num");
  return out;
}

// Returns in count the number that was stored, which may be larger than maximum. With 5 stored and
// a maximum of 3, three elements are read and count is still 5, so a caller must limit it before
// indexing values. With values null only the count is read, which serves to ask for the size
// first.
template <class T, class Read>
bool ReadArray(const TXString& category, const TXString& name, int32_t maximum, T* values, int32_t& count,
               Read read) {
  bool result = kx_get_saved_setting_int(category, CountName(name), count);
  // A negative stored count makes the read fail, but count keeps the negative number.
  if (count < 0) result = false;
  const int32_t n = result && values ? std::min(maximum, count) : 0;
  for (int32_t i = 0; i < n && result; ++i) {
    // If this element cannot be read it stays at -9876 and the loop ends; the elements after it
    // are not touched.
    values[i] = T(-9876);
    T value{};
    if (read(ElementName(name, i), value))
      values[i] = value;
    else
      result = false;
  }
  return result;
}

}  // namespace

// The output is emptied first, so without gSDK the caller gets false and an empty string, not its
// old text.
bool kx_get_saved_setting_string(const TXString& category, const TXString& name, TXString& out) {
  out.Clear();
  return gSDK && gSDK->GetSavedSetting(category, name, out);
}

void kx_set_saved_setting_string(const TXString& category, const TXString& name, const TXString& value) {
  if (gSDK) gSDK->SetSavedSetting(category, name, value);
}

// True means that the entry was read; whether its text is a number is not checked.
bool kx_get_saved_setting_int(const TXString& category, const TXString& name, int32_t& out) {
  out = -9876;
  TXString text;
  if (!kx_get_saved_setting_string(category, name, text)) return false;
  out = text.atoi();
  return true;
}

void kx_set_saved_setting_int(const TXString& category, const TXString& name, int32_t value) {
  kx_set_saved_setting_string(category, name, Decimal(value));
}

bool kx_get_saved_setting_short(const TXString& category, const TXString& name, int16_t& out) {
  out = -9876;
  TXString text;
  if (!kx_get_saved_setting_string(category, name, text)) return false;
  out = int16_t(text.atoi());
  return true;
}

void kx_set_saved_setting_short(const TXString& category, const TXString& name, int16_t value) {
  kx_set_saved_setting_string(category, name, Decimal(value));
}

bool kx_get_saved_setting_bool(const TXString& category, const TXString& name, bool& out) {
  out = false;
  TXString text;
  if (!kx_get_saved_setting_string(category, name, text)) return false;
  out = text.atoi() != 0;
  return true;
}

void kx_set_saved_setting_bool(const TXString& category, const TXString& name, bool value) {
  kx_set_saved_setting_string(category, name, Decimal(value ? 1 : 0));
}

bool kx_get_saved_setting_double(const TXString& category, const TXString& name, double& out) {
  out = -9876.0;
  TXString text;
  if (!kx_get_saved_setting_string(category, name, text)) return false;
  // Accepts a decimal comma as well, which snprintf writes under some locales: "2,5" is parsed as
  // 2.5.
  text.Replace(TXString(","), TXString("."));
  out = text.atof();
  return true;
}

void kx_set_saved_setting_double(const TXString& category, const TXString& name, double value) {
  // The largest double has 309 digits before the point; with sign, point and 30 decimals that
  // makes 341 characters, so no value is cut off.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.30f", value);
  kx_set_saved_setting_string(category, name, TXString(buffer));
}

bool kx_get_saved_setting_short_array(const TXString& category, const TXString& name, int32_t maximum,
                                      int16_t* values, int32_t& count) {
  return ReadArray(category, name, maximum, values, count,
                   [&](const TXString& n, int16_t& v) { return kx_get_saved_setting_short(category, n, v); });
}

void kx_set_saved_setting_short_array(const TXString& category, const TXString& name, const int16_t* values,
                                      int32_t count) {
  // The count is written even when values is null. Elements of a longer earlier array stay in the
  // settings: after 5 and then 2 elements, entries 2 to 4 still exist, but the new count keeps the
  // getter from reading them.
  kx_set_saved_setting_int(category, CountName(name), count);
  for (int32_t i = 0; values && i < count; ++i) kx_set_saved_setting_short(category, ElementName(name, i), values[i]);
}

bool kx_get_saved_setting_int_array(const TXString& category, const TXString& name, int32_t maximum,
                                    int32_t* values, int32_t& count) {
  return ReadArray(category, name, maximum, values, count,
                   [&](const TXString& n, int32_t& v) { return kx_get_saved_setting_int(category, n, v); });
}

void kx_set_saved_setting_int_array(const TXString& category, const TXString& name, const int32_t* values,
                                    int32_t count) {
  kx_set_saved_setting_int(category, CountName(name), count);
  for (int32_t i = 0; values && i < count; ++i) kx_set_saved_setting_int(category, ElementName(name, i), values[i]);
}

bool kx_get_saved_setting_double_array(const TXString& category, const TXString& name, int32_t maximum,
                                       double* values, int32_t& count) {
  return ReadArray(category, name, maximum, values, count,
                   [&](const TXString& n, double& v) { return kx_get_saved_setting_double(category, n, v); });
}

void kx_set_saved_setting_double_array(const TXString& category, const TXString& name, const double* values,
                                       int32_t count) {
  kx_set_saved_setting_int(category, CountName(name), count);
  for (int32_t i = 0; values && i < count; ++i)
    kx_set_saved_setting_double(category, ElementName(name, i), values[i]);
}

// Here count is limited to maximum, unlike in the number arrays: "10110" with a maximum of 4 gives
// count 4 and true, false, true, true. Any character other than 1 reads as false.
bool kx_get_saved_setting_boolean_array(const TXString& category, const TXString& name, int32_t maximum,
                                        bool* values, int32_t& count) {
  count = 0;
  TXString text;
  if (!kx_get_saved_setting_string(category, name, text)) return false;
  // A negative maximum must become 0 before the cast, or it would turn into a huge size_t and
  // limit nothing.
  count = int32_t(std::min<size_t>(text.GetLength(), size_t(std::max(maximum, 0))));
  for (int32_t i = 0; values && i < count; ++i) values[i] = text.GetAt(size_t(i)) == u'1';
  return true;
}

void kx_set_saved_setting_boolean_array(const TXString& category, const TXString& name, const bool* values,
                                        int32_t count) {
  // Elements beyond the limit are dropped without notice, and a negative count stores an empty
  // string, as does a null values.
  const int32_t n = std::min(std::max(count, 0), kKXSavedBoolArrayLimit);
  std::string text;
  for (int32_t i = 0; values && i < n; ++i) text += values[i] ? '1' : '0';
  kx_set_saved_setting_string(category, name, TXString(text.c_str()));
}
