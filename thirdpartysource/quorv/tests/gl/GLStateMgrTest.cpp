// The state stacks: GL calls only on change, pops restore, misuse reported
// and skipped, the frame's balance check, on both GL paths.
#include "GLTestContext.h"

#include "TestRenderEngine.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"

#include <limits>

namespace {

using namespace Quorv;
using namespace Quorv::GL;
using QuorvTest::AdvancedPath;
using QuorvTest::GLTest;
using QuorvTest::LogCapture;


// Each test runs twice, and its parameter chooses the GL path: true for the advanced one, false
// for the basic one. Expectations that differ between the two ask GetParam().
class GLStateMgrTest : public GLTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Chosen before the state manager is created and, in TearDown, released after it, so the
        // manager sees one path for its whole life.
        fPath = std::make_unique<AdvancedPath>(GetParam());
        // LoadState takes its base entries from GL's current state. Setting blend, depth function
        // and line width first makes the values that the tests expect below their pushes certain.
        glDisable(GL_BLEND);
        glDepthFunc(GL_LESS);
        glLineWidth(1.0f);
        fStates = std::make_unique<GLStateMgr>();
        // Gives each stack its base entry. Without it a push is reported and skipped.
        fStates->LoadState(SnapshotKey(0));
    }
    void TearDown() override
    {
        fStates.reset();
        fPath.reset();
        GLTest::TearDown();
    }
    // Counts the GL wrapper calls made by `work`.
    template <typename F>
    uint64_t CallsDuring(F work)
    {
        // The record stays filled after the call, so a test can go on to ask for the count of a
        // single wrapper by name. Raw gl... calls inside the work are not counted.
        frameStats = FrameStats{};
        GL::logGLCalls = true;
        work();
        GL::logGLCalls = false;
        uint64_t total = 0;
        for (const auto& [key, count] : frameStats.callCounts)
            total += count;
        return total;
    }
    std::unique_ptr<AdvancedPath> fPath;
    std::unique_ptr<GLStateMgr> fStates;
};

TEST_P(GLStateMgrTest, PushAndPopCallGLOnlyOnChangeAndRestoreTheValue)
{
    GLStateMgr& s = *fStates;
    EXPECT_EQ(CallsDuring([&] {
                  // Blending is already off, so pushing false adds an entry but reaches no
                  // wrapper, and the pop finds the same value below. Pushing true costs one call
                  // each way.
                  PushState(s, s.fBlend, false, &GLStateMgr::SetBlendEnabled);
                  PopState(s, s.fBlend, &GLStateMgr::SetBlendEnabled);
              }),
              0u);
    EXPECT_EQ(CallsDuring([&] { PushState(s, s.fBlend, true, &GLStateMgr::SetBlendEnabled); }), 1u);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(CallsDuring([&] { PopState(s, s.fBlend, &GLStateMgr::SetBlendEnabled); }), 1u);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // The stack grows from LESS to GEQUAL to ALWAYS. Each pop must bring back the value directly
    // below it, not the base value at once.
    PushState(s, s.fDepthFunc, CompareFunc::GEQUAL, &GLStateMgr::SetDepthFunc);
    PushState(s, s.fDepthFunc, CompareFunc::ALWAYS, &GLStateMgr::SetDepthFunc);
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_ALWAYS);
    PopState(s, s.fDepthFunc, &GLStateMgr::SetDepthFunc);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_GEQUAL);
    PopState(s, s.fDepthFunc, &GLStateMgr::SetDepthFunc);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LESS);

    GLint before[4];
    // The base viewport is whatever the context has, so it is read here rather than assumed.
    glGetIntegerv(GL_VIEWPORT, before);
    const ViewportState v{3, 4, 20, 10};
    PushState(s, s.fViewport, v, &GLStateMgr::SetViewport);
    PopState(s, s.fViewport, &GLStateMgr::SetViewport);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], before[2]);
    EXPECT_EQ(viewport[0], before[0]);
}

