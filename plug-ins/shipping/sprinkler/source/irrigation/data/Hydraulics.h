// The pipe formulas every pressure loss of the module follows, in internal
// units: flow in L/min, diameters and lengths in mm, pressure in kPa,
// velocity in m/s.
#pragma once

namespace Irrigation::Data {

// Hazen-Williams friction loss of a length of pipe; 0 without flow,
// diameter or coefficient.
double CalcFrictionLoss(double flow, double insideDiameter, double length, double coefficient);
// The pressure change of a rise (end elevation minus start elevation).
double CalcElevationPressureChange(double rise);
double CalcVelocity(double flow, double insideDiameter);
double CalcDiameterForVelocity(double flow, double velocity);

}  // namespace Irrigation::Data
