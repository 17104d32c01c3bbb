// A lit frame with shadows on the headless context: a box on a plane under
// one shadow-casting directional light, drawn through the geometry engine's
// culled drawing after the shadow step, read back and compared with the
// image computed here (the plane darkened where the box's shadow falls, as
// the light's direction projects the box onto it) and with its reviewed
// reference image.
#include "RenderFixture.h"

#include "geometryengine/GeometryEngine.h"
#include "gl/FrameBuffer.h"
#include "gl/GLScope.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ShaderProgram.h"
#include "renderengine/LightingEngine.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/ShadowMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <cmath>

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;
constexpr double kBoxHeight = 1.5;
const std::array<float, 4> kPlaneColour{0.6f, 0.6f, 0.6f, 1.0f};
const std::array<float, 4> kBoxColour{0.8f, 0.3f, 0.2f, 1.0f};

double WorldOf(int pixel) { return -4.0 + (pixel + 0.5) * 8.0 / kSize; }

class LitFrameTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        geometry = std::make_unique<GeometryEngine>(&systems);
        shadows = &engine->GetShadowMgr();
        RenderingCapabilities& caps = RenderingCapabilities::Instance();
        savedTargets = caps.offscreenTargets[kAllowShadows];
        caps.offscreenTargets[kAllowShadows] = true;  // shadow maps allowed
    }
    void TearDown() override
    {
        RenderingCapabilities::Instance().offscreenTargets[kAllowShadows] = savedTargets;
        lighting.reset();
        if (scene != nullptr)
            std::swap(scene->fSolidOctree, octree);  // the fixture's tree goes back to be emptied
        geometry.reset();
        RenderTest::TearDown();
    }
    // The plane and the box on it, in a scene of the geometry engine seen by
    // the top camera, lit by a sun shining from `toLight` (x, z).
    void MakeScene(double lightX, double lightZ, bool casts = true)
    {
        AddQuad(1, -4, -4, 4, 4, 0, kPlaneColour);
        AddBox(2, {-1, -1, 0}, {1, 1, kBoxHeight}, kBoxColour);
        Publish();
        geometry->fScenes[0] = std::make_unique<Scene>(&systems, 1, 2, 0);
        scene = geometry->fScenes[0].get();
        std::swap(scene->fSolidOctree, octree);
        PushTopCamera(kSize, kSize);
        camera.fNear = 1;
        camera.fFar = 20;
        camera.fCullingID = 1;
        camera.UpdateCombinedMatrix();
        UpdateFrustumPlanes(camera);
        geometry->fCameras = {camera};
        geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
        geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
        geometry->fSceneMin[2] = 0;
        geometry->fSceneMax[2] = kBoxHeight;

        lighting = std::make_unique<LightingEngine>(&systems);
        sun.fKind = LightRecord::kDirectional;
        sun.fEnabled = true;
        sun.fColors[0] = {1.0f, 1.0f, 1.0f, 1.0f};
        const double length = std::hypot(lightX, lightZ);
        sun.fPosition[0] = lightX / length;
        sun.fPosition[2] = lightZ / length;
        sun.fPosition[3] = 0;
        sun.fCastsShadows = casts ? 1 : 0;
        sun.fInstances.emplace(InstanceKey{}, InstanceMetaData{});
        // The ambient light the engine core always keeps (key 0 of its
        // lights): the sun is the second lit instance, which turns the
        // light-dependent programs on.
        ambient.fKind = LightRecord::kAmbient;
        ambient.fEnabled = true;
        ambient.fColors[0] = {0.3f, 0.3f, 0.3f, 1.0f};
        ambient.fInstances.emplace(InstanceKey{}, InstanceMetaData{});
        lighting->AddLight(&ambient);
        lighting->AddLight(&sun);
        lighting->SetShadowQuality(true, 1, false);
        shadows->fShadowMapSize = 256;
        shadows->fShadowOptions.fAutotuneMode = 3;  // the default splits
        ASSERT_TRUE(lighting->UpdateLights());
    }
    // One frame into the engine's own target: the shadow step, then the
    // culled drawing of the view camera.
    Image Frame()
    {
        const float clear[4] = {0, 0, 0, 1};
        engine->SetClearColor(clear);
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        // As the engine's frame: the shadow step decides the frame's targets.
        lighting->BeginShadowFrame();
        engine->BeginFrame(0, true);
        shadowModeDuringFrame = shadows->fShadowMode;
        glViewport(0, 0, kSize, kSize);
        // Every pass gives back the units it bound the maps on.
        const std::vector<std::vector<uint32_t>> units = engine->GetGLStateMgr()->fTextureUnits;
        geometry->CullAndDraw(geometry->fCameras, false);
        const std::vector<std::vector<uint32_t>>& after = engine->GetGLStateMgr()->fTextureUnits;
        EXPECT_EQ(after.size(), units.size());
        for (size_t unit = 0; unit < std::min(units.size(), after.size()); ++unit)
            EXPECT_EQ(after[unit].size(), units[unit].size()) << "texture unit " << unit;
        lighting->EndShadowFrame();
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    }

    std::unique_ptr<GeometryEngine> geometry;
    std::unique_ptr<LightingEngine> lighting;
    Scene* scene = nullptr;
    ShadowMgr* shadows = nullptr;
    LightRecord sun;
    LightRecord ambient;
    bool savedTargets = false;
    int32_t shadowModeDuringFrame = -1;
};

