// The size-dependent targets a frame needs beside the client framebuffer:
// the shadow autotune target (one four-float texel per pixel) and the
// pixel-pack buffer its contents are read back through. They are made on
// first use, re-made when GL lost them and after a size change.
#include "renderengine/RenderEngine.h"

#include "common/Verify.h"
#include "gl/GLStateMgr.h"
#include "gl/FrameBuffer.h"
#include "gl/ImageTexture.h"
#include "gl/ShaderProgram.h"
#include "gl/GLWrappers.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>

namespace Quorv {

namespace {

constexpr const char* kCreatePBO = "Quorv::RenderEngine::CreatePBO";
constexpr uint64_t kAutotuneTexelBytes = 16;

}  // namespace

void NearestTargetFilters(GLStateMgr& states, ImageTexture& texture)
{
    texture.fMinFilter = texture.fMagFilter = GL::TextureEnumValue::NEAREST;
    states.PushTextureUnit(0, texture.fGLName);
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureEnumParameter::TEXTURE_MIN_FILTER,
                      GL::TextureEnumValue::NEAREST);
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureEnumParameter::TEXTURE_MAG_FILTER,
                      GL::TextureEnumValue::NEAREST);
    states.PopTextureUnit(0);
}

void RenderEngine::ReleaseAutotuneTargets()
{
    ShadowMgr& shadows = *fShadowMgr;
    DeleteTargetTexture(shadows.fAutotuneTexture);
    if (shadows.fAutotunePBO != 0)
        GL::DeleteBuffers(1, &shadows.fAutotunePBO);
    shadows.fAutotunePBO = 0;
    shadows.fAutotunePBOFilled = false;
}

void RenderEngine::MakeCountTexture(int32_t width, int32_t height)
{
    ImageTexture*& count = fSectionCapMgr->fCountTexture;
    if (count != nullptr && (count->fGLName == 0 || !GL::IsTexture(count->fGLName)))
        DeleteTargetTexture(count);
    if (count == nullptr) {
        // Three half floats a texel, read texel by texel; made without
        // pixels, so the byte pixel type only names the upload's layout.
        count =
            MakeTargetTexture(GL::InternalFormat::RGB16F, GL::PixelFormat::RGB,
                              GL::PixelType::UNSIGNED_BYTE, width, height);
        count->fInternalFormat = 7;  // RGB, 16-bit float channels
        count->fFormat = static_cast<GL::PixelFormat>(1);
        count->fPixelType = static_cast<GL::PixelType>(2);
        // GL writes it: no pixels of its own to free or to analyse.
        count->fOwnsPixels = false;
        count->fHasTransparency = false;
        NearestTargetFilters(*fGLStateMgr, *count);
        const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 6u;
        fVRAMBytes = fVRAMBytes - count->fVRAMBytes + bytes;
        count->fVRAMBytes = bytes;
    }
}

void RenderEngine::MakeDepthStencilTexture(int32_t width, int32_t height)
{
    fDepthStencilTexture = MakeTargetTexture(GL::InternalFormat::DEPTH24_STENCIL8, GL::PixelFormat::DEPTH_STENCIL,
                                             GL::PixelType::UNSIGNED_INT_24_8, width, height);
    fDepthStencilTexture->fInternalFormat = 6;  // depth 24 bits, stencil 8
    NearestTargetFilters(*fGLStateMgr, *fDepthStencilTexture);
    // A new texture holds nothing yet: its first push clears it.
    fDepthStencilCleared = false;
}

void RenderEngine::MakeAutotuneTexture(int32_t width, int32_t height)
{
    ImageTexture*& target = fShadowMgr->fAutotuneTexture;
    target = MakeTargetTexture(GL::InternalFormat::RGBA32F, GL::PixelFormat::RGBA, GL::PixelType::FLOAT, width, height);
    // Pixel indices and depths are read texel by texel: never blended.
    target->fInternalFormat = 12;  // RGBA, 32-bit float channels
    target->fFormat = static_cast<GL::PixelFormat>(2);
    target->fPixelType = static_cast<GL::PixelType>(0);
    // Made as a texture that owns its pixels and has their alpha
    // analysed, then neither: GL writes it.
    target->fOwnsPixels = false;
    target->fHasTransparency = false;
    NearestTargetFilters(*fGLStateMgr, *target);
    // Four floats a texel, not the four bytes of a colour target.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kAutotuneTexelBytes;
    fVRAMBytes = fVRAMBytes - target->fVRAMBytes + bytes;
    target->fVRAMBytes = bytes;
}

