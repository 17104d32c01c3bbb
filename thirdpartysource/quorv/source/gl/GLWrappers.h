#pragma once
// The checked OpenGL wrappers. Each is named after its GL entry point without
// "gl" and runs the wrapper pattern: checking scope, call log, translation of
// the layer's enumerations, one GL call, per-call result code. A wrapper that
// serves several element types is one generic function that takes the GL
// entry point as its last argument (one name, one counter for all types),
// with typed forwarders carrying GL's suffix.

#include "gl/GLEnums.h"
#include "gl/GLErrorCodes.h"
#include "gl/GLHeaders.h"
#include "gl/GLScope.h"

#include <string>
#include <vector>

namespace Quorv::GL {

// Name texts of the generic wrappers, shared by all their typed instances.
inline constexpr char kNameGet[] = "Quorv::GL::Get";
inline constexpr char kNameGetQueryObjectv[] = "Quorv::GL::GetQueryObjectv";
inline constexpr char kNameLoadMatrix[] = "Quorv::GL::LoadMatrix";
inline constexpr char kNameLight[] = "Quorv::GL::Light";
inline constexpr char kNameLightv[] = "Quorv::GL::Lightv";
inline constexpr char kNameLightModel[] = "Quorv::GL::LightModel";
inline constexpr char kNameLightModelv[] = "Quorv::GL::LightModelv";
inline constexpr char kNameMaterial[] = "Quorv::GL::Material";
inline constexpr char kNameMaterialv[] = "Quorv::GL::Materialv";
inline constexpr char kNameGetUniformv[] = "Quorv::GL::GetUniformv";
inline constexpr char kNameGetVertexAttribv[] = "Quorv::GL::GetVertexAttribv";
inline constexpr char kNameGetTexLevelParameter[] = "Quorv::GL::GetTexLevelParameter";
inline constexpr char kNamePixelStore[] = "Quorv::GL::PixelStore";
inline constexpr char kNameTexParameter[] = "Quorv::GL::TexParameter";
inline constexpr char kNameVertex[] = "Quorv::GL::Vertex";

// ---------------------------------------------------------------------------
// Capability, state, clear and query wrappers

EnableError Enable(Capability cap);
DisableError Disable(Capability cap);
DisableIndexedError DisableIndexed(Capability cap, uint32_t index);
// The same switch through GL 3.0's entry point.
DisableIndexedError Disablei(Capability cap, uint32_t index);
// The oldest pending GL error, taken from GL. Only the context is checked:
// the error checks around a call would take the error before it is read.
GLError GetError();
bool IsEnabled(IsEnabledCapability cap, IsEnabledError& error);
bool IsEnabled(IsEnabledCapability cap);
HintError Hint(HintTarget target, HintMode mode);
FinishError Finish();
int Flush();
BlendFuncError BlendFunc(BlendFactor source, BlendFactor destination);
BlendFuncSeparateError BlendFuncSeparate(BlendFactor sourceRGB, BlendFactor destinationRGB,
                                         BlendFactor sourceAlpha, BlendFactor destinationAlpha);
DepthFuncError DepthFunc(CompareFunc func);
DepthMaskError DepthMask(bool flag);
StencilFuncError StencilFunc(CompareFunc func, int32_t reference, uint32_t mask);
StencilOpError StencilOp(StencilAction stencilFail, StencilAction depthFail, StencilAction depthPass);
ColorMaskError ColorMask(bool red, bool green, bool blue, bool alpha);
CullFaceError CullFace(Face mode);
PolygonModeError PolygonMode(Face face, PolygonFillMode mode);
PolygonOffsetError PolygonOffset(float factor, float units);
LineWidthError LineWidth(float width);
ViewportError Viewport(int32_t x, int32_t y, int32_t width, int32_t height);
ClearError Clear(ClearMask mask);
ClearError Clear();  // colour and depth
ClearColorError ClearColor(float red, float green, float blue, float alpha);
ClearDepthError ClearDepth(double depth);
ClearStencilError ClearStencil(int32_t value);
std::string GetString(StringName name, GetStringError& error);
std::string GetString(StringName name);
GenQueriesError GenQueries(int32_t count, uint32_t* names);
DeleteQueriesError DeleteQueries(int32_t count, const uint32_t* names);
BeginQueryError BeginQuery(QueryTarget target, uint32_t name);
EndQueryError EndQuery(QueryTarget target);

// Corrects the first value of a state query in its element type.
template <typename T>
void CorrectGetValue(GetParameter parameter, T* values)
{
    auto back = [&](auto translate) {
        auto member = translate(static_cast<uint32_t>(static_cast<int32_t>(values[0])));
        values[0] = static_cast<T>(static_cast<int32_t>(member));
    };
    switch (parameter) {
    case GetParameter::MAX_DRAW_BUFFERS:
    case GetParameter::MAX_COLOR_ATTACHMENTS:
        if (values[0] > static_cast<T>(16))
            values[0] = static_cast<T>(16);
        break;
    case GetParameter::MAX_CLIP_PLANES:
        if (values[0] > static_cast<T>(6))
            values[0] = static_cast<T>(6);
        break;
    case GetParameter::STENCIL_FUNC:
    case GetParameter::DEPTH_FUNC:
        back(CompareFuncFromGL);
        break;
    case GetParameter::STENCIL_FAIL:
    case GetParameter::STENCIL_PASS_DEPTH_FAIL:
    case GetParameter::STENCIL_PASS_DEPTH_PASS:
        back(StencilActionFromGL);
        break;
    case GetParameter::BLEND_SRC_RGB:
    case GetParameter::BLEND_DST_RGB:
    case GetParameter::BLEND_SRC_ALPHA:
    case GetParameter::BLEND_DST_ALPHA:
        back(BlendFactorFromGL);
        break;
    case GetParameter::CULL_FACE_MODE:
        back(FaceFromGL);
        break;
    case GetParameter::ACTIVE_TEXTURE:
        values[0] = static_cast<T>(values[0] - static_cast<T>(GL_TEXTURE0));
        break;
    default:
        break;
    }
}

// State query: the entry point for the element type is passed last. Enumeration
// states come back as layer members, the active texture as a unit number, and
// the draw-buffer, attachment and clip-plane limits capped. Always true.
template <typename T, typename Entry>
bool Get(GetParameter parameter, T* values, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameGet);
    entry(ToGL(parameter), values);
    CorrectGetValue(parameter, values);
    return true;
}

