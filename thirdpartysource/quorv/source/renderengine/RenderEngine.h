#pragma once
// The frame renderer: turns what the geometry engine queued for a camera into
// a frame with OpenGL. It owns the GL state manager, the program table, the
// batch backings, the background, section-cap and post-processing managers,
// the client framebuffer (or a target of its own when the host passes none)
// and the queues the passes drain. One engine per graphics context; every
// operation runs on the GL thread with the context current.

#include "common/IRenderEngine.h"
#include "common/ViewRecords.h"
#include "gl/GLEnums.h"
#include "gl/GLHeaders.h"
#include "renderengine/BackgroundMgr.h"
#include "renderengine/FixedFunctionPath.h"
#include "renderengine/LightCheck.h"
#include "renderengine/LightSet.h"
#include "renderengine/PostProcessMgr.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/SectionCapMgr.h"
#include "renderengine/ShadowMgr.h"
#include "geometryengine/RenderSorts.h"
#include "geometryengine/Batch.h"
#include "geometryengine/TextureStreaming.h"
#include "common/Verify.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorv {

// The source name the render engine's memory-failure messages carry.
inline constexpr const char* kRenderEngineSource = "renderengine";

class IndexRanges;

class Batch;
class BatchBacking;
class FrameBuffer;
struct CageAttributes;
struct ClipPolyhedron;
class GraphicObject;
class GLStateMgr;
class ImageTexture;
class ShaderProgram;
class Systems;
struct Camera;
struct FillPattern;
class Material;

// What a pass that binds textures for a group or an item must undo: the
// texture units it pushed, popped in order. Fixed size, so a frame allocates
// nothing for it.
// One (mesh, instance, detail level) of the frame's render queue, with the
// value the engine core gives it.
struct RenderQueueEntry {
    Mesh* fMesh = nullptr;
    InstanceMetaData* fInstance = nullptr;
    uint64_t fDetailIndex = 0;
    uint64_t fValue = 0;
};

struct TextureUnitCompletion {
    GLStateMgr* fManager = nullptr;
    std::array<uint32_t, 8> fUnits{};
    uint32_t fCount = 0;

    void Add(uint32_t unit)
    {
        if (fCount < fUnits.size())
            fUnits[fCount++] = unit;
    }
    // Restores every unit once; a second call does nothing.
    void operator()();
};

// Whether transparent item a is drawn before b: far first (view depths closer
// than 1e-6 count as equal and the order value decides), or by order value.
bool TransparentOrder(const DrawList2DData& a, const DrawList2DData& b, bool byOrderValue);

// The share of the points a reduced-detail frame draws (at most five million
// of `total`) and the point-size factor (2 when under a quarter remain).
void PointBudget(uint64_t total, bool reducedDetail, float& fraction, int32_t& sizeFactor);

// A target read texel by texel: both filters nearest, on GL and in the record.
void NearestTargetFilters(GLStateMgr& states, ImageTexture& texture);

class RenderEngine : public IRenderEngine {
public:
    // Pass-flag bits of Render, byte 0.
    static constexpr uint8_t kOpaque = 0x02;
    static constexpr uint8_t kOpaqueCaps = 0x04;
    static constexpr uint8_t kLines = 0x08;
    static constexpr uint8_t kTransparent = 0x10;
    static constexpr uint8_t kUnsortedTransparent = 0x20;
    static constexpr uint8_t kTransparentCaps = 0x40;
    static constexpr uint8_t kPlanar = 0x80;
    // Byte 1.
    static constexpr uint8_t kHiddenLine = 0x04;
    static constexpr uint8_t kPoints = 0x08;
    static constexpr uint8_t kScreen = 0x01;
    static constexpr uint8_t kPlanarToo = 0x02;
    static constexpr uint8_t kCrops = 0x20;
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
    bool PushCamera(Camera* camera) override;
    bool PopCamera() override;
    Camera* CurrentCamera() const { return fCameraStack.empty() ? nullptr : fCameraStack.back(); }
    // The top camera, or without one a camera of the identity view with no
    // id (its batches draw their own index ranges).
    const Camera& CurrentCameraOrIdentity() const;
    int64_t FrameStartTime() const { return fFrameStartTime; }
    // The clip variant of a program for the current camera: 0 without clip
    // planes or for kind 1, else 2 while section caps are on (clipped
    // surfaces show the section band) and 1 otherwise.
    int32_t ClipMode(int32_t kind) const;
    // The framebuffer the passes draw into (the main one after BeginFrame).
    FrameBuffer* CurrentFrameBuffer() const { return fCurrentFrameBuffer; }
    // The framebuffer the engine makes for itself at construction (shader path only).
    FrameBuffer* MainFrameBuffer() const { return fOffscreenFrameBuffer.get(); }
    // The texture the frame's scene colour goes to, as the last BeginFrame left it.
    ImageTexture* CurrentColorTexture() const { return fCurrentColorTexture; }

    // Brackets a frame between the host's GL state and the engine's defaults
    // (blending off, depth test and writes on, no culling, depth function
    // less, alpha blending factors, every clip plane off).
    void PushGLState(uint16_t key, bool keepCurrent) override;
    void PopGLState(bool keepCurrent) override;
    // The engine's defaults of a frame pushed on, and popped off, the GL state stacks.
    void PushEngineDefaults(GLStateMgr& states);
    void PopEngineDefaults(GLStateMgr& states);

