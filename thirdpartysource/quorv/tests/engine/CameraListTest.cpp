// The frame's camera lists: the main camera alone, the crops' cameras (one
// per plane set), the screen cameras beside them, the clip volume's planes
// in the main camera's eye space, and a crop under the null key standing
// for the whole view.
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "gl/RenderingCapabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Quorv;

namespace {

constexpr uint64_t kScene = 4;

class CameraListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        geometry = std::make_unique<GeometryEngine>(&systems);
        geometry->SceneFor(kScene);
        main.fCameraID = 100;
        main.fViewMatrix[14] = -10;  // the eye at z = 10 looking down
        screen.fCameraID = 200;
    }
    // `count` plane sets for a crop, each one plane x < i + 1.
    void CropPlanes(uint64_t key, int count)
    {
        std::vector<std::vector<std::array<double, 4>>> sets;
        for (int i = 0; i < count; ++i)
            sets.push_back({{{1, 0, 0, -(i + 1.0)}}});
        geometry->SetCropClipPlanes(sets, key, 1, kScene, false);
    }

    Systems systems;
    std::unique_ptr<GeometryEngine> geometry;
    Camera main, screen;
};

TEST_F(CameraListTest, WithoutACameraNothingIsPrepared)
{
    EXPECT_FALSE(geometry->PrepareCameras(kScene));
    EXPECT_TRUE(geometry->fCameras.empty());
    EXPECT_TRUE(geometry->fScreenCameras.empty());
}

TEST_F(CameraListTest, ThreeCamerasBecomeTheMainOneWithItsCullingIdentifier)
{
    geometry->fCameras = {main, main, main};
    geometry->fCameras[0].fClipPlanes = {{0, 0, 1, 0}};
    ASSERT_TRUE(geometry->PrepareCameras(kScene));
    ASSERT_EQ(geometry->fCameras.size(), 1u);
    EXPECT_TRUE(geometry->fCameras[0].fPrimary);
    EXPECT_EQ(geometry->fCameras[0].fCullingID, geometry->fMainCullingID);
    EXPECT_TRUE(geometry->fCameras[0].fClipPlanes.empty()) << "last frame's planes go";
}

TEST_F(CameraListTest, CropsGetAViewAndAScreenCameraEachOrOnePerPlaneSet)
{
    geometry->SetCamera(main);
    geometry->SetScreenCamera(screen);
    GraphicObject cropA, cropB;
    geometry->AddCrop(11, &cropA);  // no clip planes
    geometry->AddCrop(12, &cropB);
    CropPlanes(12, 3);
    Camera stored = main;
    stored.fViewMatrix[12] = 7;
    geometry->SetAdditionalCamera(11, stored);
    const uint64_t storedID = geometry->fAdditionalCameras.at(11).fCullingID;
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(geometry->PrepareCameras(kScene));
        const std::vector<Camera>& views = geometry->fCameras;
        const std::vector<Camera>& screens = geometry->fScreenCameras;
        ASSERT_EQ(views.size(), 5u) << "main, crop 11, three for crop 12; frame " << frame;
        ASSERT_EQ(screens.size(), 5u) << "the same beside them; frame " << frame;
        EXPECT_EQ(views[1].fCameraID, 11u);
        EXPECT_EQ(views[1].fViewMatrix[12], 7) << "the crop's own camera";
        EXPECT_EQ(views[1].fCullingID, storedID);
        EXPECT_FALSE(views[1].fPrimary);
        for (size_t i = 2; i < 5; ++i) {
            EXPECT_EQ(views[i].fCameraID, 12u);
            EXPECT_EQ(views[i].fCullingID, geometry->fMainCullingID) << "a copy of the main camera";
            ASSERT_EQ(views[i].fClipPlanes.size(), 1u);
            EXPECT_EQ(views[i].fClipPlanes[0][3], -static_cast<double>(i - 1)) << "set " << i - 2;
            EXPECT_TRUE(views[i].fClipPlanesInShadows);
            EXPECT_EQ(screens[i].fCameraID, 12u);
            EXPECT_EQ(screens[i].fCullingID, geometry->fScreenCullingID);
        }
    }
}

