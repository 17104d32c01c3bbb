/*
 * Checks the settings record that the engine shares process-wide, the two exception types and the
 * routines that report and log. The settings tests work on the one record that Get returns, so a
 * test that replaces the registry or the self-test rounds copies the old value first and puts it
 * back at its end. The log tests reset the module state before and after themselves and read what
 * was written through a capture object that lives for one block. The exceptions are judged by the
 * text they carry, after copying as well.
 */
#include "common/EngineExceptions.h"
#include "common/EngineSettings.h"
#include "common/Verify.h"
#include "geometryengine/VBOManager.h"

#include "../gl/GLTestContext.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <type_traits>
#include <vector>

using namespace Quorv;

TEST(DebugSettingsRecord, DefaultsOfAFreshRecord)
{
    // The shared record may have been changed by other tests: check a copy of
    // the defaults through the fields no test of this program writes.
    static_assert(std::is_same_v<DebugSettings, EngineSettings>,
                  "the engine core's name is the same record");
    EngineSettings& s = EngineSettings::Get();
    // Addresses are compared, not contents: two separate records holding equal defaults would pass
    // a comparison by value.
    EXPECT_EQ(&s, &GetDebugSettings());
    EXPECT_EQ(&s, &DebugSettings::Get());
    EXPECT_TRUE(s.occlusionCullingEnabled);
    EXPECT_TRUE(s.viewFrustumCullingEnabled);
    EXPECT_TRUE(s.clipPlaneCullingEnabled);
    EXPECT_TRUE(s.batchedPlanarRenderEnabled);
    EXPECT_TRUE(s.nonBatchDrawnPlanarObjectQueueEnabled);
    EXPECT_TRUE(s.nonBatchDrawnPlanarObjectRenderEnabled);
    EXPECT_TRUE(s.textRenderEnabled);
    EXPECT_TRUE(s.textOrientation);
    EXPECT_TRUE(s.transparentRenderEnabled);
    EXPECT_TRUE(s.framerateMgrEnabled);
    EXPECT_TRUE(s.clientDrawEnabled);
    EXPECT_EQ(s.maxVerticesPerVBO, 100000);
    EXPECT_EQ(s.reservedValue1, 0);
    EXPECT_EQ(s.backingSwapDelayMs, 100);
    EXPECT_EQ(s.streamTimeBudgetMs, 0);
    EXPECT_FALSE(s.showDepthBuffer);
    EXPECT_EQ(s.shadowMapToShow, -1);
    EXPECT_EQ(s.evictHigh, 30000u);
    EXPECT_EQ(s.evictLow, 180000u);
    EXPECT_TRUE(s.textureLevelEnabled);
    EXPECT_TRUE(s.framerateThreaded);
    EXPECT_EQ(s.supersededJobGraceMs, 0);
    EXPECT_EQ(s.defragEnabled, 0);
    EXPECT_EQ(s.hiddenLinePostProcessEnabled, 0);
    EXPECT_TRUE(s.octnodeSplitEnabled);
    EXPECT_TRUE(s.octnodeMergeEnabled);
    EXPECT_TRUE(s.reservedSwitch1);
    EXPECT_TRUE(s.sectionCapsEnabled);
    EXPECT_FALSE(s.newStackingOrder);
    EXPECT_TRUE(s.cropEnabled);
    EXPECT_FALSE(s.captureRequested);
    EXPECT_EQ(s.captureIndex, 0);
    EXPECT_TRUE(s.octnodeCaptures[0].empty());
    EXPECT_TRUE(s.octnodeCaptures[1].empty());
    EXPECT_TRUE(s.forceUpdateBounds);
    EXPECT_TRUE(s.staticFrameRenderEnabled);
    EXPECT_FALSE(s.octnodeExclusionFilterEnabled);
    EXPECT_TRUE(s.octnodeExclusionFilter.empty());
    EXPECT_FALSE(s.octnodeInclusionFilterEnabled);
    EXPECT_TRUE(s.octnodeInclusionFilter.empty());
    EXPECT_TRUE(s.lineSmoothingEnabled);
    EXPECT_EQ(s.textGreekThresholds, (std::list<int32_t>{5}));
    EXPECT_FALSE(s.newGreeking);
    for (const auto& count : s.indicesRenderedHistory)
        EXPECT_EQ(count, 0u);
    EXPECT_TRUE(s.fixSolidTessellation);
    EXPECT_FALSE(s.doSSR);
    EXPECT_FALSE(s.reservedSwitch2);
    EXPECT_EQ(s.tessSleepMS, 0);
    EXPECT_TRUE(s.prioritizetess);
    EXPECT_EQ(s.testFailureCount, 0);
    EXPECT_FALSE(s.quorvEviction);
    EXPECT_EQ(s.entityBufferMultiplier, 2.0);
    EXPECT_TRUE(s.reservedSwitch3);
    EXPECT_EQ(s.numTessellationThreads, 3);
    EXPECT_EQ(s.meshBoundsExpandPercent, 0.3);
    EXPECT_FALSE(s.paused);
    EXPECT_TRUE(s.dynamicSwitching);
    EXPECT_TRUE(s.namedLogs.empty());
}

