// Capability, state, clear and query wrappers.
#include "gl/GLWrappers.h"

#include "platform/GLContext.h"

namespace Quorv::GL {

// Translates typed arguments into GL enums and forwards them to the GL calls for capabilities,
// render state, clears, state reads and queries. The functions keep nothing themselves: what they
// change lives in the GL context, so one must be current. The SUCCESS codes are constants and not
// results read back from GL; the GL error flag is read through GetError. A state changed directly
// through these calls bypasses the GLStateMgr stacks, so a later setter may compare with an
// outdated top and skip its GL call.
EnableError Enable(Capability cap)
{
    QUORV_GL_SCOPE("Quorv::GL::Enable");
    glEnable(ToGL(cap));
    return EnableError::SUCCESS;
}

DisableError Disable(Capability cap)
{
    QUORV_GL_SCOPE("Quorv::GL::Disable");
    glDisable(ToGL(cap));
    return DisableError::SUCCESS;
}

DisableIndexedError DisableIndexed(Capability cap, uint32_t index)
{
    QUORV_GL_SCOPE("Quorv::GL::DisableIndexed");
    glDisableIndexedEXT(ToGL(cap), index);
    return DisableIndexedError::SUCCESS;
}

// Same effect as DisableIndexed, but through the core entry point instead of the EXT one; both
// share an error type. For blending, index picks a draw buffer and the other buffers keep their
// setting.
DisableIndexedError Disablei(Capability cap, uint32_t index)
{
    QUORV_GL_SCOPE("Quorv::GL::Disablei");
    glDisablei(ToGL(cap), index);
    return DisableIndexedError::SUCCESS;
}

// glGetError clears the flag it returns, so asking twice does not give the same error twice.
GLError GetError()
{
    static constexpr char kName[] = "Quorv::GL::GetError";
    LogCall(kName);
    // Without a current context glGetError has no meaningful answer, so UNKNOWN is returned before
    // it is called.
    if (!VERIFYMSG(kName, __LINE__, Platform::GetCurrentContext() != nullptr, "gl context not set"))
        return GLError::UNKNOWN;
    return ToGLError(glGetError());
}

bool IsEnabled(IsEnabledCapability cap, IsEnabledError& error)
{
    QUORV_GL_SCOPE("Quorv::GL::IsEnabled");
    error = IsEnabledError::SUCCESS;
    return glIsEnabled(ToGL(cap)) != GL_FALSE;
}

bool IsEnabled(IsEnabledCapability cap)
{
    IsEnabledError error;
    return IsEnabled(cap, error);
}

HintError Hint(HintTarget target, HintMode mode)
{
    QUORV_GL_SCOPE("Quorv::GL::Hint");
    glHint(ToGL(target), ToGL(mode));
    return HintError::SUCCESS;
}

FinishError Finish()
{
    QUORV_GL_SCOPE("Quorv::GL::Finish");
    glFinish();
    return FinishError::SUCCESS;
}

// Returns without waiting for the GPU, unlike Finish, which blocks until the issued commands are
// complete.
int Flush()
{
    QUORV_GL_SCOPE("Quorv::GL::Flush");
    glFlush();
    return 0;
}

// One factor pair serves colour and alpha: (ONE, ZERO) acts like BlendFuncSeparate(ONE, ZERO, ONE,
// ZERO).
BlendFuncError BlendFunc(BlendFactor source, BlendFactor destination)
{
    QUORV_GL_SCOPE("Quorv::GL::BlendFunc");
    glBlendFunc(ToGL(source), ToGL(destination));
    return BlendFuncError::SUCCESS;
}

BlendFuncSeparateError BlendFuncSeparate(BlendFactor sourceRGB, BlendFactor destinationRGB,
                                         BlendFactor sourceAlpha, BlendFactor destinationAlpha)
{
    QUORV_GL_SCOPE("Quorv::GL::BlendFuncSeparate");
    glBlendFuncSeparate(ToGL(sourceRGB), ToGL(destinationRGB), ToGL(sourceAlpha), ToGL(destinationAlpha));
    return BlendFuncSeparateError::SUCCESS;
}

DepthFuncError DepthFunc(CompareFunc func)
{
    QUORV_GL_SCOPE("Quorv::GL::DepthFunc");
    glDepthFunc(ToGL(func));
    return DepthFuncError::SUCCESS;
}

DepthMaskError DepthMask(bool flag)
{
    QUORV_GL_SCOPE("Quorv::GL::DepthMask");
    glDepthMask(flag ? GL_TRUE : GL_FALSE);
    return DepthMaskError::SUCCESS;
}

// The mask is applied to both the reference and the stored value before they are compared, and
// does not limit stencil writes. With reference 3, mask 1 and a stored 5, both sides become 1, so
// an equality test passes.
StencilFuncError StencilFunc(CompareFunc func, int32_t reference, uint32_t mask)
{
    QUORV_GL_SCOPE("Quorv::GL::StencilFunc");
    glStencilFunc(ToGL(func), reference, mask);
    return StencilFuncError::SUCCESS;
}

// The order of the arguments matters: stencil test failed, stencil passed but depth failed, both
// passed. The last also applies when the depth test is off.
StencilOpError StencilOp(StencilAction stencilFail, StencilAction depthFail, StencilAction depthPass)
{
    QUORV_GL_SCOPE("Quorv::GL::StencilOp");
    glStencilOp(ToGL(stencilFail), ToGL(depthFail), ToGL(depthPass));
    return StencilOpError::SUCCESS;
}

ColorMaskError ColorMask(bool red, bool green, bool blue, bool alpha)
{
    QUORV_GL_SCOPE("Quorv::GL::ColorMask");
    glColorMask(red ? GL_TRUE : GL_FALSE, green ? GL_TRUE : GL_FALSE, blue ? GL_TRUE : GL_FALSE,
                alpha ? GL_TRUE : GL_FALSE);
    return ColorMaskError::SUCCESS;
}

CullFaceError CullFace(Face mode)
{
    QUORV_GL_SCOPE("Quorv::GL::CullFace");
    glCullFace(ToGL(mode));
    return CullFaceError::SUCCESS;
}

PolygonModeError PolygonMode(Face face, PolygonFillMode mode)
{
    QUORV_GL_SCOPE("Quorv::GL::PolygonMode");
    glPolygonMode(ToGL(face), ToGL(mode));
    return PolygonModeError::SUCCESS;
}

PolygonOffsetError PolygonOffset(float factor, float units)
{
    QUORV_GL_SCOPE("Quorv::GL::PolygonOffset");
    glPolygonOffset(factor, units);
    return PolygonOffsetError::SUCCESS;
}

LineWidthError LineWidth(float width)
{
    QUORV_GL_SCOPE("Quorv::GL::LineWidth");
    glLineWidth(width);
    return LineWidthError::SUCCESS;
}

ViewportError Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    QUORV_GL_SCOPE("Quorv::GL::Viewport");
    glViewport(x, y, width, height);
    return ViewportError::SUCCESS;
}

