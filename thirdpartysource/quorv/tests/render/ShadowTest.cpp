// Shadow maps on the headless context: split positions, the regeneration
// delay, light frusta, the skyline packing of tiles into atlases, and the
// depth a directional light's tile holds after the shadow pass drew a plane
// and a box through the octree's culled drawing, read back and compared with
// the depth computed here from the split and the light's orthographic range.
#include "RenderFixture.h"

#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "geometryengine/Batch.h"
#include "geometryengine/GeometryEngine.h"
#include "graphicsengine/Material.h"
#include "gl/FrameBuffer.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "renderengine/LightingEngine.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/ShadowMgr.h"

#include <cfloat>
#include <cmath>

using namespace Quorv;
using namespace QuorvTest;

namespace {

double gNow = 0;
double TestClock()
{
    return gNow;
}

class ShadowTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        geometry = std::make_unique<GeometryEngine>(&systems);
        shadows = &engine->GetShadowMgr();
        shadows->fClock = &TestClock;
        gNow = 0;
    }
    void TearDown() override
    {
        if (scene != nullptr)
            std::swap(scene->fSolidOctree, octree);  // the fixture's tree goes back to be emptied
        geometry.reset();
        RenderTest::TearDown();
    }
    // The fixture's objects filed and batched, then handed to a scene of the
    // geometry engine; the top camera is the view camera.
    void MakeScene()
    {
        Publish();
        geometry->fScenes[0] = std::make_unique<Scene>(&systems, 1, 2, 0);
        scene = geometry->fScenes[0].get();
        std::swap(scene->fSolidOctree, octree);
        PushTopCamera(64, 64);
        camera.fNear = 1;
        camera.fFar = 20;
        camera.fCullingID = 1;
        camera.UpdateCombinedMatrix();
        UpdateFrustumPlanes(camera);
        geometry->fCameras = {camera};
    }
    void DirectionalLight(double x, double y, double z)
    {
        lights.fCount = 1;
        lights.fPositions = {{x, y, z, 0}};
        lights.fCastsShadows = {1};
        lights.fCutoffs = {M_PI / 4};
        lights.fDirections = {{-x, -y, -z}};
        shadows->fDirList = &lights;
    }
    // The depth values of an atlas, row 0 at the bottom.
    std::vector<float> ReadDepth(ImageTexture& atlas)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, atlas.fGLName, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        std::vector<float> depth(static_cast<size_t>(atlas.fWidth * atlas.fHeight));
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, atlas.fWidth, atlas.fHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return depth;
    }

    std::unique_ptr<GeometryEngine> geometry;
    Scene* scene = nullptr;
    ShadowMgr* shadows = nullptr;
    LightList lights;
};

TEST_F(ShadowTest, DefaultSplitsAreExponentialFromNearToFar)
{
    double time = 0;
    shadows->ComputeSplits(time);
    ASSERT_EQ(shadows->fSplits.size(), 3u);
    EXPECT_DOUBLE_EQ(shadows->fSplits[0], 0.0);
    EXPECT_NEAR(shadows->fSplits[1], std::sqrt(2.0) - 1, 1e-12);
    EXPECT_DOUBLE_EQ(shadows->fSplits[2], 1.0);
    shadows->fNumSubViewFrustums = 4;
    shadows->ComputeSplits(time);
    ASSERT_EQ(shadows->fSplits.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(shadows->fSplits[static_cast<size_t>(i)], std::pow(2.0, i / 4.0) - 1, 1e-12) << i;
}

// The engine's manager was built before any geometry engine: it holds no
// cameras. One built beside a geometry engine takes the engine's camera list
// and starts from the record's counts and an empty ground-plane map.
TEST_F(ShadowTest, AManagerBuiltBesideAGeometryEngineTakesItsCameras)
{
    EXPECT_EQ(shadows->fCameras, nullptr);
    ShadowMgr fresh(&systems);
    EXPECT_EQ(fresh.fCameras, &geometry->GetCameras());
    EXPECT_NE(fresh.fCameraID, ~uint64_t(0));
    EXPECT_EQ(fresh.fNumSubViewFrustums, 2);
    EXPECT_EQ(fresh.fShadowMapSize, 1024);
    EXPECT_EQ(fresh.fThirdCount, 1);
    EXPECT_EQ(fresh.fFourthCount, 3);
    EXPECT_TRUE(fresh.fGroundPlaneKeys.empty());
    EXPECT_EQ(fresh.fNextRegenTime, 0.0);
    EXPECT_FALSE(fresh.fForceRegen);
    // Its ground-plane object starts with an identity transform, an empty
    // box at the lowest double and no instances.
    const GraphicObject& ground = fresh.fGroundPlane;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ground.fTransform[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ground.fCenter[i], 0.0);
        EXPECT_EQ(ground.fHalfSize[i], -DBL_MAX);
        EXPECT_EQ(ground.fSize[i], -DBL_MAX);
    }
    EXPECT_TRUE(ground.fInstances.empty());
    EXPECT_EQ(fresh.fGroundPlaneInstance.fOpacity, 1.0);

    // Without the framebuffer path there is no shadow framebuffer.
    int32_t& advanced = RenderingCapabilities::Instance().advancedRendering;
    const int32_t was = advanced;
    advanced = 0;
    {
        ShadowMgr basic(&systems);
        EXPECT_EQ(basic.fShadowFBO, nullptr);
    }
    advanced = was;
}

double ExhaustedClock()
{
    throw std::bad_alloc();
}

