/*
 * Gives each plant test its own throwaway directory tree and points the host's application and
 * user folders into it. Plant files and string lists are then written below that same root, so
 * tests change copies and not the fixtures, and the whole tree is deleted at the end. Symbols are
 * built through the SDK calls, and their names can be read back from the containers.
 */
#include "PlantTestHost.h"

#include <fstream>
#include <sstream>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "greenery"; }

namespace fs = std::filesystem;

void PlantTest::BeforeAttach() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id plus suite and test name keep parallel runs apart.
  roots = fs::temp_directory_path() / ("greenery-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                                       info->name());
  fs::remove_all(roots);
  ydhost::SetRoots(*host, roots / "app", roots / "user");
  sessionFolder = roots.string();
}

void PlantTest::AfterUnload() { fs::remove_all(roots); }

fs::path PlantTest::PlantFolder() const { return roots / "app" / "Standard14" / "Plants"; }
fs::path PlantTest::Fixture(const std::string& file) const {
  return fs::path(GREENERY_TEST_DIR) / "data" / "plants" / file;
}

void PlantTest::FillPlantFolder(const std::vector<std::string>& files) {
  fs::create_directories(PlantFolder());
  for (const std::string& f : files) fs::copy_file(Fixture(f), PlantFolder() / f, fs::copy_options::overwrite_existing);
}

// Only the greenery folder is copied, so lists kept outside it are gone afterwards, even with an
// empty map. Call it once per test: the copy throws on files that already exist.
void PlantTest::UseStringLists(const std::map<int, std::map<int, std::string>>& lists) {
  const fs::path root = roots / "resources";
  const fs::path strings = root / "greenery" / "Strings";
  fs::create_directories(root);
  fs::copy(fs::path(host->ResourceRoot()) / "greenery", root / "greenery", fs::copy_options::recursive);
  for (const auto& [list, texts] : lists) {
    fs::path file;
    for (const auto& entry : fs::directory_iterator(strings))
      if (entry.path().filename().string().rfind(std::to_string(list) + " ", 0) == 0) file = entry.path();
    ASSERT_FALSE(file.empty()) << "no list " << list;
    // Truncating drops each place not given: {1, "Rose"} leaves the single line "1" = "Rose";
    std::ofstream out(file, std::ios::trunc);
    for (const auto& [index, text] : texts) out << '"' << index << "\" = \"" << text << "\";\n";
  }
  ydhost::Resources() = ydhost::ResourceStore(root.string());
}

KDObjectHandle PlantTest::MakeSymbol(const std::string& name, double half, double height, KDObjectHandle folder) {
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name.c_str()));
  if (!def) return nullptr;
  WorldRect r{};
  // Half 500 and height 1000 give a 1000 by 1000 base, 1000 high.
  r.left = -half;
  r.right = half;
  r.top = half;
  r.bottom = -half;
  KDObjectHandle box = JD_CreateRectangle(gHostCallBack, r);
  KDObjectHandle body = JD_CreateExtrude(gHostCallBack, 0, height);
  if (body && box) gSDK->AddObjectToContainer(box, body);
  if (body) gSDK->AddObjectToContainer(body, def);
  if (folder) gSDK->AddObjectToContainer(def, folder);
  return def;
}

// Depth first, each match before its own members; the container itself is not tested, and null
// gives an empty list.
std::vector<std::string> NamesOfType(KDObjectHandle container, int16_t type) {
  std::vector<std::string> out;
  for (KDObjectHandle m = container ? gSDK->GetFirstMemberObject(container) : nullptr; m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == type) {
      TXString n;
      gSDK->GetObjectName(m, n);
      out.push_back(n.GetStdString());
    }
    for (const std::string& n : NamesOfType(m, type)) out.push_back(n);
  }
  return out;
}