bool GetBooleanv(GetParameter parameter, GLboolean* values);
bool GetIntegerv(GetParameter parameter, GLint* values);
bool GetFloatv(GetParameter parameter, GLfloat* values);
bool GetDoublev(GetParameter parameter, GLdouble* values);

template <typename T, typename Entry>
GetQueryObjectvError GetQueryObjectv(uint32_t name, QueryObjectParameter parameter, T* result, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameGetQueryObjectv);
    entry(name, ToGL(parameter), result);
    return GetQueryObjectvError::SUCCESS;
}
GetQueryObjectvError GetQueryObjectuiv(uint32_t name, QueryObjectParameter parameter, GLuint* result);

// ---------------------------------------------------------------------------
// Fixed-function state wrappers

template <typename T, typename Entry>
LoadMatrixError LoadMatrix(const T* matrix, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameLoadMatrix);
    entry(matrix);
    return LoadMatrixError::SUCCESS;
}
template <typename T, typename Entry>
LightError Light(int light, LightParameter pname, T value, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameLight);
    entry(GL_LIGHT0 + light, ToGL(pname), value);
    return LightError::SUCCESS;
}
template <typename T, typename Entry>
LightError Lightv(int light, LightVectorParameter pname, const T* values, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameLightv);
    entry(GL_LIGHT0 + light, ToGL(pname), values);
    return LightError::SUCCESS;
}
template <typename T, typename Entry>
LightModelError LightModel(LightModelParameter pname, T value, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameLightModel);
    entry(ToGL(pname), value);
    return LightModelError::SUCCESS;
}
template <typename T, typename Entry>
LightModelError LightModelv(LightModelVectorParameter pname, const T* values, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameLightModelv);
    entry(ToGL(pname), values);
    return LightModelError::SUCCESS;
}
template <typename T, typename Entry>
MaterialError Material(Face face, MaterialParameter pname, T value, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameMaterial);
    entry(ToGL(face), ToGL(pname), value);
    return MaterialError::SUCCESS;
}
template <typename T, typename Entry>
MaterialError Materialv(Face face, MaterialVectorParameter pname, const T* values, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameMaterialv);
    entry(ToGL(face), ToGL(pname), values);
    return MaterialError::SUCCESS;
}

