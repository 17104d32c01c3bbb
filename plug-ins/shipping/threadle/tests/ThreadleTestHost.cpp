/*
 * Attaches the test program to a simulated host as a plug-in module and gives the tests helpers to
 * place nodes, swap their scripts and wrap them. SetUp leaves a module scope open, so a test
 * body's calls count as the module's, while Session switches to the host's side for the length of
 * one line. The placing helpers send session lines, look the new object up by its label and then
 * work on its handle directly. Violations gather during the whole test and become failures at the
 * end of TearDown.
 */
#include "ThreadleTestHost.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "threadle/ModuleEntry.h"
#include "threadle/data/PyExecuteScript.h"
#include "HostRoutines.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeParam.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Threadle"; }

std::string Utf8(const TXString& text) { return ydhost::ToUtf8(std::u16string(text.GetData(), text.GetLength())); }

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The input goes through a temporary file, so only the output needs a pipe. Error output is
// captured only if the command itself redirects it, as with "2>&1".
std::string CommandOutput(const std::string& command, const std::string& input) {
  char name[] = "/tmp/threadle-test-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "w");
  fwrite(input.data(), 1, input.size(), f);
  // Closing flushes the text, so the command finds all of it when it starts.
  fclose(f);
  std::string out;
  FILE* pipe = popen((command + " < " + name).c_str(), "r");
  if (pipe) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  std::remove(name);
  return out;
}

void ThreadleHostTest::SetUp() {
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  // Set before Attach, so that violations reported during attaching are kept too.
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("threadletest", &Threadle::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_TRUE(module->registered);
  scope = std::make_unique<ydhost::ModuleScope>(*host, module);
}

void ThreadleHostTest::TearDown() {
  // The module's call must end before the host unloads it. The violations are read last, so those
  // raised while unloading also fail the test.
  scope.reset();
  host->UnloadAll();
  Threadle::Data::ReleaseCachedEngine();
  host.reset();
  for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
}

void ThreadleHostTest::Session(const std::string& line) {
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, ".");
  ydhost::ModuleScope asHost(*host, nullptr);
  // A failing line returns here, before its output is kept, and the caller carries on; the placing
  // helpers therefore check the handle afterwards.
  ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  sessionOutput += out.str();
}

KDObjectHandle ThreadleHostTest::Labelled(const std::string& label) {
  auto& named = ydhost::Extensions::Of(*host).named;
  auto it = named.find(label);
  return it == named.end() ? nullptr : it->second;
}

KDObjectHandle ThreadleHostTest::PlaceNode(const std::string& label, double x, double y,
                                           const std::string& libraryFile) {
  return PlaceNodeWithScript(label, x, y, ReadFile(std::string(YD_RESOURCE_DIR) + "/Threadle/Library/" + libraryFile));
}

KDObjectHandle ThreadleHostTest::PlaceNodeWithScript(const std::string& label, double x, double y,
                                                     const std::string& script) {
  Session("place ThreadleNode " + std::to_string(x) + " " + std::to_string(y) + " as " + label);
  KDObjectHandle node = Labelled(label);
  if (!node) return nullptr;
  // The node's ports are made from the new definition, as after an edit of
  // its script, and the node is drawn with them.
  TakeScript(node, script);
  {
    // This local hides the fixture's member of the same name and ends with the block, before the
    // recalculation starts.
    Threadle::Data::CNodeDataAccessorContext scope;
    Threadle::Controller::CNodeParamExecution made(node);
    made.ReconcilePorts();
    made.SaveDataPorts();
  }
  Session("recalc " + label);
  return node;
}

void ThreadleHostTest::TakeScript(KDObjectHandle node, const std::string& script) {
  YDFC::YDObjects::YDParametricObj(node).SetParamTextValue(TXString("EmitCode"), TXString(script.c_str()));
  Threadle::Data::CNodeDataAccessorContext scope;
  Threadle::Data::SNodeData fallback(nullptr);
  Threadle::Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node).Rebuild();
}

KDObjectHandle ThreadleHostTest::PlaceObjectNode(const std::string& label, const std::string& innerLabel,
                                                 const std::string& script, KDObjectHandle& inner) {
  // The caller's handle is set even when a later step makes the function return null.
  inner = PlaceNodeWithScript(innerLabel, 0, 0, script);
  if (!inner) return nullptr;
  // Named before wrapping because lifted controls take the node's name: a control "X" shows as
  // "Corner X" on the wrapper.
  YDFC::YDObjects::YDParametricObj(inner).SetParamTextValue(TXString("NodeName"), TXString("Corner"));
  Session("place ThreadleObject2D 0 0 as " + label);
  KDObjectHandle object = Labelled(label);
  if (!object) return nullptr;
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, inner, group);
  if (!JD_SetCustomObjectProfileGroup(gHostCallBack, object, group)) return nullptr;
  YDFC::YDObjects::YDParametricObj(object).SetParamBool(TXString("ParametricWrapper"), true);
  Threadle::Data::CNodeDataAccessorContext scope;
  return Threadle::Controller::CNodeParamExecution(object).BuildWrapperFromContents(nullptr, true) ? object : nullptr;
}

// The host's Python interpreter lives as long as the process and is never
// finalized, so what it holds at exit is not a leak of the module.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }
