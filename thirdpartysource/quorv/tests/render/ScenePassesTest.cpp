// The geometry engine's frame on the headless context: a scene with an
// opaque box, a half-transparent quad, a line and a plan fill, each in the
// octree of its kind, drawn by GeometryEngine::RenderScene with the
// render-mode flags that select their passes, read back and checked at the
// pixels each object covers; a second frame with nothing changed gives the
// same picture and leaves no queue filled.
#include "RenderFixture.h"

#include "common/EngineSettings.h"
#include "geometryengine/Batch.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/Octree.h"
#include "gl/FrameBuffer.h"
#include "gl/GLHeaders.h"

#include <cstring>

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;

int ToPixel(double world) { return static_cast<int>((world + 4.0) / 8.0 * kSize); }

class ScenePassesTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        geometry = std::make_unique<GeometryEngine>(&systems);
        // Opaque red box lower left, transparent blue quad lower right (in
        // front of nothing), a green line across the top half, a yellow
        // plan fill upper right.
        AddBox(1, {-3.5, -3.5, 0}, {-1.5, -1.5, 1}, {0.9f, 0.1f, 0.1f, 1.0f});
        AddQuad(2, 1.5, -3.5, 3.5, -1.5, 0.5, {0.1f, 0.1f, 0.9f, 0.5f});
        AddLines(3, {{-3.5, 0.5625, 0.5, 0.5625}}, 0.5, {0.1f, 0.9f, 0.1f, 1.0f});
        AddPlanarFill(4, 1.5, 1.5, 3.5, 3.5, {0.9f, 0.9f, 0.1f, 1.0f});
        Publish();
        geometry->fScenes[0] = std::make_unique<Scene>(&systems, 1, 2, 0);
        scene = geometry->fScenes[0].get();
        SwapOctrees();
        geometry->fCurrentSceneKey = 0;
        const auto projection = Ortho(-4, 4, -4, 4, 1, 20);
        std::copy(projection.begin(), projection.end(), view.fProjectionMatrix);
        const double translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
        std::copy(translation, translation + 16, view.fViewMatrix);
        view.fViewport[2] = view.fViewport[3] = kSize;
        view.fNear = 1;
        view.fFar = 20;
        view.UpdateCombinedMatrix();
        view.fCullingID = 1;
        geometry->fCameras = {view};
    }
    void TearDown() override
    {
        // The fixture's trees go back to be emptied.
        if (scene != nullptr)
            SwapOctrees();
        geometry.reset();
        RenderTest::TearDown();
    }
    void SwapOctrees()
    {
        std::swap(scene->fSolidOctree, octree);
        std::swap(scene->fWireFrameOctree, wireOctree);
        std::swap(scene->fPointOctree, pointOctree);
        std::swap(scene->fPlanarOctree, planarOctree);
    }
    // One frame as the graphics engine brackets it, into the engine's own target.
    Image Frame(uint16_t flags)
    {
        const float clear[4] = {0, 0, 0, 1};
        engine->SetClearColor(clear);
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(flags, false);
        indices = -1;
        drawn = geometry->RenderScene(flags, false, indices);
        engine->PopGLState(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    }

    std::unique_ptr<GeometryEngine> geometry;
    Scene* scene = nullptr;
    Camera view;
    int64_t indices = 0;
    bool drawn = false;
};

// What a pixel shows: the clear black, or mostly one colour.
enum class Shows { kBlack, kRed, kHalfBlue, kGreen, kYellow };

::testing::AssertionResult PixelShows(const Image& image, double x, double y, Shows what)
{
    const uint8_t* p = image.At(ToPixel(x), ToPixel(y));
    const int r = p[0], g = p[1], b = p[2];
    bool ok = false;
    switch (what) {
    case Shows::kBlack:
        ok = r < 8 && g < 8 && b < 8;
        break;
    case Shows::kRed:
        ok = r > 100 && g < 60 && b < 60;
        break;
    case Shows::kHalfBlue:
        // Blended half over the black clear: well below the lit colour.
        ok = b > 40 && b < 200 && r < 40 && g < 40;
        break;
    case Shows::kGreen:
        ok = g > 100 && r < 80 && b < 80;
        break;
    case Shows::kYellow:
        ok = r > 100 && g > 100 && b < 80;
        break;
    }
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel at (" << x << ", " << y << ") is (" << r << ", " << g << ", " << b
                                         << ")";
}

}  // namespace

