/*
 * Draws small diagnostic pictures into the framebuffer that is bound. The two shader-based views
 * follow one sequence: create a program, shaders, buffers and a vertex array, let Build compile
 * and link, record the vertex layout in the vertex array, draw with the depth test off, then
 * delete it all. Failed build steps are reported and the sequence goes on. The test overlay uses
 * immediate mode and the matrix stacks instead, and leaves the matrices as it found them.
 */
#include "gl/GLDiagnostics.h"

#include "common/Verify.h"
#include "gl/GLWrappers.h"

namespace Quorv::GL {

namespace {

// The text starts right after the opening parenthesis because GLSL lets nothing but white space
// and comments stand before #version. The positions are already in clip space, so no matrix is
// needed.
const char* const kAssertVertex = R"(#version 100
precision highp float;
attribute vec2 a_Position;
void main()
{
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

const char* const kAssertFragment = R"(#version 100
precision highp float;
uniform vec3 u_Color;
void main()
{
    gl_FragColor = vec4(u_Color, 1.0);
}
)";

const char* const kDepthVertex = R"(#version 100
precision highp float;
attribute vec4 a_Vertex;
attribute vec2 a_UV;
varying vec2 v_UV;
void main()
{
    gl_Position = a_Vertex;
    v_UV = a_UV;
}
)";

const char* const kDepthFragment = R"(#version 100
precision highp float;
uniform sampler2D u_Tex;
uniform bool u_Perspective;
uniform float u_Near;
uniform float u_Far;
varying vec2 v_UV;
void main()
{
    vec4 d = texture2D(u_Tex, v_UV);
    if (u_Perspective) {
        float n = u_Near;
        float f = u_Far;
        float linearD = (2.0 * n) / (f + n - d.x * (f - n));
        d = vec4(linearD, linearD, linearD, 1.0);
    }
    gl_FragColor = d;
}
)";

struct Program {
    GLuint program = 0;
    GLuint vertex = 0;
    GLuint fragment = 0;
};

// Compiles one shader and reports its log when the status is not GL_TRUE. The failure text must
// hold one %s for the log, and function and line name the place in the report. The log buffer is
// zeroed, so it is an empty string if GL writes nothing; a longer log is cut to fit.
void Compile(GLuint shader, const char* source, const char* failure, const char* function, int line)
{
    ShaderSource(shader, 1, &source, nullptr);
    CompileShader(shader);
    GLint status = GL_FALSE;
    GetShaderiv(shader, ShaderParameter::COMPILE_STATUS, &status);
    char log[1024] = {0};
    GetShaderInfoLog(shader, sizeof log, nullptr, log);
    VERIFYMSG(function, line, status == GL_TRUE, failure, log);
}

// Compiles both shaders, binds the attributes, links, checks and validates;
// every step runs whatever the checks before it found.
void Build(Program& p, const char* vertexText, const char* fragmentText,
           const char* const* attributes, int attributeCount, const char* function)
{
    Compile(p.vertex, vertexText, "failed to compile vertex shader:\n%s\n", function, __LINE__);
    Compile(p.fragment, fragmentText, "failed to compile fragment shader:\n%s\n", function, __LINE__);
    // Attribute locations take effect at the next link, so they are bound before LinkProgram. The
    // position in the array becomes the location: a_UV, second in its list, gets 1, which is the
    // index ShowDepthTexture enables for it.
    for (int i = 0; i < attributeCount; ++i)
        BindAttribLocation(p.program, static_cast<GLuint>(i), attributes[i]);
    AttachShader(p.program, p.vertex);
    AttachShader(p.program, p.fragment);
    LinkProgram(p.program);
    GLint status = GL_FALSE;
    GetProgramiv(p.program, ProgramParameter::LINK_STATUS, &status);
    char log[1024] = {0};
    GetProgramInfoLog(p.program, sizeof log, nullptr, log);
    VERIFYMSG(function, __LINE__, status == GL_TRUE, "failed to link program:\n%s\n", log);
    IsProgramError error;
    VERIFYMSG(function, __LINE__, IsProgram(p.program, error), "program is not valid\n");
    // Validation judges the program against the GL state of this moment, before the caller has set
    // its uniforms or bound its vertex array.
    glValidateProgram(p.program);
    status = GL_FALSE;
    GetProgramiv(p.program, ProgramParameter::VALIDATE_STATUS, &status);
    VERIFYMSG(function, __LINE__, status == GL_TRUE, "validate program failed\n");
}

