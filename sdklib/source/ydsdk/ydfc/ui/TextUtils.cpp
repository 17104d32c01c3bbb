/*
 * Splits, searches, matches, escapes and re-cases TXString text, one char16_t unit at a time. The
 * letter and digit tests know only ASCII, and the case folding, capitalizing and escaping build on
 * them, so an accented letter is never folded. The splitters empty the caller's list before they
 * fill it, and the TXString members merely forward to them. Nothing is kept between calls, so the
 * functions need no particular order.
 */
#include "ydfc/ui/TextUtils.h"

#include "CFormatString.h"

namespace {

// The delimiters form a set of single characters, not one separator string: with ",;" either a
// comma or a semicolon ends a part. An empty set matches nothing, so a non-empty text stays one
// part.
bool IsDelimiter(char16_t c, const TXString& delimiters) {
  for (size_t i = 0; i < delimiters.GetLength(); ++i)
    if (delimiters.GetAt(i) == c) return true;
  return false;
}

bool SameIgnoringCase(char16_t a, char16_t b) { return a == b || (IsAlphaChar(a) && ToLowerChar(a) == ToLowerChar(b)); }

// Digit values of the unescaping: 0 to 9, then letters from 10 up.
int32_t EscapeDigitValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 0;
}

}  // namespace

// Two accounts differ in the form: the GIS module's account of the dialog
// services has the parts answered; the text utilities' own account has
// them filled into an out list. That form holds.
void TokenizeString(const TXString& text, TXStringArray& out, const TXString& delimiters) {
  // Each delimiter closes a part even when the part is empty, but an empty rest at the end is
  // dropped: "a,,b," split at "," gives "a", "" and "b". An empty text gives an empty list.
  out.Clear();
  TXString part;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    if (IsDelimiter(c, delimiters)) {
      out.Append(part);
      part.Clear();
    } else {
      part += c;
    }
  }
  if (!part.IsEmpty()) out.Append(part);
}

void TokenizeStringQuoted(const TXString& text, TXStringArray& out, const TXString& delimiters, char16_t quote) {
  out.Clear();
  TXString part;
  bool quoted = false;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    // The quote test comes before the delimiter test, so a quote character never splits, even if
    // it is also a delimiter. The quotes stay in the part: a,"b,c" gives a and "b,c" with its
    // marks. After an unclosed quote the rest of the text is one part.
    if (c == quote) {
      quoted = !quoted;
      part += c;
    } else if (!quoted && IsDelimiter(c, delimiters)) {
      out.Append(part);
      part.Clear();
    } else {
      part += c;
    }
  }
  if (!part.IsEmpty()) out.Append(part);
}

void SplitLines(const TXString& text, TXStringArray& out) {
  out.Clear();
  TXString line;
  const size_t n = text.GetLength();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = text.GetAt(i);
    if (c == '\r' || c == '\n') {
      out.Append(line);
      line.Clear();
      char16_t pair = c == '\r' ? u'\n' : u'\r';
      // Skips the second half of a two-character break, in either order, so that it does not add
      // an empty line. "a\r\nb" gives two lines, while "a\n\nb" gives three, the middle one empty.
      if (i + 1 < n && text.GetAt(i + 1) == pair) ++i;
    } else {
      line += c;
    }
  }
  if (!line.IsEmpty()) out.Append(line);
}

void TXString::SplitAtAny(TXStringArray& out, const TXString& delimiters) const { TokenizeString(*this, out, delimiters); }
// The leading :: is needed, since the plain name would find this member instead of the free
// function.
void TXString::SplitLines(TXStringArray& out) const { ::SplitLines(*this, out); }

