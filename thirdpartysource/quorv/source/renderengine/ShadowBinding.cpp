// What the lit passes do with the shadow maps once a regeneration published
// them: the texture units of the atlases and data textures, the shadow
// uniforms of the current program and the matrix from the eye space of the
// frame's camera to the eye space the shadow records were made in.
#include "renderengine/ShadowMgr.h"

#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/RenderData.h"
#include "gl/FrameBuffer.h"
#include "gl/GLHeaders.h"
#include "gl/GLScope.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/ShaderProgram.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <cfloat>

namespace Quorv {

namespace {

// Both eye-to-shadow methods below start from this matrix and keep it when there is no camera or
// no shadow mode: eye space then counts as unchanged since the records were made.
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// A shadow record is five RGBA texels: four matrix columns and the tile.
constexpr size_t kFloatsPerRecord = 20;

// Column-major product a x b.
void Multiply(const double a[16], const double b[16], double out[16])
{
    // Element (r, c) lies at index c * 4 + r, as GL reads it. The result is written while a and b
    // are still being read, so out must be an array of its own.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

// The inverse of a rigid view transform: rotation transposed, translation
// negated and rotated back.
void RigidViewInverse(const double v[16], double out[16])
{
    // Transposing undoes a rotation only while its axes are perpendicular and of unit length, so a
    // view matrix with scale in it has no place here. The source is read after parts of out are
    // written, so the two must not share memory.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c * 4 + r] = v[r * 4 + c];
    // This reads the rotation the loop above put into out, so it has to follow it. A view with no
    // rotation and translation (0, 0, -8) gives (0, 0, 8), the place of the eye in the world.
    for (int r = 0; r < 3; ++r)
        out[12 + r] = -(out[r] * v[12] + out[4 + r] * v[13] + out[8 + r] * v[14]);
    out[3] = out[7] = out[11] = 0;
    out[15] = 1;
}

// The cast-shadow flags of a light list as the programs take them (at most
// the eight lights of a kind a program has).
std::vector<GLint> CastFlags(const LightList* list)
{
    std::vector<GLint> flags;
    if (list == nullptr)
        return flags;
    // The shortest of three lengths wins: the flags present, the light count (a negative one taken
    // as zero) and eight. A list of ten lights with ten flags yields eight entries, a list with a
    // count of zero yields none, and the caller then leaves the uniform alone.
    const size_t n = std::min<size_t>({list->fCastsShadows.size(), static_cast<size_t>(std::max<int64_t>(list->fCount, 0)),
                                       size_t(8)});
    for (size_t i = 0; i < n; ++i)
        flags.push_back(list->fCastsShadows[i] != 0 ? 1 : 0);
    return flags;
}

// Makes `texture` a one-row RGBA float texture of the records and binds it
// on `unit`; true when the unit's binding changed.
void UploadDataTexture(ImageTexture& texture, const std::vector<float>& data)
{
    // Four floats make a texel, so three records of 20 floats become a row of 15 texels.
    const int32_t texels = static_cast<int32_t>(data.size() / 4);
    if (texels == 0)
        return;
    using namespace GL;
    GLuint name = texture.fGLName;
    // A stored name is kept only if GL still knows it as a texture. Otherwise a new name is made
    // and written back to the texture object, where BindShadowUniforms reads it afterwards.
    const bool live = name != 0 && IsTexture(name);
    // Storage is specified again only for a new name or another row width. With the same number of
    // records the texels are replaced in place.
    const bool fresh = !live || texture.fWidth != texels;
    if (!live) {
        GenTextures(1, &name);
        texture.fGLName = name;
    }
    // The upload goes through whichever unit is active at this moment. Its old binding is noted
    // here and put back at the end, so that the upload leaves the bindings as it found them.
    GLint previous = 0;
    GetIntegerv(GetParameter::TEXTURE_BINDING_2D, &previous);
    BindTexture(TextureTarget::TEXTURE_2D, name);
    PixelStorei(PixelStoreParameter::UNPACK_ALIGNMENT, 4);
    if (fresh) {
        // The texels are matrix columns and tile data, so blending neighbours would mix unrelated
        // numbers. The minifying filter must also be one without mipmaps: only level 0 is filled,
        // and under GL's default filter such a texture is incomplete.
        TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MIN_FILTER, TextureEnumValue::NEAREST);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MAG_FILTER, TextureEnumValue::NEAREST);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_S, TextureWrapMode::CLAMP_TO_EDGE);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_T, TextureWrapMode::CLAMP_TO_EDGE);
        TexImage2D(TextureTarget::TEXTURE_2D, 0, InternalFormat::RGBA32F, texels, 1, PixelFormat::RGBA,
                   PixelType::FLOAT, data.data());
        texture.fWidth = texels;
        texture.fHeight = 1;
    } else {
        TexSubImage2D(TextureTarget::TEXTURE_2D, 0, 0, 0, texels, 1, PixelFormat::RGBA, PixelType::FLOAT,
                      data.data());
    }
    BindTexture(TextureTarget::TEXTURE_2D, static_cast<GLuint>(previous));
}

}  // namespace

