#include "SyncFakes.h"

#include "syncengine/EventJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace Quorv;
using namespace SyncFakes;
namespace fs = std::filesystem;

namespace {

// The journal lives in the current folder: each test runs in a fresh one.
class EventJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPrevious = fs::current_path();
        fFolder = fs::temp_directory_path() / ("sync_journal_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        fs::current_path(fFolder);
    }
    void TearDown() override
    {
        fs::current_path(fPrevious);
        fs::remove_all(fFolder);
    }
    static std::string Read(const std::string& name)
    {
        std::ifstream file(name);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    fs::path fPrevious, fFolder;
};

HostObject Box(uint64_t handle, uint64_t scene)
{
    HostObject box;
    box.handle = handle;
    const double* none = nullptr;
    box.instances = {Instance(1, scene, SyncEngine::kNewInstance, 0, none)};
    box.hostData = {{{"UUID", "00000000000000010000000000000001"}}};
    box.solids = {SolidShape{}};
    return box;
}

std::vector<int32_t> Without(std::vector<int32_t> kinds, std::initializer_list<int32_t> dropped)
{
    for (int32_t d : dropped)
        kinds.erase(std::remove(kinds.begin(), kinds.end(), d), kinds.end());
    return kinds;
}

}  // namespace

TEST_F(EventJournal, AJournaledListenersEventsAreWrittenAndReplayedInOrder)
{
    HostScene host;
    Listener a, r;
    SyncEngine engine;
    engine.Initialize(new FakeServices(&host));
    EXPECT_EQ(engine.Debug("sketaLog a", nullptr), "ok");
    engine.AddEventListener("a", a.Callback(), 5);
    engine.AddEventListener("r", r.Callback(), 6);
    host.Put(Box(100, 5));
    engine.SyncObject(host.Provider(100).get());
    engine.ProcessChanges();
    engine.WaitForCompletion();
    engine.ProcessChanges();  // an empty block leaves no trace
    engine.WaitForCompletion();
    engine.RemoveEventListener("a", 5);
    const std::vector<Event> seen = a.Take();
    r.Take();

    const std::string journal = Read("sketajLog.txt");
    EXPECT_NE(journal.find(std::string(54, '-') + "\n[001]Event_ChangeBlockBegin"), std::string::npos);
    // Name padded to 36, five spaces, "ID=" right-aligned in 11, the first word in 7.
    EXPECT_NE(journal.find("[005]Event_TessellationAdd" + std::string(10 + 5 + 8, ' ') + "ID=0      " +
                           " 2 tessellation added\n"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("   sceneId=            [125]0 5\n"), std::string::npos);
    EXPECT_NE(journal.find("   transform=          [050]1.0000 0.0000 0.0000 0.0000 0.0000 1.0000"), std::string::npos);
    std::smatch tess;
    ASSERT_TRUE(std::regex_search(journal, tess, std::regex("tessellations=      \\[043\\](sketajTess\\d{3}\\.obj) \n")));
    const std::string obj = Read(tess[1]);
    EXPECT_NE(obj.find("#numPositions 3\nv 0.0000 0.0000 0.0000\nv 1.0000 0.0000 0.0000\n"), std::string::npos);
    EXPECT_NE(obj.find("#numTriangles 1\nf 1//1 2//2 3//3 \n"), std::string::npos) << obj;
    size_t blocks = 0;
    for (size_t at = journal.find("[001]"); at != std::string::npos; at = journal.find("[001]", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 2u) << "the replay block and the update; the empty one left out";

    EXPECT_EQ(engine.Debug("sketaReplay", nullptr), "bad syntax");
    const std::map<std::string, std::string> none;
    EXPECT_EQ(engine.Debug("sketaReplay", &none), "bad data");
    const std::map<std::string, std::string> table{{"renderPluginCallback", "r"}};
    EXPECT_EQ(engine.Debug("sketaReplay", &table), "ok");
    const std::vector<Event> replayed = r.Take();
    ASSERT_EQ(Kinds(replayed), Without(Kinds(seen), {Event_ListenerSetup, Event_ListenerSetdown}));
    // Words are read back as signed 32-bit numbers: a colour material's key
    // (its second word is far above that) comes back as 0.
    const auto readable = [](IdPair id) {
        const auto word = [](uint64_t w) { return w > uint64_t(INT32_MAX) ? uint64_t(0) : w; };
        return IdPair{word(id.first), word(id.second)};
    };
    for (size_t i = 0; i < replayed.size(); ++i) {
        EXPECT_EQ(replayed[i].id, readable(seen[i + 1].id)) << i;
        EXPECT_EQ(replayed[i].scene, 5u);
    }
    const auto kind = [&](const std::vector<Event>& events, int32_t k) {
        return *std::find_if(events.begin(), events.end(), [k](const Event& e) { return e.kind == k; });
    };
    EXPECT_EQ(kind(replayed, Event_TessellationModify).tessellation.subparts[0].positions,
              kind(seen, Event_TessellationModify).tessellation.subparts[0].positions);
    EXPECT_EQ(kind(replayed, Event_TessellationModify).tessellation.subparts[0].triangles,
              kind(seen, Event_TessellationModify).tessellation.subparts[0].triangles);
    EXPECT_EQ(kind(replayed, Event_ObjectModifyMaterial).lists,
              (MaterialLists{{readable(kind(seen, Event_ObjectModifyMaterial).lists[0][0])}}));
    EXPECT_EQ(kind(replayed, Event_ObjectAdd).second, kind(seen, Event_ObjectAdd).second);
    EXPECT_EQ(kind(replayed, Event_MaterialModify).material.color[1], 0.5);
}

TEST_F(EventJournal, TheReaderTakesTagsInAnyOrderAndReadsBadNumbersAsZero)
{
    {
        std::ofstream journal("sketajLog.txt");
        journal << "[009]Event_ObjectRemove  ID=1 2 object removed\n"
                << "   objectID=           [048]7 4294967296\n"
                << "   sceneId=            [125]0 x5\n"
                << "[012]Event_ProxyObjectAdd\n   proxyID= [053]0 9 [999]ignored [125]0 3\n"
                << "[013]Event_ProxyObjectModify [054]0 9 [055]../outside.params\n"
                << "[021]Event_LightModify [118]0 4 [120]Point [092]1.5 2 3 [094]7\n";
    }
    { std::ofstream("../outside.params") << "secret"; }
    std::vector<SceneEvent> kinds;
    std::vector<IdPair> ids;
    std::vector<uint64_t> scenes;
    ProxyModifyPayload proxy;
    Sketa::LightModifyArgs light;
    ASSERT_TRUE(ReplayJournal("", [&](const SceneEvent& e) {
        kinds.push_back(e);
        scenes.push_back(e.sceneId.second);
        if (e.kind == Event_ProxyObjectModify)
            proxy = *static_cast<const ProxyModifyPayload*>(e.payload);
        else if (e.kind == Event_LightModify)
            light = *static_cast<const Sketa::LightModifyArgs*>(e.payload);
        else
            ids.push_back(*static_cast<const IdPair*>(e.payload));
    }));
    fs::remove("../outside.params");
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].kind, Event_ObjectRemove);
    EXPECT_EQ(ids[0], (IdPair{7, 0})) << "a word past the signed 32-bit range reads as 0";
    EXPECT_EQ(scenes[0], 0u) << "not a number";
    EXPECT_EQ(kinds[1].kind, Event_ProxyObjectAdd) << "tag 12 is the proxy add";
    EXPECT_EQ(ids[1], (IdPair{0, 9}));
    EXPECT_EQ(scenes[1], 3u) << "a field after an unknown tag";
    EXPECT_EQ(kinds[2].kind, Event_ProxyObjectModify);
    EXPECT_TRUE(proxy.parameters.empty()) << "side files are names in the journal folder, never paths";
    EXPECT_EQ(light.lightType, Sketa::kPoint);
    EXPECT_EQ(light.lightId, (IdPair{0, 4}));
    EXPECT_EQ(std::get<Sketa::PointLight>(light.record).position[0], 1.5);
    EXPECT_EQ(std::get<Sketa::PointLight>(light.record).brightnessValue, 7.0);

    fs::remove("sketajLog.txt");
    EXPECT_FALSE(ReplayJournal("", [](const SceneEvent&) { FAIL() << "no journal, no events"; }));
}
