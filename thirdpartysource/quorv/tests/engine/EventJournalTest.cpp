/*
 * Checks the text journal of scene events from both ends: writing it, through the engine or with
 * JournalEvent directly, and turning it back into events with ReplayJournal or the engine's
 * "sketaReplay" command. Events seen while recording are compared with those replayed, by kind and
 * selected fields or as the text that Dump makes of them. Journals written by hand pin how the
 * reader treats unknown tags, unreadable numbers, file names and oversized counts. The tests
 * depend on the current directory, since an empty journal folder stands for it, so the fixture
 * moves each of them into a folder of its own.
 */
#include "SyncFakes.h"

#include "syncengine/EventJournal.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <iomanip>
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
        // Must be saved before the directory changes, because TearDown returns to it.
        fPrevious = fs::current_path();
        // Process id and test name together keep two tests, or two runs of this program at the
        // same time, from sharing a folder and so a journal.
        fFolder = fs::temp_directory_path() / ("sync_journal_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would bring its old journal along.
        // Removing a folder that does not exist is no error.
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        // Comes last, since the switch throws if the folder is not there yet.
        fs::current_path(fFolder);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: some platforms refuse to remove a directory that is
        // a process's current one.
        fs::current_path(fPrevious);
        fs::remove_all(fFolder);
    }
    // Reads a whole file into a string. A file that cannot be opened gives an empty string, so
    // callers notice it through a failed search or comparison and not through an error here.
    static std::string Read(const std::string& name)
    {
        std::ifstream file(name);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    fs::path fPrevious, fFolder;
};

// Builds a host object with exactly one instance, placed in the given scene, one host data table
// and one default solid. The scene passed here decides which listener hears of the object: with
// scene 5, the listener registered for 5 does.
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

// Takes the list by value, so the caller's copy stays as it is. The kinds left over keep their
// order, which the comparisons with a replay rely on.
std::vector<int32_t> Without(std::vector<int32_t> kinds, std::initializer_list<int32_t> dropped)
{
    // std::remove only moves the kept kinds to the front and returns the new end; erase then cuts
    // off the tail. Every occurrence of d goes, and a kind that is not in the list changes
    // nothing.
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
    // Journaling is switched on by listener name before that listener is added, so the first of
    // the two blocks counted below gets into the journal too.
    EXPECT_EQ(engine.Debug("sketaLog a", nullptr), "ok");
    engine.AddEventListener("a", a.Callback(), 5);
    // The second listener watches scene 6, while the object is in scene 5. It serves as the target
    // of the replay and should not hear of the object before that.
    engine.AddEventListener("r", r.Callback(), 6);
    host.Put(Box(100, 5));
    engine.SyncObject(host.Provider(100).get());
    engine.ProcessChanges();
    engine.WaitForCompletion();
    engine.ProcessChanges();  // an empty block leaves no trace
    engine.WaitForCompletion();
    // Removing the listener before its events are taken lets the recorded list end with the
    // setdown, which the comparison below then drops.
    engine.RemoveEventListener("a", 5);
    const std::vector<Event> seen = a.Take();
    // Throws away what the listener received in its own right, so that the next Take holds
    // replayed events alone.
    r.Take();

    const std::string journal = Read("sketajLog.txt");
    EXPECT_NE(journal.find(std::string(54, '-') + "\n[001]Event_ChangeBlockBegin"), std::string::npos);
    // Name padded to 36, five spaces, "ID=" right-aligned in 11, the first word in 7.
    EXPECT_NE(journal.find("[005]Event_TessellationAdd" + std::string(10 + 5 + 8, ' ') + "ID=0      " +
                           " 2 tessellation added\n"),
              std::string::npos)
        << journal;
    // Identifiers are written as two decimal words, high one first in the pair: scene 5 appears as
    // "0 5".
    EXPECT_NE(journal.find("   sceneId=            [125]0 5\n"), std::string::npos);
    EXPECT_NE(journal.find("   transform=          [050]1.0000 0.0000 0.0000 0.0000 0.0000 1.0000"), std::string::npos);
    std::smatch tess;
    // The single space before the line end belongs to the format, as each name in the list is
    // followed by one. The captured group is the side file's name, which is opened next.
    ASSERT_TRUE(std::regex_search(journal, tess, std::regex("tessellations=      \\[043\\](sketajTess\\d{3}\\.obj) \n")));
    const std::string obj = Read(tess[1]);
    // The OBJ carries its counts in comment lines, which other tools skip.
    EXPECT_NE(obj.find("#numPositions 3\nv 0.0000 0.0000 0.0000\nv 1.0000 0.0000 0.0000\n"), std::string::npos);
    // OBJ indices start at 1, so the triangle 0 1 2 becomes 1 2 3. "1//1" names a position and a
    // normal with the UV index between them left out.
    EXPECT_NE(obj.find("#numTriangles 1\nf 1//1 2//2 3//3 \n"), std::string::npos) << obj;
    size_t blocks = 0;
    for (size_t at = journal.find("[001]"); at != std::string::npos; at = journal.find("[001]", at + 1))
        ++blocks;
    // Two blocks although ProcessChanges ran twice after the listener was added: one belongs to
    // the registration, one to the first call, and the second call had nothing to report.
    EXPECT_EQ(blocks, 2u) << "the replay block and the update; the empty one left out";

    // Three outcomes of the command: no table at all is a syntax error, a table without
    // "renderPluginCallback" is a data error, and a table naming a registered listener starts the
    // replay.
    EXPECT_EQ(engine.Debug("sketaReplay", nullptr), "bad syntax");
    const std::map<std::string, std::string> none;
    EXPECT_EQ(engine.Debug("sketaReplay", &none), "bad data");
    const std::map<std::string, std::string> table{{"renderPluginCallback", "r"}};
    EXPECT_EQ(engine.Debug("sketaReplay", &table), "ok");
    const std::vector<Event> replayed = r.Take();
    // Setup and setdown are left out of the expected list because a replay does not deliver them.
    // This is an ASSERT because the loop below indexes one list by the length of the other.
    ASSERT_EQ(Kinds(replayed), Without(Kinds(seen), {Event_ListenerSetup, Event_ListenerSetdown}));
    // Identifiers come back whole, a colour material's key (its second word
    // is far above the 32-bit range) among them.
    for (size_t i = 0; i < replayed.size(); ++i) {
        // The recorded list begins with the setup event that the replay lacks, so replayed event i
        // matches recorded event i + 1.
        EXPECT_EQ(replayed[i].id, seen[i + 1].id) << i;
        // The events keep the scene they were recorded in, 5, although the listener receiving them
        // was registered for 6.
        EXPECT_EQ(replayed[i].scene, 5u);
    }
    // Returns a copy of the first event of kind k, so both lists are compared at the same point.
    const auto kind = [&](const std::vector<Event>& events, int32_t k) {
        return *std::find_if(events.begin(), events.end(), [k](const Event& e) { return e.kind == k; });
    };
    EXPECT_EQ(kind(replayed, Event_TessellationModify).tessellation.subparts[0].positions,
              kind(seen, Event_TessellationModify).tessellation.subparts[0].positions);
    EXPECT_EQ(kind(replayed, Event_TessellationModify).tessellation.subparts[0].triangles,
              kind(seen, Event_TessellationModify).tessellation.subparts[0].triangles);
    // Makes sure the recording really holds a word beyond 32 bits; without that, the equality that
    // follows would not show that large words survive.
    EXPECT_GT(kind(seen, Event_ObjectModifyMaterial).lists[0][0].second, uint64_t(INT32_MAX));
    EXPECT_EQ(kind(replayed, Event_ObjectModifyMaterial).lists, kind(seen, Event_ObjectModifyMaterial).lists);
    EXPECT_EQ(kind(replayed, Event_ObjectAdd).second, kind(seen, Event_ObjectAdd).second);
    EXPECT_EQ(kind(replayed, Event_MaterialModify).material.color[1], 0.5);
}

