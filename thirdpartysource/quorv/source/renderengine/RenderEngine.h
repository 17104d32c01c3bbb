#pragma once
// The frame renderer: turns what the geometry engine queued for a camera into
// a frame with OpenGL. It owns the GL state manager, the program table, the
// batch backings, the background, section-cap and post-processing managers,
// the client framebuffer (or a target of its own when the host passes none)
// and the queues the passes drain. One engine per graphics context; every
// operation runs on the GL thread with the context current.

#include "common/IRenderEngine.h"
#include "gl/GLHeaders.h"
#include "renderengine/BackgroundMgr.h"
#include "renderengine/PostProcessMgr.h"
#include "renderengine/SectionCapMgr.h"
#include "renderengine/ShadowMgr.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Quorv {

class Batch;
class FrameBuffer;
class ImageTexture;
class ShaderProgram;
class Systems;
struct Camera;

class RenderEngine : public IRenderEngine {
public:
    // Pass-flag bits of Render, byte 0.
    static constexpr uint8_t kOpaque = 0x02;
    static constexpr uint8_t kOpaqueCaps = 0x04;
    static constexpr uint8_t kLines = 0x08;
    static constexpr uint8_t kTransparent = 0x10;
    static constexpr uint8_t kUnsortedTransparent = 0x20;
    static constexpr uint8_t kTransparentCaps = 0x40;
    // Byte 1.
    static constexpr uint8_t kHiddenLine = 0x04;
    static constexpr uint8_t kOcclusion = 0x10;
    static constexpr uint8_t kOpaqueToo = 0x80;

    // Registers with `systems`, reads the clear values of the context, probes
    // its capabilities and, on the shader path, loads the programs.
    explicit RenderEngine(Systems* systems);
    ~RenderEngine() override;
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    // Cameras: the top is the camera of the current pass. Popping the last
    // camera is reported and changes nothing.
    void PushCamera(Camera* camera) override;
    void PopCamera() override;
    Camera* CurrentCamera() const { return fCameraStack.empty() ? nullptr : fCameraStack.back(); }

    // Brackets a frame between the host's GL state and the engine's defaults
    // (blending off, depth test and writes on, no culling, depth function
    // less, alpha blending factors, every clip plane off).
    void PushGLState(uint16_t key, bool keepCurrent) override;
    void PopGLState(bool keepCurrent) override;

