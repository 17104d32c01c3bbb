/*
 * Builds a fresh host for each test, attaches the test program to it through the entry points
 * below, and takes both down again afterwards. SetUp fills the host, module and scope that the
 * other fixture methods rely on. Violations gather in a list while the test runs and become
 * failures in TearDown.
 */
#include "DatamarkTestHost.h"

#include <cstdio>
#include <sstream>

#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Datamark"; }

namespace {
int TestModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}
}  // namespace

std::string Utf8(const TXString& text) { return ydhost::ToUtf8(std::u16string(text.GetData(), text.GetLength())); }
TXString Wide(const std::u16string& text) { return TXString(text.data(), text.size(), 1); }

void DatamarkHostTest::SetUp() {
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("datamarktest", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_TRUE(module->registered);
  scope = std::make_unique<ydhost::ModuleScope>(*host, module);
}

void DatamarkHostTest::TearDown() {
  // The scope refers to the host and module, so it ends first. Violations are reported last, so
  // that those raised while unloading count too.
  scope.reset();
  host->UnloadAll();
  host.reset();
  for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
}

void DatamarkHostTest::Session(const std::string& line) {
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, ".");
  ydhost::ModuleScope asHost(*host, nullptr);
  // A failed assertion leaves only this function: the line's output is not appended, and the
  // calling test goes on.
  ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  sessionOutput += out.str();
}

KDObjectHandle DatamarkHostTest::Labelled(const std::string& label) {
  auto& named = ydhost::Extensions::Of(*host).named;
  auto it = named.find(label);
  return it == named.end() ? nullptr : it->second;
}

void DatamarkHostTest::OnWorkingPlane(KDObjectHandle tag, const TransformMatrix& planeMatrix,
                                      const std::function<void()>& run) {
  auto& sdk = host->SDK();
  // Both handlers are copied before being replaced, because the new ones forward to them and they
  // are put back at the end.
  const auto planarRef = *sdk.Get<YDFC::SDKOps::GetPlanarRef>();
  const auto planeOf = *sdk.Get<YDFC::SDKOps::GetPlanarRefMatrix>();
  sdk.On<YDFC::SDKOps::GetPlanarRef>([tag, planarRef](KDObjectHandle h) -> int32_t { return h == tag ? 7 : planarRef(h); });
  sdk.On<YDFC::SDKOps::GetPlanarRefMatrix>([planeOf, planeMatrix](int32_t ref, TransformMatrix& out) {
    // Reference 7 yields planeMatrix; another, say 3, goes to the earlier handler.
    if (ref != 7) return planeOf(ref, out);
    out = planeMatrix;
    return true;
  });
  run();
  sdk.On<YDFC::SDKOps::GetPlanarRef>(planarRef);
  sdk.On<YDFC::SDKOps::GetPlanarRefMatrix>(planeOf);
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened gives an empty string, just like a command that prints nothing.
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}
