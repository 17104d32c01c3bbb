// The host of the fuzz target and the benchmark: set up once per process,
// with the program attached as the module and a folder of its own for the
// files it writes (removed at exit). The program defines the module's
// exports and names the resource folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ModuleLink.h"
#include "ydhost/Host.h"

namespace corestagetest {

struct ImportWorld {
  ImportWorld(const char* resourceDir, const char* name) : host(resourceDir) {
    module = host.Attach(name, &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    // The process number in ten digits: a fuzz run sees a path of the same
    // length on every machine.
    char pid[16];
    std::snprintf(pid, sizeof pid, "%010d", int(getpid()));
    folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + pid);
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
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::filesystem::path folder;
};

}  // namespace corestagetest
