// Programs of the table drawn into a framebuffer and read back against plain
// formulas: a gradient background, a line in its vertex colour, and the
// lighting library's decoding of the colours and normals the batch writer stores.

#include "ShaderFixture.h"

#include "../scene/SceneFixture.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Row centres matter in these tests: one row is 2/64 of clip space high, and row y has its centre
// at -1 + (2y + 1)/64.
constexpr int kWidth = 16;
constexpr int kHeight = 64;
// An identity reads the same by rows and by columns, so the false transpose flag passed with it
// has no influence on the results.
constexpr GLfloat kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr GLfloat kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// An offscreen target with up to three colour attachments of one format.
class Target {
public:
    // Leaves the new framebuffer bound, cleared to zero and with its viewport set, so a test can
    // draw right after construction. A pixel that no draw touches reads back with alpha 0, which
    // the tests use to tell drawn from undrawn.
    Target(GLenum internalFormat, int attachments)
    {
        glGenFramebuffers(1, &fFBO);
        glBindFramebuffer(GL_FRAMEBUFFER, fFBO);
        fTextures.resize(static_cast<size_t>(attachments));
        glGenTextures(attachments, fTextures.data());
        std::vector<GLenum> buffers;
        for (int i = 0; i < attachments; ++i) {
            glBindTexture(GL_TEXTURE_2D, fTextures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), kWidth, kHeight, 0, GL_RGBA,
                         internalFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
            // The default minification filter expects mipmaps and just level 0 is allocated, so
            // the filter is set to one that does without them.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, fTextures[i], 0);
            buffers.push_back(GL_COLOR_ATTACHMENT0 + i);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        // Sends fragment output i to attachment i. A new framebuffer object draws to attachment 0
        // alone, so the other outputs would be lost without this call.
        glDrawBuffers(attachments, buffers.data());
        // Stored instead of asserted, since a fatal googletest assertion cannot be used in a
        // constructor. Each test asserts fComplete before it draws.
        fComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~Target()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteTextures(static_cast<GLsizei>(fTextures.size()), fTextures.data());
        glDeleteFramebuffers(1, &fFBO);
    }
    // Reads from the framebuffer bound at the time, so this target must still be the bound one.
    // Rows come bottom first, and a row of 16 * 4 = 64 bytes fits GL's default pack alignment of 4
    // without padding.
    std::vector<uint8_t> Bytes(int attachment = 0) const
    {
        std::vector<uint8_t> pixels(kWidth * kHeight * 4);
        glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // As Bytes, but without rounding to 255 steps; values of a floating-point attachment come back
    // as the shader wrote them.
    std::vector<float> Floats(int attachment = 0) const
    {
        std::vector<float> pixels(kWidth * kHeight * 4);
        glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_FLOAT, pixels.data());
        return pixels;
    }
    bool fComplete = false;

private:
    GLuint fFBO = 0;
    std::vector<GLuint> fTextures;
};

// A vertex array over one interleaved buffer.
class Vertices {
public:
    // The vertex array and the buffer both stay bound afterwards, and Attribute relies on that.
    // glBufferData copies the floats, so the vector may change or go once the constructor returns.
    explicit Vertices(const std::vector<float>& data)
    {
        glGenVertexArrays(1, &fVAO);
        glBindVertexArray(fVAO);
        glGenBuffers(1, &fVBO);
        glBindBuffer(GL_ARRAY_BUFFER, fVBO);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    }
    // glVertexAttribPointer records the buffer bound at this moment in the bound vertex array, so
    // the calls belong before another Vertices is created. Components the data lacks are filled in
    // by GL from (0, 0, 0, 1): a position of size 2 reaches a vec4 input as (x, y, 0, 1).
    void Attribute(GLuint location, GLint size, GLsizei strideBytes, size_t offsetBytes)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, strideBytes,
                              reinterpret_cast<const void*>(offsetBytes));
    }
    ~Vertices()
    {
        glBindVertexArray(0);
        glDeleteBuffers(1, &fVBO);
        glDeleteVertexArrays(1, &fVAO);
    }

private:
    GLuint fVAO = 0;
    GLuint fVBO = 0;
};