TEST_F(EventJournal, TheReaderTakesTagsInAnyOrderAndReadsBadNumbersAsZero)
{
    {
        // The enclosing block closes the stream, so the text has reached the file before the
        // replay opens it.
        std::ofstream journal("sketajLog.txt");
        // The records vary the layout on purpose: fields with a label before the tag and without
        // one, on lines of their own or all on the record's line. The reader has to go by the
        // bracketed number alone.
        journal << "[009]Event_ObjectRemove  ID=1 2 object removed\n"
                << "   objectID=           [048]7 4294967296\n"
                << "   sceneId=            [125]0 x5\n"
                << "[012]Event_ProxyObjectAdd\n   proxyID= [053]0 9 [999]ignored [125]0 3\n"
                << "[013]Event_ProxyObjectModify [054]0 9 [055]../outside.params\n"
                << "[021]Event_LightModify [118]0 4 [120]Point [092]1.5 2 3 [094]7\n";
    }
    { std::ofstream("../outside.params") << "secret"; }
    // These hold copies of the events, whose payload members are still plain pointers. Only the
    // kind is read from them afterwards; the payload contents are copied separately inside the
    // callback.
    std::vector<SceneEvent> kinds;
    std::vector<IdPair> ids;
    std::vector<uint64_t> scenes;
    ProxyModifyPayload proxy;
    Sketa::LightModifyArgs light;
    ASSERT_TRUE(ReplayJournal("", [&](const SceneEvent& e) {
        kinds.push_back(e);
        scenes.push_back(e.sceneId.second);
        // The kind decides the payload's type, so each cast must agree with it. The two kinds left
        // for the last branch, object remove and proxy add, both carry a single IdPair.
        if (e.kind == Event_ProxyObjectModify)
            proxy = *static_cast<const ProxyModifyPayload*>(e.payload);
        else if (e.kind == Event_LightModify)
            light = *static_cast<const Sketa::LightModifyArgs*>(e.payload);
        else
            ids.push_back(*static_cast<const IdPair*>(e.payload));
    }));
    // This file lies beside the test's folder, not in it, so TearDown would not remove it.
    fs::remove("../outside.params");
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].kind, Event_ObjectRemove);
    // 4294967296 is 2 to the power of 32, the first value that a 32-bit word cannot hold.
    EXPECT_EQ(ids[0], (IdPair{7, 4294967296})) << "identifier words are unsigned 64-bit";
    EXPECT_EQ(scenes[0], 0u) << "not a number";
    EXPECT_EQ(kinds[1].kind, Event_ProxyObjectAdd) << "tag 12 is the proxy add";
    EXPECT_EQ(ids[1], (IdPair{0, 9}));
    EXPECT_EQ(scenes[1], 3u) << "a field after an unknown tag";
    EXPECT_EQ(kinds[2].kind, Event_ProxyObjectModify);
    EXPECT_TRUE(proxy.parameters.empty()) << "side files are names in the journal folder, never paths";
    EXPECT_EQ(light.lightType, Sketa::kPoint);
    EXPECT_EQ(light.lightId, (IdPair{0, 4}));
    // std::get throws if the record holds another light type, so this also checks that the word
    // "Point" chose the alternative.
    EXPECT_EQ(std::get<Sketa::PointLight>(light.record).position[0], 1.5);
    EXPECT_EQ(std::get<Sketa::PointLight>(light.record).brightnessValue, 7.0);

    fs::remove("sketajLog.txt");
    // A missing journal is reported by the return value alone, and the callback must not run at
    // all.
    EXPECT_FALSE(ReplayJournal("", [](const SceneEvent&) { FAIL() << "no journal, no events"; }));
}

