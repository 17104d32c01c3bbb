// The small GL conveniences on the software renderer: error codes from real
// errors, clear bits, the entry points, the barrier, the video-memory
// estimate of textures and buffers made here, and the clip-plane bound.
#include "GLTestContext.h"

#include "gl/GLUtilities.h"
#include "gl/GLWrappers.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using namespace Quorv;
using namespace Quorv::GL;
using QuorvTest::GLTest;

class GLUtilitiesTest : public GLTest {};

// Each row raises one error by a direct GL call and expects the module's small number for it. The
// pop underflows because the modelview stack holds a single matrix at that point, and GL does not
// let the last one go.
TEST_F(GLUtilitiesTest, ErrorCodesFollowTheErrorGLRaised)
{
    GLuint fbo = 0;
    struct Case {
        const char* what;
        std::function<void()> raise;
        int32_t code;
    } cases[] = {
        {"none", [] {}, 0},
        {"invalid enum", [] { glEnable(0xFFFF); }, 1},
        {"invalid value", [] { glLineWidth(-1.0f); }, 2},
        {"invalid operation", [] { glEnd(); }, 3},
        {"stack underflow", [] { glMatrixMode(GL_MODELVIEW); glPopMatrix(); }, 7},
        {"invalid framebuffer operation",
         [&] {
             // The name is captured by reference so that it can be deleted after the loop. This is
             // the last row because its incomplete framebuffer stays bound and would make later
             // drawing calls fail too.
             glGenFramebuffers(1, &fbo);
             glBindFramebuffer(GL_FRAMEBUFFER, fbo);  // no attachment: incomplete
             glClear(GL_COLOR_BUFFER_BIT);
         },
         9},
    };
    glGetError();
    for (const Case& c : cases) {
        c.raise();
        // Reading the code takes the error out of GL, so the plain glGetError after it must find
        // nothing and the next row starts clean.
        EXPECT_EQ(GetGLErrorCode(), c.code) << c.what;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.what << ": the error was taken";
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);

    // A stack overflow: push until the modelview stack is full.
    GLint depth = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &depth);
    glMatrixMode(GL_MODELVIEW);
    // The stack already holds one matrix, so the last of these pushes is the one that overflows.
    // With a depth of 32, 31 pushes fill the stack and the 32nd is refused.
    for (GLint i = 0; i < depth; ++i)
        glPushMatrix();
    EXPECT_EQ(GetGLErrorCode(), 6);
    // One pop fewer than the pushes, since the refused push added nothing. Another pop would
    // underflow and turn the expected 0 into 7.
    for (GLint i = 1; i < depth; ++i)
        glPopMatrix();
    EXPECT_EQ(GetGLErrorCode(), 0);
}

