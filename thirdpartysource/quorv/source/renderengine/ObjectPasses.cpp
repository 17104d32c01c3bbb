// The passes that draw queued objects one mesh at a time (opaque objects by
// material group, line objects, de-emphasized objects, unsorted transparent
// batches) and what every forward pass does when it makes a program current:
// the program choice, texture-unit reservation, light uniforms and the group
// texture. Meshes are placed by RenderMesh with two uniforms whose last
// values are cached, so consecutive meshes of one placement upload nothing.
#include "renderengine/RenderEngine.h"

#include "geometryengine/CageAdornments.h"

#include "common/EngineExceptions.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ShaderProgram.h"
#include "graphicsengine/Material.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace Quorv {

namespace {

constexpr const char* kRenderMesh = "Quorv::RenderEngine::RenderMesh";
constexpr const char* kRenderObjects = "Quorv::RenderEngine::RenderObjects_Forward";
constexpr const char* kReserve = "Quorv::RenderEngine::ReserveTextureUnits";
constexpr const char* kUnsorted = "Quorv::RenderEngine::RenderUnsortedTransparentBatches_Forward";
constexpr const char* kShaderFailed = "Shader failed to load, part of rendering will fail";

// Mesh flag that makes the opaque pass choose its program as if shadows were off, whatever mode
// the shadow manager is in.
constexpr int32_t kNoShadows = 0x400;
// Marks an upload cache as holding nothing: no ordinary translation or scale equals the largest
// float, so the next comparison fails and the value is uploaded.
constexpr float kUnset = std::numeric_limits<float>::max();

// The modulate switch and the sampler of each of a batch's four material slots.
constexpr int32_t kModulate[4] = {u_ModulateTex0, u_ModulateTex1, u_ModulateTex2, u_ModulateTex3};
constexpr int32_t kTexture[4] = {u_Tex0, u_Tex1, u_Tex2, u_Tex3};

// Any kind but 0 counts as lines; RenderMesh picks the GL primitive by this, and the passes use it
// to skip or relight meshes.
bool IsLineObject(const Mesh& mesh) { return mesh.fKind != 0; }

}  // namespace

// Undoes the texture pushes recorded with Add. The count goes back to 0, so calling it a second
// time pops nothing; the passes rely on this when they release a group both at its end and before
// the next one.
void TextureUnitCompletion::operator()()
{
    if (fManager != nullptr)
        for (uint32_t i = 0; i < fCount; ++i)
            fManager->PopTextureUnit(fUnits[i]);
    fCount = 0;
}

// Returns true even when the stack was empty; the mismatch is reported and the stack left as it
// is.
bool RenderEngine::PopAutoRotatingCamera()
{
    if (VERIFYMSG("Quorv::RenderEngine::PopAutoRotatingCamera", __LINE__, !fAutoRotatingCameraStack.empty(),
                  "mismatched push/pop"))
        fAutoRotatingCameraStack.pop_back();
    return true;
}

// Fills all nine values of rotation in each case, so the caller may pass an uninitialised array.
// An empty stack or a null camera on top gives the identity, which leaves the mesh unturned.
void RenderEngine::FacingRotation(const double origin[3], bool screenAligned, bool cameraFacing, double size,
                                  double rotation[9]) const
{
    const Camera* camera = fAutoRotatingCameraStack.empty() ? nullptr : fAutoRotatingCameraStack.back();
    if (camera == nullptr) {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::copy(identity, identity + 9, rotation);
        return;
    }
    // Auto-rotating meshes turn exactly as the camera's billboards do.
    const Matrix3 turn = camera->BillboardTransform(origin, screenAligned, cameraFacing, size);
    std::copy(turn.begin(), turn.end(), rotation);
}

// A pop without a push is reported and changes nothing, since pop_back on an empty container is
// undefined.
void RenderEngine::PopGeometryFilter()
{
    if (VERIFYMSG("Quorv::RenderEngine::PopGeometryFilter", __LINE__, !fGeometryFilters.empty(),
                  "unexpected"))
        fGeometryFilters.pop_back();
}

void RenderEngine::PopBatchFilter()
{
    if (VERIFYMSG("Quorv::RenderEngine::PopBatchFilter", __LINE__, !fBatchFilters.empty(),
                  "unexpected"))
        fBatchFilters.pop_back();
}

// Must run whenever the program changes, because uniform values belong to a program and the cached
// ones say nothing about the new one. For the matrix, the three diagonal entries (0, 4 and 8) are
// enough to make any ordinary matrix differ.
void RenderEngine::ResetUploadCaches()
{
    for (float& t : fTranslationCache)
        t = kUnset;
    for (int i = 0; i < 9; ++i)
        fModelCache[i] = (i % 4 == 0) ? static_cast<double>(kUnset) : 0.0;
}

// Renders with the target override set to the key, so that the transparent queues draw the entries
// carrying that key and keep the others waiting. Afterwards the override is 0, not whatever it was
// before the call.
int64_t RenderEngine::RenderFiltered(uint64_t key, const uint8_t flags[3])
{
    fTargetOverride = key;
    const int64_t drawn = Render(flags);
    fTargetOverride = 0;
    return drawn;
}