namespace {

// One event as text, with what the journal carries of it (vectors at the
// journal's four decimals, images by size and a digest of their pixels).
std::string Dump(const SceneEvent& e)
{
    // Two events count as equal when their dumps are. The fixed four decimals match the journal's
    // own precision, so a value is not reported as different for digits that were never written.
    std::ostringstream out;
    out << std::fixed << std::setprecision(4);
    const auto id = [&](const IdPair& i) { out << ' ' << i.first << ':' << i.second; };
    const auto values = [&](const double* v, int n) {
        for (int k = 0; k < n; ++k)
            out << ' ' << v[k];
    };
    const auto lists = [&](const MaterialLists& l) {
        out << " lists" << l.size();
        for (const auto& part : l) {
            out << " [";
            for (const IdPair& m : part)
                id(m);
            out << " ]";
        }
    };
    const auto image = [&](const char* name, const Sketa::Image& i) {
        // Every byte is folded in by position, so changed or swapped pixels alter the digest as
        // well as lost ones. The multiplication is meant to wrap, which is well defined for
        // unsigned integers.
        uint64_t digest = 1469598103934665603ull;
        for (uint8_t b : i.pixels)
            digest = (digest ^ b) * 1099511628211ull;
        out << ' ' << name << ' ' << i.width << 'x' << i.height << 'x' << i.channels << '#' << i.pixels.size() << '/'
            << digest;
    };
    out << "kind " << e.kind << " scene";
    id(e.sceneId);
    switch (e.kind) {
    case Event_TessellationModify: {
        const auto* t = static_cast<const TessellationPayload*>(e.payload);
        id(t->tessellationId);
        out << " volumetric " << t->isVolumetric;
        for (const TessSubpart& part : t->subparts) {
            out << "\n  part";
            for (const auto& p : part.positions)
                values(p.data(), 3);
            out << " |";
            for (const auto& n : part.normals)
                values(n.data(), 3);
            out << " | uv";
            // Only the first UV set enters the text. The second one is checked by the round-trip
            // test through the side file it is written to.
            if (!part.uvSets.empty())
                for (const auto& uv : part.uvSets[0])
                    values(uv.data(), 2);
            out << " |";
            for (const auto& t3 : part.triangles)
                out << ' ' << t3[0] << '/' << t3[1] << '/' << t3[2];
        }
        break;
    }
    case Event_ObjectAdd: {
        const auto* o = static_cast<const ObjectAddPayload*>(e.payload);
        id(o->objectId);
        id(o->tessellationId);
        break;
    }
    case Event_ObjectModifyTransform: {
        const auto* t = static_cast<const ObjectTransformPayload*>(e.payload);
        id(t->objectId);
        values(t->transform, 16);
        break;
    }
    case Event_ObjectModifyMaterial: {
        const auto* m = static_cast<const ObjectMaterialPayload*>(e.payload);
        id(m->objectId);
        lists(m->materialLists);
        break;
    }
    case Event_MaterialAdd: {
        const auto* m = static_cast<const MaterialAddPayload*>(e.payload);
        id(m->materialId);
        id(m->proxyId);
        break;
    }
    case Event_MaterialModify: {
        const auto* m = static_cast<const Sketa::MaterialModifyArgs*>(e.payload);
        id(m->materialId);
        values(m->color, 4);
        out << " repeat " << int(m->repeatHorizontal) << int(m->repeatVertical);
        image("diffuse", m->diffuseImage);
        image("mask", m->maskImage);
        image("bump", m->bumpImage);
        image("reflection", m->reflectionImage);
        values(&m->bumpAmplitude, 1);
        values(&m->reflectionAmplitude, 1);
        values(&m->reflectionRoughness, 1);
        break;
    }
    case Event_CameraModify: {
        const auto* c = static_cast<const CameraRecord*>(e.payload);
        values(c->position, 3);
        values(c->forward, 3);
        values(c->up, 3);
        values(c->viewPlane, 2);
        values(&c->viewPlaneDistance, 1);
        break;
    }
    case Event_LightModify: {
        const auto* l = static_cast<const Sketa::LightModifyArgs*>(e.payload);
        id(l->lightId);
        out << " type " << l->lightType;
        // The branch is chosen by the alternative the record holds, not by lightType, which is
        // printed on its own. A replay that set one without the other would therefore show up as a
        // difference.
        if (const auto* d = std::get_if<Sketa::DirectionalLight>(&l->record)) {
            values(d->color, 3), values(d->direction, 3), values(&d->brightnessValue, 1);
            out << ' ' << d->brightnessUnit;
        } else if (const auto* p = std::get_if<Sketa::PointLight>(&l->record)) {
            values(p->color, 3), values(p->position, 3), values(&p->brightnessValue, 1);
            out << ' ' << p->brightnessUnit;
        } else if (const auto* s = std::get_if<Sketa::SpotLight>(&l->record)) {
            values(s->color, 3), values(s->position, 3), values(s->direction, 3);
            values(&s->innerAngle, 1), values(&s->outerAngle, 1), values(&s->brightnessValue, 1);
            out << ' ' << s->brightnessUnit;
        } else if (const auto* m = std::get_if<Sketa::MeshLight>(&l->record)) {
            values(m->color, 3), id(m->tessellationId), values(m->transform.data(), 16);
            lists(m->materialLists);
            values(&m->brightnessValue, 1);
            out << ' ' << m->brightnessUnit;
        } else if (const auto* i = std::get_if<Sketa::IESLight>(&l->record)) {
            values(i->color, 3), values(i->frame.data(), 16);
            // The length goes in front because the data has line breaks in it; text cut off or
            // added at the end changes the number too.
            out << " ies " << i->iesData.size() << ':' << i->iesData;
            values(&i->brightnessValue, 1);
            out << ' ' << i->brightnessUnit;
        }
        break;
    }
    case Event_ProxyObjectModify: {
        const auto* p = static_cast<const ProxyModifyPayload*>(e.payload);
        id(p->proxyId);
        out << " blob";
        for (uint8_t b : p->parameters)
            out << ' ' << int(b);
        break;
    }
    // These must not fall to the default case: setup carries ListenerSettings and setdown a null
    // pointer, neither of which can be read as an IdPair.
    case Event_ListenerSetup:
    case Event_ListenerSetdown:
        break;
    default:
        // The remaining kinds, the block begin and end and the plain adds and removes, carry one
        // IdPair. A new kind with another payload needs a case of its own above.
        id(*static_cast<const IdPair*>(e.payload));
    }
    return out.str();
}

// Fills an image with bytes that step by 37 and wrap at 256: with seed 1, byte 7 is 1 + 259 = 260,
// stored as 4. As 37 is odd, no value repeats within 256 bytes, so in images this small each
// misplaced byte is noticeable.
Sketa::Image Pattern(int width, int height, int channels, int seed)
{
    Sketa::Image image;
    image.width = width, image.height = height, image.channels = channels;
    for (int i = 0; i < width * height * channels; ++i)
        image.pixels.push_back(static_cast<uint8_t>(seed + 37 * i));
    return image;
}

// A scene's worth of events with every side-file kind: three tessellation
// subparts (normals and two UV sets, neither, normals only), all four
// material images, every light type, a proxy blob.
struct Recording {
    std::vector<std::string> dumps;  // of the events a replay gives back
    ListenerSettings settings;
    IdPair scene{0, 3};
    IdPair changeId{0, 9};
    // 1099511627781, too large for 32 bits, so a word cut short on the way would change the
    // identifier.
    IdPair tessellationId{0, (uint64_t(1) << 40) + 5};
    TessellationPayload tessellation;
    ObjectAddPayload objectAdd{{0, 11}, {0, (uint64_t(1) << 40) + 5}};
    // The numbers in this recording can be written exactly with four decimals, so the journal's
    // rounding does not alter them.
    ObjectTransformPayload transform{{0, 11}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5, -2.25, 3, 1}};
    // Two lists, the second of them empty, which has to come back as an empty list and not vanish.
    // The word with its top bit set is beyond the signed 64-bit range.
    ObjectMaterialPayload materials{{0, 11}, {{{0, 7}, {0, (uint64_t(1) << 63) + 1}}, {}}};
    MaterialAddPayload materialAdd{{0, 7}, "", {}};
    Sketa::MaterialModifyArgs material;
    CameraRecord camera{{1, 2, 3}, {0, 0, -1}, {0, 1, 0}, {0.5, 0.25}, 0.125};
    std::vector<Sketa::LightModifyArgs> lights;
    // Byte 0, the line feed 10, the space 32 and 255 are values that text handling could stop at,
    // change or skip, so they show whether the blob is kept as raw bytes.
    ProxyModifyPayload proxy{{0, 21}, {0, 1, 2, 255, 10, 32}};
    IdPair lightId{0, 31}, proxyId{0, 21}, objectId{0, 11};

