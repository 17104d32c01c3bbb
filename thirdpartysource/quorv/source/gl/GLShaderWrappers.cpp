// Shader, program, uniform and vertex-attribute wrappers (OpenGL 2.0, through GLEW).
#include "gl/GLWrappers.h"

#include <map>

namespace Quorv::GL {

namespace {
// The short forms run a scope of their own under the same name text, so one
// call counts twice under one name.
constexpr char kNameCreateShader[] = "Quorv::GL::CreateShader";
// Shared by both CreateProgram overloads: one address means one key in callCounts, where two
// separate texts could give two rows.
constexpr char kNameCreateProgram[] = "Quorv::GL::CreateProgram";
}  // namespace

GLuint CreateShader(ShaderType type, CreateShaderError& error)
{
    QUORV_GL_SCOPE_NAMED(kNameCreateShader);
    // Set before the GL call and not changed after it, so a failure shows as a returned name of 0
    // and not in error.
    error = CreateShaderError::SUCCESS;
    return glCreateShader(ToGL(type));
}

GLuint CreateShader(ShaderType type)
{
    // This scope and the one in the other overload nest, so with logGLErrors on the GL errors are
    // checked four times for one shader.
    QUORV_GL_SCOPE_NAMED(kNameCreateShader);
    CreateShaderError error;
    return CreateShader(type, error);
}

// With lengths null, GL reads each string up to its terminating zero. GL copies the text, so the
// caller may free the strings afterwards.
ShaderSourceError ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)
{
    QUORV_GL_SCOPE("Quorv::GL::ShaderSource");
    glShaderSource(shader, count, strings, lengths);
    return ShaderSourceError::SUCCESS;
}

CompileShaderError CompileShader(GLuint shader)
{
    QUORV_GL_SCOPE("Quorv::GL::CompileShader");
    glCompileShader(shader);
    // SUCCESS only means that the call was made. Whether the source compiled has to be asked
    // through GetShaderiv, and the reason read through GetShaderInfoLog.
    return CompileShaderError::SUCCESS;
}

GetShaderivError GetShaderiv(GLuint shader, ShaderParameter pname, GLint* params)
{
    QUORV_GL_SCOPE("Quorv::GL::GetShaderiv");
    glGetShaderiv(shader, ToGL(pname), params);
    return GetShaderivError::SUCCESS;
}

// bufSize counts the terminating zero, while the number written to length does not.
GetShaderInfoLogError GetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    QUORV_GL_SCOPE("Quorv::GL::GetShaderInfoLog");
    glGetShaderInfoLog(shader, bufSize, length, infoLog);
    return GetShaderInfoLogError::SUCCESS;
}

bool IsShader(GLuint shader, IsShaderError& error)
{
    QUORV_GL_SCOPE("Quorv::GL::IsShader");
    error = IsShaderError::SUCCESS;
    return glIsShader(shader) != GL_FALSE;
}

bool IsShader(GLuint shader)
{
    IsShaderError error;
    // No scope is opened here, so unlike the short CreateShader this form is logged once per call.
    return IsShader(shader, error);
}

// GL only marks a shader that is still attached and frees it once it is detached, so it may be
// deleted right after linking.
DeleteShaderError DeleteShader(GLuint shader)
{
    QUORV_GL_SCOPE("Quorv::GL::DeleteShader");
    glDeleteShader(shader);
    return DeleteShaderError::SUCCESS;
}

GLuint CreateProgram(CreateProgramError& error)
{
    QUORV_GL_SCOPE_NAMED(kNameCreateProgram);
    error = CreateProgramError::SUCCESS;
    return glCreateProgram();
}

GLuint CreateProgram()
{
    QUORV_GL_SCOPE_NAMED(kNameCreateProgram);
    CreateProgramError error;
    return CreateProgram(error);
}

AttachShaderError AttachShader(GLuint program, GLuint shader)
{
    QUORV_GL_SCOPE("Quorv::GL::AttachShader");
    glAttachShader(program, shader);
    return AttachShaderError::SUCCESS;
}

DetachShaderError DetachShader(GLuint program, GLuint shader)
{
    QUORV_GL_SCOPE("Quorv::GL::DetachShader");
    glDetachShader(program, shader);
    return DetachShaderError::SUCCESS;
}

