// The engine as the host's operation table sees it: the console's tree
// (navigation, listing, help, host directories, pause), the view state
// (cameras with their fallbacks, background camera, clear values, clip
// volume, tile data), the model's bounding box, material deletion and the
// frame entry's GL-context check.
#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"
#include "SyncFakes.h"
#include "common/ClientServices.h"
#include "common/EngineSettings.h"
#include "common/IMeshAccess.h"
#include "common/IResourceMgr.h"
#include "common/IndexRanges.h"
#include "common/IRenderEngine.h"
#include "common/ISceneExportSink.h"
#include "common/SceneProviders.h"
#include "common/ViewRecords.h"
#include "console/ScriptConsole.h"
#include "enginecore/GraphicsEngine.h"
#include "common/Systems.h"
#include "gl/RenderingCapabilities.h"
#include "enginecore/ExportProviders.h"
#include "geometryengine/Batch.h"
#include "geometryengine/VBOManager.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/Octree.h"
#include "geometryengine/ShaderFill.h"
#include "geometryengine/GraphicObject.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "gl/GLScope.h"
#include "renderengine/GLTest1.h"
#include "geometryengine/RenderSorts.h"
#include "geometryengine/FramerateMgr.h"
#include "renderengine/RenderEngine.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <filesystem>
#include <thread>
#include <iterator>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// A NaN compares unequal even to itself, so the camera test looks for one with isnan and not with
// a comparison.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kUnit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A host camera whose answers are plain fields that a test may change before syncing it. By
// default it stands at (0, 0, 10), looks at the origin with +y up, and has identity view and
// projection matrices and a viewport of 64 by 48.
struct Camera3 : ICameraProvider {
    double eye[3] = {0, 0, 10}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    double bounds[4] = {-1, 1, -1, 1}, nearFar[2] = {1, 100};
    double view[16], projection[16];
    Camera3()
    {
        std::copy(kUnit, kUnit + 16, view);
        std::copy(kUnit, kUnit + 16, projection);
    }
    // Fills the caller's buffer and returns that same buffer, which gives the getters both ways of
    // answering their interface asks for. The buffer must have room for n numbers.
    static const double* Copy(const double* from, double* to, int n)
    {
        std::copy(from, from + n, to);
        return to;
    }
    const double* GetViewMatrix(double m[16]) override { return Copy(view, m, 16); }
    const double* GetProjectionMatrix(double m[16]) override { return Copy(projection, m, 16); }
    const double* GetCameraMatrix(double m[16]) override { return Copy(kUnit, m, 16); }
    const double* GetEyeLocation(double p[3]) override { return Copy(eye, p, 3); }
    const double* GetControlLocation(double p[3]) override { return Copy(target, p, 3); }
    const double* GetUpVector(double v[3]) override { return Copy(up, v, 3); }
    const double* GetFrustumBounds(double b[4]) override { return Copy(bounds, b, 4); }
    const double* GetNearFar(double p[2]) override { return Copy(nearFar, p, 2); }
    bool leftHanded = false;
    bool IsLeftHanded() override { return leftHanded; }
    const int32_t* GetViewportSize(int32_t size[4]) override
    {
        // The first two numbers are the viewport's corner, the last two its width and height; the
        // camera test and the camera command read 64 and 48 back from there.
        size[0] = size[1] = 0, size[2] = 64, size[3] = 48;
        return size;
    }
    void GetCameraLists(std::vector<std::array<double, 4>>&, std::vector<std::array<float, 4>>&) override {}
    void* GetCameraHostData() override { return nullptr; }
    int32_t GetProjectionKind() override { return 1; }
    double GetPlanRotation() override { return 0; }
    bool IsGetHorizon() override { return false; }
    bool GetCameraFlag() override { return false; }
};

// Declines a background GL context. The texture tests rely on this: without one a new texture is
// filed for the render pass instead of being put into its holder at once.
class QuietServices : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
};

// A host directory with one command.
class HostDir : public ScriptDir {
public:
    // The text is kept in a member and handed out by GetDescription, which the listing prints in
    // front of the directories. The base class gets the name used in paths and a null pointer.
    HostDir(std::string name, std::string description) : ScriptDir(std::move(name), nullptr), fText(std::move(description))
    {
    }
    std::string GetDescription() override { return fText; }
    ScriptCommands GetCommands() override
    {
        // The answer is a text no engine command gives, so a test that receives it knows which
        // directory the command came from.
        return {{"hostCmd", [](const std::string&, ScriptParams&) { return std::string("host answer"); }}};
    }
    std::string fText;
};

class GraphicsModuleTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The console's current directory lies outside the fixture and outlives it. Clearing it
        // here and again in TearDown lets each test start at the root, whatever the one before it
        // entered.
        ScriptPath().clear();
        ASSERT_EQ(table.Initialize(&services), 0);
    }
    void TearDown() override
    {
        // The engine is shut down before the base class ends its part, so its GL resources can
        // still be released with the test's context there.
        table.Deinitialize();
        ScriptPath().clear();
        GLTest::TearDown();
    }
    GeometryEngine& Geometry() { return *table.GetGeometryEngine(); }
    // Declared before the engine, so it is destroyed after it; the engine is given its address in
    // SetUp.
    QuietServices services;
    GraphicsEngine table;
};

}  // namespace

TEST_F(GraphicsModuleTest, TheConsoleNavigatesListsAndHelpsThroughTheDirectoryTree)
{
    struct Case {
        const char* line;
        const char* answer;
    };
    // The lines run in this order on one console, so each answer depends on the directory reached
    // before it. A path is walked step by step: \"cd =..,..\" from /quorv/ answers \"bad path\",
    // yet its first step has been taken, and the plain cd after it shows the root. \"cd =nothing\"
    // fails at its first step and leaves /quorv/ current.
    const Case cases[] = {
        {"cd", "/"},
        {"cd =quorv,geometry", "/quorv/geometry/"},
        {"ls",
         "Geometry engine stuff..\n--------------- DIRECTORIES -----------------------------\n/.. \n"
         "---------------- COMMANDS ----------------------------\ncamera forceUpdateBounds octnodeChain \n"},
        {"cd =..", "/quorv/"},
        {"maxStackingID", "0"},
        {"maxOptimizedStackingID =?", "maxStackingID =#\n   prints the largest stacking order ID"},
        {"maxStackingID a b", "invalid parameters\n"},
        {"cd =geometry", "/quorv/geometry/"},
        {"cd =..", "/quorv/"},
        {"cd =nothing", "bad path"},
        {"cd", "/quorv/"},
        {"cd =..,..", "bad path"},
        {"cd", "/"},
        {"cd =..", "bad path"},
        {"cd =quorv", "/quorv/"},
        {"cd =/", "/"},
        {"cd =?", "changeDirectory =path\n   navigate the hierarchy of data in Quorv"},
        {"cd x=1", "invalid parameters\n"},
        {"ls =?", "shows the contents of the current directory"},
        {"ls =x", "invalid parameters\n"},
        {"=x list", "invalid parameters\n"},
        {"quorvPause", "ok"},
        {"quorvResume", "ok"},
        {"Help", "command \"Help\" unrecognized"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Debug(c.line, nullptr), c.answer) << c.line;

    // The root's listing: description, the directories, then every command.
    const std::string root = table.Debug("ls", nullptr);
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The rest
    // of the line is left open because the root has many commands.
    EXPECT_EQ(root.rfind("Welcome to the Quorv Console.  \"Help\" command for more information\n"
                         "--------------- DIRECTORIES -----------------------------\n/quorv \n"
                         "---------------- COMMANDS ----------------------------\n",
                         0),
              0u)
        << root;
    EXPECT_NE(root.find(" cd changeDirectory "), std::string::npos);
    EXPECT_EQ(root.back(), '\n');

    // Help names the current directory's commands after the root's.
    table.Debug("cd =quorv", nullptr);
    // Asked from below the root, so that the text has to hold two groups of commands, the root's
    // and those of /quorv/.
    const std::string help = table.Debug("help =?", nullptr);
    EXPECT_EQ(help.rfind("help\n   Lists the available commands\n", 0), 0u);
    EXPECT_NE(help.find("   Commands from /\n"), std::string::npos);
    EXPECT_NE(help.find("\n   Commands from /quorv/\n"), std::string::npos) << help;
    // Root commands stay reachable from below.
    EXPECT_EQ(table.Debug("cd", nullptr), "/quorv/");
}

TEST_F(GraphicsModuleTest, HostDirectoriesJoinTheRootAndOneNamedQuorvReplacesTheEngines)
{
    // The directory is shared with the engine; its name is the path step and its description the
    // first line of its listing.
    table.AddScriptDirectory(std::make_shared<HostDir>("host", "host things\n"));
    EXPECT_EQ(table.Debug("cd =host", nullptr), "/host/");
    EXPECT_EQ(table.Debug("hostCmd", nullptr), "host answer");
    EXPECT_EQ(table.Debug("ls", nullptr),
              "host things\n--------------- DIRECTORIES -----------------------------\n/.. \n"
              "---------------- COMMANDS ----------------------------\nhostCmd \n");
    table.Debug("cd =/", nullptr);
    // Host directories are listed before the engine's own, which is why one that takes the
    // engine's name is found first below.
    EXPECT_NE(table.Debug("ls", nullptr).find("/host /quorv \n"), std::string::npos);

    table.AddScriptDirectory(std::make_shared<HostDir>("quorv", "mine\n"));
    EXPECT_EQ(table.Debug("cd =quorv", nullptr), "/quorv/");
    EXPECT_EQ(table.Debug("hostCmd", nullptr), "host answer") << "the host's quorv is the one entered";
    // The directory entered is the host's, which has no child named geometry. The engine's tree is
    // hidden as a whole, not merged with the host's.
    EXPECT_EQ(table.Debug("cd =geometry", nullptr), "bad path");

    // While the no-op switch is on, an added directory is dropped.
    table.Debug("cd =/", nullptr);
    // The switch is a global setting. It is set around the single call, because the console lines
    // that check the result would otherwise run under it too.
    DebugSettings::Get().quorvNoOp = true;
    table.AddScriptDirectory(std::make_shared<HostDir>("dropped", ""));
    DebugSettings::Get().quorvNoOp = false;
    EXPECT_EQ(table.Debug("cd =dropped", nullptr), "bad path");

    // The list is answered as it is, also under the no-op switch, and the
    // call writes its interface line like every other.
    LogCapture log;
    DebugSettings::Get().logInterfaceCalls = 1;
    DebugSettings::Get().quorvNoOp = true;
    // Both switches are set back before the first check, so a failed ASSERT cannot leave them on
    // for the tests that follow.
    const auto directories = table.GetScriptDirectories();
    DebugSettings::Get().quorvNoOp = false;
    DebugSettings::Get().logInterfaceCalls = 0;
    ASSERT_EQ(directories.size(), 2u);
    for (size_t i = 0; i < directories.size(); ++i) {
        const auto* directory = dynamic_cast<const ScriptDir*>(directories[i].get());
        ASSERT_NE(directory, nullptr);
        // The dropped directory must not appear, and the two that were accepted keep the order in
        // which they were added.
        EXPECT_EQ(directory->fName, i == 0 ? "host" : "quorv");
    }
    EXPECT_NE(log.Text().find("interface func  Quorv::GraphicsEngine::GetScriptDirectories#"), std::string::npos)
        << log.Text();
}

TEST_F(GraphicsModuleTest, CamerasComeFromProvidersWithTheirFallbacksAndAdditionalCamerasStayApart)
{
    Camera3 main;
    // The arguments after the provider are the camera key, the scene key and whether to remove.
    // Key 0 stands for the main camera, which becomes the first entry of fCameras.
    EXPECT_EQ(table.SyncCamera(&main, 0, 7, false), 0);
    ASSERT_EQ(Geometry().fCameras.size(), 1u);
    const Camera& c = Geometry().fCameras[0];
    EXPECT_TRUE(c.fPrimary);
    EXPECT_EQ(c.fSceneKey, 7u);
    // From the eye at (0, 0, 10) to the target at the origin the unit direction is (0, 0, -1).
    EXPECT_EQ(c.fViewDirection[2], -1.0);
    EXPECT_EQ(c.fViewport[2], 64);
    EXPECT_EQ(c.fLateralBounds[1], 1.0);

    // NaN input: eye at the origin looking down -z with +y up.
    Camera3 broken;
    // One NaN in the eye is enough for the whole placement to be replaced: target and up come back
    // as the fallback's too, although they were valid.
    broken.eye[0] = kNaN;
    table.SyncCamera(&broken, 0, 0, false);
    EXPECT_EQ(Geometry().fCameras.size(), 1u) << "the main camera is replaced, not added";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(std::isnan(Geometry().fCameras[0].fEye[i]));
    EXPECT_EQ(Geometry().fCameras[0].fTarget[2], -1.0);
    EXPECT_EQ(Geometry().fCameras[0].fUp[1], 1.0);

    // The eye on the target and an up along the view still give a unit view direction.
    for (int which = 0; which < 2; ++which) {
        // Round 0 puts the target on the eye, which leaves no direction to normalise; round 1
        // turns up along the view axis, which leaves no sideways axis. Each needs a fallback of
        // its own.
        Camera3 odd;
        if (which == 0)
            std::copy(odd.eye, odd.eye + 3, odd.target);
        else
            odd.up[0] = 0, odd.up[1] = 0, odd.up[2] = 1;
        table.SyncCamera(&odd, 0, 0, false);
        const double* d = Geometry().fCameras[0].fViewDirection;
        EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1.0, 1e-9) << which;
        const double* u = Geometry().fCameras[0].fUp;
        // The length of the cross product is the sine of the angle between the directions when
        // both have unit length. Requiring more than 1e-4 means the up vector in use is not
        // parallel to the view.
        const double cross[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0]};
        EXPECT_GT(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]), 1e-4) << which;
    }

    // Additional cameras: kept by key, joined once per frame, removed by key.
    Camera3 crop;
    table.SyncCamera(&crop, 42, 0, false);
    table.SyncCamera(&crop, 42, 0, false);
    EXPECT_EQ(Geometry().fCameras.size(), 1u);
    ASSERT_EQ(Geometry().fAdditionalCameras.size(), 1u);
    EXPECT_EQ(Geometry().fAdditionalCameras.at(42).fCameraID, 42u);
    // Additional cameras wait in a map of their own until this call appends them to the frame's
    // list. It is called twice to show that a repeated call within a frame adds nothing.
    Geometry().AddAdditionalCameras();
    Geometry().AddAdditionalCameras();
    EXPECT_EQ(Geometry().fCameras.size(), 2u) << "a key already in the list is not appended again";
    // With the remove argument set no provider is needed. The key 99 was never added, and removing
    // it must change nothing.
    table.SyncCamera(nullptr, 42, 0, true);
    table.SyncCamera(nullptr, 99, 0, true);
    EXPECT_TRUE(Geometry().fAdditionalCameras.empty());
    table.SyncScreenCamera(&crop, 0, 0, false);
    ASSERT_EQ(Geometry().fScreenCameras.size(), 1u);
    EXPECT_EQ(Geometry().fScreenCameras[0].fCullingID, Geometry().fScreenCullingID);
}