// The shaders are still attached, so GL only marks them for deletion; deleting the program
// detaches them and they go with it. The callers unbind the program first, since GL keeps a
// program alive while it is in use.
void Destroy(Program& p)
{
    DeleteShader(p.vertex);
    DeleteShader(p.fragment);
    DeleteProgram(p.program);
}

}  // namespace

void ShowAssertGraphic()
{
    constexpr const char* kFunction = "Quorv::GL::ShowAssertGraphic";
    // Takes an error left by earlier code, so that the check at the end does not blame this draw
    // for it.
    glGetError();
    Program p;
    p.program = CreateProgram();
    p.vertex = CreateShader(ShaderType::VERTEX_SHADER);
    p.fragment = CreateShader(ShaderType::FRAGMENT_SHADER);
    GLuint buffer = 0, vao = 0;
    GenBuffers(1, &buffer);
    GenVertexArrays(1, &vao);
    const char* attributes[] = {"a_Position"};
    Build(p, kAssertVertex, kAssertFragment, attributes, 1, kFunction);
    GetUniformLocationError locationError;
    GLint color = GetUniformLocation(p.program, "u_Color", locationError);

    // Bottom left, bottom right, top left, top right: the order a four-vertex triangle strip needs
    // to cover the square. Each vertex is two floats, hence the stride of 8 bytes below.
    const GLfloat vertices[8] = {-0.95f, -0.95f, -0.85f, -0.95f, -0.95f, -0.85f, -0.85f, -0.85f};
    BindBuffer(BufferTarget::ARRAY_BUFFER, buffer);
    BufferData(BufferTarget::ARRAY_BUFFER, sizeof vertices, vertices, BufferUsage::STATIC_DRAW);
    BindBuffer(BufferTarget::ARRAY_BUFFER, 0);
    BindVertexArray(vao);
    BindBuffer(BufferTarget::ARRAY_BUFFER, buffer);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 2, VertexAttribType::FLOAT, false, 8, nullptr);
    // The vertex array is unbound before the element buffer, because the element-buffer binding is
    // part of its state and would otherwise be cleared in it.
    BindVertexArray(0);
    BindBuffer(BufferTarget::ARRAY_BUFFER, 0);
    BindBuffer(BufferTarget::ELEMENT_ARRAY_BUFFER, 0);

    UseProgram(p.program);
    Uniform3f(color, 1.0f, 0.0f, 0.0f);
    BindVertexArray(vao);
    // Keeps the frame's depth values from hiding the square.
    Disable(Capability::DEPTH_TEST);
    DrawArrays(PrimitiveMode::TRIANGLE_STRIP, 0, 4);
    Enable(Capability::DEPTH_TEST);
    UseProgram(0);
    BindVertexArray(0);

    Destroy(p);
    DeleteVertexArrays(1, &vao);
    DeleteBuffers(1, &buffer);
    VERIFYMSG(kFunction, __LINE__, glGetError() == GL_NO_ERROR, "opengl error\n");
}

