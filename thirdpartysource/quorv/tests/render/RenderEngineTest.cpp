// The render engine's state between frames: queue routing, pass flags and
// queue clearing, the stacks a frame leaves as it found them, unmatched pops,
// the teardown's video-memory check and the basic path without programs.
#include "ydgldriver/DriverStrings.h"
#include "RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "common/EngineExceptions.h"
#include "common/Identifiers.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "gl/FrameBuffer.h"
#include "gl/GLScope.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"
#include "geometryengine/VBOManager.h"
#include "gl/RenderingCapabilities.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/LightSet.h"
#include "renderengine/MemoryReports.h"
#include "geometryengine/OcclusionQuery.h"
#include "renderengine/PostProcessMgr.h"
#include "renderengine/SectionCapMgr.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/ShadowMgr.h"

using namespace Quorv;
using namespace QuorvTest;

#include "AllocationCounter.h"

namespace {

// Drives a live RenderEngine and compares what it queues, draws, uploads and logs with tabled
// expectations. A typical test puts a batch or mesh into a queue through QueueBatch or
// QueueGeometry, brackets a frame with PushGLState, BeginFrame, Render and PopGLState, and then
// reads the engine's queues, state stacks and counters directly. This bare fixture adds nothing to
// RenderTest, while SceneTest adds one published box and a camera. Tests that switch the driver's
// hardware report or the rendering capabilities put them back before they end, because both live
// outside the engine under test.
class RenderEngineTest : public RenderTest {};

// Sizes of every GL state stack of the manager.
std::vector<size_t> StackDepths(const GLStateMgr& s)
{
    // The result is meant to be compared whole: two calls list the stacks in the same order, so
    // one forgotten pop shows as one entry that is larger by one. Only depths are recorded, so a
    // value replaced in place on top of a stack would not show here; the tests check such values
    // through back().
    std::vector<size_t> depths = {s.fLineSmooth.size(), s.fBlend.size(),     s.fDepthTest.size(),
                                  s.fStencilTest.size(), s.fCullFace.size(), s.fBlendFunc.size(),
                                  s.fDepthFunc.size(),  s.fDepthMask.size(), s.fColorMask.size(),
                                  s.fVAO.size(),        s.fViewport.size()};
    // Clip planes and texture units have a stack per plane and per unit, and their number depends
    // on the driver. With 8 planes and 16 units the result has 11 + 8 + 16 = 35 entries, so
    // callers compare against an earlier result and not against a fixed list.
    for (const auto& plane : s.fClipPlanes)
        depths.push_back(plane.size());
    for (const auto& unit : s.fTextureUnits)
        depths.push_back(unit.size());
    return depths;
}

// Names the queue a batch is expected in. kNone has no entry in the test's list of queues, so a
// route with kNone demands that all twelve listed queues stay empty. A failure prints the position
// in this enum: "queue 1" is kPlain and "queue 12" is kPlanar5.
enum Queue { kNone, kPlain, kMaterial, kPoint, kDeEmphasizedPoint, kLine, kDeEmphasizedLine, kDeEmphasized,
             kUnsortedTransparent, kPlanar2, kPlanar3, kPlanar4, kPlanar5 };

// One row of input and expectation for QueueBatch. The fields from renderType to enabled are
// copied onto a Batch, with selector going to fCategory and sorted to fTranslucent; capsOnly is
// not a property of the batch but the last argument of the call.
struct Route {
    const char* what;
    int32_t renderType;
    int32_t kind;
    int32_t selector;
    bool material;
    bool alpha;
    // Matters together with alpha: a batch with alpha but without this flag is accepted into the
    // unsorted transparent queue, and one with both is refused by QueueBatch.
    bool sorted;
    bool enabled;
    bool capsOnly;
    // Kept apart from queue because acceptance does not imply queueing: lines of selector 3 and
    // planar batches of selector 0 answer true and still land in no queue.
    bool accepted;
    Queue queue;
};

// Neighbouring rows differ in few fields, so a failing row points at the field that decides. The
// first and third rows differ only in selector, 0 against 1, and the batch moves from the plain to
// the de-emphasized queue. For points selector 7 gives the point queue, 6 the de-emphasized one,
// and 0 without a material falls back to the plain opaque queue.
const Route kRoutes[] = {
    {"opaque triangles", 0, 0, 0, false, false, false, true, false, true, kPlain},
    {"opaque with material", 0, 0, 0, true, false, false, true, false, true, kMaterial},
    {"gray triangles", 0, 0, 1, false, false, false, true, false, true, kDeEmphasized},
    {"unsorted transparent", 0, 0, 0, false, true, false, true, false, true, kUnsortedTransparent},
    {"sorted transparent goes elsewhere", 0, 0, 0, false, true, true, true, false, false, kNone},
    {"lines", 1, 1, 0, false, false, false, true, false, true, kLine},
    {"gray lines", 1, 2, 1, false, false, false, true, false, true, kDeEmphasizedLine},
    {"lines of selector 3: accepted, queued nowhere", 1, 1, 3, false, false, false, true, false, true, kNone},
    {"points", 5, 3, 7, false, false, false, true, false, true, kPoint},
    {"gray points", 5, 3, 6, false, false, false, true, false, true, kDeEmphasizedPoint},
    {"points of selector 0 without material", 5, 3, 0, false, false, false, true, false, true, kPlain},
    {"planar 2", 2, 0, 2, false, false, false, true, false, true, kPlanar2},
    {"planar 3", 2, 0, 3, false, false, false, true, false, true, kPlanar3},
    {"screen 4", 2, 0, 4, false, false, false, true, false, true, kPlanar4},
    {"screen 5", 2, 0, 5, false, false, false, true, false, true, kPlanar5},
    {"planar of selector 0: accepted, queued nowhere", 2, 0, 0, false, false, false, true, false, true, kNone},
    {"planar sorted transparent", 2, 0, 2, false, true, true, true, false, false, kNone},
    {"suppressed", 0, 0, 0, false, false, false, false, false, false, kNone},
    {"caps only", 0, 0, 0, false, false, false, true, true, true, kNone},
    {"other selector", 0, 0, 4, false, false, false, true, false, false, kNone},
};

// Queues one batch at a time and looks into every listed queue after each call, so a batch filed
// in a wrong or a second queue is caught as well as one that is missing. The second half takes
// away one precondition at a time to show that each is enough for a refusal.
TEST_F(RenderEngineTest, QueueBatchRoutesByKindSelectorAndTransparency)
{
    BatchBacking backing(&systems, 0);
    // QueueBatch refuses a batch whose backing has 0 as its first vertex array, as the end of this
    // test shows. A generated name is enough here, because the test queues batches and draws none
    // of them.
    glGenVertexArrays(1, &backing.fVAOs[0]);
    RenderEngine& e = *engine;
    // Holds pointers to the engine's own vectors, so the loop sees their current contents without
    // asking again. The two entries taken with back() point at the top level of a stack; they stay
    // right only while nobody pushes or pops the transparent queues, and this test does neither.
    const std::vector<std::pair<Queue, const std::vector<Batch*>*>> queues = {
        {kPlain, &e.fOpaqueBatches},
        {kMaterial, &e.fMaterialBatches},
        {kPoint, &e.fPointBatches},
        {kDeEmphasizedPoint, &e.fDeEmphasizedPointBatches},
        {kLine, &e.fLineBatches},
        {kDeEmphasizedLine, &e.fDeEmphasizedLineBatches},
        {kDeEmphasized, &e.fDeEmphasizedBatches.back()},
        {kUnsortedTransparent, &e.fUnsortedTransparentBatches.back()},
        {kPlanar2, &e.PlanarQueue(2)},
        {kPlanar3, &e.PlanarQueue(3)},
        {kPlanar4, &e.PlanarQueue(4)},
        {kPlanar5, &e.PlanarQueue(5)},
    };
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.what);
        Batch batch(&systems);
        batch.fBacking = &backing;
        // Read before the push so that it equals the position the batch is about to take: with two
        // batches listed the index is 2 and push_back stores the batch at [2]. Swapping the two
        // lines would make the index one too large.
        batch.fBackingIndex = backing.Batches().size();
        backing.Batches().push_back(&batch);
        // A pair of null pointers is enough, since QueueBatch wants a list of meshes that is not
        // empty and the routes are decided by the batch's own fields.
        batch.fMeshes.push_back({nullptr, nullptr});
        batch.fRenderType = route.renderType;
        batch.fMeshKind = route.kind;
        batch.fCategory = route.selector;
        batch.fHasMaterial = route.material;
        batch.fHasAlpha = route.alpha;
        batch.fTranslucent = route.sorted;
        batch.fEnabled = route.enabled;
        EXPECT_EQ(engine->QueueBatch(&batch, 0, route.capsOnly), route.accepted);
        for (const auto& [queue, list] : queues) {
            const bool holds = list->size() == 1 && list->front() == &batch;
            EXPECT_EQ(holds, queue == route.queue) << "queue " << queue;
            // Needed beside the check above: a list with two entries makes holds false, which
            // would pass for a queue that is expected to be empty.
            EXPECT_LE(list->size(), 1u);
        }
        // This reset leaves the transparent and de-emphasized levels alone, so the two lists that
        // a route can reach there are emptied by hand. Without that the batch of "gray triangles"
        // would still be queued when the next row is checked, and HasNothingToRender would answer
        // false.
        engine->ClearRenderQueues();
        engine->fDeEmphasizedBatches.back().clear();
        engine->fUnsortedTransparentBatches.back().clear();
        EXPECT_TRUE(engine->HasNothingToRender());
    }

    // Refused before anything else: no vertex array, no meshes, no backing.
    Batch empty(&systems);
    // The backing is valid at this point, vertex array included, so the only thing wrong with the
    // batch is its empty mesh list. The next step adds a mesh and takes the vertex array away,
    // which keeps the two causes of refusal apart.
    empty.fBacking = &backing;
    empty.fBackingIndex = backing.Batches().size();
    backing.Batches().push_back(&empty);
    EXPECT_FALSE(engine->QueueBatch(&empty, 0, false)) << "no meshes";
    empty.fMeshes.push_back({nullptr, nullptr});
    const GLuint vao = backing.fVAOs[0];
    backing.fVAOs[0] = 0;
    EXPECT_FALSE(engine->QueueBatch(&empty, 0, false)) << "no vertex array";
    backing.fVAOs[0] = vao;
    {
        // The capture covers this one call, so the message must come from the batch that has a
        // mesh but no backing. Unlike the two refusals above, this one is checked for its report
        // as well as for its answer.
        LogCapture log;
        Batch loose(&systems);
        loose.fMeshes.push_back({nullptr, nullptr});
        EXPECT_FALSE(engine->QueueBatch(&loose, 0, false));
        EXPECT_NE(log.Text().find("Batch does not have a backing"), std::string::npos);
    }
    EXPECT_TRUE(engine->HasNothingToRender());
}

// A scene of one opaque box, published before the test body starts, with an own render target of
// 32 by 32 and a camera of the same size. The box draws 36 elements, six faces of two triangles
// with three indices each, which is the number the tests below compare with.
class SceneTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Added before Publish, which gives the box's instance its render data and batch. A mesh
        // added after publishing has none, and QueueGeometry refuses such a mesh.
        AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
        Publish();
        engine->SetClientFBO(0, 0, 0, 32, 32);
        PushTopCamera(32, 32);
    }
    // Takes the first instance of the first object, so both maps must hold something. That is the
    // case from SetUp on, where the box is added with its one instance.
    Quorv::InstanceMetaData& instance() { return objects.begin()->second.fInstances.begin()->second; }
    // Renders one frame with the first two flag bytes and returns the number of elements drawn. It
    // queues nothing itself, so a test can call it twice to see whether the first frame left its
    // queue behind. The state is pushed before BeginFrame and popped before the output framebuffer
    // is bound again.
    int64_t RenderWith(uint8_t b0, uint8_t b1)
    {
        const uint8_t flags[3] = {b0, b1, 0};
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        const int64_t count = engine->Render(flags);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return count;
    }
};

// Pairs the count with the queue: in the tabled cases the frames that draw the box also empty its
// queue, and the frames that skip the opaque passes leave the batch where it was.
TEST_F(SceneTest, PassFlagsSelectTheOpaqueStep)
{
    struct Case {
        uint8_t b0, b1;
        int64_t drawn;
        bool queueLeft;
    };
    // The rows isolate single bits. 0x02 in byte 0 and 0x80 in byte 1 both run the opaque passes
    // and draw 36, whereas 0x04 alone opens the same step and draws 0, so opening the step must
    // not empty the queue by itself.
    const Case cases[] = {
        {0x00, 0x00, 0, true},    // nothing runs
        {0x04, 0x00, 0, true},    // opaque caps open the step without its passes
        {0x08, 0x00, 0, true},    // lines only
        {0x10, 0x00, 0, true},    // transparent only
        {0x02, 0x00, 36, false},  // the opaque passes
        {0x00, 0x80, 36, false},  // the same work from byte 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.b0) << " " << int(c.b1));
        // Rows that draw nothing leave their batch queued. Without this reset the second row would
        // start with that batch and the freshly queued one, and the expected size of 1 would fail
        // for the wrong reason.
        engine->ClearRenderQueues();
        ASSERT_EQ(QueueAll(), 1);
        EXPECT_EQ(RenderWith(c.b0, c.b1), c.drawn);
        EXPECT_EQ(engine->fOpaqueBatches.size(), c.queueLeft ? 1u : 0u);
    }
}

// Queue clearing is a stack whose top decides whether a render empties what it drew. With false on
// top the same 36 elements are drawn twice; after the pop the bottom entry rules again, so the
// third render still draws 36 but empties the queue, and the fourth finds nothing.
TEST_F(SceneTest, WithoutQueueClearingTwoRendersDrawTheSameQueue)
{
    ASSERT_EQ(QueueAll(), 1);
    engine->PushQueueClearing(false);
    EXPECT_EQ(RenderWith(0x02, 0), 36);
    EXPECT_EQ(RenderWith(0x02, 0), 36);
    EXPECT_EQ(engine->fOpaqueBatches.size(), 1u);
    engine->PopQueueClearing();
    EXPECT_EQ(RenderWith(0x02, 0), 36);
    EXPECT_TRUE(engine->fOpaqueBatches.empty());
    EXPECT_EQ(RenderWith(0x02, 0), 0) << "an empty queue draws nothing";

    LogCapture log;
    // One pop more than there were pushes must log and keep the bottom entry. The lines below
    // prove that the entry survived by queueing the box again and finding the queue empty after
    // one render.
    engine->PopQueueClearing();
    EXPECT_NE(log.Text().find("unmatched pop of the queue clearing"), std::string::npos);
    ASSERT_EQ(QueueAll(), 1);
    EXPECT_EQ(RenderWith(0x02, 0), 36) << "the bottom entry (clear) stays";
    EXPECT_TRUE(engine->fOpaqueBatches.empty());
}

// Compares depths at two places to tell leaks apart: after Render with the bracket still open,
// which covers the passes, and after PopGLState, which covers the bracket itself.
TEST_F(SceneTest, AFrameLeavesEveryStateStackAsItFoundIt)
{
    GLStateMgr& states = *engine->GetGLStateMgr();
    engine->PushGLState(0, false);
    // Taken after PushGLState, so the engine's pushed defaults are part of the reference. A
    // snapshot from before the push would differ from the one after Render even in a balanced
    // frame.
    const std::vector<size_t> before = StackDepths(states);
    EXPECT_TRUE(states.fDepthTest.back()) << "the engine's defaults are on top";
    EXPECT_FALSE(states.fBlend.back());
    EXPECT_EQ(states.fDepthFunc.back(), GL::CompareFunc::LESS);
    // A camera with two clip planes: pushed for the passes, popped after.
    camera.fViewClipPlanes = {{1, 0, 0, 0}, {0, 1, 0, 0}};
    // The planes were set on a camera that was already pushed. That takes effect because the
    // camera stack holds a pointer to the camera and reads it when the frame runs.
    engine->BeginFrame(0, true);
    ASSERT_EQ(QueueAll(), 1);
    // Many passes share this frame, so an unbalanced push in one of them shows. Byte 0 becomes
    // 0x3A and byte 1 becomes 0x19; among them are the opaque, line, transparent and occlusion
    // bits used elsewhere in these tests.
    const uint8_t all[3] = {0x02 | 0x08 | 0x10 | 0x20, 0x08 | 0x10 | 0x01, 0};
    engine->Render(all);
    EXPECT_EQ(StackDepths(states), before);
    EXPECT_FALSE(states.fBlend.back());
    engine->PopGLState(false);
    // Outside a bracket each stack holds just its bottom entry. A larger depth here would mean
    // that PopGLState took back less than PushGLState put on.
    for (size_t depth : StackDepths(states))
        EXPECT_EQ(depth, 1u);
    EXPECT_EQ(engine->ActiveProgram(), nullptr) << "the frame's program is let go";
}

