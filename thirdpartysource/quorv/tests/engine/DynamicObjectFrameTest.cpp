// Dynamic objects drawn over a frame through the engine's entry with the
// real render engine: the fixed-function drawing lands where the instance's
// transform puts it, lit by the default lights, in a highlight style the
// render engine was given, and leaves the GL state as it found it.
#include "../gl/GLTestContext.h"
#include "SyncFakes.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "renderengine/RenderEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>
#include <cmath>

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;  // pixels over the [-4, 4]^2 of the view: 8 per unit

// The square [-1, 1]^2 in z = 0, facing +z.
struct Square : SyncFakes::FakeSolid {
    Square() : FakeSolid(Shape()) {}
    static SyncFakes::SolidShape Shape()
    {
        SyncFakes::SolidShape shape;
        shape.vertices = 4;
        shape.indices = {0, 1, 2, 0, 2, 3};
        shape.color[0] = 0.8f, shape.color[1] = 0.4f, shape.color[2] = 0.2f, shape.color[3] = 1.0f;
        return shape;
    }
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        static const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        out[0] = corners[i % 4][0], out[1] = corners[i % 4][1], out[2] = 0;
        return out;
    }
};

struct SquareMeshes : IMeshDataProvider {
    int32_t ProvideMeshes(IMeshAccess* access) override
    {
        Square square;
        return access->AddMeshWithLOD({&square}, {});
    }
};

// A dynamic object moved by (2, 1, 0).
struct MovedSquare : IDynamicObjectProvider {
    int32_t GetOperation() override { return operation; }
    int32_t operation = 0;  // 0 builds the object, 1 moves it
    uint64_t GetObjectID() override { return 5; }
    const double* GetTransform() override { return matrix.data(); }
    int32_t GetVisibility() override { return 0; }
    double GetAutoScaleSize() override { return 0; }
    bool IsOccluder() override { return false; }
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override { return kind == 0 ? &meshes : nullptr; }
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }
    SquareMeshes meshes;
    std::array<double, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 1, 0, 1};
};

struct Services : ClientServices {
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
};

struct Pixels {
    std::vector<uint8_t> rgba = std::vector<uint8_t>(kSize * kSize * 4);
    const uint8_t* At(int x, int y) const { return &rgba[static_cast<size_t>((y * kSize + x) * 4)]; }
};

class DynamicObjectFrameTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_EQ(table.Initialize(&services), 0);
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        // Orthographic, looking down -z from z = 10 over [-4, 4]^2.
        Camera camera;
        const double projection[16] = {0.25, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, -2.0 / 19, 0, 0, 0, -21.0 / 19, 1};
        const double view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
        std::copy(projection, projection + 16, camera.fProjectionMatrix);
        std::copy(view, view + 16, camera.fViewMatrix);
        camera.fViewport[2] = camera.fViewport[3] = kSize;
        camera.fNear = 1;
        camera.fFar = 20;
        camera.UpdateCombinedMatrix();
        table.GetGeometryEngine()->SetCamera(camera);
        ASSERT_EQ(table.SyncDynamicObject(&square), 0);
        ASSERT_EQ(table.fDynamicObjectTable.count(5), 1u);
    }
    void TearDown() override
    {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        table.Deinitialize();
        GLTest::TearDown();
    }
    // Perspective, from 10 above the point (eyeX, 0): a frustum 8 wide at
    // z = 0, so 8 pixels per unit there and 32 + 80 x / (10 - z) in general.
    static Camera FromAbove(double eyeX)
    {
        Camera camera;
        const double projection[16] = {2.5, 0, 0, 0, 0, 2.5, 0, 0, 0, 0, -21.0 / 19, -1, 0, 0, -40.0 / 19, 0};
        const double view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eyeX, 0, -10, 1};
        std::copy(projection, projection + 16, camera.fProjectionMatrix);
        std::copy(view, view + 16, camera.fViewMatrix);
        camera.fProjectionType = 1;
        camera.fViewport[2] = camera.fViewport[3] = kSize;
        camera.fNear = 1;
        camera.fFar = 20;
        camera.UpdateCombinedMatrix();
        return camera;
    }
    // The dynamic square moved to (x, 0, 0).
    void MoveTo(double x)
    {
        square.matrix[12] = x, square.matrix[13] = 0;
        square.operation = 1;
        ASSERT_EQ(table.SyncDynamicObject(&square), 0);
    }
    InstanceMetaData& Instance() { return table.fDynamicObjectTable[5].fInstances.begin()->second; }
    // A cleared frame with the dynamic objects drawn over it.
    Pixels Frame(int32_t mask, uint16_t displayMode = 0x1)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLint depths[2] = {0, 0};
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths[0]);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths[1]);
        EXPECT_EQ(table.RenderDynamicObjects(displayMode, mask, 0, 0), 0);
        GLint after[2] = {0, 0};
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after[0]);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &after[1]);
        EXPECT_EQ(after[0], depths[0]) << "the model-view matrices are given back";
        EXPECT_EQ(after[1], depths[1]) << "the projection matrices are given back";
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_LIGHT0), GL_FALSE);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Pixels pixels;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    }
    // The pixels whose red is not the clear colour's, with their bounds.
    struct Coverage {
        int count = 0, x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
    };
    static Coverage Covered(const Pixels& pixels)
    {
        Coverage c;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* p = pixels.At(x, y);
                if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                    continue;
                ++c.count;
                c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y);
                c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
            }
        return c;
    }

    Services services;
    GraphicsEngine table;
    MovedSquare square;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