TEST_F(ScenePassesTest, EachPassDrawsTheObjectsOfItsKindWhereTheyLie)
{
    struct Case {
        uint16_t flags;
        Shows box, quad, line, fill;
    };
    const Case cases[] = {
        // Shaded: the opaque pass and the transparent pass.
        {0x0001, Shows::kRed, Shows::kHalfBlue, Shows::kBlack, Shows::kBlack},
        // Wireframe: the line pass only.
        {0x0004, Shows::kBlack, Shows::kBlack, Shows::kGreen, Shows::kBlack},
        // Shaded with lines.
        {0x0001 | 0x0004, Shows::kRed, Shows::kHalfBlue, Shows::kGreen, Shows::kBlack},
        // Plan: the planar pass only.
        {0x0008, Shows::kBlack, Shows::kBlack, Shows::kBlack, Shows::kYellow},
        // Plan objects with lines.
        {0x0004 | 0x0008, Shows::kBlack, Shows::kBlack, Shows::kGreen, Shows::kYellow},
        // A plan frame (depth cleared to 0, passes into the client's
        // framebuffer): plan objects and lines stack by their order; the
        // solids, the translucent one too (it is drawn as a 3D item), need
        // the behind-the-depth flag 0x1000.
        {0x4000 | 0x0001 | 0x0004 | 0x0008, Shows::kBlack, Shows::kBlack, Shows::kGreen, Shows::kYellow},
    };
    for (const Case& c : cases) {
        const Image frame = Frame(c.flags);
        WritePNG(frame, "scene-passes-" + std::to_string(c.flags));
        ASSERT_TRUE(drawn) << c.flags;
        EXPECT_TRUE(PixelShows(frame, -2.5, -2.5, c.box)) << "box, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, 2.5, -2.5, c.quad)) << "transparent quad, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -1.5, 0.5625, c.line)) << "line, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, 2.5, 2.5, c.fill)) << "plan fill, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -2.5, 2.5, Shows::kBlack)) << "empty corner, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -1.5, -0.5, Shows::kBlack)) << "beside the line, flags " << c.flags;
        EXPECT_GT(indices, 0) << c.flags;
        EXPECT_TRUE(engine->HasNothingToRender()) << "nothing queued is left for the next frame, flags " << c.flags;
    }
}

TEST_F(ScenePassesTest, ASecondFrameWithNothingChangedGivesTheSamePicture)
{
    const uint16_t flags = 0x0001 | 0x0004;
    const Image first = Frame(flags);
    const int64_t firstIndices = indices;
    const Image second = Frame(flags);
    EXPECT_EQ(indices, firstIndices) << "the same indices: nothing drawn twice, nothing left out";
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    EXPECT_EQ(std::memcmp(first.pixels.data(), second.pixels.data(), first.pixels.size()), 0);
    // What someone queued before a frame that draws none of it does not
    // stay for the next one.
    int queued = 0;
    for (Octree* tree : scene->Octrees())
        if (tree != nullptr)
            tree->ForEachNode([&](OctNode* node) {
                for (Batch* batch : node->fBatches)
                    queued += engine->QueueBatch(batch, 0, false) ? 1 : 0;
            });
    ASSERT_GT(queued, 0);
    const Image lines = Frame(0x0004);
    EXPECT_TRUE(PixelShows(lines, -2.5, -2.5, Shows::kBlack)) << "the wireframe frame draws no solid";
    EXPECT_TRUE(engine->HasNothingToRender());
    // Plan objects and lines twice: the same picture too.
    const Image plan = Frame(0x0004 | 0x0008);
    EXPECT_TRUE(PixelShows(plan, 2.5, 2.5, Shows::kYellow));
    const Image planAgain = Frame(0x0004 | 0x0008);
    EXPECT_EQ(std::memcmp(plan.pixels.data(), planAgain.pixels.data(), plan.pixels.size()), 0);
    // A shaded frame after them: what they queued for their line and plan
    // passes is not drawn in it.
    const Image shaded = Frame(0x0001);
    EXPECT_TRUE(PixelShows(shaded, -1.5, 0.5625, Shows::kBlack));
    EXPECT_TRUE(PixelShows(shaded, 2.5, 2.5, Shows::kBlack));
    EXPECT_TRUE(PixelShows(shaded, 2.5, -2.5, Shows::kHalfBlue)) << "the transparent quad once, not twice";
}

