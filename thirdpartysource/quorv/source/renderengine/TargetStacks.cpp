// The engine's depth-stencil texture on the current target: a pass that
// needs a depth and stencil of its own (stacked 2D items, which write their
// stacking order as depth) pushes it over the frame's and pops it after, and
// the frame's attachments come back exactly as they were.
#include "renderengine/RenderEngine.h"

#include "common/Verify.h"
#include "gl/FrameBuffer.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/RenderData.h"
#include "gl/GLDiagnostics.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ImageTexture.h"
#include "renderengine/MemoryReports.h"
#include "renderengine/RenderBackings.h"

#include <algorithm>
#include <cmath>

namespace Quorv {

void RenderEngine::ApplyTopAttachments(FrameBuffer& target) { target.ApplyAttachments(); }

void RenderEngine::PushDepthStencilTexture()
{
    FrameBuffer* target = fCurrentFrameBuffer;
    // Before the first frame there is no target to push a level of: a caller
    // may ask that early and must not bring the engine down.
    if (target == nullptr)
        return;
    target->PushAllAttachments();
    target->AttachDepth(fDepthStencilTexture);
    target->AttachStencil(fDepthStencilTexture);
    // Asked for the GL layer's checks, which report what they find: the
    // answers themselves change nothing here.
    (void)GL::IsFramebuffer(target->fFBOID);
    (void)GL::CheckFramebufferStatus(GL::FramebufferTarget::FRAMEBUFFER);
    if (!fDepthStencilCleared) {
        GLStateMgr& states = *fGLStateMgr;
        PushState(states, states.fDepthMask, true, &GLStateMgr::SetDepthMask);
        PushState(states, states.fDepthTest, true, &GLStateMgr::SetDepthTestEnabled);
        PushState(states, states.fStencilTest, true, &GLStateMgr::SetStencilTest);
        GL::ClearStencil(*target, 0.0f);
        GL::ClearDepth(*target, 0.0f);
        fDepthStencilCleared = true;
        PopState(states, states.fStencilTest, &GLStateMgr::SetStencilTest);
        PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
        PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    }
}

void RenderEngine::PopDepthStencilTexture()
{
    FrameBuffer* target = fCurrentFrameBuffer;
    // As for the push: no target before the first frame.
    if (target == nullptr)
        return;
    target->DropAllAttachments();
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

void RenderEngine::ShowFrameDepth(const Camera& camera)
{
    if (fClientDepthTexture != nullptr)
        GL::ShowDepthTexture(fClientDepthTexture->fGLName, camera.fProjectionType == 1, camera.fNear, camera.fFar);
}

void RenderEngine::ShowAssertGraphic()
{
    GL::ShowAssertGraphic();
}

void RenderEngine::ForEachBatchBacking(const BackingVisit& visit)
{
    fBackings.ForEachBatchBacking(visit);
}

RenderEngine::ObjectRenderDataReport RenderEngine::ReportObjectRenderData(const std::vector<GraphicObject*>& objects)
{
    ObjectRenderDataReport report;
    if (RenderingCapabilities::Instance().advancedRendering == 0)
        return report;
    ForEachBatchBacking([&](BatchBacking*) {
        ++report.fBackings;
        return true;
    });
    for (GraphicObject* object : objects) {
        if (object == nullptr)
            continue;
        for (auto& entry : object->fInstances) {
            InstanceMetaData& instance = entry.second;
            if (instance.fKind == 3)
                continue;
            object->ForEachMesh([&](Mesh* mesh) {
                ObjectRenderData pair;
                pair.fObject = object;
                pair.fMesh = mesh;
                pair.fInstance = &instance;
                if (instance.HasRenderData(*mesh)) {
                    RenderData& data = *instance.RenderData(*mesh);
                    pair.fBatch = data.fBatch;
                    pair.fBacking = data.fBacking;
                    pair.fReadyLevel = data.HighestReadyLevel();
                }
                report.fPairs.push_back(pair);
                return true;
            });
        }
    }
    return report;
}

std::string RenderEngine::ReportBufferMemory()
{
    return BufferMemoryReport(fBackings);
}

std::string RenderEngine::GetLastMemBlockReport()
{
    return Quorv::GetLastMemBlockReport(fBackings);
}

std::string RenderEngine::GetStatsTitle()
{
    return Quorv::GetStatsTitle();
}

bool RenderEngine::PopLineSmoothing()
{
    // Popping the bottom entry would leave the line passes reading the top
    // of an empty stack: it stays, and the unmatched pop is reported.
    if (VERIFYMSG("Quorv::RenderEngine::PopLineSmoothing", __LINE__, fDepthFlagStack.size() > 1,
                  "unmatched pop of the line smoothing"))
        fDepthFlagStack.pop_back();
    return true;
}

bool RenderEngine::SetRenderTarget(FrameBuffer* target)
{
    FrameBuffer* chosen = target != nullptr ? target : fOffscreenFrameBuffer.get();
    fCurrentFrameBuffer = chosen;
    // Without GL rendering the engine made no main framebuffer: GL's own
    // (name 0) is bound then, rather than reading through a null one.
    const GLuint name = chosen != nullptr ? chosen->fFBOID : 0u;
    return GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, name) == GL::BindFramebufferError::SUCCESS;
}

void RenderEngine::SelectClientColorTexture()
{
    fReadColorTexture = fClientColorTexture;
    fReadColorTextureSet = true;
}

void RenderEngine::ClearColorTextureSelection()
{
    fReadColorTextureSet = false;
    fReadColorTexture = nullptr;
}

int32_t RenderEngine::ReadTextureToPBO(const ImageTexture* texture, uint32_t buffer, GL::PixelFormat format,
                                       GL::PixelType type)
{
    if (texture == nullptr || texture->fGLName == 0 || !GL::IsTexture(texture->fGLName))
        return 2;
    if (buffer == 0)
        return 1;
    const bool pushed = fGLStateMgr->PushTextureUnit(0, texture->fGLName);
    GL::BindBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, buffer);
    // Asynchronous: the caller maps the buffer in a later frame.
    GL::GetTexImage(GL::TextureTarget::TEXTURE_2D, 0, format, type, nullptr);
    GL::BindBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, 0);
    if (pushed)
        fGLStateMgr->PopTextureUnit(0);
    return 0;
}

