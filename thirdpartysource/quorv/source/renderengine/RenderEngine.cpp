#include "renderengine/RenderEngine.h"

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "renderengine/GLTest1.h"

#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/Camera.h"
#include "gl/FrameBuffer.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ShaderProgram.h"
#include "graphicsengine/MaterialMgr.h"
#include "geometryengine/Octree.h"
#include "geometryengine/DetailLevel.h"
#include "geometryengine/OcclusionQuery.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace Quorv {

namespace {

constexpr const char* kConstruct = "Quorv::RenderEngine::RenderEngine";
constexpr const char* kDestruct = "Quorv::RenderEngine::~RenderEngine";
constexpr const char* kPopCamera = "Quorv::RenderEngine::PopCamera";
constexpr const char* kQueueBatch = "Quorv::RenderEngine::QueueBatch";
constexpr const char* kSetClientFBO = "Quorv::RenderEngine::SetClientFBO";
constexpr const char* kRender = "Quorv::RenderEngine::Render";
constexpr const char* kRenderBatches = "Quorv::RenderEngine::RenderBatches_Forward";
constexpr const char* kPopQueueClearing = "Quorv::RenderEngine::PopQueueClearing";

constexpr GLfloat kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr GLfloat kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

constexpr double kIdentity4d[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The clip planes the section-band and point-fade programs read, and the
// distance of the plane that fills a slot no plane of the camera takes.
constexpr size_t kClipPlaneSlots = 6;
constexpr float kFarPlaneDistance = 1.0e30f;

// Line batches in their colours, and the hidden-line variant.
constexpr int32_t kHiddenLineBatchProgram = 462;
constexpr const char* kRenderLines = "Quorv::RenderEngine::RenderLineBatches";
// The occlusion program: counts samples, writes nothing.
constexpr int32_t kOcclusionProgram = 471;
// Query boxes thinner than this in an axis are widened by half of it on each side.
constexpr float kThinBox = 40.0f;
constexpr float kWiden = 20.0f;
constexpr size_t kMaxQueryVertices = 32767;

bool IsLineKind(int32_t kind) { return kind == 1 || kind == 2; }

}  // namespace

RenderEngine::RenderEngine(Systems* systems) : fBackings(systems), fSystems(systems)
{
    fClientFrameBuffer = std::make_unique<FrameBuffer>();
    fSystems->SetRenderEngine(this);
    fSystems->SetTextureLevelChooser([this](Mesh& mesh, const InstanceMetaData* instance, const double* transform,
                                            uint64_t key, const Material* material, const OctNodeCulling* record) {
        ChooseTextureLevel(mesh, instance, transform, key, material, record);
    });

    GLfloat depth = 1.0f;
    GL::GetFloatv(GL::GetParameter::DEPTH_CLEAR_VALUE, &depth);
    fClearDepth = depth;
    const float opaqueBlack[4] = {0, 0, 0, 1};
    std::memcpy(fClearColor, opaqueBlack, sizeof fClearColor);
    GL::GetFloatv(GL::GetParameter::COLOR_CLEAR_VALUE, fClearColor);

    fShaderPath = DetectRenderingCapabilities(*this);
    LinkGLSelfTests();

    fGLStateMgr = std::make_unique<GLStateMgr>();
    fSectionCapMgr = std::make_unique<SectionCapMgr>(fSystems);
    fBackgroundMgr = std::make_unique<BackgroundMgr>(fSystems);
    fPostProcessMgr = std::make_unique<PostProcessMgr>(fSystems);
    fShadowMgr = std::make_unique<ShadowMgr>(fSystems);
    fShaderMgr = std::make_unique<ShaderMgr>(fSystems);

    // The first level of the transparent queue stacks, the section caps'
    // closed list among them (on top of the one it was made with).
    PushTransparentQueues();

    fPassFlagStack.push_back(true);
    fDepthRenderStack.push_back(false);
    fVRAMBytes = 0;

    if (fShaderPath != 0) {
        PushGLState(0, false);
        // Nothing waits for a deferred load of the light-dependent programs yet.
        fShadersReloaded = false;
        fShaderMgr->BuildBasePrograms();
        fShaderMgr->BuildDefaultLightingPrograms();
        // The light-dependent programs are built on first use, for the
        // lights the frame has.
        fShaderMgr->ReleaseLightPrograms();
        VERIFYMSG(kConstruct, __LINE__, fShaderMgr->TestShaderCapabilities(),
                  "fShaderMgr->TestShaderCapabilities() failed");
        fOffscreenFrameBuffer = std::make_unique<FrameBuffer>();
        fOffscreenFrameBuffer->GenerateFBOID();
        PopGLState(false);
    } else {
        fGLStateMgr->LoadState(SnapshotKey(0));
    }

    fDepthStencilCleared = false;
    fDepthFlagStack.push_back(false);
}

RenderEngine::~RenderEngine()
{
    fOffscreenFrameBuffer.reset();
    fCurrentFrameBuffer = nullptr;
    // The client framebuffer's name is the host's (or the own target's,
    // deleted with it below): deleting it would take the host's target away
    // from under the host, which goes on drawing into it. The wrapper lets
    // go of the name without deleting it.
    fClientFrameBuffer->fFBOID = 0;
    fClientFrameBuffer.reset();
    DeleteTargetTexture(fDepthStencilTexture);
    DeleteTargetTexture(fOwnColorTexture);
    DeleteTargetTexture(fOwnDepthTexture);
    fOwnFrameBuffer.reset();
    // The rest the engine owns: the wrappers of the client's textures (the
    // textures stay the client's), the frame's further targets, and the
    // meshes whose batches live in the engine's backings, which go before
    // the backings do.
    delete fClientColorTexture;
    delete fClientDepthTexture;
    fClientColorTexture = fClientDepthTexture = nullptr;
    ReleaseAutotuneTargets();
    fSectionCapMgr->ReleaseCapMeshes();
    for (Batch* batch : fScreenCrops)
        delete batch;
    fScreenCrops.clear();
    for (BatchBacking* backing : fScreenCropBackings)
        delete backing;
    fScreenCropBackings.clear();
    fShadowMgr->ReleaseGroundPlane();
    // Backings give their buffers' bytes back through the registered engine.
    fBackings.ReleaseAll();
    fSectionCapMgr.reset();
    fBackgroundMgr.reset();
    ReleaseEffectTargets();
    fPostProcessMgr.reset();
    fShadowMgr.reset();
    fShaderMgr.reset();
    fGLStateMgr.reset();
    VERIFYMSG(kDestruct, __LINE__, fVRAMBytes == 0, "VRAM leak");
    fBatchFilters.clear();
    fGeometryFilters.clear();
    fActiveProgram.reset();
    // Whoever asks the systems object afterwards must not reach a destroyed
    // engine.
    // The hook is this engine's unless a newer engine took the entry over.
    IRenderEngine* registered = fSystems->RenderEngineIfAny();
    if (registered == this || registered == nullptr)
        fSystems->SetTextureLevelChooser(nullptr);
    if (registered == this)
        fSystems->SetRenderEngine(nullptr);
}

void RenderEngine::ChooseTextureLevel(Mesh& mesh, const InstanceMetaData* instance, const double* transform,
                                      uint64_t key, const Material* material, const OctNodeCulling* record)
{
    Quorv::ChooseTextureLevel(mesh, instance, transform, key, material, record, PointSize(), &fTextureStreaming);
}

void RenderEngine::SetActiveProgram(std::shared_ptr<ShaderProgram> program)
{
    fActiveProgram = std::move(program);
}

void RenderEngine::ReleaseProgram()
{
    // The next pass binds its program again: none counts as current.
    GL::UseProgram(0);
    fActiveProgram.reset();
}

bool RenderEngine::PushCamera(Camera* camera)
{
    fCameraStack.push_back(camera);
    // Its viewport goes with it (GL is called only when it differs). A null
    // camera has no rectangle to read: the viewport in force is pushed again
    // so that the pop stays matched.
    GLStateMgr& states = *fGLStateMgr;
    ViewportState viewport = states.fViewport.empty() ? ViewportState{} : states.fViewport.back();
    if (camera != nullptr)
        viewport = ViewportState{camera->fViewport[0], camera->fViewport[1], camera->fViewport[2], camera->fViewport[3]};
    PushState(states, states.fViewport, viewport, &GLStateMgr::SetViewport);
    return true;
}

bool RenderEngine::PopCamera()
{
    if (!VERIFYMSG(kPopCamera, __LINE__, !fCameraStack.empty(), "push/pop camera Mismatch"))
        return false;
    fCameraStack.pop_back();
    GLStateMgr& states = *fGLStateMgr;
    PopState(states, states.fViewport, &GLStateMgr::SetViewport);
    return true;
}

namespace {

const BlendFuncState kAlphaBlending{GL::BlendFactor::SRC_ALPHA, GL::BlendFactor::ONE_MINUS_SRC_ALPHA,
                                   GL::BlendFactor::ONE, GL::BlendFactor::ONE_MINUS_SRC_ALPHA};

}  // namespace

void RenderEngine::PushGLState(uint16_t key, bool keepCurrent)
{
    GL::FrameStats::PushGroup("PushGLState");
    GLStateMgr& states = *fGLStateMgr;
    states.LoadState(SnapshotKey(key));
    if (!keepCurrent)
        PushEngineDefaults(states);
    GL::FrameStats::PopGroup();
    fFrameStartTime = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
}

void RenderEngine::PushEngineDefaults(GLStateMgr& states)
{
    PushState(states, states.fBlend, false, &GLStateMgr::SetBlendEnabled);
    PushState(states, states.fDepthTest, true, &GLStateMgr::SetDepthTestEnabled);
    states.PushDepthMask(true);
    PushState(states, states.fCullFace, false, &GLStateMgr::SetCullFace);
    PushState(states, states.fDepthFunc, GL::CompareFunc::LESS, &GLStateMgr::SetDepthFunc);
    PushState(states, states.fBlendFunc, kAlphaBlending, &GLStateMgr::SetBlendFunc);
    // The fixed-function matrix too, for the host's drawing around the frame.
    GL::PushMatrix();
    GL::LoadIdentity();
    if (ShaderPathInUse()) {
        for (uint32_t i = 0; i < states.fClipPlaneCount && i < states.fClipPlanes.size(); ++i) {
            const ClipPlaneState top = states.fClipPlanes[i].back();
            states.PushClipping(i, false, top.equation);
        }
    }
}

void RenderEngine::PopGLState(bool keepCurrent)
{
    GL::FrameStats::PushGroup("PopGLState");
    if (!keepCurrent)
        PopEngineDefaults(*fGLStateMgr);
    GL::FrameStats::PopGroup();
}

void RenderEngine::PopEngineDefaults(GLStateMgr& states)
{
    PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
    PopState(states, states.fBlendFunc, &GLStateMgr::SetBlendFunc);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    PopState(states, states.fCullFace, &GLStateMgr::SetCullFace);
    PopState(states, states.fDepthFunc, &GLStateMgr::SetDepthFunc);
    if (ShaderPathInUse()) {
        for (uint32_t i = 0; i < states.fClipPlaneCount && i < states.fClipPlanes.size(); ++i)
            states.PopClipping(i);
    }
    GL::PopMatrix();
    states.VerifyInitialState();
    if (ShaderPathInUse()) {
        GL::UseProgram(0);
        GL::BindVertexArray(0);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
        GL::BindBuffer(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, 0);
        GL::ActiveTexture(0);
        // The manager's records follow what was just unbound.
        states.fVAO.back() = 0;
    }
}

bool RenderEngine::PushQueueClearing(bool clear)
{
    fPassFlagStack.push_back(clear);
    return true;
}

bool RenderEngine::PopQueueClearing()
{
    // Popping the bottom entry would leave the passes reading the top of an
    // empty stack (undefined behaviour, a crash at best): it stays, and the
    // caller's unmatched pop is reported.
    if (VERIFYMSG(kPopQueueClearing, __LINE__, fPassFlagStack.size() > 1, "unmatched pop of the queue clearing"))
        fPassFlagStack.pop_back();
    return true;
}

bool RenderEngine::QueueBatch(Batch* batch, int32_t unused, bool capsOnly)
{
    (void)unused;
    try {
        return RouteBatch(batch, capsOnly);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(4560, kRenderEngineSource);
    }
}

bool RenderEngine::RouteBatch(Batch* batch, bool capsOnly)
{
    if (batch == nullptr || !VERIFYMSG(kQueueBatch, 4546, batch->fBacking != nullptr, "Batch does not have a backing"))
        return false;
    if (batch->fBacking->fVAOs[0] == 0 || batch->fMeshes.empty())
        return false;
    // Closed solids of the scene take part in the section caps; the queue
    // clearing empties the lists with the other queues.
    if (batch->fMeshByte3 != 0 && batch->fCategory == 0) {
        if (batch->fHasAlpha != 0)
            fSectionCapMgr->fTransparentBatchesClosed.back().push_back(batch);
        else
            fSectionCapMgr->fTransparentBatches.push_back(batch);
    }
    if (!batch->fEnabled)
        return false;
    if (capsOnly)
        return true;
    const int32_t selector = batch->fCategory;
    const int32_t kind = batch->fMeshKind;
    const bool transparent = batch->fHasAlpha != 0;
    const bool sorted = batch->fTranslucent != 0;
    if (batch->fRenderType == 2) {
        if (transparent && sorted)
            return false;
        if (selector >= 2 && selector <= 5)
            PlanarQueue(selector).push_back(batch);
        return true;
    }
    if (IsLineKind(kind)) {
        if (selector == 1)
            fDeEmphasizedLineBatches.push_back(batch);
        else if (selector == 0)
            fLineBatches.push_back(batch);
        return true;
    }
    if (selector == 1) {
        fDeEmphasizedBatches.back().push_back(batch);
        return true;
    }
    if (kind == 3 && (selector == 6 || selector == 7)) {
        (selector == 6 ? fDeEmphasizedPointBatches : fPointBatches).push_back(batch);
        return true;
    }
    if (transparent && selector == 0) {
        if (sorted)
            return false;
        fUnsortedTransparentBatches.back().push_back(batch);
        return true;
    }
    if (selector == 0) {
        (batch->fHasMaterial ? fMaterialBatches : fOpaqueBatches).push_back(batch);
        return true;
    }
    return false;
}

// The opaque map keeps its entries (and every vector its storage): next
// frame's queueing finds its materials' lists in place.
void RenderEngine::EmptyOpaqueGeometry()
{
    for (auto& [material, list] : fGeometryByKey) {
        (void)material;
        list.clear();
    }
}

// The occlusion objects stay: the occlusion pass drains them.
void RenderEngine::ClearRenderQueues()
{
    EmptyOpaqueGeometry();
    fSectionCapMgr->fTransparentBatches.clear();
    fOpaqueBatches.clear();
    fPointBatches.clear();
    PlanarQueue(2).clear();
    PlanarQueue(4).clear();
    fMaterialBatches.clear();
    fDeEmphasizedLineBatches.clear();
    fDeEmphasizedPointBatches.clear();
    PlanarQueue(3).clear();
    PlanarQueue(5).clear();
    fLineBatches.clear();
    fGeometryItems.clear();
    fPlanarDrawList.clear();
    fDeEmphasizedPlanarDrawList.clear();
    fScreenDrawList.clear();
    fDeEmphasizedScreenDrawList.clear();
    ClearCropDrawLists();
}

// Run after each planar or screen camera: the next camera queues its own
// opaque geometry and its own 2D batches and lists.
void RenderEngine::ClearPlanarQueues()
{
    EmptyOpaqueGeometry();
    for (std::vector<Batch*>& queue : fPlanarBatches)
        queue.clear();
    fPlanarDrawList.clear();
    fDeEmphasizedPlanarDrawList.clear();
    fScreenDrawList.clear();
    fDeEmphasizedScreenDrawList.clear();
}

void RenderEngine::ClearTransparentQueues()
{
    fUnsortedTransparentBatches.back().clear();
    fDeEmphasizedBatches.back().clear();
    PlanarQueue(3).clear();
    PlanarQueue(5).clear();
    fSectionCapMgr->fTransparentBatchesClosed.back().clear();
    fTransparentDrawList.back().clear();
    fDeEmphasizedTransparentDrawList.back().clear();
}

bool RenderEngine::PushTransparentQueues()
{
    fTransparentDrawList.emplace_back();
    fUnsortedTransparentBatches.emplace_back();
    fDeEmphasizedTransparentDrawList.emplace_back();
    fDeEmphasizedBatches.emplace_back();
    fSectionCapMgr->fTransparentBatchesClosed.emplace_back();
    return true;
}

bool RenderEngine::PopTransparentQueues()
{
    // The five stacks move together: the draw list's depth speaks for all.
    if (!VERIFYMSG("Quorv::RenderEngine::PopTransparentQueues", __LINE__, fTransparentDrawList.size() > 1,
                   "Unmatched Transparent Queue Push/Pop.\tTransparent objects likely won't draw correctly"))
        return true;
    fTransparentDrawList.pop_back();
    fUnsortedTransparentBatches.pop_back();
    fDeEmphasizedTransparentDrawList.pop_back();
    fDeEmphasizedBatches.pop_back();
    fSectionCapMgr->fTransparentBatchesClosed.pop_back();
    return true;
}

bool RenderEngine::PopDepthRender()
{
    if (VERIFYMSG("Quorv::RenderEngine::PopDepthRender", __LINE__, fDepthRenderStack.size() > 1,
                  "Mismatch Push/Pop Depth Render"))
        fDepthRenderStack.pop_back();
    return true;
}

bool RenderEngine::HasNothingToRender() const
{
    // Every bit that selects a queue: all queues are asked.
    static constexpr uint8_t kAllQueues[3] = {0xDE, 0xFB, 0x01};
    return AreQueuesEmpty(kAllQueues);
}

bool RenderEngine::AreQueuesEmpty(const uint8_t mask[3]) const
{
    auto top = [](const auto& stack) { return stack.empty() || stack.back().empty(); };
    bool empty = true;
    if ((mask[0] & 0x06) || (mask[1] & 0x80))  // the opaque objects count by their materials' entries
        empty = empty && fGeometryByKey.empty() && fOpaqueBatches.empty() && fMaterialBatches.empty();
    if (mask[1] & 0x08)
        empty = empty && fPointBatches.empty() && fDeEmphasizedPointBatches.empty();
    if ((mask[0] & 0x08) || (mask[1] & 0x40))
        empty = empty && fGeometryItems.empty() && fLineBatches.empty() && fDeEmphasizedLineBatches.empty();
    if (mask[0] & 0x50)
        empty = empty && top(fUnsortedTransparentBatches) && top(fTransparentDrawList) &&
                top(fDeEmphasizedTransparentDrawList) && top(fDeEmphasizedBatches);
    if (mask[1] & 0x10)
        empty = empty && fOcclusionObjects.empty();
    if ((mask[0] & 0x80) || (mask[1] & 0x02) || (mask[2] & 0x01))
        empty = empty && PlanarQueue(2).empty() && PlanarQueue(3).empty() && fPlanarDrawList.empty() &&
                fDeEmphasizedPlanarDrawList.empty();
    if (mask[1] & 0x01)
        empty = empty && PlanarQueue(4).empty() && PlanarQueue(5).empty() && fScreenDrawList.empty() &&
                fDeEmphasizedScreenDrawList.empty();
    if (mask[1] & 0x20)
        empty = empty && fDeEmphasizedCropDrawList.empty() && fCropDrawList.empty();
    return empty;
}

ImageTexture* RenderEngine::MakeTargetTexture(GL::InternalFormat internalFormat, GL::PixelFormat format,
                                              GL::PixelType type, int32_t width, int32_t height)
{
    auto* texture = new ImageTexture(fSystems);
    texture->fWidth = width;
    texture->fHeight = height;
    texture->fFormat = format;
    texture->fPixelType = type;
    GL::GenTextures(1, &texture->fGLName);
    fGLStateMgr->PushTextureUnit(0, texture->fGLName);
    GL::TexImage2D(GL::TextureTarget::TEXTURE_2D, 0, internalFormat, width, height, format, type, nullptr);
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureEnumParameter::TEXTURE_MIN_FILTER,
                      GL::TextureEnumValue::LINEAR);
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureEnumParameter::TEXTURE_MAG_FILTER,
                      GL::TextureEnumValue::LINEAR);
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureWrapParameter::TEXTURE_WRAP_S,
                      GL::TextureWrapMode::REPEAT);
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureWrapParameter::TEXTURE_WRAP_T,
                      GL::TextureWrapMode::REPEAT);
    fGLStateMgr->PopTextureUnit(0);
    texture->fUploaded = true;
    texture->fVRAMBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    fVRAMBytes += texture->fVRAMBytes;
    return texture;
}

