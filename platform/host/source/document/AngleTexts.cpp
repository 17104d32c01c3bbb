// The document's angle texts, as the host's dialogs show angles: degrees,
// minutes and seconds to the angle precision of program variable 120 (1
// decimal degrees, 2 minutes, 3 and 4 seconds, 5 and more seconds with that
// many decimals less four). Reading takes any of these forms, a leading
// sign, and a plain decimal number.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ISDK.h"
#include "document/Routines.h"
#include "services/ProgramVariables.h"
#include "text/HostText.h"

namespace ydhost {
namespace {

constexpr int16_t kAnglePrecision = 120;
constexpr char16_t kDegreeSign = 0xB0;

std::u16string Ascii16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Decimal degrees without trailing zeros (at most eight decimals).
std::string Decimal(double value) {
  std::string s = Fixed(value, 8);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::u16string FormatAngleText(double degrees, int precision) {
  if (!std::isfinite(degrees)) return u"0\u00B0";
  if (precision <= 1) return Ascii16(Decimal(degrees)) + kDegreeSign;
  const bool negative = degrees < 0;
  const int secondDecimals = precision > 4 ? std::min(precision - 4, 8) : 0;
  // Rounded once in the smallest unit shown, so 59.99" never shows as 60".
  const double unit = precision == 2 ? 60.0 : 3600.0 * std::pow(10.0, secondDecimals);
  const double total = std::round(std::fabs(degrees) * unit);
  std::string text = negative && total > 0 ? "-" : "";
  if (precision == 2) {
    const double d = std::floor(total / 60), m = total - d * 60;
    text += Fixed(d, 0) + "\xB0 " + Fixed(m, 0) + "'";
  } else {
    const double perDegree = unit, perMinute = unit / 60;
    const double d = std::floor(total / perDegree);
    const double m = std::floor((total - d * perDegree) / perMinute);
    const double s = (total - d * perDegree - m * perMinute) / (perMinute / 60);
    text += Fixed(d, 0) + "\xB0 " + Fixed(m, 0) + "' " + Fixed(s, secondDecimals) + "\"";
  }
  std::u16string out;
  for (unsigned char c : text) out += char16_t(c);  // the degree sign is Latin-1
  return out;
}

// One number and the mark after it; blanks around both are skipped.
bool NextPart(const std::u16string& text, size_t& at, double& value, char16_t& mark) {
  while (at < text.size() && text[at] == u' ') ++at;
  std::string digits;
  while (at < text.size() && ((text[at] >= u'0' && text[at] <= u'9') || text[at] == u'.')) digits += char(text[at++]);
  if (digits.empty() || digits == "." || digits.find('.') != digits.rfind('.')) return false;
  value = std::strtod(digits.c_str(), nullptr);
  while (at < text.size() && text[at] == u' ') ++at;
  mark = at < text.size() ? text[at] : 0;
  if (mark == kDegreeSign || mark == u'd' || mark == u'\'' || mark == u'"') ++at;
  else mark = 0;
  return true;
}

bool ParseAngleText(const std::u16string& text, double& degrees) {
  size_t at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  double parts[3] = {0, 0, 0};
  int next = 0;  // degrees, minutes, seconds in this order, each at most once
  while (true) {
    while (at < text.size() && text[at] == u' ') ++at;
    if (at == text.size()) break;
    double value = 0;
    char16_t mark = 0;
    if (!NextPart(text, at, value, mark)) return false;
    const int slot = mark == u'\'' ? 1 : mark == u'"' ? 2 : mark == 0 ? next : 0;
    if (slot < next || slot > 2) return false;
    if (slot > 0 && value >= 60) return false;
    parts[slot] = value;
    next = slot + 1;
    if (mark == 0) break;  // a bare number ends the text
  }
  while (at < text.size() && text[at] == u' ') ++at;
  if (next == 0 || at != text.size()) return false;
  const double v = parts[0] + parts[1] / 60 + parts[2] / 3600;
  if (!std::isfinite(v)) return false;
  degrees = negative ? -v : v;
  return true;
}

void InstallAngleTexts(Host& host) {
  using namespace YDFC::SDKOps;
  host.SDK().On<FormatAngle>([](double value, TXString& out) {
    SetText(out, FormatAngleText(value, int(ProgramNumber(kAnglePrecision))));
  });
  host.SDK().On<ParseAngle>([](const TXString& text, double& out) {
    double v = 0;
    if (!ParseAngleText(Text(text), v)) return false;
    out = v;
    return true;
  });
}

HostPart partAngleTexts("angle texts", &InstallAngleTexts);

}  // namespace
}  // namespace ydhost
