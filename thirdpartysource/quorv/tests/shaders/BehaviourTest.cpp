// Fragment rules of the table's programs, drawn over the whole target and
// read back: black-background and black-and-white pinning of lines, the
// cap-count output, the section caps' crossing parity, greyed points and
// geometry, the occlusion output mode, the single objects' texture and
// alpha switches, the cage overlay's selection fill, corner dots, edge lines
// and weight ramp, the planar fills' flag word and pattern bits, where hatch
// lines land, which shadow record decides for each light kind, the ground
// plane's shadows, and the autotune reduction and down-sampling.

#include "ShaderFixture.h"

#include "geometryengine/Batch.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// The target is 16 pixels wide, so a pixel is 1/8 of clip space and pixel i has its centre at (i +
// 0.5) / 8 - 1; pixel 8 lies at 0.0625. The probes and expected values of the tests below are
// worked out for this size.
constexpr int kSize = 16;
constexpr GLfloat kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr GLfloat kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
using Pixel = std::array<float, 4>;

// One vertex input of Draw. When corners is filled it takes precedence over value and needs three
// entries, because Draw indexes it by vertex number.
struct Attribute {
    GLuint location;
    std::array<float, 4> value;  // the same for the three vertices
    std::vector<std::array<float, 4>> corners = {};  // or one value per vertex
};

// Shared set-up for drawing with one program of the manager and reading pixels back. SetUp leaves
// the float framebuffer bound, Texture prepares the samplers' inputs, Draw clears and fills the
// target, and At reads from whatever the last Draw left there.
class BehaviourTest : public ShaderTest {
protected:
    void SetUp() override
    {
        ShaderTest::SetUp();
        fManager = std::make_unique<ShaderMgr>(&fSystems);
        fManager->BuildBasePrograms();
        fManager->BuildDefaultLightingPrograms();
        glGenFramebuffers(1, &fFBO);
        glBindFramebuffer(GL_FRAMEBUFFER, fFBO);
        glGenTextures(1, &fColor);
        glBindTexture(GL_TEXTURE_2D, fColor);
        // A float format keeps values that a normalized one would clamp: tests read back an alpha
        // of 2, lit colours above 1 and a depth of 9999999.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kSize, kSize, 0, GL_RGBA, GL_FLOAT, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fColor, 0);
        // Without this the render target would stay bound on texture unit 0, and a program
        // sampling that unit would read the texture it is drawing into.
        glBindTexture(GL_TEXTURE_2D, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, kSize, kSize);
        glGenVertexArrays(1, &fVAO);
        glGenBuffers(1, &fVBO);
    }
    void TearDown() override
    {
        // The program and the bound objects are released first, since GL only marks a program that
        // is still current for deletion.
        glUseProgram(0);
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteBuffers(1, &fVBO);
        glDeleteVertexArrays(1, &fVAO);
        glDeleteTextures(1, &fColor);
        glDeleteFramebuffers(1, &fFBO);
        for (GLuint t : fTextures)
            glDeleteTextures(1, &t);
        // The manager was built on the base fixture's fSystems after the base's SetUp, so it has
        // to go before the base tears down.
        fManager.reset();
        ShaderTest::TearDown();
    }
    // Binds the program, sets the scene transforms when it has them, runs
    // `uniforms` and draws one triangle over the whole target (cleared to 0).
    void Draw(const std::shared_ptr<ShaderProgram>& program, std::vector<Attribute> attributes,
              const std::function<void(ShaderProgram&)>& uniforms, GLenum mode = GL_TRIANGLES)
    {
        // A failed ASSERT returns from Draw alone. The calling test carries on and reads the
        // pixels of an earlier draw, so the first failure reported is the one to look at.
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->Bind());
        // The setters' results are ignored here, as many programs lack some of these transforms.
        // They come before the callback so that a test can replace them, as the perspective tests
        // do with u_Proj. Uniform values belong to the program object and survive from one Draw to
        // the next with the same program.
        program->UniformMatrix4fv(u_Proj, 1, false, kIdentity4);
        program->UniformMatrix3fv(u_View, 1, false, kIdentity3);
        program->UniformMatrix3fv(u_Model, 1, false, kIdentity3);
        program->Uniform3f(u_TotalTrans, 0, 0, 0);
        program->UniformMatrix4fv(u_EyeToShadowReference, 1, false, kIdentity4);
        uniforms(*program);
        // In pixels these corners are (0, 0), (32, 0) and (0, 32), so a value given per corner
        // changes linearly over 32 pixels and the target shows only the part near corner 0. With z
        // = 0.5 and w = 1 the identity projection gives a window depth of 0.75.
        const float corners[3][2] = {{-1, -1}, {3, -1}, {-1, 3}};
        std::vector<float> data;
        for (size_t v = 0; v < 3; ++v) {
            data.insert(data.end(), {corners[v][0], corners[v][1], 0.5f, 1.0f});
            for (const Attribute& a : attributes) {
                const std::array<float, 4>& value = a.corners.empty() ? a.value : a.corners[v];
                data.insert(data.end(), value.begin(), value.end());
            }
        }
        // The vertices are interleaved: four floats of position, then four for each attribute.
        // With two attributes the stride is (2 + 1) * 4 * 4 = 48 bytes, and the attributes start
        // at bytes 16 and 32.
        const GLsizei stride = static_cast<GLsizei>((attributes.size() + 1) * 4 * sizeof(float));
        glBindVertexArray(fVAO);
        glBindBuffer(GL_ARRAY_BUFFER, fVBO);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
        // The vertex array object is reused, so arrays enabled by an earlier draw would still
        // point into the refilled buffer with an old stride. Inputs a test does not list then read
        // GL's constant current value instead.
        for (GLuint i = 0; i < 5; ++i)
            glDisableVertexAttribArray(i);
        glEnableVertexAttribArray(kAttribVertex);
        glVertexAttribPointer(kAttribVertex, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        for (size_t i = 0; i < attributes.size(); ++i) {
            glEnableVertexAttribArray(attributes[i].location);
            glVertexAttribPointer(attributes[i].location, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>((i + 1) * 4 * sizeof(float)));
        }
        // Clearing to all zeros is what lets the tests recognise a discarded fragment: its pixel
        // reads back as (0, 0, 0, 0), alpha included.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(mode, 0, 3);
        // The GL error flag is sticky, so an error raised by a uniform call in the callback or by
        // a texture upload before the draw is reported here as well.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Reads one pixel of the framebuffer that SetUp left bound, counting x and y from the lower
    // left corner. The read waits for the drawing to finish, so no explicit synchronisation is
    // needed.
    Pixel At(int x, int y) const
    {
        Pixel p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, p.data());
        return p;
    }
    // A 1x1 float texture on `unit`, or rows of texels (bottom row first).
    void Texture(GLenum unit, Pixel value) { Texture(unit, std::vector<Pixel>{value}); }
    // The width is the number of texels divided by rows, so the list must divide evenly: four
    // texels in two rows make a 2x2 texture. The new texture replaces the one bound on that unit,
    // while the old one lives on in fTextures until TearDown, which lets the loops call this once
    // per case.
    void Texture(GLenum unit, const std::vector<Pixel>& texels, GLsizei rows = 1)
    {
        GLuint t = 0;
        glGenTextures(1, &t);
        fTextures.push_back(t);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(texels.size()) / rows, rows, 0, GL_RGBA,
                     GL_FLOAT, texels.data());
        // GL's default minifying filter expects mipmaps, and a texture without them counts as
        // incomplete. Nearest filtering also returns the stored texel unmixed, which the exact
        // expected values rely on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glActiveTexture(GL_TEXTURE0);
    }
    // Two channels travel in each float, red with green and blue with alpha. The last two floats
    // of the colour input stay 0 here; the hatch tests put the fill frame's scale there and the
    // cage tests their cage coordinates.
    static Attribute Packed(float r, float g, float b, float a)
    {
        return {kAttribColor, {PackNormalizedFloats(r, g), PackNormalizedFloats(b, a), 0, 0}};
    }

    std::unique_ptr<ShaderMgr> fManager;
    // All names start at 0. If the framebuffer check stops SetUp early, the vertex array and
    // buffer are still 0, and GL ignores a request to delete name 0.
    GLuint fFBO = 0, fColor = 0, fVAO = 0, fVBO = 0;
    std::vector<GLuint> fTextures;
};

// The tolerance is absolute and applies to each channel by itself. EXPECT does not stop at the
// first mismatch, so a wrong pixel reports all its differing channels, which often tells a wrong
// colour from a wrong shading factor.
void ExpectPixel(const Pixel& got, const Pixel& want, const std::string& what, float tolerance = 1e-3f)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
}

// Runs one grey through program 17 for each combination of background and pinning mode. Inversion
// on black touches the extremes only: 0 turns to 1, 1 turns to 0 and 0.5 stays. Mode -1 turns
// everything but black to white, mode 1 everything but white to black, and alpha 0.75 passes
// through in every case.
TEST_F(BehaviourTest, LineBatchesInvertOnBlackAndPinForBlackAndWhite)
{
    struct Case {
        const char* what;
        float grey;
        float black;
        int mode;
        float expected;
    } cases[] = {
        {"near black on black becomes white", 0.0f, 1.0f, 0, 1.0f},
        {"white on black becomes black", 1.0f, 1.0f, 0, 0.0f},
        {"grey stays grey", 0.5f, 1.0f, 0, 0.5f},
        {"grey on white stays grey", 0.5f, 0.0f, 0, 0.5f},
        {"near black on white stays", 0.0f, 0.0f, 0, 0.0f},
        {"pin to white", 0.5f, 0.0f, -1, 1.0f},
        {"pin to white keeps black", 0.0f, 0.0f, -1, 0.0f},
        {"pin to black", 0.5f, 0.0f, 1, 0.0f},
        {"pin to black keeps white", 1.0f, 0.0f, 1, 1.0f},
    };
    for (const Case& c : cases) {
        Draw(fManager->GetProgram(17), {Packed(c.grey, c.grey, c.grey, 0.75f)}, [&](ShaderProgram& p) {
            // A setter wrapped in EXPECT_TRUE also checks that the program has the uniform, so a
            // dropped or renamed one shows up here and not merely as a wrong colour.
            EXPECT_TRUE(p.Uniform1f(u_InBlackbackground, c.black));
            EXPECT_TRUE(p.Uniform1i(u_DrawBlackAndWhiteOnly, c.mode));
        });
        ExpectPixel(At(5, 5), {c.expected, c.expected, c.expected, 0.75f}, c.what);
    }
    // De-emphasized lines map their colour into the background factor's range.
    Draw(fManager->GetProgram(19), {Packed(0.5f, 0.5f, 0.5f, 1.0f)}, [&](ShaderProgram& p) {
        p.Uniform1f(u_InBlackbackground, 0.0f);
        p.Uniform1i(u_DrawBlackAndWhiteOnly, 0);
        // The pair is the lower and upper end of the range: 0.5 becomes 0.6 + 0.5 * (1.0 - 0.6) =
        // 0.8.
        EXPECT_TRUE(p.Uniform2f(u_BackgroundFactor, 0.6f, 1.0f));
    });
    ExpectPixel(At(3, 9), {0.8f, 0.8f, 0.8f, 1.0f}, "de-emphasized");
}

