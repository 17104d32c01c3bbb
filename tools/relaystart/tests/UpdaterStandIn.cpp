// A stand-in for the cloud-services updater: writes its arguments (one per
// line, after its process id) and the descriptors it was given to the file
// named by RELAYSTART_TEST_REPORT, then stays a moment so that tests see it
// outlive the launcher.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* report = std::getenv("RELAYSTART_TEST_REPORT");
  if (!report) return 0;
  std::string partial = std::string(report) + ".part";
  {
    // The descriptors it was given, before it opens any of its own (the
    // listing itself holds one).
    std::string fds;
    if (DIR* d = ::opendir("/proc/self/fd")) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') fds += std::string(e->d_name) + " ";
      ::closedir(d);
    }
    std::ofstream out(partial, std::ios::trunc);
    out << "pid " << ::getpid() << "\n";
    out << "parent " << ::getppid() << "\n";
    out << "fds " << fds << "\n";
    for (int i = 0; i < argc; ++i) out << "arg " << argv[i] << "\n";
  }
  ::usleep(300 * 1000);
  ::rename(partial.c_str(), report);
  return 0;
}
