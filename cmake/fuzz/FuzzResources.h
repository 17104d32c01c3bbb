// What a fuzz target reads of its surroundings, the same on every machine.
// A path the code copies and compares steers the fuzzer like input does, so
// the checkout's own path, or a process number of varying length, would make
// runs differ from machine to machine. scripts/fuzz hands every target the
// same folder names (YD_FUZZ_RESOURCE_DIR and YD_FUZZ_PLUGIN_DIR in the
// environment); without them, the build's own folders.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const char* YdFuzzResourceDir() {
  const char* pinned = std::getenv("YD_FUZZ_RESOURCE_DIR");
  return pinned && *pinned ? pinned : YD_FUZZ_RESOURCE_DIR;
}

#ifdef YD_PLUGIN_DIR
inline std::string YdFuzzPluginDir() {
  const char* pinned = std::getenv("YD_FUZZ_PLUGIN_DIR");
  return pinned && *pinned ? pinned : YD_PLUGIN_DIR;
}
#endif

// A scratch path of this process in the temporary folder. Under scripts/fuzz
// every target has a temporary folder of its own, so the stem alone names
// it: a process number there would reach the fuzzer through the compares the
// code makes on the path, and two runs of one tree would try different
// inputs. Run by hand, the process number in ten digits keeps two runs apart.
inline std::filesystem::path YdFuzzScratch(const char* stem) {
  const char* pinned = std::getenv("YD_FUZZ_RESOURCE_DIR");
  if (pinned && *pinned) return std::filesystem::temp_directory_path() / stem;
  char name[96];
  std::snprintf(name, sizeof name, "%s-%010d", stem, int(::getpid()));
  return std::filesystem::temp_directory_path() / name;
}