void ShadowMgr::ReserveShadowUnits(RenderEngine& engine)
{
    // Minus one stands for no unit, and BindShadowUniforms tests for it. Both fields are reset
    // before the mode is looked at, so a frame without shadows can't use the units of an earlier
    // one.
    fFirstAtlasUnit = -1;
    fDataTextureUnits = {-1, -1, -1};
    if (fShadowMode == 0)
        return;
    // Between frames the maps are given back while the mode stays: the
    // request for none then answers -1 with its report.
    fFirstAtlasUnit = engine.ReserveTextureUnits(fAtlasTextures.size());
    ShaderMgr* shaders = engine.GetShaderMgr();
    if (shaders != nullptr && shaders->ShadowDataInTexture()) {
        // Reserved directional, point, spot; kept in the order of the
        // data textures (directional, spot, point).
        fDataTextureUnits[0] = engine.ReserveTextureUnits(1);
        fDataTextureUnits[2] = engine.ReserveTextureUnits(1);
        fDataTextureUnits[1] = engine.ReserveTextureUnits(1);
    }
}

TextureUnitCompletion ShadowMgr::BindShadowUniforms(RenderEngine& engine)
{
    // The answer lists the units whose push reported true, along with the state manager they were
    // pushed on. Without a program or a state manager it comes back with no units in it.
    TextureUnitCompletion done;
    GLStateMgr* states = engine.GetGLStateMgr();
    done.fManager = states;
    ShaderProgram* program = engine.ActiveProgram().get();
    if (program == nullptr || states == nullptr)
        return done;
    // The second component is the depth of the view range rather than the far distance: near 1 and
    // far 101 give 1 and 100. The third is the number of sub-views the published maps were made
    // with.
    const Camera* camera = engine.CurrentCamera();
    if (camera != nullptr)
        program->Uniform4f(u_NearDist_FrustumDepth_NumViewFrustums_NumLights, static_cast<float>(camera->fNear),
                           static_cast<float>(camera->fFar - camera->fNear),
                           static_cast<float>(fPublishedSubViewFrustums), 0.0f);
    const size_t atlases = fAtlasTextures.size();
    // Atlas i is sampled from unit fFirstAtlasUnit + i, so three atlases from unit 4 use 4, 5 and
    // 6. The push loop at the end of this method repeats the same sum; the two must agree, or the
    // samplers read other textures.
    if (atlases != 0 && fFirstAtlasUnit >= 0) {
        std::vector<GLint> units(atlases);
        std::vector<float> resolutions;
        for (size_t i = 0; i < atlases; ++i) {
            units[i] = fFirstAtlasUnit + static_cast<GLint>(i);
            // An atlas without a recorded size gets 1 by 1, which keeps the resolution array as
            // long as the sampler array.
            const auto size = i < fAtlasResolutions.size() ? fAtlasResolutions[i] : std::pair<float, float>{1, 1};
            resolutions.push_back(size.first);
            resolutions.push_back(size.second);
        }
        program->SetUniform1iv(u_AtlasSamplers, static_cast<GLsizei>(atlases), units.data());
        program->Uniform2fv(u_AtlasResolution, static_cast<GLsizei>(atlases), resolutions.data());
        program->Uniform1f(u_AutotuneTexWidth,
                           fAutotuneTexture != nullptr ? static_cast<float>(fAutotuneTexture->fWidth) : 0.0f);
    }
    const std::vector<GLint> dirCasts = CastFlags(fDirList), pointCasts = CastFlags(fPointList),
                             spotCasts = CastFlags(fSpotList);
    if (!dirCasts.empty())
        program->SetUniform1iv(u_DirCastShadows, static_cast<GLsizei>(dirCasts.size()), dirCasts.data());
    if (!pointCasts.empty())
        program->SetUniform1iv(u_PointCastShadows, static_cast<GLsizei>(pointCasts.size()), pointCasts.data());
    if (!spotCasts.empty())
        program->SetUniform1iv(u_SpotCastShadows, static_cast<GLsizei>(spotCasts.size()), spotCasts.data());

    // Directional, spot, point: the order of the published arrays.
    static constexpr int32_t kDataUniforms[3] = {u_DirShadowData, u_SpotShadowData, u_PointShadowData};
    ShaderMgr* shaders = engine.GetShaderMgr();
    const bool inTexture = shaders != nullptr && shaders->ShadowDataInTexture();
    if (inTexture) {
        // The flag is read and cleared once, ahead of the loop, so that all three arrays see the
        // same answer. Later programs that bind the same maps find it cleared and only set
        // uniforms and units, until BeginShadows raises it after the next regeneration.
        const bool rebuild = fShadowDataChanged;
        fShadowDataChanged = false;
        for (size_t k = 0; k < 3; ++k) {
            const std::vector<float>* data = fPublishedData[k];
            if (fDataTextureUnits[k] < 0 || fDataTextures[k] == nullptr || data == nullptr || data->empty())
                continue;
            // The upload has to come before the push below, because it may create the GL name that
            // is pushed. A texture that has no name yet is filled even when the data did not
            // change.
            if (rebuild || fDataTextures[k]->fGLName == 0)
                UploadDataTexture(*fDataTextures[k], *data);
            program->Uniform1i(kDataUniforms[k], fDataTextureUnits[k]);
            if (states->PushTextureUnit(static_cast<uint32_t>(fDataTextureUnits[k]), fDataTextures[k]->fGLName))
                done.Add(static_cast<uint32_t>(fDataTextureUnits[k]));
        }
    } else {
        // Without data textures the records go straight into uniform arrays of four-component
        // vectors, five to a record. An array with less than one whole record is left out.
        for (size_t k = 0; k < 3; ++k) {
            const std::vector<float>* data = fPublishedData[k];
            if (data == nullptr || data->size() < kFloatsPerRecord)
                continue;
            program->Uniform4fv(kDataUniforms[k], static_cast<GLsizei>(data->size() / 4), data->data());
        }
    }
    if (fFirstAtlasUnit >= 0)
        for (size_t i = 0; i < atlases; ++i) {
            const ImageTexture* atlas = fAtlasTextures[i];
            const uint32_t unit = static_cast<uint32_t>(fFirstAtlasUnit) + static_cast<uint32_t>(i);
            if (atlas != nullptr && states->PushTextureUnit(unit, atlas->fGLName))
                done.Add(unit);
        }
    return done;
}