// Channel values of the lit programs for a face with normal +z under a sun
// whose direction makes `d` = N.L with it: ambient plus the sun, the latter
// left out in the shadow.
uint8_t Lit(float base, double ambient, double d, bool shadowed)
{
    const double value = base * (ambient + (shadowed ? 0.0 : d));
    return static_cast<uint8_t>(std::lround(std::min(1.0, value) * 255.0));
}

TEST_F(LitFrameTest, TheBoxCastsItsShadowOnThePlaneWhereTheLightProjectsIt)
{
    // The sun from +x, 45 degrees up: the box's shadow reaches its height
    // beyond its -x side.
    MakeScene(1, 1);
    const Image frame = Frame();
    WritePNG(frame, "lit-box-shadow");
    EXPECT_EQ(shadowModeDuringFrame, 1) << "the lit passes sampled the maps";
    EXPECT_TRUE(shadows->fAtlasTextures.empty()) << "the frame's end took the maps back";

    // The ambient the programs receive, read from the frame itself: a plane
    // pixel far in the shadow minus nothing of the sun.
    const double d = 1.0 / std::sqrt(2.0);
    const uint8_t* deep = frame.At(static_cast<int>((-1.75 + 4) / 8 * kSize), kSize / 2);
    const double ambient = deep[0] / 255.0 / kPlaneColour[0];
    EXPECT_GT(ambient, 0.05);
    EXPECT_LT(ambient, 0.5);

    Image expected(kSize, kSize);
    std::vector<uint8_t> mask(kSize * kSize, 1);
    int shadowPixels = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double wx = WorldOf(x), wy = WorldOf(y);
            const bool onBox = std::fabs(wx) < 1 && std::fabs(wy) < 1;
            // A plane point is shadowed when the ray towards the sun meets
            // the box: x from -1 - height to -1 within the box's y range.
            const bool shadowed = !onBox && wx > -1 - kBoxHeight && wx < -1 && std::fabs(wy) < 1;
            shadowPixels += shadowed;
            uint8_t* out = expected.At(x, y);
            const std::array<float, 4>& base = onBox ? kBoxColour : kPlaneColour;
            for (int c = 0; c < 3; ++c)
                out[c] = Lit(base[static_cast<size_t>(c)], ambient, d, shadowed);
            out[3] = 255;
            // Edges of the box and of the shadow (filtered over three texels
            // of the map) are left out.
            const double px = 8.0 / kSize;
            auto near = [&](double value, double edge) { return std::fabs(value - edge) < 2 * px; };
            const bool boxEdge = (near(wx, -1) || near(wx, 1)) && std::fabs(wy) < 1 + 2 * px;
            const bool boxEdgeY = (near(wy, -1) || near(wy, 1)) && wx > -1 - kBoxHeight - 2 * px && wx < 1 + 2 * px;
            const bool shadowEdge = near(wx, -1 - kBoxHeight) && std::fabs(wy) < 1 + 2 * px;
            if (boxEdge || boxEdgeY || shadowEdge)
                mask[static_cast<size_t>(y * kSize + x)] = 0;
        }
    EXPECT_EQ(shadowPixels, 12 * 16);
    EXPECT_TRUE(ImagesMatch(frame, expected, mask, "lit-box-shadow-computed", 3, 1.0));
    EXPECT_TRUE(MatchesReference(frame, "lit-box-shadow"));
}

