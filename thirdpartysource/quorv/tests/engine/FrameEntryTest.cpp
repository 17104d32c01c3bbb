// The frame entry around the geometry engine's drawing and the options the
// host synchronises: what reaches the render engine before and around a frame
// (tile description, dimming, depth-only frames, the copy to the window), the
// pre-frame step (tessellation queued per kind, the progress indicator, the
// complete-data drain), the dynamic objects drawn over a frame, and the scene
// options with the ambient light. A recording render engine stands in for the
// real one.
#include "ydgldriver/DriverStrings.h"
#include "../gl/GLTestContext.h"
#include "common/ClientServices.h"
#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IMeshAccess.h"
#include "common/IOptionsProvider.h"
#include "common/IRenderEngine.h"
#include "common/SceneProviders.h"
#include "common/ViewRecords.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/GeometryEngine.h"
#include "gl/GLScope.h"
#include "gl/GLStateMgr.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ImageHolder.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "geometryengine/RenderData.h"
#include "renderengine/LightingEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <functional>
#include <stdexcept>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Stands in for the renderer by writing one text line per call in the order of arrival. Tests
// compare these lines. Plain values such as the dimming are kept in fields, where the last one
// wins.
class RecordingEngine : public IRenderEngine {
public:
    GLStateMgr* GetGLStateMgr() override { return &fStates; }
    uint64_t* GetVramBytesCounter() override { return &fVideoMemory; }
    void SetClientFBO(int32_t framebuffer, int32_t, int32_t, int32_t width, int32_t height) override
    {
        calls.push_back("fbo " + std::to_string(framebuffer) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
        // Runs after the line is written and before the frame's GL state is pushed, so a failure
        // here meets a frame with nothing to undo.
        if (failure)
            failure();
    }
    bool PushDepthRender(bool depthOnly) override
    {
        calls.push_back(depthOnly ? "depth on" : "depth off");
        return true;
    }
    bool PopDepthRender() override { calls.push_back("depth pop"); return true; }
    void PresentOwnTarget(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        calls.push_back("present " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
                        " " + std::to_string(height));
    }
    float SetPlanarDimming(float factor) override
    {
        dimming = factor;
        return factor;
    }
    void SetPointSize(double size) override { pointSize = size; }
    void SetShadingOptions(const ShadingOptions& options) override { shading = options; }
    void SetEffectViewport(const double viewport[4], int32_t tileWidth, int32_t tileHeight, int32_t column,
                           int32_t row, int32_t columns, int32_t rows, bool whole) override
    {
        std::string line = "tile";
        for (int i = 0; i < 4; ++i) {
            // A space and a double in %g form take at most 14 characters and the closing zero, so
            // 32 leaves room. The short form writes 10.5 and 20 without trailing zeros.
            char value[32];
            std::snprintf(value, sizeof value, " %g", viewport[i]);
            line += value;
        }
        // The order is the tile's size, its column and row, then the number of columns and rows,
        // so a tile reads like "64 48 1 2 3 4" after the viewport.
        for (int32_t v : {tileWidth, tileHeight, column, row, columns, rows})
            line += " " + std::to_string(v);
        calls.push_back(line + (whole ? " whole" : ""));
    }
    void SetScreenFilter(bool enable) override { calls.push_back(std::string("filter ") + (enable ? "1" : "0")); }
    bool SetEdges(bool enable, int16_t crease, int32_t width) override
    {
        calls.push_back("edges " + std::to_string(enable) + " " + std::to_string(crease) + " " +
                        std::to_string(width));
        return enable;
    }
    bool SetAmbientOcclusion(bool enable, double radius, double strength) override
    {
        // Radius and strength are cut to whole numbers, since std::to_string would write 100.0 as
        // 100.000000.
        calls.push_back("ao " + std::to_string(enable) + " " + std::to_string(static_cast<int>(radius)) + " " +
                        std::to_string(static_cast<int>(strength)));
        return enable;
    }
    void SetBlackBackground(bool black) override { calls.push_back("black " + std::to_string(black)); }
    void SetBlackAndWhiteOnly(bool only) override { calls.push_back("bw " + std::to_string(only)); }
    // Like the real engine, the state push opens a group of the call stream.
    void PushGLState(uint16_t, bool keep) override
    {
        calls.push_back(std::string("push ") + (keep ? "keep" : "new"));
        GL::FrameStats::PushGroup("PushGLState");
    }
    void ClearRenderQueues() override
    {
        // This call comes after the state push, so a failure raised here has to pass through the
        // pop. That is the difference from the hook in SetClientFBO.
        if (failureInState)
            failureInState();
    }
    void PopGLState(bool keep) override
    {
        calls.push_back(std::string("pop ") + (keep ? "keep" : "new"));
        GL::FrameStats::PopGroup();
    }
    // Three is an arbitrary mark. It has to come back in each draw and in the closing reset, which
    // shows that the count is passed along.
    void SetupFixedFunctionLights(const double*, int32_t* count) override { *count = 3; }
    void RenderFixedFunctionObject(GraphicObject& object, InstanceMetaData& instance, Camera& camera, uint16_t,
                           int32_t lights, uint8_t option) override
    {
        // The addresses of the instance and the camera are kept, so a test can tell which stored
        // object was used and not just one of equal content.
        drawn.push_back({object.fHostID, &instance, &camera, lights, option});
    }
    void ResetFixedFunctionState(int32_t lights) override { calls.push_back("end fixed " + std::to_string(lights)); }
    bool PushScreenCrop(GraphicObject&, InstanceMetaData& instance, Camera&) override
    {
        calls.push_back("crop " + std::to_string(instance.fShareTag));
        return true;
    }
    void RemoveObjectMeshes(GraphicObject&, InstanceMetaData& instance) override
    {
        calls.push_back("free crop " + std::to_string(instance.fShareTag));
    }
    void PopScreenCrop(GraphicObject&, InstanceMetaData& instance, Camera&) override
    {
        calls.push_back("lift " + std::to_string(instance.fShareTag));
    }

    // The pointers lead into the engine's own tables and are good as long as those entries stay.
    struct Draw {
        uint64_t object;
        InstanceMetaData* instance;
        Camera* camera;
        int32_t lights;
        uint8_t option;
    };
    GLStateMgr fStates;
    uint64_t fVideoMemory = 0;
    std::function<void()> failure;  // run inside the frame, when set
    std::function<void()> failureInState;  // run by the first step after the GL state push
    std::vector<std::string> calls;
    std::vector<Draw> drawn;
    // The start values of -1 lie outside what the tests send, so a dimming of 0 proves that the
    // call was made.
    float dimming = -1;
    double pointSize = -1;
    ShadingOptions shading;
};

// Records the progress indicator: title and size in one string per opening, one number per step,
// and a count of the closings.
class ProgressServices : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    void OpenProgress(const char* title, int32_t steps) override
    {
        opened.push_back(std::string(title) + " " + std::to_string(steps));
    }
    void CloseProgress() override { ++closed; }
    void StepProgress(int32_t steps) override { stepped.push_back(steps); }
    std::vector<std::string> opened;
    std::vector<int32_t> stepped;
    int closed = 0;
};