// Hands out a run of consecutive units and returns the first, or -1 with the counter unchanged.
// With 16 units and 14 in use, a count of 2 returns 14 and leaves 16 in use; a further count of 1
// then returns -1. A pass starts over by setting fTextureUnitsInUse to 0, so units are numbered in
// the order the pass asks for them.
int32_t RenderEngine::ReserveTextureUnits(uint64_t count)
{
    if (!VERIFYMSG(kReserve, __LINE__, count != 0, "invalid function parameter; textured objects may look wrong"))
        return -1;
    // Compared without a cast of the count to a signed number: a count past
    // the largest signed value would otherwise pass as negative and move the
    // counter backwards.
    const uint64_t available = fGLStateMgr->fTextureUnitCount;
    const uint64_t inUse = static_cast<uint64_t>(std::max(0, fTextureUnitsInUse));
    // The order of the two tests matters: the subtraction is reached once inUse is known not to
    // exceed available, so it cannot wrap.
    if (!VERIFYMSG(kReserve, __LINE__, inUse <= available && count <= available - inUse,
                   "not enough texture units available on GPU; texture objects may look wrong"))
        return -1;
    const int32_t first = fTextureUnitsInUse;
    fTextureUnitsInUse += static_cast<int32_t>(count);
    return first;
}

int32_t RenderEngine::ClipMode(int32_t kind) const
{
    // Kind 1 is what SelectForwardProgram passes for the mesh-edit overlay, which therefore gets
    // no clipping variant. A camera without clip planes gives 0 as well.
    const Camera* camera = CurrentCamera();
    if (camera == nullptr || camera->fViewClipPlanes.empty() || kind == 1)
        return 0;
    // Variant 1 clips only; variant 2 also links the section-colouring
    // fragment object ("Clipping" 1). Chosen by the camera's own selector (its
    // primary flag, which SetCamera sets on the main camera, the one carrying
    // the clip volume whether or not caps are drawn), variant 2 gives a
    // plainly wrong picture: the band mixes the surface colour back in by
    // u_BlendFactor, which the camera uniforms set to 1 only while the render
    // draws caps together with geometry; at 0 every fragment takes the section
    // colour, so a clipped main view without caps draws each kept surface flat
    // in it (ScenePassesTest.AClippedFrameWithoutCapsShowsWhatItKeepsInItsColours
    // fails so). The band variant therefore follows the section-cap switch,
    // which is on exactly while caps are drawn.
    return fSectionCapMgr->fEnabled ? 2 : 1;
}

// Picks a table entry from the shadow mode, lighting, normals output, clipping and overlay. Null
// comes back without a shader manager, and callers pass that on to MakeCurrent, which answers
// false.
std::shared_ptr<ShaderProgram> RenderEngine::SelectForwardProgram(int32_t shadowMode, bool overlay, int32_t rowBase,
                                                                  int32_t offset)
{
    ShaderMgr* shaders = GetShaderMgr();
    if (shaders == nullptr)
        return nullptr;
    // The ground shadow has one program, so overlay, row and offset play no part here.
    if (shadowMode == 2)
        return shaders->ProgramAt(ShaderMgr::kGroundShadowEntry);
    const int32_t lit = (fFixedLightingEnabled && RenderingCapabilities::Instance().countLimit != 0) ? 1 : 0;
    // Shadow levels apply just to lit programs with at least one light; without these, mode 1
    // falls back to level 0. Reduced detail takes level 2 in place of 1.
    const int32_t level = (shadowMode == 1 && lit != 0 && fLightCount > 0) ? (fReducedDetail ? 2 : 1) : 0;
    const int32_t effects = fPostProcessMgr->WantsNormals() ? 9 : 6;
    const int32_t clip = ClipMode(overlay ? 1 : 0);
    const int32_t row = rowBase != 0 ? rowBase : effects;
    // Each row holds three clip variants of two overlay variants, so six entries. Lit, shadow mode
    // 1 with a light, full detail, no normals, clip 1 and no overlay give row 6 + 6 + 1 = 13, then
    // 3 * 13 + 1 = 40, and entry 80. The overlay form of an entry is the one after it, so changing
    // a factor here shifts the whole table.
    const int32_t entry = offset + (overlay ? 1 : 0) + 2 * (3 * (row + 6 * lit + level) + clip);
    return shaders->ProgramAt(entry);
}

std::shared_ptr<ShaderProgram> RenderEngine::SelectBatchProgram()
{
    // The batch form of the forward choice: the batch rows of the table, 144
    // entries on; normals output while an effect needs them.
    return SelectForwardProgram(fShadowMgr->fShadowMode, false, 0, 144);
}

// Records the program as the active one before trying to bind it, also when it is null. A false
// result thus does not mean that the former program is still active.
bool RenderEngine::MakeCurrent(const std::shared_ptr<ShaderProgram>& program)
{
    if (program != fActiveProgram)
        SetActiveProgram(program);
    return program != nullptr && program->Bind();
}

void RenderEngine::SetAmbientLight(ShaderProgram& program, float scale, float withoutLights) const
{
    // The directional set's ambient colour times its intensity.
    if (fDirectionalList != nullptr) {
        const auto& a = fDirectionalList->fAmbient;
        // The fourth component is the intensity. A colour of 0.5 with intensity 0.4 and scale 1
        // goes up as 0.2.
        const float s = a[3] * scale;
        program.Uniform3f(u_AmbientLight, a[0] * s, a[1] * s, a[2] * s);
    } else {
        program.Uniform3f(u_AmbientLight, withoutLights, withoutLights, withoutLights);
    }
}