// A pop compares the two values as values: a line width that is not a
// number never matches itself, so each pop reaches GL.
TEST_P(GLStateMgrTest, APopComparesItsValuesAsValues)
{
    GLStateMgr& s = *fStates;
    // NaN is unequal even to itself, whereas a comparison of bytes would find two copies the same.
    // With the stack at 1, NaN, NaN the first pop compares NaN with NaN and the second NaN with 1,
    // so both make a call.
    const float undefined = std::numeric_limits<float>::quiet_NaN();
    PushState(s, s.fLineWidth, undefined, &GLStateMgr::SetLineWidth);
    PushState(s, s.fLineWidth, undefined, &GLStateMgr::SetLineWidth);
    EXPECT_EQ(CallsDuring([&] { PopState(s, s.fLineWidth, &GLStateMgr::SetLineWidth); }), 1u);
    EXPECT_EQ(CallsDuring([&] { PopState(s, s.fLineWidth, &GLStateMgr::SetLineWidth); }), 1u) << "back to 1";
    ASSERT_EQ(s.fLineWidth.size(), 1u);
    EXPECT_EQ(s.fLineWidth.back(), 1.0f);

    // A clip-plane record: its flag and its equation's numbers, so -0 is +0
    // and a NaN coefficient never matches.
    const double minusZero[4] = {-0.0, 0, 1, 0}, plusZero[4] = {0.0, 0, 1, 0};
    const double nan = std::numeric_limits<double>::quiet_NaN(), undefinedPlane[4] = {nan, 0, 1, 0};
    struct Row {
        const double* below;
        const double* popped;
        bool reapplied;
    };
    // The first row has values that are equal with different bit patterns, the second the same
    // bits that are never equal, and the third is the ordinary match. Only the second must apply
    // the plane again.
    const Row rows[] = {{plusZero, minusZero, false}, {undefinedPlane, undefinedPlane, true}, {plusZero, plusZero, false}};
    for (const Row& row : rows) {
        ClipPlaneState bottom, top;
        // Both records have the same flag, so the equations alone decide the outcome.
        bottom.enabled = top.enabled = true;
        std::copy(row.below, row.below + 4, bottom.equation);
        std::copy(row.popped, row.popped + 4, top.equation);
        std::vector<ClipPlaneState> planes{bottom, top};
        int applied = 0;
        // The setter only counts, so no GL clip plane is touched. PopState works on the vector it
        // is handed, which need not belong to the manager.
        PopState(s, planes, [&](GLStateMgr&, const ClipPlaneState&) { ++applied; });
        EXPECT_EQ(applied, row.reapplied ? 1 : 0) << row.popped[0];
    }
}

TEST_P(GLStateMgrTest, APushAnswersWhatItsSetterAnswers)
{
    GLStateMgr& s = *fStates;
    // Two different non-zero answers, so that a passed-on result can be told from the 0 of a push
    // that was refused.
    const auto setter = [](GLStateMgr& m, const bool& on) {
        m.SetBlendEnabled(on);
        return on ? 7 : 3;
    };
    EXPECT_EQ(PushState(s, s.fBlend, true, setter), 7);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    PopState(s, s.fBlend, &GLStateMgr::SetBlendEnabled);
    LogCapture log;
    GLStateMgr fresh;
    EXPECT_EQ(PushState(fresh, fresh.fBlend, true, setter), 0) << "nothing pushed, the setter not called";
}

TEST_P(GLStateMgrTest, UnderflowAndPushBeforeLoadStateAreReportedAndChangeNothing)
{
    LogCapture log;
    GLStateMgr& s = *fStates;
    // The base entry is alone on its stack, so the pop is reported and the entry stays. Setters
    // can therefore rely on a value being there after LoadState.
    PopState(s, s.fBlend, &GLStateMgr::SetBlendEnabled);
    EXPECT_EQ(s.fBlend.size(), 1u);
    EXPECT_EQ(log.Text(), "state underflow Quorv::PopState#35\r\n");

    // LoadState was never called on this manager, so its stacks are empty and the push must
    // neither add an entry nor touch GL.
    GLStateMgr fresh;
    PushState(fresh, fresh.fBlend, true, &GLStateMgr::SetBlendEnabled);
    EXPECT_TRUE(fresh.fBlend.empty());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_NE(log.Text().find("Stack should initialize in LoadState Quorv::PushState#23\r\n"), std::string::npos);
}

