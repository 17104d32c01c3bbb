#pragma once
// A GL program made of shader objects per stage, with its table of uniform
// entries: one entry per registered uniform id that a shader of the program
// declares, holding the uniform's location in the linked program (-1 when the
// name is declared but not active) and how many values were set since the
// program was last bound. Programs are normally created deferred: the shaders
// are only recorded, and the first bind compiles, attaches and links them.
//
// The table, the setters and the teardown of the GL object live here; the
// build steps that need the shader objects and the uniform vocabulary are the
// shader library's (renderengine/ShaderProgramBuild.cpp).

#include "common/KeyTable.h"
#include "gl/GLHeaders.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorv {

class Shader;
class Systems;

struct UniformEntry {
    GLint fLocation = -1;
    uint64_t fSetCount = 0;
};

// Results of ShaderProgram::BuildProgram.
enum BuildResult : int32_t {
    kBuildSucceeded = 0,
    kBuildVertexFailed = 1,    // a vertex shader failed to compile, or an entry is empty
    kBuildFragmentFailed = 2,  // the same for the fragment stage
    kBuildNoProgram = 4,       // no GL program object could be made
    kBuildLinkFailed = 5,
};

// Fixed attribute locations, bound before every link.
inline constexpr GLuint kAttribVertex = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribUV = 2;
inline constexpr GLuint kAttribColor = 3;
inline constexpr GLuint kAttribVertexID = 4;

class ShaderProgram {
public:
    using ShaderList = std::vector<std::shared_ptr<Shader>>;

    ShaderProgram(Systems* systems, GLuint program, int32_t version);
    ShaderProgram(Systems* systems, int32_t version);
    ShaderProgram() : ShaderProgram(nullptr, 0) {}
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Deferred: no GL object until the first build. Immediate: a new GL program now.
    static std::shared_ptr<ShaderProgram> CreateProgram(Systems* systems, bool deferred, int32_t version = 0);

    // Records `shader` in the list of `stage` (0 vertex, 1 fragment, 2 kept
    // only; others ignored), attaching it first unless `recordOnly`. Attaching
    // an empty or dead shader tears the GL program down and records nothing.
    void AttachShader(const std::shared_ptr<Shader>& shader, bool recordOnly, int32_t stage);
    void AttachShaders(const ShaderList& list, bool recordOnly, int32_t stage);

    // Compiles the list's shaders that need it: 0 all fine, 1 one failed, 2 an entry is empty.
    int32_t CompilePendingShaders(ShaderList& list, int32_t retries);
    BuildResult BuildProgram(int32_t retries);
    bool LinkProgram();
    bool GatherUniforms();
    // Builds the program when it needs it, then (unless `buildOnly`) makes it
    // current and restarts every entry's set count. False when a build failed
    // or there is no GL program.
    bool Bind(bool buildOnly = false);
    // A GL program that linked and needs no build.
    bool IsUsable() const { return fProgramID != 0 && !fNeedsBuild; }

    // Detaches every attached shader and deletes the GL program; fProgramID becomes 0.
    void TearDown();

    // Setters by uniform id: false, with no GL call, for id -1, an id outside
    // the table or one the program does not declare; else the value reaches GL
    // (a no-op at location -1) and the entry's set count grows by one. The
    // batch passes' members Uniform2f, Uniform2fv, Uniform3f, SetUniform3fv,
    // Uniform4fv and UniformMatrix3fv, and the array setter SetUniform1iv, also
    // answer false, with no GL call and no count, for an entry at location -1.
    bool Uniform1f(int32_t id, GLfloat v0);
    bool Uniform2f(int32_t id, GLfloat v0, GLfloat v1);
    bool Uniform3f(int32_t id, GLfloat v0, GLfloat v1, GLfloat v2);
    bool Uniform4f(int32_t id, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
    bool Uniform1i(int32_t id, GLint v0);
    bool Uniform2i(int32_t id, GLint v0, GLint v1);
    bool Uniform3i(int32_t id, GLint v0, GLint v1, GLint v2);
    bool Uniform4i(int32_t id, GLint v0, GLint v1, GLint v2, GLint v3);
    bool Uniform1fv(int32_t id, GLsizei count, const GLfloat* values);
    bool Uniform2fv(int32_t id, GLsizei count, const GLfloat* values);
    bool SetUniform3fv(int32_t id, GLsizei count, const GLfloat* values);
    bool Uniform4fv(int32_t id, GLsizei count, const GLfloat* values);
    bool SetUniform1iv(int32_t id, GLsizei count, const GLint* values);
    bool Uniform2iv(int32_t id, GLsizei count, const GLint* values);
    bool Uniform3iv(int32_t id, GLsizei count, const GLint* values);
    bool Uniform4iv(int32_t id, GLsizei count, const GLint* values);
    bool UniformMatrix2fv(int32_t id, GLsizei count, bool transpose, const GLfloat* values);
    bool UniformMatrix3fv(int32_t id, GLsizei count, bool transpose, const GLfloat* values);
    bool UniformMatrix4fv(int32_t id, GLsizei count, bool transpose, const GLfloat* values);

    // The entry of an id, or null.
    UniformEntry* Entry(int32_t id);

    GLuint fProgramID = 0;
    std::array<ShaderList, 3> fStageShaders;
    KeyTable<UniformEntry> fUniforms;
    bool fNeedsBuild = true;
    int32_t fVersion = 0;  // the GLSL version the library created the program with
    Systems* fSystems = nullptr;
};

}  // namespace Quorv
