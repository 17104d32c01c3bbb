#pragma once
// The render engine as the GL layer reaches it through Systems: its GL state
// manager, its video-memory byte total, its program table and the removal of
// a pair's levels. The render engine implements it.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

namespace Quorv {

class Batch;
struct DrawList2DData;
class FrameBuffer;
class GLStateMgr;
class ImageTexture;
struct Camera;
struct OcclusionQuery;
struct OctNodeCulling;
class RenderBackings;
struct BackgroundData;
class InstanceMetaData;
class GraphicObject;
class Mesh;
class ShaderMgr;
struct LightList;
struct RenderOptions;

// The camera that turns auto-rotating symbols towards the viewer: the
// rotation (3 x 3, column-major like the model matrices it multiplies) that
// makes a symbol at `origin` face it.
// `screenAligned` turns it about the vertical only; `cameraFacing` turns it
// fully; `size` above 0 also scales it to keep its size on screen.
class AutoRotatingCamera {
public:
    virtual ~AutoRotatingCamera() = default;
    virtual void FacingRotation(const double origin[3], bool screenAligned, bool cameraFacing, double size,
                                double rotation[9]) const = 0;
};

// One (mesh, instance, detail level) of the frame's render queue, with the
// value the engine core gives it.
struct RenderQueueEntry {
    Mesh* fMesh = nullptr;
    InstanceMetaData* fInstance = nullptr;
    uint64_t fDetailIndex = 0;
    uint64_t fValue = 0;
};

// Some operations keep the names their callers use while the engine's
// members, and some lists of the engine's operations, name them after what
// they hold: SetPointSize (also SetPointSizeFactor) stores the point size
// factor, SetPlanarDimming (SetPlanarFillDimmer) the planar fill dimmer,
// PushLineSmoothing/PopLineSmoothing (PushDepthFlag/PopDepthFlag) the depth
// flag stack, PushQueueClearing/PopQueueClearing (PushPassFlag/PopPassFlag)
// the pass flag stack, SetPolygonOffset/SetBasePolygonOffset
// (SetDepthOffset/SetBaseDepthOffset) the base depth offset.
class IRenderEngine {
public:
    virtual ~IRenderEngine() = default;
    virtual GLStateMgr* GetGLStateMgr() = 0;
    // Bytes of textures and buffers the engine has in video memory.
    virtual int64_t* GetVideoMemoryTotal() = 0;
    // The engine's program table; null for an engine that draws without one.
    virtual ShaderMgr* GetShaderMgr() { return nullptr; }
    // Takes every loaded level of the pair out of its batch (final: the pair
    // leaves the tree for good and its storage is freed). Answers true.
    virtual bool RemoveLODMeshes(Mesh& mesh, InstanceMetaData& instance, bool final)
    {
        (void)mesh, (void)instance, (void)final;
        return true;
    }
    // Frees every batch slot of the instance's planar meshes (the meshes a
    // crop draws); an engine without batches holds none.
    virtual void RemoveObjectMeshes(GraphicObject& object, InstanceMetaData& instance)
    {
        (void)object, (void)instance;
    }
    // The background is about to be destroyed: the engine drops it when it is
    // the current one (and a horizon background's slot).
    virtual void ForgetBackground(BackgroundData* background) { (void)background; }
    // The frame's render queue; null for an engine that keeps none.
    virtual std::vector<RenderQueueEntry>* GetRenderQueue() { return nullptr; }
    // The engine's batch backings; null for an engine without them.
    virtual RenderBackings* GetBatchBackings() { return nullptr; }
    // Recovers fragmented buffer memory; this engine's buffers need nothing.
    virtual void Defragment() {}
    // Streams to video memory every level written for drawing and not yet
    // uploaded, after dropping the frame-rate jobs still queued; answers
    // whether anything was uploaded. An engine without buffers has nothing.
    virtual bool FinishStream() { return false; }
    // Runs `visit` under the engine's mesh lock, telling it whether the
    // caller is the GL thread, and answers its result (an empty callable
    // answers true: nothing held the visit up). Without GL rendering it
    // answers false at once and runs nothing.
    using MeshVisitFunction = std::function<bool(bool ownerThread)>;
    bool VisitMeshesWith(const MeshVisitFunction& visit, bool ownerThread, bool renderingAvailable)
    {
        if (!renderingAvailable)
            return false;
        std::lock_guard<std::mutex> lock(fMeshMutex);
        return visit ? visit(ownerThread) : true;
    }
    // Takes one level of the pair out of its batch and, with `freeData`, frees
    // its blocks in the backing too. Answers whether the batch held it; an
    // engine without batches holds nothing.
    virtual bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData)
    {
        (void)mesh, (void)instance, (void)level, (void)freeData;
        return false;
    }
    // Gives one level of the pair a place in a batch of `batches` (a node's
    // batch list); answers whether the level now belongs to a batch.
    virtual bool AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool forbidSharing,
                         std::list<Batch*>& batches)
    {
        (void)mesh, (void)instance, (void)level, (void)forbidSharing, (void)batches;
        return false;
    }
    // Queues one object drawn on its own (not in a batch) for the camera.
    virtual bool QueueGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t displayMode, Camera* camera)
    {
        (void)mesh, (void)instance, (void)displayMode, (void)camera;
        return false;
    }
    // The occlusion box of an octree node (centre and half extents) with its
    // GL objects made; null where the engine draws no queries. Freed with
    // FreeOcclusionBox.
    virtual OcclusionQuery* NewOcclusionBox(const double center[3], const double halfSize[3])
    {
        (void)center, (void)halfSize;
        return nullptr;
    }
    virtual void FreeOcclusionBox(OcclusionQuery* box) { (void)box; }
    // The lighting engine's packed lights, borrowed until the next call;
    // `several`: more than one lit instance was counted.
    // Rewrites the stacking value of one mesh (by index in the display
    // mode's class) in its batch's vertex store; false without such a mesh.
    virtual bool UpdateStackingOrder(GraphicObject& object, uint16_t displayMode, uint64_t meshIndex)
    {
        (void)object, (void)displayMode, (void)meshIndex;
        return false;
    }
    virtual bool SetLights(const LightList* spot, const LightList* directional, const LightList* point, bool several)
    {
        (void)spot, (void)directional, (void)point, (void)several;
        return true;
    }
    virtual int32_t ClearLights() { return 1; }
    // The lit programs are rebuilt before the next frame draws.
    virtual void RequestShaderReload() {}
    // Draws one frame and answers the number of draw calls it made.
    virtual int32_t Render() { return 0; }

    // The frame operations of the render engine, in its order. An engine
    // without frames (a test double) keeps the defaults: nothing queued,
    // nothing drawn.
    virtual void PushCamera(Camera* camera) { (void)camera; }
    virtual void PopCamera() {}
    // Queues a visible batch for the passes; answers whether it was accepted.
    virtual bool QueueBatch(Batch* batch, int32_t unused, bool capsOnly)
    {
        (void)batch, (void)unused, (void)capsOnly;
        return false;
    }
    // Runs the passes the three flag bytes select; answers the indices drawn.
    virtual int64_t Render(const uint8_t flags[3])
    {
        (void)flags;
        return 0;
    }
    virtual bool AreQueuesEmpty() const { return true; }
    virtual bool RenderBackground() { return false; }
    // Draws a skybox background around `camera`; false when the background
    // is no skybox (then the other backgrounds are tried).
    virtual bool DrawSkybox(Camera& camera)
    {
        (void)camera;
        return false;
    }
    virtual void SetCurrentBackground(BackgroundData* background) { (void)background; }
    virtual BackgroundData* GetCurrentBackground() { return nullptr; }
    virtual void PresentOwnTarget(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t destination)
    {
        (void)x, (void)y, (void)width, (void)height, (void)destination;
    }
    virtual bool SetColorAttachment0(bool enable)
    {
        (void)enable;
        return false;
    }
    virtual FrameBuffer* GetClientFrameBuffer() { return nullptr; }
    virtual ImageTexture* GetClientColorTexture() { return nullptr; }
    virtual void GetClearColor(float color[4]) const { color[0] = color[1] = color[2] = color[3] = 0.0f; }
    virtual void SetClearColor(const float color[4]) { (void)color; }
    virtual double GetClearDepth() const { return 1.0; }
    virtual void SetClearDepth(double depth) { (void)depth; }
    virtual void ClearDepthBuffer() {}
    virtual ImageTexture* GetClientDepthTexture() { return nullptr; }
    virtual void SetClientFBO(int32_t framebuffer, int32_t colorTexture, int32_t depthTexture, int32_t width,
                              int32_t height)
    {
        (void)framebuffer, (void)colorTexture, (void)depthTexture, (void)width, (void)height;
    }
    virtual void BeginFrame(uint16_t flags, bool clearColor) { (void)flags, (void)clearColor; }
    // Brackets a frame: the GL state recorded for the key, then (unless
    // keepCurrent) the engine's defaults on top; the pop restores both.
    virtual void PushGLState(uint16_t key, bool keepCurrent) { (void)key, (void)keepCurrent; }
    virtual void PopGLState(bool keepCurrent) { (void)keepCurrent; }
    // Occlusion queries: the GL objects of a query geometry, the query of one
    // frame and its result.
    virtual void CreateOcclusionQuery(OcclusionQuery& query) { (void)query; }
    virtual void DeleteQuery(uint32_t* name) { (void)name; }
    virtual int32_t DeleteOcclusionQuery(OcclusionQuery& query)
    {
        (void)query;
        return 0;
    }
    virtual uint32_t GetQueryResult(OctNodeCulling& record)
    {
        (void)record;
        return 0;
    }
    virtual bool QueueOcclusionObject(OcclusionQuery* query, uint32_t* name)
    {
        (void)query, (void)name;
        return true;
    }
    // Display settings: screen-space effects (each stored on only where the
    // multi-target framebuffer test passed), 2D colour switches, section caps.
    virtual void SetScreenFilter(bool enable) { (void)enable; }
    virtual void SetAmbientOcclusionEnabled(bool enable) { (void)enable; }
    virtual bool SetAmbientOcclusion(bool enable, double first, double second)
    {
        (void)enable, (void)first, (void)second;
        return false;
    }
    virtual bool SetEdges(bool enable, int16_t creaseAngle, int32_t width)
    {
        (void)enable, (void)creaseAngle, (void)width;
        return false;
    }
    virtual void SetBlackBackground(bool black) { (void)black; }
    virtual void SetBlackAndWhiteOnly(bool only) { (void)only; }
    virtual bool EnableSectionCaps() { return false; }
    virtual bool DisableSectionCaps() { return false; }
    // The cap planes follow the camera on top of the camera stack.
    virtual void UpdateSectionCapClipPlanes() {}
    // The section box (its corners, inward planes, centre and half extents)
    // and the two cap colours the caps are drawn with; false (nothing
    // stored) while there is no section-cap target.
    virtual bool SetSectionCapParameters(const std::vector<std::array<double, 3>>& corners,
                                         const std::vector<std::array<double, 4>>& planes, const double center[3],
                                         const double halfSize[3], const float first[4], const float second[4])
    {
        (void)corners, (void)planes, (void)center, (void)halfSize, (void)first, (void)second;
        return false;
    }
    // The camera that auto-rotating meshes face while it is on top (not
    // owned; the caller keeps it alive until its pop).
    virtual void PushAutoRotatingCamera(const AutoRotatingCamera* camera) { (void)camera; }
    virtual void PopAutoRotatingCamera() {}
    // Restricts the following drawing to the screen region of the crop's
    // fill (answers whether the crop is in force); the pop lifts it and
    // draws the crop's border.
    virtual bool PushScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera)
    {
        (void)crop, (void)instance, (void)camera;
        return false;
    }
    virtual void PopScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera)
    {
        (void)crop, (void)instance, (void)camera;
    }
    // The engine's depth-stencil texture on the current target (cleared on
    // its first push, or on every push of the cleared form).
    virtual void PushDepthStencilTexture() {}
    virtual void PopDepthStencilTexture() {}
    virtual void PushClearedDepthStencilTexture() {}
    virtual void PopClearedDepthStencilTexture() {}
    // The target of transparent and stacked 2D items, cleared once a frame
    // (the fresh form clears it again); the release gives the frame's
    // attachments back.
    virtual void ResolveFrame(const std::vector<DrawList2DData>& items) { (void)items; }
    virtual void ReleaseTarget() {}
    virtual void ResolveFrameFresh(const std::vector<DrawList2DData>& items) { (void)items; }
    virtual void ReleaseTargetAgain() {}
    virtual void ClearRenderQueues() {}
    // Draws the shadows the scene casts on the ground plane (after the
    // opaque pass); false when the ground plane is off or nothing was drawn.
    virtual bool RenderGroundShadows() { return false; }
    // The size of a point in pixels (the texture-resolution steps scale with it).
    virtual double PointSize() const { return 1.0; }
    virtual void ClearTransparentQueues() {}
    virtual void PushTransparentQueues() {}
    virtual void PopTransparentQueues() {}
    // While the top is true a frame writes depth only.
    virtual void PushDepthRender(bool depthOnly) { (void)depthOnly; }
    virtual void PopDepthRender() {}
    virtual bool IsDepthRender() const { return false; }
    virtual void PushQueueClearing(bool clear) { (void)clear; }
    virtual void PopQueueClearing() {}
    // The base pair that every polygon offset adds to what it is given.
    virtual void SetBasePolygonOffset(float factor, float units) { (void)factor, (void)units; }
    virtual void GetBasePolygonOffset(float pair[2]) const { pair[0] = pair[1] = 0.0f; }
    // Fill offset of base + (factor, units), on when either sum is non-zero.
    virtual void SetPolygonOffset(float factor, float units) { (void)factor, (void)units; }

    // What the frame entry hands on before each frame: the scene's dimming of
    // de-emphasized 2D objects (clamped to [0, 1]; answers the stored
    // factor), the point size of its options, the frame's shading options
    // and the host's tile description for the screen-space effects (the
    // whole-image size changes only with `wholeImage`).
    virtual float SetPlanarDimming(float factor) { return factor; }
    virtual void SetPointSize(double size) { (void)size; }
    virtual void SetShadingOptions(const RenderOptions& options) { (void)options; }
    virtual void SetEffectViewport(const double viewport[4], int32_t tileWidth, int32_t tileHeight,
                                   int32_t tileColumn, int32_t tileRow, int32_t tileColumns, int32_t tileRows,
                                   bool wholeImage)
    {
        (void)viewport, (void)tileWidth, (void)tileHeight, (void)tileColumn, (void)tileRow, (void)tileColumns,
            (void)tileRows, (void)wholeImage;
    }
    // Immediate drawing of single instances over a drawn frame (the dynamic
    // objects): the begin sets up the lights and answers how many GL lights
    // it enabled, which each draw and the end are given back.
    virtual int32_t BeginFixedFunction() { return 0; }
    virtual void DrawFixedFunction(GraphicObject& object, InstanceMetaData& instance, uint16_t flags, Camera& camera,
                                   int32_t lights, uint8_t option)
    {
        (void)object, (void)instance, (void)flags, (void)camera, (void)lights, (void)option;
    }
    virtual void EndFixedFunction(int32_t lights) { (void)lights; }
    // The look of instances drawn that way whose highlight code (bits 0x1F8
    // of their flags) is `key`: lines in `line` and widened by `widening`,
    // faces in `fill`. A second call for a key replaces its entry.
    virtual void SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4], float widening)
    {
        (void)key, (void)line, (void)fill, (void)widening;
    }

    // The debug views a frame ends with: the frame's depth for `camera`, and
    // the depth of one shadow map, by its running number over every light
    // frustum of the shadow manager (-1: none).
    // The frame's pass steps the geometry engine runs (see RenderEngine).
    // Whether nothing is queued for the pass flags: an engine that keeps
    // no queues of its own is asked to draw whenever a step is selected.
    virtual bool HasNothingToRender(const uint8_t flags[3]) const
    {
        return flags[0] == 0 && flags[1] == 0 && flags[2] == 0;
    }
    virtual int64_t RenderFiltered(uint64_t key, const uint8_t flags[3])
    {
        (void)key;
        return Render(flags);
    }
    virtual bool DrawHorizon() { return false; }
    virtual void ClearPlanarQueues() {}
    // Empties the two crop lists (normal and de-emphasized).
    virtual void ClearCropDrawLists() {}
    virtual void PushLineSmoothing(bool on) { (void)on; }
    virtual void PopLineSmoothing() {}
    virtual void BeginAlternateTarget() {}
    virtual void EndAlternateTarget() {}
    virtual void BindOutputFrameBuffer(bool keepLevel) { (void)keepLevel; }
    // Leaves no program bound, so that the client draws with GL's own state.
    virtual void ReleaseProgram() {}
    virtual void RenderPostProcessing(bool edges, bool antiAliasing, bool occlusion)
    {
        (void)edges, (void)antiAliasing, (void)occlusion;
    }

    virtual void ShowFrameDepth(const Camera& camera) { (void)camera; }
    virtual void ShowShadowMapDepth(int64_t lightFrustum) { (void)lightFrustum; }
    // The red square of a recent failed check, bottom left.
    virtual void ShowAssertGraphic() {}
private:
    std::mutex fMeshMutex;
};

}  // namespace Quorv