TEST_P(GLStateMgrTest, BlendFunctionSetterFollowsThePath)
{
    GLStateMgr& s = *fStates;
    // The alpha factors differ from the colour factors on purpose. The basic path has one pair for
    // both, so alpha gets ONE_MINUS_SRC_ALPHA there and ZERO on the advanced path.
    const BlendFuncState f{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA, BlendFactor::ONE,
                           BlendFactor::ZERO};
    CallsDuring([&] { PushState(s, s.fBlendFunc, f, &GLStateMgr::SetBlendFunc); });
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::BlendFuncSeparate"), GetParam() ? 1u : 0u);
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::BlendFunc"), GetParam() ? 0u : 1u);
    GLint dstAlpha = 0;
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    // Only the separate form sets the alpha factor apart from the colour's.
    EXPECT_EQ(dstAlpha, GetParam() ? GL_ZERO : GL_ONE_MINUS_SRC_ALPHA);
    PopState(s, s.fBlendFunc, &GLStateMgr::SetBlendFunc);
}

TEST_P(GLStateMgrTest, TextureUnitsBindPushAndPop)
{
    GLStateMgr& s = *fStates;
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    // Bind always calls GL; a push of the name already on top binds nothing.
    EXPECT_EQ(CallsDuring([&] { s.BindTextureUnit(0u, textures[0]); }), 1u);
    EXPECT_EQ(CallsDuring([&] { s.BindTextureUnit(0u, textures[0]); }), 1u);
    EXPECT_EQ(CallsDuring([&] { EXPECT_TRUE(s.PushTextureUnit(0u, textures[0])); }), 0u);
    EXPECT_EQ(CallsDuring([&] { s.PopTextureUnit(0); }), 0u);

    // Unit 3 not current: the push switches units (only the advanced path tells GL).
    CallsDuring([&] { EXPECT_TRUE(s.PushTextureUnit(3u, textures[1])); });
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::ActiveTexture"), GetParam() ? 1u : 0u);
    // The manager tracks its current unit on both paths, even where no ActiveTexture call is made.
    EXPECT_EQ(s.fActiveTextureUnit, 3u);
    // Makes unit 0 current again, so that the pop of unit 3 has to switch units itself before it
    // binds the older name.
    s.BindTextureUnit(0u, 0u);
    CallsDuring([&] { s.PopTextureUnit(3); });
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::ActiveTexture"), GetParam() ? 1u : 0u) << "pop makes its unit current";
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::BindTexture"), 1u);
    if (GetParam()) {
        GLint bound = -1;
        // GL answers the texture-binding query for the active unit, so the test has to select unit
        // 3 before asking.
        glActiveTexture(GL_TEXTURE3);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << "unit 3 back to what it had";
        glActiveTexture(GL_TEXTURE0);
    }

    LogCapture log;
    // The count is the first unit out of range. Unit 1 in the next call is valid but holds just
    // its base entry, so each call reports its own kind of misuse.
    EXPECT_FALSE(s.PushTextureUnit(s.fTextureUnitCount, textures[0]));
    s.PopTextureUnit(1);
    EXPECT_EQ(log.Text(),
              "Texture unit choice out of range Quorv::GLStateMgr::PushTextureUnit#444\r\n"
              "TextureUnit underflow Quorv::GLStateMgr::PopTextureUnit#489\r\n");
    glDeleteTextures(2, textures);
}

TEST_P(GLStateMgrTest, ImageTextureOverloadsResolveNullToTheTopName)
{
    GLStateMgr& s = *fStates;
    GLuint name = 0;
    glGenTextures(1, &name);
    s.BindTextureUnit(0u, name);
    // A null texture pushes a copy of the name on top, not 0, so the entry can be popped like any
    // other.
    EXPECT_TRUE(s.PushTextureUnit(0u, static_cast<const ImageTexture*>(nullptr)));
    EXPECT_EQ(s.fTextureUnits[0].back(), name);
    s.PopTextureUnit(0);
    ImageTexture texture(nullptr);
    texture.fGLName = name;
    // The texture carries the name that is already on top, so the push adds its entry without a
    // bind.
    CallsDuring([&] { s.PushTextureUnit(0u, &texture); });
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::BindTexture"), 0u);
    s.PopTextureUnit(0);
    s.BindTextureUnit(0u, 0u);
    glDeleteTextures(1, &name);
}