TEST_F(GraphicsModuleTest, BackgroundCameraClearValuesClipVolumeAndTileDataAreStored)
{
    int key = 0;
    // An orthographic volume from -1 to 1 on each axis gives the identity except for element 10,
    // which is -2 / (far - near) = -1, since the view looks along -z.
    EXPECT_EQ(table.SyncBackgroundCamera(-1, 1, -1, 1, -1, 1, 0, 0, &key, 2), 0);
    const Camera& b = Geometry().fBackgroundCamera;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b.fProjectionMatrix[i], i == 10 ? -1.0 : kUnit[i]) << i;
    EXPECT_TRUE(b.fBackgroundOn);
    EXPECT_TRUE(b.fBackgroundMode2);
    // The background's key is an address, and the camera carries that address as its number.
    EXPECT_EQ(b.fCameraID, reinterpret_cast<uintptr_t>(&key));
    // Unequal sides show the scales and the shifts: 2 / (4 - 0) = 0.5 in element 0, -(4 + 0) / 4 =
    // -1 in element 12, and -(3 + 1) / (3 - 1) = -2 in element 14. The reference b sees the update
    // because the camera is rewritten in place.
    table.SyncBackgroundCamera(0, 4, 0, 2, 1, 3, 0, 0, &key, 1);
    EXPECT_EQ(b.fProjectionMatrix[0], 0.5);
    EXPECT_EQ(b.fProjectionMatrix[12], -1.0);
    EXPECT_EQ(b.fProjectionMatrix[14], -2.0);
    EXPECT_FALSE(b.fBackgroundMode2);
    EXPECT_EQ(table.GetRenderEngine()->GetCurrentBackground(), nullptr) << "no background of that key";

    EXPECT_EQ(table.SyncClearColor({0.25f, 0.5f, 0.75f, 1.0f}), 0);
    float colour[4];
    table.GetRenderEngine()->GetClearColor(colour);
    EXPECT_EQ(colour[1], 0.5f);
    table.SyncClearDepth(0.5);
    const double* clearDepth = table.GetRenderEngine()->GetClearDepth();
    ASSERT_NE(clearDepth, nullptr);
    EXPECT_EQ(*clearDepth, 0.5);
    table.SyncClearDepth(0.25);
    EXPECT_EQ(*clearDepth, 0.25) << "the answer points at the engine's own value";

    ClipVolume volume;
    // The box comes from the extremes of the points: x from -2 to 4 gives centre 1 and half size
    // 3, y from 0 to 6 a half size of 3, and z from 1 to 3 a centre of 2.
    volume.points = {{-2, 0, 1}, {4, 6, 3}};
    volume.planes = {{1, 0, 0, 0}};
    const float first[4] = {0.1f, 0.2f, 0.3f, 0.4f}, second[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    // Before the host sets them, the section colours are a translucent red
    // and an opaque black.
    const float firstDefault[4] = {0.8f, 0, 0, 0.4f}, secondDefault[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Geometry().fClipVolume.colors[0][i], firstDefault[i]) << i;
        EXPECT_EQ(Geometry().fClipVolume.colors[1][i], secondDefault[i]) << i;
    }
    EXPECT_EQ(table.SyncClipVolume(&volume, first, second), 0);
    const auto& clip = Geometry().fClipVolume;
    EXPECT_EQ(clip.center[0], 1.0);
    EXPECT_EQ(clip.halfSize[0], 3.0);
    EXPECT_EQ(clip.halfSize[1], 3.0);
    EXPECT_EQ(clip.center[2], 2.0);
    EXPECT_EQ(clip.colors[1][3], 0.8f);
    // The points are left in place, so the zero box that follows can only come from the missing
    // planes.
    volume.planes.clear();
    table.SyncClipVolume(&volume, first, second);
    EXPECT_EQ(clip.halfSize[0], 0.0) << "no planes: a zero box";
    EXPECT_EQ(clip.points.size(), 2u);

    // The last number fits a double exactly but not a float, so the equality below would fail if
    // the frame were narrowed anywhere on its way.
    const double frame[4] = {1, -2.5, 3, 1.0e12 + 0.25};
    EXPECT_EQ(table.InitTileRender(frame, 1, 2, 3, 4, 5, 6, true), 0);
    double got[4] = {};
    int32_t v[6] = {};
    bool flag = false;
    EXPECT_EQ(table.GetTileRenderData(got, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &flag), 0);
    EXPECT_EQ(got[3], 1.0e12 + 0.25);
    EXPECT_EQ(got[1], -2.5);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[5], 6);
    EXPECT_TRUE(flag);

    // Under the no-op switch nothing is stored and nothing handed back: the
    // caller's values stay as they were.
    DebugSettings::Get().quorvNoOp = true;
    const double other[4] = {9, 9, 9, 9};
    EXPECT_EQ(table.InitTileRender(other, 7, 7, 7, 7, 7, 7, false), 0);
    // Values different from the stored ones and from those of the switched-off call, so a write
    // from either source would be noticed.
    double kept[4] = {-5, 6, -7, 8};
    int32_t w[6] = {11, 12, 13, 14, 15, 16};
    bool keptFlag = true;
    EXPECT_EQ(table.GetTileRenderData(kept, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &keptFlag), 0);
    DebugSettings::Get().quorvNoOp = false;
    EXPECT_EQ(kept[0], -5);
    EXPECT_EQ(kept[3], 8);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w[i], 11 + i) << i;
    EXPECT_TRUE(keptFlag);
    EXPECT_EQ(table.GetTileRenderData(got, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &flag), 0);
    EXPECT_EQ(got[0], 1) << "the switched-off call stored nothing";
    EXPECT_EQ(v[2], 3);

    // A second Initialize renews the engine untiled; the tile's frame stays.
    ASSERT_EQ(table.Initialize(&services), 0);
    EXPECT_EQ(table.GetTileRenderData(got, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &flag), 0);
    EXPECT_EQ((std::vector<int32_t>(v, v + 6)), (std::vector<int32_t>{0, 0, -1, -1, 0, 0}));
    EXPECT_FALSE(flag);
    EXPECT_EQ(got[3], 1.0e12 + 0.25);
    EXPECT_EQ(got[1], -2.5);
}

namespace {

// Counts occurrences that do not overlap, since the search goes on behind each match. The text
// looked for must not be empty, or the position would never advance.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace

// The ray test finds no hit: it walks the shown instances whose object box
// the ray crosses and reports each solid mesh there that lacks its low
// detail level. The ray goes into each instance's space by the inverse of a
// turned and shifted transform.
TEST_F(GraphicsModuleTest, TheSceneRayChecksTheMeshesOfTheBoxesItCrosses)
{
    GraphicObject& object = table.fObjects[8];
    object.fCenter[0] = 10, object.fCenter[1] = 5, object.fCenter[2] = 0;
    object.fHalfSize[0] = object.fHalfSize[1] = object.fHalfSize[2] = 1;
    // Two meshes without any detail level and a third with one: each instance whose meshes are
    // examined therefore accounts for two reports, not three.
    object.AddMesh(kSolidClass, Mesh());
    object.AddMesh(kSolidClass, Mesh());
    Mesh levelled;
    levelled.fDetailLevels.emplace_back();
    object.AddMesh(kSolidClass, std::move(levelled));
    // A quarter turn about z, then up by 20: the box lands at (-5, 30, 0).
    static const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 20, 0, 1};
    // This instance is shifted by 100 along x, so its box stands at (110, 5, 0), away from the
    // rays of the cases; it counts only when the box test is off.
    static const double far[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1};
    struct Placed {
        const double* transform;
        int32_t state;
    };
    // Four instances of one object. The last has the same place as the first but state 3, so a ray
    // through that place would report four times instead of twice if hidden instances were
    // examined.
    const Placed placed[] = {{nullptr, 0}, {turned, 0}, {far, 0}, {nullptr, 3}};
    for (size_t i = 0; i < std::size(placed); ++i) {
        InstanceMetaData data;
        data.fTransformPtr = placed[i].transform;
        data.fKind = placed[i].state;
        InstanceKey key;
        key.words[0] = i + 1;
        object.AddInstance(key, data);
    }
    const std::string report = "cannot intersect ray.  Low detail level missing";
    struct Case {
        const char* what;
        double origin[3];
        double direction[3];
        bool boxTest;
        size_t reports;
    };
    // The counts are two per examined instance. With the box test off the three shown instances
    // give 6. The third ray starts at z = -30 and may go 20 units, so it ends at z = -10, short of
    // the box that begins at z = -1.
    const Case cases[] = {
        {"through the untransformed box (the hidden instance there is skipped)", {10, 5, -10}, {0, 0, 1}, true, 2},
        {"through the turned box only", {-5, 30, -10}, {0, 0, 1}, true, 2},
        {"stopping short of the box", {-5, 30, -30}, {0, 0, 1}, true, 0},
        {"missing every box", {50, 50, -10}, {0, 0, 1}, true, 0},
        {"without the box test every shown instance", {50, 50, -10}, {0, 0, 1}, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeometryEngine::sRayBoxTest = c.boxTest;
        LogCapture log;
        // The distance goes in as the length of the ray and would come out as the distance of a
        // hit, so an unchanged 20 also shows that no hit was written.
        double distance = 20;
        EXPECT_FALSE(table.TestSceneRay(c.origin, c.direction, &distance));
        // The switch is static and shared by all engines. It is put back right after the call,
        // before the checks run.
        GeometryEngine::sRayBoxTest = true;
        EXPECT_EQ(distance, 20) << "no hit: the distance stays";
        EXPECT_EQ(CountOf(log.Text(), report), c.reports) << "one report per bare mesh and instance";
    }

    // Picking casts the ray from the screen point through camera 0: the
    // middle of a camera looking along +z from (10, 5, -20) meets the
    // untransformed box.
    Camera camera;
    camera.fViewport[2] = 100, camera.fViewport[3] = 100;
    // The view shifts x by -10 and y by -5, which brings the object's centre onto the view axis;
    // the ray through the middle of the viewport then meets the box.
    camera.fViewMatrix[12] = -10, camera.fViewMatrix[13] = -5, camera.fViewMatrix[14] = 10;
    camera.fEye[0] = 10, camera.fEye[1] = 5, camera.fEye[2] = -20;
    Geometry().SetCamera(camera);
    // The viewport is 100 by 100, so (50, 50) is its middle and a negative x lies left of it. Such
    // a point is still turned into a ray; it is not refused for being outside.
    const int32_t middle[2] = {50, 50}, beside[2] = {-100, 50};
    double hit[3] = {7, 8, 9};
    LogCapture log;
    EXPECT_FALSE(table.Pick(middle, hit, nullptr));
    // One capture serves both picks, so the count after the second call is the sum of the two: 2
    // again means that the second added nothing.
    EXPECT_EQ(CountOf(log.Text(), report), 2u);
    EXPECT_FALSE(table.Pick(beside, hit, nullptr));
    EXPECT_EQ(CountOf(log.Text(), report), 2u) << "a ray from left of the view passes beside the box";
    EXPECT_EQ(hit[0], 7);
    EXPECT_EQ(hit[2], 9);
}

// The options of a scene the engine does not know are reported and all zero;
// a known scene answers its own quietly.
TEST_F(GraphicsModuleTest, TheOptionsOfAnUnknownSceneAreReportedAndZero)
{
    // A value other than zero in the known scene keeps its options apart from the all-zero record
    // checked below.
    Geometry().SceneFor(3).fOptions.deEmphasisFactor = 0.5f;
    {
        // The inner block ends this capture before the next begins, so the check for silence and
        // the check for the report each look at their own text.
        LogCapture log;
        EXPECT_EQ(Geometry().GetOptions(3), &Geometry().SceneFor(3).fOptions) << "the scene's own options";
        EXPECT_EQ(log.Text().find("unexpected"), std::string::npos);
    }
    LogCapture log;
    const SceneOptions* unknown = Geometry().GetOptions(12345);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->deEmphasisFactor, 0.0f);
    EXPECT_EQ(unknown->pointSize, 0.0);
    // The answer is never null, and two unknown keys give the same address, so a caller must treat
    // the record as shared.
    EXPECT_EQ(Geometry().GetOptions(54321), unknown) << "one all-zero record for every unknown scene";
    EXPECT_NE(log.Text().find("unexpected Quorv::GeometryEngine::GetOptions#"), std::string::npos);
}

