// The pipe formulas against their exact values, against the SI and the
// handbook forms of Hazen-Williams, and against one pipe solved by EPANET.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "EpanetFolder.h"
#include "data/Hydraulics.h"

namespace {

using namespace Irrigation::Data;
namespace fs = std::filesystem;

// kPa per metre of water, the module's elevation constant.
constexpr double kKPaPerMetre = 9.794717541240146;

// Calls the pipe formulas directly, with flow in L/min and diameter and length in millimetres, and
// gets friction loss in kPa. The comparison tests convert units on either side and scale the
// tolerance to the reference value. The last one runs node through EpanetHeadLoss and deletes the
// run folder once its cases are done.
TEST(Hydraulics, ExactValuesAndGuards) {
  EXPECT_NEAR(CalcFrictionLoss(10, 20, 1000, 150), 0.185962, 5e-7);
  EXPECT_NEAR(CalcVelocity(10, 20), 0.530391, 5e-7);
  // Zero, negative or NaN flow and a zero diameter or coefficient must give exactly 0, not NaN or
  // infinity.
  EXPECT_EQ(CalcFrictionLoss(0, 20, 1000, 150), 0.0);
  EXPECT_EQ(CalcFrictionLoss(-5, 20, 1000, 150), 0.0);
  EXPECT_EQ(CalcFrictionLoss(NAN, 20, 1000, 150), 0.0);
  EXPECT_EQ(CalcFrictionLoss(10, 0, 1000, 150), 0.0);
  EXPECT_EQ(CalcFrictionLoss(10, 20, 1000, 0), 0.0);
  EXPECT_LT(CalcFrictionLoss(10, 20, -1000, 150), 0.0);  // the length is not checked
  EXPECT_EQ(CalcVelocity(10, 0), 0.0);
  // Velocity keeps the sign of the flow, unlike friction loss, which is 0 for negative flow.
  EXPECT_LT(CalcVelocity(-10, 20), 0.0);
  EXPECT_DOUBLE_EQ(CalcElevationPressureChange(1000), -9.794717541240146);
  EXPECT_GT(CalcElevationPressureChange(-1000), 0.0);
  EXPECT_EQ(CalcElevationPressureChange(0), 0.0);
  EXPECT_EQ(CalcDiameterForVelocity(10, 0), 0.0);
  EXPECT_EQ(CalcDiameterForVelocity(-10, 1), 0.0);
  for (double q : {0.5, 10.0, 250.0})
    for (double d : {12.0, 26.6446, 150.0}) EXPECT_NEAR(CalcDiameterForVelocity(q, CalcVelocity(q, d)), d, d * 1e-12);
  // Flow and coefficient take the exponent 1.85, the diameter 4.8655.
  EXPECT_NEAR(CalcFrictionLoss(20, 20, 1000, 150) / CalcFrictionLoss(10, 20, 1000, 150), std::pow(2.0, 1.85), 1e-12);
  // Doubling the diameter divides the loss by about 29.2.
  EXPECT_NEAR(CalcFrictionLoss(10, 40, 1000, 150) / CalcFrictionLoss(10, 20, 1000, 150), std::pow(2.0, -4.8655),
              1e-12);
  EXPECT_NEAR(CalcFrictionLoss(10, 20, 1000, 75) / CalcFrictionLoss(10, 20, 1000, 150), std::pow(2.0, 1.85), 1e-12);
}

TEST(Hydraulics, FrictionWithinTwoAndAHalfPercentOfTheSIForm) {
  for (double q : {2.0, 10.0, 60.0, 250.0, 1000.0})
    for (double d : {12.0, 25.0, 50.0, 100.0, 150.0})
      for (double c : {100.0, 130.0, 150.0}) {
        double lengthM = 100;
        // 10 L/min becomes 0.000167 m³/s, and 20 mm becomes 0.02 m.
        double qm3s = q / 60000.0, dm = d / 1000.0;
        double hm = 10.67 * lengthM * std::pow(qm3s, 1.852) / (std::pow(c, 1.852) * std::pow(dm, 4.8704));
        double ours = CalcFrictionLoss(q, d, lengthM * 1000, c) / kKPaPerMetre;
        // The exponents differ slightly (1.85 against 1.852, 4.8655 against 4.8704), so the gap
        // changes with pipe and flow and needs a relative tolerance.
        EXPECT_NEAR(ours, hm, hm * 0.025) << q << " L/min, " << d << " mm, C " << c;
      }
}

TEST(Hydraulics, FrictionWithinOneAndAHalfPercentOfTheHandbookForm) {
  for (double gpm : {1.0, 5.0, 20.0, 100.0, 250.0})
    for (double inch : {0.5, 1.0, 2.0, 4.0, 6.0})
      for (double c : {100.0, 140.0, 150.0}) {
        double feetPer100 = 0.2083 * std::pow(100 / c, 1.852) * std::pow(gpm, 1.852) / std::pow(inch, 4.8655);
        double psi = feetPer100 * 0.433;
        // The handbook loss is per 100 feet, so the length is 30480 mm; the last divisor turns kPa
        // into psi.
        double ours = CalcFrictionLoss(gpm * 3.785411784, inch * 25.4, 100 * 304.8, c) / 6.894757293168361;
        EXPECT_NEAR(ours, psi, psi * 0.015) << gpm << " gpm, " << inch << " in, C " << c;
      }
}

// EPANET's head loss of one pipe, in metres; NaN when it cannot run.
double EpanetHeadLoss(double flow, double diameter, double lengthM, double c) {
  // Called for each case, but npm runs only while no install is found.
  const fs::path run = sprinkler_tests::EpanetRunFolder({"solve.mjs"});
  if (run.empty()) return NAN;
  char args[200];
  std::snprintf(args, sizeof args, " %.10g %.10g %.10g %.10g", flow, diameter, lengthM, c);
  // Node looks for packages in the working folder and its parents, so it finds an install in
  // either place.
  std::string command = "cd '" + run.string() + "' && node solve.mjs" + args + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return NAN;
  char buffer[64] = {};
  // One byte stays zero, so strtod gets a terminated string.
  size_t n = fread(buffer, 1, sizeof buffer - 1, p);
  int status = pclose(p);
  // A failed script or empty output becomes NaN, never a head loss of 0.
  return status == 0 && n ? std::strtod(buffer, nullptr) : NAN;
}

TEST(Hydraulics, OnePipeSolvedByEpanetAgreesWithinTwoAndAHalfPercent) {
  struct Case {
    double flow, diameter, lengthM, c;
  } cases[] = {{10, 20, 1, 150}, {100, 40, 50, 140}, {600, 100, 250, 120}};
  for (const Case& k : cases) {
    // For the first case, 0.185962 kPa / 9.7947 gives about 0.01899 m of head to compare with
    // EPANET's.
    double epanet = EpanetHeadLoss(k.flow, k.diameter, k.lengthM, k.c);
    ASSERT_FALSE(std::isnan(epanet)) << "node and epanet-js are needed";
    double ours = CalcFrictionLoss(k.flow, k.diameter, k.lengthM * 1000, k.c) / kKPaPerMetre;
    EXPECT_NEAR(ours, epanet, epanet * 0.025) << k.flow << " L/min through " << k.diameter << " mm";
  }
  // Removed after the loop because the cases share this folder.
  sprinkler_tests::RemoveEpanetRunFolder();
}

}  // namespace
