#include "renderengine/GLTest1.h"

#include "common/Verify.h"
#include "common/EngineSettings.h"
#include "geometryengine/VBOManager.h"
#include "gl/GLHeaders.h"
#include "gl/GLLoader.h"
#include "gl/GLScope.h"
#include "gl/GLWrappers.h"
#include "platform/GLContext.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorv {

const char* const kGLTest1VertexShader =
    "#version 100\n"
    "precision highp float;\n"
    "attribute vec4 a_Vertex;\n"
    "attribute vec4 a_Color;\n"
    "attribute vec2 a_UV;\n"
    "uniform mat4 u_Proj;\n"
    "uniform mat4 u_View;\n"
    "varying vec4 v_Color;\n"
    "varying vec2 v_UV;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = u_Proj * u_View * a_Vertex;\n"
    "    v_Color = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "    v_UV = a_UV;\n"
    "}\n";

const char* const kGLTest1FragmentShader =
    "#version 100\n"
    "precision highp float;\n"
    "uniform sampler2D u_Tex;\n"
    "varying vec4 v_Color;\n"
    "varying vec2 v_UV;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_Color + texture2D(u_Tex, v_UV);\n"
    "}\n";

namespace {

constexpr char kName[] = "GLTest1";

// Turns the wrappers' error checks off for its lifetime and back as found.
class ErrorChecksOff {
public:
    ErrorChecksOff() : fWas(GL::logGLErrors) { GL::logGLErrors = false; }
    ~ErrorChecksOff() { GL::logGLErrors = fWas; }
    ErrorChecksOff(const ErrorChecksOff&) = delete;
    ErrorChecksOff& operator=(const ErrorChecksOff&) = delete;

private:
    bool fWas;
};

// Reports a pending GL error with `message`; answers whether there was none.
bool Check(const char* message)
{
    return VERIFYMSG(kName, __LINE__, GL::GetError() == GL::GLError::NoError, "%s", message);
}

// The info log, read with the length GL reports into a bounded buffer.
template <typename GetLog>
void LogOf(GLuint object, GetLog getLog, char (&log)[1024])
{
    GLsizei length = 0;
    getLog(object, sizeof log, &length, log);
    if (length < 0 || static_cast<size_t>(length) >= sizeof log)
        length = sizeof log - 1;
    log[length] = '\0';
}

bool Compile(GLuint shader, const char* text, const char* failure)
{
    GL::ShaderSource(shader, 1, &text, nullptr);
    GL::CompileShader(shader);
    GLint status = 0;
    GL::GetShaderiv(shader, GL::ShaderParameter::COMPILE_STATUS, &status);
    if (status == 0) {
        char log[1024];
        LogOf(shader, GL::GetShaderInfoLog, log);
        VERIFYMSG(kName, __LINE__, false, failure, log);
    }
    return status != 0;
}

}  // namespace