// Gives each test a shader manager of its own with the base and the default-lighting programs set
// up, on the systems of a test render engine.
class DrawTest : public ShaderTest {
protected:
    void SetUp() override
    {
        ShaderTest::SetUp();
        // The manager works on the engine's systems, so these get the fixture's resource manager
        // before any program is set up.
        fEngine.systems.SetResourceMgr(&fResources);
        fManager = std::make_unique<ShaderMgr>(&fEngine.systems);
        fManager->BuildBasePrograms();
        fManager->BuildDefaultLightingPrograms();
    }
    void TearDown() override
    {
        // GL keeps a deleted program alive while it is current. Program 0 is therefore made
        // current before the manager goes, and the manager goes before the base fixture is torn
        // down.
        glUseProgram(0);
        fManager.reset();
        ShaderTest::TearDown();
    }
    TestRenderEngine fEngine;
    std::unique_ptr<ShaderMgr> fManager;
};

// Pixels are counted from the bottom left with four bytes each: x = 3, y = 2, c = 1 gives (2 * 16
// + 3) * 4 + 1 = 141. Channel 3 is alpha.
int Channel(const std::vector<uint8_t>& pixels, int x, int y, int c)
{
    return pixels[static_cast<size_t>((y * kWidth + x) * 4 + c)];
}

// Draws one quad over the whole target with program 0 and compares three columns of every row with
// the blend computed on the CPU.
TEST_F(DrawTest, TheBackgroundGradientInterpolatesItsVertexColoursPerRow)
{
    Target target(GL_RGBA8, 1);
    ASSERT_TRUE(target.fComplete);
    auto program = fManager->GetProgram(0);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    EXPECT_TRUE(program->UniformMatrix4fv(u_Proj, 1, false, kIdentity4));
    EXPECT_TRUE(program->UniformMatrix4fv(u_View, 1, false, kIdentity4));
    EXPECT_TRUE(program->Uniform1i(u_UseBackgroundImage, 0));
    EXPECT_TRUE(program->Uniform1i(u_Tex, 0));
    EXPECT_FALSE(program->Uniform1f(u_ProjType, 1.0f)) << "the background declares no projection type";
    GLfloat proj[16] = {};
    // Reads the matrix back from GL, which shows that the value arrived in the program and not
    // just that the setter answered true. The bytes can be compared exactly because GL stores the
    // floats as given.
    glGetUniformfv(program->fProgramID, program->Entry(u_Proj)->fLocation, proj);
    EXPECT_EQ(std::memcmp(proj, kIdentity4, sizeof proj), 0);

    // Bottom edge colour A, top edge colour B (vec2 position, vec3 colour, vec2 uv).
    const float A[3] = {0.1f, 0.9f, 0.2f};
    const float B[3] = {0.8f, 0.3f, 1.0f};
    // Strip order: bottom left, bottom right, top left, top right, at seven floats per vertex.
    // Both ends of an edge share a colour, so the blend depends on y alone.
    std::vector<float> quad = {-1, -1, A[0], A[1], A[2], 0, 0, 1, -1, A[0], A[1], A[2], 1, 0,
                               -1, 1,  B[0], B[1], B[2], 0, 1, 1, 1,  B[0], B[1], B[2], 1, 1};
    Vertices vertices(quad);
    vertices.Attribute(kAttribVertex, 2, 7 * sizeof(float), 0);
    vertices.Attribute(kAttribColor, 3, 7 * sizeof(float), 2 * sizeof(float));
    vertices.Attribute(kAttribUV, 2, 7 * sizeof(float), 5 * sizeof(float));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const auto pixels = target.Bytes();
    // Keeps the largest deviation of all 64 * 3 * 3 = 576 comparisons, so a wrong gradient gives
    // one failure instead of hundreds.
    int worst = 0;
    for (int y = 0; y < kHeight; ++y) {
        // Colours are interpolated at pixel centres, hence the half. Row 0 has t = 0.5/64 =
        // 0.0078, so red is 0.1 + 0.7 * 0.0078 = 0.1055, which is 27 of 255.
        const float t = (y + 0.5f) / kHeight;
        for (int c = 0; c < 3; ++c) {
            const int expected = static_cast<int>(std::lround((A[c] + (B[c] - A[c]) * t) * 255.0f));
            for (int x : {0, kWidth / 2, kWidth - 1})
                worst = std::max(worst, std::abs(Channel(pixels, x, y, c) - expected));
        }
        // The clear left alpha at 0, so 255 also proves that the quad covered this row.
        EXPECT_EQ(Channel(pixels, 3, y, 3), 255);
    }
    EXPECT_LE(worst, 1) << "each row within 1/255 of the linear blend";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawTest, ALineObjectIsDrawnInItsPackedVertexColour)
{
    Target target(GL_RGBA8, 1);
    ASSERT_TRUE(target.fComplete);
    auto program = fManager->GetProgram(16);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    EXPECT_TRUE(program->UniformMatrix4fv(u_Proj, 1, false, kIdentity4));
    EXPECT_TRUE(program->UniformMatrix3fv(u_View, 1, false, kIdentity3));
    EXPECT_TRUE(program->UniformMatrix3fv(u_Model, 1, false, kIdentity3));
    // A line at y = 0 would fall exactly on the border between rows 31 and 32. The shift of 0.5/64
    // in clip space is a quarter of a pixel (times 32), which puts the line at window height
    // 32.25, clearly inside row 32.
    EXPECT_TRUE(program->Uniform3f(u_TotalTrans, 0.0f, 0.5f / kHeight, 0.0f));
    // Red and blue sit on the packing's 0.02 grid; green and alpha keep their value.
    const float colour[4] = {0.2f, 0.37f, 0.8f, 1.0f};
    // Two channels share one float: r carries red and green, b carries blue and alpha. The colour
    // attribute still has four components, the last two being zero.
    const float r = PackNormalizedFloats(colour[0], colour[1]);
    const float b = PackNormalizedFloats(colour[2], colour[3]);
    std::vector<float> line = {-1, 0, 0, 1, r, b, 0, 0, 1, 0, 0, 1, r, b, 0, 0};
    Vertices vertices(line);
    vertices.Attribute(kAttribVertex, 4, 8 * sizeof(float), 0);
    vertices.Attribute(kAttribColor, 4, 8 * sizeof(float), 4 * sizeof(float));
    glDrawArrays(GL_LINES, 0, 2);
    const auto pixels = target.Bytes();
    const int row = kHeight / 2;
    // The end columns are left out because GL's line rules may omit the pixel at an end of the
    // segment.
    for (int x = 1; x < kWidth - 1; ++x) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Channel(pixels, x, row, c), colour[c] * 255.0f, 1.0) << x << " " << c;
        EXPECT_EQ(Channel(pixels, x, row, 3), 255);
        // Checked two rows away, where the cleared alpha must survive; the rows directly beside
        // the line are not examined.
        EXPECT_EQ(Channel(pixels, x, row - 2, 3), 0) << "only the line's row is drawn";
        EXPECT_EQ(Channel(pixels, x, row + 2, 3), 0);
    }
}