    Recording()
    {
        TessSubpart full;
        full.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5}};
        full.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        full.uvSets = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0.5, 0.5}, {0.25, 0.75}, {0, 0}, {1, 1}}};
        full.triangles = {{0, 1, 2}, {2, 1, 3}};
        TessSubpart bare;
        bare.positions = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
        bare.triangles = {{0, 1, 2}};
        // Starts as a copy of the subpart before it and replaces positions and triangles, so what
        // stays from the copy is the absence of UV sets.
        TessSubpart normalsOnly = bare;
        normalsOnly.positions = {{-1, 0, 0}, {-2, 0, 0}, {-1, -1, 0}, {-2, -1, 0}, {-3, 0, 0}};
        normalsOnly.normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
        normalsOnly.triangles = {{0, 1, 2}, {1, 3, 2}, {1, 4, 3}};
        tessellation.tessellationId = tessellationId;
        tessellation.subparts = {full, bare, normalsOnly};
        tessellation.isVolumetric = false;

        material.materialId = IdPair{0, 7};
        material.color[0] = 0.25, material.color[1] = 0.5, material.color[2] = 0.75, material.color[3] = 1;
        material.repeatHorizontal = 1;
        // The four images differ in shape and seed, so files or fields swapped between them would
        // be caught. Mask and bump both have 4 bytes, yet one is 2x2 and the other 4x1.
        material.diffuseImage = Pattern(3, 2, 3, 1);
        material.maskImage = Pattern(2, 2, 1, 2);
        material.bumpImage = Pattern(4, 1, 1, 3);
        material.reflectionImage = Pattern(2, 3, 4, 4);
        material.bumpAmplitude = 0.5, material.reflectionAmplitude = 0.25, material.reflectionRoughness = 0.125;

        // One object is reused for the five lights; push_back stores a copy each time. Type and
        // record are separate fields and have to be changed together. Brightness and unit differ
        // from light to light, so a mix-up is visible.
        Sketa::LightModifyArgs light;
        light.lightId = lightId;
        light.lightType = Sketa::kDirectional;
        light.record = Sketa::DirectionalLight{{0, 0, -1}, {1, 0.5, 0.25}, 100, 2};
        lights.push_back(light);
        light.lightType = Sketa::kPoint;
        light.record = Sketa::PointLight{{1, 2, 3}, {0.5, 0.5, 0.5}, 40, 1};
        lights.push_back(light);
        light.lightType = Sketa::kSpot;
        light.record = Sketa::SpotLight{{1, 2, 3}, {0, 1, 0}, {1, 1, 1}, 15, 30, 250, 3};
        lights.push_back(light);
        light.lightType = Sketa::kMesh;
        light.record = Sketa::MeshLight{{0.25, 0.25, 1}, tessellationId,
                                        Matrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}, {{{0, 7}}}, 60, 4};
        lights.push_back(light);
        light.lightType = Sketa::kIES;
        light.record = Sketa::IESLight{{1, 0.75, 0.5}, Matrix4{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1},
                                       "IESNA:LM-63-2002\nTILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n", 1200, 5};
        // The IES light has to stay fifth: the round-trip test fetches its data as lights[4].
        lights.push_back(light);
    }

    // Every event, in order, through `step`.
    template <typename Step>
    void Play(Step step)
    {
        // The event only points to the payload, which is a member of this object, so the Recording
        // has to outlive any use of it.
        const auto event = [&](int32_t kind, const void* payload) { step(SceneEvent{kind, scene, 0, payload}); };
        event(Event_ListenerSetup, &settings);
        event(Event_ChangeBlockBegin, &changeId);
        event(Event_TessellationAdd, &tessellationId);
        event(Event_TessellationModify, &tessellation);
        event(Event_MaterialAdd, &materialAdd);
        event(Event_MaterialModify, &material);
        event(Event_ObjectAdd, &objectAdd);
        event(Event_ObjectModifyTransform, &transform);
        event(Event_ObjectModifyMaterial, &materials);
        event(Event_CameraModify, &camera);
        event(Event_LightAdd, &lightId);
        // All five light types go out under the same light identifier, between one add and one
        // remove.
        for (const Sketa::LightModifyArgs& light : lights)
            event(Event_LightModify, &light);
        event(Event_LightRemove, &lightId);
        event(Event_ProxyObjectAdd, &proxyId);
        event(Event_ProxyObjectModify, &proxy);
        event(Event_ProxyObjectRemove, &proxyId);
        event(Event_ObjectRemove, &objectId);
        // Passes the address of the identifier inside the add payload, because a remove event is
        // read as a lone IdPair.
        event(Event_MaterialRemove, &materialAdd.materialId);
        event(Event_TessellationRemove, &tessellationId);
        event(Event_ChangeBlockEnd, &changeId);
        event(Event_ListenerSetdown, nullptr);
    }
};