TEST_F(CameraListTest, TheClipVolumeGoesToTheMainCameraInItsEyeSpace)
{
    geometry->SetCamera(main);
    // The plane z = 5 seen from z = 10 lies 5 in front of the eye.
    geometry->SetClipVolume({{0, 0, 0}, {1, 1, 1}}, {{0, 0, 1, -5}});
    ASSERT_TRUE(geometry->PrepareCameras(kScene));
    const Camera& camera = geometry->fCameras.at(0);
    ASSERT_EQ(camera.fViewClipPlanes.size(), 1u);
    const auto& p = camera.fViewClipPlanes[0];
    EXPECT_FLOAT_EQ(p[0], 0);
    EXPECT_FLOAT_EQ(p[2], 1);
    EXPECT_FLOAT_EQ(p[3], 5);
}

TEST_F(CameraListTest, ACropUnderTheNullKeyDropsTheMainCamera)
{
    geometry->SetCamera(main);
    GraphicObject crop;
    geometry->AddCrop(0, &crop);
    CropPlanes(0, 1);
    ASSERT_TRUE(geometry->PrepareCameras(kScene));
    ASSERT_EQ(geometry->fCameras.size(), 1u);
    EXPECT_EQ(geometry->fCameras[0].fCameraID, 0u) << "the crop's camera";
    EXPECT_FALSE(geometry->fCameras[0].fPrimary);
    EXPECT_EQ(geometry->fCameras[0].fClipPlanes.size(), 1u);
}

// A render engine that writes down the frame operations the geometry engine
// calls, with the camera ids they get.
class CallRecorder : public IRenderEngine {
public:
    GLStateMgr* GetGLStateMgr() override { return nullptr; }
    int64_t* GetVideoMemoryTotal() override { return &bytes; }
    void PushCamera(Camera* camera) override { calls.push_back("camera " + std::to_string(camera->fCameraID)); }
    void PopCamera() override { calls.push_back("pop camera"); }
    int64_t Render(const uint8_t flags[3]) override
    {
        char line[32];
        std::snprintf(line, sizeof line, "render %02x %02x %02x", flags[0], flags[1], flags[2]);
        calls.push_back(line);
        return 3;
    }
    bool PushScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera) override
    {
        calls.push_back("crop " + std::to_string(instance.fShareTag) + " with " + std::to_string(camera.fCameraID));
        pushedObject = &crop;
        return acceptCrops;
    }
    void PopScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera) override
    {
        calls.push_back("lift " + std::to_string(instance.fShareTag) + " with " + std::to_string(camera.fCameraID));
        EXPECT_EQ(&crop, pushedObject);
    }
    void ShowFrameDepth(const Camera& camera) override
    {
        calls.push_back("depth " + std::to_string(camera.fCameraID));
    }
    void ShowShadowMapDepth(int64_t lightFrustum) override
    {
        calls.push_back("shadow map " + std::to_string(lightFrustum));
    }
    void ShowAssertGraphic() override { calls.push_back("failed check"); }

    int64_t bytes = 0;
    bool acceptCrops = true;
    GraphicObject* pushedObject = nullptr;
    std::vector<std::string> calls;
};

constexpr uint64_t kCrop = 21;

class ScreenCropTest : public CameraListTest {
protected:
    void SetUp() override
    {
        CameraListTest::SetUp();
        systems.SetRenderEngine(&recorder);
        EngineSettings& settings = EngineSettings::Get();
        savedCrops = settings.cropEnabled;
        savedDepth = settings.showDepthBuffer;
        savedShadowMap = settings.shadowMapToShow;
        savedAssert = settings.quorvAssert;
        savedAssertTime = settings.lastAssertTime;
        settings.cropEnabled = true;
        settings.showDepthBuffer = false;
        settings.shadowMapToShow = -1;
        settings.quorvAssert = 0.0;
        geometry->fCurrentSceneKey = kScene;
        geometry->SetCamera(main);
        geometry->SetScreenCamera(screen);
    }
    void TearDown() override
    {
        EngineSettings& settings = EngineSettings::Get();
        settings.cropEnabled = savedCrops;
        settings.showDepthBuffer = savedDepth;
        settings.shadowMapToShow = savedShadowMap;
        settings.quorvAssert = savedAssert;
        settings.lastAssertTime = savedAssertTime;
        systems.SetRenderEngine(nullptr);
    }
    // A crop whose own instance sits under (0, key, 0, extra, 0) in `sceneKey`.
    void AddCropInstance(GraphicObject& crop, uint64_t key, uint64_t sceneKey, uint64_t first = 0,
                         uint64_t extra = 5, uint64_t last = 0)
    {
        InstanceMapKey at;
        at.words[0] = first;
        at.words[1] = key;
        at.words[3] = extra;
        at.words[4] = last;
        InstanceMetaData data;
        data.fShareTag = key;
        data.fSceneKey = sceneKey;
        crop.AddInstance(at, data);
        geometry->AddCrop(key, &crop);
    }