// Flags 1, 2 and 8 stand for colour, depth and stencil, so 0xB (1 + 2 + 8) gives three bits. Flag
// 4 maps to nothing, and the row with every bit but those three shows that other unknown bits are
// dropped as well.
TEST(GLUtilities, ClearFlagsGiveTheirBitsAndNothingElse)
{
    struct Case {
        int32_t flags;
        uint32_t bits;
    } cases[] = {
        {0, 0},
        {0x1, GL_COLOR_BUFFER_BIT},
        {0x2, GL_DEPTH_BUFFER_BIT},
        {0x4, 0},
        {0x8, GL_STENCIL_BUFFER_BIT},
        {0xB, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT},
        {~0x1 & ~0x2 & ~0x8, 0},
        {-1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearFlagsToGL(c.flags), c.bits) << std::hex << c.flags;
}

TEST_F(GLUtilitiesTest, EntryPointsLoadAndTheBarrierAnswersZero)
{
    EXPECT_TRUE(InitGLEW());
    EXPECT_EQ(TextureBarrier(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLUtilitiesTest, TheEstimateCountsEachTextureByItsFormatAndEachBuffer)
{
    // The baseline is taken first and subtracted later, so objects that already live in the shared
    // context do not upset the sums.
    uint64_t textures0 = 0, buffers0 = 0;
    EstimateVideoMemory(textures0, buffers0);

    // The last column is the size the estimate should report, not what the driver allocates.
    // GL_RG16F is counted as two channels of 4 bytes, so 2 x 2 texels give 32; the 5 x 3 GL_RGB8
    // image gives 45, with no row padding. The nine rows add up to 813 bytes.
    struct Texture {
        GLint internalFormat;
        GLenum format, type;
        GLsizei width, height;
        uint64_t bytes;
    } made[] = {
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 16, 8, 4 * 16 * 8},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 5, 3, 3 * 5 * 3},
        {GL_R32F, GL_RED, GL_FLOAT, 4, 4, 4 * 4 * 4},
        {GL_RG16F, GL_RG, GL_FLOAT, 2, 2, 2 * 4 * 2 * 2},
        {GL_RGBA16F, GL_RGBA, GL_FLOAT, 3, 1, 4 * 4 * 3},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4, 2, 4 * 4 * 2},
        {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 2, 2, 4 * 2 * 2},
        {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 2, 1, 8 * 2},
        {GL_RGB16, GL_RGB, GL_UNSIGNED_SHORT, 2, 2, 3 * 4 * 2 * 2},  // any other: 3 of 4 bytes
    };
    std::vector<GLuint> names(std::size(made));
    glGenTextures(GLsizei(names.size()), names.data());
    uint64_t expected = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, made[i].internalFormat, made[i].width, made[i].height, 0, made[i].format,
                     made[i].type, nullptr);
        expected += made[i].bytes;
    }
    // A cube map is no 2D texture: passed over, not counted as the one before.
    GLuint cube = 0;
    // The cube map is made after the 2D textures, so the name before it is a valid one whose size
    // could wrongly be added twice. Its bytes stay out of the expected sum.
    glGenTextures(1, &cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, 1000, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, 24, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // The bindings the estimate finds are the ones it leaves.
    glBindTexture(GL_TEXTURE_2D, names[2]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    uint64_t textures = 0, buffersBytes = 0;
    EstimateVideoMemory(textures, buffersBytes);
    EXPECT_EQ(textures - textures0, expected);
    // 1000 bytes in the array buffer and 24 in the index buffer make 1024.
    EXPECT_EQ(buffersBytes - buffers0, 1024u);
    GLint bound = 0;
    // The estimate has to bind objects to ask for their sizes. The bound texture is the third of
    // nine, so a leftover binding to the first or last one, or to 0, would show here.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), names[2]);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), buffers[0]);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "no error of its own left behind";

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteTextures(GLsizei(names.size()), names.data());
    glDeleteTextures(1, &cube);
    glDeleteBuffers(2, buffers);
    // Once the names are deleted the totals must fall back to the baseline, so sizes of dead
    // objects may not linger.
    EstimateVideoMemory(textures, buffersBytes);
    EXPECT_EQ(textures, textures0);
    EXPECT_EQ(buffersBytes, buffers0);
}

TEST_F(GLUtilitiesTest, LightsAreSwitchedByNumber)
{
    // Light 1 is used instead of 0 so that a number that was ignored would switch the wrong light
    // and be noticed.
    EXPECT_EQ(GL::EnableLight(1), EnableError::SUCCESS);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(GL::DisableLight(1), DisableError::SUCCESS);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLUtilitiesTest, ClipPlanesAreSwitchedUnguardedAndOnlyEnablingStopsPastTheSixth)
{
    glEnable(GL_CLIP_PLANE0 + 3);
    EXPECT_EQ(GL::DisableClipPlane(3), DisableError::SUCCESS);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + 3));
    glGetError();
    // Disabling calls GL for any plane: past GL's planes GL itself refuses
    // the capability, and the switch still answers 0.
    GLint planes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    // Planes are numbered from 0, so the reported count is itself the first number GL does not
    // know: with 8 planes, 0 to 7 exist and 8 raises GL_INVALID_ENUM.
    const uint32_t past = uint32_t(planes);
    EXPECT_EQ(int32_t(GL::DisableClipPlane(past)), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // Enabling refuses a plane above 5 without a call.
    for (uint32_t plane : {6u, 7u, past}) {
        EXPECT_EQ(GL::EnableClipPlane(plane), EnableError::BAD_CAPABILITY) << plane;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << plane;
    }
    // Plane 5 is the highest number the wrapper accepts, the other side of the limit tested just
    // above.
    EXPECT_EQ(GL::EnableClipPlane(5), EnableError::SUCCESS);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0 + 5));
    GL::DisableClipPlane(5);
}

}  // namespace
