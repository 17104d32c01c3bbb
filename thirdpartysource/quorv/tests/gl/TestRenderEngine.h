#pragma once
// The render-engine services an image texture reaches through its owner: a
// GL state manager and a video-memory total.
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "gl/GLStateMgr.h"

#include <memory>

namespace QuorvTest {

class TestRenderEngine : public Quorv::IRenderEngine {
public:
    TestRenderEngine() : states(std::make_unique<Quorv::GLStateMgr>())
    {
        systems.SetRenderEngine(this);
        states->LoadState(Quorv::SnapshotKey(0));
    }
    Quorv::GLStateMgr* GetGLStateMgr() override { return states.get(); }
    uint64_t* GetVramBytesCounter() override { return &videoMemory; }

    Quorv::Systems systems;
    std::unique_ptr<Quorv::GLStateMgr> states;
    uint64_t videoMemory = 0;
};

// Sets the module's advanced-path flag for one test, and the settings a
// render engine's capability detection reads so that one made meanwhile
// keeps that path, and restores them.
class AdvancedPath {
public:
    explicit AdvancedPath(bool on);
    ~AdvancedPath();

private:
    int32_t fSaved;
    bool fSavedMesa;
    bool fSavedBasic;
};

}  // namespace QuorvTest