// The streaming job of a drawn frame runs while the frame is drawn: held
// back on its worker, the frame is still drawn and the job is still there,
// carrying every camera id, the one that shares its culling with a later
// camera too. A frame prepared ahead switches occlusion culling on as a
// drawn one does.
TEST_F(ScenePassesTest, TheStreamingJobRunsWhileTheFrameIsDrawnAndMapsEveryCameraID)
{
    ShadingOptions moving;
    moving.staticFrame = 1;
    geometry->SetShadingOptions(moving);
    Camera crop = view;
    crop.fCameraID = 21;
    geometry->fCameras = {view, crop};
    FramerateMgr* framerate = geometry->GetFramerateMgr();
    framerate->Submit(geometry->NewCameraJob(0, {}, {}, {}));
    framerate->WaitForAll();
    framerate->Pause();
    const Image image = Frame(0x0001);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(PixelShows(image, -2.5, -2.5, Shows::kRed));
    const FramerateJobPtr job = framerate->fScenes[0].fCurrent;
    ASSERT_NE(job, nullptr) << "the frame did not wait for its streaming job";
    EXPECT_TRUE(framerate->IsBusy());
    EXPECT_EQ(job->fEnabled, 1);
    EXPECT_EQ(job->fCameraCullingIDs, (std::map<uint64_t, uint64_t>{{0, 1}, {21, 1}}));
    EXPECT_TRUE(job->fScreenCameraCullingIDs.empty()) << "no screen cameras without flag 0x0020";
    framerate->Resume();
    framerate->WaitForAll();

    geometry->fCameras = {view};
    geometry->PreemptiveRenderScene(0x0001, false);
    ASSERT_TRUE(scene->fSolidOctree->fCullings.Contains(1));
    EXPECT_EQ(scene->fSolidOctree->Culling(1).fOcclusionCullingEnabled, 1) << "occlusion stays on for a frame prepared ahead";
    geometry->GetFramerateMgr()->WaitForAll();
}

TEST_F(ScenePassesTest, AShadedFrameDrawsTheLinesOfTheSolidsWithThem)
{
    // Edges filed with the solids: a cyan line below the green one, in the
    // solid octree beside the box.
    SwapOctrees();
    AddLines(5, {{-3.5, -0.5625, 0.5, -0.5625}}, 0.5, {0.1f, 0.9f, 0.9f, 1.0f}, true);
    Publish();
    SwapOctrees();
    const auto cyan = [](const Image& image, double x, double y) {
        const uint8_t* p = image.At(ToPixel(x), ToPixel(y));
        return p[0] < 80 && p[1] > 100 && p[2] > 100;
    };
    struct Case {
        uint16_t flags;
        bool edges;
    };
    // The opaque pass draws them in its line step when the frame is shaded;
    // a frame with the behind-the-depth solids alone, or lines alone, does not.
    for (const Case& c : {Case{0x0001, true}, Case{0x0001 | 0x0004, true}, Case{0x1000, false}, Case{0x0004, false}}) {
        const Image frame = Frame(c.flags);
        WritePNG(frame, "solid-edges-" + std::to_string(c.flags));
        ASSERT_TRUE(drawn) << c.flags;
        for (const double x : {-3.0, -1.5, 0.0})
            EXPECT_EQ(cyan(frame, x, -0.5625), c.edges) << "edge at x = " << x << ", flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, 1.0, -0.5625, Shows::kBlack)) << "past its end, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -1.5, -1.0, Shows::kBlack)) << "below it, flags " << c.flags;
        EXPECT_TRUE(engine->HasNothingToRender()) << c.flags;
    }
}

