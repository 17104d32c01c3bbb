// Screen-space effects over the finished frame. The edge effect finds object,
// crease and depth edges in the frame's normal records (colour attachment 2,
// written by the forward programs with normals output) and its depth, then
// draws dark lines of the edge width over the frame's colour.
#include "renderengine/RenderEngine.h"

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/Verify.h"
#include "geometryengine/Camera.h"
#include "gl/FrameBuffer.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ShaderProgram.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Quorv {

namespace {

constexpr const char* kSetEffectTargets = "Quorv::RenderEngine::SetEffectTargets";
constexpr const char* kRenderPostProcessing = "Quorv::RenderEngine::RenderPostProcessing";
constexpr int32_t kEdgeDetectProgram = 406;
constexpr int32_t kEdgeDrawProgramId = 4;
constexpr int32_t kAntiAliasProgram = 418;
constexpr int32_t kOrthoOcclusionProgram = 426;
constexpr int32_t kPerspectiveOcclusionProgram = 427;
constexpr int32_t kTiledOrthoOcclusionProgram = 428;
constexpr int32_t kTiledPerspectiveOcclusionProgram = 429;
constexpr int32_t kReflectionProgram = 420;
constexpr double kPi = 3.14159265358979323846;
// Where a failed allocation of the post-processing pass is reported.
constexpr int kPostProcessAllocationLine = 594;
constexpr const char* kPostProcessSource = "postprocessmgr";
constexpr uint64_t kHalfFloatTexelBytes = 8;

}  // namespace

void RenderEngine::MakeEffectTargets(int32_t width, int32_t height)
{
    PostProcessMgr& post = *fPostProcessMgr;
    // The float targets are read texel by texel and never wrap: a blur or
    // sample past one border must not pick up the other (a tile's left
    // neighbour would darken its right border).
    auto sampleExactly = [&](ImageTexture* texture) {
        fGLStateMgr->PushTextureUnit(0, texture->fGLName);
        using namespace GL;
        TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MIN_FILTER, TextureEnumValue::NEAREST);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MAG_FILTER, TextureEnumValue::NEAREST);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_S,
                      TextureWrapMode::CLAMP_TO_BORDER);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_T,
                      TextureWrapMode::CLAMP_TO_BORDER);
        fGLStateMgr->PopTextureUnit(0);
    };
    // Four half floats a texel.
    auto makeHalfFloat = [&](ImageTexture*& texture) {
        texture = MakeTargetTexture(GL::InternalFormat::RGBA16F, GL::PixelFormat::RGBA, GL::PixelType::FLOAT,
                                    width, height);
        sampleExactly(texture);
        const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kHalfFloatTexelBytes;
        fVRAMBytes = fVRAMBytes - texture->fVRAMBytes + bytes;
        texture->fVRAMBytes = bytes;
    };
    if (post.fNormalsTexture == nullptr)
        makeHalfFloat(post.fNormalsTexture);  // the eye normal and the depth
    if (post.fEdgeTexture == nullptr) {
        // The edge mask is read texel by texel.
        post.fEdgeTexture =
            MakeTargetTexture(GL::InternalFormat::RGBA8, GL::PixelFormat::RGBA,
                              GL::PixelType::UNSIGNED_BYTE, width, height);
        NearestTargetFilters(*fGLStateMgr, *post.fEdgeTexture);
    }
    if (post.fAntiAliasSource == nullptr)
        post.fAntiAliasSource =
            MakeTargetTexture(GL::InternalFormat::RGBA8, GL::PixelFormat::RGBA,
                              GL::PixelType::UNSIGNED_BYTE, width, height);
    // Occlusion, linear depth and the normal's x and y.
    for (ImageTexture*& occlusion : post.fOcclusionTextures)
        if (occlusion == nullptr)
            makeHalfFloat(occlusion);
}