// Needs the program already made current, since the values go to fActiveProgram. The ambient light
// is sent even with fixed lighting off; the light lists are not.
void RenderEngine::SetLightUniforms()
{
    ShaderProgram* program = fActiveProgram.get();
    if (program == nullptr)
        return;
    SetAmbientLight(*program, 1.0f, kAmbientWithoutLights);
    if (!fFixedLightingEnabled)
        return;
    const Camera* camera = CurrentCamera();
    static const double kIdentityView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double* v = camera != nullptr ? camera->fViewMatrix : kIdentityView;
    // A negative capability would turn into a huge size_t, so it is raised to 0 first.
    const size_t limit = static_cast<size_t>(std::max(0, RenderingCapabilities::Instance().countLimit));
    // Positions into eye space (w = 0 for directions keeps them directions).
    auto upload = [&](const LightList* set, int32_t positions, int32_t colors) {
        // An absent or empty set uploads nothing, so the program's earlier values stay in place.
        if (set == nullptr || set->fCount == 0)
            return;
        // The 8 is the capacity of the two local arrays; the other terms keep the loop inside the
        // lists and the GPU's limit. Raising one without the other would write past the arrays.
        const size_t n = std::min({limit, set->fPositions.size(), static_cast<size_t>(set->fCount), size_t(8)});
        float p[8 * 4] = {};
        float c[8 * 4] = {};
        for (size_t i = 0; i < n; ++i) {
            const auto& q = set->fPositions[i];
            // The view matrix is column-major, with its translation at 12 to 14. With a view that
            // only moves by (0, 0, -5), a light at (1, 2, 3, 1) becomes (1, 2, -2, 1), while the
            // direction (1, 2, 3, 0) is unchanged.
            for (int r = 0; r < 4; ++r)
                p[i * 4 + r] = static_cast<float>(q[0] * v[r] + q[1] * v[4 + r] + q[2] * v[8 + r] + q[3] * v[12 + r]);
            // A light without an entry in the colour list keeps the zeros and is sent as black.
            for (int r = 0; r < 4 && i < set->fColors.size(); ++r)
                c[i * 4 + r] = set->fColors[i][r];
        }
        program->Uniform4fv(positions, static_cast<GLsizei>(n), p);
        program->Uniform4fv(colors, static_cast<GLsizei>(n), c);
    };
    upload(fDirectionalList, u_DirLightPositions, u_DirLightColor);
    upload(fPointList, u_PointLightPositions, u_PointLightColor);
    upload(fSpotList, u_SpotLightPositions, u_SpotLightColor);
    // A spot light's cone: its cosines and fall-offs, and where it points
    // (turned into eye space); without them every spot would light all
    // round like a point light.
    if (fSpotList != nullptr && fSpotList->fCount > 0) {
        const LightList& spots = *fSpotList;
        // Cone data and directions are separate lists, so the shortest of them sets the count and
        // neither is read past its end.
        const size_t n = std::min({limit, spots.fSpotData.size(), spots.fDirections.size(),
                                   static_cast<size_t>(spots.fCount), size_t(8)});
        float data[8 * 4] = {};
        float directions[8 * 3] = {};
        for (size_t i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k)
                data[i * 4 + k] = spots.fSpotData[i][static_cast<size_t>(k)];
            const auto& d = spots.fDirections[i];
            // Just the rotation part of the view is used: a direction has no place, so the
            // translation must not enter.
            for (int r = 0; r < 3; ++r)
                directions[i * 3 + r] = static_cast<float>(d[0] * v[r] + d[1] * v[4 + r] + d[2] * v[8 + r]);
        }
        program->Uniform4fv(u_SpotData, static_cast<GLsizei>(n), data);
        program->SetUniform3fv(u_SpotDirection, static_cast<GLsizei>(n), directions);
    }
    // One attenuation per light of the set, as many as its positions.
    auto attenuations = [&](const LightList* set, int32_t id) {
        if (set == nullptr || set->fCount == 0 || set->fAttenuations.empty())
            return;
        // The list's own memory is handed to GL here, so the count must not pass its size.
        const size_t n = std::min({limit, set->fAttenuations.size(), static_cast<size_t>(set->fCount), size_t(8)});
        program->Uniform1fv(id, static_cast<GLsizei>(n), set->fAttenuations.data());
    };
    attenuations(fPointList, u_PointLightAttenuation);
    attenuations(fSpotList, u_SpotLightAttenuation);
}

// Points the current program at a group's colour texture and returns the pushed unit for the
// caller to release. A holder with a texture binds it and switches texturing on. No holder pushes
// texture 0 and switches it off. A holder without a texture also switches it off but leaves the
// unit alone. It relies on fObjectTextureUnit, reserved when the program was chosen.
TextureUnitCompletion RenderEngine::BindGroupTexture(const Material* holder, uint8_t modulate, uint8_t repeatU,
                                                     uint8_t repeatV)
{
    TextureUnitCompletion done;
    done.fManager = fGLStateMgr.get();
    ShaderProgram* program = fActiveProgram.get();
    const ImageTexture* texture = holder != nullptr ? holder->fColorTexture.get() : nullptr;
    const int32_t unit = fObjectTextureUnit;
    if (holder != nullptr && texture != nullptr) {
        // The unit is recorded just when the push succeeded, so the later release does not pop an
        // entry that was never pushed.
        if (unit >= 0 && fGLStateMgr->PushTextureUnit(static_cast<uint32_t>(unit), texture->fGLName))
            done.Add(static_cast<uint32_t>(unit));
        if (program != nullptr) {
            program->Uniform1i(u_ColorTexture, unit);
            program->Uniform1f(u_ColorTextureActive, 1.0f);
            program->Uniform1i(u_ModulateColor, modulate);
            program->Uniform1i(u_RepeatU, repeatU);
            program->Uniform1i(u_RepeatV, repeatV);
        }
    } else {
        if (holder == nullptr && unit >= 0 && fGLStateMgr->PushTextureUnit(static_cast<uint32_t>(unit), 0u))
            done.Add(static_cast<uint32_t>(unit));
        if (program != nullptr)
            program->Uniform1f(u_ColorTextureActive, 0.0f);
    }
    fShadowMgr->ReserveShadowUnits(*this);
    return done;
}

