#pragma once
// A driver that offers more framebuffer targets than this machine's software
// renderer (it reports 8 draw buffers and 8 colour attachments), so that the
// layer's limits above 16 can be seen at work.

#include "gl/GLHeaders.h"

namespace QuorvTest {

// For its lifetime the context answers GL_MAX_DRAW_BUFFERS and
// GL_MAX_COLOR_ATTACHMENTS with the given numbers; every other query, and
// every query afterwards, is the driver's own. Nothing is created with these
// numbers, so only what reads the limits may run meanwhile.
class ReportedFramebufferLimits {
public:
    ReportedFramebufferLimits(GLint drawBuffers, GLint colorAttachments);
    ~ReportedFramebufferLimits();
    ReportedFramebufferLimits(const ReportedFramebufferLimits&) = delete;
    ReportedFramebufferLimits& operator=(const ReportedFramebufferLimits&) = delete;
};

}  // namespace QuorvTest
