#pragma once
// Resolution of the GL entry points above OpenGL 1.1 through GLEW, run once
// the engine's context is current.

namespace Quorv::GL {

struct EntryPointLoad {
    bool loaded = false;         // the entry points the layer calls are resolved
    unsigned glewAnswer = 0;     // what glewInit answered
};

// Calls glewInit on the current context. GLEW built for GLX answers
// GLEW_ERROR_NO_GLX_DISPLAY (4) under an EGL context although it resolved the
// GL entry points (its window-system step failed, not the GL one); that answer
// counts as loaded when the core entry points the layer needs are present.
EntryPointLoad LoadEntryPoints();

}  // namespace Quorv::GL
