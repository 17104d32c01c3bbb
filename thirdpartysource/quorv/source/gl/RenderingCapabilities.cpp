/*
 * Decides from the driver's strings and a trial framebuffer which drawing paths the current GL
 * context supports, and keeps the answer in one shared record. Detection first assumes the
 * advanced path, then withdraws it for certain drivers or on a debug setting, and then reads the
 * extension list. The framebuffer trial comes last, because it runs only if the earlier steps left
 * the advanced path open. Other code reads the record through Instance, so detection has to run,
 * with a context current, before those flags mean anything. The texture size query is separate and
 * leaves the record alone.
 */
#include "gl/RenderingCapabilities.h"

#include "common/EngineSettings.h"
#include "gl/GLWrappers.h"

#include <vector>

namespace Quorv {

using namespace GL;

RenderingCapabilities& RenderingCapabilities::Instance()
{
    static RenderingCapabilities record;
    return record;
}

namespace {

bool Contains(const std::string& text, const char* part)
{
    // The search is case-sensitive, which matters for the vendor test: "ATI" does not match the
    // letters inside "NVIDIA Corporation".
    return text.find(part) != std::string::npos;
}

void SetOffscreenTargets(RenderingCapabilities& caps, bool value)
{
    for (bool& target : caps.offscreenTargets)
        target = value;
}

// One 32 x 32 test texture, nearest and repeating, from scratch texels.
GLuint MakeTestTexture(InternalFormat internalFormat, PixelFormat format, PixelType type, const void* scratch)
{
    GLuint name = 0;
    GenTextures(1, &name);
    BindTexture(TextureTarget::TEXTURE_2D, name);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MAG_FILTER, TextureEnumValue::NEAREST);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MIN_FILTER, TextureEnumValue::NEAREST);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_S, TextureWrapMode::REPEAT);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_T, TextureWrapMode::REPEAT);
    TexImage2D(TextureTarget::TEXTURE_2D, 0, internalFormat, 32, 32, format, type, scratch);
    return name;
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
    // Advanced is the starting assumption; the checks below can only take it away.
    caps.advancedRendering = 1;

    if (gpuVendor) {
        if (Contains(strings.vendor, "ATI"))
            *gpuVendor = kGPUVendorATI;
        else if (Contains(strings.vendor, "NVIDIA"))
            *gpuVendor = kGPUVendorNVIDIA;
        else if (Contains(strings.vendor, "Intel"))
            *gpuVendor = kGPUVendorIntel;
    }

    // Any one match is enough for the basic path. The vendor code written above is kept even then.
    if (Contains(strings.version, "Mesa") || Contains(strings.vendor, "Parallels") || Contains(strings.version, "1.1.0") ||
        settings.forceBasicGL) {
        caps.advancedRendering = 0;
        SetOffscreenTargets(caps, false);
    }

    // With basic GL forced, the extension list is not consulted, so this run turns on neither
    // extension flag.
    if (!strings.extensions.empty() && !settings.forceBasicGL) {
        if (Contains(strings.extensions, "GL_EXT_framebuffer_object") ||
            Contains(strings.extensions, "GL_ARB_framebuffer_object"))
            caps.hasFramebufferObjects = true;
        if (Contains(strings.extensions, "GL_EXT_texture_filter_anisotropic"))
            caps.hasAnisotropicFiltering = true;
    }
    // The trial calls framebuffer functions, so it runs only where the driver lists the extension
    // and the advanced path is still open. Its single result goes to all four targets.
    if (caps.hasFramebufferObjects && caps.advancedRendering != 0)
        SetOffscreenTargets(caps, FramebufferTestPasses());
    else
        SetOffscreenTargets(caps, false);
    return caps.advancedRendering;
}

bool FramebufferTestPasses()
{
    // A row length left by an earlier image upload would make GL step past the 32-texel rows and
    // read beyond the scratch buffer. Zero means rows are as long as the image is wide.
    PixelStorei(PixelStoreParameter::UNPACK_ROW_LENGTH, 0);
    GLint boundTexture = 0;
    // Read before the test textures are made, since making each one changes the binding.
    GetIntegerv(GetParameter::TEXTURE_BINDING_2D, &boundTexture);
    // Four floats per texel is the largest of the three formats.
    std::vector<float> scratch(32 * 32 * 4, 0.0f);
    const GLuint colour = MakeTestTexture(InternalFormat::RGBA, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE,
                                          scratch.data());
    const GLuint floatColour = MakeTestTexture(InternalFormat::RGBA32F, PixelFormat::RGBA, PixelType::FLOAT,
                                               scratch.data());
    const GLuint depthStencil = MakeTestTexture(InternalFormat::DEPTH24_STENCIL8, PixelFormat::DEPTH_STENCIL,
                                                PixelType::UNSIGNED_INT_24_8, scratch.data());

    GLint boundFramebuffer = 0;
    GetIntegerv(GetParameter::FRAMEBUFFER_BINDING, &boundFramebuffer);
    GLuint framebuffer = 0;
    GenFramebuffers(1, &framebuffer);
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, framebuffer);
    FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, TextureTarget::TEXTURE_2D, colour);
    FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, TextureTarget::TEXTURE_2D,
                         floatColour);
    FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, TextureTarget::TEXTURE_2D,
                         depthStencil);
    // The same texture serves depth and stencil, as its format packs 24 bits of depth with 8 of
    // stencil.
    FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, TextureTarget::TEXTURE_2D,
                         depthStencil);
    const bool complete = CheckFramebufferStatus(FramebufferTarget::FRAMEBUFFER) == FramebufferStatus::COMPLETE;

    // The earlier framebuffer is bound again before the test one is deleted, because deleting a
    // bound framebuffer makes GL fall back to framebuffer 0.
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
    DeleteFramebuffers(1, &framebuffer);
    BindTexture(TextureTarget::TEXTURE_2D, static_cast<GLuint>(boundTexture));
    DeleteTextures(1, &colour);
    DeleteTextures(1, &floatColour);
    DeleteTextures(1, &depthStencil);
    return complete;
}

int32_t LargestTextureSize(int imageFormat, PixelFormat pixelFormat)
{
    GLint maxSize = 0;
    GetIntegerv(GetParameter::MAX_TEXTURE_SIZE, &maxSize);
    // A proxy upload allocates no storage and takes no pixels; GL only checks whether such a
    // texture would be possible.
    TexImage2D(TextureTarget::PROXY_TEXTURE_2D, 0, TranslateIntFormat(imageFormat), maxSize, maxSize, pixelFormat,
               PixelType::UNSIGNED_BYTE, nullptr);
    GLint width = 0;
    GetTexLevelParameteriv(TextureTarget::PROXY_TEXTURE_2D, 0, TexLevelParameter::TEXTURE_WIDTH, &width);
    // GL reports width 0 for a refused proxy. With a maximum of 16384, a refusal gives 8192, and
    // that halved size is not tried in turn.
    return width != 0 ? maxSize : maxSize / 2;
}

}  // namespace Quorv
