// The test module's exports and the fixture.
#include "CorestageTest.h"

#include <fstream>
#include <random>

// Gives each test a host with this program attached as its module, plus helpers for files, dialog
// scripts and document lookups. SetUp must run first, since it makes the module scope and the
// folder that Write and Copy fill. Violations reported by the host gather in one list, which
// TearDown expects to be empty.
extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace corestagetest {

namespace {
int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}
}  // namespace

void CorestageTest::SetUp() {
  host.SetStrict(true);
  host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host.Attach("corestagetest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  scope = std::make_unique<ydhost::ModuleScope>(host, module);
  std::random_device random;
  folder = std::filesystem::temp_directory_path() / ("corestage-test-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
}

void CorestageTest::TearDown() {
  ExpectNoViolations();
  scope.reset();
  // With an error code passed, a failed removal doesn't throw out of the teardown.
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

std::string CorestageTest::Write(const std::string& name, const std::string& content) {
  std::filesystem::path p = folder / name;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the content is written out before
  // a caller gets the path.
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

std::string CorestageTest::Copy(const std::string& from, const std::string& name) {
  std::filesystem::path p = folder / name;
  std::filesystem::create_directories(p.parent_path());
  std::filesystem::copy_file(from, p, std::filesystem::copy_options::overwrite_existing);
  return p.string();
}

void CorestageTest::Script(const std::string& steps) {
  ydhost::UIDialogScript script;
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
  // A parse failure doesn't stop here: EXPECT_TRUE records it and the script is still queued.
  UI().QueueScript(std::move(script));
}

std::vector<const ydhost::Object*> CorestageTest::All(int16_t type) {
  std::vector<const ydhost::Object*> out;
  for (size_t id = 1; id < Doc().SlotCount(); ++id) {
    const ydhost::Object* o = Doc().Find(ydhost::ObjectId(id));
    // Ids without an object and objects in no list are passed over.
    if (o && o->type == type && o->links.list != ydhost::ListKind::None) out.push_back(o);
  }
  return out;
}

const ydhost::MeshData& CorestageTest::Mesh(const ydhost::Object* o) {
  // Static, so the reference returned for a null or meshless object outlives the call.
  static const ydhost::MeshData none;
  const ydhost::MeshData* m = o ? ydhost::MeshOf(*o) : nullptr;
  return m ? *m : none;
}

}  // namespace corestagetest
