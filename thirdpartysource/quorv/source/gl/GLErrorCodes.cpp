#include "gl/GLErrorCodes.h"

namespace Quorv::GL {

#define QUORV_GL_RESULT_BEGIN(E)                              \
    std::ostream& operator<<(std::ostream& out, const E& value) \
    {                                                         \
        switch (value) {
#define QUORV_GL_RESULT_VALUE(E, V) \
    case E::V:                      \
        return out << #E "::" #V;
#define QUORV_GL_RESULT_END(E) \
    }                          \
    return out;                \
    }
#include "gl/GLErrorCodes.def"

QUORV_GL_RESULT_BEGIN(FramebufferStatus)
QUORV_GL_RESULT_VALUE(FramebufferStatus, COMPLETE)
QUORV_GL_RESULT_VALUE(FramebufferStatus, INCOMPLETE_ATTACHMENT)
QUORV_GL_RESULT_VALUE(FramebufferStatus, INCOMPLETE_MISSING_ATTACHMENT)
QUORV_GL_RESULT_VALUE(FramebufferStatus, INCOMPLETE_DIMENSIONS)
QUORV_GL_RESULT_VALUE(FramebufferStatus, UNSUPPORTED)
QUORV_GL_RESULT_END(FramebufferStatus)

QUORV_GL_RESULT_BEGIN(GLError)
QUORV_GL_RESULT_VALUE(GLError, NoError)
QUORV_GL_RESULT_VALUE(GLError, INVALID_ENUM)
QUORV_GL_RESULT_VALUE(GLError, INVALID_VALUE)
QUORV_GL_RESULT_VALUE(GLError, INVALID_OPERATION)
QUORV_GL_RESULT_VALUE(GLError, OUT_OF_MEMORY)
QUORV_GL_RESULT_VALUE(GLError, INVALID_FRAMEBUFFER_OPERATION)
QUORV_GL_RESULT_VALUE(GLError, STACK_OVERFLOW)
QUORV_GL_RESULT_VALUE(GLError, STACK_UNDERFLOW)
QUORV_GL_RESULT_VALUE(GLError, TABLE_TOO_LARGE)
QUORV_GL_RESULT_VALUE(GLError, UNKNOWN)
QUORV_GL_RESULT_END(GLError)

#undef QUORV_GL_RESULT_BEGIN
#undef QUORV_GL_RESULT_VALUE
#undef QUORV_GL_RESULT_END

GLError ToGLError(uint32_t glError)
{
    switch (glError) {
    case 0x0000: return GLError::NoError;
    case 0x0500: return GLError::INVALID_ENUM;
    case 0x0501: return GLError::INVALID_VALUE;
    case 0x0502: return GLError::INVALID_OPERATION;
    case 0x0505: return GLError::OUT_OF_MEMORY;
    case 0x0506: return GLError::INVALID_FRAMEBUFFER_OPERATION;
    case 0x0503: return GLError::STACK_OVERFLOW;
    case 0x0504: return GLError::STACK_UNDERFLOW;
    case 0x8031: return GLError::TABLE_TOO_LARGE;
    default: return GLError::UNKNOWN;
    }
}

}  // namespace Quorv::GL
