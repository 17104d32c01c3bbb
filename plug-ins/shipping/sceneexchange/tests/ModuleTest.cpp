// The real sceneexchange.so loaded through the host stand-in: its entry
// protocol, the exchange object's version and options, and the `ydhost run`
// commands that export the host's document and import it back.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneFixture.h"
#include "common/ISceneexchange.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace {

namespace fs = std::filesystem;
using namespace Quorv;

std::vector<std::pair<std::string, std::string>> NamesAndComments(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  unzFile z = unzOpen64(path.c_str());
  if (!z) return out;
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    unz_file_info64 info{};
    char name[256], comment[256];
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, comment, sizeof comment);
    out.emplace_back(name, comment);
  }
  unzClose(z);
  return out;
}

std::string Entry(const std::string& path, const std::string& wanted) {
  std::string data;
  unzFile z = unzOpen64(path.c_str());
  if (z && unzLocateFile(z, wanted.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
    char buffer[4096];
    for (int n; (n = unzReadCurrentFile(z, buffer, sizeof buffer)) > 0;) data.append(buffer, size_t(n));
    unzCloseCurrentFile(z);
  }
  if (z) unzClose(z);
  return data;
}

class Module : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/sceneexchange.so", &error);
    ASSERT_NE(module, nullptr) << error;
    folder = (fs::path(YD_BINARY_DIR) / "sceneexchange-module" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name())
                 .string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    folder += "/";
  }
  void TearDown() override {
    host->UnloadAll();
    EXPECT_TRUE(violations.empty()) << violations.front();
  }
  // A new exchange object straight from the entry (count 0, as the module makes it).
  ISceneexchange* Create() {
    IYDUnknown* object = nullptr;
    EXPECT_EQ(host->Entry(module, -4, kSceneexchangeClassID, object), 0);
    return static_cast<ISceneexchange*>(object);
  }
  void Destroy(ISceneexchange* x) {
    IYDUnknown* object = x;
    EXPECT_EQ(host->Entry(module, -5, kSceneexchangeClassID, object), 0);
  }
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
  std::string folder;
};

// An object of a class the module does not have.
struct Foreign : IYDUnknown {
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 0; }
};

TEST_F(Module, EntryProtocol) {
  // One class, the exchange object, registered as a provider.
  ASSERT_EQ(module->registrations.size(), 1u);
  EXPECT_EQ(module->registrations[0].classID, kSceneexchangeClassID);
  EXPECT_TRUE(module->registrations[0].provider);
  const YDIID foreign = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  IYDUnknown* object = nullptr;
  EXPECT_EQ(host->Entry(module, -4, foreign, object), 12);  // no in/out object given
  IYDUnknown* given = reinterpret_cast<IYDUnknown*>(uintptr_t(0x10));
  EXPECT_EQ(host->Entry(module, -4, foreign, given), 0);
  EXPECT_EQ(given, reinterpret_cast<IYDUnknown*>(uintptr_t(0x10)));
  EXPECT_EQ(host->Entry(module, -5, foreign, given), 0);
  EXPECT_EQ(host->Entry(module, 7, foreign, given), 0);
  // The host's own scene import is no class of the module: nothing made.
  const YDIID hostImport = YDIID::FromString("{4B0E7F2C-9A51-4D3B-8E62-1F0C7D5A3B91}");
  IYDUnknown* none = nullptr;
  EXPECT_EQ(host->Entry(module, -4, hostImport, none), 12);
  EXPECT_EQ(none, nullptr);
  // Deleting an object of another class as an exchange object is refused.
  Foreign other;
  IYDUnknown* wrong = &other;
  EXPECT_EQ(host->Entry(module, -5, kSceneexchangeClassID, wrong), 12);
  EXPECT_EQ(host->Entry(module, -5, hostImport, wrong), 0);
  // Counting: a release at zero stays at zero and never deletes.
  ISceneexchange* x = Create();
  ASSERT_NE(x, nullptr);
  ydhost::ModuleScope scope(*host, module);
  EXPECT_EQ(x->Release(), 0u);
  EXPECT_EQ(x->AddRef(), 1u);
  EXPECT_EQ(x->AddRef(), 2u);
  EXPECT_EQ(x->Release(), 1u);
  EXPECT_EQ(x->Release(), 0u);
  Destroy(x);
}

TEST_F(Module, VersionAndOptions) {
  ISceneexchange* x = Create();
  ydhost::ModuleScope scope(*host, module);
  fixture::Source source;
  fixture::Object& o = source.Add();
  auto list = std::make_unique<fixture::MeshList>();
  fixture::Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  mesh.indices = {0, 1, 2};
  list->meshes.push_back(mesh);
  o.providers[0] = std::move(list);

  // Before Initialize nothing is exported, and the answer is still true.
  EXPECT_TRUE(x->ExportScene((folder + "none.brol").c_str(), &source));
  EXPECT_FALSE(fs::exists(folder + "none.brol"));
  EXPECT_TRUE(x->Initialize(2));
  EXPECT_TRUE(x->Initialize(0));  // a second Initialize keeps version 2
  EXPECT_TRUE(x->SetWriteNormals(1));
  EXPECT_TRUE(x->ExportScene((folder + "a.brol").c_str(), &source));
  auto entries = NamesAndComments(folder + "a.brol");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].second, "version 0.3");
  EXPECT_NE(Entry(folder + "a.brol", ".ydscene").find("\"normals\""), std::string::npos);
  // The setters act on the low byte only: 256 switches normals off.
  EXPECT_TRUE(x->SetWriteNormals(256));
  EXPECT_TRUE(x->ExportScene((folder + "b.brol").c_str(), &source));
  EXPECT_EQ(Entry(folder + "b.brol", ".ydscene").find("\"normals\""), std::string::npos);
  EXPECT_TRUE(x->Deinitialize());
  EXPECT_TRUE(x->Initialize(0));
  EXPECT_TRUE(x->ExportScene((folder + "c.brol").c_str(), &source));
  EXPECT_EQ(NamesAndComments(folder + "c.brol")[0].second, "version 0.1");
  // A failed export answers false: the folder does not exist.
  EXPECT_FALSE(x->ExportScene((folder + "missing/d.brol").c_str(), &source));
  x->Deinitialize();
  Destroy(x);
}

