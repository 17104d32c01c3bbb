#pragma once
// Where a box lies against a camera's frustum and user clip planes.

#include <cstdint>

namespace Quorv {

struct Camera;

// Box classes: outside, inside, partly inside, and reaching the camera
// (crossing the near plane, or straddling every plane).
enum BoxClass : int32_t { kBoxOutside = 0, kBoxInside = 1, kBoxPartly = 2, kBoxReachesCamera = 3 };

// Classifies the box (centre, half size) against the camera's frustum planes
// and, when `testClipPlanes` is set or the frustum is suspended, against its
// clip planes. With a matrix the box is moved by it first; the moved half
// size (absolute values) is written back into `halfSize`.
int32_t ClassifyBox(const Camera& camera, const double* matrix, double center[3], double halfSize[3],
                    bool testClipPlanes);

}  // namespace Quorv
