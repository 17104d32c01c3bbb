/*
 * Starts a strict host for each test, attaches the test program to it as a module and takes both
 * down again afterwards. SetUp points the call-back global at the attached module's block, and the
 * violations the host reports gather in a vector that TearDown expects to be empty. The two byte
 * helpers work apart from the host and read or write whole files in binary mode.
 */
#include "ToolsFixture.h"

#include <fstream>
#include <iterator>

#include "HostRoutines.h"
#include "TXString.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "toolstests"; }

namespace {
int TestModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}
}  // namespace

void ToolsHostTest::SetUp() {
  liveBefore = ydhost::LiveFileObjects();
  host = std::make_unique<ydhost::Host>();
  host->SetStrict(true);
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("toolstests", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  gHostCallBack = &module->block;
}

void ToolsHostTest::TearDown() {
  host->UnloadAll();
  // Copied while the host still exists: Sandbox returns a reference obtained from the host, and
  // the last check needs the path after the reset.
  std::filesystem::path sandbox = Sandbox();
  host.reset();
  gHostCallBack = nullptr;
  gYCOMOps = nullptr;
  gSDK = nullptr;
  // The message after << is evaluated only on failure, so front is not called on an empty vector.
  EXPECT_TRUE(violations.empty()) << violations.front();
  EXPECT_EQ(ydhost::LiveFileObjects(), liveBefore) << "file objects not released";
  if (!sandbox.empty()) { EXPECT_FALSE(std::filesystem::exists(sandbox)) << "the sandbox goes with its host"; }
}

YCOMPtr<Yardlow::Filing::IFileIdentifier> ToolsHostTest::File(const std::filesystem::path& path) {
  auto file = Query<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file) file->Set(TXString(path.string()));
  return file;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}
