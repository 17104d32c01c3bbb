// Whole frames on the Mesa renderer: the engine's own target and a client
// framebuffer of the test, cleared, drawn with batches of boxes and quads,
// read back and compared with images computed from the scene here.
#include "AllocationCounter.h"
#include "RenderFixture.h"
#include "../gl/TestRenderEngine.h"

#include "common/EngineExceptions.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/VBOManager.h"
#include "gl/FrameBuffer.h"
#include "gl/GLScope.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/BackgroundMgr.h"
#include "renderengine/LightingEngine.h"
#include "geometryengine/OcclusionQuery.h"
#include "renderengine/SectionCapMgr.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/ShadowMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;

// Pixel coordinate of a world x or y under the top camera (x, y in [-4, 4]).
double ToPixel(double world) { return (world + 4.0) / 8.0 * kSize; }

// The lit colour of a face facing the camera in the default forward
// lighting: ambient 0.3, the head light 0.4 N.z and the key light
// 0.5 N.(-1, 1, 1)/sqrt(3).
uint8_t LitChannel(float base, const std::array<double, 3>& n)
{
    const double factor = 0.3 + 0.4 * n[2] + 0.5 * std::max(0.0, (-n[0] + n[1] + n[2]) / std::sqrt(3.0));
    return static_cast<uint8_t>(std::lround(std::min(1.0, base * factor) * 255.0));
}

uint8_t Byte(float value) { return static_cast<uint8_t>(std::lround(value * 255.0f)); }

// The expected frame of axis-aligned rectangles over a clear colour, with a
// mask that leaves out the pixels an edge of a rectangle crosses.
struct Expectation {
    Image image{kSize, kSize};
    std::vector<uint8_t> mask = std::vector<uint8_t>(kSize * kSize, 1);

    explicit Expectation(const std::array<uint8_t, 4>& clear)
    {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                std::copy(clear.begin(), clear.end(), image.At(x, y));
    }
    // Paints the world rectangle [x0, x1] x [y0, y1]: pixels whose centre lies inside.
    void Paint(double x0, double y0, double x1, double y1, const std::array<uint8_t, 4>& colour)
    {
        const double px0 = ToPixel(x0), px1 = ToPixel(x1), py0 = ToPixel(y0), py1 = ToPixel(y1);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                if (cx > px0 && cx < px1 && cy > py0 && cy < py1)
                    std::copy(colour.begin(), colour.end(), image.At(x, y));
                // Edge pixels: the outline passes through the pixel's square.
                const bool nearX = (std::abs(cx - px0) < 1.0 || std::abs(cx - px1) < 1.0) && cy > py0 - 1 && cy < py1 + 1;
                const bool nearY = (std::abs(cy - py0) < 1.0 || std::abs(cy - py1) < 1.0) && cx > px0 - 1 && cx < px1 + 1;
                if (nearX || nearY)
                    mask[static_cast<size_t>(y * kSize + x)] = 0;
            }
    }
};

class FrameTest : public RenderTest {
protected:
    // One frame into the engine's own target: clear, background, passes.
    Image Frame(const uint8_t flags[3], bool background = false)
    {
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        if (background)
            engine->RenderBackground(*engine->CurrentCamera());
        lastCount = engine->Render(flags);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    }
    // A box drawn opaque into the engine's own target with edges on; the
    // frame is left open for the effects.
    void OpenEdgedBoxFrame()
    {
        AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
        Publish();
        PushTopCamera(kSize, kSize);
        const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
        ASSERT_TRUE(engine->SetEdges(true, 70, 1));
        ASSERT_EQ(QueueAll(), 1);
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        engine->Render(opaque);
    }
    // Hands every mesh of every instance to QueueGeometry for the pushed
    // camera; answers how many were accepted.
    int QueueAllGeometry(uint16_t passFlags)
    {
        int accepted = 0;
        for (auto& [id, object] : objects)
            for (auto& entry : object.fInstances) {
                InstanceMetaData& instance = entry.second;
                object.ForEachMesh([&](Mesh* mesh) {
                    accepted += engine->QueueGeometry(*mesh, instance, passFlags, &camera) ? 1 : 0;
                    return true;
                });
            }
        return accepted;
    }
    // A material with a 1 x 1 colour texture and a 1 x 1 alpha texture
    // (opacity in red), uploaded; both live until the fixture goes.
    Material& AddMaterial(uint64_t id, const std::array<uint8_t, 4>& colour, uint8_t opacity, bool withAlpha = true)
    {
        // The texture's pixel type and format codes: unsigned bytes, RGBA.
        constexpr int32_t kBytes = 2, kRGBA = 2;
        texels.push_back({colour[0], colour[1], colour[2], colour[3]});
        auto colourTexture = std::make_shared<ImageTexture>(&systems, id, texels.back().data(), 1, 1, 4, 4,
                                                            kBytes, kRGBA, false, true);
        texels.push_back({opacity, opacity, opacity, 255});
        auto alphaTexture = std::make_shared<ImageTexture>(&systems, id + 1000, texels.back().data(), 1, 1, 4, 4,
                                                           kBytes, kRGBA, false, true);
        // Bound directly: outside a frame the state manager has no stacks yet.
        colourTexture->BindAndUpload(true);
        alphaTexture->BindAndUpload(true);
        Material& material = materials.emplace_back();
        material.fID = id;
        material.fColorTexture = colourTexture;
        if (withAlpha)
            material.fSecondTexture = alphaTexture;
        else
            DropTexture(*alphaTexture);
        return material;
    }
    // Frees the materials' GL textures while the engine still counts them.
    void DropTexture(ImageTexture& texture)
    {
        glDeleteTextures(1, &texture.fGLName);
        texture.fGLName = 0;
        engine->GetVramBytesCounter()[0] -= texture.fVRAMBytes;
        texture.fVRAMBytes = 0;
    }
    void DropTextures()
    {
        for (Material& material : materials)
            for (ImageTexture* texture : {material.fColorTexture.get(), material.fSecondTexture.get()})
                if (texture != nullptr)
                    DropTexture(*texture);
    }
    // A text entry of the crop step whose pattern holds a one-texel white
    // glyph image under the given texture name; the mesh is answered.
    Mesh& AddGlyphText(uint32_t textureName)
    {
        GraphicObject& object = AddPlanarFill(1, -3, -1, 2, 2.5, {0.9f, 0.5f, 0.1f, 1.0f});
        Mesh& mesh = object.fPlanar.at(0);
        mesh.fFlags |= 0x1 | 0x8;  // text, drawn in the crop step
        auto pattern = std::make_shared<FillPattern>();
        texels.push_back({255, 255, 255, 255});
        pattern->fImage = std::make_unique<ImageHolder>();
        pattern->fImage->fTexture =
            new ImageTexture(&systems, textureName, texels.back().data(), 1, 1, 4, 4, 2, 2, false, false);
        mesh.fPlanarAttributes->fPattern = pattern;
        return mesh;
    }
    // An integer uniform of the planar program as GL holds it (-7 when unread).
    GLint PlanarIntUniform(const char* name)
    {
        std::shared_ptr<ShaderProgram> program = engine->GetShaderMgr()->GetProgram(engine->PlanarProgramId(false));
        GLint value = -7;
        if (program != nullptr)
            glGetUniformiv(program->fProgramID, glGetUniformLocation(program->fProgramID, name), &value);
        return value;
    }
    int64_t lastCount = 0;
    std::list<std::array<uint8_t, 4>> texels;
    std::list<Material> materials;
};

TEST_F(FrameTest, TheEngineStartsOnTheShaderPathWithItsManagersAndReadsTheClearValues)
{
    EXPECT_TRUE(engine->UsesShaderPath());
    ASSERT_NE(engine->GetShaderMgr(), nullptr);
    EXPECT_NE(engine->GetShaderMgr()->GetProgram(0), nullptr) << "the background program is in the table";
    EXPECT_EQ(systems.RenderEngineIfAny(), engine.get());
    float colour[4];
    engine->GetClearColor(colour);
    GLfloat gl[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, gl);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(colour[c], gl[c]);
    EXPECT_EQ(engine->GetVramBytesCounter()[0], 0);
    EXPECT_EQ(engine->GetPostProcessMgr().fCreaseAngle, 70);
    EXPECT_EQ(engine->GetPostProcessMgr().fAmbientOcclusionRadius, 100.0);
    EXPECT_EQ(engine->GetBackgroundMgr().fSkyCube.size(), 180u);
    ShadowMgr& shadows = engine->GetShadowMgr();
    ASSERT_NE(shadows.fShadowFBO, nullptr);
    EXPECT_EQ(glIsFramebuffer(shadows.fShadowFBO->fFBOID), GL_FALSE) << "named, not yet bound";
    EXPECT_NE(shadows.fShadowFBO->fFBOID, 0u);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_GT(shadows.fMaxTextureSize, 0);
    EXPECT_LE(shadows.fMaxTextureSize, maxSize);
    EXPECT_EQ(shadows.fShadowMapRegenDelay, 0.3);
    EXPECT_EQ(shadows.fNumSubViewFrustums, 2);
    EXPECT_EQ(shadows.fShadowMapSize, 1024);
    EXPECT_EQ(shadows.fShadowMode, 0);
    EXPECT_EQ(shadows.fGroundPlaneCenter[0], DBL_MAX);
    for (ImageTexture* texture : shadows.fDataTextures)
        EXPECT_TRUE(texture != nullptr && texture->fGLName == 0u) << "made empty";
}

TEST_F(FrameTest, AClearedFrameHoldsExactlyTheClearColour)
{
    const float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    engine->SetClearColor(clear);
    const uint8_t none[3] = {0, 0, 0};
    const Image frame = Frame(none);
    Expectation expected({Byte(0.2f), Byte(0.4f), Byte(0.6f), 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, {}, "clear", 0, 1.0));
    EXPECT_EQ(lastCount, 0);
}

TEST_F(FrameTest, AnOpaqueBoxCoversItsProjectedOutlineInItsLitColour)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    EXPECT_EQ(engine->fOpaqueBatches.size(), 1u);
    PushTopCamera(kSize, kSize);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    WritePNG(frame, "opaque-box");
    EXPECT_TRUE(MatchesReference(frame, "opaque-box"));

    Expectation expected({0, 0, 0, 255});
    const std::array<double, 3> up{0, 0, 1};
    expected.Paint(-1, -2, 2, 1, {LitChannel(0.8f, up), LitChannel(0.3f, up), LitChannel(0.2f, up), 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "opaque-box"));
    EXPECT_EQ(lastCount, 36) << "the box's indices";
    EXPECT_TRUE(engine->fOpaqueBatches.empty()) << "the pass empties its queue";
}

// A framebuffer of the test with a colour and a depth-stencil texture.
class TestTarget {
public:
    TestTarget(int width, int height) : fWidth(width), fHeight(height)
    {
        glGenTextures(2, fTextures);
        glBindTexture(GL_TEXTURE_2D, fTextures[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, fTextures[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &fFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, fFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fTextures[0], 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, fTextures[1], 0);
        fComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~TestTarget()
    {
        glDeleteFramebuffers(1, &fFramebuffer);
        glDeleteTextures(2, fTextures);
    }
    Image Read() const { return ReadFramebuffer(fFramebuffer, fWidth, fHeight); }

    GLuint fFramebuffer = 0;
    GLuint fTextures[2] = {0, 0};
    bool fComplete = false;

private:
    int fWidth, fHeight;
};

std::array<uint8_t, 4> Pixel(const Image& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The line from x = -3 to 3 at y = 0.05 in (0.2, 0.45, 0.8) over black: on
// pixel row 32 from pixel 8 to 56, in its colour, and nowhere else.
void ExpectTheLineAt005(const Image& frame)
{
    const int row = static_cast<int>(ToPixel(0.05));
    for (int x = 10; x < 54; ++x) {
        const auto p = Pixel(frame, x, row);
        EXPECT_NEAR(p[0], 0.2 * 255, 1.0) << x;
        EXPECT_NEAR(p[1], 0.45 * 255, 1.0) << x;
        EXPECT_NEAR(p[2], 0.8 * 255, 1.0) << x;
        EXPECT_EQ(Pixel(frame, x, row - 2)[2], 0) << "only the line's row";
        EXPECT_EQ(Pixel(frame, x, row + 2)[2], 0);
    }
    EXPECT_EQ(Pixel(frame, 4, row)[2], 0) << "left of its start";
    EXPECT_EQ(Pixel(frame, 60, row)[2], 0) << "right of its end";
}

TEST_F(FrameTest, GradientAndSolidBackgroundsFillTheFrameRowByRow)
{
    BackgroundData background;
    const double corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};  // TL, TR, BL, BR
    for (int i = 0; i < 4; ++i) {
        background.fQuadVars[i][0] = corners[i][0];
        background.fQuadVars[i][1] = corners[i][1];
    }
    const float top[3] = {0.9f, 0.2f, 0.1f}, bottom[3] = {0.1f, 0.3f, 0.8f};
    std::copy(top, top + 3, background.fColor1);
    std::copy(bottom, bottom + 3, background.fColor2);
    background.fType = BackgroundMgr::kGradient;
    engine->SetBackground(&background);
    // The quad lies in clip space already: identity view and projection.
    Camera screen;
    screen.fViewport[2] = screen.fViewport[3] = kSize;
    engine->PushCamera(&screen);
    const uint8_t none[3] = {0, 0, 0};
    const Image gradient = Frame(none, true);
    WritePNG(gradient, "gradient-background");
    EXPECT_TRUE(MatchesReference(gradient, "gradient-background"));

    // Row y samples the blend at its centre: bottom + (top - bottom) (y + 0.5) / size.
    Expectation expected({0, 0, 0, 255});
    for (int y = 0; y < kSize; ++y) {
        const float t = (y + 0.5f) / kSize;
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = expected.image.At(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = Byte(bottom[c] + (top[c] - bottom[c]) * t);
        }
    }
    EXPECT_TRUE(ImagesMatch(gradient, expected.image, {}, "gradient-background", 1, 1.0));

    // A solid background takes the first colour everywhere, whatever the second.
    background.fType = BackgroundMgr::kSolid;
    const Image solid = Frame(none, true);
    Expectation uniform({Byte(top[0]), Byte(top[1]), Byte(top[2]), 255});
    EXPECT_TRUE(ImagesMatch(solid, uniform.image, {}, "solid-background", 1, 1.0));

    // Kinds the manager does not draw leave the cleared frame.
    background.fType = 7;
    EXPECT_FALSE(engine->RenderBackground(*engine->CurrentCamera()));
    engine->RemoveBackground(&background);
    EXPECT_EQ(engine->GetCurrentBackground(), nullptr);
    engine->PopCamera();
}

TEST_F(FrameTest, ABoxOverAGradientCoversOnlyItsOutline)
{
    BackgroundData background;
    const double corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        background.fQuadVars[i][0] = corners[i][0];
        background.fQuadVars[i][1] = corners[i][1];
    }
    const float top[3] = {0.2f, 0.2f, 0.6f}, bottom[3] = {0.6f, 0.6f, 0.2f};
    std::copy(top, top + 3, background.fColor1);
    std::copy(bottom, bottom + 3, background.fColor2);
    background.fType = BackgroundMgr::kGradient;
    engine->SetBackground(&background);
    AddBox(1, {0.5, -3, -1}, {3, -0.5, 1}, {0.1f, 0.7f, 0.4f, 1.0f});
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    // The background quad is drawn with the camera's matrices: in clip space
    // for the gradient, so the test camera keeps identity matrices for it
    // and the box is drawn under the top camera.
    Camera screen;
    screen.fViewport[2] = screen.fViewport[3] = kSize;
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    // The camera is the one given, not the engine's current one (none here).
    ASSERT_EQ(engine->CurrentCamera(), nullptr);
    EXPECT_TRUE(engine->RenderBackground(screen));
    PushTopCamera(kSize, kSize);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    EXPECT_EQ(engine->Render(opaque), 36);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(frame, "box-over-gradient");
    EXPECT_TRUE(MatchesReference(frame, "box-over-gradient"));

    Expectation expected({0, 0, 0, 255});
    for (int y = 0; y < kSize; ++y) {
        const float t = (y + 0.5f) / kSize;
        for (int x = 0; x < kSize; ++x)
            for (int c = 0; c < 3; ++c)
                expected.image.At(x, y)[c] = Byte(bottom[c] + (top[c] - bottom[c]) * t);
    }
    const std::array<double, 3> up{0, 0, 1};
    expected.Paint(0.5, -3, 3, -0.5, {LitChannel(0.1f, up), LitChannel(0.7f, up), LitChannel(0.4f, up), 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "box-over-gradient"));
}

TEST_F(FrameTest, TheHostsFramebufferReceivesTheFrameAndTheOwnTargetStays)
{
    AddBox(1, {-3, -3, -1}, {-1, 0, 1}, {0.9f, 0.9f, 0.9f, 1.0f});
    Publish();
    const float clear[4] = {0.0f, 0.25f, 0.0f, 1.0f};
    engine->SetClearColor(clear);
    PushTopCamera(kSize, kSize);
    // First the own target, then the host's framebuffer of the same size.
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    ASSERT_EQ(QueueAll(), 1);
    Frame(opaque);
    FrameBuffer* own = engine->OwnFrameBuffer();
    ASSERT_NE(own, nullptr);
    const GLuint ownName = own->fFBOID;
    const uint64_t ownBytes = *engine->GetVramBytesCounter();

    TestTarget host(kSize, kSize);
    ASSERT_TRUE(host.fComplete);
    ASSERT_EQ(QueueAll(), 1);
    engine->SetClientFBO(static_cast<int32_t>(host.fFramebuffer), static_cast<int32_t>(host.fTextures[0]),
                         static_cast<int32_t>(host.fTextures[1]), kSize, kSize);
    EXPECT_EQ(engine->GetClientFrameBuffer()->fFBOID, host.fFramebuffer);
    EXPECT_EQ(engine->GetClientColorTexture()->fGLName, host.fTextures[0]);
    EXPECT_FALSE(engine->ResizeNeeded()) << "same size as before";
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    EXPECT_EQ(engine->Render(opaque), 36);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    EXPECT_EQ(engine->OwnFrameBuffer(), own) << "the own target is kept";
    EXPECT_EQ(own->fFBOID, ownName);
    EXPECT_EQ(*engine->GetVramBytesCounter(), ownBytes) << "host textures are not counted";

    const Image frame = host.Read();
    Expectation expected({0, Byte(0.25f), 0, 255});
    const std::array<double, 3> up{0, 0, 1};
    const uint8_t lit = LitChannel(0.9f, up);
    expected.Paint(-3, -3, -1, 0, {lit, lit, lit, 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "host-framebuffer"));
    EXPECT_EQ(engine->GetClientFrameBuffer()->fDrawBuffers.size(), 1u) << "each frame's level is dropped again";
}

// Going back to the output framebuffer ends the alternate target and leaves
// nothing attached to the engine's main framebuffer; with the level kept the
// client's attachment stacks keep their depth, without it they lose one.
TEST_F(FrameTest, BindingTheOutputAgainFreesTheMainFramebufferAndEndsTheAlternateTarget)
{
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    // The own target: an RGBA colour texture and a packed depth-stencil one.
    // Their records name the pixel format and type they were made with, as
    // the layer's members (which the uploads translate), the internal-format
    // code GL holds them in and linear filters; so do the client records
    // that wrap them.
    struct Format {
        ImageTexture* texture;
        GLint internal;
        GL::PixelFormat format;
        GL::PixelType type;
        int32_t internalCode;
    } formats[4] = {
        {engine->OwnColorTexture(), GL_RGBA, GL::PixelFormat::RGBA, GL::PixelType::UNSIGNED_BYTE, 2},
        {engine->OwnDepthTexture(), GL_DEPTH24_STENCIL8, GL::PixelFormat::DEPTH_STENCIL,
         GL::PixelType::UNSIGNED_INT_24_8, 6},
        {engine->GetClientColorTexture(), GL_RGBA, GL::PixelFormat::RGBA, GL::PixelType::UNSIGNED_BYTE, 2},
        {engine->GetClientDepthTexture(), GL_DEPTH24_STENCIL8, GL::PixelFormat::DEPTH_COMPONENT, GL::PixelType::FLOAT,
         5}};
    for (const Format& f : formats) {
        ASSERT_NE(f.texture, nullptr);
        GLint internal = 0;
        glBindTexture(GL_TEXTURE_2D, f.texture->fGLName);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        GLint glMag = 0, glMin = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &glMag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &glMin);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(internal, f.internal) << f.internalCode;
        EXPECT_EQ(glMag, GL_LINEAR) << "GL filters as the record's, " << f.internalCode;
        EXPECT_EQ(glMin, GL_LINEAR) << "GL filters as the record's, " << f.internalCode;
        EXPECT_EQ(f.texture->fFormat, f.format) << f.internalCode;
        EXPECT_EQ(f.texture->fPixelType, f.type) << f.internalCode;
        EXPECT_EQ(f.texture->fInternalFormat, f.internalCode);
        EXPECT_EQ(f.texture->fMagFilter, GL::TextureEnumValue::LINEAR) << f.internalCode;
        EXPECT_EQ(f.texture->fMinFilter, GL::TextureEnumValue::LINEAR) << f.internalCode;
    }
    FrameBuffer* main = engine->MainFrameBuffer();
    ASSERT_NE(main, nullptr);
    FrameBuffer& client = *engine->GetClientFrameBuffer();
    for (bool keep : {true, false}) {
        const size_t levels = client.fDepthAttachments.size();
        glBindFramebuffer(GL_FRAMEBUFFER, main->fFBOID);
        main->AttachColor(engine->OwnColorTexture(), 0);
        ASSERT_EQ(main->AttachedColorCount(), 1);
        engine->SelectClientColorTexture();
        engine->BindOutputFrameBuffer(keep);
        EXPECT_FALSE(engine->AlternateTarget()) << keep;
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), client.fFBOID) << "the output is bound again";
        EXPECT_EQ(main->AttachedColorCount(), 0) << keep;
        GLint attached = -1;
        glBindFramebuffer(GL_FRAMEBUFFER, main->fFBOID);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(attached, 0) << keep;
        glBindFramebuffer(GL_FRAMEBUFFER, client.fFBOID);
        EXPECT_EQ(engine->CurrentFrameBuffer(), &client);
        EXPECT_EQ(client.fDepthAttachments.size(), keep ? levels : levels - 1) << keep;
    }
}

