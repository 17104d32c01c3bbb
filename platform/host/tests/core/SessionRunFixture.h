// Runs `ydhost run` on a session written by the test, as a user runs it:
// the exit status and what went to standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace hostrun {

namespace fs = std::filesystem;

// Shell changes folder before it starts this program, so YD_PLUGIN_DIR has to be an absolute path.
inline const std::string kYdhost = std::string(YD_PLUGIN_DIR) + "/../bin/ydhost";

// A file that cannot be opened reads as an empty string, with no error.
inline std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The temporary stream closes at the end of its statement, so a
// command started next sees the whole text.
inline void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

class SessionRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("ydhost-run-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a command line from `from` (the test's folder when empty).
  Outcome Shell(const std::string& arguments, const fs::path& from = {}, const std::string& environment = {}) {
    // `environment` stands right before the program, so an assignment such as `PATH=... ` holds
    // for that command alone; it must end in a space. Callers quote paths inside `arguments`
    // themselves.
    const std::string command = "cd '" + (from.empty() ? dir : from).string() + "' && " + environment + "'" +
                                kYdhost + "' " +
                                arguments + " >'" + (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() +
                                "'";
    const int status = std::system(command.c_str());
    Outcome o;
    // `system` gives a wait status, not the exit code: on Linux exit 3 arrives as 768 and is
    // unpacked to 3 here.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Read(dir / "stdout");
    o.err = Read(dir / "stderr");
    return o;
  }
  // A second run in the same test overwrites the session but finds the first run's `out` folder
  // still there.
  Outcome Run(const std::string& session, bool strict, const fs::path& from = {}) {
    Write(dir / "s.session", session);
    return Shell("run '" + (dir / "s.session").string() + "' --plugins '" + YD_PLUGIN_DIR + "' --out '" +
                     (dir / "out").string() + "'" + (strict ? " --strict" : ""),
                 from);
  }

  fs::path dir;
};

}  // namespace hostrun
