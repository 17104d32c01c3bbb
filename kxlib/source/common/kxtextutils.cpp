// Small text utilities: the code-page table, buffers, blanks, digit tests and
// fraction texts.
#include "kx/kxtextutils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kx/kxerror.h"
#include "kx/kxnumeric.h"

namespace {

// Mac OS Roman (the form with the currency sign at 219) and Windows-1252
// codes of the same character. The Mac codes 160, 181, 202, 220 and 221 get
// no pair.
constexpr int kPairs[][2] = {
    {128, 196}, {129, 197}, {130, 199}, {131, 201}, {132, 209}, {133, 214}, {134, 220}, {135, 225}, {136, 224},
    {137, 226}, {138, 228}, {139, 227}, {140, 229}, {141, 231}, {142, 233}, {143, 232}, {144, 234}, {145, 235},
    {146, 237}, {147, 236}, {148, 238}, {149, 239}, {150, 241}, {151, 243}, {152, 242}, {153, 244}, {154, 246},
    {155, 245}, {156, 250}, {157, 249}, {158, 251}, {159, 252}, {161, 176}, {162, 162}, {163, 163}, {164, 167},
    {165, 149}, {166, 182}, {167, 223}, {168, 174}, {169, 169}, {170, 153}, {171, 180}, {172, 168}, {174, 198},
    {175, 216}, {177, 177}, {180, 165}, {187, 170}, {188, 186}, {190, 230}, {191, 248}, {192, 191}, {193, 161},
    {194, 172}, {196, 131}, {199, 171}, {200, 187}, {201, 133}, {203, 192}, {204, 195}, {205, 213}, {206, 140},
    {207, 156}, {208, 150}, {209, 151}, {210, 147}, {211, 148}, {212, 145}, {213, 146}, {214, 247}, {216, 255},
    {217, 159}, {219, 164}, {224, 135}, {225, 183}, {226, 130}, {227, 132}, {228, 137}, {229, 194}, {230, 202},
    {231, 193}, {232, 203}, {233, 200}, {234, 205}, {235, 206}, {236, 207}, {237, 204}, {238, 211}, {239, 212},
    {241, 210}, {242, 218}, {243, 219}, {244, 217}, {246, 136}, {247, 152}, {248, 175}, {252, 184},
};
// Mac characters without a Windows-1252 form, written as the nearest one
// (increment, dot above, ring above, double acute); one direction only.
constexpr int kMacApproximations[][2] = {{198, 177}, {250, 183}, {251, 176}, {253, 186}};

bool InHighRange(int code) { return code >= 128 && code <= 255; }

constexpr int kDenominators[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20};
constexpr double kFractionTolerance = 0.0025;

}  // namespace

kx_codepage_table::kx_codepage_table() {
  for (int& e : m_entries) e = -1;
  for (const auto& p : kPairs) set_pair(p[0], p[1]);
  for (const auto& p : kMacApproximations) m_entries[(p[0] - 128) * 2 + kMacToWin] = p[1];
}

void kx_codepage_table::set_pair(int mac, int win) {
  if (!InHighRange(mac) || !InHighRange(win)) return;
  m_entries[(win - 128) * 2 + kWinToMac] = mac;
  m_entries[(mac - 128) * 2 + kMacToWin] = win;
}

int kx_codepage_table::win_to_mac(int code) const {
  if (!InHighRange(code)) return code;
  const int e = m_entries[(code - 128) * 2 + kWinToMac];
  return e < 0 ? code : e;
}

int kx_codepage_table::mac_to_win(int code) const {
  if (!InHighRange(code)) return code;
  const int e = m_entries[(code - 128) * 2 + kMacToWin];
  return e < 0 ? code : e;
}

void kx_pstr_append_char(char c, int capacity, unsigned char* buffer, int* length) {
  // The length byte counts at most 255: a 256th character in a larger
  // buffer would leave it at 0 and lose the whole text, so the text stops
  // growing there whatever the capacity.
  if (!buffer || !length || *length >= capacity || *length >= 255) return;
  *length += 1;
  buffer[*length] = static_cast<unsigned char>(c);
  buffer[0] = static_cast<unsigned char>(*length);
}

void kx_pstr_append(const unsigned char* source, int capacity, unsigned char* buffer, int* length) {
  if (!source) return;
  for (int i = 1; i <= source[0]; ++i) kx_pstr_append_char(char(source[i]), capacity, buffer, length);
}

void kx_cbuf_append_char(char c, int capacity, char* buffer, int* position) {
  if (!buffer || !position || *position < 0 || *position > capacity - 2) return;
  buffer[*position] = c;
  *position += 1;
  buffer[*position] = 0;
}

void kx_cbuf_append(const char* text, int capacity, char* buffer, int* position) {
  if (!text || !buffer || !position || *position > capacity - 2) return;
  for (const char* p = text; *p; ++p) kx_cbuf_append_char(*p, capacity, buffer, position);
}

