#include "gl/ShaderProgram.h"

#include "gl/GLWrappers.h"

namespace Quorv {

ShaderProgram::ShaderProgram(Systems* systems, GLuint program, int32_t version)
    : fProgramID(program), fNeedsBuild(true), fVersion(version), fSystems(systems)
{
}

ShaderProgram::ShaderProgram(Systems* systems, int32_t version) : ShaderProgram(systems, 0, version) {}

ShaderProgram::~ShaderProgram()
{
    TearDown();
}

void ShaderProgram::TearDown()
{
    if (fProgramID == 0)
        return;
    if (GL::IsProgram(fProgramID)) {
        GLuint attached[16] = {};
        GLsizei count = 0;
        GL::GetAttachedShaders(fProgramID, 16, &count, attached);
        if (count < 0)
            count = 0;
        for (GLsizei i = 0; i < count && i < 16; ++i) {
            if (GL::IsShader(attached[i]))
                GL::DetachShader(fProgramID, attached[i]);
        }
        GL::DeleteProgram(fProgramID);
    }
    fProgramID = 0;
}

UniformEntry* ShaderProgram::Entry(int32_t id)
{
    if (id < 0 || !fUniforms.Contains(static_cast<uint64_t>(id)))
        return nullptr;
    return &fUniforms[static_cast<uint64_t>(id)];
}

namespace {

// Two rules meet at a declared uniform the linked program dropped (location
// -1). The shader program's setter contract, which defines the setter family
// as a whole, passes such a location on to GL (which ignores it) and counts
// it as set. The shader wrappers' rules for the two single-value slot setters
// (one float, one int), which own those two operations, answer false there
// with no GL call and no count; the batch passes' members (two floats,
// two-float vectors, three floats, three-float vectors, four-float vectors,
// 3x3 matrices) and the array setters of the lighting and shadow uploads
// follow the same rule. Each member follows the description that owns it:
// SetWhereLocated for those, SetThrough for the rest of the family.
template <typename Call>
bool SetThrough(ShaderProgram& program, int32_t id, Call call)
{
    UniformEntry* entry = program.Entry(id);
    if (entry == nullptr)
        return false;
    call(entry->fLocation);
    ++entry->fSetCount;
    return true;
}

// A uniform the linked program dropped (location -1) gets no GL call and no
// count, and the caller hears false.
template <typename Call>
bool SetWhereLocated(ShaderProgram& program, int32_t id, Call call)
{
    UniformEntry* entry = program.Entry(id);
    if (entry == nullptr || entry->fLocation == -1)
        return false;
    call(entry->fLocation);
    ++entry->fSetCount;
    return true;
}

}  // namespace

bool ShaderProgram::Uniform1f(int32_t id, GLfloat v0)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform1f(l, v0); });
}
bool ShaderProgram::Uniform2f(int32_t id, GLfloat v0, GLfloat v1)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform2f(l, v0, v1); });
}
bool ShaderProgram::Uniform3f(int32_t id, GLfloat v0, GLfloat v1, GLfloat v2)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform3f(l, v0, v1, v2); });
}
bool ShaderProgram::Uniform4f(int32_t id, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform4f(l, v0, v1, v2, v3); });
}
bool ShaderProgram::Uniform1i(int32_t id, GLint v0)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform1i(l, v0); });
}
bool ShaderProgram::Uniform2i(int32_t id, GLint v0, GLint v1)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform2i(l, v0, v1); });
}
bool ShaderProgram::Uniform3i(int32_t id, GLint v0, GLint v1, GLint v2)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform3i(l, v0, v1, v2); });
}
bool ShaderProgram::Uniform4i(int32_t id, GLint v0, GLint v1, GLint v2, GLint v3)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform4i(l, v0, v1, v2, v3); });
}
bool ShaderProgram::Uniform1fv(int32_t id, GLsizei count, const GLfloat* values)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform1fv(l, count, values); });
}
bool ShaderProgram::Uniform2fv(int32_t id, GLsizei count, const GLfloat* values)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform2fv(l, count, values); });
}
bool ShaderProgram::SetUniform3fv(int32_t id, GLsizei count, const GLfloat* values)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform3fv(l, count, values); });
}
bool ShaderProgram::Uniform4fv(int32_t id, GLsizei count, const GLfloat* values)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform4fv(l, count, values); });
}
bool ShaderProgram::SetUniform1iv(int32_t id, GLsizei count, const GLint* values)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::Uniform1iv(l, count, values); });
}
bool ShaderProgram::Uniform2iv(int32_t id, GLsizei count, const GLint* values)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform2iv(l, count, values); });
}
bool ShaderProgram::Uniform3iv(int32_t id, GLsizei count, const GLint* values)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform3iv(l, count, values); });
}
bool ShaderProgram::Uniform4iv(int32_t id, GLsizei count, const GLint* values)
{
    return SetThrough(*this, id, [&](GLint l) { GL::Uniform4iv(l, count, values); });
}
bool ShaderProgram::UniformMatrix2fv(int32_t id, GLsizei count, bool transpose, const GLfloat* values)
{
    return SetThrough(*this, id, [&](GLint l) { GL::UniformMatrix2fv(l, count, transpose, values); });
}
bool ShaderProgram::UniformMatrix3fv(int32_t id, GLsizei count, bool transpose, const GLfloat* values)
{
    return SetWhereLocated(*this, id, [&](GLint l) { GL::UniformMatrix3fv(l, count, transpose, values); });
}
bool ShaderProgram::UniformMatrix4fv(int32_t id, GLsizei count, bool transpose, const GLfloat* values)
{
    return SetThrough(*this, id, [&](GLint l) { GL::UniformMatrix4fv(l, count, transpose, values); });
}

}  // namespace Quorv
