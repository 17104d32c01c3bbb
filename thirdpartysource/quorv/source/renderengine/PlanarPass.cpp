// The 2D pass: flat plan geometry (fills, lines, text) from the 2D batch
// queues and the 2D draw lists, drawn over the 3D passes with one of the
// three planar programs. Planar fragments write their stacking depth, and the
// depth test keeps the later stacking order in front (GL_GEQUAL).
#include "renderengine/RenderEngine.h"

#include "common/EngineSettings.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"
#include "gl/ShaderProgram.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <cmath>

namespace Quorv {

namespace {

// Three short entry points choose a draw list, queues and switches and pass them to one shared
// pass. That pass binds a program, pushes GL state, draws the batches of the queues, then the
// entries of the list, and finally pops what it pushed. The two drawing steps have their own debug
// settings, so either can run without the other, but both rely on the uniforms and texture units
// set up before them. Text in the list also goes through a screen-space calculation that decides
// whether its glyphs must be reversed or flipped to stay readable.
constexpr const char* kRender2D = "Quorv::RenderEngine::Render2DObjects";
// Program identifiers of the shader library: plan view, with the 3D depth
// test against the depth texture, and the depth-only variant.
constexpr int32_t kPlanHiddenLineProgram = 21;
// Used when neither a depth render nor a hidden-line pass is asked for.
constexpr int32_t kPlanProgram = 22;
constexpr int32_t kPlanDepthProgram = 23;
// Mesh flags.
constexpr int32_t kText = 0x1;
// A mesh with this flag is drawn with a dimmer of 1.0 whatever the fill factor is, and it is also
// exempt from the fill skip that fPassFlags can cause in Render2DObjects.
constexpr int32_t kUndimmed = 0x40;

// Kinds 1 and 2 take a line width and are exempt from batch dimming; kind 0 is the one the
// black-and-white choice treats as a fill in both drawing steps.
bool IsLines(int32_t kind) { return kind == 1 || kind == 2; }

}  // namespace

float RenderEngine::SetPlanarDimming(float factor)
{
    fPlanarFillDimmer = std::clamp(factor, 0.0f, 1.0f);
    return fPlanarFillDimmer;
}

int32_t RenderEngine::PlanarProgramId(bool hiddenLine) const
{
    // The depth render is tested first, so it wins even when hiddenLine is set.
    if (IsDepthRender())
        return kPlanDepthProgram;
    return hiddenLine ? kPlanHiddenLineProgram : kPlanProgram;
}

// One batch of the 2D pass: its material textures, the black-and-white
// and dimming uniforms (a dimmed fill writes no depth), its vertex array,
// its ranges; then the textures are given back. `fullOpacity` keeps the
// fills undimmed.
void RenderEngine::DrawBatch2D(ShaderProgram& program, Batch& batch, const Camera& camera, bool fullOpacity,
                               bool deEmphasized)
{
    // Takes a program that is already current; the uniforms set here stay in it after the batch,
    // so a later draw must send its own values.
    GLStateMgr& states = *fGLStateMgr;
    TextureUnitCompletion layers = BindBatchTextures(batch);
    const bool lines = IsLines(batch.fMeshKind);
    const bool blackAndWhite = fBlackAndWhiteOnly || batch.fBlackAndWhite;
    // Zero means normal colours; otherwise the sign picks the tone. On a black background a fill
    // gives -1 * -1 = 1 and a line -1 * 1 = -1; on a light background the two signs swap. The draw
    // list step must use the same signs, or batched and unbatched geometry would differ.
    program.Uniform1i(u_DrawBlackAndWhiteOnly,
                      !blackAndWhite ? 0 : (fBlackBackground ? -1 : 1) * (batch.fMeshKind == 0 ? -1 : 1));
    if (lines)
        states.SetLineWidth(batch.fLineWeight);
    float d = fPlanarFillDimmer;
    // Written as a negated comparison so that a factor that is not a number also ends up as 1.0.
    if (!(d < 1.0f) || lines || fullOpacity)
        d = 1.0f;
    // The same test on d guards the pop after drawing, so d must not change in between or the
    // depth mask stack loses its balance.
    if (d < 1.0f)
        PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    program.Uniform1f(u_PlanarFillDimmer, d);
    program.Uniform1i(u_DeEmphasized, deEmphasized ? 1 : 0);
    program.Uniform1f(u_StackingOrderDepthBase, static_cast<float>(batch.fStackingBucket));
    // A batch that lost its backing is reported and drawn from no vertex array.
    states.SetVertexArray(batch.BatchID());
    // Both are worked out from the camera passed in, which is the identity camera when the engine
    // has none.
    double eye[3], rotation[9];
    ViewOffsetAndRotation(&camera, eye, rotation);
    DrawBatch(batch, eye, rotation, lines);
    if (d < 1.0f)
        PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    // Must come after the draw, since the batch samples the textures that this call gives back.
    layers();
}

// Draws the queues first and the list second. The dimming switch governs list entries alone;
// batches are dimmed unless hiddenLine is set, because it is passed on as their fullOpacity. Null
// queues, batches and meshes are skipped.
void RenderEngine::Render2DObjects(std::vector<DrawList2DData>& entries, const std::vector<std::vector<Batch*>*>& queues,
                                   bool dimming, bool sort, bool deEmphasized, bool hiddenLine)
{
    ShaderMgr* shaders = GetShaderMgr();
    // Without a camera the pass draws with the identity view and the
    // batches' own index ranges, and sends no viewport.
    const Camera* const current = CurrentCamera();
    const Camera* const camera = &CurrentCameraOrIdentity();
    std::shared_ptr<ShaderProgram> program =
        shaders != nullptr ? shaders->GetProgram(PlanarProgramId(hiddenLine)) : nullptr;
    // Leaving here is balanced because no state has been pushed yet. The queues and the list are
    // not cleared on this path.
    if (!VERIFYMSG(kRender2D, __LINE__, MakeCurrent(program), "Shader failed to load, part of rendering will fail"))
        return;
    fTextureUnitsInUse = 0;
    const bool depthOnly = IsDepthRender();
    GLStateMgr& states = *fGLStateMgr;
    PushState(states, states.fDepthFunc, depthOnly ? GL::CompareFunc::LESS : GL::CompareFunc::GEQUAL,
              &GLStateMgr::SetDepthFunc);
    // Pushes the current vertex array again, or 0 when the stack is empty, so that the pop at the
    // end brings back the caller's binding after the batches have set theirs.
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    double eye[3], rotation[9];
    SetCameraUniforms(eye, rotation);

    // Stays -1 unless a unit was both reserved and pushed; the end of the pass pops the unit on
    // that condition.
    int32_t depthUnit = -1;
    if (!depthOnly) {
        if (!hiddenLine) {
            depthUnit = ReserveTextureUnits(1);
            const ImageTexture* depth = fClientDepthTexture;
            if (depthUnit >= 0 && states.PushTextureUnit(static_cast<uint32_t>(depthUnit),
                                                         depth != nullptr ? depth->fGLName : 0u))
                program->Uniform1i(u_DepthTex, depthUnit);
            else
                depthUnit = -1;
        }
        if (VERIFYMSG(kRender2D, __LINE__, current != nullptr, "no camera -- cannot set uniform")) {
            const int32_t* v = current->fViewport;
            program->Uniform4f(u_ViewportSize, static_cast<float>(v[0]), static_cast<float>(v[1]),
                               static_cast<float>(v[2]), static_cast<float>(v[3]));
            // The depth texture is read at gl_FragCoord / size: width, then height.
            const ImageTexture* depth = fClientDepthTexture;
            program->Uniform2f(u_DepthTexSize, static_cast<float>(depth != nullptr ? depth->fWidth : fOutputSize[0]),
                               static_cast<float>(depth != nullptr ? depth->fHeight : fOutputSize[1]));
        }
    }
    // Starting value for passes that send no dimmer of their own, such as the crop passes, which
    // have no batches and dimming off.
    program->Uniform1f(u_PlanarFillDimmer, 1.0f);
    program->Uniform1i(u_InBlackbackground, fBlackBackground ? 1 : 0);
    program->Uniform1i(u_GreekText, 0);

    const DebugSettings& settings = DebugSettings::Get();
    if (settings.batchedPlanarRenderEnabled) {
        program->Uniform1i(u_ReverseOverride, 0);
        program->Uniform1i(u_FlipOverride, 0);
        // Has to run before the draw list step, which takes its glyph unit from fChannelUnits[0]
        // when batching is enabled.
        ReserveSharedTextureUnits();
        for (int32_t& unit : fAlphaUnits)
            unit = -1;
        if (fBlackBackground)
            program->Uniform2f(u_BackgroundFactor, 0.0f, 0.38f);
        else
            program->Uniform2f(u_BackgroundFactor, 0.62f, 1.0f);
        program->Uniform1i(u_TexUnitOverride, 0);
        PushState(states, states.fLineWidth, states.fLineWidth.empty() ? 1.0f : states.fLineWidth.back(),
                  &GLStateMgr::SetLineWidth);
        for (std::vector<Batch*>* queue : queues) {
            if (queue == nullptr)
                continue;
            for (Batch* batch : *queue) {
                if (batch == nullptr || !BatchAccepted(*batch))
                    continue;
                DrawBatch2D(*program, *batch, *camera, hiddenLine, deEmphasized);
            }
            // Clearing drops the pointers, not the batches, and it also drops those that
            // BatchAccepted refused.
            if (QueuesClear())
                queue->clear();
        }
        PopState(states, states.fLineWidth, &GLStateMgr::ApplyLineWidth);
    }

    if (settings.nonBatchDrawnPlanarObjectRenderEnabled) {
        // Sorts the caller's own list in place. std::sort is not stable, so entries that compare
        // equal may change places.
        if (sort)
            std::sort(entries.begin(), entries.end(), DrawList2DData::OpaqueRenderSort());
        PushState(states, states.fLineWidth, states.fLineWidth.empty() ? 1.0f : states.fLineWidth.back(),
                  &GLStateMgr::SetLineWidth);
        // Glyph images go on the first shared unit, which the batch step
        // reserved. Without that step the shared units are whatever an
        // earlier pass left, often the unit this pass just gave the depth
        // texture: binding the glyphs there would replace the depth texture
        // the fills are compared against, so the pass reserves one of its own.
        int32_t glyphUnit = settings.batchedPlanarRenderEnabled ? fChannelUnits[0] : -1;
        // True for the flag pattern 0, 2, 0. In that case kind 0 meshes without the kUndimmed flag
        // are left out below.
        const bool onlyPlanarStep = fPassFlags[0] == 0 && fPassFlags[1] == 2 && fPassFlags[2] == 0;
        for (const DrawList2DData& entry : entries) {
            const Mesh* mesh = entry.fMesh;
            if (mesh == nullptr)
                continue;
            if ((mesh->fFlags & kText) != 0 && !settings.textRenderEnabled)
                continue;
            if (!GeometryAccepted(mesh))
                continue;
            if (mesh->fKind == 0 && (mesh->fFlags & kUndimmed) == 0 && onlyPlanarStep)
                continue;
            if (dimming && !depthOnly) {
                const float d = (mesh->fFlags & kUndimmed) != 0 ? 1.0f : fPlanarFillDimmer;
                // At a factor of 0 everything but kind 1 is skipped, kind 2 lines included, unless
                // the mesh has the kUndimmed flag.
                if (mesh->fKind != 1 && d == 0.0f)
                    continue;
                program->Uniform1f(u_PlanarFillDimmer, d);
            }
            if (IsLines(mesh->fKind)) {
                const float width = entry.fStyleMesh != nullptr ? entry.fStyleMesh->fLineWeight : 1.0f;
                // Avoids a state change when consecutive line meshes share a width; fills leave
                // the width as it is.
                if (states.fLineWidth.empty() || states.fLineWidth.back() != width)
                    states.SetLineWidth(width);
            }
            // Uniforms outlive a draw, so both are reset per entry; otherwise a mesh without a
            // pattern would inherit the glyph settings of the text before it.
            program->Uniform1i(u_TexUnitOverride, 0);
            program->Uniform1i(u_GreekText, 0);
            const FillPattern* pattern =
                entry.fStyleMesh != nullptr && entry.fStyleMesh->fPlanarAttributes != nullptr
                    ? entry.fStyleMesh->fPlanarAttributes->fPattern.get()
                    : nullptr;
            bool glyphsBound = false;
            if (!depthOnly && pattern != nullptr) {
                program->Uniform1i(u_ReverseOverride, 0);
                program->Uniform1i(u_FlipOverride, 0);
                program->Uniform4i(u_Pattern, pattern->fBits[0], pattern->fBits[1], pattern->fBits[2],
                                   pattern->fBits[3]);
                const float* b = pattern->fBackground;
                program->Uniform4f(u_BackgroundColor, b[0], b[1], b[2], b[3]);
                if ((mesh->fFlags & kText) != 0) {
                    // Asks for greeked text when the pattern has an image whose texture is absent
                    // or not ready. A pattern with no image at all does not count.
                    if (pattern->fImage != nullptr && (pattern->fImage->fTexture == nullptr || pattern->fTextureNotReady))
                        program->Uniform1i(u_GreekText, 1);
                    if ((entry.fFlags & 0x1) != 0) {
                        const TextCorrection c = TextOrientationFor(*camera, *pattern, entry.fTransform);
                        // These uniforms have three states: 0 set above means no override, 1
                        // forces the correction off and 2 forces it on.
                        program->Uniform1i(u_ReverseOverride, c.fReverse ? 2 : 1);
                        program->Uniform1i(u_FlipOverride, c.fFlip ? 2 : 1);
                    }
                }
                program->Uniform4f(u_BackgroundColor, b[0], b[1], b[2], b[3]);
                if (pattern->fImage != nullptr && pattern->fImage->fTexture != nullptr) {
                    // Reserved at the first entry that has a glyph texture and then reused, so a
                    // long list takes one unit, not one per text.
                    if (glyphUnit < 0)
                        glyphUnit = ReserveTextureUnits(1);
                    if (glyphUnit >= 0 && states.PushTextureUnit(static_cast<uint32_t>(glyphUnit), pattern->fImage->fTexture)) {
                        glyphsBound = true;
                        program->Uniform1i(u_Tex0, glyphUnit);
                        program->Uniform1i(u_TexUnitOverride, 1);
                    }
                }
            }
            if (!depthOnly) {
                const bool blackAndWhite = fBlackAndWhiteOnly || entry.fBlackAndWhite;
                const bool lines = IsLines(mesh->fKind);
                program->Uniform1i(u_DrawBlackAndWhiteOnly,
                                   !blackAndWhite ? 0 : (fBlackBackground ? (lines ? -1 : 1) : (lines ? 1 : -1)));
            }
            program->Uniform1i(u_DeEmphasized, entry.fDeEmphasized ? 1 : 0);
            if (GPUVendor() == 2 && IsLines(mesh->fKind))
                SetCameraUniforms(eye, rotation);
            RenderMesh(*mesh, entry.fTransform, eye, rotation, entry.fOrigin, entry.fIndexOffset, entry.fVertexArray,
                       entry.fDetailLevel, false, static_cast<int32_t>(entry.fStackingValue));
            // Undoes this entry's push before the next one, and is skipped when the push did not
            // happen.
            if (glyphsBound)
                states.PopTextureUnit(static_cast<uint32_t>(glyphUnit));
        }
        PopState(states, states.fLineWidth, &GLStateMgr::ApplyLineWidth);
    }

    ResetUploadCaches();
    // A sorted depth-only pass leaves its list in place; otherwise the list is emptied whenever
    // QueuesClear allows it.
    if ((!sort || !depthOnly) && QueuesClear())
        entries.clear();
    if (depthUnit >= 0)
        states.PopTextureUnit(static_cast<uint32_t>(depthUnit));
    PopState(states, states.fDepthFunc, &GLStateMgr::SetDepthFunc);
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
}

void RenderEngine::Render2DCropObjects()
{
    // With no queues, just the draw list step has anything to draw.
    Render2DObjects(fCropDrawList, {}, false, false, false, false);
}

void RenderEngine::Render2DDeEmphasizedCropObjects()
{
    Render2DObjects(fCropDrawList, {}, false, false, true, false);
}

void RenderEngine::Render2DPlanarObjects()
{
    // Dimming is on here, so SetPlanarDimming affects the list as well as the batches of the
    // queue.
    Render2DObjects(fPlanarDrawList, {&PlanarQueue(2)}, true, false, false, false);
}

// Takes three screen points: the baseline's start and end, and a point on the text's up side.
// Reverse depends on the reading direction; flip also takes in the up side and mirroring.
RenderEngine::TextCorrection RenderEngine::TextOrientation(const double start[2], const double end[2],
                                                         const double upTip[2], double screenRotationDegrees,
                                                         bool mirrored)
{
    TextCorrection c;
    if (!DebugSettings::Get().textOrientation)
        return c;
    const double dx = end[0] - start[0], dy = end[1] - start[1];
    // The baseline's angle relative to the screen rotation, wrapped into [0, 360). A baseline at
    // -170 degrees with a rotation of 30 gives -200, then 160, which reads right to left and is
    // reversed.
    double w = std::atan2(dy, dx) * 180.0 / M_PI - screenRotationDegrees;
    while (w < 0.0)
        w += 360.0;
    while (w >= 360.0)
        w -= 360.0;
    // The tolerance keeps vertical text from changing sides through rounding: 90.005 still counts
    // as 90 and is not reversed, while 270.005 counts as 270 and is.
    auto near = [w](double angle) { return std::fabs(w - angle) <= 0.01; };
    c.fReverse = !near(90.0) && (near(270.0) || (w > 90.0 && w <= 270.0));
    const double ux = upTip[0] - start[0], uy = upTip[1] - start[1];
    // Sign of the cross product of baseline and up vector. For a baseline (1, 0) and an up vector
    // (0, -1) it is 1 * -1 - 0 * 0 = -1, so the up side lies below the baseline.
    const bool upsideDown = dx * uy - dy * ux < 0.0;
    // Each of the three conditions turns the glyphs over once, so two cancel out: text both upside
    // down and reversed needs no flip, while mirrored text alone does.
    c.fFlip = (static_cast<int>(upsideDown) + static_cast<int>(mirrored) + static_cast<int>(c.fReverse)) % 2 == 1;
    return c;
}

RenderEngine::TextCorrection RenderEngine::TextOrientationFor(const Camera& camera, const FillPattern& pattern,
                                                            const double* transform)
{
    // Mesh point -> world (instance transform) -> window through the
    // camera's combined matrix; column vectors, as the matrices are stored.
    auto toScreen = [&](const double p[3], double out[2]) {
        double world[3];
        // A null transform means the point is used as world coordinates. Otherwise the matrix is
        // read column by column, with the translation in elements 12 to 14.
        for (int a = 0; a < 3; ++a)
            world[a] = transform != nullptr
                           ? transform[a] * p[0] + transform[4 + a] * p[1] + transform[8 + a] * p[2] + transform[12 + a]
                           : p[a];
        const double* m = camera.fCombinedMatrix;
        double clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = m[r] * world[0] + m[4 + r] * world[1] + m[8 + r] * world[2] + m[12 + r];
        // Guards the divisions below against a zero w, in which case the clip coordinates are used
        // undivided.
        const double w = clip[3] != 0.0 ? clip[3] : 1.0;
        out[0] = clip[0] / w;
        out[1] = clip[1] / w;
    };
    double s[2], e[2], u[2];
    toScreen(pattern.fTextStart, s);
    toScreen(pattern.fTextEnd, e);
    toScreen(pattern.fTextUp, u);
    // The camera's rotation is converted from radians because TextOrientation compares angles in
    // degrees.
    return TextOrientation(s, e, u, camera.fPlanRotation * 180.0 / M_PI, pattern.fMirrored);
}

}  // namespace Quorv
