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
  // A component-data object (type 69) attached to h, marked by its fill
  // pattern, and the mark of the one h carries (0: none).
  KDObjectHandle AttachComponentData(KDObjectHandle h, int32_t mark);
  static int32_t ComponentDataMark(KDObjectHandle h);
  // How many objects of the type are attached to h.
  static int CountAux(KDObjectHandle h, int16_t type);
};

// Output and exit status of a shell command.
std::string CommandOutput(const std::string& command, int* status = nullptr);
