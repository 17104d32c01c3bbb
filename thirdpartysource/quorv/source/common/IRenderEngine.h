#pragma once
// The render engine as the GL layer reaches it through Systems: its GL state
// manager, its video-memory byte total, its program table and the removal of
// a pair's levels. The render engine implements it.

#include <cstdint>
#include <vector>

namespace Quorv {

class GLStateMgr;
class RenderBackings;
struct BackgroundData;
class InstanceMetaData;
class Mesh;
class ShaderMgr;

// One (mesh, instance, detail level) of the frame's render queue, with the
// value the engine core gives it.
struct RenderQueueEntry {
    Mesh* fMesh = nullptr;
    InstanceMetaData* fInstance = nullptr;
    uint64_t fDetailIndex = 0;
    uint64_t fValue = 0;
};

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
    // The background is about to be destroyed: the engine drops it when it is
    // the current one (and a horizon background's slot).
    virtual void ForgetBackground(BackgroundData* background) { (void)background; }
    // The frame's render queue; null for an engine that keeps none.
    virtual std::vector<RenderQueueEntry>* GetRenderQueue() { return nullptr; }
    // The engine's batch backings; null for an engine without them.
    virtual RenderBackings* GetBatchBackings() { return nullptr; }
    // Recovers fragmented buffer memory; this engine's buffers need nothing.
    virtual void Defragment() {}
    // Takes one level of the pair out of its batch and, with `freeData`, frees
    // its blocks in the backing too. Answers whether the batch held it; an
    // engine without batches holds nothing.
    virtual bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData)
    {
        (void)mesh, (void)instance, (void)level, (void)freeData;
        return false;
    }
    // Draws one frame and answers the number of draw calls it made.
    virtual int32_t Render() { return 0; }
};

}  // namespace Quorv
