// The frame's camera lists: the main camera alone, the crops' cameras (one
// per plane set), the screen cameras beside them, the clip volume's planes
// in the main camera's eye space, and a crop under the null key standing
// for the whole view.
#include "common/Systems.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"

#include <gtest/gtest.h>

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

}  // namespace
