#pragma once
// The GL layer's two module-wide switches. Both are false after loading;
// DebugSettings::BeginLogging and StopLogging set them.

namespace Quorv::GL {

// Run the checking scope (context and GL error state) around every wrapper.
extern bool logGLErrors;
// Count every wrapper call, record the call stream, keep frame statistics.
extern bool logGLCalls;

}  // namespace Quorv::GL
