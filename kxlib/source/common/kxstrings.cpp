// Text routines over TXString.
#include "kx/kxstrings.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>
#include <string_view>
#include <utility>

#include "kx/kxlocale.h"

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

// kx_clear_string, kx_string_to_cstr_n, kx_encode_blanks,
// kx_text_in_angle_brackets and kx_strip_txt_extension/kx_force_txt_extension
// are the KX text routines' own, under their names; the KX files, settings
// and diagnostics, their callers, would call them kx_string_clear,
// kx_text_to_cstring, kx_encode_outer_blanks, kx_text_between_angle_brackets
// and kx_strip_txt_suffix/kx_force_txt_suffix.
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
  // The counts are those of blanks a stored text held. A count of more than
  // six digits, which no stored text gives, would ask for millions of blanks
  // (and past ten digits overflow the count): such a text is left as it is.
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

namespace {
constexpr size_t kMaxText = 999998;
size_t PLen(const unsigned char* p) { return p ? p[0] : 0; }
TXString FromBytes(const unsigned char* bytes, size_t n) {
  return n ? TXString(reinterpret_cast<const char*>(bytes), n, kTXEncodingUTF8) : TXString();
}
}  // namespace

void kx_copy_string(TXString& dst, const TXString& src) { dst = src; }
void kx_copy_string_to(const TXString& src, TXString& dst) { dst = src; }
size_t kx_string_length(const TXString& s) { return s.GetLength(); }
bool kx_string_equal_pstr(const TXString& a, const unsigned char* b) {
  return a.Equal(b ? FromBytes(b + 1, PLen(b)) : TXString());
}
bool kx_pstr_equal_string(const unsigned char* a, const TXString& b) { return kx_string_equal_pstr(b, a); }
bool kx_string_equal_ascii_nocase(const TXString& a, const TXString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  for (size_t i = 0; i < a.GetLength(); ++i)
    if (lower(a.GetAt(i)) != lower(b.GetAt(i))) return false;
  return true;
}
bool kx_lacks_text(const TXString& text, const TXString& part, bool caseSensitive) {
  if (part.IsEmpty() || part.GetLength() > text.GetLength()) return true;
  if (text.Equal(part)) return false;
  TXString t = text, p = part;
  if (!caseSensitive) t.MakeLower(), p.MakeLower();
  return t.Find(p) < 0;
}
void kx_append_string(TXString& s, const TXString& t) { s += t; }
void kx_append_pstring(TXString& s, const unsigned char* t) {
  if (t) s += FromBytes(t + 1, PLen(t));
}
void kx_append_char(TXString& s, char16_t c) { s += TXString(c, 1); }
void kx_prepend_char(char16_t c, TXString& s) { s = TXString(c, 1) + s; }
void kx_prepend_string(const TXString& a, TXString& s) { s = a + s; }
void kx_question_marks(TXString& s) { s = TXString("? ") + s + TXString(" ?"); }
void kx_int_to_text(TXString& out, int32_t v) { out = TXString::FromInt64(v); }
void kx_two_digit_number(int16_t v, TXString& out) {
  out.Clear();
  if (v < 0) return;
  int n = v + 1;
  out = n < 10 ? TXString("0") + TXString::FromInt64(n) : TXString::FromInt64(n);
}
void kx_append_to_list(const TXString& item, int16_t max, TXString& list) {
  size_t li = item.GetLength(), ll = list.GetLength();
  const char16_t ellipsis = u'\u2026';
  if (max < int64_t(li + ll)) {
    bool dots = ll >= 3 && list.Mid(ll - 3).Equal(TXString("..."));
    if (max < int64_t(ll) || dots || (ll > 0 && list.GetAt(ll - 1) == ellipsis)) return;
    list += TXString(ellipsis, 1);
    return;
  }
  if (item.IsEmpty()) return;
  if (list.IsEmpty()) {
    list = item;
    return;
  }
  const TXString separator(", ");
  size_t start = 0;
  while (true) {
    int64_t at = list.Find(separator, start);
    size_t end = at < 0 ? ll : size_t(at);
    if (list.Mid(start, end - start).Equal(item)) return;
    if (at < 0) break;
    start = size_t(at) + 2;
  }
  list += separator;
  list += item;
}

