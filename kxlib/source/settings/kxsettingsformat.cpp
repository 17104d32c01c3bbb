// Typed key-value lines of KX settings files.
#include "kx/kxsettingsformat.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "CFormatString.h"
#include "kx/kxfileid.h"
#include "kx/kxnumeric.h"
#include "kx/kxpreffiles.h"
#include "kx/kxvaluetable.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

TXString kx_settings_line_buffer;
TXString kx_settings_piece_buffer;

namespace {

void WriteLine(kx_file_id* file, const TXString& line, kxerror& error) { error = kx_datei_schreiben(file, line); }

template <class V>
void WriteFormatted(kx_file_id* file, const char* format, const TXString& key, V value, kxerror& error) {
  if (error.failed()) return;
  CFormatString f{TXString(format)};
  f << key << value;
  kx_settings_line_buffer = f.Format();
  WriteLine(file, kx_settings_line_buffer, error);
}

TXString Joined(const int32_t* values, int32_t count) {
  TXString text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u',';
    text += TXString::FromInt64(values[i]);
  }
  return text;
}

bool Equal(const TXString& a, const TXString& b) { return kx_string_equal(a, b); }

bool KeyOrPattern(const TXString& lineKey, const TXString& key, const TXString& pattern) {
  return Equal(lineKey, key) || kx_key_matches_pattern(lineKey, pattern);
}

// J, Y, j, y: 1; N, n: 0; anything else: -1.
int YesNo(const TXString& value) {
  if (value.IsEmpty()) return -1;
  char16_t c = value.GetAt(size_t(0));
  if (c == u'J' || c == u'Y' || c == u'j' || c == u'y') return 1;
  if (c == u'N' || c == u'n') return 0;
  return -1;
}

template <class T>
bool ReadRow(const TXString& lineKey, const TXString& key, const TXString& value, T* values, int32_t count) {
  if (!Equal(lineKey, key)) return false;
  // The line is taken; without a row there is nowhere to store it.
  if (!values) return true;
  for (int32_t i = 0; i < count; ++i) values[i] = T(kx_missing_value);
  int32_t filled = 0;
  size_t start = 0;
  const size_t n = value.GetLength();
  while (filled < count && start <= n) {
    int64_t comma = value.Find(u',', start);
    size_t end = comma < 0 ? n : size_t(comma);
    if (end > start) {
      kx_settings_piece_buffer = value.Mid(start, end - start);
      values[filled++] = T(kx_text_int(kx_settings_piece_buffer));
    }
    if (comma < 0) break;
    start = end + 1;
  }
  return true;
}

}  // namespace

// ---- numbers of texts ----

int32_t kx_text_int(const TXString& text) { return text.atoi(); }

double kx_text_real(const TXString& text) { return text.atof(); }

// ---- writers ----

void kx_write_extversion(kx_file_id* file, int32_t version, kxerror& error) {
  WriteFormatted(file, "%s = %d", TXString(kKXVersionKey), version, error);
}

void kx_write_key_long(kx_file_id* file, int16_t value, const TXString& key, kxerror& error) {
  WriteFormatted(file, "%s = %d", key, int32_t(value), error);
}

void kx_write_key_ulong(kx_file_id* file, uint16_t value, const TXString& key, kxerror& error) {
  WriteFormatted(file, "%s = %u", key, uint32_t(value), error);
}

void kx_write_key_int32(kx_file_id* file, int32_t value, const TXString& key, kxerror& error) {
  WriteFormatted(file, "%s = %d", key, value, error);
}

void kx_write_key_byte(kx_file_id* file, uint8_t value, const TXString& key, kxerror& error) {
  WriteFormatted(file, "%s = %d", key, int32_t(value), error);
}

void kx_write_key_double(kx_file_id* file, double value, const TXString& key, kxerror& error) {
  WriteFormatted(file, "%s = %27.20f", key, value, error);
}

void kx_write_key_char(kx_file_id* file, bool value, const TXString& key, kxerror& error) {
  WriteFormatted(file, "%s = %c", key, value ? u'J' : u'N', error);
}

void kx_write_key_bool_array(kx_file_id* file, const uint8_t* flags, int32_t count, const TXString& key,
                             kxerror& error) {
  if (error.failed() || !flags || count <= 0) return;
  TXString row;
  for (int32_t i = 0; i < count; ++i) row += flags[i] ? u'1' : u'0';
  WriteFormatted(file, "%s = %s", key, row, error);
}

void kx_write_key_short_array(kx_file_id* file, const int16_t* values, int32_t count, const TXString& key,
                              kxerror& error) {
  if (error.failed() || !values || count <= 0) return;
  std::vector<int32_t> wide(values, values + count);
  WriteFormatted(file, "%s = %s", key, Joined(wide.data(), count), error);
}

void kx_write_key_int_array(kx_file_id* file, const int32_t* values, int32_t count, const TXString& key,
                            kxerror& error) {
  if (error.failed() || !values || count <= 0) return;
  WriteFormatted(file, "%s = %s", key, Joined(values, count), error);
}

