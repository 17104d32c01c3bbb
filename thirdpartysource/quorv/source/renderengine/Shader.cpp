/*
 * Turns a shader name and a set of defines into a compiled GL shader, and lists the uniforms its
 * source declares. CreateShader either just records what to compile later or expands the source
 * through Preprocess and hands the text to CompileShader. That compiles it, gives the GL object to
 * a Shader, which deletes it when destroyed, and scans the same text for uniform names. A failure
 * along the way comes back as a null pointer.
 */
#include "renderengine/Shader.h"

#include "common/Systems.h"
#include "common/Verify.h"
#include "gl/GLWrappers.h"

#include <algorithm>

namespace Quorv {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// The next token from `p`, across line breaks; empty at the end.
std::string NextToken(const std::string& text, size_t& p)
{
    while (p < text.size() && IsSpace(text[p]))
        ++p;
    size_t start = p;
    // Only white space ends a token, so punctuation stays attached: "vec4 color;" gives "vec4" and
    // then "color;".
    while (p < text.size() && !IsSpace(text[p]))
        ++p;
    return text.substr(start, p - start);
}

}  // namespace

std::string GLInfoLog(GLuint object, bool program, size_t limit)
{
    GLint length = 0;
    if (program)
        GL::GetProgramiv(object, GL::ProgramParameter::INFO_LOG_LENGTH, &length);
    else
        GL::GetShaderiv(object, GL::ShaderParameter::INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing null, so 1 means an empty log. With a length of
    // 5000 and a limit of 100 the buffer is 100 bytes and holds at most 99 characters. The 1u <<
    // 30 bound keeps the cast within GLint.
    const GLint capacity = std::clamp<GLint>(length, 0, static_cast<GLint>(std::min<size_t>(limit, 1u << 30)));
    if (capacity <= 1)
        return {};
    std::string log(static_cast<size_t>(capacity), '\0');
    GLsizei written = 0;
    if (program)
        GL::GetProgramInfoLog(object, capacity, &written, log.data());
    else
        GL::GetShaderInfoLog(object, capacity, &written, log.data());
    log.resize(static_cast<size_t>(std::clamp<GLsizei>(written, 0, capacity - 1)));
    return log;
}

Shader::Shader(GLuint shaderID) : fShaderID(shaderID), fNeedsCompile(true) {}

Shader::~Shader()
{
    // A deferred shader still has ID 0 and owns nothing in GL.
    if (fShaderID != 0 && GL::IsShader(fShaderID))
        GL::DeleteShader(fShaderID);
}

// Wraps the name in a one-line include, so the parser loads the top file the same way as the files
// it includes.
bool Shader::Preprocess(Systems* systems, const std::string& name, const DefineMap& defines, std::string& text)
{
    std::string line = "#include \"" + name + "\"";
    IResourceMgr* resources = systems != nullptr ? systems->GetResourceMgr() : nullptr;
    return GLSLParser::ParseGLSL(line, defines, resources, text);
}

std::shared_ptr<Shader> Shader::CreateShader(Systems* systems, const std::string& name, ShaderStage stage,
                                             const DefineMap& defines, bool deferred)
{
    // The constructor leaves fNeedsCompile true, so the record is marked as still to be compiled
    // and holds the name, stage and defines for it.
    if (deferred) {
        auto shader = std::make_shared<Shader>(0);
        shader->fName = name;
        shader->fStage = stage;
        shader->fDefines = defines;
        return shader;
    }
    std::string text;
    if (!Preprocess(systems, name, defines, text))
        return nullptr;
    TraceMsg("Quorv::Shader::CreateShader", 582, "compiling: %s", name.c_str());
    auto shader = CompileShader(systems, text, stage, name);
    if (shader == nullptr) {
        return nullptr;
    }
    shader->fNeedsCompile = false;
    return shader;
}

std::shared_ptr<Shader> Shader::CompileShader(Systems*, const std::string& text, ShaderStage stage,
                                              const std::string& name)
{
    if (stage != kVertexStage && stage != kFragmentStage)
        return nullptr;
    GLuint id = GL::CreateShader(stage == kVertexStage ? GL::ShaderType::VERTEX_SHADER
                                                       : GL::ShaderType::FRAGMENT_SHADER);
    if (id == 0)
        return nullptr;
    const GLchar* source = text.c_str();
    GLint length = static_cast<GLint>(text.size());
    GL::ShaderSource(id, 1, &source, &length);
    GL::CompileShader(id);
    GLint status = 0;
    GL::GetShaderiv(id, GL::ShaderParameter::COMPILE_STATUS, &status);
    if (!VERIFYMSG("Quorv::Shader::CompileShader", 400, status != 0, "vertex shader failed to compile")) {
        TraceMsg("Quorv::Shader::CompileShader", __LINE__, "%s: %s", name.c_str(), GLInfoLog(id, false).c_str());
        // No Shader owns the ID yet, so it has to be deleted here; once make_shared below
        // succeeds, the destructor does it.
        GL::DeleteShader(id);
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(id);
    CollectUniformNames(text, shader->fUniformNames);
    return shader;
}

// Looks at the first token of a line and takes a name only if it is "uniform". From "uniform vec4
// planes[6];" the third token is "planes[6];", which is cut at the bracket to "planes".
void Shader::CollectUniformNames(const std::string& text, std::vector<std::string>& names)
{
    size_t p = 0;
    while (p < text.size()) {
        size_t q = p;
        std::string first = NextToken(text, q);
        if (first.empty())
            break;
        if (first == "uniform") {
            NextToken(text, q);  // the type
            std::string name = NextToken(text, q);
            size_t cut = name.find_first_of("[;");
            if (cut != std::string::npos)
                name.resize(cut);
            if (!name.empty())
                names.push_back(name);
        }
        // On to the line after the first token's line, or after the name's.
        while (q < text.size() && !IsBreak(text[q]))
            ++q;
        while (q < text.size() && IsBreak(text[q]))
            ++q;
        // q is past at least one token by now, so every round moves forward and the loop ends.
        p = q;
    }
}

}  // namespace Quorv
