// The frame's camera lists: the main camera alone, the crops' cameras (one
// per plane set), the screen cameras beside them, the clip volume's planes
// in the main camera's eye space, and a crop under the null key standing
// for the whole view.
#include "common/ClientServices.h"
#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "gl/GLHeaders.h"
#include "gl/RenderingCapabilities.h"
#include "renderengine/ClipGenerator.h"

#include "../gl/GLTestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Quorv;

namespace {

// The scene that the fixture makes current. Tests below use kScene + 1 where they need some other
// scene.
constexpr uint64_t kScene = 4;

// Fixture with a geometry engine and two cameras. The cameras are templates: the engine's lists
// hold nothing until a test stores a camera, so a test can also start from no camera. No render
// engine is set at this level, so the tests built directly on this fixture look at the lists and
// draw nothing.
class CameraListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        geometry = std::make_unique<GeometryEngine>(&systems);
        // SceneFor is called for its effect and its answer is dropped. The scene is asked for
        // before its key becomes the current one.
        geometry->SceneFor(kScene);
        geometry->fCurrentSceneKey = kScene;
        main.fCameraID = 100;
        // Elements 12 to 14 of the column-major matrix are the translation, so a world point at z
        // = 5 comes to z = -5 in eye space.
        main.fViewMatrix[14] = -10;  // the eye at z = 10 looking down
        screen.fCameraID = 200;
    }
    // `count` plane sets for a crop, each one plane x < i + 1.
    void CropPlanes(uint64_t key, int count)
    {
        // The record below carries a pointer to this local vector, which is gone when the helper
        // returns. The engine therefore has to take over the planes during the call, since the
        // tests prepare the cameras later.
        std::vector<std::vector<std::array<double, 4>>> sets;
        // A count of 3 gives three sets with one plane each, whose fourth values are -1, -2 and
        // -3. The differing values let a test tell which set reached which camera.
        for (int i = 0; i < count; ++i)
            sets.push_back({{{1, 0, 0, -(i + 1.0)}}});
        geometry->SetCropClipPlanes(CropClipPlaneRecord{&sets, key, 1, kScene, false});
    }

    // Declared before the engine that is given its address, so it is constructed first and
    // destroyed last.
    Systems systems;
    std::unique_ptr<GeometryEngine> geometry;
    Camera main, screen;
};

// The fixture has stored no camera, so the preparation has to answer false and must not invent an
// entry in either list.
TEST_F(CameraListTest, WithoutACameraNothingIsPrepared)
{
    EXPECT_FALSE(geometry->PrepareCameras());
    EXPECT_TRUE(geometry->fCameras.empty());
    EXPECT_TRUE(geometry->fScreenCameras.empty());
}

TEST_F(CameraListTest, ThreeCamerasBecomeTheMainOneWithItsCullingIdentifier)
{
    // The list is filled directly instead of through SetCamera, so the primary mark and the
    // culling identifier checked below have to come from PrepareCameras itself.
    geometry->fCameras = {main, main, main};
    geometry->fCameras[0].fClipPlanes = {{0, 0, 1, 0}};
    ASSERT_TRUE(geometry->PrepareCameras());
    ASSERT_EQ(geometry->fCameras.size(), 1u);
    EXPECT_TRUE(geometry->fCameras[0].fPrimary);
    EXPECT_EQ(geometry->fCameras[0].fCullingID, geometry->fMainCullingID);
    EXPECT_TRUE(geometry->fCameras[0].fClipPlanes.empty()) << "last frame's planes go";
}

// Setting the main or the screen camera replaces its whole list, crop
// cameras of the last frame included.
TEST_F(CameraListTest, SettingTheMainOrScreenCameraLeavesItAlone)
{
    // Both lists start with leftovers, as if crops had added cameras in an earlier frame.
    geometry->fCameras = {main, main, main};
    geometry->fScreenCameras = {main, main};
    Camera* stored = geometry->SetCamera(main);
    ASSERT_EQ(geometry->fCameras.size(), 1u);
    // The answer is the address of the stored element, not of the camera passed in. It points into
    // the vector, so it holds only until that list changes.
    EXPECT_EQ(stored, &geometry->fCameras[0]);
    EXPECT_TRUE(stored->fPrimary);
    // The same template is used as the screen camera. What sets the two stored copies apart is the
    // culling identifier the engine gives them.
    EXPECT_EQ(geometry->SetScreenCamera(main), geometry->fScreenCullingID);
    ASSERT_EQ(geometry->fScreenCameras.size(), 1u);
    EXPECT_EQ(geometry->fScreenCameras[0].fCullingID, geometry->fScreenCullingID);
}

// Each crop camera culls under an identifier of its own, kept while the
// camera is stored and given back when it is removed.
TEST_F(CameraListTest, CropCamerasCullUnderIdentifiersOfTheirOwn)
{
    // Pointers to members let one body of checks run over both families of crop cameras, which
    // differ in their setter, remover and map.
    struct Kind {
        const char* what;
        uint64_t (GeometryEngine::*set)(uint64_t, const Camera&);
        void (GeometryEngine::*remove)(uint64_t);
        std::map<uint64_t, Camera> GeometryEngine::*stored;
    };
    const Kind kinds[] = {
        {"view", &GeometryEngine::SetAdditionalCamera, &GeometryEngine::RemoveAdditionalCamera,
         &GeometryEngine::fAdditionalCameras},
        {"screen", &GeometryEngine::SetAdditionalScreenCamera, &GeometryEngine::RemoveAdditionalScreenCamera,
         &GeometryEngine::fAdditionalScreenCameras},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        GeometryEngine& g = *geometry;
        // The parentheses around g.*kind.set are needed: a call binds tighter than the .*
        // operator, so without them the code would try to call kind.set itself.
        const uint64_t given = (g.*kind.set)(21, main);
        (g.*kind.set)(22, main);
        const uint64_t first = (g.*kind.stored).at(21).fCullingID, second = (g.*kind.stored).at(22).fCullingID;
        EXPECT_EQ(given, first) << "the new identifier is answered";
        EXPECT_NE(first, g.fMainCullingID);
        EXPECT_NE(first, g.fScreenCullingID);
        EXPECT_NE(first, second);
        Camera moved = main;
        moved.fViewMatrix[12] = 3;
        // An identifier brought in by the caller must lose against the one already stored under
        // the key, so 99 must not show up below.
        moved.fCullingID = 99;
        EXPECT_EQ((g.*kind.set)(21, moved), first);
        EXPECT_EQ((g.*kind.stored).at(21).fCullingID, first) << "a known key keeps its identifier";
        EXPECT_EQ((g.*kind.stored).at(21).fViewMatrix[12], 3);
        (g.*kind.remove)(21);
        EXPECT_EQ((g.*kind.stored).count(21), 0u);
        // After the removal the next identifier handed out has to be the one that key 21 held,
        // which shows that it went back for reuse.
        EXPECT_EQ(g.NewCullingID(), first) << "the identifier was given back";
        // The identifier was drawn only for the check above, so it is returned before the next
        // round asks for its own.
        g.DeleteCullingID(first);
        (g.*kind.remove)(22);
        (g.*kind.remove)(23);  // never stored: nothing happens
    }
}