// A white wire from (x, -1) to (x, 1) of the object, over its square.
void AddWire(GraphicObject& object, double x = 0)
{
    Mesh wire;
    wire.fKind = 1;
    std::fill(wire.fColor, wire.fColor + 4, 1.0f);
    wire.fDetailLevels.emplace_back();
    wire.fDetailLevels.back().fPositions = {x, -1, 0, x, 1, 0};
    wire.fDetailLevels.back().fIndices = {0, 1};
    object.fWire.push_back(std::move(wire));
}

uint8_t Byte(double value) { return static_cast<uint8_t>(std::lround(std::min(1.0, value) * 255.0)); }

}  // namespace

TEST_F(DynamicObjectFrameTest, TheSquareIsDrawnWhereItsTransformPutsItLitByTheDefaultLights)
{
    const Pixels frame = Frame(0x4);
    // Moved to [1, 3] x [0, 2]: pixel columns 40 to 55, rows 32 to 47.
    const Coverage c = Covered(frame);
    EXPECT_EQ(c.count, 16 * 16);
    EXPECT_EQ(c.x0, 40);
    EXPECT_EQ(c.x1, 55);
    EXPECT_EQ(c.y0, 32);
    EXPECT_EQ(c.y1, 47);
    // No scene lights: the lighting engine hands over its directional list
    // without a light and with the default ambient 0.3, so the two default
    // lights shine: the head light 0.4 and the upper-left light
    // 0.5 N.(-1, 1, 1)/sqrt(3) on a face towards the eye.
    const double factor = 0.3 + 0.4 + 0.5 / std::sqrt(3.0);
    const uint8_t* inside = frame.At(48, 40);
    EXPECT_NEAR(inside[0], Byte(0.8 * factor), 2);
    EXPECT_NEAR(inside[1], Byte(0.4 * factor), 2);
    EXPECT_NEAR(inside[2], Byte(0.2 * factor), 2);
}

TEST_F(DynamicObjectFrameTest, TheMaskAndTheVisibilityChooseWhatIsDrawn)
{
    struct Case {
        int32_t mask;
        int32_t kind;
        int expected;
    } cases[] = {
        {0x4, 0, 16 * 16},
        {0x10, 0, 0},  // no bit shared with the instance's flag word
        {0x4, 3, 0},   // hidden
    };
    for (const Case& c : cases) {
        Instance().fKind = c.kind;
        EXPECT_EQ(Covered(Frame(c.mask)).count, c.expected) << "mask " << c.mask << " kind " << c.kind;
    }
}

