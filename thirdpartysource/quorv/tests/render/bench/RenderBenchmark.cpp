// Frames of many small boxes: drawn from batches by the render engine against
// one draw per mesh through the same GL wrappers and program; and redundant
// state switches through the GL state manager against the raw calls. Each
// frame also reports its GL wrapper calls (frame statistics).
#include "../RenderFixture.h"

#include "common/EngineSettings.h"
#include "geometryengine/Batch.h"
#include "gl/FrameBuffer.h"
#include "gl/GLScope.h"
#include "gl/GLStateMgr.h"
#include "gl/GLLoader.h"
#include "gl/GLWrappers.h"
#include "renderengine/SectionCapMgr.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <benchmark/benchmark.h>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// The render tests' scene set-up, outside a gtest run.
class BoxScene : public RenderTest {
public:
    // Lays the boxes out row by row on a square grid over [-4, 4]^2. For count 1000, side is 32
    // and step 0.25, so each box is 0.15 wide with a 0.1 gap. The last one, i = 999, starts at x =
    // -2.25, y = 3.75.
    explicit BoxScene(int count, bool closed = false)
    {
        // The context has to be current before GL entry points can be loaded, and both come before
        // SetUp(). No gtest runner calls SetUp() here, so the constructor does.
        SharedContext().MakeCurrent();
        GL::LoadEntryPoints();
        SetUp();
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const double step = 8.0 / side;
        for (int i = 0; i < count; ++i) {
            const double x = -4 + step * (i % side), y = -4 + step * (i / side);
            // Ids are i + 1, so they start at 1; the lookup below has to use the same id to reach
            // the box just added.
            AddBox(static_cast<uint64_t>(i + 1), {x, y, -0.5}, {x + step * 0.6, y + step * 0.6, 0.5},
                   {0.8f, 0.5f, 0.2f, 1.0f});
            objects[static_cast<uint64_t>(i + 1)].fSolid[0].fMeshByte3 = closed ? 1 : 0;
        }
        Publish();
        engine->SetClientFBO(0, 0, 0, 256, 256);
        PushTopCamera(256, 256);
    }
    // Pairs with the SetUp() call in the constructor, since no gtest runner does the clean-up.
    ~BoxScene() override { TearDown(); }
    // gtest leaves TestBody() pure virtual, so an empty body is needed before the class can be
    // instantiated.
    void TestBody() override {}

    int64_t EngineFrame()
    {
        QueueAll();
        const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        const int64_t drawn = engine->Render(opaque);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return drawn;
    }

    // The frame with a section box over [-4, 4]^2 x [-4, 0] cutting every
    // (closed) box: the count pass over the closed batches and the caps.
    int64_t CappedFrame()
    {
        engine->EnableSectionCaps();
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        // Runs on the first frame only, once SetSectionCapData() has returned true; a false result
        // makes the next frame try again.
        if (!capsReady) {
            ClipPolyhedron box;
            box.fCorners = {{-4, -4, -4}, {4, -4, -4}, {4, 4, -4}, {-4, 4, -4},
                            {-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}};
            // Each plane is (a, b, c, d) and keeps points where ax + by + cz + d >= 0. The last
            // two keep z >= -4 and z <= 0, so the top plane cuts the boxes, which span z -0.5 to
            // 0.5, through the middle.
            box.fPlanes = {{0, 1, 0, 4}, {0, -1, 0, 4}, {1, 0, 0, 4}, {-1, 0, 0, 4}, {0, 0, 1, 4}, {0, 0, -1, 0}};
            // The same six planes in view space, where the camera shifts z by -10. World z = 0
            // becomes -10, hence d = -10 in the last plane, and world z = -4 becomes -14, hence d
            // = 14.
            camera.fViewClipPlanes = {{0, 1, 0, 4}, {0, -1, 0, 4}, {1, 0, 0, 4},
                                      {-1, 0, 0, 4}, {0, 0, 1, 14}, {0, 0, -1, -10}};
            capsReady = engine->SetSectionCapData(box, {1, 0, 0, 0.4f}, {0, 0, 0, 0});
            engine->UpdateSectionCapClipPlanes();
        }
        QueueAll();
        const uint8_t capped[3] = {RenderEngine::kOpaque | RenderEngine::kOpaqueCaps, 0, 0};
        const int64_t drawn = engine->Render(capped);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return drawn;
    }
    // Kept across frames, so the cap set-up falls in the first timed frame and not in the later
    // ones.
    bool capsReady = false;

    // The frame with every box queued on its own (QueueGeometry) and drawn
    // by the opaque object pass, one draw per mesh through RenderMesh.
    int64_t ObjectFrame()
    {
        for (auto& [id, object] : objects)
            for (auto& [key, instance] : object.fInstances)
                engine->QueueGeometry(object.fSolid[0], instance, 0x0001, &camera);
        const uint8_t opaque[3] = {RenderEngine::kOpaque, 0, 0};
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        const int64_t drawn = engine->Render(opaque);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return drawn;
    }

