// Composite texts of plain and superscript characters.
#include "kx/kxcomplexstring.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kx/kxdebug.h"
#include "kx/kxstrings.h"

namespace {

// Longest piece that get_run hands out; joined_text and has_line_break work on these pieces too.
constexpr int32_t kRunLimit = 254;

kxerror LimitError() {
  kxerror e;
  e.set(kKXErrors, 59);
  e.add_param(kx_complex_string_limit);
  return e;
}

}  // namespace

// Unlike set_empty, this also resets m_merker.
void se_string::clear() {
  m_merker = 0;
  set_empty();
}
void se_string::set_empty() {
  m_text.Clear();
  m_hochgestellt.Clear();
}
void se_string::get(TXString& text, TXString& superscript) const {
  text = m_text;
  superscript = m_hochgestellt;
}
kxerror se_string::set(const TXString& text, const TXString& superscript) {
  m_text = text;
  m_hochgestellt = superscript;
  return kxerror();
}
kxerror se_string::set_text(const TXString* text) {
  // A null pointer leaves the present text in place and still reports success.
  if (text) m_text = *text;
  return kxerror();
}
kxerror se_string::set_text(const TXString& text) { return set_text(&text); }
bool se_string::text_has_line_break() const { return kx_has_carriage_return(m_text); }

se_complex_string::se_complex_string() { std::memset(m_flags, 0, sizeof m_flags); }
// The delegated constructor zeroes the flags first, so all characters start as plain. A text over
// the limit is replaced by a message holding its first 255 characters, since a constructor has no
// error to return.
se_complex_string::se_complex_string(const TXString& text) : se_complex_string() {
  if (int64_t(text.GetLength()) > kx_complex_string_limit)
    m_text = TXString("string too long: ") + text.Left(255);
  else
    m_text = text;
}
se_complex_string::se_complex_string(const se_string* s) : se_complex_string() {
  if (s) append(s);
}

void se_complex_string::clear() {
  m_text.Clear();
  clear_flags();
}
void se_complex_string::clear_flags() { std::memset(m_flags, 0, sizeof m_flags); }

// Common path of the append methods. With flags given, each new character takes its own flag from
// there; otherwise all of them take the single flag. The limit is checked before anything changes,
// so a refused append leaves text and flags as they were.
kxerror se_complex_string::append_flagged(const TXString& t, uint8_t flag, const uint8_t* flags) {
  int32_t old = length(), added = int32_t(t.GetLength());
  if (old + added > kx_complex_string_limit) return LimitError();
  if (added == 0) return kxerror();
  m_text += t;
  // Character i of the text belongs to m_flags[i], so the new flags start at the old length.
  for (int32_t i = 0; i < added; ++i) m_flags[old + i] = flags ? flags[i] : flag;
  return kxerror();
}
kxerror se_complex_string::append_text(const TXString& t) { return append_flagged(t, 0, nullptr); }
kxerror se_complex_string::append_superscript(const TXString& t) { return append_flagged(t, 1, nullptr); }
kxerror se_complex_string::append_complex(const se_complex_string* c) {
  if (!c) return kxerror();
  return append_flagged(c->m_text, 0, c->m_flags);
}
kxerror se_complex_string::append(const se_string* s) {
  if (!s) {
    kxerror e;
    e.set_kx_error_55(TXString("se_complex_string::append"), TXString("s"));
    return e;
  }
  // The two parts are held to the limit one after the other: if only the superscript fails, the
  // plain text has already been appended.
  kxerror e = append_text(s->m_text);
  if (e.failed()) return e;
  return append_superscript(s->m_hochgestellt);
}

// A run is a stretch of neighbouring characters with equal flags. Flags 0 0 1 1 0 make three runs;
// an empty text has none.
int32_t se_complex_string::run_count() const {
  int32_t n = length();
  if (n == 0) return 0;
  int32_t runs = 1;
  for (int32_t i = 1; i < n && i < 2000; ++i)
    if (m_flags[i] != m_flags[i - 1]) ++runs;
  return runs;
}
// Sets start to the first character of the run and end to the one behind its last. For flags 0 0 1
// 1 0 and index 1, the change at 2 sets start to 2 and the change at 4 sets end to 4. The last run
// has no change behind it and ends at the text's length. An index past the last run would yield
// the last run's bounds, so get_run checks the index first.
void se_complex_string::run_bounds(int32_t index, int32_t& start, int32_t& end) const {
  int32_t n = length(), run = 0;
  start = 0;
  for (int32_t i = 1; i < n; ++i) {
    if (m_flags[i] == m_flags[i - 1]) continue;
    if (run == index) {
      end = i;
      return;
    }
    ++run;
    start = i;
  }
  end = n;
}
void se_complex_string::get_run(int32_t index, TXString& text, bool& superscript) const {
  text.Clear();
  superscript = false;
  // A bad index or an empty text yields an empty, plain run instead of an error.
  if (index < 0 || length() == 0 || index >= run_count()) return;
  int32_t start = 0, end = 0;
  run_bounds(index, start, end);
  text = m_text.Mid(size_t(start), size_t(std::min(end - start, kRunLimit)));
  superscript = m_flags[start] == 1;
}
void se_complex_string::joined_text(TXString& out) const {
  out.Clear();
  for (int32_t r = 0, n = run_count(); r < n; ++r) {
    TXString run;
    bool sup = false;
    get_run(r, run, sup);
    out += run;
  }
}
// Positions outside the flag array read as plain.
uint8_t se_complex_string::flag_at(int32_t position) const {
  return position >= 0 && position < 2000 ? m_flags[position] : 0;
}
bool se_complex_string::has_superscript() const {
  for (int32_t i = 0; i < length() && i < 2000; ++i)
    if (m_flags[i] == 1) return true;
  return false;
}
bool se_complex_string::has_line_break() const {
  for (int32_t r = 0, n = run_count(); r < n; ++r) {
    TXString run;
    bool sup = false;
    get_run(r, run, sup);
    if (kx_has_carriage_return(run)) return true;
  }
  return false;
}
// The text is first extended with null characters until the target position exists: writing to
// position 5 of a three-character text adds three, and the last of them is then overwritten. The
// flag travels with the character.
void se_complex_string::set_char_from(const se_complex_string* src, int32_t from, int32_t to) {
  if (!src || from < 0 || from >= 2000 || to < 0 || to >= 2000) return;
  while (length() < to + 1) m_text += TXString(char16_t(0), 1);
  m_text.SetAt(size_t(to), src->m_text.GetAt(int64_t(from)));
  m_flags[to] = src->m_flags[from];
}

