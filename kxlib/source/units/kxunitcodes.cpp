// Unit codes and their factors relative to the inch.
#include <cmath>

#include "HostRoutines.h"
#include "HostUnits.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxunit.h"

namespace {

// Units per inch of the length codes 1 to 9; squares and cubes are taken of
// these stored values at run time.
constexpr double kLength[10] = {
    -1.0, 25400.0, 25.4, 2.54, 0.0254, 2.54e-5, 1.0, 0.08333333333333333, 0.027777777777777776, 1.57828282828283e-5};

double Cube(double v) { return v * v * v; }

// 0.9999 <= b / a < 1.00001 for a factor b of a code.
bool Matches(double b, double a) {
  // Codes without a factor yield -1.0, so they drop out here, and so does a NaN.
  if (!(b > 0)) return false;
  double r = b / a;
  // The window is ten times wider below 1 than above: with a = 25.4, a factor of 25.398 matches
  // (ratio 0.99992), while 25.401 does not (ratio 1.00004).
  return r >= 0.9999 && r < 1.00001;
}

template <class Factor>
int32_t FirstMatch(double a, int32_t last, Factor factor) {
  if (!(a > 0)) return -1;
  // Codes are tried in ascending order and the lowest match wins. Volume codes 1 and 3 share one
  // factor, so a look-up of 0.016387064 gives 1.
  for (int32_t code = 1; code <= last; ++code)
    if (Matches(factor(code), a)) return code;
  return -1;
}

}  // namespace

// Codes outside 1 to 9 give -1.0, which callers must test before calculating with it.
double kx_length_unit_factor(int32_t code) { return code >= 1 && code <= 9 ? kLength[code] : -1.0; }

double kx_area_unit_factor(int32_t code) {
  // 0.0254 * 0.0254 is 0.00064516, so code 10 gives 6.4516e-6 and code 11 gives 6.4516e-8.
  if (code == 10) return kLength[4] * kLength[4] / 100.0;
  if (code == 11) return kLength[4] * kLength[4] / 10000.0;
  double f = kx_length_unit_factor(code);
  // The -1.0 of an unknown code is passed on unsquared; squared it would become 1.0, a valid
  // factor.
  return f > 0 ? f * f : f;
}

double kx_volume_unit_factor(int32_t code) {
  switch (code) {
    case 1:
    case 3: return Cube(2.54) / 1000.0;
    case 2: return Cube(0.0254);
    case 4: return Cube(2.54);
    case 5: return Cube(25.4);
    case 6: return Cube(2.54) / 1000.0 / 3.78541178;
    case 7: return 1.0;
    case 8: return Cube(1.0 / 12.0);
    case 9: return Cube(1.0 / 36.0);
    default: return -1.0;
  }
}

int32_t kx_length_unit_code(const double& unitsPerInch) {
  return FirstMatch(unitsPerInch, 9, [](int32_t c) { return kLength[c]; });
}

int32_t kx_area_unit_code(const double& unitsPerSquareInch) {
  return FirstMatch(unitsPerSquareInch, 11, [](int32_t c) {
    if (c >= 10) return kx_area_unit_factor(c);
    return kLength[c] > 0 ? kLength[c] * kLength[c] : 0.0;
  });
}

int32_t kx_volume_unit_code(const double& unitsPerCubicInch) {
  return FirstMatch(unitsPerCubicInch, 9, [](int32_t c) { return kx_volume_unit_factor(c); });
}

int32_t kx_document_length_unit_code() {
  HostUnitsRecord units;
  // Without gSDK the record is used just as it was constructed.
  if (gSDK) gSDK->GetUnitsRecord(units);
  return kx_length_unit_code(units.unitsPerInch);
}

double kx_document_units_value() {
  HostUnitsRecord units;
  if (gSDK) gSDK->GetUnitsRecord(units);
  return units.unitLengthMM;
}

void kx_snap_units_per_inch(double& x) {
  struct Rule {
    double low, high, value;
  };
  // The bounds are exclusive and the ranges do not overlap. 25.39 becomes 25.4, while 12.0 lies in
  // no range and stays as it is.
  static const Rule kRules[] = {{0.99, 1.001, 1.0},         {2.53, 2.55, 2.54},       {25.3, 25.5, 25.4},
                                {0.253, 0.255, 0.254},      {0.0253, 0.0255, 0.0254}, {2.53e-5, 2.55e-5, 2.54e-5}};
  for (const Rule& r : kRules)
    if (x > r.low && x < r.high) {
      x = r.value;
      return;
    }
}
