#pragma once
// The bounding geometry of an occlusion query: an octree node's box as eight
// corners and its triangles, the node's placement, and the vertex array and
// buffers the render engine makes for it. Destroying it releases the GL
// objects through the render engine of its systems object.

#include "gl/GLHeaders.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorv {

class Systems;

struct OcclusionQuery {
    explicit OcclusionQuery(Systems* systems) : fSystems(systems) {}
    ~OcclusionQuery();
    OcclusionQuery(const OcclusionQuery&) = delete;
    OcclusionQuery& operator=(const OcclusionQuery&) = delete;

    // The box's corners, (min x, min y, max z), (max x, min y, max z),
    // (min x, max y, max z), (max x, max y, max z), then the same with min z,
    // and its twelve triangles.
    void SetBox(const double min[3], const double max[3]);
    // The record as text at the current dump depth, the transform row by row
    // one level deeper.
    std::string Dump() const;

    std::vector<std::array<float, 3>> fVerts;
    std::vector<uint32_t> fIndices;
    double fTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLuint fQueryVBO = 0;
    GLuint fIdxVBO = 0;
    GLuint fQueryVAO = 0;
    Systems* fSystems;
};

}  // namespace Quorv