    CallRecorder recorder;
    bool savedCrops = true, savedDepth = false;
    int64_t savedShadowMap = -1;
    double savedAssert = 0.0;
    int64_t savedAssertTime = 0;
};

TEST_F(ScreenCropTest, ACropIsSetUpOnlyWhenEnabledPresentAndOfTheFramesScene)
{
    struct Case {
        const char* what;
        bool enabled;
        bool add;
        uint64_t instanceScene;
        uint64_t firstWord;
        bool expectSetUp;
        uint64_t lastWord = 0;
    };
    const Case cases[] = {
        {"crops switched off", false, true, kScene, 0, false},
        {"no crop under the key", true, false, kScene, 0, false},
        {"no instance under (0, key, 0, any, 0)", true, true, kScene, 1, false},
        {"an instance under (0, key, 0, any, 1)", true, true, kScene, 0, false, 1},
        {"an instance of another scene", true, true, kScene + 1, 0, false},
        {"an instance of the frame's scene", true, true, kScene, 0, true},
        {"an instance of every scene", true, true, ~uint64_t(0), 0, true},
    };
    for (const Case& c : cases) {
        GraphicObject crop;
        EngineSettings::Get().cropEnabled = c.enabled;
        if (c.add)
            AddCropInstance(crop, kCrop, c.instanceScene, c.firstWord, 5, c.lastWord);
        recorder.calls.clear();
        const GeometryEngine::ScreenCropSetup setup = geometry->SetupScreenCrop(kCrop);
        if (c.expectSetUp) {
            EXPECT_EQ(setup.fCrop, &crop) << c.what;
            ASSERT_NE(setup.fInstance, nullptr) << c.what;
            EXPECT_EQ(setup.fInstance->fShareTag, kCrop) << c.what;
            EXPECT_TRUE(setup.fInForce) << c.what;
            EXPECT_EQ(recorder.calls, (std::vector<std::string>{"crop 21 with 200"})) << c.what;
            geometry->TeardownScreenCrop(setup, kCrop);
            EXPECT_EQ(recorder.calls.back(), "lift 21 with 200") << c.what;
        } else {
            EXPECT_EQ(setup.fCrop, nullptr) << c.what;
            EXPECT_EQ(setup.fInstance, nullptr) << c.what;
            EXPECT_FALSE(setup.fInForce) << c.what;
            geometry->TeardownScreenCrop(setup, kCrop);
            EXPECT_TRUE(recorder.calls.empty()) << c.what;
        }
        geometry->RemoveCrop(kCrop);
    }
}

TEST_F(ScreenCropTest, TheCropsOwnScreenCameraIsPreferredToTheFirstOne)
{
    GraphicObject crop;
    AddCropInstance(crop, kCrop, kScene);
    // Stored under the crop's key, the crop's screen camera carries that key
    // as its id; the first screen camera's is 200.
    geometry->SetAdditionalScreenCamera(kCrop, screen);
    ASSERT_EQ(geometry->fAdditionalScreenCameras.at(kCrop).fCameraID, kCrop);
    const GeometryEngine::ScreenCropSetup setup = geometry->SetupScreenCrop(kCrop);
    geometry->TeardownScreenCrop(setup, kCrop);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"crop 21 with 21", "lift 21 with 21"}));
}