TEST_F(BehaviourTest, CapCountingWritesItsTwoValuesWhateverTheGeometry)
{
    // No attribute beyond the position is supplied, and the two uniform values must come out as
    // red and green at opposite corners of the target. The 2.0 would be clamped in a target that
    // is not a float format.
    Draw(fManager->GetProgram(24), {}, [](ShaderProgram& p) { EXPECT_TRUE(p.Uniform2f(u_SolidCapCount, 0.25f, 2.0f)); });
    ExpectPixel(At(0, 0), {0.25f, 2.0f, 0.0f, 1.0f}, "corner");
    ExpectPixel(At(kSize - 1, kSize - 1), {0.25f, 2.0f, 0.0f, 1.0f}, "far corner");
}

TEST_F(BehaviourTest, SectionCapsAreDrawnOnlyWhereTheCrossingCountIsOdd)
{
    fManager->RebuildLightPrograms(nullptr, nullptr, nullptr, 1, 0);
    // With renderingFar at 0 the near count alone decides: 3 is odd and drawn, 2 is not. At 1 the
    // far count joins in: 3 with 1 gives an even number and no cap, 2 with 1 an odd one and a cap.
    // The four rows therefore flip each near count both ways.
    struct Case {
        float nearCount, farCount, renderingFar;
        bool drawn;
    } cases[] = {{3, 1, 1, false}, {3, 1, 0, true}, {2, 1, 1, true}, {2, 1, 0, false}};
    // Default lighting (two fixed lights facing +z) and the lit form without lights.
    for (int32_t entry : {398, 402}) {
        // Entry 398 adds the two fixed lights to the ambient 1.0, which makes 1.0 + 0.4 + 0.2887 =
        // 1.6887. Entry 402 was rebuilt without any light and keeps the ambient factor alone.
        const float f = entry == 398 ? 1.0f + 0.4f + 0.5f * 0.57735f : 1.0f;
        for (const Case& c : cases) {
            // A single texel holds the counts, so every fragment finds the same pair wherever it
            // looks them up, and the position arithmetic has no part in the result.
            Texture(0, {c.nearCount, c.farCount, 0.0f, 0.0f});
            Draw(fManager->ProgramAt(entry),
                 {Packed(1, 1, 1, 1), {kAttribNormal, {0, 0, 1, 0}}, {kAttribVertexID, {7, 0, 0, 0}}},
                 [&](ShaderProgram& p) {
                     EXPECT_TRUE(p.Uniform1i(u_NearFarCountTex, 0));
                     EXPECT_TRUE(p.Uniform1f(u_RenderingFarPlanes, c.renderingFar));
                     EXPECT_TRUE(p.Uniform2f(u_CountTexSize, kSize, kSize));
                     EXPECT_TRUE(p.Uniform4f(u_SectionColor, 0.5f, 0.25f, 1.0f, 1.0f));
                     EXPECT_TRUE(p.Uniform1f(u_OpaqueCap, 0.6f));
                     p.Uniform3f(u_AmbientLight, 1.0f, 1.0f, 1.0f);
                 });
            const std::string what = "entry " + std::to_string(entry) + " counts " + std::to_string(c.nearCount) +
                                     "/" + std::to_string(c.farCount) + " far " + std::to_string(c.renderingFar);
            // The drawn colour is the section colour times the light factor, not the white vertex
            // colour, and its alpha is u_OpaqueCap. For entry 398 red is 0.5 * 1.6887 = 0.844.
            if (c.drawn)
                ExpectPixel(At(8, 8), {0.5f * f, 0.25f * f, 1.0f * f, 0.6f}, what + ": inside");
            else
                ExpectPixel(At(8, 8), {0, 0, 0, 0}, what + ": outside, discarded");
        }
    }
}

TEST_F(BehaviourTest, GreyedPointsAndGeometry)
{
    // Lets the vertex shader choose the point size. A size of 64 around corner (-1, -1) reaches 32
    // pixels each way and so covers the target, while the points at the other two corners lie
    // outside the clip volume and are dropped.
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Points take plain colours; fully greyed they are grey with alpha 0.3.
    Draw(fManager->GetProgram(27), {{kAttribColor, {0.9f, 0.1f, 0.3f, 1.0f}}}, [](ShaderProgram& p) {
        p.Uniform1i(u_ProjType, 0);
        p.Uniform1f(u_BasePointSize, 64.0f);
        p.Uniform3f(u_AmbientLight, 0, 0, 0);
        EXPECT_TRUE(p.Uniform1f(u_DeEmphasized, 1.0f));
    }, GL_POINTS);
    ExpectPixel(At(0, 0), {0.5f, 0.5f, 0.5f, 0.3f}, "greyed point");
    // Same program with the greying off: each colour channel gets the ambient 0.25 added, for
    // instance 0.1 + 0.25 = 0.35 in green, without any light direction playing a part. The alpha
    // of 2 is readable only because the target stores floats.
    Draw(fManager->GetProgram(27), {{kAttribColor, {0.5f, 0.1f, 0.3f, 1.0f}}}, [](ShaderProgram& p) {
        p.Uniform1i(u_ProjType, 0);
        p.Uniform1f(u_BasePointSize, 64.0f);
        p.Uniform3f(u_AmbientLight, 0.25f, 0.25f, 0.25f);
        p.Uniform1f(u_DeEmphasized, 0.0f);
    }, GL_POINTS);
    ExpectPixel(At(0, 0), {0.75f, 0.35f, 0.55f, 2.0f}, "colour plus ambient");
    // This is context state, not program state, so it would otherwise stay on for the geometry
    // draw that follows.
    glDisable(GL_PROGRAM_POINT_SIZE);

    // De-emphasized geometry keeps alpha 0.2 whatever its colour.
    Draw(fManager->GetProgram(14), {Packed(0.9f, 0.2f, 0.1f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}},
         [](ShaderProgram& p) {
             p.Uniform1i(u_ProjType, 0);
             p.Uniform1f(u_TwoSidedLighting, 0.0f);
             p.Uniform1f(u_Translucent, 0.0f);
             p.Uniform3f(u_AmbientLight, 0.5f, 0.5f, 0.5f);
         });
    // Normal (0, 0, 1), lights (0, 1, 0) and (-0.577, 0.577, 0.577): 0.4 + 0 + 0.8 * 0.577.
    const float grey = 0.5f * 0.8f + 0.8f * 0.577f;
    ExpectPixel(At(4, 4), {grey, grey, grey, 0.2f}, "de-emphasized");
}

TEST_F(BehaviourTest, OcclusionOutputModeGivesTheMagnitudeAsAlpha)
{
    // The stored occlusion is negative, and the output must be its magnitude, 0.4. With a positive
    // sample a program that forgot the sign would pass as well.
    Texture(2, {-0.4f, 10.0f, 0.0f, 0.0f});
    Draw(fManager->GetProgram(10), {}, [](ShaderProgram& p) {
        EXPECT_TRUE(p.Uniform1i(u_IsAOOrFilter, 2));
        EXPECT_TRUE(p.Uniform1i(u_AOTex, 2));
        EXPECT_TRUE(p.Uniform2i(u_ScreenRes, kSize, kSize));
    });
    ExpectPixel(At(6, 6), {0, 0, 0, 0.4f}, "negated occlusion");
    // A background record (id 0) is not occluded.
    Texture(1, {0.0f, 0.0f, 0.0f, 1.0f});
    Texture(3, {0.5f, 0.0f, 0.0f, 0.0f});
    // The same program in mode 0, which computes occlusion instead of showing a stored value. Mode
    // 2 set by the draw above would persist, hence the explicit 0. The id of 0 has to win even
    // though the depth texture holds an ordinary 0.5.
    Draw(fManager->GetProgram(10), {}, [](ShaderProgram& p) {
        p.Uniform1i(u_IsAOOrFilter, 0);
        p.Uniform1i(u_VertexIDs, 1);
        p.Uniform1i(u_DepthTex, 3);
        p.Uniform2i(u_ScreenRes, kSize, kSize);
        p.Uniform2f(u_NearFar, 1.0f, 100.0f);
        p.Uniform1f(u_TanHalfFOV, 0.5f);
        p.Uniform2f(u_AOInput, 10.0f, 1.0f);
    });
    EXPECT_NEAR(At(6, 6)[0], 0.0f, 1e-6f);
}

