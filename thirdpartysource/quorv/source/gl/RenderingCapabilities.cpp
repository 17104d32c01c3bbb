#include "gl/RenderingCapabilities.h"

#include "common/EngineSettings.h"
#include "gl/GLWrappers.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Quorv {

using namespace GL;

RenderingCapabilities& RenderingCapabilities::Instance()
{
    static RenderingCapabilities record;
    return record;
}

std::atomic<bool>& AdvancedOnMesa()
{
    static std::atomic<bool> on = [] {
        const char* mesa = std::getenv("QUORV_ADVANCED_ON_MESA");
        return mesa != nullptr && std::strcmp(mesa, "1") == 0;
    }();
    return on;
}

namespace {

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

void SetAllowFlags(RenderingCapabilities& caps, bool value)
{
    caps.allowEffectTwo = caps.allowEffectThree = caps.allowEffectOne = caps.allowShadows = value;
}

}  // namespace

int32_t DetectRenderingCapabilities(int32_t* gpuVendor)
{
    DriverStrings strings;
    strings.vendor = GetString(StringName::VENDOR);
    strings.version = GetString(StringName::VERSION);
    strings.extensions = GetString(StringName::EXTENSIONS);
    return DetectRenderingCapabilities(strings, gpuVendor);
}

int32_t DetectRenderingCapabilities(const DriverStrings& strings, int32_t* gpuVendor)
{
    RenderingCapabilities& caps = RenderingCapabilities::Instance();
    const DebugSettings& settings = DebugSettings::Get();
    caps.glRenderingAvailable = 1;

    if (gpuVendor) {
        if (Contains(strings.vendor, "ATI"))
            *gpuVendor = kGPUVendorATI;
        else if (Contains(strings.vendor, "NVIDIA"))
            *gpuVendor = kGPUVendorNVIDIA;
        else if (Contains(strings.vendor, "Intel"))
            *gpuVendor = kGPUVendorIntel;
    }

    bool basicForMesa = Contains(strings.version, "Mesa") && !AdvancedOnMesa();
    if (basicForMesa || Contains(strings.vendor, "Parallels") || Contains(strings.version, "1.1.0") ||
        settings.forceBasicGL) {
        caps.glRenderingAvailable = 0;
        SetAllowFlags(caps, false);
    }

    if (!strings.extensions.empty() && !settings.forceBasicGL) {
        if (Contains(strings.extensions, "GL_EXT_framebuffer_object") ||
            Contains(strings.extensions, "GL_ARB_framebuffer_object"))
            caps.hasFramebufferObjects = true;
        if (Contains(strings.extensions, "GL_EXT_texture_filter_anisotropic"))
            caps.hasAnisotropicFiltering = true;
    }
    // The allow flags are the host's to set; detection only clears them.
    return caps.glRenderingAvailable;
}

int32_t LargestTextureSize(int imageFormat, PixelFormat pixelFormat)
{
    GLint maxSize = 0;
    GetIntegerv(GetParameter::MAX_TEXTURE_SIZE, &maxSize);
    TexImage2D(TextureTarget::PROXY_TEXTURE_2D, 0, TranslateIntFormat(imageFormat), maxSize, maxSize, pixelFormat,
               PixelType::UNSIGNED_BYTE, nullptr);
    GLint width = 0;
    GetTexLevelParameteriv(TextureTarget::PROXY_TEXTURE_2D, 0, TexLevelParameter::TEXTURE_WIDTH, &width);
    return width != 0 ? maxSize : maxSize / 2;
}

}  // namespace Quorv