TEST_F(ShadowTest, AFreshManagerHasNoUnitsReservedAndAFailedAllocationIsTheMemoryException)
{
    EXPECT_EQ(shadows->fDataTextureUnits, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(shadows->fFirstAtlasUnit, -1);
    EXPECT_EQ(shadows->fGroundPlaneRef, nullptr);
    EXPECT_EQ(shadows->fGroundPlaneInstanceRef, nullptr);
    MakeScene();
    DirectionalLight(0, 0, 1);
    // Memory runs out in the middle of the step.
    shadows->fClock = &ExhaustedClock;
    try {
        shadows->BeginShadows();
        ADD_FAILURE() << "no exception";
    } catch (const Quorv_MemoryException& e) {
        EXPECT_NE(std::string(e.what()).find("ShadowMaps.cpp"), std::string::npos) << e.what();
    } catch (...) {
        ADD_FAILURE() << "not the memory exception";
    }
    shadows->fClock = &TestClock;
}

TEST_F(ShadowTest, TheReadBackTimeHoldsTheClockOnEntryWhenThereIsNothingToRead)
{
    MakeScene();
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double nearest[3], farthest[3];
    gNow = 12.5;
    double time = -1;
    EXPECT_FALSE(shadows->GetAutotuneShadowData(identity, time, nearest, farthest));
    EXPECT_EQ(time, 12.5);
    gNow = 20.25;
    shadows->fShadowOptions.fAutotuneMode = 0;
    shadows->ComputeSplits(time);
    EXPECT_EQ(time, 20.25);
    EXPECT_NEAR(shadows->fSplits[1], std::sqrt(2.0) - 1, 1e-12) << "the default splits";
}

TEST_F(ShadowTest, AutotunedSplitsSpanTheShadowedDepthsWithAMargin)
{
    MakeScene();
    shadows->fShadowOptions.fAutotuneMode = 1;
    shadows->fSplitNear = 1;
    shadows->fSplitFar = 21;
    // Shadowed pixels from 5 to 9 units in front of the eye: t from 0.2 to 0.4.
    const double nearest[3] = {0, 0, -5}, farthest[3] = {0, 0, -9};
    shadows->AutotuneSplits(nearest, farthest);
    const double pad = 0.1 * 0.2;
    const double lo = 0.2 - 1.0 / 255 - pad, hi = 0.4 + 1.0 / 255 + pad;
    ASSERT_EQ(shadows->fSplits.size(), 3u);
    EXPECT_NEAR(shadows->fSplits[0], lo, 1e-9);
    EXPECT_NEAR(shadows->fSplits[1], (std::sqrt(2.0) - 1) * (hi - lo) + lo, 1e-9);
    EXPECT_NEAR(shadows->fSplits[2], hi, 1e-9);
    // The extreme points are kept in world space: the eye is at z = 10 looking down.
    EXPECT_NEAR(shadows->fNearPoint[2], 5.0f, 1e-5);
    EXPECT_NEAR(shadows->fFarPoint[2], 1.0f, 1e-5);
    EXPECT_EQ(shadows->fSplitFar, 20.0f) << "the camera's range from now on";

    // Nearest beyond the stored range: the whole range before the margin.
    shadows->fSplitNear = 1;
    shadows->fSplitFar = 2;
    const double beyond[3] = {0, 0, -50};
    shadows->AutotuneSplits(beyond, beyond);
    EXPECT_DOUBLE_EQ(shadows->fSplits[0], 0.0);
    EXPECT_DOUBLE_EQ(shadows->fSplits[2], 1.0);
}

TEST_F(ShadowTest, DelayedRegenerationHalvesTheDelayOnFastFramesWithinItsBounds)
{
    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    MakeScene();
    geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
    geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
    geometry->fSceneMax[2] = 1;
    DirectionalLight(0, 0, 1);
    shadows->fShadowMapSize = 64;
    shadows->fShadowOptions.fDelayedRegeneration = true;
    shadows->fShadowOptions.fAutotuneMode = 3;
    struct Step {
        double now;
        double frameTime;
        bool regenerates;
        double delay;
    };
    // Exactly 1/60 s counts as fast: the delay halves; slower frames double it.
    const Step steps[] = {{0.0, 1.0 / 60.0, true, 0.15},  {0.1, 1.0 / 60.0, false, 0.15},
                          {0.15, 0.02, true, 0.3},        {0.2, 0.02, false, 0.3},
                          {0.45, 0.5, true, 0.6},         {1.05, 0.5, true, 1.2},
                          {2.25, 0.5, true, 2.4},         {4.65, 0.5, true, 3.0}};
    for (const Step& step : steps) {
        gNow = step.now;
        shadows->fShadowOptions.fFrameTime = step.frameTime;
        shadows->fShadowDataChanged = false;
        EXPECT_FALSE(shadows->BeginShadows()) << step.now;
        EXPECT_EQ(shadows->fShadowDataChanged, step.regenerates) << step.now;
        EXPECT_NEAR(shadows->fShadowMapRegenDelay, step.delay, 1e-12) << step.now;
        shadows->EndShadows();
    }
    // A forced regeneration comes through the delay once.
    gNow = 4.7;
    shadows->fForceRegen = true;
    shadows->fShadowDataChanged = false;
    shadows->BeginShadows();
    EXPECT_TRUE(shadows->fShadowDataChanged);
    EXPECT_FALSE(shadows->fForceRegen);
    // Fast frames never take the delay below 1e-5 s.
    shadows->fShadowMapRegenDelay = 1.5e-5;
    gNow = 100;
    shadows->fShadowOptions.fFrameTime = 0.001;
    shadows->BeginShadows();
    EXPECT_EQ(shadows->fShadowMapRegenDelay, 1e-5);
}

// Frames inside the delay neither regenerate nor ask for the autotune
// read-back: the request of the last refresh ends with its frame.
TEST_F(ShadowTest, TheAutotuneIsReadBackOnlyAfterTheFramesThatRefreshIt)
{
    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    MakeScene();
    geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
    geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
    geometry->fSceneMax[2] = 1;
    DirectionalLight(0, 0, 1);
    shadows->fShadowMapSize = 64;
    shadows->fShadowOptions.fDelayedRegeneration = true;
    shadows->fShadowOptions.fAutotuneMode = 1;
    shadows->fShadowOptions.fFrameTime = 1.0 / 60.0;
    struct Step {
        double now;
        bool refresh;
        double delay;
    };
    const Step steps[] = {{0.0, true, 0.15}, {0.1, false, 0.15}, {0.12, false, 0.15}, {0.2, true, 0.075}};
    for (const Step& step : steps) {
        gNow = step.now;
        engine->PushGLState(0, false);
        EXPECT_FALSE(shadows->BeginShadows()) << step.now;
        engine->PopGLState(false);
        EXPECT_EQ(shadows->fAutotuneRefresh, step.refresh) << step.now;
        EXPECT_NEAR(shadows->fShadowMapRegenDelay, step.delay, 1e-12) << step.now;
        shadows->EndShadows();
        EXPECT_FALSE(shadows->fAutotuneRefresh) << step.now << ": the frame's read-back has started";
    }
}

// A directional light's depth range starts at the corner of the scene's box
// nearest the light, however high above the view it is: each of the box's
// corners lands in front of the light's near plane, the nearest on it. The
// boxes are wider in x than in y and taller than either, so that a corner
// with a coordinate taken from another axis lands elsewhere.
TEST_F(ShadowTest, TheDirectionalRangeStartsAtTheSceneBoxCornerNearestTheLight)
{
    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    MakeScene();
    shadows->fShadowMapSize = 64;
    shadows->fShadowOptions.fAutotuneMode = 3;
    struct Case {
        const char* what;
        std::array<double, 3> lo, hi;
        std::array<double, 3> toLight;
        bool groundPlane;
    };
    const Case cases[] = {
        {"towards +x +y", {-4, -1, 0}, {4, 3, 15}, {1, 1, 1}, false},
        {"towards +x -y", {-4, -1, 0}, {4, 3, 15}, {1, -1, 1}, false},
        {"towards -x +y", {-4, -1, 0}, {4, 3, 15}, {-1, 1, 1}, false},
        {"towards -x -y", {-4, -1, 0}, {4, 3, 15}, {-1, -1, 1}, false},
        {"ground plane, towards +x +y", {-4, -1, 0}, {4, 3, 15}, {1, 1, 1}, true},
        {"ground plane, towards -x -y", {-4, -1, 0}, {4, 3, 15}, {-1, -1, 1}, true},
        {"ground plane, towards +x -y", {-4, -1, 0}, {4, 3, 15}, {1, -1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::copy(c.lo.begin(), c.lo.end(), geometry->fSceneMin);
        std::copy(c.hi.begin(), c.hi.end(), geometry->fSceneMax);
        DirectionalLight(c.toLight[0], c.toLight[1], c.toLight[2]);
        shadows->fUseGroundPlane = c.groundPlane;
        engine->PushGLState(0, false);
        ASSERT_FALSE(shadows->BeginShadows());
        engine->PopGLState(false);
        // The ground plane widens the box by half its larger side on every
        // side in x and y (here 4): -8 to 8 and -5 to 7.
        const double grow = c.groundPlane ? 0.5 * std::max(c.hi[0] - c.lo[0], c.hi[1] - c.lo[1]) : 0.0;
        std::vector<std::array<double, 4>> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back({(i & 1) ? c.hi[0] + grow : c.lo[0] - grow, (i & 2) ? c.hi[1] + grow : c.lo[1] - grow,
                               (i & 4) ? c.hi[2] : c.lo[2], 1});
        size_t nearest = 0;
        auto towards = [&](const std::array<double, 4>& p) {
            return p[0] * c.toLight[0] + p[1] * c.toLight[1] + p[2] * c.toLight[2];
        };
        for (size_t i = 1; i < corners.size(); ++i)
            if (towards(corners[i]) > towards(corners[nearest]))
                nearest = i;
        ASSERT_EQ(shadows->fSubViewFrustums.size(), 2u);
        for (size_t s = 0; s < 2; ++s) {
            const LightShadowFrusta& light = shadows->fSubViewFrustums[s].fLights.at(0);
            ASSERT_EQ(light.fViewProj.size(), 1u);
            const Matrix4& m = light.fViewProj[0];
            auto depth = [&](const std::array<double, 4>& p) {
                return m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];  // orthographic: w is 1
            };
            EXPECT_NEAR(depth(corners[nearest]), -1.0, 1e-9) << "sub-view " << s;
            for (size_t i = 0; i < corners.size(); ++i)
                EXPECT_GE(depth(corners[i]), -1.0 - 1e-9) << "sub-view " << s << " corner " << i;
        }
        shadows->EndShadows();
    }
    shadows->fUseGroundPlane = false;
}

TEST_F(ShadowTest, TilesFillAnAtlasRowByRowAndTheSeventeenthStartsTheNext)
{
    shadows->fMaxTextureSize = 256;
    std::vector<SubViewFrustum> frusta(1);
    frusta[0].fLights.resize(17);
    for (LightShadowFrusta& light : frusta[0].fLights)
        light.fFrustumCount = 1;
    ASSERT_EQ(shadows->AllocateShadowAtlases(frusta, 64), 0);
    for (int i = 0; i < 16; ++i) {
        const AtlasSlot& slot = frusta[0].fLights[static_cast<size_t>(i)].fSlots.at(0);
        EXPECT_EQ(slot.fAtlas, 0) << i;
        EXPECT_EQ(slot.fX, 64 * (i % 4)) << i;
        EXPECT_EQ(slot.fY, 64 * (i / 4)) << i;
        EXPECT_FLOAT_EQ(slot.fU, 0.25f * static_cast<float>(i % 4)) << i;
    }
    const AtlasSlot& last = frusta[0].fLights[16].fSlots.at(0);
    EXPECT_EQ(last.fAtlas, 1);
    EXPECT_EQ(last.fX, 0);
    EXPECT_EQ(last.fY, 0);
    ASSERT_EQ(shadows->fAtlasSizes.size(), 2u);
    EXPECT_EQ(shadows->fAtlasSizes[0], (std::pair{256, 256}));
    EXPECT_EQ(shadows->fAtlasSizes[1], (std::pair{64, 64}));
    ASSERT_EQ(shadows->fAtlases.size(), 2u);
    EXPECT_TRUE(shadows->fAtlases[1]->HasGLTexture());

    // One directional light over two sub-view frustums: one atlas of two tiles.
    std::vector<SubViewFrustum> two(2);
    for (SubViewFrustum& sub : two) {
        sub.fLights.resize(1);
        sub.fLights[0].fFrustumCount = 1;
    }
    shadows->fMaxTextureSize = 4096;
    ASSERT_EQ(shadows->AllocateShadowAtlases(two, 1024), 0);
    ASSERT_EQ(shadows->fAtlasSizes.size(), 1u) << "the atlas left unused is released";
    EXPECT_EQ(shadows->fAtlasSizes[0], (std::pair{2048, 1024}));
    EXPECT_EQ(two[1].fLights[0].fSlots.at(0).fX, 1024);

    // A larger tile first (a point light's 1024): the smaller ones fill the
    // skyline beside it, two rows of two, then the row above it.
    std::vector<SubViewFrustum> mixed(1);
    mixed[0].fLights.resize(6);
    for (LightShadowFrusta& light : mixed[0].fLights)
        light.fFrustumCount = 1;
    mixed[0].fLights[0].fKind = 1;
    shadows->fMaxTextureSize = 2048;
    ASSERT_EQ(shadows->AllocateShadowAtlases(mixed, 512), 0);
    const int expectedXY[6][2] = {{0, 0}, {1024, 0}, {1536, 0}, {1024, 512}, {1536, 512}, {0, 1024}};
    for (size_t i = 0; i < 6; ++i) {
        const AtlasSlot& slot = mixed[0].fLights[i].fSlots.at(0);
        EXPECT_EQ(slot.fX, expectedXY[i][0]) << i;
        EXPECT_EQ(slot.fY, expectedXY[i][1]) << i;
        EXPECT_EQ(slot.fSize, i == 0 ? 1024 : 512) << i;
    }
    EXPECT_EQ(shadows->fAtlasSizes.at(0), (std::pair{2048, 2048}));

    // More atlases than texture units leave one for the scene: refused.
    GLStateMgr& states = *engine->GetGLStateMgr();
    const uint32_t units = states.fTextureUnitCount;
    states.fTextureUnitCount = 2;
    shadows->fMaxTextureSize = 256;
    EXPECT_EQ(shadows->AllocateShadowAtlases(frusta, 64), 1);
    states.fTextureUnitCount = units;
}

TEST_F(ShadowTest, PerspectiveFrustaKeepTheirNearPlaneAndFailWhenAllCornersAreBehind)
{
    std::array<std::array<double, 4>, 8> box;
    std::array<std::array<double, 3>, 8> view;
    for (int i = 0; i < 8; ++i) {
        const double x = (i & 1) ? 10 : -10, y = (i & 2) ? 10 : -10, z = (i & 4) ? 0 : -5;
        box[static_cast<size_t>(i)] = {x, y, z, 1};
        view[static_cast<size_t>(i)] = {x * 0.5, y * 0.5, z};
    }
    // A light 100 above looking down: everything in front of it.
    double lightView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -100, 1};
    double viewProj[16], proj[16];
    ASSERT_TRUE(FitPerspectiveShadowFrustum(box, view, lightView, 40, M_PI / 4, viewProj, proj));
    // near = max(40, 0.99 x 100): the -z of the nearest box point scaled.
    const double n = 99, f = 105 * static_cast<double>(1.01f);
    EXPECT_NEAR(proj[10], -(f + n) / (f - n), 1e-9);
    EXPECT_NEAR(proj[14], -2 * f * n / (f - n), 1e-9);
    // A box reaching up to 30 below the light: the near plane stays at 40.
    for (auto& corner : box)
        if (corner[2] == 0)
            corner[2] = 70;
    ASSERT_TRUE(FitPerspectiveShadowFrustum(box, view, lightView, 40, M_PI / 4, viewProj, proj));
    const double n40 = 40;
    EXPECT_NEAR(proj[10], -(f + n40) / (f - n40), 1e-9);
    EXPECT_NEAR(proj[14], -2 * f * n40 / (f - n40), 1e-9);
    // A light below the scene looking down: every corner behind its near plane.
    lightView[14] = 200;
    EXPECT_FALSE(FitPerspectiveShadowFrustum(box, view, lightView, 40, M_PI / 4, viewProj, proj));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(proj[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
        EXPECT_EQ(viewProj[i], lightView[i]) << i;
    }
}

TEST_F(ShadowTest, TheFarTileHoldsTheAnalyticDepthOfThePlaneAndTheBoxTop)
{
    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    AddBox(2, {-1, -1, 0}, {1, 1, 1}, {0.8f, 0.2f, 0.2f, 1});
    MakeScene();
    geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
    geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
    geometry->fSceneMin[2] = 0;
    geometry->fSceneMax[2] = 1;
    DirectionalLight(0, 0, 1);
    shadows->fShadowMapSize = 64;
    shadows->fShadowOptions.fAutotuneMode = 3;  // the default splits
    engine->PushGLState(0, false);  // the frame's state group, as the shadow step runs inside it
    // Depth writes off and a viewport of the caller's: the pass writes depth
    // and moves the viewport per tile, and gives both back as it found them.
    GLStateMgr& states = *engine->GetGLStateMgr();
    PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    PushState(states, states.fViewport, ViewportState{1, 2, 30, 20}, &GLStateMgr::SetViewport);
    const size_t maskLevels = states.fDepthMask.size(), viewportLevels = states.fViewport.size();
    const bool failed = shadows->BeginShadows();
    GLboolean writes = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(writes, GL_FALSE);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::array<GLint, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<GLint, 4>{1, 2, 30, 20}));
    EXPECT_EQ(states.fDepthMask.size(), maskLevels);
    EXPECT_EQ(states.fViewport.size(), viewportLevels);
    PopState(states, states.fViewport, &GLStateMgr::SetViewport);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    engine->PopGLState(false);
    ASSERT_FALSE(failed);
    ASSERT_EQ(shadows->fAtlases.size(), 1u);
    ASSERT_EQ(shadows->fAtlasSizes[0], (std::pair{128, 64}));
    ASSERT_EQ(shadows->fPublishedSubViewFrustums, 2);
    ASSERT_EQ(shadows->fAtlasTextures.size(), 1u);
    const std::vector<float> depth = ReadDepth(*shadows->fAtlases[0]);

    // The view looks down from z = 10 over depths 1 to 20: the split at
    // sqrt(2) - 1 of that lies at z = 9 - 19 (sqrt(2) - 1). The second tile's
    // light range runs from that height down to z = -10.
    const double split = 9 - 19 * (std::sqrt(2.0) - 1);
    auto expected = [&](double z) { return (split - z) / (split + 10); };
    auto at = [&](int x, int y) { return depth[static_cast<size_t>(y * 128 + x)]; };
    auto worldX = [](int pixel) { return -4 + (pixel + 0.5) * 8.0 / 64; };
    int boxPixels = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The near tile's range ends above the scene: nothing was drawn there.
            ASSERT_EQ(at(x, y), 1.0f) << x << ' ' << y;
            const bool onBox = std::fabs(worldX(x)) < 1 && std::fabs(worldX(y)) < 1;
            boxPixels += onBox;
            ASSERT_NEAR(at(64 + x, y), expected(onBox ? 1.0 : 0.0), 2e-4) << x << ' ' << y;
        }
    EXPECT_EQ(boxPixels, 16 * 16);

    // The record of the second tile takes an eye-space point to the light's
    // clip space at that tile: a point of the plane beside the box.
    ASSERT_EQ(shadows->fDirShadowData.size(), 40u);
    const float* record = shadows->fDirShadowData.data() + 20;
    EXPECT_EQ(record[16], 0.0f);
    EXPECT_FLOAT_EQ(record[17], 0.5f);
    EXPECT_FLOAT_EQ(record[18], 0.0f);
    EXPECT_FLOAT_EQ(record[19], 64.0f);
    const double eye[4] = {2.5, -3, -10, 1};  // world (2.5, -3, 0) seen from z = 10
    double clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = record[r] * eye[0] + record[4 + r] * eye[1] + record[8 + r] * eye[2] + record[12 + r] * eye[3];
    EXPECT_NEAR(clip[0] / clip[3], 2.5 / 4, 1e-5);
    EXPECT_NEAR(clip[1] / clip[3], -3.0 / 4, 1e-5);
    EXPECT_NEAR(clip[2] / clip[3] * 0.5 + 0.5, expected(0), 1e-5);
    shadows->EndShadows();

    // Something of the scene high above the view (up to z = 15) still casts
    // into it: the light's range starts there.
    geometry->fSceneMax[2] = 15;
    engine->PushGLState(0, false);
    ASSERT_FALSE(shadows->BeginShadows());
    engine->PopGLState(false);
    const std::vector<float> raised = ReadDepth(*shadows->fAtlases[0]);
    auto raisedAt = [&](int x, int y) { return raised[static_cast<size_t>(y * 128 + x)]; };
    EXPECT_NEAR(raisedAt(64 + 2, 2), 15.0 / 25, 2e-4) << "the plane";
    EXPECT_NEAR(raisedAt(64 + 32, 32), 14.0 / 25, 2e-4) << "the box top";
    EXPECT_NEAR(raisedAt(2, 2), 1.0, 1e-6) << "the near tile stays empty";
    shadows->EndShadows();
}

