// The console's memory and statistics texts: byte counts in binary units,
// the trailing free blocks of the backings' buffers, the main memory of the
// objects' detail levels, the instance counts by kind, and the no-value
// commands' refusals.
#include "../scene/SceneFixture.h"

#include "console/ScriptConsole.h"
#include "enginecore/GraphicsEngine.h"
#include "common/NumericUtils.h"
#include "renderengine/MemoryReports.h"
#include "renderengine/RenderBackings.h"

#include <gtest/gtest.h>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// The value is divided by 1024 until it fits its unit, and the decimal comes from the last
// division alone. For 1048576 + 1023 the first step gives 1024 with remainder 1023, the second
// gives 1 with remainder 0, hence 1.0MB. GB is the largest unit, so 1ull << 40 stays at 1024.0GB.
TEST(MemoryReports, FormatBytesKeepsOnlyTheLastRemainder)
{
    struct Case {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0.0B"},
        {1023, "1023.0B"},
        {1024, "1.0kB"},
        {1536, "1.5kB"},
        {1048576, "1.0MB"},
        {1048576 + 1023, "1.0MB"},  // the kB remainder is dropped
        {3ull << 29, "1.5GB"},
        {1ull << 40, "1024.0GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatBytes(c.bytes), c.text) << c.bytes;
}

TEST(MemoryReports, TheStatisticsHeadingsOfTheTwoEngines)
{
    // The string starts filled to show that the header replaces its content instead of appending
    // to it.
    std::string engine = "left over";
    EngineStatsHeader(engine);
    EXPECT_EQ(GetStatsTitle() + engine, "RenderEngine stats\nGraphicsEngine stats\nobjects\n");
}

TEST(MemoryReports, InstanceStatisticsCountsTheFourKinds)
{
    std::map<uint64_t, GraphicObject> objects;
    EXPECT_EQ(InstanceStatistics(objects), "#graphicObjects = 0\n#visibleInstances=0   #invisibleInstances=0   "
                                           "#grayInstances=0   #blackAndWhiteInstances=0\n");
    // Kind 0 counts as visible, 1 as black and white, 2 as gray and 3 as invisible. Kind 5 falls
    // under none of them, so the eight instances give counts that add up to seven.
    int32_t kinds[] = {0, 0, 1, 2, 3, 3, 3, 5};
    uint64_t key = 0;
    for (int32_t kind : kinds) {
        InstanceMetaData instance;
        instance.fKind = kind;
        InstanceKey k;
        // The counter runs from 1 to 8, which keeps the keys distinct and, by its parity, spreads
        // the instances over objects 0 and 1. The expected counts are therefore sums over both
        // objects.
        k.words[1] = ++key;
        objects[key % 2].AddInstance(k, instance);
    }
    EXPECT_EQ(InstanceStatistics(objects), "#graphicObjects = 2\n#visibleInstances=2   #invisibleInstances=3   "
                                           "#grayInstances=1   #blackAndWhiteInstances=1\n");
}

// Answers the report calls from whatever backings a test lends it, with an empty text while there
// are none, and records how Defragment was called.
class ReportsEngine : public TestRenderEngine {
public:
    // The console's reports of the backings, as the render engine gives them.
    std::string ReportBufferMemory() override { return backings ? BufferMemoryReport(*backings) : std::string(); }
    std::string GetLastMemBlockReport() override
    {
        return backings ? Quorv::GetLastMemBlockReport(*backings) : std::string();
    }
    void Defragment() override
    {
        ++defragments;
        // The switch has to be copied during the call, because the command puts the old value back
        // before the test can look.
        sawSwitch = DebugSettings::Get().defragEnabled;
    }
    // Not owned: the tests point it at a local RenderBackings, so it must not be used once that
    // test body has ended.
    RenderBackings* backings = nullptr;
    int defragments = 0;
    // Neither off (0) nor on (1), so a Defragment that never ran cannot pass for either.
    int32_t sawSwitch = -1;
};

class ReportCommands : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        renderer = std::make_unique<ReportsEngine>();
        engine = std::make_unique<GraphicsEngine>();
        // The systems receive a plain pointer while the fixture keeps ownership, so the renderer
        // has to exist first and outlive the engine.
        engine->GetSystems().SetRenderEngine(renderer.get());
    }
    void TearDown() override
    {
        // The engine goes first because its systems still point at the renderer; the base fixture,
        // set up first, is torn down last.
        engine.reset();
        renderer.reset();
        GLTest::TearDown();
    }
    // Tests pass whole console lines, so the parsing of names and values is exercised along with
    // the reports.
    std::string Run(const std::string& line) { return ExecuteScriptCommand(&engine->GetSystems(), line); }

    std::unique_ptr<ReportsEngine> renderer;
    std::unique_ptr<GraphicsEngine> engine;
};