// The surplus planes must be dropped on both sides: if the push stopped at GL's limit but the pop
// ran over the camera's whole list, the stacks would end up too short.
TEST_F(SceneTest, MoreClipPlanesThanGLHasAreReportedAndOnlyTheFirstArePushed)
{
    GLStateMgr& states = *engine->GetGLStateMgr();
    ASSERT_GT(states.fClipPlaneCount, 0u);
    // Two more than the manager has stacks for. With a limit of 8 the camera carries 10 planes,
    // the message appears, and the box still draws its 36 elements with the first 8.
    camera.fViewClipPlanes.assign(states.fClipPlaneCount + 2, {0, 0, 1, 5});
    LogCapture log;
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    ASSERT_EQ(QueueAll(), 1);
    const std::vector<size_t> before = StackDepths(states);
    const uint8_t opaque[3] = {0x02, 0, 0};
    EXPECT_EQ(engine->Render(opaque), 36);
    EXPECT_NE(log.Text().find("Too Many Clipping planes"), std::string::npos);
    EXPECT_EQ(StackDepths(states), before) << "exactly the planes pushed were popped";

    // In a shadow-map pass the planes count only for a camera that keeps them there.
    ShadowMgr& shadows = engine->GetShadowMgr();
    // Set by hand, so that a plain Render takes the branch of a shadow-map pass without any light
    // or shadow map being prepared. The first Render has already emptied the opaque queue, which
    // is why the loop checks the log and the stacks and no element count.
    shadows.fGeneratingShadowMaps = true;
    for (const bool inShadows : {false, true}) {
        SCOPED_TRACE(inShadows ? "planes in shadows" : "planes not in shadows");
        camera.fClipPlanesInShadows = inShadows;
        // A capture of its own for each round. The outer log already holds the message from the
        // first render and would report it for the camera whose planes are ignored, too.
        LogCapture shadowLog;
        engine->Render(opaque);
        EXPECT_EQ(shadowLog.Text().find("Too Many Clipping planes") != std::string::npos, inShadows);
        EXPECT_EQ(StackDepths(states), before);
    }
    shadows.fGeneratingShadowMaps = false;
    engine->PopGLState(false);
}

// How often the GL wrapper of that name was called while `body` ran.
size_t CallsTo(const std::string& name, const std::function<void()>& body)
{
    // The statistics are reset first and logging is on only around the body, so calls made before
    // or after it are not counted. Names are compared whole, including the namespace, so
    // "Quorv::GL::Viewport" does not match a longer or shorter name.
    GL::frameStats = GL::FrameStats{};
    GL::logGLCalls = true;
    body();
    GL::logGLCalls = false;
    return size_t(std::count_if(GL::frameStats.callStream.begin(), GL::frameStats.callStream.end(),
                                [&](const GL::CallStreamEntry& e) { return e.name == name; }));
}

ViewportState GLViewport()
{
    // Asks GL itself and not the manager's record, so a test can check that the two agree. The
    // start values of -1 would remain visible if the query wrote nothing, as GL has no negative
    // viewport width or height.
    GLint v[4] = {-1, -1, -1, -1};
    glGetIntegerv(GL_VIEWPORT, v);
    return ViewportState{v[0], v[1], v[2], v[3]};
}

// Follows camera and viewport stacks side by side: a successful PushCamera adds one viewport entry
// and PopCamera takes one off, whatever the camera brings. The camera named same has the rectangle
// of first in another object, which shows that viewports are compared by value and not by camera.
TEST_F(RenderEngineTest, CamerasPopInOrderAndAnUnmatchedPopChangesNothing)
{
    GLStateMgr& states = *engine->GetGLStateMgr();
    const ViewportState outer = states.fViewport.back();
    Camera first, second, same, flat;
    const int32_t a[4] = {0, 0, 64, 48}, b[4] = {8, 4, 20, 10};
    std::copy(a, a + 4, first.fViewport);
    std::copy(b, b + 4, second.fViewport);
    std::copy(a, a + 4, same.fViewport);
    EXPECT_TRUE(engine->PushCamera(&first));
    EXPECT_EQ(states.fViewport.back(), (ViewportState{0, 0, 64, 48})) << "the camera brings its viewport";
    EXPECT_EQ(GLViewport(), (ViewportState{0, 0, 64, 48}));
    EXPECT_TRUE(engine->PushCamera(&second));
    EXPECT_EQ(engine->CurrentCamera(), &second);
    EXPECT_EQ(GLViewport(), (ViewportState{8, 4, 20, 10}));
    // Popping a camera gives the one below its viewport back, calling GL
    // only when the two differ.
    EXPECT_EQ(CallsTo("Quorv::GL::Viewport", [&] { EXPECT_TRUE(engine->PopCamera()); }), 1u);
    // Back on the first camera with its 64 by 48 viewport. The pop had to call GL once because the
    // rectangle above it, 20 by 10 at (8, 4), was different.
    EXPECT_EQ(engine->CurrentCamera(), &first);
    EXPECT_EQ(GLViewport(), (ViewportState{0, 0, 64, 48}));
    // Two steps with no GL call in total: the push brings the rectangle already in force, and so
    // does the pop that returns to first. The stacks still grow and shrink, or the later pops
    // would not match.
    EXPECT_EQ(CallsTo("Quorv::GL::Viewport", [&] {
                  EXPECT_TRUE(engine->PushCamera(&same));
                  EXPECT_TRUE(engine->PopCamera());
              }),
              0u);
    // A camera without an area brings its empty viewport all the same; a
    // null camera has none and keeps the one in force.
    EXPECT_TRUE(engine->PushCamera(&flat));
    // A default camera has four zeros here and they are sent to GL as they are. The depth of 3
    // that follows is the outer viewport, the one of first and this empty one.
    EXPECT_EQ(GLViewport(), (ViewportState{0, 0, 0, 0}));
    EXPECT_EQ(states.fViewport.size(), 3u);
    EXPECT_TRUE(engine->PushCamera(nullptr));
    EXPECT_EQ(states.fViewport.back(), (ViewportState{0, 0, 0, 0}));
    // The null camera has no viewport, yet it adds an entry that repeats the one below. Without
    // this entry the matching PopCamera would take the viewport of the camera underneath.
    EXPECT_EQ(states.fViewport.size(), 4u);
    EXPECT_TRUE(engine->PopCamera());
    EXPECT_TRUE(engine->PopCamera());
    EXPECT_EQ(GLViewport(), (ViewportState{0, 0, 64, 48}));
    EXPECT_TRUE(engine->PopCamera());
    EXPECT_EQ(engine->CurrentCamera(), nullptr);
    EXPECT_EQ(states.fViewport.size(), 1u);
    EXPECT_EQ(states.fViewport.back(), outer);
    LogCapture log;
    // Unlike the auto-rotating stack, this one answers false for an unmatched pop. The bottom
    // viewport must not go with it, because it belongs to no camera and the manager reads back()
    // of that stack.
    EXPECT_FALSE(engine->PopCamera());
    EXPECT_NE(log.Text().find("push/pop camera Mismatch"), std::string::npos);
    EXPECT_EQ(engine->CurrentCamera(), nullptr);
    EXPECT_EQ(states.fViewport.size(), 1u) << "the viewport stack is left as it was";
}

// Runs the bracket twice, first with the engine's defaults pushed and then with the flag that
// keeps the current state. The recorded call stream and the matrix depth show what the first one
// did, and the untouched blend state shows what the second one left out.
TEST_F(RenderEngineTest, AFrameBracketGroupsItsCallsPushesTheMatrixAndNotesItsStart)
{
    GLStateMgr& states = *engine->GetGLStateMgr();
    GLint depth = -1;
    glMatrixMode(GL_MODELVIEW);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // Measured and not assumed to be 1, so the test holds whatever depth the context has when it
    // starts.
    const GLint outerDepth = depth;
    const int64_t before = engine->FrameStartTime();
    GL::frameStats = GL::FrameStats{};
    GL::logGLCalls = true;
    engine->PushGLState(0, false);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, outerDepth + 1) << "the fixed-function matrix is pushed";
    GLfloat m[16] = {};
    // Samples the top matrix after the push: element 0 lies on the diagonal and element 12 is the
    // x translation in GL's column order, so 1 and 0 fit an identity. The array starts as zeros,
    // hence the 1 must have come from GL.
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[12], 0.0f);
    EXPECT_GT(engine->FrameStartTime(), before);
    engine->PopGLState(false);
    GL::logGLCalls = false;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, outerDepth);
    EXPECT_EQ(GL::frameStats.groupDepth, 1) << "each group closed";
    std::vector<std::string> groups;
    // rfind with position 0 tests whether the name starts with "Group ". The other GL calls of the
    // stream are skipped, leaving the two groups in the order in which they were opened.
    for (const GL::CallStreamEntry& e : GL::frameStats.callStream)
        if (e.name.rfind("Group ", 0) == 0)
            groups.push_back(e.name);
    EXPECT_EQ(groups, (std::vector<std::string>{"Group PushGLState", "Group PopGLState"}));
    GLint bound = -1;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // Keeping the current state: only the groups and the start time.
    const size_t depths = states.fBlend.size();
    // Kept so that the second bracket can be compared with the first. The later check allows an
    // equal time, because two brackets may fall into one tick of the clock.
    const int64_t started = engine->FrameStartTime();
    // Set with a raw GL call, past the manager, so the manager's record still says that blending
    // is off. For the same reason no pop undoes it and the test has to call glDisable at the end.
    glEnable(GL_BLEND);  // the host's state, which the engine's defaults would turn off
    engine->PushGLState(0, true);
    EXPECT_EQ(states.fBlend.size(), depths);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, outerDepth);
    engine->PopGLState(true);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    for (size_t d : StackDepths(states))
        EXPECT_EQ(d, 1u);
    EXPECT_GE(engine->FrameStartTime(), started);
    glDisable(GL_BLEND);
}

TEST(IndexPool, ReleasingShrinksTheHighWaterAndEmptiesAFullyReleasedPool)
{
    // TakeIdentifier hands out next and counts it up while released is empty, so four calls give 0
    // to 3 and leave next at 4. next is therefore a count, one more than the highest index handed
    // out, and released holds the free indices below it.
    std::vector<uint64_t> released;
    uint64_t next = 0;
    for (uint64_t expect = 0; expect < 4; ++expect)
        EXPECT_EQ(TakeIdentifier(next, released), expect);
    // A variable and not a literal, because a successful release overwrites the caller's index
    // with the largest 64-bit value. A refused release leaves it as it was.
    uint64_t k = 3;
    EXPECT_TRUE(ReleaseIdentifier(next, released, k));
    EXPECT_EQ(next, 3u) << "the highest index shrinks the pool";
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(k, ~uint64_t(0));
    // An index below the highest one cannot lower the count, since 2 is still in use above it. It
    // goes into the released list and next stays at 3.
    k = 1;
    EXPECT_TRUE(ReleaseIdentifier(next, released, k));
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(released, (std::vector<uint64_t>{1}));
    k = 5;
    EXPECT_FALSE(ReleaseIdentifier(next, released, k)) << "never handed out";
    EXPECT_EQ(k, 5u) << "the caller's index is left";
    // The boundary case: 3 equals next after the first release, so it is no longer an index in use
    // and releasing it again must be refused.
    k = 3;
    EXPECT_FALSE(ReleaseIdentifier(next, released, k)) << "at the high-water count";
    k = 0;
    EXPECT_TRUE(ReleaseIdentifier(next, released, k));
    EXPECT_EQ(next, 3u);
    // With 0 and 1 already in the list, giving back 2 leaves no index in use. The pool then drops
    // to 0 and the list is emptied with it; old entries left there could be handed out a second
    // time next to fresh ones.
    k = 2;
    EXPECT_TRUE(ReleaseIdentifier(next, released, k));
    EXPECT_EQ(next, 0u) << "every index released: the pool is empty";
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(TakeIdentifier(next, released), 0u);
}

TEST_F(RenderEngineTest, AFreshEnginesObjectTextureUnitIsTheFirstUnit)
{
    EXPECT_EQ(engine->ObjectTextureUnit(), 0) << "before any pass has reserved a unit";
}

// Auto-rotating meshes turn towards the top camera of the stack as that
// camera's billboards do, and not at all while no camera is on top.
TEST_F(RenderEngineTest, TheFacingRotationTurnsAsTheTopCamerasBillboardTransformAndNotWithoutACamera)
{
    // The eye lies off both axes, so turning about the vertical mixes x and y. A view along an
    // axis would hide exchanged or wrongly signed elements.
    const double eye[3] = {3, -4, 2}, target[3] = {0, 0, 0}, up[3] = {0, 0, 1}, bounds[4] = {-1, 1, -1, 1};
    Camera facingCamera(eye, target, up, 1, 7, 0, bounds, 1, 100, false);
    facingCamera.fViewport[2] = facingCamera.fViewport[3] = 100;
    const double origin[3] = {1, 1, 0};
    ASSERT_TRUE(engine->PushAutoRotatingCamera(&facingCamera));
    // Runs the eight combinations of the two switches and the two sizes and compares nine elements
    // each. The camera's own BillboardTransform is the reference, so the engine's rotation and the
    // billboards cannot drift apart unnoticed.
    for (const bool screenAligned : {false, true})
        for (const bool cameraFacing : {false, true})
            for (const double size : {0.0, 2.0}) {
                double rotation[9];
                engine->FacingRotation(origin, screenAligned, cameraFacing, size, rotation);
                const Matrix3 expected = facingCamera.BillboardTransform(origin, screenAligned, cameraFacing, size);
                for (int i = 0; i < 9; ++i)
                    EXPECT_DOUBLE_EQ(rotation[i], expected[static_cast<size_t>(i)])
                        << screenAligned << cameraFacing << size << " element " << i;
            }
    // Screen-aligned about the vertical: the front (-y) turns against the
    // camera's view direction in plan, wherever the point stands.
    double turned[9];
    engine->FacingRotation(origin, true, false, 0.0, turned);
    // With these points dx is 3, dy is -4 and the length in plan is 5, so the negated elements 3
    // and 4 must be 0.6 and -0.8. The eye's height of 2 is left out, as the turn is about the
    // vertical only.
    const double dx = eye[0] - target[0], dy = eye[1] - target[1], length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(-turned[3], dx / length, 1e-12);
    EXPECT_NEAR(-turned[4], dy / length, 1e-12);
    auto expectIdentity = [&](const char* what) {
        double identity[9];
        engine->FacingRotation(origin, true, true, 2.0, identity);
        // In a 3 by 3 matrix stored in nine elements the diagonal sits at 0, 4 and 8, the indices
        // divisible by 4.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(identity[i], i % 4 == 0 ? 1.0 : 0.0) << what << " " << i;
    };
    // A null camera is pushed and counted like any other and hides the one below it, so the
    // rotation falls back to identity although a real camera is still on the stack. That is also
    // why two pops are needed before the stack is empty.
    engine->PushAutoRotatingCamera(nullptr);
    expectIdentity("a null camera on top");
    engine->PopAutoRotatingCamera();
    engine->PopAutoRotatingCamera();
    expectIdentity("an empty stack");
}

// Pushes the same camera twice to show that the stack counts pushes and not distinct cameras. Two
// pops are then silent and the third one logs, but it still answers true, where PopCamera would
// answer false.
TEST_F(RenderEngineTest, AnUnmatchedPopOfTheFacingCameraIsReportedOnlyWhenTheStackIsEmpty)
{
    EXPECT_TRUE(engine->PushAutoRotatingCamera(&camera));
    EXPECT_TRUE(engine->PushAutoRotatingCamera(&camera));
    {
        LogCapture log;
        EXPECT_TRUE(engine->PopAutoRotatingCamera());
        EXPECT_TRUE(engine->PopAutoRotatingCamera());
        EXPECT_EQ(log.Text().find("mismatched push/pop"), std::string::npos) << "two pushes, two pops";
    }
    LogCapture log;
    EXPECT_TRUE(engine->PopAutoRotatingCamera()) << "the pop answers true even when it only reports";
    EXPECT_NE(log.Text().find("mismatched push/pop"), std::string::npos);
}

