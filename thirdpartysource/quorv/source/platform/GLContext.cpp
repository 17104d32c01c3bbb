/*
 * Makes desktop OpenGL contexts without a window through EGL and switches which context is current
 * on a thread. Creation goes from one process-wide display through a configuration to a context
 * and then its pbuffer; a step that fails yields null and reports why through the optional error
 * string. The finished object owns the context and the surface and destroys both, while the
 * display stays shared. A new context is not current until MakeCurrent is called, and being
 * current concerns the calling thread alone.
 */
#include "platform/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

namespace Quorv::Platform {

namespace {

// One EGL display on the surfaceless platform for the process, initialised once.
EGLDisplay SurfacelessDisplay(std::string* error)
{
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static std::once_flag once;
    // The outcome of the first call stands for the whole process: a failure is not tried again,
    // and threads arriving meanwhile wait until it is settled.
    std::call_once(once, [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            failure = "eglGetPlatformDisplayEXT is not available";
            return;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            failure = "no EGL display on the surfaceless platform";
            return;
        }
        display = d;
    });
    // Copied on every failed call, not just the first, because the lambda that sets the reason
    // runs once.
    if (display == EGL_NO_DISPLAY && error)
        *error = failure;
    return display;
}

}  // namespace

void* GetCurrentContext()
{
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

CurrentContextKeeper::CurrentContextKeeper()
    : fDisplay(eglGetCurrentDisplay()), fDraw(eglGetCurrentSurface(EGL_DRAW)), fRead(eglGetCurrentSurface(EGL_READ)),
      fContext(eglGetCurrentContext())
{
}

CurrentContextKeeper::~CurrentContextKeeper()
{
    // If nothing was current when the scope began, the thread is left with no context, even if the
    // scope made one current.
    if (fDisplay != EGL_NO_DISPLAY && fContext != EGL_NO_CONTEXT) {
        eglBindAPI(EGL_OPENGL_API);
        eglMakeCurrent(fDisplay, fDraw, fRead, fContext);
    } else {
        HeadlessGLContext::ReleaseCurrent();
    }
}

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::Create(std::string* error,
                                                             const HeadlessGLContext* share,
                                                             int width, int height)
{
    EGLDisplay display = SurfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        if (error)
            *error = "desktop OpenGL is not available through EGL";
        return nullptr;
    }
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A search that matches nothing still succeeds, with a count of 0, so both results are tested.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        if (error)
            *error = "no EGL configuration with an RGBA8 pbuffer";
        return nullptr;
    }
    // The fixed-function and immediate-mode entry points need a compatibility profile.
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext shareContext = share ? static_cast<EGLContext>(share->fContext) : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, config, shareContext, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        if (error)
            *error = "eglCreateContext failed";
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        // No HeadlessGLContext owns the context yet, so this path has to destroy it by hand.
        eglDestroyContext(display, context);
        if (error)
            *error = "eglCreatePbufferSurface failed";
        return nullptr;
    }
    std::unique_ptr<HeadlessGLContext> result(new HeadlessGLContext);
    result->fDisplay = display;
    result->fConfig = config;
    result->fContext = context;
    result->fSurface = surface;
    result->fWidth = width;
    result->fHeight = height;
    return result;
}

HeadlessGLContext::~HeadlessGLContext()
{
    // EGL only marks a context for deletion while it is current, so it is released first and the
    // destruction takes effect at once.
    if (eglGetCurrentContext() == fContext)
        ReleaseCurrent();
    eglDestroySurface(fDisplay, fSurface);
    eglDestroyContext(fDisplay, fContext);
}

bool HeadlessGLContext::MakeCurrent() const
{
    return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(fDisplay, fSurface, fSurface, fContext) == EGL_TRUE;
}

bool HeadlessGLContext::ReleaseCurrent()
{
    // With no display current there is nothing to release, which counts as success.
    EGLDisplay display = eglGetCurrentDisplay();
    if (display == EGL_NO_DISPLAY)
        return true;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

}  // namespace Quorv::Platform