TEST_F(GraphicsModuleTest, TheBoundingCubeUnitesTheSceneBoundsWithTheShownInstances)
{
    GraphicObject& object = table.fObjects[5];
    object.fCenter[0] = object.fCenter[1] = object.fCenter[2] = 0;
    object.fHalfSize[0] = 2, object.fHalfSize[1] = 1, object.fHalfSize[2] = 0.5;
    object.AddMesh(kSolidClass, Mesh());
    // An eighth turn about z, then a shift to (10, 0, 0): no two corners
    // span the turned box.
    const double c = std::sqrt(0.5);
    // Static because the instance stores the address; the numbers are copied in since they are
    // computed at run time.
    static double turn[16];
    const double values[16] = {c, c, 0, 0, -c, c, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    std::copy(values, values + 16, turn);
    InstanceMetaData data;
    data.fTransformPtr = turn;
    data.fSceneKey = 3;
    data.fPresence = 0x04;
    InstanceKey key;
    key.words[1] = 1;
    InstanceMetaData& instance = object.AddInstance(key, data);
    // The test does by hand what a sync would do: it enters the object in the visible set and
    // marks the set as changed, which makes the next call measure it.
    table.fVisibleObjectSet.insert(&object);
    table.fVisibleSetChanged = true;
    double sceneLo[3], sceneHi[3];
    // Asks for the octrees' share alone, as a baseline for the checks. The outputs start at the
    // inverted extremes, and the selection ends with the lambda, so the scene that was current is
    // current again after each use.
    auto sceneBounds = [&] {
        std::fill(sceneLo, sceneLo + 3, std::numeric_limits<double>::max());
        std::fill(sceneHi, sceneHi + 3, -std::numeric_limits<double>::max());
        const GeometryEngine::SceneSelection selection = Geometry().SelectScene(3);
        Geometry().GetSceneBounds(sceneLo, sceneHi);
    };
    sceneBounds();
    // Starting values that are no valid box, so a call that wrote nothing could not pass for one
    // that did.
    double lo[3] = {1, 1, 1}, hi[3] = {-2, -2, -2};
    // No camera: nothing is measured, the cube is the scene's bounds and the
    // visible set stays marked as changed.
    ASSERT_TRUE(Geometry().GetCameras().empty());
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(lo[axis], sceneLo[axis]);
        EXPECT_EQ(hi[axis], sceneHi[axis]);
    }
    EXPECT_TRUE(table.fVisibleSetChanged);
    Camera parallel;
    // A parallel projection with scale 0.08: the width of 2 in clip space is 25 units in the
    // scene, spread over 100 pixels, which makes the quarter unit per pixel that the auto-scaled
    // case further down relies on.
    const double projection[16] = {0.08, 0, 0, 0, 0, 0.08, 0, 0, 0, 0, -0.01, 0, 0, 0, 0, 1};
    std::copy(projection, projection + 16, parallel.fProjectionMatrix);
    parallel.fViewport[2] = parallel.fViewport[3] = 100;
    Geometry().GetCameras().push_back(parallel);
    table.fVisibleSetChanged = true;
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    // The flag was still set after the call without a camera; only a call that measures clears it.
    EXPECT_FALSE(table.fVisibleSetChanged) << "measured and cached";
    // The expected side is the outer one of two: the octrees' bound or that of the shown box.
    // Taking the minimum and maximum here keeps the check right whatever the octrees answer.
    EXPECT_NEAR(lo[0], std::min(sceneLo[0], 10 - 3 * c), 1e-12);
    EXPECT_NEAR(hi[0], std::max(sceneHi[0], 10 + 3 * c), 1e-12);
    EXPECT_NEAR(lo[1], std::min(sceneLo[1], -3 * c), 1e-12);
    EXPECT_NEAR(hi[1], std::max(sceneHi[1], 3 * c), 1e-12);
    EXPECT_EQ(lo[2], std::min(sceneLo[2], -0.5));
    EXPECT_EQ(hi[2], std::max(sceneHi[2], 0.5));
    // Which objects and instances count.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        bool counted;
    };
    const Case cases[] = {
        {"a shown instance of a solid mesh", [] {}, [] {}, true},
        {"without presence bit 0x04", [&] { instance.fPresence = 0x02; }, [&] { instance.fPresence = 0x04; }, false},
        {"a hidden instance (state 3)", [&] { instance.fKind = 3; }, [&] { instance.fKind = 0; }, false},
        {"an instance of another scene", [&] { instance.fSceneKey = 4; }, [&] { instance.fSceneKey = 3; }, false},
        {"an object out of the visible set", [&] { table.fVisibleObjectSet.clear(); },
         [&] { table.fVisibleObjectSet.insert(&object); }, false},
        {"a wire mesh only",
         [&] {
             object.fSolid.clear();
             object.fWire.emplace_back();
         },
         [&] {
             object.fWire.clear();
             // The solid mesh removed by change is put back as a new one; otherwise the cases
             // after this one would start without a solid mesh.
             object.fSolid.emplace_back();
         },
         true},
        {"a planar mesh only",
         [&] {
             object.fSolid.clear();
             object.fPlanar.emplace_back();
         },
         [&] {
             object.fPlanar.clear();
             object.fSolid.emplace_back();
         },
         true},
        {"a point mesh only",
         [&] {
             object.fSolid.clear();
             object.fPoint.emplace_back();
         },
         [&] {
             object.fPoint.clear();
             object.fSolid.emplace_back();
         },
         false},
    };
    for (const Case& test : cases) {
        test.change();
        // Needed in each round: the changes are made directly on the fields and would not be
        // noticed behind the cached bounds.
        table.fVisibleSetChanged = true;
        EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0) << test.what;
        // The z axis is enough to tell: the shown box reaches 0.5 there, and without it the
        // scene's own bound remains.
        EXPECT_EQ(hi[2], test.counted ? std::max(sceneHi[2], 0.5) : sceneHi[2]) << test.what;
        test.undo();
    }
    // Asked again without a change, the bounds come from the cache; a
    // change to the visible set measures them afresh.
    table.fVisibleSetChanged = true;
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    // Changed without marking the visible set. The call that follows must still answer with the
    // old 0.5, which is how the use of the cache is seen.
    object.fHalfSize[2] = 4;
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    EXPECT_EQ(hi[2], std::max(sceneHi[2], 0.5)) << "unchanged set: the cached bounds";
    // The cache is the scene's it was made for.
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 4), 0);
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    EXPECT_EQ(hi[2], std::max(sceneHi[2], 4.0)) << "another scene asked in between";
    // An object that keeps its size on screen (auto-scale 2) counts at the
    // size the first camera gives it: a pixel is a quarter unit at its
    // place, so its box is scaled by a half before the instance transform.
    object.fAutoScaleSize = 2;
    table.fVisibleSetChanged = true;
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    EXPECT_NEAR(lo[0], std::min(sceneLo[0], 10 - 1.5 * c), 1e-9);
    EXPECT_NEAR(hi[1], std::max(sceneHi[1], 1.5 * c), 1e-9);
    EXPECT_NEAR(hi[2], std::max(sceneHi[2], 2.0), 1e-9);
    // A camera without a viewport size measures a pixel as 0: the box counts
    // as the instance's position alone.
    Geometry().GetCameras().front().fViewport[2] = 0;
    table.fVisibleSetChanged = true;
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    EXPECT_NEAR(lo[0], std::min(sceneLo[0], 10.0), 1e-12);
    EXPECT_NEAR(hi[1], std::max(sceneHi[1], 0.0), 1e-12);
    EXPECT_NEAR(hi[2], std::max(sceneHi[2], 0.0), 1e-12);
    Geometry().GetCameras().front().fViewport[2] = 100;
    object.fAutoScaleSize = 0;
    // The octrees' bounds widen the cube beyond the shown boxes.
    const QuorvTest::AdvancedPath shaderPath(true);  // pairs are listed for the bounds on the shader path
    Scene& filed = Geometry().SceneFor(3);
    Mesh mesh;
    DetailLevel level;
    // Three vertices whose z runs from -30 to 30, well beyond the shown object's half size of 4,
    // so the octree decides the z bounds.
    level.fPositions = {-1, -1, -30, 1, 1, 30, 0, 0, 0};
    mesh.fDetailLevels.push_back(level);
    // A local object that the engine's object table does not know. Its pair stands in the octree
    // only, so it can widen the cube through the scene's bounds but not as a shown instance.
    GraphicObject loose;
    Mesh& part = loose.AddMesh(kSolidClass, std::move(mesh));
    InstanceMetaData& placed = loose.AddInstance(InstanceKey(), InstanceMetaData());
    ASSERT_TRUE(filed.fSolidOctree->InsertMesh(part, placed));
    // Marks the tree so that its boxes are brought up to date before the bounds are read.
    filed.fSolidOctree->fNeedsUpdate = 1;
    sceneBounds();
    EXPECT_GE(sceneHi[2], 30.0);
    table.fVisibleSetChanged = true;
    EXPECT_EQ(table.GetModelBoundingCube(lo, hi, 3), 0);
    EXPECT_EQ(hi[2], sceneHi[2]);
    EXPECT_EQ(lo[2], sceneLo[2]);
    EXPECT_NEAR(hi[0], std::max(sceneHi[0], 10 + 3 * c), 1e-12);
    EXPECT_EQ(Geometry().fCurrentSceneKey, 0u) << "the scene current before is current again";
    // The tree refers to the local object and is emptied before that object goes out of scope. The
    // visible set holds the address of object 5 and is likewise cleared before the object is
    // erased.
    filed.fSolidOctree->RemoveAllObjects();
    Geometry().GetCameras().pop_back();
    table.fVisibleObjectSet.clear();
    table.fObjects.erase(5);

    // An engine on which Initialize was never called: the answer is the error value 1.
    GraphicsEngine bare;
    EXPECT_EQ(bare.GetModelBoundingCube(lo, hi, 3), 1) << "no render engine";
}

TEST_F(GraphicsModuleTest, TheTablesOwnOperationsRunTheEntryProtocol)
{
    DebugSettings& settings = DebugSettings::Get();
    LogCapture log;
    // Logging is on together with the no-op switch: a call writes its interface line even when the
    // switch then stops it from doing anything.
    settings.logInterfaceCalls = 1;
    settings.quorvNoOp = true;
    bool idle = false;
    EXPECT_EQ(table.Idle(&idle), 0);
    EXPECT_FALSE(idle) << "under the no-op switch the out-flag is not written";
    MaterialMgr& materials = *table.GetMaterialMgr();
    // Put into the table directly, so that both deletions have something to delete if the switch
    // were not obeyed.
    materials.fMaterials[5] = std::make_shared<Material>();
    EXPECT_EQ(table.DeleteMaterial(5), 0);
    EXPECT_EQ(table.DeleteMaterialNoChecks(5), 0);
    EXPECT_EQ(materials.fMaterials.count(5), 1u) << "nothing is deleted";
    EXPECT_EQ(table.SyncHorizonColors(), 0);
    EXPECT_EQ(table.HostSession(4000), 0);
    EXPECT_EQ(table.ReloadShaders(), 0);
    EXPECT_EQ(table.NewResource("/GLSL/NoOp.frag", {'x'}), 0);
    EXPECT_EQ(table.LoadResourcesFromDisk(), 0);
    table.ChangeLayerVisibility(1, 3);
    table.LoadMaterialsFile(nullptr);
    const float edge[4] = {1, 0, 0, 1};
    EXPECT_EQ(table.SetEdgeOverride(0x77, edge, edge, 2), 0);
    // The sevens are markers for outputs that must stay untouched. The file named in the call does
    // not exist and must not matter, because the switch ends the call before it could be opened.
    double view[16] = {7};
    double eye[3] = {7, 7, 7}, target[3] = {7, 7, 7};
    int32_t type = 7;
    table.LoadSceneWithDeSerializedCamera("/nonexistent/scene.ydscene", view, eye, target, &type);
    EXPECT_EQ(view[0], 7.0) << "under the no-op switch the outputs are not written";
    EXPECT_EQ(eye[1], 7.0);
    EXPECT_EQ(target[2], 7.0);
    EXPECT_EQ(type, 7);
    // Nothing is written under the switch.
    RenderingCapabilities* capabilities = nullptr;
    EXPECT_EQ(table.GetRenderingCapabilities(&capabilities), 0);
    EXPECT_EQ(capabilities, nullptr);
    EXPECT_EQ(table.RunDiagnosticsDialog(), 0);
    // Two operations are repeated with the switch off. That is why one of them has two log lines
    // at the end, one for each position of the switch.
    settings.quorvNoOp = false;
    EXPECT_EQ(table.GetRenderingCapabilities(&capabilities), 0);
    EXPECT_NE(capabilities, nullptr);
    EXPECT_EQ(table.LoadResourcesFromDisk(), 0);
    settings.logInterfaceCalls = 0;
    EXPECT_EQ(table.SyncHorizonColors(), 0) << "switched on, the horizon colours are taken and dropped";
    const std::string text = log.Text();
    // The # behind each name ends it: without it the line of DeleteMaterialNoChecks would also
    // satisfy the search for DeleteMaterial.
    for (const char* name : {"Idle", "DeleteMaterial", "DeleteMaterialNoChecks", "SyncHorizonColors", "HostSession",
                             "ReloadShaders", "ChangeLayerVisibility", "LoadMaterialsFile",
                             "GetRenderingCapabilities", "RunDiagnosticsDialog", "SetEdgeOverride",
                             "LoadSceneWithDeSerializedCamera"})
        EXPECT_NE(text.find(std::string("interface func  Quorv::GraphicsEngine::") + name + "#"), std::string::npos)
            << name;
    // The resource operations write one line a call, though the console
    // reaches them through the same steps: one for each switch position.
    EXPECT_EQ(CountOf(text, "Quorv::GraphicsEngine::NewResource#"), 1u);
    EXPECT_EQ(CountOf(text, "Quorv::GraphicsEngine::LoadResourcesFromDisk#"), 2u);
    // The flag tells that the engine is idle: the opposite of the geometry
    // engine's busy answer.
    bool busy = false;
    Geometry().Idle(busy);
    // Preset to the opposite of the expected answer, so a flag that was not written would fail the
    // check.
    idle = busy;
    EXPECT_EQ(table.Idle(&idle), 0);
    EXPECT_EQ(idle, !busy);
    // An engine that was never initialised still answers the idle question, with true, while the
    // deletion of unused materials further down refuses with 1.
    GraphicsEngine bare;
    idle = false;
    EXPECT_EQ(bare.Idle(&idle), 0);
    EXPECT_TRUE(idle) << "no engine, no work pending";
    materials.fMaterials.erase(5);
    EXPECT_EQ(bare.DeleteUnusedMaterials(), 1) << "not initialised";
}