TEST_F(RenderEngineTest, TeardownReportsVideoMemoryStillCounted)
{
    {
        LogCapture log;
        engine->SetClientFBO(0, 0, 0, 16, 8);
        // Passing 0 for the framebuffer and its textures makes the engine create its own target.
        // At 16 by 8 that is 128 texels of 4 bytes in two textures, 1024 bytes together.
        EXPECT_EQ(*engine->GetVramBytesCounter(), 2 * 16 * 8 * 4) << "the own colour and depth-stencil textures";
        // Destroyed while the capture is alive, because the memory check reports from the engine's
        // teardown. The target must be given back before that check, or its 1024 bytes would be
        // reported.
        engine.reset();
        EXPECT_EQ(log.Text().find("VRAM leak"), std::string::npos) << "the own target was given back";
    }
    engine = std::make_unique<RenderEngine>(&systems);
    LogCapture log;
    *engine->GetVramBytesCounter() += 1;
    // The counter was raised by a single byte with nothing allocated for it. That is enough for
    // the report, so the teardown compares with exactly zero and has no tolerance.
    engine.reset();
    EXPECT_NE(log.Text().find("VRAM leak"), std::string::npos);
    EXPECT_EQ(systems.RenderEngineIfAny(), nullptr) << "the engine unregistered itself";
    engine = std::make_unique<RenderEngine>(&systems);
}

// The client's framebuffer and textures are the host's: the engine's
// teardown leaves them to it.
TEST_F(RenderEngineTest, TeardownLeavesTheHostsFramebufferAndTexturesAlone)
{
    // Creates a complete host framebuffer with a colour and a depth-stencil texture. Nonzero names
    // make SetClientFBO take over the host's objects in place of creating its own.
    GLuint framebuffer = 0, textures[2] = {0, 0};
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, 16, 8, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[0], 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, textures[1], 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    engine->SetClientFBO(static_cast<int32_t>(framebuffer), static_cast<int32_t>(textures[0]),
                         static_cast<int32_t>(textures[1]), 16, 8);
    // Makes sure that the engine really uses the host's framebuffer. Had it made its own target,
    // the checks after the teardown would pass without saying anything about ownership.
    ASSERT_EQ(engine->GetClientFrameBuffer()->fFBOID, framebuffer);
    engine.reset();
    // glIsFramebuffer and glIsTexture answer true only for names that have been bound and not
    // deleted. The objects were bound while they were set up, so false here could only come from a
    // deletion during the teardown.
    EXPECT_EQ(glIsFramebuffer(framebuffer), GL_TRUE);
    EXPECT_EQ(glIsTexture(textures[0]), GL_TRUE);
    EXPECT_EQ(glIsTexture(textures[1]), GL_TRUE);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, textures);
    engine = std::make_unique<RenderEngine>(&systems);
}

TEST_F(RenderEngineTest, WithoutTheShaderPathNoProgramIsLoadedAndNothingIsDrawn)
{
    // The engine reads the driver's report when it is constructed. The old one has to go first and
    // the report has to change before the new one is made; the same order is used at the end to
    // return to the shader path.
    engine.reset();
    YDGLDriver::ReportAsHardware() = false;
    engine = std::make_unique<RenderEngine>(&systems);
    EXPECT_FALSE(engine->UsesShaderPath());
    EXPECT_EQ(engine->GetShaderMgr(), nullptr);
    for (int32_t id = 0; id < ShaderMgr::kProgramIdCount; ++id)
        EXPECT_EQ(engine->ProgramTable().GetProgram(id), nullptr) << "program " << id;
    EXPECT_EQ(engine->ProgramTable().ProgramAt(ShaderMgr::LightingEntry(4, 0, 0, 0, 0)), nullptr);
    engine->SetClientFBO(0, 0, 0, 16, 16);
    EXPECT_EQ(engine->OwnFrameBuffer(), nullptr) << "no targets on the basic path";
    EXPECT_EQ(engine->GetShadowMgr().fShadowFBO, nullptr);
    EXPECT_EQ(engine->OutputWidth(), 0);
    EXPECT_EQ(*engine->GetVramBytesCounter(), 0);
    // No main framebuffer either: a null render target binds GL's own.
    ASSERT_EQ(engine->MainFrameBuffer(), nullptr);
    // Some other framebuffer is bound on purpose. Otherwise a binding of 0 after SetRenderTarget
    // could simply be the state from before the call.
    GLuint other = 0;
    glGenFramebuffers(1, &other);
    glBindFramebuffer(GL_FRAMEBUFFER, other);
    EXPECT_TRUE(engine->SetRenderTarget(nullptr));
    EXPECT_EQ(engine->CurrentFrameBuffer(), nullptr);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // With no current framebuffer the attachment switch answers false and
    // leaves the client's framebuffer alone, and the depth clear does nothing.
    engine->GetClientFrameBuffer()->EnableAttachment(0, true);
    // With a null render target there is no current framebuffer to switch. Attachment 0 of the
    // client's framebuffer was turned on just before, so the next line can tell whether the
    // request was wrongly passed on to it.
    EXPECT_FALSE(engine->SetColorAttachment0(false));
    EXPECT_TRUE(engine->GetClientFrameBuffer()->EnableAttachment(0, true)) << "the client's attachment 0 stays on";
    engine->ClearDepthBuffer();
    EXPECT_EQ(engine->CurrentFrameBuffer(), nullptr);
    glDeleteFramebuffers(1, &other);
    // Reloading builds the table from the sources on either path (deferred:
    // no GL call until a program is bound).
    engine->ReloadPrograms();
    // The table was empty after construction on this path, as the loop above showed, so an entry
    // here can only come from ReloadPrograms. It fills the unlit part at once and leaves the lit
    // part, index 2 here, until a frame has counted its lights.
    EXPECT_NE(engine->ProgramTable().GetProgram(0), nullptr);
    EXPECT_EQ(engine->ProgramTable().ShaderAt(2), nullptr) << "the lit half waits for a frame";
    engine.reset();
    YDGLDriver::ReportAsHardware() = true;
    engine = std::make_unique<RenderEngine>(&systems);
    EXPECT_TRUE(engine->UsesShaderPath());
}

// The state operations without a result of their own answer true through
// the interface, as every balanced push and pop does.
TEST_F(RenderEngineTest, TheStateOperationsAnswerTrue)
{
    IRenderEngine& e = *engine;
    const float line[4] = {1, 0, 0, 1}, fill[4] = {0, 1, 0, 1};
    // The order of the rows matters: each push is followed directly by its pop, so no pop is
    // unmatched and the engine ends as it began. The calls go through the IRenderEngine reference,
    // which is how a client reaches them.
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"SetFixedFunctionStyle", [&] { return e.SetFixedFunctionStyle(8, line, fill, 1.0f); }},
        {"PushDepthRender", [&] { return e.PushDepthRender(true); }},
        {"PopDepthRender", [&] { return e.PopDepthRender(); }},
        {"PushTransparentQueues", [&] { return e.PushTransparentQueues(); }},
        {"PopTransparentQueues", [&] { return e.PopTransparentQueues(); }},
        {"PushLineSmoothing", [&] { return e.PushLineSmoothing(true); }},
        {"PopLineSmoothing", [&] { return e.PopLineSmoothing(); }},
        {"PushQueueClearing", [&] { return e.PushQueueClearing(false); }},
        {"PopQueueClearing", [&] { return e.PopQueueClearing(); }},
        {"SetPolygonOffset", [&] { return e.SetPolygonOffset(0.0f, 0.0f); }},
    };
    for (const auto& [name, call] : cases)
        EXPECT_TRUE(call()) << name;
    EXPECT_FALSE(engine->IsDepthRender()) << "every push was popped";
    EXPECT_FALSE(engine->LineSmoothing());
}