// The values differ enough for a swap to show: the crease angle is negative, black background and
// black and white are opposites, and the sizes are fractions.
class Options : public IOptionsProvider {
public:
    uint8_t GetScreenFilter() override { return 1; }
    uint8_t GetSceneFlag() override { return 1; }
    uint8_t GetEdges() override { return 1; }
    int16_t GetCreaseAngle() override { return -45; }
    int32_t GetEdgeWidth() override { return 2; }
    float GetDeEmphasisFactor() override { return 0.25f; }
    uint8_t GetBlackBackground() override { return 0; }
    uint8_t GetBlackAndWhite() override { return 1; }
    uint8_t GetShadows() override { return 1; }
    uint8_t GetGroundPlane() override { return 0; }
    uint16_t GetShadowQuality() override { return 3; }
    const double* GetAmbientColor() override { return ambient; }
    uint8_t GetAmbientOcclusion() override { return 1; }
    double GetAmbientOcclusionRadius() override { return 100; }
    double GetAmbientOcclusionStrength() override { return 7; }
    double GetPointSize() override { return 4.5; }
    uint64_t GetSceneKey() override { return scene; }
    // Not constant, so a test can change the colour or the scene between two calls of SyncOptions
    // on the same object.
    double ambient[4] = {0.5, 0.25, 1, 1};
    uint64_t scene = 5;
};

// Runs a real engine with the recorder in place of its renderer. The engine owns the recorder and
// render is a plain pointer to it, good until the engine is shut down.
class FrameEntryTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The capabilities are one object for the whole process, so the detected value is kept and
        // put back in TearDown.
        savedAdvanced = RenderingCapabilities::Instance().advancedRendering;
        ASSERT_EQ(table.Initialize(&services), 0);
        // The full GL path, whatever the detection decided for this driver.
        RenderingCapabilities::Instance().advancedRendering = 1;
        auto recording = std::make_unique<RecordingEngine>();
        // The pointer is taken before ownership moves, because recording is null after the move.
        render = recording.get();
        Engine().ReplaceRenderEngine(std::move(recording));
    }
    void TearDown() override
    {
        table.Deinitialize();
        RenderingCapabilities::Instance().advancedRendering = savedAdvanced;
        GLTest::TearDown();
    }
    GraphicsEngine& Engine() { return table; }
    void AddCamera()
    {
        Camera camera;
        // The camera is 32 by 32 and the frame's rectangle 32 by 24, so a recorded height tells
        // which of the two was used.
        camera.fViewport[2] = 32, camera.fViewport[3] = 32;
        Engine().GetGeometryEngine()->SetCamera(camera);
    }
    // Looks for the whole line anywhere in the record. Tests that care about order compare the
    // list itself.
    bool Called(const std::string& line) const
    {
        return std::find(render->calls.begin(), render->calls.end(), line) != render->calls.end();
    }
    ProgressServices services;
    GraphicsEngine table;
    RecordingEngine* render = nullptr;
    int32_t savedAdvanced = 0;
    // Four different numbers, x 4, y 6, width 32 and height 24, so that exchanged arguments would
    // show.
    const int32_t viewport[4] = {4, 6, 32, 24};
};

}  // namespace

TEST_F(FrameEntryTest, EveryFrameHandsOnTheTileTheDimmingAndTheShadingOptions)
{
    AddCamera();
    ShadingOptions shading;
    shading.effectMode = 2;
    // The frame goes to framebuffer 9 for scene 5, with no options synchronised so far.
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, &shading, 0x0004, 5), 0);
    EXPECT_TRUE(Called("tile 0 0 0 0 0 0 -1 -1 0 0")) << "the state right after construction";
    EXPECT_EQ(render->dimming, 0.0f) << "a scene never synchronised has zero options";
    EXPECT_EQ(render->shading.effectMode, 2);
    EXPECT_EQ(dynamic_cast<LightingEngine&>(*Engine().GetLightingEngine()).SceneKey(), 5u) << "the lighting engine is told the frame's scene";

    // The tile viewport is four doubles, fractions of a pixel included.
    const double frame[4] = {10.5, 20, 300.25, 400};
    table.InitTileRender(frame, 64, 48, 1, 2, 3, 4, true);
    Options options;
    table.SyncOptions(&options);
    // Cleared, so the tile line looked for next can come from the second frame alone.
    render->calls.clear();
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
    EXPECT_TRUE(Called("tile 10.5 20 300.25 400 64 48 1 2 3 4 whole"));
    // Options are kept per scene. The ones synchronised here carry scene 5, the scene of this
    // frame, while the next frame asks for scene 6 and gets zero.
    EXPECT_EQ(render->dimming, 0.25f) << "the de-emphasis factor of the frame's scene";
    // Another scene's options are its own.
    table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 6);
    EXPECT_EQ(render->dimming, 0.0f);
    EXPECT_EQ(dynamic_cast<LightingEngine&>(*Engine().GetLightingEngine()).SceneKey(), 6u);
}

TEST_F(FrameEntryTest, ALoggedFrameWritesItsIndexCountAlone)
{
    AddCamera();
    QuorvTest::LogCapture log;
    // On for this one frame, so the text holds a single entry.
    DebugSettings::Get().logIndicesRendered = 1;
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
    DebugSettings::Get().logIndicesRendered = 0;
    const std::string text = log.Text();
    const size_t at = text.find("indices rendered = ");
    ASSERT_NE(at, std::string::npos) << text;
    // The 45 characters compared are the label, the count 0 for a scene without geometry, one
    // blank, and the name of the writing method up to its first letter.
    EXPECT_EQ(text.compare(at, 45, "indices rendered = 0 Quorv::GraphicsEngine::R"), 0) << text;
}

// With the call log on, the record of the frame's GL calls starts before the
// frame's state is pushed, so the report shows the frame's whole call stream
// and its groups close where they opened.
TEST_F(FrameEntryTest, TheCallStreamOfALoggedFrameBeginsBeforeTheFramesState)
{
    AddCamera();
    QuorvTest::LogCapture log(0, 1, 1);
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
    // Copied before the reset two lines below, since that empties the shared record.
    const GL::FrameStats stats = GL::frameStats;
    // The call log and its record are global, so both are put back before the checks and a failing
    // ASSERT cannot leave them on.
    GL::logGLCalls = false;
    GL::frameStats = GL::FrameStats{};
    ASSERT_FALSE(stats.callStream.empty());
    // Any GL call made ahead of the push would stand first here.
    EXPECT_EQ(stats.callStream.front().name, "Group PushGLState");
    EXPECT_EQ(stats.callStream.front().depth, 1);
    // The group was noted at depth 1 and the depth is 1 again at the end, so no group was left
    // open or closed twice.
    EXPECT_EQ(stats.groupDepth, 1) << "the push and its pop both counted";
    EXPECT_EQ(log.Text().find("mismnatch"), std::string::npos) << log.Text();
}

