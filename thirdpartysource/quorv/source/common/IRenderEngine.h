#pragma once
// The render engine as the GL layer reaches it through Systems: its GL state
// manager, its video-memory byte total, its program table and the removal of
// a pair's levels. The render engine implements it.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "gl/RenderingCapabilities.h"

namespace Quorv {

class Batch;
class BatchBacking;
struct ClipPolyhedron;
struct DrawList2DData;
class FrameBuffer;
class GLStateMgr;
class ImageTexture;
struct Camera;
struct OcclusionQuery;
struct OctNodeCulling;
struct BackgroundData;
class InstanceMetaData;
class GraphicObject;
class Mesh;
struct LightList;
struct ShadingOptions;

// The operations of the render engine in the order of its table of
// operations (the destructor is slot 0; each slot's number is in the margin
// comment). The engine is written in two shares: the frame passes, queues
// and programs, and the engine's own storage, fixed-function path,
// occlusion queries, render targets, settings and reports. A slot carries
// the name of the share that implements its operation, so the name a
// caller reads is the one the implementing code and its notes use; the
// other share's names for those slots are: 6 BeginFixedFunction, 7
// DrawFixedFunction, 8 EndFixedFunction, 10 InsertMesh, 12 PassThrough, 19
// HasNothingToRender, 26 ForgetBackground, 27 GetBackground, 32
// BlitToClient, 36 DeleteOcclusionQuery, 37 ReleaseOcclusionQueryBuffers,
// 38 GetOcclusionQueryResult, 40 to 43 SetEffectTwo, SetEffectThree,
// SetEffectThreeParameters and SetEffectOneParameters, 48 SetBlackAndWhite,
// 56 SetSectionCapParameters, 66 EnableColorAttachment, 67
// GetOutputFrameBuffer, 68 GetColorTexture, 76 GetDepthTexture, 77
// ClearAllQueues, 78 ClearGeometryQueues, 84 ClearCropLists, 87 to 90
// ResolveFrame, ReleaseTarget, ResolveFrameFresh and ReleaseTargetAgain,
// 91/92 BeginAlternateTarget/EndAlternateTarget, 102 VisitMeshesWith, 103
// VisitMeshes, 104 RefreshMesh, 105 ForEachMeshLocked, 107
// DescribeLastMemBlock, 108 ForEachBatchList, 109 EmptyHook3, 110 GetLabel.
// Where the two shares give a slot different operations (49, 56, 102,
// 103), the slot holds the storage share's, and the other share's form
// (the render-data walk, the clip volume by its lists, the mesh-lock
// visits) stands after slot 111.
// The engine's own operations that the table does not list follow slot 111,
// so that they move no slot of the table.
class IRenderEngine {
public:
    using BatchFilter = std::function<bool(const Batch&)>;
    using GeometryFilter = std::function<bool(const Mesh&)>;
    using BackingVisit = std::function<bool(BatchBacking*)>;
    // What an update of every backing is given: a byte that stops the walk
    // when it turns true (null: never) and a job the change handling runs.
    struct BackingUpdate {
        const bool* fCancel = nullptr;
        std::function<void()> fJob;
    };

    virtual ~IRenderEngine() = default;  // 0

