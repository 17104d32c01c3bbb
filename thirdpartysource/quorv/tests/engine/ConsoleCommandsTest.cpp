// The console's setting, inspection and action commands as tables of
// command line and answer, on the process-wide settings.
#include "../gl/GLTestContext.h"
#include "common/EngineSettings.h"
#include "common/Systems.h"
#include "console/ScriptConsole.h"
#include "geometryengine/VBOManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Quorv;

namespace {

// A command line and the exact answer expected, line breaks and trailing spaces included.
struct Case {
    const char* line;
    std::string reply;
};

// The settings belong to the process and outlive a test, so they are put back both before and
// after each one. This keeps the tests independent of their order and of others run in the same
// process.
class ConsoleCommands : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Restores the settings changed through these commands; a test that changes another one must
    // add it here. The console's current directory and the paths kept by print and edit are not
    // covered, so tests that use cd return to the root themselves.
    static void Reset()
    {
        DebugSettings& s = DebugSettings::Get();
        s.textRenderEnabled = true;
        s.cropEnabled = true;
        s.doSSR = false;
        s.sectionCapsEnabled = true;
        s.defragEnabled = 0;
        s.hiddenLinePostProcessEnabled = 0;
        s.evictHigh = 30000;
        s.evictLow = 180000;
        s.maxVerticesPerVBO = 100000;
        s.tessSleepMS = 0;
        s.forceUpdateBounds = true;
        s.octnodeInclusionFilterEnabled = false;
        s.octnodeInclusionFilter.clear();
        s.octnodeExclusionFilterEnabled = false;
        s.octnodeExclusionFilter.clear();
        s.octnodeCaptures[0].clear();
        s.octnodeCaptures[1].clear();
        s.captureIndex = 0;
        s.captureRequested = false;
    }
    // Runs one line without a registry of engines. State such as the current directory carries
    // over from one call to the next.
    static std::string Run(const std::string& line) { return ExecuteScriptCommand(nullptr, line); }
    // Rows run in order and build on each other: a read often confirms what the row before it did
    // or refused. A mismatch is reported with its command line and the remaining rows still run.
    static void RunTable(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(Run(c.line), c.reply) << c.line;
    }
};