void kx_string_from_cstr(const char* t, TXString& s) { s = t ? t : ""; }
void kx_cstr_to_string(const char* t, TXString& s) {
  s.Clear();
  if (t && *t) s = t;
}
void kx_string_from_pstring(TXString& s, const unsigned char* t) { s = t ? FromBytes(t + 1, PLen(t)) : TXString(); }
void kx_pstring_to_string(const unsigned char* t, TXString& s) {
  if (PLen(t) == 0) {
    s.Clear();
    return;
  }
  s = FromBytes(t + 1, PLen(t));
}
void kx_to_pstring(const TXString& s, unsigned char* out) {
  if (!out) return;
  out[0] = 0;
  if (s.GetLength() < 254) s.CopyIntoPascal(out, 255, kTXEncodingUTF8);
}
void kx_recode_pstring(unsigned char* buffer, int32_t encoding) {
  if (!buffer || encoding == kTXEncodingUTF8) return;
  // Read in the given encoding, written back as UTF-8 (or emptied, as
  // kx_to_pstring does, when it would not fit).
  const TXString text(buffer, static_cast<TXStringEncoding>(encoding));
  kx_to_pstring(text, buffer);
}
// The library's Pascal and byte buffers hold 256 bytes: 255 bytes of text
// and the length byte (or the terminator), so the copies are given 256.
void kx_string_to_pstring(unsigned char* out, const TXString& s) {
  if (out) s.CopyIntoPascal(out, 256, kTXEncodingUTF8);
}
bool kx_to_pstring_truncated(const TXString& s, unsigned char* out) {
  if (!out) return false;
  if (s.GetLength() < 255) {
    s.CopyIntoPascal(out, 256, kTXEncodingUTF8);
    return true;
  }
  TXString cut = s;
  cut.Truncate(238);
  TXString noted = cut + TXString("  !!truncated!!");
  std::string bytes = noted.GetStdString();
  (bytes.size() <= 255 ? noted : cut).CopyIntoPascal(out, 256, kTXEncodingUTF8);
  return false;
}
void kx_string_to_cstr255(const TXString& s, char* out) {
  if (out) s.CopyInto(out, 256, kTXEncodingUTF8);
}
void kx_string_to_cstr254(const TXString& s, char* out) {
  if (out) s.CopyInto(out, 254, kTXEncodingUTF8);
}
void kx_cstr_to_pstr(const char* t, unsigned char* out) { kx_cstr_to_pstr_n(t, out, 255); }
void kx_cstr_to_pstr_n(const char* t, unsigned char* out, int32_t n) {
  if (!out) return;
  out[0] = 0;
  if (!t || n <= 0) return;
  size_t len = std::min<size_t>({std::strlen(t), size_t(n), 255});
  std::memcpy(out + 1, t, len);
  out[0] = uint8_t(len);
}
void kx_pstring_copy(const unsigned char* in, char* out) { kx_pstring_to_cstr_n(in, out, 255); }
void kx_pstring_to_cstr_n(const unsigned char* in, char* out, int32_t n) {
  if (!out) return;
  out[0] = 0;
  if (!in || n <= 0) return;
  size_t len = std::min<size_t>(PLen(in), size_t(n));
  std::memcpy(out, in + 1, len);
  out[len] = 0;
}
void kx_pstring_assign(unsigned char* out, const unsigned char* in) { kx_pstring_assign_n(out, in, 255); }
void kx_pstring_assign_n(unsigned char* out, const unsigned char* in, int32_t n) {
  if (!out) return;
  out[0] = 0;
  if (!in || n <= 0) return;
  size_t len = std::min<size_t>(PLen(in), size_t(std::min(n, 255)));
  std::memmove(out + 1, in + 1, len);
  out[0] = uint8_t(len);
}
void kx_pstring_copy254(unsigned char* out, const unsigned char* in) { kx_pstring_assign_n(out, in, 254); }
void kx_pstr_append_cstr(unsigned char* s, const char* t) { kx_pstr_append_cstr_n(s, t, 255); }
void kx_pstr_append_cstr_n(unsigned char* s, const char* t, int32_t n) {
  if (!s || !t) return;
  size_t len = std::strlen(t);
  if (PLen(s) + len > size_t(std::min(n, 255))) return;
  std::memcpy(s + 1 + PLen(s), t, len);
  s[0] = uint8_t(PLen(s) + len);
}
void kx_pstr_append_pstr(unsigned char* s, const unsigned char* t) { kx_pstr_append_pstr_n(s, t, 255); }
void kx_pstr_append_pstr_n(unsigned char* s, const unsigned char* t, int32_t n) {
  if (!s || !t) return;
  int32_t limit = std::min(n, 255);
  size_t pos = PLen(s);
  for (size_t i = 0; i < PLen(t) && int32_t(pos + 1) < limit; ++i) s[++pos] = t[i + 1];
  s[0] = uint8_t(pos);
}
void kx_cstr_append_n(char* s, int32_t n, const char* t) {
  if (!s || !t || n <= 0) return;
  size_t pos = std::strlen(s);
  for (size_t i = 0; t[i] && int64_t(pos) <= int64_t(n) - 3; ++i) s[pos++] = t[i];
  if (int64_t(pos) < n) s[pos] = 0;
}
void kx_cstr_copy_n(char* s, int32_t n, const char* t) {
  if (!s || n <= 0) return;
  s[0] = 0;
  if (!t || n < 3) return;
  size_t len = std::min<size_t>(std::strlen(t), size_t(n - 3));
  std::memcpy(s, t, len);
  s[len] = 0;
}
void kx_cstr_clear(char* s) {
  if (s) s[0] = 0;
}