TEST_F(GraphicsModuleTest, ResourcesAreLoadedFromTheResourcesFolderOfTheWorkingDirectory)
{
    namespace fs = std::filesystem;
    // The process number in the name keeps test processes running at the same time out of each
    // other's folder.
    const fs::path root = fs::temp_directory_path() / ("quorv_resources_" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources" / "GLSL");
    {
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before it is loaded.
        std::ofstream(root / "Resources" / "GLSL" / "Given.frag", std::ios::binary) << "// from the folder";
    }
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It is changed for the one call and set
    // back before any check can end the test.
    fs::current_path(root);
    EXPECT_EQ(table.LoadResourcesFromDisk(), 0);
    fs::current_path(before);
    std::vector<char> bytes;
    // The name under which a resource is found is its path below the Resources folder, beginning
    // with a slash. The bytes come back as they were in the file.
    ASSERT_TRUE(table.GetSystems().GetResourceMgr()->GetResource("/GLSL/Given.frag", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "// from the folder");
    fs::remove_all(root);
}

TEST_F(GraphicsModuleTest, TexturesGiveTheirGPUStorageBackUnlessBorrowed)
{
    IRenderEngine* render = table.GetRenderEngine();
    // A reference to the engine's running count, so that later reads of vram show the current
    // value; the sums before and after a release are compared through it.
    uint64_t& vram = *render->GetVramBytesCounter();
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    Systems& systems = table.GetSystems();
    // Two by two pixels of four bytes, eight bytes a row. The constructor takes a pointer to
    // changeable bytes, hence the cast; the array lives on the stack for the whole test.
    auto* own = new ImageTexture(&systems, 1, const_cast<uint8_t*>(pixels), 2, 2, 4, 8, 2, 4, false, false);
    own->BindAndUpload(false);
    ASSERT_NE(own->fGLName, 0u);
    const int64_t before = vram;
    const uint64_t bytes = own->fVRAMBytes;
    ASSERT_GT(bytes, 0u);
    ReleaseTexture(own);
    // Releasing gives the GL name and the counted bytes back but leaves the texture object itself
    // readable, as the checks that follow need it.
    EXPECT_EQ(own->fGLName, 0u);
    EXPECT_EQ(own->fVRAMBytes, 0u);
    EXPECT_EQ(vram, before - static_cast<int64_t>(bytes));

    auto* borrowed = new ImageTexture(&systems, 2, const_cast<uint8_t*>(pixels), 2, 2, 4, 8, 2, 4, false, false);
    // An external name marks the GL storage as belonging to someone else. Name, byte count and the
    // engine's total then have to stay as they are when the texture is released.
    borrowed->fExternalName = 1234;
    borrowed->fGLName = 77;
    borrowed->fVRAMBytes = 16;
    const int64_t still = vram;
    ReleaseTexture(borrowed);
    EXPECT_EQ(borrowed->fGLName, 77u) << "someone else's GL name stays";
    EXPECT_EQ(borrowed->fVRAMBytes, 16u);
    EXPECT_EQ(vram, still);
    // The name 77 is invented and was never made here, so it is cleared before the final release.
    borrowed->fGLName = 0;
    ReleaseImageTexture(borrowed);
    ReleaseImageTexture(own);
}

TEST_F(GraphicsModuleTest, ImageTexturesOfPlanarMeshesAreReplacedOrReleasedByID)
{
    // A provider that notes each request, so the test can tell whether it was asked at all. The
    // format follows from the bytes per pixel, and the one-byte image is 2 rows high instead of 4.
    struct Images : IImageProvider {
        uint8_t pixels[8 * 4 * 3] = {};
        int32_t bytesPerPixel = 3;
        bool have = true;
        std::vector<std::tuple<uint64_t, float, uint64_t>> asked;
        bool GetImage(uint64_t id, float size, uint64_t owner, const void*& data, int32_t& width, int32_t& height,
                      int32_t& bpp, int32_t& rowBytes) override
        {
            asked.emplace_back(id, size, owner);
            // Answers no without touching the outputs, which is the case of a provider that has no
            // image for the ID.
            if (!have)
                return false;
            data = pixels, width = 8, height = 4 - (bytesPerPixel == 1 ? 2 : 0), bpp = bytesPerPixel;
            rowBytes = 8 * bytesPerPixel;
            return true;
        }
    } images;
    Systems& systems = table.GetSystems();
    MaterialMgr& materials = *table.GetMaterialMgr();
    ASSERT_FALSE(systems.HasBackgroundContext());

    UpdateImageTexture(&systems, nullptr, 3, 0, &images, 9);
    UpdateImageTexture(&systems, nullptr, 3, 64, &images, 9);
    EXPECT_TRUE(images.asked.empty()) << "no holder: nothing happens";
    EXPECT_TRUE(materials.fTexturesToDrop.empty());

    // Without a background context the new texture waits for the render pass.
    ImageHolder holder;
    UpdateImageTexture(&systems, &holder, 3, 64, &images, 9);
    ASSERT_EQ(images.asked.size(), 1u);
    // The ID, the wanted size and the owner reach the provider unchanged; the size becomes the
    // texture's requestedSize.
    EXPECT_EQ(images.asked[0], std::make_tuple(uint64_t(3), 64.0f, uint64_t(9)));
    EXPECT_EQ(holder.fTexture, nullptr);
    ASSERT_EQ(materials.fPendingTextures.count(3), 1u);
    ImageTexture* filed = materials.fPendingTextures[3];
    EXPECT_EQ(static_cast<int32_t>(filed->fFormat), 3) << "three bytes per pixel";
    EXPECT_EQ(filed->requestedSize, 64);
    if (RenderingCapabilities::Instance().advancedRendering != 0) {
        EXPECT_TRUE(filed->fMipmaps);
        // floor(ln 8 / 0.6931472): the divisor is a little above ln 2, so a
        // power of two lands one level below its logarithm.
        EXPECT_EQ(filed->fMaxLevel, 2);
        EXPECT_EQ(filed->fMinLOD, -1000);
        EXPECT_EQ(filed->fMaxLOD, 1000);
    }
    // A second image replaces the filed one; one byte per pixel gives format 0.
    images.bytesPerPixel = 1;
    // The same ID is filed again before the render pass came. The new texture takes the place of
    // the waiting one, so the table still has one entry, and it is read from the table again
    // instead of through the earlier pointer.
    UpdateImageTexture(&systems, &holder, 3, 32, &images, 9);
    ASSERT_EQ(materials.fPendingTextures.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(materials.fPendingTextures[3]->fFormat), 0);
    images.bytesPerPixel = 4;
    UpdateImageTexture(&systems, &holder, 5, 32, &images, 9);
    EXPECT_EQ(static_cast<int32_t>(materials.fPendingTextures[5]->fFormat), 4) << "any other count";

    // The render pass adopts it; a provider without an image changes nothing.
    EXPECT_TRUE(materials.AdoptPendingTexture(holder, 3));
    ASSERT_NE(holder.fTexture, nullptr);
    EXPECT_TRUE(holder.fTexture->fUploaded);
    images.have = false;
    // The provider is asked but has nothing: no texture is filed, and the one in the holder stays.
    UpdateImageTexture(&systems, &holder, 3, 16, &images, 9);
    EXPECT_EQ(materials.fPendingTextures.count(3), 0u);

    // Size 0: a filed texture is dropped, otherwise the ID waits to be dropped.
    UpdateImageTexture(&systems, &holder, 5, 0, nullptr, 9);
    EXPECT_EQ(materials.fPendingTextures.count(5), 0u);
    EXPECT_TRUE(materials.fTexturesToDrop.empty());
    // The texture of ID 3 is in use by the holder. Without a background context it cannot go at
    // once, so the ID is noted, and the next adoption step empties the holder and forgets the
    // note.
    UpdateImageTexture(&systems, &holder, 3, 0, nullptr, 9);
    EXPECT_EQ(materials.fTexturesToDrop, std::vector<uint64_t>{3});
    EXPECT_NE(holder.fTexture, nullptr) << "until the render pass drops it";
    EXPECT_TRUE(materials.AdoptPendingTexture(holder, 3));
    EXPECT_EQ(holder.fTexture, nullptr);
    EXPECT_TRUE(materials.fTexturesToDrop.empty());

    // With a background context the holder changes at once.
    systems.SetBackgroundContextAvailable(true);
    images.have = true;
    UpdateImageTexture(&systems, &holder, 3, 64, &images, 9);
    ASSERT_NE(holder.fTexture, nullptr);
    EXPECT_TRUE(holder.fTexture->fUploaded);
    EXPECT_EQ(materials.fPendingTextures.count(3), 0u);
    UpdateImageTexture(&systems, &holder, 3, 0, nullptr, 9);
    EXPECT_EQ(holder.fTexture, nullptr);
    // Put back to the state asserted at the start, before the fixture shuts the engine down.
    systems.SetBackgroundContextAvailable(false);
}

// The glyph images of text meshes: the frame's texture step hands what was
// filed to the text mesh of that ID and lets go of what no mesh claims;
// deleting an object gives its images back by ID.
TEST_F(GraphicsModuleTest, TextMeshesAdoptTheirFiledImagesAndGiveThemBackWhenDeleted)
{
    struct Images : IImageProvider {
        uint8_t pixels[4 * 4 * 4] = {};
        bool GetImage(uint64_t, float, uint64_t, const void*& data, int32_t& width, int32_t& height, int32_t& bpp,
                      int32_t& rowBytes) override
        {
            data = pixels, width = 4, height = 4, bpp = 4, rowBytes = 16;
            return true;
        }
    } images;
    Systems& systems = table.GetSystems();
    MaterialMgr& materials = *table.GetMaterialMgr();
    ASSERT_FALSE(systems.HasBackgroundContext());
    // Builds an object with one planar mesh whose pattern has a texture ID and an empty image
    // holder. The flag bit 0x1 makes it a text mesh. The pattern returned belongs to the mesh, so
    // the reference ends with the object.
    auto textMesh = [&](uint64_t objectID, uint64_t textureID, int32_t flags) -> FillPattern& {
        GraphicObject& object = table.fObjects[objectID];
        object.fHostID = objectID;
        Mesh& mesh = object.AddMesh(kPlanarClass, Mesh());
        mesh.fFlags = flags;
        mesh.fPlanarAttributes = std::make_shared<PlanarAttributes>();
        mesh.fPlanarAttributes->fPattern = std::make_shared<FillPattern>();
        mesh.fPlanarAttributes->fPattern->fTextureID = textureID;
        mesh.fPlanarAttributes->fPattern->fImage = std::make_unique<ImageHolder>();
        return *mesh.fPlanarAttributes->fPattern;
    };
    FillPattern& text = textMesh(21, 7, 0x1);
    FillPattern& fill = textMesh(22, 8, 0x0);  // not a text mesh: never served
    // Three textures are filed: one for a text mesh, one for a planar mesh that is none, and one
    // under an ID that no mesh has. Only the first is to be adopted by the frame.
    UpdateImageTexture(&systems, text.fImage.get(), 7, 64, &images, 21);
    UpdateImageTexture(&systems, fill.fImage.get(), 8, 64, &images, 22);
    UpdateImageTexture(&systems, text.fImage.get(), 99, 64, &images, 21);  // no mesh has ID 99
    ASSERT_EQ(materials.fPendingTextures.size(), 3u);
    ASSERT_EQ(text.fImage->fTexture, nullptr);

    // The frame's texture step runs on the full GL path only.
    struct FullPath {
        int32_t saved = RenderingCapabilities::Instance().advancedRendering;
        FullPath() { RenderingCapabilities::Instance().advancedRendering = 1; }
        ~FullPath() { RenderingCapabilities::Instance().advancedRendering = saved; }
    } fullPath;
    // Runs the frame's preparation without drawing. Among its steps is the one that matches filed
    // textures with the text meshes by ID.
    table.PrepareFrameData(0x0008, 1, true, 0);
    ASSERT_NE(text.fImage->fTexture, nullptr) << "adopted by its text mesh";
    EXPECT_TRUE(text.fImage->fTexture->fUploaded);
    EXPECT_EQ(fill.fImage->fTexture, nullptr);
    EXPECT_TRUE(materials.fPendingTextures.empty()) << "what no text mesh claims is let go";

    // Deleting the object gives its image back: a texture filed for its ID
    // meanwhile is dropped with it, and nothing waits for the next frame.
    UpdateImageTexture(&systems, text.fImage.get(), 7, 32, &images, 21);
    ASSERT_EQ(materials.fPendingTextures.count(7), 1u);
    // Deleting object 21 ends the pattern that text refers to, so the reference is not used after
    // this line.
    table.DeleteObject(21);
    EXPECT_EQ(table.fObjects.count(21), 0u);
    EXPECT_EQ(materials.fPendingTextures.count(7), 0u);
    EXPECT_TRUE(materials.fTexturesToDrop.empty());

    // Without anything filed the release waits as a drop, which the next
    // frame forgets once no mesh claims it.
    FillPattern& again = textMesh(23, 7, 0x1);
    UpdateImageTexture(&systems, again.fImage.get(), 7, 16, &images, 23);
    table.PrepareFrameData(0x0008, 1, true, 0);
    ASSERT_NE(again.fImage->fTexture, nullptr);
    table.DeleteObject(23);
    // The texture was adopted by then, so nothing is filed that could be taken back and the ID is
    // noted as a drop.
    EXPECT_EQ(materials.fTexturesToDrop, std::vector<uint64_t>{7});
    table.PrepareFrameData(0x0008, 1, true, 0);
    EXPECT_TRUE(materials.fTexturesToDrop.empty());
    // The planar mesh that is no text mesh was never deleted through the engine, so its object is
    // removed by hand.
    table.fObjects.erase(22);
}

TEST_F(GraphicsModuleTest, ScenesMaterialsAndTheFrameEntry)
{
    EXPECT_TRUE(table.NewScene(9));
    EXPECT_FALSE(table.NewScene(9));
    EXPECT_TRUE(table.DeleteScene(9));
    EXPECT_FALSE(table.DeleteScene(9));

    // DeleteMaterial takes every object that shows the material with it;
    // the unchecked deletion leaves the users alone.
    MaterialMgr& materials = *table.GetMaterialMgr();
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    // The least a material provider can say: a plain grey with full opacity and no images.
    struct Grey : IMaterialProvider {
        bool SetMaterial(uint64_t) override { return true; }
        bool GetColorTexture(TextureImage&) override { return false; }
        bool GetMaskTexture(const void*&, int32_t&, int32_t&, int32_t&, int32_t&, bool&, bool&) override
    {
        return false;
    }
        bool GetTextureColor(int32_t&, float[3]) override { return false; }
        bool GetColor(float rgb[3]) override { return rgb[0] = rgb[1] = rgb[2] = 0.5f, true; }
        float GetOpacity() override { return 1; }
        bool UsesColor() override { return true; }
        bool HasTextures() override { return false; }
    } provider;
    for (uint64_t id : {77, 78, 79, 80})
        materials.CreateMaterial(id, grey, &provider);
    auto& objects = table.fObjects;
    // Gives an object one solid mesh that shows the material. The mesh holds a plain pointer and
    // no share of the ownership, so the material must outlive the mesh or the pointer must be
    // cleared.
    const auto useSolid = [&](uint64_t object, uint64_t material) {
        Mesh mesh;
        mesh.fMaterialRecord = materials.Find(material).get();
        objects[object].AddMesh(kSolidClass, std::move(mesh));
    };
    useSolid(12, 77);
    {
        // A planar mesh shows the material through its fill.
        Mesh planar;
        planar.fPlanarAttributes = std::make_shared<PlanarAttributes>();
        planar.fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
        planar.fPlanarAttributes->fFill->fMaterial = materials.Find(77).get();
        objects[13].AddMesh(kPlanarClass, std::move(planar));
    }
    useSolid(14, 78);
    useSolid(15, 79);
    EXPECT_EQ(table.DeleteMaterial(77), 0);
    EXPECT_EQ(materials.Find(77), nullptr) << "the material goes after its users";
    EXPECT_EQ(objects.count(12), 0u);
    EXPECT_EQ(objects.count(13), 0u);
    ASSERT_EQ(objects.count(14), 1u) << "an object with another material stays";
    EXPECT_EQ(objects[14].fChangeFlags, 0x100u) << "untouched: an object's flags start at 0x100";
    EXPECT_EQ(table.DeleteMaterial(4242), 0) << "an unknown material is ignored";
    // Objects 14 and 15 are left of the four; neither shows material 77.
    EXPECT_EQ(objects.size(), 2u);

    EXPECT_EQ(table.DeleteMaterialNoChecks(78), 0);
    EXPECT_EQ(materials.Find(78), nullptr) << "the unchecked deletion takes it from its users";
    EXPECT_EQ(objects.count(14), 1u) << "and leaves them in place";
    // The unchecked deletion has left this mesh with a pointer to a material that is gone. It is
    // cleared before the object is taken apart.
    objects[14].fSolid.front().fMaterialRecord = nullptr;
    objects.erase(14);

    // A held material stays; its deferred release holds the held reference.
    std::shared_ptr<Material> held = materials.Find(79);
    // An entry in heldMaterials keeps the material from being deleted at once: the call removes
    // its users but only notes the material in fPendingDeletes, with a shared reference of its
    // own.
    materials.heldMaterials[79] = held;
    EXPECT_EQ(table.DeleteMaterial(79), 0);
    EXPECT_EQ(objects.count(15), 0u) << "its users go all the same";
    EXPECT_EQ(materials.Find(79), held);
    ASSERT_EQ(materials.fPendingDeletes.count(79), 1u);
    EXPECT_EQ(materials.fPendingDeletes[79], held);
    // The answer is false although a deletion was finished; the effect shows in the tables. The
    // local reference and the hold keep the Material object itself alive, only its entry is gone.
    EXPECT_FALSE(materials.ReleasePendingTextures({}, 1));
    EXPECT_EQ(materials.Find(79), nullptr) << "the next streaming step finishes it, held or not";
    EXPECT_TRUE(materials.fPendingDeletes.empty());
    EXPECT_EQ(materials.heldMaterials.count(79), 1u) << "the hold itself is the holder's";
    materials.heldMaterials.clear();

    // From another thread the material stays until the owner thread lets go.
    std::thread([&] { EXPECT_EQ(table.DeleteMaterialNoChecks(80), 0); }).join();
    EXPECT_NE(materials.Find(80), nullptr);
    EXPECT_EQ(materials.fPendingDeletes.count(80), 1u);
    materials.ReleasePendingTextures({}, 1);
    EXPECT_EQ(materials.Find(80), nullptr);
    GraphicsEngine bare;
    EXPECT_EQ(bare.DeleteMaterial(1), 1);
    EXPECT_EQ(bare.DeleteMaterialNoChecks(1), 1);
    EXPECT_FALSE(bare.NewScene(1));

    // No current GL context: the frame answers 1 and draws nothing.
    const int32_t viewport[4] = {0, 0, 32, 32};
    // The context is taken away for one call and made current again before anything else runs,
    // because the later calls and the teardown need it.
    Platform::HeadlessGLContext::ReleaseCurrent();
    EXPECT_EQ(table.RenderScene(viewport, 0, 0, 0, nullptr, 1, 1), 1);
    ASSERT_TRUE(SharedContext().MakeCurrent());
    // No camera: nothing to draw, still done.
    EXPECT_EQ(table.RenderScene(viewport, 0, 0, 0, nullptr, 1, 1), 0);
    // Only a point is read from the viewport array here. Without cameras there is no ray to cast,
    // and a null hit pointer is accepted.
    EXPECT_FALSE(table.Pick(viewport, nullptr, nullptr));
    double distance = 0;
    const double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
    EXPECT_FALSE(table.TestSceneRay(origin, direction, &distance));
    EXPECT_EQ(table.HostSession(4000), 0);
    EXPECT_EQ(table.JoinSession("127.0.0.1", 4000), 0);
    EXPECT_EQ(table.DisconnectSession(), 0);
}

namespace {

// A sink that writes down each offer it gets as a line of text. The two switches tell whether it
// accepts objects and cameras, so the order and the outcome of the export can be compared with one
// list.
struct RecordingSink : ISceneExportSink {
    bool objectsWanted = true, camerasWanted = true;
    std::vector<std::string> calls;
    uint32_t meshes = 0;
    void BeginObjects(uint64_t count, bool& proceed) override
    {
        // The flag is both input and output. Its incoming value is noted before it is overwritten,
        // which shows what the export would do if the sink left it alone.
        calls.push_back("objects " + std::to_string(count) + (proceed ? " proceed" : ""));
        proceed = objectsWanted;
    }
    void ExportObject(IObjectProvider* object) override
    {
        calls.push_back("object " + std::to_string(reinterpret_cast<uintptr_t>(object->GetObjectId())) + " with " +
                        std::to_string(object->GetInstances()->size()) + " instances");
        // Counts the meshes through a pointer to the sink's counter, since a local class cannot
        // reach the sink's members by itself.
        struct Count : IMeshAccess {
            uint32_t* n;
            int32_t AddMesh(IMeshData*) override { return ++*n, 0; }
            int32_t AddMeshWithLOD(const std::vector<IMeshData*>&, const std::vector<uint32_t>&) override { return 0; }
        } access;
        access.n = &meshes;
        // Index 0 is the one data provider an object has; a larger index answers null.
        EXPECT_EQ(object->GetMeshDataProvider(1), nullptr);
        EXPECT_EQ(object->GetMeshDataProvider(0)->ProvideMeshes(&access), 0);
        EXPECT_EQ(object->GetMaterialProvider(), nullptr) << "no material table";
    }
    void BeginCameras(uint64_t count, bool& proceed) override
    {
        calls.push_back("cameras " + std::to_string(count) + (proceed ? " proceed" : ""));
        // Only raises the flag and never lowers it, so a sink that does not want cameras leaves
        // the preset decision in force.
        if (camerasWanted)
            proceed = true;
    }
    void ExportCamera(ICameraProvider* camera) override
    {
        double eye[3];
        camera->GetEyeLocation(eye);
        calls.push_back("camera eye z " + std::to_string(static_cast<int>(eye[2])));
        camera->GetCameraLists(planes, viewPlanes);
        camera->GetCameraMatrix(cameraMatrix);
        hostData = camera->GetCameraHostData();
        flag = camera->GetCameraFlag();
        leftHanded = camera->IsLeftHanded();
        // The export's own provider also sets its copy's flag, and only the copy.
        if (auto* own = dynamic_cast<ExportCameraProvider*>(camera)) {
            own->SetCameraFlag(!flag);
            flagSet = camera->GetCameraFlag() == !flag;
        }
    }
    bool flagSet = false;
    std::vector<std::array<double, 4>> planes;
    std::vector<std::array<float, 4>> viewPlanes;
    double cameraMatrix[16] = {};
    void* hostData = nullptr;
    bool flag = false;
    bool leftHanded = false;
};

}  // namespace

TEST_F(GraphicsModuleTest, TheSceneExportOffersObjectsAndCamerasAndASinkMayDeclineThem)
{
    GraphicObject& object = table.fObjects[12];
    object.fHostID = 12;
    InstanceKey key;
    key.words[0] = 3;
    object.AddInstance(key, InstanceMetaData());
    Camera3 camera;
    table.SyncCamera(&camera, 0, 0, false);

    RecordingSink all;
    EXPECT_EQ(table.ExportScene(&all), 0);
    // Both offers arrive with proceed already set, so a sink that does nothing with the flag gets
    // everything.
    EXPECT_EQ(all.calls, (std::vector<std::string>{"objects 1 proceed", "object 12 with 1 instances",
                                                   "cameras 1 proceed", "camera eye z 10"}));
    EXPECT_EQ(all.meshes, 0u) << "an object without parts provides nothing";
    EXPECT_TRUE(all.planes.empty() && all.viewPlanes.empty()) << "a camera without clip planes";
    // The camera's clip planes go out in the provider's two lists.
    ASSERT_FALSE(Geometry().GetCameras().empty());
    // Set on the engine's camera directly. The two lists have different element types, double for
    // the planes in fClipPlanes and float for those in fViewClipPlanes, and each has to come out
    // in its own.
    Geometry().GetCameras()[0].fClipPlanes = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    Geometry().GetCameras()[0].fViewClipPlanes = {{0.5f, -1.5f, 2.5f, -3.5f}};
    RecordingSink planes;
    EXPECT_EQ(table.ExportScene(&planes), 0);
    EXPECT_EQ(planes.planes, (std::vector<std::array<double, 4>>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    ASSERT_EQ(planes.viewPlanes.size(), 1u);
    EXPECT_EQ(planes.viewPlanes[0][1], -1.5f);
    EXPECT_EQ(planes.viewPlanes[0][3], -3.5f);
    Geometry().GetCameras()[0].fClipPlanes.clear();
    Geometry().GetCameras()[0].fViewClipPlanes.clear();
    // The camera matrix is the one after the projection, the host value the
    // camera's key and the flag its clip planes' hold on the shadow pass.
    Camera& kept = Geometry().GetCameras()[0];
    // Two changed elements and one unchanged element of an identity matrix are enough to tell this
    // matrix from the unit matrix that the host camera answers.
    kept.fPostProjectionMatrix[12] = 7;
    kept.fPostProjectionMatrix[5] = 2;
    kept.fCameraID = 0x77;
    for (bool inShadows : {true, false}) {
        kept.fClipPlanesInShadows = inShadows;
        RecordingSink more;
        EXPECT_EQ(table.ExportScene(&more), 0);
        EXPECT_TRUE(more.flagSet) << "the provider's flag setter changes what it answers";
        EXPECT_EQ(kept.fClipPlanesInShadows, inShadows) << "the engine's camera keeps its own";
        EXPECT_EQ(more.cameraMatrix[12], 7.0);
        EXPECT_EQ(more.cameraMatrix[5], 2.0);
        EXPECT_EQ(more.cameraMatrix[0], 1.0);
        EXPECT_EQ(more.hostData, reinterpret_cast<void*>(uintptr_t(0x77)));
        EXPECT_EQ(more.flag, inShadows);
    }

    // Declined objects: the cameras only when the sink asks for them again.
    RecordingSink none;
    none.objectsWanted = false;
    none.camerasWanted = false;
    table.ExportScene(&none);
    EXPECT_EQ(none.calls, (std::vector<std::string>{"objects 1 proceed", "cameras 1"}));
    // Keeps the default of wanting cameras, so it turns the flag on again after having refused the
    // objects.
    RecordingSink camerasOnly;
    camerasOnly.objectsWanted = false;
    table.ExportScene(&camerasOnly);
    EXPECT_EQ(camerasOnly.calls.back(), "camera eye z 10");
    EXPECT_FALSE(camerasOnly.leftHanded);
    // The engine's camera keeps no handedness: a left-handed host camera
    // goes out with the right-handed matrices the engine built, and says so.
    camera.leftHanded = true;
    table.SyncCamera(&camera, 0, 0, false);
    RecordingSink leftHanded;
    table.ExportScene(&leftHanded);
    EXPECT_FALSE(leftHanded.leftHanded);
    table.fObjects.erase(12);
}

namespace {

// What an export consumer learns of each part it is handed.
struct PartRecorder : IMeshAccess {
    // A plain copy of the answers, because the mesh handed to the consumer is only looked at
    // during the call. withLevels tells which of the two add functions brought the part.
    struct Part {
        bool withLevels;
        uint32_t detailValue;
        int32_t type;
        uint32_t vertices, primitives, firstIndex;
        bool planar;
        int32_t materialType;
        double origin[2], iAxis[2], jAxis[2];
        bool repeated, mirrored, flipped;
        int32_t pattern[4];
        float background[4];
        double textHeight;
        bool uvFlow[2];
        uint64_t material;
    };
    Part Read(IMeshData* mesh, bool withLevels, uint32_t detailValue)
    {
        Part part{};
        part.withLevels = withLevels;
        part.detailValue = detailValue;
        part.type = mesh->GetMeshType();
        part.vertices = mesh->GetVertexCount();
        part.primitives = mesh->GetPrimitiveCount();
        // Reads the first index without asking for the count, so each part given to this recorder
        // needs at least one index.
        part.firstIndex = mesh->GetIndex(0);
        float frame[4];
        float weight = 0;
        uint64_t material = 0;
        // Presets for the values a part may leave alone: a text height of -1 and true for both
        // flow flags. Finding them unchanged later means that they were not written.
        part.textHeight = -1;  // preset: a value the part does not keep stays
        part.uvFlow[0] = part.uvFlow[1] = true;
        bool useColors = true;
        part.planar = mesh->GetPlanarAttributes(frame, weight, material, part.materialType, part.origin, part.iAxis,
                                                part.jAxis, part.repeated, part.mirrored, part.flipped, part.uvFlow,
                                                part.pattern, part.background, part.textHeight, true, useColors);
        part.material = material;
        return part;
    }
    int32_t AddMesh(IMeshData* mesh) override
    {
        parts.push_back(Read(mesh, false, 0));
        return 0;
    }
    int32_t AddMeshWithLOD(const std::vector<IMeshData*>& levels, const std::vector<uint32_t>& values) override
    {
        EXPECT_EQ(levels.size(), 1u);
        EXPECT_EQ(values.size(), 1u);
        // One level and one value are expected per call; the value is the detail number that the
        // consumer is told for this part.
        parts.push_back(Read(levels.front(), true, values.empty() ? 0 : values.front()));
        return 0;
    }
    std::vector<Part> parts;
};

struct PartSink : ISceneExportSink {
    void BeginObjects(uint64_t, bool&) override {}
    void ExportObject(IObjectProvider* object) override
    {
        EXPECT_EQ(object->GetMeshDataProvider(2), nullptr) << "every part comes through the first provider";
        object->GetMeshDataProvider(0)->ProvideMeshes(&recorder);
    }
    // Declines the cameras, so the test needs no camera provider and sees parts only.
    void BeginCameras(uint64_t, bool& proceed) override { proceed = false; }
    void ExportCamera(ICameraProvider*) override {}
    PartRecorder recorder;
};

// A mesh with one detail level of the given size. The positions are all 1, since the export tests
// compare counts and indices and never the shape.
Mesh PartWith(size_t vertices, std::vector<uint32_t> indices)
{
    Mesh mesh;
    DetailLevel level;
    level.fPositions.assign(vertices * 3, 1.0);
    level.fNormals.assign(vertices * 3, 0.0);
    level.fIndices = std::move(indices);
    mesh.fDetailLevels.push_back(level);
    return mesh;
}

}  // namespace

TEST_F(GraphicsModuleTest, TheExportHandsPlanarPartsWithTheirFacesAndFillBesideTheSolidOnes)
{
    GraphicObject& object = table.fObjects[14];
    object.fHostID = 14;
    object.AddMesh(kSolidClass, PartWith(3, {0, 1, 2}));
    object.AddMesh(kWireClass, PartWith(4, {0, 1, 2, 3}));
    // The 9 here and the 5 in the next mesh are marks: they come back as the first index and show
    // which mesh a part was made from. They exceed the vertex count, which does not matter because
    // nothing is drawn.
    object.AddMesh(kPlanarClass, PartWith(4, {9, 1, 2, 2, 3, 0}));
    // The reference is used further down and stays valid because no planar mesh is added after
    // this one.
    Mesh& filled = object.AddMesh(kPlanarClass, PartWith(3, {5, 1, 2}));
    // Every value differs from the others, so two swapped fields would be noticed: the origin, the
    // two axes and the three switches are compared one by one below.
    auto fill = std::make_shared<ShaderFill>();
    fill->fKind = 6;
    fill->fOrigin[0] = 1.5, fill->fOrigin[1] = -2;
    fill->fA[0] = 3, fill->fA[1] = 4;
    fill->fB[0] = -5, fill->fB[1] = 6;
    fill->fRepeat = 1, fill->fReverse = 0, fill->fFlip = 1;
    auto pattern = std::make_shared<FillPattern>();
    const int32_t bits[4] = {7, 8, 9, 10};
    std::copy(bits, bits + 4, pattern->fBits);
    pattern->fBackground[0] = 0.25f, pattern->fBackground[3] = 0.75f;
    filled.fPlanarAttributes = std::make_shared<PlanarAttributes>();
    filled.fPlanarAttributes->fFill = fill;
    filled.fPlanarAttributes->fPattern = pattern;
    // The second planar part's fill carries a material, the first has none.
    Material material;
    material.fID = 77;
    // The fill is shared, so setting the material now still reaches the mesh. The material is a
    // local variable; the object is erased at the end of the test, before it goes.
    fill->fMaterial = &material;

    PartSink sink;
    EXPECT_EQ(table.ExportScene(&sink), 0);
    const std::vector<PartRecorder::Part>& parts = sink.recorder.parts;
    struct Expected {
        int32_t type;
        bool withLevels;
        uint32_t detailValue, vertices, primitives, firstIndex;
        bool planar;
    };
    // Solid parts come first, then wire, then planar. The primitives follow from the indices: 4
    // indices are 2 lines, 6 are 2 triangles. The planar parts come with a detail value that
    // counts their place in the planar list, 0 and 1.
    const Expected expected[] = {
        {kMeshSolid, false, 0, 3, 1, 0, false},
        {kMeshWire, false, 0, 4, 2, 0, false},
        {kMeshPlanar, true, 0, 4, 2, 9, true},  // the first of the planar list
        {kMeshPlanar, true, 1, 3, 1, 5, true},
    };
    // Has to stop the test on a mismatch, because parts[2] and parts[3] are read directly
    // afterwards.
    ASSERT_EQ(parts.size(), std::size(expected));
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].type, expected[i].type) << i;
        EXPECT_EQ(parts[i].withLevels, expected[i].withLevels) << i;
        EXPECT_EQ(parts[i].detailValue, expected[i].detailValue) << i;
        EXPECT_EQ(parts[i].vertices, expected[i].vertices) << i;
        EXPECT_EQ(parts[i].primitives, expected[i].primitives) << i;
        EXPECT_EQ(parts[i].firstIndex, expected[i].firstIndex) << i;
        EXPECT_EQ(parts[i].planar, expected[i].planar) << i;
    }
    const PartRecorder::Part& mapped = parts[3];
    EXPECT_EQ(mapped.materialType, 6);
    EXPECT_EQ(mapped.origin[0], 1.5);
    EXPECT_EQ(mapped.origin[1], -2.0);
    EXPECT_EQ(mapped.iAxis[0], 3.0);
    EXPECT_EQ(mapped.iAxis[1], 4.0);
    EXPECT_EQ(mapped.jAxis[0], -5.0);
    EXPECT_EQ(mapped.jAxis[1], 6.0);
    EXPECT_TRUE(mapped.repeated);
    EXPECT_FALSE(mapped.mirrored);
    EXPECT_TRUE(mapped.flipped);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mapped.pattern[i], bits[i]) << i;
    EXPECT_EQ(mapped.background[0], 0.25f);
    EXPECT_EQ(mapped.background[3], 0.75f);
    EXPECT_EQ(mapped.textHeight, -1.0) << "not kept by the part: left as preset";
    EXPECT_TRUE(mapped.uvFlow[0] && mapped.uvFlow[1]);
    EXPECT_EQ(mapped.material, 77u) << "the fill's material";
    EXPECT_EQ(parts[2].material, 0u) << "a planar part without a mapped material";
    table.fObjects.erase(14);
}