TEST_F(BehaviourTest, PlanarFlagWordAndPatternBits)
{
    // Draws program 21 with one flag word, passed as the second float of the vertex id input. The
    // callback runs after the defaults, so a case can override them, as the greeked text case does
    // with u_GreekText.
    auto planar = [&](float flags, const std::function<void(ShaderProgram&)>& more) {
        Draw(fManager->GetProgram(21),
             {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribUV, {0, 0, 0, 0}}, {kAttribNormal, {0, 0, 0, 1}},
              {kAttribVertexID, {1, flags, 0, 0}}},
             [&](ShaderProgram& p) {
                 p.Uniform4f(u_ViewportSize, 0, 0, kSize, kSize);
                 p.Uniform1f(u_StackingOrderDepthBase, 0.0f);
                 p.Uniform1i(u_DrawBlackAndWhiteOnly, 0);
                 p.Uniform1i(u_InBlackbackground, 0);
                 p.Uniform1i(u_GreekText, 0);
                 p.Uniform1i(u_DeEmphasized, 0);
                 more(p);
             });
    };
    // Solid fill: the vertex colour, alpha scaled by the base dimmer and u_PlanarFillDimmer.
    planar(0.0f, [](ShaderProgram& p) { EXPECT_TRUE(p.Uniform1f(u_PlanarFillDimmer, 0.5f)); });
    // With flag word 0 the alpha comes out at 0.501953, a little above the dimmer's 0.5, and the
    // 1e-3 tolerance is fine enough to tell the two apart.
    ExpectPixel(At(2, 2), {0.2f, 0.6f, 0.8f, 0.5f + 0.5f / 256.0f}, "solid");
    // Bit 8 gives a base dimmer of 1 or more: the alpha stays.
    planar(256.0f, [](ShaderProgram& p) { p.Uniform1f(u_PlanarFillDimmer, 0.5f); });
    EXPECT_NEAR(At(2, 2)[3], 1.0f, 1e-4f);

    // Pattern fill: index 63 - (8y + x) of the 8x8 cell; bit 0 of x is cell (7, 7),
    // bit 15 of w is cell (0, 0).
    for (int component : {0, 3}) {
        planar(6.0f + 16.0f, [&](ShaderProgram& p) {
            p.Uniform1f(u_PlanarFillDimmer, 1.0f);
            // Each component carries 16 of the 64 pattern bits. Cell (0, 0) has index 63 - 0 = 63
            // = 3 * 16 + 15, so it is bit 15 of the fourth component; cell (7, 7) has index 63 -
            // 63 = 0, the lowest bit of the first. Testing both ends catches a swapped component
            // order and a swapped bit order.
            const GLint bits[4] = {component == 0 ? 1 : 0, 0, 0, component == 3 ? 1 << 15 : 0};
            EXPECT_TRUE(p.Uniform4iv(u_Pattern, 1, bits));
            EXPECT_TRUE(p.Uniform4f(u_BackgroundColor, 0.1f, 0.1f, 0.1f, 1.0f));
        });
        const int cell = component == 0 ? 7 : 0;
        ExpectPixel(At(cell, cell), {0.2f, 0.6f, 0.8f, 1.0f}, "set bit, component " + std::to_string(component));
        ExpectPixel(At(cell + 8, cell + 8), {0.2f, 0.6f, 0.8f, 1.0f}, "the pattern repeats every 8 pixels");
        // The neighbour lies one step inwards on the same row: (6, 7) has index 63 - 62 = 1 and
        // (1, 0) has index 62. Neither bit is set, so the background colour must show.
        ExpectPixel(At(cell == 7 ? 6 : 1, cell), {0.1f, 0.1f, 0.1f, 1.0f}, "unset neighbour");
    }
    // Greeked text is drawn as a pattern even when the vertex says image: text foreground is white.
    planar(5.0f + 128.0f, [&](ShaderProgram& p) {
        p.Uniform1f(u_PlanarFillDimmer, 1.0f);
        p.Uniform1i(u_GreekText, 1);
        const GLint bits[4] = {1, 0, 0, 0};
        p.Uniform4iv(u_Pattern, 1, bits);
        p.Uniform4f(u_BackgroundColor, 0.1f, 0.1f, 0.1f, 1.0f);
    });
    ExpectPixel(At(7, 7), {1, 1, 1, 1}, "greeked text");
    // Unset pixels are pinned first: a grey background pinned to white on a
    // black background becomes black, while set pixels are only pinned after.
    planar(6.0f, [&](ShaderProgram& p) {
        p.Uniform1f(u_PlanarFillDimmer, 1.0f);
        p.Uniform1i(u_DrawBlackAndWhiteOnly, -1);
        p.Uniform1i(u_InBlackbackground, 1);
        const GLint bits[4] = {1, 0, 0, 0};
        p.Uniform4iv(u_Pattern, 1, bits);
        p.Uniform4f(u_BackgroundColor, 0.5f, 0.5f, 0.5f, 1.0f);
    });
    // The vertex colour is neither black nor white, so the inversion leaves it alone and the
    // pinning then makes it white. In the opposite order it would be pinned to white first and end
    // up black, like the unset pixel below.
    ExpectPixel(At(7, 7), {1, 1, 1, 1}, "set pixel pinned to white");
    ExpectPixel(At(6, 7), {0, 0, 0, 1}, "unset pixel: pinned to white, then inverted by the black background");
}

// Hatch fills, drawn with one fill unit per pixel: a corner's fill position
// is its pixel position turned by the fill frame's rotation, the frame scales
// by 1/8 and moves by (-1, -1) into clip space.
class HatchTest : public BehaviourTest {
protected:
    // p0 is the hatch origin, p2 lies one dash repeat further along the line, and p3 lies on the
    // next line across. dash is the drawn share of a repeat: 0.5 of 8 units gives dashes 4 long. A
    // thickness of 0 means a one-pixel line, a positive one counts fill units, a negative one
    // pixels.
    struct Layer {
        float p0[2], p2[2], p3[2];
        float dash, thickness;
    };
    static constexpr Pixel kBackground = {0.1f, 0.1f, 0.1f, 1.0f};
    static constexpr Pixel kDash = {0.9f, 0.2f, 0.4f, 1.0f};

    // `quarterTurn`: the fill frame is turned by 90 degrees about z, so fill x runs up the target.
    void DrawHatch(const std::vector<Layer>& layers, bool transparentBackground, bool quarterTurn)
    {
        // The row holds a header, the background and three texels per layer, so one layer makes 5
        // texels and two make 8. The header passes on the inverse of this width; it has to agree
        // with the number of texels pushed below, or the lookups would land on the wrong ones.
        const float width = static_cast<float>(3 * layers.size() + 2);
        std::vector<Pixel> texels = {{static_cast<float>(layers.size()), 1.0f / width,
                                      transparentBackground ? 1.0f : 0.0f, 0.0f},
                                     kBackground};
        for (const Layer& l : layers) {
            texels.push_back({l.p0[0], l.p0[1], l.dash, l.thickness});
            texels.push_back({l.p2[0], l.p2[1], l.p3[0], l.p3[1]});
            texels.push_back(kDash);
        }
        Texture(0, texels);
        // Pixel corners (0, 0), (32, 0), (0, 32) in fill coordinates.
        const float s = std::sqrt(0.5f);
        const std::array<float, 4> rotation = quarterTurn ? std::array<float, 4>{0, 0, s, s}
                                                          : std::array<float, 4>{0, 0, 0, 1};
        // Turning by 90 degrees takes (x, y) to (-y, x). Fill corner (0, -32) therefore ends at
        // pixel (32, 0) and (32, 0) at pixel (0, 32), so both variants cover the same triangle on
        // the target and differ only in their fill coordinates.
        const std::vector<std::array<float, 4>> fill =
            quarterTurn ? std::vector<std::array<float, 4>>{{0, 0, -1, 0}, {0, -32, -1, 0}, {32, 0, -1, 0}}
                        : std::vector<std::array<float, 4>>{{0, 0, -1, 0}, {32, 0, -1, 0}, {0, 32, -1, 0}};
        Draw(fManager->GetProgram(21),
             {{kAttribColor, {PackNormalizedFloats(0.5f, 0.5f), PackNormalizedFloats(0.5f, 1.0f), 0.125f, 0.125f}},
              {kAttribUV, {}, fill},
              {kAttribNormal, rotation},
              {kAttribVertexID, {1, 7, 0, -1}}},
             [&](ShaderProgram& p) {
                 p.Uniform4f(u_ViewportSize, 0, 0, kSize, kSize);
                 p.Uniform1f(u_StackingOrderDepthBase, 0.0f);
                 p.Uniform1f(u_PlanarFillDimmer, 1.0f);
                 p.Uniform1i(u_DrawBlackAndWhiteOnly, 0);
                 p.Uniform1i(u_InBlackbackground, 0);
                 p.Uniform1i(u_GreekText, 0);
                 p.Uniform1i(u_DeEmphasized, 0);
                 p.Uniform1i(u_TexUnitOverride, 0);
             });
    }
};

TEST_F(HatchTest, DashesLieAlongTheFillFramesLinesFromTheHatchOrigin)
{
    // Lines through (3, 2.5) every 4 units across, dashes 4 units long every 8 along.
    const Layer layer = {{3, 2.5f}, {11, 2.5f}, {3, 6.5f}, 0.5f, 0.0f};
    struct Probe {
        int x, y;
        bool dash;
        const char* what;
    };
    // Probes are judged at pixel centres. (12, 14) is 9.5 units past the origin, 1.5 into the
    // second repeat and within the dash, and its height 14.5 is 2.5 + 3 * 4, the fourth line. (8,
    // 6) is 5.5 along and falls into the gap; (1, 2) is at -1.5, which wraps to 6.5.
    DrawHatch({layer}, false, false);
    for (const Probe& p : {Probe{3, 2, true, "the dash starts at the origin"}, Probe{6, 6, true, "next line"},
                           Probe{12, 14, true, "next repeat, fourth line"}, Probe{8, 6, false, "the gap"},
                           Probe{1, 2, false, "the gap before the origin"}, Probe{4, 4, false, "between lines"},
                           Probe{4, 3, false, "a one-pixel line covers its own row only"}})
        ExpectPixel(At(p.x, p.y), p.dash ? kDash : kBackground, p.what);

    // The same hatch in a fill frame turned a quarter: its lines run up the target.
    DrawHatch({layer}, false, true);
    for (const Probe& p : {Probe{5, 4, true, "turned: dash"}, Probe{9, 12, true, "turned: next line and repeat"},
                           Probe{5, 8, false, "turned: the gap"}, Probe{7, 4, false, "turned: between lines"},
                           Probe{4, 6, false, "turned: the unturned dash"}})
        ExpectPixel(At(p.x, p.y), p.dash ? kDash : kBackground, p.what);
}

TEST_F(HatchTest, ThickLinesWidenInFillUnitsOrInPixelsAndATransparentBackgroundIsDropped)
{
    struct Case {
        const char* what;
        float thickness;
    };
    for (const Case& c : {Case{"two fill units thick", 2.0f}, Case{"three pixels wide", -3.0f}}) {
        // Lines are 8 units apart here, so the next one at height 10.5 cannot reach the probed
        // rows. The centres of rows 1 to 3 are at most 1 from the line at 2.5, inside both half
        // widths, 1 and 1.5; rows 0 and 4 are 2 away and outside both.
        DrawHatch({{{3, 2.5f}, {11, 2.5f}, {3, 10.5f}, 0.5f, c.thickness}}, false, false);
        for (int row : {1, 2, 3})
            ExpectPixel(At(4, row), kDash, std::string(c.what) + ", row " + std::to_string(row));
        ExpectPixel(At(4, 0), kBackground, std::string(c.what) + ", beyond the band below");
        ExpectPixel(At(4, 4), kBackground, std::string(c.what) + ", beyond the band above");
        ExpectPixel(At(8, 2), kBackground, std::string(c.what) + ", the gap stays thin");
    }
    DrawHatch({{{3, 2.5f}, {11, 2.5f}, {3, 6.5f}, 0.5f, 0.0f}}, true, false);
    ExpectPixel(At(3, 2), kDash, "a dash over a transparent background");
    // The gap must leave the cleared target untouched. Had the background been written with its
    // own colour or with alpha 1, the pixel would differ from zero.
    ExpectPixel(At(8, 2), {0, 0, 0, 0}, "the transparent background is not drawn");
}

