// Framebuffer objects on the software renderer: completeness, the draw-buffer
// stack and the per-attachment clears, read back pixel for pixel.
#include "GLTestContext.h"

#include "DriverLimits.h"
#include "TestRenderEngine.h"
#include "gl/FrameBuffer.h"
#include "gl/ImageTexture.h"

namespace {

using namespace Quorv;
using namespace Quorv::GL;
using QuorvTest::GLTest;
using QuorvTest::LogCapture;

// A colour or depth-stencil texture of the given size, made through the wrappers.
std::unique_ptr<ImageTexture> MakeTarget(Systems* owner, int format, PixelFormat pf, PixelType pt, int size)
{
    // The returned pointer is the sole owner of the texture, while a FrameBuffer keeps raw
    // ImageTexture pointers in its lists. A test must therefore hold the result for as long as the
    // framebuffer's lists refer to it.
    auto t = std::make_unique<ImageTexture>(owner);
    t->fInternalFormat = format;
    t->fFormat = pf;
    t->fPixelType = pt;
    t->fWidth = size;
    t->fHeight = size;
    // NEAREST in both directions needs no mipmap levels and never blends neighbouring texels.
    t->fMagFilter = TextureEnumValue::NEAREST;
    t->fMinFilter = TextureEnumValue::NEAREST;
    // Called last, once size, format and filters are in place, because no field is changed after
    // the upload.
    t->BindAndUpload(true);
    return t;
}

// Googletest builds a fresh fixture for each test, so fEngine is new every time. It outlives the
// textures a test makes with its systems, since the locals of a test body are destroyed before the
// fixture.
class FrameBufferTest : public GLTest {
protected:
    // Empties the call record, switches the call log on just for the work, then adds up the
    // counters. Raw gl... calls bypass the wrappers and so do not count. The record is left
    // filled, and the log switch ends up off whatever it was before.
    uint64_t CallsDuring(const std::function<void()>& work)
    {
        frameStats = FrameStats{};
        GL::logGLCalls = true;
        work();
        GL::logGLCalls = false;
        // The sum runs over all wrapper names: one call of one wrapper and two of another give 3.
        uint64_t total = 0;
        for (const auto& [key, count] : frameStats.callCounts)
            total += count;
        return total;
    }
    QuorvTest::TestRenderEngine fEngine;
};

// An attachment index is recorded only where the lists reach: a colour
// attachment beyond the draw-buffer limit enables no draw buffer, and one
// beyond the colour limit records nothing (and writes nowhere).
TEST_F(FrameBufferTest, AttachmentsBeyondTheLimitsAreNotRecorded)
{
    FrameBuffer fb;
    ASSERT_TRUE(fb.GenerateFBOID());
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, fb.fFBOID);
    auto colour = MakeTarget(&fEngine.systems, 2, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE, 4);
    // A context that allows fewer draw buffers than colour attachments.
    ASSERT_GE(fb.fMaxColorAttachments, 2);
    // The limit and the list are cut down together, so the draw-buffer list has the single index 0
    // while the colour list keeps its full length. Index 1 is then valid for colour but not for
    // drawing.
    fb.fMaxDrawBuffers = 1;
    fb.fDrawBuffers.back().assign(1, -1);
    // Asks the vector to give up its spare capacity, so that a stray write at index 1 would fall
    // past the allocation instead of landing unnoticed in reserved room.
    fb.fDrawBuffers.back().shrink_to_fit();
    const uint32_t beyondDraw = 1;
    // Zero is the success answer: the texture is recorded at colour index 1 although no draw
    // buffer can be switched on for it.
    EXPECT_EQ(fb.AttachColor(colour.get(), beyondDraw), 0);
    EXPECT_EQ(fb.TopColorAttachments()[beyondDraw], colour.get());
    EXPECT_EQ(fb.TopDrawBuffers(), std::vector<int>{-1});
    // A copy, not a reference, so that the later comparison can reveal a change made by the two
    // out-of-range calls.
    const std::vector<ImageTexture*> before = fb.TopColorAttachments();
    // Indices start at 0, so the count itself is the first index past the end: with 8 colour
    // attachments the valid ones are 0 to 7 and this is 8.
    const uint32_t beyondColour = static_cast<uint32_t>(fb.fMaxColorAttachments);
    {
        LogCapture log;  // GL itself refuses the attachment point
        fb.AttachColor(colour.get(), beyondColour);
        fb.DetachColor(beyondColour);
    }
    EXPECT_EQ(fb.TopColorAttachments(), before);
    fb.DetachColor(beyondDraw);
    EXPECT_EQ(fb.TopColorAttachments()[beyondDraw], nullptr);
    EXPECT_EQ(fb.TopDrawBuffers(), std::vector<int>{-1});
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, 0);
}