void ShadowMgr::EyeToShadowReference(const Camera* camera, double out[16]) const
{
    // The identity is written first, so out is valid on the early return too.
    std::copy(kIdentity, kIdentity + 16, out);
    if (camera == nullptr || fShadowMode == 0)
        return;
    double inverse[16];
    // Inverting the present view leads from eye to world, and fRegenView leads on to the eye space
    // of the regeneration. With views that only translate, by -8 now and -10 then, the product
    // translates by -2: a point at z = -5 today lay at z = -7 for the shadow records. An unmoved
    // camera gives the identity, up to rounding.
    RigidViewInverse(camera->fViewMatrix, inverse);
    Multiply(fRegenView, inverse, out);
}

void ShadowMgr::SetEyeToShadowReference(const double eyeOffset[3], const double viewRotation[9]) const
{
    auto* engine = fSystems != nullptr ? dynamic_cast<RenderEngine*>(fSystems->RenderEngineIfAny()) : nullptr;
    ShaderProgram* program = engine != nullptr ? engine->ActiveProgram().get() : nullptr;
    if (program == nullptr)
        return;
    const bool camera = engine->CurrentCamera() != nullptr;
    // Without a camera only a shadowed frame needs the matrix (the identity).
    if (!camera && fShadowMode == 0)
        return;
    double matrix[16];
    std::copy(kIdentity, kIdentity + 16, matrix);
    if (camera && fShadowMode != 0) {
        // The rigid view transform the offset and rotation make.
        double view[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        // The nine rotation values are in column order, like the 4 by 4 matrix they are copied
        // into; the offset fills its fourth column.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                view[r * 4 + c] = viewRotation[r * 3 + c];
            view[12 + r] = eyeOffset[r];
        }
        double inverse[16];
        RigidViewInverse(view, inverse);
        Multiply(fRegenView, inverse, matrix);
    }
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(matrix[i]);
    program->UniformMatrix4fv(u_EyeToShadowReference, 1, false, values);
}

