// Wrappers whose behaviour goes beyond passing their arguments on, checked
// against what the real context then holds.
#include "GLTestContext.h"

namespace {

using namespace Quorv;
using namespace Quorv::GL;
using QuorvTest::GLTest;

class GLWrappersTest : public GLTest {};

// Several GL enums come back from the wrappers as small numbers of the module's own. Each block
// sets a state directly through GL, reads it through the wrapper, and puts GL's default back,
// because the context is shared and the fixture does not reset these states.
TEST_F(GLWrappersTest, GetCorrectsTheFirstValueByParameter)
{
    glDepthFunc(GL_LEQUAL);
    GLint i = -1;
    GetIntegerv(GetParameter::DEPTH_FUNC, &i);
    EXPECT_EQ(i, static_cast<GLint>(CompareFunc::LEQUAL));
    GLfloat f = -1;
    // The float form gets the same correction as the integer one: GL_LEQUAL is 0x0203, and taking
    // off GL_NEVER, 0x0200, leaves 3.
    GetFloatv(GetParameter::DEPTH_FUNC, &f);
    EXPECT_EQ(f, 3.0f);
    glDepthFunc(GL_LESS);

    glActiveTexture(GL_TEXTURE2);
    // GL answers 0x84C2 for the third unit; less GL_TEXTURE0, 0x84C0, that is the unit number 2.
    GetIntegerv(GetParameter::ACTIVE_TEXTURE, &i);
    EXPECT_EQ(i, 2);
    GLboolean b = 0;
    GetBooleanv(GetParameter::ACTIVE_TEXTURE, &b);  // byte element: wraps modulo 256
    GLboolean raw = 0;
    glGetBooleanv(GL_ACTIVE_TEXTURE, &raw);
    // GL turns any non-zero value into 1 for a boolean query, and the correction still subtracts
    // the low byte of GL_TEXTURE0. So 1 - 192 wraps to 65, and the odd result is what this pins
    // down.
    EXPECT_EQ(b, static_cast<GLboolean>(raw - 0xC0));
    glActiveTexture(GL_TEXTURE0);

    // The three actions are stencil fail, depth fail and pass. The first two differ from each
    // other and from the default, so a mixed-up parameter cannot pass.
    glStencilOp(GL_ZERO, GL_INVERT, GL_KEEP);
    GetIntegerv(GetParameter::STENCIL_FAIL, &i);
    EXPECT_EQ(i, static_cast<GLint>(StencilAction::ZERO));
    GetIntegerv(GetParameter::STENCIL_PASS_DEPTH_FAIL, &i);
    EXPECT_EQ(i, static_cast<GLint>(StencilAction::INVERT));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    glCullFace(GL_FRONT_AND_BACK);
    GetIntegerv(GetParameter::CULL_FACE_MODE, &i);
    EXPECT_EQ(i, static_cast<GLint>(Face::FRONT_AND_BACK));
    glCullFace(GL_BACK);

    // The colour and alpha targets get different factors, so reading one in place of the other
    // would fail.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    GetIntegerv(GetParameter::BLEND_DST_RGB, &i);
    EXPECT_EQ(i, static_cast<GLint>(BlendFactor::ONE_MINUS_SRC_ALPHA));
    GetIntegerv(GetParameter::BLEND_DST_ALPHA, &i);
    EXPECT_EQ(i, static_cast<GLint>(BlendFactor::ZERO));
    glBlendFunc(GL_ONE, GL_ZERO);
}

// Runs the correction on plain arrays with no GL query, so it needs no fixture. Counts above the
// cap come down to it (32 to 16, 7 to 6), while counts at or below it stay as they are.
TEST(GLGetCorrection, TheAttachmentAndClipLimitsAreCappedWhateverTheDriverSays)
{
    // The cap itself, for counts above any this machine's driver reports.
    struct Case {
        GetParameter parameter;
        GLint reported, expected;
    } cases[] = {
        {GetParameter::MAX_DRAW_BUFFERS, 32, 16},     {GetParameter::MAX_DRAW_BUFFERS, 16, 16},
        {GetParameter::MAX_DRAW_BUFFERS, 8, 8},       {GetParameter::MAX_COLOR_ATTACHMENTS, 17, 16},
        {GetParameter::MAX_COLOR_ATTACHMENTS, 4, 4},  {GetParameter::MAX_CLIP_PLANES, 7, 6},
        {GetParameter::MAX_CLIP_PLANES, 6, 6},
    };
    for (const Case& c : cases) {
        GLint value[1] = {c.reported};
        CorrectGetValue(c.parameter, value);
        EXPECT_EQ(value[0], c.expected) << static_cast<int>(c.parameter) << " " << c.reported;
        // The same case again through the float form, which has to cap exactly like the integer
        // one.
        GLfloat asFloat[1] = {static_cast<GLfloat>(c.reported)};
        CorrectGetValue(c.parameter, asFloat);
        EXPECT_EQ(asFloat[0], static_cast<GLfloat>(c.expected));
    }
}

TEST_F(GLWrappersTest, GetCapsTheLimitsThisDriverReportsAboveThem)
{
    GLint raw = 0, capped = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &raw);
    GetIntegerv(GetParameter::MAX_CLIP_PLANES, &capped);
    EXPECT_EQ(capped, std::min(raw, 6));
    // Without a driver count above six, the comparison before this would hold even if nothing were
    // capped.
    EXPECT_GT(raw, 6) << "this machine reports more than six clip planes";
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &raw);
    GetIntegerv(GetParameter::MAX_DRAW_BUFFERS, &capped);
    EXPECT_EQ(capped, std::min(raw, 16));

    // A four-value query with no correction of its own: the values must come back untouched, the
    // first one included. The fixture's SetUp sets the viewport again for the next test.
    glViewport(1, 2, 30, 40);
    GLint viewport[4] = {0, 0, 0, 0};
    GetIntegerv(GetParameter::VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[1], 2);
    EXPECT_EQ(viewport[2], 30);
    EXPECT_EQ(viewport[3], 40);
}

