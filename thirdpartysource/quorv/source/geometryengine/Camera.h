#pragma once
// The engine core's camera record as the tessellation order reads it: view
// and projection matrices (column-major), eye position, view direction and
// the projection type.

#include <algorithm>
#include <cstdint>

namespace Quorv {

struct Camera {
    double fViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double fProjectionMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double fEye[3] = {0, 0, 0};
    double fViewDirection[3] = {0, 0, -1};
    int32_t fProjectionType = 0;  // 1: the perspective scoring of the tessellation order

    bool SameView(const Camera& other) const
    {
        return std::equal(fViewMatrix, fViewMatrix + 16, other.fViewMatrix);
    }
};

}  // namespace Quorv