void kx_write_key_string(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error) {
  WriteFormatted(file, "%s=%s", key, text, error);
}

void kx_write_key_string_one_line(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error) {
  if (error.failed()) return;
  if (text.Find(u'\n') >= 0 || text.Find(u'\r') >= 0) {
    error.set(kKXTagErrors, 27);
    error.add_param(text);
    return;
  }
  kx_write_key_string(file, text, key, error);
}

void kx_write_key_string_blanks(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error) {
  TXString encoded = text;
  kx_encode_blanks(encoded);
  WriteFormatted(file, "%s=%s", key, encoded, error);
}

void kx_write_key_quoted(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error) {
  CFormatString f{TXString("%s = <%s>")};
  f << key << text;
  kx_settings_line_buffer = f.Format();
  WriteLine(file, kx_settings_line_buffer, error);
}

void kx_write_key_quoted_if_ok(kx_file_id* file, const TXString& text, const TXString& key, kxerror& error) {
  if (error.is_ok()) kx_write_key_quoted(file, text, key, error);
}

// ---- splitting ----

bool kx_split_key_value(const TXString& line, char16_t separator, TXString& key, TXString& value) {
  const TXString copy = line;  // key or value may be the line itself
  key.Clear();
  value.Clear();
  if (copy.GetLength() <= 2) return false;
  int64_t at = copy.Find(separator);
  if (at < 0) {
    key = copy;
    kx_trim_blanks(key);
    return false;
  }
  key = copy.Left(size_t(at));
  kx_trim_blanks(key);
  value = copy.Mid(size_t(at + 1));
  kx_trim_blanks(value);
  return true;
}

bool kx_key_matches_pattern(const TXString& key, const TXString& pattern) {
  if (key.GetLength() != pattern.GetLength()) return false;
  for (size_t i = 0; i < key.GetLength(); ++i)
    if (key.GetAt(i) != pattern.GetAt(i) && pattern.GetAt(i) != u'?') return false;
  return true;
}

// ---- readers ----

bool kx_read_extversion(const TXString& lineKey, const TXString& value, int32_t& version) {
  if (!Equal(lineKey, TXString(kKXVersionKey))) return false;
  version = kx_text_int(value);
  return true;
}

bool kx_read_key_string(const TXString& lineKey, const TXString& key, const TXString& value, TXString& out) {
  if (!Equal(lineKey, key)) return false;
  out = value;
  return true;
}

bool kx_read_key_quoted(const TXString& lineKey, const TXString& key, const TXString& value, TXString& out) {
  if (!Equal(lineKey, key)) return false;
  kx_text_in_angle_brackets(value, out);
  return true;
}

bool kx_read_key_int(const TXString& lineKey, const TXString& key, const TXString& value, int16_t& out) {
  if (!Equal(lineKey, key)) return false;
  out = int16_t(kx_text_int(value));
  return true;
}

bool kx_read_key_short_narrow(const TXString& lineKey, const TXString& key, const TXString& value, int16_t& out) {
  if (lineKey.GetStdString() != key.GetStdString()) return false;
  out = int16_t(kx_text_int(value));
  return true;
}

bool kx_read_key2_short(const TXString& lineKey, const TXString& key, const TXString& pattern,
                        const TXString& value, int16_t& out) {
  if (!KeyOrPattern(lineKey, key, pattern)) return false;
  out = int16_t(kx_text_int(value));
  return true;
}

bool kx_read_key_ulong(const TXString& lineKey, const TXString& key, const TXString& value, int32_t& out) {
  if (!Equal(lineKey, key)) return false;
  out = kx_text_int(value);
  return true;
}

bool kx_read_key_ulong(const TXString& lineKey, const TXString& key, const TXString& value, uint32_t& out) {
  if (!Equal(lineKey, key)) return false;
  out = uint32_t(kx_text_int(value));
  return true;
}

bool kx_read_key2_int(const TXString& lineKey, const TXString& key, const TXString& pattern, const TXString& value,
                      int32_t& out) {
  if (!KeyOrPattern(lineKey, key, pattern)) return false;
  out = kx_text_int(value);
  return true;
}

bool kx_read_key_byte(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t& out) {
  if (!Equal(lineKey, key)) return false;
  out = uint8_t(kx_text_int(value));
  return true;
}

bool kx_read_key_bool(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t& out) {
  if (!Equal(lineKey, key)) return false;
  int yes = YesNo(value);
  if (yes < 0) return false;
  out = uint8_t(yes);
  return true;
}

bool kx_read_key_bool(const TXString& lineKey, const TXString& key, const TXString& value, bool& out) {
  uint8_t flag = 0;
  if (!kx_read_key_bool(lineKey, key, value, flag)) return false;
  out = kx_bool_from_int(flag);
  return true;
}

bool kx_read_key2_bool(const TXString& lineKey, const TXString& key, const TXString& pattern,
                       const TXString& value, uint8_t& out) {
  if (!KeyOrPattern(lineKey, key, pattern)) return false;
  int yes = YesNo(value);
  if (yes < 0) return false;
  out = uint8_t(yes);
  return true;
}

