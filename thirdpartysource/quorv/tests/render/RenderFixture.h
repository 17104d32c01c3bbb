#pragma once
// The render tests' fixture: the shared headless context on the shader path,
// a systems object with the module's GLSL texts, a render engine, and small
// scenes of boxes filed into an octree and batched through the engine's
// backings. Frames are read back as RGBA bytes (row 0 at the bottom) and
// compared with images computed here, independently of the engine.

#include "../gl/GLTestContext.h"
#include "../scene/SceneFixture.h"

#include "common/ClientServices.h"
#include "common/Systems.h"
#include "geometryengine/Camera.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/TessellationMgr.h"
#include "gl/Resources.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QuorvTest {

class QuietClient : public Quorv::ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
    void RequestRedraw() override {}
};

// Records the single-level builds a tessellation pool's workers are asked for.
class LevelHost : public Quorv::TessellationHost {
public:
    void* AcquireMeshData(uint64_t) override { return this; }
    bool BuildGraphicObject(Quorv::GraphicObject& object, void*, uint16_t mode, int64_t meshIndex, int32_t level,
                            bool workerThread) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        builds.push_back({&object, mode, meshIndex, level, workerThread});
        return true;
    }
    struct Build {
        Quorv::GraphicObject* object;
        uint16_t mode;
        int64_t meshIndex;
        int32_t level;
        bool worker;
    };
    std::mutex mutex;
    std::vector<Build> builds;
};

// An RGBA8 image, row 0 at the bottom as GL reads it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h * 4), 0) {}
    uint8_t* At(int x, int y) { return &pixels[static_cast<size_t>((y * width + x) * 4)]; }
    const uint8_t* At(int x, int y) const { return &pixels[static_cast<size_t>((y * width + x) * 4)]; }
};

// Reads the colour attachment 0 of `framebuffer`.
Image ReadFramebuffer(GLuint framebuffer, int width, int height);
// Writes the image as a PNG (top row first) under the test output folder.
std::string WritePNG(const Image& image, const std::string& name);
Image ReadPNG(const std::string& path);

// Compares `actual` with `expected` where `mask` (0 = skip) allows: at most
// `tolerance` per channel on at least `share` of the compared pixels. On a
// failure writes the actual and the difference image and says where.
::testing::AssertionResult ImagesMatch(const Image& actual, const Image& expected, const std::vector<uint8_t>& mask,
                                       const std::string& name, int tolerance = 2, double share = 0.995);

// Compares the frame with the reference image "<name>.png" of the test data
// (2/255 per channel on 99.5 % of the pixels).
::testing::AssertionResult MatchesReference(const Image& actual, const std::string& name);

// Column-major orthographic projection of the box [l, r] x [b, t] x [-n, -f].
std::array<double, 16> Ortho(double l, double r, double b, double t, double n, double f);

class RenderTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A box between `min` and `max` in one colour, placed at `offset`.
    Quorv::GraphicObject& AddBox(uint64_t id, const std::array<double, 3>& min, const std::array<double, 3>& max,
                                 const std::array<float, 4>& color, const std::array<double, 3>& offset = {0, 0, 0});
    // A flat quad in z = `z` with normal +z.
    Quorv::GraphicObject& AddQuad(uint64_t id, double x0, double y0, double x1, double y1, double z,
                                  const std::array<float, 4>& color);
    // A line mesh of segments (x0, y0, x1, y1) in z = `z`, in one colour;
    // `asSolid`: the object's lines belong to its solid geometry (edges
    // drawn with the solids), filed in the solid octree.
    Quorv::GraphicObject& AddLines(uint64_t id, const std::vector<std::array<double, 4>>& segments, double z,
                                   const std::array<float, 4>& color, bool asSolid = false);
    // A point cloud of the given points (x, y, z), each in `color`.
    Quorv::GraphicObject& AddPoints(uint64_t id, const std::vector<std::array<double, 3>>& points,
                                    const std::array<float, 4>& color);
    // A plan fill of one colour over [x0, x1] x [y0, y1] in z = 0.
    Quorv::GraphicObject& AddPlanarFill(uint64_t id, double x0, double y0, double x1, double y1,
                                        const std::array<float, 4>& color);
    // Files every object into the octree, batches the pairs and publishes them.
    void Publish();
    // Every batch of the octree's nodes.
    std::vector<Quorv::Batch*> Batches();
    // Queues every batch; answers how many were accepted.
    int QueueAll();
    // An orthographic camera looking down -z from z = 10 over [-4, 4]^2.
    void PushTopCamera(int width, int height);

    AdvancedPath shaderPath{true};
    QuietClient client;
    Quorv::Systems systems;
    Quorv::Resources resources{&systems};
    std::unique_ptr<Quorv::RenderEngine> engine;
    std::unique_ptr<Quorv::Octree> octree;      // solid meshes
    std::unique_ptr<Quorv::Octree> wireOctree;  // line meshes
    std::unique_ptr<Quorv::Octree> pointOctree;  // point meshes
    std::unique_ptr<Quorv::Octree> planarOctree;  // plan (2D) meshes
    std::map<uint64_t, Quorv::GraphicObject> objects;
    std::list<std::array<double, 16>> transforms;
    Quorv::Camera camera;
    bool cameraPushed = false;
};

}  // namespace QuorvTest
