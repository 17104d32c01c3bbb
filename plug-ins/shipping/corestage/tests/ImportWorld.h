// The host of the fuzz targets and the benchmarks: set up once per process,
// with the program attached as the module and a folder of its own for the
// files it writes (removed at exit). The program defines the module's
// exports and names the resource folder.
#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "ModuleLink.h"
#include "ydhost/Host.h"

namespace corestagetest {

struct ImportWorld {
  // `scratch` is the folder of the files the program writes (created here,
  // removed at exit).
  ImportWorld(const char* resourceDir, const char* name, std::filesystem::path scratch)
      : host(resourceDir), folder(std::move(scratch)) {
    module = host.Attach(name, &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    std::filesystem::create_directories(folder);
  }
  ~ImportWorld() {
    scope.reset();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  static int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
    ModuleInit(block);
    return 0;
  }
  ydhost::Host host;
  std::filesystem::path folder;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
};

}  // namespace corestagetest
