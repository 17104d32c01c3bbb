// The batch passes beside the plain and line passes: material batches with
// their texture layers on the shared units, point batches under the point
// budget, de-emphasized batches (kept for the render of their key) and
// de-emphasized line batches. Each draws a batch with one multi-draw; an
// allocation failure inside a pass leaves it as the engine's memory exception
// with the pass's own position.
#include "renderengine/RenderEngine.h"

#include "common/EngineExceptions.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/Camera.h"
#include "gl/FrameBuffer.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ShaderProgram.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <new>

namespace Quorv {

namespace {

constexpr const char* kMaterial = "Quorv::RenderEngine::RenderMaterialBatches_Forward";
constexpr const char* kPointsName = "Quorv::RenderEngine::RenderPointBatches_Forward";
constexpr const char* kDeEmphasized = "Quorv::RenderEngine::RenderDeEmphasizedBatches";
constexpr const char* kDeEmphasizedLines = "Quorv::RenderEngine::RenderDeEmphasizedLineBatches";
constexpr const char* kShaderFailed = "Shader failed to load, part of rendering will fail";
constexpr const char* kNullBatch = "Batch pointer is NULL!";

constexpr int32_t kPointProgram = 447;
constexpr int32_t kClippedPointProgram = 448;
constexpr int32_t kDeEmphasizedLineProgram = 463;
constexpr int32_t kHiddenDeEmphasizedLineProgram = 466;
// The most points a reduced-detail frame draws.
constexpr float kPointBudget = 5000000.0f;

// Kinds 1 and 2 count as lines. The material pass refuses them, the de-emphasized line pass
// accepts nothing else, and the de-emphasized pass draws both sorts with different settings.
bool IsLines(int32_t kind) { return kind == 1 || kind == 2; }

}  // namespace

// Yields the share of each range to draw and a point size multiplier. At reduced detail 10,000,000
// points give a fraction of 0.5 and size 1, while 40,000,000 give 0.125 and size 2, so that
// thinned clouds get larger points. At full detail the result is 1.0 and 1 for any total.
void PointBudget(uint64_t total, bool reducedDetail, float& fraction, int32_t& sizeFactor)
{
    fraction = 1.0f;
    // A total of zero is caught here because it would otherwise be the divisor.
    if (reducedDetail)
        fraction = total == 0 ? 1.0f : kPointBudget / static_cast<float>(total);
    // Fewer points than the budget give a quotient above one, such as 2.5 for 2,000,000 points; it
    // is cut to 1.0 so that no range is drawn past its end.
    if (fraction > 1.0f) {
        fraction = 1.0f;
        sizeFactor = 1;
    } else {
        // The comparison is strict: exactly 20,000,000 points give 0.25 and keep size 1.
        sizeFactor = fraction < 0.25f ? 2 : 1;
    }
}

// Only the innermost filter decides; those below it on the stack are not consulted. The batch is
// taken by reference, so callers test for null before they ask.
bool RenderEngine::BatchAccepted(const Batch& batch) const
{
    return fBatchFilters.empty() || fBatchFilters.back()(batch);
}

// Callers set fTextureUnitsInUse to zero first, so the channels take their units ahead of both the
// shadow maps and the layers bound later for each batch.
void RenderEngine::ReserveSharedTextureUnits()
{
    for (int32_t& unit : fChannelUnits)
        unit = ReserveTextureUnits(1);
    // The shadow maps take the units after them.
    fShadowMgr->ReserveShadowUnits(*this);
}

// Answers null when the shader path is off. The caller hands that null to MakeCurrent inside its
// check, so the pass ends there with the shader message.
std::shared_ptr<ShaderProgram> RenderEngine::SelectMaterialProgram() const
{
    ShaderMgr* shaders = fShaderPath != 0 ? fShaderMgr.get() : nullptr;
    if (shaders == nullptr)
        return nullptr;
    const int32_t mode = fShadowMgr->fShadowMode;
    // Shadow mode 2 overrides everything below: lighting, normals and clipping have no say in the
    // program.
    if (mode == 2)
        return shaders->ProgramAt(ShaderMgr::kGroundShadowEntry);
    const bool lit = fFixedLightingEnabled && RenderingCapabilities::Instance().countLimit != 0;
    int32_t lights = 0;
    // A missing light list counts as no lights. The sum matters only for the shadow term, which
    // stays 0 in mode 1 when there is no light or lighting is off.
    for (const LightList* set : {fSpotList, fDirectionalList, fPointList})
        lights += set != nullptr ? static_cast<int32_t>(set->fCount) : 0;
    const int32_t l = lit ? 7 : 6;
    const int32_t e = fPostProcessMgr->WantsNormals() ? 9 : 6;
    const int32_t h = (mode == 1 && lit && lights >= 1) ? (fReducedDetail ? 2 : 1) : 0;
    // The index is a mixed-radix number: l moves the inner sum by 6, e by 3 and h by 0 to 2, so no
    // two combinations share a sum. With ClipMode at 0, the unlit case without normals or shadows
    // gives 2 * 3 * (36 + 6) = 252; lit with normals and full-detail shadows gives 2 * 3 * (42 + 9
    // + 1) = 312. Changing a step means reordering the program table to match.
    return shaders->ProgramAt(2 * (3 * (6 * l + e + h) + ClipMode(0)));
}

void RenderEngine::RenderMaterialBatches_Forward()
{
    try {
        if (fMaterialBatches.empty())
            return;
        std::shared_ptr<ShaderProgram> program = SelectMaterialProgram();
        // Returning here leaves the queue as it was, and no state has been pushed yet, so nothing
        // needs undoing.
        if (!VERIFYMSG(kMaterial, 5113, MakeCurrent(program), kShaderFailed))
            return;
        fTextureUnitsInUse = 0;
        ReserveSharedTextureUnits();
        SetLightUniforms();
        TextureUnitCompletion shadowUnits;
        if (fShadowMgr->fShadowMode != 0)
            shadowUnits = fShadowMgr->BindShadowUniforms(*this);
        // Fills eye and rotation, which are uninitialised until now and which every DrawBatch
        // below reads.
        double eye[3], rotation[9];
        SetCameraUniforms(eye, rotation);
        GLStateMgr& states = *fGLStateMgr;
        // Pushes the current vertex array again, or 0 on an empty stack, so that the loop can
        // change the binding and the pop at the end brings back the earlier one.
        PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
        for (Batch* batch : fMaterialBatches) {
            // A filtered batch is skipped silently, whereas a null one falls through to the next
            // check and is reported.
            if (batch != nullptr && !BatchAccepted(*batch))
                continue;
            if (!VERIFYMSG(kMaterial, __LINE__, batch != nullptr, kNullBatch))
                continue;
            TextureUnitCompletion layers = BindBatchTextures(*batch);
            program->Uniform1f(u_StackingOrderDepthBase, static_cast<float>(batch->fStackingBucket));
            program->Uniform1f(u_TwoSidedLighting, batch->fMeshFlag80 ? 1.0f : 0.0f);
            states.SetVertexArray(batch->BatchID());
            if (VERIFYMSG(kMaterial, __LINE__, !IsLines(batch->fMeshKind),
                          "Batches with materials shouldn't be able to be drawn as lines!"))
                DrawBatch(*batch, eye, rotation, false);
            // Runs even when the batch was refused as lines, because its textures were bound
            // before that check.
            layers();
        }
        PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
        ResetUploadCaches();
        // The shadow units serve all batches of the loop, so their completion waits until the last
        // one is drawn.
        shadowUnits();
        // When QueuesClear answers false the batches stay queued, and another call can draw them
        // again.
        if (QueuesClear())
            fMaterialBatches.clear();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(5113, kRenderEngineSource);
    }
}

void RenderEngine::RenderPointBatches_Forward(bool deEmphasized)
{
    try {
        std::vector<Batch*>& queue = deEmphasized ? fDeEmphasizedPointBatches : fPointBatches;
        ShaderMgr* shaders = GetShaderMgr();
        if (queue.empty())
            return;
        const Camera& view = CurrentCameraOrIdentity();
        // View clip planes select the clipped program only when the camera has no section handle.
        const bool clipped = view.fSectionHandle == 0 && !view.fViewClipPlanes.empty();
        // Without the shader library there is no program: reported below.
        std::shared_ptr<ShaderProgram> program =
            shaders != nullptr ? shaders->ProgramAt(clipped ? kClippedPointProgram : kPointProgram) : nullptr;
        if (!VERIFYMSG(kPointsName, 4902, MakeCurrent(program), kShaderFailed))
            return;
        fTextureUnitsInUse = 0;
        // Without this capability OpenGL ignores the point size written by the vertex shader. The
        // early returns all come before it, so they need no matching disable.
        GL::Enable(GL::Capability::PROGRAM_POINT_SIZE);
        program->Uniform1f(u_DeEmphasized, deEmphasized ? 1.0f : 0.0f);
        program->Uniform2f(u_NearFar, static_cast<float>(view.fNear), static_cast<float>(view.fFar));
        // Clipped points fade to the colour the opened meshes take along a cut.
        const std::array<float, 4>& section = fSectionCapMgr->fSecondCapColor;
        program->Uniform3f(u_SectionColor, section[0], section[1], section[2]);

        // The budget is measured against every point of the batches (their
        // full ranges), whichever ranges the camera then draws.
        uint64_t total = 0;
        for (Batch* batch : queue)
            if (batch != nullptr && BatchAccepted(*batch))
                batch->WithDrawRanges(kNullKey, [&](const IndexRanges& ranges) {
                    // A negative count is raised to zero first; cast to unsigned it would become a
                    // huge number and shrink the fraction to almost nothing.
                    total += static_cast<uint64_t>(std::max(0, ranges.IndexCount()));
                });
        float fraction = 1.0f;
        int32_t sizeFactor = 1;
        PointBudget(total, fReducedDetail, fraction, sizeFactor);
        program->Uniform1f(u_BasePointSize, static_cast<float>(fPointSizeFactor) * static_cast<float>(sizeFactor));

        // Points are lit by half the ambient light, black without lights.
        SetAmbientLight(*program, 0.5f, 0.0f);
        double eye[3], rotation[9];
        SetCameraUniforms(eye, rotation);
        GLStateMgr& states = *fGLStateMgr;
        PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
        for (Batch* batch : queue) {
            if (batch != nullptr && !BatchAccepted(*batch))
                continue;
            if (!VERIFYMSG(kPointsName, __LINE__, batch != nullptr, kNullBatch))
                continue;
            states.SetVertexArray(batch->BatchID());
            // The batch's lock is taken before that of its ranges, and both are held through the
            // draw, so the ranges can't change while they are read. Code that needs both locks
            // must keep this order, or two threads can deadlock.
            std::lock_guard<std::mutex> batchLock(batch->fLock);
            const IndexRanges* ranges = GetIndexRanges(batch, view.fCameraID);
            std::lock_guard<std::mutex> rangesLock(*ranges->Mutex());
            DrawPointBatchRanges(*ranges, fraction, fPointCounts, *batch, rotation, eye);
        }
        PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
        GL::Disable(GL::Capability::PROGRAM_POINT_SIZE);
        ResetUploadCaches();
        // Unlike the material queue, this one is emptied without asking QueuesClear, and batches
        // the filter refused go with it.
        queue.clear();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(4902, kRenderEngineSource);
    }
}

// Expects the caller to hold the ranges' mutex and to have bound the batch's vertex array. The
// count and offset lists are members refilled on each call, which reuses their storage from batch
// to batch.
void RenderEngine::DrawPointBatchRanges(const IndexRanges& ranges, float fraction, std::vector<GLsizei>& counts,
                                        const Batch& batch, const double rotation[9], const double eye[3])
{
    ShaderProgram* program = fActiveProgram.get();
    const size_t n = ranges.RangeCount();
    counts.resize(n);
    fDrawOffsets.clear();
    for (size_t i = 0; i < n; ++i) {
        // Thinning keeps the leading part of each range and rounds down: at 0.125 a range of 1000
        // draws 125 points and a range of 3 draws none.
        counts[i] = static_cast<GLsizei>(static_cast<float>(ranges.RangeCounts()[i]) * fraction);
        // With an element buffer bound, OpenGL reads this pointer argument as a byte offset into
        // that buffer, hence the cast.
        fDrawOffsets.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(ranges.RangeOffsets()[i])));
    }
    if (program != nullptr) {
        static const GLfloat kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        program->UniformMatrix3fv(u_Model, 1, false, kIdentity3);
        float t[3];
        // Rotates the batch origin by the column-major matrix and adds eye. With an identity
        // rotation, origin (10, 0, 0) and eye (0, 0, -5) give (10, 0, -5). The sum is made in
        // double and narrowed last, so large values that cancel do not cost precision.
        for (int c = 0; c < 3; ++c)
            t[c] = static_cast<float>(batch.fOrigin[0] * rotation[c] + batch.fOrigin[1] * rotation[3 + c] +
                                      batch.fOrigin[2] * rotation[6 + c] + eye[c]);
        program->Uniform3f(u_TotalTrans, t[0], t[1], t[2]);
        program->Uniform1f(u_StackingOrderDepthBase, static_cast<float>(batch.fStackingBucket));
    }
    if (n != 0)
        GL::MultiDrawElements(GL::PrimitiveMode::POINTS, counts.data(), GL::IndexType::UNSIGNED_INT,
                              fDrawOffsets.data(), static_cast<GLsizei>(n));
    // Counts calls, including one whose batch had no ranges and drew nothing.
    ++fDrawCounter;
}

