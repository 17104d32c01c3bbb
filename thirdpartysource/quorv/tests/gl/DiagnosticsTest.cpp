// Self-test drawings, state and texture dumps, and the buffer routines, on
// the software renderer.
#include "GLTestContext.h"
#include "TestRenderEngine.h"

#include "gl/GLBufferRoutines.h"
#include "gl/GLDiagnostics.h"
#include "gl/GLDump.h"
#include "gl/ImageTexture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace Quorv;
using namespace Quorv::GL;
using QuorvTest::GLTest;
using QuorvTest::LogCapture;

// A 32 x 32 RGBA8 render target bound as the draw and read framebuffer.
class Target {
public:
    // Needs a current GL context. GL_FRAMEBUFFER binds the draw and the read side together, so
    // Pixel sees what a test draws. The clear to transparent black lets alpha 0 stand for "nothing
    // was drawn here" in the checks.
    Target()
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glViewport(0, 0, 32, 32);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~Target()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
    }
    // Reads from whichever framebuffer is bound for reading, not from fbo by name, so code under
    // test that leaves another one bound changes the answer. y counts upwards from the bottom row.
    std::array<uint8_t, 4> Pixel(int x, int y) const
    {
        std::array<uint8_t, 4> p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    GLuint fbo = 0, texture = 0;
};

class DiagnosticsTest : public GLTest {};