bool GLTest1()
{
    using namespace GL;
    // The test reports GL errors under its own messages: with the wrappers'
    // error checks on, their scope would drain each error before the test's
    // own check reads it, and a failing context would pass.
    const ErrorChecksOff checksOff;
    // GL keeps at most one flag per kind of error.
    for (int kind = 0; kind < 8 && GetError() != GLError::NoError; ++kind) {
    }
    GLuint program = CreateProgram();
    GLuint vertex = CreateShader(ShaderType::VERTEX_SHADER);
    GLuint fragment = CreateShader(ShaderType::FRAGMENT_SHADER);
    GLuint buffers[2] = {};
    GenBuffers(2, buffers);
    GLuint vao = 0;
    GenVertexArrays(1, &vao);
    GLuint texture = 0;
    GenTextures(1, &texture);
    Check("resource allocation failed");

    // A 4x4 opaque texture: red, green, blue, black, cyan, magenta, red, cyan, twice.
    const uint8_t colours[8][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255}, {0, 0, 0, 255},
                                   {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 0, 0, 255}, {0, 255, 255, 255}};
    uint8_t texels[16][4];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c)
            texels[i][c] = colours[i % 8][c];
    ActiveTexture(0);
    BindTexture(TextureTarget::TEXTURE_2D, texture);
    TexImage2D(TextureTarget::TEXTURE_2D, 0, InternalFormat::RGBA, 4, 4, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE,
               texels);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MIN_FILTER, TextureEnumValue::NEAREST);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MAG_FILTER, TextureEnumValue::NEAREST);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_S, TextureWrapMode::REPEAT);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_T, TextureWrapMode::REPEAT);
    Check("setting state failed");

    Viewport(0, 0, 512, 512);
    Clear(kClearDepth);
    Check("setting state failed");

    Compile(vertex, kGLTest1VertexShader, "failed to compile vertex shader:\n%s\n");
    Compile(fragment, kGLTest1FragmentShader, "failed to compile fragment shader:\n%s\n");

    BindAttribLocation(program, 0, "a_Vertex");
    BindAttribLocation(program, 1, "a_Color");
    BindAttribLocation(program, 2, "a_UV");
    AttachShader(program, vertex);
    AttachShader(program, fragment);
    LinkProgram(program);
    GLint linked = 0;
    GetProgramiv(program, ProgramParameter::LINK_STATUS, &linked);
    if (linked == 0) {
        char log[1024];
        LogOf(program, GetProgramInfoLog, log);
        VERIFYMSG(kName, __LINE__, false, "failed to link program:\n%s\n", log);
    }
    VERIFYMSG(kName, __LINE__, IsProgram(program), "program is not valid\n");
    ValidateProgram(program);
    GLint valid = 0;
    GetProgramiv(program, ProgramParameter::VALIDATE_STATUS, &valid);
    VERIFYMSG(kName, __LINE__, valid != 0, "program not in valid state");

    GLint view = GetUniformLocation(program, "u_View");
    GLint proj = GetUniformLocation(program, "u_Proj");
    GLint tex = GetUniformLocation(program, "u_Tex");
    VERIFYMSG(kName, __LINE__, GetError() == GLError::NoError && view >= 0 && proj >= 0 && tex >= 0,
              "error with uniform locatinos");

    // Three vertices of position (4), colour (4) and uv (2).
    const float vertices[30] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0,
                                1, 1, 0, 1, 0, 0, 1, 1, 1, 1};
    const uint16_t indices[3] = {0, 1, 2};
    BindVertexArray(vao);
    BindBuffer(BufferTarget::ARRAY_BUFFER, buffers[0]);
    BufferData(BufferTarget::ARRAY_BUFFER, sizeof vertices, vertices, BufferUsage::STATIC_DRAW);
    BindBuffer(BufferTarget::ELEMENT_ARRAY_BUFFER, buffers[1]);
    BufferData(BufferTarget::ELEMENT_ARRAY_BUFFER, sizeof indices, indices, BufferUsage::STATIC_DRAW);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 4, VertexAttribType::FLOAT, false, 40, reinterpret_cast<const void*>(0));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 4, VertexAttribType::FLOAT, false, 40, reinterpret_cast<const void*>(16));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 2, VertexAttribType::FLOAT, false, 40, reinterpret_cast<const void*>(32));
    Check("error with setting up vao");

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    UseProgram(program);
    UniformMatrix4fv(view, 1, false, identity);
    UniformMatrix4fv(proj, 1, false, identity);
    Uniform1i(tex, 0);
    Check("error with uniforms");
    DrawElements(PrimitiveMode::TRIANGLES, 3, IndexType::UNSIGNED_SHORT, nullptr);
    Check("draw elements failed");

    UseProgram(0);
    BindVertexArray(0);
    BindBuffer(BufferTarget::ARRAY_BUFFER, 0);
    BindBuffer(BufferTarget::ELEMENT_ARRAY_BUFFER, 0);
    BindTexture(TextureTarget::TEXTURE_2D, 0);
    DeleteTextures(1, &texture);
    DeleteVertexArrays(1, &vao);
    DeleteBuffers(2, buffers);
    DetachShader(program, vertex);
    DetachShader(program, fragment);
    DeleteShader(vertex);
    DeleteShader(fragment);
    DeleteProgram(program);
    Check("resource cleanup failed");
    return true;
}

bool TestGLCode(const std::function<bool()>& test, int32_t* outcome)
{
    int32_t result;
    {
        Platform::CurrentContextKeeper keep;
        std::string error;
        // This machine has no window system with window classes, windows and
        // window pixel formats, only Mesa's EGL: the context is made on a
        // small pbuffer with the same colour, alpha, depth and stencil bits,
        // single-buffered.
        std::unique_ptr<Platform::HeadlessGLContext> context = Platform::HeadlessGLContext::Create(&error, nullptr, 16, 16);
        if (!context)
            result = error.find("configuration") != std::string::npos ? 4 : 5;
        else if (!context->MakeCurrent())
            result = 5;
        // In a process that has not reached GL yet the entry points are
        // resolved here, in the test's own context.
        else if (glCreateProgram == nullptr && !GL::LoadEntryPoints().loaded)
            result = 5;
        else
            result = test && test() ? 0 : 6;
    }
    if (result != 0) {
        VERIFYMSG("Quorv::TestGLCode", __LINE__, false, "TestGLCode failed");
        DebugSettings& settings = DebugSettings::Get();
        settings.testFailureCount = settings.testFailureCount + 1;
    }
    if (outcome != nullptr)
        *outcome = result;
    return result == 0;
}

namespace {
// The buffer-manager self-test, which the geometry library registers, starts
// with the GL smoke test; that library cannot reach this one, so it finds the
// test through its hook, set when the module loads.
struct ScratchGLTestRegistrar {
    ScratchGLTestRegistrar()
    {
        ScratchGLTest() = [] { return TestGLCode(&GLTest1); };
    }
};
const ScratchGLTestRegistrar scratchGLTestRegistrar;
}  // namespace

void LinkGLSelfTests() {}


}  // namespace Quorv