void RenderEngine::DeleteTargetTexture(ImageTexture*& texture)
{
    ReleaseImageTexture(texture);
    texture = nullptr;
}

void RenderEngine::SetClientFBO(int32_t framebuffer, int32_t colorTexture, int32_t depthTexture, int32_t width,
                                int32_t height)
{
    if (!ShaderPathInUse())
        return;
    // The records' internal-format codes, as the uploads translate them.
    constexpr int32_t kRGBACode = 2, kDepthCode = 5, kDepthStencilCode = 6;
    if (framebuffer == 0) {
        if (width != fOwnTargetSize[0] || height != fOwnTargetSize[1]) {
            fOwnTargetSize[0] = width;
            fOwnTargetSize[1] = height;
            DeleteTargetTexture(fOwnColorTexture);
            DeleteTargetTexture(fOwnDepthTexture);
            fOwnFrameBuffer.reset();
            fOwnColorTexture =
                MakeTargetTexture(GL::InternalFormat::RGBA, GL::PixelFormat::RGBA,
                                  GL::PixelType::UNSIGNED_BYTE, width, height);
            fOwnColorTexture->fInternalFormat = kRGBACode;
            VERIFYMSG(kSetClientFBO, __LINE__, fOwnColorTexture->fGLName > 0, "unexpected");
            fOwnDepthTexture =
                MakeTargetTexture(GL::InternalFormat::DEPTH24_STENCIL8, GL::PixelFormat::DEPTH_STENCIL,
                                  GL::PixelType::UNSIGNED_INT_24_8, width, height);
            fOwnDepthTexture->fInternalFormat = kDepthStencilCode;
            VERIFYMSG(kSetClientFBO, __LINE__, fOwnDepthTexture->fGLName > 0, "unexpected");
            // Repeating depth reads wrap the far border into the near one:
            // occlusion then darkens open ground at a tile's edge, so they clamp.
            fGLStateMgr->PushTextureUnit(0, fOwnDepthTexture->fGLName);
            GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureWrapParameter::TEXTURE_WRAP_S,
                              GL::TextureWrapMode::CLAMP_TO_EDGE);
            GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureWrapParameter::TEXTURE_WRAP_T,
                              GL::TextureWrapMode::CLAMP_TO_EDGE);
            fGLStateMgr->PopTextureUnit(0);
            fOwnFrameBuffer = std::make_unique<FrameBuffer>();
            fOwnFrameBuffer->GenerateFBOID();
            GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, fOwnFrameBuffer->fFBOID);
            fOwnFrameBuffer->AttachColor(fOwnColorTexture, 0);
            fOwnFrameBuffer->EnableAttachment(0, true);
            fOwnFrameBuffer->AttachDepth(fOwnDepthTexture);
            fOwnFrameBuffer->AttachStencil(fOwnDepthTexture);
            fOwnFrameBuffer->ApplyDrawBuffers();
            VERIFYMSG(kSetClientFBO, __LINE__, fOwnFrameBuffer->IsComplete(), "unexpected");
        }
        framebuffer = static_cast<int32_t>(fOwnFrameBuffer->fFBOID);
        colorTexture = static_cast<int32_t>(fOwnColorTexture->fGLName);
        depthTexture = static_cast<int32_t>(fOwnDepthTexture->fGLName);
    }

    // The client records only wrap the host's names.
    auto wrap = [&](ImageTexture*& record, int32_t name, GL::PixelFormat format, GL::PixelType type,
                    int32_t internalCode) {
        delete record;
        record = new ImageTexture(fSystems);
        record->fGLName = static_cast<GLuint>(name);
        record->fExternalName = static_cast<GLuint>(name);
        record->fOwnsPixels = false;
        record->fWidth = width;
        record->fHeight = height;
        record->fFormat = format;
        record->fPixelType = type;
        record->fInternalFormat = internalCode;
    };
    wrap(fClientColorTexture, colorTexture, GL::PixelFormat::RGBA, GL::PixelType::UNSIGNED_BYTE, kRGBACode);
    wrap(fClientDepthTexture, depthTexture, GL::PixelFormat::DEPTH_COMPONENT, GL::PixelType::FLOAT, kDepthCode);
    fClientFrameBuffer->fFBOID = static_cast<GLuint>(framebuffer);
    if (fClientFrameBuffer->fMaxDrawBuffers > 1) {
        GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, fClientFrameBuffer->fFBOID);
        fClientFrameBuffer->AttachColor(fClientColorTexture, 0);
        fClientFrameBuffer->AttachDepth(fClientDepthTexture);
        fClientFrameBuffer->AttachStencil(fClientDepthTexture);
        fClientFrameBuffer->PushAllAttachments();
    }
    if (width != fOutputSize[0] || height != fOutputSize[1]) {
        fOutputSize[0] = width;
        fOutputSize[1] = height;
        fResizeNeeded = true;
    }
}

