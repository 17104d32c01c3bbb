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
#include <system_error>
#include <vector>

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

// The scratch paths this process asked for, removed (a file, or a folder
// with all it holds) as it ends, so that replays leave nothing behind. Only
// the process that asked removes them: a forked child leaves them alone.
struct YdFuzzScratchList {
  std::vector<std::filesystem::path> paths;
  pid_t maker = ::getpid();
};

inline YdFuzzScratchList& YdFuzzScratchPaths() {
  // Never destroyed: the removal at exit runs after static destructors may
  // have begun.
  static YdFuzzScratchList* list = [] {
    auto* made = new YdFuzzScratchList;
    std::atexit([] {
      YdFuzzScratchList& l = YdFuzzScratchPaths();
      if (l.maker != ::getpid()) return;
      for (const std::filesystem::path& p : l.paths) {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
      }
    });
    return made;
  }();
  return *list;
}

// A scratch path of this process in the temporary folder, removed when the
// process ends. Under scripts/fuzz every target has a temporary folder of its
// own, so the stem alone names it: a process number there would reach the
// fuzzer through the compares the code makes on the path, and two runs of one
// tree would try different inputs. Run by hand, the process number in ten
// digits keeps two runs apart. The suffix ends the name (a file's extension).
inline std::filesystem::path YdFuzzScratch(const char* stem, const char* suffix = "") {
  const char* pinned = std::getenv("YD_FUZZ_RESOURCE_DIR");
  char name[128];
  if (pinned && *pinned)
    std::snprintf(name, sizeof name, "%s%s", stem, suffix);
  else
    std::snprintf(name, sizeof name, "%s-%010d%s", stem, int(::getpid()), suffix);
  std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  YdFuzzScratchPaths().paths.push_back(path);
  return path;
}
