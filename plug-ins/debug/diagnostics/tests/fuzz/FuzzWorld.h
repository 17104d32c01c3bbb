// The host a fuzz target of the diagnostics library runs in: set up once per
// process, with this program attached as the module so that its strings
// come from the main partition.
#pragma once

#include <memory>

#include "FuzzResources.h"
#include "ModuleLink.h"
#include "entry/DiagnosticsEntry.h"
#include "ydhost/Host.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "diagnostics"; }

namespace diagnosticsfuzz {

struct FuzzWorld {
  FuzzWorld() : host(YdFuzzResourceDir()) {
    module = host.Attach("diagnosticsfuzz", &Diagnostics::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
  }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
};

inline FuzzWorld& World() {
  static FuzzWorld* world = new FuzzWorld;  // lives until exit
  return *world;
}

}  // namespace diagnosticsfuzz