    // Routes a visible batch into the queue its kind, selector and
    // transparency call for; answers whether it was accepted.
    bool QueueBatch(Batch* batch, int32_t unused, bool capsOnly) override;
    // Empties every queue (the transparent stacks keep one empty level).
    void ClearRenderQueues() override;
    bool AreQueuesEmpty() const override;
    // Makes the vertex array and buffers of the query geometry (thin boxes
    // widened to 40 units first); refuses 32,768 corners or more.
    void CreateOcclusionQuery(OcclusionQuery& query) override;
    void DeleteQuery(uint32_t* name) override;
    int32_t DeleteOcclusionQuery(OcclusionQuery& query) override;
    // Reads the sample count once GL has it; until then the record keeps its count.
    uint32_t GetQueryResult(OctNodeCulling& record) override;
    bool QueueOcclusionObject(OcclusionQuery* query, uint32_t* name) override;
    OcclusionQuery* NewOcclusionBox(const double center[3], const double halfSize[3]) override;
    bool SetLights(const LightList* spot, const LightList* directional, const LightList* point,
                   bool several) override;
    int32_t ClearLights() override;
    void RequestShaderReload() override;
    // The lights of the last SetLights (null after ClearLights).
    const LightList* fSpotLights = nullptr;
    const LightList* fDirectionalLights = nullptr;
    const LightList* fPointLights = nullptr;
    bool fSeveralLitInstances = false;
    void FreeOcclusionBox(OcclusionQuery* box) override;
    bool AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool forbidSharing,
                 std::list<Batch*>& batches) override;
    std::vector<std::pair<OcclusionQuery*, uint32_t*>> fOcclusionObjects;

    // Empties the top level of the transparent queues (and the planar queues
    // of the de-emphasised categories).
    void ClearTransparentQueues() override;
    // A new empty level of the transparent queue stacks; the pop drops it
    // (the bottom level stays, an unmatched pop is reported).
    void PushTransparentQueues() override;
    void PopTransparentQueues() override;
    void PushDepthRender(bool depthOnly) override { fDepthRenderStack.push_back(depthOnly); }
    void PopDepthRender() override;
    bool IsDepthRender() const override { return fDepthRenderStack.back(); }
    // While the top is false the passes leave their queues for another Render.
    void PushQueueClearing(bool clear) override;
    void PopQueueClearing() override;

    // The host's framebuffer and textures for this frame; framebuffer 0 asks
    // for the engine's own target of the given size.
    void SetClientFBO(int32_t framebuffer, int32_t colorTexture, int32_t depthTexture, int32_t width,
                      int32_t height) override;
    // Makes the client framebuffer the target again with the attachments of
    // its top level (keepLevel) or of the level below, which is dropped.
    void BindOutputFrameBuffer(bool keepLevel);
    // Makes the client framebuffer current, clears colour (with `clearColor`)
    // and depth (0.0 with flag 0x4000, else 1.0) and stencil.
    void BeginFrame(uint16_t flags, bool clearColor) override;
    // Copies the engine's own target into the framebuffer bound as
    // `destination` (0: the window's) at the given rectangle.
    void PresentOwnTarget(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t destination) override;
    bool SetColorAttachment0(bool enable) override;
    void ClearDepthBuffer() override;
    void SetClearColor(const float color[4]) override;
    void GetClearColor(float color[4]) const override;
    void SetClearDepth(double depth) override;
    double GetClearDepth() const override { return fClearDepth; }
    void SetBasePolygonOffset(float factor, float units) override;
    void GetBasePolygonOffset(float pair[2]) const override;
    void SetPolygonOffset(float factor, float units) override;
    FrameBuffer* GetClientFrameBuffer() override { return fClientFrameBuffer.get(); }
    ImageTexture* GetClientColorTexture() override { return fClientColorTexture; }
    ImageTexture* GetClientDepthTexture() override { return fClientDepthTexture; }

    // Background: the record the frame starts with.
    void SetCurrentBackground(BackgroundData* background) override { fBackgroundMgr->fBackground = background; }
    BackgroundData* GetCurrentBackground() override { return fBackgroundMgr->fBackground; }
    void ForgetBackground(BackgroundData* background) override { fBackgroundMgr->RemoveBackground(background); }
    // Draws a colour, gradient or image background for the top camera.
    bool RenderBackground() override;
    // Draws a horizon background for the top camera (perspective only).
    bool DrawHorizon();

    // Runs the passes the three flag bytes select, in their fixed order, and
    // answers the number of indices sent to GL.
    int64_t Render(const uint8_t flags[3]) override;
    // The whole frame with the passes built so far.
    int32_t Render() override;

    GLStateMgr* GetGLStateMgr() override { return fGLStateMgr.get(); }
    int64_t* GetVideoMemoryTotal() override { return &fVRAMBytes; }
    ShaderMgr* GetShaderMgr() override { return fShaderPath != 0 ? fShaderMgr.get() : nullptr; }
    RenderBackings* GetBatchBackings() override { return fBackings.get(); }
    bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData) override;
    bool RemoveLODMeshes(Mesh& mesh, InstanceMetaData& instance, bool final) override;

    // The program the current pass draws with; the caller's reference moves in.
    void SetActiveProgram(std::shared_ptr<ShaderProgram> program);
    const std::shared_ptr<ShaderProgram>& ActiveProgram() const { return fActiveProgram; }

    // The program table whether or not the shader path uses it.
    const ShaderMgr& ProgramTable() const { return *fShaderMgr; }
    void SetScreenFilter(bool enable) override;
    void SetAmbientOcclusionEnabled(bool enable) override;
    bool SetAmbientOcclusion(bool enable, double first, double second) override;
    bool SetEdges(bool enable, int16_t creaseAngle, int32_t width) override;
    void SetBlackBackground(bool black) override { fBlackBackground = black; }
    void SetBlackAndWhiteOnly(bool only) override { fBlackAndWhiteOnly = only; }
    bool EnableSectionCaps() override { return fSectionCapMgr->fEnabled = true; }
    bool DisableSectionCaps() override
    {
        fSectionCapMgr->fEnabled = false;
        return true;
    }
    SectionCapMgr& GetSectionCapMgr() { return *fSectionCapMgr; }
    BackgroundMgr& GetBackgroundMgr() { return *fBackgroundMgr; }
    PostProcessMgr& GetPostProcessMgr() { return *fPostProcessMgr; }
    ShadowMgr& GetShadowMgr() { return *fShadowMgr; }
    bool UsesShaderPath() const { return fShaderPath != 0; }
    int32_t GPUVendor() const { return fGPUVendor; }
    // Size of the last client target.
    int32_t OutputWidth() const { return fOutputSize[0]; }
    int32_t OutputHeight() const { return fOutputSize[1]; }
    bool ResizeNeeded() const { return fResizeNeeded; }
    FrameBuffer* OwnFrameBuffer() const { return fOwnFrameBuffer.get(); }
    ImageTexture* OwnColorTexture() const { return fOwnColorTexture; }

    // The queues, for the passes and their tests.
    std::vector<Batch*> fOpaqueBatches;
    std::vector<Batch*> fMaterialBatches;
    std::vector<Batch*> fPointBatches;
    std::vector<Batch*> fDeEmphasizedPointBatches;
    std::vector<Batch*> fLineBatches;
    std::vector<Batch*> fDeEmphasizedLineBatches;
    std::deque<std::vector<Batch*>> fDeEmphasizedBatches;
    std::deque<std::vector<Batch*>> fUnsortedTransparentBatches;
    // The 2D batch queues by selector 2, 3, 4 and 5.
    std::array<std::vector<Batch*>, 4> fPlanarBatches;