void ShowDepthTexture(GLuint texture, bool perspective, double nearDistance, double farDistance)
{
    constexpr const char* kFunction = "Quorv::GL::ShowDepthTexture";
    IsTextureError textureError;
    // GL answers false for 0 and for a name that was never bound, and the function then returns
    // before creating an object.
    if (!IsTexture(texture, &textureError))
        return;
    glGetError();
    Program p;
    p.program = CreateProgram();
    p.vertex = CreateShader(ShaderType::VERTEX_SHADER);
    p.fragment = CreateShader(ShaderType::FRAGMENT_SHADER);
    GLuint vertexBuffer = 0, indexBuffer = 0, vao = 0;
    GenBuffers(1, &vertexBuffer);
    GenBuffers(1, &indexBuffer);
    GenVertexArrays(1, &vao);
    const char* attributes[] = {"a_Vertex", "a_UV"};
    Build(p, kDepthVertex, kDepthFragment, attributes, 2, kFunction);
    GLint tex = GetUniformLocation(p.program, "u_Tex");
    GLint persp = GetUniformLocation(p.program, "u_Perspective");
    GLint nearLocation = GetUniformLocation(p.program, "u_Near");
    GLint farLocation = GetUniformLocation(p.program, "u_Far");

    // Four corners of x, y, z, w, u, v: six floats or 24 bytes each, with the texture coordinates
    // 16 bytes in. The corners run from (-1, -1) to (0, 0), and both index triangles turn
    // counter-clockwise.
    const GLfloat vertices[24] = {-1, -1, 0, 1, 0, 0, 0, -1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, -1, 0, 0, 1, 0, 1};
    const GLushort indices[6] = {0, 1, 2, 0, 2, 3};
    BindBuffer(BufferTarget::ARRAY_BUFFER, vertexBuffer);
    BufferData(BufferTarget::ARRAY_BUFFER, sizeof vertices, vertices, BufferUsage::STATIC_DRAW);
    BindBuffer(BufferTarget::ARRAY_BUFFER, 0);
    BindBuffer(BufferTarget::ELEMENT_ARRAY_BUFFER, indexBuffer);
    BufferData(BufferTarget::ELEMENT_ARRAY_BUFFER, sizeof indices, indices, BufferUsage::STATIC_DRAW);
    BindBuffer(BufferTarget::ELEMENT_ARRAY_BUFFER, 0);

    BindVertexArray(vao);
    BindBuffer(BufferTarget::ARRAY_BUFFER, vertexBuffer);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 4, VertexAttribType::FLOAT, false, 24, nullptr);
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 2, VertexAttribType::FLOAT, false, 24, reinterpret_cast<const void*>(16));
    BindBuffer(BufferTarget::ELEMENT_ARRAY_BUFFER, indexBuffer);
    BindVertexArray(0);
    BindBuffer(BufferTarget::ARRAY_BUFFER, 0);
    BindBuffer(BufferTarget::ELEMENT_ARRAY_BUFFER, 0);

    UseProgram(p.program);
    Uniform1i(persp, perspective ? 1 : 0);
    Uniform1f(nearLocation, static_cast<float>(nearDistance));
    Uniform1f(farLocation, static_cast<float>(farDistance));
    // A sampler uniform takes a texture unit, not a texture name, so it gets 0 and the texture is
    // bound with that unit active.
    Uniform1i(tex, 0);
    ActiveTexture(0);
    BindTexture(TextureTarget::TEXTURE_2D, texture);
    BindVertexArray(vao);
    Disable(Capability::DEPTH_TEST);
    DrawElements(PrimitiveMode::TRIANGLES, 6, IndexType::UNSIGNED_SHORT, nullptr);
    Enable(Capability::DEPTH_TEST);
    UseProgram(0);
    BindVertexArray(0);

    Destroy(p);
    DeleteVertexArrays(1, &vao);
    DeleteBuffers(1, &vertexBuffer);
    DeleteBuffers(1, &indexBuffer);
    BindTexture(TextureTarget::TEXTURE_2D, 0);
    VERIFYMSG(kFunction, __LINE__, glGetError() == GL_NO_ERROR, "opengl error\n");
}

void DrawTestOverlay()
{
    // The matrix mode is saved as well, because the pushes below have to switch it.
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Each square as two triangles: corner, x-adjacent, opposite, then
    // corner, opposite, y-adjacent.
    const auto square = [](float x0, float y0, float x1, float y1) {
        // Both triangles are counter-clockwise when x0 < x1 and y0 < y1, so they count as front
        // faces under GL's default winding.
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
        for (const auto& c : corners)
            glVertex3f(c[0], c[1], 0.0f);
    };
    glBegin(GL_TRIANGLES);
    // The alpha shows only if the caller has blending enabled; it is not switched on here.
    glColor4f(1.0f, 0.0f, 0.0f, 0.25f);
    square(0.5f, 0.5f, 1.0f, 1.0f);
    glColor4f(0.0f, 1.0f, 0.0f, 0.25f);
    square(-1.0f, -1.0f, -0.5f, -0.5f);
    glEnd();
    // A pop acts on the stack of the current mode, which is still the projection, so the stacks
    // are popped in reverse order of the pushes.
    glPopMatrix();  // the projection
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode));
}

void OpenGLESTest()
{
    VERIFYMSG("Quorv::GL::OpenGLESTest", __LINE__, false, "OpenGLESTest() not supported for this version of GL");
}

void OpenGLESTestOriginal()
{
    VERIFYMSG("Quorv::GL::OpenGLESTestOriginal", __LINE__, false, "OpenGLESTest() not supported for this version of GL");
}

}  // namespace Quorv::GL