// `ydhost run`: the document goes out and comes back through the import handler.
TEST_F(Module, SessionExportsAndImportsTheDocument) {
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  const char* lines[] = {
      "poly edge 0 0 100 0 100 50", "scene-fill edge 0", "rect floor 0 0 200 100",
      "scene-extrude box 0 50 0 0 10 0 10 10 0 10", "rect post 0 0 5 5", "scene-symbol posts post",
      "scene-place-symbol p1 posts 300 0", "scene-place-symbol p2 posts 400 0 90",
      "scene-camera 0 -100 100 0 0 0", "scene-light 1 10 20 30", "scene-background color 0.5 0.5 0.5",
      "scene-custom note hello there"};
  for (const char* line : lines) ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  for (int32_t version : {0, 1, 2}) {
    const std::string name = "v" + std::to_string(version);
    ASSERT_EQ(session.RunLine("exchange-export " + name + ".brol version " + std::to_string(version)), 0);
    ASSERT_EQ(session.RunLine("exchange-import " + name + ".brol " + name + ".json"), 0) << out.str();
    std::ifstream dump(folder + name + ".json");
    std::stringstream text;
    text << dump.rdbuf();
    const std::string json = text.str();
    EXPECT_NE(json.find("\"code\": 0"), std::string::npos) << json;
    EXPECT_NE(json.find("\"meshType\": 0"), std::string::npos);  // the extrude, as triangles
    EXPECT_NE(json.find("\"meshType\": 1"), std::string::npos);  // the outline
    EXPECT_NE(json.find("\"meshType\": 2"), std::string::npos);  // the filled rectangle
    EXPECT_NE(json.find("\"translation\": [\n            400.0"), std::string::npos);  // the second symbol
    EXPECT_NE(json.find("\"data\": \"hello there\""), std::string::npos);
  }
  EXPECT_NE(out.str().find("exchange-import v2.brol: code 0, 5 objects, 1 cameras, 1 custom streams"),
            std::string::npos)
      << out.str();
  // The background went into the archive; the import left nothing beside it.
  bool background = false;
  for (const auto& [name, comment] : NamesAndComments(folder + "v2.brol")) background = background || name == "bkrndImg.png";
  EXPECT_TRUE(background);
  EXPECT_FALSE(fs::exists(folder + "bkrndImg.png"));
  EXPECT_FALSE(fs::exists(folder + ".ydscene"));
  EXPECT_EQ(host->LiveExtensionCount(), 0u);
}

// The host reads an archive back with the module's options as its export
// left them: a texture prepared on export (its red and blue channels
// swapped) comes back in its own channel order, as one exported unprepared.
TEST_F(Module, ASessionReadsPreparedTexturesBackInTheirOwnOrder) {
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  const std::string lines[] = {"rect floor 0 0 200 100", "scene-fill floor 1 35",
                               std::string("scene-texture floor ") + YD_TEST_DATA_DIR + "/checker.png",
                               "scene-camera 100 -300 200 100 50 0 perspective",
                               "exchange-export prepared.brol version 2 prepare",
                               "exchange-import prepared.brol prepared.json",
                               "exchange-export plain.brol version 2",
                               "exchange-import plain.brol plain.json"};
  for (const std::string& line : lines) ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  auto texel = [&](const std::string& name) {
    std::ifstream dump(folder + name);
    std::stringstream text;
    text << dump.rdbuf();
    const std::string json = text.str();
    const size_t at = json.find("\"firstTexel\"");
    return at == std::string::npos ? std::string() : json.substr(at, json.find(']', at) - at);
  };
  const std::string prepared = texel("prepared.json"), plain = texel("plain.json");
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(plain.find("180,"), std::string::npos) << plain << ": the picture's first pixel, red 180 first";
  EXPECT_EQ(prepared, plain);
}

// An import of a file that is not there fails the line with the module's
// answer in the error, and writes no dump.
TEST_F(Module, SessionImportOfAMissingFileFails) {
  std::ostringstream out, err;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  session.err = &err;
  EXPECT_NE(session.RunLine("exchange-import missing.brol missing.json"), 0);
  EXPECT_NE(err.str().find("exchange-import: no file " + folder), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("missing.brol (the import answered code "), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(folder + "missing.json"));
  EXPECT_EQ(host->LiveExtensionCount(), 0u);
}

}  // namespace