// A failure inside the frame: the engine's exceptions answer 2, any other
// failure, a mutex error of the runtime too, answers 1: nothing leaves the
// operation towards the host.
TEST_F(FrameEntryTest, AFailureInsideTheFrameIsAnsweredOrRaisedByItsKind)
{
    AddCamera();
    struct Case {
        const char* what;
        std::function<void()> failure;
        int32_t answer;
    };
    // Both exceptions for exhausted memory give 2. The other two come from the standard library
    // and give 1, so the answer depends on the type and not on the place where it was raised.
    const std::vector<Case> cases = {
        {"memory", [] { throw Quorv_MemoryException("memory"); }, 2},
        {"video memory", [] { throw Quorv_VRAMException("video memory"); }, 2},
        {"other", [] { throw std::runtime_error("other"); }, 1},
        {"mutex", [] { throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur)); },
         1},
    };
    for (const Case& c : cases) {
        // Set for one frame and cleared right after, so the frame after the loop shows that a
        // failure leaves the engine usable.
        render->failure = c.failure;
        EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), c.answer) << c.what;
        render->failure = nullptr;
    }
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0) << "the engine draws on afterwards";

    // A failure once the frame's GL state is pushed: the state group is
    // popped again on the way out, whatever the failure's kind.
    for (const Case& c : cases) {
        // Emptied in each round, because the number of pops is counted over the whole list.
        render->calls.clear();
        render->failureInState = c.failure;
        EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), c.answer) << c.what;
        render->failureInState = nullptr;
        // Exactly one. None would leave the frame's state pushed for the host, and two would take
        // off a state that the frame did not push.
        EXPECT_EQ(std::count(render->calls.begin(), render->calls.end(), "pop new"), 1) << c.what;
    }
}

// Without a render engine nothing can be drawn: the host hears 1, as for a
// missing context, and the engine draws again once it has one.
TEST_F(FrameEntryTest, AFrameWithoutARenderEngineAnswersOne)
{
    AddCamera();
    // Just the registry forgets the renderer. The object stays alive, so the same pointer can be
    // entered again below.
    Engine().GetSystems().SetRenderEngine(nullptr);
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 1);
    Engine().GetSystems().SetRenderEngine(render);
    EXPECT_TRUE(render->calls.empty());
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
    EXPECT_TRUE(Called("fbo 9 32x24"));
}

// A frame with no camera to draw with is no frame: the ring of index counts
// keeps its place and nothing is logged; a drawn frame takes the next slot.
TEST_F(FrameEntryTest, AFrameWithoutACameraLeavesTheIndexCountsAlone)
{
    DebugSettings& settings = DebugSettings::Get();
    settings.logIndicesRendered = 1;
    // The settings are shared and earlier tests may have moved the position, so it is compared
    // with its value here and not with zero.
    const int64_t before = settings.indicesRenderedPosition;
    {
        // The capture is confined to the frame without a camera, so the entry of the drawn frame
        // below does not reach it.
        QuorvTest::LogCapture log;
        table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5);
        EXPECT_EQ(settings.indicesRenderedPosition.load(), before);
        EXPECT_EQ(log.Text().find("indices rendered = "), std::string::npos) << log.Text();
    }
    AddCamera();
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
    settings.logIndicesRendered = 0;
    // The ring has four places, so after place 3 the next is 0: (3 + 1) % 4.
    EXPECT_EQ(settings.indicesRenderedPosition.load(), (before + 1) % 4);
}

// Every camera keeps the viewport it was given, whole or not, and a frame
// runs its steps whatever the size of the view rectangle.
TEST_F(FrameEntryTest, ACameraKeepsItsViewportAndAnEmptyRectangleStillRunsTheFrame)
{
    struct Case {
        const char* what;
        int32_t width, height;
    };
    const Case cases[] = {
        {"no width", 0, 24}, {"no height", 32, 0}, {"a negative width", -5, 24}, {"neither", 0, 0}, {"its own", 16, 8},
    };
    for (const Case& c : cases) {
        // Names the row in any failure message inside the loop.
        SCOPED_TRACE(c.what);
        Camera camera;
        camera.fViewport[0] = 1, camera.fViewport[1] = 2;
        camera.fViewport[2] = c.width, camera.fViewport[3] = c.height;
        Engine().GetGeometryEngine()->SetCamera(camera);
        ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
        // The camera set in each round takes the place of the one before, so the first entry is
        // the one of this row.
        const int32_t* got = Engine().GetGeometryEngine()->GetCameras().at(0).fViewport;
        // Copied into a vector, since comparing the plain arrays would compare addresses.
        EXPECT_EQ(std::vector<int32_t>(got, got + 4), (std::vector<int32_t>{1, 2, c.width, c.height}));
    }
    // This is the rectangle given to the frame, while the loop above varied the camera's. Each may
    // be empty without stopping the frame.
    const int32_t empty[4] = {0, 0, 0, 0};
    render->calls.clear();
    ASSERT_EQ(table.RenderScene(empty, 9, 0, 0, nullptr, 0x0004, 5), 0);
    EXPECT_TRUE(Called("fbo 9 0x0")) << "the frame's steps run for an empty rectangle too";
}

TEST_F(FrameEntryTest, DepthOnlyFramesAndTheCopyIntoTheWindow)
{
    AddCamera();
    // Framebuffer 0 together with flag 0x0080 brings both special steps into one frame: the
    // depth-only mode and the copy of the engine's own target.
    ASSERT_EQ(table.RenderScene(viewport, 0, 0, 0, nullptr, 0x0080, 1), 0);
    // The copy lies inside the depth mode and the depth mode inside the pushed state. The two pops
    // run in the reverse order of their pushes.
    const std::vector<std::string> own = {"fbo 0 32x24", "push new", "depth on", "present 4 6 32 24", "depth pop",
                                          "pop new"};
    std::vector<std::string> got;
    // Other calls of the frame are left out, so the test fixes the order of these six lines and
    // nothing about what else happens between them.
    for (const std::string& line : render->calls)
        if (std::find(own.begin(), own.end(), line) != own.end())
            got.push_back(line);
    EXPECT_EQ(got, own) << "in this order";

    render->calls.clear();
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 1), 0);
    EXPECT_FALSE(Called("present 4 6 32 24")) << "a client framebuffer gets no copy";
    EXPECT_FALSE(Called("depth on"));
}