// In a fresh process where no engine was made yet, the buffer-manager
// self-test finds the GL smoke test and it runs in its own context.
TEST(ScratchGLTest, IsRegisteredAtLoadAndRunsBeforeAnyEngine)
{
    // In this style the child process starts the test program anew and runs only this test. A
    // child that was merely forked would inherit whatever engine or GL state earlier tests had
    // left in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if a test function is registered and that function returns true;
    // an empty registration gives 1 and not a crash. _Exit leaves without running destructors of
    // static objects or exit handlers, so the code reflects the GL test alone.
    EXPECT_EXIT(
        {
            const auto& scratch = ScratchGLTest();
            std::_Exit(scratch && scratch() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RenderEngineTest, TransparentQueueLevelsNestAndClearOnlyTheirTop)
{
    // Construction gives every transparent stack its one bottom level.
    const auto levels = [&] {
        // The order has to match the one in expect below: the section caps' closed list comes
        // last, because its expected depth is one larger. At one level the engine's stacks give 1,
        // 1, 1, 1, 2 and after a push 2, 2, 2, 2, 3.
        return std::vector<size_t>{engine->fTransparentDrawList.size(), engine->fUnsortedTransparentBatches.size(),
                                   engine->fDeEmphasizedTransparentDrawList.size(),
                                   engine->fDeEmphasizedBatches.size(),
                                   engine->GetSectionCapMgr().fTransparentBatchesClosed.size()};
    };
    // The section caps' closed list has the engine's first level on top of
    // the one it was made with.
    const auto expect = [](size_t n) { return std::vector<size_t>{n, n, n, n, n + 1}; };
    EXPECT_EQ(levels(), expect(1)) << "one level each at construction";
    BatchBacking backing(&systems, 0);
    glGenVertexArrays(1, &backing.fVAOs[0]);
    // Owns the batches through pointers because the engine's queues and the backing store raw
    // Batch addresses. Growing this vector moves the pointers but not the batches.
    std::vector<std::unique_ptr<Batch>> batches;
    // Makes a batch with alpha but without the sorted flag, the combination that QueueBatch files
    // in the unsorted transparent queue, at whichever level is on top at that moment.
    auto unsorted = [&] {
        batches.push_back(std::make_unique<Batch>(&systems));
        Batch& b = *batches.back();
        b.fBacking = &backing;
        b.fBackingIndex = backing.Batches().size();
        backing.Batches().push_back(&b);
        b.fMeshes.push_back({nullptr, nullptr});
        b.fHasAlpha = 1;
        return &b;
    };
    ASSERT_TRUE(engine->QueueBatch(unsorted(), 0, false));
    engine->PushTransparentQueues();
    EXPECT_EQ(levels(), expect(2)) << "the stacks move together";
    EXPECT_TRUE(engine->fUnsortedTransparentBatches.back().empty()) << "a new level starts empty";
    ASSERT_TRUE(engine->QueueBatch(unsorted(), 0, false));
    ASSERT_TRUE(engine->QueueBatch(unsorted(), 0, false));
    EXPECT_EQ(engine->fUnsortedTransparentBatches.back().size(), 2u);
    EXPECT_FALSE(engine->HasNothingToRender());
    // Two batches lie on the upper level and one on the lower. The clear must empty only the upper
    // one, which becomes visible after the pop, when the lower level still holds exactly its first
    // batch.
    engine->ClearTransparentQueues();
    EXPECT_TRUE(engine->fUnsortedTransparentBatches.back().empty());
    engine->PopTransparentQueues();
    ASSERT_EQ(engine->fUnsortedTransparentBatches.size(), 1u);
    EXPECT_EQ(engine->fUnsortedTransparentBatches.back().size(), 1u) << "the level below kept its batch";
    EXPECT_EQ(engine->fUnsortedTransparentBatches.back().front(), batches[0].get());
    {
        LogCapture log;
        // Only the bottom level is left, so this pop has to log and keep it. Code that files
        // transparent items uses back() of these stacks, which needs at least one level.
        engine->PopTransparentQueues();
        EXPECT_NE(log.Text().find("Unmatched Transparent Queue Push/Pop.\tTransparent objects likely won't draw "
                                  "correctly"),
                  std::string::npos);
    }
    EXPECT_EQ(levels(), expect(1)) << "the bottom level stays";
    // Done before the batches are freed, since the queue still holds the address of the first one.
    engine->ClearTransparentQueues();
    EXPECT_TRUE(engine->HasNothingToRender());
    batches.clear();
}

// Shows that AreQueuesEmpty answers for the selected queues, whereas HasNothingToRender looks at
// everything. In the second row only the occlusion bit is set and the occlusion queue is empty, so
// the mask answers true although an opaque entry and a crop item are waiting.
TEST_F(RenderEngineTest, AQueueMaskAsksOnlyTheQueuesItsBitsSelect)
{
    struct Case {
        uint8_t mask[3];
        bool occlusion, opaqueEntry, crop;  // what is queued
        bool empty;
    };
    const Case cases[] = {
        {{0x00, 0x10, 0x00}, true, true, true, false},   // occlusion bit: only the occlusion objects count
        {{0x00, 0x10, 0x00}, false, true, true, true},
        {{0x00, 0x00, 0x00}, true, true, true, true},    // no selecting bit
        {{0x02, 0x00, 0x00}, false, true, false, false}, // an opaque entry with an empty vector still counts
        {{0x00, 0x80, 0x00}, false, true, false, false},
        {{0x04, 0x00, 0x00}, true, false, true, true},
        {{0x00, 0x20, 0x00}, false, false, true, false},
        {{0x08, 0x41, 0x01}, true, true, true, true},    // lines, screen and plan queues are empty
    };
    for (const Case& c : cases) {
        // A null query will do, because both questions look only at how many objects are queued
        // and do not open them.
        OcclusionQuery* query = nullptr;
        if (c.occlusion)
            engine->fOcclusionObjects.push_back({query, nullptr});
        // operator[] creates the entry with an empty list. The question is whether the map has
        // entries, not whether their lists hold anything, so this alone makes the opaque queue
        // count as filled.
        if (c.opaqueEntry)
            engine->fGeometryByKey[-1];
        if (c.crop)
            engine->fCropDrawList.emplace_back();
        EXPECT_EQ(engine->AreQueuesEmpty(c.mask), c.empty)
            << int(c.mask[0]) << " " << int(c.mask[1]) << " " << int(c.mask[2]);
        EXPECT_EQ(engine->HasNothingToRender(), !(c.occlusion || c.opaqueEntry || c.crop));
        // The three containers are emptied directly, since the queue reset keeps the occlusion
        // objects and the entries of the opaque map. Leftovers would change the answer of the next
        // row.
        engine->fOcclusionObjects.clear();
        engine->fGeometryByKey.clear();
        engine->fCropDrawList.clear();
    }
}

// A box that goes while it waits in the frame's occlusion queue leaves the
// queue with it: the occlusion pass would otherwise draw a freed box.
TEST_F(RenderEngineTest, AFreedOcclusionBoxLeavesTheOcclusionQueue)
{
    // Selects the occlusion queue alone, so the last check is not affected by anything else that
    // might be queued.
    const uint8_t occlusion[3] = {0x00, 0x10, 0x00};
    auto kept = std::make_unique<OcclusionQuery>(&systems);
    auto freed = std::make_unique<OcclusionQuery>(&systems);
    const double min[3] = {-1, -1, -1}, max[3] = {1, 1, 1};
    uint32_t names[2] = {0, 0};
    for (OcclusionQuery* box : {kept.get(), freed.get()}) {
        box->SetBox(min, max);
        engine->CreateOcclusionQuery(*box);
    }
    // The box to be freed is queued twice, on both sides of the one that stays. Its removal
    // therefore has to find every entry and not just the first, and it must leave the neighbour in
    // between untouched.
    engine->QueueOcclusionObject(freed.get(), &names[1]);
    engine->QueueOcclusionObject(kept.get(), &names[0]);
    engine->QueueOcclusionObject(freed.get(), &names[1]);
    // The destructor of the query takes its entries out of the engine's queue; the test makes no
    // other call for it. The size drops from 3 to 1.
    freed.reset();
    ASSERT_EQ(engine->fOcclusionObjects.size(), 1u);
    EXPECT_EQ(engine->fOcclusionObjects[0].first, kept.get());
    kept.reset();
    EXPECT_TRUE(engine->AreQueuesEmpty(occlusion));
}

TEST_F(RenderEngineTest, EffectSwitchesNeedTheFramebufferFeaturesAndKeepTheirParameters)
{
    RenderingCapabilities& caps = RenderingCapabilities::Instance();
    // A copy of the whole record, because the capabilities are one object shared by the process
    // and the test changes several of its fields.
    const RenderingCapabilities saved = caps;
    PostProcessMgr& effects = engine->GetPostProcessMgr();
    caps.offscreenTargets[kAllowEffectTwo] = caps.offscreenTargets[kAllowEffectThree] = caps.offscreenTargets[kAllowEffectOne] = caps.offscreenTargets[kAllowShadows] = true;
    EXPECT_TRUE(engine->SetEdges(true, 45, 2));
    EXPECT_TRUE(engine->SetAmbientOcclusion(true, 100.0, 0.0)) << "on, although a strength of 0 draws nothing";
    engine->SetScreenFilter(true);
    EXPECT_TRUE(effects.fFilterEnabled);
    EXPECT_TRUE(effects.WantsNormals());

    // Each effect reads its own feature byte.
    caps.offscreenTargets[kAllowEffectTwo] = caps.offscreenTargets[kAllowEffectThree] = caps.offscreenTargets[kAllowEffectOne] = false;
    // The refusal concerns only the switch. Crease angle and width are stored first, so an effect
    // that is enabled later starts with the latest parameters and not with those of the last
    // accepted call.
    EXPECT_FALSE(engine->SetEdges(true, 30, 3));
    EXPECT_EQ(effects.fCreaseAngle, 30) << "stored even when refused";
    EXPECT_EQ(effects.fEdgeWidth, 3);
    EXPECT_FALSE(engine->SetAmbientOcclusion(true, 50.0, 2.0));
    EXPECT_EQ(effects.fAmbientOcclusionRadius, 50.0);
    EXPECT_EQ(effects.fAmbientOcclusionStrength, 2.0);
    engine->SetScreenFilter(true);
    EXPECT_FALSE(effects.fFilterEnabled);
    EXPECT_FALSE(effects.WantsNormals());
    // Only this one feature byte is turned back on, and ambient occlusion can then be enabled. The
    // call takes no parameters, so the radius of 50 from the refused request has to be still
    // there.
    caps.offscreenTargets[kAllowEffectThree] = true;
    engine->SetAmbientOcclusionEnabled(true);
    EXPECT_TRUE(effects.fAmbientOcclusionEnabled);
    EXPECT_EQ(effects.fAmbientOcclusionRadius, 50.0) << "the parameters are left as they are";
    caps = saved;

    EXPECT_TRUE(engine->EnableSectionCaps());
    EXPECT_TRUE(engine->GetSectionCapMgr().fEnabled);
    EXPECT_TRUE(engine->DisableSectionCaps());
    EXPECT_FALSE(engine->GetSectionCapMgr().fEnabled);
}

// Each face gets colours that name it, 10 times the face plus the channel, so face 4 reads 40, 41,
// 42. A wrong face or swapped channels can be read off the failing value. Face 0 gives 0, 1, 2,
// which keeps it apart from the plain 0, 0, 0 of a miss.
TEST_F(RenderEngineTest, TheSkyFaceColourIsTheFaceTheSegmentFromTheOriginMeets)
{
    BackgroundData background;
    for (int face = 0; face < 6; ++face)
        for (int c = 0; c < 3; ++c)
            background.fSkyAvgColors[face][c] = 10 * face + c;
    BackgroundMgr& manager = engine->GetBackgroundMgr();
    const double none[3] = {0, 0, 2};
    EXPECT_EQ(manager.SkyFaceColor(none, manager.fSkyCube), (std::array<int32_t, 3>{0, 0, 0})) << "no current background";
    // Borrowed only for this test. The pointer is set back to null at the end because the
    // background is a local object.
    manager.fBackground = &background;
    struct Case {
        double point[3];
        std::array<int32_t, 3> colour;
    };
    // The point is the end of a segment that starts at the origin, not a direction of unlimited
    // length. For (-3, 0.2, 0.1) the plane x = -1 is reached after a third of the way, at about y
    // = 0.07 and z = 0.03, which lies inside face 2. The segment to (0, 0, 0.5) ends before any
    // face.
    const Case cases[] = {
        {{0, 0, 0.5}, {0, 0, 0}},       // ends before the face z = +1
        {{0, 0, 2}, {10, 11, 12}},      // face 1, z = +1
        {{0, 0, -2}, {0, 1, 2}},        // face 0, z = -1
        {{-3, 0.2, 0.1}, {20, 21, 22}}, // face 2, x = -1
        {{3, -0.2, 0.1}, {30, 31, 32}}, // face 3, x = +1
        {{0.1, 2, 0.3}, {40, 41, 42}},  // face 4, y = +1
        {{0.1, -2, -0.3}, {50, 51, 52}},// face 5, y = -1
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.SkyFaceColor(c.point, manager.fSkyCube), c.colour) << c.point[0] << " " << c.point[1] << " " << c.point[2];
    manager.fBackground = nullptr;
}

// Draws the same scene three times and judges the last frame. The earlier frames may allocate, for
// example while vectors grow to their working size; after that the kept storage has to be enough.
TEST_F(SceneTest, ASteadySceneAllocatesNothingWhileAFrameIsDrawn)
{
    if (!kAllocationsCounted)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    AddLines(2, {{-3, 0.05, 3, 0.05}}, 2, {1.0f, 1.0f, 0.0f, 1.0f});
    Publish();
    const uint8_t flags[3] = {RenderEngine::kOpaque | RenderEngine::kLines, 0, 0};
    long counted = -1;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(QueueAll(), 2);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        // Counting is switched on around Render alone. What QueueAll and the frame bracket
        // allocate is not part of the promise.
        gAllocations = 0;
        gCountAllocations = true;
        const int64_t drawn = engine->Render(flags);
        gCountAllocations = false;
        counted = gAllocations;
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        // The box contributes 36 and the single line segment 2. The check makes sure that the
        // frame without allocations really drew the scene.
        EXPECT_EQ(drawn, 38);
    }
    EXPECT_EQ(counted, 0) << "the third frame of an unchanged scene";
}

// Makes one allocation inside Render fail and expects the engine's own exception type in its
// place. Afterwards the engine has to be usable again, which the last call shows by rendering the
// same crop frame.
TEST_F(SceneTest, AnAllocationFailureInAFrameBecomesTheEnginesMemoryException)
{
    if (!kAllocationsCounted)
        GTEST_SKIP() << "allocations are not replaced under AddressSanitizer";
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    const uint8_t nothing[3] = {0, 0, 0};
    engine->Render(nothing);
    // The first crop frame makes the crop group's queue list.
    const uint8_t crops[3] = {0, RenderEngine::kCrops, 0};
    std::string text;
    // Armed directly before the call so that the failing allocation is one made by Render. It is
    // disarmed right after the catch, so the string work below cannot be hit if Render happened to
    // allocate nothing.
    gFailNextAllocation = true;
    try {
        engine->Render(crops);
    } catch (const Quorv_MemoryException& e) {
        text = e.what();
    }
    gFailNextAllocation = false;
    const std::string tail = " issued an out of memory exception";
    // The text is checked in three pieces: how it starts, that it names the renderengine source,
    // and how it ends. What stands between them is left open, so the path may be longer or shorter
    // from one build to another.
    EXPECT_EQ(text.rfind("853 in ", 0), 0u) << text;
    EXPECT_NE(text.find("renderengine"), std::string::npos) << text;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NO_THROW(engine->Render(crops)) << "the next frame draws as usual";
}

}  // namespace

namespace {

// The values double as indices into the vector that sizes() returns in the test below, so the two
// must keep the same order. A new queue needs an enumerator and an element at the same position.
enum GeometryQueue { gNone, gOpaque, gLine, gDeEmphasized, gTransparent, gPlanar, gDeEmphasizedPlanar, gScreen,
                     gDeEmphasizedScreen, gCrop, gDeEmphasizedCrop };

// One row for QueueGeometry. kind, translucent and meshFlags are written to the mesh, while
// visibility, screen and alwaysQueued are written to the instance; passFlags is an argument. As
// with batches, accepted and queue are separate expectations.
struct GeometryRoute {
    const char* what;
    uint16_t passFlags;
    int32_t visibility;
    int32_t kind;
    bool translucent;
    int32_t meshFlags;
    bool screen;
    bool alwaysQueued;
    bool accepted;
    GeometryQueue queue;
};

// Read the rows in groups. Pass 0x0001 takes kind 0, 0x0002 takes kind 2, and 0x0004 and 0x0800
// take kind 1; a mismatch is refused. Visibility 2 moves an item to the de-emphasized counterpart
// of its queue, and 3 refuses it. The translucent rows go to the transparent list except where the
// instance is de-emphasized, and so does mesh flag 0x1 without any alpha.
const GeometryRoute kGeometryRoutes[] = {
    {"opaque triangles", 0x0001, 0, 0, false, 0, false, false, true, gOpaque},
    {"ground shadows take the opaque objects", 0x1000, 0, 0, false, 0, false, false, true, gOpaque},
    {"translucent among the opaque objects", 0x0001, 0, 0, true, 0, false, false, true, gTransparent},
    {"a line mesh refused by the opaque pass", 0x0001, 0, 1, false, 0, false, false, false, gNone},
    {"kind 2 lines", 0x0002, 0, 2, false, 0, false, false, true, gLine},
    {"translucent kind 2 lines", 0x0002, 0, 2, true, 0, false, false, true, gTransparent},
    {"triangles refused by the kind 2 pass", 0x0002, 0, 0, false, 0, false, false, false, gNone},
    {"wires", 0x0004, 0, 1, false, 0, false, false, true, gLine},
    {"wires of the second flag", 0x0800, 0, 1, false, 0, false, false, true, gLine},
    {"triangles refused by the wire pass", 0x0004, 0, 0, false, 0, false, false, false, gNone},
    {"de-emphasized", 0x0001, 2, 0, false, 0, false, false, true, gDeEmphasized},
    {"de-emphasized wires", 0x0004, 2, 1, false, 0, false, false, true, gDeEmphasized},
    {"never de-emphasized", 0x0001, 2, 0, false, 0x100, false, false, false, gNone},
    {"hidden", 0x0001, 3, 0, false, 0, false, false, false, gNone},
    {"black and white on request only: accepted, queued nowhere", 0x0001, 1, 0, false, 0, false, false, true, gNone},
    {"black and white always queued", 0x0001, 1, 0, false, 0, false, true, true, gOpaque},
    {"no pass: accepted, queued nowhere", 0x0000, 0, 0, false, 0, false, false, true, gNone},
    {"planar triangles", 0x0008, 0, 0, false, 0, false, false, true, gPlanar},
    {"planar of the second flag", 0x2000, 0, 0, false, 0, false, false, true, gPlanar},
    {"de-emphasized planar lines", 0x0008, 2, 1, false, 0, false, false, true, gDeEmphasizedPlanar},
    {"screen triangles", 0x0008, 0, 0, false, 0, true, false, true, gScreen},
    {"de-emphasized translucent screen", 0x0008, 2, 0, true, 0, true, false, true, gDeEmphasizedScreen},
    {"translucent planar", 0x0008, 0, 0, true, 0, false, false, true, gTransparent},
    {"text", 0x0008, 0, 0, false, 0x1, false, false, true, gTransparent},
    {"crop", 0x0008, 0, 0, false, 0x8, false, false, true, gCrop},
    {"de-emphasized crop", 0x0008, 2, 0, false, 0x8, false, false, true, gDeEmphasizedCrop},
};

}  // namespace

// First routes one mesh through the table, then checks what a queued record carries, and last goes
// through the reasons for a refusal: a missing transform, a line without width, no render data, an
// empty index range and no level chosen for the camera. The fields changed for one part are put
// back before the next.
TEST_F(SceneTest, QueueGeometryRoutesByPassFlagsKindAndVisibility)
{
    RenderEngine& e = *engine;
    GraphicObject& object = objects.begin()->second;
    Mesh& mesh = object.fSolid[0];
    InstanceMetaData& instance = object.fInstances.begin()->second;
    // The records are built from the batch of this pair, so without it the routes below would be
    // refused for a reason that has nothing to do with the table.
    ASSERT_TRUE(instance.HasRenderData(mesh) && instance.RenderData(mesh)->fBatch != nullptr);
    const Batch& batch = *instance.RenderData(mesh)->fBatch;
    // Opaque items are filed in a map by material key, so their lists are added up to one number.
    // Element 0 is a placeholder for gNone and is skipped by the loop that compares.
    auto sizes = [&]() -> std::vector<size_t> {
        size_t opaque = 0;
        for (const auto& [key, list] : e.fGeometryByKey)
            opaque += list.size();
        return {0,
                opaque,
                e.fGeometryItems.size(),
                e.fDeEmphasizedTransparentDrawList.back().size(),
                e.fTransparentDrawList.back().size(),
                e.fPlanarDrawList.size(),
                e.fDeEmphasizedPlanarDrawList.size(),
                e.fScreenDrawList.size(),
                e.fDeEmphasizedScreenDrawList.size(),
                e.fCropDrawList.size(),
                e.fDeEmphasizedCropDrawList.size()};
    };
    for (const GeometryRoute& route : kGeometryRoutes) {
        SCOPED_TRACE(route.what);
        // All fields that a route depends on are written anew for every row, including zeros, so
        // nothing carries over from the row before.
        mesh.fKind = route.kind;
        mesh.fHasAlpha = route.translucent;
        mesh.fFlags = route.meshFlags;
        instance.fKind = route.visibility;
        instance.fOctreeSelector = route.screen ? 1 : 0;
        instance.fDisplayFlags = route.alwaysQueued ? 0x2 : 0;
        EXPECT_EQ(e.QueueGeometry(mesh, instance, route.passFlags, &camera), route.accepted);
        const std::vector<size_t> after = sizes();
        for (size_t q = 1; q < after.size(); ++q)
            EXPECT_EQ(after[q], q == static_cast<size_t>(route.queue) ? 1u : 0u) << "queue " << q;
        // Two resets are needed because this one does not touch the transparent stacks. The
        // entries of the opaque map have to be dropped as well before HasNothingToRender is asked,
        // since an entry with an empty list still counts as something to render.
        e.ClearRenderQueues();
        e.ClearTransparentQueues();
        e.fScreenDrawList.clear();
        // The reset keeps the opaque map's entries, emptied.
        for (const auto& [key, list] : e.fGeometryByKey)
            EXPECT_TRUE(list.empty()) << "material " << key;
        e.fGeometryByKey.clear();
        EXPECT_TRUE(e.HasNothingToRender());
    }

    // What an entry carries: the batch's vertex array, the index offset of the
    // mesh's slot, the batch origin, the material group -1, and for 2D entries
    // the view depth of the mesh centre (the camera looks down -z from z = 10).
    mesh.fKind = 0, mesh.fHasAlpha = 0, mesh.fFlags = 0;
    instance.fKind = 0, instance.fOctreeSelector = 0, instance.fDisplayFlags = 0;
    // An arbitrary value that must reappear as fRenderKey of the record, which shows that the key
    // is taken from the camera the mesh was queued for.
    camera.fSectionHandle = 5;
    ASSERT_TRUE(e.QueueGeometry(mesh, instance, 0x0001, &camera));
    ASSERT_EQ(e.fGeometryByKey.count(-1), 1u);
    const RenderableObject& record = e.fGeometryByKey[-1].front();
    EXPECT_EQ(record.fVertexArray, batch.fBacking->fVAOs[0]);
    RenderData& rd = *instance.RenderData(mesh);
    // Without reduced detail the highest level that is ready is the one drawn, so the record has
    // to name this level and the index block that belongs to it.
    const uint64_t level = static_cast<uint64_t>(rd.HighestReadyLevel());
    // The block offset counts indices, while the record holds bytes. The indices are 32-bit
    // values, so an offset of 36 indices would become 144 bytes.
    EXPECT_EQ(record.fIndexOffset, rd.GetIndexBlock(level)->fBlockOffset * 4);
    EXPECT_EQ(record.fDetailLevel, level);
    EXPECT_EQ(record.fRenderKey, 5u);
    EXPECT_EQ(record.fStyleMesh, &mesh);
    EXPECT_EQ(record.fTransform, instance.fTransformPtr);
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(record.fOrigin[a], batch.fOrigin[a]);
    ASSERT_TRUE(e.QueueGeometry(mesh, instance, 0x0008, &camera));
    ASSERT_EQ(e.fPlanarDrawList.size(), 1u);
    // The box is centred on the origin and the camera sits at z = 10, so the view depth of its
    // centre is 0 - 10 = -10. Items in front of the camera have negative depths.
    EXPECT_DOUBLE_EQ(e.fPlanarDrawList[0].fDepth, -10.0);
    e.ClearRenderQueues();

    // Auto-rotating meshes are placed at their instance's translation; without
    // a transform they are refused with the report.
    mesh.fFlags = 0x200;
    ASSERT_TRUE(e.QueueGeometry(mesh, instance, 0x0001, &camera));
    // The matrix is stored column by column, so its translation stands in elements 12 to 14. The
    // origin comes from there and no longer from the batch as in the check above.
    const double* t = instance.fTransformPtr;
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(e.fGeometryByKey[-1].front().fOrigin[a], t[12 + a]);
    e.ClearRenderQueues();
    const double* kept = instance.fTransformPtr;
    // Only the auto-rotating flag makes the transform necessary: a mesh without that flag is
    // queued with a null transform elsewhere in these tests. The pointer is put back afterwards
    // because the instance belongs to the scene.
    instance.fTransformPtr = nullptr;
    {
        LogCapture log;
        EXPECT_FALSE(e.QueueGeometry(mesh, instance, 0x0001, &camera));
        EXPECT_NE(log.Text().find("transform ptr should not be 0!"), std::string::npos);
    }
    instance.fTransformPtr = kept;
    mesh.fFlags = 0;

    // A line mesh without width, and a pair whose level has no slot.
    mesh.fKind = 1;
    // Pass 0x0004 takes kind 1, as the "wires" row shows, so the refusal here comes from the width
    // of 0 alone.
    mesh.fLineWeight = 0.0f;
    EXPECT_FALSE(e.QueueGeometry(mesh, instance, 0x0004, &camera));
    mesh.fKind = 0;
    mesh.fLineWeight = 1.0f;
    Mesh loose = mesh;
    // Render data is looked up by the mesh's identifier. A copy with a different one finds
    // nothing, even though its geometry is identical.
    loose.fID = mesh.fID + 1;
    EXPECT_FALSE(e.QueueGeometry(loose, instance, 0x0001, &camera)) << "no render data of its own";
    e.fGeometryByKey.clear();
    EXPECT_TRUE(e.HasNothingToRender());

    // The level's stored index range decides, not its CPU index copy.
    MemBlock& stored = *rd.GetIndexBlock(level);
    std::vector<uint32_t> cpuIndices;
    // Swapping with an empty vector takes the indices away without copying them, and the second
    // swap brings the same storage back. In between the mesh looks as if its CPU data had been
    // released after the upload.
    cpuIndices.swap(mesh.fDetailLevels[level].fIndices);
    EXPECT_TRUE(e.QueueGeometry(mesh, instance, 0x0001, &camera)) << "indices let go after the upload";
    cpuIndices.swap(mesh.fDetailLevels[level].fIndices);
    e.ClearRenderQueues();
    e.fGeometryByKey.clear();
    const uint64_t storedCount = stored.fEntityCount;
    // The opposite case: the CPU indices are there, but the uploaded range says that it holds
    // nothing. Since drawing reads the uploaded buffer, this is what must lead to a refusal.
    stored.fEntityCount = 0;
    EXPECT_FALSE(e.QueueGeometry(mesh, instance, 0x0001, &camera)) << "an empty stored range";
    stored.fEntityCount = storedCount;
    EXPECT_TRUE(e.HasNothingToRender());

    // With reduced detail the level is the one chosen for the camera, filed
    // under its culling identifier: a crop's camera has a key of its own.
    Camera crop = camera;
    // Two different identifiers, so the test can tell which of them the lookup uses. A level filed
    // under 7 is found, and the same level filed under 41 is not.
    crop.fCameraID = 41;
    crop.fCullingID = 7;
    struct DetailCase {
        const char* what;
        uint64_t filedUnder;
        bool accepted;
    };
    const DetailCase detailCases[] = {
        {"a level chosen for the camera's culling identifier", 7, true},
        {"a level filed under the camera's key only", 41, false},
        {"no level chosen for the camera", kNullKey, false},
    };
    // Removes what an earlier row filed under either identifier. Without it the level stored under
    // 7 by the first row would make the other two rows succeed. The camera data is guarded by its
    // own lock, which is held here for the direct access.
    auto forget = [&rd, &crop]() {
        std::lock_guard<std::recursive_mutex> lock(rd.fCameraLock);
        rd.fCameraData.Erase(crop.fCameraID);
        rd.fCameraData.Erase(crop.fCullingID);
    };
    e.SetReducedDetail(true);
    for (const DetailCase& c : detailCases) {
        SCOPED_TRACE(c.what);
        forget();
        if (c.filedUnder != kNullKey)
            rd.SetCameraDetailLevel(c.filedUnder, level);
        EXPECT_EQ(e.QueueGeometry(mesh, instance, 0x0001, &crop), c.accepted);
        EXPECT_EQ(e.HasNothingToRender(), !c.accepted);
        if (c.accepted) {
            ASSERT_EQ(e.fGeometryByKey[static_cast<uint64_t>(-1)].size(), 1u);
            EXPECT_EQ(e.fGeometryByKey[static_cast<uint64_t>(-1)].front().fDetailLevel, level);
        }
        e.ClearRenderQueues();
        e.fGeometryByKey.clear();
    }
    e.SetReducedDetail(false);
    forget();
}

// Between frames the reset empties the per-frame queues and leaves the
// transparent stacks and the occlusion objects; every vector keeps its
// storage and the opaque map its entries. The geometry reset, run after each
// planar or screen camera, empties the opaque geometry, the four planar batch
// queues and the planar and screen lists alone.
TEST_F(RenderEngineTest, ClearingTheRenderQueuesEmptiesTheFramesQueuesAndKeepsTheRest)
{
    RenderEngine& e = *engine;
    SectionCapMgr& caps = e.GetSectionCapMgr();
    // A made-up address that serves only as a value to store. Filling and clearing the queues does
    // not look behind the pointer, and no frame may be rendered while it is queued.
    Batch* const batch = reinterpret_cast<Batch*>(uintptr_t(0x40));
    // Wraps queues of different element types behind two functions, so one loop can fill and
    // measure them all. cleared is what ClearRenderQueues is expected to do; the narrower
    // ClearPlanarQueues has its own set of names further down.
    struct Queue {
        const char* name;
        std::function<size_t()> size;
        std::function<void()> fill;
        bool cleared;
    };
    // The functions capture the engine's vector by reference, not the helper's parameter as an
    // object of its own, so they stay usable after the helper has returned.
    auto batches = [&](const char* name, std::vector<Batch*>& list, bool cleared) {
        return Queue{name, [&list]() { return list.size(); }, [&list, batch]() { list.push_back(batch); }, cleared};
    };
    auto items = [](const char* name, std::vector<DrawList2DData>& list, bool cleared) {
        return Queue{name, [&list]() { return list.size(); }, [&list]() { list.emplace_back(); }, cleared};
    };
    // The table covers the kept queues as well as the cleared ones, so clearing too much fails
    // just like clearing too little. The rows with back() refer to the level that is on top now;
    // the test pushes no other.
    const Queue queues[] = {
        batches("section-cap batches", caps.fTransparentBatches, true),
        batches("opaque batches", e.fOpaqueBatches, true),
        batches("point batches", e.fPointBatches, true),
        batches("de-emphasized point batches", e.fDeEmphasizedPointBatches, true),
        batches("material batches", e.fMaterialBatches, true),
        batches("line batches", e.fLineBatches, true),
        batches("de-emphasized line batches", e.fDeEmphasizedLineBatches, true),
        batches("plan batches 2", e.PlanarQueue(2), true),
        batches("plan batches 3", e.PlanarQueue(3), true),
        batches("plan batches 4", e.PlanarQueue(4), true),
        batches("plan batches 5", e.PlanarQueue(5), true),
        {"line geometry", [&]() { return e.fGeometryItems.size(); }, [&]() { e.fGeometryItems.emplace_back(); }, true},
        items("plan list", e.fPlanarDrawList, true),
        items("de-emphasized plan list", e.fDeEmphasizedPlanarDrawList, true),
        items("de-emphasized screen list", e.fDeEmphasizedScreenDrawList, true),
        items("crop list", e.fCropDrawList, true),
        items("de-emphasized crop list", e.fDeEmphasizedCropDrawList, true),
        items("screen list", e.fScreenDrawList, true),
        items("transparent plan list", e.fTransparentPlanarDrawList, false),
        items("transparent draw list", e.fTransparentDrawList.back(), false),
        batches("unsorted transparent batches", e.fUnsortedTransparentBatches.back(), false),
        batches("de-emphasized batches", e.fDeEmphasizedBatches.back(), false),
        batches("closed transparent batches", caps.fTransparentBatchesClosed.back(), false),
        {"de-emphasized geometry", [&]() { return e.fDeEmphasizedTransparentDrawList.back().size(); },
         [&]() { e.fDeEmphasizedTransparentDrawList.back().emplace_back(); }, false},
        {"occlusion objects", [&]() { return e.fOcclusionObjects.size(); },
         [&]() { e.fOcclusionObjects.emplace_back(nullptr, nullptr); }, false},
    };
    for (const Queue& q : queues)
        q.fill();
    // Kept out of the table because its rule is different: the list under key 7 is emptied, but
    // the entry itself has to remain in the map.
    e.fGeometryByKey[7].emplace_back();
    // Noted while the vector holds an element. clear() keeps a vector's capacity, whereas
    // replacing it with a new one would lose the storage and cause allocations in the next frame.
    const size_t capacity = e.fOpaqueBatches.capacity();
    e.ClearRenderQueues();
    for (const Queue& q : queues)
        EXPECT_EQ(q.size(), q.cleared ? 0u : 1u) << q.name;
    ASSERT_EQ(e.fGeometryByKey.count(7), 1u) << "the map keeps its entries";
    EXPECT_TRUE(e.fGeometryByKey[7].empty());
    EXPECT_EQ(e.fOpaqueBatches.capacity(), capacity) << "storage kept";
    for (const Queue& q : queues)
        q.fill();
    e.fGeometryByKey[7].emplace_back();
    // The second filling leaves the cleared queues at 1 and the kept ones at 2, so the comparison
    // has to use noted sizes and not a fixed number.
    std::vector<size_t> before;
    for (const Queue& q : queues)
        before.push_back(q.size());
    // These strings have to match the names in the table exactly. A misspelt name would count as a
    // queue that must be left alone, and the check would fail for it.
    const std::set<std::string> geometryReset = {"plan batches 2", "plan batches 3", "plan batches 4", "plan batches 5",
                                                 "plan list", "de-emphasized plan list", "screen list",
                                                 "de-emphasized screen list"};
    // Stands between two cameras of one frame, so the queues that other passes still need, such as
    // lines, points and crops, have to keep their contents.
    e.ClearPlanarQueues();
    EXPECT_TRUE(e.fGeometryByKey[7].empty());
    for (size_t i = 0; i < std::size(queues); ++i)
        EXPECT_EQ(queues[i].size(), geometryReset.count(queues[i].name) != 0 ? 0u : before[i]) << queues[i].name;
    e.ClearRenderQueues();
    const uint8_t opaque[3] = {0x02, 0, 0};
    EXPECT_FALSE(e.AreQueuesEmpty(opaque)) << "the map has an entry, if an empty one";
    // Dropping the map's entries changes the answer of AreQueuesEmpty from false to true with no
    // list changing its contents, since the list under key 7 was already empty.
    e.fGeometryByKey.clear();
    EXPECT_TRUE(e.AreQueuesEmpty(opaque));

    // The crop lists alone.
    e.fCropDrawList.emplace_back();
    e.fDeEmphasizedCropDrawList.emplace_back();
    // A control item: it must still be there after the crop lists are cleared.
    e.fPlanarDrawList.emplace_back();
    e.ClearCropDrawLists();
    EXPECT_TRUE(e.fCropDrawList.empty());
    EXPECT_TRUE(e.fDeEmphasizedCropDrawList.empty());
    EXPECT_EQ(e.fPlanarDrawList.size(), 1u);

    // What was left goes with its own resets.
    e.ClearRenderQueues();
    // Each of these resets covers a part the others leave: this one the top level of the
    // transparent stacks, and the two direct clears the transparent plan list and the occlusion
    // objects. Only together do they leave nothing to render.
    e.ClearTransparentQueues();
    e.fTransparentPlanarDrawList.clear();
    e.fOcclusionObjects.clear();
    EXPECT_TRUE(e.HasNothingToRender());
}

// A mesh whose solid is translucent goes to the 3D transparent path (order
// value -1) at the view depth of that solid's centre, its transform's w
// included; the camera looks down -z from z = 10 (view depth z - 10 w).
TEST_F(SceneTest, AMeshOfATranslucentSolidQueuesAtItsSolidsDepthForThe3DPath)
{
    RenderEngine& e = *engine;
    GraphicObject& object = objects.begin()->second;
    Mesh& solid = object.fSolid[0];
    InstanceMetaData& placed = instance();
    // The test rewrites the centre, the transform pointer and the translucency of the scene's box.
    // The originals are kept here and put back at the end, where the local transform would
    // otherwise go out of scope while still in use.
    const double kept[3] = {solid.fCenter[0], solid.fCenter[1], solid.fCenter[2]};
    const double* keptTransform = placed.fTransformPtr;
    solid.fCenter[0] = 1, solid.fCenter[1] = 2, solid.fCenter[2] = 3;
    solid.fHasAlpha = 1;
    // x' = x + 4, z' = 2 z + 1, w' = 0.5 x + 0.25 z + 1: (5, 2, 7, 2.25).
    const double transform[16] = {1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 2, 0.25, 4, 0, 1, 1};
    struct Case {
        const char* what;
        uint16_t passFlags;
        int32_t kind;
        const double* transform;
        double depth;
    };
    // With the transform the centre (1, 2, 3) goes to z = 7 and w = 2.25, so the depth is 7 - 22.5
    // = -15.5. Leaving w out would give -3, and leaving the transform out gives -7, so each kind
    // of mistake has its own number.
    const Case cases[] = {
        {"opaque pass, no transform", 0x0001, 0, nullptr, 3 - 10},
        {"opaque pass, w' of the transform", 0x0001, 0, transform, 7 - 10 * 2.25},
        {"ground shadows", 0x1000, 0, transform, 7 - 10 * 2.25},
        {"kind 2 lines", 0x0002, 2, transform, 7 - 10 * 2.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solid.fKind = c.kind;
        placed.fTransformPtr = c.transform;
        ASSERT_TRUE(e.QueueGeometry(solid, placed, c.passFlags, &camera));
        ASSERT_EQ(e.fTransparentDrawList.back().size(), 1u);
        const DrawList2DData& item = e.fTransparentDrawList.back().front();
        EXPECT_EQ(item.fMesh, &solid);
        EXPECT_DOUBLE_EQ(item.fDepth, c.depth);
        EXPECT_EQ(item.fStackingValue, -1.0f) << "drawn by the 3D transparent path";
        e.ClearTransparentQueues();
    }
    // A plan pass keeps its translucent item a 2D one, at its stacking value.
    solid.fKind = 0;
    // The same mesh and depth as before, queued for pass 0x0008. Only the stacking value differs:
    // -1 marks an item for the 3D transparent path, and a value from 0 up keeps it among the 2D
    // items.
    placed.fTransformPtr = transform;
    ASSERT_TRUE(e.QueueGeometry(solid, placed, 0x0008, &camera));
    ASSERT_EQ(e.fTransparentDrawList.back().size(), 1u);
    EXPECT_GE(e.fTransparentDrawList.back().front().fStackingValue, 0.0f);
    EXPECT_DOUBLE_EQ(e.fTransparentDrawList.back().front().fDepth, 7 - 10 * 2.25);
    e.ClearTransparentQueues();
    placed.fTransformPtr = keptTransform;
    solid.fHasAlpha = 0;
    std::copy(kept, kept + 3, solid.fCenter);
}

namespace {

// A solid mesh of one triangle around `center`, `translucent` or not.
Mesh SolidAround(const std::array<double, 3>& center, bool translucent)
{
    // The three corners end up at (x-1, y-1, z-1), (x+1, y-1, z+1) and (x+1, y+1, z), so the
    // bounds reach one unit to each side and their midpoint is the given centre. The average of
    // the corners would be a different point.
    DetailLevel level;
    const double x = center[0], y = center[1], z = center[2];
    level.fPositions = {x - 1, y - 1, z, x + 1, y - 1, z, x + 1, y + 1, z};
    level.fPositions[2] = z - 1, level.fPositions[5] = z + 1;
    level.fIndices = {0, 1, 2};
    Mesh mesh = MakeMesh({std::move(level)});
    mesh.fHasAlpha = translucent ? 1 : 0;
    return mesh;
}

}  // namespace

// Edges (wire meshes) route by their own translucency and sort by their own
// centre, whatever the solid of the same index is: opaque edges of a
// translucent solid stay in the line pass, translucent edges of an opaque
// solid go to the 3D transparent path at their own depth.
TEST_F(RenderEngineTest, EdgesRouteByTheirOwnTranslucencyAndCentre)
{
    // Starts from one object with line meshes only. Its solids are added after publishing, so that
    // the edges have render data of their own and the solids serve merely as neighbours with the
    // same index.
    AddLines(1, {{-3, -2, -1, -2}}, -6, {0.0f, 1.0f, 0.0f, 1.0f});
    GraphicObject& object = objects[1];
    // The copy is made before AddMesh runs. Handing over a reference to an element of the same
    // vector that AddMesh extends could leave it dangling when the vector grows.
    object.AddMesh(kWireClass, Mesh(object.fWire[0]));
    Publish();
    PushTopCamera(32, 32);
    InstanceMetaData& placed = object.fInstances.begin()->second;
    ASSERT_TRUE(placed.HasRenderData(object.fWire[1]));
    // Solids of the same indices, 0 translucent and 1 opaque, at other depths.
    object.AddMesh(kSolidClass, SolidAround({-2, 1, -3}, true));
    // Solid and edges of one index get opposite translucency: solid 0 is translucent over opaque
    // edges 0, and solid 1 is opaque under translucent edges 1. If the route looked at the solid,
    // both edge meshes would land in the wrong queue.
    object.AddMesh(kSolidClass, SolidAround({3, -1, 2}, false));
    for (Mesh& edges : object.fWire)
        edges.fKind = 2;
    object.fWire[0].fHasAlpha = 0;
    object.fWire[1].fHasAlpha = 1;
    // Taken from the edges' own centre, with the camera at z = 10. The solids sit at other
    // heights, so a depth taken from solid 1 would be 2 - 10 = -8 and would not match.
    const double ownDepth = object.fWire[1].fCenter[2] - 10.0;

    RenderEngine& e = *engine;
    ASSERT_TRUE(e.QueueGeometry(object.fWire[0], placed, 0x0002, &camera));
    ASSERT_EQ(e.fGeometryItems.size(), 1u) << "opaque edges of the translucent solid 0";
    EXPECT_EQ(e.fGeometryItems[0].fMesh, &object.fWire[0]);
    EXPECT_TRUE(e.fTransparentDrawList.back().empty());
    ASSERT_TRUE(e.QueueGeometry(object.fWire[1], placed, 0x0002, &camera));
    ASSERT_EQ(e.fTransparentDrawList.back().size(), 1u) << "translucent edges of the opaque solid 1";
    EXPECT_EQ(e.fGeometryItems.size(), 1u);
    EXPECT_EQ(e.fTransparentDrawList.back()[0].fMesh, &object.fWire[1]);
    EXPECT_DOUBLE_EQ(e.fTransparentDrawList.back()[0].fDepth, ownDepth) << "the edges' own centre";
    EXPECT_EQ(e.fTransparentDrawList.back()[0].fStackingValue, -1.0f);
    e.ClearRenderQueues();
    e.ClearTransparentQueues();

    // The solid pass refuses opaque edges and queues translucent ones.
    EXPECT_FALSE(e.QueueGeometry(object.fWire[0], placed, 0x0001, &camera));
    // The refused mesh must not have reached the transparent list either. Kind 2 does not belong
    // to pass 0x0001, but the translucent edges below are accepted there in spite of their kind.
    EXPECT_TRUE(e.fTransparentDrawList.back().empty());
    ASSERT_TRUE(e.QueueGeometry(object.fWire[1], placed, 0x0001, &camera));
    ASSERT_EQ(e.fTransparentDrawList.back().size(), 1u);
    EXPECT_DOUBLE_EQ(e.fTransparentDrawList.back()[0].fDepth, ownDepth);
    e.ClearRenderQueues();
    e.ClearTransparentQueues();
}

// The occlusion pass places its query boxes without the upload caches:
// after a query the next mesh's placement goes to GL again.
TEST_F(SceneTest, AfterAnOcclusionQueryTheNextMeshSendsItsPlacementAgain)
{
    // Counts how often the translation is uploaded. RenderMesh skips the upload when the placement
    // equals the last one it sent; the query box changes the value in GL behind that cache, so the
    // cache has to be invalid afterwards or the mesh would be drawn where the box was.
    RenderEngine& e = *engine;
    Mesh& mesh = objects.begin()->second.fSolid[0];
    const uint32_t vao = instance().RenderData(mesh)->fBatch->fBacking->fVAOs[0];
    const double eye[3] = {0, 0, -10};
    const double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double origin[3] = {2, -1, 3};
    OcclusionQuery query(&systems);
    const double mn[3] = {-1, -2, -3}, mx[3] = {1, 2, 3};
    query.SetBox(mn, mx);
    e.CreateOcclusionQuery(query);
    ASSERT_NE(query.fQueryVAO, 0u);
    uint32_t name = 0;
    e.PushGLState(0, false);
    e.BeginFrame(0, true);
    // Selects and binds the program on every call, because RenderMesh needs an active program and
    // an occlusion pass lies between the calls. The placement itself is the same each time, so an
    // additional upload can only come from the cache having been reset.
    auto place = [&]() {
        e.SetActiveProgram(e.GetShaderMgr()->ProgramAt(ShaderMgr::LightingEntry(0, 0, 0, 0, 0)));
        ASSERT_TRUE(e.ActiveProgram()->Bind());
        e.RenderMesh(mesh, nullptr, eye, rotation, origin, 0, vao, 0, false, 0);
    };
    e.ResetUploadCaches();
    place();
    place();
    EXPECT_EQ(e.fTranslationUploads, 1) << "a steady placement is sent once";
    // Two rounds, since the reset has to happen after every query pass and not just after the
    // first. The expected totals are 2 and then 3.
    for (int round = 0; round < 2; ++round) {
        e.QueueOcclusionObject(&query, &name);
        e.RenderOcclusionObjects();
        EXPECT_TRUE(e.fOcclusionObjects.empty());
        place();
        EXPECT_EQ(e.fTranslationUploads, 2 + round) << "sent again after query round " << round;
    }
    // The queue was given the address of this variable, and the pass has stored the GL query's
    // name there. It is deleted by hand at the end because the test owns the name.
    EXPECT_NE(name, 0u);
    e.PopGLState(false);
    e.BindOutputFrameBuffer(false);
    e.DeleteQuery(&name);
}

// The clip variant of the lit programs: none without clip planes or for the
// overlay kind, the section-band variant while section caps are on and the
// plain one otherwise, whichever camera draws.
TEST_F(RenderEngineTest, TheClipVariantFollowsTheSectionCapsForEveryCamera)
{
    RenderEngine& e = *engine;
    struct Case {
        bool planes, primary, caps;
        int32_t kind;
        int32_t mode;
    };
    // The rows with planes and kind 0 come in pairs that differ in primary and expect the same
    // mode, so the choice cannot depend on which camera draws. The last row has planes and caps
    // but kind 1 and still expects 0.
    const Case cases[] = {
        {false, true, true, 0, 0}, {true, false, false, 0, 1}, {true, true, false, 0, 1},
        {true, false, true, 0, 2}, {true, true, true, 0, 2},   {true, true, true, 1, 0},
    };
    Camera view;
    // The camera is pushed once and then changed for each row. This works because the stack keeps
    // its address, and it means that the camera must be popped before it goes out of scope.
    e.PushCamera(&view);
    ShaderMgr& shaders = *e.GetShaderMgr();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planes << c.primary << c.caps << " kind " << c.kind);
        view.fViewClipPlanes.clear();
        if (c.planes)
            view.fViewClipPlanes.push_back({0.0f, 0.0f, 1.0f, -2.0f});
        view.fPrimary = c.primary;
        if (c.caps)
            e.EnableSectionCaps();
        else
            e.DisableSectionCaps();
        EXPECT_EQ(e.ClipMode(c.kind), c.mode);
        // The unlit plain forward row (6) of the table: entries two apart per
        // clip variant, the overlay one after its plain one.
        const bool overlay = c.kind == 1;
        // For row 6 the index is 36, 38 or 40 for the modes 0, 1 and 2, and the overlay program
        // follows its plain one. The overlay case has mode 0, which gives 36 + 1 = 37.
        EXPECT_EQ(e.SelectForwardProgram(0, overlay), shaders.ProgramAt(2 * (3 * 6 + c.mode) + (overlay ? 1 : 0)));
        // The material batches have no overlay kind: kind 0 always.
        const int32_t batchMode = !c.planes ? 0 : c.caps ? 2 : 1;
        // The inner term is 6 * 6 + 6 = 42, so the modes 0, 1 and 2 give the entries 252, 254 and
        // 256. In the last row ClipMode answers 0 for the overlay kind while the material program
        // still uses mode 2, hence the separate calculation.
        EXPECT_EQ(e.SelectMaterialProgram(), shaders.ProgramAt(2 * (3 * (6 * 6 + 6) + batchMode)));
    }
    e.DisableSectionCaps();
    e.PopCamera();
    EXPECT_EQ(e.ClipMode(0), 0) << "no camera";
}