TEST_F(DynamicObjectFrameTest, AHighlightedInstanceTakesTheStyleTheHostSetThroughTheEngine)
{
    // The wire at object x = 1/16 lands on world x = 2.0625, the middle of
    // pixel column 48, and runs over rows 32 to 47 across the square.
    AddWire(table.fDynamicObjectTable[5], 0.0625);
    const float line[4] = {1, 0, 0, 0.75f}, fill[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
    Instance().fFlags = 0x10 | 0x400;  // highlight code 0x10, faces drawn too
    // The columns of row 40 in the line colour.
    auto lineColumns = [](const Pixels& frame) {
        std::vector<int> columns;
        for (int x = 0; x < kSize; ++x)
            if (frame.At(x, 40)[0] == 255 && frame.At(x, 40)[1] == 0)
                columns.push_back(x);
        return columns;
    };
    // Smoothed lines may light one more column at an edge; what the
    // increment adds is the difference between the two widths.
    struct Case {
        const float* fill;
        float increment;
        std::array<uint8_t, 3> face;
        bool throughHostTable;  // the host's edge-override operation, a whole widening
    } cases[] = {
        {fill, 2, {0, 255, 0}, true},
        {blue, 0, {0, 0, 255}, false},  // a second call for the key replaces its entry
    };
    std::vector<std::vector<int>> columns;
    for (const Case& c : cases) {
        IGraphicsEngine& host = table;
        EXPECT_EQ(c.throughHostTable ? host.SetEdgeOverride(0x10, line, c.fill, int32_t(c.increment))
                                     : table.SetFixedFunctionStyle(0x10, line, c.fill, c.increment),
                  0);
        // The render engine keeps the nine values as they were given.
        auto* render = dynamic_cast<RenderEngine*>(table.GetSystems().RenderEngineIfAny());
        ASSERT_NE(render, nullptr);
        const HighlightStyle& kept = render->fHighlightStyles.at(0x10);
        EXPECT_EQ(kept.fWireColor, (std::array<float, 4>{line[0], line[1], line[2], line[3]}));
        EXPECT_EQ(kept.fSolidColor, (std::array<float, 4>{c.fill[0], c.fill[1], c.fill[2], c.fill[3]}));
        EXPECT_EQ(kept.fExtraLineWidth, c.increment);
        const Pixels frame = Frame(0x4, 0x5);  // faces and wires
        columns.push_back(lineColumns(frame));
        const std::vector<int>& lit = columns.back();
        ASSERT_FALSE(lit.empty()) << "increment " << c.increment;
        EXPECT_LE(lit.front(), 48) << "increment " << c.increment;
        EXPECT_GE(lit.back(), 48) << "increment " << c.increment;
        EXPECT_EQ(lit.back() - lit.front() + 1, static_cast<int>(lit.size())) << "one unbroken run";
        const uint8_t* face = frame.At(42, 40);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(face[channel], c.face[static_cast<size_t>(channel)]) << "the style's fill, unlit";
    }
    EXPECT_EQ(columns[0].size(), columns[1].size() + 2) << "a width of 1 + 2 against 1 + 0";
    EXPECT_LE(columns[1].size(), 2u);
    // Another code has no entry: its lines and faces take the zero style.
    Instance().fFlags = 0x20 | 0x400;
    const Pixels unstyled = Frame(0x4, 0x5);
    EXPECT_EQ(Covered(unstyled).count, 0);
    // Missing colours leave the table as it was.
    Instance().fFlags = 0x10 | 0x400;
    EXPECT_EQ(table.SetFixedFunctionStyle(0x10, nullptr, fill, 5), 0);
    EXPECT_EQ(lineColumns(Frame(0x4, 0x5)), columns[1]);
}

TEST_F(DynamicObjectFrameTest, AWireFarFromTheOriginLandsWhereTheDoublesPutItUnderAPerspectiveCamera)
{
    AddWire(table.fDynamicObjectTable[5]);
    // Seen from 10 above through a frustum 8 wide at the object's plane
    // (8 pixels per unit there), the eye 0.4 right of the wire: the wire
    // falls on x = 32 - 0.4 * 8 = 28.8, pixel column 28. A million units out,
    // single precision loses the 0.4 (floats step by 1 there), so the
    // points are placed in doubles; the divide by w is still GL's.
    struct Case {
        double offset;
        bool farOut;
    } cases[] = {{0, false}, {1e7, true}};
    for (const Case& c : cases) {
        const Camera camera = FromAbove(c.offset + 0.4);
        const double wireStart[3] = {c.offset, -1, 0};
        EXPECT_EQ(camera.NeedsDoublePrecision(wireStart, nullptr), c.farOut) << c.offset;
        table.GetGeometryEngine()->SetCamera(camera);
        MoveTo(c.offset);
        const Pixels frame = Frame(0x4, 0x4);  // wires only
        // The column the wire lights most, and rows it spans.
        int best = -1, bestSum = 0, y0 = kSize, y1 = -1;
        for (int x = 0; x < kSize; ++x) {
            int sum = 0;
            for (int y = 0; y < kSize; ++y) {
                sum += frame.At(x, y)[0];
                if (frame.At(x, y)[0] != 0)
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            if (sum > bestSum)
                best = x, bestSum = sum;
        }
        EXPECT_EQ(best, 28) << "offset " << c.offset;
        // y from -1 to 1 at 8 pixels a unit: rows 24 to 39 (smoothing may
        // reach one row further at the ends).
        EXPECT_GE(y0, 23) << "offset " << c.offset;
        EXPECT_LE(y0, 24) << "offset " << c.offset;
        EXPECT_GE(y1, 39) << "offset " << c.offset;
        EXPECT_LE(y1, 40) << "offset " << c.offset;
        const Coverage covered = Covered(frame);
        EXPECT_GE(covered.x0, 27) << "nothing but the wire is drawn, offset " << c.offset;
        EXPECT_LE(covered.x1, 29) << "nothing but the wire is drawn, offset " << c.offset;
    }
}

TEST_F(DynamicObjectFrameTest, AWireRunningTowardsTheEyeIsDividedByItsDepthNearAndFarFromTheOrigin)
{
    // From (0, 0.0625, 0) up to (0, 0.0625, 5), the eye 0.6 to the right:
    // x = 32 - 48 / (10 - z), from 27.2 at z = 0 to 22.4 at z = 5. A million
    // units out single precision misplaces it by more than a pixel, so the
    // points are placed in doubles there.
    Mesh wire;
    wire.fKind = 1;
    std::fill(wire.fColor, wire.fColor + 4, 1.0f);
    wire.fDetailLevels.emplace_back();
    wire.fDetailLevels.back().fPositions = {0, 0.0625, 0, 0, 0.0625, 5};
    wire.fDetailLevels.back().fIndices = {0, 1};
    table.fDynamicObjectTable[5].fWire.push_back(std::move(wire));
    for (double offset : {0.0, 1e7}) {
        const Camera camera = FromAbove(offset + 0.6);
        const double start[3] = {offset, 0.0625, 0};
        EXPECT_EQ(camera.NeedsDoublePrecision(start, nullptr), offset != 0) << "offset " << offset;
        table.GetGeometryEngine()->SetCamera(camera);
        MoveTo(offset);
        const Coverage covered = Covered(Frame(0x4, 0x4));
        EXPECT_GT(covered.count, 0) << "offset " << offset;
        // Smoothing may light one more column at either end.
        EXPECT_GE(covered.x0, 21) << "offset " << offset;
        EXPECT_LE(covered.x0, 22) << "offset " << offset;
        EXPECT_GE(covered.x1, 27) << "offset " << offset;
        EXPECT_LE(covered.x1, 28) << "offset " << offset;
        EXPECT_GE(covered.y0, 31) << "offset " << offset;
        EXPECT_LE(covered.y1, 34) << "offset " << offset;
    }
}
