#include "DiagnosticsTest.h"

#include <fstream>
#include <random>
#include <sstream>

#include "ModuleLink.h"
#include "entry/DiagnosticsEntry.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "diagnostics"; }

namespace diagnosticstest {

void DiagnosticsTest::SetUp() {
  host.SetStrict(true);
  host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  std::random_device random;
  folder = std::filesystem::temp_directory_path() / ("diagnostics-test-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
}

void DiagnosticsTest::TearDown() {
  ExpectNoViolations();
  host.UnloadAll();
  // The program is the module: its link ends with the host, so code the
  // next test runs without one finds no host rather than a freed one.
  gHostCallBack = nullptr;
  gSDK = nullptr;
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

void DiagnosticsTest::LoadPlugin() {
  std::string error;
  module = host.Load(std::string(YD_PLUGIN_DIR) + "/diagnostics.so", &error);
  ASSERT_NE(module, nullptr) << error;
}

void DiagnosticsTest::AttachModule() {
  module = host.Attach("diagnosticstest", &Diagnostics::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_NE(module, nullptr);
}

std::string DiagnosticsTest::Write(const std::string& name, const std::string& content) {
  std::filesystem::path p = folder / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

std::string DiagnosticsTest::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path DiagnosticsTest::ApplicationFolder() {
  std::filesystem::path p = ydhost::StandardFolder(host, 1, false, u"");
  std::filesystem::create_directories(p);
  return p;
}

ydhost::SystemTestRun DiagnosticsTest::Run(const std::string& name, const std::vector<std::string>& params) {
  std::vector<std::u16string> wide;
  for (const auto& p : params) wide.push_back(ydhost::FromUtf8(p));
  return ydhost::RunSystemTest(host, ydhost::FromUtf8(name), wide);
}

}  // namespace diagnosticstest