void RenderEngine::BindOutputFrameBuffer(bool keepLevel)
{
    if (!ShaderPathInUse())
        return;
    FrameBuffer& client = *fClientFrameBuffer;
    if (keepLevel)
        client.PushAllAttachments();
    GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, client.fFBOID);
    client.DropAllAttachments();
    // Re-apply the level now on top.
    ApplyTopAttachments(client);
    client.ApplyDrawBuffers();
    // The main framebuffer only lends its attachments to the passes that use
    // it: nothing stays attached to it once the output is the target again.
    GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, fOffscreenFrameBuffer->fFBOID);
    fOffscreenFrameBuffer->DetachAll();
    GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, client.fFBOID);
    fCurrentFrameBuffer = &client;
    ClearColorTextureSelection();
}

void RenderEngine::BeginFrame(uint16_t flags, bool clearColor)
{
    if (!ShaderPathInUse())
        return;
    if (!IsDepthRender())
        CreatePBO();
    // The frame draws through the main framebuffer into the client's
    // textures; it starts with nothing attached.
    FrameBuffer& target = *fOffscreenFrameBuffer;
    fCurrentFrameBuffer = &target;
    GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, target.fFBOID);
    target.DetachAll();
    target.ApplyDrawBuffers();
    // The shadow autotune records of the frame go to colour attachment 1.
    fShadowMgr->ClearAutotuneAttachment(*this, flags);
    if (IsDepthRender()) {
        // A depth-only frame has no colour to draw or read.
        target.AttachDepth(fClientDepthTexture);
        GL::ReadBuffer(-1);
    } else {
        target.AttachColor(fClientColorTexture, 0);
        target.AttachDepth(fClientDepthTexture);
        target.AttachStencil(fClientDepthTexture);
        SetEffectTargets(*fPostProcessMgr);
        // The passes after the scene read the colour from wherever it went.
        const std::vector<ImageTexture*>& colours = target.TopColorAttachments();
        fCurrentColorTexture = colours.empty() ? nullptr : colours[0];
    }
    target.ApplyDrawBuffers();
    const BackgroundData* background = fBackgroundMgr->fBackground;
    const bool keepColour = background != nullptr && background->fType == 0 && fClientFrameBuffer->fFBOID == 0;
    if (clearColor && !keepColour)
        GL::ClearColor(target, 0, fClearColor[0], fClearColor[1], fClearColor[2], fClearColor[3]);
    GL::ClearDepth(target, (flags & 0x4000) != 0 ? 0.0f : 1.0f);
    GL::ClearStencil(target, 0.0f);
}