TEST_F(HatchTest, ALaterLayerDrawsWhereTheFirstHasNoDash)
{
    const Layer across = {{3, 2.5f}, {11, 2.5f}, {3, 6.5f}, 0.5f, 0.0f};
    const Layer up = {{9.5f, 0}, {9.5f, 8}, {13.5f, 0}, 1.0f, 0.0f};  // full lines up columns 1, 5, 9, 13
    // Order matters only where a layer has no dash. Pixel (9, 7) has its centre at height 7.5, off
    // the first layer's lines at 2.5, 6.5 and 10.5, but on column 9.5 of the second. Pixel (7, 7)
    // misses both and shows the background.
    DrawHatch({across, up}, false, false);
    ExpectPixel(At(9, 7), kDash, "second layer's line");
    ExpectPixel(At(3, 2), kDash, "first layer's dash");
    ExpectPixel(At(7, 7), kBackground, "neither");
}

TEST_F(HatchTest, RepeatsShorterThanFivePixelsFadeIntoAnEvenMixOfDashAndBackground)
{
    // A repeat of 3 pixels: 2/3 of the greek colour, which is the background at
    // x = 0 mod 4 on even rows (x = 2 mod 4 on odd ones) and the dash elsewhere.
    DrawHatch({{{3, 2.5f}, {6, 2.5f}, {3, 6.5f}, 0.5f, 0.0f}}, false, false);
    const float k = 2.0f / 3.0f;
    Pixel toDash;
    for (int c = 0; c < 4; ++c)
        toDash[c] = kBackground[c] + k * (kDash[c] - kBackground[c]);
    // Pixel (5, 4) lies between two lines, and 5 mod 4 = 1 makes its greek colour the dash. Red
    // goes from 0.1 two thirds of the way to 0.9, to 0.633. Pixel (4, 4) has the same hatch colour
    // but a background greek colour, so mixing changes nothing.
    ExpectPixel(At(5, 4), toDash, "background pixel mixed towards the dash");
    ExpectPixel(At(4, 4), kBackground, "background pixel whose greek colour is the background");
    ExpectPixel(At(6, 5), kBackground, "odd row: greek colour background at x = 2 mod 4");
    Pixel fromDash;
    for (int c = 0; c < 4; ++c)
        fromDash[c] = kDash[c] + k * (kBackground[c] - kDash[c]);
    // The opposite mix: on the line, with 4 mod 4 = 0 on an even row choosing the background, red
    // falls from 0.9 to 0.367. Pixel (7, 6) mixes the dash with itself.
    ExpectPixel(At(4, 6), fromDash, "dash pixel mixed towards the background");
    ExpectPixel(At(7, 6), kDash, "dash pixel whose greek colour is the dash");
}

TEST_F(BehaviourTest, BatchMaterialsPickTheUnitAndRepeatFromTheirTextureCoordinates)
{
    // A distinct colour on each of the four units, so the colour read back names the unit that was
    // sampled.
    const Pixel units[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (GLenum u = 0; u < 4; ++u)
        Texture(u, units[u]);
    // Lit by the two default lights with the normal facing the viewer.
    const float f = 0.5f + 0.4f + 0.5f * 0.57735f;
    struct Case {
        const char* what;
        std::array<float, 4> uv;  // s, t, unit, repeat code
        Pixel expected;
    } cases[] = {
        {"unit 2.4 is unit 2", {0.5f, 0.5f, 2.4f, 0.0f}, units[2]},
        {"unit 0.6 is unit 1", {0.5f, 0.5f, 0.6f, 0.0f}, units[1]},
        {"outside the image without repeat: the vertex colour", {1.5f, 0.5f, 3.0f, 0.0f}, {0.2f, 0.6f, 0.8f, 1}},
        {"code 3 repeats in u", {1.5f, 0.5f, 3.0f, 3.0f}, units[3]},
        {"code 3 does not repeat in v", {0.5f, 1.5f, 3.0f, 3.0f}, {0.2f, 0.6f, 0.8f, 1}},
        {"code 4 repeats in v", {0.5f, 1.5f, 3.0f, 4.0f}, units[3]},
        {"code 4 does not repeat in u", {1.5f, 0.5f, 3.0f, 4.0f}, {0.2f, 0.6f, 0.8f, 1}},
        {"code 1 repeats in both", {1.5f, 1.5f, 3.0f, 1.0f}, units[3]},
        {"a unit outside 0 .. 3 selects nothing", {0.5f, 0.5f, 4.0f, 0.0f}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(6, 0, 0, 0, 0)),
             {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}, {kAttribUV, c.uv}},
             [&](ShaderProgram& p) {
                 for (int u = 0; u < 4; ++u) {
                     // Steps through the uniform list two at a time and relies on the sampler and
                     // modulate entries of the four units alternating there. An entry inserted
                     // between them would set the wrong uniforms.
                     EXPECT_TRUE(p.Uniform1i(u_Tex0 + 2 * u, u));
                     EXPECT_TRUE(p.Uniform1i(u_ModulateTex0 + 2 * u, 0));
                 }
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform1f(u_TwoSidedLighting, 0.0f);
                 p.Uniform3f(u_AmbientLight, 0.5f, 0.5f, 0.5f);
             });
        const Pixel got = At(4, 4);
        // Dividing the light factor out leaves the unlit colour for comparison with the table.
        // Alpha is not divided, because light does not scale it, and the tolerance is doubled.
        ExpectPixel({got[0] / f, got[1] / f, got[2] / f, got[3]}, c.expected, c.what, 2e-3f);
    }
}

TEST_F(BehaviourTest, SingleObjectsTakeTheirTextureAndAlphaByTheActiveSwitches)
{
    // Colour texture on unit 0, alpha texture (in red) on unit 1; the dynamic
    // programs without lights shade with the ambient light alone.
    const Pixel texture = {1.0f, 0.5f, 0.25f, 0.6f}, vertex = {0.2f, 0.6f, 0.8f, 0.7f};
    Texture(0, texture);
    Texture(1, {0.3f, 0, 0, 1});
    // With no light sets given, the programs that handle every light have only the ambient term
    // left, so an expected factor of 0.5 against 1.1887 tells which of the two shading forms was
    // linked.
    fManager->RebuildLightPrograms(nullptr, nullptr, nullptr, 1, 0);
    const float ambient = 0.5f, twoLights = ambient + 0.4f + 0.5f * 0.57735f;
    // pair selects the program: 0 and 2 are shaded by the two default lights, 1 and 3 by every
    // light; 0 and 1 are opaque, 2 and 3 transparent. The switches are floats tried at 0.4 and
    // 0.6, on either side of one half.
    struct Case {
        const char* what;
        int32_t pair;
        float colourActive, alphaActive;
        int32_t modulate;
        Pixel colour;  // before shading
        float light, alpha;
    };
    const Case cases[] = {
        {"opaque, colour texture at 0.4 is off", 0, 0.4f, 0, 0, vertex, twoLights, 1},
        {"opaque, colour texture on", 0, 0.6f, 0, 0, texture, twoLights, 1},
        {"opaque, every light", 1, 0.6f, 0, 0, texture, ambient, 1},
        {"transparent, every light: the alpha texture", 3, 0.6f, 0.6f, 0, texture, ambient, 0.3f},
        {"transparent, every light: the vertex alpha, not the colour texture's", 3, 0.6f, 0.4f, 0, texture, ambient,
         0.7f},
        {"transparent, two lights: the alpha texture replaces the colour texture's", 2, 0.6f, 0.6f, 0, texture,
         twoLights, 0.3f},
        {"transparent, two lights, no colour texture: the vertex alpha", 2, 0.4f, 0.6f, 0, vertex, twoLights, 0.7f},
        {"transparent, two lights, modulated", 2, 0.6f, 0.6f, 1,
         {texture[0] * vertex[0], texture[1] * vertex[1], texture[2] * vertex[2], 0}, twoLights, 0.3f * 0.7f},
    };
    // In the modulated case texture and vertex colour are multiplied before the light is applied:
    // green is 0.5 * 0.6 = 0.3, then times 1.1887. Alpha multiplies the alpha texture with the
    // vertex alpha, 0.3 * 0.7 = 0.21, and takes no light.
    for (const Case& c : cases) {
        Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(c.pair, 0, 0, 0, 0)),
             {Packed(vertex[0], vertex[1], vertex[2], vertex[3]), {kAttribNormal, {0, 0, 1, 0}},
              {kAttribUV, {0.5f, 0.5f, 0, 0}}},
             [&](ShaderProgram& p) {
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform3f(u_AmbientLight, ambient, ambient, ambient);
                 EXPECT_TRUE(p.Uniform1i(u_ColorTexture, 0));
                 EXPECT_TRUE(p.Uniform1f(u_ColorTextureActive, c.colourActive));
                 EXPECT_TRUE(p.Uniform1i(u_ModulateColor, c.modulate));
                 p.Uniform1i(u_RepeatU, 0);
                 p.Uniform1i(u_RepeatV, 0);
                 // The alpha texture's uniforms are checked only for the transparent pairs; the
                 // opaque cases expect alpha 1 and leave alphaActive at 0.
                 if (c.pair == 2 || c.pair == 3) {
                     EXPECT_TRUE(p.Uniform1i(u_AlphaTexture, 1));
                     EXPECT_TRUE(p.Uniform1f(u_AlphaTextureActive, c.alphaActive));
                 }
             });
        ExpectPixel(At(5, 9), {c.colour[0] * c.light, c.colour[1] * c.light, c.colour[2] * c.light, c.alpha}, c.what);
    }

    // Drawn into a shadow map the two-light transparent program keeps only the
    // alpha, and nothing below 0.3.
    for (float alpha : {0.2f, 0.5f}) {
        Texture(1, {alpha, 0, 0, 1});
        // Alpha 0.2 must be discarded, so the pixel keeps the cleared 0, while 0.5 is written as
        // it is. Only the alpha channel is compared.
        Draw(fManager->ProgramAt(487), {Packed(vertex[0], vertex[1], vertex[2], vertex[3]), {kAttribUV, {0.5f, 0.5f, 0, 0}}},
             [&](ShaderProgram& p) {
                 p.Uniform1i(u_AlphaTexture, 1);
                 EXPECT_TRUE(p.Uniform1f(u_AlphaTextureActive, 1.0f));
             });
        EXPECT_NEAR(At(5, 9)[3], alpha < 0.3f ? 0.0f : alpha, 1e-5f) << "shadow map, alpha " << alpha;
    }
}