bool IsWhitespaceChar(char16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }
bool IsDigitChar(char16_t c) { return c >= '0' && c <= '9'; }
bool IsAlphaChar(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWordChar(char16_t c) { return IsDigitChar(c) || IsAlphaChar(c) || c == '_'; }

// Only the start of the text is examined: "12 mm" and "-5" pass, while "-.5" fails because the
// character after the sign is not a digit.
bool IsNumericText(const TXString& text) {
  char16_t first = text.GetAt(size_t(0));
  if (IsDigitChar(first)) return true;
  return (first == '-' || first == '+' || first == '.') && IsDigitChar(text.GetAt(size_t(1)));
}

char16_t ToLowerChar(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }
char16_t ToUpperChar(char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; }

char16_t SwapCaseChar(char16_t c) {
  if (c >= 'a' && c <= 'z') return char16_t(c - 32);
  if (c >= 'A' && c <= 'Z') return char16_t(c + 32);
  return c;
}

char16_t HexDigitChar(uint32_t value, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  return char16_t(digits[value & 0xF]);
}

// A character that is no hex digit gives 0, the same as '0', so a caller that must tell them apart
// has to test first.
int32_t HexDigitValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

TXString PercentEncode(const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    // Units from 256 up pass through unescaped because two hex digits cannot hold them. '%' itself
    // becomes "%25", which lets PercentDecode restore it.
    if (IsAlphaChar(c) || IsDigitChar(c) || c == '_' || c >= 256) {
      out += c;
    } else {
      out += u'%';
      out += HexDigitChar(c >> 4, true);
      out += HexDigitChar(c, true);
    }
  }
  return out;
}

TXString PercentDecode(const TXString& text) {
  TXString out;
  const size_t n = text.GetLength();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = text.GetAt(i);
    // An escape needs two more characters; a '%' nearer the end is copied as it stands. "%41"
    // gives 16 * 4 + 1 = 65, the letter A, and "%00" adds nothing to the result.
    if (c == '%' && i + 2 < n) {
      int32_t code = 16 * EscapeDigitValue(text.GetAt(i + 1)) + EscapeDigitValue(text.GetAt(i + 2));
      if (code != 0) out += char16_t(code);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

TXString CapitalizeWords(const TXString& text) {
  TXString out;
  bool wordStart = true;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    if (IsWhitespaceChar(c)) {
      out += c;
      wordStart = true;
      continue;
    }
    out += wordStart ? ToUpperChar(c) : ToLowerChar(c);
    wordStart = false;
  }
  return out;
}

int64_t FindLast(const TXString& text, const TXString& pattern) {
  const size_t n = text.GetLength(), m = pattern.GetLength();
  if (m > n) return -1;
  // The test compares before it decrements, so the unsigned counter runs from n - m down to 0 and
  // the loop ends without using a wrapped value. In "abcabc" the pattern "abc" is found at 3. An
  // empty pattern matches at once at n.
  for (size_t start = n - m + 1; start-- > 0;) {
    size_t k = 0;
    while (k < m && text.GetAt(start + k) == pattern.GetAt(k)) ++k;
    if (k == m) return int64_t(start);
  }
  return -1;
}

bool WildcardMatch(const TXString& text, const TXString& pattern) {
  const size_t n = text.GetLength(), m = pattern.GetLength();
  size_t i = 0, j = 0;
  while (i < n) {
    if (j >= m) return false;
    char16_t p = pattern.GetAt(j);
    if (p != '*') {
      if (p != '?' && !SameIgnoringCase(text.GetAt(i), p)) return false;
      ++i;
      ++j;
      continue;
    }
    // Past the run of '*' and '?' to the next literal; every '?' of the run
    // takes one text character.
    size_t k = j, marks = 0;
    while (k < m && (pattern.GetAt(k) == '*' || pattern.GetAt(k) == '?')) {
      if (pattern.GetAt(k) == '?') ++marks;
      ++k;
    }
    if (k < m && i + marks < n && SameIgnoringCase(text.GetAt(i + marks), pattern.GetAt(k))) {
      i += marks;
      j = k;
    } else {
      ++i;
      if (i >= n) j = k;
    }
  }
  while (j < m && pattern.GetAt(j) == '*') ++j;
  // The text is used up here and only '*' may be left over: "ab" matches "ab*" but not "abc".
  return j == m;
}

void FormatByte(TXString& out, const TXString& format, const uint8_t& value) {
  CFormatString formatter(format);
  formatter << int32_t(value);
  out = formatter.Format();
}