namespace {

// What the exported material of each object answers for its two images.
struct MaterialSink : ISceneExportSink {
    // The -7 values are presets. A material without an image must leave them, which tells
    // \"nothing written\" from a written zero.
    struct Seen {
        uint64_t object = 0;
        bool colour = false, mask = false;
        TextureImage colourImage;
        const void* maskPixels = nullptr;
        int32_t mask5[4] = {-7, -7, -7, -7};  // width, height, channels, bytes per row
    };
    void BeginObjects(uint64_t, bool&) override {}
    void ExportObject(IObjectProvider* object) override
    {
        // Has to come before GetMaterialProvider, which answers for the part asked for last;
        // without it there would be no material to ask.
        object->GetMeshDataProvider(0);  // the first part names the material
        IMaterialProvider* material = object->GetMaterialProvider();
        ASSERT_NE(material, nullptr);
        Seen seen;
        seen.object = reinterpret_cast<uintptr_t>(object->GetObjectId());
        seen.colourImage.width = -7;
        seen.colour = material->GetColorTexture(seen.colourImage);
        bool transparent = true, opaque = false;
        seen.mask = material->GetMaskTexture(seen.maskPixels, seen.mask5[0], seen.mask5[1], seen.mask5[2],
                                             seen.mask5[3], transparent, opaque);
        // The entry keeps the pixel pointers, not the pixels, so the test can check that they are
        // the very buffers given to the textures.
        list.push_back(seen);
    }
    void BeginCameras(uint64_t, bool& proceed) override { proceed = false; }
    void ExportCamera(ICameraProvider*) override {}
    std::vector<Seen> list;
};

}  // namespace