TEST_F(FrameBufferTest, ColourAndDepthStencilTargetsMakeACompleteFramebuffer)
{
    FrameBuffer fb;
    // The limit is read straight from GL so that the expected value does not come from the
    // wrapper. A driver offering 8 must give 8, one offering 32 must give 16.
    GLint maxDraw = 0;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &maxDraw);
    EXPECT_EQ(fb.fMaxDrawBuffers, std::min(maxDraw, 16));
    // An entry of -1 means the draw buffer is off, and an enabled entry holds its own index. After
    // the colour attachment below, the list begins with 0 and the rest stay -1.
    EXPECT_EQ(fb.TopDrawBuffers(), std::vector<int>(static_cast<size_t>(fb.fMaxDrawBuffers), -1));
    EXPECT_EQ(fb.fFBOID, 0u);
    ASSERT_TRUE(fb.GenerateFBOID());
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, fb.fFBOID);
    EXPECT_FALSE(fb.IsComplete()) << "nothing attached";

    auto colour = MakeTarget(&fEngine.systems, 2, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE, 16);
    // Depth and stencil share one packed texture, 24 bits and 8 bits per texel, which is why the
    // same pointer goes to both AttachDepth and AttachStencil.
    auto depth = MakeTarget(&fEngine.systems, 6, PixelFormat::DEPTH_STENCIL, PixelType::UNSIGNED_INT_24_8, 16);
    fb.AttachColor(colour.get(), 0);
    fb.AttachDepth(depth.get());
    fb.AttachStencil(depth.get());
    // Follows the attachments, because AttachColor is what turns entry 0 on in the recorded list
    // that is applied here.
    fb.ApplyDrawBuffers();
    EXPECT_TRUE(fb.IsComplete());
    EXPECT_EQ(fb.TopDrawBuffers()[0], 0);
    EXPECT_EQ(fb.TopColorAttachments()[0], colour.get());

    // Has to run while this framebuffer is still bound, since with the default one bound the depth
    // and stencil detaches are refused. Both sides are checked afterwards: the recorded lists and
    // GL's own attachment point.
    fb.DetachAll();
    EXPECT_EQ(fb.fDepthAttachments.back(), nullptr);
    EXPECT_EQ(fb.TopDrawBuffers()[0], -1);
    // Starts at -1 so that a query GL leaves unanswered is not mistaken for the expected 0, which
    // means no object is attached.
    GLint attached = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, 0);
    UnbindFramebuffer();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBufferTest, DetachAllWithTheDefaultFramebufferBoundReportsBothRefusals)
{
    FrameBuffer fb;
    ASSERT_TRUE(fb.GenerateFBOID());
    UnbindFramebuffer();
    // Both refusals are written to the standard error stream, one line each,
    // whatever the check report's settings.
    LogCapture log;
    // The capture has to start before DetachAll and ends when its text is fetched. The comparison
    // is exact, so an additional line, for a colour attachment say, would fail the test.
    testing::internal::CaptureStderr();
    fb.DetachAll();
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text,
              "Default framebuffer was bound while trying to detach the depth texture.\n"
              "Default framebuffer was bound while trying to detach the stencil texture.\n");
    // A check report would carry the method's name, so its absence shows that the two messages did
    // not go through the report log.
    EXPECT_EQ(log.Text().find("Quorv::FrameBuffer::DetachAll"), std::string::npos) << log.Text();
    // Takes away an error the detach may have left pending, as GL keeps it until it is read and a
    // later test could be blamed for it.
    glGetError();
}

// Detaching depth or stencil alone calls GL whatever is bound and clears the
// top entry regardless.
TEST_F(FrameBufferTest, DetachingDepthOrStencilClearsTheEntryEvenWithTheDefaultFramebufferBound)
{
    FrameBuffer fb;
    ASSERT_TRUE(fb.GenerateFBOID());
    // Its address serves as a non-null marker. It is written straight into the two lists, because
    // the attach methods record nothing while the default framebuffer is bound.
    ImageTexture depth(nullptr);
    fb.fDepthAttachments.back() = &depth;
    fb.fStencilAttachments.back() = &depth;
    UnbindFramebuffer();
    GL::logGLCalls = true;
    GL::frameStats = GL::FrameStats{};
    fb.DetachDepth();
    fb.DetachStencil();
    GL::logGLCalls = false;
    EXPECT_EQ(fb.fDepthAttachments.back(), nullptr);
    EXPECT_EQ(fb.fStencilAttachments.back(), nullptr);
    uint64_t calls = 0;
    for (const auto& [name, count] : GL::frameStats.callCounts)
        if (std::string(name) == "Quorv::GL::FramebufferTexture2D")
            calls += count;
    // One call for each of the two detaches. Had they looked at the binding first, as DetachAll
    // does, the count would be 0.
    EXPECT_EQ(calls, 2u);
    glGetError();  // GL refuses attachments to the window's framebuffer
}