TEST_F(BehaviourTest, UnsortedTransparentBatchesDropNearlyClearFragments)
{
    Texture(0, {1, 1, 1, 1});
    fManager->RebuildLightPrograms(nullptr, nullptr, nullptr, 1, 0);
    for (int32_t pair : {8, 9}) {
        // The two values lie on either side of the 0.01 limit. At 0.005 the fragment is discarded
        // and the pixel keeps its cleared alpha of 0; the tolerance of 1e-5 is small enough to
        // notice if 0.005 had been written instead.
        for (float alpha : {0.005f, 0.2f}) {
            Texture(1, {alpha, 0, 0, 1});
            Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(pair, 0, 0, 0, 0)),
                 {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}, {kAttribUV, {0.5f, 0.5f, 0.0f, 0.0f}}},
                 [&](ShaderProgram& p) {
                     p.Uniform1i(u_Tex0, 0);
                     EXPECT_TRUE(p.Uniform1i(u_AlphaTex0, 1));
                     p.Uniform1i(u_ModulateTex0, 0);
                     p.Uniform1i(u_ProjType, 0);
                     p.Uniform3f(u_AmbientLight, 1, 1, 1);
                 });
            EXPECT_NEAR(At(4, 4)[3], alpha < 0.01f ? 0.0f : alpha, 1e-5f) << "pair " << pair << " alpha " << alpha;
        }
    }
}

TEST_F(BehaviourTest, ADirectionalLightsShadowComesFromItsAtlasAndRecord)
{
    // One directional light casting shadows, one atlas, records in uniform arrays.
    LightSet directional{1, {1}};
    fManager->RebuildLightPrograms(nullptr, &directional, nullptr, 1, 1);
    auto program = fManager->ProgramAt(ShaderMgr::LightingEntry(5, 0, 1, 0, 0));
    for (float atlasDepth : {1.0f, 0.5f}) {
        Texture(3, {atlasDepth, 0, 0, 1});
        Draw(program, {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}}, [&](ShaderProgram& p) {
            p.Uniform1i(u_ProjType, 0);
            p.Uniform1f(u_TwoSidedLighting, 0.0f);
            EXPECT_TRUE(p.Uniform3f(u_AmbientLight, 0.1f, 0.1f, 0.1f));
            const GLfloat position[4] = {0, 0, 1, 0};  // a direction towards +z
            const GLfloat colour[4] = {1, 1, 1, 1};
            EXPECT_TRUE(p.Uniform4fv(u_DirLightPositions, 1, position));
            EXPECT_TRUE(p.Uniform4fv(u_DirLightColor, 1, colour));
            // Record: identity reference-to-light matrix, then atlas 0 at offset 0 with a tile of one texel.
            const GLfloat record[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1};
            EXPECT_TRUE(p.Uniform4fv(u_DirShadowData, 5, record));
            const GLint atlas = 3;
            EXPECT_TRUE(p.SetUniform1iv(u_AtlasSamplers, 1, &atlas));
            EXPECT_TRUE(p.Uniform2f(u_AtlasResolution, 1.0f, 1.0f));
        });
        // The fragment lies at light depth 0.5 * 0.5 + 0.5 = 0.75.
        const float lit = atlasDepth >= 0.75f ? 1.0f : 0.0f;
        const float f = 0.1f + lit;
        ExpectPixel(At(8, 8), {0.2f * f, 0.6f * f, 0.8f * f, 1.0f}, "atlas depth " + std::to_string(atlasDepth));
    }
    // The test feeds its record through u_DirShadowData, which works only while the manager keeps
    // shadow records in uniform arrays, so that choice is checked too.
    EXPECT_FALSE(fManager->ShadowDataInTexture());
}

// A shadow record: the reference-to-light matrix scales z, moves x and sets
// w; then atlas 0 at tile offset (u, 0) with a tile of one texel.
struct ShadowRecord {
    float moveX = 0, w = 1, scaleZ = 1, offsetU = 0;
};
// Fragment x runs from -1 to 1, so adding 5 leaves at least 4, well past the limit of 1 with w at
// 1.
constexpr float kOutside = 5;  // moved so far along x that no fragment lies inside

std::vector<GLfloat> ShadowRecords(const std::vector<ShadowRecord>& records)
{
    std::vector<GLfloat> texels;
    for (const ShadowRecord& r : records)
        texels.insert(texels.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, r.scaleZ, 0, r.moveX, 0, 0, r.w, 0, r.offsetU, 0, 1});
    return texels;
}

// Records inside or outside, each with its tile offset.
std::vector<GLfloat> InsideOrOutside(const std::vector<std::pair<bool, float>>& insideAndOffset)
{
    std::vector<ShadowRecord> records;
    for (auto [inside, offset] : insideAndOffset)
        records.push_back({inside ? 0.0f : kOutside, 1, 1, offset});
    // Only the x move and the offset vary; w and the z scale stay at 1, so whether a record holds
    // the fragment depends on the flag alone.
    return ShadowRecords(records);
}