TEST_F(ShadowTest, TransparentObjectsCastUnlessNearlyClear)
{
    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    AddBox(2, {-3, -1, 0}, {-1, 1, 1}, {0.8f, 0.2f, 0.2f, 0.5f});
    AddBox(3, {1, -1, 0}, {3, 1, 1}, {0.2f, 0.2f, 0.8f, 0.1f});
    MakeScene();
    geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
    geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
    geometry->fSceneMin[2] = 0;
    geometry->fSceneMax[2] = 1;
    DirectionalLight(0, 0, 1);
    shadows->fShadowMapSize = 64;
    shadows->fShadowOptions.fAutotuneMode = 3;
    engine->PushGLState(0, false);
    ASSERT_FALSE(shadows->BeginShadows());
    engine->PopGLState(false);
    ASSERT_EQ(shadows->fAtlases.size(), 1u);
    EXPECT_FALSE(shadows->fGeneratingShadowMaps) << "only while the tiles draw";
    const std::vector<float> depth = ReadDepth(*shadows->fAtlases[0]);
    const double split = 9 - 19 * (std::sqrt(2.0) - 1);
    auto expected = [&](double z) { return (split - z) / (split + 10); };
    auto at = [&](int x, int y) { return depth[static_cast<size_t>(y * 128 + x)]; };
    EXPECT_NEAR(at(64 + 16, 32), expected(1.0), 2e-4) << "the half-clear box's top";
    EXPECT_NEAR(at(64 + 48, 32), expected(0.0), 2e-4) << "the nearly clear box casts nothing: the plane";
    EXPECT_NEAR(at(64 + 32, 32), expected(0.0), 2e-4) << "the plane between them";
    shadows->EndShadows();
}

