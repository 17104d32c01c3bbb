// Splitting a line into fields and reading them.
#include "kx/kxlinefields.h"

#include <cstdlib>

#include "kx/kxnumeric.h"

namespace {

// Up to 50 positions of one separator kind; a 51st marks the kind unusable
// and starts its list again.
struct Positions {
  int16_t at[kx_line_fields::kMaxFields];
  int16_t count = 0;
  bool unusable = false;
  void add(int16_t position) {
    if (count == kx_line_fields::kMaxFields) {
      unusable = true;
      count = 0;
    }
    at[count++] = position;
  }
  bool usable() const { return !unusable && count > 0; }
};

}  // namespace

void kx_line_fields::clear_fields() {
  for (int16_t i = 0; i < kMaxFields; ++i) m_start[i] = m_end[i] = 0;
  m_count = 0;
  m_separator = 9;
}

// The count is the caller's (set_field_count takes any value), so the
// fields read keep to the two position tables as well: a count above 50
// must not read past them.
bool kx_line_fields::in_use(int16_t index) const { return index >= 0 && index < m_count && index < kMaxFields; }
// The positions are read and written whatever the count, so that a caller
// may store them before raising the count. Only an index outside the two
// tables reads -1 and writes nothing: it would reach past them.
bool kx_line_fields::in_table(int16_t index) { return index >= 0 && index < kMaxFields; }
int16_t kx_line_fields::field_start(int16_t index) const { return in_table(index) ? m_start[index] : int16_t(-1); }
int16_t kx_line_fields::field_end(int16_t index) const { return in_table(index) ? m_end[index] : int16_t(-1); }
void kx_line_fields::set_field_start(int16_t index, int16_t value) {
  if (in_table(index)) m_start[index] = value;
}
void kx_line_fields::set_field_end(int16_t index, int16_t value) {
  if (in_table(index)) m_end[index] = value;
}

void kx_line_fields::split_at(const int16_t* positions, int16_t n, int16_t length) {
  // Fifty separators would make 51 fields: the fiftieth then runs to the end
  // of the line, so no field lies beyond the table.
  if (n > kMaxFields - 1) n = kMaxFields - 1;
  int16_t start = 0;
  for (int16_t k = 0; k < n; ++k) {
    m_start[k] = start;
    m_end[k] = int16_t(positions[k] - 1);
    start = int16_t(positions[k] + 1);
  }
  m_start[n] = start;
  m_end[n] = int16_t(length - 1);
  m_count = int16_t(n + 1);
}

bool kx_line_fields::split(const TXString& line) {
  m_count = 0;
  // Positions are 16-bit: a longer line is split within its first 32767
  // characters.
  const int16_t n = int16_t(line.GetLength() > 32767 ? 32767 : line.GetLength());
  if (n < 1) {
    m_start[0] = m_end[0] = 0;
    return false;
  }
  m_separator = 9;
  Positions tabs, commas, semicolons;
  int16_t opening[kMaxFields], closing[kMaxFields];
  int16_t pairs = 0;
  bool quotesUnusable = false, open = false;
  for (int16_t i = 0; i < n; ++i) {
    const char16_t c = line.GetAt(size_t(i));
    if (c == u'\t') tabs.add(i);
    else if (c == u',') commas.add(i);
    else if (c == u';') semicolons.add(i);
    else if (c == u'"') {
      if (!open) {
        if (pairs == kMaxFields) {
          quotesUnusable = true;
          pairs = 0;
        }
        opening[pairs] = i;
        open = true;
      } else {
        closing[pairs++] = i;
        open = false;
      }
    }
  }
  const bool quotes = !quotesUnusable && pairs >= 2 && !open;
  bool useCommas = false, useSemicolons = false, useQuotes = false;
  if (tabs.usable()) {
    split_at(tabs.at, tabs.count, n);
    m_separator = 9;
    return true;
  }
  const bool startsQuoted = line.GetAt(size_t(0)) == u'"' || (n > 1 && line.GetAt(size_t(1)) == u'"');
  if (!quotes || (!commas.usable() && !semicolons.usable()) || !startsQuoted) {
    if (commas.usable() && semicolons.usable())
      (commas.count > semicolons.count ? useCommas : useSemicolons) = true;
    else if (commas.usable())
      useCommas = true;
    else if (semicolons.usable())
      useSemicolons = true;
  }
  useQuotes = quotes;
  if (useQuotes) {
    for (int16_t k = 0; k < pairs; ++k) {
      m_start[k] = int16_t(opening[k] + 1);
      m_end[k] = int16_t(closing[k] - 1);
    }
    m_count = pairs;
    m_separator = 34;
  }
  if (useCommas) {
    split_at(commas.at, commas.count, n);
    m_separator = 44;
  } else if (useSemicolons) {
    split_at(semicolons.at, semicolons.count, n);
    m_separator = 59;
  }
  if (!useQuotes && !useCommas && !useSemicolons) {
    m_count = 1;
    m_start[0] = 0;
    m_end[0] = int16_t(n - 1);
  }
  return true;
}

void kx_line_fields::field_text(const TXString& line, int16_t index, TXString& out) const {
  out.Clear();
  if (!in_use(index)) return;
  for (int16_t i = m_start[index]; i <= m_end[index] && i >= 0 && size_t(i) < line.GetLength(); ++i)
    out += line.GetAt(size_t(i));
}

bool kx_line_fields::field_is_blank(int16_t index, const TXString& line) const {
  TXString text;
  field_text(line, index, text);
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) != u' ' && text.GetAt(i) != u'\t') return false;
  return true;
}

void kx_line_fields::trimmed_field(const TXString& line, int16_t index, TXString& out) const {
  field_text(line, index, out);
  size_t first = 0, last = out.GetLength();
  while (first < last && out.GetAt(first) == u' ') ++first;
  while (last > first && out.GetAt(last - 1) == u' ') --last;
  TXString cut;
  for (size_t i = first; i < last; ++i) cut += out.GetAt(i);
  out = cut;
}

void kx_line_fields::field_real(const TXString& line, int16_t index, double& out) const {
  TXString text;
  trimmed_field(line, index, text);
  out = -9876.0;
  if (text.IsEmpty()) return;
  std::string narrow;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    if (((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) && c != u'E' && c != u'e') return;
    narrow += c == u',' ? '.' : (c < 128 ? char(c) : '?');
  }
  out = std::atof(narrow.c_str());
}

void kx_line_fields::field_int(const TXString& line, int16_t index, int32_t& out) const {
  TXString text;
  trimmed_field(line, index, text);
  out = -9876;
  if (text.IsEmpty()) return;
  std::string narrow;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    if (c != u'-' && (c < u'0' || c > u'9')) return;
    narrow += char(c);
  }
  out = std::atoi(narrow.c_str());
}

void kx_line_fields::field_short(const TXString& line, int16_t index, int16_t& out) const {
  int32_t value = 0;
  field_int(line, index, value);
  out = int16_t(value);
}

void kx_line_fields::field_bool(const TXString& line, int16_t index, bool& out) const {
  TXString text;
  trimmed_field(line, index, text);
  out = !text.IsEmpty() && kx_is_yes_letter(text.GetAt(size_t(0)));
}