private:
    // Draws every batch of the queue with `program`; empties the queue when
    // the clearing top is true.
    void RenderBatches(std::vector<Batch*>& queue, const std::shared_ptr<ShaderProgram>& program);
    // Draws the line batches of the queue; with hiddenLine only what lies
    // behind the depth buffer.
    void RenderLineBatches(std::vector<Batch*>& queue, bool hiddenLine);
    void SetCameraUniforms(ShaderProgram& program, const Camera& camera);
    // Draws every queued query geometry inside its own samples-passed query.
    void RenderOcclusionObjects();
    bool BeginOcclusionState();
    void EndOcclusionState();
    void DrawBatch(ShaderProgram& program, Batch& batch, const Camera& camera, bool asLines);
    ImageTexture* MakeTargetTexture(GLenum internalFormat, GLenum format, GLenum type, int32_t width, int32_t height);
    void DeleteTargetTexture(ImageTexture*& texture);
    bool QueuesClear() const { return fQueueClearing.back(); }

    Systems* fSystems;
    float fClearColor[4] = {1, 1, 1, 1};
    double fClearDepth = 1.0;
    std::deque<Camera*> fCameraStack;
    std::deque<bool> fQueueClearing;
    std::shared_ptr<ShaderProgram> fActiveProgram;
    uint8_t fPassFlags[3] = {0, 0, 0};
    int64_t fDrawCounter = 0;
    std::vector<const void*> fDrawOffsets;
    int64_t fVRAMBytes = 0;
    int32_t fShaderPath = 0;
    bool fBlackBackground = false;
    bool fBlackAndWhiteOnly = false;
    // Copied into the state manager's line smoothing for the line step.
    std::deque<bool> fLineSmoothing{false};
    std::deque<bool> fDepthRenderStack{false};
    int32_t fGPUVendor = 0;

    std::unique_ptr<FrameBuffer> fClientFrameBuffer;
    std::unique_ptr<FrameBuffer> fOffscreenFrameBuffer;
    FrameBuffer* fCurrentFrameBuffer = nullptr;
    ImageTexture* fClientColorTexture = nullptr;
    ImageTexture* fClientDepthTexture = nullptr;
    int32_t fOutputSize[2] = {0, 0};
    bool fResizeNeeded = false;
    ImageTexture* fOwnColorTexture = nullptr;
    ImageTexture* fOwnDepthTexture = nullptr;
    std::unique_ptr<FrameBuffer> fOwnFrameBuffer;
    int32_t fOwnTargetSize[2] = {0, 0};

    std::unique_ptr<GLStateMgr> fGLStateMgr;
    std::unique_ptr<SectionCapMgr> fSectionCapMgr;
    std::unique_ptr<BackgroundMgr> fBackgroundMgr;
    std::unique_ptr<PostProcessMgr> fPostProcessMgr;
    std::unique_ptr<ShadowMgr> fShadowMgr;
    std::unique_ptr<ShaderMgr> fShaderMgr;
    std::unique_ptr<RenderBackings> fBackings;
    float fBasePolygonOffset[2] = {0.0f, 0.0f};
};

}  // namespace Quorv
