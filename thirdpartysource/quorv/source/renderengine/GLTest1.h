#pragma once
// The GL smoke test: checks on the current context that it can do what the
// renderer needs (a program of two shaders, buffers, a vertex array, a
// texture, uniforms and one indexed draw). Failures are reported under
// "GLTest1" and the test goes on; it always answers true.

namespace Quorv {

// The two texts it compiles (GLSL ES 1.00).
extern const char* const kGLTest1VertexShader;
extern const char* const kGLTest1FragmentShader;

bool GLTest1();

}  // namespace Quorv