TEST_F(ReportCommands, LastMemBlockSumsTheTrailingFreeBlocks)
{
    RenderBackings backings(&engine->GetSystems());
    renderer->backings = &backings;
    EXPECT_EQ(Run("lastMemBlock"), "last block vbo(s): RAM 0.0B\r\nlast block ibo(s): RAM 0.0B\r\n");

    auto* first = new BatchBacking(&engine->GetSystems(), 0);
    auto* second = new BatchBacking(&engine->GetSystems(), 0);
    // The list holds raw pointers, and the test deletes both objects itself at the end.
    backings.fBackings[0] = {first, second};
    MemBlock* block = nullptr;
    first->Vertices().AllocateInitial(100);
    ASSERT_TRUE(first->Vertices().Insert(uint64_t(40), block));   // 60 free at the end
    first->Indices().AllocateInitial(50);
    ASSERT_TRUE(first->Indices().Insert(uint64_t(50), block));    // the last block is in use
    second->Indices().AllocateInitial(300);                       // all free
    // 60 trailing entities of 80 bytes make 4800 bytes. That is 4 kB with remainder 704, and 704 /
    // 1024 is about 0.7, hence 4.7kB. The second backing's vertex buffer was never allocated and
    // adds nothing.
    const uint64_t vertexBytes = 60 * first->Vertices().BytesPerEntity();
    // Only the second backing counts here, since the first one's index buffer is full to its end
    // and contributes 0.
    const uint64_t indexBytes = 300 * second->Indices().BytesPerEntity();
    EXPECT_EQ(vertexBytes, 4800u);
    EXPECT_EQ(Run("lastMemBlock"),
              "last block vbo(s): RAM 4.7kB\r\nlast block ibo(s): RAM " + FormatBytes(indexBytes) + "\r\n");
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the help text and leaves the rest open.
    EXPECT_EQ(Run("lastMemBlock =?").rfind("lastMemBlock\n   writes information", 0), 0u);
    EXPECT_EQ(Run("lastMemBlock =1"), "invalid parameters\n");
    EXPECT_EQ(Run("lastMemBlock other=1"), "invalid parameters\n");
    // Emptying the list before the deletes leaves no dangling pointers in the backings, which live
    // until the end of the test.
    backings.fBackings[0].clear();
    delete first;
    delete second;
}

TEST_F(ReportCommands, MemBlocksReportsBothBufferKindsWithTheirUnusedShares)
{
    RenderBackings backings(&engine->GetSystems());
    renderer->backings = &backings;
    // With no buffers the unused share is reported as 100%, so a total of zero needs its own case
    // rather than a division.
    EXPECT_EQ(Run("memBlocks"), "0 vbo(s):  VRAM 0.0B 100%  RAM 0.0B 100%\r\n"
                                "0 ibo(s):  VRAM 0.0B 100%  RAM 0.0B 100%\r\n");
    auto* first = new BatchBacking(&engine->GetSystems(), 0);
    backings.fBackings[0] = {first};
    MemBlock* block = nullptr;
    first->Vertices().AllocateInitial(100);
    ASSERT_TRUE(first->Vertices().Insert(uint64_t(40), block));  // 40 of 100 in use
    first->Indices().AllocateInitial(50);
    ASSERT_TRUE(first->Indices().Insert(uint64_t(50), block));   // all in use
    const uint64_t ram = first->Vertices().DataStore().DataSize();
    ASSERT_EQ(ram, 100 * first->Vertices().BytesPerEntity()) << "the RAM copy holds every entity";
    const std::string report = Run("memBlocks");
    // The cut after the first line break, with 2 added to keep the break itself, isolates the
    // vertex line from the index line.
    EXPECT_EQ(report.substr(0, report.find("\r\n") + 2),
              "1 vbo(s):  VRAM 0.0B 100%  RAM " + FormatBytes(ram) + " 60%\r\n")
        << "nothing in GL yet; 60 of the 100 entities of the RAM copy unused";
    EXPECT_NE(report.find("1 ibo(s):  VRAM 0.0B 100%  RAM "), std::string::npos);
    // The leading space matters: without it, an ending such as 60% or 100% would match as well.
    EXPECT_EQ(report.substr(report.size() - 5), " 0%\r\n") << "every index entity in use";
    EXPECT_EQ(Run("memBlocks =?"), "memBlocks\n   writes information about the RenderEngine's memblocks");
    EXPECT_EQ(Run("memBlocks =1"), "invalid parameters\n");
    backings.fBackings[0].clear();
    delete first;
}

