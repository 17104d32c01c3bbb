#pragma once
// Records the host fills and hands to the engine's view-state operations by
// pointer: the clip volume, the crop clip planes, the frame's render options
// and the camera a scene file carries.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorv {

// The clip volume: the corner points of the kept region and its planes.
struct ClipVolume {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<double, 4>> planes;
};

// The crop clip planes of one crop: 24-byte entries (three doubles: a
// plane's normal scaled by its distance) and the four further values.
struct ClipPlaneSet {
    std::vector<std::array<double, 3>> planes;
    uint64_t cropKey = 0;
    bool cropFlag = false;
    uint64_t sceneKey = 0;
    bool allScenes = true;
    // The crop as a union of convex sets, each a list of planes (a, b, c, d).
    std::vector<std::vector<std::array<double, 4>>> planeSets;
};

// The frame's shading options, 24 bytes as the host passes them: byte 0 is 0
// in a static frame (the passes then draw at full detail), byte 20 asks for
// complete data (every stream and tessellation drained before the frame).
// Every copy kept by the engines starts all zero until the first frame hands
// its record on; a frame the host gives no record is drawn as a moving frame
// (see GraphicsEngine::RenderScene).
struct ShadingOptions {
    uint8_t staticFrame = 0;
    uint8_t reserved[7] = {0, 0, 0, 0, 0, 0, 0};
    double shadingValue = 0;
    int32_t effectMode = 0;
    uint8_t completeData = 0;
    uint8_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(ShadingOptions) == 24);
static_assert(offsetof(ShadingOptions, completeData) == 20);

}  // namespace Quorv
