// Values read from KX string files.
#include "kx/kxstringvalues.h"

#include <algorithm>
#include <cstdlib>

#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"

namespace {

TXString Decimal(int32_t v) { return TXString::FromInt64(v); }

// The characters before the first slash, spaces removed.
TXString ValueText(const TXString& entry) {
  TXString out;
  for (size_t i = 0; i < entry.GetLength() && entry.GetAt(i) != u'/'; ++i)
    if (entry.GetAt(i) != u' ') out += entry.GetAt(i);
  return out;
}

// The entry as the by-name number forms see it: "KXENDE" is empty.
TXString Entry(CallBackBlock* cb, const TXString& file, const TXString& name) {
  TXString entry;
  int32_t found = 0;
  kx_get_string_found(cb, entry, file, name, found);
  return entry.Equal(TXString(kKXListEnd)) ? TXString() : entry;
}

int32_t IntOf(const TXString& entry, int32_t low, int32_t high) {
  const TXString v = entry.IsEmpty() ? TXString() : ValueText(entry);
  if (v.IsEmpty()) return low;
  return std::min(high, std::max(int32_t(std::atoi(v.GetStdString().c_str())), low));
}

double RealOf(const TXString& entry, double low, double high) {
  TXString v = entry.IsEmpty() ? TXString() : ValueText(entry);
  if (v.IsEmpty()) return low;
  for (size_t i = 0; i < v.GetLength(); ++i)
    if (v.GetAt(i) == u',') v.SetAt(i, u'.');
  return std::min(high, std::max(std::atof(v.GetStdString().c_str()), low));
}

bool YesOf(const TXString& entry) { return !entry.IsEmpty() && kx_is_yes_letter(entry.GetAt(size_t(0))); }

}  // namespace

void kx_string_value_text(CallBackBlock* cb, const TXString& file, const TXString& name, TXString& out) {
  out.Clear();
  TXString entry;
  kx_get_string(cb, entry, file, name);
  const TXString v = ValueText(entry);
  if (!v.IsEmpty()) out = v;
}
void kx_string_value_text_nr(CallBackBlock* cb, const TXString& file, int32_t index, TXString& out) {
  kx_string_value_text(cb, file, Decimal(index), out);
}
void kx_string_value_text_ids(CallBackBlock* cb, int32_t code, int32_t index, TXString& out) {
  kx_string_value_text(cb, Decimal(code), Decimal(index), out);
}

int32_t kx_string_value_int(CallBackBlock* cb, const TXString& file, const TXString& name, int32_t low, int32_t high) {
  return IntOf(Entry(cb, file, name), low, high);
}
int32_t kx_string_value_int_nr(CallBackBlock* cb, const TXString& file, int32_t index, int32_t low, int32_t high) {
  TXString entry;
  kx_get_string(cb, entry, file, Decimal(index));
  if (entry.Equal(TXString(kKXListEnd))) entry.Clear();
  return IntOf(entry, low, high);
}
int32_t kx_string_value_int_ids(CallBackBlock* cb, int32_t code, int32_t index, int32_t low, int32_t high) {
  return kx_string_value_int_nr(cb, Decimal(code), index, low, high);
}

double kx_string_value_real(CallBackBlock* cb, const TXString& file, const TXString& name, double low, double high) {
  return RealOf(Entry(cb, file, name), low, high);
}
double kx_string_value_real_nr(CallBackBlock* cb, const TXString& file, int32_t index, double low, double high) {
  TXString entry;
  kx_get_string(cb, entry, file, Decimal(index));
  if (entry.Equal(TXString(kKXListEnd))) entry.Clear();
  return RealOf(entry, low, high);
}
double kx_string_value_real_ids(CallBackBlock* cb, int32_t code, int32_t index, double low, double high) {
  return kx_string_value_real_nr(cb, Decimal(code), index, low, high);
}

bool kx_string_value_yes(CallBackBlock* cb, const TXString& file, const TXString& name) {
  return YesOf(Entry(cb, file, name));
}
bool kx_string_value_yes_nr(CallBackBlock* cb, const TXString& file, int32_t index) {
  TXString entry;
  kx_get_string(cb, entry, file, Decimal(index));
  if (entry.Equal(TXString(kKXListEnd))) entry.Clear();
  return YesOf(entry);
}
bool kx_string_value_yes_ids(CallBackBlock* cb, int32_t code, int32_t index) {
  return kx_string_value_yes_nr(cb, Decimal(code), index);
}

bool kx_get_string_flag(CallBackBlock* cb, int32_t list, int32_t index) {
  return kx_string_value_yes_ids(cb, list, index);
}
double kx_get_string_number(CallBackBlock* cb, int32_t list, int32_t index, double minimum, double maximum) {
  return kx_string_value_real_ids(cb, list, index, minimum, maximum);
}