// The 2D and material passes bind each used material's colour texture on
// the engine unit of its slot; a material no mesh of the batch uses any
// more (its count at 0, the entry not yet erased) binds nothing.
TextureUnitCompletion RenderEngine::BindBatchTextures(Batch& batch)
{
    TextureUnitCompletion done;
    done.fManager = fGLStateMgr.get();
    ShaderProgram* program = fActiveProgram.get();
    for (const auto& [id, layer] : batch.fMaterialIDs) {
        if (batch.fMaterialUseCounts[id] == 0)
            continue;
        const Material* material = layer.first;
        const int32_t slot = layer.second;
        // The slot indexes the four-entry tables of uniforms and units, so anything outside 0 to 3
        // must be passed over.
        if (material == nullptr || slot < 0 || slot > 3)
            continue;
        const ImageTexture* color = material->fColorTexture.get();
        if (color == nullptr)
            continue;
        // The provider's colour tints the texture: the shader multiplies the two.
        if (program != nullptr)
            program->Uniform1i(kModulate[slot], material->fProviderColor != 0 ? 1 : 0);
        // A unit the engine could not reserve (-1) is no sampler value GL takes.
        const int32_t unit = fChannelUnits[slot];
        if (unit < 0)
            continue;
        if (program != nullptr)
            program->Uniform1i(kTexture[slot], unit);
        // The sampler is set above even if this push fails, but a failed push is not recorded,
        // which keeps pushes and pops equal.
        if (fGLStateMgr->PushTextureUnit(static_cast<uint32_t>(unit), color->fGLName))
            done.Add(static_cast<uint32_t>(unit));
    }
    return done;
}

// The unsorted transparent pass binds the colour and the alpha layer of
// every material of the batch.
TextureUnitCompletion RenderEngine::BindMaterialLayers(const Batch& batch)
{
    // Samplers of the alpha layers, indexed by the same channel as kModulate and kTexture.
    static constexpr int32_t kAlpha[4] = {u_AlphaTex0, u_AlphaTex1, u_AlphaTex2, u_AlphaTex3};
    TextureUnitCompletion done;
    done.fManager = fGLStateMgr.get();
    ShaderProgram* program = fActiveProgram.get();
    for (const auto& [id, layer] : batch.fMaterialIDs) {
        const Material* material = layer.first;
        const int32_t channel = layer.second;
        if (material == nullptr || channel < 0 || channel > 3)
            continue;
        // The provider's colour tints the texture: the shader multiplies the two.
        const int32_t modulate = material->fProviderColor != 0 ? 1 : 0;
        if (const ImageTexture* color = material->fColorTexture.get(); color != nullptr) {
            if (program != nullptr)
                program->Uniform1i(kModulate[channel], modulate);
            if (const int32_t unit = fChannelUnits[channel]; unit >= 0) {
                if (fGLStateMgr->PushTextureUnit(static_cast<uint32_t>(unit), color->fGLName))
                    done.Add(static_cast<uint32_t>(unit));
                if (program != nullptr)
                    program->Uniform1i(kTexture[channel], unit);
            }
        }
        // The alpha layer sets the modulate switch again so that a material with no colour texture
        // still gets it; with both layers the value is the same.
        if (const ImageTexture* alpha = material->fSecondTexture.get(); alpha != nullptr) {
            if (program != nullptr)
                program->Uniform1i(kModulate[channel], modulate);
            // Colour and alpha layers of one channel sit on different units, so both can be bound
            // at once. A unit that could not be reserved is -1, and its layer stays unbound.
            if (const int32_t unit = fAlphaUnits[channel]; unit >= 0) {
                if (fGLStateMgr->PushTextureUnit(static_cast<uint32_t>(unit), alpha->fGLName))
                    done.Add(static_cast<uint32_t>(unit));
                if (program != nullptr)
                    program->Uniform1i(kAlpha[channel], unit);
            }
        }
    }
    return done;
}

const Camera& RenderEngine::CurrentCameraOrIdentity() const
{
    static const Camera kNoCamera = [] {
        Camera none;
        none.fCameraID = ~uint64_t(0);
        return none;
    }();
    const Camera* const current = CurrentCamera();
    return current != nullptr ? *current : kNoCamera;
}

