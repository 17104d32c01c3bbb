#pragma once
// The render engine as the GL layer reaches it through Systems: its GL state
// manager, its video-memory byte total and its program table. The render
// engine implements it.

#include <cstdint>

namespace Quorv {

class GLStateMgr;
class ShaderMgr;

class IRenderEngine {
public:
    virtual ~IRenderEngine() = default;
    virtual GLStateMgr* GetGLStateMgr() = 0;
    // Bytes of textures and buffers the engine has in video memory.
    virtual int64_t* GetVideoMemoryTotal() = 0;
    // The engine's program table; null for an engine that draws without one.
    virtual ShaderMgr* GetShaderMgr() { return nullptr; }
};

}  // namespace Quorv