TEST(DebugSettingsRecord, TestRegistryReplacesByNameAndRunsNamedOrAll)
{
    DebugSettings& s = DebugSettings::Get();
    // The registry belongs to the shared record, and TheSceneSelfTestsAreRegisteredAndPass looks
    // up entries in it. It must be put back, or that test fails when it runs later in the same
    // process.
    const auto saved = s.testRegistry;
    s.testRegistry.clear();
    std::vector<std::string> ran;
    // The names are registered as b, a, b. A run in registration order would start with b, and a
    // kept duplicate would make three entries, so the checks below tell both from the expected a,
    // b.
    s.RegisterTest("b", [&] { ran.push_back("b-old"); });
    s.RegisterTest("a", [&] { ran.push_back("a"); });
    s.RegisterTest("b", [&] { ran.push_back("b"); });
    EXPECT_EQ(s.testRegistry.size(), 2u);
    EXPECT_EQ(s.RunTests(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"})) << "by name order, the newer b";
    ran.clear();
    // The unknown name accounts for the result of 1 and does not stop the run: b is still
    // executed.
    EXPECT_EQ(s.RunTests({"b", "missing"}), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
    // This also drops the lambdas above, which refer to the local vector and must not be called
    // after the test returns.
    s.testRegistry = saved;
}

TEST(DebugSettingsRecord, LogWritesOnlyWhileTheFileIsOpen)
{
    QuorvTest::ResetModuleState();
    DebugSettings& s = DebugSettings::Get();
    s.WriteLog("lost\n");
    {
        // The capture has to end before the final reset, hence the inner block. Its text holds
        // nothing of the line written earlier, so text logged without a file is dropped, not kept
        // for later.
        QuorvTest::LogCapture log(0, 0, 1);
        s.WriteLog("kept\n");
        EXPECT_EQ(log.Text(), "kept\n");
    }
    QuorvTest::ResetModuleState();
}

TEST(EngineExceptions, MemoryExceptionTextAndCopies)
{
    try {
        RaiseMemoryException(1067, "utils");
        FAIL() << "no exception";
    } catch (const Quorv_MemoryException& e) {
        EXPECT_STREQ(e.what(), "1067 in utils issued an out of memory exception");
        Quorv_MemoryException copy(e);
        EXPECT_STREQ(copy.what(), e.what());
    }
    Quorv_VRAMException vram("video");
    Quorv_VRAMException vramCopy = vram;
    EXPECT_STREQ(vramCopy.what(), "video");
    // what is virtual in std::exception, so a handler that catches only the base type still gets
    // the stored text.
    const std::exception& base = vram;
    EXPECT_STREQ(base.what(), "video");
}

TEST(EngineExceptions, BadAllocBecomesAMemoryExceptionAtItsLine)
{
    int line = 0;
    try {
        // The assignment and the macro stay on one line so that both see the same __LINE__. Split
        // over two lines, the expected text would carry the wrong number.
        line = __LINE__; QUORV_CATCH_BAD_ALLOC(throw std::bad_alloc());
    } catch (const Quorv_MemoryException& e) {
        EXPECT_EQ(std::string(e.what()), std::to_string(line) + " in " + __FILE__ + " issued an out of memory exception");
        return;
    }
    FAIL() << "no memory exception";
}

namespace Quorv {
void TestIndexRanges();
}

TEST(DebugSettingsRecord, TheSceneSelfTestsAreRegisteredAndPass)
{
    DebugSettings& s = DebugSettings::Get();
    // A missing registration ends the test here, before the rounds are changed, instead of
    // appearing below as an unexplained count from RunTests.
    ASSERT_TRUE(s.testRegistry.count("TestIndexRanges"));
    ASSERT_TRUE(s.testRegistry.count("TestVBOManager"));
    // The console's rounds of the churn and the threaded test take hours;
    // one of each here.
    const VBOManagerSelfTestRounds savedRounds = VBOManagerTestRounds();
    VBOManagerTestRounds() = VBOManagerSelfTestRounds{1, 1};
    // The counter is shared and may already be above zero, so it is compared with its value before
    // the run.
    const int32_t before = s.testFailureCount;
    EXPECT_EQ(s.RunTests({"TestIndexRanges", "TestVBOManager"}), 0);
    EXPECT_EQ(s.testFailureCount, before);
    VBOManagerTestRounds() = savedRounds;
}

TEST(DebugSettingsRecord, TheReporterAndTraceNamesAreTheSameRoutines)
{
    EXPECT_EQ(AssertionReporter, &VerifyMsg);
    EXPECT_EQ(QuorvVerify, &VerifyMsg);
    QuorvTest::ResetModuleState();
    {
        // The log line is the trace's, and it answers the debug settings.
        QuorvTest::LogCapture log(0, 0, 1);
        char line[kVerifyTextSize];
        EXPECT_EQ(&LogMessage(line, "Quorv::Test::Log", 9, "line %d\r\n", 4), &GetDebugSettings());
        EXPECT_EQ(log.Text(), "line 4 Quorv::Test::Log#9\r\n");
        EXPECT_STREQ(line, "line 4 Quorv::Test::Log#9\r\n") << "the line is built in the caller's buffer";
    }
    QuorvTest::ResetModuleState();
    {
        QuorvTest::LogCapture log(0, 0, 1);
        // This format has no line end of its own, yet the logged line gets one. The return value
        // is the condition passed in, here false.
        EXPECT_FALSE(QuorvVerify("Quorv::Test::Alias", 3, false, "through %s", "the alias"));
        EXPECT_EQ(log.Text(), "through the alias Quorv::Test::Alias#3\r\n");
    }
    QuorvTest::ResetModuleState();
}