void kx_replace_text(TXString& s, const TXString& find, const TXString& repl) {
  if (s.IsEmpty() || find.IsEmpty()) return;
  s.Replace(find, repl, true);
  if (s.GetLength() > kMaxText) s.Truncate(kMaxText);
}
int32_t kx_replace_text_n(TXString& s, const TXString& find, const TXString& repl, int32_t n) {
  if (s.IsEmpty()) return 0;
  if (!find.IsEmpty()) s.Replace(find, repl, true);
  if (n > 0 && int64_t(s.GetLength()) > int64_t(n) - 2) s.Truncate(size_t(std::max(n - 2, 0)));
  return int32_t(s.GetLength());
}
void kx_replace_all_exact(TXString& s, const TXString& find, const TXString& repl) {
  if (find.IsEmpty() || find.GetLength() > s.GetLength()) return;
  TXString out;
  size_t start = 0;
  while (true) {
    int64_t at = s.Find(find, start, false);
    if (at < 0) break;
    out += s.Mid(start, size_t(at) - start);
    out += repl;
    start = size_t(at) + find.GetLength();
  }
  out += s.Mid(start);
  s = out;
}
void kx_replace_range(const TXString& part, int16_t from, int16_t to, TXString& target) {
  if (from < 0 || to < 0 || part.IsEmpty() || to < from) return;
  // Both ends must be units of the target; a range past its end leaves it.
  if (size_t(to) >= target.GetLength()) return;
  target.Delete(size_t(from), size_t(to - from + 1));
  target.Insert(size_t(from), part);
}
void kx_replace_or_insert_range(const TXString& part, int16_t from, int16_t to, TXString& target) {
  if (from < to)
    kx_replace_range(part, from, to, target);
  // Before position from: any unit, or the end (which appends); a position
  // past the end leaves the target.
  else if (from >= 0 && size_t(from) <= target.GetLength())
    target.Insert(size_t(from), part);
}
void kx_trim_blanks_trailing_first(TXString& s) {
  kx_trim_trailing_blanks(s);
  kx_trim_leading_blanks(s);
}
void kx_trim_trailing_blanks(TXString& s) { s.Truncate(s.GetLength() - TrailingBlanks(s)); }
void kx_trim_leading_blanks(TXString& s) { s.Delete(0, LeadingBlanks(s)); }
bool kx_has_carriage_return(const TXString& s) { return s.Find(char16_t(13)) >= 0; }
void kx_drop_first_char(TXString& s) {
  if (!s.IsEmpty()) s.Delete(0, 1);
}
void kx_drop_last_char(TXString& s) {
  if (!s.IsEmpty()) s.Truncate(s.GetLength() - 1);
}
void kx_drop_leading_backslash(TXString& s) {
  if (!s.IsEmpty() && s.GetAt(size_t(0)) == u'\\') s.Delete(0, 1);
}
void kx_remove_bracket_group(TXString& s, const TXString& key) {
  int64_t k = key.IsEmpty() ? -1 : s.Find(key, 0, false);
  if (k <= 0) return;
  int64_t open = -1, close = -1;
  for (int64_t i = std::min<int64_t>(k + 1, int64_t(s.GetLength()) - 1); i >= 0; --i)
    if (s.GetAt(i) == u'[') {
      open = i;
      break;
    }
  for (size_t i = size_t(k + 1); i < s.GetLength(); ++i)
    if (s.GetAt(i) == u']') {
      close = int64_t(i);
      break;
    }
  if (open >= 0 && close >= open) s.Delete(size_t(open), size_t(close - open + 1));
}
void kx_remove_placeholders(TXString& s) {
  kx_remove_bracket_group(s, TXString("PLACEHOLDER"));
  kx_remove_bracket_group(s, TXString("PXXX"));
}
int32_t kx_parse_hash_number(const TXString& s) {
  size_t n = s.GetLength();
  if (n < 3 || n > 5 || s.GetAt(size_t(0)) != u'#' || s.GetAt(n - 1) != u'#') return -1;
  // The integer value of what stands between, as atoi reads it.
  int32_t v = s.Mid(1, n - 2).atoi();
  return v < 1 ? -1 : v - 1;
}
void kx_comma_to_point(TXString& s) {
  for (size_t i = 0; i < s.GetLength(); ++i)
    if (s.GetAt(i) == u',') s.SetAt(i, u'.');
}
void kx_use_locale_decimal_separator(CallBackBlock*, TXString& s) {
  int64_t at = s.ReverseFind(u'.');
  if (at >= 0) s.SetAt(size_t(at), kx_decimal_separator());
}