bool kx_read_key_bool_or_number(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t& out) {
  if (!Equal(lineKey, key)) return false;
  int yes = YesNo(value);
  out = yes >= 0 ? uint8_t(yes) : uint8_t(kx_text_int(value));
  return true;
}

bool kx_read_key_double(const TXString& lineKey, const TXString& key, const TXString& value, double& out) {
  if (!Equal(lineKey, key) || value.IsEmpty()) return false;
  out = kx_text_real(value);
  return true;
}

bool kx_read_key2_double_int(const TXString& lineKey, const TXString& key, const TXString& pattern,
                             const TXString& value, double& out) {
  if (!KeyOrPattern(lineKey, key, pattern)) return false;
  double real = value.IsEmpty() ? 0.0 : kx_text_real(value);
  // Cut toward zero; a value beyond the integers keeps its size.
  out = real >= -9.2e18 && real <= 9.2e18 ? double(int64_t(real)) : real;
  return true;
}

bool kx_read_key_bool_array(const TXString& lineKey, const TXString& key, const TXString& value, uint8_t* flags,
                            int32_t count) {
  if (!Equal(lineKey, key)) return false;
  // The line is taken; without a row there is nowhere to store it.
  if (!flags) return true;
  for (int32_t i = 0; i < count; ++i) flags[i] = 0;
  int32_t filled = 0;
  for (size_t i = 0; i < value.GetLength() && filled < count; ++i) {
    char16_t c = value.GetAt(i);
    if (c == u'1')
      flags[filled++] = 1;
    else if (c == u'0')
      flags[filled++] = 0;
  }
  return true;
}

bool kx_read_key_short_array(const TXString& lineKey, const TXString& key, const TXString& value, int16_t* values,
                             int32_t count) {
  return ReadRow(lineKey, key, value, values, count);
}

bool kx_read_key_int_array(const TXString& lineKey, const TXString& key, const TXString& value, int32_t* values,
                           int32_t count) {
  return ReadRow(lineKey, key, value, values, count);
}

// ---- the integer-list file ----

void kx_write_int_list_file(kxerror& error, CallBackBlock* ctx, int16_t subfolder, int32_t fileNumber,
                            int32_t version, const int32_t* values, int32_t count) {
  if (error.failed()) return;
  TXString name;
  kx_get_string_or_empty_nr(ctx, name, TXString(kKXSettingsFiles), int16_t(fileNumber));
  kx_file_id file;
  error = kx_open_pref_file_write(ctx, subfolder, name, &file);
  if (error.failed()) return;
  if (!values) return;
  kx_write_int_list_lines(error, ctx, &file, version, values, count);
  file.close();
}

void kx_write_int_list_lines(kxerror& error, CallBackBlock*, kx_file_id* file, int32_t version,
                             const int32_t* values, int32_t count) {
  if (error.failed()) return;
  kx_write_extversion(file, version, error);
  if (!values || count < 0) return;
  for (int32_t i = -1; i < count && error.is_ok(); ++i) {
    FormatWithInt(kx_settings_line_buffer, TXString("%d"), i < 0 ? count : values[i]);
    WriteLine(file, kx_settings_line_buffer, error);
  }
}

void kx_read_int_list_file(kxerror& error, CallBackBlock* ctx, int16_t subfolder, int32_t fileNumber,
                           int32_t& version, int32_t* values, int32_t& count) {
  if (error.failed()) return;
  version = -1;
  TXString name;
  kx_get_string_or_empty_nr(ctx, name, TXString(kKXSettingsFiles), int16_t(fileNumber));
  kx_file_id file;
  error = kx_open_pref_file_read(ctx, subfolder, name, &file, true);
  if (error.failed()) return;
  if (!values) return;
  kx_read_int_list_lines(error, ctx, &file, version, values, count);
  file.close();
}

void kx_read_int_list_lines(kxerror& error, CallBackBlock*, kx_file_id* file, int32_t& version, int32_t* values,
                            int32_t& count) {
  if (error.failed()) return;
  const int32_t room = count;
  if (room <= 0) return;
  version = -1;
  count = 0;
  bool atEnd = false;
  TXString line, key, value;
  kxerror read = kx_read_line(file, line, atEnd);
  if (read.failed()) {
    error = read;
    return;
  }
  if (kx_split_key_value(line, u'=', key, value) && kx_string_equal(key, TXString(kKXVersionKey)))
    version = kx_text_int(value);
  read = kx_read_line(file, line, atEnd);
  if (read.failed()) {
    error = read;
    return;
  }
  count = kx_text_int(line);
  if (count > room) {
    error.set(kKXFileErrors, 41);
    return;
  }
  if (count < 0) count = 0;
  // Without a row there is nowhere to store a value: none is read.
  if (!values) return;
  for (int32_t i = 0; i < count; ++i) {
    read = kx_read_line(file, line, atEnd);
    if (read.failed()) {
      error = read;
      return;
    }
    values[i] = kx_text_int(line);
  }
}