TEST_F(LitFrameTest, ALightThatCastsNoShadowLeavesThePlaneLit)
{
    MakeScene(1, 1, false);
    const Image frame = Frame();
    EXPECT_EQ(shadowModeDuringFrame, 0) << "no caster: no shadow step";
    // Where the shadow fell, the plane is as bright as on the far side.
    const uint8_t* shade = frame.At(static_cast<int>((-1.75 + 4) / 8 * kSize), kSize / 2);
    const uint8_t* open = frame.At(static_cast<int>((2.5 + 4) / 8 * kSize), kSize / 2);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shade[c], open[c], 1) << c;
}

TEST_F(LitFrameTest, TheShadowUnitsFollowTheObjectUnitAndAreGivenBack)
{
    MakeScene(1, 1);
    GLStateMgr& states = *engine->GetGLStateMgr();
    engine->PushGLState(0, false);
    lighting->BeginShadowFrame();
    ASSERT_EQ(shadows->fShadowMode, 1);
    ASSERT_EQ(shadows->fAtlasTextures.size(), 1u);
    ShaderMgr& shaders = *engine->GetShaderMgr();
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(1, false);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    engine->SetActiveProgram(program);
    engine->PushCamera(&geometry->fCameras[0]);
    for (const bool inTexture : {false, true}) {
        shaders.SetShadowDataInTexture(inTexture);
        const int32_t object = engine->ReserveTextureUnits(1);
        ASSERT_GE(object, 0);
        shadows->ReserveShadowUnits(*engine);
        const int32_t atlasUnit = object + 1;
        EXPECT_EQ(shadows->fFirstAtlasUnit, atlasUnit) << "right after the units reserved before";
        if (inTexture) {
            EXPECT_EQ(shadows->fDataTextureUnits[0], atlasUnit + 1) << "directional";
            EXPECT_EQ(shadows->fDataTextureUnits[2], atlasUnit + 2) << "point";
            EXPECT_EQ(shadows->fDataTextureUnits[1], atlasUnit + 3) << "spot";
        } else {
            EXPECT_EQ(shadows->fDataTextureUnits[0], -1);
        }
        ASSERT_LT(static_cast<size_t>(atlasUnit + 1), states.fTextureUnits.size());
        const size_t depth = states.fTextureUnits[static_cast<size_t>(atlasUnit)].size();
        shadows->fShadowDataChanged = true;
        TextureUnitCompletion done = shadows->BindShadowUniforms(*engine);
        GLint bound = 0;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(atlasUnit));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), shadows->fAtlasTextures[0]->fGLName) << "the atlas on its unit";
        if (inTexture) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(atlasUnit + 1));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(static_cast<GLuint>(bound), shadows->fDataTextures[0]->fGLName);
            EXPECT_EQ(shadows->fDataTextures[0]->fWidth, 5) << "one record of five texels";
            EXPECT_FALSE(shadows->fShadowDataChanged);
        }
        glActiveTexture(GL_TEXTURE0);
        done();
        EXPECT_EQ(states.fTextureUnits[static_cast<size_t>(atlasUnit)].size(), depth) << "the unit given back";
    }
    shaders.SetShadowDataInTexture(false);
    engine->PopCamera();
    lighting->EndShadowFrame();
    engine->PopGLState(false);
}

// Binding a group's texture reserves the shadow units again, right after
// the units already in use.
TEST_F(LitFrameTest, BindingAGroupTextureReservesTheShadowUnitsAgain)
{
    MakeScene(1, 1);
    engine->PushGLState(0, false);
    lighting->BeginShadowFrame();
    ASSERT_EQ(shadows->fShadowMode, 1);
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(1, false);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    engine->SetActiveProgram(program);
    ASSERT_GE(engine->ReserveTextureUnits(1), 0);
    shadows->ReserveShadowUnits(*engine);
    const int32_t inUse = engine->TextureUnitsInUse();
    const int32_t shadowUnits = inUse - shadows->fFirstAtlasUnit;
    ASSERT_GT(shadowUnits, 0);
    TextureUnitCompletion done = engine->BindGroupTexture(nullptr, 0, 0, 0);
    EXPECT_EQ(shadows->fFirstAtlasUnit, inUse);
    EXPECT_EQ(engine->TextureUnitsInUse(), inUse + shadowUnits);
    done();
    lighting->EndShadowFrame();
    engine->PopGLState(false);
}