TEST_F(ShadowTest, TheShadowPassIsTheEnginesTargetWhileItDrawsAndNoneIsAfterwards)
{
    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    MakeScene();
    geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
    geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
    geometry->fSceneMax[2] = 1;
    DirectionalLight(0, 0, 1);
    shadows->fShadowMapSize = 64;
    shadows->fShadowOptions.fAutotuneMode = 3;
    // A target left current by an earlier step: the shadow step does not
    // hand it back, the frame picks its own targets after it.
    FrameBuffer earlier;
    earlier.GenerateFBOID();
    engine->SetRenderTarget(&earlier);
    ASSERT_EQ(engine->CurrentFrameBuffer(), &earlier);
    engine->PushGLState(0, false);
    ASSERT_FALSE(shadows->BeginShadows());
    engine->PopGLState(false);
    EXPECT_EQ(engine->CurrentFrameBuffer(), engine->MainFrameBuffer());
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), engine->MainFrameBuffer()->fFBOID);
    // The shadow framebuffer still holds the atlas the tiles were drawn into.
    ASSERT_EQ(shadows->fAtlases.size(), 1u);
    EXPECT_EQ(shadows->fShadowFBO->fDepthAttachments.back(), shadows->fAtlases[0].get());
    shadows->EndShadows();
}

