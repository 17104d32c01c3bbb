// The KX number format: writing reals with its decimals, zeros, grouping and
// signs, and its settings-text section.
#include "kx/kxnumberformat.h"

#include <utility>

#include "kx/kxfileid.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstrings.h"
#include "kx/kxvalueformat.h"

namespace {

constexpr const char* kKeyDecimals = "Wert NK-Stellen";
constexpr const char* kKeyZeros = "Wert Nullen";
constexpr const char* kKeyVersion = "Version";
constexpr const char* kKeyVersionZF = "VersionZF";

// Index of the first ',' or '.', -1 without one.
int64_t FirstSeparator(const TXString& t) {
  for (size_t i = 0; i < t.GetLength(); ++i)
    if (t.GetAt(i) == u',' || t.GetAt(i) == u'.') return int64_t(i);
  return -1;
}

uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

void kx_zahlenformat_words::reset_words(int32_t flagWord) {
  m_anz_nk_ind = 3;
  m_nullen_ind = 1;
  m_version_external = kx_number_format_default;
  m_version_zf = 1;
  m_flags = flagWord;
  m_unused4 = m_unused5 = m_unused6 = m_unused7 = m_unused8 = m_unused9 = kx_missing_value;
}

void kx_zahlenformat_words::set_leading_zero(bool on) {
  if (on) {
    if (m_nullen_ind == 1) m_nullen_ind = 3;
    else if (m_nullen_ind == 2) m_nullen_ind = 4;
  } else {
    if (m_nullen_ind == 3) m_nullen_ind = 1;
    else if (m_nullen_ind == 4) m_nullen_ind = 2;
  }
}

void kx_zahlenformat_words::set_trailing_zeros(bool on) {
  if (on) {
    if (m_nullen_ind == 1) m_nullen_ind = 2;
    else if (m_nullen_ind == 3) m_nullen_ind = 4;
  } else {
    if (m_nullen_ind == 2) m_nullen_ind = 1;
    else if (m_nullen_ind == 4) m_nullen_ind = 3;
  }
}

void kx_zahlenformat_words::format_plain(double value, char16_t separator, TXString& out) const {
  const int16_t decimal = int16_t(separator);
  kx_format_real(value, out, int16_t(decode_decimals(m_anz_nk_ind)), decimal);
  if (!has_leading_zero()) {
    const int64_t s = FirstSeparator(out);
    if (s >= 1) {
      const size_t start = out.GetAt(size_t(0)) == u'-' ? 1 : 0;
      size_t zeros = 0;
      while (start + zeros < size_t(s) && out.GetAt(start + zeros) == u'0') ++zeros;
      if (zeros > 0) out.Delete(start, zeros);
    }
  }
  if (!has_trailing_zeros()) {
    const int64_t s = FirstSeparator(out);
    if (s >= 0 && size_t(s) + 1 < out.GetLength()) {
      size_t end = out.GetLength();
      while (end > size_t(s) + 1 && out.GetAt(end - 1) == u'0') --end;
      out.Truncate(end);
    }
  }
  if (out.GetLength() > 1 && out.GetLast() == separator) out.DeleteLast();
}

void kx_zahlenformat_words::write(kx_file_id* file, kxerror& err) const {
  if (err.failed()) return;
  kx_datei_schreiben(file, TXString(kKXNumberFormatStart));
  kx_write_key_int32(file, m_anz_nk_ind, TXString(kKeyDecimals), err);
  kx_write_key_int32(file, m_nullen_ind, TXString(kKeyZeros), err);
  kx_write_key_int32(file, m_version_external, TXString(kKeyVersion), err);
  kx_write_key_int32(file, m_version_zf, TXString(kKeyVersionZF), err);
  kx_datei_schreiben(file, TXString(kKXNumberFormatEnd));
}

void kx_zahlenformat_words::read_key_line(const TXString& line, kxerror& err) {
  TXString key, value;
  if (!kx_split_key_value(line, u'=', key, value)) {
    err.set_file_error_69(line);
    return;
  }
  kx_read_key_ulong(key, TXString(kKeyDecimals), value, m_anz_nk_ind) ||
      kx_read_key_ulong(key, TXString(kKeyZeros), value, m_nullen_ind) ||
      kx_read_key_ulong(key, TXString(kKeyVersion), value, m_version_external) ||
      kx_read_key_ulong(key, TXString(kKeyVersionZF), value, m_version_zf);
}

void kx_zahlenformat_words::read_body(kx_file_id* file, kxerror& err) {
  bool atEnd = false;
  while (!atEnd && err.is_ok()) {
    TXString line;
    kxerror lineError = kx_read_line(file, line, atEnd);
    if (lineError.failed()) {
      if (err.is_ok()) err = lineError;
      break;
    }
    kx_trim_blanks(line);
    if (line == kKXNumberFormatEnd) break;
    // The last read of a file without its end line gives an empty line.
    if (atEnd && line.IsEmpty()) break;
    read_key_line(line, err);
  }
  check_version();
}

// ---- the current form ----

kxerror kx_zahlenformat::format_value(double value, char16_t separator, TXString& out) const {
  kxerror result;
  const double shown = (kx_has_flag(m_flags, kNoMinus) && value < 0) ? -value : value;
  TXString text;
  format_plain(shown, separator, text);
  if (kx_has_flag(m_flags, kGrouping) && !text.IsEmpty()) group_thousands(separator, text);
  if (value > 0 && kx_has_flag(m_flags, kPlusSign)) {
    text.Insert(0, u'+');
  } else if (kx_is_zero(value) && kx_has_flag(m_flags, kZeroSign)) {
    if (!text.IsEmpty() && (text.GetAt(size_t(0)) == u'+' || text.GetAt(size_t(0)) == u'-')) text.Delete(0, 1);
    text.Insert(0, u'\u00B1');
  }
  out = text;
  return result;
}

void kx_zahlenformat::read(kx_file_id* file, kxerror& err) {
  if (err.failed()) return;
  reset();
  read_body(file, err);
}

bool kx_zahlenformat::has_grouping() const { return kx_has_flag(m_flags, kGrouping); }
void kx_zahlenformat::set_grouping(bool on) { kx_set_flags(m_flags, kGrouping, on); }
bool kx_zahlenformat::has_sia_notation() const { return kx_has_flag(m_flags, kSia); }
void kx_zahlenformat::set_sia_notation(bool on) { kx_set_flags(m_flags, kSia, on); }
bool kx_zahlenformat::has_sia_variant() const { return kx_has_flag(m_flags, kSiaVariant); }
void kx_zahlenformat::set_sia_variant(bool on) { kx_set_flags(m_flags, kSiaVariant, on); }
bool kx_zahlenformat::has_plus_sign() const { return kx_has_flag(m_flags, kPlusSign); }
void kx_zahlenformat::set_plus_sign(bool on) { kx_set_flags(m_flags, kPlusSign, on); }
bool kx_zahlenformat::has_zero_sign() const { return kx_has_flag(m_flags, kZeroSign); }
void kx_zahlenformat::set_zero_sign(bool on) { kx_set_flags(m_flags, kZeroSign, on); }
bool kx_zahlenformat::uses_document_units() const { return kx_has_flag(m_flags, kDocumentUnits); }
void kx_zahlenformat::set_uses_document_units(bool on) { kx_set_flags(m_flags, kDocumentUnits, on); }
bool kx_zahlenformat::shows_minus() const { return !kx_has_flag(m_flags, kNoMinus); }
void kx_zahlenformat::set_shows_minus(bool on) { kx_set_flags(m_flags, kNoMinus, !on); }
bool kx_zahlenformat::has_unit_space() const { return kx_has_flag(m_flags, kUnitSpace); }
void kx_zahlenformat::set_unit_space(bool on) { kx_set_flags(m_flags, kUnitSpace, on); }

void kx_insert_thousands_separators(char16_t separator, char16_t group, TXString& text) {
  const size_t n = text.GetLength();
  if (n < 4) return;
  int64_t i = -1;
  for (size_t k = 0; k < n; ++k)
    if (text.GetAt(k) == separator || text.GetAt(k) == group) {
      i = int64_t(k);
      break;
    }
  TXString head, tail;
  if (i == -1) {
    head = text;
    head.Truncate(n - 3);
    tail = TXString(group, 1);
    for (size_t k = n - 3; k < n; ++k) tail += text.GetAt(k);
  } else if (i < 4) {
    return;
  } else {
    head = text;
    head.Truncate(size_t(i));
    for (size_t k = size_t(i); k < n; ++k) tail += text.GetAt(k);
  }
  kx_insert_thousands_separators(separator, group, head);
  head += tail;
  text = head;
}

void kx_zahlenformat::group_thousands(char16_t separator, TXString& text) {
  if (text.IsEmpty()) return;
  const char16_t group = kx_get_thousands_separator();
  if (separator == group) return;
  const bool negative = text.GetAt(size_t(0)) == u'-';
  if (negative) text.Delete(0, 1);
  kx_insert_thousands_separators(separator, group, text);
  if (negative) text.Insert(0, u'-');
}

namespace {
template <class From, class To>
void CopyWordsButFlags(const From& from, To& to) {
  to.m_anz_nk_ind = from.m_anz_nk_ind;
  to.m_nullen_ind = from.m_nullen_ind;
  to.m_version_external = from.m_version_external;
  to.m_version_zf = from.m_version_zf;
  to.m_unused4 = from.m_unused4, to.m_unused5 = from.m_unused5, to.m_unused6 = from.m_unused6;
  to.m_unused7 = from.m_unused7, to.m_unused8 = from.m_unused8, to.m_unused9 = from.m_unused9;
}
}  // namespace

kxerror kx_zahlenformat::from_alt(const kx_zahlenformat_alt* source) {
  reset();
  if (source) {
    CopyWordsButFlags(*source, *this);
    m_flags = 0;
  }
  return kxerror();
}

kxerror kx_zahlenformat::to_alt(kx_zahlenformat_alt* target) const {
  if (target) {
    target->reset();
    CopyWordsButFlags(*this, *target);
    target->m_flags = kx_missing_value;
  }
  return kxerror();
}

// ---- the older form ----

kxerror kx_zahlenformat_alt::format_value(double value, char16_t separator, TXString& out) const {
  format_plain(value, separator, out);
  return kxerror();
}

void kx_zahlenformat_alt::read(kx_file_id* file, kxerror& err) {
  if (err.failed()) return;
  reset();
  read_body(file, err);
}

void kx_zahlenformat_alt::swap_bytes() {
  int32_t* words[] = {&m_anz_nk_ind, &m_nullen_ind, &m_version_external, &m_version_zf, &m_flags, &m_unused4,
                      &m_unused5,    &m_unused6,    &m_unused7,          &m_unused8,    &m_unused9};
  for (int32_t* w : words) *w = int32_t(Swap32(uint32_t(*w)));
}