std::array<double, 16> RenderEngine::ProjectSquare(const double* model, const double origin[2], const double p[2],
                                                   const double q[2], double side, const double transform[16],
                                                   const double window[16], bool divide)
{
    auto unit = [&](const double* to) {
        const double dx = to[0] - origin[0], dy = to[1] - origin[1];
        const double length = std::sqrt(dx * dx + dy * dy);
        return std::array<double, 2>{dx / length, dy / length};
    };
    const auto u = unit(p), v = unit(q);
    const double corners[4][2] = {{origin[0] + side * u[0], origin[1] + side * u[1]},
                                  {origin[0] + side * (u[0] + v[0]), origin[1] + side * (u[1] + v[1])},
                                  {origin[0] + side * v[0], origin[1] + side * v[1]},
                                  {origin[0], origin[1]}};
    auto apply = [](const double m[16], const std::array<double, 4>& x) {
        std::array<double, 4> y{};
        for (int r = 0; r < 4; ++r)
            y[static_cast<size_t>(r)] = m[r] * x[0] + m[4 + r] * x[1] + m[8 + r] * x[2] + m[12 + r] * x[3];
        return y;
    };
    std::array<double, 16> result{};
    for (int c = 0; c < 4; ++c) {
        std::array<double, 4> x{corners[c][0], corners[c][1], 0.0, 1.0};
        if (model != nullptr)
            x = apply(model, x);
        x = apply(transform, x);
        if (divide) {
            const double w = x[3];
            for (double& component : x)
                component /= w;
            x = apply(window, x);
        }
        std::copy(x.begin(), x.end(), result.begin() + 4 * c);
    }
    return result;
}

}  // namespace Quorv