LoadMatrixError LoadMatrixf(const GLfloat* matrix);
LoadMatrixError LoadMatrixd(const GLdouble* matrix);
LightError Lightf(int light, LightParameter pname, GLfloat value);
LightError Lighti(int light, LightParameter pname, GLint value);
LightError Lightfv(int light, LightVectorParameter pname, const GLfloat* values);
LightError Lightiv(int light, LightVectorParameter pname, const GLint* values);
LightModelError LightModelf(LightModelParameter pname, GLfloat value);
LightModelError LightModeli(LightModelParameter pname, GLint value);
LightModelError LightModelfv(LightModelVectorParameter pname, const GLfloat* values);
LightModelError LightModeliv(LightModelVectorParameter pname, const GLint* values);
MaterialError Materialf(Face face, MaterialParameter pname, GLfloat value);
MaterialError Materiali(Face face, MaterialParameter pname, GLint value);
MaterialError Materialfv(Face face, MaterialVectorParameter pname, const GLfloat* values);
MaterialError Materialiv(Face face, MaterialVectorParameter pname, const GLint* values);

// The operations MatrixMode and ClipPlane share their names with enumerations;
// the parameters name the enumeration types with `enum`.
MatrixModeError MatrixMode(enum MatrixMode mode);
LoadIdentityError LoadIdentity();
PushMatrixError PushMatrix();
PopMatrixError PopMatrix();
PushAttribError PushAttrib(AttribMask mask);
PopAttribError PopAttrib();
PushClientAttribError PushClientAttrib(ClientAttribMask mask);
PopClientAttribError PopClientAttrib();
ShadeModelError ShadeModel(ShadingModel mode);
// Plane numbers 6 and above (negative ones too) answer BAD_PLANE without a GL call.
ClipPlaneError ClipPlane(enum ClipPlane plane, const GLdouble* equation);
GetClipPlaneError GetClipPlane(enum ClipPlane plane, GLdouble* equation);
// Plane numbers 6 and above answer false without a GL call.
bool IsClipPlaneEnabled(int plane);
EnableClientStateError EnableClientState(ClientArray array);
DisableClientStateError DisableClientState(ClientArray array);
VertexPointerError VertexPointer(GLint size, VertexType type, GLsizei stride, const void* pointer);
NormalPointerError NormalPointer(NormalType type, GLsizei stride, const void* pointer);
int TexCoordPointer(GLint size, TexCoordType type, GLsizei stride, const void* pointer);
LoadIdentityError PushMatrixAndLoadIdentity();

// Unguarded clip-plane switches of the state manager: no checks, not counted.
// Fixed-function light `light` (from 0) switched on or off: GL_LIGHT0 plus
// the light number, as the light wrappers take it; checked and counted as
// Enable and Disable.
EnableError EnableLight(int light);
DisableError DisableLight(int light);
EnableError EnableClipPlane(uint32_t plane);   // BAD_CAPABILITY above plane 5
DisableError DisableClipPlane(uint32_t plane);

// ---------------------------------------------------------------------------
// Shader, program and uniform wrappers

GLuint CreateShader(ShaderType type, CreateShaderError& error);
GLuint CreateShader(ShaderType type);
ShaderSourceError ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths);
CompileShaderError CompileShader(GLuint shader);
GetShaderivError GetShaderiv(GLuint shader, ShaderParameter pname, GLint* params);
GetShaderInfoLogError GetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
bool IsShader(GLuint shader, IsShaderError& error);
bool IsShader(GLuint shader);
DeleteShaderError DeleteShader(GLuint shader);

GLuint CreateProgram(CreateProgramError& error);
GLuint CreateProgram();
AttachShaderError AttachShader(GLuint program, GLuint shader);
DetachShaderError DetachShader(GLuint program, GLuint shader);
BindAttribLocationError BindAttribLocation(GLuint program, GLuint index, const GLchar* name);
LinkProgramError LinkProgram(GLuint program);
// Answers as LinkProgram; the outcome is the program's VALIDATE_STATUS.
LinkProgramError ValidateProgram(GLuint program);
UseProgramError UseProgram(GLuint program);
GetProgramivError GetProgramiv(GLuint program, ProgramParameter pname, GLint* params);
GetProgramInfoLogError GetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
GetAttachedShadersError GetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders);
bool IsProgram(GLuint program, IsProgramError& error);
bool IsProgram(GLuint program);
DeleteProgramError DeleteProgram(GLuint program);