// The object pass binds the shadow maps anew for each program that takes
// shadows; a record that takes none between two such programs leaves every
// texture unit's stack as deep after the pass as before it.
TEST_F(LitFrameTest, TheObjectPassGivesBackTheShadowUnitsOfEveryProgramItBound)
{
    MakeScene(1, 1);
    std::vector<RenderableObject> records;
    for (auto& [id, object] : objects)
        for (auto& entry : object.fInstances)
            object.ForEachMesh([&](Mesh* mesh) {
                engine->QueueGeometry(*mesh, entry.second, 0x0001, &camera);
                return true;
            });
    for (auto& [key, list] : engine->fGeometryByKey)
        records.insert(records.end(), list.begin(), list.end());
    ASSERT_EQ(records.size(), 2u);
    Mesh& boxMesh = objects.at(2).fSolid[0];
    const RenderableObject& plane = records[0].fMesh == &boxMesh ? records[1] : records[0];
    const RenderableObject& box = records[0].fMesh == &boxMesh ? records[0] : records[1];
    boxMesh.fFlags |= 0x400;  // takes no shadows
    // Shadows, none, shadows again: three groups in key order.
    const std::map<int64_t, std::vector<RenderableObject>> groups = {{1, {plane}}, {2, {box}}, {3, {plane}}};
    engine->PushGLState(0, false);
    lighting->BeginShadowFrame();
    ASSERT_EQ(shadows->fShadowMode, 1);
    engine->fGeometryByKey = groups;
    const std::vector<std::vector<uint32_t>> units = engine->GetGLStateMgr()->fTextureUnits;
    EXPECT_TRUE(engine->RenderObjects_Forward());
    const std::vector<std::vector<uint32_t>>& after = engine->GetGLStateMgr()->fTextureUnits;
    ASSERT_EQ(after.size(), units.size());
    for (size_t unit = 0; unit < units.size(); ++unit)
        EXPECT_EQ(after[unit].size(), units[unit].size()) << "texture unit " << unit;
    boxMesh.fFlags &= ~0x400;
    engine->fGeometryByKey.clear();
    lighting->EndShadowFrame();
    engine->PopGLState(false);
}

// The shadow units follow the shadow mode: after the frame the mode stays
// and so do the shadow-data units, but the maps are given back and take no
// unit (the request for none is reported); a frame whose regeneration
// failed publishes nothing and leaves the lit passes their plain programs,
// with no shadow unit at all.
TEST_F(LitFrameTest, NoShadowUnitsAfterTheFrameNorInAFrameWhoseRegenerationFailed)
{
    MakeScene(1, 1);
    engine->PushGLState(0, false);
    ShaderMgr& shaders = *engine->GetShaderMgr();
    auto expectUnits = [&](const char* when, bool dataUnits) {
        shaders.SetShadowDataInTexture(true);  // the data textures take units too
        const int32_t object = engine->ReserveTextureUnits(1);
        LogCapture log;
        shadows->ReserveShadowUnits(*engine);
        EXPECT_EQ(log.Text().find("invalid function parameter") != std::string::npos, dataUnits) << when;
        EXPECT_EQ(shadows->fFirstAtlasUnit, -1) << when;
        const std::array<int32_t, 3> data =
            dataUnits ? std::array<int32_t, 3>{object + 1, object + 3, object + 2} : std::array<int32_t, 3>{-1, -1, -1};
        EXPECT_EQ(shadows->fDataTextureUnits, data) << when;
        EXPECT_EQ(engine->ReserveTextureUnits(1), object + (dataUnits ? 4 : 1)) << when;
        shaders.SetShadowDataInTexture(false);
    };
    lighting->BeginShadowFrame();
    ASSERT_EQ(shadows->fAutotuneState, 1);
    lighting->EndShadowFrame();
    ASSERT_EQ(shadows->fAutotuneState, 0);
    ASSERT_EQ(shadows->fShadowMode, 1);
    ASSERT_TRUE(shadows->fAtlasTextures.empty());
    expectUnits("after the frame", true);

    std::unique_ptr<FrameBuffer> target;
    std::swap(target, shadows->fShadowFBO);  // the next generation has nowhere to draw
    shadows->fForceRegen = true;
    lighting->BeginShadowFrame();
    EXPECT_EQ(shadows->fAutotuneState, 0);
    EXPECT_EQ(shadows->fShadowMode, 0) << "the plain programs";
    EXPECT_TRUE(shadows->fAtlasTextures.empty());
    expectUnits("in the failed frame", false);
    lighting->EndShadowFrame();
    std::swap(target, shadows->fShadowFBO);
    engine->PopGLState(false);
}