void kx_replace_all(TXString& text, const TXString& search, const TXString& replacement) {
  if (search.IsEmpty()) return;
  text.Replace(search, replacement, true);
}

void kx_replace_all_limited(TXString& text, const TXString& search, const TXString& replacement, int length) {
  if (text.IsEmpty()) return;
  kx_replace_all(text, search, replacement);
  if (length > 0 && int64_t(text.GetLength()) > int64_t(length) - 2) text.Truncate(length < 2 ? 0 : size_t(length - 2));
}

void kx_assign_if_not_empty(const char* text, TXString& out) {
  if (text && *text) out = text;
}

void kx_assign_or_clear(const char* text, TXString& out) {
  if (text && *text)
    out = text;
  else
    out.Clear();
}

int kx_count_leading_spaces(const TXString& text) {
  int n = 0;
  while (size_t(n) < text.GetLength() && text.GetAt(size_t(n)) == u' ') ++n;
  return n;
}

int kx_count_trailing_spaces(const TXString& text) {
  int n = 0;
  while (size_t(n) < text.GetLength() && text.GetAt(text.GetLength() - 1 - size_t(n)) == u' ') ++n;
  return n;
}

void kx_pad_spaces(TXString& text, int16_t before, int16_t after) {
  if (before > 0) text.Insert(0, TXString(u' ', size_t(before)));
  if (after > 0) text += TXString(u' ', size_t(after));
}

bool kx_is_all_digits(const TXString& text) {
  if (text.IsEmpty()) return false;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) < u'0' || text.GetAt(i) > u'9') return false;
  return true;
}

bool kx_is_ascii_letter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
int kx_byte_value(int value) { return value & 0xFF; }
int kx_octal_digits(int n) { return (n / 100) * 64 + ((n % 100) / 10) * 8 + n % 10; }
uint8_t kx_char_identity(uint8_t c) { return c; }
bool kx_is_equal_ptr(const double* a, const double* b) { return b && a && kx_is_equal(*a, *b); }

int64_t* kx_zero_int64(int64_t& value) {
  value = 0;
  return &value;
}
void kx_zero_int64_value(int64_t& value) { value = 0; }
int16_t* kx_zero_int16(int16_t& value) {
  value = 0;
  return &value;
}
void kx_zero_int16_value(int16_t& value) { value = 0; }
void kx_empty_text(TXString& text) { text.Clear(); }

// ---- fractions ----

void kx_reduce_fraction(int& a, int& b) {
  for (;;) {
    if (a == 0 || b == 0 || a == 1 || b == 1) return;
    const int m = std::min(std::abs(a), std::abs(b));
    if (m < 2) return;
    int divisor = 0;
    for (int i = 2; i <= m; ++i)
      if (a % i == 0 && b % i == 0) {
        divisor = i;
        break;
      }
    if (divisor == 0) return;
    a /= divisor;
    b /= divisor;
  }
}

bool kx_real_to_fraction(const double& value, int& numerator, int& denominator) {
  numerator = kx_round(value);
  denominator = 1;
  const double w = std::fabs(value);
  if (w > -1e-10 && w < 1e-10) return false;
  for (int d : kDenominators) {
    const int e = kx_round(d * w);
    if (std::fabs(w - double(e) / d) <= kFractionTolerance) {
      int a = e, b = d;
      kx_reduce_fraction(a, b);
      numerator = value < 0 ? -a : a;
      denominator = b;
      return true;
    }
  }
  return false;
}

void kx_fraction_text(int numerator, int denominator, TXString& out) {
  out.Clear();
  if (denominator <= 0) return;
  const long a = std::labs(long(numerator));
  char buffer[64];
  if (denominator == 1) {
    std::snprintf(buffer, sizeof buffer, "%ld", a);
  } else {
    const long r = a % denominator;
    const long q = (a - r) / denominator;
    if (q < 1)
      std::snprintf(buffer, sizeof buffer, "%ld/%d", a, denominator);
    else
      std::snprintf(buffer, sizeof buffer, "%ld %ld/%d", q, r, denominator);
  }
  out = buffer;
  if (numerator < 0) out.Insert(0, u'-');
}

void kx_real_fraction_text(const double& value, TXString& out) {
  out.Clear();
  int a = 0, b = 1;
  if (kx_is_defined(value) && kx_real_to_fraction(value, a, b)) kx_fraction_text(a, b, out);
}

void kx_positive_real_fraction_text(const double& value, TXString& out) {
  out.Clear();
  if (value < 0) return;
  int a = 0, b = 1;
  if (kx_real_to_fraction(value, a, b)) {
    kx_fraction_text(a, b, out);
    return;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  out = buffer;
}

void kx_positive_real_text(const double& value, TXString& out) {
  out.Clear();
  if (value < 0) return;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  out = buffer;
}

void kx_positive_int_text(int value, TXString& out) {
  out.Clear();
  if (value >= 0) out = TXString::FromInt64(value);
}
