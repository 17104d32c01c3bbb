// engine_frame_benchmark: one whole frame through the engine's entry (lock,
// context check, culling, queueing and drawing) of a grid of synchronised
// boxes seen by one camera; scripts/bench runs it.
#include "../../gl/GLTestContext.h"
#include "../SyncFakes.h"
#include "common/ClientServices.h"
#include "common/EngineSettings.h"
#include "enginecore/GraphicsEngine.h"
#include "gl/GLLoader.h"
#include "gl/GLWrappers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Times RenderScene, followed by glFinish, on a scene that EngineFrame builds anew each time the
// benchmark library calls it. Objects hand their mesh to the engine through SquareProvider, and
// TopCamera answers the camera queries with constants that have to agree with one another. Setup
// runs in a fixed order: current context, entry points, Initialize, NewScene, objects,
// ProcessChanges, camera. Only the loop after that is measured, and the counters then report what
// it did. The services defined here offer no background context.
class QuietServices : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
};

// A camera 20 units above the grid looking down, a symmetric frustum.
struct TopCamera : ICameraProvider {
    // Returns the caller's buffer, so a getter can fill it and answer with it; returning the
    // getter's own local array would leave a dangling pointer.
    static const double* Copy(const double* from, double* to, int n)
    {
        std::copy(from, from + n, to);
        return to;
    }
    const double* GetViewMatrix(double m[16]) override
    {
        // Column-major: the translation sits in elements 12 to 14, so a point at z = 0 lands at z
        // = -20 in view space, matching the eye at z = 20.
        const double v[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -20, 1};
        return Copy(v, m, 16);
    }
    const double* GetProjectionMatrix(double m[16]) override
    {
        // Must match the frustum bounds and near/far below: 2 * 1 / (0.5 + 0.5) = 2, and -(100 +
        // 1) / (100 - 1) is about -1.02. At distance 20 a grid corner at x = -8 projects to 2 * -8
        // / 20 = -0.8, inside the view.
        const double p[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.02, -1, 0, 0, -2.02, 0};
        return Copy(p, m, 16);
    }
    const double* GetCameraMatrix(double m[16]) override
    {
        const double i[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        return Copy(i, m, 16);
    }
    const double* GetEyeLocation(double p[3]) override
    {
        const double e[3] = {0, 0, 20};
        return Copy(e, p, 3);
    }
    const double* GetControlLocation(double p[3]) override
    {
        const double t[3] = {0, 0, 0};
        return Copy(t, p, 3);
    }
    const double* GetUpVector(double v[3]) override
    {
        const double u[3] = {0, 1, 0};
        return Copy(u, v, 3);
    }
    const double* GetFrustumBounds(double b[4]) override
    {
        const double f[4] = {-0.5, 0.5, -0.5, 0.5};
        return Copy(f, b, 4);
    }
    const double* GetNearFar(double p[2]) override
    {
        const double n[2] = {1, 100};
        return Copy(n, p, 2);
    }
    bool IsLeftHanded() override { return false; }
    const int32_t* GetViewportSize(int32_t size[4]) override
    {
        size[0] = size[1] = 0, size[2] = size[3] = 256;
        return size;
    }
    void GetCameraLists(std::vector<std::array<double, 4>>&, std::vector<std::array<float, 4>>&) override {}
    void* GetCameraHostData() override { return nullptr; }
    int32_t GetProjectionKind() override { return 1; }
    double GetPlanRotation() override { return 0; }
    bool IsGetHorizon() override { return false; }
    bool GetCameraFlag() override { return false; }
};

// A unit square in the xy plane, two triangles.
struct Square : SyncFakes::FakeSolid {
    Square() : FakeSolid(Shape()) {}
    static SyncFakes::SolidShape Shape()
    {
        SyncFakes::SolidShape shape;
        shape.vertices = 4;
        shape.indices = {0, 1, 2, 1, 3, 2};
        return shape;
    }
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        // Bit 0 of the index is x and bit 1 is y: 0 is (0,0), 1 is (1,0), 2 is (0,1), 3 is (1,1).
        // With the indices of Shape() both triangles wind counter-clockwise seen from the camera.
        out[0] = i & 1, out[1] = (i >> 1) & 1, out[2] = 0;
        return out;
    }
};

struct SquareProvider : IMeshDataProvider {
    int32_t ProvideMeshes(IMeshAccess* access) override
    {
        Square square;
        // The square lives on the stack, so the pointer given to AddMesh is valid only until this
        // method returns.
        return access->AddMesh(&square);
    }
};

struct SquareObject : SyncFakes::FakeObject {
    using FakeObject::FakeObject;
    SquareProvider squares;
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override { return kind == kMeshSolid ? &squares : nullptr; }
};

void EngineFrame(benchmark::State& state)
{
    SharedContext().MakeCurrent();
    // Entry points are loaded with a context already current, as some platforms resolve them per
    // context.
    GL::LoadEntryPoints();
    QuietServices services;
    auto table = std::make_unique<GraphicsEngine>();
    if (table->Initialize(&services) != 0) {
        state.SkipWithError("no engine");
        // SkipWithError does not leave the function, so the return is needed to keep the timed
        // loop from running.
        return;
    }
    table->NewScene(1);
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(double(count))));
    // Sized once before the loop, so the addresses handed to the instances do not move while
    // objects are added, and they stay valid through Deinitialize.
    std::vector<std::array<double, 16>> transforms(count);
    SyncFakes::FakeMaterials materials;
    for (int i = 0; i < count; ++i) {
        // Column is i % side, row is i / side. For 1000 objects side is 32, so i = 33 is column 1,
        // row 1, at x = y = -8 + 16 / 32 = -7.5. The step of 0.5 is smaller than the unit squares,
        // so neighbours overlap.
        transforms[i] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -8.0 + 16.0 * (i % side) / side,
                         -8.0 + 16.0 * (i / side) / side, 0, 1};
        SyncFakes::HostObject host;
        host.handle = uint64_t(i + 1);
        SyncFakes::SolidShape shape;
        shape.vertices = 4;
        shape.indices = {0, 1, 2, 1, 2, 3};
        host.solids = {shape};
        ObjectInstance in = SyncFakes::Instance(1, 1, 0x03, 0, transforms[i].data());
        in.reserved[0] = 1;  // the scene
        host.instances = {in};
        SquareObject provider(host, &materials);
        table->SyncObject(&provider);
    }
    // Called before the loop, so its work on the synchronised objects is not counted in the frame
    // time.
    table->ProcessChanges();
    TopCamera camera;
    table->SyncCamera(&camera, 0, 1, false);
    const int32_t viewport[4] = {0, 0, 256, 256};
    int32_t result = 0;
    for (auto _ : state) {
        // Results are OR-ed together, so a non-zero code from one frame still shows in the counter
        // after later frames return 0.
        result |= table->RenderScene(viewport, 0, 0, 0, nullptr, 0x0001 | 0x0004, 1);
        // Waits until the GL commands have completed, so the time covers the drawing and not just
        // its submission.
        glFinish();
    }
    // What the last frames drew, so a frame that draws nothing shows.
    uint64_t indices = 0;
    for (uint64_t value : DebugSettings::Get().indicesRenderedHistory)
        indices += value;
    state.counters["indices"] = double(indices) / 4;
    state.counters["result"] = result;
    state.counters["objects"] = double(table->fObjects.size());
    table->Deinitialize();
}
BENCHMARK(EngineFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