// Five view cameras are expected: the main one, one for crop 11 without planes, and three for crop
// 12 with its three plane sets. The screen list has to match that count.
TEST_F(CameraListTest, CropsGetAViewAndAScreenCameraEachOrOnePerPlaneSet)
{
    geometry->SetCamera(main);
    geometry->SetScreenCamera(screen);
    GraphicObject cropA, cropB;
    geometry->AddCrop(11, &cropA);  // no clip planes
    geometry->AddCrop(12, &cropB);
    CropPlanes(12, 3);
    Camera stored = main;
    // The shifted x translation makes this camera distinguishable from the main one, whose element
    // 12 is left alone by the fixture.
    stored.fViewMatrix[12] = 7;
    geometry->SetAdditionalCamera(11, stored);
    // Read from the map before any frame, so that the loop can check that the prepared copy still
    // culls under it.
    const uint64_t storedID = geometry->fAdditionalCameras.at(11).fCullingID;
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(geometry->PrepareCameras());
        const std::vector<Camera>& views = geometry->fCameras;
        const std::vector<Camera>& screens = geometry->fScreenCameras;
        ASSERT_EQ(views.size(), 5u) << "main, crop 11, three for crop 12; frame " << frame;
        // The second frame too: the screen list starts again from its main
        // camera, or each frame would add the crops' screen cameras again.
        ASSERT_EQ(screens.size(), 5u) << "the same beside them; frame " << frame;
        EXPECT_EQ(views[1].fCameraID, 11u);
        EXPECT_EQ(views[1].fViewMatrix[12], 7) << "the crop's own camera";
        EXPECT_EQ(views[1].fCullingID, storedID);
        EXPECT_FALSE(views[1].fPrimary);
        // Entries 2 to 4 belong to crop 12, which has no camera stored for it. They therefore
        // carry the crop's key as their id but share the main culling identifier.
        for (size_t i = 2; i < 5; ++i) {
            EXPECT_EQ(views[i].fCameraID, 12u);
            EXPECT_EQ(views[i].fCullingID, geometry->fMainCullingID) << "a copy of the main camera";
            ASSERT_EQ(views[i].fClipPlanes.size(), 1u);
            // Entry i holds plane set i - 2, whose fourth value is -(i - 1). Entry 3, for example,
            // holds set 1 with -2. The order of the sets must be kept.
            EXPECT_EQ(views[i].fClipPlanes[0][3], -static_cast<double>(i - 1)) << "set " << i - 2;
            EXPECT_TRUE(views[i].fClipPlanesInShadows);
            EXPECT_EQ(screens[i].fCameraID, 12u);
            EXPECT_EQ(screens[i].fCullingID, geometry->fScreenCullingID);
        }
    }
}

TEST_F(CameraListTest, TheClipVolumeGoesToTheMainCameraInItsEyeSpace)
{
    // The plane is given in world space and the camera is already stored, but the planes are
    // looked up only after PrepareCameras has run.
    geometry->SetCamera(main);
    // The plane z = 5 seen from z = 10 lies 5 in front of the eye.
    geometry->SetClipVolume({{0, 0, 0}, {1, 1, 1}}, {{0, 0, 1, -5}});
    ASSERT_TRUE(geometry->PrepareCameras());
    const Camera& camera = geometry->fCameras.at(0);
    ASSERT_EQ(camera.fViewClipPlanes.size(), 1u);
    // World z equals eye z + 10, so z - 5 becomes eye z + 5. The plane (0, 0, 1, -5) thus turns
    // into (0, 0, 1, 5): the normal stays and only the distance changes.
    const auto& p = camera.fViewClipPlanes[0];
    EXPECT_FLOAT_EQ(p[0], 0);
    EXPECT_FLOAT_EQ(p[2], 1);
    EXPECT_FLOAT_EQ(p[3], 5);
}

TEST_F(CameraListTest, AClipVolumeReportsAnEmptySceneEntryAndCutsTheOthers)
{
    // A key with a null scene is put beside the valid one, so that a walk over the scenes meets an
    // entry it cannot cut.
    geometry->fScenes[kScene + 1] = nullptr;
    // The capture has to exist before the call, or the report would be written before anything
    // collects it.
    QuorvTest::LogCapture log;
    geometry->SetClipVolume({{-1, -1, -1}, {1, 1, 1}}, {{1, 0, 0, 1}});
    const std::string text = log.Text();
    EXPECT_NE(text.find("unexpected Quorv::GeometryEngine::SetClipVolume"), std::string::npos) << text;
    // The corners run from -1 to 1, which gives a half size of 1 along x. Finding it here shows
    // that the null entry did not end the call early.
    EXPECT_DOUBLE_EQ(geometry->fClipVolume.halfSize[0], 1) << "the other scenes and the box go on";
}

// With a main camera and one crop under key 0 holding one plane set, the list has one entry and
// not two. That entry has id 0 and is not primary, so code that looks for a primary camera finds
// none in this list.
TEST_F(CameraListTest, ACropUnderTheNullKeyDropsTheMainCamera)
{
    geometry->SetCamera(main);
    GraphicObject crop;
    geometry->AddCrop(0, &crop);
    CropPlanes(0, 1);
    ASSERT_TRUE(geometry->PrepareCameras());
    ASSERT_EQ(geometry->fCameras.size(), 1u);
    EXPECT_EQ(geometry->fCameras[0].fCameraID, 0u) << "the crop's camera";
    EXPECT_FALSE(geometry->fCameras[0].fPrimary);
    EXPECT_EQ(geometry->fCameras[0].fClipPlanes.size(), 1u);
}

