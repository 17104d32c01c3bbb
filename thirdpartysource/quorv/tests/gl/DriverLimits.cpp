#include "DriverLimits.h"

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <dlfcn.h>

namespace {

// 0: the driver's own answer.
std::atomic<GLint> gReportedDrawBuffers{0};
std::atomic<GLint> gReportedColorAttachments{0};

using GetIntegervFn = void (*)(GLenum, GLint*);

GetIntegervFn DriversGetIntegerv()
{
    static const GetIntegervFn driver = [] {
        auto found = reinterpret_cast<GetIntegervFn>(dlsym(RTLD_NEXT, "glGetIntegerv"));
        if (found == nullptr) {
            std::fprintf(stderr, "the GL library's glGetIntegerv was not found\n");
            std::abort();
        }
        return found;
    }();
    return driver;
}

}  // namespace

// This test program's glGetIntegerv stands before the GL library's: it asks
// the driver, then answers the two limits as the test set them.
extern "C" void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params)
{
    DriversGetIntegerv()(pname, params);
    if (params == nullptr)
        return;
    const GLint drawBuffers = gReportedDrawBuffers.load();
    const GLint colorAttachments = gReportedColorAttachments.load();
    if (pname == GL_MAX_DRAW_BUFFERS && drawBuffers > 0)
        params[0] = drawBuffers;
    else if (pname == GL_MAX_COLOR_ATTACHMENTS && colorAttachments > 0)
        params[0] = colorAttachments;
}

namespace QuorvTest {

ReportedFramebufferLimits::ReportedFramebufferLimits(GLint drawBuffers, GLint colorAttachments)
{
    gReportedDrawBuffers = drawBuffers;
    gReportedColorAttachments = colorAttachments;
}

ReportedFramebufferLimits::~ReportedFramebufferLimits()
{
    gReportedDrawBuffers = 0;
    gReportedColorAttachments = 0;
}

}  // namespace QuorvTest