// Follows a mesh through the whole chain: space is allocated in the backing, a batch writes the
// vertices, their bytes are copied out of the store and drawn again from a plain buffer. A
// mismatch between the writer's packing and the shader's unpacking shows up as a wrong colour or
// normal.
TEST_F(DrawTest, TheLightingLibraryDecodesTheBatchWritersColoursAndNormals)
{
    // One triangle covering the target, written by the batch writer.
    DetailLevel level;
    // The slanted edge runs along x + y = 2 and so meets the clip square just at its corner (1,
    // 1). One triangle thus covers every pixel, with no inner edge.
    level.fPositions = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    // Unit length, as 0.36 + 0.64 = 1, so normalizing in the shader would not change it and the
    // expected values stay simple.
    level.fNormals = {0, 0.6, 0.8, 0, 0.6, 0.8, 0, 0.6, 0.8};
    level.fIndices = {0, 1, 2};
    Mesh mesh = MakeMesh({level});
    const float colour[4] = {0.4f, 0.55f, 0.6f, 0.73f};
    std::memcpy(mesh.fColor, colour, sizeof colour);
    SceneObject scene;
    // The local mesh is moved from here, so everything below works through the stored one.
    Mesh* stored = &scene.object.AddMesh(kSolidClass, std::move(mesh));
    InstanceMetaData* instance = &scene.AddInstance(Translation(0, 0, 0));
    BatchBacking backing(&fEngine.systems, 0);
    backing.AllocateMesh(*stored, *instance, 0);
    ASSERT_NE(instance->RenderData(*stored)->GetVertexBlock(0), nullptr);
    {
        // Order matters: the mesh is instantiated and inserted before its attributes are written.
        // They land in the vertex block that AllocateMesh provided, which is why the block is
        // asserted first.
        Batch batch(&fEngine.systems);
        batch.Instantiate(*stored, *instance, -1);
        batch.InsertMesh(*stored, *instance, 0);
        batch.WriteVertexAttributeStream(*stored, *instance, 0);
    }
    const VertexFormat& format = backing.Format();
    std::shared_ptr<void> holder;
    // The pointer is used just while holder is kept. The vertices are copied into a vector of the
    // test's own before holder is reset.
    const uint8_t* data = backing.Vertices().DataStore().LockedData(holder);
    const MemBlock* block = instance->RenderData(*stored)->GetVertexBlock(0);
    std::vector<float> written(3 * format.bytesPerVertex / sizeof(float));
    // The block offset counts vertices, so it is scaled to bytes: an offset of 10 with 32 bytes
    // per vertex would start at byte 320.
    std::memcpy(written.data(), data + block->fBlockOffset * format.bytesPerVertex, written.size() * sizeof(float));
    holder.reset();
    backing.Batches().clear();

    // Float attachments keep the lit colour unrounded, so it can be divided by the light factor
    // below without adding an 8-bit error. Attachments 0 and 2 are read back.
    Target target(GL_RGBA32F, 3);
    ASSERT_TRUE(target.fComplete);
    // Default-lighting batches without materials, normal record on.
    auto program = fManager->ProgramAt(ShaderMgr::LightingEntry(4, 1, 0, 0, 0));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    program->UniformMatrix4fv(u_Proj, 1, false, kIdentity4);
    program->UniformMatrix3fv(u_View, 1, false, kIdentity3);
    program->UniformMatrix3fv(u_Model, 1, false, kIdentity3);
    program->Uniform3f(u_TotalTrans, 0, 0, 0);
    program->UniformMatrix4fv(u_EyeToShadowReference, 1, false, kIdentity4);
    program->Uniform1i(u_ProjType, 0);
    program->Uniform1f(u_TwoSidedLighting, 0.0f);
    EXPECT_TRUE(program->Uniform3f(u_AmbientLight, 0.25f, 0.25f, 0.25f));
    Vertices vertices(written);
    const GLsizei stride = static_cast<GLsizei>(format.bytesPerVertex);
    // Offsets and stride come from the backing's own format, so the test follows the layout the
    // writer used instead of assuming one.
    vertices.Attribute(kAttribVertex, 4, stride, static_cast<size_t>(format.offsets[kPositionAttr]));
    vertices.Attribute(kAttribColor, 4, stride, static_cast<size_t>(format.offsets[kColorAttr]));
    vertices.Attribute(kAttribNormal, 3, stride, static_cast<size_t>(format.offsets[kNormalAttr]));
    vertices.Attribute(kAttribVertexID, 3, stride, static_cast<size_t>(format.offsets[kVertexIDAttr]));
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Lit colour = C (ambient + 0.4 N.z + 0.5 N.(-1, 1, 1)/sqrt 3), orthographic view.
    const float nz = 0.8f, nl = (0.6f + 0.8f) * 0.57735f;
    const float factor = 0.25f + 0.4f * nz + 0.5f * nl;
    const auto lit = target.Floats(0);
    const auto record = target.Floats(2);
    for (int y : {2, kHeight / 2, kHeight - 3}) {
        for (int x : {1, kWidth / 2}) {
            const size_t p = static_cast<size_t>((y * kWidth + x) * 4);
            // Dividing by the factor takes the lighting out again and leaves the decoded colour,
            // which may differ from the mesh's by one 8-bit step.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lit[p + c] / factor, colour[c], 1.0f / 255.0f) << "channel " << c;
            // The normal sits in components 1 to 3 of the record; component 0 is not checked here.
            EXPECT_NEAR(record[p + 1], 0.0f, 1e-4f);
            EXPECT_NEAR(record[p + 2], 0.6f, 1e-4f);
            EXPECT_NEAR(record[p + 3], 0.8f, 1e-4f);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
