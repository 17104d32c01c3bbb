#pragma once
// The shading options the host hands with every frame (24 bytes, copied whole
// to the geometry, render and lighting engines): the static-frame byte (0 in
// a static frame; the render engine reads it as its reduced-detail flag), a
// double, a 32-bit mode (2 turns the screen-space effects off) and the
// complete-data byte (the frame waits for every object at its final detail).

#include <cstddef>
#include <cstdint>

namespace Quorv {

struct ShadingOptions {
    uint8_t fInteractive = 0;
    double fDetail = 0.0;
    int32_t fMode = 0;
    uint8_t fCompleteData = 0;
};

static_assert(sizeof(ShadingOptions) == 24, "the host passes 24 bytes");
static_assert(offsetof(ShadingOptions, fMode) == 16, "the mode is bytes 16 to 19");
static_assert(offsetof(ShadingOptions, fCompleteData) == 20, "the complete-data request is byte 20");

}  // namespace Quorv