TEST_F(GLWrappersTest, ClipPlaneNumbersAreCheckedByTheTwoPlaneWrappers)
{
    const GLdouble equation[4] = {1, 2, 3, 4};
    // The casts make plane numbers outside 0 to 5 on both sides. The wrapper must refuse them
    // itself, which the empty GL error flag after them confirms.
    EXPECT_EQ(ClipPlane(static_cast<enum ClipPlane>(6), equation), ClipPlaneError::BAD_PLANE);
    EXPECT_EQ(ClipPlane(static_cast<enum ClipPlane>(-1), equation), ClipPlaneError::BAD_PLANE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ClipPlane(ClipPlane::CLIP_PLANE5, equation), ClipPlaneError::SUCCESS);
    GLdouble back[4] = {0, 0, 0, 0};
    GetClipPlane(ClipPlane::CLIP_PLANE5, back);
    EXPECT_EQ(back[2], 3.0);  // identity model-view: stored as given

    glEnable(GL_CLIP_PLANE5);
    // Plane 6 is really switched on in GL here, so the false answer below can come only from the
    // wrapper's own limit. This needs a driver with more than six planes.
    glEnable((GL_CLIP_PLANE0 + 6));
    EXPECT_TRUE(IsClipPlaneEnabled(5));
    EXPECT_FALSE(IsClipPlaneEnabled(6)) << "answered without asking GL";
    glDisable(GL_CLIP_PLANE5);
    glDisable((GL_CLIP_PLANE0 + 6));
    EXPECT_EQ(EnableClipPlane(6), EnableError::BAD_CAPABILITY);
    // Plane 6 was switched off just before, so this shows that the refused enable did not reach
    // GL.
    EXPECT_FALSE(glIsEnabled((GL_CLIP_PLANE0 + 6)));
}

