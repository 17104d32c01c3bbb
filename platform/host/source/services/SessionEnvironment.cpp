// environment NAME VALUE sets a variable of the host's process for the rest
// of the session (programs the host starts see it); a value "out:SUB" is the
// folder SUB of the session's output folder, made absolute. environment
// PATH+ FOLDER puts a folder of the tree, made absolute, first on the search
// path. Tests and demos use it to put stand-ins of outside programs first.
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
  std::string value = args[1];
  if (value.rfind("out:", 0) == 0) {
    std::error_code ec;
    value = std::filesystem::absolute(std::filesystem::path(s.outDir) / value.substr(4), ec).lexically_normal().string();
  }
  setenv(args[0].c_str(), value.c_str(), 1);
  s.out << "environment " << args[0] << " set\n";
  return 0;
}

SessionCommand environmentCmd("environment", "environment <name> <value> | environment PATH+ <folder>",
                              &CmdEnvironment);

}  // namespace
}  // namespace ydhost