    // Single instances drawn with the legacy pipeline over a drawn frame
    // (the dynamic objects), under the camera on top of the stack: the begin
    // hands the engine's lights to the fixed-function path and sets them up
    // through the camera's view; the option byte of a draw de-emphasizes.
    void SetupFixedFunctionLights(const double matrix[16], int32_t* count) override;
    void RenderFixedFunctionObject(GraphicObject& object, InstanceMetaData& instance, Camera& camera,
                           uint16_t displayMode, int32_t lights, uint8_t option) override;
    void ResetFixedFunctionState(int32_t lights) override;
    bool SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4], float widening) override;
    FixedFunctionPath fFixedFunction;
    // The highlight styles by highlight code (bits 0x1F8 of an instance's
    // flags), set by SetFixedFunctionStyle, drawn by the fixed-function path.
    std::map<int32_t, HighlightStyle> fHighlightStyles;

    // Routes a visible batch into the queue its kind, selector and
    // transparency call for; answers whether it was accepted.
    // An allocation failure while appending becomes the engine's memory
    // exception with the operation's position.
    bool QueueBatch(Batch* batch, int32_t unused, bool capsOnly) override;
    // Routes one mesh of an instance, drawn on its own, by the caller's pass
    // flags and the mesh's and instance's kind into the geometry queues.
    bool QueueGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t passFlags, Camera* camera) override;
    bool RouteBatch(Batch* batch, bool capsOnly);
    bool RouteGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t passFlags, Camera* camera);

    // The same for every plan mesh of the object under the instance, blocks freed.
    void RemoveObjectMeshes(GraphicObject& object, InstanceMetaData& instance) override;
    // The auto-rotating camera: its top turns auto-rotating meshes.
    bool PushAutoRotatingCamera(const Camera* camera) override
    {
        fAutoRotatingCameraStack.push_back(camera);
        return true;
    }
    bool PopAutoRotatingCamera() override;
    // The rotation (3 x 3, column-major like the model matrices it
    // multiplies) that makes a symbol at `origin` face the top auto-rotating
    // camera: `screenAligned` turns it about the vertical only,
    // `cameraFacing` fully, and `size` above 0 also scales it to keep its
    // size on screen. The identity while no camera is on top.
    void FacingRotation(const double origin[3], bool screenAligned, bool cameraFacing, double size,
                        double rotation[9]) const;
    size_t AutoRotatingCameraDepth() const { return fAutoRotatingCameraStack.size(); }
    // Filters: while a filter is on top, only what it accepts is drawn.
    void PushGeometryFilter(GeometryFilter filter) override { fGeometryFilters.push_back(std::move(filter)); }
    void PopGeometryFilter() override;
    void PushBatchFilter(BatchFilter filter) override { fBatchFilters.push_back(std::move(filter)); }
    void PopBatchFilter() override;

    // Draws one mesh of its batch's buffers with one draw call, placed by the
    // instance transform and the origin (see the upload caches).
    void RenderMesh(const Mesh& mesh, const double* transform, const double eyeOffset[3], const double viewRotation[9],
                    const double origin[3], uint32_t indexOffset, uint32_t vertexArray, uint64_t level,
                    bool asTriangles, int32_t stackingValue);
    // The queued opaque objects, group by group of material; false when none.
    bool RenderObjects_Forward();
    bool DrawObjects_Forward();
    // The queued line objects; false when none or without the line program.
    bool RenderLineGeometry(bool hiddenLine);
    bool DrawLineGeometry(bool hiddenLine);
    // The top list of de-emphasized objects of the render key, depth writes off.
    void RenderDeEmphasizedGeometry();
    void DrawDeEmphasizedGeometry();
    // The unsorted transparent batches of the top level, in queue order.
    void RenderUnsortedTransparentBatches_Forward();
    void DrawUnsortedTransparentBatches();
    // The sorted transparent items of the top level (by view depth, or by
    // order value with the hidden-line flag); with `unsorted` the stacked
    // items are drawn too, else they leave the queue undrawn.
    void RenderTransparentObjects(bool hiddenLine, bool unsorted);
    void DrawTransparentObjects(bool hiddenLine, bool unsorted);
    bool UpdateStackingOrder(GraphicObject& object, uint16_t displayMode, uint64_t meshIndex) override;
    void RenderStackedItems(std::vector<DrawList2DData>& items);
    // Queues a mesh whose solid counterpart is translucent: the item
    // QueueGeometry filled, at the view depth of that solid's centre (after
    // the instance transform) and with order value -1, on the top list of
    // the transparent draw list. Answers true.
    bool QueueTransparentPart(DrawList2DData entry);
    // The program set-up of a run of 3D transparent items, for shadow mode
    // `mode` and variant `overlay` (0 or 1): the program chosen and made
    // current (false, reported, when it cannot draw), the upload caches
    // reset, the two item units reserved, the shadow units reserved and the
    // camera uniforms set (the eye offset and rotation the run places with
    // come back), the shadow completion kept in `shadowUnits` for a shadowed
    // run, and the light uniforms set.
    bool SelectTransparentProgram(int32_t mode, int32_t overlay, TextureUnitCompletion& shadowUnits, double eye[3],
                                  double rotation[9]);
    // Draws the pending run of 2D items of the transparent pass, on the
    // depth-stencil texture pushed at the first run unless `hiddenLine`
    // (`prepared` remembers the push), and empties the run.
    void FlushTransparent2DRun(std::vector<DrawList2DData>& run, bool& prepared, bool hiddenLine);
    // Draws one point batch's ranges: a share `fraction` of each range's
    // points, placed by the view rotation and eye offset.
    void DrawPointBatchRanges(const IndexRanges& ranges, float fraction, std::vector<GLsizei>& counts,
                              const Batch& batch, const double rotation[9], const double eye[3]);
    TextureUnitCompletion BindTexturesForItem(const Material* holder, uint8_t modulate, uint8_t repeatU,
                                              uint8_t repeatV, bool translucent);
    // One group of 2D geometry: the draw list's entries and the given 2D
    // batch queues, with the planar program the hidden-line flag and the
    // depth-render mode choose; dimming applies the engine's 2D dimming
    // factor to fills.
    void DrawBatch2D(ShaderProgram& program, Batch& batch, const Camera& camera, bool fullOpacity,
                     bool deEmphasized);
    void Render2DObjects(std::vector<DrawList2DData>& entries, const std::vector<std::vector<Batch*>*>& queues,
                         bool dimming, bool sort, bool deEmphasized, bool hiddenLine);
    // The 2D pass on one fixed queue: the crop entries (plain, or all drawn
    // de-emphasized) without batches, and the plan entries with the plan
    // batch queue, dimmed.
    void Render2DCropObjects();
    void Render2DDeEmphasizedCropObjects();
    void Render2DPlanarObjects();
    // The planar program identifier of the running mode.
    int32_t PlanarProgramId(bool hiddenLine) const;
    // Whether plan text must be drawn reversed and flipped to read upright:
    // from its screen baseline (start, end, up-vector tip), the camera's
    // screen rotation in degrees and the pattern's mirrored flag.
    struct TextCorrection {
        bool fReverse = false;
        bool fFlip = false;
    };
    static TextCorrection TextOrientation(const double start[2], const double end[2], const double upTip[2],
                                          double screenRotationDegrees, bool mirrored);
    // The same for a pattern's baseline under the instance transform and camera.
    static TextCorrection TextOrientationFor(const Camera& camera, const FillPattern& pattern,
                                             const double* transform);
    // Clamped to [0, 1]; answers the stored factor.
    float SetPlanarDimming(float factor) override;
    // Draws every batch of the queue with the program `programSource` gives,
    // after `setUp` (both must be set); the caller empties the queue.
    void RenderBatches_Forward(std::vector<Batch*>& queue,
                               std::function<std::shared_ptr<ShaderProgram>()> programSource,
                               std::function<void()> setUp);
    // The material batches with their texture layers on the shared units.
    void RenderMaterialBatches_Forward();
    // The point batches (or the de-emphasized ones) under the point budget.
    void RenderPointBatches_Forward(bool deEmphasized);
    // The de-emphasized batches of the top level, depth writes off.
    void RenderDeEmphasizedBatches();
    void RenderDeEmphasizedLineBatches(bool hiddenLine);
    void SetPointSize(double size) override { fPointSizeFactor = size; }
    // The four shared units (material channels and 2D patterns).
    void ReserveSharedTextureUnits();
    std::shared_ptr<ShaderProgram> SelectMaterialProgram() const;
    // The first of `count` consecutive texture units of the current program, or -1.
    int32_t ReserveTextureUnits(uint64_t count);
    // The forward-lighting program for shadow mode and overlay variant.
    std::shared_ptr<ShaderProgram> SelectForwardProgram(int32_t shadowMode, bool overlay, int32_t rowBase = 0,
                                                        int32_t offset = 0);
    // The camera's share of the current program's uniforms, for the camera
    // on top of the stack: projection, view, clip planes and section band,
    // the eye to the shadow reference. Without a camera the identity view
    // and projection (type 0). Gives the camera's eye offset and view
    // rotation for the translation uploads (zero and the identity without).
    void SetCameraUniforms(double eyeOffset[3], double viewRotation[9]);
    // The current program's lights: the ambient light and, with the
    // lighting switch on, every light of the three sets in eye space.
    void SetLightUniforms();
    // u_AmbientLight of `program`: the directional set's ambient colour
    // times its intensity and `scale`, grey `withoutLights` without the set.
    void SetAmbientLight(ShaderProgram& program, float scale, float withoutLights) const;
    static constexpr float kAmbientWithoutLights = 0.3f;
    // Binds the group's texture on the object texture unit (null: none).
    TextureUnitCompletion BindGroupTexture(const Material* holder, uint8_t modulate, uint8_t repeatU, uint8_t repeatV);
    // Binds each texture layer of the batch's materials on its channel unit
    // and its alpha texture on the channel's alpha unit.
    // Binds the colour texture of each material the batch still uses on
    // the engine unit of its slot (the 2D and material passes).
    TextureUnitCompletion BindBatchTextures(Batch& batch);
    TextureUnitCompletion BindMaterialLayers(const Batch& batch);
    // Marks every upload cache as unset.
    void ResetUploadCaches();
    // Draws only what was queued with `key`, then the key is 0 again.
    int64_t RenderFiltered(uint64_t key, const uint8_t flags[3]) override;
    // Elements sent to GL since the running (or last) Render started.
    int64_t DrawnElements() const { return static_cast<int64_t>(fDrawCounter); }
    int32_t TextureUnitsInUse() const { return fTextureUnitsInUse; }
    int32_t ObjectTextureUnit() const { return fObjectTextureUnit; }
    uint64_t RenderKey() const { return fTargetOverride; }
    void SetReducedDetail(bool reduced) { fReducedDetail = reduced; }
    // The flag of the last SetLights (off after ClearLights): the
    // light-dependent programs are chosen only while it is on, the fixed-
    // function path sets the lists' lights only then.
    int32_t fFixedLightingEnabled = 0;
    // Empties every queue (the transparent stacks keep one empty level).
    void ClearRenderQueues() override;
    // Empties the planar and screen queues and draw lists (and the opaque
    // geometry's lists).
    void ClearPlanarQueues() override;
    // Empties every list of the opaque map, keeping its entries.
    void EmptyOpaqueGeometry();
    // Whether every queue is empty.
    bool HasNothingToRender() const;
    // Whether the queues a pass mask (three bytes of pass flags) selects are empty.
    bool AreQueuesEmpty(const uint8_t mask[3]) const override;
    // Makes the vertex array and buffers of the query geometry (thin boxes
    // widened to 40 units first); refuses 32,768 corners or more.
    void CreateOcclusionQuery(OcclusionQuery& query) override;
    void DeleteQuery(uint32_t* name) override;
    int32_t DeleteOcclusionQuery(OcclusionQuery& query) override;
    // Reads the sample count once GL has it; until then the record keeps its count.
    uint32_t GetQueryResult(OctNodeCulling& record) override;
    bool QueueOcclusionObject(OcclusionQuery* query, uint32_t* name) override;
    // Draws every queued query geometry inside its own samples-passed query.
    void RenderOcclusionObjects();
    bool SetLights(const LightList* spot, const LightList* directional, const LightList* point,
                   bool several) override;
    int32_t ClearLights() override;
    bool MarkProgramsDirty() override;
    // Set by MarkProgramsDirty and ReloadPrograms; the next frame's light
    // check rebuilds the light-dependent programs and clears it.
    bool fShadersReloaded = false;
    // The lights of the last SetLights (null after ClearLights).
    const LightList* fSpotList = nullptr;
    const LightList* fDirectionalList = nullptr;
    const LightList* fPointList = nullptr;
    // The frame's light check and the counts it compares, kept from frame
    // to frame; the sets it reads mirror the three lists above.
    FrameLightState fLightState;
    // The three lists' light counts together, taken at the start of every
    // Render; the forward passes choose their program variants by it.
    int32_t fLightCount = 0;
    LightSet fSpotSet, fDirectionalSet, fPointSet;
    // Brings the light programs up to date with the lights; answers whether
    // it rebuilt them. Render runs it at the start of every frame.
    bool CheckFrameLights();
    bool AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool forbidSharing,
                    std::list<Batch*>& batches, std::vector<BatchBacking*>* backings = nullptr,
                    std::function<void()> writer = {}) override;
    std::vector<std::pair<OcclusionQuery*, uint32_t*>> fOcclusionObjects;

    // Empties the top level of the transparent queues (and the planar queues
    // of the de-emphasised categories).
    void ClearTransparentQueues() override;
    // A new empty level of the transparent queue stacks; the pop drops it
    // (the bottom level stays, an unmatched pop is reported).
    bool PushTransparentQueues() override;
    bool PopTransparentQueues() override;
    bool PushDepthRender(bool depthOnly) override { fDepthRenderStack.push_back(depthOnly); return true; }
    bool PopDepthRender() override;
    bool IsDepthRender() const override { return fDepthRenderStack.back(); }
    // While the top is false the passes leave their queues for another Render.
    bool PushQueueClearing(bool clear) override;
    bool PopQueueClearing() override;

    // The host's framebuffer and textures for this frame; framebuffer 0 asks
    // for the engine's own target of the given size.
    void SetClientFBO(int32_t framebuffer, int32_t colorTexture, int32_t depthTexture, int32_t width,
                      int32_t height) override;
    // Makes the client framebuffer the target again with the attachments of
    // its top level (keepLevel) or of the level below, which is dropped.
    void BindOutputFrameBuffer(bool keepLevel) override;
    // Prepares the frame's targets, makes the main framebuffer current with
    // the client's textures (or the effect targets) attached, clears colour
    // (with `clearColor`), depth (0.0 with flag 0x4000, else 1.0) and stencil.
    void BeginFrame(uint16_t flags, bool clearColor) override;
    // Runs the screen-space effects the manager has on and the caller wants
    // (edges; anti-aliasing and occlusion are not drawn yet) over the frame.
    void RenderPostProcessing(bool edges, bool antiAliasing, bool occlusion) override;
    // Attaches the normals target as colour attachment 2 and clears it while
    // an effect needs normals; answers whether anti-aliasing is on.
    bool SetEffectTargets(PostProcessMgr& post);
    // Makes the frame's size-dependent targets that are missing (effect
    // targets, section-cap count, autotune target, auxiliary depth), resizes
    // them after a size change, and re-makes what GL lost; the autotune
    // texture and its read-back buffer only while shadows want them.
    void CreatePBO();
    // A pixel-pack buffer of `bytes` bytes without data, for reads GL
    // finishes later; answers its name (reported when GL did not make one).
    uint32_t CreatePBO(uint64_t bytes);
    // Copies the engine's own target into the framebuffer bound as
    // `destination` (0: the window's) at the given rectangle.
    void PresentOwnTarget(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool SetColorAttachment0(bool enable) override;
    void ClearDepthBuffer() override;
    void SetClearColor(const float color[4]) override;
    void GetClearColor(float color[4]) const override;
    void SetClearDepth(double depth) override;
    const double* GetClearDepth() const override { return &fClearDepth; }
    void SetBasePolygonOffset(float factor, float units) override;
    void GetBasePolygonOffset(float pair[2]) const;
    bool SetPolygonOffset(float factor, float units) override;
    FrameBuffer* GetClientFrameBuffer() override { return fClientFrameBuffer.get(); }
    ImageTexture* GetClientColorTexture() override { return fClientColorTexture; }
    ImageTexture* GetClientDepthTexture() override { return fClientDepthTexture; }

    // Background: the record the frame starts with.
    bool SetBackground(BackgroundData* background) override
    {
        fBackgroundMgr->fBackground = background;
        return true;
    }
    BackgroundData* GetCurrentBackground() override { return fBackgroundMgr->fBackground; }
    bool RemoveBackground(BackgroundData* background) override { return fBackgroundMgr->RemoveBackground(background); }
    // Draws a colour, gradient or image background for the top camera.
    bool RenderBackground(Camera& camera) override;
    // Draws a skybox background for `camera`; false when the current
    // background is no skybox (the caller then tries the others).
    bool DrawSkybox(Camera& camera, int32_t linkValue1 = 0, int32_t linkValue2 = 0) override
    {
        return fBackgroundMgr->DrawSkybox(*this, camera, linkValue1, linkValue2);
    }
    // Draws a horizon background for the top camera (perspective only).
    bool DrawHorizon(Camera& camera) override;

    // Runs the passes the three flag bytes select, in their fixed order, and
    // answers the number of indices sent to GL.
    int64_t Render(const uint8_t flags[3]) override;
    // The whole frame with the passes built so far.
    int32_t Render();

    GLStateMgr* GetGLStateMgr() override { return fGLStateMgr.get(); }
    uint64_t* GetVramBytesCounter() override { return &fVRAMBytes; }
    // The engine's program table; null off the shader path.
    ShaderMgr* GetShaderMgr() { return fShaderPath != 0 ? fShaderMgr.get() : nullptr; }
    RenderBackings* GetBatchBackings() { return &fBackings; }
    // The frame's render queue, whose entries the engine core marks.
    std::vector<RenderQueueEntry>& GetRenderQueue() { return fRenderQueue; }
    bool ProcessBackingChanges(BatchBacking* backing, bool immediate);
    bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData) override;
    bool RemoveMeshFromAllBatches(Mesh& mesh, InstanceMetaData& instance, bool final) override;

    // The program the current pass draws with; the caller's reference moves in.
    void SetActiveProgram(std::shared_ptr<ShaderProgram> program);
    void ReleaseProgram();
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
    // The section box and the two cap colours; false (nothing stored)
    // without a count target.
    bool SetSectionCapData(const ClipPolyhedron& box, const std::array<float, 4>& first,
                           const std::array<float, 4>& second) override;
    // The same for the box given by its lists.
    bool SetSectionCapParameters(const std::vector<std::array<double, 3>>& corners,
                                 const std::vector<std::array<double, 4>>& planes, const double center[3],
                                 const double halfSize[3], const float first[4], const float second[4]) override;
    void UpdateSectionCapClipPlanes() override;
    // The cap program's uniforms for a stage (0 opaque, 1 far planes before
    // the transparent passes, 2 near planes after them).
    void SetSectionCapUniforms(int32_t stage);
    bool FlushBacking(BatchBacking* backing) override;
    bool FlushAllBackings() override;
    bool HandleChanges(BatchBacking* backing, uint8_t onGLThread, uint8_t respectDelay, uint8_t force);
    bool VisitMeshes(const MeshVisitFunction& visit) override;
    bool RunOnBackings(const bool* cancel) override;
    bool UpdateAllBackings(const BackingUpdate& update) override;
    void UpdateBackings(std::map<uint64_t, GraphicObject>& objects) override;
    void ForEachBatchBacking(const BackingVisit& visit) override;
    std::string ReportBufferMemory() override;
    std::string GetLastMemBlockReport() override;
    std::string GetStatsTitle() override;
    void ReloadPrograms() override;

    bool PushScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera) override;
    void PopScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera) override;
    void ClearCropDrawLists() override;
    // The backings and batches the screen crops' meshes live in.
    std::list<Batch*> fScreenCrops;
    std::vector<BatchBacking*> fScreenCropBackings;
    // The 24 backing lists and their lock.
    RenderBackings fBackings;

    void PushDepthStencilTexture() override;
    void PopDepthStencilTexture() override;
    void PushClearedDepthStencilTexture() override;
    void PopClearedDepthStencilTexture() override;
    // The auxiliary depth target (depth and stencil, the frame's size), made by CreatePBO.
    ImageTexture* DepthStencilTexture() const { return fDepthStencilTexture; }
    bool DepthStencilCleared() const { return fDepthStencilCleared; }

    // The frame's shading options (copied whole): byte 0 is 0 in a static
    // frame, else the passes reduce detail; mode 2 turns the screen-space
    // effects off.
    void SetShadingOptions(const ShadingOptions& options) override;
    const ShadingOptions& GetShadingOptions() const { return fShadingOptions; }
    // Which part of the whole picture the coming frame (or tile) covers.
    void SetEffectViewport(const double viewRect[4], int32_t tileWidth, int32_t tileHeight, int32_t tileColumn,
                           int32_t tileRow, int32_t tileColumns, int32_t tileRows, bool wholeImage) override;
    // The mesh-edit overlay's uniforms and its two ramp textures on two
    // units reserved once for the current program.
    void SetMeshEditOverlay(std::shared_ptr<CageAttributes> overlay);

    // The line-smoothing stack (its top is pushed on GL's around the line
    // step); an unmatched pop is reported and keeps the base entry.
    bool PushLineSmoothing(bool on) override { fDepthFlagStack.push_back(on); return true; }
    bool PopLineSmoothing() override;
    bool LineSmoothing() const { return fDepthFlagStack.back(); }
    // While the client's colour texture is selected the client draws into
    // the engine's colour texture: the line step leaves the normals
    // attachment as it is.
    bool AlternateTarget() const { return fReadColorTextureSet; }
    bool SetRenderTarget(FrameBuffer* target) override;
    // The colour texture the section caps and effects size themselves by:
    // the client's while selected.
    void SelectClientColorTexture() override;
    void ClearColorTextureSelection() override;
    ImageTexture* ReadColorTexture() const { return fReadColorTexture; }
    // Starts copying the texture into the pixel-pack buffer: 0 started, 1 no
    // buffer, 2 no such texture.
    int32_t ReadTextureToPBO(const ImageTexture* texture, uint32_t buffer, GL::PixelFormat format, GL::PixelType type);
    // The four corners (columns A, C, B, O: a closed walk) of the square of
    // side `side` spanned from `origin` towards `p` and towards `q` in z = 0,
    // through the optional model matrix and `transform`, and with `divide`
    // divided by w and taken through `window`. Column-major 4 x 4 matrices.
    static std::array<double, 16> ProjectSquare(const double* model, const double origin[2], const double p[2],
                                                const double q[2], double side, const double transform[16],
                                                const double window[16], bool divide);

    // Debug view: the frame's depth texture in the lower-left quarter of the
    // bound framebuffer, linearised with the camera's near and far.
    void ShowFrameDepth(const Camera& camera) override;
    // A multi-draw that issues nothing for an empty range list.
    static void MultiDrawElementsIfAny(GL::PrimitiveMode mode, const GLsizei* counts, GL::IndexType type,
                                       const void* const* offsets, GLsizei drawCount);
    // The same view of the atlas holding the shadow map of one light (by its
    // id, see ShadowMgr::FindLightShadowMap), linearised with the near and
    // far its projection gives; nothing for -1, without shadow maps or for a
    // light without a map.
    void ShowShadowMapDepth(int64_t lightID) override;
    void ShowAssertGraphic() override;
    // The eye-space distances of the near and far planes of a projection
    // (column-major 4 x 4): where normalised depth -1 and +1 lie on the view
    // axis. False when the projection cannot be inverted.
    static bool ProjectionDepthRange(const double projection[16], double& nearDistance, double& farDistance);
    // What the engine holds for a list of objects: how many batch backings
    // it keeps and, for every shown instance (not invisible) of the listed
    // objects and each of their meshes, the batch and backing the pair lives
    // in and its highest ready level (-1 when none or without render data).
    // Empty without GL rendering.
    struct ObjectRenderData {
        GraphicObject* fObject = nullptr;
        Mesh* fMesh = nullptr;
        InstanceMetaData* fInstance = nullptr;
        Batch* fBatch = nullptr;
        BatchBacking* fBacking = nullptr;
        int64_t fReadyLevel = -1;
    };
    struct ObjectRenderDataReport {
        size_t fBackings = 0;
        std::vector<ObjectRenderData> fPairs;
    };
    // What the walk of GetObjectRenderData finds.
    ObjectRenderDataReport ReportObjectRenderData(const std::vector<GraphicObject*>& objects);
    void GetObjectRenderData(const std::vector<GraphicObject*>& objects) override
    {
        (void)ReportObjectRenderData(objects);
    }

    SectionCapMgr& GetSectionCapMgr() { return *fSectionCapMgr; }
    BackgroundMgr& GetBackgroundMgr() { return *fBackgroundMgr; }
    PostProcessMgr& GetPostProcessMgr() { return *fPostProcessMgr; }
    // The effect targets at a new frame size: their GL textures given back
    // (off the video-memory count), the records kept with the new size.
    void ResizeEffectTargets(PostProcessMgr& post, int32_t height, int32_t width);
    ShadowMgr& GetShadowMgr() { return *fShadowMgr; }
    // The index ranges the batch is drawn with for the camera key: in a
    // reduced-detail frame, for an enabled batch, the camera's own record
    // when that gives every pair a range; else the batch's ranges. A null
    // batch is reported and answers null. The caller holds the batch's lock
    // from the call until it has drawn from the record (and the record's
    // mutex while it reads it).
    const IndexRanges* GetIndexRanges(Batch* batch, uint64_t key)
    {
        if (!VERIFYMSG("Quorv::RenderEngine::GetIndexRanges", 6689, batch != nullptr,
                       "Could not retrieve index ranges"))
            return nullptr;
        const bool ownRanges = fReducedDetail && batch->fEnabled != 0;
        return &batch->DrawRangesOf(ownRanges ? key : kNullKey);
    }
    bool RenderGroundShadows() override { return fShadowMgr->RenderGroundShadows(); }
    // The size of a point in pixels (the texture-resolution steps scale with it).
    double PointSize() const { return fPointSizeFactor; }
    // The texture streaming object, which the mesh visits ask about and
    // request texture resolutions from.
    TextureStreaming* GetTextureStreaming() { return &fTextureStreaming; }
    // The resolution the texture of a textured mesh needs for the camera
    // record, from this engine's point size and streaming object; the mesh
    // visits reach it through the hook the engine installs in its systems
    // object.
    void ChooseTextureLevel(Mesh& mesh, const InstanceMetaData* instance, const double* transform, uint64_t key,
                            const Material* material, const OctNodeCulling* record);
    bool UsesShaderPath() const { return fShaderPath != 0; }
    int32_t GPUVendor() const { return fGPUVendor; }
    // Lets a vendor's workarounds be tried on another GPU.
    void SetGPUVendor(int32_t vendor) { fGPUVendor = vendor; }
    // Size of the last client target.
    int32_t OutputWidth() const { return fOutputSize[0]; }
    int32_t OutputHeight() const { return fOutputSize[1]; }
    bool ResizeNeeded() const { return fResizeNeeded; }
    FrameBuffer* OwnFrameBuffer() const { return fOwnFrameBuffer.get(); }
    ImageTexture* OwnColorTexture() const { return fOwnColorTexture; }
    ImageTexture* OwnDepthTexture() const { return fOwnDepthTexture; }

    // The queues, for the passes and their tests.
    std::vector<Batch*> fOpaqueBatches;
    std::vector<Batch*> fPointBatches;             // category 7
    std::vector<Batch*> fDeEmphasizedPointBatches; // category 6
    std::vector<Batch*> fLineBatches;
    std::vector<Batch*> fMaterialBatches;
    std::vector<Batch*> fDeEmphasizedLineBatches;
    std::deque<std::vector<Batch*>> fDeEmphasizedBatches;
    std::deque<std::vector<Batch*>> fUnsortedTransparentBatches;
    // The 2D batch queues of categories 2, 4, 3 and 5, in this order: reach
    // them by category through PlanarQueue.
    std::array<std::vector<Batch*>, 4> fPlanarBatches;
    std::vector<Batch*>& PlanarQueue(int32_t category) { return fPlanarBatches[PlanarIndex(category)]; }
    const std::vector<Batch*>& PlanarQueue(int32_t category) const { return fPlanarBatches[PlanarIndex(category)]; }
    static size_t PlanarIndex(int32_t category)
    {
        static constexpr size_t kIndex[4] = {0, 2, 1, 3};  // categories 2, 3, 4, 5
        return kIndex[static_cast<size_t>(category - 2) & 3];
    }
    // The geometry queues QueueGeometry fills: the opaque objects by material
    // (-1: none, drawn first), the line objects, the de-emphasized and transparent stacks
    // (the top level is used) and the 2D draw lists.
    std::map<int64_t, std::vector<RenderableObject>> fGeometryByKey;
    std::vector<RenderableObject> fGeometryItems;
    std::deque<std::vector<RenderableObject>> fDeEmphasizedTransparentDrawList;
    std::deque<std::vector<DrawList2DData>> fTransparentDrawList;
    std::vector<DrawList2DData> fPlanarDrawList;
    std::vector<DrawList2DData> fTransparentPlanarDrawList;
    std::vector<DrawList2DData> fDeEmphasizedPlanarDrawList;
    std::vector<DrawList2DData> fScreenDrawList;
    std::vector<DrawList2DData> fDeEmphasizedScreenDrawList;
    std::vector<DrawList2DData> fCropDrawList;
    std::vector<DrawList2DData> fDeEmphasizedCropDrawList;
    // Upload counts of the mesh placement uniforms, for tests and statistics.
    int64_t fTranslationUploads = 0;
    int64_t fModelUploads = 0;