// Buffer numbers are offsets from GL_COLOR_ATTACHMENT0 and a negative number means GL_NONE. The
// list 0, -1, 2 therefore becomes attachment 0, none, attachment 2, with the gap kept in its slot.
TEST_F(GLWrappersTest, DrawAndReadBufferNumbersBecomeAttachmentsOrNone)
{
    GLuint fbo = 0, textures[3] = {0, 0, 0};
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(3, textures);
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, textures[i], 0);
    }
    const int list[3] = {0, -1, 2};
    DrawBuffers(3, list);
    GLint value = -1;
    glGetIntegerv(GL_DRAW_BUFFER0, &value);
    EXPECT_EQ(value, GL_COLOR_ATTACHMENT0);
    glGetIntegerv(GL_DRAW_BUFFER1, &value);
    EXPECT_EQ(value, GL_NONE);
    glGetIntegerv(GL_DRAW_BUFFER2, &value);
    EXPECT_EQ(value, GL_COLOR_ATTACHMENT2);

    ReadBuffer(2);
    glGetIntegerv(GL_READ_BUFFER, &value);
    EXPECT_EQ(value, GL_COLOR_ATTACHMENT2);
    DisableReadBuffer();
    glGetIntegerv(GL_READ_BUFFER, &value);
    EXPECT_EQ(value, GL_NONE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ReadBuffer(40);  // capped at attachment 16, which this driver does not have
    EXPECT_NE(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The default framebuffer is bound again before the names go, and the framebuffer is deleted
    // before the textures it refers to.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(3, textures);
}

TEST_F(GLWrappersTest, MemberFormsForwardToTheWrappersAndAnEmptyDrawListSetsNothing)
{
    GLuint fbo = 0, textures[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(2, textures);
    // Two different one-texel images, so the pixel read back later tells which attachment it came
    // from.
    const uint8_t texels[2][4] = {{10, 20, 30, 40}, {200, 150, 100, 50}};
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, textures[i], 0);
    }
    const Layer layer;
    // Made before counting is switched on, so this call does not show up in the statistics checked
    // below. It leaves slot 1 on attachment 1, a value the empty list must not disturb.
    layer.DrawBuffers({-1, 1});
    GLint value = -1;
    glGetIntegerv(GL_DRAW_BUFFER1, &value);
    EXPECT_EQ(value, GL_COLOR_ATTACHMENT1);

    GL::logGLCalls = true;
    EXPECT_EQ(layer.DrawBuffers({}), DrawBuffersError::SUCCESS);
    EXPECT_TRUE(frameStats.callCounts.empty()) << "an empty list makes no call";
    glGetIntegerv(GL_DRAW_BUFFER1, &value);
    EXPECT_EQ(value, GL_COLOR_ATTACHMENT1);

    layer.ReadBuffer(1);
    uint8_t pixel[4] = {0, 0, 0, 0};
    layer.ReadPixels(PixelRect{0, 0, 1, 1}, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE, pixel);
    // Switched off by hand, since the fixture's reset does not assign this flag itself. The calls
    // recorded so far stay in the statistics and are compared below.
    GL::logGLCalls = false;
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), std::vector<uint8_t>(texels[1], texels[1] + 4));
    std::vector<std::string> stream;
    for (const CallStreamEntry& entry : frameStats.callStream)
        stream.push_back(entry.name);
    // The stream keeps the calls in the order they were made. The two entries also show that each
    // member form is recorded once, under the name of the free wrapper it forwards to.
    EXPECT_EQ(stream, (std::vector<std::string>{"Quorv::GL::ReadBuffer", "Quorv::GL::ReadPixels"}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(2, textures);
}

TEST_F(GLWrappersTest, FramebufferStatusMapsOnlyTheListedIncompleteness)
{
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    EXPECT_EQ(CheckFramebufferStatus(FramebufferTarget::FRAMEBUFFER), FramebufferStatus::INCOMPLETE_MISSING_ATTACHMENT);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL_FRAMEBUFFER binds both the draw and the read target, so attaching through the draw target
    // changes the same object that the check then looks at.
    FramebufferTextureColor(FramebufferTarget::DRAW_FRAMEBUFFER, 0, TextureTarget::TEXTURE_2D, texture);
    EXPECT_EQ(CheckFramebufferStatus(FramebufferTarget::FRAMEBUFFER), FramebufferStatus::COMPLETE);
    // A draw buffer naming a missing attachment is incomplete to GL, yet not a listed status.
    const GLenum missing[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, missing);
    GLenum raw = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Whether a draw buffer without an image makes the framebuffer incomplete depends on the
    // driver, so the expectation applies only if GL itself says so.
    if (raw == GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER) {
        EXPECT_EQ(CheckFramebufferStatus(FramebufferTarget::FRAMEBUFFER), FramebufferStatus::COMPLETE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
}

TEST_F(GLWrappersTest, ActiveUniformTypesAreTranslatedAndUnknownTypesAddedAsFloat)
{
    const char* vertex = "#version 120\nvoid main(){ gl_Position = vec4(0.0); }\n";
    // The output depends on all four uniforms, because a linker may drop an unused one and it
    // would then be missing from the active list. Three have a type with its own translation; the
    // 3D sampler is the one without.
    const char* fragment =
        "#version 130\nuniform sampler2D s2; uniform samplerCube sc; uniform mat4 m; uniform sampler3D s3;\n"
        "void main(){ gl_FragColor = texture(s2, vec2(0.0)) + texture(sc, vec3(0.0)) + m[0] +"
        " texture(s3, vec3(0.0)); }\n";
    GLuint program = CreateProgram();
    GLuint shaders[2] = {CreateShader(ShaderType::VERTEX_SHADER), CreateShader(ShaderType::FRAGMENT_SHADER)};
    const char* sources[2] = {vertex, fragment};
    for (int i = 0; i < 2; ++i) {
        ShaderSource(shaders[i], 1, &sources[i], nullptr);
        CompileShader(shaders[i]);
        GLint ok = 0;
        GetShaderiv(shaders[i], ShaderParameter::COMPILE_STATUS, &ok);
        // An ASSERT, since a program with a broken shader would not link and the later lookups
        // would say nothing useful.
        ASSERT_EQ(ok, GL_TRUE);
        AttachShader(program, shaders[i]);
    }
    LinkProgram(program);
    GLint linked = 0, count = 0;
    GetProgramiv(program, ProgramParameter::LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);
    GetProgramiv(program, ProgramParameter::ACTIVE_UNIFORMS, &count);
    std::map<std::string, UniformType> types;
    for (GLint u = 0; u < count; ++u) {
        char name[64];
        GLint size = 0;
        // Starts as INT, a type none of the four uniforms should get, so a call that failed to
        // write the type would be noticed.
        UniformType type = UniformType::INT;
        GetActiveUniform(program, static_cast<GLuint>(u), sizeof name, nullptr, &size, type, name);
        types[name] = type;
    }
    EXPECT_EQ(types["s2"], UniformType::SAMPLER_2D);
    EXPECT_EQ(types["sc"], UniformType::SAMPLER_CUBE);
    EXPECT_EQ(types["m"], UniformType::FLOAT_MAT4);
    EXPECT_EQ(types["s3"], UniformType::FLOAT);
    // Read after the loop, so the size includes whatever the lookups above added to the table.
    EXPECT_EQ(UniformTypeMapSize(), 21u);
    // A shader that is still attached is only marked for deletion; GL frees it when the program
    // goes.
    for (GLuint s : shaders)
        DeleteShader(s);
    DeleteProgram(program);
}

// The three calls pick different overloads by the type of their enum arguments, and all must be
// counted under one name. The test relies on the fixture having cleared the frame statistics.
TEST_F(GLWrappersTest, TexParameterFormsTranslateAndCountUnderOneName)
{
    GLuint texture = 0;
    GenTextures(1, &texture);
    BindTexture(TextureTarget::TEXTURE_2D, texture);
    GL::logGLCalls = true;
    TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MIN_FILTER,
                  TextureEnumValue::LINEAR_MIPMAP_LINEAR);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_T, TextureWrapMode::MIRRORED_REPEAT);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureIntParameter::TEXTURE_MAX_LEVEL, 3);
    // Counting ends before the ASSERT, which leaves the test at once on failure and would
    // otherwise keep the flag on for later tests.
    GL::logGLCalls = false;
    // Must hold before begin() is used below, as an empty container has no first entry to read.
    ASSERT_EQ(frameStats.callCounts.size(), 1u);
    EXPECT_EQ(std::string(frameStats.callCounts.begin()->first), "Quorv::GL::TexParameter");
    EXPECT_EQ(frameStats.callCounts.begin()->second, 3u);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_MIRRORED_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &value);
    EXPECT_EQ(value, 3);
    DeleteTextures(1, &texture);
}