TEST_F(FrameEntryTest, ACropOfTheFramesSceneIsSetUpAroundItsCamerasPassesAndNoOtherScenes)
{
    AddCamera();
    GeometryEngine& geometry = *Engine().GetGeometryEngine();
    Camera screen;
    geometry.SetScreenCamera(screen);
    GraphicObject crop;
    InstanceKey key;
    // The same number serves as the instance's key, its share tag and the crop's key. The recorder
    // writes the tag, which is how a line is matched to its crop.
    key.words[1] = 33;
    InstanceMetaData data;
    data.fShareTag = 33;
    data.fSceneKey = 5;
    crop.AddInstance(key, data);
    // The address of a local object is given to the geometry engine, so the crop has to be removed
    // before the test ends. RemoveCrop below does that.
    geometry.AddCrop(33, &crop);
    Camera cropCamera;
    geometry.SetAdditionalCamera(33, cropCamera);
    // A frame of a scene without a record draws no pass.
    table.NewScene(5);
    // Both scenes need a record, or the frame of scene 6 would leave the crop out for want of a
    // pass and not because the crop belongs to scene 5.
    table.NewScene(6);
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
    std::vector<std::string> crops;
    // rfind with position 0 matches at the start of the line alone, so "free crop 33" is not taken
    // for a crop line.
    for (const std::string& line : render->calls)
        if (line.rfind("crop ", 0) == 0 || line.rfind("lift ", 0) == 0)
            crops.push_back(line);
    EXPECT_EQ(crops, (std::vector<std::string>{"crop 33", "lift 33"})) << "scene 5's crop in scene 5's frame";
    EXPECT_EQ(geometry.fCurrentSceneKey, 0u) << "the scene current before the frame is current again";
    render->calls.clear();
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 6), 0);
    EXPECT_FALSE(Called("crop 33")) << "another scene's frame leaves it out";
    // Removing the crop frees its instance's batch slots; an unknown key
    // frees nothing.
    render->calls.clear();
    // Key 34 was not added. The call has to be harmless and leave crop 33 in place.
    geometry.RemoveCrop(34);
    EXPECT_TRUE(render->calls.empty());
    geometry.RemoveCrop(33);
    EXPECT_EQ(render->calls, (std::vector<std::string>{"free crop 33"}));
    EXPECT_EQ(geometry.fCrops.count(33), 0u);
    // So does a host's resync of a crop, before its instance is rebuilt.
    render->calls.clear();
    // A host that delivers no meshes: the sync still makes or renews the crop's instance, and that
    // is all this part looks at.
    struct NoMeshes : IMeshDataProvider {
        int32_t ProvideMeshes(IMeshAccess*) override { return 0; }
    } provider;
    table.SyncCrop(&provider, 35, 5);
    EXPECT_TRUE(render->calls.empty()) << "a new crop has nothing to free";
    // The crop exists from the call before, so its old batch slots are freed before the new
    // instance is made.
    table.SyncCrop(&provider, 35, 5);
    EXPECT_EQ(render->calls, (std::vector<std::string>{"free crop 35"}));
    // Without a provider the old instance is freed all the same, the second line in a list that
    // was not cleared in between.
    table.SyncCrop(nullptr, 35, 5);
    EXPECT_EQ(render->calls.size(), 2u);
}

TEST_F(FrameEntryTest, AStaticFrameIsSkippedWhileStaticFramesAreSwitchedOff)
{
    AddCamera();
    // One setting for the whole process, switched on again before the last frame of the test.
    DebugSettings::Get().staticFrameRenderEnabled = false;
    ShadingOptions still;
    // Zero marks the frame as a static one and 1 as a moving one.
    still.staticFrame = 0;
    // A skipped frame answers 0 like a drawn one, so the host does not take it for a failure.
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, &still, 0x0004, 1), 0);
    EXPECT_TRUE(render->calls.empty()) << "nothing reached the render engine";
    ShadingOptions moving;
    moving.staticFrame = 1;
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, &moving, 0x0004, 1), 0);
    EXPECT_TRUE(Called("fbo 9 32x24"));
    // A frame without a record is a moving one.
    render->calls.clear();
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 1), 0);
    EXPECT_TRUE(Called("fbo 9 32x24"));
    DebugSettings::Get().staticFrameRenderEnabled = true;
    render->calls.clear();
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, &still, 0x0004, 1), 0);
    EXPECT_TRUE(Called("fbo 9 32x24"));
}

// The indicator steps by every object finished since the last frame, and is
// closed on every frame whose count has run out; what finished before it
// opened counts for nothing.
TEST_F(FrameEntryTest, TheProgressStepsByWhatFinishedAndClosesOnceTheCountRunsOut)
{
    // Twelve objects lie above the limit of ten from which the indicator opens.
    for (int i = 0; i < 12; ++i) {
        GraphicObject& object = Engine().fObjects[300 + i];
        object.fHostID = 300 + i;
        Engine().fDeferredTessellationSets[0].insert(&object);
    }
    Engine().fProgressAdvance = 5;
    // Suspended workers finish nothing meanwhile, so the count of finished objects stays what the
    // test sets.
    Engine().GetTessellationMgr()->Suspend();
    // The 5 already counted are reported first and then the indicator opens with 12. The 5 are not
    // taken off the 12.
    Engine().PrepareFrameData(0x0001, 1, true, 0);
    EXPECT_EQ(services.opened, std::vector<std::string>{"Geometry 12"});
    EXPECT_EQ(services.stepped, std::vector<int32_t>{5}) << "the earlier count is stepped before the opening";
    EXPECT_EQ(Engine().fProgressAdvance, 0) << "the opening starts the count afresh";
    const int closedBefore = services.closed;
    // 20 finished objects are more than the 12 announced, so the remaining count falls below zero
    // and has to be treated like zero.
    Engine().fProgressAdvance = 20;
    Engine().PrepareFrameData(0x0001, 1, true, 0);
    EXPECT_EQ(services.stepped, (std::vector<int32_t>{5, 20})) << "stepped by all that finished";
    EXPECT_EQ(services.closed, closedBefore + 1);
    Engine().PrepareFrameData(0x0001, 1, true, 0);
    EXPECT_EQ(services.closed, closedBefore + 2) << "closed on every frame whose count has run out";
    // The queued jobs point to the objects, so they are let run and waited for before the test
    // goes on to tear things down.
    Engine().GetTessellationMgr()->Resume();
    Engine().GetTessellationMgr()->WaitForAll();
    for (auto& list : Engine().fDeferredTessellationSets)
        list.clear();
}