bool ShadowMgr::ReadAutotuneAsync()
{
    // The engine's texture read into a pixel-pack buffer: the call returns
    // before GL has copied, a later frame maps the buffer.
    auto* engine = fSystems != nullptr ? dynamic_cast<RenderEngine*>(fSystems->RenderEngineIfAny()) : nullptr;
    if (engine == nullptr || fAutotuneTexture == nullptr)
        return false;
    // A zero from the engine means the read was started, so this turns it into true.
    return engine->ReadTextureToPBO(fAutotuneTexture, fAutotunePBO, GL::PixelFormat::RGBA, GL::PixelType::FLOAT) == 0;
}

bool ShadowMgr::ClearAutotuneAttachment(RenderEngine& engine, uint16_t passFlags)
{
    // Depth renders and passes without the lowest flag bit leave the attachment alone.
    if (engine.IsDepthRender() || (passFlags & 0x0001) == 0)
        return false;
    // BeginShadows sets the autotune state without the ground plane and the other flag with it, so
    // either one means that maps were published for this frame.
    if (fAutotuneState == 0 && !fGroundPlaneActive)
        return false;
    FrameBuffer* target = engine.CurrentFrameBuffer();
    if (fAutotuneTexture == nullptr || target == nullptr)
        return false;
    target->AttachColor(fAutotuneTexture, 1);
    target->ApplyDrawBuffers();
    // Zero marks a pixel where nothing was recorded: GetAutotuneShadowData takes only depths above
    // zero. Attachment 1 must therefore be cleared before anything is drawn into it, or old depths
    // would widen the splits.
    GL::ClearColor(*target, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

void ShadowMgr::ReleaseGroundPlane()
{
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    // The mesh leaves the batches before the batches are deleted below, so no batch is asked about
    // it after its own end.
    for (Mesh& mesh : fGroundPlane.fSolid)
        if (fGroundPlaneInstance.HasRenderData(mesh)) {
            if (engine != nullptr)
                engine->RemoveMeshFromAllBatches(mesh, fGroundPlaneInstance, true);
            fGroundPlaneInstance.RenderData(mesh)->fOctNode = nullptr;
        }
    for (Batch* batch : fGroundBatches)
        delete batch;
    fGroundBatches.clear();
    // No real centre equals this value, so the next UpdateGroundPlane always builds the plane
    // again.
    fGroundPlaneCenter[0] = fGroundPlaneCenter[1] = fGroundPlaneCenter[2] = DBL_MAX;
    fGroundPlaneRef = nullptr;
    fGroundPlaneInstanceRef = nullptr;
}

void ShadowMgr::UpdateGroundPlane()
{
    GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (geometry == nullptr || engine == nullptr)
        return;
    const double* lo = geometry->fSceneMin;
    const double* hi = geometry->fSceneMax;
    // The plane lies a thousandth of the scene's height below its lowest point. A scene from z = 0
    // to z = 100 puts it at -0.1, which keeps it apart from a flat underside at z = 0.
    const double center[3] = {0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), lo[2] - 0.001 * (hi[2] - lo[2])};
    // The centre serves as the key of the built plane: while it stays the same, mesh and batches
    // are kept.
    if (std::equal(center, center + 3, fGroundPlaneCenter))
        return;
    // Releasing resets the stored centre, so the new one may only be stored afterwards.
    ReleaseGroundPlane();
    std::copy(center, center + 3, fGroundPlaneCenter);
    // The mesh is made once and then reused. Its normals and its two triangles never change; only
    // the positions, which start as zeros here, are written anew for every centre.
    if (fGroundPlane.fSolid.empty()) {
        Mesh mesh;
        DetailLevel level;
        level.fPositions.assign(12, 0.0);
        level.fNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        level.fIndices = {0, 1, 2, 0, 2, 3};
        level.fState = 8;
        mesh.fDetailLevels.push_back(std::move(level));
        fGroundPlane.AddMesh(0, std::move(mesh));
        fGroundPlane.SetClassState(0, 8);
    }
    // Far beyond anything the view can hold around the scene.
    constexpr double kReach = 1e6;
    Mesh& mesh = fGroundPlane.fSolid.front();
    std::vector<double>& p = mesh.fDetailLevels.front().fPositions;
    // The corners run counterclockwise seen from above, in agreement with the normals along +z and
    // the triangles 0 1 2 and 0 2 3.
    p = {center[0] - kReach, center[1] - kReach, center[2], center[0] + kReach, center[1] - kReach, center[2],
         center[0] + kReach, center[1] + kReach, center[2], center[0] - kReach, center[1] + kReach, center[2]};
    std::copy(center, center + 3, mesh.fCenter);
    mesh.fHalfSize[0] = mesh.fHalfSize[1] = kReach;
    mesh.fHalfSize[2] = 0;
    mesh.fMaterialRecord = fGroundPlaneMaterial;
    for (uint64_t level = 0; level < mesh.fDetailLevels.size(); ++level)
        engine->AddMesh(mesh, fGroundPlaneInstance, level, true, fGroundBatches);
    if (RenderBackings* backings = BackingsOf(engine))
        backings->FlushAllBackings();
    fGroundPlaneRef = &fGroundPlane;
    fGroundPlaneInstanceRef = &fGroundPlaneInstance;
}

bool ShadowMgr::RenderGroundShadows()
{
    auto* owner = fSystems != nullptr ? dynamic_cast<RenderEngine*>(fSystems->RenderEngineIfAny()) : nullptr;
    if (owner == nullptr)
        return false;
    RenderEngine& engine = *owner;
    // The pass is a group of its own in the frame's call stream; the answer
    // is whether the groups still match when it is closed.
    GL::FrameStats::PushGroup("Ground Shadows");
    Camera* camera = engine.CurrentCamera();
    if (fUseGroundPlane && !fGroundPlane.fSolid.empty()) {
        Mesh& ground = fGroundPlane.fSolid.front();
        // The ground is drawn at its coarsest level for this camera.
        RenderData* data = fGroundPlaneInstance.RenderData(ground);
        if (camera != nullptr && data != nullptr && data->fBatch != nullptr && !ground.fDetailLevels.empty())
            data->fBatch->SetDetailLevelForCamera(ground, fGroundPlaneInstance, camera->fCameraID,
                                                  ground.fDetailLevels.size() - 1);
        engine.QueueGeometry(ground, fGroundPlaneInstance, 0x1001, camera);
        // Mode 2 holds only for the render call below. BeginShadows leaves the mode at 0 when the
        // ground plane is on, and it goes back to 0 here, so that other passes of the frame don't
        // sample the maps.
        fShadowMode = 2;
        const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
        engine.Render(opaque);
        fShadowMode = 0;
    }
    GL::FrameStats::PopGroup();
    return GL::frameStats.groupDepth >= 1;
}

}  // namespace Quorv