// Draws one mesh with the current program: it derives a 3x3 matrix and an origin, folds the origin
// into the view, uploads what differs from the caches, and issues one indexed draw.
// SetCameraUniforms must have run for this program first, since it provides eyeOffset and
// viewRotation, and the caches must have been reset after a program change.
void RenderEngine::RenderMesh(const Mesh& mesh, const double* transform, const double eyeOffset[3],
                              const double viewRotation[9], const double origin[3], uint32_t indexOffset,
                              uint32_t vertexArray, uint64_t level, bool asTriangles, int32_t stackingValue)
{
    if (!VERIFYMSG(kRenderMesh, __LINE__, vertexArray != 0, "No valid VAO found to render"))
        return;
    if (!VERIFYMSG(kRenderMesh, __LINE__, mesh.fRenderType != 5, "Point meshes should not be drawn slowly."))
        return;
    if (!VERIFYMSG(kRenderMesh, __LINE__, fActiveProgram != nullptr, "No active shader program."))
        return;
    // A detail level the mesh does not have is passed over without a report; the check guards the
    // index used for the count below.
    if (level >= mesh.fDetailLevels.size())
        return;
    ShaderProgram& program = *fActiveProgram;
    const GraphicObject* object = mesh.fGraphicObject;
    const double autoSize = object != nullptr ? object->fAutoScaleSize : 0.0;
    // Either facing flag (0x200 or 0x400) or a nonzero auto-scale size makes the mesh follow the
    // camera.
    const bool autoRotates = (mesh.fFlags & 0x600) != 0 || autoSize != 0.0;
    const bool keepTransform = object != nullptr && object->fInteractive != 0;
    // A mesh that neither follows the camera nor belongs to an interactive object ignores its
    // transform here and draws with the identity and the record's origin.
    const bool placed = autoRotates || keepTransform;

    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double o[3] = {origin[0], origin[1], origin[2]};
    if (placed && transform != nullptr) {
        if (keepTransform) {
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    m[r * 3 + c] = transform[r * 4 + c];
            // The transform's own translation replaces the record's origin, so the two are not
            // added together.
            o[0] = transform[12], o[1] = transform[13], o[2] = transform[14];
        } else {
            for (int r = 0; r < 3; ++r) {
                const double* row = transform + r * 4;
                // A mesh that just follows the camera keeps its scale and loses its rotation: each
                // row's length goes on the diagonal. A row (0, 2, 0, 0) gives 2, whichever way it
                // pointed.
                m[r * 4] = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2] + row[3] * row[3]);
            }
        }
    }
    // A pass draws its meshes with the facing camera pushed: a missing one is
    // reported for any mesh (a warning only), and only turns nothing.
    VERIFYMSG(kRenderMesh, __LINE__, !fAutoRotatingCameraStack.empty(), "must be an auto rotate camera pushed");
    if (autoRotates && placed) {
        if (!fAutoRotatingCameraStack.empty() && fAutoRotatingCameraStack.back() != nullptr) {
            double facing[9];
            FacingRotation(o, (mesh.fFlags & 0x400) != 0, (mesh.fFlags & 0x200) != 0, autoSize, facing);
            // The product needs its own array, because m is still being read while the result is
            // written. The facing matrix stands on the left, so swapping the factors would change
            // the result for uneven scales.
            double product[9];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    product[r * 3 + c] = facing[r * 3] * m[c] + facing[r * 3 + 1] * m[3 + c] + facing[r * 3 + 2] * m[6 + c];
            std::copy(product, product + 9, m);
        }
    }

    // The sum is formed in double and narrowed at the end, so large coordinates that nearly cancel
    // keep their small difference. With no rotation, origin (1, 2, 3) and offset (0, 0, -10) give
    // (1, 2, -7).
    float total[3];
    for (int c = 0; c < 3; ++c)
        total[c] = static_cast<float>(o[0] * viewRotation[c] + o[1] * viewRotation[3 + c] + o[2] * viewRotation[6 + c] +
                                      eyeOffset[c]);
    bool translationChanged = false;
    // Written as a negated equality so that a NaN, which equals nothing, counts as changed.
    for (int c = 0; c < 3; ++c)
        translationChanged = translationChanged || !(total[c] == fTranslationCache[c]);
    if (translationChanged) {
        std::copy(total, total + 3, fTranslationCache);
        program.Uniform3f(u_TotalTrans, total[0], total[1], total[2]);
        ++fTranslationUploads;
    }
    bool modelChanged = false;
    for (int i = 0; i < 9; ++i)
        modelChanged = modelChanged || !(m[i] == fModelCache[i]);
    // The cache holds the doubles, so a change too small to show in the uploaded floats still
    // causes an upload.
    if (modelChanged) {
        std::copy(m, m + 9, fModelCache);
        float model[9];
        for (int i = 0; i < 9; ++i)
            model[i] = static_cast<float>(m[i]);
        program.UniformMatrix3fv(u_Model, 1, false, model);
        ++fModelUploads;
    }
    // These three are not cached and go up for each mesh, so a value from the mesh before cannot
    // linger.
    program.Uniform1f(u_TwoSidedLighting, (mesh.fFlags & 0x80) != 0 ? 1.0f : 0.0f);
    program.Uniform1f(u_Translucent, (mesh.fHasAlpha != 0 || mesh.fMeshByte3 != 0) ? 1.0f : 0.0f);
    program.Uniform1f(u_StackingOrderDepthBase, static_cast<float>(stackingValue));
    fGLStateMgr->SetVertexArray(vertexArray);

    const uint64_t count = mesh.fDetailLevels[static_cast<size_t>(level)].fIndices.size();
    // With an index buffer bound through the vertex array, GL reads this pointer argument as a
    // byte offset into that buffer.
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(indexOffset));
    GLsizei drawn = 0;
    if (!IsLineObject(mesh)) {
        drawn = static_cast<GLsizei>(count);
        GL::DrawElements(GL::PrimitiveMode::TRIANGLES, drawn, GL::IndexType::UNSIGNED_INT, offset);
    } else if (asTriangles) {
        // Turns two indices per segment into three per triangle: 8 line indices become 12.
        drawn = static_cast<GLsizei>(static_cast<double>(count) * 0.5 * 3.0);
        GL::DrawElements(GL::PrimitiveMode::TRIANGLES, drawn, GL::IndexType::UNSIGNED_INT, offset);
    } else {
        drawn = static_cast<GLsizei>(count);
        GL::DrawElements(GL::PrimitiveMode::LINES, drawn, GL::IndexType::UNSIGNED_INT, offset);
    }
    // Counts indices, not draw calls.
    fDrawCounter += drawn;
}

