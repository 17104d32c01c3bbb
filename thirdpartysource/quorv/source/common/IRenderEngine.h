#pragma once
// The render engine as the GL layer reaches it through Systems: its GL state
// manager and its video-memory byte total. The render engine implements it.

#include <cstdint>

namespace Quorv {

class GLStateMgr;

class IRenderEngine {
public:
    virtual ~IRenderEngine() = default;
    virtual GLStateMgr* GetGLStateMgr() = 0;
    // Bytes of textures and buffers the engine has in video memory.
    virtual int64_t* GetVideoMemoryTotal() = 0;
};

}  // namespace Quorv