// Takes effect at the next LinkProgram, so it belongs before linking; a program already linked
// keeps its old locations until it is linked again.
BindAttribLocationError BindAttribLocation(GLuint program, GLuint index, const GLchar* name)
{
    QUORV_GL_SCOPE("Quorv::GL::BindAttribLocation");
    glBindAttribLocation(program, index, name);
    return BindAttribLocationError::SUCCESS;
}

LinkProgramError LinkProgram(GLuint program)
{
    QUORV_GL_SCOPE("Quorv::GL::LinkProgram");
    glLinkProgram(program);
    // A failed link shows only through GetProgramiv and GetProgramInfoLog. A new link may also
    // move uniform locations, so those fetched earlier have to be fetched again.
    return LinkProgramError::SUCCESS;
}

// Shares LinkProgramError with LinkProgram. The outcome depends on the GL state at the time of the
// call, so it tells most just before a draw.
LinkProgramError ValidateProgram(GLuint program)
{
    QUORV_GL_SCOPE("Quorv::GL::ValidateProgram");
    glValidateProgram(program);
    return LinkProgramError::SUCCESS;
}

// The Uniform wrappers below write to the program made current here, so this call has to come
// before them. Program 0 leaves none current.
UseProgramError UseProgram(GLuint program)
{
    QUORV_GL_SCOPE("Quorv::GL::UseProgram");
    glUseProgram(program);
    return UseProgramError::SUCCESS;
}

GetProgramivError GetProgramiv(GLuint program, ProgramParameter pname, GLint* params)
{
    QUORV_GL_SCOPE("Quorv::GL::GetProgramiv");
    glGetProgramiv(program, ToGL(pname), params);
    return GetProgramivError::SUCCESS;
}

GetProgramInfoLogError GetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    QUORV_GL_SCOPE("Quorv::GL::GetProgramInfoLog");
    glGetProgramInfoLog(program, bufSize, length, infoLog);
    return GetProgramInfoLogError::SUCCESS;
}

// GL writes up to maxCount names, so shaders needs room for that many.
GetAttachedShadersError GetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders)
{
    QUORV_GL_SCOPE("Quorv::GL::GetAttachedShaders");
    glGetAttachedShaders(program, maxCount, count, shaders);
    return GetAttachedShadersError::SUCCESS;
}

bool IsProgram(GLuint program, IsProgramError& error)
{
    QUORV_GL_SCOPE("Quorv::GL::IsProgram");
    error = IsProgramError::SUCCESS;
    return glIsProgram(program) != GL_FALSE;
}

bool IsProgram(GLuint program)
{
    IsProgramError error;
    return IsProgram(program, error);
}

// GL keeps a program that is still current and frees it once it no longer is.
DeleteProgramError DeleteProgram(GLuint program)
{
    QUORV_GL_SCOPE("Quorv::GL::DeleteProgram");
    glDeleteProgram(program);
    return DeleteProgramError::SUCCESS;
}

GLint GetUniformLocation(GLuint program, const GLchar* name, GetUniformLocationError& error)
{
    QUORV_GL_SCOPE("Quorv::GL::GetUniformLocation");
    error = GetUniformLocationError::SUCCESS;
    // The result is -1 for a name that is not an active uniform, which includes one the linker
    // removed as unused. The Uniform wrappers pass -1 on, and GL ignores such a write.
    return glGetUniformLocation(program, name);
}

GLint GetUniformLocation(GLuint program, const GLchar* name)
{
    GetUniformLocationError error;
    return GetUniformLocation(program, name, error);
}