// The lit programs get the light directions in eye space: turned by the top
// camera's view (its move leaves a direction as it is), and as they are when
// no camera is pushed.
TEST_F(LitFrameTest, LightDirectionsGoIntoEyeSpaceAndStayAsTheyAreWithoutACamera)
{
    MakeScene(1, 2);
    ASSERT_TRUE(engine->fFixedLightingEnabled);
    engine->CheckFrameLights();  // the lit programs, made for the scene's light
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(0, false);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    engine->SetActiveProgram(program);
    const GLint location = glGetUniformLocation(program->fProgramID, "u_DirLightPositions");
    ASSERT_GE(location, 0);
    const double x = 1 / std::sqrt(5.0), z = 2 / std::sqrt(5.0);
    // A quarter turn about x (y to z), then a move.
    Camera turned = camera;
    const double view[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 3, 4, -5, 1};
    std::copy(view, view + 16, turned.fViewMatrix);
    struct Case {
        const char* what;
        Camera* camera;
        std::array<double, 4> expected;
    };
    const Case cases[] = {
        {"no camera", nullptr, {x, 0, z, 0}},
        {"the turned camera", &turned, {x, -z, 0, 0}},
        {"the top camera (moved only)", &camera, {x, 0, z, 0}},
    };
    engine->PopCamera();  // the fixture's top camera
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.camera != nullptr)
            engine->PushCamera(c.camera);
        float uploaded[4] = {-9, -9, -9, -9};
        glUniform4f(location, -9, -9, -9, -9);
        engine->SetLightUniforms();
        glGetUniformfv(program->fProgramID, location, uploaded);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(uploaded[i], c.expected[static_cast<size_t>(i)], 1e-6) << i;
        if (c.camera != nullptr)
            engine->PopCamera();
    }
    engine->PushCamera(&camera);  // the fixture pops it
    engine->SetActiveProgram(nullptr);
}

// A point set's attenuations reach the program only while the set has
// lights, one for each light it counts.
TEST_F(LitFrameTest, PointAttenuationsFollowTheSetsLightCount)
{
    MakeScene(1, 2);
    ASSERT_TRUE(engine->fFixedLightingEnabled);
    const LightList* points = engine->fPointList;
    LightList two;  // the programs made for two point lights
    two.fCount = 2;
    two.fPositions.assign(2, {0, 0, 1, 1});
    two.fColors.assign(2, {1, 1, 1, 1});
    two.fAttenuations = {1, 1};
    engine->fPointList = &two;
    engine->CheckFrameLights();
    std::shared_ptr<ShaderProgram> program = engine->SelectForwardProgram(0, false);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Bind());
    engine->SetActiveProgram(program);
    const GLint first = glGetUniformLocation(program->fProgramID, "u_PointLightAttenuation[0]");
    const GLint second = glGetUniformLocation(program->fProgramID, "u_PointLightAttenuation[1]");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    struct Case {
        int64_t count;
        float first, second;  // what the program holds after the upload
    };
    const Case cases[] = {{0, -9, -9}, {1, 0.5f, -9}, {2, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        LightList set;
        set.fCount = c.count;
        set.fPositions.assign(static_cast<size_t>(c.count), {0, 0, 1, 1});
        set.fColors.assign(static_cast<size_t>(c.count), {1, 1, 1, 1});
        set.fAttenuations = {0.5f, 0.25f};
        engine->fPointList = &set;
        glUniform1f(first, -9);
        glUniform1f(second, -9);
        engine->SetLightUniforms();
        float held[2] = {0, 0};
        glGetUniformfv(program->fProgramID, first, &held[0]);
        glGetUniformfv(program->fProgramID, second, &held[1]);
        EXPECT_EQ(held[0], c.first) << c.count << " lights";
        EXPECT_EQ(held[1], c.second) << c.count << " lights";
    }
    engine->fPointList = points;
    engine->SetActiveProgram(nullptr);
}