GLint GetUniformLocation(GLuint program, const GLchar* name, GetUniformLocationError& error);
GLint GetUniformLocation(GLuint program, const GLchar* name);
GetActiveUniformError GetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length,
                                       GLint* size, UniformType& type, GLchar* name);
// Number of GL types the uniform-type translation holds (20 listed, plus
// every type outside the list that GL reported since).
size_t UniformTypeMapSize();

template <typename T, typename Entry>
GetUniformError GetUniformv(GLuint program, GLint location, T* params, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameGetUniformv);
    entry(program, location, params);
    return GetUniformError::SUCCESS;
}
GetUniformError GetUniformfv(GLuint program, GLint location, GLfloat* params);
GetUniformError GetUniformiv(GLuint program, GLint location, GLint* params);

UniformError Uniform1f(GLint location, GLfloat v0);
UniformError Uniform2f(GLint location, GLfloat v0, GLfloat v1);
UniformError Uniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2);
UniformError Uniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
UniformError Uniform1i(GLint location, GLint v0);
UniformError Uniform2i(GLint location, GLint v0, GLint v1);
UniformError Uniform3i(GLint location, GLint v0, GLint v1, GLint v2);
UniformError Uniform4i(GLint location, GLint v0, GLint v1, GLint v2, GLint v3);
UniformError Uniform1fv(GLint location, GLsizei count, const GLfloat* value);
UniformError Uniform2fv(GLint location, GLsizei count, const GLfloat* value);
UniformError Uniform3fv(GLint location, GLsizei count, const GLfloat* value);
UniformError Uniform4fv(GLint location, GLsizei count, const GLfloat* value);
UniformError Uniform1iv(GLint location, GLsizei count, const GLint* value);
UniformError Uniform2iv(GLint location, GLsizei count, const GLint* value);
UniformError Uniform3iv(GLint location, GLsizei count, const GLint* value);
UniformError Uniform4iv(GLint location, GLsizei count, const GLint* value);
UniformError UniformMatrix2fv(GLint location, GLsizei count, bool transpose, const GLfloat* value);
UniformError UniformMatrix3fv(GLint location, GLsizei count, bool transpose, const GLfloat* value);
UniformError UniformMatrix4fv(GLint location, GLsizei count, bool transpose, const GLfloat* value);

GLint GetAttribLocation(GLuint program, const GLchar* name, GetAttribLocationError& error);
GLint GetAttribLocation(GLuint program, const GLchar* name);
EnableVertexAttribArrayError EnableVertexAttribArray(GLuint index);
VertexAttribPointerError VertexAttribPointer(GLuint index, GLint size, VertexAttribType type, bool normalized,
                                             GLsizei stride, const void* pointer);
template <typename T, typename Entry>
GetVertexAttribvError GetVertexAttribv(GLuint index, VertexAttribParameter pname, T* params, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameGetVertexAttribv);
    entry(index, ToGL(pname), params);
    return GetVertexAttribvError::SUCCESS;
}
GetVertexAttribvError GetVertexAttribdv(GLuint index, VertexAttribParameter pname, GLdouble* params);
GetVertexAttribvError GetVertexAttribfv(GLuint index, VertexAttribParameter pname, GLfloat* params);
GetVertexAttribvError GetVertexAttribiv(GLuint index, VertexAttribParameter pname, GLint* params);

// ---------------------------------------------------------------------------
// Buffer, vertex-array and draw wrappers

BindBufferError BindBuffer(BufferTarget target, GLuint buffer);
BufferDataError BufferData(BufferTarget target, GLsizeiptr size, const void* data, BufferUsage usage);
BufferSubDataError BufferSubData(BufferTarget target, GLintptr offset, GLsizeiptr size, const void* data);
GetBufferSubDataError GetBufferSubData(BufferTarget target, GLintptr offset, GLsizeiptr size, void* data);
GetBufferParameterivError GetBufferParameteriv(BufferTarget target, BufferParameter pname, GLint* params);
GenBuffersError GenBuffers(GLsizei n, GLuint* buffers);
DeleteBuffersError DeleteBuffers(GLsizei n, const GLuint* buffers);
bool IsBuffer(GLuint buffer, IsBufferError* error);
bool IsBuffer(GLuint buffer);
void* MapBuffer(BufferTarget target, BufferAccess access, MapBufferError* error);
void* MapBuffer(BufferTarget target, BufferAccess access);
void* MapBufferRange(BufferTarget target, GLintptr offset, GLsizeiptr length, MapBufferAccess access, int* error);
void* MapBufferRange(BufferTarget target, GLintptr offset, GLsizeiptr length, MapBufferAccess access);
UnmapBufferError UnmapBuffer(BufferTarget target);
GenVertexArraysError GenVertexArrays(GLsizei n, GLuint* arrays);
DeleteVertexArraysError DeleteVertexArrays(GLsizei n, const GLuint* arrays);
BindVertexArrayError BindVertexArray(GLuint array);
bool IsVertexArray(GLuint array, IsVertexArrayError* error);
bool IsVertexArray(GLuint array);
DrawArraysError DrawArrays(PrimitiveMode mode, GLint first, GLsizei count);
DrawElementsError DrawElements(PrimitiveMode mode, GLsizei count, IndexType type, const void* indices);
int MultiDrawArrays(PrimitiveMode mode, const GLint* first, const GLsizei* count, GLsizei drawcount);
// Adds the ranges and their index counts to the frame statistics (whether
// logging is on or not) before the GL call.
MultiDrawElementsError MultiDrawElements(PrimitiveMode mode, const GLsizei* count, IndexType type,
                                         const void* const* indices, GLsizei drawcount);