// The wrapper answers success whatever is bound; the record itself tells the
// window's framebuffer apart, records nothing and answers its own codes.
TEST_F(FrameBufferTest, AttachingWithTheDefaultFramebufferBoundIsRefusedByTheRecordNotTheWrapper)
{
    FrameBuffer fb;
    ASSERT_TRUE(fb.GenerateFBOID());
    UnbindFramebuffer();
    // Attaching texture 0 to the window's framebuffer is an error in GL, yet the wrapper still
    // answers SUCCESS, so its result cannot be used to tell whether GL accepted the call.
    EXPECT_EQ(FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                   TextureTarget::TEXTURE_2D, 0),
              FramebufferTexture2DError::SUCCESS);
    // GL may hold more than one error flag and returns one per query, hence the loop. The final
    // check then speaks only for what follows here.
    while (glGetError() != GL_NO_ERROR) {
    }
    auto colour = MakeTarget(&fEngine.systems, 2, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE, 4);
    // The refusal codes differ by method: 2 for colour, 1 for depth, 2 for stencil. A caller can
    // test for non-zero but cannot treat one number as the common refusal.
    EXPECT_EQ(fb.AttachColor(colour.get(), 0), 2);
    EXPECT_EQ(fb.AttachDepth(colour.get()), 1);
    EXPECT_EQ(fb.AttachStencil(colour.get()), 2);
    EXPECT_EQ(fb.AttachedColorCount(), 0) << "nothing recorded";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "GL was not asked";
}

TEST_F(FrameBufferTest, TheDriversTargetLimitsAreTakenAsAtMostSixteen)
{
    // The first pair is what the driver claims, the second what the wrappers and a new FrameBuffer
    // must make of it.
    struct Case {
        GLint reportedDrawBuffers, reportedColorAttachments;
        int32_t drawBuffers, colorAttachments;
    };
    // The rows surround the cap of 16: far above it (32, 40), just above it (17), below it (9, 12)
    // and exactly on it (16).
    for (const Case& c : {Case{32, 40, 16, 16}, Case{17, 9, 16, 9}, Case{12, 16, 12, 16}}) {
        SCOPED_TRACE(testing::Message() << "driver offers " << c.reportedDrawBuffers << " draw buffers and "
                                        << c.reportedColorAttachments << " colour attachments");
        // Must exist before the FrameBuffer is constructed, because the constructor reads the
        // limits and sizes its lists by them. It lasts for one turn of the loop, so the rows do
        // not mix.
        QuorvTest::ReportedFramebufferLimits driver(c.reportedDrawBuffers, c.reportedColorAttachments);
        GLint queried = 0;
        GetIntegerv(GetParameter::MAX_DRAW_BUFFERS, &queried);
        EXPECT_EQ(queried, c.drawBuffers);
        GetIntegerv(GetParameter::MAX_COLOR_ATTACHMENTS, &queried);
        EXPECT_EQ(queried, c.colorAttachments);

        FrameBuffer fb;
        EXPECT_EQ(fb.fMaxDrawBuffers, c.drawBuffers);
        EXPECT_EQ(fb.fMaxColorAttachments, c.colorAttachments);
        EXPECT_EQ(fb.TopDrawBuffers(), std::vector<int>(static_cast<size_t>(c.drawBuffers), -1));
        EXPECT_EQ(fb.TopColorAttachments(), std::vector<ImageTexture*>(static_cast<size_t>(c.colorAttachments)));
        // The highest valid index, 15 for the first two rows and 11 for the third. One more is the
        // first index to be refused.
        const uint32_t last = static_cast<uint32_t>(c.drawBuffers - 1);
        // The answer is the state before the call, not whether the call worked.
        EXPECT_FALSE(fb.EnableAttachment(last, true)) << "it was off";
        EXPECT_EQ(fb.TopDrawBuffers()[last], static_cast<int>(last));
        LogCapture log;
        // The refusal also answers false, the same as for an entry that was off, so only the
        // report tells the two apart. The list must not grow to make room.
        EXPECT_FALSE(fb.EnableAttachment(last + 1, true));
        EXPECT_EQ(log.Text(), "FrameBuffer attachment out of range. Quorv::FrameBuffer::EnableAttachment#294\r\n");
        EXPECT_EQ(fb.TopDrawBuffers().size(), static_cast<size_t>(c.drawBuffers));
    }
}