TEST_F(FrameEntryTest, ThePreFrameStepQueuesTheKindsTheFlagsDrawAndOpensProgressAboveTen)
{
    struct Case {
        int objects;
        uint16_t flags;
        const char* opened;
    };
    // Ten objects open nothing and eleven do, so the limit itself does not count. The bit 0x4000
    // keeps the indicator shut, and work of kind 3 alone does not open it.
    const Case cases[] = {{10, 0x0001, nullptr}, {11, 0x0001, "Geometry 11"}, {11, 0x4001, nullptr},
                          {11, 0x0010, nullptr}};
    uint64_t id = 100;
    for (const Case& c : cases) {
        services.opened.clear();
        for (int i = 0; i < c.objects; ++i) {
            GraphicObject& object = Engine().fObjects[id];
            // The number runs on across the rows, so each row has new objects whose classes are
            // not yet built.
            object.fHostID = id++;
            object.fHalfSize[0] = object.fHalfSize[1] = object.fHalfSize[2] = double(id);
            // Entered for all four kinds, so the lists of kinds that the flags do not draw can be
            // seen to stay filled.
            for (int kind = 0; kind < 4; ++kind)
                Engine().fDeferredTessellationSets[kind].insert(&object);
        }
        // Suspended first, so the jobs are still in the queue when they are counted.
        Engine().GetTessellationMgr()->Suspend();
        Engine().PrepareFrameData(c.flags, 1, true, 0);
        const uint64_t queued = Engine().GetTessellationMgr()->ThreadGroupOf().JobCount();
        if (c.opened != nullptr)
            EXPECT_EQ(services.opened, std::vector<std::string>{c.opened});
        else
            EXPECT_TRUE(services.opened.empty()) << c.objects << " flags " << c.flags;
        // Only the selected kinds' lists are worked off (kind 3 by 0x0010).
        const bool solids = (c.flags & 0x0001) != 0;
        EXPECT_EQ(queued, uint64_t(c.objects)) << "one whole-class job per object of the drawn kind";
        EXPECT_EQ(Engine().fDeferredTessellationSets[0].empty(), solids);
        EXPECT_EQ(Engine().fDeferredTessellationSets[3].empty(), !solids);
        // None of the rows selects kind 1, so its list must be untouched.
        EXPECT_FALSE(Engine().fDeferredTessellationSets[1].empty());
        Engine().GetTessellationMgr()->Resume();
        Engine().GetTessellationMgr()->WaitForAll();
        // The lists hold plain pointers and the kinds not drawn are still filled, so they are
        // emptied before the next row counts its jobs.
        for (auto& list : Engine().fDeferredTessellationSets)
            list.clear();
    }
    // A class already built is not queued again.
    GraphicObject& built = Engine().fObjects[1];
    // State 8 marks the class as built. The object leaves the list without a job, so it is not
    // looked at again in the next frame.
    built.fClassState[0] = 8;
    Engine().fDeferredTessellationSets[0].insert(&built);
    Engine().GetTessellationMgr()->Suspend();
    Engine().PrepareFrameData(0x0001, 1, true, 0);
    EXPECT_EQ(Engine().GetTessellationMgr()->ThreadGroupOf().JobCount(), 0u);
    EXPECT_TRUE(Engine().fDeferredTessellationSets[0].empty());
    Engine().GetTessellationMgr()->Resume();
}

TEST_F(FrameEntryTest, TheCompleteDataRequestPreparesTwiceAndLeavesNoTessellationQueued)
{
    AddCamera();
    for (uint64_t id = 1; id <= 5; ++id) {
        GraphicObject& object = Engine().fObjects[id];
        object.fHostID = id;
        // Five objects stay below the limit of ten, and the differing half sizes give them
        // different extents.
        object.fHalfSize[0] = double(id);
        Engine().fDeferredTessellationSets[0].insert(&object);
    }
    ShadingOptions complete;
    complete.completeData = 1;
    const int64_t before = Engine().fPreemptiveFrames;
    // When the frame returns, both preparing rounds have run and the pool has been worked off.
    // Neither a Suspend nor a WaitForAll is needed from the caller.
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, &complete, 0x0001, 1), 0);
    // A difference, because the counter runs over the life of the engine.
    EXPECT_EQ(Engine().fPreemptiveFrames - before, 2);
    EXPECT_EQ(Engine().GetTessellationMgr()->ThreadGroupOf().JobCount(), 0u) << "nothing queued or running";
    // An ordinary frame prepares nothing ahead.
    ASSERT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0001, 1), 0);
    EXPECT_EQ(Engine().fPreemptiveFrames - before, 2);
    // Without a camera there is nothing to prepare for.
    Engine().GetGeometryEngine()->GetCameras().clear();
    // True here, while the prepared frame at the end of this file, which has a camera, answers
    // false.
    EXPECT_TRUE(table.PreemptiveRenderScene(0x0001, 1));
}

// The complete-data frame prepares through the host's interface object, so
// an object that wraps the engine sees both preparing rounds.
TEST_F(FrameEntryTest, TheCompleteDataRequestPreparesThroughTheInterface)
{
    // Derives from the engine and counts before it passes on. RenderScene has to make the call as
    // a virtual one, or rounds would stay 0 although the preparing took place.
    struct Wrapping : GraphicsEngine {
        int rounds = 0;
        bool PreemptiveRenderScene(uint16_t flags, SceneKey scene) override
        {
            ++rounds;
            return GraphicsEngine::PreemptiveRenderScene(flags, scene);
        }
    } wrapping;
    // An engine of its own beside the one of the test class, so this test starts it and shuts it
    // down itself.
    ASSERT_EQ(wrapping.Initialize(&services), 0);
    wrapping.ReplaceRenderEngine(std::make_unique<RecordingEngine>());
    Camera camera;
    camera.fViewport[2] = 32, camera.fViewport[3] = 32;
    wrapping.GetGeometryEngine()->SetCamera(camera);
    ShadingOptions complete;
    complete.completeData = 1;
    EXPECT_EQ(wrapping.RenderScene(viewport, 9, 0, 0, &complete, 0x0001, 1), 0);
    EXPECT_EQ(wrapping.rounds, 2);
    wrapping.Deinitialize();
}