// The write masks and the scissor apply to clears too: after DepthMask(false), a depth clear
// leaves the depth buffer unchanged.
ClearError Clear(ClearMask mask)
{
    QUORV_GL_SCOPE("Quorv::GL::Clear");
    glClear(ClearMaskToGL(mask));
    return ClearError::SUCCESS;
}

// Leaves the stencil buffer alone; a pass that needs it cleared must name it in the mask overload.
ClearError Clear()
{
    return Clear(kClearColor | kClearDepth);
}

ClearColorError ClearColor(float red, float green, float blue, float alpha)
{
    QUORV_GL_SCOPE("Quorv::GL::ClearColor");
    glClearColor(red, green, blue, alpha);
    return ClearColorError::SUCCESS;
}

ClearDepthError ClearDepth(double depth)
{
    QUORV_GL_SCOPE("Quorv::GL::ClearDepth");
    glClearDepth(depth);
    return ClearDepthError::SUCCESS;
}

ClearStencilError ClearStencil(int32_t value)
{
    QUORV_GL_SCOPE("Quorv::GL::ClearStencil");
    glClearStencil(value);
    return ClearStencilError::SUCCESS;
}

std::string GetString(StringName name, GetStringError& error)
{
    QUORV_GL_SCOPE("Quorv::GL::GetString");
    error = GetStringError::SUCCESS;
    const GLubyte* text = glGetString(ToGL(name));
    // glGetString returns null on failure, and building a std::string from null is undefined, so
    // that case becomes an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string GetString(StringName name)
{
    GetStringError error;
    return GetString(name, error);
}

bool GetBooleanv(GetParameter parameter, GLboolean* values)
{
    return Get(parameter, values, glGetBooleanv);
}

// The array must have room for what the parameter yields, for example four integers for the
// viewport.
bool GetIntegerv(GetParameter parameter, GLint* values)
{
    return Get(parameter, values, glGetIntegerv);
}

bool GetFloatv(GetParameter parameter, GLfloat* values)
{
    return Get(parameter, values, glGetFloatv);
}

bool GetDoublev(GetParameter parameter, GLdouble* values)
{
    return Get(parameter, values, glGetDoublev);
}

GenQueriesError GenQueries(int32_t count, uint32_t* names)
{
    QUORV_GL_SCOPE("Quorv::GL::GenQueries");
    glGenQueries(count, names);
    return GenQueriesError::SUCCESS;
}

DeleteQueriesError DeleteQueries(int32_t count, const uint32_t* names)
{
    QUORV_GL_SCOPE("Quorv::GL::DeleteQueries");
    glDeleteQueries(count, names);
    return DeleteQueriesError::SUCCESS;
}

// GL allows one active query per target, so EndQuery must come before the next BeginQuery on the
// same target.
BeginQueryError BeginQuery(QueryTarget target, uint32_t name)
{
    QUORV_GL_SCOPE("Quorv::GL::BeginQuery");
    glBeginQuery(ToGL(target), name);
    return BeginQueryError::SUCCESS;
}

EndQueryError EndQuery(QueryTarget target)
{
    QUORV_GL_SCOPE("Quorv::GL::EndQuery");
    glEndQuery(ToGL(target));
    return EndQueryError::SUCCESS;
}

// Asking for the result itself can stall until the GPU has finished the query; asking for its
// availability does not.
GetQueryObjectvError GetQueryObjectuiv(uint32_t name, QueryObjectParameter parameter, GLuint* result)
{
    return GetQueryObjectv(name, parameter, result, glGetQueryObjectuiv);
}

}  // namespace Quorv::GL
