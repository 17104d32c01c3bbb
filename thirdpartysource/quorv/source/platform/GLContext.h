#pragma once
// The graphics module's context layer: what the GL layer asks of the window
// system. On this platform GL contexts are EGL contexts; the headless ones
// run on Mesa's surfaceless platform (software rendering, no display).

#include <memory>
#include <string>

namespace Quorv::Platform {

// The GL context current on the calling thread, or null.
void* GetCurrentContext();

// Keeps the calling thread's current context (with its surfaces) and makes
// it current again when the scope ends.
class CurrentContextKeeper {
public:
    CurrentContextKeeper();
    ~CurrentContextKeeper();
    CurrentContextKeeper(const CurrentContextKeeper&) = delete;
    CurrentContextKeeper& operator=(const CurrentContextKeeper&) = delete;

private:
    void* fDisplay;
    void* fDraw;
    void* fRead;
    void* fContext;
};

// A compatibility-profile OpenGL context without a window, with a small
// pbuffer as its default framebuffer (RGBA8, 24-bit depth, 8-bit stencil).
// A context made with `share` shares its objects with that one, as the host's
// background context shares the main one.
class HeadlessGLContext {
public:
    // Answers null (with the reason in `error`) when no context can be made.
    static std::unique_ptr<HeadlessGLContext> Create(std::string* error = nullptr,
                                                     const HeadlessGLContext* share = nullptr,
                                                     int width = 64, int height = 64);
    ~HeadlessGLContext();

    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Make this context current on the calling thread / release it.
    bool MakeCurrent() const;
    static bool ReleaseCurrent();

    void* Handle() const { return fContext; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }

private:
    HeadlessGLContext() = default;
    void* fDisplay = nullptr;
    void* fConfig = nullptr;
    void* fContext = nullptr;
    void* fSurface = nullptr;
    int fWidth = 0;
    int fHeight = 0;
};

}  // namespace Quorv::Platform