namespace {
// GL uniform type -> UniformType; filled with the listed pairs whenever it is
// found empty, extended by every other type GL reports. Used on the GL thread only.
std::map<GLenum, UniformType>& UniformTypes()
{
    static std::map<GLenum, UniformType> types;
    return types;
}

void FillUniformTypes(std::map<GLenum, UniformType>& types)
{
    const std::pair<GLenum, UniformType> pairs[] = {
        {GL_FLOAT, UniformType::FLOAT},
        {GL_FLOAT_VEC2, UniformType::FLOAT_VEC2},
        {GL_FLOAT_VEC3, UniformType::FLOAT_VEC3},
        {GL_FLOAT_VEC4, UniformType::FLOAT_VEC4},
        {GL_INT, UniformType::INT},
        {GL_INT_VEC2, UniformType::INT_VEC2},
        {GL_INT_VEC3, UniformType::INT_VEC3},
        {GL_INT_VEC4, UniformType::INT_VEC4},
        {GL_BOOL, UniformType::BOOL},
        {GL_BOOL_VEC2, UniformType::BOOL_VEC2},
        {GL_BOOL_VEC3, UniformType::BOOL_VEC3},
        {GL_BOOL_VEC4, UniformType::BOOL_VEC4},
        {GL_FLOAT_MAT2, UniformType::FLOAT_MAT2},
        {GL_FLOAT_MAT3, UniformType::FLOAT_MAT3},
        {GL_FLOAT_MAT4, UniformType::FLOAT_MAT4},
        {GL_SAMPLER_1D, UniformType::SAMPLER_1D},
        {GL_SAMPLER_2D, UniformType::SAMPLER_2D},
        {GL_SAMPLER_CUBE, UniformType::SAMPLER_CUBE},
        {GL_SAMPLER_1D_SHADOW, UniformType::SAMPLER_1D_SHADOW},
        {GL_SAMPLER_2D_SHADOW, UniformType::SAMPLER_2D_SHADOW},
    };
    for (const auto& pair : pairs)
        types.insert(pair);
}
}  // namespace

// 0 before the first GetActiveUniform call; after it the 20 listed pairs, plus one for each
// unlisted type met so far.
size_t UniformTypeMapSize()
{
    return UniformTypes().size();
}

GetActiveUniformError GetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length,
                                       GLint* size, UniformType& type, GLchar* name)
{
    QUORV_GL_SCOPE("Quorv::GL::GetActiveUniform");
    std::map<GLenum, UniformType>& types = UniformTypes();
    if (types.empty())
        FillUniformTypes(types);
    // Stays 0 if GL rejects the index and writes nothing; the lookup below then adds an entry for
    // key 0.
    GLenum glType = 0;
    glGetActiveUniform(program, index, bufSize, length, size, &glType, name);
    // emplace inserts only a new key: GL_INT_VEC2 yields its listed INT_VEC2, while GL_SAMPLER_3D,
    // which is not listed, is added as FLOAT and answers FLOAT from then on.
    type = types.emplace(glType, UniformType::FLOAT).first->second;
    return GetActiveUniformError::SUCCESS;
}

GetUniformError GetUniformfv(GLuint program, GLint location, GLfloat* params)
{
    // The GLEW pointer is read here, at the moment of the call, so LoadEntryPoints must have run
    // before.
    return GetUniformv(program, location, params, glGetUniformfv);
}

GetUniformError GetUniformiv(GLuint program, GLint location, GLint* params)
{
    return GetUniformv(program, location, params, glGetUniformiv);
}

