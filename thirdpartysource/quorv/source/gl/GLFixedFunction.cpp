// Fixed-function state wrappers of OpenGL 1.x.
#include "gl/GLWrappers.h"

namespace Quorv::GL {

namespace {
// The clip planes' own table: GL_CLIP_PLANE0 to GL_CLIP_PLANE5.
constexpr GLenum kClipPlanes[6] = {0x3000, 0x3001, 0x3002, 0x3003, 0x3004, 0x3005};
}  // namespace

LoadMatrixError LoadMatrixf(const GLfloat* matrix) { return LoadMatrix(matrix, glLoadMatrixf); }
LoadMatrixError LoadMatrixd(const GLdouble* matrix) { return LoadMatrix(matrix, glLoadMatrixd); }
LightError Lightf(int light, LightParameter pname, GLfloat value) { return Light(light, pname, value, glLightf); }
LightError Lighti(int light, LightParameter pname, GLint value) { return Light(light, pname, value, glLighti); }
LightError Lightfv(int light, LightVectorParameter pname, const GLfloat* values)
{
    return Lightv(light, pname, values, glLightfv);
}
LightError Lightiv(int light, LightVectorParameter pname, const GLint* values)
{
    return Lightv(light, pname, values, glLightiv);
}
LightModelError LightModelf(LightModelParameter pname, GLfloat value) { return LightModel(pname, value, glLightModelf); }
LightModelError LightModeli(LightModelParameter pname, GLint value) { return LightModel(pname, value, glLightModeli); }
LightModelError LightModelfv(LightModelVectorParameter pname, const GLfloat* values)
{
    return LightModelv(pname, values, glLightModelfv);
}
LightModelError LightModeliv(LightModelVectorParameter pname, const GLint* values)
{
    return LightModelv(pname, values, glLightModeliv);
}
MaterialError Materialf(Face face, MaterialParameter pname, GLfloat value)
{
    return Material(face, pname, value, glMaterialf);
}
MaterialError Materiali(Face face, MaterialParameter pname, GLint value)
{
    return Material(face, pname, value, glMateriali);
}
MaterialError Materialfv(Face face, MaterialVectorParameter pname, const GLfloat* values)
{
    return Materialv(face, pname, values, glMaterialfv);
}
MaterialError Materialiv(Face face, MaterialVectorParameter pname, const GLint* values)
{
    return Materialv(face, pname, values, glMaterialiv);
}

MatrixModeError MatrixMode(enum MatrixMode mode)
{
    QUORV_GL_SCOPE("Quorv::GL::MatrixMode");
    glMatrixMode(ToGL(mode));
    return MatrixModeError::SUCCESS;
}

LoadIdentityError LoadIdentity()
{
    QUORV_GL_SCOPE("Quorv::GL::LoadIdentity");
    glLoadIdentity();
    return LoadIdentityError::SUCCESS;
}

PushMatrixError PushMatrix()
{
    QUORV_GL_SCOPE("Quorv::GL::PushMatrix");
    glPushMatrix();
    return PushMatrixError::SUCCESS;
}

PopMatrixError PopMatrix()
{
    QUORV_GL_SCOPE("Quorv::GL::PopMatrix");
    glPopMatrix();
    return PopMatrixError::SUCCESS;
}

PushAttribError PushAttrib(AttribMask mask)
{
    QUORV_GL_SCOPE("Quorv::GL::PushAttrib");
    glPushAttrib(ToGL(mask));
    return PushAttribError::SUCCESS;
}

PopAttribError PopAttrib()
{
    QUORV_GL_SCOPE("Quorv::GL::PopAttrib");
    glPopAttrib();
    return PopAttribError::SUCCESS;
}

PushClientAttribError PushClientAttrib(ClientAttribMask mask)
{
    QUORV_GL_SCOPE("Quorv::GL::PushClientAttrib");
    glPushClientAttrib(ToGL(mask));
    return PushClientAttribError::SUCCESS;
}

PopClientAttribError PopClientAttrib()
{
    QUORV_GL_SCOPE("Quorv::GL::PopClientAttrib");
    glPopClientAttrib();
    return PopClientAttribError::SUCCESS;
}

ShadeModelError ShadeModel(ShadingModel mode)
{
    QUORV_GL_SCOPE("Quorv::GL::ShadeModel");
    glShadeModel(ToGL(mode));
    return ShadeModelError::SUCCESS;
}

ClipPlaneError ClipPlane(enum ClipPlane plane, const GLdouble* equation)
{
    QUORV_GL_SCOPE("Quorv::GL::ClipPlane");
    uint32_t number = static_cast<uint32_t>(plane);
    if (number >= 6)
        return ClipPlaneError::BAD_PLANE;
    glClipPlane(kClipPlanes[number], equation);
    return ClipPlaneError::SUCCESS;
}

GetClipPlaneError GetClipPlane(enum ClipPlane plane, GLdouble* equation)
{
    QUORV_GL_SCOPE("Quorv::GL::GetClipPlane");
    glGetClipPlane(ToGL(plane), equation);
    return GetClipPlaneError::SUCCESS;
}

bool IsClipPlaneEnabled(int plane)
{
    QUORV_GL_SCOPE("Quorv::GL::IsClipPlaneEnabled");
    if (plane >= 6)
        return false;
    return glIsEnabled(GL_CLIP_PLANE0 + plane) != GL_FALSE;
}

EnableClientStateError EnableClientState(ClientArray array)
{
    QUORV_GL_SCOPE("Quorv::GL::EnableClientState");
    glEnableClientState(ToGL(array));
    return EnableClientStateError::SUCCESS;
}

DisableClientStateError DisableClientState(ClientArray array)
{
    QUORV_GL_SCOPE("Quorv::GL::DisableClientState");
    glDisableClientState(ToGL(array));
    return DisableClientStateError::SUCCESS;
}

VertexPointerError VertexPointer(GLint size, VertexType type, GLsizei stride, const void* pointer)
{
    QUORV_GL_SCOPE("Quorv::GL::VertexPointer");
    glVertexPointer(size, ToGL(type), stride, pointer);
    return VertexPointerError::SUCCESS;
}

NormalPointerError NormalPointer(NormalType type, GLsizei stride, const void* pointer)
{
    QUORV_GL_SCOPE("Quorv::GL::NormalPointer");
    glNormalPointer(ToGL(type), stride, pointer);
    return NormalPointerError::SUCCESS;
}

int TexCoordPointer(GLint size, TexCoordType type, GLsizei stride, const void* pointer)
{
    QUORV_GL_SCOPE("Quorv::GL::TexCoordPointer");
    glTexCoordPointer(size, ToGL(type), stride, pointer);
    return 0;
}

LoadIdentityError PushMatrixAndLoadIdentity()
{
    PushMatrix();
    return LoadIdentity();
}

EnableError EnableLight(int light)
{
    QUORV_GL_SCOPE("Quorv::GL::Enable");
    glEnable(GL_LIGHT0 + light);
    return EnableError::SUCCESS;
}

DisableError DisableLight(int light)
{
    QUORV_GL_SCOPE("Quorv::GL::Disable");
    glDisable(GL_LIGHT0 + light);
    return DisableError::SUCCESS;
}

EnableError EnableClipPlane(uint32_t plane)
{
    if (plane > 5)
        return EnableError::BAD_CAPABILITY;
    glEnable(GL_CLIP_PLANE0 + plane);
    return EnableError::SUCCESS;
}

DisableError DisableClipPlane(uint32_t plane)
{
    glDisable(GL_CLIP_PLANE0 + plane);
    return DisableError::SUCCESS;
}

}  // namespace Quorv::GL