TEST_F(FrameTest, TheOwnTargetFollowsASizeChangeAndIsPresentedWhereAsked)
{
    AddBox(1, {0, 0, -1}, {4, 4, 1}, {1.0f, 1.0f, 1.0f, 1.0f});
    Publish();
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};

    // Bytes a pixel of the targets a frame that takes a new size keeps with
    // no effect and no shadows on: the section-cap count (three half
    // floats). The effects' textures and the shadow autotune target are made
    // and then given back by the resize until something draws with them.
    constexpr int kFrameTargetBytes = 6;
    const uint64_t buffers = *engine->GetVramBytesCounter();
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    EXPECT_EQ(*engine->GetVramBytesCounter(), buffers + 2 * kSize * kSize * 4);
    EXPECT_TRUE(engine->ResizeNeeded());
    engine->BeginFrame(0, true);
    EXPECT_FALSE(engine->ResizeNeeded()) << "the frame took the new size";
    engine->BindOutputFrameBuffer(false);

    // Half the size: a new target of the new size, the old one given back.
    constexpr int kHalf = kSize / 2;
    engine->SetClientFBO(0, 0, 0, kHalf, kHalf);
    EXPECT_TRUE(engine->ResizeNeeded());
    EXPECT_EQ(engine->OutputWidth(), kHalf);
    // The auxiliary depth target keeps the old size until the next frame.
    EXPECT_EQ(*engine->GetVramBytesCounter(),
              buffers + 2 * kHalf * kHalf * 4 + kSize * kSize * (4 + kFrameTargetBytes));
    EXPECT_EQ(engine->OwnColorTexture()->fWidth, kHalf);
    PushTopCamera(kHalf, kHalf);
    ASSERT_EQ(QueueAll(), 1);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    // The effect targets stay released until an effect draws with them, and
    // the autotune target until shadows want it.
    EXPECT_EQ(*engine->GetVramBytesCounter(), buffers + kHalf * kHalf * (3 * 4 + 6));
    EXPECT_EQ(engine->Render(opaque), 36);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image small = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kHalf, kHalf);
    // The box covers the upper right quarter of the view.
    EXPECT_EQ(Pixel(small, kHalf * 3 / 4, kHalf * 3 / 4)[0], LitChannel(1.0f, {0, 0, 1}));
    EXPECT_EQ(Pixel(small, kHalf / 4, kHalf / 4)[0], 0);
    EXPECT_EQ(Pixel(small, kHalf * 3 / 4, kHalf / 4)[0], 0);

    // Presented at twice its size into the test's framebuffer, offset by (0, 0),
    // then at its own size at (8, 4): each pixel lands where the rectangle says.
    // The context's default framebuffer is the window: kSize square.
    const auto window = [] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
    };
    const auto readWindow = [] {
        Image image(kSize, kSize);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return image;
    };
    // A framebuffer bound by someone else does not receive the frame.
    TestTarget other(kSize, kSize);
    ASSERT_TRUE(other.fComplete);
    window();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.fFramebuffer);
    engine->PresentOwnTarget(0, 0, kSize, kSize);
    EXPECT_EQ(Pixel(other.Read(), kSize * 3 / 4, kSize * 3 / 4), (std::array<uint8_t, 4>{255, 0, 255, 255}));
    const Image doubled = readWindow();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(Pixel(doubled, x, y), Pixel(small, x / 2, y / 2)) << x << ", " << y;
    window();
    engine->PresentOwnTarget(8, 4, kHalf, kHalf);
    const Image placed = readWindow();
    EXPECT_EQ(Pixel(placed, 8 + kHalf - 1, 4 + kHalf - 1), Pixel(small, kHalf - 1, kHalf - 1));
    EXPECT_EQ(Pixel(placed, 8, 4), Pixel(small, 0, 0));
    const std::array<uint8_t, 4> untouched{255, 0, 255, 255};
    EXPECT_EQ(Pixel(placed, 7, 4), untouched) << "left of the rectangle";
    EXPECT_EQ(Pixel(placed, 8, 3), untouched) << "below it";
    EXPECT_EQ(Pixel(placed, 8 + kHalf, 4 + kHalf), untouched) << "beyond its far corner";

    // Over a background of kind 0 the frame is laid over the window's content
    // as a quad over the target's own viewport, blended by its alpha.
    BackgroundData see;
    see.fType = 0;
    EXPECT_TRUE(engine->SetBackground(&see)) << "storing the background answers true";
    window();
    engine->PresentOwnTarget(8, 4, kHalf, kHalf);
    engine->SetBackground(nullptr);
    const Image over = readWindow();
    for (int y = 0; y < kSize; y += 3)
        for (int x = 0; x < kSize; x += 3) {
            if (x >= kHalf || y >= kHalf) {
                ASSERT_EQ(Pixel(over, x, y), untouched) << x << ", " << y;
                continue;
            }
            const auto source = Pixel(small, x, y);
            const float a = source[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(Pixel(over, x, y)[c], source[c] * a + untouched[c] * (1 - a), 1.5) << x << ", " << y;
        }
}

TEST_F(FrameTest, AFarAwayBoxUnderARotatedViewLandsWhereItsCornersProject)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    // Far from the origin: the batch keeps its vertices relative to a grid
    // origin, which the frame moves into eye space in double precision.
    const std::array<double, 3> offset{3e6, 1e6, 0};
    AddBox(1, {0.5, -3, -1}, {3, -0.5, 1}, {0.6f, 0.6f, 0.9f, 1.0f}, offset);
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_NE(Batches()[0]->fOrigin[0], 0.0) << "the batch sits on a far grid origin";
    // A quarter turn about z: world (x, y) appears at eye (-y, x).
    PushTopCamera(kSize, kSize);
    const double r[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};  // rows: eye axes in world
    double view[16] = {};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            view[col * 4 + row] = r[row][col];
    for (int row = 0; row < 3; ++row)
        view[12 + row] = -(r[row][0] * offset[0] + r[row][1] * offset[1] + r[row][2] * offset[2]);
    view[14] -= 10.0;
    view[15] = 1.0;
    std::copy(view, view + 16, camera.fViewMatrix);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    WritePNG(frame, "rotated-far-box");

    // The corners' eye coordinates, worked out from the rotation: x' = -y, y' = x.
    Expectation expected({0, 0, 0, 255});
    const std::array<double, 3> up{0, 0, 1};
    expected.Paint(0.5, 0.5, 3, 3, {LitChannel(0.6f, up), LitChannel(0.6f, up), LitChannel(0.9f, up), 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "rotated-far-box"));
}

TEST_F(FrameTest, ALineBatchIsDrawnOnItsRowInItsColour)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    // Red and blue on the packing's 0.02 grid; green keeps its value.
    AddLines(1, {{-3, 0.05, 3, 0.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_EQ(engine->fLineBatches.size(), 1u);
    PushTopCamera(kSize, kSize);
    const uint8_t lines[3] = {RenderEngine::kLines, 0, 0};
    const Image frame = Frame(lines);
    WritePNG(frame, "line-batch");
    EXPECT_EQ(lastCount, 2);
    ExpectTheLineAt005(frame);
}

TEST_F(FrameTest, TheBoxHidesTheLineBelowItAndHiddenLinesPassOnlyBehindTheDepth)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    AddLines(2, {{-3, 0.05, 3, 0.05}}, -2, {0.0f, 1.0f, 1.0f, 1.0f});  // below the box
    Publish();
    PushTopCamera(kSize, kSize);
    const int row = static_cast<int>(ToPixel(0.05));
    const int inside = static_cast<int>(ToPixel(0.0)), outside = static_cast<int>(ToPixel(-2.5));
    const uint8_t grey = LitChannel(0.5f, {0, 0, 1});

    ASSERT_EQ(QueueAll(), 2);
    const uint8_t visible[3] = {RenderEngine::kOpaque | RenderEngine::kLines, 0, 0};
    const Image normal = Frame(visible);
    WritePNG(normal, "line-visible");
    EXPECT_EQ(Pixel(normal, outside, row)[2], 255) << "the line beside the box is seen";
    EXPECT_EQ(Pixel(normal, inside, row)[2], grey) << "the box hides the line below it";

    // Hidden-line drawing writes the lines' stacking depth (0 here) and keeps
    // what is not in front of the depth buffer: over a depth cleared to 0.0
    // the whole line, where the ordinary pass draws none of it.
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    auto lineFrame = [&](uint8_t b1) {
        for (Batch* batch : Batches())
            if (batch->fMeshKind == 1)
                engine->QueueBatch(batch, 0, false);
        const uint8_t flags[3] = {RenderEngine::kLines, b1, 0};
        engine->PushGLState(0, false);
        engine->BeginFrame(0x4000, true);
        engine->Render(flags);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    };
    const Image hidden = lineFrame(RenderEngine::kHiddenLine);
    WritePNG(hidden, "line-hidden");
    const Image ordinary = lineFrame(0);
    for (int x : {outside, inside, static_cast<int>(ToPixel(2.5))}) {
        EXPECT_EQ(Pixel(hidden, x, row)[1], 255) << x;
        EXPECT_EQ(Pixel(hidden, x, row + 2)[1], 0) << x;
        EXPECT_EQ(Pixel(ordinary, x, row)[1], 0) << x;
    }
}

TEST_F(FrameTest, ADepthOnlyFrameWritesNoColourButItsDepthHidesLaterLines)
{
    const float clear[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    engine->SetClearColor(clear);
    AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.9f, 0.9f, 0.9f, 1.0f});
    AddLines(2, {{-3, 0.05, 3, 0.05}}, -2, {1.0f, 1.0f, 0.0f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    GLStateMgr& states = *engine->GetGLStateMgr();
    const size_t masks = states.fColorMask.size();

    // The box into depth only, then the line with colour.
    for (Batch* batch : Batches())
        if (batch->fMeshKind == 0)
            engine->QueueBatch(batch, 0, false);
    engine->PushDepthRender(true);
    EXPECT_TRUE(engine->IsDepthRender());
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    EXPECT_EQ(engine->Render(opaque), 36);
    EXPECT_EQ(states.fColorMask.size(), masks);
    EXPECT_TRUE(states.fColorMask.back().red) << "colour writes are back on after the call";
    engine->PopDepthRender();
    EXPECT_FALSE(engine->IsDepthRender());
    for (Batch* batch : Batches())
        if (batch->fMeshKind == 1)
            engine->QueueBatch(batch, 0, false);
    const uint8_t lines[3] = {RenderEngine::kLines, 0, 0};
    EXPECT_EQ(engine->Render(lines), 2);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(frame, "depth-only-box");

    const int row = static_cast<int>(ToPixel(0.05));
    const std::array<uint8_t, 4> background{Byte(0.1f), Byte(0.1f), Byte(0.1f), 255};
    EXPECT_EQ(Pixel(frame, static_cast<int>(ToPixel(0.0)), row), background) << "the box left only its depth";
    EXPECT_EQ(Pixel(frame, static_cast<int>(ToPixel(0.0)), row + 4), background);
    const std::array<uint8_t, 4> yellow{255, 255, 0, 255};
    EXPECT_EQ(Pixel(frame, static_cast<int>(ToPixel(-2.5)), row), yellow) << "the line beside the box";

    LogCapture log;
    engine->PopDepthRender();
    EXPECT_NE(log.Text().find("Mismatch Push/Pop Depth Render"), std::string::npos);
    EXPECT_FALSE(engine->IsDepthRender());
}

TEST_F(FrameTest, OcclusionQueriesCountOnlyTheSamplesNotHiddenByTheScene)
{
    // Model units of hundreds: query boxes thinner than 40 are widened.
    AddBox(1, {-200, -200, 0}, {200, 200, 50}, {0.5f, 0.5f, 0.5f, 1.0f});
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    camera = Camera();
    const auto projection = Ortho(-400, 400, -400, 400, 1, 1000);
    std::copy(projection.begin(), projection.end(), camera.fProjectionMatrix);
    const auto view = Translation(0, 0, -500);
    std::copy(view.begin(), view.end(), camera.fViewMatrix);
    camera.fViewport[2] = camera.fViewport[3] = kSize;
    engine->PushCamera(&camera);
    cameraPushed = true;

    auto query = [&](std::array<double, 3> mn, std::array<double, 3> mx) {
        auto q = std::make_unique<OcclusionQuery>(&systems);
        q->SetBox(mn.data(), mx.data());
        engine->CreateOcclusionQuery(*q);
        return q;
    };
    auto hidden = query({-100, -100, -300}, {100, 100, -200});   // behind the box
    // Placed by its transform: 8 x 8 pixels clear of the box.
    auto beside = std::make_unique<OcclusionQuery>(&systems);
    const double half[2][3] = {{-50, -50, -50}, {50, 50, 50}};
    beside->SetBox(half[0], half[1]);
    beside->fTransform[12] = 300;
    beside->fTransform[13] = 300;
    beside->fTransform[14] = -250;
    engine->CreateOcclusionQuery(*beside);
    auto inFront = query({-100, -100, 100}, {100, 100, 200});    // 16 x 16 pixels before it
    ASSERT_NE(hidden->fQueryVAO, 0u);
    OctNodeCulling records[3];
    engine->QueueOcclusionObject(hidden.get(), &records[0].fQueryID);
    engine->QueueOcclusionObject(beside.get(), &records[1].fQueryID);
    engine->QueueOcclusionObject(inFront.get(), &records[2].fQueryID);
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    const uint8_t flags[3] = {RenderEngine::kOpaque, RenderEngine::kOcclusion, 0};
    const Image frame = Frame(flags);
    glFinish();
    EXPECT_EQ(engine->GetQueryResult(records[0]), 0u);
    // Face culling is off and depth writes too: front and back faces both count.
    EXPECT_EQ(engine->GetQueryResult(records[1]), 2u * 64u);
    EXPECT_EQ(engine->GetQueryResult(records[2]), 2u * 256u);
    for (const OctNodeCulling& record : records) {
        EXPECT_NE(record.fQueryID, 0u);
        EXPECT_EQ(record.fResultAvailable, 1u);
    }
    EXPECT_TRUE(engine->fOcclusionObjects.empty());
    // The queries wrote neither colour nor depth: the frame shows the box only.
    const uint8_t grey = LitChannel(0.5f, {0, 0, 1});
    EXPECT_EQ(Pixel(frame, 56, 56)[0], 0) << "nothing drawn where the visible query was";
    EXPECT_EQ(Pixel(frame, 32, 32)[0], grey);

    // Names stay with their records and are reused; deleting zeroes them.
    const uint32_t name = records[1].fQueryID;
    engine->QueueOcclusionObject(beside.get(), &records[1].fQueryID);
    Frame(flags);
    EXPECT_EQ(records[1].fQueryID, name);
    for (OctNodeCulling& record : records) {
        engine->DeleteQuery(&record.fQueryID);
        EXPECT_EQ(record.fQueryID, 0u);
    }
    hidden.reset();
    EXPECT_EQ(glIsVertexArray(beside->fQueryVAO), GL_TRUE);
}

TEST_F(FrameTest, ThinQueryBoxesAreWidenedAndOverlyComplexOnesRefused)
{
    OcclusionQuery thin(&systems);
    const double mn[3] = {0, 0, 0}, mx[3] = {10, 40, 100};
    thin.SetBox(mn, mx);
    engine->CreateOcclusionQuery(thin);
    EXPECT_NE(thin.fQueryVAO, 0u);
    // x (10 wide) becomes -20 .. 30; y exactly 40 and z 100 stay.
    for (int corner = 0; corner < 8; ++corner) {
        EXPECT_EQ(thin.fVerts[corner][0], (corner % 2 == 0) ? -20.0f : 30.0f) << corner;
        EXPECT_EQ(thin.fVerts[corner][1], (corner % 4 < 2) ? 0.0f : 40.0f) << corner;
        EXPECT_EQ(thin.fVerts[corner][2], corner < 4 ? 100.0f : 0.0f) << corner;
    }
    // A flat box (no depth in y, none in z) grows on both sides of each.
    OcclusionQuery flat(&systems);
    const double flatMin[3] = {5, 7, -3}, flatMax[3] = {105, 7, -3};
    flat.SetBox(flatMin, flatMax);
    engine->CreateOcclusionQuery(flat);
    for (int corner = 0; corner < 8; ++corner) {
        EXPECT_EQ(flat.fVerts[corner][0], (corner % 2 == 0) ? 5.0f : 105.0f) << corner;
        EXPECT_EQ(flat.fVerts[corner][1], (corner % 4 < 2) ? -13.0f : 27.0f) << corner;
        EXPECT_EQ(flat.fVerts[corner][2], corner < 4 ? 17.0f : -23.0f) << corner;
    }
    // Six corners hold all four the measure reads: a thin one is widened too.
    OcclusionQuery six(&systems);
    six.SetBox(mn, mx);
    six.fVerts.resize(6);
    six.fIndices = {0, 1, 2};
    engine->CreateOcclusionQuery(six);
    EXPECT_EQ(six.fVerts[0][0], -20.0f);
    EXPECT_EQ(six.fVerts[5][0], 30.0f);
    // The record's dump: the transform row by row, one level deeper.
    flat.fTransform[12] = 4.5;
    flat.fTransform[13] = -6;
    flat.fTransform[14] = 8;
    std::ostringstream address;
    address << static_cast<const void*>(&flat);
    EXPECT_EQ(flat.Dump(), "DUMP OcclusionQuery " + address.str() + "\nfQueryVBO = " +
                               std::to_string(flat.fQueryVBO) + "\nfIdxVBO = " + std::to_string(flat.fIdxVBO) +
                               "\nfQueryVAO = " + std::to_string(flat.fQueryVAO) +
                               "\nfVerts.size() = 8\nfIndices.size() = 36\nfTransform = \n"
                               "\t1, 0, 0, 4.5\n\t0, 1, 0, -6\n\t0, 0, 1, 8\n\t0, 0, 0, 1\n");
    OcclusionQuery big(&systems);
    big.fVerts.assign(32767, {0, 0, 0});
    big.fIndices = {0, 1, 2};
    engine->CreateOcclusionQuery(big);
    EXPECT_NE(big.fQueryVAO, 0u) << "32,767 corners are accepted";
    OcclusionQuery tooBig(&systems);
    tooBig.fVerts.assign(32768, {0, 0, 0});
    tooBig.fIndices = {0, 1, 2};
    LogCapture log;
    engine->CreateOcclusionQuery(tooBig);
    EXPECT_EQ(tooBig.fQueryVAO, 0u);
    EXPECT_NE(log.Text().find("overly complex geometry"), std::string::npos);
    EXPECT_EQ(engine->GetGLStateMgr()->fVAO.size(), 1u) << "the binding stack is balanced";
    if (!kAllocationsCounted)
        return;
    // Memory runs out while the query's objects are made: the engine's memory
    // exception at its line, the record unchanged, the binding stack balanced.
    OcclusionQuery starved(&systems);
    starved.SetBox(mn, mx);
    std::vector<uint32_t>& vaos = engine->GetGLStateMgr()->fVAO;
    vaos.shrink_to_fit();
    std::string text;
    gFailNextAllocation = true;
    try {
        engine->CreateOcclusionQuery(starved);
    } catch (const Quorv_MemoryException& e) {
        text = e.what();
    } catch (const std::bad_alloc&) {
        text = "bad_alloc";
    }
    gFailNextAllocation = false;
    EXPECT_EQ(text.rfind("5607 in ", 0), 0u) << text;
    EXPECT_EQ(starved.fQueryVAO, 0u);
    EXPECT_EQ(vaos.size(), 1u);
}

TEST_F(FrameTest, AHorizonShowsSkyAboveAndGroundBelowTheEyeLevel)
{
    BackgroundData horizon;
    horizon.fType = BackgroundMgr::kHorizon;
    const float skyAtHorizon[3] = {0.8f, 0.85f, 1.0f}, zenith[3] = {0.1f, 0.2f, 0.7f};
    const float groundAtHorizon[3] = {0.7f, 0.6f, 0.4f}, nadir[3] = {0.2f, 0.3f, 0.1f};
    std::copy(skyAtHorizon, skyAtHorizon + 3, horizon.fHorizonColorTop1);
    std::copy(zenith, zenith + 3, horizon.fHorizonColorTop2);
    std::copy(groundAtHorizon, groundAtHorizon + 3, horizon.fHorizonColorBottom1);
    std::copy(nadir, nadir + 3, horizon.fHorizonColorBottom2);
    engine->SetBackground(&horizon);
    // Level view along +y from 10 above the ground, 90 degrees wide.
    const double eye[3] = {0, 0, 10}, target[3] = {0, 100, 10}, up[3] = {0, 0, 1};
    const double bounds[4] = {-1, 1, -1, 1};
    // The horizon is seen along the camera's line of sight (target - eye with
    // its up), whatever rotation its view matrix holds: a view matrix turned
    // to look straight down shows the same level view.
    for (const bool turnedMatrix : {false, true}) {
        const char* view = turnedMatrix ? "view matrix looking down" : "as built";
        Camera level(eye, target, up, 1, 7, 0, bounds, 1, 1000, false);
        level.UpdateEyeAndDirection();
        level.fViewport[2] = level.fViewport[3] = kSize;
        if (turnedMatrix) {
            const double down[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
            std::copy(down, down + 16, level.fViewMatrix);
        }
        engine->PushCamera(&level);
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        EXPECT_TRUE(engine->DrawHorizon(level)) << view;
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
        if (!turnedMatrix)
            WritePNG(frame, "horizon");
        engine->PopCamera();

        // In the middle column the rows just above the eye level are sky at
        // the horizon and those just below ground at the horizon; the colour
        // moves towards the zenith upwards and the nadir downwards.
        const int x = kSize / 2;
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(Pixel(frame, x, kSize / 2)[c], skyAtHorizon[c] * 255, 6) << view << " " << c;
            EXPECT_NEAR(Pixel(frame, x, kSize / 2 - 1)[c], groundAtHorizon[c] * 255, 6) << view << " " << c;
            const int towardsZenith = (zenith[c] - skyAtHorizon[c]) > 0 ? 1 : -1;
            EXPECT_GT(towardsZenith * (Pixel(frame, x, kSize - 1)[c] - Pixel(frame, x, kSize / 2 + 2)[c]), 0)
                << view << " " << c;
            const int towardsNadir = (nadir[c] - groundAtHorizon[c]) > 0 ? 1 : -1;
            EXPECT_GT(towardsNadir * (Pixel(frame, x, 0)[c] - Pixel(frame, x, kSize / 2 - 3)[c]), 0)
                << view << " " << c;
        }
        // The row at the eye level is sky at the horizon across the view.
        for (int column : {2, kSize / 4, kSize - 3})
            EXPECT_NEAR(Pixel(frame, column, kSize / 2)[2], skyAtHorizon[2] * 255, 6) << view << " " << column;
    }

    // An orthographic camera draws no horizon, whichever camera is current:
    // the horizon is drawn for the camera handed in. Removing the record
    // frees its objects.
    Camera flat;
    flat.fViewport[2] = flat.fViewport[3] = kSize;
    engine->PushCamera(&flat);
    EXPECT_FALSE(engine->DrawHorizon(flat));
    engine->PopCamera();
    Camera level(eye, target, up, 1, 7, 0, bounds, 1, 1000, false);
    level.UpdateEyeAndDirection();
    level.fViewport[2] = level.fViewport[3] = kSize;
    engine->PushCamera(&level);
    EXPECT_FALSE(engine->DrawHorizon(flat)) << "the current camera would draw one";
    engine->PopCamera();
    EXPECT_EQ(engine->GetBackgroundMgr().fRenderData.Count(), 1u);
    engine->RemoveBackground(&horizon);
    EXPECT_EQ(engine->GetBackgroundMgr().fRenderData.Count(), 0u);
    EXPECT_EQ(engine->GetCurrentBackground(), nullptr);
}

TEST_F(FrameTest, HorizonGeometryClosesEachCircleFromTheLastCornerToTheFirst)
{
    BackgroundData horizon;
    constexpr uint32_t n = 20;
    const std::vector<float> v = BackgroundMgr::HorizonVertices(horizon, n);
    ASSERT_EQ(v.size(), (2 * n + 3) * 8u);
    EXPECT_EQ(v[2], 1.0f) << "zenith";
    EXPECT_EQ(v[8 + 2], -1.0f) << "nadir";
    // Corner i of the circles at angle i / n * 6.28.
    const size_t last = (3 + n - 1) * 8;
    EXPECT_FLOAT_EQ(v[last], static_cast<float>(std::cos((n - 1) / double(n) * 6.28)));
    EXPECT_FLOAT_EQ(v[last + 1], static_cast<float>(std::sin((n - 1) / double(n) * 6.28)));
    EXPECT_FLOAT_EQ(v[3 * 8], 1.0f);
    const std::vector<uint32_t> i = BackgroundMgr::HorizonIndices(n);
    ASSERT_EQ(i.size(), 9u * n);
    EXPECT_EQ((std::vector<uint32_t>(i.begin(), i.begin() + 3)), (std::vector<uint32_t>{0, 4, 3}));
    EXPECT_EQ((std::vector<uint32_t>(i.begin() + 3 * (n - 1), i.begin() + 3 * n)),
              (std::vector<uint32_t>{0, n + 2, 3})) << "the sky's closing triangle";
    EXPECT_EQ((std::vector<uint32_t>(i.begin() + 6 * n - 3, i.begin() + 6 * n)),
              (std::vector<uint32_t>{2 * n + 2, n + 3, 1})) << "the ground's, seen from above";
    EXPECT_EQ(i.back(), 2u) << "seen from below: the second nadir";
}

}  // namespace

TEST_F(FrameTest, QueuedOpaqueObjectsAreDrawnOneMeshAtATimeWhereTheirOutlinesProject)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-3, -3, -0.5}, {-1, 0, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddBox(2, {0.5, 1, -0.5}, {3, 3, 0.5}, {0.2f, 0.6f, 0.9f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0001), 2);
    ASSERT_EQ(engine->fGeometryByKey.size(), 1u) << "one group: no material";
    EXPECT_EQ(engine->fGeometryByKey.begin()->first, -1);
    EXPECT_EQ(engine->fGeometryByKey.begin()->second.size(), 2u);
    EXPECT_TRUE(engine->fOpaqueBatches.empty()) << "not through the batch queue";
    {
        // Both boxes live in one index buffer: the second one's indices start
        // behind the first one's 36, at byte 144.
        const auto& records = engine->fGeometryByKey.begin()->second;
        EXPECT_EQ(records[0].fVertexArray, records[1].fVertexArray);
        EXPECT_EQ(std::min(records[0].fIndexOffset, records[1].fIndexOffset), 0u);
        EXPECT_EQ(std::max(records[0].fIndexOffset, records[1].fIndexOffset), 36u * 4u);
    }

    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    WritePNG(frame, "opaque-objects");
    Expectation expected({0, 0, 0, 255});
    const std::array<double, 3> up{0, 0, 1};
    expected.Paint(-3, -3, -1, 0, {LitChannel(0.8f, up), LitChannel(0.3f, up), LitChannel(0.2f, up), 255});
    expected.Paint(0.5, 1, 3, 3, {LitChannel(0.2f, up), LitChannel(0.6f, up), LitChannel(0.9f, up), 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "opaque-objects"));
    EXPECT_EQ(lastCount, 72) << "each box's 36 indices, one draw each";
    EXPECT_TRUE(engine->fGeometryByKey.empty()) << "the pass empties its map";
    // Both boxes share their batch's origin and the identity model matrix:
    // the placement went to GL once.
    EXPECT_EQ(engine->fTranslationUploads, 1);
    EXPECT_EQ(engine->fModelUploads, 1);
    EXPECT_EQ(engine->ObjectTextureUnit(), 0) << "the first unit of the program";
    EXPECT_EQ(engine->TextureUnitsInUse(), 1);
}