void RenderEngine::RenderDeEmphasizedBatches()
{
    try {
        // Works on the top level of the stack only, which must therefore hold at least one level.
        std::vector<Batch*>& top = fDeEmphasizedBatches.back();
        ShaderMgr* shaders = GetShaderMgr();
        if (top.empty())
            return;
        std::shared_ptr<ShaderProgram> program =
            shaders != nullptr ? shaders->ProgramAt(ShaderMgr::kDeEmphasizedEntry) : nullptr;
        if (!VERIFYMSG(kDeEmphasized, 5209, MakeCurrent(program), kShaderFailed))
            return;
        fTextureUnitsInUse = 0;
        GLStateMgr& states = *fGLStateMgr;
        // These batches are still depth tested but write no depth, so they can't hide what is
        // drawn after them.
        PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
        SetAmbientLight(*program, 1.0f, kAmbientWithoutLights);
        double eye[3], rotation[9];
        SetCameraUniforms(eye, rotation);
        PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
        const bool depthOnly = IsDepthRender();
        // Batches of another render key wait, in order, for their own render;
        // the rest leave the level whether drawn or refused.
        std::vector<Batch*> kept;
        for (Batch* batch : top) {
            if (!VERIFYMSG(kDeEmphasized, __LINE__, batch != nullptr, kNullBatch) || !BatchAccepted(*batch))
                continue;
            // With batches keyed A, B, A and the override at A, the first and third are drawn and
            // the level ends up holding just B.
            if (batch->fRenderKey != fTargetOverride) {
                kept.push_back(batch);
                continue;
            }
            const bool lines = IsLines(batch->fMeshKind);
            if (!depthOnly) {
                program->Uniform1f(u_TwoSidedLighting, batch->fMeshFlag80 ? 1.0f : 0.0f);
                program->Uniform1f(u_Translucent, 1.0f);
            }
            program->Uniform1i(u_DeEmphasizedLit, lines ? 0 : 1);
            if (GPUVendor() == 2 && lines)
                SetCameraUniforms(eye, rotation);
            states.SetVertexArray(batch->BatchID());
            DrawBatch(*batch, eye, rotation, lines);
        }
        // The level now holds the waiting batches; the old list goes away with the local vector.
        top.swap(kept);
        PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
        PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
        ResetUploadCaches();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(5209, kRenderEngineSource);
    }
}

