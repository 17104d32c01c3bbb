// The build steps of ShaderProgram: compiling the pending shaders, attaching
// them to a fresh GL program, linking with the fixed attribute locations and
// filling the uniform table from the vocabulary.

#include "common/Verify.h"
#include "gl/GLWrappers.h"
#include "gl/ShaderProgram.h"
#include "renderengine/Shader.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <set>

namespace Quorv {

namespace {

// The null test must come first, as the later ones read through the pointer.
bool IsLiveShader(const std::shared_ptr<Shader>& shader)
{
    return shader != nullptr && shader->fShaderID != 0 && GL::IsShader(shader->fShaderID);
}

}  // namespace

// The deferred form carries no GL program until BuildProgram runs. The immediate form is marked as
// not needing a build, and its id can be 0 if GL gave none, which the caller has to check.
std::shared_ptr<ShaderProgram> ShaderProgram::CreateProgram(Systems* systems, bool deferred, int32_t version)
{
    if (deferred)
        return std::make_shared<ShaderProgram>(systems, version);
    GLuint id = GL::CreateProgram();
    auto program = std::make_shared<ShaderProgram>(systems, id, version);
    program->fNeedsBuild = false;
    return program;
}

// With recordOnly, or without a GL program, the shader is only noted for a later build. A dead
// shader met during real attachment tears the program down and is not recorded.
void ShaderProgram::AttachShader(const std::shared_ptr<Shader>& shader, bool recordOnly, int32_t stage)
{
    if (fProgramID != 0 && !recordOnly) {
        if (!IsLiveShader(shader)) {
            TearDown();
            return;
        }
        GL::AttachShader(fProgramID, shader->fShaderID);
    }
    if (stage >= 0 && stage <= 2)
        fStageShaders[static_cast<size_t>(stage)].push_back(shader);
}

void ShaderProgram::AttachShaders(const ShaderList& list, bool recordOnly, int32_t stage)
{
    if (fProgramID != 0 && !recordOnly) {
        for (const auto& shader : list) {
            if (!IsLiveShader(shader)) {
                TearDown();
                return;
            }
            GL::AttachShader(fProgramID, shader->fShaderID);
        }
    }
    // Replaces the stage's list, whereas AttachShader appends to it.
    if (stage >= 0 && stage <= 2)
        fStageShaders[static_cast<size_t>(stage)] = list;
}

// Returns 0 when all is compiled, 1 after a failed compilation and 2 for a null entry; if both
// occur, the later one in the list decides. The loop goes on after a problem, so the remaining
// shaders still get compiled.
int32_t ShaderProgram::CompilePendingShaders(ShaderList& list, int32_t retries)
{
    int32_t result = 0;
    for (auto& shader : list) {
        if (shader == nullptr) {
            result = 2;
            continue;
        }
        if (!shader->fNeedsCompile)
            continue;
        // Has to precede the failure hook: ShadowDefinesHook resets kShadowDataInTexture to "0",
        // which would undo the switch to "1" if it ran afterwards.
        if (shader->fPreCompile)
            shader->fPreCompile(shader.get());
        if (shader->fOnCompileFailure) {
            for (int32_t i = 0; i < retries; ++i) {
                if (!shader->fOnCompileFailure(shader.get()))
                    break;
            }
        }
        // Without a failure hook there is one attempt. With one, attempts go on until the hook
        // returns false, so a hook must not return true forever.
        for (;;) {
            auto fresh = Shader::CreateShader(fSystems, shader->fName, shader->fStage, shader->fDefines, false);
            if (fresh != nullptr) {
                // The long-lived object takes the new GL shader; the temporary
                // leaves with the old one and deletes it.
                std::swap(fresh->fShaderID, shader->fShaderID);
                // Swapped only on success, so a shader that failed stays pending and is tried
                // again by the next build.
                std::swap(fresh->fNeedsCompile, shader->fNeedsCompile);
                std::swap(fresh->fUniformNames, shader->fUniformNames);
                break;
            }
            if (!shader->fOnCompileFailure || !shader->fOnCompileFailure(shader.get())) {
                result = 1;
                break;
            }
        }
    }
    return result;
}

// Everything is assembled in a temporary program, so a compile failure returns with the present GL
// program still in place. The retry count applies to fragment shaders only.
BuildResult ShaderProgram::BuildProgram(int32_t retries)
{
    if (CompilePendingShaders(fStageShaders[kVertexStage], 0) != 0)
        return kBuildVertexFailed;
    if (CompilePendingShaders(fStageShaders[kFragmentStage], retries) != 0)
        return kBuildFragmentFailed;
    auto fresh = CreateProgram(fSystems, false, fVersion);
    if (fresh == nullptr || fresh->fProgramID == 0)
        return kBuildNoProgram;
    fresh->AttachShaders(fStageShaders[kVertexStage], false, kVertexStage);
    for (const auto& shader : fStageShaders[kFragmentStage]) {
        if (fresh->fProgramID == 0)
            break;
        fresh->AttachShader(shader, false, kFragmentStage);
    }
    // The temporary leaves with the former id and uniform table, while this object keeps its
    // shader lists for later rebuilds.
    std::swap(fProgramID, fresh->fProgramID);
    fresh->fUniforms = std::move(fUniforms);
    fUniforms = KeyTable<UniformEntry>();
    fresh.reset();
    // GL applies attribute bindings at link time, so these calls must come before LinkProgram.
    GL::BindAttribLocation(fProgramID, kAttribVertex, "a_Vertex");
    GL::BindAttribLocation(fProgramID, kAttribNormal, "a_Normal");
    GL::BindAttribLocation(fProgramID, kAttribVertexID, "a_VertexID");
    GL::BindAttribLocation(fProgramID, kAttribColor, "a_Color");
    GL::BindAttribLocation(fProgramID, kAttribUV, "a_UV");
    if (!LinkProgram())
        return kBuildLinkFailed;
    fNeedsBuild = false;
    return kBuildSucceeded;
}

bool ShaderProgram::LinkProgram()
{
    GL::LinkProgram(fProgramID);
    // Starting at 0 makes a query that writes nothing count as a failed link.
    GLint status = 0;
    GL::GetProgramiv(fProgramID, GL::ProgramParameter::LINK_STATUS, &status);
    if (!VERIFYMSG("Quorv::ShaderProgram::LinkProgram", 1176, status != 0, "unexpected")) {
        TraceMsg("Quorv::ShaderProgram::LinkProgram", __LINE__, "%s", GLInfoLog(fProgramID, true).c_str());
        return false;
    }
    try {
        return GatherUniforms();
    } catch (...) {
        return false;
    }
}

bool ShaderProgram::GatherUniforms()
{
    // The set merges a uniform declared in several shaders into one lookup.
    std::set<std::string> names;
    for (const auto& list : fStageShaders) {
        for (const auto& shader : list) {
            if (shader == nullptr)
                return false;
            names.insert(shader->fUniformNames.begin(), shader->fUniformNames.end());
        }
    }
    for (const std::string& name : names) {
        auto id = UniformRegistry::Lookup(name);
        if (!id) {
            VERIFYMSG("Quorv::ShaderProgram::GatherUniforms", 1154, false,
                      "%s is not a registered uniform.  Add %s to Quorv::Uniform", name.c_str(), name.c_str());
            // An unregistered name is reported and left out of the table, but does not fail the
            // link.
            continue;
        }
        fUniforms[static_cast<uint64_t>(*id)] = UniformEntry{GL::GetUniformLocation(fProgramID, name.c_str()), 0};
    }
    return true;
}

bool ShaderProgram::Bind(bool buildOnly)
{
    bool failed = false;
    if (fNeedsBuild) {
        // Only a failed link is repeated here; compile failures have had their retries inside
        // CompilePendingShaders.
        if (BuildProgram(0) == kBuildLinkFailed)
            failed = BuildProgram(1) != kBuildSucceeded;
    }
    if (buildOnly)
        return !failed;
    if (fProgramID == 0)
        return false;
    GL::UseProgram(fProgramID);
    // The set counts start over with each bind.
    for (auto& entry : fUniforms)
        entry.value.fSetCount = 0;
    return !failed;
}

}  // namespace Quorv
