#pragma once
// What the current GL context can do, in one module-wide record whose address
// the host receives (its layout is fixed), and the detection that fills it.

#include "gl/GLEnums.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quorv {

// The four offscreen-target flags, as the engine reads them: anti-aliasing,
// ambient occlusion, edges and shadows.
inline constexpr int kAllowEffectTwo = 0;
inline constexpr int kAllowEffectThree = 1;
inline constexpr int kAllowEffectOne = 2;
inline constexpr int kAllowShadows = 3;

struct RenderingCapabilities {
    // Each true when the framebuffer test passed; the four are set together.
    bool offscreenTargets[4] = {false, false, false, false};
    int32_t countLimit = 8;
    bool hasFramebufferObjects = false;
    bool hasAnisotropicFiltering = false;
    uint8_t padding[2] = {0, 0};
    // Non-zero: framebuffer objects, vertex arrays, several texture units and
    // the shader path may be used; 0: the basic path only.
    int32_t advancedRendering = 0;

    // The module's record, created with the values above on first use and
    // never freed or replaced.
    static RenderingCapabilities& Instance();
};

static_assert(sizeof(RenderingCapabilities) == 16);
static_assert(offsetof(RenderingCapabilities, offscreenTargets) == 0);
static_assert(offsetof(RenderingCapabilities, countLimit) == 4);
static_assert(offsetof(RenderingCapabilities, hasFramebufferObjects) == 8);
static_assert(offsetof(RenderingCapabilities, hasAnisotropicFiltering) == 9);
static_assert(offsetof(RenderingCapabilities, advancedRendering) == 12);

// Whether the engine draws with its programmable (shader) pipeline.
inline bool ShaderPathInUse()
{
    return RenderingCapabilities::Instance().advancedRendering != 0;
}

// Vendor codes the detection writes: NVIDIA 1, ATI 2, Intel 3.
inline constexpr int32_t kGPUVendorNVIDIA = 1;
inline constexpr int32_t kGPUVendorATI = 2;
inline constexpr int32_t kGPUVendorIntel = 3;

// The three driver strings the detection decides on.
struct DriverStrings {
    std::string vendor;
    std::string version;
    std::string extensions;
};

// Runs the detection on the current context and answers advancedRendering.
// `gpuVendor` is the render engine's vendor field; left as it is for vendors
// other than the three above.
int32_t DetectRenderingCapabilities(int32_t* gpuVendor);

// The same for a render engine: the vendor goes to its vendor field.
template <typename Engine>
int32_t DetectRenderingCapabilities(Engine& engine)
{
    int32_t vendor = engine.GPUVendor();
    const int32_t answer = DetectRenderingCapabilities(&vendor);
    engine.SetGPUVendor(vendor);
    return answer;
}

// The same on given driver strings (the framebuffer test still runs on the
// current context when the strings allow the advanced path).
int32_t DetectRenderingCapabilities(const DriverStrings& strings, int32_t* gpuVendor);

// Whether a framebuffer with a colour, a float colour and a depth-stencil
// texture attached is complete on the current context. The texture and
// framebuffer bindings are restored and everything made is deleted.
bool FramebufferTestPasses();

// Largest edge of a square texture of the image format the driver accepts:
// the maximum texture size, or half of it when a proxy of that size fails.
int32_t LargestTextureSize(int imageFormat, GL::PixelFormat pixelFormat);

}  // namespace Quorv