bool kx_is_umlaut(char16_t c) { return std::u16string_view(u"\u00C4\u00E4\u00D6\u00F6\u00DC\u00FC\u00DF").find(c) != std::u16string_view::npos; }
bool kx_is_alnum(char16_t c) { return std::iswalnum(wint_t(c)) != 0; }
char16_t kx_to_lower_char(char16_t c) {
  TXString s(c, 1);
  s.MakeLower();
  return s.GetAt(size_t(0));
}

void kx_swap_pointers(void*& a, void*& b) { std::swap(a, b); }
void kx_swap_chars(uint8_t& a, uint8_t& b) { std::swap(a, b); }
void kx_swap_shorts(int16_t& a, int16_t& b) { std::swap(a, b); }
void kx_swap_ints(int32_t& a, int32_t& b) { std::swap(a, b); }
void kx_swap_pair_pointers(kx_pointer_pair* pair) {
  if (pair) kx_swap_pointers(pair->first, pair->second);
}
void kx_swap_pair_shorts(kx_short_pair* pair) {
  if (pair) kx_swap_shorts(pair->first, pair->second);
}
void kx_swap_16_bytes(void* a, void* b) {
  if (!a || !b || a == b) return;
  unsigned char t[16];
  std::memcpy(t, a, 16);
  std::memmove(a, b, 16);
  std::memcpy(b, t, 16);
}
void kx_swap_strings(TXString& a, TXString& b) { std::swap(a, b); }
int16_t kx_swap_value(int16_t a, int16_t b, int16_t& v) {
  int16_t old = v;
  if (v == a)
    v = b;
  else if (v == b)
    v = a;
  return old;
}