void RenderEngine::RenderDeEmphasizedLineBatches(bool hiddenLine)
{
    try {
        ShaderMgr* shaders = GetShaderMgr();
        if (fDeEmphasizedLineBatches.empty())
            return;
        std::shared_ptr<ShaderProgram> program =
            shaders != nullptr ? shaders->ProgramAt(hiddenLine ? kHiddenDeEmphasizedLineProgram : kDeEmphasizedLineProgram)
                               : nullptr;
        if (!VERIFYMSG(kDeEmphasizedLines, 5444, MakeCurrent(program), kShaderFailed))
            return;
        fTextureUnitsInUse = 0;
        GLStateMgr& states = *fGLStateMgr;
        // The two comparisons are complements: LESS passes fragments in front of the stored depth,
        // GEQUAL those at or behind it, so the hidden-line call draws just what the other call
        // rejects.
        PushState(states, states.fDepthFunc, hiddenLine ? GL::CompareFunc::GEQUAL : GL::CompareFunc::LESS,
                  &GLStateMgr::SetDepthFunc);
        // Only the main framebuffer's first colour attachment takes the lines.
        FrameBuffer* target = MainFrameBuffer();
        if (target != nullptr)
            target->PushAttachments({0});
        // The two ranges mirror each other about one half: 0 to 0.38 on black, 0.62 to 1
        // otherwise.
        if (fBlackBackground)
            program->Uniform2f(u_BackgroundFactor, 0.0f, 0.38f);
        else
            program->Uniform2f(u_BackgroundFactor, 0.62f, 1.0f);
        program->Uniform1f(u_InBlackbackground, fBlackBackground ? 1.0f : 0.0f);
        // Sends 0 when black-and-white drawing is off, otherwise -1 on a black background and 1 on
        // any other.
        program->Uniform1i(u_DrawBlackAndWhiteOnly, !fBlackAndWhiteOnly ? 0 : (fBlackBackground ? -1 : 1));
        double eye[3], rotation[9];
        SetCameraUniforms(eye, rotation);
        PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
        for (Batch* batch : fDeEmphasizedLineBatches) {
            if (batch != nullptr && !BatchAccepted(*batch))
                continue;
            if (!VERIFYMSG(kDeEmphasizedLines, __LINE__, batch != nullptr, kNullBatch))
                continue;
            if (!VERIFYMSG(kDeEmphasizedLines, __LINE__, IsLines(batch->fMeshKind),
                           "Attempting to drawn non-lines during line drawing"))
                continue;
            if (GPUVendor() == 2)
                SetCameraUniforms(eye, rotation);
            states.SetVertexArray(batch->BatchID());
            // Pushed and popped around each draw, so one batch's line weight never carries over to
            // the next.
            PushState(states, states.fLineWidth, batch->fLineWeight, &GLStateMgr::SetLineWidth);
            DrawBatch(*batch, eye, rotation, true);
            PopState(states, states.fLineWidth, &GLStateMgr::SetLineWidth);
        }
        PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
        // Mirrors the push above under the same null test, keeping the attachment stack balanced.
        if (target != nullptr)
            target->PopAttachments();
        PopState(states, states.fDepthFunc, &GLStateMgr::SetDepthFunc);
        ResetUploadCaches();
        if (QueuesClear())
            fDeEmphasizedLineBatches.clear();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(5444, kRenderEngineSource);
    }
}

}  // namespace Quorv