void RenderEngine::PresentOwnTarget(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (fOwnFrameBuffer == nullptr)
        return;
    GL::BindFramebuffer(GL::FramebufferTarget::DRAW_FRAMEBUFFER, 0);
    fOwnFrameBuffer->BindRead();
    fGLStateMgr->SetViewport(ViewportState{0, 0, fOwnTargetSize[0], fOwnTargetSize[1]});
    (void)GL::CheckFramebufferStatus(GL::FramebufferTarget::DRAW_FRAMEBUFFER);
    (void)GL::CheckFramebufferStatus(GL::FramebufferTarget::READ_FRAMEBUFFER);
    const BackgroundData* background = fBackgroundMgr != nullptr ? fBackgroundMgr->fBackground : nullptr;
    if (background == nullptr || background->fType != 0) {
        GL::BlitFramebuffer(0, 0, fOwnTargetSize[0], fOwnTargetSize[1], x, y, x + width, y + height, GL::kClearColor,
                            GL::BlitFilter::NEAREST);
        GL::BindFramebuffer(GL::FramebufferTarget::READ_FRAMEBUFFER, 0);
        return;
    }
    BlendOwnTarget();
    GL::BindFramebuffer(GL::FramebufferTarget::READ_FRAMEBUFFER, 0);
}

// A background of kind 0 leaves the window's own content to show through:
// the frame is laid over it as a textured quad, blended by its alpha.
void RenderEngine::BlendOwnTarget()
{
    static const char* const kVertex = "#version 100\n"
                                       "attribute vec4 a_Vertex;\n"
                                       "attribute vec2 a_UV;\n"
                                       "varying vec2 v_UV;\n"
                                       "void main() { v_UV = a_UV; gl_Position = a_Vertex; }\n";
    static const char* const kFragment = "#version 100\n"
                                         "precision mediump float;\n"
                                         "uniform sampler2D u_Tex;\n"
                                         "varying vec2 v_UV;\n"
                                         "void main() { gl_FragColor = texture2D(u_Tex, v_UV); }\n";
    static const float kQuad[24] = {-1, -1, 0, 1, 0, 0, 1, -1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, -1, 1, 0, 1, 0, 1};
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    GLStateMgr& states = *fGLStateMgr;
    GLuint vao = 0;
    GL::GenVertexArrays(1, &vao);
    PushState(states, states.fVAO, static_cast<uint32_t>(vao), &GLStateMgr::SetVertexArray);
    auto compile = [](GL::ShaderType stage, const char* source) {
        const GLuint shader = GL::CreateShader(stage);
        GL::ShaderSource(shader, 1, &source, nullptr);
        GL::CompileShader(shader);
        return shader;
    };
    const GLuint vertex = compile(GL::ShaderType::VERTEX_SHADER, kVertex);
    const GLuint fragment = compile(GL::ShaderType::FRAGMENT_SHADER, kFragment);
    const GLuint program = GL::CreateProgram();
    GL::AttachShader(program, vertex);
    GL::AttachShader(program, fragment);
    GL::BindAttribLocation(program, 0, "a_Vertex");
    GL::BindAttribLocation(program, 1, "a_UV");
    GL::LinkProgram(program);
    GL::ValidateProgram(program);
    GLuint buffers[2] = {0, 0};
    GL::GenBuffers(2, buffers);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, buffers[0]);
    GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, sizeof kQuad, kQuad, GL::BufferUsage::STATIC_DRAW);
    GL::BindBuffer(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, buffers[1]);
    GL::BufferData(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL::BufferUsage::STATIC_DRAW);
    GL::VertexAttribPointer(0, 4, GL::VertexAttribType::FLOAT, false, 24, nullptr);
    GL::EnableVertexAttribArray(0);
    GL::VertexAttribPointer(1, 2, GL::VertexAttribType::FLOAT, false, 24, reinterpret_cast<const void*>(16));
    GL::EnableVertexAttribArray(1);
    GL::UseProgram(program);
    GL::Uniform1i(GL::GetUniformLocation(program, "u_Tex"), 0);
    const bool bound = states.PushTextureUnit(0, fOwnColorTexture->fGLName);
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    PushState(states, states.fBlend, true, &GLStateMgr::SetBlendEnabled);
    // Alpha accumulates over the window; without shaders one function for both.
    const BlendFuncState over{GL::BlendFactor::SRC_ALPHA, GL::BlendFactor::ONE_MINUS_SRC_ALPHA, GL::BlendFactor::ONE,
                              GL::BlendFactor::ONE};
    const BlendFuncState plain{GL::BlendFactor::SRC_ALPHA, GL::BlendFactor::ONE_MINUS_SRC_ALPHA,
                               GL::BlendFactor::SRC_ALPHA, GL::BlendFactor::ONE_MINUS_SRC_ALPHA};
    PushState(states, states.fBlendFunc, ShaderPathInUse() ? over : plain, &GLStateMgr::SetBlendFunc);
    GL::DrawElements(GL::PrimitiveMode::TRIANGLES, 6, GL::IndexType::UNSIGNED_SHORT, nullptr);
    PopState(states, states.fBlendFunc, &GLStateMgr::SetBlendFunc);
    PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    GL::UseProgram(0);
    if (bound)
        states.PopTextureUnit(0);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    GL::DeleteShader(vertex);
    GL::DeleteShader(fragment);
    GL::DeleteProgram(program);
    GL::DeleteVertexArrays(1, &vao);
    GL::DeleteBuffers(2, buffers);
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
}

bool RenderEngine::SetColorAttachment0(bool enable)
{
    // Before the first target is bound there is no current framebuffer to
    // change: answer that nothing was enabled rather than dereference null,
    // and leave the client's framebuffer as it is.
    if (fCurrentFrameBuffer == nullptr)
        return false;
    const bool was = fCurrentFrameBuffer->EnableAttachment(0, enable);
    fCurrentFrameBuffer->ApplyDrawBuffers();
    return was;
}

void RenderEngine::ClearDepthBuffer()
{
    // No current framebuffer yet (before the first bind): nothing to clear,
    // and no null target to clear through.
    if (fCurrentFrameBuffer != nullptr)
        GL::ClearDepth(*fCurrentFrameBuffer, static_cast<float>(fClearDepth));
}

void RenderEngine::SetClearColor(const float color[4])
{
    std::memcpy(fClearColor, color, sizeof fClearColor);
}

void RenderEngine::GetClearColor(float color[4]) const
{
    std::memcpy(color, fClearColor, sizeof fClearColor);
}

void RenderEngine::SetClearDepth(double depth)
{
    fClearDepth = depth;
}

void RenderEngine::SetBasePolygonOffset(float factor, float units)
{
    fBaseDepthOffset[0] = factor;
    fBaseDepthOffset[1] = units;
}

void RenderEngine::GetBasePolygonOffset(float pair[2]) const
{
    pair[0] = fBaseDepthOffset[0];
    pair[1] = fBaseDepthOffset[1];
}

bool RenderEngine::SetPolygonOffset(float factor, float units)
{
    // Straight to GL, not through the state stack; a negative zero is zero.
    const float f = factor + fBaseDepthOffset[0];
    const float u = units + fBaseDepthOffset[1];
    if (f != 0.0f || u != 0.0f)
        GL::Enable(GL::Capability::POLYGON_OFFSET_FILL);
    else
        GL::Disable(GL::Capability::POLYGON_OFFSET_FILL);
    GL::PolygonOffset(f, u);
    return true;
}