// ---------------------------------------------------------------------------
// Texture, framebuffer and pixel-transfer wrappers

ActiveTextureError ActiveTexture(int unit);
// The unit the client texture-coordinate array settings address.
ActiveTextureError ClientActiveTexture(int unit);
BindTextureError BindTexture(TextureTarget target, GLuint texture);
GenTexturesError GenTextures(GLsizei n, GLuint* textures);
DeleteTexturesError DeleteTextures(GLsizei n, const GLuint* textures);
bool IsTexture(GLuint texture, IsTextureError* error);
bool IsTexture(GLuint texture);
TexImage2DError TexImage2D(TextureTarget target, GLint level, InternalFormat internalFormat, GLsizei width,
                           GLsizei height, PixelFormat format, PixelType type, const void* pixels);
// Replaces a region of an image TexImage2D made; answers as TexImage2D.
TexImage2DError TexSubImage2D(TextureTarget target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              PixelFormat format, PixelType type, const void* pixels);
GetTexImageError GetTexImage(TextureTarget target, GLint level, PixelFormat format, PixelType type, void* pixels);
BindFramebufferError BindFramebuffer(FramebufferTarget target, GLuint framebuffer);
GenFramebuffersError GenFramebuffers(GLsizei n, GLuint* framebuffers);
DeleteFramebuffersError DeleteFramebuffers(GLsizei n, const GLuint* framebuffers);
bool IsFramebuffer(GLuint framebuffer, IsFramebufferError* error);
bool IsFramebuffer(GLuint framebuffer);
// COMPLETE also for every status it does not list and for a failed call (0).
FramebufferStatus CheckFramebufferStatus(FramebufferTarget target);
FramebufferTexture2DError FramebufferTexture2D(FramebufferTarget target, GLenum attachment,
                                               TextureTarget textureTarget, GLuint texture);
GetFramebufferAttachmentParameterivError GetFramebufferAttachmentParameteriv(
    FramebufferTarget target, FramebufferAttachment attachment, FramebufferAttachmentParameter pname, GLint* params);
BlitFramebufferError BlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                     GLint dstX1, GLint dstY1, ClearMask buffers, BlitFilter filter);
// Mode 10 selects auxiliary buffer `aux` (GL_AUX0 + aux).
inline constexpr int kDrawBufferAux = 10;
DrawBufferError DrawBuffer(int mode, int aux);
inline DrawBufferError DrawBuffer(DrawBufferMode mode, int aux = 0) { return DrawBuffer(static_cast<int>(mode), aux); }
// Colour attachment numbers, -1 for none; at most the first 16 are passed.
DrawBuffersError DrawBuffers(int n, const int* buffers);
// A colour attachment number (capped at 16) or -1 for none.
ReadBufferError ReadBuffer(int attachment);
ReadPixelsError ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, PixelFormat format, PixelType type,
                           void* pixels);

template <typename T, typename Entry>
GetTexLevelParameterError GetTexLevelParameter(TextureTarget target, GLint level, TexLevelParameter pname, T* params,
                                               Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameGetTexLevelParameter);
    entry(ToGL(target), level, ToGL(pname), params);
    return GetTexLevelParameterError::SUCCESS;
}
template <typename T, typename Entry>
PixelStoreError PixelStore(PixelStoreParameter pname, T value, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNamePixelStore);
    entry(ToGL(pname), value);
    return PixelStoreError::SUCCESS;
}
// Takes GL values; its forwarders translate first.
template <typename T, typename Entry>
TexParameterError TexParameter(GLenum target, GLenum pname, T value, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameTexParameter);
    entry(target, pname, value);
    return TexParameterError::SUCCESS;
}