// Replaces count characters from position on by the plain part of s followed by its superscript
// part. For "abcdef", position 2, count 3 and parts "X" and "2", one character is kept behind the
// range, the new length is 2 + 1 + 1 + 1 = 5, and the result is "abX2f" with flags 0 0 0 1 0.
void se_complex_string::ersetzen_an_position_und_laenge(int32_t position, int32_t count, const se_string* s) {
  if (!s || position < 0) return;
  // Taken as "old length - count + parts" alone, the new length drops the
  // inserted parts (or goes below zero) whenever the replaced range runs past
  // the old end, and a negative count would copy the characters before the
  // position a second time. So a negative count replaces nothing, only the
  // characters that exist behind the range are kept, and the rebuilt text is
  // kept whole: its true length is the one held to the limit, which also
  // keeps the flags inside their 2000 places.
  count = std::max(count, 0);
  int32_t old = length();
  int32_t plain = int32_t(s->m_text.GetLength()), sup = int32_t(s->m_hochgestellt.GetLength());
  int32_t kept = std::max(old - position - count, 0);
  int32_t newLength = position + plain + sup + kept;
  // A refused replacement changes nothing, and the debug output is its only sign, as the method
  // returns no error.
  if (old - count + plain + sup >= 2000 || newLength >= 2000) {
    kx_debug_output(TXString("!!!!!nyi: Fehler se_complex_string::ersetzen_an_position_und_laenge: string zu lang\n"));
    return;
  }
  TXString text = m_text;
  std::vector<uint8_t> flags(m_flags, m_flags + 2000);
  TXString built;
  std::vector<uint8_t> builtFlags;
  // A position behind the old end is reached by filling the gap with plain null characters.
  for (int32_t i = 0; i < position; ++i) {
    built += TXString(i < old ? text.GetAt(int64_t(i)) : char16_t(0), 1);
    builtFlags.push_back(i < old ? flags[size_t(i)] : 0);
  }
  built += s->m_text;
  builtFlags.insert(builtFlags.end(), size_t(plain), 0);
  built += s->m_hochgestellt;
  builtFlags.insert(builtFlags.end(), size_t(sup), 1);
  for (int32_t i = position + count; i < old; ++i) {
    built += TXString(text.GetAt(int64_t(i)), 1);
    builtFlags.push_back(flags[size_t(i)]);
  }
  m_text = built;
  // Clearing first keeps flags of a longer former text from surviving behind the new end, where a
  // later padding could pick them up.
  clear_flags();
  std::copy(builtFlags.begin(), builtFlags.end(), m_flags);
}

void se_complex_string::replace_all(const TXString& search, const se_string* s) {
  if (!s || search.IsEmpty()) return;
  auto n = int32_t(search.GetLength());
  // Each pass searches again from the start, so inserted text can match as well. The cap of 101
  // passes ends the loop when the replacement contains the search text, as with "a" replaced by
  // "aa".
  for (int pass = 0; pass <= 100; ++pass) {
    int32_t at = find(search, n);
    if (at < 0) return;
    ersetzen_an_position_und_laenge(at, n, s);
  }
}

// Returns the first position where the first n characters of search occur, or -1. The whole search
// text must fit into this text, even when n is smaller than its length.
int32_t se_complex_string::find(const TXString& search, int32_t n) const {
  int32_t len = length();
  if (search.IsEmpty() || n <= 0 || n > int32_t(search.GetLength()) || int32_t(search.GetLength()) > len)
    return -1;
  for (int32_t i = 0; i + n <= len; ++i) {
    bool match = true;
    for (int32_t k = 0; k < n && match; ++k) match = m_text.GetAt(int64_t(i + k)) == search.GetAt(int64_t(k));
    if (match) return i;
  }
  return -1;
}

bool se_complex_string::contains(const TXString& search) const {
  auto n = int32_t(search.GetLength());
  // Search texts of length 0 or above 498 count as not contained.
  return n >= 1 && n <= 498 && find(search, n) >= 0;
}