// Passes false for asTriangles, so line meshes queued as records are drawn as GL lines.
void RenderEngine::DrawRecord(const RenderableObject& record, const double eyeOffset[3], const double rotation[9])
{
    RenderMesh(*record.fMesh, record.fTransform, eyeOffset, rotation, record.fOrigin, record.fIndexOffset,
               record.fVertexArray, record.fDetailLevel, false, record.fStackingValue);
}

// Sorting and collecting the shadow units can allocate. Running out of memory is reported through
// RaiseMemoryException; other exceptions pass through to the caller.
bool RenderEngine::RenderObjects_Forward()
{
    try {
        return DrawObjects_Forward();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(1386, kRenderEngineSource);
    }
    return false;
}

// Draws the opaque queue group by group. The program is chosen again when the shadow mode or
// overlay changes, the texture once per group. It returns false when nothing was queued, and true
// otherwise, even if the filters refused every record.
bool RenderEngine::DrawObjects_Forward()
{
    if (fGeometryByKey.empty())
        return false;
    GLStateMgr& states = *fGLStateMgr;
    double eye[3] = {0, 0, 0};
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Pushes the present vertex array over itself, so that the ones RenderMesh sets can be undone
    // by the matching pop.
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    bool first = true;
    int32_t lastMode = 0;
    bool lastOverlay = false;
    TextureUnitCompletion group;
    // A later program's shadow binding does not give back the earlier one's
    // units first: it binds over them. Each binding's units stay pushed until
    // the pass ends, where all are given back, so every unit's stack leaves
    // the pass as deep as it came in.
    std::vector<TextureUnitCompletion> shadowUnits;
    for (auto& [key, records] : fGeometryByKey) {
        std::sort(records.begin(), records.end(), RenderableObject::OpaqueRenderSort());
        bool groupStarted = false;
        for (const RenderableObject& record : records) {
            // Refused records are skipped before any state is touched, so a group with none
            // accepted chooses no program and binds no texture.
            if (record.fMesh == nullptr || !GeometryAccepted(record.fMesh))
                continue;
            const int32_t mode = (record.fMesh->fFlags & kNoShadows) != 0 ? 0 : fShadowMgr->fShadowMode;
            const bool overlay = record.fStyleMesh != nullptr && record.fStyleMesh->fCageAttributes != nullptr;
            // The last mode and overlay live outside the group loop, so consecutive groups of the
            // same sort share one program setup.
            if (first || mode != lastMode || overlay != lastOverlay) {
                first = false;
                lastMode = mode;
                lastOverlay = overlay;
                std::shared_ptr<ShaderProgram> program = SelectForwardProgram(mode, overlay);
                // The program already in use keeps its upload counts and is
                // only checked; it is in use only while GL has it too, since
                // other passes bind their programs without recording them.
                GLint inUse = 0;
                // The tests run in order, so GL is asked for its current program just when the
                // recorded one already matches and is usable.
                const bool current = program != nullptr && program == fActiveProgram && program->IsUsable() &&
                                     GL::GetIntegerv(GL::GetParameter::CURRENT_PROGRAM, &inUse) &&
                                     static_cast<GLuint>(inUse) == program->fProgramID;
                if (!VERIFYMSG(kRenderObjects, 1386, current || MakeCurrent(program), kShaderFailed)) {
                    // Drawn anyway: RenderMesh reports what it cannot do.
                } else {
                    ResetUploadCaches();
                    // Unit numbering restarts with each setup. The object's unit is reserved first
                    // and so gets unit 0, and the shadow units follow; another order would
                    // renumber them.
                    fTextureUnitsInUse = 0;
                    fObjectTextureUnit = ReserveTextureUnits(1);
                    fShadowMgr->ReserveShadowUnits(*this);
                    SetLightUniforms();
                    if (mode != 0)
                        shadowUnits.push_back(fShadowMgr->BindShadowUniforms(*this));
                    // Fills eye and rotation as well as the uniforms, and DrawRecord needs both,
                    // so this must come before the first draw.
                    SetCameraUniforms(eye, rotation);
                }
            }
            if (!groupStarted) {
                groupStarted = true;
                group();
                // The first record after sorting stands for the group's texture and repeat
                // settings, whichever record was the first to be accepted.
                const Mesh* style = records.front().fStyleMesh;
                // Key -1 marks the group without a texture; a missing style mesh is treated the
                // same way.
                if (key == -1 || style == nullptr) {
                    group = BindGroupTexture(nullptr, 0, 0, 0);
                } else {
                    const ImageTexture* texture =
                        style->fMaterialRecord != nullptr ? style->fMaterialRecord->fColorTexture.get() : nullptr;
                    group = BindGroupTexture(style->fMaterialRecord, texture != nullptr ? texture->modulate : 0,
                                             style->fRepeatU, style->fRepeatV);
                }
            }
            if (record.fStyleMesh != nullptr && record.fStyleMesh->fCageAttributes != nullptr)
                SetMeshEditOverlay(record.fStyleMesh->fCageAttributes);
            if (GPUVendor() == 2 && IsLineObject(*record.fMesh) && fActiveProgram != nullptr)
                SetCameraUniforms(eye, rotation);
            if (!VERIFYMSG(kRenderObjects, __LINE__, !IsLineObject(*record.fMesh),
                           "Attempting to draw lines during solid rendering!"))
                continue;
            DrawRecord(record, eye, rotation);
        }
        // Releases the group's texture before the next key; the call at the start of a group then
        // finds nothing left to pop.
        group();
    }
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    ResetUploadCaches();
    // When the queues are to be kept, the records stay, now in sorted order, for another render.
    if (QueuesClear())
        fGeometryByKey.clear();
    // Released in the reverse order of binding, as later bindings lie on top of earlier ones.
    for (auto it = shadowUnits.rbegin(); it != shadowUnits.rend(); ++it)
        (*it)();
    return true;
}