void RenderEngine::CreatePBO()
{
    // The frame's size is its colour texture's; the auxiliary depth target
    // takes the depth texture's.
    const int32_t width = fClientColorTexture != nullptr ? fClientColorTexture->fWidth : 0;
    const int32_t height = fClientColorTexture != nullptr ? fClientColorTexture->fHeight : 0;
    const int32_t depthWidth = fClientDepthTexture != nullptr ? fClientDepthTexture->fWidth : 0;
    const int32_t depthHeight = fClientDepthTexture != nullptr ? fClientDepthTexture->fHeight : 0;
    ShadowMgr& shadows = *fShadowMgr;
    // The targets that do not exist yet: the effects' textures, the
    // section-cap target, the autotune target and the auxiliary depth target.
    if (width > 0 && height > 0)
        MakeEffectTargets(width, height);
    if (width > 0 && height > 0)
        MakeCountTexture(width, height);
    if (width > 0 && height > 0 && shadows.fAutotuneTexture == nullptr)
        MakeAutotuneTexture(width, height);
    if (depthWidth > 0 && depthHeight > 0 && fDepthStencilTexture == nullptr)
        MakeDepthStencilTexture(depthWidth, depthHeight);
    if (fResizeNeeded) {
        ResizeEffectTargets(*fPostProcessMgr, height, width);
        // The autotune target keeps its record at the new size; its GL
        // texture is made again while shadows want it. The readback buffer
        // goes and is made again at the new size.
        if (ImageTexture* target = shadows.fAutotuneTexture) {
            ReleaseTexture(target);
            target->fWidth = width;
            target->fHeight = height;
        }
        if (shadows.fAutotunePBO != 0)
            GL::DeleteBuffers(1, &shadows.fAutotunePBO);
        shadows.fAutotunePBO = 0;
        DeleteTargetTexture(fSectionCapMgr->fCountTexture);
        if (width > 0 && height > 0)
            MakeCountTexture(width, height);
        DeleteTargetTexture(fDepthStencilTexture);
        if (depthWidth > 0 && depthHeight > 0)
            MakeDepthStencilTexture(depthWidth, depthHeight);
    }
    // Every target exists from the first frame on; one that GL lost (or a
    // resize released) is made again only while an effect draws with it.
    if (width > 0 && height > 0)
        RestoreEffectTargets(width, height);
    // The autotune target is made again (and a readback buffer made) only
    // while the lit passes write it or the ground plane is drawn.
    const bool autotune = shadows.fAutotuneState != 0 || shadows.fGroundPlaneActive;
    if (width > 0 && height > 0 && autotune) {
        ImageTexture*& target = shadows.fAutotuneTexture;
        if (target != nullptr && (target->fGLName == 0 || !GL::IsTexture(target->fGLName))) {
            DeleteTargetTexture(target);
            MakeAutotuneTexture(width, height);
            // What the buffer holds was read from the texture that is gone.
            shadows.fAutotunePBOFilled = false;
        }
        if (shadows.fAutotunePBO == 0)
            shadows.fAutotunePBO =
                CreatePBO(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kAutotuneTexelBytes);
    }
    // The auxiliary depth target: depth and stencil of the frame's size, for
    // the passes that push it over the frame's own (re-made when GL lost it).
    if (fDepthStencilTexture != nullptr &&
        (fDepthStencilTexture->fGLName == 0 || !GL::IsTexture(fDepthStencilTexture->fGLName))) {
        DeleteTargetTexture(fDepthStencilTexture);
        if (depthWidth > 0 && depthHeight > 0)
            MakeDepthStencilTexture(depthWidth, depthHeight);
    }
    fResizeNeeded = false;
}

uint32_t RenderEngine::CreatePBO(uint64_t bytes)
{
    GLuint buffer = 0;
    GL::GenBuffers(1, &buffer);
    GL::BindBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, buffer);
    if (VERIFYMSG(kCreatePBO, 6089, GL::IsBuffer(buffer),
                  "failed to allocate a PBO; shadows autotune optimization will fail"))
        GL::BufferData(GL::BufferTarget::PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr,
                       GL::BufferUsage::STREAM_READ);
    GL::BindBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, 0);
    return buffer;
}

}  // namespace Quorv
