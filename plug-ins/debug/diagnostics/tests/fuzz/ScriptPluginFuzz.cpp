// libFuzzer target: the host's reader of script plug-in files, which the
// module lists and the icon export hand every file of the plug-ins folder.
// A refusal says why; an accepted file keeps its message within its record
// and names its icons by plain file names only.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ydhost/ScriptPlugins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ydhost::ScriptPlugin plugin;
  std::string error;
  if (!ydhost::ParseScriptPlugin(text, plugin, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (text.find(plugin.universalName) == std::string::npos) std::abort();
  for (const std::string* icon : {&plugin.icon, &plugin.icon2x})
    if (icon->find('/') != std::string::npos || icon->find('\\') != std::string::npos || *icon == "..") std::abort();
  // The message's bytes all come from the file.
  const std::string message(reinterpret_cast<const char*>(plugin.tool.message + 1), plugin.tool.message[0]);
  if (text.find(message) == std::string::npos) std::abort();
  return 0;
}
