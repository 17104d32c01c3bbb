// The size-dependent targets a frame needs beside the client framebuffer:
// the shadow autotune target (one four-float texel per pixel) and the
// pixel-pack buffer its contents are read back through. They are made on
// first use, re-made when GL lost them and after a size change.
#include "renderengine/RenderEngine.h"

#include "common/Verify.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"

namespace Quorv {

namespace {

constexpr const char* kCreatePBO = "Quorv::RenderEngine::CreatePBO";
constexpr uint64_t kAutotuneTexelBytes = 16;

}  // namespace

void RenderEngine::ReleaseAutotuneTargets()
{
    ShadowMgr& shadows = *fShadowMgr;
    DeleteTargetTexture(shadows.fAutotuneTexture);
    if (shadows.fAutotunePBO != 0)
        glDeleteBuffers(1, &shadows.fAutotunePBO);
    shadows.fAutotunePBO = 0;
    shadows.fAutotunePBOFilled = false;
}

void RenderEngine::CreatePBO()
{
    const int32_t width = fOutputSize[0], height = fOutputSize[1];
    ShadowMgr& shadows = *fShadowMgr;
    if (fResizeNeeded) {
        ReleaseAutotuneTargets();
        ReleaseEffectTargets();
    }
    if (width > 0 && height > 0 && fPostProcessMgr->WantsNormals())
        MakeEffectTargets(width, height);
    if (width > 0 && height > 0 && shadows.fShadowMode != 0) {
        ImageTexture*& target = shadows.fAutotuneTexture;
        if (target != nullptr && (target->textureName == 0 || glIsTexture(target->textureName) != GL_TRUE))
            DeleteTargetTexture(target);
        if (target == nullptr) {
            target = MakeTargetTexture(GL_RGBA32F, GL_RGBA, GL_FLOAT, width, height);
            // Four floats a texel, not the four bytes of a colour target.
            const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kAutotuneTexelBytes;
            fVRAMBytes += static_cast<int64_t>(bytes) - static_cast<int64_t>(target->accountedBytes);
            target->accountedBytes = bytes;
        }
        if (shadows.fAutotunePBO == 0) {
            glGenBuffers(1, &shadows.fAutotunePBO);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, shadows.fAutotunePBO);
            if (VERIFYMSG(kCreatePBO, __LINE__, glIsBuffer(shadows.fAutotunePBO) == GL_TRUE,
                          "failed to allocate a PBO; shadows autotune optimization will fail"))
                glBufferData(GL_PIXEL_PACK_BUFFER,
                             static_cast<GLsizeiptr>(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                                                     kAutotuneTexelBytes),
                             nullptr, GL_STREAM_READ);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
            shadows.fAutotunePBOFilled = false;
        }
    }
    fResizeNeeded = false;
}

}  // namespace Quorv