TEST_F(FrameTest, AGeometryFilterKeepsTheObjectsItRefusesOffTheFrame)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    GraphicObject& left = AddBox(1, {-3, -3, -0.5}, {-1, 0, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddBox(2, {0.5, 1, -0.5}, {3, 3, 0.5}, {0.2f, 0.6f, 0.9f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0001), 2);
    const Mesh* refused = &left.fSolid[0];
    engine->PushGeometryFilter([refused](const Mesh& mesh) { return &mesh != refused; });
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    engine->PopGeometryFilter();
    EXPECT_EQ(Pixel(frame, static_cast<int>(ToPixel(-2)), static_cast<int>(ToPixel(-1.5)))[0], 0) << "filtered out";
    EXPECT_GT(Pixel(frame, static_cast<int>(ToPixel(2)), static_cast<int>(ToPixel(2)))[2], 100) << "drawn";
    EXPECT_EQ(lastCount, 36);
    LogCapture log;
    engine->PopGeometryFilter();
    EXPECT_NE(log.Text().find("Quorv::RenderEngine::PopGeometryFilter"), std::string::npos);
    EXPECT_NE(log.Text().find("unexpected"), std::string::npos);
}

// The group without a material (-1) is drawn before the material groups:
// of two quads in one plane the first drawn keeps the overlap.
TEST_F(FrameTest, TheOpaqueGroupWithoutAMaterialIsDrawnFirst)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddQuad(1, -3, -3, 1, 1, 0.0, {1.0f, 0.0f, 0.0f, 1.0f});
    AddQuad(2, -1, -1, 3, 3, 0.0, {0.0f, 1.0f, 0.0f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0001), 2);
    ASSERT_EQ(engine->fGeometryByKey.size(), 1u);
    std::vector<RenderableObject>& none = engine->fGeometryByKey.at(-1);
    ASSERT_EQ(none.size(), 2u);
    // The green quad goes to a group of its own material.
    const auto green = std::find_if(none.begin(), none.end(),
                                    [&](const RenderableObject& r) { return r.fMesh == &objects[2].fSolid[0]; });
    ASSERT_NE(green, none.end());
    engine->fGeometryByKey[5].push_back(*green);
    none.erase(green);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    const auto overlap = Pixel(frame, static_cast<int>(ToPixel(0)), static_cast<int>(ToPixel(0)));
    EXPECT_GT(overlap[0], 0) << "red, of the group without a material, drawn first";
    EXPECT_EQ(overlap[1], 0);
}

// Two records whose shadow modes differ but choose one program: the program
// in use stays in use, its uploads counted on; GL is made to use it again
// only when it uses another.
TEST_F(FrameTest, TheObjectPassKeepsTheProgramInUseWhenAnotherModeChoosesItAgain)
{
    AddQuad(1, -3, -3, 1, 1, 0.0, {1.0f, 0.0f, 0.0f, 1.0f});
    AddQuad(2, -1, -1, 3, 3, 0.0, {0.0f, 1.0f, 0.0f, 1.0f});
    objects[2].fSolid[0].fFlags |= 0x400;  // takes no shadows: mode 0 against the other's 1
    Publish();
    PushTopCamera(kSize, kSize);
    ShadowMgr& shadows = engine->GetShadowMgr();
    const int32_t mode = shadows.fShadowMode;
    shadows.fShadowMode = 1;
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(0, false);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program, engine->SelectForwardProgram(1, false)) << "without lights both modes take one program";
    for (const bool glUsesIt : {true, false}) {
        ASSERT_EQ(QueueAllGeometry(0x0001), 2);
        ASSERT_TRUE(program->Bind());
        engine->SetActiveProgram(program);
        if (!glUsesIt)
            GL::UseProgram(0);
        EXPECT_TRUE(engine->RenderObjects_Forward());
        ASSERT_NE(program->Entry(u_AmbientLight), nullptr);
        EXPECT_EQ(program->Entry(u_AmbientLight)->fSetCount, 2u) << "both set-ups, no restart between: " << glUsesIt;
        GLint inUse = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
        EXPECT_EQ(static_cast<GLuint>(inUse), program->fProgramID) << glUsesIt;
    }
    shadows.fShadowMode = mode;
    objects[2].fSolid[0].fFlags &= ~0x400;
    engine->PopCamera();
}

TEST_F(FrameTest, QueuedLineObjectsAreDrawnOnTheirRowAndNotByTheOpaquePass)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddLines(1, {{-3, 0.05, 3, 0.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    EXPECT_EQ(QueueAllGeometry(0x0001), 0) << "a line mesh has no place among the opaque objects";
    ASSERT_EQ(QueueAllGeometry(0x0004), 1);
    ASSERT_EQ(engine->fGeometryItems.size(), 1u);
    const uint8_t lines[3] = {RenderEngine::kLines, 0, 0};
    const Image frame = Frame(lines);
    WritePNG(frame, "line-objects");
    EXPECT_EQ(lastCount, 2);
    ExpectTheLineAt005(frame);
    EXPECT_TRUE(engine->fGeometryItems.empty());
}

TEST_F(FrameTest, DeEmphasizedObjectsWaitForTheRenderOfTheirKey)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    GraphicObject& box = AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    box.fInstances.begin()->second.fKind = 2;
    Publish();
    PushTopCamera(kSize, kSize);
    camera.fSectionHandle = 7;
    ASSERT_EQ(QueueAllGeometry(0x0001), 1);
    ASSERT_EQ(engine->fDeEmphasizedTransparentDrawList.back().size(), 1u);
    EXPECT_TRUE(engine->fGeometryByKey.empty());
    EXPECT_EQ(engine->fDeEmphasizedTransparentDrawList.back()[0].fRenderKey, 7u);

    const uint8_t transparent[3] = {RenderEngine::kTransparent, 0, 0};
    Image frame = Frame(transparent);
    EXPECT_EQ(lastCount, 0) << "key 0 draws nothing of key 7";
    EXPECT_EQ(engine->fDeEmphasizedTransparentDrawList.back().size(), 1u) << "it stays queued";
    EXPECT_EQ(Pixel(frame, 32, 28)[0], 0);

    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    EXPECT_EQ(engine->RenderFiltered(7, transparent), 36);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(frame, "de-emphasized-object");
    EXPECT_TRUE(engine->fDeEmphasizedTransparentDrawList.back().empty()) << "drawn, so gone";
    EXPECT_EQ(engine->RenderKey(), 0u);
    // Inside the outline something was drawn, outside the clear colour stays.
    const auto inside = Pixel(frame, static_cast<int>(ToPixel(0.5)), static_cast<int>(ToPixel(-0.5)));
    EXPECT_GT(int(inside[0]) + inside[1] + inside[2], 0);
    const auto outside = Pixel(frame, static_cast<int>(ToPixel(3)), static_cast<int>(ToPixel(3)));
    EXPECT_EQ(int(outside[0]) + outside[1] + outside[2], 0);
}

TEST_F(FrameTest, KeyedBatchesWaitForTheRenderOfTheirKeyInTheDeEmphasizedAndUnsortedPasses)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    // A de-emphasized box on the left, an unsorted transparent quad on the right.
    AddBox(1, {-3, -1, -0.5}, {-1, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f}).fInstances.begin()->second.fKind = 2;
    Material& material = AddMaterial(21, {0, 0, 255, 255}, 128);
    GraphicObject& quad = AddQuad(2, 1, -1, 3, 1, 0.0, {1, 1, 1, 1});
    quad.fSolid[0].fMaterialRecord = &material;
    quad.fSolid[0].fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
    Publish();
    ASSERT_EQ(QueueAll(), 2);
    std::vector<Batch*>& deEmphasized = engine->fDeEmphasizedBatches.back();
    std::vector<Batch*>& unsorted = engine->fUnsortedTransparentBatches.back();
    ASSERT_EQ(deEmphasized.size(), 1u);
    ASSERT_EQ(unsorted.size(), 1u);
    Batch* box = deEmphasized[0];
    Batch* glass = unsorted[0];
    box->fRenderKey = 7;
    glass->fRenderKey = 7;
    PushTopCamera(kSize, kSize);
    auto sum = [](const std::array<uint8_t, 4>& p) { return int(p[0]) + p[1] + p[2]; };
    const int boxX = static_cast<int>(ToPixel(-2)), glassX = static_cast<int>(ToPixel(2)), y = 32;

    const uint8_t flags[3] = {RenderEngine::kTransparent | RenderEngine::kUnsortedTransparent, 0, 0};
    Image frame = Frame(flags);
    EXPECT_EQ(lastCount, 0) << "the unkeyed render draws nothing of key 7";
    ASSERT_EQ(deEmphasized.size(), 1u) << "both stay queued";
    ASSERT_EQ(unsorted.size(), 1u);
    EXPECT_EQ(deEmphasized[0], box);
    EXPECT_EQ(unsorted[0], glass);
    EXPECT_EQ(sum(Pixel(frame, boxX, y)), 0);
    EXPECT_EQ(sum(Pixel(frame, glassX, y)), 0);

    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    EXPECT_EQ(engine->RenderFiltered(7, flags), 36 + 6);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    EXPECT_TRUE(deEmphasized.empty()) << "drawn, so gone";
    EXPECT_TRUE(unsorted.empty());
    EXPECT_GT(sum(Pixel(frame, boxX, y)), 0);
    EXPECT_GT(Pixel(frame, glassX, y)[2], 0);
    EXPECT_EQ(sum(Pixel(frame, 32, y)), 0) << "nothing between them";
    DropTextures();
}

// Unsorted transparent batches drawn with no camera pushed are placed by the
// identity: the quad over the unit square fills the frame in its colour, and
// the pass empties its list.
TEST_F(FrameTest, UnsortedTransparentBatchesWithoutACameraAreDrawnThroughTheIdentity)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    Material& blueMaterial = AddMaterial(21, {0, 0, 255, 255}, 128);
    AddQuad(1, -3, -3, 3, 3, 0.0, {1, 1, 1, 1}).fSolid[0].fMaterialRecord = &blueMaterial;
    objects.begin()->second.fSolid[0].fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_EQ(engine->fUnsortedTransparentBatches.back().size(), 1u);
    const uint8_t flags[3] = {RenderEngine::kTransparent | RenderEngine::kUnsortedTransparent, 0, 0};
    const Image frame = Frame(flags);
    EXPECT_EQ(lastCount, 6);
    EXPECT_TRUE(engine->fUnsortedTransparentBatches.back().empty());
    for (const auto& [x, y] : {std::pair<int, int>{2, 2}, {32, 32}, {61, 5}}) {
        EXPECT_GT(Pixel(frame, x, y)[2], 20) << x << ", " << y;
        EXPECT_EQ(Pixel(frame, x, y)[0], 0) << x << ", " << y;
    }
}

// A layer with an alpha texture and no colour texture still tells its
// channel whether the material's colour tints it.
TEST_F(FrameTest, AnUnsortedBatchsAlphaOnlyLayerSetsItsChannelsModulate)
{
    Material& material = AddMaterial(21, {0, 0, 255, 255}, 128);
    material.fProviderColor = 1;
    AddQuad(1, -3, -3, 3, 3, 0.0, {1, 1, 1, 1}).fSolid[0].fMaterialRecord = &material;
    objects.begin()->second.fSolid[0].fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_EQ(engine->fUnsortedTransparentBatches.back().size(), 1u);
    const Batch& batch = *engine->fUnsortedTransparentBatches.back()[0];
    ASSERT_EQ(batch.fMaterialIDs.size(), 1u);
    const int32_t channel = batch.fMaterialIDs.begin()->second.second;
    std::shared_ptr<ImageTexture> colour;
    std::swap(colour, material.fColorTexture);
    ASSERT_GE(channel, 0);
    ASSERT_LE(channel, 3);
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(0, false, 54);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    const std::string name = "u_ModulateTex" + std::to_string(channel);
    const GLint location = glGetUniformLocation(program->fProgramID, name.c_str());
    ASSERT_NE(location, -1);
    glUniform1i(location, 0);
    PushTopCamera(kSize, kSize);
    const uint8_t flags[3] = {RenderEngine::kTransparent | RenderEngine::kUnsortedTransparent, 0, 0};
    Frame(flags);
    EXPECT_EQ(lastCount, 6);
    GLint modulate = -7;
    glGetUniformiv(program->fProgramID, location, &modulate);
    EXPECT_EQ(modulate, 1);
    std::swap(colour, material.fColorTexture);
    DropTextures();
}

TEST_F(FrameTest, TwoUnsortedTransparentQuadsBlendByTheBlendEquation)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    // Each quad's colour comes from its material's colour texture, its
    // opacity (0.5) from the red channel of the alpha texture: alpha without
    // the need for depth order, so their batch is an unsorted transparent one.
    Material& blueMaterial = AddMaterial(21, {0, 0, 255, 255}, 128);
    Material& redMaterial = AddMaterial(22, {255, 0, 0, 255}, 128);
    AddQuad(1, -3, -3, 1, 1, 0.0, {1, 1, 1, 1}).fSolid[0].fMaterialRecord = &blueMaterial;
    AddQuad(2, -1, -1, 3, 3, 0.5, {1, 1, 1, 1}).fSolid[0].fMaterialRecord = &redMaterial;
    for (auto& [id, object] : objects)
        object.fSolid[0].fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
    Publish();
    const int batches = QueueAll();
    ASSERT_GE(batches, 1);
    ASSERT_EQ(engine->fUnsortedTransparentBatches.back().size(), static_cast<size_t>(batches));
    EXPECT_TRUE(engine->fOpaqueBatches.empty() && engine->fMaterialBatches.empty());
    PushTopCamera(kSize, kSize);
    const uint8_t flags[3] = {RenderEngine::kTransparent | RenderEngine::kUnsortedTransparent, 0, 0};
    const Image frame = Frame(flags);
    WritePNG(frame, "unsorted-transparent");
    EXPECT_EQ(lastCount, 12);
    EXPECT_TRUE(engine->fUnsortedTransparentBatches.back().empty());
    // Over black a quad leaves a s (a = 128/255, s its lit colour); where the
    // red quad, drawn second, lies over the blue one: c = a s + (1 - a) d.
    const double a = 128.0 / 255.0;
    const std::array<double, 3> up{0, 0, 1};
    const double blueLit = LitChannel(1.0f, up), redLit = LitChannel(1.0f, up);
    const auto blue = Pixel(frame, static_cast<int>(ToPixel(-2)), static_cast<int>(ToPixel(-2)));
    const auto red = Pixel(frame, static_cast<int>(ToPixel(2)), static_cast<int>(ToPixel(2)));
    const auto both = Pixel(frame, static_cast<int>(ToPixel(0)), static_cast<int>(ToPixel(0)));
    EXPECT_EQ(blue[0], 0);
    EXPECT_NEAR(blue[2], a * blueLit, 2.0);
    EXPECT_NEAR(red[0], a * redLit, 2.0);
    EXPECT_EQ(red[2], 0);
    EXPECT_NEAR(both[0], a * redLit, 2.0);
    EXPECT_NEAR(both[2], (1 - a) * blue[2], 2.0);
    const auto outside = Pixel(frame, 2, 62);
    EXPECT_EQ(int(outside[0]) + outside[1] + outside[2], 0);
    DropTextures();
}

namespace {

// Six one-texel face images in distinct colours for a skybox record.
struct SkyFaces {
    static constexpr uint8_t kColours[6][3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200},
                                               {200, 200, 0}, {0, 200, 200}, {200, 0, 200}};
    std::array<std::array<uint8_t, 4>, 6> texels{};
    BackgroundData background;

    explicit SkyFaces(Systems* systems)
    {
        background.fType = BackgroundMgr::kSkybox;
        for (int face = 0; face < 6; ++face) {
            texels[face] = {kColours[face][0], kColours[face][1], kColours[face][2], 255};
            auto* texture = new ImageTexture(systems, 100 + face, texels[face].data(), 1, 1, 4, 4, 2, 2, false, false);
            texture->BindAndUpload(true);
            background.fSkyImages[face] = texture;
            for (int c = 0; c < 3; ++c)
                background.fSkyAvgColors[face][c] = kColours[face][c];
        }
    }
    ~SkyFaces()
    {
        for (ImageTexture*& texture : background.fSkyImages) {
            ReleaseImageTexture(texture);
            texture = nullptr;
        }
    }
};

// A second colour target on the frame's framebuffer, filled with grey 50,
// attached and drawn into beside the frame's colour; it checks that a pass
// left it alone and attached again, then takes it off.
struct SecondColourTarget {
    static constexpr uint8_t kGrey = 50;
    FrameBuffer* target;
    ImageTexture* colour = nullptr;
    std::vector<uint8_t> grey = std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize * 4, kGrey);
    ImageTexture second;
    size_t stackDepth = 0;

    SecondColourTarget(Systems* systems, FrameBuffer* frame)
        : target(frame), second(systems, 0, grey.data(), kSize, kSize, 4, kSize * 4, 2, 2, false, false)
    {
        second.BindAndUpload(false);
        EXPECT_NE(second.fGLName, 0u);
        EXPECT_EQ(target->AttachedColorCount(), 1) << "the frame's colour target";
        colour = target->TopColorAttachments()[0];
        target->PushAllAttachments();
        target->AttachColor(&second, 1);
        target->EnableAttachment(1, true);
        target->ApplyDrawBuffers();
        EXPECT_EQ(target->AttachedColorCount(), 2);
        stackDepth = target->fColorAttachments.size();
    }
    // After the pass: the stacks as they were, both targets attached, the
    // second one unchanged.
    void ExpectLeftAlone(const char* pass)
    {
        EXPECT_EQ(target->fColorAttachments.size(), stackDepth) << pass << ": popped what it pushed";
        ASSERT_EQ(target->AttachedColorCount(), 2) << pass;
        EXPECT_EQ(target->TopColorAttachments()[0], colour) << pass;
        EXPECT_EQ(target->TopColorAttachments()[1], &second) << pass;
        GLint attached = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT1,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(static_cast<GLuint>(attached), second.fGLName) << pass << ": attached to GL again";
        std::vector<uint8_t> read(grey.size(), 0);
        glBindTexture(GL_TEXTURE_2D, second.fGLName);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(std::count(read.begin(), read.end(), kGrey), static_cast<long>(read.size()))
            << pass << ": the second target is left alone";
    }
    ~SecondColourTarget()
    {
        target->DetachColor(1);
        target->DropAllAttachments();
        target->ApplyAttachments();
        ReleaseTexture(&second);
    }
};

}  // namespace

TEST_F(FrameTest, ASkyboxShowsTheFaceEachViewRayMeets)
{
    SkyFaces sky(&systems);
    engine->SetBackground(&sky.background);
    const double eye[3] = {0, 0, 0};
    const double bounds[4] = {-1, 1, -1, 1};
    // Draws the skybox for `view` and compares a grid of pixels with the face
    // the pixel's ray meets, found by the manager's own segment test: the ray
    // is the view direction plus the pixel's offsets along the side and up
    // axes, scaled by the half extents the projection has at distance 1.
    auto check = [&](Camera& view, double halfWidth, double halfHeight) {
        // The camera's viewport is the one its draw uses: the whole frame.
        view.fViewport[2] = view.fViewport[3] = kSize;
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        EXPECT_TRUE(engine->DrawSkybox(view));
        EXPECT_EQ(engine->CurrentCamera(), nullptr) << "the camera is popped again";
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
        WritePNG(frame, "skybox");
        const double* v = view.fViewMatrix;
        int compared = 0, matched = 0;
        std::set<std::array<int32_t, 3>> faces;
        for (int y = 2; y < kSize; y += 5)
            for (int x = 2; x < kSize; x += 5) {
                const double sx = ((x + 0.5) / kSize * 2 - 1) * halfWidth, sy = ((y + 0.5) / kSize * 2 - 1) * halfHeight;
                double ray[3];
                for (int c = 0; c < 3; ++c)
                    ray[c] = 10 * (-v[4 * c + 2] + sx * v[4 * c] + sy * v[4 * c + 1]);
                const auto face = engine->GetBackgroundMgr().SkyFaceColor(ray, engine->GetBackgroundMgr().fSkyCube);
                // Rays close to a cube edge may land on the neighbour: skip them.
                double a[3] = {std::abs(ray[0]), std::abs(ray[1]), std::abs(ray[2])};
                std::sort(a, a + 3);
                if (a[2] - a[1] < 0.06 * a[2])
                    continue;
                ++compared;
                faces.insert(face);
                const uint8_t* p = frame.At(x, y);
                matched += (p[0] == face[0] && p[1] == face[1] && p[2] == face[2]) ? 1 : 0;
            }
        EXPECT_GT(compared, 100);
        EXPECT_GE(faces.size(), 2u) << "the view spans an edge of the cube";
        EXPECT_EQ(matched, compared);
    };
    // Perspective views of 90 degrees, looking off the axes.
    const std::array<double, 3> targets[] = {{0.3, 0.2, -1}, {1, 0.4, 0.3}, {-0.5, -1, 0.2}, {0.2, 1, 0.6}};
    const double up[3] = {0, 0, 1};
    const double upY[3] = {0, 1, 0};
    for (const auto& target : targets) {
        SCOPED_TRACE(target[0] * 100 + target[1] * 10 + target[2]);
        Camera view(eye, target.data(), std::abs(target[2]) > 0.9 ? upY : up, 1, 0, 0, bounds, 1, 100, false);
        const double frustum[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0 / 99, -1, 0, 0, -200.0 / 99, 0};
        std::copy(frustum, frustum + 16, view.fProjectionMatrix);
        check(view, 1.0, 1.0);
    }

    // A parallel camera sees the textured cube too, through a fixed 90-degree
    // perspective of aspect 16:9 (half extents 0.5625 and 1 at distance 1)
    // along its view axis, wherever its eye lies; the cube is made once.
    const GLuint vao = engine->GetBackgroundMgr().fSkyboxVAO;
    EXPECT_NE(vao, 0u);
    const double high[3] = {0.3, -0.2, 4};
    const double slanted[3] = {high[0] + 1, high[1] + 0.2, high[2] - 0.9};
    Camera plan(high, slanted, up, 0, 0, 0, bounds, 1, 100, false);
    plan.fViewport[2] = plan.fViewport[3] = kSize;
    const auto ortho = Ortho(-4, 4, -4, 4, 1, 20);
    std::copy(ortho.begin(), ortho.end(), plan.fProjectionMatrix);
    {
        SCOPED_TRACE("parallel");
        check(plan, 0.5625, 1.0);
    }
    const Image parallel = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    EXPECT_EQ(engine->GetBackgroundMgr().fSkyboxVAO, vao);

    // Through the engine's interface with the two further values for its
    // link: the same sky.
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    IRenderEngine& linked = *engine;
    EXPECT_TRUE(linked.DrawSkybox(plan, 7, -3));
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image again = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    EXPECT_EQ(again.pixels, parallel.pixels) << "the link's values leave the sky as it is";

    // Any other background is no skybox.
    sky.background.fType = BackgroundMgr::kGradient;
    EXPECT_FALSE(engine->DrawSkybox(plan));
    engine->SetBackground(nullptr);
}