// An exported material hands on its colour and mask images as the material
// code keeps them (channels by pixel format); a material without images
// leaves the caller's values as they were and answers no.
TEST_F(GraphicsModuleTest, TheExportedMaterialHandsOnItsColourAndMaskImages)
{
    Systems& systems = table.GetSystems();
    // The buffers are filled with different values and live until the end of the test, since the
    // textures are given their addresses.
    std::vector<uint8_t> bgra(3 * 2 * 4, 9), grey(2 * 2, 5), rgb(2 * 1 * 3, 7), rgba(1 * 2 * 4, 3), bgr(2 * 2 * 3, 1);
    struct Image {
        std::vector<uint8_t>* pixels;
        int32_t width, height, bytesPerPixel, rowBytes, formatCode, channels;
    };
    // The format code decides the channels, not the bytes per pixel alone: codes 4 and 2 give four
    // channels, 0 gives one, 1 and 3 give three. In the third image the row is 8 bytes for 2 * 3 =
    // 6 bytes of pixels, so the row length must be passed on and not computed.
    const Image images[] = {
        {&bgra, 3, 2, 4, 12, 4, 4},  // a four-byte format (BGRA)
        {&grey, 2, 2, 1, 2, 0, 1},   // format 0: one channel
        {&rgb, 2, 1, 3, 8, 1, 3},    // RGB, rows padded to 8 bytes
        {&rgba, 1, 2, 4, 4, 2, 4},   // the other four-byte format (RGBA)
        {&bgr, 2, 2, 3, 6, 3, 3},    // BGR: three
    };
    auto texture = [&](const Image& i) {
        return std::make_shared<ImageTexture>(&systems, 1, i.pixels->data(), i.width, i.height, i.bytesPerPixel,
                                              static_cast<uint64_t>(i.rowBytes), 2, i.formatCode, false, false);
    };
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1};
    MaterialMgr& materials = *table.GetMaterialMgr();
    // The four materials cover the combinations: both images, colour only, none, and both again in
    // the remaining formats.
    std::vector<std::shared_ptr<Material>> made = {
        std::make_shared<Material>(colour, 41, texture(images[0]), texture(images[1]), false),
        std::make_shared<Material>(colour, 42, texture(images[2]), nullptr, false),
        std::make_shared<Material>(colour, 43, nullptr, nullptr, false),
        std::make_shared<Material>(colour, 44, texture(images[3]), texture(images[4]), false),
    };
    // Objects 31 to 34 show materials 41 to 44. The mesh holds a plain pointer while the vector
    // made and the material table share the ownership.
    for (size_t i = 0; i < made.size(); ++i) {
        GraphicObject& object = table.fObjects[31 + i];
        object.fHostID = 31 + i;
        object.AddMesh(kSolidClass, PartWith(3, {0, 1, 2})).fMaterialRecord = made[i].get();
        // The material table is filled under its own lock, as it is emptied at the end. The lock
        // is recursive and ends with each round, so it is free again when the export runs.
        std::lock_guard<std::recursive_mutex> lock(materials.fLock);
        materials.fMaterials[made[i]->fID] = made[i];
    }
    MaterialSink sink;
    EXPECT_EQ(table.ExportScene(&sink), 0);
    ASSERT_EQ(sink.list.size(), 4u);
    auto expectImage = [](const Image& i, const void* pixels, int32_t width, int32_t height, int32_t channels,
                          int32_t row) {
        // Pointer equality: the image is handed on in place and not copied.
        EXPECT_EQ(pixels, i.pixels->data());
        EXPECT_EQ(width, i.width);
        EXPECT_EQ(height, i.height);
        EXPECT_EQ(channels, i.channels);
        EXPECT_EQ(row, i.rowBytes);
    };
    const MaterialSink::Seen& both = sink.list[0];
    ASSERT_TRUE(both.colour);
    expectImage(images[0], both.colourImage.pixels, both.colourImage.width, both.colourImage.height,
                both.colourImage.channels, both.colourImage.bytesPerRow);
    ASSERT_TRUE(both.mask);
    expectImage(images[1], both.maskPixels, both.mask5[0], both.mask5[1], both.mask5[2], both.mask5[3]);
    const MaterialSink::Seen& colourOnly = sink.list[1];
    ASSERT_TRUE(colourOnly.colour);
    expectImage(images[2], colourOnly.colourImage.pixels, colourOnly.colourImage.width,
                colourOnly.colourImage.height, colourOnly.colourImage.channels, colourOnly.colourImage.bytesPerRow);
    EXPECT_FALSE(colourOnly.mask);
    EXPECT_EQ(colourOnly.mask5[0], -7) << "nothing written";
    const MaterialSink::Seen& none = sink.list[2];
    // Even a pointer that was null before stays null, so a caller has to go by the answer and not
    // by the fields.
    EXPECT_FALSE(none.colour);
    EXPECT_EQ(none.colourImage.pixels, nullptr);
    EXPECT_EQ(none.colourImage.width, -7) << "nothing written";
    EXPECT_FALSE(none.mask);
    const MaterialSink::Seen& other = sink.list[3];
    ASSERT_TRUE(other.colour);
    expectImage(images[3], other.colourImage.pixels, other.colourImage.width, other.colourImage.height,
                other.colourImage.channels, other.colourImage.bytesPerRow);
    ASSERT_TRUE(other.mask);
    expectImage(images[4], other.maskPixels, other.mask5[0], other.mask5[1], other.mask5[2], other.mask5[3]);
    std::lock_guard<std::recursive_mutex> lock(materials.fLock);
    for (const auto& material : made)
        materials.fMaterials.erase(material->fID);
}