void RenderEngine::RestoreEffectTargets(int32_t width, int32_t height)
{
    PostProcessMgr& post = *fPostProcessMgr;
    auto lost = [](ImageTexture* texture) {
        return texture != nullptr && (texture->fGLName == 0 || !GL::IsTexture(texture->fGLName));
    };
    const bool drawn = post.WantsNormals();
    if (drawn && lost(post.fEdgeTexture))
        DeleteTargetTexture(post.fEdgeTexture);
    if (drawn && post.fFilterEnabled && lost(post.fAntiAliasSource))
        DeleteTargetTexture(post.fAntiAliasSource);
    for (ImageTexture*& occlusion : post.fOcclusionTextures)
        if (drawn && post.fAmbientOcclusionEnabled && lost(occlusion))
            DeleteTargetTexture(occlusion);
    if (drawn && lost(post.fNormalsTexture))
        DeleteTargetTexture(post.fNormalsTexture);
    MakeEffectTargets(width, height);
}

void RenderEngine::ResizeEffectTargets(PostProcessMgr& post, int32_t height, int32_t width)
{
    // Each target there is gives its GL texture back and takes the new size;
    // the frame's set-up makes it again, having no GL texture.
    for (ImageTexture* texture : {post.fEdgeTexture, post.fAntiAliasSource, post.fOcclusionTextures[0],
                                  post.fOcclusionTextures[1], post.fFurtherTextures[0], post.fFurtherTextures[1],
                                  post.fFurtherTextures[2], post.fNormalsTexture}) {
        if (texture == nullptr)
            continue;
        ReleaseTexture(texture);
        texture->fWidth = width;
        texture->fHeight = height;
    }
}

void RenderEngine::ReleaseEffectTargets()
{
    PostProcessMgr& post = *fPostProcessMgr;
    // The quads exist only where shaders draw them.
    if (ShaderPathInUse())
        ReleaseEffectQuad(true);
    DeleteTargetTexture(post.fNormalsTexture);
    DeleteTargetTexture(post.fEdgeTexture);
    DeleteTargetTexture(post.fAntiAliasSource);
    for (ImageTexture*& occlusion : post.fOcclusionTextures)
        DeleteTargetTexture(occlusion);
    for (ImageTexture*& further : post.fFurtherTextures)
        DeleteTargetTexture(further);
}

void RenderEngine::ReleaseEffectQuad(bool fullScreenToo)
{
    PostProcessMgr& post = *fPostProcessMgr;
    auto release = [](unsigned int& vao, unsigned int& vbo) {
        if (vao != 0)
            GL::DeleteVertexArrays(1, &vao);
        if (vbo != 0)
            GL::DeleteBuffers(1, &vbo);
        vao = vbo = 0;
    };
    release(post.fEdgeQuadVAO, post.fEdgeQuadVBO);
    post.fEdgeQuadSize[0] = post.fEdgeQuadSize[1] = 0;
    if (fullScreenToo)
        release(post.fQuadVAO, post.fQuadVBO);
}

bool RenderEngine::SetEffectTargets(PostProcessMgr& post)
{
    FrameBuffer* target = fCurrentFrameBuffer;
    if (target == nullptr || !post.WantsNormals())
        return post.fFilterEnabled;
    // With the filter on the frame is drawn into its source.
    if (post.fFilterEnabled && post.fAntiAliasSource != nullptr) {
        target->AttachColor(post.fAntiAliasSource, 0);
        // A clear reaches an attachment only through the draw buffers.
        target->ApplyDrawBuffers();
        GL::ClearColor(*target, 0, 0.0f, 0.0f, 1.0f, 0.0f);
        target->AttachDepth(fClientDepthTexture);
        target->AttachStencil(fClientDepthTexture);
        target->ApplyDrawBuffers();
        VERIFYMSG(kSetEffectTargets, __LINE__, target->IsComplete(), "unexpected");
    }
    if (post.fNormalsTexture == nullptr)
        return post.fFilterEnabled;
    target->AttachColor(post.fNormalsTexture, 2);
    target->ApplyDrawBuffers();
    GL::ClearColor(*target, 2, 0.0f, 0.0f, -1.0f, 0.0f);
    return post.fFilterEnabled;
}