// Uploads the cage and selection values for the mesh about to be drawn; without an active program
// or an overlay it does nothing.
void RenderEngine::SetMeshEditOverlay(std::shared_ptr<CageAttributes> shared)
{
    ShaderProgram* program = fActiveProgram.get();
    if (program == nullptr || shared == nullptr)
        return;
    // The mesh may drop its overlay meanwhile: this copy keeps it to the end.
    const CageAttributes& overlay = *shared;
    program->Uniform1f(u_CageAlpha, overlay.fCageAlpha);
    program->Uniform1i(u_NumSelectionPoints, overlay.fNumSelectionPoints);
    const double* points[3] = {overlay.fSelectionP0, overlay.fSelectionP1, overlay.fSelectionP2};
    const int32_t ids[3] = {u_SelectionP0, u_SelectionP1, u_SelectionP2};
    for (int i = 0; i < 3; ++i)
        program->Uniform3f(ids[i], static_cast<float>(points[i][0]), static_cast<float>(points[i][1]),
                           static_cast<float>(points[i][2]));
    program->Uniform3f(u_SelectionColor, overlay.fSelectionColor[0], overlay.fSelectionColor[1],
                       overlay.fSelectionColor[2]);
    program->Uniform1f(u_SelectionFactor, overlay.fSelectionFactor);
    program->Uniform3f(u_VertexColor, overlay.fVertexColor[0], overlay.fVertexColor[1], overlay.fVertexColor[2]);
    program->Uniform1f(u_VertexFactor, overlay.fVertexFactor);
    program->Uniform3f(u_EdgeColor, overlay.fEdgeColor[0], overlay.fEdgeColor[1], overlay.fEdgeColor[2]);
    program->Uniform1f(u_EdgeFactor, overlay.fEdgeFactor);
    program->Uniform1f(u_MaxWeightDistance, overlay.fMaxWeightDistance);
    // The two weight textures need neighbouring units. If these cannot be had, the values above
    // still apply and just the weight textures are left out.
    const int32_t first = ReserveTextureUnits(2);
    if (first < 0)
        return;
    const uint32_t unit = static_cast<uint32_t>(first);
    program->Uniform1i(u_VertexWeightColors, first);
    program->Uniform1i(u_VertexWeightFactors, first + 1);
    fGLStateMgr->BindTextureUnit(unit, overlay.fWeightColorTexture);
    fGLStateMgr->BindTextureUnit(unit + 1, overlay.fWeightFactorTexture);
}

bool RenderEngine::RenderLineGeometry(bool hiddenLine)
{
    try {
        return DrawLineGeometry(hiddenLine);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(2905, kRenderEngineSource);
    }
    return false;
}

// Draws the queued line records in one pass with one program. False means that the queue was empty
// or the program could not be used, and the queue then stays as it was.
bool RenderEngine::DrawLineGeometry(bool hiddenLine)
{
    if (fGeometryItems.empty())
        return false;
    ShaderMgr* shaders = GetShaderMgr();
    if (shaders == nullptr)
        return false;
    std::shared_ptr<ShaderProgram> program = shaders->ProgramAt(ShaderMgr::kLineEntry);
    if (!MakeCurrent(program))
        return false;
    program->Uniform1f(u_InBlackbackground, fBlackBackground ? 1.0f : 0.0f);
    // Three values go to the shader: 0 with the switch off, 1 for a light background and -1 for a
    // black one.
    program->Uniform1i(u_DrawBlackAndWhiteOnly, !fBlackAndWhiteOnly ? 0 : (fBlackBackground ? -1 : 1));
    fTextureUnitsInUse = 0;
    double eye[3], rotation[9];
    SetCameraUniforms(eye, rotation);
    GLStateMgr& states = *fGLStateMgr;
    // GEQUAL passes where a line lies at or behind the stored depth, which draws the covered
    // parts; LESS passes the parts in front.
    PushState(states, states.fDepthFunc, hiddenLine ? GL::CompareFunc::GEQUAL : GL::CompareFunc::LESS,
              &GLStateMgr::SetDepthFunc);
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    std::sort(fGeometryItems.begin(), fGeometryItems.end(), RenderableObject::OpaqueRenderSort());
    for (const RenderableObject& record : fGeometryItems) {
        if (record.fMesh == nullptr || !GeometryAccepted(record.fMesh))
            continue;
        if (GPUVendor() == 2)
            SetCameraUniforms(eye, rotation);
        // Records that are not lines are passed over here without a report.
        if (IsLineObject(*record.fMesh))
            DrawRecord(record, eye, rotation);
    }
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    PopState(states, states.fDepthFunc, &GLStateMgr::SetDepthFunc);
    ResetUploadCaches();
    if (QueuesClear())
        fGeometryItems.clear();
    return true;
}

void RenderEngine::RenderDeEmphasizedGeometry()
{
    try {
        DrawDeEmphasizedGeometry();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(2819, kRenderEngineSource);
    }
}