TEST_F(FrameTest, ASkyboxDrawsIntoTheFramesColourAloneAndRestoresFurtherTargets)
{
    SkyFaces sky(&systems);
    engine->SetBackground(&sky.background);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    FrameBuffer* target = engine->CurrentFrameBuffer();
    ASSERT_NE(target, nullptr);
    const double eye[3] = {0, 0, 0}, toward[3] = {0.3, 0.2, -1}, up[3] = {0, 0, 1};
    const double bounds[4] = {-1, 1, -1, 1};
    Camera view(eye, toward, up, 1, 0, 0, bounds, 1, 100, false);
    view.fViewport[2] = view.fViewport[3] = kSize;
    const double frustum[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0 / 99, -1, 0, 0, -200.0 / 99, 0};
    std::copy(frustum, frustum + 16, view.fProjectionMatrix);
    {
        SecondColourTarget second(&systems, target);
        EXPECT_TRUE(engine->DrawSkybox(view));
        second.ExpectLeftAlone("skybox");
    }
    {
        // Whatever a later level put on colour attachment 0, the sky goes
        // into the colour texture the frame began with.
        SecondColourTarget second(&systems, target);
        target->PushAllAttachments();
        target->AttachColor(&second.second, 0);
        target->ApplyDrawBuffers();
        EXPECT_TRUE(engine->DrawSkybox(view));
        target->DropAllAttachments();
        target->ApplyAttachments();
        second.ExpectLeftAlone("skybox over a replaced colour 0");
    }
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    const uint8_t* centre = frame.At(kSize / 2, kSize / 2);
    const auto face = engine->GetBackgroundMgr().SkyFaceColor(toward, engine->GetBackgroundMgr().fSkyCube);
    EXPECT_EQ((std::array<int32_t, 3>{centre[0], centre[1], centre[2]}), face) << "the sky is in the frame's colour";
    engine->SetBackground(nullptr);
}

TEST_F(FrameTest, TheBackgroundAndTheHorizonDrawIntoTheFramesColourAlone)
{
    BackgroundData solid;
    const double corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        solid.fQuadVars[i][0] = corners[i][0];
        solid.fQuadVars[i][1] = corners[i][1];
    }
    const float colour[3] = {0.8f, 0.2f, 0.4f};
    std::copy(colour, colour + 3, solid.fColor1);
    solid.fType = BackgroundMgr::kSolid;
    BackgroundData horizon;
    horizon.fType = BackgroundMgr::kHorizon;
    std::copy(colour, colour + 3, horizon.fHorizonColorTop1);
    std::copy(colour, colour + 3, horizon.fHorizonColorTop2);
    std::copy(colour, colour + 3, horizon.fHorizonColorBottom1);
    std::copy(colour, colour + 3, horizon.fHorizonColorBottom2);

    // The quad is given in clip space (identity matrices); the horizon wants
    // a perspective camera, level along +y.
    Camera screen;
    screen.fViewport[2] = screen.fViewport[3] = kSize;
    const double eye[3] = {0, 0, 10}, target[3] = {0, 100, 10}, up[3] = {0, 0, 1};
    const double bounds[4] = {-1, 1, -1, 1};
    Camera level(eye, target, up, 1, 7, 0, bounds, 1, 1000, false);
    level.UpdateEyeAndDirection();
    level.fViewport[2] = level.fViewport[3] = kSize;
    struct Case {
        const char* pass;
        BackgroundData* background;
        Camera* camera;
        bool horizonPass;
    };
    for (const Case& c : {Case{"solid background", &solid, &screen, false}, Case{"horizon", &horizon, &level, true}}) {
        engine->SetBackground(c.background);
        engine->PushCamera(c.camera);
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        FrameBuffer* frame = engine->CurrentFrameBuffer();
        ASSERT_NE(frame, nullptr) << c.pass;
        {
            SecondColourTarget second(&systems, frame);
            EXPECT_TRUE(c.horizonPass ? engine->DrawHorizon(*c.camera) : engine->RenderBackground(*c.camera)) << c.pass;
            second.ExpectLeftAlone(c.pass);
        }
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        const Image image = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(Pixel(image, kSize / 3, 2 * kSize / 3)[channel], colour[channel] * 255, 2) << c.pass << " in the frame";
        engine->PopCamera();
        engine->RemoveBackground(c.background);
    }
}

TEST_F(FrameTest, AMaterialBatchShowsItsTextureLitOnItsOutline)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    Material& green = AddMaterial(31, {0, 200, 0, 255}, 255, false);
    AddQuad(1, -2, -1, 1, 3, 0.0, {1, 1, 1, 1}).fSolid[0].fMaterialRecord = &green;
    objects[1].fSolid[0].fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
    Publish();
    // A texture makes the batch an alpha one; this one is opaque.
    for (Batch* batch : Batches()) {
        batch->fHasAlpha = 0;
        batch->fHasMaterial = 1;
    }
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_EQ(engine->fMaterialBatches.size(), 1u);
    PushTopCamera(kSize, kSize);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    WritePNG(frame, "material-batch");
    Expectation expected({0, 0, 0, 255});
    const std::array<double, 3> up{0, 0, 1};
    expected.Paint(-2, -1, 1, 3, {0, LitChannel(200.0f / 255.0f, up), 0, 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "material-batch"));
    EXPECT_EQ(lastCount, 6);
    EXPECT_TRUE(engine->fMaterialBatches.empty());
    DropTextures();
}

// Memory running out while an octree node makes the child an object goes
// into is the engine's memory exception at that step's own line.
TEST_F(FrameTest, MemoryRunningOutWhileANodeMakesAChildIsRaisedAtThatStep)
{
    if (!kAllocationsCounted)
        GTEST_SKIP() << "allocations are not counted in this build";
    AddQuad(1, -2, -2, 2, 2, 0.0, {1, 1, 1, 1});
    Publish();
    ASSERT_FALSE(octree->fRoots.empty());
    OctNode* root = octree->fRoots[0].root;
    ASSERT_EQ(root->fChildren[0], nullptr);
    root->fHasChildren = 1;
    GraphicObject& object = AddQuad(2, -1.5, -1.5, -1, -1, 0.0, {1, 1, 1, 1});
    Mesh& mesh = object.fSolid.at(0);
    InstanceMetaData& instance = object.fInstances.begin()->second;
    const double half[3] = {0.1, 0.1, 0.1};
    OctInsertResult result;
    std::string text;
    gFailNextAllocation = true;
    try {
        root->InsertMesh(mesh, instance, root->fCenter, half, result);
    } catch (const Quorv_MemoryException& e) {
        text = e.what();
    } catch (const std::bad_alloc&) {
        text = "bad_alloc";
    }
    gFailNextAllocation = false;
    EXPECT_EQ(text.rfind("727 in ", 0), 0u) << text;
    root->fHasChildren = 0;
}

// The 2D and material passes bind the colour texture of each material the
// batch still uses, and nothing else: not a material whose count fell to 0
// or has none, not a material's alpha texture.
TEST_F(FrameTest, ABatchBindsTheColourTexturesOfTheMaterialsItStillUses)
{
    Material& used = AddMaterial(61, {0, 200, 0, 255}, 128, true);
    Material& dropped = AddMaterial(62, {200, 0, 0, 255}, 255, false);
    Material& uncounted = AddMaterial(63, {0, 0, 200, 255}, 255, false);
    Batch batch(&systems);
    batch.fMaterialIDs = {{61, {&used, 0}}, {62, {&dropped, 1}}, {63, {&uncounted, 2}}};
    batch.fMaterialUseCounts = {{61, 2}, {62, 0}};
    engine->PushGLState(0, false);
    TextureUnitCompletion done = engine->BindBatchTextures(batch);
    ASSERT_EQ(done.fCount, 1u);
    GLint bound = -1;
    glActiveTexture(GL_TEXTURE0 + done.fUnits[0]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), used.fColorTexture->fGLName);
    ASSERT_EQ(batch.fMaterialUseCounts.count(63), 1u) << "the missing count is looked up at 0";
    EXPECT_EQ(batch.fMaterialUseCounts.at(63), 0);
    done();
    engine->PopGLState(false);
    DropTextures();
}

// A material whose colour comes from its provider tints its texture with the
// object's colour; one without shows the texture as it is.
TEST_F(FrameTest, AProviderColouredMaterialBatchMultipliesItsTextureByTheObjectsColour)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    // (provider colour, quad's x range, green expected)
    struct Case {
        int32_t providerColor;
        double x0, x1;
        float green;
    };
    const Case cases[] = {{0, -3, -1, 200.0f / 255.0f}, {1, 1, 3, 0.5f * 200.0f / 255.0f}};
    uint64_t id = 40;
    for (const Case& c : cases) {
        Material& green = AddMaterial(id, {0, 200, 0, 255}, 255, false);
        green.fProviderColor = c.providerColor;
        AddQuad(id, c.x0, -2, c.x1, 2, 0.0, {0.5f, 0.5f, 0.5f, 1}).fSolid[0].fMaterialRecord = &green;
        objects[id].fSolid[0].fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
        ++id;
    }
    Publish();
    for (Batch* batch : Batches()) {
        batch->fHasAlpha = 0;
        batch->fHasMaterial = 1;
    }
    ASSERT_GE(QueueAll(), 1);
    PushTopCamera(kSize, kSize);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    WritePNG(frame, "provider-colour");
    Expectation expected({0, 0, 0, 255});
    const std::array<double, 3> up{0, 0, 1};
    for (const Case& c : cases)
        expected.Paint(c.x0, -2, c.x1, 2, {0, LitChannel(c.green, up), 0, 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "provider-colour"));
    DropTextures();
}

TEST_F(FrameTest, DeEmphasizedBatchesAndLinesAreDrawnGreyedInTheirSteps)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-3, -3, -0.5}, {-1, 0, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f}).fInstances.begin()->second.fKind = 2;
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f}).fInstances.begin()->second.fKind = 2;
    Publish();
    ASSERT_EQ(QueueAll(), 2);
    ASSERT_EQ(engine->fDeEmphasizedBatches.back().size(), 1u);
    ASSERT_EQ(engine->fDeEmphasizedLineBatches.size(), 1u);
    PushTopCamera(kSize, kSize);
    GLStateMgr& states = *engine->GetGLStateMgr();
    const uint8_t flags[3] = {RenderEngine::kLines | RenderEngine::kTransparent, 0, 0};
    const Image frame = Frame(flags);
    WritePNG(frame, "de-emphasized-batches");
    EXPECT_EQ(lastCount, 36 + 2);
    EXPECT_TRUE(engine->fDeEmphasizedBatches.back().empty());
    EXPECT_TRUE(engine->fDeEmphasizedLineBatches.empty());
    auto sum = [](const std::array<uint8_t, 4>& p) { return int(p[0]) + p[1] + p[2]; };
    EXPECT_GT(sum(Pixel(frame, static_cast<int>(ToPixel(-2)), static_cast<int>(ToPixel(-1.5)))), 0) << "the box";
    EXPECT_GT(sum(Pixel(frame, 32, static_cast<int>(ToPixel(2.05)))), 0) << "the line";
    EXPECT_EQ(sum(Pixel(frame, static_cast<int>(ToPixel(2)), static_cast<int>(ToPixel(-2)))), 0) << "nothing else";
    EXPECT_EQ(sum(Pixel(frame, 32, static_cast<int>(ToPixel(2.05)) + 3)), 0);
    EXPECT_EQ(states.fDepthMask.size(), 1u) << "depth writes popped";
}

