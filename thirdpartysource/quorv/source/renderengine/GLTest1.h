#pragma once
// The GL smoke test: checks on the current context that it can do what the
// renderer needs (a program of two shaders, buffers, a vertex array, a
// texture, uniforms and one indexed draw). Failures are reported under
// "GLTest1" and the test goes on; it always answers true.

#include <cstdint>
#include <functional>

namespace Quorv {

// The two texts it compiles (GLSL ES 1.00).
extern const char* const kGLTest1VertexShader;
extern const char* const kGLTest1FragmentShader;

bool GLTest1();

// Runs a test in a GL context of its own (32 colour bits RGBA with 8 alpha,
// 24 depth and 8 stencil bits), the caller's context current again
// afterwards. Outcomes: 0 the test answered true, 4 the pixel format could not
// be chosen or set, 5 no context or not made current, 6 the test answered
// false. Any other than 0 reports "TestGLCode failed" and counts a self-test
// failure. Answers whether the outcome is 0; `outcome`, when given, receives it.
bool TestGLCode(const std::function<bool()>& test, int32_t* outcome = nullptr);

// Called by the render engine so that every program with the engine links the
// load-time registration of the GL smoke test for the buffer-manager self-test.
void LinkGLSelfTests();

}  // namespace Quorv
