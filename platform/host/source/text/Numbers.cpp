// Numbers as texts in the host's number styles, and the host's number
// parser (routine 367), which also evaluates plain arithmetic: numbers,
// + - * /, unary signs and parentheses. It is a calculator, not a script
// engine: no names, no calls, nothing but those characters is accepted.
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "services/ProgramVariables.h"
#include "text/HostText.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

// Narrow ASCII form of a text; false for anything else (the degree sign
// becomes 'd').
bool Narrow(const TXString& text, std::string& out) {
  out.clear();
  for (char16_t c : Text(text)) {
    if (c == 0xB0)
      out += 'd';
    else if (c == 0xB5)
      out += 'u';  // micro
    else if (c == 0xB2 || c == 0xB3)
      out += char('2' + (c - 0xB2));  // squared, cubed
    else if (c < 0x80)
      out += char(c);
    else
      return false;
  }
  size_t b = out.find_first_not_of(" \t");
  size_t e = out.find_last_not_of(" \t");
  out = b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
  return true;
}

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Fixed(double value, int decimals, bool trim) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string s = buffer;
  if (trim && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

// A decimal number that fills [p, end): sign, digits, point, exponent.
bool Decimal(const std::string& s, double& v) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(v);
}

// "3", "1/2", "3 1/2", "-3 1/2".
bool Fraction(const std::string& s, double& v) {
  if (Decimal(s, v)) return true;
  size_t slash = s.find('/');
  if (slash == std::string::npos) return false;
  std::string left = s.substr(0, slash), right = s.substr(slash + 1);
  double whole = 0, num = 0, den = 0;
  size_t space = left.find_last_of(' ');
  bool negative = false;
  if (space != std::string::npos) {
    if (!Decimal(left.substr(0, left.find_first_of(' ')), whole)) return false;
    left = left.substr(space + 1);
    negative = whole < 0 || s[0] == '-';
  } else if (!left.empty() && left[0] == '-') {
    negative = true;
    left = left.substr(1);
  }
  if (!Decimal(left, num) || !Decimal(right, den) || den == 0 || num < 0 || den < 0) return false;
  v = std::fabs(whole) + num / den;
  if (negative) v = -v;
  return std::isfinite(v);
}