TEST_F(ConsoleCommands, SwitchesAndValuesFollowTheSharedRules)
{
    // A bare name reads the value, = sets it and =? prints help. A refused line must leave the
    // setting alone, which the read after it shows: cropEnabled is still 1 after =abc.
    // forceUpdateBounds is exercised from /quorv/geometry/, and the later cd =/ returns to the
    // root. For evictHigh, -1 widened to 64 bits and printed unsigned is 2^64 - 1.
    RunTable({
        {"textRenderEnabled", "1"},
        {"textRenderEnabled =2", "ok"},  // only exactly 1 switches on
        {"textRenderEnabled", "0"},
        {"cropEnabled =abc", "invalid value\n"},
        {"cropEnabled", "1"},
        {"doSSR =1 extra", "invalid parameters\n"},
        {"doSSR", "0"},
        {"doSSR =?", "doSSR = #\n   enable/disable screen-space reflections."},
        {"prioritizetess =?", "prioritizetess = #\n toggle prioritizing on/off"},
        {"enableVerboseVerify =?", "EnableVerboseVerify = 1\n   Turns on Quorv VERIFYMSG for when Quorv has "
                                   "unexpected behavior.\n EnableVerboseVerify = 0\n   Turns off Quorv VERIFYMSGs."},
        {"hiddenLinePostProcessEnabled =1", "ok"},
        {"hiddenLinePostProcessEnabled", "1"},
        // The three switches with the plain refusal.
        {"sectionCapsEnabled =abc", "bad value"},
        {"sectionCapsEnabled", "1"},
        {"sectionCapsEnabled =0", "ok"},
        {"sectionCapsEnabled", "0"},
        {"defragEnabled =1", "ok"},
        {"defragEnabled", "1"},
        {"defragEnabled =x y", "invalid parameters\n"},
        {"cd =quorv,geometry", "/quorv/geometry/"},
        {"forceUpdateBounds =?", "forceUpdateBounds =#\n   attempt to fix tk-143436"},
        {"forceUpdateBounds =0", "ok"},
        {"forceUpdateBounds", "0"},
        {"cd =/", "/"},
        // Eviction times: a 32-bit number widened with its sign.
        {"evictHigh", "30000 milliseconds"},
        {"evictHigh =-1", "ok"},
        {"evictHigh", "18446744073709551615 milliseconds"},
        {"evictLow =x", "bad value"},
        {"evictLow =?", "evictLow=180000 milliseconds\n   low detail levels will be evicted from memory after ### "
                        "milliseconds and when Defrag runs."},
        {"evictLow =1 2", "invalid parameters\n"},
        // The failed-check square is shown for a number of seconds, the unit
        // the frame compares against.
        {"quorvAssert =?", "\nquorvAssert = #\n   When Quorv fails an assert a red square is drawn in the bottom left "
                           "as an indicator for # milliseconds.\n   0 will disable this functionality"},
        {"maxVerticesPerVBO", "100000"},
        {"maxVerticesPerVBO =-5", "ok"},
        {"maxVerticesPerVBO", "-5"},
        {"maxVerticesPerVBO =z", "invalid value\n"},
        // The advisory value needs meshes; none gives 0, and the setting stays.
        {"meshBoundsExpandPercent compute", "   optimal meshBoundsExpandPercent for this scene:  0.000000"},
        {"meshBoundsExpandPercent", "0.300000"},
    });
    // The fields are read directly as well, so that a command which only echoes a remembered value
    // would not pass.
    EXPECT_FALSE(DebugSettings::Get().textRenderEnabled);
    EXPECT_EQ(int32_t(DebugSettings::Get().hiddenLinePostProcessEnabled), 1);
    EXPECT_EQ(int32_t(DebugSettings::Get().defragEnabled), 1);
    EXPECT_EQ(int64_t(DebugSettings::Get().maxVerticesPerVBO), -5);
}

TEST_F(ConsoleCommands, OdtDebugSetsBothOrNeither)
{
    // Both parameters are parsed before either is stored: verticesPerVBO=7 followed by an unknown
    // word leaves 100000 in place. A list such as 1,2 is refused, while trailing letters are
    // tolerated, so 9x counts as 9.
    RunTable({
        {"odtDebug", "tessSleepMS = 0\nverticesPerVBO = 100000\n"},
        {"odtDebug tessSleepMS=5", "ok\n"},
        {"odtDebug", "tessSleepMS = 5\nverticesPerVBO = 100000\n"},
        {"odtDebug tessSleepMS=1,2", "tessSleepMS - bad syntax\n"},
        {"odtDebug verticesPerVBO=7 foo", "foo - unknown parameter\n"},
        {"odtDebug", "tessSleepMS = 5\nverticesPerVBO = 100000\n"},  // the stop changed nothing
        {"odtDebug tessSleepMS=5 verticesPerVBO=9x", "ok\n"},
        {"odtDebug =help", "   odtDebug tessSleepMS=# verticesPerVBO=#\n      tessSleepMS    - the number of "
                           "milliseconds to sleep on the tessellation thread (default 0)\n      verticesPerVBO - the "
                           "max(ish) number of vertices allowed in a single backing (default 100000)\n"},
    });
    EXPECT_EQ(int32_t(DebugSettings::Get().tessSleepMS), 5);
    EXPECT_EQ(int64_t(DebugSettings::Get().maxVerticesPerVBO), 9);
}

