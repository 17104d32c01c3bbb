// The folder the EPANET scripts run in. Copies of the test program may run
// side by side in one build folder: each copies the scripts into and runs
// from a folder of its own (named after its process), and a finished
// install is moved into the shared folder in one rename, which only the
// first copy wins; the others keep theirs.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace sprinkler_tests {

// Empty when epanet-js cannot be installed.
inline std::filesystem::path EpanetRunFolder(std::initializer_list<const char*> scripts) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(YD_BINARY_DIR) / "sprinkler-epanet";
  const fs::path source = fs::path(YD_TEST_DATA_DIR).parent_path() / "epanet";
  const fs::path run = base / ("run-" + std::to_string(::getpid()));
  fs::create_directories(run);
  for (const char* f : {"package.json", "package-lock.json"})
    fs::copy_file(source / f, run / f, fs::copy_options::overwrite_existing);
  for (const char* f : scripts) fs::copy_file(source / f, run / f, fs::copy_options::overwrite_existing);
  if (!fs::exists(base / "node_modules" / "epanet-js") && !fs::exists(run / "node_modules" / "epanet-js")) {
    const std::string install = "cd '" + run.string() + "' && npm ci --no-audit --no-fund >/dev/null 2>&1";
    if (std::system(install.c_str()) != 0) return {};
    std::error_code ignored;
    fs::rename(run / "node_modules", base / "node_modules", ignored);
  }
  return run;
}

// Removes this process's folder (its install too, when another copy's won).
inline void RemoveEpanetRunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(YD_BINARY_DIR) / "sprinkler-epanet" /
                                  ("run-" + std::to_string(::getpid())),
                              ignored);
}

}  // namespace sprinkler_tests
