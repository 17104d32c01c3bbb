// Whole frames on the Mesa renderer: the engine's own target and a client
// framebuffer of the test, cleared, drawn with batches of boxes and quads,
// read back and compared with images computed from the scene here.
#include "RenderFixture.h"

#include "geometryengine/Batch.h"
#include "gl/FrameBuffer.h"
#include "gl/ImageTexture.h"
#include "renderengine/ShaderMgr.h"

#include <algorithm>
#include <cmath>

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
            engine->RenderBackground();
        lastCount = engine->Render(flags);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    }
    int64_t lastCount = 0;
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
    EXPECT_EQ(engine->GetVideoMemoryTotal()[0], 0);
    EXPECT_EQ(engine->GetPostProcessMgr().fCreaseAngle, 70);
    EXPECT_EQ(engine->GetPostProcessMgr().fAmbientOcclusionRadius, 100.0);
    EXPECT_EQ(engine->GetBackgroundMgr().fSkyCube.size(), 180u);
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

    Expectation expected({0, 0, 0, 255});
    const std::array<double, 3> up{0, 0, 1};
    expected.Paint(-1, -2, 2, 1, {LitChannel(0.8f, up), LitChannel(0.3f, up), LitChannel(0.2f, up), 255});
    EXPECT_TRUE(ImagesMatch(frame, expected.image, expected.mask, "opaque-box"));
    EXPECT_EQ(lastCount, 36) << "the box's indices";
    EXPECT_TRUE(engine->fOpaqueBatches.empty()) << "the pass empties its queue";
}

}  // namespace