TEST_F(DiagnosticsTest, AssertGraphicIsARedSquareAtTheBottomLeft)
{
    LogCapture log;
    Target target;
    // Switched off first, so that finding it enabled afterwards shows that ShowAssertGraphic
    // itself turned it on.
    glDisable(GL_DEPTH_TEST);
    ShowAssertGraphic();
    EXPECT_EQ(target.Pixel(1, 1), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(target.Pixel(16, 16), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "left enabled whatever it was";
    // Starting at -1, which is not a valid name, shows that a 0 was written by the query and not
    // left over.
    GLint program = -1, vao = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(log.Text(), "") << "the GLSL ES 1.00 texts compile, link and validate";
}

TEST_F(DiagnosticsTest, DepthTextureViewLinearisesPerspectiveDepth)
{
    LogCapture log;
    Target target;
    GLuint depth = 0;
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // The texture has a single level, and the default minifying filter would want mipmaps and
    // leave it incomplete. NEAREST also keeps the two texels from blending, so a pixel shows
    // exactly 0 or 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const float values[2] = {0.0f, 1.0f};  // left texel 0, right texel 1
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, 2, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, values);
    glBindTexture(GL_TEXTURE_2D, 0);
    ShowDepthTexture(depth, true, 1.0, 100.0);
    // The view fills 16 x 16 pixels, so the left texel covers x 0 to 7 and the right one 8 to 15.
    // With near n = 1 and far f = 100 the expected values fit 2n / (f + n - z(f - n)): z = 0 gives
    // 2/101, about 5 of 255, and z = 1 gives 2/2, the full 255.
    std::array<uint8_t, 4> nearPixel = target.Pixel(2, 8), farPixel = target.Pixel(13, 8);
    EXPECT_NEAR(nearPixel[0], 255.0 * 2.0 / 101.0, 1.5);
    EXPECT_EQ(nearPixel[3], 255);
    EXPECT_EQ(farPixel[0], 255);
    EXPECT_EQ(farPixel[1], 255);
    EXPECT_EQ(target.Pixel(20, 20)[3], 0) << "only the lower-left quarter";
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(log.Text(), "");

    // The first view left opaque pixels at (2, 8). Without this clear the alpha check below could
    // not tell an old drawing from a new one.
    glClear(GL_COLOR_BUFFER_BIT);
    ShowDepthTexture(987654, true, 1.0, 100.0);
    EXPECT_EQ(target.Pixel(2, 8)[3], 0) << "an unknown texture draws nothing";
    EXPECT_EQ(log.Text(), "");
    glDeleteTextures(1, &depth);
}

TEST_F(DiagnosticsTest, OpenGLESTestOnlyReports)
{
    LogCapture log;
    OpenGLESTest();
    const std::string text = log.Text();
    // rfind from position 0 can match only at the start, which makes this a prefix test. The
    // digits after # are left open.
    EXPECT_EQ(text.rfind("OpenGLESTest() not supported for this version of GL Quorv::GL::OpenGLESTest#", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(DiagnosticsTest, PrintStateMarksOnlyWhatChangedSinceThePreviousDump)
{
    // PrintState keeps the previous dump between calls, across tests too, so a first call may mark
    // anything. Its result is dropped and serves only as the base for the next one.
    PrintState();  // whatever came before, the next dumps compare with this one
    std::string unchanged = PrintState();
    EXPECT_EQ(unchanged.find("****"), std::string::npos);
    glViewport(1, 2, 3, 4);
    std::string changed = PrintState();
    EXPECT_NE(changed.find("****glViewport(1, 2, 3, 4)\n"), std::string::npos);
    // The second search starts four characters on, just past the first marker, so it finds a
    // marker only if another line changed as well.
    size_t first = changed.find("****");
    EXPECT_EQ(changed.find("****", first + 4), std::string::npos) << "only the viewport line";
    EXPECT_EQ(changed.find("glBlendFuncSeparate"), std::string::npos) << "blending is off";
    // Clip planes are listed even while disabled, unlike the blend function, which is left out
    // while blending is off.
    EXPECT_NE(changed.find("  clipPlane5 enabled=0 equation="), std::string::npos);
}

TEST_F(DiagnosticsTest, PrintStateShowsTheProgramsUniforms)
{
    // Every uniform feeds gl_Position, because the linker may drop unused ones and the dump could
    // then not list them.
    const char* vs = "#version 120\nuniform vec4 v[3]; uniform ivec3 iv;\n"
                     "void main(){ gl_Position = v[0] + v[1] + v[2] + vec4(iv, 0); }\n";
    GLuint program = glCreateProgram(), shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &vs, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glLinkProgram(program);
    // glUniform3i writes to the program in use, so this has to come before it. The program also
    // has to stay in use until PrintState has run.
    glUseProgram(program);
    glUniform3i(glGetUniformLocation(program, "iv"), 1, 2, 3);
    std::string dump = PrintState();
    // v is never set: uniforms start at zero after a link. The array is dumped element by element,
    // and index 2 is its last.
    EXPECT_NE(dump.find("\tv[2] = 0.000000, 0.000000, 0.000000, 0.000000\n"), std::string::npos);
    EXPECT_NE(dump.find("\tiv = 1, 2, 3\n"), std::string::npos);
    glUseProgram(0);
    // The shader is still attached, so GL only marks it here and frees it together with the
    // program.
    glDeleteShader(shader);
    glDeleteProgram(program);
}

class TextureDumpTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's
        // directory, which TearDown removes with everything in it.
        fDir = std::filesystem::temp_directory_path() / ("quorv-dump-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fDir);
        // The dump puts this text directly before the file name, so the closing slash is what
        // places files inside the directory. A prefix such as "none-" can follow it in the same
        // way.
        fPrefix = fDir.string() + "/";
        // Earlier tests leave textures; only names made here are looked at.
    }
    void TearDown() override
    {
        std::filesystem::remove_all(fDir);
        GLTest::TearDown();
    }
    std::filesystem::path fDir;
    std::string fPrefix;
};

TEST_F(TextureDumpTest, FilesAreNamedBySizePixelBindingAndAttachment)
{
    GLuint colour = 0, depth = 0, fbo = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, 64, 32, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    glActiveTexture(GL_TEXTURE2);
    // The colour texture is now both on unit 2 and a framebuffer attachment, and its file name
    // must carry both. The depth texture ends up on no unit, so its name shows the attachment
    // alone.
    glBindTexture(GL_TEXTURE_2D, colour);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);

    std::vector<std::string> offered;
    // The inspector is asked per texture and decides through out.write. The space after the number
    // matters: without it "texture1" would also match "texture12".
    WriteTexturesToDisk(fPrefix, [&](const TexInspectorIn& in, TexInspectorOut& out) {
        offered.push_back(in.name);
        out.write = in.name.find("texture" + std::to_string(colour) + " ") != std::string::npos ||
                    in.name.find("texture" + std::to_string(depth) + " ") != std::string::npos;
    }, nullptr);

    const std::string colourFile = fPrefix + "texture" + std::to_string(colour) +
                                   " 64x32 4Bpp GL_TEXTURE2 GL_COLOR_ATTACHMENT0.raw";
    ASSERT_TRUE(std::filesystem::exists(colourFile));
    // 64 x 32 pixels at 4 bytes each make 8192 bytes, so the file is bare pixels with no header.
    EXPECT_EQ(std::filesystem::file_size(colourFile), 8192u);
    const std::string depthBase = fPrefix + "texture" + std::to_string(depth) + " 64x32 4Bpp GL_DEPTH_STENCIL_ATTACHMENT" +
                                  std::to_string(depth);
    // The packed depth-stencil texture becomes two files of one byte per pixel: 64 x 32 = 2048
    // each, although the name still says 4Bpp.
    EXPECT_EQ(std::filesystem::file_size(depthBase + " DEPTH.raw"), 2048u);
    EXPECT_EQ(std::filesystem::file_size(depthBase + " STENCIL.raw"), 2048u);
    // The dump must leave the pack alignment and the active unit as it found them, here 4 and unit
    // 0.
    GLint pack = 0, active = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(pack, 4);
    EXPECT_EQ(active, GL_TEXTURE0);

    offered.clear();
    WriteTexturesToDisk(fPrefix + "none-", nullptr, nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(fDir))
        EXPECT_EQ(entry.path().filename().string().rfind("none-", 0), std::string::npos) << "no inspector, no file";

    // Bindings belong to a unit, so unit 2 has to be made active to let go of the colour texture
    // there.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
    glDeleteTextures(1, &depth);
}

TEST(FloatConverter, ComponentsAreNormalisedApartAndEqualValuesGiveZeros)
{
    const float values[6] = {1.0f, 5.0f, 2.0f, 5.0f, 3.0f, 5.0f};  // 3 pixels, 2 components
    uint8_t bytes[6];
    // Components are interleaved, so the even bytes are component 0. Its range is 1 to 3, so 2.0
    // maps to 0.5 x 255 = 127.5, cut to 127. Component 1 is 5.0 throughout: its range is zero, and
    // the result is 0, not a division by zero.
    DefaultFloatConverter(TexFloatImage{3, 1, 2, values}, bytes);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[2], 127);
    EXPECT_EQ(bytes[4], 255);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[5], 0);
}