TEST_F(ConsoleCommands, OctnodeFiltersAddRemoveReplaceAndEmpty)
{
    DebugSettings& s = DebugSettings::Get();
    // Identities are entered in hexadecimal and listed as 16 digits, each followed by a comma and
    // a space.
    RunTable({
        {"octnodeInclusionFilter", ""},
        {"octnodeInclusionFilter =+0x1a0", "ok"},
        {"octnodeInclusionFilter", "00000000000001A0, "},
    });
    // Adding the first identity also switched the filter on, without a separate command.
    EXPECT_TRUE(s.octnodeInclusionFilterEnabled);
    // The list comes back in ascending order however it was entered: 0x1c0 is added after 0x2b0
    // but printed before it. Removing the last identity leaves an empty filter.
    RunTable({
        {"octnodeInclusionFilter =+0x2b0,+0x1c0", "ok"},
        {"octnodeInclusionFilter", "00000000000001A0, 00000000000001C0, 00000000000002B0, "},
        {"octnodeInclusionFilter =-0x1a0", "ok"},
        {"octnodeInclusionFilter", "00000000000001C0, 00000000000002B0, "},
        {"octnodeInclusionFilter =0x300", "ok"},  // no sign: the list replaces the filter
        {"octnodeInclusionFilter", "0000000000000300, "},
        {"octnodeInclusionFilter =-0x300", "ok"},
        {"octnodeInclusionFilter", ""},
    });
    EXPECT_TRUE(s.octnodeInclusionFilterEnabled) << "enabled and empty: nothing is drawn";
    // The word empty clears the list and also switches the filter off, unlike removing its last
    // entry.
    EXPECT_EQ(Run("octnodeInclusionFilter =empty"), "ok");
    EXPECT_FALSE(s.octnodeInclusionFilterEnabled);
    EXPECT_EQ(Run("octnodeExclusionFilter =1 2"), "invalid parameters\n");
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the help text without fixing the rest.
    EXPECT_EQ(Run("octnodeExclusionFilter =?").rfind("octnodeExclusionFilter = ###,###,...\n", 0), 0u);
    EXPECT_FALSE(s.octnodeExclusionFilterEnabled);
}

TEST_F(ConsoleCommands, CaptureOctnodesIsATwoStepProtocol)
{
    DebugSettings& s = DebugSettings::Get();
    // Each heading keeps its trailing space even when no node follows.
    const std::string empty =
        "common nodes in last 2 captures (diff):  \nnodes added in diff:  \nnodes removed in diff:  \n";
    // Each call reports on the two sets as they stand, then flips the index and arms a capture for
    // the next frame.
    EXPECT_EQ(Run("captureOctnodes"), empty);
    EXPECT_TRUE(s.captureRequested);
    EXPECT_EQ(int64_t(s.captureIndex), 1) << "the next frame fills the other set";
    // What a frame fills while the capture is armed.
    s.octnodeCaptures[1] = {0x100, 0x200};
    s.captureRequested = false;
    // Set 0 is still empty, so both identities in set 1 count as added.
    EXPECT_EQ(Run("captureOctnodes"), "common nodes in last 2 captures (diff):  \nnodes added in diff:  "
                                      "+0000000000000100 +0000000000000200 \nnodes removed in diff:  \n");
    EXPECT_EQ(int64_t(s.captureIndex), 0);
    // Set 0 is now the newer one. Against 0x100 and 0x200 in set 1, 0x200 is common, 0x300 was
    // added and 0x100 was removed.
    s.octnodeCaptures[0] = {0x200, 0x300};
    EXPECT_EQ(Run("captureOctnodes"), "common nodes in last 2 captures (diff):  0000000000000200 \nnodes added in "
                                      "diff:  +0000000000000300 \nnodes removed in diff:  -0000000000000100 \n");
    EXPECT_EQ(Run("captureOctnodes =?").rfind("captureOctnodes\n   The octnodes rendered", 0), 0u);
    // Identities that are no live node are never followed.
    EXPECT_EQ(Run("printOctnodes"), "visible nodes: \n");
    // octnodeChain is used from this directory, and the cd =/ at the end keeps the change from
    // reaching later tests.
    EXPECT_EQ(Run("cd =quorv,geometry"), "/quorv/geometry/");
    EXPECT_EQ(Run("octnodeChain =0x200"), "0000000000000200 is not a valid octnode");
    EXPECT_EQ(Run("octnodeChain =?"), "octnodeChain =####\n   prints from root to the specified octnode");
    EXPECT_EQ(Run("cd =/"), "/");
}