TEST(ImageFormats, InternalFormatAndBytesPerPixelPerImageFormat)
{
    // There is no fixture here, so the reset that SetUp would do is called directly. It has to
    // come before the capture, because it stops logging and turns the verify reports off.
    QuorvTest::ResetModuleState();
    QuorvTest::LogCapture log(0, 0, 1);
    struct Case {
        int format;
        InternalFormat internal;
        int bytes;
    };
    // Number 13 is left out because it has no translation of its own; it is tested after the loop
    // together with 99.
    const Case cases[] = {{0, InternalFormat::RED, 1},        {1, InternalFormat::RGB, 3},
                          {2, InternalFormat::RGBA, 4},       {3, InternalFormat::BGR, 3},
                          {4, InternalFormat::BGRA, 4},       {5, InternalFormat::DEPTH_COMPONENT, 4},
                          {6, InternalFormat::DEPTH24_STENCIL8, 4}, {7, InternalFormat::RGB16F, 6},
                          {8, InternalFormat::RGB32F, 12},    {9, InternalFormat::RGBA8, 4},
                          {10, InternalFormat::RGBA16, 8},    {11, InternalFormat::RGBA16F, 8},
                          {12, InternalFormat::RGBA32F, 16},  {14, InternalFormat::DEPTH32F_STENCIL8, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(TranslateIntFormat(c.format), c.internal) << c.format;
        EXPECT_EQ(BytesPerPixel(c.format), c.bytes) << c.format;
    }
    // The known formats must not report anything. The log is read while still open, so this and
    // the later comparison depend on the text having reached the file by then.
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(TranslateIntFormat(13), InternalFormat::RGBA);
    EXPECT_EQ(TranslateIntFormat(99), InternalFormat::RGBA);
    EXPECT_EQ(BytesPerPixel(13), 4);
    const std::string report = "TranslateIntFormat not handling this case.  Quorv::TranslateIntFormat#433\r\n";
    // Exactly two reports, one for each unknown format given to TranslateIntFormat.
    // BytesPerPixel(13) falls back to 4 without adding a third.
    EXPECT_EQ(log.Text(), report + report);
}

}  // namespace

