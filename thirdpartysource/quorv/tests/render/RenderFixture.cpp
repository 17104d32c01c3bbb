/*
 * Render tests build small scenes from boxes, quads, lines, points and planar fills, push them
 * through the engine, read the pixels back and compare them with another image or a stored PNG.
 * The Add methods fill the fixture's object map and its list of transforms; Publish then places
 * the instances in one of four octrees and brings the batch backings up to date. After that,
 * Batches and QueueAll walk the trees' nodes, so they follow Publish. Images in memory keep the
 * bottom row first, as OpenGL does, and are flipped only on the way to and from PNG files. SetUp
 * and TearDown fix the order in which services, engine, trees and objects come and go.
 */
#include "ydgldriver/DriverStrings.h"
#include "gl/RenderingCapabilities.h"
#include "RenderFixture.h"

#include "geometryengine/ShaderFill.h"

#include "common/EngineSettings.h"
#include "geometryengine/Batch.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace Quorv;

namespace QuorvTest {

// The framebuffer needs a colour attachment 0, so the default framebuffer 0 does not fit here. The
// caller's read binding is put back at the end, but the chosen read buffer stays set on the
// framebuffer that was read.
Image ReadFramebuffer(GLuint framebuffer, int width, int height)
{
    Image image(width, height);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are packed without padding to match the tight pixel array. The 4 set afterwards is GL's
    // initial value, not one saved from the caller.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

// Creates the output directory when needed and returns the path so that failure messages can quote
// it.
std::string WritePNG(const Image& image, const std::string& name)
{
    std::filesystem::create_directories(QUORV_RENDER_TEST_OUTPUT);
    const std::string path = std::string(QUORV_RENDER_TEST_OUTPUT) + "/" + name + ".png";
    std::vector<uint8_t> flipped(image.pixels.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    // PNG starts at the top row, so the rows are reversed: with height 3, output row 0 is taken
    // from image row 2.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[static_cast<size_t>(image.height - 1 - y) * row], row, &flipped[y * row]);
    stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(row));
    return path;
}

// Undoes the flip of WritePNG, so a written image reads back in the same row order. When the file
// can't be loaded the result is a default Image, which MatchesReference recognises by its empty
// pixels.
Image ReadPNG(const std::string& path)
{
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb deliver four channels whatever the file holds; n receives the file's
    // own count and must not be used for the row size.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    Image image;
    if (data == nullptr)
        return image;
    image = Image(w, h);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, &image.pixels[y * row]);
    stbi_image_free(data);
    return image;
}

::testing::AssertionResult ImagesMatch(const Image& actual, const Image& expected, const std::vector<uint8_t>& mask,
                                       const std::string& name, int tolerance, double share)
{
    // Sizes are checked first because the loops below index both images by the dimensions of
    // actual.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << " against " << expected.width << "x" << expected.height;
    Image difference(actual.width, actual.height);
    size_t compared = 0, bad = 0;
    int worst = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            // An empty mask compares every pixel. Otherwise it needs one entry per pixel, bottom
            // row first, and zero leaves that pixel out of both counts and the difference image.
            if (!mask.empty() && mask[static_cast<size_t>(y * actual.width + x)] == 0)
                continue;
            ++compared;
            int deviation = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(actual.At(x, y)[c] - expected.At(x, y)[c]);
                deviation = std::max(deviation, d);
                // Differences are enlarged 16 times to be visible: 3 becomes 48, and 16 or more
                // saturates at 255. Alpha is written opaque, so an alpha mismatch counts in the
                // deviation but can't be seen in this image.
                difference.At(x, y)[c] = static_cast<uint8_t>(c == 3 ? 255 : std::min(255, d * 16));
            }
            // A pixel is judged by its worst channel, and a deviation equal to the tolerance still
            // passes.
            if (deviation > tolerance)
                ++bad;
            if (deviation > worst) {
                worst = deviation;
                worstX = x;
                worstY = y;
            }
        }
    }
    // With share 0.5 and 10 compared pixels, 5 bad ones pass and 6 fail. Comparing nothing at all
    // is a failure, so a mask of only zeros can't make a test succeed.
    if (compared > 0 && static_cast<double>(compared - bad) >= share * static_cast<double>(compared))
        return ::testing::AssertionSuccess();
    const std::string actualPath = WritePNG(actual, name + "-actual");
    const std::string differencePath = WritePNG(difference, name + "-difference");
    std::ostringstream text;
    text << name << ": " << bad << " of " << compared << " pixels off by more than " << tolerance << "; worst "
         << worst << " at (" << worstX << ", " << worstY << ") actual ";
    // With nothing compared there may be no pixel at (0, 0) to read, so the values are left out.
    if (compared > 0)
        for (int c = 0; c < 4; ++c)
            text << int(actual.At(worstX, worstY)[c]) << (c < 3 ? "," : "");
    text << " expected ";
    if (compared > 0)
        for (int c = 0; c < 4; ++c)
            text << int(expected.At(worstX, worstY)[c]) << (c < 3 ? "," : "");
    text << "; written " << actualPath << " and " << differencePath;
    return ::testing::AssertionFailure() << text.str();
}

