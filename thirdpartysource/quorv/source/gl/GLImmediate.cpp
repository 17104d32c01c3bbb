// Immediate-mode wrappers.
#include "gl/GLWrappers.h"

namespace Quorv::GL {

BeginError Begin(BeginMode mode)
{
    QUORV_GL_SCOPE("Quorv::GL::Begin");
    glBegin(ToGL(mode));
    // SUCCESS is returned whatever GL did with the call; a GL error shows only through the scope,
    // while logGLErrors is on.
    return BeginError::SUCCESS;
}

EndError End()
{
    QUORV_GL_SCOPE("Quorv::GL::End");
    glEnd();
    return EndError::SUCCESS;
}

// Vertex2f goes through the generic Vertex, which opens a second scope.
VertexError Vertex2f(GLfloat x, GLfloat y)
{
    QUORV_GL_SCOPE("Quorv::GL::Vertex2f");
    Vertex(x, y, glVertex2f);
    return VertexError::SUCCESS;
}

// These lists must use the parameter names that the QUORV_GL_ARGS_n macros declare, as the two
// meet in one function.
#define QUORV_GL_CALL_ARGS_2 x, y
#define QUORV_GL_CALL_ARGS_3 x, y, z
#define QUORV_GL_CALL_ARGS_4 x, y, z, w
// Pointer form: n=3, t=f, T=GLfloat gives Vertex3fv, which is logged as "Quorv::GL::Vertex3fv" and
// lets GL read three floats from v.
#define QUORV_GL_VERTEX_BODY(n, t, T)                             \
    VertexError Vertex##n##t##v(const T* v)                       \
    {                                                             \
        QUORV_GL_SCOPE("Quorv::GL::Vertex" #n #t "v");            \
        glVertex##n##t##v(v);                                     \
        return VertexError::SUCCESS;                              \
    }
// Scalar and pointer form together. The count n also picks the lists, so n=2 declares through
// QUORV_GL_ARGS_2 and calls with x, y.
#define QUORV_GL_VERTEX_FORMS(n, t, T)                            \
    VertexError Vertex##n##t(QUORV_GL_ARGS_##n(T))                \
    {                                                             \
        QUORV_GL_SCOPE("Quorv::GL::Vertex" #n #t);                \
        glVertex##n##t(QUORV_GL_CALL_ARGS_##n);                   \
        return VertexError::SUCCESS;                              \
    }                                                             \
    QUORV_GL_VERTEX_BODY(n, t, T)
// The color wrappers return void, so a caller has no status value to test.
#define QUORV_GL_COLOR_FORMS(n, t, T)                             \
    void Color##n##t(QUORV_GL_ARGS_##n(T))                        \
    {                                                             \
        QUORV_GL_SCOPE("Quorv::GL::Color" #n #t);                 \
        glColor##n##t(QUORV_GL_CALL_ARGS_##n);                    \
    }                                                             \
    void Color##n##t##v(const T* v)                               \
    {                                                             \
        QUORV_GL_SCOPE("Quorv::GL::Color" #n #t "v");             \
        glColor##n##t##v(v);                                      \
    }

// Defines the pointer form alone, which leaves room for a scalar form written separately, as
// Vertex2f is above.
#define QUORV_GL_VERTEX_GENERIC_FORMS(n, t, T) QUORV_GL_VERTEX_BODY(n, t, T)
#include "gl/GLImmediateForms.def"

}  // namespace Quorv::GL