void RenderEngine::SetScreenFilter(bool enable)
{
    fPostProcessMgr->fFilterEnabled = enable && RenderingCapabilities::Instance().offscreenTargets[kAllowEffectTwo];
}

void RenderEngine::SetAmbientOcclusionEnabled(bool enable)
{
    fPostProcessMgr->fAmbientOcclusionEnabled = enable && RenderingCapabilities::Instance().offscreenTargets[kAllowEffectThree];
}

bool RenderEngine::SetAmbientOcclusion(bool enable, double first, double second)
{
    fPostProcessMgr->fAmbientOcclusionRadius = first;
    fPostProcessMgr->fAmbientOcclusionStrength = second;
    SetAmbientOcclusionEnabled(enable);
    return fPostProcessMgr->fAmbientOcclusionEnabled;
}

bool RenderEngine::SetEdges(bool enable, int16_t creaseAngle, int32_t width)
{
    fPostProcessMgr->fCreaseAngle = creaseAngle;
    fPostProcessMgr->fEdgesEnabled = enable && RenderingCapabilities::Instance().offscreenTargets[kAllowEffectOne];
    fPostProcessMgr->fEdgeWidth = width;
    return fPostProcessMgr->fEdgesEnabled;
}

bool RenderEngine::RenderBackground(Camera& camera)
{
    return fBackgroundMgr->RenderBackground(*this, camera);
}

bool RenderEngine::DrawHorizon(Camera& camera)
{
    return fBackgroundMgr->DrawHorizon(*this, camera);
}

// Both may be asked again while the engine is torn down (the shadow manager
// releases its ground plane once more as it goes, after the backings): with
// the backings gone there is nothing left to remove.
bool RenderEngine::RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData)
{
    return fBackings.RemoveMesh(mesh, instance, level, freeData);
}

bool RenderEngine::RemoveMeshFromAllBatches(Mesh& mesh, InstanceMetaData& instance, bool final)
{
    return fBackings.RemoveLODMeshes(mesh, instance, final);
}

void RenderEngine::ViewOffsetAndRotation(const Camera* camera, double eyeOffset[3], double viewRotation[9])
{
    static const double kIdentityView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double* rigid = camera != nullptr ? camera->fViewMatrix : kIdentityView;
    // Row r of the rotation is where the world axis r lands in eye space.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            viewRotation[r * 3 + c] = rigid[r * 4 + c];
    for (int c = 0; c < 3; ++c)
        eyeOffset[c] = rigid[12 + c];
}

void RenderEngine::SetCameraUniforms(double eyeOffset[3], double viewRotation[9])
{
    const Camera* camera = CurrentCamera();
    ViewOffsetAndRotation(camera, eyeOffset, viewRotation);
    if (fActiveProgram == nullptr)
        return;
    ShaderProgram& program = *fActiveProgram;
    // Only what the camera decides: the passes set their own ambient light
    // and background switches, some before this upload and some after it.
    fShadowMgr->SetEyeToShadowReference(eyeOffset, viewRotation);
    const double* projection = kIdentity4d;
    const double* v = kIdentity4d;
    if (camera != nullptr) {
        // A depth-only frame keeps the projection type the program has.
        if (!IsDepthRender())
            program.Uniform1i(u_ProjType, camera->fProjectionType);
        program.Uniform3f(u_WorldCameraPos, static_cast<float>(camera->fEye[0]), static_cast<float>(camera->fEye[1]),
                          static_cast<float>(camera->fEye[2]));
        SetSectionUniforms(program, *camera);
        projection = camera->fProjectionMatrix;
        v = camera->fViewMatrix;
    } else {
        program.Uniform1i(u_ProjType, 0);
    }
    float proj[16];
    for (int i = 0; i < 16; ++i)
        proj[i] = static_cast<float>(projection[i]);
    const float view[9] = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                           static_cast<float>(v[4]), static_cast<float>(v[5]), static_cast<float>(v[6]),
                           static_cast<float>(v[8]), static_cast<float>(v[9]), static_cast<float>(v[10])};
    program.UniformMatrix4fv(u_Proj, 1, false, proj);
    program.UniformMatrix3fv(u_View, 1, false, view);
}

void RenderEngine::SetSectionUniforms(ShaderProgram& program, const Camera& camera)
{
    if (camera.fViewClipPlanes.empty())
        return;
    // Every plane, and at least the six the programs read: a slot without a
    // plane of its own gets one that lies farther from every point than any
    // band reaches (a zero plane runs through every point and would put all
    // of them on a cut).
    const std::vector<std::array<float, 4>>& own = camera.fViewClipPlanes;
    const size_t count = std::max(own.size(), kClipPlaneSlots);
    // Kept from upload to upload: a steady frame allocates nothing here.
    std::vector<float>& planes = fClipPlaneValues;
    planes.assign(4 * count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        if (i < own.size())
            std::copy(own[i].begin(), own[i].end(), planes.begin() + static_cast<std::ptrdiff_t>(4 * i));
        else
            planes[4 * i + 3] = kFarPlaneDistance;
    }
    program.Uniform4fv(u_ClipPlanes, static_cast<GLsizei>(count), planes.data());
    if (camera.fSectionHandle != 0)
        return;
    // Eye space to window pixels and back: the band along a cut is a fixed
    // number of pixels wide. The camera record keeps its viewport rectangle
    // and no eye-to-viewport matrix of its own (the passes that read one take
    // the camera as its record defines it), so that matrix is the viewport's
    // window transform, made here from the rectangle.
    const int32_t* v = camera.fViewport;
    const double window[16] = {v[2] / 2.0, 0, 0, 0, 0, v[3] / 2.0, 0, 0, 0, 0, 0.5, 0,
                               v[0] + v[2] / 2.0, v[1] + v[3] / 2.0, 0.5, 1};
    double toViewport[16], back[16];
    MultiplyMatrices(window, camera.fProjectionMatrix, toViewport);
    if (!InvertMatrix(toViewport, back))
        std::fill(back, back + 16, 0.0);
    float values[16], inverse[16];
    for (int i = 0; i < 16; ++i) {
        values[i] = static_cast<float>(toViewport[i]);
        inverse[i] = static_cast<float>(back[i]);
    }
    program.UniformMatrix4fv(u_EyeToViewport, 1, false, values);
    program.UniformMatrix4fv(u_EyeToViewportInv, 1, false, inverse);
    const std::array<float, 4>& band = fSectionCapMgr->fSecondCapColor;
    program.Uniform3f(u_OpenedMeshSectionColor, band[0], band[1], band[2]);
    program.Uniform1f(u_OpenedMeshSectionCutWidth, 3.0f);
    // The mesh's own colour shows (with the band along the cut) while a
    // render draws caps together with geometry.
    const uint8_t b0 = fPassFlags[0];
    const bool caps = (b0 & (kOpaqueCaps | kTransparentCaps)) != 0;
    const bool drawing = (b0 & (kOpaque | kLines | kTransparent | kPlanar)) != 0;
    program.Uniform1f(u_BlendFactor, caps && drawing ? 1.0f : 0.0f);
}

void RenderEngine::DrawBatch(Batch& batch, const double eyeOffset[3], const double viewRotation[9], bool asLines)
{
    if (fActiveProgram == nullptr)
        return;
    ShaderProgram& program = *fActiveProgram;
    std::lock_guard<std::mutex> batchLock(batch.fLock);
    const IndexRanges* found = GetIndexRanges(&batch, CurrentCameraOrIdentity().fCameraID);
    if (found == nullptr)
        return;
    std::lock_guard<std::mutex> rangesLock(*found->Mutex());
    const IndexRanges& ranges = *found;
    {
        if (ranges.RangeCount() == 0 || ranges.RangeIndexCount() == 0)
            return;
        program.UniformMatrix3fv(u_Model, 1, false, kIdentity3);
        // The batch origin in eye space, in double precision: the vertices
        // are stored relative to it so that large coordinates keep their
        // precision.
        const double* R = viewRotation;
        const double* o = batch.fOrigin;
        float total[3];
        for (int c = 0; c < 3; ++c)
            total[c] = static_cast<float>(o[0] * R[c] + o[1] * R[3 + c] + o[2] * R[6 + c] + eyeOffset[c]);
        program.Uniform3f(u_TotalTrans, total[0], total[1], total[2]);
        // The offsets' list is kept from frame to frame: a steady scene
        // allocates nothing here.
        fDrawOffsets.clear();
        for (size_t i = 0; i < ranges.RangeCount(); ++i)
            fDrawOffsets.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(ranges.RangeOffsets()[i])));
        GL::MultiDrawElements(asLines ? GL::PrimitiveMode::LINES : GL::PrimitiveMode::TRIANGLES,
                              ranges.RangeCounts().data(), GL::IndexType::UNSIGNED_INT, fDrawOffsets.data(),
                              static_cast<GLsizei>(ranges.RangeCount()));
        fDrawCounter += ranges.RangeIndexCount();
    }
}

