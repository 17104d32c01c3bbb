#include "renderengine/GLTest1.h"

#include "common/Verify.h"
#include "common/EngineSettings.h"
#include "gl/GLHeaders.h"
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

// Reports a pending GL error with `message`; answers whether there was none.
bool Check(const char* message)
{
    GLenum error = glGetError();
    return VERIFYMSG(kName, __LINE__, error == GL_NO_ERROR, "%s", message);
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
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 0) {
        char log[1024];
        LogOf(shader, glGetShaderInfoLog, log);
        VERIFYMSG(kName, __LINE__, false, failure, log);
    }
    return status != 0;
}

}  // namespace

bool GLTest1()
{
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint program = glCreateProgram();
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    Check("resource allocation failed");

    // A 4x4 opaque texture: red, green, blue, black, cyan, magenta, red, cyan, twice.
    const uint8_t colours[8][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255}, {0, 0, 0, 255},
                                   {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 0, 0, 255}, {0, 255, 255, 255}};
    uint8_t texels[16][4];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c)
            texels[i][c] = colours[i % 8][c];
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    Check("setting state failed");

    glViewport(0, 0, 512, 512);
    glClear(GL_DEPTH_BUFFER_BIT);
    Check("setting state failed");

    Compile(vertex, kGLTest1VertexShader, "failed to compile vertex shader:\n%s\n");
    Compile(fragment, kGLTest1FragmentShader, "failed to compile fragment shader:\n%s\n");

    glBindAttribLocation(program, 0, "a_Vertex");
    glBindAttribLocation(program, 1, "a_Color");
    glBindAttribLocation(program, 2, "a_UV");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        char log[1024];
        LogOf(program, glGetProgramInfoLog, log);
        VERIFYMSG(kName, __LINE__, false, "failed to link program:\n%s\n", log);
    }
    VERIFYMSG(kName, __LINE__, glIsProgram(program) == GL_TRUE, "program is not valid\n");
    glValidateProgram(program);
    GLint valid = 0;
    glGetProgramiv(program, GL_VALIDATE_STATUS, &valid);
    VERIFYMSG(kName, __LINE__, valid != 0, "program not in valid state");

    GLint view = glGetUniformLocation(program, "u_View");
    GLint proj = glGetUniformLocation(program, "u_Proj");
    GLint tex = glGetUniformLocation(program, "u_Tex");
    VERIFYMSG(kName, __LINE__, glGetError() == GL_NO_ERROR && view >= 0 && proj >= 0 && tex >= 0,
              "error with uniform locatinos");

    // Three vertices of position (4), colour (4) and uv (2).
    const float vertices[30] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0,
                                1, 1, 0, 1, 0, 0, 1, 1, 1, 1};
    const uint16_t indices[3] = {0, 1, 2};
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(32));
    Check("error with setting up vao");

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUseProgram(program);
    glUniformMatrix4fv(view, 1, GL_FALSE, identity);
    glUniformMatrix4fv(proj, 1, GL_FALSE, identity);
    glUniform1i(tex, 0);
    Check("error with uniforms");
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    Check("draw elements failed");

    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteProgram(program);
    Check("resource cleanup failed");
    return true;
}

int32_t TestGLCode(const std::function<bool()>& test)
{
    int32_t outcome;
    {
        Platform::CurrentContextKeeper keep;
        std::string error;
        std::unique_ptr<Platform::HeadlessGLContext> context = Platform::HeadlessGLContext::Create(&error, nullptr, 16, 16);
        if (!context)
            outcome = error.find("configuration") != std::string::npos ? 4 : 5;
        else if (!context->MakeCurrent())
            outcome = 5;
        else
            outcome = test && test() ? 0 : 6;
    }
    if (outcome != 0) {
        VERIFYMSG("Quorv::TestGLCode", __LINE__, false, "TestGLCode failed");
        EngineSettings& settings = EngineSettings::Get();
        settings.testFailureCount = settings.testFailureCount + 1;
    }
    return outcome;
}


}  // namespace Quorv