// A render engine that writes down the frame operations the geometry engine
// calls, with the camera ids they get.
class CallRecorder : public IRenderEngine {
public:
    // The recorder has no GL state manager to offer, so code run against it gets null here.
    GLStateMgr* GetGLStateMgr() override { return nullptr; }
    // The counter is a member, so the address stays valid as long as the recorder lives.
    uint64_t* GetVramBytesCounter() override { return &bytes; }
    bool PushCamera(Camera* camera) override
    {
        calls.push_back("camera " + std::to_string(camera->fCameraID));
        return true;
    }
    bool PopCamera() override
    {
        calls.push_back("pop camera");
        return true;
    }
    // Goes through RenderNoted, so a plain draw and a filtered one leave the same kind of line and
    // obey the same switches for throwing.
    int64_t Render(const uint8_t flags[3]) override { return RenderNoted(flags); }
    // Writes the three flag bytes as hexadecimal and answers 3 as the index count of the draw.
    // Tests compare these texts exactly, so changing the format means changing their expected
    // lists.
    int64_t Record(const uint8_t flags[3])
    {
        // The text takes 15 characters and a terminator, so 32 bytes are enough.
        char line[32];
        std::snprintf(line, sizeof line, "render %02x %02x %02x", flags[0], flags[1], flags[2]);
        calls.push_back(line);
        return 3;
    }
    // The line is written before the answer is given, so a refused crop still appears in the
    // record. The object is remembered for the matching pop.
    bool PushScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera) override
    {
        calls.push_back("crop " + std::to_string(instance.fShareTag) + " with " + std::to_string(camera.fCameraID));
        pushedObject = &crop;
        return acceptCrops;
    }
    void PopScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera) override
    {
        calls.push_back("lift " + std::to_string(instance.fShareTag) + " with " + std::to_string(camera.fCameraID));
        // A crop has to be lifted with the object that was pushed last. The check fails the
        // running test but lets the frame go on.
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

    // The frame's further steps, written down only when `steps` is set (the
    // crop tests above follow the passes alone).
    void Note(const std::string& line)
    {
        if (steps)
            calls.push_back(line);
    }
    // The stack holds camera ids and not pointers, with -1 for a null camera, so the state at a
    // draw can be written as text.
    bool PushAutoRotatingCamera(const Camera* camera) override
    {
        facingStack.push_back(camera != nullptr ? int64_t(camera->fCameraID) : -1);
        return true;
    }
    // Popping an empty vector is undefined behaviour, so a pop without a push is counted instead
    // and Frame checks the count.
    bool PopAutoRotatingCamera() override
    {
        if (facingStack.empty())
            ++unmatchedPops;
        else
            facingStack.pop_back();
        return true;
    }
    // Keeps the depth-only argument of each push; a draw looks at the top entry to learn whether
    // it writes depth alone.
    bool PushDepthRender(bool depthOnly) override { depthStack.push_back(depthOnly); return true; }
    bool PopDepthRender() override
    {
        if (!depthStack.empty())
            depthStack.pop_back();
        return true;
    }
    // Answers the state from before the call, so a caller can restore it. That is why the old
    // value is read before the new one is stored. The state is tracked even when steps are not
    // written down.
    bool SetColorAttachment0(bool enable) override
    {
        Note(enable ? "colour on" : "colour off");
        const bool was = colour;
        colour = enable;
        return was;
    }
    bool EnableSectionCaps() override
    {
        Note("caps on");
        return true;
    }
    bool DisableSectionCaps() override
    {
        Note("caps off");
        return true;
    }
    // Condenses the box to its number of corners and planes, the first component of the first
    // colour and the last of the second. The two unnamed pointers are ignored.
    bool SetSectionCapParameters(const std::vector<std::array<double, 3>>& corners,
                                 const std::vector<std::array<double, 4>>& planes, const double*, const double*,
                                 const float first[4], const float second[4]) override
    {
        char line[96];
        std::snprintf(line, sizeof line, "cap box %zu %zu colours %.3f %.3f", corners.size(), planes.size(), first[0],
                      second[3]);
        Note(line);
        return true;
    }
    void SelectClientColorTexture() override { Note("alternate"); }
    // Three positions stand for edges, antialiasing and occlusion, with a dash for an effect that
    // is off. Edges and occlusion without antialiasing read "effects E-O".
    void RenderPostProcessing(bool edges, bool antiAliasing, bool occlusion) override
    {
        Note(std::string("effects ") + (edges ? "E" : "-") + (antiAliasing ? "A" : "-") + (occlusion ? "O" : "-"));
    }
    // The facing camera and the section-cap mark of the solids in force at
    // each draw.
    int64_t RenderNoted(const uint8_t flags[3])
    {
        // The draw is written down first, so that its line is the last one in calls. The index and
        // the suffixes below depend on that, and a draw that throws is still on record.
        const int64_t drawn = Record(flags);
        // Keyed by the position in calls, so an entry belongs to the latest draw made at that
        // position. An empty stack counts as not depth-only.
        depthOnlyAt[calls.size() - 1] = !depthStack.empty() && depthStack.back();
        // Without the steps the line stays bare, which is what the crop tests compare against.
        // With them a line may read "render 02 00 00 facing 100 marked".
        if (steps) {
            std::string& line = calls.back();
            line += " facing " + (facingStack.empty() ? std::string("none") : std::to_string(facingStack.back()));
            // The mark is read through the pointer at the moment of the draw, so the record shows
            // when it was set and cleared and not its value after the frame.
            if (marks != nullptr && *marks != 0)
                line += " marked";
        }
        if (throwOnDraw) {
            // The switch has to be cleared before the throw, since nothing after the throw runs.
            throwOnDraw = false;  // once: the frame's end draws again
            throw std::runtime_error("draw failed");
        }
        // Raises the standard allocation failure in place of a runtime error, again for a single
        // draw, so a test can tell how the engine treats the two.
        if (outOfMemoryOnDraw) {
            outOfMemoryOnDraw = false;
            throw std::bad_alloc();
        }
        return drawn;
    }
    // The leading key is dropped, so a filtered draw cannot be told from a plain one in the
    // record.
    int64_t RenderFiltered(uint64_t, const uint8_t flags[3]) override { return RenderNoted(flags); }
    // Kept as an address, outside calls, so a test can check which camera object was passed while
    // the expected lists stay free of backgrounds.
    bool RenderBackground(Camera& camera) override
    {
        backgrounds.push_back(&camera);
        return true;
    }

    bool steps = false;
    bool outOfMemoryOnDraw = false;
    std::vector<const Camera*> backgrounds;       // the camera of each background drawn
    bool colour = true;
    bool throwOnDraw = false;
    // Points at the section-cap mark of one octree, which the recorder does not own. Null means
    // that no mark is followed.
    const uint8_t* marks = nullptr;
    std::vector<int64_t> facingStack;
    std::vector<bool> depthStack;                 // the depth-render pushes
    std::map<size_t, bool> depthOnlyAt;           // call index of a draw -> drawn depth-only
    int unmatchedPops = 0;
    uint64_t bytes = 0;
    bool acceptCrops = true;
    GraphicObject* pushedObject = nullptr;
    std::vector<std::string> calls;
};