private:
    friend class SectionCapMgr;
    // Draws the cap batches of a stage with the section-plane program.
    void RenderCapBatches(std::vector<Batch*>& batches, int32_t stage);
    // Re-applies the top attachment level of `target` (bound first): depth,
    // stencil, every colour attachment, then the draw buffers.
    void ApplyTopAttachments(FrameBuffer& target);
    // Queues the crop's meshes of one kind and draws the crop lists.
    void DrawCropMeshes(GraphicObject& crop, InstanceMetaData& instance, Camera& camera, int32_t kind);
    void PrepareCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera);
    // The frame's program choice and lighting set-up for the plain batches;
    // the set-up leaves the shadow units to give back in `shadowUnits`.
    std::function<std::shared_ptr<ShaderProgram>()> ForwardBatchProgram();
    std::function<void()> ForwardBatchSetUp(TextureUnitCompletion& shadowUnits);
    // Draws the line batches of the queue; with hiddenLine only what lies
    // behind the depth buffer.
    void RenderLineBatches(std::vector<Batch*>& queue, bool hiddenLine);
    // The clip planes, and the section band's colour, width and blend
    // (the opened-mesh section colouring of the clip variants).
    void SetSectionUniforms(ShaderProgram& program, const Camera& camera);
    void BlendOwnTarget();
    bool BeginOcclusionState();
    void EndOcclusionState();
    void DrawBatch(Batch& batch, const double eyeOffset[3], const double viewRotation[9], bool asLines);
    // A camera's eye offset (the view's fourth row) and view rotation (its
    // upper-left 3x3); zero and the identity without a camera.
    static void ViewOffsetAndRotation(const Camera* camera, double eyeOffset[3], double viewRotation[9]);
    ImageTexture* MakeTargetTexture(GL::InternalFormat internalFormat, GL::PixelFormat format, GL::PixelType type,
                                    int32_t width, int32_t height);
    // The section caps' count target at the size given, made again when it
    // has no live GL texture.
    void MakeCountTexture(int32_t width, int32_t height);
    // Gives the texture's GL texture and bytes back and frees the record.
    void DeleteTargetTexture(ImageTexture*& texture);
    void ReleaseAutotuneTargets();
    void MakeEffectTargets(int32_t width, int32_t height);
    // Makes again, at the frame's size, the effects' textures GL lost while
    // an effect draws with them.
    void RestoreEffectTargets(int32_t width, int32_t height);
    void MakeDepthStencilTexture(int32_t width, int32_t height);
    void MakeAutotuneTexture(int32_t width, int32_t height);
    // The post-processing pass itself; RenderPostProcessing wraps it.
    void RunPostProcessing(bool edges, bool antiAliasing, bool occlusion);
    void ReleaseEffectTargets();
    // The edge quad alone (sized to the frame), or with the full-screen quad.
    void ReleaseEffectQuad(bool fullScreenToo);
    std::shared_ptr<ShaderProgram> SelectBatchProgram();
    bool QueuesClear() const { return fPassFlagStack.back(); }
    // Makes `program` current; false when it cannot draw (reported by the caller).
    bool MakeCurrent(const std::shared_ptr<ShaderProgram>& program);
    bool BatchAccepted(const Batch& batch) const;
    bool GeometryAccepted(const Mesh* mesh) const { return fGeometryFilters.empty() || mesh == nullptr || fGeometryFilters.back()(*mesh); }
    void DrawRecord(const RenderableObject& record, const double eyeOffset[3], const double rotation[9]);

    Systems* fSystems;
    float fClearColor[4] = {1, 1, 1, 1};
    double fClearDepth = 1.0;
    std::deque<Camera*> fCameraStack;
    // When the last frame began (`PushGLState`), steady-clock nanoseconds.
    int64_t fFrameStartTime = 0;
    std::deque<bool> fPassFlagStack;
    std::shared_ptr<ShaderProgram> fActiveProgram;
    uint8_t fPassFlags[3] = {0, 0, 0};
    uint64_t fDrawCounter = 0;
    std::vector<const void*> fDrawOffsets;
    uint64_t fVRAMBytes = 0;
    int32_t fShaderPath = 0;
    bool fBlackBackground = false;
    bool fBlackAndWhiteOnly = false;
    // Copied into the state manager's line smoothing for the line step.
    std::deque<bool> fDepthFlagStack;
    std::deque<bool> fDepthRenderStack;
    int32_t fGPUVendor = 0;

    std::unique_ptr<FrameBuffer> fClientFrameBuffer;
    std::unique_ptr<FrameBuffer> fOffscreenFrameBuffer;
    FrameBuffer* fCurrentFrameBuffer = nullptr;
    ImageTexture* fCurrentColorTexture = nullptr;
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
    float fBaseDepthOffset[2] = {0.0f, 0.0f};
    ImageTexture* fDepthStencilTexture = nullptr;
    ImageTexture* fReadColorTexture = nullptr;
    bool fReadColorTextureSet = false;
    bool fDepthStencilCleared = false;
    ShadingOptions fShadingOptions;

    // Set only while RenderFiltered runs Render: the key of the records and
    // batches drawn. The engine's member list calls this an override pointer;
    // what it selects is the filtered render's to say, and that names a
    // 64-bit key: the filtered render's description settles it.
    uint64_t fTargetOverride = 0;
    // The first render-mode field: the first byte of the shading options,
    // set in moving frames. It chooses the cameras' own index ranges and the
    // reduced shadow variant of the lit programs.
    bool fReducedDetail = false;
    double fPointSizeFactor = 1.0;
    TextureStreaming fTextureStreaming;
    std::vector<RenderQueueEntry> fRenderQueue;
    float fPlanarFillDimmer = 1.0f;
    // The batch-queue list handed to one 2D group (kept: a frame allocates nothing).
    std::vector<std::vector<Batch*>*> fPlanarQueues;
    std::vector<DrawList2DData> fTransparentFlat;
    std::vector<DrawList2DData> fTransparentStacked;
    std::vector<DrawList2DData> fTransparentKept;
    int32_t fAlphaTextureUnit = 0;
    std::vector<GLsizei> fPointCounts;
    std::vector<float> fClipPlaneValues;
    int32_t fTextureUnitsInUse = 0;
    int32_t fObjectTextureUnit = 0;
    // The units of the four material channels and their alpha textures.
    int32_t fChannelUnits[4] = {0, 0, 0, 0};
    int32_t fAlphaUnits[4] = {0, 0, 0, 0};
    // The last placement RenderMesh sent; reset means "unset".
    float fTranslationCache[3] = {0, 0, 0};
    double fModelCache[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::deque<const Camera*> fAutoRotatingCameraStack;
    std::vector<std::function<bool(const Batch&)>> fBatchFilters;
    std::vector<std::function<bool(const Mesh&)>> fGeometryFilters;
};

// The batch backings of the render engine behind `engine`; null for another
// engine, which keeps none.
inline RenderBackings* BackingsOf(IRenderEngine* engine)
{
    auto* render = dynamic_cast<RenderEngine*>(engine);
    return render != nullptr ? render->GetBatchBackings() : nullptr;
}

}  // namespace Quorv