void RenderEngine::MultiDrawElementsIfAny(GL::PrimitiveMode mode, const GLsizei* counts, GL::IndexType type,
                                          const void* const* offsets, GLsizei drawCount)
{
    if (drawCount != 0)
        GL::MultiDrawElements(mode, counts, type, offsets, drawCount);
}

std::function<std::shared_ptr<ShaderProgram>()> RenderEngine::ForwardBatchProgram()
{
    return [this] { return SelectBatchProgram(); };
}

std::function<void()> RenderEngine::ForwardBatchSetUp(TextureUnitCompletion& shadowUnits)
{
    return [this, &shadowUnits] {
        fShadowMgr->ReserveShadowUnits(*this);
        SetLightUniforms();
        if (fShadowMgr->fShadowMode != 0)
            shadowUnits = fShadowMgr->BindShadowUniforms(*this);
    };
}

void RenderEngine::RenderBatches_Forward(std::vector<Batch*>& queue,
                                         std::function<std::shared_ptr<ShaderProgram>()> programSource,
                                         std::function<void()> setUp)
{
    try {
        if (queue.empty())
            return;
        const std::shared_ptr<ShaderProgram> program = programSource();
        if (!VERIFYMSG(kRenderBatches, __LINE__, MakeCurrent(program),
                       "Shader failed to load, part of rendering will fail"))
            return;
        fTextureUnitsInUse = 0;
        double eye[3], rotation[9];
        SetCameraUniforms(eye, rotation);
        setUp();
        GLStateMgr& states = *fGLStateMgr;
        PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(),
                  &GLStateMgr::SetVertexArray);
        // A depth-only frame shades nothing: its programs keep their switches.
        const bool depthOnly = IsDepthRender();
        for (Batch* batch : queue) {
            if (batch != nullptr && !BatchAccepted(*batch))
                continue;
            if (!VERIFYMSG(kRenderBatches, __LINE__, batch != nullptr, "Batch pointer is NULL!") ||
                batch->fBacking == nullptr)
                continue;
            if (!depthOnly) {
                program->Uniform1f(u_TwoSidedLighting, batch->fMeshFlag80 ? 1.0f : 0.0f);
                program->Uniform1f(u_Translucent, 0.0f);
            }
            program->Uniform1f(u_StackingOrderDepthBase, static_cast<float>(batch->fStackingBucket));
            states.SetVertexArray(batch->fBacking->fVAOs[0]);
            DrawBatch(*batch, eye, rotation, IsLineKind(batch->fMeshKind));
        }
        PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
        ResetUploadCaches();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(4757, kRenderEngineSource);
    }
}

void RenderEngine::RenderLineBatches(std::vector<Batch*>& queue, bool hiddenLine)
{
    try {
        ShaderMgr* shaders = GetShaderMgr();
        if (queue.empty())
            return;
        std::shared_ptr<ShaderProgram> program =
            shaders != nullptr ? shaders->ProgramAt(hiddenLine ? kHiddenLineBatchProgram : ShaderMgr::kLineEntry)
                               : nullptr;
        if (!VERIFYMSG(kRenderLines, __LINE__, MakeCurrent(program),
                       "Shader failed to load, part of rendering will fail"))
            return;
        fTextureUnitsInUse = 0;
        GLStateMgr& states = *fGLStateMgr;
        PushState(states, states.fDepthFunc, hiddenLine ? GL::CompareFunc::GEQUAL : GL::CompareFunc::LESS,
                  &GLStateMgr::SetDepthFunc);
        program->Uniform1f(u_InBlackbackground, fBlackBackground ? 1.0f : 0.0f);
        double eye[3], rotation[9];
        SetCameraUniforms(eye, rotation);
        PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
        for (Batch* batch : queue) {
            if (batch != nullptr && !BatchAccepted(*batch))
                continue;
            if (!VERIFYMSG(kRenderLines, __LINE__, batch != nullptr, "Batch pointer is NULL!"))
                continue;
            if (!VERIFYMSG(kRenderLines, __LINE__, IsLineKind(batch->fMeshKind),
                           "Attempting to drawn non-lines during line drawing"))
                continue;
            if (GPUVendor() == 2)
                SetCameraUniforms(eye, rotation);
            program->Uniform1f(u_StackingOrderDepthBase, static_cast<float>(batch->fStackingBucket));
            const bool blackAndWhite = fBlackAndWhiteOnly || batch->fBlackAndWhite;
            program->Uniform1i(u_DrawBlackAndWhiteOnly, !blackAndWhite ? 0 : (fBlackBackground ? -1 : 1));
            states.SetVertexArray(batch->BatchID());
            PushState(states, states.fLineWidth, batch->fLineWeight, &GLStateMgr::SetLineWidth);
            DrawBatch(*batch, eye, rotation, true);
            PopState(states, states.fLineWidth, &GLStateMgr::SetLineWidth);
        }
        PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
        PopState(states, states.fDepthFunc, &GLStateMgr::SetDepthFunc);
        ResetUploadCaches();
        if (QueuesClear())
            queue.clear();
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(5314, kRenderEngineSource);
    }
}

void RenderEngine::CreateOcclusionQuery(OcclusionQuery& query)
{
    GLStateMgr& states = *fGLStateMgr;
    GLuint vao = 0;
    GL::GenVertexArrays(1, &vao);
    const size_t depth = states.fVAO.size();
    auto stop = [&] { PopState(states, states.fVAO, &GLStateMgr::SetVertexArray); };
    try {
        PushState(states, states.fVAO, static_cast<uint32_t>(vao), &GLStateMgr::SetVertexArray);
        if (!VERIFYMSG("Quorv::RenderEngine::CreateOcclusionQuery", 5510, query.fVerts.size() <= kMaxQueryVertices,
                       "Attempting to create a query object with overly complex geometry!") ||
            query.fVerts.empty()) {
            stop();
            return;
        }
        // A flat or thin node still covers pixels: corners 0/1 span x, 1/3 span y,
        // 5/1 span z. The corner order says which side each corner is on (odd
        // corners at max x, corners 2, 3, 6, 7 at max y, the first four at max z),
        // so a box without any extent still grows both ways.
        std::vector<std::array<float, 3>>& v = query.fVerts;
        // The measure reads corners 0, 1, 3 and 5: a shorter list has no box to widen.
        if (v.size() >= 6) {
            const int pairs[3][2] = {{0, 1}, {1, 3}, {5, 1}};
            const auto maxSide = [](int axis, size_t corner) {
                return axis == 0 ? (corner & 1) != 0 : axis == 1 ? (corner & 2) != 0 : (corner & 4) == 0;
            };
            for (int axis = 0; axis < 3; ++axis) {
                const float lo = v[pairs[axis][0]][axis], hi = v[pairs[axis][1]][axis];
                if (std::abs(hi - lo) >= kThinBox)
                    continue;
                for (size_t corner = 0; corner < v.size(); ++corner) {
                    const bool up = corner < 8 ? maxSide(axis, corner) : v[corner][axis] != std::min(lo, hi);
                    v[corner][axis] += up ? kWiden : -kWiden;
                }
            }
        }
        GLuint buffers[2] = {0, 0};
        GL::GenBuffers(1, &buffers[0]);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, buffers[0]);
        GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof v[0]), v.data(),
                       GL::BufferUsage::STATIC_DRAW);
        GL::VertexAttribPointer(kAttribVertex, 3, GL::VertexAttribType::FLOAT, false, 0, nullptr);
        GL::EnableVertexAttribArray(kAttribVertex);
        if (!query.fIndices.empty()) {
            GL::GenBuffers(1, &buffers[1]);
            GL::BindBuffer(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, buffers[1]);
            GL::BufferData(GL::BufferTarget::ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(query.fIndices.size() * sizeof(uint32_t)), query.fIndices.data(),
                           GL::BufferUsage::STATIC_DRAW);
        }
        stop();
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
        GL::BindBuffer(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, 0);
        // Without indices nothing could be drawn: keep no objects either.
        if (query.fIndices.empty()) {
            GL::DeleteBuffers(1, &buffers[0]);
            GL::DeleteVertexArrays(1, &vao);
            return;
        }
        query.fQueryVBO = buffers[0];
        query.fIdxVBO = buffers[1];
        query.fQueryVAO = vao;
    } catch (const std::bad_alloc&) {
        // The binding stack stays balanced when memory runs out mid-way.
        if (states.fVAO.size() > depth)
            stop();
        RaiseMemoryException(5607, kRenderEngineSource);
    }
}

void RenderEngine::DeleteQuery(uint32_t* name)
{
    if (name == nullptr)
        return;
    GL::DeleteQueries(1, name);
    *name = 0;
}

