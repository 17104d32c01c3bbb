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

}  // namespace Quorv