TEST_F(RenderEngineTest, TextureUnitsAreHandedOutInOrderUntilTheGPUHasNoMore)
{
    GLStateMgr& states = *engine->GetGLStateMgr();
    const uint32_t units = states.fTextureUnitCount;
    // Pretends that the GPU has eight units, so the limit is reached after a few requests and does
    // not depend on the machine. The real count is put back at the end.
    states.fTextureUnitCount = 8;
    struct Ask {
        uint64_t count;
        int32_t first;
        int32_t inUse;
        const char* report;
    };
    // The rows build on each other. One unit and then six use up 0 to 6, the request for none is
    // refused without changing the count, and the next single request gets the last unit, 7. In
    // the last row 8 plus the largest 64-bit value would wrap round to 7 and look as if it fitted,
    // so the refusal must not rest on that sum.
    const Ask asks[] = {
        {1, 0, 1, nullptr},
        {6, 1, 7, nullptr},
        {0, -1, 7, "invalid function parameter; textured objects may look wrong"},
        {1, 7, 8, nullptr},
        {1, -1, 8, "not enough texture units available on GPU; texture objects may look wrong"},
        {~uint64_t(0), -1, 8, "not enough texture units available on GPU"},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.count);
        LogCapture log;
        EXPECT_EQ(engine->ReserveTextureUnits(ask.count), ask.first);
        EXPECT_EQ(engine->TextureUnitsInUse(), ask.inUse);
        if (ask.report != nullptr)
            EXPECT_NE(log.Text().find(ask.report), std::string::npos);
        else
            EXPECT_EQ(log.Text().find("texture"), std::string::npos);
    }
    states.fTextureUnitCount = units;
}