::testing::AssertionResult MatchesReference(const Image& actual, const std::string& name)
{
    // A missing reference fails the test and is not created. On a mismatch the images are written
    // under the name with "-reference-actual" and "-reference-difference" added.
    const Image reference = ReadPNG(std::string(QUORV_RENDER_TEST_DATA) + "/" + name + ".png");
    if (reference.pixels.empty())
        return ::testing::AssertionFailure() << "no reference image " << name << ".png";
    return ImagesMatch(actual, reference, {}, name + "-reference");
}

// Column-major, with the translation in elements 12 to 14. n and f are distances along negative z:
// for 1 and 20, eye z -1 maps to -1, -20 to 1, and -10 to -1/19. Opposite planes must differ, or
// the divisions fail.
std::array<double, 16> Ortho(double l, double r, double b, double t, double n, double f)
{
    return {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
            -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
}

void RenderTest::SetUp()
{
    GLTest::SetUp();
    YDGLDriver::ReportAsHardware() = true;
    systems.SetResourceMgr(&resources);
    systems.SetClientServices(&client);
    systems.SetMainThreadID(std::this_thread::get_id());
    // As a host that allows every effect and shadows, before the engine is built.
    RenderingCapabilities& caps = RenderingCapabilities::Instance();
    caps.offscreenTargets[kAllowEffectTwo] = caps.offscreenTargets[kAllowEffectThree] = caps.offscreenTargets[kAllowEffectOne] = caps.offscreenTargets[kAllowShadows] = true;
    // The engine and the trees receive the address of systems, so it is filled in before they are
    // built.
    engine = std::make_unique<RenderEngine>(&systems);
    octree = std::make_unique<Octree>(&systems, 0x1001, 0, 0);
    wireOctree = std::make_unique<Octree>(&systems, 0x0804, 0, 0);
    pointOctree = std::make_unique<Octree>(&systems, 0x0010, 0, 0);
    pointOctree->fIsPointOctree = true;
    planarOctree = std::make_unique<Octree>(&systems, 0x2008, 0, 0);
}

void RenderTest::TearDown()
{
    // The engine was given a pointer to the fixture's camera, so the camera is popped while both
    // still exist. A test that pushed one must therefore still have its engine here.
    if (cameraPushed)
        engine->PopCamera();
    // Pairs leave their batches and backings before the objects go (a test
    // that let its engine go has no pairs left in it).
    if (engine)
        QuorvTest::RemoveAllPairs(objects, *engine);
    octree.reset();
    wireOctree.reset();
    pointOctree.reset();
    planarOctree.reset();
    objects.clear();
    engine.reset();
    // The client stays set until the engine has been destroyed, and the base class tears down
    // last, the reverse of SetUp.
    systems.SetClientServices(nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLTest::TearDown();
}

namespace {

// The instance keeps pointers into the list, which is a std::list because its elements don't move
// when more are added. The key comes from the list's length after the push, 1 for the first
// instance and 2 for the next, so it stays unique across objects as long as nothing is removed
// from the list.
InstanceMetaData& PlaceInstance(GraphicObject& object, std::list<std::array<double, 16>>& transforms,
                                const std::array<double, 3>& offset)
{
    transforms.push_back(Translation(offset[0], offset[1], offset[2]));
    InstanceMetaData data;
    data.fTransformPtr = transforms.back().data();
    data.fSourcePtr = &transforms.back();
    InstanceKey key;
    key.words[1] = transforms.size();
    return object.AddInstance(key, data);
}

// Center and half size bound the mesh in its own space, before any instance offset. A repeated id
// adds another mesh to the existing object instead of replacing it. The returned reference stays
// valid as the map grows.
GraphicObject& Store(std::map<uint64_t, GraphicObject>& objects, uint64_t id, DetailLevel level,
                     const std::array<float, 4>& color, const double center[3], const double half[3])
{
    Mesh mesh = MakeMesh({std::move(level)});
    std::copy(color.begin(), color.end(), mesh.fColor);
    for (int c = 0; c < 3; ++c) {
        mesh.fCenter[c] = center[c];
        mesh.fHalfSize[c] = half[c];
    }
    // A colour alpha of 0.5 marks the mesh as having alpha; exactly 1 does not.
    mesh.fHasAlpha = color[3] < 1.0f;
    GraphicObject& object = objects[id];
    object.AddMesh(kSolidClass, std::move(mesh));
    object.SetClassState(kSolidClass, 8);
    return object;
}

}  // namespace

// The corners in mn must lie below those in mx, or the winding and the half sizes turn negative.
// The offset moves only the instance; vertices and bounds stay where mn and mx put them.
GraphicObject& RenderTest::AddBox(uint64_t id, const std::array<double, 3>& mn, const std::array<double, 3>& mx,
                                  const std::array<float, 4>& color, const std::array<double, 3>& offset)
{
    DetailLevel level;
    // Six faces of four corners each, counter-clockwise seen from outside.
    auto face = [&](std::array<std::array<double, 3>, 4> corners, std::array<double, 3> normal) {
        // Corners aren't shared between faces because each face has its own normal. The second
        // face starts at base 4 and gets the triangles 4, 5, 6 and 4, 6, 7.
        const uint32_t base = static_cast<uint32_t>(level.fPositions.size() / 3);
        for (const auto& p : corners) {
            level.fPositions.insert(level.fPositions.end(), p.begin(), p.end());
            level.fNormals.insert(level.fNormals.end(), normal.begin(), normal.end());
        }
        level.fIndices.insert(level.fIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const double x0 = mn[0], y0 = mn[1], z0 = mn[2], x1 = mx[0], y1 = mx[1], z1 = mx[2];
    face({{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, {0, 0, 1});
    face({{{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}}}, {0, 0, -1});
    face({{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, {0, -1, 0});
    face({{{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}}}, {0, 1, 0});
    face({{{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}}, {-1, 0, 0});
    face({{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}, {1, 0, 0});
    const double center[3] = {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
    const double half[3] = {(x1 - x0) / 2, (y1 - y0) / 2, (z1 - z0) / 2};
    GraphicObject& object = Store(objects, id, std::move(level), color, center, half);
    PlaceInstance(object, transforms, offset);
    return object;
}

// Faces positive z, counter-clockwise when x0 < x1 and y0 < y1. The bounds get a half depth of
// 0.01 so that they aren't flat.
GraphicObject& RenderTest::AddQuad(uint64_t id, double x0, double y0, double x1, double y1, double z,
                                   const std::array<float, 4>& color)
{
    DetailLevel level;
    level.fPositions = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
    level.fNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    level.fIndices = {0, 1, 2, 0, 2, 3};
    const double center[3] = {(x0 + x1) / 2, (y0 + y1) / 2, z};
    const double half[3] = {(x1 - x0) / 2, (y1 - y0) / 2, 0.01};
    GraphicObject& object = Store(objects, id, std::move(level), color, center, half);
    PlaceInstance(object, transforms, {0, 0, 0});
    return object;
}

// Each segment is x and y of the start, then x and y of the end. With asSolid the lines are stored
// in the solid class, and Publish then puts them in the solid tree instead of the wire tree.
GraphicObject& RenderTest::AddLines(uint64_t id, const std::vector<std::array<double, 4>>& segments, double z,
                                    const std::array<float, 4>& color, bool asSolid)
{
    DetailLevel level;
    // Inverted extremes let the first segment set both ends. At least one segment is needed, since
    // an empty list would leave the bounds inverted.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const auto& s : segments) {
        const uint32_t base = static_cast<uint32_t>(level.fPositions.size() / 3);
        level.fPositions.insert(level.fPositions.end(), {s[0], s[1], z, s[2], s[3], z});
        level.fNormals.insert(level.fNormals.end(), {0, 0, 1, 0, 0, 1});
        level.fIndices.insert(level.fIndices.end(), {base, base + 1});
        for (int c = 0; c < 2; ++c) {
            lo[c] = std::min({lo[c], s[c], s[c + 2]});
            hi[c] = std::max({hi[c], s[c], s[c + 2]});
        }
    }
    Mesh mesh = MakeMesh({std::move(level)});
    std::copy(color.begin(), color.end(), mesh.fColor);
    for (int c = 0; c < 2; ++c) {
        mesh.fCenter[c] = (lo[c] + hi[c]) / 2;
        // The padding keeps axis-aligned lines from having zero extent: a segment from (0, 0) to
        // (2, 0) gets half sizes 1.01 and 0.01.
        mesh.fHalfSize[c] = (hi[c] - lo[c]) / 2 + 0.01;
    }
    mesh.fCenter[2] = z;
    mesh.fHalfSize[2] = 0.01;
    mesh.fRenderType = 1;
    mesh.fKind = 1;
    GraphicObject& object = objects[id];
    const uint32_t meshClass = asSolid ? kSolidClass : kWireClass;
    object.AddMesh(meshClass, std::move(mesh));
    object.SetClassState(meshClass, 8);
    PlaceInstance(object, transforms, {0, 0, 0});
    return object;
}

GraphicObject& RenderTest::AddPoints(uint64_t id, const std::vector<std::array<double, 3>>& points,
                                     const std::array<float, 4>& color)
{
    DetailLevel level;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const auto& p : points) {
        // Taken before the position is appended, so the index names the point about to be added.
        level.fIndices.push_back(static_cast<uint32_t>(level.fPositions.size() / 3));
        level.fPositions.insert(level.fPositions.end(), p.begin(), p.end());
        // A point cloud's colour per point travels in the normals.
        level.fNormals.insert(level.fNormals.end(), {color[0], color[1], color[2]});
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    }
    Mesh mesh = MakeMesh({std::move(level)});
    std::copy(color.begin(), color.end(), mesh.fColor);
    for (int c = 0; c < 3; ++c) {
        mesh.fCenter[c] = (lo[c] + hi[c]) / 2;
        // A single point still gets bounds, 0.01 to either side.
        mesh.fHalfSize[c] = (hi[c] - lo[c]) / 2 + 0.01;
    }
    mesh.fRenderType = 5;
    mesh.fKind = 3;
    GraphicObject& object = objects[id];
    object.AddMesh(kPointClass, std::move(mesh));
    object.SetClassState(kPointClass, 8);
    PlaceInstance(object, transforms, {0, 0, 0});
    return object;
}

// The rectangle always lies at z 0. Unlike the quad, its mesh carries planar attributes with a
// shader fill and goes to the planar class.
GraphicObject& RenderTest::AddPlanarFill(uint64_t id, double x0, double y0, double x1, double y1,
                                         const std::array<float, 4>& color)
{
    DetailLevel level;
    level.fPositions = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
    level.fNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    level.fIndices = {0, 1, 2, 0, 2, 3};
    Mesh mesh = MakeMesh({std::move(level)});
    std::copy(color.begin(), color.end(), mesh.fColor);
    mesh.fCenter[0] = (x0 + x1) / 2, mesh.fCenter[1] = (y0 + y1) / 2, mesh.fCenter[2] = 0;
    mesh.fHalfSize[0] = (x1 - x0) / 2, mesh.fHalfSize[1] = (y1 - y0) / 2, mesh.fHalfSize[2] = 0.01;
    mesh.fRenderType = 2;
    mesh.fPlanarAttributes = std::make_shared<PlanarAttributes>();
    mesh.fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
    GraphicObject& object = objects[id];
    object.AddMesh(kPlanarClass, std::move(mesh));
    object.SetClassState(kPlanarClass, 8);
    PlaceInstance(object, transforms, {0, 0, 0});
    return object;
}

// Can be called again after adding objects, because instances already in a tree are skipped.
void RenderTest::Publish()
{
    for (auto& [id, object] : objects)
        for (auto& [key, instance] : object.fInstances)
        {
            // Both choices test the classes in the same order, so the mesh and the tree agree. An
            // object with solid and wire meshes goes by its solid one. The last case reads the
            // planar list unchecked, so an object needs at least one mesh.
            Mesh& first = !object.fSolid.empty()  ? object.fSolid[0]
                          : !object.fWire.empty() ? object.fWire[0]
                          : !object.fPoint.empty() ? object.fPoint[0]
                                                   : object.fPlanar[0];
            Octree& tree = !object.fSolid.empty()   ? *octree
                           : !object.fWire.empty()  ? *wireOctree
                           : !object.fPoint.empty() ? *pointOctree
                                                    : *planarOctree;
            // HasRenderData comes first because RenderData's result is dereferenced right after
            // it.
            if (!instance.HasRenderData(first) || instance.RenderData(first)->fOctNode == nullptr)
                tree.InsertObject(object, instance);
        }
    // Runs after the insertions so that the update sees every instance in its tree, and the flush
    // follows the update.
    engine->GetBatchBackings()->UpdateBackings(objects);
    engine->GetBatchBackings()->FlushAllBackings();
}

// Collects both batch lists of the nodes, in the order solid, wire, point, planar. The pointers
// are borrowed from the nodes and mustn't be kept once the trees are gone.
std::vector<Batch*> RenderTest::Batches()
{
    std::vector<Batch*> batches;
    for (Octree* tree : {octree.get(), wireOctree.get(), pointOctree.get(), planarOctree.get()})
        tree->ForEachNode([&](OctNode* node) {
            batches.insert(batches.end(), node->fBatches.begin(), node->fBatches.end());
            batches.insert(batches.end(), node->fBigBatches.begin(), node->fBigBatches.end());
        });
    return batches;
}

// Returns how many batches the engine accepted, which can be fewer than Batches returns.
int RenderTest::QueueAll()
{
    int accepted = 0;
    for (Batch* batch : Batches())
        accepted += engine->QueueBatch(batch, 0, false) ? 1 : 0;
    return accepted;
}

// Looks down negative z from z 10 and shows x and y from -4 to 4, with world z from 9 down to -10
// inside the depth range. A width of 800 gives 100 pixels per unit; unequal width and height
// stretch the scene.
void RenderTest::PushTopCamera(int width, int height)
{
    camera = Camera();
    const auto projection = Ortho(-4, 4, -4, 4, 1, 20);
    std::copy(projection.begin(), projection.end(), camera.fProjectionMatrix);
    const auto view = Translation(0, 0, -10);
    std::copy(view.begin(), view.end(), camera.fViewMatrix);
    camera.fViewport[2] = width;
    camera.fViewport[3] = height;
    // The engine gets the address of the member, and TearDown pops once, so this is meant for one
    // push per test.
    engine->PushCamera(&camera);
    cameraPushed = true;
}

}  // namespace QuorvTest