TEST(PointBudgetTest, AReducedFrameDrawsAtMostFiveMillionPointsAndEnlargesThemUnderAQuarter)
{
    struct Case {
        uint64_t total;
        bool reduced;
        float fraction;
        int32_t size;
    };
    const Case cases[] = {
        {20000000, true, 0.25f, 1},
        {25000000, true, 0.2f, 2},
        {1000000, true, 1.0f, 1},
        {5000000, true, 1.0f, 1},
        {25000000, false, 1.0f, 1},
        {0, true, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        float fraction = -1;
        int32_t size = -1;
        PointBudget(c.total, c.reduced, fraction, size);
        EXPECT_FLOAT_EQ(fraction, c.fraction);
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(FrameTest, PointBatchesDrawEachPointWhereItProjects)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddPoints(1, {{-2, -2, 0}, {0, 0, 0}, {2, 2, 0}}, {0.2f, 0.9f, 0.4f, 1.0f});
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_EQ(engine->fPointBatches.size(), 1u);
    PushTopCamera(kSize, kSize);
    engine->SetPointSize(3.0);
    const uint8_t flags[3] = {0, RenderEngine::kPoints, 0};
    const Image frame = Frame(flags);
    WritePNG(frame, "point-batch");
    EXPECT_EQ(lastCount, 1) << "one per batch";
    EXPECT_TRUE(engine->fPointBatches.empty());
    auto sum = [](const std::array<uint8_t, 4>& p) { return int(p[0]) + p[1] + p[2]; };
    for (double at : {-2.0, 0.0, 2.0}) {
        const int px = static_cast<int>(ToPixel(at));
        // Without lights points get no ambient share: each shows its own colour.
        const auto p = Pixel(frame, px, px);
        EXPECT_NEAR(p[0], 0.2 * 255, 1.0) << at;
        EXPECT_NEAR(p[1], 0.9 * 255, 1.0) << at;
        EXPECT_NEAR(p[2], 0.4 * 255, 1.0) << at;
        EXPECT_EQ(sum(Pixel(frame, px + 4, px)), 0) << "only a few pixels wide";
    }
    EXPECT_EQ(sum(Pixel(frame, static_cast<int>(ToPixel(-2)), static_cast<int>(ToPixel(2)))), 0);
}

TEST_F(FrameTest, ClippedPointsNextToAClipPlaneFadeToTheSectionColour)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddPoints(1, {{0, 1.5, 0}, {2, -1.5, 0}}, {0.2f, 0.9f, 0.4f, 1.0f});
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    PushTopCamera(kSize, kSize);
    engine->SetPointSize(3.0);
    // Eye-space planes (the camera sits at z = 10): x = -0.01 runs through
    // the first point's column; the other five lie far outside the points.
    camera.fViewClipPlanes = {{1, 0, 0, 0.01f}, {-1, 0, 0, 30}, {0, 1, 0, 30},
                              {0, -1, 0, 30},   {0, 0, 1, 30},  {0, 0, -1, 30}};
    engine->GetSectionCapMgr().fSecondCapColor = {0.9f, 0.1f, 0.7f, 1.0f};
    const uint8_t flags[3] = {0, RenderEngine::kPoints, 0};
    const Image frame = Frame(flags);
    WritePNG(frame, "point-section-fade");
    const auto onPlane = Pixel(frame, static_cast<int>(ToPixel(0)), static_cast<int>(ToPixel(1.5)));
    EXPECT_NEAR(onPlane[0], 0.9 * 255, 12.0) << "the point on the plane takes the section colour";
    EXPECT_NEAR(onPlane[1], 0.1 * 255, 16.0);
    EXPECT_NEAR(onPlane[2], 0.7 * 255, 12.0);
    const auto away = Pixel(frame, static_cast<int>(ToPixel(2)), static_cast<int>(ToPixel(-1.5)));
    EXPECT_NEAR(away[0], 0.2 * 255, 1.0) << "a point far from every plane keeps its own colour";
    EXPECT_NEAR(away[1], 0.9 * 255, 1.0);
    EXPECT_NEAR(away[2], 0.4 * 255, 1.0);
}

TEST_F(FrameTest, TheTopBatchFilterDecidesWhichOpaqueAndLineBatchesAreDrawn)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    auto sum = [](const std::array<uint8_t, 4>& p) { return int(p[0]) + p[1] + p[2]; };
    const int boxX = static_cast<int>(ToPixel(0.5)), boxY = static_cast<int>(ToPixel(-0.5));
    const int lineX = static_cast<int>(ToPixel(-2.5)), lineY = static_cast<int>(ToPixel(2.05));
    struct Case {
        const char* name;
        std::function<bool(const Batch&)> filter;
        int64_t count;
        bool box, line;
    };
    const Case cases[] = {
        {"none", [](const Batch&) { return false; }, 0, false, false},
        {"lines only", [](const Batch& b) { return b.fMeshKind != 0; }, 2, false, true},
        {"solids only", [](const Batch& b) { return b.fMeshKind == 0; }, 36, true, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(QueueAll(), 2) << c.name;
        engine->PushBatchFilter(c.filter);
        const uint8_t flags[3] = {RenderEngine::kOpaque | RenderEngine::kLines, 0, 0};
        const Image frame = Frame(flags);
        engine->PopBatchFilter();
        EXPECT_EQ(lastCount, c.count) << c.name;
        EXPECT_EQ(sum(Pixel(frame, boxX, boxY)) > 0, c.box) << c.name;
        EXPECT_EQ(sum(Pixel(frame, lineX, lineY)) > 0, c.line) << c.name;
        EXPECT_TRUE(engine->fOpaqueBatches.empty() && engine->fLineBatches.empty()) << c.name;
    }
}

// The plain and the line pass make their program current and start the
// texture units from the first before they draw their first batch.
TEST_F(FrameTest, ThePlainAndLinePassesTakeTheirProgramAndTheFirstUnitBeforeDrawing)
{
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    RenderEngine& e = *engine;
    ASSERT_EQ(QueueAll(), 2);
    struct Seen {
        int32_t kind;
        std::shared_ptr<ShaderProgram> program;
        int32_t units;
    };
    std::vector<Seen> seen;
    e.PushBatchFilter([&](const Batch& batch) {
        seen.push_back({batch.fMeshKind, e.ActiveProgram(), e.TextureUnitsInUse()});
        e.ReserveTextureUnits(3);  // a pass that leaves units taken
        return true;
    });
    const uint8_t flags[3] = {RenderEngine::kOpaque | RenderEngine::kLines, 0, 0};
    Frame(flags);
    e.PopBatchFilter();
    const std::shared_ptr<ShaderProgram> lineProgram = e.GetShaderMgr()->ProgramAt(ShaderMgr::kLineEntry);
    bool lineSeen = false;
    for (const Seen& s : seen) {
        if (s.kind == 0)
            continue;
        lineSeen = true;
        EXPECT_EQ(s.program, lineProgram) << "the line program is current before the first line batch";
        EXPECT_EQ(s.units, 0) << "the line pass starts from the first unit";
    }
    EXPECT_TRUE(lineSeen);
}

TEST_F(FrameTest, AnAllocationFailureInABatchPassIsReportedWithThatPassesPosition)
{
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    using Queue = std::vector<Batch*>;
    auto clearQueues = [&] {
        for (Queue* q : {&engine->fOpaqueBatches, &engine->fLineBatches, &engine->fMaterialBatches,
                         &engine->fPointBatches, &engine->fDeEmphasizedLineBatches, &engine->fDeEmphasizedBatches.back()})
            q->clear();
    };
    struct Case {
        const char* pass;
        Queue* (*queue)(RenderEngine&);  // where the solid or the line batch goes; null: where it was queued
        bool lineBatch;
        uint8_t flags[3];
        int line;
    };
    const Case cases[] = {
        {"plain", nullptr, false, {RenderEngine::kOpaque, 0, 0}, 4757},
        {"material", [](RenderEngine& e) { return &e.fMaterialBatches; }, false, {RenderEngine::kOpaque, 0, 0}, 5113},
        {"point", [](RenderEngine& e) { return &e.fPointBatches; }, false, {0, RenderEngine::kPoints, 0}, 4902},
        {"line", nullptr, true, {RenderEngine::kLines, 0, 0}, 5314},
        {"de-emphasized line", [](RenderEngine& e) { return &e.fDeEmphasizedLineBatches; }, true,
         {RenderEngine::kLines, 0, 0}, 5444},
        {"de-emphasized", [](RenderEngine& e) { return &e.fDeEmphasizedBatches.back(); }, false,
         {RenderEngine::kTransparent, 0, 0}, 5209},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(QueueAll(), 2) << c.pass;
        Batch* solid = engine->fOpaqueBatches.at(0);
        Batch* line = engine->fLineBatches.at(0);
        if (c.queue != nullptr) {
            clearQueues();
            c.queue(*engine)->push_back(c.lineBatch ? line : solid);
        } else {
            (c.lineBatch ? engine->fOpaqueBatches : engine->fLineBatches).clear();
        }
        // The pass asks the filter about its batch: the ask runs out of memory.
        engine->PushBatchFilter([](const Batch&) -> bool { throw std::bad_alloc(); });
        std::string text;
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        try {
            engine->Render(c.flags);
        } catch (const Quorv_MemoryException& e) {
            text = e.what();
        }
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        engine->PopBatchFilter();
        clearQueues();
        EXPECT_EQ(text, std::to_string(c.line) + " in renderengine issued an out of memory exception") << c.pass;
    }
    // The sorted transparent pass asks the geometry filter about its items.
    Mesh translucent;
    DrawList2DData item;
    item.fMesh = &translucent;
    engine->fTransparentDrawList.back().push_back(item);
    engine->PushGeometryFilter([](const Mesh&) -> bool { throw std::bad_alloc(); });
    std::string text;
    try {
        engine->RenderTransparentObjects(false, true);
    } catch (const Quorv_MemoryException& e) {
        text = e.what();
    }
    engine->PopGeometryFilter();
    engine->fTransparentDrawList.back().clear();
    EXPECT_EQ(text, "1681 in renderengine issued an out of memory exception");
    // The object passes ask the geometry filter about their records.
    struct ObjectCase {
        const char* pass;
        uint16_t queueFlags;
        int32_t kind;  // of the box's instance: 2 makes it de-emphasized
        void (*draw)(RenderEngine&);
        int line;
    };
    const ObjectCase objectCases[] = {
        {"opaque objects", 0x0001, 0, [](RenderEngine& e) { e.RenderObjects_Forward(); }, 1386},
        {"line objects", 0x0004, 0, [](RenderEngine& e) { e.RenderLineGeometry(false); }, 2905},
        {"de-emphasized objects", 0x0001, 2, [](RenderEngine& e) { e.RenderDeEmphasizedGeometry(); }, 2819},
    };
    for (const ObjectCase& c : objectCases) {
        objects.begin()->second.fInstances.begin()->second.fKind = c.kind;
        ASSERT_GE(QueueAllGeometry(c.queueFlags), 1) << c.pass;
        engine->PushGeometryFilter([](const Mesh&) -> bool { throw std::bad_alloc(); });
        std::string objectText;
        try {
            c.draw(*engine);
        } catch (const Quorv_MemoryException& e) {
            objectText = e.what();
        }
        engine->PopGeometryFilter();
        engine->fGeometryByKey.clear();
        engine->fGeometryItems.clear();
        engine->fDeEmphasizedTransparentDrawList.back().clear();
        EXPECT_EQ(objectText, std::to_string(c.line) + " in renderengine issued an out of memory exception") << c.pass;
    }
}

// The guarded multi-draw issues the GL call only for a non-empty range list.
TEST_F(FrameTest, TheGuardedMultiDrawIssuesNothingForNoRanges)
{
    const GLsizei counts[1] = {0};
    const void* offsets[1] = {nullptr};
    for (const GLsizei drawCount : {0, 1}) {
        GL::frameStats = GL::FrameStats{};
        GL::logGLCalls = true;
        RenderEngine::MultiDrawElementsIfAny(GL::PrimitiveMode::TRIANGLES, counts, GL::IndexType::UNSIGNED_INT,
                                             offsets, drawCount);
        GL::logGLCalls = false;
        const std::vector<GL::CallStreamEntry> stream = GL::frameStats.callStream;
        GL::frameStats = GL::FrameStats{};
        const bool drew = std::any_of(stream.begin(), stream.end(), [](const GL::CallStreamEntry& e) {
            return e.name.find("MultiDrawElements") != std::string::npos;
        });
        EXPECT_EQ(drew, drawCount != 0) << drawCount;
    }
}

TEST_F(FrameTest, WithoutAGroundPlaneTheGroundShadowGroupIsEmptyAndTheGroupsStillMatch)
{
    PushTopCamera(kSize, kSize);
    EXPECT_TRUE(engine->RenderGroundShadows()) << "statistics off";
    GL::frameStats = GL::FrameStats{};
    GL::logGLCalls = true;
    EXPECT_TRUE(engine->RenderGroundShadows()) << "statistics on";
    GL::logGLCalls = false;
    const GL::FrameStats stats = GL::frameStats;
    GL::frameStats = GL::FrameStats{};
    ASSERT_EQ(stats.callStream.size(), 1u);
    EXPECT_EQ(stats.callStream[0].name, "Group Ground Shadows");
    EXPECT_EQ(stats.groupDepth, 1);
}

TEST_F(FrameTest, OnlyOnTheOneVendorAreLineBatchesGivenTheCameraUniformsAgainEachBatch)
{
    AddLines(1, {{-3, 0.05, 3, 0.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    const std::shared_ptr<ShaderProgram> program = engine->GetShaderMgr()->ProgramAt(459);
    ASSERT_NE(program, nullptr);
    struct Case {
        int32_t vendor;
        uint64_t projectionUploads;
    };
    for (const Case& c : {Case{0, 1u}, Case{1, 1u}, Case{2, 2u}, Case{3, 1u}}) {
        engine->SetGPUVendor(c.vendor);
        ASSERT_EQ(QueueAll(), 1);
        const uint8_t flags[3] = {RenderEngine::kLines, 0, 0};
        const Image frame = Frame(flags);
        EXPECT_EQ(lastCount, 2) << c.vendor;
        ExpectTheLineAt005(frame);
        EXPECT_EQ(program->Entry(u_Proj)->fSetCount, c.projectionUploads) << c.vendor;
    }
}

TEST_F(FrameTest, GroundShadowsClampDepthInTheOpaqueAndPointStepsOnly)
{
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    AddPoints(3, {{-2, -2, 0}}, {0.2f, 0.9f, 0.4f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ShadowMgr& shadows = engine->GetShadowMgr();
    // The filter sees each batch inside its pass: it notes the GL state there
    // and lets nothing draw.
    std::map<int32_t, bool> clamped, shadowBlend;
    engine->PushBatchFilter([&](const Batch& batch) {
        clamped[batch.fMeshKind] = glIsEnabled(GL_DEPTH_CLAMP) != 0;
        shadowBlend[batch.fMeshKind] = glIsEnabledi(GL_BLEND, 1) != 0;
        return false;
    });
    struct Case {
        int32_t mode;
        bool clamp, blendOnAttachment1;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{2, true, false}}) {
        clamped.clear();
        shadowBlend.clear();
        ASSERT_EQ(QueueAll(), 3) << c.mode;
        shadows.fShadowMode = c.mode;
        glEnablei(GL_BLEND, 1);
        const uint8_t flags[3] = {RenderEngine::kOpaque | RenderEngine::kLines, RenderEngine::kPoints, 0};
        shadows.fAutotunePBOFilled = false;
        Frame(flags);
        EXPECT_EQ(shadows.fAutotunePBOFilled, c.mode != 0) << "a shadowed frame has written the autotune target";
        shadows.fShadowMode = 0;
        ASSERT_EQ(clamped.size(), 3u) << c.mode;
        EXPECT_EQ(clamped[0], c.clamp) << "solids, mode " << c.mode;
        EXPECT_EQ(clamped[3], c.clamp) << "points, mode " << c.mode;
        EXPECT_FALSE(clamped[1]) << "lines, mode " << c.mode;
        EXPECT_EQ(shadowBlend[0], c.blendOnAttachment1) << c.mode;
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_CLAMP)) << c.mode;
    }
    // A shadow-map pass writes no autotune record.
    ASSERT_EQ(QueueAll(), 3);
    shadows.fShadowMode = 1;
    shadows.fGeneratingShadowMaps = true;
    shadows.fAutotunePBOFilled = false;
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    Frame(opaque);
    EXPECT_FALSE(shadows.fAutotunePBOFilled);
    shadows.fGeneratingShadowMaps = false;
    shadows.fShadowMode = 0;
    engine->ClearRenderQueues();
    engine->PopBatchFilter();
    glDisablei(GL_BLEND, 1);
}

TEST_F(FrameTest, AShadowedFrameDrawsItsLinesWithoutTheShadowDataAttachment)
{
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ShadowMgr& shadows = engine->GetShadowMgr();
    std::map<int32_t, GLint> drawBuffer1;
    engine->PushBatchFilter([&](const Batch& batch) {
        GLint buffer = -1;
        glGetIntegerv(GL_DRAW_BUFFER1, &buffer);
        drawBuffer1[batch.fMeshKind] = buffer;
        return true;
    });
    for (int32_t mode : {0, 1}) {
        drawBuffer1.clear();
        ASSERT_EQ(QueueAll(), 2) << mode;
        shadows.fShadowMode = mode;
        shadows.fAutotuneState = mode;  // the lit passes write the autotune data
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0x0001, true);
        GLint before = -1;
        glGetIntegerv(GL_DRAW_BUFFER1, &before);
        const uint8_t flags[3] = {RenderEngine::kOpaque | RenderEngine::kLines, 0, 0};
        engine->Render(flags);
        GLint after = -1;
        glGetIntegerv(GL_DRAW_BUFFER1, &after);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        shadows.fShadowMode = 0;
        shadows.fAutotuneState = 0;
        ASSERT_EQ(drawBuffer1.size(), 2u) << mode;
        if (mode == 0) {
            EXPECT_EQ(drawBuffer1[1], drawBuffer1[0]) << "nothing switched without shadows";
            continue;
        }
        EXPECT_EQ(before, GL_COLOR_ATTACHMENT1) << "the frame collects shadow data";
        EXPECT_EQ(drawBuffer1[0], GL_COLOR_ATTACHMENT1) << "solids write shadow data";
        EXPECT_EQ(drawBuffer1[1], GL_NONE) << "lines do not";
        EXPECT_EQ(after, GL_COLOR_ATTACHMENT1) << "switched back on after the lines";
    }
    engine->PopBatchFilter();
}

TEST_F(FrameTest, ThePlanPassGivesTheShadowMapsTheUnitsAfterItsFourSharedOnes)
{
    AddPlanarFill(1, -3, -1, 2, 2.5, {0.9f, 0.5f, 0.1f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ShadowMgr& shadows = engine->GetShadowMgr();
    struct Case {
        int32_t mode;
        int32_t firstShadowUnit;
    };
    for (const Case& c : {Case{0, -1}, Case{1, 4}}) {
        ASSERT_EQ(QueueAll(), 1) << c.mode;
        shadows.fFirstAtlasUnit = 99;
        shadows.fShadowMode = shadows.fAutotuneState = c.mode;  // as a regeneration publishes them
        shadows.fAtlasTextures.assign(2, nullptr);  // only counted when units are handed out
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0x4000, true);
        const uint8_t plan[3] = {RenderEngine::kPlanar, RenderEngine::kHiddenLine, 0};
        EXPECT_EQ(engine->Render(plan), 6) << c.mode;
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        shadows.fShadowMode = shadows.fAutotuneState = 0;
        shadows.fAtlasTextures.clear();
        EXPECT_EQ(shadows.fFirstAtlasUnit, c.firstShadowUnit) << c.mode;
    }
}

TEST_F(FrameTest, APlanBatchIsDrawnOverTheFrameInItsFillColour)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddPlanarFill(1, -3, -1, 2, 2.5, {0.9f, 0.5f, 0.1f, 1.0f});
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_EQ(engine->PlanarQueue(2).size(), 1u);
    PushTopCamera(kSize, kSize);
    // A plan frame clears depth to 0: stacking depths pass GL_GEQUAL.
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0x4000, true);
    const uint8_t plan[3] = {RenderEngine::kPlanar, RenderEngine::kHiddenLine, 0};
    EXPECT_EQ(engine->Render(plan), 6);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(frame, "plan-batch");
    Expectation expected({0, 0, 0, 255});
    expected.Paint(-3, -1, 2, 2.5, {Byte(0.9f), Byte(0.5f), Byte(0.1f), 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "plan-batch"));
    EXPECT_TRUE(engine->PlanarQueue(2).empty());
    EXPECT_EQ(engine->PlanarProgramId(true), 21);
    EXPECT_EQ(engine->PlanarProgramId(false), 22);
    engine->PushDepthRender(true);
    EXPECT_EQ(engine->PlanarProgramId(false), 23);
    engine->PopDepthRender();
    EXPECT_EQ(engine->SetPlanarDimming(1.5f), 1.0f);
    EXPECT_EQ(engine->SetPlanarDimming(-0.5f), 0.0f);
}

TEST(TransparentOrderTest, FarFirstWithNearlyEqualDepthsDecidedByOrderValue)
{
    DrawList2DData a, b;
    a.fDepth = -10, b.fDepth = -5;
    a.fStackingValue = 2, b.fStackingValue = 1;
    EXPECT_TRUE(TransparentOrder(a, b, false)) << "farther (more negative view depth) first";
    EXPECT_FALSE(TransparentOrder(b, a, false));
    b.fDepth = -10 + 5e-7;
    EXPECT_TRUE(TransparentOrder(b, a, false)) << "depths within 1e-6: the lower order value first";
    EXPECT_FALSE(TransparentOrder(a, b, false));
    b.fDepth = -5;
    EXPECT_TRUE(TransparentOrder(b, a, true)) << "hidden-line: order value only";
}

TEST_F(FrameTest, StackedTransparentObjectsBlendFarthestFirstWhateverTheirQueueOrder)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    // Red lies nearer (z = 0.5) than blue (z = 0); both half opaque, with a
    // negative drawing order: stacked items, drawn as lit meshes.
    AddQuad(1, -1, -1, 3, 3, 0.5, {1.0f, 0.0f, 0.0f, 0.5f});
    AddQuad(2, -3, -3, 1, 1, 0.0, {0.0f, 0.0f, 1.0f, 0.5f});
    for (auto& [id, object] : objects)
        object.fInstances.begin()->second.fDrawOrder = -100;
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0001), 2);
    ASSERT_EQ(engine->fTransparentDrawList.back().size(), 2u);
    EXPECT_LT(engine->fTransparentDrawList.back()[0].fStackingValue, 0.0f);
    EXPECT_EQ(engine->fTransparentDrawList.back()[0].fMesh, &objects[1].fSolid[0]) << "queued red first";
    const uint8_t flags[3] = {RenderEngine::kTransparent | RenderEngine::kUnsortedTransparent, 0, 0};
    const Image frame = Frame(flags);
    WritePNG(frame, "stacked-transparent");
    EXPECT_EQ(lastCount, 12);
    EXPECT_TRUE(engine->fTransparentDrawList.back().empty());
    const double a = std::round(0.5 * 255) / 255;  // the stored opacity
    const std::array<double, 3> up{0, 0, 1};
    const double lit = LitChannel(1.0f, up);
    const auto blue = Pixel(frame, static_cast<int>(ToPixel(-2)), static_cast<int>(ToPixel(-2)));
    const auto red = Pixel(frame, static_cast<int>(ToPixel(2)), static_cast<int>(ToPixel(2)));
    const auto both = Pixel(frame, static_cast<int>(ToPixel(0)), static_cast<int>(ToPixel(0)));
    EXPECT_NEAR(blue[2], a * lit, 2.0);
    EXPECT_NEAR(red[0], a * lit, 2.0);
    // Blue first, then red over it: c = a s + (1 - a) d.
    EXPECT_NEAR(both[0], a * lit, 2.0);
    EXPECT_NEAR(both[2], (1 - a) * blue[2], 2.0);

    // Without the unsorted flag stacked items leave the queue undrawn.
    ASSERT_EQ(QueueAllGeometry(0x0001), 2);
    const uint8_t sortedOnly[3] = {RenderEngine::kTransparent, 0, 0};
    const Image none = Frame(sortedOnly);
    EXPECT_EQ(lastCount, 0);
    EXPECT_TRUE(engine->fTransparentDrawList.back().empty());
    EXPECT_EQ(Pixel(none, static_cast<int>(ToPixel(0)), static_cast<int>(ToPixel(0)))[0], 0);
}

// A stacked item between two 2D items is blended once per pass, also
// while the render keeps its queues.
TEST_F(FrameTest, AStackedItemBetweenTwo2DItemsIsDrawnOnceWhileTheQueuesAreKept)
{
    AddQuad(1, -3, -3, 3, 3, 0.0, {1.0f, 0.0f, 0.0f, 0.5f});
    AddQuad(2, -3, -3, 3, 3, 0.25, {0.0f, 1.0f, 0.0f, 0.5f});
    AddQuad(3, -3, -3, 3, 3, 0.5, {0.0f, 0.0f, 1.0f, 0.5f});
    Publish();
    PushTopCamera(kSize, kSize);
    auto drawn = [&](bool clear) {
        EXPECT_EQ(QueueAllGeometry(0x0001), 3);
        std::vector<DrawList2DData>& top = engine->fTransparentDrawList.back();
        EXPECT_EQ(top.size(), 3u);
        // The far and the near quad become 2D items (order values 1 and 2).
        for (DrawList2DData& item : top)
            if (item.fMesh == &objects[1].fSolid[0])
                item.fStackingValue = 1;
            else if (item.fMesh == &objects[3].fSolid[0])
                item.fStackingValue = 2;
        engine->PushQueueClearing(clear);
        const int64_t before = engine->DrawnElements();
        engine->RenderTransparentObjects(false, true);
        const int64_t count = engine->DrawnElements() - before;
        engine->PopQueueClearing();
        EXPECT_TRUE(engine->fTransparentDrawList.back().empty());
        return count;
    };
    const int64_t cleared = drawn(true);
    EXPECT_GE(cleared, 6) << "the stacked quad's indices";
    EXPECT_EQ(drawn(false), cleared) << "the kept queues draw the stacked quad no more often";
    engine->PopCamera();
}

// Two stacked items whose shadow modes differ but choose the same program:
// the second set-up keeps the units of the first and reserves after them.
TEST_F(FrameTest, StackedItemsOfOneProgramKeepTheUnitsReservedBeforeThem)
{
    AddQuad(1, -1, -1, 3, 3, 0.5, {1.0f, 0.0f, 0.0f, 0.5f});
    AddQuad(2, -3, -3, 1, 1, 0.0, {0.0f, 0.0f, 1.0f, 0.5f});
    for (auto& [id, object] : objects)
        object.fInstances.begin()->second.fDrawOrder = -100;
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0001), 2);
    Mesh& blue = objects[2].fSolid[0];
    blue.fFlags |= 0x400;  // takes no shadows: mode 0 against the red one's 1
    ShadowMgr& shadows = engine->GetShadowMgr();
    const int32_t mode = shadows.fShadowMode;
    shadows.fShadowMode = 1;
    ASSERT_EQ(engine->SelectForwardProgram(0, false, 18), engine->SelectForwardProgram(1, false, 18))
        << "without lights both modes take one program";
    engine->RenderTransparentObjects(false, true);
    EXPECT_TRUE(engine->fTransparentDrawList.back().empty());
    // The first set-up took units 0 (object) and 1 (alpha).
    EXPECT_EQ(engine->ObjectTextureUnit(), 2);
    shadows.fShadowMode = mode;
    blue.fFlags &= ~0x400;
    engine->PopCamera();
}

TEST_F(FrameTest, AStackedItemWithoutItsProgramIsReportedAsTheForwardStep)
{
    AddQuad(1, -1, -1, 3, 3, 0.5, {1.0f, 0.0f, 0.0f, 0.5f});
    for (auto& [id, object] : objects)
        object.fInstances.begin()->second.fDrawOrder = -100;
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0001), 1);
    ASSERT_LT(engine->fTransparentDrawList.back()[0].fStackingValue, 0.0f);
    // Neither half of the lit programs exists: the stacked item has no program.
    engine->GetShaderMgr()->ReleaseDefaultLightingPrograms();
    engine->GetShaderMgr()->ReleaseLightPrograms();
    LogCapture log;
    engine->RenderTransparentObjects(false, true);
    EXPECT_NE(log.Text().find("Shader failed to load, part of rendering will fail"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("Quorv::RenderEngine::RenderTransparentObjects_Forward#1702"), std::string::npos)
        << log.Text();
    // Also when no program is current: the missing one is still reported,
    // and nothing is uploaded through it.
    ASSERT_EQ(QueueAllGeometry(0x0001), 1);
    engine->SetActiveProgram(nullptr);
    LogCapture again;
    engine->RenderTransparentObjects(false, true);
    EXPECT_NE(again.Text().find("Shader failed to load, part of rendering will fail"), std::string::npos)
        << again.Text();
    EXPECT_EQ(engine->ActiveProgram(), nullptr);
    engine->PopCamera();
}

// The names of every glDeleteBuffers call made while installed, one list per
// call; the calls go on to GL.
struct DeletedBuffers {
    DeletedBuffers()
    {
        calls.clear();
        real = __glewDeleteBuffers;
        __glewDeleteBuffers = &Record;
    }
    ~DeletedBuffers() { __glewDeleteBuffers = real; }
    static void GLAPIENTRY Record(GLsizei n, const GLuint* names)
    {
        calls.emplace_back(names, names + n);
        real(n, names);
    }
    static inline std::vector<std::vector<GLuint>> calls;
    static inline PFNGLDELETEBUFFERSPROC real = nullptr;
};


TEST_F(FrameTest, AnAllocationFailureInThePostProcessingPassBecomesTheEnginesMemoryException)
{
    if (!kAllocationsCounted)
        GTEST_SKIP() << "allocations are not replaced under AddressSanitizer";
    ASSERT_NO_FATAL_FAILURE(OpenEdgedBoxFrame());
    std::string text;
    gFailNextAllocation = true;
    try {
        engine->RenderPostProcessing(true, false, false);
    } catch (const Quorv_MemoryException& e) {
        text = e.what();
    }
    gFailNextAllocation = false;
    EXPECT_EQ(text, "594 in postprocessmgr issued an out of memory exception");
}

// The colour attachments 1 and 3 of the framebuffer at each glUseProgram
// made while installed; the calls go on to GL.
struct AttachmentsAtUse {
    AttachmentsAtUse()
    {
        seen.clear();
        real = __glewUseProgram;
        __glewUseProgram = &Record;
    }
    ~AttachmentsAtUse() { __glewUseProgram = real; }
    static GLint Name(GLenum attachment)
    {
        GLint type = GL_NONE, name = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_TEXTURE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }
    static void GLAPIENTRY Record(GLuint program)
    {
        seen.push_back({Name(GL_COLOR_ATTACHMENT1), Name(GL_COLOR_ATTACHMENT3)});
        real(program);
    }
    static inline std::vector<std::array<GLint, 2>> seen;
    static inline PFNGLUSEPROGRAMPROC real = nullptr;
};

// The effects write colour attachment 0 alone: what the frame had on its other
// colour attachments is off while they draw and back on after them.
TEST_F(FrameTest, TheEffectsDetachTheFramesOtherColourAttachmentsWhileTheyDraw)
{
    ASSERT_NO_FATAL_FAILURE(OpenEdgedBoxFrame());
    ImageTexture one(&systems), three(&systems);
    for (ImageTexture* texture : {&one, &three}) {
        texture->fWidth = texture->fHeight = kSize;
        glGenTextures(1, &texture->fGLName);
        glBindTexture(GL_TEXTURE_2D, texture->fGLName);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    FrameBuffer& frame = *engine->MainFrameBuffer();
    frame.AttachColor(&one, 1);
    frame.AttachColor(&three, 3);
    ASSERT_EQ(AttachmentsAtUse::Name(GL_COLOR_ATTACHMENT1), static_cast<GLint>(one.fGLName));
    {
        AttachmentsAtUse uses;
        engine->RenderPostProcessing(true, false, false);
    }
    ASSERT_FALSE(AttachmentsAtUse::seen.empty()) << "the edge programs were made current";
    for (const auto& at : AttachmentsAtUse::seen) {
        EXPECT_EQ(at[0], 0) << "colour attachment 1";
        EXPECT_EQ(at[1], 0) << "colour attachment 3";
    }
    EXPECT_EQ(AttachmentsAtUse::Name(GL_COLOR_ATTACHMENT1), static_cast<GLint>(one.fGLName));
    EXPECT_EQ(AttachmentsAtUse::Name(GL_COLOR_ATTACHMENT3), static_cast<GLint>(three.fGLName));
    frame.DetachAll();
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    for (ImageTexture* texture : {&one, &three})
        glDeleteTextures(1, &texture->fGLName);
    engine->SetEdges(false, 70, 1);
}

TEST_F(FrameTest, TheEdgeEffectDarkensOnlyTheSilhouetteOfABox)
{
    const float clear[4] = {1, 1, 1, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    ASSERT_EQ(QueueAll(), 1);
    const Image plain = Frame(opaque);
    ASSERT_TRUE(engine->SetEdges(true, 70, 1)) << "the headless context offers the normals target";
    ASSERT_EQ(QueueAll(), 1);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    engine->Render(opaque);
    engine->RenderPostProcessing(true, false, false);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image edged = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(edged, "edges");
    // A pixel changed only within 1.5 pixels of the box's projected outline,
    // and most pixels along the outline changed (darkened).
    const double x0 = ToPixel(-1), x1 = ToPixel(2), y0 = ToPixel(-2), y1 = ToPixel(1);
    int outline = 0, darkened = 0, strays = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double dx = std::max({x0 - cx, cx - x1, 0.0}), dy = std::max({y0 - cy, cy - y1, 0.0});
            const double outside = std::hypot(dx, dy);
            const double inside = std::min({cx - x0, x1 - cx, cy - y0, y1 - cy});
            const double distance = outside > 0 ? outside : inside;
            const uint8_t* a = plain.At(x, y);
            const uint8_t* b = edged.At(x, y);
            const bool changed = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            if (distance > 1.5)
                strays += changed ? 1 : 0;
            else if (distance < 0.75) {
                ++outline;
                darkened += (b[0] + b[1] + b[2] < a[0] + a[1] + a[2]) ? 1 : 0;
            }
        }
    EXPECT_EQ(strays, 0) << "nothing away from the silhouette changes";
    EXPECT_GT(outline, 100);
    EXPECT_GT(darkened, outline * 3 / 4);
    EXPECT_EQ(engine->GetGLStateMgr()->fViewport.size(), 1u);

    // The pass leaves the frame's framebuffer with the attachments it had,
    // also where they differ from what the frame set up.
    {
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        engine->Render(opaque);
        FrameBuffer& target = *engine->CurrentFrameBuffer();
        target.DetachColor(2);
        const auto colours = target.TopColorAttachments();
        const auto buffers = target.TopDrawBuffers();
        const size_t levels = target.fDepthAttachments.size();
        engine->RenderPostProcessing(true, false, false);
        GLint third = -1;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT2,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &third);
        EXPECT_EQ(third, 0) << "what was not attached before is not attached after";
        EXPECT_EQ(target.TopColorAttachments(), colours);
        EXPECT_EQ(target.TopDrawBuffers(), buffers);
        EXPECT_EQ(target.fDepthAttachments.size(), levels);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
    }

    // The edge mask is sampled nearest.
    {
        GLint minFilter = 0, magFilter = 0;
        glBindTexture(GL_TEXTURE_2D, engine->GetPostProcessMgr().fEdgeTexture->fGLName);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(minFilter, GL_NEAREST);
        EXPECT_EQ(magFilter, GL_NEAREST);
    }
    // The effects draw over the full-screen quad; the edge lines over their
    // own quad, the target inset by one pixel: (x, y, u, v) per corner.
    auto storedQuad = [](GLuint buffer, float stored[16]) {
        GLint bytes = 0;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, 16 * sizeof(float), stored);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return bytes;
    };
    {
        const PostProcessMgr& post = engine->GetPostProcessMgr();
        const float w = static_cast<float>(kSize), h = static_cast<float>(kSize);
        const float inset[16] = {2 / w - 1, 2 / h - 1, 1 / w, 1 / h, 1 - 2 / w, 2 / h - 1, 1 - 1 / w, 1 / h,
                                 2 / w - 1, 1 - 2 / h, 1 / w, 1 - 1 / h, 1 - 2 / w, 1 - 2 / h, 1 - 1 / w, 1 - 1 / h};
        const float full[16] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
        ASSERT_NE(post.fEdgeQuadVBO, 0u);
        ASSERT_NE(post.fQuadVBO, post.fEdgeQuadVBO) << "two quads";
        float stored[16] = {};
        EXPECT_EQ(storedQuad(post.fEdgeQuadVBO, stored), 64);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(stored[i], inset[i]) << "edge quad " << i;
        EXPECT_EQ(storedQuad(post.fQuadVBO, stored), 64);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(stored[i], full[i]) << "full-screen quad " << i;
        EXPECT_EQ(post.fEdgeQuadSize[0], kSize);
        EXPECT_EQ(post.fEdgeQuadSize[1], kSize);
    }

    // A new frame size leaves the edge quad alone until the edge step draws
    // at that size: then it is built again, in its own buffer.
    const GLuint quad = engine->GetPostProcessMgr().fEdgeQuadVBO;
    const GLuint fullScreen = engine->GetPostProcessMgr().fQuadVBO;
    ASSERT_NE(quad, 0u);
    engine->SetClientFBO(0, 0, 0, kSize / 2, kSize / 2);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    EXPECT_EQ(engine->GetPostProcessMgr().fEdgeQuadSize[0], kSize) << "a resize alone does not rebuild it";
    EXPECT_EQ(glIsBuffer(quad), GL_TRUE);
    engine->Render(opaque);
    engine->RenderPostProcessing(true, false, false);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    {
        const PostProcessMgr& post = engine->GetPostProcessMgr();
        EXPECT_EQ(post.fEdgeQuadVBO, quad);
        EXPECT_EQ(post.fEdgeQuadSize[0], kSize / 2);
        EXPECT_EQ(post.fEdgeQuadSize[1], kSize / 2);
        const float w = static_cast<float>(kSize / 2), h = static_cast<float>(kSize / 2);
        const float inset[16] = {2 / w - 1, 2 / h - 1, 1 / w, 1 / h, 1 - 2 / w, 2 / h - 1, 1 - 1 / w, 1 / h,
                                 2 / w - 1, 1 - 2 / h, 1 / w, 1 - 1 / h, 1 - 2 / w, 1 - 2 / h, 1 - 1 / w, 1 - 1 / h};
        float stored[16] = {};
        EXPECT_EQ(storedQuad(post.fEdgeQuadVBO, stored), 64);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(stored[i], inset[i]) << "edge quad at the new size " << i;
        EXPECT_EQ(post.fQuadVBO, fullScreen);
    }
    EXPECT_EQ(glIsBuffer(fullScreen), GL_TRUE);
    engine->SetEdges(false, 70, 1);
}

