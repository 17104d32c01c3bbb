// Drawing the section caps: the cap batches of the section box's faces drawn
// with the section-plane program, which keeps a cap pixel only where the
// count target says it lies inside a closed solid.
#include "renderengine/RenderEngine.h"
#include <algorithm>

#include "common/Verify.h"
#include "geometryengine/BatchBacking.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ShaderProgram.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

namespace Quorv {

namespace {

// Section-plane programs: two fixed lights, then the engine's lights; the
// second of each pair writes the normal records the edge effect reads.
constexpr int32_t kDefaultCapProgram = 398;
constexpr int32_t kDefaultCapNormalsProgram = 399;
constexpr int32_t kLitCapProgram = 402;
constexpr int32_t kLitCapNormalsProgram = 403;

}  // namespace

bool RenderEngine::SetSectionCapData(const ClipPolyhedron& box, const std::array<float, 4>& first,
                                     const std::array<float, 4>& second)
{
    if (!fSectionCapMgr->SetSectionCapData(box, first, second))
        return false;
    // A count target whose GL texture is gone is made again at its size.
    ImageTexture* count = fSectionCapMgr->fCountTexture;
    if (count->fGLName == 0 || !GL::IsTexture(count->fGLName))
        MakeCountTexture(count->fWidth, count->fHeight);
    return true;
}

bool RenderEngine::SetSectionCapParameters(const std::vector<std::array<double, 3>>& corners,
                                           const std::vector<std::array<double, 4>>& planes, const double center[3],
                                           const double halfSize[3], const float first[4], const float second[4])
{
    ClipPolyhedron box;
    std::copy(center, center + 3, box.fCenter);
    std::copy(halfSize, halfSize + 3, box.fHalfSize);
    box.fCorners = corners;
    box.fPlanes = planes;
    return SetSectionCapData(box, {first[0], first[1], first[2], first[3]},
                             {second[0], second[1], second[2], second[3]});
}

void RenderEngine::UpdateSectionCapClipPlanes()
{
    if (const Camera* camera = CurrentCamera())
        fSectionCapMgr->UpdateClipPlanes(*camera);
}

void RenderEngine::SetSectionCapUniforms(int32_t stage)
{
    ShaderProgram* program = fActiveProgram.get();
    if (program == nullptr)
        return;
    fShadowMgr->ReserveShadowUnits(*this);
    double eye[3], rotation[9];
    SetCameraUniforms(eye, rotation);
    // The opaque caps are drawn solid; the caps around transparent solids
    // keep the colour's own alpha.
    const std::array<float, 4>& c = fSectionCapMgr->fCapColor;
    const std::array<float, 4> colours[3] = {{c[0], c[1], c[2], 1.0f}, c, c};
    const std::array<float, 4>& colour = colours[stage >= 0 && stage <= 2 ? stage : 0];
    program->Uniform4f(u_SectionColor, colour[0], colour[1], colour[2], colour[3]);
    program->Uniform1i(u_NearFarCountTex, 0);
    program->Uniform1f(u_RenderingFarPlanes, stage == 1 ? 1.0f : 0.0f);
    // The count texture is read at the fragment's window position over this
    // size: that of the frame's targets. The read colour texture has it only
    // while the client's colour is selected, which a frame does only after
    // its opaque caps are drawn; otherwise it is null, and
    // without a size every cap would read the count texture at one texel
    // and come out wrong (or not at all). The frame's colour target, or the
    // count texture itself, has the size then.
    const ImageTexture* size = fReadColorTextureSet && fReadColorTexture != nullptr ? fReadColorTexture
                               : fClientColorTexture != nullptr                    ? fClientColorTexture
                                                                                   : fSectionCapMgr->fCountTexture;
    if (size != nullptr)
        program->Uniform2f(u_CountTexSize, static_cast<float>(size->fWidth), static_cast<float>(size->fHeight));
    program->Uniform1f(u_Translucent, 1.0f);
    program->Uniform1f(u_OpaqueCap, stage != 0 ? 0.5f : 1.0f);
}

void RenderEngine::RenderCapBatches(std::vector<Batch*>& batches, int32_t stage)
{
    ShaderMgr* shaders = GetShaderMgr();
    if (shaders == nullptr || batches.empty())
        return;
    const bool lit = fFixedLightingEnabled && RenderingCapabilities::Instance().countLimit != 0;
    const bool normals = fPostProcessMgr->fEdgesEnabled;
    std::shared_ptr<ShaderProgram> program;
    if (lit)
        program = shaders->ProgramAt(normals ? kLitCapNormalsProgram : kLitCapProgram);
    // The lit programs exist only once the engine's lights were built.
    if (program == nullptr)
        program = shaders->ProgramAt(normals ? kDefaultCapNormalsProgram : kDefaultCapProgram);
    if (!VERIFYMSG("Quorv::SectionCapMgr::DrawCaps", __LINE__, MakeCurrent(program),
                   "Shader failed to load, part of rendering will fail"))
        return;
    TextureUnitCompletion shadowUnits;
    const std::function<void()> lighting = ForwardBatchSetUp(shadowUnits);
    RenderBatches_Forward(batches, [program] { return program; }, [this, stage, &lighting] {
        SetSectionCapUniforms(stage);
        lighting();
    });
    shadowUnits();
    if (QueuesClear())
        batches.clear();
}

}  // namespace Quorv
