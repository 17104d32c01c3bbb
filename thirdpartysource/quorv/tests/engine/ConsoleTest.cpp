// The console's line syntax and dispatch, as tables of lines and answers.
#include "common/EngineSettings.h"
#include "console/ScriptConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorv;

namespace {

// One line with the error, command and table that parsing it must give. An empty error means
// success. The params of a failing row are not compared, so those rows leave them empty.
struct ParseCase {
    const char* line;
    const char* error;
    const char* command;
    ScriptParams params;
};

// The table maps each name to a list of values, and a name without "=" gets one empty string. The
// command's own value is filed under its own name: "cmd =5 a=1,2 b" gives cmd {5}, a {1, 2} and b
// {""}. A value with no name before it goes under the empty name, and the next word is still the
// command.
TEST(ScriptConsole, ParsesLinesIntoTheParameterTable)
{
    const std::vector<ParseCase> cases = {
        {"cmd", "", "cmd", {{"cmd", {""}}}},
        {"cmd =5 a=1,2 b", "", "cmd", {{"a", {"1", "2"}}, {"b", {""}}, {"cmd", {"5"}}}},
        {"  cmd\t= 5 ,6  ", "", "cmd", {{"cmd", {"5", "6"}}}},
        {"cmd =\"a b\" c=`x=\"y\"`", "", "cmd", {{"c", {"x=\"y\""}}, {"cmd", {"a b"}}}},
        {"cmd =\"1\"b=2", "", "cmd", {{"b", {"2"}}, {"cmd", {"1"}}}},
        {"=x list", "", "list", {{"", {"x"}}, {"list", {""}}}},
        {"cd cd", "identifier \"cd\" already referenced", "cd", {}},
        {"p=1,", "missing value on right side of =", "p", {}},
        {"p =", "missing value on right side of =", "p", {}},
        {"p=\"open", "close quote missing", "p", {}},
        {"\"=p\"", "invalid identifier -- identifier cannot start with \"=\"", "", {}},
        {"   ", "", "", {}},
    };
    for (const ParseCase& c : cases) {
        ScriptParams params;
        std::string command;
        const std::string error = ParseScriptCommand(c.line, params, command);
        EXPECT_EQ(error, c.error) << c.line;
        // Checked for failing lines too: "p=1," fails on its value yet still reports "p", while a
        // name that is itself invalid leaves the command empty.
        EXPECT_EQ(command, c.command) << c.line;
        if (error.empty()) {
            EXPECT_EQ(params, c.params) << c.line;
        }
    }
}

TEST(ScriptConsole, DispatchFindsTheFirstTableAndListsSimilarNames)
{
    // Filled by the first table's handler with "1" and the name it was given, so the entry shows
    // both which handler ran and what it received.
    std::vector<std::string> calls;
    ScriptCommands first{{"evictLow", [&](const std::string& n, ScriptParams&) { calls.push_back("1" + n); return "low"; }}};
    // The same name in a later table must not be reached; its answer would show up as "shadowed".
    ScriptCommands second{{"evictLow", [&](const std::string&, ScriptParams&) { return "shadowed"; }},
                          {"evictHigh", [&](const std::string&, ScriptParams& p) { return p["evictHigh"].front(); }},
                          {"list", [&](const std::string&, ScriptParams& p) { return p.size() == 1 ? "ok" : "invalid parameters\n"; }}};
    // The order here is the search order. The tables are copies, but the handlers captured calls
    // by reference and still write to the one list above.
    const std::vector<ScriptCommands> tables{first, second};
    EXPECT_EQ(DispatchScriptCommand("evictLow", tables), "low");
    EXPECT_EQ(calls, std::vector<std::string>{"1evictLow"});
    // The handler finds 7 under the command's own name, where the parser files it.
    EXPECT_EQ(DispatchScriptCommand("evictHigh =7", tables), "7");
    EXPECT_EQ(DispatchScriptCommand("", tables), "");
    EXPECT_EQ(DispatchScriptCommand(" \t ", tables), "");
    // Suggestions are gathered table by table and duplicates stay: evictLow from the first, then
    // evictHigh and evictLow from the second, by name and not in the order they were declared.
    EXPECT_EQ(DispatchScriptCommand("evict", tables),
              "command \"evict\" unrecognized\n   similar commands:  evictLow evictHigh evictLow ");
    EXPECT_EQ(DispatchScriptCommand("Help", tables), "command \"Help\" unrecognized");
    // The unnamed value makes a second entry in the table, so the size check in the list handler
    // refuses it.
    EXPECT_EQ(DispatchScriptCommand("=x list", tables), "invalid parameters\n");
    // A parse error is the whole answer; p is not looked up, or it would be reported as
    // unrecognized.
    EXPECT_EQ(DispatchScriptCommand("p=1,", tables), "missing value on right side of =");
}

TEST(ScriptConsole, TheRootAnswersHelpAndTheResourceCommandsRefuseBadLines)
{
    const std::string help = ExecuteScriptCommand(nullptr, "help =?");
    // rfind with position 0 tries only the start of the string, so this is a prefix test.
    EXPECT_EQ(help.rfind("help\n   Lists the available commands\n", 0), 0u);
    // Compares everything from the heading to the end of the reply, trailing blank included, so
    // adding, removing or renaming a root command means changing this list.
    EXPECT_EQ(help.substr(help.find("   Commands from /\n")),
              "   Commands from /\n? batchedPlanarRenderEnabled beginLogging captureOctnodes cd changeDirectory "
              "clientDrawEnabled clipPlaneCullingEnabled countVisibleInstances cropEnabled defrag defragEnabled doSSR "
              "edit enableVerboseVerify endLogging entityBufferMultiplier evictAllGeometry evictHigh evictLow "
              "finishStream fixSolidTessellation help hiddenLinePostProcessEnabled indicesRendered lastMemBlock "
              "lineSmoothingEnabled list loadResourcesFromDisk lod lodInfo lodRamAllocated lodThreaded log ls "
              "materials maxVerticesPerVBO memBlocks meshBoundsExpandPercent newGreeking newStackingOrder "
              "nonBatchDrawnPlanarObjectQueueEnabled nonBatchDrawnPlanarObjectRenderEnabled numTessellationThreads "
              "occlusionCullingEnabled octnodeExclusionFilter octnodeInclusionFilter octnodeMergeEnabled "
              "octnodeSplitEnabled odtDebug percentInfo print printOctnodes prioritizetess quorvAssert quorvEviction "
              "quorvNoOp quorvPause quorvResume ramAllocated ramTracking reloadShaders renderLoop sectionCapsEnabled "
              "showDepthBuffer staticFrameRenderEnabled stopVerboseVerify test textGreekThreshold textRenderEnabled "
              "textureRamAllocated updateStackingOrder validateMeshRefs viewFrustumCullingEnabled vramAllocated writeTexturesToDisk ");
    EXPECT_EQ(ExecuteScriptCommand(nullptr, "?"), help);
    // The tight render loop is not built in, whatever is asked of it.
    for (const char* line : {"renderLoop", "renderLoop =?", "renderLoop frames=10"})
        EXPECT_EQ(ExecuteScriptCommand(nullptr, line), "TIGHT_QUORV_RENDER_LOOP_ENABLED must be enabled for this to work")
            << line;

    EXPECT_EQ(ExecuteScriptCommand(nullptr, "loadResourcesFromDisk"), "diskPath required\n");
    // Here "?" is a parameter name, not a value, and it still asks for the help text before
    // diskPath is required.
    EXPECT_EQ(ExecuteScriptCommand(nullptr, "loadResourcesFromDisk ?").rfind("loadResourcesFromDisk *=diskPath\n", 0), 0u);
    EXPECT_EQ(ExecuteScriptCommand(nullptr, "loadResourcesFromDisk other=1"), "diskPath required\n")
        << "other parameters are passed over";

    // The path is shared state reached through a reference; a known value lets the replies show
    // that they print the current path.
    ReloadShadersResourcesPath() = "kept";
    const std::string refused = ExecuteScriptCommand(nullptr, "reloadShaders foo=1");
    EXPECT_EQ(refused.rfind("invalid parameters\nreloadShaders\n", 0), 0u);
    EXPECT_NE(refused.find("resourcesPath=kept"), std::string::npos);
    // 18 is the length of "resourcesPath=kept" (13 + 1 + 4), so the reply ends there with no
    // newline.
    EXPECT_EQ(refused.substr(refused.size() - 18), "resourcesPath=kept");
    const std::string asked = ExecuteScriptCommand(nullptr, "reloadShaders =?");
    // A refusal is the error line followed by exactly the help text.
    EXPECT_EQ(asked, refused.substr(std::string("invalid parameters\n").size()));
    EXPECT_EQ(ReloadShadersResourcesPath(), "kept");
    ReloadShadersResourcesPath().clear();
}

}  // namespace