// Serves as the crop's key, as the share tag of its instance and as the id of its cameras, hence
// the "21" in the expected lines.
constexpr uint64_t kCrop = 21;

// Adds the recorder as render engine, both main cameras, and debug settings with crops on and the
// debug views off. The settings are shared by the whole process, so their old values are put back
// after the test.
class ScreenCropTest : public CameraListTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because it creates the engine and the cameras used below.
        CameraListTest::SetUp();
        systems.SetRenderEngine(&recorder);
        DebugSettings& settings = DebugSettings::Get();
        savedCrops = settings.cropEnabled;
        savedDepth = settings.showDepthBuffer;
        savedShadowMap = settings.shadowMapToShow;
        savedAssert = settings.quorvAssert;
        savedAssertTime = settings.lastAssertTime;
        settings.cropEnabled = true;
        settings.showDepthBuffer = false;
        // Minus one shows no shadow map; 0 is already a valid choice, as the debug view cases
        // below rely on.
        settings.shadowMapToShow = -1;
        settings.quorvAssert = 0.0;
        geometry->fCurrentSceneKey = kScene;
        geometry->SetCamera(main);
        geometry->SetScreenCamera(screen);
        // The frames drawn here are moving ones unless a test says so.
        ShadingOptions moving;
        // Despite the name, 1 marks a moving frame and 0 a static one. A static frame draws
        // additional offset passes, which would lengthen the expected lists.
        moving.staticFrame = 1;
        geometry->SetShadingOptions(moving);
    }
    void TearDown() override
    {
        DebugSettings& settings = DebugSettings::Get();
        settings.cropEnabled = savedCrops;
        settings.showDepthBuffer = savedDepth;
        settings.shadowMapToShow = savedShadowMap;
        settings.quorvAssert = savedAssert;
        settings.lastAssertTime = savedAssertTime;
        // The recorder belongs to this derived fixture and is destroyed before the base's systems
        // and engine, so the pointer to it is taken back here.
        systems.SetRenderEngine(nullptr);
    }
    // A crop whose own instance sits under (0, key, 0, extra, 0) in `sceneKey`.
    void AddCropInstance(GraphicObject& crop, uint64_t key, uint64_t sceneKey, uint64_t first = 0,
                         uint64_t extra = 5, uint64_t last = 0)
    {
        // Word 2 is left as the key's constructor made it. The parameters for the first and last
        // words exist so that a test can build keys that must not match.
        InstanceKey at;
        at.words[0] = first;
        at.words[1] = key;
        at.words[3] = extra;
        at.words[4] = last;
        InstanceMetaData data;
        // The share tag is the number the recorder prints for a crop, so the lines name the crop
        // by its key.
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
    // The last word comes after the expected result and has a default, so only the row that needs
    // another value has to write it.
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
        // Each round has a crop of its own, which the engine knows by address. RemoveCrop at the
        // end of the round takes it out before it goes away, and leaves the key empty for the row
        // that expects no crop.
        GraphicObject crop;
        DebugSettings::Get().cropEnabled = c.enabled;
        if (c.add)
            AddCropInstance(crop, kCrop, c.instanceScene, c.firstWord, 5, c.lastWord);
        recorder.calls.clear();
        const GeometryEngine::ScreenCropSetup setup = geometry->SetupScreenCrop(kCrop);
        if (c.expectSetUp) {
            EXPECT_EQ(setup.fCrop, &crop) << c.what;
            // A fatal check, because the next line reads through the pointer.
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
            // Tearing down a setup that found nothing must make no call, so callers can pair the
            // two calls without a test in between.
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
    // A precondition of the comparison below: with the key as its id, the crop's own camera shows
    // as "with 21", where the first screen camera would show as "with 200".
    ASSERT_EQ(geometry->fAdditionalScreenCameras.at(kCrop).fCameraID, kCrop);
    const GeometryEngine::ScreenCropSetup setup = geometry->SetupScreenCrop(kCrop);
    geometry->TeardownScreenCrop(setup, kCrop);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"crop 21 with 21", "lift 21 with 21"}));
}