TEST_P(GLStateMgrTest, TheDepthMaskPushCopiesTheTopAndCallsGLOnlyOnAChange)
{
    GLStateMgr& s = *fStates;
    const size_t depth = s.fDepthMask.size();
    const bool outer = s.fDepthMask.back();
    // Pushing the opposite of the current mask guarantees a change whatever the base value is. The
    // second push repeats it: no call, but still an entry, so two pops are due.
    EXPECT_EQ(CallsDuring([&] { s.PushDepthMask(!outer); }), 1u);
    EXPECT_EQ(CallsDuring([&] { s.PushDepthMask(!outer); }), 0u) << "the same mask again";
    EXPECT_EQ(s.fDepthMask.size(), depth + 2);
    // Preset to the opposite of the expected answer, so that a query that fails cannot pass.
    GLboolean mask = outer ? GL_TRUE : GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask == GL_TRUE, !outer);
    PopState(s, s.fDepthMask, &GLStateMgr::SetDepthMask);
    EXPECT_EQ(CallsDuring([&] { PopState(s, s.fDepthMask, &GLStateMgr::SetDepthMask); }), 1u);
    EXPECT_EQ(s.fDepthMask.size(), depth);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask == GL_TRUE, outer);
}

TEST_P(GLStateMgrTest, StencilStacks)
{
    GLStateMgr& s = *fStates;
    const StencilFuncState func{CompareFunc::EQUAL, 3, 0xFF};
    EXPECT_EQ(CallsDuring([&] { s.PushStencilFunc(func); }), 1u);
    EXPECT_EQ(CallsDuring([&] { s.PushStencilFunc(func); }), 0u);
    // The entry below is equal, so this pop is silent. The next one goes back to the base
    // function, ALWAYS, and costs one call.
    s.PopStencilFunc();
    EXPECT_EQ(CallsDuring([&] { s.PopStencilFunc(); }), 1u);
    GLint value = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    EXPECT_EQ(value, GL_ALWAYS);
    LogCapture log;
    s.PopStencilOp();
    EXPECT_EQ(log.Text(), "StencilOp underflow Quorv::GLStateMgr::PopStencilOp#335\r\n");
}

TEST_P(GLStateMgrTest, ClipPlanesAreManagedOnTheAdvancedPathOnly)
{
    GLStateMgr& s = *fStates;
    EXPECT_EQ(s.fClipPlaneCount, 6u) << "the driver's eight are capped";
    const double equation[4] = {0, 0, 1, -2};
    s.PushClipping(2, true, equation);
    // On the basic path PushClipping neither enables the plane nor adds an entry, and the matching
    // pop has to be just as quiet.
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_CLIP_PLANE2)), GetParam());
    EXPECT_EQ(s.fClipPlanes[2].size(), GetParam() ? 2u : 1u);
    s.PopClipping(2);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE2));
    EXPECT_EQ(s.fClipPlanes[2].size(), 1u);
    // Filled with 9 so that an unanswered query cannot look like the zero expected from the base
    // equation.
    GLdouble restored[4] = {9, 9, 9, 9};
    glGetClipPlane(GL_CLIP_PLANE2, restored);
    EXPECT_EQ(restored[2], 0.0) << "the pop puts back the equation below";
    if (GetParam()) {
        LogCapture log;
        s.PopClipping(2);
        // With six planes the valid indices are 0 to 5, so 6 is the first refused, on a check of
        // its own apart from the underflow.
        s.PopClipping(6);
        EXPECT_EQ(log.Text(),
                  "clipping underflow Quorv::GLStateMgr::PopClipping#409\r\n"
                  "index out of range Quorv::GLStateMgr::PopClipping#406\r\n");
    }
}

