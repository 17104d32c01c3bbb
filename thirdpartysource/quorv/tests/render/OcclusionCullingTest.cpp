// Occlusion culling across frames on the headless context: a box hidden
// behind a wall is queried with the octree node's occlusion box, read back
// the next frame, left out of the queue while hidden, and queued again once
// a view from the other side finds its box visible.
#include "RenderFixture.h"

#include "geometryengine/Batch.h"

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;

class OcclusionCullingTest : public RenderTest {
protected:
    // One frame of the camera: cull, queue (counting the batches handed
    // over), draw opaque geometry and the occlusion queries, finish.
    size_t Frame()
    {
        CullResult result;
        octree->ViewFrustumCull(camera, result);
        int32_t request[2] = {-1, -1};
        octree->QueueGeometry(camera, 0, request, 3);
        const size_t queued = engine->fOpaqueBatches.size();
        engine->SetClientFBO(0, 0, 0, kSize, kSize);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        const uint8_t flags[3] = {RenderEngine::kOpaque, RenderEngine::kOcclusion, 0};
        engine->Render(flags);
        engine->PopGLState(false);
        glFinish();
        return queued;
    }
    void LookFrom(double z)
    {
        camera = Camera();
        const auto projection = Ortho(-700, 700, -700, 700, 1, 2000);
        std::copy(projection.begin(), projection.end(), camera.fProjectionMatrix);
        // From above looking down -z, or from below turned half a turn about x.
        std::array<double, 16> view = Translation(0, 0, -z);
        if (z < 0)
            view = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, z, 1};
        std::copy(view.begin(), view.end(), camera.fViewMatrix);
        camera.fViewport[2] = camera.fViewport[3] = kSize;
        camera.fProjectionType = 0;
        camera.fCullingID = 1;
        UpdateFrustumPlanes(camera);
    }
};

TEST_F(OcclusionCullingTest, AHiddenNodeLeavesTheQueueUntilAnotherViewSeesIt)
{
    octree->fSplitThreshold = 30;  // the two boxes split the root
    AddBox(1, {-600, -600, 0}, {600, 600, 50}, {0.5f, 0.5f, 0.5f, 1});
    AddBox(2, {-50, -50, -300}, {50, 50, -250}, {0.8f, 0.2f, 0.2f, 1});
    Publish();
    OctNode* root = octree->fRoots.at(0).root;
    ASSERT_TRUE(root->fHasChildren);
    Mesh& hiddenMesh = objects.at(2).fSolid.front();
    InstanceMetaData& hiddenInstance = objects.at(2).fInstances.begin()->second;
    auto* hidden = static_cast<OctNode*>(hiddenInstance.RenderData(hiddenMesh)->fOctNode);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(hidden, root) << "the hidden box has a node of its own";
    octree->ForEachNode([](OctNode* node) { node->fRetestInterval = 0; });  // test every visible frame

    LookFrom(500);
    engine->PushCamera(&camera);
    cameraPushed = true;
    EXPECT_EQ(Frame(), 2u) << "the first frame draws both and asks about the hidden node";
    ASSERT_NE(hidden->fOcclusionQuery, nullptr);
    EXPECT_EQ(octree->Culling(1).fPendingQueries.count(hidden), 1u);
    EXPECT_EQ(Frame(), 1u) << "its query drew nothing: only the wall is queued";
    OctNodeCulling* record = hidden->FindCulling(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fOccluded, 1);
    EXPECT_LT(record->fPixelsDrawn, 25u);
    EXPECT_EQ(Frame(), 1u) << "still behind the wall";

    // From below the red box is in front of the wall: its next query passes.
    // The first frame still reads the answer of the view from above.
    LookFrom(-1000);
    EXPECT_EQ(Frame(), 1u);
    EXPECT_EQ(record->fOccluded, 1);
    Frame();
    EXPECT_EQ(record->fOccluded, 0);
    EXPECT_GE(record->fPixelsDrawn, 25u);
    EXPECT_EQ(Frame(), 2u);
}

}  // namespace