// Calls RenderMesh directly, without queues or a frame, and judges it by the counters: elements
// drawn, translations sent and model matrices sent. Later parts give it input it must refuse and
// check that the element counter stands still.
TEST_F(SceneTest, RenderMeshDrawsOneLevelAndSkipsWhatItCannotDraw)
{
    RenderEngine& e = *engine;
    GraphicObject& object = objects.begin()->second;
    Mesh& mesh = object.fSolid[0];
    const uint32_t vao = instance().RenderData(mesh)->fBatch->fBacking->fVAOs[0];
    const double eye[3] = {0, 0, -10};
    const double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double origin[3] = {0, 0, 0};
    e.SetActiveProgram(e.GetShaderMgr()->ProgramAt(ShaderMgr::LightingEntry(0, 0, 0, 0, 0)));
    ASSERT_TRUE(e.ActiveProgram()->Bind());
    e.ResetUploadCaches();
    // The counter runs on over the engine's life, so every check looks at the difference from a
    // value noted before the call.
    const int64_t before = e.DrawnElements();
    e.RenderMesh(mesh, nullptr, eye, rotation, origin, 0, vao, 0, false, 0);
    EXPECT_EQ(e.DrawnElements() - before, 36);
    e.RenderMesh(mesh, nullptr, eye, rotation, origin, 0, vao, 0, false, 0);
    EXPECT_EQ(e.fTranslationUploads, 1) << "the same placement goes to GL once";
    EXPECT_EQ(e.fModelUploads, 1);
    const double moved[3] = {1, 2, 3};
    e.RenderMesh(mesh, nullptr, eye, rotation, moved, 0, vao, 0, false, 0);
    EXPECT_EQ(e.fTranslationUploads, 2);
    EXPECT_EQ(e.fModelUploads, 1) << "only the translation changed";
    // After the reset both values have to be sent again, although neither has changed. The
    // translation count goes from 2 to 3 and the model count from 1 to 2.
    e.ResetUploadCaches();
    e.RenderMesh(mesh, nullptr, eye, rotation, moved, 0, vao, 0, false, 0);
    EXPECT_EQ(e.fTranslationUploads, 3) << "sent again after a reset";
    EXPECT_EQ(e.fModelUploads, 2);

    // A line mesh of 10 indices drawn as triangles draws 15.
    Mesh lines = mesh;
    // The copy shares the box's vertex array but counts as lines with 10 indices, that is five
    // segments. Drawn as triangles each pair of indices becomes three, so 10 * 3 / 2 = 15; drawn
    // as lines the 10 stay.
    lines.fKind = 1;
    lines.fDetailLevels[0].fIndices.resize(10);
    int64_t mark = e.DrawnElements();
    e.RenderMesh(lines, nullptr, eye, rotation, origin, 0, vao, 0, true, 0);
    EXPECT_EQ(e.DrawnElements() - mark, 15);
    mark = e.DrawnElements();
    e.RenderMesh(lines, nullptr, eye, rotation, origin, 0, vao, 0, false, 0);
    EXPECT_EQ(e.DrawnElements() - mark, 10) << "as lines";

    struct Refusal {
        const char* what;
        int32_t renderType;
        uint32_t vao;
        uint64_t level;
        bool program;
        const char* report;
    };
    // Each row spoils one argument and leaves the others valid. The first three have a message of
    // their own, while a level past the last is skipped silently, so for that row the log must be
    // empty.
    const Refusal refusals[] = {
        {"no vertex array", 0, 0, 0, true, "No valid VAO found to render"},
        {"a point mesh", 5, vao, 0, true, "Point meshes should not be drawn slowly."},
        {"no program", 0, vao, 0, false, "No active shader program."},
        {"a level past the last", 0, vao, 1, true, nullptr},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        Mesh copy = mesh;
        copy.fRenderType = refusal.renderType;
        // Held here so that the program survives while the engine has none, and can be made active
        // again for the next row.
        std::shared_ptr<ShaderProgram> program = e.ActiveProgram();
        if (!refusal.program)
            e.SetActiveProgram(nullptr);
        LogCapture log;
        mark = e.DrawnElements();
        e.RenderMesh(copy, nullptr, eye, rotation, origin, 0, refusal.vao, refusal.level, false, 0);
        EXPECT_EQ(e.DrawnElements(), mark);
        if (refusal.report != nullptr)
            EXPECT_NE(log.Text().find(refusal.report), std::string::npos);
        else
            EXPECT_EQ(log.Text(), "");
        e.SetActiveProgram(program);
    }
    // An auto-rotating mesh with no auto-rotating camera is reported and drawn unturned.
    Mesh symbol = mesh;
    // Flag 0x400 makes the mesh one that turns towards a camera, and no auto-rotating camera has
    // been pushed. The missing camera costs only the turn, not the drawing, so all 36 elements are
    // still counted.
    symbol.fFlags = 0x400;
    const double* transform = instance().fTransformPtr;
    LogCapture log;
    mark = e.DrawnElements();
    e.RenderMesh(symbol, transform, eye, rotation, origin, 0, vao, 0, false, 0);
    EXPECT_EQ(e.DrawnElements() - mark, 36);
    EXPECT_NE(log.Text().find("must be an auto rotate camera pushed"), std::string::npos);
    // The warning comes for a mesh that does not turn, too; it is drawn all the same.
    {
        LogCapture plainLog;
        mark = e.DrawnElements();
        e.RenderMesh(mesh, transform, eye, rotation, origin, 0, vao, 0, false, 0);
        EXPECT_EQ(e.DrawnElements() - mark, 36);
        EXPECT_NE(plainLog.Text().find("must be an auto rotate camera pushed"), std::string::npos);
    }
    e.SetActiveProgram(nullptr);
}

