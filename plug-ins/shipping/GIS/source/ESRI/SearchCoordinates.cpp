/*
 * Turns typed text into at most two candidate places and keeps no state between calls. The text is
 * cut into parts, a number is read from the start of each, and the pair is then tried in both
 * orders against the valid ranges.
 */
#include "ESRI/SearchCoordinates.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ESRI {

namespace {

// The comma is a separator, so decimal commas fail: "48,2 16,3" makes four parts.
bool IsSeparator(char c) { return c == ' ' || c == ';' || c == ':' || c == ',' || c == '/' || c == '\\'; }

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A decimal number read from the start of the part in the C locale; what
// follows it is ignored, a letter E too ("16.37E" reads 16.37).
bool LeadingNumber(const std::string& part, double& value) {
  const char* first = part.data();
  const char* last = part.data() + part.size();
  // std::from_chars accepts a minus sign but no leading plus.
  if (first != last && *first == '+') ++first;
  double v = 0;
  const auto [end, error] = std::from_chars(first, last, v, std::chars_format::general);
  // std::from_chars also reads "inf" and "nan", hence the finite test.
  if (error != std::errc() || end == first || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

bool ParseCoordinatePair(const std::string& text, double& a, double& b) {
  std::vector<std::string> parts;
  std::string current;
  auto flush = [&]() {
    size_t s = 0, e = current.size();
    while (s < e && IsTrimmed(current[s])) ++s;
    while (e > s && IsTrimmed(current[e - 1])) --e;
    // Empty parts are dropped, so the comma and space in "48.2, 16.37" still give two parts.
    if (e > s) parts.push_back(current.substr(s, e - s));
    current.clear();
  };
  for (char c : text) {
    if (IsSeparator(c))
      flush();
    else
      current += c;
  }
  // The last part has no separator after it.
  flush();
  if (parts.size() != 2) return false;
  double x = 0, y = 0;
  if (!LeadingNumber(parts[0], x) || !LeadingNumber(parts[1], y)) return false;
  a = x;
  b = y;
  return true;
}

std::vector<STypedCoordinate> TypedCoordinateResults(const std::string& text) {
  std::vector<STypedCoordinate> out;
  double a = 0, b = 0;
  if (!ParseCoordinatePair(text, a, b)) return out;
  auto add = [&](int order, double lat, double lon) {
    // For 120 and 45 the first order fails on latitude 120, and only the swapped 45/120 is kept.
    if (std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0) out.push_back({order, lat, lon});
  };
  add(1, a, b);
  add(2, b, a);
  return out;
}

}  // namespace ESRI