// A registry without the engine a command needs: the command reports which
// engine is missing and answers as for an empty engine.
TEST_F(ConsoleCommands, CommandsWithoutTheirEngineReportIt)
{
    // A command and the text its log message must contain.
    struct Row {
        const char* line;
        const char* missing;
    };
    for (const Row& row : {Row{"printOctnodes", "geometryEngine not available"},
                           Row{"countVisibleInstances", "graphicsEngine not available"},
                           Row{"evictAllGeometry", "graphicsEngine not available"},
                           Row{"updateStackingOrder", "graphicsEngine not available"}}) {
        // A fresh registry and log for each row keep one command's message from satisfying the
        // next. The log capture has to exist before the command runs.
        Quorv::Systems empty;
        QuorvTest::LogCapture log;
        // The answer is discarded because the missing engine is named in the log.
        ExecuteScriptCommand(&empty, row.line);
        EXPECT_NE(log.Text().find(row.missing), std::string::npos) << row.line;
    }
}

TEST_F(ConsoleCommands, PrintAndEditKeepTheirPathsAndTheEditorGetsTheFileAsOneArgument)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorv_console_files";
    // Leftovers of an interrupted run are removed first; an old file would otherwise satisfy the
    // existence check below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The first row expects no path, so it depends on print not having been given one earlier in
    // the process. The last shows that a path is remembered even when the file could not be
    // opened.
    RunTable({
        {"print", "print\n   file=pathToFile\n"},
        {"print file=missing.txt", "could not open missing.txt\n"},
        {"print =help", "print\n   file=missing.txt\n"},
    });
    {
        // Binary mode keeps the line break as a single byte on every platform.
        std::ofstream out(dir / "note.txt", std::ios::binary);
        // The answer is expected to end at the zero byte, so the text after it must not appear.
        out << "first line\nsecond" << '\0' << "hidden";
    }
    // The quotes keep a directory name containing spaces together as one value.
    EXPECT_EQ(Run("print file=\"" + (dir / "note.txt").string() + "\""), "first line\nsecond");
    EXPECT_EQ(Run("print"), "first line\nsecond") << "the path is kept";

    EXPECT_EQ(Run("edit"), "edit\n   app=pathToEditor file=pathToFile\n");
    // A file name a shell would split and run: the editor gets it whole.
    const std::string tricky = (dir / "a b;touch pwned").string();
    // touch creates a file named after each argument it receives, so the files left behind show
    // how the command line was split. The check on the next line relies on the program having
    // finished when the command answers.
    EXPECT_EQ(Run("edit app=/usr/bin/touch file=\"" + tricky + "\""), "ok");
    EXPECT_TRUE(std::filesystem::exists(tricky));
    // A shell would have split the name at the space and the semicolon, creating a in the test
    // directory and running touch pwned in the current one.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    EXPECT_EQ(Run("edit =?"), "edit\n   app=/usr/bin/touch file=" + tricky + "\n");
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(ConsoleTests, TheRegisteredSelfTestsRunByNameAndPass)
{
    // The console's rounds of the churn and the threaded test take hours;
    // one of each here.
    const VBOManagerSelfTestRounds savedRounds = VBOManagerTestRounds();
    // The call returns a reference to process-wide counts, so this assignment changes what the
    // command below runs.
    VBOManagerTestRounds() = VBOManagerSelfTestRounds{1, 1};
    // The failure count is also shared by the process, so failures left by earlier tests are
    // cleared first.
    DebugSettings::Get().testFailureCount = 0;
    // The unknown name adds no line to the answer and does not turn it into a failure.
    EXPECT_EQ(ExecuteScriptCommand(nullptr, "test tests=TestVBOManager,unknown"), "running TestVBOManager...\npassed\n")
        << "the buffer manager's churn and its threaded test";
    // The expectation above does not leave the test when it fails, so the saved rounds are put
    // back in either case.
    VBOManagerTestRounds() = savedRounds;
    EXPECT_EQ(ExecuteScriptCommand(nullptr, "test tests=TestIndexRanges"), "running TestIndexRanges...\npassed\n");
}

}  // namespace