// The pass walks the visible objects in pointer order, then the dynamic
// ones, and draws each shown instance of the mask whose owner is the one
// asked for or none.
TEST_F(FrameEntryTest, DynamicObjectsDrawOnlyTheShownInstancesOfTheMaskAndOwner)
{
    AddCamera();
    Camera screen;
    // Instances with the selector 1 are drawn with the screen camera, so one has to exist.
    Engine().GetGeometryEngine()->SetScreenCamera(screen);
    // Nothing visible and nothing dynamic: nothing touches the render engine.
    EXPECT_EQ(table.RenderDynamicObjects(0x0001, 0x4, 7, 1), 0);
    EXPECT_TRUE(render->calls.empty());

    GraphicObject owner, other;
    // An owner is known by the address of its object, held as a plain number.
    const uint64_t ownerWord = reinterpret_cast<uint64_t>(&owner), otherWord = reinterpret_cast<uint64_t>(&other);
    struct Case {
        uint32_t presence;
        int32_t kind;
        uint64_t owner;
        uint8_t screen;
        bool drawn;
    };
    // The mask asked for is 0x4. Drawn are the matching owner, an owner of 0, which counts as
    // none, and a flag word with more bits than the mask. Not drawn are an instance without the
    // bit, one of kind 3, one of another owner, and one whose owner word is all ones, which is not
    // the same as none.
    const Case cases[] = {
        {0x4, 0, ownerWord, 0, true},  {0x4, 2, 0, 1, true},          {0x0, 0, ownerWord, 0, false},
        {0x4, 3, ownerWord, 0, false}, {0x4, 0, otherWord, 0, false}, {0x4 | 0x8, 0, ~uint64_t(0), 0, false},
        {0x4 | 0x100, 0, 0, 0, true},
    };
    // Two visible objects, filled in the opposite of their pointer order,
    // and a dynamic one; each with the table's instances.
    GraphicObject& first = Engine().fObjects[41];
    GraphicObject& second = Engine().fObjects[40];
    GraphicObject& dynamic = Engine().fDynamicObjectTable[42];
    first.fHostID = 41;
    second.fHostID = 40;
    dynamic.fHostID = 42;
    // Sorted here by address, since it is not known in advance which of the two lies lower. The
    // dynamic object follows whatever its address.
    std::vector<GraphicObject*> order = {&first, &second};
    std::sort(order.begin(), order.end());
    order.push_back(&dynamic);
    for (GraphicObject* object : order)
        for (size_t i = 0; i < std::size(cases); ++i) {
            InstanceKey key;
            // The row number is the key, so walking an object's instances in key order gives the
            // order of the table.
            key.words[0] = i;
            InstanceMetaData data;
            data.fPresence = cases[i].presence;
            data.fKind = cases[i].kind;
            // The owner is the first carried word, not the scene key.
            std::memcpy(data.fCarried, &cases[i].owner, sizeof cases[i].owner);
            // The scene key holds the other owner on purpose. A comparison with it would drop rows
            // that have to be drawn.
            data.fSceneKey = otherWord;
            data.fOctreeSelector = cases[i].screen;
            object->AddInstance(key, data);
        }
    Engine().fVisibleObjectSet = {&second, &first};
    EXPECT_EQ(table.RenderDynamicObjects(0x0001, 0x4, 7, ownerWord), 0);
    // Points to the next draw not yet accounted for. It moves on just when the expected instance
    // stands there, so one pass checks both the choice and the order.
    size_t next = 0;
    for (GraphicObject* object : order)
        for (size_t i = 0; i < std::size(cases); ++i) {
            InstanceKey key;
            key.words[0] = i;
            InstanceMetaData* instance = &object->fInstances.find(key)->second;
            // The bounds are tested first, as next may already stand at the end when the last rows
            // are not drawn.
            const bool drawn = next < render->drawn.size() && render->drawn[next].instance == instance;
            EXPECT_EQ(drawn, cases[i].drawn) << "object " << object->fHostID << ", case " << i;
            if (!drawn)
                continue;
            const RecordingEngine::Draw& d = render->drawn[next++];
            EXPECT_EQ(d.object, object->fHostID);
            EXPECT_EQ(d.lights, 3) << "the light count of the begin";
            EXPECT_EQ(d.option, 7);
            // The address is compared, so the draw must have used the engine's stored camera and
            // not a copy.
            Camera* expected = cases[i].screen ? &Engine().GetGeometryEngine()->fScreenCameras.front()
                                               : &Engine().GetGeometryEngine()->GetCameras().front();
            EXPECT_EQ(d.camera, expected) << "case " << i;
        }
    // Three rows drawn for each of three objects make nine. A surplus draw would stay behind the
    // pointer and fail here.
    EXPECT_EQ(next, render->drawn.size());
    EXPECT_TRUE(Called("end fixed 3"));
    EXPECT_EQ(render->calls.front(), "push keep");
    EXPECT_EQ(render->calls.back(), "pop keep");
    // A mask sharing no bit with the instances draws none of them.
    render->drawn.clear();
    table.RenderDynamicObjects(0x0001, 0x10, 0, ownerWord);
    EXPECT_TRUE(render->drawn.empty());
    // The mask is tested against the whole flag word, past its first byte.
    table.RenderDynamicObjects(0x0001, 0x100, 0, ownerWord);
    EXPECT_EQ(render->drawn.size(), order.size());
    render->drawn.clear();
    // The set holds plain pointers into the object table, so it is emptied before the engine is
    // shut down.
    Engine().fVisibleObjectSet.clear();
}

// The frame's entry points reach through the render engine, the geometry
// engine and the first camera; a missing one ends the call, nothing drawn.
TEST_F(FrameEntryTest, DynamicObjectsWithoutARenderEngineGeometryOrCameraDrawNothing)
{
    GraphicObject& object = Engine().fObjects[43];
    InstanceMetaData data;
    // The owner stays at its default and the calls ask for owner 0, so a missing part is the one
    // reason for drawing nothing.
    data.fPresence = 0x4;
    object.AddInstance(InstanceKey{}, data);
    Engine().fVisibleObjectSet = {&object};
    EXPECT_EQ(table.RenderDynamicObjects(0x0001, 0x4, 0, 0), 0) << "no camera";
    AddCamera();
    Engine().GetSystems().SetRenderEngine(nullptr);
    EXPECT_EQ(table.RenderDynamicObjects(0x0001, 0x4, 0, 0), 0) << "no render engine";
    Engine().GetSystems().SetRenderEngine(render);
    // The geometry engine is handed out and kept alive, together with the camera set above, so it
    // can be put back whole.
    std::unique_ptr<GeometryEngine> geometry = Engine().SwapGeometryEngine(nullptr);
    EXPECT_EQ(table.RenderDynamicObjects(0x0001, 0x4, 0, 0), 0) << "no geometry engine";
    EXPECT_TRUE(table.PreemptiveRenderScene(0x0004, 5)) << "no geometry engine: no cameras";
    // A missing geometry engine answers 0 with nothing drawn, unlike a missing render engine, for
    // which the frame answers 1.
    EXPECT_EQ(table.RenderScene(viewport, 9, 0, 0, nullptr, 0x0004, 5), 0);
    Engine().SwapGeometryEngine(std::move(geometry));
    EXPECT_TRUE(render->drawn.empty());
    EXPECT_FALSE(Called("fbo 9 32x24")) << "no frame state without the geometry engine";
    // The control: the same call with everything back in place draws the instance.
    EXPECT_EQ(table.RenderDynamicObjects(0x0001, 0x4, 0, 0), 0);
    EXPECT_EQ(render->drawn.size(), 1u) << "with all three the instance is drawn";
    Engine().fVisibleObjectSet.clear();
}

