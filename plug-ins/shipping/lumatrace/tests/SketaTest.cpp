// The graphics-sync scene store and front end without a host: operations
// into records (defaults, colours, changed flags), the dump's text and OBJ
// files (read back by assimp), subscriber names, render-settings replies,
// and a reader that waits for an update open on another thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "graphicssync/SketaFrontEnd.h"
#include "graphicssync/SketaStore.h"
#include "ScratchFolder.h"

namespace {

using namespace Lumatrace;
namespace fs = std::filesystem;

const SketaId kScene{0, 7};

Sketa::Operation Op(int32_t kind, void* payload = nullptr, void* extra = nullptr, SketaId scene = kScene) {
  Sketa::Operation op;
  op.kind = kind;
  op.scene = scene;
  op.payload = payload;
  op.extra = extra;
  return op;
}

void Record(SketaSceneStore& store, int32_t kind, void* payload = nullptr, void* extra = nullptr) {
  Sketa::Operation op = Op(kind, payload, extra);
  store.RecordOperation(op);
}

std::string ReadText(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

fs::path Folder(const char* name) {
  static const ScratchFolder scratch("lumatrace_sketa_");
  const fs::path dir = scratch.Path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(SketaStore, OperationsFillRecordsWithTheirDefaults) {
  SketaSceneStore store;
  EXPECT_FALSE(store.TestChanged(kScene, false));  // never seen: no flag added
  SketaTransformPayload transform;
  transform.id = {0, 5};
  transform.transform[3] = 42;
  Record(store, kSetObjectTransform, &transform);  // before the object is added
  SketaAddObjectPayload add{{0, 5}, {1, 9}};
  Record(store, kAddObject, &add);
  SketaModifyMaterialPayload colour{{3, 1}, 1.0, 0.5, 0.0, 0, 0, 1};
  Record(store, kModifyMaterial, &colour);
  SketaIdPayload plain{{3, 2}};
  Record(store, kAddMaterial, &plain);
  SketaObjectDescription description;
  description.tessellationID = {1, 4};
  description.transform[0] = 2;
  SketaModifyObjectPayload modify{{0, 6}, 2, &description};
  Record(store, kModifyObject, &modify);  // type 2: nothing
  SketaScene* scene = nullptr;
  ASSERT_TRUE(store.AcquireScene(kScene, &scene));
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->objects.size(), 1u);
  const SketaObject& o = scene->objects.at({0, 5});
  EXPECT_EQ(o.objectID.second, 5u);
  EXPECT_EQ(o.tessellationID.first, 1u);
  EXPECT_EQ(o.transform[3], 42);
  EXPECT_EQ(o.transform[15], 1);
  const SketaMaterial& m = scene->materials.at({3, 1});
  EXPECT_EQ(m.color[0], 255);
  EXPECT_EQ(m.color[1], 127);
  EXPECT_EQ(m.color[2], 0);
  EXPECT_EQ(m.repeatHorizontal, 0);
  EXPECT_EQ(m.repeatVertical, 1);
  const SketaMaterialData& d = scene->materials.at({3, 2}).data;
  EXPECT_EQ(d.matrix[0], 1);
  EXPECT_EQ(d.matrix[4], 1);
  EXPECT_EQ(d.value128, 1.0);
  EXPECT_EQ(d.value144, 1000.0);
  EXPECT_EQ(d.bytes152[1], 1);
  EXPECT_EQ(d.bytes152[2], 1);
  EXPECT_TRUE(d.text.IsEmpty());
  store.ReleaseScene(kScene);
  // A type-3 description sets the object from it.
  modify.descriptionType = 3;
  Record(store, kModifyObject, &modify);
  EXPECT_EQ(scene->objects.at({0, 6}).tessellationID.second, 4u);
  EXPECT_EQ(scene->objects.at({0, 6}).transform[0], 2);
}

TEST(SketaStore, ChangedFlagsFollowTheGeometryKinds) {
  SketaSceneStore store;
  SketaIdPayload id{{0, 1}};
  Record(store, kAddMaterial, &id);  // materials do not change the geometry
  EXPECT_FALSE(store.TestChanged(kScene, false));
  Record(store, kDeleteObject, &id);  // an absent object in an absent scene: scene added, flag set
  SketaScene* scene = nullptr;
  EXPECT_TRUE(store.AcquireScene(kScene, &scene));
  EXPECT_TRUE(store.TestChanged(kScene, false));
  EXPECT_TRUE(store.TestChanged(kScene, true));
  EXPECT_FALSE(store.TestChanged(kScene, false));
  Record(store, kAddTessellation, &id);
  SketaRenderSettingsReply reply;
  Record(store, kQueryRenderSettings, &reply);
  EXPECT_FALSE(store.TestChanged(kScene, false));
  // A type other than 3 adds nothing at all.
  SketaSceneStore other;
  SketaObjectDescription description;
  SketaModifyObjectPayload modify{{0, 6}, 1, &description};
  Record(other, kModifyObject, &modify);
  EXPECT_FALSE(other.AcquireScene(kScene, &scene));
}

TEST(SketaStore, DumpWritesTheSummaryHereAndOneObjPerPartAfterTheFoldersText) {
  SketaSceneStore store;
  SketaIdPayload tess{{1, 23}};
  Record(store, kAddTessellation, &tess);
  SketaTessellationPart part;
  part.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.25}};
  part.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  part.triangles = {{0, 1, 2}};
  SketaTessellationPart uvPart = part;
  uvPart.normals.clear();
  uvPart.uvSets = {{}, {{0.5, 0.25}, {1, 1}, {0, 0}}};
  SketaTessellationPartsPayload parts{{1, 23}, {part, uvPart}, 1};
  Record(store, kSetTessellationParts, &parts);
  SketaIdPayload empty{{2, 0}};
  Record(store, kAddTessellation, &empty);  // no parts, still listed
  SketaAddObjectPayload object{{12, 3}, {1, 23}};
  Record(store, kAddObject, &object);
  SketaScene* scene = nullptr;
  ASSERT_TRUE(store.AcquireScene(kScene, &scene));
  const fs::path dir = Folder("dump"), here = Folder("here");
  // The summary goes to the current directory, the part files after the
  // folder's text.
  const fs::path before = fs::current_path();
  fs::current_path(here);
  store.DumpScene(scene, TXString((dir.string() + "/").c_str()));
  // Without a trailing separator the names run on from the last component.
  store.DumpScene(scene, TXString((dir / "run").string().c_str()));
  fs::current_path(before);
  store.ReleaseScene(kScene);
  EXPECT_TRUE(fs::exists(dir / "runzr_sketa_scene_tess000.obj"));
  EXPECT_TRUE(fs::exists(dir / "runzr_sketa_scene_tess1uvSet1.txt"));
  EXPECT_FALSE(fs::exists(dir / "zr_sketa_scene_data.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(here), fs::directory_iterator()), 1);
  EXPECT_EQ(ReadText(here / "zr_sketa_scene_data.txt"),
            "scene id=7\n"
            "tessellation data....\n"
            " tessellationID=123\n"
            " tessellationID=20\n"
            "material data....\n"
            "object data....\n"
            " objectID=123\n"
            " tessellationID=123\n"
            " materialIDs= transform values=1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 \n");
  EXPECT_EQ(ReadText(dir / "zr_sketa_scene_tess000.obj"),
            "#numPositions 3\nv 0.0000 0.0000 0.0000\nv 1.0000 0.0000 0.0000\nv 0.0000 1.0000 0.2500\n\n"
            "#numNormals 3\nvn 0.0000 0.0000 1.0000\nvn 0.0000 0.0000 1.0000\nvn 0.0000 0.0000 1.0000\n\n\n"
            "#numTriangles 1\nf 1//1 2//2 3//3 \n");
  // The second part: an empty first UV set, slash faces, one extra set file.
  EXPECT_EQ(ReadText(dir / "zr_sketa_scene_tess001.obj"),
            "#numPositions 3\nv 0.0000 0.0000 0.0000\nv 1.0000 0.0000 0.0000\nv 0.0000 1.0000 0.2500\n\n"
            "#numNormals 0\n\n#numUVs 0\n\n#numTriangles 1\nf 1/1 2/2 3/3 \n");
  EXPECT_EQ(ReadText(dir / "zr_sketa_scene_tess1uvSet1.txt"), "#numUVs 3\n0.5000 0.2500\n1.0000 1.0000\n0.0000 0.0000\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);
  // assimp reads the first part as one triangle of three vertices.
  FILE* p = ::popen(("assimp info " + (dir / "zr_sketa_scene_tess000.obj").string() + " 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string info;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) info += buf;
  ::pclose(p);
  EXPECT_NE(info.find("Faces:              1"), std::string::npos) << info;
  EXPECT_NE(info.find("Vertices:           3"), std::string::npos) << info;

  // A null scene writes nothing.
  const fs::path none = Folder("none");
  store.DumpScene(nullptr, TXString((none.string() + "/").c_str()));
  EXPECT_TRUE(fs::is_empty(none));
}

TEST(SketaStore, AReaderWaitsForAnUpdateOpenOnTheDeliveringThread) {
  SketaSceneStore store;
  SketaIdPayload tess{{1, 1}};
  std::atomic<bool> open{false}, ended{false};
  std::thread delivery([&] {
    Record(store, kBeginUpdate);
    Record(store, kAddTessellation, &tess);
    open = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ended = true;
    Record(store, kEndUpdate);
  });
  while (!open) std::this_thread::yield();
  SketaScene* scene = nullptr;
  ASSERT_TRUE(store.AcquireScene(kScene, &scene));
  EXPECT_TRUE(ended.load());
  EXPECT_EQ(scene->tessellations.size(), 1u);
  store.ReleaseScene(kScene);
  delivery.join();
  // Removing the scene while no one holds it frees it; the flag stays.
  store.RemoveScene(kScene);
  EXPECT_FALSE(store.AcquireScene(kScene, &scene));
  EXPECT_TRUE(store.TestChanged(kScene, false));
}

// Each side lets go only of its own hold: a release after an acquire that
// held nothing keeps an update opened meanwhile, and an unmatched end of
// update keeps a reader's hold.
TEST(SketaStore, ReleaseAndEndOfUpdateLetGoOnlyOfTheirOwnHold) {
  SketaSceneStore store;
  SketaIdPayload tess{{1, 1}};
  Record(store, kAddTessellation, &tess);
  SketaScene* scene = nullptr;
  ASSERT_TRUE(store.AcquireScene(kScene, &scene));  // no update yet: holds nothing
  std::atomic<bool> open{false}, ended{false};
  std::thread delivery([&] {
    Record(store, kBeginUpdate);
    open = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ended = true;
    Record(store, kEndUpdate);
  });
  while (!open) std::this_thread::yield();
  store.ReleaseScene(kScene);
  ASSERT_TRUE(store.AcquireScene(kScene, &scene));
  EXPECT_TRUE(ended.load());
  delivery.join();

  // The reader holds the scene now; a stray end of update does not free it.
  std::atomic<bool> began{false};
  std::thread stray([&] {
    Record(store, kEndUpdate);
    Record(store, kBeginUpdate);
    began = true;
    Record(store, kEndUpdate);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(began.load());
  store.ReleaseScene(kScene);
  stray.join();
  EXPECT_TRUE(began.load());
}

TEST(SketaFrontEnd, NamesRepliesAndFlags) {
  EXPECT_EQ(SketaSubscriberName({0, 0}).GetStdString(), "Zenrender0");
  EXPECT_EQ(SketaSubscriberName({5, 42}).GetStdString(), "Zenrender42");
  EXPECT_EQ(SketaSubscriberName({0, UINT64_MAX}).GetStdString(), "Zenrender18446744073709551615");
  CSketaZenrender front;
  // Without a host there is no sync service: not registered, mode and options kept.
  SketaSyncOptions options;
  options.values[8] = 77;
  EXPECT_EQ(front.StartSync(kScene, -3, &options), 1);
  EXPECT_FALSE(front.IsSyncing(kScene));
  EXPECT_TRUE(front.IsRenderMode(kScene, -3));
  EXPECT_EQ(front.StopSync(kScene), 0);  // never registered: nothing changes
  SketaRenderSettingsReply reply;
  reply.renderMode = 99;
  reply.byte4 = 4, reply.byte5 = 5, reply.byte6 = 6;
  Sketa::Operation query = Op(kQueryRenderSettings, &reply);
  front.OnOperation(query);
  EXPECT_EQ(reply.renderMode, 99);  // a negative mode leaves the field
  EXPECT_EQ(reply.byte4, 4);
  EXPECT_EQ(reply.byte5, 0);
  EXPECT_EQ(reply.byte6, 0);
  EXPECT_EQ(reply.value8, 10);
  ASSERT_NE(reply.options, nullptr);
  EXPECT_EQ(reply.options->values[8], 77);
  // A scene never asked about answers false and gets no entry; a query
  // for it writes mode 0 and a zero-filled options block.
  const SketaId other{0, 8};
  EXPECT_FALSE(front.IsSceneComplete(other));
  EXPECT_FALSE(front.IsRenderMode(other, 0));
  SketaRenderSettingsReply fresh;
  fresh.renderMode = 5;
  Sketa::Operation query8 = Op(kQueryRenderSettings, &fresh, nullptr, other);
  front.OnOperation(query8);
  EXPECT_EQ(fresh.renderMode, 0);
  EXPECT_TRUE(front.IsRenderMode(other, 0));
  EXPECT_EQ(fresh.options->values[0], 0);
  // Complete flags and removal.
  SketaIdPayload tess{{1, 1}};
  for (Sketa::Operation op : {Op(kBeginUpdate), Op(kAddTessellation, &tess)}) front.OnOperation(op);
  EXPECT_FALSE(front.IsSceneComplete(kScene));
  Sketa::Operation end = Op(kEndUpdate);
  front.OnOperation(end);
  EXPECT_TRUE(front.IsSceneComplete(kScene));
  Sketa::Operation remove = Op(kRemoveScene);
  front.OnOperation(remove);
  SketaScene* scene = nullptr;
  EXPECT_FALSE(front.Store().AcquireScene(kScene, &scene));
  EXPECT_FALSE(front.IsRenderMode(kScene, -3));
  // A removal for a scene that saw no update keeps its state.
  Sketa::Operation remove8 = Op(kRemoveScene, nullptr, nullptr, other);
  front.OnOperation(remove8);
  EXPECT_TRUE(front.IsRenderMode(other, 0));
}

}  // namespace
