#include "ModuleLink.h"
#include "AttrpickerTestHost.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "ydhost/Files.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "attrpicker"; }

std::filesystem::path AttrpickerTest::SetFolder() const {
  return ydhost::Roots(*host).user / "Settings" / "attrpicker";
}

std::string CommandOutput(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}
