#pragma once
// On-screen diagnostics of the GL layer, drawn over a finished frame with the
// frame's framebuffer and viewport still bound: the failed-check indicator
// and a depth texture view. Each call builds, uses and deletes its own
// program, shaders, buffers and vertex array.

#include "gl/GLHeaders.h"

namespace Quorv::GL {

// A red square at the bottom left (5% of the viewport each way, 2.5% in);
// answers whether GL drew it without an error.
void ShowAssertGraphic();
// The depth texture in the lower-left quarter; perspective depth is
// linearised into grey levels with the near and far distances.
void ShowDepthTexture(GLuint texture, bool perspective, double nearDistance, double farDistance);
// Two translucent squares (alpha 0.25) in clip space at depth 0, drawn with
// the fixed-function matrices set to identity and restored: red from (0.5,
// 0.5) to (1, 1), green from (-1, -1) to (-0.5, -0.5).
void DrawTestOverlay();
// OpenGL ES test entries this GL layer does not support: they only report.
void OpenGLESTest();
void OpenGLESTestOriginal();

}  // namespace Quorv::GL