TEST_P(GLStateMgrTest, VerifyInitialStateReportsEachUnbalancedStackOnce)
{
    GLStateMgr& s = *fStates;
    PushState(s, s.fBlend, true, &GLStateMgr::SetBlendEnabled);
    PushState(s, s.fLineSmooth, true, &GLStateMgr::SetLineSmooth);
    // The pushed name equals the one below, so the imbalance is in the stack depth and not in GL.
    // Units 1 and 2 each give a line, the blending stack gives one, and the line-smooth stack adds
    // none to the expected text.
    s.PushTextureUnit(1u, 0u);
    s.PushTextureUnit(2u, 0u);
    LogCapture log;
    s.VerifyInitialState();
    EXPECT_EQ(log.Text(),
              "blending state push/pop unmatched Quorv::GLStateMgr::VerifyInitialState#152\r\n"
              "texture push/pop unmatched Quorv::GLStateMgr::VerifyInitialState#170\r\n"
              "texture push/pop unmatched Quorv::GLStateMgr::VerifyInitialState#170\r\n");
    PopState(s, s.fBlend, &GLStateMgr::SetBlendEnabled);
    PopState(s, s.fLineSmooth, &GLStateMgr::SetLineSmooth);
    s.PopTextureUnit(1);
    s.PopTextureUnit(2);
}

TEST_P(GLStateMgrTest, LoadStateTakesOneFreshSnapshotPerKeyAndResetsTheStacks)
{
    GLStateMgr& s = *fStates;
    PushState(s, s.fBlend, true, &GLStateMgr::SetBlendEnabled);
    // Set behind the manager's back: a width of 3 in the new snapshot proves that it was read from
    // GL and not copied from the stacks.
    glLineWidth(3.0f);
    s.LoadState(SnapshotKey(0x0201));
    // The key is known by now, so the snapshot count must not rise. Key 0 was taken in SetUp,
    // which makes two in all.
    s.LoadState(SnapshotKey(0x0201));
    EXPECT_EQ(s.SnapshotCount(), 2u) << "keys 0 and 0x0201";
    const GLStateSnapshot* snap = s.Snapshot(SnapshotKey(0x0201));
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->blend);
    EXPECT_EQ(snap->lineWidth, 3.0f);
    EXPECT_EQ(snap->clipPlanes.size(), 6u);
    EXPECT_EQ(snap->textureNames.size(), s.fTextureUnitCount);
    // The earlier push of blending is gone as an entry, but its value is now the base, so no pop
    // is owed and none would switch blending off. That is why the test resets GL by hand at the
    // end.
    EXPECT_EQ(s.fBlend.size(), 1u);
    EXPECT_TRUE(s.fBlend.back());
    // The low byte of the number becomes the first part and the high byte the second: 0x0201 gives
    // 1 and 2.
    EXPECT_EQ(SnapshotKey(0x0201).first, 1);
    EXPECT_EQ(SnapshotKey(0x0201).second, 2);
    glDisable(GL_BLEND);
    glLineWidth(1.0f);
}

TEST(GLStateSnapshot, ConstructorDefaults)
{
    // The arguments are the number of texture units, then the number of clip planes. The defaults
    // are the record's own and not GL's initial state: the colour mask starts off here, while GL
    // starts with it on.
    GLStateSnapshot snap(4, 2);
    EXPECT_EQ(snap.blendFunc.srcRGB, BlendFactor::ONE);
    EXPECT_EQ(snap.blendFunc.dstAlpha, BlendFactor::ONE);
    EXPECT_FALSE(snap.colorMask.red);
    ASSERT_EQ(snap.clipPlanes.size(), 2u);
    EXPECT_FALSE(snap.clipPlanes[1].enabled);
    EXPECT_EQ(snap.clipPlanes[1].equation[3], 0.0);
    EXPECT_EQ(snap.textureNames, std::vector<uint32_t>(4, 0));
    EXPECT_EQ(snap.viewport, (ViewportState{0, 0, 0, 0}));
}

// The generator turns the parameter into the end of the test name, so a failure says Basic or
// Advanced instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Paths, GLStateMgrTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Advanced" : "Basic"; });

}  // namespace
