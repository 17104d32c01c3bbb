#include "ydsdk/ydfc/tools/WidePrint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace YDFC::Text {

namespace {

constexpr size_t kBufferUnits = 1024;  // the print's buffer, terminator included
constexpr int kMaxPrecision = 2000;    // beyond this only zeros follow, past the 1023 units kept

// Output capped at the buffer: anything past 1023 units is cut.
class Out {
 public:
  void Put(char16_t u, size_t count = 1) {
    while (count-- && fText.size() < kBufferUnits - 1) fText.push_back(u);
  }
  void Put(const std::string& ascii) {
    for (char c : ascii) Put(char16_t(static_cast<unsigned char>(c)));
  }
  TXString Done() {
    // The units taken are those before the first zero unit.
    size_t zero = fText.find(char16_t(0));
    if (zero != std::u16string::npos) fText.resize(zero);
    return TXString(fText.c_str());
  }

 private:
  std::u16string fText;
};

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int precision = -1;
  enum Length { kNone, kHH, kH, kL, kLL, kBigL, kJ, kZ, kT, kW, kI, kI32, kI64 } length = kNone;
  char16_t conversion = 0;
};

int ReadNumber(const char16_t* s, size_t n, size_t& i) {
  long long v = 0;
  while (i < n && s[i] >= u'0' && s[i] <= u'9') {
    if (v < 1000000000) v = v * 10 + (s[i] - u'0');
    ++i;
  }
  return int(v);
}

// False when the directive is not one the print understands, or asks
// for a value the argument list does not hold ('*').
bool Parse(const char16_t* s, size_t n, Spec& spec) {
  size_t i = 0;
  if (n < 2 || s[i++] != u'%') return false;
  for (; i < n; ++i) {
    char16_t c = s[i];
    if (c == u'-') spec.left = true;
    else if (c == u'+') spec.plus = true;
    else if (c == u' ') spec.space = true;
    else if (c == u'#') spec.alt = true;
    else if (c == u'0') spec.zero = true;
    else break;
  }
  if (i < n && s[i] == u'*') return false;
  spec.width = ReadNumber(s, n, i);
  if (i < n && s[i] == u'.') {
    ++i;
    if (i < n && s[i] == u'*') return false;
    spec.precision = ReadNumber(s, n, i);
  }
  auto at = [&](const char16_t* text) {
    size_t k = 0;
    while (text[k] && i + k < n && s[i + k] == text[k]) ++k;
    if (text[k]) return false;
    i += k;
    return true;
  };
  if (at(u"hh")) spec.length = Spec::kHH;
  else if (at(u"h")) spec.length = Spec::kH;
  else if (at(u"ll")) spec.length = Spec::kLL;
  else if (at(u"l")) spec.length = Spec::kL;
  else if (at(u"L")) spec.length = Spec::kBigL;
  else if (at(u"j")) spec.length = Spec::kJ;
  else if (at(u"z")) spec.length = Spec::kZ;
  else if (at(u"t")) spec.length = Spec::kT;
  else if (at(u"w")) spec.length = Spec::kW;
  else if (at(u"I64")) spec.length = Spec::kI64;
  else if (at(u"I32")) spec.length = Spec::kI32;
  else if (at(u"I")) spec.length = Spec::kI;
  if (i + 1 != n) return false;
  spec.conversion = s[i];
  return true;
}

// Bits the integer conversion reads from the slot: 0 for a length letter
// the conversion does not take.
int IntegerBits(Spec::Length length) {
  switch (length) {
    case Spec::kHH:
      return 8;
    case Spec::kH:
      return 16;
    case Spec::kNone:
    case Spec::kL:  // a Windows long is 32 bits
    case Spec::kI32:
      return 32;
    case Spec::kLL:
    case Spec::kJ:
    case Spec::kZ:
    case Spec::kT:
    case Spec::kI:
    case Spec::kI64:
      return 64;
    default:
      return 0;
  }
}

std::string Flags(const Spec& spec) {
  std::string f = "%";
  if (spec.plus) f += '+';
  if (spec.space) f += ' ';
  if (spec.alt) f += '#';
  return f;
}

// Pads the body to the width: left-justified with blanks, or right-justified
// with blanks, or with zeros after the sign and the radix prefix.
void Pad(Out& out, const std::string& body, const Spec& spec, bool zeroPadding) {
  size_t pad = spec.width > 0 && size_t(spec.width) > body.size() ? size_t(spec.width) - body.size() : 0;
  if (spec.left) {
    out.Put(body);
    out.Put(u' ', pad);
    return;
  }
  if (!zeroPadding) {
    out.Put(u' ', pad);
    out.Put(body);
    return;
  }
  size_t head = 0;
  if (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) head = 1;
  if (body.size() >= head + 2 && body[head] == '0' && (body[head + 1] == 'x' || body[head + 1] == 'X')) head += 2;
  out.Put(body.substr(0, head));
  out.Put(u'0', pad);
  out.Put(body.substr(head));
}

