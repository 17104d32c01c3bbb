#pragma once
// Per-call result codes of the GL wrappers, and the two enumerations that
// describe GL itself. Codes are plain return values; a wrapper's GL errors
// are reported by its checking scope, not through its code. Each enumeration
// has a stream output that writes "Enumeration::VALUE" (nothing for a value
// outside the list).

#include <cstdint>
#include <ostream>

namespace Quorv::GL {

#define QUORV_GL_RESULT_BEGIN(E) enum class E : int32_t {
#define QUORV_GL_RESULT_VALUE(E, V) V,
#define QUORV_GL_RESULT_END(E) \
    }                          \
    ;                          \
    std::ostream& operator<<(std::ostream& out, const E& value);
#include "gl/GLErrorCodes.def"
#undef QUORV_GL_RESULT_BEGIN
#undef QUORV_GL_RESULT_VALUE
#undef QUORV_GL_RESULT_END

// Framebuffer completeness; the members carry the GL status values.
enum class FramebufferStatus : int32_t {
    COMPLETE = 0x8CD5,
    INCOMPLETE_ATTACHMENT = 0x8CD6,
    INCOMPLETE_MISSING_ATTACHMENT = 0x8CD7,
    INCOMPLETE_DIMENSIONS = 0x8CD9,
    UNSUPPORTED = 0x8CDD,
};
std::ostream& operator<<(std::ostream& out, const FramebufferStatus& value);

// The values of the GL error flag.
enum class GLError : int32_t {
    NoError,
    INVALID_ENUM,
    INVALID_VALUE,
    INVALID_OPERATION,
    OUT_OF_MEMORY,
    INVALID_FRAMEBUFFER_OPERATION,
    STACK_OVERFLOW,
    STACK_UNDERFLOW,
    TABLE_TOO_LARGE,
    UNKNOWN,
};
std::ostream& operator<<(std::ostream& out, const GLError& value);

// GL_NO_ERROR gives NoError, each listed GL error its namesake, anything else UNKNOWN.
GLError ToGLError(uint32_t glError);

}  // namespace Quorv::GL
