// This test program as a module of the host stand-in (resource folder
// "greenery"), so that the plant code linked into it calls the host as the
// plug-in does; greenery.so can be loaded beside it. Each test has host
// roots of its own, with the plant folder filled from tests/data/plants as
// a test asks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PFLists.h"
#include "PFRecord.h"
#include "ModuleTestHost.h"

class PlantTest : public ModuleTestHost {
 protected:
  PlantTest() : ModuleTestHost("greenerytest", "greenery.so") {}
  // Each test's own application and user roots, sessions run in them.
  void BeforeAttach() override;
  void AfterUnload() override;

  const std::string& Output() const { return sessionOutput; }
  // Copies fixture plant documents into the plant folder.
  void FillPlantFolder(const std::vector<std::string>& files);
  std::filesystem::path PlantFolder() const;
  std::filesystem::path Fixture(const std::string& file) const;
  // From here on the host reads the plug-in's resources from a copy of its
  // own resource folder in which each given string list holds just the
  // texts given (index to text); the host's other resources are not there.
  void UseStringLists(const std::map<int, std::map<int, std::string>>& lists);
  // A symbol definition of a name holding a box (mm) of the height.
  KDObjectHandle MakeSymbol(const std::string& name, double half, double height, KDObjectHandle folder = nullptr);

  std::filesystem::path roots;
};

// Names of the document's objects of a node type below a container, depth
// first.
std::vector<std::string> NamesOfType(KDObjectHandle container, int16_t type);