namespace {

// The settings are one shared object, so whatever a test switches here would carry over into later
// tests without the reset in TearDown.
class SettingCommands : public ::testing::Test {
protected:
    void TearDown() override
    {
        auto& s = DebugSettings::Get();
        s.occlusionCullingEnabled = true;
        s.viewFrustumCullingEnabled = true;
        s.octnodeMergeEnabled = true;
        s.quorvNoOp = false;
        s.numTessellationThreads = 3;
        s.meshBoundsExpandPercent = 0.3;
        s.entityBufferMultiplier = 2.0;
    }
    std::string Run(const std::string& line) { return ExecuteScriptCommand(nullptr, line); }
};

TEST_F(SettingCommands, SwitchesFollowTheQueryHelpSetAndRefuseRules)
{
    struct Case {
        const char* line;
        const char* reply;
    };
    // The rows run in order and build on each other: a query shows what the lines before it left.
    // The 0 after "=abc" and "=1 extra" proves that refused lines change nothing, and the first
    // query of a setting expects its starting value.
    const Case cases[] = {
        {"occlusionCullingEnabled", "1"},
        {"occlusionCullingEnabled =0", "ok"},
        {"occlusionCullingEnabled", "0"},
        {"occlusionCullingEnabled =1x", "ok"},  // trailing characters are ignored
        {"occlusionCullingEnabled", "1"},
        {"occlusionCullingEnabled =2", "ok"},  // only exactly 1 switches on
        {"occlusionCullingEnabled", "0"},
        {"occlusionCullingEnabled =abc", "invalid value\n"},
        {"occlusionCullingEnabled =1 extra", "invalid parameters\n"},
        {"occlusionCullingEnabled", "0"},
        {"octnodeMergeEnabled =0", "ok"},
        {"viewFrustumCullingEnabled", "1"},
        {"octnodeMergeEnabled", "0"},
        {"quorvNoOp =1", "ok"},
        {"quorvNoOp =0", "ok"},
        {"numTessellationThreads", "3"},
        {"numTessellationThreads =5", "ok"},
        {"numTessellationThreads", "5"},
        {"numTessellationThreads =99999999999", "invalid value\n"},
        {"numTessellationThreads =-2", "ok"},
        {"numTessellationThreads", "-2"},
        {"meshBoundsExpandPercent", "0.300000"},
        {"meshBoundsExpandPercent =0.05 other", "ok"},  // no parameter-count check
        {"meshBoundsExpandPercent", "0.050000"},
        {"meshBoundsExpandPercent =x", "invalid value\n"},
        {"entityBufferMultiplier", "2.000000"},
        {"entityBufferMultiplier =?", "bad value"},
        {"entityBufferMultiplier =1.5", "ok"},
        {"entityBufferMultiplier", "1.500000"},
        {"entityBufferMultiplier =1 b", "invalid parameters\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
    EXPECT_FALSE(DebugSettings::Get().occlusionCullingEnabled);
    // The cast makes the comparison signed, matching the -2 the query printed.
    EXPECT_EQ(static_cast<int32_t>(DebugSettings::Get().numTessellationThreads), -2);
    // Still 1.5, since the last line, "=1 b", was refused for its extra parameter.
    EXPECT_DOUBLE_EQ(DebugSettings::Get().entityBufferMultiplier, 1.5);

    EXPECT_EQ(Run("octnodeSplitEnabled =?").rfind("octnodeSplitEnabled = 1\n   determines", 0), 0u);
    EXPECT_EQ(Run("meshBoundsExpandPercent ?"), Run("meshBoundsExpandPercent =?"));
    // This command takes "help" as its question; "=?" got "bad value" in the table above.
    EXPECT_EQ(Run("entityBufferMultiplier =help").rfind("entityBufferMultiplier influences", 0), 0u);
    // The default in the help is fixed text: it says 3 while the setting holds -2.
    EXPECT_EQ(Run("numTessellationThreads =?").rfind("   numTessellationThreads=# (default 3)", 0), 0u);
}

}  // namespace