TEST_F(BehaviourTest, ADirectionalLightUsesTheLowestSplitThatHoldsTheFragment)
{
    // Three splits; a four-texel atlas lit (depth 1) in its left half and
    // shadowing (depth 0) in its right half, reached with tile offset 0.5.
    LightSet directional{1, {1}};
    fManager->RebuildLightPrograms(nullptr, &directional, nullptr, 3, 1);
    auto program = fManager->ProgramAt(ShaderMgr::LightingEntry(5, 0, 1, 0, 0));
    // A tile of one texel is a quarter of the atlas width, so offset 0 keeps the lookup within the
    // lit half and offset 0.5 within the shadowing half.
    Texture(3, std::vector<Pixel>{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    struct Case {
        const char* what;
        std::vector<std::pair<bool, float>> splits;
        bool shadowed;
    };
    // Splits that do not hold the fragment get an offset that would give the wrong answer. In the
    // first case split 0 would shadow but lies outside, and split 2 would shadow but comes later,
    // so only the choice of split 1 yields a lit pixel.
    const Case cases[] = {
        {"splits 1 and 2 hold it: split 1 decides", {{false, 0.5f}, {true, 0.0f}, {true, 0.5f}}, false},
        {"split 1 shadows, split 2 would not", {{false, 0.0f}, {true, 0.5f}, {true, 0.0f}}, true},
        {"only split 2 holds it", {{false, 0.0f}, {false, 0.0f}, {true, 0.5f}}, true},
        {"split 0 holds it", {{true, 0.5f}, {true, 0.0f}, {true, 0.0f}}, true},
        {"no split holds it: lit", {{false, 0.5f}, {false, 0.5f}, {false, 0.5f}}, false},
    };
    for (const Case& c : cases) {
        Draw(program, {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}}, [&](ShaderProgram& p) {
            p.Uniform1i(u_ProjType, 0);
            p.Uniform1f(u_TwoSidedLighting, 0.0f);
            p.Uniform3f(u_AmbientLight, 0.1f, 0.1f, 0.1f);
            const GLfloat position[4] = {0, 0, 1, 0};
            const GLfloat colour[4] = {1, 1, 1, 1};
            p.Uniform4fv(u_DirLightPositions, 1, position);
            p.Uniform4fv(u_DirLightColor, 1, colour);
            const std::vector<GLfloat> records = InsideOrOutside(c.splits);
            // Three records of five vec4 each make the count of 15.
            EXPECT_TRUE(p.Uniform4fv(u_DirShadowData, 15, records.data()));
            const GLint atlas = 3;
            p.SetUniform1iv(u_AtlasSamplers, 1, &atlas);
            p.Uniform2f(u_AtlasResolution, 4.0f, 1.0f);
        });
        const float f = 0.1f + (c.shadowed ? 0.0f : 1.0f);
        ExpectPixel(At(8, 8), {0.2f * f, 0.6f * f, 0.8f * f, 1.0f}, c.what);
    }
}

TEST_F(BehaviourTest, TheGroundPlaneShowsOnlyWhereALightItFacesIsBlocked)
{
    LightSet directional{1, {1}};
    fManager->RebuildLightPrograms(nullptr, &directional, nullptr, 1, 1);
    Texture(3, std::vector<Pixel>{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    struct Case {
        const char* what;
        float normalZ, offset;
        Pixel want;
    };
    // The shadow is drawn in one grey, 0.2 in all channels, although the vertex colour is (0.2,
    // 0.6, 0.8). Without a shadow the fragment is dropped and the pixel stays cleared. A normal of
    // -1 turns the plane away from the light, which then blocks nothing that could be seen.
    const Case cases[] = {
        {"facing the light, in its shadow", 1.0f, 0.5f, {0.2f, 0.2f, 0.2f, 1.0f}},
        {"facing the light, lit", 1.0f, 0.0f, {0, 0, 0, 0}},
        {"facing away, in its shadow: no shadow is counted", -1.0f, 0.5f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Draw(fManager->ProgramAt(488), {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, c.normalZ, 0}}},
             [&](ShaderProgram& p) {
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform1f(u_TwoSidedLighting, 0.0f);
                 p.Uniform1f(u_Translucent, 0.0f);
                 p.Uniform3f(u_AmbientLight, 0.1f, 0.1f, 0.1f);
                 const GLfloat position[4] = {0, 0, 1, 0};
                 const GLfloat colour[4] = {1, 1, 1, 1};
                 p.Uniform4fv(u_DirLightPositions, 1, position);
                 p.Uniform4fv(u_DirLightColor, 1, colour);
                 const std::vector<GLfloat> records = InsideOrOutside({{true, c.offset}});
                 EXPECT_TRUE(p.Uniform4fv(u_DirShadowData, 5, records.data()));
                 const GLint atlas = 3;
                 p.SetUniform1iv(u_AtlasSamplers, 1, &atlas);
                 p.Uniform2f(u_AtlasResolution, 4.0f, 1.0f);
             });
        ExpectPixel(At(8, 8), c.want, c.what);
    }
}

TEST_F(BehaviourTest, PointAndSpotShadowsTakeTheirLowestRecordAfterThePerspectiveDivide)
{
    // One light 4.5 units in front of the fragment, facing it; the atlas as above.
    Texture(3, std::vector<Pixel>{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    // out holds no fragment, lit reads the left half of the atlas and shadow the right half.
    const ShadowRecord out{kOutside}, lit{}, shadow{0, 1, 1, 0.5f};
    struct Case {
        const char* what;
        bool spot;
        uint8_t casts;
        std::vector<ShadowRecord> records;
        bool shadowed;
    };
    // A point light has six records, one per cube face, a spot light a single one. In the w cases
    // x is 0.0625 + 1.5 = 1.5625, outside the range until dividing by 2 gives 0.78. The z scales
    // turn the fragment's 0.5 into 50 and 150, which lie on either side of the far limit the spot
    // test accepts.
    const Case cases[] = {
        {"point: faces 3 and 5 hold it, face 3 decides", false, 1, {out, out, out, lit, out, shadow}, false},
        {"point: face 3 shadows", false, 1, {out, out, out, shadow, out, lit}, true},
        {"point: inside face 0 only after dividing by w", false, 1, {{1.5f, 2, 1, 0.5f}, out, out, out, out, out},
         true},
        {"point: a light that casts no shadow", false, 0, {shadow, shadow, shadow, shadow, shadow, shadow}, false},
        {"spot: a depth of 50 lies inside its frustum and beyond the stored one", true, 1, {{0, 1, 100, 0}}, true},
        {"spot: a depth of 150 lies outside", true, 1, {{0, 1, 300, 0}}, false},
        {"spot: inside only after dividing by w", true, 1, {{1.5f, 2, 1, 0.5f}}, true},
    };
    for (const Case& c : cases) {
        LightSet light{1, {c.casts}};
        // Light kinds and casting flags go into the rebuild, so it happens for every case, and the
        // program is looked up only afterwards.
        fManager->RebuildLightPrograms(c.spot ? &light : nullptr, nullptr, c.spot ? nullptr : &light, 1, 1);
        Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(5, 0, 1, 0, 0)),
             {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}}, [&](ShaderProgram& p) {
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform1f(u_TwoSidedLighting, 0.0f);
                 p.Uniform3f(u_AmbientLight, 0.1f, 0.1f, 0.1f);
                 const GLfloat position[4] = {0, 0, 5, 1};
                 const GLfloat colour[4] = {1, 1, 1, 1};
                 const GLfloat noAttenuation = 0;
                 const std::vector<GLfloat> records = ShadowRecords(c.records);
                 const GLint flag = c.casts;
                 if (c.spot) {
                     p.Uniform4fv(u_SpotLightPositions, 1, position);
                     p.Uniform4fv(u_SpotLightColor, 1, colour);
                     p.Uniform1fv(u_SpotLightAttenuation, 1, &noAttenuation);
                     const GLfloat axis[3] = {0, 0, -1};
                     const GLfloat cone[4] = {0.5f, 0.4f, 0, 0};
                     p.SetUniform3fv(u_SpotDirection, 1, axis);
                     p.Uniform4fv(u_SpotData, 1, cone);
                     EXPECT_TRUE(p.Uniform4fv(u_SpotShadowData, 5, records.data()));
                 } else {
                     p.Uniform4fv(u_PointLightPositions, 1, position);
                     p.Uniform4fv(u_PointLightColor, 1, colour);
                     p.Uniform1fv(u_PointLightAttenuation, 1, &noAttenuation);
                     // Six faces of five vec4 each make the count of 30.
                     EXPECT_TRUE(p.Uniform4fv(u_PointShadowData, 30, records.data()));
                     // For the light without shadows all six records still say shadowed. The lit
                     // result can therefore come only from the casting flag, not from the records.
                     if (c.casts == 0)
                         EXPECT_TRUE(p.SetUniform1iv(u_PointCastShadows, 1, &flag));
                 }
                 const GLint atlas = 3;
                 p.SetUniform1iv(u_AtlasSamplers, 1, &atlas);
                 p.Uniform2f(u_AtlasResolution, 4.0f, 1.0f);
             });
        // The fragment at (0.0625, 0.0625, 0.5): the light's cosine, and a spot's
        // attenuation 1 / (1 + (0.001 r)^0) = 0.5.
        const float d = 4.5f / std::sqrt(4.5f * 4.5f + 2 * 0.0625f * 0.0625f);
        const float f = 0.1f + (c.shadowed ? 0.0f : d * (c.spot ? 0.5f : 1.0f));
        ExpectPixel(At(8, 8), {0.2f * f, 0.6f * f, 0.8f * f, 1.0f}, c.what);
    }
}

TEST_F(BehaviourTest, OpenedMeshesTakeTheSectionColourAlongAClipPlane)
{
    // Eye space to window pixels of this 16-pixel target, and back.
    const GLfloat toViewport[16] = {8, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1, 0, 8, 8, 0, 1};
    const GLfloat fromViewport[16] = {0.125f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    // Plane 0 runs through the centre of pixel column 8; the others lie far away.
    const GLfloat planes[24] = {1, 0, 0, -0.0625f, 1, 0, 0, 100, 0, 1, 0, 100, 1, 0, 0, 100, 0, 1, 0, 100, 1, 0, 0, 100};
    const float light = 0.5f + 0.4f + 0.5f * 0.57735f;
    // The fourth argument of LightingEntry selects the clip mode. Both modes get the same
    // uniforms, and only mode 2 may show the band.
    for (int32_t v : {1, 2}) {
        Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(4, 0, 0, v, 0)),
             {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}}, [&](ShaderProgram& p) {
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform3f(u_AmbientLight, 0.5f, 0.5f, 0.5f);
                 p.Uniform4fv(u_ClipPlanes, 6, planes);
                 p.Uniform3f(u_OpenedMeshSectionColor, 0.1f, 0.9f, 0.3f);
                 p.Uniform1f(u_OpenedMeshSectionCutWidth, 3.0f);
                 p.Uniform1f(u_BlendFactor, 1.0f);
                 p.UniformMatrix4fv(u_EyeToViewport, 1, false, toViewport);
                 p.UniformMatrix4fv(u_EyeToViewportInv, 1, false, fromViewport);
             });
        const Pixel lit = {0.2f * light, 0.6f * light, 0.8f * light, 1.0f};
        if (v == 2) {
            // With the blend factor at 1 the section colour replaces the lit colour entirely and
            // is not shaded. Column 8 is on the plane and column 9 one pixel beside it, both
            // within the 3-pixel cut, while column 0 is 8 pixels off.
            ExpectPixel(At(8, 4), {0.1f, 0.9f, 0.3f, 1.0f}, "on the plane");
            ExpectPixel(At(9, 4), {0.1f, 0.9f, 0.3f, 1.0f}, "within the band", 1e-3f);
            ExpectPixel(At(0, 4), lit, "three pixels and more away");
        } else {
            ExpectPixel(At(8, 4), lit, "clip mode 1 links the plain fragment object");
        }
    }
}

TEST_F(BehaviourTest, ACageOverlayFillsTheSelectedTriangleOnlyWithThreePoints)
{
    // Selection triangle over the lower-left half of the target, in model xy.
    const float light = 0.5f + 0.4f + 0.5f * 0.57735f;
    const Pixel lit = {0.2f * light, 0.6f * light, 0.8f * light, 1.0f};
    const Pixel selected = {0.1f, 0.9f, 0.3f, 1.0f};
    struct Case {
        const char* what;
        int32_t cage;
        int points;
        Pixel inside;
    };
    const Case cases[] = {
        {"three points fill the triangle", 1, 3, selected},
        {"two points draw no fill", 1, 2, lit},
        {"the overlay switched off leaves the lit colour", 0, 3, lit},
    };
    for (const Case& c : cases) {
        Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(4, 0, 0, 1, c.cage)),
             {Packed(0.2f, 0.6f, 0.8f, 1.0f), {kAttribNormal, {0, 0, 1, 0}}}, [&](ShaderProgram& p) {
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform3f(u_AmbientLight, 0.5f, 0.5f, 0.5f);
                 // Corner dots, edge lines and the weight ramp are set to 0 so that the selection
                 // fill is the only overlay left. The setters are not checked, because the same
                 // callback also serves the case with the cage overlay off.
                 p.Uniform1f(u_CageAlpha, 1.0f);
                 p.Uniform1f(u_VertexFactor, 0.0f);
                 p.Uniform1f(u_EdgeFactor, 0.0f);
                 p.Uniform1f(u_MaxWeightDistance, 0.0f);
                 p.Uniform1i(u_NumSelectionPoints, c.points);
                 p.Uniform3f(u_SelectionP0, -0.9f, -0.9f, 0.3f);
                 p.Uniform3f(u_SelectionP1, 0.9f, -0.9f, 0.3f);
                 p.Uniform3f(u_SelectionP2, -0.9f, 0.9f, 0.3f);
                 p.Uniform3f(u_SelectionColor, 0.1f, 0.9f, 0.3f);
                 // Strokes far thinner than a pixel: only the fill shows.
                 p.Uniform1f(u_SelectionFactor, 0.01f);
             });
        // Pixel (3, 5) has its centre at (-0.5625, -0.3125), below the diagonal x + y = 0 and so
        // inside the triangle; (13, 12) is at (0.6875, 0.5625), beyond it. The corners' z of 0.3
        // differs from the fragment's 0.5, so the inside test cannot depend on equal depth.
        ExpectPixel(At(3, 5), c.inside, c.what);
        ExpectPixel(At(13, 12), lit, std::string(c.what) + ": outside the triangle");
    }
}