TEST_F(FrameTest, TheFilterSmoothsOnlyTheOutlineOfABoxAndKeepsTheRest)
{
    const float clear[4] = {1, 1, 1, 1};
    engine->SetClearColor(clear);
    // A box with slanted sides (a rotated view) gives stair-stepped edges.
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    const double c = std::cos(0.4), s = std::sin(0.4);
    const double view[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    std::copy(view, view + 16, camera.fViewMatrix);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    ASSERT_EQ(QueueAll(), 1);
    const Image plain = Frame(opaque);
    engine->SetScreenFilter(true);
    ASSERT_TRUE(engine->GetPostProcessMgr().fFilterEnabled);
    ASSERT_EQ(QueueAll(), 1);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    engine->Render(opaque);
    engine->RenderPostProcessing(false, true, false);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image filtered = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(filtered, "filtered");
    // Pixels whose 3 x 3 neighbourhood is uniform in the plain frame keep
    // their colour; at least some outline pixels take a colour between the
    // box's and the background's.
    int uniform = 0, kept = 0, blended = 0;
    for (int y = 1; y < kSize - 1; ++y)
        for (int x = 1; x < kSize - 1; ++x) {
            bool same = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    same = same && std::equal(plain.At(x, y), plain.At(x, y) + 3, plain.At(x + dx, y + dy));
            const uint8_t* a = plain.At(x, y);
            const uint8_t* b = filtered.At(x, y);
            if (same) {
                ++uniform;
                kept += (std::abs(a[0] - b[0]) <= 1 && std::abs(a[1] - b[1]) <= 1 && std::abs(a[2] - b[2]) <= 1) ? 1 : 0;
            } else if (std::abs(a[1] - b[1]) > 8) {
                ++blended;
            }
        }
    EXPECT_EQ(kept, uniform);
    EXPECT_GT(uniform, 2000);
    EXPECT_GT(blended, 10);
    engine->SetScreenFilter(false);
}

TEST_F(FrameTest, AmbientOcclusionDarkensTheGroundBesideABoxAndNothingFarAway)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddQuad(1, -4, -4, 4, 4, 0.0, {0.9f, 0.9f, 0.9f, 1.0f});
    AddBox(2, {-1, -1, 0}, {1, 1, 1.5}, {0.9f, 0.9f, 0.9f, 1.0f});
    // Occlusion is computed for objects with vertex ids only.
    for (auto& [id, object] : objects)
        for (DetailLevel& level : object.fSolid[0].fDetailLevels)
            level.fVertexIDs.assign(level.fPositions.size(), static_cast<float>(id));
    Publish();
    PushTopCamera(kSize, kSize);
    const double bounds[4] = {-4, 4, -4, 4};
    std::copy(bounds, bounds + 4, camera.fLateralBounds);
    camera.fNear = 1, camera.fFar = 20;
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    QueueAll();
    const Image plain = Frame(opaque);
    // Sampled within half a unit (strength x 0.5) at full weight
    // (strength / 254 x radius x 0.5).
    ASSERT_TRUE(engine->SetAmbientOcclusion(true, 508.0, 1.0));
    QueueAll();
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    engine->Render(opaque);
    engine->RenderPostProcessing(false, false, true);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image occluded = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(occluded, "ambient-occlusion");
    auto sum = [](const uint8_t* p) { return int(p[0]) + p[1] + p[2]; };
    // Ground just beside the box's edge, and ground three units away.
    int besideDarker = 0, beside = 0, farChanged = 0, far = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double wx = (x + 0.5) / kSize * 8 - 4, wy = (y + 0.5) / kSize * 8 - 4;
            const double d = std::max(std::abs(wx), std::abs(wy));
            if (d > 1.1 && d < 1.3) {
                ++beside;
                besideDarker += sum(occluded.At(x, y)) < sum(plain.At(x, y)) - 6 ? 1 : 0;
            } else if (d > 3.0 && d < 3.8) {
                ++far;
                farChanged += std::abs(sum(occluded.At(x, y)) - sum(plain.At(x, y))) > 3 ? 1 : 0;
            }
        }
    EXPECT_GT(besideDarker, beside * 3 / 4) << besideDarker << " of " << beside;
    EXPECT_EQ(farChanged, 0) << far;
    engine->SetAmbientOcclusion(false, 1.0, 1.0);
}

TEST_F(FrameTest, TheCapCountHoldsTheFragmentsBehindTheFrontFacesAndAllFragments)
{
    // A section box over [-3, 3]^2 x [-3, 0.5] cuts the box [-1, 1]^3 below
    // its top; seen from above only the box's top and bottom give fragments.
    AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f});
    Publish();
    PushTopCamera(kSize, kSize);
    SectionCapMgr& caps = engine->GetSectionCapMgr();
    caps.fClipCube.fCorners = {{-3, -3, -3}, {3, -3, -3}, {3, 3, -3}, {-3, 3, -3},
                               {-3, -3, 0.5}, {3, -3, 0.5}, {3, 3, 0.5}, {-3, 3, 0.5}};
    caps.fClipCube.fPlanes = {{0, 1, 0, 3}, {0, -1, 0, 3}, {1, 0, 0, 3}, {-1, 0, 0, 3}, {0, 0, 1, 3}, {0, 0, -1, 0.5}};
    // The same planes in eye space (the camera sits at z = 10).
    camera.fViewClipPlanes = {{0, 1, 0, 3}, {0, -1, 0, 3}, {1, 0, 0, 3}, {-1, 0, 0, 3}, {0, 0, 1, 13}, {0, 0, -1, -9.5f}};
    caps.UpdateClipPlanes(camera);
    ASSERT_EQ(caps.fNumFrontFaces, 1) << "only the top of the section box faces the camera";
    engine->EnableSectionCaps();
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    ASSERT_NE(caps.fCountTexture, nullptr);
    for (Batch* batch : Batches())
        caps.fTransparentBatchesClosed.back().push_back(batch);
    EXPECT_TRUE(engine->GetSectionCapMgr().CountTransparentFragments());
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    EXPECT_TRUE(caps.fTransparentBatchesClosed.back().empty());
    std::vector<float> texels(static_cast<size_t>(kSize * kSize * 3));
    glBindTexture(GL_TEXTURE_2D, caps.fCountTexture->fGLName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    auto at = [&](double wx, double wy) {
        const size_t i = static_cast<size_t>(static_cast<int>(ToPixel(wy)) * kSize + static_cast<int>(ToPixel(wx))) * 3;
        return std::array<float, 2>{texels[i], texels[i + 1]};
    };
    for (const auto& p : {std::array<double, 2>{0, 0}, {0.5, -0.5}, {-0.7, 0.6}}) {
        SCOPED_TRACE(p[0] * 10 + p[1]);
        EXPECT_EQ(at(p[0], p[1])[0], 1.0f) << "the bottom alone lies behind the cut";
        EXPECT_EQ(at(p[0], p[1])[1], 2.0f) << "top and bottom without the cut";
    }
    EXPECT_EQ(at(2.5, 2.5)[0], 0.0f);
    EXPECT_EQ(at(2.5, 2.5)[1], 0.0f);
    const size_t planes = engine->GetGLStateMgr()->fClipPlanes.empty() ? 0 : engine->GetGLStateMgr()->fClipPlanes[0].size();
    EXPECT_EQ(planes, 1u) << "the clip planes are popped";
    engine->DisableSectionCaps();
}

TEST_F(FrameTest, RemovedMeshesLeaveEveryBatchThatHeldThem)
{
    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    GraphicObject& plan = AddPlanarFill(2, -3, -3, -2, -2, {0.2f, 0.2f, 0.2f, 1.0f});
    Publish();
    ASSERT_EQ(Batches().size(), 2u);
    InstanceMetaData& boxInstance = box.fInstances.begin()->second;
    EXPECT_TRUE(engine->RemoveMeshFromAllBatches(box.fSolid[0], boxInstance, true));
    EXPECT_EQ(boxInstance.RenderData(box.fSolid[0])->fBatch, nullptr);
    EXPECT_EQ(Batches().size(), 1u) << "the emptied batch is gone";
    EXPECT_TRUE(engine->RemoveMeshFromAllBatches(box.fSolid[0], boxInstance, true)) << "nothing left: still true";
    engine->RemoveObjectMeshes(plan, plan.fInstances.begin()->second);
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(QueueAll(), 0);
}

// The engine's lights switch the frame to the light-dependent programs: the
// light check of Render builds them for the frame's light counts, and a face
// the directional light shines on is brighter than one it only grazes.
TEST_F(FrameTest, AFaceTheEnginesLightShinesOnIsBrighterThanOneItGrazes)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-2, -2, -0.5}, {2, 2, 0.5}, {0.5f, 0.5f, 0.5f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    auto centre = [&](const std::array<double, 4>& towardsLight) {
        LightList none, directional;
        directional.fCount = 1;
        directional.fAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
        directional.fPositions = {towardsLight};
        directional.fCastsShadows = {0};
        directional.fColors = {{1.0f, 1.0f, 1.0f, 1.0f}};
        engine->SetLights(&none, &directional, &none, true);
        EXPECT_EQ(QueueAll(), 1);
        const Image frame = Frame(opaque);
        WritePNG(frame, "engine-light");
        return std::array<int, 3>{frame.At(32, 32)[0], frame.At(32, 32)[1], frame.At(32, 32)[2]};
    };

    // Straight down onto the top face: ambient 0.2 plus the full light.
    const auto lit = centre({0, 0, 1, 0});
    EXPECT_TRUE(engine->fFixedLightingEnabled);
    EXPECT_EQ(engine->fLightState.fLastDirectionalCount, 1) << "the frame rebuilt the programs for one light";
    EXPECT_EQ(engine->fLightCount, 1);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(lit[c], 153, 3) << c;
    // From the side: the face gets the ambient part only.
    const auto grazed = centre({1, 0, 0, 0});
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(grazed[c], 26, 3) << c;
        EXPECT_GT(lit[c], grazed[c] + 100) << c;
    }

    // Without the engine's lights the default forward lighting is back.
    engine->ClearLights();
    EXPECT_FALSE(engine->fFixedLightingEnabled);
    ASSERT_EQ(QueueAll(), 1);
    const Image plain = Frame(opaque);
    EXPECT_NEAR(plain.At(32, 32)[0], LitChannel(0.5f, {0, 0, 1}), 2);
}

namespace {

std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::array<double, 3> Unit(const std::array<double, 3>& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

// The lighting engine hands the frame's shading options on to the shadow
// manager, and packs its lists again after a light changed.
TEST_F(FrameTest, TheLightingEngineHandsTheShadingOptionsToTheShadowManager)
{
    LightingEngine lighting(&systems);
    ShadingOptions options;
    options.effectMode = 3;
    lighting.CopyShadingOptions(options);
    EXPECT_EQ(engine->GetShadowMgr().fShadingOptions.effectMode, 3);
    EXPECT_TRUE(lighting.LightsChanged()) << "nothing packed yet";
    lighting.UpdateLights();
    EXPECT_FALSE(lighting.LightsChanged());
    lighting.MarkLightsChanged();
    EXPECT_TRUE(lighting.LightsChanged());
    lighting.ClearLights();
}

// The frame as the engine core lights it when the scene holds no light but
// its ambient one: the lighting engine hands over empty lists, and the two
// default lights shade each face of a box by its eye-space normal. The box
// is seen from a corner, so three faces show; each is sampled at the
// projection of its centre and of points halfway to its corners.
TEST_F(FrameTest, WithOnlyTheAmbientLightTheDefaultLightsShadeEachFaceByItsNormal)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    const std::array<float, 4> colour{0.9f, 0.6f, 0.3f, 1.0f};
    constexpr double kHalf = 1.5;
    AddBox(1, {-kHalf, -kHalf, -kHalf}, {kHalf, kHalf, kHalf}, colour);
    Publish();

    // An orthographic camera 10 units out towards (2, -3, 2), z up.
    const std::array<double, 3> toEye = Unit({2, -3, 2});
    const std::array<double, 3> side = Unit(Cross({-toEye[0], -toEye[1], -toEye[2]}, {0, 0, 1}));
    const std::array<double, 3> up = Cross(side, {-toEye[0], -toEye[1], -toEye[2]});
    const std::array<double, 3> eye{10 * toEye[0], 10 * toEye[1], 10 * toEye[2]};
    const std::array<std::array<double, 3>, 3> rows{side, up, toEye};
    camera = Camera();
    const auto projection = Ortho(-4, 4, -4, 4, 1, 20);
    std::copy(projection.begin(), projection.end(), camera.fProjectionMatrix);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            camera.fViewMatrix[c * 4 + r] = rows[r][c];
        camera.fViewMatrix[12 + r] = -Dot(rows[r], eye);
    }
    camera.fViewMatrix[15] = 1;
    camera.fViewport[2] = camera.fViewport[3] = kSize;
    engine->PushCamera(&camera);
    cameraPushed = true;

    LightingEngine lighting(&systems);
    LightRecord ambient;
    ambient.fKind = LightRecord::kAmbient;
    ambient.fEnabled = true;
    ambient.fColors[0] = {0.25f, 0.25f, 0.25f, 1.0f};
    ambient.fInstances.emplace(InstanceKey{}, InstanceMetaData{});
    lighting.AddLight(&ambient);
    ASSERT_TRUE(lighting.UpdateLights());
    ASSERT_EQ(QueueAll(), 1);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    WritePNG(frame, "default-lights-box");
    lighting.ClearLights();

    // The default lights in eye space: 0.4 from the eye (0, 0, 1) and 0.5
    // from the upper left (-1, 1, 1) / sqrt(3), over the ambient 0.25.
    const std::array<double, 3> key = Unit({-1, 1, 1});
    auto pixelOf = [&](const std::array<double, 3>& p) {
        const std::array<double, 3> d{p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
        return std::array<int, 2>{static_cast<int>(std::floor((Dot(side, d) / 4 + 1) / 2 * kSize)),
                                  static_cast<int>(std::floor((Dot(up, d) / 4 + 1) / 2 * kSize))};
    };
    struct Face {
        std::array<double, 3> normal;
        double expected = 0;
        double seen = 0;
    };
    std::vector<Face> faces;
    for (const std::array<double, 3>& n :
         {std::array<double, 3>{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}) {
        const std::array<double, 3> inEye{Dot(side, n), Dot(up, n), Dot(toEye, n)};
        if (inEye[2] <= 0.1)
            continue;  // turned away from the camera (or seen edge-on)
        Face face{n};
        face.expected = 0.25 + 0.4 * inEye[2] + 0.5 * std::max(0.0, Dot(inEye, key));
        // The face's centre and the points halfway from it to its corners.
        const int a = n[0] != 0 ? 1 : 0, b = n[2] != 0 ? 1 : 2;
        std::array<double, 3> centre{kHalf * n[0], kHalf * n[1], kHalf * n[2]};
        std::vector<std::array<double, 3>> samples{centre};
        for (double sa : {-0.5, 0.5})
            for (double sb : {-0.5, 0.5}) {
                std::array<double, 3> p = centre;
                p[static_cast<size_t>(a)] = sa * kHalf;
                p[static_cast<size_t>(b)] = sb * kHalf;
                samples.push_back(p);
            }
        for (const auto& p : samples) {
            const auto [x, y] = pixelOf(p);
            ASSERT_TRUE(x >= 0 && x < kSize && y >= 0 && y < kSize);
            const uint8_t* got = frame.At(x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], std::lround(std::min(1.0, colour[static_cast<size_t>(c)] * face.expected) * 255.0),
                            3)
                    << "face (" << n[0] << ", " << n[1] << ", " << n[2] << ") at pixel " << x << ", " << y
                    << " channel " << c;
            face.seen += got[0] / 255.0 / colour[0] / static_cast<double>(samples.size());
        }
        faces.push_back(face);
    }
    ASSERT_EQ(faces.size(), 3u) << "three faces face the camera";
    // The faces are as bright, one against the other, as their normals make
    // them; the one turned from the upper-left light is the darkest.
    std::sort(faces.begin(), faces.end(), [](const Face& l, const Face& r) { return l.expected < r.expected; });
    EXPECT_EQ(faces[0].normal, (std::array<double, 3>{1, 0, 0})) << "the +x face is turned from the key light";
    for (size_t i = 0; i + 1 < faces.size(); ++i)
        EXPECT_LT(faces[i].seen + 0.02, faces[i + 1].seen) << i;
    // Beyond the silhouette only the clear colour.
    for (const auto& [x, y] : {std::array<int, 2>{1, 1}, {kSize - 2, 1}, {1, kSize - 2}, {kSize - 2, kSize - 2}})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(frame.At(x, y)[c], 0) << x << ", " << y;
}

// A spot light above a plane lights the patch its cone cuts out of it and
// nothing beyond: the programs get each spot's cone (cosines and fall-off)
// and the direction it points, turned into eye space. The spot leans
// towards +x and the camera looks down turned a quarter about z, so a
// direction left in world axes (or turned the wrong way) lights another
// patch. Pixels are checked against the lighting formula at their own world
// points, inside and outside the cone's rim.
TEST_F(FrameTest, ASpotLightLightsOnlyThePatchItsConeCutsFromThePlane)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    constexpr float kGrey = 0.8f;
    AddQuad(1, -4, -4, 4, 4, 0, {kGrey, kGrey, kGrey, 1.0f});
    Publish();
    // Looking down from z = 10, the view turned a quarter about z: eye
    // (x, y) = world (-y, x).
    camera = Camera();
    const auto projection = Ortho(-4, 4, -4, 4, 1, 20);
    std::copy(projection.begin(), projection.end(), camera.fProjectionMatrix);
    const double view[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    std::copy(view, view + 16, camera.fViewMatrix);
    camera.fViewport[2] = camera.fViewport[3] = kSize;
    engine->PushCamera(&camera);
    cameraPushed = true;

    // Five units up over the origin, leaning towards +x, a cone of 0.25 rad.
    const std::array<double, 3> light{0, 0, 5};
    const std::array<double, 3> along = Unit({0.4, 0, -1});
    constexpr double kAngle = 0.25;
    LightingEngine lighting(&systems);
    LightRecord ambient, spot;
    ambient.fKind = LightRecord::kAmbient;
    ambient.fEnabled = true;
    ambient.fColors[0] = {0.2f, 0.2f, 0.2f, 1.0f};
    ambient.fInstances.emplace(InstanceKey{}, InstanceMetaData{});
    spot.fKind = LightRecord::kSpot;
    spot.fEnabled = true;
    spot.fColors[0] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::copy(light.begin(), light.end(), spot.fPosition);
    spot.fPosition[3] = 1;  // a place, not a direction
    for (int i = 0; i < 3; ++i)
        spot.fDirection[i] = static_cast<float>(along[static_cast<size_t>(i)]);
    spot.fInnerAngle = spot.fOuterAngle = static_cast<float>(kAngle);
    spot.fAttenuation = 2;
    spot.fCastsShadows = 0;
    spot.fInstances.emplace(InstanceKey{}, InstanceMetaData{});
    lighting.AddLight(&ambient);
    lighting.AddLight(&spot);
    ASSERT_TRUE(lighting.UpdateLights());
    ASSERT_EQ(lighting.SpotLights().fCount, 1);
    ASSERT_EQ(QueueAll(), 1);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    WritePNG(frame, "spot-light-patch");
    lighting.ClearLights();

    // The spot's share at a plane point: N.L times the cone term (squared;
    // 1 on the axis, 0.9 at the rim, 0 past it) times the fall-off
    // 1 / (1 + (0.001 d)^2) over the distance d.
    const double cosRim = std::cos(static_cast<double>(static_cast<float>(kAngle)));
    int inside = 0, outside = 0, litRight = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double ex = (x + 0.5) / kSize * 8 - 4, ey = (y + 0.5) / kSize * 8 - 4;
            const std::array<double, 3> p{ey, -ex, 0};
            const std::array<double, 3> out{p[0] - light[0], p[1] - light[1], p[2] - light[2]};
            const double d = std::sqrt(Dot(out, out));
            const double c = Dot(out, along) / d;
            if (std::fabs(std::acos(std::min(1.0, c)) - kAngle) < 0.04)
                continue;  // the rim itself, a pixel either way
            double cone = 0;
            if (c >= cosRim) {
                cone = 1 + (0.948683 - 1) * (1 - c) / (1 - cosRim);
                cone *= cone;
                ++inside;
                litRight += p[0] > 0.5;
            } else {
                ++outside;
            }
            const double share = (light[2] / d) * cone / (1 + std::pow(0.001 * d, 2.0));
            const long want = std::lround(std::min(1.0, kGrey * (0.2 + share)) * 255.0);
            for (int c3 = 0; c3 < 3; ++c3)
                ASSERT_NEAR(frame.At(x, y)[c3], want, 3) << "pixel " << x << ", " << y << " at world " << p[0] << ", "
                                                         << p[1];
        }
    EXPECT_GT(inside, 150);
    EXPECT_GT(outside, 2500);
    EXPECT_EQ(litRight, inside) << "the lit patch lies on the +x side, where the spot leans";
}

