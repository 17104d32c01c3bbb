#pragma once
// One GLSL shader object of the shader library, made from a named source and
// a define map. Shaders are shared: several programs hold the same object,
// and a recompilation moves the new GL shader into it, so every holder sees
// the new one without being told.

#include "gl/GLHeaders.h"
#include "renderengine/GLSLParser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorv {

class Systems;

// The info log of a shader (or, with `program`, of a program), read with the
// length GL reports and copied within `limit` bytes.
std::string GLInfoLog(GLuint object, bool program, size_t limit = 64 * 1024);

enum ShaderStage : int32_t {
    kVertexStage = 0,
    kFragmentStage = 1,
    kGeometryStage = 2,  // kept in a program's third list; never compiled or attached
};

class Shader {
public:
    explicit Shader(GLuint shaderID);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Deferred: records name, stage and defines, no GL call. Immediate:
    // preprocesses the source and compiles it; the result carries only its GL
    // object and uniform names. Empty when preprocessing or compiling failed.
    static std::shared_ptr<Shader> CreateShader(Systems* systems, const std::string& name, ShaderStage stage,
                                                const DefineMap& defines, bool deferred);
    // Compiles a complete text; empty (and reported) when it does not compile.
    static std::shared_ptr<Shader> CompileShader(Systems* systems, const std::string& text, ShaderStage stage,
                                                 const std::string& name = {});
    // The names after "uniform <type>" at the start of each line, cut at "[" or ";".
    static void CollectUniformNames(const std::string& text, std::vector<std::string>& names);
    // The preprocessed text of a named source: false when preprocessing failed.
    static bool Preprocess(Systems* systems, const std::string& name, const DefineMap& defines,
                           std::string& text);

    GLuint fShaderID = 0;
    std::vector<std::string> fUniformNames;
    bool fNeedsCompile = true;
    // Run once before every recompilation; may rewrite fDefines.
    std::function<void(Shader*)> fPreCompile;
    // After a failed compilation: true when it changed something worth another attempt.
    std::function<bool(Shader*)> fOnCompileFailure;
    std::string fName;  // source name without "/GLSL/"
    ShaderStage fStage = kVertexStage;
    DefineMap fDefines;
};

}  // namespace Quorv
