// relaystart: starts the cloud-services updater from the folder named in
// its own argument 0, hands on its other arguments, prints three lines and
// ends without waiting. Exit status 0, or 101 when it ends abnormally.
//
// The updater is started by an explicit path, never looked up on PATH: a
// bare argument 0 means the launcher's own folder. Searched further, a
// program of the updater's name in any folder of the search path (the
// working folder among them on the system the launcher was made for) would
// run in its place, unchecked. It inherits standard input, output and error
// and no other descriptor, so no handle of the caller leaks to it.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RelayStart.h"

extern char** environ;

namespace {

constexpr int kAbnormal = 101;

std::string OwnProgram() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// Writes a line to standard output; no standard output drops it, a failed
// write ends the program.
void Line(const std::string& text) {
  if (::fcntl(STDOUT_FILENO, F_GETFD) < 0) return;
  std::string line = text + "\n";
  size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::fprintf(stderr, "relaystart: failed printing to stdout: %s\n", std::strerror(errno));
      std::_Exit(kAbnormal);
    }
    done += size_t(n);
  }
}

std::string ErrorKind(int e) {
  switch (e) {
    case ENOENT: return "NotFound";
    case EACCES: case EPERM: return "PermissionDenied";
    case ENOEXEC: return "InvalidData";
    default: return "Other";
  }
}

}  // namespace

// This machine hands a program its arguments as a vector, and starts one
// with a vector: the launcher writes the vector it was given as the one
// command line a starter would have written for it, splits that line by the
// command-line rules, and starts the updater with the vector the updater
// would split from the line built for it. The quoting rules thus decide
// both what the launcher reads and what the updater sees.
int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> given;
  for (int i = 0; i < argc; ++i) given.emplace_back(argv[i]);
  for (const std::string& a : given) {
    if (!relaystart::IsValidUtf8(a)) {
      std::fprintf(stderr, "relaystart: an argument is not valid Unicode\n");
      return kAbnormal;
    }
  }
  std::vector<std::string> args = relaystart::ReadArguments(given, OwnProgram());
  Line("exe: " + args[0]);
  std::string updater = relaystart::UpdaterPath(args[0]);
  Line("new exe: " + updater);
  std::vector<std::string> list = {updater};
  list.insert(list.end(), args.begin() + 1, args.end());
  Line("running: " + relaystart::DescribeList(list));

  // Where the updater is on disk: backslashes separate folders as well, and
  // a path without a folder is the launcher's own folder.
  // The program is the first element of the updater's line.
  std::vector<std::string> received = relaystart::UpdaterArguments(list);
  std::string disk = received[0];
  for (char& c : disk)
    if (c == '\\') c = '/';
  if (disk.find('/') == std::string::npos) {
    std::filesystem::path own = OwnProgram();
    disk = (own.parent_path() / disk).string();
  }
  std::vector<char*> spawnArgs;
  for (std::string& a : received) spawnArgs.push_back(a.data());
  spawnArgs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  int e = ::posix_spawn(&pid, disk.c_str(), &actions, nullptr, spawnArgs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) {
    std::fprintf(stderr, "relaystart: failed to execute: %s (os error %d, kind %s)\n", std::strerror(e), e,
                 ErrorKind(e).c_str());
    return kAbnormal;
  }
  return 0;
}