TEST_F(ShadowTest, ALightsShadowMapIsItsFirstFrustumWithATileInTheSubViewsInOrder)
{
    // Sub-view 0: light 0 (directional) without a tile in its first frustum
    // and one in its second, light 1 (spot) with none, light 2 (point) with
    // its fourth of six; sub-view 1: light 0 again, light 1 with a tile.
    auto frusta = [](int32_t kind, size_t count, int tiled, int32_t atlas) {
        LightShadowFrusta light;
        light.fKind = kind;
        light.fFrustumCount = count;
        light.fSlots.resize(count);
        light.fProj.resize(count);
        for (size_t k = 0; k < count; ++k) {
            light.fSlots[k].fAtlas = static_cast<int>(k) == tiled ? atlas : -1;
            light.fProj[k].fill(static_cast<double>(10 * atlas + static_cast<int32_t>(k)));
        }
        return light;
    };
    std::vector<SubViewFrustum>& views = shadows->fSubViewFrustums;
    views.assign(2, SubViewFrustum{});
    views[0].fLights = {frusta(0, 2, 1, 3), frusta(2, 1, -1, 0), frusta(1, 6, 3, 5)};
    views[1].fLights = {frusta(0, 2, 0, 4), frusta(2, 1, 0, 6), frusta(1, 0, -1, 0)};
    struct Case {
        int64_t id;
        bool found;
        size_t atlas;
        double projection;
        bool perspective;
    };
    const Case cases[] = {
        {0, true, 3, 31, false}, {1, true, 6, 60, true}, {2, true, 5, 53, true},
        {3, false, 0, 0, false}, {-1, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        ShadowMgr::LightShadowMap map;
        ASSERT_EQ(shadows->FindLightShadowMap(c.id, map), c.found) << c.id;
        if (!c.found)
            continue;
        EXPECT_EQ(map.fAtlas, c.atlas) << c.id;
        ASSERT_NE(map.fProjection, nullptr) << c.id;
        EXPECT_EQ(map.fProjection[0], c.projection) << c.id;
        EXPECT_EQ(map.fPerspective, c.perspective) << c.id;
    }
    views.clear();
    ShadowMgr::LightShadowMap none;
    EXPECT_FALSE(shadows->FindLightShadowMap(0, none));
}

TEST_F(ShadowTest, AProjectionsDepthRangeIsWhereNormalisedDepthEndsOnTheViewAxis)
{
    struct Case {
        const char* what;
        bool perspective;
        double l, r, b, t, n, f;
    };
    const Case cases[] = {
        {"symmetric frustum", true, -1, 1, -1, 1, 2, 50},
        {"off-centre frustum", true, 0.5, 3, -2, 0.25, 0.1, 7},
        {"orthographic box", false, -4, 4, -4, 4, 3, 30},
        {"orthographic box behind the eye", false, 0, 8, 1, 2, -5, 12},
    };
    for (const Case& c : cases) {
        double projection[16];
        if (c.perspective)
            FrustumMatrix(c.l, c.r, c.b, c.t, c.n, c.f, projection);
        else
            OrthographicMatrix(c.l, c.r, c.b, c.t, c.n, c.f, projection);
        double nearDistance = 0, farDistance = 0;
        ASSERT_TRUE(RenderEngine::ProjectionDepthRange(projection, nearDistance, farDistance)) << c.what;
        EXPECT_NEAR(nearDistance, c.n, 1e-9 * std::max(1.0, std::fabs(c.n))) << c.what;
        EXPECT_NEAR(farDistance, c.f, 1e-9 * c.f) << c.what;
    }
    const double singular[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    double nearDistance = 7, farDistance = 7;
    EXPECT_FALSE(RenderEngine::ProjectionDepthRange(singular, nearDistance, farDistance));
    EXPECT_EQ(nearDistance, 7);
    EXPECT_EQ(farDistance, 7);
}

TEST_F(ShadowTest, OneLightsShadowMapAtlasIsShownAndNothingForNoneOrPastTheLastLight)
{
    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    MakeScene();
    geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
    geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
    geometry->fSceneMin[2] = 0;
    geometry->fSceneMax[2] = 1;
    DirectionalLight(0, 0, 1);
    shadows->fShadowMapSize = 64;
    shadows->fShadowOptions.fAutotuneMode = 3;
    engine->PushGLState(0, false);
    ASSERT_FALSE(shadows->BeginShadows());
    engine->PopGLState(false);
    ASSERT_EQ(shadows->fAtlases.size(), 1u);
    ASSERT_EQ(shadows->fAtlasSizes[0], (std::pair{128, 64}));

    constexpr int kView = 64;
    GLuint colour = 0, framebuffer = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kView, kView, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    auto show = [&](int64_t number) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glViewport(0, 0, kView, kView);
        glDisable(GL_DEPTH_TEST);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        engine->ShowShadowMapDepth(number);
        return ReadFramebuffer(framebuffer, kView, kView);
    };
    auto magenta = [](const uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 255; };
    auto untouched = [&](const Image& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (!magenta(image.At(x, y)))
                    return false;
        return true;
    };
    // The atlas fills the lower-left quarter: the near tile (left) holds
    // nothing, the far tile (right) the plane at its analytic depth.
    const double split = 9 - 19 * (std::sqrt(2.0) - 1);
    const int plane = static_cast<int>(std::lround(split / (split + 10) * 255));
    for (int64_t number : {0}) {
        const Image shown = show(number);
        EXPECT_NEAR(shown.At(8, 16)[0], 255, 1) << number << ": the near tile is empty";
        EXPECT_NEAR(shown.At(24, 16)[0], plane, 2) << number << ": the plane in the far tile";
        EXPECT_TRUE(magenta(shown.At(48, 48))) << number << ": the rest is untouched";
        EXPECT_TRUE(magenta(shown.At(40, 8))) << number;
    }
    EXPECT_TRUE(untouched(show(-1))) << "no shadow map asked for";
    EXPECT_TRUE(untouched(show(1))) << "one light: id 1 is past the last";
    // The shadow manager's own view of one map: its atlas and projection.
    const double* projection = shadows->fSubViewFrustums.at(0).fLights.at(0).fProj.at(0).data();
    const double singular[16] = {};
    EXPECT_TRUE(shadows->ShowMapDepth(0, projection, false));
    EXPECT_FALSE(shadows->ShowMapDepth(1, projection, false)) << "one atlas only";
    EXPECT_FALSE(shadows->ShowMapDepth(0, singular, false)) << "no depth range";
    shadows->EndShadows();
    // A light frustum whose tile was never placed shows nothing.
    shadows->fSubViewFrustums.assign(1, SubViewFrustum{});
    shadows->fSubViewFrustums[0].fLights.resize(1);
    shadows->fSubViewFrustums[0].fLights[0].fFrustumCount = 1;
    EXPECT_TRUE(untouched(show(0)));
    shadows->ReleaseShadowMaps();
    EXPECT_TRUE(untouched(show(0))) << "no shadow maps at all";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colour);
}

}  // namespace