void RenderEngine::DrawDeEmphasizedGeometry()
{
    // Works on the top list of the stack, so at least one list must have been pushed.
    std::vector<RenderableObject>& top = fDeEmphasizedTransparentDrawList.back();
    ShaderMgr* shaders = GetShaderMgr();
    if (top.empty() || shaders == nullptr)
        return;
    GLStateMgr& states = *fGLStateMgr;
    // Depth writing stays off, so these see-through meshes do not hide one another or what is
    // drawn later.
    PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    std::shared_ptr<ShaderProgram> program = shaders->ProgramAt(ShaderMgr::kDeEmphasizedEntry);
    if (!MakeCurrent(program)) {
        // The early way out must undo the push above, or depth writing would stay off after the
        // pass.
        PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
        return;
    }
    SetAmbientLight(*program, 1.0f, kAmbientWithoutLights);
    fTextureUnitsInUse = 0;
    double eye[3], rotation[9];
    SetCameraUniforms(eye, rotation);
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    std::sort(top.begin(), top.end(), RenderableObject::OpaqueRenderSort());
    // Records of another render key wait, in order, for their own render.
    auto kept = top.begin();
    // Closes up the list while reading it; kept never passes it, so no unread record is
    // overwritten. With keys 0, 5, 0 and an override of 0, the first and third are drawn and the
    // second moves to the front. Records the filter refuses are not kept either.
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it->fMesh == nullptr || !GeometryAccepted(it->fMesh))
            continue;
        if (it->fRenderKey != fTargetOverride) {
            *kept++ = *it;
            continue;
        }
        const bool line = IsLineObject(*it->fMesh);
        if (GPUVendor() == 2 && line)
            SetCameraUniforms(eye, rotation);
        // Lines are drawn unlit, so the switch has to be set for each record, as lines and
        // surfaces are mixed in this list.
        program->Uniform1i(u_DeEmphasizedLit, line ? 0 : 1);
        DrawRecord(*it, eye, rotation);
    }
    top.erase(kept, top.end());
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    ResetUploadCaches();
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
}

void RenderEngine::RenderUnsortedTransparentBatches_Forward()
{
    try {
        DrawUnsortedTransparentBatches();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(2052, kRenderEngineSource);
    }
}

// Draws the top list of material batches in the order they were queued. Units, lights, shadows and
// camera are set up once for the pass; material layers change with each batch.
void RenderEngine::DrawUnsortedTransparentBatches()
{
    if (!VERIFYMSG(kUnsorted, __LINE__, !fUnsortedTransparentBatches.empty(),
                   "fUnsortedTransparentBatches should always have 1 entry.  Probably unmatched push/pops occured."))
        return;
    std::vector<Batch*>& top = fUnsortedTransparentBatches.back();
    if (top.empty())
        return;
    // Without a camera the batches draw with the identity view and their
    // own index ranges, as the 2D pass does.
    std::shared_ptr<ShaderProgram> program = SelectForwardProgram(fShadowMgr->fShadowMode, false, 54);
    // On failure the list is left untouched, as nothing has been taken from it yet.
    if (!VERIFYMSG(kUnsorted, 2052, MakeCurrent(program), kShaderFailed))
        return;
    fTextureUnitsInUse = 0;
    // Colour units come first, then alpha, then shadows. With enough units, the colours get 0 to 3
    // and the alphas 4 to 7; a failed reservation stores -1, which BindMaterialLayers skips.
    for (int32_t& unit : fChannelUnits)
        unit = ReserveTextureUnits(1);
    for (int32_t& unit : fAlphaUnits)
        unit = ReserveTextureUnits(1);
    fShadowMgr->ReserveShadowUnits(*this);
    SetLightUniforms();
    TextureUnitCompletion shadowUnits;
    if (fShadowMgr->fShadowMode != 0)
        shadowUnits = fShadowMgr->BindShadowUniforms(*this);
    double eye[3], rotation[9];
    SetCameraUniforms(eye, rotation);
    GLStateMgr& states = *fGLStateMgr;
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    // Batches of another render key wait, in order, for their own render.
    std::vector<Batch*> kept;
    for (Batch* batch : top) {
        if (!VERIFYMSG(kUnsorted, __LINE__, batch != nullptr, "Batch pointer is NULL!"))
            continue;
        // A batch the top filter refuses is not added to kept, so it leaves the list undrawn.
        if (!fBatchFilters.empty() && !fBatchFilters.back()(*batch))
            continue;
        if (batch->fRenderKey != fTargetOverride) {
            kept.push_back(batch);
            continue;
        }
        TextureUnitCompletion layers = BindMaterialLayers(*batch);
        program->Uniform1f(u_Translucent, (batch->fHasAlpha != 0 || batch->fTranslucent != 0) ? 1.0f : 0.0f);
        program->Uniform1f(u_TwoSidedLighting, batch->fMeshFlag80 ? 1.0f : 0.0f);
        const uint32_t vao = batch->fBacking != nullptr ? batch->fBacking->fVAOs[0] : 0u;
        VERIFYMSG(kUnsorted, __LINE__, vao != 0, "Can't render - no vao");
        states.SetVertexArray(vao);
        if (VERIFYMSG(kUnsorted, __LINE__, batch->fMeshKind == 0,
                      "Batches with materials shouldn't be able to be drawn as lines!"))
            DrawBatch(*batch, eye, rotation, false);
        // Releases this batch's layers before the next one binds its own on the same units.
        layers();
    }
    // The list now holds just the batches waiting for another key; drawn ones are gone without
    // QueuesClear being asked.
    top.swap(kept);
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    ResetUploadCaches();
    shadowUnits();
}

}  // namespace Quorv