// Each frame stacks one attachment level on the client framebuffer; the
// frame takes it off again whichever target its passes drew to, so frames
// in a row neither grow the stack nor eat into the levels below.
TEST_F(ScenePassesTest, EveryFrameLeavesTheClientFramebufferAsItFoundIt)
{
    const uint16_t flagSets[] = {0x4000 | 0x0001 | 0x0008, 0x4000 | 0x0008, 0x0001 | 0x0004, 0x4000 | 0x0001 | 0x0004};
    Frame(0x0001);
    const FrameBuffer* client = engine->GetClientFrameBuffer();
    ASSERT_NE(client, nullptr);
    const size_t levels = client->fDrawBuffers.size();
    for (const uint16_t flags : flagSets)
        for (int frame = 0; frame < 3; ++frame) {
            const Image image = Frame(flags);
            ASSERT_TRUE(drawn) << flags;
            EXPECT_EQ(engine->GetClientFrameBuffer()->fDrawBuffers.size(), levels)
                << "flags " << flags << ", frame " << frame;
        }
    // The frames in between left the client's target whole for the next one.
    const Image frame = Frame(0x0001);
    EXPECT_TRUE(PixelShows(frame, -3.0, -3.0, Shows::kRed));
}

TEST_F(ScenePassesTest, PlanObjectsShowInAShadedFrameAndInAPlanFrameWithoutSolids)
{
    // A second plan fill under the box's right part and beyond it.
    SwapOctrees();
    AddPlanarFill(6, -2.5, -3.0, -0.5, -2.0, {0.9f, 0.9f, 0.1f, 1.0f});
    Publish();
    SwapOctrees();
    struct Case {
        uint16_t flags;
        Shows box, underBox, besideBox, fill;
    };
    const Case cases[] = {
        // Shaded 3D with plan objects: the box hides the fill under it.
        {0x0001 | 0x0008, Shows::kRed, Shows::kRed, Shows::kYellow, Shows::kYellow},
        {0x0001 | 0x0004 | 0x0008, Shows::kRed, Shows::kRed, Shows::kYellow, Shows::kYellow},
        // A plan frame without solids: the fills alone.
        {0x4000 | 0x0008, Shows::kBlack, Shows::kYellow, Shows::kYellow, Shows::kYellow},
        // As before: the plan objects of a 3D frame without solids.
        {0x0008, Shows::kBlack, Shows::kYellow, Shows::kYellow, Shows::kYellow},
    };
    for (const Case& c : cases) {
        const Image frame = Frame(c.flags);
        WritePNG(frame, "plan-objects-" + std::to_string(c.flags));
        ASSERT_TRUE(drawn) << c.flags;
        EXPECT_TRUE(PixelShows(frame, -3.0, -3.0, c.box)) << "box alone, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -2.0, -2.5, c.underBox)) << "fill under the box, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -1.0, -2.5, c.besideBox)) << "fill beside the box, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, 2.5, 2.5, c.fill)) << "plan fill, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -1.0, -3.5, Shows::kBlack)) << "below the fill, flags " << c.flags;
        EXPECT_TRUE(PixelShows(frame, -2.5, 2.5, Shows::kBlack)) << "empty corner, flags " << c.flags;
    }
}

TEST_F(ScenePassesTest, TheHiddenLinePathDrawsTheLinesOverTheScenesDepthOnly)
{
    DebugSettings& settings = DebugSettings::Get();
    const int32_t saved = settings.hiddenLinePostProcessEnabled;
    settings.hiddenLinePostProcessEnabled = 1;
    scene->fOptions.edges = 1;
    // A line crossing the box, in front of it and behind it.
    SwapOctrees();
    AddLines(7, {{-3.8, -2.0625, -1.2, -2.0625}}, 1.5, {0.1f, 0.9f, 0.1f, 1.0f});
    AddLines(8, {{-3.8, -3.0625, -1.2, -3.0625}}, 0.5, {0.1f, 0.9f, 0.1f, 1.0f});
    Publish();
    SwapOctrees();
    const size_t facing = engine->AutoRotatingCameraDepth();
    const Image frame = Frame(0x0400 | 0x0004);
    // Nothing of the frame's own stays on the facing-camera stack.
    EXPECT_EQ(engine->AutoRotatingCameraDepth(), facing);
    Frame(0x0400 | 0x0004 | 0x0020);
    EXPECT_EQ(engine->AutoRotatingCameraDepth(), facing) << "with the screen objects";
    settings.hiddenLinePostProcessEnabled = saved;
    WritePNG(frame, "hidden-line-path");
    ASSERT_TRUE(drawn);
    // The path's filled pass writes colour on its own (unlike the loop's
    // depth-only one): with colour writes off the solids give depth, not
    // colour, and the lines show where nothing is in front of them.
    EXPECT_TRUE(PixelShows(frame, -2.5, -2.5, Shows::kBlack)) << "the box's face";
    EXPECT_TRUE(PixelShows(frame, -2.5, -2.0625, Shows::kGreen)) << "the line above the box";
    EXPECT_TRUE(PixelShows(frame, -3.75, -3.0625, Shows::kGreen)) << "the lower line beside the box";
    EXPECT_TRUE(PixelShows(frame, -2.5, -3.0625, Shows::kBlack)) << "the lower line inside the box";
    EXPECT_TRUE(PixelShows(frame, -1.5, 0.5625, Shows::kGreen)) << "the first line";
    EXPECT_TRUE(PixelShows(frame, 2.5, 2.5, Shows::kBlack)) << "the plan fill gives depth only";
    EXPECT_TRUE(engine->HasNothingToRender());
}