// A new stacking order reaches the w of every position of the mesh in its
// batch's vertex store, in place, and the backing uploads the level again.
TEST_F(FrameTest, AStackingOrderChangeRewritesTheWOfTheMeshsPositionsInPlace)
{
    GraphicObject& object = AddBox(1, {-1, -1, -0.5}, {1, 1, 0.5}, {0.5f, 0.5f, 0.5f, 1.0f});
    AddBox(2, {2, 2, -0.5}, {3, 3, 0.5}, {0.5f, 0.5f, 0.5f, 1.0f});
    Publish();
    ASSERT_FALSE(object.fInstances.empty());
    InstanceMetaData& instance = object.fInstances.begin()->second;
    Mesh& mesh = object.fSolid.at(0);
    ASSERT_TRUE(instance.HasRenderData(mesh));
    RenderData* rd = instance.RenderData(mesh);
    ASSERT_NE(rd->fBacking, nullptr);
    BatchBacking& backing = *rd->fBacking;
    const LODIndexedData* lod = LevelOf(*rd, 0);
    ASSERT_TRUE(lod != nullptr && lod->fVertexBlock != nullptr);
    const uint64_t first = lod->fVertexBlock->fBlockOffset;
    const uint64_t count = mesh.fDetailLevels[0].VertexCount();
    const uint64_t stride = backing.Format().bytesPerVertex;
    auto positionW = [&](uint64_t vertex) {
        std::shared_ptr<void> hold;
        const uint8_t* data = backing.Vertices().DataStore().LockedData(hold);
        float w = 0;
        std::memcpy(&w, data + (first + vertex) * stride + 3 * sizeof(float), sizeof w);
        return w;
    };
    auto positionX = [&](uint64_t vertex) {
        std::shared_ptr<void> hold;
        const uint8_t* data = backing.Vertices().DataStore().LockedData(hold);
        float x = 0;
        std::memcpy(&x, data + (first + vertex) * stride, sizeof x);
        return x;
    };
    std::vector<float> xs;
    for (uint64_t v = 0; v < count; ++v)
        xs.push_back(positionX(v));
    // The neighbour's vertices right behind the block stay as they were.
    const float neighbour = positionW(count);

    instance.fDrawOrder = 5;
    EXPECT_TRUE(engine->UpdateStackingOrder(object, 0x0001, 0));
    const float expected = (5.0f * 10.0f + 1.0f + 0.0f) / 10000000.0f;
    ASSERT_GT(count, 0u);
    for (uint64_t v = 0; v < count; ++v) {
        EXPECT_FLOAT_EQ(positionW(v), expected) << v;
        EXPECT_FLOAT_EQ(positionX(v), xs[v]) << "only w changes, vertex " << v;
    }
    EXPECT_FLOAT_EQ(positionW(count), neighbour);
    EXPECT_TRUE(backing.IsModified()) << "the level is uploaded again";

    // No mesh of that index, or none in the class the mode selects.
    EXPECT_FALSE(engine->UpdateStackingOrder(object, 0x0001, 1));
    EXPECT_FALSE(engine->UpdateStackingOrder(object, 0x0004, 0));
}

// Plan text is reversed when its baseline points left on screen (past 90°
// up to and including 270°), and flipped for an odd number of: upside-down
// up vector, mirrored pattern, reversed.
TEST(TextOrientationTest, ReverseAndFlipFollowTheScreenBaseline)
{
    struct Case {
        double angle;     // baseline direction on screen, degrees
        double rotation;  // camera screen rotation, degrees
        bool upsideDown;
        bool mirrored;
        bool reverse;
        bool flip;
    };
    const Case cases[] = {
        {0, 0, false, false, false, false},     {90, 0, false, false, false, false},
        {90.005, 0, false, false, false, false}, {90.5, 0, false, false, true, true},
        {180, 0, false, false, true, true},     {270, 0, false, false, true, true},
        {269.995, 0, false, false, true, true}, {270.5, 0, false, false, false, false},
        {-90, 0, false, false, true, true},     {0, 180, false, false, true, true},
        {180, 180, false, false, false, false}, {0, -90, false, false, false, false},
        {0, 0, true, false, false, true},       {0, 0, false, true, false, true},
        {0, 0, true, true, false, false},       {180, 0, true, false, true, false},
        {180, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        const double r = c.angle * M_PI / 180.0;
        const double start[2] = {3, 4};
        const double end[2] = {3 + 2 * std::cos(r), 4 + 2 * std::sin(r)};
        // The up vector a quarter turn anticlockwise from the baseline, or clockwise.
        const double side = c.upsideDown ? -1.0 : 1.0;
        const double up[2] = {3 - side * std::sin(r), 4 + side * std::cos(r)};
        const auto got = RenderEngine::TextOrientation(start, end, up, c.rotation, c.mirrored);
        EXPECT_EQ(got.fReverse, c.reverse) << c.angle << " " << c.rotation;
        EXPECT_EQ(got.fFlip, c.flip) << c.angle << " " << c.rotation << " " << c.upsideDown << c.mirrored;
    }
    // With the option off nothing is corrected.
    DebugSettings::Get().textOrientation = false;
    const double start[2] = {0, 0}, end[2] = {-1, 0}, up[2] = {0, -1};
    const auto off = RenderEngine::TextOrientation(start, end, up, 0, true);
    DebugSettings::Get().textOrientation = true;
    EXPECT_FALSE(off.fReverse);
    EXPECT_FALSE(off.fFlip);
}

// A text entry's glyph image goes on the first of the pass's shared units
// (after the depth texture's unit 0), not on a unit of its own; a pass
// without a camera reports the missing viewport, draws and empties its list.
TEST_F(FrameTest, TextGlyphsTakeTheFirstSharedUnitAndAPassWithoutACameraStillDraws)
{
    Mesh& mesh = AddGlyphText(77);
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0008), 1);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    // The crop pass alone: the empty passes after it in a render set the
    // same program's uniforms again.
    engine->Render2DObjects(engine->fCropDrawList, {}, false, false, false, false);
    EXPECT_TRUE(engine->fCropDrawList.empty()) << "the entry was drawn";
    ASSERT_NE(engine->GetShaderMgr()->GetProgram(engine->PlanarProgramId(false)), nullptr);
    EXPECT_EQ(PlanarIntUniform("u_DepthTex"), 0);
    EXPECT_EQ(PlanarIntUniform("u_Tex0"), 1) << "the first shared unit";
    EXPECT_EQ(PlanarIntUniform("u_TexUnitOverride"), 1);
    EXPECT_EQ(PlanarIntUniform("u_GreekText"), 0) << "the glyphs are there";

    // The same entry without a camera on the stack.
    ASSERT_EQ(QueueAllGeometry(0x0008), 1);
    ASSERT_EQ(engine->fCropDrawList.size(), 1u);
    engine->PopCamera();
    cameraPushed = false;
    const int64_t before = engine->DrawnElements();
    {
        LogCapture log;
        engine->Render2DObjects(engine->fCropDrawList, {}, false, false, false, false);
        EXPECT_NE(log.Text().find("no camera -- cannot set uniform"), std::string::npos) << log.Text();
    }
    EXPECT_GT(engine->DrawnElements(), before) << "drawn with the identity view";
    EXPECT_TRUE(engine->fCropDrawList.empty()) << "and its list emptied";

    // The fixed-queue operations: the crop entries (each entry still sends
    // its own de-emphasized flag), and the plan entries with dimming on (a
    // fully dimmed fill is not drawn).
    ASSERT_EQ(QueueAllGeometry(0x0008), 1);
    const int64_t cropBefore = engine->DrawnElements();
    {
        LogCapture log;
        engine->Render2DDeEmphasizedCropObjects();
    }
    EXPECT_GT(engine->DrawnElements(), cropBefore);
    EXPECT_TRUE(engine->fCropDrawList.empty());
    EXPECT_EQ(PlanarIntUniform("u_DeEmphasized"), 0);
    mesh.fFlags &= ~(0x1 | 0x8);  // a plain plan fill
    mesh.fPlanarAttributes->fPattern.reset();
    for (float dimmer : {0.0f, 1.0f}) {
        ASSERT_EQ(QueueAllGeometry(0x0008), 1);
        ASSERT_EQ(engine->fPlanarDrawList.size(), 1u);
        engine->SetPlanarDimming(dimmer);
        const int64_t drawnBefore = engine->DrawnElements();
        {
            LogCapture log;
            engine->Render2DPlanarObjects();
        }
        EXPECT_EQ(engine->DrawnElements() > drawnBefore, dimmer > 0) << dimmer;
        EXPECT_TRUE(engine->fPlanarDrawList.empty()) << dimmer;
    }
    engine->PopGLState(false);
}

// A 2D pass with nothing to draw still takes its program and starts the
// texture units afresh, so the passes after it find the same state.
TEST_F(FrameTest, A2DPassWithNothingToDrawStillSelectsItsProgram)
{
    PushTopCamera(kSize, kSize);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    std::shared_ptr<ShaderProgram> planar = engine->GetShaderMgr()->GetProgram(engine->PlanarProgramId(true));
    ASSERT_NE(planar, nullptr);
    ASSERT_NE(engine->ActiveProgram(), planar);
    std::vector<DrawList2DData> none;
    std::vector<Batch*> empty;
    engine->Render2DObjects(none, {&empty}, false, false, false, true);
    EXPECT_EQ(engine->ActiveProgram(), planar);
    const int32_t units = engine->TextureUnitsInUse();
    engine->ReserveTextureUnits(3);
    engine->Render2DObjects(none, {}, false, false, false, true);
    EXPECT_EQ(engine->TextureUnitsInUse(), units) << "the counter starts from 0 again";
    engine->PopGLState(false);
}

// Without the batch step the glyph image takes a unit of its own: the shared
// units left by an earlier pass may be the one the depth texture now holds.
TEST_F(FrameTest, WithoutPlanarBatchesTextGlyphsDoNotTakeTheDepthTexturesUnit)
{
    AddGlyphText(78);
    Publish();
    PushTopCamera(kSize, kSize);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    // A hidden-line pass reserves the shared units from unit 0.
    std::vector<DrawList2DData> none;
    engine->Render2DObjects(none, {}, false, false, false, true);
    DebugSettings& settings = DebugSettings::Get();
    const bool batched = settings.batchedPlanarRenderEnabled;
    settings.batchedPlanarRenderEnabled = false;
    ASSERT_EQ(QueueAllGeometry(0x0008), 1);
    const int64_t before = engine->DrawnElements();
    engine->Render2DObjects(engine->fCropDrawList, {}, false, false, false, false);
    settings.batchedPlanarRenderEnabled = batched;
    EXPECT_GT(engine->DrawnElements(), before);
    ASSERT_NE(engine->GetShaderMgr()->GetProgram(engine->PlanarProgramId(false)), nullptr);
    EXPECT_EQ(PlanarIntUniform("u_DepthTex"), 0);
    EXPECT_EQ(PlanarIntUniform("u_TexUnitOverride"), 1);
    EXPECT_NE(PlanarIntUniform("u_Tex0"), PlanarIntUniform("u_DepthTex"));
    engine->PopGLState(false);
}

// A 2D batch that has lost its backing is reported by the batch's own check
// and drawn from vertex array 0; the pass goes on and restores its state.
TEST_F(FrameTest, A2DBatchWithoutABackingIsReportedAndBindsNoVertexArray)
{
    PushTopCamera(kSize, kSize);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    Batch orphan(&systems);
    orphan.fMeshKind = 0;
    std::vector<Batch*> queue{&orphan};
    std::vector<DrawList2DData> none;
    GLStateMgr& states = *engine->GetGLStateMgr();
    const size_t depth = states.fVAO.size();
    {
        LogCapture log;
        engine->Render2DObjects(none, {&queue}, false, false, false, false);
        EXPECT_NE(log.Text().find("unexpected Quorv::Batch::BatchID#1695\r\n"), std::string::npos) << log.Text();
    }
    EXPECT_EQ(states.fVAO.size(), depth) << "the pass popped what it pushed";
    engine->PopGLState(false);
}

// A batch that has lost its backing is reported by the batch's own check and
// drawn from vertex array 0 in every batch pass but the plain one; a point
// batch with nothing to draw still counts as one drawn batch.
TEST_F(FrameTest, EveryBatchPassButThePlainOneReportsABatchWithoutABacking)
{
    PushTopCamera(kSize, kSize);
    using Queue = std::vector<Batch*>;
    struct Case {
        const char* pass;
        Queue* (*queue)(RenderEngine&);
        int32_t kind;
        uint8_t flags[3];
        int64_t drawn;
    };
    const Case cases[] = {
        {"material", [](RenderEngine& e) { return &e.fMaterialBatches; }, 0, {RenderEngine::kOpaque, 0, 0}, 0},
        {"point", [](RenderEngine& e) { return &e.fPointBatches; }, 0, {0, RenderEngine::kPoints, 0}, 1},
        {"line", [](RenderEngine& e) { return &e.fLineBatches; }, 1, {RenderEngine::kLines, 0, 0}, 0},
        {"de-emphasized line", [](RenderEngine& e) { return &e.fDeEmphasizedLineBatches; }, 1,
         {RenderEngine::kLines, 0, 0}, 0},
        {"de-emphasized", [](RenderEngine& e) { return &e.fDeEmphasizedBatches.back(); }, 0,
         {RenderEngine::kTransparent, 0, 0}, 0},
    };
    GLStateMgr& states = *engine->GetGLStateMgr();
    for (const Case& c : cases) {
        Batch orphan(&systems);
        orphan.fMeshKind = c.kind;
        c.queue(*engine)->push_back(&orphan);
        const size_t depth = states.fVAO.size();
        LogCapture log;
        Frame(c.flags);
        EXPECT_NE(log.Text().find("unexpected Quorv::Batch::BatchID#1695\r\n"), std::string::npos)
            << c.pass << ": " << log.Text();
        EXPECT_EQ(states.fVAO.size(), depth) << c.pass;
        EXPECT_EQ(lastCount, c.drawn) << c.pass;
        c.queue(*engine)->clear();
    }
}

// The de-emphasized lines write only the first colour attachment of the main
// framebuffer, whichever target the frame draws into.
TEST_F(FrameTest, DeEmphasizedLinesRestrictTheMainFramebuffersDrawBuffers)
{
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f}).fInstances.begin()->second.fKind = 2;
    Publish();
    ASSERT_EQ(QueueAll(), 1);
    ASSERT_EQ(engine->fDeEmphasizedLineBatches.size(), 1u);
    PushTopCamera(kSize, kSize);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    FrameBuffer& main = *engine->MainFrameBuffer();
    FrameBuffer other;
    other.GenerateFBOID();
    ASSERT_TRUE(engine->SetRenderTarget(&other));
    const size_t mainLevels = main.fDrawBuffers.size(), otherLevels = other.fDrawBuffers.size();
    std::vector<int> seen;
    size_t seenMain = 0, seenOther = 0;
    engine->PushBatchFilter([&](const Batch&) {
        seen = main.fDrawBuffers.back();
        seenMain = main.fDrawBuffers.size();
        seenOther = other.fDrawBuffers.size();
        return true;
    });
    engine->RenderDeEmphasizedLineBatches(false);
    engine->PopBatchFilter();
    EXPECT_EQ(seenMain, mainLevels + 1);
    EXPECT_EQ(seenOther, otherLevels) << "the frame's other target keeps its list";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], 0);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], -1) << i;
    EXPECT_EQ(main.fDrawBuffers.size(), mainLevels) << "popped after the loop";
    engine->SetRenderTarget(nullptr);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
}

// Without the shader library the point, line and de-emphasized passes have no
// program: each reports it and keeps its queue.
TEST_F(FrameTest, WithoutTheShaderLibraryTheBatchPassesReportTheMissingProgram)
{
    QuorvTest::RemoveAllPairs(objects, *engine);
    engine.reset();
    {
        QuorvTest::AdvancedPath off(false);
        engine = std::make_unique<RenderEngine>(&systems);
    }
    ASSERT_EQ(engine->GetShaderMgr(), nullptr);
    Batch points(&systems), lines(&systems), dimmed(&systems);
    lines.fMeshKind = 1;
    using Queue = std::vector<Batch*>;
    struct Case {
        const char* pass;
        Queue* queue;
        Batch* batch;
        std::function<void()> run;
    };
    const uint8_t lineFlags[3] = {RenderEngine::kLines, 0, 0};
    RenderEngine& e = *engine;
    const Case cases[] = {
        {"point", &e.fPointBatches, &points, [&] { e.RenderPointBatches_Forward(false); }},
        {"line", &e.fLineBatches, &lines, [&] { e.Render(lineFlags); }},
        {"de-emphasized line", &e.fDeEmphasizedLineBatches, &lines, [&] { e.RenderDeEmphasizedLineBatches(false); }},
        {"de-emphasized", &e.fDeEmphasizedBatches.back(), &dimmed, [&] { e.RenderDeEmphasizedBatches(); }},
    };
    for (const Case& c : cases) {
        c.queue->push_back(c.batch);
        LogCapture log;
        c.run();
        EXPECT_NE(log.Text().find("Shader failed to load, part of rendering will fail"), std::string::npos)
            << c.pass << ": " << log.Text();
        EXPECT_EQ(c.queue->size(), 1u) << c.pass;
        c.queue->clear();
    }
    // The opaque step runs its passes all the same: the plain pass reports
    // and its queue is emptied by the clearing rule, the material pass
    // reports and keeps its own.
    Batch plain(&systems), material(&systems);
    e.fOpaqueBatches.push_back(&plain);
    e.fMaterialBatches.push_back(&material);
    LogCapture log;
    const uint8_t opaqueFlags[3] = {RenderEngine::kOpaque, 0, 0};
    e.Render(opaqueFlags);
    EXPECT_NE(log.Text().find("Quorv::RenderEngine::RenderBatches_Forward"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("Quorv::RenderEngine::RenderMaterialBatches_Forward"), std::string::npos)
        << log.Text();
    EXPECT_TRUE(e.fOpaqueBatches.empty()) << "the plain queue is emptied while the clearing top is true";
    EXPECT_EQ(e.fMaterialBatches.size(), 1u);
    e.fMaterialBatches.clear();
}

// A patterned text entry sends its pattern and background, greeks the glyphs
// while the texture of its glyph holder is missing (a pattern without a
// holder draws the text from the pattern, not greeked), and, with the
// instance's orientation flag, the corrections of its screen baseline.
TEST_F(FrameTest, APatternedTextEntrySendsItsPatternAndItsOrientationCorrections)
{
    GraphicObject& object = AddPlanarFill(1, -3, -1, 2, 2.5, {0.9f, 0.5f, 0.1f, 1.0f});
    Mesh& mesh = object.fPlanar.at(0);
    mesh.fFlags |= 0x1 | 0x8;  // text, drawn in the crop step
    auto pattern = std::make_shared<FillPattern>();
    pattern->fBits[0] = 0x1234, pattern->fBits[1] = 0x5678, pattern->fBits[2] = 0x0F0F, pattern->fBits[3] = 0x7FFF;
    pattern->fBackground[0] = 0.25f, pattern->fBackground[3] = 1.0f;
    // Reading right to left on the plan: reversed, and so flipped.
    pattern->fTextStart[0] = 1, pattern->fTextEnd[0] = -1, pattern->fTextUp[0] = 1, pattern->fTextUp[1] = -1;
    mesh.fPlanarAttributes->fPattern = pattern;
    object.fInstances.begin()->second.fDisplayFlags |= 0x1;
    Publish();
    PushTopCamera(kSize, kSize);
    struct Case {
        const char* what;
        bool holder;
        GLint greek;
    };
    for (const Case& c : {Case{"no glyph holder", false, 0}, Case{"a holder without its texture", true, 1}}) {
        SCOPED_TRACE(c.what);
        pattern->fImage = c.holder ? std::make_unique<ImageHolder>() : nullptr;
        ASSERT_EQ(QueueAllGeometry(0x0008), 1);
        ASSERT_EQ(engine->fCropDrawList.size(), 1u);
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0x4000, true);
        // The crop pass alone, hidden-line: the empty passes after it in a
        // render set the same program's uniforms again.
        engine->Render2DObjects(engine->fCropDrawList, {}, false, false, false, true);
        EXPECT_TRUE(engine->fCropDrawList.empty()) << "the entry was drawn";
        engine->PopGLState(false);
        std::shared_ptr<ShaderProgram> program = engine->GetShaderMgr()->GetProgram(engine->PlanarProgramId(true));
        ASSERT_NE(program, nullptr);
        auto intUniform = [&](const char* name, int n) {
            GLint values[4] = {0, 0, 0, 0};
            const GLint location = glGetUniformLocation(program->fProgramID, name);
            EXPECT_GE(location, 0) << name;
            glGetUniformiv(program->fProgramID, location, values);
            return std::vector<GLint>(values, values + n);
        };
        EXPECT_EQ(intUniform("u_Pattern", 4), (std::vector<GLint>{0x1234, 0x5678, 0x0F0F, 0x7FFF}));
        EXPECT_EQ(intUniform("u_GreekText", 1), std::vector<GLint>{c.greek});
        EXPECT_EQ(intUniform("u_ReverseOverride", 1), std::vector<GLint>{2});
        EXPECT_EQ(intUniform("u_FlipOverride", 1), std::vector<GLint>{2});
        GLfloat background[4] = {0, 0, 0, 0};
        glGetUniformfv(program->fProgramID, glGetUniformLocation(program->fProgramID, "u_BackgroundColor"), background);
        EXPECT_FLOAT_EQ(background[0], 0.25f);
        EXPECT_FLOAT_EQ(background[3], 1.0f);
    }
}