TEST_F(ScreenCropTest, ARefusedCropIsReportedAnsweredAndNeverLifted)
{
    EngineSettings& settings = EngineSettings::Get();
    const bool verbose = settings.enableVerboseVerify;
    settings.enableVerboseVerify = true;
    settings.quorvAssert = 1.0;
    settings.lastAssertTime = 0;
    GraphicObject crop;
    AddCropInstance(crop, kCrop, kScene);
    recorder.acceptCrops = false;
    const GeometryEngine::ScreenCropSetup setup = geometry->SetupScreenCrop(kCrop);
    settings.enableVerboseVerify = verbose;
    EXPECT_EQ(setup.fCrop, &crop) << "the pair is answered all the same";
    EXPECT_NE(setup.fInstance, nullptr);
    EXPECT_FALSE(setup.fInForce);
    EXPECT_GT(settings.lastAssertTime, 0) << "the refusal is reported";
    geometry->TeardownScreenCrop(setup, kCrop);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"crop 21 with 200"}))
        << "nothing was pushed, so nothing is popped";
}

TEST_F(ScreenCropTest, AFrameDrawsACropCamerasPassesInsideItsCrop)
{
    GraphicObject crop;
    AddCropInstance(crop, kCrop, kScene);
    Camera cropCamera = main;
    cropCamera.fCameraID = kCrop;
    geometry->SetAdditionalCamera(kCrop, cropCamera);
    int64_t indices = 0;
    // The passes draw only where GL draws.
    RenderingCapabilities& capabilities = RenderingCapabilities::Instance();
    const int32_t savedPath = capabilities.advancedRendering;
    capabilities.advancedRendering = 1;
    const bool drawn = geometry->RenderScene(0x0001, false, indices);
    capabilities.advancedRendering = savedPath;
    ASSERT_TRUE(drawn);
    // A shaded frame: the opaque pass (its opaque and line steps) for each
    // camera, the screen-space effects under the main camera, the
    // transparent pass for each camera, then the occlusion queries under
    // the main camera; the crop camera's passes inside its crop.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"camera 100", "render 02 00 00", "render 08 00 00", "pop camera",
                                        "camera 21", "crop 21 with 200", "render 02 00 00", "render 08 00 00",
                                        "lift 21 with 200", "pop camera",
                                        "camera 100", "pop camera",
                                        "camera 100", "render 30 00 00", "pop camera",
                                        "camera 21", "crop 21 with 200", "render 30 00 00", "lift 21 with 200",
                                        "pop camera",
                                        "camera 100", "render 00 10 00", "pop camera"}));
    EXPECT_EQ(indices, 6 * 3) << "the passes count their indices, the occlusion queries none";
    // Ahead of time nothing is drawn, so no crop is set up either.
    recorder.calls.clear();
    EXPECT_TRUE(geometry->PreemptiveRenderScene(0x0001, false));
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ScreenCropTest, TheDebugViewsFollowTheSettingsAtTheEndOfADrawnFrame)
{
    struct Case {
        bool depth;
        int64_t shadowMap;
        double assertSeconds;
        int64_t failedNsAgo;  // -1: no failed check
        std::vector<std::string> views;
    };
    const std::vector<Case> cases = {
        {false, -1, 0.0, 0, {}},
        {true, -1, 0.0, 0, {"depth 100"}},
        {false, 0, 0.0, 0, {"shadow map 0"}},
        {false, 5, 0.0, 0, {"shadow map 5"}},
        {false, -1, 2.0, 1000000000, {"failed check"}},
        {false, -1, 2.0, 3000000000, {}},
        {false, -1, 0.0, 1000, {}},
        {true, 2, 2.0, 1000, {"depth 100", "shadow map 2", "failed check"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EngineSettings& settings = EngineSettings::Get();
        settings.showDepthBuffer = c.depth;
        settings.shadowMapToShow = c.shadowMap;
        settings.quorvAssert = c.assertSeconds;
        settings.lastAssertTime = SteadyNanoseconds() - c.failedNsAgo;
        recorder.calls.clear();
        int64_t indices = 0;
        ASSERT_TRUE(geometry->RenderScene(0x0001, false, indices));
        // The views come after the frame's last pass.
        const auto last = std::find(recorder.calls.rbegin(), recorder.calls.rend(), "pop camera");
        ASSERT_NE(last, recorder.calls.rend());
        std::vector<std::string> views(last.base(), recorder.calls.end());
        EXPECT_EQ(views, c.views) << "case " << i;
        recorder.calls.clear();
        geometry->PreemptiveRenderScene(0x0001, false);
        EXPECT_TRUE(recorder.calls.empty()) << "no views for a frame prepared ahead; case " << i;
    }
}

}  // namespace