// A refused push still answers the crop and its instance. Code that wants to know whether the crop
// is in effect has to look at fInForce and not at the pointers.
TEST_F(ScreenCropTest, ARefusedCropIsReportedAnsweredAndNeverLifted)
{
    DebugSettings& settings = DebugSettings::Get();
    const bool verbose = settings.enableVerboseVerify;
    settings.enableVerboseVerify = true;
    settings.quorvAssert = 1.0;
    // Starting from zero makes any reported failure visible as a positive time below.
    settings.lastAssertTime = 0;
    GraphicObject crop;
    AddCropInstance(crop, kCrop, kScene);
    recorder.acceptCrops = false;
    const GeometryEngine::ScreenCropSetup setup = geometry->SetupScreenCrop(kCrop);
    // The fixture does not save this setting, so it is put back here, right after the call that
    // needed it and before the checks.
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
    // Apart from its id this is the main camera, so the ids alone tell the two cameras' passes
    // apart.
    Camera cropCamera = main;
    cropCamera.fCameraID = kCrop;
    geometry->SetAdditionalCamera(kCrop, cropCamera);
    int64_t indices = 0;
    // The passes draw only where GL draws.
    RenderingCapabilities& capabilities = RenderingCapabilities::Instance();
    const int32_t savedPath = capabilities.advancedRendering;
    capabilities.advancedRendering = 1;
    // The graphics engine rebuilds the frame's cameras before it draws.
    ASSERT_TRUE(geometry->PrepareCameras());
    const bool drawn = geometry->RenderScene(0x0001, false, indices);
    // Restored before the fatal check on the next line, which would leave the test at once on
    // failure.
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
    // Both cameras have two opaque draws and one transparent draw, so six draws at 3 indices give
    // 18. The occlusion draw also answers 3 in the recorder, but that must not enter the sum.
    EXPECT_EQ(indices, 6 * 3) << "the passes count their indices, the occlusion queries none";
    // Ahead of time nothing is drawn, so no crop is set up either.
    recorder.calls.clear();
    EXPECT_TRUE(geometry->PreemptiveRenderScene(0x0001, false));
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ScreenCropTest, TheDebugViewsFollowTheSettingsAtTheEndOfADrawnFrame)
{
    // The age of the failure is given in nanoseconds before the frame, and a negative age puts it
    // in the future. The views are listed in the order they have to appear.
    struct Case {
        bool depth;
        int64_t shadowMap;
        double assertSeconds;
        int64_t failedNsAgo;
        std::vector<std::string> views;
    };
    // With a limit of 2 seconds, a failure 1 second old is shown and one 3 seconds old is not. A
    // limit of zero switches the view off, even for a failure only 1000 nanoseconds old.
    const std::vector<Case> cases = {
        {false, -1, 0.0, 0, {}},
        {true, -1, 0.0, 0, {"depth 100"}},
        {false, 0, 0.0, 0, {"shadow map 0"}},
        {false, 5, 0.0, 0, {"shadow map 5"}},
        {false, -1, 2.0, 1000000000, {"failed check"}},
        {false, -1, 2.0, 3000000000, {}},
        {false, -1, 0.0, 1000, {}},
        {false, -1, 2.0, -1000000000, {}},  // a failure time ahead of the clock: long past
        {true, 2, 2.0, 1000, {"depth 100", "shadow map 2", "failed check"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        DebugSettings& settings = DebugSettings::Get();
        settings.showDepthBuffer = c.depth;
        settings.shadowMapToShow = c.shadowMap;
        settings.quorvAssert = c.assertSeconds;
        // The clock is read just before the frame, so the time the test itself takes stays small
        // against the limits of whole seconds.
        settings.lastAssertTime = SteadyNanoseconds() - c.failedNsAgo;
        recorder.calls.clear();
        recorder.depthOnlyAt.clear();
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

// The host's services, writing their drawing into the frame's record.
class DrawingClient : public ClientServices {
public:
    // Keeps a reference to the recorder's list, so client drawing and engine calls end up in one
    // sequence whose order can be compared. The list has to outlive this object.
    explicit DrawingClient(std::vector<std::string>& calls) : fCalls(calls) {}
    // Both context functions answer false, so these tests run without a background context.
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    void ClientDraw() override
    {
        // Starting at -1 keeps a query that writes nothing from being taken for program 0.
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        if (program == 0)
            fCalls.push_back("no program");
        fCalls.push_back("client draws");
    }

private:
    std::vector<std::string>& fCalls;
};

// The frame's steps beyond the passes: facing cameras, client drawing, the
// hidden-line path, section caps and the transparent switch.
class FrameStepsTest : public ScreenCropTest {
protected:
    // Turns on the detailed record, connects the client and selects the path on which GL draws.
    // The changes touch process-wide objects, so the old values are saved first.
    void SetUp() override
    {
        ScreenCropTest::SetUp();
        recorder.steps = true;
        systems.SetClientServices(&client);
        RenderingCapabilities& capabilities = RenderingCapabilities::Instance();
        savedPath = capabilities.advancedRendering;
        capabilities.advancedRendering = 1;
        DebugSettings& settings = DebugSettings::Get();
        savedClientDraw = settings.clientDrawEnabled;
        savedBasic = settings.forceBasicGL;
        savedHiddenLine = settings.hiddenLinePostProcessEnabled;
        savedTransparent = settings.transparentRenderEnabled;
        scene = &geometry->SceneFor(kScene);
        // By default the recorder follows the mark of the solid octree. A test can point it at
        // another one before drawing.
        recorder.marks = &scene->fSolidOctree->fSectionCapMark;
    }
    // Also runs after a fatal check has ended a test, which is why tests using this fixture may
    // change these settings without restoring them. The base's part comes last, as it was set up
    // first.
    void TearDown() override
    {
        RenderingCapabilities::Instance().advancedRendering = savedPath;
        DebugSettings& settings = DebugSettings::Get();
        settings.clientDrawEnabled = savedClientDraw;
        settings.forceBasicGL = savedBasic;
        settings.hiddenLinePostProcessEnabled = savedHiddenLine;
        settings.transparentRenderEnabled = savedTransparent;
        systems.SetClientServices(nullptr);
        ScreenCropTest::TearDown();
    }
    // Draws one frame with the cameras as they are stored, without PrepareCameras. It returns a
    // copy of the record, so a result stays usable after another frame has been drawn. The facing
    // stack is checked for failed frames as well.
    std::vector<std::string> Frame(uint16_t flags, bool expectDrawn = true)
    {
        recorder.calls.clear();
        int64_t indices = 0;
        EXPECT_EQ(geometry->RenderScene(flags, false, indices), expectDrawn) << "flags " << flags;
        EXPECT_TRUE(recorder.facingStack.empty()) << "every facing camera popped, flags " << flags;
        EXPECT_EQ(recorder.unmatchedPops, 0) << "flags " << flags;
        return recorder.calls;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& line)
    {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    // The search with position 0 accepts a match only at the start of a line. The size of the list
    // stands for "not found", so comparing with it asks whether such a line exists.
    static size_t FirstStartingWith(const std::vector<std::string>& calls, const std::string& start)
    {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(start, 0) == 0)
                return i;
        return calls.size();
    }
    // A section box: the cube [-1, 1]^3, corners and inward planes.
    void SetSectionBox()
    {
        std::vector<std::array<double, 3>> corners;
        // The three low bits of i choose the sign along x, y and z: i = 5 gives (1, -1, 1). All
        // eight corners come out once.
        for (int i = 0; i < 8; ++i)
            corners.push_back({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
        // A point lies inside where a plane's value is not negative: (1, 0, 0, 1) means x + 1 >=
        // 0, and (-1, 0, 0, 1) means x <= 1.
        const std::vector<std::array<double, 4>> planes = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1},
                                                           {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};
        geometry->SetClipVolume(corners, planes);
        // The recorder prints the 0.8 and the final 1, so swapped colours or components would show
        // up in the "cap box" line.
        const float first[4] = {0.8f, 0, 0, 0.4f}, second[4] = {0, 0, 0, 1};
        geometry->SetClipVolumeColors(first, second);
    }

    // The recorder is a member of the base fixture, so it exists before this reference to its list
    // is taken and outlives it.
    DrawingClient client{recorder.calls};
    Scene* scene = nullptr;
    int32_t savedPath = 0;
    bool savedClientDraw = true, savedBasic = false, savedTransparent = true;
    int32_t savedHiddenLine = 0;
};

TEST_F(FrameStepsTest, EveryDrawFacesTheMainCameraAndScreenObjectsTheFirstScreenCamera)
{
    // Shaded, wireframe, plan, plan into the client's framebuffer, hidden
    // line, filled, points.
    for (const uint16_t flags : {0x0001, 0x0004, 0x0009, 0x4009, 0x0401, 0x0002, 0x0010}) {
        const std::vector<std::string> calls = Frame(flags);
        // Holds the id from the latest "camera" line, so that each draw below can be matched with
        // the camera it was made under.
        std::string camera;
        int draws = 0;
        bool screenDrawn = false;
        for (const std::string& line : calls) {
            if (line.rfind("camera ", 0) == 0)
                camera = line.substr(7);
            if (line.rfind("render ", 0) != 0)
                continue;
            ++draws;
            // Skips the 8 characters of " facing " and leaves the id.
            const std::string facing = line.substr(line.find(" facing ") + 8);
            if (line.rfind("render 00 10 00", 0) == 0) {
                EXPECT_EQ(facing, "none") << "the occlusion queries come after the loop; flags " << flags;
            } else if (camera == "200") {
                EXPECT_EQ(facing, "200") << line << "; flags " << flags;
                screenDrawn = true;
            } else {
                EXPECT_EQ(facing, "100") << line << "; flags " << flags;
            }
        }
        EXPECT_GT(draws, 1) << flags;
        // Of the flag sets above, only 0x0009 and 0x4009 contain the bit 0x0008, so draws under
        // the screen camera are expected for those two alone.
        EXPECT_EQ(screenDrawn, (flags & 0x0008) != 0) << flags;
    }
    // A static frame's offset passes come after the loop and face the main
    // camera on their own.
    geometry->fShadingOptions.staticFrame = 0;
    const std::vector<std::string> calls = Frame(0x0001);
    // Set back before the fatal checks. The frame's record is already copied.
    geometry->fShadingOptions.staticFrame = 1;
    const size_t offset = FirstStartingWith(calls, "render 02 08 00");
    ASSERT_LT(offset, calls.size()) << "the static frame's filled-and-offset pass";
    EXPECT_EQ(calls[offset], "render 02 08 00 facing 100");
    // It lays the depth of what was drawn again and leaves the colours of the
    // lines and transparent objects drawn over the solids as they are.
    EXPECT_TRUE(recorder.depthOnlyAt[offset]) << "the static frame's passes write depth only";
    EXPECT_TRUE(recorder.depthStack.empty());
}

// Screen-aligned about the vertical: the front (-y) turns against the
// camera's view direction in plan, wherever the point stands.
TEST(CameraBillboard, TheUprightTurnFollowsTheViewDirectionInPlan)
{
    // In plan the eye lies at (3, -4) from the target, a distance of 5, so the front is expected
    // to point along (0.6, -0.8).
    const double eye[3] = {3, -4, 2}, target[3] = {0, 0, 0}, up[3] = {0, 0, 1}, bounds[4] = {-1, 1, -1, 1};
    Camera camera(eye, target, up, 1, 7, 0, bounds, 1, 100, false);
    camera.fViewport[2] = camera.fViewport[3] = 100;
    // The point is off the view axis on purpose. From it the eye lies along (2, -5) in plan, so
    // turning towards the eye instead of along the view direction would give another result.
    const double origin[3] = {1, 1, 0};
    const Matrix3 turned = camera.BillboardTransform(origin, true, false, 0.0);
    const double dx = eye[0] - target[0], dy = eye[1] - target[1], length = std::sqrt(dx * dx + dy * dy);
    // Elements 3 and 4 are the x and y of the turned y axis, and the front is the opposite of that
    // axis, hence the minus signs.
    EXPECT_NEAR(-turned[3], dx / length, 1e-12);
    EXPECT_NEAR(-turned[4], dy / length, 1e-12);
}

// The auto-scale is uniform, the distance from the camera to the point times
// the size, for a perspective and a parallel camera alike, with or without
// a viewport.
TEST(CameraBillboard, AnAutoScaleSizeScalesByTheDistanceFromTheCamera)
{
    const double eye[3] = {3, -4, 2}, target[3] = {0, 0, 0}, up[3] = {0, 0, 1}, bounds[4] = {-1, 1, -1, 1};
    const double origin[3] = {1, 1, 0};
    // The eye minus the point is (2, -5, 2), so the distance is the square root of 33, about
    // 5.745. With the size 3 the factor is about 17.23.
    const double distance = std::sqrt(2.0 * 2.0 + 5.0 * 5.0 + 2.0 * 2.0);
    for (const int projection : {0, 1})
        for (const double viewport : {100.0, 0.0}) {
            Camera camera(eye, target, up, projection, 7, 0, bounds, 1, 100, false);
            camera.fViewport[2] = camera.fViewport[3] = viewport;
            for (const bool screenAligned : {false, true}) {
                // A size of 0 asks for no scaling at all and not for a matrix of zeros, so this
                // result can serve as the unscaled reference.
                const Matrix3 unscaled = camera.BillboardTransform(origin, screenAligned, !screenAligned, 0.0);
                const Matrix3 scaled = camera.BillboardTransform(origin, screenAligned, !screenAligned, 3.0);
                // Comparing all nine elements shows that the scale is uniform and leaves the
                // rotation as it was.
                for (size_t i = 0; i < 9; ++i)
                    EXPECT_NEAR(scaled[i], unscaled[i] * distance * 3.0, 1e-12)
                        << projection << " " << viewport << " " << screenAligned << " element " << i;
            }
        }
}

// The background is drawn for the background camera; none in a frame that
// lays depth only.
TEST_F(FrameStepsTest, TheBackgroundIsDrawnWithTheBackgroundCamera)
{
    Frame(0x0001);
    ASSERT_EQ(recorder.backgrounds.size(), 1u);
    // The addresses are compared, so the engine has to pass its own background camera and not a
    // copy.
    EXPECT_EQ(recorder.backgrounds[0], &geometry->fBackgroundCamera);
    Frame(0x0080);
    // Frame empties only the calls, not this list, so a count that is still 1 means the second
    // frame added no background.
    EXPECT_EQ(recorder.backgrounds.size(), 1u);
}

// Memory running out inside a frame comes out as the engine's own
// exception, naming the geometry engine.
TEST_F(FrameStepsTest, MemoryRunningOutInAFrameIsTheEnginesMemoryException)
{
    // The first draw of the frame throws std::bad_alloc, which stands in for a real shortage of
    // memory.
    recorder.outOfMemoryOnDraw = true;
    int64_t indices = 0;
    try {
        geometry->RenderScene(0x0001, false, indices);
        ADD_FAILURE() << "no exception";
    } catch (const Quorv_MemoryException& exception) {
        EXPECT_NE(std::string(exception.what()).find(" in geometryengine issued an out of memory exception"),
                  std::string::npos)
            << exception.what();
    } catch (...) {
        ADD_FAILURE() << "another exception";
    }
    recorder.facingStack.clear();
}

TEST_F(FrameStepsTest, TheClientDrawsUnderThePassesOnlyWhenAllowedAndGLDraws)
{
    // Three conditions together decide whether the client draws: its switch, no forced basic GL,
    // and the rendering path. Each of the last three rows breaks one of them.
    struct Case {
        bool enabled;
        bool forceBasic;
        int32_t path;
        bool draws;
    };
    const Case cases[] = {
        {true, false, 1, true},
        {false, false, 1, false},
        {true, true, 1, false},
        {true, false, 0, false},
    };
    for (const Case& c : cases) {
        DebugSettings::Get().clientDrawEnabled = c.enabled;
        DebugSettings::Get().forceBasicGL = c.forceBasic;
        RenderingCapabilities::Instance().advancedRendering = c.path;
        const std::vector<std::string> calls = Frame(0x0001);
        const size_t at = FirstStartingWith(calls, "client draws");
        EXPECT_EQ(at < calls.size(), c.draws) << c.enabled << c.forceBasic << c.path;
        if (c.draws) {
            // Position 0 has no line before it, and subtracting 1 from an unsigned 0 would wrap
            // around.
            ASSERT_GT(at, 0u);
            EXPECT_EQ(calls[at - 1], "no program") << "the client draws with no program bound";
            EXPECT_LT(at, FirstStartingWith(calls, "render ")) << "before the first pass";
            // More than one camera pass follows in a frame, but the client is asked to draw a
            // single time.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "client draws"), 1);
        }
    }
}

// A geometry engine whose render engine never came up draws no frame and
// touches nothing; with it back the same frame is drawn.
TEST_F(FrameStepsTest, WithoutARenderEngineThereIsNoFrame)
{
    systems.SetRenderEngine(nullptr);
    // Frame also checks here that RenderScene answers false; the empty record shows that the
    // client was not asked to draw either.
    EXPECT_TRUE(Frame(0x0001, false).empty());
    systems.SetRenderEngine(&recorder);
    EXPECT_FALSE(Frame(0x0001).empty());
}

TEST_F(FrameStepsTest, TheHiddenLinePathDrawsDepthThenLinesThenEdgesAndCountsAFailure)
{
    DebugSettings::Get().hiddenLinePostProcessEnabled = 1;
    scene->fOptions.edges = 1;
    // The order matters: solids go down with colour writes off, so the lines drawn afterwards are
    // tested against finished depth. Effects come next, then the screen objects, and the occlusion
    // queries end the frame.
    const std::vector<std::string> expected = {
        "colour off", "camera 100", "render 8a 08 00 facing 100", "pop camera", "colour on",
        "camera 100", "render 08 00 00 facing 100", "pop camera",
        "camera 100", "effects E-O", "pop camera",
        // The path's screen objects turn with the main facing camera.
        "camera 200", "render 00 05 00 facing 100", "pop camera",
        "camera 100", "render 00 10 00 facing none", "pop camera"};
    EXPECT_EQ(Frame(0x0420), expected);
    // Any one of the three effect switches takes the path.
    scene->fOptions.edges = 0;
    // The expected effects stay "E-O" whichever switch is set. The switches select the path, not
    // the individual effects.
    scene->fOptions.screenFilter = 1;
    EXPECT_EQ(Frame(0x0420), expected);
    scene->fOptions.screenFilter = 0;
    scene->fOptions.ambientOcclusion = 1;
    EXPECT_EQ(Frame(0x0420), expected);

    // A failed draw: the frame answers false and leaves colour writes on and
    // no facing camera behind.
    recorder.throwOnDraw = true;
    Frame(0x0420, false);
    EXPECT_TRUE(recorder.colour);

    // Otherwise the normal loop: no effect switch, the setting off, or no
    // hidden-line flag.
    struct Case {
        int32_t setting;
        uint8_t occlusion;
        uint16_t flags;
    };
    // The three rows follow the order of the comment above. In the first, no effect switch is left
    // on, because edges and the screen filter were set to 0 earlier.
    for (const Case& c : {Case{1, 0, 0x0420}, Case{0, 1, 0x0420}, Case{1, 1, 0x0021}}) {
        DebugSettings::Get().hiddenLinePostProcessEnabled = c.setting;
        scene->fOptions.ambientOcclusion = c.occlusion;
        const std::vector<std::string> calls = Frame(c.flags);
        // The cast to int matters for the message: a uint8_t would be printed as a character.
        EXPECT_FALSE(Has(calls, "colour off")) << c.setting << int(c.occlusion) << c.flags;
        // Beginning the alternate target is a mark of the normal loop; the list expected for the
        // hidden-line path has no such line.
        EXPECT_TRUE(Has(calls, "alternate")) << c.setting << int(c.occlusion) << c.flags;
    }
}

TEST_F(FrameStepsTest, SectionCapsGetTheBoxAndMarkTheOctreesForTheLoopOnly)
{
    // Without a clip volume: no caps, no box.
    std::vector<std::string> calls = Frame(0x0041);
    EXPECT_EQ(FirstStartingWith(calls, "cap box"), calls.size());
    EXPECT_FALSE(Has(calls, "caps on"));

    SetSectionBox();
    calls = Frame(0x0041);
    // The box and colours (0..255 to 0..1) before the first pass, and again
    // once the alternate target begins.
    const size_t box = FirstStartingWith(calls, "cap box");
    ASSERT_LT(box, calls.size());
    EXPECT_EQ(calls[box], "cap box 8 6 colours 0.800 1.000");
    EXPECT_EQ(calls[box - 1], "caps on");
    EXPECT_LT(box, FirstStartingWith(calls, "render "));
    const size_t alternate = FirstStartingWith(calls, "alternate");
    ASSERT_LT(alternate + 1, calls.size());
    EXPECT_EQ(calls[alternate + 1], "cap box 8 6 colours 0.800 1.000");
    // Every draw of the loop sees the marks; the occlusion queries after it do not.
    for (const std::string& line : calls)
        if (line.rfind("render ", 0) == 0 && line.rfind("render 00 10 00", 0) != 0)
            EXPECT_NE(line.find(" marked"), std::string::npos) << line;
    // The last line is the camera pop, so the one before it is the occlusion draw. By then the
    // marks have to be cleared.
    EXPECT_EQ(calls[calls.size() - 2].find(" marked"), std::string::npos) << calls[calls.size() - 2];
    // The transparent pass draws the transparent caps only for the camera
    // of id 0, with the caps switched on just before; for any other camera
    // they are switched off.
    for (const uint64_t id : {uint64_t(0), uint64_t(100)}) {
        Camera camera = main;
        camera.fCameraID = id;
        // Replaces the stored main camera, so the next frame runs its passes under the chosen id.
        geometry->SetCamera(camera);
        const std::vector<std::string> frame = Frame(0x0041);
        const auto transparent = std::find_if(frame.begin(), frame.end(), [](const std::string& line) {
            // Parses the first flag byte and asks for both bits of 0x30. A comparison with the
            // text "30" would miss the draw with caps, whose byte also has 0x40 set.
            return line.rfind("render ", 0) == 0 && (std::stoi(line.substr(7, 2), nullptr, 16) & 0x30) == 0x30;
        });
        ASSERT_NE(transparent, frame.end()) << id;
        // The check below looks at the line before this one, so the draw must not be the first.
        ASSERT_NE(transparent, frame.begin()) << id;
        EXPECT_EQ(*(transparent - 1), id == 0 ? "caps on" : "caps off") << id;
        EXPECT_EQ((std::stoi(transparent->substr(7, 2), nullptr, 16) & 0x40) != 0, id == 0) << *transparent;
    }
    geometry->SetCamera(main);
    // This still looks at the frame drawn before the loop over the ids, since the loop kept its
    // frames in a variable of its own.
    EXPECT_TRUE(Has(calls, "caps off"));
    for (Octree* octree : scene->Octrees())
        EXPECT_EQ(octree->fSectionCapMark, 0) << "cleared after the frame";

    // A clip volume without the cap flag: the box is still handed over in
    // the loop, but nothing is marked and no caps are switched on there.
    calls = Frame(0x0001);
    EXPECT_FALSE(Has(calls, "caps on"));
    // The line right after the start of the alternate target has to be the box, so its parameters
    // are handed over again even when no cap is asked for.
    EXPECT_EQ(calls[FirstStartingWith(calls, "alternate") + 1], "cap box 8 6 colours 0.800 1.000");
    for (const std::string& line : calls)
        EXPECT_EQ(line.find(" marked"), std::string::npos) << line;
}

TEST_F(FrameStepsTest, TheMarksCoverTheFirstEightOctrees)
{
    SetSectionBox();
    // The order of this list is part of the test: the first eight entries are the solid, unfilled,
    // wireframe and planar octrees, and the screen and point octrees follow.
    std::vector<const uint8_t*> all;
    for (Octree* octree : {scene->fSolidOctree.get(), scene->fLargeSolidOctree.get(),
                           scene->fUnfilledSolidOctree.get(), scene->fLargeUnfilledSolidOctree.get(),
                           scene->fWireFrameOctree.get(), scene->fLargeWireFrameOctree.get(),
                           scene->fPlanarOctree.get(), scene->fLargePlanarOctree.get(), scene->fScreenOctree.get(),
                           scene->fLargeScreenOctree.get(), scene->fPointOctree.get()})
        all.push_back(&octree->fSectionCapMark);
    for (size_t i = 0; i < all.size(); ++i) {
        // The recorder follows one mark at a time, so each octree gets a frame of its own.
        recorder.marks = all[i];
        const std::vector<std::string> calls = Frame(0x0041);
        const size_t first = FirstStartingWith(calls, "render ");
        ASSERT_LT(first, calls.size());
        // The first draw is enough to tell. Entries 0 to 7 have to be marked by then, while 8 to
        // 10 must stay unmarked although the same frame draws caps.
        EXPECT_EQ(calls[first].find(" marked") != std::string::npos, i < 8) << "octree " << i;
    }
}

TEST_F(FrameStepsTest, TheTransparentPassFollowsItsSwitch)
{
    for (const bool on : {true, false}) {
        DebugSettings::Get().transparentRenderEnabled = on;
        const std::vector<std::string> calls = Frame(0x0001);
        // With the switch off the whole pass has to be missing from the record, not merely drawn
        // with other flags.
        EXPECT_EQ(FirstStartingWith(calls, "render 30 00 00") < calls.size(), on) << on;
        EXPECT_LT(FirstStartingWith(calls, "render 02 00 00"), calls.size()) << "the opaque pass either way";
    }
}

TEST_F(FrameStepsTest, AKindDrawnBehindIsCulledLikeItsPlainKind)
{
    // The culling takes no word of the behind bits: a frame with one of
    // them culls every octree, with the frame's occlusion switch, exactly
    // as the same frame without it.
    const std::pair<uint16_t, uint16_t> cases[] = {{0x1000, 0x0001}, {0x0800, 0x0004}, {0x2000, 0x0008}};
    std::vector<Octree*> octrees = {scene->fSolidOctree.get(),     scene->fLargeSolidOctree.get(),
                                    scene->fWireFrameOctree.get(), scene->fLargeWireFrameOctree.get(),
                                    scene->fPlanarOctree.get(),    scene->fLargePlanarOctree.get()};
    for (const auto& [behind, plain] : cases) {
        // The | operator yields an int, and narrowing that inside braces is an error, hence the
        // cast.
        const uint16_t runs[2] = {static_cast<uint16_t>(behind | plain), plain};
        std::vector<int> seen[2];
        for (int run = 0; run < 2; ++run) {
            // Cullings are stored in an octree by camera identifier. The first camera's identifier
            // is the one looked up after the frame.
            const uint64_t id = geometry->fCameras.front().fCullingID;
            // Both runs start with no culling under this identifier, so the second cannot pass on
            // what the first left behind.
            for (Octree* octree : octrees)
                octree->RemoveCulling(id);
            Frame(runs[run]);
            for (Octree* octree : octrees)
                seen[run].push_back(octree->fCullings.Contains(id) ? octree->Culling(id).fOcclusionCullingEnabled
                                                                   : -1);
        }
        EXPECT_EQ(seen[0], seen[1]) << behind;
    }
}

}  // namespace
