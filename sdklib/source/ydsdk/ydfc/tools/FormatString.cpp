/*
 * Expands printf-style format strings from arguments streamed in with <<. Each << stores a value
 * together with a tag for its type; Format then walks the format string, cuts out one directive at
 * a time and hands it with the next stored argument to Expand. The tag, not the directive, decides
 * in what form an argument goes to the print routine. Stored arguments can also be read back as
 * another type, with integer conversions going through one signed 64-bit value. The one-call
 * functions at the end build a formatter, stream their arguments and format in one step.
 */
#include <cmath>
#include <cstring>

#include "CFormatString.h"
#include "ydsdk/ydfc/tools/WidePrint.h"

namespace {

// The conversion letters that complete a directive, matched exactly: other
// letters (length letters such as the I of %I64d) are collected on to the
// conversion that follows them. The list is filled on the first Format call
// of the module.
char16_t gFormatConversionChars[19] = {};
// The 18 letters and their closing zero fill the 19 elements exactly, and IsConversionChar stops
// at that zero, so a letter added here needs a larger array. A non-zero first element marks the
// list as filled.
void FillFormatConversionChars() {
  if (gFormatConversionChars[0] != 0) return;
  const char16_t letters[] = u"diuoxXfFeEgGaAcspn";
  std::memcpy(gFormatConversionChars, letters, sizeof letters);
}
// The wide print also takes %C and %S (a character and a text), and their
// expansions stand for %c and %s. Without them a %C would run on into the
// text after it and its argument would go to the next directive, shifting
// every argument after it.
constexpr char16_t kWidePrintConversionChars[] = u"CS";

// Relies on FillFormatConversionChars having run: with the list still zero, only C and S would
// match.
bool IsConversionChar(char16_t u) {
  for (const char16_t* c = gFormatConversionChars; *c; ++c)
    if (*c == u) return true;
  for (const char16_t* c = kWidePrintConversionChars; *c; ++c)
    if (*c == u) return true;
  return false;
}

// A double converted as the 64-bit processor does: truncated toward zero, the
// indefinite value for a NaN or a value out of range.
int64_t TruncateDouble(double d) {
  // These tests come before the cast because casting such a double to int64_t is undefined in C++.
  // The upper bound is 2^63 itself, which a double holds exactly, unlike INT64_MAX; -2^63 is still
  // in range, hence the strict comparison.
  if (std::isnan(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return INT64_MIN;
  return int64_t(d);
}

// The slot of the argument's own kind as a 64-bit integer.
int64_t TXFormatArgumentValue(const TXFormatArgument& a) {
  switch (a.kind) {
    case TXFormatArgument::kShort:
      return a.shortValue;
    case TXFormatArgument::kInt:
      return a.intValue;
    case TXFormatArgument::kLong:
      return a.longValue;
    case TXFormatArgument::kInt64:
      return a.int64Value;
    case TXFormatArgument::kUShort:
      return a.ushortValue;
    case TXFormatArgument::kUInt:
      return a.uintValue;
    case TXFormatArgument::kULong:
      return a.ulongValue;
    case TXFormatArgument::kUInt64:
      // Values from 2^63 up turn negative here but keep their bits, so ToUInt64 gets the original
      // back by casting again.
      return int64_t(a.uint64Value);
    case TXFormatArgument::kDouble:
      return TruncateDouble(a.doubleValue);
    case TXFormatArgument::kChar:
      return a.character;
    // Pointers and texts have no integer value and count as 0.
    default:
      return 0;
  }
}

}  // namespace

// The integer getters keep the low bits of the 64-bit value: an int of 70000 reads as the short
// 4464, and a double of -1.9 becomes -1 and reads as the unsigned int 4294967295.
int16_t TXFormatArgument::ToShort() const { return int16_t(TXFormatArgumentValue(*this)); }
int32_t TXFormatArgument::ToInt() const { return int32_t(TXFormatArgumentValue(*this)); }
int32_t TXFormatArgument::ToLong() const { return int32_t(TXFormatArgumentValue(*this)); }
int64_t TXFormatArgument::ToInt64() const { return TXFormatArgumentValue(*this); }
uint16_t TXFormatArgument::ToUShort() const { return uint16_t(TXFormatArgumentValue(*this)); }
uint32_t TXFormatArgument::ToUInt() const { return uint32_t(TXFormatArgumentValue(*this)); }
uint32_t TXFormatArgument::ToULong() const { return uint32_t(TXFormatArgumentValue(*this)); }

uint64_t TXFormatArgument::ToUInt64() const {
  // A double of 2^63 + 2048 leaves 2048 after the subtraction, and the top bit brings 2^63 back.
  // From 2^64 up the remainder is out of range too, and the result is 2^63.
  if (kind == kDouble && doubleValue >= 9223372036854775808.0) {
    // Above the signed range: convert the part below 2^63 and set the top bit.
    return uint64_t(TruncateDouble(doubleValue - 9223372036854775808.0)) | (uint64_t(1) << 63);
  }
  return uint64_t(TXFormatArgumentValue(*this));
}

double TXFormatArgument::ToDouble() const {
  switch (kind) {
    case kDouble:
      return doubleValue;
    // Converted straight from the unsigned slot, since the shared helper would make values from
    // 2^63 up negative.
    case kUInt64:
      return double(uint64Value);
    case kPointer:
    case kText:
      return 0;
    default:
      return double(TXFormatArgumentValue(*this));
  }
}

char16_t TXFormatArgument::ToChar() const {
  // The empty case is tested first so that GetAt isn't asked for a unit that doesn't exist.
  if (kind == kText) return text.IsEmpty() ? char16_t(0) : text.GetAt(size_t(0));
  return char16_t(TXFormatArgumentValue(*this));
}

const void* TXFormatArgument::ToPointer() const { return kind == kPointer ? pointer : nullptr; }
TXString TXFormatArgument::ToTXString() const { return kind == kText ? text : TXString(); }

// --- the formatter --------------------------------------------------------

CFormatString::CFormatString(const TXString& format) : fFormat(format) {}
CFormatString::~CFormatString() = default;

// Appends in call order, which is the order in which Format hands arguments to directives. The
// caller must fill the slot that matches the kind, as that is the slot read later.
TXFormatArgument& CFormatString::Add(int32_t kind) {
  fArguments.emplace_back();
  fArguments.back().kind = kind;
  return fArguments.back();
}

CFormatString& CFormatString::operator<<(int16_t value) {
  Add(TXFormatArgument::kShort).shortValue = value;
  return *this;
}
CFormatString& CFormatString::operator<<(int32_t value) {
  Add(TXFormatArgument::kInt).intValue = value;
  return *this;
}
CFormatString& CFormatString::operator<<(TXWinLong value) {
  Add(TXFormatArgument::kLong).longValue = value.value;
  return *this;
}
CFormatString& CFormatString::operator<<(int64_t value) {
  Add(TXFormatArgument::kInt64).int64Value = value;
  return *this;
}
// This and the int64_t form can both be defined only where the two are distinct types, so the cast
// picks the other overload and doesn't recurse.
CFormatString& CFormatString::operator<<(long long value) { return *this << int64_t(value); }
CFormatString& CFormatString::operator<<(uint16_t value) {
  Add(TXFormatArgument::kUShort).ushortValue = value;
  return *this;
}
CFormatString& CFormatString::operator<<(uint32_t value) {
  Add(TXFormatArgument::kUInt).uintValue = value;
  return *this;
}
CFormatString& CFormatString::operator<<(TXWinULong value) {
  Add(TXFormatArgument::kULong).ulongValue = value.value;
  return *this;
}
CFormatString& CFormatString::operator<<(uint64_t value) {
  Add(TXFormatArgument::kUInt64).uint64Value = value;
  return *this;
}
CFormatString& CFormatString::operator<<(unsigned long long value) { return *this << uint64_t(value); }
CFormatString& CFormatString::operator<<(double value) {
  Add(TXFormatArgument::kDouble).doubleValue = value;
  return *this;
}
CFormatString& CFormatString::operator<<(char value) {
  // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes 0x00E9, where a
  // signed char would give 0xFFE9.
  Add(TXFormatArgument::kChar).character = char16_t(static_cast<unsigned char>(value));
  return *this;
}
CFormatString& CFormatString::operator<<(char16_t value) {
  Add(TXFormatArgument::kChar).character = value;
  return *this;
}
CFormatString& CFormatString::operator<<(const void* value) {
  Add(TXFormatArgument::kPointer).pointer = value;
  return *this;
}
CFormatString& CFormatString::operator<<(const char* text) {
  TXFormatArgument& a = Add(TXFormatArgument::kText);
  // A null or empty text still keeps the argument added above, so later arguments stay matched to
  // their directives.
  if (text && *text) a.text = text;
  return *this;
}
CFormatString& CFormatString::operator<<(const char16_t* text) {
  TXFormatArgument& a = Add(TXFormatArgument::kText);
  if (text) a.text = text;
  return *this;
}
CFormatString& CFormatString::operator<<(const TXString& text) {
  Add(TXFormatArgument::kText).text = text;
  return *this;
}

void CFormatString::Expand(const TXString& spec, const TXFormatArgument& a) {
  using YDFC::Text::PrintOne;
  using YDFC::Text::SlotOf32;
  const char16_t* s = spec.GetData();
  size_t n = spec.GetLength();
  switch (a.kind) {
    case TXFormatArgument::kShort:
      // Sign-extended to 32 bits first, so -1 goes on as 0xFFFFFFFF; the unsigned short below is
      // widened with zeros, so 65535 goes on as 0x0000FFFF.
      fResult += PrintOne(s, n, SlotOf32(uint32_t(int32_t(a.shortValue))));
      break;
    case TXFormatArgument::kInt:
      fResult += TXString::FormatOne(spec, uint32_t(a.ToInt()));
      break;
    case TXFormatArgument::kLong:
      fResult += PrintOne(s, n, SlotOf32(uint32_t(a.longValue)));
      break;
    case TXFormatArgument::kUInt:
      fResult += PrintOne(s, n, SlotOf32(a.uintValue));
      break;
    case TXFormatArgument::kULong:
      fResult += PrintOne(s, n, SlotOf32(a.ulongValue));
      break;
    case TXFormatArgument::kInt64:
      fResult += PrintOne(s, n, uint64_t(a.int64Value));
      break;
    case TXFormatArgument::kUInt64:
      fResult += PrintOne(s, n, a.uint64Value);
      break;
    case TXFormatArgument::kUShort:
      fResult += PrintOne(s, n, SlotOf32(uint32_t(a.ushortValue)));
      break;
    case TXFormatArgument::kDouble:
      fResult += PrintOne(s, n, YDFC::Text::SlotOfDouble(a.doubleValue));
      break;
    case TXFormatArgument::kChar:
      // A bare %c or %s takes the character as it is. Other directives get its code: 'A' with %d
      // is printed from 65.
      if (spec == "%c" || spec == "%s")
        fResult += a.character;
      else
        fResult += TXString::FormatOne(spec, uint32_t(a.ToInt()));
      break;
    case TXFormatArgument::kPointer:
      fResult += PrintOne(s, n, uint64_t(reinterpret_cast<uintptr_t>(a.pointer)));
      break;
    case TXFormatArgument::kText:
      // The text goes in whole in place of the directive, so width and precision play no part:
      // "ab" with %5s adds just "ab".
      fResult += a.text;
      break;
    default:
      fResult += spec;
      break;
  }
}

// Starts from a cleared result and the first argument, so it can be called again, also after more
// arguments were added. A completed directive takes one argument, even with a * in it, and
// arguments left over are ignored.
TXString CFormatString::Format() {
  fResult.Clear();
  FillFormatConversionChars();
  enum { kTextState, kSpecState } state = kTextState;
  TXString spec;
  size_t next = 0;
  const char16_t* format = fFormat.GetData();
  const size_t length = fFormat.GetLength();
  for (size_t i = 0; i < length; ++i) {
    char16_t u = format[i];
    if (state == kTextState) {
      if (u == 0) break;
      if (u == u'%') {
        spec = u'%';
        state = kSpecState;
      } else {
        fResult += u;
      }
      continue;
    }
    // A blank, a second percent sign or the end cut the directive: what
    // was collected is kept as written and the cutting unit is dropped.
    if (u == 0 || u == u' ' || u == u'%') {
      // So "50%% of" gives "50% of", while "50% of" gives "50%of". The second percent sign doesn't
      // open a directive of its own: "%5%d" gives "%5d".
      fResult += spec;
      spec.Clear();
      state = kTextState;
      if (u == 0) break;
      continue;
    }
    spec += u;
    if (IsConversionChar(u)) {
      // With no argument left the directive stays as written: "%d and %d" with just 7 gives "7 and
      // %d".
      if (next < fArguments.size())
        Expand(spec, fArguments[next++]);
      else
        fResult += spec;
      spec.Clear();
      state = kTextState;
    }
  }
  // The format ended inside a directive, such as a trailing "%5", which is kept as written.
  if (state == kSpecState) fResult += spec;
  return fResult;
}

// --- one-call forms -------------------------------------------------------

namespace {
// The fold streams the arguments from left to right, so their order in the call is the order of
// the directives. The result is assigned only after Format has returned, so out may be the same
// string as format.
template <class... Args>
TXString& FormatInto(TXString& out, const TXString& format, Args... args) {
  CFormatString f(format);
  (f << ... << args);
  return out = f.Format();
}
}  // namespace

TXString& FormatWithText(TXString& out, const TXString& format, const char* text) {
  return FormatInto(out, format, text);
}
TXString& FormatWithTextAndShort(TXString& out, const TXString& format, const char* text, int16_t value) {
  return FormatInto(out, format, text, value);
}
TXString& FormatWithTwoTextsAndShort(TXString& out, const TXString& format, const char* text1, const char* text2,
                                     int16_t value) {
  return FormatInto(out, format, text1, text2, value);
}
TXString& FormatWithShort(TXString& out, const TXString& format, int16_t value) {
  return FormatInto(out, format, value);
}
TXString& FormatWithInt(TXString& out, const TXString& format, int32_t value) {
  return FormatInto(out, format, value);
}
TXString& FormatWithInt64(TXString& out, const TXString& format, int64_t value) {
  return FormatInto(out, format, value);
}
// The value is read through the pointer without a test, so it must not be null.
TXString& FormatDouble(TXString& out, const TXString& format, const double* value) {
  return FormatInto(out, format, *value);
}