TEST_F(BehaviourTest, CageDotsFadeFromTheCornersAndEdgeLinesLieAlongTheEdges)
{
    // The drawn triangle's corner 0 is at pixel (0, 0), its edges run along
    // row 0 and column 0; one pixel is 1/32 of the cage coordinates.
    const float light = 0.5f + 0.4f + 0.5f * 0.57735f;
    const Pixel lit = {0.2f * light, 0.6f * light, 0.8f * light, 1.0f};
    const float rg = PackNormalizedFloats(0.2f, 0.6f), ba = PackNormalizedFloats(0.8f, 1.0f);
    // The cage coordinates are (1, 0, 0), (0, 1, 0) and (0, 0, 1) at the three corners, packed two
    // to a float behind the two floats of the colour. Each coordinate falls from 1 to 0 across the
    // triangle, and an edge is where one of them is 0.
    const Attribute cage = {kAttribColor,
                            {},
                            {{rg, ba, PackNormalizedFloats(1, 0), PackNormalizedFloats(0, 0)},
                             {rg, ba, PackNormalizedFloats(0, 1), PackNormalizedFloats(0, 0)},
                             {rg, ba, PackNormalizedFloats(0, 0), PackNormalizedFloats(1, 0)}}};
    struct Probe {
        int x, y;
        Pixel want;
        float tolerance;
        const char* what;
    };
    struct Case {
        const char* what;
        float vertexFactor, edgeFactor, cageAlpha;
        std::vector<Probe> probes;
    };
    const Pixel blue = {0, 0, 1, 1}, red = {1, 0, 0, 1};
    // At an overlay opacity of 0.5 the result is the mean of the lit colour and the red line:
    // (0.2377 + 1) / 2 = 0.619 in red and half the lit value in green and blue.
    const Pixel halfRed = {(lit[0] + 1) / 2, lit[1] / 2, lit[2] / 2, 1};
    const Case cases[] = {
        {"corner dots", 2.0f, 0.0f, 1.0f, {{0, 0, blue, 1e-3f, "at the corner"}}},
        {"edge lines",
         0.0f,
         1.0f,
         1.0f,
         {{0, 8, red, 1e-3f, "on the left edge"},
          {9, 0, red, 1e-3f, "on the bottom edge"},
          {8, 8, lit, 0.06f, "inside"}}},
        {"edge lines at half opacity", 0.0f, 1.0f, 0.5f, {{0, 8, halfRed, 1e-3f, "on the left edge"}}},
        {"both off", 0.0f, 0.0f, 1.0f, {{0, 0, lit, 1e-3f, "corner"}, {0, 8, lit, 1e-3f, "edge"}}},
    };
    // Dots and lines are switched on one at a time, so each probe sees one kind of stroke. The
    // inside probe has a tolerance of 0.06 in place of 1e-3, which proves only that no solid line
    // lies there.
    for (const Case& c : cases) {
        Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(4, 0, 0, 1, 1)), {cage, {kAttribNormal, {0, 0, 1, 0}}},
             [&](ShaderProgram& p) {
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform3f(u_AmbientLight, 0.5f, 0.5f, 0.5f);
                 EXPECT_TRUE(p.Uniform1f(u_CageAlpha, c.cageAlpha));
                 EXPECT_TRUE(p.Uniform1f(u_VertexFactor, c.vertexFactor));
                 EXPECT_TRUE(p.Uniform3f(u_VertexColor, 0, 0, 1));
                 EXPECT_TRUE(p.Uniform1f(u_EdgeFactor, c.edgeFactor));
                 EXPECT_TRUE(p.Uniform3f(u_EdgeColor, 1, 0, 0));
                 p.Uniform1f(u_SelectionFactor, 0.0f);
                 p.Uniform1i(u_NumSelectionPoints, 0);
                 p.Uniform1f(u_MaxWeightDistance, 0.0f);
             });
        for (const Probe& probe : c.probes)
            ExpectPixel(At(probe.x, probe.y), probe.want, std::string(c.what) + ": " + probe.what, probe.tolerance);
        if (c.vertexFactor > 0) {
            // The dot's weight, read from the red channel (the dot colour has none), fades with the distance.
            auto weight = [&](int at) { return 1.0f - At(at, at)[0] / lit[0]; };
            EXPECT_GT(weight(2), weight(5));
            EXPECT_GT(weight(5), weight(10));
            EXPECT_LT(weight(10), 0.2f);
            EXPECT_GT(weight(10), 0.0f);
        }
    }
}

TEST_F(BehaviourTest, TheCageWeightRampTakesItsFactorAndColourByTheSquaredDistance)
{
    // Ramps of two texels: t below 0.5 gives green, from 0.5 to 1 blue, both
    // with factor 100 (full weight); beyond the radius (t > 1) nothing. A pixel
    // is 1/8 of a model unit; the first selection point is the centre of pixel
    // (5, 8), model (-0.3125, 0.0625), the second lies off the target to the
    // right on the same row. Their z is not used.
    const float light = 0.5f + 0.4f + 0.5f * 0.57735f;
    const Pixel lit = {0.2f * light, 0.6f * light, 0.8f * light, 1.0f};
    const Pixel nearColour = {0, 1, 0, 1}, farColour = {0, 0, 1, 1};
    // The units 4 and 5 must match the sampler values set in the callback: colours on the first,
    // factors on the second. Nearest filtering makes the colour change sharply at t = 0.5.
    Texture(4, std::vector<Pixel>{nearColour, farColour});
    Texture(5, std::vector<Pixel>{{100, 0, 0, 0}, {100, 0, 0, 0}});
    // The cage coordinates run from 1 at each corner of the drawn triangle.
    const float rg = PackNormalizedFloats(0.2f, 0.6f), ba = PackNormalizedFloats(0.8f, 1.0f);
    const Attribute cage = {kAttribColor,
                            {},
                            {{rg, ba, PackNormalizedFloats(1, 0), PackNormalizedFloats(0, 0)},
                             {rg, ba, PackNormalizedFloats(0, 1), PackNormalizedFloats(0, 0)},
                             {rg, ba, PackNormalizedFloats(0, 0), PackNormalizedFloats(1, 0)}}};
    struct Probe {
        int x, y;
        Pixel want;
        const char* what;
    };
    struct Case {
        const char* what;
        int points;
        float radius;
        std::vector<Probe> probes;
    };
    // t = squared distance / radius squared = ((dx / 8)^2 + (dy / 8)^2) / 0.25 in pixels dx, dy.
    const Case cases[] = {
        {"one point",
         1,
         0.5f,
         {{5, 8, nearColour, "at the point"},
          {7, 8, nearColour, "t = 0.25"},
          {8, 8, farColour, "t = 0.5625"},
          {8, 10, farColour, "t = 0.8125"},
          {5, 11, farColour, "t = 0.5625 above"},
          {10, 8, lit, "t = 1.5625: beyond the radius"},
          {12, 8, lit, "no segment with one point"}}},
        {"two points: the segment between them feeds the ramp",
         2,
         0.5f,
         {{5, 8, nearColour, "first point"},
          {12, 8, nearColour, "on the segment, far from both points"},
          {12, 9, nearColour, "one pixel beside the segment"},
          {12, 11, farColour, "three pixels beside the segment"},
          {12, 13, lit, "beyond the radius of the segment"},
          {3, 8, nearColour, "left of the segment: the first point's own ramp, t = 0.25"},
          {2, 8, farColour, "left of the segment, t = 0.5625"},
          {0, 8, lit, "on the segment's line but beyond its end and the first point's radius"}}},
        {"radius 0 switches the ramp off", 2, 0.0f, {{5, 8, lit, "at the point"}, {12, 8, lit, "on the segment"}}},
    };
    for (const Case& c : cases) {
        Draw(fManager->ProgramAt(ShaderMgr::LightingEntry(4, 0, 0, 1, 1)), {cage, {kAttribNormal, {0, 0, 1, 0}}},
             [&](ShaderProgram& p) {
                 p.Uniform1i(u_ProjType, 0);
                 p.Uniform3f(u_AmbientLight, 0.5f, 0.5f, 0.5f);
                 p.Uniform1f(u_CageAlpha, 1.0f);
                 p.Uniform1f(u_VertexFactor, 0.0f);
                 p.Uniform1f(u_EdgeFactor, 0.0f);
                 p.Uniform1f(u_SelectionFactor, 0.0f);
                 p.Uniform1i(u_NumSelectionPoints, c.points);
                 // The z values 7 and -3 are far from the fragment's 0.5. If the ramp measured
                 // distance in three dimensions, every pixel near the points would be beyond the
                 // radius and stay lit.
                 p.Uniform3f(u_SelectionP0, -0.3125f, 0.0625f, 7.0f);
                 p.Uniform3f(u_SelectionP1, 1.5f, 0.0625f, -3.0f);
                 p.Uniform1f(u_MaxWeightDistance, c.radius);
                 EXPECT_TRUE(p.Uniform1i(u_VertexWeightColors, 4));
                 EXPECT_TRUE(p.Uniform1i(u_VertexWeightFactors, 5));
             });
        for (const Probe& probe : c.probes)
            ExpectPixel(At(probe.x, probe.y), probe.want, std::string(c.what) + ": " + probe.what);
    }
}

