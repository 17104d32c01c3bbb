// The checking scope, the report text, the call log and the frame statistics
// on a real context.
#include "GLTestContext.h"

#include "common/Verify.h"

#include <fstream>
#include <regex>
#include <thread>
#include <vector>

namespace {

using namespace Quorv;
using QuorvTest::GLTest;
using QuorvTest::LogCapture;

// Counts matches that do not overlap, as each search resumes behind the last match: "aa" occurs
// twice in "aaaa". The part must not be empty, or the search would never advance.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class GLScopeTest : public GLTest {};

TEST_F(GLScopeTest, PendingErrorIsBlamedOnTheNextWrapperOnce)
{
    LogCapture log(/*logGLErrors=*/1);
    glEnable(0xFFFF);  // outside the wrappers: GL_INVALID_ENUM stays pending
    // Binding buffer 0 is valid, so the error found here came from earlier, and the report says
    // "prior to call". Reading the error clears it, which is why the second, identical call
    // reports nothing.
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    EXPECT_EQ(log.Text(),
              "OpenGL error prior to call Quorv::GL::BindBuffer Quorv::GL::GLScope::VerifyState#611\r\n");
}

TEST_F(GLScopeTest, ErrorRaisedByTheCallIsReportedAfterItUnderTheWrapperName)
{
    LogCapture log(1);
    GL::MatrixMode(GL::MatrixMode::MODELVIEW);
    // The wrapper answers SUCCESS although GL refused the pop. The failure is visible only in the
    // report, which now says "resulting from call" because the check before the call found
    // nothing.
    EXPECT_EQ(GL::PopMatrix(), GL::PopMatrixError::SUCCESS);  // the stack holds one matrix: underflow
    EXPECT_EQ(log.Text(),
              "OpenGL error resulting from call Quorv::GL::PopMatrix Quorv::GL::GLScope::VerifyState#611\r\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the scope drains what it reports";
}

TEST_F(GLScopeTest, GenericInstancesReportUnderTheirSharedName)
{
    LogCapture log(1);
    // GL accepts a spot cutoff from 0 to 90, or 180, so 200 is refused. The report names Light
    // without the type suffix of Lightf.
    GL::Lightf(0, GL::LightParameter::SPOT_CUTOFF, 200.0f);  // out of range: GL_INVALID_VALUE
    EXPECT_NE(log.Text().find("resulting from call Quorv::GL::Light Quorv::GL::GLScope"), std::string::npos);
}

TEST_F(GLScopeTest, WithoutContextBothChecksReportAndTheCallIsStillMade)
{
    LogCapture log(1);
    // Without a context the check before the call and the one after it each report the missing
    // context and then an error, hence two lines of the first kind and one of each other kind.
    Platform::HeadlessGLContext::ReleaseCurrent();
    GL::Flush();
    // Made current again before the checks, so that the rest of the test and its teardown have a
    // context.
    QuorvTest::SharedContext().MakeCurrent();
    const std::string text = log.Text();
    EXPECT_EQ(Count(text, "gl context not set Quorv::GL::GLScope::is_error#631\r\n"), 2u);
    EXPECT_EQ(Count(text, "OpenGL error prior to call Quorv::GL::Flush"), 1u);
    EXPECT_EQ(Count(text, "OpenGL error resulting from call Quorv::GL::Flush"), 1u);
}

TEST_F(GLScopeTest, SwitchesOffMeansNoErrorQueryNoCountAndNoLog)
{
    LogCapture log(0, 0);
    // The pending error is a probe: GL keeps it until someone asks, so finding it after five
    // wrapper calls proves that none of them queried for errors.
    glEnable(0xFFFF);
    for (int i = 0; i < 5; ++i)
        GL::Disable(GL::Capability::BLEND);
    EXPECT_TRUE(GL::frameStats.callCounts.empty());
    EXPECT_TRUE(GL::frameStats.callStream.empty());
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "nobody drained the error";
}

TEST_F(GLScopeTest, BeginLoggingSetsSwitchesOnlyForTheValueOne)
{
    DebugSettings& settings = DebugSettings::Get();
    struct Case {
        int32_t errors, calls;
        bool expectErrors, expectCalls;
    };
    // Only 1 turns a switch on; 2 and -1 count as off. The settings still keep the number as it
    // was given, so the stored 2 and the switch's false stand side by side.
    const Case cases[] = {{1, 1, true, true}, {2, -1, false, false}, {0, 1, false, true}};
    for (const Case& c : cases) {
        LogCapture log(c.errors, c.calls);
        EXPECT_EQ(GL::logGLErrors, c.expectErrors);
        EXPECT_EQ(GL::logGLCalls, c.expectCalls);
        EXPECT_EQ(settings.logGLErrors, c.errors);
    }
    // The capture of the last row turned the call switch on, so both being off here shows that the
    // end of a capture clears them.
    EXPECT_FALSE(GL::logGLErrors);
    EXPECT_FALSE(GL::logGLCalls);
    // Switched on beforehand so that the following call has to turn it off, rather than just leave
    // it alone.
    GL::logGLCalls = true;
    EXPECT_TRUE(settings.BeginLogging("", 1, 0, 0, 0, 1)) << "no path: the switches are taken, no file opens";
    EXPECT_TRUE(GL::logGLErrors);
    EXPECT_FALSE(GL::logGLCalls);
    EXPECT_EQ(settings.logVerboseVerify, 1);
    // No LogCapture is at work here, so the test has to end the logging itself.
    settings.StopLogging();
}

TEST_F(GLScopeTest, ASecondBeginLoggingChangesTheSwitchesButKeepsTheOpenFile)
{
    DebugSettings& settings = DebugSettings::Get();
    LogCapture first(1, 0);
    const std::string second = first.Path() + "-second";
    // The switches and the stored path are replaced, while the output file remains the one opened
    // first. diskPath therefore does not tell where the text goes after a second call.
    EXPECT_TRUE(settings.BeginLogging(second, 0, 1, 0, 0, 0));
    EXPECT_FALSE(GL::logGLErrors);
    EXPECT_TRUE(GL::logGLCalls);
    EXPECT_EQ(settings.diskPath, second);
    settings.WriteLog("still the first file\n");
    EXPECT_EQ(first.Text(), "still the first file\n");
    EXPECT_FALSE(std::ifstream(second).good()) << "no second file was opened";
}

TEST(VerifyReport, MessageLineEndsAreReplacedByOneSuffix)
{
    // There is no fixture here, so the test resets the module state itself. The checks need no GL
    // context.
    QuorvTest::ResetModuleState();
    LogCapture log(0, 0, 1);
    // The trailing "\r\n\n" is removed from the message before the suffix with name, number and
    // one line end is added. The macro answers with its condition, so it can stand inside a test.
    EXPECT_FALSE(VERIFYMSG("Quorv::Test::Check", 42, false, "value %d\r\n\n", 7));
    EXPECT_TRUE(VERIFYMSG("Quorv::Test::Check", 43, true, "never %s", "shown"));
    EXPECT_EQ(log.Text(), "value 7 Quorv::Test::Check#42\r\n");
}

TEST(VerifyReport, LongMessageIsCutToTheBufferAndKeepsItsSuffix)
{
    QuorvTest::ResetModuleState();
    LogCapture log(0, 0, 1);
    // Long enough to overflow the report buffer. The cut must be taken from the message and not
    // from the suffix, since the suffix says where the report came from.
    std::string longText(5000, 'x');
    VERIFYMSG("Quorv::Test::Long", 9, false, "%s", longText.c_str());
    const std::string text = log.Text();
    EXPECT_EQ(text.size(), kVerifyTextSize - 1);
    // 22 is the length of the suffix: a space, 17 characters of name, "#9" and the two line-end
    // characters.
    EXPECT_EQ(text.substr(text.size() - 22), " Quorv::Test::Long#9\r\n");
}

TEST(VerifyReport, DisabledReportsWriteNothingAndRecordNoTime)
{
    QuorvTest::ResetModuleState();
    LogCapture log(0, 0, 1);
    DebugSettings& settings = DebugSettings::Get();
    settings.enableVerboseVerify = false;
    settings.quorvAssert = 5.0;
    EXPECT_FALSE(VERIFYMSG("Quorv::Test::Off", 1, false, "x"));
    EXPECT_EQ(settings.lastAssertTime, 0);
    EXPECT_EQ(log.Text(), "");

    settings.enableVerboseVerify = true;
    settings.logVerboseVerify = 0;  // reports on, log level 0: the time is kept, the file gets nothing
    EXPECT_FALSE(VERIFYMSG("Quorv::Test::On", 2, false, "y"));
    EXPECT_GT(settings.lastAssertTime, 0);
    EXPECT_EQ(log.Text(), "");
}

class CallLogTest : public GLTest {};

// Finds the counter by comparing names as text and answers 0 for a wrapper that was not recorded.
// Walking the entries leaves the record unchanged, whereas indexing it would add an empty row.
uint64_t CountOf(const char* name)
{
    for (const auto& [key, count] : GL::frameStats.callCounts)
        if (std::string(key) == name)
            return count;
    return 0;
}

// Returns the names in call order and leaves out the group depth, for tests that care about the
// sequence alone.
std::vector<std::string> StreamNames()
{
    std::vector<std::string> names;
    for (const auto& entry : GL::frameStats.callStream)
        names.push_back(entry.name);
    return names;
}

TEST_F(CallLogTest, TypedInstancesShareOneCounterAndForwardersAreNotRecorded)
{
    GL::logGLCalls = true;
    GLint i = 0;
    GLfloat f = 0;
    GL::GetIntegerv(GL::GetParameter::VIEWPORT, &i);
    GL::GetFloatv(GL::GetParameter::LINE_WIDTH, &f);
    GL::Lighti(1, GL::LightParameter::SPOT_EXPONENT, 1);
    GL::Lightf(1, GL::LightParameter::SPOT_EXPONENT, 1.0f);
    GL::logGLCalls = false;
    // Counts rows, not calls: the integer and the float query must share one row whose count is 2.
    size_t getRows = 0;
    for (const auto& [key, count] : GL::frameStats.callCounts)
        getRows += std::string(key) == "Quorv::GL::Get";
    EXPECT_EQ(getRows, 1u) << "one counter per wrapper";
    EXPECT_EQ(CountOf("Quorv::GL::Get"), 2u);
    EXPECT_EQ(CountOf("Quorv::GL::Light"), 2u);
    EXPECT_EQ(StreamNames(), (std::vector<std::string>{"Quorv::GL::Get", "Quorv::GL::Get", "Quorv::GL::Light",
                                                       "Quorv::GL::Light"}));
}

TEST_F(CallLogTest, NestedScopesRecordEachWrapper)
{
    GL::logGLCalls = true;
    // One call leaves two entries under the same name. Vertex2f likewise records itself and
    // Vertex, while Vertex2d records itself only, and PushMatrixAndLoadIdentity shows up as its
    // two inner calls. That makes nine entries in the stream.
    GLuint program = GL::CreateProgram();
    GL::GetUniformLocation(program, "nothing");
    GL::Vertex2f(1.0f, 2.0f);
    GL::Vertex2d(1.0, 2.0);
    GL::PushMatrixAndLoadIdentity();
    GL::PopMatrix();
    GL::logGLCalls = false;
    // Comes after the log is switched off, so it does not appear in the expected stream.
    GL::DeleteProgram(program);
    EXPECT_EQ(CountOf("Quorv::GL::CreateProgram"), 2u);
    EXPECT_EQ(CountOf("Quorv::GL::GetUniformLocation"), 1u);
    EXPECT_EQ(StreamNames(),
              (std::vector<std::string>{"Quorv::GL::CreateProgram", "Quorv::GL::CreateProgram",
                                        "Quorv::GL::GetUniformLocation", "Quorv::GL::Vertex2f", "Quorv::GL::Vertex",
                                        "Quorv::GL::Vertex2d", "Quorv::GL::PushMatrix", "Quorv::GL::LoadIdentity",
                                        "Quorv::GL::PopMatrix"}));
}

TEST_F(CallLogTest, GroupsNestTheStreamAndUnbalancedPopsAreReported)
{
    LogCapture log(0, 1, 1);
    // Starts the depth at 1. Enable is recorded at 1, the group's own line also at 1, and Disable
    // inside the group at 2. The pop then returns the depth to 1.
    GL::FrameStats::BeginFrame();
    GL::Enable(GL::Capability::BLEND);
    GL::FrameStats::PushGroup("Ground Shadows");
    GL::Disable(GL::Capability::BLEND);
    GL::FrameStats::PopGroup();
    ASSERT_EQ(GL::frameStats.callStream.size(), 3u);
    EXPECT_EQ(GL::frameStats.callStream[0].depth, 1);
    EXPECT_EQ(GL::frameStats.callStream[1].name, "Group Ground Shadows");
    EXPECT_EQ(GL::frameStats.callStream[1].depth, 1);
    EXPECT_EQ(GL::frameStats.callStream[2].depth, 2);
    EXPECT_EQ(log.Text(), "");

    GL::FrameStats::PopGroup();  // one close too many: depth 0
    EXPECT_EQ(log.Text(), "mismnatch Quorv::GL::Push/PopGroup Quorv::GL::FrameStats::PopGroup#710\r\n");
    // The depth is 0 from the extra pop, so the new frame reports the mismatch. It still empties
    // the stream and sets the depth back to 1, so one unbalanced frame does not spoil the next.
    GL::FrameStats::BeginFrame();
    EXPECT_NE(log.Text().find("Quorv::GL::FrameStats::BeginFrame#673"), std::string::npos);
    EXPECT_EQ(GL::frameStats.groupDepth, 1);
    EXPECT_TRUE(GL::frameStats.callStream.empty());
}

TEST_F(CallLogTest, MultiDrawElementsCountsRangesAndIndicesWithTheCallLogOnOrOff)
{
    // Three ranges with 6 + 3 + 12 = 21 indices. The second call doubles the totals to 6 and 42,
    // and the call with zero ranges adds nothing.
    const GLsizei counts[3] = {6, 3, 12};
    const void* offsets[3] = {nullptr, nullptr, nullptr};
    GL::frameStats.multiDrawElementsRanges = 0;
    GL::frameStats.multiDrawElementsIndices = 0;
    GL::MultiDrawElements(GL::PrimitiveMode::TRIANGLES, counts, GL::IndexType::UNSIGNED_SHORT, offsets, 3);
    EXPECT_EQ(GL::frameStats.multiDrawElementsRanges, 3) << "call log off";
    EXPECT_EQ(GL::frameStats.multiDrawElementsIndices, 21) << "call log off";
    GL::logGLCalls = true;
    GL::MultiDrawElements(GL::PrimitiveMode::TRIANGLES, counts, GL::IndexType::UNSIGNED_SHORT, offsets, 3);
    GL::MultiDrawElements(GL::PrimitiveMode::TRIANGLES, counts, GL::IndexType::UNSIGNED_SHORT, offsets, 0);
    GL::logGLCalls = false;
    EXPECT_EQ(GL::frameStats.multiDrawElementsRanges, 6);
    EXPECT_EQ(GL::frameStats.multiDrawElementsIndices, 42);
    glGetError();  // no element buffer bound: GL refused the draws
}

// Wrappers on several threads at once (the render thread and the
// background-context workers) each leave their calls and their multi-draw
// totals in the one record, none lost.
TEST(CallLogThreads, CallsFromSeveralThreadsAtOnceAreAllCounted)
{
    constexpr int kThreads = 4, kCalls = 20000;
    static const char* const kName = "Quorv::GL::Threaded";
    // The record is emptied and the switch set before the first thread starts, and the switch goes
    // off after the last join, so the workers run with a steady setting.
    GL::frameStats = GL::FrameStats{};
    GL::logGLCalls = true;
    const int32_t counts[2] = {6, 3};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kCalls; ++i) {
                // The recording functions are called directly and no GL call is made, so the
                // threads need no context of their own.
                GL::LogCall(kName);
                GL::RecordMultiDraw(counts, 2);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    GL::logGLCalls = false;
    // 4 threads with 20000 turns make 80000 calls. Each turn adds 2 ranges and 6 + 3 = 9 indices,
    // so the totals are 160000 and 720000.
    EXPECT_EQ(GL::frameStats.callCounts[kName], uint64_t(kThreads) * kCalls);
    EXPECT_EQ(GL::frameStats.callStream.size(), size_t(kThreads) * kCalls);
    EXPECT_EQ(GL::frameStats.multiDrawElementsRanges, 2 * kThreads * kCalls);
    EXPECT_EQ(GL::frameStats.multiDrawElementsIndices, 9 * kThreads * kCalls);
    // Drops the 80000 stream entries so that later tests start with an empty record.
    GL::frameStats = GL::FrameStats{};
}

TEST(FrameStatsText, LayoutOfTheStatisticsText)
{
    static const char kA[] = "Quorv::GL::Enable";
    // Added second but expected first, which pins the order by name. At 43 characters it overruns
    // the 30-character name column and is not cut; its count follows in the usual six-character
    // field. The depth in a stream entry becomes the number of leading tabs.
    static const char kB[] = "Quorv::GL::AVeryLongWrapperNameBeyondThirty";
    GL::FrameStats stats;
    stats.callStream = {{"Group PushGLState", 1}, {kA, 2}};
    stats.callCounts[kA] = 3;
    stats.callCounts[kB] = 1;
    stats.multiDrawElementsRanges = 2;
    stats.multiDrawElementsIndices = 9;
    const std::string expected =
        "Quorv::GL FUNCTION CALL STREAM:\n"
        "\tGroup PushGLState\n"
        "\t\tQuorv::GL::Enable\n"
        "\n\n"
        "FUNCTION                       COUNT\n"
        "------------------------------------\n"
        "Quorv::GL::AVeryLongWrapperNameBeyondThirty     1\n"
        "Quorv::GL::Enable                  3\n"
        "\n\n"
        "Number of MultiDrawElements Ranges: 2\n"
        "Number of MultiDrawElements Indices: 9\n"
        "\n\n";
    EXPECT_EQ(GL::FrameStats::BuildCallStreamReport(stats), expected);
}

TEST_F(CallLogTest, EndFrameWritesTheTextInPiecesOfAtMost1023Characters)
{
    LogCapture log(0, 1, 1);
    GL::FrameStats::BeginFrame();
    // A stream line of a tab, 17 characters and a line end is 19 long, so 120 of them give 2280
    // characters. That alone exceeds two pieces of 1023.
    for (int i = 0; i < 120; ++i)
        GL::Enable(GL::Capability::DEPTH_TEST);
    const size_t length = GL::FrameStats::BuildCallStreamReport(GL::frameStats).size();
    GL::FrameStats::EndFrame();
    // Rounds up: 2046 characters make 2 pieces, 2047 make 3. As each piece is written as a report
    // of its own, counting the suffix counts the pieces.
    const size_t pieces = (length + 1022) / 1023;
    ASSERT_GE(pieces, 3u);
    EXPECT_EQ(Count(log.Text(), " Quorv::GL::FrameStats::EndFrame#691\r\n"), pieces);
    EXPECT_EQ(GL::frameStats.callCounts.size(), 1u) << "EndFrame resets nothing";
}

TEST_F(CallLogTest, FrameStatisticsReachNoFileWithoutVerboseLogging)
{
    // Calls are counted because the second switch is on, but the statistics are written through
    // the verbose report, which is off here.
    LogCapture log(0, 1, 0);
    GL::FrameStats::BeginFrame();
    GL::Enable(GL::Capability::DEPTH_TEST);
    GL::FrameStats::EndFrame();
    EXPECT_EQ(GL::frameStats.callCounts.size(), 1u);
    EXPECT_EQ(log.Text(), "");
}

}  // namespace