    // The same frame with one draw call per mesh slot of every batch.
    int64_t PerMeshFrame()
    {
        auto program = engine->GetShaderMgr()->ProgramAt(ShaderMgr::LightingEntry(4, 0, 0, 0, 0));
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        // Bound ahead of the uniforms below, because glUniform calls write to the program in use.
        program->Bind();
        float projection[16];
        for (int i = 0; i < 16; ++i)
            projection[i] = static_cast<float>(camera.fProjectionMatrix[i]);
        // The view rotation is the identity; the camera's distance goes into u_TotalTrans instead,
        // as the -10 on z.
        const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float identity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        program->UniformMatrix4fv(u_Proj, 1, false, projection);
        program->UniformMatrix3fv(u_View, 1, false, identity3);
        program->UniformMatrix4fv(u_EyeToShadowReference, 1, false, identity4);
        program->Uniform3f(u_AmbientLight, 0.3f, 0.3f, 0.3f);
        int64_t drawn = 0;
        for (Batch* batch : Batches()) {
            GL::BindVertexArray(batch->fBacking->fVAOs[0]);
            const IndexRanges ranges = batch->RangesForCamera(0);
            // Slots that are not set for this camera are skipped, so they add neither a draw nor
            // indices.
            for (uint64_t slot = 0; slot < ranges.SlotCount(); ++slot) {
                if (!ranges.IsSet(slot))
                    continue;
                // Sent again for every slot although the values are the same across the batch, so
                // each mesh costs two uniform calls and a draw.
                program->UniformMatrix3fv(u_Model, 1, false, identity3);
                program->Uniform3f(u_TotalTrans, static_cast<float>(batch->fOrigin[0]),
                                   static_cast<float>(batch->fOrigin[1]),
                                   static_cast<float>(batch->fOrigin[2] - 10.0));
                // DrawElements takes a byte offset into the index buffer, while Starts() counts
                // indices of 4 bytes each: a start of 36 gives offset 144.
                GL::DrawElements(GL::PrimitiveMode::TRIANGLES, ranges.Counts()[slot], GL::IndexType::UNSIGNED_INT,
                                 reinterpret_cast<const void*>(static_cast<uintptr_t>(ranges.Starts()[slot] * 4)));
                drawn += ranges.Counts()[slot];
            }
        }
        GL::BindVertexArray(0);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return drawn;
    }
};

// Runs the frame once with call logging on and adds up the counts of all wrapper names. Logging is
// on only for the length of that frame.
uint64_t CountCalls(const std::function<void()>& frame)
{
    GL::logGLCalls = true;
    GL::FrameStats::BeginFrame();
    frame();
    uint64_t calls = 0;
    for (const auto& [name, count] : GL::frameStats.callCounts)
        calls += count;
    GL::logGLCalls = false;
    return calls;
}

// Frames of the scene drawn by `frame`, with the indices and GL calls of one.
void TimeFrames(benchmark::State& state, int64_t (BoxScene::*frame)(), bool closed = false)
{
    // Built before the timing loop, so creating and publishing the boxes is not measured.
    BoxScene scene(static_cast<int>(state.range(0)), closed);
    int64_t drawn = 0;
    for (auto _ : state) {
        drawn = (scene.*frame)();
        // GL may return before the work is done; waiting here puts the drawing itself inside the
        // measured time.
        glFinish();
    }
    state.counters["indices"] = static_cast<double>(drawn);
    // Counted on an extra frame after the loop, which keeps the logging cost out of the timings.
    state.counters["gl calls"] = static_cast<double>(CountCalls([&] { (scene.*frame)(); }));
}

void FrameFromBatches(benchmark::State& state) { TimeFrames(state, &BoxScene::EngineFrame); }
BENCHMARK(FrameFromBatches)->Arg(1000)->Unit(benchmark::kMillisecond);

// Passes closed = true, as the caps are made from closed batches.
void FrameWithCaps(benchmark::State& state) { TimeFrames(state, &BoxScene::CappedFrame, true); }
BENCHMARK(FrameWithCaps)->Arg(1000)->Unit(benchmark::kMillisecond);

void FrameFromObjects(benchmark::State& state) { TimeFrames(state, &BoxScene::ObjectFrame); }
BENCHMARK(FrameFromObjects)->Arg(1000)->Unit(benchmark::kMillisecond);

void FramePerMesh(benchmark::State& state) { TimeFrames(state, &BoxScene::PerMeshFrame); }
BENCHMARK(FramePerMesh)->Arg(1000)->Unit(benchmark::kMillisecond);

// A pass's typical switches, pushed and popped 1,000 times, mostly to values already set.
void StateSwitchesManaged(benchmark::State& state)
{
    SharedContext().MakeCurrent();
    GLStateMgr states;
    states.LoadState(SnapshotKey(0));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            PushState(states, states.fDepthTest, true, &GLStateMgr::SetDepthTestEnabled);
            // Blending is wanted in one round of eight, i = 0, 8, 16 and so on, which is 125 of
            // the 1,000.
            PushState(states, states.fBlend, (i % 8) == 0, &GLStateMgr::SetBlendEnabled);
            PushState(states, states.fDepthMask, true, &GLStateMgr::SetDepthMask);
            // One pop for each push, in reverse order, so every round starts from the same state.
            PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
            PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
            PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
        }
        glFinish();
    }
}
BENCHMARK(StateSwitchesManaged)->Unit(benchmark::kMicrosecond);

// Issues six GL calls per round, whether or not the value changes: 6,000 per iteration.
void StateSwitchesRaw(benchmark::State& state)
{
    SharedContext().MakeCurrent();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            GL::Enable(GL::Capability::DEPTH_TEST);
            if ((i % 8) == 0)
                GL::Enable(GL::Capability::BLEND);
            else
                GL::Disable(GL::Capability::BLEND);
            GL::DepthMask(true);
            // The second call stands for the pop of the depth mask, whose earlier value is also
            // true; the two Disable calls after it do the same for blending and depth test.
            GL::DepthMask(true);
            GL::Disable(GL::Capability::BLEND);
            GL::Disable(GL::Capability::DEPTH_TEST);
        }
        glFinish();
    }
}
BENCHMARK(StateSwitchesRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies a main() that runs the registered benchmarks, with no gtest runner involved.
BENCHMARK_MAIN();
