#include "data/Hydraulics.h"

#include <cmath>

#include "data/IrrigationUnits.h"

namespace Irrigation::Data {

namespace {
// Hazen-Williams in L/min, mm and kPa: h = K * Q^1.85 / (C^1.85 * D^4.8655) * L.
constexpr double kFrictionConstant = 59614.80313735355;
// Velocity in m/s of Q L/min through D mm.
constexpr double kVelocityConstant = 21.215650459977585;
// kPa per mm of water.
constexpr double kElevationConstant = 0.009794717541240146;
}  // namespace

double CalcFrictionLoss(double flow, double insideDiameter, double length, double coefficient) {
  if (IsNearlyZero(coefficient) || IsNearlyZero(insideDiameter) || !(flow > 0) || IsNearlyZero(flow)) return 0;
  double numerator = std::pow(flow, 1.85) * kFrictionConstant;
  double denominator = std::pow(insideDiameter, 4.8655) * std::pow(coefficient, 1.85);
  return numerator / denominator * length;
}

double CalcElevationPressureChange(double rise) {
  if (IsNearlyZero(rise)) return 0;
  return 0 - rise * kElevationConstant;
}

double CalcVelocity(double flow, double insideDiameter) {
  if (IsNearlyZero(insideDiameter)) return 0;
  return flow * kVelocityConstant / (insideDiameter * insideDiameter);
}

double CalcDiameterForVelocity(double flow, double velocity) {
  if (IsNearlyZero(velocity)) return 0;
  double t = flow * kVelocityConstant / velocity;
  return t > 0 && !IsNearlyZero(t) ? std::sqrt(t) : 0;
}

}  // namespace Irrigation::Data