TEST_F(FrameEntryTest, SyncOptionsStoresTheSceneOptionsSetsTheEffectsAndMakesTheAmbientLightOnce)
{
    Options options;
    ASSERT_EQ(table.SyncOptions(&options), 0);
    // Scene 5 is the key that the options object reports. The record is stored under it and not
    // under the current scene.
    const SceneOptions& stored = *Engine().GetGeometryEngine()->GetOptions(5);
    EXPECT_EQ(stored.blackBackground, 0);
    EXPECT_EQ(stored.blackAndWhite, 1) << "getter 8 into the second of the four bytes";
    EXPECT_EQ(stored.creaseAngle, -45);
    EXPECT_EQ(stored.shadowQuality, 3);
    EXPECT_EQ(stored.ambientColor[1], 0.25);
    EXPECT_EQ(stored.pointSize, 4.5);
    EXPECT_EQ(Engine().GetGeometryEngine()->GetOptions(6)->pointSize, 0.0) << "another scene keeps zero options";
    // The numbers come from the getters: crease -45 and width 2 for the edges, radius 100 and
    // strength 7 for the occlusion. Black and white is set after the other effects.
    const std::vector<std::string> effects = {"filter 1", "edges 1 -45 2", "black 0", "ao 1 100 7", "bw 1"};
    EXPECT_EQ(render->calls, effects) << "in this order";
    EXPECT_EQ(render->pointSize, 4.5);

    // The ambient light lies under key 0 of the light table.
    ASSERT_EQ(Engine().fLightTable.count(0), 1u);
    LightRecord& ambient = *Engine().fLightTable[0];
    EXPECT_EQ(ambient.fKind, LightRecord::kAmbient);
    EXPECT_EQ(ambient.fColors[0][0], 0.5f);
    EXPECT_EQ(ambient.fInstances.size(), 1u);
    // 0x101 is 0x100 from a new light together with 0x01 for a change. The flags are cleared below
    // so that the second call shows what it sets by itself.
    EXPECT_EQ(ambient.fChangeFlags, 0x101u) << "a new light's flags and the changed bit";
    EXPECT_TRUE(ambient.fEnabled) << "the ambient colour is lit with";
    ambient.fChangeFlags = 0;
    // A second call updates the light; it is neither made nor added again.
    options.ambient[0] = 0.125;
    table.SyncOptions(&options);
    EXPECT_EQ(Engine().fLightTable.size(), 1u);
    // The same address as before: the record was changed in place, so pointers held by the
    // lighting engine stay good.
    EXPECT_EQ(&*Engine().fLightTable[0], &ambient);
    EXPECT_EQ(ambient.fColors[0][0], 0.125f);
    EXPECT_EQ(ambient.fInstances.size(), 1u);
    EXPECT_EQ(ambient.fChangeFlags, 0x01u) << "each call marks the light changed";
    const auto& lights = dynamic_cast<LightingEngine&>(*Engine().GetLightingEngine()).Lights();
    // Counted by address in the lighting engine's own list, where a second entry would light the
    // scene with the colour twice.
    EXPECT_EQ(std::count(lights.begin(), lights.end(), &ambient), 1);

    // While the engine is switched off nothing changes.
    options.scene = 8;
    DebugSettings::Get().quorvNoOp = true;
    EXPECT_EQ(table.SyncOptions(&options), 0);
    DebugSettings::Get().quorvNoOp = false;
    EXPECT_EQ(Engine().GetGeometryEngine()->fScenes.count(8), 0u);
}

TEST_F(FrameEntryTest, TextureUpdatesAndDropsStopAtTheBudgetAndMaterialWorkDoesNot)
{
    MaterialMgr& materials = *Engine().GetMaterialMgr();
    auto material = std::make_shared<Material>();
    // One material stands in both lists at once, so each list has to be worked off for itself.
    materials.fPendingUploads[3] = material;
    materials.fPendingDeletes[3] = material;
    materials.fPendingDeletes[4] = std::make_shared<Material>();
    // The filed textures and the drops stop at the budget; the materials to
    // upload and to remove are done whatever the time.
    static const uint8_t pixels[4] = {255, 0, 0, 255};
    Systems& systems = Engine().GetSystems();
    for (uint64_t id : {7, 8})
        materials.fPendingTextures[id] =
            new ImageTexture(&systems, id, const_cast<uint8_t*>(pixels), 1, 1, 4, 4, 1, 4, false, false);
    materials.fTexturesToDrop = {9, 10};
    const int64_t savedBudget = materials.fTextureBudgetMs;
    // A budget of zero is used up at once, so the test does not depend on the speed of the
    // machine.
    materials.fTextureBudgetMs = 0;
    // True means that textures are still waiting and a later frame has to go on with them. Both
    // lists answer in this way.
    EXPECT_TRUE(materials.ApplyPendingTextures({}, 0)) << "no time: the filed textures wait";
    EXPECT_EQ(materials.fPendingTextures.size(), 2u);
    EXPECT_TRUE(materials.fPendingUploads.empty()) << "the uploads are not held to the budget";
    EXPECT_TRUE(materials.ReleasePendingTextures({}, 0));
    EXPECT_EQ(materials.fTexturesToDrop.size(), 2u) << "no time: the drops wait";
    EXPECT_TRUE(materials.fPendingDeletes.empty()) << "the removals are not held to the budget";
    // The last pass of a complete-data frame has no budget.
    EXPECT_FALSE(materials.ApplyPendingTextures({}, 1));
    EXPECT_TRUE(materials.fPendingTextures.empty()) << "textures without a holder are let go";
    EXPECT_FALSE(materials.ReleasePendingTextures({}, 1));
    EXPECT_TRUE(materials.fTexturesToDrop.empty());
    materials.fTextureBudgetMs = savedBudget;
}

// A frame prepared on a thread without the engine's context (the host may
// prepare from any thread) leaves the textures to the next frame on the GL
// thread: no texture is uploaded, installed or deleted there.
TEST_F(FrameEntryTest, TextureStreamingOffTheGLThreadLeavesEveryTextureWaiting)
{
    MaterialMgr& materials = *Engine().GetMaterialMgr();
    static const uint8_t pixels[4] = {0, 255, 0, 255};
    Systems& systems = Engine().GetSystems();
    auto* texture = new ImageTexture(&systems, 7, const_cast<uint8_t*>(pixels), 1, 1, 4, 4, 1, 4, false, false);
    materials.fPendingTextures[7] = texture;
    materials.fTexturesToDrop = {9};
    ImageHolder holder;
    // Ties the holder to texture 7, so the texture could be installed if the thread were the right
    // one.
    const std::vector<std::pair<ImageHolder*, uint64_t>> holders = {{&holder, 7}};
    bool applied = true, released = true;
    std::thread([&] {
        // The budget is lifted by the 1, so the thread is the one reason for leaving the textures.
        applied = materials.ApplyPendingTextures(holders, 1);
        released = materials.ReleasePendingTextures(holders, 1);
    }).join();
    // Here false does not mean that the work is done, as the lists below are still full. Off the
    // GL thread the call does not report waiting work.
    EXPECT_FALSE(applied);
    EXPECT_FALSE(released);
    EXPECT_EQ(materials.fPendingTextures.size(), 1u);
    EXPECT_EQ(materials.fTexturesToDrop.size(), 1u);
    EXPECT_EQ(holder.fTexture, nullptr);
    EXPECT_FALSE(texture->fUploaded);
    // On the GL thread the same call installs and uploads it.
    EXPECT_FALSE(materials.ApplyPendingTextures(holders, 1));
    EXPECT_EQ(holder.fTexture, texture);
    EXPECT_TRUE(texture->fUploaded);
    EXPECT_FALSE(materials.ReleasePendingTextures(holders, 1));
    EXPECT_TRUE(materials.fTexturesToDrop.empty());
}