// The first line of a tool's output that starts with `label`, after it.
std::string Reported(const std::string& output, const std::string& label)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can only match at the start of the line, which makes
        // this a prefix test.
        if (line.rfind(label, 0) == 0) {
            line.erase(0, label.size());
            // "Vertices:   4" leaves "4". If nothing but spaces follows the label, the search
            // finds no position and the erase empties the line.
            line.erase(0, line.find_first_not_of(' '));
            return line;
        }
    }
    // An empty result means that no line had the label, which is also what happens when the tool
    // could not run.
    return {};
}

std::string RunTool(const std::string& command)
{
    std::string output;
    // The command goes through a shell, which is why callers quote their paths. Error output is
    // merged in, so a missing tool's message appears in the failure text. The exit status is not
    // looked at.
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        // Each round reads at most 511 characters; a longer line arrives in pieces that are joined
        // again here.
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// Returns every match in journal order, repeats included. Callers pair the names by index with the
// subparts or images that were recorded.
std::vector<std::string> Names(const std::string& journal, const std::string& pattern)
{
    std::vector<std::string> names;
    // Needs to be a named object, because the iterator keeps a pointer to the regex while it runs.
    const std::regex name(pattern);
    for (auto it = std::sregex_iterator(journal.begin(), journal.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[0]);
    return names;
}

}  // namespace

TEST_F(EventJournal, EverySideFileKindIsWrittenReadableByOtherToolsAndReplayedToTheSameEvents)
{
    const std::string folder = (fFolder / "journal").string();  // no trailing separator
    fs::create_directories(folder);
    Recording recording;
    std::vector<std::string> recorded;
    recording.Play([&](const SceneEvent& e) {
        JournalEvent(e, folder);
        // Setup and setdown are still journaled but not kept for the comparison, since a replay
        // does not give them back.
        if (e.kind != Event_ListenerSetup && e.kind != Event_ListenerSetdown)
            recorded.push_back(Dump(e));
    });
    EXPECT_FALSE(fs::exists("sketajLog.txt")) << "the journal goes to its folder";
    const std::string journal = Read(folder + "/sketajLog.txt");
    ASSERT_FALSE(journal.empty());

    // Tessellations: one OBJ per subpart, read by assimp with their counts.
    const std::vector<std::string> objs = Names(journal, "sketajTess\\d{3}\\.obj");
    ASSERT_EQ(objs.size(), 3u);
    for (size_t i = 0; i < objs.size(); ++i) {
        const TessSubpart& part = recording.tessellation.subparts[i];
        const std::string info = RunTool("assimp info '" + folder + "/" + objs[i] + "'");
        // The counts can agree because every position is used by some triangle and no two
        // positions in a subpart are alike: 4, 3 and 5 vertices, with 2, 1 and 3 faces.
        EXPECT_EQ(Reported(info, "Vertices:"), std::to_string(part.positions.size())) << objs[i] << "\n" << info;
        EXPECT_EQ(Reported(info, "Faces:"), std::to_string(part.triangles.size())) << objs[i];
    }
    EXPECT_NE(Read(folder + "/" + objs[1]).find("#numTriangles 1\nf 1 2 3 \n"), std::string::npos)
        << "a subpart without normals and UVs names its corners alone";
    // The second UV set of the first subpart, beside its OBJ.
    const std::string counter = std::to_string(std::stoul(objs[0].substr(10, 3)));
    // This name uses the OBJ's number without leading zeros: "sketajTess" is 10 characters long,
    // the three digits after it are cut out, and "007" becomes "7". Sets are counted from 0, so
    // the second is uvSet1.
    EXPECT_EQ(Read(folder + "/sketajTess" + counter + "uvSet1.txt"),
              "#numUVs 4\n0.5000 0.5000\n0.2500 0.7500\n0.0000 0.0000\n1.0000 1.0000\n");

    // Images: one PNG each, numbered in turn, read by PIL and pngcheck at their size.
    const std::vector<std::string> pngs = Names(journal, "sketaj(Diffuse|Mask|Bump|Reflect)\\d{3}\\.png");
    ASSERT_EQ(pngs.size(), 4u);
    // Same order as the names appear in the journal, so that images[i] belongs to pngs[i].
    const Sketa::Image* images[] = {&recording.material.diffuseImage, &recording.material.maskImage,
                                    &recording.material.bumpImage, &recording.material.reflectionImage};
    for (size_t i = 0; i < pngs.size(); ++i) {
        const std::string path = folder + "/" + pngs[i];
        // PIL reads only the header when opening a file; load() makes it decode the pixels, so
        // damaged image data fails here too. The number of bands stands for the channels.
        const std::string pil = RunTool("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                    "im.load(); print('size', im.size[0], im.size[1], len(im.getbands()))\" '" +
                                    path + "'");
        EXPECT_EQ(Reported(pil, "size"), std::to_string(images[i]->width) + " " + std::to_string(images[i]->height) +
                                             " " + std::to_string(images[i]->channels))
            << pngs[i] << "\n" << pil;
        const std::string check = RunTool("pngcheck '" + path + "'");
        EXPECT_NE(check.find("OK: "), std::string::npos) << check;
        EXPECT_NE(check.find("(" + std::to_string(images[i]->width) + "x" + std::to_string(images[i]->height)),
                  std::string::npos)
            << check;
    }
    // The last 7 characters are three digits and ".png", so counting from the end works for
    // "Diffuse" and "Bump" alike.
    const auto number = [](const std::string& name) { return std::stoi(name.substr(name.size() - 7, 3)); };
    EXPECT_EQ(number(pngs[1]), number(pngs[0]) + 1);
    EXPECT_EQ(number(pngs[3]), number(pngs[0]) + 3);

    // Raw side files hold the bytes as they were.
    const std::vector<std::string> ies = Names(journal, "sketajIES\\d{3}\\.ies");
    ASSERT_EQ(ies.size(), 1u);
    EXPECT_EQ(Read(folder + "/" + ies[0]), std::get<Sketa::IESLight>(recording.lights[4].record).iesData);
    const std::vector<std::string> params = Names(journal, "sketajProxy\\d{3}\\.params");
    ASSERT_EQ(params.size(), 1u);
    const std::string blob = Read(folder + "/" + params[0]);
    // The conversion to uint8_t matters where char is signed: there the byte 255 is read as -1 and
    // becomes 255 again.
    EXPECT_EQ(std::vector<uint8_t>(blob.begin(), blob.end()), recording.proxy.parameters);

    // The replay gives back the same events, in order.
    std::vector<std::string> replayed;
    ASSERT_TRUE(ReplayJournal(folder, [&](const SceneEvent& e) { replayed.push_back(Dump(e)); }));
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(replayed[i], recorded[i]) << i;
}

TEST_F(EventJournal, TheEngineJournalsToAndReplaysFromItsFolderSetting)
{
    HostScene host;
    Listener a, r;
    SyncEngine engine;
    engine.Initialize(new FakeServices(&host));
    EXPECT_EQ(engine.JournalFolder(), "") << "the current directory by default";
    const fs::path folder = fFolder / "elsewhere";
    fs::create_directories(folder);
    // Given with a trailing separator here, while the test before passes the folder without one;
    // both forms have to work.
    engine.SetJournalFolder(folder.string() + "/");
    EXPECT_EQ(engine.Debug("sketaLog a", nullptr), "ok");
    engine.AddEventListener("a", a.Callback(), 5);
    engine.AddEventListener("r", r.Callback(), 6);
    host.Put(Box(100, 5));
    engine.SyncObject(host.Provider(100).get());
    engine.ProcessChanges();
    engine.WaitForCompletion();
    engine.RemoveEventListener("a", 5);
    const std::vector<Event> seen = a.Take();
    // The current directory is the parent of the chosen folder, so a journal that ignored the
    // setting would turn up here.
    EXPECT_FALSE(fs::exists("sketajLog.txt"));
    ASSERT_TRUE(fs::exists(folder / "sketajLog.txt"));
    const std::string journal = Read((folder / "sketajLog.txt").string());
    for (const std::string& obj : Names(journal, "sketajTess\\d{3}\\.obj"))
        EXPECT_TRUE(fs::exists(folder / obj)) << obj;
    // Without this, the loop above would also pass if the journal named no OBJ at all.
    EXPECT_FALSE(Names(journal, "sketajTess\\d{3}\\.obj").empty());

    // Replayed from the folder, not from the current directory (which holds
    // another journal).
    { std::ofstream("sketajLog.txt") << "[016]Event_MaterialRemove [059]0 1\n"; }
    r.Take();
    const std::map<std::string, std::string> table{{"renderPluginCallback", "r"}};
    EXPECT_EQ(engine.Debug("sketaReplay", &table), "ok");
    // The other journal holds a single material remove, so reading the wrong file would give a
    // different list of kinds.
    EXPECT_EQ(Kinds(r.Take()), Without(Kinds(seen), {Event_ListenerSetup, Event_ListenerSetdown}));
    engine.Deinitialize();
}

TEST_F(EventJournal, TheReplayTakesOnlyPlainNamesBoundedCountsAndImagesOfAllowedSize)
{
    // A PNG whose header claims more pixels than a replay decodes, and a good one.
    const std::vector<uint8_t> pixels(4 * 3, 200);
    // The last argument is the length of a row in bytes: 2 pixels of 3 channels make 6.
    ASSERT_TRUE(stbi_write_png("small.png", 2, 2, 3, pixels.data(), 6));
    ASSERT_TRUE(stbi_write_png("large.png", 2, 2, 3, pixels.data(), 6));
    {
        // Opened for reading and writing so that the bytes are replaced in place; output mode
        // alone would empty the file first.
        std::fstream png("large.png", std::ios::in | std::ios::out | std::ios::binary);
        png.seekp(16);  // the header's width, big-endian
        const unsigned char width[4] = {0, 0, 0x4E, 0x20};  // 20000
        png.write(reinterpret_cast<const char*>(width), 4);
    }
    // One pixel too wide, though small in bytes.
    const std::vector<uint8_t> row(kMaxReplayImageSide + 1, 7);
    ASSERT_TRUE(stbi_write_png("wide.png", kMaxReplayImageSide + 1, 1, 1, row.data(), kMaxReplayImageSide + 1));
    // Exactly at the limit, using all but the last byte of the same row. Together with the file
    // before it, this pins the limit from both sides.
    ASSERT_TRUE(stbi_write_png("edge.png", kMaxReplayImageSide, 1, 1, row.data(), kMaxReplayImageSide));
    fs::create_directories("inner");
    { std::ofstream("inner/p.params") << "inside"; }
    { std::ofstream("a..b.params") << "dots"; }
    { std::ofstream("plain.params") << "plain"; }
    { std::ofstream("bad.obj") << "#numPositions 2\nv 0 0 0\nv 1 0 0\n#numTriangles 3\nf 1 2 2\nf 0 1 2\nf 1 2 3\nf 1 x 2\n"; }
    {
        std::ofstream journal("sketajLog.txt");
        // The first record puts four image names in one material: a good file, the one with the
        // altered header, an absolute path and a "./" path. One refused image must not cost the
        // record its others.
        journal << "[017]Event_MaterialModify [060]0 1 [064]2 [065]2 [066]3 [067]small.png [068]1 [069]1 [070]3 "
                   "[071]large.png [075]/tmp/small.png [080]./small.png\n"
                << "[017]Event_MaterialModify [060]0 2 [067]wide.png [071]edge.png\n"
                << "[013]Event_ProxyObjectModify [054]0 1 [055]inner/p.params\n"
                << "[013]Event_ProxyObjectModify [054]0 2 [055]a..b.params\n"
                << "[013]Event_ProxyObjectModify [054]0 3 [055]plain.params\n"
                << "[013]Event_ProxyObjectModify [054]0 4 [055]" << fFolder.string() << "/plain.params\n"
                << "[007]Event_TessellationModify [041]0 1 [042]2000000000 [043]bad.obj ../bad.obj\n"
                << "[011]Event_ObjectModifyMaterial [051]0 1 [052]1000000000 1000000000 1 2\n"
                << "[009]Event_ObjectRemove [048]18446744073709551615 18446744073709551616\n"
                << "[009]Event_ObjectRemove [048]-1 +5\n";
    }
    std::vector<Sketa::MaterialModifyArgs> materials;
    std::vector<ProxyModifyPayload> proxies;
    std::vector<TessellationPayload> tessellations;
    std::vector<MaterialLists> lists;
    std::vector<IdPair> removed;
    // The payloads are copied inside the callback, sorted by kind, and checked after the replay
    // has ended.
    ASSERT_TRUE(ReplayJournal("", [&](const SceneEvent& e) {
        if (e.kind == Event_MaterialModify)
            materials.push_back(*static_cast<const Sketa::MaterialModifyArgs*>(e.payload));
        else if (e.kind == Event_ProxyObjectModify)
            proxies.push_back(*static_cast<const ProxyModifyPayload*>(e.payload));
        else if (e.kind == Event_TessellationModify)
            tessellations.push_back(*static_cast<const TessellationPayload*>(e.payload));
        else if (e.kind == Event_ObjectModifyMaterial)
            lists.push_back(static_cast<const ObjectMaterialPayload*>(e.payload)->materialLists);
        else if (e.kind == Event_ObjectRemove)
            removed.push_back(*static_cast<const IdPair*>(e.payload));
    }));
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_FALSE(materials[1].diffuseImage.Present()) << "wider than a replay decodes";
    EXPECT_EQ(materials[1].maskImage.width, kMaxReplayImageSide) << "the widest a replay decodes";
    EXPECT_EQ(materials[0].diffuseImage.width, 2);
    EXPECT_EQ(materials[0].diffuseImage.pixels.size(), 12u);
    EXPECT_FALSE(materials[0].maskImage.Present()) << "20,000 pixels wide is more than a replay decodes";
    EXPECT_FALSE(materials[0].bumpImage.Present()) << "a path, not a name";
    EXPECT_FALSE(materials[0].reflectionImage.Present()) << "a path, not a name";

    ASSERT_EQ(proxies.size(), 4u);
    EXPECT_TRUE(proxies[0].parameters.empty()) << "a separator";
    EXPECT_TRUE(proxies[1].parameters.empty()) << "\"..\" anywhere in the name";
    EXPECT_EQ(std::string(proxies[2].parameters.begin(), proxies[2].parameters.end()), "plain");
    EXPECT_TRUE(proxies[3].parameters.empty()) << "an absolute path";

    ASSERT_EQ(tessellations.size(), 1u);
    // The count is bounded by the text that follows it (an element takes two
    // characters at least), not taken as it stands.
    const size_t text = fs::file_size("sketajLog.txt");
    // The length of the whole file is more than the text that follows the count, so this bound is
    // loose, yet it lies far below the 2000000000 in the journal.
    EXPECT_LE(tessellations[0].subparts.size(), text / 2);
    // At least the two names listed must be there, since the checks below index both.
    ASSERT_GE(tessellations[0].subparts.size(), 2u);
    // With two positions, a corner may be 1 or 2, and indices are stored from 0: "1 2 2" becomes
    // 0, 1, 1. In the other faces 0 and x name no position and 3 is past the end, so each of them
    // is dropped whole.
    EXPECT_EQ(tessellations[0].subparts[0].positions.size(), 2u);
    // Corners must name a position: only "1 2 2" is kept.
    EXPECT_EQ(tessellations[0].subparts[0].triangles, (std::vector<std::array<uint32_t, 3>>{{0, 1, 1}}));
    EXPECT_TRUE(tessellations[0].subparts[1].positions.empty()) << "../bad.obj is not read";

    ASSERT_EQ(lists.size(), 1u);
    EXPECT_LE(lists[0].size(), text / 2);
    // The journal gives 1000000000 both for the number of lists and for the length of the first
    // one, so the identifiers are added up over all lists to check the inner count as well.
    size_t ids = 0;
    for (const auto& part : lists[0])
        ids += part.size();
    EXPECT_LE(ids, text / 2);

    ASSERT_EQ(removed.size(), 2u);
    // 18446744073709551615 is the largest unsigned 64-bit value. The word after it is one more and
    // becomes 0, neither wrapped around nor held at the maximum.
    EXPECT_EQ(removed[0], (IdPair{UINT64_MAX, 0})) << "the largest word reads whole, one beyond it as 0";
    // C's strtoull accepts signs and would turn "-1" into the largest value; here "-1" and "+5"
    // both have to read as 0.
    EXPECT_EQ(removed[1], (IdPair{0, 0})) << "signs are not identifier words";
}