TEST_F(GraphicsModuleTest, LoggingAndSmallCommandsAnswerAsTheirTablesSay)
{
    DebugSettings& settings = DebugSettings::Get();
    // Two named logs, one with text and one empty, for the log command to list, print and switch.
    settings.namedLogs["alpha"].text = "first words";
    settings.namedLogs["beta"];
    const std::string path = ::testing::TempDir() + "/quorv-console.log";
    struct Case {
        std::string line;
        std::string answer;
    };
    // The lines build on each other. The refused beginLogging lines must not start anything, which
    // the first \"=?\" proves with \"currently not logging\". The thresholds form a stack: 7 is
    // pushed over 5 and popped, and a further pop leaves the last value, 5, in place.
    const std::vector<Case> cases = {
        {"beginLogging", "diskPath required\n"},
        {"beginLogging =" + path + " logGLCalls", "invalid parameters\n"},
        {"beginLogging =" + path + " bogus=1", "invalid parameter \"bogus\"\n"},
        {"beginLogging =?",
         "beginLogging *=diskPath logGLErrors=0 logGLCalls=0 logInterfaceCalls=0 logIndicesRendered=0 "
         "logVerboseVerify=0\n    currently not logging\n"},
        {"beginLogging =" + path + " logIndicesRendered=1 logGLErrors=2", "ok"},
        {"beginLogging =?",
         "beginLogging *=diskPath logGLErrors=0 logGLCalls=0 logInterfaceCalls=0 logIndicesRendered=0 "
         "logVerboseVerify=0\n    currently logging to " + path + "\n"},
        {"log", "logs:  \"alpha\" \"beta\" \n"},
        {"log =nothing", "log not found\n"},
        {"log =alpha print writeEnable=0", "first words\n"},
        {"log =beta writeEnable=0", "ok\n"},
        {"log =beta other", "other - unknown parameter\n"},
        {"textGreekThreshold", "5"},
        {"textGreekThreshold =7 push", "ok"},
        {"textGreekThreshold", "7"},
        {"textGreekThreshold pop", "5"},
        {"textGreekThreshold pop", "5"},
        {"textGreekThreshold =x", "invalid value\n"},
        {"quorvAssert", "0.000000"},
        {"quorvAssert =250", "ok"},
        {"quorvAssert", "250.000000"},
        {"ramTracking =?", "unavailable.  Recompile Quorv with #define MEMTRACKER_ENABLED 1"},
        {"ramAllocated", "unavailable.  Recompile Quorv with #define MEMTRACKER_ENABLED 1"},
        {"lodThreaded =0", "ok"},
        {"viewFrustumCullingEnabled", "0"},
        {"lodThreaded", "0"},
        {"lodThreaded =1", "ok"},
        {"lodThreaded a b", "invalid parameters\n"},
        {" quorvPause ", "ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Debug(c.line, nullptr), c.answer) << c.line;
    EXPECT_EQ(settings.logIndicesRendered, 1);
    EXPECT_EQ(settings.logGLErrors, 2);
    // The log command obeys the first option it meets: \"print\" answers with the text, and the
    // writeEnable that follows it is not applied.
    EXPECT_FALSE(settings.namedLogs["alpha"].writeEnable == false) << "print came first: no change";
    EXPECT_FALSE(settings.namedLogs["beta"].writeEnable);
    // The last of the lines above, written with spaces around it, was still recognised as
    // quorvPause.
    EXPECT_TRUE(table.IsPaused());
    // A second start with only a path turns every switch off and writes to
    // its own file from then on: the first log is closed.
    const std::string second = path + "-second";
    // A file left by an earlier run would spoil the comparison with the exact text below.
    std::remove(second.c_str());
    EXPECT_EQ(table.Debug("beginLogging =" + second, nullptr), "ok");
    EXPECT_EQ(settings.logIndicesRendered, 0);
    EXPECT_EQ(settings.logGLErrors, 0);
    EXPECT_EQ(settings.diskPath, second);
    settings.WriteLog("into the second log\n");
    // Closes the file, so that everything written is on disk before it is read back.
    settings.StopLogging();
    std::ifstream written(second);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "into the second log\n");
    EXPECT_EQ(table.Debug("quorvResume =1", nullptr), "ok") << "with a value the console's command runs";
    EXPECT_FALSE(table.IsPaused());
    settings.StopLogging();
    // The settings are global. The named logs, the assert value and the threshold stack are set
    // back to what other tests expect to find.
    settings.namedLogs.clear();
    settings.quorvAssert = 0.0;
    settings.textGreekThresholds = {5};
}

TEST_F(GraphicsModuleTest, TheDetailLevelReportsCountPartsLevelsAndOptimisedMeshes)
{
    EXPECT_EQ(table.Debug("percentInfo", nullptr), "Total Solids:\t0\nTotal Planar:\t0\n");
    EXPECT_EQ(table.Debug("lodInfo", nullptr), "");
    GraphicObject& object = table.fObjects[21];
    // Builds a level with the given counts. Each vertex gets an x of its own, so no two are equal;
    // the indices are all 0, because the reports count them and do not follow them.
    const auto level = [](size_t vertices, size_t indices) {
        DetailLevel l;
        l.fPositions.assign(vertices * 3, 1.0);
        for (size_t i = 0; i < vertices; ++i)
            l.fPositions[3 * i] = double(i);
        l.fIndices.assign(indices, 0);
        return l;
    };
    Mesh optimised;
    optimised.fDetailLevels = {level(4, 6), level(3, 3)};
    // Eight numbers, two for each vertex, which the report shows as UV=4 for the first level.
    optimised.fTexCoords = {std::vector<float>(8, 0.0f)};
    object.AddMesh(kSolidClass, std::move(optimised));
    Mesh same;
    // The empty middle level is still a level: it is printed with zeros and counts towards the
    // three levels of this mesh.
    same.fDetailLevels = {level(3, 3), level(0, 0), level(3, 3)};
    object.AddMesh(kSolidClass, std::move(same));
    Mesh single;
    single.fDetailLevels = {level(5, 3)};
    object.AddMesh(kPlanarClass, std::move(single));

    EXPECT_EQ(table.Debug("lodInfo", nullptr),
              "---- Object ----\n"
              "Solid MeshPart 0 LODs:[0] Ind=6,V=4,UV=4\t[1] Ind=3,V=3\tmaterialID: 0\n"
              "Solid MeshPart 1 LODs:[0] Ind=3,V=3\t[1] Ind=0,V=0\t[2] Ind=3,V=3\tmaterialID: 0\n"
              "Planar MeshPart 0 LODs:[0] Ind=3,V=5\tmaterialID: 0\n");
    // Two solids, one with more than two levels; one optimised (4 then 3
    // vertices), one not (3, empty, 3); the planar part has one level only.
    EXPECT_EQ(table.Debug("percentInfo", nullptr),
              "Total Solids:\t2\n\tPercent with LOD\t50 %\n\tPercent optimized mesh LODs \t50\n"
              "\tPercent non-optimized mesh LODs \t50\nTotal Planar:\t1\n\tPercent with LOD\t0 %\n");

    struct Case {
        const char* line;
        const char* answer;
    };
    // The lines share one setting. A number other than 0 switches it on and is shown as 1; text
    // that is no number is still answered with ok.
    const Case cases[] = {
        {"lod", "1"},
        {"lod =?", "1"},
        {"lod dynamicSwitching=0", "ok"},
        {"lod", "0"},
        {"lod dynamicSwitching=x", "ok"},
        {"lod help lock=1", "ok"},
        {"lod dynamicSwitching=2", "ok"},
        {"lod", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Debug(c.line, nullptr), c.answer) << c.line;
    EXPECT_EQ(table.Debug("lod help", nullptr).rfind("   lod (lock=#|dynamicSwitching=#)\n", 0), 0u);
    table.fObjects.erase(21);
}

TEST_F(GraphicsModuleTest, ValidateMeshRefsFindsAReferenceThatNoObjectOwns)
{
    EXPECT_EQ(table.Debug("validateMeshRefs", nullptr), "no invalid mesh refs");
    SyncFakes::HostObject host;
    host.handle = 31;
    SyncFakes::SolidShape shape;
    shape.vertices = 4;
    // Two triangles over the four vertices, a small but complete solid for the object provider.
    shape.indices = {0, 1, 2, 1, 2, 3};
    host.solids = {shape};
    ObjectInstance in;
    in.visID = 31;
    in.flags = 0x03;
    in.reserved[0] = 1;
    host.instances = {in};
    SyncFakes::FakeMaterials materials;
    SyncFakes::FakeObject provider(host, &materials);
    ASSERT_TRUE(table.NewScene(1));
    EXPECT_EQ(table.SyncObject(&provider), 0);
    // The sync alone changes the object table; the pairs are filed in the octrees when the changes
    // are processed, and there have to be pairs for this test.
    table.ProcessChanges();
    EXPECT_EQ(table.Debug("validateMeshRefs", nullptr), "no invalid mesh refs") << "the object owns its pairs";

    OctNode* node = nullptr;
    std::string octreeLabel;
    // Walks the 11 octrees of scene 1 and keeps the first node met. Which node it is does not
    // matter, as its address is part of the expected text.
    Geometry().ForEachOctree(1, [&node](Octree* octree) {
        octree->ForEachNode([&node](OctNode* n) {
            if (node == nullptr)
                node = n;
        });
    });
    ASSERT_NE(node, nullptr) << "the instance was filed in an octree";
    Mesh stray;
    // A pair whose mesh no object owns, added behind the engine's back. The check compares
    // addresses only, so the null instance is not used. The pair is taken out again below, because
    // the mesh is a local variable.
    node->fObjects.push_back({&stray, nullptr});
    const std::string answer = table.Debug("validateMeshRefs", nullptr);
    // The 1 behind the colon is the scene key; the octree's name and the node's address follow it.
    EXPECT_EQ(answer.rfind("found a Mesh* dangling pointer: 1.", 0), 0u) << answer;
    EXPECT_NE(answer.find(".octnode_" + std::to_string(reinterpret_cast<uintptr_t>(node)) + "\n"), std::string::npos)
        << answer;
    EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 1) << "one stray reference, one line";
    node->fObjects.pop_back();
    EXPECT_EQ(table.Debug("validateMeshRefs", nullptr), "no invalid mesh refs");
    table.DeleteObject(31);
}

TEST_F(GraphicsModuleTest, ValidateMeshRefsKnowsTheCropCapAndShadowMeshesAndChecksTheDrawListsAndFlushes)
{
    auto* render = dynamic_cast<RenderEngine*>(table.GetRenderEngine());
    ASSERT_NE(render, nullptr);
    SectionCapMgr& cap = render->GetSectionCapMgr();
    ShadowMgr& shadow = render->GetShadowMgr();
    // The crop, the cap's two cube faces and the shadow's ground plane own meshes outside the
    // object table. The check has to know these owners too, or their entries in the draw lists
    // would be taken for strays.
    GraphicObject& crop = table.fCropObjects[4];
    const Mesh* cropMesh = &crop.AddMesh(kPlanarClass, Mesh());
    const Mesh* front = &cap.fClipCubeFrontFaces.AddMesh(kSolidClass, Mesh());
    const Mesh* back = &cap.fClipCubeBackFaces.AddMesh(kSolidClass, Mesh());
    const Mesh* ground = &shadow.fGroundPlane.AddMesh(kSolidClass, Mesh());
    Mesh stray;
    // Owned meshes in every list are known; a stray one is reported under the
    // list's label, in the order of the lists.
    std::vector<std::pair<std::vector<DrawList2DData>*, std::string>> lists = {
        {&render->fTransparentDrawList.front(), "re.fTransparentDrawList"},
        {&render->fPlanarDrawList, "re.fPlanarDrawList"},
        {&render->fTransparentPlanarDrawList, "re.fTransparentPlanarDrawList"},
        {&render->fDeEmphasizedPlanarDrawList, "re.fDeEmphasizedPlanarDrawList"},
        {&render->fScreenDrawList, "re.fScreenDrawList"},
        {&render->fDeEmphasizedScreenDrawList, "re.fDeEmphasizedScreenDrawList"},
        {&render->fDeEmphasizedCropDrawList, "re.fDeEmphasizedCropDrawList"},
        {&render->fCropDrawList, "re.fCropDrawList"}};
    // The lists have to be empty at first, since the test clears them completely when it is done.
    for (auto& [list, label] : lists)
        ASSERT_TRUE(list->empty()) << label;
    // Four owned meshes in each of the eight lists make 32 entries, none of which may be reported.
    for (auto& [list, label] : lists)
        for (const Mesh* mesh : {cropMesh, front, back, ground}) {
            DrawList2DData item;
            item.fMesh = mesh;
            list->push_back(item);
        }
    EXPECT_EQ(table.Debug("validateMeshRefs", nullptr), "no invalid mesh refs");
    std::string expected;
    for (auto& [list, label] : lists) {
        DrawList2DData item;
        item.fMesh = &stray;
        list->push_back(item);
        // The expected text grows in the same loop that adds the strays, so it has one line for
        // each list in the order of the table above.
        expected += "found a Mesh* dangling pointer: " + label + "\n";
    }
    // A flush mesh of a frame-rate manager's current job.
    FramerateMgr& framerate = *Geometry().GetFramerateMgr();
    // A job placed by hand as the current one of scene 6. Its instances count as references to
    // meshes too, and its line comes after those of the draw lists.
    auto job = std::make_shared<FramerateJob>();
    job->fInstances.push_back({&stray, nullptr});
    framerate.fScenes[6].fCurrent = job;
    expected += "found a Mesh* dangling pointer: geo.fFramerateMgr.scene_6.fFlushMeshes\n";
    EXPECT_EQ(table.Debug("validateMeshRefs", nullptr), expected);

    // The entries point to meshes that are about to go, the stray one being local, so the job and
    // the lists are cleared before the meshes are removed from their owners.
    framerate.fScenes.erase(6);
    for (auto& [list, label] : lists)
        list->clear();
    crop.ClearMeshes();
    table.fCropObjects.clear();
    cap.fClipCubeFrontFaces.fSolid.pop_back();
    cap.fClipCubeBackFaces.fSolid.pop_back();
    shadow.fGroundPlane.fSolid.pop_back();
}

TEST_F(GraphicsModuleTest, TheIndexRangesOfANullBatchAreReported)
{
    auto* render = dynamic_cast<RenderEngine*>(table.GetRenderEngine());
    ASSERT_NE(render, nullptr);
    {
        LogCapture log;
        // A null batch gives a null answer and a report that names the function, so a caller has
        // to check the result before using it.
        EXPECT_EQ(render->GetIndexRanges(nullptr, 0), nullptr);
        EXPECT_NE(log.Text().find("Could not retrieve index ranges"), std::string::npos) << log.Text();
        EXPECT_NE(log.Text().find("Quorv::RenderEngine::GetIndexRanges"), std::string::npos) << log.Text();
    }
    Batch batch(&table.GetSystems());
    LogCapture log;
    {
        // GetIndexRanges is called with the batch's lock held, here and in the lambda below,
        // because it hands out a pointer to the batch's own record.
        std::lock_guard<std::mutex> lock(batch.fLock);
        const IndexRanges* ranges = render->GetIndexRanges(&batch, kNullKey);
        ASSERT_NE(ranges, nullptr);
        EXPECT_EQ(ranges, batch.fRanges.get()) << "the batch's own ranges";
        EXPECT_EQ(ranges->RangeCount(), 0u);
    }
    EXPECT_EQ(log.Text().find("Could not retrieve index ranges"), std::string::npos);

    // Two pairs: the camera's own record is drawn only once it gives both a range.
    batch.fRanges->SetSlotCount(2);
    batch.fCameraRanges[2].SetSlotCount(2);
    batch.fRanges->SetIndexRange(0, 0, 3);
    batch.fRanges->SetIndexRange(1, 100, 6);
    batch.fCameraRanges[2].SetIndexRange(0, 40, 3);
    // Copies the starts out while both locks are held, the batch's first and then that of the
    // ranges, so the comparisons need no lock.
    const auto drawnStarts = [&](uint64_t key) {
        std::vector<uint64_t> starts;
        std::lock_guard<std::mutex> lock(batch.fLock);
        const IndexRanges* ranges = render->GetIndexRanges(&batch, key);
        std::lock_guard<std::mutex> rangesLock(*ranges->Mutex());
        for (size_t i = 0; i < ranges->RangeCount(); ++i)
            starts.push_back(ranges->RangeOffsets()[i]);
        return starts;
    };
    // Two separate ranges, which a comparison of the lists can tell from those of the camera.
    ASSERT_EQ(drawnStarts(kNullKey).size(), 2u);
    render->SetReducedDetail(true);
    EXPECT_EQ(drawnStarts(2), drawnStarts(kNullKey)) << "one pair has no range for the camera: the default";
    // With the second slot filled the camera's record covers both pairs, at 40 and 140 instead of
    // 0 and 100, and may stand in for the batch's ranges.
    batch.fCameraRanges[2].SetIndexRange(1, 140, 6);
    EXPECT_NE(drawnStarts(2), drawnStarts(kNullKey)) << "every pair has one: the camera's own";
    EXPECT_EQ(drawnStarts(5), drawnStarts(kNullKey)) << "a camera without a record";
    // Only a reduced-detail frame and an enabled batch draw a camera's own record.
    render->SetReducedDetail(false);
    EXPECT_EQ(drawnStarts(2), drawnStarts(kNullKey)) << "a static frame draws the batch's ranges";
    render->SetReducedDetail(true);
    // The camera's record is still complete and the frame still reduced, so only this byte can
    // bring the batch's own ranges back.
    batch.fEnabled = 0;
    EXPECT_EQ(drawnStarts(2), drawnStarts(kNullKey)) << "a batch made without its byte";
    batch.fEnabled = 1;
    render->SetReducedDetail(false);
}

TEST_F(GraphicsModuleTest, InspectionCommandsPrintTheCameraTheIndexThroughputAndTheVisibleInstances)
{
    EXPECT_EQ(table.Debug("cd =quorv,geometry", nullptr), "/quorv/geometry/");
    EXPECT_EQ(table.Debug("camera", nullptr), "no sync'd cameras");
    EXPECT_EQ(table.Debug("camera =?", nullptr), "camera =#\n   prints the latest sync'd camera");
    Camera3 camera;
    // One changed element in each matrix shows the order of printing: element 12 is the first of
    // the last group of four, so the numbers are written in the order they are stored.
    camera.view[12] = 2.5;
    camera.projection[0] = 3;
    table.SyncCamera(&camera, 0, 0, false);
    const std::string expected = "view matrix = [1 0 0 0] [0 1 0 0] [0 0 1 0] [2.5 0 0 1]\nproj matrix = [3 0 0 0] "
                                 "[0 1 0 0] [0 0 1 0] [0 0 0 1] \nviewport = [0 0 64 48]\n";
    EXPECT_EQ(table.Debug("camera", nullptr), expected);
    // A plain value is accepted and changes nothing, whereas two bare words are refused.
    EXPECT_EQ(table.Debug("camera =5", nullptr), expected);
    EXPECT_EQ(table.Debug("camera a b", nullptr), "invalid parameters\n");
    // Identities are every hexadecimal digit of the address, upper case and
    // without a prefix, and read back with or without one.
    for (const char* line : {"octnodeChain =ab", "octnodeChain =0xab", "octnodeChain =00000000000000AB"})
        EXPECT_EQ(table.Debug(line, nullptr), "00000000000000AB is not a valid octnode") << line;
    // Text without hexadecimal digits reads as 0 and is then looked up like any other identity.
    EXPECT_EQ(table.Debug("octnodeChain =zz", nullptr), "0000000000000000 is not a valid octnode");
    table.Debug("cd =/", nullptr);

    DebugSettings& settings = DebugSettings::Get();
    // The history holds four frames. 103 / 4 is 25.75 and the command answers in whole numbers.
    const uint64_t counts[4] = {10, 20, 30, 43};
    for (int i = 0; i < 4; ++i)
        settings.indicesRenderedHistory[i] = counts[i];
    EXPECT_EQ(table.Debug("indicesRendered", nullptr), "25") << "103 / 4, truncated";
    EXPECT_EQ(table.Debug("indicesRendered =1", nullptr), "invalid parameters\n");
    for (int i = 0; i < 4; ++i)
        settings.indicesRenderedHistory[i] = 0;

    GraphicObject& object = table.fObjects[40];
    // Three instances belong to scene 1, with the kinds 0, 1 and 2, and two to scene 2, with the
    // kinds 3 and 0. Two count as visible in the first scene and one in the second, which makes
    // the three of the unfiltered answer.
    const int32_t kinds[] = {0, 1, 2, 3, 0};
    for (uint64_t i = 0; i < 5; ++i) {
        InstanceMetaData data;
        data.fKind = kinds[i];
        data.fSceneKey = i < 3 ? 1 : 2;
        InstanceKey key;
        key.words[0] = i;
        object.AddInstance(key, data);
    }
    struct Case {
        const char* line;
        const char* answer;
    };
    // A scene option without a number filters for something no instance has and answers 0, not the
    // total.
    const Case cases[] = {
        {"countVisibleInstances", "3"},
        {"countVisibleInstances scene=1", "2"},
        {"countVisibleInstances scene=2", "1"},
        {"countVisibleInstances scene", "0"},
        {"countVisibleInstances scene=x", "0"},
        {"countVisibleInstances =?", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Debug(c.line, nullptr), c.answer) << c.line;
    EXPECT_EQ(table.Debug("countVisibleInstances =help", nullptr).rfind("countVisibleInstances scene=#\n", 0), 0u);
    // The two commands read different fields, so the values 7 and 9 are set on different instances
    // and each command must find its own maximum.
    object.fInstances.begin()->second.fDrawOrder = 7;
    std::next(object.fInstances.begin())->second.fStackingOrder = 9;
    table.Debug("cd =quorv", nullptr);
    EXPECT_EQ(table.Debug("maxStackingID", nullptr), "7");
    EXPECT_EQ(table.Debug("maxOptimizedStackingID", nullptr), "9");
    table.Debug("cd =/", nullptr);
    // The object goes by hand, after the console has been led back to the root.
    table.fObjects.erase(40);
}

TEST_F(GraphicsModuleTest, TestRunsTheRegisteredSelfTestsAndEndLoggingStopsTheLog)
{
    DebugSettings& settings = DebugSettings::Get();
    // The registry is global, so it is copied and replaced by two tests of known outcome; the copy
    // is put back before the real self-tests are run.
    const auto saved = settings.testRegistry;
    settings.testRegistry.clear();
    // A self-test has no return value. It reports failure by raising the counter, and the command
    // prints \"failed\" when the counter has moved.
    settings.RegisterTest("Bad", [&settings] { settings.testFailureCount = settings.testFailureCount + 1; });
    settings.RegisterTest("Good", [] {});
    EXPECT_EQ(table.Debug("test", nullptr), "running Bad...\nfailed\nrunning Good...\npassed\n");
    // A name that is not registered is passed over without a word, so a misspelt name alone gives
    // an empty answer.
    EXPECT_EQ(table.Debug("test tests=Good,Missing", nullptr), "running Good...\npassed\n");
    EXPECT_EQ(table.Debug("test tests=Missing", nullptr), "");
    EXPECT_EQ(table.Debug("test =?", nullptr),
              "test  [tests=test1, test2, ...]  Runs specified automated tests (or all tests):\n   Bad Good \n");
    settings.testRegistry = saved;
    // The registered self-tests of the scene data structures pass.
    EXPECT_EQ(table.Debug("test tests=TestIndexRanges", nullptr), "running TestIndexRanges...\npassed\n");

    const std::string path = ::testing::TempDir() + "/quorv-end.log";
    // Started with one switch on, so that ending the log can be seen to clear the path as well as
    // the switch.
    EXPECT_EQ(table.Debug("beginLogging =" + path + " logGLErrors=1", nullptr), "ok");
    EXPECT_EQ(table.Debug("endLogging =x", nullptr), "Invalid parameters\n") << "this refusal is capitalised";
    EXPECT_EQ(table.Debug("endLogging =?", nullptr), "endLogging\n   stops logging to disk");
    EXPECT_EQ(table.Debug("endLogging", nullptr), "ok");
    EXPECT_TRUE(settings.diskPath.empty());
    EXPECT_EQ(settings.logGLErrors, 0);
}

TEST_F(GraphicsModuleTest, TestGLCodeRunsInAScratchContextAndGivesTheCallersContextBack)
{
    DebugSettings& settings = DebugSettings::Get();
    const int32_t before = settings.testFailureCount;
    // The context that has to be current again after each run, whatever the outcome.
    void* const mine = Platform::GetCurrentContext();
    ASSERT_NE(mine, nullptr);
    void* seen = nullptr;
    int32_t outcome = -1;
    EXPECT_TRUE(TestGLCode(
        [&seen] {
            seen = Platform::GetCurrentContext();
            return true;
        },
        &outcome));
    EXPECT_EQ(outcome, 0);
    EXPECT_NE(seen, nullptr);
    EXPECT_NE(seen, mine) << "a context of its own";
    EXPECT_EQ(Platform::GetCurrentContext(), mine) << "the caller's context is current again";
    EXPECT_EQ(settings.testFailureCount, before);
    EXPECT_FALSE(TestGLCode([] { return false; }, &outcome));
    // The code's own refusal comes back as outcome 6, while 0 stands for success.
    EXPECT_EQ(outcome, 6);
    EXPECT_EQ(settings.testFailureCount, before + 1) << "one failure counted";
    EXPECT_EQ(Platform::GetCurrentContext(), mine);
    EXPECT_TRUE(TestGLCode(&GLTest1)) << "the smoke test passes in the scratch context";
    // Its GL calls go through the checked wrappers (counted while the calls
    // are logged); with the wrappers' error checks on it still passes and
    // leaves the switch as it was.
    GL::frameStats = GL::FrameStats{};
    GL::logGLCalls = true;
    GL::logGLErrors = true;
    EXPECT_TRUE(TestGLCode(&GLTest1));
    EXPECT_TRUE(GL::logGLErrors);
    // Both switches are global and are turned off again before the counts are read and other tests
    // run.
    GL::logGLErrors = false;
    GL::logGLCalls = false;
    for (const char* wrapper : {"Quorv::GL::CreateProgram", "Quorv::GL::TexImage2D", "Quorv::GL::LinkProgram",
                                "Quorv::GL::ValidateProgram", "Quorv::GL::DrawElements", "Quorv::GL::DeleteProgram"}) {
        uint64_t calls = 0;
        // The names are compared as text, and the counts of matching entries are added up; one
        // call of each wrapper is enough.
        for (const auto& [name, count] : GL::frameStats.callCounts)
            if (std::string(name) == wrapper)
                calls += count;
        EXPECT_GE(calls, 1u) << wrapper;
    }
    // Clears the failure that was provoked above, so it does not count against later tests.
    settings.testFailureCount = 0;
    // The buffer-manager self-test runs it first, through the render engine's hook.
    EXPECT_TRUE(static_cast<bool>(ScratchGLTest()));
    // The console's rounds of the churn and the threaded test take hours;
    // one of each here.
    const VBOManagerSelfTestRounds savedRounds = VBOManagerTestRounds();
    // The replaced rounds are global. They are put back right after the command, so only this run
    // is shortened.
    VBOManagerTestRounds() = VBOManagerSelfTestRounds{1, 1};
    EXPECT_EQ(table.Debug("test tests=TestVBOManager", nullptr), "running TestVBOManager...\npassed\n");
    VBOManagerTestRounds() = savedRounds;
    EXPECT_EQ(Platform::GetCurrentContext(), mine);
}

TEST_F(GraphicsModuleTest, TheDepthOffsetBecomesTheBaseAndIsAppliedAtOnce)
{
    struct Case {
        double factor, units;
        bool enabled;
    };
    // A negative zero counts as zero: the offset is off.
    const Case cases[] = {{1.5, 4.0, true}, {0.0, -0.0, false}, {0.0, 2.0, true}, {-1.0, 0.0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.SyncDepthOffset(c.factor, c.units), 0);
        float base[2];
        // The cast to a reference would throw if the render engine were of another type, so no
        // null check is needed.
        dynamic_cast<RenderEngine&>(*table.GetSystems().GetRenderEngine()).GetBasePolygonOffset(base);
        EXPECT_EQ(base[0], float(c.factor));
        EXPECT_EQ(base[1], float(c.units));
        EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE, c.enabled) << c.factor << " " << c.units;
        // Read back from GL itself: the offset has to be in force directly after the sync, without
        // waiting for a frame.
        GLfloat factor = 0, units = 0;
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        EXPECT_EQ(factor, float(c.factor));
        EXPECT_EQ(units, float(c.units));
    }
    // A later offset adds to the base.
    table.GetSystems().GetRenderEngine()->SetPolygonOffset(2.0f, 16.0f);
    GLfloat units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(units, 16.0f);
    // Ends with the offset off, so no depth offset is left in the GL state.
    EXPECT_EQ(table.SyncDepthOffset(0, 0), 0);
}

TEST_F(GraphicsModuleTest, ACropIsRebuiltInPlaceAndRemovedWithANullProvider)
{
    SyncFakes::FakeMeshProvider provider;
    SyncFakes::SolidShape shape;
    // The first vertex of the shape lies at x = 5, which identifies the geometry after it has gone
    // through the crop.
    shape.x0 = 5;
    provider.meshes = {shape};
    table.SyncCrop(&provider, 77, 3);
    auto& crops = table.fCropObjects;
    ASSERT_EQ(crops.count(77), 1u);
    // The geometry engine's crop table points to this object. The address must therefore not
    // change when the crop is synced again.
    GraphicObject* address = &crops.at(77);
    ASSERT_EQ(Geometry().fCrops.count(77), 1u);
    EXPECT_EQ(Geometry().fCrops.at(77).first, address);
    ASSERT_EQ(address->fSolid.size(), 1u);
    EXPECT_EQ(address->fSolid[0].fDetailLevels.back().fPositions[0], 5.0);
    // The crop instance: key (0, crop key, 0, 0, 0), holding both keys, no transform.
    ASSERT_EQ(address->fInstances.size(), 1u);
    // These names refer to the current instance, which the second sync replaces; later checks go
    // through address again.
    const auto& [key, data] = *address->fInstances.begin();
    EXPECT_EQ(key.words[0], 0u);
    EXPECT_EQ(key.words[1], 77u);
    EXPECT_EQ(data.fShareTag, 77u);
    EXPECT_EQ(data.fSceneKey, 3u);
    EXPECT_EQ(data.fTransformPtr, nullptr);

    // A resync with no meshes keeps the address and starts over.
    SyncFakes::FakeMeshProvider empty;
    // No meshes and another scene key: the solids must be gone and the one instance renewed with
    // key 4, not a second one added.
    table.SyncCrop(&empty, 77, 4);
    EXPECT_EQ(&crops.at(77), address);
    EXPECT_TRUE(address->fSolid.empty());
    ASSERT_EQ(address->fInstances.size(), 1u);
    EXPECT_EQ(address->fInstances.begin()->second.fSceneKey, 4u);
    EXPECT_EQ(Geometry().fCrops.at(77).first, address);

    // A null provider removes the crop from both tables; if the geometry engine kept its entry, it
    // would point to an object that is gone.
    table.SyncCrop(nullptr, 77, 0);
    EXPECT_EQ(crops.count(77), 0u);
    EXPECT_EQ(Geometry().fCrops.count(77), 0u);
    // A key never synced: nothing changes.
    table.SyncCrop(nullptr, 78, 0);
    EXPECT_TRUE(crops.empty());
}

TEST_F(GraphicsModuleTest, CropClipPlanesAreKeptPerSceneAndCutByTheClipVolume)
{
    using Plane = std::array<double, 4>;
    // The clip volume: the box from -1 to 1 on every axis.
    std::vector<std::array<double, 3>> corners;
    // The three lowest bits of i choose the sides: i = 5 sets the bits for x and z and gives the
    // corner (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
    // These planes point outwards: inside the volume n.x + d is at most 0, as in x - 1 <= 0. The
    // planes of a crop are read the other way round and keep the side where the sum is positive.
    const std::vector<Plane> box = {{1, 0, 0, -1}, {-1, 0, 0, -1}, {0, 1, 0, -1},
                                    {0, -1, 0, -1}, {0, 0, 1, -1}, {0, 0, -1, -1}};
    Geometry().SetClipVolume(corners, box);

    ClipPlaneSet record;
    record.cropKey = 9;
    record.cropFlag = true;
    record.sceneKey = 5;
    record.allScenes = false;
    // Each plane keeps n.x >= -d/|n|. Set 1 cuts the box (x >= 0.5, a
    // scaled normal); set 2 misses it (x >= 4); set 3 holds it (x >= -4);
    // set 4's plane has no normal and keeps nothing.
    record.planeSets = {{{2, 0, 0, -1}}, {{1, 0, 0, -4}}, {{1, 0, 0, 4}}, {{0, 0, 0, 1}}};
    EXPECT_EQ(table.SyncClipPlanes(&record), 0);
    ASSERT_EQ(Geometry().fScenes.count(5), 1u);
    Scene& scene = Geometry().SceneFor(5);
    // The sets are stored as they came, all four. What the volume leaves of them is kept beside
    // them, which makes a new cut possible later.
    EXPECT_EQ(scene.fCropClipPlanes[9].sets.size(), 4u);
    EXPECT_EQ(scene.fCropClipPlanes[9].flag, 1);
    const auto& clipped = scene.fClippedCropClipPlanes[9].sets;
    ASSERT_EQ(clipped.size(), 2u);
    // The straddling set is cut out of the clip volume's box: one cell, the
    // box with its normalised plane x >= 0.5 in place of the face x >= -1.
    ASSERT_EQ(clipped[0].size(), 6u);
    // The scaled normal (2, 0, 0, -1) is divided by its length and becomes (1, 0, 0, -0.5).
    EXPECT_NE(std::find(clipped[0].begin(), clipped[0].end(), Plane{1, 0, 0, -0.5}), clipped[0].end());
    // The volume's face x <= 1 in the form that keeps the positive side: (-1, 0, 0, 1) stands for
    // 1 - x >= 0, with the signs of the volume's own plane turned round.
    EXPECT_NE(std::find(clipped[0].begin(), clipped[0].end(), Plane{-1, 0, 0, 1}), clipped[0].end());
    // The set that holds the whole box contributes the volume's planes.
    EXPECT_EQ(clipped[1], box);

    // A new clip volume cuts again: moved to x in [10, 12] (its planes
    // moved with it), it lies inside all three sets.
    for (auto& corner : corners)
        corner[0] += 11;
    std::vector<Plane> moved = box;
    // x <= 12 has d = -12 and x >= 10 has d = 10; the other four planes stay as they were.
    moved[0][3] = -12, moved[1][3] = 10;
    Geometry().SetClipVolume(corners, moved);
    const auto& recut = scene.fClippedCropClipPlanes[9].sets;
    // Set 2, which missed the first box, now holds the new one, as 10 is more than 4. The set
    // without a normal still gives nothing, so three of the four remain.
    ASSERT_EQ(recut.size(), 3u);
    EXPECT_EQ(recut[2], moved);

    // An empty list removes the crop's planes from that scene.
    record.planeSets.clear();
    EXPECT_EQ(table.SyncClipPlanes(&record), 0);
    // Both tables lose the entry, the given sets and the cut ones, so no later change of the
    // volume can bring the planes back.
    EXPECT_EQ(scene.fCropClipPlanes.count(9), 0u);
    EXPECT_EQ(scene.fClippedCropClipPlanes.count(9), 0u);
}

TEST_F(GraphicsModuleTest, TheMaterialsDumpWritesEveryEntryWithItsImagesInPointerNotation)
{
    auto material = std::make_shared<Material>();
    material->fID = 9;
    const float colour[4] = {0.5f, 0.25f, 1, 0.75f};
    std::copy(colour, colour + 4, material->fColor);
    // A texture without pixels is enough here, because the dump prints only its address.
    material->fColorTexture = std::make_shared<ImageTexture>(&table.GetSystems(), 1, nullptr, 4, 4, 4, 16,
                                                             0, 0, false, false);
    material->fProviderColor = 1;
    MaterialMgr& materials = *table.GetMaterialMgr();
    materials.fMaterials[5] = material;
    materials.fMaterials[-1] = nullptr;  // signed keys: it comes first
    char image[32];
    // Sixteen upper-case digits with leading zeros and no prefix, the same notation in which the
    // console writes the identities of octree nodes.
    std::snprintf(image, sizeof image, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(material->fColorTexture.get())));
    EXPECT_EQ(table.Debug("materials", nullptr),
              std::string("key = -1\nmaterial = nullptr\nkey = 5\nmaterial = \nfExternalID = 9\nfMatColor = 0.5, "
                          "0.25, 1, 0.75\nfColorTex = ") +
                  image + "\nfBumpTex = 0000000000000000\nfModulate = 1\n");
    EXPECT_EQ(table.Debug("materials =1", nullptr), "invalid parameters\n");
    // The table holds a null entry by now and is cleared before the engine is shut down.
    materials.fMaterials.clear();
}