std::string Print(const std::string& format, long long v) {
  char buffer[kMaxPrecision + 64];
  int n = std::snprintf(buffer, sizeof buffer, format.c_str(), v);
  return n > 0 ? std::string(buffer, size_t(std::min<int>(n, int(sizeof buffer) - 1))) : std::string();
}
std::string PrintUnsigned(const std::string& format, unsigned long long v) {
  char buffer[kMaxPrecision + 64];
  int n = std::snprintf(buffer, sizeof buffer, format.c_str(), v);
  return n > 0 ? std::string(buffer, size_t(std::min<int>(n, int(sizeof buffer) - 1))) : std::string();
}
std::string PrintReal(const std::string& format, double v) {
  std::string buffer(size_t(kMaxPrecision + 400), '\0');
  int n = std::snprintf(buffer.data(), buffer.size(), format.c_str(), v);
  if (n < 0) return std::string();
  buffer.resize(std::min(size_t(n), buffer.size() - 1));
  return buffer;
}

bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// The runtime's texts for infinities and NaNs: "inf", "nan", "nan(snan)" for
// a signalling NaN and "-nan(ind)" for the indefinite value.
std::string NonFinite(double v, uint64_t bits, const Spec& spec) {
  bool negative = bits >> 63;
  std::string text;
  if (std::isinf(v)) {
    text = "inf";
  } else if (bits == 0xFFF8000000000000ull) {
    text = "nan(ind)";
  } else if (!(bits & 0x0008000000000000ull)) {
    text = "nan(snan)";
  } else {
    text = "nan";
  }
  if (IsUpper(spec.conversion))
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (negative) return "-" + text;
  if (spec.plus) return "+" + text;
  if (spec.space) return " " + text;
  return text;
}

}  // namespace

uint64_t SlotOfDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TXString PrintOne(const char16_t* text, size_t length, uint64_t slot) {
  Spec spec;
  if (!Parse(text, length, spec)) return TXString(text, length, 1);
  Out out;
  int precision = std::min(spec.precision, kMaxPrecision);
  switch (spec.conversion) {
    case u'd':
    case u'i': {
      int bits = IntegerBits(spec.length);
      if (bits == 0) break;
      long long v = bits == 8    ? (long long)int8_t(slot)
                    : bits == 16 ? (long long)int16_t(slot)
                    : bits == 32 ? (long long)int32_t(uint32_t(slot))
                                 : (long long)int64_t(slot);
      std::string format = Flags(spec) + (precision >= 0 ? "." + std::to_string(precision) : "") + "lld";
      Pad(out, Print(format, v), spec, spec.zero && precision < 0);
      return out.Done();
    }
    case u'o':
    case u'u':
    case u'x':
    case u'X': {
      int bits = IntegerBits(spec.length);
      if (bits == 0) break;
      unsigned long long v = bits == 64 ? slot : slot & ((1ull << bits) - 1);
      std::string format = Flags(spec) + (precision >= 0 ? "." + std::to_string(precision) : "") + "ll" +
                           char(spec.conversion);
      Pad(out, PrintUnsigned(format, v), spec, spec.zero && precision < 0);
      return out.Done();
    }
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A': {
      if (spec.length != Spec::kNone && spec.length != Spec::kL && spec.length != Spec::kBigL) break;
      double v;
      std::memcpy(&v, &slot, sizeof v);
      if (!std::isfinite(v)) {
        Pad(out, NonFinite(v, slot, spec), spec, false);
        return out.Done();
      }
      // The runtime prints every hexadecimal digit of the mantissa when no
      // precision is given.
      if (precision < 0) precision = (spec.conversion == u'a' || spec.conversion == u'A') ? 13 : 6;
      std::string format = Flags(spec) + "." + std::to_string(precision) + char(spec.conversion);
      Pad(out, PrintReal(format, v), spec, spec.zero);
      return out.Done();
    }
    case u'c':
    case u'C': {
      bool narrow = spec.length == Spec::kH || spec.length == Spec::kHH ||
                    (spec.conversion == u'C' && spec.length != Spec::kL && spec.length != Spec::kW);
      char16_t unit = narrow ? char16_t(slot & 0xFF) : char16_t(slot & 0xFFFF);
      size_t pad = spec.width > 1 ? size_t(spec.width) - 1 : 0;
      if (!spec.left) out.Put(u' ', pad);
      out.Put(unit);
      if (spec.left) out.Put(u' ', pad);
      return out.Done();
    }
    case u'p': {
      if (spec.length != Spec::kNone) break;
      char digits[17];
      std::snprintf(digits, sizeof digits, "%016llX", (unsigned long long)slot);
      Spec plain = spec;
      Pad(out, digits, plain, false);
      return out.Done();
    }
    default:
      break;  // %s, %S and %n would read memory through the value
  }
  return TXString(text, length, 1);
}

TXString PrintDouble(const char16_t* spec, double value) {
  return PrintOne(spec, std::char_traits<char16_t>::length(spec), SlotOfDouble(value));
}

}  // namespace YDFC::Text

TXString TXString::FormatOne(const TXString& spec, uint32_t value) {
  return YDFC::Text::PrintOne(spec.GetData(), spec.GetLength(), YDFC::Text::SlotOf32(value));
}