TEST_F(ReportCommands, LodRamAllocatedPerClassAndInTotal)
{
    EXPECT_EQ(Run("lodRamAllocated"), "total:  0.0B\n");
    for (const char* asked : {"lodRamAllocated help", "lodRamAllocated ?", "lodRamAllocated x help"})
        EXPECT_EQ(Run(asked), "lodRamAllocated\n   prints the amount of RAM used by LODs") << asked;
    // A value of that spelling is no request for help.
    for (const char* value : {"lodRamAllocated =?", "lodRamAllocated x=help", "lodRamAllocated x=?"})
        EXPECT_EQ(Run(value), "total:  0.0B\n") << value;
    GraphicObject& object = engine->fObjects[1];
    // 3 vertices: positions and normals 72 bytes each, 3 indices 12 bytes.
    Mesh& solid = object.AddMesh(kSolidClass, MakeMesh({MakeLevel(3, 1)}));
    // Changing the mesh through the returned reference alters the one stored in the object. The
    // total becomes 72 + 72 + 12 + 16 = 172 bytes.
    solid.fTexCoords = {std::vector<float>(5, 0.0f)};  // 20 bytes count as 16
    EXPECT_EQ(Run("lodRamAllocated"), "solid:  172.0B\ntotal:  172.0B\n");
    // The second class gets its own line and raises the total to 172 + 96 = 268. A class without
    // meshes gets no line, as the first report above shows.
    object.AddMesh(kPlanarClass, MakeMesh({MakeLevel(2, 0)}));  // 48 + 48 bytes
    EXPECT_EQ(Run("lodRamAllocated"), "solid:  172.0B\nplanar:  96.0B\ntotal:  268.0B\n");
}

// Help is recognised by a parameter's name, in any position, so "x help" asks for it while
// "x=help" merely gives x a value and the normal report follows.
TEST_F(ReportCommands, TextureRamAllocatedAnswersItsHelpForAHelpNameOnly)
{
    EXPECT_EQ(Run("textureRamAllocated"), "total:  0.0B\n");
    for (const char* asked : {"textureRamAllocated help", "textureRamAllocated ?", "textureRamAllocated x help"})
        EXPECT_EQ(Run(asked), "textureRamAllocated\n   prints the amount of RAM used by textures") << asked;
    // A value of that spelling is no request for help.
    for (const char* value : {"textureRamAllocated =?", "textureRamAllocated x=help", "textureRamAllocated x=?"})
        EXPECT_EQ(Run(value), "total:  0.0B\n") << value;
}

TEST_F(ReportCommands, TheEngineDirectoryDescribesItsObjects)
{
    InstanceMetaData gray;
    gray.fKind = 2;
    engine->fObjects[3].AddInstance(InstanceKey{}, gray);
    GraphicsEngineCon directory(&engine->GetSystems());
    EXPECT_EQ(directory.fName, "quorv");
    // The description is the same text InstanceStatistics produces, here for the engine's own
    // objects; kind 2 shows up as the single gray instance.
    EXPECT_EQ(directory.GetDescription(), "#graphicObjects = 1\n#visibleInstances=0   #invisibleInstances=0   "
                                          "#grayInstances=1   #blackAndWhiteInstances=0\n");
}

TEST_F(ReportCommands, DefragRunsWithTheSwitchOnAndRestoresIt)
{
    // The settings are shared beyond this test. Starting with the switch off means the 1 seen
    // inside Defragment can only come from the command.
    DebugSettings::Get().defragEnabled = 0;
    EXPECT_EQ(Run("defrag"), "ok");
    EXPECT_EQ(renderer->defragments, 1);
    EXPECT_EQ(renderer->sawSwitch, 1);
    EXPECT_EQ(DebugSettings::Get().defragEnabled, 0);
    EXPECT_EQ(Run("defrag=1"), "invalid parameters\n");
    EXPECT_EQ(Run("defrag=?").rfind("defrag\n   recovers fragmented memory", 0), 0u);
    // Still one run: neither the refused value nor the help request reached the render engine.
    EXPECT_EQ(renderer->defragments, 1);
}

TEST_F(ReportCommands, VramAllocatedFormatsTheRenderEnginesCount)
{
    // 1536 is 1024 + 512, which gives 1.5kB. Unlike the other reports, this answer has no label
    // and no line break.
    renderer->videoMemory = 1536;
    EXPECT_EQ(Run("vramAllocated"), "1.5kB");
    EXPECT_EQ(Run("vramAllocated =?"), "vramAllocated\n   prints the amount of VRAM used by Quorv");
}

}  // namespace
