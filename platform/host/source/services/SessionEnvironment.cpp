// environment NAME VALUE sets a variable of the host's process for the rest
// of the session (programs the host starts see it); environment PATH+
// FOLDER puts a folder, made absolute, first on the search path. Tests and
// demos use it to put stand-ins of outside programs first.
#include <cstdlib>
#include <filesystem>

#include "ydhost/Session.h"

namespace ydhost {
namespace {

int CmdEnvironment(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty() || args[0].find('=') != std::string::npos) {
    s.Fail("usage: environment <name> <value> | environment PATH+ <folder>");
    return 1;
  }
  if (args[0] == "PATH+") {
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(args[1], ec).lexically_normal().string();
    const char* old = std::getenv("PATH");
    setenv("PATH", (folder + (old && *old ? ":" + std::string(old) : std::string())).c_str(), 1);
    s.out << "environment PATH starts with " << args[1] << "\n";
    return 0;
  }
  setenv(args[0].c_str(), args[1].c_str(), 1);
  s.out << "environment " << args[0] << " set\n";
  return 0;
}

SessionCommand environmentCmd("environment", "environment <name> <value> | environment PATH+ <folder>",
                              &CmdEnvironment);

}  // namespace
}  // namespace ydhost