// The material batches' program: entry 2 x (3 x (6 L + e + h) + v) of the
// library, the shadow-receiving variant (h) only while shadows are drawn,
// the lighting is on and at least one light is there to cast them.
TEST_F(RenderEngineTest, TheMaterialProgramTakesTheShadowVariantOnlyWithALightToCastIt)
{
    RenderEngine& e = *engine;
    ShaderMgr& shaders = *e.GetShaderMgr();
    ShadowMgr& shadows = e.GetShadowMgr();
    ASSERT_EQ(e.CurrentCamera(), nullptr) << "no clip planes: v is 0";
    ASSERT_FALSE(e.GetPostProcessMgr().WantsNormals()) << "no effect: e is 6";
    // none is a list without lights, which is not the same as a null pointer. Both must count as
    // no light, and the table has a row for each.
    LightList none, one, two;
    one.fCount = 1;
    two.fCount = 2;
    struct Case {
        const char* what;
        int32_t shadowMode;
        int32_t lighting;
        const LightList* spots;
        const LightList* directional;
        const LightList* points;
        bool reduced;
        int32_t entry;
    };
    // Clip variant 0 is left out of the formula. entry(7, 0), (7, 1) and (7, 2) are 288, 294 and
    // 300, and entry(6, 0) is 252. The row with shadow mode 2 expects 488, which this formula
    // cannot give, so it is written out.
    auto entry = [](int32_t l, int32_t h) { return 2 * (3 * (6 * l + 6 + h)); };
    const Case cases[] = {
        {"one directional light", 1, 1, nullptr, &one, nullptr, false, entry(7, 1)},
        {"one spot light", 1, 1, &one, &none, nullptr, false, entry(7, 1)},
        {"one point light", 1, 1, nullptr, nullptr, &one, false, entry(7, 1)},
        {"one light, reduced detail", 1, 1, nullptr, &one, nullptr, true, entry(7, 2)},
        {"three lights", 1, 1, &one, &two, nullptr, false, entry(7, 1)},
        {"no light", 1, 1, &none, &none, &none, false, entry(7, 0)},
        {"no light sets", 1, 1, nullptr, nullptr, nullptr, false, entry(7, 0)},
        {"shadows off", 0, 1, nullptr, &one, nullptr, false, entry(7, 0)},
        {"lighting off", 1, 0, nullptr, &one, nullptr, false, entry(6, 0)},
        {"ground shadows", 2, 1, nullptr, &one, nullptr, false, 488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is set directly on the managers, so the selection is tested alone: no light is
        // uploaded and no shadow map drawn. The light lists are local objects, which is why the
        // pointers are taken back at the end.
        shadows.fShadowMode = c.shadowMode;
        e.fFixedLightingEnabled = c.lighting != 0;
        e.fSpotList = c.spots;
        e.fDirectionalList = c.directional;
        e.fPointList = c.points;
        e.SetReducedDetail(c.reduced);
        const std::shared_ptr<ShaderProgram> expected = shaders.ProgramAt(c.entry);
        // Without this check a table that has no program for the entry would let null compare
        // equal to null, and the row would pass without a choice having been made.
        ASSERT_NE(expected, nullptr) << c.entry;
        EXPECT_EQ(e.SelectMaterialProgram(), expected) << c.entry;
    }
    shadows.fShadowMode = 0;
    e.fFixedLightingEnabled = false;
    e.fSpotList = e.fDirectionalList = e.fPointList = nullptr;
    e.SetReducedDetail(false);
}

// Follows one buffer and its texture through several frames: shadows off, shadows on, the same
// size again, a new size, a frame that only renders depth, and the teardown. The memory counter is
// compared along the way, so a replaced target has to give its bytes back.
TEST_F(RenderEngineTest, TheAutotuneReadBackBufferFollowsTheFrameSizeWhileShadowsAreOn)
{
    // Returns the size GL has stored for the buffer and unbinds the target afterwards. A pixel
    // pack buffer left bound would redirect later pixel reads into it.
    auto bufferBytes = [](GLuint name) {
        GLint size = -1;
        glBindBuffer(GL_PIXEL_PACK_BUFFER, name);
        glGetBufferParameteriv(GL_PIXEL_PACK_BUFFER, GL_BUFFER_SIZE, &size);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        return size;
    };
    auto frame = [&](int w, int h) {
        engine->SetClientFBO(0, 0, 0, w, h);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
    };
    ShadowMgr& shadows = engine->GetShadowMgr();
    frame(64, 64);
    EXPECT_EQ(shadows.fAutotunePBO, 0u) << "no readback buffer while shadows are off";
    ASSERT_NE(shadows.fAutotuneTexture, nullptr) << "the target exists from the first frame on";
    EXPECT_EQ(shadows.fAutotuneTexture->fGLName, 0u) << "the first frame's resize gives its GL texture back";
    EXPECT_EQ(shadows.fAutotuneTexture->fVRAMBytes, 0u);
    // The level without the autotune target, noted after the first frame. Once shadows want the
    // target the counter has to be higher by exactly 64 * 64 * 16 = 65536 bytes.
    const int64_t base = engine->GetVramBytesCounter()[0];

    shadows.fAutotuneState = 1;
    // Set to true on purpose so that the change to false is visible. A buffer that has just been
    // made contains nothing worth reading, and the flag must not claim otherwise.
    shadows.fAutotunePBOFilled = true;
    frame(64, 64);
    EXPECT_FALSE(shadows.fAutotunePBOFilled) << "a new buffer holds no lit pass's records";
    ASSERT_NE(shadows.fAutotunePBO, 0u);
    EXPECT_EQ(bufferBytes(shadows.fAutotunePBO), 64 * 64 * 16);
    ASSERT_NE(shadows.fAutotuneTexture, nullptr);
    EXPECT_EQ(shadows.fAutotuneTexture->fWidth, 64);
    EXPECT_EQ(shadows.fAutotuneTexture->fVRAMBytes, 64u * 64u * 16u) << "four floats a texel";
    EXPECT_EQ(engine->GetVramBytesCounter()[0], base + 64 * 64 * 16) << "made again while shadows want it";
    const GLuint first = shadows.fAutotunePBO;
    frame(64, 64);
    EXPECT_EQ(shadows.fAutotunePBO, first) << "the same size keeps the buffer";

    frame(96, 80);
    // The new size needs 96 * 80 * 16 = 122880 bytes. The size is asked of GL, so a buffer that
    // only had its record updated would be noticed.
    EXPECT_EQ(bufferBytes(shadows.fAutotunePBO), 96 * 80 * 16);
    EXPECT_EQ(shadows.fAutotuneTexture->fWidth, 96);
    EXPECT_EQ(shadows.fAutotuneTexture->fHeight, 80);
    EXPECT_EQ(shadows.fAutotuneTexture->fVRAMBytes, 96u * 80u * 16u) << "the old target's bytes went back";
    EXPECT_FALSE(engine->ResizeNeeded());

    // A depth-only frame prepares nothing: the size change waits.
    engine->SetClientFBO(0, 0, 0, 48, 48);
    // Depth-only rendering encloses the whole frame, from before PushGLState until after
    // PopGLState. The request for 48 by 48 is remembered but not carried out, so ResizeNeeded
    // stays true and the target keeps its width of 96.
    engine->PushDepthRender(true);
    engine->PushGLState(0, false);
    engine->BeginFrame(0, true);
    engine->PopGLState(false);
    engine->PopDepthRender();
    engine->BindOutputFrameBuffer(false);
    EXPECT_TRUE(engine->ResizeNeeded());
    EXPECT_EQ(shadows.fAutotuneTexture->fWidth, 96);

    // Teardown gives the target's bytes back.
    const GLuint pbo = shadows.fAutotunePBO;
    // The buffer's name had to be copied before this point: the shadow manager belongs to the
    // engine, and the reference to it must not be used once the engine is gone.
    LogCapture log;
    engine.reset();
    EXPECT_EQ(log.Text().find("VRAM leak"), std::string::npos);
    EXPECT_EQ(glIsBuffer(pbo), GL_FALSE);
}

namespace {

// Uses three objects that differ in visibility and in when their instances were added, and counts
// the pairs of mesh and instance in the report. A pair without render data must be listed with
// empty fields and not left out.
TEST_F(RenderEngineTest, ObjectRenderDataNamesEachShownPairsBatchBackingAndReadyLevel)
{
    GraphicObject& shown = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    GraphicObject& hidden = AddBox(2, {2, 2, 2}, {3, 3, 3}, {0.5f, 0.5f, 0.5f, 1.0f});
    GraphicObject& unplaced = AddBox(3, {-3, -3, 2}, {-2, -2, 3}, {0.5f, 0.5f, 0.5f, 1.0f});
    unplaced.fInstances.begin()->second.fKind = 1;  // black and white: still shown
    Publish();
    // Hidden only after publishing, so the object does have render data. Its absence from the
    // report then follows from its visibility alone.
    hidden.fInstances.begin()->second.fKind = 3;  // invisible
    // A shown instance added after publishing has no render data yet.
    InstanceKey later;
    later.words[0] = 99;
    // Made after Publish, which is what leaves this instance without render data. It copies an
    // instance of kind 1, so it counts as shown.
    InstanceMetaData& fresh = unplaced.AddInstance(later, unplaced.fInstances.begin()->second);
    size_t meshes = 0;
    // The callback has to answer true to go on. Counting first and comparing with 0 does both, as
    // the count is at least 1 at that point.
    shown.ForEachMesh([&](Mesh*) { return ++meshes != 0; });
    ASSERT_GT(meshes, 0u);
    size_t backings = 0;
    engine->ForEachBatchBacking([&](BatchBacking*) { return ++backings != 0; });
    ASSERT_GT(backings, 0u);

    // The null pointer in the list stands for an object that is not there and has to be passed
    // over. Neither it nor the hidden object adds a pair.
    const RenderEngine::ObjectRenderDataReport report = engine->ReportObjectRenderData({&shown, &hidden, nullptr, &unplaced});
    EXPECT_EQ(report.fBackings, backings);
    // The boxes have the same number of meshes, so with one mesh each the report has three pairs:
    // one for the first object and two for the third, which has the published and the later
    // instance.
    ASSERT_EQ(report.fPairs.size(), 3 * meshes) << "shown: one instance; hidden: none; the third: two";
    size_t placed = 0, bare = 0;
    for (const RenderEngine::ObjectRenderData& pair : report.fPairs) {
        ASSERT_NE(pair.fObject, &hidden);
        ASSERT_NE(pair.fMesh, nullptr);
        if (pair.fInstance == &fresh) {
            ++bare;
            EXPECT_EQ(pair.fBatch, nullptr);
            EXPECT_EQ(pair.fBacking, nullptr);
            EXPECT_EQ(pair.fReadyLevel, -1);
            continue;
        }
        ++placed;
        RenderData& data = *pair.fInstance->RenderData(*pair.fMesh);
        EXPECT_NE(pair.fBatch, nullptr);
        EXPECT_EQ(pair.fBatch, data.fBatch);
        EXPECT_EQ(pair.fBacking, data.fBacking);
        EXPECT_GE(pair.fReadyLevel, 0);
        EXPECT_EQ(pair.fReadyLevel, data.HighestReadyLevel());
    }
    EXPECT_EQ(placed, 2 * meshes);
    EXPECT_EQ(bare, meshes);

    // Without GL rendering the engine walks nothing.
    RenderingCapabilities& capabilities = RenderingCapabilities::Instance();
    // Switched off for a single call and put back before anything is checked, because the record
    // is shared by the process and a failed check would otherwise leave it off.
    const auto advanced = capabilities.advancedRendering;
    capabilities.advancedRendering = 0;
    const RenderEngine::ObjectRenderDataReport off = engine->ReportObjectRenderData({&shown});
    capabilities.advancedRendering = advanced;
    EXPECT_EQ(off.fBackings, 0u);
    EXPECT_TRUE(off.fPairs.empty());
}

// The slot of a virtual operation in the table (destructor 0): a pointer
// to a virtual member holds one more than the operation's byte offset, and
// the destructor takes the table's first two entries.
template <class F>
int SlotOf(F member)
{
    // Copies the first word of the member pointer. For PushCamera with 8-byte pointers the value
    // is 17: 17 - 1 = 16 is the byte offset, 16 / 8 = 2 the table entry, and taking off one more,
    // since the destructor has two entries but counts as slot 0, gives slot 1. This holds for
    // compilers whose member pointers have this layout.
    std::ptrdiff_t value = 0;
    std::memcpy(&value, &member, sizeof value);
    return int((value - 1) / std::ptrdiff_t(sizeof(void*))) - 1;
}

TEST(RenderEngineSlots, EveryOperationHoldsItsSlotOfTheTable)
{
    using E = IRenderEngine;
    // The order of the virtual declarations in IRenderEngine is fixed by this list. A new
    // operation declared in between shifts the slot of everything after it, and callers built
    // against the old order would then reach the wrong function. Overloaded names need the cast to
    // pick one of them.
    const std::pair<int, int> rows[] = {
        {SlotOf(&E::PushCamera), 1},
        {SlotOf(&E::PopCamera), 2},
        {SlotOf(&E::PushAutoRotatingCamera), 3},
        {SlotOf(&E::PopAutoRotatingCamera), 4},
        {SlotOf(&E::QueueGeometry), 5},
        {SlotOf(&E::SetupFixedFunctionLights), 6},
        {SlotOf(&E::RenderFixedFunctionObject), 7},
        {SlotOf(&E::ResetFixedFunctionState), 8},
        {SlotOf(&E::SetFixedFunctionStyle), 9},
        {SlotOf(&E::AddMesh), 10},
        {SlotOf(&E::UpdateStackingOrder), 11},
        {SlotOf(&E::OnBackingUpdated), 12},
        {SlotOf(&E::RemoveMeshFromAllBatches), 13},
        {SlotOf(&E::RemoveMesh), 14},
        {SlotOf(&E::RemoveObjectMeshes), 15},
        {SlotOf(&E::QueueBatch), 16},
        {SlotOf(&E::QueueOcclusionObject), 17},
        {SlotOf(static_cast<int64_t (E::*)(const uint8_t*)>(&E::Render)), 18},
        {SlotOf(&E::AreQueuesEmpty), 19},
        {SlotOf(&E::RenderBackground), 20},
        {SlotOf(&E::RenderFiltered), 21},
        {SlotOf(&E::ShowFrameDepth), 22},
        {SlotOf(&E::ShowShadowMapDepth), 23},
        {SlotOf(&E::ShowAssertGraphic), 24},
        {SlotOf(&E::SetBackground), 25},
        {SlotOf(&E::RemoveBackground), 26},
        {SlotOf(&E::GetCurrentBackground), 27},
        {SlotOf(&E::PushBatchFilter), 28},
        {SlotOf(&E::PopBatchFilter), 29},
        {SlotOf(&E::PushGeometryFilter), 30},
        {SlotOf(&E::PopGeometryFilter), 31},
        {SlotOf(&E::PresentOwnTarget), 32},
        {SlotOf(&E::PushScreenCrop), 33},
        {SlotOf(&E::PopScreenCrop), 34},
        {SlotOf(&E::CreateOcclusionQuery), 35},
        {SlotOf(&E::DeleteQuery), 36},
        {SlotOf(&E::DeleteOcclusionQuery), 37},
        {SlotOf(&E::GetQueryResult), 38},
        {SlotOf(&E::SetPointSize), 39},
        {SlotOf(&E::SetScreenFilter), 40},
        {SlotOf(&E::SetAmbientOcclusionEnabled), 41},
        {SlotOf(&E::SetAmbientOcclusion), 42},
        {SlotOf(&E::SetEdges), 43},
        {SlotOf(&E::RenderPostProcessing), 44},
        {SlotOf(&E::SetEffectViewport), 45},
        {SlotOf(&E::SetPlanarDimming), 46},
        {SlotOf(&E::SetBlackBackground), 47},
        {SlotOf(&E::SetBlackAndWhiteOnly), 48},
        {SlotOf(&E::UpdateBackings), 49},
        {SlotOf(&E::RenderGroundShadows), 50},
        {SlotOf(&E::GetGLStateMgr), 51},
        {SlotOf(&E::PushGLState), 52},
        {SlotOf(&E::PopGLState), 53},
        {SlotOf(&E::SetLights), 54},
        {SlotOf(&E::ClearLights), 55},
        {SlotOf(&E::SetSectionCapData), 56},
        {SlotOf(&E::EnableSectionCaps), 57},
        {SlotOf(&E::DisableSectionCaps), 58},
        {SlotOf(&E::PushDepthRender), 59},
        {SlotOf(&E::PopDepthRender), 60},
        {SlotOf(&E::IsDepthRender), 61},
        {SlotOf(&E::SetClientFBO), 62},
        {SlotOf(&E::BindOutputFrameBuffer), 63},
        {SlotOf(&E::SetRenderTarget), 64},
        {SlotOf(&E::BeginFrame), 65},
        {SlotOf(&E::SetColorAttachment0), 66},
        {SlotOf(&E::GetClientFrameBuffer), 67},
        {SlotOf(&E::GetClientColorTexture), 68},
        {SlotOf(&E::GetClearColor), 69},
        {SlotOf(&E::SetClearColor), 70},
        {SlotOf(&E::GetClearDepth), 71},
        {SlotOf(&E::SetClearDepth), 72},
        {SlotOf(&E::ClearDepthBuffer), 73},
        {SlotOf(&E::DrawHorizon), 74},
        {SlotOf(&E::DrawSkybox), 75},
        {SlotOf(&E::GetClientDepthTexture), 76},
        {SlotOf(&E::ClearRenderQueues), 77},
        {SlotOf(&E::ClearPlanarQueues), 78},
        {SlotOf(&E::ClearTransparentQueues), 79},
        {SlotOf(&E::PushTransparentQueues), 80},
        {SlotOf(&E::PopTransparentQueues), 81},
        {SlotOf(&E::PushLineSmoothing), 82},
        {SlotOf(&E::PopLineSmoothing), 83},
        {SlotOf(&E::ClearCropDrawLists), 84},
        {SlotOf(&E::PushQueueClearing), 85},
        {SlotOf(&E::PopQueueClearing), 86},
        {SlotOf(&E::PushDepthStencilTexture), 87},
        {SlotOf(&E::PopDepthStencilTexture), 88},
        {SlotOf(&E::PushClearedDepthStencilTexture), 89},
        {SlotOf(&E::PopClearedDepthStencilTexture), 90},
        {SlotOf(&E::SelectClientColorTexture), 91},
        {SlotOf(&E::ClearColorTextureSelection), 92},
        {SlotOf(&E::SetPolygonOffset), 93},
        {SlotOf(&E::SetBasePolygonOffset), 94},
        {SlotOf(&E::MarkProgramsDirty), 95},
        {SlotOf(&E::ReloadPrograms), 96},
        {SlotOf(&E::SetShadingOptions), 97},
        {SlotOf(&E::UpdateSectionCapClipPlanes), 98},
        {SlotOf(&E::GetVramBytesCounter), 99},
        {SlotOf(&E::EmptyHook1), 100},
        {SlotOf(&E::EmptyHook2), 101},
        {SlotOf(&E::RunOnBackings), 102},
        {SlotOf(&E::UpdateAllBackings), 103},
        {SlotOf(&E::FlushBacking), 104},
        {SlotOf(&E::FlushAllBackings), 105},
        {SlotOf(&E::ReportBufferMemory), 106},
        {SlotOf(&E::GetLastMemBlockReport), 107},
        {SlotOf(&E::ForEachBatchBacking), 108},
        {SlotOf(&E::Defragment), 109},
        {SlotOf(&E::GetStatsText), 110},
        {SlotOf(&E::GetStatsTitle), 111},
    };
    for (const auto& [slot, expected] : rows)
        EXPECT_EQ(slot, expected);
    // The engine's own operations follow the table.
    const int visitWith = SlotOf(static_cast<bool (E::*)(const IRenderEngine::MeshVisitFunction&)>(&E::VisitMeshesWith));
    // The first operation after the listed ones has to follow directly on slot 111. The others are
    // only compared in order, so further operations may be declared between them.
    EXPECT_EQ(visitWith, 112);
    EXPECT_GT(SlotOf(&E::VisitMeshes), visitWith);
    EXPECT_GT(SlotOf(&E::SetSectionCapParameters), SlotOf(&E::VisitMeshes));
    EXPECT_GT(SlotOf(&E::GetObjectRenderData), SlotOf(&E::SetSectionCapParameters));
}

// An engine that notes the backings its hook is told of.
class HookedEngine : public RenderEngine {
public:
    using RenderEngine::RenderEngine;
    // Notes the call and then passes it on, so the engine behaves as it does without the override.
    // The entries are in the order of the calls, which the test compares with the order of its
    // uploads.
    BatchBacking* OnBackingUpdated(BatchBacking* backing, bool changed) override
    {
        updated.emplace_back(backing, changed);
        return RenderEngine::OnBackingUpdated(backing, changed);
    }
    std::vector<std::pair<BatchBacking*, bool>> updated;
};

TEST_F(RenderEngineTest, TheBackingOperationsPublishThroughTheBackingsAndTellTheHookOfAnUpload)
{
    // The old engine is destroyed before the new one is constructed, so that it has unregistered
    // itself from the shared systems by the time the new one registers.
    engine.reset();
    auto hooked = std::make_unique<HookedEngine>(&systems);
    HookedEngine& e = *hooked;
    engine = std::move(hooked);
    // An address that only has to be recognisable; nothing may read through it as a backing. The
    // qualified call in the next line goes past the override, so this probe is not noted in
    // updated.
    BatchBacking* sentinel = reinterpret_cast<BatchBacking*>(&e);
    EXPECT_EQ(e.IRenderEngine::OnBackingUpdated(sentinel, false), sentinel) << "the hook answers its backing";

    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    // Puts the box into the octree and updates the backings by hand in place of Publish. This
    // leaves the changes waiting, so the following steps, handling the changes and flushing, can
    // be watched one at a time.
    for (auto& [key, instance] : box.fInstances)
        octree->InsertObject(box, instance);
    e.UpdateBackings(objects);
    std::vector<BatchBacking*> backings;
    e.ForEachBatchBacking([&](BatchBacking* backing) {
        backings.push_back(backing);
        return true;
    });
    ASSERT_FALSE(backings.empty()) << "the box's levels have a backing";
    // One run of the change handling, its option bytes given one by one: on
    // the GL thread it maps the buffers of the queued levels.
    ASSERT_TRUE(backings.front()->IsModified());
    // Handling the changes prepares the upload and does not finish it: the backing is no longer
    // marked as modified, but its vertex store is mapped for writing. FlushBacking then completes
    // the work.
    EXPECT_TRUE(e.HandleChanges(backings.front(), 1, 0, 0));
    EXPECT_FALSE(backings.front()->IsModified());
    EXPECT_TRUE(backings.front()->Vertices().DataStore().IsMapped());
    EXPECT_FALSE(e.HandleChanges(nullptr, 1, 0, 0));
    // Collects the backings for which the flush reported an upload. The hook's record must be the
    // same list in the same order, each with true, which also rules out a call for a backing that
    // had nothing to upload.
    std::vector<BatchBacking*> uploaded;
    for (BatchBacking* backing : backings)
        if (e.FlushBacking(backing))
            uploaded.push_back(backing);
    ASSERT_FALSE(uploaded.empty()) << "the written levels were pending";
    ASSERT_EQ(e.updated.size(), uploaded.size()) << "the hook hears of every upload and of nothing else";
    for (size_t i = 0; i < uploaded.size(); ++i)
        EXPECT_EQ(e.updated[i], std::make_pair(uploaded[i], true));
    // The vertex arrays were bound through the manager's stack on this, the
    // render thread: its record is what GL has bound, and nothing is left
    // bound to the element target.
    {
        GLStateMgr& states = *e.GetGLStateMgr();
        GLint vertexArray = -1, elements = -1, vertices = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &vertices);
        ASSERT_EQ(states.fVAO.size(), 1u);
        // Compares GL's binding with the manager's record. If a vertex array were bound past the
        // manager, the record would be outdated and a later bind of the recorded name could be
        // skipped.
        EXPECT_EQ(GLuint(vertexArray), states.fVAO.back());
        EXPECT_EQ(elements, 0);
        EXPECT_EQ(vertices, 0);
        for (BatchBacking* backing : uploaded) {
            EXPECT_NE(backing->fVAOs[0], 0u);
            EXPECT_NE(backing->fVAOs[1], 0u);
            EXPECT_NE(backing->fVAOs[0], backing->fVAOs[1]);
            EXPECT_FALSE(e.GetBatchBackings()->SetUpVertexArrays(*backing)) << "made once per backing";
        }
    }
    // A second round has nothing pending, so it answers false and the hook stays quiet, as the
    // unchanged number of notes shows.
    for (BatchBacking* backing : backings)
        EXPECT_FALSE(e.FlushBacking(backing)) << "nothing is left to upload";
    EXPECT_EQ(e.updated.size(), uploaded.size());
    EXPECT_FALSE(e.FlushBacking(nullptr));

    const bool stop = true;
    EXPECT_FALSE(e.RunOnBackings(&stop));
    EXPECT_FALSE(e.RunOnBackings(nullptr)) << "published already";
    EXPECT_FALSE(e.UpdateAllBackings({nullptr, {}}));

    RenderBackings& all = *e.GetBatchBackings();
    // These operations are compared with the free functions applied to the same backings, so the
    // engine must add nothing to and drop nothing from their reports.
    EXPECT_EQ(e.ReportBufferMemory(), BufferMemoryReport(all));
    EXPECT_EQ(e.GetLastMemBlockReport(), GetLastMemBlockReport(all));
    EXPECT_EQ(e.GetStatsTitle(), GetStatsTitle());
    EXPECT_EQ(e.GetStatsText(), "");
}

TEST_F(RenderEngineTest, ReloadingTheProgramsBuildsThemAgainAndTheAssertIndicatorAnswersItsDrawing)
{
    int32_t id = 0;
    // Looks for the first identifier that has a program, because the table may have gaps. The test
    // needs a program that exists before the reload.
    while (id < ShaderMgr::kProgramIdCount && engine->ProgramTable().GetProgram(id) == nullptr)
        ++id;
    ASSERT_LT(id, ShaderMgr::kProgramIdCount);
    // Holding on to the old program keeps its memory in use. If it were released, a new program
    // could be given the same address and the comparison below could not tell the two apart.
    const std::shared_ptr<ShaderProgram> before = engine->ProgramTable().GetProgram(id);
    EXPECT_FALSE(engine->fShadersReloaded);
    engine->ReloadPrograms();
    EXPECT_TRUE(engine->fShadersReloaded) << "the next frame builds the lit programs";
    const std::shared_ptr<ShaderProgram> after = engine->ProgramTable().GetProgram(id);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "program " << id << " was built again";
    EXPECT_EQ(engine->ProgramTable().ShaderAt(2), nullptr) << "the lit half waits for the frame";
    // This is the step that builds the lit programs: it finds the reload flag set, builds them,
    // and clears the flag. MarkProgramsDirty further down sets the flag again without touching the
    // programs.
    EXPECT_TRUE(engine->CheckFrameLights());
    EXPECT_FALSE(engine->fShadersReloaded);
    EXPECT_NE(engine->ProgramTable().ShaderAt(2), nullptr);
    EXPECT_TRUE(engine->MarkProgramsDirty());
    EXPECT_TRUE(engine->fShadersReloaded);
    engine->ShowAssertGraphic();  // no result: the red square is drawn
}

// With shadows on, the lit programs are rebuilt when the casters the shadow
// manager was handed change, whatever the engine's own light sets count.
TEST_F(RenderEngineTest, TheLitProgramsFollowTheShadowManagersCasters)
{
    // One light that casts a shadow. The count of casters is filled in by hand, as the list is not
    // produced by the code that normally prepares it.
    LightList directional;
    directional.fCount = 1;
    directional.fPositions = {{0, 0, 1, 0}};
    directional.fCastsShadows = {1};
    directional.fNumShadowCasters = 1;
    ShadowMgr& shadows = engine->GetShadowMgr();
    shadows.fShadowMode = 1;
    engine->SetLights(nullptr, &directional, nullptr, true);
    EXPECT_TRUE(engine->CheckFrameLights()) << "a new light";
    EXPECT_FALSE(engine->CheckFrameLights()) << "nothing changed";
    // The engine's own lights stay as they were; only the list held by the shadow manager changes,
    // so the casters it holds go from none to one. This alone has to cause one rebuild, and the
    // call after it must find everything stored.
    shadows.fDirList = &directional;
    EXPECT_TRUE(engine->CheckFrameLights()) << "the shadow manager now holds a caster";
    EXPECT_FALSE(engine->CheckFrameLights());
    shadows.fDirList = nullptr;
    shadows.fShadowMode = 0;
    // The casters have just gone back from one to none, which would be a change while shadows are
    // on. With the shadow mode at 0 it does not count, and no rebuild happens.
    EXPECT_FALSE(engine->CheckFrameLights()) << "without shadows the casters are not compared";
    engine->ClearLights();
}

// An engine made while GL rendering was unavailable keeps its light counts
// unstored until the record says available, then rebuilds on that frame.
TEST_F(RenderEngineTest, AnEngineMadeWithoutGLRenderingRebuildsItsLitProgramsOnceItIsAvailable)
{
    engine.reset();
    YDGLDriver::ReportAsHardware() = false;
    engine = std::make_unique<RenderEngine>(&systems);
    ASSERT_FALSE(engine->UsesShaderPath());
    // A reference into the shared record, so the assignments below act at once on what the engine
    // reads. The old value is kept and put back before the engine is made anew.
    int32_t& available = RenderingCapabilities::Instance().advancedRendering;
    const int32_t saved = available;
    LightList directional;
    directional.fCount = 1;
    directional.fPositions = {{0, 0, 1, 0}};
    available = 0;
    engine->SetLights(nullptr, &directional, nullptr, true);
    EXPECT_FALSE(engine->CheckFrameLights()) << "no GL rendering: nothing rebuilt";
    // The engine does know its light at this point. What it must not do is mark the count as
    // handled, because the first frame with GL rendering would then see no difference and skip the
    // rebuild.
    EXPECT_EQ(engine->fLightCount, 1);
    available = 1;
    EXPECT_TRUE(engine->CheckFrameLights()) << "the first frame with GL rendering rebuilds";
    EXPECT_FALSE(engine->CheckFrameLights()) << "the counts were stored";
    engine->ClearLights();
    available = saved;
    engine.reset();
    YDGLDriver::ReportAsHardware() = true;
    engine = std::make_unique<RenderEngine>(&systems);
}

TEST_F(RenderEngineTest, TheEffectTargetsAreCountedInVideoMemoryAtTheFramesSize)
{
    PushTopCamera(16, 8);
    // Every target here is a texture of the frame's size, so the count
    // follows the area.
    auto frame = [&](int32_t width, int32_t height) {
        // Takes the width before the height and runs an empty frame. The targets are made as part
        // of preparing the frame, so the counter is read after it and covers whatever that size
        // needed.
        engine->SetClientFBO(0, 0, 0, width, height);
        engine->PushGLState(0, false);
        engine->BeginFrame(0, true);
        engine->PopGLState(false);
        engine->BindOutputFrameBuffer(false);
        return *engine->GetVramBytesCounter();
    };
    ASSERT_TRUE(engine->SetEdges(true, 70, 1));
    const uint64_t edges = frame(16, 8);
    ASSERT_TRUE(engine->SetAmbientOcclusion(true, 100.0, 1.0));
    const uint64_t occlusion = frame(16, 8);
    // The two occlusion targets have 16 * 8 = 128 texels of 8 bytes each, 2048 bytes together. The
    // edge targets were already counted, so this is the whole difference between the two frames.
    EXPECT_EQ(occlusion, edges + 2 * 16 * 8 * 8)
        << "the first frame's resize gave the occlusion targets back: made again, four half floats a texel";
    // The width doubles and the height stays, so a count that follows the area has to double
    // exactly. A target left at its old size or counted twice would break the equation.
    EXPECT_EQ(frame(32, 8), 2 * occlusion)
        << "a new size makes every target drawn with again at that size; the filter's source waits for the filter, "
           "the autotune target for shadows";
    // The resize itself: every effect target keeps its record at the new
    // size and gives its GL texture, and its bytes, back.
    PostProcessMgr& post = engine->GetPostProcessMgr();
    ASSERT_NE(post.fEdgeTexture, nullptr);
    ASSERT_NE(post.fOcclusionTextures[0], nullptr);
    for (const ImageTexture* t : {post.fNormalsTexture, post.fOcclusionTextures[0], post.fOcclusionTextures[1]}) {
        GLint format = 0;
        glBindTexture(GL_TEXTURE_2D, t->fGLName);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(format, GL_RGBA16F) << "four half floats a texel";
    }
    const ImageTexture* edge = post.fEdgeTexture;
    const uint64_t before = *engine->GetVramBytesCounter();
    // Adds up the bytes from the targets' own records before the resize, since the records are
    // changed by it. The counter has to fall by this sum and by nothing else.
    uint64_t effectBytes = 0;
    for (const ImageTexture* t : {post.fEdgeTexture, post.fNormalsTexture, post.fOcclusionTextures[0],
                                  post.fOcclusionTextures[1]})
        effectBytes += t->fVRAMBytes;
    ASSERT_GT(effectBytes, 0u);
    // The arguments are height and then width, the other way round from the frame helper: 6 and 10
    // give targets of width 10 and height 6.
    engine->ResizeEffectTargets(engine->GetPostProcessMgr(), 6, 10);
    EXPECT_EQ(post.fEdgeTexture, edge) << "the record stays";
    for (const ImageTexture* t : {post.fEdgeTexture, post.fNormalsTexture, post.fOcclusionTextures[0],
                                  post.fOcclusionTextures[1]}) {
        EXPECT_EQ(t->fGLName, 0u);
        EXPECT_EQ(t->fWidth, 10);
        EXPECT_EQ(t->fHeight, 6);
    }
    EXPECT_EQ(before - *engine->GetVramBytesCounter(), effectBytes) << "only the effect targets' bytes are taken off";
    frame(10, 6);
    EXPECT_NE(post.fEdgeTexture->fGLName, 0u) << "the next frame makes them again";
    EXPECT_EQ(post.fEdgeTexture->fWidth, 10);
    LogCapture log;
    engine.reset();
    EXPECT_EQ(log.Text().find("VRAM leak"), std::string::npos);
    engine = std::make_unique<RenderEngine>(&systems);
}

TEST_F(RenderEngineTest, RemovingThePairsOfAMeshWithoutRenderDataMakesNone)
{
    // The box is added but not published, so its instance has no render data. Looking it up in
    // order to remove it must not create an empty record; the check at the end would find one.
    // Both values of the last argument are tried.
    GraphicObject& box = AddBox(1, {-1, -1, -1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1.0f});
    InstanceMetaData& instance = box.fInstances.begin()->second;
    ASSERT_FALSE(instance.HasRenderData(box.fSolid[0]));
    EXPECT_TRUE(engine->RemoveMeshFromAllBatches(box.fSolid[0], instance, true));
    EXPECT_TRUE(engine->RemoveMeshFromAllBatches(box.fSolid[0], instance, false));
    EXPECT_FALSE(instance.HasRenderData(box.fSolid[0]));
}

}  // namespace