namespace {

// A host that paints one corner of the frame itself: magenta over
// [-4, -2] x [2, 4] (pixels 0..15 by 48..63).
class PaintingClient : public QuietClient {
public:
    void ClientDraw() override
    {
        ++draws;
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        programAtDraw = program;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 48, 16, 16);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    int draws = 0;
    GLint programAtDraw = -1;
};

}  // namespace

TEST_F(ScenePassesTest, TheClientDrawsIntoTheFrameUnderTheScene)
{
    PaintingClient painter;
    systems.SetClientServices(&painter);
    DebugSettings& settings = DebugSettings::Get();
    const bool saved = settings.clientDrawEnabled;
    const auto magenta = [](const Image& image, double x, double y) {
        const uint8_t* p = image.At(ToPixel(x), ToPixel(y));
        return p[0] > 200 && p[1] < 40 && p[2] > 200;
    };
    for (const bool enabled : {true, false}) {
        settings.clientDrawEnabled = enabled;
        const Image frame = Frame(0x0001);
        WritePNG(frame, std::string("client-draw-") + (enabled ? "on" : "off"));
        ASSERT_TRUE(drawn);
        EXPECT_EQ(magenta(frame, -3.0, 3.0), enabled) << enabled;
        EXPECT_EQ(magenta(frame, -2.25, 2.25), enabled) << "its corner nearest the middle; " << enabled;
        EXPECT_TRUE(PixelShows(frame, -1.75, 2.5, Shows::kBlack)) << "right of it; " << enabled;
        EXPECT_TRUE(PixelShows(frame, -3.0, 1.75, Shows::kBlack)) << "below it; " << enabled;
        EXPECT_TRUE(PixelShows(frame, -2.5, -2.5, Shows::kRed)) << "the scene over it; " << enabled;
    }
    settings.clientDrawEnabled = saved;
    EXPECT_EQ(painter.draws, 1);
    EXPECT_EQ(painter.programAtDraw, 0) << "no program bound for the client";
    systems.SetClientServices(&client);
}

// A clip volume without section caps: the main camera clips, and what it
// keeps shows in its own colours (the section band's variant would paint it
// in the section colour).
TEST_F(ScenePassesTest, AClippedFrameWithoutCapsShowsWhatItKeepsInItsColours)
{
    geometry->SetCamera(view);
    // The plane x = 3 keeps x <= 3: the box whole, the quad but its right edge.
    geometry->SetClipVolume({{-4, -4, -4}, {4, 4, 4}}, {{-1, 0, 0, 3}});
    ASSERT_TRUE(geometry->PrepareCameras());
    ASSERT_EQ(geometry->fCameras[0].fViewClipPlanes.size(), 1u);
    ASSERT_TRUE(geometry->fCameras[0].fPrimary);
    // A band colour none of the scene's colours nor the clear colour is: a
    // surface painted in it cannot pass for drawn right or for not drawn.
    engine->GetSectionCapMgr().fSecondCapColor = {0.9f, 0.1f, 0.9f, 1.0f};
    const Image frame = Frame(0x0001);
    WritePNG(frame, "clipped-without-caps");
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(PixelShows(frame, -2.5, -2.5, Shows::kRed)) << "the box";
    EXPECT_TRUE(PixelShows(frame, 2.5, -2.5, Shows::kHalfBlue)) << "the quad left of the plane";
    EXPECT_TRUE(PixelShows(frame, 3.3, -2.5, Shows::kBlack)) << "the quad right of the plane is cut";
    EXPECT_TRUE(PixelShows(frame, -2.5, 2.5, Shows::kBlack));
}