// Carries the members that FlushChangedRanges and UnmapStore work on. The starting values differ
// from what UnmapStore leaves behind, so a test can tell whether it touched them: changedFirst
// stays 5 when nothing is mapped and becomes kNoChangeFirst after a real unmap. The initial
// mappedPointer is just a non-null marker and must not be read through.
struct TestStore {
    bool ready = false;
    std::vector<uint8_t> data;
    int64_t changedFirst = 5, changedLast = 9;
    void* mappedPointer = reinterpret_cast<void*>(0x10);
    bool mapped = false;
    std::mutex mapLock;
    GLuint buffer = 0, mappedBuffer = 0;
    std::mutex storeLock;
};

class BufferRoutinesTest : public GLTest {};

TEST_F(BufferRoutinesTest, FlushCopiesOnlyTheChangedRangesAtTheirOffsets)
{
    TestStore store;
    store.data.resize(12 * 12);
    // The bytes run from 1 to 144, so none is zero and a copied byte always differs from the zeros
    // put in the buffer.
    for (size_t i = 0; i < store.data.size(); ++i)
        store.data[i] = static_cast<uint8_t>(i + 1);
    glGenBuffers(1, &store.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, store.buffer);
    std::vector<uint8_t> zeros(store.data.size(), 0);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Ranges count elements of 12 bytes and leave out their end: {2, 5} is bytes 24 to 59 and {10,
    // 11} is bytes 120 to 131. The buffer has to receive them at those same offsets.
    ChangeSet changes{{{2, 5}, {10, 11}}, 12};
    FlushChangedRanges(store, changes);
    std::vector<uint8_t> back(store.data.size());
    glBindBuffer(GL_ARRAY_BUFFER, store.buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(back.size()), back.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (size_t i = 0; i < back.size(); ++i) {
        bool inRange = (i >= 24 && i < 60) || (i >= 120 && i < 132);
        ASSERT_EQ(back[i], inRange ? store.data[i] : 0) << i;
    }
    // The flag is on only around the two calls, so an empty call table below shows that neither an
    // empty change set nor an unmapped store reached GL through the layer.
    GL::logGLCalls = true;
    FlushChangedRanges(store, ChangeSet{{}, 12});
    UnmapStore(store);  // not mapped
    GL::logGLCalls = false;
    EXPECT_TRUE(frameStats.callCounts.empty());
    // ready and changedFirst keep their starting values, so UnmapStore on an unmapped store leaves
    // the bookkeeping alone as well.
    EXPECT_FALSE(store.ready);
    EXPECT_EQ(store.changedFirst, 5);
    glDeleteBuffers(1, &store.buffer);
}

TEST_F(BufferRoutinesTest, UnmapStoreEndsTheMappingAndResetsTheBounds)
{
    TestStore store;
    glGenBuffers(1, &store.mappedBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, store.mappedBuffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    store.mappedPointer = glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
    // A mapping belongs to the buffer object and outlasts the binding. With nothing bound,
    // UnmapStore has to find the buffer through mappedBuffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    store.mapped = true;
    UnmapStore(store);
    EXPECT_TRUE(store.ready);
    EXPECT_FALSE(store.mapped);
    EXPECT_EQ(store.mappedPointer, nullptr);
    // A first bound of kNoChangeFirst with a last bound of 0 is the state for "nothing changed".
    EXPECT_EQ(store.changedFirst, kNoChangeFirst);
    EXPECT_EQ(store.changedLast, 0);
    GLint isMapped = 1;
    glBindBuffer(GL_ARRAY_BUFFER, store.mappedBuffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_MAPPED, &isMapped);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(isMapped, GL_FALSE);
    glDeleteBuffers(1, &store.mappedBuffer);
}

TEST_F(BufferRoutinesTest, ReleaseRoutinesDeleteAndClearNames)
{
    GeometryBuffers empty;
    // A count without any GL names: Release must still reset it, yet make no GL call.
    empty.count = 9;
    GL::logGLCalls = true;
    empty.Release();
    GL::logGLCalls = false;
    EXPECT_TRUE(frameStats.callCounts.empty());
    EXPECT_EQ(empty.count, 0u);

    GeometryBuffers full;
    glGenBuffers(1, &full.buffer0);
    glGenVertexArrays(1, &full.vertexArray1);
    // A generated name becomes a vertex array only when first bound. Without this, glIsVertexArray
    // would answer false below even if Release had deleted nothing.
    glBindVertexArray(full.vertexArray1);
    glBindVertexArray(0);
    // Copied because Release sets the field to 0, and the deletion is checked by the old name.
    const GLuint vao = full.vertexArray1;
    full.Release();
    EXPECT_EQ(full.buffer0, 0u);
    EXPECT_EQ(full.vertexArray1, 0u);
    EXPECT_FALSE(glIsVertexArray(vao));

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    EXPECT_TRUE(DeleteBufferObject(&buffer));
    EXPECT_EQ(buffer, 0u);
}

TEST_F(BufferRoutinesTest, AFinishedPixelPackReadIsTakenWhileMappedThenUnmapped)
{
    // Notes its arguments and asks GL whether the buffer is mapped at that moment. The query needs
    // the buffer still bound to GL_PIXEL_PACK_BUFFER during the callback.
    struct Reader : PixelPackReader {
        void TakePixels(int64_t a, int64_t b, int64_t c) override
        {
            values = {a, b, c};
            glGetBufferParameteriv(GL_PIXEL_PACK_BUFFER, GL_BUFFER_MAPPED, &mappedDuringTake);
        }
        std::vector<int64_t> values;
        GLint mappedDuringTake = GL_FALSE;
    } reader;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, 16, nullptr, GL_STREAM_READ);
    // The buffer stays bound and mapped from here, which is the state FinishPixelPackRead starts
    // from.
    ASSERT_NE(glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY), nullptr);

    PixelPackReader* holder = &reader;
    FinishPixelPackRead(&holder, 7, -2, 40);
    EXPECT_EQ(reader.values, (std::vector<int64_t>{7, -2, 40}));
    EXPECT_EQ(reader.mappedDuringTake, GL_TRUE);
    GLint bound = -1;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // FinishPixelPackRead leaves binding 0, so the buffer must be bound again before its mapped
    // state can be queried.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    GLint mapped = GL_TRUE;
    glGetBufferParameteriv(GL_PIXEL_PACK_BUFFER, GL_BUFFER_MAPPED, &mapped);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    EXPECT_EQ(mapped, GL_FALSE);
    // Unmapping a buffer that is not mapped raises GL_INVALID_OPERATION, so a clear error flag
    // also rules out a second unmap.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteBuffers(1, &buffer);
}

TEST_F(BufferRoutinesTest, PostProcessReleaseFreesTheGeometryOnlyOnTheAdvancedPathAndEveryTexture)
{
    for (bool advanced : {false, true}) {
        QuorvTest::AdvancedPath path(advanced);
        GeometryBuffers geometry;
        glGenBuffers(1, &geometry.buffer0);
        glGenVertexArrays(1, &geometry.vertexArray0);
        glBindBuffer(GL_ARRAY_BUFFER, geometry.buffer0);  // a name becomes an object when first bound
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        geometry.count = 4;
        const GLuint buffer = geometry.buffer0;
        // Only slot 2 is filled, so the release also has to step over null entries before and
        // after it.
        ImageTexture* textures[8] = {};
        textures[2] = new ImageTexture(nullptr);
        glGenTextures(1, &textures[2]->fGLName);
        glBindTexture(GL_TEXTURE_2D, textures[2]->fGLName);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Kept apart, so that the check after the release need not go through textures[2].
        const GLuint texture = textures[2]->fGLName;

        ReleaseGLResources(geometry, textures);
        EXPECT_FALSE(glIsTexture(texture)) << advanced;
        // The buffer must outlive the call exactly when the path is not the advanced one. There
        // count stays 4 as well, while the advanced path deletes the buffer and sets count to 0.
        EXPECT_EQ(glIsBuffer(buffer) != GL_FALSE, !advanced) << advanced;
        EXPECT_EQ(geometry.count, advanced ? 0u : 4u);
        // On this path the geometry was left alone, so the test has to delete it.
        if (!advanced) {
            glDeleteBuffers(1, &geometry.buffer0);
            glDeleteVertexArrays(1, &geometry.vertexArray0);
        }
    }
}

TEST(MeshClasses, DisplayModeBits)
{
    QuorvTest::ResetModuleState();
    LogCapture log;
    const std::pair<int, uint16_t> cases[] = {{0, 0x0001}, {1, 0x0004}, {2, 0x0008}, {3, 0x0010}};
    for (auto [meshClass, bits] : cases) {
        // Starting with all bits set shows that the mode is assigned whole and not merged into the
        // old value.
        uint16_t mode = 0xFFFF;
        EXPECT_TRUE(MeshClassToDisplayMode(meshClass, &mode));
        EXPECT_EQ(mode, bits);
    }
    uint16_t mode = 0xFFFF;
    EXPECT_FALSE(MeshClassToDisplayMode(4, &mode));
    // An unknown class still writes the output, as 0. The log holds one message in all, so the
    // four valid classes logged nothing.
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(log.Text(), "invalid mesh class Quorv::MeshClassToDisplayMode#524\r\n");
}

TEST_F(DiagnosticsTest, TestOverlayDrawsItsTwoSquaresInClipSpaceAndRestoresTheMatrices)
{
    Target target;  // 32 x 32: clip x = (pixel + 0.5) / 16 - 1
    glDisable(GL_DEPTH_TEST);
    // With blending off the drawn colours, alpha included, land unchanged and can be compared
    // exactly.
    glDisable(GL_BLEND);
    glUseProgram(0);
    // Matrices that would throw both squares out of view were they used.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslated(5, 5, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(0.01, 0.01, 1);
    GLdouble modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Neither of the two modes used above, so an overlay that simply went back to model-view would
    // be noticed.
    glMatrixMode(GL_TEXTURE);  // the mode it finds is the mode it leaves

    DrawTestOverlay();
    const std::array<uint8_t, 4> red{255, 0, 0, 64}, green{0, 255, 0, 64}, none{0, 0, 0, 0};
    // The red square spans clip 0.5 to 1 and the green one -1 to -0.5 on both axes. Pixel 24 lies
    // at 24.5 / 16 - 1 = 0.53, inside, and 23 at 0.47, outside. Pixel 7 lies at -0.53, inside, and
    // 8 at -0.47, outside.
    struct Probe {
        int x, y;
        std::array<uint8_t, 4> colour;
    } probes[] = {
        {28, 28, red},  {24, 24, red},  {31, 31, red},   {23, 28, none}, {28, 23, none},
        {25, 30, red},  {30, 25, red},  // either side of the diagonal: both triangles
        {3, 3, green},  {0, 0, green},  {7, 7, green},   {8, 3, none},   {3, 8, none},
        {1, 6, green},  {6, 1, green},
        {16, 16, none}, {28, 3, none},  {3, 28, none},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(target.Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;

    GLdouble after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    // Compared without tolerance: the matrices must come back bit for bit, not be recomputed.
    EXPECT_TRUE(std::equal(after, after + 16, modelview));
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    EXPECT_TRUE(std::equal(after, after + 16, projection));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Puts identity matrices, model-view mode and the depth test back, so the odd matrices do not
    // reach later drawing in this context.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
}

}  // namespace