GetTexLevelParameterError GetTexLevelParameteriv(TextureTarget target, GLint level, TexLevelParameter pname,
                                                 GLint* params);
GetTexLevelParameterError GetTexLevelParameterfv(TextureTarget target, GLint level, TexLevelParameter pname,
                                                 GLfloat* params);
PixelStoreError PixelStorei(PixelStoreParameter pname, GLint value);
PixelStoreError PixelStoref(PixelStoreParameter pname, GLfloat value);
TexParameterError TexParameterf(TextureTarget target, TextureFloatParameter pname, GLfloat value);
TexParameterError TexParameteri(TextureTarget target, TextureEnumParameter pname, TextureEnumValue value);
TexParameterError TexParameteri(TextureTarget target, TextureWrapParameter pname, TextureWrapMode mode);
TexParameterError TexParameteri(TextureTarget target, TextureIntParameter pname, GLint value);
BindFramebufferError UnbindDrawFramebuffer();
BindFramebufferError UnbindFramebuffer();
BindFramebufferError UnbindReadFramebuffer();
FramebufferTexture2DError FramebufferTextureColor(FramebufferTarget target, int index, TextureTarget textureTarget,
                                                  GLuint texture);
FramebufferTexture2DError FramebufferTextureDepth(FramebufferTarget target, TextureTarget textureTarget,
                                                  GLuint texture);
FramebufferTexture2DError FramebufferTextureStencil(FramebufferTarget target, TextureTarget textureTarget,
                                                    GLuint texture);
ReadBufferError DisableReadBuffer();

// A rectangle of a pixel read: origin and size in pixels.
struct PixelRect {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;
};

// The draw and pixel-transfer wrappers as members, for code that holds the GL
// layer as an object; the object plays no part in the calls.
struct Layer {
    DrawArraysError DrawArrays(PrimitiveMode mode, GLint first, GLsizei count) const;
    DrawElementsError DrawElements(PrimitiveMode mode, GLsizei count, IndexType type, const void* indices) const;
    int MultiDrawArrays(PrimitiveMode mode, const GLint* first, const GLsizei* count, GLsizei drawcount) const;
    ReadBufferError ReadBuffer(int attachment) const;
    // An empty list sets nothing and answers SUCCESS.
    DrawBuffersError DrawBuffers(const std::vector<int>& buffers) const;
    ReadPixelsError ReadPixels(const PixelRect& rect, PixelFormat format, PixelType type, void* pixels) const;
};

// Bytes of one pixel of an image format (0 to 14) and the internal format it
// uploads as. TranslateIntFormat reports formats it has no row for and falls
// back to RGBA.
int BytesPerPixel(int format);

// ---------------------------------------------------------------------------
// Immediate-mode wrappers

BeginError Begin(BeginMode mode);
EndError End();

template <typename T, typename Entry>
VertexError Vertex(T x, T y, Entry entry)
{
    QUORV_GL_SCOPE_NAMED(kNameVertex);
    entry(x, y);
    return VertexError::SUCCESS;
}

#define QUORV_GL_VERTEX_FORMS(n, t, T)           \
    VertexError Vertex##n##t(QUORV_GL_ARGS_##n(T)); \
    VertexError Vertex##n##t##v(const T* v);
#define QUORV_GL_COLOR_FORMS(n, t, T)            \
    void Color##n##t(QUORV_GL_ARGS_##n(T));      \
    void Color##n##t##v(const T* v);
#define QUORV_GL_ARGS_2(T) T x, T y
#define QUORV_GL_ARGS_3(T) T x, T y, T z
#define QUORV_GL_ARGS_4(T) T x, T y, T z, T w
#define QUORV_GL_VERTEX_GENERIC_FORMS QUORV_GL_VERTEX_FORMS
#include "gl/GLImmediateForms.def"
#undef QUORV_GL_VERTEX_GENERIC_FORMS
#undef QUORV_GL_VERTEX_FORMS
#undef QUORV_GL_COLOR_FORMS

}  // namespace Quorv::GL

namespace Quorv {
GL::InternalFormat TranslateIntFormat(int format);
}  // namespace Quorv
