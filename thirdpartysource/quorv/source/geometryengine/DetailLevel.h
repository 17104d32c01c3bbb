#pragma once
// The detail level a camera needs of a mesh, from the size in pixels its box
// projects to against the mesh's level thresholds.

#include <cstdint>

namespace Quorv {

struct Camera;
class Mesh;
struct OctNodeCulling;

struct DetailChoice {
    bool fCulled = false;
    uint64_t fLevel = 0;
};

// `record` holds the camera's projection x view and viewport as the culling
// pass stored them; `transform` is the instance's (null: identity).
DetailChoice ChooseDetailLevel(const Camera& camera, const OctNodeCulling& record, const double center[3],
                               const double halfSize[3], const double* transform, const Mesh& mesh);

// The resolution a textured mesh's texture needs for the camera record: the
// mesh's counters move (high past 48 pixels per point, medium past the last
// text greeking threshold, else both count down) and the answer is the
// resolution to ask for, 96, 24 or 0, or -1 when `current` (the texture's
// resolution level, 0 for none) already is what the counters say. The size
// on screen is the larger side of the rectangle the mesh box's corners
// project to. Nothing streams textures here: callers take the answer as
// advice and the counters are what a visit leaves behind.
int32_t ChooseTextureLevel(Mesh& mesh, const double* transform, const OctNodeCulling* record, double pointSize,
                           int32_t current);

}  // namespace Quorv