namespace {

// One solid triangle (0, 0, 0), (0.5, 0, 0), (0, 0.5, 0): inside the unit
// camera's view box.
struct SmallTriangle : IMeshData {
    // Holds the largest number until the engine assigns an id through SetMeshID.
    uint64_t id = UINT64_MAX;
    uint64_t GetMeshID() override { return id; }
    void SetMeshID(uint64_t meshID) override { id = meshID; }
    int32_t GetMeshType() override { return kMeshSolid; }
    void* GetHostData() override { return nullptr; }
    uint32_t GetVertexCount() override { return 3; }
    uint32_t GetPrimitiveCount() override { return 1; }
    // With zero normals and zero texture coordinates announced, the two getters below have nothing
    // to fill in and hand back the buffer as it came.
    uint32_t GetNormalCount() override { return 0; }
    uint32_t GetUVCount() override { return 0; }
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        // Vertex 1 gets x = 0.5, vertex 2 gets y = 0.5 and vertex 0 stays at the origin, so the
        // indices 0, 1, 2 give the triangle.
        out[0] = i == 1 ? 0.5 : 0.0, out[1] = i == 2 ? 0.5 : 0.0, out[2] = 0;
        return out;
    }
    uint32_t GetIndex(uint32_t i) override { return i; }
    const double* GetNormal(uint32_t, double out[3]) override { return out; }
    const double* GetUV(uint32_t, double out[2]) override { return out; }
    bool GetSolidAttributes(float[4], uint64_t&, bool&, bool&) override { return false; }
    bool GetLineAttributes(float[4], float&) override { return false; }
    bool GetPlanarAttributes(float[4], float&, uint64_t&, int32_t&, double*, double*, double*, bool&, bool&, bool&,
                             bool*, int32_t*, float*, double&, bool, bool&) override
    {
        return false;
    }
    bool IsFilled() override { return true; }
    bool IsClosed() override { return true; }
    int32_t GetFlags() override { return 0; }
    int32_t GetNormalValue() override { return 0; }
};

// A host object and its own mesh source in one. It owns the mesh and the instance list and hands
// out their addresses, so it has to live as long as the engine may ask for them.
struct TriangleObject : IObjectProvider, IMeshDataProvider {
    TriangleObject()
    {
        // One instance record is enough, and the test relies on exactly one instance coming out of
        // it.
        ObjectInstance record;
        record.visID = 1;
        record.flags = 0x01 | 0x02;
        record.reserved[0] = 1;
        instances.push_back(record);
    }
    // The mesh is handed over alone, as a single level and without coarser ones, so level 0 is the
    // one that can be placed.
    int32_t ProvideMeshes(IMeshAccess* access) override { return access->AddMeshWithLOD({&mesh}, {}); }
    // The number 21 becomes the key under which the test finds the object in the engine's table.
    void* GetObjectId() override { return reinterpret_cast<void*>(uintptr_t(21)); }
    bool IsOccluder() override { return false; }
    double GetAutoScaleSize() override { return 0; }
    bool IsDirty() override { return true; }
    const std::vector<ObjectInstance>* GetInstances() override { return &instances; }
    // Answers for kind 0, the solid one, and has nothing for the other kinds.
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override { return kind == 0 ? this : nullptr; }
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }
    ILightProvider* GetLightProvider() override { return nullptr; }
    SmallTriangle mesh;
    std::vector<ObjectInstance> instances;
};

class PreparedFrameTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Batches need the full GL path, on the software renderer too.
        savedMesa = YDGLDriver::ReportAsHardware();
        // Set before Initialize, where the driver is examined. Set later, it would not change the
        // path already chosen.
        YDGLDriver::ReportAsHardware() = true;
        ASSERT_EQ(table.Initialize(&services), 0);
    }
    void TearDown() override
    {
        // The engine is shut down while the driver still reports as it did at the start, and just
        // then is the old answer put back.
        table.Deinitialize();
        YDGLDriver::ReportAsHardware() = savedMesa;
        GLTest::TearDown();
    }
    ProgressServices services;
    GraphicsEngine table;
    bool savedMesa = false;
};

}  // namespace

TEST_F(PreparedFrameTest, APreparedFramePlacesTheLevelsTheCameraSeesWithoutDrawing)
{
    GraphicsEngine& engine = table;
    TriangleObject object;
    table.NewScene(1);
    ASSERT_EQ(table.SyncObject(&object), 0);
    // SyncObject takes the data over and this call works off the changes. The mesh and the
    // instance are looked up after it.
    table.ProcessChanges();
    Camera camera;  // identity matrices: the view box is -1 to 1 on every axis
    camera.fViewport[2] = camera.fViewport[3] = 16;
    engine.GetGeometryEngine()->SetCamera(camera);
    // Read from the stored camera, since the levels are filed under the id that camera has in the
    // engine.
    const uint64_t cullingID = engine.GetGeometryEngine()->GetCameras().front().fCullingID;
    GraphicObject& synced = engine.fObjects[21];
    ASSERT_EQ(synced.fSolid.size(), 1u);
    ASSERT_EQ(synced.fInstances.size(), 1u);
    Mesh& mesh = synced.fSolid.front();
    InstanceMetaData& instance = synced.fInstances.begin()->second;
    // A negative level means that the camera shows none.
    EXPECT_LT(instance.RenderData(mesh)->GetCameraDetailLevel(cullingID), 0) << "nothing placed before";
    EXPECT_FALSE(table.PreemptiveRenderScene(0x0001, 1));
    // The prepared frame's placement runs on the frame-rate worker; the
    // frame does not wait for it.
    engine.GetGeometryEngine()->GetFramerateMgr()->WaitForAll();
    // Read after the wait. Before it the worker might still be filling the levels.
    RenderData* rd = instance.RenderData(mesh);
    {
        // The worker writes the level records under this lock, so they are read under it too.
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        ASSERT_NE(LevelOf(*rd, 0), nullptr);
        EXPECT_NE(LevelOf(*rd, 0)->fIndexBlock, nullptr) << "the level is placed ahead";
    }
    // Shown only once the GL thread has published it.
    EXPECT_LT(rd->GetCameraDetailLevel(cullingID), 0);
}