// Every lit pass of a frame shows the scene's ambient light: the directional
// set's ambient colour times its intensity, here 0.2 (not the 0.3 the
// programs take without lights). The light shines from the side, so the top
// faces get the ambient part alone. The passes that upload their lights
// before the camera keep it too.
TEST_F(FrameTest, EveryLitPassShowsTheDirectionalSetsAmbientLight)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    // One solid for each way, each on its own square of the view.
    AddBox(1, {-3.5, 1.5, -0.5}, {-1.5, 3.5, 0.5}, {0.5f, 0.5f, 0.5f, 1.0f});
    AddBox(2, {1.5, 1.5, -0.5}, {3.5, 3.5, 0.5}, {0.5f, 0.5f, 0.5f, 1.0f});
    Material& green = AddMaterial(31, {0, 200, 0, 255}, 255, false);
    AddQuad(3, -3.5, -3.5, -1.5, -1.5, 0.0, {1, 1, 1, 1}).fSolid[0].fMaterialRecord = &green;
    AddQuad(4, 1.5, -3.5, 3.5, -1.5, 0.0, {1.0f, 1.0f, 1.0f, 0.5f}).fInstances.begin()->second.fDrawOrder = -100;
    Material& blue = AddMaterial(21, {0, 0, 255, 255}, 128);
    AddQuad(5, -1, -1, 1, 1, 0.0, {1, 1, 1, 1}).fSolid[0].fMaterialRecord = &blue;
    for (const uint64_t id : {3u, 5u})
        objects[id].fSolid[0].fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
    Publish();
    auto batchOf = [&](uint64_t id) {
        GraphicObject& object = objects[id];
        return object.fInstances.begin()->second.RenderData(object.fSolid[0])->fBatch;
    };
    // Both textured quads may share a batch: it is made an opaque material
    // batch for the one and left translucent (its alpha texture) for the other.
    Batch& textured = *batchOf(3);
    const uint8_t translucent = textured.fHasAlpha;
    PushTopCamera(kSize, kSize);
    LightList none, directional;
    directional.fCount = 1;
    directional.fAmbient = {0.5f, 0.5f, 0.5f, 0.4f};
    directional.fPositions = {{1, 0, 0, 0}};
    directional.fCastsShadows = {0};
    directional.fColors = {{1.0f, 1.0f, 1.0f, 1.0f}};
    engine->SetLights(&none, &directional, &none, true);
    const double ambient = 0.5 * 0.4;

    struct Case {
        const char* name;
        uint64_t id;
        bool asGeometry;  // else its batch
        std::vector<Batch*>* queue;
        uint8_t flags;
        double x, y;
        int channel;
        double value;  // the channel's base, times the opacity over black
    };
    const uint8_t transparent = RenderEngine::kTransparent | RenderEngine::kUnsortedTransparent;
    const Case cases[] = {
        {"opaque objects", 1, true, nullptr, RenderEngine::kOpaque, -2.5, 2.5, 0, 0.5},
        {"plain batches", 2, false, &engine->fOpaqueBatches, RenderEngine::kOpaque, 2.5, 2.5, 0, 0.5},
        {"material batches", 3, false, &engine->fMaterialBatches, RenderEngine::kOpaque, -2.5, -2.5, 1, 200.0 / 255},
        {"stacked transparent items", 4, true, nullptr, transparent, 2.5, -2.5, 0, std::round(0.5 * 255) / 255},
        {"unsorted transparent batches", 5, false, &engine->fUnsortedTransparentBatches.back(), transparent, 0, 0, 2,
         128.0 / 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicObject& object = objects[c.id];
        InstanceMetaData& instance = object.fInstances.begin()->second;
        textured.fHasAlpha = c.id == 3 ? 0 : translucent;
        textured.fHasMaterial = 1;
        if (c.asGeometry) {
            ASSERT_TRUE(engine->QueueGeometry(object.fSolid[0], instance, 0x0001, &camera));
        } else {
            ASSERT_TRUE(engine->QueueBatch(batchOf(c.id), 0, false));
            ASSERT_EQ(c.queue->size(), 1u);
        }
        const uint8_t flags[3] = {c.flags, 0, 0};
        const Image frame = Frame(flags);
        EXPECT_GT(lastCount, 0);
        const auto p = Pixel(frame, static_cast<int>(ToPixel(c.x)), static_cast<int>(ToPixel(c.y)));
        EXPECT_NEAR(p[static_cast<size_t>(c.channel)], c.value * ambient * 255, 2.0);
    }
    engine->ClearLights();
    DropTextures();
}

// Over a black background every line pass draws a black line white and,
// drawing black and white only, any coloured line white too (the
// de-emphasized lines then greyed to the background's 0.38); the switches
// the passes set hold through the camera uniforms, which on the one vendor
// are uploaded again for each line.
TEST_F(FrameTest, LinesOverABlackBackgroundKeepTheirSwitchesThroughTheCameraUniforms)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    const std::array<float, 4> black{0, 0, 0, 1}, coloured{0.2f, 0.45f, 0.8f, 1.0f};
    // Per way: a black and a coloured line, each on a row of its own.
    AddLines(1, {{-3, 3.05, 3, 3.05}}, 0, black);
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, coloured);
    AddLines(3, {{-3, 0.05, 3, 0.05}}, 0, black);
    AddLines(4, {{-3, -0.95, 3, -0.95}}, 0, coloured);
    AddLines(5, {{-3, -2.05, 3, -2.05}}, 0, black).fInstances.begin()->second.fKind = 2;
    AddLines(6, {{-3, -3.05, 3, -3.05}}, 0, coloured).fInstances.begin()->second.fKind = 2;
    Publish();
    PushTopCamera(kSize, kSize);
    engine->SetBlackBackground(true);
    auto meshOf = [&](uint64_t id) {
        Mesh* first = nullptr;
        objects[id].ForEachMesh([&](Mesh* mesh) {
            first = mesh;
            return false;
        });
        return first;
    };
    struct Case {
        const char* name;
        uint64_t blackLine, colouredLine;
        bool asGeometry;
        double y0, y1;
        float grey;  // what white becomes in the pass
    };
    const Case cases[] = {
        {"line batches", 1, 2, false, 3.05, 2.05, 1.0f},
        {"line objects", 3, 4, true, 0.05, -0.95, 1.0f},
        {"de-emphasized line batches", 5, 6, false, -2.05, -3.05, 0.38f},
    };
    const std::shared_ptr<ShaderProgram> lineProgram = engine->GetShaderMgr()->ProgramAt(459);
    ASSERT_NE(lineProgram, nullptr);
    for (const Case& c : cases)
        for (const int32_t vendor : {0, 2})
            for (const bool blackAndWhite : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", vendor " + std::to_string(vendor) +
                             (blackAndWhite ? ", black and white" : ""));
                engine->SetGPUVendor(vendor);
                engine->SetBlackAndWhiteOnly(blackAndWhite);
                std::set<Batch*> queued;
                for (const uint64_t id : {c.blackLine, c.colouredLine}) {
                    GraphicObject& object = objects[id];
                    InstanceMetaData& instance = object.fInstances.begin()->second;
                    Mesh* mesh = meshOf(id);
                    ASSERT_NE(mesh, nullptr);
                    if (c.asGeometry)
                        ASSERT_TRUE(engine->QueueGeometry(*mesh, instance, 0x0004, &camera));
                    else if (queued.insert(instance.RenderData(*mesh)->fBatch).second)
                        ASSERT_TRUE(engine->QueueBatch(instance.RenderData(*mesh)->fBatch, 0, false));
                }
                const uint8_t flags[3] = {RenderEngine::kLines, 0, 0};
                while (glGetError() != GL_NO_ERROR) {
                }
                const Image frame = Frame(flags);
                // Each switch goes to GL as the type the programs declare.
                EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
                const auto onBlack = Pixel(frame, 32, static_cast<int>(ToPixel(c.y0)));
                const auto onColoured = Pixel(frame, 32, static_cast<int>(ToPixel(c.y1)));
                for (size_t k = 0; k < 3; ++k) {
                    EXPECT_NEAR(onBlack[k], c.grey * 255, 2.0) << "the black line turns white, channel " << k;
                    const float shown = blackAndWhite ? 1.0f : coloured[k];
                    EXPECT_NEAR(onColoured[k], c.grey * shown * 255, 2.0) << "channel " << k;
                }
                if (c.grey == 1.0f) {
                    GLfloat inBlack = 0;
                    GLint onlyBlackAndWhite = 9;
                    const GLuint id = lineProgram->fProgramID;
                    glGetUniformfv(id, glGetUniformLocation(id, "u_InBlackbackground"), &inBlack);
                    glGetUniformiv(id, glGetUniformLocation(id, "u_DrawBlackAndWhiteOnly"), &onlyBlackAndWhite);
                    EXPECT_EQ(inBlack, 1.0f);
                    EXPECT_EQ(onlyBlackAndWhite, blackAndWhite ? -1 : 0);
                }
            }
    engine->SetGPUVendor(0);
    engine->SetBlackAndWhiteOnly(false);
    engine->SetBlackBackground(false);
}

// The camera uniforms of a program: with a camera its projection type (kept
// as it is in a depth-only frame), projection and view; without one the
// identity and projection type 0, and the eye-to-shadow matrix only in a
// shadowed frame.
TEST_F(FrameTest, TheCameraUniformsComeFromTheCameraOrAreTheIdentityWithoutOne)
{
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(0, false);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    const GLuint id = program->fProgramID;
    for (const int32_t uniform : {u_ProjType, u_Proj, u_View, u_EyeToShadowReference})
        ASSERT_NE(program->Entry(uniform), nullptr) << uniform;
    Camera perspective;
    perspective.fProjectionType = 1;
    const double projection[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1.5, -1, 0, 0, -4, 0};
    const double view[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, -6, -7, 1};
    std::copy(projection, projection + 16, perspective.fProjectionMatrix);
    std::copy(view, view + 16, perspective.fViewMatrix);
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        const char* name;
        const Camera* camera;
        bool depthOnly;
        int32_t shadowMode;
        GLint projType;          // after the upload (it was 7 before)
        bool eyeToShadowSent;
    };
    const Case cases[] = {
        {"a perspective camera", &perspective, false, 0, 1, true},
        {"a depth-only frame", &perspective, true, 0, 7, true},
        {"no camera", nullptr, false, 0, 0, false},
        {"no camera in a depth-only frame", nullptr, true, 0, 0, false},
        {"no camera, shadows on", nullptr, false, 1, 0, true},
    };
    ShadowMgr& shadows = engine->GetShadowMgr();
    engine->SetActiveProgram(program);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program->Uniform1i(u_ProjType, 7);
        const uint64_t shadowUploads = program->Entry(u_EyeToShadowReference)->fSetCount;
        engine->PushDepthRender(c.depthOnly);
        shadows.fShadowMode = c.shadowMode;
        if (c.camera != nullptr)
            ASSERT_TRUE(engine->PushCamera(const_cast<Camera*>(c.camera)));
        double eye[3], viewRotation[9];
        engine->SetCameraUniforms(eye, viewRotation);
        if (c.camera != nullptr)
            engine->PopCamera();
        // What the translation uploads place with: the view's fourth row and
        // its upper-left 3x3 (zero and the identity without a camera).
        const double* given = c.camera != nullptr ? c.camera->fViewMatrix : kIdentity;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(eye[k], c.camera != nullptr ? given[12 + k] : 0.0) << k;
            for (int m = 0; m < 3; ++m)
                EXPECT_EQ(viewRotation[k * 3 + m], given[k * 4 + m]) << k << m;
        }
        shadows.fShadowMode = 0;
        engine->PopDepthRender();
        GLint projType = -1;
        glGetUniformiv(id, glGetUniformLocation(id, "u_ProjType"), &projType);
        EXPECT_EQ(projType, c.projType);
        EXPECT_EQ(program->Entry(u_EyeToShadowReference)->fSetCount, shadowUploads + (c.eyeToShadowSent ? 1 : 0));
        GLfloat proj[16], rotation[9];
        glGetUniformfv(id, glGetUniformLocation(id, "u_Proj"), proj);
        glGetUniformfv(id, glGetUniformLocation(id, "u_View"), rotation);
        const double* p = c.camera != nullptr ? c.camera->fProjectionMatrix : kIdentity;
        const double* v = c.camera != nullptr ? c.camera->fViewMatrix : kIdentity;
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(proj[i], static_cast<float>(p[i])) << i;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(rotation[r * 3 + k], static_cast<float>(v[r * 4 + k])) << r << k;
    }
}

// With section caps on the clipped solids show the section band along a cut
// and their own colours everywhere else, whatever number of planes the
// camera has (the programs read six).
TEST_F(FrameTest, TheSectionBandRunsAlongTheCameraPlanesOnly)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-3, -3, -0.5}, {-1, 0, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddQuad(2, 2, 1, 3.8, 3, 0.0, {0.2f, 0.6f, 0.9f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    engine->GetSectionCapMgr().fSecondCapColor = {0.9f, 0.1f, 0.7f, 1.0f};
    engine->EnableSectionCaps();
    // Eye space, the camera at z = 10: x = 3 keeps x <= 3; then x >= -3.8 as well.
    const std::vector<std::vector<std::array<float, 4>>> planeSets = {{{-1, 0, 0, 3}}, {{-1, 0, 0, 3}, {1, 0, 0, 3.8f}}};
    const std::array<double, 3> up{0, 0, 1};
    for (const auto& planes : planeSets) {
        SCOPED_TRACE(planes.size());
        camera.fViewClipPlanes = planes;
        ASSERT_EQ(engine->ClipMode(0), 2) << "the section-band variant";
        ASSERT_EQ(QueueAll(), 1);
        const uint8_t flags[3] = {RenderEngine::kOpaque | RenderEngine::kOpaqueCaps, 0, 0};
        const Image frame = Frame(flags);
        WritePNG(frame, "section-band-" + std::to_string(planes.size()));
        const auto box = Pixel(frame, static_cast<int>(ToPixel(-2)), static_cast<int>(ToPixel(-1.5)));
        EXPECT_NEAR(box[0], LitChannel(0.8f, up), 2) << "far from the cut: its own colour";
        EXPECT_NEAR(box[1], LitChannel(0.3f, up), 2);
        EXPECT_NEAR(box[2], LitChannel(0.2f, up), 2);
        const auto away = Pixel(frame, static_cast<int>(ToPixel(2.2)), static_cast<int>(ToPixel(2)));
        EXPECT_NEAR(away[2], LitChannel(0.9f, up), 2);
        const auto band = Pixel(frame, static_cast<int>(ToPixel(2.95)), static_cast<int>(ToPixel(2)));
        EXPECT_NEAR(band[0], 0.9 * 255, 12) << "along the cut: the section colour";
        EXPECT_NEAR(band[1], 0.1 * 255, 12);
        EXPECT_EQ(Pixel(frame, static_cast<int>(ToPixel(3.5)), static_cast<int>(ToPixel(2)))[2], 0) << "clipped";
    }
    engine->DisableSectionCaps();
}

// The plain batch pass: a depth-only frame places its batches but sends no
// shading switches; without its program the pass reports the shader and
// draws nothing.
TEST_F(FrameTest, ThePlainBatchPassShadesNothingInADepthOnlyFrameAndReportsAMissingShader)
{
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    // The batch rows of the forward programs, as the frame's light check made them.
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    Frame(opaque);
    const std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(0, false, 0, 144);
    ASSERT_TRUE(program != nullptr && program->Bind());
    ASSERT_NE(program->Entry(u_TwoSidedLighting), nullptr);
    ASSERT_NE(program->Entry(u_TotalTrans), nullptr);
    for (const bool depthOnly : {false, true}) {
        SCOPED_TRACE(depthOnly ? "depth only" : "in colour");
        // The counts as the batch comes up, after the pass's own uploads.
        uint64_t twoSided = 0, placed = 0;
        engine->PushBatchFilter([&](const Batch&) {
            twoSided = program->Entry(u_TwoSidedLighting)->fSetCount;
            placed = program->Entry(u_TotalTrans)->fSetCount;
            return true;
        });
        ASSERT_EQ(QueueAll(), 1);
        engine->PushDepthRender(depthOnly);
        Frame(opaque);
        engine->PopDepthRender();
        engine->PopBatchFilter();
        EXPECT_EQ(lastCount, 36);
        EXPECT_EQ(program->Entry(u_TwoSidedLighting)->fSetCount, twoSided + (depthOnly ? 0 : 1));
        EXPECT_EQ(program->Entry(u_TotalTrans)->fSetCount, placed + 1);
    }
    engine->GetShaderMgr()->ReleaseDefaultLightingPrograms();
    engine->GetShaderMgr()->ReleaseLightPrograms();
    ASSERT_EQ(QueueAll(), 1);
    LogCapture log;
    Frame(opaque);
    EXPECT_EQ(lastCount, 0);
    EXPECT_NE(log.Text().find("Quorv::RenderEngine::RenderBatches_Forward"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("Shader failed to load, part of rendering will fail"), std::string::npos) << log.Text();
}

// The plain batch pass takes its program from the source and runs the set-up
// once; emptying the queue is its caller's part, and a pass handed no
// program source or no set-up is a programming error.
TEST_F(FrameTest, ThePlainBatchPassLeavesItsQueueToItsCallerAndNeedsBothCallables)
{
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    Frame(opaque);
    RenderEngine& e = *engine;
    const std::shared_ptr<ShaderProgram> program = e.SelectForwardProgram(0, false, 0, 144);
    ASSERT_TRUE(program != nullptr && program->Bind());
    ASSERT_EQ(QueueAll(), 1);
    std::vector<Batch*> queue = e.fOpaqueBatches;
    ASSERT_EQ(queue.size(), 1u);
    int sourced = 0, setUps = 0;
    std::shared_ptr<ShaderProgram> currentAtSetUp;
    auto source = [&] {
        ++sourced;
        return program;
    };
    auto setUp = [&] {
        ++setUps;
        currentAtSetUp = e.ActiveProgram();
    };
    e.SetClientFBO(0, 0, 0, kSize, kSize);
    e.PushGLState(0, false);
    e.BeginFrame(0, true);
    const int64_t before = e.DrawnElements();
    e.RenderBatches_Forward(queue, source, setUp);
    EXPECT_EQ(sourced, 1);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(currentAtSetUp, program) << "the set-up runs on the source's program";
    EXPECT_EQ(e.DrawnElements() - before, 36);
    EXPECT_EQ(queue.size(), 1u) << "the caller empties the queue";
    EXPECT_THROW(e.RenderBatches_Forward(queue, source, nullptr), std::bad_function_call);
    EXPECT_THROW(e.RenderBatches_Forward(queue, nullptr, setUp), std::bad_function_call);
    std::vector<Batch*> none;
    e.RenderBatches_Forward(none, source, setUp);
    EXPECT_EQ(sourced, 2) << "an empty queue selects no program";
    e.PopGLState(false);
    e.fOpaqueBatches.clear();
}

// Opaque objects drawn with no camera pushed are placed by the identity: the
// box that covers the unit square in x and y fills the whole frame, and the
// face nearest in depth is its bottom one (z = -0.5), lit by the ambient part.
TEST_F(FrameTest, OpaqueObjectsWithoutACameraAreDrawnThroughTheIdentity)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddBox(1, {-1.5, -2, -0.5}, {2, 1.5, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0001), 1);
    engine->PopCamera();
    cameraPushed = false;
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    const Image frame = Frame(opaque);
    EXPECT_EQ(lastCount, 36);
    // Both fixed lights lie on the other side: the ambient 0.3 alone.
    for (const auto& [x, y] : {std::pair<int, int>{2, 2}, {32, 32}, {61, 5}}) {
        const auto p = Pixel(frame, x, y);
        EXPECT_NEAR(p[0], Byte(0.8f * 0.3f), 2) << x << ", " << y;
        EXPECT_NEAR(p[2], Byte(0.2f * 0.3f), 2) << x << ", " << y;
    }
}

// Line objects drawn with no camera pushed are placed by the identity like
// opaque ones: the line at y = 0.05 crosses the whole frame near its middle
// row, and the pass empties its list.
TEST_F(FrameTest, LineObjectsWithoutACameraAreDrawnThroughTheIdentity)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    AddLines(1, {{-3, 0.05, 3, 0.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    ASSERT_EQ(QueueAllGeometry(0x0004), 1);
    engine->PopCamera();
    cameraPushed = false;
    const uint8_t lines[3] = {RenderEngine::kLines, 0, 0};
    const Image frame = Frame(lines);
    EXPECT_EQ(lastCount, 2);
    EXPECT_TRUE(engine->fGeometryItems.empty());
    for (const int x : {1, 32, 62}) {
        int lit = 0;
        for (int y = 28; y < 38; ++y)
            if (Pixel(frame, x, y)[2] > 150)
                ++lit;
        EXPECT_GE(lit, 1) << "the line crosses column " << x;
        EXPECT_EQ(Pixel(frame, x, 5)[2], 0) << "nothing far from the middle";
    }
}

// Stacked transparent items and de-emphasized objects drawn with no camera
// pushed are placed by the identity too: the box over the whole frame is
// drawn, and each pass empties its list.
TEST_F(FrameTest, StackedAndDeEmphasizedObjectsWithoutACameraAreDrawnThroughTheIdentity)
{
    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    InstanceMetaData& instance =
        AddBox(1, {-3, -3, -0.5}, {3, 3, 0.5}, {0.8f, 0.3f, 0.2f, 0.5f}).fInstances.begin()->second;
    Publish();
    struct Case {
        const char* pass;
        int32_t kind;       // 2: de-emphasized
        int32_t drawOrder;  // negative: a stacked item
        std::vector<DrawList2DData>* stacked;
        std::vector<RenderableObject>* deEmphasized;
    };
    const Case cases[] = {
        {"stacked items", 0, -100, &engine->fTransparentDrawList.back(), nullptr},
        {"de-emphasized objects", 2, 0, nullptr, &engine->fDeEmphasizedTransparentDrawList.back()},
    };
    for (const Case& c : cases) {
        instance.fKind = c.kind;
        instance.fDrawOrder = c.drawOrder;
        PushTopCamera(kSize, kSize);
        ASSERT_EQ(QueueAllGeometry(0x0001), 1) << c.pass;
        engine->PopCamera();
        cameraPushed = false;
        ASSERT_EQ(c.stacked != nullptr ? c.stacked->size() : c.deEmphasized->size(), 1u) << c.pass;
        const uint8_t flags[3] = {RenderEngine::kTransparent | RenderEngine::kUnsortedTransparent, 0, 0};
        const Image frame = Frame(flags);
        EXPECT_EQ(lastCount, 36) << c.pass;
        EXPECT_TRUE(c.stacked != nullptr ? c.stacked->empty() : c.deEmphasized->empty()) << c.pass;
        EXPECT_GT(Pixel(frame, 32, 32)[0], 20) << c.pass;
    }
}

// The batch passes draw without a camera too, through the identity view: the
// plain, line and point passes and their de-emphasized forms each draw what
// they draw with one.
TEST_F(FrameTest, BatchPassesWithoutACameraDrawWhatTheyDrawWithOne)
{
    AddBox(1, {-1.5, -2, -0.5}, {2, 1.5, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    AddLines(2, {{-3, 2.05, 3, 2.05}}, 0, {0.2f, 0.45f, 0.8f, 1.0f});
    AddPoints(3, {{-1, 1, 0}, {1, -1, 0}}, {0.2f, 0.9f, 0.4f, 1.0f});
    Publish();
    const uint8_t flags[3] = {RenderEngine::kOpaque | RenderEngine::kLines | RenderEngine::kTransparent,
                              RenderEngine::kPoints, 0};
    auto queue = [&](int32_t selector) {
        int accepted = 0;
        for (Batch* batch : Batches())
            accepted += engine->QueueBatch(batch, selector, false) ? 1 : 0;
        return accepted;
    };
    for (const int32_t selector : {0, 1}) {
        SCOPED_TRACE(selector == 0 ? "plain" : "de-emphasized");
        PushTopCamera(kSize, kSize);
        ASSERT_EQ(queue(selector), 3);
        Frame(flags);
        const int64_t withCamera = lastCount;
        EXPECT_GT(withCamera, 2);
        engine->PopCamera();
        cameraPushed = false;
        ASSERT_EQ(queue(selector), 3);
        Frame(flags);
        EXPECT_EQ(lastCount, withCamera);
    }
}

// The point budget of a reduced-detail frame counts the batches' full
// ranges, though the camera draws its own: 25,000,000 points in all leave a
// fraction of 0.2 and double the point size.
TEST_F(FrameTest, ThePointBudgetCountsTheFullRangesWhateverTheCameraDraws)
{
    AddPoints(1, {{-1, 1, 0}, {1, -1, 0}}, {0.2f, 0.9f, 0.4f, 1.0f});
    Publish();
    ASSERT_EQ(Batches().size(), 1u);
    Batch& batch = *Batches().front();
    PushTopCamera(kSize, kSize);
    camera.fCameraID = 2;
    engine->SetPointSize(3.0);
    // The full record gains a second slot far beyond the buffer (never drawn
    // here); the camera's record covers the two points in two slots.
    ASSERT_EQ(batch.fRanges->IndexCount(), 2);
    batch.fRanges->SetSlotCount(2);
    ASSERT_TRUE(batch.fRanges->SetIndexRange(1, 1000, 25000000));
    IndexRanges& own = batch.fCameraRanges[2];
    own.SetSlotCount(2);
    ASSERT_TRUE(own.SetIndexRange(0, 0, 1));
    ASSERT_TRUE(own.SetIndexRange(1, 1, 1));
    engine->SetReducedDetail(true);
    ASSERT_EQ(QueueAll(), 1);
    const uint8_t points[3] = {0, RenderEngine::kPoints, 0};
    Frame(points);
    engine->SetReducedDetail(false);
    batch.fRanges->ClearIndexRange(1);
    const std::shared_ptr<ShaderProgram> program = engine->GetShaderMgr()->ProgramAt(447);
    ASSERT_NE(program, nullptr);
    GLfloat size = 0;
    glGetUniformfv(program->fProgramID, glGetUniformLocation(program->fProgramID, "u_BasePointSize"), &size);
    EXPECT_EQ(size, 6.0f);
    EXPECT_EQ(lastCount, 1) << "one batch";
}