    // The frame operations of the render engine. An engine without frames
    // (a test double) keeps the defaults: nothing queued, nothing drawn.
    // The camera and its viewport while it is on top; the pop answers false
    // when no camera was pushed.
    virtual bool PushCamera(Camera* camera)  // 1
    {
        (void)camera;
        return true;
    }
    virtual bool PopCamera() { return false; }  // 2
    // The camera that auto-rotating meshes face while it is on top (not
    // owned; the caller keeps it alive until its pop).
    virtual bool PushAutoRotatingCamera(const Camera* camera) { (void)camera; return true; }  // 3
    virtual bool PopAutoRotatingCamera() { return true; }                                                  // 4
    // Queues one object drawn on its own (not in a batch) for the camera.
    virtual bool QueueGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t displayMode, Camera* camera)  // 5
    {
        (void)mesh, (void)instance, (void)displayMode, (void)camera;
        return false;
    }
    // Immediate drawing of single instances with the fixed-function
    // pipeline (off the shader path, and the dynamic objects over a drawn
    // frame): the set-up prepares the lights and answers how many GL lights
    // it enabled, which each draw and the reset are given back; the option
    // byte of a draw de-emphasizes.
    // Places the lights by `matrix` (the caller's view) and writes how many
    // GL lights were set.
    virtual void SetupFixedFunctionLights(const double matrix[16], int32_t* count)  // 6
    {
        (void)matrix;
        if (count != nullptr)
            *count = 0;
    }
    virtual void RenderFixedFunctionObject(GraphicObject& object, InstanceMetaData& instance, Camera& camera,
                                   uint16_t displayMode, int32_t lights, uint8_t option)  // 7
    {
        (void)object, (void)instance, (void)camera, (void)displayMode, (void)lights, (void)option;
    }
    virtual void ResetFixedFunctionState(int32_t lights) { (void)lights; }  // 8
    // The look of instances drawn that way whose highlight code (bits 0x1F8
    // of their flags) is `key`: lines in `line` and widened by `widening`,
    // faces in `fill`. A second call for a key replaces its entry.
    virtual bool SetFixedFunctionStyle(int32_t key, const float line[4], const float fill[4], float widening)  // 9
    {
        (void)key, (void)line, (void)fill, (void)widening;
        return true;
    }
    // Gives one level of the pair a place in a batch of `batches` (a node's
    // batch list) and storage in a backing of `backings` (null: the list of
    // the mesh's render type and kind); `writer`, when given, replaces the
    // vertex stream writer. Answers whether the level now belongs to a batch.
    virtual bool AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool forbidSharing,
                            std::list<Batch*>& batches, std::vector<BatchBacking*>* backings = nullptr,
                            std::function<void()> writer = {})  // 10
    {
        (void)mesh, (void)instance, (void)level, (void)forbidSharing, (void)batches, (void)backings, (void)writer;
        return false;
    }
    // Rewrites the stacking value of one mesh (by index in the display
    // mode's class) in its batch's vertex store; false without such a mesh.
    virtual bool UpdateStackingOrder(GraphicObject& object, uint16_t displayMode, uint64_t meshIndex)  // 11
    {
        (void)object, (void)displayMode, (void)meshIndex;
        return false;
    }
    // Called after a backing published changes; answers the backing.
    virtual BatchBacking* OnBackingUpdated(BatchBacking* backing, bool changed)  // 12
    {
        (void)changed;
        return backing;
    }
    // Takes every loaded level of the pair out of its batch (final: its
    // storage is freed too, as when the pair leaves the tree for good or its
    // blocks carry an appearance that changed). Answers true.
    virtual bool RemoveMeshFromAllBatches(Mesh& mesh, InstanceMetaData& instance, bool final)  // 13
    {
        (void)mesh, (void)instance, (void)final;
        return true;
    }
    // Takes one level of the pair out of its batch and, with `freeData`, frees
    // its blocks in the backing too. Answers whether the batch held it; an
    // engine without batches holds nothing.
    virtual bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData)  // 14
    {
        (void)mesh, (void)instance, (void)level, (void)freeData;
        return false;
    }
    // Frees every batch slot of the instance's planar meshes (the meshes a
    // crop draws); an engine without batches holds none.
    virtual void RemoveObjectMeshes(GraphicObject& object, InstanceMetaData& instance)  // 15
    {
        (void)object, (void)instance;
    }
    // Queues a visible batch for the passes; answers whether it was accepted.
    virtual bool QueueBatch(Batch* batch, int32_t unused, bool capsOnly)  // 16
    {
        (void)batch, (void)unused, (void)capsOnly;
        return false;
    }
    virtual bool QueueOcclusionObject(OcclusionQuery* query, uint32_t* name)  // 17
    {
        (void)query, (void)name;
        return true;
    }
    // Runs the passes the three flag bytes select; answers the indices drawn.
    virtual int64_t Render(const uint8_t flags[3])  // 18
    {
        (void)flags;
        return 0;
    }
    // Whether every queue the three pass-flag bytes select is empty: an
    // engine that keeps no queues of its own is asked to draw whenever a
    // step is selected.
    virtual bool AreQueuesEmpty(const uint8_t mask[3]) const  // 19
    {
        return mask[0] == 0 && mask[1] == 0 && mask[2] == 0;
    }
    virtual bool RenderBackground(Camera& camera) { (void)camera; return false; }  // 20
    // Draws only what was queued with `key`.
    virtual int64_t RenderFiltered(uint64_t key, const uint8_t flags[3])  // 21
    {
        (void)key;
        return Render(flags);
    }
    // The debug views a frame ends with: the frame's depth for `camera`, and
    // the depth of one light's shadow map, by the light's id in the shadow
    // manager (-1: none).
    virtual void ShowFrameDepth(const Camera& camera) { (void)camera; }             // 22
    virtual void ShowShadowMapDepth(int64_t lightID) { (void)lightID; }  // 23
    // The red square of a recent failed check, bottom left; answers whether
    // it was drawn.
    virtual void ShowAssertGraphic() {}  // 24
    virtual bool SetBackground(BackgroundData* background) { (void)background; return true; }  // 25
    // The background is about to be destroyed: the engine drops it when it is
    // the current one (and a horizon background's slot); answers whether a
    // slot was given back.
    virtual bool RemoveBackground(BackgroundData* background)  // 26
    {
        (void)background;
        return false;
    }
    virtual BackgroundData* GetCurrentBackground() { return nullptr; }  // 27
    // Filters: while a filter is on top, only what it accepts is drawn.
    virtual void PushBatchFilter(BatchFilter filter) { (void)filter; }           // 28
    virtual void PopBatchFilter() {}                                             // 29
    virtual void PushGeometryFilter(GeometryFilter filter) { (void)filter; }     // 30
    virtual void PopGeometryFilter() {}                                          // 31
    // Blits the engine's own target into the default framebuffer's rectangle.
    virtual void PresentOwnTarget(int32_t x, int32_t y, int32_t width, int32_t height)  // 32
    {
        (void)x, (void)y, (void)width, (void)height;
    }
    // Restricts the following drawing to the screen region of the crop's
    // fill (answers whether the crop is in force); the pop lifts it and
    // draws the crop's border.
    virtual bool PushScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera)  // 33
    {
        (void)crop, (void)instance, (void)camera;
        return false;
    }
    virtual void PopScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera)  // 34
    {
        (void)crop, (void)instance, (void)camera;
    }
    // Occlusion queries: the GL objects of a query geometry, the query of one
    // frame and its result.
    virtual void CreateOcclusionQuery(OcclusionQuery& query) { (void)query; }  // 35
    virtual void DeleteQuery(uint32_t* name) { (void)name; }         // 36
    virtual int32_t DeleteOcclusionQuery(OcclusionQuery& query)       // 37
    {
        (void)query;
        return 0;
    }
    virtual uint32_t GetQueryResult(OctNodeCulling& record)  // 38
    {
        (void)record;
        return 0;
    }
    // The point size factor of the frame's options.
    virtual void SetPointSize(double size) { (void)size; }  // 39
    // Display settings: screen-space effects (each stored on only where the
    // multi-target framebuffer test passed).
    virtual void SetScreenFilter(bool enable) { (void)enable; }             // 40
    virtual void SetAmbientOcclusionEnabled(bool enable) { (void)enable; }  // 41
    virtual bool SetAmbientOcclusion(bool enable, double first, double second)  // 42
    {
        (void)enable, (void)first, (void)second;
        return false;
    }
    virtual bool SetEdges(bool enable, int16_t creaseAngle, int32_t width)  // 43
    {
        (void)enable, (void)creaseAngle, (void)width;
        return false;
    }
    virtual void RenderPostProcessing(bool edges, bool antiAliasing, bool occlusion)  // 44
    {
        (void)edges, (void)antiAliasing, (void)occlusion;
    }
    // The host's tile description for the screen-space effects (the
    // whole-image size changes only with `wholeImage`).
    virtual void SetEffectViewport(const double viewport[4], int32_t tileWidth, int32_t tileHeight,
                                   int32_t tileColumn, int32_t tileRow, int32_t tileColumns, int32_t tileRows,
                                   bool wholeImage)  // 45
    {
        (void)viewport, (void)tileWidth, (void)tileHeight, (void)tileColumn, (void)tileRow, (void)tileColumns,
            (void)tileRows, (void)wholeImage;
    }
    // The scene's dimming of de-emphasized 2D objects (clamped to [0, 1];
    // answers the stored factor).
    virtual float SetPlanarDimming(float factor) { return factor; }  // 46
    virtual void SetBlackBackground(bool black) { (void)black; }     // 47
    virtual void SetBlackAndWhiteOnly(bool only) { (void)only; }     // 48
    // Publishes every backing, then gives every placed pair that is not in a
    // batch yet its last level; nothing off the shader path.
    virtual void UpdateBackings(std::map<uint64_t, GraphicObject>& objects) { (void)objects; }  // 49
    // Draws the shadows the scene casts on the ground plane (after the
    // opaque pass); false when the ground plane is off or nothing was drawn.
    virtual bool RenderGroundShadows() { return false; }  // 50
    virtual GLStateMgr* GetGLStateMgr() = 0;              // 51
    // Brackets a frame: the GL state recorded for the key, then (unless
    // keepCurrent) the engine's defaults on top; the pop restores both.
    virtual void PushGLState(uint16_t key, bool keepCurrent) { (void)key, (void)keepCurrent; }  // 52
    virtual void PopGLState(bool keepCurrent) { (void)keepCurrent; }                            // 53
    // The lighting engine's packed lights, borrowed until the next call;
    // `several`: more than one lit instance was counted.
    virtual bool SetLights(const LightList* spot, const LightList* directional, const LightList* point,
                           bool several)  // 54
    {
        (void)spot, (void)directional, (void)point, (void)several;
        return true;
    }
    virtual int32_t ClearLights() { return 1; }  // 55
    // The section box and the two cap colours the caps are drawn with;
    // false (nothing stored) while there is no section-cap target.
    virtual bool SetSectionCapData(const ClipPolyhedron& box, const std::array<float, 4>& first,
                                   const std::array<float, 4>& second)  // 56
    {
        (void)box, (void)first, (void)second;
        return false;
    }
    virtual bool EnableSectionCaps() { return false; }   // 57
    virtual bool DisableSectionCaps() { return false; }  // 58
    // While the top is true a frame writes depth only.
    virtual bool PushDepthRender(bool depthOnly) { (void)depthOnly; return true; }  // 59
    virtual bool PopDepthRender() { return true; }                              // 60
    virtual bool IsDepthRender() const { return false; }               // 61
    virtual void SetClientFBO(int32_t framebuffer, int32_t colorTexture, int32_t depthTexture, int32_t width,
                              int32_t height)  // 62
    {
        (void)framebuffer, (void)colorTexture, (void)depthTexture, (void)width, (void)height;
    }
    virtual void BindOutputFrameBuffer(bool keepLevel) { (void)keepLevel; }  // 63
    // Makes `target` (null: the main framebuffer) current and binds it;
    // answers the GL layer's answer to the binding.
    virtual bool SetRenderTarget(FrameBuffer* target)  // 64
    {
        (void)target;
        return false;
    }
    virtual void BeginFrame(uint16_t flags, bool clearColor) { (void)flags, (void)clearColor; }  // 65
    virtual bool SetColorAttachment0(bool enable)  // 66
    {
        (void)enable;
        return false;
    }
    virtual FrameBuffer* GetClientFrameBuffer() { return nullptr; }     // 67
    virtual ImageTexture* GetClientColorTexture() { return nullptr; }  // 68
    virtual void GetClearColor(float color[4]) const { color[0] = color[1] = color[2] = color[3] = 0.0f; }  // 69
    virtual void SetClearColor(const float color[4]) { (void)color; }  // 70
    // The engine's own clear depth, read in place: it follows SetClearDepth.
    virtual const double* GetClearDepth() const                        // 71
    {
        static const double kFarDepth = 1.0;
        return &kFarDepth;
    }
    virtual void SetClearDepth(double depth) { (void)depth; }          // 72
    virtual void ClearDepthBuffer() {}                                 // 73
    // Draws the horizon background around `camera`; false when there is
    // nothing to draw for it.
    virtual bool DrawHorizon(Camera& camera)  // 74
    {
        (void)camera;
        return false;
    }
    // Draws a skybox background around `camera`; false when the background
    // is no skybox (then the other backgrounds are tried). The two further
    // values go on with the engine to its background manager; the frame
    // step passes the camera alone.
    virtual bool DrawSkybox(Camera& camera, int32_t linkValue1 = 0, int32_t linkValue2 = 0)  // 75
    {
        (void)camera, (void)linkValue1, (void)linkValue2;
        return false;
    }
    virtual ImageTexture* GetClientDepthTexture() { return nullptr; }  // 76
    virtual void ClearRenderQueues() {}                                // 77
    virtual void ClearPlanarQueues() {}                                // 78
    virtual void ClearTransparentQueues() {}                           // 79
    virtual bool PushTransparentQueues() { return true; }               // 80
    virtual bool PopTransparentQueues() { return true; }                // 81
    virtual bool PushLineSmoothing(bool on) { (void)on; return true; }  // 82
    virtual bool PopLineSmoothing() { return true; }                    // 83
    // Empties the two crop lists (normal and de-emphasized).
    virtual void ClearCropDrawLists() {}                     // 84
    virtual bool PushQueueClearing(bool clear) { (void)clear; return true; }  // 85
    virtual bool PopQueueClearing() { return true; }                          // 86
    // The engine's depth-stencil texture on the current target, cleared at
    // its first set-up since the last reset (the fresh form resets first);
    // the release gives the target's own attachments back.
    virtual void PushDepthStencilTexture() {}  // 87
    virtual void PopDepthStencilTexture() {}  // 88
    virtual void PushClearedDepthStencilTexture() {}  // 89
    virtual void PopClearedDepthStencilTexture() {}  // 90
    // While selected the client draws into the engine's colour texture, and
    // the section caps and effects size themselves by the client's.
    virtual void SelectClientColorTexture() {}    // 91
    virtual void ClearColorTextureSelection() {}  // 92
    // Fill offset of base + (factor, units), on when either sum is non-zero.
    virtual bool SetPolygonOffset(float factor, float units) { (void)factor, (void)units; return true; }  // 93
    // The base pair that every polygon offset adds to what it is given.
    virtual void SetBasePolygonOffset(float factor, float units) { (void)factor, (void)units; }  // 94
    // The lit programs are rebuilt before the next frame draws; answers true.
    virtual bool MarkProgramsDirty() { return true; }  // 95
    // Every program again from its sources.
    virtual void ReloadPrograms() {}  // 96
    // The frame's shading options.
    virtual void SetShadingOptions(const ShadingOptions& options) { (void)options; }  // 97
    // The cap planes follow the camera on top of the camera stack.
    virtual void UpdateSectionCapClipPlanes() {}  // 98
    // Bytes of textures and buffers the engine has in video memory.
    virtual uint64_t* GetVramBytesCounter() = 0;  // 99
    // No operation; the geometry engine's idle step passes its busy flag.
    virtual void EmptyHook1(bool busy) { (void)busy; }  // 100
    virtual void EmptyHook2() {}                        // 101
    // UpdateAllBackings with the byte and no job.
    virtual bool RunOnBackings(const bool* cancel)  // 102
    {
        (void)cancel;
        return false;
    }
    // One change-handling step per backing, on the GL thread or off it;
    // answers whether anything was published.
    virtual bool UpdateAllBackings(const BackingUpdate& update)  // 103
    {
        (void)update;
        return false;
    }
    // Readies a backing for drawing (its vertex arrays, its pending
    // changes); answers whether anything was uploaded.
    virtual bool FlushBacking(BatchBacking* backing)  // 104
    {
        (void)backing;
        return false;
    }
    // Lets the frame-rate manager finish its queued jobs, then, under the
    // mesh lock, streams to video memory every level written for drawing
    // and not yet uploaded (vertex arrays made where missing). Answers whether
    // anything was uploaded. An engine without buffers has nothing.
    virtual bool FlushAllBackings()  // 105
    {
        return false;
    }
    // Texts for the console: the backings' buffer memory, the free block at
    // the end of each backing's buffers.
    virtual std::string ReportBufferMemory() { return {}; }     // 106
    virtual std::string GetLastMemBlockReport() { return {}; }  // 107
    // Every batch backing (six groups of four lists, each from its last
    // entry) until the callable answers false.
    virtual void ForEachBatchBacking(const BackingVisit& visit) { (void)visit; }  // 108
    // Recovers fragmented buffer memory; this engine's buffers need nothing.
    virtual void Defragment() {}                               // 109
    virtual std::string GetStatsText() { return {}; }      // 110
    virtual std::string GetStatsTitle() { return {}; }         // 111

    // The frame-rate manager's and the change sets' visits under the mesh
    // lock (VisitMeshesWith wraps the visit and answers VisitMeshes).
    virtual bool VisitMeshesWith(const std::function<bool(bool ownerThread)>& visit)
    {
        return VisitMeshes(visit);
    }
    // Runs `visit` under the mesh lock, telling it whether the caller is the
    // engine's owner thread, and answers its result (an empty callable
    // answers true); false at once without GL rendering. An engine without
    // an owner thread of its own tells the visit it is not on it.
    virtual bool VisitMeshes(const std::function<bool(bool ownerThread)>& visit)
    {
        return VisitMeshesWith(visit, false, ShaderPathInUse());
    }
    // The clip volume as the geometry engine keeps it: its corners, inward
    // planes, centre and half extents, with the two cap colours; false
    // (nothing stored) while there is no section-cap target.
    virtual bool SetSectionCapParameters(const std::vector<std::array<double, 3>>& corners,
                                         const std::vector<std::array<double, 4>>& planes, const double center[3],
                                         const double halfSize[3], const float first[4],
                                         const float second[4])
    {
        (void)corners, (void)planes, (void)center, (void)halfSize, (void)first, (void)second;
        return false;
    }
    // Walks the engine's batch backings and the shown instances of the listed
    // objects with their meshes; nothing off the shader path.
    virtual void GetObjectRenderData(const std::vector<GraphicObject*>& objects) { (void)objects; }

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
    // The engine's data lock: the mesh lock the visits above run under,
    // also held while a level request has a pair's render data created.
    std::mutex& DataLock() { return fMeshMutex; }

private:
    std::mutex fMeshMutex;
};

}  // namespace Quorv
