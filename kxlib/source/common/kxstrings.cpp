// Text routines over TXString.
#include "kx/kxstrings.h"

#include <string>

namespace {

bool AllDigits(const TXString& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (s.GetAt(i) < u'0' || s.GetAt(i) > u'9') return false;
  return true;
}

size_t LeadingBlanks(const TXString& s) {
  size_t n = 0;
  while (n < s.GetLength() && s.GetAt(n) == u' ') ++n;
  return n;
}

size_t TrailingBlanks(const TXString& s) {
  size_t n = 0;
  while (n < s.GetLength() && s.GetAt(s.GetLength() - 1 - n) == u' ') ++n;
  return n;
}

}  // namespace

void kx_clear_string(TXString& s) { s = ""; }

bool kx_string_equal(const TXString& a, const TXString& b) { return a.Equal(b); }

void kx_append_cstr(TXString& s, const char* utf8) {
  if (utf8) s += utf8;
}

void kx_string_assign(TXString& s, const char* utf8) { s = utf8 ? utf8 : ""; }

void kx_string_to_cstr_n(const TXString& s, char* out, int size) {
  if (!out) return;
  out[0] = 0;
  if (size <= 1) return;
  s.CopyInto(out, size_t(size - 1), kTXEncodingUTF8);
}

void kx_trim_blanks(TXString& s) {
  size_t lead = LeadingBlanks(s);
  if (lead == s.GetLength()) {
    s.Clear();
    return;
  }
  s.Delete(0, lead);
  size_t trail = TrailingBlanks(s);
  s.Truncate(s.GetLength() - trail);
}

void kx_encode_blanks(TXString& s) {
  size_t lead = LeadingBlanks(s);
  if (lead == s.GetLength()) {
    if (lead == 0) return;
    s = TXString("#") + TXString::FromInt64(int64_t(lead)) + TXString("#") + TXString::FromInt64(int64_t(lead));
    return;
  }
  size_t trail = TrailingBlanks(s);
  if (lead == 0 && trail == 0) return;
  s.Truncate(s.GetLength() - trail);
  s.Delete(0, lead);
  s += TXString("#") + TXString::FromInt64(int64_t(lead)) + TXString("#") + TXString::FromInt64(int64_t(trail));
}

void kx_decode_blanks(TXString& s) {
  int64_t j = s.ReverseFind(u'#');
  if (j <= 0) return;
  int64_t i = s.ReverseFind(u'#', size_t(j - 1));
  if (i < 0) return;
  if (!AllDigits(s, size_t(i + 1), size_t(j)) || !AllDigits(s, size_t(j + 1), s.GetLength())) return;
  // The counts are those of blanks a stored text held; an absurd count is
  // not expanded into an absurd text.
  const TXString leadText = s.Mid(size_t(i + 1), size_t(j - i - 1));
  const TXString trailText = s.Mid(size_t(j + 1));
  if (leadText.GetLength() > 6 || trailText.GetLength() > 6) return;
  int32_t lead = leadText.atoi(), trail = trailText.atoi();
  TXString core = s.Left(size_t(i));
  s = TXString(u' ', size_t(lead)) + core + TXString(u' ', size_t(trail));
}

void kx_text_in_angle_brackets(const TXString& s, TXString& out) {
  int64_t open = s.Find(u'<');
  int64_t close = s.ReverseFind(u'>');
  if (open < 0 || close < 0 || open > close) {
    out = s;
    return;
  }
  out = s.Mid(size_t(open + 1), size_t(close - open - 1));
}

bool kx_substring(const TXString& s, int32_t from, int32_t to, TXString& out) {
  out.Clear();
  if (to < from || from < 0 || size_t(to) >= s.GetLength()) return false;
  out = s.Mid(size_t(from), size_t(to - from + 1));
  return true;
}

bool kx_has_txt_extension(const TXString& s) {
  if (s.GetLength() < 5) return false;
  TXString tail = s.Right(4);
  return tail.Equal(TXString(".txt")) || tail.Equal(TXString(".TXT"));
}

void kx_strip_txt_extension(TXString& s, bool& had) {
  had = kx_has_txt_extension(s);
  if (had) s.Truncate(s.GetLength() - 4);
}

void kx_force_txt_extension(TXString& s, bool& had) {
  kx_strip_txt_extension(s, had);
  s += ".txt";
}

bool kx_same_name_without_txt(const TXString& a, const TXString& b) {
  TXString x = a, y = b;
  bool had = false;
  kx_strip_txt_extension(x, had);
  kx_strip_txt_extension(y, had);
  return x.Equal(y);
}