void RenderEngine::SetEffectViewport(const double viewRect[4], int32_t tileWidth, int32_t tileHeight,
                                     int32_t tileColumn, int32_t tileRow, int32_t tileColumns, int32_t tileRows,
                                     bool wholeImage)
{
    PostProcessMgr& post = *fPostProcessMgr;
    for (int i = 0; i < 4; ++i)
        post.fTileViewRect[i] = viewRect != nullptr ? viewRect[i] : 0.0;
    post.fTileSize[0] = tileWidth;
    post.fTileSize[1] = tileHeight;
    if (wholeImage) {
        post.fWholeSize[0] = tileWidth;
        post.fWholeSize[1] = tileHeight;
    }
    post.fTileIndex[0] = tileColumn;
    post.fTileIndex[1] = tileRow;
    post.fTileGrid[0] = tileColumns;
    post.fTileGrid[1] = tileRows;
}

void RenderEngine::SetShadingOptions(const ShadingOptions& options)
{
    fShadingOptions = options;
    // Its first byte is 0 in a static frame: only moving frames reduce detail.
    fReducedDetail = options.staticFrame != 0;
}

void RenderEngine::RenderPostProcessing(bool edges, bool antiAliasing, bool occlusion)
{
    // An allocation that fails anywhere in the pass reaches the frame's entry
    // point as the engine's memory exception, with the pass's own position.
    try {
        RunPostProcessing(edges, antiAliasing, occlusion);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(kPostProcessAllocationLine, kPostProcessSource);
    }
}