TEST_F(LitFrameTest, EyeToShadowReferenceTakesTheEyeBackToTheViewOfTheRegeneration)
{
    MakeScene(1, 1);
    double matrix[16];
    shadows->EyeToShadowReference(&geometry->fCameras[0], matrix);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0 : 0.0) << "shadows off: identity " << i;
    engine->PushGLState(0, false);
    lighting->BeginShadowFrame();
    // The camera turned a quarter about the view axis and moved since the
    // maps were made: a world point seen from the new eye lands where the
    // view of the regeneration saw it.
    Camera moved = geometry->fCameras[0];
    const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, -3, -12, 1};
    std::copy(turned, turned + 16, moved.fViewMatrix);
    shadows->fRegenView[12] = 1;
    shadows->EyeToShadowReference(&moved, matrix);
    const double world[4] = {2, 3, 1, 1};
    double eye[4], out[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = turned[r] * world[0] + turned[4 + r] * world[1] + turned[8 + r] * world[2] + turned[12 + r];
    for (int r = 0; r < 4; ++r)
        out[r] = matrix[r] * eye[0] + matrix[4 + r] * eye[1] + matrix[8 + r] * eye[2] + matrix[12 + r] * eye[3];
    // The regeneration's view (taken as one moved aside by 1) moved the
    // world down by 10 and aside.
    EXPECT_NEAR(out[0], 3, 1e-12);
    EXPECT_NEAR(out[1], 3, 1e-12);
    EXPECT_NEAR(out[2], -9, 1e-12);
    EXPECT_NEAR(out[3], 1, 1e-12);
    lighting->EndShadowFrame();
    engine->PopGLState(false);
}

TEST_F(LitFrameTest, TheAutotuneTargetIsReadBackWithoutWaitingAndTunesTheNextSplits)
{
    MakeScene(1, 1);
    shadows->fShadowOptions.fAutotuneMode = 1;  // autotuned splits, not blended
    Frame();
    // The second frame's targets include the autotune target: shadows are on.
    Frame();
    ImageTexture* target = shadows->fAutotuneTexture;
    ASSERT_NE(target, nullptr);
    ASSERT_NE(shadows->fAutotunePBO, 0u);
    ASSERT_EQ(target->fWidth, kSize);
    // What the lit passes write there: pixel index and window depth of the
    // nearest and the farthest shadowed fragment. Two texels: pixel 0 at
    // depth 0.25 and the last pixel at depth 0.75.
    std::vector<float> texels(static_cast<size_t>(kSize * kSize * 4), 0.0f);
    const float last = static_cast<float>(kSize * kSize - 1);
    const float first[4] = {0, 0.25f, 0, 0.25f}, end[4] = {last, 0.75f, last, 0.75f};
    std::copy(first, first + 4, texels.begin());
    std::copy(end, end + 4, texels.end() - 4);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, target->fGLName);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // As a lit pass that wrote the target leaves it.
    shadows->fAutotunePBOFilled = true;
    ASSERT_TRUE(shadows->ReadAutotuneAsync());
    // The top camera's orthographic depth runs from 1 to 20: window depths
    // 0.25 and 0.75 lie 5.75 and 15.25 in front of the eye.
    double inverse[16];
    ASSERT_TRUE(InvertMatrix(geometry->fCameras[0].fProjectionMatrix, inverse));
    double time = 0, nearest[3], farthest[3];
    ASSERT_TRUE(shadows->GetAutotuneShadowData(inverse, time, nearest, farthest));
    EXPECT_NEAR(nearest[2], -5.75, 1e-4);
    EXPECT_NEAR(farthest[2], -15.25, 1e-4);
    EXPECT_NEAR(nearest[0], -4 + 4.0 / kSize, 1e-4) << "pixel 0's centre";
    EXPECT_NEAR(farthest[1], 4 - 4.0 / kSize, 1e-4) << "the last pixel's centre";
    // The frame's end starts the same read: the next splits are tuned to
    // what the lit passes wrote.
    shadows->fSplitNear = 1;
    shadows->fSplitFar = 20;
    shadows->ComputeSplits(time);
    ASSERT_EQ(shadows->fSplits.size(), 2u);
    EXPECT_GT(shadows->fSplits[0], 0.0) << "autotuned: not the default split at the near plane";
}