std::string Blankless(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Feet and inches in millimetres: 5'6", 5' 6", 5'-6 1/2", 5'6; the sign of
// the feet holds for the whole length.
bool FeetInches(const std::string& s, double& v) {
  size_t mark = s.find('\'');
  if (mark == std::string::npos || mark == 0) return false;
  std::string feet = Blankless(s.substr(0, mark)), inches = Blankless(s.substr(mark + 1));
  if (inches.empty()) return false;
  if (inches[0] == '-') inches = Blankless(inches.substr(1));
  if (!inches.empty() && inches.back() == '"') inches = Blankless(inches.substr(0, inches.size() - 1));
  double f = 0, i = 0;
  if (!Decimal(feet, f) || inches.empty() || inches[0] == '-' || !Fraction(inches, i)) return false;
  v = (std::fabs(f) * 12 + i) * 25.4;
  if (feet[0] == '-') v = -v;
  return std::isfinite(v);
}

// The size of one document length unit in millimetres.
double DocumentUnitMillimetres() {
  double perInch = ProgramNumber(152);
  return perInch > 0 ? 25.4 / perInch : 1.0;
}

// A length with an optional unit mark, in millimetres; without a mark the
// number is in the document's length unit.
bool Dimension(const std::string& s, double& v) {
  if (FeetInches(s, v)) return true;
  static const struct {
    const char* mark;
    double mm;
  } kMarks[] = {{"mm", 1},    {"cm", 10},    {"km", 1e6},       {"um", 0.001},     {"m", 1000},   {"in", 25.4},
                {"\"", 25.4}, {"ft", 304.8}, {"'", 304.8},      {"yd", 914.4},     {"mi", 1609344}};
  for (const auto& m : kMarks) {
    size_t n = std::strlen(m.mark);
    if (s.size() > n && s.compare(s.size() - n, n, m.mark) == 0) {
      std::string number = s.substr(0, s.size() - n);
      number.erase(number.find_last_not_of(' ') + 1);
      if (!Fraction(number, v)) return false;
      v *= m.mm;
      return true;
    }
  }
  if (!Fraction(s, v)) return false;
  v *= DocumentUnitMillimetres();
  return true;
}

// An area or volume with the mark of its unit, read in the document's
// length unit squared or cubed; without a mark the number as it stands.
bool Measure(const std::string& s, int power, double& v) {
  static const struct {
    const char* mark;
    int power;
    double mm;  // of the unit, to that power
  } kMarks[] = {{"sq in", 2, 645.16},      {"sq ft", 2, 92903.04},     {"sq yd", 2, 836127.36},
                {"sq mi", 2, 2.589988110336e12}, {"ac", 2, 4046856422.4}, {"um2", 2, 1e-6},
                {"mm2", 2, 1},             {"cm2", 2, 100},            {"km2", 2, 1e12},
                {"m2", 2, 1e6},            {"ha", 2, 1e10},            {"cu in", 3, 16387.064},
                {"cu ft", 3, 28316846.592}, {"cu yd", 3, 764554857.984}, {"gal", 3, 3785411.784},
                {"mm3", 3, 1},             {"cm3", 3, 1000},           {"m3", 3, 1e9},
                {"l", 3, 1e6}};
  for (const auto& m : kMarks) {
    const size_t n = std::strlen(m.mark);
    if (m.power != power || s.size() <= n || s.compare(s.size() - n, n, m.mark) != 0) continue;
    std::string number = s.substr(0, s.size() - n);
    number.erase(number.find_last_not_of(' ') + 1);
    if (!Fraction(number, v)) return false;
    v *= m.mm / std::pow(DocumentUnitMillimetres(), power);
    return true;
  }
  return Fraction(s, v);
}

// The calculator of routine 367.
class Calculator {
 public:
  explicit Calculator(const std::string& s) : fText(s) {}
  bool Run(double& out) {
    double v = 0;
    if (!Sum(v, 0)) return false;
    Skip();
    if (fPos != fText.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

 private:
  static constexpr int kMaxDepth = 64;
  void Skip() {
    while (fPos < fText.size() && fText[fPos] == ' ') ++fPos;
  }
  bool Sum(double& v, int depth) {
    if (!Product(v, depth)) return false;
    for (;;) {
      Skip();
      if (fPos >= fText.size() || (fText[fPos] != '+' && fText[fPos] != '-')) return true;
      char op = fText[fPos++];
      double r = 0;
      if (!Product(r, depth)) return false;
      v = op == '+' ? v + r : v - r;
    }
  }
  bool Product(double& v, int depth) {
    if (!Unary(v, depth)) return false;
    for (;;) {
      Skip();
      if (fPos >= fText.size() || (fText[fPos] != '*' && fText[fPos] != '/')) return true;
      char op = fText[fPos++];
      double r = 0;
      if (!Unary(r, depth)) return false;
      if (op == '/' && r == 0) return false;
      v = op == '*' ? v * r : v / r;
    }
  }
  bool Unary(double& v, int depth) {
    if (depth > kMaxDepth) return false;
    Skip();
    if (fPos < fText.size() && (fText[fPos] == '-' || fText[fPos] == '+')) {
      char op = fText[fPos++];
      if (!Unary(v, depth + 1)) return false;
      if (op == '-') v = -v;
      return true;
    }
    if (fPos < fText.size() && fText[fPos] == '(') {
      ++fPos;
      if (!Sum(v, depth + 1)) return false;
      Skip();
      if (fPos >= fText.size() || fText[fPos] != ')') return false;
      ++fPos;
      return true;
    }
    size_t start = fPos;
    while (fPos < fText.size() && (std::isdigit(static_cast<unsigned char>(fText[fPos])) || fText[fPos] == '.')) ++fPos;
    if (fPos < fText.size() && (fText[fPos] == 'e' || fText[fPos] == 'E')) {
      size_t save = fPos++;
      if (fPos < fText.size() && (fText[fPos] == '+' || fText[fPos] == '-')) ++fPos;
      size_t digits = fPos;
      while (fPos < fText.size() && std::isdigit(static_cast<unsigned char>(fText[fPos]))) ++fPos;
      if (fPos == digits) fPos = save;
    }
    return fPos > start && Decimal(fText.substr(start, fPos - start), v);
  }

  const std::string& fText;
  size_t fPos = 0;
};

bool ParseStyle(int16_t style, const TXString& text, double& value) {
  std::string s;
  if (!Narrow(text, s) || s.empty()) return false;
  double v = 0;
  bool ok = false;
  switch (style) {
    case 4:
      ok = Fraction(s, v);
      break;
    case 5:
      ok = Dimension(s, v);
      break;
    case 11:
    case 12:
      ok = Measure(s, style == 11 ? 2 : 3, v);
      break;
    case 6:
      if (!s.empty() && s.back() == 'd') s.pop_back();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      ok = Decimal(s, v);
      break;
    default:
      // Plain and general numbers; a common fraction ("3/4") reads too.
      ok = Fraction(s, v);
      break;
  }
  if (ok) value = v;
  return ok;
}

// A common fraction of denominator up to 64 when the value is one.
std::string FractionText(double value) {
  double magnitude = std::fabs(value);
  double whole = std::floor(magnitude);
  double part = magnitude - whole;
  for (int den : {2, 3, 4, 8, 16, 32, 64}) {
    double num = std::round(part * den);
    if (num > 0 && num < den && std::fabs(part - num / den) < 1e-6) {
      std::string s = value < 0 ? "-" : "";
      if (whole > 0) s += Fixed(whole, 0, false) + " ";
      return s + Fixed(num, 0, false) + "/" + std::to_string(den);
    }
  }
  return Fixed(value, 6, true);
}

// A number in a host style: the plain style (0) and the general ones with
// the precision's decimals, trailing zeros dropped; fractions (4) as a
// common fraction where the value is one; angles (6) by their format code.
void FormatStyle(int16_t style, int16_t precision, int16_t, double value, TXString& out) {
  int p = precision < 0 ? 0 : (precision > 15 ? 15 : precision);
  std::string s;
  if (std::isnan(value)) {
    s = "NaN";
  } else if (std::isinf(value)) {
    s = value < 0 ? "-Inf" : "Inf";
  } else {
    switch (style) {
      case 4:
        s = FractionText(value);
        break;
      case 6: {
        // The precision is a format code: p + 4 gives p decimals; 1 to 3
        // whole degrees.
        int decimals = precision >= 4 ? precision - 4 : 0;
        s = Fixed(value, decimals > 15 ? 15 : decimals, false) + "d";
        SetText(out, Ascii(s.substr(0, s.size() - 1)) + u"\u00B0");
        return;
      }
      default:
        s = Fixed(value, p, true);
        break;
    }
  }
  SetText(out, Ascii(s));
}

bool StringToNumber(uint8_t style, const TXString& text, double* value) {
  double v = 0;
  bool ok;
  if (style == 0) {
    std::string s;
    ok = Narrow(text, s) && !s.empty() && Calculator(s).Run(v);
  } else {
    ok = ParseStyle(style, text, v);
  }
  if (ok && value) *value = v;
  return ok;
}

void InstallNumbers(Host& host) {
  host.Routines().Set<YDFC::Routines::Info::StringToNumber>(&StringToNumber);
  host.SDK().On<YDFC::SDKOps::FormatNumber>(&FormatStyle);
  host.SDK().On<YDFC::SDKOps::ParseNumber>(&ParseStyle);
  // The dimension parser of typed lengths: marks, fractions and feet and
  // inches; a bare number is in the document's unit.
  host.SDK().On<YDFC::SDKOps::ParseDimension>([](const TXString& text, double& out) {
    std::string s;
    double v = 0;
    if (!Narrow(text, s) || s.empty() || !Dimension(s, v)) return false;
    out = v;
    return true;
  });
  host.SDK().On<YDFC::SDKOps::DocumentUnitInMillimetres>(&DocumentUnitMillimetres);
  // Plain reals: the whole text a decimal number; printed with up to ten
  // decimals, trailing zeros dropped.
  host.SDK().On<YDFC::SDKOps::ParseReal>([](const TXString& text, double& out) {
    std::string s;
    double v = 0;
    if (!Narrow(text, s) || !Decimal(s, v)) return false;
    out = v;
    return true;
  });
  host.SDK().On<YDFC::SDKOps::FormatReal>([](double value, TXString& out) {
    SetText(out, Ascii(Fixed(value, 10, true)));
  });
}

HostPart partNumbers("numbers", &InstallNumbers);

}  // namespace
}  // namespace ydhost