int32_t RenderEngine::DeleteOcclusionQuery(OcclusionQuery& query)
{
    // A box whose GL objects go is being freed: left in the queue of this
    // frame's occlusion draws, the pass would draw through a freed pointer.
    fOcclusionObjects.erase(std::remove_if(fOcclusionObjects.begin(), fOcclusionObjects.end(),
                                           [&query](const auto& entry) { return entry.first == &query; }),
                            fOcclusionObjects.end());
    GL::DeleteVertexArrays(1, &query.fQueryVAO);
    GL::DeleteBuffers(1, &query.fIdxVBO);
    GL::DeleteBuffers(1, &query.fQueryVBO);
    query.fQueryVAO = query.fIdxVBO = query.fQueryVBO = 0;
    return 0;
}

uint32_t RenderEngine::GetQueryResult(OctNodeCulling& record)
{
    GLuint available = 0;
    GL::GetQueryObjectuiv(record.fQueryID, GL::QueryObjectParameter::QUERY_RESULT_AVAILABLE, &available);
    record.fResultAvailable = available;
    if (available == 0)
        return 0;
    GLuint samples = 0;
    GL::GetQueryObjectuiv(record.fQueryID, GL::QueryObjectParameter::QUERY_RESULT, &samples);
    record.fPixelsDrawn = samples;
    return record.fPixelsDrawn;
}

bool RenderEngine::QueueOcclusionObject(OcclusionQuery* query, uint32_t* name)
{
    fOcclusionObjects.emplace_back(query, name);
    return true;
}

bool RenderEngine::SetLights(const LightList* spot, const LightList* directional, const LightList* point, bool several)
{
    fSpotList = spot;
    fDirectionalList = directional;
    fPointList = point;
    // The caller's flag is the switch: the lighting engine raises it only
    // when it counted a lit instance beside the ambient light's. Lists
    // holding no light keep the two default lights; the light-dependent
    // programs with no light would leave every face at the ambient level.
    fFixedLightingEnabled = several ? 1 : 0;
    return true;
}

int32_t RenderEngine::ClearLights()
{
    fSpotList = fDirectionalList = fPointList = nullptr;
    fFixedLightingEnabled = 0;
    return 1;
}

namespace {

// Copies what the program builder reads of a list into its set, allocating
// only when the number of lights changed.
const LightSet* MirrorLightList(const LightList* list, LightSet& set)
{
    if (list == nullptr)
        return nullptr;
    set.fCount = static_cast<int32_t>(list->fCount);
    set.fCastShadows.resize(list->fCastsShadows.size());
    for (size_t i = 0; i < list->fCastsShadows.size(); ++i)
        set.fCastShadows[i] = list->fCastsShadows[i] != 0 ? 1 : 0;
    return &set;
}

}  // namespace

bool RenderEngine::CheckFrameLights()
{
    fLightState.fSpotLights = MirrorLightList(fSpotList, fSpotSet);
    fLightState.fDirectionalLights = MirrorLightList(fDirectionalList, fDirectionalSet);
    fLightState.fPointLights = MirrorLightList(fPointList, fPointSet);
    // The owned library, whichever path the engine was made on: the record
    // alone decides, so an engine made before GL rendering became available
    // rebuilds on the first frame after it did.
    return fLightState.CheckLights(fShaderMgr.get(), fShadersReloaded, fLightCount, fShadowMgr->fShadowMode,
                                   fShadowMgr->CasterCount(),
                                   fShadowMgr->fNumSubViewFrustums,
                                   RenderingCapabilities::Instance().advancedRendering != 0);
}

bool RenderEngine::MarkProgramsDirty()
{
    fShadersReloaded = true;
    return true;
}

void RenderEngine::ReloadPrograms()
{
    fShadersReloaded = true;
    fShaderMgr->ReloadPrograms();
}

bool RenderEngine::AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool forbidSharing,
                              std::list<Batch*>& batches, std::vector<BatchBacking*>* backings,
                              std::function<void()> writer)
{
    return fBackings.AddMesh(mesh, instance, level, forbidSharing, batches, backings, std::move(writer));
}

bool RenderEngine::BeginOcclusionState()
{
    ShaderMgr* shaders = GetShaderMgr();
    std::shared_ptr<ShaderProgram> program = shaders != nullptr ? shaders->ProgramAt(kOcclusionProgram) : nullptr;
    if (program == nullptr)
        return false;
    SetActiveProgram(program);
    if (!program->Bind())
        return false;
    GLStateMgr& states = *fGLStateMgr;
    PushState(states, states.fDepthTest, true, &GLStateMgr::SetDepthTestEnabled);
    PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    PushState(states, states.fColorMask, ColorMaskState{false, false, false, false}, &GLStateMgr::SetColorMask);
    PushState(states, states.fCullFace, false, &GLStateMgr::SetCullFace);
    PushState(states, states.fDepthFunc, GL::CompareFunc::LESS, &GLStateMgr::SetDepthFunc);
    PushState(states, states.fStencilTest, false, &GLStateMgr::SetStencilTest);
    for (uint32_t i = 0; i < states.fClipPlaneCount && i < states.fClipPlanes.size(); ++i)
        states.PushClipping(i, false, states.fClipPlanes[i].back().equation);
    return true;
}

void RenderEngine::EndOcclusionState()
{
    GLStateMgr& states = *fGLStateMgr;
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    PopState(states, states.fColorMask, &GLStateMgr::SetColorMask);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopState(states, states.fDepthFunc, &GLStateMgr::SetDepthFunc);
    PopState(states, states.fCullFace, &GLStateMgr::SetCullFace);
    PopState(states, states.fStencilTest, &GLStateMgr::SetStencilTest);
    for (uint32_t i = 0; i < states.fClipPlaneCount && i < states.fClipPlanes.size(); ++i)
        states.PopClipping(i);
}

void RenderEngine::RenderOcclusionObjects()
{
    if (fOcclusionObjects.empty() || !ShaderPathInUse())
        return;
    if (!BeginOcclusionState())
        return;
    ShaderProgram& program = *fActiveProgram;
    GLStateMgr& states = *fGLStateMgr;
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    const Camera* camera = CurrentCamera();
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double* projection = camera != nullptr ? camera->fProjectionMatrix : kIdentity;
    const double* v = camera != nullptr ? camera->fViewMatrix : kIdentity;
    for (auto& [query, name] : fOcclusionObjects) {
        if (*name == 0)
            GL::GenQueries(1, name);
        float proj[16];
        for (int i = 0; i < 16; ++i)
            proj[i] = static_cast<float>(projection[i]);
        const float view[9] = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                               static_cast<float>(v[4]), static_cast<float>(v[5]), static_cast<float>(v[6]),
                               static_cast<float>(v[8]), static_cast<float>(v[9]), static_cast<float>(v[10])};
        program.UniformMatrix4fv(u_Proj, 1, false, proj);
        program.UniformMatrix3fv(u_View, 1, false, view);
        const double* t = query->fTransform;
        float total[3];
        for (int c = 0; c < 3; ++c)
            total[c] = static_cast<float>(t[12] * v[c] + t[13] * v[4 + c] + t[14] * v[8 + c] + v[12 + c]);
        program.Uniform3f(u_TotalTrans, total[0], total[1], total[2]);
        const float model[9] = {static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2]),
                                static_cast<float>(t[4]), static_cast<float>(t[5]), static_cast<float>(t[6]),
                                static_cast<float>(t[8]), static_cast<float>(t[9]), static_cast<float>(t[10])};
        program.UniformMatrix3fv(u_Model, 1, false, model);
        GL::BeginQuery(GL::QueryTarget::SAMPLES_PASSED, *name);
        if (!VERIFYMSG("Quorv::RenderEngine::RenderOcclusionObjects", __LINE__, query->fQueryVAO != 0,
                       "query object vao was not created - occlusion query going to give bogus results")) {
            GL::EndQuery(GL::QueryTarget::SAMPLES_PASSED);
            continue;
        }
        states.SetVertexArray(query->fQueryVAO);
        GL::DrawElements(GL::PrimitiveMode::TRIANGLES, static_cast<GLsizei>(query->fIndices.size()),
                         GL::IndexType::UNSIGNED_INT, nullptr);
        GL::EndQuery(GL::QueryTarget::SAMPLES_PASSED);
        // The placement went to GL around the caches: what they hold is stale.
        ResetUploadCaches();
    }
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    EndOcclusionState();
    if (QueuesClear())
        fOcclusionObjects.clear();
}

