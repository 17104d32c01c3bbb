// Section caps drawn over cut solids, the depth-stencil texture and the frame
// target of stacked items, the targets a frame attaches, tiled ambient
// occlusion, the shading options, the mesh-edit overlay and screen crops, on
// the Mesa renderer with frames read back.
#include "RenderFixture.h"

#include "common/EngineSettings.h"
#include "geometryengine/Batch.h"
#include "geometryengine/CageAdornments.h"
#include "geometryengine/ShaderFill.h"
#include "gl/FrameBuffer.h"
#include "gl/GLScope.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"
#include "gl/ShaderProgram.h"
#include "renderengine/PostProcessMgr.h"
#include "renderengine/SectionCapMgr.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/ShadowMgr.h"

#include <algorithm>
#include <cmath>

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;

int ToPixel(double world) { return static_cast<int>((world + 4.0) / 8.0 * kSize); }

// The default lighting of a face whose normal faces the camera (+z):
// ambient 0.3, head light 0.4 and the key light 0.5 / sqrt(3).
uint8_t LitFacingCamera(float base)
{
    const double factor = 0.3 + 0.4 + 0.5 / std::sqrt(3.0);
    return static_cast<uint8_t>(std::lround(std::min(1.0, base * factor) * 255.0));
}

::testing::AssertionResult Near(const uint8_t* pixel, std::array<int, 3> expected, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                                                 << int(pixel[2]) << ") expected (" << expected[0] << ", "
                                                 << expected[1] << ", " << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

class CapsTest : public RenderTest {
protected:
    // A section box over [-3, 3]^2 x [-3, 0.5], and its planes in the eye
    // space of the top camera (which sits at z = 10).
    void SetSectionBox(float topPlane = -9.5f)
    {
        ClipPolyhedron box;
        box.fCorners = {{-3, -3, -3}, {3, -3, -3}, {3, 3, -3}, {-3, 3, -3},
                        {-3, -3, 0.5}, {3, -3, 0.5}, {3, 3, 0.5}, {-3, 3, 0.5}};
        box.fPlanes = {{0, 1, 0, 3}, {0, -1, 0, 3}, {1, 0, 0, 3}, {-1, 0, 0, 3}, {0, 0, 1, 3}, {0, 0, -1, 0.5}};
        camera.fViewClipPlanes = {{0, 1, 0, 3},  {0, -1, 0, 3}, {1, 0, 0, 3},
                                  {-1, 0, 0, 3}, {0, 0, 1, 13}, {0, 0, -1, topPlane}};
        ASSERT_TRUE(engine->SetSectionCapData(box, {1.0f, 0.0f, 0.0f, 0.4f}, {0, 0, 0, 0}));
        engine->UpdateSectionCapClipPlanes();
    }
    // One frame into the engine's own target with caps on: the count target
    // exists from the first BeginFrame on. The caps read the count target
    // over the frame's size; the frame's opaque caps are drawn before the
    // client's colour is selected, so by default none is.
    Image CappedFrame(uint8_t byte0, float topPlane = -9.5f, bool colourSelected = false)
    {
        engine->EnableSectionCaps();
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        SetSectionBox(topPlane);
        QueueAll();
        if (colourSelected)
            engine->SelectClientColorTexture();
        else
            EXPECT_EQ(engine->ReadColorTexture(), nullptr) << "no colour texture selected";
        const uint8_t flags[3] = {byte0, 0, 0};
        engine->Render(flags);
        engine->ClearColorTextureSelection();
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    }
    void SetUp() override
    {
        RenderTest::SetUp();
        const float blue[4] = {0, 0, 1, 1};
        engine->SetClearColor(blue);
    }
    void TearDown() override
    {
        engine->DisableSectionCaps();
        RenderTest::TearDown();
    }
};

struct CapCase {
    const char* name;
    std::array<double, 3> min, max;
    bool capped;
    // The eye-space offset of the frame's top clip plane (-9.5: the section
    // box's own top at z = 0.5).
    float topPlane = -9.5f;
    // Whether the client's colour texture is selected while the caps draw.
    bool colourSelected = false;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class CutBoxTest : public CapsTest, public ::testing::WithParamInterface<CapCase> {};

// The cut box leaves one surface (its bottom) behind the cut: an odd count.
// The uncut box leaves two (top and bottom): even, no cap.
INSTANTIATE_TEST_SUITE_P(Boxes, CutBoxTest,
                         ::testing::Values(CapCase{"cut", {-1, -1, -1}, {1, 1, 1}, true},
                                           CapCase{"whole", {-1, -1, -2}, {1, 1, 0}, false},
                                           // The frame clips at z = 0.4, below the cap: the caps
                                           // draw without the frame's clip planes.
                                           CapCase{"below", {-1, -1, -1}, {1, 1, 1}, true, -9.6f},
                                           // The same caps with the client's colour selected.
                                           CapCase{"selected", {-1, -1, -1}, {1, 1, 1}, true, -9.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CutBoxTest, AClosedBoxCutByTheSectionBoxShowsTheCapColourWhereItIsCutAndNowhereElse)
{
    const CapCase& c = GetParam();
    GraphicObject& box = AddBox(1, c.min, c.max, {0.5f, 0.5f, 0.5f, 1.0f});
    box.fSolid[0].fMeshByte3 = 1;  // a closed solid
    Publish();
    PushTopCamera(kSize, kSize);
    const Image frame = CappedFrame(RenderEngine::kOpaque | RenderEngine::kOpaqueCaps, c.topPlane, c.colourSelected);
    WritePNG(frame, std::string("caps-") + c.name);
    const uint8_t red = LitFacingCamera(1.0f), grey = LitFacingCamera(0.5f);
    for (const auto& p : {std::array<double, 2>{0, 0}, {0.6, -0.5}, {-0.7, 0.7}}) {
        const uint8_t* pixel = frame.At(ToPixel(p[0]), ToPixel(p[1]));
        if (c.capped)
            EXPECT_TRUE(Near(pixel, {red, 0, 0}, 3)) << "the cap, lit from the camera side";
        else
            EXPECT_TRUE(Near(pixel, {grey, grey, grey}, 3)) << "the box's top, no cap over it";
    }
    // Inside the section box beside the solid, and outside the section box.
    for (const auto& p : {std::array<double, 2>{2.5, 2.5}, {-2.0, 0.0}, {3.5, -3.5}})
        EXPECT_TRUE(Near(frame.At(ToPixel(p[0]), ToPixel(p[1])), {0, 0, 255}, 0));
    GLStateMgr& states = *engine->GetGLStateMgr();
    EXPECT_EQ(states.fClipPlanes[0].size(), 1u) << "the caps' and the frame's clip planes are popped";
    EXPECT_TRUE(engine->GetSectionCapMgr().fTransparentBatches.empty()) << "the count pass drains the list";
}

TEST_F(CapsTest, AroundTransparentSolidsOnlyTheNearCapIsDrawnAndBlendedAtHalfOpacity)
{
    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f});
    box.fSolid[0].fMeshByte3 = 1;
    box.fSolid[0].fHasAlpha = true;
    // An open green floor inside the box (not counted: it is no closed
    // solid) hides the section box's far face from the camera.
    AddQuad(2, -4, -4, 4, 4, -2.0, {0.0f, 1.0f, 0.0f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    const Image frame =
        CappedFrame(RenderEngine::kOpaque | RenderEngine::kTransparent | RenderEngine::kTransparentCaps);
    WritePNG(frame, "caps-transparent");
    // Stage 1 (far faces, behind the floor) counts the bottom behind the
    // front face and the bottom inside the box: 2, even, nothing. Stage 2
    // (near face) counts 1 and lays the cap at alpha 0.5 over the floor.
    const uint8_t lit = LitFacingCamera(1.0f);
    const uint8_t half = static_cast<uint8_t>(std::lround(lit * 0.5));
    EXPECT_TRUE(Near(frame.At(ToPixel(0), ToPixel(0)), {half, half, 0}, 3));
    EXPECT_TRUE(Near(frame.At(ToPixel(2.5), ToPixel(2.5)), {0, lit, 0}, 2)) << "the floor beside the box";
    EXPECT_TRUE(engine->GetSectionCapMgr().fTransparentBatchesClosed.back().empty());

    // Closed lists that were all popped are reported under the cap manager's
    // count operation, which the frame's transparent-caps stage runs, and
    // nothing is counted.
    auto& closed = engine->GetSectionCapMgr().fTransparentBatchesClosed;
    closed.clear();
    {
        LogCapture log;
        EXPECT_FALSE(engine->GetSectionCapMgr().CountTransparentFragments());
        EXPECT_NE(log.Text().find("fTransparentBatchesClosed should always have 1 entry."), std::string::npos);
        EXPECT_NE(log.Text().find("Quorv::SectionCapMgr::CountTransparentFragments"), std::string::npos) << log.Text();
    }
    closed.assign(1, {});
}

TEST_F(CapsTest, CapsNeedTheSettingTheSwitchAndACountTarget)
{
    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    box.fSolid[0].fMeshByte3 = 1;
    Publish();
    PushTopCamera(kSize, kSize);
    // Before the first frame there is no count target: the data is refused.
    ClipPolyhedron box8;
    EXPECT_FALSE(engine->SetSectionCapData(box8, {1, 0, 0, 1}, {0, 0, 0, 0}));
    DebugSettings::Get().sectionCapsEnabled = false;
    const Image off = CappedFrame(RenderEngine::kOpaque | RenderEngine::kOpaqueCaps);
    DebugSettings::Get().sectionCapsEnabled = true;
    EXPECT_NE(off.At(ToPixel(0), ToPixel(0))[1], 0) << "no red cap while the setting is off";
    // Caps off: closed batches are still collected, and the queue clearing
    // empties the list with the other queues.
    engine->DisableSectionCaps();
    engine->GetSectionCapMgr().fTransparentBatches.clear();
    QueueAll();
    EXPECT_EQ(engine->GetSectionCapMgr().fTransparentBatches.size(), 1u);
    engine->ClearRenderQueues();
    EXPECT_TRUE(engine->GetSectionCapMgr().fTransparentBatches.empty());
}

// Each rebuild of the two cap meshes keeps the batches they were queued in,
// the front faces' first, as the entries handed back to the engine's queue.
TEST_F(CapsTest, TheCapMeshesKeepTheBatchesTheyAreQueuedIn)
{
    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    box.fSolid[0].fMeshByte3 = 1;
    Publish();
    PushTopCamera(kSize, kSize);
    CappedFrame(RenderEngine::kOpaque | RenderEngine::kOpaqueCaps);
    SectionCapMgr& caps = engine->GetSectionCapMgr();
    ASSERT_FALSE(caps.fFrontBatches.empty());
    ASSERT_FALSE(caps.fBackBatches.empty());
    std::vector<Batch*> expected(caps.fFrontBatches.begin(), caps.fFrontBatches.end());
    expected.insert(expected.end(), caps.fBackBatches.begin(), caps.fBackBatches.end());
    EXPECT_EQ(caps.fClipCubeBackings, expected);
    for (Batch* batch : caps.fClipCubeBackings)
        EXPECT_EQ(batch->fMeshByte3, 0) << "the caps are not counted as closed solids";
}

// Setting the cap data makes the count target's GL texture again when GL
// lost it, at the target's own size, and the next frame caps as before.
// A cap manager that goes takes its count texture with it.
TEST_F(CapsTest, ACapManagerReleasesItsCountTextureWhenItGoes)
{
    auto caps = std::make_unique<SectionCapMgr>(nullptr);
    auto* count = new ImageTexture(nullptr);
    glGenTextures(1, &count->fGLName);
    glBindTexture(GL_TEXTURE_2D, count->fGLName);
    const GLuint name = count->fGLName;
    ASSERT_EQ(glIsTexture(name), GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    caps->fCountTexture = count;
    caps.reset();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(CapsTest, CapDataMakesALostCountTextureAgain)
{
    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    box.fSolid[0].fMeshByte3 = 1;
    Publish();
    PushTopCamera(kSize, kSize);
    (void)CappedFrame(RenderEngine::kOpaque | RenderEngine::kOpaqueCaps);
    ImageTexture* count = engine->GetSectionCapMgr().fCountTexture;
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(glIsTexture(count->fGLName), GL_TRUE);
    // RGB with half-float channels, its record in the image codes.
    EXPECT_EQ(count->fInternalFormat, 7);
    EXPECT_EQ(static_cast<int>(count->fFormat), 1);
    EXPECT_EQ(static_cast<int>(count->fPixelType), 2);
    glDeleteTextures(1, &count->fGLName);
    ASSERT_EQ(glIsTexture(count->fGLName), GL_FALSE);
    SetSectionBox();
    count = engine->GetSectionCapMgr().fCountTexture;
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(glIsTexture(count->fGLName), GL_TRUE) << "a live texture again";
    EXPECT_EQ(count->fWidth, kSize);
    EXPECT_EQ(count->fHeight, kSize);
    const Image frame = CappedFrame(RenderEngine::kOpaque | RenderEngine::kOpaqueCaps);
    const uint8_t red = LitFacingCamera(1.0f);
    EXPECT_TRUE(Near(frame.At(ToPixel(0), ToPixel(0)), {red, 0, 0}, 3)) << "the cap is drawn";
}

// Reads the depth of the engine's depth-stencil texture at the centre.
float AuxDepth(RenderEngine& engine)
{
    const ImageTexture& texture = *engine.DepthStencilTexture();
    const size_t width = static_cast<size_t>(texture.fWidth), height = static_cast<size_t>(texture.fHeight);
    std::vector<float> depth(width * height);
    glBindTexture(GL_TEXTURE_2D, texture.fGLName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return depth[height / 2 * width + width / 2];
}

TEST_F(CapsTest, TheDepthStencilTextureIsClearedAtItsFirstPushAndAgainOnlyByTheClearedForm)
{
    // Before the first frame there is no target: both do nothing.
    ASSERT_EQ(engine->CurrentFrameBuffer(), nullptr);
    engine->PushDepthStencilTexture();
    engine->PopDepthStencilTexture();
    PushTopCamera(kSize, kSize);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    FrameBuffer& target = *engine->CurrentFrameBuffer();
    ASSERT_NE(engine->DepthStencilTexture(), nullptr);
    ImageTexture* own = target.fDepthAttachments.back();
    engine->PushDepthStencilTexture();
    EXPECT_EQ(target.fDepthAttachments.back(), engine->DepthStencilTexture());
    EXPECT_EQ(AuxDepth(*engine), 0.0f) << "cleared to zero at the first push";
    GL::ClearDepth(target, 1.0f);
    engine->PopDepthStencilTexture();
    EXPECT_EQ(target.fDepthAttachments.back(), own) << "the frame's depth comes back";
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(static_cast<GLuint>(attached), own->fGLName);
    engine->PushDepthStencilTexture();
    EXPECT_EQ(AuxDepth(*engine), 1.0f) << "a second push keeps the content";
    engine->PopDepthStencilTexture();
    engine->PushClearedDepthStencilTexture();
    EXPECT_EQ(AuxDepth(*engine), 0.0f) << "the cleared form clears again";
    GL::ClearDepth(target, 1.0f);
    engine->PopClearedDepthStencilTexture();
    engine->PopGLState(false);
    // A new frame does not clear it again: only the cleared form does.
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    engine->PushDepthStencilTexture();
    EXPECT_EQ(AuxDepth(*engine), 1.0f) << "the next frame's first push keeps the content";
    engine->PopDepthStencilTexture();
    engine->PushClearedDepthStencilTexture();
    EXPECT_EQ(AuxDepth(*engine), 0.0f);
    engine->PopClearedDepthStencilTexture();
    {
        // The pop takes the top level whoever pushed it.
        const size_t depth = target.fDepthAttachments.size();
        target.PushAllAttachments();
        engine->PopDepthStencilTexture();
        EXPECT_EQ(target.fDepthAttachments.size(), depth);
    }
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    engine->PopCamera();
    cameraPushed = false;
}

// A push on a target that is no framebuffer object of GL's (the window's
// default framebuffer) asks the GL layer about it and leaves any report to
// the GL layer's checks: the engine adds none of its own.
TEST_F(CapsTest, APushOnTheWindowsFramebufferAsksTheGLLayerAndAddsNoReportOfItsOwn)
{
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    FrameBuffer window;
    ASSERT_EQ(window.fFBOID, 0u);
    engine->SetRenderTarget(&window);
    ASSERT_EQ(engine->CurrentFrameBuffer(), &window);
    std::vector<std::string> asked;
    std::string report;
    {
        LogCapture log(0, 1);
        GL::frameStats.callStream.clear();
        engine->PushDepthStencilTexture();
        for (const GL::CallStreamEntry& entry : GL::frameStats.callStream)
            asked.push_back(entry.name);
        engine->PopDepthStencilTexture();
        report = log.Text();
    }
    GL::frameStats.callStream.clear();
    const auto at = [&](const char* name) { return std::find(asked.begin(), asked.end(), name) - asked.begin(); };
    const auto framebuffer = at("Quorv::GL::IsFramebuffer"), status = at("Quorv::GL::CheckFramebufferStatus");
    ASSERT_LT(static_cast<size_t>(framebuffer), asked.size()) << "the GL layer is asked whether it is a framebuffer";
    EXPECT_LT(static_cast<size_t>(status), asked.size()) << "and for its status";
    EXPECT_LT(framebuffer, status);
    EXPECT_EQ(report.find("framebuffer incomplete"), std::string::npos) << report;
    EXPECT_EQ(report.find("Quorv::RenderEngine::PushDepthStencilTexture"), std::string::npos) << report;
    EXPECT_EQ(window.fDepthAttachments.size(), 1u) << "the level pushed is popped";
    engine->SetRenderTarget(nullptr);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
}

TEST_F(CapsTest, TransparentPlanItemsDrawOnTheStackedItemsTargetAndGiveTheFramesDepthBack)
{
    GraphicObject& fill = AddPlanarFill(1, -2, -2, 2, 2, {0.0f, 1.0f, 0.0f, 0.5f});
    Publish();
    PushTopCamera(kSize, kSize);
    int accepted = 0;
    for (auto& [key, instance] : fill.fInstances)
        accepted += engine->QueueGeometry(fill.fPlanar[0], instance, 0x2008, &camera) ? 1 : 0;
    ASSERT_EQ(accepted, 1);
    ASSERT_EQ(engine->fTransparentDrawList.back().size(), 1u) << "a translucent plan fill sorts with the transparent items";
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    FrameBuffer& target = *engine->CurrentFrameBuffer();
    ImageTexture* own = target.fDepthAttachments.back();
    const size_t levels = target.fDepthAttachments.size();
    EXPECT_FALSE(engine->DepthStencilCleared());
    const uint8_t transparent[3] = {RenderEngine::kTransparent, 0, 0};
    engine->Render(transparent);
    EXPECT_TRUE(engine->DepthStencilCleared()) << "the run of 2D items took the depth-stencil texture";
    EXPECT_EQ(target.fDepthAttachments.size(), levels);
    EXPECT_EQ(target.fDepthAttachments.back(), own) << "and released it";
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(frame, "transparent-plan");
    // Half green over the clear blue inside the fill, blue outside.
    EXPECT_TRUE(Near(frame.At(ToPixel(0), ToPixel(0)), {0, 128, 128}, 3));
    EXPECT_TRUE(Near(frame.At(ToPixel(3), ToPixel(3)), {0, 0, 255}, 0));
}

TEST_F(CapsTest, TheAutotuneTargetIsMadeWhileTheLitPassesWriteItOrTheGroundPlaneIsDrawn)
{
    ShadowMgr& shadows = engine->GetShadowMgr();
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    const auto frame = [&] {
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        engine->PopGLState(false);
    };
    // The ground plane alone: the lit passes take no shadows, the plane does.
    shadows.fGroundPlaneActive = true;
    frame();
    ASSERT_NE(shadows.fAutotuneTexture, nullptr);
    EXPECT_NE(shadows.fAutotunePBO, 0u);
    shadows.fGroundPlaneActive = false;
    // GL writes the frame's targets: they own no pixels.
    ImageTexture* count = engine->GetSectionCapMgr().fCountTexture;
    ASSERT_NE(count, nullptr);
    for (const ImageTexture* target : {static_cast<const ImageTexture*>(shadows.fAutotuneTexture),
                                       static_cast<const ImageTexture*>(count)}) {
        EXPECT_FALSE(target->fOwnsPixels);
        EXPECT_FALSE(target->HasTransparentPixels());
    }
    // A resize gives back every effect texture the manager holds, the
    // further work textures among them, and records the new size.
    PostProcessMgr& post = engine->GetPostProcessMgr();
    ImageTexture further(&systems);
    glGenTextures(1, &further.fGLName);
    glBindTexture(GL_TEXTURE_2D, further.fGLName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    further.fVRAMBytes = 64;
    post.fFurtherTextures[1] = &further;
    engine->ResizeEffectTargets(engine->GetPostProcessMgr(), 30, 40);
    post.fFurtherTextures[1] = nullptr;
    EXPECT_EQ(further.fGLName, 0u);
    EXPECT_EQ(further.fWidth, 40);
    EXPECT_EQ(further.fHeight, 30);
}

TEST_F(CapsTest, AnAutotuneTargetThatGLLostIsMadeAgainAndWhatWasReadFromItIsNotUsed)
{
    ShadowMgr& shadows = engine->GetShadowMgr();
    shadows.fAutotuneState = 1;
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    const auto frame = [&] {
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        engine->PopGLState(false);
    };
    frame();
    ASSERT_NE(shadows.fAutotuneTexture, nullptr);
    const GLuint buffer = shadows.fAutotunePBO;
    ASSERT_NE(buffer, 0u);
    // What was read back from a target that is still there stays usable.
    shadows.fAutotunePBOFilled = true;
    frame();
    EXPECT_TRUE(shadows.fAutotunePBOFilled) << "the same target keeps what was read from it";
    const GLuint lost = shadows.fAutotuneTexture->fGLName;
    glDeleteTextures(1, &lost);
    frame();
    ASSERT_NE(shadows.fAutotuneTexture, nullptr);
    EXPECT_EQ(glIsTexture(shadows.fAutotuneTexture->fGLName), GL_TRUE);
    EXPECT_EQ(shadows.fAutotunePBO, buffer) << "the readback buffer stays";
    EXPECT_FALSE(shadows.fAutotunePBOFilled) << "what was read from the lost target is not used";
    // A resize in a frame without shadows keeps the record at the new size,
    // without its GL texture and bytes, and drops the readback buffer; the
    // next frame that wants them makes both again.
    shadows.fAutotuneState = 0;
    const ImageTexture* record = shadows.fAutotuneTexture;
    engine->SetClientFBO(0, 0, 0, kSize / 2, kSize / 2);
    frame();
    ASSERT_EQ(shadows.fAutotuneTexture, record);
    EXPECT_EQ(record->fGLName, 0u);
    EXPECT_EQ(record->fVRAMBytes, 0u);
    EXPECT_EQ(record->fWidth, kSize / 2);
    EXPECT_EQ(record->fHeight, kSize / 2);
    EXPECT_EQ(shadows.fAutotunePBO, 0u);
    shadows.fAutotuneState = 1;
    frame();
    ASSERT_NE(shadows.fAutotuneTexture, nullptr);
    EXPECT_TRUE(shadows.fAutotuneTexture->HasGLTexture());
    EXPECT_EQ(shadows.fAutotuneTexture->fWidth, kSize / 2);
    EXPECT_NE(shadows.fAutotunePBO, 0u);
    shadows.fAutotuneState = 0;
}

TEST_F(CapsTest, AFrameAttachesTheAutotuneTargetClearedOnlyWhileTheLitPassesWriteItOrTheGroundPlaneIsDrawn)
{
    ShadowMgr& shadows = engine->GetShadowMgr();
    // The lit passes write autotune records: the frame's targets make the target.
    shadows.fAutotuneState = 1;
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    engine->PopGLState(false);
    ASSERT_NE(shadows.fAutotuneTexture, nullptr);
    // The frame draws through the main framebuffer.
    FrameBuffer& target = *engine->MainFrameBuffer();
    // The target's texel (3, 5) as four floats, read through a framebuffer
    // of its own.
    auto texel = [&](std::array<float, 4>& out) {
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               shadows.fAutotuneTexture->fGLName, 0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(3, 5, 1, 1, GL_RGBA, GL_FLOAT, out.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &fbo);
    };
    struct Case {
        const char* what;
        bool depthOnly;
        uint16_t flags;
        int32_t state;
        bool groundPlane;
        bool attached;
    };
    const Case cases[] = {
        {"lit passes writing the target", false, 0x0001, 1, false, true},
        {"the ground-shadow pass", false, 0x0001, 2, false, true},
        {"the ground plane drawn", false, 0x0001, 0, true, true},
        {"shadow mode alone asks for nothing", false, 0x0001, 0, false, false},
        {"no colour pass", false, 0x0004, 1, true, false},
        {"a depth-only frame", true, 0x0001, 1, true, false},
    };
    for (const Case& c : cases) {
        // Something in the target that only the clear takes away.
        const std::vector<float> filled(static_cast<size_t>(kSize * kSize * 4), 7.0f);
        glBindTexture(GL_TEXTURE_2D, shadows.fAutotuneTexture->fGLName);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, filled.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        shadows.fAutotuneState = c.state;
        shadows.fGroundPlaneActive = c.groundPlane;
        if (c.depthOnly)
            engine->PushDepthRender(true);
        engine->PushGLState(0, false);
        engine->BeginFrame(c.flags, true);
        const bool attached = target.TopColorAttachments().size() > 1 &&
                              target.TopColorAttachments()[1] == shadows.fAutotuneTexture;
        const int drawBuffer = target.TopDrawBuffers().size() > 1 ? target.TopDrawBuffers()[1] : -1;
        engine->PopGLState(false);
        if (c.depthOnly)
            engine->PopDepthRender();
        std::array<float, 4> value{};
        texel(value);
        EXPECT_EQ(attached, c.attached) << c.what;
        EXPECT_EQ(drawBuffer, c.attached ? 1 : -1) << c.what;
        const float expected = c.attached ? 0.0f : 7.0f;
        for (float channel : value)
            EXPECT_EQ(channel, expected) << c.what << (c.attached ? ": cleared to zero" : ": left as it was");
    }
    shadows.fAutotuneState = 0;
    shadows.fGroundPlaneActive = false;
    shadows.fShadowMode = 0;
    engine->BindOutputFrameBuffer(false);
}

TEST_F(CapsTest, AFrameAttachesItsTargetsAndRecordsWhereTheSceneColourGoes)
{
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    // The frame draws through the main framebuffer into the client's textures.
    FrameBuffer& target = *engine->MainFrameBuffer();
    ImageTexture* colour = engine->GetClientColorTexture();
    PostProcessMgr& post = engine->GetPostProcessMgr();
    struct Case {
        const char* what;
        bool depthOnly;
        bool filter;
    };
    const Case cases[] = {
        {"a plain frame", false, false},
        {"the screen filter on", false, true},
        {"a depth-only frame", true, false},
    };
    for (const Case& c : cases) {
        engine->SetScreenFilter(c.filter);
        // Something else on the targets that the frame must replace.
        GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, target.fFBOID);
        target.DetachDepth();
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        if (c.depthOnly)
            engine->PushDepthRender(true);
        engine->PushGLState(0, false);
        // Something on the main framebuffer from an earlier pass goes too.
        target.AttachColor(colour, 3);
        engine->BeginFrame(0, true);
        GLint readBuffer = -2, depth = 0, first = 0, bound = 0, fourth = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT3,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &fourth);
        const FrameBuffer* current = engine->CurrentFrameBuffer();
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depth);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &first);
        engine->PopGLState(false);
        if (c.depthOnly)
            engine->PopDepthRender();
        EXPECT_EQ(current, &target) << c.what;
        EXPECT_EQ(static_cast<GLuint>(bound), target.fFBOID) << c.what;
        EXPECT_EQ(fourth, 0) << c.what << ": the frame starts with nothing attached";
        EXPECT_EQ(static_cast<GLuint>(depth), engine->GetClientDepthTexture()->fGLName) << c.what;
        if (c.depthOnly) {
            EXPECT_EQ(readBuffer, GL_NONE) << c.what;
            continue;
        }
        ImageTexture* expected = c.filter ? post.fAntiAliasSource : colour;
        ASSERT_NE(expected, nullptr) << c.what;
        EXPECT_EQ(static_cast<GLuint>(first), expected->fGLName) << c.what;
        EXPECT_EQ(engine->CurrentColorTexture(), expected) << c.what;
    }
    // The filter's source takes the frame's depth with it, whatever the
    // framebuffer held before.
    engine->SetScreenFilter(true);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    target.DetachDepth();
    target.DetachStencil();
    EXPECT_TRUE(engine->SetEffectTargets(engine->GetPostProcessMgr()));
    GLint depth = 0, stencil = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &stencil);
    engine->PopGLState(false);
    EXPECT_EQ(static_cast<GLuint>(depth), engine->GetClientDepthTexture()->fGLName);
    EXPECT_EQ(static_cast<GLuint>(stencil), engine->GetClientDepthTexture()->fGLName);
    engine->SetScreenFilter(false);
    engine->BindOutputFrameBuffer(false);
}

TEST_F(CapsTest, AFrameRemakesTheAuxiliaryDepthOnResizeAndItsFirstPushClearsTheNewOne)
{
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    engine->PushDepthStencilTexture();
    engine->PopDepthStencilTexture();
    ASSERT_TRUE(engine->DepthStencilCleared()) << "the first texture was cleared at its first push";
    engine->PopGLState(false);
    ASSERT_EQ(engine->DepthStencilTexture()->fWidth, kSize);
    engine->SetClientFBO(0, 0, 0, 32, 16);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    ImageTexture& remade = *engine->DepthStencilTexture();
    EXPECT_EQ(remade.fWidth, 32);
    EXPECT_EQ(remade.fHeight, 16);
    // Depth and stencil in one: its record names that form.
    EXPECT_EQ(remade.fInternalFormat, 6);
    EXPECT_EQ(remade.fFormat, GL::PixelFormat::DEPTH_STENCIL);
    EXPECT_EQ(remade.fPixelType, GL::PixelType::UNSIGNED_INT_24_8);
    // What a new texture holds is undefined: stand in for it with depth 1.
    const std::vector<GLuint> farthest(32 * 16, 0xFFFFFF00u);
    glBindTexture(GL_TEXTURE_2D, remade.fGLName);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 32, 16, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, farthest.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(AuxDepth(*engine), 1.0f);
    engine->PushDepthStencilTexture();
    EXPECT_EQ(AuxDepth(*engine), 0.0f) << "the new texture is cleared at its first push";
    engine->PopDepthStencilTexture();
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
}

TEST_F(CapsTest, TiledOcclusionSamplesAtTheTilesPlaceInTheWholePicture)
{
    AddQuad(1, -4, -4, 4, 4, 0.0, {0.9f, 0.9f, 0.9f, 1.0f});
    AddBox(2, {-1, -1, 0}, {1, 1, 1.5}, {0.9f, 0.9f, 0.9f, 1.0f});
    for (auto& [id, object] : objects)
        for (DetailLevel& level : object.fSolid[0].fDetailLevels)
            level.fVertexIDs.assign(level.fPositions.size(), static_cast<float>(id));
    Publish();
    PushTopCamera(32, 64);
    camera.fNear = 1, camera.fFar = 20;
    ASSERT_TRUE(engine->SetAmbientOcclusion(true, 508.0, 1.0));
    // The whole picture is 64 x 64; this frame draws its right half.
    const double whole[4] = {-4, 4, -4, 4};
    engine->SetEffectViewport(whole, 64, 64, 0, 0, 0, 0, true);
    engine->SetEffectViewport(whole, 32, 64, 1, 0, 2, 1, false);
    const auto projection = Ortho(0, 4, -4, 4, 1, 20);
    std::copy(projection.begin(), projection.end(), camera.fProjectionMatrix);
    QueueAll();
    engine->SetClientFBO(0, 0, 0, 32, 64);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    engine->Render(opaque);
    engine->RenderPostProcessing(false, false, true);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    std::shared_ptr<ShaderProgram> tiled = engine->ProgramTable().ProgramAt(428);
    ASSERT_NE(tiled, nullptr);
    float bound[4] = {0, 0, 0, 0}, view[4] = {0, 0, 0, 0};
    glGetUniformfv(tiled->fProgramID, glGetUniformLocation(tiled->fProgramID, "u_UVBound"), bound);
    glGetUniformfv(tiled->fProgramID, glGetUniformLocation(tiled->fProgramID, "u_Viewport"), view);
    // The tile's corner in pixels of the whole picture, then a grid-th of the
    // tile's size beyond it.
    EXPECT_FLOAT_EQ(bound[0], 32.0f) << "the second of two columns starts half way";
    EXPECT_FLOAT_EQ(bound[1], 0.0f);
    EXPECT_FLOAT_EQ(bound[2], 48.0f) << "32 + a 32-pixel tile over two columns";
    EXPECT_FLOAT_EQ(bound[3], 64.0f) << "a 64-pixel tile in one row";
    EXPECT_FLOAT_EQ(view[0], -4.0f) << "the whole view rectangle, not the tile's";
    EXPECT_FLOAT_EQ(view[1], 4.0f);
    // The occlusion ran with it: the ground right of the box is darker than
    // the ground far away.
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, 32, 64);
    WritePNG(frame, "occlusion-tile");
    auto sum = [](const uint8_t* p) { return int(p[0]) + p[1] + p[2]; };
    const int beside = sum(frame.At(9, 32)), far = sum(frame.At(28, 60));
    EXPECT_LT(beside, far - 6);
    // Nothing stands right of the tile: its right border is not darkened
    // by what lies at its left border.
    EXPECT_NEAR(sum(frame.At(31, 32)), far, 6);
    engine->SetAmbientOcclusion(false, 1.0, 1.0);
}

TEST_F(CapsTest, OcclusionWithoutStrengthOpensThePassButDrawsNothing)
{
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    PostProcessMgr& post = engine->GetPostProcessMgr();
    ASSERT_TRUE(engine->SetAmbientOcclusion(true, 100.0, 0.0));
    auto frame = [&](bool effects) {
        QueueAll();
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
        engine->Render(opaque);
        if (effects)
            engine->RenderPostProcessing(false, false, true);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    };
    const Image plain = frame(false);
    ASSERT_EQ(post.fQuadVAO, 0u);
    const Image withPass = frame(true);
    EXPECT_NE(post.fQuadVAO, 0u) << "the pass ran its set-up: the quad is made";
    EXPECT_EQ(withPass.pixels, plain.pixels) << "the occlusion step itself is skipped";
    engine->SetAmbientOcclusion(false, 1.0, 1.0);
}

TEST_F(CapsTest, ShadingOptionsSetTheReducedDetailFlagAndModeTwoTurnsTheEffectsOff)
{
    const float white[4] = {1, 1, 1, 1};
    engine->SetClearColor(white);
    AddBox(1, {-1, -2, -0.5}, {2, 1, 0.5}, {0.8f, 0.3f, 0.2f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    auto frame = [&](uint8_t interactive, int32_t mode) {
        ShadingOptions options;
        options.staticFrame = interactive;
        options.effectMode = mode;
        engine->SetShadingOptions(options);
        QueueAll();
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
        engine->Render(opaque);
        engine->RenderPostProcessing(true, false, false);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    };
    const Image plain = frame(0, 0);
    ASSERT_TRUE(engine->SetEdges(true, 70, 1));
    const Image edged = frame(1, 0);
    EXPECT_EQ(engine->GetShadingOptions().staticFrame, 1);
    const Image modeTwo = frame(0, 2);
    EXPECT_EQ(engine->GetShadingOptions().effectMode, 2);
    int edgedChanged = 0, modeTwoChanged = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i) {
        edgedChanged += edged.pixels[i] != plain.pixels[i] ? 1 : 0;
        modeTwoChanged += modeTwo.pixels[i] != plain.pixels[i] ? 1 : 0;
    }
    EXPECT_GT(edgedChanged, 40) << "the outline is drawn";
    EXPECT_EQ(modeTwoChanged, 0) << "mode 2 draws no effect";
    engine->SetEdges(false, 70, 1);
    engine->SetShadingOptions(ShadingOptions());
}

TEST_F(CapsTest, TheMeshEditOverlayReachesItsProgramWithItsTwoRampsOnReservedUnits)
{
    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    auto overlay = std::make_shared<CageAttributes>();
    overlay->fCageAlpha = 0.25f;
    overlay->fNumSelectionPoints = 2;
    overlay->fSelectionP1[2] = 7.5;
    overlay->fMaxWeightDistance = 3.0f;
    overlay->CreateTextures(&systems);
    box.fSolid[0].fCageAttributes = overlay;
    // A second edited mesh drawn with the same program takes two more units.
    GraphicObject& other = AddBox(2, {2, 2, -1}, {3, 3, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    other.fSolid[0].fCageAttributes = overlay;
    Publish();
    PushTopCamera(kSize, kSize);
    int accepted = 0;
    for (GraphicObject* object : {&box, &other})
        for (auto& [key, instance] : object->fInstances)
            accepted += engine->QueueGeometry(object->fSolid[0], instance, 0x0001, &camera) ? 1 : 0;
    ASSERT_EQ(accepted, 2);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    engine->Render(opaque);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(0, true);
    ASSERT_NE(program, nullptr);
    const GLuint id = program->fProgramID;
    float alpha = 0, p1[3] = {0, 0, 0}, distance = 0;
    GLint count = 0, colours = -1, factors = -1;
    glGetUniformfv(id, glGetUniformLocation(id, "u_CageAlpha"), &alpha);
    glGetUniformfv(id, glGetUniformLocation(id, "u_SelectionP1"), p1);
    glGetUniformfv(id, glGetUniformLocation(id, "u_MaxWeightDistance"), &distance);
    glGetUniformiv(id, glGetUniformLocation(id, "u_NumSelectionPoints"), &count);
    glGetUniformiv(id, glGetUniformLocation(id, "u_VertexWeightColors"), &colours);
    glGetUniformiv(id, glGetUniformLocation(id, "u_VertexWeightFactors"), &factors);
    EXPECT_FLOAT_EQ(alpha, 0.25f);
    EXPECT_FLOAT_EQ(p1[2], 7.5f);
    EXPECT_FLOAT_EQ(distance, 3.0f);
    EXPECT_EQ(count, 2);
    // After the object texture unit (0) and the first mesh's pair (1, 2):
    // the last edited mesh's two consecutive units.
    EXPECT_EQ(colours, 3);
    EXPECT_EQ(factors, 4);
    box.fSolid[0].fCageAttributes.reset();
    other.fSolid[0].fCageAttributes.reset();
}

TEST_F(CapsTest, AScreenCropLetsDrawingThroughOnlyInsideItsFillAndItsPopDrawsTheBorder)
{
    // The fill covers the left half of the view; the frame then draws a red
    // quad over all of it.
    GraphicObject crop;
    {
        DetailLevel level;
        level.fPositions = {-4, -4, 0, 0, -4, 0, 0, 4, 0, -4, 4, 0};
        level.fNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        level.fIndices = {0, 1, 2, 0, 2, 3};
        Mesh fill = MakeMesh({std::move(level)});
        fill.fColor[0] = fill.fColor[1] = fill.fColor[2] = fill.fColor[3] = 1.0f;
        fill.fRenderType = 2;
        fill.fFlags |= 0x8;
        fill.fPlanarAttributes = std::make_shared<PlanarAttributes>();
        fill.fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
        crop.AddMesh(kPlanarClass, std::move(fill));
    }
    InstanceKey key;
    key.words[1] = 7;
    InstanceMetaData& instance = crop.AddInstance(key, InstanceMetaData());
    AddQuad(1, -4, -4, 4, 4, 0.0, {1.0f, 0.0f, 0.0f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    GLStateMgr& states = *engine->GetGLStateMgr();
    const size_t stencilDepth = states.fStencilTest.size(), funcDepth = states.fStencilFunc.size(),
                 opDepth = states.fStencilOp.size(), maskDepth = states.fColorMask.size();
    ASSERT_TRUE(engine->PushScreenCrop(crop, instance, camera));
    EXPECT_EQ(states.fStencilTest.size(), stencilDepth + 1) << "the stencil test stays pushed while the crop is in force";
    QueueAll();
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    engine->Render(opaque);
    engine->PopScreenCrop(crop, instance, camera);
    EXPECT_EQ(states.fStencilTest.size(), stencilDepth);
    EXPECT_EQ(states.fStencilFunc.size(), funcDepth);
    EXPECT_EQ(states.fStencilOp.size(), opDepth);
    EXPECT_EQ(states.fColorMask.size(), maskDepth);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(frame, "screen-crop");
    const uint8_t red = LitFacingCamera(1.0f);
    EXPECT_TRUE(Near(frame.At(ToPixel(-2), ToPixel(0)), {red, 0, 0}, 3)) << "inside the crop";
    EXPECT_TRUE(Near(frame.At(ToPixel(2), ToPixel(0)), {0, 0, 255}, 0)) << "outside the crop";
    // A second push with the same emphasis keeps the crop's batches.
    Batch* batch = instance.RenderData(crop.fPlanar[0])->fBatch;
    ASSERT_NE(batch, nullptr);
    // The crop's meshes live in storage of the crops' own, apart from the
    // scene's backings.
    BatchBacking* backing = instance.RenderData(crop.fPlanar[0])->fBacking;
    ASSERT_EQ(engine->fScreenCropBackings.size(), 1u);
    EXPECT_EQ(engine->fScreenCropBackings[0], backing);
    engine->ForEachBatchBacking([&](BatchBacking* listed) {
        EXPECT_NE(listed, backing);
        return true;
    });
    engine->PushGLState(0, false);
    ASSERT_TRUE(engine->PushScreenCrop(crop, instance, camera));
    EXPECT_EQ(instance.RenderData(crop.fPlanar[0])->fBatch, batch);
    engine->PopScreenCrop(crop, instance, camera);
    engine->PopGLState(false);
    EXPECT_EQ(instance.fSectionHandle, 0u);
    // De-emphasized, the crop is prepared again, for the section view of
    // the camera it is drawn with.
    camera.fSectionHandle = 0x5EC;
    instance.fKind = 2;
    engine->PushGLState(0, false);
    ASSERT_TRUE(engine->PushScreenCrop(crop, instance, camera));
    EXPECT_EQ(instance.fSectionHandle, 0x5ECu);
    EXPECT_EQ(instance.fOctreeSelector, 1) << "routed to the screen queues";
    engine->PopScreenCrop(crop, instance, camera);
    engine->PopGLState(false);
    camera.fSectionHandle = 0;
    instance.fKind = 0;
    // Without a fill the crop is refused and nothing changes.
    GraphicObject empty;
    InstanceMetaData& none = empty.AddInstance(key, InstanceMetaData());
    EXPECT_FALSE(engine->PushScreenCrop(empty, none, camera));
    engine->RemoveMeshFromAllBatches(crop.fPlanar[0], instance, true);
    instance.RenderData(crop.fPlanar[0])->fOctNode = nullptr;
}

TEST(ProjectSquareTest, TheSquaresCornersWalkItsEdgesThroughEveryMatrix)
{
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double origin[2] = {0, 0}, p[2] = {2, 0}, q[2] = {0, 5};
    // Plain: A = O + s u, C = O + s u + s v, B = O + s v, then O.
    const auto plain = RenderEngine::ProjectSquare(nullptr, origin, p, q, 1.0, identity, identity, false);
    const std::array<double, 16> corners = {1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(plain, corners);
    // A model translation by (3, 4), a projection that doubles w and the
    // window scale by 10: divided, every corner lands at 10 x (corner + (3, 4)) / 2.
    const double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1};
    const double doubling[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    const double window[16] = {10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const auto placed = RenderEngine::ProjectSquare(model, origin, p, q, 1.0, doubling, window, true);
    for (int c = 0; c < 4; ++c) {
        EXPECT_DOUBLE_EQ(placed[4 * c], 10 * (corners[4 * c] + 3) / 2) << c;
        EXPECT_DOUBLE_EQ(placed[4 * c + 1], 10 * (corners[4 * c + 1] + 4) / 2) << c;
        EXPECT_DOUBLE_EQ(placed[4 * c + 3], 1.0) << c;
    }
}

TEST_F(CapsTest, TheSmallTargetOperationsAnswerAsTheirRulesSay)
{
    // A texture copied into a pixel-pack buffer, read back when mapped.
    const float texel[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ImageTexture texture(&systems);
    glGenTextures(1, &texture.fGLName);
    glBindTexture(GL_TEXTURE_2D, texture.fGLName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, 16, nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    engine->PushGLState(0, false);
    ImageTexture nameless(&systems);
    EXPECT_EQ(engine->ReadTextureToPBO(&nameless, buffer, GL::PixelFormat::RGBA, GL::PixelType::FLOAT), 2);
    EXPECT_EQ(engine->ReadTextureToPBO(&texture, 0, GL::PixelFormat::RGBA, GL::PixelType::FLOAT), 1);
    EXPECT_EQ(engine->ReadTextureToPBO(&texture, buffer, GL::PixelFormat::RGBA, GL::PixelType::FLOAT), 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    const auto* read = static_cast<const float*>(glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    ASSERT_NE(read, nullptr);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(read[c], texel[c]) << c;
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture.fGLName);
    texture.fGLName = 0;

    // The render target: null is the main framebuffer, not the client's.
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    ASSERT_NE(engine->MainFrameBuffer(), nullptr);
    EXPECT_TRUE(engine->SetRenderTarget(nullptr));
    EXPECT_EQ(engine->CurrentFrameBuffer(), engine->MainFrameBuffer());
    EXPECT_NE(engine->CurrentFrameBuffer(), engine->GetClientFrameBuffer());
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), engine->MainFrameBuffer()->fFBOID);
    engine->SelectClientColorTexture();
    EXPECT_EQ(engine->ReadColorTexture(), engine->GetClientColorTexture());
    engine->ClearColorTextureSelection();
    EXPECT_EQ(engine->ReadColorTexture(), nullptr);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);

    // Line smoothing: an unmatched pop is reported and keeps the base.
    engine->PushLineSmoothing(true);
    EXPECT_TRUE(engine->LineSmoothing());
    engine->PopLineSmoothing();
    {
        LogCapture log;
        engine->PopLineSmoothing();
        EXPECT_FALSE(log.Text().empty());
    }
    EXPECT_FALSE(engine->LineSmoothing());
}

TEST_F(CapsTest, TheFramesDepthIsShownInGreyWhereTheBoxIsNearerThanTheBackground)
{
    AddBox(1, {-4, -4, -1}, {4, 4, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    Publish();
    PushTopCamera(kSize, kSize);
    camera.fNear = 1, camera.fFar = 20;
    int backings = 0;
    engine->ForEachBatchBacking([&](BatchBacking*) { return ++backings < 100; });
    EXPECT_GE(backings, 1);
    QueueAll();
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
    engine->Render(opaque);
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    // Shown into a target of the test (the depth texture is the frame's).
    GLuint colour = 0, framebuffer = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glViewport(0, 0, kSize, kSize);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    engine->ShowFrameDepth(camera);
    const Image shown = ReadFramebuffer(framebuffer, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colour);
    // The lower-left quarter holds the depth: grey (r = g = b), the box's
    // top at eye depth 9 of [1, 20]; the rest of the target is untouched.
    const uint8_t* depth = shown.At(kSize / 4, kSize / 4);
    EXPECT_EQ(depth[0], depth[1]);
    EXPECT_EQ(depth[1], depth[2]);
    EXPECT_GT(depth[0], 0);
    EXPECT_LT(depth[0], 255);
    EXPECT_TRUE(Near(shown.At(kSize * 3 / 4, kSize * 3 / 4), {255, 0, 255}, 0));
}

}  // namespace