// With the ground plane on, the lit passes take no shadows; the ground
// plane just under the scene takes them, drawn grey only where shadowed.
TEST_F(LitFrameTest, TheAutotuneTargetIsUnfilteredFloatAndARemadeOneLeavesNothingToReadBack)
{
    MakeScene(1, 1);
    Frame();
    Frame();
    ImageTexture* target = shadows->fAutotuneTexture;
    ASSERT_NE(target, nullptr);
    const uint32_t buffer = shadows->fAutotunePBO;
    ASSERT_NE(buffer, 0u);
    GLint size = 0;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glGetBufferParameteriv(GL_PIXEL_PACK_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    EXPECT_EQ(size, kSize * kSize * 16) << "four floats a pixel";
    // Four float channels, never filtered.
    EXPECT_EQ(target->fInternalFormat, 12);
    EXPECT_EQ(static_cast<int>(target->fFormat), 2);
    GLint filters[2] = {0, 0};
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, target->fGLName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filters[0]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filters[1]);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    EXPECT_EQ(filters[0], GL_NEAREST);
    EXPECT_EQ(filters[1], GL_NEAREST);
    EXPECT_EQ(internal, GL_RGBA32F);
    // GL lost the texture after its contents were read into the buffer.
    shadows->fAutotunePBOFilled = true;
    GLuint lost = target->fGLName;
    glDeleteTextures(1, &lost);
    shadows->fAutotuneState = 1;  // as in a frame whose lit passes write it
    engine->CreatePBO();
    shadows->fAutotuneState = 0;
    ASSERT_NE(shadows->fAutotuneTexture, nullptr);
    EXPECT_EQ(glIsTexture(shadows->fAutotuneTexture->fGLName), GL_TRUE) << "made again";
    EXPECT_FALSE(shadows->fAutotunePBOFilled) << "the buffer holds the lost texture's pixels";
    EXPECT_EQ(shadows->fAutotunePBO, buffer) << "the buffer itself is kept";
    double inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double time = 0, nearest[3], farthest[3];
    EXPECT_FALSE(shadows->GetAutotuneShadowData(inverse, time, nearest, farthest));

    // A buffer of its own: the size asked, no report.
    LogCapture log;
    uint32_t other = engine->CreatePBO(64);
    ASSERT_NE(other, 0u);
    GLint bound = -1;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "unbound afterwards";
    glBindBuffer(GL_PIXEL_PACK_BUFFER, other);
    glGetBufferParameteriv(GL_PIXEL_PACK_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    EXPECT_EQ(size, 64);
    glDeleteBuffers(1, &other);
    EXPECT_EQ(log.Text().find("failed to allocate a PBO"), std::string::npos);
}

TEST_F(LitFrameTest, TheGroundPlaneShowsTheShadowTheBoxCastsOnIt)
{
    MakeScene(1, 1);
    lighting->SetShadowQuality(true, 1, true);
    shadows->fShadowMapSize = 256;
    // Only the box: the plane of the scene is dropped from its tree.
    GraphicObject& plane = objects.at(1);
    InstanceMetaData& planeInstance = plane.fInstances.begin()->second;
    Mesh& planeMesh = plane.fSolid.front();
    OctNode* node = static_cast<OctNode*>(planeInstance.RenderData(planeMesh)->fOctNode);
    ASSERT_NE(node, nullptr);
    node->RemoveMesh(planeMesh, planeInstance);
    engine->RemoveMeshFromAllBatches(planeMesh, planeInstance, true);
    planeInstance.RenderData(planeMesh)->fOctNode = nullptr;

    const float clear[4] = {0, 0, 0, 1};
    engine->SetClearColor(clear);
    engine->SetClientFBO(0, 0, 0, kSize, kSize);
    engine->PushGLState(0, false);
    // The shadow step comes before the frame's targets, as in a frame.
    lighting->BeginShadowFrame();
    engine->BeginFrame(0, true);
    EXPECT_EQ(shadows->fShadowMode, 0) << "the lit passes take no shadows";
    ASSERT_FALSE(shadows->fGroundPlane.fSolid.empty());
    EXPECT_NEAR(shadows->fGroundPlaneCenter[2], -0.001 * kBoxHeight, 1e-12) << "just under the scene";
    EXPECT_EQ(shadows->fGroundPlaneRef, &shadows->fGroundPlane) << "published once queued";
    EXPECT_EQ(shadows->fGroundPlaneInstanceRef, &shadows->fGroundPlaneInstance);
    glViewport(0, 0, kSize, kSize);
    geometry->CullAndDraw(geometry->fCameras, false);
    engine->PushCamera(&geometry->fCameras[0]);
    // The pass is one group of the call stream, its GL calls inside it.
    GL::frameStats = GL::FrameStats{};
    GL::logGLCalls = true;
    // The pass leaves the shadow mode off and the frame's autotune request
    // as it found it.
    shadows->fAutotuneState = 1;
    EXPECT_TRUE(engine->RenderGroundShadows());
    GL::logGLCalls = false;
    Mesh& ground = shadows->fGroundPlane.fSolid.front();
    EXPECT_EQ(shadows->fGroundPlaneInstance.RenderData(ground)->GetCameraDetailLevel(geometry->fCameras[0].fCameraID),
              static_cast<int64_t>(ground.fDetailLevels.size() - 1))
        << "the ground is drawn at its coarsest level for the camera";
    const std::vector<GL::CallStreamEntry> stream = GL::frameStats.callStream;
    GL::frameStats = GL::FrameStats{};
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(stream.front().name, "Group Ground Shadows");
    EXPECT_EQ(stream.front().depth, 1);
    EXPECT_GT(stream.size(), 1u) << "the pass drew";
    EXPECT_TRUE(std::all_of(stream.begin() + 1, stream.end(), [](const GL::CallStreamEntry& e) { return e.depth == 2; }));
    engine->PopCamera();
    EXPECT_EQ(shadows->fShadowMode, 0);
    EXPECT_EQ(shadows->fAutotuneState, 1) << "the ground-shadow pass does not take the autotune request back";
    shadows->fAutotuneState = 0;
    lighting->EndShadowFrame();
    engine->PopGLState(false);
    engine->BindOutputFrameBuffer(false);
    const Image frame = ReadFramebuffer(engine->OwnFrameBuffer()->fFBOID, kSize, kSize);
    WritePNG(frame, "ground-shadow");

    int grey = 0, wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double wx = WorldOf(x), wy = WorldOf(y);
            const double px = 8.0 / kSize;
            if (std::fabs(std::fabs(wx) - 1) < 2 * px || std::fabs(std::fabs(wy) - 1) < 2 * px ||
                std::fabs(wx + 1 + kBoxHeight) < 2 * px)
                continue;  // edges
            const bool onBox = std::fabs(wx) < 1 && std::fabs(wy) < 1;
            const bool shadowed = !onBox && wx > -1 - kBoxHeight && wx < -1 && std::fabs(wy) < 1;
            const uint8_t* pixel = frame.At(x, y);
            if (onBox)
                continue;
            const uint8_t expected = shadowed ? 51 : 0;  // grey 0.2 where shadowed, else the clear colour
            grey += shadowed;
            wrong += std::abs(pixel[0] - expected) > 2 || std::abs(pixel[1] - expected) > 2;
        }
    EXPECT_EQ(grey, 8 * 12) << "the shadow's inner pixels";
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(frame.At(kSize / 2, kSize / 2)[0], 100) << "the box is drawn lit";
    lighting->SetShadowQuality(false, 1, false);
    lighting->BeginShadowFrame();
    EXPECT_TRUE(shadows->fGroundBatches.empty()) << "shadows off: the ground plane leaves its batches";
    EXPECT_EQ(shadows->fGroundPlaneRef, nullptr);
    EXPECT_EQ(shadows->fGroundPlaneInstanceRef, nullptr);
}

}  // namespace

