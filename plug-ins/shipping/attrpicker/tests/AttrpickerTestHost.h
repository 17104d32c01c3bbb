// This test program as a module of the host stand-in (resource folder
// "attrpicker"), so the tool's code linked into it calls the host as the
// plug-in does; attrpicker.so can be loaded beside it.
#pragma once

#include <filesystem>
#include <string>

#include "ModuleTestHost.h"

class AttrpickerTest : public ModuleTestHost {
 protected:
  AttrpickerTest() : ModuleTestHost("attrpickertest", "attrpicker.so") {}
  std::string Run(const std::string& line) {
    sessionOutput.clear();
    Session(line);
    return sessionOutput;
  }
  // The folder the set files live in.
  std::filesystem::path SetFolder() const;
};

// Output and exit status of a shell command.
std::string CommandOutput(const std::string& command, int* status = nullptr);
