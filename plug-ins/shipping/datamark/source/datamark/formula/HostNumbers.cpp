/*
 * Turns numbers into text and back through the host, and reads the host variables and unit
 * settings the formula code needs. Calls through gSDK check it first, so a missing host gives
 * false, an empty text or the caller's preset instead of a crash. Settings kept by the units
 * interface go through one helper that acquires and releases it. Style numbers choose the path:
 * the same 5, 6, 11 and 12 select the formatter, the precision variable and the unit scaling.
 */
#include "datamark/formula/HostNumbers.h"

#include <utility>

#include "HostRoutines.h"
#include "ISDK.h"
#include "IUnits.h"
#include "ModuleLink.h"
#include "ydfc/tools/StringConv.h"

namespace Datamark::Formula::HostNumbers {

// The host parses into a local, so on failure `out` keeps what the caller had in it. The other
// parsers here follow the same rule.
bool ParseNumber(uint8_t style, const TXString& text, double& out) {
  double value = 0;
  if (!gSDK || !gSDK->ParseNumber(style, text, value)) return false;
  out = value;
  return true;
}

TXString FormatNumber(uint8_t style, int16_t precision, double value) {
  TXString out;
  if (gSDK) gSDK->FormatNumber(style, precision, 0, value, out);
  return out;
}

TXString FormatInFieldStyle(uint8_t style, uint8_t accuracy, double value) {
  switch (style) {
    // Only these plain styles use `accuracy`; the dimension, angle, area and volume branches
    // ignore it.
    case 0: case 1: case 2: case 3: case 4: case 9: case 14: return FormatNumber(style, int16_t(accuracy), value);
    case 5: return YDFC::Tools::YDStringConv(value).GetDimensionText();
    case 6: return FormatAngle(value);
    case 11: return YDFC::Tools::YDStringConv(value).GetAreaText(false);
    case 12: return YDFC::Tools::YDStringConv(value).GetVolumeText();
    default: return TXString();
  }
}

bool ParseDimension(const TXString& text, double& out) {
  double value = 0;
  if (!gSDK || !gSDK->ParseDimension(text, value)) return false;
  out = value;
  return true;
}

TXString FormatDimension(double value) {
  TXString out;
  if (gSDK) gSDK->FormatDimension(value, out);
  return out;
}

bool ParseAngle(const TXString& text, double& out) {
  double value = 0;
  if (!gSDK || !gSDK->ParseAngle(text, value)) return false;
  out = value;
  return true;
}

TXString FormatAngle(double value) {
  TXString out;
  if (gSDK) gSDK->FormatAngle(value, out);
  return out;
}

bool ParseArea(const TXString& text, double& out) {
  double value = 0;
  if (!gSDK || !gSDK->ParseArea(text, &value)) return false;
  out = value;
  return true;
}

bool ParseVolume(const TXString& text, double& out) {
  double value = 0;
  if (!gSDK || !gSDK->ParseVolume(text, &value)) return false;
  out = value;
  return true;
}

template <class T>
T Variable(int16_t number, T preset) {
  T value = preset;
  // The host writes through this pointer, so T must have the width the host uses for that
  // variable.
  if (gSDK) gSDK->GetHostVariable(number, &value);
  return value;
}
// The template body lives in this source file, so a type used elsewhere needs its instantiation
// here or the link fails.
template int16_t Variable<int16_t>(int16_t, int16_t);
template int32_t Variable<int32_t>(int16_t, int32_t);
template double Variable<double>(int16_t, double);
template uint8_t Variable<uint8_t>(int16_t, uint8_t);

double UnitsPerInch() { return Variable<double>(152, 25.4); }

namespace {
template <class F>
auto WithUnits(F f, decltype(f(nullptr)) fallback) {
  // The interface is released before the answer is returned, so `f` must return a plain value,
  // nothing that points into the interface.
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IUnits, &out) != 0 || !out) return fallback;
  auto* units = static_cast<IHostUnits*>(out);
  auto answer = f(units);
  units->Release();
  return answer;
}
}  // namespace

int32_t DocumentAngleUnit() {
  return WithUnits(
      [](IHostUnits* units) {
        units->LoadFromDocument();
        return int32_t(units->GetAngleUnitCode());
      },
      0);
}

int32_t DefaultPrecision() {
  return WithUnits([](IHostUnits* units) { return units ? units->GetSetting162() : 0; }, 0);
}

int16_t DocumentPrecision(uint8_t style, int16_t fallback) {
  // The host variable that keeps the document's precision of each style.
  static const std::pair<uint8_t, int16_t> kPrecisionVariables[] = {{0, 169}, {5, 169}, {6, 120}, {11, 179}, {12, 183}};
  // Style 6 reads variable 120, while style 3 is not in the table and gives `fallback`. The
  // fallback is also the preset, so an unread variable gives it too.
  for (const auto& [s, variable] : kPrecisionVariables)
    if (s == style) return int16_t(Variable<int32_t>(variable, fallback));
  return fallback;
}

double ToDocumentUnits(uint8_t style, double value) {
  switch (style) {
    // This module scales a length with
    // YDStringConv::ScaleLengthByUnitFactor (x variable 152 / 25.4, / 12 when
    // variable 151 is 2); the string-conversion library declares no such
    // member and gives that very rule as LengthToDisplayUnits, which holds.
    case 5: return YDFC::Tools::LengthToDisplayUnits(value);
    case 11: return YDFC::Tools::YDStringConv::ScaleAreaByUnitFactor(value);
    case 12: return YDFC::Tools::YDStringConv::ScaleVolumeByUnitFactor(value);
    default: return value;
  }
}

}  // namespace Datamark::Formula::HostNumbers
