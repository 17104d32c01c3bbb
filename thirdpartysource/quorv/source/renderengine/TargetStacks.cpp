// The engine's depth-stencil texture on the current target: a pass that
// needs a depth and stencil of its own (stacked 2D items, which write their
// stacking order as depth) pushes it over the frame's and pops it after, and
// the frame's attachments come back exactly as they were.
#include "renderengine/RenderEngine.h"

#include "common/Verify.h"
#include "gl/FrameBuffer.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"

namespace Quorv {

namespace {

constexpr const char* kPushDepthStencil = "Quorv::RenderEngine::PushDepthStencilTexture";

}  // namespace

void RenderEngine::ApplyTopAttachments(FrameBuffer& target)
{
    auto name = [](const ImageTexture* texture) { return texture != nullptr ? texture->textureName : 0u; };
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, name(target.fDepthAttachments.back()),
                           0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                           name(target.fStencilAttachments.back()), 0);
    const std::vector<ImageTexture*>& colours = target.TopColorAttachments();
    for (size_t i = 0; i < colours.size(); ++i)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i), GL_TEXTURE_2D,
                               name(colours[i]), 0);
    target.ApplyDrawBuffers();
}

void RenderEngine::PushDepthStencilTexture()
{
    FrameBuffer* target = fCurrentFrameBuffer;
    if (target == nullptr || target->fFBOID == 0 || fDepthStencilTexture == nullptr)
        return;
    target->PushFramebufferState();
    ++fDepthStencilPushes;
    target->AttachDepth(fDepthStencilTexture);
    target->AttachStencil(fDepthStencilTexture);
    VERIFYMSG(kPushDepthStencil, __LINE__, glIsFramebuffer(target->fFBOID) == GL_TRUE && target->IsComplete(),
              "framebuffer incomplete");
    if (!fDepthStencilCleared) {
        GLStateMgr& states = *fGLStateMgr;
        PushState(states, states.fDepthMask, true, &GLStateMgr::SetDepthMask);
        PushState(states, states.fDepthTest, true, &GLStateMgr::SetDepthTest);
        PushState(states, states.fStencilTest, true, &GLStateMgr::SetStencilTest);
        GL::ClearStencil(*target, 0.0f);
        GL::ClearDepth(*target, 0.0f);
        fDepthStencilCleared = true;
        PopState(states, states.fStencilTest, &GLStateMgr::SetStencilTest);
        PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTest);
        PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    }
}

void RenderEngine::PopDepthStencilTexture()
{
    FrameBuffer* target = fCurrentFrameBuffer;
    if (target == nullptr || target->fFBOID == 0 || fDepthStencilTexture == nullptr)
        return;
    if (!VERIFYMSG("Quorv::RenderEngine::PopDepthStencilTexture", __LINE__, fDepthStencilPushes > 0,
                   "unmatched pop of the depth-stencil texture"))
        return;
    --fDepthStencilPushes;
    target->PopFramebufferState();
    ApplyTopAttachments(*target);
}

void RenderEngine::PushClearedDepthStencilTexture()
{
    fDepthStencilCleared = false;
    PushDepthStencilTexture();
}

void RenderEngine::PopClearedDepthStencilTexture()
{
    PopDepthStencilTexture();
}

// Transparent and stacked 2D items draw their stacking order as depth: they
// get the depth-stencil texture, cleared to zero at the first resolve of
// each frame (CreatePBO starts a frame), so that one frame's runs stack
// against each other and never against an earlier frame's.
void RenderEngine::ResolveFrame(const std::vector<DrawList2DData>& items)
{
    (void)items;
    FrameBuffer* target = fCurrentFrameBuffer;
    if (target == nullptr || target->fFBOID == 0 || fDepthStencilTexture == nullptr)
        return;
    target->PushFramebufferState();
    ++fResolvePushes;
    target->AttachDepth(fDepthStencilTexture);
    target->AttachStencil(fDepthStencilTexture);
    target->ApplyDrawBuffers();
    if (!fFramePrepared) {
        GLStateMgr& states = *fGLStateMgr;
        PushState(states, states.fDepthMask, true, &GLStateMgr::SetDepthMask);
        PushState(states, states.fStencilTest, true, &GLStateMgr::SetStencilTest);
        GL::ClearDepth(*target, 0.0f);
        GL::ClearStencil(*target, 0.0f);
        PopState(states, states.fStencilTest, &GLStateMgr::SetStencilTest);
        PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
        fFramePrepared = true;
    }
}

void RenderEngine::ReleaseTarget()
{
    FrameBuffer* target = fCurrentFrameBuffer;
    if (target == nullptr || target->fFBOID == 0 || fDepthStencilTexture == nullptr)
        return;
    if (!VERIFYMSG("Quorv::RenderEngine::ReleaseTarget", __LINE__, fResolvePushes > 0,
                   "unmatched release of the frame target"))
        return;
    --fResolvePushes;
    target->PopFramebufferState();
    ApplyTopAttachments(*target);
}

void RenderEngine::ResolveFrameFresh(const std::vector<DrawList2DData>& items)
{
    fFramePrepared = false;
    ResolveFrame(items);
}

void RenderEngine::ReleaseTargetAgain()
{
    ReleaseTarget();
}

}  // namespace Quorv