TEST_F(FrameBufferTest, EnableAttachmentAndItsRangeCheck)
{
    // No name is generated and nothing is bound: EnableAttachment edits the recorded list, for
    // which the constructor alone is enough.
    FrameBuffer fb;
    LogCapture log;
    EXPECT_FALSE(fb.EnableAttachment(static_cast<uint32_t>(fb.fMaxDrawBuffers), true));
    EXPECT_EQ(log.Text(), "FrameBuffer attachment out of range. Quorv::FrameBuffer::EnableAttachment#294\r\n");
    EXPECT_FALSE(fb.EnableAttachment(1, true)) << "the base list holds -1";
    EXPECT_EQ(fb.TopDrawBuffers()[1], 1);
    // Answers true because the previous call switched the entry on, and puts -1 back.
    EXPECT_TRUE(fb.EnableAttachment(1, false));
    EXPECT_EQ(fb.TopDrawBuffers()[1], -1);
}

TEST_F(FrameBufferTest, PopAttachmentsAppliesOnlyAChangedList)
{
    FrameBuffer fb;
    ASSERT_TRUE(fb.GenerateFBOID());
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, fb.fFBOID);
    // An empty push makes a list of nothing but -1, equal to the base list, so no call is made. A
    // push of {0, 1} differs from the base and costs one call, and its pop costs another to
    // return.
    EXPECT_EQ(CallsDuring([&] { fb.PushAttachments({}); }), 0u) << "same list as below";
    EXPECT_EQ(CallsDuring([&] { fb.PopAttachments(); }), 0u);
    EXPECT_EQ(CallsDuring([&] { fb.PushAttachments({0, 1}); }), 1u);
    EXPECT_EQ(CallsDuring([&] { fb.PopAttachments(); }), 1u);

    // This pushes a level on the texture stacks and the draw-buffer stack, while PushAttachments
    // adds to the draw buffers alone. Their depth goes 1, 2, 3 and back to 2, and the colour stack
    // stays at 2.
    fb.PushAllAttachments();
    fb.PushAttachments({0});
    fb.PopAttachments();
    EXPECT_EQ(fb.fColorAttachments.size(), 2u) << "texture stacks keep their depth";
    EXPECT_EQ(fb.fDrawBuffers.size(), 2u);
    fb.DropAllAttachments();

    LogCapture log;
    fb.PopAttachments();
    EXPECT_EQ(fb.fDrawBuffers.size(), 1u) << "the base entry stays";
    EXPECT_EQ(log.Text(), "fDrawBuffers pop underflow Quorv::FrameBuffer::PopAttachments#342\r\n");
    UnbindFramebuffer();
    glGetError();
}

// With a single draw buffer nothing pushes a level, yet every frame's output
// bind drops one: drops past the pushes keep the base entries readable.
TEST_F(FrameBufferTest, DropsPastThePushesKeepTheBaseEntries)
{
    FrameBuffer fb;
    auto colour = MakeTarget(&fEngine.systems, 2, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE, 4);
    ASSERT_TRUE(fb.GenerateFBOID());
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, fb.fFBOID);
    fb.AttachColor(colour.get(), 0);
    fb.EnableAttachment(0, true);
    fb.PushAllAttachments();
    // One push against three drops: the first drop removes the pushed level, the other two find
    // just the base entries and must leave them.
    for (int frame = 0; frame < 3; ++frame)
        fb.DropAllAttachments();
    EXPECT_EQ(fb.fDrawBuffers.size(), 1u);
    EXPECT_EQ(fb.fColorAttachments.size(), 1u);
    EXPECT_EQ(fb.fDepthAttachments.size(), 1u);
    EXPECT_EQ(fb.fStencilAttachments.size(), 1u);
    ASSERT_FALSE(fb.TopDrawBuffers().empty());
    EXPECT_EQ(fb.TopDrawBuffers()[0], 0) << "the base draw buffers are those set before the push";
    ASSERT_FALSE(fb.TopColorAttachments().empty());
    EXPECT_EQ(fb.TopColorAttachments()[0], colour.get());
    EXPECT_EQ(fb.AttachedColorCount(), 1);
    UnbindFramebuffer();
    glGetError();
}