namespace {

using RenderTestVerify = RenderTest;

// The lighting engine over the render engine of the render tests.
class LightingTest : public ShadowTest {
protected:
    LightRecord& Light(int32_t kind, uint64_t filterWord = 0, int32_t instanceKind = 0,
                       const double* transform = nullptr)
    {
        stored.push_back(std::make_unique<LightRecord>());
        LightRecord& light = *stored.back();
        // An active point-placed light without shadows, unlike a new record.
        light.fEnabled = true;
        std::copy_n(std::array<double, 4>{0, 0, 0, 1}.data(), 4, light.fPosition);
        std::copy_n(std::array<float, 3>{0, 0, -1}.data(), 3, light.fDirection);
        light.fInnerAngle = light.fOuterAngle = 0;
        light.fCastsShadows = 0;
        light.fKind = kind;
        light.fColors[0] = {0.1f * static_cast<float>(stored.size()), 0.5f, 0.5f, 1.0f};
        InstanceMetaData instance;
        instance.fKind = instanceKind;
        instance.fTransformPtr = transform;
        InstanceKey key;
        key.words[0] = filterWord;
        light.fInstances.emplace(key, instance);
        return light;
    }
    std::vector<std::unique_ptr<LightRecord>> stored;
};

const double kMoved[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};  // a quarter turn about z, then (5, 6, 7)

TEST_F(LightingTest, ANewRecordIsAnInactiveShadowCastingDirectionAndIsNotGathered)
{
    LightRecord fresh;
    EXPECT_FALSE(fresh.fEnabled);
    EXPECT_EQ((std::array<double, 4>{fresh.fPosition[0], fresh.fPosition[1], fresh.fPosition[2], fresh.fPosition[3]}),
              (std::array<double, 4>{0, 0, 1, 0}));
    EXPECT_EQ((std::array<float, 3>{fresh.fDirection[0], fresh.fDirection[1], fresh.fDirection[2]}),
              (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(fresh.fInnerAngle, 30.0f);
    EXPECT_EQ(fresh.fOuterAngle, 60.0f);
    EXPECT_EQ(fresh.fKind, LightRecord::kDirectional);
    EXPECT_EQ(fresh.fAttenuation, 0);
    EXPECT_EQ(fresh.fCastsShadows, 1);
    EXPECT_EQ(fresh.fChangeFlags, 0x100u);

    LightingEngine lighting(&systems);
    fresh.fInstances.emplace(InstanceKey(), InstanceMetaData());
    lighting.AddLight(&fresh);
    lighting.UpdateLights();
    EXPECT_EQ(lighting.DirectionalLights().fCount, 0) << "an inactive light is not packed";
    fresh.fEnabled = true;
    lighting.UpdateLights();
    EXPECT_EQ(lighting.DirectionalLights().fCount, 1);
    EXPECT_EQ(lighting.DirectionalLights().fCastsShadows, std::vector<int32_t>{1});
    lighting.ClearLights();
}

TEST_F(LightingTest, AtMostTheLightLimitIsPackedDirectionalFirst)
{
    LightingEngine lighting(&systems);
    for (int i = 0; i < 10; ++i)
        lighting.AddLight(&Light(LightRecord::kDirectional));
    lighting.AddLight(&Light(LightRecord::kSpot));
    lighting.AddLight(&Light(LightRecord::kPoint));
    ASSERT_EQ(RenderingCapabilities::Instance().countLimit, 8);
    EXPECT_TRUE(lighting.UpdateLights());
    EXPECT_EQ(lighting.DirectionalLights().fCount, 8);
    EXPECT_EQ(lighting.DirectionalLights().fPositions.size(), 8u);
    EXPECT_EQ(lighting.SpotLights().fCount, 0);
    EXPECT_EQ(lighting.PointLights().fCount, 0);
    EXPECT_EQ(engine->fDirectionalList, &lighting.DirectionalLights());
    EXPECT_TRUE(engine->fFixedLightingEnabled);
    EXPECT_EQ(lighting.ClearLights(), 1);
    EXPECT_EQ(engine->fDirectionalList, nullptr);
}

TEST_F(LightingTest, SpotDataFollowsTheConeAnglesClampedBelowAQuarterTurn)
{
    struct Case {
        float inner, outer;
        float data[4];
        double cutoff;
    };
    const double c5 = std::cos(0.5), c3 = std::cos(0.3), clamp = std::cos(1.553343);
    const Case cases[] = {
        {0.5f, 0.5f, {float(c5), float(c5), float(1 / (1 - c5)), 0.0f}, 0.5},
        {0.3f, 0.5f, {float(c3), float(c5), float(1 / (1 - c3)), float(1 / (c3 - c5))}, 0.5},
        {0.0f, 0.5f, {1.0f, float(c5), 0.0f, float(1 / (1 - c5))}, 0.5},
        {2.0f, 2.0f, {float(clamp), float(clamp), float(1 / (1 - clamp)), 0.0f}, 1.553343},
    };
    for (const Case& c : cases) {
        LightingEngine lighting(&systems);
        LightRecord& spot = Light(LightRecord::kSpot, 0, 0, kMoved);
        spot.fInnerAngle = c.inner;
        spot.fOuterAngle = c.outer;
        spot.fPosition[0] = 1;
        spot.fDirection[0] = 1;
        spot.fDirection[2] = 0;
        lighting.AddLight(&spot);
        lighting.UpdateLights();
        const LightList& spots = lighting.SpotLights();
        ASSERT_EQ(spots.fCount, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(spots.fSpotData[0][static_cast<size_t>(i)], c.data[i], 1e-4) << c.inner << ' ' << i;
        EXPECT_NEAR(spots.fCutoffs[0], c.cutoff, 1e-6);
        // The instance turns and moves the light: position (1, 0, 0) lands at (5, 7, 7).
        EXPECT_DOUBLE_EQ(spots.fPositions[0][0], 5);
        EXPECT_DOUBLE_EQ(spots.fPositions[0][1], 7);
        EXPECT_DOUBLE_EQ(spots.fPositions[0][2], 7);
        EXPECT_NEAR(spots.fDirections[0][0], 0, 1e-12) << "only turned";
        EXPECT_NEAR(spots.fDirections[0][1], 1, 1e-12);
        EXPECT_FALSE(engine->fFixedLightingEnabled) << "one lit instance";
    }
}

TEST_F(LightingTest, FiltersHiddenInstancesAndAmbientLights)
{
    LightingEngine lighting(&systems);
    lighting.SetInstanceFilter(7);
    LightRecord& ambient = Light(LightRecord::kAmbient, 99);
    LightRecord& matching = Light(LightRecord::kPoint, 7);
    LightRecord& other = Light(LightRecord::kPoint, 8);
    LightRecord& hidden = Light(LightRecord::kDirectional, 7, 3);
    LightRecord& off = Light(LightRecord::kDirectional, 7);
    off.fEnabled = false;
    matching.fCastsShadows = 1;
    for (LightRecord* light : {&ambient, &matching, &other, &hidden, &off})
        lighting.AddLight(light);
    lighting.UpdateLights();
    // The ambient light's instance does not match the filter; its colour is taken all the same.
    EXPECT_EQ(lighting.DirectionalLights().fAmbient, ambient.fColors[0]);
    EXPECT_EQ(lighting.SpotLights().fAmbient, (std::array<float, 4>{0.3f, 0.3f, 0.3f, 1.0f}));
    EXPECT_EQ(lighting.PointLights().fCount, 1);
    EXPECT_EQ(lighting.PointLights().fColors[0], matching.fColors[0]);
    EXPECT_EQ(lighting.PointLights().fNumShadowCasters, 1);
    EXPECT_EQ(lighting.DirectionalLights().fCount, 0) << "hidden and disabled lights are not packed";
    // Counted: the ambient, the matching point and the disabled one (not hidden).
    EXPECT_TRUE(engine->fFixedLightingEnabled);

    // Removing the first light moves the last into its place.
    lighting.RemoveLight(&ambient);
    lighting.RemoveLight(&ambient);  // absent: nothing happens
    ASSERT_EQ(lighting.Lights().size(), 4u);
    EXPECT_EQ(lighting.Lights()[0], &off);
    EXPECT_EQ(lighting.Lights()[1], &matching);
    lighting.UpdateLights();
    EXPECT_EQ(lighting.DirectionalLights().fAmbient, (std::array<float, 4>{0.3f, 0.3f, 0.3f, 1.0f}));

    // One lit instance and one hidden: a hidden instance is not counted.
    LightingEngine single(&systems);
    single.AddLight(&Light(LightRecord::kPoint));
    single.AddLight(&Light(LightRecord::kPoint, 0, 3));
    single.UpdateLights();
    EXPECT_EQ(single.PointLights().fCount, 1);
    EXPECT_FALSE(engine->fFixedLightingEnabled);
}

TEST_F(LightingTest, ShadowQualitySetsTheSplitsAndTilesAndTheFrameSwitchesTheShadowMaps)
{
    LightingEngine lighting(&systems);
    bool& dirty = engine->fShadersReloaded;
    dirty = false;
    lighting.SetShadowQuality(true, 3, false);
    EXPECT_EQ(shadows->fNumSubViewFrustums, 3);
    EXPECT_EQ(shadows->fShadowMapSize, 2048);
    EXPECT_TRUE(dirty) << "turning shadows on rebuilds the lit programs";
    dirty = false;
    lighting.SetShadowQuality(true, 2, false);
    EXPECT_EQ(shadows->fShadowMapSize, 1024);
    EXPECT_FALSE(dirty) << "same state and frustum count";
    lighting.SetShadowQuality(true, 1, false);
    EXPECT_EQ(shadows->fNumSubViewFrustums, 1);
    EXPECT_TRUE(dirty);

    AddQuad(1, -4, -4, 4, 4, 0, {0.5f, 0.5f, 0.5f, 1});
    MakeScene();
    geometry->fSceneMin[0] = geometry->fSceneMin[1] = -4;
    geometry->fSceneMax[0] = geometry->fSceneMax[1] = 4;
    geometry->fSceneMax[2] = 1;
    LightRecord& sun = Light(LightRecord::kDirectional);
    sun.fPosition[2] = 1;
    sun.fPosition[3] = 0;
    sun.fCastsShadows = 1;
    lighting.AddLight(&sun);
    lighting.UpdateLights();
    RenderingCapabilities& caps = RenderingCapabilities::Instance();
    const bool saved = caps.offscreenTargets[kAllowShadows];
    caps.offscreenTargets[kAllowShadows] = true;
    engine->PushGLState(0, false);
    lighting.BeginShadowFrame();
    EXPECT_EQ(shadows->fDirList, &lighting.DirectionalLights());
    EXPECT_EQ(shadows->fAtlases.size(), 1u) << "one caster, one sub-view frustum: one tile";
    EXPECT_EQ(shadows->fPublishedSubViewFrustums, 1);
    EXPECT_EQ(shadows->fShadowMode, 1) << "the lit passes receive shadows";
    lighting.EndShadowFrame();
    // The sun no longer casts: the maps are released.
    sun.fCastsShadows = 0;
    lighting.UpdateLights();
    lighting.BeginShadowFrame();
    EXPECT_EQ(shadows->fShadowMode, 0) << "shadows stay on, but nothing casts: no shadow of the old caster is drawn";
    lighting.EndShadowFrame();
    lighting.SetShadowQuality(false, 1, false);
    lighting.BeginShadowFrame();
    EXPECT_TRUE(shadows->fAtlases.empty());
    engine->PopGLState(false);
    caps.offscreenTargets[kAllowShadows] = saved;
}

}  // namespace

namespace {

TEST_F(RenderTestVerify, EveryBatchedInstanceIsAMemberOfItsBatchAfterPublishing)
{
    AddBox(1, {-1, -1, 0}, {1, 1, 1}, {0.8f, 0.2f, 0.2f, 1});
    AddBox(2, {2, 2, 0}, {3, 3, 1}, {0.2f, 0.8f, 0.2f, 1});
    Publish();
    const std::vector<Batch*> batches = Batches();
    ASSERT_FALSE(batches.empty());
    {
        LogCapture log;
        EXPECT_EQ(VerifyBatchMembership(objects), 0);
        EXPECT_EQ(log.Text().find("fail"), std::string::npos);
    }
    // One instance dropped from its batch's members: exactly one report.
    GraphicObject& first = objects.at(1);
    InstanceMetaData& instance = first.fInstances.begin()->second;
    Batch* batch = instance.RenderData(first.fSolid.front())->fBatch;
    ASSERT_NE(batch, nullptr);
    auto& members = batch->fMeshes;
    const auto kept = members;
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](const auto& member) { return member.second == &instance; }),
                  members.end());
    LogCapture log;
    EXPECT_EQ(VerifyBatchMembership(objects), 1);
    EXPECT_NE(log.Text().find("fail"), std::string::npos);
    members = kept;
}

}  // namespace

TEST_F(ShadowTest, TheGroundPlaneIsQueuedWithItsMaterial)
{
    MakeScene();
    shadows->UpdateGroundPlane();
    ASSERT_FALSE(shadows->fGroundBatches.empty());
    for (const Batch* batch : shadows->fGroundBatches)
        EXPECT_TRUE(batch->fMaterialIDs.empty()) << "no material by default";

    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    Material material(colour, 77, nullptr, nullptr, false);
    shadows->fGroundPlaneMaterial = &material;
    shadows->fGroundPlaneCenter[0] = DBL_MAX;  // queued afresh
    shadows->UpdateGroundPlane();
    ASSERT_FALSE(shadows->fGroundBatches.empty());
    bool carried = false;
    for (const Batch* batch : shadows->fGroundBatches)
        carried = carried || batch->fMaterialIDs.count(77) != 0;
    EXPECT_TRUE(carried);
    EXPECT_EQ(shadows->fGroundPlaneRef, &shadows->fGroundPlane);
    shadows->ReleaseGroundPlane();
    shadows->fGroundPlaneMaterial = nullptr;
}