void RenderEngine::RunPostProcessing(bool edges, bool antiAliasing, bool occlusion)
{
    PostProcessMgr& post = *fPostProcessMgr;
    FrameBuffer* target = fCurrentFrameBuffer;
    const Camera* camera = CurrentCamera();
    ShaderMgr* shaders = GetShaderMgr();
    const bool runEdges = post.fEdgesEnabled && edges;
    const bool wantFilter = post.fFilterEnabled && antiAliasing;
    const bool wantOcclusion = post.fAmbientOcclusionEnabled && occlusion;
    const bool runFilter = wantFilter && post.fAntiAliasSource != nullptr;
    // The occlusion targets exist from the first buffer set-up on; before it
    // the step would draw into and read from no texture.
    const bool runOcclusion = wantOcclusion && post.fAmbientOcclusionRadius != 0.0 &&
                              post.fAmbientOcclusionStrength != 0.0 && post.fOcclusionTextures[0] != nullptr &&
                              post.fOcclusionTextures[1] != nullptr;
    // The reflection step (a debug switch) stands in for the filter's copy.
    const bool runReflections = DebugSettings::Get().doSSR && post.fAntiAliasSource != nullptr;
    if (IsDepthRender() || fShadingOptions.effectMode == 2 || !(runEdges || wantFilter || wantOcclusion) || target == nullptr || target->fMaxDrawBuffers == 1 || camera == nullptr ||
        shaders == nullptr || post.fNormalsTexture == nullptr || post.fEdgeTexture == nullptr)
        return;
    GLStateMgr& states = *fGLStateMgr;
    // The frame's colour target, and where the passes drew (the filter's
    // source while the filter is on).
    ImageTexture* colour = fClientColorTexture;
    ImageTexture* drawn = post.fFilterEnabled && post.fAntiAliasSource != nullptr ? post.fAntiAliasSource : colour;
    ImageTexture* depth = fClientDepthTexture;
    // Every target change is checked: a pass drawing into an incomplete
    // framebuffer draws nothing and says nothing.
    auto check = [target](int line) { VERIFYMSG(kRenderPostProcessing, line, target->IsComplete(), "unexpected"); };
    const int32_t width = post.fNormalsTexture->fWidth, height = post.fNormalsTexture->fHeight;
    // (x, y, u, v) per corner, drawn as a strip.
    auto makeQuad = [this](unsigned int& vao, unsigned int& vbo, const float (&quad)[16]) {
        if (vbo == 0)
            GL::GenBuffers(1, &vbo);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, vbo);
        GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, sizeof quad, quad, GL::BufferUsage::STATIC_DRAW);
        if (vao == 0)
            GL::GenVertexArrays(1, &vao);
        GL::BindVertexArray(vao);
        GL::EnableVertexAttribArray(kAttribVertex);
        GL::VertexAttribPointer(kAttribVertex, 2, GL::VertexAttribType::FLOAT, false, 16, nullptr);
        GL::EnableVertexAttribArray(kAttribUV);
        GL::VertexAttribPointer(kAttribUV, 2, GL::VertexAttribType::FLOAT, false, 16,
                                reinterpret_cast<const void*>(8));
        // The binding the state stack holds is GL's again.
        GL::BindVertexArray(fGLStateMgr->fVAO.back());
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    };
    if (post.fQuadVAO == 0) {
        static const float kFullScreen[16] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
        makeQuad(post.fQuadVAO, post.fQuadVBO, kFullScreen);
    }
    const ViewportState frame = colour != nullptr ? ViewportState{0, 0, colour->fWidth, colour->fHeight}
                                                  : ViewportState{0, 0, width, height};
    PushState(states, states.fViewport, frame, &GLStateMgr::SetViewport);
    for (uint32_t unit = 0; unit < 5; ++unit)
        states.PushTextureUnit(unit, 0u);
    // Only colour attachment 0 is written, and nothing the effects read is
    // attached while they read it.
    target->PushAllAttachments();
    target->DetachAll();
    {
        const int only[7] = {0, -1, -1, -1, -1, -1, -1};
        GL::DrawBuffers(7, only);
    }
    PushState(states, states.fStencilTest, false, &GLStateMgr::SetStencilTest);
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    PushState(states, states.fBlend, false, &GLStateMgr::SetBlendEnabled);
    PushState(states, states.fVAO, post.fQuadVAO, &GLStateMgr::SetVertexArray);
    const float texel[2] = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};

    if (runEdges) {
    // Edge detection into the edge texture.
    target->AttachColor(post.fEdgeTexture, 0);
    GL::ClearColor(*target, 0, 0.0f, 1.0f, 0.0f, 0.0f);
    check(__LINE__);
    std::shared_ptr<ShaderProgram> detect = shaders->ProgramAt(kEdgeDetectProgram);
    if (MakeCurrent(detect)) {
        float projection[16];
        for (int i = 0; i < 16; ++i)
            projection[i] = static_cast<float>(camera->fProjectionMatrix[i]);
        detect->UniformMatrix4fv(u_Proj, 1, false, projection);
        detect->Uniform1i(u_ProjType, camera->fProjectionType);
        const int32_t* v = camera->fViewport;
        detect->Uniform4f(u_Viewport, static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                          static_cast<float>(v[3]));
        detect->Uniform1i(u_VertexIDs, 0);
        detect->Uniform1i(u_DepthTex, 1);
        const double angle = post.fCreaseAngle > 0 ? post.fCreaseAngle * kPi / 180.0 : kPi;
        const double half = post.fCreaseAngle > 0 ? angle / 2 : kPi;
        detect->Uniform2f(u_CreaseThresh, static_cast<float>(std::cos(angle)), static_cast<float>(std::cos(half)));
        detect->Uniform2f(u_TexSize, texel[0], texel[1]);
        states.BindTextureUnit(0, post.fNormalsTexture->fGLName);
        states.BindTextureUnit(1, depth != nullptr ? depth->fGLName : 0u);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
    }
    // The lines over what the passes drew.
    std::shared_ptr<ShaderProgram> draw = shaders->GetProgram(kEdgeDrawProgramId);
    if (MakeCurrent(draw)) {
        // The edge lines' quad: the screen inset by one pixel, so that a line
        // never reaches the border its detection cannot see past; made again
        // only when the normals texture's size changes.
        if (post.fEdgeQuadVAO == 0 || post.fEdgeQuadSize[0] != height || post.fEdgeQuadSize[1] != width) {
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            const float quad[16] = {2 / w - 1, 2 / h - 1, 1 / w,     1 / h,     1 - 2 / w, 2 / h - 1,
                                    1 - 1 / w, 1 / h,     2 / w - 1, 1 - 2 / h, 1 / w,     1 - 1 / h,
                                    1 - 2 / w, 1 - 2 / h, 1 - 1 / w, 1 - 1 / h};
            makeQuad(post.fEdgeQuadVAO, post.fEdgeQuadVBO, quad);
            post.fEdgeQuadSize[0] = height;
            post.fEdgeQuadSize[1] = width;
        }
        PushState(states, states.fVAO, post.fEdgeQuadVAO, &GLStateMgr::SetVertexArray);
        PushState(states, states.fBlend, true, &GLStateMgr::SetBlendEnabled);
        target->DetachColor(0);
        target->AttachColor(drawn, 0);
        draw->Uniform2f(u_TexSize, texel[0], texel[1]);
        draw->Uniform1i(u_EdgeWidth, post.fEdgeWidth);
        draw->Uniform1f(u_LineColor, post.fEdgeWidth == 1 ? 0.6f : 1.0f);
        draw->Uniform1i(u_EdgeTex, 0);
        states.BindTextureUnit(0, post.fEdgeTexture->fGLName);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
        PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
        PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);  // the full-screen quad again
    }
    }

    // Ambient occlusion: computed into the first occlusion target, blurred
    // between the two, then laid over what the passes drew as darkness.
    const bool tiled = post.Tiled();
    const bool perspective = camera->fProjectionType == 1;
    std::shared_ptr<ShaderProgram> ao = shaders->ProgramAt(
        tiled ? (perspective ? kTiledPerspectiveOcclusionProgram : kTiledOrthoOcclusionProgram)
              : (perspective ? kPerspectiveOcclusionProgram : kOrthoOcclusionProgram));
    if (runOcclusion && MakeCurrent(ao)) {
        PushState(states, states.fBlend, false, &GLStateMgr::SetBlendEnabled);
        target->AttachColor(post.fOcclusionTextures[0], 0);
        target->ApplyDrawBuffers();
        check(__LINE__);
        const double radius = post.fAmbientOcclusionRadius, strength = post.fAmbientOcclusionStrength;
        ao->Uniform1i(u_IsAOOrFilter, 0);
        ao->Uniform2f(u_AOInput, static_cast<float>(strength * 0.5), static_cast<float>(strength / 254.0 * radius * 0.5));
        ao->Uniform2f(u_NearFar, static_cast<float>(camera->fNear), static_cast<float>(camera->fFar));
        ao->Uniform2i(u_ScreenRes, width, height);
        if (tiled) {
            // The tile's corner in pixels of the whole picture and a grid-th
            // of the tile's size beyond it; the shader derives the grid and
            // the tile's place in [0, 1] from these and the tile's size.
            const float nx = static_cast<float>(post.fTileGrid[0]), ny = static_cast<float>(post.fTileGrid[1]);
            const float x0 = static_cast<float>(post.fWholeSize[0]) / nx * static_cast<float>(post.fTileIndex[0]);
            const float y0 = static_cast<float>(post.fWholeSize[1]) / ny * static_cast<float>(post.fTileIndex[1]);
            ao->Uniform4f(u_UVBound, x0, y0, x0 + static_cast<float>(width) / nx,
                          y0 + static_cast<float>(height) / ny);
            double inverse[16];
            if (!InvertMatrix(camera->fProjectionMatrix, inverse))
                std::fill(inverse, inverse + 16, 0.0);
            float values[16];
            for (int i = 0; i < 16; ++i)
                values[i] = static_cast<float>(inverse[i]);
            ao->UniformMatrix4fv(u_InvProj, 1, false, values);
        } else {
            ao->Uniform4f(u_UVBound, 0.0f, 0.0f, 1.0f, 1.0f);
        }
        ao->Uniform1i(u_DepthTex, 0);
        ao->Uniform1i(u_VertexIDs, 2);
        const double* b = tiled ? post.fTileViewRect : camera->fLateralBounds;
        // The eye-space view rectangle; a perspective view also gives the
        // tangent of half its vertical field of view.
        ao->Uniform1f(u_TanHalfFOV, camera->fProjectionType == 1 && camera->fProjectionMatrix[5] != 0.0
                                         ? static_cast<float>(1.0 / camera->fProjectionMatrix[5])
                                         : 0.0f);
        ao->Uniform4f(u_Viewport, static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
                      static_cast<float>(b[3]));
        states.BindTextureUnit(0, depth != nullptr ? depth->fGLName : 0u);
        states.BindTextureUnit(2, post.fNormalsTexture->fGLName);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
        ao->Uniform1i(u_IsAOOrFilter, 1);
        ao->Uniform1i(u_AOTex, 4);
        const int passes = fReducedDetail ? 1 : 4;
        for (int i = 0; i < passes; ++i) {
            target->AttachColor(post.fOcclusionTextures[(i + 1) % 2], 0);
            states.BindTextureUnit(4, post.fOcclusionTextures[i % 2]->fGLName);
            GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
        }
        PushState(states, states.fBlend, true, &GLStateMgr::SetBlendEnabled);
        ao->Uniform1i(u_IsAOOrFilter, 2);
        target->AttachColor(drawn, 0);
        states.BindTextureUnit(4, post.fOcclusionTextures[passes % 2]->fGLName);
        ao->Uniform1i(u_AOTex, 4);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
        PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
        PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
    }

    // The filter copies its source, smoothed, into the frame's colour target.
    std::shared_ptr<ShaderProgram> reflect = runReflections ? shaders->ProgramAt(kReflectionProgram) : nullptr;
    if (runReflections && MakeCurrent(reflect)) {
        PushState(states, states.fBlend, false, &GLStateMgr::SetBlendEnabled);
        reflect->Uniform1i(u_DepthTex, 0);
        reflect->Uniform1i(u_VertexIDs, 2);
        reflect->Uniform2f(u_NearFar, static_cast<float>(camera->fNear), static_cast<float>(camera->fFar));
        // Clip coordinates to texture coordinates: x / 2 + 1/2, -y / 2 + 1/2.
        const double* p = camera->fProjectionMatrix;
        float biased[16];
        for (int c = 0; c < 4; ++c) {
            biased[4 * c + 0] = static_cast<float>(p[4 * c + 0] * 0.5 + p[4 * c + 3] * 0.5);
            biased[4 * c + 1] = static_cast<float>(p[4 * c + 1] * -0.5 + p[4 * c + 3] * 0.5);
            biased[4 * c + 2] = static_cast<float>(p[4 * c + 2]);
            biased[4 * c + 3] = static_cast<float>(p[4 * c + 3]);
        }
        reflect->UniformMatrix4fv(u_Proj, 1, false, biased);
        reflect->Uniform1f(u_TanHalfFOV, perspective && p[5] != 0.0 ? static_cast<float>(1.0 / p[5]) : 0.0f);
        const double* b = tiled ? post.fTileViewRect : camera->fLateralBounds;
        reflect->Uniform4f(u_Viewport, static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
                           static_cast<float>(b[3]));
        states.BindTextureUnit(0, depth != nullptr ? depth->fGLName : 0u);
        states.BindTextureUnit(2, post.fNormalsTexture->fGLName);
        target->AttachColor(colour, 0);
        check(__LINE__);
        GL::ClearColor(*target, 0, fClearColor[0], fClearColor[1], fClearColor[2], fClearColor[3]);
        reflect->Uniform1i(u_SrcColor, 1);
        reflect->Uniform2f(u_TexSize, texel[0], texel[1]);
        reflect->Uniform2f(u_ScreenRes, static_cast<float>(width), static_cast<float>(height));
        states.BindTextureUnit(1, post.fAntiAliasSource->fGLName);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
        PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
    }
    std::shared_ptr<ShaderProgram> filter = shaders->ProgramAt(kAntiAliasProgram);
    if (!runReflections && runFilter && MakeCurrent(filter)) {
        PushState(states, states.fBlend, false, &GLStateMgr::SetBlendEnabled);
        target->AttachColor(colour, 0);
        check(__LINE__);
        GL::ClearColor(*target, 0, fClearColor[0], fClearColor[1], fClearColor[2], fClearColor[3]);
        filter->Uniform1i(u_SrcColor, 1);
        filter->Uniform2f(u_TexSize, texel[0], texel[1]);
        filter->Uniform2f(u_ScreenRes, static_cast<float>(width), static_cast<float>(height));
        states.BindTextureUnit(1, post.fAntiAliasSource->fGLName);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
        PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
    }

    PopState(states, states.fViewport, &GLStateMgr::SetViewport);
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    // The framebuffer's attachments return to the level they had before.
    target->DropAllAttachments();
    target->ApplyAttachments();
    check(__LINE__);
    PopState(states, states.fStencilTest, &GLStateMgr::SetStencilTest);
    PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    for (uint32_t unit = 0; unit < 5; ++unit)
        states.PopTextureUnit(unit);
}

}  // namespace Quorv
