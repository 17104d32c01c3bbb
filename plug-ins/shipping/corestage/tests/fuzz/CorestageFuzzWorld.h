// The world of the corestage fuzz targets: the fuzz program is the module
// (its entry stub only initialises the SDK) and drives one host stand-in,
// made on the first input and kept for the rest. Included by exactly one
// source of each fuzz program, since it defines the module's exports.
#pragma once

#include <memory>

#include "ModuleLink.h"
#include "ydhost/Host.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace corestagefuzz {

inline int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

struct World {
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  explicit World(const char* name) {
    module = host.Attach(name, &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
  }
};

// The world of the program, attached under the given module name.
inline World& TheWorld(const char* name) {
  static World world(name);
  return world;
}

}  // namespace corestagefuzz
