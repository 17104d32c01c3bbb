#include "PlantTestHost.h"

#include <sstream>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Session.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "greenery"; }

namespace fs = std::filesystem;

namespace {
int TestModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}
}  // namespace

void PlantTest::SetUp() {
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  roots = fs::temp_directory_path() / ("greenery-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                                       info->name());
  fs::remove_all(roots);
  ydhost::SetRoots(*host, roots / "app", roots / "user");
  module = host->Attach("greenerytest", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_TRUE(module->registered);
  scope = std::make_unique<ydhost::ModuleScope>(*host, module);
}

void PlantTest::TearDown() {
  scope.reset();
  host->UnloadAll();
  host.reset();
  fs::remove_all(roots);
  for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
}

void PlantTest::LoadPlugin() {
  std::string error;
  plugin = host->Load(std::string(YD_PLUGIN_DIR) + "/greenery.so", &error);
  ASSERT_NE(plugin, nullptr) << error;
}

void PlantTest::Session(const std::string& line) {
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, roots.string());
  ydhost::ModuleScope asHost(*host, nullptr);
  ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  sessionOutput += out.str();
}

KDObjectHandle PlantTest::Labelled(const std::string& label) {
  auto& named = ydhost::Extensions::Of(*host).named;
  auto it = named.find(label);
  return it == named.end() ? nullptr : it->second;
}

fs::path PlantTest::PlantFolder() const { return roots / "app" / "Standard14" / "Plants"; }
fs::path PlantTest::Fixture(const std::string& file) const {
  return fs::path(GREENERY_TEST_DIR) / "data" / "plants" / file;
}

void PlantTest::FillPlantFolder(const std::vector<std::string>& files) {
  fs::create_directories(PlantFolder());
  for (const std::string& f : files) fs::copy_file(Fixture(f), PlantFolder() / f, fs::copy_options::overwrite_existing);
}

KDObjectHandle PlantTest::MakeSymbol(const std::string& name, double half, double height, KDObjectHandle folder) {
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name.c_str()));
  if (!def) return nullptr;
  WorldRect r{};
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

void PlantTest::RecalculateAsHost(KDObjectHandle h) {
  ydhost::ModuleScope asHost(*host, nullptr);
  ydhost::Extensions::Of(*host).Recalculate(h);
}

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