TEST_F(BehaviourTest, TheAutotuneReductionKeepsTheNearestShadowedAndTheFarthestDepth)
{
    // Every fragment reads the four texels of a 2x2 record texture in the order
    // (0, 0), (1, 0), (0, 1), (1, 1); a record is (pixel index, depth, pixel index, depth).
    struct Case {
        const char* what;
        std::vector<Pixel> records;
        Pixel want;
    };
    // The result has the same layout as a record: index and depth of the nearest, then of the
    // farthest. In the first case 0.4 at index 12 wins because the 0 is skipped, and 0.9 at index
    // 13 is the farthest. With nothing shadowed the nearest depth stays at 9999999, a value that a
    // float holds exactly.
    const Case cases[] = {
        {"an unshadowed record (depth 0) is no minimum",
         {{10, 0, 10, 0}, {11, 0.7f, 11, 0.7f}, {12, 0.4f, 12, 0.4f}, {13, 0.9f, 13, 0.9f}},
         {12, 0.4f, 13, 0.9f}},
        {"pairs first, the second of equals wins",
         {{1, 0.5f, 1, 0.5f}, {2, 0.5f, 2, 0.5f}, {3, 0.6f, 3, 0.6f}, {4, 0.6f, 4, 0.6f}},
         {2, 0.5f, 4, 0.6f}},
        {"nothing shadowed", {{1, 0, 1, 0}, {2, 0, 2, 0}, {3, 0, 3, 0}, {4, 0, 4, 0}}, {4, 9999999, 4, 0}},
    };
    for (const Case& c : cases) {
        // Two rows of two texels, bottom row first, so the list order is the reading order given
        // above. The offset of 0.5 set below is one texel of this texture.
        Texture(0, c.records, 2);
        Draw(fManager->ProgramAt(491), {}, [](ShaderProgram& p) {
            EXPECT_TRUE(p.Uniform1i(u_MinMaxTex, 0));
            EXPECT_TRUE(p.Uniform2f(u_TexOffset, 0.5f, 0.5f));
        });
        // Every fragment reads the same four texels, so distant pixels must agree; a difference
        // would mean the position had entered the lookup.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{15, 15}, std::pair{3, 11}})
            ExpectPixel(At(x, y), c.want, std::string(c.what) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
}

TEST_F(BehaviourTest, TheAutotuneDownSampleReadsWhereItsMultiplierAndBoxPlaceIt)
{
    // A 64x64 texture whose texels hold their own position.
    std::vector<Pixel> positions;
    // Each texel returns its own column and row, so the colour read back states directly which
    // texel the program fetched.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            positions.push_back({static_cast<float>(x), static_cast<float>(y), 0, 1});
    }
    Texture(0, positions, 64);
    struct Probe {
        int x, y;
        float readX, readY;
        const char* what;
    };
    struct Case {
        float box;
        std::vector<Probe> probes;
    };
    // With box size 1 the pixel position is simply doubled, (3, 6) to (6, 12). With box size 4,
    // pixel (3, 6) has c = 6.5 and the factor (4 + 2 * 2.5) / 6.5 = 1.385, which gives (4.15,
    // 8.31) and so texel (4, 8). Pixels whose coordinates are both multiples of 2 stay in place
    // for either box.
    const Case cases[] = {
        {1.0f,
         {{4, 6, 4, 6, "a multiple in both axes reads in place"},
          {3, 6, 6, 12, "y is the larger: f times its multiplier"},
          {5, 2, 10, 4, "x is the larger"}}},
        // f * (b + m (c - floor(c / m) - 1)) / c with c the window coordinate of the larger axis.
        {4.0f,
         {{4, 6, 4, 6, "in place"},
          {3, 6, 4, 8, "(3, 6) * (4 + 2 * (6.5 - 3 - 1)) / 6.5"},
          {9, 4, 12, 5, "(9, 4) * (4 + 2 * (9.5 - 4 - 1)) / 9.5"}}},
    };
    for (const Case& c : cases) {
        Draw(fManager->ProgramAt(494), {}, [&](ShaderProgram& p) {
            EXPECT_TRUE(p.Uniform1i(u_DownSampleTex, 0));
            EXPECT_TRUE(p.Uniform2f(u_Multiplier, 2.0f, 2.0f));
            EXPECT_TRUE(p.Uniform2f(u_BoxSize, c.box, c.box));
            EXPECT_TRUE(p.Uniform2f(u_TexSizeInv, 1.0f / 64.0f, 1.0f / 64.0f));
        });
        for (const Probe& probe : c.probes)
            ExpectPixel(At(probe.x, probe.y), {probe.readX, probe.readY, 0, 1},
                        "box " + std::to_string(c.box) + ": " + probe.what);
    }
}

}  // namespace

TEST_F(BehaviourTest, APerspectiveDepthEdgeIsFoundByTheEyeSpaceAngleOfAFold)
{
    // An off-centre perspective projection (near 1, far 20, the x offset of
    // the third column 1.5) looking at two planes folded 16.7 degrees along
    // the rays through column 8: z = -5 + 0.3 x, then z constant. Eye space
    // turns the neighbours' vectors 0.968 apart at the fold; without the
    // third column's offset they would come out 0.989 apart.
    const float n = 1, f = 20, offset = 1.5f, c = -(f + n) / (f - n), t = -2 * f * n / (f - n);
    // Column-major with the offset in the third column, so x after the divide is -x / z - offset.
    // Adding the offset back, as rayX does, gives the ray through a column.
    const GLfloat projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, offset, 0, c, -1, 0, 0, t, 0};
    const float slope = 0.3f;
    auto rayX = [&](int i) { return ((i + 0.5f) * 2 / kSize - 1 + offset); };  // -x / z along column i
    // Column 8 has the ray 0.0625 + 1.5 = 1.5625, so the fold is at x = 5 * 1.5625 / 1.46875 =
    // 5.319, where z is -3.404.
    const float foldX = 5 * rayX(8) / (1 + slope * rayX(8));
    std::vector<Pixel> depths;
    for (int j = 0; j < kSize; ++j) {
        for (int i = 0; i < kSize; ++i) {
            // Solves z = -5 + 0.3 x with x = -z * ray for z, so the plane is sampled exactly along
            // the ray through each column. Past the fold the depth is held at its value there.
            float z = -5 / (1 + slope * rayX(i));
            if (-z * rayX(i) >= foldX)
                z = -5 + slope * foldX;
            // Takes the eye depth through the projection and the divide by -z and on to the 0 to 1
            // range that a depth texture holds.
            const float d = ((c * z + t) / -z + 1) / 2;
            depths.push_back({d, 0, 0, 0});
        }
    }
    Texture(1, {1, 0, 0, 1});  // one object, one normal: no object or normal edge
    Texture(2, depths, kSize);
    Draw(fManager->ProgramAt(406), {{kAttribUV, {}, {{0, 0, 0, 0}, {2, 0, 0, 0}, {0, 2, 0, 0}}}},
         [&](ShaderProgram& p) {
             EXPECT_TRUE(p.Uniform1i(u_VertexIDs, 1));
             EXPECT_TRUE(p.Uniform1i(u_DepthTex, 2));
             // Replaces the identity projection that Draw has set, and must be the matrix the
             // depths were made with.
             EXPECT_TRUE(p.UniformMatrix4fv(u_Proj, 1, false, projection));
             EXPECT_TRUE(p.Uniform1i(u_ProjType, 1));
             EXPECT_TRUE(p.Uniform4f(u_Viewport, 0, 0, kSize, kSize));
             // The second threshold, 0.98, lies between the two cosines 0.968 and 0.989, so the
             // edge at column 8 is found only if the off-centre term is taken into account.
             EXPECT_TRUE(p.Uniform2f(u_CreaseThresh, 0.5f, 0.98f));
             EXPECT_TRUE(p.Uniform2f(u_TexSize, 1.0f / kSize, 1.0f / kSize));
         });
    for (int i : {3, 7, 8, 9, 12}) {
        // Only the fold may show, and it shows in blue and alpha. Columns 7 and 9 prove that the
        // line is one pixel wide, and the others that a tilted plane is not mistaken for an edge.
        const float edge = i == 8 ? 1.0f : 0.0f;
        ExpectPixel(At(i, 8), {0, 0, edge, edge}, "column " + std::to_string(i));
    }
}

TEST_F(BehaviourTest, AMirrorFloorReflectsTheWallItsRaysMeetOnScreen)
{
    // A perspective view (half-angle tangent 0.5, near 1, far 100) of a
    // black mirror floor at y = -2 (the lower rows) in front of a wall at
    // z = -20 whose colour has alpha 0. A reflected ray that meets the wall
    // on screen mixes the wall's colour in, so the mirror's alpha drops below
    // the half of the sky's; a pass-through keeps every wall pixel as it is.
    const float n = 1, f = 100, tanHalf = 0.5f;
    const GLfloat projection[16] = {1 / tanHalf, 0, 0, 0, 0, 1 / tanHalf, 0, 0, 0, 0, -(f + n) / (f - n), -1,
                                    0, 0, -2 * f * n / (f - n), 0};
    // Inverse of the perspective depth: z = -1 gives 0, z = -100 gives 1 and the wall at z = -20
    // gives (5 - 100) / -99 = 0.96.
    auto depthOf = [&](float z) { return (-n * f / z - f) / (n - f); };
    std::vector<Pixel> colours, depths, records;
    std::vector<bool> mirror;
    for (int j = 0; j < kSize; ++j) {
        const float v = (j + 0.5f) / kSize;
        // A floor point at y = -2 appears at the normalized height 4 / z, which solved for z gives
        // this line. Row 0 lies at z = -4.27 and row 5 at -12.8; row 6 would need -21.3, behind
        // the wall, so the floor ends with row 5. Rows in the upper half never meet the floor and
        // get a very distant value.
        const float floorZ = 2 * v - 1 < 0 ? 4 / (2 * v - 1) : -1e9f;  // -tan (2v - 1) z = -2
        const bool onFloor = floorZ > -20;
        for (int i = 0; i < kSize; ++i) {
            mirror.push_back(onFloor);
            colours.push_back(onFloor ? Pixel{0, 0, 0, 1} : Pixel{1, 0, 0, 0});
            depths.push_back({depthOf(onFloor ? floorZ : -20.0f), 0, 0, 0});
            // After the object id come the three components of the normal: (0, 1, 0) for the floor
            // and (0, 0, 1) for the wall.
            records.push_back(onFloor ? Pixel{1, 0, 1, 0} : Pixel{1, 0, 0, 1});
        }
    }
    Texture(1, colours, kSize);
    Texture(2, depths, kSize);
    Texture(3, records, kSize);
    Draw(fManager->ProgramAt(420), {}, [&](ShaderProgram& p) {
        EXPECT_TRUE(p.Uniform1i(u_SrcColor, 1));
        EXPECT_TRUE(p.Uniform1i(u_DepthTex, 2));
        EXPECT_TRUE(p.Uniform1i(u_VertexIDs, 3));
        EXPECT_TRUE(p.Uniform2f(u_ScreenRes, kSize, kSize));
        EXPECT_TRUE(p.UniformMatrix4fv(u_Proj, 1, false, projection));
        EXPECT_TRUE(p.Uniform2f(u_NearFar, n, f));
        EXPECT_TRUE(p.Uniform1f(u_TanHalfFOV, tanHalf));
    });
    // The rays of the upper mirror rows meet the wall well inside the screen
    // around the middle columns; the nearer rows leave it first.
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const Pixel got = At(i, j);
            const std::string where = std::to_string(i) + "," + std::to_string(j);
            if (!mirror[static_cast<size_t>(j * kSize + i)]) {
                ExpectPixel(got, {1, 0, 0, 0}, "wall " + where);
                continue;
            }
            // The mirror's own share may be no more than half. Where the ray finds the wall, its
            // alpha of 0 pulls the result lower still, which the stricter 0.49 demands only in the
            // middle columns of rows 3 to 5.
            EXPECT_LE(got[3], 0.5f + 1e-4f) << where;
            if (j >= 3 && i >= 6 && i <= 9)
                EXPECT_LT(got[3], 0.49f) << "the wall reflected at " << where;
        }
    // Guards the scene itself: if the size, the floor height or the wall distance changed, the
    // floor could end on another row and the loop above might check no reflecting pixel at all.
    ASSERT_TRUE(mirror[static_cast<size_t>(5 * kSize + 8)]);
    ASSERT_FALSE(mirror[static_cast<size_t>(6 * kSize + 8)]);
}
