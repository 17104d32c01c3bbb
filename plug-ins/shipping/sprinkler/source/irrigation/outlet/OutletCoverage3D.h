// The outlet's coverage in 3D ("Show Coverage 3D"): the spray's trajectory
// from the nozzle to the edge of the coverage, turned over an arc as one
// sweep, or lofted between the profiles that stand on a strip's outline.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Data {
class CDataOutlet;
}

namespace Irrigation::Extensions {

// Two profiles a strip's loft joins, with the loft's two flags.
struct SStripJoin {
  size_t a, b;
  bool flag1, flag2;
};

// The rise factor of the trajectory for "Nozzle Trajectory" (degrees; 0
// stands for 25).
double TrajectorySlope(double trajectory);
// A new polygon of the trajectory of that reach, cut by the host into 16
// segments per curve; null when the host made none. The caller owns it.
KDObjectHandle MakeTrajectoryProfile(double reach, double slope);
// The points (outlet frame) a strip pattern's profiles reach, and the joins
// between them; empty for an arc.
std::vector<YDFC::Math::YDPoint2D> StripProfilePoints(int32_t pattern, double w, double l,
                                                      std::vector<SStripJoin>& joins);
// A profile stood up and turned to face a point of the coverage.
std::vector<YDFC::Math::YDPoint3D> StandProfile(const YDFC::Math::YDPolygon2D& profile,
                                                const YDFC::Math::YDPoint2D& toward);
// Draws the design or calculated coverage in 3D into the outlet being
// regenerated; the sweep (or the last loft) goes into the class.
void DrawCoverage3D(KDObjectHandle outlet, Data::CDataOutlet& data, bool design, int32_t classKind);

}  // namespace Irrigation::Extensions