TEST_F(FrameBufferTest, EachBindTakesItsOwnTargetsAndLeavesTheOther)
{
    FrameBuffer first, second;
    ASSERT_TRUE(first.GenerateFBOID());
    ASSERT_TRUE(second.GenerateFBOID());
    // Returns the draw binding first and the read binding second. The casts allow comparison with
    // the unsigned framebuffer names.
    auto bound = [] {
        GLint draw = -1, read = -1;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        return std::pair<GLuint, GLuint>{static_cast<GLuint>(draw), static_cast<GLuint>(read)};
    };
    first.Bind();
    EXPECT_EQ(bound(), (std::pair{first.fFBOID, first.fFBOID}));
    second.BindDraw();
    EXPECT_EQ(bound(), (std::pair{second.fFBOID, first.fFBOID}));
    // After this both bindings are the second framebuffer. The following BindDraw changes one of
    // them, which leaves the pair crossed compared with the step before.
    second.BindRead();
    first.BindDraw();
    EXPECT_EQ(bound(), (std::pair{first.fFBOID, second.fFBOID}));
    FrameBuffer window;  // no name: the default framebuffer
    window.Bind();
    EXPECT_EQ(bound(), (std::pair{0u, 0u}));
}

TEST_F(FrameBufferTest, DeleteWithoutNameMakesNoCall)
{
    // A new FrameBuffer has the name 0, and DeleteFBO must notice that before it reaches a
    // wrapper.
    FrameBuffer fb;
    EXPECT_EQ(CallsDuring([&] { fb.DeleteFBO(); }), 0u);
}

TEST_F(FrameBufferTest, PerAttachmentClearsTouchOnlyTheirTargetAndRestoreClearValues)
{
    FrameBuffer fb;
    ASSERT_TRUE(fb.GenerateFBOID());
    ASSERT_GE(fb.fMaxDrawBuffers, 2);
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, fb.fFBOID);
    auto first = MakeTarget(&fEngine.systems, 2, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE, 4);
    auto second = MakeTarget(&fEngine.systems, 2, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE, 4);
    auto depth = MakeTarget(&fEngine.systems, 6, PixelFormat::DEPTH_STENCIL, PixelType::UNSIGNED_INT_24_8, 4);
    fb.AttachColor(first.get(), 0);
    fb.AttachColor(second.get(), 1);
    fb.AttachDepth(depth.get());
    fb.AttachStencil(depth.get());
    fb.ApplyDrawBuffers();
    ASSERT_TRUE(fb.IsComplete());
    // Gives both colour attachments a known zero content, then sets a clear colour unlike any used
    // below, so that a helper failing to restore it would show.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);

    GL::ClearColor(fb, 1, 1.0f, 0.0f, 0.0f, 1.0f);
    // The filler 9 is neither 0 nor 255, so a read that writes nothing cannot pass. glReadBuffer
    // selects the attachment that glReadPixels looks at.
    uint8_t pixel[4] = {9, 9, 9, 9};
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0) << "attachment 0 untouched";
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // The helper cleared with green 0, so 0.5 proves the old colour returned. The value is exact
    // in binary, which allows a plain comparison.
    EXPECT_EQ(clear[1], 0.5f);
    GLint drawBuffer1 = 0;
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer1);
    EXPECT_EQ(drawBuffer1, GL_COLOR_ATTACHMENT1) << "the draw-buffer list is back";

    // Removing the texture empties the record at index 1, and that record is what ClearColor
    // consults before making a call.
    fb.DetachColor(1);
    EXPECT_EQ(CallsDuring([&] { GL::ClearColor(fb, 1, 0, 1, 0, 1); }), 0u) << "no texture at that index";

    // The saved value 5 and the clear value 1.9, stored as 1, are kept apart so that the pixel and
    // the restored state can be told from each other.
    glClearStencil(5);
    GL::ClearStencil(fb, 1.9f);
    uint8_t stencil = 0;
    glReadPixels(0, 0, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 1) << "the value is truncated";
    GLint savedStencil = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &savedStencil);
    EXPECT_EQ(savedStencil, 5);

    glClearDepth(1.0);
    GL::ClearDepth(fb, 0.25f);
    float depthValue = 0;
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depthValue);
    // A 24-bit depth buffer has no exact step for 0.25, so the value read back is compared with a
    // small tolerance.
    EXPECT_NEAR(depthValue, 0.25f, 1e-4);
    GLfloat savedDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &savedDepth);
    EXPECT_EQ(savedDepth, 1.0f);

    fb.DetachAll();
    UnbindFramebuffer();
    // The read buffer belongs to the bound framebuffer, and GL_BACK is valid for the window's, so
    // this comes after the unbind. The clear values belong to the context and would otherwise
    // carry over into later tests.
    glReadBuffer(GL_BACK);
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