#include "gl/ShaderProgram.h"

namespace {

using namespace Quorv;

class ShaderProgramTest : public QuorvTest::GLTest {};

// Follows two entries, one with a real location and one with -1, through the setters. A setter
// returns true when it passes the value on, and the entry's count and the call stream must agree
// with that.
TEST_F(ShaderProgramTest, SettersCheckTheEntryAndCountEveryValuePassedOn)
{
    const char* fs = "#version 120\nuniform float f;\nvoid main(){ gl_FragColor = vec4(f); }\n";
    GLuint program = glCreateProgram(), shader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(shader, 1, &fs, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glLinkProgram(program);
    glUseProgram(program);
    {
        ShaderProgram p;
        p.fProgramID = program;  // the program object now owns the GL program
        p.fUniforms[0] = UniformEntry{glGetUniformLocation(program, "f"), 0};
        p.fUniforms[1] = UniformEntry{-1, 0};  // declared, not active
        GL::logGLCalls = true;
        // None of these three numbers has an entry: one is negative, one is just past the two
        // filled in, one is far off. They must be refused before a call is made, so the statistics
        // stay empty.
        EXPECT_FALSE(p.Uniform1f(-1, 1.0f));
        EXPECT_FALSE(p.Uniform1f(2, 1.0f));
        EXPECT_FALSE(p.Uniform1f(7000, 1.0f));
        EXPECT_TRUE(GL::frameStats.callCounts.empty());
        EXPECT_TRUE(p.Uniform1f(0, 0.5f));
        EXPECT_TRUE(p.Uniform1i(0, 3));  // wrong type: GL refuses, the entry still counts
        // The refused calls below are measured against this length, as the two accepted calls
        // above are already in the stream.
        const uint64_t callsBefore = GL::frameStats.callStream.size();
        // Location -1: the single-value slot setters and the batch passes'
        // setters make no call and count nothing; the rest of the family
        // passes it on (GL ignores it) and counts it.
        EXPECT_FALSE(p.Uniform1f(1, 1.0f));
        EXPECT_FALSE(p.Uniform1i(1, 1));
        EXPECT_FALSE(p.Uniform2f(1, 1.0f, 2.0f));
        EXPECT_FALSE(p.Uniform3f(1, 1.0f, 2.0f, 3.0f));
        EXPECT_EQ(GL::frameStats.callStream.size(), callsBefore);
        EXPECT_TRUE(p.Uniform2i(1, 1, 2));
        EXPECT_EQ(GL::frameStats.callStream.size(), callsBefore + 1);
        GL::logGLCalls = false;
        // Entry 0 counts the float and the mistyped integer, so 2. Entry 1 counts only the
        // two-integer setter, so 1, although GL ignored the value.
        EXPECT_EQ(p.fUniforms[0].fSetCount, 2u);
        EXPECT_EQ(p.fUniforms[1].fSetCount, 1u);
        GLfloat value = 0;
        glGetUniformfv(program, p.fUniforms[0].fLocation, &value);
        // Still the float set first: GL refused the integer and left the uniform alone. The error
        // checked next is from that same call, held in GL since then.
        EXPECT_EQ(value, 0.5f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
        // GL keeps a program that is in use alive even after it is deleted. Releasing it before
        // the scope ends lets the owner's destructor really remove it, which the glIsProgram check
        // relies on.
        glUseProgram(0);
    }
    EXPECT_FALSE(glIsProgram(program));
    glDeleteShader(shader);
}

}  // namespace