// params and args bring their own parentheses, which keep their commas inside one macro argument.
// Uniform1i with (l, a) becomes glUniform1i(l, a), logged as "Quorv::GL::Uniform1i".
#define QUORV_GL_UNIFORM(name, params, args) \
    UniformError name params                  \
    {                                         \
        QUORV_GL_SCOPE("Quorv::GL::" #name);  \
        gl##name args;                        \
        return UniformError::SUCCESS;         \
    }

// In the v forms n counts vectors or matrices and not single numbers: Uniform3fv with n=2 reads 6
// floats, UniformMatrix4fv with n=2 reads 32.
QUORV_GL_UNIFORM(Uniform1f, (GLint l, GLfloat a), (l, a))
QUORV_GL_UNIFORM(Uniform2f, (GLint l, GLfloat a, GLfloat b), (l, a, b))
QUORV_GL_UNIFORM(Uniform3f, (GLint l, GLfloat a, GLfloat b, GLfloat c), (l, a, b, c))
QUORV_GL_UNIFORM(Uniform4f, (GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d), (l, a, b, c, d))
QUORV_GL_UNIFORM(Uniform1i, (GLint l, GLint a), (l, a))
QUORV_GL_UNIFORM(Uniform2i, (GLint l, GLint a, GLint b), (l, a, b))
QUORV_GL_UNIFORM(Uniform3i, (GLint l, GLint a, GLint b, GLint c), (l, a, b, c))
QUORV_GL_UNIFORM(Uniform4i, (GLint l, GLint a, GLint b, GLint c, GLint d), (l, a, b, c, d))
QUORV_GL_UNIFORM(Uniform1fv, (GLint l, GLsizei n, const GLfloat* v), (l, n, v))
QUORV_GL_UNIFORM(Uniform2fv, (GLint l, GLsizei n, const GLfloat* v), (l, n, v))
QUORV_GL_UNIFORM(Uniform3fv, (GLint l, GLsizei n, const GLfloat* v), (l, n, v))
QUORV_GL_UNIFORM(Uniform4fv, (GLint l, GLsizei n, const GLfloat* v), (l, n, v))
QUORV_GL_UNIFORM(Uniform1iv, (GLint l, GLsizei n, const GLint* v), (l, n, v))
QUORV_GL_UNIFORM(Uniform2iv, (GLint l, GLsizei n, const GLint* v), (l, n, v))
QUORV_GL_UNIFORM(Uniform3iv, (GLint l, GLsizei n, const GLint* v), (l, n, v))
QUORV_GL_UNIFORM(Uniform4iv, (GLint l, GLsizei n, const GLint* v), (l, n, v))
QUORV_GL_UNIFORM(UniformMatrix2fv, (GLint l, GLsizei n, bool t, const GLfloat* v), (l, n, t ? GL_TRUE : GL_FALSE, v))
QUORV_GL_UNIFORM(UniformMatrix3fv, (GLint l, GLsizei n, bool t, const GLfloat* v), (l, n, t ? GL_TRUE : GL_FALSE, v))
QUORV_GL_UNIFORM(UniformMatrix4fv, (GLint l, GLsizei n, bool t, const GLfloat* v), (l, n, t ? GL_TRUE : GL_FALSE, v))
#undef QUORV_GL_UNIFORM

GLint GetAttribLocation(GLuint program, const GLchar* name, GetAttribLocationError& error)
{
    QUORV_GL_SCOPE("Quorv::GL::GetAttribLocation");
    error = GetAttribLocationError::SUCCESS;
    // The result is -1 if the name is not an active attribute. Test for it before using it as a
    // GLuint index, where it would become 4294967295.
    return glGetAttribLocation(program, name);
}

GLint GetAttribLocation(GLuint program, const GLchar* name)
{
    GetAttribLocationError error;
    return GetAttribLocation(program, name, error);
}

// GL keeps this switch in the bound vertex array object, so the right one has to be bound first.
EnableVertexAttribArrayError EnableVertexAttribArray(GLuint index)
{
    QUORV_GL_SCOPE("Quorv::GL::EnableVertexAttribArray");
    glEnableVertexAttribArray(index);
    return EnableVertexAttribArrayError::SUCCESS;
}

VertexAttribPointerError VertexAttribPointer(GLuint index, GLint size, VertexAttribType type, bool normalized,
                                             GLsizei stride, const void* pointer)
{
    QUORV_GL_SCOPE("Quorv::GL::VertexAttribPointer");
    // With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into it, and GL remembers
    // that buffer for the attribute; so the buffer is bound before this call.
    glVertexAttribPointer(index, size, ToGL(type), normalized ? GL_TRUE : GL_FALSE, stride, pointer);
    return VertexAttribPointerError::SUCCESS;
}

GetVertexAttribvError GetVertexAttribdv(GLuint index, VertexAttribParameter pname, GLdouble* params)
{
    // The double, float and int forms share GetVertexAttribv, and each has to hand over the entry
    // point that matches the type of its params.
    return GetVertexAttribv(index, pname, params, glGetVertexAttribdv);
}

GetVertexAttribvError GetVertexAttribfv(GLuint index, VertexAttribParameter pname, GLfloat* params)
{
    return GetVertexAttribv(index, pname, params, glGetVertexAttribfv);
}

GetVertexAttribvError GetVertexAttribiv(GLuint index, VertexAttribParameter pname, GLint* params)
{
    return GetVertexAttribv(index, pname, params, glGetVertexAttribiv);
}

}  // namespace Quorv::GL