int64_t RenderEngine::Render(const uint8_t flags[3])
{
    fDrawCounter = 0;
    const int32_t shadowMode = fShadowMgr->fShadowMode;
    // An allocation failure anywhere in the passes ends the frame as the
    // engine's memory exception; the pass flags then keep this call's value.
    try {
        GLStateMgr& states = *fGLStateMgr;
        // A depth-only frame writes no colour at all.
        const bool depthOnly = IsDepthRender();
        if (depthOnly)
            PushState(states, states.fColorMask, ColorMaskState{false, false, false, false}, &GLStateMgr::SetColorMask);
        std::memcpy(fPassFlags, flags, sizeof fPassFlags);
        ResetUploadCaches();
        const uint8_t b0 = fPassFlags[0], b1 = fPassFlags[1];

        CheckFrameLights();

        // Clip planes of the camera, as far as GL has planes for them.
        uint32_t planes = 0;
        // A camera may keep its planes out of the shadow maps.
        if (const Camera* camera = CurrentCamera(); camera != nullptr && !camera->fViewClipPlanes.empty() &&
                                                    !(fShadowMgr->fGeneratingShadowMaps && !camera->fClipPlanesInShadows)) {
            const size_t count = camera->fViewClipPlanes.size();
            VERIFYMSG(kRender, __LINE__, count <= states.fClipPlaneCount, "Too Many Clipping planes");
            planes = static_cast<uint32_t>(std::min<size_t>(count, states.fClipPlaneCount));
            for (uint32_t i = 0; i < planes; ++i) {
                const auto& p = camera->fViewClipPlanes[i];
                const double equation[4] = {p[0], p[1], p[2], p[3]};
                states.PushClipping(i, true, equation);
            }
        }

        // The shadow-data attachment collects no blended values.
        if (shadowMode != 0)
            GL::Disablei(GL::Capability::BLEND, 1);
        // Ground shadows are drawn whatever their depth: the ground plane
        // reaches past the near and far planes.
        auto depthClamp = [&](bool on) {
            if (shadowMode != 2)
                return;
            if (on)
                GL::Enable(GL::Capability::DEPTH_CLAMP);
            else
                GL::Disable(GL::Capability::DEPTH_CLAMP);
        };

        if ((b0 & (kOpaque | kOpaqueCaps)) != 0 || (b1 & kOpaqueToo) != 0) {
            depthClamp(true);
            // Each pass finds its own program and reports when there is none.
            if ((b0 & kOpaque) != 0 || (b1 & kOpaqueToo) != 0) {
                RenderObjects_Forward();
                TextureUnitCompletion shadowUnits;
                RenderBatches_Forward(fOpaqueBatches, ForwardBatchProgram(), ForwardBatchSetUp(shadowUnits));
                if (QueuesClear())
                    fOpaqueBatches.clear();
                shadowUnits();
                RenderMaterialBatches_Forward();
            }
            SectionCapMgr& caps = *fSectionCapMgr;
            if ((b0 & kOpaqueCaps) != 0 && !depthOnly && DebugSettings::Get().sectionCapsEnabled &&
                caps.CountCollectedTransparentFragments())
                caps.DrawCaps(0);
            depthClamp(false);
        }

        if ((b1 & kPoints) != 0) {
            depthClamp(true);
            RenderPointBatches_Forward(false);
            RenderPointBatches_Forward(true);
            depthClamp(false);
        }

        // Lines and transparent objects write no normal records (attachment 2)
        // and, in a shadowed frame, no shadow data (attachment 1): those are off
        // while they draw. Bit 0x2 of the answer: the normals were on, 0x1: the
        // shadow data were. The line step switches the normals off first, the
        // transparent step the shadow data.
        auto attachmentsOff = [&](bool normals, bool shadowDataFirst) {
            if (depthOnly || fCurrentFrameBuffer == nullptr)
                return 0;
            int was = 0;
            const auto shadowDataOff = [&] {
                if (shadowMode != 0 && fCurrentFrameBuffer->EnableAttachment(1, false))
                    was |= 1;
            };
            if (shadowDataFirst)
                shadowDataOff();
            if (normals && fPostProcessMgr->WantsNormals() && fCurrentFrameBuffer->EnableAttachment(2, false))
                was |= 2;
            if (!shadowDataFirst)
                shadowDataOff();
            if (was != 0)
                fCurrentFrameBuffer->ApplyDrawBuffers();
            return was;
        };
        auto attachmentsBack = [&](int was, bool normalsFirst) {
            if (was == 0)
                return;
            if (normalsFirst && (was & 2) != 0)
                fCurrentFrameBuffer->EnableAttachment(2, true);
            if ((was & 1) != 0)
                fCurrentFrameBuffer->EnableAttachment(1, true);
            if (!normalsFirst && (was & 2) != 0)
                fCurrentFrameBuffer->EnableAttachment(2, true);
            fCurrentFrameBuffer->ApplyDrawBuffers();
        };
        if ((b0 & kLines) != 0) {
            // Drawing into the engine's colour texture keeps the normals on.
            const int switched = attachmentsOff(!fReadColorTextureSet, false);
            PushState(states, states.fBlend, true, &GLStateMgr::SetBlendEnabled);
            PushState(states, states.fLineSmooth, fDepthFlagStack.back(), &GLStateMgr::SetLineSmooth);
            RenderLineGeometry((b1 & kHiddenLine) != 0);
            RenderLineBatches(fLineBatches, (b1 & kHiddenLine) != 0);
            PopState(states, states.fLineSmooth, &GLStateMgr::SetLineSmooth);
            PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
            RenderDeEmphasizedLineBatches((b1 & kHiddenLine) != 0);
            attachmentsBack(switched, true);
        }

        if ((b0 & (kTransparent | kTransparentCaps)) != 0) {
            if (!depthOnly)
                PushState(states, states.fBlend, true, &GLStateMgr::SetBlendEnabled);
            const int switched = attachmentsOff(true, true);
            SectionCapMgr& caps = *fSectionCapMgr;
            bool capsDrawn = false;
            if ((b0 & kTransparentCaps) != 0 && !depthOnly && DebugSettings::Get().sectionCapsEnabled) {
                capsDrawn = caps.CountTransparentFragments();
                if (capsDrawn)
                    caps.DrawCaps(1);
            }
            if ((b0 & kTransparent) != 0) {
                if ((b0 & kUnsortedTransparent) != 0)
                    RenderUnsortedTransparentBatches_Forward();
                RenderTransparentObjects((b1 & kHiddenLine) != 0, (b0 & kUnsortedTransparent) != 0);
            }
            if (!depthOnly) {
                if (capsDrawn)
                    caps.DrawCaps(2);
                if ((b0 & kTransparent) != 0 && !fShadowMgr->fGeneratingShadowMaps) {
                    RenderDeEmphasizedGeometry();
                    RenderDeEmphasizedBatches();
                }
                attachmentsBack(switched, false);
                PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
            }
        }

        if ((b1 & kOcclusion) != 0)
            RenderOcclusionObjects();

        // The 2D groups, each with its normal and its de-emphasized half.
        if (!fShadowMgr->fGeneratingShadowMaps) {
            const bool hidden = (b1 & kHiddenLine) != 0;
            auto group = [&](std::vector<DrawList2DData>& normal, std::vector<Batch*>* normalBatches,
                             std::vector<DrawList2DData>& grey, std::vector<Batch*>* greyBatches, bool dimming) {
                PushState(states, states.fBlend, true, &GLStateMgr::SetBlendEnabled);
                fPlanarQueues.assign(1, normalBatches);
                if (normalBatches == nullptr)
                    fPlanarQueues.clear();
                Render2DObjects(normal, fPlanarQueues, dimming, true, false, hidden);
                fPlanarQueues.assign(1, greyBatches);
                if (greyBatches == nullptr)
                    fPlanarQueues.clear();
                Render2DObjects(grey, fPlanarQueues, dimming, true, true, hidden);
                PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
            };
            if ((b0 & kPlanar) != 0 || (b1 & kPlanarToo) != 0)
                group(fPlanarDrawList, &PlanarQueue(2), fDeEmphasizedPlanarDrawList, &PlanarQueue(3), true);
            if ((b1 & kScreen) != 0)
                group(fScreenDrawList, &PlanarQueue(4), fDeEmphasizedScreenDrawList, &PlanarQueue(5), false);
            if ((b1 & kCrops) != 0)
                group(fCropDrawList, nullptr, fDeEmphasizedCropDrawList, nullptr, false);
        }
        ResetUploadCaches();

        for (uint32_t i = 0; i < planes; ++i)
            states.PopClipping(i);
        if (depthOnly)
            PopState(states, states.fColorMask, &GLStateMgr::SetColorMask);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(853, kRenderEngineSource);
    }
    // A lit pass has written the autotune target: the frame's end may read
    // it back and a later frame use what it read.
    if (!fShadowMgr->fGeneratingShadowMaps && shadowMode != 0)
        fShadowMgr->fAutotunePBOFilled = true;
    std::memset(fPassFlags, 0, sizeof fPassFlags);
    fActiveProgram.reset();
    return fDrawCounter;
}

int32_t RenderEngine::Render()
{
    const uint8_t everything[3] = {kOpaque | kLines, 0, 0};
    return static_cast<int32_t>(Render(everything));
}

}  // namespace Quorv
