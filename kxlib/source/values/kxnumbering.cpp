// The automatic-numbering value and its text forms.
#include "kx/kxnumbering.h"

#include "kx/kxerror.h"
#include "kx/kxnumeric.h"
#include "ydfc/tools/TextUtilities.h"

namespace {

// 1 + 26 + ... + 26^6: the largest number that seven letters can hold.
constexpr int32_t kMostLetters = 321272407;
// The first number of each letter count: A, AA, AAA, AAAA, AAAAA.
constexpr int32_t kLetterOffsets[] = {0, 26, 702, 18278, 475254};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Leaves value, step and style all unset, so step_forward and step_back do nothing until each of
// them has been given.
void kx_nummerierung::reset() {
  m_value = kx_missing_value;
  m_style = kNone;
  m_step = kx_missing_value;
  m_reserved_word = 1;
  m_reserved_number = 0;
  m_width = 0;
}

void kx_nummerierung::set_style(int16_t style) {
  // The current style decides here, not the argument: from kNone or a valid style the new one is
  // taken, from anything else the result is kNone.
  m_style = (has_valid_style() || m_style == kNone) ? style : int16_t(kNone);
}

bool kx_nummerierung::is_complete(bool& stepMissing) const {
  stepMissing = m_step == kx_missing_value;
  return m_value != kx_missing_value && m_step != kx_missing_value;
}

void kx_nummerierung::check(bool& valueMissing, bool& stepMissing) const {
  // At most one flag comes back true. The step is tested first, so with both absent just
  // stepMissing is set.
  valueMissing = stepMissing = false;
  if (m_step == kx_missing_value)
    stepMissing = true;
  else if (m_value == kx_missing_value)
    valueMissing = true;
}

void kx_nummerierung::step_forward() {
  if (m_value != kx_missing_value && m_step != kx_missing_value && m_style != kNone) m_value += m_step;
}

void kx_nummerierung::step_back() {
  if (m_value != kx_missing_value && m_step != kx_missing_value && m_style != kNone) m_value -= m_step;
}

void kx_nummerierung::format(TXString& out) const {
  kx_nummer_to_text(m_value, m_style, out);
  if (m_style != kDigits || m_value < 0 || m_width <= 0) return;
  // Pads with leading zeros up to the stored width: value 7 with width 3 gives "7", two short, so
  // "007". A number already that long stays as it is, and a gap above 99 gets no padding at all.
  const int64_t missing = int64_t(m_width) - int64_t(out.GetLength());
  if (missing >= 1 && missing <= 99) out.Insert(0, TXString(u'0', size_t(missing)));
}

bool kx_nummerierung::set_from_text(const TXString& text) {
  int32_t value = 0;
  int16_t style = kNone, width = 0;
  if (!kx_text_to_nummer(text, value, style, width)) {
    // A failed parse drops value and style but keeps the step and the old width.
    m_value = kx_missing_value;
    m_style = kNone;
    return false;
  }
  m_value = value;
  m_width = width;
  m_style = (has_valid_style() || m_style == kNone) ? style : int16_t(kNone);
  return true;
}

void kx_nummer_to_text(int32_t value, int16_t style, TXString& out) {
  out.Clear();
  if (style == kx_nummerierung::kNone || value == kx_missing_value) return;
  if (style == kx_nummerierung::kDigits) {
    kx_int_to_string(value, out);
    return;
  }
  if (style != kx_nummerierung::kLowerLetters && style != kx_nummerierung::kUpperLetters) return;
  const char16_t base = style == kx_nummerierung::kLowerLetters ? u'a' : u'A';
  // Zero and negative numbers share the first letter, since letters have no sign.
  if (value <= 0) {
    out = TXString(base, 1);
    return;
  }
  if (value > kMostLetters) return;
  TXString reversed;
  int32_t v = value;
  for (;;) {
    // Letters come out last one first. For 27: 27 % 26 = 1 gives B, the quotient 1 becomes v = 0,
    // which gives A, and the reversed "BA" ends as "AB". The minus one is needed because A counts
    // as 0 yet still fills a place.
    reversed += char16_t(base + v % 26);
    const int32_t quotient = v / 26;
    if (quotient < 1) break;
    v = quotient - 1;
  }
  for (size_t i = reversed.GetLength(); i > 0; --i) out += reversed.GetAt(i - 1);
}

bool kx_text_to_nummer(const TXString& text, int32_t& value, int16_t& style, int16_t& width) {
  width = 0;
  const size_t n = text.GetLength();
  if (n == 0) return false;
  size_t first = text.GetAt(size_t(0)) == u'-' ? 1 : 0;
  bool digits = first < n;
  for (size_t i = first; i < n && digits; ++i) digits = IsDigit(text.GetAt(i));
  if (digits) {
    int read = 0;
    YDFC::Tools::TextToInt(text.GetPascalString(), &read);
    // Zero needs its own path below, where just text made of zeros passes; "-0" is refused.
    if (read != 0) {
      value = read;
      style = kx_nummerierung::kDigits;
      if (read > 0 && text.GetAt(size_t(0)) == u'0') width = int16_t(n);
      return true;
    }
    for (size_t i = 0; i < n; ++i)
      if (text.GetAt(i) != u'0') return false;
    value = 0;
    style = kx_nummerierung::kDigits;
    if (n > 1) width = int16_t(n);
    return true;
  }
  // Five is the length of kLetterOffsets, which n - 1 indexes below.
  if (n > 5) return false;
  const char16_t c0 = text.GetAt(size_t(0));
  const bool upper = c0 >= u'A' && c0 <= u'Z';
  const char16_t base = upper ? u'A' : u'a';
  int32_t number = 0;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = text.GetAt(i);
    // The first letter fixes the case, so "aB" fails, as does a minus sign.
    if (c < base || c > base + 25) return false;
    number = number * 26 + (c - base);
  }
  // "AB" reads as 0 * 26 + 1 = 1, plus the offset 26 for two letters, so 27, the inverse of
  // kx_nummer_to_text.
  value = kLetterOffsets[n - 1] + number;
  style = upper ? kx_nummerierung::kUpperLetters : kx_nummerierung::kLowerLetters;
  return true;
}
