/*
 * Works on plain strings and numbers alone and keeps no state, so each function can be called in
 * any order. Refusal is part of the result: an empty string, false or no value tells the caller
 * not to go on.
 */
#include "ObjexaNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Objexa {

namespace {
std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes from 0x80 up become
  // where char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool SameIgnoringCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string DownloadExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return name.substr(dot, 4);
}

bool IsModelExtension(const std::string& extension) {
  static const char* const kModels[] = {".skp", ".dwg", ".ydx", ".3ds", ".dxf"};
  for (const char* m : kModels)
    if (SameIgnoringCase(extension, m)) return true;
  return false;
}

std::string SafeDownloadName(const std::string& suggested) {
  if (suggested.empty() || suggested.size() > 200) return {};
  if (suggested == "." || suggested == "..") return {};
  for (unsigned char c : suggested)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return {};
  // Refuses two dots in a row anywhere, so "a..b.skp" is turned down as a whole; names are never
  // repaired.
  if (suggested.find("..") != std::string::npos) return {};
  return suggested;
}

std::string SafeFileStem(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (out.size() >= 100) break;
    // Bytes from 0x80 up are kept so that UTF-8 letters survive, while "A.B/C" becomes "A_B_C".
    const bool keep = std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c >= 0x80;
    out += keep ? char(c) : '_';
  }
  return out.empty() ? "icon" : out;
}

bool IsWebAddress(const std::string& address) {
  const std::string l = Lower(address.substr(0, 8));
  return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

std::optional<double> NominalFitFactor(double nominal, const Box3& b) {
  double dx = 0, dy = 0, dz = 0;
  // An inverted box leaves all extents at 0, which leads to no factor below.
  if (!(b.minX > b.maxX || b.minY > b.maxY || b.minZ > b.maxZ)) {
    dx = b.maxX - b.minX;
    dy = b.maxY - b.minY;
    dz = b.maxZ - b.minZ;
  }
  const double geometry = std::max({dx, dy, dz});
  const double larger = std::max(std::fabs(nominal), std::fabs(geometry));
  // Above 0.1 the tolerance is a tenth of the larger size, otherwise a flat 0.1. Nominal 100
  // against geometry 95 agrees (5 <= 10); against 50 it does not, and the factor is 2.
  const bool agree = (std::fabs(nominal) > 0.1 && std::fabs(geometry) > 0.1)
                         ? std::fabs(nominal - geometry) <= 0.1 * larger
                         : std::fabs(nominal - geometry) <= 0.1;
  if (agree) return std::nullopt;
  // Geometry without extent, or no nominal size, cannot be scaled to fit.
  if (!(geometry > 0) || !(nominal > 0)) return std::nullopt;
  const double factor = nominal / geometry;
  if (!std::isfinite(factor) || factor <= 0) return std::nullopt;
  return factor;
}

std::string WithoutTrailingBlanks(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(0, end);
}

}  // namespace Objexa
