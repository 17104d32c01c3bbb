// ydhost: the host stand-in from the command line.
//   ydhost list MODULE...                   what each module registers
//   ydhost run SCRIPT [--plugins DIR] [--out DIR] [--strict]
//       every violation of the host's rules is printed on standard error as it
//       happens: a warning, or with --strict a failure of the run (exit 3)
//   ydhost compare GOLDEN PICTURE [--out DIR]   a picture against its golden
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ydhost/Host.h"
#include "ydhost/Pictures.h"
#include "ydhost/Session.h"

namespace {
int Usage() {
  std::cerr << "usage: ydhost list MODULE...\n"
               "       ydhost run SCRIPT [--plugins DIR] [--out DIR] [--strict]\n"
               "       ydhost compare GOLDEN PICTURE [--out DIR]\n";
  return 2;
}

std::string DefaultPluginDir(const char* argv0) {
  auto exe = std::filesystem::absolute(argv0).parent_path();
  return (exe.parent_path() / "plugins").string();
}
}  // namespace

static int Run(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string command = argv[1];
  std::string pluginDir = DefaultPluginDir(argv[0]);
  if (command == "list") {
    ydhost::Host host((std::filesystem::path(pluginDir) / "Resources").string());
    int rc = 0;
    for (int i = 2; i < argc; ++i) {
      std::string error;
      ydhost::Module* m = host.Load(argv[i], &error);
      if (!m) {
        std::cerr << error << "\n";
        rc = 1;
        continue;
      }
      ydhost::PrintModule(*m, std::cout);
    }
    return rc;
  }
  if (command == "run") {
    std::string script = argv[2];
    std::string outDir = ".";
    bool strict = false;
    for (int i = 3; i < argc; ++i) {
      std::string a = argv[i];
      if (a == "--plugins" && i + 1 < argc)
        pluginDir = argv[++i];
      else if (a == "--out" && i + 1 < argc)
        outDir = argv[++i];
      else if (a == "--strict")
        strict = true;
      else
        return Usage();
    }
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
      std::cerr << "cannot make the output folder " << outDir << ": " << error.message() << "\n";
      return 1;
    }
    // A session may change the folder it reads from (its root): the folders
    // given here stay the ones meant.
    outDir = std::filesystem::absolute(outDir).lexically_normal().string();
    pluginDir = std::filesystem::absolute(pluginDir).lexically_normal().string();
    ydhost::Host host((std::filesystem::path(pluginDir) / "Resources").string());
    host.SetStrict(strict);
    host.SetViolationHandler([](const std::string& v) { std::cerr << "violation: " << v << "\n"; });
    host.SetWarningHandler([](const std::string& v) { std::cerr << "warning: violation: " << v << "\n"; });
    host.SetRefusalHandler([](const std::string& v) { std::cerr << "host: " << v << "\n"; });
    int rc;
    {
      ydhost::Session session(host, std::cout, pluginDir, outDir);
      session.err = &std::cerr;
      rc = session.RunFile(script);
    }
    host.UnloadAll();
    const size_t violations = host.Violations().size();
    if (violations && !rc)
      std::cerr << violations << (violations == 1 ? " violation" : " violations")
                << (strict ? ": the run fails (--strict)\n" : " (warnings; --strict makes them fail the run)\n");
    if (strict && violations) rc = rc ? rc : 3;
    return rc;
  }
  if (command == "compare") {
    // The side-by-side picture goes beside the picture unless told otherwise.
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--out")) return Usage();
    const std::string outDir =
        argc == 6 ? argv[5] : std::filesystem::path(argv[3]).parent_path().string();
    ydhost::PictureComparison result = ydhost::ComparePictures(argv[2], argv[3], outDir.empty() ? "." : outDir);
    if (result.same) {
      std::cout << "same: " << argv[3] << "\n";
      return 0;
    }
    std::cerr << "differs: " << argv[3] << ": " << result.why << "\n";
    if (!result.sideBySide.empty()) std::cerr << "  golden (left) and picture (right): " << result.sideBySide << "\n";
    return 1;
  }
  return Usage();
}

int main(int argc, char** argv) {
  const int rc = Run(argc, argv);
  // What was printed goes out before the process ends: a sanitizer's report
  // at exit would otherwise land in the middle of the last line.
  std::cout.flush();
  std::fflush(stdout);
  return rc;
}
