#pragma once
// What every GL wrapper shares: the checking scope around the GL call, the
// call log and the per-frame statistics. With both switches off a wrapper
// costs three byte tests beyond its GL call.

#include "common/GLSwitches.h"
#include "common/Verify.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quorv::GL {

struct CallStreamEntry {
    std::string name;   // the wrapper's name, or "Group " and a group name
    int32_t depth = 0;  // groupDepth when the entry was added
};

struct FrameStats {
    // Calls per wrapper since the frame began. Keyed by the address of the
    // wrapper's constant name text: each wrapper passes one and the same text.
    std::map<const char*, uint64_t> callCounts;
    std::vector<CallStreamEntry> callStream;
    int32_t groupDepth = 1;
    int32_t multiDrawElementsRanges = 0;
    int32_t multiDrawElementsIndices = 0;

    // Frame bracket of the engine's render call; both act only while logGLCalls is on.
    static void BeginFrame();
    static void EndFrame();
    // Groups of the call stream opened and closed by the render passes.
    static void PushGroup(const char* groupName);
    static void PopGroup();
    // The statistics text that EndFrame writes (the GL call-stream report);
    // the record is left as it is. ToString is the GL layer's name for it.
    static std::string BuildCallStreamReport(const FrameStats& stats);
    static std::string ToString(const FrameStats& stats) { return BuildCallStreamReport(stats); }
};

extern FrameStats frameStats;

// Counts the call and appends it to the call stream (the switch is tested by LogCall).
void RecordCall(const char* name);
// Adds a multi-draw's ranges and indices to the frame's totals.
void RecordMultiDraw(const int32_t* counts, int32_t drawCount);

inline void LogCall(const char* name)
{
    if (logGLCalls)
        RecordCall(name);
}

// Created on entry of every wrapper, destroyed on exit (however it is left):
// with logGLErrors on it checks for a current context and pending GL errors
// before and after the GL call.
class GLScope {
public:
    explicit GLScope(const char* name) : fName(name)
    {
        if (logGLErrors)
            VerifyState("OpenGL error prior to call");
    }
    ~GLScope()
    {
        if (logGLErrors)
            VerifyState("OpenGL error resulting from call");
    }
    GLScope(const GLScope&) = delete;
    GLScope& operator=(const GLScope&) = delete;

    // True when no context is current (reported) or a GL error was pending;
    // drains every pending error.
    bool is_error();
    bool VerifyState(const char* message);

private:
    const char* fName;
};

}  // namespace Quorv::GL

// The wrapper pattern's first two steps under a name text of its own.
#define QUORV_GL_SCOPE_NAMED(nameText)                \
    ::Quorv::GL::GLScope quorvGLScope_(nameText);     \
    ::Quorv::GL::LogCall(nameText)

// The same for a plain wrapper: the name text is a constant of the function.
#define QUORV_GL_SCOPE(nameLiteral)                                \
    static constexpr char kQuorvGLScopeName_[] = nameLiteral;       \
    QUORV_GL_SCOPE_NAMED(kQuorvGLScopeName_)