TEST_F(GraphicsModuleTest, TextureRamAllocatedAddsTheFirstTwoTexturesOfEveryMaterial)
{
    EXPECT_EQ(table.Debug("textureRamAllocated", nullptr), "total:  0.0B\n");
    EXPECT_EQ(table.Debug("textureRamAllocated ?", nullptr), "textureRamAllocated\n   prints the amount of RAM used by textures");
    // The size that counts is the height times the bytes of a row, so the sizes can be chosen
    // freely without any pixels.
    auto texture = [this](int32_t height, uint64_t rowBytes) {
        return std::make_shared<ImageTexture>(&table.GetSystems(), 1, nullptr, 4, height, 4, rowBytes, 0, 0,
                                              false, false);
    };
    auto material = std::make_shared<Material>();
    material->fColorTexture = texture(4, 64);      // 256 bytes
    material->fSecondTexture = texture(1024, 1024);  // 1 MB
    // Four times the size of the second texture, so counting it by mistake would change the
    // printed total to about 5 MB.
    material->fThirdTexture = texture(2048, 2048);   // not counted
    auto other = std::make_shared<Material>();
    other->fSecondTexture = texture(2, 256);  // 512 bytes
    table.GetMaterialMgr()->fMaterials[1] = material;
    table.GetMaterialMgr()->fMaterials[2] = other;
    // 1,048,576 + 768 bytes = 1.00073 MB.
    EXPECT_EQ(table.Debug("textureRamAllocated", nullptr), "total:  1.0MB\n");
    // Without the large texture 256 + 512 bytes are left, which is below one kilobyte and so
    // printed in bytes.
    material->fSecondTexture.reset();
    EXPECT_EQ(table.Debug("textureRamAllocated", nullptr), "total:  768.0B\n");
    table.GetMaterialMgr()->fMaterials.clear();
}

TEST_F(GraphicsModuleTest, TheAdvisoryBoundsInflationIsTheLargestRatioOfLevelExtents)
{
    // Two vertices span the box from the origin to (x, y, z), so the three arguments are the
    // extents.
    const auto box = [](double x, double y, double z) {
        DetailLevel l;
        l.fPositions = {0, 0, 0, x, y, z};
        return l;
    };
    GraphicObject& object = table.fObjects[31];
    Mesh shrinking;  // extents (2, 2, 2) then (3, 2, 1): ratios 1.5, 1 and 2
    // The empty level in the middle has no extent to compare and is passed over. Along z the later
    // level is the smaller one, and the ratio still counts as 2 / 1 = 2: the larger extent is
    // divided by the smaller.
    shrinking.fDetailLevels = {box(2, 2, 2), DetailLevel(), box(3, 2, 1)};
    object.AddMesh(kSolidClass, std::move(shrinking));
    Mesh flat;  // no extent along z: passed over, whatever its other ratios
    // Its x ratio would be 100 / 1, far above the expected 2, if the mesh were not left out for
    // its zero extent.
    flat.fDetailLevels = {box(100, 1, 0), box(1, 1, 0)};
    object.AddMesh(kPlanarClass, std::move(flat));
    EXPECT_EQ(table.Debug("meshBoundsExpandPercent compute", nullptr),
              "   optimal meshBoundsExpandPercent for this scene:  2.000000");
    EXPECT_EQ(table.Debug("meshBoundsExpandPercent", nullptr), "0.300000") << "the setting is not changed";
}

TEST_F(GraphicsModuleTest, AFrameRenderedWhileACaptureIsArmedStartsItsSetAfreshAndEndsTheCapture)
{
    DebugSettings& settings = DebugSettings::Get();
    // The state of the captures is global, so it is set up by hand: set 0 as the latest, set 1 as
    // the one before.
    settings.captureIndex = 0;
    settings.octnodeCaptures[0] = {0x10};
    settings.octnodeCaptures[1] = {0x20, 0x30};
    // The latest capture (set 0) against the one before: armed for set 1.
    EXPECT_EQ(table.Debug("captureOctnodes", nullptr),
              "common nodes in last 2 captures (diff):  \nnodes added in diff:  +0000000000000010 \nnodes removed in "
              "diff:  -0000000000000020 -0000000000000030 \n");
    ASSERT_TRUE(settings.captureRequested);
    ASSERT_EQ(int64_t(settings.captureIndex), 1);
    const int32_t viewport[4] = {0, 0, 32, 32};
    // Filled again after the command, so that it can be seen which frame empties the armed set.
    settings.octnodeCaptures[1] = {0x50};
    ASSERT_EQ(table.RenderScene(viewport, 0, 0, 0, nullptr, 1, 1), 0);
    EXPECT_TRUE(settings.captureRequested) << "a frame without a camera leaves the capture armed";
    EXPECT_EQ(settings.octnodeCaptures[1].size(), 1u) << "and its set untouched";
    Camera3 camera;
    // The one thing the first frame lacked; with a camera the next frame takes the capture.
    ASSERT_EQ(table.SyncCamera(&camera, 0, 0, false), 0);
    ASSERT_EQ(table.RenderScene(viewport, 0, 0, 0, nullptr, 1, 1), 0);
    EXPECT_FALSE(settings.captureRequested) << "one frame fills one capture";
    EXPECT_TRUE(settings.octnodeCaptures[1].empty()) << "the armed set starts empty (an empty scene: no node drawn)";
    EXPECT_EQ(settings.octnodeCaptures[0].size(), 1u) << "the capture before it stays for the diff";
    // Unarmed, a frame leaves the sets alone.
    settings.octnodeCaptures[1] = {0x40};
    ASSERT_EQ(table.RenderScene(viewport, 0, 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(settings.octnodeCaptures[1].size(), 1u);
    // Both sets and the index go back to their empty state for the tests that follow.
    settings.octnodeCaptures[0].clear();
    settings.octnodeCaptures[1].clear();
    settings.captureIndex = 0;
}