TEST_F(LitFrameTest, AGeometryEngineFrameAfterTheShadowStepHasItsLitPassesWriteTheAutotuneTarget)
{
    MakeScene(1, 1);
    shadows->fShadowOptions.fAutotuneMode = 1;
    int32_t stateDuringFrame = -1;
    // As the graphics engine's frame: the shadow step, then the geometry
    // engine's frame, which begins with the frame's targets.
    auto frame = [&]() {
        const float clear[4] = {0, 0, 0, 1};
        engine->SetClearColor(clear);
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0x0001, false);
        lighting->BeginShadowFrame();
        stateDuringFrame = shadows->fAutotuneState;
        int64_t indices = 0;
        EXPECT_TRUE(geometry->RenderScene(0x0001, false, indices));
        lighting->EndShadowFrame();
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
    };
    // The first frame makes the targets (shadows are on from its step on).
    frame();
    frame();
    EXPECT_EQ(stateDuringFrame, 1) << "the shadow step asks the lit passes for autotune records";
    ASSERT_NE(shadows->fAutotuneTexture, nullptr);
    EXPECT_EQ(shadows->fAutotuneState, 0) << "the frame's end takes the request back";
    // What the lit passes wrote: records where the plane and the box are.
    std::vector<float> texels(static_cast<size_t>(kSize * kSize * 4), -1.0f);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           shadows->fAutotuneTexture->fGLName, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, texels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    size_t written = 0;
    for (size_t i = 0; i < texels.size(); i += 4)
        written += (texels[i] != 0.0f || texels[i + 1] != 0.0f || texels[i + 3] != 0.0f) ? 1 : 0;
    EXPECT_GT(written, 0u) << "the lit passes wrote the cleared target";
    EXPECT_TRUE(shadows->fAutotunePBOFilled) << "and the frame's end read it back";
}
